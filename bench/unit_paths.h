#pragma once
// Points the unit's paths (TESSIX_ROOT at TOP/root, TESSIX_CWD at TOP/data) at a benchmark's folders
// while it lives, then puts back what was there: the benchmarks after it take theirs from the
// environment.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tessix_bench {

struct UnitPaths {
    std::string root, data;
    bool hadRoot, hadData;
    explicit UnitPaths(const std::string& top) {
        const char* r = getenv("TESSIX_ROOT");
        const char* d = getenv("TESSIX_CWD");
        hadRoot = r, hadData = d;
        root = r ? r : "", data = d ? d : "";
        setenv("TESSIX_ROOT", (top + "/root").c_str(), 1);
        setenv("TESSIX_CWD", (top + "/data").c_str(), 1);
    }
    ~UnitPaths() {
        hadRoot ? setenv("TESSIX_ROOT", root.c_str(), 1) : unsetenv("TESSIX_ROOT");
        hadData ? setenv("TESSIX_CWD", data.c_str(), 1) : unsetenv("TESSIX_CWD");
    }
};

// A fresh folder under the temporary directory, removed when the program ends: for set-ups that
// live as long as the process (display stand-in, started tasks, made-once fixtures).
inline std::string processTempDir(const char* prefix) {
    static std::vector<std::string>* dirs = nullptr;
    std::string templ = (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    if (!mkdtemp(templ.data())) abort();
    if (!dirs) {
        dirs = new std::vector<std::string>;
        atexit([] {
            std::error_code ec;
            for (const std::string& d : *dirs) std::filesystem::remove_all(d, ec);
        });
    }
    dirs->push_back(templ);
    return templ;
}

}  // namespace tessix_bench

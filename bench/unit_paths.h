#pragma once
// Points the unit's paths (TESSIX_ROOT at TOP/root, TESSIX_CWD at TOP/data) at a benchmark's folders
// while it lives, then puts back what was there: the benchmarks after it take theirs from the
// environment.

#include <stdlib.h>

#include <string>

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

}  // namespace tessix_bench

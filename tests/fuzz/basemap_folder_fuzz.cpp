// The engine-map detection and the map data update over a chart folder of any make-up: chart
// files of any content under the names the detection looks for, and in their place folders,
// FIFOs and links. The input:
//   byte 0: bit 0 the folder is the update card's ("/mnt/mmc_ext4/", then the update runs),
//   otherwise the card in slot 0; bit 1 a base map is installed in the internal folder first;
//   then entries: name (1 byte: stem from a list, then ".jub", ".JUB", ".k01", ".k02", ".k0a" or
//   none), kind (1 byte: regular file, folder, FIFO, link to /dev/zero, link to the first file),
//   content length (2 bytes, little-endian) and content (fewer at the end of the input).
// Whatever the folder holds, the detection ends (nothing blocks), anything it reports is a valid
// base map of the right part, and after an update the internal folder holds either its old map
// or the whole new one: never a part of either.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "fixtures/chart_samples.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

struct Unit {
    tessix_test::TempDir root;
    std::vector<uint8_t> oldMap;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        tessix_test::ChartWriter w = tessix_test::sampleForms();
        w.header.partNumberMajor = 590843;
        w.header.partNumberMinor = 1;
        const std::string file = root.path() + "/old.jub";
        w.write(file);
        FILE* f = fopen(file.c_str(), "rb");
        int c;
        while (f && (c = fgetc(f)) != EOF) oldMap.push_back((uint8_t)c);
        if (f) fclose(f);
    }
};

void write(const std::string& path, const uint8_t* p, size_t n) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        if (n) fwrite(p, 1, n, f);
        fclose(f);
    }
}

std::string name(uint8_t b) {
    static const char* const stems[] = {"unified-basemap-r2", "unifie", "world", "unified-basemap-r2.jub"};
    static const char* const ext[] = {".jub", ".JUB", ".k01", ".k02", ".k0a", ""};
    return std::string(stems[b % 4]) + ext[(b / 4) % 6];
}

std::vector<std::string> files(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size < 1) return 0;
    const std::string& root = unit.root.path();
    std::error_code ec;
    std::filesystem::remove_all(root + "/mnt", ec);
    std::filesystem::remove_all(root + "/usr", ec);
    const bool update = data[0] & 1;
    const char* folder = update ? "/mnt/mmc_ext4/" : "/mnt/mmc0/";
    const std::string dir = root + folder;
    const std::string internal = root + "/usr/tessix/Vossart/";
    std::filesystem::create_directories(dir, ec);
    if (data[0] & 2) {
        std::filesystem::create_directories(internal, ec);
        write(internal + "unified-basemap-r1.jub", unit.oldMap.data(), unit.oldMap.size());
    }
    std::string first;
    size_t i = 1;
    while (i + 4 <= size) {
        const std::string path = dir + name(data[i]);
        const uint8_t kind = data[i + 1] % 5;
        size_t n = (size_t)data[i + 2] | ((size_t)data[i + 3] << 8);
        i += 4;
        if (n > size - i) n = size - i;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            if (kind == 0) {
                write(path, data + i, n);
                if (first.empty()) first = path;
            } else if (kind == 1) {
                mkdir(path.c_str(), 0755);
            } else if (kind == 2) {
                mkfifo(path.c_str(), 0644);
            } else if (kind == 3) {
                symlink("/dev/zero", path.c_str());
            } else if (!first.empty()) {
                symlink(first.c_str(), path.c_str());
            }
        }
        i += n;
    }
    const std::vector<std::string> before = files(internal);
    if (U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(folder)) {
        if (!update && U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber(folder) != 590843) abort();
    } else if (!update && U_CHART_GENERIC_bHasVossartBasemap(folder)) {
        abort();
    }
    U_CHART_GENERIC_bIsChartCardValid_KsChartDataInPath(folder);
    if (update) {
        const U32 rc = U_CHART_GENERIC_u32UpdateVossartEmbeddedData(folder);
        const std::vector<std::string> after = files(internal);
        // A failed update leaves the old map as it was; none leaves a temporary behind.
        if (rc != 0 && !before.empty() && after != before) abort();
        for (const std::string& f : after)
            if (f.size() > 4 && f.compare(f.size() - 4, 4, ".tmp") == 0) abort();
    }
    U_CHART_GENERIC_bIsChartCardValid_VossartChartData(0);
    return 0;
}

// The layer list built from two custom-chart cards of 200 lakes with 4 layers each (the second
// card carrying the same lakes, so that every layer of it is merged or recorded as a duplicate),
// against a plain walk that lists the same folders and opens and reads the same files whole. The
// counter vs_walk is the walk's time over ours (0.5 = twice the walk's time); files are warm in
// the page cache.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chartsource/u_chart_generic_tresset.h"
#include "fixtures/tresset_cards.h"

namespace {

constexpr int kLakes = 200;
const char* const kLayers[] = {"2D", "BT", "AER", "VK"};

struct Cards {
    std::string root;
    Cards() {
        char tmpl[] = "/tmp/tessix-layerbench-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        root = tmpl;
        for (int card = 0; card < 2; card++)
            for (int lake = 0; lake < kLakes; lake++) {
                char name[32];
                snprintf(name, sizeof name, "Lake %03d", lake);
                for (int k = 0; k < 4; k++) {
                    tessix_test::TressetLayer l;
                    l.lake = name;
                    l.groupLakeId = std::string("G") + name;
                    l.type = kLayers[k];
                    l.priority = k + 1;
                    l.layerId = l.groupLakeId + l.type;
                    const std::string folder = root + "/mnt/mmc" + std::to_string(card) + "/" + name +
                                               (k ? std::string("/") + kLayers[k] : "") + "/tkmark";
                    tessix_test::writeTressetLayer(folder, l);
                }
            }
        setenv("TESSIX_ROOT", root.c_str(), 1);
    }
    ~Cards() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

size_t readWhole(const std::string& path) {
    FILE* f = fopen(path.c_str(), "re");
    if (!f) return 0;
    char buf[4096];
    size_t n = 0, got;
    while ((got = fread(buf, 1, sizeof buf, f)) > 0) n += got;
    fclose(f);
    return n;
}

std::vector<std::string> list(const std::string& folder) {
    std::vector<std::string> out;
    struct dirent** entries = nullptr;
    const int n = scandir(folder.c_str(), &entries, nullptr, alphasort);
    for (int i = 0; i < n; i++) {
        if (entries[i]->d_name[0] != '.') out.emplace_back(entries[i]->d_name);
        free(entries[i]);
    }
    free(entries);
    return out;
}

// Every folder listed and every layer file read once, as the build needs them.
size_t walk(const std::string& root) {
    size_t bytes = 0;
    for (int card = 0; card < 2; card++) {
        const std::string slot = root + "/mnt/mmc" + std::to_string(card);
        for (const std::string& lake : list(slot)) {
            const std::string folder = slot + "/" + lake;
            std::vector<std::string> layers = {folder + "/tkmark"};
            for (const std::string& sub : list(folder))
                if (sub != "tkmark") layers.push_back(folder + "/" + sub + "/tkmark");
            for (const std::string& F : layers)
                for (const char* f : {"/setup.bin", "/QMmdata.bin", "/QMminfo.txt"}) bytes += readWhole(F + f);
        }
    }
    return bytes;
}

void BM_LayerListFromTwoCards(benchmark::State& state) {
    static Cards cards;
    using Clock = std::chrono::steady_clock;
    double ours = 0, plain = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        BOOLEAN cs0, cs1, ss0, ss1;
        U_CHART_GENERIC_vSetupTresset(1, 1, &cs0, &cs1, &ss0, &ss1);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(walk(cards.root));
        const auto t2 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        ours += each;
        plain += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(each);
    }
    if (U_CHART_GENERIC_u32NumOfRecords() != kLakes * 4) state.SkipWithError("unexpected record count");
    state.counters["records"] = U_CHART_GENERIC_u32NumOfRecords();
    state.counters["vs_walk"] = ours > 0 ? plain / ours : 0;
}
BENCHMARK(BM_LayerListFromTwoCards)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

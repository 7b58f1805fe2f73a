// The port database's nearest-site query over 20,000 sites: bp_GetClosestPortCodes (ten nearest,
// rhumb-line distance, every site passing the filters) against a plain loop that reads the same
// geographic index entries through the block cache and computes the same distances, keeping the
// nearest. Warm: the file's pages and the cache hold the database; cold: the pages are dropped and
// the slot opened afresh before each pass of either. Counter vs_plain_loop: the plain loop's time
// over ours (1 = as fast; at least 0.5 is the bound: the query at most twice the plain loop).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "vectorkit/ch_read.h"
#include "chart_file_cold.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/vkit_ports.h"
#include "frame_timing.h"
#include "vectorkit/gp_portp.h"

namespace {

using tessix_test::vkit::PortSite;
using tessix_test::vkit::PortSpec;

constexpr int kSites = 20000;

struct Ports {
    std::string dir, path;
    Ports() {
        std::string templ = (std::filesystem::temp_directory_path() / "ports-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/PORTS.ZV1";
        PortSpec s;
        U32 seed = 12345;
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 0; i < kSites; i++) {
            PortSite site;
            site.name = "Site " + std::to_string(i);
            site.qualifierCode = i % 5 == 0 ? tessix_test::vkit::kTownCode : tessix_test::vkit::kPortCode;
            // Mediterranean-sized: 4000 km by 2000 km.
            site.x = (S32)(next() % 4000000) - 2000000 + 1000000;
            site.y = (S32)(next() % 2000000) + 4000000;
            s.sites.push_back(site);
        }
        s.languages = {{1, "English", {"Fuel"}}};
        s.modes = {{1, 2, {{1, {0, 0}}}}};
        const tessix_test::vkit::Bytes db = tessix_test::vkit::buildPorts(s);
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, db.data(), db.size()) != (ssize_t)db.size()) abort();
        fdatasync(fd);
        close(fd);
    }
    ~Ports() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Ports& ports() {
    static Ports* p = new Ports;
    static const bool once = (atexit([] { delete p; }), true);
    (void)once;
    return *p;
}

void vLoad(BPTABLE* t, S32 slot) {
    bp_ResetBPTable(t);
    bp_SetPortPagesStatus(t, 3, 0);
    if (bp_ReadBPTableAddr(t, slot) != BP_SUCCESS) abort();
    bp_SetSiteFilters(t, GENERIC_SITE, ALL_SITES, nullptr);
}

// The same index entries and distances, the nearest kept.
double dPlainLoop(const BPTABLE& t, SLONG x, SLONG y) {
    const SLONG here[2] = {x, y};
    double best = 1e300;
    for (SINT i = 0; i < t.GeoIndTab.nrecords; i++) {
        CHART_CONTEXT c = {t.ChartId, t.GeoIndTab.BeginOfTabAddr + 12 + (UINT32)i * (UINT32)t.GeoIndTab.recordsize};
        SLONG at[2];
        at[0] = ch_GetChSDblWord(&c);
        at[1] = ch_GetChSDblWord(&c);
        ch_GetChUDblWord(&c);
        double nm = 0;
        bp_LinearDistance(here, at, &nm);
        if (nm < best) best = nm;
    }
    return best;
}

void BM_PortsNearest(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Ports& p = ports();
    BPTABLE t;
    S32 slot = bench::openChartFileCold(p.path);
    vLoad(&t, slot);
    BUFFER out;
    bp_GetClosestPortCodes(&t, 1000000, 5000000, &out, 10);  // warm
    if (out.Count != 10) abort();
    tessix_bench::againstReference(
        state, "vs_plain_loop",
        [&](int) {
            if (cold) {
                slot = bench::openChartFileCold(p.path);
                vLoad(&t, slot);
            }
        },
        [&](int i) { benchmark::DoNotOptimize(bp_GetClosestPortCodes(&t, 1000000 + i, 5000000, &out, 10)); },
        [&](int i) { benchmark::DoNotOptimize(dPlainLoop(t, 1000000 + i, 5000000)); });
    state.counters["sites"] = kSites;
    state.SetItemsProcessed((int64_t)state.iterations() * kSites);
}
BENCHMARK(BM_PortsNearest)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

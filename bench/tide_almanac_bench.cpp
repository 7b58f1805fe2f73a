// The tide service's harmonic requests and sunrise: a 25-hour series at 15-minute steps of a
// station with 37 constituents as tc_NOAATides gives it, the station's load from the card's service
// data included (info, loader, then the request), against the engine's series of the same 100
// samples alone on the loaded station (counter vs_engine_series: the engine's time over ours; 0.5
// is the bound, the whole request at most twice the engine); and a day's sunrise and sunset at 50
// degrees north (tc_GetSunriseSunset), against as many altitude evaluations as the searches made,
// timed alone (counter vs_altitudes: their time over ours, near 1 when the search adds little;
// counter altitudes: evaluations a call).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "chartsource/u_chart_cache.h"
#include "fixtures/vkit_ports.h"
#include "frame_timing.h"
#include "vectorkit/tc_noaa.h"
#include "vectorkit/tc_primary.h"
#include "vectorkit/tc_sun_moon.h"

namespace {

using tessix_test::vkit::Bytes;
using tessix_test::vkit::PortSpec;

constexpr int kConstituents = 37;
constexpr U16 kTideItem = 1;

void vPut(Bytes* b, U32 v, int n) {
    for (int k = 0; k < n; k++) b->push_back((U8)(v >> (8 * k)));
}

void vPutFloat(Bytes* b, float f) {
    U32 u;
    memcpy(&u, &f, 4);
    vPut(b, u, 4);
}

// A primary tide record of UTC+1 with 37 constituents of 1 to 37 cm.
Bytes station() {
    Bytes b;
    vPut(&b, 0, 2);
    vPut(&b, 60, 2);  // meridian, minutes
    vPut(&b, 0, 12);
    for (int k = 0; k < 4; k++) vPut(&b, 0xFFFFFFFFu, 4);  // reference heights absent
    vPutFloat(&b, 2.0f);                                  // datum
    for (int k = 0; k < kConstituents; k++) {
        vPutFloat(&b, 0.01f * (float)(kConstituents - k));
        vPutFloat(&b, (float)(k * 37 % 360));
    }
    return b;
}

struct Card {
    std::string dir, path;
    Card() {
        std::string templ = (std::filesystem::temp_directory_path() / "tide-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/PORTS.ZV1";
        PortSpec s;
        tessix_test::vkit::PortSite site;
        site.name = "Station";
        site.qualifierCode = tessix_test::vkit::kTideCode;
        site.services = {{kTideItem, tessix_test::vkit::dataRecordOffset(1)}};
        s.sites = {site};
        s.items = {{1, 1, 0}};
        s.languages = {{1, "English", {"Tide"}}};
        s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
        s.itemToTable = {{13, kTideItem}};
        Bytes common;
        for (U32 v : {2000u, 51u, 133u}) vPut(&common, v, 4);
        s.common = {{0, common}};
        tessix_test::vkit::PortDataRecord r;
        r.recordWord = 0;
        r.data = station();
        s.dataTables = {{13, {r}}};
        const Bytes db = tessix_test::vkit::buildPorts(s);
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, db.data(), db.size()) != (ssize_t)db.size()) abort();
        close(fd);
    }
    ~Card() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Card& card() {
    static Card* c = new Card;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

ERRORCODE load(BPTABLE* t, NOAA_TIDE_GLOBALS* g) {
    SINT word = 0, length = 0, refTable = 0;
    UINT32 refOffset = 0;
    const UINT32 offset = tessix_test::vkit::dataRecordOffset(1);
    ERRORCODE s = bp_GetPortServiceDataInfo(t, kTideItem, offset, &word, &length, &refTable, &refOffset);
    if (s != BP_SUCCESS) return s;
    tc_InitGlobalsStruct(g, 0, t);
    return tc_NOAATideDataLoad(g, kTideItem, offset, refOffset, length, &word);
}

void BM_HarmonicSeries(benchmark::State& state) {
    U_CHART_CACHE_vInit();
    const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, card().path.c_str(), CHART_FILETYPE_ZV1);
    static BPTABLE t;
    bp_ResetBPTable(&t);
    bp_SetPortPagesStatus(&t, 3, 0);
    if (slot < 0 || bp_ReadBPTableAddr(&t, slot) != BP_SUCCESS) abort();
    t.HarmonicInfoTable.LocalTimeOffset = 3600;
    static NOAA_TIDE_GLOBALS g;
    static TIDE out[100];
    if (load(&t, &g) != TC_SUCCESS || g.Primary.Count != kConstituents) abort();
    SLONG* buffer = t.HarmonicInfoTable.MHC.Buffer.Vect.Sint;
    // 2026-06-15 00:00 local, in engine time of the station (UTC+1 both).
    constexpr ULONG kStart = 834796800u;
    tessix_bench::againstReference(
        state, "vs_engine_series", [](int) {},
        [&](int i) {
            if (load(&t, &g) != TC_SUCCESS) abort();
            if (tc_NOAATides(&g, 1, 150626 + (UT_DATE)(i % 10) * 10000, 0, 25, 5, out) != TC_SUCCESS) abort();
            benchmark::DoNotOptimize(out[99].Intensity);
        },
        [&](int i) {
            compute_primary_tide_array(&g.Primary, kStart + (ULONG)(i % 10) * 86400, 900, 100, buffer);
            benchmark::DoNotOptimize(buffer[99]);
        });
    state.counters["constituents"] = kConstituents;
    state.SetItemsProcessed((int64_t)state.iterations() * 100);
}
BENCHMARK(BM_HarmonicSeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SunriseSunset(benchmark::State& state) {
    ULONG evaluations = 0;
    ULONG calls = 0;
    double altitudeSeconds = 0, oursSeconds = 0;
    int i = 0;
    for (auto _ : state) {
        const UT_DATE date = (UT_DATE)(1 + i % 28) * 10000 + (UT_DATE)(1 + i / 28 % 12) * 100 + 26;
        const ULONG before = tc_altitude_evaluations();
        const double t0 = tessix_bench::steadySeconds();
        UT_TIME rise, set;
        const ERRORCODE s = tc_GetSunriseSunset(3600, date, 50.0, 8.7, &rise, &set);
        const double t1 = tessix_bench::steadySeconds();
        if (s != TC_SUCCESS) abort();
        const ULONG n = tc_altitude_evaluations() - before;
        // As many altitudes, alone, spread over the same day.
        const double jd = tc_time_t2julian(1767225600 + (i % 336) * 86400);
        const double t2 = tessix_bench::steadySeconds();
        for (ULONG k = 0; k < n; k++) {
            double a;
            tc_body_altitude(jd + k / 48.0, 50.0, -8.7 / 15, TC_SUN, &a);
            benchmark::DoNotOptimize(a);
        }
        const double t3 = tessix_bench::steadySeconds();
        state.SetIterationTime(t1 - t0);
        oursSeconds += t1 - t0;
        altitudeSeconds += t3 - t2;
        evaluations += n;
        calls++;
        i++;
    }
    state.counters["altitudes"] = calls ? (double)evaluations / calls : 0;
    state.counters["vs_altitudes"] = oursSeconds > 0 ? altitudeSeconds / oursSeconds : 0;
}
BENCHMARK(BM_SunriseSunset)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The description store's loader: 100 light features of 20 attributes each (lists, strings, enumerations,
// numbers, text references), fetched from a chart and loaded into the object list as the chart object
// info screen loads them, against a plain walk that fetches the same features and reads the same
// attributes through ch2_GetAttribute, adding up their codes. Warm: the file's pages and the cache hold
// the chart; cold: the pages are dropped and the slot opened afresh before each pass of either.
// Counter vs_plain_walk: the plain walk's time over ours (at least 0.5: loading at most twice the walk).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart_file_cold.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/vkit_db.h"
#include "frame_timing.h"
#include "vectorkit/gp2chart.h"
#include "vectorkit/xp_descr.h"

namespace {

using tessix_test::vkit::Body;
using tessix_test::vkit::Db;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::MapDb;
using tessix_test::vkit::MapSpec;
using tessix_test::vkit::Mask;

constexpr U32 kFeatures = 100;
constexpr U32 kAttributes = 20;
constexpr U8 kLights = 71;

// The attribute data of a light at positions 0 to 19 of its row: uniqid CATLIT COLOUR DATEND DATSTA
// EXCLIT HEIGHT HUNITS LITCHR LITVIS MARSYS MLTYLT OBJNAM ORIENT SECTR1 SECTR2 SIGGRP SIGPER SIGSEQ STATUS.
Body lightAttributes(U32 k) {
    Body a;
    a.u32(5000 + k);
    a.u8(2).u8(1).u8(4);
    a.u8(2).u8(1).u8(3);
    a.u8(8).text("20250101");
    a.u8(8).text("20240101");
    a.u8(2);
    a.u16(123 + k);
    a.u8(1);
    a.u8(2 + k % 20);
    a.u8(1).u8(1);
    a.u8(1);
    a.u16(1);
    a.u16(9002);
    a.u16(4500);
    a.u16(12000);
    a.u16(21000);
    a.u16(9003);
    a.u16(600);
    a.u16(9004);
    a.u8(1).u8(1);
    return a;
}

std::vector<U8> lightsChart() {
    MapSpec spec;
    spec.left = 2700000;
    spec.bottom = 8300000;
    spec.right = 2800000;
    spec.top = 8400000;
    MapDb db(spec);
    std::vector<int> positions;
    for (U32 p = 0; p < kAttributes; p++) positions.push_back((int)p);
    const U32 layer = db.record(18, layerBody(88, 0, 0, 0, {Mask{kLights, positions}}), 2);
    db.set32(Db::bodyOf(layer, 2) + 3, db.at());
    for (U32 k = 0; k < kFeatures; k++) {
        const Body a = lightAttributes(k);
        db.record(40, Body().u8(kLights).u8(0x0F).u16(a.size()).raw(a.v).u32(2750000 + k).u32(8350000), 1);
    }
    db.record(0, Body().u32(0xFFFFFFFF), 0);
    return db.b;
}

struct TempChart {
    std::string dir, path;
    TempChart(const char* name, const std::vector<U8>& bytes) {
        std::string templ = (std::filesystem::temp_directory_path() / "xp-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/" + name;
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size()) abort();
        fdatasync(fd);
        close(fd);
    }
    ~TempChart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TempChart& chart() {
    static TempChart* c = new TempChart("LIGHTS.ZV1", lightsChart());
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

struct Work {
    MAPCONTEXT2 map;
    LAYERCONTEXT2 layer;
    FEATURECONTEXT2 feature;
    ATTRIBUTEINFO2 attribute;
    XP_OBJSLIST_CONTEXT list;
};

void vFirstLayer(Work* w, S32 slot) {
    MAPHEADER2 header[1];
    MAPDIRECTORY2 directory = {0, 1, header};
    CHARTCONFIG2 config = {slot, 0, 1, {0, 0}};
    MAPCONTEXT2& m = w->map;
    ch2_LoadMapDirectory(&config, &directory, nullptr);
    ch2_ClearMapHeader(&m);
    ch2_ClearMapZoom(&m);
    ch2_ClearMapView(&m);
    ch2_SetMapHeader(&m, &header[0]);
    SetRecordContext(&m.sRecordContext, slot, 0);
    ch2_CalcMapZoom(&m, 14, 512, 512);
    const POINT centre = {0, 0};
    BOOL unclamped;
    ch2_CalcMapView(&m, &centre, 0, &unclamped);
    ch2_CalcChartView(&m);
    ch2_GetLayer(&m, &w->layer, 1);
    w->feature = FEATURECONTEXT2();
}

// Every light loaded into the object list; the entries stored.
S32 s32Load(Work* w, S32 slot) {
    vFirstLayer(w, slot);
    xp_Init(XP_ENGLISH, nullptr, nullptr, nullptr, 1);
    xp_reset_objectinfo_list(&w->list);
    while (ch2_GetFeature(&w->map, &w->layer, &w->list.sFeatureCtx, 0) == CH2_SUCCESS)
        xp_load_object_info(&w->map, &w->list, 1);
    S32 entries = 0;
    for (int k = 0; k < w->list.sObjsInfo.iMaxLines; k++) entries += w->list.sObjsInfo.sObjDescr[k].iMaxLines;
    return entries;
}

// The same features and attributes read and added up.
S64 s64Walk(Work* w, S32 slot) {
    vFirstLayer(w, slot);
    S64 sum = 0;
    while (ch2_GetFeature(&w->map, &w->layer, &w->feature, 0) == CH2_SUCCESS) {
        for (SINT first = 1; ch2_GetAttribute(&w->map, &w->feature, &w->attribute, first) != CH2_NO_MORE_ATTRIBUTES;
             first = 0)
            sum += w->attribute.usAttributeCode;
    }
    return sum;
}

void BM_DescriptionLoad(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    TempChart& c = chart();
    S32 slot = bench::openChartFileCold(c.path);
    std::unique_ptr<Work> w(new Work());
    const S32 entries = s32Load(w.get(), slot);  // warm: the pages and the cache hold the chart
    if (entries != (S32)(kFeatures * (kAttributes + 1))) state.SkipWithError("not every attribute was loaded");
    tessix_bench::againstReference(
        state, "vs_plain_walk",
        [&](int) {
            if (cold) slot = bench::openChartFileCold(c.path);
        },
        [&](int) { benchmark::DoNotOptimize(s32Load(w.get(), slot)); },
        [&](int) { benchmark::DoNotOptimize(s64Walk(w.get(), slot)); });
    state.counters["features"] = kFeatures;
    state.counters["attributes"] = kFeatures * kAttributes;
    state.SetItemsProcessed((int64_t)state.iterations() * kFeatures);
}
BENCHMARK(BM_DescriptionLoad)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The vector chart reader: its coordinate decoding and its nearest-point search (below). Decoding:
// every line of a layer of 50,000 features, fetched and decoded into window-pixel buffers as the
// plotter reads them, against a plain loop that reads
// the same segments' code bytes through the block cache and adds up the same delta table entries.
// Warm: the file's pages and the cache hold the chart; cold: the pages are dropped and the slot
// opened afresh before each pass of either. Counter vs_plain_loop: the plain loop's time over ours
// (1 = as fast; at least 0.5 is the bound: decoding at most twice the plain loop).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart_file_cold.h"
#include "vectorkit/ch_read.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/vkit_db.h"
#include "frame_timing.h"
#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_tables.h"

namespace {

using tessix_test::vkit::Body;
using tessix_test::vkit::Db;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::MapDb;
using tessix_test::vkit::MapSpec;

constexpr U32 kFeatures = 50000;
constexpr U32 kDeltas = 48;

// A chart database in a temporary folder of its own, removed at the end.
struct TempChart {
    std::string dir, path;
    TempChart(const char* name, const std::vector<U8>& bytes) {
        std::string templ = (std::filesystem::temp_directory_path() / "vkit-bench-XXXXXX").string();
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

// The map context of the chart's first map, a window at its lower-left corner (zoom 14).
void vFirstMap(MAPCONTEXT2* m, S32 slot) {
    MAPHEADER2 header[1];
    MAPDIRECTORY2 directory = {0, 1, header};
    CHARTCONFIG2 config = {slot, 0, 1, {0, 0}};
    ch2_LoadMapDirectory(&config, &directory, nullptr);
    ch2_ClearMapHeader(m);
    ch2_ClearMapZoom(m);
    ch2_ClearMapView(m);
    ch2_SetMapHeader(m, &header[0]);
    SetRecordContext(&m->sRecordContext, slot, 0);
    ch2_CalcMapZoom(m, 14, 512, 512);
    const POINT centre = {0, 0};
    BOOL unclamped;
    ch2_CalcMapView(m, &centre, 0, &unclamped);
    ch2_CalcChartView(m);
}

std::vector<U8> linesChart(std::vector<U32>* segments) {
    MapSpec spec;
    spec.right = spec.top = 1000000;
    MapDb db(spec);
    const U32 layer = db.record(18, layerBody(37, 0, 0, 0), 2);
    db.set32(Db::bodyOf(layer, 2) + 3, db.at());
    std::vector<U32> pointers;
    for (U32 k = 0; k < kFeatures; k++) {
        const U32 r =
            db.record(32, Body().u16(0).u16(0).u16(1023).u16(1023).u8(42).u8(0x0F).u8(0).u8(1).u32(0), 0);
        pointers.push_back(Db::bodyOf(r, 0) + 12);
    }
    db.record(0, Body().u32(0xFFFFFFFF), 0);
    // Contour-like lines: small steps mostly, now and then a longer one in a following byte.
    static const U8 kCodes[] = {0x11, 0x1F, 0x21, 0xF1, 0x12, 0x80, 0x22, 0x9F, 0x31, 0x08, 0xE1, 0x89};
    for (U32 k = 0; k < kFeatures; k++) {
        db.set32(pointers[k], db.at() | 0x80000000u);
        segments->push_back(db.at());
        Body s;
        s.u16(100 + k % 800).u16(100 + (k * 7) % 800);
        for (U32 d = 0; d < kDeltas; d++) {
            const U8 c = kCodes[(k + d) % sizeof kCodes];
            s.u8(c);
            if (c == 0x80 || c == 0x08) s.u8(d & 1 ? 9 : (U8)-9);
            if (c == 0x89) s.u8(12).u8((U8)-12);
        }
        s.u8(0);
        db.raw(s.v);
    }
    return db.b;
}

struct Chart {
    std::vector<U32> segments;
    TempChart file;
    Chart() : file("LINES.ZV1", linesChart(&segments)) {}
    const std::string& path = file.path;
};

Chart& chart() {
    static Chart* c = new Chart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

struct Reader {
    MAPCONTEXT2 map;
    LAYERCONTEXT2 layer;
    FEATURECONTEXT2 feature;
    VECTORCONTEXT2 vector;
    MAPDATA2 data;
};

// Every feature of the layer and every buffer of its outline, as the plotter fetches them.
S64 s64DecodeLayer(Reader* r, S32 slot) {
    MAPCONTEXT2& m = r->map;
    vFirstMap(&m, slot);
    ch2_GetLayer(&m, &r->layer, 1);
    S64 sum = 0;
    r->feature = FEATURECONTEXT2();
    while (ch2_GetFeature(&m, &r->layer, &r->feature, 0) == CH2_SUCCESS) {
        do {
            ch2_GetVector(&m, &r->layer, &r->feature, &r->vector, &r->data);
            for (SINT i = 0; i < r->data.iCount; i++) sum += r->data.iBuf[i];
        } while (r->layer.usCurrentState != LAYERSTATE_ENDOF_RECORD2);
    }
    return sum;
}

// The same segments' bytes through the block cache, each delta looked up in the same tables.
S64 s64PlainLoop(S32 slot, const std::vector<U32>& segments) {
    S64 sum = 0;
    for (const U32 at : segments) {
        CHARTCONTEXT2 c = {slot, at, CH2_READ_COORDS};
        S32 x = ch2_ReadWord(&c), y = ch2_ReadWord(&c);
        for (UCHAR b = ch2_ReadByte(&c); b != 0; b = ch2_ReadByte(&c)) {
            const SCHAR* t = glShortTab[0][b];
            S32 dx = t[0], dy = t[1];
            if ((b >> 4) == 8) dx = glMediumTab[0][ch2_ReadByte(&c)][0];
            if ((b & 15) == 8 || b == 0x89) dy = glMediumTab[0][ch2_ReadByte(&c)][0];
            x += dx;
            y += dy;
            sum += x + y;
        }
    }
    return sum;
}

void BM_VectorLayerDecode(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    Chart& c = chart();
    S32 slot = bench::openChartFileCold(c.path);
    std::unique_ptr<Reader> r(new Reader());
    s64DecodeLayer(r.get(), slot);  // warm: the pages and the cache hold the chart
    S64 points = 0;
    tessix_bench::againstReference(
        state, "vs_plain_loop",
        [&](int) {
            if (cold) slot = bench::openChartFileCold(c.path);
        },
        [&](int) { points = s64DecodeLayer(r.get(), slot); },
        [&](int) { benchmark::DoNotOptimize(s64PlainLoop(slot, c.segments)); });
    benchmark::DoNotOptimize(points);
    state.counters["features"] = kFeatures;
    state.SetItemsProcessed((int64_t)state.iterations() * kFeatures);
}
BENCHMARK(BM_VectorLayerDecode)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The nearest-point search: the first page of ch2_FindPoint over a layer of 20,000 point features
// (each fetched through the block cache and measured by rhumb line), against a plain loop computing
// the same distances over the same points already decoded into memory. Counter vs_plain_loop as above
// (at least 0.5: the search at most twice the plain loop).
constexpr U32 kPoints = 20000;

std::vector<U8> pointsChart(std::vector<POINT>* points) {
    MapSpec spec;
    spec.left = 2700000;
    spec.bottom = 8300000;
    spec.right = 2800000;
    spec.top = 8400000;
    MapDb db(spec);
    const U32 layer = db.record(18, layerBody(4, 0, 0, 0), 2);
    db.set32(Db::bodyOf(layer, 2) + 3, db.at());
    for (U32 k = 0; k < kPoints; k++) {
        const POINT p = {(S32)(2700000 + (k * 7919u) % 100000), (S32)(8300000 + (k * 104729u) % 100000)};
        points->push_back(p);
        db.record(40, Body().u8(75).u8(0x0F).u8(0).u32((U32)p.x).u32((U32)p.y), 0);
    }
    db.record(0, Body().u32(0xFFFFFFFF), 0);
    return db.b;
}

struct PointChart {
    std::vector<POINT> points;
    TempChart file;
    PointChart() : file("POINTS.ZV1", pointsChart(&points)) {}
    const std::string& path = file.path;
};

PointChart& pointChart() {
    static PointChart* c = new PointChart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

constexpr POINT kAt = {2750000, 8350000};

struct Searcher {
    MAPCONTEXT2 map;
    SEARCHCONTEXT2 search;
    FEATURECONTEXT2 feature;
};

S32 s32Nearest(Searcher* s, S32 slot) {
    MAPCONTEXT2& m = s->map;
    vFirstMap(&m, slot);
    s->search = SEARCHCONTEXT2();
    s->search.sCriteria.lLongitudeCoordinates = kAt.x;
    s->search.sCriteria.lLatitudeCoordinates = kAt.y;
    ch2_FindPoint(&m, 0, &s->feature, &s->search, 1, 0, 1);
    return s->feature.sFeatureRecordInfo.lLongitudeCoordinates;
}

// The same distances over the decoded points, keeping the nearest.
S32 s32PlainLoop(const std::vector<POINT>& points) {
    double best = 1e300;
    S32 x = 0;
    for (const POINT& p : points) {
        FLOAT d;
        ch2_LinearDistance(nullptr, &p, &kAt, TRUE, &d);
        if (d < best) {
            best = d;
            x = p.x;
        }
    }
    return x;
}

void BM_NearestPointSearch(benchmark::State& state) {
    PointChart& c = pointChart();
    const S32 slot = bench::openChartFileCold(c.path);
    std::unique_ptr<Searcher> s(new Searcher());
    const S32 nearest = s32Nearest(s.get(), slot);  // warm: the pages and the cache hold the chart
    if (nearest != s32PlainLoop(c.points)) state.SkipWithError("the search and the loop disagree");
    tessix_bench::againstReference(
        state, "vs_plain_loop", [](int) {}, [&](int) { benchmark::DoNotOptimize(s32Nearest(s.get(), slot)); },
        [&](int) { benchmark::DoNotOptimize(s32PlainLoop(c.points)); });
    state.counters["points"] = kPoints;
    state.SetItemsProcessed((int64_t)state.iterations() * kPoints);
}
BENCHMARK(BM_NearestPointSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Vector tile loading and vertex decoding, warm and with the caches flushed before each pass:
// - VectorTileLoad: JubVectorTile::Create of a U16 tile of 2,000 objects (1,000 lines of one
//   10-vertex chain, 1,000 points of 10 vertices; 20,000 vertices) over a chart of 2,000 features
//   whose feature cache is warm (ms_per_tile), against a plain copy of the payload and a plain
//   integer-to-float loop over its vertices (vs_plain: its time over ours).
// - VertexDecode: decodePoints of those 20,000 vertices with 4 insignificant bits (M_vertices_per_s)
//   against a plain loop turning the same integers into floats (vs_int_to_float).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <vector>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_records.h"
#include "frame_timing.h"

using namespace JubLib;
using tessix_bench::againstReference;

namespace {

constexpr int kFeatures = 2000, kVertices = 20000;

std::vector<uint8_t> benchTile() {
    tessix_test::VectorTile t;
    t.vertexEncoding = JubVertexEncoding_U16;
    t.insignificantBits = 4;
    tessix_test::Bytes v;
    for (int i = 0; i < kVertices; i++) v.u16((uint16_t)((i * 7919) << 4)).u16((uint16_t)((i * 104729) << 4));
    t.vertices = v.data();
    for (int i = 0; i < 1000; i++) {
        t.chains.push_back(tessix_test::chainPointer(10, i * 10));
        t.objects.push_back(tessix_test::vectorObject(i, i, 1, 0, JubGeometryType_Line));
    }
    for (int i = 1000; i < 2000; i++)
        t.objects.push_back(tessix_test::vectorObject(i, i * 10, 10, 0, JubGeometryType_Point));
    return tessix_test::vectorTilePayload(t);
}

struct Chart {
    std::string dir;
    JubFilePtr file;
    JubBlockPtr block;
    std::vector<uint8_t> payload;

    Chart() {
        std::string templ = (std::filesystem::temp_directory_path() / "vtile-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        tessix_test::ChartWriter w = tessix_test::sampleManyFeatures(kFeatures);
        if (!w.write(dir + "/tiles.jub")) abort();
        file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir + "/tiles.jub")));
        payload = benchTile();
        block.reset(
            new JubBlock(QByteArray(reinterpret_cast<const char*>(payload.data()), (qsizetype)payload.size()),
                         JubBlockId_VectorTile, JubBlockFlags_None, 0));
        load();  // fills the feature cache
    }
    ~Chart() {
        file.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    QSharedPointer<JubVectorTile> load() const {
        return JubVectorTile::Create(JubTileId(1, 1, 2), 0, block, file.toWeakRef(), JubRenderAssetsPtr(), 0,
                                     true, JubTileOptions_None);
    }
};

Chart& chart() {
    static Chart* c = new Chart;
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? tessix_bench::kFlushBytes : 0, 1) {}
    void operator()(int) {
        if (!junk.empty()) tessix_bench::flushCaches(junk);
    }
};

// The plain decode: the stored integers scaled to floats, nothing filled.
void plainDecode(const uint8_t* table, std::vector<QPointF>& out) {
    for (int i = 0; i < kVertices; i++) {
        uint16_t x, y;
        memcpy(&x, table + 4 * i, 2);
        memcpy(&y, table + 4 * i + 2, 2);
        out[(size_t)i] = QPointF((float)(x * (256.0 / 65535.0)), (float)(y * (256.0 / 65535.0)));
    }
}

void BM_VectorTileLoad(benchmark::State& state) {
    const Chart& c = chart();
    Cold cold(state.range(0) != 0);
    const int vertexTable = c.load()->header().m_vertexTableOffset;
    std::vector<uint8_t> copy(c.payload.size());
    std::vector<QPointF> points(kVertices);
    // The previous tile is released outside the timing.
    QSharedPointer<JubVectorTile> held;
    const double seconds = againstReference(
        state, "vs_plain",
        [&](int i) {
            held.reset();
            cold(i);
        },
        [&](int) { held = c.load(); },
        [&](int) {
            memcpy(copy.data(), c.payload.data(), copy.size());
            plainDecode(copy.data() + vertexTable, points);
            benchmark::DoNotOptimize(points.data());
        });
    state.counters["ms_per_tile"] = seconds * 1e3 / (double)state.iterations();
    state.counters["payload_KiB"] = (double)c.payload.size() / 1024;
}
BENCHMARK(BM_VectorTileLoad)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VertexDecode(benchmark::State& state) {
    const Chart& c = chart();
    Cold cold(state.range(0) != 0);
    const QSharedPointer<JubVectorTile> tile = c.load();
    const uint8_t* table = c.payload.data() + tile->header().m_vertexTableOffset;
    std::vector<QPointF> ours(kVertices), plain(kVertices);
    const double seconds = againstReference(
        state, "vs_int_to_float", cold,
        [&](int) {
            tile->decodePoints(table, ours);
            benchmark::DoNotOptimize(ours.data());
        },
        [&](int) {
            plainDecode(table, plain);
            benchmark::DoNotOptimize(plain.data());
        });
    state.counters["M_vertices_per_s"] = (double)state.iterations() * kVertices / seconds / 1e6;
}
BENCHMARK(BM_VertexDecode)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The S-52 conditional procedures as a tile's preparation runs them: 2,000 ENC features of which
// half run a procedure (the ENC procedure samples over and over, on point, line and area stand-in
// geometries) and half have no S-52 instructions, prepared by the features themselves over the
// themed chart's presentation. Cold: a presentation of its own, so every symbol image is rendered
// from SVG; warm: its image caches filled. Counters: ms_per_tile and vs_target (the time over the
// 8 ms target: below 1 meets it). A light sector image against QPainter drawing the same arcs and
// legs into a new image directly (vs_qpainter, target 1.5). A tile of the other instructions
// (areas, lines, symbols, texts) against the same tile without them. A chart of 10,000 hazards
// over 64 depth areas prepared tile by tile against the same hazards as plain symbols. The same
// depth areas drawn, shaded against the safety contour and with the contour along their edges,
// against the same areas as plain colour fills.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <chrono>
#include <cmath>
#include <random>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_cs.h"
#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_enc_samples.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_themes.h"

using namespace JubLib;

namespace {

struct Chart {
    QTemporaryDir dir;
    tessix_test::ThemedChart themes = tessix_test::sampleThemes(TESSIX_FIXTURE_DIR);
    QString path = dir.filePath("themes.jub");
    Chart() {
        if (!QGuiApplication::instance()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "tessix_bench";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        themes.writer.write(path.toStdString());
    }
};

Chart& chart() {
    static Chart c;
    return c;
}

JubFeaturePtr feature(const tessix_test::EncSample& sample, bool withInstructions,
                      std::vector<tessix_test::S52Record> records = {{8, 0}}) {
    tessix_test::DefinitionRecord d;
    d.featureType = sample.featureType;
    d.sourceId = withInstructions ? sample.objl : 1;
    if (withInstructions) d.s52 = records;
    tessix_test::Bytes bytes, b;
    tessix_test::encAttributes(sample.values, d, bytes);
    b.raw(tessix_test::definitionRecord(d));
    const JubBlockPtr block(
        new JubBlock(QByteArray(reinterpret_cast<const char*>(b.data().data()), (int)b.size()),
                     JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0));
    const JubFeatureDefinitionPtr definition(new JubFeatureDefinition(block->Buffer(), {}));
    const JubFeaturePtr f = JubFeature::Create(
        definition, QByteArray(reinterpret_cast<const char*>(bytes.data().data()), (int)bytes.size()), {},
        {});
    return f;
}

JubGeometryPtr geometry(int32_t type, int i) {
    const double x = 8 + (i * 37) % 240, y = 8 + (i * 53) % 240;
    const QPointF a(x, y), b(x + 6, y), c(x + 6, y + 6);
    if (type == 10) return JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {a}));
    if (type == 11)
        return JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, {a, b, c})}));
    return JubGeometryPtr(new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, {a, b, c, a})}}));
}

struct Tile {
    std::vector<JubFeaturePtr> features;
    std::vector<JubGeometryPtr> geometries;
    Tile() {
        const std::vector<tessix_test::EncSample> samples = tessix_test::encProcedureSamples();
        for (int i = 0; i < 2000; i++) {
            const tessix_test::EncSample& s = samples[(size_t)(i / 2) % samples.size()];
            features.push_back(feature(s, i % 2 == 0));
            geometries.push_back(geometry(s.featureType, i));
        }
    }
};

template <typename F>
double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_S52TilePreparation(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    static Tile tile;
    const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(chart().path));
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    view->setSafetyDepth(10);
    view->enableSymbolHighlight();
    JubRenderAssetsPtr assets;
    auto fresh = [&] {
        // A presentation of its own: nothing rendered from SVG yet.
        const JubFilePtr own = JubFile::Create(JubFileSourceFile::Create(chart().path));
        assets.reset(new JubRenderAssets(own->GetPresentation()));
        assets->m_viewOptions = view;
    };
    fresh();
    const auto vectorTile = JubVectorTile::Create(JubTileId(1, 2, 5), 0, file.toWeakRef(), 0, true);
    double total = 0;
    int prepared = 0;
    for (auto _ : state) {
        if (cold) fresh();
        vectorTile->createRenderItems(false);
        const double each = seconds([&] {
            for (size_t i = 0; i < tile.features.size(); i++)
                prepared += tile.features[i]->PreRender((Int32)i, assets, tile.geometries[i], vectorTile,
                                                        QTransform(), 1.0);
        });
        total += each;
        state.SetIterationTime(each);
    }
    benchmark::DoNotOptimize(prepared);
    const double ms = total * 1e3 / (double)state.iterations();
    state.counters["ms_per_tile"] = ms;
    state.counters["vs_target"] = ms / 8.0;
}
BENCHMARK(BM_S52TilePreparation)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Instructions of every kind but CS, made from these texts by the store (its maker reads them here
// instead of from a chart dictionary).
QStringList instructionTexts() {
    const tessix_test::ThemedChart& t = chart().themes;
    const QString symbol = QString::fromStdString(t.symbols.at(0));
    const QString pattern = QString::fromStdString(t.patterns.at(0));
    const QString line = QString::fromStdString(t.lineStyles.at(0));
    return {"AC(DEPVS)",
            "AP(" + pattern + ")",
            "LS(DASH,2,CHGRD)",
            "LC(" + line + ")",
            "SY(" + symbol + ",ORIENT)",
            "SY(" + symbol + ")",
            "TX(OBJNAM,1,2,0,'15110',0,0,CHBLK,26)",
            "TE('%4.1lf m',VERCLR,3,1,2,'15112',2,-1,CHBLK,26)"};
}

// 2,000 ENC features of a chart's usual mix: areas filled and bounded, lines, named and turned point
// symbols, clearances shown through a format.
struct InstructionTile {
    std::vector<JubFeaturePtr> features, plain;
    std::vector<JubGeometryPtr> geometries;
    InstructionTile() {
        using namespace tessix_test;
        const uint16_t OBJNAM = 116, ORIENT = 117, VERCLR = 181;
        const struct {
            EncSample sample;
            std::vector<tessix_test::S52Record> records;
        } kinds[] = {
            {{"area", 12, 42, {encText(OBJNAM, "Bay")}}, {{1, 0}, {3, 2}, {7, 6}}},
            {{"pattern", 12, 46, {}}, {{2, 1}, {4, 3}}},
            {{"line", 11, 122, {}}, {{3, 2}}},
            {{"buoy", 10, 17, {encText(OBJNAM, "No 3"), encReal(ORIENT, 45)}}, {{5, 4}, {7, 6}}},
            {{"beacon", 10, 7, {}}, {{5, 5}}},
            {{"bridge", 11, 11, {encReal(VERCLR, 12.5)}}, {{3, 2}, {6, 7}}},
        };
        for (int i = 0; i < 2000; i++) {
            const auto& k = kinds[i % 6];
            features.push_back(feature(k.sample, true, k.records));
            plain.push_back(feature(k.sample, false));
            // Areas large enough for a centroid.
            const double x = 8 + (i * 37) % 200, y = 8 + (i * 53) % 200;
            const QPointF a(x, y), b(x + 48, y), c(x + 48, y + 48), d(x, y + 48);
            if (k.sample.featureType == 10)
                geometries.push_back(JubGeometryPtr(new JubPointGeometry(JubGeometryType_Point, {a})));
            else if (k.sample.featureType == 11)
                geometries.push_back(
                    JubGeometryPtr(new JubLineGeometry(JubGeometryType_Line, {JubChain(0, {a, b, c})})));
            else
                geometries.push_back(JubGeometryPtr(
                    new JubAreaGeometry(JubGeometryType_Area, {JubRing{JubChain(0, {a, b, c, d, a})}})));
        }
    }
};

// The tile prepared by its features with the instruction store warm (its objects made) or cold
// (emptied before every preparation), against the same tile's features without S-52 records.
// Counters: ms_per_tile, vs_target (over the 4 ms target) and vs_plain (over the plain tile).
void BM_S52InstructionTile(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    static InstructionTile tile;
    const QStringList texts = instructionTexts();
    const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(chart().path));
    const QSharedPointer<JubViewOptions> view(new JubViewOptions);
    const JubRenderAssetsPtr assets(new JubRenderAssets(file->GetPresentation()));
    assets->m_viewOptions = view;
    const auto store = JubS52SymbologyStore::instance();
    store->Clear();
    store->SetMaker([&](const JubS52SymbologyStruct& record, const JubRenderAssetsPtr& renderAssets) {
        return JubS52SymbologyFactory::Create(record.Command, texts.value((int)record.InstructionIndex),
                                              renderAssets);
    });
    const auto vectorTile = JubVectorTile::Create(JubTileId(1, 2, 5), 0, file.toWeakRef(), 0, true);
    auto prepare = [&](const std::vector<JubFeaturePtr>& features) {
        vectorTile->createRenderItems(false);
        int prepared = 0;
        for (size_t i = 0; i < features.size(); i++)
            prepared +=
                features[i]->PreRender((Int32)i, assets, tile.geometries[i], vectorTile, QTransform(), 1.0);
        return prepared;
    };
    prepare(tile.features);
    double total = 0, reference = 0;
    int prepared = 0;
    qsizetype items = 0;
    for (auto _ : state) {
        if (cold) store->Clear();
        const double each = seconds([&] { prepared += prepare(tile.features); });
        items = vectorTile->GetEncRenderItems()->size();
        reference += seconds([&] { prepared += prepare(tile.plain); });
        total += each;
        state.SetIterationTime(each);
    }
    benchmark::DoNotOptimize(prepared);
    state.counters["items"] = (double)items;
    store->SetMaker({});
    store->Clear();
    const double ms = total * 1e3 / (double)state.iterations();
    state.counters["ms_per_tile"] = ms;
    state.counters["vs_target"] = ms / 4.0;
    state.counters["vs_plain"] = reference > 0 ? total / reference : 0;
}
BENCHMARK(BM_S52InstructionTile)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LightSector(benchmark::State& state) {
    const int s1 = 300, s2 = 420, radius = 65, leg = 130;
    double ours = 0, reference = 0;
    int sink = 0;
    for (auto _ : state) {
        const double a = seconds([&] {
            const JubQImagePtr image =
                JubS52SymbologyLights05::drawLightSector(s1, s2, radius, leg, QColor(255, 0, 0), true);
            sink += image->width();
        });
        const double b = seconds([&] {
            QImage image(2 * leg, 2 * leg, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            const QPointF c(leg, leg);
            const QRectF arc(c.x() - radius, c.y() - radius, 2.0 * radius, 2.0 * radius);
            p.setPen(QPen(QBrush(Qt::black), 8, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(arc, (-s2 - 90) * 16, (s2 - s1) * 16);
            p.setPen(QPen(QBrush(QColor(255, 0, 0)), 4, Qt::SolidLine, Qt::FlatCap));
            p.drawArc(arc, (-s2 - 90) * 16, (s2 - s1) * 16);
            p.setPen(QPen(QBrush(Qt::black), 2, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
            for (int s : {s1, s2}) {
                const double r = (-s - 90) * M_PI / 180.0;
                p.drawLine(c, c + QPointF(std::cos(r), -std::sin(r)) * leg);
            }
            p.end();
            sink += image.width();
        });
        ours += a;
        reference += b;
        state.SetIterationTime(a);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["vs_qpainter"] = reference > 0 ? ours / reference : 0;
}
BENCHMARK(BM_LightSector)->UseManualTime()->Unit(benchmark::kMicrosecond);

// 10,000 obstructions, rocks and wrecks of the usual kinds (with and without a depth, a water
// level, the depth of the water round them) at random over 2 x 2 tiles of 64 depth areas 2 to
// 50 m deep, so that every isolated-danger test looks for the area under its hazard. The same
// chart with every hazard a plain symbol instruction (SY) of a buoy is the reference.
struct HazardChart {
    QTemporaryDir dir;
    JubFilePtr file;
    std::vector<QSharedPointer<JubVectorTile>> tiles;
    std::vector<JubTileId> ids;
    QSharedPointer<JubViewOptions> view{new JubViewOptions};

    explicit HazardChart(bool procedures) {
        chart();  // the application
        using namespace tessix_test;
        const uint16_t VALSOU = 179, WATLEV = 187, CATOBS = 42, CATWRK = 71, DRVAL1 = 87, DRVAL2 = 88,
                       SURROUNDING = 65005;
        std::vector<EncTileFeature> features;
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++) {
                const double shallow = 2 + 6 * ((row * 8 + column) % 8);
                features.push_back(
                    {{"depth area", 12, 42, {encReal(DRVAL1, shallow), encReal(DRVAL2, shallow + 6)}},
                     {"CS(DEPARE02)"},
                     {{64.0 * column, 64.0 * row}, {64.0 * column + 64, 64.0 * row + 64}}});
            }
        const std::vector<std::pair<uint16_t, std::vector<EncValue>>> kinds = {
            {153, {encReal(VALSOU, 3), encInt(WATLEV, 3)}},
            {153, {encInt(WATLEV, 3)}},
            {153, {encReal(VALSOU, 4), encReal(SURROUNDING, 30)}},
            {86, {encReal(VALSOU, 12), encInt(WATLEV, 3)}},
            {86, {}},
            {86, {encInt(CATOBS, 6)}},
            {86, {encReal(VALSOU, 5), encInt(WATLEV, 4)}},
            {159, {encReal(VALSOU, 15)}},
            {159, {encInt(CATWRK, 1), encInt(WATLEV, 3)}},
            {159, {}},
            {159, {encInt(CATWRK, 2), encInt(WATLEV, 3), encReal(SURROUNDING, 30)}},
        };
        std::mt19937 random(10000);
        std::uniform_real_distribution<double> at(1, 511);
        for (int i = 0; i < 10000; i++) {
            const auto& k = kinds[(size_t)i % kinds.size()];
            const std::string record = k.first == 159                    ? "CS(WRECKS04)"
                                       : k.first == 153 || k.first == 86 ? "CS(OBSTRN06)"
                                                                         : "";
            features.push_back({{"hazard", 10, procedures ? k.first : (uint16_t)17, k.second},
                                {procedures ? record : "SY(BOYCAN01)"},
                                {{at(random), at(random)}}});
        }
        EncTileChart c =
            encTileChartOf(features, "Hazards",
                           {"BOYCAN01", "ISODGR01", "DANGER01", "DANGER02", "OBSTRN01", "OBSTRN03",
                            "UWTROC03", "UWTROC04", "WRECKS01", "WRECKS04", "WRECKS05"},
                           TESSIX_FIXTURE_DIR);
        const QString path = dir.filePath("hazards.jub");
        c.writer.write(path.toStdString());
        file = JubFile::Create(JubFileSourceFile::Create(path));
        view->setSafetyDepth(10);
        for (int k = 0; k < 4; k++) {
            const ChartBlock& b = c.writer.block(c.tileBlocks[(size_t)k]);
            const JubBlockPtr block(new JubBlock(
                QByteArray(reinterpret_cast<const char*>(b.data.data()), (qsizetype)b.data.size()),
                JubBlockId_EncTile, JubBlockFlags_None, 0));
            ids.push_back(JubTileId(c.x + k % 2, c.y + k / 2, c.level));
            tiles.push_back(
                JubVectorTile::Create(ids.back(), 0, block, file.toWeakRef(), assets(file), 0, true, 0));
        }
    }
    JubRenderAssetsPtr assets(const JubFilePtr& from) const {
        const JubRenderAssetsPtr a(
            new JubRenderAssets(from->GetPresentation(), from->GetFileSource()->GetJubSettings()));
        a->m_viewOptions = view;
        return a;
    }
    // Each tile prepared for itself, as a frame prepares its tiles.
    void prepare() {
        for (size_t k = 0; k < tiles.size(); k++) {
            tiles[k]->createRenderItems(false);
            tiles[k]->PreRender(ids[k], 1.0);
        }
    }
};

// Cold: every tile's render assets over a presentation of their own (symbols rendered from SVG
// anew, the instruction store emptied); warm: as the frame keeps them. Counters: ms_per_chart,
// vs_symbols (over the same hazards as plain symbols, prepared the same way in the same run) and
// items (the render items the hazards handed their tiles).
void BM_S52Hazards(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    static HazardChart procedures(true), symbols(false);
    auto run = [&](HazardChart& c) {
        if (cold) {
            JubS52SymbologyStore::instance()->Clear();
            const JubFilePtr own =
                JubFile::Create(JubFileSourceFile::Create(c.file->GetFileSource()->GetFilename()));
            const JubRenderAssetsPtr assets = c.assets(own);
            for (const auto& t : c.tiles) t->SetRenderAssets(assets);
        }
        return seconds([&] { c.prepare(); });
    };
    run(procedures);
    run(symbols);
    double total = 0, reference = 0;
    for (auto _ : state) {
        const double each = run(procedures);
        reference += run(symbols);
        total += each;
        state.SetIterationTime(each);
    }
    qsizetype items = 0;
    for (const auto& t : procedures.tiles)
        items += t->GetEncRenderItems() ? t->GetEncRenderItems()->size() : 0;
    state.counters["ms_per_chart"] = total * 1e3 / (double)state.iterations();
    state.counters["vs_symbols"] = reference > 0 ? total / reference : 0;
    state.counters["items"] = (double)items;
}
BENCHMARK(BM_S52Hazards)->ArgName("warm")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// 64 depth areas 2 to 50 m deep over 2 x 2 tiles, of which many neighbours meet across the safety
// contour of 10 m; the reference is the same squares as plain colour fills (AC), no procedure.
struct DepthAreaChart {
    QTemporaryDir dir;
    JubFilePtr file;
    std::vector<QByteArray> blocks;
    std::vector<JubTileId> ids;
    QSharedPointer<JubViewOptions> view{new JubViewOptions};

    explicit DepthAreaChart(bool procedure) {
        chart();  // the application
        using namespace tessix_test;
        const uint16_t DRVAL1 = 87, DRVAL2 = 88;
        std::vector<EncTileFeature> features;
        for (int row = 0; row < 8; row++)
            for (int column = 0; column < 8; column++) {
                const double shallow = 2 + 6 * ((row * 3 + column * 5) % 8);
                features.push_back({{"depth area",
                                     12,
                                     procedure ? (uint16_t)42 : (uint16_t)1,
                                     {encReal(DRVAL1, shallow), encReal(DRVAL2, shallow + 6)}},
                                    {procedure ? "CS(DEPARE02)" : "AC(DEPVS)"},
                                    {{64.0 * column, 64.0 * row}, {64.0 * column + 64, 64.0 * row + 64}}});
            }
        EncTileChart c = encTileChartOf(features, "Depth areas", {}, TESSIX_FIXTURE_DIR);
        const QString path = dir.filePath("depths.jub");
        c.writer.write(path.toStdString());
        file = JubFile::Create(JubFileSourceFile::Create(path));
        view->setSafetyDepth(10);
        for (int k = 0; k < 4; k++) {
            const ChartBlock& b = c.writer.block(c.tileBlocks[(size_t)k]);
            blocks.push_back(
                QByteArray(reinterpret_cast<const char*>(b.data.data()), (qsizetype)b.data.size()));
            ids.push_back(JubTileId(c.x + k % 2, c.y + k / 2, c.level));
        }
    }
    std::vector<QSharedPointer<JubVectorTile>> load() const {
        const JubRenderAssetsPtr assets(
            new JubRenderAssets(file->GetPresentation(), file->GetFileSource()->GetJubSettings()));
        assets->m_viewOptions = view;
        std::vector<QSharedPointer<JubVectorTile>> tiles;
        for (size_t k = 0; k < blocks.size(); k++) {
            const JubBlockPtr block(new JubBlock(blocks[k], JubBlockId_EncTile, JubBlockFlags_None, 0));
            tiles.push_back(JubVectorTile::Create(ids[k], 0, block, file.toWeakRef(), assets, 0, true, 0));
            tiles.back()->PreRender(ids[k], 1.0);
        }
        return tiles;
    }
    // Each tile drawn into its own 256-pixel image, as the frame draws a tile it has not cached.
    static void draw(const std::vector<QSharedPointer<JubVectorTile>>& tiles, QImage& image) {
        for (const auto& t : tiles) {
            QPainter painter(&image);
            painter.scale(256, 256);
            t->Render(painter, t->TileId().GetLevel(), 1.0 / 256, false, true, false, QTransform());
        }
    }
};

// Cold: tiles loaded and prepared anew before each drawing (untimed), so that the drawing finds the
// areas' edges again; warm: the same tiles drawn again. Counters: us_per_tile and vs_fills (over
// the same squares as plain fills, drawn the same way in the same run).
void BM_S52DepthAreaTile(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    static DepthAreaChart procedure(true), fills(false);
    QImage image(256, 256, QImage::Format_RGB16);
    auto tiles = procedure.load();
    auto plain = fills.load();
    DepthAreaChart::draw(tiles, image);
    DepthAreaChart::draw(plain, image);
    double total = 0, reference = 0;
    for (auto _ : state) {
        if (cold) tiles = procedure.load(), plain = fills.load();
        const double each = seconds([&] { DepthAreaChart::draw(tiles, image); });
        reference += seconds([&] { DepthAreaChart::draw(plain, image); });
        total += each;
        state.SetIterationTime(each);
    }
    state.counters["us_per_tile"] = total * 1e6 / (double)state.iterations() / 4.0;
    state.counters["vs_fills"] = reference > 0 ? total / reference : 0;
}
BENCHMARK(BM_S52DepthAreaTile)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

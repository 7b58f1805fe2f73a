// The chart file object: what opening reads and what waits for first use, one object per table,
// the tile index it picks, an empty chart file, layered frame tiles and vector tiles.

#include "chartengine/files/jub_file.h"

#include <gtest/gtest.h>

#include <QtCore/QMultiMap>

#include "chart_test_util.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"
#include "fixtures/chart_tile_samples.h"
#include "fixtures/tide_tables.h"
#include "tile_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::area;
using chart_test::qpath;
using chart_test::thrownText;

namespace {

// A block whose chain goes on to an offset no segment holds: walking past it throws.
ChartBlock brokenLink(ChartBlock b) {
    b.nextRaw = int64_t(1) << 40;
    return b;
}

struct Opened {
    TempDir dir;
    JubFileSourceFilePtr source;
    JubFilePtr file;
    void write(ChartWriter& w, const std::string& ini = "") {
        if (!ini.empty()) writeFile(dir.file("jub.ini"), ini);
        ASSERT_TRUE(w.write(dir.file("c.jub")));
        source = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
    }
};

// Presentation, feature and info chains that fail as soon as they are walked past their first
// block: a chart object that opens has not walked them.
ChartWriter chartWithDamagedChains() {
    ChartWriter w = layeredChart(0x10001, {});
    w.setChain(ChainField::Presentation,
               w.add(brokenLink(dataBlock(769, Bytes().u32(1).u32(0).data(), kBlockUuid))));
    w.setChain(ChainField::Feature, w.add(brokenLink(dataBlock(517, {0, 0, 0, 0}))));
    w.setChain(ChainField::Info, w.add(brokenLink(dataBlock(2, {0}))));
    return w;
}

TEST(JubFile, OpeningReadsHeaderDictionaryAndTileIndexOnly) {
    Opened o;
    ChartWriter w = chartWithDamagedChains();
    o.write(w);
    o.file = JubFile::Create(o.source);
    EXPECT_EQ(o.file->TileSize(), 256);
    EXPECT_TRUE(o.file->GetDictionary());
    EXPECT_TRUE(o.file->GetQuadTree());
    // Each chain is walked by its first use.
    EXPECT_NE(thrownText([&] { o.file->GetPresentation(); }), "");
    EXPECT_NE(thrownText([&] { o.file->GetFeatureCategories(); }), "");
    // Layer reading swallows its errors: the base layer stays.
    EXPECT_EQ(o.file->GetTileLayerCount(), 1);
}

TEST(JubFile, DefaultThemeBuildsThePresentationWhenOpening) {
    Opened o;
    ChartWriter w = chartWithDamagedChains();
    o.write(w, "[JubLib]\ndefault_theme=Day\n");
    EXPECT_NE(thrownText([&] { JubFile::Create(o.source); }), "");

    Opened good;
    ChartWriter g = layeredChart(0x10001, {});
    addIconTables(g, {{1, 0x10}, {2, 0x20}});
    good.write(g, "[JubLib]\ndefault_theme=Night\n");
    good.file = JubFile::Create(good.source);
    EXPECT_EQ(good.file->GetPresentation()->currentTheme(), "Night");
}

TEST(JubFile, OneObjectPerTable) {
    Opened o;
    ChartWriter w = sampleFeatures().writer;
    o.write(w);
    o.file = JubFile::Create(o.source);
    EXPECT_EQ(o.file->GetPresentation(), o.file->GetPresentation());
    EXPECT_EQ(o.file->GetFeatureCategories(), o.file->GetFeatureCategories());
    EXPECT_EQ(o.file->GetFindNearestCategories(), o.file->GetFindNearestCategories());
    EXPECT_NE(o.file->GetFeatureCategories(), o.file->GetFindNearestCategories());
    EXPECT_EQ(o.file->GetQuadTree(), o.file->GetQuadTree());
    const JubFeaturePtr feature = o.file->GetFeature(0, false);
    ASSERT_TRUE(feature);
    EXPECT_EQ(o.file->GetFeature(0, true), feature);
}

TEST(JubFile, WithoutAnEncTableEncFeaturesAreNull) {
    Opened o;
    ChartWriter w = layeredChart(0x10001, {});
    o.write(w);
    o.file = JubFile::Create(o.source);
    EXPECT_FALSE(o.file->GetEncFeature(0, false));
    EXPECT_FALSE(o.file->GetEncFeature(0, true));
}

TEST(JubFile, TileIndexKinds) {
    for (const auto kind : {TileIndexKind::QuadTree, TileIndexKind::TileIndex}) {
        Opened o;
        ChartWriter w = sampleTileTree(kind);
        o.write(w);
        o.file = JubFile::Create(o.source);
        const JubQuadTreePtr tree = o.file->GetQuadTree();
        ASSERT_TRUE(tree);
        EXPECT_EQ(dynamic_cast<JubQuadTree*>(tree.data()) != nullptr, kind == TileIndexKind::QuadTree);
    }
    Opened none;
    ChartWriter w;
    addChartDictionary(w);
    w.setChain(ChainField::Tile, w.chain({dataBlock(2, {1}), dataBlock(5, {2})}));
    // A tile-index block after other blocks of the chain is found.
    Opened later;
    ChartWriter l = w;
    const int root = l.add(dataBlock(4, tileIndexPayload({0, 0, 0, 0}, {tilePointer(0, 0, 0)})));
    l.link(1, root);
    later.write(l);
    EXPECT_TRUE(JubFile::Create(later.source)->GetQuadTree());
    none.write(w);
    none.file = JubFile::Create(none.source);
    EXPECT_FALSE(none.file->GetQuadTree());
    EXPECT_TRUE(none.file->GetFrameTiles(area(0, 0, 1, 1, 2), 0).empty());
    EXPECT_FALSE(none.file->GetVectorTile(JubTileId::Root(), 0));
}

TEST(JubFile, WithoutADictionaryOpeningFails) {
    Opened o;
    ChartWriter w;
    w.setChain(ChainField::Tile, w.add(dataBlock(2, {1})));
    o.write(w);
    EXPECT_EQ(thrownText([&] { JubFile::Create(o.source); }), "Dictionary not found");
}

TEST(JubFile, EmptyChartFile) {
    for (const JubFilePtr& file : {JubFile::Create(JubFileSourcePtr()), JubFile::Create()}) {
        EXPECT_EQ(file->TileSize(), 0);
        EXPECT_EQ(file->GetTileLayerCount(), 0);
        EXPECT_FALSE(file->GetQuadTree());
        EXPECT_FALSE(file->GetFeature(3, false));
        EXPECT_FALSE(file->GetEncFeature(3, false));
        EXPECT_TRUE(file->GetFrameTiles(area(0, 0, 1, 1, 1), 0).empty());
        QMultiMap<float, JubTileId> distances;
        EXPECT_TRUE(file->GetLayeredFrameTiles(area(0, 0, 1, 1, 1), distances).empty());
        EXPECT_TRUE(file->GetPresentation());
        EXPECT_EQ(file->GetFeatureCategories()->Count(), 0);
        EXPECT_TRUE(file->SelectTheme("Day"));
    }
}

TEST(JubFile, TideTablesAreReadWhenOpening) {
    constexpr int64_t kMinute = 60000, kDay = 86400000, kDay0 = 1700006400000LL;
    TideChain chain;
    chain.texts = {"S0", "South", "S1", "North"};
    std::vector<int32_t> heights;
    for (int i = 0; i <= 240 * 60; i++)
        heights.push_back(20000 + (i % 240 < 120 ? i % 240 : 240 - i % 240) * 50);
    chain.series = {encodeHeights(kDay0 - 30 * kDay, 6 * kMinute, heights, 10, true)};
    for (uint32_t name : {1u, 3u}) {
        StationRecord r;
        r.name = name;
        r.interval = 0;
        chain.stations.push_back(r);
    }
    chain.moonPhases = encodeSkyEvents(5, 128, {{kDay0}, {kDay0 + 7 * kDay}, {kDay0 + 15 * kDay}}, 60000);
    Opened o;
    ChartWriter w;
    addChartDictionary(w);
    addTideChain(w, chain);
    o.write(w);
    o.file = JubFile::Create(o.source);
    ASSERT_EQ(o.file->GetTideStationCount(), 2);
    const JubTideStationPtr north = o.file->GetTideStation(1);
    ASSERT_TRUE(north);
    EXPECT_EQ(north->name(), "North");
    EXPECT_EQ(o.file->GetTideStation(1), north);
    EXPECT_THROW(o.file->GetTideStation(2), JubTideCurrentException);
    // Both stations read one series: the windowed one gives the whole one's heights.
    const JubDateTime noon(kDay0 + kDay / 2);
    const JubTideStationPtr windowed =
        o.file->GetTideStation(0, noon, JubTimeSpan(7 * kDay), JubTimeSpan(7 * kDay));
    ASSERT_TRUE(windowed);
    EXPECT_EQ(windowed->name(), "South");
    const JubDateTime end(kDay0 + kDay);
    EXPECT_EQ(windowed->GetTidePredictionRange(noon, end, JubTimeSpan(7 * kMinute)),
              north->GetTidePredictionRange(noon, end, JubTimeSpan(7 * kMinute)));
    const JubMoonPhasePredictorPtr phases = o.file->GetMoonPhasePredictor();
    ASSERT_TRUE(phases);
    EXPECT_EQ(phases->FirstPredictionDateTime().msecSinceEpoch(), kDay0);
    EXPECT_EQ(phases->LastPredictionDateTime().msecSinceEpoch(), kDay0 + 15 * kDay);

    // No tide chain: no stations; an empty chart file has no tables at all.
    Opened plain;
    ChartWriter p = layeredChart(0x10001, {});
    plain.write(p);
    EXPECT_EQ(JubFile::Create(plain.source)->GetTideStationCount(), 0);
    const JubFilePtr empty = JubFile::Create();
    EXPECT_EQ(empty->GetTideStationCount(), 0);
    EXPECT_FALSE(empty->GetTideStation(0));
    EXPECT_FALSE(empty->GetTideStation(0, noon, JubTimeSpan(kDay), JubTimeSpan(kDay)));
    EXPECT_FALSE(empty->GetMoonPhasePredictor());
}

// A station table whose first record is shorter than its texts, or a moon-phase table of another
// encoding: the chart opens with the other table and everything else.
TEST(JubFile, ADamagedTideTableLosesOnlyItself) {
    constexpr int64_t kDay = 86400000, kDay0 = 1700006400000LL;
    const struct {
        const char* name;
        int32_t firstStructSize;
        uint16_t phaseEncoding;
        int stations;
        bool phases;
    } cases[] = {
        {"StationTable", 8, 5, 0, true},
        {"MoonPhases", 64, 4, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TideChain chain;
        chain.texts = {"S0", "South"};
        chain.stations.resize(2);
        chain.stations[0].structSize = c.firstStructSize;
        chain.moonPhases = encodeSkyEvents(c.phaseEncoding, 128, {{kDay0}, {kDay0 + 7 * kDay}}, 60000);
        Opened o;
        ChartWriter w = layeredChart(0x10001, {{"L_A", "Alpha"}});
        addTideChain(w, chain);
        o.write(w);
        ASSERT_NO_THROW(o.file = JubFile::Create(o.source));
        EXPECT_EQ(o.file->GetTideStationCount(), c.stations);
        EXPECT_EQ((bool)o.file->GetMoonPhasePredictor(), c.phases);
        EXPECT_EQ(o.file->GetTileLayerCount(), 2);
        EXPECT_TRUE(o.file->GetQuadTree());
    }
}

TEST(JubFile, ChartErrorTexts) {
    EXPECT_EQ(JubFile::JubChartErrorToString(JubFile::JubChartError_None), "JubChartError_None");
    EXPECT_EQ(JubFile::JubChartErrorToString(JubFile::JubChartError_ChartError), "JubChartError_ChartError");
    EXPECT_EQ(JubFile::JubChartErrorToString(JubFile::JubChartError(7)), "Unknown errorcode");
}

// Layers named against their number order: "Zulu" is layer 1, "Alpha" layer 2.
ChartWriter namedLayers() {
    return layeredChart(0x10001, {{"L_Z", "Zulu", 1, 1.0f}, {"L_A", "Alpha", 1, 2.0f}});
}

int firstLayer(const JubLayerFrameTiles& tiles) {
    return tiles.firstKey().layer();
}

TEST(JubFileFrameTiles, OneMapPerEnabledLayerInNameOrder) {
    Opened o;
    ChartWriter w = namedLayers();
    o.write(w);
    o.file = JubFile::Create(o.source);
    QMultiMap<float, JubTileId> distances;
    const auto layered = o.file->GetLayeredFrameTiles(area(0, 0, 1, 1, 1), distances);
    ASSERT_EQ(layered.size(), 3u);
    // "Alpha" (2), "Base Layer" (0), "Zulu" (1).
    EXPECT_EQ(firstLayer(layered[0]), 2);
    EXPECT_EQ(firstLayer(layered[1]), 0);
    EXPECT_EQ(firstLayer(layered[2]), 1);
    for (const auto& tiles : layered)
        for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
            EXPECT_EQ(*it.key().tileId(), it.value()->getFrameTileId());

    o.file->setLayerDisabled("Alpha");
    o.file->setLayerDisabled(0);
    const auto one = o.file->GetLayeredFrameTiles(area(0, 0, 1, 1, 1), distances);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(firstLayer(one[0]), 1);

    o.file->setLayerDisabled(1);
    const QMultiMap<float, JubTileId> before = distances;
    EXPECT_TRUE(o.file->GetLayeredFrameTiles(area(0, 0, 1, 1, 1), distances).empty());
    EXPECT_EQ(distances, before);
}

TEST(JubFileFrameTiles, LayerWithoutTilesGivesNoMap) {
    Opened o;
    ChartWriter w = layeredChart(0x10001, {{"L_Z", "Zulu"}});
    // Replace the tile index by one holding layer 0 only.
    TileTree tree;
    tree.tiles.push_back({0, 0, 0, 0, w.add(dataBlock(516, {1}))});
    addTileIndex(w, tree, TileIndexKind::QuadTree);
    o.write(w);
    o.file = JubFile::Create(o.source);
    QMultiMap<float, JubTileId> distances;
    const auto layered = o.file->GetLayeredFrameTiles(area(0, 0, 1, 1, 0), distances);
    ASSERT_EQ(layered.size(), 1u);
    EXPECT_EQ(firstLayer(layered[0]), 0);
}

TEST(JubFileFrameTiles, DistanceMapKeepsEachPairOnceAndTheLastInsertedFirst) {
    Opened o;
    ChartWriter w = namedLayers();
    o.write(w);
    o.file = JubFile::Create(o.source);
    const JubTileFilterPtr view = area(0, 0, 1, 1, 1, QPointF(0.3, 0.2));
    QMultiMap<float, JubTileId> distances;
    o.file->GetLayeredFrameTiles(view, distances);
    // Three layers deliver the same frame tiles at the same distances: each pair once.
    const std::vector<JubFrameTilePtr> tiles = o.file->GetFrameTiles(view, 0);
    EXPECT_EQ(distances.size(), (qsizetype)tiles.size());
    const QMultiMap<float, JubTileId> once = distances;
    o.file->GetLayeredFrameTiles(view, distances);
    EXPECT_EQ(distances, once);

    // A pair of another tile at a distance already taken goes in front of it.
    const float d = tiles.front()->getDistanceSqr();
    const JubTileId other(7, 7, 3);
    QMultiMap<float, JubTileId> seeded;
    seeded.insert(d, other);
    o.file->GetLayeredFrameTiles(view, seeded);
    const QList<JubTileId> atD = seeded.values(d);
    ASSERT_EQ(atD.size(), 2);
    EXPECT_EQ(atD.first(), tiles.front()->getFrameTileId());
    EXPECT_EQ(atD.last(), other);
    // Nearest first.
    EXPECT_TRUE(std::is_sorted(seeded.keyBegin(), seeded.keyEnd()));
}

TEST(JubFileFrameTiles, ATileOfSeveralWorldCopiesKeepsItsNearestPlace) {
    Opened o;
    ChartWriter w = layeredChart(0x10001, {});
    o.write(w);
    o.file = JubFile::Create(o.source);
    // Wider than the world: the copies' tiles share normalised ids with the main world's. From the
    // middle the main world is nearest; from just east of the date line, the western copy's column.
    const struct {
        QPointF centre;
        int column1At;  // where the tile of column 1 is kept
    } cases[] = {{QPointF(0.5, 0.5), 1}, {QPointF(0.02, 0.5), -1}};
    for (const auto& c : cases) {
        const JubTileFilterPtr wide(new tessix_test::AreaFilter(-0.5, 0, 1.5, 1, 1, c.centre));
        const std::vector<JubFrameTilePtr> list = o.file->GetFrameTiles(wide, 0);
        QMultiMap<float, JubTileId> distances;
        const auto layered = o.file->GetLayeredFrameTiles(wide, distances);
        ASSERT_EQ(layered.size(), 1u);
        ASSERT_EQ(layered[0].size(), 4);
        EXPECT_LT(layered[0].size(), (qsizetype)list.size());
        for (auto it = layered[0].cbegin(); it != layered[0].cend(); ++it) {
            float nearest = INFINITY;
            for (const JubFrameTilePtr& t : list)
                if (t->getFrameTileId() == *it.key().tileId())
                    nearest = std::min(nearest, t->getDistanceSqr());
            EXPECT_EQ(it.value()->getDistanceSqr(), nearest);
            if (it.key().tileId()->GetX(true) == 1) {
                EXPECT_EQ(it.value()->getFrameTileId().GetX(false), c.column1At);
            }
        }
        // Each tile is in the order once, at its kept place.
        EXPECT_EQ(distances.size(), 4);
        for (auto it = distances.cbegin(); it != distances.cend(); ++it)
            EXPECT_EQ(distances.values().count(it.value()), 1);
    }
}

TEST(JubFile, VectorTileOfANode) {
    Opened o;
    ChartWriter w = namedLayers();
    o.write(w);
    o.file = JubFile::Create(o.source);
    // Layer 1 is stored down to level 1: a deeper tile gets its level-1 ancestor's tile.
    const JubTilePtr tile = o.file->GetVectorTile(JubTileId(1, 1, 2), 1);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->TileId(), JubTileId(0, 0, 1));
    const auto* vector = dynamic_cast<JubVectorTile*>(tile.data());
    ASSERT_NE(vector, nullptr);
    // The node's block is a vector tile without objects: an empty, loaded tile.
    EXPECT_TRUE(vector->loaded());
    EXPECT_TRUE(vector->objects().empty());
    EXPECT_EQ(vector->GetLayer(), 1);
    EXPECT_TRUE(vector->IsLeaf());
    EXPECT_EQ(tile->file().toStrongRef(), o.file);
}

}  // namespace

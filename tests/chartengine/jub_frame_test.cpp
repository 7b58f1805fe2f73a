// Frames: background fills, the tile set and its change test, the render order, progress, stops
// and refusals of the render loop, the tile image caches and their ancestors, composite tiles,
// the merge of render items, and the label overlap checkers.
#include "chartengine/render/jub_frame.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/render/jub_composite_tile.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_tiles.h"
#include "presentation_test_util.h"
#include "render_test_util.h"
#include "tile_test_util.h"

using namespace JubLib;
using chart_test::qpath;

namespace {

JubMMPointF mm(double x, double y) {
    JubMMPointF p;
    p.x = x;
    p.y = y;
    return p;
}

// A view of w x h pixels at the level whose tiles are 256 pixels, centred at a world fraction.
JubViewPtr viewAt(int level, double fx, double fy, int w = 512, int h = 384, double rotation = 0) {
    const double ec = WebMercator::ec;
    return JubViewPtr(
        new JubView(w, h, ec / (256.0 * (1 << level)), rotation, mm((fx - 0.5) * ec, (0.5 - fy) * ec), 192));
}

// A chart set of one generated chart.
struct FrameChart {
    tessix_test::TempDir dir;
    JubFileWithBackgroundPtr set = JubFileWithBackground::Create();

    explicit FrameChart(const tessix_test::FrameChartSpec& spec = {}, const std::string& ini = "") {
        tessix_test::ChartWriter w = tessix_test::frameChart(spec);
        EXPECT_TRUE(w.write(dir.file("frame.jub")));
        set->AddFile(JubFile::Create(JubFileSourceFile::Create(qpath(dir.file("frame.jub")))));
        if (!ini.empty()) {
            tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\n" + ini + "\n");
            set->settings()->load(qpath(dir.path()));
        }
    }
};

// Records the tiles handed over; draws them like the task interface when asked.
class Callback : public JubTileCallbackInterface {
public:
    JubFrame* frame = nullptr;
    bool draw = false;
    std::vector<JubTileId> tiles;
    std::function<bool(int)> answer = [](int) { return true; };

    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        tiles.push_back(*tileId);
        if (draw) {
            JubTilePtr rendered;
            frame->RenderTile(frame->m_previousOptions, tileId, info, rendered, true, true, 256, 0);
        }
        return answer((int)tiles.size());
    }
};

class Progress : public JubRenderProgressCallbackInterface {
public:
    std::vector<std::pair<int, float>> calls;  // tile index, percentage
    void RenderProgressCallback() override { calls.push_back({m_tileIndex, m_percentageComplete}); }
};

struct Render {
    QSharedPointer<Callback> callback{new Callback};
    QSharedPointer<Progress> progress{new Progress};
    JubViewOptionsPtr options{new JubViewOptions};

    bool run(JubFrame& frame, int overrideLevel = -1) {
        callback->frame = &frame;
        callback->tiles.clear();
        progress->calls.clear();
        return frame.RenderTiles(options, callback, progress, 256, 0, overrideLevel);
    }
};

// A frame over a frame chart, aimed at a view and ready to render.
struct AimedFrame {
    FrameChart chart;
    JubFrame frame;
    Render r;

    explicit AimedFrame(const JubViewPtr& view, const tessix_test::FrameChartSpec& spec = {}) : chart(spec) {
        frame.SetFile(chart.set);
        frame.SetView(view);
    }
};

TEST(JubFrame, BackgroundFillsInEachPixelFormat) {
    const struct {
        std::string ini;
        uint v565, v555, v32;
    } cases[] = {
        {"", 0xFFFF, 0x7FFF, 0xFFFFFFFF},
        {"background_color=0x123456", 0x11AA, 0x08CA, 0xFF123456},
    };
    for (const auto& c : cases) {
        FrameChart chart({}, c.ini);
        JubFrame frame;
        frame.SetFile(chart.set);
        EXPECT_EQ(frame.m_backgroundColorValue565, c.v565) << c.ini;
        EXPECT_EQ(frame.m_backgroundColorValue555, c.v555) << c.ini;
        EXPECT_EQ(frame.m_backgroundColorValue32, c.v32) << c.ini;
        for (QImage::Format f : {QImage::Format_RGB16, QImage::Format_RGB555, QImage::Format_ARGB32}) {
            JubQImagePtr image(new QImage(4, 3, f));
            image->fill(0);
            frame.SetImage(image);
            const uint want = f == QImage::Format_RGB16    ? c.v565
                              : f == QImage::Format_RGB555 ? c.v555
                                                           : c.v32;
            const uint got = f == QImage::Format_ARGB32
                                 ? image->pixel(3, 2)
                                 : reinterpret_cast<const quint16*>(image->constScanLine(2))[3];
            EXPECT_EQ(got, want) << c.ini << " format " << f;
        }
        // A null image leaves the frame's own.
        const JubQImagePtr kept = frame.m_image;
        frame.SetImage(JubQImagePtr());
        EXPECT_EQ(frame.m_image, kept);
    }
}

TEST(JubFrame, ClockAndTileIdOrder) {
    EXPECT_EQ(JubTimeMSec(1700000000, 999999), 1700000000999LL);
    EXPECT_GT(GetCurrentTimeMSec(), JubTimeMSec(1700000000, 0));
    EXPECT_FALSE(JubTileId(3, 0, 2) < JubTileId(-1, 0, 2));
    EXPECT_FALSE(JubTileId(-1, 0, 2) < JubTileId(3, 0, 2));
    EXPECT_TRUE(JubTileId(1, 1, 1) < JubTileId(0, 0, 2));
}

TEST(JubFrame, ViewChangesOnlyWhenItCoversANewTile) {
    FrameChart chart;
    JubFrame frame;
    frame.SetFile(chart.set);
    frame.SetView(viewAt(3, 0.5, 0.5, 1024, 768));
    EXPECT_TRUE(frame.HasViewChanged());
    Render r;
    ASSERT_TRUE(r.run(frame));
    EXPECT_FALSE(frame.HasViewChanged());
    // Panning within the tile set, and a smaller view inside it.
    frame.SetView(viewAt(3, 0.52, 0.5, 1024, 768));
    EXPECT_FALSE(frame.HasViewChanged());
    frame.SetView(viewAt(3, 0.5, 0.5, 256, 256));
    EXPECT_FALSE(frame.HasViewChanged());
    frame.SetView(viewAt(3, 0.8, 0.5, 1024, 768));
    EXPECT_TRUE(frame.HasViewChanged());
    frame.SetView(viewAt(3, 0.5, 0.5, 256, 256));
    frame.Clear();
    EXPECT_TRUE(frame.HasViewChanged());
}

TEST(JubFrame, NativeTilesFollowAViewChangedInPlace) {
    FrameChart chart;
    JubFrame frame;
    frame.SetFile(chart.set);
    const JubViewPtr view = viewAt(3, 0.5, 0.5, 1024, 768);
    frame.SetView(view);
    const double ec = WebMercator::ec;
    const std::pair<const char*, std::function<void(JubView&)>> changes[] = {
        {"centre", [&](JubView& v) { v.SetCenterPoint(mm(0.3 * ec, 0.1 * ec)); }},
        {"rotation", [](JubView& v) { v.SetRotation(0.7); }},
        {"scale", [&](JubView& v) { v.SetMMPerPixel(ec / (256.0 * 32)); }},
        {"frame size", [](JubView& v) { v.SetFrameSize(300, 200); }},
        {"level", [](JubView& v) { v.SetLevel(4); }},
    };
    for (const auto& k : changes) {
        const JubTileIdVectorPtr before = frame.NativeTiles(view->MaxLevel());
        ASSERT_TRUE(before);
        EXPECT_EQ(frame.NativeTiles(view->MaxLevel()), before) << k.first;  // kept
        k.second(*view);
        const JubTileIdVectorPtr after = frame.NativeTiles(view->MaxLevel());
        EXPECT_EQ(*after, *view->GetNativeTiles(JubTileId::Root(), view->MaxLevel())) << k.first;
        EXPECT_NE(*after, *before) << k.first;
        EXPECT_EQ(*frame.NativeTiles(view->MaxLevel() - 1),
                  *view->GetNativeTiles(JubTileId::Root(), view->MaxLevel() - 1))
            << k.first;
    }
    Render r;
    ASSERT_TRUE(r.run(frame));
    EXPECT_FALSE(frame.HasViewChanged());
    view->SetCenterPoint(mm(-0.4 * ec, -0.2 * ec));
    EXPECT_TRUE(frame.HasViewChanged());
}

TEST(JubFrame, CachedTilesFirstThenByDistance) {
    AimedFrame aimed(viewAt(3, 0.47, 0.45));
    auto& [chart, frame, r] = aimed;
    ASSERT_TRUE(r.run(frame));
    const std::vector<JubTileId> first = r.callback->tiles;
    ASSERT_GE(first.size(), 4u);
    // Ascending distance from the centre.
    const QPointF centre = frame.m_view->CenterRoot();
    for (size_t i = 1; i < first.size(); i++)
        EXPECT_LE(first[i - 1].DistanceSqr(centre), first[i].DistanceSqr(centre) + 1e-12) << i;
    EXPECT_EQ(r.progress->calls.size(), first.size() + 1);
    for (size_t i = 0; i < r.progress->calls.size(); i++) {
        EXPECT_EQ(r.progress->calls[i].first, (int)i);
        EXPECT_NEAR(r.progress->calls[i].second, 100.0 * i / first.size(), 1e-3);
    }
    // C and D (third and fourth) have images: C, D, A, B, then the rest.
    for (int k : {2, 3})
        frame.m_cachedTileImages.insert(
            first[k],
            new JubFrame::CachedTileImage{JubQImagePtr(new QImage(1, 1, QImage::Format_RGB16)), {}});
    ASSERT_TRUE(r.run(frame));
    std::vector<JubTileId> want = {first[2], first[3], first[0], first[1]};
    want.insert(want.end(), first.begin() + 4, first.end());
    EXPECT_EQ(r.callback->tiles, want);
    EXPECT_EQ(r.progress->m_cachedCount, 2);
}

TEST(JubFrame, EqualDistancesGoLastListedFirst) {
    // Centred on the corner of four tiles, all as far from the centre.
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    ASSERT_TRUE(r.run(frame));
    std::vector<JubTileId> listed;
    for (const JubFrameTilePtr& t : chart.set->file(0)->GetFrameTiles(frame.m_view, 0)) {
        const JubTileId id = t->getFrameTileId();
        if (id.GetLevel() == 3 && (id.GetX() == 3 || id.GetX() == 4) && (id.GetY() == 3 || id.GetY() == 4))
            listed.push_back(id);
    }
    ASSERT_EQ(listed.size(), 4u);
    ASSERT_GE(r.callback->tiles.size(), 4u);
    EXPECT_EQ(std::vector<JubTileId>(r.callback->tiles.begin(), r.callback->tiles.begin() + 4),
              std::vector<JubTileId>(listed.rbegin(), listed.rend()));
    // A chart set that covers nothing: no tile, one progress report, complete.
    JubFrame empty;
    empty.SetFile(JubFileWithBackground::Create());
    empty.SetView(viewAt(3, 0.5, 0.5));
    EXPECT_TRUE(r.run(empty));
    EXPECT_TRUE(r.callback->tiles.empty());
    EXPECT_EQ(r.progress->calls, (std::vector<std::pair<int, float>>{{0, 0.0f}}));
    EXPECT_EQ(r.progress->m_tileCount, 0);
}

TEST(JubFrame, StopsWhenTheCallbackSaysSo) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    r.callback->answer = [](int n) { return n != 3; };
    EXPECT_FALSE(r.run(frame));
    EXPECT_EQ(r.callback->tiles.size(), 3u);
    EXPECT_EQ(r.progress->calls.size(), 3u);
    EXPECT_EQ(r.progress->m_tileIndex, 2);
    // The next render starts over and is not refused.
    r.callback->answer = [](int) { return true; };
    EXPECT_TRUE(r.run(frame));
    EXPECT_FALSE(frame.m_rendering);
}

TEST(JubFrame, ASecondRenderWhileOneRunsIsRefusedUntouched) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    // Plain references: the callback below captures the frame.
    JubFrame& frame = aimed.frame;
    Render& r = aimed.r;
    r.callback->draw = true;
    JubViewOptionsPtr other(new JubViewOptions);
    other->setDepthUnitsFathoms();
    ASSERT_TRUE(other->NeedsChartUpdate(*r.options));
    int inner = -1;
    size_t drawnBefore = 0;
    r.callback->answer = [&](int n) {
        if (n == 2) {
            drawnBefore = frame.m_renderTileIds->size();
            QSharedPointer<Callback> second(new Callback);
            inner =
                frame.RenderTiles(other, second, QSharedPointer<Progress>(new Progress), 128, 1, -1) ? 1 : 0;
            EXPECT_TRUE(second->tiles.empty());
        }
        return true;
    };
    EXPECT_TRUE(r.run(frame));
    EXPECT_EQ(inner, 0);
    // Neither cleared nor reconfigured by the refused call.
    EXPECT_EQ(drawnBefore, 2u);
    EXPECT_EQ(frame.m_renderTileIds->size(), r.callback->tiles.size());
    EXPECT_EQ(frame.m_tileSize, 256);
    EXPECT_FALSE(frame.m_previousOptions->NeedsChartUpdate(*r.options));
}

TEST(JubFrame, AnExceptionEndsTheRenderAndFreesTheFrame) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    r.callback->answer = [](int n) -> bool {
        if (n == 1) throw JubException("broken");
        return true;
    };
    EXPECT_FALSE(r.run(frame));
    r.callback->answer = [](int) { return true; };
    EXPECT_TRUE(r.run(frame));
    // Without a view or chart set there is nothing to render.
    JubFrame empty;
    EXPECT_FALSE(r.run(empty));
    empty.SetFile(chart.set);
    EXPECT_FALSE(r.run(empty));
    EXPECT_FALSE(empty.RenderTiles(r.options, 0, r.callback, 256, 1));
    EXPECT_FALSE(empty.m_rendering);
}

TEST(JubFrame, OverrideLevelUsesCoarserTiles) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5, 1024, 1024));
    auto& [chart, frame, r] = aimed;
    ASSERT_TRUE(r.run(frame, 1));
    ASSERT_FALSE(r.callback->tiles.empty());
    for (const JubTileId& id : r.callback->tiles) EXPECT_EQ(id.GetLevel(), 1) << id.ToString().toStdString();
    EXPECT_TRUE(frame.HasViewChanged());
    ASSERT_TRUE(r.run(frame));
    for (const JubTileId& id : r.callback->tiles) EXPECT_EQ(id.GetLevel(), 3);
}

TEST(JubFrame, SecondRenderReusesTheTileSetAndImages) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    r.callback->draw = true;
    ASSERT_TRUE(r.run(frame));
    const int drawn = (int)r.callback->tiles.size();
    EXPECT_EQ(frame.m_cachedTileImages.size(), drawn);
    EXPECT_EQ(frame.GetRenderedTiles().size(), drawn);
    ASSERT_TRUE(r.run(frame));
    EXPECT_EQ(r.progress->m_cachedCount, drawn);
    // Without the cache the tile is drawn and recorded again, and nothing is kept.
    const JubTileId id = r.callback->tiles.front();
    const JubQImagePtr cached = frame.m_cachedTileImages.object(id)->image;
    const size_t recorded = frame.m_renderTileIds->size();
    JubTilePtr rendered;
    const JubQImagePtr fresh = frame.RenderTile(
        r.options, TileIdPtr(new JubTileId(id)),
        JubTileRenderInfoPtr(new TileRenderInfo(0, 0, frame.m_cachedLayerFrameTiles.at(id).front())),
        rendered, true, false, 256, 3);
    ASSERT_TRUE(fresh && rendered);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(*fresh, *cached);
    EXPECT_EQ(frame.m_cachedTileImages.object(id)->image, cached);
    EXPECT_EQ(frame.m_cachedTileImages.size(), drawn);
    EXPECT_EQ(frame.m_renderTileIds->size(), recorded + 1);
    // Options that change the chart clear the caches first.
    r.options->setDepthUnitsFathoms();
    frame.m_cachedTileImages.insert(
        JubTileId(0, 0, 9),
        new JubFrame::CachedTileImage{JubQImagePtr(new QImage(1, 1, QImage::Format_RGB16)), {}});
    ASSERT_TRUE(r.run(frame));
    EXPECT_FALSE(frame.m_cachedTileImages.contains(JubTileId(0, 0, 9)));
    EXPECT_EQ(r.progress->m_cachedCount, 0);
}

TEST(JubFrame, AnotherChartSetDropsTheOldSetsWork) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    FrameChart other;
    r.callback->draw = true;
    ASSERT_TRUE(r.run(frame));
    ASSERT_TRUE(frame.m_renderAssets);
    frame.SetFile(other.set);
    EXPECT_FALSE(frame.m_renderAssets);
    EXPECT_EQ(frame.m_cachedTileImages.size(), 0);
    EXPECT_TRUE(frame.m_tilesInFrame.isEmpty());
    ASSERT_TRUE(r.run(frame));
    EXPECT_EQ(frame.m_renderAssets->count(other.set->file(0)), 1u);
    EXPECT_EQ(frame.m_cachedTileImages.size(), (int)r.callback->tiles.size());
}

TEST(JubFrame, TheSameChartSetResetsTheAssetsOfChangedThemes) {
    FrameChart chart;
    const JubFilePtr themed = presentation_test::open(presentation_test::themed().path).file;
    chart.set->AddFile(themed);
    JubFrame frame;
    frame.SetFile(chart.set);
    const JubRenderAssetsMapPtr map = frame.GetRenderAssetsMap();
    const JubRenderAssetsPtr changed = map->at(themed), kept = map->at(chart.set->file(0));
    const QBrushPtr changedBrush = changed->GetBrush(0), keptBrush = kept->GetBrush(0);
    ASSERT_TRUE(changedBrush && keptBrush);
    ASSERT_EQ(changed->GetBrush(0), changedBrush);
    ASSERT_TRUE(themed->SelectTheme("Night"));
    ASSERT_TRUE(themed->GetPresentation()->themeChanged());
    frame.SetFile(chart.set);
    EXPECT_FALSE(themed->GetPresentation()->themeChanged());
    EXPECT_EQ(frame.m_renderAssets, map);
    const QBrushPtr rebuilt = changed->GetBrush(0);
    EXPECT_NE(rebuilt, changedBrush);
    EXPECT_EQ(kept->GetBrush(0), keptBrush);
    frame.SetFile(chart.set);
    EXPECT_EQ(changed->GetBrush(0), rebuilt);
}

TEST(JubFrame, TheHundredAndFirstTileEvictsTheLeastRecentlyUsed) {
    FrameChart chart({4, 1, 0, 1});
    JubFrame frame;
    frame.SetFile(chart.set);
    frame.SetView(viewAt(4, 0.5, 0.5, 4096, 4096));
    Render r;
    r.callback->draw = true;
    r.callback->answer = [](int n) { return n < 101; };
    EXPECT_FALSE(r.run(frame));
    ASSERT_EQ(r.callback->tiles.size(), 101u);
    EXPECT_EQ(frame.m_cachedTileImages.size(), 100);
    EXPECT_EQ(frame.m_cachedTiles.size(), 100);
    EXPECT_FALSE(frame.m_cachedTileImages.contains(r.callback->tiles[0]));
    EXPECT_FALSE(frame.m_cachedTiles.contains(r.callback->tiles[0]));
    for (size_t i = 1; i < 101; i++)
        EXPECT_TRUE(frame.m_cachedTileImages.contains(r.callback->tiles[i])) << i;
}

TEST(JubFrame, AncestorImagesServeUpToTheLimit) {
    const JubTileId tile(11, 13, 5);
    const struct {
        std::vector<int> imageUp, tileUp;  // levels above the tile cached in each cache
        int limit;
        int servedUp;  // -1: drawn anew
    } cases[] = {
        {{0}, {0}, 0, 0},  {{0}, {}, 3, -1},       {{}, {0}, 0, -1},  {{1}, {1}, 3, 1}, {{3}, {3}, 3, 3},
        {{4}, {4}, 3, -1}, {{2, 3}, {2, 3}, 3, 2}, {{2}, {2}, 1, -1}, {{1}, {}, 3, -1}, {{5}, {5}, 9, 5},
    };
    for (const auto& c : cases) {
        JubFrame frame;
        std::map<int, JubQImagePtr> images;
        std::map<int, JubTilePtr> tiles;
        const auto up = [&](int k) {
            JubTileId id = tile;
            for (int i = 0; i < k; i++) id = id.Parent();
            return id;
        };
        for (int k : c.imageUp) {
            images[k] = JubQImagePtr(new QImage(1, 1, QImage::Format_RGB16));
            frame.m_cachedTileImages.insert(up(k), new JubFrame::CachedTileImage{images[k], {}});
        }
        for (int k : c.tileUp) {
            tiles[k] = JubVectorTile::Create();
            frame.m_cachedTiles.insert(up(k), new JubTilePtr(tiles[k]));
        }
        JubTilePtr rendered;
        const JubQImagePtr image =
            frame.RenderTile(JubViewOptionsPtr(new JubViewOptions), TileIdPtr(new JubTileId(tile)),
                             JubTileRenderInfoPtr(), rendered, true, true, 64, c.limit);
        ASSERT_TRUE(image);
        EXPECT_EQ(frame.m_lastTileRendered, tile);
        if (c.servedUp >= 0) {
            EXPECT_EQ(image, images[c.servedUp]) << c.servedUp;
            EXPECT_EQ(rendered, tiles[c.servedUp]);
            EXPECT_EQ(frame.m_cachedCompositeTiles.contains(tile), c.servedUp == 0);
        } else {
            // Drawn without render assets: the fallback colour, nothing recorded or cached.
            EXPECT_EQ(image->size(), QSize(64, 64));
            EXPECT_EQ(reinterpret_cast<const quint16*>(image->constScanLine(63))[63], 0xFABF);
            EXPECT_FALSE(rendered);
        }
    }
    // The root never looks further up.
    JubFrame frame;
    JubTilePtr rendered;
    const JubQImagePtr image =
        frame.RenderTile(JubViewOptionsPtr(), TileIdPtr(new JubTileId(JubTileId::Root())),
                         JubTileRenderInfoPtr(), rendered, true, true, 8, 3);
    EXPECT_EQ(image->size(), QSize(8, 8));
    // A tile size without pixels draws nothing.
    EXPECT_FALSE(frame.RenderTile(JubViewOptionsPtr(), TileIdPtr(new JubTileId(tile)), JubTileRenderInfoPtr(),
                                  rendered, true, true, 0, 0));
}

// ---- composite tiles and render items

class FakeFrameTile : public JubFrameTileInterface {
public:
    FakeFrameTile(JubTileId frameId, JubTileId sourceId, JubFilePtr file, JubTilePtr tile)
        : m_frame(frameId), m_source(sourceId), m_file(file), m_tile(tile) {}
    JubTileId getFrameTileId() override { return m_frame; }
    TileIdPtr getFrameTileIdPtr() override { return TileIdPtr(new JubTileId(m_frame)); }
    JubTileId getSourceTileId() override { return m_source; }
    TileIdPtr getSourceTileIdPtr() override { return TileIdPtr(new JubTileId(m_source)); }
    Int64 getOffset(int) override { return 0; }
    Int64 getOffset() override { return 0; }
    JubTilePtr getTile() override { return m_tile; }
    JubFileWeakPtr getFile() override { return m_file; }
    void setTile(JubTilePtr tile) override { m_tile = tile; }
    bool sourceTileLoaded() override { return !m_tile.isNull(); }
    bool loadTile() override { return false; }
    bool isSubtile() override { return m_frame != m_source; }
    bool isLeaf() override { return true; }
    JubCommonAncestorPtr getAncestor() override { return {}; }
    void setAncestor(JubCommonAncestorPtr) override {}
    void removeAncestor() override {}
    int layer() override { return 0; }
    void setLayer(int) override {}
    float getDistanceSqr() override { return 0; }
    QString ToString() override { return m_frame.ToString(); }

    JubTileId m_frame, m_source;
    JubFileWeakPtr m_file;
    JubTilePtr m_tile;
};

// A loaded tile of given object z-orders and render items.
class FakeTile : public JubBaseVectorTile {
public:
    FakeTile(JubTileId id, JubFilePtr file, std::vector<float> zOrders, QList<JubRenderItem> items,
             bool opaque = false)
        : JubBaseVectorTile(id, file, 0, true), m_zs(std::move(zOrders)) {
        m_renderItems = JubRenderItemVectorPtr(new QList<JubRenderItem>(items));
        m_opaque = opaque;
        m_loaded = true;
    }
    double GetNextObjectZOrder(double current) override {
        for (float z : m_zs)
            if (z > current) return z;
        return current;
    }
    void Render(QPainter&, int, double, bool, bool, bool, QTransform) const override {}
    void Render(QPainter&, double, const JubTileId&, bool, bool, bool, QTransform) const override {
        renders++;
    }
    void PreRender(const JubTileId&, double) override {}
    JubRenderItemVectorPtr GetEncRenderItems() override { return JubRenderItemVectorPtr(); }
    void RenderZOrder(QPainter&, int, double, double, bool, QTransform) const override {}
    void RenderZOrder(QPainter&, double, double, const JubTileId&, bool, QTransform) const override {}
    void AddEncRenderItem(JubRenderItem, QSharedPointer<JubFeature>) override {}
    // As a tile loaded for its render items alone.
    void markItemsOnly() { m_itemsOnly = true; }

    std::vector<float> m_zs;
    mutable int renders = 0;
};

JubRenderItem item(float zOrder, const QString& text,
                   std::vector<std::pair<double, double>> at = {{0.5, 0.5}}) {
    JubRenderItem i;
    i.m_zOrder = zOrder;
    i.SetText(text);
    for (const auto& [x, y] : at) i.m_positions->append(JubRenderPosition(JubTilePointF{x, y}, 0));
    return i;
}

TEST(JubFrame, WhatCannotBeDrawnKeepsTheBackground) {
    AimedFrame aimed(viewAt(3, 0.5, 0.5));
    auto& [chart, frame, r] = aimed;
    ASSERT_TRUE(r.run(frame));
    const JubTileId id = r.callback->tiles.front();
    const JubFrameTilePtr frameTile = frame.m_cachedLayerFrameTiles.at(id).front();
    const JubTileRenderInfoPtr info(new TileRenderInfo(0, 0, frameTile));
    const uint chartBackground = JubFrame::packed565(tessix_test::kFrameChartColours[1]);
    const struct {
        const char* what;
        std::function<void(JubFrame&)> spoil;
        uint fill;
        bool drawn;
    } cases[] = {
        {"no layers for the tile", [&](JubFrame& f) { f.m_cachedLayerFrameTiles.erase(id); }, chartBackground,
         false},
        {"no tile size", [&](JubFrame& f) { f.m_tileSize = 0; }, chartBackground, false},
        // Drawn from the tiles its frame tiles hold, on the fallback colour.
        {"no render assets", [&](JubFrame& f) { f.m_renderAssets->clear(); }, 0xFABF, true},
    };
    for (const auto& c : cases) {
        JubFrame spoilt;
        spoilt.SetFile(chart.set);
        spoilt.SetView(frame.m_view);
        spoilt.m_cachedLayerFrameTiles = frame.m_cachedLayerFrameTiles;
        spoilt.m_renderAssets = JubRenderAssetsMapPtr(new JubRenderAssetsMap(*frame.GetRenderAssetsMap()));
        c.spoil(spoilt);
        JubTilePtr rendered;
        const JubQImagePtr image =
            spoilt.RenderTile(r.options, TileIdPtr(new JubTileId(id)), info, rendered, true, true, 32, 0);
        ASSERT_TRUE(image) << c.what;
        EXPECT_EQ(!rendered.isNull(), c.drawn) << c.what;
        EXPECT_EQ(reinterpret_cast<const quint16*>(image->constScanLine(20))[20], c.fill) << c.what;
        EXPECT_EQ(spoilt.m_cachedTileImages.size(), c.drawn ? 1 : 0) << c.what;
        EXPECT_EQ(spoilt.m_renderTileIds->size(), c.drawn ? 1u : 0u) << c.what;
    }
    // A frame tile whose chart file has gone away.
    const JubFrameTilePtr orphan(new FakeFrameTile(id, id, JubFilePtr(), JubTilePtr()));
    JubTilePtr rendered;
    frame.RenderTile(r.options, TileIdPtr(new JubTileId(id)),
                     JubTileRenderInfoPtr(new TileRenderInfo(0, 0, orphan)), rendered, false, false, 16, 0);
    EXPECT_FALSE(rendered);
}

// A frame chart of points drawn whole at level 3 around the world's centre.
std::unique_ptr<AimedFrame> drawnPoints(int pointsPerTile, bool labelled) {
    tessix_test::FrameChartSpec spec;
    spec.pointsPerTile = pointsPerTile;
    spec.labelled = labelled;
    std::unique_ptr<AimedFrame> aimed(new AimedFrame(viewAt(3, 0.5, 0.5), spec));
    aimed->r.callback->draw = true;
    EXPECT_TRUE(aimed->r.run(aimed->frame));
    return aimed;
}

TEST(JubFrame, FramePointsAreNamedOnlyWhenLabelled) {
    for (const bool labelled : {false, true}) {
        const std::unique_ptr<AimedFrame> aimed = drawnPoints(3, labelled);
        JubFrame& frame = aimed->frame;
        int icons = 0;
        std::set<std::string> names;
        for (const JubTilePtr& t : frame.GetRenderedTiles())
            for (const JubRenderItem& i : *t->GetRenderItems()) {
                icons += i.m_hasIcon ? 1 : 0;
                if (i.m_hasText) names.insert(i.m_text.toStdString());
                EXPECT_TRUE(i.m_hasIcon || !i.m_hasText) << i.m_text.toStdString();
            }
        EXPECT_GT(icons, 0) << labelled;
        const std::set<std::string> want = {"Mark 0", "Mark 1", "Mark 2"};
        EXPECT_EQ(names, labelled ? want : std::set<std::string>()) << labelled;
    }
}

TEST(JubCompositeTile, SourceTilesMapIntoTheCompositeSquare) {
    const JubFilePtr file = JubFile::Create();
    const JubTileId target(1, 1, 6);
    const struct {
        JubTileId source;
        double x, y;
        bool kept;
        double wantX, wantY;
    } cases[] = {
        {JubTileId(0, 0, 5), 0.75, 0.5, true, 0.5, 0.0}, {JubTileId(0, 0, 5), 0.25, 0.25, false, 0, 0},
        {JubTileId(0, 0, 5), 1.0, 1.0, true, 1.0, 1.0},  {JubTileId(1, 1, 6), 0.0, 1.0, true, 0.0, 1.0},
        {JubTileId(1, 1, 6), 0.3, 0.7, true, 0.3, 0.7},  {JubTileId(0, 0, 4), 0.25, 0.375, true, 0.0, 0.5},
        {JubTileId(0, 0, 4), 0.3, 0.1875, false, 0, 0},
    };
    for (const auto& c : cases) {
        const JubTilePtr source(new FakeTile(c.source, file, {1}, {item(1, "a", {{c.x, c.y}})}));
        const JubFrameTilePtr frameTile(new FakeFrameTile(target, c.source, file, source));
        const JubCompositeTilePtr tile =
            JubCompositeTile::Create({frameTile}, JubRenderAssetsMapPtr(new JubRenderAssetsMap), 0, true);
        const JubRenderItemVectorPtr items = tile->GetRenderItems();
        ASSERT_EQ(items->size(), c.kept ? 1 : 0) << c.source.ToString().toStdString() << " " << c.x;
        if (!c.kept) continue;
        ASSERT_EQ(items->front().m_positions->size(), 1);
        EXPECT_NEAR(items->front().m_positions->front().m_location.x, c.wantX, 1e-6);
        EXPECT_NEAR(items->front().m_positions->front().m_location.y, c.wantY, 1e-6);
    }
}

TEST(JubCompositeTile, SourcesAndTargetsInWorldCopiesKeepTheirPlaces) {
    // Columns name the same tile in every copy of the world: a source maps into its target the
    // same whichever copies their ids lie in.
    const JubFilePtr file = JubFile::Create();
    const struct {
        JubTileId source, target;
    } cases[] = {
        {JubTileId(-1, 0, 5), JubTileId(-1, 1, 6)},   // both in the western copy
        {JubTileId(-1, 0, 5), JubTileId(63, 1, 6)},   // source west, target in the main world
        {JubTileId(31, 0, 5), JubTileId(127, 1, 6)},  // target east
        {JubTileId(32, 0, 5), JubTileId(1, 1, 6)},    // source east, target in the main world
    };
    for (const auto& c : cases) {
        const JubTilePtr source(new FakeTile(c.source, file, {1}, {item(1, "a", {{0.75, 0.5}})}));
        const JubCompositeTilePtr tile =
            JubCompositeTile::Create({JubFrameTilePtr(new FakeFrameTile(c.target, c.source, file, source))},
                                     JubRenderAssetsMapPtr(new JubRenderAssetsMap), 0, true);
        const JubRenderItemVectorPtr items = tile->GetRenderItems();
        const std::string what = c.source.ToString().toStdString() + " " + c.target.ToString().toStdString();
        ASSERT_EQ(items->size(), 1) << what;
        EXPECT_NEAR(items->front().m_positions->front().m_location.x, 0.5, 1e-6) << what;
        EXPECT_NEAR(items->front().m_positions->front().m_location.y, 0.0, 1e-6) << what;
    }
}

TEST(JubCompositeTile, ZOrderGroupsTargetsAndRefusals) {
    const JubFilePtr file = JubFile::Create();
    const JubTileId id(2, 3, 4);
    const QSharedPointer<FakeTile> a(new FakeTile(id, file, {1, 2}, {}, true));
    const QSharedPointer<FakeTile> b(new FakeTile(JubTileId(1, 1, 3), file, {2, 5}, {}));
    const QSharedPointer<FakeTile> empty(new FakeTile(id, file, {}, {}));
    const JubCompositeTilePtr tile =
        JubCompositeTile::Create({JubFrameTilePtr(new FakeFrameTile(id, id, file, a)),
                                  JubFrameTilePtr(new FakeFrameTile(id, b->TileId(), file, b)),
                                  JubFrameTilePtr(new FakeFrameTile(id, id, file, empty))},
                                 JubRenderAssetsMapPtr(new JubRenderAssetsMap), 0, true);
    tile->PreRender(id, 1.0);
    std::map<float, std::vector<JubTilePtr>> want = {{1, {a}}, {2, {a, b}}, {5, {b}}};
    EXPECT_EQ(tile->zOrdersToTileMap(), want);
    EXPECT_EQ(tile->minimumZOrder(), -100);
    EXPECT_EQ(tile->renderTiles().size(), 3u);
    EXPECT_TRUE(tile->GetEncRenderItems()->isEmpty());
    // Itself, below it, and below a source tile outside it.
    for (const JubTileId& t : {id, JubTileId(5, 7, 5), JubTileId(2, 2, 4), JubTileId(12, 9, 6)})
        EXPECT_TRUE(tile->verifyChild(t)) << t.ToString().toStdString();
    EXPECT_FALSE(tile->verifyChild(JubTileId(0, 0, 4)));
    QImage image(8, 8, QImage::Format_RGB16);
    QPainter painter(&image);
    tile->Render(painter, 1.0, id, false, false, true, QTransform());
    EXPECT_EQ(a->renders + b->renders + empty->renders, 3);
    EXPECT_EQ(chart_test::thrownText(
                  [&] { tile->Render(painter, 1.0, JubTileId(0, 0, 4), false, false, true, {}); }),
              "Target tile is not a child of this tile!");
    try {
        tile->RenderZOrder(painter, 4, 1.0, 1.0, true, {});
        ADD_FAILURE() << "drawn";
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "JubCompositeTile::RenderZOrder not implemented yet");
    }
}

TEST(JubCompositeTile, ASourceWithoutRenderAssetsIsSkipped) {
    FrameChart chart;
    const JubFilePtr file = chart.set->file(0);
    const JubTileId id(0, 0, 1);
    const QSharedPointer<FakeTile> loaded(new FakeTile(id, file, {1}, {}));
    JubRenderAssetsMapPtr assets(new JubRenderAssetsMap);
    // The unloaded source would need its chart's assets, which the map lacks.
    const JubFrameTilePtr unloaded(new FakeFrameTile(id, id, file, JubTilePtr()));
    const JubCompositeTilePtr tile = JubCompositeTile::Create(
        {JubFrameTilePtr(new FakeFrameTile(id, id, file, loaded)), unloaded}, assets, 0, true);
    tile->PreRender(id, 1.0);
    ASSERT_EQ(tile->renderTiles().size(), 1u);
    EXPECT_EQ(tile->renderTiles()[0].tile(), loaded);
}

TEST(JubCompositeTile, ASourceLoadedForItemsOnlyGivesLabelsButIsLoadedAgainToBeDrawn) {
    FrameChart chart;
    const JubFilePtr file = chart.set->file(0);
    const JubTileId id(0, 0, 1);
    const QSharedPointer<FakeTile> partial(new FakeTile(id, file, {1}, {item(1, "a", {{0.5, 0.5}})}));
    partial->markItemsOnly();
    const JubFrameTilePtr frameTile(new FakeFrameTile(id, id, file, partial));
    // The map lacks the chart's assets: a load again skips the source.
    const JubRenderAssetsMapPtr assets(new JubRenderAssetsMap);
    const JubCompositeTilePtr prepared = JubCompositeTile::Create({frameTile}, assets, 0, true);
    prepared->PrepareItems(id, 1.0);
    ASSERT_EQ(prepared->renderTiles().size(), 1u);
    EXPECT_EQ(prepared->GetRenderItems()->size(), 1);
    const JubCompositeTilePtr drawn = JubCompositeTile::Create({frameTile}, assets, 0, true);
    drawn->PreRender(id, 1.0);
    EXPECT_TRUE(drawn->renderTiles().empty());
    EXPECT_TRUE(drawn->GetRenderItems()->isEmpty());
}

TEST(JubFrame, RenderItemsMergeByZOrderAcrossTiles) {
    chart_test::guiApp();
    const JubFilePtr file = JubFile::Create();
    std::vector<std::string> drawn;
    JubSetRenderItemRenderHook([&](const JubRenderItem& i, QPainter&, const QTransform&, int) {
        drawn.push_back(i.m_text.toStdString());
    });
    const struct {
        std::vector<std::vector<std::pair<float, const char*>>> tiles;
        std::vector<std::string> order;
    } cases[] = {
        {{{{1, "1A"}, {3, "3A"}}, {{2, "2B"}, {3, "3B"}}}, {"1A", "2B", "3B", "3A"}},
        {{{{4, "a"}, {4, "b"}, {4, "c"}}}, {"a", "b", "c"}},
        // Not in z-order: sorted first, so the merge ends.
        {{{{3, "3A"}, {1, "1A"}}, {{2, "2B"}}}, {"1A", "2B", "3A"}},
        {{{{-5, "low"}}, {}}, {"low"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        JubFrame frame;
        frame.SetView(viewAt(3, 0.5, 0.5));
        QVector<JubTilePtr> tiles;
        for (size_t t = 0; t < c.tiles.size(); t++) {
            QList<JubRenderItem> items;
            for (const auto& [z, text] : c.tiles[t]) items.append(item(z, text));
            // Tiles the view shows: items far beyond the frame are not laid out.
            tiles.append(
                JubTilePtr(new FakeTile(JubTileId(3 + (int)t % 2, 3 + (int)t / 2, 3), file, {}, items)));
        }
        QImage image(16, 16, QImage::Format_RGB16);
        QPainter painter(&image);
        drawn.clear();
        frame.RenderRenderItems(painter, JubViewOptionsPtr(new JubViewOptions), tiles, QUuid());
        EXPECT_EQ(drawn, c.order);
    }
    JubSetRenderItemRenderHook(nullptr);
}

TEST(JubFrame, ItemsBeyondTheViewLevelAreNeitherDrawnNorKept) {
    chart_test::guiApp();
    const JubFilePtr file = JubFile::Create();
    int calls = 0;
    JubSetRenderItemRenderHook([&](const JubRenderItem&, QPainter&, const QTransform&, int) { calls++; });
    QList<JubRenderItem> items = {item(1, "near"), item(1, "far"), item(1, "")};
    items[1].m_minLevel = 9;
    JubFrame frame;
    frame.SetView(viewAt(3, 0.5, 0.5));
    const JubTilePtr tile(new FakeTile(JubTileId(1, 1, 3), file, {}, items));
    QImage image(16, 16, QImage::Format_RGB16);
    QPainter painter(&image);
    const JubRenderItemVectorPtr kept =
        frame.plotTextItems(painter, TileIdPtr(new JubTileId(1, 1, 3)), JubViewOptionsPtr(), tile, file);
    ASSERT_EQ(kept->size(), 1);
    EXPECT_EQ(kept->front().m_text, "near");
    EXPECT_EQ(calls, 0);
    frame.RenderRenderItems(painter, JubViewOptionsPtr(), {tile}, QUuid());
    EXPECT_EQ(calls, 1);
    JubSetRenderItemRenderHook(nullptr);
}

// Text style 1 of this chart's presentation is a line text; a file without a presentation has
// no text styles.
JubFilePtr lineTextChart(chart_test::OpenChart& chart) {
    using namespace tessix_test;
    ChartWriter w = tileFeatureChart({DefinitionRecord()});
    Bytes texts;
    texts.i32(12).u32(0).i32(28);
    texts.raw(textDefinition(1, 0, -1, -1, -1, 0, 0, 0, 127, 10, 0, 0));
    texts.raw(textDefinition(1, 0, -1, -1, -1, 1, 0, 0, 127, 10, 0, 0));
    w.setChain(ChainField::Presentation,
               w.chain({dataBlock(776, texts.data()),
                        dataBlock(774, Bytes().i32(8).i32(20).raw(vectorOptions(1, 3, 0, 0, 0)).data())}));
    chart.open(w);
    return chart.file;
}

TEST(JubFrame, ItemsAreDrawnWithTheirOwnChart) {
    chart_test::guiApp();
    chart_test::OpenChart lined;
    const JubFilePtr own = lineTextChart(lined), tileFile = JubFile::Create();
    JubFilePtr gone = JubFile::Create();
    std::vector<std::string> drawn;
    JubSetRenderItemRenderHook([&](const JubRenderItem& i, QPainter&, const QTransform&, int) {
        drawn.push_back(i.m_text.toStdString());
    });
    // A composite tile's items come from the layers of several charts.
    QList<JubRenderItem> items = {item(1, "own line"), item(1, "own point"), item(1, "tile's"),
                                  item(1, "gone")};
    items[0].m_jubFile = items[1].m_jubFile = own;
    items[0].m_textStyleIndex = items[2].m_textStyleIndex = 1;
    items[1].m_textStyleIndex = 0;
    items[3].m_jubFile = gone;
    gone.reset();
    JubFrame frame;
    frame.SetView(viewAt(3, 0.5, 0.5));
    const JubTilePtr tile(new FakeTile(JubTileId(1, 1, 3), tileFile, {}, items));
    QImage image(16, 16, QImage::Format_RGB16);
    QPainter painter(&image);
    frame.plotTextItems(painter, TileIdPtr(new JubTileId(1, 1, 3)), JubViewOptionsPtr(), tile, tileFile);
    EXPECT_EQ(drawn, (std::vector<std::string>{"own line"}));
    drawn.clear();
    frame.RenderRenderItems(painter, JubViewOptionsPtr(), {tile}, QUuid());
    EXPECT_EQ(drawn, (std::vector<std::string>{"own point", "tile's"}));
    JubSetRenderItemRenderHook(nullptr);
}

TEST(JubFrame, ADrawnCompositeTileDrawsTheLineTextsInsideIt) {
    chart_test::guiApp();
    chart_test::OpenChart lined;
    const JubFilePtr own = lineTextChart(lined);
    std::vector<std::string> drawn;
    JubSetRenderItemRenderHook([&](const JubRenderItem& i, QPainter&, const QTransform&, int) {
        const JubTilePointF at = i.m_positions->at(0).m_location;
        drawn.push_back(QString("%1 %2,%3").arg(i.m_text).arg(at.x).arg(at.y).toStdString());
    });
    // Line texts in both halves of the source tile, a point text, and a line text of a level the
    // view does not reach; the composite tile is the source's top left quarter.
    QList<JubRenderItem> items = {item(1, "line", {{0.25, 0.25}}), item(1, "far line", {{0.75, 0.75}}),
                                  item(1, "point", {{0.25, 0.25}}), item(1, "deep line", {{0.25, 0.25}})};
    for (JubRenderItem& i : items) i.m_jubFile = own, i.m_textStyleIndex = 1;
    items[2].m_textStyleIndex = 0;
    items[3].m_minLevel = 9;
    const JubTileId source(1, 1, 3), target(2, 2, 4);
    const JubFrameTilePtr frameTile(
        new FakeFrameTile(target, source, own, JubTilePtr(new FakeTile(source, own, {1}, items))));
    const JubCompositeTilePtr composite =
        JubCompositeTile::Create({frameTile}, JubRenderAssetsMapPtr(new JubRenderAssetsMap), 0, true);
    JubFrame frame;
    frame.SetView(viewAt(4, 0.5, 0.5));
    QImage image(16, 16, QImage::Format_RGB16);
    QPainter painter(&image);
    frame.plotLineTexts(painter, TileIdPtr(new JubTileId(target)), composite, own);
    EXPECT_EQ(drawn, (std::vector<std::string>{"line 0.5,0.5"}));
    // The same as the whole pass draws.
    drawn.clear();
    frame.plotTextItems(painter, TileIdPtr(new JubTileId(target)), JubViewOptionsPtr(), composite, own);
    EXPECT_EQ(drawn, (std::vector<std::string>{"line 0.5,0.5"}));
    JubSetRenderItemRenderHook(nullptr);
}

TEST(JubFrame, OverZoomedTilesAcrossTheDateLineKeepTheirItems) {
    // Level 5 over a chart of level 3, the frame reaching east across the date line: the tiles
    // east of it are kept at their places in the eastern copy, nearer the centre.
    tessix_test::FrameChartSpec spec;
    spec.pointsPerTile = 8;
    AimedFrame aimed(viewAt(5, 0.9995, 0.5, 1024, 768), spec);
    auto& [chart, frame, r] = aimed;
    r.callback->draw = true;
    ASSERT_TRUE(r.run(frame));
    int copyTiles = 0, items = 0;
    for (const JubTilePtr& t : frame.GetRenderedTiles()) {
        if (t->TileId().GetX() < 32) continue;
        copyTiles++;
        for (const JubRenderItem& i : *t->GetRenderItems())
            for (const JubRenderPosition& p : *i.m_positions) {
                items++;
                EXPECT_TRUE(p.m_location.x >= 0 && p.m_location.x <= 1 && p.m_location.y >= 0 &&
                            p.m_location.y <= 1)
                    << t->TileId().ToString().toStdString();
            }
    }
    EXPECT_GT(copyTiles, 0);
    EXPECT_GT(items, 0);
}

TEST(JubFrame, OverZoomedSubTilesDrawWhatTheyShowOnly) {
    // A level-5 frame tile shows a 64th of its level-2 source tile of 334 squares (and a margin
    // around it where lines and symbols may reach in).
    tessix_test::FrameChartSpec spec;
    spec.level = 2;
    spec.detailAreas = 334;
    spec.pointsPerTile = 0;
    FrameChart chart(spec);
    const JubViewOptionsPtr options(new JubViewOptions);
    // The tile's image at a size, through the render loop of a view at the tile's level.
    const auto draw = [&](const JubTileId& id, int size) {
        JubFrame frame;
        frame.SetFile(chart.set);
        const double n = std::ldexp(1.0, id.GetLevel());
        frame.SetView(viewAt(id.GetLevel(), (id.GetX() + 0.5) / n, (id.GetY() + 0.5) / n, 64, 64));
        QSharedPointer<Callback> callback(new Callback);
        frame.RenderTiles(options, callback, QSharedPointer<Progress>(new Progress), 256, 0, -1);
        JubTilePtr rendered;
        const JubQImagePtr image = frame.RenderTile(
            options, TileIdPtr(new JubTileId(id)),
            JubTileRenderInfoPtr(new TileRenderInfo(0, 0, frame.m_cachedLayerFrameTiles.at(id).front())),
            rendered, true, false, size, 0);
        return image ? *image : QImage();
    };
    int drawn = 0;
    JubSetGeometryRenderHook([&](const JubGeometryInterface&, QPainter&, double, int) {
        drawn++;
        return true;
    });
    const JubTileId sub(21, 19, 5), source(2, 2, 2);
    draw(sub, 256);
    const int subDrawn = drawn;
    drawn = 0;
    draw(source, 64);
    JubSetGeometryRenderHook(nullptr);
    EXPECT_EQ(drawn, 334);
    EXPECT_GT(subDrawn, 0);
    EXPECT_LT(subDrawn, 334 / 8);
    // And nothing of what it shows is missing: the same pixels as its part of the source drawn
    // eight times as large.
    const QImage whole = draw(source, 2048), part = draw(sub, 256);
    ASSERT_FALSE(part.isNull());
    EXPECT_EQ(part, whole.copy((21 - 16) * 256, (19 - 16) * 256, 256, 256));
}

// Draws each tile of the render loop onto a painter as the task interface does.
class PaintingCallback : public JubTileCallbackInterface {
public:
    JubFrame* frame = nullptr;
    QPainter* painter = nullptr;
    JubView* view = nullptr;
    const QPolygonF* seen = nullptr;
    JubViewOptionsPtr options;

    bool TileCallback(TileIdPtr tileId, JubTileRenderInfoPtr info) override {
        frame->DrawTile(*painter, *view, options, tileId, info, 0, 0, seen);
        return true;
    }
};

TEST(JubFrame, ATileShownInPartIsDrawnThereAloneAndWholeOnceMoreIsShown) {
    tessix_test::FrameChartSpec spec;
    spec.detailAreas = 334;
    spec.pointsPerTile = 0;
    FrameChart chart(spec);
    const JubViewOptionsPtr options(new JubViewOptions);
    const JubTileId id(3, 2, 3);
    // The tile's image drawn whole by a frame of its own.
    QImage whole;
    {
        JubFrame frame;
        frame.SetFile(chart.set);
        frame.SetView(viewAt(3, 3.5 / 8, 2.5 / 8, 256, 256));
        QSharedPointer<Callback> callback(new Callback);
        ASSERT_TRUE(frame.RenderTiles(options, callback, QSharedPointer<Progress>(new Progress), 256, 0, -1));
        JubTilePtr rendered;
        const JubQImagePtr image = frame.RenderTile(
            options, TileIdPtr(new JubTileId(id)),
            JubTileRenderInfoPtr(new TileRenderInfo(0, 0, frame.m_cachedLayerFrameTiles.at(id).front())),
            rendered, true, false, 256, 0);
        ASSERT_TRUE(image);
        whole = *image;
    }
    // A frame of 160 x 120 whose centre lies (dx, dy) pixels from the tile's top-left corner, and
    // on a turned canvas the part of the frame seen: the tile's part that it needs (its image's
    // pixels, two more each side).
    const QPolygonF diamond({QPointF(80, 0), QPointF(160, 60), QPointF(80, 120), QPointF(0, 60)});
    const struct {
        double dx, dy;
        const QPolygonF* seen;
        QRect part;
    } cases[] = {
        {0, 0, nullptr, QRect(0, 0, 82, 62)},          // its top-left corner
        {250, 128, nullptr, QRect(168, 66, 88, 124)},  // a strip at its right
        {-40, -20, nullptr, QRect(0, 0, 42, 42)},      // a corner in the frame's lower right
        {-40, -20, &diamond, QRect(0, 0, 16, 12)},     // the same corner beside the diamond's edge
    };
    // The tile's frame tile, drawn onto a frame of a view.
    const auto render = [&](JubFrame& frame, const JubViewPtr& view, QImage& picture, const QPolygonF* seen) {
        frame.SetView(view);
        QPainter painter(&picture);
        QSharedPointer<PaintingCallback> callback(new PaintingCallback);
        callback->frame = &frame;
        callback->painter = &painter;
        callback->view = view.data();
        callback->seen = seen;
        callback->options = options;
        return frame.RenderTiles(options, callback, QSharedPointer<Progress>(new Progress), 256, 0, -1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << (c.seen ? " seen" : ""));
        JubFrame frame;
        frame.SetFile(chart.set);
        const JubViewPtr view = viewAt(3, (3 + c.dx / 256) / 8, (2 + c.dy / 256) / 8, 160, 120);
        QImage picture(160, 120, QImage::Format_RGB16);
        picture.fill(Qt::black);
        ASSERT_TRUE(render(frame, view, picture, c.seen));
        const JubFrame::CachedTileImage* cached = frame.m_cachedTileImages.object(id);
        ASSERT_TRUE(cached && cached->image);
        EXPECT_EQ(cached->part, c.part);
        EXPECT_EQ(cached->image->copy(c.part), whole.copy(c.part));
        if (!c.seen) {
            // The frame shows the whole tile's pixels.
            const QPoint corner(80 - (int)c.dx, 60 - (int)c.dy);
            const QRect onFrame = QRect(corner, QSize(256, 256)) & picture.rect();
            EXPECT_EQ(picture.copy(onFrame), whole.copy(onFrame.translated(-corner)));
        }
        // The same view again takes the image as it is.
        const JubQImagePtr first = cached->image;
        ASSERT_TRUE(render(frame, view, picture, c.seen));
        cached = frame.m_cachedTileImages.object(id);
        ASSERT_TRUE(cached);
        EXPECT_EQ(cached->image, first);
        // A view that needs more of it draws it again whole.
        ASSERT_TRUE(render(frame, viewAt(3, 3.5 / 8, 2.5 / 8, 160, 120), picture, nullptr));
        cached = frame.m_cachedTileImages.object(id);
        ASSERT_TRUE(cached && cached->image);
        EXPECT_TRUE(cached->part.isNull());
        EXPECT_EQ(*cached->image, whole);
    }
}

TEST(JubFrame, AnAncestorDrawnInPartStandsInOnlyWhereItsPartHoldsTheTileAndDrawsNoMore) {
    // Level 3 tile (3, 2) drawn in its top-left corner; tiles of level 4 and 5 below it.
    const JubFrame::CachedTileImage ancestor{JubQImagePtr(new QImage(256, 256, QImage::Format_RGB16)),
                                             QRect(0, 0, 82, 62)};
    const struct {
        JubTileId id;
        QRect part;  // null: all of the tile
        bool covers;
    } cases[] = {
        {JubTileId(6, 4, 4), QRect(0, 0, 82, 62), true},     // within the corner, stretched
        {JubTileId(6, 4, 4), QRect(0, 0, 160, 120), true},   // to a pixel of its edge
        {JubTileId(6, 4, 4), QRect(0, 0, 164, 124), false},  // to its edge: rounding reaches past
        {JubTileId(6, 4, 4), QRect(), false},                // all of the top-left quarter
        {JubTileId(7, 4, 4), QRect(0, 0, 10, 10), false},    // the top-right quarter
        {JubTileId(12, 8, 5), QRect(0, 0, 100, 100), true},  // two levels down
        {JubTileId(13, 9, 5), QRect(), false},               // a sixteenth beyond the corner
    };
    for (const auto& c : cases)
        EXPECT_EQ(JubFrame::coversDescendant(ancestor, c.id, c.id.GetLevel() - 3, QSize(256, 256), c.part),
                  c.covers)
            << c.id.ToString().toStdString();
    // Standing in, it draws its part alone: what lies beyond keeps what was there.
    const JubViewPtr view = viewAt(4, 6.0 / 16, 4.0 / 16, 160, 120);
    QImage picture(160, 120, QImage::Format_RGB16), image(256, 256, QImage::Format_RGB16);
    image.fill(Qt::white);
    for (const QRect& part : {QRect(0, 0, 20, 10), QRect()}) {
        picture.fill(Qt::black);
        QPainter painter(&picture);
        JubFrame::DrawTileImage(painter, *view, JubTileId(6, 4, 4), JubTileId(3, 2, 3), image, part);
        painter.end();
        // The ancestor's square begins at the frame's centre, twice the image's size.
        const QRect white = part.isNull() ? QRect(80, 60, 80, 60) : QRect(80, 60, 40, 20);
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++)
                ASSERT_EQ(picture.pixel(x, y), white.contains(x, y) ? 0xFFFFFFFFu : 0xFF000000u)
                    << x << "," << y;
    }
}

TEST(JubFrame, LabelsOfNeighbouringTilesDoNotLieOnEachOther) {
    // A named point's label as the chart draws it, next to its icon; without the icon, so that
    // what a frame shows of two of them is their labels.
    chart_test::guiApp();
    const std::unique_ptr<AimedFrame> aimed = drawnPoints(1, true);
    auto& [chart, frame, r] = *aimed;
    JubRenderItem label;
    for (const JubTilePtr& t : frame.GetRenderedTiles())
        for (const JubRenderItem& i : *t->GetRenderItems())
            if (i.m_hasText) label = i;
    ASSERT_TRUE(label.m_hasText);
    label.m_hasIcon = label.m_linkTextAndIcon = false;
    const JubFilePtr file = chart.set->file(0);
    const auto at = [&](const JubTileId& id, double x, double y) {
        JubRenderItem i = label;
        i.m_positions = JubRenderPositionVectorPtr(new QList<JubRenderPosition>);
        i.m_positions->append(JubRenderPosition(JubTilePointF{x, y}, 0));
        return JubTilePtr(new FakeTile(id, file, {}, {i}));
    };
    const auto frameOf = [&](const QVector<JubTilePtr>& tiles, double rotation) {
        frame.SetView(viewAt(3, 0.5, 0.5, 512, 384, rotation));
        QImage image(512, 384, QImage::Format_RGB16);
        image.fill(0xFFFF);
        QPainter painter(&image);
        frame.RenderRenderItems(painter, r.options, tiles, QUuid());
        return image;
    };
    // Side by side across the border between two tiles the labels would overlap; the first drawn
    // (the later tile's, at equal z-order) keeps its place, north up and turned alike.
    const JubTileId west(3, 3, 3), east(4, 3, 3);
    for (const double rotation : {0.0, 0.6}) {
        const QImage first = frameOf({at(east, 0.01, 0.5)}, rotation);
        EXPECT_NE(first, frameOf({}, rotation)) << rotation;
        EXPECT_EQ(frameOf({at(west, 0.99, 0.5), at(east, 0.01, 0.5)}, rotation), first) << rotation;
        // Apart, both are drawn.
        EXPECT_NE(frameOf({at(west, 0.3, 0.8), at(east, 0.01, 0.5)}, rotation), first) << rotation;
    }
}

// ---- overlap checkers

TEST(JubOverlapCheckers, RectanglesEdgesAndTexts) {
    const QRectF held(10, 10, 10, 10);
    const struct {
        QRectF r;
        bool free;
    } rects[] = {
        {QRectF(20, 10, 5, 5), true},       // shares an edge
        {QRectF(20, 20, 5, 5), true},       // a corner
        {QRectF(19.5, 19.5, 5, 5), false},  // any positive area
        {QRectF(12, 12, 0, 5), true},       // no width
        {QRectF(12, 12, 5, 0), true},       // no height
        {QRectF(0, 0, 40, 40), false},      // around it
        {QRectF(12, 12, 1, 1), false},      // inside it
    };
    for (const auto& c : rects) {
        JubFrame::RectangleOverlapChecker tile(QRectF(0, 0, 64, 64), false, false);
        tile.Add("held", held);
        EXPECT_EQ(tile.Check("other", c.r), c.free) << c.r.x() << "," << c.r.y();
        EXPECT_EQ(tile.Check("other", c.r), c.free);
        EXPECT_EQ(tile.CheckAndAdd("held", c.r), c.free);
    }
    // Once per frame by default, even after Clear.
    JubFrame::RectangleOverlapChecker frame;
    EXPECT_TRUE(frame.CheckAndAdd("Harbour", QRectF(0, 0, 0, 0)));
    EXPECT_FALSE(frame.CheckAndAdd("Harbour", QRectF(100, 100, 5, 5)));
    frame.Clear();
    EXPECT_FALSE(frame.Check("Harbour", QRectF(100, 100, 5, 5)));
    EXPECT_TRUE(frame.CheckAndAdd("Bay", QRectF(100, 100, 5, 5)));
    EXPECT_TRUE(frame.Check("", QRectF(200, 200, 1, 1)));
    JubFrame::RectangleOverlapChecker perTile(QRectF(), true, false);
    EXPECT_TRUE(perTile.CheckAndAdd("x", QRectF(0, 0, 1, 1)));
    EXPECT_FALSE(perTile.CheckAndAdd("x", QRectF(5, 5, 1, 1)));
    EXPECT_TRUE(perTile.CheckAndAdd("harbour", QRectF(5, 5, 1, 1)));
}

// Labels in the cells' table, in hashed cells beyond it, too large or too far for any cell, turned
// inside out and empty: every answer is Qt's against every rectangle taken so far.
TEST(JubOverlapCheckers, EveryAnswerIsQtsAgainstEveryRectangleTaken) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-2500, 3500), size(-40, 120), far(-5e6, 5e6);
    for (const QRectF boundary : {QRectF(0, 0, 800, 480), QRectF()}) {
        JubFrame::RectangleOverlapChecker checker(boundary, false, false);
        QVector<QRectF> taken;
        for (int i = 0; i < 3000; i++) {
            QRectF r(place(random), place(random), size(random), size(random));
            if (i % 97 == 0) r = QRectF(far(random), far(random), 30, 12);
            if (i % 89 == 0) r.setWidth(1500);
            if (i % 83 == 0) r.setHeight(0);
            const bool free =
                std::none_of(taken.cbegin(), taken.cend(), [&](const QRectF& t) { return t.intersects(r); });
            ASSERT_EQ(checker.CheckAndAdd(QString::number(i), r), free) << i;
            if (free) taken.append(r);
        }
    }
}

// A cell holds its first rectangles itself and links to the rest: rectangles added unchecked pile
// up in a few cells (thin strips side by side, some overlapping, some empty or inside out), and
// every check is still Qt's against every rectangle added, once the pile is cleared too.
TEST(JubOverlapCheckers, CrowdedCellsAnswerAsQt) {
    std::mt19937 random(158);
    std::uniform_real_distribution<double> at(-70, 70), strip(-3, 3), length(-50, 50);
    const struct {
        const char* name;
        QRectF boundary;
    } cases[] = {{"in the table", QRectF(0, 0, 800, 480)}, {"hashed", QRectF()}};
    for (const auto& c : cases) {
        JubFrame::RectangleOverlapChecker checker(c.boundary, false, false);
        for (int round = 0; round < 2; round++) {
            QVector<QRectF> added;
            for (int i = 0; i < 400; i++) {
                // Strips across the four cells about the origin, every fifth a plain box.
                QRectF r = i % 2 ? QRectF(at(random), at(random), length(random), strip(random))
                                 : QRectF(at(random), at(random), strip(random), length(random));
                if (i % 5 == 0) r = QRectF(at(random), at(random), 4, 4);
                if (i % 11 == 0) r.setWidth(0);
                const QRectF probe(at(random), at(random), strip(random) * 3, strip(random) * 3);
                const bool free = std::none_of(added.cbegin(), added.cend(),
                                               [&](const QRectF& t) { return t.intersects(probe); });
                ASSERT_EQ(checker.Check("", probe), free) << c.name << " round " << round << " " << i;
                checker.Add("", r);
                added.append(r);
            }
            checker.Clear();
            EXPECT_TRUE(checker.Check("", QRectF(-5, -5, 10, 10))) << c.name;
        }
    }
}

TEST(JubOverlapCheckers, RotatedCheckerKeepsInsideItsBox) {
    const struct {
        QRectF r;
        bool ok;
    } cases[] = {
        {QRectF(0, 0, 256, 256), true},    {QRectF(0, 0, 10, 10), true},
        {QRectF(246, 246, 10, 10), true},  {QRectF(-0.01, 5, 10, 10), false},
        {QRectF(5, -0.01, 10, 10), false}, {QRectF(247, 5, 10, 10), false},
        {QRectF(5, 247, 10, 10), false},   {QRectF(300, 300, 1, 1), false},
        {QRectF(-20, -20, 5, 5), false},   {QRectF(100, 100, 0, 0), true},
        {QRectF(300, 100, 0, 0), false},
    };
    for (const auto& c : cases) {
        JubFrame::RotatedRectangleOverlapChecker checker(QRectF(0, 0, 256, 256));
        EXPECT_EQ(checker.CheckAndAdd("same", c.r), c.ok) << c.r.x() << "," << c.r.y();
    }
    JubFrame::RotatedRectangleOverlapChecker checker(QRectF(0, 0, 256, 256));
    EXPECT_TRUE(checker.CheckAndAdd("same", QRectF(0, 0, 10, 10)));
    EXPECT_TRUE(checker.CheckAndAdd("same", QRectF(10, 0, 10, 10)));
    EXPECT_FALSE(checker.CheckAndAdd("other", QRectF(5, 5, 10, 10)));
    checker.Clear();
    EXPECT_TRUE(checker.CheckAndAdd("other", QRectF(5, 5, 10, 10)));
}

}  // namespace

// Each frame pixel is the canvas at its centre, bilinear per channel in 32nds, the edge pixels
// standing in beyond the canvas; checked over widths that leave every remainder of a group of
// sixteen (and so of eight) and over turns whose samples leave the canvas on each side. Flat
// canvases (regions of one colour whose edges run off the 16-pixel grid, with odd single pixels)
// are also taken where a run of samples lies in one colour, and must give the same pixels.
TEST(JubTurnSmoothly, EachPixelIsTheCanvasBlendedAtItsCentre) {
    struct Case {
        double degrees, dx, dy;
        int width, height;
        double scale = 1;  // canvas pixels a frame pixel spans
    };
    // Narrow frames well inside a large canvas, a small canvas that most samples leave, and the large
    // one with rows that run long inside it; then flat ones, one read at a larger step than a turn's.
    struct {
        int width, height;
        std::vector<Case> cases;
        bool flat = false;
    } canvases[] = {
        {301, 203, {}},
        {37,
         29,
         {{33, 8, -6, 23, 17},
          {33, -9, 20, 8, 5},
          {-127, 40, 30, 17, 11},
          {90, 30, 1, 9, 25},
          {0.5, -3, -2, 45, 33},
          {0, 0.25, 0.75, 1, 3},
          {211, 20, 35, 31, 7}}},
        {301, 203, {{33, 60, -20, 220, 150}, {-147, 280, 190, 203, 161}, {0.5, 2.3, 3.7, 299, 201}}},
        {301,
         203,
         {{33, 60, -20, 220, 150},
          {-147, 280, 190, 203, 161},
          {0.5, 2.3, 3.7, 299, 201},
          {90, 250, 1, 190, 240},
          {45, 150, -100, 250, 250},
          {211, 280, 150, 200, 120},
          {33, 60, -20, 70, 50, 2.9}},
         true},
        {37, 29, {{33, 8, -6, 23, 17}, {-127, 40, 30, 17, 11}}, true}};
    for (int width = 16; width < 32; width++) canvases[0].cases.push_back({33, 60, -20, width, 3});
    quint32 seed = 12345;
    for (const auto& size : canvases) {
        QImage canvas(size.width, size.height, QImage::Format_RGB16);
        for (int y = 0; y < canvas.height(); y++)
            for (int x = 0; x < canvas.width(); x++) {
                seed = seed * 1664525u + 1013904223u;
                // Bands, a slanted edge and a disc, each one colour; now and then a pixel of its own.
                const int region = (x < 37    ? 0
                                    : x < 120 ? 1
                                              : 2) +
                                   (y > x / 2 + 40 ? 3 : 0) +
                                   ((x - 200) * (x - 200) + (y - 100) * (y - 100) < 1600 ? 6 : 0);
                const quint16 flat =
                    seed % 997 == 0 ? (quint16)(seed >> 16) : (quint16)(0x1234 * (region + 1));
                reinterpret_cast<quint16*>(canvas.scanLine(y))[x] = size.flat ? flat : (quint16)(seed >> 16);
            }
        const auto pixel = [&](qint64 x, qint64 y) {
            x = std::clamp<qint64>(x, 0, canvas.width() - 1),
            y = std::clamp<qint64>(y, 0, canvas.height() - 1);
            return reinterpret_cast<const quint16*>(canvas.constScanLine((int)y))[x];
        };
        for (const auto& k : size.cases) {
            QTransform frameToCanvas;
            frameToCanvas.translate(k.dx, k.dy);
            frameToCanvas.rotate(k.degrees);
            frameToCanvas.scale(k.scale, k.scale);
            QImage frame(k.width, k.height, QImage::Format_RGB16);
            ASSERT_TRUE(JubTurnSmoothly(canvas, frame, frameToCanvas));
            const qint64 du = std::llround(frameToCanvas.m11() * 65536),
                         dv = std::llround(frameToCanvas.m12() * 65536),
                         eu = std::llround(frameToCanvas.m21() * 65536),
                         ev = std::llround(frameToCanvas.m22() * 65536);
            const QPointF start = frameToCanvas.map(QPointF(0.5, 0.5));
            int wrong = 0;
            for (int y = 0; y < k.height; y++) {
                for (int x = 0; x < k.width; x++) {
                    const qint64 u = std::llround((start.x() - 0.5) * 65536) + x * du + y * eu;
                    const qint64 v = std::llround((start.y() - 0.5) * 65536) + x * dv + y * ev;
                    qint64 iu = u >> 16, iv = v >> 16;
                    int fx = (int)((u >> 11) & 31), fy = (int)((v >> 11) & 31);
                    if (iu < 0) iu = 0, fx = 0;
                    if (iv < 0) iv = 0, fy = 0;
                    if (iu > canvas.width() - 2) iu = canvas.width() - 2, fx = 32;
                    if (iv > canvas.height() - 2) iv = canvas.height() - 2, fy = 32;
                    quint16 expected = 0;
                    for (const auto& [shift, mask] : {std::pair{11, 31}, {5, 63}, {0, 31}}) {
                        const auto c = [&](qint64 px, qint64 py) { return pixel(px, py) >> shift & mask; };
                        const int top = (c(iu, iv) * (32 - fx) + c(iu + 1, iv) * fx) / 32;
                        const int bottom = (c(iu, iv + 1) * (32 - fx) + c(iu + 1, iv + 1) * fx) / 32;
                        expected |= (quint16)((top * (32 - fy) + bottom * fy) / 32 << shift);
                    }
                    if (reinterpret_cast<const quint16*>(frame.constScanLine(y))[x] != expected &&
                        wrong++ < 3)
                        ADD_FAILURE() << k.degrees << " degrees, pixel " << x << "," << y;
                }
            }
            EXPECT_EQ(wrong, 0) << k.degrees << " degrees";
        }
    }
    // In parts, each pixel as the whole turn takes it; pixels outside every part are left alone.
    {
        QImage canvas(301, 203, QImage::Format_RGB16), whole(220, 150, QImage::Format_RGB16);
        for (int y = 0; y < canvas.height(); y++)
            for (int x = 0; x < canvas.width(); x++)
                reinterpret_cast<quint16*>(canvas.scanLine(y))[x] = (quint16)(x * 977 + y * 131);
        QTransform frameToCanvas;
        frameToCanvas.translate(60, -20);
        frameToCanvas.rotate(33);
        ASSERT_TRUE(JubTurnSmoothly(canvas, whole, frameToCanvas));
        QImage parts(whole.size(), QImage::Format_RGB16);
        parts.fill(0);
        const QRect areas[] = {QRect(0, 0, 220, 7), QRect(3, 7, 50, 143), QRect(53, 7, 167, 143),
                               QRect(-5, 147, 8, 9)};
        ASSERT_TRUE(JubTurnSmoothly(canvas, parts, frameToCanvas, areas, 4, QPoint(0, 0)));
        const auto raw = [](const QImage& f, int x, int y) {
            return reinterpret_cast<const quint16*>(f.constScanLine(y))[x];
        };
        for (int y = 0; y < whole.height(); y++)
            for (int x = 0; x < whole.width(); x++) {
                const bool outside = x < 3 && y >= 7 && y < 147;
                ASSERT_EQ(raw(parts, x, y), outside ? 0 : raw(whole, x, y)) << x << "," << y;
            }
    }
    QImage argb(4, 4, QImage::Format_ARGB32), frame(4, 4, QImage::Format_RGB16);
    EXPECT_FALSE(JubTurnSmoothly(argb, frame, QTransform()));
    EXPECT_FALSE(JubTurnSmoothly(QImage(1, 5, QImage::Format_RGB16), frame, QTransform()));
}

namespace {

// What a turned canvas puts into a 150 x 100 frame: squares drawn on the canvas at fixed places on
// the pixel grid, turned with the view centred at x (and y).
std::vector<quint16> turnedSquares(double centreX, int moved, double centreY = 0.21 * WebMercator::ec) {
    const double ec = WebMercator::ec;
    JubView view(150, 100, ec / (256.0 * (1 << 9)), 33 * M_PI / 180, mm(centreX, centreY), 192);
    QImage frame(150, 100, QImage::Format_RGB16);
    frame.fill(0);
    QPainter painter(&frame);
    {
        JubTileCanvas canvas(painter, view, 0x39E7);
        QPainter& onCanvas = canvas.painter();
        const JubView& grid = canvas.view();
        const Int64 left = grid.GridX(0.6) - grid.GridOriginX() - 40, top = grid.GridY(0.29) - grid.GridOriginY() - 30;
        for (int i = 0; i < 12; i++)
            onCanvas.fillRect(QRect((int)left + 13 * i + (i == 5 ? moved : 0), (int)top + 9 * i, 17, 11),
                              QColor::fromHsv(30 * i, 200, 220));
        canvas.Finish();
    }
    painter.end();
    const auto* bits = reinterpret_cast<const quint16*>(frame.constBits());
    return std::vector<quint16>(bits, bits + 150 * 100);
}

// A render on a thread of its own, which has nothing kept from earlier renders.
std::vector<quint16> onFreshThread(const std::function<std::vector<quint16>()>& render) {
    std::vector<quint16> out;
    std::thread([&] { out = render(); }).join();
    return out;
}

std::vector<quint16> onFreshThread(double centreX, int moved, double centreY = 0.21 * WebMercator::ec) {
    return onFreshThread([&] { return turnedSquares(centreX, moved, centreY); });
}

// What a turned canvas that holds its tiles puts into a 150 x 100 frame centred at x (and y): the
// level-9 tiles about the view, each pixel of their images unlike its neighbours, so that a texel
// the turn reads and the canvas did not draw shows; the tile at the view's start drawn only down to
// its row partRows, as a tile coming into view is.
std::vector<quint16> turnedTiles(double centreX, double centreY, int partRows) {
    const double ec = WebMercator::ec;
    JubView view(150, 100, ec / (256.0 * (1 << 9)), 33 * M_PI / 180, mm(centreX, centreY), 192);
    QImage frame(150, 100, QImage::Format_RGB16);
    frame.fill(0);
    QPainter painter(&frame);
    {
        JubTileCanvas canvas(painter, view, 0x39E7, true);
        JubView& grid = canvas.view();
        // The same images from render to render, as the tile cache hands them out.
        static const std::map<int, QImage> images = [] {
            std::map<int, QImage> made;
            for (int tile = 0; tile < 36; tile++) {
                QImage image(256, 256, QImage::Format_RGB16);
                quint32 noise = 2654435761u * (tile + 1);
                for (int y = 0; y < 256; y++)
                    for (int x = 0; x < 256; x++)
                        reinterpret_cast<quint16*>(image.scanLine(y))[x] =
                            (quint16)((noise = noise * 1664525u + 1013904223u) >> 16);
                made[tile] = image;
            }
            return made;
        }();
        for (int ty = 146; ty < 152; ty++)
            for (int tx = 305; tx < 311; tx++) {
                const JubTileId id(tx, ty, 9);
                const QImage& image = images.at((ty - 146) * 6 + tx - 305);
                EXPECT_EQ(grid.GridX(id.Right()) - grid.GridX(id.Left()), image.width());
                const QRect part = tx == 307 && ty == 148 ? QRect(0, 0, 256, partRows) : QRect();
                JubFrame::DrawTileImage(canvas.painter(), grid, id, id, image, part);
            }
        canvas.Finish();
    }
    painter.end();
    const auto* bits = reinterpret_cast<const quint16*>(frame.constBits());
    return std::vector<quint16>(bits, bits + 150 * 100);
}

}  // namespace

// A turned render drawn anew takes a canvas left from another view and draws of it only what the
// turn reads: nothing of what that canvas held shows, where its tiles lie and beyond their edge,
// where only the background is drawn.
TEST(JubTileCanvas, ARenderFromNothingShowsNothingOfAnEarlierCanvas) {
    const double ec = WebMercator::ec, pixel = ec / (256.0 * (1 << 9));
    // Within the tiles, across their right edge and at their top right corner.
    const double inside = 0.6 * ec - ec / 2, right = 311.0 / 512 * ec - ec / 2;
    const double middle = ec / 2 - 0.29 * ec, top = ec / 2 - 146.0 / 512 * ec;
    const std::pair<double, double> centres[] = {{inside, middle}, {right, middle}, {right, top}};
    for (const auto& [x, y] : centres) {
        const std::vector<quint16> fresh = onFreshThread([&] { return turnedTiles(x, y, 256); });
        turnedTiles(x + 37 * pixel, y - 23 * pixel, 256);
        JubTileCanvas::ForgetKept();
        EXPECT_EQ(turnedTiles(x, y, 256), fresh) << x << "," << y;
    }
}

// A turned render keeps its canvas and picture. The next render at the same turn takes the kept
// picture only for the same canvas, shifted where its view moved by whole frame pixels, and turns
// what came into view; each picture is the one a render from nothing draws.
TEST(JubTileCanvas, ARenderTakesTheKeptTurnOnlyWhereItsCanvasIsTheSame) {
    const double ec = WebMercator::ec, x = 0.6 * ec - ec / 2, y = ec / 2 - 0.29 * ec;
    const double pixel = ec / (256.0 * (1 << 9));
    const std::vector<quint16> first = turnedSquares(x, 0, y);
    EXPECT_EQ(first, onFreshThread(x, 0, y));
    EXPECT_EQ(turnedSquares(x, 0, y), first);
    // The centre that moves the picture by whole frame pixels: the view's own steps, inverted.
    const JubView view(150, 100, pixel, 33 * M_PI / 180, mm(x, y), 192);
    const JubPixelPointF at = view.MMToPixel(mm(x, y)), ax = view.MMToPixel(mm(x + pixel, y)),
                         ay = view.MMToPixel(mm(x, y + pixel));
    const double a = ax.x - at.x, b = ay.x - at.x, c = ax.y - at.y, d = ay.y - at.y, det = a * d - b * c;
    const auto along = [&](int across, int down) {
        return std::pair{x + pixel * (d * across - b * down) / det, y + pixel * (a * down - c * across) / det};
    };
    const struct {
        const char* what;
        std::pair<double, double> centre;
        int moved;
    } changes[] = {{"a square moved a pixel", {x, y}, 1},
                   {"the view moved a third of a pixel", {x + pixel / 3, y}, 0},
                   {"the view moved whole pixels", along(7, -4), 0},
                   {"the view moved whole pixels and a square a pixel", along(-3, 5), 1},
                   {"the view moved beyond the frame", along(200, 0), 0}};
    for (const auto& k : changes) {
        turnedSquares(x, 0, y);
        const std::vector<quint16> fresh = onFreshThread(k.centre.first, k.moved, k.centre.second);
        EXPECT_NE(fresh, first) << k.what;
        EXPECT_EQ(turnedSquares(k.centre.first, k.moved, k.centre.second), fresh) << k.what;
    }
    // A pan of many steps, each from the picture of the one before: the kept picture moves on
    // beyond the frame's sides and back, both ways, and each is still the one drawn from nothing.
    turnedSquares(x, 0, y);
    const int steps[][2] = {{7, -4},   {7, -4}, {60, 0},   {0, 45}, {-3, 5},    {-149, 1},
                            {-20, 99}, {1, -1}, {80, -60}, {11, 0}, {-30, -70}, {-13, 2}};
    int across = 0, down = 0;
    for (const auto& step : steps) {
        across += step[0], down += step[1];
        const auto centre = along(across, down);
        const std::vector<quint16> fresh = onFreshThread(centre.first, 0, centre.second);
        EXPECT_EQ(turnedSquares(centre.first, 0, centre.second), fresh) << across << "," << down;
    }
    // The same pan over tiles held until the turn: of the canvas only the texels that the turn of
    // what comes into view reads are drawn, the tile drawn in part drawn further or less far.
    across = 0, down = 0;
    turnedTiles(x, y, 120);
    for (const auto& step : steps) {
        across += step[0], down += step[1];
        const auto centre = along(across, down);
        const int partRows = std::clamp(120 + across, 1, 256);
        const std::vector<quint16> fresh =
            onFreshThread([&] { return turnedTiles(centre.first, centre.second, partRows); });
        EXPECT_EQ(turnedTiles(centre.first, centre.second, partRows), fresh) << across << "," << down;
    }
}

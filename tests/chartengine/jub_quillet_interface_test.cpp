// The chart engine's C interface: chart set build and chart information, theme names, depth
// palettes, highlights and filters, the GPS time rule, and the render driver's reuse, prediction,
// cut-short and budget rules on an injected millisecond clock.
#include "chartengine/capi/jub_quillet_interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "chart_test_util.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/chart_tile_samples.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tide_tables.h"

using namespace JubLib;

namespace {

// Every test starts from the process's first engine state.
TESSIX_PROCESS_PER_TEST(QuilletTest);
TESSIX_PROCESS_PER_TEST(QuilletRenderTest);

// The render driver's clock: stands still unless a test moves it or gives it a step per reading.
U32 s_now = 1000, s_step = 0, s_reads = 0;
U32 fakeTick() {
    s_reads++;
    const U32 t = s_now;
    s_now += s_step;
    return t;
}

char* c(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// A folder holding one frame chart, damaged as asked.
struct ChartFolder {
    tessix_test::TempDir dir;
    std::string chart;
    explicit ChartFolder(const std::string& name = "frame.jub", uint32_t build1000 = 0,
                         const std::function<void(tessix_test::ChartWriter&)>& damage = {}) {
        tessix_test::FrameChartSpec spec;
        tessix_test::ChartWriter w = tessix_test::frameChart(spec);
        w.header.buildNumber = build1000;
        w.header.buildNumberIndex = 0xFFFFFFFF;
        if (damage) damage(w);
        chart = dir.file(name);
        EXPECT_TRUE(w.write(chart));
    }
};

// The first block of an id, or the vector tile of (x, y) at a level: the frame chart writes its
// tiles level by level, in rows.
tessix_test::ChartBlock& blockOf(tessix_test::ChartWriter& w, uint16_t id, int x = 0, int y = 0,
                                 int level = 0) {
    int n = id == 516 ? ((1 << (2 * level)) - 1) / 3 + y * (1 << level) + x : 0;
    for (int i = 0; i < w.blockCount(); i++)
        if (w.block(i).id == id && n-- == 0) return w.block(i);
    throw std::runtime_error("no such block");
}

void build(const std::vector<const ChartFolder*>& folders) {
    vInitQt();
    vInitJubChart();
    for (const ChartFolder* f : folders) vAddMapFilePath(c(f->dir.path()));
    vUpdateJubChartSource();
}

std::vector<QString> setFiles() {
    std::vector<QString> names;
    const JubFileWithBackgroundPtr set = JubCapi().m_pJubFileWithBackground;
    for (int i = 0; set && i < set->fileCount(); i++)
        names.push_back(set->file(i)->GetFileSource()->GetFilename());
    return names;
}

int rgb(const QColor& colour) {
    return (int)(colour.rgb() & 0xFFFFFF);
}

struct Area {
    double shallow, deep;
    int colour;
};
std::vector<Area> depthAreas() {
    std::vector<Area> areas;
    const JubViewOptions& o = *JubCapi().m_viewOptions;
    for (auto i = o.depthAreasBegin(); i != o.depthAreasEnd(); ++i)
        areas.push_back(
            {i->m_range.shallow().Meters(), i->m_range.deep().Meters(), rgb(i->m_brush->color())});
    return areas;
}
std::vector<Area> highlights() {
    std::vector<Area> areas;
    const JubViewOptions& o = *JubCapi().m_viewOptions;
    for (auto i = o.depthHighlightsBegin(); i != o.depthHighlightsEnd(); ++i)
        areas.push_back(
            {i->m_range.shallow().Meters(), i->m_range.deep().Meters(), rgb(i->m_brush->color())});
    return areas;
}

TEST(QuilletTest, ChartSetOpensTheFirstAndTheLastCataloguedFile) {
    ChartFolder a("a.jub"), b("b.jub"), d("d.jub");
    build({&a});
    EXPECT_EQ(setFiles(), std::vector<QString>{chart_test::qpath(a.chart)});
    build({&a, &b, &d});
    EXPECT_EQ(setFiles(), (std::vector<QString>{chart_test::qpath(a.chart), chart_test::qpath(d.chart)}));
    EXPECT_TRUE(JubCapi().m_pRenderAssets);
    EXPECT_EQ(JubCapi().m_pJubFileWithBackground->settings()->displayPixelsPerMeter(), 4634);

    // An empty catalogue leaves an empty set.
    vInitJubChart();
    vUpdateJubChartSource();
    EXPECT_TRUE(setFiles().empty());
}

TEST(QuilletTest, ChartInformationAndVersions) {
    ChartFolder a("a.jub", 1234);
    vInitQt();
    const JubMapDataInfo info = rGetVersions(c(a.chart));
    EXPECT_EQ(info.s32BuildVersion1000, 1234);
    EXPECT_STREQ(info.buildNumber, "1.234");
    EXPECT_EQ(s32CheckJubFile(c(a.chart)), 1);
    const JubMapDataInfo none = rGetVersions(c(a.dir.file("missing.jub")));
    EXPECT_EQ(none.s32BuildVersion1000, 0);
    EXPECT_EQ(s32CheckJubFile(nullptr), 0);
    EXPECT_EQ(rGetVersions(nullptr).s32PartMajor, 0);

    build({&a});
    EXPECT_TRUE(bGetmapInfo(c(a.chart)));
    EXPECT_NE(pGetVossartChartFamily(c(a.chart)), 0xFFFFFFFFu);
    // A missing file is asked again each time and answers nothing both times.
    for (int i = 0; i < 2; i++) {
        EXPECT_FALSE(bGetmapInfo(c(a.dir.file("x.jub"))));
        EXPECT_EQ(pGetVossartChartFamilyGroup(c(a.dir.file("x.jub"))), 0xFFFFFFFFu);
        EXPECT_STREQ(pGetVossartChartVersion(c(a.dir.file("x.jub"))), "");
        EXPECT_STREQ(pGetVossartChartPartName(nullptr), "");
    }
    EXPECT_STREQ(pGetVossartChartLayerNames(c(a.dir.file("x.jub"))), "");
}

TEST(QuilletTest, CategoryMasksAreTheBitOfTheIndex) {
    EXPECT_EQ(u32GetVossartFeatureCategoryMask(5), 0u);  // no chart set
    ChartFolder a;
    build({&a});
    const struct {
        S32 index;
        U32 mask;
    } cases[] = {{0, 1}, {5, 32}, {31, 0x80000000u}, {32, 0}, {-1, 0}};
    for (const auto& k : cases) {
        EXPECT_EQ(u32GetVossartFeatureCategoryMask(k.index), k.mask) << k.index;
        EXPECT_EQ(u32GetVossartFindNearestCategoryMask(k.index), k.mask) << k.index;
    }
    EXPECT_STREQ(pGetVossartFeatureCategoryName(-1), "");
    EXPECT_STREQ(pGetVossartFindNearestCategoryName(1000), "");
    EXPECT_EQ(u32GetVossartFeatureCategoryMaskByName(nullptr), 0u);
    EXPECT_EQ(u32GetVossartFindNearestCategoryMaskByName(c("no such")), 0u);
}

TEST(QuilletTest, ThemeStrings) {
    const struct {
        BOOLEAN icons, text, night, international;
        const char* theme;
    } cases[] = {
        {0, 0, 0, 0, "Small-Icons_Small-Text_Day_USA"},
        {1, 0, 0, 0, "Large-Icons_Small-Text_Day_USA"},
        {0, 1, 1, 0, "Small-Icons_Large-Text_Night_USA"},
        {1, 1, 1, 1, "Large-Icons_Large-Text_Night_International"},
    };
    vInitQt();
    vInitJubChart();
    for (const auto& k : cases) {
        vSetIconSize(k.icons);
        vSetTextSize(k.text);
        vSetNightMode(k.night);
        vSetInternational(k.international);
        EXPECT_EQ(rGetThemeString().toStdString(), k.theme);
    }
}

TEST(QuilletTest, TraditionPaletteShadesTheRangeInFourBands) {
    vInitQt();
    vInitJubChart();
    vSetDepthShadingColor(VOSSART_DEPTH_SHADING_TRADITION);
    vSetDepthShadingMinRange(2);
    vSetDepthShadingMaxRange(10);
    vUpdateDepthShadingPalette();
    const std::vector<Area> expected = {{0, 2, 0x7BC1F1}, {2, 4, 0x7BC1F1},  {4, 6, 0x98D3EF},
                                        {6, 8, 0xB9E1DE}, {8, 10, 0xD8F4E1}, {10, 10000, 0xD8F4E1}};
    std::vector<Area> areas = depthAreas();
    ASSERT_EQ(areas.size(), expected.size());
    for (size_t i = 0; i < areas.size(); i++) {
        EXPECT_NEAR(areas[i].shallow, expected[i].shallow, 1e-3) << i;
        EXPECT_NEAR(areas[i].deep, expected[i].deep, 1e-3) << i;
        EXPECT_EQ(areas[i].colour, expected[i].colour) << i;
    }
    // The night form is empty: the day colours stay.
    vSetNightMode(1);
    vUpdateDepthShadingPalette();
    EXPECT_EQ(depthAreas().size(), expected.size());
    EXPECT_EQ(depthAreas()[2].colour, 0x98D3EF);
    // From 0 there is no band above the first.
    vSetDepthShadingMinRange(0);
    vUpdateDepthShadingPalette();
    EXPECT_EQ(depthAreas().size(), 5u);
    EXPECT_EQ(depthAreas()[0].shallow, 0);
}

TEST(QuilletTest, BluePalettesMatchASinglePrecisionBlend) {
    vInitQt();
    vInitJubChart();
    const char* script =
        "import numpy as np, sys\n"
        "pairs = [((220,235,247),(39,116,175)), ((143,153,161),(25,75,114)),\n"
        "         ((39,116,175),(220,235,247)), ((25,75,114),(143,153,161))]\n"
        "for n in (20, 5, 2):\n"
        "  for s, e in pairs:\n"
        "    out = []\n"
        "    for i in range(n):\n"
        "      t = np.float32(i) * (np.float32(1) / np.float32(n - 1))\n"
        "      ch = [int(float(t * np.float32(ev)) + 0.5 + float((np.float32(1) - t) * np.float32(sv)))\n"
        "            for sv, ev in zip(s, e)]\n"
        "      out.append('%06X' % ((ch[0] << 16) | (ch[1] << 8) | ch[2]))\n"
        "    print(' '.join(out))\n";
    tessix_test::TempDir dir;
    tessix_test::writeFile(dir.file("blue.py"), script);
    std::string theirs;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", dir.file("blue.py")}, "", &theirs), 0);
    std::string ours;
    JubCapiState& s = JubCapi();
    for (int n : {20, 5, 2}) {
        vSetDepthShadingColorBlue(n);
        for (const ZQL_COLOR_PALETTE* p :
             {&s.m_DepthShadingBlueDay, &s.m_DepthShadingBlueNight, &s.m_DepthShadingBlueInvertedDay,
              &s.m_DepthShadingBlueInvertedNight}) {
            ASSERT_EQ((int)p->size(), n);
            for (size_t i = 0; i < p->size(); i++)
                ours += QString::asprintf("%s%06X", i ? " " : "", (*p)[i]).toStdString();
            ours += "\n";
        }
    }
    EXPECT_EQ(ours, theirs);

    // One shade is the start colour; none leaves the palette empty and shades nothing.
    vSetDepthShadingColorBlue(1);
    EXPECT_EQ(s.m_DepthShadingBlueDay, ZQL_COLOR_PALETTE{0xDCEBF7});
    vSetDepthShadingColorBlue(-3);
    EXPECT_TRUE(s.m_DepthShadingBlueNight.empty());
    vSetDepthShadingColor(VOSSART_DEPTH_SHADING_BLUE);
    vUpdateDepthShadingPalette();
    EXPECT_TRUE(depthAreas().empty());
}

TEST(QuilletTest, HighlightColoursByDayAndNight) {
    vInitQt();
    vInitJubChart();
    const struct {
        int colour, day, night;
    } cases[] = {{0x123456, 0xEC0005, 0x990003},
                 {VOSSART_DEPTH_HIGHLIGHT_COLOR2, 0xF8B920, 0xA17815},
                 {VOSSART_DEPTH_HIGHLIGHT_COLOR8, 0x00FFFF, 0x00A6A6},
                 {-1, 0xEC0005, 0x990003}};
    for (const auto& k : cases) {
        vSetNightMode(0);
        EXPECT_EQ(s32GetDepthHightlightColor(k.colour), k.day);
        vSetNightMode(1);
        EXPECT_EQ(s32GetDepthHightlightColor(k.colour), k.night);
    }
    vSetNightMode(0);
    vSetDepthHighlight1Color(0x123456);
    vSetDepthHighlight2MinRange(3);
    vSetDepthHighlight2MaxRange(NAN);  // keeps 10
    vSetDepthHighlight3(0);
    vUpdateDepthHighlightPalette();
    std::vector<Area> h = highlights();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].colour, 0xEC0005);
    EXPECT_NEAR(h[1].shallow, 3, 1e-3);
    EXPECT_NEAR(h[1].deep, 10, 1e-3);
    vSetDepthHighlight(0);
    vUpdateDepthHighlightPalette();
    EXPECT_TRUE(highlights().empty());
    // The shallow-water highlight needs the master switch at the time it is set.
    vSetShallowWaterHighlight(1);
    EXPECT_FALSE(JubCapi().m_viewOptions->shallowWaterHighlight());
    vSetDepthHighlight(1);
    EXPECT_FALSE(JubCapi().m_viewOptions->shallowWaterHighlight());
    vSetShallowWaterHighlight(1);
    EXPECT_TRUE(JubCapi().m_viewOptions->shallowWaterHighlight());
}

// The depth chart's shallowest band drawn with and without the first highlight band, switched as
// the navigation task switches it: only the highlighted render shows the band's colour.
TEST(QuilletTest, AHighlightBandChangesTheRender) {
    constexpr int W = 256, H = 256;
    tessix_test::TempDir dir;
    tessix_test::ChartWriter w = tessix_test::sampleDepthChart();
    tessix_test::addLayers(w, {});  // the base layer, which the frame draws
    // The chart's one tile at every tile down to level 2, the level of the view.
    tessix_test::TileTree tree;
    for (int i = 0; i < w.blockCount(); i++)
        if (w.block(i).id == 516)
            for (int level = 0; level <= 2; level++)
                for (int t = 0; t < (1 << (2 * level)); t++)
                    tree.tiles.push_back({t % (1 << level), t >> level, level, 0, i});
    tessix_test::addTileIndex(w, tree, tessix_test::TileIndexKind::QuadTree);
    ASSERT_TRUE(w.write(dir.file("depths.jub")));
    vInitQt();
    vInitJubChart();
    vAddMapFilePath(c(dir.path()));
    vUpdateJubChartSource();
    SetViewSize(W, H);
    SetViewPosition(0, 0);
    SetViewScale(WebMercator::ec / (4 * W));
    vSetJubViews();
    vSetDepthHighlight(1);
    vSetDepthHighlight1Color(VOSSART_DEPTH_HIGHLIGHT_COLOR3);
    vSetDepthHighlight1MinRange(0);
    vSetDepthHighlight1MaxRange(tessix_test::kDepthChartBands.at(1));
    for (void (*off)(BOOLEAN) : {vSetDepthHighlight2, vSetDepthHighlight3, vSetDepthHighlight4}) off(0);
    const uint16_t green = (uint16_t)(((0x08 >> 3) << 11) | ((0xF3 >> 2) << 5) | (0x00 >> 3));
    const auto highlighted = [&](BOOLEAN band) {
        vSetDepthHighlight1(band);
        std::vector<uint16_t> pixels(W * H);
        for (int i = 0; i < 6; i++) {
            SetFastRendering(GetRenderingPercentage(0) == 0);
            EXPECT_EQ(vRenderJubChart(W, H, reinterpret_cast<unsigned char*>(pixels.data()), 0), 0);
        }
        EXPECT_EQ(GetRenderingPercentage(0), 100);
        return std::count(pixels.begin(), pixels.end(), green);
    };
    EXPECT_EQ(highlighted(0), 0);
    EXPECT_GT(highlighted(1), W * H / 50);
    EXPECT_EQ(highlighted(0), 0);
}

TEST(QuilletTest, FiltersAreRebuiltFromTheirSwitches) {
    vInitQt();
    vInitJubChart();
    const JubViewOptions& o = *JubCapi().m_viewOptions;
    auto ranges = [](const std::vector<JubDepthRange>& list) {
        std::vector<std::pair<double, double>> r;
        for (const JubDepthRange& d : list) r.push_back({d.shallow().Meters(), d.deep().Meters()});
        return r;
    };
    vSetVossartSoundingFilterRange(5);
    vSetVossartRockFilterRange(7);
    vUpdateSoundingFilter();
    vUpdateRockFilter();
    vUpdateSoundingFilter();  // rebuilt, not appended
    using R = std::vector<std::pair<double, double>>;
    EXPECT_EQ(ranges(o.getDepthFilters(JubFeatureTypes_DepthSounding)), (R{{0, 5}}));
    EXPECT_EQ(ranges(o.getDepthFilters(JubFeatureTypes_ENC_SOUNDG)), (R{{0, 5}}));
    EXPECT_EQ(ranges(o.getEncDepthFilters((JubEncObjl)129)), (R{{0, 5}}));
    EXPECT_EQ(ranges(o.getEncDepthFilters((JubEncObjl)153)), (R{{0, 7}}));
    vSetVossartSoundingFilter(0);
    vUpdateSoundingFilter();
    EXPECT_TRUE(o.getDepthFilters(JubFeatureTypes_DepthSounding).empty());
    vSetContourLinesMinRange(2);
    vSetContourLinesMaxRange(6);
    EXPECT_EQ(ranges(o.getDepthFilters(JubFeatureTypes_ENC_DEPCNT)), (R{{2, 6}}));
    EXPECT_EQ(ranges(o.getDepthFilters(JubFeatureTypes_TarnmarkContour)), (R{{2, 6}}));
    vSetContourLinesFilter(0);
    EXPECT_TRUE(o.getDepthFilters(JubFeatureTypes_ENC_DEPCNT).empty());
}

TEST(QuilletTest, ScalesMustBeFiniteAndAboveZero) {
    vInitQt();
    vInitJubChart();
    const JubViewOptions& o = *JubCapi().m_viewOptions;
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) {
        vSetSymbolScale(bad);
        vSetTextScale(bad);
    }
    EXPECT_EQ(o.symbolScaleFactor(), 1.0f);
    EXPECT_EQ(o.textScaleFactor(), 1.0f);
    vSetSymbolScale(2);
    EXPECT_TRUE(o.scaleFactorChanged());
    vSetSymbolScale(2);
    EXPECT_FALSE(o.scaleFactorChanged());
    vSetIconSize(1);
    EXPECT_FLOAT_EQ(o.symbolScaleFactor(), 1.35f);
}

TEST(QuilletTest, GpsTimeMovesMoreThan359SecondsEitherWay) {
    vInitQt();
    EXPECT_FALSE(bSetVossartGPSTimeInSec(100000));  // before initialisation
    vInitJubChart();
    const struct {
        U32 seconds;
        bool taken;
    } steps[] = {{359, false}, {360, true},       {360 + 359, false}, {720, true},
                 {361, false}, {720 - 360, true}, {1000000, true},    {1000000 - 361, true}};
    for (const auto& k : steps) EXPECT_EQ(bSetVossartGPSTimeInSec(k.seconds), k.taken) << k.seconds;
    EXPECT_EQ(JubCapi().m_s64GpsTimeInMSec, (S64)(1000000 - 361) * 1000);

    // New options get the time only once it has moved past the last one taken.
    vInitJubChart();
    const int64_t unset = JubCapi().m_viewOptions->gpsDateTime().msecSinceEpoch();
    EXPECT_FALSE(bSetVossartGPSTimeInSec(1000000 - 361 + 100));
    EXPECT_EQ(JubCapi().m_viewOptions->gpsDateTime().msecSinceEpoch(), unset);
    EXPECT_TRUE(bSetVossartGPSTimeInSec(1000000));
    EXPECT_EQ(JubCapi().m_viewOptions->gpsDateTime().msecSinceEpoch(), (int64_t)1000000 * 1000);
}

// A chart that does not open leaves the set without charts: rendering it is a failure, not an
// empty success. A damaged tide table is not such a chart.
TEST(QuilletTest, RenderingWithoutAChartThatOpenedFails) {
    const int W = 64, H = 48;
    std::vector<unsigned char> buffer(W * H * 2);
    ChartFolder damaged("frame.jub", 0, [](tessix_test::ChartWriter& w) { blockOf(w, 3).data.resize(10); });
    ChartFolder tides("frame.jub", 0, [](tessix_test::ChartWriter& w) {
        tessix_test::TideChain chain;
        chain.texts = {"S0"};
        chain.stations.resize(1);
        chain.stations[0].structSize = 8;
        tessix_test::addTideChain(w, chain);
    });
    const struct {
        const ChartFolder* folder;
        size_t charts;
        int result;
    } cases[] = {{&damaged, 0, 1}, {nullptr, 0, 1}, {&tides, 1, 0}};
    for (const auto& c : cases) {
        build(c.folder ? std::vector<const ChartFolder*>{c.folder} : std::vector<const ChartFolder*>{});
        SetViewSize(W, H);
        vSetJubViews();
        EXPECT_EQ(setFiles().size(), c.charts);
        EXPECT_EQ(vRenderJubChart(W, H, buffer.data(), 0), c.result);
        if (c.result) {
            EXPECT_NE(GetRenderingPercentage(0), 90);
        }
    }
}

// The tile north-east of the view's centre cannot be read: every render of the view reports the
// failure and says it is over, and the three other tiles are drawn as from the whole chart.
TEST(QuilletTest, ADamagedTileEndsTheRenderAsAFailureAndLosesOnlyItself) {
    constexpr int W = 256, H = 192;
    JubCapiSetTickSource(fakeTick);
    const auto renders = [&](const ChartFolder& folder, int result) {
        build({&folder});
        SetViewSize(W, H);
        SetViewPosition(0, 0);
        SetViewScale(WebMercator::ec / 2048);
        vSetJubViews();
        std::vector<unsigned char> buffer(W * H * 2);
        // As the chart-source layer renders: fast first, until the view is complete.
        for (int i = 0; i < 4; i++) {
            SetFastRendering(GetRenderingPercentage(0) == 0);
            EXPECT_EQ(vRenderJubChart(W, H, buffer.data(), 0), result) << i;
            if (result) {
                EXPECT_EQ(GetRenderingPercentage(0), 100) << "never still running";
            }
        }
        EXPECT_EQ(GetRenderingPercentage(0), 100);
        return buffer;
    };
    const std::vector<unsigned char> whole = renders(ChartFolder(), 0);
    const std::vector<unsigned char> damaged =
        renders(ChartFolder("frame.jub", 0,
                            [](tessix_test::ChartWriter& w) { blockOf(w, 516, 4, 3, 3).data = {40}; }),
                1);
    // The share of a quarter of the frame drawn alike (icons and labels come only with a whole render).
    const auto alike = [&](int x0, int y0) {
        int same = 0;
        for (int y = y0; y < y0 + H / 2; y++)
            for (int x = x0; x < x0 + W / 2; x++)
                same += memcmp(&whole[2 * (y * W + x)], &damaged[2 * (y * W + x)], 2) == 0;
        return same / (double)(W / 2 * H / 2);
    };
    EXPECT_EQ(alike(W / 2, 0), 0.0) << "the damaged tile keeps the background";
    for (const auto& q : {std::make_pair(0, 0), std::make_pair(0, H / 2), std::make_pair(W / 2, H / 2)})
        EXPECT_GT(alike(q.first, q.second), 0.95) << q.first << "," << q.second;
    JubCapiSetTickSource(nullptr);
}

TEST(QuilletTest, NothingIsDrawnBeforeQtIsUp) {
    std::vector<unsigned char> buffer(16 * 8 * 2, 0x5A);
    EXPECT_EQ(vRenderJubChart(16, 8, buffer.data(), 0), 0);
    EXPECT_EQ(buffer, std::vector<unsigned char>(16 * 8 * 2, 0x5A));
    EXPECT_TRUE(JubCapi().m_renderStateMap.empty());
}

TEST(QuilletTest, EngineExceptionsBecomeFailureAnswers) {
    EXPECT_EQ(JubCapiGuarded<int>("test", 7, []() -> int { throw std::runtime_error("boom"); }), 7);
    // Setters before initialisation have no options to touch.
    vSetDisplayRock(0);
    vSetSymbolHighlight(1);
    vSetDepthUnit(Jub_Fathom);
    EXPECT_EQ(JubCapi().m_eDepthUnit, Jub_Fathom);
}

// The render driver on a view of the frame chart at the level of 256-pixel tiles.
class QuilletRenderTest : public ::testing::Test {
protected:
    static constexpr int W = 256, H = 192;
    ChartFolder folder;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(W * H * 2);

    void SetUp() override {
        JubCapiSetTickSource(fakeTick);
        build({&folder});
        SetViewSize(W, H);
        view(0);
    }
    void TearDown() override { JubCapiSetTickSource(nullptr); }

    void view(double lon) {
        SetViewPosition(0, lon);
        SetViewScale(WebMercator::ec / 2048);
        vSetJubViews();
    }
    int render(BOOLEAN fast, int viewId = 0, int w = W, int h = H) {
        SetFastRendering(fast);
        s_reads = 0;
        return vRenderJubChart(w, h, buffer.data(), viewId);
    }
    JubRenderState& state(int viewId = 0) { return JubCapi().m_renderStateMap[viewId]; }
    // Renders as the chart-source layer does until the view's image is reused.
    void complete() {
        for (int i = 0; i < 6 && !(state().bPreviousRenderFull && state().previousRender); i++)
            render(GetRenderingPercentage(0) == 0);
        ASSERT_TRUE(state().bPreviousRenderFull);
    }
};

TEST_F(QuilletRenderTest, PercentageThenReuseByteForByte) {
    EXPECT_EQ(GetRenderingPercentage(0), 0);
    EXPECT_EQ(render(0), 0);
    EXPECT_TRUE(state().bPreviousRenderFast);  // a first render is fast whatever was asked
    // Oversampling was allowed, but no cached tile could stand in: every tile is its own, the
    // labels are drawn and the fast render is complete, though not yet full.
    EXPECT_TRUE(state().bAllowOversampling);
    EXPECT_EQ(GetRenderingPercentage(0), 100);
    EXPECT_FALSE(state().bPreviousRenderFull);
    complete();
    EXPECT_EQ(GetRenderingPercentage(0), 100);
    const std::vector<unsigned char> image = buffer;
    std::fill(buffer.begin(), buffer.end(), 0x55);
    EXPECT_EQ(render(0), 0);
    EXPECT_EQ(s_reads, 1u);  // the start tick only: nothing rendered
    EXPECT_EQ(buffer, image);

    // Another size is never served from the stored image.
    std::vector<unsigned char> small((W - 1) * H * 2);
    s_reads = 0;
    EXPECT_EQ(vRenderJubChart(W - 1, H, small.data(), 0), 0);
    EXPECT_GT(s_reads, 1u);

    // A move forces a fast render again; night mode drops the records.
    complete();
    view(1);
    render(0);
    EXPECT_TRUE(state().bPreviousRenderFast);
    // What is handed back then is the full picture of the new view, not a fast one.
    complete();
    const std::vector<unsigned char> moved = buffer;
    EXPECT_NE(moved, image);
    std::fill(buffer.begin(), buffer.end(), 0x55);
    EXPECT_EQ(render(0), 0);
    EXPECT_EQ(s_reads, 1u);
    EXPECT_EQ(buffer, moved);
    vSetNightMode(1);
    EXPECT_TRUE(JubCapi().m_renderStateMap.empty());
    EXPECT_EQ(GetRenderingPercentage(0), 0);
}

TEST_F(QuilletRenderTest, EachRenderBringsTheOptionsUpToDate) {
    auto soundings = [] {
        std::vector<std::pair<double, double>> r;
        for (const JubDepthRange& d : JubCapi().m_viewOptions->getDepthFilters(JubFeatureTypes_DepthSounding))
            r.push_back({d.shallow().Meters(), d.deep().Meters()});
        return r;
    };
    using R = std::vector<std::pair<double, double>>;
    vSetVossartSoundingFilterRange(5);
    render(1);
    EXPECT_EQ(soundings(), (R{{0, 5}}));
    EXPECT_EQ(highlights().size(), 4u);
    // A band switched off by another task, a new range: both taken by the next render, replaced.
    vSetDepthHighlight2(0);
    vSetVossartSoundingFilterRange(8);
    render(1);
    EXPECT_EQ(soundings(), (R{{0, 8}}));
    EXPECT_EQ(highlights().size(), 3u);
    render(0);
    EXPECT_EQ(soundings(), (R{{0, 8}}));
}

TEST_F(QuilletRenderTest, TheSameSettingsAgainKeepTheReuse) {
    // The chart task copies every setting in before each render.
    const auto settings = [](int highlight) {
        vSetContourLinesMinRange(2);
        vSetShallowWaterColor(0x336699);
        vSetDepthHighlight1Color(highlight);
        vSetSymbolHighlight(1);
        vSetDisplayRock(1);
        vSetSafeDepth(3);
    };
    settings(0xF8B920);
    complete();
    const std::vector<unsigned char> image = buffer;
    settings(0xF8B920);
    std::fill(buffer.begin(), buffer.end(), 0x55);
    render(0);
    EXPECT_EQ(s_reads, 1u);
    EXPECT_EQ(buffer, image);
    // Options changed behind the interface are rebuilt to what they were: still the same image.
    JubCapi().m_viewOptions->clearDepthHighlights();
    JubCapi().m_viewOptions->clearDepthAreas();
    render(0);
    EXPECT_EQ(s_reads, 1u);
    EXPECT_EQ(highlights().size(), 4u);
    EXPECT_FALSE(depthAreas().empty());
    // A real change renders again, with the new colour in the options.
    settings(0x0000FF);
    render(0);
    EXPECT_GT(s_reads, 1u);
    EXPECT_EQ(highlights().at(0).colour, 0x0000FF);
}

TEST_F(QuilletRenderTest, InitialisingAgainDropsViewAndRecords) {
    complete();
    const JubView* first = JubCapi().m_pJubView.data();
    vInitJubChart();
    EXPECT_NE(JubCapi().m_pJubView.data(), first);
    EXPECT_TRUE(JubCapi().m_renderStateMap.empty());
    // The previous chart set serves until it is built again.
    SetViewSize(W, H);
    view(0);
    EXPECT_EQ(render(0), 0);
    EXPECT_TRUE(state().bPreviousRenderFast);
}

TEST_F(QuilletRenderTest, RefusedCalls) {
    const struct {
        int w, h;
        bool null;
    } cases[] = {{0, H, false}, {W, -1, false}, {W, H, true}, {100000, H, false}};
    for (const auto& k : cases)
        EXPECT_EQ(vRenderJubChart(k.w, k.h, k.null ? nullptr : buffer.data(), 0), 1) << k.w << " " << k.h;
    vCloseJubChart();
    EXPECT_EQ(render(1), 1);
}

TEST_F(QuilletRenderTest, CutShortRendersDrawOneTileMoreEachTime) {
    s_step = 100;  // every reading 100 ms on: over the budget after the first tile
    std::vector<int> drawn;
    for (int i = 0; i < 40 && GetRenderingPercentage(0) != 100; i++) {
        render(1);
        drawn.push_back(state().previousRenderedTileCount);
    }
    ASSERT_GE(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], 1);
    for (size_t i = 1; i + 1 < drawn.size(); i++) {
        if (drawn[i] != 0) {
            EXPECT_GT(drawn[i], drawn[i - 1]) << i;
        }
    }
    EXPECT_EQ(GetRenderingPercentage(0), 90);  // tiles complete, but over budget: no labels
}

TEST_F(QuilletRenderTest, OverBudgetCompleteRenderIsNotReused) {
    complete();
    view(0.5);
    render(1);
    render(1);
    ASSERT_TRUE(state().bPreviousRenderAllTiles);
    s_step = 1000;  // a detailed render is never cut, but takes too long for labels
    render(0);
    EXPECT_EQ(state().previousRenderedTileCount, 0);
    EXPECT_EQ(GetRenderingPercentage(0), 90);
    EXPECT_FALSE(state().bPreviousRenderFull);
    s_step = 0;
    render(0);
    EXPECT_GT(s_reads, 1u);  // rendered again, not reused
    EXPECT_EQ(GetRenderingPercentage(0), 100);
}

// After a zoom in, the cached tiles of the level above stand in for the new level's: that render
// is not the picture yet (90, no labels), and the next one draws the level's own tiles.
TEST_F(QuilletRenderTest, CachedAncestorsStandingInLeaveTheRenderShortOfComplete) {
    complete();
    SetViewScale(WebMercator::ec / 4096);
    vSetJubViews();
    render(1);
    EXPECT_TRUE(state().bAllowOversampling);
    EXPECT_EQ(GetRenderingPercentage(0), 90);
    EXPECT_FALSE(state().bPreviousRenderAllTiles);
    render(0);
    EXPECT_EQ(GetRenderingPercentage(0), 100);
}

TEST_F(QuilletRenderTest, PredictionRendersCoarserWhileMovingFast) {
    const double ec = WebMercator::ec;
    const double mmpp = ec / 2048;
    const struct {
        double pixels;
        U32 elapsed;
        int coarser;
    } cases[] = {{480, 600, 2}, {239, 600, 0}, {240, 600, 1}, {480, 0, 0}};
    for (const auto& k : cases) {
        vInitJubChart();
        SetViewSize(W, H);
        view(0);
        render(1);
        s_now += k.elapsed;
        view(k.pixels * mmpp / ec * 360);
        render(1);
        const int level = JubCapi().m_pJubView->MaxLevel();
        EXPECT_EQ(JubCapi().m_s32OverrideLevel, k.coarser ? level - k.coarser : -1)
            << k.pixels << " " << k.elapsed;
    }
    // The previous start is shared by the views, but a view's first render has no centre of its
    // own to carry forward.
    s_now += 600;
    view(90);  // 512 px from the origin a new record might take for a centre
    render(1, 1);
    EXPECT_EQ(JubCapi().m_s32OverrideLevel, -1);
}

// The cases chart through the interface, its block of tiles a pixel a tile unit in a 512-pixel
// frame at a safety depth of 10 m, on a clock that stands still so that no render runs over its
// budget (put back when the object goes).
struct CaseChartFrames {
    static constexpr int side = 512;
    tessix_test::TempDir dir;
    tessix_test::EncTileChart chart =
        tessix_test::encCaseChart(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures");
    CaseChartFrames() {
        EXPECT_TRUE(chart.writer.write(dir.file("s52_cases.jub")));
        JubCapiSetTickSource([]() -> U32 { return 5000; });
        vInitQt();
        vInitJubChart();
        vAddMapFilePath(c(dir.path()));
        vUpdateJubChartSource();
        SetViewSize(side, side);
        vSetSafeDepth(10);
        SetViewPosition(chart.lat, chart.lon);
        // A tile unit a pixel at the chart's level, in ground metres.
        SetViewScale(WebMercator::ec / (256.0 * std::ldexp(1.0, chart.level)) *
                     WebMercator::MetersPerMercatorMeter(chart.lat));
    }
    ~CaseChartFrames() { JubCapiSetTickSource(nullptr); }
    // A complete frame; drawn again even when the last render was complete, so that a changed
    // option shows.
    std::vector<unsigned char> frame() const {
        vSetJubViews();
        std::vector<unsigned char> buffer((size_t)side * side * 2);
        for (int i = 0; i < 8 && (i == 0 || GetRenderingPercentage(0) < 100); i++) {
            SetFastRendering(0);
            EXPECT_EQ(vRenderJubChart(side, side, buffer.data(), 0), 0);
        }
        EXPECT_EQ(GetRenderingPercentage(0), 100);
        return buffer;
    }
    QImage image() const {
        const std::vector<unsigned char> b = frame();
        return QImage(b.data(), side, side, side * 2, QImage::Format_RGB16)
            .convertToFormat(QImage::Format_RGB32);
    }
};

// Night mode draws a chart in its night theme: the chart task's theme name selects the chart's
// night colours and night symbols, so no pixel of the frame keeps its day colour where the day
// frame is not an edge between two colours.
TEST(QuilletTest, NightModeDrawsTheChartsNightPalette) {
    CaseChartFrames engine;
    const int side = CaseChartFrames::side;
    const std::vector<unsigned char> day = engine.frame();
    vSetNightMode(1);
    const std::vector<unsigned char> night = engine.frame();
    auto pixel = [&](const std::vector<unsigned char>& b, int x, int y) {
        return (uint16_t)(b[2 * ((size_t)y * side + x)] | b[2 * ((size_t)y * side + x) + 1] << 8);
    };
    int kept = 0, solid = 0;
    for (int y = 1; y + 1 < side; y++)
        for (int x = 1; x + 1 < side; x++) {
            const uint16_t d = pixel(day, x, y);
            int alike = 0;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) alike += (dx || dy) && pixel(day, x + dx, y + dy) == d;
            if (alike < 3) continue;
            solid++;
            kept += pixel(night, x, y) == d;
        }
    EXPECT_GT(solid, side * side / 2);
    EXPECT_EQ(kept, 0);
    // The isolated danger of the 3 m rock in the night CHMGD (the frame shows the chart's block
    // of tiles a pixel a unit).
    const uint16_t p = pixel(night, 200, 52);
    const uint32_t chmgd = tessix_test::s52Colour("CHMGD", tessix_test::S52Palette::Night);
    EXPECT_LE(std::abs((int)((p >> 11) << 3) - (int)((chmgd >> 16) & 255)), 8) << std::hex << p;
    EXPECT_LE(std::abs((int)(((p >> 5) & 63) << 2) - (int)((chmgd >> 8) & 255)), 4) << std::hex << p;
    EXPECT_LE(std::abs((int)((p & 31) << 3) - (int)(chmgd & 255)), 8) << std::hex << p;
}

}  // namespace

// The mariner's contours and shades reach the view through the interface; values that mean
// nothing leave the choice to the chart. Through the chart task's settings, with the user's blue
// palette in use, shallow water keeps the standard's shade and the safety contour stands on its
// edge: the palette takes only the safe water.
TEST(QuilletTest, DepthShadesFollowTheMarinersContours) {
    CaseChartFrames engine;
    const JubViewOptions& view = *JubCapi().m_viewOptions;
    vSetShallowContour(3);
    vSetDeepContour(25);
    vSetDepthShades(4);
    EXPECT_EQ(view.shallowContour(), JubDepth::FromMeters(3));
    EXPECT_EQ(view.deepContour(), JubDepth::FromMeters(25));
    EXPECT_EQ(view.depthShades(), 4);
    vSetShallowContour(NAN);
    vSetDeepContour(-1);
    vSetDepthShades(3);
    EXPECT_FALSE(view.shallowContour().IsValid());
    EXPECT_FALSE(view.deepContour().IsValid());
    EXPECT_EQ(view.depthShades(), 0);
    auto near = [](QRgb p, const char* token) {
        const uint32_t c = tessix_test::s52Colour(token, tessix_test::S52Palette::Day);
        return std::abs(qRed(p) - (int)((c >> 16) & 255)) <= 8 &&
               std::abs(qGreen(p) - (int)((c >> 8) & 255)) <= 4 && std::abs(qBlue(p) - (int)(c & 255)) <= 8;
    };
    // The frame shows the block a pixel a unit: shallow water (0 to 2 m) left of x 160, deep water
    // (20 to 50 m) right of it.
    const QImage two = engine.image();
    EXPECT_TRUE(near(two.pixel(100, 200), "DEPVS")) << std::hex << two.pixel(100, 200);
    EXPECT_TRUE(near(two.pixel(400, 200), "DEPDW")) << std::hex << two.pixel(400, 200);
    vSetDepthShades(4);
    const QImage four = engine.image();
    EXPECT_TRUE(near(four.pixel(400, 200), "DEPMD")) << std::hex << four.pixel(400, 200);
    vSetDeepContour(15);
    EXPECT_TRUE(near(engine.image().pixel(400, 200), "DEPDW"));
    int contour = 0;
    for (int y = 20; y < 240; y++)
        contour += near(four.pixel(160, y), "DEPSC") || near(four.pixel(159, y), "DEPSC");
    EXPECT_GT(contour, 200);

    vSetDepthShading(1);
    vSetDepthShadingColor(VOSSART_DEPTH_SHADING_BLUE);
    const QImage palette = engine.image();
    EXPECT_TRUE(near(palette.pixel(100, 200), "DEPVS")) << std::hex << palette.pixel(100, 200);
    EXPECT_FALSE(near(palette.pixel(400, 200), "DEPDW")) << std::hex << palette.pixel(400, 200);
    EXPECT_NE(palette.pixel(400, 200), four.pixel(400, 200));
    contour = 0;
    for (int y = 20; y < 240; y++)
        contour += near(palette.pixel(160, y), "DEPSC") || near(palette.pixel(159, y), "DEPSC");
    EXPECT_GT(contour, 200);
}

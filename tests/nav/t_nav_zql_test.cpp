// The live map over a chart pane (drawn from a shared grid filled here), its colour bar and the
// shared-data tile frames, drawn into an 800 x 480 image at the equator, one metre a pixel.

#include "nav/t_nav_zql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "base/gp_navig.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "livemap/u_socialdatamng.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_newdata.h"
#include "nav_unit.h"

namespace {

constexpr U16 kBg = 0x1234;
// The grid's depth of 20 m lies past the colour range: the last colour of palette 1, blue; its
// bottom value 5.0 past the hardness range: the last colour of hardness palette 1, orange.
constexpr S16 kDepth = 20 * 80, kBottom = 50;
constexpr COLOR kBlue = 0x001F, kOrange = (31 << 11) | ((100 >> 2) << 5);
// Half the grid's 1023 cells of a metre, in degrees (about 1024 pixels across).
constexpr double kGridHalf = 511.5 / 111177.4733520388;

class LiveMap : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
        G_BUFFERS_pCreateBitmap(800, 480, &m_bmp, m_pixels.data());
        m_nvi.pBitmap = &m_bmp;
        T_NAV_vBindContext(&m_nvi);
        m_nvi.nPixelsPerMMM = 1 << 20;
        m_nvi.nChartScale = 16;
        m_nvi.CenterOffset = POINT{400, 240};
        gr_ResetRotationContext(&m_nvi.RotContext);
        // Live settings as the task keeps them: the depth layer shown, opaque, without contours.
        for (const char* k : {"SACT", "SART", "SAHL", "SARH", "SAVL", "SARV"}) live(k, 0);
        for (const char* k : {"SABL", "SABR", "SACD", "SARD", "SACE", "SARE"}) live(k, 0);
        live("SABT", 1);
        live("SACL", 0);
        live("SAC1", 1);
        live("SABC", 1);
        live("SABI", 1);
        live("SABA", 3);
        H_DATABASE_bUpdateValueBoolean(FCC("SACH"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SCSL"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
        grid(kGridHalf);
        s_eCurrentMenu = 0;
        s_u32CurrentDepthUnit = U_METRES;
    }
    static void live(const char* k, U32 v) {
        T_NAV_bStoreLiveSetting(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v);
    }
    // A shared grid over the box of +-dHalf degrees about (lon0, 0), or none, filled with one
    // depth and bottom value, as a new surface.
    static void grid(double dHalf, double lon0 = 0, double lonWidth = -1) {
        QZShmGrid_Struct& g = QZShmGrid;
        g.bValid = g.bValidBT = dHalf > 0;
        g.bSurfaceIsRawData = FALSE;
        g.dLong[2] = g.dLong[3] = lon0 - (lonWidth < 0 ? dHalf : 0);
        g.dLong[0] = g.dLong[1] = lon0 + (lonWidth < 0 ? dHalf : lonWidth);
        g.dLat[2] = g.dLat[3] = -dHalf;
        g.dLat[0] = g.dLat[1] = dHalf;
        g.s32CurrentArray = 0;
        for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
            for (S32 y = 0; y < QZSHMGRID_SIZE; y++) {
                g.s16Depth0[x][y] = kDepth;
                g.s16BT0[x][y] = kBottom;
            }
        const S16 all[4] = {0, 1024, 0, 1024};
        memcpy(g.s16UpdateRangeTotalInTile, all, sizeof all);
        memcpy(g.s16UpdateRangeLast, all, sizeof all);
        g.u32SequencyNo += 10;
    }
    void render(BOOLEAN left = TRUE) { T_NAV_vRenderZQL(&m_nvi, &m_bmp, 0, 0, 0, 0, 800, 480, left); }
    U16 px(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(const_cast<BITMAP*>(&m_bmp), x, y); }
    bool blank() const {
        return std::all_of(m_pixels.begin(), m_pixels.end(), [](U32 v) { return v == kBg * 0x10001u; });
    }
    static bool redrawKey(const char (&k)[5]) {
        BOOLEAN b = FALSE;
        H_DATABASE_bFetchBoolean(FCC(k), &b);
        return b != FALSE;
    }

    std::vector<U32> m_pixels = std::vector<U32>(800 * 480 / 2, kBg * 0x10001u);
    BITMAP m_bmp{};
    NAV_VIEW_INFO m_nvi{};
};
TESSIX_PROCESS_PER_TEST(LiveMap);

TEST_F(LiveMap, NothingWithoutABitmapOrALayer) {
    T_NAV_vRenderZQL(&m_nvi, nullptr, 0, 0, 0, 0, 800, 480, TRUE);
    live("SACT", 100);  // fully transparent: off
    render();
    EXPECT_TRUE(blank());
    EXPECT_EQ(nullptr, T_NAV_pZQLOverlay(TRUE)->ps32QuarvisBuffer) << "no image taken";
    EXPECT_TRUE(redrawKey("CALL")) << "kept when no layer is drawn";
}

struct PlaceCase {
    const char* name;
    double half, lon0, lonWidth;
    bool drawn, callWritten;
};

class LiveMapPlace : public LiveMap, public ::testing::WithParamInterface<PlaceCase> {};
TESSIX_PROCESS_PER_TEST(LiveMapPlace);

TEST_P(LiveMapPlace, PlacedOnThePane) {
    const PlaceCase& c = GetParam();
    grid(c.half, c.lon0, c.lonWidth);
    render();
    EXPECT_EQ(c.drawn, px(400, 240) == kBlue);
    EXPECT_EQ(c.callWritten, !redrawKey("CALL"));
    EXPECT_TRUE(redrawKey("CACD")) << "the other pane's key";
    if (c.drawn) {
        EXPECT_EQ(15, s_s32hasQuarvisOnChartImageMain);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LiveMapPlace,
    ::testing::Values(PlaceCase{"OnScreen", kGridHalf, 0, -1, true, true},
                      PlaceCase{"NoGrid", 0, 0, -1, false, true},
                      PlaceCase{"WhollyLeftOfTheMargin", 0.0002, -0.0037, -1, false, false},
                      PlaceCase{"OnePixelColumn", 0.002, 0.0001, 0, false, false}),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

TEST_F(LiveMap, SettingsReachTheDepthRecord) {
    live("SACT", 30);
    H_DATABASE_bUpdateValueBoolean(FCC("SDH0"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SH10"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SHP0"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SWH0"), 4.5f, P_NORMAL);
    render();
    const ZQL_OVERLAY& z = *T_NAV_pZQLOverlay(TRUE);
    // Not the system's own charts: the highlight master counts as on.
    EXPECT_FALSE(z.m_bHighlightDepth);
    EXPECT_TRUE(z.m_bShallowWaterHighlight);
    EXPECT_DOUBLE_EQ(4.5, z.m_dShallowWaterHighlightMax);
    EXPECT_NEAR(0.7, z.m_dTransparency, 1e-9);
    EXPECT_EQ(800, z.s32ScreenW);
    EXPECT_NEAR(0, z.dChartCenterLat, 1e-9);
    // Grid cells per pixel: 1024 across the grid's 1024 pixels.
    EXPECT_NEAR(1.0, z.dScale, 0.01);
    EXPECT_EQ(z.dScale, z.dScale2);
}

// A frame that brings the image up to date takes the grid's new sequence number; a cheap one not.
TEST_F(LiveMap, AnOpenMenuReusesTwoFramesOfThree) {
    std::vector<bool> updated;
    const auto frame = [&] {
        QZShmGrid.u32SequencyNo++;
        render();
        updated.push_back(T_NAV_pZQLOverlay(TRUE)->u32SequencyNoLast == QZShmGrid.u32SequencyNo);
    };
    s_eCurrentMenu = 3;
    for (int i = 0; i < 6; i++) frame();
    s_bZQLSettingUpdated = TRUE;
    frame();
    s_eCurrentMenu = 0;
    frame();
    const std::vector<bool> expect = {false, false, true, false, false, true, true, true};
    EXPECT_EQ(expect, updated);
}

// The navigation task follows the open menu and the live-map settings while the view task draws
// the map: both sides run at once here, as on the unit.
TEST_F(LiveMap, MenuAndSettingNoticesMayComeWhileTheMapIsDrawn) {
    // Relaxed on purpose: the flag must not order the two tasks' work for the race checker.
    std::atomic<bool> done{false};
    std::thread nav([&] {
        for (U32 i = 0; !done.load(std::memory_order_relaxed); i++) {
            MESSAGE_NEW_DATA m{};
            m.FourCharId = FCC("CMNU");
            m.dbValue.u32Val = i % 2 ? 3 : 0;
            m.bValid = TRUE;
            T_NAV_vHandleNewData(&m);
            m.FourCharId = FCC("SACL");
            m.dbValue.u32Val = 0;
            T_NAV_vHandleNewData(&m);
        }
    });
    for (int i = 0; i < 20; i++) render();
    done.store(true, std::memory_order_relaxed);
    nav.join();
    s_eCurrentMenu = 0;
    s_bZQLSettingUpdated = FALSE;
    render();
    EXPECT_EQ(kBlue, px(400, 240)) << "the map is drawn";
}

TEST_F(LiveMap, ShadingOfTheMainPaneOrdersTheLayersOfBoth) {
    live("SABL", 1);
    live("SABR", 1);
    H_DATABASE_bUpdateValueBoolean(FCC("SARO"), TRUE, P_NORMAL);
    const struct {
        U32 sacd, sard;
        BOOLEAN left;
        COLOR top;
    } cases[] = {{1, 0, TRUE, kOrange}, {0, 1, TRUE, kBlue}, {1, 0, FALSE, kOrange}, {0, 1, FALSE, kBlue}};
    for (const auto& c : cases) {
        live("SACD", c.sacd);
        live("SARD", c.sard);
        render(c.left);
        EXPECT_EQ(c.top, px(400, 240)) << c.sacd << " " << (int)c.left;
    }
}

TEST_F(LiveMap, DeleteOfferedAtCloseRangeOverMappedData) {
    QZShmGrid.bSurfaceIsRawData = TRUE;
    H_DATABASE_bUpdateValueFloat(FCC("ICTD"), 0.001f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ICND"), 0.002f, P_NORMAL);
    const struct {
        BOOLEAN cursor;
        S32 ppm;
        BOOLEAN offered;
    } cases[] = {
        {TRUE, 1 << 20, TRUE}, {TRUE, 1 << 19, FALSE}, {FALSE, 1 << 20, FALSE}, {TRUE, 1 << 21, TRUE}};
    for (const auto& c : cases) {
        m_nvi.bCursorActive = c.cursor;
        m_nvi.nPixelsPerMMM = c.ppm;
        render();
        EXPECT_EQ(c.offered, s_bZQLDeleteMenuRegistered) << c.ppm;
    }
    EXPECT_NEAR(0.001, s_dZQLDeleteDataLat, 1e-6);
    EXPECT_NEAR(0.002, s_dZQLDeleteDataLong, 1e-6);
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), FALSE, P_NORMAL);
    // Two soundings of the active log: at the cursor, and 100 m north of it.
    DataFileMng_Struct& store = DataFileMng;
    const double lats[] = {0.001, 0.001 + 100.0 / 111195.0};
    for (int i = 0; i < 2; i++) {
        store.dActiveLogLat[i] = lats[i];
        store.dActiveLogLong[i] = 0.002;
        store.fActiveLogDpt[i] = 5.0f;
    }
    store.s32ActiveLogIndex = 2;
    LiveMapper.bMapDisplayed = TRUE;
    T_NAV_vDeleteZQLData();
    EXPECT_TRUE(redrawKey("CALL"));
    EXPECT_TRUE(s_bZQLSettingUpdated);
    EXPECT_EQ(store.s32ActiveLogIndex, 2) << "the live-mapping task deletes, at its next step";
    U_LIVEMAPPER_bUpdateManager();
    ASSERT_EQ(store.s32ActiveLogIndex, 1);
    EXPECT_DOUBLE_EQ(store.dActiveLogLat[0], lats[1]);
    EXPECT_FALSE(LiveMapper.bMapDisplayed) << "all raw soundings are drawn again";
}

// ---- Colour bar.

struct BarCase {
    S32 view;
    BOOLEAN rightPane, nup;
    S32 fromRight, y;
};

class ColorBar : public LiveMap, public ::testing::WithParamInterface<BarCase> {};
TESSIX_PROCESS_PER_TEST(ColorBar);

TEST_P(ColorBar, Position) {
    const BarCase& c = GetParam();
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), c.view, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNUP"), c.nup, P_NORMAL);
    const POINT p = T_NAV_ptZQLColorBarPosition(&m_bmp, &Quarvis_Range_ColorBar, c.rightPane);
    EXPECT_EQ(799 - Quarvis_Range_ColorBar.nWidth - c.fromRight, p.x);
    EXPECT_EQ(c.y, p.y);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ColorBar,
    ::testing::Values(BarCase{47, FALSE, TRUE, 10, 10}, BarCase{47, TRUE, TRUE, 10, 73},
                      BarCase{78, FALSE, TRUE, 10, 10}, BarCase{40, FALSE, FALSE, 10, 10},
                      BarCase{40, FALSE, TRUE, 10, 73}, BarCase{42, FALSE, FALSE, 10, 96},
                      BarCase{42, FALSE, TRUE, 123, 96}, BarCase{49, TRUE, TRUE, 123, 96}));

TEST_F(LiveMap, ColorBarImageAndRangeLabels) {
    const struct {
        U32 palette;
        const ICON* bar;
    } images[] = {{4, &Quarvis_Range_ColorBar},      {5, &Quarvis_Range_ColorBar},
                  {7, &Quarvis_Range_ColorBar},      {6, &Quarvis_Generic_Palette_4},
                  {34, &Quarvis_Generic_Palette_12}, {1, &Quarvis_Generic_Palette_1}};
    for (const auto& i : images) EXPECT_EQ(i.bar, T_NAV_pZQLDepthColorBar(i.palette)) << i.palette;

    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 40, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNUP"), FALSE, P_NORMAL);
    live("SACB", 1);
    live("SAC1", 4);
    s_u32CurrentDepthUnit = U_FATHOMS;
    H_DATABASE_bUpdateValueFloat(FCC("SACN"), 3.2f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SACX"), 20.0f, P_NORMAL);
    render();
    T_NAV_vRenderZQLColorBar(&m_nvi, FALSE);
    // Boxes of entry 237 as wide as the rounded fathoms "2" and "11" and 4 more, at the bar's ends.
    const S32 x = 799 - Quarvis_Range_ColorBar.nWidth - 10, w = Quarvis_Range_ColorBar.nWidth;
    auto run = [&](S32 from, S32 step) {
        S32 n = 0;
        while (px(from + n * step, 10) == COLOR_colEntry(237)) n++;
        return n;
    };
    const FONT_DEF* f = U_MENU_pBold14();
    EXPECT_EQ((S32)G_STRING_u32GetWidth(f, (const BYTE*)"2") + 4, run(x, 1));
    EXPECT_EQ((S32)G_STRING_u32GetWidth(f, (const BYTE*)"11") + 4, run(x + w - 3, -1));
}

// A depth bar explains the map's colours: a depth drawn in the map has its colour in the bar where
// the bar's range puts that depth, for every palette (those without a picture of their own draw
// palette 1's colours and show its bar).
TEST_F(LiveMap, DepthBarShowsTheColoursOfTheMap) {
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 40, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNUP"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SACN"), 0.0f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SACX"), 15.0f, P_NORMAL);
    live("SACB", 1);
    // The depth colours alone: no highlight band, no shallow-water colour.
    H_DATABASE_bUpdateValueBoolean(FCC("SH10"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SHP0"), FALSE, P_NORMAL);
    for (U32 palette : {1u, 2u, 3u, 6u, 11u, 33u, 34u, 4u, 20u}) {
        U32 colours[32];
        const U32 n = U_MAPGENERATOR_u32DepthPaletteColours((int)palette, colours, 32);
        ASSERT_GE(n, 7u);
        // Clear of the range labels at the bar's ends.
        for (U32 i : {n / 4, n / 2, 3 * n / 4}) {
            SCOPED_TRACE(testing::Message() << "palette " << palette << " colour " << i);
            live("SAC1", palette);
            // A depth in the middle of colour i's band of the 0-15 m range, everywhere.
            const S16 depth = (S16)((i + 0.5) * 15.0 * 80 / n);
            for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
                for (S32 y = 0; y < QZSHMGRID_SIZE; y++) QZShmGrid.s16Depth0[x][y] = depth;
            QZShmGrid.u32SequencyNo += 10;
            render();
            const U16 map = px(400, 240);
            T_NAV_vRenderZQLColorBar(&m_nvi, FALSE);
            // The bar runs its colours evenly between its frame's inner columns.
            const ICON* bar = T_NAV_pZQLDepthColorBar(palette);
            const S32 x0 = 799 - bar->nWidth - 10;
            const S32 at = 1 + (S32)std::lround((double)i * (bar->nWidth - 3) / (n - 1));
            // Within a step of each channel: the bar's column lies within half a pixel of the colour.
            const U16 shown = px(x0 + at, 10 + 9);
            const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
            EXPECT_TRUE(near(map >> 11, shown >> 11) && near((map >> 5) & 63, (shown >> 5) & 63) &&
                        near(map & 31, shown & 31))
                << std::hex << map << " " << shown;
        }
    }
}

TEST_F(LiveMap, BottomBarFallsBackForAPaletteOutsideItsTable) {
    H_DATABASE_bUpdateValueBoolean(FCC("SNUP"), FALSE, P_NORMAL);
    live("SACB", 2);
    live("SABL", 1);
    live("SABT", 1);
    live("SABC", 9);
    render();
    T_NAV_vRenderZQLColorBar(&m_nvi, FALSE);
    const ICON& expect = *g_ZQL_Hardness_Palette[3];  // the default, 4
    const U8* rgba = static_cast<const U8*>(expect.pBitmap) + 4 * (5 * expect.nWidth + 20);
    const COLOR c = (COLOR)((rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | rgba[2] >> 3);
    EXPECT_EQ(c, px(799 - expect.nWidth - 10 + 20, 10 + 5));
}

// A bar explains the soundings a pane shows: none for a grid without soundings or one off the
// pane, nor for a bottom layer whose grid holds no bottom values; and the chart task moves its
// scale out of the way only for a bar that is drawn.
TEST_F(LiveMap, ColorBarOnlyOverSoundingsOfItsLayer) {
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 40, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SNUP"), FALSE, P_NORMAL);
    live("SABL", 1);
    const S32 barX = 799 - Quarvis_Generic_Palette_1.nWidth - 10;
    // Whether the pane's bar is drawn; will: whether the chart task is told a bar comes, which
    // follows the main pane's depth layer whatever the bar shows.
    const auto bar = [&](U32 mode, bool will) {
        live("SACB", mode);
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        render();
        s_s32hasQuarvisOnChartImageMain = 15;
        EXPECT_EQ(will, T_NAV_bWillRenderZQLColorBar() != FALSE) << mode;
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        T_NAV_vRenderZQLColorBar(&m_nvi, FALSE);
        return px(barX + 1, 10) != kBg;
    };
    EXPECT_TRUE(bar(1, true)) << "depth soundings on the pane";
    EXPECT_TRUE(bar(2, true)) << "bottom values on the pane";
    // Soundings without a bottom value: the depth map shows, the bottom layer has nothing.
    for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
        for (S32 y = 0; y < QZSHMGRID_SIZE; y++) QZShmGrid.s16BT0[x][y] = -1;
    QZShmGrid.u32SequencyNo += 10;
    EXPECT_TRUE(bar(1, true));
    EXPECT_FALSE(bar(2, true)) << "no bottom values";
    // A grid with no soundings at all, as before anything was recorded.
    for (S32 x = 0; x < QZSHMGRID_SIZE; x++)
        for (S32 y = 0; y < QZSHMGRID_SIZE; y++) QZShmGrid.s16Depth0[x][y] = -1;
    QZShmGrid.u32SequencyNo += 10;
    EXPECT_FALSE(bar(1, false)) << "no soundings";
    // Soundings again, but the grid lies off the pane.
    grid(0.0002, -0.0037);
    EXPECT_FALSE(bar(1, false)) << "off the pane";
    grid(kGridHalf);
    EXPECT_TRUE(bar(1, true));
}

TEST_F(LiveMap, WillRenderLooksAtTheMainPanesSettings) {
    render();
    const struct {
        S32 main, right;
        U32 transparency;
        BOOLEAN shown, expect;
    } cases[] = {
        {15, 0, 0, TRUE, TRUE}, {0, 0, 0, TRUE, FALSE}, {15, 0, 100, TRUE, FALSE}, {15, 0, 0, FALSE, FALSE}};
    for (const auto& c : cases) {
        s_s32hasQuarvisOnChartImageMain = c.main;
        s_s32hasQuarvisOnChartImageRight = c.right;
        live("SACT", c.transparency);
        s_bShowZQLData = c.shown;
        EXPECT_EQ(c.expect, T_NAV_bWillRenderZQLColorBar()) << c.main << " " << c.right;
    }
}

// ---- Shared-data tile frames.

// The inventory holds these zoom-15 tiles; frames may be drawn.
void inventory(std::vector<std::pair<U32, U32>> tiles) {
    U32 n = 0;
    for (const auto& t : tiles)
        SocialDataMng.u32InventoryQK[n++] = U_SOCIALDATAMNG_u32QuadKey(t.first, t.second);
    std::sort(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + n);
    SocialDataMng.u32InventoryEntries = n;
    SocialDataMng.bDisplaySocialFrames = TRUE;
}

class TileFrames : public LiveMap {
protected:
    void view(double lat, double lon, double metresPerPixel) {
        const POSITION p{lat, lon};
        nv_DegrToMeter(&p, &m_nvi.ptCenterMM);
        m_nvi.nPixelsPerMMM = (S32)std::lround(1048576.0 / metresPerPixel);
    }
    POINT pixel(double lat, double lon) const {
        const POSITION p{lat, lon};
        POINT mm;
        nv_DegrToMeter(&p, &mm);
        POINT o = T_NAV_ptOffset(&m_nvi, mm);
        U_NAV_vConvertMMToPixel(&o, &m_nvi.RotContext, &m_nvi.CenterOffset, m_nvi.nPixelsPerMMM);
        return o;
    }
    bool line(POINT a, POINT b) const {
        for (int i = 1; i < 10; i++) {
            const S32 x = a.x + (b.x - a.x) * i / 10, y = a.y + (b.y - a.y) * i / 10;
            bool hit = false;
            for (S32 j = -1; j <= 1; j++)
                for (S32 k = -1; k <= 1; k++) hit = hit || px(x + k, y + j) == COLOR_colEntry(148 + 9);
            if (!hit) return false;
        }
        return true;
    }
};
TESSIX_PROCESS_PER_TEST(TileFrames);

TEST_F(TileFrames, TilesAcrossTheDateLineLieSideBySide) {
    // Two tiles of zoom 15 on either side of longitude 180, just south of the equator.
    inventory({{32767, 16384}, {0, 16384}});
    live("SACE", 1);
    view(-0.005, 179.995, 10);
    T_NAV_vRenderSocialFrames(&m_nvi, TRUE);
    const double w = 360.0 / 32768, south = -std::atan(std::sinh(2 * M_PI / 32768)) * 180 / M_PI;
    const POINT nw = pixel(0, 180 - w), ne = pixel(0, -180 + w), sw = pixel(south, 180 - w),
                se = pixel(south, -180 + w), n = pixel(0, 180), s = pixel(south, 180);
    ASSERT_GT(ne.x, nw.x + 200) << "wrapped next to the centre";
    EXPECT_TRUE(line(nw, ne));
    EXPECT_TRUE(line(sw, se));
    EXPECT_TRUE(line(nw, sw));
    EXPECT_TRUE(line(n, s));
    EXPECT_TRUE(line(ne, se));
    EXPECT_FALSE(line(pixel(0, 180 - 2 * w), pixel(south, 180 - 2 * w))) << "no tile west of them";
}

TEST_F(TileFrames, NothingWithTheOptionOffOrOutOfRange) {
    inventory({{16384, 16383}});
    const struct {
        U32 option;
        double mpp;
        bool drawn;
    } cases[] = {{1, 10, true}, {0, 10, false}, {1, 2, false}, {1, 900, false}};
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        live("SACE", c.option);
        view(0.005, 0.005, c.mpp);
        T_NAV_vRenderSocialFrames(&m_nvi, TRUE);
        EXPECT_EQ(c.drawn, !blank()) << c.option << " " << c.mpp;
    }
}

}  // namespace

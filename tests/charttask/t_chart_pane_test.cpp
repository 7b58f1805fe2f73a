// The chart pane over a generated vector chart card, as the unit composes it from the chart task's
// image, against vkit_plot's picture of the same view in the day and the night palettes; and the
// pane while the boat passes the corner of the card's map.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_placement.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/vector_charts.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/u_mail.h"
#include "vectorkit/pl_priv.h"

TESSIX_PROCESS_PER_TEST(ChartPane);
// The panes are drawn as the view task draws them.
TESSIX_LEND_UNIT_TASK(VIEWTASK);

namespace chart_pane_test {

constexpr S32 kWidth = 800, kHeight = 480;
// The page before the pane is drawn: a colour no palette holds, so that a pixel left unpainted shows.
constexpr U16 kUnpainted = 0xF81F;
// The generator's map of depth areas and land: 59.9 N to 60.3 N, 24.5 E to 25.3 E.
constexpr double kSouth = 59.9, kWest = 24.5;

void setU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL);
}
void setS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL);
}

// Mercator metres of a position, as the receiver's fix gives them.
POINT metres(double lat, double lon) {
    POSITION p = {lat, lon};
    POINT m{};
    nv_DegrToMeter(&p, &m);
    return m;
}

class ChartPane : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        m_page = G_BUFFERS_pCreateBitmap(kWidth, kHeight, nullptr, nullptr);
        gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
        T_NAV_vRegisterNavBitmaps();
        ASSERT_FALSE(GL_bIsError(plt_InstallPatternsAndBitmaps()));
        T_CHART_vResetChartView();
        for (const char* k : {"SNWD", "SNWP", "SAIS", "SNUP", "ICAC", "SCCP", "SLBL", "SCOR", "INIP", "SVOS",
                              "SCON", "SCOT", "SAZM", "CACD", "SDBO"})
            H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
        setS32("CVEW", CHART_VIEW_PRIORITY);
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 0.0f, P_NORMAL);
        setU32("IPFI", 1);
        U_CHART_CACHE_vInit();
        T_CHART_vClearChartTables();
        T_CHART_vSetDefaultSettings(FALSE);
        T_CHART_vSetTresset(CHART_SELECT_AUTO);
        T_CHART_vInitChartImages();
        L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    }
    // The generator's card of depth areas and land in slot 0, read as the chart task reads it at its
    // start (the vector kit draws it), in the day palettes.
    void loadCard() {
        const std::string charts = tessix_test::cardChartFolder(m_root.path(), 0);
        std::filesystem::create_directories(charts);
        m_chart = charts + "/AREAS.ZV1";
        std::string out;
        ASSERT_EQ(
            tessix_test::runProgram(
                {"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen", "--areas", m_chart},
                "", &out),
            0)
            << out;
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
        ASSERT_TRUE(U_CHART_GENERIC_bIsChartZadavezor());
        palette(1);
    }
    // chart_gen's engine base map in the internal chart folder and no card: the engine draws.
    void loadBaseMap() {
        m_chart = m_root.path() + "/usr/tessix/Vossart";
        std::filesystem::create_directories(m_chart);
        std::string out;
        ASSERT_EQ(tessix_test::runProgram({CHART_GEN_BIN, "basemap", m_chart}, "", &out), 0) << out;
        tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
        ASSERT_TRUE(U_CHART_GENERIC_bIsChartVossart());
        palette(1);
    }
    void TearDown() override {
        G_BUFFERS_vFreeBitmap(m_page);
        T_CHART_vClearChartTables();
        T_CHART_vFreeAll();
        U_CHART_CACHE_vInit();
        gr_SetColorPalette(nullptr);
    }

    // The night-mode setting as the chart task takes its change: palettes, images and pictures anew.
    void palette(U32 spal) {
        setU32("SPAL", spal);
        auto* m = U_MAIL_pNew<MESSAGE_NEW_DATA>(CMD_ID_NEW_DATA);
        m->FourCharId = FCC("SPAL");
        m->dbValue.u32Val = spal;
        m->bValid = TRUE;
        U_MAIL_bPost(M_CHART, m, MSG_PRIORITY_NORMAL);
        tessix_test::vRunAsTask(CHARTTASK, [] {
            T_CHART_vHandleMail(FALSE);
            // The task's loop flushes the images the mail asked it to after every wake-up.
            T_CHART_vInvalidateChartImages();
        });
    }

    // The boat at a position; the chart task's render tick for the main window at the scale, then the
    // pane composed from what it rendered, over a page of kUnpainted.
    void draw(double lat, double lon, S32 scale) {
        const POINT m = metres(lat, lon);
        setS32("ILAT", m.y);
        setS32("ILON", m.x);
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0.0f, P_NORMAL);
        compose(scale);
    }
    // The chart task's render tick and the pane, wherever the settings put the boat.
    void compose(S32 scale) {
        setS32("SNCS", scale);
        tessix_test::vRunAsTask(CHARTTASK,
                                [scale] { T_CHART_bBackgroundRender((U32)scale, CHART_TYPE_MAIN, TRUE); });
        G_BMP_vSet(m_page, kUnpainted);
        WINDOW_SPECIFICATION w{};
        w.currentLayer = CHART_VIEW_PRIORITY;
        w.activeWindow = SPLIT_FULL_WINDOW;
        w.drawWindowType = SPLIT_FULL_WINDOW;
        w.drawWindow.s32ClipLeft = 0;
        w.drawWindow.s32ClipRight = kWidth - 1;
        w.drawWindow.s32ClipBottom = 0;
        w.drawWindow.s32ClipTop = kHeight - 1;
        // The view task draws the panes; its fast maps read the card under its recovery point.
        tessix_test::vRunAsTask(VIEWTASK, [&] { T_CHART_vDrawChartView(m_page, &w); });
    }

    // The pane's pixel at (x, y), y counting up.
    U16 px(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(m_page, x, y); }

    BITMAP* m_page = nullptr;
    std::string m_chart;
};

// What the overlays cover in an 800 x 480 pane, y up: the boat in the middle, the scale bar on the
// left, the orientation box at the lower right, the status strings at the upper right.
bool bOverlay(S32 x, S32 y) {
    return (std::abs(x - kWidth / 2) <= 12 && std::abs(y - kHeight / 2) <= 12) ||
           (x < 90 && y > 160 && y < 320) || (x > 700 && y < 60) || (x > 600 && y > 440);
}

// A tool's picture (RGB565, rows top first) and where the pane's lower-left pixel lies in it.
struct Picture {
    std::vector<U16> pixels;
    S32 width = 0, height = 0, left = 0, bottom = 0;
    U16 at(S32 x, S32 y) const {
        return pixels[(size_t)(height - 1 - (bottom + y)) * (size_t)width + (size_t)(left + x)];
    }
};

bool bReadPicture(const std::string& png, S32 width, S32 height, Picture* p) {
    p->pixels.assign((size_t)width * (size_t)height, 0);
    p->width = width;
    p->height = height;
    p->left = (width - kWidth) / 2;
    p->bottom = (height - kHeight) / 2;
    return G_PNG_bReadRGB565(png.c_str(), p->pixels.data(), (U32)width, (U32)height, (U32)width) != FALSE;
}

// The pane against a tool's picture of the same window. The two put the window's middle on a whole
// pixel each in its own way, so an outline may lie one pixel apart: every pixel outside the
// overlays must show its colour in the tool's picture at most one pixel away, and at least 99 % of
// them at the same place.
void vExpectAlike(BITMAP* pane, const Picture& tool, const std::string& name) {
    int compared = 0, same = 0, far = 0;
    std::set<U16> colours;
    for (S32 y = 1; y < kHeight - 1; y++)
        for (S32 x = 1; x < kWidth - 1; x++) {
            if (bOverlay(x, y)) continue;
            const U16 p = *G_PIXEL_pu16Logical(pane, x, y);
            compared++;
            colours.insert(p);
            if (p == tool.at(x, y)) {
                same++;
                continue;
            }
            bool near = false;
            for (S32 dy = -1; dy <= 1 && !near; dy++)
                for (S32 dx = -1; dx <= 1 && !near; dx++) near = tool.at(x + dx, y + dy) == p;
            if (!near && far++ < 5)
                ADD_FAILURE() << name << ": pane " << std::hex << p << " at " << std::dec << x << "," << y
                              << ", tool " << std::hex << tool.at(x, y);
        }
    EXPECT_EQ(far, 0) << name;
    EXPECT_GE(same * 100, compared * 99) << name << ": " << same << " of " << compared;
    // The chart shows more than its background: land and water areas in their colours.
    EXPECT_GE(colours.size(), 3u) << name;
    EXPECT_EQ(colours.count(kUnpainted), 0u) << name;
}

// The card's pane against vkit_plot's picture of the same window: the chart task's zoom for a scale s
// is the plotter's for a range of 2^(s - 15) nautical miles on this card, both in the US presentation
// with the unit's safety depth (5 m) and its soundings, sectors and detail; day and night are the
// palettes of "SPAL" 1 and 3. Scales at which the map is not over-zoomed: there the chart task
// centres its image on the map's coarser pixels, which moves outlines by more than a pane pixel.
TEST_F(ChartPane, DrawsTheCardAsTheToolDrawsTheSameView) {
    loadCard();
    struct Case {
        const char* name;
        U32 spal;
        S32 scale;
        double lat, lon;
    };
    const Case cases[] = {
        {"day, scale 16 over the depth areas", 1, 16, 60.02, 24.76},
        {"night, scale 16", 3, 16, 60.02, 24.76},
        {"day, scale 17 over land and depth areas", 1, 17, 60.05, 24.73},
        {"night, scale 17", 3, 17, 60.05, 24.73},
    };
    for (const Case& c : cases) {
        palette(c.spal);
        draw(c.lat, c.lon, c.scale);
        const std::string png = m_root.file(std::string("plot") + std::to_string(&c - cases) + ".png");
        std::vector<std::string> argv = {VKIT_PLOT_BIN,
                                         m_chart,
                                         "--centre",
                                         std::to_string(c.lat) + "," + std::to_string(c.lon),
                                         "--range",
                                         std::to_string(std::ldexp(1.0, c.scale - 15)),
                                         "--us",
                                         "--safety",
                                         "5",
                                         "-o",
                                         png};
        if (c.spal == 3) argv.insert(argv.end() - 2, "--night");
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0) << c.name;
        Picture tool;
        ASSERT_TRUE(bReadPicture(png, kWidth, kHeight, &tool)) << c.name;
        vExpectAlike(m_page, tool, c.name);
    }
}

// The engine's base map in the pane against chart_render's 1024 x 768 frame of the same view (the
// pane shows its middle), at the pane's Mercator metres a pixel. Night mode asks the engine for its
// night theme by name; with the US presentation ("SCSY" 1) the sample map has one ("Night_USA").
TEST_F(ChartPane, DrawsTheEngineChartAsChartRenderDraws) {
    loadBaseMap();
    setU32("SCSY", 1);
    struct Case {
        const char* name;
        U32 spal;
        const char* theme;
        S32 scale;
    };
    const Case cases[] = {{"day, scale 24", 1, "Day_USA", 24}, {"night, scale 24", 3, "Night_USA", 24}};
    const double lat = 56.3, lon = -50.4;
    std::set<U16> land;
    for (const Case& c : cases) {
        palette(c.spal);
        // The first render is the engine's fast pass, the next its detailed one.
        draw(lat, lon, c.scale);
        draw(lat, lon, c.scale);
        const std::string png = m_root.file(std::string("frame") + std::to_string(&c - cases) + ".png");
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(
                      {CHART_RENDER_BIN, m_chart, "--center", std::to_string(lat) + "," + std::to_string(lon),
                       "--mpp", std::to_string(std::ldexp(1.0, c.scale - 12)), "--size", "1024x768",
                       "--theme", c.theme, "--out", png},
                      "", &out),
                  0)
            << c.name << out;
        Picture tool;
        ASSERT_TRUE(bReadPicture(png, 1024, 768, &tool)) << c.name;
        vExpectAlike(m_page, tool, c.name);
        land.insert(px(200, 420));
    }
    EXPECT_EQ(land.size(), 2u) << "night draws the land in other colours than day";
}

// The boat moving north on the engine chart, each step from where the last image was drawn: the
// image is 1024 x 768 about its centre, so the 480 rows of the pane fit in it for 144 pixels of the
// boat's way. Past that an image still reaches the pane, but only in part, and the pane would paint
// the rest as margin; the chart task draws the view anew, whose image covers the pane again.
TEST_F(ChartPane, TheEngineChartIsDrawnAgainOnceItsImageNoLongerCoversThePane) {
    loadBaseMap();
    constexpr S32 kScale = 16;
    const POINT start = metres(56.3, -50.4);
    draw(56.3, -50.4, kScale);
    draw(56.3, -50.4, kScale);
    // The image found for a centre: whether it covers the pane, and its pixels a 2^20 Mercator metres.
    auto lookUp = [this](POINT at, BOOLEAN* covered, S32* pixelsPerMMM) {
        BOOLEAN overzoom = FALSE, complete = FALSE, found = FALSE;
        tessix_test::vRunAsTask(VIEWTASK, [&] {
            NAV_VIEW_INFO v{};
            v.pBitmap = m_page;
            v.ptCenterMM = v.ptOffsetCenterMM = at;
            v.nChartScale = kScale;
            v.CenterOffset = {kWidth / 2, kHeight / 2};
            v.nWindowWidth = kWidth;
            v.nWindowHeight = kHeight;
            found = T_CHART_bRenderingAvailable(&v, 0, 0, &overzoom, covered, &complete, TRUE, FALSE,
                                                CHART_TYPE_MAIN);
            *pixelsPerMMM = v.nPixelsPerMMM;
        });
        return found != FALSE;
    };
    BOOLEAN covered = FALSE;
    S32 ppm = 0;
    ASSERT_TRUE(lookUp(start, &covered, &ppm));
    ASSERT_TRUE(covered);
    ASSERT_GT(ppm, 0);
    struct Step {
        S32 northPixels;
        const char* what;
    };
    const Step steps[] = {{100, "inside the first image"},
                          {200, "where the first image reaches the pane only in part"},
                          {300, "in part again, from the second image"},
                          {900, "past every image drawn"}};
    S64 north = 0;
    for (const Step& s : steps) {
        north += ((S64)s.northPixels << 20) / ppm;
        const POINT at = {start.x, (S32)(start.y + north)};
        setS32("ILAT", at.y);
        setS32("ILON", at.x);
        tessix_test::vRunAsTask(CHARTTASK,
                                [] { T_CHART_bBackgroundRender((U32)kScale, CHART_TYPE_MAIN, TRUE); });
        S32 unused = 0;
        EXPECT_TRUE(lookUp(at, &covered, &unused)) << s.what;
        EXPECT_TRUE(covered) << s.what << ": the pane is not covered";
    }
}

// Without a receiver (no fix indicator at all) the pane shows the chart where the boat was last known
// to be, else at the unit's default place, as the chart task renders it there for the pane: the
// picture a fix at that place gives, without the boat. Knowing no place, the plain pane.
TEST_F(ChartPane, WithoutAReceiverThePaneShowsTheChartAtTheLastKnownPlace) {
    loadBaseMap();
    constexpr S32 kScale = 24;
    const double lat = 56.3, lon = -50.4;
    const POINT place = metres(lat, lon);
    // The first render is the engine's fast pass, the next its detailed one.
    draw(lat, lon, kScale);
    draw(lat, lon, kScale);
    std::vector<U16> withFix;
    for (S32 y = 0; y < kHeight; y++)
        for (S32 x = 0; x < kWidth; x++) withFix.push_back(px(x, y));
    for (const char* k : {"IPFI", "ILAT", "ILON", "IHDG", "SLAT", "SLON", "SNLT", "SNLN"})
        H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
    struct Case {
        const char* name;
        const char *latKey, *lonKey;  // where the place is known; none: nowhere
    };
    for (const Case& c :
         {Case{"the last position", "SLAT", "SLON"}, Case{"the default place", "SNLT", "SNLN"},
          Case{"no place known", nullptr, nullptr}}) {
        for (const char* k : {"SLAT", "SLON", "SNLT", "SNLN"})
            H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
        if (c.latKey) {
            H_DATABASE_bUpdateEverythingS32(
                MAKE_FOURCHARID(c.latKey[0], c.latKey[1], c.latKey[2], c.latKey[3]), place.y, P_NORMAL,
                D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
            H_DATABASE_bUpdateEverythingS32(
                MAKE_FOURCHARID(c.lonKey[0], c.lonKey[1], c.lonKey[2], c.lonKey[3]), place.x, P_NORMAL,
                D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
        }
        // Drawn afresh: neither the fix's images nor its saved picture stand in.
        tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vInvalidateChartImages(); });
        T_CHART_vResetChartView();
        compose(kScale);
        compose(kScale);
        int compared = 0, same = 0, boat = 0, plain = 0;
        for (S32 y = 0; y < kHeight; y++)
            for (S32 x = 0; x < kWidth; x++) {
                const U16 p = px(x, y), f = withFix[(size_t)y * kWidth + x];
                plain += p == COLOR_colEntry(T_CHART_BACKGROUND_ENTRY);
                if (std::abs(x - kWidth / 2) <= 12 && std::abs(y - kHeight / 2) <= 12) boat += p != f;
                if (bOverlay(x, y)) continue;
                compared++;
                same += p == f;
            }
        if (!c.latKey) {
            EXPECT_EQ(plain, kWidth * kHeight) << c.name;
            continue;
        }
        EXPECT_GE(same * 1000, compared * 995) << c.name << ": " << same << " of " << compared;
        EXPECT_GT(boat, 20) << c.name << ": where the fix put the boat, the chart";
        EXPECT_LT(plain * 2, kWidth * kHeight) << c.name << ": the chart, not the plain pane";
    }
}

// The boat passes the south-west corner of the card's only map, where the chart has no areas: with
// the map holding the whole pane, with the map's view clamped to its corner (the image reaches the
// pane only in part, the margins painted beside it), and past the corner (no map for the centre:
// the plain pane with its grid and "No Chart"). Everywhere the pane shows the chart background of
// the palette, in the image beyond the map's edge as in the margins and the plain pane, broken only
// by the map's outline and the plain pane's grid; nothing is left unpainted.
TEST_F(ChartPane, PastTheMapsCornerThePaneShowsTheChartBackground) {
    loadCard();
    struct Step {
        double lat, lon;
        bool noChart;
    };
    const Step steps[] = {
        {kSouth + 0.05, kWest + 0.15, false},   {kSouth + 0.01, kWest + 0.03, false},
        {kSouth + 0.001, kWest + 0.001, false}, {kSouth - 0.001, kWest - 0.001, true},
        {kSouth - 0.03, kWest - 0.1, true},
    };
    for (U32 spal : {1u, 3u}) {
        palette(spal);
        const U16 background = COLOR_colEntry(T_CHART_BACKGROUND_ENTRY);
        const std::set<U16> lines = {COLOR_colEntry(COLOR_RASTER_PALETTE_INDEX + T_CHART_BORDER_COLOUR),
                                     COLOR_colEntry(COLOR_RASTER_PALETTE_INDEX + T_CHART_GRID_DEGREE),
                                     COLOR_colEntry(COLOR_RASTER_PALETTE_INDEX + T_CHART_GRID_MINUTE),
                                     COLOR_colEntry(COLOR_RASTER_PALETTE_INDEX + T_CHART_GRID_OTHER)};
        for (const Step& s : steps) {
            draw(s.lat, s.lon, 16);
            const std::string where = std::string(spal == 3 ? "night" : "day") + " at " +
                                      std::to_string(s.lat) + "," + std::to_string(s.lon);
            EXPECT_EQ(T_CHART_sViewFlags().bNoChart != FALSE, s.noChart) << where;
            int ground = 0, other = 0, unpainted = 0, compared = 0;
            for (S32 y = 0; y < kHeight; y++)
                for (S32 x = 0; x < kWidth; x++) {
                    const U16 p = px(x, y);
                    unpainted += p == kUnpainted;
                    if (bOverlay(x, y)) continue;
                    compared++;
                    if (p == background)
                        ground++;
                    else if (!lines.count(p) && other++ < 3)
                        ADD_FAILURE()
                            << where << ": " << std::hex << p << " at " << std::dec << x << "," << y;
                }
            EXPECT_EQ(unpainted, 0) << where;
            EXPECT_EQ(other, 0) << where;
            EXPECT_GE(ground * 10, compared * 9) << where;
        }
    }
}

// Panes composed from the chart task's images while the chart task renders, discards and renders
// them again, each on its own thread: a pane copies only an image that is drawn, and the chart task
// takes it for another render only once the copy is done (ThreadSanitizer sees pixels or records
// that the two touch at once).
TEST_F(ChartPane, PanesComposedWhileTheChartTaskRenders) {
    loadCard();
    const POINT m = metres(kSouth + 0.2, kWest + 0.4);
    setS32("ILAT", m.y);
    setS32("ILON", m.x);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0.0f, P_NORMAL);
    T_CHART_vSetPlacementView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    T_CHART_vSetBorderPixels(kWidth / 2, kWidth / 2, kHeight / 2, kHeight / 2);
    std::atomic<bool> rendered{false};
    std::atomic<int> panes{0};
    constexpr int kPanes = 4;
    tessix_test::TaskRunner chart(CHARTTASK, [&] {
        // A dozen rounds at least, and on until the view has composed panes from them: on a loaded
        // machine the view's thread may first run once a dozen are done. The minute is only there
        // so that a fault fails the test instead of hanging it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int i = 0; i < 12 || (panes < kPanes && std::chrono::steady_clock::now() < giveUp); i++) {
            T_CHART_bBackgroundRender((U32)(14 + i % 2), CHART_TYPE_MAIN, TRUE);
            // Every third round the images go back to the free list and are drawn again.
            if (i % 3 == 2) T_CHART_vInvalidateChartImages();
        }
        rendered = true;
    });
    tessix_test::TaskRunner view(VIEWTASK, [&] {
        BITMAP* pane = G_BUFFERS_pCreateBitmap(kWidth, kHeight, nullptr, nullptr);
        for (S32 k = 0; !rendered; k++) {
            NAV_VIEW_INFO v{};
            v.pBitmap = pane;
            v.ptCenterMM = v.ptOffsetCenterMM = m;
            v.nChartScale = 14 + k % 2;
            v.CenterOffset = {kWidth / 2, kHeight / 2};
            v.nWindowWidth = kWidth;
            v.nWindowHeight = kHeight;
            BOOLEAN overzoom = FALSE, covered = FALSE, complete = FALSE;
            if (T_CHART_bRenderingAvailable(&v, 0, 0, &overzoom, &covered, &complete, TRUE, FALSE,
                                            CHART_TYPE_MAIN)) {
                panes++;
                // What a pane shows of a handed-over image is finished.
                EXPECT_TRUE(complete);
            }
        }
        G_BUFFERS_vFreeBitmap(pane);
    });
    chart.Join();
    view.Join();
    EXPECT_GE(panes.load(), kPanes);
}

}  // namespace chart_pane_test

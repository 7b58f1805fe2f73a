#include "history/t_n_history_readouts.h"

#include <math.h>

#include "history/cursor_fixture.h"

namespace {

using history_test::CursorTest;

// Positions in the chart kit's Mercator metres, made from degrees outside the code with the
// forward formula the kit documents (y = ln(tan((atan(tan(lat) * 0.9932811555305968) + pi/2) / 2))
// * 6378388, x = lon * 111323.8715697006, both rounded), in Python:
//   52.5 N 13.25 E -> y 6857241, x 1475041.
constexpr S32 kLat52 = 6857241, kLon13 = 1475041;
// Latitude word with scale-table index (|y| + 32768) >> 16 = 50, where the table holds 1160
// Mercator metres per 1024 m; the inverse formula gives 28.38069502 N there, and
// x 1000023 -> 8.98300594 E, x 1000000 -> 8.98279934 E, y 3276777 -> 28.38051229 N.
constexpr S32 kLat28 = 3276800, kLon9 = 1000000;

constexpr float kUnset = -999.0f;

class Readouts : public CursorTest {
protected:
    void SetUp() override {
        CursorTest::SetUp();
        for (const char* k : {"ICCD", "ICDP", "ICTD", "ICND"})
            H_DATABASE_bUpdateValueFloat(history_test::fourcc(k), kUnset, P_NORMAL);
        for (const char* k : {"ICPX", "ICPY", "ICLN", "ICLT"})
            H_DATABASE_bUpdateValueS32(history_test::fourcc(k), -1, P_NORMAL);
        L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    }
    static TSU_STORE_COLUMN& column(BEAM b, U32 i) { return g_sHistory.TSUStore[b].aTsuStore[i]; }
    static void putColumn(BEAM b, U32 i, float depth, S32 lon, S32 lat, bool valid = true,
                          HEADING_SOURCE source = HEADING_SOURCE_GPS, float heading = 0) {
        TSU_STORE_COLUMN& c = column(b, i);
        c.fDepthMetres = depth;
        c.Location = {valid, lon, lat};
        c.HeadingSource = source;
        c.fHeadingTrueDegrees = heading;
    }
    static void range(U32 w, float upper, float lower) {
        win(w).fUpperDisplayedMetres = upper;
        win(w).fLowerDisplayedMetres = lower;
    }
    static void at(S32 x, S32 y) {
        T_N_HISTORY_vSetCursorPosition(POINT{x, y});
        vUpdateCursorReadouts();
    }
    static bool viewUpdated() {
        const bool fired = L_SEMA_GetWaitingTaskID(SEMA_VIEW_UPDATE) == -lsSEMA_DONE;
        L_SEMA_SetPending(SEMA_VIEW_UPDATE);
        return fired;
    }
};

TEST_F(Readouts, TheColumnUnderTheCursorOfAHorizontalPane) {
    struct Case {
        LAYER_ID view;
        S32 x, y;
        U32 next;   // the store's next free column
        U32 index;  // the column read
        float iccd;
    };
    // Window 0 shows 0..30 m over rows 0..479: depth = 30 - 30 * y / 479.
    const Case cases[] = {
        {SONAR_VIEW_PRIORITY, 799, 240, 0, 819, 14.968685f},  // the newest column wraps to 819
        {SONAR_VIEW_PRIORITY, 799, 479, 5, 4, 0.0f},
        {SONAR_VIEW_PRIORITY, 700, 0, 0, 720, 30.0f},
        {SONAR_VIEW_PRIORITY, 0, 100, 0, 20, 23.736952f},
        {SONAR_VIEW_PRIORITY, 700, 240, 100, 0, 14.968685f},
        {SONAR_VIEW_PRIORITY, 698, 240, 100, 818, 14.968685f},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, 477, 240, 0, 819, 14.968685f},  // left beam ends at 477
        {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, 478, 240, 0, 498, 14.968685f},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, 734, 240, 10, 9, 14.968685f},  // strip of 66 px
    };
    for (const Case& c : cases) {
        pane(c.view,
             c.view == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ? SPLIT_RIGHT_WINDOW : SPLIT_FULL_WINDOW);
        win(0).Beam = 1;
        range(0, 0, 30);
        range(1, 0, 30);  // the zoom pane of view 69 reads window 1
        cursorWindow(0, 479, 799, 0);
        g_sHistory.TSUStore[1].u32NextFreeColumn = c.next;
        for (U32 i = 0; i < TSU_STORE_COLUMNS; i++) putColumn(1, i, 1.0f + 0.01f * i, kLon9 + (S32)i, kLat28);
        at(c.x, c.y);
        EXPECT_EQ(getS32("ICPX"), c.x);
        EXPECT_EQ(getS32("ICPY"), c.y);
        EXPECT_NEAR(getFloat("ICDP"), 1.0f + 0.01f * c.index, 1e-5) << c.view << " x " << c.x;
        EXPECT_EQ(getS32("ICLN"), kLon9 + (S32)c.index) << c.view << " x " << c.x;
        EXPECT_EQ(getS32("ICLT"), kLat28);
        EXPECT_NEAR(getFloat("ICCD"), c.iccd, 1e-4) << c.view << " y " << c.y;
        EXPECT_EQ(getU32("ICLV"), 1u);
        EXPECT_TRUE(viewUpdated());
    }
}

TEST_F(Readouts, PositionInTheChosenDatumAndFromTheBoat) {
    pane(SONAR_VIEW_PRIORITY);
    win(0).Beam = 0;
    cursorWindow(0, 479, 799, 0);
    g_sHistory.TSUStore[0].u32NextFreeColumn = 0;
    putColumn(0, 819, 8.0f, kLon13, kLat52);
    setS32("ILAT", kLat52);
    setS32("ILON", kLon13 - 1000);
    struct Case {
        S32 datum;  // "SDTM", -1: none
        double lat, lon;
    };
    // European 1950 (datum 2): standard Molodensky from WGS 84 onto the International ellipsoid
    // (a 6378388, f 1/297) with the published shifts dx -87, dy -98, dz -121 reversed, worked in
    // Python: 52.50068960 N, 13.25110836 E.
    const Case cases[] = {
        {-1, 52.5, 13.25}, {0, 52.5, 13.25}, {2, 52.5006896, 13.2511084}, {500, 52.5, 13.25}};
    for (const Case& c : cases) {
        if (c.datum < 0)
            H_DATABASE_vDeleteEntry(FCC("SDTM"));
        else
            setU32("SDTM", (U32)c.datum);
        at(799, 100);
        EXPECT_EQ(getS32("ICLT"), kLat52);
        EXPECT_EQ(getS32("ICLN"), kLon13);
        EXPECT_NEAR(getFloat("ICTD"), c.lat, 2e-5) << c.datum;
        EXPECT_NEAR(getFloat("ICND"), c.lon, 2e-5) << c.datum;
    }
    // 1000 Mercator metres due east at 52.5 N: 0.00898280 degrees of longitude, on the mean
    // sphere (6371008.8 m) 998.83 m at the equator, times cos 52.5 = 608.05 m.
    EXPECT_NEAR(getFloat("ICBH"), 90.0f, 1e-3);
    EXPECT_NEAR(getFloat("ICBD"), 608.05f, 1.0f);
}

TEST_F(Readouts, TheZoomWindowAndItsRealTimeStrip) {
    pane(SONAR_ZOOM_VIEW_PRIORITY);
    setU32("SSZW", 320);
    setU32("SZRW", 66);
    setFloat("SZRT", 1.0f);
    win(0).Beam = 1;
    range(0, 0, 40);
    range(1, 10, 20);
    cursorWindow(0, 479, 799, 0);
    g_sHistory.TSUStore[1].u32NextFreeColumn = 10;
    for (U32 i = 0; i < TSU_STORE_COLUMNS; i++) putColumn(1, i, 2.0f, kLon9 + (S32)i, kLat28);
    setU32("ICCV", 1);  // as the history task starts
    // The zoom window ends at 800 - 320 - 66 = 414, its strip is 348..414 (exclusive) and its
    // newest column is at 410: x 300 reads column 10 + 300 - 410 - 1 + 820 = 719.
    struct Step {
        S32 x, y;
        bool ice;
        bool published;  // otherwise only the pixel is
        S32 lon;
        float iccd;
        U32 valid;  // "ICCV"
    };
    const Step steps[] = {
        {300, 479, false, true, kLon9 + 719, 10.0f, 1},
        {380, 200, false, false, 0, 0, 0},  // the strip has no stored column
        {349, 200, false, false, 0, 0, 0},
        {348, 0, false, true, kLon9 + 767, 20.0f, 1},
        {600, 479, false, true, kLon9 + 10 + 600 - 799 - 1 + 820, 0.0f, 1},
        {450, 0, false, true, kLon9 + 10 + 450 - 799 - 1 + 820, 20.0f, 1},  // depth from the zoom window
        {450, 0, true, true, kLon9 + 10 + 450 - 799 - 1 + 820, 40.0f, 1},   // ice: from window 0
    };
    for (const Step& s : steps) {
        g_sHistory.bFlasherICEOn = s.ice;
        setS32("ICLN", -1);
        setFloat("ICCD", kUnset);
        at(s.x, s.y);
        EXPECT_EQ(getS32("ICPX"), s.x);
        EXPECT_EQ(getS32("ICPY"), s.y);
        EXPECT_EQ(getU32("ICCV"), s.valid) << s.x;
        EXPECT_EQ(getS32("ICLN"), s.published ? s.lon : -1) << s.x;
        EXPECT_NEAR(getFloat("ICCD"), s.published ? s.iccd : kUnset, 1e-4) << s.x;
        EXPECT_EQ(getU32("ICLV"), s.published ? 1u : 0u) << s.x;
        EXPECT_TRUE(viewUpdated());
    }
    // Bottom lock measures the zoom window from the bottom: 2 m above it at the top, 1 m below
    // it at the bottom edge.
    g_sHistory.bFlasherICEOn = FALSE;
    g_sHistory.SonarViewInfo.bBottomLockZoom = TRUE;
    range(1, 2, 1);
    const std::pair<S32, float> locked[] = {{479, 2.0f}, {0, -1.0f}, {319, 0.997912f}};
    for (const auto& l : locked) {
        at(300, l.first);
        EXPECT_NEAR(getFloat("ICCD"), l.second, 1e-4) << l.first;
    }
}

TEST_F(Readouts, SideScanSlantRangeAndGroundPosition) {
    struct Case {
        U32 side;  // "SSWV"
        S32 x;
        float heading;
        float iccd, icdp;
        S32 dLon, dLat;
    };
    // Pane x 0..400, 0..40 m of slant range; the column is 15 m deep at 28.38 N. A slant range
    // of 25 m lies sqrt(25^2 - 15^2) = 20 m across the track: 20 / 1024 * 1160 + 0.5 = 23.16,
    // 23 Mercator metres; to port -22.66 + 0.5 truncates to -22.
    const Case cases[] = {
        {SIDE_BEAM_RIGHT, 250, 0.0f, 25.0f, 0.0f, 23, 0},
        {SIDE_BEAM_BOTH, 325, 0.0f, 25.0f, 0.0f, 23, 0},
        {SIDE_BEAM_LEFT, 150, 0.0f, 25.0f, 0.0f, -22, 0},
        {SIDE_BEAM_BOTH, 75, 0.0f, 25.0f, 0.0f, -22, 0},
        {SIDE_BEAM_RIGHT, 250, 90.0f, 25.0f, 0.0f, 0, -23},  // heading east: starboard is south
        {SIDE_BEAM_RIGHT, 250, 89.6f, 25.0f, 0.0f, 0, -23},
        {SIDE_BEAM_RIGHT, 250, 180.0f, 25.0f, 0.0f, -23, 0},
        {SIDE_BEAM_RIGHT, 250, 270.0f, 25.0f, 0.0f, 0, 23},
        // sqrt(16^2 - 15^2) = 5.57 m -> 5.57 / 1024 * 1160 + 0.5 = 6.81 -> 6.
        {SIDE_BEAM_RIGHT, 160, 0.0f, 16.0f, 0.0f, 6, 0},
        // Over the track (2 m or less) the bottom depth shows; not beyond the depth: no offset.
        {SIDE_BEAM_BOTH, 205, 0.0f, 1.0f, 15.0f, 0, 0},
        {SIDE_BEAM_RIGHT, 20, 0.0f, 2.0f, 15.0f, 0, 0},
        {SIDE_BEAM_RIGHT, 21, 0.0f, 2.1f, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        pane(SONAR_SIDEVIEW);
        win(0).Beam = 1;
        range(1, 0, 40);
        cursorWindow(0, 479, 400, 0);
        setU32("SSWV", c.side);
        g_sHistory.TSUStore[1].u32NextFreeColumn = 1;
        putColumn(1, 0, 15.0f, kLon9, kLat28, true, HEADING_SOURCE_COMPASS, c.heading);
        at(c.x, 479);  // the top row is the newest column
        EXPECT_NEAR(getFloat("ICCD"), c.iccd, 1e-4) << c.side << " x " << c.x;
        EXPECT_NEAR(getFloat("ICDP"), c.icdp, 1e-4) << c.side << " x " << c.x;
        EXPECT_EQ(getS32("ICLN"), kLon9 + c.dLon) << c.side << " x " << c.x << " heading " << c.heading;
        EXPECT_EQ(getS32("ICLT"), kLat28 + c.dLat) << c.side << " x " << c.x << " heading " << c.heading;
        EXPECT_TRUE(viewUpdated());
    }
    // The first case's point in degrees (inverse formula, see above).
    setU32("SSWV", SIDE_BEAM_RIGHT);
    putColumn(1, 0, 15.0f, kLon9, kLat28, true, HEADING_SOURCE_GPS, 0.0f);
    at(250, 479);
    EXPECT_NEAR(getFloat("ICTD"), 28.38069502, 2e-5);
    EXPECT_NEAR(getFloat("ICND"), 8.98300594, 2e-5);
}

TEST_F(Readouts, SideScanPanesColumnsAndIncompleteColumns) {
    // The two-pane side-scan view: the upper pane's newest column is at row 479, the lower
    // pane's at its own top edge.
    pane(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
    win(0).Beam = 0;
    g_sHistory.TSUStore[0].u32NextFreeColumn = 0;
    for (U32 i = 0; i < TSU_STORE_COLUMNS; i++)
        putColumn(0, i, 1.0f, kLon9 + (S32)i, kLat28, true, HEADING_SOURCE_GPS, 0.0f);
    range(5, 0, 80);
    range(3, 0, 20);
    setU32("SSWU", SIDE_BEAM_LEFT);
    setU32("SSWL", SIDE_BEAM_RIGHT);
    s_eHorizontalWindowActive = SPLIT_LEFT_WINDOW;
    cursorWindow(0, 479, 400, 240);
    at(300, 470);  // column 0 + 470 - 479 - 1 + 820 = 810, 20 m to port
    EXPECT_NEAR(getFloat("ICCD"), 20.0f, 1e-4);
    EXPECT_EQ(getS32("ICLN"), kLon9 + 810 - 22);  // sqrt(20^2 - 1) = 19.97 m -> -22.13 -> -22
    s_eHorizontalWindowActive = SPLIT_RIGHT_WINDOW;
    cursorWindow(0, 219, 400, 0);
    at(200, 219);  // the lower pane's top row: column 819, 10 m to starboard
    EXPECT_NEAR(getFloat("ICCD"), 10.0f, 1e-4);
    EXPECT_EQ(getS32("ICLN"), kLon9 + 819 + 11);  // sqrt(99) = 9.95 m -> 11.77 -> 11

    // A stored side-beam view out of range falls back to both sides and is written back.
    pane(SONAR_SIDEVIEW);
    win(0).Beam = 1;
    range(1, 0, 40);
    cursorWindow(0, 479, 400, 0);
    setU32("SSWV", 7);
    g_sHistory.TSUStore[1].u32NextFreeColumn = 1;
    putColumn(1, 0, 15.0f, kLon9, kLat28, true, HEADING_SOURCE_GPS, 0.0f);
    at(325, 479);
    EXPECT_NEAR(getFloat("ICCD"), 25.0f, 1e-4);
    EXPECT_EQ(getU32("SSWV"), (U32)SIDE_BEAM_BOTH);

    // Without a heading source nothing but the pixel is published; without a position the
    // position words are passed on as they are.
    setFloat("ICCD", kUnset);
    putColumn(1, 0, 15.0f, kLon9 + 5, kLat28, true, HEADING_SOURCE_NO_DATA, 0.0f);
    at(300, 479);
    EXPECT_EQ(getS32("ICPX"), 300);
    EXPECT_NEAR(getFloat("ICCD"), kUnset, 1e-4);
    EXPECT_NE(getS32("ICLN"), kLon9 + 5);
    EXPECT_TRUE(viewUpdated());
    putColumn(1, 0, 15.0f, kLon9 + 5, kLat28 - 5, false, HEADING_SOURCE_GPS, 0.0f);
    at(300, 479);
    EXPECT_NEAR(getFloat("ICCD"), kUnset, 1e-4);
    EXPECT_EQ(getS32("ICLN"), kLon9 + 5);
    EXPECT_EQ(getS32("ICLT"), kLat28 - 5);
    EXPECT_TRUE(viewUpdated());
}

TEST_F(Readouts, AWindowWithoutAStoreGivesNoReadouts) {
    pane(SONAR_VIEW_PRIORITY);
    cursorWindow(0, 479, 799, 0);
    struct Case {
        BEAM beam;
        BEAM blendOf0, blendOf1;
        bool published;
    };
    const Case cases[] = {
        {BEAM_COMBINED_2D, NO_BEAM, NO_BEAM, false},
        {NO_BEAM, NO_BEAM, NO_BEAM, false},
        {BEAM_COMBINED_2D, NO_BEAM, BEAM_COMBINED_2D, true},
        {BEAM_NADREL_PICTURE, NO_BEAM, NO_BEAM, true},
    };
    for (const Case& c : cases) {
        win(0).Beam = c.beam;
        g_sHistory.sBeamInfo[0].beamBlend = c.blendOf0;
        g_sHistory.sBeamInfo[1].beamBlend = c.blendOf1;
        setS32("ICPX", -1);
        at(500, 100);
        EXPECT_EQ(getS32("ICPX"), c.published ? 500 : -1) << (int)c.beam;
        EXPECT_TRUE(viewUpdated());
    }
    // Outside a cursor pane nothing is published at all.
    pane(CHART_VIEW_PRIORITY);
    win(0).Beam = 1;
    setS32("ICPX", -1);
    at(500, 100);
    EXPECT_EQ(getS32("ICPX"), -1);
}

}  // namespace

// The data-box layers drawn into memory bitmaps: the box column and its separators, the
// navigation strip, the big-digit panel, the compass tape and cross-track scale, the cursor bar.

#include "menu/t_info_layers.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "fixtures/test_clock.h"
#include "graphics/canvas.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/t_info_icons.h"
#include "navscreens/t_nav_infobox.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

using tessix_test::Canvas;

// Stands for a pixel nothing has drawn on. Every canvas starts filled with it, so checks for an
// untouched place compare against this value.
constexpr COLOR kBackground = 0x1234;

// The array reference accepts only a four-character literal at compile time. The value is stored
// without a time-out, so moving the test clock on does not make it invalid.
void setU32(const char (&k)[5], U32 v, DATA_TYPE t = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
// Stored without a time-out, like the integers; the stale variation further down is written by a
// direct database call because it has to expire.
void setFloat(const char (&k)[5], float v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
// The size is used directly as an index into the first row of fonts, with no range check.
const FONT_DEF* bold(U32 size) {
    return &sans_fonts[0][size];
}
// Reads the table at the time of the call, so the result depends on the palette loaded by then.
// Call it after SetUp, not from a static initialiser.
COLOR entry(U32 e) {
    return gCOLOR_pcolColorTable[e];
}

// Sets up what the drawing code reads from outside its arguments: units and options in the
// database, the colour table and the info alpha. Tests override single settings afterwards, and
// TearDown puts back the colours and the alpha, which would otherwise carry over into the next
// test.
class Layers : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        // The copy has to come before the palette load; taken after it, TearDown would put back
        // the loaded colours instead of the earlier ones.
        memcpy(m_saved, &gCOLOR_pcolColorTable[128], sizeof m_saved);
        T_INFO_vLoadPalette(1);
        T_INFO_vSetAlpha(0);
        // The expected texts rely on these units: a stored depth of 12.5 reads 12.5 m only while
        // depth is shown in metres.
        setU32("SUDP", U_METRES);
        setU32("SUSP", U_KNOTS);
        setU32("SFMT", SMALL_TENTHS);
    }
    // Undoes the fixture's own changes before the base class takes down what it set up. The alpha
    // is reset as well because the column test raises it to 0x40.
    void TearDown() override {
        COLOR_vSetColorTableSection(128, 4, m_saved);
        T_INFO_vSetAlpha(0);
        TextTest::TearDown();
    }
    // The view is stated twice, here in the database and in the currentLayer of spec(). The tests
    // keep the two equal, so a new test should set both.
    static void view(LAYER_ID v) { setU32("CVEW", (U32)v); }
    // Describes a full-screen window; fields not named here are zero.
    static WINDOW_SPECIFICATION spec(LAYER_ID v, U32 user = 0) {
        WINDOW_SPECIFICATION s = {};
        s.currentLayer = v;
        s.activeWindow = SPLIT_FULL_WINDOW;
        s.drawWindowType = SPLIT_FULL_WINDOW;
        s.u32User = user;
        return s;
    }
    // Colour table entries 128 to 131 as they were before SetUp loaded its palette.
    COLOR m_saved[4];
};

// --- The box column ---

std::vector<POINT> s_rendererCalls;
// Stands in for a box that draws itself. It is called through a plain function pointer with no
// context argument, so the positions go into a namespace-level vector. The flat 150 by 90 block is
// easy to repeat on the expected canvas.
void recordingRenderer(BITMAP* b, POINT* p, VIB_DIRECTION d, U32) {
    EXPECT_EQ(d, VIBD_DOWN);
    s_rendererCalls.push_back(*p);
    G_BOX_vDrawFilled(b, 0x0F0F, p, 150, 90);
}

// Builds the same column by hand on a second canvas and compares the two. Boxes are numbered from
// the top and lie 96 px apart, with y counted upwards: box n starts at 480 - 96n + 1, which gives
// 385 for box 1, 193 for box 3 and 97 for box 4.
TEST_F(Layers, ColumnDrawsTheChosenBoxesAndSeparatorsByNeighbours) {
    view(SONAR_VIEW_PRIORITY);
    setU32("SDBO", DATA_BOXES_ON);
    setFloat("IDEP", 12.5f, D_DEPTH);
    // A box is found in two steps: the slot SIS1 names the entry BDEP, and BDEP holds the key of
    // the live value, IDEP. BPTR below holds a function to call instead of a key.
    setU32("BDEP", FCC("IDEP"), D_FCID);
    setU32("BBOX", FCC("INON"), D_FCID);  // a live key that does not exist: "---"
    H_DATABASE_bUpdateEverythingVoidPointer(FCC("BPTR"), reinterpret_cast<void*>(&recordingRenderer),
                                            P_NORMAL, D_POINTER, nullptr, DB_NO_TIMEOUT);
    // Boxes 1, 3 and 4 shown; 2 empty; 5 names no entry.
    setU32("SIS1", FCC("BDEP"), D_FCID);
    setU32("SIS2", 0, D_FCID);
    setU32("SIS3", FCC("BBOX"), D_FCID);
    setU32("SIS4", FCC("BPTR"), D_FCID);
    setU32("SIS5", FCC("BXXX"), D_FCID);
    // Set before either canvas is drawn, so the expected boxes are made under the same alpha as
    // the column.
    T_INFO_vSetAlpha(0x40);

    Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
    // The vector outlives the test, so calls recorded by an earlier run in the same process would
    // spoil the count.
    s_rendererCalls.clear();
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_Instrumentation_Common(drawn.bitmap(), &s, T_INFO_aSonarSet);
    // Asserted rather than expected, because the next lines read element 0.
    ASSERT_EQ(s_rendererCalls.size(), 1u);
    EXPECT_EQ(s_rendererCalls[0].x, 0);
    EXPECT_EQ(s_rendererCalls[0].y, 97);

    BITMAP* e = expected.bitmap();
    // The last font differs between the two digit boxes: 32 for the depth, which has a value, and
    // 62 for the key without one.
    T_INFO_nDrawDigitsInfoBox(e, 158, 94, 0, 385, FCC("IDEP"), bold(62), bold(17), bold(32), DONT_FORCE,
                              IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0);
    T_INFO_nDrawDigitsInfoBox(e, 158, 94, 0, 193, FCC("INON"), bold(62), bold(17), bold(62), DONT_FORCE,
                              IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0);
    POINT at = {0, 97};
    G_BOX_vDrawFilled(e, 0x0F0F, &at, 150, 90);
    // Takes a colour table entry and both end points. The separators lie in the two rows below
    // each box: box 1 starts at 385, so its rule is at 383 and 384.
    auto line = [&](U32 c, S32 x0, S32 y0, S32 x1, S32 y1) {
        POINT a = {x0, y0}, b = {x1, y1};
        G_LINE_vDraw(e, entry(c), &a, &b);
    };
    // Above box 2 (empty, box 1 shown) and above box 3 (shown, box 2 empty): the dark full-width rule.
    for (S32 y : {383, 384, 287, 288}) line(239, 0, y, 157, y);
    // Above box 4, both neighbours shown: the light inset rule.
    for (S32 y : {191, 192}) line(236, 4, y, 155, y);
    // Above box 5 (empty, box 4 shown).
    for (S32 y : {95, 96}) line(239, 0, y, 157, y);
    // The shown boxes alone get the two-pixel rule on their right. It is as high as the box, 94
    // rows: 385 to 478 for box 1.
    for (S32 y : {385, 193, 97})
        for (S32 x : {158, 159}) line(239, x, y, x, y + 93);
    // Comparing the sets of changed pixels first catches anything drawn outside the expected area.
    // With equal sets, the loop over the expected pixels then covers the colours of all of them.
    EXPECT_EQ(drawn.Changed(), expected.Changed());
    for (const auto& p : expected.Changed())
        ASSERT_EQ(drawn.At(p.first, p.second), expected.At(p.first, p.second));
}

TEST_F(Layers, OptionDecidesBetweenColumnOverlayAndNothing) {
    view(SONAR_VIEW_PRIORITY);
    setFloat("IDEP", 12.5f, D_DEPTH);
    setU32("BDEP", FCC("IDEP"), D_FCID);
    setU32("SIS1", FCC("BDEP"), D_FCID);
    struct Case {
        DATA_BOXES_OPTION option;
        LAYER_ID view;
        bool column, overlay;
    } const kCases[] = {
        {DATA_BOXES_ON, SONAR_VIEW_PRIORITY, true, false},
        {DATA_BOXES_OVERLAY, SONAR_VIEW_PRIORITY, false, true},
        {DATA_BOXES_OFF, SONAR_VIEW_PRIORITY, false, false},
        // Diagnostic views always have the column.
        {DATA_BOXES_OFF, DIAGNOSTIC_SELF_TEST, true, false},
        // Ice views with a flasher never.
        {DATA_BOXES_ON, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, false, false},
    };
    for (const Case& c : kCases) {
        setU32("SDBO", c.option);
        view(c.view);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(c.view);
        T_INFO_vDrawInfoLayer_Instrumentation_Common(canvas.bitmap(), &s, T_INFO_aSonarSet);
        // The column's right rule, and the overlay's depth digits near the bottom-left corner.
        EXPECT_EQ(canvas.At(158, 400) == entry(239), c.column) << c.option << " " << c.view;
        // One digit pixel in this area is enough, and both loops stop at the first. The test fills
        // just box 1, at rows 385 to 478, so the column's own digits lie outside the scanned rows
        // 12 to 59.
        bool overlay = false;
        for (S32 x = 10; x < 80 && !overlay; x++)
            for (S32 y = 12; y < 60 && !overlay; y++) overlay = canvas.At(x, y) == entry(32);
        EXPECT_EQ(overlay, c.overlay) << c.option << " " << c.view;
    }
}

TEST_F(Layers, DestinationTagStartsBesideBoxFiveWhenItIsInUse) {
    view(CHART_VIEW_PRIORITY);
    setU32("SDBO", DATA_BOXES_ON);
    setU32("INIP", 1);
    setFloat("IDEP", 12.5f, D_DEPTH);
    setU32("BDEP", FCC("IDEP"), D_FCID);
    for (const bool used : {true, false}) {
        // Written on both passes, since the second one must clear the entry left by the first.
        setU32("SC54", used ? FCC("BDEP") : 0, D_FCID);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(CHART_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(canvas.bitmap(), &s);
        // The column takes 160 px: 158 of box and two of rule. With box 5 empty the tag starts at
        // the screen edge, although the boxes are switched on.
        const S32 x0 = used ? 160 : 0;
        // The outer outline's top row, and the dark fill inside.
        EXPECT_EQ(canvas.At(x0 + 10, 46), entry(32)) << used;
        EXPECT_EQ(canvas.At(x0 + 24, 20), entry(238)) << used;
        EXPECT_EQ(canvas.At(x0 + 44, 46), entry(32)) << used;  // 45 px wide with an unnamed waypoint
        EXPECT_EQ(canvas.At(x0 + 45, 46), kBackground) << used;
    }
    // With the boxes off the tag is not drawn.
    setU32("SDBO", DATA_BOXES_OFF);
    Canvas canvas(800, 480, kBackground);
    WINDOW_SPECIFICATION s = spec(CHART_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(canvas.bitmap(), &s);
    EXPECT_TRUE(canvas.Changed().empty());
}

// --- Big digits ---

struct BigRow {
    // Drawn in size 100, ending 5 px plus any room kept for the tenths from the right edge.
    const char* integer;
    const char* tenths;  // drawn after the integer part, or null
    // Kept apart from the tenths text because room can be reserved and stay empty: 123.4 keeps the
    // width for size 62 and draws no tenths.
    U32 tenthsSize;      // of the room kept right of the integer part; 0 for none
    const char* units;
};

// One row of the panel from its pixel rules.
void expectRow(BITMAP* e, S32 y, FOURCHARID key, const BigRow& r) {
    // The width of a row; x positions are worked out from its right edge. It is cast to signed
    // before each subtraction so the arithmetic does not turn unsigned.
    const U32 W = 300;
    POINT at = {0, y};
    // The background goes first, as the title, units and digits are drawn over it.
    G_BOX_vDrawFilledAlpha(e, entry(238), &at, W, 160, 0);
    POINT title = {5, y + 134};
    T_INFO_vDrawInfoBoxTitle(e, &title, key, bold(17), 0);
    const S32 uw = (S32)G_STRING_u32GetWidth(bold(14), r.units);
    POINT u = {(S32)W - uw - 3, y + 141};
    G_STRING_vPut(e, entry(35), &u, bold(14), r.units);
    // A two-pixel divider left of the units. With units 20 px wide they start at x 277, and the
    // divider takes 273 and 274.
    for (S32 dx : {6, 7}) {
        POINT a = {(S32)W - uw - dx, y + 141}, b = {(S32)W - uw - dx, y + 160};
        G_LINE_vDraw(e, entry(236), &a, &b);
    }
    // Measured with a fixed ".4", so the place of the integer part does not depend on which tenth
    // is shown.
    const S32 reserved = r.tenthsSize ? (S32)G_STRING_u32GetWidth(bold(r.tenthsSize), ".4") : 0;
    POINT pen = {(S32)W - (S32)G_STRING_u32GetWidth(bold(100), r.integer) - reserved - 5, y + 6};
    // The pen is not moved by hand before the tenths, so this relies on the text call leaving it
    // behind the integer part. The two calls cannot be swapped.
    G_STRING_vPut(e, entry(35), &pen, bold(100), r.integer);
    if (r.tenths) G_STRING_vPut(e, entry(35), &pen, bold(r.tenthsSize), r.tenths);
}

TEST_F(Layers, BigDigitsTenthsFollowTheFormatAndTheSizeOfTheNumber) {
    view(ZAVN_DIGIT_VIEW_PRIORITY);
    setU32("SFMT", LARGE_TENTHS);
    // Speed is stored in metres per second: 5.3 knots divided by 1.943844 is about 2.727.
    setFloat("ISPD", 5.3f / 1.943844f, D_SPEED);  // 5.3 kts
    // Given so that speed, temperature and depth are all present; the next test shows what a
    // missing speed does to its row.
    setFloat("ITMP", 21.0f, D_TEMPERATURE);
    setU32("SUTE", U_CELSIUS);
    struct Case {
        float depth;
        BigRow row;
    } const kCases[] = {
        // 100 to 999: small tenths even when large are asked for; the depth text has no decimals
        // from 99.95 up, so their room stays empty.
        {123.4f, {"123", nullptr, 62, "m"}},
        {1234.5f, {"1234", nullptr, 0, "m"}},
        {12.5f, {"12", ".5", 100, "m"}},
    };
    for (const Case& c : kCases) {
        setFloat("IDEP", c.depth, D_DEPTH);
        Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(ZAVN_DIGIT_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_SonarView(drawn.bitmap(), &s);
        // Only the depth row, which starts at y 320, is built on the expected canvas, so the
        // comparison must stay inside it.
        expectRow(expected.bitmap(), 320, FCC("IDEP"), c.row);
        // Leaves out the row's first and last lines and its last two columns, because expectRow
        // draws no separators between the rows.
        for (S32 y = 321; y < 479; y++)
            for (S32 x = 0; x < 298; x++)
                ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << c.depth << " at " << x << "," << y;
    }
    // The speed row: large tenths in full size.
    Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
    WINDOW_SPECIFICATION s = spec(ZAVN_DIGIT_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_Instrumentation_SonarView(drawn.bitmap(), &s);
    expectRow(expected.bitmap(), 0, FCC("ISPD"), {"5", ".3", 100, "kts"});
    for (S32 y = 1; y < 158; y++)
        for (S32 x = 0; x < 298; x++) ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
}

TEST_F(Layers, BigDigitsShowTheTimeForAMissingReading) {
    view(ZAVN_DIGIT_VIEW_PRIORITY);
    setU32("SITF", 4);
    setU32("IDTM", 1700000000, D_DATETIME);
    // Temperature and depth are set and ISPD is not, so the speed row at the bottom is the one
    // that turns into the time.
    setFloat("ITMP", 21.0f, D_TEMPERATURE);
    setFloat("IDEP", 12.5f, D_DEPTH);
    Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
    WINDOW_SPECIFICATION s = spec(ZAVN_DIGIT_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_Instrumentation_SonarView(drawn.bitmap(), &s);
    POINT at = {0, 0};
    G_BOX_vDrawFilledAlpha(expected.bitmap(), entry(238), &at, 300, 160, 0);
    IBRF_vRenderTimeOnlyZavnInfoBox(expected.bitmap(), &at, 0, 300, 160);
    for (S32 y = 1; y < 158; y++)
        for (S32 x = 0; x < 298; x++) ASSERT_EQ(drawn.At(x, y), expected.At(x, y)) << x << "," << y;
}

// --- Compass tape and cross-track scale ---

TEST_F(Layers, CompassSpanAndTheHeadingUnderTheCentreMark) {
    // The tape is centred in the room beside the column: 160 + 640 / 2 = 480 with the boxes on,
    // 800 / 2 = 400 with them off.
    view(CHART_INSTRUMENT_VIEW_PRIORITY);
    // With true headings the tape needs no magnetic variation, which this test does not set.
    setU32("SUHD", U_DEG_TRUE);
    setFloat("IHDG", 90.0f, D_HEADING);
    setFloat("IDEP", 12.5f, D_DEPTH);
    setU32("BDEP", FCC("IDEP"), D_FCID);
    setU32("SIS1", FCC("BDEP"), D_FCID);
    struct Case {
        DATA_BOXES_OPTION option;
        U32 span;
        S32 centre;  // screen x of the heading
    } const kCases[] = {{DATA_BOXES_ON, 34, 480}, {DATA_BOXES_OFF, 100, 400}};
    for (const Case& c : kCases) {
        setU32("SDBO", c.option);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(CHART_INSTRUMENT_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(canvas.bitmap(), &s);
        EXPECT_EQ(T_INFO_u32CompassSpan(), c.span);
        // The 90-degree tick, 6 px centred on the heading, with the red mark over its middle.
        const COLOR red = entry(132), white = entry(35);
        EXPECT_EQ(canvas.At(c.centre - 3, 410), white) << c.option;
        // For a centre of 480 the tick covers 477 to 482 and the red mark 478 to 481, leaving one
        // white pixel on either side.
        for (S32 x = c.centre - 2; x <= c.centre + 1; x++)
            EXPECT_EQ(canvas.At(x, 410), red) << c.option << " " << x;
        EXPECT_EQ(canvas.At(c.centre + 2, 410), white) << c.option;
        EXPECT_NE(canvas.At(c.centre + 3, 410), white) << c.option;
        // The "E" label centred above it.
        bool e = false;
        for (S32 y = 428; y < 445; y++) e = e || canvas.At(c.centre, y) == white;
        EXPECT_TRUE(e) << c.option;
        // The next tick, 5 degrees on, lies span-dependent pixels to the right (4 or 9 per degree).
        const S32 ppd = c.span == 34 ? 9 : 4;
        EXPECT_EQ(canvas.At(c.centre + 5 * ppd, 405), white) << c.option;
    }
}

TEST_F(Layers, CrossTrackBoatFollowsTheErrorAndIsPinnedBeyondTheLimit) {
    view(CHART_INSTRUMENT_VIEW_PRIORITY);
    setU32("SDBO", DATA_BOXES_OFF);
    setU32("INIP", 1);
    // The limit the error is measured against. An error of 50 is half of it and moves the boat 163
    // px right of the middle; -250 is beyond it, so the boat stops at x 37 on the left and turns
    // red.
    setFloat("SNAO", 100.0f, D_DISTANCE);
    const COLOR red = gCOLOR_pcolColorTable[85];
    struct Case {
        float xte;
        S32 boatCentre;  // screen x of the boat's middle column
        bool pinned;
    } const kCases[] = {{0.0f, 400, false}, {50.0f, 400 + 163, false}, {-250.0f, 37, true}};
    for (const Case& c : kCases) {
        setFloat("IXTE", c.xte, D_DISTANCE);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(CHART_INSTRUMENT_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(canvas.bitmap(), &s);
        // Icon rows are centred in the 80-px scale: row 14 from the top is y 39.
        const COLOR hull = canvas.At(c.boatCentre, 39);
        if (c.pinned)
            EXPECT_EQ(hull, red) << c.xte;
        else
            EXPECT_EQ(hull, gCOLOR_pcolColorTable[80]) << c.xte;  // black hull on the light palette
    }
}

TEST_F(Layers, MagneticHeadingWithoutVariationDropsTapeAndScale) {
    view(CHART_INSTRUMENT_VIEW_PRIORITY);
    setU32("SDBO", DATA_BOXES_OFF);
    setU32("SUHD", U_DEG_MAGNETIC);
    setFloat("IHDG", 90.0f, D_HEADING);
    enum Variation { MISSING, STALE, KNOWN };
    // Needed before the timed write below, so that the value's age follows the test clock and no
    // real waiting is done.
    tessix_test::TestClock clock;
    // The order matters: the missing case has to run before anything writes IMGV, and the known
    // case last, as it stores a value that does not expire.
    for (const Variation kind : {MISSING, STALE, KNOWN}) {
        const bool variation = kind == KNOWN;
        if (kind == STALE) {
            // Written with the fix's time-out and left to expire, as when the fix that gave it went.
            H_DATABASE_bUpdateEverythingFloat(FCC("IMGV"), 10.0f, P_NORMAL, D_HEADING, nullptr, 1);
            // Two seconds, past the time-out of one given above. The key still exists but its
            // value is no longer valid, which must look the same as no key at all.
            clock.advance(2000);
        }
        if (kind == KNOWN) setFloat("IMGV", 10.0f, D_HEADING);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(CHART_INSTRUMENT_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(canvas.bitmap(), &s);
        // The tape's background is there either way; its centre mark and the scale only with a variation.
        EXPECT_EQ(canvas.At(10, 450), entry(238)) << variation;
        // Column 399 is one of the four under the red mark, which spans 398 to 401 around the
        // centre at 400.
        EXPECT_EQ(canvas.At(399, 410) == entry(132), variation);
        EXPECT_EQ(canvas.At(300, 40) == entry(238), variation);
        if (variation) {
            // 80 degrees magnetic sits under the centre: the 90-degree tick 40 px (10 x 4) to the right.
            EXPECT_EQ(canvas.At(440, 410), entry(35));
        }
    }
}

TEST_F(Layers, SideViewsDarkenTheColumnBehindTheBoxes) {
    setU32("SDBO", DATA_BOXES_ON);
    setFloat("IDEP", 12.5f, D_DEPTH);
    setU32("BDEP", FCC("IDEP"), D_FCID);
    setU32("SIS1", FCC("BDEP"), D_FCID);
    setU32("SIRO", 1);
    for (const LAYER_ID v : {SONAR_SIDEVIEW, SONAR_VIEW_PRIORITY}) {
        view(v);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(v);
        T_INFO_vDrawInfoLayer_Instrumentation_SonarView(canvas.bitmap(), &s);
        EXPECT_EQ(canvas.At(80, 40) == entry(238), v == SONAR_SIDEVIEW) << v;  // below the only box
        // The column's rule beside box 1 is expected in both views, so the check above tells apart
        // the darkening and not the presence of the column.
        EXPECT_EQ(canvas.At(158, 400), entry(239)) << v;
    }
}

// --- Cursor bar ---

TEST_F(Layers, SonarCursorBarHasTwoColumnsWithoutAPositionAndFourWithOne) {
    view(SONAR_VIEW_PRIORITY);
    // In overlay mode there is no column, so the bar starts at x 0.
    setU32("SDBO", DATA_BOXES_OVERLAY);
    setU32("ICAC", 1);
    setU32("HACH", 0);
    // The bar is 57 rows high and sits on the top edge: 480 - 57 = 423 while HACH is 0.
    const S32 Y0 = 423;
    struct Case {
        bool position;
        std::vector<S32> separators;
        // Where the bar ends, or -1 when it has four columns and no end is checked. The separators
        // are 192 px apart, and the short bar ends at 417, where the next one would stand.
        S32 rightLine;
    } const kCases[] = {{false, {225, 33}, 417}, {true, {609, 417, 225, 33}, -1}};
    for (const Case& c : kCases) {
        setU32("ICLV", c.position ? 1 : 0);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY);
        T_INFO_vDrawInfoLayer_Instrumentation_Bare(canvas.bitmap(), &s);
        EXPECT_EQ(canvas.At(0, Y0 + 20), entry(239)) << c.position;  // left frame line
        S32 found = 0;
        // Starts at 20 to pass the left frame. A separator must show two adjacent pixels at one
        // height and its colour near the bottom too, which keeps most other marks out of the
        // count.
        for (S32 x = 20; x < 800; x++)
            if (canvas.At(x, Y0 + 30) == entry(236) && canvas.At(x + 1, Y0 + 30) == entry(236) &&
                canvas.At(x, Y0 + 3) == entry(236)) {
                EXPECT_NE(std::find(c.separators.begin(), c.separators.end(), x), c.separators.end()) << x;
                found++;
                // Steps over the second pixel of the pair, so that a separator is counted once.
                // With every find on the list and none repeated, an equal count means that all of
                // them were found.
                x++;
            }
        EXPECT_EQ(found, (S32)c.separators.size()) << c.position;
        if (c.rightLine > 0) {
            EXPECT_EQ(canvas.At(c.rightLine, Y0 + 20), entry(239));
            EXPECT_EQ(canvas.At(c.rightLine + 1, Y0 + 20), kBackground);
        }
    }
    // No cursor: nothing.
    setU32("ICAC", 0);
    Canvas canvas(800, 480, kBackground);
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY);
    T_INFO_vDrawInfoLayer_Instrumentation_Bare(canvas.bitmap(), &s);
    EXPECT_TRUE(canvas.Changed().empty());
}

TEST_F(Layers, CursorBarMovesRightOfTheColumnAndDownByTheHeaderHeight) {
    setU32("ICAC", 1);
    // Lifts the bar's lower edge from 423 to 393, counted from the bottom of the screen. The chart
    // instrument view has it a further 86 px down, at 307.
    setU32("HACH", 30);
    struct Case {
        DATA_BOXES_OPTION option;
        LAYER_ID view;
        // The bar's lower left corner. At 159 its frame falls on the second pixel of the column's
        // rule, which takes 158 and 159.
        S32 x0, y0;
    } const kCases[] = {{DATA_BOXES_ON, SONAR_VIEW_PRIORITY, 159, 393},
                        {DATA_BOXES_OFF, SONAR_VIEW_PRIORITY, 0, 393},
                        {DATA_BOXES_ON, CHART_INSTRUMENT_VIEW_PRIORITY, 159, 307}};
    for (const Case& c : kCases) {
        setU32("SDBO", c.option);
        view(c.view);
        Canvas canvas(800, 480, kBackground);
        WINDOW_SPECIFICATION s = spec(c.view);
        T_INFO_vDrawInfoLayer_ActiveCursor(canvas.bitmap(), &s, -2, 0);
        EXPECT_EQ(canvas.At(c.x0, c.y0), entry(239)) << c.view;
        // The frame runs from y0 to y0 + 56, so for 393 it ends at 449; the next check, two rows
        // higher, must find another colour.
        EXPECT_EQ(canvas.At(c.x0, c.y0 + 56), entry(239)) << c.view;
        EXPECT_NE(canvas.At(c.x0, c.y0 + 58), entry(239)) << c.view;
        EXPECT_EQ(canvas.At(c.x0 + 10, c.y0 + 20), entry(238)) << c.view;
    }
}

}  // namespace

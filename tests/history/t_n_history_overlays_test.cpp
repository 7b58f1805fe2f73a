/*
 * Draws overlays on an 800 by 480 canvas in memory, then checks single pixels or compares the
 * whole picture with one built by hand from the same icon and line calls. Input reaches the
 * drawing code through database keys, through globals such as g_sHistory and fTemperatureReading,
 * and through a DOVRIG_DISPLAY passed in. Movement history and the chosen temperature scale carry
 * over from one drawing to the next, so the base fixture resets the overlays around a test and
 * several case loops reset them again. Rows count upwards: with 0 to 30 m displayed, depth 0 lands
 * on row 469 and 30 m on row -11.
 */
#include "history/t_n_history_overlays.h"

#include <math.h>

#include <string>
#include <thread>
#include <vector>

#include "base/u_wstring.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_temperature.h"
#include "menu/t_info.h"
#include "menu/t_info_layers.h"
#include "texts/u_text.h"

namespace {

using history_test::HistoryTest;

// Differs from both kBlack and kWhite, so a pixel that still holds it was not drawn on, even where
// an overlay draws in black or white.
constexpr COLOR kUntouched = 0x1234;
constexpr COLOR kBlack = 0x0000, kWhite = 0xFFFF;

// Shared base of the overlay fixtures. Derived fixtures call its SetUp first and its TearDown
// last, so their own settings are made on top of the reset state and undone before the base is
// taken down.
class Overlays : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        T_N_HISTORY_vResetOverlays();
        // Entries 32 and 35 get fixed colours so that pixel checks can compare with kBlack and
        // kWhite instead of whatever the palette held before.
        gCOLOR_pcolColorTable[32] = kBlack;
        gCOLOR_pcolColorTable[35] = kWhite;
        setU32("CVEW", SONAR_VIEW_PRIORITY);
        setU32("SSPL", 1);
    }
    void TearDown() override {
        T_N_HISTORY_vResetOverlays();
        HistoryTest::TearDown();
    }
    static void setBool(FOURCHARID key, BOOLEAN v) { H_DATABASE_bUpdateValueBoolean(key, v, P_NORMAL); }
    BITMAP* screen() { return m_screen.bitmap(); }
    COLOR at(S32 x, S32 y) { return m_screen.At(x, y); }
    // The size is part of the expected numbers: the depth formula in Weights uses 480 rows, and
    // the newest temperature sample of a full-width chart belongs in column 799.
    tessix_test::Canvas m_screen{800, 480, kUntouched};
};

// ---- downriggers ----

// Scanning the downriggers of a network: tests/history/downrigger_marks_test.cpp.
TEST_F(Overlays, WithoutANetworkNoDownriggerIsScannedAndMissingSwitchesReadOff) {
    DOVRIG_DISPLAY d;
    // Filled with 0x55 so that the FALSE and 0 values below must have been written by the scan.
    // Zeroed memory would pass even if the scan left the fields alone.
    memset(&d, 0x55, sizeof d);
    T_N_HISTORY_vScanDovrigs(&d, FCC("SCW8"), FCC("SCH8"));
    for (int k = 0; k < 4; k++) EXPECT_EQ(d.bConnected[k], FALSE) << k;
    EXPECT_EQ(d.u32Number, 0u);
    EXPECT_EQ(d.bCwEnable, FALSE);
    EXPECT_EQ(d.bVtEnable, FALSE);
}

// Keeps one DOVRIG_DISPLAY for a whole test. A drawing's result depends on the depths drawn before
// it, so the number and order of the drawings are part of what a test checks.
class Weights : public Overlays {
protected:
    void SetUp() override {
        Overlays::SetUp();
        memset(&m_d, 0, sizeof m_d);
        m_d.bCwEnable = TRUE;
    }
    // Draws downrigger k alone at that depth on a cleared screen (0 to 30 m displayed); true
    // when its moving line shows.
    bool draw(U32 k, float depth) {
        m_screen.Clear();
        m_d.bConnected[k] = TRUE;
        m_d.fDepth[k] = depth;
        vDrawDovrigWeight(screen(), &m_d, 700, 0.0f, 30.0f);
        // Expected placement at 16 rows per metre: 5 m gives 480 - 80 - 11 = 389, so row 400 is
        // sampled. That is a fill row of the line, and column 100 is far left of the icons, so
        // only the line can change it.
        const S32 y = (S32)(480.0f + 480.0f * (1.0f / -30.0f) * depth - 11.0f);
        return at(100, y + 11) != kUntouched;
    }
    DOVRIG_DISPLAY m_d;
};

TEST_F(Weights, IndicatorsStackInTheColumnAtTheirDepthsWithTheirOwnIcons) {
    // Places are handed out in order of connection, not by index: downrigger 1 takes column 667
    // and downrigger 3 the next one, 634, with no gap for the unconnected 2. The icon still
    // follows the index, hence numbers 2 and 4.
    m_d.bConnected[1] = m_d.bConnected[3] = TRUE;
    m_d.fDepth[1] = 0.0f;   // the upper displayed depth
    m_d.fDepth[3] = 15.0f;  // half way: moved from the ring's start, so its line shows
    vDrawDovrigWeight(screen(), &m_d, 700, 0.0f, 30.0f);

    tessix_test::Canvas expected{800, 480, kUntouched};
    const POINT first = {700 - 33, 469}, second = {700 - 66, 480 - 240 - 11};
    G_ICON_vPut(expected.bitmap(), &WSVGA_Dovrig_Depth_Indicator_2, &first);
    G_ICON_vPut(expected.bitmap(), &WSVGA_Dovrig_Depth_Indicator_4, &second);
    COLOR outline = kWhite;
    const COLOR fill = T_INFO_u32GetVantrekOverlayColor(SONAR_VIEW_PRIORITY, &outline);
    // The fill is returned and the outline is written through the pointer. If they were equal, the
    // four-row pattern could not tell an outlined line from a plain bar.
    ASSERT_NE(fill, outline);
    const COLOR rows[4] = {outline, fill, fill, outline};
    // For 15 m the line covers rows 239 to 242, from column 0 up to its indicator. Downrigger 1
    // gets none, because its depth of 0 equals the ring's start and counts as no movement.
    for (S32 i = 0; i < 4; i++) G_LINE_vDrawRow(expected.bitmap(), rows[i], 0, second.x, second.y + 10 + i);
    EXPECT_EQ(memcmp(m_screen.Raw(), expected.Raw(), 800 * 480 * sizeof(COLOR)), 0);
    // The four icons are told apart.
    for (const ICON* icon : {&WSVGA_Dovrig_Depth_Indicator_1, &WSVGA_Dovrig_Depth_Indicator_3}) {
        // The same picture with a wrong icon in the first place. If it matched, the comparison
        // above would also accept a drawing that chose icons by place, which would give number 1
        // there.
        tessix_test::Canvas other{800, 480, kUntouched};
        G_ICON_vPut(other.bitmap(), icon, &first);
        G_ICON_vPut(other.bitmap(), &WSVGA_Dovrig_Depth_Indicator_4, &second);
        for (S32 i = 0; i < 4; i++) G_LINE_vDrawRow(other.bitmap(), rows[i], 0, second.x, second.y + 10 + i);
        EXPECT_NE(memcmp(m_screen.Raw(), other.Raw(), 800 * 480 * sizeof(COLOR)), 0);
    }
}

TEST_F(Weights, MovingLineFollowsMovementOfATenthOfAMetreAndStaysForEightDrawings) {
    struct Step {
        float depth;
        bool line;
    };
    const std::vector<Step> steps = {
        {5.0f, true},                                                 // moved from 0
        {5.05f, true},  {5.0f, true},   {5.0f, true},  {5.0f, true},  // 0.05 m is no movement
        {5.0f, true},   {5.0f, true},   {5.0f, true},  {5.0f, true},  // eight drawings after it stopped
        {5.0f, false},                                                // gone from the ninth
        {5.05f, false}, {5.15f, true},                                // 0.15 m brings it back at once
        {5.15f, true},  {5.20f, true},  {5.24f, true},                // within 0.1 m of 5.15
        {5.24f, true},  {5.24f, true},  {5.24f, true}, {5.24f, true},
        {5.24f, true},  {5.24f, false},                 // settled at 5.24
        {5.30f, false}, {5.33f, false}, {5.35f, true},  // a creep that adds up to 0.1 m
    };
    // Each step relies on the history left by the earlier ones, so none can be moved or dropped
    // alone. From 5.15 to 5.24 is 0.09 m, which does not restart the count: steps 12 to 19 are the
    // eight drawings. By the end the reference is 5.24, not 5.15: 5.30 is 0.15 m from 5.15 and
    // would bring the line back, but only 0.06 m from 5.24. 5.35 is 0.11 m away and does.
    for (size_t i = 0; i < steps.size(); i++)
        EXPECT_EQ(draw(2, steps[i].depth), steps[i].line) << "step " << i;
}

TEST_F(Weights, SwitchedOffDrawsNothingAndLeavesTheRingsAlone) {
    ASSERT_TRUE(draw(0, 8.0f));
    // Drawings made while switched off must not use up the line's remaining time. If these twenty
    // counted, the line would already be gone at the first drawing after switching on again.
    m_d.bCwEnable = FALSE;
    for (int i = 0; i < 20; i++) {
        draw(0, 8.0f);
        EXPECT_TRUE(m_screen.Changed().empty());
    }
    m_d.bCwEnable = TRUE;
    for (int i = 0; i < 8; i++) EXPECT_TRUE(draw(0, 8.0f)) << i;  // still eight to go
    EXPECT_FALSE(draw(0, 8.0f));
}

TEST_F(Weights, AnEmptyDepthSpanPlacesNothing) {
    m_d.bConnected[0] = TRUE;
    m_d.fDepth[0] = 4.0f;
    // Equal depths make a span of 0, which the rows-per-metre factor would divide by. Nothing is
    // expected on the screen, not even the icon of the connected downrigger.
    vDrawDovrigWeight(screen(), &m_d, 700, 10.0f, 10.0f);
    EXPECT_TRUE(m_screen.Changed().empty());
    // A wild depth from the network stays a finite placement (off the picture).
    m_d.fDepth[0] = 1.0e30f;
    // At 16 rows per metre this depth is far beyond what S32 can hold, and converting such a float
    // without a limit is undefined in C++.
    vDrawDovrigWeight(screen(), &m_d, 700, 0.0f, 30.0f);
    EXPECT_TRUE(m_screen.Changed().empty());
}

// ---- temperature chart ----

class TemperatureChart : public Overlays {
protected:
    void SetUp() override {
        Overlays::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        g_sHistory.BackGroundColor = 0x0000;
        g_sHistory.eDataBoxOption = DATA_BOXES_OFF;
        setU32("SUTE", U_CELSIUS);
        H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), 19.0f, P_NORMAL, D_TEMPERATURE, nullptr,
                                          DB_NO_TIMEOUT);
        // The samples are globals that outlive a test, so they start out empty here and each test
        // fills the slots it needs.
        for (float& f : fTemperatureReading) f = NO_TEMPERATURE;
        // FALSE marks the trace as started; while it is TRUE the chart draws nothing. TearDown
        // sets it back to TRUE for whatever runs next.
        bInitialTemperatureCycle = FALSE;
    }
    void TearDown() override {
        bInitialTemperatureCycle = TRUE;
        Overlays::TearDown();
    }
    // Sets the trace by hand, in Celsius whatever the display unit is. Slot 0 is the newest
    // sample. The older slots keep their values, and the extremes are not derived from the slots,
    // so a test may let them disagree.
    static void trace(float min, float max, float newest) {
        fMinTemperatureReading = min;
        fMaxTemperatureReading = max;
        fTemperatureReading[0] = newest;
    }
    std::pair<S32, S32> scale() {
        S32 upper, lower;
        T_N_HISTORY_vGetTemperatureScale(&upper, &lower);
        return {upper, lower};
    }
    void draw(U32 width = 800) {
        m_screen.Clear();
        // Row 387 is the lowest tick. The scale's 40 rows run up from it, which makes 4 rows per
        // degree over a span of 10 Celsius and 2 per degree over 20 Fahrenheit.
        POINT pt = {0, 387};
        T_N_HISTORY_vDrawTemperatureChart(screen(), &pt, width);
    }
    // The trace's stroke at column x in a white chart: a white core between black ends.
    bool stroke(S32 x, S32 y) {
        // Here y is the bottom row of a stroke six rows high. For 19.0 Celsius on a scale from 14
        // to 24, y is 412 and the stroke covers 407 to 412.
        return at(x, y) == kBlack && at(x, y - 1) == kWhite && at(x, y - 4) == kWhite &&
               at(x, y - 5) == kBlack;
    }
};

// A trace that fits the span is centred on the middle of its extremes, a wider one on the newest
// sample, in whole degrees. The Fahrenheit case tells the two apart: 18.2 and 20.7 C are 64.76 and
// 69.26 F, with 67.01 in the middle, which gives 57 to 77. The newest sample, 66.2 F, would have
// given 56 to 76.
TEST_F(TemperatureChart, ScaleFollowsTheSpanOfTheTraceAndTheUnit) {
    struct Case {
        const char* name;
        UNIT_TYPE unit;
        float min, max, newest;  // Celsius
        S32 upper, lower;
    } cases[] = {
        {"narrow water", U_CELSIUS, 18.2f, 20.7f, 19.0f, 24, 14},
        {"wide span recentres", U_CELSIUS, 10.0f, 22.0f, 16.3f, 21, 11},
        {"span equal to range", U_CELSIUS, 10.0f, 20.0f, 15.0f, 20, 10},
        {"fahrenheit doubles the span", U_FAHRENHEIT, 18.2f, 20.7f, 19.0f, 77, 57},
    };
    for (const Case& c : cases) {
        // Forgets the scale of the previous case. Without this the second case's 16.3 would still
        // fit 14 to 24, and that scale would stay.
        T_N_HISTORY_vResetOverlays();
        setU32("SUTE", c.unit);
        trace(c.min, c.max, c.newest);
        draw();
        EXPECT_EQ(scale(), std::make_pair(c.upper, c.lower)) << c.name;
        EXPECT_EQ(u32TemperatureRange, c.unit == U_FAHRENHEIT ? 20u : 10u) << c.name;
    }
    // A scale that still holds the newest reading stays, whatever the extremes do.
    setU32("SUTE", U_CELSIUS);
    T_N_HISTORY_vResetOverlays();
    trace(18.2f, 20.7f, 19.0f);
    draw();
    trace(5.0f, 30.0f, 23.5f);
    draw();
    EXPECT_EQ(scale(), std::make_pair(24, 14));
    // Leaving it recentres on the newest reading.
    trace(5.0f, 30.0f, 24.5f);
    // The centre is now 24, from the newest reading, and not 17, from the middle of 5 and 30.
    draw();
    EXPECT_EQ(scale(), std::make_pair(29, 19));
    // A change of unit changes the span, so the scale is worked out again.
    setU32("SUTE", U_FAHRENHEIT);
    draw();
    EXPECT_EQ(scale().first - scale().second, 20);
}

TEST_F(TemperatureChart, TraceRowsScaleWithTheUnitAndBoundsAreLeftOut) {
    struct Case {
        UNIT_TYPE unit;
        float reading;  // Celsius
        S32 row;        // -1: not drawn
    } cases[] = {
        {U_CELSIUS, 19.0f, 387 + 5 + 20},  // (190 - 140) x 4 / 10
        {U_CELSIUS, 14.05f, 387 + 5 + 0},  // the tenths are truncated
        {U_CELSIUS, 23.9f, 387 + 5 + 39},
        {U_CELSIUS, 24.0f, -1},               // on the upper bound
        {U_CELSIUS, 14.0f, -1},               // on the lower bound
        {U_FAHRENHEIT, 19.0f, 387 + 5 + 18},  // 66.2 F on 57..77: (662 - 570) x 2 / 10
    };
    for (const Case& c : cases) {
        setU32("SUTE", c.unit);
        T_N_HISTORY_vResetOverlays();
        trace(18.2f, 20.7f, 19.0f);
        // Slot 0 stays at 19.0, which keeps the scale the same for each reading. Column 500 shows
        // slot 299, since slot 0 is in column 799 and older samples lie to its left.
        for (U32 i = 1; i < TEMPERATURE_TRACE_LENGTH; i++) fTemperatureReading[i] = c.reading;
        draw();
        const std::string name = std::to_string(c.unit) + "/" + std::to_string(c.reading);
        if (c.row < 0) {
            for (S32 y = 387; y < 440; y++) EXPECT_EQ(at(500, y), kUntouched) << name << " y " << y;
        } else {
            EXPECT_TRUE(stroke(500, c.row)) << name;
            EXPECT_EQ(at(500, c.row + 1), kUntouched) << name;
            EXPECT_EQ(at(500, c.row - 6), kUntouched) << name;
        }
    }
}

TEST_F(TemperatureChart, TraceColumnsLeaveRoomForTheDataBoxesAndTheNewestSample) {
    H_DATABASE_bUpdateEverythingU32(FCC("BPOS"), 0x1234, P_NORMAL, D_POINTER, nullptr, DB_NO_TIMEOUT);
    // With the scale at column 2 the trace begins at column 18. A filled box moves the scale to
    // 165, and the gap in the trace moves with it, to 162 to 179, while samples still appear on
    // both sides. In the 600 wide pane the newest sample is in column 599.
    struct Case {
        const char* name;
        DATA_BOXES_OPTION option;
        FOURCHARID box;
        U32 width;
        std::vector<S32> drawn, skipped;
    } cases[] = {
        {"no boxes", DATA_BOXES_OFF, FCC("BPOS"), 800, {18, 400, 799}, {17, 5}},
        {"boxes on but empty", DATA_BOXES_ON, 0, 800, {18, 170}, {17}},
        {"box beside the chart", DATA_BOXES_ON, FCC("BPOS"), 800, {161, 180, 18}, {162, 170, 179}},
        {"narrow pane", DATA_BOXES_OFF, 0, 600, {599, 100}, {600, 601}},
    };
    for (const Case& c : cases) {
        g_sHistory.eDataBoxOption = c.option;
        // Empties the whole set first, so a key left by an earlier case cannot count as a box.
        for (FOURCHARID k : T_INFO_aSonarSet)
            H_DATABASE_bUpdateEverythingU32(k, 0, P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(T_INFO_aSonarSet[0], c.box, P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
        T_N_HISTORY_vResetOverlays();
        trace(18.2f, 20.7f, 19.0f);
        for (U32 i = 1; i < TEMPERATURE_TRACE_LENGTH; i++) fTemperatureReading[i] = 19.0f;
        draw(c.width);
        for (S32 x : c.drawn) EXPECT_TRUE(stroke(x, 412)) << c.name << " x " << x;
        // Row 412 lies between the ticks at 407 and 417, so a skipped column is untouched there
        // even inside the scale.
        for (S32 x : c.skipped) EXPECT_EQ(at(x, 412), kUntouched) << c.name << " x " << x;
        // The scale moves right of the boxes.
        const S32 x0 = c.option == DATA_BOXES_ON && c.box ? 165 : 2;
        EXPECT_EQ(at(x0, 387), kWhite) << c.name;
        EXPECT_EQ(at(x0 - 1, 387), kUntouched) << c.name;
    }
}

TEST_F(TemperatureChart, ScaleTicksLabelsAndColoursFollowTheBackground) {
    trace(18.2f, 20.7f, 19.0f);
    draw();
    // Ticks 2 high at every 10 rows, 10, 5, 10, 5, 10 wide.
    const U32 widths[5] = {10, 5, 10, 5, 10};
    for (S32 i = 0; i < 5; i++) {
        const S32 y = 387 + 10 * i, w = (S32)widths[i];
        EXPECT_EQ(at(2, y), kWhite) << i;
        EXPECT_EQ(at(2 + w - 1, y + 1), kWhite) << i;
        EXPECT_EQ(at(2 + w, y), kUntouched) << i;
        EXPECT_EQ(at(2, y + 2), kUntouched) << i;
    }
    // Labels: boxes of the number and the unit, lower below the chart, upper above it.
    const FONT_DEF* f = sans_bold_size14_font_def_ptr;
    const S32 a = (S32)G_FONTS_u32GetAscenderHeight(f);
    const S32 unit = (S32)G_STRING_u32GetWidth(f, "\xBA");
    struct {
        const char* number;
        S32 y;
    } labels[] = {{"14", 387 + a - 23}, {"24", 387 + 42}};
    for (auto& l : labels) {
        // The box starts at column 11, is 7 columns wider than its text and 23 - a rows high, so
        // the lower label ends on row 386, just under the chart.
        const S32 width = unit + (S32)G_STRING_u32GetWidth(f, l.number) + 7;
        const S32 x = 2 + 9;
        EXPECT_NE(at(x, l.y), kUntouched) << l.number;
        EXPECT_NE(at(x + width - 1, l.y), kUntouched) << l.number;
        EXPECT_EQ(at(x + width, l.y), kUntouched) << l.number;
        EXPECT_EQ(at(x + width - 1, l.y + 23 - a), kUntouched) << l.number;
        // The upper label starts on row 429, directly above the top tick's second row, 428. That
        // tick is 10 wide and reaches column 11, so the pixel under the label's corner is white
        // there.
        EXPECT_EQ(at(x, l.y - 1), l.y - 1 == 387 + 40 + 1 ? kWhite : kUntouched) << l.number;
    }
    // On a white background the chart turns black and its stroke inverts.
    for (U32 i = 1; i < TEMPERATURE_TRACE_LENGTH; i++) fTemperatureReading[i] = 19.0f;
    // The sonar view goes by BackGroundColor, the imaging view by u32WKColor. Each imaging row
    // carries the background that would give the opposite colour: 0xFFFF turns the sonar chart
    // black, but with u32WKColor 1 the imaging chart stays white.
    struct {
        LAYER_ID view;
        COLOR background;
        U32 wkColour;
        COLOR line;
    } colours[] = {{SONAR_VIEW_PRIORITY, 0x0000, 2, kWhite},
                   {SONAR_VIEW_PRIORITY, 0xFFFF, 0, kBlack},
                   {NADRELIMAGING_VIEW_PRIORITY, 0xFFFF, 1, kWhite},
                   {NADRELIMAGING_VIEW_PRIORITY, 0x0000, 2, kBlack}};
    for (auto& c : colours) {
        setU32("CVEW", (U32)c.view);
        g_sHistory.BackGroundColor = c.background;
        g_sHistory.u32WKColor = c.wkColour;
        draw();
        EXPECT_EQ(at(2, 387), c.line) << c.view << "/" << c.background;
        const COLOR edge = c.line == kBlack ? kWhite : kBlack;
        EXPECT_EQ(at(500, 412), edge) << c.view;
        EXPECT_EQ(at(500, 410), c.line == kBlack ? kBlack : kWhite) << c.view;
    }
}

TEST_F(TemperatureChart, WideLanguagesNameTheUnitOnTheScale) {
    setU32("SLNG", 26);
    U_WSTRING_vUpdateCurrentLanguage();
    ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
    const FONT_DEF* f = wide_size14_font_def_ptr;
    const S32 a = (S32)G_FONTS_u32GetAscenderHeight(f);
    struct {
        UNIT_TYPE unit;
        const char* const* name;
        // Two bytes per character, high byte first. The literal is split because "\01" in one
        // piece would be read as a single octal escape. The unused bytes of the array are zero and
        // end the string with a full two-byte character.
        const char lower[8];  // wide "%d" of the lower bound
    } cases[] = {{U_CELSIUS, Degrees_C,
                  "\0"
                  "1\0"
                  "4\0"},
                 {U_FAHRENHEIT, Degrees_F,
                  "\0"
                  "5\0"
                  "7\0"}};
    for (auto& c : cases) {
        setU32("SUTE", c.unit);
        T_N_HISTORY_vResetOverlays();
        trace(18.2f, 20.7f, 19.0f);
        draw();
        // The unit's name is looked up with the language number set above, 26.
        const S32 width =
            (S32)G_STRING_u32GetWidth(f, c.name[26]) + (S32)G_STRING_u32GetWidth(f, c.lower) + 7;
        EXPECT_NE(at(11 + width - 1, 387 + a - 23), kUntouched) << c.unit;
        EXPECT_EQ(at(11 + width, 387 + a - 23), kUntouched) << c.unit;
    }
    // Language 0 is put back, followed by the update call, so that later tests do not run with the
    // wide font.
    setU32("SLNG", 0);
    U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(TemperatureChart, TraceFedByTheIntakeWhileTheViewDraws) {
    // TRUE makes the intake start the trace itself while the main thread is already drawing. Those
    // drawings may meet a varying mix of samples, so nothing is checked until the intake has been
    // joined.
    bInitialTemperatureCycle = TRUE;
    std::thread intake([] {
        for (int i = 0; i < 300; i++) {
            H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), 15.0f + (float)(i % 40) * 0.1f, P_NORMAL,
                                              D_TEMPERATURE, nullptr, DB_NO_TIMEOUT);
            vProcessTemperature();
        }
    });
    for (int i = 0; i < 40; i++) draw();
    intake.join();
    draw();
    EXPECT_EQ(scale().first - scale().second, 10);
    // The expected row comes from the globals, because the scale depends on which samples the
    // drawings happened to meet. Slot 1 belongs in column 798, one to the left of the newest.
    const S32 tenths = (S32)(10.0f * fTemperatureReading[1]) - 10 * scale().second;
    EXPECT_TRUE(stroke(798, 387 + 5 + 4 * tenths / 10));
}

TEST_F(TemperatureChart, NothingBeforeTheTraceHasStarted) {
    bInitialTemperatureCycle = TRUE;
    // Samples and extremes are usable here, so the flag alone keeps the screen empty, ticks and
    // labels included.
    trace(18.2f, 20.7f, 19.0f);
    draw();
    EXPECT_TRUE(m_screen.Changed().empty());
}

}  // namespace

#include "sonar/s_grayscale.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/g_color.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "fixtures/test_runtime.h"

namespace {

// Every palette entry gets a colour of its own (its index), so a colour names its entry.
class ColorTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static bool s_bDone = false;
        if (s_bDone) return;
        s_bDone = true;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    void SetUp() override {
        COLOR_vFetchColorTableSection(0, 256, m_saved);
        COLOR unique[256];
        for (U32 i = 0; i < 256; i++) unique[i] = (COLOR)(0x1000 + i);
        COLOR_vSetColorTableSection(0, 256, unique);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), 0, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("STVG"), FALSE, P_NORMAL);
        m_table.ps32IndexTable = m_levels;
    }
    void TearDown() override { COLOR_vSetColorTableSection(0, 256, m_saved); }

    static U32 entry(COLOR c) { return (U32)c - 0x1000; }
    // Sample values 0..255 where the level first reaches each of the given levels.
    void expectLevels(std::initializer_list<std::pair<int, int>> valueLevel) {
        for (auto [v, level] : valueLevel) {
            EXPECT_EQ(m_levels[v], level) << "sample " << v;
            EXPECT_EQ(entry(m_table.acColor[v]), (U32)level) << "sample " << v;
        }
    }

    COLOR m_saved[256];
    S32 m_levels[256] = {};
    GRAYSCALE_TABLE m_table = {};
};

// Levels below were worked out with the ramp in single precision in a separate calculation:
// level = int(float(15.5 + (v - mid) * k) + 0.5), k = exp((gamma - 20) / 10) * 32 / (U - L).
TEST_F(ColorTables, TwoDimensionalRampFollowsSensitivityAndGamma) {
    // Sensitivity 10 on an ordinary transducer: L = 49, U = 110.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 10, 20, 10, POST_PROCESS_NONE, 0, 0);
    expectLevels({{0, 0},
                  {2, 0},
                  {3, 0},
                  {50, 0},
                  {51, 1},
                  {64, 7},
                  {79, 15},
                  {80, 16},
                  {100, 26},
                  {108, 30},
                  {109, 31},
                  {255, 31}});
    EXPECT_EQ(m_table.ePostProcessMode, POST_PROCESS_NONE);
    // Gamma 30 steepens the ramp about the same middle.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 10, 30, 10, POST_PROCESS_NONE, 0, 0);
    expectLevels({{64, 0}, {79, 15}, {80, 16}, {81, 18}, {90, 30}, {100, 31}});
    // Sensitivity 20: L = 0, U = 40; values 0-2 stay at level 0.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 20, 20, 10, POST_PROCESS_INVERSE, 0, 0);
    expectLevels({{2, 0}, {3, 2}, {10, 8}, {20, 16}, {37, 29}, {39, 31}});
}

TEST_F(ColorTables, TransducerTypesMoveTheWindow) {
    // Type 11 at sensitivity 0: L = 37, U = 125.
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 11, P_NORMAL);
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 0, 20, 10, POST_PROCESS_NONE, 0, 0);
    expectLevels({{39, 0}, {40, 1}, {80, 15}, {81, 16}, {109, 26}, {125, 31}});
    // Type 11 at sensitivity 20: L = 0, U = 100 (level 16 from the middle at 50).
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 20, 20, 10, POST_PROCESS_NONE, 0, 0);
    EXPECT_EQ(m_levels[49], 15);
    EXPECT_EQ(m_levels[50], 16);
    // Type 15 with the gain view on, sensitivity 10: L = 38, U = 90.
    H_DATABASE_bUpdateValueU32(FCC("SSTS"), 15, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("STVG"), TRUE, P_NORMAL);
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 10, 20, 10, POST_PROCESS_NONE, 0, 0);
    expectLevels({{39, 0}, {40, 1}, {64, 16}, {80, 25}, {90, 31}});
    // The same settings from the direct call give the same table.
    GRAYSCALE_TABLE direct = {};
    S32 levels[256];
    direct.ps32IndexTable = levels;
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&direct, POST_PROCESS_NONE, 38, 90, 0);
    EXPECT_EQ(memcmp(direct.acColor, m_table.acColor, sizeof direct.acColor), 0);
}

TEST_F(ColorTables, WhiteLineTakesEverythingFromItsLevel) {
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 10, 20, 10, POST_PROCESS_WHITE_LINE, 200, 0);
    EXPECT_EQ(m_table.ePostProcessMode, POST_PROCESS_WHITE_LINE);
    EXPECT_EQ(entry(m_table.acColor[199]), 31u);
    for (int v = 200; v < 256; v++) {
        EXPECT_EQ(entry(m_table.acColor[v]), 35u);
        EXPECT_EQ(m_levels[v], 0);
    }
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_WHITE_LINE, 49, 110, 100);
    EXPECT_EQ(entry(m_table.acColor[99]), 26u);
    EXPECT_EQ(entry(m_table.acColor[100]), 35u);
}

TEST_F(ColorTables, ImagingRampRunsFromWeakestToStrongest) {
    // Direct with the plain 455 kHz edges 80 and 255 and contrast 10: entry = 231 - level.
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_SIDESCAN, 80, 255, 0);
    const std::pair<int, U32> expect[] = {{0, 231},   {2, 231},   {3, 231},   {80, 231},  {100, 228},
                                          {167, 216}, {168, 215}, {200, 210}, {252, 200}, {255, 200}};
    for (auto [v, e] : expect) EXPECT_EQ(entry(m_table.acColor[v]), e) << "sample " << v;

    // Side-looking at 455 kHz, generation 2 (flags 3), sensitivity 11: the plain pair, 80 and 255.
    EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityLE(FCC("SSF4"), 11, 2), 80);
    EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityUE(FCC("SSF4"), 11, 2), 255);
    H_DATABASE_bUpdateValueU32(FCC("SSIF"), FCC("SSF4"), P_NORMAL);
    GRAYSCALE_TABLE fromSettings = {};
    S_GRAYSCALE_vRecalulateGrayScaleTable(&fromSettings, 11, 20, 10, POST_PROCESS_SIDESCAN, 0, 3);
    EXPECT_EQ(memcmp(fromSettings.acColor, m_table.acColor, sizeof m_table.acColor), 0);
    // Sensitivity 10 takes the second-generation pair there (83 and 255).
    EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityLE(FCC("SSF4"), 10, 2), 83);
}

TEST_F(ColorTables, EqualImagingEdgesGiveTheStrongestColour) {
    for (U8 edge : {0, 100, 255}) {
        S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_SIDESCAN, edge, edge, 0);
        for (int v = 0; v < 256; v++)
            EXPECT_EQ(entry(m_table.acColor[v]), v < 3 ? 231u : 200u) << "sample " << v;
    }
    // Inverted edges likewise; a 2D table with no window steps at its middle.
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_SIDESCAN, 120, 100, 0);
    EXPECT_EQ(entry(m_table.acColor[50]), 200u);
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_NONE, 100, 100, 0);
    expectLevels({{99, 0}, {100, 16}, {101, 31}});
    // Steep ramps saturate rather than overflow.
    S_GRAYSCALE_vCreateGrayScaleTableContrast(&m_table, 100, 101, 255);
    expectLevels({{3, 0}, {99, 0}, {102, 31}, {255, 31}});
    S_GRAYSCALE_vCreateSideScanTableContrast(&m_table, 100, 101, 255);
    EXPECT_EQ(entry(m_table.acColor[3]), 231u);
    EXPECT_EQ(entry(m_table.acColor[255]), 200u);
}

TEST_F(ColorTables, DynamicWindowAt1200Kilohertz) {
    H_DATABASE_bUpdateValueU32(FCC("SSIF"), FCC("SSF1"), P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDIF"), FCC("SSF1"), P_NORMAL);
    // The measured corners of the tables.
    const U8 le0[31] = {95, 90, 85, 80, 76, 72, 68, 64, 60, 56, 53, 50, 47, 44, 42, 40,
                        38, 36, 34, 32, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20};
    const U8 le74[31] = {60, 56, 52, 48, 44, 40, 36, 33, 30, 27, 24, 23, 22, 21, 20, 19,
                         18, 17, 16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4};
    const U8 ue0Tail[10] = {210, 205, 200, 195, 190, 185, 180, 175, 170, 165};
    const U8 ue74Tail[10] = {98, 95, 91, 88, 84, 81, 77, 74, 70, 67};
    for (U32 s = 0; s <= 30; s++) {
        EXPECT_EQ(S_GRAYSCALE_u8DynamicLE(s, 0), le0[s]);
        EXPECT_EQ(S_GRAYSCALE_u8DynamicLE(s, 74), le74[s]);
        EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(s, 0), s <= 20 ? 252 - 2 * s : ue0Tail[s - 21]);
        EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(s, 74), s <= 20 ? 140 - 2 * s : ue74Tail[s - 21]);
        for (U32 x = 1; x < 75; x++) {
            EXPECT_LE(S_GRAYSCALE_u8DynamicLE(s, x), S_GRAYSCALE_u8DynamicLE(s, x - 1));
            EXPECT_LE(S_GRAYSCALE_u8DynamicUE(s, x), S_GRAYSCALE_u8DynamicUE(s, x - 1));
            if (s > 0) {
                EXPECT_LE(S_GRAYSCALE_u8DynamicLE(s, x), S_GRAYSCALE_u8DynamicLE(s - 1, x));
                EXPECT_LE(S_GRAYSCALE_u8DynamicUE(s, x), S_GRAYSCALE_u8DynamicUE(s - 1, x));
            }
        }
    }
    // Row 0 of the lower edge falls by one about every two indices; the upper edge of row 0
    // holds 252 to index 18, that of row 30 holds 165 to index 8 and reaches 100 at index 41.
    for (U32 x = 1; x < 75; x++)
        EXPECT_LE(S_GRAYSCALE_u8DynamicLE(0, x - 1) - S_GRAYSCALE_u8DynamicLE(0, x), 1);
    EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(0, 18), 252);
    EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(0, 19), 250);
    EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(30, 8), 165);
    EXPECT_EQ(S_GRAYSCALE_u8DynamicUE(30, 41), 100);

    // Flags 4 and 5 take the dynamic pair by the index carried in the bottom-edge level.
    GRAYSCALE_TABLE expected = {};
    S_GRAYSCALE_vCreateSideScanTableContrast(&expected, S_GRAYSCALE_u8DynamicLE(7, 30),
                                             S_GRAYSCALE_u8DynamicUE(7, 30), 12);
    for (U8 flags : {4, 5}) {
        S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 7, 20, 12, POST_PROCESS_SIDESCAN, 30, flags);
        EXPECT_EQ(memcmp(expected.acColor, m_table.acColor, sizeof expected.acColor), 0)
            << "flags " << (int)flags;
    }
    // An index past the table: no window.
    S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 7, 20, 12, POST_PROCESS_SIDESCAN, 75, 4);
    EXPECT_EQ(entry(m_table.acColor[2]), 231u);
    EXPECT_EQ(entry(m_table.acColor[3]), 200u);
    EXPECT_EQ(entry(m_table.acColor[255]), 200u);
}

TEST_F(ColorTables, PlaybackTakesTheRecordedFrequency) {
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PLAYBACK, P_NORMAL);
    // {recorded imaging frequency, expected lower edge at sensitivity 0 (plain tables)}
    const std::pair<U32, U8> cases[] = {{1200000, 86}, {800000, 38}, {455000, 80}};
    for (auto [hz, lower] : cases) {
        H_DATABASE_bUpdateValueU32(FCC("CPFS"), hz, P_NORMAL);
        S_GRAYSCALE_vRecalulateGrayScaleTable(&m_table, 0, 20, 10, POST_PROCESS_SIDESCAN, 0, 0);
        GRAYSCALE_TABLE expected = {};
        const FOURCHARID key = hz > 900000 ? FCC("SSF1") : (hz > 750000 ? FCC("SSF5") : FCC("SSF4"));
        EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityLE(key, 0, 0), lower);
        S_GRAYSCALE_vCreateSideScanTableContrast(&expected, lower,
                                                 *S_GRAYSCALE_pu8GetSSSensitivityUE(key, 0, 0), 10);
        EXPECT_EQ(memcmp(expected.acColor, m_table.acColor, sizeof expected.acColor), 0) << hz;
    }
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
}

TEST_F(ColorTables, EdgesByGeneration) {
    // {key, sensitivity, generation, lower, upper}
    struct Case {
        FOURCHARID key;
        U8 s;
        U32 gen;
        U8 le, ue;
    };
    const Case cases[] = {
        {FCC("SSF5"), 0, 1, 75, 250}, {FCC("SSF5"), 10, 2, 38, 227}, {FCC("SSF5"), 11, 2, 38, 200},
        {FCC("SSF5"), 30, 0, 2, 60},  {FCC("SSF1"), 5, 1, 71, 238},  {FCC("SSF4"), 13, 1, 75, 244},
        {FCC("SSF4"), 30, 2, 4, 100}, {FCC("SSF4"), 99, 0, 4, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityLE(c.key, c.s, c.gen), c.le)
            << (int)c.s << " gen " << c.gen;
        EXPECT_EQ(*S_GRAYSCALE_pu8GetSSSensitivityUE(c.key, c.s, c.gen), c.ue)
            << (int)c.s << " gen " << c.gen;
    }
}

TEST_F(ColorTables, CategorizeLooksUpFillsBelowTheBottomAndAppliesGain) {
    S_GRAYSCALE_vRecalulateGrayScaleTableDirect(&m_table, POST_PROCESS_BOTTOM_BLACK, 0, 255, 0);
    std::vector<U8> column(480);
    for (size_t i = 0; i < column.size(); i++) column[i] = (U8)(i * 7);
    std::vector<COLOR> colours(480);
    std::vector<S32> levels(480, -1);
    // Bottom at row 300: rows 300-479 take entry 32 and level 0.
    S_GRAYSCALE_vCategorize(column.data(), colours.data(), levels.data(), 480, &m_table, 300, 0);
    for (size_t i = 0; i < 480; i++) {
        if (i < 300) {
            EXPECT_EQ(colours[i], m_table.acColor[column[i]]);
            EXPECT_EQ(levels[i], m_levels[column[i]]);
        } else {
            EXPECT_EQ(entry(colours[i]), 32u);
            EXPECT_EQ(levels[i], 0);
        }
    }
    // A bottom at 0 or past the column fills nothing; other modes never fill.
    for (U32 bottom : {0u, 480u, 1000u}) {
        S_GRAYSCALE_vCategorize(column.data(), colours.data(), nullptr, 480, &m_table, bottom, 0);
        EXPECT_EQ(colours[479], m_table.acColor[column[479]]);
    }
    m_table.ePostProcessMode = POST_PROCESS_NONE;
    S_GRAYSCALE_vCategorize(column.data(), colours.data(), nullptr, 480, &m_table, 300, 0);
    EXPECT_EQ(colours[400], m_table.acColor[column[400]]);

    // Gain +10 leaves empty samples empty and clips 250 to 255; -10 stops at 0.
    const U8 few[4] = {0, 250, 5, 100};
    COLOR out[4];
    S32 lv[4];
    S_GRAYSCALE_vCategorize(few, out, lv, 4, &m_table, 0, 10);
    EXPECT_EQ(out[0], m_table.acColor[0]);
    EXPECT_EQ(out[1], m_table.acColor[255]);
    EXPECT_EQ(out[2], m_table.acColor[15]);
    EXPECT_EQ(lv[3], m_levels[110]);
    S_GRAYSCALE_vCategorize(few, out, lv, 4, &m_table, 0, -10);
    EXPECT_EQ(out[2], m_table.acColor[0]);
    EXPECT_EQ(out[3], m_table.acColor[90]);

    // Without an index table the level buffer is left alone.
    m_table.ps32IndexTable = nullptr;
    S32 untouched[4] = {-7, -7, -7, -7};
    S_GRAYSCALE_vCategorize(few, out, untouched, 4, &m_table, 0, 0);
    EXPECT_EQ(untouched[0], -7);
}

}  // namespace

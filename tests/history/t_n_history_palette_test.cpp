/*
 * Checks the colours of the history view: the palette tables, the installing of an imaging palette
 * into entries 200 to 231 of the global colour table, with or without gamma correction, and the
 * blending of beams. Results are read back from globals that keep their values between calls, so
 * some checks plant a marker first and one relies on the case that ran last. expectedGamma
 * supplies the reference for the corrected palettes.
 */
#include "history/t_n_history_palette.h"

#include <math.h>

#include "history/history_fixture.h"
#include "history/t_n_history.h"

namespace {

using history_test::HistoryTest;

// The grey imaging palette and the gamma weights, written out again here so that the
// correction is checked against its own arithmetic rather than the code's tables.
const COLOR kGray[32] = {0x0000, 0x0841, 0x1082, 0x18C3, 0x2104, 0x2945, 0x3186, 0x39C7,
                         0x4208, 0x4A49, 0x528A, 0x5ACB, 0x630C, 0x6B4D, 0x738E, 0x7BCF,
                         0x8410, 0x8C51, 0x9492, 0x9CD3, 0xA514, 0xAD56, 0xB596, 0xBDD7,
                         0xC618, 0xCE59, 0xD69A, 0xDEDB, 0xE71C, 0xEF5D, 0xF79E, 0xFFFF};
// Each weight is a position in the source palette: the whole part picks an entry, the fraction
// says how far to go towards the next. Entries 1 to 8 are pulled down (1 reads at 0.538) and 9 to
// 30 are pushed up (13 reads at 15), while both ends stay in place.
const double kWeights[32] = {0.0000,  0.5380,  1.2241,  2.0458,  2.9908,  4.0467,  5.2012,  6.4417,
                             7.7560,  9.1317,  10.5563, 12.0175, 13.5028, 15.0000, 16.4966, 17.9802,
                             19.4384, 20.8588, 22.2292, 23.5370, 24.7698, 25.9154, 26.9613, 27.8950,
                             28.7043, 29.3768, 29.9000, 30.2708, 30.5231, 30.7000, 30.8446, 31.0000};

// Mixes the two neighbouring colours channel by channel, in 5, 6 and 5 bits. For grey entry 2 the
// weight 1.2241 mixes 0x0841 and 0x1082 with f = 0.2241: the channels become 1.22, 2.45 and 1.22,
// round to 1, 2 and 1, and give 0x0841 again.
COLOR expectedGamma(const COLOR* palette, int i) {
    const int b = (int)kWeights[i];
    const double f = kWeights[i] - b;
    // The last weight is 31.0, which has no next entry; returning here avoids reading past the
    // palette's end.
    if (b + 1 >= 32) return palette[b];
    const U32 a = palette[b], n = palette[b + 1];
    const U32 shifts[3] = {11, 5, 0}, masks[3] = {0x1F, 0x3F, 0x1F};
    U32 out = 0;
    for (int c = 0; c < 3; c++) {
        const double mixed = ((n >> shifts[c]) & masks[c]) * f + ((a >> shifts[c]) & masks[c]) * (1 - f);
        // Adding 0.5 before floor rounds to the nearest step. A mix of two channel values cannot
        // exceed the larger one, so the mask cuts nothing off.
        out |= ((U32)floor(mixed + 0.5) & masks[c]) << shifts[c];
    }
    return (COLOR)out;
}

TEST_F(HistoryTest, PalettesHoldTheirTableValues) {
    struct {
        const COLOR* palette;
        int entry;
        COLOR value;
    } cases[] = {
        {acSonarPalette1WhiteBG, 0, 0xFFFF},
        {acSonarPalette1BlackBG, 0, 0x0000},
        {acSonarPalette1BlackBG, 31, 0xFFE0},
        {acSonarPalette2WhiteBG, 13, 0x1B27},
        {acSonarPalette3BlackBG, 31, 0x9000},
        {acSonarPaletteOriginalWhiteBG, 14, 0x4EC3},
        {acSonarPaletteGrayInvWhiteBG, 31, 0xF79E},
        {acSonarPaletteAmber2, 16, 0xFC81},
        {acSonarPaletteBlueGreenYellowBlackBG, 31, 0xF800},
        {acFlasherSonarPalette3, 7, 0x07FE},
        {acFlasherSonarPalette2, 11, 0x07E0},
        {acSideScanPaletteBlue, 0, 0xFFBF},
        {acSideScanPaletteGreenBlue, 31, 0x0000},
        {acSideScanPaletteRedYellowBlue, 0, 0x6000},
        {acSideScanPaletteBlueYellow, 31, 0x0006},
    };
    for (auto c : cases) EXPECT_EQ(c.palette[c.entry], c.value) << c.entry;
    // WhiteBG and BlackBG variants differ only in entry 0.
    for (int i = 1; i < 32; i++) EXPECT_EQ(acSonarPaletteGrayWhiteBG[i], acSonarPaletteGrayBlackBG[i]);
}

TEST_F(HistoryTest, ImagingPaletteInstallsWithItsBackground) {
    struct {
        U32 color;
        const COLOR* palette;
        COLOR background;  // 0x1234: unchanged
    } cases[] = {
        {0, acSideScanPaletteAmber1, 0x1020},      {2, acSideScanPaletteGray, 0xFFFF},
        {5, acSideScanPaletteBlue, 0x0008},        {11, acSideScanPaletteRedYellowBlue, 0x0003},
        {12, acSideScanPaletteBlueYellow, 0x0006}, {13, acSideScanPaletteAmber1, 0x1020},
        {14, acSonarPalette1BlackBG, 0x1234},      {19, acSonarPaletteBlueGreenYellowBlackBG, 0x1234}};
    for (auto c : cases) {
        // Planted before each call, so that finding it again shows the background was left alone.
        // Otherwise number 14 would be compared with the 0x1020 left by number 13.
        g_sHistory.BackGroundColor2 = 0x1234;
        // With 0 as the second argument the palette is copied unchanged; the gamma test passes 1
        // to get the corrected colours.
        T_N_HISTORY_vSetSonarColorTable(c.color, 0);
        EXPECT_EQ(g_sHistory.BackGroundColor2, c.background) << c.color;
        for (int i = 0; i < 32; i++)
            EXPECT_EQ(gCOLOR_pcolColorTable[200 + i], c.palette[i]) << c.color << ":" << i;
    }
    // A number no menu offers changes nothing.
    T_N_HISTORY_vSetSonarColorTable(20, 1);
    // Still 0xF800, the last colour of palette 19, so this check depends on 19 being the final
    // case of the loop.
    EXPECT_EQ(gCOLOR_pcolColorTable[231], acSonarPaletteBlueGreenYellowBlackBG[31]);
}

TEST_F(HistoryTest, GammaCorrectionInterpolatesEachChannel) {
    T_N_HISTORY_vSetSonarColorTable(2, 1);
    for (int i = 0; i < 32; i++) EXPECT_EQ(gCOLOR_pcolColorTable[200 + i], expectedGamma(kGray, i)) << i;
    // Entry 1 lies 54 % of the way from grey entry 0 to entry 1: (0, 2, 1) * 0.538 rounds to (1, 1, 1).
    EXPECT_EQ(gCOLOR_pcolColorTable[201], (COLOR)((1 << 11) | (1 << 5) | 1));
    // White must stay full white: the top entry passes through without mixing.
    EXPECT_EQ(gCOLOR_pcolColorTable[231], kGray[31]);
    // The same arithmetic on a coloured palette, where the channels differ.
    T_N_HISTORY_vSetSonarColorTable(10, 1);
    for (int i = 0; i < 32; i++)
        EXPECT_EQ(gCOLOR_pcolColorTable[200 + i], expectedGamma(acSideScanPaletteOrangeRedPurple, i)) << i;
}

TEST_F(HistoryTest, TwoHundredKilohertzBlendStopsAtTwoHundredTwentyMetres) {
    // A background unlike 0xABCD shows which of the two colours was returned. The limit sample
    // already counts as beyond the range: 11566 keeps its colour and 11567 turns into background.
    // For colorBlend83 the flag decides here, as the same sample 5 gives either result.
    g_sHistory.BackGroundColor = 0x0001;
    EXPECT_EQ(T_N_HISTORY_u32Blend200LimitSample(), 11567u);
    EXPECT_EQ(colorBlend200(0xABCD, 11566, FALSE), 0xABCD);
    EXPECT_EQ(colorBlend200(0xABCD, 11567, FALSE), 0x0001);
    EXPECT_EQ(colorBlend83(0xABCD, 5, TRUE), 0x0001);
    EXPECT_EQ(colorBlend83(0xABCD, 5, FALSE), 0xABCD);
}

// A target of 255 means the beam blends into nothing, and beam 2 then has no blend function
// either. Beam 0 feeds 5 through colorBlend83 in each case. The beam table is global, so the last
// case also shows that targets of 6 set by the case before are cleared again.
TEST_F(HistoryTest, BlendTargetsFollowTheTransducerClass) {
    struct {
        U32 transducer, wkXducer;
        BEAM b1, b2, b3, b4;
        bool trueWK, composite;
    } cases[] = {
        {26, 0, 5, 255, 255, 6, true, false},  // true down-looking and side-looking: beam 4 feeds
        {5, 0, 5, 6, 6, 255, false, true},     // side-looking only: the side beams compose
        {5, 34, 6, 6, 6, 255, false, true},    // plus the 200 kHz beam with transducer 34 in use
        {1, 0, 5, 255, 255, 255, false, false},
    };
    for (auto c : cases) {
        setU32("SSTS", c.transducer);
        setU32("YST2", c.wkXducer);
        // The selected transducer is set both in the database and in this variable, so the two
        // agree when the setup runs.
        s_db_TransducerSelect = c.transducer;
        T_N_HISTORY_vSetupBeamBlending();
        T_N_HISTORY_vSetCompositeWKMode();
        const BEAM_INFO* b = g_sHistory.sBeamInfo;
        EXPECT_EQ(b[0].beamBlend, 5) << c.transducer;
        EXPECT_EQ(b[0].pfBlend, &colorBlend83);
        EXPECT_EQ(b[1].beamBlend, c.b1) << c.transducer;
        EXPECT_EQ(b[2].beamBlend, c.b2) << c.transducer;
        EXPECT_EQ(b[3].beamBlend, c.b3) << c.transducer;
        EXPECT_EQ(b[4].beamBlend, c.b4) << c.transducer;
        EXPECT_EQ(b[2].pfBlend != nullptr, c.b2 != 255);
        EXPECT_EQ((bool)g_sHistory.bIsTrueWK, c.trueWK) << c.transducer;
        EXPECT_EQ((bool)T_N_HISTORY_bGetCompositeWKMode(), c.composite) << c.transducer;
    }
}

}  // namespace

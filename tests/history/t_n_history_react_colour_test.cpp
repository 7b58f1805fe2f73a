/*
 * Checks how the history reacts when a database key for colours, gains, chirp bands or the flasher
 * changes. A test notifies one key, then reads the rebuilt tables, the corrected neighbouring keys
 * and the redraw flags. Some reactions also read other keys from the database, so those are
 * written there before the notification. Flags and targets are put to a known value before a step,
 * so that what is found afterwards belongs to that step.
 */
#include "history/t_n_history_react_colour.h"

#include <string.h>

#include "history/react_fixture.h"
#include "history/t_n_history_task.h"
#include "sonar/s_transducer.h"

namespace {

using history_test::fourcc;
using history_test::ReactTest;

using Colours = ReactTest;

// Compares the colours alone; two tables that differ just in their post-process mode count as the
// same.
bool sameTable(const GRAYSCALE_TABLE& a, const GRAYSCALE_TABLE& b) {
    return memcmp(a.acColor, b.acColor, sizeof a.acColor) == 0;
}

TEST_F(Colours, SensitivityGammaWhiteLineAndBottomViewRebuildTheStandardTable) {
    inView(SONAR_VIEW_PRIORITY);
    // Fixes a starting sensitivity different from the 16 in the table below, so that the first row
    // really changes something.
    notifyU32("SSS2", 10);
    const GRAYSCALE_TABLE before = g_sHistory.StandardBeamGrayScaleTable;
    const struct {
        const char* key;
        U32 value;
    } keys[] = {{"SSS2", 16}, {"S2SG", 5}, {"SSBV", POST_PROCESS_WHITE_LINE}, {"SSWF", 200}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        clearFlags();
        // The rows build on one another, so each result is compared with the table just before it
        // and not with the first one.
        const GRAYSCALE_TABLE prior = g_sHistory.StandardBeamGrayScaleTable;
        notify(fourcc(k.key), DB_dbFromU32(k.value));
        EXPECT_FALSE(sameTable(prior, g_sHistory.StandardBeamGrayScaleTable));
        EXPECT_TRUE(allRedrawn());
        EXPECT_TRUE(g_sHistory.bForceResample);
        EXPECT_TRUE(viewWoken());
    }
    EXPECT_FALSE(sameTable(before, g_sHistory.StandardBeamGrayScaleTable));
    // An unchanged gamma does nothing; a bottom view outside the modes falls back to none.
    clearFlags();
    // The loop already set the gamma to 5, so this repeats the current value.
    notifyU32("S2SG", 5);
    EXPECT_TRUE(noneRedrawn());
    notifyU32("SSBV", 42);
    EXPECT_EQ(g_sHistory.SonarViewInfo.BottomView, POST_PROCESS_NONE);
}

TEST_F(Colours, ClearTvgViewInIceModeAddsFourToTheSensitivity) {
    g_sHistory.bFlasherICEOn = TRUE;
    g_sHistory.bSelectTvgView = TRUE;
    notifyU32("SSS2", 10);
    EXPECT_EQ(s_u8FullScreenSensitivity200kHz.load(), 14);
    // The STVG reaction takes the sensitivity from the database, so 12 + 4 gives the 16 expected
    // next.
    setU32("SSS2", 12);
    notifyU32("STVG", 1);
    EXPECT_EQ(s_u8FullScreenSensitivity200kHz.load(), 16);
    // The addition belongs to ice mode: with the mode off, 10 stays 10.
    g_sHistory.bFlasherICEOn = FALSE;
    notifyU32("SSS2", 10);
    EXPECT_EQ(s_u8FullScreenSensitivity200kHz.load(), 10);
}

TEST_F(Colours, NadrelContrastChangeForcesGammaTenAndPublishesIt) {
    // Both the working gamma and the published key start at 4, so a 10 in either must come from
    // the contrast change.
    s_u32NadrelImagingGamma = 4;
    setU32("SDSG", 4);
    notifyU32("SDSN", 12);
    EXPECT_EQ(g_sHistory.u32WKContrast, 12u);
    EXPECT_EQ(s_u32NadrelImagingGamma.load(), 10u);
    EXPECT_EQ(getU32("SDSG"), 10u);
    EXPECT_TRUE(g_sHistory.WkZoomWin.bForceUpdate);
    EXPECT_TRUE(allRedrawn());
    clearFlags();
    // Put back by hand: had the repeated contrast of 12 been treated as a change, the gamma would
    // be 10 again.
    s_u32NadrelImagingGamma = 4;
    notifyU32("SDSN", 12);  // unchanged
    EXPECT_EQ(s_u32NadrelImagingGamma.load(), 4u);
    EXPECT_TRUE(noneRedrawn());
}

TEST_F(Colours, At1200KilohertzAllImagingTablesAreRebuiltElseOnlyTheFirst) {
    // SSF1 is the frequency for which all tables are rebuilt; SSF4 stands for the others. Both
    // imaging kinds get the same frequency, so one pass covers down-looking and side-scan tables.
    for (const bool ssf1 : {true, false}) {
        SCOPED_TRACE(ssf1);
        g_sHistory.fcidWKFrequency = ssf1 ? FCC("SSF1") : FCC("SSF4");
        g_sHistory.fcidSideScanFrequency = g_sHistory.fcidWKFrequency;
        for (GRAYSCALE_TABLE* tables :
             {g_sHistory.NadrelImagingGrayScaleTable, g_sHistory.SidescanGrayScaleTable})
            for (U32 i = 0; i < HISTORY_GRAYSCALE_TABLES; i++)
                memset(tables[i].acColor, 0x5A, sizeof tables[i].acColor);
        notifyU32("SDSS", 3);
        notifyU32("SSSS", 3);
        for (GRAYSCALE_TABLE* tables :
             {g_sHistory.NadrelImagingGrayScaleTable, g_sHistory.SidescanGrayScaleTable}) {
            EXPECT_EQ(tables[0].ePostProcessMode, POST_PROCESS_SIDESCAN);
            EXPECT_NE(tables[0].acColor[255], 0x5A5A);
            // The tables were filled with 0x5A bytes, so an untouched entry still reads 0x5A5A.
            // Table 74 stands for those after the first and may change just in the SSF1 pass.
            EXPECT_EQ(tables[74].acColor[255] != 0x5A5A, ssf1);
        }
    }
}

TEST_F(Colours, ImagingFrequencyNeedsTheModelsBeam) {
    // The expected result is worked out from the model's own beam mask, so the test holds for
    // whichever model it runs as. For SSF5 either of the two bits in 0x100800 is enough.
    const U32 beams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    const struct {
        FOURCHARID freq;
        bool supported;
    } cases[] = {{FCC("SSF3"), (beams & 0x1000) != 0},
                 {FCC("SSF5"), (beams & 0x100800) != 0},
                 {FCC("SSF4"), true},
                 {FCC("SSF1"), true}};
    for (const auto& c : cases) {
        for (const char* key : {"SWKF", "SVKF"}) {
            SCOPED_TRACE(key);
            // SSF2 is none of the tested values, so a refused frequency shows by SSF2 staying in
            // place.
            g_sHistory.fcidWKFrequency = g_sHistory.fcidSideScanFrequency = FCC("SSF2");
            clearFlags();
            notify(fourcc(key), DB_dbFromU32(c.freq));
            const FOURCHARID now =
                key[1] == 'W' ? g_sHistory.fcidWKFrequency : g_sHistory.fcidSideScanFrequency;
            EXPECT_EQ(now == c.freq, c.supported);
            EXPECT_EQ(allRedrawn(), c.supported);
        }
    }
}

TEST_F(Colours, PalettesOutsideTheTableFallBackToTheDefault) {
    COLOR defaultPalette[32], installed[32];
    notifyU32("SDSC", 6);
    COLOR_vFetchColorTableSection(200, 32, defaultPalette);
    // Palette 3 is installed in between. Without it the default colours would still be there, and
    // a fallback that installs nothing would pass.
    notifyU32("SDSC", 3);
    notifyU32("SDSC", 250);
    EXPECT_EQ(g_sHistory.u32WKColor.load(), 6u);
    COLOR_vFetchColorTableSection(200, 32, installed);
    EXPECT_EQ(memcmp(installed, defaultPalette, sizeof installed), 0);
    notifyU32("SSSC", 20);
    EXPECT_EQ(g_sHistory.u32SideScanColor, 6u);
}

TEST_F(Colours, LowFrequencyBalanceSetsBeamZerosGain) {
    const U32 lf = S_TRANSDUCER_u32LFBeamFrequencyHertz();
    // The key is unsigned but carries a signed setting, so -3 is passed as its U32 bit pattern and
    // must come back as -3 in the signed byte.
    notifyU32("SSS8", (U32)-3);
    EXPECT_EQ(s_s8RelativeGainSetting83kHz.load(), -3);
    // Which setting reaches beam 0 depends on the low frequency: SSS8 acts above 83000 Hz and SSS5
    // up to 50000 Hz. At a frequency between those limits neither acts and the gain stays 0.
    EXPECT_EQ(g_sHistory.sBeamInfo[0].s8Gain, lf > 83000 ? 15 : 0);
    g_sHistory.sBeamInfo[0].s8Gain = 0;
    notifyU32("SSS5", 40);
    // The gain is a signed byte, so 127 is the most it can hold.
    EXPECT_EQ(g_sHistory.sBeamInfo[0].s8Gain, lf <= 50000 ? 127 : 0);  // clamped
    // SSS4 sets a gain for transducer 15, while for transducer 4 the same value must bring the
    // gain back to 0.
    s_db_TransducerSelect = 15;
    notifyU32("SSS4", 2);
    EXPECT_EQ(g_sHistory.sBeamInfo[0].s8Gain, 40);
    s_db_TransducerSelect = 4;
    notifyU32("SSS4", 2);
    EXPECT_EQ(g_sHistory.sBeamInfo[0].s8Gain, 0);
}

TEST_F(Colours, ChirpBandLimitsKeepLowerBelowUpperUnlessATransducerChangeIsPending) {
    // When the changed limit passes the other one, the other is moved to the same value: a lower
    // limit of 70 lifts an upper limit of 60 to 70. SC8L at 790 stays below 800, so its partner is
    // left alone.
    const struct {
        const char* key;
        const char* other;
        DB_DATA_TYPE otherValue;
        DB_DATA_TYPE value;
        float expectedOther;
    } cases[] = {
        {"SCLL", "SCLU", DB_dbFromU32(60), DB_dbFromU32(70), 70},
        {"SCHU", "SCHL", DB_dbFromU32(200), DB_dbFromU32(180), 180},
        {"SC8L", "SC8U", DB_dbFromU32(800), DB_dbFromU32(790), 800},
        {"SC1L", "SC1U", DB_dbFromFloat(1.2f), DB_dbFromFloat(1.3f), 1.3f},
        {"SCAU", "SCAL", DB_dbFromFloat(1.2f), DB_dbFromFloat(1.1f), 1.1f},
        {"SM4L", "SM4U", DB_dbFromU32(400), DB_dbFromU32(450), 450},
    };
    for (const bool pending : {false, true}) {
        // While a transducer change is pending, the partner limits must keep their values even
        // where lower and upper now cross.
        s_bTransducerChanged = pending;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            // Among the keys in this table, a third character of 1 or A marks a float limit. A new
            // float key outside that pattern would be read back through the wrong member of the
            // union.
            const bool isFloat = c.key[2] == '1' || c.key[2] == 'A';
            H_DATABASE_bUpdateValue(fourcc(c.other), c.otherValue, P_NORMAL);
            H_DATABASE_bUpdateValue(fourcc(c.key), c.value, P_NORMAL);
            notify(fourcc(c.key), c.value);
            DB_DATA_TYPE now;
            // The whole word is zeroed first, so bytes that a narrower value does not fill hold
            // nothing left over.
            now.uptrWord = 0;
            H_DATABASE_bFetch(fourcc(c.other), &now);
            const float got = isFloat ? now.fVal : (float)now.u32Val;
            const float unchanged = isFloat ? c.otherValue.fVal : (float)c.otherValue.u32Val;
            EXPECT_FLOAT_EQ(got, pending ? unchanged : c.expectedOther);
        }
    }
    // The float limit is kept as a whole number a thousand times as large: 1.3 becomes 1300.
    EXPECT_EQ(s_ChirpInfo.ImagingWK.u32Imaging1200kHzLowLimit, 1300u);
    EXPECT_EQ(s_ChirpInfo.u32LowFreqLowLimit, 70u);
}

TEST_F(Colours, IceBandsAreClampedAndFeedTheHighBandOfTheirConeAngle) {
    setU32("SSTS", 28);
    g_sHistory.eConeAngleSelection = Spectrum_15;
    // A value is first held within its pair's range, 255 becoming 250 and 100 becoming 170 for
    // SCF1 and SCF2, and then pulls the partner along if the two cross. In the SCF1 190 row the
    // upper limit does not move, so SCHU stays 0. SCF3 and SCF6 belong to other cone angles and
    // leave SCHL and SCHU untouched.
    const struct {
        const char* key;
        U32 value, low0, up0, low, up, schl, schu;
    } cases[] = {
        {"SCF1", 255, 200, 220, 250, 250, 250, 250}, {"SCF2", 100, 200, 220, 170, 170, 170, 170},
        {"SCF1", 230, 200, 220, 230, 230, 230, 230}, {"SCF2", 190, 200, 220, 190, 190, 190, 190},
        {"SCF1", 190, 180, 220, 190, 220, 190, 0},   {"SCF3", 215, 150, 200, 210, 210, 0, 0},
        {"SCF6", 120, 150, 200, 140, 140, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The last digit is taken down to the odd one of its pair: for SCF6, ('6' - '1') % 2 is 1
        // and gives SCF5, while SCF3 stays as it is. The upper key is the next digit.
        const char lo[5] = {'S', 'C', 'F', (char)(c.key[3] - ((c.key[3] - '1') % 2)), 0};
        const char hi[5] = {'S', 'C', 'F', (char)(lo[3] + 1), 0};
        H_DATABASE_bUpdateValueU32(fourcc(lo), c.low0, P_NORMAL);
        H_DATABASE_bUpdateValueU32(fourcc(hi), c.up0, P_NORMAL);
        // Written after the two starting limits, because this key is one of them and must hold the
        // new value when the reaction runs.
        H_DATABASE_bUpdateValueU32(fourcc(c.key), c.value, P_NORMAL);
        setU32("SCHL", 0);
        setU32("SCHU", 0);
        notify(fourcc(c.key), DB_dbFromU32(c.value));
        U32 l = 0, u = 0;
        H_DATABASE_bFetchU32(fourcc(lo), &l);
        H_DATABASE_bFetchU32(fourcc(hi), &u);
        EXPECT_EQ(l, c.low);
        EXPECT_EQ(u, c.up);
        EXPECT_EQ(getU32("SCHL"), c.schl);
        EXPECT_EQ(getU32("SCHU"), c.schu);
    }
}

TEST_F(Colours, InterferenceRejectionPicksItsHighBandAndTurnsChirpOn) {
    // This is the user's band for the selected cone angle. Values 0 and 9 fall back to it, while
    // 4, 1 and 6 bring bands of their own.
    setU32("SCF5", 150);
    setU32("SCF6", 230);
    g_sHistory.eConeAngleSelection = Spectrum_15_21;
    const struct {
        U32 value, low, up;
        bool chirpOn;
    } cases[] = {{4, 140, 180, true},
                 {1, 210, 240, true},
                 {6, 130, 170, true},
                 {0, 150, 230, false},
                 {9, 150, 230, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Cleared for each row, so that a chirp switched on by an earlier row is not taken for
        // this one's work.
        setU32("SCFE", 0);
        notifyU32("SICR", c.value);
        EXPECT_EQ(getU32("SCHL"), c.low);
        EXPECT_EQ(getU32("SCHU"), c.up);
        EXPECT_EQ(getU32("SCFE") != 0, c.chirpOn);
    }
    EXPECT_EQ(g_sHistory.eInterferenceRejection, IR_Setting_Off);  // 9 is no setting
    setU32("SCF1", 180);
    setU32("SCF2", 230);
    // Changing the cone angle changes the band as well: Spectrum_15 brings in SCF1 and SCF2. The 7
    // further down is no valid angle and leads back to Spectrum_15_21 with its 150.
    notifyU32("SICA", Spectrum_15);
    EXPECT_EQ(getU32("SCHL"), 180u);
    notifyU32("SICA", 7);
    EXPECT_EQ(g_sHistory.eConeAngleSelection, Spectrum_15_21);
    EXPECT_EQ(getU32("SCHL"), 150u);
}

TEST_F(Colours, LocalChirpPicksTheChirpTypeFromTheBeamSelection) {
    // Transducer and beam decide together: beam 0 gives 17, 11 or 12 on three transducers, and
    // transducer 9 gives 12, 13 or 16 for beams 0, 1 and 5.
    const struct {
        U32 transducer;
        BEAM beamSelect;
        U32 chirpType;
    } cases[] = {{15, 0, 17}, {4, 0, 11}, {9, 0, 12}, {9, 1, 13}, {25, 5, 15}, {9, 5, 16}};
    for (const auto& c : cases) {
        // Joins both inputs into one number for the failure message: transducer 9 with beam 5
        // prints 95.
        SCOPED_TRACE(c.transducer * 10 + c.beamSelect);
        setU32("SSTS", c.transducer);
        setU32("SCFT", 0);
        setU32("CCLO", 1);
        g_sHistory.beamSelect = c.beamSelect;
        notifyU32("SCFE", 1);
        EXPECT_EQ(getU32("SCFT"), c.chirpType);
        EXPECT_EQ(getU32("CCLO"), 0u);
    }
    // With the local chirp off the beam selection follows the chirp type.
    const struct {
        U32 type;
        BEAM beam;
    } types[] = {{12, 0}, {16, 5}, {13, 1}};
    // The chirp types lead back to the beams that transducer 9 had for them above, so the two
    // directions must stay in step.
    for (const auto& t : types) {
        notifyU32("SCFE", 0);
        notifyU32("SCFT", t.type);
        notifyU32("SCFE", 0);
        EXPECT_EQ(g_sHistory.beamSelect, t.beam);
        EXPECT_EQ(getU32("SSSV"), t.beam);
    }
    notifyU32("SCFE", 1);
    // The loop ended with beam 1 selected, so the 5 found below comes from turning the chirp on
    // and choosing type 14.
    notifyU32("SCFT", 14);
    EXPECT_EQ(getU32("SCMS"), 14u);
    EXPECT_EQ(g_sHistory.beamSelect, 5);
}

TEST_F(Colours, FlasherZoomKeyStepsInIceFlasherViewsOnly) {
    inView(SONAR_FLASHER_ICE_PRIORITY);
    notifyU32("CICZ", 1);
    EXPECT_FALSE(s_bFlasherZoomOn);  // not in ice mode
    g_sHistory.bFlasherICEOn = TRUE;
    notifyU32("CICZ", 1);
    EXPECT_TRUE(s_bFlasherZoomOn);
    EXPECT_EQ(s_zoomFlasherLevel.load(), 0);
    notifyU32("CICZ", 1);
    // Signalling serves as a probe: an overrun means the semaphore was already signalled, so the
    // refused key press did ask for the bad key click.
    EXPECT_EQ(L_SEMA_Signal(SEMA_KEYCLICK_BAD), -lsSEMA_OVERRUN);  // already on: refused
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    // From level 1 the zoom-out key goes down to level 0 with the zoom still on; one more press at
    // level 0 turns it off.
    s_zoomFlasherLevel = 1;
    notifyU32("CICZ", 0);
    EXPECT_EQ(s_zoomFlasherLevel.load(), 0);
    EXPECT_TRUE(s_bFlasherZoomOn);
    notifyU32("CICZ", 0);
    EXPECT_FALSE(s_bFlasherZoomOn);
}

TEST_F(Colours, DownriggerWeightSwitchOffRedrawsWindowZeroAlone) {
    notifyU32("SCW2", 1);
    // The number in the key is the index into the array. Switching on stores the value without a
    // redraw, whereas switching off redraws window 0.
    EXPECT_EQ(s_au32Scw[2].load(), 1u);
    EXPECT_TRUE(noneRedrawn());
    notifyU32("SCW2", 0);
    EXPECT_TRUE(win(0).bTriggerTotalScreenUpdate);
    EXPECT_FALSE(win(1).bTriggerTotalScreenUpdate);
}

TEST_F(Colours, FrequencyLabelOffClearsTheShownFlag) {
    // Set to 1 beforehand, so that the 0 below shows the flag being cleared by the label going
    // off.
    setU32("CCLO", 1);
    notifyU32("SCFB", 0);
    EXPECT_FALSE(s_bFrequencyLabelOn);
    EXPECT_EQ(getU32("CCLO"), 0u);
}

}  // namespace

/*
 * Checks which beams the ping selection marks and lists for a view, selected beam, transducer and
 * system state, and which chirp band limits a reset writes to the database. Ping tests go through
 * select(), which stores the selection and view, builds the windows and then chooses the beams.
 * pingList() afterwards reads the marks and compares their number with the length of the list.
 * Band tests fill the keys with 1 before the reset, so a key that still reads 1 shows a band the
 * reset left alone.
 */
#include "history/t_n_history_pingselect.h"

#include <map>
#include <string>
#include <vector>

#include "history/history_fixture.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_windows.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_process.h"

namespace {

using history_test::HistoryTest;

class PingSelect : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        T_N_HISTORY_vCreateHistoryBitmaps();
        setU32("CCST", STATE_NORMAL_RUN);
        setU32("SSTS", 1);  // a 2D transducer
        S_TRANSDUCER_vSet2DTransducer(1);
        s_db_TransducerSelect = 1;
        T_N_HISTORY_vSetupBeamBlending();
    }
    // The list holds at most 10 beams: its length shows in how many more fit. The beams
    // themselves are the ones marked bPinging.
    U32 listLength() {
        // Measured by filling: with three beams listed, seven more fit and 10 - 7 gives 3. The
        // bound of 11 ends the loop even if the list never refuses. In that case 10 - 11 wraps to
        // a huge U32 and the comparison in pingList() fails.
        U32 room = 0;
        while (room < 11 && T_N_PING_bAddBeamToPingList(NO_BEAM, FALSE)) room++;
        // The probe has filled the list with NO_BEAM entries, so it is emptied here. The real list
        // is lost as well, which means a second pingList() needs a new select() first.
        T_N_PING_vClearPingList(FALSE);
        return 10 - room;
    }
    std::vector<BEAM> pingList() {
        std::vector<BEAM> beams;
        for (BEAM b = 0; b < STORED_BEAMS; b++)
            if (g_sHistory.sBeamInfo[b].bPinging) beams.push_back(b);
        // The marks are collected before this line because measuring the length destroys the list.
        // In playback beams are marked without being listed, so the expected length is 0 there.
        EXPECT_EQ(listLength(), setU32Playback ? 0u : beams.size());
        return beams;
    }
    bool setU32Playback = false;
    // The order matters: the ping choice depends on the selection and on the windows, and the
    // windows are built from the view.
    void select(LAYER_ID view, BEAM sel) {
        g_sHistory.beamSelect = sel;
        setView(view);
        vSetupSonarWindows();
        vSelectPingMode();
    }
};

TEST_F(PingSelect, BeamsFollowTheWindowsAndTheSelection) {
    // The first and last rows differ in the system state alone: point of sale turns {1} into {1,
    // 2, 3, 4}. The first two differ in the selection alone: 5 brings in beam 0 beside beam 1.
    struct {
        LAYER_ID view;
        BEAM sel;
        U32 state;
        std::vector<BEAM> beams;
    } cases[] = {
        {CHART_VIEW_PRIORITY, 1, STATE_NORMAL_RUN, {1}},
        {CHART_VIEW_PRIORITY, 5, STATE_NORMAL_RUN, {0, 1}},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, 1, STATE_NORMAL_RUN, {0, 1}},
        {SONAR_VIEW_PRIORITY, 0, STATE_NORMAL_RUN, {0, 1}},
        {CHART_VIEW_PRIORITY, 1, STATE_POINT_OF_SALE, {1, 2, 3, 4}},
    };
    for (auto& c : cases) {
        setU32("CCST", c.state);
        select(c.view, c.sel);
        EXPECT_EQ(pingList(), c.beams) << c.view << " sel " << (int)c.sel;
    }
}

TEST_F(PingSelect, TransducersNineteenAndTwentyNeverPingTheHighBeam) {
    // Selecting beam 1 on these transducers leaves nothing to ping; the choice does not fall back
    // to beam 0.
    for (U8 t : {19, 20}) {
        S_TRANSDUCER_vSet2DTransducer(t);
        select(SONAR_VIEW_PRIORITY, 1);
        EXPECT_EQ(pingList(), std::vector<BEAM>{}) << (int)t;
        select(SONAR_VIEW_PRIORITY, 0);
        EXPECT_EQ(pingList(), std::vector<BEAM>{0}) << (int)t;
    }
}

TEST_F(PingSelect, DownLookingPictureShowsItsSourceBeams) {
    // A side-looking transducer composes beam 6 from beams 2 and 3.
    setU32("SSTS", 5);
    s_db_TransducerSelect = 5;
    // SetUp prepared the blending with transducer 1, so the blend is set again once transducer 5
    // is in place.
    T_N_HISTORY_vSetWKBeamBlend();
    select(NADRELIMAGING_VIEW_PRIORITY, 1);
    // Beam 1 comes from the selection, 2 and 3 as the sources of the composed beam. Beam 6 itself
    // must not be listed: the length check in pingList() would then count one beam too many.
    EXPECT_EQ(pingList(), (std::vector<BEAM>{1, 2, 3}));
    // Down-looking pings from the 2D element keep beam 0 out of the down-looking views.
    g_sHistory.u32WKPingsSource = 1;
    // Selection 5 brings in beam 0 in the 2D view below, so this row shows the view keeping it
    // out.
    select(NADRELIMAGING_VIEW_PRIORITY, 5);
    EXPECT_EQ(pingList(), (std::vector<BEAM>{1, 2, 3}));
    select(SONAR_VIEW_PRIORITY, 5);
    EXPECT_EQ(pingList(), (std::vector<BEAM>{0, 1, 2, 3}));
}

TEST_F(PingSelect, PlaybackMirrorsTheRecordingAndPingsNothing) {
    setU32("CCST", STATE_PLAYBACK);
    setU32Playback = true;  // the list stays empty
    // 0x15 is binary 10101, so bits 0, 2 and 4 name the beams. The selected beam 1 is not in the
    // mask and must stay unmarked.
    g_sHistory.u32ReadBeamPingMask = 0x15;
    select(SONAR_VIEW_PRIORITY, 1);
    EXPECT_EQ(pingList(), (std::vector<BEAM>{0, 2, 4}));
}

class ChirpDefaults : public HistoryTest {
protected:
    static constexpr const char* kKeys[] = {"SCLL", "SCLU", "SCML", "SCMU", "SCHL", "SCHU", "SCTL",
                                            "SCTU", "SC2L", "SC2U", "SC4L", "SC4U", "SC8L", "SC8U",
                                            "SCBL", "SCBU", "SCEL", "SCEU", "SCFL", "SCFU"};
    // These limits are stored as floats, with values such as 1.275, and need the float calls for
    // both writing and fetching. A key belongs in one of the two lists according to its stored
    // type.
    static constexpr const char* kFloatKeys[] = {"SC1L", "SC1U", "SCAL", "SCAU"};
    void SetUp() override {
        HistoryTest::SetUp();
        for (const char* k : kKeys) H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
        for (const char* k : kFloatKeys)
            H_DATABASE_bUpdateValueFloat(history_test::fourcc(k), 1.0f, P_NORMAL);
        setU32("YST3", 0);
        setU32("SSCS", 0);
    }
    // Both kinds of key end up as double in one map, so a test can look up a limit by name without
    // knowing its stored type.
    std::map<std::string, double> bands() {
        std::map<std::string, double> m;
        for (const char* k : kKeys) {
            U32 v = 0;
            H_DATABASE_bFetchU32(history_test::fourcc(k), &v);
            m[k] = v;
        }
        for (const char* k : kFloatKeys) {
            float v = 0;
            H_DATABASE_bFetchFloat(history_test::fourcc(k), &v);
            m[k] = v;
        }
        return m;
    }
};

TEST_F(ChirpDefaults, BandsByTransducerClass) {
    struct {
        U32 transducer;
        std::map<std::string, double> expect;
    } cases[] = {
        {15, {{"SCHL", 185}, {"SCHU", 225}, {"SCTL", 440}, {"SC4L", 405}, {"SC8U", 860}, {"SCAU", 1.275}}},
        {4, {{"SCHL", 180}, {"SCHU", 220}, {"SCLL", 40}}},
        {22, {{"SCHL", 175}, {"SCTL", 410}, {"SCTU", 500}}},
        {33, {{"SC4L", 440}, {"SC4U", 500}, {"SC8L", 1}, {"SC8U", 1}, {"SC1U", 1.15}, {"SCLL", 1}}},
        {34, {{"SCFL", 1}, {"SCFU", 1}, {"SCEL", 440}, {"SCAU", 1.15}, {"SC8L", 780}}},
        {36, {{"SC1U", 1.175}, {"SCAU", 1.2}, {"SCFU", 840}, {"SC8L", 800}}},
        {30, {{"SC1U", 1.2}, {"SC1L", 1.1}, {"SCEL", 405}, {"SCEU", 535}}},
    };
    for (auto& c : cases) {
        // Each row needs the keys back at 1. Otherwise limits written for the previous transducer
        // would remain, and the rows that expect 1, such as SC8L for transducer 33, would fail.
        SetUp();
        T_N_HISTORY_vResetChirpFrequencies(c.transducer);
        const auto got = bands();
        for (auto& [key, value] : c.expect)
            EXPECT_NEAR(got.at(key), value, 1e-5) << c.transducer << " " << key;
        EXPECT_EQ(getU32("SC2L"), 210u);
        EXPECT_EQ(getU32("SICR"), 0u);
    }
}

TEST_F(ChirpDefaults, SideTransducerThirtyEightKeepsTheSideBands) {
    // With 38 here, the six keys in the loop keep their starting 1 although transducer 10 is being
    // reset. SCBL and SCBU are still written.
    setU32("YST3", 38);
    T_N_HISTORY_vResetChirpFrequencies(10);
    const auto got = bands();
    for (const char* k : {"SCAL", "SCAU", "SCEL", "SCEU", "SCFL", "SCFU"}) EXPECT_EQ(got.at(k), 1.0) << k;
    EXPECT_EQ(got.at("SCBL"), 210.0);
    EXPECT_EQ(got.at("SCBU"), 300.0);
}

TEST_F(ChirpDefaults, IceTransducersTakeTheUsersBandOfTheConeAngle) {
    setU32("SCF1", 150);
    setU32("SCF2", 250);
    setU32("SCF5", 160);
    setU32("SCF6", 260);
    // Spectrum_15 takes its band from SCF1 and SCF2, Spectrum_15_21 from SCF5 and SCF6. The four
    // values differ, so a band read from the wrong pair shows.
    g_sHistory.eConeAngleSelection = Spectrum_15;
    T_N_HISTORY_vResetChirpFrequencies(28);
    EXPECT_EQ(getU32("SCHL"), 150u);
    EXPECT_EQ(getU32("SCHU"), 250u);
    EXPECT_EQ(getU32("SSSV"), 1u);
    EXPECT_EQ(getU32("SCFT"), 13u);
    EXPECT_EQ(getU32("SCLL"), 1u);  // left as it was
    g_sHistory.eConeAngleSelection = Spectrum_15_21;
    T_N_HISTORY_vResetChirpFrequencies(28);
    EXPECT_EQ(getU32("SCHL"), 160u);
}

}  // namespace

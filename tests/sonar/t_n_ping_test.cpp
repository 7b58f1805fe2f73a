// The ping task's rules taken one at a time: chirp bands and limits, bandwidth codes, depth to
// ping, the ping list and the reaction to single change notices.

#include "sonar/t_n_ping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/t_startup.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sonar/s_transducer_menus.h"
#include "sonar/t_n_process.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/u_ping.h"

namespace {

using namespace t_n_ping;

// Tests here drive the ping task without running it: they set its module variables and database
// entries, call one function or deliver one notice, then read the results back. SetUp gives each
// test a common baseline, so a test states just what differs from it.
class PingRules : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        // Module variables outlive a test object, so what an earlier test left in the settings and
        // copies has to be wiped before the next one.
        s_ChirpSettings = ChirpInfo{};
        s_copies = PING_COPIES{};
        s_copies.u32DepthUnits = U_FEET;
        s_bIceMode = FALSE;
        s_u32InterferenceRejection = IR_Setting_Off;
        s_u32ConeAngle = Spectrum_15_21;
        s_bChirpOnShared = FALSE;
        g_u32SpeedOfSoundInWater = 1463;
        U_PING_vSetDeepWaterMode(FALSE);
        U_PING_vSetDepthKnownCnt(0);
        U_PING_vSetBeamSelected(1);
        U_PING_vSetCurrentView((LAYER_ID)21);
        // The depth functions carry state from one call to the next, such as the place in the
        // factor table and the search depth. Tests that count calls depend on starting from a
        // reset search.
        vResetDepthSearch();
        T_N_PING_vClearPingList(FALSE);
        // These four values are saved for TearDown rather than set to a baseline, so a test that
        // depends on one of them has to assign it first.
        m_playbackMode = s_u32PlaybackMode;
        m_needSeek = s_bNeedSeekPing;
        m_state = U_PING_eGetSystemState();
        m_playback = U_PING_bGetPlayback();
    }
    // The playback mode and its pending seek outlive the test: a later playback would seek first.
    void TearDown() override {
        while (MsgHeader* m = L_MBOX_Receive(M_PROCESS)) H_MEMORY_vDumpMail(m);
        s_u32PlaybackMode = m_playbackMode;
        s_bNeedSeekPing = m_needSeek;
        U_PING_vSetSystemState(m_state);
        U_PING_vSetPlayback(m_playback);
    }
    U32 m_playbackMode = 0;
    BOOLEAN m_needSeek = FALSE;
    SYSTEM_STATE m_state = {};
    BOOLEAN m_playback = FALSE;
    // Sets the task's own variable directly, without a database write or a notice. SetUp gives it
    // no value, so tests whose result depends on the transducer call this first.
    static void transducer(U32 t) { s_db_TransducerSelect = t; }
    // Stores a value for the code under test to fetch. Use notice() to exercise the handler's
    // reaction to a change.
    static void setU32(FOURCHARID k, U32 v) {
        H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    static void setFloat(FOURCHARID k, float v) {
        H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
    // The marker 0xDEADBEEF survives when the fetch writes nothing, so a missing entry can be told
    // from a stored 0. The state change test uses this to prove a deletion.
    static U32 getU32(FOURCHARID k) {
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(k, &v);
        return v;
    }
    // Calls the handler directly and synchronously, and does not itself store the value in the
    // database. Whatever getU32() finds under the key afterwards was written by the handler or by
    // an earlier setU32().
    static void notice(FOURCHARID k, DB_DATA_TYPE v) {
        MESSAGE_NEW_DATA m{};
        m.Header.Cmd = CMD_ID_NEW_DATA;
        m.FourCharId = k;
        m.dbValue = v;
        m.bValid = TRUE;
        vHandleNewData(&m);
    }
    // The pairs are passed as high, low, medium, then 455 kHz, each lower limit first; note that
    // low comes before medium. Chirp is switched on as a side effect.
    static void chirpBands(U32 type, U32 hl, U32 hu, U32 ll, U32 lu, U32 ml, U32 mu, U32 tl = 440,
                           U32 tu = 490) {
        ChirpInfo& c = s_ChirpSettings;
        c.bLocalChirpOn = TRUE;
        c.u32ChirpType = type;
        c.u32HighFreqLowLimit = hl;
        c.u32HighFreqUpperLimit = hu;
        c.u32LowFreqLowLimit = ll;
        c.u32LowFreqUpperLimit = lu;
        c.u32MedFreqLowLimit = ml;
        c.u32MedFreqUpperLimit = mu;
        c.u32High455FreqLowLimit = tl;
        c.u32High455FreqUpperLimit = tu;
    }
};

// The four frequencies are passed by address and replaced in place. With transducer 1 and type 13,
// 200/200 becomes the high band 175 to 225 and 83/83 becomes the medium band 75 to 95. Transducer
// 20 changes the high pair even with chirp off, so that flag alone does not mean the inputs stay
// untouched.
TEST_F(PingRules, ChirpBandsReplaceThePlainFrequencies) {
    const struct {
        const char* name;
        U32 transducer;
        BOOLEAN chirp;
        U32 type;
        U32 expect[4];  // start high, end high, start low, end low
    } cases[] = {
        {"transducer 1 takes the medium band low", 1, TRUE, 13, {175, 225, 75, 95}},
        {"transducer 4 keeps the low band", 4, TRUE, 13, {175, 225, 40, 60}},
        {"transducer 15 takes the 455 kHz band low", 15, TRUE, 13, {175, 225, 440, 490}},
        {"chirp type 14 pings the medium band high", 4, TRUE, 14, {75, 95, 40, 60}},
        {"transducer 20 with chirp on: both the low pair", 20, TRUE, 13, {75, 95, 75, 95}},
        {"transducer 20 with chirp off: both low", 20, FALSE, 13, {83, 83, 83, 83}},
        {"chirp off leaves the plain frequencies", 1, FALSE, 13, {200, 200, 83, 83}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transducer(c.transducer);
        chirpBands(c.type, 175, 225, 40, 60, 75, 95);
        // Has to follow chirpBands(), which turns chirp on and would overwrite the value of the
        // case.
        s_ChirpSettings.bLocalChirpOn = c.chirp;
        U32 v[4] = {200, 200, 83, 83};
        T_N_PING_vSetChirpSettings(&v[0], &v[1], &v[2], &v[3]);
        for (int i = 0; i < 4; i++) EXPECT_EQ(v[i], c.expect[i]) << i;
    }
}

// Both limits depend on the transducer, and for some also on rejection and cone. Transducer 27
// gives 210 to 240 with rejection 1, 130 to 170 with rejection 6, and 130 to 210 with rejection 0
// and cone 1. A result of 0 and 0 stands for a transducer without high band limits, as with 3 and
// 32.
TEST_F(PingRules, HighBandLimitsByTransducerConeAndRejection) {
    const struct {
        U32 transducer;
        U32 rejection;
        U32 cone;
        U32 lower, upper;
    } cases[] = {
        {1, 0, 0, 175, 225},  {18, 0, 0, 180, 220}, {15, 0, 0, 185, 225}, {22, 0, 0, 130, 250},
        {27, 1, 0, 210, 240}, {27, 6, 0, 130, 170}, {27, 0, 1, 130, 210}, {28, 3, 2, 170, 250},
        {37, 0, 0, 140, 240}, {3, 0, 0, 0, 0},      {32, 2, 1, 0, 0},
    };
    for (const auto& c : cases) {
        transducer(c.transducer);
        s_u32InterferenceRejection = c.rejection;
        s_u32ConeAngle = c.cone;
        EXPECT_EQ(T_N_PING_u32GetChirpHighFreqLowerLimit(), c.lower) << c.transducer;
        EXPECT_EQ(T_N_PING_u32GetChirpHighFreqUpperLimit(), c.upper) << c.transducer;
    }
}

// An upper limit is pulled down and a lower limit pushed up to the transducer's band: on
// transducer 4, SCLU 80 becomes 60 and SCLL 30 becomes 40. Where no limit applies the value passes
// unchanged, as SCLU 80 on transducer 3 or SCTU 999 on transducer 1.
TEST_F(PingRules, ChirpLimitsAreClampedToTheTransducer) {
    const struct {
        U32 transducer;
        const char* key;
        U32 in, out;
    } cases[] = {
        {4, "SCLU", 80, 60},   {3, "SCLU", 80, 80},   {19, "SCLU", 80, 75},  {4, "SCLL", 30, 40},
        {23, "SCLL", 20, 28},  {1, "SCHU", 260, 225}, {1, "SCHL", 150, 175}, {3, "SCHU", 260, 260},
        {1, "SCML", 60, 75},   {4, "SCML", 60, 60},   {26, "SCMU", 120, 95}, {24, "SCMU", 200, 155},
        {1, "SCTU", 999, 999},
    };
    for (const auto& c : cases) {
        transducer(c.transducer);
        EXPECT_EQ(T_N_PING_u32ModifyLimits(fcidOf(c.key), c.in), c.out) << c.key << " on " << c.transducer;
    }
}

// The steps build on each other: settings made early stay in force, so moving or removing a line
// changes what the later expectations mean.
TEST_F(PingRules, BandwidthCodesFollowOverridesAndSettings) {
    EXPECT_EQ(u8FetchBandwidth(1), 1) << "SSW2 0, STVG off";
    s_copies.bTvgView = TRUE;
    EXPECT_EQ(u8FetchBandwidth(1), 3);
    // An explicit SSW2 code wins over the TVG view, which is still on and gave 3 just before.
    setU32(FCC("SSW2"), 2);
    EXPECT_EQ(u8FetchBandwidth(1), 2);
    // Argument 5 still yields 3, so the SSW2 code of 2 does not reach it.
    EXPECT_EQ(u8FetchBandwidth(5), 3);

    setU32(FCC("CSFL"), 83);
    EXPECT_EQ(u8FetchBandwidth(0), 1);
    // Ice mode alone raises the code from 1 to 2, as CSFL is still 83.
    s_bIceMode = TRUE;
    EXPECT_EQ(u8FetchBandwidth(0), 2);
    setU32(FCC("CSFL"), 50);
    s_copies.bLowerDepthAuto = TRUE;
    EXPECT_EQ(u8FetchBandwidth(0), 3);
    s_copies.bLowerDepthAuto = FALSE;
    // With the automatic lower depth off, the CSLD range counts, and 400 gives 2 instead of 3.
    setFloat(FCC("CSLD"), 400.0f);
    EXPECT_EQ(u8FetchBandwidth(0), 2);
    // The explicit SSW1 code overrides ice mode, frequency and depth together, which would
    // otherwise still give 2.
    setU32(FCC("SSW1"), 1);
    EXPECT_EQ(u8FetchBandwidth(0), 1);

    transducer(31);
    EXPECT_EQ(u8FetchBandwidth(3), 2);
    transducer(15);
    EXPECT_EQ(u8FetchBandwidth(3), 3);
    // Here the frequency matters as well as the first argument: 4 gives 3 at 800000 but 1 at
    // 455000, while 2 gives 1 even at 800000. An explicit SSW3 code then replaces the 1 with 2.
    EXPECT_EQ(u8FetchWKBandwidth(4, 800000), 3);
    EXPECT_EQ(u8FetchWKBandwidth(4, 455000), 1);
    EXPECT_EQ(u8FetchWKBandwidth(2, 800000), 1);
    setU32(FCC("SSW3"), 2);
    EXPECT_EQ(u8FetchWKBandwidth(4, 455000), 2);
}

TEST_F(PingRules, DepthToPingFollowsTheBottomWithTheListenFactor) {
    // The range is set well above the expected depths, so it does not limit them and the factors
    // show through.
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(300.0f);
    setFloat(FCC("IDEP"), 20.0f);
    float listen = 0;
    const float ping = fLocalFindDepthToPing(&listen);
    // The ping depth is the bottom with a quarter added, 20 * 1.25 = 25. The listening depth comes
    // separately from the factor table, 20 * 2.294 = 45.88.
    EXPECT_FLOAT_EQ(ping, 25.0f);
    EXPECT_NEAR(listen, 20.0f * 2.294f, 1e-3);
    EXPECT_FLOAT_EQ(U_PING_fGetCurrentDepth(), 20.0f);

    // Deep bottom: the factor alone; the next factor of the table is used.
    setFloat(FCC("IDEP"), 100.0f);
    // Each call moves one place along the table. One call was made above and nine are made here,
    // so the next one is the eleventh: 100 * 1.221 = 122.1. An extra call anywhere earlier in the
    // test would shift the expected factor.
    for (int i = 1; i < 10; i++) fLocalFindDepthToPing(&listen);
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 125.0f);
    EXPECT_NEAR(listen, 122.1f, 1e-3) << "the eleventh factor, 1.221";

    // The maximum depth setting limits both.
    s_copies.fMaxDepth = 50.0f;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 50.0f);
    EXPECT_FLOAT_EQ(listen, 50.0f);
}

// Without a bottom the base depth grows by 5 on each call, 60, 65, 70, and the usual 1.25 is
// applied on top, giving 75, 81.25 and 87.5. The 500 metre range keeps these steps from being cut
// off.
TEST_F(PingRules, LostBottomSearchesDeeperEveryPing) {
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(500.0f);
    setFloat(FCC("CSLD"), 30.0f);
    for (float base : {60.0f, 65.0f, 70.0f}) {
        float listen = 0;
        EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), base * 1.25f);
    }
    // A bottom found ends the search.
    setFloat(FCC("IDEP"), 12.0f);
    // The bottom at 12 is shallower than the displayed 30, so the ping reaches 30 * 1.25 = 37.5
    // rather than 15.
    float listen = 0;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 30.0f * 1.25f) << "the displayed range is the base";
    // Losing the bottom again starts the search over at 60 instead of going on from 75, which
    // shows that the found bottom reset it.
    H_DATABASE_vDeleteEntry(FCC("IDEP"));
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 60.0f * 1.25f);
}

// While this mode is on and no bottom is known, both depths equal the transducer's maximum range,
// with neither the 1.25 nor a listen factor applied.
TEST_F(PingRules, DeepWaterSearchListensToTheWholeRange) {
    S_TRANSDUCER_vSetMaximumDepthRangeMetres(240.0f);
    U_PING_vSetDeepWaterMode(TRUE);
    float listen = 0;
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 240.0f);
    EXPECT_FLOAT_EQ(listen, 240.0f);
    // Five pings with a bottom end it.
    setFloat(FCC("IDEP"), 20.0f);
    // The mode has ended by the fifth call, so the sixth one below is back to the normal rule, 20
    // * 1.25 = 25.
    for (int i = 0; i < 5; i++) fLocalFindDepthToPing(&listen);
    EXPECT_FALSE(U_PING_bGetDeepWaterMode());
    EXPECT_FLOAT_EQ(fLocalFindDepthToPing(&listen), 25.0f);
}

// The threshold depends on the units: it lies between 0.5 and 0.7 for feet, and between 0.9 and
// 1.0 for metres. For U_KM even 0 is not automatic.
TEST_F(PingRules, AutomaticRangeByUnits) {
    EXPECT_TRUE(T_N_PING_bAutoDepthRange(0.5f, U_FEET));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(0.7f, U_FEET));
    EXPECT_TRUE(T_N_PING_bAutoDepthRange(0.9f, U_METRES));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(1.0f, U_METRES));
    EXPECT_FALSE(T_N_PING_bAutoDepthRange(0.0f, U_KM));
}

TEST_F(PingRules, DisplayedRangeNarrowsThePingInIceAndJigging) {
    setFloat(FCC("IDEP"), 4.0f);
    setU32(FCC("SUDP"), U_METRES);
    setFloat(FCC("SSLD"), 5.0f);
    s_copies.u32DepthUnits = U_METRES;
    s_bIceMode = TRUE;
    s_copies.fMaxDepth = 20.0f;
    // Both depths are inputs as well as outputs. They start deeper than the expected result so
    // that the narrowing is visible, and they have to be set again before each call.
    float ping = 9.0f, listen = 30.0f;
    T_N_PING_vModifyPingDepth(&ping, &listen);
    EXPECT_FLOAT_EQ(ping, 7.0f);
    EXPECT_FLOAT_EQ(listen, 7.0f);

    s_bIceMode = FALSE;
    s_copies.bJigging = TRUE;
    ping = 20.0f, listen = 30.0f;
    T_N_PING_vModifyPingDepth(&ping, &listen);
    EXPECT_FLOAT_EQ(ping, 12.0f);
    EXPECT_FLOAT_EQ(listen, 12.0f);

    // Without a valid bottom nothing changes.
    H_DATABASE_vDeleteEntry(FCC("IDEP"));
    // Jigging and the displayed range are still set as for the previous call, so the missing
    // bottom is what leaves the values alone.
    ping = 20.0f, listen = 30.0f;
    T_N_PING_vModifyPingDepth(&ping, &listen);
    EXPECT_FLOAT_EQ(ping, 20.0f);
}

TEST_F(PingRules, PingListHoldsTenBeams) {
    // The modulo adds beams 0 to 4 twice each. Duplicates are accepted and take a place of their
    // own, so the limit of ten counts entries, not distinct beams.
    for (BEAM b = 0; b < 10; b++) EXPECT_TRUE(T_N_PING_bAddBeamToPingList(b % 5, FALSE));
    // A full list refuses the beam and keeps its ten entries, even though beam 4 is already in it.
    EXPECT_FALSE(T_N_PING_bAddBeamToPingList(4, FALSE));
    EXPECT_EQ(u8PingListSize(), 10);
    T_N_PING_vClearPingList(FALSE);
    EXPECT_EQ(u8PingListSize(), 0);
    EXPECT_FALSE(bBeamInPingList(0));
}

TEST_F(PingRules, BeamUsedBySelectionChirpDepthAndView) {
    transducer(1);
    U_PING_vSetBeamSelected(0);
    EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 21, 10.0f));
    U_PING_vSetBeamSelected(1);
    EXPECT_FALSE(T_N_PING_bIsBeamUsed(0, 21, 10.0f));
    // From here one condition at a time differs from the unused case: first the depth, then the
    // view, then the shared chirp type. Each is enough by itself to make beam 0 used although beam
    // 1 is selected.
    EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 21, 250.0f));
    EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 33, 10.0f));
    s_bChirpOnShared = TRUE;
    s_u32ChirpTypeShared = 15;
    EXPECT_TRUE(T_N_PING_bIsBeamUsed(0, 21, 10.0f));
    s_u32ChirpTypeShared = 13;
    EXPECT_FALSE(T_N_PING_bIsBeamUsed(0, 21, 10.0f));
    // Single channel pinging overrides the others: view 33 and depth 250 would each have made the
    // beam used.
    s_bSingleChannelPing = TRUE;
    EXPECT_FALSE(T_N_PING_bIsBeamUsed(0, 33, 250.0f));
    // The fixture does not reset this flag, so it is cleared here to keep it from reaching later
    // tests.
    s_bSingleChannelPing = FALSE;
}

// A limit out of range is corrected in the database, and a notice carrying the corrected value
// updates the chirp settings. The test delivers that second notice by hand.
TEST_F(PingRules, ChirpLimitNoticeIsClampedAndWrittenBack) {
    transducer(1);
    notice(FCC("SCHU"), DB_dbFromU32(260));
    EXPECT_EQ(getU32(FCC("SCHU")), 225u) << "written back clamped";
    notice(FCC("SCHU"), DB_dbFromU32(225));
    EXPECT_EQ(s_ChirpSettings.u32HighFreqUpperLimit, 225u);
    // Megahertz bands are kept in kilohertz.
    notice(FCC("SC1L"), DB_dbFromFloat(1.075f));
    EXPECT_EQ(s_ChirpSettings.ImagingWK.u32Imaging1200kHzLowLimit, 1075u);
}

TEST_F(PingRules, NoticesOfDepthAndTransducerSettings) {
    notice(FCC("SSMD"), DB_dbFromFloat(0.5f));
    EXPECT_EQ(s_copies.fMaxDepth, 0.0f) << "under two feet is automatic";
    // NaN compares false with any limit, so a plain "below two feet" check would let it through.
    // The maximum depth has to stay 0, since it later limits the ping.
    notice(FCC("SSMD"), DB_dbFromFloat(NAN));
    EXPECT_EQ(s_copies.fMaxDepth, 0.0f);
    notice(FCC("SSMD"), DB_dbFromFloat(30.0f));
    EXPECT_EQ(s_copies.fMaxDepth, 30.0f);

    // A known value is stored first, so that the notice which must leave SSTS alone can be told
    // from the one that replaces it with 29.
    setU32(FCC("SSTS"), 1);
    notice(FCC("SSCS"), DB_dbFromU32(4));
    EXPECT_EQ(getU32(FCC("SSTS")), 1u) << "combined transducer 4 changes nothing";
    notice(FCC("SSCS"), DB_dbFromU32(2));
    EXPECT_EQ(getU32(FCC("SSTS")), 29u);

    notice(FCC("SSWA"), DB_dbFromU32(1));
    EXPECT_TRUE(U_PING_bGetDeepWaterMode());

    // CLDC acts as a request that the handler takes back once it has seen it. It is stored as TRUE
    // first so that the change to FALSE can be observed.
    setU32(FCC("CLDC"), TRUE);
    notice(FCC("CLDC"), DB_dbFromU32(TRUE));
    EXPECT_EQ(getU32(FCC("CLDC")), FALSE);
}

TEST_F(PingRules, SamePlaybackModeTwiceSendsOneMessage) {
    // Start from stopped, so that the first notice is a real change of mode to 8. The second finds
    // 8 already in place and sends nothing.
    s_u32PlaybackMode = 13;
    notice(FCC("CPSP"), DB_dbFromU32(8));
    notice(FCC("CPSP"), DB_dbFromU32(8));
    int messages = 0;
    while (MsgHeader* m = L_MBOX_Receive(M_PROCESS)) {
        auto* p = reinterpret_cast<MSG_NEW_PLAYBACK_STATE*>(m);
        EXPECT_EQ(p->header.Cmd, CMD_ID_NEW_PLAYBACK_STATE);
        EXPECT_EQ(p->u32NewPlaybackState, 8u);
        messages++;
        // The receiver has to release each mail it takes from the box, as TearDown does for mail
        // left over at the end.
        H_MEMORY_vDumpMail(m);
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(T_N_PING_u32GetPlaybackMode(), 8u);
    EXPECT_FALSE(T_N_PING_bGetNeedSeekPing()) << "forward from stop keeps the direction";
    notice(FCC("CPSP"), DB_dbFromU32(4));
    EXPECT_TRUE(T_N_PING_bGetNeedSeekPing()) << "reverse asks for a seek";
}

}  // namespace

namespace {

// In playback the mode alone decides these cases. In a normal run the factory test flag blocks
// pinging only while no transducer is connected. Simulation and point of sale ping even with the
// flag set and no transducer, and PC connect does not ping even with one.
TEST_F(PingRules, SystemStateDecidesWhetherTheSonarPings) {
    const struct {
        SYSTEM_STATE state;
        U32 playbackMode;
        BOOLEAN factoryTest;  // "SFEF"
        BOOLEAN transducer;
        BOOLEAN pings;
    } cases[] = {
        {STATE_PLAYBACK, 11, FALSE, TRUE, TRUE},   // at the end of the recording
        {STATE_PLAYBACK, 1, FALSE, TRUE, TRUE},    // at its beginning
        {STATE_PLAYBACK, 12, FALSE, TRUE, TRUE},   // end fill
        {STATE_PLAYBACK, 8, FALSE, TRUE, FALSE},   // playing forward
        {STATE_PLAYBACK, 6, FALSE, TRUE, FALSE},   // paused
        {STATE_PLAYBACK, 13, FALSE, TRUE, FALSE},  // stopped
        {STATE_PLAYBACK, 16, FALSE, TRUE, FALSE},  // paused at the end
        {STATE_PLAYBACK, 17, FALSE, TRUE, TRUE},      {STATE_SIMULATION, 13, TRUE, FALSE, TRUE},
        {STATE_POINT_OF_SALE, 13, TRUE, FALSE, TRUE}, {STATE_NORMAL_RUN, 13, TRUE, FALSE, FALSE},
        {STATE_NORMAL_RUN, 13, FALSE, FALSE, TRUE},   {STATE_NORMAL_RUN, 13, TRUE, TRUE, TRUE},
        {STATE_PC_CONNECT, 13, FALSE, TRUE, FALSE},   {STATE_BURN_IN, 13, FALSE, TRUE, TRUE},
    };
    // The startup record is global and not covered by the fixture, so the test saves the flag and
    // puts it back itself.
    const BOOLEAN bConnected = g_sStartup.bTransducerConnected;
    for (const auto& c : cases) {
        U_PING_vSetSystemState(c.state);
        s_u32PlaybackMode = c.playbackMode;
        H_DATABASE_bUpdateEverythingBoolean(FCC("SFEF"), c.factoryTest, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NO_TIMEOUT);
        g_sStartup.bTransducerConnected = c.transducer;
        EXPECT_EQ(bShouldSystemPing(), c.pings) << "state " << c.state << " mode " << c.playbackMode;
    }
    g_sStartup.bTransducerConnected = bConnected;
}

TEST_F(PingRules, StateChangesSetTheSimulateAndPlaybackFlags) {
    // A starting state other than playback is needed, because a request for the current state is
    // ignored.
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
    vUpdateSystemState(STATE_PLAYBACK);
    EXPECT_TRUE(U_PING_bGetPlayback());
    EXPECT_FALSE(s_copies.bSimulateCoprocessor);
    EXPECT_EQ(getU32(FCC("CSBP")), 0u);
    // The value -1 cannot be mistaken for the expected 0, so the check proves that IDE2 was really
    // written on entering playback.
    float f = -1;
    EXPECT_TRUE(H_DATABASE_bFetchFloat(FCC("IDE2"), &f));
    EXPECT_EQ(f, 0.0f);

    // The same state again changes nothing.
    U_PING_vSetPlayback(FALSE);
    s_bNeedSeekPing = TRUE;
    vUpdateSystemState(STATE_PLAYBACK);
    EXPECT_FALSE(U_PING_bGetPlayback());
    EXPECT_TRUE(T_N_PING_bGetNeedSeekPing());

    // Leaving playback for normal running gives back what playback wrote.
    setU32(FCC("ILAT"), 5);
    vUpdateSystemState(STATE_NORMAL_RUN);
    EXPECT_EQ(getU32(FCC("ILAT")), 0xDEADBEEFu) << "deleted";
    EXPECT_FALSE(T_N_PING_bGetNeedSeekPing());
    EXPECT_EQ(U_PING_eGetSystemState(), STATE_NORMAL_RUN);

    // Simulation turns on the simulated coprocessor, which playback had left off, and keeps the
    // playback flag clear.
    vUpdateSystemState(STATE_SIMULATION);
    EXPECT_TRUE(s_copies.bSimulateCoprocessor);
    EXPECT_FALSE(U_PING_bGetPlayback());
}

}  // namespace

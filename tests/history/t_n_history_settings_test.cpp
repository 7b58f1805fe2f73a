/*
 * Registers the history database keys and checks three results: the values and priorities left in
 * the database, the settings copied into g_sHistory and g_sHistorySettings, and the notices that
 * reach the mailbox. A typical test stores the keys that a start would find, runs the registration
 * as a task and reads the results back. The stores must come first, because the registration
 * decides from what is already there. The mailbox is shared, so the fixture empties it before and
 * after each test.
 */
#include "history/t_n_history_settings.h"

#include <string.h>

#include <map>
#include <set>
#include <string>

#include "fixtures/test_clock.h"
#include "fixtures/test_util.h"
#include "history/history_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"

namespace {

using history_test::fourcc;
using history_test::HistoryTest;

// A key packs its four characters with the first one in the lowest byte, so they are taken out
// from the low end upwards.
std::string name(FOURCHARID k) {
    return std::string{(char)(k & 0xFF), (char)(k >> 8 & 0xFF), (char)(k >> 16 & 0xFF), (char)(k >> 24)};
}

class Registration : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        g_sHistorySettings = HISTORY_SETTING_COPIES{};
        drain();
    }
    void TearDown() override {
        drain();
        HistoryTest::TearDown();
    }
    // Runs the registration as a task; returns the keys whose notices reached mailbox 31. It
    // waits two seconds of the unit's time on the way.
    std::multiset<std::string> registerKeys(BOOLEAN bFactory) {
        tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [=] { vRegisterDatabaseItems(bFactory); });
        return drain();
    }
    // Empties the mailbox and returns the keys found. A multiset keeps repeats, so count() gives
    // the number of notices for a key. The flags in pValid come in arrival order over all keys and
    // do not line up with the sorted result.
    static std::multiset<std::string> drain(std::vector<BOOLEAN>* pValid = nullptr) {
        std::multiset<std::string> keys;
        while (MsgHeader* m = L_MBOX_Receive(M_HISTORY)) {
            const auto* n = reinterpret_cast<const MESSAGE_NEW_DATA*>(m);
            if (n->Header.Cmd == CMD_ID_NEW_DATA) {
                keys.insert(name(n->FourCharId));
                if (pValid) pValid->push_back(n->bValid);
            }
            H_MEMORY_vDumpMail(m);
        }
        return keys;
    }
    static U32 priority(const char* k) {
        DB_DATA_TYPE d;
        BOOLEAN valid = FALSE;
        U32 p = 99;
        H_DATABASE_bFetchWithPriority(fourcc(k), &d, &valid, &p);
        return p;
    }
    // The fetch result is ignored: 0xDEAD is none of the literal values expected here, so a fetch
    // that writes nothing shows up as a mismatch.
    static U32 u32(const char* k) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(fourcc(k), &v);
        return v;
    }
    static float flt(const char* k) {
        float v = -1;
        H_DATABASE_bFetchFloat(fourcc(k), &v);
        return v;
    }
    static void store(const char* k, U32 v, U32 p = P_NVR) { H_DATABASE_bUpdateValueU32(fourcc(k), v, p); }

    tessix_test::TestClock m_clock;
};

struct Default {
    const char* key;
    U32 value;  // float keys: the value's bits are compared as a float
    U32 priority;
    bool isFloat = false;
};

// Lets a float share the table's integer column: 1.0f is carried as 0x3F800000. Copying the bytes
// avoids the conversion to 1 that a cast would make, and expectDefaults copies them back.
U32 bits(float f) {
    U32 u;
    memcpy(&u, &f, sizeof u);
    return u;
}

void expectDefaults(const Default* table, size_t n) {
    for (size_t i = 0; i < n; i++) {
        const Default& d = table[i];
        DB_DATA_TYPE v;
        BOOLEAN valid = FALSE;
        U32 p = 99;
        // A failed assertion leaves only this function: the remaining rows are skipped, but the
        // calling test goes on.
        ASSERT_TRUE(H_DATABASE_bFetchWithPriority(fourcc(d.key), &v, &valid, &p)) << d.key;
        EXPECT_EQ(p, d.priority) << d.key;
        if (d.isFloat)
            EXPECT_FLOAT_EQ(v.fVal, [&] {
                float f;
                memcpy(&f, &d.value, sizeof f);
                return f;
            }()) << d.key;
        else
            EXPECT_EQ(v.u32Val, d.value) << d.key;
    }
}

TEST_F(Registration, StartUpSeedsDefaultsAtTheDefaultPriority) {
    const U32 unit = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    // With SSTS in place before the registration, it keeps 15 at P_NORMAL, LSTS reads the same,
    // and bTransducerChanged stays FALSE.
    store("SSTS", 15, P_NORMAL);  // what the start-up found
    registerKeys(FALSE);
    const Default table[] = {
        {"SBAK", 10, P_DEFAULT_SETTING},
        {"SV14", 0, P_DEFAULT_SETTING},
        {"SVSO", 1, P_DEFAULT_SETTING},
        {"SV13", 1, P_DEFAULT_SETTING},
        {"SSPL", 3, P_DEFAULT_SETTING},
        {"SCW1", 1, P_DEFAULT_SETTING},
        {"SCW2", 0, P_DEFAULT_SETTING},
        {"SSBD", 0, P_NORMAL},
        {"SSEN", 1, P_UNOWNED},
        {"SSS2", 10, P_DEFAULT_SETTING},
        {"SSST", 256, P_DEFAULT_SETTING},
        {"SSWF", 140, P_DEFAULT_SETTING},
        {"SUDP", unit, P_DEFAULT_SETTING},
        {"SSSP", 5, P_DEFAULT_SETTING},
        {"SICR", 0, P_NORMAL},
        {"CSCH", 480, P_UNOWNED},
        {"CSCW", 400, P_UNOWNED},
        {"SDBW", 2, P_UNOWNED},
        {"SSSV", 1, P_DEFAULT_SETTING},
        {"SSTS", 15, P_NORMAL},
        {"LSTS", 15, P_NORMAL},
        {"SUST", 15, P_DEFAULT_SETTING},
        {"SSDL", 3, P_DEFAULT_SETTING},
        {"SSZW", 320, P_DEFAULT_SETTING},
        {"SZFZ", 62, P_NORMAL},
        {"SZC4", 30, P_DEFAULT_SETTING},
        {"SMGC", 1, P_DEFAULT_SETTING},
        {"TSMG", M_HISTORY, P_NORMAL},
        {"SFRT", bits(0.0f), P_DEFAULT_SETTING, true},
        {"SSRT", bits(1.0f), P_DEFAULT_SETTING, true},
        {"CSPD", bits(30.0f), P_UNOWNED, true},
    };
    expectDefaults(table, sizeof table / sizeof table[0]);
    DB_ATTRIBUTES a{};
    ASSERT_TRUE(H_DATABASE_bFetch(FCC("SSS8"), nullptr, nullptr, &a));
    EXPECT_EQ(a.DataType, D_SIGNED32);
    ASSERT_NE(a.ppcText, nullptr);
    EXPECT_STREQ(a.ppcText[0], "83kHz Balance");
    // The wide text has its high byte first, so a string comparison would stop at the leading zero
    // and see an empty text. The bytes are therefore compared one by one.
    EXPECT_EQ(a.ppcText[22][0], 0);  // the wide form: "8" as two bytes
    EXPECT_EQ(a.ppcText[22][1], '8');
    EXPECT_EQ(a.u32TimeOut, DB_NO_TIMEOUT);
    EXPECT_EQ(g_sHistorySettings.u32LocalTransducer, 15u);
    EXPECT_FALSE(g_sHistorySettings.bTransducerChanged);
}

// Runs three registrations over the same database: a start-up that keeps stored values, a reset
// with a stored default transducer, and a reset without one. The reset leaves SSPL at P_NORMAL,
// where a start-up seeds it at P_DEFAULT_SETTING.
TEST_F(Registration, StoredValuesWinAtStartUpAndAFactoryResetReplacesThem) {
    store("SSPL", 7);
    store("SV13", 0);
    store("SSBD", 5);  // a key of fixed priority is always rewritten
    store("SSS2", 4, P_NORMAL);
    store("SCW3", 2);
    registerKeys(FALSE);
    EXPECT_EQ(u32("SSPL"), 7u);
    EXPECT_EQ(u32("SV13"), 0u);
    EXPECT_EQ(u32("SSBD"), 0u);
    EXPECT_EQ(u32("SSS2"), 4u);
    EXPECT_EQ(g_sHistorySettings.au32Scw[3], 2u);

    store("SSTD", 20, P_NORMAL);
    registerKeys(TRUE);
    EXPECT_EQ(u32("SSPL"), 3u);
    EXPECT_EQ(priority("SSPL"), (U32)P_NORMAL);
    EXPECT_EQ(u32("SV13"), 1u);
    EXPECT_EQ(u32("SSS2"), 10u);
    EXPECT_EQ(u32("SSTS"), 20u);  // the stored default transducer
    EXPECT_EQ(u32("LSTS"), 20u);
    EXPECT_TRUE(g_sHistorySettings.bTransducerChanged);

    H_DATABASE_vDeleteEntry(FCC("SSTD"));
    registerKeys(TRUE);
    EXPECT_EQ(u32("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer());
}

TEST_F(Registration, IceModeSwitchesTheViewsAndDefaults) {
    store("SICE", 1, P_NORMAL);
    registerKeys(FALSE);
    // Compared with an ordinary start, SSPL goes from 3 to 10, SSS2 from 10 to 12, SBAK from 10 to
    // 7, SV14 from 0 to 1, SVSO from 1 to 0 and SFRT from 0.0 to 1.0. The priority stays the same.
    const Default table[] = {
        {"SSPL", 10, P_DEFAULT_SETTING},
        {"SSS2", 12, P_DEFAULT_SETTING},
        {"SBAK", 7, P_DEFAULT_SETTING},
        {"SV14", 1, P_DEFAULT_SETTING},
        {"SV15", 1, P_DEFAULT_SETTING},
        {"SV10", 1, P_DEFAULT_SETTING},
        {"SV16", 1, P_DEFAULT_SETTING},
        {"SVSO", 0, P_DEFAULT_SETTING},
        {"SVDO", 0, P_DEFAULT_SETTING},
        {"SVSV", 0, P_DEFAULT_SETTING},
        {"SVSZ", 0, P_DEFAULT_SETTING},
        {"SVBD", 0, P_DEFAULT_SETTING},
        {"SVDH", 0, P_DEFAULT_SETTING},
        {"SSDH", 0, P_DEFAULT_SETTING},
        {"SV2D", 0, P_DEFAULT_SETTING},
        {"SFRT", bits(1.0f), P_DEFAULT_SETTING, true},
        {"SZRT", bits(1.0f), P_DEFAULT_SETTING, true},
    };
    expectDefaults(table, sizeof table / sizeof table[0]);
    EXPECT_TRUE(g_sHistory.bFlasherICEOn);
    EXPECT_FALSE(g_sHistorySettings.bTemperatureOverlay);
    store("SICE", 0, P_NORMAL);
}

TEST_F(Registration, NoBacklightInTheShopDemonstration) {
    setU32("CCST", STATE_POINT_OF_SALE);
    registerKeys(FALSE);
    // With null for the value the fetch only asks whether the key exists, and here it must not
    // have been created.
    EXPECT_FALSE(H_DATABASE_bFetch(FCC("SBAK"), nullptr));
}

TEST_F(Registration, SubscriptionsAndTheirConditions) {
    store("SSTS", 1, P_NORMAL);
    const std::multiset<std::string> sent = registerKeys(FALSE);
    // One notice per existing subscribed key; written-only keys are not followed.
    for (const char* k : {"SSPL", "SCW0", "SSEN", "SUDP", "SSSV", "SSTS", "LSTS", "SSSR", "CSPD", "SSGC",
                          "SMGC", "CCST", "SSBL", "VKRO"})
        EXPECT_EQ(sent.count(k), 1u) << k;
    for (const char* k : {"SV13", "SSBD", "SCH0", "SSST", "SDSG", "YICR", "SSDR", "SVSH", "SZC1", "TSMG"})
        EXPECT_EQ(sent.count(k), 0u) << k;

    struct Write {
        const char* key;
        U32 value;
        size_t notices;
    };
    // The rows build on each other, so their order matters. SSPL starts at its default 3, so
    // writing 3 is silent and 4 is a change. SSSV is already 1 and still gives a notice. SV13
    // really changes from 1 to 0, yet stays silent.
    const Write writes[] = {
        {"SSPL", 3, 0},                  // change only: the same value says nothing
        {"SSPL", 4, 1}, {"SSVL", 0, 1},  // change and update: every write
        {"SSSV", 1, 1}, {"SV13", 0, 0},  // not followed
        {"SSTS", 1, 0},                  // subscribed again with the chirp keys, for changes only
        {"SSTS", 2, 1},
    };
    for (const Write& w : writes) {
        store(w.key, w.value, P_NORMAL);
        EXPECT_EQ(drain().count(w.key), w.notices) << w.key << " = " << w.value;
    }
    // "IDEP" is followed when it becomes invalid too.
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 3.0f, P_NORMAL, D_DEPTH, nullptr, 1);
    // Takes out the notice of the valid write, so that the wait below sees the one sent when the
    // value becomes invalid.
    drain();
    std::vector<BOOLEAN> valid;
    EXPECT_TRUE(m_clock.advanceUntil([&] {
        H_DATABASE_vSendAllInvalidData();
        return drain(&valid).count("IDEP") == 1;
    }));
    // The flags cover every key drained during the wait, so a size of 1 also shows that no other
    // key sent a notice.
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_FALSE(valid[0]);
}

TEST_F(Registration, RotatingSonarModeOneWritesNoTransducer) {
    store("SSTS", 15, P_DEFAULT_SETTING);  // as an earlier start left it
    store("SSPM", 1, P_NORMAL);
    registerKeys(FALSE);
    EXPECT_EQ(u32("SSTS"), 0u);
    EXPECT_EQ(u32("LSTS"), 0u);
    EXPECT_EQ(g_sHistorySettings.u32Zavn360Mode, 1u);
}

TEST_F(Registration, ImagingAmplitudeOfTransducer34FollowsTheTvgView) {
    // With transducer 34 the amplitude is 30 in the TVG view and 40 outside it. The first run
    // finds no STVG and selects the TVG view; the second finds a stored 0.
    store("SSTS", 34, P_NORMAL);
    registerKeys(FALSE);  // no "STVG": the TVG view
    EXPECT_TRUE(g_sHistory.bSelectTvgView);
    EXPECT_EQ(g_sHistory.u32AmplitudeAdjust, 30u);
    g_sHistory.bSelectTvgView = FALSE;
    store("STVG", 0, P_NORMAL);
    registerKeys(FALSE);
    EXPECT_EQ(g_sHistory.u32AmplitudeAdjust, 40u);
}

TEST_F(Registration, SmallestDepthSpanFollowsTheUnitAndABadStoredUnitFallsBack) {
    struct Case {
        U32 stored;
        U32 unit;
        float span;
    };
    const bool domestic = MODEL_bDomesticModel();
    // The spans are 10 feet (10 x 0.3048 m), 3 metres and 2 fathoms (2 x 1.8288 m). Stored feet
    // and fathoms are kept on either kind of model, while stored metres give way to feet on a
    // domestic one. 99 is no unit and yields the model's own default.
    const Case cases[] = {
        {U_METRES, domestic ? U_FEET : U_METRES, domestic ? 3.048f : 3.0f},
        {U_FEET, U_FEET, 3.048f},
        {U_FATHOMS, U_FATHOMS, 3.6576f},
        {99, domestic ? U_FEET : U_METRES, domestic ? 3.048f : 3.0f},  // read back broken: no reset
    };
    for (const Case& c : cases) {
        store("SUDP", c.stored, P_NORMAL);
        registerKeys(FALSE);
        EXPECT_EQ(u32("SUDP"), c.unit) << c.stored;
        EXPECT_EQ((U32)g_sHistory.SonarViewInfo.unitsDepth, c.unit) << c.stored;
        EXPECT_NEAR(g_sHistory.SonarViewInfo.fMinDepthRangeDifference, c.span, 1e-3) << c.stored;
    }
}

TEST_F(Registration, AStoredDataBoxOptionOutsideItsTableFallsBackToOff) {
    // 0xFFFFFFFF would be -1 as a signed number and slip under an upper limit, so this value needs
    // an unsigned comparison to be turned down.
    for (U32 stored : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
        store("SDBO", stored);
        registerKeys(FALSE);
        EXPECT_EQ((U32)g_sHistory.eDataBoxOption, stored <= DATA_BOXES_ON ? stored : (U32)DATA_BOXES_OFF)
            << stored;
    }
}

TEST_F(Registration, SuperUserDrawsTheDepthLineAndFollowsAmplitude) {
    store("SMSU", 1, P_NORMAL);
    store("SA2D", 44, P_NORMAL);
    const std::multiset<std::string> sent = registerKeys(FALSE);
    EXPECT_TRUE(g_sHistory.bDrawDepthLine);
    EXPECT_EQ(u32("SDLN"), 1u);
    EXPECT_EQ(g_sHistory.u32AmplitudeAdjust, 44u);
    EXPECT_EQ(sent.count("SDLN"), 1u);
    EXPECT_EQ(sent.count("SA2D"), 1u);
    store("SMSU", 0, P_NORMAL);
    registerKeys(FALSE);
    // The flag follows SMSU and goes off again, although the first run had written SDLN as 1.
    EXPECT_FALSE(g_sHistory.bDrawDepthLine);
}

}  // namespace

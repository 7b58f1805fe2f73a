// Navigation defaults: what a start-up seeds below stored values, what a factory reset or an
// ice-mode change restores over them, in feet on domestic models and metres elsewhere.

#include "nav/t_nav_defaults.h"

#include <gtest/gtest.h>
#include <string.h>

#include "nav/t_nav.h"
#include "nav_unit.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "runtime/system_state.h"

namespace {

// Tests put their inputs into the database or into navigation globals, call
// T_NAV_vSetDefaultSettings with FALSE for a start-up or TRUE for a reset, then read keys back by
// value and often by priority. The model, ice mode and run state steer which defaults are chosen,
// so they have to be in place before the call. Passes of a loop inside one test share the same
// database, so a later pass starts from what the earlier one left.
TESSIX_PROCESS_PER_TEST(NavDefaults);

constexpr double kFoot = 0.3048;
constexpr MODEL_TYPE kIceDomestic = 644;

class NavDefaults : public navtest::NavUnit {
protected:
    void model(MODEL_TYPE m) { H_DATABASE_bUpdateValueU32(FCC("SMDL"), m, P_NORMAL); }
    // The key must have at least four characters, which are packed into the database key. A failed
    // fetch is recorded without ending the test, and the caller then gets -1.
    static float f(const char* k) {
        float v = -1;
        EXPECT_TRUE(H_DATABASE_bFetchFloat(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &v)) << k;
        return v;
    }
    // Also reads keys written as U32 or boolean, such as "SVOS" and "SAZM", so one helper serves
    // every whole-number check.
    static S32 s(const char* k) {
        S32 v = -1;
        EXPECT_TRUE(H_DATABASE_bFetchS32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &v)) << k;
        return v;
    }
    // Value and validity are fetched only because the call delivers them; the priority alone tells
    // a seeded default from a stored or forced value.
    static U32 prio(const char* k) {
        DB_DATA_TYPE v;
        BOOLEAN valid = FALSE;
        U32 p = 0;
        EXPECT_TRUE(H_DATABASE_bFetchWithPriority(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &v, &valid, &p))
            << k;
        return p;
    }
};

// The two columns are separate round figures, not conversions of each other: "SNTD" is 16 ft =
// 4.8768 m on a domestic model but 5 m elsewhere. "SACX" is the exception, as 50 ft is exactly
// 15.24 m.
struct Length {
    const char* key;
    double feet, metres;
};
// Lengths whose default depends on the model's unit family.
const Length kLengths[] = {
    {"SNTD", 16, 5},   {"SNAO", 300, 100}, {"SNAA", 150, 50}, {"SACX", 50, 15.24},
    {"SWH0", 10, 3},   {"SM10", 20, 6},    {"SX10", 30, 9},   {"SM40", 80, 24},
    {"SX40", 160, 48}, {"SRDS", 7, 2},     {"SNCR", 0, 0},    {"SACN", 0, 0},
};

TEST_F(NavDefaults, LengthsAreFeetOnDomesticModelsAndMetresElsewhere) {
    for (bool domestic : {true, false}) {
        model(domestic ? MODEL_DOMESTIC : MODEL_DEFAULT);
        // Without this stop, a model that was not taken over would have every length compared with
        // the wrong column.
        ASSERT_EQ(MODEL_bDomesticModel(), domestic);
        // The reset is forced because the second pass finds the first pass's values stored; a
        // start-up would keep them.
        T_NAV_vSetDefaultSettings(TRUE);
        for (const Length& l : kLengths) {
            const double want = domestic ? l.feet * kFoot : l.metres;
            EXPECT_NEAR(f(l.key), want, 1e-4) << l.key << (domestic ? " domestic" : " other");
            EXPECT_EQ(prio(l.key), (U32)P_NORMAL) << l.key;
        }
        const S32 lat = domestic ? 2944465 : 6532084, lon = domestic ? -8930670 : -117220;
        EXPECT_EQ(s("SNLT"), lat);
        EXPECT_EQ(s("SNLN"), lon);
    }
}

TEST_F(NavDefaults, StartUpKeepsStoredValuesAndAResetOverwritesThem) {
    struct Stored {
        const char* key;
        U32 priority;
    };
    // The stored 7 differs from all four defaults, so a kept value cannot be mistaken for a seeded
    // one. Both priorities are used to show that a start-up changes neither value nor priority.
    const Stored stored[] = {{"SNTI", P_NVR}, {"SCOR", P_NORMAL}, {"SACC", P_NVR}, {"SNCC", P_NORMAL}};
    for (const Stored& st : stored)
        H_DATABASE_bUpdateEverythingS32(MAKE_FOURCHARID(st.key[0], st.key[1], st.key[2], st.key[3]), 7,
                                        st.priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_NAV_vSetDefaultSettings(FALSE);
    for (const Stored& st : stored) {
        EXPECT_EQ(s(st.key), 7) << st.key;
        EXPECT_EQ(prio(st.key), st.priority) << st.key;
    }
    // Keys that did not exist take their defaults below every writer.
    EXPECT_EQ(s("SLTZ"), -300);
    EXPECT_EQ(prio("SLTZ"), (U32)P_DEFAULT_SETTING);
    EXPECT_EQ(s("SNCP"), 3);
    // This default has all bits set, which s() returns as -1, the same as its failure value. A
    // missing key is therefore caught only by the expectation inside s().
    EXPECT_EQ((U32)s("SNTV"), 0xFFFFFFFFu);

    T_NAV_vSetDefaultSettings(TRUE);
    // Same order as the stored array: "SNTI" 1, "SCOR" 0, "SACC" 2, "SNCC" 9.
    const S32 defaults[] = {1, 0, 2, 9};
    for (size_t i = 0; i < sizeof stored / sizeof stored[0]; i++) {
        EXPECT_EQ(s(stored[i].key), defaults[i]) << stored[i].key;
        // Holds for the keys stored at P_NVR too: a reset replaces the priority along with the
        // value.
        EXPECT_EQ(prio(stored[i].key), (U32)P_NORMAL) << stored[i].key;
    }
}

// The live map starts as the map, whether its mode was never written or stored as raw soundings, so
// that the menus offer "Show Raw Data" as the live-mapping task shows the map.
TEST_F(NavDefaults, TheLiveMapStartsAsTheMap) {
    // The unwritten case has to come first, since the first start-up already creates the key. In
    // the second pass the stored 0 is replaced by 1 even without force, unlike ordinary stored
    // values.
    for (bool written : {false, true}) {
        if (written) H_DATABASE_bUpdateValueU32(FCC("SACM"), 0, P_NORMAL);
        T_NAV_vSetDefaultSettings(FALSE);
        // Neither 0 nor 1, so a fetch that leaves it untouched cannot pass for the map mode.
        U32 mode = 7;
        EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SACM"), &mode)) << written;
        EXPECT_EQ(mode, 1u) << written;
    }
}

TEST_F(NavDefaults, KeysOfFixedPriorityIgnoreTheForceFlag) {
    for (BOOLEAN force : {FALSE, TRUE}) {
        T_NAV_vSetDefaultSettings(force);
        EXPECT_EQ(s("INCN"), 16);
        EXPECT_EQ(prio("INCN"), (U32)P_DEFAULT_SETTING);
        EXPECT_EQ(prio("IPEN"), (U32)P_DEFAULT_SETTING);
        // These three are at P_NORMAL even after an unforced start-up, where other missing keys
        // get P_DEFAULT_SETTING. Only the priority is fixed; a stored "SVOS" or "SAZM" value is
        // still kept by a start-up and replaced by a reset.
        EXPECT_EQ(prio("SVOS"), (U32)P_NORMAL);
        EXPECT_EQ(prio("SAZM"), (U32)P_NORMAL);
        EXPECT_EQ(prio("KZMC"), (U32)P_NORMAL);
    }
}

TEST_F(NavDefaults, VesselOffsetAndAutoSwitchesSurviveAStartUpOnly) {
    H_DATABASE_bUpdateEverythingFloat(FCC("SNOS"), 4.0f, P_NVR, D_SPEED, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SVOS"), 1, P_NVR, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SAZM"), TRUE, P_NVR, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_NAV_vSetDefaultSettings(FALSE);
    EXPECT_FLOAT_EQ(f("SNOS"), 4.0f);
    EXPECT_EQ(s("SVOS"), 1);
    EXPECT_EQ(s("SAZM"), 1);
    EXPECT_EQ(s("SARS"), 0) << "a missing switch takes its default";
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_FLOAT_EQ(f("SNOS"), 2.235204f);
    EXPECT_EQ(s("SVOS"), 0);
    EXPECT_EQ(s("SAZM"), 0);
}

struct ViewRow {
    const char* key;
    S32 normal, ice;
    const char* text;
};
const ViewRow kViewRows[] = {
    {"SV17", 0, 1, "Chart View"},
    {"SVNA", 1, 0, "Chart View"},
    {"SVHI", 1, 0, "Sky View"},
    {"SV19", 0, 1, "Chart/Sonar Combo View"},
    {"SVCO", 1, 0, "Chart/Sonar Combo View"},
    {"SZCO", 40, 40, "Chart/2D Combo View"},
    {"SZCC", 50, 50, "Chart/Chart Combo View"},
    {"SVC1", 0, 0, "Chart/Sonar/Down Combo View"},
};

TEST_F(NavDefaults, ViewsFollowTheIceModeWithTheirNames) {
    model(MODEL_DOMESTIC);
    for (bool ice : {false, true}) {
        // The mode is held both in this global and in "SICE"; they are set together so the
        // defaults see one consistent mode.
        s_bInIceMode = ice;
        H_DATABASE_bUpdateValueU32(FCC("SICE"), ice, P_NORMAL);
        T_NAV_vSetDefaultSettings(TRUE);
        for (const ViewRow& r : kViewRows) {
            DB_DATA_TYPE v;
            DB_ATTRIBUTES a{};
            ASSERT_TRUE(
                H_DATABASE_bFetch(MAKE_FOURCHARID(r.key[0], r.key[1], r.key[2], r.key[3]), &v, nullptr, &a))
                << r.key;
            EXPECT_EQ(v.s32Val, ice ? r.ice : r.normal) << r.key << (ice ? " ice" : " normal");
            // Guards the next line, which dereferences the text array; the attributes start
            // zeroed, so a key without text shows up as null here.
            ASSERT_NE(a.ppcText, nullptr) << r.key;
            EXPECT_STREQ(a.ppcText[0], r.text) << r.key;
        }
        EXPECT_EQ(s("SNLT"), ice ? 5796519 : 2944465);
        EXPECT_EQ(s("SNLN"), ice ? -10440756 : -8930670);
    }
}

TEST_F(NavDefaults, SimulatorStartIsKeptAtPointOfSale) {
    model(MODEL_DOMESTIC);
    H_DATABASE_bUpdateEverythingS32(FCC("SNLT"), 1, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_EQ(s("SNLT"), 1);
    // Only the run state changes between the two resets, so it alone accounts for the start
    // position being kept first and overwritten now.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_EQ(s("SNLT"), 2944465);
}

TEST_F(NavDefaults, AResetWritesTheDefaultIconOfTheModel) {
    for (MODEL_TYPE m : {MODEL_DOMESTIC, kIceDomestic}) {
        model(m);
        // Written anew in each pass, because the previous pass ended with a reset that replaced
        // it.
        H_DATABASE_bUpdateValueU32(FCC("SWDI"), 5, P_NORMAL);
        T_NAV_vSetDefaultSettings(FALSE);
        EXPECT_EQ(s("SWDI"), 5) << "a start-up keeps the chosen icon";
        T_NAV_vSetDefaultSettings(TRUE);
        EXPECT_EQ(s("SWDI"), m == kIceDomestic ? 82 : 0);
    }
}

TEST_F(NavDefaults, AResetClearsTargetGridAndManOverboard) {
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IGWP"), 4, P_NORMAL);
    // The man-overboard waypoint is a global, not a database key, so the reset has to clear it
    // separately. 0xFFFF means no waypoint in all three places.
    s_u16MOBWaypoint = 2;
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_EQ(s("ITWP"), 0xFFFF);
    EXPECT_EQ(s("IGWP"), 0xFFFF);
    EXPECT_EQ(s_u16MOBWaypoint, 0xFFFF);
}

// The key's fourth character is the preset's digit: '0' fishing, '1' navigation, '2' user. "SDY"
// thus stands for "SDY0" = 4, "SDY1" = 3 and "SDY2" = 1.
struct PresetRow {
    const char* key3;
    bool depth;  // a float in metres, else a switch or number
    float fishing, navigation, user;
};
// A sample of each preset table on a non-domestic model.
const PresetRow kPresetRows[] = {
    {"SYB", false, 0, 1, 1},         {"SYA", false, 1, 1, 1},   {"SYH", true, 3, 0, 0},
    {"SZA", false, 0, 1, 1},         {"SDW", true, 15, 30, 30}, {"SDY", false, 4, 3, 1},
    {"SDw", true, 5400, 5400, 5400}, {"SDt", false, 1, 0, 1},   {"SFB", false, 0, 0, 1},
    {"SDZ", false, 20, 20, 20},
};

float presetValue(const PresetRow& r, char d) {
    DB_DATA_TYPE v;
    EXPECT_TRUE(H_DATABASE_bFetch(MAKE_FOURCHARID(r.key3[0], r.key3[1], r.key3[2], d), &v)) << r.key3 << d;
    // The flag must match the key's stored type: reading a depth of 3.0 through u32Val would give
    // its bit pattern, not 3.
    return r.depth ? v.fVal : (float)v.u32Val;
}

TEST_F(NavDefaults, PresetsAreSeededFromTheirTables) {
    model(MODEL_DEFAULT);
    T_NAV_vSetDefaultSettings(FALSE);
    for (const PresetRow& r : kPresetRows) {
        EXPECT_NEAR(presetValue(r, '0'), r.fishing, 1e-4) << r.key3;
        EXPECT_NEAR(presetValue(r, '1'), r.navigation, 1e-4) << r.key3;
        EXPECT_NEAR(presetValue(r, '2'), r.user, 1e-4) << r.key3;
    }
    EXPECT_EQ(s("SCCS"), 0);
    EXPECT_EQ(s("SCCR"), 0);
}

TEST_F(NavDefaults, ARestoreRewritesThePresetInUseOnly) {
    T_NAV_vSetDefaultSettings(FALSE);
    // The 5 in "SDY" differs from all three table values, so both a rewritten and an untouched
    // preset can be recognised.
    for (char d : {'0', '1', '2'}) {
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('S', 'Y', 'B', d), 0, P_NORMAL);
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('S', 'D', 'Y', d), 5, P_NORMAL);
    }
    // Selects the navigation preset, so the restore should touch only keys ending in '1': "SYB1"
    // goes from 0 to 1 and "SDY1" from 5 to 3.
    H_DATABASE_bUpdateValueU32(FCC("SCCS"), 1, P_NORMAL);
    T_NAV_vRestorePreset();
    EXPECT_EQ(s("SYB1"), 1);
    EXPECT_EQ(s("SDY1"), 3);
    EXPECT_EQ(s("SDY0"), 5) << "the other presets are left alone";
    EXPECT_EQ(s("SDY2"), 5);
    EXPECT_EQ(s("SCCS"), 1) << "the preset in use stays";
    T_NAV_vSetDefaultSettings(TRUE);
    EXPECT_EQ(s("SDY0"), 4);
    EXPECT_EQ(s("SCCS"), 0) << "a factory reset goes back to the fishing preset";
}

}  // namespace

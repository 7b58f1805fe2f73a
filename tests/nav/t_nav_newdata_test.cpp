// Settings notices of the navigation task: the live-map copies and redraw notice, contour
// intervals, depth ranges kept open, settings that follow each other, presets, the drift centre
// and the ice-mode switch.

#include "nav/t_nav_newdata.h"

#include <gtest/gtest.h>

#include "base/u_wstring.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "fixtures/test_runtime.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
#include "nav/t_nav_internal.h"
#include "nav_unit.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

TESSIX_PROCESS_PER_TEST(NavNewData);

// Builds a key from a string known only at run time; it needs four characters.
FOURCHARID id(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

// Two ways to set a value: notice() and noticeFloat() store it and also hand it to the task's
// handler, while put() only stores it. Tests use put() for the starting state, so that the
// reaction under test is the one that changes it.
class NavNewData : public navtest::NavUnit {
protected:
    // Writes the key as a user would and hands its notice to the task.
    static void notice(const char* k, U32 v) {
        // Stored before the notice is sent, so a reaction that looks its own key up finds the new
        // value.
        H_DATABASE_bUpdateEverythingU32(id(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        DB_DATA_TYPE d;
        d.u32Val = v;
        send(k, d);
    }
    // The float is stored as a depth, in metres whatever unit the user has chosen.
    static void noticeFloat(const char* k, float v) {
        H_DATABASE_bUpdateEverythingFloat(id(k), v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
        DB_DATA_TYPE d;
        d.fVal = v;
        send(k, d);
    }
    // Calls the handler directly and not through a queue, so its effects can be checked as soon as
    // this returns. The message starts zeroed and is marked valid.
    static void send(const char* k, DB_DATA_TYPE v) {
        MESSAGE_NEW_DATA m{};
        m.FourCharId = id(k);
        m.dbValue = v;
        m.bValid = TRUE;
        T_NAV_vHandleNewData(&m);
    }
    static float f(const char* k) {
        // The start value shows up in the comparison if the fetch fails, and the failed
        // expectation prints the key.
        float v = -1;
        EXPECT_TRUE(H_DATABASE_bFetchFloat(id(k), &v)) << k;
        return v;
    }
    static U32 u(const char* k) {
        // 0xDEAD is a value no test expects, so a missing key cannot pass as a match.
        U32 v = 0xDEAD;
        EXPECT_TRUE(H_DATABASE_bFetchU32(id(k), &v)) << k;
        return v;
    }
    static void put(const char* k, float v) {
        H_DATABASE_bUpdateEverythingFloat(id(k), v, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    }
};

TEST_F(NavNewData, EveryKeyOfTheFiveFamiliesHasAReaction) {
    // The number changes with each reaction added or removed, and has to be updated here too.
    EXPECT_EQ(T_NAV_u32ReactionCount(), 154u);
    notice("ZZZZ", 1);  // unknown keys are ignored
}

TEST_F(NavNewData, LiveMapValuesAreCopiedAndOnlyMainPaneOnesRedraw) {
    // CALL is cleared once and never again, so the right-pane value has to come first: after SACT
    // has raised CALL, the check that SART leaves it alone could no longer work.
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), FALSE, P_NORMAL);
    notice("SART", 30);
    EXPECT_EQ(T_NAV_u32LiveSetting(FCC("SART")), 70u) << "transparency kept as 100 minus the value";
    EXPECT_EQ(u("CALL"), 0u) << "right-pane values do not redraw";
    // The main-pane counterpart: 25 is kept as 75, and both redraw keys and the update flag are
    // raised.
    notice("SACT", 25);
    EXPECT_EQ(T_NAV_u32LiveSetting(FCC("SACT")), 75u);
    EXPECT_EQ(u("CALL"), 1u);
    EXPECT_EQ(u("CACD"), 1u);
    EXPECT_TRUE(s_bZQLSettingUpdated);
    notice("SACL", 7);
    EXPECT_EQ(T_NAV_u32LiveSetting(FCC("SACL")), 1u) << "stored as a Boolean";
}

// The unit selects the list of interval texts and the index an entry in it; metres is the value
// expected after conversion. In fathoms, index 4 is 1.5 fathoms, or 1.5 * 1.8288 = 2.7432 m.
struct IntervalCase {
    U32 unit;
    U32 index;
    double metres;
};
// The interval the chosen text names; an index past the list falls back to the default.
const IntervalCase kIntervals[] = {
    {U_FEET, 3, 5 * 0.3048},      {U_FEET, 6, 100 * 0.3048}, {U_METRES, 5, 15},
    {U_METRES, 0, 0.25},          {U_METRES, 9, 0.25},       {U_FEET, 200, 0.3048},
    {U_FATHOMS, 4, 1.5 * 1.8288},
};

TEST_F(NavNewData, ContourIntervalsFollowTheTextOfTheChoice) {
    for (const IntervalCase& c : kIntervals) {
        // The unit goes first, since the same index means another interval in another unit.
        notice("SUDP", c.unit);
        notice("SACI", c.index);
        EXPECT_NEAR(s_fZQLContourIntervalValue, c.metres, 1e-4) << c.unit << " " << c.index;
        // The right pane has its own key and result but must arrive at the same number.
        notice("SARI", c.index);
        EXPECT_NEAR(s_fZQLContourIntervalValueRight, c.metres, 1e-4);
    }
    notice("SUDP", U_METRES);
    notice("SCCI", 77);
    EXPECT_NEAR(s_fLakeContourIntervalValue, 1.5, 1e-6) << "the lake default index 3";
}

// Changing one end of a depth range pushes the other end away when the two come too close. The old
// and new values of that other end are given in metres, whatever the unit.
struct RangeCase {
    const char *changed, *other;
    U32 unit;
    float value, otherBefore, otherAfter;  // metres
};
// The gap is 0.25 m at 10 m, so a maximum of 10.2 moves to 10.25, but 30 m at 500 m, so 510 moves
// to 530. In feet it is a whole foot: 3.048 m is 10 ft and 3.3528 m is 11 ft. Moving the maximum
// to 0.1 m would put the minimum at -0.15, which is held at 0.
const RangeCase kRanges[] = {
    {"SACN", "SACX", U_METRES, 10, 10.2f, 10.25f},
    {"SACN", "SACX", U_METRES, 500, 510, 530},
    {"SACN", "SACX", U_METRES, 10, 40, 40},  // far enough apart
    {"SACX", "SACN", U_METRES, 10, 9.9f, 9.75f},
    {"SACX", "SACN", U_METRES, 0.1f, 0.05f, 0},  // never below the slider's minimum
    {"SDX1", "SDW1", U_FEET, 3.048f, 3.048f, 3.3528f},
    {"SM32", "SX32", U_METRES, 20, 20, 20.25f},
    {"SX10", "SM10", U_METRES, 6, 6, 5.75f},
};

TEST_F(NavNewData, DepthRangesStayOpenByAGapThatGrowsWithDepth) {
    for (const RangeCase& c : kRanges) {
        notice("SUDP", c.unit);
        // Written without a notice, so the other end does not react before the changed one does.
        put(c.other, c.otherBefore);
        noticeFloat(c.changed, c.value);
        EXPECT_NEAR(f(c.other), c.otherAfter, 1e-4) << c.changed << "=" << c.value;
    }
}

TEST_F(NavNewData, SafeDepthAndShallowHighlightFollowEachOtherWhileLinked) {
    notice("SCCS", 1);
    // Both values are put back in each round, so the unlinked and the linked run start alike.
    // Linked, 4 from SWH2 reaches SRDS and then 5 from SRDS reaches SWH1; unlinked, 2 and 3 stay.
    for (bool linked : {false, true}) {
        notice("SSDS", linked);
        put("SRDS", 2);
        put("SWH1", 3);
        noticeFloat("SWH2", 4);
        EXPECT_FLOAT_EQ(f("SRDS"), linked ? 4 : 2);
        noticeFloat("SRDS", 5);
        EXPECT_FLOAT_EQ(f("SWH1"), linked ? 5 : 3) << "the current preset's key";
    }
}

TEST_F(NavNewData, PresetsChooseTheLiveMapPanes) {
    notice("SDz1", TRUE);
    EXPECT_EQ(u("SACH"), 1u);
    notice("SDz0", FALSE);
    EXPECT_EQ(u("SACH"), 0u);
    // SDz1 is still 1 from the first step while SACH has just become 0, so the new 1 shows that
    // the preset number picked the key.
    notice("SCCR", 1);
    EXPECT_EQ(u("SACH"), 1u) << "SDz1";
    // Stored without a notice, so SARO can change only through the SCCS notices that follow.
    // Preset 2 reads SDU2 and gives 1; 9 falls back to SDU0 and gives 0.
    H_DATABASE_bUpdateValueBoolean(FCC("SDU2"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SDU0"), FALSE, P_NORMAL);
    notice("SCCS", 2);
    EXPECT_EQ(u("SARO"), 1u);
    notice("SCCS", 9);
    EXPECT_EQ(u("SARO"), 0u) << "an unknown preset counts as the first";
}

// The four band switches reach the chart engine; the first only while depth highlighting is on.
TEST_F(NavNewData, HighlightSwitchesReachTheEngine) {
    // Points into the engine's own state, so each check reads the current value. Band 1 is at
    // index 0.
    const BOOLEAN* band = JubCapi().m_bDepthHighlightBand;
    notice("SH10", 0);
    EXPECT_EQ(band[0], 1) << "band 1 waits for depth highlighting";
    notice("SDH0", 1);
    notice("SH10", 0);
    EXPECT_EQ(band[0], 0);
    // The low byte of 256 is 0, so a value cut down to eight bits would wrongly read as off.
    notice("SH11", 256);  // any value but 0 is on
    EXPECT_EQ(band[0], 1);
    // Depth highlighting is off again here, yet band 3 must still obey its switch.
    notice("SDH0", 0);
    notice("SH31", 0);
    EXPECT_EQ(band[2], 0) << "the other bands do not wait";
    notice("SH22", 0);
    notice("SH42", 0);
    EXPECT_EQ(band[1], 0);
    EXPECT_EQ(band[3], 0);
    notice("SH40", 7);
    EXPECT_EQ(band[3], 1);
}

TEST_F(NavNewData, DriftCentreNeedsAFix) {
    // The database must hold no position at this point.
    notice("CNDA", 0);
    U32 unused;
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("IDLT"), &unused)) << "no fix: centre unchanged";
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), -800000, P_NORMAL);
    notice("CNDA", 0);
    // u() returns the stored bits unsigned; the cast brings the negative longitude back.
    EXPECT_EQ((S32)u("IDLT"), 5000000);
    EXPECT_EQ((S32)u("IDLN"), -800000);
}

TEST_F(NavNewData, IceModeRestoresTheDefaultsOfTheMode) {
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 644, P_NORMAL);  // an ice model
    // SV17 starts off, so the 1 after entering ice mode must come from the mode change.
    H_DATABASE_bUpdateEverythingU32(FCC("SV17"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    notice("SICE", TRUE);
    EXPECT_TRUE(s_bInIceMode);
    EXPECT_EQ(u("SV17"), 1u);
    EXPECT_EQ(u("SVNA"), 0u);
    EXPECT_EQ(u("SWDI"), 82u);
    EXPECT_EQ((S32)u("SNLT"), 5796519);
    // Leaving the mode sets the same keys again: SWDI goes from 82 to 0 and SV17 back to 0.
    notice("SICE", FALSE);
    EXPECT_EQ(u("SV17"), 0u);
    EXPECT_EQ(u("SWDI"), 0u);
}

// The warning comes once a run, on the first 3D view, and not at all without an offset.
TEST_F(NavNewData, WaterLevelOffsetWarnedOnceOnTheFirst3DView) {
    put("SCLO", 2.0f);
    // Compared as a difference, so messages already waiting do not matter.
    const U32 before = T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
    notice("CVEW", 21);
    EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), before) << "not a 3D view";
    notice("CVEW", SKYVIEW_VIEW_PRIORITY);
    ASSERT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), before + 1);
    char text[128];
    ASSERT_TRUE(T_MESSAGEBOX_bHeadStatement(MESSAGEBOX_QUEUE_CONF, text, sizeof text));
    EXPECT_STREQ(text, "Water Level Offset is set to 2m");
    // Leaving the 3D view and entering it again must not queue a second message.
    notice("CVEW", 21);
    notice("CVEW", SKYVIEW_VIEW_PRIORITY);
    EXPECT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), before + 1) << "once a run";
}

// The water-level offset warning says the offset in the user's depth unit; a quarter of a metre
// is not "0m". In a wide language the text is wide, the value in it too.
TESSIX_PROCESS_PER_TEST(WaterLevelOffsetText);

TEST(WaterLevelOffsetText, OffsetInTheUsersUnit) {
    // This test does not use the NavNewData fixture, so it starts the runtime, the database and
    // the unit conversion itself.
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    const struct {
        float metres;
        // Up to two decimals, with no trailing zeros: 0.25 m is 0.8202 ft and reads 0.82ft, and
        // 2.5 stays 2.5m.
        U32 unit;
        const char* text;
    } cases[] = {{2.0f, U_METRES, "Water Level Offset is set to 2m"},
                 {-1.75f, U_METRES, "Water Level Offset is set to -1.75m"},
                 {0.25f, U_METRES, "Water Level Offset is set to 0.25m"},
                 {2.5f, U_METRES, "Water Level Offset is set to 2.5m"},
                 {3.048f, U_FEET, "Water Level Offset is set to 10ft"},
                 {0.25f, U_FEET, "Water Level Offset is set to 0.82ft"}};
    for (const auto& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SUDP"), c.unit, P_NORMAL);
        char text[256];
        T_NAV_vWaterLevelOffsetText(c.metres, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.metres;
    }
    H_DATABASE_bUpdateValueU32(FCC("SUDP"), U_METRES, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH_UNICODE, P_NORMAL);
    // The stored language takes effect only with this call, here and again when it is set back.
    U_WSTRING_vUpdateCurrentLanguage();
    char wide[256];
    T_NAV_vWaterLevelOffsetText(2.0f, wide, sizeof wide);
    char back[128];
    // Converted back to narrow text, because the wide result cannot be compared with a plain
    // literal.
    U_WSTRING_vUnicode2Ascii(back, wide, sizeof back, TRUE);
    EXPECT_STREQ(back, "Water Level Offset is set to 2m");
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace

// The whole unit started as a user's unit starts (start menu, disclaimer, quick set-up), driven by
// its key device: what a key opens is read from the menu task's open menu, the list the screen
// draws. GO TO while navigating offers to cancel the navigation; MENU while a recording runs
// opens the hot menu that stops it (the menu that started it closed with its chosen row); a key
// pressed while a note is up does its own work; a long MARK without a card marks one waypoint.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/app_main.h"
#include "app/t_startup.h"
#include "charttask/t_chart_services.h"
#include "fixtures/key_device.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "menu/t_menu.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sensors/t_alarm.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr int kKeysWait = 60000;  // ms: sanitizer builds on a loaded machine start slowly

U32 keyValue(const char (&k)[5], U32 otherwise = 0xDEAD) {
    U32 v = otherwise;
    H_DATABASE_bFetchU32(FCC(k), &v);
    return v;
}

class UserKeys : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        setenv("TESSIX_SONAR", "sim", 1);
        unsetenv("TESSIX_SCREENSHOT");
        setenv("TESSIX_GPS", "sim", 1);  // the unit's own receiver, as scripts/run starts it
        // A card in slot 0 from the start.
        std::filesystem::create_directories(m_root.path() + "/dev/mmcblk0");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateValueU32(FCC("SENU"), 12345, P_NORMAL);  // a unit that left the factory
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        MAIN_vStart();
        ASSERT_TRUE(eventually([] { return (bool)bStartupTaskInitialized; }, 30000));
        // Each screen of the start takes its key only once it is up: a key is pressed again until
        // the screen it leads to has come, with time enough between presses that a press taken
        // late is not followed by one that the next screen would take.
        ASSERT_TRUE(pressUntil(
            DKEY_MENU, [] { return keyValue("CVEW") == STARTUP_MENU_VIEW_PRIORITY; }, 3, 20000));
        ASSERT_TRUE(pressUntil(
            DKEY_CURSOR_RIGHT, [] { return keyValue("CVEW") == STARTUP_CHART_DISCLAIMER; }, 3,
            20000));  // Normal
        ASSERT_TRUE(pressUntil(
            DKEY_EXIT, [] { return keyValue("CMNU") == QUICK_SETUP_MENU; }, 3, 20000));
        ASSERT_TRUE(pressUntil(
            DKEY_EXIT, [] { return keyValue("SQCD") == 1 && keyValue("CCST") == STATE_NORMAL_RUN; }, 3,
            kKeysWait / 3));
        ASSERT_TRUE(eventually([] { return keyValue("CSD0", FALSE) == TRUE; }, kKeysWait)) << "the card";
    }
    static void TearDownTestSuite() {
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_GPS");
    }

    void tap(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
    }

    // The rows of the open menu, as the menu layer draws them.
    static std::vector<MENU_TEXT> rows() {
        std::vector<MENU_TEXT> out;
        L_MUTEX_LockWait(RES_MENU);
        const MENU_MODEL m = T_MENU_sGetModel();
        for (S16 i = 0; i < m.numActiveMenuItems; i++)
            if (m.pActiveMenuList[i]) out.push_back(m.pActiveMenuList[i]->pMenuTitle);
        L_MUTEX_Unlock(RES_MENU);
        return out;
    }
    static bool shows(MENU_TEXT item) {
        const std::vector<MENU_TEXT> r = rows();
        return std::find(r.begin(), r.end(), item) != r.end();
    }

    // A key pressed again until cond holds: a loaded machine can lose a short press.
    bool pressUntil(U32 raw, const std::function<bool()>& cond, int tries = 5, int ms = 5000) {
        for (int i = 0; i < tries; i++) {
            tap(raw);
            if (eventually(cond, ms)) return true;
        }
        return false;
    }

    // The receiver's first fix, and the note its absence raised until then gone: a test's own
    // note or menu is not met by the unit's. The chart pane drawn before the fix (the first view
    // comes with the transducer) clears the navigation note as it first sees the fix.
    static void settled() {
        ASSERT_TRUE(eventually([] { return T_VIEW_bIsLayerActive(CHART_VIEW_PRIORITY); }, kKeysWait));
        ASSERT_TRUE(eventually([] { return T_CHART_eGPSState() == GPS_STATE_FIX; }, kKeysWait))
            << "GPS state " << (int)T_CHART_eGPSState();
        ASSERT_TRUE(eventually([] { return T_ALARM_eShownAlarm() == ALARM_PRIORITY_NONE; }, kKeysWait))
            << "alarm " << T_ALARM_eShownAlarm();
    }

    // The stored waypoints, temporary ones left out.
    static S32 waypoints() { return T_NAV_TWR_nGetWaypointCount(); }

    void toView(LAYER_ID v) {
        T_VIEW_vWriteCurrentView(v);
        ASSERT_TRUE(eventually([v] { return T_VIEW_eCurrentLayer() == v; }, kKeysWait)) << "view " << v;
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
};

// The unit's tasks run for the life of the process.
TESSIX_PROCESS_PER_TEST(UserKeys);

TEST_F(UserKeys, GoToWhileNavigatingOffersCancelNavigation) {
    // The receiver's first fix brings the chart view and the navigation keys.
    ASSERT_TRUE(eventually([] { return T_VIEW_bIsLayerActive(CHART_VIEW_PRIORITY); }, kKeysWait));
    toView(CHART_VIEW_PRIORITY);

    // Go to a point under the cursor: the cursor pad brings the cursor, GO TO its menu.
    ASSERT_TRUE(pressUntil(DKEY_CURSOR_RIGHT, [] { return keyValue("ICAC", FALSE) == TRUE; }));
    // Well away from the boat, so that the boat does not arrive there (an arrival alarm, whose
    // acknowledgement ends the navigation) before GO TO is pressed again.
    m_keys->Press(DKEY_CURSOR_RIGHT);
    ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_CURSOR_RIGHT, TRUE));
    const bool moved = eventually(
        [] {
            float metres = 0;
            return H_DATABASE_bFetchFloat(FCC("ICBD"), &metres) && metres > 1000.0f;
        },
        kKeysWait);
    m_keys->Release(DKEY_CURSOR_RIGHT);
    ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_CURSOR_RIGHT, FALSE));
    ASSERT_TRUE(moved) << "the cursor a kilometre from the boat";
    ASSERT_TRUE(pressUntil(DKEY_GOTO, [] { return shows(GoTo_Position); }));
    EXPECT_FALSE(shows(Cancel_Navigation)) << "nothing to cancel yet";
    tessix_test::sleepMs(600);  // a menu takes its first half second for nothing
    ASSERT_TRUE(pressUntil(DKEY_CURSOR_RIGHT, [] { return keyValue("INIP", 0) != 0; }));

    // Navigating: with the cursor put away, GO TO lists the navigation's own items.
    ASSERT_TRUE(eventually([] { return keyValue("CMNU", NO_MENU) == NO_MENU; }, kKeysWait));
    if (keyValue("ICAC", FALSE)) {
        ASSERT_TRUE(pressUntil(DKEY_EXIT, [] { return keyValue("ICAC", FALSE) == FALSE; }));
    }
    ASSERT_TRUE(pressUntil(DKEY_GOTO, [] { return shows(Nav_Data); }));
    const std::vector<MENU_TEXT> r = rows();
    for (MENU_TEXT item : {Nav_Data, Cancel_Navigation, Reset_XTE})
        EXPECT_NE(std::find(r.begin(), r.end(), item), r.end()) << item[0];
}

TEST_F(UserKeys, MenuWhileRecordingOffersStopRecording) {
    settled();
    toView(CAPTURE_REVIEW_VIEW_PRIORITY);
    ASSERT_TRUE(pressUntil(DKEY_MENU, [] { return shows(Start_Recording); }));
    tessix_test::sleepMs(600);  // a hot menu takes its first half second for nothing
    ASSERT_TRUE(pressUntil(DKEY_CURSOR_RIGHT, [] { return keyValue("CSRE", FALSE) == TRUE; }));
    ASSERT_TRUE(eventually([] { return keyValue("CMNU", NO_MENU) == NO_MENU; }, kKeysWait))
        << "the menu closes";
    // The recording's start waypoint raises a note ("Waypoint R00001 Created"); the press that
    // falls on it puts it away and opens the menu all the same.
    const bool noted = eventually([] { return T_ALARM_eShownAlarm() == NAV_UI_ALARM; }, 10000);
    tap(DKEY_MENU);
    EXPECT_TRUE(eventually([] { return keyValue("CMNU", NO_MENU) == (U32)ESKERRIT_MENU; }, kKeysWait))
        << (noted ? "one press with the note up" : "one press");
    EXPECT_TRUE(eventually([] { return shows(Stop_Recording); }, kKeysWait));
    EXPECT_TRUE(eventually([] { return T_ALARM_eShownAlarm() == ALARM_PRIORITY_NONE; }, kKeysWait));
}

// A navigation note or error reports what was just done; a key pressed while it is up puts it away
// and does what its label says: MENU opens a menu, EXIT then closes it.
TEST_F(UserKeys, AKeyPressedWhileANoteIsUpDoesItsWork) {
    const struct {
        U32 key;
        bool menuOpen;  // after the press
    } steps[] = {{DKEY_MENU, true}, {DKEY_EXIT, false}};
    settled();
    for (const auto& step : steps) {
        ASSERT_TRUE(T_ALARM_bRaise(NAV_UI_ALARM, "No Saved Waypoints Available", TONE_USE_CUSTOM,
                                   TONE_USE_CUSTOM, nullptr));
        ASSERT_TRUE(eventually([] { return T_ALARM_eShownAlarm() == NAV_UI_ALARM; }, kKeysWait));
        tap(step.key);
        EXPECT_TRUE(eventually([&step] { return (keyValue("CMNU", NO_MENU) != NO_MENU) == step.menuOpen; },
                               kKeysWait))
            << "key " << step.key << " once, with the note up";
        EXPECT_TRUE(eventually([] { return T_ALARM_eShownAlarm() == ALARM_PRIORITY_NONE; }, kKeysWait))
            << "alarm " << T_ALARM_eShownAlarm();
        tessix_test::sleepMs(600);  // a menu takes its first half second for nothing
    }
}

// A long MARK saves the screen; with no card to take it the unit says so and marks a plain waypoint
// at the boat instead: one for the press, its release marking nothing of its own.
TEST_F(UserKeys, LongMarkWithoutACardMarksOneWaypoint) {
    settled();
    toView(CHART_VIEW_PRIORITY);
    std::filesystem::remove_all(m_root.path() + "/dev/mmcblk0");
    ASSERT_TRUE(eventually([] { return keyValue("CSD0", TRUE) == FALSE; }, kKeysWait)) << "the card out";
    const S32 before = waypoints();
    m_keys->Press(DKEY_MARK);
    ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_MARK, TRUE));
    // Held until the snapshot has been tried: only the long press marks while the key is down.
    const bool marked = eventually([before] { return waypoints() == before + 1; }, kKeysWait);
    // Let go once the boat has moved on, where a mark on the release would be a new waypoint.
    S32 markedAt = 0;
    H_DATABASE_bFetchS32(FCC("ILAT"), &markedAt);
    const bool moved = eventually(
        [markedAt] {
            S32 lat = markedAt;
            return H_DATABASE_bFetchS32(FCC("ILAT"), &lat) && lat != markedAt;
        },
        kKeysWait);
    m_keys->Release(DKEY_MARK);
    ASSERT_TRUE(tessix_test::WaitKeyScanned(DKEY_MARK, FALSE));
    ASSERT_TRUE(marked) << "waypoints " << waypoints() << ", " << before << " before";
    ASSERT_TRUE(moved) << "the boat moves on";
    EXPECT_EQ(T_MMC_eSaveStatus(), NO_MMC) << "the notice says no card";

    // The navigation task takes its keys in turn: once ZOOM IN has changed the scale, the release of
    // MARK before it has been handled too.
    const U32 scale = keyValue("SNCS");
    ASSERT_TRUE(pressUntil(
        DKEY_ZOOM_IN, [scale] { return keyValue("SNCS") != scale; }, 3, kKeysWait / 3));
    EXPECT_EQ(waypoints(), before + 1) << "the release marked too";
}

}  // namespace

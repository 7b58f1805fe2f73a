// The start-up task from power-on to the run-system broadcast, driven through the key device, and
// its screens as they appear on the presented page.

#include "app/t_startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "menu/t_menu.h"
#include "platform/dd_keyboard.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc.h"
#include "runtime/model.h"
#include "texts/u_text_startup.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::TestClock;

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

U32 fetch(FOURCHARID key) {
    U32 v = 0;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

// Pixel (x, y up from the bottom) of the page on display.
COLOR shown(PIXEL x, PIXEL y) {
    static std::vector<U16> screen(800 * 480);
    if (!H_DISPLAY_psbGetFrameBufferPointer()) return 0xDEAD;
    H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(screen.data()));
    return screen[(size_t)(479 - y) * 800 + (size_t)x];
}

bool shows(PIXEL x, PIXEL y, COLOR c) {
    return eventually([&] { return shown(x, y) == c; }, 15000);
}

COLOR entry(U32 i) {
    return gCOLOR_pcolColorTable[i];
}

// The mailboxes of the broadcast list whose tasks the start-up task does not start itself.
constexpr MBOX kUnstarted[] = {M_COM1A,        M_INLINETEST, M_TONE,         M_INFO,      M_ACCESSORY,
                               M_SPEED,        M_MMC,        M_CHART,        M_CHART3D,   M_HTML,
                               M_NAV,          M_CHART_INFO, M_NMEA,         M_ALARM,     M_PCCOM,
                               M_WTEMP,        M_BATTERY,    M_PING,         M_PROCESS,   M_HISTORY,
                               M_SYSTIME_EDIT, M_MESSAGEBOX, M_QUARVIS_LIVE, M_BT_REMOTE, M_NMEA2K_STACK};

struct Unit {
    bool transducer;  // the coprocessor simulation answers
    bool serial;      // a serial number is stored
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        m_data = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        MAIN_vBindMailboxes();
        m_keys = std::make_unique<KeyDevice>(m_root->path());
    }

    void start(Unit unit) {
        launch(unit);
        ASSERT_TRUE(until([] { return (bool)bStartupTaskInitialized; }, 30000));
        settle();
    }
    static void launch(Unit unit) {
        if (unit.transducer)
            setenv("TESSIX_SONAR", "sim", 1);
        else
            unsetenv("TESSIX_SONAR");
        if (unit.serial) H_DATABASE_bUpdateValueU32(FCC("SENU"), 1234, P_NORMAL);
        ASSERT_EQ(L_TASK_Start(STARTTASK), lsSUCCESS);
    }

    // The first start restores the factory defaults, whose reset mail moves the view-key task to
    // its default view, closes menus and changes key owners; on a loaded machine that can come
    // after a test's first key, so the tests wait for the tasks to have read their mail, those
    // that pass work on (keyboard, view) last.
    static void settle() {
        for (MBOX box : {M_VIEWKEY, M_MENU, M_DISPLAY, M_KEYB, M_VIEW}) {
            auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
            m->Cmd = CMD_ID_USER_TEST;
            L_MBOX_SendWait(box, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
            H_MEMORY_vFree(m);
        }
    }

    // The start task sets the state before it tells the tasks to run and starts its own timer; a
    // test that ends on the state waits for the rest, or the runtime's reset takes the timer away
    // under it.
    static void waitForTheStartTask() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_STARTUP, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    void press(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        usleep(100000);
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
        usleep(150000);
    }

    // Waits for cond: on the test clock when a test runs on it, else in real time.
    static bool until(const std::function<bool()>& cond, int ms) {
        return L_CLOCK_bTestClock() ? tessix_test::TestClock::advanceUntil(cond, (U32)ms)
                                    : eventually(cond, ms);
    }
    static bool stateBecomes(SYSTEM_STATE s) {
        return until([s] { return fetch(FCC("CCST")) == (U32)s; }, 20000);
    }
    static bool viewBecomes(LAYER_ID v) {
        return eventually([v] { return (S32)fetch(FCC("CVEW")) == v; }, 15000);
    }
    // The view task names the splash as its first view; a MENU taken before that would have its
    // start menu's view overwritten by the splash's.
    void openStartMenu() {
        ASSERT_TRUE(viewBecomes(STARTUP_SPLASH_VIEW_PRIORITY));
        press(DKEY_MENU);
    }

    std::unique_ptr<TempDir> m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
};

// --- The state the unit starts in ---

struct StateCase {
    const char* name;
    Unit unit;
    SYSTEM_STATE state;
    bool disclaimer;
};

class StartStateTest : public StartupTest, public ::testing::WithParamInterface<StateCase> {};

// The whole unit starts, once per process as on the boat.
TESSIX_PROCESS_PER_TEST(StartupTest);
TESSIX_PROCESS_PER_TEST(StartStateTest);
TESSIX_PROCESS_PER_TEST(RepairTest);
TESSIX_PROCESS_PER_TEST(StartMenuTest);

TEST_P(StartStateTest, ExitOnTheSplashStartsInTheStateOfTheTransducerCheckAndSerialNumber) {
    const StateCase& c = GetParam();
    start(c.unit);
    EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_STARTUP);
    EXPECT_EQ(fetch(FCC("ITXD")), c.state == STATE_POINT_OF_SALE ? 0u : 1u);
    press(DKEY_EXIT);
    if (c.disclaimer) {
        ASSERT_TRUE(viewBecomes(STARTUP_CHART_DISCLAIMER));
        EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_STARTUP) << "the disclaimer holds the start";
        press(DKEY_EXIT);
    }
    EXPECT_TRUE(stateBecomes(c.state));
    EXPECT_EQ(T_STARTUP_bIsSonarTransducerDetected(), c.state != STATE_POINT_OF_SALE);
    waitForTheStartTask();
}

INSTANTIATE_TEST_SUITE_P(
    Units, StartStateTest,
    ::testing::Values(StateCase{"BurnInWithoutTransducerOrSerial", {false, false}, STATE_BURN_IN, false},
                      StateCase{"PointOfSaleWithoutTransducer", {false, true}, STATE_POINT_OF_SALE, false},
                      StateCase{"NormalWithTransducer", {true, true}, STATE_NORMAL_RUN, true}),
    [](const ::testing::TestParamInfo<StateCase>& i) { return std::string(i.param.name); });

// --- Settings repaired at start ---

struct RepairCase {
    const char* name;
    U32 set;       // "SLNS" stored
    U32 language;  // "SLNG" stored
    U32 expected;  // "SLNG" after the start
};

class RepairTest : public StartupTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairTest, ModelZeroAndLanguagesOutsideTheSetAreRepaired) {
    const RepairCase& c = GetParam();
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNS"), c.set, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), c.language, P_NORMAL);
    start({true, true});
    EXPECT_EQ(fetch(FCC("SMDL")), (U32)MODEL_DEFAULT);
    EXPECT_EQ(fetch(FCC("SLNG")), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, RepairTest,
    ::testing::Values(RepairCase{"WesternUnknown", 0, 99, 0}, RepairCase{"WesternAsianValue", 0, 22, 0},
                      RepairCase{"WesternKept", 0, 5, 5}, RepairCase{"AsianWesternValue", 1, 5, 26},
                      RepairCase{"AsianKept", 1, 23, 23}),
    [](const ::testing::TestParamInfo<RepairCase>& i) { return std::string(i.param.name); });

// --- The start menu ---

struct MenuCase {
    const char* name;
    int downs;
    SYSTEM_STATE state;
    LAYER_ID finalView;
};

class StartMenuTest : public StartupTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(StartMenuTest, RightConfirmsTheHighlightedLine) {
    const MenuCase& c = GetParam();
    start({true, true});
    ASSERT_NO_FATAL_FAILURE(openStartMenu());
    ASSERT_TRUE(viewBecomes(STARTUP_MENU_VIEW_PRIORITY));
    for (int i = 0; i < c.downs; i++) press(DKEY_CURSOR_DOWN);
    press(DKEY_CURSOR_RIGHT);
    if (c.state != STATE_DIAGNOSTIC) {
        ASSERT_TRUE(viewBecomes(STARTUP_CHART_DISCLAIMER));
        press(DKEY_EXIT);
    }
    EXPECT_TRUE(stateBecomes(c.state));
    if (c.finalView != NO_VIEW_PRIORITY) {
        EXPECT_TRUE(viewBecomes(c.finalView));
        EXPECT_EQ(fetch(FCC("SVST")), 1u) << "the system status page is shown";
    }
    waitForTheStartTask();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StartMenuTest,
    ::testing::Values(MenuCase{"Normal", 0, STATE_NORMAL_RUN, NO_VIEW_PRIORITY},
                      MenuCase{"Simulator", 1, STATE_SIMULATION, NO_VIEW_PRIORITY},
                      MenuCase{"SystemStatus", 2, STATE_DIAGNOSTIC, DIAGNOSTIC_SELF_TEST},
                      // Past the last line the highlight stays there.
                      MenuCase{"DownStopsAtTheLastLine", 4, STATE_DIAGNOSTIC, DIAGNOSTIC_SELF_TEST}),
    [](const ::testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

TEST_F(StartupTest, WithoutTransducerTheMenuOpensOnSimulator) {
    start({false, true});
    ASSERT_NO_FATAL_FAILURE(openStartMenu());
    ASSERT_TRUE(viewBecomes(STARTUP_MENU_VIEW_PRIORITY));
    press(DKEY_CURSOR_RIGHT);
    ASSERT_TRUE(viewBecomes(STARTUP_CHART_DISCLAIMER));
    press(DKEY_EXIT);
    EXPECT_TRUE(stateBecomes(STATE_SIMULATION));
}

TEST_F(StartupTest, NoDisclaimerSwitchStartsAtOnce) {
    opt_nodisclaimer = TRUE;
    start({true, true});
    press(DKEY_EXIT);
    EXPECT_TRUE(stateBecomes(STATE_NORMAL_RUN));
    opt_nodisclaimer = FALSE;
}

TEST_F(StartupTest, RunSystemReachesEveryListedMailboxOnce) {
    opt_nodisclaimer = TRUE;
    start({true, true});
    press(DKEY_EXIT);
    ASSERT_TRUE(stateBecomes(STATE_NORMAL_RUN));
    opt_nodisclaimer = FALSE;
    // The quick set-up of a first start opens before the broadcast; the list ends with M_NMEA2K_STACK.
    std::map<MBOX, int> runs;
    auto drain = [&runs] {
        for (MBOX m : kUnstarted) {
            while (MsgHeader* msg = L_MBOX_Receive(m)) {
                runs[m] += reinterpret_cast<GENERIC_MESSAGE*>(msg)->Cmd == CMD_ID_RUN_SYSTEM;
                H_MEMORY_vDumpMail(msg);
            }
        }
        return runs[M_NMEA2K_STACK] > 0;
    };
    ASSERT_TRUE(eventually(drain));
    usleep(200000);
    drain();
    for (MBOX m : kUnstarted) EXPECT_EQ(runs[m], 1) << "mailbox " << m;
}

TEST_F(StartupTest, FirstStartOffersTheNamedTransducersInTheQuickSetUp) {
    start({true, true});
    std::vector<U32> offered;
    L_MUTEX_LockWait(RES_MENU);
    const QUICK_MENU* quick = T_MENU_sGetModel().pQuickMenu;
    for (const MENU_ITEM* i = quick->pFirstItem; i; i = i->pNextMenu) {
        if (i->pMenuTitle != Connected_Transducer) continue;
        const M_SELECTION_BOX_PARAMETERS& p = i->parameters.selector;
        offered.assign(p.pSelectionValueArray, p.pSelectionValueArray + p.numberSelections);
        EXPECT_EQ(p.FourCharId, FCC("LSTS"));
    }
    L_MUTEX_Unlock(RES_MENU);
    EXPECT_EQ(offered, (std::vector<U32>{15, 17, 18, 29, 4, 1, 19, 20, 21, 22, 24}));
}

TEST_F(StartupTest, UnattendedSplashProceedsAfterTwelveSeconds) {
    tessix_test::TestClock clock;
    const U64 t0 = clock.nowMs();
    start({false, true});
    EXPECT_TRUE(stateBecomes(STATE_POINT_OF_SALE));
    EXPECT_GE(clock.nowMs() - t0, 12000u);
}

// --- Start-up timing on the test clock ---

// The unit's clock stands still unless the test moves it: the keyboard scans, the start-up
// timers and the splash hold follow it.
class StartTiming : public StartupTest {
protected:
    void start(Unit unit) {
        launch(unit);
        ASSERT_TRUE(TestClock::advanceUntil([] { return (bool)bStartupTaskInitialized; }, 10000));
        settle();
    }
    void tap(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        m_clock.advance(50);
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
        m_clock.advance(50);
    }
    static U32 now() { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
    static bool viewIs(LAYER_ID v) { return (S32)fetch(FCC("CVEW")) == v; }
    TestClock m_clock;
};
TESSIX_PROCESS_PER_TEST(StartTiming);

TEST_F(StartTiming, TheStartMenuConfirmsItsLineFiveSecondsAfterTheLastKey) {
    start({true, true});
    tap(DKEY_MENU);
    ASSERT_TRUE(TestClock::advanceUntil([] { return viewIs(STARTUP_MENU_VIEW_PRIORITY); }, 1000));
    const U32 before = now();  // the key is scanned in the next 50 ms
    tap(DKEY_CURSOR_DOWN);     // Simulator; the key restarts the wait
    m_clock.advance(before + 4950 - now());
    EXPECT_TRUE(viewIs(STARTUP_MENU_VIEW_PRIORITY)) << "confirmed before 5 s had passed";
    ASSERT_TRUE(TestClock::advanceUntil([] { return viewIs(STARTUP_CHART_DISCLAIMER); }, 400));
    EXPECT_GE(now() - before, 5000u);
    tap(DKEY_EXIT);
    EXPECT_TRUE(TestClock::advanceUntil([] { return fetch(FCC("CCST")) == STATE_SIMULATION; }, 5000));
}

TEST_F(StartTiming, TheDemonstrationSplashHoldsExitUntilSixSecondsAfterStart) {
    start({false, true});
    ASSERT_LT(now(), 4000u) << "the start took too long on the unit's clock for this check";
    const U32 before = now();  // EXIT is scanned in the next 50 ms
    tap(DKEY_EXIT);
    // Held until 6 s after start, at most 3 s.
    const U32 until = before + std::min<U32>(6000 - before, 3000);
    m_clock.advance(until - 100 - now());
    EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_STARTUP) << "went on before the hold ended";
    EXPECT_TRUE(TestClock::advanceUntil([] { return fetch(FCC("CCST")) == STATE_POINT_OF_SALE; }, 1000));
}

TEST_F(StartTiming, AnUnattendedSplashGoesOnAfterTwelveSeconds) {
    start({true, true});
    m_clock.advance(11000 - std::min<U32>(now(), 11000));
    EXPECT_EQ(fetch(FCC("CCST")), (U32)STATE_STARTUP);
    EXPECT_TRUE(TestClock::advanceUntil([] { return viewIs(STARTUP_CHART_DISCLAIMER); }, 2000));
}

// --- The screens on the presented page ---

TEST_F(StartupTest, ScreensFollowTheSequence) {
    start({true, true});
    // Splash: the picture, and the "Press MENU" strip along the bottom.
    EXPECT_TRUE(shows(400, 300, G_COLOR_colorFromRGB888(4 + 300 / 6, 30 + 300 / 3, 70 + 300 / 3)));
    EXPECT_TRUE(shows(2, 30, entry(199)));
    ASSERT_NO_FATAL_FAILURE(openStartMenu());
    // Start menu: its background, the first line highlighted, the second filled plainly.
    EXPECT_TRUE(shows(10, 10, entry(77)));
    EXPECT_TRUE(shows(266, 247, entry(241)));
    EXPECT_TRUE(shows(300, 193 + 5, entry(237)));
    press(DKEY_CURSOR_DOWN);
    EXPECT_TRUE(shows(266, 193, entry(241))) << "the highlight moved down";
    press(DKEY_CURSOR_RIGHT);
    // Disclaimer: the frame on its background.
    EXPECT_TRUE(shows(0, 240, entry(199)));
    EXPECT_TRUE(shows(5, 240, entry(76)));
}

TEST_F(StartupTest, SystemStatusPageShows) {
    start({true, true});
    ASSERT_NO_FATAL_FAILURE(openStartMenu());
    press(DKEY_CURSOR_DOWN);
    press(DKEY_CURSOR_DOWN);
    press(DKEY_CURSOR_RIGHT);
    EXPECT_TRUE(shows(400, 5, entry(238)));
    EXPECT_TRUE(shows(5, 475, entry(236)));
}

// --- Drawing without the task ---

TEST(StartupScreens, FinishedDisclaimerDrawsOnlyTheBackground) {
    tessix_test::Canvas canvas(800, 480, 0x1234);
    g_sStartup.eDisclaimerState = DISCLAIMER_FINISHED;
    T_STARTUP_vDisplayDisclaimer(canvas.bitmap(), nullptr);
    g_sStartup.eDisclaimerState = DISCLAIMER_INACTIVE;
    for (PIXEL y : {0, 240, 479})
        for (PIXEL x : {0, 400, 799}) EXPECT_EQ(canvas.At(x, y), entry(76));
}

TEST(StartupScreens, PersonalTextSplitsIntoAtMostFourLinesWithGaps) {
    struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"A\3\3B", {"A", "", "B"}},
        {"one", {"one"}},
        {"1\3"
         "2\3"
         "3\3"
         "4\3"
         "5",
         {"1", "2", "3", "4"}},
        {"", {}},
        // A line from the PC link may be longer than a line the splash holds.
        {std::string(251, 'x'), {std::string(STARTUP_PERSONAL_LINE_MAX, 'x')}},
    };
    for (const auto& c : cases) {
        char lines[4][STARTUP_PERSONAL_LINE_MAX + 2];
        memset(lines, 0x55, sizeof lines);
        const U32 n = T_STARTUP_u32SplitPersonalText(c.text.c_str(), lines);
        ASSERT_EQ(n, c.lines.size()) << c.text.substr(0, 20);
        for (U32 i = 0; i < n; i++) EXPECT_EQ(std::string(lines[i]), c.lines[i]);
    }
}

}  // namespace

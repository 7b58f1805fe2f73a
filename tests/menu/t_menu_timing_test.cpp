// The menu task's key machine on the test clock: the left/right guard, held repeats, the key
// clicks and the EXIT hold after closing.

#include <gtest/gtest.h>

#include <string>

#include "base/u_nav_twr.h"
#include "fixtures/key_clicks.h"
#include "fixtures/test_clock.h"
#include "menu/menu_fixture.h"
#include "menu/t_menu.h"
#include "runtime/l_sema.h"

using namespace tessix_test;

namespace {

const MenuText kTab("Tab"), kA("A"), kB("B"), kC("C"), kSub1("Sub 1"), kSub2("Sub 2");
const MENU_TEXT kChoices[] = {kA, kB, kC};
const U32 kValues[] = {0, 1, 2};
const MENU_LIMITS kHundred[] = {{U_NONE, 0.0f, 100.0f, 1.0f}};

class MenuKeyTiming : public MenuTaskTest {
protected:
    void SetUp() override {
        MenuTaskTest::SetUp();
        // Key registrations of the menu task are mail to the keyboard task's mailbox.
        H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        put("CVEW", CHART_VIEW_PRIORITY);
        put("CVAS", SPLIT_FULL_WINDOW);
        clicks();
    }

    static Clicks clicks() { return takeClicks(); }

    // Key withdrawals mailed to the keyboard task since the last call, as "-<keys>".
    static std::vector<std::string> withdrawals() {
        std::vector<std::string> out;
        while (MsgHeader* h = L_MBOX_Receive(M_KEYB)) {
            const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS)
                out.push_back("-" + std::to_string(reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(h)->keys));
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }

    static void tap(CURSOR_POSITION dir, U32 count = 1) {
        cursor(dir, count);
        release(dir);
    }

    TestClock m_clock;
};

TESSIX_PROCESS_PER_TEST(MenuKeyTiming);

// Left and right are ignored for 500 ms after an up or down press, and after a hot menu opened.
TEST_F(MenuKeyTiming, LeftAndRightWaitOutTheGuardAfterUpDownAndOpening) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSE"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterHotSelectorMenu(kA, nullptr, (MENU_PRIORITY)1, FCC("STSE"), 3, kChoices, kValues, M_BASIC,
                                    CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSelectorMenu(kB, nullptr, (MENU_PRIORITY)2, FCC("STSE"), 3, kChoices, kValues, M_BASIC,
                                    CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    const struct {
        CURSOR_POSITION start;  // the key that restarts the guard; none: the opening above
        U32 after;              // ms after it
        bool acts;
    } kCases[] = {
        {CURSOR_ILLEGAL, 100, false}, {CURSOR_ILLEGAL, 501, true}, {CURSOR_SOUTH, 100, false},
        {CURSOR_NORTH, 500, false},   {CURSOR_SOUTH, 501, true},
    };
    for (const auto& c : kCases) {
        if (c.start != CURSOR_ILLEGAL) tap(c.start);
        m_clock.advance(c.after);
        clicks();
        const U32 before = fetch("STSE");
        tap(c.acts ? CURSOR_EAST : CURSOR_WEST);
        tap(CURSOR_WEST);  // back, for the next case
        EXPECT_EQ(clicks().good, c.acts) << c.start << " +" << c.after;
        EXPECT_EQ(fetch("STSE"), before) << "right then left";
    }
}

// A held right: steps of 1 until the 20th repeat, then the repeat count less 19; the good click
// only on the first event of the press; a slider writes on release.
TEST_F(MenuKeyTiming, HeldRepeatsStepFasterAndClickOnce) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSL"), 10, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("STSE"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kA, kTab, (MENU_PRIORITY)1, FCC("STSL"), kHundred, nullptr, nullptr,
                                   nullptr, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kB, kTab, (MENU_PRIORITY)2, FCC("STSE"), 3, kChoices, kValues, M_BASIC);
    press(KEYBIT_MENU);
    tap(CURSOR_SOUTH);  // the slider takes the focus
    m_clock.advance(501);
    clicks();
    const struct {
        U32 repeat;
        U32 value;  // after the event
        Clicks click;
    } kSlider[] = {
        {1, 11, kGood}, {2, 12, kNoClick}, {20, 13, kNoClick}, {21, 15, kNoClick}, {30, 26, kNoClick}};
    for (const auto& r : kSlider) {
        cursor(CURSOR_EAST, r.repeat);
        EXPECT_EQ(highlighted()->value.u32Val, r.value) << "repeat " << r.repeat;
        EXPECT_EQ(clicks(), r.click) << "repeat " << r.repeat;
    }
    EXPECT_EQ(fetch("STSL"), 10u) << "not while held";
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("STSL"), 26u);
    cursor(CURSOR_EAST, 1);  // a new press clicks again
    EXPECT_EQ(clicks(), kGood);
    release(CURSOR_EAST);

    tap(CURSOR_SOUTH);  // the selector
    m_clock.advance(501);
    clicks();
    const struct {
        U32 repeat;
        U32 value;
        Clicks click;
    } kSelector[] = {{1, 1, kGood}, {2, 2, kNoClick}, {3, 2, kBad}};
    for (const auto& r : kSelector) {
        cursor(CURSOR_EAST, r.repeat);
        EXPECT_EQ(fetch("STSE"), r.value) << "repeat " << r.repeat;
        EXPECT_EQ(clicks(), r.click) << "repeat " << r.repeat;
    }
    release(CURSOR_EAST);
}

// After the menus close EXIT stays with the menu task for 400 ms, so the closing press is not
// taken by another task; EXIT meanwhile is swallowed, any other key ends the hold at once.
TEST_F(MenuKeyTiming, ExitIsHeldForFourHundredMillisecondsAfterClosing) {
    U_MENU_bRegisterHotActionMenu(kA, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC, CHART_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    const std::string kExitOnly = "-" + std::to_string(KEYBIT_EXIT);
    const struct {
        U32 keyAfter;  // ms after closing
        U32 key;       // 0: none
        bool heldUntilTimeOut;
    } kCases[] = {
        {100, KEYBIT_EXIT, true}, {399, KEYBIT_EXIT, true}, {100, KEYBIT_MENU, false}, {0, 0, true}};
    for (const auto& c : kCases) {
        press(KEYBIT_MENU);
        ASSERT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
        press(KEYBIT_EXIT);
        ASSERT_EQ(fetch("CMNU"), (U32)NO_MENU);
        withdrawals();
        clicks();
        m_clock.advance(c.keyAfter);
        if (c.key) press(c.key);
        sync();
        if (c.key == KEYBIT_EXIT) {
            EXPECT_EQ(clicks(), kNoClick) << "swallowed";
        }
        if (c.heldUntilTimeOut) {
            EXPECT_TRUE(withdrawals().empty()) << c.keyAfter;
            m_clock.advance(400 - c.keyAfter - 1);
            sync();
            EXPECT_TRUE(withdrawals().empty());
            m_clock.advance(2);
            sync();
            EXPECT_EQ(withdrawals(), std::vector<std::string>{kExitOnly});
        } else {
            EXPECT_EQ(withdrawals().front(), kExitOnly) << "the other key ends the hold";
            EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU) << "and is handled";
            press(KEYBIT_EXIT);
            m_clock.advance(401);
        }
    }
}

// GO TO in an info menu starts navigation to the cursor waypoint for the go-to items only. The
// waypoint named here is not in the (empty) store and there is no cursor position, so the go-to,
// once started, refuses with its own click after the menu's.
TEST_F(MenuKeyTiming, GoToInAnInfoMenuNavigatesForTheGoToItems) {
    static const MenuText kInfo("GoTo");
    U_MENU_bRegisterInfoMenu(kInfo);
    const struct {
        MENU_PRIORITY priority;
        bool navigates;
    } kCases[] = {{MENU_DATA_SOURCE_NMEA2000_SOURCES, false},
                  {MENU_GO_TO_WAYPOINT, true},
                  {MENU_GOTO_ROUTE4, true},
                  {MENU_GOTO_TALLEK, false}};
    for (const auto& c : kCases) {
        U_MENU_bRegisterInfoActionMenu(kA, kInfo, c.priority, nullptr, FALSE, M_BASIC);
        put("ICWP", 7);
        static const MENU_TEXT kShown[] = {kA};
        U_MENU_ActivateInfoMenu(kInfo, kShown, 1, FALSE, nullptr);
        sync();
        ASSERT_EQ(fetch("CMNU"), (U32)INFO_MENU);
        clicks();
        press(KEYBIT_GOTO);
        sync();  // the clearing mail
        EXPECT_EQ(fetch("CMNU"), c.navigates ? (U32)NO_MENU : (U32)INFO_MENU) << c.priority;
        EXPECT_EQ(clicks(), c.navigates ? tessix_test::kBoth : kBad) << c.priority;
        if (!c.navigates) press(KEYBIT_EXIT);
        m_clock.advance(401);
    }
}

// EXIT with the choice list of a hot sub-menu item open closes only the list.
TEST_F(MenuKeyTiming, ExitClosesAnOpenHotChoiceListFirst) {
    static const MENU_TEXT kSubs[] = {kSub1, kSub2};
    U_MENU_bRegisterHotSubMenuWithNoArrow(kA, nullptr, (MENU_PRIORITY)1, kSubs, kSubs, nullptr, 2, M_BASIC,
                                          CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterSubMenuActionMenu(kB, kSub1, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    press(KEYBIT_MENU);
    m_clock.advance(501);
    tap(CURSOR_EAST);
    ASSERT_TRUE(highlighted()->parameters.submenu.bIsActive);
    press(KEYBIT_EXIT);
    EXPECT_FALSE(highlighted()->parameters.submenu.bIsActive);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    press(KEYBIT_EXIT);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

// Another task closes the hot menu while it shows its item alone, being edited, and only then.
TEST_F(MenuKeyTiming, TheHotMenuListClosesOnlyForItsEditedItem) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSE"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterHotSelectorMenu(kA, nullptr, (MENU_PRIORITY)1, FCC("STSE"), 3, kChoices, kValues, M_BASIC,
                                    CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC, CHART_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    press(KEYBIT_MENU);
    T_MENU_vRemoveHotMenuListIfActive(kA);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU) << "the list shows";
    m_clock.advance(501);
    tap(CURSOR_EAST);  // edited: the item shows alone
    T_MENU_vRemoveHotMenuListIfActive(kB);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU) << "another item";
    T_MENU_vRemoveHotMenuListIfActive(kA);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

}  // namespace

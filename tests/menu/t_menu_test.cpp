/*
 * Drives the menu task by mail and key messages, then checks the menu model and the settings in
 * the database that result. Registrations made with U_MENU_ calls are queued, so a test calls
 * sync() before it reads the model, while the T_MENU_ calls used here have taken effect when they
 * return. The table pointers in the structure from T_MENU_sGetModel() lead to the live tables, but
 * its plain fields are a copy and must be fetched again after a change. Titles are compared by
 * address, not by text. The value arithmetic tests call the step functions directly and need no
 * task.
 */
#include "menu/t_menu.h"

#include <gtest/gtest.h>
#include <math.h>

#include "fixtures/test_runtime.h"
#include "menu/menu_fixture.h"
#include "runtime/system_state.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/u_view.h"

using namespace tessix_test;

namespace {

// The menu keeps the address of a title and identifies items by it, so these objects have to
// outlive the items registered with them. Two objects with equal strings still count as two
// different titles.
const MenuText kTab("Tab"), kTab2("Tab 2"), kA("A"), kB("B"), kC("C"), kD("D"), kE("E");
const U32 kOnOffValues[] = {0, 1};
const MENU_TEXT kOnOff[] = {kA, kB};

}  // namespace

// --- Start and system commands ---

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(MenuTaskTest);

// The task announces itself by writing the number of its mailbox under TMNU. CMNU carries the kind
// of menu that is open, and most tests below read it to see what a key has opened or closed.
TEST_F(MenuTaskTest, PublishesItsMailboxAndNoOpenMenu) {
    EXPECT_EQ(fetch("TMNU"), (U32)M_MENU);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

// One start of the system: the saved mode, the system state, and the user mode the task has to
// publish under CUSR.
struct RunSystemCase {
    S32 susr;  // -1: absent
    U32 state;
    U32 expected;
};

// Names a case by its position, so this list has to keep the order and the length of the values
// given to the suite. A case added there without a name here would read past the end of the array.
std::string runSystemName(const ::testing::TestParamInfo<RunSystemCase>& info) {
    static const char* const kNames[] = {"NoSavedMode", "SavedMode", "PointOfSale"};
    return kNames[info.index];
}

class MenuRunSystem : public MenuTaskTest, public ::testing::WithParamInterface<RunSystemCase> {};

// The mode is worked out when the command arrives, so both settings are written before it. With a
// saved mode of 2, the normal state yields 2 and the point of sale state yields 1, as does a
// missing SUSR.
TEST_P(MenuRunSystem, UserModeComesFromTheSavedModeOutsidePointOfSale) {
    const RunSystemCase& c = GetParam();
    if (c.susr >= 0) put("SUSR", (U32)c.susr);
    put("CCST", c.state);
    command(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(fetch("CUSR"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(States, MenuRunSystem,
                         ::testing::Values(RunSystemCase{-1, STATE_NORMAL_RUN, 1},
                                           RunSystemCase{2, STATE_NORMAL_RUN, 2},
                                           RunSystemCase{2, STATE_POINT_OF_SALE, 1}),
                         runSystemName);

// Follows the user mode through a whole run: the item that edits it appears at the start, shutdown
// copies CUSR to SUSR, and a point of sale reset puts CUSR back to 1 even though 2 has just been
// saved.
TEST_F(MenuTaskTest, RunSystemOffersTheUserModeAndShutdownSavesIt) {
    // The scope operator is needed because the googletest base class declares a private member
    // named Setup, there to catch a misspelt SetUp. Inside a test body the plain name would find
    // that member instead of the menu text.
    U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    command(CMD_ID_RUN_SYSTEM);
    sync();  // the item comes by mail the task sent itself
    const MENU_ITEM* item = T_MENU_sGetModel().pMainMenuTabs[SETUP_TAB_PRIORITY].pFirstItem;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pMenuTitle, User_Mode);
    EXPECT_EQ(item->priority, MENU_USER_MODE);
    EXPECT_EQ(item->parameters.selector.FourCharId, FCC("CUSR"));

    put("CUSR", 2);
    command(CMD_ID_SHUTDOWN);
    EXPECT_EQ(fetch("SUSR"), 2u);
    command(CMD_ID_RESET_POS);
    EXPECT_EQ(fetch("CUSR"), 1u);
}

// --- Insertion order ---

TEST_F(MenuTaskTest, ItemsFallIntoPriorityOrder) {
    // Priorities registered in order, and the order of the resulting list by registration index.
    const struct {
        // An item goes in front of the first one of equal or higher priority number, but an equal
        // one never takes the head, and NO_PRIORITY goes to the end. For 5, 3, 5, none, 1 the list
        // grows as A, then B A, then B C A, then B C A D, then E B C A D.
        std::vector<MENU_PRIORITY> priorities;
        // Each number is the index of a registration, so {4, 1, 2, 0, 3} means that the fifth item
        // registered comes first and the fourth comes last.
        std::vector<int> order;
    } kCases[] = {
        {{(MENU_PRIORITY)5, (MENU_PRIORITY)3, (MENU_PRIORITY)5, NO_PRIORITY, (MENU_PRIORITY)1},
         {4, 1, 2, 0, 3}},
        {{(MENU_PRIORITY)4, (MENU_PRIORITY)4}, {0, 1}},  // never displaces the head
        {{NO_PRIORITY, (MENU_PRIORITY)900}, {1, 0}},
        {{MENU_SNAPSHOT_INFO, MENU_SELECT_ACTIVE_SIDE, NO_PRIORITY, MENU_CHART_INFO}, {1, 3, 0, 2}},
    };
    const MenuText* kTitles[] = {&kA, &kB, &kC, &kD, &kE};
    // The tabs store the address of their title, so these texts are static and stay valid while
    // the task runs.
    static const MenuText kTabs[] = {MenuText("t0"), MenuText("t1"), MenuText("t2"), MenuText("t3")};
    // Each case fills a tab of its own, so the items of one case cannot disturb the order of the
    // next. The tab priority doubles as the index into the table of tabs.
    for (size_t c = 0; c < sizeof kCases / sizeof kCases[0]; c++) {
        U_MENU_bRegisterTab(kTabs[c], (TAB_PRIORITY)c, nullptr, M_BASIC);
        for (size_t i = 0; i < kCases[c].priorities.size(); i++)
            U_MENU_bRegisterMainActionMenu(*kTitles[i], kTabs[c], kCases[c].priorities[i], nullptr, FALSE,
                                           M_BASIC);
        // The registrations are only queued at this point. Without the wait, the list could be
        // read while it is still being built.
        sync();
        std::vector<MENU_TEXT> expected;
        for (int i : kCases[c].order) expected.push_back(*kTitles[i]);
        const MENU_TAB& tab = T_MENU_sGetModel().pMainMenuTabs[c];
        EXPECT_EQ(titles(tab.pFirstItem), expected) << "case " << c;
        EXPECT_EQ(tab.numMenuItems, (S16)expected.size());
        // Walking the list from its last item must yield that item alone. A stale pLastItem, or
        // one whose link still leads on, would give another length.
        EXPECT_EQ(titles(tab.pLastItem).size(), 1u) << "the last item ends the list";
    }
}

// A tab holds a title once. Registering it again swaps the control, the priority and the
// parameters of the existing entry but leaves its position and the item count alone, so the stored
// priority no longer tells where the item stands.
TEST_F(MenuTaskTest, ReRegisteringATitleReplacesTheItemInPlace) {
    U_MENU_bRegisterTab(kTab, ALARM_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, kTab, (MENU_PRIORITY)10, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kB, kTab, (MENU_PRIORITY)20, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kC, kTab, (MENU_PRIORITY)30, nullptr, FALSE, M_BASIC);
    // Same title, new control and a priority that would put it first: it stays second.
    U_MENU_bRegisterMainSelectorMenu(kB, kTab, (MENU_PRIORITY)1, FCC("STST"), 2, kOnOff, kOnOffValues,
                                     M_BASIC);
    // A title the tab does not hold removes nothing.
    U_MENU_bUnregisterMainMenuItem(kD, kTab);
    sync();
    // The reference leads into the live table, so the checks after the second sync see the removal
    // without fetching the model again.
    const MENU_TAB& tab = T_MENU_sGetModel().pMainMenuTabs[ALARM_TAB_PRIORITY];
    EXPECT_EQ(titles(tab.pFirstItem), (std::vector<MENU_TEXT>{kA, kB, kC}));
    EXPECT_EQ(tab.numMenuItems, 3);
    EXPECT_EQ(tab.pFirstItem->pNextMenu->control, M_SELECTION_BOX);
    EXPECT_EQ(tab.pFirstItem->pNextMenu->priority, (MENU_PRIORITY)1);

    U_MENU_bUnregisterMainMenuItem(kC, kTab);
    sync();
    EXPECT_EQ(titles(tab.pFirstItem), (std::vector<MENU_TEXT>{kA, kB}));
    // Removing the tail has to move pLastItem back to the item before it, or the next item
    // appended would hang on an entry that has left the list.
    EXPECT_EQ(tab.pLastItem->pMenuTitle, (MENU_TEXT)kB);
    EXPECT_EQ(tab.numMenuItems, 2);
}

// The items belong to the slot of the tab priority and not to the tab's title. Unregistering only
// clears bTabActive, so kA, registered under kTab, turns up again under kTab2, which takes the
// same slot.
TEST_F(MenuTaskTest, AnUnregisteredTabKeepsItsItemsForItsReturn) {
    U_MENU_bRegisterTab(kTab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, kTab, (MENU_PRIORITY)10, nullptr, FALSE, M_BASIC);
    U_MENU_bUnregisterTab(kTab);
    sync();
    EXPECT_FALSE(T_MENU_sGetModel().pMainMenuTabs[NAV_TAB_PRIORITY].bTabActive);
    U_MENU_bRegisterTab(kTab2, NAV_TAB_PRIORITY, nullptr, M_BASIC);
    sync();
    const MENU_TAB& tab = T_MENU_sGetModel().pMainMenuTabs[NAV_TAB_PRIORITY];
    EXPECT_EQ(tab.pTabTitle, (MENU_TEXT)kTab2);
    EXPECT_EQ(titles(tab.pFirstItem), (std::vector<MENU_TEXT>{kA}));
}

// --- Active list and user levels ---

TEST_F(MenuTaskTest, TheMainMenuListsTheItemsOfTheUserMode) {
    command(CMD_ID_RUN_SYSTEM);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(kTab2, DATA_TAB_PRIORITY, nullptr, M_SUPER_USER);
    // Paired by index with the titles A to E. Modes 1 to 4 admit the first four levels
    // cumulatively, while the exclusive basic level is listed in mode 1 and in no higher one.
    const MENU_USER_LEVEL kLevels[] = {M_BASIC, M_ADVANCED, M_SUPER_USER, M_DIAGNOSTIC, M_EXCLUSIVE_BASIC};
    const MenuText* kTitles[] = {&kA, &kB, &kC, &kD, &kE};
    for (int i = 0; i < 5; i++)
        U_MENU_bRegisterMainActionMenu(*kTitles[i], kTab, (MENU_PRIORITY)(10 + i), nullptr, FALSE,
                                       kLevels[i]);
    press(KEYBIT_MENU);  // no hot menu: the main menu opens at once
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    EXPECT_EQ(T_MENU_sGetModel().activeTab, (S32)SETUP_TAB_PRIORITY);

    const struct {
        U32 mode;
        std::vector<MENU_TEXT> rows;
        // Whether the second tab is active. It was registered for super users, so it comes in with
        // mode 3.
        bool dataTab;
    } kCases[] = {
        {1, {kA, kE}, false},
        {2, {kA, kB}, false},
        {3, {kA, kB, kC}, true},
        {4, {kA, kB, kC, kD}, true},
    };
    // The menu stays open throughout. Writing CUSR makes the task rebuild the active list and the
    // state of the tabs, and sync() waits for that.
    for (const auto& c : kCases) {
        put("CUSR", c.mode);
        sync();
        EXPECT_EQ(rows(), c.rows) << "mode " << c.mode;
        EXPECT_EQ((bool)T_MENU_sGetModel().pMainMenuTabs[DATA_TAB_PRIORITY].bTabActive, c.dataTab);
    }
}

// Lowering the user mode can take away the very tab that is being shown. The active tab then moves
// to the set-up tab and the rows have to follow it, or the list would still offer items of a level
// that is no longer allowed.
TEST_F(MenuTaskTest, ADisabledActiveTabFallsBackToSetup) {
    command(CMD_ID_RUN_SYSTEM);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(kTab2, DATA_TAB_PRIORITY, nullptr, M_ADVANCED);
    U_MENU_bRegisterMainActionMenu(kA, kTab, (MENU_PRIORITY)10, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kB, kTab2, (MENU_PRIORITY)10, nullptr, FALSE, M_BASIC);
    put("CUSR", 2);
    press(KEYBIT_MENU);
    // A left or right key that comes too soon after the menu has opened is ignored, so the test
    // waits before it steps the tab.
    waitGuard();
    cursor(CURSOR_EAST);  // the tab strip has the focus: next tab
    EXPECT_EQ(T_MENU_sGetModel().activeTab, (S32)DATA_TAB_PRIORITY);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB}));
    put("CUSR", 1);
    sync();
    EXPECT_EQ(T_MENU_sGetModel().activeTab, (S32)SETUP_TAB_PRIORITY);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA}));
}

// The tab itself keeps all 90 items. Only the list built for display stops at 80, and it drops the
// tail: entry 79 is the eightieth item by priority.
TEST_F(MenuTaskTest, TheActiveListHoldsAtMostEightyRows) {
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    // The vector holds pointers so that the texts stay at their addresses when it grows. The items
    // refer to those addresses, and because titles are told apart by address, 90 equal strings
    // make 90 items.
    static std::vector<std::unique_ptr<MenuText>> texts;
    for (int i = 0; i < 90; i++) {
        texts.push_back(std::make_unique<MenuText>("item"));
        U_MENU_bRegisterMainActionMenu(*texts.back(), kTab, (MENU_PRIORITY)i, nullptr, FALSE, M_BASIC);
    }
    press(KEYBIT_MENU);
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.numActiveMenuItems, (S16)MENU_MAX_ACTIVE_ITEMS);
    EXPECT_EQ(m.pMainMenuTabs[SETUP_TAB_PRIORITY].numMenuItems, 90);
    EXPECT_EQ(m.pActiveMenuList[79]->pMenuTitle, (MENU_TEXT)*texts[79]);
}

TEST_F(MenuTaskTest, TheReadoutItemsFollowTheDataBoxOption) {
    U_MENU_bRegisterTab(::Setup, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(Select_Readouts, ::Setup, MENU_RESET_TRIP_LOG, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, ::Setup, MENU_DIGITAL_READOUTS, nullptr, FALSE, M_BASIC);
    sync();
    // The pointer stays good across the option changes because the task alters the level of the
    // item where it stands instead of registering it anew.
    const MENU_ITEM* readouts = T_MENU_sGetModel().pMainMenuTabs[SETUP_TAB_PRIORITY].pFirstItem;
    ASSERT_EQ(readouts->pMenuTitle, Select_Readouts);
    // Option 2 lowers the readout selection to the advanced level, and options 0 and 1 put it at
    // super user, although it was registered as basic. The item behind it stays basic throughout.
    const struct {
        U32 option;
        MENU_USER_LEVEL level;
    } kCases[] = {{1, M_SUPER_USER}, {2, M_ADVANCED}, {0, M_SUPER_USER}};
    for (const auto& c : kCases) {
        put("SDBO", c.option);
        sync();
        EXPECT_EQ(readouts->activeLevel, c.level) << "option " << c.option;
        EXPECT_EQ(readouts->pNextMenu->activeLevel, M_BASIC);
    }
}

// --- Hot menus ---

TEST_F(MenuTaskTest, HotMenusComeIntoBeingWithTheirFirstItem) {
    const LAYER_ID kView = CHART_VIEW_PRIORITY, kSplitView = CHART_PLUS_2D_VIEW_PRIORITY;
    // The view has no hot menu yet, so this first item creates one and takes the first free slot
    // for it.
    U_MENU_bRegisterHotActionMenu(kA, nullptr, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC, kView,
                                  SPLIT_FULL_WINDOW);
    // Creates a hot menu without items. A second call for the same view and pane finds the
    // existing one and uses no further slot, which is why the third slot is still unused below.
    U_MENU_bRegisterEskerritMenu(kSplitView, SPLIT_LEFT_WINDOW);
    U_MENU_bRegisterEskerritMenu(kSplitView, SPLIT_LEFT_WINDOW);  // no second one
    // The view has hot menus, none for the right pane: dropped.
    U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC, kSplitView,
                                  SPLIT_RIGHT_WINDOW);
    U_MENU_bRegisterSubMenu(kC, SETUP_TAB_PRIORITY, nullptr, M_BASIC);  // changes nothing
    sync();
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pHotMenus[0].view, kView);
    EXPECT_EQ(titles(m.pHotMenus[0].pFirstItem), (std::vector<MENU_TEXT>{kA}));
    EXPECT_EQ(m.pHotMenus[1].view, kSplitView);
    EXPECT_EQ(m.pHotMenus[1].type, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(m.pHotMenus[1].pFirstItem, nullptr);
    EXPECT_EQ(m.pHotMenus[2].view, USED_BY_NONE);
    EXPECT_FALSE(m.pSubMenus[0].menuRegistered);
}

// An item for every view is put in each existing hot menu and also in a shared list, from which
// later hot menus are filled. The direct insertion is counted and the later copy is not, so the
// second menu lists two items with a count of 1.
TEST_F(MenuTaskTest, ItemsForEveryViewReachLaterHotMenusUncounted) {
    U_MENU_bRegisterEskerritMenu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(kA, nullptr, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC, USED_BY_ALL,
                                  SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC,
                                  SONAR_3D_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    sync();
    MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pHotMenus[0].numMenuItems, 1);
    EXPECT_EQ(m.pSavedHotMenuItems->numMenuItems, 1);
    EXPECT_EQ(titles(m.pHotMenus[1].pFirstItem), (std::vector<MENU_TEXT>{kB, kA}));
    EXPECT_EQ(m.pHotMenus[1].numMenuItems, 1);

    // Removal for every view empties the shared list and every hot menu.
    U_MENU_bUnregisterHotMenuItem(kA, USED_BY_ALL, SPLIT_FULL_WINDOW);
    sync();
    m = T_MENU_sGetModel();
    EXPECT_EQ(m.pSavedHotMenuItems->numMenuItems, 0);
    EXPECT_EQ(m.pHotMenus[0].pFirstItem, nullptr);
    EXPECT_EQ(titles(m.pHotMenus[1].pFirstItem), (std::vector<MENU_TEXT>{kB}));
    EXPECT_EQ(m.pHotMenus[1].numMenuItems, 1) << "the shared copy was never counted";
}

// In a removal the full window stands for every pane of the view, while a single pane limits it to
// that pane. Removing kB on the right leaves counts of 2 and 1, and removing kA for the full
// window then leaves kB alone on the left and nothing on the right.
TEST_F(MenuTaskTest, FullWindowRemovalReachesEveryPaneOfTheView) {
    const LAYER_ID kView = CHART_PLUS_2D_VIEW_PRIORITY;
    // Both panes get their hot menu before any item is sent. Once a view has a hot menu, an item
    // for a pane without one is dropped.
    U_MENU_bRegisterEskerritMenu(kView, SPLIT_LEFT_WINDOW);
    U_MENU_bRegisterEskerritMenu(kView, SPLIT_RIGHT_WINDOW);
    for (SPLIT_WINDOW_TYPE pane : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
        U_MENU_bRegisterHotActionMenu(kA, nullptr, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC, kView, pane);
        U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)6, nullptr, FALSE, M_BASIC, kView, pane);
    }
    U_MENU_bUnregisterHotMenuItem(kB, kView, SPLIT_RIGHT_WINDOW);
    sync();
    MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pHotMenus[0].numMenuItems, 2);
    EXPECT_EQ(m.pHotMenus[1].numMenuItems, 1);
    U_MENU_bUnregisterHotMenuItem(kA, kView, SPLIT_FULL_WINDOW);
    sync();
    EXPECT_EQ(titles(m.pHotMenus[0].pFirstItem), (std::vector<MENU_TEXT>{kB}));
    EXPECT_EQ(m.pHotMenus[1].pFirstItem, nullptr);
    EXPECT_EQ(m.pHotMenus[1].numMenuItems, 0);
}

TEST_F(MenuTaskTest, MenuOpensTheHotMenuThenTheMainMenuThenCloses) {
    // CVEW names the view on display and CVAS its active pane. The MENU key looks for a hot menu
    // that fits both and goes straight to the main menu when there is none.
    put("CVEW", CHART_VIEW_PRIORITY);
    put("CVAS", SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(kA, nullptr, (MENU_PRIORITY)5, nullptr, FALSE, M_BASIC, CHART_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)6, nullptr, FALSE, M_BASIC, CHART_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    press(KEYBIT_MENU);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA, kB}));
    EXPECT_EQ(T_MENU_u32GetHotMenuView(), (U32)CHART_VIEW_PRIORITY);
    cursor(CURSOR_NORTH);  // wraps from the first row to the last
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kB);
    press(KEYBIT_MENU);
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_MENU);
    press(KEYBIT_MENU);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
    // The hot menu remembers its row.
    press(KEYBIT_MENU);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kB);
    press(KEYBIT_EXIT);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
    // From here on the MENU key must have no effect, although the view still has its hot menu.
    command(CMD_ID_HIDE_MENU);
    press(KEYBIT_MENU);  // hidden: only EXIT counts
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

// --- Edits ---

namespace {

// The values are the unit, the minimum, the maximum and the step, so this slider runs from 0 to 10
// in steps of 1.
const MENU_LIMITS kPercent[] = {{U_NONE, 0.0f, 10.0f, 1.0f}};
const MENU_LIMITS kFloatLimits[] = {{U_NONE, 0.0f, 20.0f, 0.5f}};

}  // namespace

// While the key is held, the slider changes only the value kept in the item. Two steps take it
// from 4 to 6 with the setting still at 4, and the release writes the 6. A test that leaves out
// the release would therefore never see the new setting.
TEST_F(MenuTaskTest, ASliderWritesItsSettingWhenTheKeyIsReleased) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSL"), 4, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(kA, kTab, (MENU_PRIORITY)5, FCC("STSL"), kPercent, nullptr, nullptr,
                                   nullptr, M_BASIC);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);  // the item takes the focus
    release(CURSOR_SOUTH);
    // Moving the focus starts the guard time as opening a menu does, so a step to the right before
    // it has passed would be lost.
    waitGuard();
    cursor(CURSOR_EAST);
    cursor(CURSOR_EAST);
    EXPECT_EQ(fetch("STSL"), 4u) << "written on release only";
    EXPECT_EQ(highlighted()->value.u32Val, 6u);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("STSL"), 6u);
    // Written by the menu at writer priority 2: a default-priority write is refused now.
    EXPECT_TRUE(H_DATABASE_bUpdateValueU32(FCC("STSL"), 1, P_DEFAULT_SETTING));
    // At the maximum the slider stays there.
    cursor(CURSOR_EAST, 30);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("STSL"), 10u);
}

TEST_F(MenuTaskTest, SelectorsWriteEachStepAndKeepTheHighBitsOfChannelSettings) {
    // The choices 1 to 3 use the low two bits and 0x1C fills the three bits above them. Stepping
    // from 1 to 2 must turn 0x1D into 0x1E, since writing the bare choice would wipe out the upper
    // bits.
    H_DATABASE_bUpdateEverythingU32(FCC("SN05"), 0x1C | 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("STSE"), 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    static const U32 kValues[] = {1, 2, 3};
    static const MENU_TEXT kChoices[] = {kC, kD, kE};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kA, kTab, (MENU_PRIORITY)5, FCC("SN05"), 3, kChoices, kValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kB, kTab, (MENU_PRIORITY)6, FCC("STSE"), 3, kChoices, kValues, M_BASIC);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("SN05"), 0x1Cu | 2);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    // The setting starts at 1, so two steps reach the last choice. The third step stays on it, as
    // this selector does not wrap.
    for (U32 expected : {2u, 3u, 3u}) {
        cursor(CURSOR_EAST);
        release(CURSOR_EAST);
        EXPECT_EQ(fetch("STSE"), expected);
    }
    cursor(CURSOR_WEST);
    release(CURSOR_WEST);
    EXPECT_EQ(fetch("STSE"), 2u);
}

// The INFO key flips the highlighted mark and the setting is written with the key press, so no
// release is needed as it is for a slider.
TEST_F(MenuTaskTest, CheckMarksToggleTheirSetting) {
    H_DATABASE_bUpdateEverythingU32(FCC("STCM"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainMenuCheckMarkMenu(kA, kTab, (MENU_PRIORITY)5, FCC("STCM"), M_BASIC);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    press(KEYBIT_INFO);
    EXPECT_EQ(fetch("STCM"), 1u);
    press(KEYBIT_INFO);
    EXPECT_EQ(fetch("STCM"), 0u);
}

// --- Value arithmetic ---

TEST(MenuValues, IncrementAndDecrementFollowTheLimits) {
    const struct {
        const char* name;
        DATA_FORMAT format;
        bool up;
        // A float is first rounded to a multiple of the step and then moved: 9.7 becomes 9.5 and
        // then 10.0. On a tie the even multiple wins, so 0.25 rounds to 0 and ends at 0.5, while
        // 0.75 rounds to 1.0 and ends at 1.5.
        DB_DATA_TYPE value, min, max, step;
        // The number of steps taken at once, as for a repeating key: three steps of 5 take 2 to
        // 17.
        U32 count;
        DB_DATA_TYPE expected;
        // The expected return value, which is false only for a value that was already on or past
        // its limit.
        bool moved;
    } kCases[] = {
        {"float rounds to the step", DF_FLOAT, true, DB_dbFromFloat(9.7f), DB_dbFromFloat(0),
         DB_dbFromFloat(20), DB_dbFromFloat(0.5f), 1, DB_dbFromFloat(10.0f), true},
        {"half rounds to even, down", DF_FLOAT, true, DB_dbFromFloat(0.25f), DB_dbFromFloat(0),
         DB_dbFromFloat(20), DB_dbFromFloat(0.5f), 1, DB_dbFromFloat(0.5f), true},
        {"half rounds to even, up", DF_FLOAT, true, DB_dbFromFloat(0.75f), DB_dbFromFloat(0),
         DB_dbFromFloat(20), DB_dbFromFloat(0.5f), 1, DB_dbFromFloat(1.5f), true},
        {"float limited", DF_FLOAT, true, DB_dbFromFloat(19.5f), DB_dbFromFloat(0), DB_dbFromFloat(19.8f),
         DB_dbFromFloat(0.5f), 3, DB_dbFromFloat(19.8f), true},
        {"float at the maximum", DF_FLOAT, true, DB_dbFromFloat(21), DB_dbFromFloat(0), DB_dbFromFloat(20),
         DB_dbFromFloat(0.5f), 1, DB_dbFromFloat(20), false},
        {"float down", DF_FLOAT, false, DB_dbFromFloat(1.2f), DB_dbFromFloat(-5), DB_dbFromFloat(20),
         DB_dbFromFloat(0.5f), 2, DB_dbFromFloat(0.0f), true},
        {"float at the minimum", DF_FLOAT, false, DB_dbFromFloat(-5), DB_dbFromFloat(-5), DB_dbFromFloat(20),
         DB_dbFromFloat(0.5f), 1, DB_dbFromFloat(-5), false},
        {"unsigned wraps to the minimum", DF_UNSIGNED32, false, DB_dbFromU32(2), DB_dbFromU32(0),
         DB_dbFromU32(100), DB_dbFromU32(5), 1, DB_dbFromU32(0), true},
        {"unsigned count times step", DF_UNSIGNED32, true, DB_dbFromU32(2), DB_dbFromU32(0),
         DB_dbFromU32(100), DB_dbFromU32(5), 3, DB_dbFromU32(17), true},
        {"unsigned limited", DF_UNSIGNED32, true, DB_dbFromU32(98), DB_dbFromU32(0), DB_dbFromU32(100),
         DB_dbFromU32(5), 1, DB_dbFromU32(100), true},
        {"unsigned at the maximum", DF_UNSIGNED32, true, DB_dbFromU32(100), DB_dbFromU32(0),
         DB_dbFromU32(100), DB_dbFromU32(5), 1, DB_dbFromU32(100), false},
        {"signed below zero", DF_SIGNED32, false, DB_dbFromS32(2), DB_dbFromS32(-10), DB_dbFromS32(10),
         DB_dbFromS32(5), 1, DB_dbFromS32(-3), true},
        {"signed limited", DF_SIGNED32, false, DB_dbFromS32(-8), DB_dbFromS32(-10), DB_dbFromS32(10),
         DB_dbFromS32(5), 1, DB_dbFromS32(-10), true},
        {"signed at the minimum", DF_SIGNED32, false, DB_dbFromS32(-10), DB_dbFromS32(-10), DB_dbFromS32(10),
         DB_dbFromS32(5), 1, DB_dbFromS32(-10), false},
    };
    for (const auto& c : kCases) {
        // shown carries the starting value in and the new one out, and value receives the same in
        // internal units. With U_NONE there is nothing to convert, so both must end equal. value
        // starts at 0 to prove that it gets written.
        DB_DATA_TYPE value = DB_dbFromU32(0), shown = c.value;
        const BOOLEAN moved =
            c.up ? T_MENU_bIncrementValue(D_UNKNOWN, &value, &shown, c.format, U_NONE, c.max, c.step, c.count)
                 : T_MENU_bDecrementValue(D_UNKNOWN, &value, &shown, c.format, U_NONE, c.min, c.max, c.step,
                                          c.count);
        EXPECT_EQ((bool)moved, c.moved) << c.name;
        if (c.format == DF_FLOAT) {
            EXPECT_FLOAT_EQ(shown.fVal, c.expected.fVal) << c.name;
            EXPECT_FLOAT_EQ(value.fVal, c.expected.fVal) << c.name;
        } else {
            EXPECT_EQ(shown.u32Val, c.expected.u32Val) << c.name;
            EXPECT_EQ(value.u32Val, c.expected.u32Val) << c.name;
        }
    }
}

// The limits, the step and the rounding apply to the displayed unit, and only the result is
// converted. 10 ft plus one step is 11 ft, or 3.3528 m. The conversion tables have to be set up
// first, since this test runs without the fixture.
TEST(MenuValues, InternalUnitsFollowTheDisplayValue) {
    U_CONVERT_vInitialiseConversionUtility();
    // 10 ft shown, one foot up: the setting holds metres, truncated for integer formats.
    DB_DATA_TYPE value = DB_dbFromFloat(0), shown = DB_dbFromFloat(10.0f);
    ASSERT_TRUE(T_MENU_bIncrementValue(D_DEPTH, &value, &shown, DF_FLOAT, U_FEET, DB_dbFromFloat(100),
                                       DB_dbFromFloat(1.0f), 1));
    EXPECT_NEAR(value.fVal, 11 * 0.3048, 1e-4);
}

// The boundaries 10, 50 and 100 divide the range into four bands, each with its own multiplier.
// When count steps would carry the value out of its band, the count is cut to 1, so that a large
// step is not repeated far into a band meant for finer or coarser ones.
TEST(MenuValues, VariableStepBandsNeverCarryAValueAcrossABoundary) {
    // After the unit come the multipliers from the lowest band to the highest: 1 below 10, 5 up to
    // 50, 10 up to 100 and 50 from there on.
    const MENU_STEP_MULTIPLIER mults = {U_NONE, 1, 5, 10, 50};
    const struct {
        float value;
        bool up;
        U32 count;
        float mult;
        // What the function leaves in the count. In the first band upwards the cut applies only
        // above 10 - 3 = 7, so 7 keeps its three steps and lands on 10, while 8 is cut to one.
        // Downwards from 100, two steps of 50 would leave the top band, so one remains.
        U32 countAfter;
    } kCases[] = {
        {48, true, 3, 5, 1},                          // 48 + 15 would cross 50
        {30, true, 3, 5, 3},                          // room enough
        {8, true, 3, 1, 1},                           // band 1: 8 > 10 - 3
        {7, true, 3, 1, 3},                           // band 1 counts strictly above
        {200, true, 9, 50, 9},                        // the top band has no upper boundary
        {12, false, 3, 5, 1},                         // 12 - 15 would cross 10
        {40, false, 3, 5, 3},   {5, false, 4, 1, 4},  // the bottom band has no lower boundary
        {100, false, 2, 50, 1},
    };
    for (const auto& c : kCases) {
        // The count goes in by pointer and may come back smaller, so each case works on a copy and
        // the table keeps its input.
        U32 count = c.count;
        EXPECT_EQ(T_MENU_eGetStepLevel(c.value, 10, 50, 100, &count, c.up, &mults), c.mult) << c.value;
        EXPECT_EQ(count, c.countAfter) << c.value;
    }
    // The worked case: 48 up with an accelerated count of 3 lands on 55.
    U32 count = 3;
    // The multiplier and the shortened count belong together and both go to the increment. 48 + 3
    // * 5 would cross 50, so the count becomes 1. 48 then rounds to 50 as a multiple of 5, and one
    // step more makes 55.
    const float mult = T_MENU_eGetStepLevel(48, 10, 50, 100, &count, TRUE, &mults);
    DB_DATA_TYPE value = DB_dbFromFloat(0), shown = DB_dbFromFloat(48);
    T_MENU_bIncrementValue(D_UNKNOWN, &value, &shown, DF_FLOAT, U_NONE, DB_dbFromFloat(1000),
                           DB_dbFromFloat(mult), count);
    EXPECT_FLOAT_EQ(shown.fVal, 55.0f);
}

TEST_F(MenuTaskTest, AVariableStepSliderStepsByItsBand) {
    // The step of 1 given here does not decide the result, as three such steps would end at 51.
    // The multiplier of the band replaces it, and the maximum of 1000 is far enough away not to
    // interfere.
    static const MENU_LIMITS kLimits[] = {{U_NONE, 0.0f, 1000.0f, 1.0f}};
    static const MENU_STEP_LEVELS kLevels[] = {{U_NONE, 10.0f, 50.0f, 100.0f}};
    static const MENU_STEP_MULTIPLIER kMults[] = {{U_NONE, 1, 5, 10, 50}};
    H_DATABASE_bUpdateEverythingFloat(FCC("STVS"), 48.0f, P_DEFAULT_SETTING, D_FLOAT, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainVarStepSliderMenu(kA, kTab, (MENU_PRIORITY)5, FCC("STVS"), kLimits, kLevels, kMults,
                                          nullptr, nullptr, nullptr, M_BASIC);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    // This is one accelerated step and not 22 single ones, which would carry the value far past
    // 55. It has to match the worked case of the previous test, this time through the keys and the
    // setting.
    cursor(CURSOR_EAST, 22);  // accelerated: a count of 3
    release(CURSOR_EAST);
    float v = 0;
    H_DATABASE_bFetchFloat(FCC("STVS"), &v);
    EXPECT_FLOAT_EQ(v, 55.0f);
}

// --- Sub menus, tabbed, floating, info and single-centred menus ---

TEST_F(MenuTaskTest, SubMenuItemsTakeConsecutiveSlots) {
    static const MenuText kSub1("sub 1"), kSub2("sub 2"), kSub3("sub 3");
    static const MENU_TEXT kNames[] = {kSub1, kSub2};
    static const MENU_TEXT kNames2[] = {kSub3, kSub2};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kA, kTab, (MENU_PRIORITY)5, kNames, kNames, nullptr, 2, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kB, kTab, (MENU_PRIORITY)6, kNames2, kNames2, nullptr, 2, M_BASIC);
    // Items find their sub menu by its title, so both land in slot 1 whichever main menu item
    // leads there.
    U_MENU_bRegisterSubMenuActionMenu(kC, kSub2, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kD, kSub2, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    sync();
    const MENU_MODEL m = T_MENU_sGetModel();
    const MENU_ITEM* a = m.pMainMenuTabs[SETUP_TAB_PRIORITY].pFirstItem;
    EXPECT_EQ(a->parameters.submenu.subMenuID, 0);
    EXPECT_EQ(a->pNextMenu->parameters.submenu.subMenuID, 2);
    EXPECT_EQ(m.pSubMenus[0].pSubMenuName, (MENU_TEXT)kSub1);
    EXPECT_EQ(m.pSubMenus[1].pSubMenuName, (MENU_TEXT)kSub2);
    EXPECT_EQ(m.pSubMenus[2].pSubMenuName, (MENU_TEXT)kSub3);
    EXPECT_FALSE(m.pSubMenus[3].menuRegistered);
    EXPECT_EQ(m.pSubMenus[1].numMenuItems, 2);

    // Into the second choice's sub menu and back.
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    // With two choices the right key does not enter a sub menu yet. It opens the list of choices,
    // up and down pick one of them, and a second right key enters the sub menu that belongs to the
    // pick.
    cursor(CURSOR_EAST);  // opens the choice list
    release(CURSOR_EAST);
    EXPECT_TRUE(highlighted()->parameters.submenu.bIsActive);
    cursor(CURSOR_SOUTH);  // the second choice
    release(CURSOR_SOUTH);
    // For an open choice list the item's value is the index of the choice, so 1 is the second one.
    EXPECT_EQ(highlighted()->value.u32Val, 1u);
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_SUB_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kC, kD}));
    EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (MENU_TEXT)kSub2);
    press(KEYBIT_EXIT);  // one level back, to the calling item
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, MAIN_MENU);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kA);
}

// The call blocks on the given semaphore until the task has dealt with the removal, so the model
// can be read without a sync(). The registrations before it sit in the same mailbox and have been
// handled by then as well.
TEST_F(MenuTaskTest, RemovalByWaitReturnsAfterTheItemIsGone) {
    static const MenuText kSub("sub");
    static const MENU_TEXT kNames[] = {kSub};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kA, kTab, (MENU_PRIORITY)5, kNames, kNames, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kB, kSub, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    EXPECT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kSub, kB, SEMA_USER_TEST));
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pSubMenus[0].pFirstItem, nullptr);
    EXPECT_EQ(m.pSubMenus[0].numMenuItems, 0);
}

TEST_F(MenuTaskTest, TabbedMenuItemsGoToTheirTab) {
    static const MenuText kTabbed("tabbed"), kT1("one"), kT2("two"), kNone("none");
    static const MENU_TEXT kTabs[] = {kT1, kT2};
    // One flag for each tab. The first is off, so the menu has to start on the tab with index 1.
    static BOOLEAN s_enabled[] = {FALSE, TRUE};
    static const MenuText* kSeven[7] = {&kT1, &kT2, &kT1, &kT2, &kT1, &kT2, &kT1};
    static MENU_TEXT kSevenTabs[7];
    // Seven tabs are more than a tabbed menu can hold. The registration is then dropped as a
    // whole: no tabbed menu is made, and the main tab does not list the item kA either.
    for (int i = 0; i < 7; i++) kSevenTabs[i] = *kSeven[i];
    static BOOLEAN s_seven[7] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
    U_MENU_bRegisterTab(kTab, ACCESSORY_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainTabMenu(kTabbed, kTab, (MENU_PRIORITY)5, kTabs, 2, nullptr, nullptr, nullptr,
                                s_enabled, M_BASIC);
    U_MENU_bRegisterMainTabMenu(kA, kTab, (MENU_PRIORITY)6, kSevenTabs, 7, nullptr, nullptr, nullptr, s_seven,
                                M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kB, kTabbed, kT2, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    // The tabbed menu has no tab of this name, so the item is dropped and must not end up on one
    // of the two existing tabs.
    U_MENU_bRegisterTabMenuActionMenu(kC, kTabbed, kNone, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    sync();
    const MENU_MODEL m = T_MENU_sGetModel();
    const TAB_MENU& t = m.pTabMenus[0];
    EXPECT_TRUE(t.menuRegistered);
    EXPECT_EQ(t.numTabs, 2);
    EXPECT_EQ(t.activeTab, 1) << "the first enabled tab";
    EXPECT_EQ(titles(t.tabs[1].pFirstItem), (std::vector<MENU_TEXT>{kB}));
    EXPECT_EQ(t.tabs[0].pFirstItem, nullptr);
    EXPECT_EQ(t.tabs[1].numMenuItems, 0) << "tabbed-menu tabs keep no count";
    EXPECT_FALSE(m.pTabMenus[1].menuRegistered) << "seven tabs do not fit";
    EXPECT_EQ(titles(m.pMainMenuTabs[ACCESSORY_TAB_PRIORITY].pFirstItem), (std::vector<MENU_TEXT>{kTabbed}));
    U_MENU_bUnregisterTabMenuItem(kB, kTabbed, kT2);
    sync();
    // t still refers to the live table, so it shows the removal that the sync() has just waited
    // for.
    EXPECT_EQ(t.tabs[1].pFirstItem, nullptr);
}

// Registering a floating menu a second time empties it, unless a floating menu is being shown.
// Without that exception the list on the screen would lose its items while the user is in it.
TEST_F(MenuTaskTest, FloatingMenusOpenWithTheirItemsAndResetOnReRegistration) {
    static const MenuText kFloat("float");
    static int s_goTo = 0;
    U_MENU_bRegisterFloatingMenu(kFloat, nullptr, nullptr, TRUE, "Alternative");
    U_MENU_bRegisterFloatingActionMenu(
        kFloat, kA, nullptr, (MENU_PRIORITY)5, [] { s_goTo++; }, FALSE, M_BASIC);
    U_MENU_bRegisterFloatingActionMenu(kFloat, kB, nullptr, (MENU_PRIORITY)4, nullptr, FALSE, M_BASIC);
    sync();
    MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pFloatingMenus[0].numMenuItems, 2);
    EXPECT_STREQ(m.pFloatingMenus[0].aStrAltName, "Alternative");
    U_MENU_bRegisterFloatingMenu(kFloat, nullptr, nullptr, FALSE, nullptr);  // empties it
    sync();
    // m was filled before the second registration. The check still sees the empty menu because
    // pFloatingMenus points to the task's own table.
    EXPECT_EQ(m.pFloatingMenus[0].numMenuItems, 0);
    EXPECT_EQ(m.pFloatingMenus[0].pFirstItem, nullptr);
    // An activated menu without items is not opened, so CMNU stays at no menu and the keys keep
    // going where they went before.
    U_MENU_ActivateFloatingMenu(kFloat);  // nothing to show
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);

    // The second registration has removed the earlier items, so the menu needs a new one before it
    // can open.
    U_MENU_bRegisterFloatingActionMenu(
        kFloat, kA, nullptr, (MENU_PRIORITY)5, [] { s_goTo++; }, FALSE, M_BASIC);
    U_MENU_ActivateFloatingMenu(kFloat);
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)FLOATING_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA}));
    EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (MENU_TEXT)kFloat);
    // While it shows, a fresh registration of a floating menu is ignored.
    U_MENU_bRegisterFloatingMenu(kFloat, nullptr, nullptr, FALSE, nullptr);
    sync();
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA}));
    U_MENU_vClearMenus();
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

TEST_F(MenuTaskTest, TheGoToMenuTakesItsFirstActionAsGoToHandler) {
    // The actions are plain function pointers, and only a lambda without captures converts to one.
    // The counter is static so that the lambda can reach it without a capture.
    static int s_runs = 0;
    U_MENU_bRegisterFloatingMenu(GoTo_, nullptr, nullptr, FALSE, nullptr);
    U_MENU_bRegisterFloatingActionMenu(
        GoTo_, kA, nullptr, (MENU_PRIORITY)5, [] { s_runs++; }, FALSE, M_BASIC);
    U_MENU_ActivateFloatingMenu(GoTo_);
    sync();
    // Checked before the key is pressed, because the GOTO key can only run the action if
    // registering the item has stored it as the handler.
    ASSERT_NE(T_MENU_pGetFloatingMenuGoToKeyHandler(), nullptr);
    press(KEYBIT_GOTO);
    EXPECT_EQ(s_runs, 1);
}

TEST_F(MenuTaskTest, InfoMenusShowOnlyTheListedItems) {
    static const MenuText kInfo("info");
    U_MENU_bRegisterInfoMenu(kInfo);
    U_MENU_bRegisterInfoActionMenu(kA, kInfo, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(kB, kInfo, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(kC, kInfo, (MENU_PRIORITY)3, nullptr, FALSE, M_BASIC);
    // The list selects items but does not order them. It names C before A, and the rows still come
    // in priority order as A and C, with B left out.
    static const MENU_TEXT kShown[] = {kC, kA};
    U_MENU_ActivateInfoMenu(kInfo, kShown, 2, FALSE, nullptr);
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)INFO_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA, kC}));
    press(KEYBIT_INFO);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

// Registering the item also opens the menu, so there is no separate call to activate it. The menu
// holds a single item, and registering another one replaces the first instead of adding a row.
TEST_F(MenuTaskTest, TheSingleCentredMenuOpensWithItsOnlyItem) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSC"), 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    static const U32 kValues[] = {0, 1};
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kA, FCC("STSC"), 2, kOnOff, kValues, FALSE, TRUE);
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)SINGLE_CENTERED_MENU);
    ASSERT_EQ(rows(), (std::vector<MENU_TEXT>{kA}));
    // CurSelection is the index of the choice whose value equals the setting. The values are 0 and
    // 1, so a setting of 1 selects index 1.
    EXPECT_EQ(highlighted()->parameters.selector.CurSelection, 1);
    // Wrap-around: from the last choice to the first.
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("STSC"), 0u);
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kB, FCC("STSC"), 2, kOnOff, kValues, FALSE, FALSE);
    sync();
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB}));
    EXPECT_EQ(T_MENU_sGetModel().pSingleCenteredMenu->numMenuItems, 1);
    // The call acts directly and not by mail, so CMNU can be read right after it without a sync().
    T_MENU_vDoRemoveSingleCenteredMenu();
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
}

// --- Language mode ---

TEST_F(MenuTaskTest, LanguageModeAnswersWriteTheirSettings) {
    put("SLNS", 0);
    T_MENU_vConfirmLanguageModeChange();
    EXPECT_EQ(fetch("SLNS"), 1u);
    EXPECT_EQ(fetch("SDBV"), 1u);
    EXPECT_EQ(fetch("SRDF"), 1u);
    EXPECT_EQ(fetch("SSRD"), 1u);
    T_MENU_vCancelLanguageModeChange();
    EXPECT_EQ(fetch("SLNG"), 25u);
    put("SLNS", 0);
    T_MENU_vCancelLanguageModeChange();
    EXPECT_EQ(fetch("SLNG"), 21u);
}

// An action list bound to a key that names no route or waypoint is kept and shown, not fatal.
TEST_F(MenuTaskTest, AnActionListWithAnUnknownKeyStaysListed) {
    // Null actions will do here, since the menu is only opened and listed and no choice is ever
    // run.
    static const MENU_ACTION kActions[] = {nullptr, nullptr};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionListMenu(kA, kTab, (MENU_PRIORITY)5, kOnOff, kActions, 2, M_BASIC, FCC("ZZZZ"),
                                       nullptr);
    U_MENU_bRegisterMainActionListMenu(kB, kTab, (MENU_PRIORITY)6, kOnOff, kActions, 2, M_BASIC, FCC("IRT0"),
                                       nullptr);
    press(KEYBIT_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kA, kB}));
    EXPECT_EQ(fetch("TMNU"), (U32)M_MENU);
}

// The quick set-up ignores the user mode: kA needs the diagnostic level and is listed in mode 1.
// The MENU key and the clear command leave the menu open, while EXIT closes it and sets SQCD to 1.
TEST_F(MenuTaskTest, TheQuickSetUpMenuListsEveryItemAndEndsWithExit) {
    put("CUSR", 1);
    U_MENU_bRegisterQuickSelectorMenu(kA, (MENU_PRIORITY)2, FCC("STQ1"), 2, kOnOff, kOnOffValues,
                                      M_DIAGNOSTIC);
    U_MENU_bRegisterQuickSelectorMenu(kB, (MENU_PRIORITY)1, FCC("STQ2"), 2, kOnOff, kOnOffValues, M_BASIC);
    sync();
    EXPECT_EQ(T_MENU_sGetModel().pQuickMenu->numMenuItems, 2);
    T_MENU_vActivateQuickMenu();
    EXPECT_EQ(fetch("CMNU"), (U32)QUICK_SETUP_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB, kA})) << "whatever the user mode";
    press(KEYBIT_MENU);  // not in the quick set-up
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, QUICK_SETUP_MENU);
    command(CMD_ID_CLEAR_MENU);
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, QUICK_SETUP_MENU);
    press(KEYBIT_EXIT);
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, NO_MENU);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU) << "the tasks that read the open menu are told";
    EXPECT_EQ(fetch("SQCD"), 1u);
}

TEST_F(MenuTaskTest, TheViewSelectionHotMenuListsOnlyViewItems) {
    // This text object belongs to the test, so its address matches none of the program's own
    // titles. The item can only be accepted by its string, unlike kA, which is left out.
    static const MenuText kNmea("NMEA 2000 Gauges");
    // The casts give all elements of the braced list one type. Without them the list would mix
    // MenuText with MENU_TEXT and the loop would not compile. With no priority given, the rows
    // keep the order of registration.
    for (MENU_TEXT title : {(MENU_TEXT)kA, View_Sonar, (MENU_TEXT)kNmea, View_Chart})
        U_MENU_bRegisterHotActionMenu(title, nullptr, NO_PRIORITY, nullptr, FALSE, M_BASIC,
                                      VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
    U_MENU_vActivateSpecifiedHotMenu((U32)VIRTUAL_DISPLAY_VIEW_LAYER);
    sync();
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{View_Sonar, kNmea, View_Chart}));
}

TEST_F(MenuTaskTest, FullTablesDropWhatDoesNotFit) {
    // 100 sub menus: two choices per item fill the table, a third item finds no slot.
    static std::vector<std::unique_ptr<MenuText>> names;
    static std::vector<MENU_TEXT> lists;
    for (int i = 0; i < 102; i++) names.push_back(std::make_unique<MenuText>("sub"));
    // The list is filled completely before any address in it is handed out. Growing the vector
    // later could move its elements and leave the registered items with dangling pointers.
    for (auto& n : names) lists.push_back(*n);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    static std::vector<std::unique_ptr<MenuText>> items;
    // Item i takes the names 2i and 2i + 1, so item 49 uses 98 and 99 and fills the last slots.
    // The item after it finds none and is dropped altogether, which is why the tab counts 50 items
    // and not 51.
    for (int i = 0; i < 51; i++) {
        items.push_back(std::make_unique<MenuText>("item"));
        U_MENU_bRegisterMainSubMenu(*items.back(), kTab, (MENU_PRIORITY)i, &lists[2 * i], &lists[2 * i],
                                    nullptr, 2, M_BASIC);
    }
    // Info menus: four slots; floating menus: a fifth takes slot 3.
    static const MenuText kInfo[5] = {MenuText("i"), MenuText("i"), MenuText("i"), MenuText("i"),
                                      MenuText("i")};
    static const MenuText kFloat[5] = {MenuText("f"), MenuText("f"), MenuText("f"), MenuText("f"),
                                       MenuText("f")};
    // The two tables treat a fifth menu differently. The info table ignores it and keeps the first
    // four, while the floating table puts it in its last slot, in place of the fourth one.
    for (int i = 0; i < 5; i++) {
        U_MENU_bRegisterInfoMenu(kInfo[i]);
        U_MENU_bRegisterFloatingMenu(kFloat[i], nullptr, nullptr, FALSE, nullptr);
    }
    sync();
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_EQ(m.pMainMenuTabs[SETUP_TAB_PRIORITY].numMenuItems, 50);
    EXPECT_TRUE(m.pSubMenus[99].menuRegistered);
    EXPECT_EQ(m.pSubMenus[99].pSubMenuName, lists[99]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(m.pInfoMenus[i].pInfoMenuName, (MENU_TEXT)kInfo[i]);
    EXPECT_EQ(m.pFloatingMenus[2].pFloatingMenuName, (MENU_TEXT)kFloat[2]);
    EXPECT_EQ(m.pFloatingMenus[3].pFloatingMenuName, (MENU_TEXT)kFloat[4]);
}

// The confirmation flag belongs to the single choice. The first choice runs on the key that
// selects it, while the second first opens a question, which left cancels and right accepts.
TEST_F(MenuTaskTest, ActionListChoicesRunAfterTheirConfirmation) {
    static int s_first = 0, s_second = 0;
    static const MENU_ACTION kActions[] = {[] { s_first++; }, [] { s_second++; }};
    static const BOOLEAN kConfirm[] = {FALSE, TRUE};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionListMenu(kA, kTab, (MENU_PRIORITY)5, kOnOff, kActions, 2, M_BASIC, 0, kConfirm);
    press(KEYBIT_MENU);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    cursor(CURSOR_EAST);  // opens the list on the first choice
    release(CURSOR_EAST);
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(s_first, 1);
    // The list of choices is still open after the first action, so down moves to the second choice
    // and not to another row of the menu.
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    cursor(CURSOR_EAST);  // the second choice asks first
    release(CURSOR_EAST);
    EXPECT_EQ(s_second, 0);
    cursor(CURSOR_WEST);  // cancels the question
    release(CURSOR_WEST);
    // The cancelled question leaves nothing behind: this press asks again, and only the next one
    // runs the action.
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(s_second, 1);
}

// --- Tabbed menus, jumps and focus ---

namespace {

const MenuText kTabbed("Tabbed"), kT1("One"), kT2("Two"), kT3("Three");
const MENU_TEXT kThreeTabs[] = {kT1, kT2, kT3};

}  // namespace

// The focus is either on the tab strip or in the list, and it decides what the keys do. On the
// strip, left and right change the tab, and down enters the list.
TEST_F(MenuTaskTest, ATabbedMenuOpensOnItsTabStripAndStepsOverDisabledTabs) {
    static BOOLEAN s_enabled[] = {TRUE, FALSE, TRUE};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, kTab, (MENU_PRIORITY)4, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainTabMenu(kTabbed, kTab, (MENU_PRIORITY)5, kThreeTabs, 3, nullptr, nullptr, nullptr,
                                s_enabled, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kB, kTabbed, kT1, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kC, kTabbed, kT1, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kD, kTabbed, kT3, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    press(KEYBIT_MENU);
    // The main menu also opens with its tab strip focused. The first down goes to row A and the
    // second to the tabbed menu's row.
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    ASSERT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kTabbed);
    waitGuard();
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_TAB_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB, kC}));
    // The strip has the focus: right skips the disabled second tab and wraps back.
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kD}));
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB, kC}));
    // Down gives the list the focus, up on its first row gives it back to the strip.
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kC);
    // One up goes from C to B and the other from B to the strip. A third would not be needed, as
    // the strip is directly above the first row.
    cursor(CURSOR_NORTH);
    cursor(CURSOR_NORTH);
    release(CURSOR_NORTH);
    waitGuard();
    cursor(CURSOR_WEST);  // with the strip focused, left steps the tab
    release(CURSOR_WEST);
    // The step to the left wraps from the first tab to the third, passing over the disabled second
    // one just as the step to the right does.
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kD}));
    // EXIT from the strip returns to the main menu on the tabbed menu's row.
    press(KEYBIT_EXIT);
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, MAIN_MENU);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kTabbed);
}

// A jump into this sub menu sets its own place to return to: the row Dovrig, and not kB, the item
// that owns the sub menu. The place is used up by the first EXIT, and later sub menus have to
// return to the row they were entered from.
TEST_F(MenuTaskTest, ADownriggerJumpReturnsToItsItemOnceOnly) {
    static const MENU_TEXT kAutoUp[] = {Auto_Up};
    static const MenuText kOther("Other"), kOtherChoice("Other menu");
    static const MENU_TEXT kOtherName[] = {kOther};
    // The text shown as the choice differs from the title of the sub menu. Items are registered
    // under the title, so kA further down goes to kOther.
    static const MENU_TEXT kOtherChoices[] = {kOtherChoice};
    U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, Accessories, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(Dovrig, Accessories, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kB, Accessories, (MENU_PRIORITY)3, kAutoUp, kAutoUp, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kC, Auto_Up, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kD, kTab, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kE, kTab, (MENU_PRIORITY)2, kOtherChoices, kOtherName, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(kA, kOther, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    sync();
    // Not armed: nothing opens.
    T_MENU_vJumpIntoSubMenu(Auto_Up, FALSE);
    EXPECT_EQ(fetch("CMNU"), (U32)NO_MENU);
    // A jump needs this flag. The same call had no effect a moment ago, when the flag was not set.
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(Auto_Up, FALSE);
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_SUB_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kC}));
    press(KEYBIT_EXIT);
    EXPECT_EQ(T_MENU_sGetModel().activeTab, ACCESSORY_TAB_PRIORITY);
    EXPECT_EQ(highlighted()->pMenuTitle, Dovrig);
    // EXIT has led from the sub menu to the main menu, so this press closes it. The next one opens
    // it again on the Accessories tab, where it was left.
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)NO_MENU);
    // The return was used: a later sub menu returns to the row it was entered from.
    press(KEYBIT_MENU);
    waitGuard();
    cursor(CURSOR_WEST);  // the tab strip: from Accessories back to the set-up tab
    release(CURSOR_WEST);
    ASSERT_EQ(T_MENU_sGetModel().activeTab, SETUP_TAB_PRIORITY);
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    waitGuard();
    // An item with a single choice has no list to open, so one press enters the sub menu directly.
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    ASSERT_EQ(fetch("CMNU"), (U32)MAIN_SUB_MENU);
    press(KEYBIT_EXIT);
    EXPECT_EQ(T_MENU_sGetModel().activeTab, SETUP_TAB_PRIORITY);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kE);
}

// A jump into a tabbed menu needs no arming, unlike one into a sub menu. The main menu was never
// open, so the jump itself has to set the tab and the row that EXIT returns to.
TEST_F(MenuTaskTest, ATabbedMenuJumpReturnsToItsItemInTheAccessoriesTab) {
    static BOOLEAN s_enabled[] = {TRUE, TRUE, TRUE};
    U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(kA, Accessories, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    U_MENU_bRegisterMainTabMenu(kTabbed, Accessories, (MENU_PRIORITY)2, kThreeTabs, 3, nullptr, nullptr,
                                nullptr, s_enabled, M_BASIC);
    U_MENU_bRegisterTabMenuActionMenu(kB, kTabbed, kT1, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    sync();
    T_MENU_vJumpIntoTabMenu(kTabbed);
    EXPECT_EQ(fetch("CMNU"), (U32)MAIN_TAB_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB}));
    press(KEYBIT_EXIT);
    EXPECT_EQ(T_MENU_sGetModel().activeMenu, MAIN_MENU);
    EXPECT_EQ(T_MENU_sGetModel().activeTab, ACCESSORY_TAB_PRIORITY);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kTabbed);
}

TEST_F(MenuTaskTest, SelectionAndFocusCallsReadAndMoveTheOpenMenu) {
    H_DATABASE_bUpdateEverythingU32(FCC("STSC"), 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    static const U32 kValues[] = {0, 1};
    // The filler shows whether the call has touched the buffer.
    char text[8] = "xxxxxxx";
    EXPECT_EQ(T_MENU_u32GetSelection(kA, text, sizeof text), (U32)-1);
    EXPECT_EQ(text[0], 'x') << "nothing is copied with no menu open";
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kA, FCC("STSC"), 2, kOnOff, kValues, FALSE, TRUE);
    sync();
    // For a selector the answer is the text of the current choice in the buffer, here "B" for the
    // setting 1. The return value is the same as when no menu is open, so it does not tell the two
    // cases apart.
    EXPECT_EQ(T_MENU_u32GetSelection(kA, text, sizeof text), (U32)-1);
    EXPECT_STREQ(text, "B");
    EXPECT_EQ(T_MENU_u32GetSelection(kB, text, sizeof text), (U32)-1);
    // A long value text is cut to the buffer and stays terminated.
    char tiny[2] = {'x', 'x'};
    static const MenuText kLong("A rather long choice text");
    static const MENU_TEXT kLongChoices[] = {kA, kLong};
    U_MENU_bRegisterSingleCenteredMenuSelectorMenu(kC, FCC("STSC"), 2, kLongChoices, kValues, FALSE, TRUE);
    sync();
    EXPECT_EQ(T_MENU_u32GetSelection(kC, tiny, sizeof tiny), (U32)-1);
    EXPECT_EQ(tiny[1], 0);
    T_MENU_vDoRemoveSingleCenteredMenu();

    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    for (const MenuText* t : {&kA, &kB, &kC})
        U_MENU_bRegisterMainActionMenu(*t, kTab, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    press(KEYBIT_MENU);
    // Moves the focus from the tab strip into the list, so that there is a highlighted row for the
    // calls below to move.
    cursor(CURSOR_SOUTH);
    T_MENU_vSetSubMenuFocus(kC);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kC);
    T_MENU_vSetSubMenuFocus(kTab);  // no such row: unchanged
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kC);
}

TEST_F(MenuTaskTest, AHotSubMenuItemOpensItsSubMenuOnTheRightKey) {
    static const MenuText kSub("Sub");
    static const MENU_TEXT kSubName[] = {kSub};
    put("CVEW", CHART_VIEW_PRIORITY);
    put("CVAS", SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotSubMenuWithNoArrow(kA, nullptr, (MENU_PRIORITY)1, kSubName, kSubName, nullptr, 1,
                                          M_BASIC, CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
    U_MENU_bRegisterSubMenuActionMenu(kB, kSub, nullptr, (MENU_PRIORITY)1, nullptr, FALSE, M_BASIC);
    // The view and the pane were written before this key, as they decide that the hot menu opens
    // here and not the main menu.
    press(KEYBIT_MENU);
    ASSERT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    cursor(CURSOR_WEST);  // within the guard after opening: ignored
    release(CURSOR_WEST);
    waitGuard();
    cursor(CURSOR_WEST);  // left does nothing on this item
    release(CURSOR_WEST);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    cursor(CURSOR_EAST);
    release(CURSOR_EAST);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_SUB_MENU);
    EXPECT_EQ(rows(), (std::vector<MENU_TEXT>{kB}));
}

// Press and release form a pair: the release handler may run only if the press handler ran before
// it. If a release after an ignored press still called its handler, an action that was never
// started would be ended.
TEST_F(MenuTaskTest, ALeftRightActionEndsOnItsReleaseOnlyWhenItStarted) {
    static int s_pressed = 0, s_released = 0;
    static const MenuText kSub("Sub"), kLeft("Less"), kRight("More");
    static const MENU_TEXT kSubName[] = {kSub};
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSubMenu(kA, kTab, (MENU_PRIORITY)1, kSubName, kSubName, nullptr, 1, M_BASIC);
    // Each side takes a text, a press handler and a release handler. The left side has no handlers
    // here, so the two counters record the right key alone.
    U_MENU_bRegisterSubMenuLeftRightActionMenu(
        kB, kSub, nullptr, kLeft, nullptr, nullptr, kRight, [] { s_pressed++; }, [] { s_released++; },
        (MENU_PRIORITY)1, M_BASIC);
    sync();
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(kSub, FALSE);
    ASSERT_EQ(rows(), (std::vector<MENU_TEXT>{kB}));
    // Takes the focus and thereby starts the guard time, which the next press is meant to fall
    // into.
    cursor(CURSOR_SOUTH);
    release(CURSOR_SOUTH);
    cursor(CURSOR_EAST);  // within the guard after a move: nothing starts, nothing ends
    release(CURSOR_EAST);
    EXPECT_EQ(s_pressed, 0);
    EXPECT_EQ(s_released, 0);
    waitGuard();
    cursor(CURSOR_EAST);
    EXPECT_EQ(s_pressed, 1);
    release(CURSOR_EAST);
    EXPECT_EQ(s_released, 1);
}

TEST_F(MenuTaskTest, AConfirmedHotActionListReopensTheHotMenu) {
    static int s_runs = 0;
    // The two actions add different amounts, so a total of 1 proves that the first choice ran
    // exactly once and the second not at all.
    static const MENU_ACTION kActions[] = {[] { s_runs++; }, [] { s_runs += 10; }};
    static const BOOLEAN kConfirm[] = {TRUE, TRUE};
    put("CVEW", CHART_VIEW_PRIORITY);
    put("CVAS", SPLIT_FULL_WINDOW);
    U_MENU_bRegisterHotActionListMenu(kA, nullptr, (MENU_PRIORITY)1, kOnOff, kActions, 2, M_BASIC,
                                      CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, kConfirm);
    U_MENU_bRegisterHotActionMenu(kB, nullptr, (MENU_PRIORITY)2, nullptr, FALSE, M_BASIC, CHART_VIEW_PRIORITY,
                                  SPLIT_FULL_WINDOW);
    press(KEYBIT_MENU);
    waitGuard();
    // Each press has its own effect: the first opens the list on the first choice, the second
    // brings up the question because that choice needs confirming, and the third accepts it and
    // runs the action.
    for (int i = 0; i < 3; i++) {  // open the list, ask, run
        cursor(CURSOR_EAST);
        release(CURSOR_EAST);
    }
    EXPECT_EQ(s_runs, 1);
    EXPECT_EQ(fetch("CMNU"), (U32)ESKERRIT_MENU);
    // Fetched only after the action has run, because bMenuItemActive is a plain field of the copy
    // and would keep its old value in an earlier one.
    const MENU_MODEL m = T_MENU_sGetModel();
    EXPECT_TRUE(m.bMenuItemActive);
    EXPECT_EQ(highlighted()->pMenuTitle, (MENU_TEXT)kA) << "on the remembered row, its list closed";
    EXPECT_FALSE(highlighted()->parameters.actionList.bIsActive);
}

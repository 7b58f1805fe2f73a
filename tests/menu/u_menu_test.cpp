/*
 * Checks the menu calls by the mail they post: the fixture stands in for the menu task by
 * publishing its mailbox key, and each test reads the message back and compares its fields.
 * Registration calls are run from a table whose rows check and then zero the fields they know,
 * after which the rest of the record must be all zero. Removal, single centred items, alternative
 * titles and the removal that waits for an answer have tests of their own. A test has to call
 * publish() before it expects mail, and it frees each message it takes.
 */
#include "menu/u_menu.h"

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <vector>

#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "menu/menu_fixture.h"

using namespace tessix_test;

namespace {

// The messages are expected to carry the addresses of these tables and not copies of them, so
// everything passed by pointer lives at namespace scope and outlasts the mail.
const MenuText kName("name"), kMenu("menu"), kTab("tab"), kLeft("left"), kRight("right"), kSuffix("suffix");
// Both icons are empty; the tests compare their addresses only.
const ICON kIcon = {}, kIcon2 = {};
const MENU_LIMITS kLimits[] = {{U_NONE, 0, 10, 1}};
const MENU_STEP_LEVELS kLevels[] = {{U_NONE, 1, 2, 3}};
const MENU_STEP_MULTIPLIER kMults[] = {{U_NONE, 1, 2, 3, 4}};
const MENU_TEXT kChoices[] = {kLeft, kRight};
const U32 kValues[] = {7, 8};
const ICON* const kIcons[] = {&kIcon, &kIcon2};
const BOOLEAN kConfirm[] = {TRUE, FALSE};
// Does nothing when run. The tests look for its address in the messages.
void action() {}
const MENU_ACTION kActions[] = {action, action};
BOOLEAN check(U32) {
    return TRUE;
}

// Publishes "TMNU" without a menu task, so the mail can be read back from its mailbox.
class MenuCalls : public ::testing::Test {
protected:
    // The order matters: the database needs the runtime, and the language update needs the
    // database, where the "SLNG" setting is kept.
    void SetUp() override {
        vInitRuntime();
        H_DATABASE_vInit();
        U_WSTRING_vUpdateCurrentLanguage();
    }
    void TearDown() override {
        while (MsgHeader* m = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(m);
    }
    // Kept out of SetUp so that a test can also run with the key absent. The key's value is the
    // mailbox number, and with no timeout it stays valid for the whole test.
    static void publish() {
        H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    }
    // The one message the call sent; the test owns it.
    static GENERIC_MESSAGE* mailOf(const std::function<BOOLEAN()>& call) {
        // These checks do not stop the test, so a call that sent nothing still returns null from
        // here. That is why the callers assert the pointer before they use it.
        EXPECT_TRUE(call());
        MsgHeader* m = L_MBOX_Receive(M_MENU);
        EXPECT_NE(m, nullptr);
        // A second receive has to find the mailbox empty, which catches a call that posts twice.
        EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr) << "one message per call";
        EXPECT_EQ(m ? m->MsgPriority : 0, MSG_PRIORITY_NORMAL);
        // The mail header is the start of the message, so the same address serves as both; the
        // caller casts it on to the record that belongs to the command.
        return reinterpret_cast<GENERIC_MESSAGE*>(m);
    }
};

}  // namespace

// publish() is not called, so "TMNU" is missing. The registration reports this as FALSE; the clear
// call returns nothing, so the empty mailbox is the evidence for it.
TEST_F(MenuCalls, NothingIsSentWithoutTheMenuTask) {
    EXPECT_FALSE(U_MENU_bRegisterMainSelectorMenu(kName, kTab, MENU_USER_MODE, FCC("CUSR"), 2, kChoices,
                                                  kValues, M_BASIC));
    U_MENU_vClearMenus();
    EXPECT_EQ(L_MBOX_Receive(M_MENU), nullptr);
}

// Each item call fills its record and leaves every other field zero.
TEST_F(MenuCalls, ItemCallsFillTheirDescriptor) {
    publish();
    // One call with the command and control type it must send. The expect function gets the
    // message after the common checks and must zero each field it accounts for, since the loop
    // then compares the record with zeros.
    struct Case {
        const char* name;
        std::function<BOOLEAN()> call;
        CMD_ID cmd;
        MENU_CONTROL control;
        // What the message must hold besides the common fields.
        std::function<void(MSG_ADD_MENU_ITEM&)> expect;
    };
    const Case kCases[] = {
        {"hot slider",
         [] {
             // The view and split passed here land in the view and splitType fields, which is why
             // the row has to clear both.
             return U_MENU_bRegisterHotSliderMenu(kName, &kIcon, MENU_SONAR_ZOOM, FCC("SZOM"), kLimits, kLeft,
                                                  kRight, kSuffix, M_ADVANCED, CHART_VIEW_PRIORITY,
                                                  SPLIT_LEFT_WINDOW);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_SLIDER,
         [](MSG_ADD_MENU_ITEM& m) {
             // Putting a field back to zero marks it as accounted for. If a call starts to fill
             // another field, the row fails at the final compare until that field is handled here
             // too.
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.pMenuIcon = nullptr;
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_SLIDER_PARAMETERS& s = m.descriptor.parameters.slider;
             EXPECT_EQ(s.FourCharId, FCC("SZOM"));
             EXPECT_EQ(s.pLimits, kLimits);
             EXPECT_EQ(s.pCtrlTextLeft, (MENU_TEXT)kLeft);
             EXPECT_EQ(s.pCtrlTextRight, (MENU_TEXT)kRight);
             EXPECT_EQ(s.valueStrSuffix, (MENU_TEXT)kSuffix);
             s = {};
         }},
        {"quick variable-step slider",
         [] {
             return U_MENU_bRegisterQuickVarStepSliderMenu(kName, MENU_SONAR_ZOOM, FCC("SZOM"), kLimits,
                                                           kLevels, kMults, nullptr, nullptr, nullptr,
                                                           M_ADVANCED);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_SLIDER_VARIABLE_STEP,
         [](MSG_ADD_MENU_ITEM& m) {
             // The call takes neither a view nor a split; the quick menu's own values are filled
             // in for it.
             EXPECT_EQ(m.view, USED_BY_ALL);
             EXPECT_EQ(m.splitType, SPLIT_QUICK_WINDOW);
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_SLIDER_PARAMETERS& s = m.descriptor.parameters.slider;
             // The variable-step slider shares the slider record and adds the level and multiplier
             // tables to it.
             EXPECT_EQ(s.pLevels, kLevels);
             EXPECT_EQ(s.pMultipliers, kMults);
             s = {};
         }},
        {"sub-menu action list has no confirmations",
         [] {
             return U_MENU_bRegisterSubMenuActionListMenu(kName, kMenu, &kIcon, MENU_SONAR_ZOOM, kChoices,
                                                          kActions, 2, M_ADVANCED, FCC("IRT0"));
         },
         CMD_ID_REGISTER_MENU_ITEM, M_ACTION_LIST,
         [](MSG_ADD_MENU_ITEM& m) {
             EXPECT_EQ(m.pSubMenuName, (MENU_TEXT)kMenu);
             EXPECT_EQ(m.pMenuIcon, &kIcon);
             m.pSubMenuName = nullptr;
             m.pMenuIcon = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_ACTION_LIST_PARAMETERS& a = m.descriptor.parameters.actionList;
             // This call has no parameter for confirmations, so the list must be null, and the
             // item must not be active at once. The floating row below expects the opposite of
             // both.
             EXPECT_EQ(a.bConfirm, nullptr);
             EXPECT_FALSE(a.bIsActive);
             EXPECT_EQ(a.numberChoices, 2u);
             EXPECT_EQ(a.FourCharId, FCC("IRT0"));
             a = {};
         }},
        {"floating action list opens at once",
         [] {
             // The menu comes first and the item second, while the floating check mark call
             // further down takes the item first. In both, the item's name must end up in
             // descriptor.pMenuName.
             return U_MENU_bRegisterFloatingActionListMenu(kMenu, kName, &kIcon, MENU_SONAR_ZOOM, kChoices,
                                                           kActions, 2, M_ADVANCED, FCC("IRT1"), kConfirm);
         },
         CMD_ID_REGISTER_FLOATING_MENU_ITEM, M_ACTION_LIST,
         [](MSG_ADD_MENU_ITEM& m) {
             EXPECT_EQ(m.pTabName, (MENU_TEXT)kMenu);
             // The icon is not lost: for a floating action list it travels as the selector icon
             // within the parameters, and the item's own icon stays null.
             EXPECT_EQ(m.pMenuIcon, nullptr);
             m.pTabName = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_ACTION_LIST_PARAMETERS& a = m.descriptor.parameters.actionList;
             EXPECT_TRUE(a.bIsActive);
             EXPECT_EQ(a.pSelectorIcon, &kIcon);
             EXPECT_EQ(a.bConfirm, kConfirm);
             a = {};
         }},
        {"floating check mark sends no icon",
         [] {
             return U_MENU_bRegisterFloatingCheckMarkMenu(kName, kMenu, &kIcon, MENU_SONAR_ZOOM, FCC("SCHK"),
                                                          M_ADVANCED);
         },
         CMD_ID_REGISTER_FLOATING_MENU_ITEM, M_CHECK_MARK,
         [](MSG_ADD_MENU_ITEM& m) {
             // An icon is passed to the call, yet none may arrive in the message.
             EXPECT_EQ(m.pMenuIcon, nullptr);
             m.pTabName = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             EXPECT_EQ(m.descriptor.parameters.checkMark.FourCharId, FCC("SCHK"));
             m.descriptor.parameters.checkMark = {};
         }},
        {"tabbed-menu hold action",
         [] {
             return U_MENU_bRegisterTabMenuActionMenuHold(kName, kMenu, kTab, &kIcon, MENU_SONAR_ZOOM, action,
                                                          action, TRUE, M_ADVANCED);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_ACTION,
         [](MSG_ADD_MENU_ITEM& m) {
             // A tabbed menu takes two names: the menu goes into the message itself and the tab
             // into the descriptor.
             EXPECT_EQ(m.pTabMenuName, (MENU_TEXT)kMenu);
             EXPECT_EQ(m.descriptor.pTabMenuTab, (MENU_TEXT)kTab);
             m.pTabMenuName = m.descriptor.pTabMenuTab = nullptr;
             m.pMenuIcon = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_ACTION_PARAMETERS& a = m.descriptor.parameters.action;
             EXPECT_EQ(a.pt2Function, action);
             EXPECT_EQ(a.pt2Function2, action);
             EXPECT_TRUE(a.confirm);
             a = {};
         }},
        {"left/right action",
         [] {
             // The left side gets only a selected function and the right side only a release
             // function, so a mix-up of sides or of roles shows in the checks.
             return U_MENU_bRegisterSubMenuLeftRightActionMenu(kName, kMenu, nullptr, kLeft, action, nullptr,
                                                               kRight, nullptr, action, MENU_SONAR_ZOOM,
                                                               M_ADVANCED);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_LEFT_RIGHT_ACTION,
         [](MSG_ADD_MENU_ITEM& m) {
             m.pSubMenuName = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_LEFT_RIGHT_ACTION_PARAMETERS& a = m.descriptor.parameters.leftRightAction;
             EXPECT_EQ(a.left.pText, (MENU_TEXT)kLeft);
             EXPECT_EQ(a.left.fnSelected, action);
             EXPECT_EQ(a.right.fnRelease, action);
             // Continuous action is not a parameter of the call; both sides must have it set all
             // the same.
             EXPECT_TRUE(a.left.bContinuousAction && a.right.bContinuousAction);
             a = {};
         }},
        {"sub-menu check box",
         [] {
             return U_MENU_bRegisterSubMenuCheckBoxMenu(kName, kMenu, nullptr, MENU_SONAR_ZOOM, 42, check,
                                                        check, M_ADVANCED);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_CHECK_BOX,
         [](MSG_ADD_MENU_ITEM& m) {
             m.pSubMenuName = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             // A check box uses the checkList parameters, and the caller's context number passes
             // through unchanged.
             EXPECT_EQ(m.descriptor.parameters.checkList.context, 42u);
             m.descriptor.parameters.checkList = {};
         }},
        {"main sub menu with action",
         [] {
             return U_MENU_bRegisterMainSubMenuWithAction(kName, kTab, MENU_SONAR_ZOOM, kChoices, kChoices,
                                                          kIcons, 2, M_ADVANCED, action);
         },
         CMD_ID_REGISTER_MENU_ITEM, M_SUB_MENU,
         [](MSG_ADD_MENU_ITEM& m) {
             EXPECT_EQ(m.pTabName, (MENU_TEXT)kTab);
             m.pTabName = nullptr;
             m.view = USED_BY_NONE;
             m.splitType = SPLIT_WINDOW_TYPE(0);
             m.descriptor.menuPriority = MENU_PRIORITY(0);
             m.descriptor.menuUserLevel = MENU_USER_LEVEL(0);
             M_SUB_MENU_PARAMETERS& s = m.descriptor.parameters.submenu;
             // The names and icons are checked by address, so the arrays have to stay alive as
             // long as the menu may read them.
             EXPECT_EQ(s.pSubMenuNames, kChoices);
             EXPECT_EQ(s.pSubMenuIcons, kIcons);
             EXPECT_EQ(s.numberChoices, 2u);
             EXPECT_EQ(s.pt2Function, action);
             s = {};
         }},
    };
    for (const Case& c : kCases) {
        auto* m = reinterpret_cast<MSG_ADD_MENU_ITEM*>(mailOf(c.call));
        // Ends the whole test on a missing message, because the lines below read through the
        // pointer.
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->header.Cmd, c.cmd) << c.name;
        // The common fields are checked before the row's function runs, since that function clears
        // the priority and the user level.
        EXPECT_EQ(m->descriptor.pMenuName, (MENU_TEXT)kName) << c.name;
        EXPECT_EQ(m->descriptor.menuPriority, MENU_SONAR_ZOOM) << c.name;
        EXPECT_EQ(m->descriptor.menuUserLevel, M_ADVANCED) << c.name;
        EXPECT_EQ(m->descriptor.control, c.control) << c.name;
        // The name and control were checked just above; clearing them here saves each row from
        // doing it.
        m->descriptor.pMenuName = nullptr;
        m->descriptor.control = MENU_CONTROL(0);
        c.expect(*m);
        // Everything the call does not name is zero.
        MSG_ADD_MENU_ITEM zero;
        // Set with memset and not with an initialiser, so that the padding bytes are zero as well;
        // the compare below reads them too.
        memset(&zero, 0, sizeof zero);
        // Compares from pTabName to the end of the record. What lies before it, such as the header
        // with its command, is left out because it is not zero.
        EXPECT_EQ(memcmp(&m->pTabName, &zero.pTabName, sizeof zero - offsetof(MSG_ADD_MENU_ITEM, pTabName)),
                  0)
            << c.name;
        H_MEMORY_vFree(m);
    }
}

// The call takes no priority and no user level, so both come from the call itself: priority 0 and
// the basic level.
TEST_F(MenuCalls, SingleCentredItemsAlwaysSitFirstForEveryUser) {
    publish();
    auto* m = reinterpret_cast<MSG_ADD_SINGLE_CENTERED_MENU_ITEM*>(mailOf([] {
        return U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(
            kName, &kIcon, FCC("SZOM"), kLimits, kLevels, kMults, nullptr, nullptr, nullptr, TRUE, TRUE);
    }));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->header.Cmd, CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
    // The item's name is sent as the tab name here, unlike the item calls above, which put it in
    // the descriptor.
    EXPECT_EQ(m->pTabName, (MENU_TEXT)kName);
    EXPECT_EQ(m->pMenuIcon, &kIcon);
    EXPECT_EQ(m->descriptor.menuPriority, MENU_PRIORITY_0);
    EXPECT_EQ(m->descriptor.menuUserLevel, M_BASIC);
    EXPECT_EQ(m->descriptor.control, M_SLIDER_VARIABLE_STEP);
    EXPECT_TRUE(m->bDisplayMenu && m->bLoopSelection);
    H_MEMORY_vFree(m);
}

TEST_F(MenuCalls, RemovalCallsNameTheirList) {
    publish();
    // Each row expects the item's name together with whatever identifies its list: the sub menu,
    // the tabbed menu and tab, the floating menu, or the view and split. The expected records are
    // filled in declaration order, so a field added to MSG_REMOVE_MENU shifts the values after it.
    const struct {
        std::function<BOOLEAN()> call;
        CMD_ID cmd;
        MSG_REMOVE_MENU expected;
    } kCases[] = {
        {[] { return U_MENU_bUnregisterSubMenuItem(kMenu, kName); },
         CMD_ID_UNREGISTER_MENU_ITEM,
         {{}, kName, nullptr, nullptr, USED_BY_ALL, SPLIT_WINDOW_TYPE(0), kMenu, nullptr, nullptr}},
        {[] { return U_MENU_bUnregisterTabMenuItem(kName, kMenu, kTab); },
         CMD_ID_UNREGISTER_MENU_ITEM,
         {{}, kName, nullptr, nullptr, USED_BY_ALL, SPLIT_WINDOW_TYPE(0), nullptr, kMenu, kTab}},
        {[] { return U_MENU_bUnregisterFloatingMenuItem(kMenu, kName); },
         CMD_ID_UNREGISTER_FLOATING_MENU_ITEM,
         {{}, kName, kMenu, nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, nullptr}},
        {[] { return U_MENU_bUnregisterHotMenuItem(kName, CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW); },
         CMD_ID_UNREGISTER_MENU_ITEM,
         {{}, kName, nullptr, nullptr, CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, nullptr, nullptr, nullptr}},
    };
    for (const auto& c : kCases) {
        auto* m = reinterpret_cast<MSG_REMOVE_MENU*>(mailOf(c.call));
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->header.Cmd, c.cmd);
        // Compared field by field, because the header of the expected record is left empty and
        // would differ.
        EXPECT_EQ(m->pMenuName, c.expected.pMenuName);
        EXPECT_EQ(m->pTabName, c.expected.pTabName);
        EXPECT_EQ(m->view, c.expected.view);
        EXPECT_EQ(m->splitType, c.expected.splitType);
        EXPECT_EQ(m->pSubMenuName, c.expected.pSubMenuName);
        EXPECT_EQ(m->pTabMenuName, c.expected.pTabMenuName);
        EXPECT_EQ(m->pTabMenuTab, c.expected.pTabMenuTab);
        H_MEMORY_vFree(m);
    }
}

// The alternative title is cut at a character and always ended, in either text width.
TEST_F(MenuCalls, AlternativeTitlesAreCutWholeAndEnded) {
    publish();
    // Longer than the title field: 45 characters go in, 39 stay, and the last place is kept for
    // the terminator.
    const std::string narrow(45, 'x');
    auto* f = reinterpret_cast<MSG_ADD_FLOATING_MENU*>(
        mailOf([&] { return U_MENU_bRegisterFloatingMenu(kName, action, nullptr, TRUE, narrow.c_str()); }));
    ASSERT_NE(f, nullptr);
    // Building the string reads up to the first zero, so a title without its end would show as a
    // wrong length.
    EXPECT_EQ(std::string(f->aStrAltName), std::string(39, 'x'));
    EXPECT_TRUE(f->bDisplayAltName);
    EXPECT_EQ(f->GoToKeyHandler, action);
    H_MEMORY_vFree(f);

    f = reinterpret_cast<MSG_ADD_FLOATING_MENU*>(
        mailOf([&] { return U_MENU_bRegisterFloatingMenu(kName, nullptr, nullptr, TRUE, nullptr); }));
    ASSERT_NE(f, nullptr);
    // TRUE was passed for showing the title, but without a text the flag must arrive as FALSE.
    EXPECT_FALSE(f->bDisplayAltName) << "no title to show";
    H_MEMORY_vFree(f);

    // 25 wide characters: 19 fit before the two-byte terminator.
    char wide[52] = {};
    // High byte first: the letter goes into the odd byte and the even one stays zero. The 25
    // letters fill bytes 0 to 49, and the last two bytes remain as the terminator.
    for (int i = 0; i < 25; i++) wide[2 * i + 1] = (char)('a' + i);
    char out[MENU_ALT_NAME_SIZE];
    // Filled with a value other than zero, so that the zeros found later must have been written by
    // the copy.
    memset(out, 0x55, sizeof out);
    // Language 22 uses wide text. The update call has to follow the write, otherwise the text
    // functions go on with the narrow width.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 22, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    U_MENU_vCopyAltName(out, wide);
    // 19 characters of two bytes are 38 bytes, at 0 to 37; the terminator takes 38 and 39. A cut
    // at a single byte, as for narrow text, would split the twentieth character.
    EXPECT_EQ(memcmp(out, wide, 38), 0);
    EXPECT_EQ(out[38], 0);
    EXPECT_EQ(out[39], 0);
    // A text that ends earlier is copied whole.
    char shortWide[] = {0, 'h', 0, 'i', 0, 0};
    U_MENU_vCopyAltName(out, shortWide);
    // All six bytes count here: two characters and the two-byte terminator.
    EXPECT_EQ(memcmp(out, shortWide, sizeof shortWide), 0);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(MenuCalls, TheWaitingRemovalReturnsOnlyOnceHandled) {
    publish();
    bool handled = false;
    // The responder plays the menu task. It needs its own task because the call below blocks its
    // caller until the mail has been handled.
    TaskRunner responder(kTestTasks[0], [&] {
        MsgHeader* m = nullptr;
        while (!(m = L_MBOX_ReceiveWaitTicks(M_MENU, 10))) {
        }
        // Set before the mail is dumped, since dumping lets the waiting caller go on. The other
        // way round, the caller could read the flag while it is still false.
        handled = true;
        H_MEMORY_vDumpMail(m);  // acknowledges instead of freeing
    });
    EXPECT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kMenu, kName, SEMA_USER_TEST));
    EXPECT_TRUE(handled);
    // The responder uses a local variable by reference, so it must have ended before the test
    // returns.
    responder.Join();
}

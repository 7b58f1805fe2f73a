// The Bluetooth remote task driven through its mailbox: the link, the keys, the actions per view
// class, the confirmation and the key-assignment settings and menus.
#include "sensors/t_btremote.h"

#include <gtest/gtest.h>

#include "chartsource/u_chart_generic.h"
#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "menu/t_menu.h"
#include "menu/u_menu_priority.h"
#include "remote_fixture.h"
#include "runtime/h_tick.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_remote.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

namespace {

using namespace tessix_test;

// Everything the remote mailed to a task so far, gathered until cond holds.
bool gather(MBOX mbox, std::vector<Mail>* pAll, const std::function<bool(const std::vector<Mail>&)>& cond) {
    // Each poll empties the mailbox and appends to *pAll, and cond judges the whole list, not just
    // the new mail. A caller that passes the same vector again therefore counts earlier mail too,
    // and must clear it first to wait for something new.
    return eventually([&] {
        for (Mail& m : drain(mbox)) pAll->push_back(std::move(m));
        return cond(*pAll);
    });
}

// The parts of a key-change mail that the tests compare. The cursor direction is looked at only
// where the key is KEYBIT_CURSOR.
struct Key {
    U32 key;
    KEY_STATE state;
    CURSOR_POSITION cursor;
};

// The order of the mail is kept, so a press that was sent as down and then up gives KEY_DOWN at
// index 0 and KEY_UP at index 1.
std::vector<Key> keys(const std::vector<Mail>& mail) {
    std::vector<Key> out;
    for (const Mail& m : only(mail, CMD_ID_KEY_CHANGE)) {
        const auto& k = m.as<MSG_KEY_CHANGE>();
        out.push_back({k.key, k.state, k.cursor});
    }
    return out;
}

// Reduces the requests meant for the dongle to pairs of message type and value, in the order they
// were sent; other mail in the list is passed over.
std::vector<std::pair<U32, U32>> requests(const std::vector<Mail>& mail) {
    std::vector<std::pair<U32, U32>> out;
    for (const Mail& m : only(mail, CMD_ID_BLUETOOTH_REMOTE_TX)) {
        const auto& r = m.as<MSG_BLUETOOTH_REMOTE_GENERIC>();
        out.push_back({r.eMsgtype, r.u8Value});
    }
    return out;
}

// cmd also decides which structure the mail is read as: whatever is not CMD_ID_REGISTER_LAYER is
// read as MSG_UNREGISTER_LAYER. Pass one of these two commands only.
bool hasLayer(const std::vector<Mail>& mail, CMD_ID cmd, LAYER_ID layer) {
    for (const Mail& m : only(mail, cmd))
        if (cmd == CMD_ID_REGISTER_LAYER ? m.as<MSG_REGISTER_LAYER>().layer == layer
                                         : m.as<MSG_UNREGISTER_LAYER>().layer == layer)
            return true;
    return false;
}

// ---- link ----

using RemoteLink = RemoteTask;

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(RemoteLink);
// These suites are defined further down. RemoteLink, RemoteKeys and RemoteAssignments are aliases
// of one fixture, RemoteTask, which gives their tests separate suite names, so each name has to be
// listed by itself. RemoteGauge is not listed, as its test only calls a function that computes a
// height.
TESSIX_PROCESS_PER_TEST(RemoteAssignments);
TESSIX_PROCESS_PER_TEST(RemoteKeys);
TESSIX_PROCESS_PER_TEST(RemotePlusMinus);

TEST_F(RemoteLink, HelloBringsTheLinkUpAsksForTheModeAndRegistersTheMenusOnce) {
    EXPECT_EQ(fetch("IBTD"), 0u);
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_NOT_PRESENT);
    generic(BLUETOOTH_TYPE_HELLO, 0);
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_IDLE);
    EXPECT_EQ(fetch("IBTD"), 1u);
    EXPECT_EQ(fetch("IBTR"), 0u);
    // drain() takes the mail out of the mailbox, so the second look at M_NMEA at the end of the
    // test sees only what the second hello caused.
    const auto tx = requests(drain(M_NMEA));
    ASSERT_EQ(tx.size(), 1u);
    EXPECT_EQ(tx[0], std::make_pair((U32)BLUETOOTH_TYPE_STATUS, (U32)REMOTE_STATUS_TYPE_OP_MODE));
    // The hello registers many menu items. Only the entry that opens the remote's own menu under
    // the Accessories tab is counted, which gives one number to compare for the first and the
    // second hello.
    auto countMain = [](const std::vector<Mail>& mail) {
        int n = 0;
        for (const Mail& m : only(mail, CMD_ID_REGISTER_MENU_ITEM))
            if (m.as<MSG_ADD_MENU_ITEM>().descriptor.pMenuName == Remote_Wireless_Remote &&
                m.as<MSG_ADD_MENU_ITEM>().pTabName == Accessories)
                n++;
        return n;
    };
    EXPECT_EQ(countMain(drain(M_MENU)), 1);
    generic(BLUETOOTH_TYPE_HELLO, 0);
    EXPECT_EQ(countMain(drain(M_MENU)), 0) << "the heartbeat runs: a second hello changes nothing";
    EXPECT_TRUE(requests(drain(M_NMEA)).empty());
}

TEST_F(RemoteLink, OperatingModesSetTheDongleAndRemoteKeys) {
    struct Case {
        const char* status;
        U32 ibtr, ibtd;
    };
    // The rows run in this order on one task and each starts from the state the last one left.
    // Normal mode (05) keeps a remote that a key has linked, 03 drops it, and the second 05 does
    // not bring it back. The unlisted mode 7F leaves the dongle present without a remote.
    const Case cases[] = {{"05", 1, 1}, {"03", 0, 1}, {"05", 0, 1}, {"7F", 0, 1}};
    generic(BLUETOOTH_TYPE_HELLO, 0);
    tap(REMOTE_KEY_DATA_BOX);
    tap(REMOTE_KEY_DATA_BOX);
    EXPECT_EQ(fetch("IBTR"), 1u) << "a key links the remote";
    for (const Case& c : cases) {
        status(c.status);
        EXPECT_EQ(fetch("IBTR"), c.ibtr) << c.status;
        EXPECT_EQ(fetch("IBTD"), c.ibtd) << c.status;
    }
    // The last row left mode 0x7F stored just as it was received. A battery status of 02 must not
    // replace it, as only the operating-mode type sets the mode.
    status("02", REMOTE_STATUS_TYPE_BATTERY);
    EXPECT_EQ(T_BTREMOTE_eOpMode(), (BT_OP_MODE)0x7F) << "other status types are ignored";
}

TEST_F(RemoteLink, SilenceOf46SecondsLosesTheLinkAndTheNextMessageMakesTheDongleIdle) {
    linkUp();
    // The data-box key is a toggle, so it is tapped twice; what this test needs from the taps is a
    // linked remote, so that IBTR has something to lose.
    tap(REMOTE_KEY_DATA_BOX);
    tap(REMOTE_KEY_DATA_BOX);
    generic(BLUETOOTH_TYPE_HB, 25);
    EXPECT_EQ(T_BTREMOTE_u32BatteryStatus(), 25u);
    ASSERT_EQ(fetch("IBTR"), 1u);
    // The ageing adds up: 30 s here and 20 s below make 50 s, which is past the limit of 46 s,
    // while neither step is so alone. A message from the dongle in between would start the count
    // again.
    T_BTREMOTE_vAgeLastMessageForTest(30);
    L_SEMA_Signal(SEMA_TIMER_BT_HB);
    // The check that follows expects no change, so it must come after the task has handled the
    // timer. Without the sync it could pass simply because the task had not run yet.
    sync();
    EXPECT_EQ(fetch("IBTD"), 1u) << "30 s of silence are not a loss";
    T_BTREMOTE_vAgeLastMessageForTest(20);
    L_SEMA_Signal(SEMA_TIMER_BT_HB);
    ASSERT_TRUE(eventually([] { return fetch("IBTR") == 0 && fetch("IBTD") == 0; }));
    // Any message ends the loss, here a heartbeat with a battery level. The dongle is present
    // again, but the remote stays unlinked until it gives a sign of its own.
    generic(BLUETOOTH_TYPE_HB, 30);
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_IDLE);
    EXPECT_EQ(fetch("IBTD"), 1u);
    EXPECT_EQ(fetch("IBTR"), 0u);
}

TEST_F(RemoteLink, AnUnacknowledgedRequestIsSentOnceMore) {
    generic(BLUETOOTH_TYPE_HELLO, 0);
    ASSERT_EQ(requests(drain(M_NMEA)).size(), 1u);
    // The checksum message gives the task the value that an acknowledgement has to carry. None is
    // sent here, so the repeat time runs out and the same request goes to the dongle again.
    generic(BLUETOOTH_TYPE_CHECKSUM, 0x42);
    std::vector<Mail> all;
    ASSERT_TRUE(gather(M_NMEA, &all, [](const std::vector<Mail>& m) { return !requests(m).empty(); }));
    EXPECT_EQ(requests(all)[0], std::make_pair((U32)BLUETOOTH_TYPE_STATUS, 1u));
    // A wrong acknowledgement releases the timer but keeps the request for the next repeat.
    generic(BLUETOOTH_TYPE_ACK, 0x41);
    generic(BLUETOOTH_TYPE_CHECKSUM, 0x42);
    // gather() judges the whole list, so the request of the first repeat has to go or the wait
    // would end at once without a second one.
    all.clear();
    ASSERT_TRUE(gather(M_NMEA, &all, [](const std::vector<Mail>& m) { return !requests(m).empty(); }));
    EXPECT_EQ(requests(all)[0], std::make_pair((U32)BLUETOOTH_TYPE_STATUS, 1u));
}

TEST(RemoteGauge, BatteryLevelFillsTheGauge) {
    struct Case {
        U32 battery, pixels;
        BOOLEAN red;
    };
    // The colour changes somewhere between 15 and 25. A level of 1 still shows 5 pixels, so a
    // nearly empty battery stays visible, and the height is not cut off at 100: a level of 255
    // gives 155.
    const Case cases[] = {{25, 17, FALSE}, {15, 11, TRUE}, {1, 5, TRUE}, {100, 59, FALSE}, {255, 155, FALSE}};
    for (const Case& c : cases) {
        // 2 is neither TRUE nor FALSE, so a row fails if the function leaves the flag unwritten.
        BOOLEAN red = 2;
        EXPECT_EQ(T_BTREMOTE_u32BatteryGaugeHeight(c.battery, &red), c.pixels) << c.battery;
        EXPECT_EQ(red, c.red) << c.battery;
    }
    // The colour result is optional, and a level of 0 gives no bar at all, not the 5 pixels of
    // level 1.
    EXPECT_EQ(T_BTREMOTE_u32BatteryGaugeHeight(0, nullptr), 0u);
}

// ---- keys ----

using RemoteKeys = RemoteTask;

TEST_F(RemoteKeys, ViewKeysStepTheViewAndASecondViewKeyTogetherSendsNothing) {
    linkUp();
    // View key 1 arrives at the unit as its exit key and view key 2 as its view key, each as a
    // down and an up mail.
    for (auto [key, unitKey] :
         {std::pair{REMOTE_KEY_VIEW1, KEYBIT_EXIT}, std::pair{REMOTE_KEY_VIEW2, KEYBIT_VIEW}}) {
        tap(key);
        const auto k = keys(drain(M_VIEWKEY));
        ASSERT_EQ(k.size(), 2u) << key;
        EXPECT_EQ(k[0].key, unitKey);
        EXPECT_EQ(k[0].state, KEY_DOWN);
        EXPECT_EQ(k[1].state, KEY_UP);
    }
    // Both the down and the up mail go out at the press, before any release. They are drained
    // here, so the last check covers only the second key, pressed at 5010 while the first is still
    // held, and the two releases.
    button(REMOTE_KEY_VIEW1, REMOTE_KEY_PRESS, 5000);
    EXPECT_EQ(keys(drain(M_VIEWKEY)).size(), 2u);
    button(REMOTE_KEY_VIEW2, REMOTE_KEY_PRESS, 5010);
    button(REMOTE_KEY_VIEW2, REMOTE_KEY_RELEASE, 5100);
    button(REMOTE_KEY_VIEW1, REMOTE_KEY_RELEASE, 5110);
    EXPECT_TRUE(keys(drain(M_VIEWKEY)).empty());
}

TEST_F(RemoteKeys, DataBoxKeyTogglesThePageAndHoldSwitchesItsPage) {
    linkUp();
    tap(REMOTE_KEY_DATA_BOX);
    EXPECT_TRUE(T_BTREMOTE_bDataBarDisplayOn());
    EXPECT_TRUE(hasLayer(drain(M_VIEW), CMD_ID_REGISTER_LAYER, INFO_BT_REMOTE_LAYER));
    // No release follows yet: the page has to change while the key is down, by the task's own
    // timer. The numbers passed to button() are the time stamps of the key events; the wait itself
    // takes real time.
    button(REMOTE_KEY_DATA_BOX, REMOTE_KEY_PRESS, 3000);
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_u32DataBarPage() == 2; })) << "held for the button time";
    button(REMOTE_KEY_DATA_BOX, REMOTE_KEY_RELEASE, 4500);
    EXPECT_TRUE(T_BTREMOTE_bDataBarDisplayOn()) << "the release of a held key does nothing more";
    EXPECT_EQ(T_BTREMOTE_u32DataBarPage(), 2u);
    // The data box belongs to the view it was opened on, so a change of view must also unregister
    // its layer and not just clear the flag.
    view(41);
    EXPECT_FALSE(T_BTREMOTE_bDataBarDisplayOn()) << "a new view hides it";
    EXPECT_TRUE(hasLayer(drain(M_VIEW), CMD_ID_UNREGISTER_LAYER, INFO_BT_REMOTE_LAYER));
}

// The plus and minus keys in each class of view.
struct PlusMinusCase {
    // view and split together choose the class of view: view 53 is a 2D sonar in its left pane and
    // a chart in its right one.
    S32 view;
    SPLIT_WINDOW_TYPE split;
    bool ice;
    REMOTE_KEY key;
    MENU_TEXT item;  // opened in the single-centred menu; none: chart zoom or nothing
    // 0 when no zoom key is expected. With item null as well, the row expects no mail at all to
    // the menu and navigation tasks.
    U32 zoomKey;     // sent to the navigation task instead
};

class RemotePlusMinus : public RemoteTask, public ::testing::WithParamInterface<PlusMinusCase> {};

// A row has one of three outcomes: the setting's menu is opened and stepped, a zoom key goes to
// the navigation task, or nothing is sent. Each branch also checks that the other mailbox did not
// get what belongs to another outcome.
TEST_P(RemotePlusMinus, StepsTheClassSetting) {
    const PlusMinusCase& c = GetParam();
    linkUp();
    if (c.ice) set("SICE", 1);
    view(c.view, c.split);
    // Setting the ice mode and changing the view may cause mail of their own, so the mailboxes are
    // emptied just before the key.
    clearMail();
    button(c.key, REMOTE_KEY_PRESS, 100);
    button(c.key, REMOTE_KEY_RELEASE, 200);
    const auto menu = drain(M_MENU);
    const auto nav = keys(drain(M_NAV));
    if (c.item) {
        const auto open = only(menu, CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
        ASSERT_EQ(open.size(), 1u);
        const auto& a = open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>();
        EXPECT_EQ(a.pSingleCenteredMenuName, c.item);
        EXPECT_EQ(a.eCurrentView, (LAYER_ID)c.view);
        EXPECT_TRUE(a.bDisplayMenu);
        // Without looping, plus and minus stop at the ends of the range. The menu key differs
        // here: it opens its choice with looping on.
        EXPECT_FALSE(a.bLoopSelection);
        // Opening the menu does not change the setting. The cursor key sent after it does: east
        // for plus, west for minus, as one down and one up.
        const auto k = keys(menu);
        const CURSOR_POSITION dir = c.key == REMOTE_KEY_PLUS ? CURSOR_EAST : CURSOR_WEST;
        ASSERT_EQ(k.size(), 2u);
        EXPECT_EQ(k[0].key, KEYBIT_CURSOR);
        EXPECT_EQ(k[0].state, KEY_DOWN);
        EXPECT_EQ(k[0].cursor, dir);
        EXPECT_EQ(k[1].state, KEY_UP);
        EXPECT_EQ(T_BTREMOTE_pConfirmationName(), c.item);
        EXPECT_TRUE(nav.empty());
    } else if (c.zoomKey) {
        ASSERT_EQ(nav.size(), 2u);
        EXPECT_EQ(nav[0].key, c.zoomKey);
        EXPECT_EQ(nav[0].state, KEY_DOWN);
        EXPECT_EQ(nav[1].key, c.zoomKey);
        EXPECT_EQ(nav[1].state, KEY_UP);
        EXPECT_TRUE(only(menu, CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU).empty());
    } else {
        EXPECT_TRUE(menu.empty());
        EXPECT_TRUE(nav.empty());
    }
}

// The first two rows differ only in the ice flag, which replaces the 2D sensitivity with the gain.
// The two rows of view 53 differ only in the active pane. The last two have no setting for these
// keys.
INSTANTIATE_TEST_SUITE_P(
    Classes, RemotePlusMinus,
    ::testing::Values(PlusMinusCase{21, SPLIT_FULL_WINDOW, false, REMOTE_KEY_PLUS, Sonar_TwoD_Sensitivity, 0},
                      PlusMinusCase{21, SPLIT_FULL_WINDOW, true, REMOTE_KEY_PLUS, Sonar_Gain, 0},
                      PlusMinusCase{23, SPLIT_FULL_WINDOW, false, REMOTE_KEY_MINUS, Sonar_WK_Sensitivity, 0},
                      PlusMinusCase{24, SPLIT_FULL_WINDOW, false, REMOTE_KEY_PLUS, Sonar_VK_Sensitivity, 0},
                      PlusMinusCase{53, SPLIT_LEFT_WINDOW, false, REMOTE_KEY_PLUS, Sonar_TwoD_Sensitivity, 0},
                      PlusMinusCase{53, SPLIT_RIGHT_WINDOW, false, REMOTE_KEY_PLUS, nullptr, KEYBIT_ZOOM_IN},
                      PlusMinusCase{41, SPLIT_FULL_WINDOW, false, REMOTE_KEY_MINUS, nullptr, KEYBIT_ZOOM_OUT},
                      PlusMinusCase{70, SPLIT_FULL_WINDOW, true, REMOTE_KEY_PLUS, Sonar_Gain, 0},
                      PlusMinusCase{25, SPLIT_FULL_WINDOW, false, REMOTE_KEY_PLUS, nullptr, 0},
                      PlusMinusCase{99, SPLIT_FULL_WINDOW, false, REMOTE_KEY_PLUS, nullptr, 0}),
    [](const ::testing::TestParamInfo<PlusMinusCase>& i) {
        // Test names must be unique and may hold only letters, digits and underscores, so every
        // field that tells two rows apart goes into the name. Without the ice part, the first two
        // rows would both be the plus key in the same pane of view 21.
        const PlusMinusCase& c = i.param;
        return "View" + std::to_string(c.view) + "Pane" + std::to_string(c.split) + (c.ice ? "Ice" : "") +
               (c.key == REMOTE_KEY_PLUS ? "Plus" : "Minus");
    });

TEST_F(RemoteKeys, ViewClassFollowsViewAndPane) {
    struct Case {
        S32 view;
        SPLIT_WINDOW_TYPE split;
        REMOTE_KEY_VIEW cls;
    };
    // In a split view the active pane decides. Views 28 and 34 show the same two classes with the
    // sides exchanged: VK is left in 28 and right in 34. A pane without a class of its own, such
    // as the right one of view 51, gives REMOTE_VIEW_INVALID.
    const Case cases[] = {
        {21, SPLIT_FULL_WINDOW, REMOTE_VIEW_SONAR_2D},   {35, SPLIT_FULL_WINDOW, REMOTE_VIEW_SONAR_WK},
        {38, SPLIT_FULL_WINDOW, REMOTE_VIEW_SONAR_VK},   {62, SPLIT_FULL_WINDOW, REMOTE_VIEW_SONAR_360},
        {26, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_SONAR_WK},  {26, SPLIT_LEFT_WINDOW, REMOTE_VIEW_SONAR_2D},
        {28, SPLIT_LEFT_WINDOW, REMOTE_VIEW_SONAR_VK},   {28, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_SONAR_WK},
        {34, SPLIT_LEFT_WINDOW, REMOTE_VIEW_SONAR_WK},   {34, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_SONAR_VK},
        {51, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_INVALID},   {51, SPLIT_LEFT_WINDOW, REMOTE_VIEW_CHART_NAV},
        {54, SPLIT_LEFT_WINDOW, REMOTE_VIEW_SONAR_WK},   {61, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_SONAR_VK},
        {68, SPLIT_LEFT_WINDOW, REMOTE_VIEW_FLASHER},    {68, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_SONAR_2D},
        {76, SPLIT_RIGHT_WINDOW, REMOTE_VIEW_CHART_NAV}, {104, SPLIT_LEFT_WINDOW, REMOTE_VIEW_INVALID},
        {153, SPLIT_FULL_WINDOW, REMOTE_VIEW_INVALID},
    };
    for (const Case& c : cases) {
        view(c.view, c.split);
        EXPECT_EQ(T_BTREMOTE_eActiveView(), c.cls) << c.view << " pane " << c.split;
    }
    // The chart panes of the engine or a lake chart are of another class.
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    // The view is sent again after the change of chart source so that the class is worked out
    // anew. The same view and pane gave REMOTE_VIEW_CHART_NAV in the table above.
    view(76, SPLIT_RIGHT_WINDOW);
    EXPECT_EQ(T_BTREMOTE_eActiveView(), REMOTE_VIEW_CHART_VORN);
}

TEST_F(RemoteKeys, VKSideStepsTheSettingOfTheActivePane) {
    linkUp();
    set("SK33", 1);
    struct Case {
        S32 view;
        SPLIT_WINDOW_TYPE split;
        const char* key;
    };
    // One menu choice writes to three settings: the left and right panes of view 36 each have
    // their own key, and the full window of view 24 has a third.
    const Case cases[] = {
        {36, SPLIT_LEFT_WINDOW, "SSWU"}, {36, SPLIT_RIGHT_WINDOW, "SSWL"}, {24, SPLIT_FULL_WINDOW, "SSWV"}};
    for (const Case& c : cases) {
        view(c.view, c.split);  // a new pane or view closes the box of the last one
        clearMail();
        tap(REMOTE_KEY_MENU, 10000);
        // This choice is a selector the remote registers itself, so the test looks for a
        // registration and not for the opening of an existing item. The key in its descriptor
        // shows which pane's setting would be stepped.
        const auto reg = only(drain(M_MENU), CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM);
        ASSERT_EQ(reg.size(), 1u) << c.key;
        const auto& r = reg[0].as<MSG_ADD_SINGLE_CENTERED_MENU_ITEM>();
        EXPECT_EQ(r.descriptor.pMenuName, Sonar_VK_Side);
        EXPECT_EQ(r.descriptor.parameters.selector.FourCharId, fcc(c.key)) << c.key;
        EXPECT_FALSE(r.bDisplayMenu) << "a box confirms it";
        EXPECT_TRUE(r.bLoopSelection);
        EXPECT_EQ(T_BTREMOTE_pConfirmationName(), Sonar_VK_Side);
    }
}

TEST_F(RemoteKeys, HeldMenuKeyRunsTheHoldChoiceOnceAndTheBoxGoesAfterTwoSeconds) {
    linkUp();
    set("SK64", 1);  // Chart Declutter
    view(41);
    clearMail();
    // Only the press is sent, and the hold choice must start without waiting for the release.
    button(REMOTE_KEY_MENU, REMOTE_KEY_PRESS, 0);
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_pConfirmationName() == Remote_Chart_Declutter; }));
    EXPECT_TRUE(hasLayer(drain(M_VIEW), CMD_ID_REGISTER_LAYER, INFO_BT_CONF_LAYER));
    button(REMOTE_KEY_MENU, REMOTE_KEY_RELEASE, 1200);
    // At most one opening may have been mailed for the whole press: the release at 1200 must not
    // run the short-press choice after the hold choice has run.
    EXPECT_TRUE(only(drain(M_MENU), CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU).size() <= 1u);
    std::vector<Mail> viewMail;
    ASSERT_TRUE(gather(M_VIEW, &viewMail, [](const std::vector<Mail>& m) {
        return hasLayer(m, CMD_ID_UNREGISTER_LAYER, INFO_BT_CONF_LAYER);
    }));
    EXPECT_EQ(T_BTREMOTE_pConfirmationName(), nullptr);

    // A short press runs the menu-key choice: Chart Detail Level, opened hidden with wrap.
    button(REMOTE_KEY_MENU, REMOTE_KEY_PRESS, 5000);
    button(REMOTE_KEY_MENU, REMOTE_KEY_RELEASE, 5400);
    const auto menu = drain(M_MENU);
    const auto open = only(menu, CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().pSingleCenteredMenuName,
              Remote_Chart_Detail_Level);
    EXPECT_FALSE(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().bDisplayMenu);
    EXPECT_TRUE(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().bLoopSelection);
    EXPECT_EQ(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().pMenuLocation, Remote_Loc_Chart);
    const auto k = keys(menu);
    ASSERT_EQ(k.size(), 2u);
    // A short press of the menu key steps forward, as plus does. There is no key for stepping
    // back, so looping is what brings the first value round again.
    EXPECT_EQ(k[0].cursor, CURSOR_EAST);
}

TEST_F(RemoteKeys, ChartDeclutterShowsABoxWithItsValue) {
    linkUp();
    set("SK63", 1);  // Chart Declutter on the menu key of the other chart views
    view(41);
    // The box stays two seconds: the fonts are ready before it opens.
    ASSERT_TRUE(G_TRUETYPE_bInit());
    tap(REMOTE_KEY_MENU);
    ASSERT_EQ(T_BTREMOTE_pConfirmationName(), Remote_Chart_Declutter);
    vRunAsTask(kTestTasks[1], [] {
        Canvas canvas(800, 480, 0x1234);
        T_BTREMOTE_vRenderMessageBox(canvas.bitmap(), nullptr);
        const PixelSet changed = canvas.Changed();
        ASSERT_FALSE(changed.empty());
        // Centred on the screen, 135 high; the value ("On") in colour 35 in its lower part.
        PIXEL top = 0, bottom = 480;
        // Rows count upwards from the bottom of the screen, so the largest y is the top edge. The
        // start values 0 and 480 lie at the opposite ends and give way to the first pixel found.
        for (const Pixel& p : changed) {
            top = std::max(top, p.second);
            bottom = std::min(bottom, p.second);
        }
        int value = 0;
        for (const Pixel& p : changed)
            if (p.second > bottom + 10 && p.second < bottom + 80 &&
                canvas.At(p.first, p.second) == gCOLOR_pcolColorTable[35])
                value++;
        EXPECT_EQ(top - bottom + 1, 135);
        // The integer division gives 345 / 2 = 172, so the box covers rows 172 to 306, which is
        // 135 rows.
        EXPECT_EQ(bottom, (480 - 135) / 2);
        EXPECT_GT(value, 0);
    });
}

TEST_F(RemoteKeys, QuickPlusPressesKeepOneConfirmation) {
    linkUp();
    view(21);
    clearMail();
    // The presses start at 0, 100 and 200 and each lasts 50, so the second and third come while
    // the first confirmation is still open. They must reuse it: one opening, but three pairs of
    // cursor mail, six in all.
    for (U32 i = 0; i < 3; i++) {
        button(REMOTE_KEY_PLUS, REMOTE_KEY_PRESS, 100 * i);
        button(REMOTE_KEY_PLUS, REMOTE_KEY_RELEASE, 100 * i + 50);
    }
    const auto menu = drain(M_MENU);
    EXPECT_EQ(only(menu, CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU).size(), 1u);
    EXPECT_EQ(keys(menu).size(), 6u);
    std::vector<Mail> viewMail;
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_pConfirmationName() == nullptr; }));
}

TEST_F(RemoteKeys, UnavailableIceChoiceShowsFeatureNotSupported) {
    linkUp();
    set("SICE", 1);
    set("YST1", 15);
    set("SK93", 1);  // CHIRP IR: only the ice transducer has it
    view(21);
    clearMail();
    // With transducer type 15 the stored choice is kept but cannot be used: no menu is opened and
    // no confirmation is named. Below, only the type changes to 27, and the same choice opens its
    // item.
    tap(REMOTE_KEY_MENU);
    EXPECT_TRUE(only(drain(M_MENU), CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU).empty());
    EXPECT_EQ(T_BTREMOTE_pConfirmationName(), nullptr);
    set("YST1", 27);
    tap(REMOTE_KEY_MENU, 9000);
    const auto open = only(drain(M_MENU), CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().pSingleCenteredMenuName, Sonar_CHIRP_IR);
}

// ---- key assignments ----

using RemoteAssignments = RemoteTask;

TEST_F(RemoteAssignments, ChoicesOutsideTheTablesTakeTheDefault) {
    struct Case {
        const char* key;
        U32 value;
        REMOTE_KEY_VIEW cls;
        U32 column;
        U32 expected;
    };
    // Each row stores a value and reads it back through its class and column. 99 in SK13 is past
    // the end and gives the default 0, and 0xFFFFFFFF shows that the largest value is caught as
    // well. The last two rows are in range and come back unchanged, so a function that returned
    // defaults for everything would fail.
    const Case cases[] = {
        {"SK13", 99, REMOTE_VIEW_SONAR_2D, 3, 0},         {"SK23", 4, REMOTE_VIEW_SONAR_WK, 3, 1},
        {"SK84", 7, REMOTE_VIEW_FLASHER, 10, 2},          {"SK01", 3, REMOTE_VIEW_CHART_NAV, 7, 0},
        {"SK03", 0xFFFFFFFF, REMOTE_VIEW_SONAR_VK, 7, 2}, {"SK42", 5, REMOTE_VIEW_SONAR_360, 1, 0},
        {"SK33", 5, REMOTE_VIEW_SONAR_VK, 3, 5},          {"SK62", 2, REMOTE_VIEW_CHART_NAV, 2, 2},
    };
    for (const Case& c : cases) {
        setId(fcc(c.key), c.value);
        EXPECT_EQ(T_BTREMOTE_u32ViewKeyDef(c.cls, c.column), c.expected) << c.key << " = " << c.value;
    }
}

TEST_F(RemoteAssignments, ANormal2DMenuKeyNeverIndexesPastItsTable) {
    linkUp();
    set("SICE", 1);
    set("SK93", 9);  // Pescal + in the ten ice choices; the normal 2D table has seven
    set("SICE", 0);
    view(21);
    clearMail();
    // The 9 was valid when it was stored and became too large only when the ice mode went off. A
    // check at the time of writing is therefore not enough: the key press has to compare the
    // choice with the table it is about to use.
    tap(REMOTE_KEY_MENU);
    const auto open = only(drain(M_MENU), CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].as<MSG_ACTIVATE_SINGLE_CENTERED_MENU>().pSingleCenteredMenuName,
              Sonar_TwoD_Display_Frequency)
        << "the default of the 2D menu key";
}

TEST_F(RemoteAssignments, HeldMarkWithAStoredChoiceOutOfRangePowersOff) {
    linkUp();
    set("SK01", 77);
    clearMail();
    // 77 is outside the table, so the hold falls back to choice 0, which switches the unit off.
    // The shutdown mail must come while the key is still down.
    button(REMOTE_KEY_MARK, REMOTE_KEY_PRESS, 0);
    std::vector<Mail> all;
    ASSERT_TRUE(gather(
        M_KEYB, &all, [](const std::vector<Mail>& m) { return !only(m, CMD_ID_INITIATE_SHUTDOWN).empty(); }));
    // The message is copied because the filtered list is a temporary that is gone at the end of
    // the statement; a reference into it would be left dangling.
    const MSG_INITIATE_SHUTDOWN s = only(all, CMD_ID_INITIATE_SHUTDOWN)[0].as<MSG_INITIATE_SHUTDOWN>();
    EXPECT_TRUE(s.bPowerOff);
    EXPECT_FALSE(s.bReset);
    button(REMOTE_KEY_MARK, REMOTE_KEY_RELEASE, 1500);
}

// The choices are written while the fixture is being set up, so they are already in the database
// when the hello makes the task build its menus. That is the moment at which unsuitable choices
// are corrected.
class RemoteStoredChoices : public RemoteTask {
    void preset() override {
        put("SK13", 0);
        put("SK63", 3);
        put("YST3", 31);
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(RemoteStoredChoices);

TEST_F(RemoteStoredChoices, MenusCorrectChoicesTheyDoNotOfferAndListTheRest) {
    generic(BLUETOOTH_TYPE_HELLO, 0);
    EXPECT_EQ(fetch("SK13"), 1u) << "the 2D menu key does not offer the display frequency";
    // For SK13 the map entry is 5 plus the choice. The stored 0 is entry 5, which this menu does
    // not offer; the corrected 1 is entry 6, and the check mark has to move with it.
    EXPECT_TRUE(T_BTREMOTE_sMenuMapEntry(6).bIsSelected);
    EXPECT_FALSE(T_BTREMOTE_sMenuMapEntry(5).bIsSelected);
    EXPECT_EQ(fetch("SK63"), 0u) << "no Premium card: no aerial overlay";
    std::vector<U32> menuKey2D;
    for (const Mail& m : only(drain(M_MENU), CMD_ID_REGISTER_MENU_ITEM)) {
        const auto& a = m.as<MSG_ADD_MENU_ITEM>();
        // Only the check boxes of the 2D menu-key submenu are collected. Their context is the map
        // entry number, so the list should be 6 to 11: choices 1 to 6, without entry 5.
        if (a.pSubMenuName == Remote_Sonar_2D_Menu && a.descriptor.control == M_CHECK_BOX)
            menuKey2D.push_back(a.descriptor.parameters.checkList.context);
    }
    EXPECT_EQ(menuKey2D, (std::vector<U32>{6, 7, 8, 9, 10, 11}));

    set("YST3", 0);
    bool removed = false;
    for (const Mail& m : only(drain(M_MENU), CMD_ID_UNREGISTER_MENU_ITEM)) {
        const auto& r = m.as<MSG_REMOVE_MENU>();
        removed |= r.pSubMenuName == Remote_Wireless_Remote && r.pMenuName == Remote_Sonar_VK;
    }
    EXPECT_TRUE(removed) << "no side-looking transducer: no VK menu";
}

TEST_F(RemoteAssignments, SelectingACheckBoxPublishesTheKeyAndClearsTheOthers) {
    // The entry numbers below hold only while entry 84 belongs to SK01, so the test stops here if
    // the map has been rearranged. The entries of SK01 begin at 83, which makes 84 choice 1.
    ASSERT_EQ(T_BTREMOTE_sMenuMapEntry(84).fcid, FCC("SK01"));
    EXPECT_TRUE(T_BTREMOTE_bIsSelected(83));
    EXPECT_TRUE(T_BTREMOTE_bSelect(84));  // MOB under "Mark (Press and Hold)"
    EXPECT_EQ(fetch("SK01"), 1u);
    // Notices of earlier writes may still be on their way to the task; the last one wins.
    sync();
    // Selecting writes the database key; the check marks follow when the task handles the notice
    // of that write. The old mark at 83 must go and 85 must stay clear.
    EXPECT_TRUE(eventually([] {
        return !T_BTREMOTE_bIsSelected(83) && T_BTREMOTE_bIsSelected(84) && !T_BTREMOTE_bIsSelected(85);
    }));
    EXPECT_EQ(T_BTREMOTE_u32ViewKeyDef(REMOTE_VIEW_SONAR_VK, 7), 1u);
    // BT_MENU_COUNT is one past the last entry and must be refused both for selecting and for
    // asking.
    EXPECT_FALSE(T_BTREMOTE_bSelect(BT_MENU_COUNT));
    EXPECT_FALSE(T_BTREMOTE_bIsSelected(BT_MENU_COUNT));
}

TEST_F(RemoteAssignments, FactoryResetRestoresTheDefaultsAndTheirCheckMarks) {
    for (auto [key, value] : {std::pair{"SK23", 3u}, std::pair{"SK84", 0u}, std::pair{"SK03", 0u}})
        setId(fcc(key), value);
    // Confirms that the changed choice had taken effect, so that the clear marks after the reset
    // really come from the reset.
    EXPECT_TRUE(T_BTREMOTE_bIsSelected(132));
    command(CMD_ID_RESET_POS);
    EXPECT_EQ(fetch("SK23"), 1u);
    EXPECT_EQ(fetch("SK84"), 2u);
    EXPECT_EQ(fetch("SK03"), 2u);
    // The entries match the restored values: SK23 goes from 3 to 1, so the mark moves from entry
    // 28 to 26, SK84 from 98 to 100 and SK03 from 132 to 134.
    for (U32 entry : {26u, 100u, 134u}) EXPECT_TRUE(T_BTREMOTE_bIsSelected(entry)) << entry;
    for (U32 entry : {28u, 98u, 132u}) EXPECT_FALSE(T_BTREMOTE_bIsSelected(entry)) << entry;
}

// ---- pairing and drawing ----

TEST_F(RemoteKeys, PairingShowsTheInstructionsUntilTheDongleReportsNormal) {
    generic(BLUETOOTH_TYPE_HELLO, 0);
    clearMail();
    vRunAsTask(kTestTasks[1], [] { T_BTREMOTE_vSyncNewRemote(); });
    ASSERT_TRUE(G_TRUETYPE_bInit());
    const auto tx = requests(drain(M_NMEA));
    ASSERT_EQ(tx.size(), 1u);
    EXPECT_EQ(tx[0], std::make_pair((U32)BLUETOOTH_TYPE_SET_MODE, (U32)REMOTE_MODE_PAIRING));
    EXPECT_TRUE(hasLayer(drain(M_VIEW), CMD_ID_REGISTER_LAYER, INFO_BT_CONF_LAYER));
    vRunAsTask(kTestTasks[1], [] {
        Canvas canvas(800, 480);
        T_BTREMOTE_vRenderSyncMessage(canvas.bitmap(), nullptr);
        EXPECT_FALSE(canvas.Changed().empty()) << "the instructions are drawn";
    });
    // Normal mode ends the pairing and, unlike in ordinary running, links the remote without a
    // key.
    status("05");
    EXPECT_EQ(fetch("IBTR"), 1u) << "pairing links the remote";
    std::vector<Mail> viewMail;
    // The registration of the instructions was already drained above, so the one awaited here
    // belongs to the confirmation that takes their place on the same layer.
    ASSERT_TRUE(gather(M_VIEW, &viewMail, [](const std::vector<Mail>& m) {
        return hasLayer(m, CMD_ID_UNREGISTER_LAYER, INFO_BT_CONF_LAYER) &&
               hasLayer(m, CMD_ID_REGISTER_LAYER, INFO_BT_CONF_LAYER);
    }));
    // viewMail is deliberately not cleared. The first removal is that of the instructions, the
    // second that of the confirmation, so the count has to reach 2 over the whole list.
    ASSERT_TRUE(gather(M_VIEW, &viewMail, [](const std::vector<Mail>& m) {
        int unregistered = 0;
        for (const Mail& x : only(m, CMD_ID_UNREGISTER_LAYER))
            unregistered += x.as<MSG_UNREGISTER_LAYER>().layer == INFO_BT_CONF_LAYER;
        return unregistered == 2;
    })) << "the confirmation of pairing goes after its two seconds";
}

TEST_F(RemoteKeys, RenderersDrawWithAndWithoutData) {
    linkUp();
    generic(BLUETOOTH_TYPE_HB, 15);
    // BDEP holds the code of another key, so the depth drawn is the 12.5 written to IDEP.
    put("BDEP", FCC("IDEP"));
    H_DATABASE_bUpdateValueFloat(FCC("IDEP"), 12.5f, P_NORMAL);
    ASSERT_TRUE(G_TRUETYPE_bInit());
    vRunAsTask(kTestTasks[1], [] {
        Canvas canvas(800, 480);
        T_BTREMOTE_vDrawRemoteInfoLayer(canvas.bitmap(), nullptr);
        EXPECT_FALSE(canvas.Changed().empty());
        // The red gauge of battery 15: 11 pixels from the bottom of the frame.
        EXPECT_EQ(canvas.At(778, 411), gCOLOR_pcolColorTable[36]);
        // Rows 411 to 421 are the 11 pixels of battery level 15, counting upwards. The row above,
        // 422, must no longer be red, which fixes the height exactly.
        EXPECT_EQ(canvas.At(778, 421), gCOLOR_pcolColorTable[36]);
        EXPECT_NE(canvas.At(778, 422), gCOLOR_pcolColorTable[36]);
        Canvas box(800, 480);
        T_BTREMOTE_vRenderMessageBox(box.bitmap(), nullptr);
        EXPECT_TRUE(box.Changed().empty()) << "no confirmation: nothing drawn";
    });
}

}  // namespace

// ---- with the menu task ----

// The remote task's state and the menu task's stay in their modules, as on the unit.
class RemoteWithMenu : public RemoteTask {
protected:
    // Once the menu task runs it takes the mail from M_MENU itself, so these tests check the
    // settings in the database instead of draining that mailbox. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void startMenuTask() {
        L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
        ASSERT_EQ(L_TASK_Start(MENUTASK), lsSUCCESS);
        syncMenu();
    }
    static void syncMenu() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_MENU, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
};

TESSIX_PROCESS_PER_TEST(RemoteWithMenu);

// The plus and minus keys open the view's hot-menu item in the single-centred menu and step its
// setting with cursor keys; the menu key steps a selector the remote registers itself.
TEST_F(RemoteWithMenu, KeysStepSettingsThroughTheSingleCenteredMenu) {
    startMenuTask();
    static const MENU_LIMITS kLimits[] = {{U_NONE, 1, 20, 1}};
    put("SSS2", 10);
    ASSERT_TRUE(U_MENU_bRegisterEskerritMenu((LAYER_ID)21, SPLIT_FULL_WINDOW));
    ASSERT_TRUE(U_MENU_bRegisterHotProgBarMenu(Sonar_TwoD_Sensitivity, nullptr, MENU_SENSITIVITY, FCC("SSS2"),
                                               kLimits, nullptr, nullptr, nullptr, M_BASIC, (LAYER_ID)21,
                                               SPLIT_FULL_WINDOW));
    // The registrations go through the menu task's mailbox. Waiting here makes sure the item
    // exists before the first plus key asks for it.
    syncMenu();
    linkUp();
    view(21);
    struct Step {
        REMOTE_KEY key;
        U32 expected;
    };
    // The setting starts at 10. The first plus both opens the menu and steps, giving 11; the next
    // gives 12 and the minus goes back to 11.
    const Step steps[] = {{REMOTE_KEY_PLUS, 11}, {REMOTE_KEY_PLUS, 12}, {REMOTE_KEY_MINUS, 11}};
    U32 t = 1000;
    // The menu task takes no left or right key in the first half second of its clock.
    ASSERT_TRUE(eventually([] { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds() > 600; }));
    for (const Step& s : steps) {
        button(s.key, REMOTE_KEY_PRESS, t);
        button(s.key, REMOTE_KEY_RELEASE, t + 50);
        t += 200;
        syncMenu();
        EXPECT_TRUE(eventually([&] { return fetch("SSS2") == s.expected; })) << fetch("SSS2");
    }

    // "Sonar" on the menu key in a WK view: an Off/On selector of "SSEN" the remote registers.
    put("SSEN", 1);
    set("SK23", 3);
    view(23);
    // The selector has only 0 and 1. The stored 1 is its last value, so the forward step of the
    // menu key must loop to 0.
    tap(REMOTE_KEY_MENU, 20000);
    syncMenu();
    EXPECT_TRUE(eventually([] { return fetch("SSEN") == 0; })) << "On wraps round to Off";
}

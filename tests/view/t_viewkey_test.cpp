/*
 * Runs the view-key task against the live view and keyboard tasks: typed keys travel through the
 * key device, commands go straight to the M_VIEWKEY mailbox, and results are read back from the
 * database and the displayed page. A test first registers coloured views, then sets the state in
 * CCST and the saved view in SVEW, and then sends CMD_ID_RUN_SYSTEM. That order matters, because
 * the first start picks its view from what it finds at that moment. Key presses and waits for a
 * picture move a test clock forward, so holds and redraws follow it.
 */
#include "view/t_viewkey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "fixtures/key_device.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "menu/u_menu.h"
#include "platform/dd_keyboard.h"
#include "runtime/system_state.h"
#include "view/u_keyboard.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::layerColour;
using tessix_test::TestClock;

// The view, view-key and keyboard tasks, with keys typed into the key device.
class ViewKeys : public tessix_test::ViewTaskTest {
protected:
    // The base SetUp has to run first, since it creates the m_root folder the key device is opened
    // in and starts the view task. Each of the two tasks here is waited for through its database
    // entry; the null pointer means the value is not wanted, just whether the entry can be
    // fetched.
    void SetUp() override {
        ViewTaskTest::SetUp();
        m_keys = std::make_unique<KeyDevice>(m_root->path());
        L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
        L_MBOX_DefineSema(M_VIEWKEY, SEMA_MBOX_VIEWKEY);
        ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); }));
        ASSERT_EQ(L_TASK_Start(VIEWKEYTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TVKY"), nullptr); }));
    }

    // An empty state leaves CCST unwritten, which is how the case without a state is made.
    static void setState(std::optional<SYSTEM_STATE> state) {
        if (state) H_DATABASE_bUpdateValueU32(FCC("CCST"), *state, P_NORMAL);
    }

    // The send blocks until the view-key task has dealt with the command, so a test may check the
    // outcome right after it. The message stays with the sender and is freed here.
    static void send(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_SendWait(M_VIEWKEY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    // Returns once the keyboard task has seen the key go down, so a following release cannot
    // overtake it. A failed ASSERT leaves just this helper, and the calling test carries on.
    void press(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        m_clock.advance(100);
    }
    void release(U32 raw) {
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
        m_clock.advance(100);
    }
    void tap(U32 raw) {
        press(raw);
        release(raw);
    }

    // The view is current and its picture is on the screen.
    static bool showing(LAYER_ID view) {
        // Both checks are needed: CVEW can change before the redraw, and layerColour repeats every
        // 29 layer numbers. The pixel is the middle of the 800 by 480 page, which a full-window
        // view fills with its colour.
        return TestClock::advanceUntil(
            [&] { return currentView() == view && shownPixel(400, 240) == layerColour(view); }, 10000);
    }

    std::unique_ptr<KeyDevice> m_keys;
    TestClock m_clock;  // scans, holds and redraws follow the tasks' timers
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(ViewKeys);
TESSIX_PROCESS_PER_TEST(FirstView);

TEST_F(ViewKeys, ViewAndExitStepThroughTheShownViews) {
    for (LAYER_ID v : {SONAR_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY, CHART_VIEW_PRIORITY,
                       CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY})
        ASSERT_TRUE(regView(v));
    // The overlay is registered without the fill flag, so it leaves the middle pixel alone. No
    // step below expects it, as the keys must pass over overlays.
    ASSERT_TRUE(regOverlay(MAIN_MENU_LAYER, USED_BY_ALL));
    setState(STATE_NORMAL_RUN);
    H_DATABASE_bUpdateValueS32(FCC("SVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    send(CMD_ID_RUN_SYSTEM);
    ASSERT_TRUE(showing(CHART_VIEW_PRIORITY));

    // The steps build on each other, each starting at the view the previous one reached. Three
    // steps forward and three back end on the chart view again.
    const struct {
        U32 key;
        LAYER_ID then;
    } kSteps[] = {
        {DKEY_VIEW, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},
        {DKEY_VIEW, SONAR_VIEW_PRIORITY},  // wraps
        {DKEY_VIEW, SONAR_ZOOM_VIEW_PRIORITY},
        {DKEY_EXIT, SONAR_VIEW_PRIORITY},
        {DKEY_EXIT, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},  // wraps back
        {DKEY_EXIT, CHART_VIEW_PRIORITY},
    };
    for (const auto& step : kSteps) {
        tap(step.key);
        EXPECT_TRUE(showing(step.then)) << "expected view " << step.then << ", showing " << currentView();
    }
}

TEST_F(ViewKeys, HiddenViewsAreSkipped) {
    // The entry exists with the value 1 before the view that names it as display key is
    // registered, so the zoom view starts out shown.
    H_DATABASE_bUpdateEverythingU32(FCC("SVSZ"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVSZ")));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    setState(STATE_NORMAL_RUN);
    H_DATABASE_bUpdateValueS32(FCC("SVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
    send(CMD_ID_RUN_SYSTEM);
    ASSERT_TRUE(showing(SONAR_VIEW_PRIORITY));
    tap(DKEY_VIEW);
    EXPECT_TRUE(showing(SONAR_ZOOM_VIEW_PRIORITY));
    tap(DKEY_EXIT);
    EXPECT_TRUE(showing(SONAR_VIEW_PRIORITY));

    H_DATABASE_bUpdateValueU32(FCC("SVSZ"), 0, P_NORMAL);
    // Lets the view task work off its waiting mail before the key is typed, so that the step is
    // taken with the zoom view already hidden.
    sync();
    tap(DKEY_VIEW);
    EXPECT_TRUE(showing(CHART_VIEW_PRIORITY));
    tap(DKEY_VIEW);
    EXPECT_TRUE(showing(SONAR_VIEW_PRIORITY));
    tap(DKEY_EXIT);
    EXPECT_TRUE(showing(CHART_VIEW_PRIORITY));
}

TEST_F(ViewKeys, HoldingViewOpensTheViewSelectionMenu) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    // Names M_MENU as the menu's mailbox, so the test can receive the menu mail itself in the loop
    // below.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    setState(STATE_NORMAL_RUN);
    H_DATABASE_bUpdateValueS32(FCC("SVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
    send(CMD_ID_RUN_SYSTEM);
    ASSERT_TRUE(showing(SONAR_VIEW_PRIORITY));

    // In the point-of-sale state only once a person has pressed a key.
    const struct {
        SYSTEM_STATE state;
        BOOLEAN personPressed;
        bool opens;
    } kCases[] = {
        {STATE_NORMAL_RUN, FALSE, true},
        {STATE_POINT_OF_SALE, FALSE, false},
        {STATE_POINT_OF_SALE, TRUE, true},
    };
    LAYER_ID expected = SONAR_VIEW_PRIORITY;
    for (const auto& c : kCases) {
        setState(c.state);
        H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), c.personPressed, P_NORMAL);
        press(DKEY_VIEW);
        // Opening ends with the activation. Not opening is checked over the hold time and a
        // little more.
        if (!c.opens) m_clock.advance(1400);
        std::vector<CMD_ID> mail;
        U32 activated = 0;
        // The timeout applies to each message, and a null return ends the loop. A case that opens
        // normally leaves through the activation instead.
        while (MsgHeader* m = L_MBOX_ReceiveWaitTicks(M_MENU, c.opens ? 30000 : 200)) {
            const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            mail.push_back(g->Cmd);
            if (g->Cmd == CMD_ID_ACTIVATE_HOT_MENU)
                activated = reinterpret_cast<MSG_ACTIVATE_HOT_MENU*>(m)->u32view;
            // Worked out before the mail is given back, because g points into the same message.
            const bool last = g->Cmd == CMD_ID_ACTIVATE_HOT_MENU;
            H_MEMORY_vDumpMail(m);
            if (last) break;
        }
        if (c.opens) {
            // The menu is removed (35 views, 4 NMEA 2000 items, 4 groups), built from its hot menu
            // on, then opened.
            const auto built = std::find(mail.begin(), mail.end(), CMD_ID_REGISTER_HOT_MENU);
            // Also covers an empty mail list, for which the distance and mail.back() below would
            // be meaningless.
            ASSERT_NE(built, mail.end());
            // 35 + 4 + 4 = 43. Position and count together show that nothing but removals came
            // before the hot menu.
            EXPECT_EQ(built - mail.begin(), 43);
            EXPECT_EQ(std::count(mail.begin(), built, CMD_ID_UNREGISTER_MENU_ITEM), 43);
            EXPECT_EQ(std::count(built, mail.end(), CMD_ID_UNREGISTER_MENU_ITEM), 0);
            EXPECT_EQ(mail.back(), CMD_ID_ACTIVATE_HOT_MENU);
            EXPECT_EQ(activated, (U32)VIRTUAL_DISPLAY_VIEW_LAYER);
        } else {
            EXPECT_TRUE(mail.empty());
        }
        // Without a menu taking the keys, the release still moves on.
        release(DKEY_VIEW);
        // With two views each release flips between them, so the three cases end on chart, sonar
        // and chart.
        expected = expected == SONAR_VIEW_PRIORITY ? CHART_VIEW_PRIORITY : SONAR_VIEW_PRIORITY;
        EXPECT_TRUE(showing(expected));
    }
}

// One start situation. An empty state or saved view means the database entry is not written; the
// name becomes the test's suffix, so it must stay alphanumeric and unique.
struct StartCase {
    const char* name;
    std::optional<SYSTEM_STATE> state;
    std::optional<LAYER_ID> saved;
    LAYER_ID expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartCase.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstView : public ViewKeys, public ::testing::WithParamInterface<StartCase> {};

TEST_P(FirstView, FollowsTheSavedViewAndTheState) {
    const StartCase& c = GetParam();
    for (LAYER_ID v : {SONAR_ZOOM_VIEW_PRIORITY, CHART_VIEW_PRIORITY, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY})
        ASSERT_TRUE(regView(v));
    // Set beforehand so that a start which leaves the view alone is recognisable: the diagnostic
    // and inline test cases expect exactly this view.
    T_VIEWKEY_vSetBackgroundLayer(SONAR_ZOOM_VIEW_PRIORITY);
    setState(c.state);
    if (c.saved) H_DATABASE_bUpdateValueS32(FCC("SVEW"), *c.saved, P_NORMAL);
    send(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(currentView(), c.expected);
    // Only the first system start chooses.
    setState(STATE_NORMAL_RUN);
    // The second start must be offered a saved view other than the expected one, or a repeated
    // choice would go unnoticed. Chart serves unless chart is expected, as in the Normal case,
    // where the combined view replaces it.
    H_DATABASE_bUpdateValueS32(FCC("SVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    if (c.expected == CHART_VIEW_PRIORITY)
        H_DATABASE_bUpdateValueS32(FCC("SVEW"), CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, P_NORMAL);
    send(CMD_ID_RUN_SYSTEM);
    EXPECT_EQ(currentView(), c.expected);
}

// Chart is saved in all cases but one, yet just the normal run follows it. Without a state, at the
// point of sale or with nothing saved, the combined view is expected.
INSTANTIATE_TEST_SUITE_P(
    States, FirstView,
    ::testing::Values(
        StartCase{"NoState", std::nullopt, CHART_VIEW_PRIORITY, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},
        StartCase{"Normal", STATE_NORMAL_RUN, CHART_VIEW_PRIORITY, CHART_VIEW_PRIORITY},
        StartCase{"NormalNothingSaved", STATE_NORMAL_RUN, std::nullopt,
                  CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},
        StartCase{"PointOfSale", STATE_POINT_OF_SALE, CHART_VIEW_PRIORITY,
                  CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},
        StartCase{"Diagnostic", STATE_DIAGNOSTIC, CHART_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY},
        StartCase{"InlineTest", STATE_INLINE_TEST, CHART_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(ViewKeys, ShutdownKeepsTheViewOfARun) {
    const struct {
        SYSTEM_STATE state;
        bool kept;
    } kCases[] = {{STATE_NORMAL_RUN, true},
                  {STATE_SIMULATION, true},
                  {STATE_PLAYBACK, true},
                  {STATE_POINT_OF_SALE, false},
                  {STATE_DIAGNOSTIC, false}};
    S32 view = SONAR_VIEW_PRIORITY;
    // Registers the five views after sonar, one for each case below.
    for (S32 v = view + 1; v <= view + 5; v++) ASSERT_TRUE(regView((LAYER_ID)v));
    for (const auto& c : kCases) {
        setState(c.state);
        // Clearing the saved view and moving to a new one on every pass keeps an earlier result
        // from passing as this one. The first pass expects sonar + 1; the fourth expects the 0 to
        // remain.
        H_DATABASE_bUpdateValueS32(FCC("SVEW"), 0, P_NORMAL);
        T_VIEWKEY_vSetBackgroundLayer((LAYER_ID)++view);
        send(CMD_ID_SHUTDOWN);
        // Starts at -1 so that an unwritten result cannot be taken for the cleared value 0.
        S32 saved = -1;
        ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("SVEW"), &saved));
        EXPECT_EQ(saved, c.kept ? view : 0) << "state " << c.state;
    }
}

TEST_F(ViewKeys, FactoryResetShowsTheChartAndImagingView) {
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY));
    // The first reset must leave the chart view in place, so the change after the second one is
    // due to the normal run state.
    setState(STATE_INLINE_TEST);
    T_VIEWKEY_vSetBackgroundLayer(CHART_VIEW_PRIORITY);
    send(CMD_ID_RESET_POS);
    EXPECT_EQ(currentView(), CHART_VIEW_PRIORITY);
    setState(STATE_NORMAL_RUN);
    send(CMD_ID_RESET_POS);
    EXPECT_TRUE(showing(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY));
}

}  // namespace

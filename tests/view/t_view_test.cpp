#include "view/t_view.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include "fixtures/test_runtime.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "runtime/system_state.h"
#include "texts/u_text_view.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::DrawCall;
using tessix_test::DrawLog;
using tessix_test::eventually;
using tessix_test::kFill;
using tessix_test::kMarker;
using tessix_test::layerColour;
using tessix_test::sleepMs;

class ViewRegistry : public tessix_test::ViewTaskTest {
protected:
    void SetUp() override {
        ViewTaskTest::SetUp();
        regMarker();
    }
    static void show(LAYER_ID view) {
        T_VIEW_vSetBackgroundLayer(view);
        ASSERT_TRUE(eventually([&] { return currentView() == view; }));
    }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(ViewRegistry);
TESSIX_PROCESS_PER_TEST(SplitGeometry);

TEST_F(ViewRegistry, DrawsBackgroundThenItsOverlaysInLayerOrder) {
    ASSERT_TRUE(regOverlay(MAIN_MENU_LAYER, USED_BY_ALL));
    ASSERT_TRUE(regOverlay(INFO_CHART_LAYER, CHART_VIEW_PRIORITY));
    ASSERT_TRUE(regOverlay(INFO_SONAR_VIEW_LAYER, SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    // A layer numbered below the background view is never drawn over it.
    ASSERT_TRUE(regOverlay((LAYER_ID)30, USED_BY_ALL));
    EXPECT_TRUE(T_VIEW_bIsLayerActive(CHART_VIEW_PRIORITY));
    EXPECT_FALSE(T_VIEW_bIsLayerActive(SONAR_ZOOM_VIEW_PRIORITY));

    show(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()), (std::vector<LAYER_ID>{SONAR_VIEW_PRIORITY, (LAYER_ID)30,
                                                        INFO_SONAR_VIEW_LAYER, MAIN_MENU_LAYER}));
    show(CHART_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()),
              (std::vector<LAYER_ID>{CHART_VIEW_PRIORITY, INFO_CHART_LAYER, MAIN_MENU_LAYER}));
    EXPECT_EQ(shownPixel(400, 240), layerColour(CHART_VIEW_PRIORITY));
}

TEST_F(ViewRegistry, RefusesDuplicatesAndMixedPanes) {
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    EXPECT_FALSE(reg(CHART_VIEW_PRIORITY, USED_BY_NONE, 999));

    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP1")));
    EXPECT_FALSE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP2")));  // other split key
    EXPECT_FALSE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_FULL_WINDOW, FCC("SSP1")));
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP1")));
    EXPECT_FALSE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP1")));
    // A split pane cannot join a full-window layer either.
    EXPECT_FALSE(regView(CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));

    show(CHART_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()), std::vector<LAYER_ID>{CHART_VIEW_PRIORITY});
    show(CHART_PLUS_2D_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()),
              (std::vector<LAYER_ID>{CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY}));
}

TEST_F(ViewRegistry, RemovingTheHeadPaneKeepsTheChainInPlace) {
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP1")));
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP1")));
    ASSERT_TRUE(regView(CHART_PLUS_VK_VIEW_PRIORITY));
    ASSERT_TRUE(regOverlay(INFO_CHART_2D_LAYER, CHART_PLUS_2D_VIEW_PRIORITY));
    show(CHART_PLUS_VK_VIEW_PRIORITY);

    ASSERT_TRUE(unreg(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_FALSE(unreg(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    EXPECT_FALSE(unreg(CHART_VIEW_PRIORITY));
    show(CHART_PLUS_2D_VIEW_PRIORITY);
    std::vector<DrawCall> calls = frame();
    ASSERT_EQ(layersOf(calls), (std::vector<LAYER_ID>{CHART_PLUS_2D_VIEW_PRIORITY, INFO_CHART_2D_LAYER}));
    EXPECT_EQ(calls[0].drawWindowType, SPLIT_RIGHT_WINDOW);

    // The chain after it is still reached.
    show(CHART_PLUS_VK_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()), std::vector<LAYER_ID>{CHART_PLUS_VK_VIEW_PRIORITY});
    ASSERT_TRUE(unreg(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
    EXPECT_FALSE(T_VIEW_bIsLayerActive(CHART_PLUS_2D_VIEW_PRIORITY));
    EXPECT_EQ(layersOf(frame()), std::vector<LAYER_ID>{CHART_PLUS_VK_VIEW_PRIORITY});
}

TEST_F(ViewRegistry, UnregisteringTheCurrentViewAdvancesToTheNextShown) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    show(SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(unreg(SONAR_VIEW_PRIORITY));
    EXPECT_EQ(currentView(), CHART_VIEW_PRIORITY);
    EXPECT_EQ(T_VIEW_eCurrentLayer(), CHART_VIEW_PRIORITY);
}

// Moving on from a view that went missing must not undo a view another task chose meanwhile.
TEST_F(ViewRegistry, MovingOnKeepsAViewChosenMeanwhile) {
    for (LAYER_ID v : {SONAR_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY, CHART_VIEW_PRIORITY})
        ASSERT_TRUE(regView(v));
    show(SONAR_VIEW_PRIORITY);
    // The notice of that choice handled first: handled after the next write, it would read the
    // stored view, the one chosen meanwhile, and take it before the move on.
    sync();
    // The choice whose notice has not reached the view task yet.
    H_DATABASE_bUpdateValueU32Except(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL, M_VIEW);
    T_VIEW_vSetNextBackgroundLayer();
    EXPECT_EQ(currentView(), CHART_VIEW_PRIORITY);
    EXPECT_EQ(T_VIEW_eCurrentLayer(), CHART_VIEW_PRIORITY);
    // With nothing chosen meanwhile it moves on.
    T_VIEW_vSetNextBackgroundLayer();
    EXPECT_EQ(currentView(), SONAR_VIEW_PRIORITY);  // wraps
}

// The first view of a start may belong to a task that registers it later (the chart views come
// with the first GPS fix): the refresh shows another meanwhile, and the chosen one once it is
// registered; a view chosen in between (a key, a task's switch) stands instead.
TEST_F(ViewRegistry, AViewChosenBeforeItIsRegisteredIsShownWhenItIs) {
    struct Case {
        const char* name;
        void (*meanwhile)();
        LAYER_ID expected;
    };
    const Case cases[] = {
        {"NothingChosenMeanwhile", [] {}, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY},
        {"ViewKeyMeanwhile",
         [] {
             T_VIEW_vSetNextBackgroundLayer();
             T_VIEW_vMarkViewChanged();
         },
         CHART_VIEW_PRIORITY},
        {"ATaskChoseMeanwhile", [] { T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY); }, SONAR_VIEW_PRIORITY},
        // Its notice not come yet when the view is registered.
        {"ATaskChoseMeanwhileUnheard",
         [] { H_DATABASE_bUpdateValueU32Except(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL, M_VIEW); },
         CHART_VIEW_PRIORITY},
    };
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_VIEW_vWriteCurrentView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        frame();
        ASSERT_EQ(currentView(), SONAR_VIEW_PRIORITY) << "shown meanwhile";
        c.meanwhile();
        ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP6")));
        ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP6")));
        sync();
        EXPECT_EQ(currentView(), c.expected);
        EXPECT_EQ(layersOf(frame()).front(), c.expected);
        show(SONAR_VIEW_PRIORITY);
        ASSERT_TRUE(unreg(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
        ASSERT_TRUE(unreg(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW));
    }
}

// As the start has it: the chosen view is missing while only the splash screen is registered,
// which is shown meanwhile; the splash goes, the refresh moves on from it to a view registered
// later; the chosen one still comes when it is registered.
TEST_F(ViewRegistry, AViewAwaitedStaysAwaitedWhileTheViewsShownMeanwhileGo) {
    ASSERT_TRUE(regView(STARTUP_SPLASH_VIEW_PRIORITY));
    show(STARTUP_SPLASH_VIEW_PRIORITY);
    T_VIEW_vWriteCurrentView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    frame();
    ASSERT_EQ(currentView(), STARTUP_SPLASH_VIEW_PRIORITY) << "shown meanwhile";
    ASSERT_TRUE(unreg(STARTUP_SPLASH_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    frame();
    ASSERT_EQ(currentView(), CHART_VIEW_PRIORITY);
    ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP6")));
    sync();
    EXPECT_EQ(currentView(), CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
}

// At a start the view-key task writes the chosen view twice (its start, and the simulator's
// position reset). A refresh may fall between: it finds the view missing, awaits it and moves on.
// The second write lands before the move on and must not forget the view, or it never comes.
TEST_F(ViewRegistry, AViewChosenAgainWhileTheRefreshLeavesItIsStillShownWhenRegistered) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    show(SONAR_VIEW_PRIORITY);
    T_VIEW_vWriteCurrentView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    sync();
    // The refresh's steps, with the second write between them.
    T_VIEW_vAwaitView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    T_VIEW_vWriteCurrentView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    T_VIEW_vSetNextBackgroundLayer();
    ASSERT_EQ(currentView(), SONAR_VIEW_PRIORITY) << "shown meanwhile";
    ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP6")));
    sync();
    EXPECT_EQ(currentView(), CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    // Another view chosen still forgets it.
    show(SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(unreg(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    T_VIEW_vAwaitView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    T_VIEW_vWriteCurrentView(SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(regView(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP6")));
    sync();
    EXPECT_EQ(currentView(), SONAR_VIEW_PRIORITY);
}

TEST_F(ViewRegistry, DisplayKeyHidesAndShowsAView) {
    for (FOURCHARID key : {FCC("SVSO"), FCC("SVNA"), FCC("SVSZ")})
        H_DATABASE_bUpdateEverythingU32(key, 1, P_DEFAULT_SETTING, D_UNKNOWN, Views, DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVSO")));
    ASSERT_TRUE(regView(SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVSZ")));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVNA")));
    // A display key that does not exist leaves the view hidden.
    ASSERT_TRUE(regView(SKYVIEW_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVXX")));
    show(SONAR_VIEW_PRIORITY);

    H_DATABASE_bUpdateValueU32(FCC("SVSZ"), 0, P_NORMAL);
    sync();
    EXPECT_EQ(T_VIEW_eNextBackgroundLayer(), CHART_VIEW_PRIORITY);
    show(CHART_VIEW_PRIORITY);
    EXPECT_EQ(T_VIEW_eNextBackgroundLayer(), SONAR_VIEW_PRIORITY);  // wraps, skipping 45

    H_DATABASE_bUpdateValueU32(FCC("SVSZ"), 1, P_NORMAL);
    sync();
    show(SONAR_VIEW_PRIORITY);
    EXPECT_EQ(T_VIEW_eNextBackgroundLayer(), SONAR_ZOOM_VIEW_PRIORITY);

    // A hidden current view is left for the first shown one at the next frame.
    H_DATABASE_bUpdateValueU32(FCC("SVSO"), 0, P_NORMAL);
    sync();
    frame();
    EXPECT_EQ(currentView(), SONAR_ZOOM_VIEW_PRIORITY);

    // The factory reset shows every view again.
    auto* reset = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
    reset->Cmd = CMD_ID_RESET_POS;
    L_MBOX_SendWait(M_VIEW, &reset->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(reset);
    U32 shown = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SVSO"), &shown));
    EXPECT_EQ(shown, 1u);
}

TEST_F(ViewRegistry, WithoutAShownViewThePageIsPlainAndOverlaysForAllViewsAreDrawn) {
    EXPECT_EQ(T_VIEW_eNextBackgroundLayer(), NO_VIEW_PRIORITY);
    ASSERT_TRUE(regOverlay(ALARM_LAYER, USED_BY_ALL));
    ASSERT_TRUE(regOverlay(INFO_CHART_LAYER, CHART_VIEW_PRIORITY));
    EXPECT_EQ(layersOf(frame()), std::vector<LAYER_ID>{ALARM_LAYER});
    EXPECT_EQ(shownPixel(10, 10), gCOLOR_pcolColorTable[34]);
    EXPECT_EQ(currentView(), NO_VIEW_PRIORITY);
    // No view to move to: the task stays idle instead of redrawing for ever.
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    sleepMs(300);
    EXPECT_LE(DD_DISPLAY_PC_u32PanCount(), pans + 1);
}

TEST_F(ViewRegistry, FindsSelectableViewsByName) {
    H_DATABASE_bUpdateEverythingU32(FCC("SVNA"), 0, P_DEFAULT_SETTING, D_UNKNOWN, Split_Position,
                                    DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVNA")));
    char unknown[] = "NO SUCH VIEW";
    EXPECT_EQ(T_VIEW_GetSelectableView(unknown), UNKNOWN_VIEW);
    U32 shown = 1;
    H_DATABASE_bFetchU32(FCC("SVNA"), &shown);
    EXPECT_EQ(shown, 0u);
    char name[] = "SPLIT POSITION";
    EXPECT_EQ(T_VIEW_GetSelectableView(name), CHART_VIEW_PRIORITY);
    H_DATABASE_bFetchU32(FCC("SVNA"), &shown);
    EXPECT_EQ(shown, 1u);
}

TEST_F(ViewRegistry, FollowsViewsWrittenByOthersButNotItsOwnEcho) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    show(CHART_VIEW_PRIORITY);
    sync();  // the echo of the task's own write is handled
    EXPECT_EQ(T_VIEW_eCurrentLayer(), CHART_VIEW_PRIORITY);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
    ASSERT_TRUE(eventually([] { return T_VIEW_eCurrentLayer() == SONAR_VIEW_PRIORITY; }));

    auto* m = static_cast<MSG_LAYER_FROM_HOT*>(H_MEMORY_pvCalloc(1, sizeof(MSG_LAYER_FROM_HOT)));
    m->header.Cmd = CMD_ID_SET_VIEW;
    m->layer = CHART_VIEW_PRIORITY;
    L_MBOX_SendWait(M_VIEW, &m->header.msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
    H_MEMORY_vFree(m);
    EXPECT_EQ(currentView(), CHART_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()), std::vector<LAYER_ID>{CHART_VIEW_PRIORITY});
}

// Mail the menu task received, in order.
std::vector<GENERIC_MESSAGE*> menuMail() {
    std::vector<GENERIC_MESSAGE*> out;
    while (MsgHeader* m = L_MBOX_ReceiveWaitTicks(M_MENU, 100))
        out.push_back(reinterpret_cast<GENERIC_MESSAGE*>(m));
    return out;
}

void dump(const std::vector<GENERIC_MESSAGE*>& mail) {
    for (GENERIC_MESSAGE* m : mail) H_MEMORY_vDumpMail(&m->msghdr);
}

TEST_F(ViewRegistry, OffersViewsAndSplitControlsInTheMenus) {
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SVNA"), 1, P_DEFAULT_SETTING, D_UNKNOWN, Split_Position,
                                    DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0, false, FCC("SVNA")));
    std::vector<GENERIC_MESSAGE*> mail = menuMail();
    ASSERT_EQ(mail.size(), 1u);
    const auto* view = reinterpret_cast<MSG_ADD_MENU_ITEM*>(mail[0]);
    EXPECT_EQ(view->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
    EXPECT_EQ(view->pTabName, Views);
    EXPECT_EQ(view->descriptor.pMenuName, Split_Position);
    EXPECT_EQ(view->descriptor.menuPriority, (MENU_PRIORITY)CHART_VIEW_PRIORITY);
    EXPECT_EQ(view->descriptor.parameters.selector.FourCharId, FCC("SVNA"));
    EXPECT_EQ(view->descriptor.parameters.selector.numberSelections, 2u);
    dump(mail);

    // A pane gets the active-pane selector and, but for the flasher splits, the position slider.
    const struct {
        LAYER_ID layer;
        bool horizontal;
        bool slider;
    } kPanes[] = {{SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, false, false},
                  {CHART_PLUS_2D_VIEW_PRIORITY, false, true},
                  {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, true, true}};
    for (const auto& p : kPanes) {
        ASSERT_TRUE(regView(p.layer, SPLIT_LEFT_WINDOW, FCC("SSP1"), p.horizontal));
        mail = menuMail();
        ASSERT_EQ(mail.size(), p.slider ? 3u : 2u) << "view " << p.layer;
        const auto* hot = reinterpret_cast<MSG_ADD_HOT_MENU*>(mail[0]);
        EXPECT_EQ(hot->header.Cmd, CMD_ID_REGISTER_HOT_MENU);
        EXPECT_EQ(hot->view, p.layer);
        EXPECT_EQ(hot->type, SPLIT_LEFT_WINDOW);
        const auto* pane = reinterpret_cast<MSG_ADD_MENU_ITEM*>(mail[1]);
        EXPECT_EQ(pane->descriptor.pMenuName, Active_Pane);
        EXPECT_EQ(pane->descriptor.parameters.selector.FourCharId, FCC("CVAS"));
        EXPECT_EQ(pane->descriptor.parameters.selector.pSelectionList[0], p.horizontal ? Upper : Left);
        if (p.slider) {
            const auto* slider = reinterpret_cast<MSG_ADD_MENU_ITEM*>(mail[2]);
            EXPECT_EQ(slider->descriptor.pMenuName, Split_Position);
            EXPECT_EQ(slider->descriptor.control, M_SLIDER);
            EXPECT_EQ(slider->descriptor.parameters.slider.FourCharId, FCC("SSP1"));
            EXPECT_EQ(slider->descriptor.parameters.slider.pLimits[0].fMinimum, 20.0f);
            EXPECT_EQ(slider->descriptor.parameters.slider.pLimits[0].fMaximum, 80.0f);
        }
        dump(mail);
    }

    // Removing a pane takes its controls; removing a view takes its entry in "Views".
    ASSERT_TRUE(unreg(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW));
    ASSERT_TRUE(unreg(CHART_VIEW_PRIORITY));
    mail = menuMail();
    ASSERT_EQ(mail.size(), 3u);
    std::vector<MENU_TEXT> removed;
    for (GENERIC_MESSAGE* m : mail) {
        EXPECT_EQ(m->Cmd, CMD_ID_UNREGISTER_MENU_ITEM);
        removed.push_back(reinterpret_cast<MSG_REMOVE_MENU*>(m)->pMenuName);
    }
    EXPECT_EQ(removed, (std::vector<MENU_TEXT>{Split_Position, Active_Pane, Split_Position}));
    EXPECT_EQ(reinterpret_cast<MSG_REMOVE_MENU*>(mail[2])->pTabName, Views);
    dump(mail);
}

// --- Refresh and split panes ---

struct SplitCase {
    const char* name;
    bool horizontal;
    S32 percent;
    WINDOW_LOCATION left, right;
    S32 dividerFrom;  // first divider column or row
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitGeometry : public ViewRegistry, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitGeometry, PanesAndDivider) {
    const SplitCase& c = GetParam();
    H_DATABASE_bUpdateEverythingU32(FCC("SSP1"), (U32)c.percent, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP1"), c.horizontal));
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP1"), c.horizontal));
    show(CHART_PLUS_2D_VIEW_PRIORITY);
    std::vector<DrawCall> calls = frame();
    ASSERT_EQ(calls.size(), 2u);
    auto same = [](const WINDOW_LOCATION& a, const WINDOW_LOCATION& b) {
        return a.s32ClipLeft == b.s32ClipLeft && a.s32ClipTop == b.s32ClipTop &&
               a.s32ClipRight == b.s32ClipRight && a.s32ClipBottom == b.s32ClipBottom;
    };
    EXPECT_EQ(calls[0].drawWindowType, SPLIT_LEFT_WINDOW);
    EXPECT_TRUE(same(calls[0].window, c.left));
    EXPECT_EQ(calls[1].drawWindowType, SPLIT_RIGHT_WINDOW);
    EXPECT_TRUE(same(calls[1].window, c.right));

    const U8 kDivider[5] = {128, 131, 131, 131, 128};
    for (S32 i = 0; i < 5; i++) {
        const COLOR expected = gCOLOR_pcolColorTable[kDivider[i]];
        if (c.horizontal)
            EXPECT_EQ(shownPixel(300, c.dividerFrom + i), expected) << "row " << c.dividerFrom + i;
        else
            EXPECT_EQ(shownPixel(c.dividerFrom + i, 100), expected) << "column " << c.dividerFrom + i;
    }
    // Next to the divider the panes show.
    const COLOR pane = layerColour(CHART_PLUS_2D_VIEW_PRIORITY);
    for (S32 at : {c.dividerFrom - 1, c.dividerFrom + 5}) {
        if (c.horizontal)
            EXPECT_EQ(shownPixel(300, at), pane) << "row " << at;
        else
            EXPECT_EQ(shownPixel(at, 100), pane) << "column " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SplitGeometry,
    ::testing::Values(SplitCase{"Vertical50", false, 50, {0, 479, 397, 0}, {403, 479, 799, 0}, 398},
                      SplitCase{"Vertical30", false, 30, {0, 479, 237, 0}, {243, 479, 799, 0}, 238},
                      SplitCase{"Horizontal50", true, 50, {0, 479, 799, 243}, {0, 237, 799, 0}, 238},
                      SplitCase{"Horizontal70", true, 70, {0, 479, 799, 147}, {0, 141, 799, 0}, 142}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Left pane active; with a view's hot menu open the other pane is dimmed and the active one framed.
TEST_F(ViewRegistry, DecoratesTheActivePane) {
    H_DATABASE_bUpdateEverythingU32(FCC("SSP1"), 50, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, FCC("SSP1")));
    ASSERT_TRUE(regView(CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, FCC("SSP1")));
    show(CHART_PLUS_2D_VIEW_PRIORITY);
    H_DATABASE_bUpdateValueU32(FCC("CVAS"), SPLIT_LEFT_WINDOW, P_NORMAL);
    sync();
    const COLOR pane = layerColour(CHART_PLUS_2D_VIEW_PRIORITY);
    const COLOR* table = gCOLOR_pcolColorTable;

    std::vector<DrawCall> calls = frame();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].activeWindow, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(shownPixel(600, 100), pane);
    EXPECT_EQ(shownPixel(0, 240), pane);
    // The icon ends 14 pixels inside the pane's right edge, 66 below its top.
    EXPECT_EQ(shownPixel(397 - 14 - 16 + 5, 479 - 66), 0x0000);

    H_DATABASE_bUpdateEverythingU32(FCC("CMNU"), ESKERRIT_MENU, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    frame();
    EXPECT_EQ(shownPixel(600, 100), G_PIXEL_colorBlend(table[131], pane, 0x33));
    EXPECT_EQ(shownPixel(0, 240), table[240]);
    EXPECT_EQ(shownPixel(2, 240), table[241]);
    EXPECT_EQ(shownPixel(397 - 14 - 16 + 5, 479 - 66), 0x0000);
}

TEST(SplitWidths, FollowTheDataBoxColumn) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(800, 50), 398);
    EXPECT_EQ(T_VIEW_s32SplitViewRightWidth(800, 50), 397);
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(800, 50, SPLIT_RIGHT_WINDOW), 403);
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(800, 50, SPLIT_LEFT_WINDOW), 0);
    EXPECT_EQ(T_VIEW_s32SplitViewClipRight(800, 50, SPLIT_LEFT_WINDOW), 397);
    EXPECT_EQ(T_VIEW_s32SplitViewClipRight(800, 50, SPLIT_RIGHT_WINDOW), 799);

    // A data-box column of 160 pixels: the split divides the rest.
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_PLUS_2D_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IDPT"), 1, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("SIS3"), FCC("IDPT"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
    T_VIEW_vSetDataBoxOption(DATA_BOXES_ON);
    EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(800, 50), 478);
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(800, 50, SPLIT_LEFT_WINDOW), 160);
    EXPECT_EQ(T_VIEW_s32SplitViewClipLeft(800, 20, SPLIT_RIGHT_WINDOW), 291);
    T_VIEW_vSetDataBoxOption(DATA_BOXES_OVERLAY);
    EXPECT_EQ(T_VIEW_s32SplitViewLeftWidth(800, 50), 398);
}

TEST_F(ViewRegistry, NoOverlayOverTheChartDisclaimer) {
    ASSERT_TRUE(regView(STARTUP_CHART_DISCLAIMER));
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    ASSERT_TRUE(regOverlay(ALARM_LAYER, USED_BY_ALL));
    show(CHART_VIEW_PRIORITY);
    EXPECT_EQ(layersOf(frame()), (std::vector<LAYER_ID>{CHART_VIEW_PRIORITY, ALARM_LAYER}));
    show(STARTUP_CHART_DISCLAIMER);
    // A frame of the chart may still be on its way when the view changes: start counting once the
    // disclaimer has been drawn.
    auto drawn = [] {
        for (const DrawCall& c : DrawLog::get().calls())
            if (c.layer == STARTUP_CHART_DISCLAIMER) return true;
        return false;
    };
    T_VIEW_vRequestExpeditedViewUpdate();
    ASSERT_TRUE(eventually(drawn));
    DrawLog::get().clear();
    T_VIEW_vRequestExpeditedViewUpdate();
    ASSERT_TRUE(eventually(drawn));
    sleepMs(100);
    for (const DrawCall& c : DrawLog::get().calls()) EXPECT_EQ(c.layer, STARTUP_CHART_DISCLAIMER);
}

TEST_F(ViewRegistry, CoalescesRedrawRequests) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    show(SONAR_VIEW_PRIORITY);
    frame();
    sleepMs(200);
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    for (int i = 0; i < 20; i++) L_SEMA_Signal(SEMA_VIEW_UPDATE);
    ASSERT_TRUE(eventually([&] { return DD_DISPLAY_PC_u32PanCount() > pans; }));
    sleepMs(500);
    // One frame at once, at most one more for requests made while it was drawn.
    EXPECT_LE(DD_DISPLAY_PC_u32PanCount(), pans + 3);
    EXPECT_GE(T_VIEW_s32RefreshesSinceLastRequest(), 1);
    EXPECT_EQ(T_VIEW_s32RefreshesSinceLastRequest(), 0);
}

// Draws and asks for the next frame at once, so that the view task never rests.
void restlessDraw(BITMAP* b, WINDOW_SPECIFICATION_POINTER w) {
    tessix_test::logDraw(b, w);
    T_VIEW_vRequestExpeditedViewUpdate();
}

// The view task is never stopped: the process may end while it draws, and what its layers use
// must still be there.
TEST_F(ViewRegistry, ProcessEndsWhileTheViewTaskDraws) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ASSERT_TRUE(reg(SONAR_VIEW_PRIORITY, USED_BY_NONE, SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 0,
                            false, 0, true, restlessDraw));
            show(SONAR_VIEW_PRIORITY);
            ASSERT_TRUE(eventually([] { return DrawLog::get().calls().size() > 50; }));
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A background view that blocks in its first ordinary frame until released.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, released = false, used = false;
    BOOLEAN cancelled = FALSE, changed = FALSE;
};
Gate s_gate;

void gatedDraw(BITMAP* b, WINDOW_SPECIFICATION_POINTER w) {
    tessix_test::logDraw(b, w);
    std::unique_lock<std::mutex> g(s_gate.m);
    if (s_gate.used || w->bExpedited) return;
    s_gate.used = s_gate.entered = true;
    s_gate.cv.notify_all();
    s_gate.cv.wait_for(g, std::chrono::seconds(10), [] { return s_gate.released; });
    s_gate.cancelled = T_VIEW_bViewUpdateCancelled();
    s_gate.changed = T_VIEW_bViewChangedWhileRendering();
}

TEST_F(ViewRegistry, ViewSwitchAbandonsTheFrameBeingDrawn) {
    ASSERT_TRUE(reg(SONAR_VIEW_PRIORITY, USED_BY_NONE, SONAR_VIEW_PRIORITY | kFill, SPLIT_FULL_WINDOW, 0,
                    false, 0, true, gatedDraw));
    {
        std::lock_guard<std::mutex> g(s_gate.m);
        s_gate.used = true;  // not while the first view is shown
    }
    show(SONAR_VIEW_PRIORITY);
    frame();
    sleepMs(150);
    {
        std::lock_guard<std::mutex> g(s_gate.m);
        s_gate.used = false;
    }
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    {
        std::unique_lock<std::mutex> g(s_gate.m);
        ASSERT_TRUE(s_gate.cv.wait_for(g, std::chrono::seconds(10), [] { return s_gate.entered; }));
    }
    T_VIEW_vSetBackgroundLayer(SONAR_VIEW_PRIORITY);
    {
        std::lock_guard<std::mutex> g(s_gate.m);
        s_gate.released = true;
        s_gate.cv.notify_all();
    }
    // The old frame is dropped and an expedited one shown in its place.
    ASSERT_TRUE(eventually([&] { return DD_DISPLAY_PC_u32PanCount() > pans; }));
    sleepMs(200);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans + 1);
    std::lock_guard<std::mutex> g(s_gate.m);
    EXPECT_TRUE(s_gate.cancelled);
    EXPECT_TRUE(s_gate.changed);
    std::vector<DrawCall> calls = DrawLog::get().calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back().bExpedited);
}

// Blocks in the first expedited frame of its view until released.
Gate s_newViewGate;

void gatedNewViewDraw(BITMAP* b, WINDOW_SPECIFICATION_POINTER w) {
    tessix_test::logDraw(b, w);
    std::unique_lock<std::mutex> g(s_newViewGate.m);
    if (s_newViewGate.used || !w->bExpedited) return;
    s_newViewGate.used = s_newViewGate.entered = true;
    s_newViewGate.cv.notify_all();
    s_newViewGate.cv.wait_for(g, std::chrono::seconds(10), [] { return s_newViewGate.released; });
}

// A key task marks the change after the switch: by then the view task may be drawing the new
// view already, and the frame it drops must be replaced.
TEST_F(ViewRegistry, ChangeMarkedWhileTheNewViewDrawsStillShowsIt) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(reg(CHART_VIEW_PRIORITY, USED_BY_NONE, CHART_VIEW_PRIORITY | kFill, SPLIT_FULL_WINDOW, 0,
                    false, 0, true, gatedNewViewDraw));
    {
        std::lock_guard<std::mutex> g(s_newViewGate.m);
        s_newViewGate.used = true;  // not while the first view is shown
    }
    show(SONAR_VIEW_PRIORITY);
    ASSERT_TRUE(eventually([] { return shownPixel(400, 240) == layerColour(SONAR_VIEW_PRIORITY); }));
    {
        std::lock_guard<std::mutex> g(s_newViewGate.m);
        s_newViewGate.used = false;
    }
    T_VIEW_vUpdateView(CHART_VIEW_PRIORITY);
    {
        std::unique_lock<std::mutex> g(s_newViewGate.m);
        ASSERT_TRUE(
            s_newViewGate.cv.wait_for(g, std::chrono::seconds(10), [] { return s_newViewGate.entered; }));
    }
    T_VIEW_vMarkViewChanged();
    {
        std::lock_guard<std::mutex> g(s_newViewGate.m);
        s_newViewGate.released = true;
        s_newViewGate.cv.notify_all();
    }
    EXPECT_TRUE(eventually([] { return shownPixel(400, 240) == layerColour(CHART_VIEW_PRIORITY); }));
}

TEST_F(ViewRegistry, FrozenScreenShowsOnlyAlarmsAndCardMessages) {
    ASSERT_TRUE(regView(SONAR_VIEW_PRIORITY));
    ASSERT_TRUE(regOverlay(ALARM_LAYER, USED_BY_ALL));
    show(SONAR_VIEW_PRIORITY);
    frame();

    BITMAP* frozen = G_BUFFERS_pCreateFullScreenBitmap();
    G_BMP_vSet(frozen, 0x001F);
    T_VIEW_vSetFrozenBitmap(frozen);
    sync();
    const U32 pans = DD_DISPLAY_PC_u32PanCount();
    DrawLog::get().clear();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    T_VIEW_vRequestExpeditedViewUpdate();
    sleepMs(300);
    EXPECT_EQ(DD_DISPLAY_PC_u32PanCount(), pans);

    L_SEMA_Signal(SEMA_TIMER_VIEW_UPDATE);
    ASSERT_TRUE(eventually([&] { return DD_DISPLAY_PC_u32PanCount() > pans; }));
    EXPECT_EQ(layersOf(DrawLog::get().calls()), std::vector<LAYER_ID>{ALARM_LAYER});
    EXPECT_EQ(shownPixel(400, 240), 0x001F);
    T_VIEW_vSetFrozenBitmap(nullptr);
    sync();
    G_BUFFERS_vFreeFullScreenBitmap(frozen);
}

}  // namespace

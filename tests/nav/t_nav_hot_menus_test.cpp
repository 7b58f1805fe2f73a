// The menus the navigation actions keep in the running menu task: the navigation items of every
// chart pane, the cursor waypoint's menus and its routes, and the go-to menus of the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "fixtures/key_clicks.h"
#include "menu/menu_fixture.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/system_state.h"
#include "texts/u_text_nav.h"

namespace {

using tessix_test::MenuTaskTest;

TESSIX_PROCESS_PER_TEST(NavHotMenus);

// Waypoints of the tests are offsets in x from this point, which SetUp also writes to ILON and
// ILAT as the current position.
constexpr S32 kBoatX = 1113195, kBoatY = 5591295;

// SetUp installs this do-nothing callback, so a flush requested by the file system code has no
// further effect in the tests.
void noFlush() {}

// Each test calls a navigation action and then reads the menu model back as a list of titles. The
// helpers that return such lists call sync() before they look, so a test needs no waiting of its
// own.
class NavHotMenus : public MenuTaskTest {
protected:
    // The base class goes first, because everything after it relies on the set-up menu task and
    // database. CVEW and CVAS select the full-window chart, the pane that most tests then ask
    // about.
    void SetUp() override {
        MenuTaskTest::SetUp();
        FS_vSetFlushFunction(noFlush);
        T_NAV_NVRAM_vInit();
        T_NAV_vInitTracksWaypointsRoutes();
        put("CCST", STATE_NORMAL_RUN);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), kBoatY, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), kBoatX, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CCRT"), -1, P_NORMAL);
        put("INIP", 0);
        // The chart panes' hot menus, as the first GPS detection makes them.
        for (const VIEW_AND_SPLIT& v : s_aNavViews) U_MENU_bRegisterEskerritMenu(v.eView, v.eSplit);
        // The registrations above must have reached the menu task before a test body changes or
        // reads the menus.
        sync();
    }
    // Returns the index of the stored waypoint. The record is zeroed first, so only status and
    // position differ from zero, and distinct dx values give distinct positions on one line.
    static U16 waypoint(S32 dx) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.pt = POINT{kBoatX + dx, kBoatY};
        return T_NAV_nAddWaypoint(&w, FALSE);
    }
    // Takes the first slot whose view matches and gives nullptr if no slot has it. It does not
    // sync, so a caller must do that first, as hotItems() does.
    static const HOT_MENU* hot(LAYER_ID view) {
        const MENU_MODEL m = T_MENU_sGetModel();
        for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++)
            if (m.pHotMenus[i].view == view) return &m.pHotMenus[i];
        return nullptr;
    }
    // A view without a hot menu gives an empty list, so a missing menu and a missing item look the
    // same to has(). The checks that expect an item are what prove the menu exists.
    static std::vector<MENU_TEXT> hotItems(LAYER_ID view) {
        sync();
        const HOT_MENU* h = hot(view);
        return h ? titles(h->pFirstItem) : std::vector<MENU_TEXT>{};
    }
    // Items offered in every chart view.
    static std::vector<MENU_TEXT> everyView() {
        sync();
        // These items live in a list of their own, apart from the per-view slots that hot()
        // searches, so a test has to check both places.
        return titles(T_MENU_sGetModel().pSavedHotMenuItems->pFirstItem);
    }
    static bool has(const std::vector<MENU_TEXT>& v, MENU_TEXT t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
    // Finds the info menu by its name text and returns an empty list if no slot carries that name.
    static std::vector<MENU_TEXT> infoItems(MENU_TEXT name) {
        sync();
        const MENU_MODEL m = T_MENU_sGetModel();
        for (U32 i = 0; i < MENU_NUM_INFO_MENUS; i++)
            if (m.pInfoMenus[i].pInfoMenuName == name) return titles(m.pInfoMenus[i].pFirstItem);
        return {};
    }
};

TEST_F(NavHotMenus, NavigationItemsFollowTheGoToAndItsEnd) {
    const U16 a = waypoint(1000), b = waypoint(2000);
    T_NAV_vGoToWaypoint(a);
    EXPECT_TRUE(has(everyView(), Cancel_Navigation));
    auto items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_FALSE(has(items, Save_Current_Route)) << "a go-to is not offered for saving";
    // The second go-to is issued while the first still runs. Only then is there a route of more
    // than one point, and the save item appears.
    T_NAV_vGoToWaypoint(b);
    items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_TRUE(has(items, Save_Current_Route));
    EXPECT_TRUE(has(hotItems(CHART_PLUS_CHART_VIEW_PRIORITY), Save_Current_Route));
    EXPECT_TRUE(has(hotItems(CHART_VIEW_PRIORITY), Cancel_Navigation)) << "a view met later gets it too";
    T_NAV_vEndNavigationNow();
    // Ending the navigation has to clear the list for every view as well as the pane's own menu,
    // or the item would come back from the one left behind.
    EXPECT_FALSE(has(everyView(), Cancel_Navigation));
    items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_FALSE(has(items, Cancel_Navigation));
    EXPECT_FALSE(has(items, Save_Current_Route));
    EXPECT_TRUE(has(items, Save_Current_Track)) << "recording is on: the track items come back";
}

TEST_F(NavHotMenus, TargetItemIsOfferedUntilRemoved) {
    const U16 a = waypoint(500);
    T_NAV_vTargetWaypoint(a);
    EXPECT_TRUE(has(hotItems(CHART_VIEW_PRIORITY), Remove_Target));
    // The item must reach a split view too, not just the pane selected in SetUp.
    EXPECT_TRUE(has(hotItems(CHART_PLUS_2D_VIEW_PRIORITY), Remove_Target));
    T_NAV_vRemoveTarget();
    EXPECT_FALSE(has(hotItems(CHART_VIEW_PRIORITY), Remove_Target));
}

TEST_F(NavHotMenus, CursorWaypointCarriesItsMenuAndItsRoutes) {
    const U16 a = waypoint(100), b = waypoint(200);
    ROUTE r{};
    // nCount starts at zero and serves as the write index, so the two lines fill slots 0 and 1 and
    // leave the count at 2.
    r.anWaypoint[r.nCount++] = a;
    r.anWaypoint[r.nCount++] = b;
    const U16 route = T_NAV_nAddRoute(&r);
    ASSERT_NE(route, NAV_NO_INDEX);
    T_NAV_vUpdateCursorWaypoint(a);
    auto items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_TRUE(has(items, Waypoint_Item));
    EXPECT_TRUE(has(items, Route_Entries[0]));
    // IRT0 holds the route index behind Route_Entries[0], so the menu entry and this value must
    // change together.
    EXPECT_EQ(fetch("IRT0"), route);
    T_NAV_vUpdateCursorWaypoint(a);  // again: still one entry
    items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_EQ(std::count(items.begin(), items.end(), (MENU_TEXT)Route_Entries[0]), 1);
    T_NAV_vUpdateCursorWaypoint(NAV_NO_INDEX);
    items = hotItems(CHART_VIEW_PRIORITY);
    EXPECT_FALSE(has(items, Waypoint_Item));
    EXPECT_FALSE(has(items, Route_Entries[0]));
    // Clearing the cursor waypoint resets the stored index to -1 as well. The cast makes the
    // comparison signed.
    EXPECT_EQ((S32)fetch("IRT0"), -1);
    // An entry past the fifth is ignored.
    T_NAV_vRegister_Routes_Under_Cursor_Menu(CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, 7, route);
    EXPECT_EQ(fetch("IRT7"), 0xDEADu);
}

TEST_F(NavHotMenus, GoToMenuOffersWhatTheNavigationAllows) {
    // The menu as shown; closed again, as EXIT would, so that the next key builds it anew.
    auto floating = [] {
        sync();
        const MENU_MODEL m = T_MENU_sGetModel();
        std::vector<MENU_TEXT> items;
        for (U32 i = 0; i < MENU_NUM_FLOATING_MENUS; i++)
            if (m.pFloatingMenus[i].pFloatingMenuName == Go_To_Menu)
                items = titles(m.pFloatingMenus[i].pFirstItem);
        // The titles are copied before this command, since it closes the menu they are read from.
        command(CMD_ID_CLEAR_MENU);
        return items;
    };
    const U16 a = waypoint(1000), b = waypoint(2000);
    T_NAV_vHandleGoTo_Common(FALSE);
    // Comparing the whole list shows that, without navigation, nothing but the data item is
    // offered.
    EXPECT_EQ(floating(), std::vector<MENU_TEXT>{Nav_Data});
    T_NAV_vGoToWaypoint(a);
    // IPNE is set before the handler runs, because the menu is built from the state at that
    // moment.
    put("IPNE", FALSE);
    T_NAV_vHandleGoTo_Common(TRUE);
    auto items = floating();
    EXPECT_TRUE(has(items, GoTo_Position));
    EXPECT_TRUE(has(items, Cancel_Navigation));
    EXPECT_TRUE(has(items, Reset_XTE));
    EXPECT_FALSE(has(items, Skip_Next_Waypoint)) << "a go-to has nothing to skip";
    T_NAV_vGoToWaypoint(b);
    put("IPNE", TRUE);  // a trolling motor steers: no cancel here
    T_NAV_vHandleGoTo_Common(FALSE);
    items = floating();
    EXPECT_FALSE(has(items, Cancel_Navigation));
    EXPECT_TRUE(has(items, Skip_Next_Waypoint));
}

TEST_F(NavHotMenus, RunSystemRegistersTheGoToInfoMenu) {
    T_NAV_vRegisterRunSystemMenus();
    const auto items = infoItems(GoTo_Info_Menu);
    // The vectors are compared whole, so order counts too, and a new menu item must be added here
    // at its exact place.
    const std::vector<MENU_TEXT> expect = {
        GoTo_Position,      Cancel_Navigation, Skip_Next_Waypoint, Reset_XTE,        Forward_From_Point,
        Reverse_From_Point, Travel_Forward,    Travel_Reverse,     Route_Entries[0], Route_Entries[1],
        Route_Entries[2],   Route_Entries[3],  Route_Entries[4],   Nav_Data};
    EXPECT_EQ(items, expect);
    EXPECT_EQ(infoItems(Waypoint_Info), (std::vector<MENU_TEXT>{Chart_Info, View_Snapshot}));
}

}  // namespace

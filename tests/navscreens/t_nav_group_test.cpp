// The waypoint manager: link classes, the browse keys by state and mode, scrolling and walls,
// entering groups and routes, the path, outside changes, the scroll pill, the item menus, notes,
// default names, visibility, the six orders, the pop-up chart's framing and the item actions.

#include "navscreens/t_nav_group.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "fixtures/key_clicks.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "nav/nav_unit.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_newdata.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::kNoClick;
using tessix_test::takeClicks;

// Boat position in chart metres. SetUp stores y as the latitude entry and x as the longitude
// entry, and the waypoint() helper adds its offsets to it, so dx = 5000 files a waypoint at x =
// 1005000.
constexpr S32 kBoatX = 1000000, kBoatY = 5000000;

// Fixture that gives a test a stored boat position, a fresh group "Test" below the root and that
// group as the default. Tests then drive the manager in two ways: through key messages and calls,
// or by writing straight into its state through S() to reach a situation without the key presses
// that lead there. Results are read back from that state, the database and the recorded clicks.
class NavGroup : public navtest::NavUnit {
protected:
    // The base class sets up first because the steps below already use the database and the group
    // store. The manager's state and the database live outside the fixture, so the values that
    // tests rely on are put back here rather than assumed.
    void SetUp() override {
        NavUnit::SetUp();
        // The vertical chart coordinate goes into the latitude entry and the horizontal one into
        // the longitude entry. Swapping the two would move the boat away from the waypoints and
        // change the distances and orders checked below.
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), kBoatY, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), kBoatX, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                        DB_NO_TIMEOUT);
        // A chart scale inside the range 8 to 25, so a zoom step in either direction is possible
        // from the start.
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 12, P_NORMAL);
        // Cleared so that the Go To test can see the entry become 1.
        H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
        // Unit 3 leaves distances in nautical miles (factor 1.0 in the group distance test). Tests
        // that set another unit read their reference value before doing so.
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), 3, P_NORMAL);
        // A known order is needed because row numbers in many tests follow from it, for instance
        // names "00" to "19" landing on list positions 0 to 19.
        S().eSortByOrder = SORTBY_ATOZ;
        S().s16SortByMenuSelection = 0;
        S().pPopupWindow = nullptr;
        S().pPopupAlarmWindow = nullptr;
        T_NAV_GROUP_vResetNoteTimer();
        T_NAV_vEndNavigationNow();
        // The group has to exist before it can be made the default. The default matters twice:
        // open() relies on it to show this group, and the manager falls back to it when the
        // directory it shows has been deleted.
        m_group = group("Test", root());
        T_NAV_GROUP_DATA_bSetDefaultGroup(m_group);
        // Drops clicks made during the setup, so the first check in a test sees just the clicks of
        // its own action.
        takeClicks();
    }
    // Closes the manager if a test left it open, then forces the sleeping state, because tests
    // write eInputState by hand and the next one must not start from such a value.
    void TearDown() override {
        T_NAV_GROUP_vShutdown();
        S().eInputState = STATE_SLEEP;
    }
    // Reference to the manager's own state, not a copy: writes through it take effect on the next
    // call into the manager.
    static NAV_GROUP_STATE& S() { return *T_NAV_GROUP_psState(); }
    static U16 root() { return T_NAV_GROUP_DATA_nGetRootGroup(); }
    // Equal groups are filed once: each gets its own time unless one is given.
    static U16 group(const char* name, U16 parent, U32 time = 0) {
        // Running number for group times, kept across tests. It starts at 100000, well above the
        // small explicit times (1 to 60) of the order tests. Passing 0 means "pick one", so a
        // group with time 0 cannot be made through this helper.
        static U32 s_time = 100000;
        if (time == 0) time = s_time++;
        GROUP_HEADER h{};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        // The header starts with no body and no parent. The link into the parent is made by the
        // bAddLink call further down, once the store has given the group its id.
        h.u16FirstBodyIndex = NAV_NO_INDEX;
        h.u16ParentIndex = NAV_NO_INDEX;
        h.u32DateTime = time;
        // Copies without a terminator: a shorter name is ended by the zeros of h{}, while a name
        // that fills the field has none. Readers must therefore limit themselves to the field
        // size, as names() does.
        memcpy(h.sName, name, strnlen(name, sizeof h.sName));
        const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
        EXPECT_NE(g, NAV_NO_INDEX);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
        return g;
    }
    // Files a waypoint at an offset in metres from the boat and returns its slot, which is also
    // its link id. With NAV_NO_INDEX as parent it stays in the store without belonging to a group,
    // which route tests use for points that can be reached through the route alone.
    static U16 waypoint(U16 parent, const char* name, S32 dx = 0, S32 dy = 0, U8 icon = 0, U32 time = 5,
                        bool hidden = false) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u8Icon = icon;
        w.u32DateTime = time;
        w.bHide = hidden;
        w.pt = POINT{kBoatX + dx, kBoatY + dy};
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        if (parent != NAV_NO_INDEX) T_NAV_GROUP_DATA_bAddLink(parent, slot);
        return slot;
    }
    // Files a route whose points keep the given order, repeats included, and returns its link id
    // rather than its store index. Callers that need the index mask the link with 0x37FF, for
    // example 0x8831 & 0x37FF = 0x31, route 49.
    static U16 route(U16 parent, const char* name, const std::vector<U16>& points, U32 time = 5) {
        ROUTE r{};
        r.u32DateTime = time;
        memcpy(r.sName, name, strnlen(name, sizeof r.sName));
        for (U16 p : points) r.anWaypoint[r.nCount++] = p;
        const U16 index = T_NAV_u16RouteAdd(&r);
        EXPECT_NE(index, NAV_NO_INDEX);
        const U16 link = (U16)(NAV_LINK_ROUTE | index);
        if (parent != NAV_NO_INDEX) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, link));
        }
        return link;
    }
    // Copies the whole list of the current directory, not just the rows on the screen. Being a
    // copy, it stays unchanged when the manager rebuilds its list.
    static std::vector<U16> listing() {
        return std::vector<U16>(S().au16ListIDs, S().au16ListIDs + S().u16ListCount);
    }
    // Names in list order. The manager hands out a pointer with a field size, and the name may
    // fill that field without a terminator, hence strnlen. A link without a name shows as "?", so
    // it stands out in a failed comparison.
    static std::vector<std::string> names() {
        std::vector<std::string> v;
        for (U16 id : listing()) {
            U32 size = 0;
            const char* n = T_NAV_GROUP_pcName(id, &size);
            v.emplace_back(n ? std::string(n, strnlen(n, size)) : "?");
        }
        return v;
    }
    // Sends one key press. Keys other than the cursor key carry CURSOR_ILLEGAL as direction. The
    // handler's return value is dropped here, as callers judge a key by the state and the click it
    // leaves.
    static void key(U32 bit, CURSOR_POSITION dir = CURSOR_ILLEGAL) {
        MSG_KEY_CHANGE m{};
        m.key = bit;
        m.state = KEY_DOWN;
        m.cursor = dir;
        m.count = 1;
        T_NAV_GROUP_bHandleKeys(&m);
    }
    // Takes a four-letter database key as a literal (five characters with its terminator). The
    // start value -999 lies outside what the tests expect, so an entry that cannot be fetched
    // fails the comparison.
    static S32 s32(const char (&k)[5]) {
        S32 v = -999;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    // Opens the manager on the test group.
    void open() {
        // Setup takes no group argument: it opens on the default group that SetUp chose. The
        // clicks it causes are discarded so that they are not counted against the first key.
        T_NAV_GROUP_vSetup();
        takeClicks();
    }
    // Link id of the group "Test", made anew for each test.
    U16 m_group = NAV_NO_INDEX;
};

// Probes both ends of each id range. Waypoints run from 0 to 2999 and 3000 is nothing. Groups run
// from 0xC000 to 0xCBB7 (0xBB7 = 2999), and 0xCBB8 is past the end. Routes run from 0x8800 to
// 0x8831, which is 50 of them. 0x1005 and 0x9800 show that bit 12 does not change the class. No
// fixture is needed, since the number alone decides.
TEST(NavGroupLinks, ClassesOfLinkIds) {
    struct Case {
        U16 id;
        bool waypoint, group, route;
    } cases[] = {
        {0, true, false, false},       {2999, true, false, false},   {3000, false, false, false},
        {0x1005, true, false, false},  {0xC000, false, true, false}, {0xCBB7, false, true, false},
        {0xCBB8, false, false, false}, {0x8800, false, false, true}, {0x8831, false, false, true},
        {0x8832, false, false, false}, {0x9800, false, false, true}, {0xFFFF, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T_NAV_GROUP_bIsWaypoint(c.id), c.waypoint) << std::hex << c.id;
        EXPECT_EQ(T_NAV_GROUP_bIsGroup(c.id), c.group) << std::hex << c.id;
        EXPECT_EQ(T_NAV_GROUP_bIsRoute(c.id), c.route) << std::hex << c.id;
    }
}

// A closed manager must leave the key to others: it reports it as not handled and makes no click,
// good or bad.
TEST_F(NavGroup, ClosedManagerTakesNoKey) {
    MSG_KEY_CHANGE m{};
    m.key = KEYBIT_EXIT;
    EXPECT_FALSE(T_NAV_GROUP_bHandleKeys(&m));
    EXPECT_EQ(takeClicks(), kNoClick);
    EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
    EXPECT_TRUE(T_NAV_GROUP_vKeepInputStateMode());
}

// One key in a state and mode: the next state and the click.
TEST_F(NavGroup, KeyTableByStateAndMode) {
    // Fills the parent group. LEFT from the sub-group leads here, and with an empty parent the
    // focus would jump to the bar instead of staying in the list as the table expects.
    for (int i = 0; i < 3; i++) waypoint(m_group, "W");
    // One row per key press: the situation, the key, then the expected state and click. The same
    // key can differ by mode: EXIT on the options bar puts the manager to sleep when browsing, but
    // returns to the item list during multiple selection or pasting. UP from the first row leads
    // to the options bar, except while a route is being reordered, where the focus stays in the
    // list.
    struct Case {
        GROUP_MGR_INPUT_STATE state;
        GROUP_MGR_MODE mode;
        U32 key;
        CURSOR_POSITION dir;
        GROUP_MGR_INPUT_STATE after;
        tessix_test::Clicks click;
    } cases[] = {
        {STATE_ITEM_LIST, MODE_BROWSE, KEYBIT_EXIT, CURSOR_ILLEGAL, STATE_OPTIONS_MENU, kGood},
        {STATE_OPTIONS_MENU, MODE_BROWSE, KEYBIT_EXIT, CURSOR_ILLEGAL, STATE_SLEEP, kGood},
        {STATE_SORTBY_MENU, MODE_BROWSE, KEYBIT_EXIT, CURSOR_ILLEGAL, STATE_SLEEP, kGood},
        {STATE_OPTIONS_MENU, MODE_MULTI_SELECT, KEYBIT_EXIT, CURSOR_ILLEGAL, STATE_ITEM_LIST, kGood},
        {STATE_OPTIONS_MENU, MODE_PASTE, KEYBIT_EXIT, CURSOR_ILLEGAL, STATE_ITEM_LIST, kGood},
        {STATE_ITEM_LIST, MODE_BROWSE, KEYBIT_INFO, CURSOR_ILLEGAL, STATE_ITEM_LIST, kBad},
        {STATE_ITEM_LIST, MODE_BROWSE, KEYBIT_MENU, CURSOR_ILLEGAL, STATE_ITEM_LIST, kBad},
        {STATE_ITEM_LIST, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_NORTH, STATE_OPTIONS_MENU, kGood},
        {STATE_ITEM_LIST, MODE_REORDER_WAYPOINT_IN_ROUTE, KEYBIT_CURSOR, CURSOR_NORTH, STATE_ITEM_LIST,
         kGood},
        {STATE_ITEM_LIST, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_WEST, STATE_ITEM_LIST, kGood},
        {STATE_ITEM_LIST, MODE_SEARCH, KEYBIT_CURSOR, CURSOR_WEST, STATE_ITEM_LIST, kBad},
        {STATE_OPTIONS_MENU, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_NORTH, STATE_SORTBY_MENU, kGood},
        {STATE_OPTIONS_MENU, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_SOUTH, STATE_ITEM_LIST, kGood},
        {STATE_OPTIONS_MENU, MODE_BROWSE, KEYBIT_ZOOM_IN, CURSOR_ILLEGAL, STATE_OPTIONS_MENU, kGood},
        {STATE_OPTIONS_MENU, MODE_BROWSE, KEYBIT_GOTO, CURSOR_ILLEGAL, STATE_OPTIONS_MENU, kBad},
        {STATE_OPTIONS_MENU, MODE_WAYPOINTSETTINGS, KEYBIT_CURSOR, CURSOR_EAST, STATE_OPTIONS_MENU, kNoClick},
        {STATE_SORTBY_MENU, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_NORTH, STATE_SORTBY_MENU, kBad},
        {STATE_SORTBY_MENU, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_SOUTH, STATE_OPTIONS_MENU, kGood},
        {STATE_SORTBY_MENU, MODE_BROWSE, KEYBIT_CURSOR, CURSOR_WEST, STATE_SORTBY_MENU, kBad},
        {STATE_SORTBY_MENU, MODE_SEARCH, KEYBIT_CURSOR, CURSOR_EAST, STATE_SORTBY_MENU, kBad},
        {STATE_SORTBY_MENU, MODE_BROWSE, KEYBIT_VIEW, CURSOR_ILLEGAL, STATE_SORTBY_MENU, kBad},
    };
    for (const Case& c : cases) {
        // Each case starts from a newly opened manager, because the key before it may have closed
        // it, changed the directory or opened a menu.
        open();
        const U16 sub = group("Sub", m_group);
        // Entered twice: the first time the group is still empty, and the second entry builds the
        // list again with "X" in it. Working one level down also gives LEFT a parent to go to; at
        // the root it would be refused.
        T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
        waypoint(sub, "X");
        T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
        // Set after entering, because entering an empty group moves the focus to the bar and would
        // overwrite the state of the case.
        S().eInputState = c.state;
        S().eMode = c.mode;
        // The highlight has to agree with the state: a row number while the list has the focus,
        // NAV_GROUP_NONE while one of the bars has it.
        S().u16HighlightIndex = c.state == STATE_ITEM_LIST ? 0 : NAV_GROUP_NONE;
        S().s16SortByMenuSelection = 0;
        S().eSortByOrder = SORTBY_ATOZ;
        takeClicks();
        key(c.key, c.dir);
        EXPECT_EQ(S().eInputState, c.after)
            << "state " << c.state << " mode " << c.mode << " key " << c.key << " dir " << c.dir;
        EXPECT_EQ(takeClicks(), c.click)
            << "state " << c.state << " mode " << c.mode << " key " << c.key << " dir " << c.dir;
        T_NAV_GROUP_vShutdown();
    }
}

// Zooming in lowers the scale number and zooming out raises it. At 8 and at 25 the number stays as
// it is and the key answers with the bad click, so a wall can be told from a step by its sound as
// well as by its value.
TEST_F(NavGroup, ZoomStepsTheChartScaleBetween8And25) {
    open();
    struct Case {
        S32 before;
        U32 key;
        S32 after;
        tessix_test::Clicks click;
    } cases[] = {{9, KEYBIT_ZOOM_IN, 8, kGood},
                 {8, KEYBIT_ZOOM_IN, 8, kBad},
                 {24, KEYBIT_ZOOM_OUT, 25, kGood},
                 {25, KEYBIT_ZOOM_OUT, 25, kBad},
                 {12, KEYBIT_ZOOM_OUT, 13, kGood}};
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueS32(FCC("INCN"), c.before, P_NORMAL);
        takeClicks();
        key(c.key);
        EXPECT_EQ(s32("INCN"), c.after) << c.before;
        EXPECT_EQ(takeClicks(), c.click) << c.before;
    }
    // Without the entry there is no scale to step from, and the key is refused like one at a wall.
    H_DATABASE_vDeleteEntry(FCC("INCN"));
    key(KEYBIT_ZOOM_IN);
    EXPECT_EQ(takeClicks(), kBad) << "unreadable scale";
}

// The highlight is a row of the six-row window, not a position in the list; the position is first
// row plus highlight. At the end of the list this is 1 + 5 = 6, the seventh entry. Moving past the
// window's edge shifts the window by one and leaves the highlight on its row.
TEST_F(NavGroup, SevenEntriesScrollByOneAndEndAtWalls) {
    for (char c = 'A'; c < 'H'; c++) waypoint(m_group, std::string(1, c).c_str());
    open();
    ASSERT_EQ(S().u16ListCount, 7);
    EXPECT_EQ(S().u16ShowItemsCount, 6);
    // Five steps take the highlight from row 0 to row 5, the last row of the window, without
    // scrolling.
    for (int i = 0; i < 5; i++) key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(S().u16HighlightIndex, 5);
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 0);
    takeClicks();
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 1) << "scrolled by one entry";
    EXPECT_EQ(S().u16HighlightIndex, 5);
    EXPECT_EQ(takeClicks(), kGood);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    EXPECT_EQ(takeClicks(), kBad) << "the list end is a wall";
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 1);
    EXPECT_EQ(S().u16HighlightIndex, 5);
    // Five steps up cross the window to row 0, which now shows the second entry because the window
    // is still scrolled by one. The next UP scrolls, and just the one after it leaves the list for
    // the bar.
    for (int i = 0; i < 5; i++) key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(S().u16HighlightIndex, 0);
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 0) << "scrolled back";
    EXPECT_EQ(S().eInputState, STATE_ITEM_LIST);
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(S().eInputState, STATE_OPTIONS_MENU) << "the first row leads to the bar";
    EXPECT_EQ(S().u16HighlightIndex, NAV_GROUP_NONE);
}

// The root has no parent, so LEFT has nowhere to go: it answers with the bad click and the
// directory stays. The state and highlight are set by hand so that the key is judged as one
// pressed in the list.
TEST_F(NavGroup, LeftAtTheRootIsRefused) {
    open();
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    S().eInputState = STATE_ITEM_LIST;
    S().u16HighlightIndex = 0;
    takeClicks();
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(S().u16CurrentGroupID, root());
}

TEST_F(NavGroup, EnteringGroupsAndRoutes) {
    // Items linked in two bodies are listed once.
    const U16 a = waypoint(m_group, "A");
    // The next lines build by hand a group with two bodies that both link the same waypoint. The
    // first body is copied, changed and written back through the store's set call instead of being
    // edited in place.
    GROUP_SLOT* h = T_NAV_pGetGroupSlot(m_group);
    const U16 firstBody = h->header.u16FirstBodyIndex;
    GROUP_SLOT body = *T_NAV_pGetGroupSlot(firstBody);
    const U16 extra = T_NAV_nAllocGroupSlot(FALSE);
    GROUP_SLOT second{};
    second.body.u8Status = WPT_STATUS_GROUP_BODY;
    second.body.u16NextIndex = NAV_NO_INDEX;
    // A zeroed slot would not be empty: 0 is a valid link, the waypoint in slot 0. Unused places
    // need NAV_NO_INDEX.
    for (U16& i : second.body.u16Item) i = NAV_NO_INDEX;
    // Placed fourth, behind three empty places, so the walk has to continue past a gap to find it.
    second.body.u16Item[3] = a;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(extra, &second));
    // The second body is stored before the first one points to it, so the chain does not lead to
    // an unwritten slot in between.
    body.body.u16NextIndex = extra;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(firstBody, &body));
    T_NAV_GROUP_bEnterGroup(m_group, NAV_NO_INDEX);
    EXPECT_EQ(listing(), std::vector<U16>{a});

    // The highlighted item's page.
    const U16 big = group("Big", m_group);
    std::vector<U16> items;
    for (int i = 0; i < 20; i++) {
        char n[4];
        // Two digits make the alphabetical order equal to the order of creation, so items[13]
        // stands at list position 13.
        snprintf(n, sizeof n, "%02d", i);
        items.push_back(waypoint(big, n));
    }
    // Entering with an item to highlight shows the page that holds it: with six rows, 13 / 6 = 2
    // whole pages, so the window starts at 12 and the item is on row 13 - 12 = 1.
    T_NAV_GROUP_bEnterGroup(big, items[13]);
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 12);
    EXPECT_EQ(S().u16HighlightIndex, 1);
    EXPECT_EQ(S().au16ShowItemIDs[1], items[13]);

    // A route keeps its order and its repeated waypoints, whatever the sort order.
    S().eSortByOrder = SORTBY_ZTOA;
    // The order 0, 5, 0, 2 is neither ascending nor descending, so sorting would show, and the
    // repeated point would be lost if routes dropped duplicates as groups do. The route is filed
    // in "Test" but opened while "Big" is shown, which tells the place of opening from the place
    // of filing.
    const U16 r = route(m_group, "R", {items[0], items[5], items[0], items[2]});
    T_NAV_GROUP_bEnterRoute(r, NAV_NO_INDEX);
    EXPECT_EQ(listing(), (std::vector<U16>{items[0], items[5], items[0], items[2]}));
    EXPECT_STREQ(S().strHighSelectionBarText, "Reverse");
    EXPECT_EQ(S().u16ParentGroupID, big) << "the group it was opened from";
}

// With no rows there is nothing to highlight, so the focus cannot stay in the list although it was
// there before. Code that enters a group must be ready for the input state to change.
TEST_F(NavGroup, EmptyGroupMovesTheFocusToTheBar) {
    open();
    const U16 empty = group("Empty", m_group);
    S().eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_bEnterGroup(empty, NAV_NO_INDEX);
    EXPECT_EQ(S().u16ShowItemsCount, 0);
    EXPECT_EQ(S().u16HighlightIndex, NAV_GROUP_NONE);
    EXPECT_EQ(S().eInputState, STATE_OPTIONS_MENU);
}

TEST_F(NavGroup, TwentyLevelsShowTheSixteenNearest) {
    U16 g = m_group;
    // Adds L02 to L19 below "Test", which itself lies below the root: 20 levels in all. The path
    // holds 16 names and drops those nearest the root, leaving L04 to L19 with the current group
    // last.
    for (int i = 0; i < 18; i++) {
        char n[8];
        snprintf(n, sizeof n, "L%02d", i + 2);
        g = group(n, g);
    }
    T_NAV_GROUP_vGenerateGroupPath(g);
    EXPECT_EQ(S().u16CurrentGroupPathDepth, 16);
    EXPECT_STREQ(S().astrGroupPath[0], "L04") << "four levels below the root";
    EXPECT_STREQ(S().astrGroupPath[15], "L19");
}

// A route entered at depth 0 or at a full path keeps its name inside the path.
TEST_F(NavGroup, RouteNameStaysInsideThePath) {
    const U16 w = waypoint(m_group, "W");
    const U16 r = route(m_group, "Trip", {w});
    // The depth is forced to its two limits and to one value beyond. Entering the route must bring
    // it back to between 1 and 16, with the route's name in the last used entry; the two ASSERTs
    // guard the index used in the comparison after them.
    for (U16 depth : {0, 16, 17}) {
        S().u16CurrentGroupID = m_group;
        S().u16CurrentGroupPathDepth = depth;
        T_NAV_GROUP_bEnterRoute(r, NAV_NO_INDEX);
        ASSERT_GE(S().u16CurrentGroupPathDepth, 1) << depth;
        ASSERT_LE(S().u16CurrentGroupPathDepth, 16) << depth;
        EXPECT_STREQ(S().astrGroupPath[S().u16CurrentGroupPathDepth - 1], "Trip") << depth;
    }
}

TEST_F(NavGroup, OutsideDeletionFallsBackToTheDefaultGroup) {
    const U16 sub = group("Sub", m_group);
    waypoint(sub, "A");
    waypoint(m_group, "B");
    open();
    T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
    S().eInputState = STATE_OPTIONS_MENU;
    // Deletes the group behind the manager's back while it is on the screen. The refresh has to
    // notice it, switch to the default group and, as that one has rows, give the focus to its
    // list.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(sub));
    T_NAV_GROUP_vRefreshDirectory();
    EXPECT_EQ(S().u16CurrentGroupID, m_group);
    EXPECT_EQ(S().eInputState, STATE_ITEM_LIST);
    // Drawing checks again: a vanished directory is replaced by the default group.
    T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
    // Puts the deleted group back as the current directory by hand, whatever the entry attempt
    // above made of it, so that drawing meets a directory that no longer exists.
    S().u16CurrentGroupID = (U16)(sub);
    S().eInputState = STATE_OPTIONS_MENU;
    // The directory check belongs to drawing and runs even without a bitmap. The bar has the focus
    // here, so no row is highlighted afterwards.
    T_NAV_GROUP_vRender(nullptr, nullptr);
    EXPECT_EQ(S().u16CurrentGroupID, m_group);
    EXPECT_EQ(S().u16HighlightIndex, NAV_GROUP_NONE);
}

TEST_F(NavGroup, LastWaypointCreatedIsHighlighted) {
    for (char c = 'A'; c < 'J'; c++) waypoint(m_group, std::string(1, c).c_str());
    const U16 last = waypoint(m_group, "Z");
    open();
    S().eInputState = STATE_OPTIONS_MENU;
    // The message carries just the name of the entry and no value, so the slot has to be in the
    // database before the notice is handled.
    H_DATABASE_bUpdateValueU32(FCC("CLWC"), last, P_NORMAL);
    MESSAGE_NEW_DATA m{};
    m.FourCharId = FCC("CLWC");
    T_NAV_GROUP_vHandleNewData(&m);
    EXPECT_EQ(S().eInputState, STATE_ITEM_LIST);
    EXPECT_EQ(T_NAV_GROUP_u16Highlighted(), last);
    EXPECT_EQ(S().u16FirstShowItemIndexInList, 6);
}

// The track is 249 high and ends at 331, with heights counted upwards. Height is 249 * rows /
// count: 60 entries give 24.9, cut to 24, and 1000 entries would give 1, so the minimum of 5
// applies. The bottom is 331 - height - 249 * first / count: for 60 entries from 54 on, 331 - 24 -
// 224 = 83. A list that fits fills the whole track.
TEST(NavGroupPill, HeightAndPlace) {
    struct Case {
        U32 count, first, rows;
        S32 height, bottom;
    } cases[] = {{60, 54, 6, 24, 83}, {1000, 0, 6, 5, 326}, {6, 0, 6, 249, 82}, {12, 0, 6, 124, 207}};
    for (const Case& c : cases) {
        S32 h = 0, b = 0;
        T_NAV_GROUP_vPill(c.count, c.first, c.rows, &h, &b);
        EXPECT_EQ(h, c.height) << c.count << "/" << c.first;
        EXPECT_EQ(b, c.bottom) << c.count << "/" << c.first;
        EXPECT_LE(b + h, 331);
    }
}

TEST_F(NavGroup, OptionsMenuKeysWrapExpandAndReturn) {
    open();
    S().eInputState = STATE_OPTIONS_MENU;
    // RIGHT on the options bar opens the menu with its first entry lit.
    key(KEYBIT_CURSOR, CURSOR_EAST);
    ASSERT_NE(S().pPopupWindow, nullptr);
    EXPECT_EQ(s_MenuNew[0].status, GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED);
    takeClicks();
    // The steps build on each other and cannot be reordered. UP and DOWN wrap inside the chain
    // that is open: UP from the first of five top entries goes to the last, and UP from the first
    // of the three "New" entries goes to the third. The children sit in the same array behind the
    // top chain, from index 5 on.
    struct Step {
        CURSOR_POSITION dir;
        const GROUP_MGR_MENU_ITEM* lit;
        tessix_test::Clicks click;
    } steps[] = {
        {CURSOR_NORTH, &s_MenuNew[4], kGood},  // "Set As Default"
        {CURSOR_SOUTH, &s_MenuNew[0], kGood},  // back to "New"
        {CURSOR_EAST, &s_MenuNew[5], kGood},   // "New Group"
        {CURSOR_NORTH, &s_MenuNew[7], kGood},  // wraps to "New Route"
        {CURSOR_WEST, &s_MenuNew[0], kGood},   // "New" again
    };
    for (const Step& st : steps) {
        key(KEYBIT_CURSOR, st.dir);
        EXPECT_EQ(st.lit->status, GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED)
            << T_NAV_GROUP_pcText(st.lit->strName);
        EXPECT_EQ(takeClicks(), st.click) << T_NAV_GROUP_pcText(st.lit->strName);
    }
    EXPECT_EQ(s_MenuNew[0].status, GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) << "no longer expanded";
    // After the sub-menu has been folded, a further LEFT closes the menu. The window object is
    // still there afterwards, so bActive tells whether a menu is open, not the pointer alone.
    key(KEYBIT_CURSOR, CURSOR_WEST);
    EXPECT_FALSE(S().pPopupWindow->bActive) << "LEFT in the top chain closes";
    EXPECT_EQ(takeClicks(), kGood);
}

TEST_F(NavGroup, MenuTextsInOrder) {
    // Writes a chain as one string by following the next links, with "+" behind an entry that has
    // a sub-menu. It therefore checks what the user steps through, whatever the layout of the
    // arrays.
    auto chain = [](const GROUP_MGR_MENU_ITEM* m) {
        std::string s;
        for (; m; m = m->next)
            s += std::string(T_NAV_GROUP_pcText(m->strName)) + (m->first_child ? "+" : "") + ";";
        return s;
    };
    // The first entry of a chain is the one lit when the menu opens, and the order is what UP and
    // DOWN follow. The indexes used further down ([1], [2], [3]) are array places and rely on the
    // parents being stored in chain order.
    EXPECT_EQ(chain(s_GroupMenuOpen), "Open;Add/Remove;Edit;Delete;Move;");
    EXPECT_EQ(chain(s_WaypointMenuEdit), "Edit;Delete+;Duplicate;Save As;Move;Cursor To;Go To;Target;Grid;");
    EXPECT_EQ(chain(s_WaypointMenuReorderInRoute),
              "Reorder;Edit;Delete+;Duplicate;Save As;Move;Cursor To;Go To;Target;Grid;");
    EXPECT_EQ(chain(s_RouteMenuOpen), "Open;Travel+;Add/Remove;Edit;Delete+;Duplicate;Save As;Move;Info;");
    EXPECT_EQ(chain(s_RouteMenuOpen[1].first_child), "Forward;Reverse;");
    EXPECT_EQ(chain(s_TrackMenuEdit), "Edit;Delete+;Duplicate;Save As;Move;");
    EXPECT_EQ(chain(s_TrackMenuEdit[1].first_child), "Selected;All Instances;");
    EXPECT_EQ(chain(s_MenuNew),
              "New+;Select Multiple and . . .+;Search By+;Select All and. . .+;Set As Default;");
    EXPECT_EQ(chain(s_MenuNew[1].first_child), "Delete;Export;Duplicate;Move;Show;Hide;Set Waypoint Icon;");
    EXPECT_EQ(chain(s_MenuNew[2].first_child), "Name;Distance;Date;Icon;Icon Category;");
    EXPECT_EQ(chain(s_MenuNew[3].first_child), "Delete;Export;Show;Hide;");
    EXPECT_EQ(chain(s_RouteEditMenuReorder), "Reorder;Delete;");
}

TEST_F(NavGroup, NotesEndAfterTheirCyclesOrAtAKey) {
    open();
    char text[32] = "Hello";
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(text, 3);
    // Overwriting the caller's buffer shows that the note does not depend on it after the call.
    strcpy(text, "changed");
    ASSERT_NE(S().pPopupAlarmWindow, nullptr);
    EXPECT_STREQ(S().pPopupAlarmWindow->pStrMessage, "Hello") << "a copy of the text";
    // A timeout of 3 keeps the note through three timer cycles; the fourth removes it.
    for (int cycle = 1; cycle <= 3; cycle++) {
        T_NAV_vHandleUpdateNAVUITimer();
        EXPECT_NE(S().pPopupAlarmWindow, nullptr) << "cycle " << cycle;
    }
    T_NAV_vHandleUpdateNAVUITimer();
    EXPECT_EQ(S().pPopupAlarmWindow, nullptr) << "gone at the fourth cycle";

    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("Again", 3);
    T_NAV_vHandleUpdateNAVUITimer();
    // From the options bar UP leads to the sort bar, so the state shows whether the key that ended
    // the note was also carried out.
    S().eInputState = STATE_OPTIONS_MENU;
    takeClicks();
    key(KEYBIT_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(S().pPopupAlarmWindow, nullptr) << "a key ends the note";
    EXPECT_EQ(S().eInputState, STATE_SORTBY_MENU) << "and does its own work";
    // Longer than the note's buffer: the text is cut to 255 characters.
    std::string longText(400, 'x');
    T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(longText.c_str(), 0);
    EXPECT_EQ(strlen(S().pPopupAlarmWindow->pStrMessage), 255u);
}

// "SWID" holds the last number used. The name takes the next one and stores it back, so 41 gives
// 042 and leaves 42. Numbers are padded to three digits but not cut: 999 gives 1000. The "SICE"
// flag chooses the prefix.
TEST_F(NavGroup, DefaultNames) {
    struct Case {
        S32 swid;
        BOOLEAN ice;
        const char* name;
    } cases[] = {{41, FALSE, "WP042"}, {41, TRUE, "IC042"}, {999, FALSE, "WP1000"}};
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueS32(FCC("SWID"), c.swid, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SICE"), c.ice, P_NORMAL);
        EXPECT_STREQ(T_NAV_GROUP_pGetDefaultWaypointName(), c.name);
        EXPECT_EQ(s32("SWID"), c.swid + 1);
    }
    // Points 100 m apart, so that the routes made from them are different routes.
    auto point = [](int i) { return waypoint(NAV_NO_INDEX, "W", 100 * i); };
    route(NAV_NO_INDEX, "R1", {point(0)});
    route(NAV_NO_INDEX, "R2", {point(1)});
    EXPECT_STREQ(T_NAV_GROUP_pGetDefaultRouteName(), "RT003");
    // Fills the route store until it reports no free place. The bound of 60 lies above the 50
    // route ids that exist and just keeps the loop finite. With a full store there is no default
    // name to give, and the result is null.
    for (int i = 2; i < 60 && T_NAV_u16FindAvailableRoute(FALSE) != NAV_NO_INDEX; i++) {
        ROUTE r{};
        r.u32DateTime = 100 + i;
        r.anWaypoint[r.nCount++] = point(i);
        T_NAV_u16RouteAdd(&r);
    }
    EXPECT_EQ(T_NAV_GROUP_pGetDefaultRouteName(), nullptr);

    // Without a stored counter the first update gives 2, as if 1 had been used already; from then
    // on it goes up by one.
    H_DATABASE_vDeleteEntry(FCC("SGID"));
    T_NAV_GROUP_vUpdateGroupNameCounter();
    EXPECT_EQ(s32("SGID"), 2);
    T_NAV_GROUP_vUpdateGroupNameCounter();
    EXPECT_EQ(s32("SGID"), 3);
}

// A waypoint counts as visible when one path to it is visible. "Both" is shown through the open
// group although its other group is hidden. A waypoint's own hide flag beats a visible group, but
// not a visible route: "InR" is hidden itself, lies in a hidden group and is still shown, because
// its route is.
TEST_F(NavGroup, VisibilityFollowsVisiblePaths) {
    const U16 hiddenGroup = group("Hid", m_group);
    GROUP_SLOT h = *T_NAV_pGetGroupSlot(hiddenGroup);
    h.header.bHide = 1;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(hiddenGroup, &h));
    const U16 both = waypoint(hiddenGroup, "Both");
    T_NAV_GROUP_DATA_bAddLink(m_group, both);
    const U16 onlyHidden = waypoint(hiddenGroup, "OnlyH");
    const U16 visible = waypoint(m_group, "Vis");
    const U16 ownHidden = waypoint(m_group, "OwnH", 0, 0, 0, 5, true);
    const U16 inRoute = waypoint(hiddenGroup, "InR", 0, 0, 0, 5, true);
    route(m_group, "Route", {inRoute});
    // Works out the visibility of the waypoints in one walk, and the queries below rely on it.
    // Changes made to groups or links after this call would need another one.
    T_NAV_GROUP_vCheckWaypointInVisibleGroup();
    struct Case {
        U16 w;
        bool visible;
    } cases[] = {{both, true}, {onlyHidden, false}, {visible, true}, {ownHidden, false}, {inRoute, true}};
    for (const Case& c : cases) EXPECT_EQ(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(c.w), c.visible) << c.w;
    // The first id past the waypoint range is answered with false instead of being looked up.
    EXPECT_FALSE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(3000));
    // Marks one waypoint as visible without a new walk, even though its sole group is still
    // hidden.
    T_NAV_GROUP_vSetWaypointVisible(onlyHidden);
    EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(onlyHidden));
}

// A group linking its ancestor and a body chain in a loop end every walk.
TEST_F(NavGroup, StoredLoopsEndEveryWalk) {
    const U16 sub = group("Sub", m_group);
    const U16 w = waypoint(sub, "W", 500, 500);
    // The sub-group links its parent: a cycle of groups.
    GROUP_SLOT h = *T_NAV_pGetGroupSlot(sub);
    GROUP_SLOT b = *T_NAV_pGetGroupSlot(h.header.u16FirstBodyIndex);
    // Puts the parent into the first empty place of the sub-group's body, so going down from
    // "Test" leads to "Sub" and back to "Test".
    for (U16& i : b.body.u16Item)
        if (i == NAV_NO_INDEX) {
            i = m_group;
            break;
        }
    // And its body chain points back to itself through a second body.
    const U16 first = h.header.u16FirstBodyIndex;
    const U16 second = T_NAV_nAllocGroupSlot(FALSE);
    GROUP_SLOT b2{};
    b2.body.u8Status = WPT_STATUS_GROUP_BODY;
    // Empty places again need NAV_NO_INDEX, as 0 would link waypoint 0. This body holds no items;
    // it exists to lead back to the first one.
    for (U16& i : b2.body.u16Item) i = NAV_NO_INDEX;
    b2.body.u16NextIndex = first;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(second, &b2));
    b.body.u16NextIndex = second;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(first, &b));

    T_NAV_GROUP_vCheckWaypointInVisibleGroup();
    EXPECT_TRUE(T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(w));
    T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
    // The waypoint and the link to the parent, each listed once although the chain of bodies ran
    // in a circle.
    EXPECT_EQ(S().u16ListCount, 2);
    double d = -1;
    T_NAV_GROUP_vCalGroupDistance(m_group, &d);
    EXPECT_GT(d, 0);
    // The list of shown items starts from a count of zero, so what is collected belongs to this
    // walk.
    S().u16ShowGroupListCount = 0;
    T_NAV_GROUP_vShowGroupList(m_group);
    // The walks do more than stop: the link that closed the circle has been replaced in the store
    // by an end mark.
    EXPECT_EQ(T_NAV_pGetGroupSlot(second)->body.u16NextIndex, NAV_NO_INDEX) << "the loop is cut in the store";
    // Sorting by distance asks for the distance of each sub-group, which sends another walk
    // through the circle of groups.
    S().eSortByOrder = SORTBY_DISTANCE;
    T_NAV_GROUP_bEnterGroup(m_group, NAV_NO_INDEX);
    T_NAV_GROUP_vGenerateGroupPath(sub);
    EXPECT_TRUE(T_NAV_GROUP_bDirectoryValid(sub));
}

// A to Z compares plain character codes, so "B" (66) comes before "a" (97). Z to A ignores case
// first and uses it to settle equal letters, so the two orders are not mirror images: "Ab" and
// "AB" both come before "aa", the one with the small b leading.
TEST_F(NavGroup, NameOrders) {
    // Z to A folds letters, lower case before upper case of the same letter; equal names tie.
    struct Case {
        std::vector<const char*> in;
        SORTBY_ORDER order;
        std::vector<std::string> out;
    } cases[] = {
        {{"a", "B"}, SORTBY_ATOZ, {"B", "a"}},
        {{"a", "B", "b"}, SORTBY_ZTOA, {"b", "B", "a"}},
        {{"Ab", "aa", "AB"}, SORTBY_ZTOA, {"Ab", "AB", "aa"}},
        {{"same", "same", "ABCDEFGHIJKL"}, SORTBY_ATOZ, {"ABCDEFGHIJKL", "same", "same"}},
    };
    for (const Case& c : cases) {
        const U16 g = group("G", m_group);
        S32 dx = 0;
        // Moves each point by 10 m, so that two waypoints both named "same" are still different
        // items.
        for (const char* n : c.in) waypoint(g, n, dx += 10);
        S().eSortByOrder = c.order;
        T_NAV_GROUP_bEnterGroup(g, NAV_NO_INDEX);
        EXPECT_EQ(names(), c.out) << c.order;
    }
    // Calls the comparators directly with equal names in separate buffers: both must return 0, or
    // the order of ties would depend on the sort.
    CMP_DATA x{}, y{};
    char n1[NAV_GROUP_NAME_KEY] = "abc", n2[NAV_GROUP_NAME_KEY] = "abc";
    x.puff.pBuff = n1, y.puff.pBuff = n2;
    EXPECT_EQ(T_NAV_GROUP_iCmpA2Z(&x, &y), 0);
    EXPECT_EQ(T_NAV_GROUP_iiCmpZ2A(&x, &y), 0);
}

// The Icon order runs from high to low, with routes before groups and groups before waypoints:
// routes, groups, icon 82, then icon 3. Inside one kind the names decide, from A to Z, so "b"
// precedes "c". The explicit times 1 to 60 are all different, which makes the Oldest order the
// exact reverse of the Newest.
TEST_F(NavGroup, IconTimeAndDistanceOrders) {
    const U16 g = group("G", m_group);
    const U16 w3 = waypoint(g, "c", 0, 18520, 3, 30);
    const U16 w3b = waypoint(g, "b", 0, 1852, 3, 10);
    const U16 w82 = waypoint(g, "z", 0, 185200, 82, 20);
    const U16 sub = group("Sub", g, 40);
    const U16 empty = group("Empty", g, 1);
    const U16 r = route(g, "R", {w82}, 50);
    const U16 none = route(g, "None", {}, 60);
    struct Case {
        SORTBY_ORDER order;
        std::vector<U16> out;
    } cases[] = {
        {SORTBY_ICON, {none, r, empty, sub, w82, w3b, w3}},
        {SORTBY_NEWEST, {none, r, sub, w3, w82, w3b, empty}},
        {SORTBY_OLDEST, {empty, w3b, w82, w3, sub, r, none}},
    };
    for (const Case& c : cases) {
        S().eSortByOrder = c.order;
        T_NAV_GROUP_bEnterGroup(g, NAV_NO_INDEX);
        EXPECT_EQ(listing(), c.out) << c.order;
    }
    S().eSortByOrder = SORTBY_DISTANCE;
    T_NAV_GROUP_bEnterGroup(g, NAV_NO_INDEX);
    const std::vector<U16> l = listing();
    ASSERT_EQ(l.size(), 7u);
    // Both groups hold no waypoint and tie at distance 0, so either may come first.
    EXPECT_TRUE(l[0] == empty || l[0] == sub) << "empty groups are 0 away";
    EXPECT_EQ(l.back(), none) << "a route without waypoints sorts last";
}

// Each order as its comparator gives it through a stable sort (the Icon order: names ascending
// within each icon by the A to Z comparator), over names that tie, differ only in case, share their
// first eight bytes or fill the whole field, in a narrow and a wide language; times, icons and
// places that tie; groups, routes (one without waypoints) and an unknown link.
TEST_F(NavGroup, EveryOrderIsItsComparatorsStableOrder) {
    // Storing the number is not enough: the text module has to be told to take up the new language
    // before names are read or compared.
    auto language = [](U32 n) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), n, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
    };
    const char* const kNames[] = {
        "Lake shore a", "lake Shore A", "LAKE SHORE b", "Lake shore", "Lake sh", "b",         "B",   "",
        "Abcdefghijkl", "abcdefghijkl", "Lake shore a", "zz",         "Zz",      "\xe9t\xe9", "lake"};
    for (U32 lang : {0u, (U32)LANGUAGE_CHINESE_SIMPLIFIED}) {
        language(lang);
        const U16 g = group("G", m_group);
        std::vector<U16> items;
        // 45 waypoints are three rounds of the 15 names. Name and place repeat after 15, but the
        // icon differs in each round (i = 0, 15, 30 give 0, 20, 40), so the waypoints stay
        // distinct while names, places and times tie.
        for (int i = 0; i < 45; i++) {
            // The last name is written wide, as the store keeps names in wide languages.
            WAYPOINT w{};
            w.u8Status = WPT_STATUS_WAYPOINT;
            w.u8Icon = (U8)(i * 7 % 4 * 20);
            w.u32DateTime = (U32)(i * 5 % 6);
            w.pt = POINT{kBoatX + (i % 5) * 1000, kBoatY - (i % 3) * 700};
            const char* name = kNames[i % 15];
            if (lang != 0 && i % 15 == 14) {
                const char wideName[] = {0, 'l', 0x30, (char)0xA2, 0, 'K', 0, 0};
                // Copied by its full size because the name contains zero bytes, the first one
                // included; strlen would stop at once.
                memcpy(w.sName, wideName, sizeof wideName);
            } else {
                memcpy(w.sName, name, std::min(strlen(name), sizeof w.sName));
            }
            const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
            ASSERT_NE(slot, NAV_NO_INDEX);
            items.push_back(slot);
        }
        // Two groups with the same time but different content: the first stays empty and is 0
        // away, the other links twelve waypoints and gets a real distance.
        const U16 full = group("Lake shore a", g, 3), lake = group("lake", g, 3);
        for (size_t i = 0; i < 12; i++) T_NAV_GROUP_DATA_bAddLink(lake, items[i]);
        for (U16 id : {full, lake, route(g, "Lake shore a long", {items[0], items[4]}, 4),
                       route(g, "Lake shore a longer", {}, 0), (U16)0x3FF0 /* names no item */})
            items.push_back(id);
        for (SORTBY_ORDER order :
             {SORTBY_ATOZ, SORTBY_ZTOA, SORTBY_NEWEST, SORTBY_OLDEST, SORTBY_DISTANCE, SORTBY_ICON}) {
            // The keys of the sort-key table, names as padded copies.
            std::vector<std::array<char, NAV_GROUP_NAME_KEY>> names(items.size());
            std::vector<CMP_DATA> keys(items.size());
            for (size_t i = 0; i < items.size(); i++) {
                const U16 id = items[i];
                U32 size = 0;
                // Padding with zeros gives the comparators a defined end even for a name that
                // fills its field.
                names[i].fill(0);
                if (const char* n = T_NAV_GROUP_pcName(id, &size)) memcpy(names[i].data(), n, size);
                CMP_DATA& k = keys[i];
                k.u16ListIDs = id;
                double d = 0;
                switch (order) {
                    case SORTBY_ATOZ:
                    case SORTBY_ZTOA:
                        k.puff.pBuff = names[i].data();
                        break;
                    case SORTBY_NEWEST:
                    case SORTBY_OLDEST:
                        // A link that names no item matches none of the three and keeps the key 0,
                        // the oldest possible time.
                        if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id))
                            k.puff.u32Buff = w->u32DateTime;
                        else if (const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(id))
                            k.puff.u32Buff = h->u32DateTime;
                        else if (const ROUTE* r = T_NAV_GROUP_pRoute(id))
                            k.puff.u32Buff = r->u32DateTime;
                        break;
                    case SORTBY_DISTANCE:
                        if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
                            T_NAV_GROUP_vCalDistance(w->pt.x, w->pt.y, &d);
                        } else if (T_NAV_GROUP_pGroupHeader(id)) {
                            T_NAV_GROUP_vCalGroupDistance(id, &d);
                        } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
                            // A route is as far away as its nearest waypoint, unlike a group,
                            // which takes its farthest. The start value is larger than any
                            // distance on Earth in the units used, so a route without waypoints
                            // keeps it and sorts last.
                            d = 40075004.0;
                            for (U32 p = 0; p < r->nCount; p++) {
                                double e = 0;
                                const WAYPOINT* w = T_NAV_GROUP_pWaypoint(r->anWaypoint[p]);
                                T_NAV_GROUP_vCalDistance(w->pt.x, w->pt.y, &e);
                                // Compared as float, the precision of the key itself; comparing as
                                // double could pick another value than the key can tell apart.
                                if ((float)e < (float)d) d = (float)e;
                            }
                        }
                        k.puff.fBuff = (float)d;
                        break;
                    case SORTBY_ICON:
                        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
                        // Items without an icon get key values above the waypoint icons: groups
                        // 200, routes 201, unknown links 202. As the order runs downwards, unknown
                        // links come first.
                        k.puff.u8Buff = w                              ? w->u8Icon
                                        : T_NAV_GROUP_pGroupHeader(id) ? 200
                                        : T_NAV_GROUP_pRoute(id)       ? 201
                                                                       : 202;
                        break;
                }
            }
            // Indexed by the sort order, so the places here must follow the values of
            // SORTBY_ORDER.
            int (*const cmp[])(const void*, const void*) = {T_NAV_GROUP_iCmpA2Z,      T_NAV_GROUP_iiCmpZ2A,
                                                            T_NAV_GROUP_iCmpNewest,   T_NAV_GROUP_iCmpOldest,
                                                            T_NAV_GROUP_iCmpDistance, T_NAV_GROUP_iCmpIcon};
            // Sorts positions, not items. The stable sort keeps tied items in their starting
            // order, which is the order the manager's list is given in below.
            std::vector<size_t> want(items.size());
            for (size_t i = 0; i < want.size(); i++) want[i] = i;
            std::stable_sort(want.begin(), want.end(),
                             [&](size_t a, size_t b) { return cmp[order](&keys[a], &keys[b]) < 0; });
            // Second pass for the Icon order alone: finds each run of equal icon keys from b up to
            // e and sorts it by name. The first pass has already brought equal keys together,
            // which the search for the end of a run depends on.
            for (size_t b = 0; order == SORTBY_ICON && b < want.size();) {
                size_t e = b + 1;
                while (e < want.size() && keys[want[e]].puff.u8Buff == keys[want[b]].puff.u8Buff) e++;
                std::stable_sort(want.begin() + b, want.begin() + e, [&](size_t x, size_t y) {
                    CMP_DATA p{}, q{};
                    p.puff.pBuff = names[x].data(), q.puff.pBuff = names[y].data();
                    return T_NAV_GROUP_iCmpA2Z(&p, &q) < 0;
                });
                b = e;
            }
            std::vector<U16> expected;
            for (size_t i : want) expected.push_back(items[i]);
            // Writes the unsorted items straight into the manager's list, so that its sort starts
            // from the same order as the expected one. Entering the group instead could bring them
            // in another order.
            std::copy(items.begin(), items.end(), S().au16ListIDs);
            S().u16ListCount = (U16)items.size();
            T_NAV_GROUP_vSortByOrder(order);
            EXPECT_EQ(listing(), expected) << "order " << order << ", language " << lang;
        }
    }
    // The language is kept outside the fixture, so it is put back for the tests that follow.
    language(0);
}

// Group distance: the farthest waypoint of the subtree, in the unit of "SUDS".
TEST_F(NavGroup, GroupDistanceIsTheFarthestWaypoint) {
    const U16 g = group("G", m_group);
    const U16 sub = group("Sub", g);
    waypoint(g, "one", 0, 1852);
    waypoint(g, "five", 0, 5 * 1852);
    waypoint(sub, "nine", 0, 9 * 1852);
    double nm = 0;
    T_NAV_GROUP_vCalGroupDistance(g, &nm);
    double nine = 0;
    T_NAV_GROUP_vCalDistance(kBoatX, kBoatY + 9 * 1852, &nine);
    EXPECT_DOUBLE_EQ(nm, nine);
    // Unit 2 gives statute miles and 4 kilometres. An unknown number such as 7 is treated like 3
    // and leaves nautical miles.
    struct Unit {
        U32 suds;
        double factor;
    } units[] = {{2, 1.15078}, {4, 1.852}, {3, 1.0}, {7, 1.0}};
    for (const Unit& u : units) {
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), u.suds, P_NORMAL);
        double d = 0;
        T_NAV_GROUP_vCalGroupDistance(g, &d);
        EXPECT_NEAR(d, nine * u.factor, 1e-9) << u.suds;
    }
    // Starts at -1 to show that an empty group writes 0 and does not just leave the output alone.
    double zero = -1;
    T_NAV_GROUP_vCalGroupDistance(group("E", g), &zero);
    EXPECT_EQ(zero, 0);
}

// GNU units' length of a nautical mile in another unit.
double unitsPerMile(const char* unit) {
    char cmd[96];
    snprintf(cmd, sizeof cmd, "units -t '1 nmi' '%s'", unit);
    FILE* p = popen(cmd, "r");
    double v = 0;
    EXPECT_EQ(fscanf(p, "%lf", &v), 1);
    pclose(p);
    return v;
}

// The distance units of the orders are those GNU units knows: statute miles and kilometres.
TEST_F(NavGroup, DistanceUnitsAgreeWithGnuUnits) {
    // Read while the unit is still nautical miles. Dividing the later distance by it leaves the
    // pure unit factor, such as 1.852 for kilometres, whatever the position.
    double nm = 0;
    T_NAV_GROUP_vCalDistance(kBoatX + 30000, kBoatY + 40000, &nm);
    struct Case {
        U32 suds;
        const char* unit;
    } cases[] = {{2, "mi"}, {4, "km"}};
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), c.suds, P_NORMAL);
        double d = 0;
        T_NAV_GROUP_vCalDistance(kBoatX + 30000, kBoatY + 40000, &d);
        EXPECT_NEAR(d / nm, unitsPerMile(c.unit), 1e-5) << c.unit;
    }
}

// RhumbSolve's distance on the navigation maths' sphere, in nautical miles.
double rhumbMiles(POINT a, POINT b) {
    POSITION da, db;
    nv_MeterToDegr(&a, &da);
    nv_MeterToDegr(&b, &db);
    char cmd[256];
    snprintf(cmd, sizeof cmd, "echo %.12f %.12f %.12f %.12f | RhumbSolve -e %.10f 0 -i -p 9", da.lat, da.lon,
             db.lat, db.lon, 1852.0 * 10800.0 / M_PI);
    FILE* p = popen(cmd, "r");
    double azimuth = 0, metres = -1;
    EXPECT_EQ(fscanf(p, "%lf %lf", &azimuth, &metres), 2);
    pclose(p);
    return metres / 1852.0;
}

TEST_F(NavGroup, DistancesAgreeWithRhumbSolve) {
    const POINT boat = {kBoatX, kBoatY};
    // One point due east, one far away on a slanting course and one due south. The tolerance is
    // 0.2 percent plus a thousandth of a mile, so that short distances are not judged too
    // strictly.
    const POINT points[] = {
        {kBoatX + 20000, kBoatY}, {kBoatX - 300000, kBoatY + 400000}, {kBoatX, kBoatY - 5000}};
    for (const POINT& p : points) {
        double nm = 0;
        T_NAV_GROUP_vCalDistance(p.x, p.y, &nm);
        const double ref = rhumbMiles(boat, p);
        EXPECT_NEAR(nm, ref, ref * 2e-3 + 1e-3) << p.x << "," << p.y;
    }
}

// The scale grows with the extent of the points: 1000 by 1000 m needs 15, and 1000 by 500 m needs
// 14. Two points in one place have no extent and give the smallest scale, 8; points 40000 km apart
// are held at the largest, 25.
TEST_F(NavGroup, ChartScaleFraming) {
    struct Case {
        std::vector<POINT> offsets;
        S32 incn;
    } cases[] = {
        {{{0, 0}, {1000, 1000}}, 15},          {{{0, 0}, {1000, 500}}, 14},        {{{7, 7}, {7, 7}}, 8},
        {{{-21000000, 0}, {19000000, 0}}, 25}, {{{0, 0}, {1000000, 1000000}}, 25},
    };
    for (const Case& c : cases) {
        open();
        const U16 g = group("F", m_group);
        std::vector<U16> ws;
        // These waypoints belong to no group, so the framing can reach them through the route
        // alone.
        for (const POINT& o : c.offsets) ws.push_back(waypoint(NAV_NO_INDEX, "P", o.x, o.y));
        const U16 r = route(g, "R", ws);
        T_NAV_GROUP_bEnterGroup(g, r);
        // Set to a value that none of the cases expects, so a call that leaves the scale untouched
        // would be noticed.
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 12, P_NORMAL);
        T_NAV_GROUP_vComputeChartScale();
        EXPECT_EQ(s32("INCN"), c.incn) << c.offsets[1].x << "x" << c.offsets[1].y;
        // The group around it frames the same points.
        T_NAV_GROUP_bEnterGroup(m_group, g);
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 12, P_NORMAL);
        T_NAV_GROUP_vComputeChartScale();
        T_NAV_GROUP_vShutdown();
    }
    // A waypoint, a track of this unit; an empty group leaves the scale.
    open();
    // A single waypoint has no extent either, but it gets 16 rather than the 8 of two equal
    // points.
    const U16 w = waypoint(m_group, "W");
    T_NAV_GROUP_bEnterGroup(m_group, w);
    T_NAV_GROUP_vComputeChartScale();
    EXPECT_EQ(s32("INCN"), 16);
    const U16 empty = group("E", m_group);
    T_NAV_GROUP_bEnterGroup(m_group, empty);
    H_DATABASE_bUpdateValueS32(FCC("INCN"), 11, P_NORMAL);
    T_NAV_GROUP_vComputeChartScale();
    EXPECT_EQ(s32("INCN"), 11);
    // Puts a track link into the first visible row by hand, since no track is stored here. The
    // link carries this unit's own id, and the scale becomes 15.
    S().u16ShowItemsCount = 1;
    S().u16HighlightIndex = 0;
    S().au16ShowItemIDs[0] = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | 3);
    T_NAV_GROUP_vComputeChartScale();
    EXPECT_EQ(s32("INCN"), 15);
}

TEST_F(NavGroup, CentreTruncatesTowardsZero) {
    // Waypoint a lies at x = -3 and b at x = 0. The middle is -3 / 2 = -1.5, which becomes -1;
    // rounding down would give -2.
    const U16 a = waypoint(NAV_NO_INDEX, "A", -kBoatX - 3, -kBoatY);
    const U16 b = waypoint(NAV_NO_INDEX, "B", -kBoatX, -kBoatY);
    S().au16ShowGroupListIDs[0] = a, S().au16ShowGroupListIDs[1] = b;
    S().u16ShowGroupListCount = 2;
    POINT c = {99, 99}, lo, hi;
    T_NAV_GROUP_vComputeCenterPosition(&c, &lo, &hi);
    EXPECT_EQ(c.x, -1);
    EXPECT_EQ(c.y, 0);
    S().u16ShowGroupListCount = 0;
    c = {99, 99};
    // The two corner outputs may be null.
    T_NAV_GROUP_vComputeCenterPosition(&c, nullptr, nullptr);
    EXPECT_EQ(c.x, 99) << "an empty list leaves the outputs";
}

TEST_F(NavGroup, TravelDuringManOverboardKeepsTheManagerOpen) {
    const U16 w = waypoint(m_group, "W", 5000, 0);
    const U16 mob = waypoint(NAV_NO_INDEX, "MOB", -50, -50);
    // Changes the status in the store itself, so the waypoint counts as the man-overboard mark
    // before the alarm is started with it.
    T_NAV_pGetWaypoint(mob)->u8Status = WPT_STATUS_MOB;
    const U16 r = route(m_group, "R", {w});
    open();
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_vInitiateMOB(mob);
    takeClicks();
    // During the alarm travelling is refused with the bad click, and the manager stays open. After
    // the alarm is cancelled, the same highlighted route can be travelled and the manager closes.
    T_NAV_GROUP_vTravelRouteReverse();
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_TRUE(T_NAV_GROUP_vWindowExist());
    T_NAV_vCancelMOB();
    takeClicks();
    T_NAV_GROUP_vTravelRouteForward();
    EXPECT_FALSE(T_NAV_GROUP_vWindowExist()) << "travelling closes the manager";
}

TEST_F(NavGroup, GoToAndCursorToCloseTheManager) {
    const U16 w = waypoint(m_group, "W", 5000, 0);
    open();
    T_NAV_GROUP_bEnterGroup(m_group, w);
    key(KEYBIT_GOTO);
    EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
    U32 inip = 0;
    H_DATABASE_bFetchU32(FCC("INIP"), &inip);
    EXPECT_EQ(inip, 1u);
    struct Case {
        BOOLEAN ice;
        U32 view;
    } cases[] = {{FALSE, 41}, {TRUE, 75}};
    for (const Case& c : cases) {
        // Starts from a view other than the two expected ones, so the switch made by Cursor To can
        // be seen. The "SICE" flag decides which view it switches to.
        H_DATABASE_bUpdateValueU32(FCC("CVEW"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SICE"), c.ice, P_NORMAL);
        open();
        T_NAV_GROUP_bEnterGroup(m_group, w);
        T_NAV_GROUP_vWaypointCursorTo();
        EXPECT_FALSE(T_NAV_GROUP_vWindowExist());
        U32 view = 0;
        H_DATABASE_bFetchU32(FCC("CVEW"), &view);
        EXPECT_EQ(view, c.view);
    }
}

// The switch to the chart view that "Cursor To" makes keeps the cursor it placed; the next view
// change clears it as usual.
TEST_F(NavGroup, CursorToKeepsTheCursorThroughItsViewChange) {
    const U16 w = waypoint(m_group, "W", 5000, 0);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 0.0f, P_NORMAL, D_HEADING, nullptr, DB_NO_TIMEOUT);
    // Stores the view and then delivers the notice by hand, with the new value in the message as
    // well.
    auto viewNotice = [](U32 view) {
        H_DATABASE_bUpdateValueU32(FCC("CVEW"), view, P_NORMAL);
        MESSAGE_NEW_DATA m{};
        m.FourCharId = FCC("CVEW");
        m.dbValue.u32Val = view;
        m.bValid = TRUE;
        T_NAV_vHandleNewData(&m);
    };
    // True only if the entry can be read and is set, so a missing entry counts as no cursor.
    auto cursor = [] {
        BOOLEAN a = FALSE;
        return H_DATABASE_bFetchBoolean(FCC("ICAC"), &a) && a;
    };
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CVEW"), 1, P_NORMAL);
    open();
    T_NAV_GROUP_bEnterGroup(m_group, w);
    T_NAV_GROUP_vWaypointCursorTo();
    ASSERT_TRUE(cursor());
    // The first notice belongs to the switch that Cursor To made itself and must not clear the
    // cursor it has just placed. That exception is used up once, so the notice for view 1 clears
    // it.
    viewNotice(41);
    EXPECT_TRUE(cursor()) << "the chart view brought by Cursor To";
    EXPECT_EQ(s32("ICLN"), kBoatX + 5000);
    viewNotice(1);
    EXPECT_FALSE(cursor()) << "a later view change";
}

TEST_F(NavGroup, SetAsDefaultTakesGroupsOnly) {
    const U16 sub = group("Sub", m_group);
    const U16 w = waypoint(sub, "W");
    const U16 r = route(sub, "R", {w});
    open();
    // Set As Default takes the group being shown, not the highlighted row, and the instruction
    // text then names it with its path.
    T_NAV_GROUP_bEnterGroup(sub, NAV_NO_INDEX);
    T_NAV_GROUP_vSetAsDefaultGroup();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), sub);
    EXPECT_NE(std::string(S().strInstructionText).find("Test/Sub"), std::string::npos)
        << S().strInstructionText;
    // With a route as the current directory the command is refused: a bad click, a note that gives
    // the reason, and the default from before stays.
    T_NAV_GROUP_bEnterRoute(r, NAV_NO_INDEX);
    takeClicks();
    T_NAV_GROUP_vSetAsDefaultGroup();
    EXPECT_EQ(takeClicks(), kBad);
    ASSERT_NE(S().pPopupAlarmWindow, nullptr);
    EXPECT_STREQ(S().pPopupAlarmWindow->pStrMessage, "Only groups can be set as the default");
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), sub);
}

TEST_F(NavGroup, AddRemoveStartsTheGroupEdit) {
    const U16 sub = group("Sub", m_group);
    open();
    // The highlighted group is the one to be edited, while the directory shown remains its parent.
    // Both texts take their name from it.
    T_NAV_GROUP_bEnterGroup(m_group, sub);
    T_NAV_GROUP_vAddRemoveGroup();
    EXPECT_EQ(S().eMode, MODE_EDIT_GROUP);
    EXPECT_EQ(S().u16CurrentEditGroupID, sub);
    EXPECT_STREQ(S().strLowSelectionBarText, "Save Sub");
    EXPECT_STREQ(S().strInstructionText, "Edit Group: Sub, then select Save");
}

TEST_F(NavGroup, ReversingARouteInUseIsRefused) {
    const U16 a = waypoint(m_group, "A", 1000, 0), b = waypoint(m_group, "B", 2000, 0);
    const U16 r = route(m_group, "R", {a, b});
    open();
    T_NAV_GROUP_bEnterRoute(r, NAV_NO_INDEX);
    // In a route the upper bar offers "Reverse" instead of a sort order, so RIGHT there turns the
    // route round. The new order has to reach both the list on the screen and the stored route.
    S().eInputState = STATE_SORTBY_MENU;
    key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(listing(), (std::vector<U16>{b, a}));
    EXPECT_EQ(T_NAV_pGetRoute(r & 0x37FF)->anWaypoint[0], b);
    // Once the route is being travelled, the same key is refused and the order stays as it was.
    T_NAV_vTravelSelectedRoute(r & 0x37FF, 0, FALSE);
    takeClicks();
    key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(listing(), (std::vector<U16>{b, a}));
}

// The frame for each kind of highlighted row, with a menu open over a note: the title bar, the rows
// and the information panel are drawn, the menu over the note.
TEST_F(NavGroup, FrameDrawsEveryKindOfRow) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    G_TRUETYPE_vSelectFontSet(0);
    const U16 sub = group("Sub", m_group);
    const U16 w = waypoint(m_group, "Waypoint", 100, 100, 82);
    waypoint(sub, "Inner", -100, 50);
    const U16 r = route(m_group, "A route with a long name", {w});
    open();
    tessix_test::Canvas page(800, 480);
    // NAV_NO_INDEX stands for no highlighted row. In that turn the focus is put on the options
    // bar.
    for (U16 id : {w, sub, r, (U16)NAV_NO_INDEX}) {
        T_NAV_GROUP_bEnterGroup(m_group, id);
        S().eInputState = id == NAV_NO_INDEX ? STATE_OPTIONS_MENU : STATE_ITEM_LIST;
        page.Clear();
        T_NAV_GROUP_vRender(page.bitmap(), nullptr);
        EXPECT_EQ(page.At(20, 445), COLOR_colEntry(238)) << "title bar, row " << id;
        EXPECT_FALSE(page.Changed().empty());
        if (id == w) {
            // Rows: the route, "Sub", then the waypoint, whose icon is centred in its cell, not
            // on the row's lower edge; an empty row's cell stays blank.
            EXPECT_NE(page.At(2 + 29, 208 + 20), page.At(2 + 29, 85 + 20)) << "the icon's centre";
            EXPECT_EQ(page.At(2 + 8, 208 + 8), page.At(2 + 8, 85 + 8)) << "the cell's lower corner";
        }
    }
    S().eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_bEnterGroup(m_group, r);
    // Opens the route's menu, steps down to "Travel" and unfolds it. The note comes after the
    // keys, because a key press would end it.
    key(KEYBIT_CURSOR, CURSOR_EAST);
    key(KEYBIT_CURSOR, CURSOR_SOUTH);
    key(KEYBIT_CURSOR, CURSOR_EAST);
    T_NAV_GROUP_vSetNavUIRawNoteWithTimeout("A note", 0);
    page.Clear();
    T_NAV_GROUP_vRender(page.bitmap(), nullptr);
    EXPECT_TRUE(S().pPopupWindow && S().pPopupWindow->bActive);
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"WWWWWWWWWWWWWWWWWWW", "WWWWWWWWW..."}, {"Short", "Short"}, {"", ""}};
    for (const Case& c : cases) {
        char name[NAV_ROUTE_NAME_SIZE] = {}, cut[NAV_GROUP_NAME_KEY + 8];
        memcpy(name, c.name, strnlen(c.name, sizeof name));
        // A name too wide for its cell is shortened and ends in three dots; shorter and empty
        // names come out unchanged. The source may fill its field without a terminator, so its
        // size is passed along.
        T_NAV_GROUP_vFitName(T_NAV_EDIT_pFont(17), name, sizeof name, cut, sizeof cut);
        EXPECT_STREQ(cut, c.shown);
    }
}

// While a route is planned, the waypoints already taken into it carry the selection frame on their
// rows outside the route; a waypoint picked with RIGHT gets it at once.
TEST_F(NavGroup, WhileARouteIsPlannedItsPointsAreFramed) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    G_TRUETYPE_vSelectFontSet(0);
    const U16 a = waypoint(m_group, "A", 10, 0), b = waypoint(m_group, "B", 20, 0);
    const U16 r = route(m_group, "R", {a});
    open();
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_GROUP_vAddRemoveRoute(0);
    ASSERT_EQ(S().eMode, MODE_EDIT_ROUTE);
    tessix_test::Canvas page(800, 480);
    // The left edge of a row's frame, with no row highlighted (the focus on a bar).
    auto framed = [&](U16 id) {
        const std::vector<U16> l = listing();
        const S32 row = (S32)(std::find(l.begin(), l.end(), id) - l.begin());
        EXPECT_LT(row, 6) << id;
        const U16 lit = S().u16HighlightIndex;
        const GROUP_MGR_INPUT_STATE state = S().eInputState;
        S().eInputState = STATE_OPTIONS_MENU;
        page.Clear();
        T_NAV_GROUP_vRender(page.bitmap(), nullptr);
        S().eInputState = state;
        S().u16HighlightIndex = lit;
        return page.At(2, 290 - 41 * row + 20) == COLOR_colEntry(241);
    };
    EXPECT_TRUE(framed(a)) << "a point of the route";
    EXPECT_FALSE(framed(b));
    // Entering with b highlighted makes it the target of RIGHT, which adds it to the route being
    // planned; the stored route then has two points.
    T_NAV_GROUP_bEnterGroup(m_group, b);
    key(KEYBIT_CURSOR, CURSOR_EAST);
    EXPECT_EQ(T_NAV_pGetRoute(r & 0x37FF)->nCount, 2);
    EXPECT_TRUE(framed(b)) << "picked";
    // The frames belong to planning: back in browse mode the points are still in the route, but no
    // longer marked.
    T_NAV_GROUP_vSwitchToBrowseMode();
    EXPECT_FALSE(framed(a)) << "browsing again";
}

// The default list holds all 83 icons, but not in plain numerical order, so a place in the list
// must not be taken for an icon number. Icons found in no special category, such as 59 and 71, are
// reported as default.
TEST(NavGroupIcons, CategoryLists) {
    EXPECT_EQ(T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT).u32Count, 83u);
    EXPECT_EQ(T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT).pIcons[71], 0) << "entry 71 holds icon 0";
    struct Case {
        U8 icon;
        ICONCATEGORY_MENU category;
    } cases[] = {{11, ICONCATEGORY_ENVIRONMENT}, {0, ICONCATEGORY_NAVIGATION}, {59, ICONCATEGORY_DEFAULT},
                 {30, ICONCATEGORY_ALERTS},      {82, ICONCATEGORY_ICE},       {71, ICONCATEGORY_DEFAULT}};
    for (const Case& c : cases) EXPECT_EQ(T_NAV_GROUP_eIconCategory(c.icon), c.category) << (int)c.icon;
}

}  // namespace

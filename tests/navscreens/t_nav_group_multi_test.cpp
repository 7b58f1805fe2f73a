// The waypoint manager's work on many items: RIGHT in the editing and selection modes, the
// chosen-item toggle, the jobs and their ends, the paste with zone copies, sharing and locking,
// deleting, discarding an edit, and the export of chosen items read back by the card-file tool.

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "fixtures/key_clicks.h"
#include "fixtures/test_paths.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_alarm.h"
#include "storage/t_mmc.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_multi.h"

namespace {

using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::takeClicks;

// The boat's position, written to the database by SetUp. The waypoint and track helpers lay their
// points out from it along X, and the chart test centres its view on it, so a change here moves
// the whole scene together.
constexpr S32 kMultiBoatX = 1000000, kMultiBoatY = 5000000;
const char* const kMultiExportQuestion =
    "Save tracks, waypoints and routes to MMC/SD, overwriting ALL tracks, waypoints and routes on the MMC/SD "
    "card.";
// Statements of the boxes these tests raise. SetUp and TearDown clear them from the queue by this
// text, so a box left by a failed test is not counted by the next one. A test that raises a box
// with another statement needs that statement added here.
const char* const kMultiBoxes[] = {"Delete Waypoint?",  "Delete Route?",     "Delete Track?",
                                   "Delete Group?",     "Confirm deletion",  "Delete All Waypoint Instances?",
                                   "Exit and Discard?", kMultiExportQuestion};

// Drives the manager through key messages, job starters and answer callbacks, then reads the
// outcome from its state structure, the alarm mailbox, the message-box queue and the click record.
// That state is shared with the code under test and is not rebuilt per fixture object, so SetUp
// puts the fields the tests depend on back to known values.
class MultiItems : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        // The busy notice's second and the 3 ms pauses pass on the test clock.
        L_CLOCK_vStartTestClock();
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), kMultiBoatY, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), kMultiBoatX, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 12, P_NORMAL);
        // Zero means no navigation is in progress. AllInstancesAndRefusals sets 1 before the
        // deletion that must be refused, and puts 0 back afterwards.
        H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
        // The tests compare listings as ordered vectors and one relies on a group named "A" being
        // the first row, so the sort order has to be fixed here.
        S().eSortByOrder = SORTBY_ATOZ;
        S().s16SortByMenuSelection = 0;
        S().pPopupWindow = nullptr;
        S().pPopupAlarmWindow = nullptr;
        S().u16SelectedCount = 0;
        S().u32GroupEditUndoListCount = 0;
        T_NAV_GROUP_vResetNoteTimer();
        T_NAV_vEndNavigationNow();
        for (const char* b : kMultiBoxes) T_MESSAGEBOX_vRemoveAllMatching(b);
        T_NAV_GROUP_vSetup();
        enter(root());
        // Drained last, after the setup and the first directory entry, so that mail and clicks
        // caused by the preparation are not counted as results of the test.
        alarms();
        takeClicks();
    }
    void TearDown() override {
        for (const char* b : kMultiBoxes) T_MESSAGEBOX_vRemoveAllMatching(b);
        T_NAV_GROUP_vShutdown();
        S().eInputState = STATE_SLEEP;
        S().pPopupWindow = nullptr;
        S().u16SelectedCount = 0;
        // The Yes and No callbacks are global pointers; clearing them keeps an answer armed by one
        // test from being run by another.
        s_FuncPtr_NavConf_Yes = s_FuncPtr_NavConf_No = nullptr;
        alarms();
        L_CLOCK_vStopTestClock();
    }
    // The manager's live state, not a copy. Tests read it for results and also write it to skip
    // steps, for example setting the selected count back to 0.
    static NAV_GROUP_STATE& S() { return *T_NAV_GROUP_psState(); }
    static U16 root() { return T_NAV_GROUP_DATA_nGetRootGroup(); }
    // Stores an empty group and links it into a parent, which must be an existing group. The
    // static time starts at 200000 and grows by one per call, across tests too, so two groups of
    // the same name still differ in their headers.
    static U16 group(const char* name, U16 parent, bool locked = false) {
        static U32 s_time = 200000;
        GROUP_HEADER h{};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        h.bWpNotShared = locked;
        h.u16FirstBodyIndex = NAV_NO_INDEX;
        h.u16ParentIndex = NAV_NO_INDEX;
        h.u32DateTime = s_time++;
        // At most the field's size is copied. A name that fills the field therefore has no
        // terminator, which is why names are read back with a bounded length.
        memcpy(h.sName, name, strnlen(name, sizeof h.sName));
        const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
        EXPECT_NE(g, NAV_NO_INDEX);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g)) << name;
        return g;
    }
    // Stores a waypoint and returns its slot, which is also its id in listings and links. The
    // parent may be NAV_NO_INDEX: the waypoint then lies in the store without a group link, as for
    // points that a route alone holds or that the test links itself.
    static U16 waypoint(U16 parent, const char* name, bool locked = false, U8 status = WPT_STATUS_WAYPOINT) {
        static S32 s_dx = 0;
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.bWpNotShared = locked;
        w.u32DateTime = 5;
        // A static offset moves each new waypoint 100 further along X. Two waypoints of the same
        // name and time thus stay different, which matters because a zone copy reuses an existing
        // waypoint with equal content.
        w.pt = POINT{kMultiBoatX + (s_dx += 100), kMultiBoatY};
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        if (status == WPT_STATUS_MOB) {
            // Changed in the stored entry after the add, so the add itself handles an ordinary
            // waypoint and the man-overboard status and icon are put on top of it.
            T_NAV_pGetWaypoint(slot)->u8Status = WPT_STATUS_MOB;
            T_NAV_pGetWaypoint(slot)->u8Icon = MOB_ICON;
        }
        if (parent != NAV_NO_INDEX) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, slot)) << name;
        }
        return slot;
    }
    // Stores a route over waypoints that already exist and returns its link id. The points are
    // copied without a bound check, so the caller must pass no more than the route's array holds.
    // The same waypoint may occur twice, as SelectToggle needs.
    static U16 route(U16 parent, const char* name, const std::vector<U16>& points, bool locked = false) {
        ROUTE r{};
        r.u32DateTime = 5;
        r.bRtNotShared = locked;
        memcpy(r.sName, name, strnlen(name, sizeof r.sName));
        for (U16 p : points) r.anWaypoint[r.nCount++] = p;
        const U16 index = T_NAV_u16RouteAdd(&r);
        EXPECT_NE(index, NAV_NO_INDEX);
        // Listings and groups name a route by its index with the route link bits added. Tests that
        // call the store directly take the index back out with the mask 0x37FF.
        const U16 link = (U16)(NAV_LINK_ROUTE | index);
        if (parent != NAV_NO_INDEX) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, link)) << name;
        }
        return link;
    }
    static U16 track(U16 parent, const char* name) {
        // The one-element vector puts the TRACK on the heap instead of the test's stack. Its four
        // points lie 100 apart on the boat's Y.
        std::vector<TRACK> buffer(1);
        TRACK* t = buffer.data();
        memset(t, 0, sizeof *t);
        U_NAV_vClearTrack(&t->sHeader);
        for (int i = 0; i < 4; i++)
            U_NAV_vAddTrackPoint(t, POINT{kMultiBoatX + 100 * i, kMultiBoatY}, 10, TRUE);
        const U16 slot = T_NAV_nAddTrack(t, 4242, name, FALSE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        // A track link carries the unit's id besides the slot and the kind bits, so the slot alone
        // would not be found as an item of this unit.
        const U16 link = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | slot);
        if (parent != NAV_NO_INDEX) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, link)) << name;
        }
        return link;
    }
    static std::string name(U16 id) {
        // The manager returns the name with the size of its field, and the text may fill that
        // field without a terminator. An id without a name gives "?", so a failed comparison
        // prints something instead of crashing.
        U32 size = 0;
        const char* n = T_NAV_GROUP_pcName(id, &size);
        return n ? std::string(n, strnlen(n, size)) : "?";
    }
    // The names listed in a directory, in the listing's order (A to Z).
    static std::vector<std::string> contents(U16 dir) {
        // The directory is really entered to have the manager build its listing, and the one shown
        // before is entered again afterwards. The return names no row, so a test that goes on to
        // act on a highlighted item must highlight it again.
        const U16 shown = S().u16CurrentGroupID;
        T_NAV_GROUP_bEnterDirectory(dir, NAV_NO_INDEX);
        std::vector<std::string> v;
        for (U16 i = 0; i < S().u16ListCount; i++) v.push_back(name(S().au16ListIDs[i]));
        T_NAV_GROUP_bEnterDirectory(shown, NAV_NO_INDEX);
        return v;
    }
    // Shows a group or a route and puts the input in the item list. Without that state a RIGHT
    // sent after finish() would go to the lower bar instead of a row.
    static void enter(U16 dir) {
        T_NAV_GROUP_bEnterDirectory(dir, NAV_NO_INDEX);
        S().eInputState = STATE_ITEM_LIST;
    }
    // Highlights an item of the shown directory.
    static void highlight(U16 id) {
        // Enters the current directory again with the item as the wanted row, so the item must be
        // listed there. A failing ASSERT ends only this helper, not the calling test, as gtest
        // does for fatal failures in subroutines.
        T_NAV_GROUP_bEnterDirectory(S().u16CurrentGroupID, id);
        S().eInputState = STATE_ITEM_LIST;
        ASSERT_EQ(T_NAV_GROUP_u16Highlighted(), id);
    }
    // Sends one key-down message straight to the manager's handler. The direction matters for the
    // cursor key alone; other keys leave it illegal. The handler's result is dropped because the
    // tests judge the state, notes and clicks it leaves.
    static void key(U32 bit, CURSOR_POSITION dir = CURSOR_ILLEGAL) {
        MSG_KEY_CHANGE m{};
        m.key = bit;
        m.state = KEY_DOWN;
        m.cursor = dir;
        m.count = 1;
        T_NAV_GROUP_bHandleKeys(&m);
    }
    static void right(U16 id) {
        highlight(id);
        key(KEYBIT_CURSOR, CURSOR_EAST);
    }
    // The lower bar's action.
    static void finish() {
        // What RIGHT does here depends on the open mode: it ends a multi-select job with its
        // chosen items, pastes in paste mode, or saves an edit. The input state is forced to the
        // options menu instead of being reached by key presses.
        S().eInputState = STATE_OPTIONS_MENU;
        key(KEYBIT_CURSOR, CURSOR_EAST);
    }
    // Ends an open edit with its Save, or with EXIT and "Exit and Discard?" answered Yes.
    static void saveOrDiscard(bool save) {
        // Both ways must leave the edit closed; the callers check for browse mode afterwards. The
        // discard takes the question out of the queue and calls its Yes handler directly, since no
        // message-box task runs to deliver the answer.
        if (save) {
            finish();
            return;
        }
        S().eInputState = STATE_OPTIONS_MENU;
        key(KEYBIT_EXIT);
        EXPECT_EQ(takeBoxes("Exit and Discard?"), 1u);
        T_NAV_GROUP_vDiscardChangesConfirm();
    }
    // Joins the two parallel arrays of the selection into pairs of item and the directory it was
    // chosen in. Entries past the count are stale and are not read, so setting the count to 0 is
    // enough to empty the selection.
    static std::vector<std::pair<U16, U16>> chosen() {
        std::vector<std::pair<U16, U16>> v;
        for (U16 i = 0; i < S().u16SelectedCount; i++)
            v.emplace_back(s_u16SelectedIDs[i], s_u16SelectedIDParents[i]);
        return v;
    }
    // Gives the text while the note window is active and an empty string otherwise. A note stays
    // up across key presses, so tests set the window pointer to null first when they must tell a
    // new note from the previous one.
    static std::string note() {
        const POPUP_ALARMWINDOW* n = S().pPopupAlarmWindow;
        return n && n->parent.bActive ? std::string(n->pStrMessage) : "";
    }
    // The navigation errors and notes mailed to the alarm task since the last call.
    static std::vector<std::string> alarms() {
        // Empties the mailbox: each mail received is freed, and mails with another command or
        // without a text are dropped unseen. A test that skips this call finds the older texts in
        // its next one, as the end of MovePastes does on purpose.
        std::vector<std::string> out;
        while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
            auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_SET_ALARM) {
                auto* a = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
                if (a->pMessageString) out.push_back(a->pMessageString);
            }
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }
    static U32 takeBoxes(const char* statement) {
        // The removal reports no number here, so the count is the queue's length before it minus
        // the length after. The boxes are gone afterwards: asking twice for the same statement
        // gives 1 and then 0.
        const U32 n = T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
        T_MESSAGEBOX_vRemoveAllMatching(statement);
        return n - T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
    }
    static S32 waypointCount() {
        S32 n = 0;
        // Walks the whole store by slot, so waypoints without any link are counted too. That lets
        // a test see whether a copy was made or an original freed.
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) n += T_NAV_GROUP_pWaypoint(i) != nullptr;
        return n;
    }
    static bool waypointExists(U16 slot) { return T_NAV_GROUP_pWaypoint(slot) != nullptr; }
    static GROUP_MGR_MENU_ITEM* menu() {
        // The pop-up pointer is shared by different windows, such as the icon window. The key
        // handler tells which one is open, and the cast of pData is valid for the menu window
        // alone, so the test for the handler must come first.
        POPUP_WINDOW* w = S().pPopupWindow;
        return w && w->bActive && w->pKeyHandleFunc == T_NAV_GROUP_bMenuWindowHandleKeys
                   ? ((POPUP_MENU_WINDOW*)w->pData)->pMenu
                   : nullptr;
    }
    static bool integral() { return T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()); }
};

// ---- RIGHT in the group and route edits ---------------------------------------------------------

TEST_F(MultiItems, GroupEditAddsRefusesAndAsksToRemove) {
    // B starts inside G, while A and the man-overboard waypoint M lie in the root. That gives one
    // item to remove, one to add and one to refuse.
    const U16 g = group("G", root());
    const U16 b = waypoint(g, "B");
    const U16 a = waypoint(root(), "A"), mob = waypoint(root(), "M", false, WPT_STATUS_MOB);
    highlight(g);
    T_NAV_GROUP_vAddRemoveGroup();
    ASSERT_EQ(S().eMode, MODE_EDIT_GROUP);
    // The rows run in order and depend on each other: the first puts A into G, so the second press
    // on the same row has to report that it is already there. M gets the bad click with no note.
    struct Case {
        U16 row;
        std::string note;  // "" none
        tessix_test::Clicks click;
        std::vector<std::string> group;
    } cases[] = {
        {a, "Waypoint A added to Group G", kGood, {"A", "B"}},
        {a, "Waypoint A is already in the Group G", kGood, {"A", "B"}},
        {mob, "", kBad, {"A", "B"}},
    };
    for (const Case& c : cases) {
        S().pPopupAlarmWindow = nullptr;
        right(c.row);
        EXPECT_EQ(note(), c.note) << name(c.row);
        if (!c.note.empty()) {
            EXPECT_EQ(S().pPopupAlarmWindow->nUINoteCountdown, 2u);
        }
        EXPECT_EQ(takeClicks(), c.click) << name(c.row);
        EXPECT_EQ(contents(g), c.group) << name(c.row);
    }
    // Of the three presses only the first changed the group, so one undo entry exists. An addition
    // is recorded as the plain id, without the top bit that marks a removal.
    EXPECT_EQ(S().u32GroupEditUndoListCount, 1u);
    EXPECT_EQ(s_GroupEditUndoList[0], a);
    // A group row opens; inside the edited group a row asks to be removed.
    right(g);
    EXPECT_EQ(S().u16CurrentGroupID, g);
    EXPECT_EQ(takeClicks(), kGood);
    right(b);
    EXPECT_EQ(takeBoxes("Delete Waypoint?"), 1u);
    EXPECT_EQ(takeClicks(), kGood);
    // The Yes handler takes the item from the highlighted row, so B is highlighted again before
    // the answer is given by hand.
    highlight(b);
    T_NAV_GROUP_vNavConfYes();
    EXPECT_EQ(contents(g), std::vector<std::string>{"A"});
    EXPECT_EQ(s_GroupEditUndoList[1], 0x80000000u | b) << "the removal is recorded with the top bit";
}

// Takes a route of one point through an accepted append and three refusals: the same waypoint
// twice in a row, a man-overboard waypoint, and a route that has no room left.
TEST_F(MultiItems, RouteEditAppendsAndRefuses) {
    const U16 a = waypoint(root(), "A"), b = waypoint(root(), "B"),
              mob = waypoint(root(), "M", false, WPT_STATUS_MOB);
    const U16 r = route(root(), "R", {a});
    highlight(r);
    T_NAV_GROUP_vAddRemoveRoute(0);
    ASSERT_EQ(S().eMode, MODE_EDIT_ROUTE);
    right(b);
    EXPECT_EQ(note(), "Waypoint B added to route R");
    EXPECT_EQ(takeClicks(), kGood);
    right(b);
    EXPECT_EQ(note(), "Waypoint B was the last added, please select a different waypoint");
    EXPECT_EQ(S().pPopupAlarmWindow->parent.pDrawFunc, T_NAV_GROUP_vDrawAlarmMessageLeft);
    EXPECT_EQ(takeClicks(), kBad);
    // Cleared because the "last added" note is still up; the empty note expected after the
    // full-route refusal could not be told from a leftover otherwise.
    S().pPopupAlarmWindow = nullptr;
    right(mob);
    EXPECT_EQ(takeClicks(), kBad);
    // A full route refuses without a note.
    ROUTE full = *T_NAV_pGetRoute(r & 0x37FF);
    // A and B alternate so that no two neighbouring points are the same. The full array is saved
    // straight into the route's slot, as adding points by key would need one press per point.
    for (U16 i = 0; i < MAX_ROUTE_POINTS; i++) full.anWaypoint[i] = i % 2 ? a : b;
    full.nCount = MAX_ROUTE_POINTS;
    T_NAV_bSaveRoute(r & 0x37FF, &full, FALSE);
    // The bad click alone would not tell this refusal from the one for the last added waypoint.
    // The empty note does, and the unchanged count shows that nothing was written past the array.
    right(a);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(note(), "");
    EXPECT_EQ(T_NAV_pGetRoute(r & 0x37FF)->nCount, MAX_ROUTE_POINTS);
}

// The edit notes are joined into 64 (group) or 128 (route) bytes: a long one is cut on a whole
// character and ended, in narrow and in wide text, and shown as joined.
TEST_F(MultiItems, EditNotesAreCutToTheirBuffers) {
    // Size is the byte length of the buffer the note is joined in: 64 for a group edit, 128 for a
    // route edit. Both are run in one-byte and in two-byte text.
    struct Case {
        U32 language;
        bool routeEdit;
        size_t size;
    } cases[] = {{LANGUAGE_ENGLISH, false, 64},
                 {LANGUAGE_ENGLISH_UNICODE, false, 64},
                 {LANGUAGE_ENGLISH, true, 128},
                 {LANGUAGE_ENGLISH_UNICODE, true, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.language) + (c.routeEdit ? " route" : " group"));
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), c.language, P_NORMAL);
        U_WSTRING_vUpdateCurrentLanguage();
        const bool wide = c.language == LANGUAGE_ENGLISH_UNICODE;
        // Bytes per character. Wide text stores the high byte first, so a Latin letter is a zero
        // byte followed by the letter.
        const size_t unit = wide ? 2 : 1;
        // A name in the language's form, its whole field used.
        auto text = [&](const char* narrow, size_t field) {
            std::string t;
            // Stops before a character that would not fit whole. A field of 12 bytes takes
            // "ABCDEFGHIJKL" in narrow text but "ABCDEF" in wide text.
            for (size_t i = 0; narrow[i] && t.size() + unit <= field; i++) {
                if (wide) t.push_back('\0');
                t.push_back(narrow[i]);
            }
            return t;
        };
        auto word = [&](const char* const* t) {
            // Wide text ends at a pair of zero bytes. A single zero is the high byte of an
            // ordinary letter there, so strlen would stop at once; the loop steps by whole
            // characters instead.
            const char* p = T_NAV_GROUP_pcText(t);
            size_t n = 0;
            while (wide ? (p[n] || p[n + 1]) : p[n]) n += unit;
            return std::string(p, n);
        };
        // The length 2 is given explicitly because the first byte is zero, and a string built from
        // the pointer alone would be empty.
        const std::string blank = wide ? std::string("\0 ", 2) : " ";
        T_NAV_GROUP_vSwitchToBrowseMode();
        const std::string wpName = text("ABCDEFGHIJKL", 12),
                          dirName = text("QRSTUVWXYZABCDEFGHIJ", c.routeEdit ? 20 : 12);
        const U16 w = waypoint(root(), "x");
        // Written into the stored waypoint, since the waypoint helper measures its name up to the
        // first zero byte and would drop wide text altogether. The same holds for the route and
        // group names below.
        memcpy(T_NAV_pGetWaypoint(w)->sName, wpName.data(), wpName.size());
        U16 dir;
        if (c.routeEdit) {
            dir = route(root(), "r", {waypoint(NAV_NO_INDEX, "y")});
            memset(T_NAV_pGetRoute(dir & 0x37FF)->sName, 0, 20);
            memcpy(T_NAV_pGetRoute(dir & 0x37FF)->sName, dirName.data(), dirName.size());
        } else {
            dir = group("g", root());
            memcpy(T_NAV_GROUP_pGroupHeader(dir)->sName, dirName.data(), dirName.size());
        }
        enter(root());
        highlight(dir);
        if (c.routeEdit)
            T_NAV_GROUP_vAddRemoveRoute(0);
        else
            T_NAV_GROUP_vAddRemoveGroup();
        std::vector<std::string> want;
        if (c.routeEdit) {
            right(w);  // added
            right(w);  // the last added: the longest note
            // The second press gives the longer note, so that is the one expected. The pieces come
            // from the language tables, which keeps the expectation in step with the current
            // language.
            want = {word(WPM_Kind_Waypoint), wpName, word(WPM_Last_Added)};
        } else {
            right(w);  // added
            right(w);  // already there
            want = {word(WPM_Kind_Waypoint), wpName, word(WPM_Already_In_Group), dirName};
        }
        std::string joined;
        for (const std::string& piece : want) joined += (joined.empty() ? "" : blank) + piece;
        // One character is set aside for the terminator and the rest rounded down to whole
        // characters: 63 and 127 bytes in narrow text, 62 and 126 in wide. The narrow group note
        // has 8+1+12+1+23+1+12 = 58 bytes and stays whole; the wide one has 46 characters, 92
        // bytes, and is cut to 62.
        const size_t keep = std::min(joined.size(), (c.size - unit) / unit * unit);
        ASSERT_NE(S().pPopupAlarmWindow, nullptr);
        const char* shown = S().pPopupAlarmWindow->pStrMessage;
        size_t n = 0;
        // Measures the shown text up to its terminator, but no further than the window's own
        // buffer, so a note without a terminator fails the comparison instead of being read past
        // its end.
        while (n + unit <= sizeof S().pPopupAlarmWindow->pStrMessage &&
               (wide ? (shown[n] || shown[n + 1]) : shown[n]))
            n += unit;
        EXPECT_EQ(std::string(shown, n), joined.substr(0, keep));
        if (wide) {
            EXPECT_LT(keep, joined.size()) << "the case fills its buffer";
        }
        T_NAV_GROUP_vSwitchToBrowseMode();
        // Both items lose their root link and the scan frees them, so the next case starts without
        // them. Browse mode comes first because an open edit would hold on to items.
        for (U16 id : {dir, w}) T_NAV_GROUP_DATA_bRemoveLink(root(), id);
        T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    }
    // The language setting lies in the database, outside the fixture's resets, and other tests
    // compare English texts.
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
}

// ---- Multi-select rows ----------------------------------------------------------------------------

TEST_F(MultiItems, MultiSelectRowsByJob) {
    // G is empty, R holds A, and M and T stand for the kinds that some jobs refuse. One item of
    // each kind is enough, since the cases pair a kind of row with a job.
    const U16 g = group("G", root());
    const U16 a = waypoint(root(), "A"), mob = waypoint(root(), "M", false, WPT_STATUS_MOB);
    const U16 r = route(root(), "R", {a});
    const U16 t = track(root(), "T");
    // What RIGHT may do to a row: open a menu with Open, Select or Deselect in some combination,
    // enter the directory at once, toggle the item, or refuse it with a bad click.
    enum Outcome {
        OPEN_SELECT,
        OPEN_DESELECT,
        OPEN_ONLY,
        SELECT_ONLY,
        DESELECT_ONLY,
        ENTERED,
        TOGGLED,
        REFUSED
    };
    // The job decides what a directory row offers. Export and move offer to open or choose a
    // group, duplicate only to open it, share and lock only to choose it, and the icon job enters
    // it without a menu. Preselect chooses the row first, which turns Select into Deselect. M can
    // be exported but not hidden.
    struct Case {
        GROUP_MGR_FN starter;
        U16 row;
        bool preselect;
        Outcome outcome;
    } cases[] = {
        {T_NAV_GROUP_vSelectMultipleAndExport, g, false, OPEN_SELECT},
        {T_NAV_GROUP_vSelectMultipleAndExport, g, true, OPEN_DESELECT},
        {T_NAV_GROUP_vSelectMultipleAndDuplicate, g, false, OPEN_ONLY},
        {T_NAV_GROUP_vSelectMultipleAndDuplicate, r, false, OPEN_SELECT},
        {T_NAV_GROUP_vSelectMultipleAndMove, g, false, OPEN_SELECT},
        {T_NAV_GROUP_vSelectMultipleAndShare, g, false, SELECT_ONLY},
        {T_NAV_GROUP_vSelectMultipleAndLock, r, false, SELECT_ONLY},
        {T_NAV_GROUP_vSelectMultipleAndLock, r, true, DESELECT_ONLY},
        {T_NAV_GROUP_vSelectMultipleAndShare, g, true, DESELECT_ONLY},
        {T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, g, false, ENTERED},
        {T_NAV_GROUP_vSelectMultipleAndExport, mob, false, TOGGLED},
        {T_NAV_GROUP_vSelectMultipleAndHide, mob, false, REFUSED},
        {T_NAV_GROUP_vSelectMultipleAndHide, a, false, TOGGLED},
        {T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, t, false, REFUSED},
        {T_NAV_GROUP_vSelectMultipleAndDelete, t, false, TOGGLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.row) + " case " + std::to_string(&c - cases));
        enter(root());
        c.starter(0);
        ASSERT_EQ(S().eMode, MODE_MULTI_SELECT);
        if (c.preselect) {
            highlight(c.row);
            T_NAV_GROUP_vSelectItem(0);
        }
        // Clears a menu that choosing the row or an earlier case may have left, so that menu()
        // below reports what this RIGHT opened.
        S().pPopupWindow = nullptr;
        takeClicks();
        right(c.row);
        GROUP_MGR_MENU_ITEM* m = menu();
        switch (c.outcome) {
            case OPEN_SELECT:
            case OPEN_DESELECT:
                ASSERT_NE(m, nullptr);
                // Compares the address of the text table, not the words, so the check does not
                // depend on the language.
                EXPECT_EQ(m->strName, WPM_Open);
                ASSERT_NE(m->next, nullptr);
                EXPECT_EQ(m->next->strName, c.outcome == OPEN_SELECT ? WPM_Select : WPM_Deselect);
                break;
            case OPEN_ONLY:
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->strName, WPM_Open);
                EXPECT_EQ(m->next, nullptr);
                break;
            case SELECT_ONLY:
            case DESELECT_ONLY:
                ASSERT_NE(m, nullptr);
                EXPECT_EQ(m->strName, c.outcome == SELECT_ONLY ? WPM_Select : WPM_Deselect);
                EXPECT_EQ(m->next, nullptr);
                break;
            case ENTERED:
                EXPECT_EQ(m, nullptr);
                EXPECT_EQ(S().u16CurrentGroupID, c.row);
                break;
            case TOGGLED:
                EXPECT_EQ(m, nullptr);
                // Exactly one entry is expected, with the root as its parent. This also shows that
                // nothing chosen in an earlier case is carried into this job.
                EXPECT_EQ(chosen(), (std::vector<std::pair<U16, U16>>{{c.row, root()}}));
                break;
            case REFUSED:
                EXPECT_EQ(m, nullptr);
                EXPECT_TRUE(chosen().empty());
                break;
        }
        EXPECT_EQ(takeClicks(), c.outcome == REFUSED ? kBad : kGood);
        T_NAV_GROUP_vReturnToBrowseState();
    }
}

// While a group waits to be pasted, its own row may not be entered, as it cannot be moved into
// itself. Other groups and routes stay open to RIGHT, because they are possible destinations.
TEST_F(MultiItems, PasteModeRefusesTheMovedGroup) {
    const U16 g = group("G", root()), h = group("H", root());
    const U16 r = route(root(), "R", {waypoint(root(), "A")});
    highlight(g);
    T_NAV_GROUP_vMoveGroup(0);
    ASSERT_EQ(S().eMode, MODE_PASTE);
    right(g);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(S().u16CurrentGroupID, root());
    right(h);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(S().u16CurrentGroupID, h);
    enter(root());
    right(r);
    EXPECT_EQ(S().u16CurrentGroupID, r);
}

// ---- The toggle -------------------------------------------------------------------------------------

TEST_F(MultiItems, SelectToggle) {
    const U16 g = group("G", root());
    const U16 b = waypoint(g, "B"), c = waypoint(g, "C"), d = waypoint(g, "D");
    const U16 p = waypoint(root(), "P"), q = waypoint(root(), "Q");
    // P stands in the route twice, so an id cannot say which of the two points is meant. That is
    // what makes the flags by position necessary.
    const U16 r = route(root(), "R", {p, q, p});
    T_NAV_GROUP_vSelectMultipleAndExport(0);
    using List = std::vector<std::pair<U16, U16>>;

    // Twice: as before.
    enter(g);
    highlight(b);
    T_NAV_GROUP_vSelectItem(0);
    T_NAV_GROUP_vSelectItem(0);
    EXPECT_TRUE(chosen().empty());

    // A group, then one of its waypoints: the group's other items.
    enter(root());
    highlight(g);
    T_NAV_GROUP_vSelectItem(0);
    enter(g);
    highlight(c);
    T_NAV_GROUP_vSelectItem(0);
    List got = chosen();
    // The order in which the remaining items are listed is not part of the check, so both lists
    // are sorted. With C taken out of the chosen G, entries for B and D remain, each with G as its
    // parent, and G itself is gone.
    std::sort(got.begin(), got.end());
    List want{{b, g}, {d, g}};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    // A group after two of its waypoints: only the group.
    S().u16SelectedCount = 0;
    enter(g);
    highlight(b);
    T_NAV_GROUP_vSelectItem(0);
    highlight(d);
    T_NAV_GROUP_vSelectItem(0);
    enter(root());
    highlight(g);
    T_NAV_GROUP_vSelectItem(0);
    // The entries for B and D are swallowed by their group: keeping them as well would handle the
    // two waypoints twice.
    EXPECT_EQ(chosen(), (List{{g, root()}}));

    // A route, then one of its points: the other points, flagged by position.
    S().u16SelectedCount = 0;
    enter(root());
    highlight(r);
    T_NAV_GROUP_vSelectItem(0);
    enter(r);
    highlight(q);
    T_NAV_GROUP_vSelectItem(0);
    EXPECT_EQ(chosen(), (List{{p, r}, {p, r}}));
    // For the route P, Q, P the two remaining entries are identical pairs, so the flags carry the
    // positions: 0 and 2 set, 1 cleared for the Q that was taken out.
    EXPECT_TRUE(s_bSelectedWaypointInRoute[0] && s_bSelectedWaypointInRoute[2]);
    EXPECT_FALSE(s_bSelectedWaypointInRoute[1]);

    // A full list takes nothing more.
    for (U16 i = 0; i < NAV_GROUP_LIST_SIZE; i++) {
        // The filler must match nothing that is toggled below. P is then a true addition, and the
        // only reason to refuse it is the full list.
        s_u16SelectedIDs[i] = 0x8000 | 63;  // a track link of no unit
        s_u16SelectedIDParents[i] = root();
    }
    S().u16SelectedCount = NAV_GROUP_LIST_SIZE;
    enter(root());
    highlight(p);
    T_NAV_GROUP_vSelectItem(0);
    EXPECT_EQ(S().u16SelectedCount, NAV_GROUP_LIST_SIZE);
    // Searches the whole array, not just the counted part, to show that P did not replace an
    // existing entry either.
    EXPECT_EQ(std::count(s_u16SelectedIDs, s_u16SelectedIDs + NAV_GROUP_LIST_SIZE, p), 0);
}

// ---- Jobs ------------------------------------------------------------------------------------------

TEST_F(MultiItems, JobStartsAndEnds) {
    // Runs several jobs one after the other in one fixture. The steps depend on each other: a job
    // left open or a stale click from one step would change what the next one sees.
    const U16 g = group("G", root());
    const U16 b = waypoint(g, "B");
    const U16 a = waypoint(root(), "A"), mob = waypoint(root(), "M", false, WPT_STATUS_MOB);
    const U16 r = route(root(), "R", {a});

    // Set icon with nothing chosen: browse mode, no window.
    T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(0);
    EXPECT_STREQ(S().strInstructionText, "Select items to Set Waypoint Icon");
    EXPECT_STREQ(S().strLowSelectionBarText, "Select Icon");
    takeClicks();
    finish();
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    EXPECT_EQ(S().pPopupWindow, nullptr);
    EXPECT_EQ(takeClicks(), kGood);

    // "No" to the export: the same job with the same items.
    T_NAV_GROUP_vSelectMultipleAndExport(0);
    right(a);
    finish();
    EXPECT_EQ(takeBoxes(kMultiExportQuestion), 1u);
    // The export leaves the choosing state when it asks, so "No" has to rebuild it: the job's
    // number, its end function, the bar's text and the selection are checked one by one.
    T_NAV_GROUP_vCancelExportSelectedItems();
    EXPECT_EQ(S().eMode, MODE_MULTI_SELECT);
    EXPECT_EQ(S().u32GroupMultiSelectMode, (U32)GROUP_MULTI_SELECT_EXPORT);
    EXPECT_EQ(S().pMultiSelectDone, T_NAV_GROUP_vExportSelectedItems);
    EXPECT_STREQ(S().strLowSelectionBarText, "Export Selected");
    EXPECT_EQ(chosen(), (std::vector<std::pair<U16, U16>>{{a, root()}}));
    T_NAV_GROUP_vReturnToBrowseState();

    // The icon of the chosen waypoints; a man-overboard waypoint keeps its own.
    T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(0);
    right(a);
    // M is written straight into the selection, past the checks made on a row, so that the save of
    // the icon has to leave it alone by itself.
    s_u16SelectedIDs[1] = mob, s_u16SelectedIDParents[1] = root(), S().u16SelectedCount = 2;
    finish();
    ASSERT_NE(S().pPopupWindow, nullptr) << "the icon window";
    WAYPOINT_ICON icon{7};
    // Called the way the icon window would on its save. It applies the icon to the chosen items
    // and ends the job, which the browse mode below shows.
    T_NAV_GROUP_vSaveWaypointIconForMultiSelect(&icon, NAV_NO_INDEX);
    S().pPopupWindow = nullptr;  // the window's own save path closes it
    EXPECT_EQ(T_NAV_pGetWaypoint(a)->u8Icon, 7);
    EXPECT_EQ(T_NAV_pGetWaypoint(mob)->u8Icon, MOB_ICON);
    EXPECT_EQ(S().eMode, MODE_BROWSE);

    // "Hide" with nothing chosen changes nothing.
    T_NAV_GROUP_vSelectMultipleAndHide(0);
    finish();
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    EXPECT_FALSE(T_NAV_pGetWaypoint(a)->bHide);

    // "Select All and. . ." "Hide": the items of the root only.
    takeClicks();
    T_NAV_GROUP_vSelectAllAndHide(0);
    // Hiding a group sets the bit in its header and does not go down into it. B keeps its own bit
    // clear, and showing the group again therefore needs no change to its items.
    EXPECT_TRUE(T_NAV_GROUP_pGroupHeader(g)->bHide);
    EXPECT_TRUE(T_NAV_pGetWaypoint(a)->bHide);
    EXPECT_TRUE(T_NAV_GROUP_pRoute(r)->bHide);
    EXPECT_FALSE(T_NAV_pGetWaypoint(b)->bHide) << "inside a group: its own bit";
    EXPECT_FALSE(T_NAV_pGetWaypoint(mob)->bHide);
    EXPECT_EQ(takeClicks(), kBad) << "the man-overboard waypoint";
    T_NAV_GROUP_vSelectAllAndShow(0);
    EXPECT_FALSE(T_NAV_pGetWaypoint(a)->bHide);

    // Show and hide of chosen items.
    T_NAV_GROUP_vSelectMultipleAndHide(0);
    enter(g);
    // B is chosen inside G, so the selection reaches an item that "Select All" from the root left
    // alone. A, shown again just before, must not change.
    right(b);
    finish();
    EXPECT_TRUE(T_NAV_pGetWaypoint(b)->bHide);
    EXPECT_FALSE(T_NAV_pGetWaypoint(a)->bHide);
}

// Starting a job or putting an item on the clipboard highlights the first row: the pop-up chart
// shows that row's items, not those of the row highlighted before.
TEST_F(MultiItems, HighlightOfTheFirstRowFramesIt) {
    // The group is named "A" so that it sorts before waypoint B and becomes the first row. It
    // holds one waypoint, which is what the chart list must contain after the jump.
    const U16 g = group("A", root());
    const U16 inside = waypoint(g, "W");
    const U16 b = waypoint(root(), "B");
    const std::pair<const char*, int (*)(int)> ops[] = {
        {"move", T_NAV_GROUP_vCutHighlightedItem},
        {"duplicate", T_NAV_GROUP_vCopyHighlightedItem},
        {"move job", T_NAV_GROUP_vSelectMultipleAndMove},
        {"export job", T_NAV_GROUP_vSelectMultipleAndExport},
    };
    for (const auto& [what, op] : ops) {
        SCOPED_TRACE(what);
        T_NAV_GROUP_vReturnToBrowseState();
        highlight(b);
        // Starting from a row with an empty chart list makes the check below meaningful: the list
        // must be filled by the operation, not left over from the highlight.
        ASSERT_EQ(S().u16ShowGroupListCount, 0) << "a waypoint's row";
        op(0);
        ASSERT_EQ(T_NAV_GROUP_u16Highlighted(), g);
        EXPECT_EQ(
            std::vector<U16>(S().au16ShowGroupListIDs, S().au16ShowGroupListIDs + S().u16ShowGroupListCount),
            std::vector<U16>{inside});
    }
}

TEST_F(MultiItems, ShareAndLockStartersRefuseTheOtherZone) {
    const U16 locked = group("L", root(), true), shared = group("S", root());
    // The refusal depends on the directory shown when the job starts. Inside a locked group
    // sharing is refused, inside a shared one locking is; the root holds items of both kinds, so
    // both jobs start there.
    struct Case {
        U16 dir;
        GROUP_MGR_FN starter;
        const char* refusal;  // null: the job starts
    } cases[] = {
        {locked, T_NAV_GROUP_vSelectMultipleAndShare, "Cannot be shared"},
        {shared, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
        {shared, T_NAV_GROUP_vSelectMultipleAndLock, "Cannot be locked"},
        {locked, T_NAV_GROUP_vSelectMultipleAndLock, nullptr},
        {root(), T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
        {root(), T_NAV_GROUP_vSelectMultipleAndLock, nullptr},
    };
    for (const Case& c : cases) {
        // The directory is entered and the previous case's job dropped before the starter runs, so
        // a browse mode found afterwards comes from the refusal.
        enter(c.dir);
        T_NAV_GROUP_vSwitchToBrowseMode();
        c.starter(0);
        if (c.refusal) {
            EXPECT_EQ(alarms(), std::vector<std::string>{c.refusal});
            EXPECT_EQ(S().eMode, MODE_BROWSE);
        } else {
            EXPECT_TRUE(alarms().empty());
            EXPECT_EQ(S().eMode, MODE_MULTI_SELECT);
        }
    }
}

// ---- Paste -----------------------------------------------------------------------------------------

TEST_F(MultiItems, DuplicatePastes) {
    // Three duplicates in turn: onto a place that already holds the item, into a group, and into a
    // route. A duplicate adds links to the same stored items here, with no new waypoint made.
    const U16 g = group("G", root()), h = group("H", root());
    const U16 a = waypoint(g, "A"), b = waypoint(root(), "B");
    const U16 r = route(root(), "R", {b});
    // Already linked there: 0 copied.
    enter(g);
    highlight(a);
    T_NAV_GROUP_vCopyHighlightedItem(0);
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(alarms(), std::vector<std::string>{"Total 0 items copied."});
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    // A selection with a group: the note once, no total; the other items are linked.
    T_NAV_GROUP_vSelectMultipleAndDuplicate(0);
    enter(root());
    right(b);
    // Adds both groups to the selection by hand, since RIGHT on a group in this job only offers to
    // open it. H is even the destination, so the paste must skip it like any other group.
    s_u16SelectedIDs[1] = g, s_u16SelectedIDParents[1] = root();
    s_u16SelectedIDs[2] = h, s_u16SelectedIDParents[2] = root(), S().u16SelectedCount = 3;
    enter(h);
    finish();
    EXPECT_EQ(alarms(), std::vector<std::string>{"All items except groups will be copied"});
    EXPECT_EQ(contents(h), std::vector<std::string>{"B"});
    // Into a route: its waypoints only, at the end.
    T_NAV_GROUP_vSelectMultipleAndDuplicate(0);
    enter(g);
    right(a);
    s_u16SelectedIDs[1] = h, s_u16SelectedIDParents[1] = root(), S().u16SelectedCount = 2;
    // R holds B. From the selection of A and H the route takes A at its end, giving B, A, and the
    // group is left out with the same note as before.
    enter(r);
    finish();
    const ROUTE* rr = T_NAV_GROUP_pRoute(r);
    ASSERT_EQ(rr->nCount, 2u);
    EXPECT_EQ(rr->anWaypoint[1], a);
    EXPECT_EQ(alarms(), std::vector<std::string>{"All items except groups will be copied"});
    EXPECT_TRUE(integral());
}

TEST_F(MultiItems, MovePastes) {
    const U16 shared = group("S", root());
    const U16 g = group("G", root());
    const U16 child = group("C", g);
    const U16 grandchild = group("GC", child);
    const U16 lw = waypoint(root(), "LW", true), lw2 = waypoint(root(), "LW2", true);
    // Moves G below itself at three depths. G itself and its direct child are refused with the
    // directory message; the grandchild gets past that check and ends with a total of 0. In the
    // three cases G must still be listed in the root, as a group moved below itself would be cut
    // off from it.
    struct Case {
        U16 item, from, dest;
        std::vector<std::string> note;
    } cases[] = {
        {g, root(), g, {"The items cannot be moved into the desired directory."}},
        {g, root(), child, {"The items cannot be moved into the desired directory."}},
        {g, root(), grandchild, {"Total 0 items moved."}},
    };
    for (const Case& c : cases) {
        enter(c.from);
        highlight(c.item);
        T_NAV_GROUP_vMoveGroup(0);
        enter(c.dest);
        T_NAV_GROUP_vPasteSelectedItems();
        EXPECT_EQ(alarms(), c.note) << name(c.dest);
        EXPECT_EQ(contents(root()), (std::vector<std::string>{"G", "LW", "LW2", "S"})) << name(c.dest);
        EXPECT_EQ(S().eMode, MODE_BROWSE);
    }
    // A locked waypoint into a shared group: a shared copy there, the waypoint gone from the root.
    enter(root());
    highlight(lw);
    T_NAV_GROUP_vCutHighlightedItem(0);
    enter(shared);
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(alarms(), std::vector<std::string>{"Total 1 items moved."});
    EXPECT_EQ(contents(shared), std::vector<std::string>{"LW"});
    T_NAV_GROUP_bEnterGroup(shared, NAV_NO_INDEX);
    // The copy has the same name as the original, so its id is read from the listing. A different
    // id and a clear lock bit show that the paste made a new waypoint for the shared zone.
    const U16 copy = S().au16ListIDs[0];
    EXPECT_NE(copy, lw);
    EXPECT_FALSE(T_NAV_pGetWaypoint(copy)->bWpNotShared);
    EXPECT_FALSE(waypointExists(lw)) << "collected";
    // Into the root: the waypoint itself.
    enter(shared);
    // The way back needs no zone copy: the root takes shared and locked items alike, so the
    // waypoint only changes its link and S is left empty.
    highlight(copy);
    T_NAV_GROUP_vCutHighlightedItem(0);
    enter(root());
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(contents(root()), (std::vector<std::string>{"G", "LW", "LW2", "S"}));
    EXPECT_TRUE(contents(shared).empty());
    // An empty clipboard.
    T_NAV_GROUP_vCutSelectedItems(0);
    // Empties the selection after the cut has opened paste mode, a state the keys would not
    // normally give. The paste must report 0 and leave the links as they are.
    S().u16SelectedCount = 0;
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(alarms(), (std::vector<std::string>{"Total 1 items moved.", "Total 0 items moved."}));
    (void)lw2;
    EXPECT_TRUE(integral());
}

// A link naming a free route slot (its route deleted) is no route: zone copies and moves make none.
TEST_F(MultiItems, ZoneCopiesMakeNoRouteOfAFreeSlot) {
    auto routes = [] {
        // A slot counts as used when it has points or a time. A deleted route has neither, while a
        // new route without points still has its time.
        U32 n = 0;
        for (U16 i = 0; i < MAX_ROUTES; i++)
            if (const ROUTE* r = T_NAV_pGetRoute(i); r && (r->nCount != 0 || r->u32DateTime != 0)) n++;
        return n;
    };
    const U16 g = group("G", root());
    const U16 a = waypoint(g, "A");
    const U16 gone = route(g, "R", {a});
    // Deletes the route from the store alone. G keeps a link to the freed slot, which is the
    // situation the rest of the test works on.
    ASSERT_TRUE(T_NAV_bDeleteRoute(gone & 0x37FF, 0));
    const U16 locked = group("L", root(), true);
    ASSERT_EQ(routes(), 0u);
    // The group's locked copy holds the waypoint's copy and no route.
    // The links stored in a group's bodies that name a route slot.
    auto routeLinks = [](U16 dir) {
        // Counts the raw links in the chain of body slots instead of the listing, because a link
        // to a freed route would not show up there.
        U32 n = 0;
        const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(dir);
        for (U16 body = h ? h->u16FirstBodyIndex : NAV_NO_INDEX; body != NAV_NO_INDEX;) {
            const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
            // Ends the walk at a missing slot or one that is not a group body, so a broken chain
            // gives a wrong count instead of a read through a bad pointer.
            if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
            for (U16 item : b->body.u16Item) n += T_NAV_GROUP_bIsRoute(item);
            body = b->body.u16NextIndex;
        }
        return n;
    };
    ASSERT_EQ(routeLinks(g), 1u) << "the dead link";
    const U16 copy = T_NAV_GROUP_u16CopySelectedGroupContent(g, locked, TRUE);
    ASSERT_NE(copy, NAV_NO_INDEX);
    EXPECT_EQ(contents(copy), std::vector<std::string>{"A"});
    EXPECT_EQ(routeLinks(copy), 0u) << "a link that a later route in that slot would fill";
    EXPECT_EQ(routes(), 0u);
    // Locking the group, and moving the dead link into the locked group, make none either.
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(g, root(), TRUE), 1);
    EXPECT_EQ(routes(), 0u);
    // The selection is written by hand because the dead link has no row to highlight. The paste
    // crosses into the locked zone, where a real route would have been copied.
    s_u16SelectedIDs[0] = gone, s_u16SelectedIDParents[0] = g, S().u16SelectedCount = 1;
    T_NAV_GROUP_vCutSelectedItems(0);
    enter(locked);
    T_NAV_GROUP_vPasteSelectedItems();
    EXPECT_EQ(routes(), 0u);
    EXPECT_EQ(alarms().back(), "Total 0 items moved.");
    // Hiding it writes no route either.
    s_u16SelectedIDs[0] = gone, s_u16SelectedIDParents[0] = root(), S().u16SelectedCount = 1;
    // Setting the hide bit through the dead link would save a route into the free slot; the count
    // of used slots must stay at 0.
    T_NAV_GROUP_vHideSelectedItems(0);
    EXPECT_EQ(routes(), 0u);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    EXPECT_TRUE(integral());
}

// ---- Share and lock -----------------------------------------------------------------------------

TEST_F(MultiItems, ShareAndLockReplaceItemsByZoneCopies) {
    // Covers the three ways a waypoint can meet a zone change: it already has the wanted state, it
    // needs a copy, or an equal item of that zone exists and is linked instead.
    const U16 a = waypoint(root(), "A");
    const U16 g = group("G", root());
    enter(g);
    // Already shared: nothing changes, the root is shown.
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(a, root(), FALSE), 1);
    s_u16SelectedIDs[0] = a, s_u16SelectedIDParents[0] = root(), S().u16SelectedCount = 1;
    T_NAV_GROUP_vShareSelectedItems(0);
    EXPECT_TRUE(waypointExists(a));
    EXPECT_EQ(S().u16CurrentGroupID, root());
    // Locking a root-only shared waypoint: a locked copy, the shared one deleted.
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(a, root(), TRUE), 1);
    // The root held the only link to the shared waypoint, so nothing needs it once the locked copy
    // has taken its place.
    EXPECT_FALSE(waypointExists(a));
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    U16 locked = NAV_NO_INDEX;
    for (U16 i = 0; i < S().u16ListCount; i++)
        if (name(S().au16ListIDs[i]) == "A") locked = S().au16ListIDs[i];
    ASSERT_NE(locked, NAV_NO_INDEX);
    EXPECT_TRUE(T_NAV_pGetWaypoint(locked)->bWpNotShared);
    // An equal locked waypoint is reused: locking a shared twin of it links it instead of a copy.
    WAYPOINT twin = *T_NAV_pGetWaypoint(locked);
    twin.bWpNotShared = 0;
    const U16 again = T_NAV_nAddWaypoint(&twin, TRUE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, again));
    T_NAV_GROUP_DATA_bAddLink(root(), again);
    // After these three steps the twin is linked in the root alone, next to its locked equal.
    T_NAV_GROUP_DATA_bRemoveLink(g, again);
    const S32 before = waypointCount();
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(again, root(), TRUE), 1);
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    // Linking the equal waypoint must not list it twice: the root already held it, so one entry is
    // expected, and the twin's own entry is gone.
    EXPECT_EQ(std::count(S().au16ListIDs, S().au16ListIDs + S().u16ListCount, locked), 1);
    EXPECT_EQ(std::count(S().au16ListIDs, S().au16ListIDs + S().u16ListCount, again), 0);
    EXPECT_EQ(waypointCount(), before - 1) << "no copy made, the twin deleted";
    EXPECT_TRUE(integral());
}

TEST_F(MultiItems, LockingARouteLocksItsPointsAndSharingTheDefaultMovesIt) {
    // The points have no group link; the route alone refers to them. Locking must therefore find
    // them through the route and copy them with it, in the same order.
    const U16 p = waypoint(NAV_NO_INDEX, "P"), q = waypoint(NAV_NO_INDEX, "Q");
    const U16 r = route(root(), "R", {p, q});
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(r, root(), TRUE), 1);
    // A freed route slot reads as no points and no time, and both are checked because either one
    // alone would still mark the slot as used.
    EXPECT_EQ(T_NAV_GROUP_pRoute(r)->nCount, 0u) << "the shared route is deleted";
    EXPECT_EQ(T_NAV_GROUP_pRoute(r)->u32DateTime, 0u);
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    U16 lr = NAV_NO_INDEX;
    for (U16 i = 0; i < S().u16ListCount; i++)
        if (T_NAV_GROUP_bIsRoute(S().au16ListIDs[i])) lr = S().au16ListIDs[i];
    ASSERT_NE(lr, NAV_NO_INDEX);
    const ROUTE* c = T_NAV_GROUP_pRoute(lr);
    EXPECT_TRUE(c->bRtNotShared);
    ASSERT_EQ(c->nCount, 2u);
    for (U32 k = 0; k < 2; k++) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(c->anWaypoint[k]);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bWpNotShared);
        EXPECT_EQ(std::string(w->sName, strnlen(w->sName, 12)), k ? "Q" : "P");
    }
    // The default group, shared: its copy is the default.
    const U16 d = group("D", root(), true);
    waypoint(d, "IN", true);
    T_NAV_GROUP_DATA_bSetDefaultGroup(d);
    EXPECT_EQ(T_NAV_GROUP_s32HandleShareLockSelectedItem(d, root(), FALSE), 1);
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    EXPECT_NE(def, d);
    ASSERT_NE(T_NAV_GROUP_pGroupHeader(def), nullptr);
    EXPECT_FALSE(T_NAV_GROUP_pGroupHeader(def)->bWpNotShared);
    EXPECT_EQ(contents(def), std::vector<std::string>{"IN"});
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    EXPECT_TRUE(integral());
}

TEST_F(MultiItems, SelectAllLockPausesOnTheTestClock) {
    for (int i = 0; i < 4; i++) waypoint(root(), ("W" + std::to_string(i)).c_str());
    const U64 before = L_CLOCK_qwGetTimeInMillis();
    // With four items the least time is 1000 + 4 * 3 = 1012 ms. It passes on the test clock, so
    // the test measures the pauses without waiting for them.
    T_NAV_GROUP_vSelectAllAndLock(0);
    const U64 spent = L_CLOCK_qwGetTimeInMillis() - before;
    EXPECT_GE(spent, 1000u + 4 * 3) << "the busy notice's second and a pause before each item";
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    ASSERT_EQ(S().u16ListCount, 4);
    for (U16 i = 0; i < 4; i++) EXPECT_TRUE(T_NAV_GROUP_pWaypoint(S().au16ListIDs[i])->bWpNotShared);
    EXPECT_EQ(S().eMode, MODE_BROWSE);
}

// The replaced waypoints go after the walk, yet a store one slot short of full still takes every
// copy, as when each original went at once.
TEST_F(MultiItems, SelectAllLockInAFullStore) {
    std::vector<U16> wps;
    for (int i = 0; i < 3; i++) wps.push_back(waypoint(root(), ("W" + std::to_string(i)).c_str()));
    std::vector<U16> fill;
    // Adds until the store refuses, with the store's size as an upper bound. The fillers lie on
    // another Y and have their own names, so none equals a W waypoint that the lock could reuse.
    for (int i = 0; i < MAX_WAYPOINTS; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 7;
        w.pt = POINT{kMultiBoatX - 100 * i, kMultiBoatY + 100};
        snprintf(w.sName, sizeof w.sName, "F%d", i);
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        if (slot == NAV_NO_INDEX) break;
        fill.push_back(slot);
    }
    ASSERT_FALSE(fill.empty());
    // One free slot: the first copy takes it, the next ones only the slots their originals leave.
    ASSERT_TRUE(T_NAV_bDeleteWaypoint(fill.back(), 0));
    T_NAV_GROUP_vSelectAllAndLock(0);
    EXPECT_EQ(alarms(), std::vector<std::string>{}) << "no out-of-memory note";
    EXPECT_EQ(note(), "");
    T_NAV_GROUP_bEnterGroup(root(), NAV_NO_INDEX);
    std::vector<std::string> locked;
    for (U16 i = 0; i < S().u16ListCount; i++) {
        const U16 id = S().au16ListIDs[i];
        if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
            EXPECT_TRUE(w->bWpNotShared) << name(id);
            locked.push_back(name(id));
        }
    }
    EXPECT_EQ(locked, (std::vector<std::string>{"W0", "W1", "W2"}));
    // Existence alone proves nothing here, because a later copy may have taken the slot an
    // original left. A slot passes when it is free or holds a locked waypoint.
    for (U16 w : wps)
        EXPECT_FALSE(waypointExists(w) && !T_NAV_GROUP_pWaypoint(w)->bWpNotShared) << "replaced";
    EXPECT_TRUE(integral());
}

// ---- Deleting --------------------------------------------------------------------------------------

TEST_F(MultiItems, DeletingAWaypointFromARoute) {
    // A and B are linked both in G and in R. Deleting A while the route is shown takes out the
    // route's point alone, and the link in G keeps the waypoint in the store.
    const U16 g = group("G", root());
    const U16 a = waypoint(g, "A"), b = waypoint(g, "B");
    const U16 r = route(root(), "R", {a, b});
    // From a route: the group keeps it.
    enter(r);
    highlight(a);
    T_NAV_GROUP_vDeleteWaypointEX(0);
    EXPECT_EQ(takeBoxes("Delete Waypoint?"), 1u);
    T_NAV_GROUP_vNavConfYes();
    EXPECT_EQ(contents(r), std::vector<std::string>{"B"});
    EXPECT_EQ(contents(g), (std::vector<std::string>{"A", "B"}));
}

// Deleting a group resets the default group to the root when the default is the group itself, a group
// it links directly (both seen before the unlink) or one further down (the parent walk after it).
TEST_F(MultiItems, DeletingAGroupHoldingTheDefault) {
    for (int level = 0; level < 3; level++) {
        SCOPED_TRACE("default " + std::to_string(level) + " levels below the deleted group");
        const U16 g = group("G", root());
        waypoint(g, "A");
        const U16 child = group("C", g), grandchild = group("GC", child);
        // Indexed by depth: 0 makes G the default, 1 its child and 2 its grandchild. The outcome
        // must be the same for the three, with one message in the alarm mailbox.
        const U16 def[] = {g, child, grandchild};
        T_NAV_GROUP_DATA_bSetDefaultGroup(def[level]);
        enter(root());
        highlight(g);
        alarms();
        T_NAV_GROUP_vDeleteGroup();
        EXPECT_EQ(alarms(), std::vector<std::string>{"The default group will be deleted and reset to Home."});
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root());
        U32 sndg = 0;
        // The default group is also kept as a value in the database. Checking it shows that the
        // reset was written there and not just to the value the getter returns.
        EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SNDG"), &sndg));
        EXPECT_EQ(sndg, root());
        EXPECT_TRUE(contents(root()).empty());
        EXPECT_EQ(T_NAV_GROUP_pGroupHeader(grandchild), nullptr) << "collected with the rest";
        EXPECT_TRUE(integral());
    }
    // Chosen for "Delete" with the default below it: the same reset, once.
    for (bool chooseTheDefault : {false, true}) {
        SCOPED_TRACE(chooseTheDefault ? "the default chosen too" : "its holder chosen");
        const U16 g = group("G", root());
        const U16 child = group("C", g), grandchild = group("GC", child);
        T_NAV_GROUP_DATA_bSetDefaultGroup(grandchild);
        T_NAV_GROUP_vSelectMultipleAndDelete(0);
        enter(root());
        highlight(g);
        T_NAV_GROUP_vSelectItem(0);
        if (chooseTheDefault) {
            // Puts the default into the selection beside the group that holds it. Two chosen items
            // then both lead to the reset, yet the message may appear once.
            s_u16SelectedIDs[1] = grandchild, s_u16SelectedIDParents[1] = child, S().u16SelectedCount = 2;
        }
        alarms();
        finish();
        EXPECT_EQ(takeBoxes("Confirm deletion"), 1u);
        T_NAV_GROUP_vNavConfYes();
        EXPECT_EQ(alarms(), std::vector<std::string>{"The default group will be deleted and reset to Home."});
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root());
        EXPECT_TRUE(contents(root()).empty());
        EXPECT_TRUE(integral());
    }
    // A default elsewhere stays.
    const U16 keep = group("K", root()), gone = group("X", root());
    // The control case: the default is beside the deleted group, not below it, so neither a
    // message nor a change is expected.
    T_NAV_GROUP_DATA_bSetDefaultGroup(keep);
    enter(root());
    highlight(gone);
    alarms();
    T_NAV_GROUP_vDeleteGroup();
    EXPECT_TRUE(alarms().empty());
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), keep);
}

TEST_F(MultiItems, AllInstancesAndRefusals) {
    // A ends up with three references: in G, in H inside G, and as a point of R. "All Instances"
    // has to find them at different depths and in a route.
    const U16 g = group("G", root()), h = group("H", g);
    const U16 a = waypoint(g, "A"), b = waypoint(root(), "B");
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(h, a));
    const U16 r = route(root(), "R", {b, a});
    enter(g);
    highlight(a);
    T_NAV_GROUP_vDeleteAllInstancesWaypoint(0);
    EXPECT_EQ(takeBoxes("Delete All Waypoint Instances?"), 1u);
    // Acts on the highlighted A. With its last reference gone the waypoint itself is freed, while
    // H and R stay, R with its other point.
    T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm();
    EXPECT_EQ(contents(g), std::vector<std::string>{"H"});
    EXPECT_TRUE(contents(h).empty());
    EXPECT_EQ(contents(r), std::vector<std::string>{"B"});
    EXPECT_FALSE(waypointExists(a)) << "collected";
    EXPECT_TRUE(integral());
    // No item (nothing highlighted) leaves every blank entry and link alone.
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(root(), NAV_NO_INDEX);
    EXPECT_EQ(contents(root()), (std::vector<std::string>{"B", "G", "R"}));

    // In use: a waypoint of the navigated route and the route itself.
    const U16 c = waypoint(root(), "C");
    const U16 r2 = route(root(), "R2", {b, c});
    // Makes R2 the navigated route, which puts its waypoints and the route itself in use. The mail
    // and clicks this causes are dropped before the refusals are counted.
    T_NAV_vTravelSelectedRoute(r2 & 0x37FF, 0, FALSE);
    alarms();
    takeClicks();
    enter(root());
    highlight(c);
    T_NAV_GROUP_vDeleteWaypointEX(0);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(alarms(), std::vector<std::string>{"Waypoint cannot be deleted because it is used in a route"});
    // The refusal comes before the question, so no box may be queued.
    EXPECT_EQ(takeBoxes("Delete Waypoint?"), 0u);
    highlight(r2);
    T_NAV_GROUP_vDeleteRoute();
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(alarms(), std::vector<std::string>{"This Route is in use and cannot be deleted"});
    // A selection holding one of its waypoints while navigating: nothing deleted, the job goes on.
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
    T_NAV_GROUP_vSelectMultipleAndDelete(0);
    right(c);
    finish();
    EXPECT_EQ(takeBoxes("Confirm deletion"), 1u);
    T_NAV_GROUP_vNavConfYes();
    EXPECT_EQ(alarms(),
              std::vector<std::string>{"Some of the selected data is in use and cannot be deleted"});
    // The refusal comes after the "Yes" here, so the job must be open again with nothing removed,
    // and the user can still change the selection.
    EXPECT_EQ(S().u32GroupMultiSelectMode, (U32)GROUP_MULTI_SELECT_DELETE);
    EXPECT_TRUE(waypointExists(c));
    T_NAV_vEndNavigationNow();
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
    // "No": back to choosing with the same items; "Yes" then deletes them.
    T_NAV_GROUP_vReturnToBrowseState();
    T_NAV_GROUP_vSelectMultipleAndDelete(0);
    right(c);
    finish();
    EXPECT_EQ(takeBoxes("Confirm deletion"), 1u);
    // "No" has to keep the chosen items, since the finish() below runs the same deletion again
    // without choosing anything.
    T_NAV_GROUP_vNavConfNo();
    EXPECT_EQ(S().u32GroupMultiSelectMode, (U32)GROUP_MULTI_SELECT_DELETE);
    EXPECT_EQ(chosen(), (std::vector<std::pair<U16, U16>>{{c, root()}}));
    finish();
    EXPECT_EQ(takeBoxes("Confirm deletion"), 1u);
    T_NAV_GROUP_vNavConfYes();
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    EXPECT_EQ(contents(root()), (std::vector<std::string>{"B", "G", "R", "R2"}));
}

TEST_F(MultiItems, DiscardRestoresTheGroup) {
    const U16 g = group("G", root());
    waypoint(g, "A");
    const U16 b = waypoint(g, "B");
    const U16 c = waypoint(root(), "C"), d = waypoint(root(), "D");
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root(), b)) << "kept by the root through the removal's collection";
    highlight(g);
    T_NAV_GROUP_vAddRemoveGroup();
    right(c);
    right(d);
    enter(g);
    highlight(b);
    // Removes B without the question. The undo list now holds the additions of C and D and the
    // removal of B, so the discard has to reverse both kinds.
    T_NAV_GROUP_vRemoveItemConfirm();
    ASSERT_EQ(contents(g), (std::vector<std::string>{"A", "C", "D"}));
    T_NAV_GROUP_vDiscardChangesConfirm();
    EXPECT_EQ(contents(g), (std::vector<std::string>{"A", "B"}));
    // The list must be empty after the discard, or a later edit's discard would replay these
    // entries.
    EXPECT_EQ(S().u32GroupEditUndoListCount, 0u);
    EXPECT_EQ(S().eMode, MODE_BROWSE);
}

// An item the edit unlinked and nothing else links stays in the store until the edit is saved, so
// that "Exit and Discard?" can link it again; the save collects it as the removal once did. An import
// of the card meanwhile (its merge ends with a collection) keeps it too.
TEST_F(MultiItems, DiscardBringsBackWhatTheEditUnlinked) {
    // Kept tells whether B is still in the store at the end. It is false just where the edit is
    // saved and B has no other link; a discard links B again, and a root link holds it either way.
    struct Case {
        const char* what;
        bool route;      // the edit is of a route ("Delete" from its menu), else of a group
        bool elsewhere;  // the item is linked in the root as well
        bool save;       // else discard
        bool kept;
        std::vector<std::string> after;
        bool import = false;  // the card is imported while the edit is open
    } cases[] = {
        {"group, only link, discard", false, false, false, true, {"A", "B"}},
        {"group, only link, save", false, false, true, false, {"A"}},
        {"group, linked elsewhere, discard", false, true, false, true, {"A", "B"}},
        {"group, linked elsewhere, save", false, true, true, true, {"A"}},
        {"route, only link, discard", true, false, false, true, {"A", "B"}},
        {"route, only link, save", true, false, true, false, {"A"}},
        {"route, linked elsewhere, save", true, true, true, true, {"A"}},
        {"group, only link, import, discard", false, false, false, true, {"A", "B"}, true},
        {"group, only link, import, save", false, false, true, false, {"A"}, true},
        {"route, only link, import, discard", true, false, false, true, {"A", "B"}, true},
    };
    // The card holds one waypoint, which the unit keeps too: each import adds nothing and collects.
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0/TESSIX");
    CARD_FLAGS flags{};
    flags.bCardPresent = 1;
    flags.bWriteEnabled = 1;
    T_MMC_vSetCardFlags(0, flags);
    // Replaces the import's wait with one that returns at once; the null at the end of the test
    // puts the default back. The card is written while the root holds X alone, so A and B come
    // from no import.
    T_NAV_DATA_vSetImportWait([](U32) {});
    waypoint(root(), "X");
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_NAV_GROUP_vSwitchToBrowseMode();
        const U16 a = waypoint(root(), "A");
        // Starts without a link, so that the edited group or route is its only holder unless the
        // case links it in the root as well.
        const U16 b = waypoint(NAV_NO_INDEX, "B");
        U16 dir;
        if (c.route) {
            dir = route(root(), "R", {a, b});
        } else {
            dir = group("G", root());
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(dir, a));
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(dir, b));
        }
        if (c.elsewhere) {
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root(), b));
        }
        enter(root());
        highlight(dir);
        if (c.route) {
            T_NAV_GROUP_vAddRemoveRoute(0);
            enter(dir);
            right(b);
            ASSERT_NE(menu(), nullptr);
            // In a route the row opens a menu instead of asking. One step down reaches the Delete
            // entry and RIGHT runs it.
            key(KEYBIT_CURSOR, CURSOR_SOUTH);
            key(KEYBIT_CURSOR, CURSOR_EAST);
        } else {
            T_NAV_GROUP_vAddRemoveGroup();
            enter(dir);
            right(b);
            EXPECT_EQ(takeBoxes("Delete Waypoint?"), 1u);
            highlight(b);
            T_NAV_GROUP_vNavConfYes();
        }
        ASSERT_EQ(contents(dir), std::vector<std::string>{"A"});
        if (c.import) T_NAV_DATA_vDoImportFromMMC();
        // Checked before the edit ends, because this is the moment a collection could have freed B
        // and left the discard with nothing to link.
        EXPECT_TRUE(waypointExists(b)) << "kept while the edit is open";
        saveOrDiscard(c.save);
        EXPECT_EQ(S().eMode, MODE_BROWSE);
        EXPECT_EQ(contents(dir), c.after);
        EXPECT_EQ(waypointExists(b), c.kept);
        EXPECT_TRUE(integral());
        // The next case starts from a root holding X alone.
        T_NAV_GROUP_DATA_bRemoveLink(root(), dir);
        T_NAV_GROUP_DATA_bRemoveLink(root(), a);
        // In some cases B was not linked in the root. The result is ignored, as the call only has
        // to make sure that no link is left for the next case.
        T_NAV_GROUP_DATA_bRemoveLink(root(), b);
        T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
        takeClicks();
    }
    T_NAV_DATA_vSetImportWait(nullptr);
}

// A route or group made by "New" and its edit saved belongs to no later edit: discarding the next
// edit of another route or group leaves it where it was saved, with what it holds.
TEST_F(MultiItems, ADiscardLeavesWhatAnEarlierEditMadeAndSaved) {
    // Runs the same course for routes and for groups: make one with "New", fill and save it, then
    // open and discard an edit of a different one.
    for (const bool routes : {true, false}) {
        SCOPED_TRACE(routes ? "routes" : "groups");
        T_NAV_GROUP_vSwitchToBrowseMode();
        enter(root());
        const U16 a = waypoint(root(), "A"), b = waypoint(root(), "B");
        // Made by the "New" form, filled and saved.
        U16 made;
        if (routes) {
            ROUTE r{};
            memcpy(r.sName, "New", 3);
            T_NAV_GROUP_vSaveRouteHeader(&r, NAV_GROUP_NONE);
            // Saving the header with no existing item creates the route and opens its edit at
            // once, so its id is taken from the edit in progress. The group branch does the same.
            made = S().u16CurrentEditGroupID;
            ROUTE* stored = T_NAV_GROUP_pRoute(made);
            ASSERT_NE(stored, nullptr);
            // The points go straight into the stored route, past the edit's own record. The save
            // therefore has to keep them, and the later discard has no entry that would name them.
            stored->anWaypoint[0] = a, stored->anWaypoint[1] = b, stored->nCount = 2;
        } else {
            GROUP_HEADER h{};
            memcpy(h.sName, "New", 3);
            T_NAV_GROUP_vSaveGroupHeader(&h, NAV_GROUP_NONE);
            made = S().u16CurrentEditGroupID;
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(made, a));
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(made, b));
        }
        ASSERT_EQ(S().eMode, routes ? MODE_EDIT_ROUTE : MODE_EDIT_GROUP);
        saveOrDiscard(true);
        ASSERT_EQ(S().eMode, MODE_BROWSE);
        // Another one edited, and the edit discarded.
        const U16 other = routes ? route(root(), "Other", {a, b}) : group("Other", root());
        if (!routes) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(other, a));
        enter(root());
        highlight(other);
        if (routes)
            T_NAV_GROUP_vAddRemoveRoute(0);
        else
            T_NAV_GROUP_vAddRemoveGroup();
        // The second edit changes nothing, so its discard should have nothing to undo. A note of
        // the creation surviving from the first edit would show up here as the loss of "New".
        saveOrDiscard(false);
        EXPECT_EQ(S().eMode, MODE_BROWSE);
        EXPECT_EQ(contents(made), (std::vector<std::string>{"A", "B"}));
        const std::vector<std::string> shown = contents(root());
        EXPECT_NE(std::find(shown.begin(), shown.end(), "New"), shown.end()) << "still filed in the root";
        EXPECT_TRUE(integral());
        for (const U16 link : {made, other, a, b}) T_NAV_GROUP_DATA_bRemoveLink(root(), link);
        T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    }
}

// An item of the other zone added during an edit is filed as a copy: the discard takes the copy out
// and the store ends as it was, the original where it was; the save keeps the copy.
TEST_F(MultiItems, DiscardDropsTheZoneCopiesTheEditMade) {
    // The used waypoint and route slots of the store.
    auto used = [] {
        // A snapshot of the occupied slots, waypoints first and then routes with their link bits.
        // Comparing two of them finds a leftover copy even when no group links it, which a listing
        // would miss.
        std::vector<U16> v;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++)
            if (waypointExists(i)) v.push_back(i);
        for (U16 i = 0; i < MAX_ROUTES; i++)
            if (const ROUTE* r = T_NAV_pGetRoute(i); r && (r->nCount != 0 || r->u32DateTime != 0))
                v.push_back((U16)(NAV_LINK_ROUTE | i));
        return v;
    };
    struct Case {
        const char* what;
        bool route;     // the edit is of a route, else of a group
        bool addRoute;  // the item added is a route (group edits), else a waypoint
        bool save;      // else discard
        std::vector<std::string> after;
    } cases[] = {
        {"group, waypoint, discard", false, false, false, {"A"}},
        {"group, route, discard", false, true, false, {"A"}},
        {"group, waypoint, save", false, false, true, {"A", "B"}},
        {"route, waypoint, discard", true, false, false, {"A"}},
        {"route, waypoint, save", true, false, true, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_NAV_GROUP_vSwitchToBrowseMode();
        // The edited directory is locked; the item comes from the shared part of the root.
        const U16 a = waypoint(root(), "A", true);
        const U16 b = waypoint(root(), "B");
        const U16 item = c.addRoute ? route(root(), "RB", {b}) : b;
        const U16 dir = c.route ? route(root(), "R", {a}, true) : group("G", root(), true);
        if (!c.route) {
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(dir, a));
        }
        // Taken once the originals and the directory exist, so the sole difference a discard could
        // leave is something the edit itself made.
        const std::vector<U16> before = used();
        enter(root());
        highlight(dir);
        if (c.route)
            T_NAV_GROUP_vAddRemoveRoute(0);
        else
            T_NAV_GROUP_vAddRemoveGroup();
        right(item);
        // Confirms that the addition happened at all; without it a refused RIGHT would pass the
        // discard cases for the wrong reason.
        ASSERT_EQ(contents(dir).size(), 2u) << "a copy filed";
        saveOrDiscard(c.save);
        EXPECT_EQ(S().eMode, MODE_BROWSE);
        EXPECT_EQ(contents(dir), c.after);
        if (!c.save) {
            EXPECT_EQ(used(), before) << "the copies are gone";
        }
        // The root must list the same names after a save and after a discard, because the edit
        // files a copy and does not move the original.
        std::vector<std::string> top{"A", "B", c.route ? "R" : "G"};
        if (c.addRoute) top.push_back("RB");
        std::sort(top.begin(), top.end());
        EXPECT_EQ(contents(root()), top) << "the originals stay where they were";
        EXPECT_TRUE(integral());
        // The next case starts from an empty root.
        for (U16 id : {dir, a, b, item}) T_NAV_GROUP_DATA_bRemoveLink(root(), id);
        T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
        takeClicks();
    }
}

// ---- On the chart ----------------------------------------------------------------------------------

// The chart pane's overlay before and after "Hide" of a chosen group: its waypoints leave the chart,
// the others stay. With TESSIX_KEEP_PICTURES the two scenes are kept in the test's temporary folder.
TEST_F(MultiItems, HiddenGroupLeavesTheChart) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    G_TRUETYPE_vSelectFontSet(0);
    BITMAP* bmp = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
    T_NAV_vRegisterNavBitmaps();
    for (FOURCHARID k :
         {FCC("SNWD"), FCC("SNWP"), FCC("SAIS"), FCC("SNUP"), FCC("ICAC"), FCC("SPAL"), FCC("SLBL")})
        H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
    const U16 g1 = group("G1", root()), g2 = group("G2", root());
    // Four waypoints in a row across the pane, 100 pixels apart at scale 16.
    const S32 step = (S32)(((S64)100 << 20) / (1 << 16));
    std::vector<U16> wps;
    const char* names[] = {"A", "B", "C", "E"};
    for (int i = 0; i < 4; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 5;
        // With the centre at column 400 the factors -2, -1, 0 and 1 put the waypoints at columns
        // 200, 300, 400 and 500, on row 240.
        w.pt = POINT{kMultiBoatX + (i - 2) * step, kMultiBoatY};
        memcpy(w.sName, names[i], strnlen(names[i], sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[slot] = DCLTR_FREE;
        // A and B go into G1, C into G2 and E into the root. Hiding G1 should then clear the two
        // left places and leave the two right ones.
        T_NAV_GROUP_DATA_bAddLink(i < 2 ? g1 : i < 3 ? g2 : root(), slot);
        wps.push_back(slot);
    }
    NAV_VIEW_INFO nvi{};
    nvi.pBitmap = bmp;
    T_NAV_vBindContext(&nvi);
    nvi.ptCenterMM = POINT{kMultiBoatX, kMultiBoatY};
    // The boat lies 200 steps of 100 pixels away, far outside the pane, so its symbol cannot be
    // taken for a waypoint.
    nvi.ptBoatMM = POINT{kMultiBoatX, kMultiBoatY - 200 * step};
    nvi.CenterOffset = POINT{400, 240};
    nvi.nWindowWidth = 800;
    nvi.nWindowHeight = 480;
    nvi.nChartScale = 16;
    nvi.nPixelsPerMMM = 1 << 16;
    gr_ResetRotationContext(&nvi.RotContext);
    // A pixel of any other colour counts as drawn.
    const COLOR bg = 0x3A9C;
    // Whether anything is drawn within 12 pixels of a waypoint's place.
    auto drawnAt = [&](int i) {
        // Looks at 25 by 25 pixels around the place, columns 188 to 212 for the first waypoint.
        // Rows are counted from the bottom here while the buffer starts at the top, hence 479 - y.
        for (S32 y = 228; y <= 252; y++)
            for (S32 x = 200 + 100 * i - 12; x <= 200 + 100 * i + 12; x++)
                if (reinterpret_cast<U16*>(bmp->pBuffer)[x + 800 * (479 - y)] != bg) return true;
        return false;
    };
    auto scene = [&](const char* file) {
        // The bitmap is reused, so it is wiped first; marks of the first scene would otherwise
        // count as drawn in the second.
        for (U32 i = 0; i < 800 * 480; i++) reinterpret_cast<U16*>(bmp->pBuffer)[i] = bg;
        // Has to run before the drawing: it works out again which waypoints belong to a visible
        // group, and the hide bit set on G1 reaches A and B that way.
        T_NAV_GROUP_vCheckWaypointInVisibleGroup();
        T_NAV_vDrawChartOverlay(&nvi, TRUE, FALSE);
        if (getenv("TESSIX_KEEP_PICTURES")) G_PNG_bWriteBitmap((::testing::TempDir() + file).c_str(), bmp);
        std::vector<bool> v;
        for (int i = 0; i < 4; i++) v.push_back(drawnAt(i));
        return v;
    };
    EXPECT_EQ(scene("before_hide.png"), (std::vector<bool>{true, true, true, true}));
    T_NAV_GROUP_vSelectMultipleAndHide(0);
    highlight(g1);
    T_NAV_GROUP_vSelectItem(0);
    finish();
    EXPECT_TRUE(T_NAV_GROUP_pGroupHeader(g1)->bHide);
    // The first scene showed the four waypoints, so the two missing now are gone because of the
    // hidden group and not for lack of drawing.
    EXPECT_EQ(scene("after_hide.png"), (std::vector<bool>{false, false, true, true}));
    (void)g2;
    G_BUFFERS_vFreeBitmap(bmp);
}

// ---- Export ------------------------------------------------------------------------------------------

std::string runTool(const std::string& command) {
    // Returns the standard output of a command. When the command cannot be started the result is
    // empty, which fails the caller's comparison. Longer lines arrive in pieces of the buffer's
    // size and are joined again by appending.
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

TEST_F(MultiItems, ExportWritesTheChosenGroupsToTheCard) {
    // G1 and G2 will be exported and G3 left out. G2 also holds a route over its own waypoint, so
    // the file must keep the reference between the two.
    const U16 g1 = group("G1", root()), g2 = group("G2", root()), g3 = group("G3", root());
    waypoint(g1, "A");
    waypoint(g1, "B");
    const U16 c = waypoint(g2, "C");
    route(g2, "R", {c});
    waypoint(g3, "D");
    const std::string folder = m_root.path() + "/mnt/mmc0/TESSIX";
    std::filesystem::create_directories(folder);
    CARD_FLAGS flags{};
    flags.bCardPresent = 1;
    flags.bWriteEnabled = 1;
    T_MMC_vSetCardFlags(0, flags);

    T_NAV_GROUP_vSelectMultipleAndExport(0);
    for (U16 chosenGroup : {g1, g2}) {
        highlight(chosenGroup);
        T_NAV_GROUP_vSelectItem(0);
    }
    finish();
    EXPECT_EQ(takeBoxes(kMultiExportQuestion), 1u);
    T_NAV_GROUP_vDoExportSelectedItems();
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    // The "Yes" stores the ids apart from the live selection. The card task runs later, so it must
    // work from this set of two groups.
    EXPECT_EQ(s_u16SelectedForExportCount, 2);
    // A new selection does not change what the card task writes.
    T_NAV_GROUP_vSelectMultipleAndExport(0);
    // Fills the live selection with G3 before the file is written. If the export read that
    // selection, G3 and D would appear in the tree.
    highlight(g3);
    T_NAV_GROUP_vSelectItem(0);
    // The card task's part.
    T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
    const std::string tree = runTool("/usr/bin/python3 " + std::string(TESSIX_SOURCE_DIR) +
                                     "/tests/navstore/tools/navitems.py --tree " + folder + "/DATA.QNV");
    // The tool prints one line per item, indented by depth, with G, W and R for the kind and a
    // route's points after the colon. G3 and D are absent.
    EXPECT_EQ(tree, "G Home\n  G G1\n    W A\n    W B\n  G G2\n    W C\n    R R: C\n");
}

// The card task reads the ids of the last export's "Yes" while the navigation task may hand out a
// new set: each read is one whole set (ThreadSanitizer sees the lock).
TEST_F(MultiItems, ExportIdsAreHandedOutWhole) {
    // Starts from an empty set, so a read before the first new set has a count of 0 and checks
    // nothing.
    const U16 none = 0;
    T_NAV_GROUP_vSetSelectedDataItems(&none, 0);
    std::atomic<bool> done{false};
    std::atomic<U32> torn{0};
    std::thread card([&] {
        // Held on the heap, as the request structure contains a whole list of ids.
        std::vector<SELECT_EXPORT_DATA> req(1);
        do {
            T_NAV_GROUP_vExportSelectedDataItems(req.data());
            const SELECT_EXPORT_DATA& r = req[0];
            // A whole set of n entries contains the value n throughout. A set mixed from two
            // hand-outs has an entry that differs from its count, such as a 7 in a set of 8.
            for (U16 i = 0; i < r.SelectedExportCount; i++)
                if (r.SelectedExportIDs[i] != r.SelectedExportCount) torn++;
        } while (!done.load());
    });
    std::vector<U16> ids;
    for (U16 n = 1; n <= 300; n++) {
        // Growing from 1 to 300 entries changes both the count and the contents each time, so any
        // two sets in a row can be told apart.
        ids.assign(n, n);  // a set of n entries, each n
        T_NAV_GROUP_vSetSelectedDataItems(ids.data(), n);
    }
    done = true;
    card.join();
    EXPECT_EQ(torn.load(), 0u);
    std::vector<SELECT_EXPORT_DATA> req(1);
    // Read after the card thread has been joined: the last set handed out is the one that stays.
    EXPECT_EQ(T_NAV_GROUP_vExportSelectedDataItems(req.data())->SelectedExportCount, 300);
}

// The answers the message-box task gives without a runner (the export's "Yes" and "No", the "Yes" of
// "All Instances") rebuild the listing that the view task draws under mutex 9: they hold it too
// (ThreadSanitizer reports the listing's writes otherwise).
TEST_F(MultiItems, MessageBoxAnswersHoldTheStoreLock) {
    const U16 g = group("G", root());
    const U16 a = waypoint(g, "A");
    waypoint(g, "B");
    const U16 r = route(g, "R", {a});
    // The order matters. The exports leave the items alone, the third answer takes the route out
    // of G and the last one the waypoint A, so B is what remains for the check at the end.
    const std::pair<const char*, void (*)()> answers[] = {
        {"export no", T_NAV_GROUP_vCancelExportSelectedItems},
        {"export yes", T_NAV_GROUP_vDoExportSelectedItems},
        {"all instances of a route", T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm},
        {"all instances of a waypoint", T_NAV_GROUP_vDeleteAllInstancesWaypointMsgConfirm},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        T_NAV_GROUP_vSelectMultipleAndExport(0);
        enter(g);
        const bool route = answer == T_NAV_GROUP_vDeleteAllInstancesRouteMsgConfirm;
        // Done before the view thread starts, because highlighting rebuilds the listing as well.
        // The route is highlighted for its own answer and A for the others.
        if (T_NAV_GROUP_pWaypoint(a) || route) highlight(route ? r : a);
        std::atomic<bool> done{false};
        std::thread view([&] {
            U32 sum = 0;
            do {
                // Stands in for the view task, reading the listing, the mode and the highlight
                // under the same lock the answers must take. The loop runs its body at least once,
                // even when the answer finishes first.
                L_MUTEX_LockWait(RES_NAV_DATA);
                for (U16 i = 0; i < S().u16ListCount && i < NAV_GROUP_MAX_LISTED; i++)
                    sum += S().au16ListIDs[i];
                sum += S().eMode + S().u16HighlightIndex;
                L_MUTEX_Unlock(RES_NAV_DATA);
            } while (!done.load());
            // Gives the sum a use, so that the reads in the loop are really made.
            EXPECT_NE(sum, 0u);
        });
        answer();
        done = true;
        view.join();
        // Comes after the join, as the return to browse mode writes the state the thread was
        // reading.
        T_NAV_GROUP_vReturnToBrowseState();
    }
    EXPECT_EQ(contents(g), std::vector<std::string>{"B"});
    while (MsgHeader* m = L_MBOX_Receive(M_MMC)) H_MEMORY_vDumpMail(m);
}

}  // namespace

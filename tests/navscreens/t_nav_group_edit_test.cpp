// The waypoint manager's forms: stepping, keys, the waypoint, group, route and track forms and what
// they store, the default-name counters, drawing, route info and the searches.

#include "navscreens/t_nav_group_edit.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_stristr.h"
#include "fixtures/key_clicks.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "nav/nav_unit.h"
#include "nav/t_nav_actions.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_alarm.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

namespace {

using tessix_test::kBad;
using tessix_test::kGood;
using tessix_test::kNoClick;
using tessix_test::takeClicks;

// A position in degrees as Mercator metres.
POINT mercator(double lat, double lon) {
    // Latitude fills the first member of POSITION and longitude the second. In the result, x comes
    // from the longitude and y from the latitude, and setBoat depends on that when it fills "ILON"
    // and "ILAT".
    POSITION p{lat, lon};
    POINT m{};
    nv_DegrToMeter(&p, &m);
    return m;
}

// Fixture that drives the forms from outside: key() feeds the key handler, the form's rows are
// read or written through fld(), and results are checked in the stored records, the listing, the
// database, the alarm mailbox and the click counter. Those are process-wide, so SetUp and TearDown
// must empty whatever a case may leave behind. A case starts with the boat at 45.5 N 10 E and an
// empty group "Test" under the root.
class GroupEdit : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        setBoat(45.5, 10.0);
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 12, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), 3, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SIPF"), 6, P_NORMAL);
        // The current time for the forms. A new waypoint is expected to carry this number, and
        // ByDateFindsToday gives it to the one record that should match, while the waypoint helper
        // stamps 777777.
        H_DATABASE_bUpdateValueU32(FCC("IDTM"), 1700000000, P_NORMAL);
        // up() and win() follow this pointer, so a window left by an earlier case would otherwise
        // be taken for the one under test.
        S().pPopupWindow = nullptr;
        S().pPopupAlarmWindow = nullptr;
        T_NAV_vEndNavigationNow();
        m_group = group("Test", root());
        T_NAV_GROUP_DATA_bSetDefaultGroup(m_group);
        G_TRUETYPE_vSelectFontSet(0);
        T_MESSAGEBOX_vRemoveAllMatching("Save Changes?");
        T_MESSAGEBOX_vRemoveAllMatching("Confirm deletion");
        T_NAV_GROUP_vSetup();
        // The setup itself may mail alarms or click. Draining both here, after the last setup
        // call, means the first assertion of a case counts just what that case caused.
        alarms();
        takeClicks();
    }
    void TearDown() override {
        T_MESSAGEBOX_vRemoveAllMatching("Save Changes?");
        T_MESSAGEBOX_vRemoveAllMatching("Confirm deletion");
        T_NAV_GROUP_vShutdown();
        S().eInputState = STATE_SLEEP;
        S().pPopupWindow = nullptr;
        while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) H_MEMORY_vDumpMail(h);
    }
    static NAV_GROUP_STATE& S() { return *T_NAV_GROUP_psState(); }
    static U16 root() { return T_NAV_GROUP_DATA_nGetRootGroup(); }
    // Puts the boat at a position in degrees. The database holds it as Mercator metres, y under
    // "ILAT" and x under "ILON", and m_boat keeps the same point for expected values and for
    // placing waypoints relative to the boat.
    void setBoat(double lat, double lon) {
        m_boat = mercator(lat, lon);
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), m_boat.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                        DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), m_boat.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                        DB_NO_TIMEOUT);
    }
    static U16 group(const char* name, U16 parent, bool locked = false) {
        // The counter lives for the whole process and rises with each call, so two groups made
        // here differ in date-time even when their names are equal.
        static U32 s_time = 100000;
        GROUP_HEADER h{};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        h.bWpNotShared = locked;
        h.u16FirstBodyIndex = NAV_NO_INDEX;
        h.u16ParentIndex = NAV_NO_INDEX;
        h.u32DateTime = s_time++;
        // The header was zeroed, so a short name ends in zeros. A name that fills the field has no
        // terminator at all, which is why names are read back with strnlen throughout.
        memcpy(h.sName, name, strnlen(name, sizeof h.sName));
        const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
        EXPECT_NE(g, NAV_NO_INDEX);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
        return g;
    }
    // Adds a waypoint and returns its slot, which also serves as its id in a group listing. With
    // NAV_NO_INDEX as parent it belongs to no group and can be reached just through a route that
    // holds it. Depth 1234 and time 777777 are marks that the edit form does not show, so
    // EditWaypointKeepsWhatTheFormDoesNotShow can check that they survive.
    U16 waypoint(U16 parent, const char* name, POINT pt, U8 icon = 0, U8 status = WPT_STATUS_WAYPOINT,
                 bool locked = false) {
        WAYPOINT w{};
        w.u8Status = status;
        w.bWpNotShared = locked;
        w.u8Icon = icon;
        w.u16Depth = 1234;
        w.u32DateTime = 777777;
        w.pt = pt;
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        if (parent != NAV_NO_INDEX) T_NAV_GROUP_DATA_bAddLink(parent, slot);
        return slot;
    }
    U16 waypoint(U16 parent, const char* name, U8 icon = 0) { return waypoint(parent, name, m_boat, icon); }
    // Stores a route and returns its link, the route index combined with the NAV_LINK_ROUTE bits,
    // which is the form the group functions take. The caller must pass no more points than
    // anWaypoint holds, since the loop does not check.
    static U16 route(U16 parent, const char* name, const std::vector<U16>& points) {
        ROUTE r{};
        r.u32DateTime = 5;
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
    U16 track(U16 parent, const char* name, U32 style, U32 colour) {
        // A vector of one element keeps the whole TRACK record on the heap instead of the stack.
        // It is cleared before the header is initialised and the points are added.
        std::vector<TRACK> buffer(1);
        TRACK* t = buffer.data();
        memset(t, 0, sizeof *t);
        U_NAV_vClearTrack(&t->sHeader);
        for (int i = 0; i < 4; i++) U_NAV_vAddTrackPoint(t, POINT{m_boat.x + 100 * i, m_boat.y}, 10, TRUE);
        const U16 slot = T_NAV_nAddTrack(t, 4242, name, FALSE);
        EXPECT_NE(slot, NAV_NO_INDEX);
        // Style and colour are set by slot, so they can follow only after nAddTrack has returned
        // one.
        T_NAV_bSetTrackStyle(slot, style);
        T_NAV_bSetTrackColor(slot, colour);
        // A track link combines the type bits, the unit's id and the slot. TrackForms takes the
        // slot back out with the mask 0x3F.
        const U16 link = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | slot);
        if (parent != NAV_NO_INDEX) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, link));
        }
        return link;
    }
    // The cast holds only while an edit form is the popup. The route info cases read
    // T_NAV_GROUP_ROUTE_INFO_S() instead.
    static POPUP_EDIT_WINDOW* win() { return (POPUP_EDIT_WINDOW*)S().pPopupWindow; }
    static EDIT_FIELD* fld(int i) { return &win()->pEditFields[i]; }
    static bool up() { return S().pPopupWindow && S().pPopupWindow->bActive; }
    // One key, then a frame drawn as the view task would.
    void key(U32 bit, CURSOR_POSITION dir = CURSOR_ILLEGAL) {
        MSG_KEY_CHANGE m{};
        m.key = bit;
        m.state = KEY_DOWN;
        m.cursor = dir;
        m.count = 1;
        T_NAV_GROUP_bHandleKeys(&m);
        // The frame is part of the key's effect: drawing an open editor sets bEditMenuChange, and
        // the next key is handled according to that flag. A window that the key has closed is not
        // drawn.
        if (up()) S().pPopupWindow->pDrawFunc(S().pPopupWindow, m_page.bitmap());
    }
    void right() { key(KEYBIT_CURSOR, CURSOR_EAST); }
    void left() { key(KEYBIT_CURSOR, CURSOR_WEST); }
    void upKey() { key(KEYBIT_CURSOR, CURSOR_NORTH); }
    void down(int n = 1) {
        for (int i = 0; i < n; i++) key(KEYBIT_CURSOR, CURSOR_SOUTH);
    }
    // Selects the row of the current window that holds the label.
    void select(const char* const* label) {
        // Rows are matched by the address of their label table, not by its text, and the row list
        // ends at a null name. A highlight of 0 marks the selected row, -1 an unselected one, and
        // a positive value is the 1-based character position inside the row's editor.
        for (int i = 0; fld(i)->name; i++) fld(i)->highlight = (S16)(fld(i)->name == label ? 0 : -1);
    }
    // Down to the action row, then RIGHT.
    void save() {
        // Finds the Save row by its type, because its position differs between forms, and moves
        // the highlight there directly. This also leaves an open character editor, so a case may
        // call save() without EXIT first.
        int i = 0;
        while (fld(i)->name && fld(i)->type != EDIT_TYPE_SAVE) i++;
        for (int k = 0; fld(k)->name; k++) fld(k)->highlight = (S16)(k == i ? 0 : -1);
        right();
    }
    // Fits rows that hold text. Icon, colour, style and yes/no rows keep one byte in the same
    // place, which the cases read through a U8 pointer.
    static std::string value(int i) { return std::string((const char*)fld(i)->value_string); }
    // Writes the row's text behind the form's back: no key is handled and bDirty is not touched.
    // The text must fit the row's buffer, as strcpy does not check.
    static void setValue(int i, const char* text) {
        char* v = (char*)fld(i)->value_string;
        strcpy(v, text);
    }
    // The array reference admits just four-letter keys with their terminator. Starting from -999
    // makes an entry that could not be fetched stand out from a counter value.
    static S32 s32(const char (&k)[5]) {
        S32 v = -999;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    // The navigation errors and notes mailed to the alarm task since the last call.
    static std::vector<std::string> alarms() {
        std::vector<std::string> out;
        while (MsgHeader* h = L_MBOX_Receive(M_ALARM)) {
            auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_SET_ALARM) {
                auto* a = reinterpret_cast<ALARM_SET_MESSAGE*>(h);
                // The text is copied into a std::string here because the message is released a few
                // lines below.
                if (a->pMessageString) out.push_back(a->pMessageString);
            }
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }
    // The confirmation boxes queued with that statement (they are taken off the queue).
    static U32 takeBoxes(const char* statement) {
        // Counts by difference: with three boxes queued of which one matches, the queue goes from
        // 3 to 2 and the result is 1. The boxes that do not match stay queued.
        const U32 n = T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
        T_MESSAGEBOX_vRemoveAllMatching(statement);
        return n - T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF);
    }
    // Copies the full list of the current place, not just the rows on screen, so the result stays
    // valid after another group is entered.
    static std::vector<U16> listing() {
        return std::vector<U16>(S().au16ListIDs, S().au16ListIDs + S().u16ListCount);
    }
    // The name may lack a terminator, so the length is bounded by the size that comes back with
    // it. An id without a name gives "?".
    static std::string name(U16 id) {
        U32 size = 0;
        const char* n = T_NAV_GROUP_pcName(id, &size);
        return n ? std::string(n, strnlen(n, size)) : "?";
    }
    static std::set<std::string> listedNames() {
        std::set<std::string> out;
        for (U16 id : listing()) out.insert(name(id));
        return out;
    }
    U16 m_group = NAV_NO_INDEX;
    POINT m_boat{};
    tessix_test::Canvas m_page{800, 480};
};

// ---- Stepping -------------------------------------------------------------------------------------

TEST_F(GroupEdit, StepValueByType) {
    const ICON_LIST all = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    // For icon arrays the stepped value is a position in the list, not an icon number. Position 1
    // holds icon 30 and is passed over, so stepping forward from 0 gives 2, and from 2 it wraps to
    // 0.
    const U16 three[] = {4, 30, 7};
    // One step of a row's value. Ranges wrap, as '7' to '0' for EDIT_TYPE_07. The mixed set runs
    // from 0xFDD0 to 0xFDED without 0xFDD2, then 0xFDFF, so 0xFDD1 goes to 0xFDD3 and 0xFDFF to
    // 0xFDD0. A character from outside enters at an end: 'A' gives 0xFDD0 forward and 0xFDED
    // backward. The hemisphere type instead leaves a foreign 'E' alone. A type that cannot be
    // stepped gives 255.
    struct Case {
        GROUP_MGR_EDIT_TYPE type;
        const void* list;
        U16 count;
        U16 old;
        bool forward;
        U16 expected;
    } cases[] = {
        {EDIT_TYPE_CHAR, nullptr, 0, 0, true, '-'},
        {EDIT_TYPE_CHAR, nullptr, 0, 'A', false, '+'},
        {EDIT_TYPE_CHAR, nullptr, 0, '+', true, 'A'},
        {EDIT_TYPE_CHAR, nullptr, 0, 'z', true, '0'},
        {EDIT_TYPE_07, nullptr, 0, '7', true, '0'},
        {EDIT_TYPE_07, nullptr, 0, '0', false, '7'},
        {EDIT_TYPE_00, nullptr, 0, ' ', false, '9'},
        {EDIT_TYPE_00, nullptr, 0, '9', true, ' '},
        {EDIT_TYPE_05, nullptr, 0, '5', true, '0'},
        {EDIT_TYPE_01, nullptr, 0, 'x', true, 'A'},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 0xFDFF, true, 0xFDD0},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 0xFDD1, true, 0xFDD3},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 0xFDD3, false, 0xFDD1},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 0xFDED, true, 0xFDFF},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 0xFDD0, false, 0xFDFF},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 'A', true, 0xFDD0},
        {EDIT_TYPE_MIXED_CHAR, nullptr, 0, 'A', false, 0xFDED},
        {EDIT_TYPE_NS, nullptr, 0, 'N', true, 'S'},
        {EDIT_TYPE_NS, nullptr, 0, 'S', false, 'N'},
        {EDIT_TYPE_NS, nullptr, 0, 'E', true, 'E'},
        {EDIT_TYPE_EW, nullptr, 0, 'W', true, 'E'},
        {EDIT_TYPE_ICON_ARRAY, all.pIcons, (U16)all.u32Count, 29, true, 31},
        {EDIT_TYPE_ICON_ARRAY, all.pIcons, (U16)all.u32Count, 31, false, 29},
        {EDIT_TYPE_ICON_ARRAY, all.pIcons, (U16)all.u32Count, 82, true, 0},
        {EDIT_TYPE_ICON_ARRAY, three, 3, 2, true, 0},
        {EDIT_TYPE_ICON_ARRAY, three, 3, 0, true, 2},
        {EDIT_TYPE_STRING_LIST, nullptr, 9, 0, false, 8},
        {EDIT_TYPE_STRING_LIST, nullptr, 2, 1, true, 0},
        {EDIT_TYPE_ICON_VAR, nullptr, 4, 3, true, 0},
        {EDIT_TYPE_YESNO, nullptr, 0, 0, true, 1},
        {EDIT_TYPE_YESNO, nullptr, 0, 1, false, 0},
        {EDIT_TYPE_YESNO, nullptr, 0, 7, true, 0},
        {EDIT_TYPE_ICON, nullptr, 0, 71, true, 0},
        {EDIT_TYPE_ICON, nullptr, 0, 0, false, 71},
        {EDIT_TYPE_COLOR, nullptr, 0, 15, true, 0},
        {EDIT_TYPE_COLOR, nullptr, 0, 0, false, 15},
        {EDIT_TYPE_TRACKSTYLE, nullptr, 0, 3, true, 0},
        {EDIT_TYPE_TRACKSTYLE, nullptr, 0, 0, false, 3},
        {EDIT_TYPE_SAVE, nullptr, 0, 5, true, 255},
        {(GROUP_MGR_EDIT_TYPE)255, nullptr, 0, 5, true, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(c.list, c.count, c.old, c.type, c.forward), c.expected)
            << "type " << (int)c.type << " old " << c.old << " forward " << c.forward;
}

// ---- Keys -----------------------------------------------------------------------------------------

TEST_F(GroupEdit, LatitudeCursorStopsOnDigitsAndLetters) {
    // 75.5 degrees puts a 7 in the tens of degrees, which is the highest digit the mask allows
    // there, so the last UP of this case shows the wrap to 0.
    setBoat(75.5, 10.0);
    T_NAV_GROUP_vNewWaypoint(0);
    ASSERT_TRUE(up());
    select(WPM_Latitude);
    // The mask gives the highest character for each position, and its blanks are places where the
    // cursor does not stop.
    EXPECT_EQ(std::string(fld(4)->candidate_mask), "S 79 59 999 ");
    std::vector<int> stops;
    for (int i = 0; i < 8; i++) {
        right();
        stops.push_back(fld(4)->highlight);
    }
    // The stops are 1-based positions in the mask: 1 is the letter, 3 and 4 the degrees, 6 and 7
    // the minutes, 9 to 11 the decimals. Positions 2, 5 and 8 are blanks and are skipped.
    EXPECT_EQ(stops, (std::vector<int>{1, 3, 4, 6, 7, 9, 10, 11}));
    EXPECT_TRUE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    takeClicks();
    // Past the last digit: the editor closes its drawing (cursor 0) with the bad click.
    right();
    EXPECT_EQ(fld(4)->highlight, 0);
    EXPECT_EQ(takeClicks(), kBad);
    // The cursor is already back at 0 but the flag still stands, so the following EXIT is spent on
    // the editor and the window stays open.
    EXPECT_TRUE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    key(KEYBIT_EXIT);
    EXPECT_FALSE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    EXPECT_TRUE(up()) << "EXIT only closed the editor";

    // UP on the hemisphere letter and on the tens of degrees.
    right();
    EXPECT_EQ(value(4)[0], 'N');
    takeClicks();
    upKey();
    EXPECT_EQ(value(4)[0], 'S');
    // Changing a character gives no click, unlike moving the cursor or running into a wall.
    EXPECT_EQ(takeClicks(), kNoClick);
    right();
    ASSERT_EQ(fld(4)->highlight, 3);
    EXPECT_EQ(value(4)[2], '7');
    upKey();
    EXPECT_EQ(value(4)[2], '0');
    EXPECT_TRUE(win()->bDirty);
}

TEST_F(GroupEdit, NameKeysCarryAndClose) {
    T_NAV_GROUP_vNewWaypoint(0);
    ASSERT_EQ(value(0), "WP001");
    // LEFT on the row itself has nothing to do.
    left();
    EXPECT_EQ(takeClicks(), kBad);
    // RIGHT onto character 1; before a draw LEFT carries the cursor to the last position.
    MSG_KEY_CHANGE m{};
    m.key = KEYBIT_CURSOR;
    m.cursor = CURSOR_EAST;
    // The key goes to the handler directly instead of through key(), so no frame is drawn and
    // bEditMenuChange stays clear. In that state LEFT from character 1 wraps to the last position
    // instead of leaving the editor.
    T_NAV_GROUP_bHandleKeys(&m);
    EXPECT_EQ(fld(0)->highlight, 1);
    takeClicks();
    m.cursor = CURSOR_WEST;
    T_NAV_GROUP_bHandleKeys(&m);
    EXPECT_EQ(fld(0)->highlight, 11);
    // The five characters of "WP001" are filled up with six blanks to the 11 positions, so the
    // cursor stands on a real character.
    EXPECT_EQ(value(0), "WP001      ");
    EXPECT_EQ(takeClicks(), kGood);
    // In the editor LEFT walks down to 1 and then leaves it.
    S().pPopupWindow->pDrawFunc(S().pPopupWindow, m_page.bitmap());
    // Ten steps take the cursor from 11 to 1, and one more leaves the editor because the flag is
    // now set by the draw.
    for (int i = 0; i < 10; i++) left();
    EXPECT_EQ(fld(0)->highlight, 1);
    left();
    EXPECT_EQ(fld(0)->highlight, 0);
    // INFO in the editor closes it as EXIT does; the trailing blanks are trimmed by the update.
    key(KEYBIT_INFO);
    EXPECT_FALSE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    EXPECT_TRUE(up());
}

TEST_F(GroupEdit, RefusedUpdateKeepsTheEditor) {
    T_NAV_GROUP_vNewWaypoint(0);
    right();
    // A name of blanks cannot be stored. EXIT from the editor runs the row's update first, and the
    // refusal leaves the cursor, the flag and the window as they were.
    setValue(0, " ");
    takeClicks();
    key(KEYBIT_EXIT);
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_TRUE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    EXPECT_EQ(fld(0)->highlight, 1);
    EXPECT_TRUE(up());
}

TEST_F(GroupEdit, RowWallsAndDisabledRows) {
    const U16 mob = waypoint(m_group, "MOB", POINT{m_boat.x + 10, m_boat.y}, 30, WPT_STATUS_MOB);
    T_NAV_GROUP_bEnterGroup(m_group, mob);
    T_NAV_GROUP_vEditWaypoint(0);
    ASSERT_TRUE(up());
    upKey();
    EXPECT_EQ(takeClicks(), kBad);
    // Rows 1 to 5 lie between the name and Save. With them disabled, DOWN goes from row 0 straight
    // to row 6, and UP returns the same way.
    for (int i = 1; i <= 5; i++) EXPECT_TRUE(fld(i)->bDisabled) << i;
    down();
    EXPECT_EQ(fld(6)->highlight, 0) << "DOWN skips the disabled rows to Save";
    EXPECT_EQ(takeClicks(), kGood);
    down();
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(fld(6)->highlight, 0);
    // Only the name of a man-overboard waypoint changes.
    upKey();
    right();
    // UP steps the first letter from 'M' to 'N', which gives the "NOB" checked below. Status and
    // icon must come through the save unchanged.
    upKey();
    save();
    const WAYPOINT* w = T_NAV_pGetWaypoint(mob);
    EXPECT_EQ(w->u8Status, WPT_STATUS_MOB);
    EXPECT_EQ(w->u8Icon, 30);
    EXPECT_EQ(std::string(w->sName, strnlen(w->sName, 12)), "NOB");
}

TEST_F(GroupEdit, VisibilityToggleAndSaveChanges) {
    const U16 g = group("Grp", m_group);
    T_NAV_GROUP_bEnterGroup(m_group, g);
    T_NAV_GROUP_vEditGroup(0);
    ASSERT_TRUE(up());
    down();
    right();
    EXPECT_EQ(*(U8*)fld(1)->value_string, 0) << "Hidden";
    left();
    EXPECT_EQ(*(U8*)fld(1)->value_string, 1) << "Visible";
    // The value is back at 1, where it began, yet the window counts as changed: bDirty records
    // that a row was stepped and does not compare values. EXIT therefore asks.
    EXPECT_TRUE(win()->bDirty);
    key(KEYBIT_EXIT);
    EXPECT_EQ(takeBoxes("Save Changes?"), 1u);
    EXPECT_TRUE(up()) << "the window waits for the answer";
    // Called in place of pressing "No" in the box, since no message box is run here.
    T_NAV_GROUP_vEditWindowCancelAndExit();
    EXPECT_FALSE(up());
    // Untouched: EXIT closes at once.
    T_NAV_GROUP_vEditGroup(0);
    key(KEYBIT_EXIT);
    EXPECT_FALSE(up());
    EXPECT_EQ(takeBoxes("Save Changes?"), 0u);
}

// ---- Waypoint forms -------------------------------------------------------------------------------

TEST_F(GroupEdit, NewWaypointProposesAtTheBoatAndStores) {
    T_NAV_GROUP_vNewWaypoint(0);
    ASSERT_TRUE(up());
    EXPECT_EQ(value(0), "WP001");
    // Opening the form already advances the counter. "SWID" holds the number just proposed, so it
    // is 1 for "WP001" and is still 1 after the save.
    EXPECT_EQ(s32("SWID"), 1);
    EXPECT_EQ(win()->u32Index, NAV_GROUP_NONE);
    EXPECT_EQ(win()->parent.nWidth, 410);
    EXPECT_EQ(win()->parent.nHeight, 457);
    save();
    EXPECT_FALSE(up());
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(name(id), "WP001");
    // The form shows thousandths of a minute. Rounding by half of one is about 0.93 Mercator
    // metres eastward and 1.3 northward at this latitude, so a tolerance of 2 covers a position
    // read back from the text.
    EXPECT_NEAR(w->pt.x, m_boat.x, 2);
    EXPECT_NEAR(w->pt.y, m_boat.y, 2);
    EXPECT_EQ(w->u32DateTime, 1700000000u);
    EXPECT_EQ(s32("SWID"), 1);

    // With "SICE" set the prefix changes, but the number goes on from the same counter, hence 002
    // and not 001.
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    T_NAV_GROUP_vNewWaypoint(0);
    EXPECT_EQ(value(0), "IC002");
}

// The counters go back when a create window closes with nothing stored, not when it stored.
TEST_F(GroupEdit, DefaultNameCounters) {
    // The ways a create window can end, with the number of waypoints each leaves behind. The same
    // number is what the counter must have gained at the end, so a refused "Yes" followed by "No"
    // gains nothing.
    struct Case {
        const char* how;
        size_t stored;
    } cases[] = {{"exit", 0}, {"no", 0}, {"yes", 1}, {"refused", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        T_NAV_GROUP_bEnterGroup(m_group, NAV_GROUP_NONE);
        const size_t before = listing().size();
        const S32 counter = T_NAV_s32GetMaxWayPointCounter();
        T_NAV_GROUP_vNewWaypoint(0);
        EXPECT_EQ(s32("SWID"), counter + 1);
        if (std::string(c.how) != "exit") {
            // Stepping row 3 makes the window dirty, so that EXIT asks instead of closing. The
            // "exit" case skips this and closes at once.
            down(3);
            right();
            ASSERT_TRUE(win()->bDirty);
        }
        // Done after the row was stepped, because writing the text directly would not mark the
        // window as changed.
        if (std::string(c.how) == "refused") setValue(0, " ");
        key(KEYBIT_EXIT);
        if (std::string(c.how) == "no") T_NAV_GROUP_vEditWindowCancelAndExit();
        if (std::string(c.how) == "yes") T_NAV_GROUP_vEditWindowSaveAndExit();
        if (std::string(c.how) == "refused") {
            T_NAV_GROUP_vEditWindowSaveAndExit();
            EXPECT_TRUE(up()) << "a refused Yes keeps the window";
            T_NAV_GROUP_vEditWindowCancelAndExit();
        }
        EXPECT_FALSE(up());
        EXPECT_EQ(s32("SWID"), counter + (S32)c.stored);
        // Entering the group again rebuilds the listing, so the count shows what was really
        // stored.
        T_NAV_GROUP_bEnterGroup(m_group, NAV_GROUP_NONE);
        EXPECT_EQ(listing().size(), before + c.stored);
    }
}

TEST_F(GroupEdit, EarlyRefusals) {
    // Without a fix: no waypoint window, no route window, "SWID" untouched.
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), 5, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Without a latitude the boat has no position. The waypoint form must refuse before it takes a
    // number, so "SWID" is still 5 afterwards.
    H_DATABASE_vDeleteEntry(FCC("ILAT"));
    takeClicks();
    T_NAV_GROUP_vNewWaypoint(0);
    EXPECT_FALSE(up());
    EXPECT_EQ(takeClicks(), kBad);
    EXPECT_EQ(s32("SWID"), 5);
    T_NAV_GROUP_vNewRoute(0);
    EXPECT_FALSE(up());
    EXPECT_EQ(alarms(), (std::vector<std::string>{"GPS Fix required for this operation",
                                                  "GPS Fix required for this operation"}));
    // A new group outside a group: no window, the counter stays advanced.
    H_DATABASE_bUpdateEverythingS32(FCC("SGID"), 7, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Inside a route the current place is not a group, so a new group has nowhere to go.
    const U16 r = route(m_group, "R", {});
    T_NAV_GROUP_bEnterRoute(r, NAV_GROUP_NONE);
    T_NAV_GROUP_vNewGroup(0);
    EXPECT_FALSE(up());
    // The number was taken before the refusal, and as no window opened there is no closing that
    // could give it back.
    EXPECT_EQ(s32("SGID"), 8);
}

TEST_F(GroupEdit, EditWaypointKeepsWhatTheFormDoesNotShow) {
    const U16 id = waypoint(root(), "Spot", m_boat, 71, WPT_STATUS_WAYPOINT, true);
    ASSERT_EQ(T_NAV_pGetWaypoint(id)->bWpNotShared, 1);
    T_NAV_GROUP_bEnterGroup(root(), id);
    T_NAV_GROUP_vEditWaypoint(0);
    ASSERT_TRUE(up());
    // The row holds a position in the icon list. Icon 71 has none, so the row falls back to
    // position 0, and a save that simply stored the row would replace the icon.
    EXPECT_EQ(*(U8*)fld(2)->value_string, 0) << "icon 71 is not listed";
    right();
    upKey();  // "Spot" -> "Tpot"
    key(KEYBIT_EXIT);
    save();
    const WAYPOINT* w = T_NAV_pGetWaypoint(id);
    EXPECT_EQ(name(id), "Tpot");
    EXPECT_EQ(w->u8Icon, 71) << "the icon row was not touched";
    EXPECT_EQ(w->bWpNotShared, 1) << "a locked waypoint stays locked";
    EXPECT_EQ(w->u16Depth, 1234);
    EXPECT_EQ(w->u32DateTime, 777777u);
    // Compared exactly, unlike the new waypoint: a position row that was not edited must not move
    // the point by rounding.
    EXPECT_EQ(w->pt.x, m_boat.x);
    EXPECT_EQ(T_NAV_GROUP_u16Highlighted(), id);
    // Touching the icon row stores the row's icon.
    T_NAV_GROUP_vEditWaypoint(0);
    select(WPM_Icon);
    left();
    save();
    // LEFT steps a list row forward, here from position 0 to 1, and the icon at that position is
    // 1. Once stepped, the row's icon replaces 71.
    EXPECT_EQ(T_NAV_pGetWaypoint(id)->u8Icon, 1);
}

// A waypoint or route form that a menu's action opens (the hot menu's "Waypoint" > "Edit", "Edit
// Route") closes that menu: its rows would stand beside the form, cut by it.
TEST_F(GroupEdit, AFormOpenedFromAMenuClosesIt) {
    const U16 w = waypoint(m_group, "W");
    const U16 r = route(m_group, "R", {w});
    T_NAV_GROUP_vShutdown();
    const struct {
        const char* form;
        BOOLEAN (*open)(U16);
        // These entry points take a bare index, so the masks strip the upper bits from the ids
        // that the group functions use.
        U16 index;
    } cases[] = {{"waypoint", T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup, (U16)(w & 0x0FFF)},
                 {"route", T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup, (U16)(r & 0x07FF)}};
    for (const auto& c : cases) {
        T_MENU_vUpdateActivateMenu(ESKERRIT_MENU);
        ASSERT_EQ(T_MENU_sGetModel().activeMenu, ESKERRIT_MENU);
        EXPECT_TRUE(c.open(c.index)) << c.form;
        EXPECT_TRUE(S().pPopupWindow && S().pPopupWindow->bActive) << c.form;
        EXPECT_EQ(T_MENU_sGetModel().activeMenu, NO_MENU) << c.form;
        // The form and its pointer must be gone before the next round, or the check for an open
        // form could pass on the previous one.
        T_NAV_GROUP_vShutdown();
        S().pPopupWindow = nullptr;
    }
}

TEST_F(GroupEdit, WaypointValidation) {
    const U16 id = waypoint(m_group, "Spot");
    T_NAV_GROUP_bEnterGroup(m_group, id);
    const U32 lang = 0;
    auto text = [&](DATA_TYPE t, double v) {
        char s[U_NAV_POSITION_TEXT_SIZE] = "";
        U_NAV_vFormatPosition(t, v, s, F_DD_MM_MMM, lang, IPS_SPACE);
        return std::string(s);
    };
    // Formatting a legal longitude first gives the right layout, and then the degrees are
    // exchanged: 179.5 becomes the text for 181.5, which is over the limit.
    std::string lon181 = text(D_POSITION_LON, 179.5);
    lon181.replace(lon181.find("179"), 3, "181");
    struct Case {
        const char* name;
        std::string lat, lon;
        bool accepted;
        // The alarm expected from the update, or null for none. Refusals differ: latitude 81 and a
        // blank name are turned down without an alarm, while the longitude sends one.
        const char* message;
    } cases[] = {
        {"Moved", text(D_POSITION_LAT, 46.25), text(D_POSITION_LON, -11.5), true, nullptr},
        {"North", text(D_POSITION_LAT, 81.0), text(D_POSITION_LON, 10.0), false, nullptr},
        {"East", text(D_POSITION_LAT, 45.0), lon181, false, "Invalid Longitude"},
        {" ", text(D_POSITION_LAT, 46.25), text(D_POSITION_LON, 10.0), false, nullptr},
        {"Two  ", text(D_POSITION_LAT, 46.25), text(D_POSITION_LON, 10.0), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_NAV_GROUP_vEditWaypoint(0);
        setValue(0, c.name);
        setValue(4, c.lat.c_str());
        setValue(5, c.lon.c_str());
        alarms();
        // The update is called directly and fills the window's own record at pData, not the stored
        // waypoint. Cancelling at the end of the round therefore lets the next case start from
        // "Spot" again.
        EXPECT_EQ(T_NAV_GROUP_vUpdateEditDataWaypoint(win()) != 0, c.accepted);
        const std::vector<std::string> sent = alarms();
        EXPECT_EQ(sent, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (c.accepted) {
            const WAYPOINT* rec = (const WAYPOINT*)win()->pData;
            POSITION p{};
            nv_MeterToDegr(&rec->pt, &p);
            // The accepted cases share latitude 46.25. A thousandth of a minute is about 0.000017
            // degrees, well inside the tolerance.
            EXPECT_NEAR(p.lat, 46.25, 1e-4);
            EXPECT_NE(std::string(rec->sName, strnlen(rec->sName, 12)).back(), ' ')
                << "trailing blanks trimmed";
        }
        T_NAV_GROUP_vEditWindowCancelAndExit();
    }
}

TEST_F(GroupEdit, SaveAsWaypoint) {
    const U16 id = waypoint(m_group, "Spot", 12);
    T_NAV_GROUP_bEnterGroup(m_group, id);
    T_NAV_GROUP_vSaveAsWaypoint(0);
    ASSERT_TRUE(up());
    EXPECT_EQ(win()->parent.nHeight, 148);
    // With the name still "Spot" the save is refused and the form stays open, so the same window
    // can go on to the renamed save.
    save();
    EXPECT_TRUE(up());
    EXPECT_EQ(alarms(), std::vector<std::string>{"You must specify a new name"});
    select(WPM_Name);
    right();
    upKey();
    key(KEYBIT_EXIT);
    save();
    EXPECT_FALSE(up());
    const U16 copy = T_NAV_GROUP_u16Highlighted();
    // After the save the highlight is on the copy, so its id must differ from the source, which
    // keeps its own name.
    ASSERT_NE(copy, id);
    EXPECT_EQ(name(copy), "Tpot");
    EXPECT_EQ(T_NAV_pGetWaypoint(copy)->u8Icon, 12);
    EXPECT_EQ(T_NAV_pGetWaypoint(copy)->pt.x, m_boat.x);
    EXPECT_EQ(name(id), "Spot");
}

TEST_F(GroupEdit, WaypointSettingsInIceMode) {
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
    T_NAV_GROUP_vEditWaypointSettingsDiag();
    U32 swdi = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SWDI"), &swdi));
    // Opening the settings in this mode already writes icon 82 to the database, before anything is
    // saved.
    EXPECT_EQ(swdi, 82u);
    // The row's byte is a position, and pDisplayList turns it into an icon number. Comparing the
    // byte itself with 82 would be wrong.
    const U16* icons = (const U16*)fld(1)->pDisplayList;
    EXPECT_EQ(icons[*(U8*)fld(1)->value_string], 82);
    // The category hook hands the icon row the category's list.
    select(WPM_Icon_Category);
    right();  // "Ice Fishing"
    // Changing the category swaps the icon row's list for one of 16 entries and returns its
    // position to 0, as the old position need not exist in the new list.
    EXPECT_EQ(fld(1)->nDisplayList, 16);
    EXPECT_EQ(*(U8*)fld(1)->value_string, 0);
    select(WPM_New_Waypoint_Icon);
    right();
    save();
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SWDI"), &swdi));
    EXPECT_EQ(swdi, 82u);
    BOOLEAN stos = FALSE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("STOS"), &stos));
    EXPECT_TRUE(stos);
}

// ---- Group, route and track forms -------------------------------------------------------------------

TEST_F(GroupEdit, GroupForms) {
    T_NAV_GROUP_vNewGroup(0);
    ASSERT_TRUE(up());
    EXPECT_EQ(value(0), "GP001");
    // Unlike the waypoint counter, "SGID" holds the next number: it is 2 while the form proposes
    // "GP001". Leaving with EXIT puts it back to 1, so the second form proposes "GP001" again.
    EXPECT_EQ(s32("SGID"), 2);
    key(KEYBIT_EXIT);
    EXPECT_EQ(s32("SGID"), 1);
    T_NAV_GROUP_vNewGroup(0);
    EXPECT_EQ(win()->parent.nHeight, 241);
    save();
    const U16 g = S().u16CurrentEditGroupID;
    ASSERT_TRUE(T_NAV_GROUP_bIsGroup(g));
    EXPECT_EQ(name(g), "GP001");
    // Saving a new group does not return to browsing. It goes straight on to choosing the group's
    // contents, with the new group as the edit target.
    EXPECT_EQ(S().eMode, MODE_EDIT_GROUP);
    EXPECT_STREQ(S().strInstructionText, "Select items and save");
    EXPECT_STREQ(S().strLowSelectionBarText, "Save GP001");
    EXPECT_EQ(s32("SGID"), 2);
    // A name of blanks stores nothing.
    T_NAV_GROUP_vSwitchToBrowseMode();
    const size_t before = listing().size();
    T_NAV_GROUP_vNewGroup(0);
    setValue(0, "   ");
    save();
    EXPECT_EQ(listing().size(), before);
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    // A locked group keeps its zone when edited.
    const U16 locked = group("Lock", root(), true);
    T_NAV_GROUP_bEnterGroup(root(), locked);
    T_NAV_GROUP_vEditGroup(0);
    select(WPM_Visibility);
    right();
    save();
    EXPECT_EQ(T_NAV_GROUP_pGroupHeader(locked)->bWpNotShared, 1);
    // RIGHT turned the row from visible to hidden. The stored flag has the opposite sense to the
    // row, so the row's 0 becomes bHide 1.
    EXPECT_EQ(T_NAV_GROUP_pGroupHeader(locked)->bHide, 1);
    EXPECT_EQ(S().u16CurrentEditGroupID, locked);
}

TEST_F(GroupEdit, RouteForms) {
    const U16 a = waypoint(m_group, "A"), b = waypoint(m_group, "B", POINT{m_boat.x + 5000, m_boat.y});
    T_NAV_GROUP_bEnterGroup(m_group, NAV_GROUP_NONE);
    T_NAV_GROUP_vNewRoute(0);
    ASSERT_TRUE(up());
    EXPECT_EQ(value(0), "RT001");
    EXPECT_EQ(fld(0)->left_part_percent, 21);
    save();
    EXPECT_EQ(S().eMode, MODE_EDIT_ROUTE);
    const U16 r = S().u16CurrentEditGroupID;
    ASSERT_NE(T_NAV_GROUP_pRoute(r), nullptr);
    EXPECT_EQ(name(r), "RT001");
    ROUTE* stored = T_NAV_GROUP_pRoute(r);
    // The points are written straight into the stored record. They are there so the later rename
    // and copy can show that the form leaves a route's contents alone.
    stored->anWaypoint[0] = a, stored->anWaypoint[1] = b, stored->nCount = 2;

    T_NAV_GROUP_vSwitchToBrowseMode();
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_GROUP_vEditRoute(0);
    right();
    upKey();  // "RT001" -> "ST001"
    key(KEYBIT_EXIT);
    save();
    EXPECT_EQ(name(r), "ST001");
    EXPECT_EQ(T_NAV_GROUP_pRoute(r)->nCount, 2u);

    T_NAV_GROUP_vSaveAsRoute(0);
    save();
    EXPECT_TRUE(up()) << "unchanged name";
    EXPECT_EQ(alarms(), std::vector<std::string>{"You must specify a new name"});
    setValue(0, "Copy");
    save();
    const U16 copy = T_NAV_GROUP_u16Highlighted();
    ASSERT_NE(copy, r);
    ASSERT_NE(T_NAV_GROUP_pRoute(copy), nullptr);
    EXPECT_EQ(name(copy), "Copy");
    EXPECT_EQ(T_NAV_GROUP_pRoute(copy)->nCount, 2u);
    EXPECT_EQ(T_NAV_GROUP_pRoute(copy)->anWaypoint[1], b);
    // A copy keeps the date of its source, here the 5 set by the route helper or given at
    // creation, and is not stamped as new.
    EXPECT_EQ(T_NAV_GROUP_pRoute(copy)->u32DateTime, T_NAV_GROUP_pRoute(r)->u32DateTime);
}

TEST_F(GroupEdit, TrackForms) {
    const U16 t = track(m_group, "Trip", 0, 4);
    T_NAV_GROUP_bEnterGroup(m_group, t);
    T_NAV_GROUP_vEditTrack(0);
    ASSERT_TRUE(up());
    // The colour row depends on the style row: style 0 makes it inactive, and stepping the style
    // to 1 below brings it back.
    EXPECT_TRUE(fld(3)->bInactive) << "breadcrumbs have no colour";
    EXPECT_EQ(std::string(win()->parent.ppStrFooter[1]),
              std::to_string(T_NAV_GROUP_pTrack(t)->u16Count) + " Trackpoints");
    select(WPM_Style);
    left();
    EXPECT_EQ(*(U8*)fld(2)->value_string, 1);
    EXPECT_FALSE(fld(3)->bInactive);
    select(WPM_Color);
    left();
    save();
    // The low six bits of the link are the slot by which style and colour are kept.
    const U16 slot = (U16)(t & 0x3F);
    EXPECT_EQ(T_NAV_nGetTrackStyle(slot), 1);
    EXPECT_EQ(T_NAV_nGetTrackColor(slot), 5);

    T_NAV_GROUP_vSaveAsTrack(0);
    save();
    EXPECT_TRUE(up());
    setValue(0, "Trip 2");
    save();
    EXPECT_FALSE(up());
    EXPECT_EQ(T_NAV_GROUP_u16Highlighted(), t) << "the highlight stays on the source";
    U16 copy = NAV_GROUP_NONE;
    // The copy has to be looked up by name, because unlike waypoints and routes a copied track
    // does not take the highlight.
    for (U16 id : listing())
        if (name(id) == "Trip 2") copy = id;
    ASSERT_NE(copy, NAV_GROUP_NONE);
    EXPECT_EQ(T_NAV_nGetTrackStyle((U16)(copy & 0x3F)), 1);
    EXPECT_EQ(T_NAV_nGetTrackColor((U16)(copy & 0x3F)), 5);
}

// ---- Drawing --------------------------------------------------------------------------------------

TEST_F(GroupEdit, DrawingTrackWindowEditorAndSwatch) {
    const U16 t = track(m_group, "Trip", 0, 0);
    T_NAV_GROUP_bEnterGroup(m_group, t);
    T_NAV_GROUP_vEditTrack(0);
    // Separate canvases for the two frames, so pixels from the taller window cannot be mistaken
    // for part of the shorter one.
    tessix_test::Canvas crumbs(800, 480), line(800, 480);
    win()->parent.pDrawFunc(S().pPopupWindow, crumbs.bitmap());
    // The anchor is the window's lower left corner with y growing upward, so a point 20 pixels
    // above it lies in the lowest row.
    const S32 x = win()->parent.ptAnchor.x, y = win()->parent.ptAnchor.y;
    EXPECT_EQ(crumbs.At(x + 5, y + 20), 0) << "the shortened window leaves its lowest row empty";
    select(WPM_Style);
    left();
    win()->parent.pDrawFunc(S().pPopupWindow, line.bitmap());
    EXPECT_NE(line.At(x + 5, y + 20), 0);

    // Colour 20 shows the black swatch as colour 0 does.
    select(WPM_Name);
    tessix_test::Canvas c0(800, 480), c20(800, 480);
    *(U8*)fld(3)->value_string = 0;
    win()->parent.pDrawFunc(S().pPopupWindow, c0.bitmap());
    *(U8*)fld(3)->value_string = 20;
    win()->parent.pDrawFunc(S().pPopupWindow, c20.bitmap());
    EXPECT_EQ(c0.Changed(), c20.Changed());
    // A pixel takes two bytes, so this compares the complete 800 by 480 page.
    EXPECT_EQ(memcmp(c0.Raw(), c20.Raw(), 800 * 480 * 2), 0);
    key(KEYBIT_EXIT);
    // The style was stepped, so the window is dirty and EXIT alone would leave it waiting for an
    // answer.
    T_NAV_GROUP_vEditWindowCancelAndExit();

    // An 11-position name editor is at least 384 pixels wide; drawing it sets the editor flag.
    T_NAV_GROUP_vNewWaypoint(0);
    EXPECT_GE(T_NAV_GROUP_u32EditorWidth(win(), fld(0)), 384u);
    // Asking for the width does not open the editor. The flag changes with the draw that follows
    // RIGHT.
    EXPECT_FALSE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
    right();
    EXPECT_TRUE(T_NAV_GROUP_EDIT_S().bEditMenuChange);
}

// ---- Route info and contents ---------------------------------------------------------------------

// RhumbSolve on the navigation maths' sphere (a nautical mile per minute of arc).
void rhumb(POINT a, POINT b, double* azimuth, double* miles) {
    POSITION da, db;
    nv_MeterToDegr(&a, &da);
    nv_MeterToDegr(&b, &db);
    char cmd[256];
    // The sphere has radius 1852 * 10800 / pi, about 6366707 m: half a circle is 10800 minutes of
    // arc, so one minute is exactly 1852 m. Flattening 0 makes it a sphere, and -i asks for
    // azimuth and distance from two positions.
    snprintf(cmd, sizeof cmd, "echo %.12f %.12f %.12f %.12f | RhumbSolve -e %.10f 0 -i -p 9", da.lat, da.lon,
             db.lat, db.lon, 1852.0 * 10800.0 / M_PI);
    FILE* p = popen(cmd, "r");
    double metres = -1;
    EXPECT_EQ(fscanf(p, "%lf %lf", azimuth, &metres), 2);
    pclose(p);
    *miles = metres / 1852.0;
    // The tool reports azimuths from -180 to 180 and the unit uses 0 to 360, so -30 becomes 330.
    if (*azimuth < 0) *azimuth += 360;
}

TEST_F(GroupEdit, RouteInfoLegsAgreeWithRhumbSolve) {
    std::vector<U16> pts;
    const POINT offsets[] = {{0, 0}, {20000, 5000}, {-30000, 40000}, {-30000, -100000}};
    for (const POINT& o : offsets)
        pts.push_back(waypoint(NAV_NO_INDEX, "P", POINT{m_boat.x + o.x, m_boat.y + o.y}));
    const U16 r = route(m_group, "Legs", pts);
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_GROUP_vRouteInfo(0);
    ASSERT_TRUE(up());
    const NAV_ROUTE_INFO_STATE& i = T_NAV_GROUP_ROUTE_INFO_S();
    // The list count is one more than the number of points, 5 for these 4. The scrolling condition
    // in the next case allows for that extra entry.
    EXPECT_EQ(i.u16ListCount, 5);
    const double metresPerMile = dConvertToInternal(1.0, D_DISTANCE, U_NAUT_MILES);
    // Leg k runs from point k to point k + 1, so four points give three legs. Writing k + 1 < size
    // avoids subtracting from an unsigned size.
    for (size_t k = 0; k + 1 < pts.size(); k++) {
        double az = 0, nm = 0;
        rhumb(T_NAV_pGetWaypoint(pts[k])->pt, T_NAV_pGetWaypoint(pts[k + 1])->pt, &az, &nm);
        ASSERT_TRUE(i.abLeg[k]);
        // The unit's rhumb maths work on its own Mercator: within half a percent.
        EXPECT_NEAR(i.afDTG[k] / metresPerMile, nm, nm * 5e-3) << k;
        EXPECT_NEAR(i.afBRG[k], az, 0.3) << k;
    }
}

TEST_F(GroupEdit, RouteInfoRowsAndScrolling) {
    struct Case {
        int points;
        U16 rows;
        bool downFlag;
        int downs;  // DOWN keys that move before the wall
    } cases[] = {{3, 3, false, 2}, {10, 6, true, 9}};
    for (const Case& c : cases) {
        std::vector<U16> pts;
        for (int p = 0; p < c.points; p++)
            pts.push_back(waypoint(NAV_NO_INDEX, "P", POINT{m_boat.x + 1000 * p, m_boat.y}));
        const U16 r = route(m_group, "R", pts);
        T_NAV_GROUP_bEnterGroup(m_group, r);
        T_NAV_GROUP_vRouteInfo(0);
        NAV_ROUTE_INFO_STATE& i = T_NAV_GROUP_ROUTE_INFO_S();
        EXPECT_EQ(i.u16ShowItemsCount, c.rows);
        // More rows wait below when first + shown + 1 is less than the list count. Ten points give
        // 0 + 6 + 1 = 7 against 11, so the indicator is due; three give 0 + 3 + 1 = 4 against 4,
        // so it is not.
        EXPECT_EQ((U32)i.u16FirstShowItemIndex + i.u16ShowItemsCount + 1 < i.u16ListCount, c.downFlag);
        m_page.Clear();
        S().pPopupWindow->pDrawFunc(S().pPopupWindow, m_page.bitmap());
        EXPECT_TRUE(i.bBoat == false) << "ILTD and ILND are not set: no fix for the boat's leg";
        if (c.downFlag) {
            // The indicator fills the middle of the 24-pixel strip at the foot of the box, between its lines.
            const S32 w = (S32)i.u32Width,
                      xL = (S32)T_INFO_u32XOrigin() - 1 + (800 - w - (S32)T_INFO_u32XOrigin()) / 2;
            const S32 bottom = 480 - (314 + 24), middle = xL + 1 + w / 2;
            // The strip's background is sampled near its left end, away from the indicator, so the
            // count below does not depend on a particular colour.
            const COLOR fill = m_page.At((PIXEL)(xL + 4), (PIXEL)(bottom + 12));
            int marked = 0;
            for (S32 y = bottom + 3; y < bottom + 23; y++)
                for (S32 x = middle - 28; x < middle + 28; x++)
                    marked += m_page.At((PIXEL)x, (PIXEL)y) != fill;
            EXPECT_GT(marked, 20) << "no scroll indicator in the strip";
        }
        takeClicks();
        for (int d = 0; d < c.downs; d++) down();
        EXPECT_EQ(takeClicks(), kGood);
        down();
        EXPECT_EQ(takeClicks(), kBad);
        // With ten points the last six are on screen at the end: the first shown row is 4 and the
        // highlight 5, which makes 9, the index of the last point.
        EXPECT_EQ(i.u16FirstShowItemIndex + i.u16HighlightIndex, c.points - 1)
            << "the last point is the last row";
        EXPECT_EQ(i.u16FirstShowItemIndex + i.u16ShowItemsCount, c.points);
        right();
        EXPECT_EQ(takeClicks(), kBad);
        key(KEYBIT_EXIT);
        EXPECT_EQ(S().pPopupWindow, nullptr);
    }
}

TEST_F(GroupEdit, RouteInfoBoatLegAndMagneticBearing) {
    const U16 a = waypoint(NAV_NO_INDEX, "A", m_boat);
    // A leg 5 degrees east of north.
    const double rad = 5.0 * M_PI / 180.0;
    // Mercator keeps angles, so a straight offset at 5 degrees is a rhumb line at 5 degrees. The
    // offsets are cut to 8715 and 99619, which shifts the bearing far less than the tolerance.
    const U16 b = waypoint(NAV_NO_INDEX, "B",
                           POINT{m_boat.x + (S32)(100000 * sin(rad)), m_boat.y + (S32)(100000 * cos(rad))});
    const U16 r = route(m_group, "R", {a, b});
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_GROUP_vRouteInfo(0);
    const NAV_ROUTE_INFO_STATE& i = T_NAV_GROUP_ROUTE_INFO_S();
    EXPECT_NEAR(i.afBRG[0], 5.0, 0.01);
    H_DATABASE_bUpdateValueU32(FCC("SUHD"), U_DEG_MAGNETIC, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IMGV"), 10.0f, P_NORMAL);
    // The bearings are worked out when the window opens, so it is opened again after the settings
    // change. True 5 degrees less a variation of 10 gives -5, shown as 355.
    T_NAV_GROUP_vRouteInfo(0);
    EXPECT_NEAR(i.afBRG[0], 355.0, 0.01);
    // With a full fix the first row gets the boat's leg.
    H_DATABASE_bUpdateValueFloat(FCC("ILTD"), 45.5f, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ILND"), 10.0f, P_NORMAL);
    // The boat's leg is brought up to date by drawing, not by opening. Point A lies at the boat,
    // so the distance is close to zero.
    S().pPopupWindow->pDrawFunc(S().pPopupWindow, m_page.bitmap());
    EXPECT_TRUE(i.bBoat);
    EXPECT_NEAR(i.dBoatDTG, 0.0, 1.0);
}

TEST_F(GroupEdit, RouteContentsEditing) {
    const U16 a = waypoint(NAV_NO_INDEX, "A"),
              b = waypoint(NAV_NO_INDEX, "B", POINT{m_boat.x + 10, m_boat.y}),
              c = waypoint(NAV_NO_INDEX, "C", POINT{m_boat.x + 20, m_boat.y});
    const U16 r = route(m_group, "R", {a, b, c});
    T_NAV_GROUP_bEnterGroup(m_group, r);
    T_NAV_GROUP_vAddRemoveRoute(0);
    EXPECT_EQ(S().eMode, MODE_EDIT_ROUTE);
    EXPECT_EQ(S().u16CurrentEditGroupID, r);
    EXPECT_STREQ(S().strLowSelectionBarText, "Save R");
    T_NAV_GROUP_vSwitchToBrowseMode();
    T_NAV_GROUP_bEnterRoute(r, a);
    // The first argument is the place of the waypoint in the route, and the second is the
    // direction: 1 moves it up, 0 down.
    T_NAV_GROUP_vRouteEditChangeWaypointOrder(0, 1);
    EXPECT_EQ(listing(), (std::vector<U16>{a, b, c})) << "the first cannot move up";
    T_NAV_GROUP_vRouteEditChangeWaypointOrder(2, 0);
    EXPECT_EQ(listing(), (std::vector<U16>{a, b, c})) << "the last cannot move down";
    T_NAV_GROUP_vRouteEditChangeWaypointOrder(0, 0);
    EXPECT_EQ(listing(), (std::vector<U16>{b, a, c}));
    T_NAV_GROUP_vRouteEditReorder(0);
    EXPECT_EQ(S().eMode, MODE_REORDER_WAYPOINT_IN_ROUTE);
    T_NAV_GROUP_vSwitchToBrowseMode();
    T_NAV_GROUP_bEnterRoute(r, a);
    // Deletes the highlighted waypoint, which is a and now stands second, after b. The other two
    // keep their order.
    T_NAV_GROUP_vRouteEditDelete(0);
    EXPECT_EQ(listing(), (std::vector<U16>{b, c}));
    // A one-point route only clicks.
    const U16 one = route(m_group, "One", {a});
    T_NAV_GROUP_bEnterRoute(one, a);
    takeClicks();
    T_NAV_GROUP_vRouteEditReorder(0);
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(S().eMode, MODE_BROWSE);
}

// ---- Searching ------------------------------------------------------------------------------------

TEST(GroupSearchText, StristrRules) {
    struct Case {
        const char* text;
        const char* term;
        // The offset of the match, or -1. The last two cases show that folding is looser after the
        // first character: '@' and '`' differ by 0x20 just as letters of two cases do, so they
        // match in second place but not in first. "aab" checks that the search starts afresh after
        // a partial match.
        int at;  // -1: not found
    } cases[] = {{"xABy", "ab", 1}, {"cab", "AB", 1}, {"aXb", "ab", -1}, {"BA", "ab", -1}, {"aab", "ab", 1},
                 {"", "a", -1},     {"abc", "", 0},   {"A", "ab", -1},   {"a@", "A`", 0},  {"@", "`", -1}};
    for (const Case& c : cases) {
        const char* r = stristr(c.text, c.term);
        EXPECT_EQ(r ? (int)(r - c.text) : -1, c.at) << c.text << " / " << c.term;
    }
    // Wide: the term's characters compare folded; long or empty terms find the text.
    const char name[] = {0, 'x', 0, 'A', 0, 'b', 0, 0};
    // Wide characters are byte pairs with the high byte first, so a match at the second character
    // is name + 2.
    const char term[] = {0, 'a', 0, 'B', 0, 0};
    const char miss[] = {0, 'b', 0, 'a', 0, 0};
    // Seven characters make 14 bytes, past the 12-byte limit for a term, so the search returns the
    // start of the text even though the term does not occur in it.
    const char longTerm[] = {0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 'a', 0, 0};
    EXPECT_EQ(U_WSTRING_pw_stristrEX(name, term, TRUE), name + 2);
    EXPECT_EQ(U_WSTRING_pw_stristrEX(name, miss, TRUE), nullptr);
    EXPECT_EQ(U_WSTRING_pw_stristrEX(name, longTerm, TRUE), name);
    EXPECT_STREQ(U_WSTRING_pw_stristrEX("abc", "", FALSE), "abc");
    EXPECT_STREQ(U_WSTRING_pw_stristrEX("name", "abcdefghijklm", FALSE), "name")
        << "a term past 12 bytes finds all";
}

// Runs the search forms on the same fixture. Results are compared as multisets because one
// waypoint can be listed several times, once for each place that holds it.
class GroupSearch : public GroupEdit {
protected:
    // Runs a form: the row values are set, then Enter.
    void search(int (*open)(int), const std::vector<std::string>& values) {
        open(0);
        // The assertion leaves just this helper. The calling case goes on, so later failures there
        // may come from a form that never opened.
        ASSERT_TRUE(up());
        for (size_t i = 0; i < values.size(); i++) setValue((int)i, values[i].c_str());
        save();
        EXPECT_EQ(S().eMode, MODE_SEARCH);
    }
    std::multiset<std::string> found() {
        std::multiset<std::string> out;
        for (U16 id : listing()) out.insert(name(id));
        return out;
    }
};

TEST_F(GroupSearch, ByName) {
    const U16 sub = group("gAb", m_group);
    waypoint(m_group, "xABy");
    // Linked into the group and used by the route, so "ab" appears twice in the results.
    const U16 shared = waypoint(sub, "ab");
    waypoint(m_group, "aXb");
    waypoint(sub, "BA");
    route(m_group, "rab", {shared});
    track(sub, "Cab", 1, 1);
    // The letters must stand together in either case: "xABy" and "Cab" match, while "aXb" and "BA"
    // do not.
    search(T_NAV_GROUP_vSearchByName, {"aB"});
    EXPECT_EQ(found(), (std::multiset<std::string>{"gAb", "xABy", "ab", "ab", "rab", "Cab"}));
    EXPECT_STREQ(S().strLowSelectionBarText, "Done");
    EXPECT_STREQ(S().strInstructionText, "Search Results");
    // An empty term lists everything, a waypoint once per place.
    search(T_NAV_GROUP_vSearchByName, {""});
    EXPECT_EQ(found(),
              (std::multiset<std::string>{"Test", "gAb", "xABy", "ab", "ab", "aXb", "BA", "rab", "Cab"}));
    // Jump To opens the result's directory highlighting it.
    for (U16 e = 0; e < S().u16ListCount; e++) {
        if (name(S().au16ListIDs[e]) != "BA") continue;
        // Scrolls until the entry for "BA" is the first row shown and then highlights row 0, so
        // the jump acts on that entry wherever the search placed it.
        S().u16FirstShowItemIndexInList = e;
        T_NAV_GROUP_vShowRows();
        S().u16HighlightIndex = 0;
    }
    const U16 ba = T_NAV_GROUP_u16Highlighted();
    T_NAV_GROUP_vSearchJumpTo(0);
    EXPECT_EQ(S().eMode, MODE_BROWSE);
    EXPECT_EQ(S().u16CurrentGroupID, sub);
    EXPECT_EQ(T_NAV_GROUP_u16Highlighted(), ba);
    T_NAV_GROUP_vExitSearch();
}

TEST_F(GroupSearch, ByDistance) {
    // Waypoints on either side of 10 nm and of 5 nm; one more inside a route.
    auto at = [&](double nm) {
        // Mercator stretches distances by 1/cos(latitude): at 45.5 degrees one nautical mile is
        // about 2642 units.
        return POINT{m_boat.x, m_boat.y + (S32)(nm * 1852.0 / cos(45.5 * M_PI / 180))};
    };
    std::vector<std::pair<std::string, double>> places = {
        {"d1", 1}, {"d4", 4.8}, {"d6", 5.2}, {"d9", 9.8}, {"d11", 10.2}};
    for (auto& p : places) {
        const U16 w = waypoint(m_group, p.first.c_str(), at(p.second));
        double az = 0, nm = 0;
        rhumb(m_boat, T_NAV_pGetWaypoint(w)->pt, &az, &nm);
        // The stretch grows on the way north, so the nominal miles are slightly off. The measured
        // distance takes their place before the bounds are compared.
        p.second = nm;
    }
    const U16 inRoute = waypoint(NAV_NO_INDEX, "rw", at(0.5));
    route(m_group, "R", {inRoute});
    struct Case {
        // The distance unit, then the two bounds in that unit. An upper bound that is not above
        // the lower one means no upper limit, so 5 and 2 find whatever is at least 5 away. The
        // waypoint in the route turns up just in those open searches, although it is half a mile
        // off.
        U32 suds;
        const char* lo;
        const char* hi;
        std::multiset<std::string> expected;
    } cases[] = {
        {3, "0       ", "0       ", {"d1", "d4", "d6", "d9", "d11", "rw"}},
        {3, "5       ", "2       ", {"d6", "d9", "d11", "rw"}},
        {3, "0       ", "10      ", {"d1", "d4", "d6", "d9"}},
        {4, "0       ", "10      ", {"d1", "d4", "d6"}},
        {2, "6       ", "12      ", {"d9", "d11"}},
    };
    for (const Case& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("SUDS"), c.suds, P_NORMAL);
        search(T_NAV_GROUP_vSearchByDistance, {c.lo, c.hi});
        // The bounds agree with RhumbSolve's distances in the same units.
        const double k = c.suds == 2 ? 0.868976 : c.suds == 4 ? 0.539957 : 1.0;
        std::multiset<std::string> reference;
        const double lo = atoi(c.lo) * k, hi = atoi(c.hi) * k;
        for (const auto& p : places)
            if (hi > lo ? (p.second >= lo && p.second <= hi) : p.second >= lo) reference.insert(p.first);
        if (!(hi > lo) || hi >= 40075004.0) reference.insert("rw");
        EXPECT_EQ(found(), c.expected) << c.lo << "/" << c.hi << " units " << c.suds;
        // The fixed list guards against an error shared by the reference and the form; the
        // reference guards against a mistake in the fixed list.
        EXPECT_EQ(found(), reference);
        T_NAV_GROUP_vExitSearch();
    }
}

TEST_F(GroupSearch, ByIconAndCategory) {
    const U16 alert = waypoint(NAV_NO_INDEX, "inroute", 51);
    waypoint(m_group, "w9", 9);
    waypoint(m_group, "w30", 30);
    waypoint(m_group, "w5", 5);
    waypoint(m_group, "w71", 71);
    route(m_group, "R", {alert});
    S().pPopupWindow = nullptr;
    T_NAV_GROUP_vSearchByIconCategory(0);
    *(U8*)fld(0)->value_string = ICONCATEGORY_ALERTS;
    save();
    // Icon 51 belongs to a waypoint that is in no group, so finding it shows that the search also
    // goes through routes.
    EXPECT_EQ(found(), (std::multiset<std::string>{"w9", "w30", "inroute"}));
    T_NAV_GROUP_vSearchByIconCategory(0);
    *(U8*)fld(0)->value_string = ICONCATEGORY_DEFAULT;
    save();
    // The default category does not filter: even the group and the route, which have no waypoint
    // icon, are listed.
    EXPECT_EQ(found(), (std::multiset<std::string>{"Test", "w9", "w30", "w5", "w71", "R", "inroute"}));
    // Here the row's byte is the icon number itself, not a position in a list, so 71 finds the
    // waypoint with icon 71.
    T_NAV_GROUP_vSearchByIcon(0);
    *(U8*)fld(0)->value_string = 71;
    save();
    EXPECT_EQ(found(), (std::multiset<std::string>{"w71"}));
}

// The date form's check agrees with python3's calendar on which dates exist.
TEST_F(GroupSearch, DateCheckAgreesWithCalendar) {
    H_DATABASE_bUpdateValueU32(FCC("SIDF"), 0, P_NORMAL);
    std::vector<std::string> dates;
    // Covers values below, at and above the limits of months and days. Two-digit years count from
    // 2000, so 0 and 4 are leap years and 1 and 99 are not, which decides 02/29.
    for (int m : {0, 1, 2, 4, 12, 13})
        for (int d : {0, 1, 28, 29, 30, 31, 32})
            for (int y : {0, 1, 4, 99}) {
                char t[16];
                snprintf(t, sizeof t, "%02d/%02d/%02d", m, d, y);
                dates.push_back(t);
            }
    // The script prints one line per date in the order of the vector, so the loop below can read
    // one answer per date. The month is tested first, because monthrange raises an error for month
    // 0 or 13.
    std::string script = "import calendar\nfor t in [";
    for (const std::string& d : dates) script += "'" + d + "',";
    script +=
        "]:\n m, d, y = map(int, t.split('/'))\n"
        " print(1 if 1 <= m <= 12 and 1 <= d <= calendar.monthrange(2000 + y, m)[1] else 0)\n";
    const std::string path = ::testing::TempDir() + "date_check.py";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(script.c_str(), f);
    fclose(f);
    FILE* p = popen(("/usr/bin/python3 " + path).c_str(), "r");
    ASSERT_NE(p, nullptr);
    for (const std::string& d : dates) {
        int valid = -1;
        ASSERT_EQ(fscanf(p, "%d", &valid), 1);
        T_NAV_GROUP_vSearchByDate(0);
        EXPECT_EQ(fld(0)->name, WPM_Date_MDY);
        setValue(0, d.c_str());
        takeClicks();
        save();
        // A bad click must come exactly when the calendar rejects the date. A valid date is
        // accepted quietly and simply finds nothing.
        EXPECT_EQ(takeClicks().bad, valid == 0) << d;
        EXPECT_EQ(S().u16ListCount, 0) << "no item has date " << d;
        T_NAV_GROUP_vExitSearch();
    }
    pclose(p);
    remove(path.c_str());
}

TEST_F(GroupSearch, ByDateFindsToday) {
    H_DATABASE_bUpdateValueU32(FCC("SIDF"), 1, P_NORMAL);
    waypoint(m_group, "old");
    // This is the stored record itself, so changing its time changes what the search sees. "old"
    // keeps the helper's 777777, a day in January 1970.
    WAYPOINT* w = T_NAV_pGetWaypoint(waypoint(m_group, "new"));
    w->u32DateTime = 1700000000;
    // No values are passed, so the date the form proposes is used as it stands, and that is the
    // current day.
    search(T_NAV_GROUP_vSearchByDate, {});
    EXPECT_EQ(found(), (std::multiset<std::string>{"new"}));
}

TEST_F(GroupSearch, DeletingResults) {
    const U16 w = waypoint(m_group, "only");
    search(T_NAV_GROUP_vSearchByName, {"only"});
    ASSERT_EQ(listing(), std::vector<U16>{w});
    // This step just queues the question. The deletion is done by T_NAV_GROUP_vSearchDelete, which
    // the case calls in place of a "Yes".
    T_NAV_GROUP_vSearchDeleteEX(0);
    EXPECT_EQ(takeBoxes("Confirm deletion"), 1u);
    takeClicks();
    T_NAV_GROUP_vSearchDelete();
    EXPECT_EQ(takeClicks(), kGood);
    EXPECT_EQ(S().u16ListCount, 0);
    EXPECT_EQ(S().u16SearchResultListCount, 0);
    // The visible rows are a separate array from the result list, so they must be emptied too, or
    // a deleted id would stay on screen.
    EXPECT_EQ(S().au16ShowItemIDs[0], NAV_GROUP_NONE);
    EXPECT_EQ(S().eMode, MODE_SEARCH);
    // The search results and the group are different lists. Entering the group again shows that
    // the waypoint has left the group as well.
    T_NAV_GROUP_bEnterGroup(m_group, NAV_GROUP_NONE);
    EXPECT_TRUE(listing().empty()) << "unlinked from its group";
}

}  // namespace

// The edit screens that nothing in the unit opens, as a user meets them: each opened by its set-up
// while the view, message-box and navigation tasks run, driven by key mail to the navigation task,
// read off the presented page. With TESSIX_TEST_SHOTS naming a folder, each step's page is
// written there as a PNG to be looked at.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/canvas.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_mail.h"
#include "view/t_view.h"
#include "view/u_view.h"

namespace {

using tessix_test::eventually;

// Drives the edit screens through running tasks instead of calling their handlers. SetUp starts
// the view, message-box and navigation tasks; a test then opens a screen by its set-up call and
// mails keys with press. Results come back three ways: pixels of the presented page through shows,
// the editors' state through until, and the save or cancel callbacks through s_pageDone. The tasks
// work on their own time, so a step that depends on an earlier one waits for its effect first.
TESSIX_PROCESS_PER_TEST(NavEditPage);

// One title per language. The last five are in two-byte characters, high byte first; the literal's
// own terminator supplies the second byte of the closing 16-bit zero.
const char* const kPageTitle[NUMBER_OF_LANGUAGES] = {
    "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item",
    "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item",
    "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item", "Edit Item",
    "Edit Item", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0", "\0E\0d\0i\0t\0"};

// Must differ from the palette colours the tests look for, or a missing panel would pass as drawn.
constexpr COLOR kPageBackground = 0x18C3;

// Fills the whole clip window. Its edges are inclusive, hence the + 1: 0 to 799 is 800 pixels
// wide.
void pageBackground(BITMAP* b, WINDOW_SPECIFICATION_POINTER w) {
    const POINT at = {w->drawWindow.s32ClipLeft, w->drawWindow.s32ClipBottom};
    G_BOX_vDrawFilled(b, kPageBackground, &at, (U32)(w->drawWindow.s32ClipRight - w->drawWindow.s32ClipLeft + 1),
                      (U32)(w->drawWindow.s32ClipTop - w->drawWindow.s32ClipBottom + 1));
}

// Record of the callbacks in call order, with the index each was given. Comparing the whole vector
// also catches a callback that ran twice or a save and a cancel for one edit.
std::vector<std::string> s_pageDone;
void pageSaved(U32 n) {
    s_pageDone.push_back("save " + std::to_string(n));
}
void pageCancelled(U32 n) {
    s_pageDone.push_back("cancel " + std::to_string(n));
}

POINT pageMm(double lat, double lon) {
    const POSITION p = {lat, lon};
    POINT pt{};
    nv_DegrToMeter(&p, &pt);
    return pt;
}

class NavEditPage : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        ASSERT_TRUE(G_TRUETYPE_bInit());
        H_DISPLAY_vInitScreen(M_DISPLAY);
        // Each mailbox gets its semaphore before the task that reads it is started; the same order
        // holds for the message-box and navigation tasks below.
        L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
        ASSERT_EQ(L_TASK_Start(VIEWTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TVUE"), nullptr); }));
        L_MBOX_DefineSema(M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX);
        L_MBOX_DefineSema(M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT);
        ASSERT_EQ(L_TASK_Start(MESSAGEBOXTASK), lsSUCCESS);
        U_MAIL_bPost(M_MESSAGEBOX, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), MSG_PRIORITY_NORMAL);
        L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
        // The navigation task runs in a TaskRunner on a test task, not through L_TASK_Start like
        // the other two.
        m_nav = std::make_unique<tessix_test::TaskRunner>(tessix_test::kTestTasks[0], T_NAV_vMain);
        m_nav->Abandon();
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNAV"), nullptr); }));
        auto* run = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        run->Cmd = CMD_ID_RUN_SYSTEM;
        // Waits on SEMA_USER_TEST until the message is dealt with, which is why it can be freed
        // here. Mail sent with L_MBOX_Send, as in press, isn't touched again by the sender.
        L_MBOX_SendWait(M_NAV, &run->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(run);
        // Lies at chart priority under the edit screens, so a point no panel covers has a known
        // colour.
        ASSERT_TRUE(U_VIEW_bRegisterLayer(pageBackground, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr,
                                          nullptr, nullptr));
        s_pageDone.clear();
    }
    // A key pressed on the keypad, as the keyboard task mails it to the navigation task.
    static void press(U32 keyBit, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
        // Sends a single key-down with no release after it. Keys other than the cursor key leave
        // cursor at CURSOR_ILLEGAL.
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = keyBit;
        m->state = KEY_DOWN;
        m->cursor = cursor;
        m->count = 1;
        L_MBOX_Send(M_NAV, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
    }
    static std::vector<U16> page() {
        // Without a frame buffer the 0xDEAD filling is returned, so a colour check fails instead
        // of reading through a null pointer.
        std::vector<U16> screen(800 * 480, 0xDEAD);
        if (H_DISPLAY_psbGetFrameBufferPointer()) H_DISPLAY_vScreenDump(reinterpret_cast<SCREEN_BUFFER*>(screen.data()));
        return screen;
    }
    // The presented page shows c at (x, y up from the bottom), redrawn as often as needed.
    static bool shows(S32 x, S32 y, COLOR c) {
        return eventually([&] {
            T_VIEW_vRequestExpeditedViewUpdate();
            // The dump starts at the top row while y counts from the bottom: y 60 is row 419, so
            // (300, 60) is element 335500.
            return page()[(size_t)(479 - y) * 800 + (size_t)x] == c;
        });
    }
    // The page to look at, when asked for.
    static void shot(const char* name) {
        const char* dir = getenv("TESSIX_TEST_SHOTS");
        if (!dir) return;
        T_VIEW_vRequestExpeditedViewUpdate();
        // The condition is never true, so this is just a pause that gives the requested update
        // time to be presented.
        eventually([] { return false; }, 300);
        const std::vector<U16> p = page();
        tessix_test::Canvas c(800, 480);
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) c.Set(x, y, p[(size_t)(479 - y) * 800 + (size_t)x]);
        G_PNG_bWriteBitmap((std::string(dir) + "/" + name + ".png").c_str(), c.bitmap());
    }
    template <typename F>
    static bool until(F f) {
        return eventually([&] {
            // The navigation task changes the edit state while the test looks at it, so f reads it
            // under the lock. The lock is released between tries, which lets the task get on with
            // the keys; f should do no more than read.
            L_MUTEX_LockWait(RES_NAV_EDIT);
            const bool ok = f();
            L_MUTEX_Unlock(RES_NAV_EDIT);
            return ok;
        });
    }
    static U16 waypoint(const char* name, POINT pt, U8 icon = 3, U16 depth = 0) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u8Icon = icon;
        w.u16Depth = depth;
        w.u32DateTime = 1700000000;
        w.pt = pt;
        // A name that fills the field is copied without a terminator; a shorter one is followed by
        // the zeros of w{}.
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        return T_NAV_nAddWaypoint(&w, TRUE);
    }
    static U16 track(const char* name) {
        // The track is built in the shared current track, which is cleared first so that old
        // points don't get in and again after storing so that none stay behind. The 12 points run
        // from x 1000000 to 1000880 in steps of 80.
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
        for (S32 i = 0; i < 12; i++) U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{1000000 + 80 * i, 5000000}, 0, FALSE);
        const U16 t = T_NAV_nAddTrack(&s_CurrentTrack, 1700000000, name, FALSE);
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
        return t;
    }
    static U16 route(const char* name, const std::vector<U16>& pts) {
        ROUTE r{};
        r.u32DateTime = 1700000000;
        strncpy(r.sName, name, sizeof r.sName);
        // nCount serves as the write index and ends as the number of points; pts has to fit in
        // anWaypoint.
        for (U16 p : pts) r.anWaypoint[r.nCount++] = p;
        return T_NAV_u16RouteAdd(&r);
    }
    std::unique_ptr<tessix_test::TaskRunner> m_nav;
};

TEST_F(NavEditPage, EditWaypoint) {
    const U16 w = waypoint("PIKE", pageMm(45.2, -93.2), 3, 1234);
    ASSERT_NE(w, NAV_NO_INDEX);
    T_NAV_EDIT_vEditWaypointSetup(w, pageSaved, pageCancelled, kPageTitle);
    EXPECT_TRUE(shows(300, 60, COLOR_colEntry(128))) << "the panel";
    EXPECT_TRUE(shows(292, 430, COLOR_colEntry(238))) << "the title box";
    EXPECT_TRUE(shows(100, 100, kPageBackground)) << "the view beside it";
    EXPECT_TRUE(shows(295, 340 - 5 + 16, COLOR_colEntry(130))) << "Name selected";
    shot("edit_waypoint_name");
    // South leaves Name for the latitude and east goes into its value. The keys are mailed back to
    // back, and only the state they end in is waited for.
    press(KEYBIT_CURSOR, CURSOR_SOUTH);
    press(KEYBIT_CURSOR, CURSOR_EAST);
    ASSERT_TRUE(until([] { return s_WptEdit.eState == WPT_EDIT_LAT_VALUE; }));
    press(KEYBIT_CURSOR, CURSOR_NORTH);  // N to S
    ASSERT_TRUE(until([] { return s_WptEdit.sLat[0] == 'S'; }));
    EXPECT_TRUE(shows(444, 284, COLOR_colEntry(130))) << "the frame around the letter";
    shot("edit_waypoint_latitude");
    // Leaves the latitude value first; from there three steps south reach Save, where east stores
    // the waypoint.
    press(KEYBIT_EXIT);
    for (int i = 0; i < 3; i++) press(KEYBIT_CURSOR, CURSOR_SOUTH);
    ASSERT_TRUE(until([] { return s_WptEdit.eState == WPT_EDIT_SAVE; }));
    shot("edit_waypoint_save");
    press(KEYBIT_CURSOR, CURSOR_EAST);
    ASSERT_TRUE(eventually([] { return T_NAV_EDIT_eGetState() == NAV_EDIT_NONE; }));
    EXPECT_EQ(s_pageDone, std::vector<std::string>{"save " + std::to_string(w)});
    POSITION p;
    nv_MeterToDegr(&T_NAV_pGetWaypoint(w)->pt, &p);
    // The tolerance allows for rounding on the way through metres and the edited text.
    EXPECT_NEAR(p.lat, -45.2, 0.001) << "moved to the southern hemisphere";
    // The same point showed the panel's colour at the start, so the background here proves the
    // panel was taken off the page.
    EXPECT_TRUE(shows(300, 60, kPageBackground)) << "the panel is gone";
}

TEST_F(NavEditPage, EditTrackAndTheTrackList) {
    const U16 t = track("TROLL");
    ASSERT_NE(t, NAV_NO_INDEX);
    T_NAV_bSetTrackStyle(t, 2);
    T_NAV_bSetTrackColor(t, 5);
    T_NAV_EDIT_vEditTrackSetup(t, pageSaved, pageCancelled, kPageTitle);
    // The swatch uses palette entry 148 plus the track's colour: 153 for colour 5, and 154 after
    // the change to 6.
    EXPECT_TRUE(shows(500, 188, COLOR_colEntry(148 + 5))) << "the colour swatch";
    shot("edit_track");
    // Three steps south reach the colour, east goes into it, and the last south moves it from 5 to
    // 6.
    for (CURSOR_POSITION c : {CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_SOUTH, CURSOR_EAST, CURSOR_SOUTH})
        press(KEYBIT_CURSOR, c);
    ASSERT_TRUE(until([] { return s_TrkEdit.u32ActualColor == 6; }));
    EXPECT_TRUE(shows(500, 188, COLOR_colEntry(148 + 6)));
    shot("edit_track_colour");
    press(KEYBIT_EXIT);
    press(KEYBIT_EXIT);
    // The question has to be queued before the answer is mailed, or the key would reach a message
    // box with nothing to answer.
    ASSERT_TRUE(eventually([] { return T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF) == 1; })) << "Save Changes?";
    shot("edit_track_question");
    // Built by hand because press mails to the navigation task, while the answer belongs to the
    // message-box task. East answers yes, west no.
    auto* yes = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    yes->Header.Cmd = CMD_ID_KEY_CHANGE;
    yes->key = KEYBIT_CURSOR;
    yes->state = KEY_DOWN;
    yes->cursor = CURSOR_EAST;
    yes->count = 1;
    L_MBOX_Send(M_MESSAGEBOX, &yes->Header.msghdr, KEY_MAIL_PRIORITY, 0);
    ASSERT_TRUE(eventually([] { return T_NAV_EDIT_eGetState() == NAV_EDIT_NONE; }));
    // Read from the store, not from the edit state, so it shows that the change was really saved.
    EXPECT_EQ(T_NAV_nGetTrackColor(t), 6);
    EXPECT_EQ(s_pageDone, std::vector<std::string>{"save " + std::to_string(t)});

    ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(nullptr, nullptr, kPageTitle));
    EXPECT_TRUE(shows(400, 150, COLOR_colEntry(129))) << "the list panel";
    EXPECT_TRUE(shows(360, 274, COLOR_colEntry(128))) << "the focused row";
    shot("track_list");
}

TEST_F(NavEditPage, RouteListEditRouteAndRouteInfo) {
    std::vector<U16> pts;
    // Nine points going north from latitude 45.00 to 45.40 in steps of 0.05.
    for (int i = 0; i < 9; i++) pts.push_back(waypoint(("W" + std::to_string(i)).c_str(), pageMm(45 + 0.05 * i, -93)));
    const U16 r = route("LAKE", pts);
    route("BAY", {pts[0], pts[1]});
    ASSERT_TRUE(T_NAV_EDIT_bSelectRouteSetup(TRUE, nullptr, nullptr, kPageTitle));
    EXPECT_TRUE(shows(400, 150, COLOR_colEntry(129)));
    shot("route_list");
    press(KEYBIT_EXIT);
    ASSERT_TRUE(eventually([] { return T_NAV_EDIT_eGetState() == NAV_EDIT_NONE; }));

    T_NAV_EDIT_vEditRouteSetup(r, pageSaved, pageCancelled, kPageTitle);
    EXPECT_TRUE(shows(790, 200, COLOR_colEntry(129))) << "the full-screen background";
    press(KEYBIT_CURSOR, CURSOR_SOUTH);
    // The second step east opens the popup of the focused point; the wait below makes sure it is
    // open before the next key picks its entry.
    press(KEYBIT_CURSOR, CURSOR_EAST);
    press(KEYBIT_CURSOR, CURSOR_EAST);
    ASSERT_TRUE(until([] { return s_RteEdit.eState == RTE_EDIT_MENU_DOWN; }));
    EXPECT_TRUE(shows(560, 290, COLOR_colEntry(128))) << "the focused point";
    shot("edit_route_popup");
    press(KEYBIT_CURSOR, CURSOR_EAST);  // the first point down
    ASSERT_TRUE(until([] { return s_RteEdit.bDirty; }));
    // Backs out one level for each key; the last one leaves the page with bDirty set and so brings
    // up the question.
    press(KEYBIT_EXIT);
    press(KEYBIT_EXIT);
    press(KEYBIT_EXIT);
    ASSERT_TRUE(eventually([] { return T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF) == 1; }));
    auto* no = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    no->Header.Cmd = CMD_ID_KEY_CHANGE;
    no->key = KEYBIT_CURSOR;
    no->state = KEY_DOWN;
    no->cursor = CURSOR_WEST;
    no->count = 1;
    L_MBOX_Send(M_MESSAGEBOX, &no->Header.msghdr, KEY_MAIL_PRIORITY, 0);
    ASSERT_TRUE(eventually([] { return T_NAV_EDIT_eGetState() == NAV_EDIT_NONE; }));
    EXPECT_EQ(s_pageDone, std::vector<std::string>{"cancel " + std::to_string(r)});
    // The reordering was made on the editor's own copy, so answering no leaves the stored route
    // with its first point in place.
    EXPECT_EQ(T_NAV_pGetRoute(r)->anWaypoint[0], pts[0]) << "the store untouched";

    T_NAV_EDIT_vRouteInfoSetup(r, kPageTitle);
    EXPECT_TRUE(shows(400, 150, COLOR_colEntry(129)));
    shot("route_info");
    press(KEYBIT_CURSOR, CURSOR_SOUTH);
    ASSERT_TRUE(until([] { return s_RteInfo.nRteTop == 0; }));
    shot("route_info_scrolled");
}

}  // namespace

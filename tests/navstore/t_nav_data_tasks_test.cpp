// The card import as the unit runs it: the question's Yes carried out by the message-box task
// while the view task draws and the navigation task takes keys, on a card whose reads are held as
// a slow card holds them.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_truetype.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "platform/h_display.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace {

using tessix_test::eventually;

TESSIX_PROCESS_PER_TEST(SlowCard);

// The slow card: while it is slow, every read waits until the test lets it go.
std::mutex s_lock;
std::condition_variable s_cv;
bool s_bSlow = false;
int s_nWaiting = 0, s_nAllowed = 0, s_nLetGo = 0;

void slowRead() {
    std::unique_lock<std::mutex> l(s_lock);
    if (!s_bSlow) return;
    s_nWaiting++;
    s_cv.notify_all();
    s_cv.wait(l, [] { return !s_bSlow || s_nAllowed > 0; });
    if (s_nAllowed > 0) s_nAllowed--, s_nLetGo++;
    s_nWaiting--;
    s_cv.notify_all();
}

void noWait(U32) {}

// A chart view reads the store as the navigation overlays do: under its lock.
std::atomic<int> s_draws{0};
void drawChart(BITMAP*, WINDOW_SPECIFICATION_POINTER) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_draws++;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void key(MBOX box, U32 keyBit, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
    auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    m->Header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = keyBit;
    m->state = state;
    m->cursor = cursor;
    m->count = 1;
    L_MBOX_Send(box, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
}

class SlowCard : public navtest::NavTree {
protected:
    void SetUp() override {
        NavTree::SetUp();
        std::filesystem::create_directories(m_root->path() + "/mnt/mmc0/TESSIX");
        navtest::cardInService();
        setenv("TESSIX_DISPLAY", "none", 1);
        U_CONVERT_vInitialiseConversionUtility();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        H_DISPLAY_vInitScreen(M_DISPLAY);
        L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
        ASSERT_EQ(L_TASK_Start(VIEWTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TVUE"), nullptr); }));
        L_MBOX_DefineSema(M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX);
        L_MBOX_DefineSema(M_SYSTIME_EDIT, SEMA_MBOX_SYSTIME_EDIT);
        ASSERT_EQ(L_TASK_Start(MESSAGEBOXTASK), lsSUCCESS);
        U_MAIL_bPost(M_MESSAGEBOX, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), MSG_PRIORITY_NORMAL);
        L_MBOX_DefineSema(M_NAV, SEMA_MBOX_NAV);
        m_nav = std::make_unique<tessix_test::TaskRunner>(tessix_test::kTestTasks[0], T_NAV_vMain);
        m_nav->Abandon();
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNAV"), nullptr); }));
        // Answered once the task has started the store again: the test uses it only then.
        auto* run = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        run->Cmd = CMD_ID_RUN_SYSTEM;
        L_MBOX_SendWait(M_NAV, &run->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(run);
        ASSERT_TRUE(U_VIEW_bRegisterLayer(drawChart, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0, TRUE, nullptr,
                                          nullptr, nullptr));
        T_NAV_DATA_vSetImportWait(noWait);
        FS_vSetReadHook(slowRead);
    }
    void TearDown() override {
        slow(false);
        FS_vSetReadHook(nullptr);
        T_NAV_DATA_vSetImportWait(nullptr);
        NavTree::TearDown();
    }
    static void slow(bool bSlow) {
        std::lock_guard<std::mutex> l(s_lock);
        s_bSlow = bSlow;
        s_cv.notify_all();
    }
    static bool waitingOnTheCard() {
        std::lock_guard<std::mutex> l(s_lock);
        return s_nWaiting > 0;
    }
    // Lets the waiting read go and returns once it has.
    static void letOneReadGo() {
        std::unique_lock<std::mutex> l(s_lock);
        const int letGo = s_nLetGo + 1;
        s_nAllowed++;
        s_cv.notify_all();
        s_cv.wait(l, [letGo] { return s_nLetGo >= letGo; });
    }
    static bool redraws() {
        const int before = s_draws;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return eventually([before] { return s_draws > before; });
    }
    std::unique_ptr<tessix_test::TaskRunner> m_nav;
};

TEST_F(SlowCard, TheUnitDrawsAndAnswersKeysWhileTheImportReads) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 fish = navtest::newGroup(root, "FISH");
    navtest::newWaypoint(fish, 1000, "PIKE");
    std::unique_ptr<TRACK> t = navtest::makeTrack({{1000, 2000}, {1500, 2600}, {900, 2400}});
    const U16 ti = T_NAV_nAddTrack(t.get(), 777, "TROLL", FALSE);
    ASSERT_TRUE(
        T_NAV_GROUP_DATA_bAddLink(fish, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | ti)));
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    ASSERT_TRUE(redraws());

    slow(true);
    T_NAV_DATA_vImportFromMMC(0);
    ASSERT_EQ(T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE_CONF), 1u);
    key(M_MESSAGEBOX, KEYBIT_CURSOR, KEY_DOWN, CURSOR_EAST);  // Yes
    ASSERT_TRUE(eventually(waitingOnTheCard)) << "the import reads the card";

    // A mark at the boat: the navigation task files a waypoint and clicks.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), 5000000, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), 2000000, P_NORMAL);
    L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1);
    key(M_NAV, KEYBIT_MARK, KEY_DOWN);
    key(M_NAV, KEYBIT_MARK, KEY_UP);
    EXPECT_TRUE(eventually([] { return L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1) == lsSUCCESS; }))
        << "the key is answered";

    // Every read of the card, those of the track's points while merging too, is held in turn.
    int reads = 0;
    while (eventually([] { return waitingOnTheCard() || !T_NAV_DATA_vGetMMCLoading(); }) &&
           waitingOnTheCard()) {
        ASSERT_TRUE(redraws()) << "the chart view is drawn during read " << reads;
        letOneReadGo();
        reads++;
    }
    EXPECT_FALSE(T_NAV_DATA_vGetMMCLoading());
    const GROUP_HEADER header = navtest::makeGroup("FISH");
    EXPECT_NE(T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, &header, root), NAV_NO_INDEX)
        << "then imported";
    EXPECT_EQ(T_NAV_nGetTracksCount(), 1);
}

}  // namespace

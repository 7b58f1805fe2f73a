// The whole path of a key: the key device, the keyboard task, the menu task and the page the
// view task presents.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "fixtures/key_device.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "platform/dd_keyboard.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "view/view_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;

constexpr COLOR kBlack = 0x0000, kAmber = 0xFDC4;

struct Text {
    explicit Text(const char* english) {
        for (const char*& t : texts) t = english;
    }
    operator MENU_TEXT() const { return texts; }
    const char* texts[27];
};
const Text kTab("Settings"), kMode("Mode"), kOff("Off"), kOn("On");
const MENU_TEXT kChoices[] = {kOff, kOn};
const U32 kValues[] = {0, 1};

class MenuKeys : public tessix_test::ViewTaskTest {
protected:
    void SetUp() override {
        ViewTaskTest::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        m_keys = std::make_unique<KeyDevice>(m_root->path());
        L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
        L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
        ASSERT_EQ(L_TASK_Start(KBDTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr); }));
        ASSERT_EQ(L_TASK_Start(MENUTASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr); }));
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_RUN_SYSTEM;  // the MENU key comes to the menu task from now on
        L_MBOX_Send(M_MENU, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
    }
    void tap(U32 raw) {
        m_keys->Press(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, TRUE));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        m_keys->Release(raw);
        ASSERT_TRUE(tessix_test::WaitKeyScanned(raw, FALSE));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    static U32 fetch(const char (&k)[5]) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    // The presented page shows c at (x, y), redrawn as often as needed.
    static bool shows(PIXEL x, PIXEL y, COLOR c) {
        return eventually([&] {
            T_VIEW_vRequestExpeditedViewUpdate();
            return shownPixel(x, y) == c;
        });
    }
    std::unique_ptr<KeyDevice> m_keys;
};

TEST_F(MenuKeys, TheKeypadOpensEditsAndClosesTheMainMenu) {
    ASSERT_TRUE(regView(CHART_VIEW_PRIORITY));
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("STKM"), 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_MENU_bRegisterTab(kTab, SETUP_TAB_PRIORITY, nullptr, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(kMode, kTab, (MENU_PRIORITY)1, FCC("STKM"), 2, kChoices, kValues,
                                     M_BASIC);
    ASSERT_TRUE(eventually([] { return fetch("CUSR") == 1; }));
    // The menu task registers its keys when it reads the start; the keyboard task must have them
    // before the first key, or that key has no owner.
    for (MBOX box : {M_MENU, M_KEYB}) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(box, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    // No hot menu for this view: MENU opens the main menu, drawn centred with its tab bar.
    tap(DKEY_MENU);
    ASSERT_TRUE(eventually([] { return fetch("CMNU") == MAIN_MENU; }));
    const S32 W = (S32)T_MENU_u32GetMinMenuWidth() - 1;
    const S32 X = (S32)T_INFO_u32XOrigin();
    S32 L = 800 - W > X ? X - 1 + (800 - X - W) / 2 : (800 - W) / 2 - 1;
    if (L < 0) L = 0;
    EXPECT_TRUE(shows(L, 460, kBlack));
    EXPECT_TRUE(shows(L + 1, 450, kAmber)) << "the tab strip has the focus";

    tap(DKEY_CURSOR_DOWN);  // the row takes the focus and opens
    EXPECT_TRUE(shows(L + 1, 400, kAmber));
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
    tap(DKEY_CURSOR_RIGHT);  // the selector steps and writes its setting
    EXPECT_TRUE(eventually([] { return fetch("STKM") == 1; }));

    tap(DKEY_EXIT);  // back to the tab strip
    EXPECT_TRUE(shows(L + 1, 450, kAmber));
    tap(DKEY_EXIT);
    EXPECT_TRUE(eventually([] { return fetch("CMNU") == NO_MENU; }));
    EXPECT_TRUE(shows(L + 1, 450, tessix_test::layerColour(CHART_VIEW_PRIORITY))) << "the menu is gone";
}

}  // namespace

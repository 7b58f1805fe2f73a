#pragma once
// The menu task running in the test process, driven through its mailbox like any other task, on
// the runtime's test clock: its guards and time-outs pass only when a test moves the clock on.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "view/u_keyboard.h"

namespace tessix_test {

// A 27-language text whose identity is its address.
struct MenuText {
    explicit MenuText(const char* english) {
        for (const char*& t : texts) t = english;
    }
    operator MENU_TEXT() const { return texts; }
    const char* texts[27];
};

class MenuTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        m_data = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
        ASSERT_EQ(L_TASK_Start(MENUTASK), lsSUCCESS);
        ASSERT_TRUE(TestClock::advanceUntil([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr); }));
        sync();  // the rest of the start-up is done once mail is handled
    }

    // Returns once the menu task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_MENU, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }

    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_Send(M_MENU, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }

    // Key mail overtakes other mail, so what was sent before is handled first.
    static void key(U32 keyBit, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_ILLEGAL, U32 count = 1) {
        sync();
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = keyBit;
        m->state = state;
        m->cursor = cursor;
        m->count = count;
        L_MBOX_Send(M_MENU, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0);
        sync();
    }
    static void press(U32 keyBit) { key(keyBit, KEY_DOWN); }
    static void cursor(CURSOR_POSITION dir, U32 count = 1) { key(KEYBIT_CURSOR, KEY_DOWN, dir, count); }
    static void release(CURSOR_POSITION dir) { key(KEYBIT_CURSOR, KEY_UP, dir); }
    // Left and right are ignored for a moment after up, down or the opening of a menu.
    static void waitGuard() { TestClock::advance(550); }

    static U32 fetch(const char (&k)[5], U32 fallback = 0xDEAD) {
        U32 v = fallback;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    static void put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }

    // Titles of the rows of the open menu.
    static std::vector<MENU_TEXT> rows() {
        const MENU_MODEL m = T_MENU_sGetModel();
        std::vector<MENU_TEXT> out;
        for (S16 i = 0; i < m.numActiveMenuItems; i++) out.push_back(m.pActiveMenuList[i]->pMenuTitle);
        return out;
    }
    static std::vector<MENU_TEXT> titles(const MENU_ITEM* p) {
        std::vector<MENU_TEXT> out;
        for (; p; p = p->pNextMenu) out.push_back(p->pMenuTitle);
        return out;
    }
    static const MENU_ITEM* highlighted() {
        const MENU_MODEL m = T_MENU_sGetModel();
        return m.activeMenuItemIndex < m.numActiveMenuItems ? m.pActiveMenuList[m.activeMenuItemIndex]
                                                            : nullptr;
    }

    std::unique_ptr<TempDir> m_root, m_data;
    TestClock m_clock;
};

}  // namespace tessix_test

#pragma once
// The Bluetooth remote task running in the test process. The test stands in for the tasks the
// remote talks to: "TMNU", "TVUE" and "TKBD" name mailboxes nobody reads, and the test drains
// them (and the NMEA task's) to see what the remote sent.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_btremote.h"
#include "unit_fixture.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

namespace tessix_test {

class RemoteTask : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        freshUnit(*m_root);
        // The tasks the remote talks to; their mail stays for the test to read.
        put("TMNU", M_MENU);
        put("TVUE", M_VIEW);
        put("TKBD", M_KEYB);
        putS("CVEW", 21);
        putS("CVAS", SPLIT_FULL_WINDOW);
        // Charts of the vector chart kit, as the chart task chooses without an engine map.
        U_CHART_GENERIC_vSetChartSourceZadavezor();
        preset();
        L_MBOX_DefineSema(M_BT_REMOTE, SEMA_MBOX_BTREMOTE);
        ASSERT_EQ(L_TASK_Start(BTREMOTETASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TBTR"), nullptr) != 0; }));
        sync();
        clearMail();
    }

    // Settings to seed before the task starts.
    virtual void preset() {}

    // Returns once the task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_BT_REMOTE, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_Send(M_BT_REMOTE, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static void clearMail() {
        for (MBOX m : {M_MENU, M_VIEW, M_KEYB, M_NMEA, M_NAV, M_VIEWKEY}) drain(m);
    }

    // What the dongle's frames become in the NMEA task.
    template <typename M>
    static M* newRx(REMOTE_MSG_TYPE type) {
        auto* m = static_cast<M*>(H_MEMORY_pvCalloc(1, sizeof(M)));
        m->Header.Cmd = CMD_ID_BLUETOOTH_REMOTE_RX;
        m->eMsgtype = type;
        return m;
    }
    template <typename M>
    static void deliver(M* m) {
        L_MBOX_Send(M_BT_REMOTE, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static void generic(REMOTE_MSG_TYPE type, U8 value) {
        auto* m = newRx<MSG_BLUETOOTH_REMOTE_GENERIC>(type);
        m->u8Value = value;
        deliver(m);
    }
    static void status(const char* text, REMOTE_STATUS_TYPE type = REMOTE_STATUS_TYPE_OP_MODE) {
        auto* m = newRx<MSG_BLUETOOTH_REMOTE_STATUS>(BLUETOOTH_TYPE_STATUS);
        m->eStatusType = type;
        memcpy(m->au8Status, text, strnlen(text, sizeof m->au8Status));
        deliver(m);
    }
    static void button(REMOTE_KEY key, REMOTE_KEY_STATE state, U32 ms) {
        auto* m = newRx<MSG_BLUETOOTH_REMOTE_BUTTON>(BLUETOOTH_TYPE_BUTTON);
        m->eRemoteKey = key;
        m->eRemoteKeyState = state;
        m->u32Timestamp = ms;
        deliver(m);
    }
    // A short press: released within the hold time.
    static void tap(REMOTE_KEY key, U32 at = 1000) {
        button(key, REMOTE_KEY_PRESS, at);
        button(key, REMOTE_KEY_RELEASE, at + 100);
    }
    // The dongle says hello and reports normal operation.
    static void linkUp() {
        generic(BLUETOOTH_TYPE_HELLO, 0);
        status("05");
    }

    static void put(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static void putS(const char (&k)[5], S32 v) { H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL); }
    static U32 fetch(const char (&k)[5], U32 fallback = 0xDEAD) {
        U32 v = fallback;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
    // A settings change as the task sees it, handled before return.
    static void set(const char (&k)[5], U32 v) {
        put(k, v);
        sync();
    }
    static FOURCHARID fcc(const char* k) {
        return (U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24;
    }
    static void setId(FOURCHARID k, U32 v) {
        H_DATABASE_bUpdateValueU32(k, v, P_NORMAL);
        sync();
    }
    static void view(S32 v, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        H_DATABASE_bUpdateValueS32(FCC("CVAS"), split, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), v, P_NORMAL);
        sync();
    }

    std::unique_ptr<TempDir> m_root;
};

}  // namespace tessix_test

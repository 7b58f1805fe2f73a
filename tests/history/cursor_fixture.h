#pragma once
// The sonar cursor and its keys at their start values, with the keyboard task's mailbox lent to
// the test: registrations the history makes land there and are read back as text, and the key
// clicks are read off their semaphores.

#include <string>
#include <vector>

#include "fixtures/key_clicks.h"
#include "history/history_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_enhance.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_readouts.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "view/u_keyboard.h"

namespace history_test {

using tessix_test::Clicks;
using tessix_test::kBad;
using tessix_test::kBoth;
using tessix_test::kGood;
using tessix_test::kNoClick;

class CursorTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        resetCursorModules();
        T_N_HISTORY_vCreateHistoryBitmaps();
        // Registrations go to the keyboard mailbox; no keyboard task reads it here.
        H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        keyMail();
        clicks();
    }
    void TearDown() override {
        keyMail();
        resetCursorModules();
        HistoryTest::TearDown();
    }
    static void resetCursorModules() {
        T_N_HISTORY_vResetCursor();
        T_N_HISTORY_vResetKeys();
        T_N_HISTORY_vResetReadouts();
        s_bCursorActive = FALSE;
        s_u32OldPlaybackMode = 8;
        s_bWkEnhanceDialogActive = FALSE;
    }

    // The registrations mailed since the last call, oldest first: "+<mask> <state> <repeat>
    // <accelerate> <cursor mode> <usage>" or "-<mask>".
    static std::vector<std::string> keyMail() {
        std::vector<std::string> out;
        while (MsgHeader* h = L_MBOX_Receive(M_KEYB)) {
            const auto* g = reinterpret_cast<GENERIC_MESSAGE*>(h);
            if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
                const auto* r = reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(h);
                EXPECT_EQ(r->mailbox, M_HISTORY);
                out.push_back("+" + std::to_string(r->keys) + " " + std::to_string(r->state) + " " +
                              std::to_string(r->repeat) + " " + std::to_string(r->accelerate) + " " +
                              std::to_string(r->cursor_mode) + " " + std::to_string(r->usage));
            } else if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
                const auto* u = reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(h);
                EXPECT_EQ(u->mailbox, M_HISTORY);
                out.push_back("-" + std::to_string(u->keys));
            }
            H_MEMORY_vDumpMail(h);
        }
        return out;
    }

    // Which clicks were given since the last call (a semaphore records one signal at most).
    static Clicks clicks() { return tessix_test::takeClicks(); }

    static MSG_KEY_CHANGE keyMsg(U32 key, CURSOR_POSITION d = CURSOR_UP, U32 count = 1,
                                 KEY_STATE state = KEY_DOWN) {
        MSG_KEY_CHANGE m = {};
        m.Header.Cmd = CMD_ID_KEY_CHANGE;
        m.key = key;
        m.state = state;
        m.count = count;
        m.cursor = d;
        return m;
    }
    static void key(U32 k, CURSOR_POSITION d = CURSOR_UP, U32 count = 1, KEY_STATE state = KEY_DOWN) {
        const MSG_KEY_CHANGE m = keyMsg(k, d, count, state);
        vHandleKeys(&m);
    }

    // The view and pane on screen and the history task's copy of them.
    static void pane(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        setView(view, split);
        g_sHistory.CurrentSplit = split;
    }
    static void cursorWindow(S32 left, S32 top, S32 right, S32 bottom) {
        const WINDOW_LOCATION w = {left, top, right, bottom};
        T_N_HISTORY_vSetCursorWindow(&w);
    }
    static void setS32(const char (&k)[5], S32 v) { H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL); }
    static S32 getS32(const char (&k)[5]) {
        S32 v = -12345;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
};

}  // namespace history_test

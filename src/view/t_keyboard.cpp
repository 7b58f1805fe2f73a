/*
 * Decides which task hears each key of the unit: other tasks register for keys by mail, and each
 * scanned key event goes on as mail to an owner picked from a per-key list sorted by usage. The
 * loop in T_KEYBOARD_vMain wakes on semaphores for its mailbox, the key scan and the point-of-sale
 * timer, and handles them one at a time on the keyboard task. A scan drains the driver's events,
 * picks the receivers and then checks GOTO, POWER and MARK for long presses. Holding POWER leads
 * through a two-step notice, drawn by the view task, to the shutdown sequence. The list heads and
 * s_pressedTo tie registration, scanning and the passing on of keys together, so a release can be
 * matched to its press.
 */
#include "view/t_keyboard.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "base/u_wstring.h"
#include "graphics/g_fonts.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_shutdown.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "runtime/u_shutdown.h"
#include "texts/u_text_system.h"
#include "view/t_keyboard_pos.h"

namespace {

// Compared with ">", so a long press counts from 1500 ms on.
constexpr U32 kLongPressMs = 1499;

// Heads of the owner lists, highest usage first. The head is the first choice for a key's events
// and alone sets its repeat and cursor behaviour.
KEY_USER *s_pKeyPower, *s_pKeyMenu, *s_pKeyExit, *s_pKeyView, *s_pKeyCursor, *s_pKeyZoomIn, *s_pKeyZoomOut,
    *s_pKeyMark, *s_pKeyGoto, *s_pKeyInfo;
// The head each key was last configured for, kept by T_KEYBOARD_vReConfigure to skip keys whose
// head has not changed.
KEY_USER *s_pKeyPowerOld, *s_pKeyMenuOld, *s_pKeyExitOld, *s_pKeyViewOld, *s_pKeyCursorOld, *s_pKeyZoomInOld,
    *s_pKeyZoomOutOld, *s_pKeyMarkOld, *s_pKeyGotoOld, *s_pKeyInfoOld;

// Ties the driver's index of a key to its bit in registration masks and to its list. A scan
// indexes the table by HKEY_ID while crossOfBit searches it by bit, so the rows must stay in
// HKEY_ID order.
struct CROSS_KEY {
    HKEY_ID hKey;
    U32 KeyName;
    KEY_USER** pListHead;
    KEY_USER** pOld;
};

// By HKEY_ID.
const CROSS_KEY s_crossKey[HKEY_NUM_KEYS] = {
    {HKEY_POWER, KEYBIT_POWER, &s_pKeyPower, &s_pKeyPowerOld},
    {HKEY_MENU, KEYBIT_MENU, &s_pKeyMenu, &s_pKeyMenuOld},
    {HKEY_EXIT, KEYBIT_EXIT, &s_pKeyExit, &s_pKeyExitOld},
    {HKEY_VIEW, KEYBIT_VIEW, &s_pKeyView, &s_pKeyViewOld},
    {HKEY_CURSOR, KEYBIT_CURSOR, &s_pKeyCursor, &s_pKeyCursorOld},
    {HKEY_ZOOM_IN, KEYBIT_ZOOM_IN, &s_pKeyZoomIn, &s_pKeyZoomInOld},
    {HKEY_ZOOM_OUT, KEYBIT_ZOOM_OUT, &s_pKeyZoomOut, &s_pKeyZoomOutOld},
    {HKEY_MARK, KEYBIT_MARK, &s_pKeyMark, &s_pKeyMarkOld},
    {HKEY_GOTO, KEYBIT_GOTO, &s_pKeyGoto, &s_pKeyGotoOld},
    {HKEY_INFO, KEYBIT_INFO, &s_pKeyInfo, &s_pKeyInfoOld},
};

// Matches a single bit only: a mask of several keys, or an unknown bit, gives nullptr.
const CROSS_KEY* crossOfBit(U32 bit) {
    for (const CROSS_KEY& c : s_crossKey) {
        if (c.KeyName == bit) return &c;
    }
    return nullptr;
}

// By HKEY_ID: the owner the key's last press went to, until its release (0: none).
MBOX s_pressedTo[HKEY_NUM_KEYS] = {};

TIMER_INFO* s_pPollTimer = nullptr;
// The keypad is polled while a key is held and for a few scans after the last change; otherwise
// the driver's wake-up starts a scan, and an idle unit does not wake for the keys at all.
constexpr U32 kPollMs = 25;
// Polling stops at the eighth quiet scan in a row, about 8 * 25 = 200 ms after the last activity.
constexpr U32 kQuietScansBeforeSleep = 8;
U32 s_u32QuietScans = 0;
// Mirrors whether the poll timer runs. It must change together with the timer, because
// T_KEYBOARD_vKeepPolling acts only when the wanted state differs from it.
bool s_bPolling = false;
// Start times of the current or last press of POWER, GOTO and MARK.
TICKS power_down_timer, goto_timer, mark_key_timer;
// The press the matching "triggered" flag belongs to; a different start time means a new press and
// rearms the flag.
TICKS s_gotoMeasured, s_markMeasured;
bool s_bGotoTriggered, s_bMarkTriggered;
// Stage of the POWER hold: 0 before one second, 1 with the first notice up, 2 with the second.
U32 keypress_time;
// Read by the view task when it draws the notice.
std::atomic<U32> s_shutdown_message{FIRST_SHUTDOWN_MESSAGE};

// Ends with 0. TDSP is still sent a message after U_SHUTDOWN_vShutdown has returned, and TKBD is
// the task that runs the shutdown.
const FOURCHARID kKeepList[] = {FCC("TDSP"), FCC("TKBD"), FCC("TSND"), 0};

TICKS now() {
    return H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

U32 since(TICKS t) {
    return H_TICK_u32ElapsedTime(t, now());
}

void setSetting(FOURCHARID key, U32 value) {
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
}

// Copies the registration into a list entry for one key, since the message itself is dumped as
// soon as it has been handled.
KEY_USER* T_KEYBOARD_pkey_userInitEntry(const MSG_REGISTER_FOR_KEYS* m, U32 bit) {
    auto* u = static_cast<KEY_USER*>(H_MEMORY_pvMalloc(sizeof(KEY_USER)));
    if (!u) ERROR_FATAL("No memory for a key owner");
    u->key_ID = bit;
    u->usage = m->usage;
    u->state = m->state;
    u->cursor_mode = m->cursor_mode;
    u->repeat = m->repeat;
    u->accelerate = m->accelerate;
    u->mailbox = m->mailbox;
    u->flag = m->flag;
    u->next = nullptr;
    return u;
}

// In front of the first owner whose usage is not higher.
BOOLEAN T_KEYBOARD_bInsertKey(KEY_USER** ppHead, KEY_USER* pNew) {
    // Walking the links instead of the entries makes the head an ordinary case. Among equal usages
    // the newest comes first: with usages 5, 3, 3 in the list, a new 3 goes right behind the 5,
    // and with 3, 3 it becomes the head.
    KEY_USER** at = ppHead;
    while (*at && (*at)->usage > pNew->usage) at = &(*at)->next;
    pNew->next = *at;
    *at = pNew;
    return TRUE;
}

// Removes one entry per call, the one nearest the head, so a mailbox that registered twice for a
// key stays in the list with its other entry. A mailbox that is not listed changes nothing.
void T_KEYBOARD_vDeleteKey(KEY_USER** ppHead, MBOX mailbox) {
    for (KEY_USER** at = ppHead; *at; at = &(*at)->next) {
        if ((*at)->mailbox == mailbox) {
            KEY_USER* gone = *at;
            *at = gone->next;
            H_MEMORY_vFree(gone);
            return;
        }
    }
}

// POWER is entered only when it is the sole bit of the mask; combined with other keys it is passed
// over and the others are entered. Each key gets an entry of its own, so an owner can withdraw
// from one key and keep the rest.
void T_KEYBOARD_vRegisterKey(const MSG_REGISTER_FOR_KEYS* m) {
    static const U32 kOrder[] = {KEYBIT_MENU,     KEYBIT_VIEW, KEYBIT_EXIT, KEYBIT_CURSOR, KEYBIT_ZOOM_IN,
                                 KEYBIT_ZOOM_OUT, KEYBIT_MARK, KEYBIT_GOTO, KEYBIT_INFO};
    if (m->keys == KEYBIT_POWER) {
        T_KEYBOARD_bInsertKey(&s_pKeyPower, T_KEYBOARD_pkey_userInitEntry(m, KEYBIT_POWER));
        return;
    }
    for (U32 bit : kOrder) {
        if (m->keys & bit)
            T_KEYBOARD_bInsertKey(crossOfBit(bit)->pListHead, T_KEYBOARD_pkey_userInitEntry(m, bit));
    }
}

void T_KEYBOARD_vUnRegisterKey(const MSG_UNREGISTER_FOR_KEYS* m) {
    // Relies on the key bits running without a gap from POWER to INFO, as the result of crossOfBit
    // is used unchecked.
    for (U32 bit = KEYBIT_POWER; bit <= KEYBIT_INFO; bit <<= 1) {
        if (m->keys & bit) T_KEYBOARD_vDeleteKey(crossOfBit(bit)->pListHead, m->mailbox);
    }
}

// Mails one event to exactly the entry given; despite its name, "head" may be any owner in the
// list. The receiver sees the key as its KEYBIT value, not as an HKEY_ID, along with the flag from
// its own registration. Without memory the event is dropped.
void T_KEYBOARD_vSendKeyMail(const KEY_USER* head, KEY_STATE state, U32 count, CURSOR_POSITION cursor) {
    auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
    if (!m) return;
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_KEY_CHANGE;
    m->key = head->key_ID;
    m->state = state;
    m->count = count;
    m->cursor = cursor;
    m->flag = head->flag;
    // A delivered message belongs to the receiver; one that could not be sent is still ours to
    // free.
    if (L_MBOX_Send(head->mailbox, &m->Header.msghdr, KEY_MAIL_PRIORITY, 0) != lsSUCCESS) H_MEMORY_vFree(m);
}

// Finds the tasks through the database, where their mailboxes are filed under names starting with
// "T", such as TKBD and TDSP. Each receiver needs its own message, since sending hands over
// ownership.
void sendResetMessages() {
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'T';
    while (H_DATABASE_bFetchNextBeginningWith(&it)) {
        // This task is the sender and takes no reset message itself.
        if (it.data.u32Val == (U32)M_KEYB) continue;
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
        if (!m) return;
        m->Cmd = CMD_ID_RESET_POS;
        if (L_MBOX_Send((MBOX)it.data.u32Val, &m->msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS)
            H_MEMORY_vFree(m);
    }
}

// Does not return, and callers depend on it: they dump their mail beforehand and have no code to
// carry on with. The display task is told only after U_SHUTDOWN_vShutdown is done, and the wait
// for its answer is limited, so a silent display cannot hold up the power-off.
[[noreturn]] void T_KEYBOARD_vShutdown(SHUTDOWN_TYPE type) {
    U_SHUTDOWN_vShutdown(kKeepList);
    U32 display = 0;
    if (H_DATABASE_bFetchU32(FCC("TDSP"), &display)) {
        auto* m = static_cast<MSG_SHUTDOWN*>(H_MEMORY_pvMalloc(sizeof(MSG_SHUTDOWN)));
        if (m) {
            m->Cmd = CMD_ID_SHUTDOWN;
            // Without an acknowledgement the message stays with the display task.
            if (L_MBOX_SendWaitTicks((MBOX)display, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_SHUTDOWN_KEYB,
                                     500) == lsSUCCESS)
                H_MEMORY_vFree(m);
        }
    }
    if (type == RESET) U_RESET_vReset(TRUE, FALSE);
    // Gives the user time to let go of POWER, but for at most 20 sleeps of 250, so a key that
    // stays down only delays the power-off.
    for (int i = 0; i < 20 && H_KEYBOARD_bIsPowerPressed(); i++) L_CLOCK_Sleep(250);
    H_SHUTDOWN_vShutdown();
}

// Runs on each scan while GOTO is held and signals once per press. A press starting at 10000
// signals on the first scan from 11500 on; later scans find the flag set until goto_timer changes.
void T_KEYBOARD_vProcessGoTo() {
    if (goto_timer != s_gotoMeasured) {
        s_gotoMeasured = goto_timer;
        s_bGotoTriggered = false;
    }
    if (!s_bGotoTriggered && since(goto_timer) > kLongPressMs) {
        L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
        s_bGotoTriggered = true;
    }
}

// Works as T_KEYBOARD_vProcessGoTo does, with MARK's own start time and flag.
void T_KEYBOARD_vProcessMark() {
    if (mark_key_timer != s_markMeasured) {
        s_markMeasured = mark_key_timer;
        s_bMarkTriggered = false;
    }
    if (!s_bMarkTriggered && since(mark_key_timer) > kLongPressMs) {
        L_SEMA_Signal(SEMA_KEYBOARD_LONG_MARK);
        s_bMarkTriggered = true;
    }
}

// Advances the countdown by the time since the press: the notice shows "2" from 1000 ms, "1" from
// 2000 ms, and shutdown begins at 3000 ms. The stages are tested in sequence without "else", so a
// scan that comes late, say at 3100 ms with stage 0, still runs through all of them in one call.
void T_KEYBOARD_vProcessPowerDown() {
    const U32 t = since(power_down_timer);
    if (t < 1000) {
        // Rearms the stages for a new press; a hold given up at 1500 ms would otherwise leave
        // stage 1 behind and the next one would show no notice.
        keypress_time = 0;
        return;
    }
    if (keypress_time == 0) {
        keypress_time = 1;
        // Set before the layer is registered, so the first drawing already finds the right stage.
        s_shutdown_message = FIRST_SHUTDOWN_MESSAGE;
        U_VIEW_bRegisterLayer(T_KEYBOARD_vDrawShutdownMessage, SHUTDOWN_LAYER, USED_BY_ALL, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
    }
    if (t >= 2000 && keypress_time == 1) {
        keypress_time = 2;
        s_shutdown_message = SECOND_SHUTDOWN_MESSAGE;
        // The layer is already up; the view task only has to draw it again with the new text.
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
    if (t >= 3000 && keypress_time == 2) {
        s_shutdown_message = LAST_SHUTDOWN_MESSAGE;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        T_KEYBOARD_vShutdown(POWER_DOWN);
    }
}

// An owner registered for KEY_CHANGE takes every kind of event, another one only the kind it
// named.
bool accepts(const KEY_USER* head, KEY_STATE state) {
    if (head->state == KEY_CHANGE) return true;
    return head->state == state;
}

// Mailbox 0 stands for "no press recorded" and matches no entry, so the walk runs to the end and
// gives nullptr.
const KEY_USER* ownerIn(const KEY_USER* list, MBOX mailbox) {
    while (list && (!mailbox || list->mailbox != mailbox)) list = list->next;
    return list;
}

// Who gets a scanned key event. The head of the key's owners, when it takes events of the kind; one
// it does not want is dropped, except that a release follows its press. An alarm that took the keys
// while the key was held takes presses only, to acknowledge: the release goes to the owner that had
// the press, or that press (VIEW, MARK) would never be done. A press that went to an owner that has
// withdrawn from the key since gives the head no release of a press it never had: a note put away
// by the press hands both on (T_KEYBOARD_vPassKeyOn), and an alarm acknowledged by it keeps them.
const KEY_USER* receiverOf(U32 hKey, const KEY_USER* head, KEY_STATE state) {
    // Example: VIEW goes down and owner A takes it, then an alarm registers for KEY_DOWN and
    // becomes the head. On release the alarm does not accept KEY_UP, A is still listed, and so A
    // gets it. Had A unregistered in between, nobody would.
    const MBOX pressedTo = s_pressedTo[hKey];
    if (state != KEY_UP) {
        const bool taken = accepts(head, state);
        // A refused press is recorded as 0, which replaces whatever an earlier press left there.
        s_pressedTo[hKey] = taken ? head->mailbox : 0;
        return taken ? head : nullptr;
    }
    // Cleared whatever the outcome, since the release ends the press even when nobody receives it.
    s_pressedTo[hKey] = 0;
    const KEY_USER* owner = ownerIn(head, pressedTo);
    // With 0 recorded the head still gets the release: an owner registered for KEY_UP alone
    // refuses the press and must nevertheless hear the key come up.
    if (accepts(head, KEY_UP)) return pressedTo && !owner ? nullptr : head;
    if (head->usage == REGISTER_ALARM && owner && accepts(owner, KEY_UP)) return owner;
    return nullptr;
}

// Called once per scan. Activity sets the count back to 0 and, if the timer was stopped, starts it
// again; while the state stays the same the timer is left alone, so its period is not disturbed.
void T_KEYBOARD_vKeepPolling(bool bActive) {
    s_u32QuietScans = bActive ? 0 : s_u32QuietScans + 1;
    const bool poll = s_u32QuietScans < kQuietScansBeforeSleep;
    if (poll == s_bPolling) return;
    s_bPolling = poll;
    // A wake-up cleared by the start is caught by the scan the timer makes 10 ms later.
    if (poll)
        L_TIMER_Start(s_pPollTimer, 10, kPollMs, SEMA_TIMER_KEYB);
    else
        L_TIMER_Stop(s_pPollTimer);
}

void T_KEYBOARD_vPollKeys() {
    // Comes first: it takes the new scan, from which both the polling decision and the events
    // below follow.
    const bool changed = H_KEYBOARD_bProcessKeys();
    T_KEYBOARD_vKeepPolling(changed || H_KEYBOARD_bNeedsPolling());
    if (changed) {
        U32 hKey;
        KEY_STATE state;
        U32 count;
        CURSOR_POSITION cursor;
        bool any = false;
        while (H_KEYBOARD_bFetchKeyEvent(&hKey, &state, &count, &cursor)) {
            any = true;
            if (hKey == HKEY_POWER) {
                if (state == KEY_DOWN)
                    power_down_timer = now();
                else
                    U_VIEW_bUnRegisterLayer(SHUTDOWN_LAYER);
            }
            // Repeats of a held key arrive with a higher count and must not restart the long-press
            // time.
            if (state == KEY_DOWN && count <= 1) {
                if (hKey == HKEY_GOTO) goto_timer = now();
                if (hKey == HKEY_MARK) mark_key_timer = now();
            }
            const KEY_USER* head = *s_crossKey[hKey].pListHead;
            // A key without owners answers a press with the error click, and no earlier press may
            // stay recorded for it.
            if (!head) {
                if (state == KEY_DOWN) L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                s_pressedTo[hKey] = 0;
                continue;
            }
            if (const KEY_USER* to = receiverOf(hKey, head, state))
                T_KEYBOARD_vSendKeyMail(to, state, count, cursor);
        }
        // A person at the unit suspends the fixed demonstration cycle.
        if (any && T_KEYBOARD_bPOSWatchesKeys()) T_KEYBOARD_vPOSKeyScanned();
    }
    // Outside the block above because a key held steadily brings no change, yet its time runs on.
    // One key is served per scan, GOTO before POWER before MARK, so the POWER countdown does not
    // advance while GOTO is down.
    if (H_KEYBOARD_bIsDown(HKEY_GOTO))
        T_KEYBOARD_vProcessGoTo();
    else if (H_KEYBOARD_bIsDown(HKEY_POWER))
        T_KEYBOARD_vProcessPowerDown();
    else if (H_KEYBOARD_bIsDown(HKEY_MARK))
        T_KEYBOARD_vProcessMark();
}

// The first owner of the key that is not the sender, given what its registration accepts; with no
// such owner the press is dropped as one nobody owns would be.
void T_KEYBOARD_vPassKeyOn(const MSG_PASS_KEY_ON* m) {
    // The message names the key by its KEYBIT value; an unknown one is ignored.
    const CROSS_KEY* c = crossOfBit(m->key);
    if (!c) return;
    const KEY_USER* u = *c->pListHead;
    while (u && u->mailbox == m->from) u = u->next;
    if (!u) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    // Recording the new owner lets receiverOf bring it the release if the key is still held.
    if (accepts(u, KEY_DOWN)) {
        T_KEYBOARD_vSendKeyMail(u, KEY_DOWN, m->count, m->cursor);
        s_pressedTo[c->hKey] = u->mailbox;
    }
    // The key is already up, so no later scan will bring this release. It is sent right behind the
    // press, and the record is cleared because the press is over.
    if (!H_KEYBOARD_bIsDown(c->hKey)) {
        s_pressedTo[c->hKey] = 0;
        if (accepts(u, KEY_UP)) T_KEYBOARD_vSendKeyMail(u, KEY_UP, m->count, CURSOR_UP);
    }
}

// Reacts to database values this task is told about: a change of SMDL sends the other tasks a
// reset message, SDBV matters only when it becomes 0, and the rest goes to the point-of-sale code.
void T_KEYBOARD_bHandleNewData(const MESSAGE_NEW_DATA* m) {
    if (m->FourCharId == FCC("SMDL")) {
        sendResetMessages();
    } else if (m->FourCharId == FCC("SDBV")) {
        if (m->dbValue.u32Val == 0) setSetting(FCC("CDSM"), 0);
    } else if (m->FourCharId == FCC("CCST")) {
        T_KEYBOARD_vPOSStateChanged(m->dbValue.u32Val);
    } else if (m->FourCharId == FCC("CSD0")) {
        T_KEYBOARD_vPOSCardChanged(0);
    } else if (m->FourCharId == FCC("CSD1")) {
        T_KEYBOARD_vPOSCardChanged(1);
    }
}

void T_KEYBOARD_vHandleSystemStart() {
    U_MENU_bRegisterMainActionMenu(Restore_Defaults, Setup, MENU_RESTORE_FACTORY_DEFAULTS,
                                   T_KEYBOARD_vRestoreFactoryDefaults, TRUE, M_BASIC);
    // Registered before the value is read, so a change that falls between the two steps is not
    // missed.
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_KEYB, TRUE, FALSE, FALSE);
    U32 state = 0;
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_POINT_OF_SALE)
        T_KEYBOARD_vPOSSystemStart();
}

// Must not free a message it returns from, nor keep a pointer into it: the main loop dumps it
// afterwards. Only the branches that shut down dump it themselves.
void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            // Dumped here because T_KEYBOARD_vShutdown never comes back to the main loop; for the
            // same reason the case needs no "break".
            H_MEMORY_vDumpMail(&msg->msghdr);
            T_KEYBOARD_vShutdown(POWER_DOWN);
        case CMD_ID_NEW_DATA:
            T_KEYBOARD_bHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_REGISTER_FOR_KEYS:
            T_KEYBOARD_vRegisterKey(reinterpret_cast<MSG_REGISTER_FOR_KEYS*>(msg));
            T_KEYBOARD_vReConfigure();
            break;
        case CMD_ID_UNREGISTER_FOR_KEYS:
            T_KEYBOARD_vUnRegisterKey(reinterpret_cast<MSG_UNREGISTER_FOR_KEYS*>(msg));
            T_KEYBOARD_vReConfigure();
            break;
        case CMD_ID_INITIATE_SHUTDOWN: {
            const auto* m = reinterpret_cast<MSG_INITIATE_SHUTDOWN*>(msg);
            // Exactly one of the two flags must be set; with both or neither the request is
            // ignored.
            if (m->bPowerOff && !m->bReset) {
                H_MEMORY_vDumpMail(&msg->msghdr);
                T_KEYBOARD_vShutdown(POWER_DOWN);
            }
            if (m->bReset && !m->bPowerOff) {
                H_MEMORY_vDumpMail(&msg->msghdr);
                T_KEYBOARD_vShutdown(RESET);
            }
            break;
        }
        case CMD_ID_RUN_SYSTEM:
            T_KEYBOARD_vHandleSystemStart();
            break;
        case CMD_ID_KEY_CHANGE:
            T_KEYBOARD_vHandleKeys(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_PASS_KEY_ON:
            T_KEYBOARD_vPassKeyOn(reinterpret_cast<MSG_PASS_KEY_ON*>(msg));
            break;
        default:
            break;
    }
}

// Must finish before the loop starts: it files the mailbox under TKBD, by which other tasks find
// it, and a name already taken is fatal.
void T_KEYBOARD_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_KEYBOARD_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Keyboard Task Maibox");
    H_DATABASE_bRegisterForDataWithConditions(FCC("SMDL"), M_KEYB, TRUE, FALSE, FALSE);
    H_KEYBOARD_vInit();
    setSetting(FCC("CKCK"), 1);
    s_pPollTimer = L_TIMER_Allocate();
    if (!s_pPollTimer || !L_TIMER_Start(s_pPollTimer, 10, kPollMs, SEMA_TIMER_KEYB))
        ERROR_FATAL("No key poll timer");
    s_bPolling = true;
    s_u32QuietScans = 0;
    // The driver's wake-up uses the timer's semaphore, so a key pressed while the timer is stopped
    // runs an ordinary scan, and that scan starts the polling again.
    H_KEYBOARD_vSetWakeSema(SEMA_TIMER_KEYB);
    setSetting(FCC("CDSM"), 0);
    setSetting(FCC("PPOS"), 0);
    POS_SCRIPT_STATE* pos = T_KEYBOARD_psPOSScriptState();
    pos->u32PreambleCount = 6;
    pos->stackTop = pos->activeChapter = -1;
    pos->exitBoxAnchor = {-1, -1};
}

}  // namespace

void T_KEYBOARD_vMain(void) {
    T_KEYBOARD_vInit();
    // The list ends with 0.
    const SEMA waitList[] = {SEMA_MBOX_KEYB, SEMA_TIMER_KEYB, SEMA_TIMER_POS, SEMA_SERIAL_KEYBOARD_DISABLE,
                             0};
    for (;;) {
        const S32 fired = L_SEMA_WaitMultiple(waitList);
        if (fired == SEMA_MBOX_KEYB) {
            // Empties the mailbox on each wake-up, so several messages behind one signal are all
            // handled, in the order received.
            while (MsgHeader* msg = L_MBOX_Receive(M_KEYB)) {
                handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                H_MEMORY_vDumpMail(msg);
            }
        } else if (fired == SEMA_TIMER_KEYB) {
            T_KEYBOARD_vPollKeys();
        } else if (fired == SEMA_TIMER_POS) {
            T_KEYBOARD_vPOSTimerStep();
        }
        // SEMA_SERIAL_KEYBOARD_DISABLE only wakes the task.
    }
}

void T_KEYBOARD_vSendResetMessages(void) {
    sendResetMessages();
}

// Sends a complete press, down and up, to the first owner that is not the keyboard task. It looks
// neither at the kinds of event that owner registered for nor at s_pressedTo, so a real press
// under way keeps its record.
void T_KEYBOARD_vPressKeyForOtherOwner(U32 keyBit, CURSOR_POSITION cursor) {
    const CROSS_KEY* c = crossOfBit(keyBit);
    if (!c) return;
    for (const KEY_USER* u = *c->pListHead; u; u = u->next) {
        if (u->mailbox == (MBOX)M_KEYB) continue;
        T_KEYBOARD_vSendKeyMail(u, KEY_DOWN, 1, cursor);
        T_KEYBOARD_vSendKeyMail(u, KEY_UP, 1, cursor);
        return;
    }
}

void T_KEYBOARD_vRestoreFactoryDefaults(void) {
    setSetting(FCC("SDBV"), 1);
    BOOLEAN bIce = FALSE, bValid = FALSE;
    // SBAK becomes 7 only if SICE can be read, is valid and is true; in every other case it
    // becomes 10.
    const bool ice = H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, &bValid) && bValid && bIce;
    setSetting(FCC("SBAK"), ice ? 7 : 10);
    sendResetMessages();
    setSetting(FCC("SRDF"), 1);
    setSetting(FCC("SCDW"), 0);
    setSetting(FCC("SCIW"), 0);
    // The start task restores the defaults without a click.
    if (L_TASK_GetID(0) != STARTTASK) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// Has to run after every change to the lists. Only the head counts: an owner added behind it
// changes nothing, and when the head withdraws the key takes on the settings of the next one. A
// key left without owners gets no repeat, no acceleration and CURSOR_4. POWER is left out and
// keeps the driver's own setup.
void T_KEYBOARD_vReConfigure(void) {
    for (const CROSS_KEY& c : s_crossKey) {
        if (c.hKey == HKEY_POWER) continue;
        KEY_USER* head = *c.pListHead;
        if (head == *c.pOld) continue;
        *c.pOld = head;
        if (head)
            H_KEYBOARD_vSetupKey(c.hKey, head->repeat, head->accelerate, head->cursor_mode);
        else
            H_KEYBOARD_vSetupKey(c.hKey, FALSE, FALSE, CURSOR_4);
    }
}

void T_KEYBOARD_vDrawShutdownMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    const int lang = nCurrentLanguage();
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    char work[512];
    const char* text;
    // Read once, so the text stays consistent even if the keyboard task moves to the next stage
    // during the drawing.
    const U32 stage = s_shutdown_message.load();
    if (stage == LAST_SHUTDOWN_MESSAGE) {
        text = Shutting_Down[lang];
    } else {
        const char* digit = stage == FIRST_SHUTDOWN_MESSAGE ? "2" : "1";
        const char* templ = Shutdown_in_seconds[lang];
        if (wide) {
            U_WSTRING_vReplaceCrossHatchWithNString(templ, work, &digit, 1, FALSE, TRUE);
        } else {
            // The part from "{" to "}" becomes the digit.
            const char* open = strchr(templ, '{');
            // Searched from "{" on, so a "}" further left does not count. "A{n}B" becomes "A2B" in
            // the first stage; a template without both braces is shown unchanged.
            const char* close = open ? strchr(open, '}') : nullptr;
            if (open && close)
                snprintf(work, sizeof work, "%.*s%s%s", (int)(open - templ), templ, digit, close + 1);
            else
                snprintf(work, sizeof work, "%s", templ);
        }
        text = work;
    }
    char message[100];
    // Limits the text to the 100 bytes of the dialog's buffer.
    U_WSTRING_vw_strncpy(message, text, sizeof message, FALSE);
    U_DIALOG_vDrawDialog(pBitmap, message, wide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr,
                         nullptr, nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

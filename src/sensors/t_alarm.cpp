/*
 * Holds at most one alarm per priority and puts the one with the lowest slot number on screen,
 * with its keys, first tone and repeating reminder. T_ALARM_bRaise and T_ALARM_bClear only post
 * mail; the task stores or removes the request, and vGetHighestPriorityAlarm then decides what is
 * shown. A stored message belongs to the list until it is removed, which releases it.
 * RES_ALARMLIST guards the list, the count and the shown slot, because drawing and the query
 * functions read them too. After shutdown the task keeps emptying its mailbox but takes no more
 * alarms.
 */
#include "sensors/t_alarm.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "sensors/t_alarm_internal.h"
#include "texts/u_text_menu.h"
#include "view/t_display.h"
#include "view/u_view.h"

namespace {

// Two bytes go to the end mark, which leaves 62 narrow or 31 wide characters.
constexpr U32 kChoiceBytes = 64;

// The alarm list: guarded by RES_ALARMLIST, changed only by the alarm task.
ALARM_SET_MESSAGE* pAlarmSetMessageList[NUMBER_OF_SUPPORTED_ALARMS] = {};
U32 s_u32ActiveAlarmsInList = 0;
// Also the slot number: priorities index the list, and the lowest used index wins.
ALARM_PRIORITY s_CurrentAlarmMessageBeingDisplayed = ALARM_PRIORITY_NONE;

// A stored alarm's texts and custom bursts point here, not into the sender's memory.
struct ALARM_COPIES {
    char acText[ALARM_TEXT_BYTES];
    char acLeft[kChoiceBytes];
    char acRight[kChoiceBytes];
    TONE_BURST InitialTone;
    TONE_BURST ReminderTone;
};
ALARM_COPIES s_aCopies[NUMBER_OF_SUPPORTED_ALARMS];

TIMER_INFO* s_pReminderToneTimer = nullptr;
MBOX s_ToneMailbox = 0;

const SEMA s_aWaitList[] = {SEMA_MBOX_ALARM, SEMA_TIMER_ALARM, SEMA_CLEAR_ALARMS, 0};

class ListLock {
public:
    ListLock() { L_MUTEX_LockWait(RES_ALARMLIST); }
    ~ListLock() { L_MUTEX_Unlock(RES_ALARMLIST); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
};

// Priorities arrive by mail and are used as an index, so they are tested first. The same test
// tells whether an alarm is shown at all.
bool bValidSlot(S32 slot) {
    return slot >= 0 && slot < NUMBER_OF_SUPPORTED_ALARMS;
}

// Copies a text of the current language's form, cut to size bytes and always ended by two zero
// bytes, so that a cut wide text stays terminated.
const char* pcCopyText(char* pDest, U32 size, const char* pSource) {
    if (!pSource) return nullptr;
    memset(pDest, 0, size);
    if (U_WSTRING_bIsUnicodeLanguage()) {
        // A wide character may have one zero byte, so only a pair of zeros ends the text.
        for (U32 i = 0; i + 3 < size && (pSource[i] || pSource[i + 1]); i += 2) {
            pDest[i] = pSource[i];
            pDest[i + 1] = pSource[i + 1];
        }
    } else {
        for (U32 i = 0; i + 2 < size && pSource[i]; i++) pDest[i] = pSource[i];
    }
    return pDest;
}

const TONE_BURST* pCopyBurst(TONE_BURST* pDest, const TONE_BURST* pSource) {
    if (!pSource) return nullptr;
    *pDest = *pSource;
    return pDest;
}

// TONE_USE_CUSTOM without a burst means no tone. vGetHighestPriorityAlarm puts an alarm into this
// state once its first tone has been sent.
bool bHasFirstTone(const ALARM_SET_MESSAGE* p) {
    return p->InitialToneID != TONE_USE_CUSTOM || p->pInitialCustomTone;
}
bool bHasReminder(const ALARM_SET_MESSAGE* p) {
    return p->ReminderToneID != TONE_USE_CUSTOM || p->pReminderCustomTone;
}

void vSendTone(TONE_SEQUENCE tone, const TONE_BURST* pCustom) {
    auto* pMsg = U_MAIL_pNew<MSG_PLAY_TONE>(CMD_ID_PLAY_TONE);
    pMsg->u32Priority = 0;
    pMsg->StandardToneID = tone;
    pMsg->bAlarmTone = TRUE;
    // The burst travels inside the message, as the alarm's own copy may be overwritten before the
    // tone task reads it. A standard tone needs no burst.
    if (pCustom && !T_TONE_pStandardBurst(tone)) {
        pMsg->CustomToneCopy = *pCustom;
        pMsg->pCustomTone = &pMsg->CustomToneCopy;
    }
    U_MAIL_bPost(s_ToneMailbox, pMsg, MSG_PRIORITY_NORMAL);
}

void vStartReminder(U32 ms) {
    // A reminder of unbounded length would come round at once, over and over.
    L_TIMER_Start(s_pReminderToneTimer, ms ? ms : 1000, 0, SEMA_TIMER_ALARM);
}

void vStopReminder() {
    L_TIMER_Stop(s_pReminderToneTimer);
}

void vWithdrawDisplay() {
    s_CurrentAlarmMessageBeingDisplayed = ALARM_PRIORITY_NONE;
    U_VIEW_bUnRegisterLayer(ALARM_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEY_MASK);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Runs with the list lock held after a change of the list. Takes the first used slot; when it
// differs from the shown one, that alarm takes over the display, tone and timer.
void vGetHighestPriorityAlarm() {
    S32 slot = 0;
    while (slot < NUMBER_OF_SUPPORTED_ALARMS && !pAlarmSetMessageList[slot]) slot++;
    if (slot == NUMBER_OF_SUPPORTED_ALARMS) {
        s_u32ActiveAlarmsInList = 0;
        vWithdrawDisplay();
        vStopReminder();
        return;
    }
    // A less urgent newcomer ends here and does not disturb the running reminder: with slot 0
    // shown, an alarm stored in slot 1 waits until 0 is removed.
    if (slot == s_CurrentAlarmMessageBeingDisplayed) return;
    s_CurrentAlarmMessageBeingDisplayed = (ALARM_PRIORITY)slot;
    vStopReminder();
    ALARM_SET_MESSAGE* p = pAlarmSetMessageList[slot];
    if (bHasFirstTone(p)) {
        vSendTone(p->InitialToneID, p->pInitialCustomTone);
        // The first reminder waits for the length of the first tone plus a second: a 2500 ms tone
        // gives 3500 ms. The timer alarm waits for the length of its reminder tone instead.
        if (bHasReminder(p)) {
            if (slot == TIMER_ALARM)
                vStartReminder(T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone));
            else
                vStartReminder(T_TONE_u32CalculateToneLength(p->InitialToneID, p->pInitialCustomTone) + 1000);
        }
        // Marks the first tone as sent. If a more urgent alarm covers this one and then goes, it
        // comes back with only its reminder, a second later.
        p->InitialToneID = TONE_USE_CUSTOM;
        p->pInitialCustomTone = nullptr;
    } else if (bHasReminder(p)) {
        vStartReminder(1000);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// The list lock is held. The cancel callback is the caller's business.
void vRemoveAlarm(S32 slot) {
    if (!pAlarmSetMessageList[slot]) return;
    H_MEMORY_vDumpMail(&pAlarmSetMessageList[slot]->header.msghdr);
    pAlarmSetMessageList[slot] = nullptr;
    if (slot == s_CurrentAlarmMessageBeingDisplayed) vStopReminder();
    // The last alarm takes the layer and keys with it. Otherwise the next slot is chosen, which
    // changes nothing when the removed alarm was not the shown one.
    if (s_u32ActiveAlarmsInList <= 1) {
        s_u32ActiveAlarmsInList = 0;
        vWithdrawDisplay();
    } else {
        s_u32ActiveAlarmsInList--;
        vGetHighestPriorityAlarm();
    }
    H_DATABASE_bUpdateEverythingU32(FCC("HACH"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// True when the request was stored (the task keeps it); false when it is to be released.
bool bStoreAlarm(ALARM_SET_MESSAGE* p, bool bExtended) {
    if (!bValidSlot(p->Priority)) {
        log_me("[%d]%s: alarm priority %d refused", __LINE__, "T_ALARM_vMain", (int)p->Priority);
        return false;
    }
    // Without a system state the request is refused. In the inline test it is answered at once
    // through its cancel callback and nothing is shown.
    U32 state = 0;
    if (!H_DATABASE_bFetchU32(FCC("CCST"), &state)) return false;
    if (state == STATE_INLINE_TEST) {
        if (p->pFunctionAlarmCancel) p->pFunctionAlarmCancel();
        return false;
    }
    ListLock lock;
    const S32 slot = p->Priority;
    // A second alarm of the same priority replaces the first, whose cancel callback runs with the
    // list lock held. Removing the old one first also makes the new one count as newly shown, so
    // its first tone plays if it is the most urgent.
    if (ALARM_SET_MESSAGE* pOld = pAlarmSetMessageList[slot]) {
        if (pOld->pFunctionAlarmCancel) pOld->pFunctionAlarmCancel();
        vRemoveAlarm(slot);
    }
    p->bExtended = bExtended;
    // Only the extended command may bring choices; in a plain request those fields are cleared, so
    // the drawing and key code find none.
    if (!bExtended) {
        p->pLeftChoice = nullptr;
        p->pRightChoice = nullptr;
        p->pFunctionCbLeftKeyAction = nullptr;
        p->pFunctionCbRightKeyAction = nullptr;
    }
    ALARM_COPIES& c = s_aCopies[slot];
    // The sender's pointers are followed here for the last time; from now on the message points
    // into this slot's copies.
    p->pMessageString = pcCopyText(c.acText, sizeof c.acText, p->pMessageString);
    p->pLeftChoice = pcCopyText(c.acLeft, sizeof c.acLeft, p->pLeftChoice);
    p->pRightChoice = pcCopyText(c.acRight, sizeof c.acRight, p->pRightChoice);
    p->pInitialCustomTone = pCopyBurst(&c.InitialTone, p->pInitialCustomTone);
    p->pReminderCustomTone = pCopyBurst(&c.ReminderTone, p->pReminderCustomTone);
    pAlarmSetMessageList[slot] = p;
    // Layer and keys are registered for the first alarm and kept while others join;
    // vWithdrawDisplay takes them back with the last.
    if (s_u32ActiveAlarmsInList == 0 && s_CurrentAlarmMessageBeingDisplayed != TIMER_ALARM) {
        U_VIEW_bRegisterLayer(vDrawCurrentAlarm, ALARM_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
        U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_KEY_MASK, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
    }
    s_u32ActiveAlarmsInList++;
    vGetHighestPriorityAlarm();
    return true;
}

// An empty slot is no error: vRemoveAlarm returns at once. The alarm's cancel callback is not
// called on this path.
void vClearAlarm(const ALARM_CLEAR_MESSAGE* p) {
    if (!bValidSlot(p->Priority)) return;
    ListLock lock;
    vRemoveAlarm(p->Priority);
}

void vClearAll() {
    {
        ListLock lock;
        for (S32 slot = 0; slot < NUMBER_OF_SUPPORTED_ALARMS; slot++) vRemoveAlarm(slot);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vReminder() {
    ListLock lock;
    const S32 slot = s_CurrentAlarmMessageBeingDisplayed;
    if (!bValidSlot(slot) || !pAlarmSetMessageList[slot]) return;
    const ALARM_SET_MESSAGE* p = pAlarmSetMessageList[slot];
    if (!bHasReminder(p)) return;
    BOOLEAN bStandby = FALSE;
    // A reminder brings the display out of standby, so the alarm can be seen.
    if (H_DATABASE_bFetchBoolean(FCC("CSBM"), &bStandby) && bStandby) T_DISPLAY_vStandbyMode(FALSE);
    vSendTone(p->ReminderToneID, p->pReminderCustomTone);
    // The next reminder is due after the length of this one: an 1800 ms tone repeats every 1800
    // ms.
    vStartReminder(T_TONE_u32CalculateToneLength(p->ReminderToneID, p->pReminderCustomTone));
}

// Decides under the list lock what the key means, but passes it on only after the lock is
// released. With an alarm shown the key acts on it; otherwise it goes to the timer dialog or just
// clicks.
void vHandleKey(const MSG_KEY_CHANGE* pKey) {
    bool bToTimer = false;
    bool bPassOn = false;
    {
        ListLock lock;
        const S32 shown = s_CurrentAlarmMessageBeingDisplayed;
        if (bValidSlot(shown) && shown != TIMER_ALARM && pAlarmSetMessageList[shown]) {
            // Releases reach the task only while the timer dialog takes the cursor pad; they
            // acknowledge nothing.
            if (pKey->state == KEY_UP) return;
            ALARM_SET_MESSAGE* p = pAlarmSetMessageList[shown];
            if (!p->bExtended && shown == NAV_UI_ALARM) {
                // A navigation note or error tells the outcome of what the user just did; the next
                // key puts it away and still does what its label says, unless another alarm now
                // holds the keys or the timer dialog is open.
                if (p->pFunctionAlarmCancel) p->pFunctionAlarmCancel();
                vRemoveAlarm(shown);
                // Removal may have put another alarm on show; then the key ends here and does not
                // act on that one.
                bPassOn = !bValidSlot(s_CurrentAlarmMessageBeingDisplayed) && !T_ALARM_bTimerSetupOpen();
                if (!bPassOn) L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
            } else if (!p->bExtended) {
                L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
                if (p->pFunctionAlarmCancel) p->pFunctionAlarmCancel();
                vRemoveAlarm(shown);
            } else if (pKey->key == KEYBIT_CURSOR &&
                       (pKey->cursor == CURSOR_WEST || pKey->cursor == CURSOR_EAST)) {
                L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
                // West and east put the alarm away even when no callback is set for that side.
                const ALARM_CALLBACK cb =
                    pKey->cursor == CURSOR_WEST ? p->pFunctionCbLeftKeyAction : p->pFunctionCbRightKeyAction;
                if (cb) cb();
                if (bValidSlot(s_CurrentAlarmMessageBeingDisplayed))
                    vRemoveAlarm(s_CurrentAlarmMessageBeingDisplayed);
            } else {
                L_SEMA_Signal(SEMA_KEYCLICK_BAD);
            }
            if (!bPassOn) return;
        } else {
            bToTimer = shown == TIMER_ALARM || T_ALARM_bTimerSetupOpen();
        }
    }
    // After the keys were withdrawn, so that the release of a key still held follows the press.
    if (bPassOn)
        U_KEYBOARD_bPassKeyOn(M_ALARM, pKey);
    else if (bToTimer)
        T_ALARM_vTimerHandleKey(pKey);
    else if (pKey->state != KEY_UP)
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// Releases the stored messages without the display and database updates of vRemoveAlarm, and calls
// no cancel callback.
void vShutdown() {
    ListLock lock;
    for (S32 slot = 0; slot < NUMBER_OF_SUPPORTED_ALARMS; slot++) {
        if (!pAlarmSetMessageList[slot]) continue;
        H_MEMORY_vDumpMail(&pAlarmSetMessageList[slot]->header.msghdr);
        pAlarmSetMessageList[slot] = nullptr;
        if (s_u32ActiveAlarmsInList) s_u32ActiveAlarmsInList--;
    }
}

void vFactoryReset() {
    T_ALARM_vTimerFactoryReset();
    // Keys, types and values match by index: SATP, the third, is set to -41.0 as a temperature.
    const FOURCHARID kFloatKeys[] = {FCC("SDA1"), FCC("SDA2"), FCC("SATP"), FCC("SWTP"), FCC("SAI1")};
    const DATA_TYPE kFloatTypes[] = {D_DEPTH, D_DEPTH, D_TEMPERATURE, D_TEMPERATURE, D_PERCENT};
    const float kFloatValues[] = {0.0f, 0.0f, -41.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; i++)
        H_DATABASE_bUpdateEverythingFloat(kFloatKeys[i], kFloatValues[i], P_NORMAL, kFloatTypes[i], nullptr,
                                          DB_NO_TIMEOUT);
    const FOURCHARID kU32Keys[] = {FCC("SAI2"), FCC("SAI4"), FCC("SAI5"), FCC("SAI6"), FCC("SAI7"),
                                   FCC("SAI8"), FCC("SAI9"), FCC("SAIA"), FCC("SAIC")};
    for (FOURCHARID key : kU32Keys)
        H_DATABASE_bUpdateEverythingU32(key, 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NO_TIMEOUT);
}

// True when the message is kept as a stored alarm.
bool bHandleMessage(GENERIC_MESSAGE* pMsg, bool* pbAccepting) {
    switch (pMsg->Cmd) {
        case CMD_ID_SHUTDOWN:
            vShutdown();
            *pbAccepting = false;
            return false;
        case CMD_ID_RESET_POS:
            if (*pbAccepting) vFactoryReset();
            return false;
        case CMD_ID_KEY_CHANGE:
            if (*pbAccepting) vHandleKey(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
            return false;
        case CMD_ID_SET_ALARM:
        case CMD_ID_SET_EXT_ALARM:
            // After shutdown the result is false, so the caller releases the request unstored.
            return *pbAccepting &&
                   bStoreAlarm(reinterpret_cast<ALARM_SET_MESSAGE*>(pMsg), pMsg->Cmd == CMD_ID_SET_EXT_ALARM);
        case CMD_ID_CLEAR_ALARM:
            if (*pbAccepting) vClearAlarm(reinterpret_cast<ALARM_CLEAR_MESSAGE*>(pMsg));
            return false;
        default:
            return false;
    }
}

}  // namespace

ALARM_PRIORITY T_ALARM_eShownAlarm(void) {
    ListLock lock;
    return s_CurrentAlarmMessageBeingDisplayed;
}

U32 T_ALARM_u32AlarmCount(void) {
    ListLock lock;
    return s_u32ActiveAlarmsInList;
}

BOOLEAN T_ALARM_bShownText(char* pOut, U32 size) {
    ListLock lock;
    const S32 slot = s_CurrentAlarmMessageBeingDisplayed;
    if (!bValidSlot(slot) || !pAlarmSetMessageList[slot] || !pAlarmSetMessageList[slot]->pMessageString ||
        size < 2)
        return FALSE;
    // The source is a slot copy of ALARM_TEXT_BYTES, so no more is read. A size of 20 copies up to
    // 20 bytes and then ends the text over the last two.
    memcpy(pOut, pAlarmSetMessageList[slot]->pMessageString, std::min(size, ALARM_TEXT_BYTES));
    pOut[size - 1] = pOut[size - 2] = 0;
    return TRUE;
}

// TRUE means posted, not shown: the task may still refuse the alarm. pText is passed by pointer
// and copied when the task stores it, so it has to stay valid until then.
BOOLEAN T_ALARM_bRaise(ALARM_PRIORITY ePriority, const char* pText, TONE_SEQUENCE eInitialTone,
                       TONE_SEQUENCE eReminderTone, ALARM_CALLBACK pCancel) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TALR"));
    if (!mbox) return FALSE;
    auto* p = U_MAIL_pNew<ALARM_SET_MESSAGE>(CMD_ID_SET_ALARM);
    p->Priority = ePriority;
    p->pMessageString = pText;
    p->InitialToneID = eInitialTone;
    p->ReminderToneID = eReminderTone;
    p->pFunctionAlarmCancel = pCancel;
    return U_MAIL_bPost(mbox, p, MSG_PRIORITY_NORMAL);
}

BOOLEAN T_ALARM_bClear(ALARM_PRIORITY ePriority) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TALR"));
    if (!mbox) return FALSE;
    auto* p = U_MAIL_pNew<ALARM_CLEAR_MESSAGE>(CMD_ID_CLEAR_ALARM);
    p->Priority = ePriority;
    return U_MAIL_bPost(mbox, p, MSG_PRIORITY_NORMAL);
}

void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
    // Keeps the alarm task from releasing the message while it is being drawn.
    ListLock lock;
    const S32 slot = s_CurrentAlarmMessageBeingDisplayed;
    if (!bValidSlot(slot) || !pAlarmSetMessageList[slot]) return;
    const ALARM_SET_MESSAGE* p = pAlarmSetMessageList[slot];
    if (!p->pMessageString) return;
    if (!p->bExtended) {
        U_DIALOG_vDrawDialogAlarm(pBitmap, p->pMessageString);
        return;
    }
    U_DIALOG_vDrawDialogWithConfirm(
        pBitmap, Confirm[nCurrentLanguage()], p->pMessageString, U_MENU_pRegular17(), p->pLeftChoice,
        p->pRightChoice, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, p->pFunctionCbLeftKeyAction != nullptr,
        p->pFunctionCbRightKeyAction != nullptr, FALSE, 0);
}

void T_ALARM_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", 584, "T_ALARM_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_alarm.c", 982, "Somebody else registered the Alarm Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    H_DATABASE_bUpdateEverythingU32(FCC("HACH"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // vSendTone posts to this mailbox without a check, so no mail is taken before the tone task
    // has registered it.
    while (!(s_ToneMailbox = U_MAIL_mbxTaskMailbox(FCC("TTON")))) {
        L_TASK_Deactivate();
        usleep(1000);
        L_TASK_Activate();
    }
    s_pReminderToneTimer = L_TIMER_Allocate();
    if (!s_pReminderToneTimer) {
        ERROR_error("t_alarm.c", 1006, "Unable to allocate an Alarm Timer");
        U_RESET_vReset(FALSE, FALSE);
    }
    L_SEMA_SetPending(SEMA_CLEAR_ALARMS);
    T_ALARM_vTimerStart();
    bool bAccepting = true;
    for (;;) {
        switch (L_SEMA_WaitMultiple(s_aWaitList)) {
            case SEMA_MBOX_ALARM:
                while (MsgHeader* pMsg = L_MBOX_Receive(M_ALARM)) {
                    // A stored alarm stays alive in the list; other messages are released here.
                    if (!bHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg), &bAccepting))
                        H_MEMORY_vDumpMail(pMsg);
                }
                break;
            case SEMA_TIMER_ALARM:
                if (bAccepting) vReminder();
                break;
            case SEMA_CLEAR_ALARMS:
                vClearAll();
                break;
            default:
                ERROR_error("t_alarm.c", 953, "Invalid event");
                U_RESET_vReset(FALSE, FALSE);
        }
    }
}

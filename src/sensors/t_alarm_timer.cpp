// The countdown timer of the alarm module: its menu items, its two dialogs and its keys.

#include <stdio.h>

#include <atomic>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "menu/u_menu_fonts.h"
#include "menu/u_menu_icons.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/h_tick.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "sensors/t_alarm_internal.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_sensors.h"
#include "texts/u_text_startup.h"
#include "view/u_view.h"

namespace {

enum TIMER_ITEM : U32 {
    ITEM_HOURS = 0,
    ITEM_MINUTES = 1,
    ITEM_SECONDS = 2,
    ITEM_SAVE_AND_START = 3,
    ITEM_SAVE_AND_CLOSE = 4,
    ITEM_NUM_OF_ITEMS = 5
};

constexpr U32 kMaxHours = 23;
constexpr U32 kMaxMinutes = 59;
constexpr U32 kMaxSeconds = 59;
constexpr U32 kConfirmSeconds = 30;
constexpr U32 kSetupKeys = 1006;  // every key but power and the cursor pad

// All guarded by RES_ALARM: the alarm, menu, info and view tasks all reach them.
U32 s_u32TimerValue = 0;
U32 s_u32TimerValueHours = 0;
U32 s_u32TimerValueMinutes = 0;
U32 s_u32TimerValueSeconds = 0;
U32 s_u32TimerValueOld = 0;
U32 s_u32StartTimer = 0;
U32 s_u32ExceedTimer = 0;
BOOLEAN s_bTimerLaunched = FALSE;
BOOLEAN s_bTimerToConfirm = FALSE;
BOOLEAN s_bTimerDisplayed = FALSE;
BOOLEAN s_bExitWarning = FALSE;
U32 s_u8TimerHighlightItem = ITEM_HOURS;
BOOLEAN s_bCursorPressed = FALSE;
CURSOR_POSITION s_cpCursorPosition = CURSOR_ILLEGAL;
U8 ConfirmTimer = 0;
U8 u8steps = 0;
BOOLEAN s_bMenuShowsStop = FALSE;

std::atomic<U32 (*)(void)> s_pfnNow{H_TICK_u32ReadFreeRunningTimerInMilliSeconds};

class TimerLock {
public:
    TimerLock() { L_MUTEX_LockWait(RES_ALARM); }
    ~TimerLock() { L_MUTEX_Unlock(RES_ALARM); }
    TimerLock(const TimerLock&) = delete;
    TimerLock& operator=(const TimerLock&) = delete;
};

U32 now() {
    return s_pfnNow.load()();
}

U32 lang() {
    return (U32)nCurrentLanguage();
}

void vRecompute() {
    s_u32TimerValue = s_u32TimerValueHours * 3600 + s_u32TimerValueMinutes * 60 + s_u32TimerValueSeconds;
}

void vSplit(U32 duration) {
    s_u32TimerValue = duration;
    s_u32TimerValueHours = duration / 3600;
    s_u32TimerValueMinutes = (duration / 60) % 60;
    s_u32TimerValueSeconds = duration % 60;
}

void vPublishRemaining(S32 seconds) {
    H_DATABASE_bUpdateEverythingS32(FCC("ITAW"), seconds, P_NORMAL, D_TIME, nullptr, 0);
}

void vPublishStored(U32 seconds) {
    H_DATABASE_bUpdateEverythingU32(FCC("STAW"), seconds, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
}

void vMenuStartStop(BOOLEAN bStop) {
    if (bStop == s_bMenuShowsStop) return;
    s_bMenuShowsStop = bStop;
    U_MENU_bUnregisterMainMenuItem(bStop ? Sensors_Start_Timer : Sensors_Stop_Timer, Alarms);
    U_MENU_bRegisterMainActionMenu(bStop ? Sensors_Stop_Timer : Sensors_Start_Timer, Alarms,
                                   MENU_ALARM_TIMER_START, bStop ? T_ALARM_vClearTimer : T_ALARM_vStartTimer,
                                   FALSE, M_BASIC);
}

void vLaunch() {
    s_u32StartTimer = now();
    s_u32ExceedTimer = s_u32StartTimer + s_u32TimerValue * 1000;
    vMenuStartStop(TRUE);
    s_bTimerLaunched = TRUE;
}

void vCloseExpiry() {
    U_VIEW_bUnRegisterLayer(ALARM_TIMER_WARNING_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEY_MASK);
}

void vCloseSetup() {
    s_bTimerDisplayed = FALSE;
    U_VIEW_bUnRegisterLayer(ALARM_TIMER_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEY_MASK);
}

void vSaveAndClose() {
    s_bTimerDisplayed = FALSE;
    s_bExitWarning = FALSE;
    vPublishRemaining((S32)s_u32TimerValue);
    vPublishStored(s_u32TimerValue);
    U_VIEW_bUnRegisterLayer(ALARM_TIMER_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEY_MASK);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

// One step of the highlighted value; false at its limit or on another row.
bool bStep(bool bUp) {
    U32* pValue = nullptr;
    U32 max = 0;
    switch (s_u8TimerHighlightItem) {
        case ITEM_HOURS:
            pValue = &s_u32TimerValueHours;
            max = kMaxHours;
            break;
        case ITEM_MINUTES:
            pValue = &s_u32TimerValueMinutes;
            max = kMaxMinutes;
            break;
        case ITEM_SECONDS:
            pValue = &s_u32TimerValueSeconds;
            max = kMaxSeconds;
            break;
        default:
            return false;
    }
    if (bUp ? *pValue >= max : *pValue == 0) return false;
    *pValue += bUp ? 1 : (U32)-1;
    vRecompute();
    return true;
}

void vClick(bool bGood) {
    L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

// The lock is held.
void vExpiryKey(const MSG_KEY_CHANGE* pKey) {
    if (pKey->key == KEYBIT_EXIT) return;
    if (pKey->key != KEYBIT_CURSOR) return vClick(false);
    switch (pKey->cursor) {
        case CURSOR_EAST:  // repeat
            vCloseExpiry();
            T_ALARM_bClear(TIMER_ALARM);
            if (s_u32TimerValue == 0) {
                vClick(false);
            } else {
                vClick(true);
                vLaunch();
            }
            s_bTimerToConfirm = FALSE;
            return;
        case CURSOR_WEST:  // clear
            T_ALARM_vClearTimer();
            return;
        case CURSOR_NORTH:
        case CURSOR_SOUTH:
            return vClick(false);
        default:
            s_cpCursorPosition = CURSOR_ILLEGAL;
            return vClick(false);
    }
}

void vSetupKey(const MSG_KEY_CHANGE* pKey) {
    if (pKey->key == KEYBIT_EXIT) {
        if (s_bExitWarning) return vClick(false);
        vClick(true);
        if (s_u32TimerValue == s_u32TimerValueOld)
            vCloseSetup();
        else
            s_bExitWarning = TRUE;
        return;
    }
    if (pKey->key != KEYBIT_CURSOR) return vClick(false);
    switch (pKey->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            if (s_bExitWarning) return vClick(false);
            s_cpCursorPosition = pKey->cursor;
            const bool bNorth = pKey->cursor == CURSOR_NORTH;
            if (bNorth ? s_u8TimerHighlightItem > ITEM_HOURS : s_u8TimerHighlightItem < ITEM_SAVE_AND_CLOSE) {
                s_u8TimerHighlightItem += bNorth ? (U32)-1 : 1;
                return vClick(true);
            }
            return vClick(false);
        }
        case CURSOR_EAST:
            s_cpCursorPosition = CURSOR_EAST;
            if (s_bExitWarning) return vSaveAndClose();
            if (s_u8TimerHighlightItem <= ITEM_SECONDS) return vClick(bStep(true));
            if (s_u8TimerHighlightItem == ITEM_SAVE_AND_START) {
                if (s_u32TimerValue == 0) return vClick(false);
                vCloseSetup();
                T_ALARM_vStartTimer();
                vPublishStored(s_u32TimerValue);
                return;
            }
            return vSaveAndClose();
        case CURSOR_WEST:
            s_cpCursorPosition = CURSOR_WEST;
            if (s_bExitWarning) {
                vSplit(s_u32TimerValueOld);
                s_bExitWarning = FALSE;
                vCloseSetup();
                return vClick(true);
            }
            if (s_u8TimerHighlightItem <= ITEM_SECONDS) return vClick(bStep(false));
            return vClick(false);
        default:
            s_cpCursorPosition = CURSOR_ILLEGAL;
            return vClick(false);
    }
}

void vDrawRow(BITMAP* pBitmap, S32 x0, S32 bottom, U32 item, MENU_TEXT label, S32 value) {
    const U32 l = lang();
    const bool bHighlighted = s_u8TimerHighlightItem == item;
    const FONT_DEF* pRegular = U_MENU_pRegular17();
    const FONT_DEF* pBold = U_MENU_pBold17();
    POINT at = {x0 + 11, bottom + 54 - (S32)G_FONTS_u32GetHeight(pRegular)};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &at, pRegular, (const BYTE*)label[l]);
    POINT from = {x0 + 11, bottom};
    POINT to = {x0 + 399, bottom};
    G_LINE_vDraw(pBitmap, COLOR_colEntry(236), &from, &to);
    if (value >= 0) {
        char text[32];
        snprintf(text, sizeof text, "%d", (int)value);
        U_WSTRING_vReplaceNarrowWithWide(text);
        const S32 width = (S32)G_STRING_u32GetWidth(pBold, (const BYTE*)text);
        if (!bHighlighted) {
            POINT v = {x0 + 399 - width, bottom + 8};
            G_STRING_vPut(pBitmap, COLOR_colEntry(241), &v, pBold, (const BYTE*)text);
        } else {
            const U32 max = item == ITEM_HOURS ? kMaxHours : kMaxMinutes;
            POINT v = {x0 + (410 - width) / 2, bottom + 10};
            if (value > 0) {
                POINT a = {v.x - (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Selection_Arrow_Left) - 4, bottom + 12};
                G_ICON_vPut(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, &a);
            }
            G_STRING_vPut(pBitmap, COLOR_colEntry(35), &v, pBold, (const BYTE*)text);
            if ((U32)value < max) {
                POINT a = {v.x + 4, bottom + 12};
                G_ICON_vPut(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, &a);
            }
        }
    } else if (bHighlighted) {
        POINT a = {x0 + 399 - (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow), bottom + 12};
        G_ICON_vPut(pBitmap, &Zvl_Zorvu_Action_Arrow, &a);
    }
    if (bHighlighted)
        for (S32 i = 0; i < 3; i++) {
            POINT corner = {x0 + 1 + i, bottom + i};
            G_BOX_vDraw(pBitmap, COLOR_colEntry(241), &corner, 408 - 2 * i, 54 - 2 * i);
        }
}

// The accelerated stepping while the cursor pad is held east or west; the lock is held.
void vAccelerate() {
    const bool bHeld = s_bCursorPressed &&
                       (s_cpCursorPosition == CURSOR_EAST || s_cpCursorPosition == CURSOR_WEST) &&
                       s_u8TimerHighlightItem <= ITEM_SECONDS;
    if (!bHeld) {
        u8steps = 0;
        return;
    }
    if (u8steps < 255) u8steps++;
    if (u8steps <= 3) return;
    for (U32 i = 0; i < (U32)u8steps / 5 + 1; i++) bStep(s_cpCursorPosition == CURSOR_EAST);
}

}  // namespace

void T_ALARM_vSetTimerClock(U32 (*pfnNow)(void)) {
    s_pfnNow = pfnNow ? pfnNow : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

ALARM_TIMER_STATE T_ALARM_sTimerState(void) {
    TimerLock lock;
    return {s_u32TimerValue,        s_u32TimerValueHours, s_u32TimerValueMinutes, s_u32TimerValueSeconds,
            s_bTimerLaunched,       s_bTimerToConfirm,    s_bTimerDisplayed,      s_bExitWarning,
            s_u8TimerHighlightItem, ConfirmTimer};
}

BOOLEAN T_ALARM_bTimerSetupOpen(void) {
    TimerLock lock;
    return s_bTimerDisplayed;
}

void T_ALARM_vTimerStart(void) {
    TimerLock lock;
    U_MENU_bRegisterMainActionMenu(Sensors_Timer_Setup, Alarms, MENU_ALARM_TIMER_SETUP, T_ALARM_vInitTimer,
                                   FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(Sensors_Start_Timer, Alarms, MENU_ALARM_TIMER_START, T_ALARM_vStartTimer,
                                   FALSE, M_BASIC);
    s_bMenuShowsStop = FALSE;
    U32 stored = 0;
    vSplit(H_DATABASE_bFetchU32(FCC("STAW"), &stored) ? stored : 0);
    // A value stored by another build may be out of range: keep to what the dialog can show.
    if (s_u32TimerValueHours > kMaxHours) vSplit(kMaxHours * 3600 + kMaxMinutes * 60 + kMaxSeconds);
}

void T_ALARM_vInitTimer(void) {
    TimerLock lock;
    U_MENU_vClearMenus();
    s_u8TimerHighlightItem = ITEM_HOURS;
    s_bTimerDisplayed = TRUE;
    s_bExitWarning = FALSE;
    s_u32TimerValueOld = s_u32TimerValue;
    U_VIEW_bRegisterLayer(T_ALARM_vDrawTimer, ALARM_TIMER_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    U_KEYBOARD_bRegisterKeys(M_ALARM, kSetupKeys, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
    U_KEYBOARD_bRegisterKeys(M_ALARM, KEYBIT_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
}

void T_ALARM_vStartTimer(void) {
    TimerLock lock;
    if (s_u32TimerValue == 0) {
        vClick(false);
        return;
    }
    vClick(true);
    vLaunch();
}

void T_ALARM_vClearTimer(void) {
    TimerLock lock;
    vClick(true);
    vPublishRemaining((S32)s_u32TimerValue);
    vCloseExpiry();
    vMenuStartStop(FALSE);
    if (s_bTimerToConfirm) T_ALARM_bClear(TIMER_ALARM);
    s_bTimerToConfirm = FALSE;
    s_bTimerLaunched = FALSE;
}

void T_ALARM_vRegisterHooks(void) {
    T_INFO_vSetAlarmTimerCheckHook(T_ALARM_vCheckTimer);
}

void T_ALARM_vCheckTimer(void) {
    TimerLock lock;
    if (s_bTimerLaunched) {
        const U32 t = now();
        const bool bRunning = s_u32ExceedTimer >= s_u32StartTimer
                                  ? t >= s_u32StartTimer && t <= s_u32ExceedTimer
                                  : t >= s_u32StartTimer || t <= s_u32ExceedTimer;
        if (bRunning) {
            vPublishRemaining((S32)((s_u32ExceedTimer - t) / 1000));
            return;
        }
        s_bTimerLaunched = FALSE;
        ConfirmTimer = 0;
        U_VIEW_bRegisterLayer(T_ALARM_vDrawTimerWarning, ALARM_TIMER_WARNING_LAYER, USED_BY_ALL, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
        U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_KEY_MASK, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
        s_bTimerToConfirm = TRUE;
        T_ALARM_bRaise(TIMER_ALARM, nullptr, TONE_ALARM_ALERT, TONE_ALARM_ALERT, nullptr);
        return;
    }
    if (!s_bTimerToConfirm) return;
    if (ConfirmTimer < kConfirmSeconds) {
        ConfirmTimer++;
        return;
    }
    vPublishRemaining((S32)s_u32TimerValue);
    vCloseExpiry();
    vMenuStartStop(FALSE);
    T_ALARM_bClear(TIMER_ALARM);
    s_bTimerToConfirm = FALSE;
    s_bTimerLaunched = FALSE;
    ConfirmTimer = 0;
}

void T_ALARM_vTimerHandleKey(const MSG_KEY_CHANGE* pKey) {
    TimerLock lock;
    if (pKey->key == KEYBIT_CURSOR) {
        s_bCursorPressed = TRUE;
        if (pKey->cursor == CURSOR_UP || pKey->state == KEY_UP) {
            s_bCursorPressed = FALSE;
            s_cpCursorPosition = CURSOR_ILLEGAL;
            return;
        }
    }
    if (s_bTimerToConfirm)
        vExpiryKey(pKey);
    else if (s_bTimerDisplayed)
        vSetupKey(pKey);
}

void T_ALARM_vTimerFactoryReset(void) {
    TimerLock lock;
    vPublishStored(0);
    U32 stored = 1;
    if (!H_DATABASE_bFetchU32(FCC("STAW"), &stored) || stored != 0) return;
    vPublishRemaining(0);
    vCloseExpiry();
    vMenuStartStop(FALSE);
    if (s_bTimerToConfirm) T_ALARM_bClear(TIMER_ALARM);
    vSplit(0);
    s_u32TimerValueOld = 0;
    s_u32StartTimer = 0;
    s_u32ExceedTimer = 0;
    s_bTimerLaunched = FALSE;
    s_bTimerToConfirm = FALSE;
}

void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
    TimerLock lock;
    if (!s_bTimerDisplayed) return;
    vAccelerate();
    const S32 xOrigin = (S32)T_INFO_u32XOrigin();
    const S32 x0 = xOrigin + (390 - xOrigin) / 2;
    T_MENU_vDrawMaskBackground(pBitmap);
    POINT frame = {x0, 170};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(237), &frame, 410, 310);
    G_BOX_vDraw(pBitmap, COLOR_colEntry(32), &frame, 410, 310);
    POINT bar = {x0 + 1, 440};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(238), &bar, 408, 38);
    POINT a = {x0 + 1, 440}, b = {x0 + 408, 440};
    G_LINE_vDraw(pBitmap, COLOR_colEntry(239), &a, &b);
    a.y = b.y = 477;
    G_LINE_vDraw(pBitmap, COLOR_colEntry(236), &a, &b);
    POINT title = {x0 + 11, 452};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &title, U_MENU_pBold17(),
                  (const BYTE*)Sensors_Timer_Setup[lang()]);
    vDrawRow(pBitmap, x0, 386, ITEM_HOURS, Sensors_Hours, (S32)s_u32TimerValueHours);
    vDrawRow(pBitmap, x0, 332, ITEM_MINUTES, Sensors_Minutes, (S32)s_u32TimerValueMinutes);
    vDrawRow(pBitmap, x0, 278, ITEM_SECONDS, Sensors_Seconds, (S32)s_u32TimerValueSeconds);
    vDrawRow(pBitmap, x0, 224, ITEM_SAVE_AND_START, Sensors_Start, -1);
    vDrawRow(pBitmap, x0, 170, ITEM_SAVE_AND_CLOSE, Save, -1);
    if (s_bExitWarning)
        U_DIALOG_vDrawDialogWithConfirm(pBitmap, Confirm[lang()], Save_Changes[lang()], U_MENU_pRegular17(),
                                        No[lang()], Yes[lang()], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER,
                                        TRUE, TRUE, FALSE, 0);
}

void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
    const U32 l = lang();
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, Confirm[l], Sensors_Timer_Alarm[l], U_MENU_pRegular17(),
                                    Sensors_Clear[l], Sensors_Repeat[l], JUSTIFICATION_CENTER,
                                    JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
}

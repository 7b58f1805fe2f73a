#pragma once
// The alarm task ("TALR", mailbox 20): collects the alarms of the whole system, one per
// ALARM_PRIORITY slot, shows the most important one as a banner or a choice dialog over every
// view, sounds its tones through the tone task and removes it when the user presses a key.
// It also hosts the countdown timer, whose expiry is itself an alarm.

#include "graphics/g_types.h"
#include "runtime/alarm_message.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "sensors/t_tone.h"

struct WINDOW_SPECIFICATION;

void T_ALARM_vMain(void);

// Mail to the alarm task ("TALR"); false when it is absent. The set request's texts are in the
// current language; pCancel may be null.
BOOLEAN T_ALARM_bRaise(ALARM_PRIORITY ePriority, const char* pText, TONE_SEQUENCE eInitialTone,
                       TONE_SEQUENCE eReminderTone, ALARM_CALLBACK pCancel);
BOOLEAN T_ALARM_bClear(ALARM_PRIORITY ePriority);

// The slot shown, -1 when none. Takes the alarm list lock.
ALARM_PRIORITY T_ALARM_eShownAlarm(void);
// Number of stored alarms. Takes the alarm list lock.
U32 T_ALARM_u32AlarmCount(void);
// Copies the shown alarm's text (its stored copy) into pOut, at most size bytes, terminated;
// false when no alarm with a text is shown. Takes the alarm list lock.
BOOLEAN T_ALARM_bShownText(char* pOut, U32 size);

// Render callback of ALARM_LAYER; runs in the view task.
void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);

// The countdown timer. Its state is locked by RES_ALARM, so the menu, info, view and alarm tasks
// may call these.
void T_ALARM_vInitTimer(void);   // menu action "Timer Setup"
void T_ALARM_vStartTimer(void);  // menu action "Start Timer"
void T_ALARM_vClearTimer(void);  // menu action "Stop Timer", and "Clear" in the expiry dialog
// Called once a second by the info task: counts down, raises the expiry, ends an unanswered one.
void T_ALARM_vCheckTimer(void);
// Hands down what lower folders ask of the alarm task (the info task's timer check). Main calls it
// before any task starts.
void T_ALARM_vRegisterHooks(void);
void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
// The millisecond counter the timer runs on; null restores the free-running one. For tests.
void T_ALARM_vSetTimerClock(U32 (*pfnNow)(void));

// Countdown timer state as the dialogs show it.
struct ALARM_TIMER_STATE {
    U32 u32Duration;  // seconds
    U32 u32Hours, u32Minutes, u32Seconds;
    BOOLEAN bLaunched;     // running
    BOOLEAN bToConfirm;    // expired, the expiry dialog waits
    BOOLEAN bDisplayed;    // the set-up dialog is open
    BOOLEAN bExitWarning;  // the set-up dialog asks "Save Changes?"
    U32 u32Highlight;      // TIMER_ITEM
    U32 u32ConfirmSeconds;
};
ALARM_TIMER_STATE T_ALARM_sTimerState(void);

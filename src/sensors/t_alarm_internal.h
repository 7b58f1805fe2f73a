#pragma once
// What the alarm list and the countdown timer of the alarm module share.

#include "sensors/t_alarm.h"
#include "view/u_keyboard.h"

// Every key but power: what the alarm task takes while an alarm or a timer dialog is up.
constexpr U32 ALARM_KEY_MASK = 1022;

// At the alarm task's start: the timer's menu items and its stored duration.
void T_ALARM_vTimerStart(void);
// Factory reset of the timer (in the alarm task).
void T_ALARM_vTimerFactoryReset(void);
// A key for the timer's dialogs (in the alarm task, no alarm list lock held).
void T_ALARM_vTimerHandleKey(const MSG_KEY_CHANGE* pKey);
// The set-up dialog is open.
BOOLEAN T_ALARM_bTimerSetupOpen(void);

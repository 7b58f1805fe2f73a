#pragma once
// The tone task: beeper patterns on the buzzer. Any task asks for one with MSG_PLAY_TONE to "TTON";
// key clicks and fish alarms are asked for by signalling their semaphores.

#include "runtime/alarm_message.h"
#include "runtime/message.h"
#include "runtime/types.h"

enum TONE_PITCH : U32 { PITCH_HIGH = 1, PITCH_NORMAL = 2, PITCH_LOW = 3 };
enum TONE_MODE : U32 { TONE_MODE_SILENT = 0, TONE_MODE_ALARMS_ONLY = 1, TONE_MODE_ALL = 2 };

// CMD_ID_PLAY_TONE. The tone task copies a custom burst when it takes the message, so the burst
// need only outlive the message; T_TONE_bRequestTone puts the copy in the message itself.
struct MSG_PLAY_TONE {
    GENERIC_MESSAGE header;
    U32 u32Priority;  // not used
    TONE_SEQUENCE StandardToneID;
    const TONE_BURST* pCustomTone;  // used when StandardToneID is not 1 to 9
    BOOLEAN bAlarmTone;
    TONE_BURST CustomToneCopy;
};

void T_TONE_vMain(void);

// Play time in ms of a standard tone (1 to 9) or else of the burst (0 for none): the repeat count
// times the sum over the pulses of tone time, gap and the pause between repeats.
U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst);
// The burst of a standard tone 1 to 9; null otherwise.
const TONE_BURST* T_TONE_pStandardBurst(TONE_SEQUENCE tone);
// Mails a play request to the tone task at message priority 3, with a copy of a custom burst.
// False when "TTON" is absent.
BOOLEAN T_TONE_bRequestTone(TONE_SEQUENCE tone, const TONE_BURST* pCustom, BOOLEAN bAlarmTone);

// The player, in the tone task. Both take the tone task's state; tests drive them through an
// output of their own instead of the buzzer and the timer.
struct TONE_OUTPUT {
    void (*pfnBuzzerOn)(float fHertz);
    void (*pfnBuzzerOff)(void);
    void (*pfnStartTimer)(TICKS ticks, SEMA sema);  // one shot
    void (*pfnStopTimer)(void);
};
// Null restores the buzzer and the task's timer.
void T_TONE_vSetOutput(const TONE_OUTPUT* pOutput);
// Starts a burst at its first pulse (null: stop); the copy is the player's own.
void T_TONE_vStartBurst(const TONE_BURST* pBurst);
// SEMA_TIMER_TONE2 (and the start of a burst): the next pulse, or the pause between repeats.
void T_TONE_vHandleTonePulseStart(void);
// SEMA_TIMER_TONE1: the pulse is over.
void T_TONE_vHandleTonePulseEnd(void);
BOOLEAN T_TONE_bPlaying(void);
void T_TONE_vSetPitch(TONE_PITCH ePitch);

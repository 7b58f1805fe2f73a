/*
 * Plays bursts of buzzer pulses for key clicks, fish alarms and tones requested by message.
 * T_TONE_vMain waits on a list of semaphores; a request that passes the sound mode is copied into
 * the current burst, and two timer semaphores then drive it, one ending a pulse and the other
 * starting the next. Buzzer and timer are reached through a replaceable table of functions, so the
 * sequence can run without the hardware. The playing state belongs to the task: other threads
 * should use T_TONE_bRequestTone, which posts a message, and not start a burst directly.
 */
#include "sensors/t_tone.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "platform/h_tone.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_sensors.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"

namespace {

// Three pulses played twice with 1000 ticks between the rounds; each pulse carries its three
// pitches, then its duration and the space after it.
const TONE_BURST toneTestBurst = {3,
                                  2,
                                  {{{2575.0f, 1575.0f, 875.0f}, 100, 0},
                                   {{1650.0f, 650.0f, 250.0f}, 200, 100},
                                   {{3500.0f, 2500.0f, 1500.0f}, 100, 0}},
                                  1000};
const TONE_BURST toneStartBurst = {1, 1, {{{1500.0f, 1000.0f, 500.0f}, 50, 0}}, 0};
const TONE_BURST toneKeyClickGood = {1, 1, {{{1390.0f, 1010.0f, 800.0f}, 70, 0}}, 0};
const TONE_BURST toneKeyClickBad = {
    2, 1, {{{1390.0f, 1010.0f, 830.0f}, 70, 0}, {{1330.0f, 990.0f, 800.0f}, 110, 0}}, 10};
const TONE_BURST toneLargeFish = {1, 4, {{{4200.0f, 2090.0f, 1390.0f}, 40, 20}}, 0};
const TONE_BURST toneSmallFish = {1, 2, {{{3670.0f, 1390.0f, 810.0f}, 40, 20}}, 0};
const TONE_BURST toneGeneralAlert = {1, 3, {{{4140.0f, 2070.0f, 1380.0f}, 150, 50}}, 0};
const TONE_BURST toneAlarmAlert = {1, 1, {{{4140.0f, 2070.0f, 1380.0f}, 150, 50}}, 0};

// Indexed by TONE_SEQUENCE; the medium fish tone is the small one.
const TONE_BURST* const kStandardBursts[NUM_STANDARD_TONES] = {
    nullptr,        &toneTestBurst, &toneStartBurst, &toneKeyClickGood, &toneKeyClickBad,
    &toneLargeFish, &toneSmallFish, &toneSmallFish,  &toneGeneralAlert, &toneAlarmAlert};

// No length is passed with the list, so the closing 0 marks its end. A semaphore added here also
// needs a case in T_TONE_vMain.
const SEMA s_aWaitList[] = {SEMA_MBOX_TONE,         SEMA_TIMER_TONE1,      SEMA_TIMER_TONE2,
                            SEMA_KEYCLICK_GOOD,     SEMA_KEYCLICK_BAD,     SEMA_FISH_ALARM_LARGE,
                            SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL, 0};

// Stays null until T_TONE_vInit has allocated it; the timer helpers do nothing with it until then.
TIMER_INFO* s_pclkTimer1 = nullptr;
// The burst playing is a copy, so no sender has to keep its burst alive while it plays.
TONE_BURST s_CurrentBurst = {};
BOOLEAN s_bPlaying = FALSE;
// Index of the current pulse; equal to the pulse count when a round is complete.
U32 s_u32PulseSequence = 0;
// Rounds completed so far.
U32 s_u32BurstSequence = 0;
TONE_PITCH s_eTonePitch = PITCH_NORMAL;
U32 s_eToneMode = TONE_MODE_ALL;
BOOLEAN s_bKeyclickOn = TRUE;

void buzzerOn(float hz) {
    H_TONE_vStartTone(hz);
}
void buzzerOff() {
    H_TONE_vStopTone();
}
void timerStart(TICKS ticks, SEMA sema) {
    if (s_pclkTimer1) L_TIMER_Start(s_pclkTimer1, ticks, 0, sema);
}
// A stopped timer's signal may already be pending: it would cut the next pulse short.
void timerStop() {
    if (s_pclkTimer1) L_TIMER_Stop(s_pclkTimer1);
    L_SEMA_SetPending(SEMA_TIMER_TONE1);
    L_SEMA_SetPending(SEMA_TIMER_TONE2);
}
// The real buzzer and timer, used unless T_TONE_vSetOutput puts others in their place.
const TONE_OUTPUT kTaskOutput = {buzzerOn, buzzerOff, timerStart, timerStop};
const TONE_OUTPUT* s_pOutput = &kTaskOutput;

// Asked at the start of each pulse, so a new pitch is heard from the next pulse on, even within a
// burst.
float frequencyOf(const TONE_PULSE& pulse) {
    switch (s_eTonePitch) {
        case PITCH_HIGH:
            return pulse.sFreq.fHigh;
        case PITCH_LOW:
            return pulse.sFreq.fLow;
        default:
            return pulse.sFreq.fNormal;
    }
}

// A pitch below the range is taken as the highest, one above as the lowest.
TONE_PITCH pitchInRange(U32 value) {
    if (value < PITCH_HIGH) return PITCH_HIGH;
    return value > PITCH_LOW ? PITCH_LOW : (TONE_PITCH)value;
}

// Key clicks and fish alarms ask this first and are dropped while something plays; a tone
// requested by message replaces what is playing.
bool bIdle() {
    return !s_bPlaying;
}

void vPlayStandard(TONE_SEQUENCE tone) {
    T_TONE_vStartBurst(T_TONE_pStandardBurst(tone));
}

// The default sound mode follows the ice setting: alarms only with SICE on, all sounds with it off
// or missing.
void vWriteDefaults(U32 priority) {
    BOOLEAN bIce = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
    H_DATABASE_bUpdateEverythingU32(FCC("STON"), PITCH_NORMAL, priority, D_UNKNOWN, Sensors_Alarm_Tone,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("STMD"), bIce ? TONE_MODE_ALARMS_ONLY : TONE_MODE_ALL, priority,
                                    D_UNKNOWN, Sensors_Tone_Mode, DB_NO_TIMEOUT);
}

void vRegisterMenus() {
    static const MENU_TEXT kPitchNames[] = {Sensors_High, Sensors_Medium, Sensors_Low};
    static const U32 kPitchValues[] = {PITCH_HIGH, PITCH_NORMAL, PITCH_LOW};
    U_MENU_bRegisterMainSelectorMenu(Sensors_Alarm_Tone, Alarms, MENU_TONE_FREQUENCY, FCC("STON"), 3,
                                     kPitchNames, kPitchValues, M_BASIC);
    static const MENU_TEXT kModeNames[] = {Sensors_No_Sounds, Sensors_Alarms_Only, Sensors_All_Sounds};
    static const U32 kModeValues[] = {TONE_MODE_SILENT, TONE_MODE_ALARMS_ONLY, TONE_MODE_ALL};
    U_MENU_bRegisterMainSelectorMenu(Sensors_Sound_Control, Setup, MENU_TONE_MODE, FCC("STMD"), 3, kModeNames,
                                     kModeValues, M_ADVANCED);
}

// Runs in the task before its loop. The pitch, mode and timer must be ready before the start tone,
// which is therefore the last step.
void T_TONE_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_TONE_vMain", (long)syscall(SYS_gettid));
    H_TONE_vInit();
    if (H_DATABASE_bUpdateEverythingU32(FCC("TTON"), M_TONE, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_tone.c", __LINE__, "Somebody else registered the Tone Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    vWriteDefaults(P_DEFAULT_SETTING);
    // Registered before the readings: a change made in between still arrives.
    H_DATABASE_bRegisterForDataWithConditions(FCC("STON"), M_TONE, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("STMD"), M_TONE, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SICE"), M_TONE, TRUE, FALSE, FALSE);
    U32 value = PITCH_NORMAL;
    if (H_DATABASE_bFetchU32(FCC("STON"), &value)) {
        // The pitch is set before the corrected value is stored, so the message which that update
        // may bring finds no difference and plays no preview.
        s_eTonePitch = pitchInRange(value);
        // A stored pitch out of range is corrected without a preview: nobody chose it now.
        if (s_eTonePitch != value) H_DATABASE_bUpdateValueU32(FCC("STON"), s_eTonePitch, P_NORMAL);
    }
    if (H_DATABASE_bFetchU32(FCC("STMD"), &value)) {
        s_eToneMode = value;
    } else {
        // Without a stored mode, derive it from the ice setting as the defaults do, and store it.
        BOOLEAN bIce = FALSE;
        H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
        s_eToneMode = bIce ? TONE_MODE_ALARMS_ONLY : TONE_MODE_ALL;
        H_DATABASE_bUpdateValueU32(FCC("STMD"), s_eToneMode, P_NORMAL);
    }
    s_bKeyclickOn = TRUE;
    H_DATABASE_bUpdateEverythingBoolean(FCC("CKCK"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CKCK"), M_TONE, TRUE, FALSE, FALSE);
    vRegisterMenus();
    s_pclkTimer1 = L_TIMER_Allocate();
    if (!s_pclkTimer1) {
        ERROR_error("t_tone.c", __LINE__, "Unable to allocate a Tone Timer");
        U_RESET_vReset(FALSE, FALSE);
    }
    // Without the timer nothing would end the pulse. The tone itself ends later, through the
    // semaphores of the main loop.
    if (s_eToneMode == TONE_MODE_ALL) vPlayStandard(TONE_START);
}

// Applies a changed setting; entries marked invalid leave the current one in force.
void T_TONE_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    if (!pMsg->bValid) return;
    const U32 value = pMsg->dbValue.u32Val;
    if (pMsg->FourCharId == FCC("STMD")) {
        s_eToneMode = value;
    } else if (pMsg->FourCharId == FCC("SICE")) {
        // A boolean fills just the low byte of the value, so the rest is masked off: 0x100 counts
        // as off. A change of the ice setting replaces the chosen sound mode, a silent one
        // included.
        s_eToneMode = (value & 0xFF) ? TONE_MODE_ALARMS_ONLY : TONE_MODE_ALL;
        H_DATABASE_bUpdateValueU32(FCC("STMD"), s_eToneMode, P_NORMAL);
        L_SEMA_Signal(SEMA_NVRAM_UPDATE);
        log_me("[%d]%s: ice mode change done", __LINE__, "T_TONE_vHandleNewData");
    } else if (pMsg->FourCharId == FCC("CKCK")) {
        s_bKeyclickOn = (value & 0xFF) != 0;
    } else if (pMsg->FourCharId == FCC("STON")) {
        // An out-of-range pitch is written back corrected and not applied here; it takes effect
        // when the corrected value arrives as a message of its own.
        if (pitchInRange(value) != value) {
            H_DATABASE_bUpdateValueU32(FCC("STON"), pitchInRange(value), P_NORMAL);
        } else if (value != s_eTonePitch) {
            // The pitch follows the setting in silent mode too; only the preview needs sound.
            s_eTonePitch = (TONE_PITCH)value;
            if (s_eToneMode != TONE_MODE_SILENT) vPlayStandard(TONE_TEST);
        }
    }
}

// Silent mode drops every request, and alarms-only mode drops those not marked as alarm tones. A
// standard tone takes precedence; the custom burst is used when the ID names none.
void vHandlePlayTone(const MSG_PLAY_TONE* pMsg) {
    if (s_eToneMode == TONE_MODE_ALARMS_ONLY && !pMsg->bAlarmTone) return;
    if (s_eToneMode == TONE_MODE_SILENT) return;
    const TONE_BURST* pBurst = T_TONE_pStandardBurst(pMsg->StandardToneID);
    if (!pBurst) pBurst = pMsg->pCustomTone;
    if (pBurst) T_TONE_vStartBurst(pBurst);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SHUTDOWN:
            // Cleared first, so that a timer signal handled later finds nothing playing and starts
            // no new pulse. The task itself keeps running.
            s_bPlaying = FALSE;
            s_pOutput->pfnStopTimer();
            s_pOutput->pfnBuzzerOff();
            break;
        case CMD_ID_NEW_DATA:
            T_TONE_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            vWriteDefaults(P_NORMAL);
            break;
        case CMD_ID_PLAY_TONE:
            vHandlePlayTone(reinterpret_cast<MSG_PLAY_TONE*>(pMsg));
            break;
        default:
            break;
    }
}

}  // namespace

// Null for TONE_USE_CUSTOM and for any value outside the table, which callers take as the cue to
// use a custom burst.
const TONE_BURST* T_TONE_pStandardBurst(TONE_SEQUENCE tone) {
    return tone > TONE_USE_CUSTOM && tone < NUM_STANDARD_TONES ? kStandardBursts[tone] : nullptr;
}

// Length in ticks of all rounds, including the space after the last one, although playback ends
// without it. The test burst gives 2 * (1000 + 100 + 300 + 100) = 3000. A repeat count of zero or
// less, or no burst at all, gives 0.
U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst) {
    const TONE_BURST* pBurst = T_TONE_pStandardBurst(tone_sequence);
    if (!pBurst) pBurst = ptone_burst;
    if (!pBurst || pBurst->s32RepeatCount <= 0) return 0;
    // The same limit of five pulses that T_TONE_vStartBurst applies.
    const U32 pulses = pBurst->u32NumPulses < 5 ? pBurst->u32NumPulses : 5;
    U32 once = pBurst->ticksSpaceBetweenBurstDuration;
    for (U32 i = 0; i < pulses; i++)
        once += pBurst->tone[i].ticksToneDuration + pBurst->tone[i].ticksSpaceDuration;
    return (U32)pBurst->s32RepeatCount * once;
}

// Asks the tone task for a tone from any thread. FALSE without a message if the task has not yet
// registered its mailbox.
BOOLEAN T_TONE_bRequestTone(TONE_SEQUENCE tone, const TONE_BURST* pCustom, BOOLEAN bAlarmTone) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TTON"));
    if (!mbox) return FALSE;
    auto* pMsg = U_MAIL_pNew<MSG_PLAY_TONE>(CMD_ID_PLAY_TONE);
    pMsg->u32Priority = 0;
    pMsg->StandardToneID = tone;
    pMsg->bAlarmTone = bAlarmTone;
    if (pCustom) {
        // The burst travels inside the message and the pointer refers to that copy, so the
        // caller's burst may go out of scope once this returns.
        pMsg->CustomToneCopy = *pCustom;
        pMsg->pCustomTone = &pMsg->CustomToneCopy;
    }
    return U_MAIL_bPost(mbox, pMsg, MSG_PRIORITY_NORMAL);
}

// Null restores the real buzzer and timer. The table is not copied, so it must outlive its use.
void T_TONE_vSetOutput(const TONE_OUTPUT* pOutput) {
    s_pOutput = pOutput ? pOutput : &kTaskOutput;
}

void T_TONE_vSetPitch(TONE_PITCH ePitch) {
    s_eTonePitch = ePitch;
}

BOOLEAN T_TONE_bPlaying(void) {
    return s_bPlaying;
}

// Replaces whatever is playing and sounds the first pulse at once. Null or an empty burst stops
// the sound.
void T_TONE_vStartBurst(const TONE_BURST* pBurst) {
    // A burst of more than five pulses would read past its table; one of none would spin.
    if (!pBurst || pBurst->u32NumPulses == 0) {
        s_bPlaying = FALSE;
        s_pOutput->pfnStopTimer();
        s_pOutput->pfnBuzzerOff();
        return;
    }
    s_CurrentBurst = *pBurst;
    if (s_CurrentBurst.u32NumPulses > 5) s_CurrentBurst.u32NumPulses = 5;
    s_bPlaying = TRUE;
    s_u32PulseSequence = 0;
    s_u32BurstSequence = 0;
    T_TONE_vHandleTonePulseStart();
}

// Starts the next pulse, or closes the round when none is left. Also entered when a gap or the
// space between rounds has run out.
void T_TONE_vHandleTonePulseStart(void) {
    // Stopped first, because stopping also deals with pending signals of both timer semaphores;
    // after the start below it would undo it.
    s_pOutput->pfnStopTimer();
    if (!s_bPlaying) return;
    if (s_u32PulseSequence < s_CurrentBurst.u32NumPulses) {
        const TONE_PULSE& pulse = s_CurrentBurst.tone[s_u32PulseSequence];
        s_pOutput->pfnBuzzerOn(frequencyOf(pulse));
        s_pOutput->pfnStartTimer(pulse.ticksToneDuration, SEMA_TIMER_TONE1);
        return;
    }
    s_u32PulseSequence = 0;
    s_u32BurstSequence++;
    // The test burst has a repeat count of 2: after the first round the count is 1 and the space
    // timer starts, after the second it is 2 and playing ends. A repeat count of zero is not met
    // by counting up from 1, so such a burst goes on until it is replaced or stopped.
    if ((S32)s_u32BurstSequence == s_CurrentBurst.s32RepeatCount) {
        s_bPlaying = FALSE;
        return;
    }
    s_pOutput->pfnStartTimer(s_CurrentBurst.ticksSpaceBetweenBurstDuration, SEMA_TIMER_TONE2);
}

// Silences the buzzer when the pulse duration has run out and times the gap. The buzzer goes off
// even if nothing is playing any more.
void T_TONE_vHandleTonePulseEnd(void) {
    s_pOutput->pfnBuzzerOff();
    s_pOutput->pfnStopTimer();
    if (!s_bPlaying) return;
    const TICKS gap = s_CurrentBurst.tone[s_u32PulseSequence].ticksSpaceDuration;
    // A gap of 0 becomes one tick, so the next pulse is still started by the timer signal.
    s_pOutput->pfnStartTimer(gap ? gap : 1, SEMA_TIMER_TONE2);
    // Advanced after the gap has been read, since the gap belongs to the pulse just ended. After
    // the last pulse the index equals the pulse count, and the next start closes the round.
    s_u32PulseSequence++;
}

void T_TONE_vMain(void) {
    T_TONE_vInit();
    for (;;) {
        switch (L_SEMA_WaitMultiple(s_aWaitList)) {
            case SEMA_MBOX_TONE:
                // One signal may cover several messages, so the mailbox is emptied before waiting
                // again.
                while (MsgHeader* pMsg = L_MBOX_Receive(M_TONE)) {
                    vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg));
                    H_MEMORY_vDumpMail(pMsg);
                }
                break;
            case SEMA_TIMER_TONE1:
                T_TONE_vHandleTonePulseEnd();
                break;
            case SEMA_TIMER_TONE2:
                T_TONE_vHandleTonePulseStart();
                break;
            case SEMA_KEYCLICK_GOOD:
                // Key clicks need the click setting and the mode with all sounds.
                if (bIdle() && s_bKeyclickOn && s_eToneMode == TONE_MODE_ALL)
                    vPlayStandard(TONE_KEYCLICK_GOOD);
                break;
            case SEMA_KEYCLICK_BAD:
                if (bIdle() && s_bKeyclickOn && s_eToneMode == TONE_MODE_ALL)
                    vPlayStandard(TONE_KEYCLICK_BAD);
                break;
            case SEMA_FISH_ALARM_LARGE:
                // Fish alarms count as alarms: they also sound in alarms-only mode and do not
                // depend on the click setting.
                if (bIdle() && s_eToneMode != TONE_MODE_SILENT) vPlayStandard(TONE_LARGE_FISH);
                break;
            case SEMA_FISH_ALARM_MEDIUM:
            case SEMA_FISH_ALARM_SMALL:
                if (bIdle() && s_eToneMode != TONE_MODE_SILENT) vPlayStandard(TONE_SMALL_FISH);
                break;
            default:
                break;
        }
    }
}

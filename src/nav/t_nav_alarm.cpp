// Navigation alarms and popups, sent to the alarm task.

#include "nav/t_nav_alarm.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "base/u_wstring.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_mail.h"
#include "sensors/t_nmea_ais.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_nmea.h"

namespace {

// Turns the navigation cycle's conditions into messages for the alarm task, and takes the
// acknowledgements back as flags. T_NAV_vUpdateAlarms drives it: off course and drift are latched
// per episode, while past waypoint and arrival share one timed step that advances the route. Set
// messages go through bSend, which copies the text. The callbacks run in another task and meet the
// update only in the atomics and the AIS target flags. Popups share one slot and one countdown,
// which the same update call runs down, so they expire only while it keeps being called.
constexpr U32 kTextBytes = 256;
// Counted in calls of T_NAV_vUpdateAlarms, not in a clock unit.
constexpr S32 kNoteCountdown = 5;
constexpr U32 kArrivalTimeout = 5;

// The set message carries only this object's address, so a tone must outlive the call that sends
// it.
const TONE_BURST OffCourseTone = {
    2, 1, {{{3600, 2600, 1600}, 150, 50}, {{3600, 2600, 1600}, 400, 150}, {}, {}, {}}, 0};
const TONE_BURST OffCourseReminderTone = {
    2, 1, {{{3600, 2600, 1600}, 400, 150}, {{3600, 2600, 1600}, 400, 1500}, {}, {}, {}}, 0};

// Written by the alarm task's callbacks and read by the navigation task.
std::atomic<bool> s_bOffCourseAlarmActive{false}, s_bOffCourseAlarmCleared{false};
std::atomic<bool> s_bDriftAlarmActive{false}, s_bDriftAlarmCleared{false};
// T_NAV_vUpdateAlarms sets at most one of these two, and only while both are false. The completion
// callbacks reset them.
std::atomic<bool> s_bPastWaypointAlarmActive{false}, s_bArrivalAlarmActive{false};
std::atomic<bool> s_bArrivalFunctionCalled{false};
std::atomic<NAV_ARRIVAL_FN> s_pArrivalFunction{nullptr};
// s_nTick counts update calls; s_nArrivalExpires is the tick from which the arrival step starts
// without an acknowledgement.
std::atomic<U32> s_nTick{0}, s_nArrivalExpires{0};
std::atomic<bool> s_bUIErrorActive{false};
std::atomic<S32> s_nUINoteCount{0}, s_nUINoteCountdown{0};

// A set message that carries its own copy of the text: a later message cannot change an earlier
// one still queued, and a text built in a work buffer need not outlive the call.
struct NAV_ALARM_MAIL {
    // bSend points msg.pMessageString at acText of the same object, so a plain copy of this struct
    // would still point into the original.
    ALARM_SET_MESSAGE msg;
    char acText[kTextBytes];
};

// Copies a text in the current language's form (two zero bytes end a wide one), cut to fit.
void vCopyText(char* pDest, const char* pSource) {
    // Clearing the whole buffer supplies the end of the text for both branches, and leaves an
    // empty text for a null source.
    memset(pDest, 0, kTextBytes);
    if (!pSource) return;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        U32 n = 0;
        // Both bytes must be zero to end the text, since a single zero byte can be half of a
        // character. The last pair goes to bytes 252 and 253, which keeps 254 and 255 as the wide
        // terminator.
        while (n + 3 < kTextBytes && (pSource[n] || pSource[n + 1])) {
            pDest[n] = pSource[n];
            pDest[n + 1] = pSource[n + 1];
            n += 2;
        }
        return;
    }
    strncpy(pDest, pSource, kTextBytes - 1);
}

// Looks up the mailbox before allocating, so nothing is left over when the alarm task is absent.
// FALSE then tells the caller that nothing was sent.
BOOLEAN bSend(ALARM_PRIORITY ePriority, const char* pText, TONE_SEQUENCE eInitial, const TONE_BURST* pInitial,
              TONE_SEQUENCE eReminder, const TONE_BURST* pReminder, ALARM_CALLBACK pCancel) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TALR"));
    if (!mbox) return FALSE;
    auto* m = U_MAIL_pNew<NAV_ALARM_MAIL>(CMD_ID_SET_ALARM);
    m->msg.Priority = ePriority;
    vCopyText(m->acText, pText);
    m->msg.pMessageString = m->acText;
    m->msg.InitialToneID = eInitial;
    m->msg.pInitialCustomTone = pInitial;
    m->msg.ReminderToneID = eReminder;
    m->msg.pReminderCustomTone = pReminder;
    m->msg.pFunctionAlarmCancel = pCancel;
    return U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
}

const char* pcText(const char* const* pText) {
    const int lang = nCurrentLanguage();
    // The unsigned cast turns a negative language into a huge number, so one comparison catches
    // both ends; -1 selects entry 0.
    return pText[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0];
}

void vStartArrivalStep(NAV_COMPLETION_FN pComplete) {
    // The acknowledgement in the alarm task and the timeout in the navigation task can both get
    // here. The atomic exchange lets just the first one through, so one alarm cannot advance the
    // route twice.
    if (s_bArrivalFunctionCalled.exchange(true)) return;
    if (NAV_ARRIVAL_FN fn = s_pArrivalFunction.load()) fn(pComplete);
}

// Off course and drift: raised once per episode; an acknowledged alarm goes without a message.
void vUpdateLatched(BOOLEAN bCondition, std::atomic<bool>& active, std::atomic<bool>& cleared,
                    ALARM_PRIORITY eAlarm) {
    if (bCondition && !active) {
        active = true;
        T_NAV_vSetAlarm(eAlarm, nullptr);
    } else if (!bCondition && active) {
        active = false;
        // An acknowledgement leaves active set, so the alarm is not raised again while the
        // condition lasts. Here the flag is used up, and the next episode starts with both flags
        // false.
        if (cleared.exchange(false)) return;
        T_NAV_vClearAlarm(eAlarm);
    }
}

bool bTalrExists() {
    return U_MAIL_mbxTaskMailbox(FCC("TALR")) != 0;
}

// All notes share one countdown: a new note restarts it, and a shorter value replaces a longer one
// still running.
void vCountNote(S32 nCountdown) {
    s_nUINoteCount++;
    s_nUINoteCountdown = nCountdown;
}

// The wide form of an AIS alarm text: the template's characters, then the number widened.
void vWideAisText(char* pOut, const char* pTemplate, const char* pNumber) {
    memset(pOut, 0, kTextBytes);
    U32 n = 0;
    for (U32 i = 0; n + 3 < kTextBytes && (pTemplate[i] || pTemplate[i + 1]); i += 2, n += 2) {
        pOut[n] = pTemplate[i];
        pOut[n + 1] = pTemplate[i + 1];
    }
    // Only the second byte of each pair is written, the first being zero from the memset: '<'
    // becomes 00 3C.
    for (U32 i = 0; n + 3 < kTextBytes && pNumber[i]; i++, n += 2) pOut[n + 1] = pNumber[i];
}

}  // namespace

void T_NAV_ALARM_vInit(void) {}

void T_NAV_vSetAlarm(ALARM_PRIORITY AlarmPriority, const char* pMessageString) {
    switch (AlarmPriority) {
        case NAV_OFF_COURSE_ALARM:
            bSend(AlarmPriority, pcText(Off_Course_Alarm), TONE_USE_CUSTOM, &OffCourseTone, TONE_USE_CUSTOM,
                  &OffCourseReminderTone, T_NAV_vOffCourseAlarmCancelled);
            break;
        case NAV_DRIFT_ALARM:
            bSend(AlarmPriority, pcText(Drift_Alarm), TONE_USE_CUSTOM, &OffCourseTone, TONE_USE_CUSTOM,
                  &OffCourseReminderTone, T_NAV_vDriftAlarmCancelled);
            break;
        case NAV_PAST_WAYPOINT_ALARM:
            bSend(AlarmPriority, pcText(Past_Waypoint), TONE_GENERAL_ALERT, nullptr, TONE_USE_CUSTOM, nullptr,
                  T_NAV_vPastWaypointAlarmCancelled);
            break;
        case NAV_ARRIVAL_ALARM:
            bSend(AlarmPriority, pcText(Arrival_Alarm), TONE_GENERAL_ALERT, nullptr, TONE_USE_CUSTOM, nullptr,
                  T_NAV_vArrivalAlarmCancelled);
            break;
        case AIS_CPA_ALARM:
            bSend(AlarmPriority, pMessageString, TONE_GENERAL_ALERT, nullptr, TONE_USE_CUSTOM, nullptr,
                  T_NAV_vAisAlarmCancelled);
            break;
        default:
            break;
    }
}

// Only posts the message. The active flags stay as they are, so the callers keep them in step.
void T_NAV_vClearAlarm(ALARM_PRIORITY AlarmPriority) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TALR"));
    if (!mbox) return;
    auto* m = U_MAIL_pNew<ALARM_CLEAR_MESSAGE>(CMD_ID_CLEAR_ALARM);
    m->Priority = AlarmPriority;
    U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
}

void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FN pArrivalFunction) {
    // Stored on each cycle because the acknowledgement callbacks take no arguments and fetch the
    // step from here.
    s_pArrivalFunction = pArrivalFunction;
    vUpdateLatched(bOffCourse, s_bOffCourseAlarmActive, s_bOffCourseAlarmCleared, NAV_OFF_COURSE_ALARM);
    vUpdateLatched(bDrift, s_bDriftAlarmActive, s_bDriftAlarmCleared, NAV_DRIFT_ALARM);

    if ((bPastWaypoint || bArrival) && !s_bPastWaypointAlarmActive && !s_bArrivalAlarmActive) {
        // Past waypoint wins when both conditions hold, and neither is raised until the completion
        // has reset the active flag.
        if (bPastWaypoint) {
            s_bPastWaypointAlarmActive = true;
            T_NAV_vSetAlarm(NAV_PAST_WAYPOINT_ALARM, nullptr);
        } else {
            s_bArrivalAlarmActive = true;
            T_NAV_vSetAlarm(NAV_ARRIVAL_ALARM, nullptr);
        }
        s_bArrivalFunctionCalled = false;
        s_nArrivalExpires = s_nTick + kArrivalTimeout;
    }
    // Raised at tick 10, the alarm expires at 15, so the fifth update after the raising one takes
    // it down and starts the step. If an acknowledgement has already started the step, no clear
    // message is sent.
    if ((s_bPastWaypointAlarmActive || s_bArrivalAlarmActive) && s_nTick >= s_nArrivalExpires &&
        !s_bArrivalFunctionCalled) {
        const bool past = s_bPastWaypointAlarmActive;
        T_NAV_vClearAlarm(past ? NAV_PAST_WAYPOINT_ALARM : NAV_ARRIVAL_ALARM);
        vStartArrivalStep(past ? T_NAV_vPastWaypointAlarmCancelledComplete
                               : T_NAV_vArrivalAlarmCancelledComplete);
    }
    s_nTick++;

    // A countdown of 5 clears the popup in the fifth update after it was set. Zero means that no
    // countdown runs.
    if (s_nUINoteCountdown > 0 && --s_nUINoteCountdown == 0) {
        T_NAV_vClearAlarm(NAV_UI_ALARM);
        s_nUINoteCount = 0;
    }
}

void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* pAisInfo) {
    if (!pAisInfo) return;
    if (bAisAlarm && !pAisInfo->bAisAlarmActive) {
        // The whole MMSI goes into the message; the target's field keeps what fits of it.
        char number[16], text[kTextBytes];
        // A nine-digit MMSI gives 12 characters with the space and brackets, which fits with its
        // terminator.
        snprintf(number, sizeof number, " <%lu>", (unsigned long)pAisInfo->aisInfo.MMSI);
        const char* pTemplate = pcText(Ais_Alarm);
        if (U_WSTRING_bIsUnicodeLanguage())
            vWideAisText(text, pTemplate, number);
        else
            snprintf(text, sizeof text, "%s%s", pTemplate, number);
        // Copies as many bytes as the field holds, so the field must not be larger than the text
        // buffer. The zero set next ends a narrow text that was cut.
        memcpy(pAisInfo->sAlarmString, text, sizeof pAisInfo->sAlarmString);
        pAisInfo->sAlarmString[sizeof pAisInfo->sAlarmString - 1] = 0;
        pAisInfo->bAisAlarmActive = TRUE;
        T_NAV_vSetAlarm(AIS_CPA_ALARM, text);
    } else if (!bAisAlarm && pAisInfo->bAisAlarmActive) {
        pAisInfo->bAisAlarmActive = FALSE;
        // An acknowledged alarm needs no clear message; resetting the flag readies the target for
        // its next alarm.
        if (pAisInfo->bAisAlarmCleared)
            pAisInfo->bAisAlarmCleared = FALSE;
        else
            T_NAV_vClearAlarm(AIS_CPA_ALARM);
    }
}

void T_NAV_vOffCourseAlarmCancelled(void) {
    s_bOffCourseAlarmCleared = true;
}

void T_NAV_vDriftAlarmCancelled(void) {
    s_bDriftAlarmCleared = true;
}

void T_NAV_vPastWaypointAlarmCancelled(void) {
    vStartArrivalStep(T_NAV_vPastWaypointAlarmCancelledComplete);
}

void T_NAV_vArrivalAlarmCancelled(void) {
    vStartArrivalStep(T_NAV_vArrivalAlarmCancelledComplete);
}

void T_NAV_vAisAlarmCancelled(void) {
    // The scan hands out pointers into the shared target data, so the lock is held until the last
    // flag is written.
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* p = nullptr;
    for (U32 i = 0; T_NMEA_bScanAisPoints(i, &p); i++)
        if (p->bAisAlarmActive) p->bAisAlarmCleared = TRUE;
    L_MUTEX_Unlock(RES_AIS_DATA);
}

// Runs when the route's step has finished. If the condition still holds in the next update, a new
// alarm is raised.
void T_NAV_vPastWaypointAlarmCancelledComplete(void) {
    s_bPastWaypointAlarmActive = false;
}

void T_NAV_vArrivalAlarmCancelledComplete(void) {
    s_bArrivalAlarmActive = false;
}

void T_NAV_vSetNavUIError(const char* const* pMessageText) {
    if (s_bUIErrorActive) {
        // The clear has to be posted before the new text, because both name the same slot.
        T_NAV_vClearAlarm(NAV_UI_ALARM);
        s_bUIErrorActive = false;
    }
    s_bUIErrorActive = true;
    bSend(NAV_UI_ALARM, pcText(pMessageText), TONE_USE_CUSTOM, nullptr, TONE_USE_CUSTOM, nullptr,
          T_NAV_vUIErrorCancelled);
}

void T_NAV_vClearNavUIError(void) {
    T_NAV_vClearAlarm(NAV_UI_ALARM);
    s_bUIErrorActive = false;
}

void T_NAV_vSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName) {
    T_NAV_vSetNavUINoteWithTimeout(pMessageText, sParam, kNoteCountdown, bParamWyptName);
}

void T_NAV_vSetNavUINoteWithTimeout(const char* const* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName) {
    const char* t = pcText(pMessageText);
    auto* work = static_cast<char*>(H_MEMORY_pvCalloc(1, kTextBytes));
    const int lang = nCurrentLanguage();
    const bool wideLanguage = (U32)lang >= LANGUAGE_JAPANESE && (U32)lang < NUMBER_OF_LANGUAGES;
    char narrowName[24];
    // The wide path needs both the language range and the Unicode check; otherwise the text is
    // assembled byte by byte below.
    if (wideLanguage && U_WSTRING_bIsUnicodeLanguage()) {
        if (!sParam) {
            U_WSTRING_vw_strncpy(work, t, kTextBytes - 2, TRUE);
        } else if (bParamWyptName) {
            U_WSTRING_vReplaceCrossHatchWithWString(t, work, &sParam, 1, FALSE, TRUE);
        } else {
            U_WSTRING_vReplaceCrossHatchWithNString(t, work, &sParam, 1, FALSE, TRUE);
        }
    } else {
        if (wideLanguage && bParamWyptName && sParam) {
            // The loops below stop at the first zero byte, which a wide name can contain within a
            // character, so the name is made narrow first.
            U_WSTRING_vUnicode2Ascii(narrowName, sParam, 20, FALSE);
            narrowName[20] = 0;
            sParam = narrowName;
        }
        // The parameter takes the place of the braced part of the template.
        U32 n = 0;
        // Leaves room for the terminator: n ends at 254 at most. As an example, "Mark {x} saved"
        // with "001" becomes "Mark 001 saved".
        const U32 limit = kTextBytes - 2;
        const char* open = strchr(t, '{');
        const size_t head = open ? (size_t)(open - t) : strlen(t);
        for (size_t i = 0; i < head && n < limit; i++) work[n++] = t[i];
        if (open) {
            for (const char* p = sParam; p && *p && n < limit; p++) work[n++] = *p;
            // Without a closing brace, everything from the opening one on is dropped.
            const char* close = strchr(open, '}');
            for (const char* p = close ? close + 1 : open + strlen(open); *p && n < limit; p++)
                work[n++] = *p;
        }
        work[n] = 0;
    }
    if (!bTalrExists()) {
        H_MEMORY_vFree(work);
        vCountNote(nUINoteCountdown);
        return;
    }
    bSend(NAV_UI_ALARM, work, TONE_USE_CUSTOM, nullptr, TONE_USE_CUSTOM, nullptr, T_NAV_vUINoteCancelled);
    vCountNote(kNoteCountdown);
    H_MEMORY_vFree(work);
    vCountNote(nUINoteCountdown);
}

void T_NAV_ALARM_vSetNavUIRawNote(const char* pString) {
    T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(pString, kNoteCountdown);
}

// The text is sent as it is, so it must already be in the current language's form: under a Unicode
// language it is read in byte pairs up to a double zero.
void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pString, S32 nUINoteCountdown) {
    if (!bTalrExists()) return;
    bSend(NAV_UI_ALARM, pString, TONE_USE_CUSTOM, nullptr, TONE_USE_CUSTOM, nullptr, T_NAV_vUINoteCancelled);
    vCountNote(nUINoteCountdown);
}

void T_NAV_vUIErrorCancelled(void) {
    log_me("nav: error note put away");
    // With the flag down, the next T_NAV_vSetNavUIError posts no clear first.
    s_bUIErrorActive = false;
}

void T_NAV_vUINoteCancelled(void) {
    // fetch_sub returns the count before subtracting, so 1 means it has just reached zero.
    // Stopping the countdown keeps the update from sending a clear later.
    if (s_nUINoteCount.fetch_sub(1) == 1) s_nUINoteCountdown = 0;
}

// Each value is loaded separately, so the snapshot can mix moments if another task writes
// meanwhile.
NAV_ALARM_STATE T_NAV_ALARM_sState(void) {
    NAV_ALARM_STATE s;
    s.bOffCourseActive = s_bOffCourseAlarmActive;
    s.bOffCourseCleared = s_bOffCourseAlarmCleared;
    s.bDriftActive = s_bDriftAlarmActive;
    s.bDriftCleared = s_bDriftAlarmCleared;
    s.bPastWaypointActive = s_bPastWaypointAlarmActive;
    s.bArrivalActive = s_bArrivalAlarmActive;
    s.bArrivalFunctionCalled = s_bArrivalFunctionCalled;
    s.nTick = s_nTick;
    s.nArrivalExpires = s_nArrivalExpires;
    s.bUIErrorActive = s_bUIErrorActive;
    s.nUINoteCount = s_nUINoteCount;
    s.nUINoteCountdown = s_nUINoteCountdown;
    return s;
}

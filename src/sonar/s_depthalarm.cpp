#include "sonar/s_depthalarm.h"

#include <atomic>

#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "runtime/u_mail.h"
#include "texts/u_text_sonar.h"

const TONE_BURST g_tDepthAlarmTone = {1, 2, {{{3500.0f, 2500.0f, 1500.0f}, 400, 50}}, 0};
const TONE_BURST g_tDepthAlarmReminderTone = {1, 1, {{{3500.0f, 2500.0f, 1500.0f}, 400, 1500}}, 0};

namespace {

constexpr U32 kSources = 2;
constexpr U32 kClearAfterMs = 5000;
constexpr double kClearMarginFeet = 10.0;

// Written by the process task and by the cancel callbacks, which run in the alarm task.
std::atomic<DEPTH_ALARM_STATE> s_bAlarmActive[kSources] = {{DEPTH_ALARM_CLEARED}, {DEPTH_ALARM_CLEARED}};

// Which set point of the two-point alarm raised a source's alarm; only the process task uses it.
enum Owner { OWNER_NONE, OWNER_SHALLOW, OWNER_DEEP };
Owner s_eDepth2Owner[kSources] = {OWNER_NONE, OWNER_NONE};

// The time of the last reading at or beyond the set point, one per comparison function.
TICKS s_TimeLastTriggered = 0;
TICKS s_TimeLastTriggered2 = 0;

double clearMargin() {
    return dConvertToInternal(kClearMarginFeet, D_DEPTH, U_FEET);
}

U32 elapsedSince(const TICKS* pTriggered) {
    TICKS copy = *pTriggered;
    return L_TIMER_GetElapsed(&copy);
}

void clearIfActive(DEPTH_SOURCE eSource) {
    if (s_bAlarmActive[eSource] != DEPTH_ALARM_ACTIVE) return;
    s_bAlarmActive[eSource] = DEPTH_ALARM_CLEARED;
    vPostDepthAlarmMessage(eSource, DEPTH_ALARM_CLEARED, nullptr);
}

// One set point: bShallowSide raises at or above it (depth <= set point), otherwise at or below
// it. Returns TRUE when this call raised the alarm.
bool compare(DEPTH_SOURCE eSource, float fDepth, float fSetPoint, bool bShallowSide, TICKS* pTriggered,
             const char* const* pText) {
    if (fSetPoint == 0) {
        clearIfActive(eSource);
        return false;
    }
    const bool bBeyond = bShallowSide ? fDepth <= fSetPoint : fDepth >= fSetPoint;
    if (bBeyond) {
        L_TIMER_GetElapsed(pTriggered);
        if (s_bAlarmActive[eSource] != DEPTH_ALARM_CLEARED) return false;
        s_bAlarmActive[eSource] = DEPTH_ALARM_ACTIVE;
        vPostDepthAlarmMessage(eSource, DEPTH_ALARM_ACTIVE, pText);
        return true;
    }
    if (s_bAlarmActive[eSource] == DEPTH_ALARM_MANUALLY_CANCELLED) {
        // Re-armed by one reading back on the safe side.
        s_bAlarmActive[eSource] = DEPTH_ALARM_CLEARED;
        return false;
    }
    const double dMargin = clearMargin();
    const bool bFarEnough = bShallowSide ? fDepth > fSetPoint + dMargin : fDepth < fSetPoint - dMargin;
    if (bFarEnough || elapsedSince(pTriggered) > kClearAfterMs) clearIfActive(eSource);
    return false;
}

bool validSource(DEPTH_SOURCE eSource) {
    return (U32)eSource < kSources;
}

}  // namespace

void S_DEPTHALARM_vInitDepthAlarms(void) {}

void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint) {
    if (!validSource(eDepthSource)) return;
    compare(eDepthSource, fCurrentDepth, fAlarmSetPoint, true, &s_TimeLastTriggered, nullptr);
}

void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint,
                                                        float fDeepAlarmSetPoint) {
    if (!validSource(eDepthSource)) return;
    // The two set points share one alarm: each may only act on an alarm it raised itself (or on
    // none), else the one would clear what the other raised on every reading.
    Owner& owner = s_eDepth2Owner[eDepthSource];
    if (s_bAlarmActive[eDepthSource] == DEPTH_ALARM_CLEARED) owner = OWNER_NONE;
    if (owner != OWNER_DEEP) {
        const bool bRaised = compare(eDepthSource, fCurrentDepth, fShallowAlarmSetPoint, true,
                                     &s_TimeLastTriggered2, Sonar_Shallow_Water2);
        if (bRaised) {
            owner = OWNER_SHALLOW;
            return;
        }
        if (s_bAlarmActive[eDepthSource] == DEPTH_ALARM_CLEARED) owner = OWNER_NONE;
    }
    if (owner != OWNER_SHALLOW) {
        if (compare(eDepthSource, fCurrentDepth, fDeepAlarmSetPoint, false, &s_TimeLastTriggered2,
                    Sonar_Deep_Water))
            owner = OWNER_DEEP;
        if (s_bAlarmActive[eDepthSource] == DEPTH_ALARM_CLEARED) owner = OWNER_NONE;
    }
}

void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState,
                            const char* const* pAlarmMsg) {
    const MBOX mbox = U_MAIL_mbxTaskMailbox(FCC("TALR"));
    if (!mbox) return;
    const bool bLocal = eDepthSource == DEPTH_SOURCE_LOCAL_DEPTH;
    const ALARM_PRIORITY ePriority = bLocal ? DEPTH_ALARM : REMOTE_DEPTH_ALARM;
    if (AlarmState != DEPTH_ALARM_ACTIVE) {
        auto* pClear = U_MAIL_pNew<ALARM_CLEAR_MESSAGE>(CMD_ID_CLEAR_ALARM);
        pClear->Priority = ePriority;
        U_MAIL_bPost(mbox, pClear, MSG_PRIORITY_NORMAL);
        return;
    }
    if (!pAlarmMsg) pAlarmMsg = bLocal ? Sonar_Depth_Alarm : Sonar_Remote_Depth_Alarm;
    auto* pSet = U_MAIL_pNew<ALARM_SET_MESSAGE>(CMD_ID_SET_ALARM);
    pSet->Priority = ePriority;
    pSet->pLeftIcon = nullptr;
    pSet->pRightIcon = nullptr;
    pSet->pMessageString = pAlarmMsg[nCurrentLanguage()];
    pSet->InitialToneID = TONE_USE_CUSTOM;
    pSet->pInitialCustomTone = &g_tDepthAlarmTone;
    pSet->ReminderToneID = TONE_USE_CUSTOM;
    pSet->pReminderCustomTone = &g_tDepthAlarmReminderTone;
    pSet->pFunctionAlarmCancel = bLocal ? vAlarmCancelledCallback : vRemoteAlarmCancelledCallback;
    U_MAIL_bPost(mbox, pSet, MSG_PRIORITY_NORMAL);
}

void vAlarmCancelledCallback(void) {
    s_bAlarmActive[DEPTH_SOURCE_LOCAL_DEPTH] = DEPTH_ALARM_MANUALLY_CANCELLED;
}

void vRemoteAlarmCancelledCallback(void) {
    s_bAlarmActive[DEPTH_SOURCE_REMOTE_DEPTH] = DEPTH_ALARM_MANUALLY_CANCELLED;
}

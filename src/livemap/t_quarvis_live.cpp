/*
 * Runs one task loop that turns setting changes, requests from other tasks and timer ticks into
 * live-map logging and drawing. Setting changes arrive as mail and are passed to the mapper and
 * the data file manager. Other tasks leave their wishes in s_Req under s_ReqLock, and the loop
 * takes a copy before acting on it. The 100 ms tick then does one piece of map work, chosen in a
 * fixed order. Notices go to a view layer whose draw function queues the confirmation boxes, and
 * the answers come back as requests. The atomics publish the task's state to the view and
 * navigation tasks.
 */
#include "livemap/t_quarvis_live.h"

#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "livemap/t_quarvis_live_hooks.h"
#include "livemap/t_quarvis_live_internal.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "menu/t_messagebox.h"
#include "menu/u_menu_fonts.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "runtime/u_reset.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"

namespace {

// Less free space than this on a card refuses logging there and refuses the card as save location;
// exactly 10000 KB still passes.
constexpr U32 kMinFreeKB = 10000;
// Eight hours (8 * 3600 = 28800). The limit itself is still allowed, 28801 seconds is not.
constexpr S32 kMaxInternalSeconds = 28800;
// At 100 ms a tick this is about 5.5 seconds. A good depth, looked for every tenth tick, refills
// the count, so a few missed readings do not yet count as lost data.
constexpr S32 kLiveDataTicks = 55;
// About two seconds. Each new chart position starts the count again, so a chart being dragged does
// not recentre the map until it rests.
constexpr S32 kChartTriggerTicks = 20;
// Half a metre on the sphere of the map frame, in degrees: the boat moved.
constexpr double kMoved = 2.248651708435622e-06;
constexpr double kDegToRad = 0.017453333333333335;

// The closing 0 ends the list, as no length is passed along with it. A semaphore added here also
// needs its case in the loop of T_QUARVIS_LIVE_vMain.
const SEMA s_aWaitList[] = {SEMA_MBOX_QUARVISLIVE, SEMA_TIMER_ZQL_UPDATE, SEMA_TIMER_ZQL_MSG,
                            SEMA_TIMER_ZQL_SIM, 0};

// Read by the view task (recording state, the chart's centre rule) and the navigation task.
std::atomic<BOOLEAN> s_bQuarvisOn{FALSE};
// Ticks left before the depth counts as lost; 0 means no live data.
std::atomic<S32> s_s32HasLiveDataCnt{0};
// Set by the first ice mark, which opens the log, and cleared when the save location changes, so
// that the next mark opens a log at the new place.
std::atomic<BOOLEAN> s_bQuarvisOnIce{FALSE};
std::atomic<U32> s_u32DeviceNum{INTERNAL};
std::atomic<int> s_eErrorMessage{NO_MESSAGE};
// The confirmation boxes of the messages (by message number): up from the view task's queueing the
// box until the box goes, by an answer, by a way that runs no action (EXIT on the box's empty left
// side, a time-out, a removal), which the view task notices at its next drawing and the task at its
// next tick, or by the task taking it back when the card it speaks of is taken out. Queueing a box
// and closing it each run whole under the lock, which is taken before the message box's own.
std::mutex s_BoxLock;
// Indexed by ZQL_MESSAGES, whose values run from 0 to 5. A new message needs a larger array here
// and below.
BOOLEAN s_abBoxUp[6] = {};
const char* s_apBoxText[6] = {};  // the statement it was queued with, in the language it showed

// The task's own.
BOOLEAN s_bQuarvisOnIceSample = FALSE;
// Counts the ticks that reach bTakeSounding; every tenth one may take a sounding.
U32 s_u32PosSimCnt = 0;
// The position of the last stored sounding, not of the last reading.
float s_fLatPrev = 0, s_fLongPrev = 0;
// Upper limits for a plausible depth and bottom value, in force until T_QUARVIS_LIVE_vInit fetches
// the mapper's own.
float s_fMaxDpt = 408.0f, s_fMaxBT = 3276.0f;
// Makes the next tick with a detected GPS trigger the map update for the changed log or data path,
// ahead of other map work.
BOOLEAN s_bPendingDataPathTrigger = FALSE;
BOOLEAN s_bPendingSimulationTrigger = FALSE;
U32 s_eLiveSystemState = STATE_STARTUP;
S32 s_s32ZqlUseShoreLine = 1;
// The simulated track has to be read afresh: the point held in the variables below belongs to an
// earlier start.
BOOLEAN s_bInitZQLSimFlag = FALSE;
// The track point that the next simulation step will publish, read one step ahead so that a
// heading can be worked out.
double s_dCurrentSimLat = 0, s_dCurrentSimLong = 0;
float s_fCurrentDpt = 0;
BOOLEAN s_bMessageDisplayed = FALSE;
TIMER_INFO* s_pQuarvisUpdateTimer = nullptr;
TIMER_INFO* s_pQuarvisSimTimer = nullptr;
TIMER_INFO* s_pZQLErrorMsgTimer = nullptr;

// What other tasks ask for, under one lock.
struct Requests {
    // Unlike the requests further down, this one is not copied out by
    // T_QUARVIS_LIVE_vTakeUpRequests; it stays here while vHandleTimer counts it down.
    bool bPendingMappingTrigger = false;
    S32 s32PendingMappingTriggerCntDown = 0;
    double dChartPosLat = 34.103941, dChartPosLong = -84.206975;
    std::deque<ZQL_MESSAGES> messages;
    // A flag and not a count: several ice marks made before the task looks become one.
    bool bIce = false;
    bool bSimPos = false;
    double dSimLat = 0, dSimLong = 0;
    // Bit number is the message number, so message 3 is 1u << 3 = 8.
    U32 u32RemoveIfShown = 0;  // bits of the messages to take off the layer if they are still on it
    bool bDeleteFull = false;
    // Closing for the card task: asked, done, and its result.
    U32 u32CloseAsked = 0, u32CloseDone = 0;
    BOOLEAN bCloseResult = FALSE;
};
std::mutex s_ReqLock;
std::condition_variable s_CloseDone;
Requests s_Req;

std::atomic<bool> s_bLoopRuns{false};
// The task's steps were set up by a tool or a test that runs them itself.
std::atomic<bool> s_bInitDone{false};
// Valid once s_bLoopRuns is true, so test that flag before comparing with it.
pthread_t s_Thread;

// The request may be carried out in the caller's thread. Before the task was set up it only waits.
bool bOnTask() {
    // With the loop running, only its own thread may act directly. Without it, any caller counts
    // as the task once T_QUARVIS_LIVE_vInit has finished, which is why such a program must make
    // its calls from one thread.
    return s_bLoopRuns.load() ? pthread_equal(pthread_self(), s_Thread) != 0 : s_bInitDone.load();
}

void vWriteCACL(BOOLEAN bOn) {
    H_DATABASE_bUpdateValueBoolean(FCC("CACL"), bOn, P_NORMAL);
}

// Clears the flag at once so that the next tick takes no sounding. The log is not closed here;
// that happens in vLoggingSwitch when the changed CACL comes back as mail.
void vLoggingOff() {
    s_bQuarvisOn = FALSE;
    vWriteCACL(FALSE);
}

U32 u32FreeKB(int nSlot) {
    // Zeroed first, so a volume for which nothing is filled in reads as 0 KB free and is treated
    // as full.
    VOL_INFO v = {};
    T_MMC_bGetVolumeInfoFromDeviceIndex(nSlot, &v);
    return v.u32FreeKB;
}

// Room for more soundings where the active log goes; shows why not and switches logging off.
bool bRoomToLog() {
    // A negative device number stands for internal memory. Cards are judged by free space,
    // internal memory by the seconds already recorded.
    const S32 device = U_DATAFILEMNG_s32GetCurrentDeviceNum();
    if (device >= 0) {
        if (u32FreeKB(device) < kMinFreeKB) {
            T_QUARVIS_LIVE_vAddMessage(ZQL_OVERWRITE_CONFIRM);
            vLoggingOff();
            return false;
        }
    } else if (U_DATAFILEMNG_s32GetSavedDataInSec() > kMaxInternalSeconds) {
        T_QUARVIS_LIVE_vAddMessage(ZQL_INTERNAL_LIMIT_REACHED);
        vLoggingOff();
        return false;
    }
    return true;
}

void vForgetBox(ZQL_MESSAGES e);

void vShowMessage(ZQL_MESSAGES e) {
    // Without a detected GPS the message is dropped, not kept for later.
    if (!T_QUARVIS_LIVE_bGPSDetected()) return;
    s_eErrorMessage = e;
    // Takes the old registration away first, so that the layer is registered once however many
    // messages follow each other.
    if (s_bMessageDisplayed) U_VIEW_bUnRegisterLayer(MMC_QUARVIS_LIVE_MESSAGE_LAYER);
    if (e == ZQL_CARD_LOCKED || e == ZQL_CARD_REMOVED) {
        // The task owns the timer: only it restarts it.
        if (!s_pZQLErrorMsgTimer) s_pZQLErrorMsgTimer = L_TIMER_Allocate();
        // Shows the two card notices for five seconds, once, after which the loop removes the
        // message. The other messages start no timer, as they wait for their box to be answered or
        // closed.
        if (s_pZQLErrorMsgTimer) L_TIMER_Start(s_pZQLErrorMsgTimer, 5000, 0, SEMA_TIMER_ZQL_MSG);
    }
    U_VIEW_bRegisterLayer(T_QUARVIS_LIVE_vDrawMessage, MMC_QUARVIS_LIVE_MESSAGE_LAYER, USED_BY_ALL, 0, 0,
                          TRUE, nullptr, nullptr, nullptr);
    // The view has to draw soon even when nothing else changed, because drawing is also what
    // queues the confirmation box.
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    s_bMessageDisplayed = TRUE;
}

// The first mark opens the log, later ones only ask for another sounding in it.
void vIceModeRecordNow() {
    if (!s_bQuarvisOnIce) {
        if (!bRoomToLog()) return;
        if (!U_LIVEMAPPER_bCreateLog()) {
            T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED);
            vLoggingOff();
        }
        s_bPendingDataPathTrigger = TRUE;
        s_bQuarvisOnIce = TRUE;
    }
    // Brings the sounding forward: the counter goes 8, 9, 10, so the second tick that reaches
    // bTakeSounding takes it instead of up to the tenth. After a first mark one tick goes to the
    // data path trigger before that.
    s_u32PosSimCnt = 8;
    s_bQuarvisOnIceSample = TRUE;
}

// The log must be closed before its files are removed, and the file manager starts again on the
// emptied store. Writing CACL back to TRUE asks for logging again, so that vLoggingSwitch opens a
// fresh log.
void vDeleteFullNow() {
    vLoggingOff();
    U_LIVEMAPPER_bCloseLog();
    U_DATAFILEMNG_vRemoveAllInternalFiles();
    U_DATAFILEMNG_vInit();
    vWriteCACL(TRUE);
}

void vChangeSaveLocation(U32 u32Location) {
    // In these two states the log path was pointed at the simulation folder, and a change of
    // location would lead it away from there.
    if (s_eLiveSystemState == STATE_SIMULATION || s_eLiveSystemState == STATE_POINT_OF_SALE) return;
    // The card constants serve both as device index and as the number in the mount path: a value
    // of 1 would give /mnt/mmc1/qzdata.
    const bool card = u32Location == SD_CARD1 || u32Location == SD_CARD2;
    if (!card && u32Location != INTERNAL) return;
    if (card && u32FreeKB((int)u32Location) < kMinFreeKB) {
        T_QUARVIS_LIVE_vAddMessage(ZQL_OVERWRITE_CONFIRM);
        return;
    }
    const S32 device = card ? (S32)u32Location : -1;
    // Closes the log at the old place before the path changes. Normal logging opens a new one
    // right below; ice mode waits for its next mark, since its flag is cleared.
    if (s_bQuarvisOn || s_bQuarvisOnIce) {
        s_bQuarvisOnIce = FALSE;
        U_LIVEMAPPER_bCloseLog();
    }
    U_DATAFILEMNG_vSetActiveLogPath(device);
    if (s_bQuarvisOn) U_LIVEMAPPER_bCreateLog();
    U_DATAFILEMNG_vSetCurrentDeviceNum(device);
    if (card) {
        char path[32];
        snprintf(path, sizeof path, "/mnt/mmc%d/qzdata", (int)u32Location);
        U_DATAFILEMNG_vFindNextSequence(path);
        U_DATAFILEMNG_vMoveFilesToMMC();
    } else {
        U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qzdata");
    }
    s_bPendingDataPathTrigger = TRUE;
    // The exchange yields the previous place for the two tests below. Internal to card raises the
    // notice, card to card raises none, and card to internal takes the notice back.
    const U32 old = s_u32DeviceNum.exchange(u32Location);
    if (old == INTERNAL && u32Location != INTERNAL) T_QUARVIS_LIVE_vAddMessage(ZQL_SAVE_LOCATION_CHANGE);
    // The card the box names as the save location is no longer it (taken out, or internal chosen).
    if (u32Location == INTERNAL && old != INTERNAL) vForgetBox(ZQL_SAVE_LOCATION_CHANGE);
}

void vLoggingSwitch(BOOLEAN bOn) {
    if (!bOn) {
        s_bQuarvisOn = FALSE;
        U_LIVEMAPPER_bCloseLog();
        s_bPendingDataPathTrigger = TRUE;
        return;
    }
    // Set before the checks, because bRoomToLog and a failed log both clear it again through
    // vLoggingOff. Setting it afterwards would undo that.
    s_bQuarvisOn = TRUE;
    if (!bRoomToLog()) return;
    if (!U_LIVEMAPPER_bCreateLog()) {
        T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED);
        vLoggingOff();
    }
    s_bPendingDataPathTrigger = TRUE;
}

// Selects the current display mode again so that a changed data source shows. With the map off,
// there is something to refresh only for callers that pass bRawToo, and then only with shoreline
// setting 2.
void vRefreshDisplay(bool bRawToo) {
    if (LiveMapper.s32DisplayMap == 1)
        U_LIVEMAPPER_vSwitchDisplayMode(TRUE, FALSE);
    else if (bRawToo && s_s32ZqlUseShoreLine == 2)
        U_LIVEMAPPER_vSwitchDisplayMode(FALSE, TRUE);
}

void vSetDepthOffset(float fOffset) {
    // Zero, NaN and infinity all switch the offset off and store 0, so the mapper is never handed
    // a value that would spoil every depth. An offset of 1.5 gives TRUE and 1.5.
    LiveMapper.bUseDptOffset = fOffset != 0.0f && isfinite(fOffset) ? TRUE : FALSE;
    LiveMapper.fDptOffset = LiveMapper.bUseDptOffset ? fOffset : 0.0f;
}

// A float key that is there, valid and finite.
bool bFloatKey(const char (&key)[5], float* pf) {
    // The test for a finite number comes last, as *pf means something only after a good fetch. On
    // FALSE, callers must not rely on *pf.
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(FCC(key), pf, &valid) && valid && isfinite(*pf);
}

// Returns -1 for a missing, negative or too large value. With a limit of 3276, a reading of 3276
// is kept and 3277 becomes -1.
float fBottom(const char (&key)[5]) {
    float v = -1.0f;
    if (!bFloatKey(key, &v) || v < 0.0f || v > s_fMaxBT) return -1.0f;
    return v;
}

// Steps 7 to 10 of the tick: one sounding a second while logging. FALSE when space ran out.
bool bTakeSounding(bool bSimulation) {
    // Nine ticks out of ten end here. TRUE still lets the caller step the map manager, so mapping
    // goes on between soundings.
    if (++s_u32PosSimCnt % 10 != 0) return true;
    if (!bSimulation && !bRoomToLog()) return false;
    float depth = 0;
    // The depth the unit shows, also while simulating: the simulated track gives the boat its way,
    // the map the depths the sonar reads along it, so that the map agrees with the readout.
    if (!bFloatKey("IDEP", &depth) || !(depth > 0.0f && depth < s_fMaxDpt)) return true;
    // Refilled by the depth alone, before the position is looked at, so a lost position does not
    // count as lost live data.
    s_s32HasLiveDataCnt = kLiveDataTicks;
    float lat = 0, lon = 0;
    // A lost position is no place for a sounding.
    if (!bFloatKey("ILTD", &lat) || !bFloatKey("ILND", &lon) || fabsf(lat) > 90.0f || fabsf(lon) > 180.0f)
        return true;
    // A degree of longitude shrinks with the cosine of the latitude, so its threshold grows to
    // match. At 60 degrees the cosine is 0.5 and the boat must move twice as many degrees east or
    // west as north or south.
    const bool moved =
        fabsf(lat - s_fLatPrev) > kMoved || fabs(lon - s_fLongPrev) > kMoved / cos(lat * kDegToRad);
    if (!moved) return true;
    // Updated only when a sounding is stored, so a slow drift adds up until it passes the
    // threshold instead of being lost step by step.
    s_fLatPrev = lat;
    s_fLongPrev = lon;
    U_LIVEMAPPER_bProcessNewData(lat, lon, depth, fBottom("ITWE"), fBottom("ITVE"));
    U_LIVEMAPPER_vAutomationManager();
    // The ice mark is settled only now. Until a sounding is stored, every tenth tick tries again.
    s_bQuarvisOnIceSample = FALSE;
    return true;
}

// Publishes the held track point with the heading towards the one after it, then holds that next
// one. With points A, B and C, the first call reads A and B and writes A heading for B; the second
// reads C and writes B heading for C.
void vGetTestSimData() {
    float heading = 0;
    bool first = true;
    if (s_bInitZQLSimFlag) {
        first = U_DATAFILEMNG_bGetNextSimulationData(&s_dCurrentSimLat, &s_dCurrentSimLong, &s_fCurrentDpt);
        s_bInitZQLSimFlag = FALSE;
    }
    double lat = 0, lon = 0;
    float dpt = 0;
    const bool next = U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &dpt);
    // If a read fails, nothing is published and the held point stays as it is.
    if (!first || !next) return;
    const POSITION from{s_dCurrentSimLat, s_dCurrentSimLong}, to{lat, lon};
    POINT a, b;
    double bearing = 0;
    // When a conversion or the angle fails, the heading stays 0 but the point is still published.
    if (nv_DegrToMeter(&from, &a) == NV_SUCCESS && nv_DegrToMeter(&to, &b) == NV_SUCCESS &&
        nv_RouteAngle(&a, &b, &bearing) == NV_SUCCESS)
        heading = (float)bearing;
    H_DATABASE_bUpdateValueFloat(FCC("SBAO"), s_fCurrentDpt, P_NORMAL);
    // Latitude and longitude go to the keys that bTakeSounding reads, so a simulated boat takes
    // the same way into the map as a real position.
    H_DATABASE_bUpdateValueFloat(FCC("ILTD"), (float)s_dCurrentSimLat, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ILND"), (float)s_dCurrentSimLong, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), heading, P_NORMAL);
    s_dCurrentSimLat = lat;
    s_dCurrentSimLong = lon;
    s_fCurrentDpt = dpt;
}

// The mail for the key ends up in T_QUARVIS_LIVE_vHandleNewData. A key subscribed here without a
// branch there is received and ignored.
void vSubscribe(const char (&key)[5], BOOLEAN bEvery) {
    H_DATABASE_bRegisterForDataWithConditions(FCC(key), M_QUARVIS_LIVE, TRUE, FALSE, bEvery);
}

// Calls use exactly once, with the stored value or the fallback. A stored 0 is a value: SACM at 0
// gives FALSE, not its fallback TRUE.
template <typename T, typename F>
void vReadInto(const char (&key)[5], T fallback, F use) {
    DB_DATA_TYPE v = {};
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetch(FCC(key), &v, &valid) && valid)
        use((T)v.s32Val);
    else
        use(fallback);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    // Cmd tells which structure the mail really is, so the cast is made only after it has been
    // checked.
    switch (pMsg->Cmd) {
        case CMD_ID_NEW_DATA:
            T_QUARVIS_LIVE_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            T_QUARVIS_LIVE_vSetDefaultSettings(TRUE);
            break;
        default:
            break;
    }
}

}  // namespace

// ---- Between the task and the manager.

BOOLEAN QUARVISLIVE_bIsOn(void) {
    return s_bQuarvisOn.load();
}

BOOLEAN QUARVISLIVE_bBoatDrivesCentre(void) {
    // Logging without a recent depth is not enough: after the count has run out, the chart
    // position may lead again.
    return s_bQuarvisOn.load() && s_s32HasLiveDataCnt.load() != 0;
}

void QUARVISLIVE_vSetChartTrigger(double dLat, double dLong) {
    // A later call replaces the target and restarts the count, so of several quick moves only the
    // last recentres the map. No wake is needed, since the tick does the counting.
    std::lock_guard<std::mutex> g(s_ReqLock);
    s_Req.dChartPosLat = dLat;
    s_Req.dChartPosLong = dLong;
    s_Req.bPendingMappingTrigger = true;
    s_Req.s32PendingMappingTriggerCntDown = kChartTriggerTicks;
}

// Before the loop runs any thread may touch the store; afterwards only the task's own.
BOOLEAN QUARVISLIVE_bMayTouchStore(void) {
    return !s_bLoopRuns.load() || pthread_equal(pthread_self(), s_Thread);
}

// Uses the mailbox semaphore, because that branch of the loop takes up requests after emptying the
// mailbox, even when no mail is there. Before the loop starts, requests simply wait.
void QUARVISLIVE_vWake(void) {
    if (s_bLoopRuns) L_SEMA_Signal(SEMA_MBOX_QUARVISLIVE);
}

// Must be called from another task: the live-mapping task cannot close the log while it waits
// here. A request that timed out stays in place and is still carried out later.
BOOLEAN QUARVISLIVE_bCloseLogByTask(U32 u32Ms) {
    std::unique_lock<std::mutex> g(s_ReqLock);
    const U32 ticket = ++s_Req.u32CloseAsked;
    g.unlock();
    QUARVISLIVE_vWake();
    g.lock();
    // The signed difference keeps working when the ticket number wraps: ticket 0xFFFFFFFF and done
    // 0 differ by 1, which counts as done. A close made for a later ticket also satisfies an
    // earlier one.
    const bool done = s_CloseDone.wait_for(g, std::chrono::milliseconds(u32Ms),
                                           [&] { return (S32)(s_Req.u32CloseDone - ticket) >= 0; });
    if (!done) log_me("[%d]%s: the live-mapping task did not close the log in time\n", __LINE__, __func__);
    return done && s_Req.bCloseResult;
}

// ---- Any task.

void T_QUARVIS_LIVE_vAddMessage(ZQL_MESSAGES eMessage) {
    if (bOnTask()) {
        vShowMessage(eMessage);
        return;
    }
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        // With 16 messages waiting, further ones are dropped, so the queue cannot grow without end
        // while the task is held up.
        if (s_Req.messages.size() < 16) s_Req.messages.push_back(eMessage);
    }
    QUARVISLIVE_vWake();
}

void T_QUARVIS_LIVE_vIceModeRecord(void) {
    if (bOnTask()) {
        vIceModeRecordNow();
        return;
    }
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        s_Req.bIce = true;
    }
    QUARVISLIVE_vWake();
}

BOOLEAN T_QUARVIS_LIVE_bIsIceModeRecording(void) {
    return s_bQuarvisOnIce.load();
}

void T_QUARVIS_LIVE_vSetZQLSimulationPosition(double dLat, double dLon) {
    // NaN or infinity is refused here, before it can become the centre of the map.
    if (!isfinite(dLat) || !isfinite(dLon)) return;
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        s_Req.bSimPos = true;
        s_Req.dSimLat = dLat;
        s_Req.dSimLong = dLon;
    }
    // The lock has been released by now. T_QUARVIS_LIVE_vTakeUpRequests takes it again, and the
    // mutex is not recursive.
    if (bOnTask())
        T_QUARVIS_LIVE_vTakeUpRequests();
    else
        QUARVISLIVE_vWake();
}

ZQL_MESSAGES T_QUARVIS_LIVE_eMessage(void) {
    return (ZQL_MESSAGES)s_eErrorMessage.load();
}

namespace {

// Message e leaves the layer if it is still the one there. Any thread.
void vMessageGone(ZQL_MESSAGES e) {
    if (bOnTask()) {
        // The comparison protects a newer message that has replaced e on the layer in the
        // meantime.
        if (s_eErrorMessage == e) T_QUARVIS_LIVE_vRemoveMessage();
        return;
    }
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        s_Req.u32RemoveIfShown |= 1u << e;
    }
    QUARVISLIVE_vWake();
}

// The draw function runs again and again while a message is up, so this makes sure that it queues
// one box and not one per drawing. The text is kept because the box can later be found only by the
// very words it was queued with.
template <typename F>
void vQueueBoxOnce(ZQL_MESSAGES e, const char* pText, F setup) {
    std::lock_guard<std::mutex> g(s_BoxLock);
    if (s_abBoxUp[e]) return;
    s_abBoxUp[e] = TRUE;
    s_apBoxText[e] = pText;
    setup();
}

// Takes the box of message e back (and with it the message) when it is up.
void vForgetBox(ZQL_MESSAGES e) {
    {
        std::lock_guard<std::mutex> g(s_BoxLock);
        if (!s_abBoxUp[e]) return;
        T_MESSAGEBOX_vRemoveAllMatching(s_apBoxText[e]);
        s_abBoxUp[e] = FALSE;
    }
    // Called after s_BoxLock is released, so that s_ReqLock is not taken while the box lock is
    // held.
    vMessageGone(e);
}

// A box that left the message box's queue without an answer that told us: the view task looks at
// every drawing, the task at every tick.
void vNoticeClosedBoxes() {
    // The messages that have a box. The card notices are missing because the timer takes them
    // away.
    for (ZQL_MESSAGES e : {ZQL_OVERWRITE_CONFIRM, ZQL_INTERNAL_LIMIT_REACHED, ZQL_SAVE_LOCATION_CHANGE}) {
        {
            std::lock_guard<std::mutex> g(s_BoxLock);
            if (!s_abBoxUp[e] || T_MESSAGEBOX_bQueuedMatching(s_apBoxText[e])) continue;
            s_abBoxUp[e] = FALSE;
        }
        vMessageGone(e);
    }
}

}  // namespace

// Draws the two card notices itself and turns the other messages into boxes. Without a bitmap
// nothing is painted, but a box is still queued.
void T_QUARVIS_LIVE_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    const int lang = nCurrentLanguage();
    const FONT_DEF* font = U_MENU_pBold17();
    vNoticeClosedBoxes();
    switch (s_eErrorMessage.load()) {
        case ZQL_CARD_LOCKED:
            if (pBitmap)
                U_DIALOG_vDrawDialog(pBitmap, ZQL_Card_Locked[lang], font, nullptr, nullptr,
                                     JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
            break;
        case ZQL_CARD_REMOVED: {
            const U32 device = s_u32DeviceNum;
            const char* name = device == SD_CARD1   ? SD_Card_1[lang]
                               : device == SD_CARD2 ? SD_Card_2[lang]
                                                    : Internal_Choice[lang];
            char text[512] = {};
            if (U_WSTRING_bIsUnicodeLanguage()) {
                // The sizes are in bytes and leave two for the wide terminator. A text of 20
                // characters already fills 40 bytes, so 512 - 2 - 40 = 470 remain for the name.
                U_WSTRING_vw_strncpy(text, ZQL_Card_Removed[lang], sizeof text - 2, TRUE);
                U_WSTRING_vAscii2UnicodeCat(text, " ", sizeof text - 2);
                U_WSTRING_vw_strncat(text, name, sizeof text - 2 - U_WSTRING_u32w_strlen(text, TRUE) * 2,
                                     TRUE);
                U_WSTRING_vAscii2UnicodeCat(text, ".", sizeof text - 2);
            } else {
                snprintf(text, sizeof text, "%s %s.", ZQL_Card_Removed[lang], name);
            }
            if (pBitmap)
                U_DIALOG_vDrawDialog(pBitmap, text, font, nullptr, nullptr, JUSTIFICATION_CENTER,
                                     JUSTIFICATION_CENTER);
            break;
        }
        case ZQL_OVERWRITE_CONFIRM: {
            const char* text = ZQL_Overwrite_Confirmation[lang];
            vQueueBoxOnce(ZQL_OVERWRITE_CONFIRM, text, [text] {
                T_MESSAGEBOX_vSetupConfMessageWithTitle(text, nullptr, T_QUARVIS_LIVE_vPause, FALSE, 0);
            });
            break;
        }
        case ZQL_INTERNAL_LIMIT_REACHED: {
            const char* text = ZQL_Internal_Limit_Reached[lang];
            // Cancelling switches logging off; deleting empties the internal store and starts
            // logging again.
            vQueueBoxOnce(ZQL_INTERNAL_LIMIT_REACHED, text, [text] {
                T_MESSAGEBOX_vSetupWarnMessageWithTitle(text, T_QUARVIS_LIVE_vDeleteCancel,
                                                        T_QUARVIS_LIVE_vDeleteFull, TRUE, 0);
            });
            break;
        }
        case ZQL_SAVE_LOCATION_CHANGE: {
            const char* text = ZQL_Card_Location[lang];
            vQueueBoxOnce(ZQL_SAVE_LOCATION_CHANGE, text, [text] {
                T_MESSAGEBOX_vSetupConfMessageWithTitle(text, nullptr, T_QUARVIS_LIVE_vSaveNewLocation, FALSE,
                                                        0);
            });
            break;
        }
        default:
            break;
    }
}

namespace {

// The message-box task, with the answer to the box of message e.
void vAnswered(ZQL_MESSAGES e, const char* const* ppText) {
    {
        std::lock_guard<std::mutex> g(s_BoxLock);
        // Prefers the words the box was queued with, so it is found even if the language was
        // changed while it was up. The table text in the current language is the fallback.
        T_MESSAGEBOX_vRemoveAllMatching(s_apBoxText[e] ? s_apBoxText[e] : ppText[nCurrentLanguage()]);
        s_abBoxUp[e] = FALSE;
    }
    vMessageGone(e);
}

}  // namespace

void T_QUARVIS_LIVE_vPause(void) {
    vWriteCACL(FALSE);
    vAnswered(ZQL_OVERWRITE_CONFIRM, ZQL_Overwrite_Confirmation);
}

void T_QUARVIS_LIVE_vDeleteFull(void) {
    if (bOnTask()) {
        vDeleteFullNow();
    } else {
        std::lock_guard<std::mutex> g(s_ReqLock);
        // No wake is needed here, because vAnswered below leaves its own request and wakes the
        // task.
        s_Req.bDeleteFull = true;
    }
    vAnswered(ZQL_INTERNAL_LIMIT_REACHED, ZQL_Internal_Limit_Reached);
}

void T_QUARVIS_LIVE_vDeleteCancel(void) {
    vWriteCACL(FALSE);
    vAnswered(ZQL_INTERNAL_LIMIT_REACHED, ZQL_Internal_Limit_Reached);
}

// The location had already changed before the notice was queued, so the answer has nothing to do
// but take the notice away.
void T_QUARVIS_LIVE_vSaveNewLocation(void) {
    vAnswered(ZQL_SAVE_LOCATION_CHANGE, ZQL_Card_Location);
}

// ---- The task.

void T_QUARVIS_LIVE_vRemoveMessage(void) {
    // Cleared before the layer goes, so that a drawing in between finds no message to show.
    s_eErrorMessage = NO_MESSAGE;
    if (s_bMessageDisplayed) U_VIEW_bUnRegisterLayer(MMC_QUARVIS_LIVE_MESSAGE_LAYER);
    s_bMessageDisplayed = FALSE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_QUARVIS_LIVE_vTakeUpRequests(void) {
    // Copies the requests under the lock and acts on the copy without it, since some of the
    // actions take the same lock and others may be slow.
    Requests r;
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        r.messages.swap(s_Req.messages);
        r.bIce = s_Req.bIce;
        r.bSimPos = s_Req.bSimPos;
        r.dSimLat = s_Req.dSimLat;
        r.dSimLong = s_Req.dSimLong;
        r.u32RemoveIfShown = s_Req.u32RemoveIfShown;
        r.bDeleteFull = s_Req.bDeleteFull;
        r.u32CloseAsked = s_Req.u32CloseAsked;
        s_Req.bIce = s_Req.bSimPos = s_Req.bDeleteFull = false;
        s_Req.u32RemoveIfShown = 0;
    }
    // Read without the lock, as only this task changes the done number. Several waiting callers
    // are served by one close: with 3 asked and 1 done, done becomes 3.
    if (r.u32CloseAsked != s_Req.u32CloseDone) {
        const BOOLEAN closed = U_DATAFILEMNG_bCheckTransferLog();
        std::lock_guard<std::mutex> g(s_ReqLock);
        s_Req.u32CloseDone = r.u32CloseAsked;
        s_Req.bCloseResult = closed;
        s_CloseDone.notify_all();
    }
    if (r.bDeleteFull) vDeleteFullNow();
    // Removals come before the new messages, so a message asked for again in the same round stays
    // up. Bit 0 is never requested, so an empty layer is left alone.
    if (r.u32RemoveIfShown & (1u << s_eErrorMessage.load())) T_QUARVIS_LIVE_vRemoveMessage();
    // Each message replaces the one before it, so the last one in the queue is the one that stays.
    for (ZQL_MESSAGES e : r.messages) vShowMessage(e);
    if (r.bIce) vIceModeRecordNow();
    if (r.bSimPos) {
        // The held track point belongs to the old origin and must be read anew; the trigger makes
        // the next tick clear the data and recentre.
        s_bInitZQLSimFlag = TRUE;
        s_bPendingSimulationTrigger = TRUE;
        U_DATAFILEMNG_vSetSimulationPosition(r.dSimLat, r.dSimLong);
    }
}

void T_QUARVIS_LIVE_vSetZQLSimulationMode(BOOLEAN bSimulation) {
    s_bPendingSimulationTrigger = TRUE;
    s_bInitZQLSimFlag = TRUE;
    U_DATAFILEMNG_vSetSimulationMode(bSimulation);
}

void T_QUARVIS_LIVE_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
    // These writes put logging off after every start and every reset. Only SACP depends on the
    // argument: it goes in as a default setting unless factory defaults are forced, when it is
    // written at normal priority.
    H_DATABASE_bUpdateEverythingBoolean(FCC("CACD"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("CALL"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("CACL"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SACP"), 1, bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING,
                                    D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void T_QUARVIS_LIVE_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    const FOURCHARID key = pMsg->FourCharId;
    // The value is a union, and the key alone decides which member holds it: SCLO is read as a
    // float, the others as integers.
    const DB_DATA_TYPE v = pMsg->dbValue;
    if (key == FCC("CACL")) {
        vLoggingSwitch(v.u32Val ? TRUE : FALSE);
    } else if (key == FCC("SACS")) {
        vChangeSaveLocation(v.u32Val);
    } else if (key == FCC("SACM")) {
        U_LIVEMAPPER_vSwitchDisplayMode(v.u32Val ? TRUE : FALSE, FALSE);
    } else if (key == FCC("SACC")) {
        U_LIVEMAPPER_vSwitchQZDisplayType();
        s_bPendingDataPathTrigger = TRUE;
    } else if (key == FCC("SACP")) {
        U_LIVEMAPPER_vSetMappingLocation(v.s32Val);
    } else if (key == FCC("SCLO")) {
        vSetDepthOffset(v.fVal);
    } else if (key == FCC("SACR")) {
        s_s32ZqlUseShoreLine = v.s32Val;
        U_DATAFILEMNG_vSetUseShoreline(v.s32Val);
        vRefreshDisplay(true);
    } else if (key == FCC("SZLC")) {
        U_DATAFILEMNG_vSetUseFlatruleCard(v.s32Val);
        vRefreshDisplay(true);
    } else if (key == FCC("SZLL")) {
        U_DATAFILEMNG_vSetUsePelliskData(v.s32Val);
        vRefreshDisplay(true);
    } else if (key == FCC("SZLP")) {
        U_DATAFILEMNG_vSetUseQzpcData(v.s32Val);
        vRefreshDisplay(true);
    } else if (key == FCC("SABT")) {
        U_DATAFILEMNG_vSetBTDataType(v.u32Val);
        // Unlike the settings above, this one refreshes only while the map is displayed.
        vRefreshDisplay(false);
    } else if (key == FCC("SACG")) {
        U_DATAFILEMNG_vSetBTGain(v.s32Val);
    } else if (key == FCC("CCST")) {
        s_eLiveSystemState = v.u32Val;
        // Prepares simulation once: as soon as the mode is on, a repeated state changes nothing
        // more. The timer then plays one track point a second.
        if ((s_eLiveSystemState == STATE_SIMULATION || s_eLiveSystemState == STATE_POINT_OF_SALE) &&
            !U_DATAFILEMNG_bGetSimulationMode()) {
            T_QUARVIS_LIVE_vSetZQLSimulationMode(TRUE);
            U_DATAFILEMNG_vSetActiveLogPath(-1);
            U_DATAFILEMNG_vFindNextSequence("/usr/tessix/qz_sim");
            if (s_pQuarvisSimTimer) L_TIMER_Start(s_pQuarvisSimTimer, 1000, 1000, SEMA_TIMER_ZQL_SIM);
        }
    }
}

// Requests and closed boxes are dealt with even without a GPS. After that each branch returns, so
// a tick does one kind of map work: changed data path, then new simulation origin, then recentring
// or a sounding.
void T_QUARVIS_LIVE_vHandleTimer(void) {
    T_QUARVIS_LIVE_vTakeUpRequests();
    // Also while the layer is not drawn (its notice replaced, or timed out under the box).
    vNoticeClosedBoxes();
    const bool simulation = U_DATAFILEMNG_bGetSimulationMode();
    if (!T_QUARVIS_LIVE_bGPSDetected()) return;
    // Logs the loss once, at the step from 1 to 0.
    if (s_s32HasLiveDataCnt > 0 && --s_s32HasLiveDataCnt == 0)
        log_me("[%d]%s: lost live data\n", __LINE__, __func__);
    if (s_bPendingDataPathTrigger) {
        U_LIVEMAPPER_vSetAutoTrigger();
        U_LIVEMAPPER_bUpdateManager();
        s_bPendingDataPathTrigger = FALSE;
        return;
    }
    if (simulation && s_bPendingSimulationTrigger) {
        U_DATAFILEMNG_vClearAllData();
        double lat = 0, lon = 0;
        U_DATAFILEMNG_vGetSimulationPosition(&lat, &lon);
        U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
        U_LIVEMAPPER_bUpdateManager();
        s_bPendingSimulationTrigger = FALSE;
        return;
    }
    // Nothing is to be recorded, so the chart position may lead the map.
    if (!s_bQuarvisOn && !s_bQuarvisOnIceSample) {
        bool recentre = false;
        double lat = 0, lon = 0;
        {
            std::lock_guard<std::mutex> g(s_ReqLock);
            if (s_Req.bPendingMappingTrigger) {
                s_Req.s32PendingMappingTriggerCntDown--;
                // If a mapping run is still busy when the count reaches zero, the trigger stays
                // and is tried again at each tick.
                if (s_Req.s32PendingMappingTriggerCntDown <= 0 && !U_LIVEMAPPER_bIsMapping()) {
                    s_Req.bPendingMappingTrigger = false;
                    recentre = true;
                    lat = s_Req.dChartPosLat;
                    lon = s_Req.dChartPosLong;
                }
            }
        }
        if (recentre) U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
        U_LIVEMAPPER_bUpdateManager();
        return;
    }
    // FALSE means that space ran out and logging was just switched off, so this tick leaves the
    // map as it is.
    if (!bTakeSounding(simulation)) return;
    U_LIVEMAPPER_bUpdateManager();
    U_MAPGENERATOR_bSetZqlUpdated();
}

void T_QUARVIS_LIVE_vHandleSimDataTimer(void) {
    // With logging off the track stands still: the timer keeps firing, but no point is read.
    if (T_QUARVIS_LIVE_bGPSDetected() && s_bQuarvisOn && U_DATAFILEMNG_bGetSimulationMode())
        vGetTestSimData();
}

void T_QUARVIS_LIVE_vInit(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_QUARVIS_LIVE_vMain", (long)syscall(SYS_gettid));
    s_u32PosSimCnt = 0;
    // A TRUE result is taken to mean that the mailbox key already had an owner, and the unit is
    // reset.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TACL"), M_QUARVIS_LIVE, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error("t_quarvis_live.c", __LINE__, "Somebody else registered the Quarvis Live Mailbox");
        U_RESET_vReset(FALSE, FALSE);
    }
    // First tick after one second, then one every 100 ms; the tick counts above are all based on
    // this period.
    s_pQuarvisUpdateTimer = L_TIMER_Start(nullptr, 1000, 100, SEMA_TIMER_ZQL_UPDATE);
    s_pQuarvisSimTimer = L_TIMER_Allocate();
    if (!s_pQuarvisUpdateTimer || !s_pQuarvisSimTimer) {
        ERROR_error("t_quarvis_live.c", __LINE__, "No timers available");
        U_RESET_vReset(FALSE, FALSE);
    }
    // Written before the subscriptions below, so the task's own defaults do not come back to it as
    // new data.
    T_QUARVIS_LIVE_vSetDefaultSettings(FALSE);
    s_bPendingDataPathTrigger = s_bPendingSimulationTrigger = FALSE;
    s_s32HasLiveDataCnt = 0;
    double lat, lon;
    {
        std::lock_guard<std::mutex> g(s_ReqLock);
        // Drops a waiting recentring but keeps its position, which becomes the first centre of the
        // map.
        s_Req.bPendingMappingTrigger = false;
        s_Req.s32PendingMappingTriggerCntDown = 0;
        lat = s_Req.dChartPosLat;
        lon = s_Req.dChartPosLong;
    }
    U_LIVEMAPPER_vInit();
    U_LIVEMAPPER_vSetDefaults();
    LiveMapper.bBackToLocalUpdate = TRUE;
    U_LIVEMAPPER_vUpdateCenterPosition(lat, lon);
    H_DATABASE_bUpdateEverythingU32(FCC("TACL"), M_QUARVIS_LIVE, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);

    // Each key is subscribed before its stored value is read, so a change made in between still
    // arrives as mail.
    vSubscribe("CACL", FALSE);
    vSubscribe("SACS", TRUE);
    vSubscribe("SACM", FALSE);
    // A display mode never written is the map.
    vReadInto<BOOLEAN>("SACM", TRUE,
                       [](BOOLEAN b) { U_LIVEMAPPER_vSwitchDisplayMode(b ? TRUE : FALSE, FALSE); });
    vSubscribe("SACC", FALSE);
    vSubscribe("SACP", FALSE);
    vReadInto<S32>("SACP", 1, U_LIVEMAPPER_vSetMappingLocation);
    vSubscribe("SCLO", FALSE);
    {
        // A stored lake-level offset applies from the start.
        float offset = 0;
        // With no usable stored offset, 0 goes in and the offset is off.
        vSetDepthOffset(bFloatKey("SCLO", &offset) ? offset : 0.0f);
    }
    vSubscribe("SACR", TRUE);
    vReadInto<S32>("SACR", 1, [](S32 s) {
        s_s32ZqlUseShoreLine = s;
        U_DATAFILEMNG_vSetUseShoreline(s);
    });
    vSubscribe("SZLC", TRUE);
    vReadInto<S32>("SZLC", 0, U_DATAFILEMNG_vSetUseFlatruleCard);
    vSubscribe("SZLL", TRUE);
    vReadInto<S32>("SZLL", 0, U_DATAFILEMNG_vSetUsePelliskData);
    vSubscribe("SZLP", TRUE);
    vReadInto<S32>("SZLP", 0, U_DATAFILEMNG_vSetUseQzpcData);
    // Stored bottom settings apply from the start too.
    vSubscribe("SABT", TRUE);
    vSubscribe("SACG", TRUE);
    // These two have no fallback: when nothing valid is stored, the file manager keeps the values
    // it already has.
    DB_DATA_TYPE v = {};
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetch(FCC("SABT"), &v, &valid) && valid) U_DATAFILEMNG_vSetBTDataType(v.u32Val);
    if (H_DATABASE_bFetch(FCC("SACG"), &v, &valid) && valid) U_DATAFILEMNG_vSetBTGain(v.s32Val);
    U_LIVEMAPPER_vGetDataValsMax(&s_fMaxDpt, &s_fMaxBT);
    vSubscribe("CCST", FALSE);
    // Set last, because from here on bOnTask lets a program without the loop carry out requests
    // directly.
    s_bInitDone = true;
}

void T_QUARVIS_LIVE_vRegisterHooks(void) {
    T_MMC_vSetCloseLogHook(U_LIVEMAPPER_bCloseLog);
}

void T_QUARVIS_LIVE_vMain(void) {
    // Stored before s_bLoopRuns is raised, so that a thread that sees the flag also sees a valid
    // thread to compare with.
    s_Thread = pthread_self();
    // From here on other tasks only leave requests, the start-up included.
    s_bLoopRuns = true;
    T_QUARVIS_LIVE_vInit();
    for (;;) {
        switch (L_SEMA_WaitMultiple(s_aWaitList)) {
            case SEMA_MBOX_QUARVISLIVE:
                // Empties the mailbox completely, as one wake may stand for several mails or, from
                // QUARVISLIVE_vWake, for none.
                while (MsgHeader* pMsg = L_MBOX_Receive(M_QUARVIS_LIVE)) {
                    vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg));
                    // The mail is gone after this, so a handler must copy whatever it wants to
                    // keep.
                    H_MEMORY_vDumpMail(pMsg);
                }
                T_QUARVIS_LIVE_vTakeUpRequests();
                break;
            case SEMA_TIMER_ZQL_UPDATE:
                T_QUARVIS_LIVE_vHandleTimer();
                break;
            case SEMA_TIMER_ZQL_MSG:
                T_QUARVIS_LIVE_vRemoveMessage();
                break;
            case SEMA_TIMER_ZQL_SIM:
                T_QUARVIS_LIVE_vHandleSimDataTimer();
                break;
            default:
                break;
        }
    }
}

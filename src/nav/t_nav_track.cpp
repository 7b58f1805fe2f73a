// Current-track recording: a point per interval once the boat has moved far enough, mirrored
// into the current-track log in normal operation.

#include <math.h>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_internal.h"
#include "navstore/t_nav_nvram.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "view/u_keyboard.h"

BOOLEAN s_bTrackEnable = TRUE;
// Marks the next recorded point as a gap, so the track is not joined across the time the unit was
// off.
BOOLEAN s_bAddPowerOnGapPoint = TRUE;
// Stays TRUE after the notice is hidden, which keeps it from reappearing until enough room is free
// again.
BOOLEAN s_bTrackingMemoryWarning = FALSE;
BOOLEAN s_bTrackingMemoryWarningDisplayed = FALSE;
U8 s_u8TrackingMemoryWarningTime = 0;
U32 s_nTrackTickCounter = 0;

namespace {

constexpr U32 kRing = MAX_TRACK_DELTAS;
// One more than the deltas, because a chain of n deltas joins n + 1 points.
constexpr U32 kMaxPoints = MAX_TRACK_DELTAS + 1;
constexpr U32 kWarningSeconds = 600;
constexpr U8 kWarningCycles = 10;

void vHideWarning() {
    U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
    s_bTrackingMemoryWarningDisplayed = FALSE;
    U_KEYBOARD_bUnregisterKeys(M_NAV, KEYBIT_EXIT);
}

// Compares the recording time left with kWarningSeconds. At an interval of 10, 60 free points give
// 600 and no warning, 59 give 590 and raise it.
void vMemoryWarning(U32 u32Interval) {
    const U32 free = kMaxPoints - s_CurrentTrack.sHeader.u16Count;
    if ((U64)u32Interval * free >= kWarningSeconds) {
        s_bTrackingMemoryWarning = FALSE;
        return;
    }
    if (!s_bTrackingMemoryWarning) {
        U_VIEW_bRegisterLayer(T_NAV_vTrackMemoryWarning, INFO_TRACKING_MEMORY_WARNING_LAYER, USED_BY_ALL, 0,
                              0, TRUE, nullptr, nullptr, nullptr);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
        s_bTrackingMemoryWarning = TRUE;
        s_bTrackingMemoryWarningDisplayed = TRUE;
        s_u8TrackingMemoryWarningTime = 0;
    }
    // The call that raises the notice already counts as one, so it is hidden on the eleventh.
    if (s_bTrackingMemoryWarningDisplayed && ++s_u8TrackingMemoryWarningTime > kWarningCycles) vHideWarning();
}

}  // namespace

// Depth in hundredths, so 12.34 gives 1234. Missing, invalid, negative and NaN depths give 0; the
// cap at 655.35 makes 65535 the largest result, which just fits.
U16 T_NAV_u16GetDepth(void) {
    float depth = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &valid) || !valid || !(depth >= 0)) return 0;
    if (depth > 655.35f) depth = 655.35f;
    return (U16)lround((double)depth * 100.0);
}

void T_NAV_vAddCurrentTrackPointsToNVRAM(U16 u16FirstNew) {
    const TRACK_HEADER& h = s_CurrentTrack.sHeader;
    // Index of the newest delta: with the first at 0 and 5 points there are 4 deltas, the last at
    // 3.
    U16 n = (U16)(h.u16FirstDelta + h.u16Count - 2);
    if (n == NAV_NO_INDEX) {
        T_NAV_NVRAM_vAddCurrentTrackPoint(&s_CurrentTrack, u16FirstNew, NAV_NO_INDEX, FALSE);
        return;
    }
    if (n > kRing - 1) n = (U16)(n - kRing);
    S32 count = (S32)n - (S32)u16FirstNew + 1;
    // A newest index below the first new one means the ring has wrapped. From kRing - 2 to 1 the
    // count becomes 4. If the newest lies directly before the first, nothing is new and it stays
    // 0.
    if ((U32)n + 1 < u16FirstNew) count += (S32)kRing;
    U32 index = u16FirstNew;
    while (count > 0) {
        if (index > kRing - 1) index -= kRing;
        const BOOLEAN gap = U_NAV_bTrackDeltaIsGapPoint(&s_CurrentTrack, (U16)index);
        T_NAV_NVRAM_vAddCurrentTrackPoint(&s_CurrentTrack, (U16)index, n, gap);
        // A gap point occupies three ring entries, so index and count must move together by three.
        index += gap ? 3 : 1;
        count -= gap ? 3 : 1;
    }
}

void T_NAV_vTrimCurrentTrack(POINT ptBoat) {
    U_NAV_bRemoveTrackPoint(&s_CurrentTrack, ptBoat);
}

void T_NAV_vRecordCurrentTrack(POINT ptBoat, SYSTEM_STATE eCycleState) {
    s_nTrackTickCounter++;
    U32 interval = 0;
    if (!H_DATABASE_bFetchU32(FCC("SNTI"), &interval) || s_nTrackTickCounter < interval) return;
    U32 fix = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("IPFI"), &fix, &valid) || !valid || fix == 0) return;

    // Comes before the distance test, so the notice also ages while the boat lies still.
    vMemoryWarning(interval);

    const TRACK_HEADER& h = s_CurrentTrack.sHeader;
    const POINT last = h.u16Count ? h.ptLast : POINT{0, 0};
    // Takes the short way across the date line; 64 bits keep the difference from overflowing.
    S64 dx = (S64)last.x - ptBoat.x;
    if (dx > NV_MAX_X) dx -= NV_FULL_CIRCLE_X;
    if (dx < -NV_MAX_X) dx += NV_FULL_CIRCLE_X;
    const S64 dy = (S64)last.y - ptBoat.y;
    float minimum = 5.0f;
    H_DATABASE_bFetchFloat(FCC("SNTD"), &minimum);
    const double metres = dConvertFromInternal(minimum, D_DISTANCE, U_METRES);
    // Scales ground metres to map units at this latitude: a factor of 2048 turns 5 metres into 10.
    const S32 threshold = (S32)(lround(U_NAV_u16ScalingMMPerKm(ptBoat.y) * metres) / 1024);
    // Offsets beyond 32 bits are far beyond any threshold.
    if (dx >= INT32_MIN && dx <= INT32_MAX && dy >= INT32_MIN && dy <= INT32_MAX &&
        U_NAV_bDistanceLessThanOrEqual(POINT{(S32)dx, (S32)dy}, threshold))
        return;

    const BOOLEAN gap = s_bAddPowerOnGapPoint;
    s_bAddPowerOnGapPoint = FALSE;
    const U16 depth = T_NAV_u16GetDepth();
    const bool frozen =
        s_bInIceMode && (s_eCurrentState == STATE_SIMULATION || s_eCurrentState == STATE_POINT_OF_SALE);
    if (!frozen && L_MUTEX_Lock(RES_NAV_DATA) == lsSUCCESS) {
        // The slot the next delta will take. It must be read before the point is added, because h
        // refers to the live header.
        const U32 first = h.u16Count ? ((U32)h.u16FirstDelta + h.u16Count - 1) % kRing : h.u16FirstDelta;
        if (s_bTrackEnable) U_NAV_vAddTrackPoint(&s_CurrentTrack, ptBoat, depth, gap);
        U32 state = 0;
        if (eCycleState != STATE_PLAYBACK && H_DATABASE_bFetchU32(FCC("CCST"), &state) &&
            state == STATE_NORMAL_RUN && s_bTrackEnable)
            T_NAV_vAddCurrentTrackPointsToNVRAM((U16)first);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    // Not reached when the boat has moved too little, so the counter stays due and the point is
    // taken as soon as the distance suffices.
    s_nTrackTickCounter = 0;
}

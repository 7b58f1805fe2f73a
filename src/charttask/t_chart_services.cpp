// Chart task services (see the header).
#include "charttask/t_chart_services.h"

#include <math.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_task.h"
#include "nav/t_nav_alarm.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"
#include "runtime/u_hook.h"
#include "texts/u_text_chart.h"

namespace {

constexpr U8 kBadSamplesBeforeNote = 8;
constexpr double kCourseUpSpeedKmh = 2.1598230641613805;
constexpr float kHeadingDeadBand = 0.05f;
constexpr S64 kEarthMM = 40076600, kHalfEarthMM = 20038300;

// The GPS check runs in the view task; the rotation in the view task and the chart task.
std::atomic<GPS_STATE> s_GPSState{GPS_STATE_NONE};
std::atomic<U8> s_u8ErrorCnt{0};
std::atomic<bool> s_bNavigationHappen{false};
std::atomic<S32> s_s32ChartOrientationAngle{0};
std::atomic<bool> s_bInstaneousHeading{false};
std::atomic<float> s_fInstaneousHeading{0};
// The speed-range history belongs to the chart task alone.
S32 s32LastSpeedRange[3] = {0, 0, 0};
std::atomic<bool> s_bTransparencyRegistered{false}, s_bTransparencyRegisteredR{false};
U_HOOK<BOOLEAN()> s_ReceiverSearch;

bool bFloat(const char (&key)[5], float* v, bool needValid) {
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(FCC(key), v, &valid) || !std::isfinite(*v)) return false;
    return !needValid || valid;
}

S32 s32Round(float v) {
    return std::isfinite(v) && fabsf(v) < 2e9f ? (S32)lrintf(v) : 0;
}

// A bad sample towards a note; nothing in the state that the sample confirms.
// The navigation error note of the chart's GPS state, logged in English.
void vGpsNote(const char* const* note) {
    log_me("chart: GPS note \"%s\"", note[0]);
    T_NAV_vSetNavUIError(note);
}

void vBadSample(GPS_STATE target, const char* const* note) {
    const GPS_STATE state = s_GPSState;
    if (state == target) return;
    if (s_u8ErrorCnt >= kBadSamplesBeforeNote) {
        vGpsNote(note);
        s_GPSState = target;
    } else {
        s_u8ErrorCnt++;
        if (state == GPS_STATE_FIX) s_u8ErrorCnt = 0;
    }
}

// Miles per hour of "ISOG"; FALSE without a valid speed.
bool bSpeedMph(float* mph) {
    float sog = 0;
    if (!bFloat("ISOG", &sog, true)) return false;
    *mph = (float)dGenericConvert((double)sog * 3.6, U_KPH, U_MPH);
    return std::isfinite(*mph);
}

S32 s32Level(S64 d, U32 size) {
    if (d < 0) d = -d;
    if (d < 1) d = 1;
    const U32 q = d > 0xFFFFFFFF ? 0 : (U32)((size << 20) / (U32)d);
    if (q < 2) return 32;
    S32 log = 0;
    for (U32 v = q; v > 1; v >>= 1) log++;
    return 32 - log;
}

}  // namespace

BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading) {
    U32 fix = 0;
    BOOLEAN fixValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("IPFI"), &fix, &fixValid)) {
        if (s_GPSState != GPS_STATE_NO_RECEIVER && !s_ReceiverSearch()) {
            if (s_u8ErrorCnt >= kBadSamplesBeforeNote) {
                vGpsNote(No_GPS_Receiver_Connected);
                s_GPSState = GPS_STATE_NO_RECEIVER;
            } else {
                s_u8ErrorCnt++;
            }
        }
        return FALSE;
    }
    BOOLEAN latValid = FALSE, lonValid = FALSE, hdgValid = FALSE;
    bool all = false;
    if (H_DATABASE_bFetchS32(FCC("ILAT"), pnBoatLat, &latValid) &&
        H_DATABASE_bFetchS32(FCC("ILON"), pnBoatLon, &lonValid) &&
        H_DATABASE_bFetchFloat(FCC("IHDG"), pfBoatHeading, &hdgValid))
        all = latValid && lonValid && hdgValid && std::isfinite(*pfBoatHeading);
    if (!fixValid) {
        if (!s_ReceiverSearch()) vBadSample(GPS_STATE_NO_RECEIVER, No_GPS_Receiver_Connected);
    } else if (fix != 0 && all) {
        if (s_GPSState != GPS_STATE_FIX) {
            log_me(s_GPSState != GPS_STATE_NONE ? "chart: GPS fix, the note cleared" : "chart: GPS fix");
            T_NAV_vClearNavUIError();
            s_GPSState = GPS_STATE_FIX;
        }
        s_u8ErrorCnt = 0;
    } else {
        vBadSample(GPS_STATE_NO_FIX, No_GPS_Position_Fix);
    }
    return TRUE;
}

GPS_STATE T_CHART_eGPSState(void) {
    return s_GPSState;
}

BOOLEAN T_CHART_bPositionWithoutReceiver(S32* pnLat, S32* pnLon) {
    for (const auto& keys : {std::pair<FOURCHARID, FOURCHARID>{FCC("ILAT"), FCC("ILON")},
                             std::pair<FOURCHARID, FOURCHARID>{FCC("SLAT"), FCC("SLON")},
                             std::pair<FOURCHARID, FOURCHARID>{FCC("SNLT"), FCC("SNLN")}}) {
        S32 lat = 0, lon = 0;
        BOOLEAN latValid = FALSE, lonValid = FALSE;
        if (H_DATABASE_bFetchS32(keys.first, &lat, &latValid) &&
            H_DATABASE_bFetchS32(keys.second, &lon, &lonValid) && latValid && lonValid &&
            lat >= -T_CHART_MAX_NORTHING && lat <= T_CHART_MAX_NORTHING && lon >= -kHalfEarthMM &&
            lon <= kHalfEarthMM) {
            *pnLat = lat;
            *pnLon = lon;
            return TRUE;
        }
    }
    return FALSE;
}

void T_CHART_vSetReceiverSearchHook(BOOLEAN (*pfnSearching)(void)) {
    s_ReceiverSearch.vSet(pfnSearching);
}

S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive) {
    float f = 0;
    if (bCursorActive && bFloat("ICHH", &f, false)) return s32Round(f);
    U32 navigating = 0;
    const bool inNavigation = H_DATABASE_bFetchU32(FCC("INIP"), &navigating) && navigating != 0;
    if (!s_bNavigationHappen && inNavigation) s_bNavigationHappen = true;
    U32 orientation = 0;
    if (!H_DATABASE_bFetchU32(FCC("SCOR"), &orientation)) return 0;
    if (orientation == 1) {
        if (bFloat("IHDC", &f, true) || bFloat("IHDG", &f, true)) return s32Round(f);
        return 0;
    }
    if (orientation != 2) return 0;
    if (inNavigation) {
        float track = 0;
        H_DATABASE_bFetchFloat(FCC("ITRK"), &track);
        s_s32ChartOrientationAngle = s32Round(track);
        return s_s32ChartOrientationAngle;
    }
    if (s_bNavigationHappen) return s_s32ChartOrientationAngle;
    float heading = 0;
    if (!s_bInstaneousHeading && bFloat("IHDG", &heading, true) &&
        (heading < -kHeadingDeadBand || heading > kHeadingDeadBand)) {
        float corrected = 0;
        s_fInstaneousHeading = H_DATABASE_bFetchFloat(FCC("IHDC"), &corrected) ? corrected : heading;
        s_bInstaneousHeading = true;
    }
    const T_CHART_TASK_STATE task = T_CHART_sTaskState();
    const S32 angle = s32Round(task.bGrabHeading ? task.fGrabHeading : s_fInstaneousHeading.load());
    float sog = 0;
    BOOLEAN valid = FALSE;
    if (bFloat("ISOG", &sog, true) && (double)sog * 3.6 > kCourseUpSpeedKmh &&
        H_DATABASE_bFetchFloat(FCC("IHDG"), &heading, &valid))
        return valid && std::isfinite(heading) ? s32Round(heading) : angle;
    return angle;
}

S32 T_CHART_s32GetSpeedRange(float fSpeedOverGroundMPH) {
    if (fSpeedOverGroundMPH < 6) return 0;
    if (fSpeedOverGroundMPH <= 20) return 1;
    if (fSpeedOverGroundMPH <= 49) return 2;
    return 3;
}

BOOLEAN T_CHART_bCrossSpeedRange(void) {
    BOOLEAN autoZoom = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SAZM"), &autoZoom) || !autoZoom) return FALSE;
    float mph = 0;
    // An invalid speed is no sample: the history waits for the next valid one.
    if (!bSpeedMph(&mph)) return FALSE;
    const S32 g = T_CHART_s32GetSpeedRange(mph);
    S32* h = s32LastSpeedRange;
    if (g == h[0] && h[0] == h[1] && std::abs(h[2] - h[1]) == 1) {
        h[0] = h[1] = h[2] = g;
        return TRUE;
    }
    h[2] = h[1];
    h[1] = h[0];
    h[0] = g;
    return FALSE;
}

S32 T_CHART_s32GetAutoZoomScale(void) {
    float mph = 0;
    const S32 range = bSpeedMph(&mph) ? T_CHART_s32GetSpeedRange(mph) : 0;
    return range == 0 ? 0 : 12 + range;
}

S32 T_CHART_sGetAutoRangeScale(POINT* pptBoatMM, POINT* pptWaypoint, U32 xSize, U32 ySize) {
    S64 dx = (S64)pptWaypoint->x - pptBoatMM->x;
    if (dx > kHalfEarthMM) dx -= kEarthMM;
    if (dx < -kHalfEarthMM) dx += kEarthMM;
    const S64 dy = (S64)pptWaypoint->y - pptBoatMM->y;
    S32 z = std::max(s32Level(dx, xSize), s32Level(dy, ySize));
    z = z < 8 ? 8 : z > 25 ? 25 : z;
    if (z <= 9) return 10;
    if (z <= 18) return z + 1;
    return z;
}

BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRight) {
    (bRight ? s_bTransparencyRegisteredR : s_bTransparencyRegistered) = bRegister != FALSE;
    return TRUE;
}

BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRight) {
    return (bRight ? s_bTransparencyRegisteredR : s_bTransparencyRegistered).load() ? TRUE : FALSE;
}

void T_CHART_vResetServices(void) {
    s_GPSState = GPS_STATE_NONE;
    s_u8ErrorCnt = 0;
    s_bNavigationHappen = false;
    s_s32ChartOrientationAngle = 0;
    s_bInstaneousHeading = false;
    s_fInstaneousHeading = 0;
    s32LastSpeedRange[0] = s32LastSpeedRange[1] = s32LastSpeedRange[2] = 0;
}

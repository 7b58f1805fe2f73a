// The one-second navigation cycle: the simulated boat, the current track, the navigation values
// of the leg being navigated, the navigation and AIS alarms and the cursor's range and bearing.

#include <math.h>

#include "base/gp_navig.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea_ais.h"

// Turns the boat's position, track, speed and heading from the database into navigation values and
// alarm inputs, one pass per timer call. T_NAV_vHandleUpdateTimer drives the steps in a fixed
// order: position, simulator, track recording, distance travelled, leg values, alarms, cursor. The
// steps after the simulator use the position it was given to change. Results go back to the
// database under four-character keys, while the leg's flags go straight to the alarm update.
U32 s_u32ZoomKeyDownTime = 0;

namespace {

constexpr S32 kMaxTimeToGo = 359939;
constexpr double kDegToRad = 0.017453292519943295;

POINT ptPrevBoatMM = {0, 0};

// The reference to five chars admits only a four-character literal as key. Without bNeedValid a
// fetched value counts even when it is not marked valid.
bool bFloat(const char (&key)[5], float* pf, bool bNeedValid = false) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(FCC(key), pf, &valid) && (valid || !bNeedValid);
}

bool bU32(const char (&key)[5], U32* pu) {
    return H_DATABASE_bFetchU32(FCC(key), pu);
}

void vPublishFloat(const char (&key)[5], double v, DATA_TYPE eType) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), (float)v, P_NORMAL, eType, nullptr, DB_NO_TIMEOUT);
}

void vPublishBoolean(const char (&key)[5], bool b) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), b ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// Gives rounded seconds, or -1 when the boat is not closing in or the time exceeds kMaxTimeToGo:
// 1000 m at 4 m/s gives 250. The negated comparisons send NaN to -1 too, and the range test must
// precede lround to keep the cast in range.
S32 s32TimeTo(double dMetres, double dClosing) {
    if (!(dClosing > 0)) return -1;
    const double t = dMetres / dClosing;
    if (!(t < kMaxTimeToGo + 1.0)) return -1;
    const S32 r = (S32)lround(t);
    return r <= kMaxTimeToGo ? r : -1;
}

const WAYPOINT* pRouteWaypoint(U32 u32Entry) {
    // An index of 0 less 1, as the leg's start may ask for, wraps to the largest U32 and is
    // rejected here. Callers hold RES_NAV_DATA while they use the pointer.
    if (u32Entry >= s_CurrentRoute.nCount || u32Entry >= MAX_ROUTE_POINTS) return nullptr;
    return T_NAV_pGetWaypoint(s_CurrentRoute.anWaypoint[u32Entry]);
}

struct LegFlags {
    bool bOffCourse = false, bPastWaypoint = false, bArrival = false;
};

// The values of the leg being navigated; the flags stay FALSE when an input is missing.
LegFlags navigationValues(POINT boat, U32 u32NavIndex) {
    LegFlags out;
    float offLimit, arrivalLimit, track, sog, heading, hdc;
    U32 dest = 0, cnc = 0, continuous = 0;
    {
        // A leg begun by another task meanwhile is seen whole or not at all.
        H_DATABASE_Hold hold;
        if (!bFloat("SNAO", &offLimit) || !bFloat("SNAA", &arrivalLimit) || !bU32("IDWP", &dest) ||
            !bFloat("ITRK", &track) || !bFloat("ISOG", &sog, true) || !bFloat("IHDG", &heading, true) ||
            !bU32("SNCM", &continuous) || !bU32("CCNC", &cnc))
            return out;
        if (bFloat("IHDC", &hdc)) heading = hdc;
    }
    POINT D;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* pDest = T_NAV_pGetWaypoint((U16)dest);
    // The point is copied under the mutex; after the unlock pDest serves only as a null test.
    if (pDest) D = pDest->pt;
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (!pDest) return out;

    double brg = 0, dtg = 0;
    if (!T_NAV_bRhumbLine(boat, D, &brg, &dtg)) return out;
    vPublishFloat("IBRG", brg, D_HEADING);
    vPublishFloat("IDTG", dtg, D_DISTANCE);
    // A is the angle from the destination's bearing to the track. With track 90, bearing 80 and
    // 1000 m to go, A is 10 and IXTE about +174; on the other side of the line it is negative.
    const double A = fmod(track - brg + 360.0, 360.0);
    const double xte = sin(A * kDegToRad) * dtg;
    vPublishFloat("IXTE", xte, D_DISTANCE);
    // Speed towards the destination: 4 m/s at 60 degrees off the bearing gives 2. Moving away
    // makes it negative, and both times to go become -1.
    const double dcv = cos(fmod(heading - brg + 360.0, 360.0) * kDegToRad) * sog;
    vPublishFloat("IDCV", dcv, D_SPEED);
    const S32 ttg = s32TimeTo(dtg, dcv);
    H_DATABASE_bUpdateEverythingS32(FCC("ITTG"), ttg, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);

    bool ace = arrivalLimit > dtg;
    // True when the destination lies abeam or behind as seen along the track: track 0 and bearing
    // 170 give A = 190.
    bool ppd = A >= 90.0 && A <= 270.0;
    bool arrivalChecks = true;
    // The route and the trip's state are changed under RES_NAV_DATA by the tasks that begin a navigation.
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 count = s_CurrentRoute.nCount;
    L_MUTEX_Unlock(RES_NAV_DATA);
    // On the last route entry with SNCM set, CCNC latches, because its stored value is read back
    // and kept. Clearing ace and ppd stops this leg from reporting arrival or passing; IACE and
    // IPPD are left unwritten.
    if (continuous && u32NavIndex + 1 == count) {
        cnc = cnc || ace || ppd;
        ace = ppd = false;
        arrivalChecks = false;
    } else {
        vPublishBoolean("IACE", ace);
        vPublishBoolean("IPPD", ppd);
    }
    vPublishBoolean("CCNC", cnc != 0);

    L_MUTEX_LockWait(RES_NAV_DATA);
    const double dtf = T_NAV_vCalcDistanceToFinalWpt((float)dtg, u32NavIndex);
    const WAYPOINT* pStart = pRouteWaypoint(u32NavIndex - 1);
    const POINT start = pStart ? pStart->pt : POINT{0, 0};
    const WAYPOINT* pLegDest = pRouteWaypoint(u32NavIndex);
    const POINT legDest = pLegDest ? pLegDest->pt : POINT{0, 0};
    U32 origin = NAV_NO_INDEX;
    bU32("IOWP", &origin);
    const WAYPOINT* pOrigin = T_NAV_pGetWaypoint((U16)origin);
    const POINT O = pOrigin ? pOrigin->pt : POINT{0, 0};
    const POINT owt = s_ptOWT;
    const U32 timeOWT = s_u32TimeOWT;
    U32 now = 0;
    bU32("IDTM", &now);
    // Zero marks a trip whose clock has not started; setting it here makes IETM begin at 0.
    if (s_u32NavStartTime == 0) s_u32NavStartTime = now;
    const U32 navStart = s_u32NavStartTime;
    L_MUTEX_Unlock(RES_NAV_DATA);

    vPublishFloat("IDTF", dtf, D_DISTANCE);
    const S32 ttf = s32TimeTo(dtf, dcv);
    H_DATABASE_bUpdateEverythingS32(FCC("ITTF"), ttf, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
    if (pStart) {
        double cmg = 0;
        nv_RouteAngle(&start, &boat, &cmg);
        vPublishFloat("ICMG", cmg, D_HEADING);
    }
    const bool mob = s_u16MOBWaypoint != NAV_NO_INDEX;
    const double vmg = mob ? 0.0 : cos(fmod(heading - track + 360.0, 360.0) * kDegToRad) * sog;
    vPublishFloat("IVMG", vmg, D_SPEED);

    double T = 0, dmg = 0;
    nv_RouteAngle(&owt, &boat, &T);
    if (pLegDest) {
        double C = 0;
        nv_RouteAngle(&owt, &legDest, &C);
        // Progress from owt, projected onto the direction to the leg's destination: 100 m made 30
        // degrees off it count as about 87 m.
        dmg = cos(fmod(C + 360.0 - T, 360.0) * kDegToRad) * T_NAV_fDistanceBetweenPoints(owt, boat);
    }
    H_DATABASE_bUpdateValueS32(FCC("IETM"), (S32)(now - navStart), P_NORMAL);
    const S32 t = (S32)(now - timeOWT);
    // The bound on t also keeps the division away from zero. Otherwise the key is deleted, so no
    // old speed remains.
    if (dmg > 5 && t > 5)
        vPublishFloat("ISMG", dmg / t, D_SPEED);
    else
        H_DATABASE_vDeleteEntry(FCC("ISMG"));
    H_DATABASE_bUpdateEverythingU32(FCC("IETA"), ttg == -1 ? 0xFFFFFFFFu : now + (U32)ttg, P_NORMAL,
                                    D_DATETIME, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("IETF"), ttf == -1 ? 0xFFFFFFFFu : now + (U32)ttf, P_NORMAL,
                                    D_DATETIME, nullptr, DB_NO_TIMEOUT);
    // While s_u16MOBWaypoint is set, the function ends here with its flags FALSE, so the leg
    // raises no off-course or arrival condition.
    if (mob) {
        H_DATABASE_bUpdateEverythingU32(FCC("MOBT"), t >= 0 && t <= kMaxTimeToGo ? (U32)t : 0xFFFFFFFFu,
                                        P_NORMAL, D_LONG_TIME, nullptr, DB_NO_TIMEOUT);
        return out;
    }
    if (offLimit == 0) {
        out.bOffCourse = false;
    } else if (xte < -offLimit || xte > offLimit) {
        out.bOffCourse = true;
    } else if (!arrivalChecks && A >= 90.0 && A <= 270.0 && offLimit < dtg) {
        // Past the last destination and farther from it than the limit; A is tested directly
        // because ppd was cleared for this leg.
        out.bOffCourse = true;
    } else if (pOrigin) {
        double toO = 0, dO = 0;
        if (T_NAV_bRhumbLine(boat, O, &toO, &dO)) {
            // An origin ahead along the track means the boat is short of it: track 0 and bearing
            // 20 give B = 340. That counts as off course only beyond the limit.
            const double B = fmod(track - toO + 360.0, 360.0);
            out.bOffCourse = (B < 90.0 || B > 270.0) && dO > offLimit;
        }
    }
    out.bPastWaypoint = ppd;
    out.bArrival = ace;
    return out;
}

// Reports a boat farther than CNDA from the point IDLT/IDLN. A missing key, a limit of 0 or below,
// or a failed calculation gives FALSE.
bool bDrift(POINT boat) {
    float limit = 0;
    S32 lat, lon;
    if (!bFloat("CNDA", &limit) || !(limit > 0) || !H_DATABASE_bFetchS32(FCC("IDLT"), &lat) ||
        !H_DATABASE_bFetchS32(FCC("IDLN"), &lon))
        return false;
    double brg, metres;
    return T_NAV_bRhumbLine(boat, POINT{lon, lat}, &brg, &metres) && metres > limit;
}

}  // namespace

void T_NAV_vCheckAisAlarms(void) {
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* p = nullptr;
    for (U32 i = 0; T_NMEA_bScanAisPoints(i, &p);) {
        // i stays put after a timeout, so the same index is scanned again; the loop relies on the
        // timed-out entry no longer being found there.
        if (T_NMEA_bAisCheckTimeout(p, i)) continue;
        T_NAV_vUpdateAisAlarm(T_NMEA_bAisHasAlarm(p), p);
        i++;
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    T_NMEA_vAisFlushRemovals();
}

BOOLEAN T_NAV_bRhumbLine(POINT a, POINT b, double* pdBearing, double* pdMetres) {
    POSITION pa, pb;
    double nm = 0;
    *pdBearing = 0;
    *pdMetres = 0;
    if (!NV_bSucceeded(nv_MeterToDegr(&a, &pa)) || !NV_bSucceeded(nv_MeterToDegr(&b, &pb))) return FALSE;
    // The bearing comes first because the distance calculation needs it. If the distance then
    // fails, the bearing is already filled in while the metres stay 0.
    if (!NV_bSucceeded(nv_RouteAngle(&a, &b, pdBearing))) return FALSE;
    if (!NV_bSucceeded(nv_CalcDistance(&pa, &pb, *pdBearing, &nm))) return FALSE;
    *pdMetres = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
    return TRUE;
}

// Returns 0 when the calculation fails, since T_NAV_bRhumbLine zeroes its outputs first.
float T_NAV_fDistanceBetweenPoints(POINT pt1, POINT pt2) {
    double brg, metres;
    T_NAV_bRhumbLine(pt1, pt2, &brg, &metres);
    return (float)metres;
}

void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor) {
    double brg, metres;
    if (!T_NAV_bRhumbLine(ptBoat, ptCursor, &brg, &metres)) return;
    vPublishFloat("ICBH", brg, D_HEADING);
    vPublishFloat("ICBD", metres, D_DISTANCE);
}

float T_NAV_vCalcDistanceToFinalWpt(float fDistanceToGo, U32 u32NavIndex) {
    double sum = fDistanceToGo;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 count = s_CurrentRoute.nCount < MAX_ROUTE_POINTS ? s_CurrentRoute.nCount : MAX_ROUTE_POINTS;
    // fDistanceToGo already covers the way to entry u32NavIndex: with 4 entries and index 2, only
    // the leg from 2 to 3 is added. A missing waypoint drops the legs that touch it.
    for (U32 i = u32NavIndex; i + 1 < count; i++) {
        const WAYPOINT* a = pRouteWaypoint(i);
        const WAYPOINT* b = pRouteWaypoint(i + 1);
        if (a && b) sum += T_NAV_fDistanceBetweenPoints(a->pt, b->pt);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return (float)sum;
}

void T_NAV_vHandleUpdateTimer(void) {
    T_NAV_vHandleUpdateNAVUITimer();
    // The unsigned difference survives a wrap of the 32-bit millisecond count. Clearing the time
    // afterwards makes KZHD be set once per recorded key press, from 1800 ms on.
    if (s_u32ZoomKeyDownTime != 0 && (U32)L_CLOCK_qwGetTimeInMillis() - s_u32ZoomKeyDownTime > 1799) {
        H_DATABASE_bUpdateValueU32(FCC("KZHD"), TRUE, P_NORMAL);
        s_u32ZoomKeyDownTime = 0;
    }
    S32 lat = 0, lon = 0;
    BOOLEAN latValid = FALSE, lonValid = FALSE;
    // A coordinate of exactly 0 counts as no position. The cycle then ends here, so track, alarms
    // and cursor values are not updated either.
    if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &latValid) ||
        !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &lonValid) || !latValid || !lonValid || lat == 0 || lon == 0)
        return;
    POINT boat = {lon, lat};

    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    if ((state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) && !s_bInIceMode)
        T_NAV_bSimulatorStep(&boat);

    bool record = true;
    if (state == STATE_PLAYBACK) {
        U32 mode = 0;
        H_DATABASE_bFetchU32(FCC("CPSP"), &mode);
        if ((mode >= 2 && mode <= 5) || mode == 12) {
            T_NAV_vTrimCurrentTrack(boat);
            record = false;
        }
    }
    if (record) T_NAV_vRecordCurrentTrack(boat, (SYSTEM_STATE)state);

    U32 navIndex = 0;
    const bool navigating = bU32("INIP", &navIndex) && navIndex != 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (navigating) {
        // A negative distance marks the first navigating cycle. It only stores the position, so
        // the way from an old ptPrevBoatMM is not added, and IDST is first written a cycle later.
        if (s_fDistTraveled < 0) {
            s_fDistTraveled = 0;
        } else {
            s_fDistTraveled += T_NAV_fDistanceBetweenPoints(ptPrevBoatMM, boat);
            H_DATABASE_bUpdateValueFloat(FCC("IDST"), s_fDistTraveled, P_NORMAL);
        }
        ptPrevBoatMM = boat;
    } else {
        s_fDistTraveled = -1.0f;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);

    const bool drift = bDrift(boat);
    // Without navigation the flags are FALSE, and the alarm update still runs with them; drift is
    // checked in both cases.
    const LegFlags leg = navigating ? navigationValues(boat, navIndex) : LegFlags{};
    T_NAV_vUpdateAlarms(leg.bOffCourse, drift, leg.bPastWaypoint, leg.bArrival, T_NAV_vOnArrival);
    BOOLEAN ais = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SAIS"), &ais) && ais) T_NAV_vCheckAisAlarms();

    BOOLEAN cursor = FALSE;
    S32 clat, clon;
    if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor &&
        H_DATABASE_bFetchS32(FCC("ICLT"), &clat) && H_DATABASE_bFetchS32(FCC("ICLN"), &clon))
        T_NAV_vUpdateCursorDistAndBearing(boat, POINT{clon, clat});
}

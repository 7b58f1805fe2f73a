// The AIS target pool: closest approach, time-outs, collision risk and the alarm of each target.
#include "sensors/t_nmea_ais.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_services.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "runtime/u_hook.h"
#include "runtime/u_mail.h"
#include "sensors/t_alarm.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_diag.h"
#include "sensors/t_nmea_gps.h"
#include "sensors/t_tone.h"
#include "storage/t_inlinetest.h"
#include "texts/u_text_nmea.h"

namespace {

// Knots to Mercator metres per minute per 1024 of the latitude scaling.
constexpr double kKnotsToMetresPerMinute = 30.866666666666667;
constexpr double kVelocityFactor = 0.030143229166666667;
constexpr double kDistanceFactor = 0.8689765802121867;

struct Removal {
    U32 u32MMSI;
    U32 u32Index;
};
// Guarded by RES_AIS_DATA.
Removal s_aRemovals[AIS_MAX_TARGETS];
U32 s_u32Removals = 0;

S32 s32Clamp(S64 v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (S32)v;
}

// A velocity component in Mercator metres per minute from a table sine or cosine; 64 bits, since
// fast targets near the poles overflow 32.
S64 s64Component(float v, S32 trig) {
    const float product = v * (float)trig;
    if (!(product > -9e18f && product < 9e18f)) return 0;
    return (S64)product >> 16;
}

bool bOwnCourse(float* pCourse) {
    float hdc;
    const bool got = H_DATABASE_bFetchFloat(FCC("IHDG"), pCourse);
    if (H_DATABASE_bFetchFloat(FCC("IHDC"), &hdc)) *pCourse = hdc;
    return got;
}

POINT ptTarget(const aisTargetINFO& t) {
    POSITION pos = {t.Latitude, t.Longitude};
    POINT p = {0, 0};
    nv_DegrToMeter(&pos, &p);
    return p;
}

double dKnots(float fInternalSpeed) {
    return dConvertFromInternal(fInternalSpeed, D_SPEED, U_KNOTS);
}

// The own boat's speed in knots; up to 0.25 knots it is drifting, and the course of a drift is the
// receiver's noise, so it counts as stopped.
double dOwnKnots(float fInternalSpeed) {
    const double knots = dKnots(fInternalSpeed);
    return knots <= 0.25 ? 0.0 : knots;
}

}  // namespace

void T_NMEA_vCalFuturePos(const POINT* ptCurPointMM, POINT* ptFuturePointMM, double dSpeed, double dCog,
                          double dTimeMin) {
    const S32 heading = (S32)lrint(dCog);
    double run = dSpeed * kKnotsToMetresPerMinute * dTimeMin;
    // Far beyond any chart; keeps the integer steps defined for absurd inputs.
    if (!(run > -1e9 && run < 1e9)) run = run > 0 ? 1e9 : (run < 0 ? -1e9 : 0);
    const S64 distance = ((S64)U_NAV_u16ScalingMMPerKm(ptCurPointMM->y) * (S64)run) / 1024;
    ptFuturePointMM->x = s32Clamp(ptCurPointMM->x + ((S64)U_NAV_nIntSin(heading) * distance >> 16));
    ptFuturePointMM->y = s32Clamp(ptCurPointMM->y + ((distance * U_NAV_nIntCos(heading)) >> 16));
}

void T_NMEA_vCalculateDistance(const POINT* pFrom, const POINT* pTo, double* pdDistance) {
    POSITION a, b;
    double bearing = 0, distance = 0;
    nv_MeterToDegr(pFrom, &a);
    nv_MeterToDegr(pTo, &b);
    nv_RouteAngle(pFrom, pTo, &bearing);
    if (!NV_bSucceeded(nv_CalcDistance(&a, &b, bearing, &distance))) distance = 0;
    *pdDistance = distance * kDistanceFactor;
}

namespace {

// The own boat's motion as the collision values use it.
struct OwnMotion {
    S32 lat, lon;
    float sog, course;
    POINT own;
    double knots;
    float v0;
    S32 h0, sin0, cos0;
};

bool bOwnMotion(OwnMotion* m) {
    if (!H_DATABASE_bFetchFloat(FCC("ISOG"), &m->sog) || !bOwnCourse(&m->course) ||
        !H_DATABASE_bFetchS32(FCC("ILAT"), &m->lat) || !H_DATABASE_bFetchS32(FCC("ILON"), &m->lon))
        return false;
    m->own = {m->lon, m->lat};
    m->knots = dOwnKnots(m->sog);
    m->v0 = (float)(m->knots * kVelocityFactor * U_NAV_u16ScalingMMPerKm(m->lat));
    m->h0 = (S32)lrintf(m->course);
    m->sin0 = U_NAV_nIntSin(m->h0);
    m->cos0 = U_NAV_nIntCos(m->h0);
    return true;
}

void vCollisionValue(const OwnMotion& m, aisTargetINFO& t) {
    const POINT tp = ptTarget(t);
    const float vt = (float)(t.Sog * kVelocityFactor * U_NAV_u16ScalingMMPerKm(tp.y));
    const S32 ht = (S32)lrint(t.Cog);
    const S64 rx = s64Component(vt, U_NAV_nIntSin(ht)) - s64Component(m.v0, m.sin0);
    const S64 ry = s64Component(vt, U_NAV_nIntCos(ht)) - s64Component(m.v0, m.cos0);
    const double b = (double)rx * rx + (double)ry * ry;
    // A stopped own boat still meets a moving ship; only without relative motion is there no
    // closest approach ahead.
    double tcpa = 0;
    if (b > 0.0001)
        tcpa = ((double)ry * ((double)m.own.y - tp.y) + (double)rx * ((double)m.own.x - tp.x)) / b;
    if (tcpa > 0) {
        POINT ownFuture, targetFuture;
        T_NMEA_vCalFuturePos(&m.own, &ownFuture, m.knots, m.h0, tcpa);
        T_NMEA_vCalFuturePos(&tp, &targetFuture, t.Sog, ht, tcpa);
        T_NMEA_vCalculateDistance(&ownFuture, &targetFuture, &t.CPA);
        t.TCPA = tcpa;
    } else {
        T_NMEA_vCalculateDistance(&m.own, &tp, &t.CPA);
        t.TCPA = 0;
    }
    t.validityFlag[AIS_VALID_CPA] = TRUE;
}

// The own values of the last whole-pool pass; guarded by RES_AIS_DATA. Targets decoded since were
// computed one by one against the values current then.
struct {
    bool bValid = false;
    S32 lat = 0, lon = 0;
    float sog = 0, course = 0;
} s_lastPass;

// The own motion of the last whole-pool pass, for the targets of the messages until the next fix.
OwnMotion s_lastOwn;

void vWholePool(const OwnMotion& m) {
    for (U32 i = 0; i < AIS_MAX_TARGETS && s_aAisDB.TargetStruct[i].aisInfo.validTarget; i++)
        vCollisionValue(m, s_aAisDB.TargetStruct[i].aisInfo);
    s_lastPass = {true, m.lat, m.lon, m.sog, m.course};
    s_lastOwn = m;
}

}  // namespace

void T_NMEA_vAisCalculateCollisionValue(void) {
    OwnMotion m;
    if (bOwnMotion(&m)) vWholePool(m);
}

void T_NMEA_vAisCalculateCollisionValueOf(S32 nIndex) {
    if (nIndex < 0 || (U32)nIndex >= AIS_MAX_TARGETS) return;
    aisTargetINFO& t = s_aAisDB.TargetStruct[nIndex].aisInfo;
    if (!t.validTarget) return;
    // Messages come far more often than fixes: they use the own motion of the last fix, which the
    // next fix's whole-pool pass brings up to date.
    if (s_lastPass.bValid) {
        vCollisionValue(s_lastOwn, t);
        return;
    }
    OwnMotion m;
    if (bOwnMotion(&m)) vCollisionValue(m, t);
}

void T_NMEA_vAisOwnFixCollisionValues(void) {
    OwnMotion m;
    if (!bOwnMotion(&m)) {
        s_lastPass.bValid = false;
        return;
    }
    // The values are a function of the own motion and each target's: while the own motion is the
    // one of the last pass (several sentences of one fix), every target is up to date already.
    if (s_lastPass.bValid && s_lastPass.lat == m.lat && s_lastPass.lon == m.lon && s_lastPass.sog == m.sog &&
        s_lastPass.course == m.course)
        return;
    vWholePool(m);
}

BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pAisInfo, U32 nIndex) {
    U32 now;
    // Without a clock every target would look ancient: keep them until time is known.
    if (!pAisInfo || !H_DATABASE_bFetchU32(FCC("IDTM"), &now)) return FALSE;
    if (now - pAisInfo->ReceiveLastTime < AIS_TARGET_TIMEOUT_S) return FALSE;
    const U32 mmsi = pAisInfo->aisInfo.MMSI;
    ais_RemoveTarget(&s_aAisDB, nIndex);
    if (s_u32Removals < AIS_MAX_TARGETS) s_aRemovals[s_u32Removals++] = Removal{mmsi, nIndex};
    return TRUE;
}

BOOLEAN T_NMEA_bAisHasAlarm(const ais_DeviceInfo* pAisInfo) {
    float course = 0, limit = 0;
    U32 timeLimit = 0;
    S32 lat, lon;
    BOOLEAN latValid = FALSE, lonValid = FALSE;
    bOwnCourse(&course);
    H_DATABASE_bFetchFloat(FCC("SCPA"), &limit);
    H_DATABASE_bFetchU32(FCC("STCP"), &timeLimit);
    if (!pAisInfo || !H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &latValid) ||
        !H_DATABASE_bFetchS32(FCC("ILON"), &lon, &lonValid) || !latValid || !lonValid)
        return FALSE;
    const aisTargetINFO& t = pAisInfo->aisInfo;
    const POINT own = {lon, lat};
    const POINT tp = ptTarget(t);
    double d;
    T_NMEA_vCalculateDistance(&own, &tp, &d);
    if (d > 0 && d <= limit) return TRUE;
    if (t.CPA > limit) return FALSE;
    if (t.TCPA <= 0) return FALSE;
    // The limits screen stores the time limit in seconds (10:00 is 600); TCPA is in minutes.
    const double minutes = timeLimit / 60.0;
    if (t.TCPA <= minutes) return TRUE;
    float sog;
    const double knots = H_DATABASE_bFetchFloat(FCC("ISOG"), &sog) ? dOwnKnots(sog) : 0.0;
    POINT ownFuture, targetFuture;
    T_NMEA_vCalFuturePos(&own, &ownFuture, knots, course, minutes);
    T_NMEA_vCalFuturePos(&tp, &targetFuture, t.Sog, t.Cog, minutes);
    double d2;
    T_NMEA_vCalculateDistance(&ownFuture, &targetFuture, &d2);
    return d2 > 0 && d2 <= limit;
}

BOOLEAN T_NMEA_bScanAisPoints(U32 nIndex, ais_DeviceInfo** ppAisInfo) {
    if (nIndex >= s_aAisDB.NumOfTargets || nIndex >= AIS_MAX_TARGETS) return FALSE;
    *ppAisInfo = &s_aAisDB.TargetStruct[nIndex];
    return TRUE;
}

U32 T_NMEA_u32GetAisNumOfTargets(void) {
    return s_aAisDB.NumOfTargets;
}

S32 T_NMEA_s32GetAisIndex(U32 nMMSI) {
    S32 found = -1;
    L_MUTEX_LockWait(RES_AIS_DATA);
    for (U32 i = 0; i < s_aAisDB.NumOfTargets && i < AIS_MAX_TARGETS; i++)
        if (s_aAisDB.TargetStruct[i].aisInfo.MMSI == nMMSI) {
            found = (S32)i;
            break;
        }
    L_MUTEX_Unlock(RES_AIS_DATA);
    return found;
}

void T_NMEA_vGetShipTypeStr(U32 nShipType, U32 nLang, char* pShipTypeStr) {
    struct Row {
        U32 first, last;
        const char* const* text;
    };
    static const Row rows[] = {
        {20, 29, Ship_Type_Wing_In_Ground},
        {30, 30, Ship_Type_Fishing},
        {31, 32, Ship_Type_Towing},
        {33, 33, Ship_Type_Dredger},
        {34, 34, Ship_Type_Dive_Vessel},
        {35, 35, Ship_Type_Military},
        {36, 36, Ship_Type_Sailing},
        // AIS gives 37 to pleasure craft and 51 to search and rescue vessels.
        {37, 37, Ship_Type_Pleasure_Craft},
        {38, 39, Ship_Type_Reserved},
        {40, 49, Ship_Type_High_Speed_Craft},
        {50, 50, Ship_Type_Pilot_Vessel},
        {51, 51, Ship_Type_Search_And_Rescue},
        {52, 52, Ship_Type_Tugs},
        {53, 53, Ship_Type_Port_Tenders},
        {54, 54, Ship_Type_Antipollution},
        {55, 55, Ship_Type_Law_Enforcement},
        {56, 57, Ship_Type_Spare},
        {58, 58, Ship_Type_Medical_Transport},
        {59, 59, Ship_Type_RR_Resolution},
        {60, 69, Ship_Type_Passenger},
        {70, 79, Ship_Type_Cargo},
        {80, 89, Ship_Type_Tanker},
        {90, 99, Ship_Type_Unknown},
    };
    if (!pShipTypeStr) return;
    const char* const* text = Ship_Type_None;
    for (const Row& r : rows)
        if (nShipType >= r.first && nShipType <= r.last) text = r.text;
    if (nLang >= NUMBER_OF_LANGUAGES) nLang = 0;
    U_WSTRING_vw_strncpy(pShipTypeStr, text[nLang], AIS_SHIP_TYPE_TEXT_SIZE - 2, 0);
}

namespace {
U_HOOK<void(U32, U32)> s_TargetRemoved;
}  // namespace

void T_NMEA_vSetTargetRemovedHook(void (*pfnRemoved)(U32 nMMSI, U32 nIndex)) {
    s_TargetRemoved.vSet(pfnRemoved);
}

void T_NMEA_vRegisterHooks(void) {
    T_NAV_TWR_vSetAisScanHook(T_NMEA_bScanAisPoints);
    static const INLINETEST_GPS_HOOKS kFactoryTestGps = {
        [] { T_NMEA_vResetGPS(NMEA_RESET_FACTORY, ID_INTERNAL_GPS); }, T_NMEA_vGetEfuseData,
        T_NMEA_u32GetAvgCnoValues};
    T_INLINETEST_vSetGpsHooks(&kFactoryTestGps);
    T_CHART_vSetReceiverSearchHook(T_NMEA_bSearchingForReceiver);
}

void T_NMEA_vAisFlushRemovals(void) {
    Removal list[AIS_MAX_TARGETS];
    L_MUTEX_LockWait(RES_AIS_DATA);
    const U32 n = s_u32Removals;
    memcpy(list, s_aRemovals, n * sizeof list[0]);
    s_u32Removals = 0;
    L_MUTEX_Unlock(RES_AIS_DATA);
    for (U32 i = 0; i < n; i++) s_TargetRemoved(list[i].u32MMSI, list[i].u32Index);
}

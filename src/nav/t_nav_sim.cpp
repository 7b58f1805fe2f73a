// The simulated receiver and boat of the simulator and point-of-sale states: its start and its
// one-second step round a square course (or towards the waypoint being navigated).

#include <math.h>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_magvar.h"
#include "base/u_nav.h"
#include "livemap/t_quarvis_live.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_internal.h"
#include "navstore/t_nav_twr.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"

// Moves a make-believe boat and writes its position, heading, speed and time to the database as a
// receiver would. The start routine sets the boat descriptor, the first aim point and the database
// values that a step insists on, so it has to run first. Each step then picks an aim point, works
// out a rudder angle, lets the position update move the boat, and publishes the result. The aim
// point, corner index and descriptor are shared by these routines and carry over from step to
// step.
BOAT_DESCRIPTOR s_BoatDescriptor;
POINT s_ptSimulationStart;
POINT s_ptAbsoluteAimPoint;
U32 s_u32IndexInAimpointList = 0;
BOOLEAN s_bSimulatingSquare = TRUE;

// Corners are offsets from the start point, with y growing to the north: north, then west, south,
// and east back to the start. The boat sets out for entry 0, so arriving there selects entry 1.
const SIMULATION_STEP s_BoatSimulatorAimPoints[4] = {
    {0.1f, 2.5f, {0, 1000}},
    {-0.05f, 2.0f, {-1000, 1000}},
    {0.1f, 2.5f, {-1000, 0}},
    {-0.1f, 2.5f, {0, 0}},
};

namespace {

constexpr double kDefaultLat = 34.325;
constexpr double kDefaultLon = -83.95833333333333;
constexpr U32 kStartDateTime = 1565800200;
constexpr double kDegToRad = 0.017453292519943295;
// Weave added to the rudder during a navigation. The entries sum to 0, so the swings to either
// side balance out.
const S32 s_as32RudderAdjustment[8] = {0, -7, -15, -7, 0, 7, 15, 7};

BOOLEAN s_bTorvaneOn = FALSE;
// Set aside when trolling begins and put back when it ends; kept apart from the pair below, which
// serves navigation.
POINT s_ptTempRestoreAbsoluteAimPoint;
U32 s_u32TempRestoreIndexInAimpointList = 0;
BOOLEAN s_bCurrentNavInProgress = FALSE;
U32 s_u32RudderAdjustmentIndex = 0;
TICKS s_TimeStamp = 0;
// The aim point and corner the square course goes back to after a navigation.
POINT s_ptSavedAimPoint;
U32 s_u32SavedIndexInAimpointList = 0;

// Converts in place from WGS84 to the datum stored under SDTM. If that setting can't be fetched,
// both values are left as they were.
void vToDatum(double* pLat, double* pLon) {
    U32 datum = 0;
    if (!H_DATABASE_bFetchU32(FCC("SDTM"), &datum)) return;
    double lat, lon;
    WGS84_2_Datum(*pLat, *pLon, &lat, &lon, (DATUM_PLANE)datum);
    *pLat = lat;
    *pLon = lon;
}

// The array reference of size 5 accepts just four-letter keys plus the terminator; a literal of
// another length won't compile.
void vU32(const char (&key)[5], U32 v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

void vS32(const char (&key)[5], S32 v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

void vFloat(const char (&key)[5], double v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), (float)v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

// Rounds in 64 bits first, since the boat's x is never folded while it moves. One full circle at
// most is added or removed, so x must lie within a turn of the valid range.
S32 s32WrapX(double x) {
    S64 r = llround(x);
    if (r > NV_MAX_X) r -= NV_FULL_CIRCLE_X;
    if (r < -NV_MAX_X) r += NV_FULL_CIRCLE_X;
    return (S32)r;
}

// Bearing from the boat to the aim point on the Mercator plane, which keeps angles.
double dAimHeading() {
    double dx = s_ptAbsoluteAimPoint.x - s_BoatDescriptor.CurrentPositionDoubleMM.x;
    // Takes the shorter way across the 180 degree meridian. With the boat just west of it and the
    // aim point just east, dx is nearly a full circle negative, and adding the circle leaves a
    // small eastward distance.
    if (dx > NV_MAX_X) dx -= NV_FULL_CIRCLE_X;
    if (dx < -NV_MAX_X) dx += NV_FULL_CIRCLE_X;
    const double dy = s_ptAbsoluteAimPoint.y - s_BoatDescriptor.CurrentPositionDoubleMM.y;
    // On the aim point itself there is no bearing, and atan2(0, 0) would turn the boat north.
    // Returning the present heading makes the steering error 0.
    if (dx == 0 && dy == 0) return s_BoatDescriptor.fHeadingDegrees;
    // With x as the first argument the angle runs clockwise from north: dx = -1000, dy = 0 gives
    // -90, which becomes 270.
    return fmod(atan2(dx, dy) / kDegToRad + 360.0, 360.0);
}

// Leaves *pPt alone when it returns false. The point is copied under the lock because the waypoint
// may change once it is released; afterwards the pointer is just compared with null.
bool bWaypointPoint(const char (&key)[5], POINT* pPt) {
    U32 index = NAV_NO_INDEX;
    if (!H_DATABASE_bFetchU32(FCC(key), &index)) return false;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* w = T_NAV_pGetWaypoint((U16)index);
    if (w) *pPt = w->pt;
    L_MUTEX_Unlock(RES_NAV_DATA);
    return w != nullptr;
}

}  // namespace

void T_NAV_vInitSimulation(void) {
    U32 now = 0;
    // Read before IDTM is overwritten at the end; the magnetic variation below uses this earlier
    // time.
    H_DATABASE_bFetchU32(FCC("IDTM"), &now);
    S32 x, y;
    POSITION pos;
    // Both stored coordinates are needed, otherwise the default position is taken. Either way the
    // point and pos describe the same place afterwards.
    if (H_DATABASE_bFetchS32(FCC("SNLN"), &x) && H_DATABASE_bFetchS32(FCC("SNLT"), &y)) {
        s_ptSimulationStart = POINT{x, y};
        nv_MeterToDegr(&s_ptSimulationStart, &pos);
    } else {
        pos.lat = kDefaultLat;
        pos.lon = kDefaultLon;
        nv_DegrToMeter(&pos, &s_ptSimulationStart);
    }
    T_QUARVIS_LIVE_vSetZQLSimulationPosition(pos.lat, pos.lon);
    s_BoatDescriptor = BOAT_DESCRIPTOR{};
    // The boat faces east while the first aim point lies due north, so a run opens with a left
    // turn: the error of -90 holds the rudder at -20, which at 2.5 m/s and gain 0.2 turns 10
    // degrees a step.
    s_BoatDescriptor.fHeadingDegrees = 90.0;
    s_BoatDescriptor.fSpeedLimitMetresPerSecond = 2.5f;
    s_BoatDescriptor.fTurnGain = 0.2f;
    s_BoatDescriptor.fAccelerationMetresPerSecondPerSecond = 0.1f;
    s_BoatDescriptor.CurrentPositionDoubleMM.x = s_ptSimulationStart.x;
    s_BoatDescriptor.CurrentPositionDoubleMM.y = s_ptSimulationStart.y;
    // Must agree with entry 0 of the corner table, as the index starts at 0.
    s_ptAbsoluteAimPoint = POINT{s_ptSimulationStart.x, s_ptSimulationStart.y + 1000};
    s_ptSavedAimPoint = s_ptAbsoluteAimPoint;
    s_u32SavedIndexInAimpointList = s_u32IndexInAimpointList = 0;
    // Without this the first step would count the time since the previous run as travel.
    s_TimeStamp = (TICKS)L_CLOCK_qwGetTimeInTicks();
    double lat = pos.lat, lon = pos.lon;
    vToDatum(&lat, &lon);

    static const U32 kSatellites[9] = {0xA67B4804, 0xA60DBF07, 0xA6472B1C, 0xA873A618, 0xA51B1814,
                                       0x23911609, 0x9F9E8805, 0x002B0A02, 0xA89F3B08};
    vU32("IPFI", 2, D_UNKNOWN);
    for (U32 i = 0; i < 9; i++) {
        // Builds the keys ISA1 to ISA9; a single digit character has no room for a tenth.
        const FOURCHARID key = MAKE_FOURCHARID('I', 'S', 'A', (char)('1' + i));
        H_DATABASE_bUpdateEverythingU32(key, kSatellites[i], P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    vU32("IGSM", 3, D_UNKNOWN);
    vFloat("IHDP", 1.0, D_FLOAT);
    vFloat("IEPE", 5.3, D_DISTANCE);
    vFloat("IALT", 330.0, D_DEPTH);
    // The plane coordinates are stored unshifted, while the degrees in ILTD and ILND are in the
    // user's datum. The cursor values ICLT and ICLN get the same start point.
    vS32("ILAT", s_ptSimulationStart.y, D_POSITION_LAT_MM);
    vS32("ILON", s_ptSimulationStart.x, D_POSITION_LON_MM);
    vU32("CGPS", 7, D_UNKNOWN);
    vFloat("ILTD", lat, D_POSITION_LAT);
    vFloat("ILND", lon, D_POSITION_LON);
    vS32("ICLT", s_ptSimulationStart.y, D_POSITION_LAT_MM);
    vS32("ICLN", s_ptSimulationStart.x, D_POSITION_LON_MM);
    vFloat("ICTD", lat, D_POSITION_LAT);
    vFloat("ICND", lon, D_POSITION_LON);
    vFloat("IHDG", 0.0, D_HEADING);
    vFloat("ISOG", 0.0, D_SPEED);
    vFloat("IMGV", dMagneticVariation(0, pos.lat, pos.lon, now), D_UNKNOWN);
    vU32("IDTM", kStartDateTime, D_DATETIME);
}

// Makes the cursor position the new start. It is stored first because T_NAV_vInitSimulation reads
// it back from SNLN and SNLT.
void T_NAV_vSetBoatSimulationStartPosition(void) {
    BOOLEAN active = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("ICAC"), &active) || !active) {
        T_NAV_vSetNavUINote(Set_Simulation_Position_Hint, nullptr, FALSE);
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    S32 x, y;
    // An active cursor that has no position is outside input gone wrong, not a reason to reset.
    if (!H_DATABASE_bFetchS32(FCC("ICLT"), &y) || !H_DATABASE_bFetchS32(FCC("ICLN"), &x)) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    H_DATABASE_bUpdateValueS32(FCC("SNLT"), y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SNLN"), x, P_NORMAL);
    POINT pt = {x, y};
    POSITION pos;
    nv_MeterToDegr(&pt, &pos);
    // Done here as well because the restart below, which also does it, is skipped in other states.
    T_QUARVIS_LIVE_vSetZQLSimulationPosition(pos.lat, pos.lon);
    U32 state = 0;
    // A running simulation restarts at once, with heading, speed, course and clock reset. In other
    // states the stored point waits for the next start.
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) &&
        (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE))
        T_NAV_vInitSimulation();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_vUpdateBoatPosition(void) {
    BOAT_DESCRIPTOR& b = s_BoatDescriptor;
    const TICKS now = (TICKS)L_CLOCK_qwGetTimeInTicks();
    // Seconds since the last call, counting a tick as 0.001 s, so a late step moves the boat
    // further.
    const double dt = (double)(TICKS)(now - s_TimeStamp) * 0.001;
    s_TimeStamp = now;
    BOOLEAN live = FALSE;
    U32 state = (U32)s_eCurrentState;
    float lat, lon, hdg;
    // With CACL set and all three values present, position and heading come from the database
    // instead of being computed. The speed below is updated in both cases.
    if (H_DATABASE_bFetchBoolean(FCC("CACL"), &live) && live &&
        (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE) &&
        H_DATABASE_bFetchFloat(FCC("ILTD"), &lat) && H_DATABASE_bFetchFloat(FCC("ILND"), &lon) &&
        H_DATABASE_bFetchFloat(FCC("IHDG"), &hdg)) {
        POSITION pos = {lat, lon};
        POINT pt;
        nv_DegrToMeter(&pos, &pt);
        b.CurrentPositionDoubleMM.x = pt.x;
        b.CurrentPositionDoubleMM.y = pt.y;
        b.fHeadingDegrees = fmod(hdg + 360.0, 360.0);
    } else {
        // The scaling for the boat's y turns ground distance into plane distance, as a Mercator
        // plane stretches towards the poles.
        const double d = b.fSpeedMetresPerSecond / 1024.0 * dt *
                         U_NAV_u16ScalingMMPerKm((S32)lround(b.CurrentPositionDoubleMM.y));
        b.CurrentPositionDoubleMM.x += sin(b.fHeadingDegrees * kDegToRad) * d;
        b.CurrentPositionDoubleMM.y += cos(b.fHeadingDegrees * kDegToRad) * d;
        // The turn comes after the move, so a new heading takes effect in the next step. It is an
        // amount per call, not multiplied by dt, and so relies on a steady call rate.
        b.fHeadingDegrees = (float)fmod(
            b.fHeadingDegrees + 360.0 + b.fSpeedMetresPerSecond * b.fTurnGain * b.fRudderAngle, 360.0);
    }
    b.fSpeedMetresPerSecond += (float)(dt * b.fAccelerationMetresPerSecondPerSecond);
    // The limit is a ceiling while accelerating and a floor otherwise. At 2.5 with limit 2.5, +0.1
    // for one second gives 2.6 and is cut back to 2.5.
    if (b.fAccelerationMetresPerSecondPerSecond > 0) {
        if (b.fSpeedMetresPerSecond > b.fSpeedLimitMetresPerSecond)
            b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond;
    } else if (b.fSpeedMetresPerSecond < b.fSpeedLimitMetresPerSecond) {
        b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond;
    }
}

// Returns FALSE, with *pptBoat untouched, as long as speed, heading or time is absent from the
// database.
BOOLEAN T_NAV_bSimulatorStep(POINT* pptBoat) {
    if (!H_DATABASE_bFetch(FCC("ISOG"), nullptr) || !H_DATABASE_bFetch(FCC("IHDG"), nullptr) ||
        !H_DATABASE_bFetch(FCC("IDTM"), nullptr))
        return FALSE;
    BOAT_DESCRIPTOR& b = s_BoatDescriptor;
    BOOLEAN trolling = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SINE"), &trolling);
    U32 nav = 0;
    H_DATABASE_bFetchU32(FCC("INIP"), &nav);
    bool square = true;
    if (trolling) {
        // Only the first trolling step saves the course, since the aim point may move on to
        // another corner while trolling lasts.
        if (!s_bTorvaneOn) {
            b.fTurnGain = 0.8f;
            s_ptTempRestoreAbsoluteAimPoint = s_ptAbsoluteAimPoint;
            s_u32TempRestoreIndexInAimpointList = s_u32IndexInAimpointList;
        }
        s_bTorvaneOn = TRUE;
        BOOLEAN prop = FALSE;
        float percent = 0;
        if (H_DATABASE_bFetchBoolean(FCC("IPRP"), &prop) && prop) {
            H_DATABASE_bFetchFloat(FCC("IPPT"), &percent);
            // The percentage sets the speed directly: 50 gives 50 * 0.1 * 1.34112 = 6.7056 m/s.
            // Setting the limit too stops the position update from changing it.
            b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = (float)(percent * 0.1 * 1.34112);
        } else {
            b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = 0;
        }
    } else {
        b.fSpeedMetresPerSecond = b.fSpeedLimitMetresPerSecond = 2.5f;
        // First step after trolling. If a navigation is still on, the block below replaces the
        // restored aim point within the same step.
        if (s_bTorvaneOn) {
            b.fTurnGain = 0.2f;
            s_bSimulatingSquare = TRUE;
            s_ptAbsoluteAimPoint = s_ptTempRestoreAbsoluteAimPoint;
            s_u32IndexInAimpointList = s_u32TempRestoreIndexInAimpointList;
            s_bCurrentNavInProgress = FALSE;
            s_bTorvaneOn = FALSE;
        }
        POINT dest;
        // Fetched anew each step, so a moved or different waypoint is followed. If none is found,
        // neither branch runs and the boat keeps its present aim.
        if (nav != 0 && bWaypointPoint("IDWP", &dest)) {
            s_ptAbsoluteAimPoint = dest;
            s_bCurrentNavInProgress = TRUE;
            s_u32IndexInAimpointList = s_u32SavedIndexInAimpointList;
            s_bSimulatingSquare = FALSE;
            square = false;
        } else if (nav == 0 && s_bCurrentNavInProgress) {
            s_bCurrentNavInProgress = FALSE;
            s_u32IndexInAimpointList = s_u32SavedIndexInAimpointList;
            s_bSimulatingSquare = TRUE;
            s_ptAbsoluteAimPoint = s_ptSavedAimPoint;
        }
    }
    if (square && s_bSimulatingSquare) {
        double dx = s_ptAbsoluteAimPoint.x - b.CurrentPositionDoubleMM.x;
        const double dy = s_ptAbsoluteAimPoint.y - b.CurrentPositionDoubleMM.y;
        // A corner counts as reached within 15 plane units, compared as squares: 12 and 8 off
        // gives 208, below 225.
        if (dx * dx + dy * dy < 15.0 * 15.0) {
            s_u32IndexInAimpointList = (s_u32IndexInAimpointList + 1) % 4;
            s_u32SavedIndexInAimpointList = s_u32IndexInAimpointList;
            const SIMULATION_STEP& step = s_BoatSimulatorAimPoints[s_u32IndexInAimpointList];
            s_ptAbsoluteAimPoint =
                POINT{s_ptSimulationStart.x + step.ptAimpoint.x, s_ptSimulationStart.y + step.ptAimpoint.y};
            b.fAccelerationMetresPerSecondPerSecond = step.fAcceleration;
            b.fSpeedLimitMetresPerSecond = step.fSpeedLimit;
            // Saved at every corner so that a later navigation can return to this one.
            s_ptSavedAimPoint = s_ptAbsoluteAimPoint;
        }
        (void)dx;
    }

    double e = dAimHeading() - b.fHeadingDegrees;
    // Turns the shorter way: heading 350 with aim 10 gives -340, which becomes +20, a right turn.
    if (e > 180) e -= 360;
    if (e < -180) e += 360;
    double rudder = 0;
    // At standstill the division would be by zero, and the rudder couldn't turn the boat anyway.
    if (b.fSpeedMetresPerSecond != 0) {
        // Inverse of the turn in T_NAV_vUpdateBoatPosition, so a small error closes in one step: 5
        // degrees at 2.5 m/s and gain 0.2 needs rudder 10, which turns 5. Larger errors take
        // several steps because of the limit of 20.
        rudder = e / (b.fSpeedMetresPerSecond * b.fTurnGain);
        if (rudder > 20) rudder = 20;
        if (rudder < -20) rudder = -20;
    }
    // For 4 of every 20 seconds the boat weaves. At one step a second, one window adds about -7,
    // -15, -7, 0 and the next 7, 15, 7, 0. This comes after the limit, so the rudder can reach 35.
    if (nav != 0 && L_CLOCK_qwGetTimeInMillis() % 20000 < 4000) {
        s_u32RudderAdjustmentIndex = (s_u32RudderAdjustmentIndex + 1) % 8;
        rudder += s_as32RudderAdjustment[s_u32RudderAdjustmentIndex];
    }
    b.fRudderAngle = (float)rudder;
    // Needs the rudder angle set above; everything published below is read after the move.
    T_NAV_vUpdateBoatPosition();

    H_DATABASE_bUpdateValueFloat(FCC("ISOG"), b.fSpeedMetresPerSecond, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), (float)b.fHeadingDegrees, P_NORMAL);
    // Tenths of a degree, cut off rather than rounded: 123.46 becomes 1234.
    if (trolling) H_DATABASE_bUpdateValueU32(FCC("IPMH"), (U32)(S32)(b.fHeadingDegrees * 10), P_NORMAL);
    // Only this copy is rounded and folded; the descriptor keeps its fractions, so small moves add
    // up.
    const POINT boat = {s32WrapX(b.CurrentPositionDoubleMM.x), (S32)lround(b.CurrentPositionDoubleMM.y)};
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), boat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);

    U32 now = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &now);
    POSITION pos;
    nv_MeterToDegr(&boat, &pos);
    H_DATABASE_bUpdateValueFloat(FCC("IMGV"), (float)dMagneticVariation(0, pos.lat, pos.lon, now), P_NORMAL);
    // Copies, because the datum shift works in place and the variation above is taken from the
    // unshifted position.
    double lat = pos.lat, lon = pos.lon;
    vToDatum(&lat, &lon);
    H_DATABASE_bUpdateValueFloat(FCC("ILTD"), (float)lat, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ILND"), (float)lon, P_NORMAL);
    // The simulated clock gains one per step, however much real time has passed.
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), now + 1, P_NORMAL);

    // Wakes the display only for views listed here; the two combined views count just while the
    // left window is the current split.
    if (T_NAV_bIsMyChartView(U_VIEW_eCurrentView()) || U_VIEW_eCurrentView() == SKYVIEW_VIEW_PRIORITY ||
        ((U_VIEW_eCurrentView() == CHART_PLUS_SKYVIEW_VIEW_PRIORITY ||
          U_VIEW_eCurrentView() == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) &&
         U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW))
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    *pptBoat = boat;
    return TRUE;
}

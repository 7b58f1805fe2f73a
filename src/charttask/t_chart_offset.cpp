/*
 * Works out which way and how far the chart centre is shifted from the boat. One function picks
 * the direction, either the held one from the settings or the present heading; the other turns a
 * direction into pixels on the edge of a rectangle. Both use one key set per pane. The stored
 * angle, heading and offsets are only read here, so the caller has to store them for the hold and
 * the flicker check to work; the refresh count is also written.
 */
#include "charttask/t_chart_offset.h"

#include <cmath>

#include "runtime/h_database.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMphPerMetrePerSecond = 2.2369363f;
constexpr S32 kHoldTurn = 15, kHoldRefreshes = 10000;

struct Keys {
    FOURCHARID x, y, angle, heading, count;
};

const Keys& keys(BOOLEAN bLeftPane) {
    static const Keys kMain = {FCC("OSXS"), FCC("OSYS"), FCC("OMLC"), FCC("OMPC"), FCC("OMCC")};
    static const Keys kLeft = {FCC("OSXL"), FCC("OSYL"), FCC("OLLC"), FCC("OLPC"), FCC("OLCC")};
    return bLeftPane ? kLeft : kMain;
}

bool bValidFloat(FOURCHARID id, float* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(id, v, &valid) && valid && std::isfinite(*v);
}

double dTan(double deg) {
    return std::tan(deg * kPi / 180.0);
}

}  // namespace

S32 T_CHART_s32AbsDegreeDiff(S32 a, S32 b) {
    // 64 bits keep the subtraction from overflowing. 350 and 10 give 340, folded to 20; -10 and
    // 350 give -360, which becomes 0.
    S64 d = ((S64)a - b) % 360;
    if (d < 0) d = -d;
    return (S32)(d > 180 ? 360 - d : d);
}

BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane,
                                      float* fVesselOffsetAngle) {
    if (bCourseUp) return FALSE;
    const Keys& k = keys(bLeftPane);
    // NaN and infinity have no defined conversion to an integer, so they count as heading 0 in the
    // comparisons.
    const S32 h = std::isfinite(fBoatHeading) ? (S32)fBoatHeading : 0;
    float held = 0, last = 0;
    if (bValidFloat(k.angle, &held) && held > -360.0f && bValidFloat(k.heading, &last) &&
        T_CHART_s32AbsDegreeDiff((S32)last, h) < kHoldTurn &&
        T_CHART_s32AbsDegreeDiff((S32)held, h) < kHoldTurn) {
        S32 count = 0;
        H_DATABASE_bFetchS32(k.count, &count);
        // The count stops at 10000; from then on the held angle stays only while it matches the
        // heading in whole degrees.
        count = count < kHoldRefreshes ? count + 1 : count;
        H_DATABASE_bUpdateEverythingS32(k.count, count, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
        if (count < kHoldRefreshes || T_CHART_s32AbsDegreeDiff((S32)held, h) < 1) {
            *fVesselOffsetAngle = held;
            return TRUE;
        }
    }
    *fVesselOffsetAngle = fBoatHeading;
    H_DATABASE_bUpdateEverythingS32(k.count, 0, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    return TRUE;
}

BOOLEAN T_CHART_bGetVesselOffsetPixelDistance(NAV_VIEW_INFO* pNVI, float* fOffsetPixelX, float* fOffsetPixelY,
                                              BOOLEAN bLeftPane) {
    const S32 w = pNVI->nWindowWidth, hgt = pNVI->nWindowHeight;
    if (w <= 0 || hgt <= 0) return FALSE;
    U32 on = 0;
    BOOLEAN onValid = FALSE;
    float threshold = 0, speed = 0;
    if (!H_DATABASE_bFetchU32(FCC("SVOS"), &on, &onValid) || !onValid ||
        !bValidFloat(FCC("SNOS"), &threshold) || !bValidFloat(FCC("ISOG"), &speed) || on != 1)
        return FALSE;
    double fx = w / 3, fy = hgt / 3;
    if (speed < threshold) {
        const Keys& k = keys(bLeftPane);
        float ox = 0, oy = 0;
        H_DATABASE_bFetchFloat(k.x, &ox);
        H_DATABASE_bFetchFloat(k.y, &oy);
        // Just below the threshold an offset already shown stays, so that it does not flicker.
        const bool shown = ox != 0.0f || oy != 0.0f;
        // The margin is one mile per hour. With a threshold of 2.0 m/s, a speed of 1.7 is 0.67 mph
        // short and keeps a shown offset; 1.5 is 1.12 mph short and gives a zero offset, still
        // with TRUE.
        if (!(shown && (threshold - speed) * kMphPerMetrePerSecond < 1.0f)) fx = fy = 0;
    }
    const float dir = std::isfinite(pNVI->fBoatHeading) ? pNVI->fBoatHeading : 0.0f;
    double a = std::fmod((double)pNVI->nChartRotation - dir + 90.0, 360.0);
    if (a < 0) a += 360.0;
    // The corner angle decides which edge the ray meets. An 800 x 480 pane has fx 266, fy 160 and
    // d about 31; heading 45 on an unrotated chart gives a = 45, so the top edge is met at (160,
    // 160).
    const double d = std::atan((double)hgt / w) * 180.0 / kPi;
    double x, y;
    if (a < d) {
        x = fx, y = fx * dTan(a);
    } else if (a <= 90) {
        x = fy * dTan(90 - a), y = fy;
    } else if (a < 180 - d) {
        x = -fy * dTan(a - 90), y = fy;
    } else if (a <= 180) {
        x = -fx, y = fx * dTan(180 - a);
    } else if (a < 180 + d) {
        x = -fx, y = -fx * dTan(a - 180);
    } else if (a <= 270) {
        x = -fy * dTan(270 - a), y = -fy;
    } else if (a < 360 - d) {
        x = fy * dTan(a - 270), y = -fy;
    } else {
        x = fx, y = -fx * dTan(360 - a);
    }
    const double r = -(double)pNVI->nChartRotation * kPi / 180.0;
    *fOffsetPixelX = (float)(x * std::cos(r) - y * std::sin(r));
    *fOffsetPixelY = (float)(x * std::sin(r) + y * std::cos(r));
    return TRUE;
}

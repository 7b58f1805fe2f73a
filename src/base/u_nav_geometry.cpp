// Integer geometry for drawing navigation data: sines, headings, distances, clipping and the flat
// and perspective projections of Mercator offsets to pixels.

#include <climits>

#include "base/u_nav.h"

namespace {

// round(sin(i degrees) * 65536)
const S32 anSinTable[91] = {
    0,     1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626,
    14742, 15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697,
    28729, 29753, 30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348,
    41243, 42126, 42995, 43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931,
    51643, 52339, 53020, 53684, 54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903,
    59396, 59870, 60326, 60764, 61183, 61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856,
    64104, 64332, 64540, 64729, 64898, 65048, 65177, 65287, 65376, 65446, 65496, 65526, 65536,
};

// Mercator metres per 1024 m north-south at Mercator latitude i * 65536.
const U16 au16ScalingMMPerKm[256] = {
    1019, 1019, 1019, 1019, 1020, 1020, 1021, 1022, 1023, 1023, 1025, 1026, 1027, 1028, 1030, 1031,
    1033, 1035, 1037, 1039, 1041, 1043, 1046, 1048, 1051, 1054, 1057, 1060, 1063, 1066, 1069, 1072,
    1076, 1080, 1083, 1087, 1091, 1095, 1100, 1104, 1109, 1113, 1118, 1123, 1128, 1133, 1138, 1143,
    1149, 1154, 1160, 1166, 1172, 1178, 1184, 1190, 1197, 1203, 1210, 1217, 1224, 1231, 1238, 1245,
    1253, 1261, 1268, 1276, 1284, 1292, 1301, 1309, 1318, 1327, 1335, 1344, 1354, 1363, 1372, 1382,
    1392, 1402, 1412, 1422, 1432, 1443, 1453, 1464, 1475, 1486, 1497, 1509, 1520, 1532, 1544, 1556,
    1568, 1581, 1593, 1606, 1619, 1632, 1645, 1659, 1672, 1686, 1700, 1714, 1728, 1743, 1758, 1773,
    1788, 1803, 1818, 1834, 1850, 1866, 1882, 1898, 1915, 1932, 1949, 1966, 1984, 2001, 2019, 2037,
    2055, 2074, 2093, 2112, 2131, 2150, 2170, 2190, 2210, 2230, 2251, 2272, 2293, 2314, 2335, 2357,
    2379, 2401, 2424, 2447, 2470, 2493, 2517, 2540, 2565, 2589, 2614, 2639, 2664, 2689, 2715, 2741,
    2767, 2794, 2821, 2848, 2876, 2903, 2932, 2960, 2989, 3018, 3047, 3077, 3107, 3137, 3168, 3199,
    3231, 3262, 3294, 3327, 3359, 3393, 3426, 3460, 3494, 3529, 3564, 3599, 3635, 3671, 3707, 3744,
    3781, 3819, 3857, 3895, 3934, 3974, 4013, 4053, 4094, 4135, 4176, 4218, 4261, 4303, 4347, 4390,
    4434, 4479, 4524, 4570, 4616, 4662, 4709, 4757, 4805, 4853, 4902, 4952, 5002, 5053, 5104, 5155,
    5208, 5260, 5314, 5368, 5422, 5477, 5533, 5589, 5646, 5703, 5761, 5820, 5879, 5939, 5999, 6060,
    6122, 6184, 6247, 6311, 6375, 6440, 6506, 6572, 6640, 6707, 6776, 6845, 6915, 6986, 7057, 7129,
};

// One more than this marks a crossing past the end of the segment, and -1 one before its start.
constexpr S64 kWhole30 = 0x40000000;  // 2.30: the whole segment
constexpr S64 kWhole16 = 65536;       // 16.16

// The 64-bit argument leaves room for the cosine's extra 90 degrees and for negating the lowest
// 32-bit angle. The table covers only 0 to 90, so the sign and symmetry do the rest.
S32 nSin(S64 a) {
    bool bNegative = a < 0;
    U64 m = bNegative ? (U64)(-a) : (U64)a;
    if (m >= 720)
        m %= 360;
    else if (m >= 360)
        m -= 360;
    // sin(m) = -sin(m - 180): for -210, m is 210, becomes 30 and the sign flips back to plus,
    // giving 32768.
    if (m > 180) {
        m -= 180;
        bNegative = !bNegative;
    }
    if (m > 90) m = 180 - m;
    return bNegative ? -anSinTable[m] : anSinTable[m];
}

// The unit's 32-bit products wrap; so do these, without undefined behaviour.
S32 s32Mul(S32 a, S32 b) {
    return (S32)((U32)a * (U32)b);
}

S32 s32Add(S32 a, S32 b) {
    return (S32)((U32)a + (U32)b);
}

S64 s64Mul(S64 a, S64 b) {
    return (S64)((U64)a * (U64)b);
}

// Limits instead of wrapping, so the sign of a large cross product survives for callers that test
// it.
S32 s32Limit(S64 v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (S32)v;
}

S32 nLog2U64(U64 v) {
    S32 r = 0;
    // Binary search for the top bit. For 1000, the shift by 8 leaves 3 and r = 8, then the shift
    // by 1 makes r = 9. Zero never shifts and returns 0.
    for (S32 bits = 32; bits > 0; bits /= 2) {
        if (v >> bits) {
            v >>= bits;
            r += bits;
        }
    }
    return r;
}

void vRotate(const GP_ROTCONTEXT* rc, S32 x, S32 y, S32* px, S32* py) {
    // The 64-bit factors keep the products from overflowing; adding 512 rounds the division by
    // 1024.
    S64 c = rc->IntCosAngle, s = rc->IntSinAngle;
    *px = (S32)((c * x - s * y + 512) >> 10);
    *py = (S32)((s * x + c * y + 512) >> 10);
}

// num / den rounded to nearest, halves away from zero; den > 0.
S64 s64DivRound(__int128 num, S64 den) {
    // The wide division is a library call; most quotients of a frame fit in 64 bits.
    if (num >= -((__int128)1 << 61) && num <= ((__int128)1 << 61)) {
        // With |n| up to 2^61 and h below 2^62 the sum stays within 64 bits. For -7 / 2, h is 1
        // and -8 / 2 gives -4.
        const S64 n = (S64)num, h = den / 2;
        return n >= 0 ? (n + h) / den : (n - h) / den;
    }
    __int128 half = den / 2;
    return (S64)(num >= 0 ? (num + half) / den : (num - half) / den);
}

// Parameter (2.30) of the crossing of `limit` on an axis from `start` over `d`.
S64 s64BoxCrossing(S64 limit, S64 start, S64 d, bool bYAxis) {
    // d must not be 0; the caller skips such axes. Flipping both signs makes den positive, so the
    // range tests below hold for either direction.
    S64 num = limit - start, den = d;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // On the y axis a limit touched exactly at an end of the segment counts as outside it, on the
    // x axis as inside.
    if (num < 0 || (bYAxis && num == 0)) return -1;
    if (num > den || (bYAxis && num == den)) return kWhole30 + 1;
    return (num << 30) / den;
}

}  // namespace

S32 U_NAV_nIntSin(S32 nAngle) {
    return nSin(nAngle);
}

S32 U_NAV_nIntCos(S32 nAngle) {
    // Widened before the addition, since an angle near the 32-bit maximum would overflow.
    return nSin((S64)nAngle + 90);
}

S32 U_NAV_nIntLog2(S32 nVal) {
    // The lowest value has no positive counterpart in 32 bits, so it must not reach the negation
    // below.
    if (nVal == INT_MIN) return 0;
    return nLog2U64((U32)(nVal < 0 ? -nVal : nVal));
}

S16 U_NAV_nHeadingDiff(U16 nHeading1, U16 nHeading2) {
    // 10 minus 350 is -340, which the loops bring to 20. A difference of -180 becomes 180, so
    // opposite headings have one result.
    S32 d = (S32)nHeading1 - (S32)nHeading2;
    while (d > 180) d -= 360;
    while (d < -179) d += 360;
    return (S16)d;
}

U16 U_NAV_nHeadingSum(U16 nHeading, S16 nOffset) {
    // Signed 32-bit arithmetic lets the sum go negative before it is wrapped: 350 + 20 = 370 gives
    // 10, and 10 - 20 = -10 gives 350.
    S32 s = (S32)nHeading + nOffset;
    while (s > 359) s -= 360;
    while (s < 0) s += 360;
    return (U16)s;
}

BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT ptMM, S32 nThresholdMM) {
    S64 x = ptMM.x, y = ptMM.y, t = nThresholdMM;
    S64 ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
    // A single axis beyond the threshold settles it. This also rejects a negative threshold, as ax
    // is never below 0.
    if (ax > t || ay > t) return FALSE;
    // The direct distance is never longer than the sum of both axes, so this accepts without
    // multiplying.
    if (ax + ay <= t) return TRUE;
    if (t >= 32768) {
        // Brings the threshold down to 15 bits: 32768 has log2 15, so the shift is 1 and t becomes
        // 16384. The bits dropped from x, y and t make the answer approximate close to the circle.
        S32 shift = U_NAV_nIntLog2(nThresholdMM) - 14;
        x >>= shift;
        y >>= shift;
        t >>= shift;
    }
    return x * x + y * y <= t * t;
}

// Solves pt1 + u * (pt2 - pt1) on the line pt3-pt4 as a quotient of cross products. For
// (0,0)-(4,0) and (1,-1)-(1,1), nNum is 2 and nDen 8, so u is 16384, a quarter. Both lines count
// as endless, so u may fall outside 0 to 65536.
S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4, S32* ps32CrossProduct) {
    S64 dx12 = (S64)pt2.x - pt1.x, dy12 = (S64)pt2.y - pt1.y;
    S64 dx34 = (S64)pt4.x - pt3.x, dy34 = (S64)pt4.y - pt3.y;
    S64 nDen = s64Mul(dx12, dy34) - s64Mul(dy12, dx34);
    // Stored before the parallel test, so the caller can tell parallel lines by a 0 here.
    if (ps32CrossProduct) *ps32CrossProduct = s32Limit(nDen);
    if (nDen == 0) return 0x7FFFFFFF;
    S64 nNum = s64Mul((S64)pt1.y - pt3.y, dx34) - s64Mul((S64)pt1.x - pt3.x, dy34);

    U64 absNum = nNum < 0 ? 0 - (U64)nNum : (U64)nNum;
    U64 absDen = nDen < 0 ? 0 - (U64)nDen : (U64)nDen;
    if (absNum >= ((U64)1 << 47)) {
        // Shifting both terms by the same amount keeps their ratio and leaves the numerator about
        // 47 bits.
        S32 s = nLog2U64(absNum) - 46;
        // Too far to express: the limit on the side of the quotient's sign.
        if (absDen < ((U64)1 << s)) return (nNum < 0) == (nDen < 0) ? 0x7FFFFFFF : INT_MIN;
        // Half of the last dropped bit's weight, for rounding. The test above left the denominator
        // at least 2^s in size, so it cannot round to 0 before the division.
        S64 round = (S64)1 << (s - 1);
        nNum = (S64)(((__int128)nNum + round) >> s);
        nDen = (S64)(((__int128)nDen + round) >> s);
    }
    __int128 u = ((__int128)nNum * kWhole16) / nDen;
    if (u > INT_MAX) return INT_MAX;
    if (u < INT_MIN) return INT_MIN;
    return (S32)u;
}

void U_NAV_vClipLineToBox(POINT* ppt0, POINT* ppt1, S32 nLowerLimit, S32 nUpperLimit) {
    const S64 start[2] = {ppt0->x, ppt0->y}, end[2] = {ppt1->x, ppt1->y};
    // The visible part runs from tIn to tOut; each axis can only raise the first and lower the
    // second.
    S64 tIn = 0, tOut = kWhole30;
    for (int axis = 0; axis < 2; axis++) {
        S64 d = end[axis] - start[axis];
        // No movement on this axis means no crossing to compute; the clamping below handles a
        // position outside the limits.
        if (d == 0) continue;
        S64 tLower = s64BoxCrossing(nLowerLimit, start[axis], d, axis == 1);
        S64 tUpper = s64BoxCrossing(nUpperLimit, start[axis], d, axis == 1);
        // A segment running downwards enters through the upper limit and leaves through the lower
        // one.
        S64 tEnter = d < 0 ? tUpper : tLower;
        S64 tLeave = d < 0 ? tLower : tUpper;
        if (tEnter > tIn) tIn = tEnter;
        if (tLeave < tOut) tOut = tLeave;
    }
    S64 p0[2], p1[2];
    for (int axis = 0; axis < 2; axis++) {
        S64 d = end[axis] - start[axis];
        // One step of 2^-30 towards the inside on each cut. From -100 to 100 with limits 0 and 50,
        // tIn is one half and gives 0, while tOut is three quarters less a step and floors to 49.
        p0[axis] = tIn != 0 ? start[axis] + (((tIn + 1) * d) >> 30) : start[axis];
        p1[axis] = tOut < kWhole30 ? start[axis] + (((tOut - 1) * d) >> 30) : end[axis];
        // Catches rounding as well as segments that miss the box, whose parameters do not describe
        // a point inside it.
        if (p0[axis] < nLowerLimit) p0[axis] = nLowerLimit;
        if (p0[axis] > nUpperLimit) p0[axis] = nUpperLimit;
        if (p1[axis] < nLowerLimit) p1[axis] = nLowerLimit;
        if (p1[axis] > nUpperLimit) p1[axis] = nUpperLimit;
    }
    *ppt0 = POINT{(S32)p0[0], (S32)p0[1]};
    *ppt1 = POINT{(S32)p1[0], (S32)p1[1]};
}

void U_NAV_vRotatePoint(const GP_ROTCONTEXT* pRotInfo, const POINT* pptBefore, POINT* pptAfter) {
    S32 x, y;
    // Goes through locals, so pptBefore and pptAfter may be the same point.
    vRotate(pRotInfo, pptBefore->x, pptBefore->y, &x, &y);
    *pptAfter = POINT{x, y};
}

void U_NAV_vConvertMMToPixel(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, const POINT* pCenterOffset,
                             S32 nPixelsPerMMM) {
    S32 x = pPoint->x, y = pPoint->y;
    // At large scales the rotation works in sixteenths of a metre.
    if (nPixelsPerMMM > 0x10000) {
        x = s32Mul(x, 16);
        y = s32Mul(y, 16);
        nPixelsPerMMM /= 16;
    }
    if (pRotContext) vRotate(pRotContext, x, y, &x, &y);
    pPoint->x = s32Add(s32Add(s32Mul(nPixelsPerMMM, x), 0x80000) >> 20, pCenterOffset->x);
    pPoint->y = s32Add(s32Add(s32Mul(nPixelsPerMMM, y), 0x80000) >> 20, pCenterOffset->y);
}

void U_NAV_vConvertMMToPixelNoRotation(POINT* pPoint, const POINT* pCenterOffset, S32 nPixelsPerMMM) {
    // The null context skips the rotation; scaling and rounding stay those of the general
    // conversion.
    U_NAV_vConvertMMToPixel(pPoint, nullptr, pCenterOffset, nPixelsPerMMM);
}

void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRotContext,
                                        const POINT* pCenterOffset, S32 nPixelsPerMMM, S32 nEyeOffsetMM) {
    S32 x = pPoint->x, y = pPoint->y;
    if (nPixelsPerMMM > 0x40000) {
        // Every length, including altitude and eye offset, gets the same factor of 16, so the
        // perspective ratios hold while the rounded quotients gain four bits. The scale is divided
        // by 16 to match.
        x = s32Mul(x, 16);
        y = s32Mul(y, 16);
        nAltitude = s32Mul(nAltitude, 16);
        nEyeOffsetMM = s32Mul(nEyeOffsetMM, 16);
        nPixelsPerMMM /= 16;
    }
    if (pRotContext) vRotate(pRotContext, x, y, &x, &y);
    S64 e = nEyeOffsetMM;
    // A point level with the eye or behind it has no projection, and the division below needs d >
    // 0. It gets pixel (0, 0), without the centre offset.
    if (y <= -e) {
        *pPoint = POINT{0, 0};
        return;
    }
    S64 d = y + e;
    // Similar triangles shrink x by e / (y + e). With e = 1000, a point at x = 200, y = 1000 comes
    // to 100, and one at y = 0 keeps its x.
    S64 px = s64DivRound((__int128)e * x, d);
    // Heights are taken from the eye at e / 2. With e = 1000, ground at y = 0 gives -500 and at y
    // = 1000 gives -250, approaching 0 with distance.
    S64 py = s64DivRound((__int128)e * ((S64)nAltitude - e / 2), d);
    pPoint->x = (S32)(pCenterOffset->x + ((s64Mul(px, nPixelsPerMMM) + 0x80000) >> 20));
    pPoint->y = (S32)(pCenterOffset->y + ((s64Mul(py, nPixelsPerMMM) + 0x80000) >> 20));
}

BOOLEAN U_NAV_bClipLineToHighwayView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     S32 nEyeOffsetMM) {
    POINT r0, r1;
    // The view's outline is fixed in the rotated frame, so the tests use rotated copies and the
    // caller's points stay untouched until the end.
    U_NAV_vRotatePoint(pRotContext, ppt0, &r0);
    U_NAV_vRotatePoint(pRotContext, ppt1, &r1);

    const S64 e = nEyeOffsetMM;
    const POINT eye{0, (S32)-e};
    // The near edge lies e / 2 ahead of the eye and is e / 2 wide, so the side lines open by half
    // a unit per unit of distance. The far corners lie on the same lines, apart from rounding.
    const POINT nearLeft{(S32)(-e / 4), (S32)(-e / 2)}, nearRight{(S32)(e / 4), (S32)(-e / 2)};
    const POINT farLeft{(S32)(-2220 * e / 1024), (S32)(3415 * e / 1024)};
    const POINT farRight{(S32)(2220 * e / 1024), (S32)(3415 * e / 1024)};
    const POINT top{0, (S32)(4 * e)};
    const struct {
        POINT a, b;
        bool bEnterNegative;
    } kSides[] = {
        {eye, nearRight, true},       // right
        {eye, nearLeft, false},       // left
        {nearLeft, nearRight, true},  // near
        {farLeft, top, false},        // far
        {top, farRight, false},       // far
    };

    S64 tIn = 0, tOut = kWhole16;
    for (const auto& side : kSides) {
        S32 cross = 0;
        S32 t = U_NAV_s32LineSegmentIntersection(r0, r1, side.a, side.b, &cross);
        if (cross == 0) continue;
        // The cross product's sign tells the direction of travel over a side. The right side runs
        // (e/4, e/2); a segment going left, (-1, 0), gives -e/2, which is negative and so enters.
        if ((cross < 0) == side.bEnterNegative) {
            if (t > tIn) tIn = t;
        } else if (t < tOut) {
            tOut = t;
        }
        // Nothing is left between entry and exit. Returning here leaves both of the caller's
        // points as they were.
        if (tIn >= tOut) return FALSE;
    }

    // Rotation does not change a fraction along the segment, so tIn and tOut apply to the
    // unrotated points directly.
    S64 dx = (S64)ppt1->x - ppt0->x, dy = (S64)ppt1->y - ppt0->y;
    // The second cut is also measured from the original start, which the first cut may already
    // have overwritten in *ppt0.
    POINT start = *ppt0, end = *ppt1;
    if (tIn != 0)
        *ppt0 = POINT{(S32)(start.x + (((tIn + 1) * dx) >> 16)), (S32)(start.y + (((tIn + 1) * dy) >> 16))};
    if (tOut < kWhole16)
        *ppt1 = POINT{(S32)(start.x + (((tOut - 1) * dx) >> 16)), (S32)(start.y + (((tOut - 1) * dy) >> 16))};
    else
        *ppt1 = end;
    return TRUE;
}

U16 U_NAV_u16ScalingMMPerKm(S32 nLatMM) {
    // Both hemispheres share the table, and adding 32768 picks the nearest row: 40000 gives 72768
    // >> 16 = 1.
    S64 index = (((S64)nLatMM < 0 ? -(S64)nLatMM : (S64)nLatMM) + 32768) >> 16;
    // Latitudes past the table use its last row.
    if (index > 255) index = 255;
    return au16ScalingMMPerKm[index];
}

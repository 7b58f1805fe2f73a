#pragma once
// Navigation helpers of the runtime: integer geometry and projection for drawing navigation data
// on charts, the track point store and position text.
// No state and no locks: callers serialise access to a track (mutex 9 guards the store).

#include "base/u_nav_twr.h"
#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"

// Date, time and position formats.
enum NAV_FORMAT_ENUM : U32 {
    F_MMDDYY = 0,
    F_DDMMYY = 1,
    F_YYMMDD = 2,
    F_12HOUR = 3,
    F_24HOUR = 4,
    F_DD_DDDDD = 5,
    F_DD_MM_MMM = 6,
    F_DD_MM_SS = 7,
};

// Whether a space stands between the hemisphere letter and the number.
enum INFO_POSITION_SPACING : U32 {
    IPS_NO_SPACE = 0,
    IPS_SPACE = 1,
};

// Room a position text needs (narrow or wide).
constexpr U32 U_NAV_POSITION_TEXT_SIZE = 64;

// Sine and cosine of whole degrees, 65536 = 1.
S32 U_NAV_nIntSin(S32 nAngle);
S32 U_NAV_nIntCos(S32 nAngle);
// floor(log2 |nVal|); 0 for 0, 1 and the most negative value.
S32 U_NAV_nIntLog2(S32 nVal);
// nHeading1 - nHeading2 in -179..180.
S16 U_NAV_nHeadingDiff(U16 nHeading1, U16 nHeading2);
// In 0..359.
U16 U_NAV_nHeadingSum(U16 nHeading, S16 nOffset);
// |ptMM| <= nThresholdMM, without a square root.
BOOLEAN U_NAV_bDistanceLessThanOrEqual(POINT ptMM, S32 nThresholdMM);
// Where the line pt3-pt4 crosses the line pt1-pt2, as a 16.16 fraction of pt1->pt2 (0x7FFFFFFF
// when parallel); the cross product of the two directions, limited to 32 bits, on request.
S32 U_NAV_s32LineSegmentIntersection(POINT pt1, POINT pt2, POINT pt3, POINT pt4, S32* ps32CrossProduct);
// Keeps a segment within [nLowerLimit, nUpperLimit] on both axes; one outside lands on the border.
void U_NAV_vClipLineToBox(POINT* ppt0, POINT* ppt1, S32 nLowerLimit, S32 nUpperLimit);
// Only IntCosAngle and IntSinAngle (1024 = 1) of the context are used.
void U_NAV_vRotatePoint(const GP_ROTCONTEXT* pRotInfo, const POINT* pptBefore, POINT* pptAfter);
namespace u_nav_detail {
// The unit's 32-bit products and sums wrap; so do these, without undefined behaviour.
inline S32 s32Mul(S32 a, S32 b) {
    return (S32)((U32)a * (U32)b);
}
inline S32 s32Add(S32 a, S32 b) {
    return (S32)((U32)a + (U32)b);
}
inline void vRotate(const GP_ROTCONTEXT* rc, S32 x, S32 y, S32* px, S32* py) {
    const S64 c = rc->IntCosAngle, s = rc->IntSinAngle;
    *px = (S32)((c * x - s * y + 512) >> 10);
    *py = (S32)((s * x + c * y + 512) >> 10);
}
}  // namespace u_nav_detail

// Mercator offset from the view centre to a pixel; nPixelsPerMMM has 20 fraction bits. Inline,
// since the overlays convert every track point of every frame.
inline void U_NAV_vConvertMMToPixel(POINT* pPoint, const GP_ROTCONTEXT* pRotContext,
                                    const POINT* pCenterOffset, S32 nPixelsPerMMM) {
    using namespace u_nav_detail;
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
void U_NAV_vConvertMMToPixelNoRotation(POINT* pPoint, const POINT* pCenterOffset, S32 nPixelsPerMMM);
// Perspective of an eye nEyeOffsetMM behind the view centre and half that above the ground.
void U_NAV_vConvertMMToHighwayViewPixel(POINT* pPoint, S32 nAltitude, const GP_ROTCONTEXT* pRotContext,
                                        const POINT* pCenterOffset, S32 nPixelsPerMMM, S32 nEyeOffsetMM);
// Clips a segment of Mercator offsets to what the perspective view shows; false when nothing is.
BOOLEAN U_NAV_bClipLineToHighwayView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     S32 nEyeOffsetMM);
// Mercator metres per 1024 m of true distance at Mercator latitude nLatMM.
U16 U_NAV_u16ScalingMMPerKm(S32 nLatMM);

// A latitude (D_POSITION_LAT) or longitude (any other type) in degrees as a dual-width text: the
// hemisphere letter of language nLang, a space with IPS_SPACE, and the number in eFormat
// (F_DD_DDDDD, F_DD_MM_SS, else degrees and minutes). sValue holds U_NAV_POSITION_TEXT_SIZE bytes.
void U_NAV_vFormatPosition(DATA_TYPE eType, double dValue, char* sValue, NAV_FORMAT_ENUM eFormat, U32 nLang,
                           INFO_POSITION_SPACING ePositionHasSpace);
// Reads any of the formats back; needs the space after the letter. True when the letter is one of
// the current language's hemisphere letters (south and west negate).
BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* sValue, double* pdValue, NAV_FORMAT_ENUM eFormat,
                             U32 nLang);

// Track point store: the first point in full, every later one as an offset in a ring.
void U_NAV_vClearTrack(TRACK_HEADER* pTrackHeader);
void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint);
// Cuts the newest points back to the segment holding ptRemove.
BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove);
// Start with *pu16Iterator 0 and keep *ppt untouched between calls.
TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth);
// Up to u32Max further points of the scan above at once, without depths; *ppt carries the last
// point between calls. Fewer than u32Max only at the end of the track.
U32 U_NAV_u32ScanTrackPoints(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, POINT* aPoints,
                             TRACKPOINT_TYPE* aTypes, U32 u32Max);
BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex);

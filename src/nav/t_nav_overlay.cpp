// The overlay pass over a 2D chart image: the Mercator-to-pixel mapping shared by every layer, the
// polyline and circle routines, the order of the layers, and the navigation circles.

#include "nav/t_nav_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "base/gp_navig.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_circle.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "graphics/g_string.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"

// Slots hold waypoint indices, with -1 for an unused one. T_NAV_vDrawChartOverlay empties the
// table and zeroes s_u32WPPCount at the start of a pass, and vProximityFlags reads both after the
// waypoint loop.
S16 s_ProxTable[NAV_PROX_TABLE_SIZE];
U32 s_u32WPPCount;
// While this is non-null, a pass that renders the cursor waypoint also copies its mapping into
// s_SnapshotNVI.
THUMBNAIL_HEADER_TYPE* s_pSnapshotThumbnailPreview;
NAV_VIEW_INFO s_SnapshotNVI;
// One-shot request: the overlay pass registers the thumbnail layer when it finds this set, then
// clears it.
BOOLEAN s_bRegisterThumbnailLayer;
BITMAP* s_pSnapshotPreviewImage;

namespace {

// The array reference accepts only four-character literals (plus the terminator), so a key of the
// wrong length does not compile.
BOOLEAN bFetchU32(const char (&key)[5], U32* p) {
    return H_DATABASE_bFetchU32(FCC(key), p);
}

// Shift that keeps the 16.16 circle products in range at large scales.
S32 s32CircleShift(S32 nPixelsPerMMM) {
    // A scale of 0x20000 has log2 17, so the shift is 2 and the reduced scale is 0x8000. Scales up
    // to 0xFFFF are left alone.
    return nPixelsPerMMM > 0xFFFF ? U_NAV_nIntLog2(nPixelsPerMMM) - 15 : 0;
}

// Arc of a circle about a Mercator offset from angle a to b (degrees, step 5), scaled as circles are.
// Returns whether any point was inside.
BOOLEAN bArcMM(NAV_VIEW_INFO* pNVI, POINT c, S32 r, S32 a, S32 b) {
    // The scale is divided by 2^k while centre, radius and limit are multiplied by 2^k, so the
    // pixel result stays the same but with a smaller scale factor. All four must use the same k,
    // or the circle drifts away from the other layers.
    const S32 k = s32CircleShift(pNVI->nPixelsPerMMM);
    const S32 ppm = pNVI->nPixelsPerMMM >> k;
    const S64 L = (S64)T_NAV_s32ClipLimit(pNVI) << k;
    const S64 cx = (S64)c.x * (1LL << k), cy = (S64)c.y * (1LL << k), rr = (S64)r * (1LL << k);
    BOOLEAN bPrevInside = FALSE, bAny = FALSE;
    // Angle 0 points along +y and 90 along +x, like a compass bearing. The end angle is reached
    // only when b - a is a multiple of 5.
    for (S32 t = a; t <= b; t += 5) {
        const S64 x = cx + ((rr * U_NAV_nIntSin(t)) >> 16), y = cy + ((rr * U_NAV_nIntCos(t)) >> 16);
        // A point beyond the limit breaks the line: the chord leading to it is dropped, not
        // clipped, and the next inside point only moves the pen. Testing in 64 bits comes first
        // because the narrowing to S32 below relies on it.
        if (x < -L || x > L || y < -L || y > L) {
            bPrevInside = FALSE;
            continue;
        }
        POINT p{(S32)x, (S32)y};
        U_NAV_vConvertMMToPixel(&p, &pNVI->RotContext, &pNVI->CenterOffset, ppm);
        if (bPrevInside)
            gr_DrawAbsLine(&pNVI->GrContext, p.x, p.y);
        else
            gr_SetAbsPenPos(&pNVI->GrContext, p.x, p.y);
        bPrevInside = bAny = TRUE;
    }
    return bAny;
}

// Converts true metres to Mercator units with the stretch at the view centre's latitude, so one
// factor serves the whole image. The clamp to ±1e9 comes before the cast, because converting an
// out-of-range double to an integer is undefined.
S32 s32TrueToMM(const NAV_VIEW_INFO* pNVI, double dMetres) {
    const double v = dMetres * U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) / 1024.0;
    return (S32)std::max(-1e9, std::min(1e9, v));
}

// Draws three rings at one, two and three times the scale bar length, each labelled with the
// matching text of the same table row. A chart scale without a row gets no rings.
void vTargetRings(NAV_VIEW_INFO* pNVI, const WAYPOINT* pWpt) {
    const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
    if (!row) return;
    const S32 d = (S32)(((U32)U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) * row->nMeters) >> 10);
    const POINT c = T_NAV_ptOffset(pNVI, pWpt->pt);
    const char* texts[3] = {row->sNumber, row->sNumber2, row->sNumber3};
    T_NAV_vSetPen(pNVI, 23, BRUSH, 2);
    for (S32 k = 1; k <= 3; k++) {
        // A ring with no point inside the clip limit gets no label either.
        if (!T_NAV_bDrawCircleMM(pNVI, c, k * d)) continue;
        // The label sits below the centre by the radius.
        POINT p = T_NAV_ptToPixel(pNVI, c);
        // The scale carries 20 fraction bits: a radius of 1600 at scale 0x10000 is 1600 * 65536 >>
        // 20 = 100 pixels. Screen y grows upwards, so subtracting moves the label down.
        p.y -= (S32)(((S64)k * d * pNVI->nPixelsPerMMM) >> 20);
        // The 32-pixel margin keeps labels that are anchored just off the window but still reach
        // into it.
        if (p.x < -32 || p.x > pNVI->nWindowWidth + 32 || p.y < -32 || p.y > pNVI->nWindowHeight + 32)
            continue;
        T_NAV_vBoxedLabel(pNVI, p, texts[k - 1]);
    }
    T_NAV_vResetPen(pNVI);
}

// The radius is cut to whole metres before conversion, so 12.9 draws as 12. x and y are absolute
// Mercator coordinates, and T_NAV_ptOffset makes them relative to the view.
void vDriftCircle(NAV_VIEW_INFO* pNVI, float fRadius, S32 x, S32 y) {
    T_NAV_vSetPen(pNVI, 20, BRUSH, 2);
    T_NAV_bDrawCircleMM(pNVI, T_NAV_ptOffset(pNVI, POINT{x, y}), s32TrueToMM(pNVI, (double)(S32)fRadius));
    T_NAV_vResetPen(pNVI);
}

// inip is the index in the current route of the waypoint being approached, and inip - 1 is the
// start of that leg. The arrival circle needs only the end point; the corridor needs both.
void vArrivalAndCorridor(NAV_VIEW_INFO* pNVI, U32 inip, float fOffCourse, float fArrival) {
    T_NAV_vSetPen(pNVI, 20, BRUSH, 2);
    BOOLEAN bDone = FALSE;
    // A true CCNC suppresses both shapes. The pen was already changed above, so this exit has to
    // reset it too.
    if (H_DATABASE_bFetchBoolean(FCC("CCNC"), &bDone) && bDone) {
        T_NAV_vResetPen(pNVI);
        return;
    }
    // The index is checked against the array size as well as the point count, and a null from the
    // waypoint lookup means no end point.
    const WAYPOINT* end = inip < MAX_ROUTE_POINTS && inip < s_CurrentRoute.nCount
                              ? navact::pWaypoint(s_CurrentRoute.anWaypoint[inip])
                              : nullptr;
    // Radii are compared as whole metres, so a setting of 0.9 counts as off.
    if ((S32)fArrival != 0 && end) {
        T_NAV_bDrawCircleMM(pNVI, T_NAV_ptOffset(pNVI, end->pt), s32TrueToMM(pNVI, (double)(S32)fArrival));
    }
    // inip is unsigned, so testing for at least 1 first keeps inip - 1 from wrapping.
    const WAYPOINT* start = inip >= 1 && inip - 1 < s_CurrentRoute.nCount
                                ? navact::pWaypoint(s_CurrentRoute.anWaypoint[inip - 1])
                                : nullptr;
    if ((S32)fOffCourse != 0 && start && end) {
        const POINT e = T_NAV_ptOffset(pNVI, end->pt);
        // During a recalculation the corridor starts from the stored origin instead of the leg's
        // start waypoint, though that waypoint must still exist.
        const POINT b = T_NAV_ptOffset(pNVI, s_bRecalculate ? s_ptRecalculateOrigin : start->pt);
        const S32 r = s32TrueToMM(pNVI, (double)(S32)fOffCourse);
        float trk = 0;
        H_DATABASE_bFetchFloat(FCC("ITRK"), &trk);
        // With a track of 90, a is 0: the arc at the end point runs from 0 to 180 through +x,
        // ahead of the leg, and the arc at the start runs from 180 to 360 behind it. Angles from
        // -90 to beyond 360 reach the sine and cosine helpers, so those must accept them.
        const S32 a = (S32)trk - 90;
        bArcMM(pNVI, e, r, a, a + 180);
        bArcMM(pNVI, b, r, a + 180, a + 360);
        // The two straight sides join the arc ends: both leg points are shifted by the radius
        // along a, then along the opposite direction.
        for (S32 t : {a, a + 180}) {
            const S32 sx = (S32)(((S64)r * U_NAV_nIntSin(t)) >> 16),
                      sy = (S32)(((S64)r * U_NAV_nIntCos(t)) >> 16);
            T_NAV_vClippedSegment(pNVI, POINT{b.x + sx, b.y + sy}, POINT{e.x + sx, e.y + sy});
        }
    }
    T_NAV_vResetPen(pNVI);
}

// The ground area of the sky-view view, projected back onto this chart.
struct SkyOutline {
    // Holds the view whose projection is being inverted. project() reads its scale, centre offset
    // and eye offset, so vSkyViewOutline must fill these before the first call.
    NAV_VIEW_INFO nvi;
    S32 nRight = 0;
    BOOLEAN bPremium = FALSE;
    double dHeading = 0;

    // Maps a ground point, given relative to the centre with the heading along +y, to a sky-view
    // pixel. The premium path turns the point by the heading first; the other path goes through
    // nvi.RotContext, which vSkyViewOutline has reset.
    POINT project(POINT ground) {
        POINT p = ground;
        if (bPremium) {
            GP_ROTCONTEXT rc;
            gr_ResetRotationContext(&rc);
            gr_SetRotationAngle(&rc, -dHeading);
            U_NAV_vRotatePoint(&rc, &ground, &p);
            T_CHART_3D_vProjectPoint(&p, 0, nvi.ptOffsetCenterMM, nvi.ptDataOrigin, nullptr);
        } else {
            U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &nvi.RotContext, &nvi.CenterOffset, nvi.nPixelsPerMMM,
                                               nvi.nEyeOffsetMM);
        }
        return p;
    }
};

// Finds the ground points seen at the right-hand edge of the sky view by repeated halving, since
// the projection is only available forwards. The left side is their mirror image, and the closed
// outline is then turned to the heading and moved onto this chart.
void vSkyViewOutline(NAV_VIEW_INFO* pNVI) {
    // Being static, the struct keeps its contents between calls and must not be used by two at
    // once. The only caller holds RES_NAV_DATA.
    static SkyOutline s;
    s.nvi.bOldEyes = FALSE;
    U32 right = 0;
    BOOLEAN premium = FALSE;
    bFetchU32("IBCR", &right);
    H_DATABASE_bFetchBoolean(FCC("IBP3"), &premium);
    s.nRight = (S32)right;
    s.bPremium = premium;
    // The copy replaces the whole of nvi, so it has to come before the centre, eye offset, scale
    // and rotation are set below.
    if (premium && !T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(&s.nvi, nullptr)) return;
    S32 v = 0;
    H_DATABASE_bFetchS32(FCC("IBCX"), &v), s.nvi.CenterOffset.x = v;
    H_DATABASE_bFetchS32(FCC("IBCY"), &v), s.nvi.CenterOffset.y = v;
    H_DATABASE_bFetchS32(FCC("IBEO"), &s.nvi.nEyeOffsetMM);
    H_DATABASE_bFetchS32(FCC("IBPM"), &s.nvi.nPixelsPerMMM);
    gr_ResetRotationContext(&s.nvi.RotContext);
    // The far edge is placed at four times the eye offset, so an eye offset of 1000 gives a
    // horizon at 4000.
    s.nvi.nHorizonMM = 4 * s.nvi.nEyeOffsetMM;
    BOOLEAN cursor = FALSE;
    POINT centre = pNVI->ptBoatMM;
    double heading = pNVI->fBoatHeading;
    // The outline normally sits at the boat with its heading. With split 2 and an active cursor it
    // takes the cursor's position and heading instead.
    if (U_VIEW_eCurrentSplit() == 2 && H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor) {
        float h = 0;
        H_DATABASE_bFetchS32(FCC("ICLN"), &centre.x);
        H_DATABASE_bFetchS32(FCC("ICLT"), &centre.y);
        H_DATABASE_bFetchFloat(FCC("ICHD"), &h);
        heading = h;
    }
    s.dHeading = heading;
    const POINT off = T_NAV_ptOffset(pNVI, centre);
    // Without a positive eye offset and scale there is no projection to search, so nothing is
    // drawn.
    if (s.nvi.nEyeOffsetMM <= 0 || s.nvi.nPixelsPerMMM <= 0) return;
    // Near corner: halve towards the point that projects to (right edge, bottom).
    S32 i = s.nvi.nEyeOffsetMM / 2;
    POINT near{i, -i};
    // Each round halves the step before using it. An eye offset of 1024 starts at (512, -512) and
    // then moves by 256, 128 and so on down to 1, so x stays within 1..1023 and y within
    // -1023..-1. The loop ends on an exact hit or when the step reaches 0, leaving the closest
    // point found.
    while (i > 0) {
        const POINT p = s.project(near);
        if (p.x == s.nRight && p.y == 0) break;
        i /= 2;
        if (p.y != 0) near.y += p.y < 0 ? i : -i;
        if (p.x < s.nRight) near.x += i;
        if (p.x > s.nRight) near.x -= i;
    }
    const S32 H = s.nvi.nHorizonMM;
    auto horizon = [H](S32 deg) {
        // Adding 0x8000 before the shift rounds the 16.16 product to the nearest unit.
        return POINT{(S32)(((S64)H * U_NAV_nIntSin(deg) + 0x8000) >> 16),
                     (S32)(((S64)H * U_NAV_nIntCos(deg) + 0x8000) >> 16)};
    };
    // The same search over the bearing of the horizon's right end: from 32 degrees it moves by 16,
    // 8, 4, 2 and 1, so the result lies within 1..63.
    S32 a = 32, step = 32;
    while (step != 0) {
        const POINT p = s.project(horizon(a));
        if (p.x == s.nRight) break;
        step /= 2;
        if (p.x < s.nRight) a += step;
        if (p.x > s.nRight) a -= step;
    }
    // The horizon is drawn in steps of 8 degrees. An angle of 45 gives k = 5, hence 11 points from
    // 40 to -40; with the two exact ends and three near corners that makes 16, which is 2 * k + 6.
    const S32 k = a / 8;
    POINT pts[2 * 45 + 6];
    S32 n = 0;
    if (2 * k + 6 > (S32)(sizeof pts / sizeof pts[0]) || k < 0) return;
    // The order goes round the area: near left, near right, along the horizon from right to left,
    // and back to near left to close it.
    pts[n++] = POINT{-near.x, near.y};
    pts[n++] = near;
    pts[n++] = horizon(a);
    for (S32 j = k; j >= -k; j--) pts[n++] = horizon(8 * j);
    pts[n++] = horizon(-a);
    pts[n++] = POINT{-near.x, near.y};
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    // The points were found with the heading along +y, so they are rotated first and shifted to
    // the centre afterwards. Swapping the two would swing the outline around the view's own
    // centre.
    gr_SetRotationAngle(&rc, -heading);
    for (S32 j = 0; j < n; j++) {
        POINT r;
        U_NAV_vRotatePoint(&rc, &pts[j], &r);
        pts[j] = POINT{r.x + off.x, r.y + off.y};
    }
    T_NAV_vSetPen(pNVI, 32, BRUSH, 2);
    T_NAV_vRenderPolyLineMM(pts, n, pNVI);
    T_NAV_vResetPen(pNVI);
}

bool bTwoChartView(LAYER_ID v) {
    return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
}

// The orientation text beside the north arrow.
void vOrientationLabel(NAV_VIEW_INFO* pNVI, POINT at) {
    // A missing setting or a value other than 0, 1 or 2 draws no text.
    U32 cor = 0;
    if (!bFetchU32("SCOR", &cor)) return;
    const char* text = nullptr;
    if (cor == 0) text = "N-up";
    if (cor == 1) {
        float h = 0;
        BOOLEAN valid = FALSE;
        // Heading-up is shown only while a valid heading exists; otherwise the label says COG.
        text = H_DATABASE_bFetchFloat(FCC("IHDC"), &h, &valid) && valid ? "H-up" : "COG";
    }
    if (cor == 2) text = "C-up";
    if (!text) return;
    char buf[16];
    // At most 6 characters are kept, so the text with its terminator still fits the 16 bytes at
    // two bytes per character.
    snprintf(buf, 7, "%s", text);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(buf);
    G_STRING_vPut(pNVI->pBitmap, COLOR_colEntry(35), &at, U_MENU_pBold14(), buf);
}

struct ProxEntry {
    // Both distances are stored, so one list serves either sort order.
    float fBoat;
    float fCentre;
    S32 x, y;
};
// The qsort comparators get untyped pointers to these entries, so a changed layout has to be
// matched there.
static_assert(sizeof(ProxEntry) == 16, "one proximity entry");

// Metres along the course from a to b, as the navigation library measures it in nautical miles.
float fDistance(POINT a, POINT b) {
    double bearing = 0, nm = 0;
    POSITION pa, pb;
    // If any step fails, the result is a value close to the largest float, so that the waypoint
    // counts as extremely far away and not as near.
    if (!NV_bSucceeded(nv_RouteAngle(&a, &b, &bearing)) || !NV_bSucceeded(nv_MeterToDegr(&a, &pa)) ||
        !NV_bSucceeded(nv_MeterToDegr(&b, &pb)) || !NV_bSucceeded(nv_CalcDistance(&pa, &pb, bearing, &nm)))
        return 3.4e38f;
    return (float)dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}

void vProximityFlags(NAV_VIEW_INFO* pNVI, BOOLEAN bCursor) {
    // The count is capped at the table size so that the loop never reads past the end.
    const U32 count = std::min(s_u32WPPCount, NAV_PROX_TABLE_SIZE);
    // The allocation does not wait; when it fails, this pass shows no flags.
    ProxEntry* list = (ProxEntry*)H_MEMORY_pvMallocNoWait((U32)(count * sizeof(ProxEntry)));
    if (!list) return;
    U32 n = 0;
    for (U32 i = 0; i < count; i++) {
        const WAYPOINT* w = navact::pWaypoint((U16)s_ProxTable[i]);
        if (!w) continue;
        list[n++] =
            ProxEntry{fDistance(pNVI->ptBoatMM, w->pt), fDistance(pNVI->ptCenterMM, w->pt), w->pt.x, w->pt.y};
    }
    // The sort key must match the distance printed below: from the view centre with an active
    // cursor, from the boat otherwise.
    qsort(list, n, sizeof(ProxEntry), bCursor ? T_NAV_iProximitySortCenter : T_NAV_iProximitySortBoat);
    n = std::min(n, 10u);
    // At most ten entries are drawn, in reverse, so the first in sort order ends up on top.
    // Testing before decrementing lets the unsigned index stop at 0: three entries give 2, 1, 0.
    for (U32 i = n; i-- > 0;) {
        POINT p = T_NAV_ptToPixel(pNVI, T_NAV_ptOffset(pNVI, POINT{list[i].x, list[i].y}));
        T_NAV_vDrawProximityFlag(pNVI, &p, bCursor ? list[i].fCentre : list[i].fBoat);
    }
    H_MEMORY_vFree(list);
}

}  // namespace

// Pair this with T_NAV_vResetPen on every path, because the tool and size stay in the shared
// context for the next layer.
void T_NAV_vSetPen(NAV_VIEW_INFO* pNVI, U32 u32Colour, DRAWING_TOOL eTool, S32 s32Size) {
    gr_SetColor(&pNVI->GrContext, u32Colour);
    gr_SetDrawingTool(&pNVI->GrContext, eTool);
    gr_SetPixelSize(&pNVI->GrContext, s32Size);
}

// Restores tool and size only; the colour stays as last set.
void T_NAV_vResetPen(NAV_VIEW_INFO* pNVI) {
    gr_SetDrawingTool(&pNVI->GrContext, STD_PEN);
    gr_SetPixelSize(&pNVI->GrContext, 1);
}

void T_NAV_vClippedSegment(NAV_VIEW_INFO* pNVI, POINT a, POINT b) {
    const S32 L = T_NAV_s32ClipLimit(pNVI);
    U_NAV_vClipLineToBox(&a, &b, -L, L);
    auto in = [L](POINT p) { return p.x >= -L && p.x <= L && p.y >= -L && p.y <= L; };
    // A segment that misses the box can still have ends outside it after clipping, and such a
    // segment is dropped. Ends exactly on the border are accepted.
    if (!in(a) || !in(b)) return;
    const POINT pa = T_NAV_ptToPixel(pNVI, a), pb = T_NAV_ptToPixel(pNVI, b);
    gr_SetAbsPenPos(&pNVI->GrContext, pa.x, pa.y);
    gr_DrawAbsLine(&pNVI->GrContext, pb.x, pb.y);
}

void T_NAV_vBoxedLabel(NAV_VIEW_INFO* pNVI, POINT p, const char* pcText) {
    char text[64];
    // At most 30 characters are kept, so the conversion to two bytes per character stays within
    // the 64-byte buffer.
    snprintf(text, sizeof text / 2 - 1, "%s", pcText);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(text);
    const FONT_DEF* font = U_MENU_pBold14();
    const S32 w = (S32)G_STRING_u32GetWidth(font, text);
    // The box leaves 4 pixels on either side of the text: with p.x = 100 and a width of 40, it
    // starts at 84 and is 48 wide, while the text starts at 88.
    const POINT box{p.x - w / 2 + 4, p.y - 3};
    G_BOX_vDrawFilled(pNVI->pBitmap, COLOR_colEntry(238), &box, (U32)(w + 8), 19);
    POINT at{p.x - w / 2 + 8, p.y + 1};
    G_STRING_vPut(pNVI->pBitmap, COLOR_colEntry(35), &at, font, text);
}

S32 T_NAV_s32ClipLimit(const NAV_VIEW_INFO* pNVI) {
    // The limit is 800 pixels expressed in Mercator units: at scale 0x10000 it is 0x3200 = 12800,
    // and 12800 * 65536 >> 20 = 800. It also keeps coordinate times scale within 31 bits. A scale
    // of 0 or less returns 0 instead of dividing.
    return pNVI->nPixelsPerMMM > 0 ? 0x32000000 / pNVI->nPixelsPerMMM : 0;
}

BOOLEAN T_NAV_bInsideLimit(POINT p, S32 L) {
    // The border itself counts as outside here, unlike in the tests made after clipping.
    return p.x > -L && p.x < L && p.y > -L && p.y < L;
}

COLOR T_NAV_colPalette(U32 u32Index) {
    return COLOR_colEntry(COLOR_RASTER_PALETTE_INDEX + (u32Index & 0xFF) % COLOR_RASTER_PALETTE_SIZE);
}

BOOLEAN T_NAV_bDrawCircleMM(NAV_VIEW_INFO* pNVI, POINT c, S32 r) {
    // A full circle is 72 chords of 5 degrees, with the last point falling on the first.
    return bArcMM(pNVI, c, r, 0, 360);
}

void T_NAV_vRenderPolyLineMM(POINT* pts, S32 n, NAV_VIEW_INFO* pNVI) {
    if (n <= 0) return;
    const S32 L = T_NAV_s32ClipLimit(pNVI);
    GR_CONTEXT* gc = &pNVI->GrContext;
    // "visible" means that the pen already stands at the previous point, so the next line can
    // continue from it without moving the pen.
    BOOLEAN visible = T_NAV_bInsideLimit(pts[0], L);
    if (visible) {
        const POINT p = T_NAV_ptToPixel(pNVI, pts[0]);
        gr_SetAbsPenPos(gc, p.x, p.y);
    }
    for (S32 i = 1; i < n; i++) {
        const POINT prev = pts[i - 1], cur = pts[i];
        if (visible && T_NAV_bInsideLimit(cur, L)) {
            const POINT p = T_NAV_ptToPixel(pNVI, cur);
            gr_DrawAbsLine(gc, p.x, p.y);
            continue;
        }
        // When both ends lie beyond the same side, the segment cannot cross the box and clipping
        // is skipped.
        if (!visible && ((prev.x < -L && cur.x < -L) || (prev.x > L && cur.x > L) ||
                         (prev.y < -L && cur.y < -L) || (prev.y > L && cur.y > L))) {
            visible = FALSE;
            continue;
        }
        POINT a = prev, b = cur;
        U_NAV_vClipLineToBox(&b, &a, -L, L);
        // An unchanged end means clipping did not shorten the segment at cur, so the next one may
        // continue from there. If it was cut, the next segment has to set the pen again.
        visible = b.x == cur.x && b.y == cur.y;
        auto in = [L](POINT p) { return p.x >= -L && p.x <= L && p.y >= -L && p.y <= L; };
        if (in(a) && in(b)) {
            const POINT pa = T_NAV_ptToPixel(pNVI, a), pb = T_NAV_ptToPixel(pNVI, b);
            gr_SetAbsPenPos(gc, pa.x, pa.y);
            gr_DrawAbsLine(gc, pb.x, pb.y);
        }
    }
}

void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane) {
    // A scale of 0 has no mapping at all.
    if (!pNVI || !pNVI->pBitmap || pNVI->nPixelsPerMMM <= 0) return;
    const LAYER_ID view = U_VIEW_eCurrentView();
    const bool twoCharts = bTwoChartView(view);
    BOOLEAN bCursor = FALSE;
    H_DATABASE_bFetchBoolean(FCC("ICAC"), &bCursor);

    // Held until the cursor waypoint is drawn, so that routes, waypoints and the proximity table
    // stay consistent over the pass. RES_AIS_DATA is taken inside it; code needing both must keep
    // this order to avoid a deadlock.
    L_MUTEX_LockWait(RES_NAV_DATA);
    // This reset has to come before the waypoint loop; otherwise flags from the previous image
    // would be drawn again.
    std::fill(std::begin(s_ProxTable), std::end(s_ProxTable), (S16)-1);
    s_u32WPPCount = 0;
    T_NAV_vRenderSocialFrames(pNVI, twoCharts ? bLeftPane : TRUE);

    BOOLEAN bAis = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SAIS"), &bAis);
    L_MUTEX_LockWait(RES_AIS_DATA);
    if (bAis) T_NAV_vRenderAisTargets(pNVI);
    L_MUTEX_Unlock(RES_AIS_DATA);

    U32 target = 0xFFFF;
    // 0xFFFF stands for no target waypoint.
    if (bFetchU32("ITWP", &target) && target != 0xFFFF) {
        const WAYPOINT* w = navact::pWaypoint((U16)target);
        if (w) vTargetRings(pNVI, w);
    }
    T_NAV_vRenderWaypointGrid(pNVI);

    BOOLEAN bOutline = FALSE;
    if ((view == CHART_PLUS_SKYVIEW_VIEW_PRIORITY || view == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) &&
        H_DATABASE_bFetchBoolean(FCC("SPVO"), &bOutline) && bOutline)
        vSkyViewOutline(pNVI);

    float drift = 0;
    S32 dlt = 0, dln = 0;
    // IDLN is passed as x and IDLT as y; the circle needs both and a drift above 0.
    if (H_DATABASE_bFetchFloat(FCC("CNDA"), &drift) && drift > 0 && H_DATABASE_bFetchS32(FCC("IDLT"), &dlt) &&
        H_DATABASE_bFetchS32(FCC("IDLN"), &dln))
        vDriftCircle(pNVI, drift, dln, dlt);

    U32 inip = 0;
    float snao = 0, snaa = 0;
    bFetchU32("INIP", &inip);
    // Skipped while s_u16MOBWaypoint names a waypoint, and for index 0, which has no preceding
    // point to start a leg.
    if (H_DATABASE_bFetchFloat(FCC("SNAO"), &snao) && H_DATABASE_bFetchFloat(FCC("SNAA"), &snaa) &&
        s_u16MOBWaypoint == 0xFFFF && inip != 0)
        vArrivalAndCorridor(pNVI, inip, snao, snaa);

    T_NAV_vRenderSavedTracks(pNVI);
    U32 style = 2, colour = 0;
    bFetchU32("SNCP", &style);
    bFetchU32("SNCC", &colour);
    T_NAV_vRenderTrack(&s_CurrentTrack, pNVI, TRUE, style, colour);

    const S32* declutter = T_NAV_TWR_pGetDeclutterWaypointTable(bLeftPane);
    U32 travelled = 0xFFFF;
    const bool haveTravelled = bFetchU32("CCRT", &travelled);
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE* r = T_NAV_pGetRoute(i);
        // The route named by CCRT is left out of this loop; without that key no route is excluded.
        if (r && r->nCount != 0 && !r->bHide && !(haveTravelled && travelled == i))
            T_NAV_vRenderSavedRoute(r, pNVI, FALSE);
    }
    U32 cursorWpt = 0xFFFF;
    if (bFetchU32("ICWP", &cursorWpt) && cursorWpt != 0xFFFF) {
        // The last route starting at the cursor's waypoint is drawn a second time with the flag
        // set, after the others so that it lies on top. A negative index means there is none.
        const S32 last = T_NAV_TWR_s32GetIndexOfLastRouteStartingAt((U16)cursorWpt);
        ROUTE* r = last >= 0 ? T_NAV_pGetRoute((U16)last) : nullptr;
        if (r && r->nCount != 0 && !r->bHide) T_NAV_vRenderSavedRoute(r, pNVI, TRUE);
    }
    T_NAV_vRenderRoute(pNVI);

    S32 index = -1;
    WAYPOINT* w = nullptr;
    while (T_NAV_bScanWaypoints(&index, &w, 0)) {
        if (!w || w->bHide) continue;
        // Temporary waypoints are exempt from the group filter and are drawn whatever groups are
        // visible.
        if (w->u8Status != WPT_STATUS_TEMPORARY && !T_NAV_GROUP_bCheckWaypointIsInVisibleGroup((U16)index))
            continue;
        // The declutter table may be null, in which case 0 is passed for each waypoint.
        T_NAV_vRenderWaypoint((U16)index, w, pNVI, declutter ? declutter[index] : 0);
    }
    // Drawn after the loop so that the flags lie over all waypoint symbols.
    if (s_u32WPPCount != 0) vProximityFlags(pNVI, bCursor);
    if (bRenderCursorWaypoint) T_NAV_vRenderCursorWaypoint(pNVI);
    L_MUTEX_Unlock(RES_NAV_DATA);

    T_NAV_vRenderBoat(pNVI);
    BOOLEAN bNup = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SNUP"), &bNup);
    // With two charts side by side, only the right one can carry the north arrow.
    if (twoCharts && bLeftPane) bNup = FALSE;
    if (bNup) T_NAV_vRenderNupArrow(pNVI);
    if (!twoCharts || bLeftPane) {
        if (s_s32hasQuarvisOnChartImageMain > 0) T_NAV_vRenderZQLColorBar(pNVI, 0);
    } else if (s_s32hasQuarvisOnChartImageRight > 0) {
        T_NAV_vRenderZQLColorBar(pNVI, 1);
    }
    if (bRenderCursorWaypoint && s_pSnapshotThumbnailPreview) {
        // The thumbnail layer draws separately, so it gets the mapping of the image just finished.
        // The bitmap is shared by pointer, not copied.
        s_SnapshotNVI.RotContext = pNVI->RotContext;
        s_SnapshotNVI.CenterOffset = pNVI->CenterOffset;
        s_SnapshotNVI.ptCenterMM = pNVI->ptCenterMM;
        s_SnapshotNVI.nPixelsPerMMM = pNVI->nPixelsPerMMM;
        s_SnapshotNVI.GrContext = pNVI->GrContext;
        s_SnapshotNVI.pBitmap = pNVI->pBitmap;
        s_SnapshotNVI.bOldEyes = FALSE;
        if (s_bRegisterThumbnailLayer) {
            U_VIEW_bRegisterLayer(T_NAV_vDrawPreviewThumbnail, SNAPSHOT_THUMBNAIL_LAYER, view, 0, 0, TRUE,
                                  nullptr, nullptr, nullptr);
            s_bRegisterThumbnailLayer = FALSE;
        }
    }
}

void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI) {
    const BITMAP* b = pNVI->pBitmap;
    const S32 wb = (S32)G_ICON_u32GetWidth(&NupBox), hb = (S32)G_ICON_u32GetHeight(&NupBox);
    const S32 wa = (S32)G_ICON_u32GetWidth(&NupArrow), ha = (S32)G_ICON_u32GetHeight(&NupArrow);
    S32 X = pNVI->nWindowWidth + b->s32ClipLeft - 10 - wb - wa / 2;
    S32 Y = b->s32ClipBottom + 25;
    S32 cvew = UNKNOWN_VIEW;
    H_DATABASE_bFetchS32(FCC("CVEW"), &cvew);
    // CVEW takes precedence; the current view is used only while CVEW is unknown.
    const S32 v = cvew == UNKNOWN_VIEW ? (S32)U_VIEW_eCurrentView() : cvew;
    if (v == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY || v == CHART_INSTRUMENT_VIEW_PRIORITY) Y += 86;
    // This tests CVEW itself, not the fallback, and positions the box without the clip rectangle's
    // left edge.
    if (cvew == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
        cvew == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY) {
        X = pNVI->nWindowWidth - 10 - wb - wa / 2;
        Y = b->s32ClipBottom + 25;
    }
    POINT box{X, Y};
    G_ICON_vPut(pNVI->pBitmap, &NupBox, &box);
    // For an arrow at least as tall as the box, this puts its centre at mid-height plus 1: heights
    // of 20 and 30 give Y + 1 + 20 - 15 + 5 = Y + 11.
    POINT anchor{X + wb - 4, Y + 1 + hb - ha / 2 + std::abs(hb - ha) / 2};
    POINT centre{wa / 2, ha / 2};
    // Turning the arrow about its own centre by the chart's rotation keeps it pointing north.
    G_IMAGE32_vPutRotated(pNVI->pBitmap, (const IMAGE32*)&NupArrow, &anchor, &centre,
                          pNVI->RotContext.AngleRad);
    vOrientationLabel(pNVI, POINT{X + 6, Y + hb / 2 - 6});
}

void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, POINT* pt) {
    float sncr = 0;
    if (pNVI->nChartScale > 12 || !H_DATABASE_bFetchFloat(FCC("SNCR"), &sncr)) return;
    const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
    if (!row || row->nMeters == 0) return;
    const U32 B = row->nMeters;
    const U32 K = ((U32)U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) * B) >> 10;
    // Twice the SNCR distance in pixels, rounded: 50 at half a pixel per unit, with K equal to B,
    // gives 50. K / B is the Mercator stretch, so the row's length cancels out apart from rounding
    // in K.
    const double d = std::floor(2.0 * sncr * pNVI->nPixelsPerMMM / 1048576.0 * K / B + 0.5);
    // Written as a negated range so that NaN is rejected too, before the conversion to unsigned.
    if (!(d >= 1 && d < 4096)) return;
    // Four circles, each one larger than the last, make the line thicker.
    for (U32 i = 0; i < 4; i++) G_CIRCLE_vDraw(pNVI->pBitmap, COLOR_colEntry(37), pt, (U32)d + i);
}

// Formats the distance, then picks one of four flag placements so that it stays within the bitmap.
// pt is moved in some of them, so callers must not reuse it afterwards.
void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, POINT* pt, float WP_Dist) {
    U32 units = 0;
    bFetchU32("SUDS", &units);
    const double d = WP_Dist;
    char text[64];
    switch (units) {
        case U_STAT_MILES:
            // The switch to miles comes at 1000 feet: 300 m is about 984 and stays in feet. The
            // nautical case uses a larger factor, so there 300 m gives about 1133 and shows as
            // 0.16nm.
            if (d * 3.2808333290409095 < 1000)
                snprintf(text, 24, "%3.0fft", dConvertFromInternal(d, D_DISTANCE, U_FEET));
            else
                snprintf(text, 24, "%.2fsm", dConvertFromInternal(d, D_DISTANCE, U_STAT_MILES));
            break;
        case U_KM:
            if (d < 1000)
                snprintf(text, 24, "%3.0fm", d);
            else
                snprintf(text, 24, "%.2fkm", dConvertFromInternal(d, D_DISTANCE, U_KM));
            break;
        case U_NAUT_MILES_FT:
            if (d * 3.775515267229085 < 1000)
                snprintf(text, 24, "%3.0fft", dConvertFromInternal(d, D_DISTANCE, U_FEET));
            else
                snprintf(text, 24, "%.2fnm", dConvertFromInternal(d, D_DISTANCE, U_NAUT_MILES));
            break;
        case U_NAUT_MILES_M:
            if (d < 1000)
                snprintf(text, 24, "%3.0fm", d);
            else
                snprintf(text, 24, "%.2fnm", dConvertFromInternal(d, D_DISTANCE, U_NAUT_MILES));
            break;
        default:
            snprintf(text, 24, "%.2fkm", dConvertFromInternal(d, D_DISTANCE, U_KM));
    }
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(text);
    const FONT_DEF* font = U_MENU_pBold14();
    const S32 T = (S32)G_STRING_u32GetWidth(font, text);
    const S32 wR = (S32)G_ICON_u32GetWidth(&PBox_R), hR = (S32)G_ICON_u32GetHeight(&PBox_R);
    const S32 wE = (S32)G_ICON_u32GetWidth(&PBox_End_R), hE = (S32)G_ICON_u32GetHeight(&PBox_End_R);
    // At least 1, since it is the divisor below.
    const S32 wM = std::max<S32>(1, (S32)G_ICON_u32GetWidth(&PBox_Middle));
    const S32 F = wR + wE - 15 + T;
    // The caps hold 15 pixels of text and middle pieces cover the rest, rounded up: a width of 60
    // with 10-pixel pieces needs (45 + 9) / 10 = 5.
    const S32 n = T > 15 ? (T - 15 + wM - 1) / wM : 0;
    const BITMAP* b = pNVI->pBitmap;
    BOOLEAN bCursor = FALSE;
    H_DATABASE_bFetchBoolean(FCC("ICAC"), &bCursor);
    // The flag's bounds compare as unsigned, so a pole left of 0 never fits.
    const U32 left = (U32)b->s32ClipLeft, right = (U32)b->s32ClipRight, bottom = (U32)b->s32ClipBottom;
    // With an active cursor the usable area ends at 421 instead of the clip top.
    const U32 top = bCursor ? 421u : (U32)b->s32ClipTop;
    // The flag flips down if it would pass the top and left if it would pass the right edge. The
    // sums are 64-bit signed, so a negative position cannot wrap here.
    const bool flipDown = (S64)top < (S64)pt->y + hR;
    const bool flipLeft = (S64)right < (S64)pt->x + F;
    U32 palette = 0;
    bFetchU32("SPAL", &palette);
    const COLOR textColour = COLOR_colEntry(palette == 2 ? 40 : 35);
    BITMAP* bmp = pNVI->pBitmap;
    auto u = [](S32 v) { return (U32)v; };
    // Lays the middle pieces from left to right and returns the position just after the last one,
    // where a right-hand cap belongs.
    auto middles = [&](POINT from) {
        for (S32 i = 0; i < n; i++) {
            POINT m{from.x + i * wM, from.y};
            G_ICON_vPut(bmp, &PBox_Middle, &m);
        }
        return POINT{from.x + n * wM, from.y};
    };
    POINT textAt;
    if (!flipDown && !flipLeft) {
        // The placement chosen is still checked, and a flag that does not fit is dropped without
        // trying another.
        if (!(u(pt->y) >= bottom && u(pt->y + hR) <= top && u(pt->x) >= left && u(pt->x + hR) <= right))
            return;
        G_ICON_vPut(bmp, &PBox_R, pt);
        POINT end = middles(POINT{pt->x - 1 + wR, pt->y + hR - hE});
        G_ICON_vPut(bmp, &PBox_End_R, &end);
        textAt = POINT{pt->x - 1 + wR - 8, pt->y + hR - hE + 13};
    } else if (flipDown && !flipLeft) {
        // The shift by the pole's width precedes the check, so the bounds apply to the moved
        // anchor of the rotated icon.
        pt->x += wR;
        if (!(u(pt->y - hR) >= bottom && u(pt->y) <= top && u(pt->x) >= left && u(pt->x + hR) <= right))
            return;
        G_ICON_vPutRotated(bmp, &PBox_L, pt, G_ICON_ROTATE_180);
        POINT end = middles(POINT{pt->x + 1, pt->y + 1 - hR});
        G_ICON_vPut(bmp, &PBox_End_R, &end);
        textAt = POINT{pt->x - 6, pt->y + 1 - hR + 14};
    } else if (!flipDown) {
        pt->x += 2 - wR;
        if (!(u(pt->y) >= bottom && u(pt->y + hR) <= top && u(pt->x - F) >= left && u(pt->x) <= right))
            return;
        G_ICON_vPut(bmp, &PBox_L, pt);
        // Flags to the left are built from the far end: the cap is placed by text width, then the
        // pieces run from it back to the pole.
        POINT cap{pt->x - (T - 15) - wE, pt->y + hR - hE};
        G_ICON_vPut(bmp, &PBox_End_L, &cap);
        middles(POINT{cap.x + wE, cap.y});
        textAt = POINT{cap.x + wE - 5, cap.y + 13};
    } else {
        // Flipped both ways, the anchor stays where it is; the cap position subtracts the pole's
        // width instead.
        if (!(u(pt->y - hR) >= bottom && u(pt->y) <= top && u(pt->x - F) >= left && u(pt->x) <= right))
            return;
        G_ICON_vPutRotated(bmp, &PBox_R, pt, G_ICON_ROTATE_180);
        POINT cap{pt->x - (T - 15) + 1 - wE - wR, pt->y + 1 - hR};
        G_ICON_vPut(bmp, &PBox_End_L, &cap);
        middles(POINT{cap.x + wE, cap.y});
        textAt = POINT{cap.x + wE - 3, cap.y + 11};
    }
    // The text comes last because the pieces would otherwise cover it.
    G_STRING_vPut(bmp, textColour, &textAt, font, text);
}

// The published 3D frame and what the view task and the perspective overlays do with it: the pane's
// draw function, point tests and projections, 3D lines, the ground clip and the view stack.
#include <algorithm>
#include <cstring>

#include "base/u_nav.h"
#include "charttask/t_chart_3d_priv.h"
#include "charttask/t_chart_highway.h"
#include "charttask/t_chart_persp.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "menu/u_menu_fonts.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"
#include "texts/u_text_chart.h"

namespace {

// Keeps the published frame and the stack of view records, and converts points between metres
// around the view centre and the renderer's fixed-point coordinates. The 3D task draws with
// s_Display; publishing swaps its buffers and copies the view record and renderer state, and the
// pane's draw function and the other tasks' projections read these copies under mutex 42. The clip
// factors come from casting screen corners onto the ground with a temporary record on the stack,
// and T_CHART_3D_bClipLineTo3DView later cuts ground lines with them.
constexpr S32 kViewLevels = 4, kScreenRows = 480, kBottomRow = 479;
constexpr U32 kBackground = 179;

// The task's own view record and the copies above it.
NAV_VIEW_INFO s_BaseNVI;
// Level 0 is static storage; the levels above are pool blocks that a pop or a restart of the stack
// frees.
NAV_VIEW_INFO* s_NVIStack[kViewLevels] = {&s_BaseNVI};
S32 s_nNVIStackPtr = 0;
// The inputs of the last clip factor calculation; -1 forces the next one.
S32 s32LastWidth = -1, s32LastEyeOffsetMM = -1;

// Mutex 42.
NAV_VIEW_INFO s_ActiveNVI;
tsDisplay s_ActiveDisplay;
bool s_bActiveBufferValid = false;

// Offset-centre relative point to renderer coordinates relative to the dataset origin (metres).
void vToData(const POINT& p, POINT ptOffsetCenterMM, POINT ptDataOrigin, S64* X, S64* Y) {
    // Wrapped twice, once to an absolute easting and once relative to the origin. With p.x 50,000,
    // centre 20,000,000 and origin -20,000,000, the easting is -20,026,600 and X is -26,600.
    const S64 wx = T_CHART_3D_s64Wrap((S64)p.x + ptOffsetCenterMM.x);
    *X = T_CHART_3D_s64Wrap(wx - ptDataOrigin.x);
    *Y = (S64)p.y + ptOffsetCenterMM.y - ptDataOrigin.y;
}

// Saturates instead of wrapping: at 256 units a metre, 32 bits end near 8,388,608 m, and a wrapped
// value would land on the opposite side.
i32 i32Clamp(S64 v) {
    return (i32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, v));
}

// Runs f on the renderer that a caller of this thread may use: the live one in the 3D task, the
// published copy under mutex 42 elsewhere (FALSE without a published frame).
template <typename F>
bool bWithRenderer(F f) {
    if (T_CHART_3D_bOnTask()) return f(&s_Display);
    L_MUTEX_LockWait(RES_CHART3D);
    // Without a frame f is not called, so whatever it would have written keeps the caller's
    // initial values.
    const bool r = s_bActiveBufferValid && f(&s_ActiveDisplay);
    L_MUTEX_Unlock(RES_CHART3D);
    return r;
}

// Both clip edges belong to the pane: 0 to 799 is 800 wide.
S32 s32PaneWidth(const WINDOW_SPECIFICATION* ws) {
    return ws->drawWindow.s32ClipRight - ws->drawWindow.s32ClipLeft + 1;
}

void vWriteIBP3(BOOLEAN b) {
    H_DATABASE_bUpdateEverythingBoolean(FCC("IBP3"), b, 2, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

}  // namespace

tag_NAV_VIEW_INFO* T_CHART_3D_pTop3DView(void) {
    return s_NVIStack[s_nNVIStackPtr];
}

void T_CHART_3D_vInitViewStack(void) {
    for (S32 i = 1; i <= s_nNVIStackPtr; i++) H_MEMORY_vFree(s_NVIStack[i]);
    s_nNVIStackPtr = 0;
    s_BaseNVI = NAV_VIEW_INFO{};
    s_BaseNVI.bPremiumRender = TRUE;
    // The fresh base record has no clip factors yet, so the old inputs must not match.
    s32LastWidth = s32LastEyeOffsetMM = -1;
}

void T_CHART_3D_vPublishFrame(const NAV_VIEW_INFO* pNVI) {
    L_MUTEX_LockWait(RES_CHART3D);
    // Swapped before the copy, so that the copied state's FrontBuffer is the frame just finished.
    // Both happen under the mutex, or a reader could pair a new picture with an old view record.
    tsDisplay_SwapBuffers(&s_Display);
    s_bActiveBufferValid = true;
    s_ActiveNVI = *pNVI;
    // Readers in other tasks get no pointer to the bitmap the 3D task was using.
    s_ActiveNVI.pBitmap = nullptr;
    s_ActiveDisplay = s_Display;
    L_MUTEX_Unlock(RES_CHART3D);
}

void T_CHART_3D_vInvalidateFrame(void) {
    L_MUTEX_LockWait(RES_CHART3D);
    s_bActiveBufferValid = false;
    L_MUTEX_Unlock(RES_CHART3D);
}

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay) {
    L_MUTEX_LockWait(RES_CHART3D);
    // Filled even when the result is FALSE, then with the state of an earlier frame or none, so
    // callers must check the result.
    if (pNVI) *pNVI = s_ActiveNVI;
    if (pDisplay) *pDisplay = s_ActiveDisplay;
    const bool valid = s_bActiveBufferValid;
    L_MUTEX_Unlock(RES_CHART3D);
    return valid ? TRUE : FALSE;
}

BOOLEAN T_CHART_3D_bIn3DView(const POINT* pPoint, U32 u32ClipMask, const NAV_VIEW_INFO* pNVI) {
    if (!pPoint || !pNVI) return FALSE;
    const bool inCircle = U_NAV_bDistanceLessThanOrEqual(*pPoint, pNVI->nHorizonMM) != FALSE;
    // This answer needs no renderer, so it is available even before a frame is published.
    if (u32ClipMask == 0) return inCircle ? TRUE : FALSE;
    S64 X = 0, Y = 0;
    vToData(*pPoint, pNVI->ptOffsetCenterMM, pNVI->ptDataOrigin, &X, &Y);
    const bool in = bWithRenderer([&](tsDisplay* d) {
        // The point is tested at altitude 0, in 1/256 m.
        return tsDisplay_ClipCheck(d, i32Clamp(X * 256), i32Clamp(Y * 256), 0, u32ClipMask) != FALSE;
    });
    if (!in) return FALSE;
    return u32ClipMask == T_CHART_3D_CLIP_ALL && !inCircle ? FALSE : TRUE;
}

void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, POINT ptOffsetCenterMM, POINT ptDataOrigin,
                              tsDisplay* pDisplay) {
    if (!pPoint) return;
    S64 X = 0, Y = 0;
    vToData(*pPoint, ptOffsetCenterMM, ptDataOrigin, &X, &Y);
    i32 sx = 0, sy = 0;
    auto project = [&](tsDisplay* d) {
        return tsDisplay_ProjectPoint(d, i32Clamp(X * 256), i32Clamp(Y * 256), i32Clamp((S64)nAltitude * 256),
                                      &sx, &sy) != FALSE;
    };
    const bool done = pDisplay ? project(pDisplay) : bWithRenderer(project);
    // Metres go in and pixels come out through the same variable. If the projection fails or there
    // is no frame, the point keeps its metres. The renderer counts rows from the top, so its row
    // 479 becomes 0.
    if (done) *pPoint = POINT{sx, kBottomRow - sy};
}

void T_CHART_3D_vSetColor(COLOR nColor) {
    tsDisplay_SetColor(&s_Display, nColor);
}

BOOLEAN T_CHART_3D_bDrawClippedLine(const POINT* ppt1, S32 nAlt1, const POINT* ppt2, S32 nAlt2,
                                    NAV_VIEW_INFO* pNVI) {
    if (!ppt1 || !ppt2 || !pNVI) return FALSE;
    S64 X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    vToData(*ppt1, pNVI->ptOffsetCenterMM, pNVI->ptDataOrigin, &X1, &Y1);
    vToData(*ppt2, pNVI->ptOffsetCenterMM, pNVI->ptDataOrigin, &X2, &Y2);
    // Static because the renderer is handed their addresses, which must not point into a finished
    // call's stack. Calls share them, so one thread at a time may draw.
    static i32 vertices[2][3];
    static const i32 texCoords[2][2] = {{0, 0}, {0xFFFF, 0}};
    static const i32 strip[2] = {0, 1};
    // Line vertices are in eighths of a metre, not the 1/256 m used for projection: an altitude of
    // 100 m is 800.
    const i32 v[2][3] = {{i32Clamp(X1 * 8), i32Clamp(Y1 * 8), i32Clamp((S64)nAlt1 * 8)},
                         {i32Clamp(X2 * 8), i32Clamp(Y2 * 8), i32Clamp((S64)nAlt2 * 8)}};
    memcpy(vertices, v, sizeof v);
    tsDisplay* d = &s_Display;
    tsDisplay_VertexPointer(d, 3, TS_FIXED, 12, vertices);
    tsDisplay_TexCoordPointer(d, 2, TS_FIXED, 8, texCoords);
    d->RenderMode = tsRM_FULL;
    const BOOLEAN visible = tsDisplay_ProcessVertices(d, 0, 2);
    // Back to flat before the visibility test, so that both exits leave the same mode.
    d->RenderMode = tsRM_FLAT;
    if (!visible) return FALSE;
    tsDisplay_DrawLineStrip(d, 1, strip);
    return TRUE;
}

BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     const NAV_VIEW_INFO* pNVI) {
    if (!ppt0 || !ppt1 || !pRotContext || !pNVI) return FALSE;
    POINT r0, r1;
    // Only the rotated copies are intersected. What comes out is a pair of fractions along the
    // segment, and these hold equally for the unrotated points, which are the ones shortened.
    U_NAV_vRotatePoint(pRotContext, ppt0, &r0);
    U_NAV_vRotatePoint(pRotContext, ppt1, &r1);
    constexpr S64 kOne = 0x10000;
    // The visible part as 16.16 fractions: 0 is ppt0, 0x10000 is ppt1. Each edge can only narrow
    // it.
    S64 t0 = 0, t1 = kOne;
    // 887/1024 is about cos 30°, so the chord ends lie on the horizon circle 30° either side of
    // straight ahead: H = 1024 gives (±512, 887).
    const S32 H = pNVI->nHorizonMM, chordY = (S32)((S64)H * 887 / 1024);
    const POINT rb{pNVI->nClipRightBottom, pNVI->nClipBottom}, rh{pNVI->nClipRightHorizon, H};
    const POINT lb{pNVI->nClipLeftBottom, pNVI->nClipBottom}, lh{pNVI->nClipLeftHorizon, H};
    const POINT top{0, H}, chordL{-H / 2, chordY}, chordR{H / 2, chordY};
    auto cross = [&](POINT a, POINT b, S32* side) {
        return (S64)U_NAV_s32LineSegmentIntersection(r0, r1, a, b, side);
    };

    // Right side: a crossing toward the outside ends the line, one toward the inside starts it.
    S32 side = 0;
    S64 t = cross(rb, rh, &side);
    if (side >= 0) {
        t1 = std::min(t, kOne);
        if (t1 < 1) return FALSE;
    } else {
        t0 = std::max(t, (S64)0);
        if (t0 >= kOne) return FALSE;
    }
    // Left side, bottom, the two horizon chords.
    struct Edge {
        POINT a, b;
        bool bLowerWhenPositive;  // else a side of 0 or less lowers the end
    };
    // The sign that means leaving depends on the direction in which an edge is listed, so swapping
    // its ends requires flipping the flag. A side of 0 lowers the end for every edge.
    const Edge edges[] = {{lb, lh, false}, {lb, rb, true}, {chordL, top, false}, {top, chordR, false}};
    for (const Edge& e : edges) {
        t = cross(e.a, e.b, &side);
        const bool lowers = e.bLowerWhenPositive ? side >= 0 : side <= 0;
        if (lowers)
            t1 = std::min(t1, t);
        else
            t0 = std::max(t0, t);
        // Nothing has been written yet, so a rejected line leaves both points unchanged.
        if (t1 <= t0) return FALSE;
    }
    // Saved because *ppt0 may be overwritten before the second end is computed from it.
    const POINT p = *ppt0;
    const S64 dx = (S64)ppt1->x - p.x, dy = (S64)ppt1->y - p.y;
    // Cut ends move 1/65536 of the line inward. With dx 1000, t0 0x8000 gives 500 and t1 0xC000
    // gives 749; an uncut end stays exact.
    if (t0 > 0) *ppt0 = POINT{(S32)(p.x + (((t0 + 1) * dx) >> 16)), (S32)(p.y + (((t0 + 1) * dy) >> 16))};
    if (t1 == kOne)
        *ppt1 = POINT{(S32)(p.x + dx), (S32)(p.y + dy)};
    else
        *ppt1 = POINT{(S32)(p.x + (((t1 - 1) * dx) >> 16)), (S32)(p.y + (((t1 - 1) * dy) >> 16))};
    return TRUE;
}

NAV_VIEW_INFO* T_CHART_3D_pPush3DView(void) {
    // Fatal with the index at 3, when all four levels are in use. The record returned belongs to
    // the stack and is gone after the matching pop.
    if (s_nNVIStackPtr > kViewLevels - 2) ERROR_FATAL("3D View Stack Overflow");
    tsDisplay_MatrixMode(&s_Display, TS_PROJECTION);
    tsDisplay_PushMatrix(&s_Display);
    tsDisplay_MatrixMode(&s_Display, TS_MODELVIEW);
    tsDisplay_PushMatrix(&s_Display);
    auto* copy = static_cast<NAV_VIEW_INFO*>(H_MEMORY_pvMalloc(sizeof(NAV_VIEW_INFO)));
    *copy = *s_NVIStack[s_nNVIStackPtr];
    s_NVIStack[++s_nNVIStackPtr] = copy;
    return copy;
}

NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void) {
    if (s_nNVIStackPtr <= 0) ERROR_FATAL("3D View Stack Underflow");
    tsDisplay_MatrixMode(&s_Display, TS_PROJECTION);
    tsDisplay_PopMatrix(&s_Display);
    tsDisplay_MatrixMode(&s_Display, TS_MODELVIEW);
    tsDisplay_PopMatrix(&s_Display);
    // The pops restore the two matrices separately; their combination must be rebuilt from them.
    tsDisplay_CombineMatrices(&s_Display);
    H_MEMORY_vFree(s_NVIStack[s_nNVIStackPtr]);
    s_NVIStack[s_nNVIStackPtr--] = nullptr;
    NAV_VIEW_INFO* top = s_NVIStack[s_nNVIStackPtr];
    // The level just removed may have used another width or eye offset.
    T_CHART_3D_vCalculateClipFactors(top->nWindowWidth, top->nEyeOffsetMM);
    return top;
}

void T_CHART_3D_vCalculateClipFactors(S32 nWidth, S32 nEyeOffsetMM) {
    if (nWidth == s32LastWidth && nEyeOffsetMM == s32LastEyeOffsetMM) return;
    // Remembered before the push, because the pop below calls this function again; with the same
    // values in the top record that call returns at once. Set afterwards, the two would call each
    // other without end.
    s32LastWidth = nWidth;
    s32LastEyeOffsetMM = nEyeOffsetMM;
    // Takes one stack level, so a recalculation with all four in use is fatal.
    NAV_VIEW_INFO* v = T_CHART_3D_pPush3DView();
    // The factors describe a view with heading zero; clipping turns each line to match through its
    // rotation context.
    v->fHeading = 0;
    T_CHART_3D_vUpdate3DView(v);
    const S64 dx = T_CHART_3D_s64Wrap((S64)v->ptOffsetCenterMM.x - v->ptDataOrigin.x);
    const S64 dy = (S64)v->ptOffsetCenterMM.y - v->ptDataOrigin.y;
    S32 view = 0;
    H_DATABASE_bFetchS32(FCC("CVEW"), &view);
    const i32 horizonRow = view == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY ? 125 : 94;
    const i32 x256 = i32Clamp(dx * 256);
    i32 zH = 0, zB = 0, xHL = 0, xHR = 0, xBL = 0, xBR = 0;
    // Each CalcZ finds the ground distance of a screen row, which the two CalcX calls after it
    // need for the left and right columns.
    tsDisplay_CalcZ(&s_Display, horizonRow, x256, 0, &zH);
    tsDisplay_CalcX(&s_Display, 0, &xHL, 0, zH);
    tsDisplay_CalcX(&s_Display, nWidth - 1, &xHR, 0, zH);
    tsDisplay_CalcZ(&s_Display, kBottomRow, x256, 0, &zB);
    tsDisplay_CalcX(&s_Display, 0, &xBL, 0, zB);
    tsDisplay_CalcX(&s_Display, nWidth - 1, &xBR, 0, zB);
    // Popped first, so that the factors go into the record that stays rather than the copy about
    // to be freed.
    NAV_VIEW_INFO* top = T_CHART_3D_pPop3DView();
    // From 1/256 m off the dataset origin to metres off the view centre: zB 2,560,000 is 10,000 m,
    // and with dy 9,000 the bottom is 1,000.
    top->nClipBottom = (S32)((zB >> 8) - dy);
    top->nClipLeftBottom = (S32)((xBL >> 8) - dx);
    top->nClipRightBottom = (S32)((xBR >> 8) - dx);
    top->nClipLeftHorizon = (S32)((xHL >> 8) - dx);
    top->nClipRightHorizon = (S32)((xHR >> 8) - dx);
    top->nHorizonMM = (S32)std::min<S64>(INT32_MAX, 4 * (S64)nEyeOffsetMM);
}

void T_CHART_3D_vChartLoading(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER ws) {
    if (!pBitmap || !ws) return;
    const WINDOW_LOCATION& w = ws->drawWindow;
    // Box and text use the same colour entry, so the custom colour set just before each draw makes
    // the difference; keep each call with its draw.
    T_CHART_vSetPremiumHighwayViewCustomColor(6);
    const POINT at = {w.s32ClipLeft, w.s32ClipBottom};
    const S32 width = w.s32ClipRight - w.s32ClipLeft + 1, height = w.s32ClipTop - w.s32ClipBottom + 1;
    if (width <= 0 || height <= 0) return;
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(kBackground), &at, (U32)width, (U32)height);
    NAV_VIEW_INFO v{};
    v.bOldEyes = FALSE;
    // Without a chart scale the pane shows the plain background.
    if (!H_DATABASE_bFetchS32(FCC("SNBS"), &v.nChartScale)) return;
    T_CHART_vCalculateHighwayParameters(&v, w.s32ClipLeft, w.s32ClipRight, ws->currentLayer);
    const char* text = Loading_Charts[nCurrentLanguage()];
    const FONT_DEF* font = U_MENU_pBold17();
    POINT anchor = {v.CenterOffset.x - (S32)(G_TRUETYPE_M_u32GetWidth(text, font) + 1) / 2,
                    (height + 1 - (S32)font->u32Ascender) / 2};
    T_CHART_vSetPremiumHighwayViewCustomColor(7);
    G_TRUETYPE_M_vPut(pBitmap, text, &anchor, COLOR_colEntry(kBackground), font);
}

void T_CHART_3D_vDrawPremium(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER ws) {
    if (!pBitmap || !ws) return;
    if (!s_b3DDataAvailable) {
        T_CHART_vDrawHighwayView(pBitmap, ws);
        vWriteIBP3(FALSE);
        return;
    }
    BITMAP pane;
    if (!T_CHART_bPaneOf(pBitmap, ws, &pane)) {
        vWriteIBP3(TRUE);
        return;
    }
    L_MUTEX_LockWait(RES_CHART3D);
    const S32 width = s32PaneWidth(ws);
    // Frame rows are packed at the frame's own width, so a frame of another width would come out
    // sheared.
    const bool fits = s_bActiveBufferValid && s_ActiveNVI.nWindowWidth == width;
    if (fits) {
        const S32 left = ws->drawWindow.s32ClipLeft;
        const S32 rows = std::min<S32>(kScreenRows, pane.pixels_high_full_screen);
        const S32 stride = (S32)pane.__u32PixelWidthOfBuffer;
        const u16* src = reinterpret_cast<const u16*>(s_ActiveDisplay.FrontBuffer);
        // Keeps each row copy within one row of the target buffer.
        if (left >= 0 && left + width <= stride)
            for (S32 r = 0; r < rows; r++)
                memcpy(G_PIXEL_pu16Physical(&pane, left, r), src + (size_t)r * width, (size_t)width * 2);
    }
    L_MUTEX_Unlock(RES_CHART3D);
    // Drawn after the unlock, so the 3D task need not wait for it to publish. IBP3 is TRUE here
    // too: it tells that 3D data is available, not that a frame was shown.
    if (!fits) T_CHART_3D_vChartLoading(&pane, ws);
    vWriteIBP3(TRUE);
}

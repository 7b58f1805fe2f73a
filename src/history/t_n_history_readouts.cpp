/*
 * Turns a cursor pixel on the sonar history into the depth, range and position readouts kept in
 * the database. One path serves history that scrolls sideways and one serves history that scrolls
 * vertically; both find the store behind window 0, map the pixel to a ring column and copy that
 * column out. The sideways path then gets its depth from the pixel's height in the pane, while the
 * vertical path turns the pixel into a range to one side and moves the ping's position by it.
 * Window settings are read under RES_S_INFO and the stores under RES_TSU, each lock released
 * before the results are written. The cursor pixel has to be stored first, because the depth step
 * reads it back from the database.
 */
#include "history/t_n_history_readouts.h"

#include <math.h>
#include <stdint.h>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_nav.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_hook.h"

// In the side-plus-side view SPLIT_LEFT_WINDOW stands for the upper pane; every other value is
// taken as the lower one.
std::atomic<SPLIT_WINDOW_TYPE> s_eHorizontalWindowActive{SPLIT_FULL_WINDOW};

namespace {

U_HOOK<void(POINT, POINT)> s_CursorDistance;

// Whether the last data published in the zoom views was valid.
BOOLEAN bCursorDataValid = TRUE;

struct Range {
    float fUpper, fLower;
};

// Both bounds are copied under one lock, so a range change cannot leave an old upper bound paired
// with a new lower one.
Range windowRange(U32 i) {
    L_MUTEX_LockWait(RES_S_INFO);
    const SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[i];
    const Range r{w.fUpperDisplayedMetres, w.fLowerDisplayedMetres};
    L_MUTEX_Unlock(RES_S_INFO);
    return r;
}

BOOLEAN bottomLock() {
    L_MUTEX_LockWait(RES_S_INFO);
    const BOOLEAN b = g_sHistory.SonarViewInfo.bBottomLockZoom;
    L_MUTEX_Unlock(RES_S_INFO);
    return b;
}

BEAM window0Beam() {
    L_MUTEX_LockWait(RES_S_INFO);
    const BEAM b = g_sHistory.SonarViewInfo.Window[0].Beam;
    L_MUTEX_Unlock(RES_S_INFO);
    return b;
}

U32 fetchU32(const char (&key)[5], U32 def) {
    U32 v = def;
    // The default is put back on failure, so the result does not depend on what a failed fetch
    // leaves in v.
    if (!H_DATABASE_bFetchU32(FCC(key), &v)) v = def;
    return v;
}

// A multiplier read back from storage that is not a sensible number counts as 1.
float fetchMultiplier(const char (&key)[5]) {
    float v = 1.0f;
    if (!H_DATABASE_bFetchFloat(FCC(key), &v)) return 1.0f;
    // Written as a negated range test because NaN fails both comparisons and so lands here too.
    if (!(v >= 0.0f && v <= 16.0f)) {
        log_me("[%d]%s: %s = %f is no width multiplier, using 1\n", __LINE__, __func__, key, (double)v);
        return 1.0f;
    }
    return v;
}

// Real-time strip widths of the zoom views in pixels, as the renderers draw them.
float zoomRtsWidth() {
    return (float)fetchU32("SZRW", 66) * fetchMultiplier("SZRT");
}
float flasherZoomRtsWidth() {
    return (float)fetchU32("SFRW", 66) * fetchMultiplier("SFRT");
}

// Truncation toward zero of a value the S32 range may not hold: NaN gives 0, the rest is held
// at the range's ends.
S32 truncS32(double d) {
    // NaN is the only value unequal to itself. It must be caught first, since converting it, or
    // anything outside the S32 range, is undefined behaviour.
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return INT32_MIN;
    return (S32)d;
}

// Column of the store under screen position p of a ring whose newest column is at edge.
U32 columnAt(const FULL_SCREEN_TSU* s, S32 p, S32 edge) {
    L_MUTEX_LockWait(RES_TSU);
    // Widened to 64 bits so that a position left of the edge gives a negative number rather than a
    // huge unsigned one.
    const S64 c = (S64)s->u32NextFreeColumn + p - edge;
    L_MUTEX_Unlock(RES_TSU);
    // c - 1 when c > 0, else c + 819; the modulo also keeps a stray position inside the ring.
    const S64 n = TSU_STORE_COLUMNS;
    // The column before the next free one is the newest, hence the -1 at p == edge. With 820
    // columns, next free column 5 and p ten pixels before the edge, c is -5 and the result is 814,
    // wrapped back to the ring's end.
    return (U32)(((c - 1) % n + n) % n);
}

TSU_STORE_COLUMN copyColumn(const FULL_SCREEN_TSU* s, U32 u32Index) {
    // The record is copied under the store's lock: the intake may be filling the store again.
    L_MUTEX_LockWait(RES_TSU);
    const TSU_STORE_COLUMN c = s->aTsuStore[u32Index];
    L_MUTEX_Unlock(RES_TSU);
    return c;
}

// Stored beams map straight to their own store. The other two kinds borrow one: the first blended
// beam that has a store, or a fixed beam chosen by bIsTrueWK. Callers must handle a null result.
FULL_SCREEN_TSU* storeOfWindow0() {
    HISTORY_STATE& h = g_sHistory;
    const BEAM b = window0Beam();
    if (b < STORED_BEAMS) return h.sBeamInfo[b].pTSUStore;
    if (b == BEAM_NADREL_PICTURE) return h.sBeamInfo[h.bIsTrueWK ? 4 : 2].pTSUStore;
    if (b == BEAM_COMBINED_2D) {
        for (BEAM i = 0; i < STORED_BEAMS; i++)
            if (h.sBeamInfo[i].beamBlend == BEAM_COMBINED_2D && h.sBeamInfo[i].pTSUStore)
                return h.sBeamInfo[i].pTSUStore;
    }
    return nullptr;
}

void noStore() {
    // The windows follow the view setting; a view whose windows show no stored beam gets no
    // readouts rather than a reset.
    log_me("[%d]%s: No TSUStore for Window 0\n", __LINE__, __func__);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void writeCursorPixel(const POINT* p) {
    H_DATABASE_bUpdateValueS32(FCC("ICPX"), p->x, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ICPY"), p->y, P_NORMAL);
}

void writeFloat(const char (&key)[5], float v, DATA_TYPE type) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, P_NORMAL, type, nullptr, DB_NO_TIMEOUT);
}

}  // namespace

U32 T_N_HISTORY_u32UnZoomedWidth(void) {
    return fetchU32("SSZW", 320);
}

void T_N_HISTORY_vResetReadouts(void) {
    bCursorDataValid = TRUE;
    s_eHorizontalWindowActive = SPLIT_FULL_WINDOW;
}

// Takes the row from "ICPY", not from a parameter, so the caller must store the cursor pixel
// first. Without a stored row or a pane height "ICCD" keeps its last value.
void vUpdateCursorDepthHorizScroll(void) {
    const HISTORY_STATE& h = g_sHistory;
    const WINDOW_LOCATION cw = T_N_HISTORY_sCursorWindow();
    const LAYER_ID view = h.CurrentView;
    U32 win = 0;
    if (view == SONAR_ZOOM_VIEW_PRIORITY || view == SONAR_ZOOM_ICE_VIEW_PRIORITY) {
        S32 x = 0;
        const float r = h.bFlasherICEOn ? (float)fetchU32("SZRW", 66) : 0.0f;
        // With an unzoomed width of 320 and a 66-pixel strip at multiplier 1 the limit is 410, or
        // 476 while bFlasherICEOn is off. A cursor at or left of it is measured against window 1.
        const float limit = 796.0f - (float)T_N_HISTORY_u32UnZoomedWidth() - r * fetchMultiplier("SZRT");
        if (H_DATABASE_bFetchS32(FCC("ICPX"), &x) && (float)x <= limit) win = 1;
    } else if (view == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && h.CurrentSplit == SPLIT_RIGHT_WINDOW) {
        win = 1;
    }
    S32 y = 0;
    if (!H_DATABASE_bFetchS32(FCC("ICPY"), &y)) return;
    const S32 height = cw.s32ClipTop - cw.s32ClipBottom;
    if (height == 0) {
        log_me("[%d]%s: cursor pane has no height\n", __LINE__, __func__);
        return;
    }
    const Range rg = windowRange(win);
    float depth;
    // With bottom lock the pane runs from -fLower at its clip bottom to fUpper at its top.
    // Otherwise it runs from fLower to fUpper: for 0 to 20 m on rows 0 to 480, row 120 reads 120 *
    // -20 / 480 + 20 = 15 m.
    if (win == 1 && bottomLock())
        depth = (float)(y - cw.s32ClipBottom) * (rg.fLower + rg.fUpper) / (float)height - rg.fLower;
    else
        depth = (float)(y - cw.s32ClipBottom) * (rg.fUpper - rg.fLower) / (float)height + rg.fLower;
    writeFloat("ICCD", depth, D_DEPTH);
}

void T_N_HISTORY_vSetCursorDistanceHook(void (*pfnHook)(POINT ptBoat, POINT ptCursor)) {
    s_CursorDistance.vSet(pfnHook);
}

// Longitude travels in x and latitude in y throughout. "ICLN" and "ICLT" get the position as
// passed in; only the degrees in "ICTD" and "ICND" are shifted to the chosen datum.
void vUpdateCursorNavData(const SONAR_PING_LOCATION* pTargetLocation) {
    const POINT target = {pTargetLocation->s32LongitudeMM, pTargetLocation->s32LatitudeMM};
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), target.x, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), target.y, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    POINT boat = {0, 0};
    // Without a boat position there is nothing to measure from.
    if (H_DATABASE_bFetchS32(FCC("ILAT"), &boat.y) && H_DATABASE_bFetchS32(FCC("ILON"), &boat.x))
        s_CursorDistance(boat, target);
    POSITION deg = {0.0, 0.0};
    nv_MeterToDegr(&target, &deg);
    U32 datum = DATUM_WGS_84;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum)) {
        if (datum < (U32)NO_MORE_DATUMS)
            WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, (DATUM_PLANE)datum);
        else
            log_me("[%d]%s: datum %u unknown, position left in WGS 84\n", __LINE__, __func__, datum);
    }
    writeFloat("ICTD", (float)deg.lat, D_POSITION_LAT);
    writeFloat("ICND", (float)deg.lon, D_POSITION_LON);
    // Written last, so the position is marked valid only after its values are in place.
    H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), TRUE, P_NORMAL);
}

void vUpdateSonarCursorPositionHorizScroll(const POINT* pCurrentCursorPosition, S32 s32RightPixel) {
    const HISTORY_STATE& h = g_sHistory;
    const S32 x = pCurrentCursorPosition->x;
    const LAYER_ID view = h.CurrentView;
    S32 R = s32RightPixel;
    if (view == SONAR_ZOOM_VIEW_PRIORITY || view == SONAR_ZOOM_ICE_VIEW_PRIORITY) {
        const float w = zoomRtsWidth();
        const float a = 800.0f - (float)T_N_HISTORY_u32UnZoomedWidth() - w;
        // With widths 320 and 66, E is 414 and S is 348, so columns 349 to 413 take the early
        // return below.
        const S32 E = truncS32(a), S = E - truncS32(w);
        if ((float)x <= a - 4.0f) R = truncS32(a - 4.0f);
        if (S < x && x < E) {
            // The real-time strip has no stored column.
            writeCursorPixel(pCurrentCursorPosition);
            // The flag limits the FALSE writes to the first move onto the strip; later moves there
            // update only the pixel.
            if (bCursorDataValid) {
                bCursorDataValid = FALSE;
                H_DATABASE_bUpdateValueBoolean(FCC("ICCV"), FALSE, P_NORMAL);
                H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), FALSE, P_NORMAL);
            }
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            return;
        }
        // Only "ICCV" is restored here; "ICLV" turns TRUE again in vUpdateCursorNavData.
        if (!bCursorDataValid) {
            bCursorDataValid = TRUE;
            H_DATABASE_bUpdateValueBoolean(FCC("ICCV"), TRUE, P_NORMAL);
        }
    } else if (view == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY) {
        R = truncS32(800.0f - flasherZoomRtsWidth());
    } else if ((view == SONAR_DUAL_BEAM_VIEW_PRIORITY || view == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY) &&
               x <= 477) {
        R = 477;
    }
    const FULL_SCREEN_TSU* s = storeOfWindow0();
    if (!s) return noStore();
    // Must come before vUpdateCursorDepthHorizScroll, which reads both keys back.
    writeCursorPixel(pCurrentCursorPosition);
    const TSU_STORE_COLUMN c = copyColumn(s, columnAt(s, x, R));
    vUpdateCursorDepthHorizScroll();
    vUpdateCursorNavData(&c.Location);
    writeFloat("ICDP", c.fDepthMetres, D_DEPTH);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Here rows, not columns, step through the pings, and x gives the distance to the side. The sign
// of the range carries the side, negative for left, until the position has been moved.
void vUpdateSonarCursorPositionVerticalScroll(const POINT* pCurrentCursorPosition,
                                              const WINDOW_LOCATION* pWindow) {
    HISTORY_STATE& h = g_sHistory;
    const S32 x = pCurrentCursorPosition->x, y = pCurrentCursorPosition->y;
    const FULL_SCREEN_TSU* s = h.sBeamInfo[window0Beam() != 0 ? 1 : 0].pTSUStore;
    if (!s) return noStore();
    writeCursorPixel(pCurrentCursorPosition);
    const LAYER_ID view = h.CurrentView;
    const bool upper = s_eHorizontalWindowActive.load() == SPLIT_LEFT_WINDOW;
    S32 T = 479;
    // T is the row of the newest ping: the pane's own top for the lower pane, 479 otherwise.
    if (view == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY && !upper) T = pWindow->s32ClipTop;
    const TSU_STORE_COLUMN c = copyColumn(s, columnAt(s, y, T));
    // An empty column has nothing to publish, so only the cursor pixel changes.
    if (c.HeadingSource == HEADING_SOURCE_NO_DATA) {
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    // Without a valid position there is nothing to offset, so the location goes out unmoved and
    // the range and depth keep their last values.
    if (!c.Location.bPositionValid) {
        vUpdateCursorNavData(&c.Location);
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    U32 win = 1;
    FOURCHARID key = FCC("SSWV");
    if (view == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) {
        win = upper ? 5 : 3;
        key = upper ? FCC("SSWU") : FCC("SSWL");
    }
    // A stored side-beam view outside 1 to 3 falls back to the key's default (logged).
    const U32 side = T_N_HISTORY_u32SideBeamView(key);
    const Range rg = windowRange(win);
    const S32 L = pWindow->s32ClipLeft, Rt = pWindow->s32ClipRight, w = Rt - L;
    if (w == 0) {
        log_me("[%d]%s: cursor pane has no width\n", __LINE__, __func__);
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    // For 0 to 30 m on a pane from 0 to 400, x = 100 gives 7.5 m in the right-hand view, 60 * -100
    // / 400 = -15 m with both sides shown, and -22.5 m in the left-hand one.
    const float span = rg.fLower - rg.fUpper;
    float range;
    if (side == SIDE_BEAM_RIGHT)
        range = (float)(x - L) * span / (float)w + rg.fUpper;
    else if (side == SIDE_BEAM_BOTH)
        range = span * 2.0f * (float)(x - L - w / 2) / (float)w + rg.fUpper;
    else
        range = -((float)(Rt - x) * span / (float)w + rg.fUpper);
    const float absRange = fabsf(range);
    writeFloat("ICCD", absRange, D_DEPTH);
    // The ping's depth was measured under the boat, so it is published only within 2 m of the
    // track; further out "ICDP" is 0.
    writeFloat("ICDP", absRange <= 2.0f ? c.fDepthMetres : 0.0f, D_DEPTH);

    const float D = c.fDepthMetres;
    // The range is a slant from boat to bottom, so the distance over ground is the triangle's
    // other side: range 5 and depth 3 give 4. A range no longer than the depth is still in the
    // water column and leaves the position unmoved.
    float g = 0.0f;
    if (D < absRange) g = (range > 0 ? 1.0f : -1.0f) * sqrtf(range * range - D * D);
    const S64 n =
        truncS32((double)g * (1.0 / 1024.0) * U_NAV_u16ScalingMMPerKm(c.Location.s32LatitudeMM) + 0.5);
    const S32 heading = truncS32((double)c.fHeadingTrueDegrees + 0.5);
    SONAR_PING_LOCATION moved = c.Location;
    // 64-bit products: the position words wrap rather than overflow on nonsense input.
    moved.s32LatitudeMM = (S32)((S64)moved.s32LatitudeMM - n * U_NAV_nIntSin(heading) / 65536);
    // Together the two lines step at right angles to the heading. At heading 0 the sine is 0, so a
    // positive n only raises the longitude, which is to starboard.
    moved.s32LongitudeMM = (S32)((S64)moved.s32LongitudeMM + n * U_NAV_nIntCos(heading) / 65536);
    vUpdateCursorNavData(&moved);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

/*
 * Fills and shows rings of picture columns, in which the slot at u16NextFreeColumn is the next to
 * be written and the one before it is the newest. New columns are written or duplicated one at a
 * time, and the copy routines unroll a ring onto a bitmap by age, newest first. vDrawSonarWindow
 * lays fish marks, depth lines and the scale over that copy. When a ring's content has to be made
 * anew, vTotalScreenUpdate reads the beams' stored samples, resamples, colours and, for composed
 * beams, blends them, and writes the result back to the same ring positions while new columns may
 * still arrive.
 */
#include "history/t_n_history_draw.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "history/t_n_history_combine.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_scale.h"
#include "history/t_n_history_windows.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "view/t_view.h"

namespace {

// Upper limit of the column height in a rebuild: H is cut to it, which keeps the scratch columns
// below from being overrun.
constexpr U32 kColumnMax = 800;

// Scratch of the total update (view task only).
U8 u8TsuRedrawColumn[kColumnMax];
COLOR ColorTsuRedrawColumn[kColumnMax];
// Samples of an earlier beam of the same column, held until beam 3 or 4 combines them: beam 2, or
// beam 4 itself when bIsTrueWK is set.
U8 u8TsuRedrawColumnWKSave[kColumnMax];
U8 u8TsuRedrawColumn2DSave[kColumnMax];
U32 s_u32LastTotalUpdateColumns = 0;

// Counts rows from the top, unlike the logical access in vDrawColumnInHistory, where y grows
// upwards.
U16* ringPixel(const BITMAP* pBmp, U32 x, U32 rowFromTop) {
    return G_PIXEL_pu16Physical(pBmp, (PIXEL)x, (PIXEL)rowFromTop);
}

// The key of the side-beam view of a vertical window's pane.
FOURCHARID sideKeyOf(const SONAR_WINDOW* pWindow) {
    // Compares addresses, so only a pointer into the shared Window array can match; a copy of
    // window 3 would get SSWV.
    const SONAR_WINDOW* w = g_sHistory.SonarViewInfo.Window;
    if (pWindow == &w[3] || pWindow == &w[4]) return FCC("SSWL");
    if (pWindow == &w[5] || pWindow == &w[6]) return FCC("SSWU");
    return FCC("SSWV");
}

// Row of the black fill below the bottom: H when none, held for 5 columns without depth.
struct BottomBlack {
    U32 row;
    U32 hold = 0;
    // Carries state from column to column, so call it once per drawn column, oldest first. The
    // resulting row is where the colouring starts the black fill.
    void next(bool enabled, const TSU_STORE_COLUMN& c, const SONAR_WINDOW& w, U32 H) {
        if (!enabled) {
            row = H;
            return;
        }
        // With H 480, a window from 0 to 40 m and a depth of 10 m, the row is 480 * 10 / 40 = 120.
        // A depth at or above the window's top blackens the whole column (row 0); one below its
        // lower edge, or an empty range, blackens nothing.
        if (c.fDepthMetres > 0) {
            const float upper = w.fUpperDisplayedMetres, lower = w.fLowerDisplayedMetres;
            if (c.fDepthMetres <= upper)
                row = 0;
            else if (c.fDepthMetres > lower || !(lower > upper))
                row = H;
            else
                row = (U32)floorf((float)H * (c.fDepthMetres - upper) / (lower - upper) + 0.5f);
            hold = 5;
        } else if (hold > 0) {
            // The last row stays in use for five columns without depth, so short dropouts do not
            // make the fill flicker; the sixth goes back to H.
            hold--;
        } else {
            row = H;
        }
    }
};

// Resamples the window's part of a stored column into H bytes.
void resample(const TSU_STORE_COLUMN& c, const SONAR_WINDOW& w, BEAM beam, U32 H, bool bottomLock, U32 bottom,
              U8* out) {
    // A factor of 0 counts as 1, as first and count are divided by it below.
    const U32 f = c.u8SampleFactor ? c.u8SampleFactor : 1;
    U32 first, count, skipRows = 0;
    // In bottom lock the window's two sample limits are distances above and below the bottom, not
    // positions in the column.
    if (bottomLock) {
        const U32 span = w.u32UpperSample + w.u32LowerSample;
        if (bottom < w.u32UpperSample) {
            // The column starts before its first sample here, so the top rows have no data. With H
            // 480, limits 60 and 40 and the bottom at sample 20, 480 * 40 / 100 = 192 rows are
            // blank.
            skipRows = span ? (U32)((U64)H * (w.u32UpperSample - bottom) / span) : H;
            if (skipRows > H) skipRows = H;
            first = 0;
        } else {
            // With limits 60 and 40 and the bottom at sample 300, samples 240 to 339 are taken.
            // The bottom then falls 60/100 of the way down whatever its depth, which is what makes
            // it look flat.
            first = bottom - w.u32UpperSample;
        }
        count = span;
    } else if (g_sHistory.bTerrainMode && (beam == 2 || beam == 3)) {
        const float R = w.fLowerDisplayedMetres, d = c.fDepthMetres > 0 ? c.fDepthMetres : 0;
        // The comparison keeps the root away from a negative number; a depth at or past the
        // displayed range gives a reach of 0, and count then ends up 0.
        const float reach = R > d ? sqrtf(R * R - d * d) : 0;
        first = T_N_HISTORY_u32MetresToSamples(d);
        const U32 last = T_N_HISTORY_u32MetresToSamples(reach);
        count = last > first ? last - first : 0;
    } else {
        first = w.u32UpperSample;
        count = w.u32LowerSample > w.u32UpperSample ? w.u32LowerSample - w.u32UpperSample : 0;
    }
    // Limits are in full-rate samples while the stored column holds one for every f of them:
    // full-rate sample 200 at factor 4 is stored sample 50.
    first /= f;
    count /= f;
    memset(out, 0, skipRows);
    // Number of stored samples left from first on. When the window starts past the stored data it
    // is 0, and the pointer stays at the start of the data instead of running beyond it.
    const U32 extent = first < c.u32SamplesInStore ? c.u32SamplesInStore - first : 0;
    const U8* data = extent ? c.au8Data + first : c.au8Data;
    S_FRESAMPLE_vFastResample(data, count, extent, out + skipRows, H - skipRows);
}

// Renderers rebuild a snapshot of a window, but the intake moves the shared ring on after the
// snapshot: its next free column is read from the shared window the snapshot was taken of.
SONAR_HISTORY& liveHistory(SONAR_WINDOW& w) {
    // Matched by bitmap, because a snapshot has another address but shares the ring's pixels.
    // Without a match the window's own history is used.
    for (SONAR_WINDOW& s : g_sHistory.SonarViewInfo.Window)
        if (s.ScreenHistory.pBmp == w.ScreenHistory.pBmp) return s.ScreenHistory;
    return w.ScreenHistory;
}

// The result points into shared state, so the caller copies the table while it holds RES_S_INFO.
// Beams 2, 3 and 4 fall back to the standard table when the selected transducer is not of the
// matching kind.
const GRAYSCALE_TABLE* tableFor(BEAM beam) {
    HISTORY_STATE& h = g_sHistory;
    const U32 t = s_db_TransducerSelect.load();
    if (beam == BEAM_NADREL_PICTURE) return &h.NadrelImagingGrayScaleTable[0];
    if ((beam == 2 || beam == 3) && T_N_HISTORY_bIsSideLookingTransducer(t))
        return &h.SidescanGrayScaleTable[0];
    if (beam == 4 && T_N_HISTORY_bIsTrueWKTransducer(t)) return &h.SidescanGrayScaleTable[0];
    return &h.StandardBeamGrayScaleTable;
}

// The bottom trace: rows between the previous column's row and this one's, from the top.
struct Trace {
    bool set = false;
    S32 prev = 0;
    void paint(COLOR* col, U32 H, const SONAR_WINDOW& w, float depthMetres, COLOR colour) {
        const U32 s = T_N_HISTORY_u32MetresToSamples(depthMetres);
        // A bottom at or above the window's top, or an empty range, repeats the previous row, and
        // so avoids an unsigned underflow and a division by zero. Otherwise, with a height of 480
        // and a window of samples 0 to 1000, sample 250 gives row 120.
        S32 p = prev;
        if (s > w.u32UpperSample && w.u32LowerSample > w.u32UpperSample)
            p = (S32)((S64)w.u32HistoryHeight * (S64)(s - w.u32UpperSample) /
                      (S64)(w.u32LowerSample - w.u32UpperSample));
        // The first column has no predecessor; taking its own row as the previous one avoids a
        // vertical line from row 0.
        if (!set) {
            prev = p;
            set = true;
        }
        // A level bottom at row 100 paints rows 99 to 101. A step from 100 to 110 paints 100 to
        // 111, so the trace stays joined across steep slopes. Signed rows matter, since p - 1 can
        // be -1.
        const S32 from = std::min(p - 1, prev), to = std::max(p + 1, prev);
        for (S32 r = std::max(from, 0); r <= to && r < (S32)H; r++) col[r] = colour;
        prev = p;
    }
};

// Writes the full ring height, so rows from H down cannot keep pixels of the column that was there
// before. The caller holds the ring's lock.
void writeRingColumn(const BITMAP* pBmp, U32 x, const COLOR* col, U32 H, COLOR bg) {
    const U32 rows = (U32)pBmp->pixels_high;
    for (U32 r = 0; r < rows; r++) *ringPixel(pBmp, x, r) = r < H ? col[r] : bg;
}

// Call with RES_S_INFO held, since it rewrites shared tables. Each colour table is set just before
// its grey tables are rebuilt; the one for u32WKColor is set last and stays in force on return.
void installImagingTables(void) {
    HISTORY_STATE& h = g_sHistory;
    auto rebuild = [](GRAYSCALE_TABLE* tables, FOURCHARID freq, U32 sens, U32 gamma, U32 contrast, U8 setAll,
                      U8 setOne) {
        // Sensitivity is raised by 10 and limited to a byte: 250 gives 255 where a plain cast of
        // 260 would wrap to 4.
        const S32 s = std::clamp((S32)sens + 10, 0, 255);
        // Frequency SSF1 rebuilds the whole set of tables, passing each its index; other
        // frequencies rebuild only table 0, which is also the one tableFor hands out.
        if (freq == FCC("SSF1")) {
            for (U32 i = 0; i < HISTORY_GRAYSCALE_TABLES; i++)
                S_GRAYSCALE_vRecalulateGrayScaleTable(&tables[i], (U8)s, (U8)gamma, (U8)contrast,
                                                      POST_PROCESS_SIDESCAN, (U8)i, setAll);
        } else {
            S_GRAYSCALE_vRecalulateGrayScaleTable(&tables[0], (U8)s, (U8)gamma, (U8)contrast,
                                                  POST_PROCESS_SIDESCAN, 0, setOne);
        }
    };
    T_N_HISTORY_vSetSonarColorTable(h.u32SideScanColor, h.u32SideScanGamma);
    rebuild(h.SidescanGrayScaleTable, h.fcidSideScanFrequency, h.u32SideScanSensitivity, h.u32SideScanGamma,
            h.u32SideScanContrast, 4, 3);
    T_N_HISTORY_vSetSonarColorTable(h.u32WKColor, h.u32WKGammaCorrection);
    rebuild(h.NadrelImagingGrayScaleTable, h.fcidWKFrequency, h.u32WKSensitivity, h.u32WKGammaCorrection,
            h.u32WKContrast, 5, 2);
}

// Asks only at every 16th column, and not at column 0, so a rebuild may run up to 16 columns on
// after the view has changed.
bool viewChanged(U32 col) {
    return col && col % 16 == 0 && T_VIEW_bViewChangedWhileRendering();
}

}  // namespace

// Only marks the windows; no ring is touched here.
void vTriggerAllTotalScreenUpdate(void) {
    L_MUTEX_LockWait(RES_S_INFO);
    for (SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
    L_MUTEX_Unlock(RES_S_INFO);
}

// Entry 0 of pNewColumn lands on u32UpperPixel and later entries go downwards. With limits 479 and
// 240, entry 239 lands on row 240 and rows 0 to 239 get the background colour.
void vDrawColumnInHistory(const COLOR* pNewColumn, SONAR_HISTORY* pHistory, U32 u32UpperPixel,
                          U32 u32LowerPixel) {
    if (!pHistory || !pHistory->pBmp) return;
    L_MUTEX_LockWait(pHistory->Resource);
    const BITMAP* b = pHistory->pBmp;
    const U32 x = pHistory->u16NextFreeColumn;
    // On a ring lower than u32UpperPixel the first entries are dropped rather than shifted, as the
    // index below still counts from u32UpperPixel.
    const U32 top = std::min<U32>(u32UpperPixel, (U32)b->pixels_high - 1);
    for (U32 y = u32LowerPixel; y <= top; y++)
        *G_PIXEL_pu16Logical(b, (PIXEL)x, (PIXEL)y) = pNewColumn[u32UpperPixel - y];
    for (U32 y = 0; y < u32LowerPixel && y < (U32)b->pixels_high; y++)
        *G_PIXEL_pu16Logical(b, (PIXEL)x, (PIXEL)y) = g_sHistory.BackGroundColor;
    // Advancing comes after the pixels and under the same lock, so vCopyHistoryToBitmap, which
    // takes that lock too, does not show a half-written column as the newest.
    T_N_HISTORY_vAdvanceRing(pHistory);
    L_MUTEX_Unlock(pHistory->Resource);
}

// Moves the picture on by one column without new data, by repeating the newest one.
void vDuplicateColumnInHistory(SONAR_HISTORY* pHistory) {
    if (!pHistory || !pHistory->pBmp) return;
    L_MUTEX_LockWait(pHistory->Resource);
    const BITMAP* b = pHistory->pBmp;
    const U32 from = T_N_HISTORY_u32NewestColumn(pHistory), to = pHistory->u16NextFreeColumn;
    for (S32 r = 0; r < b->pixels_high; r++) *ringPixel(b, to, r) = *ringPixel(b, from, r);
    T_N_HISTORY_vAdvanceRing(pHistory);
    L_MUTEX_Unlock(pHistory->Resource);
}

// Puts the newest column at u32XOffset and older ones to its left, in at most two block copies
// because the wanted columns may straddle the ring's end.
void vCopyHistoryToBitmap(BITMAP* pBmp, SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels,
                          U32 u32XOffset) {
    const U32 w = u32DestinationWidthInPixels;
    // The leftmost target column is u32XOffset - w + 1, which must not drop below 0.
    if (w == 0 || u32XOffset < w - 1) ERROR_FATAL("Invalid Columns/Offset");
    if (!pHistory->pBmp) return;
    L_MUTEX_LockWait(pHistory->Resource);
    BITMAP* src = pHistory->pBmp;
    const U32 len = T_N_HISTORY_u32RingLength(pHistory);
    const U32 next = pHistory->u16NextFreeColumn;
    U32 n, start;
    // With nothing before slot 0, the newest columns are the ones at the ring's end, and one copy
    // usually does.
    if (next == 0) {
        n = std::min(len, w);
        start = len - n;
    } else {
        n = std::min(next, w);
        start = next - n;
    }
    G_BMP_vCopyRegion(src, pBmp, (PIXEL)start, (PIXEL)(u32XOffset - n + 1), n);
    // Second part, from the ring's end. With a length of 800, next 300 and w 500, the first copy
    // took columns 0 to 299; this one takes 600 to 799 and places them to the left. It is left out
    // when the ring cannot supply the remaining columns.
    if (n < w && len + n >= w)
        G_BMP_vCopyRegion(src, pBmp, (PIXEL)(len + n - w), (PIXEL)(u32XOffset - w + 1), w - n);
    L_MUTEX_Unlock(pHistory->Resource);
}

// Draws column by column, placing each by its age: age 0 is the newest and sits at
// pShallowYoungest. The two corner points also give the direction, so a pane can be drawn
// mirrored. The strip modes split the ages so that the two parts meet without overlap.
void vCopyHistoryToBitmapGeneric(BITMAP* pBmp, SONAR_WINDOW* pWindow, POINT* pDeepOldest,
                                 POINT* pShallowYoungest, DRAW_HISTORY eDrawHistory) {
    const BITMAP* ring = pWindow->ScreenHistory.pBmp;
    if (!ring) return;
    // Both orientations need the youngest point above the oldest one; anything else is logged and
    // nothing is drawn.
    if (pShallowYoungest->y <= pDeepOldest->y) {
        if (pWindow->bVerticalScroll)
            log_me("Fix ME!!!\n");
        else
            log_me("Horizontal: X = %d, Y = %d\n", pShallowYoungest->x, pShallowYoungest->y);
        return;
    }
    const U32 len = T_N_HISTORY_u32RingLength(&pWindow->ScreenHistory);
    const U32 newest = T_N_HISTORY_u32NewestColumn(&pWindow->ScreenHistory);
    // Adding eight ring lengths keeps the unsigned difference from going below 0 for ages up to
    // that many columns. With a length of 800, newest 5 and age 10, this gives 6395 % 800 = 795.
    auto columnAge = [&](U32 age) { return (newest + len * 8 - age) % len; };
    if (pWindow->bVerticalScroll) {
        const S32 yTop = pShallowYoungest->y, yBottom = pDeepOldest->y;
        const S32 rows = yTop - yBottom + 1;
        // Signed on purpose: with fewer rows than the strip is wide, the last age becomes negative
        // and the loop draws nothing.
        S32 from = 0, to = rows - 1;  // ages
        if (eDrawHistory == DRAW_HISTORY_ONLY_OLDEST_STRIP)
            from = std::max(0, rows - (S32)DRAW_HISTORY_OLDEST_STRIP);
        if (eDrawHistory == DRAW_HISTORY_EXCEPT_OLDEST_STRIP) to = rows - 1 - (S32)DRAW_HISTORY_OLDEST_STRIP;
        // Each ring column turns into one screen row here, its samples running sideways from the
        // shallow point to the deep one.
        const S32 dx = pShallowYoungest->x <= pDeepOldest->x ? 1 : -1;
        const U32 samples = (U32)std::abs(pDeepOldest->x - pShallowYoungest->x) + 1;
        U32 copied = std::min<U32>(samples, (U32)ring->pixels_high);
        const bool terrainBoth =
            g_sHistory.bTerrainMode && T_N_HISTORY_u32SideBeamView(sideKeyOf(pWindow)) == SIDE_BEAM_BOTH;
        // Limits each side to 397 samples when both are shown in terrain mode; the rest of the row
        // is filled as below.
        if (terrainBoth) copied = std::min<U32>(copied, 800 / 2 - 3);
        for (S32 age = from; age <= to; age++) {
            const S32 y = yTop - age;
            if (y < pBmp->s32ClipBottom || y > pBmp->s32ClipTop) continue;
            const U32 x0 = columnAge((U32)age);
            for (U32 k = 0; k < samples; k++) {
                // Pixels past the copied part repeat a single ring row: row 397 when the limit is
                // 397 and the ring is higher than that, or the ring's last row when the ring
                // itself ran out.
                const U32 sk = k < copied ? k : std::min<U32>(copied, (U32)ring->pixels_high - 1);
                G_PIXEL_vPut(pBmp, pShallowYoungest->x + dx * (S32)k, y, *ringPixel(ring, x0, sk));
            }
        }
        return;
    }
    const S32 dx = pDeepOldest->x <= pShallowYoungest->x ? -1 : 1;
    const U32 cols = (U32)std::abs(pDeepOldest->x - pShallowYoungest->x) + 1;
    const U32 rows = (U32)(pShallowYoungest->y - pDeepOldest->y + 1);
    U32 from = 0, to = cols - 1;
    if (eDrawHistory == DRAW_HISTORY_ONLY_OLDEST_STRIP)
        from = cols > DRAW_HISTORY_OLDEST_STRIP ? cols - DRAW_HISTORY_OLDEST_STRIP : 0;
    if (eDrawHistory == DRAW_HISTORY_EXCEPT_OLDEST_STRIP) {
        // cols is unsigned, so the subtraction below would wrap for a pane no wider than the
        // strip. Such a pane belongs to the oldest strip entirely.
        if (cols <= DRAW_HISTORY_OLDEST_STRIP) return;
        to = cols - 1 - DRAW_HISTORY_OLDEST_STRIP;
    }
    for (U32 age = from; age <= to; age++) {
        const U32 x0 = columnAge(age);
        const S32 x = pShallowYoungest->x + dx * (S32)age;
        for (U32 r = 0; r < rows && r < (U32)ring->pixels_high; r++)
            G_PIXEL_vPut(pBmp, x, pShallowYoungest->y - (S32)r, *ringPixel(ring, x0, r));
    }
}

void vDrawSonarWindow(BITMAP* pBitmap, SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bPescal,
                      BOOLEAN bDrawScale) {
    HISTORY_STATE& h = g_sHistory;
    // The picture goes first, since everything after it is drawn on top.
    vCopyHistoryToBitmap(pBitmap, &pWindow->ScreenHistory, u32RightPixel - u32LeftPixel + 1, u32RightPixel);
    if (bPescal) {
        auto fish = [&](BEAM b) {
            // The picture is anchored to the bottom of the screen: a height of 240 covers rows 240
            // to 479.
            S_PESCAL_vDrawStandardFishHistory(pBitmap, &h.sBeamInfo[b].FishHistory, (PIXEL)u32LeftPixel,
                                              (PIXEL)u32RightPixel, (PIXEL)(480 - u32Height), 479,
                                              pWindow->u32UpperSample, pWindow->u32LowerSample, unitsDepth,
                                              COLOR_colEntry(35), 0);
        };
        // The combined picture has no fish history of its own, so those of its two source beams
        // are drawn. The other composed beam gets none.
        if (pWindow->Beam == BEAM_COMBINED_2D) {
            fish(0);
            fish(1);
        } else if (pWindow->Beam < STORED_BEAMS) {
            fish(pWindow->Beam);
        }
    }
    const bool onLeft = h.CurrentView == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
    auto scale = [&] {
        vDrawDepthScale(pBitmap, u32LeftPixel, std::min<U32>(u32RightPixel + 3, 799), pWindow->u32UpperDigits,
                        pWindow->u32LowerDigits, u32Height, 0, pWindow->bManualDepthRange, FALSE, onLeft);
    };
    // This picture keeps its white depth lines even when the scale is switched off; for the other
    // beams that setting removes lines and scale alike.
    if (pWindow->Beam == BEAM_NADREL_PICTURE) {
        vDrawDepthLinesWhite(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, 0,
                             pWindow->u32UpperDigits, pWindow->u32LowerDigits);
        if (bDrawScale && !h.bSonarDoNotDisplayScale) scale();
        return;
    }
    if (h.bSonarDoNotDisplayScale) return;
    vDrawDepthLines(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, 0,
                    pWindow->u32UpperDigits, pWindow->u32LowerDigits, onLeft);
    if (bDrawScale) scale();
}

// Number of columns the last rebuild went through, including those it left undrawn. It is below
// the requested width when a view change cut the rebuild short, and 0 when the rebuild was refused
// at the start.
U32 T_N_HISTORY_u32LastTotalUpdateColumns(void) {
    return s_u32LastTotalUpdateColumns;
}

namespace {
void totalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                       POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom);
}  // namespace

void vTotalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                        POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom) {
    // The rebuild reads the shared layout (beams, heights, the composed picture's window) that the
    // history task lays out again on a settings change: mutex 28 first, then the ring and store
    // locks, in the order the column intake takes them.
    L_MUTEX_LockWait(RES_S_INFO);
    // Runs with RES_S_INFO held throughout and waits for it again inside, so the mutex has to be
    // one its owner may take twice.
    totalScreenUpdate(pSonarWindow, u32ScreenHeight, u32Width, BottomView, bBottomLockZoom);
    L_MUTEX_Unlock(RES_S_INFO);
}

namespace {
void totalScreenUpdate(SONAR_WINDOW* pSonarWindow, U32 u32ScreenHeight, U32 u32Width,
                       POST_PROCESS_MODE BottomView, BOOLEAN bBottomLockZoom) {
    s_u32LastTotalUpdateColumns = 0;
    if (!pSonarWindow || pSonarWindow->Beam >= HISTORY_BEAMS || !pSonarWindow->ScreenHistory.pBmp) return;
    HISTORY_STATE& h = g_sHistory;
    SONAR_WINDOW& w = *pSonarWindow;
    const BEAM beam = w.Beam;
    BITMAP* ring = w.ScreenHistory.pBmp;

    // The ring's and the stores' newest columns are taken together, so that the rebuilt columns
    // land where the intake put them.
    SONAR_HISTORY& live = liveHistory(w);
    U32 storeNext[STORED_BEAMS] = {};
    L_MUTEX_LockWait(w.ScreenHistory.Resource);
    L_MUTEX_LockWait(RES_TSU);
    // A view change reshapes the ring under its lock.
    const U32 H = std::min<U32>(u32ScreenHeight, std::min<U32>((U32)ring->pixels_high, kColumnMax));
    const U32 len = T_N_HISTORY_u32RingLength(&w.ScreenHistory);
    // In reverse scroll the whole ring is rebuilt, not just the visible width.
    U32 W = h.bReverseScroll ? len : u32Width;
    W = std::min(W, len);  // a rebuild never wraps onto itself
    const U32 next = live.u16NextFreeColumn;
    // The caller shows its copy of the ring next: it shows what is rebuilt here.
    if (&live != &w.ScreenHistory) w.ScreenHistory.u16NextFreeColumn = (U16)next;
    for (BEAM b = 0; b < STORED_BEAMS; b++)
        if (const FULL_SCREEN_TSU* s = h.sBeamInfo[b].pTSUStore)
            storeNext[b] = s->u32NextFreeColumn % TSU_STORE_COLUMNS;
    L_MUTEX_Unlock(RES_TSU);
    L_MUTEX_Unlock(w.ScreenHistory.Resource);
    // Goes back W columns from the next free one, so that the oldest is rebuilt first and the last
    // lands just before next. With a length of 800, next 100 and W 300, it starts at 600.
    U32 pos = W > next ? next + len - W : next - W;

    // The history task recomputes these tables and flags on a settings change, under RES_S_INFO.
    L_MUTEX_LockWait(RES_S_INFO);
    installImagingTables();
    // A copy: a settings change may recompute the table while the columns are coloured.
    const GRAYSCALE_TABLE tableCopy = *tableFor(beam);
    const BOOLEAN trueWK = h.bIsTrueWK;
    const COLOR bg = h.BackGroundColor;
    const BOOLEAN drawDepthLine = h.bDrawDepthLine;
    constexpr size_t kBeamInfos = sizeof h.sBeamInfo / sizeof h.sBeamInfo[0];
    S8 gain[kBeamInfos];
    for (size_t i = 0; i < kBeamInfos; i++) gain[i] = h.sBeamInfo[i].s8Gain;
    L_MUTEX_Unlock(RES_S_INFO);
    const GRAYSCALE_TABLE* table = &tableCopy;

    // Same step back in the store, whose length differs from the ring's. Stepping both by one per
    // column keeps each stored column on the ring column of its age. W must not exceed
    // TSU_STORE_COLUMNS, or the unsigned start would wrap.
    auto storeStart = [W, &storeNext](BEAM b) {
        const U32 n = storeNext[b];
        return W > n ? n + TSU_STORE_COLUMNS - W : n - W;
    };
    auto advance = [len](U32 p) { return p + 1 >= len ? 0 : p + 1; };
    // Columns the intake wrote after the rebuild began are newer than any it would put there.
    const BOOLEAN reverse = h.bReverseScroll;
    // With a length of 800, next 100 at the start and 103 now, slots 100 to 102 hold new columns
    // and must be left alone. As the rebuild starts W columns back, this matters only when W comes
    // close to the ring's length. Call it under the ring's lock.
    auto overtaken = [&live, len, next, reverse](U32 p) {
        if (reverse) return false;
        const U32 added = (live.u16NextFreeColumn + len - next) % len;
        return (p + len - next) % len < added;
    };

    if (beam < STORED_BEAMS) {
        const FULL_SCREEN_TSU* store = h.sBeamInfo[beam].pTSUStore;
        if (!store) return;
        U32 si = storeStart(beam);
        BottomBlack black{H};
        Trace trace;
        // Beams 2 and 3 never get the black fill, whatever mode is asked for.
        const bool blackOn = BottomView == POST_PROCESS_BOTTOM_BLACK && beam != 2 && beam != 3;
        const COLOR traceColour = COLOR_colEntry(beam <= 1 ? 32 : 35);
        for (U32 col = 0; col < W; col++) {
            if (viewChanged(col)) return;
            const TSU_STORE_COLUMN& c = store->aTsuStore[si];
            // The intake writes the store and the ring meanwhile.
            L_MUTEX_LockWait(w.ScreenHistory.Resource);
            L_MUTEX_LockWait(RES_TSU);
            // A column that is empty or overtaken leaves the ring as it is, and does not move the
            // fill's hold count or the trace on either.
            if (c.u8SampleFactor && c.au8Data && !overtaken(pos)) {
                black.next(blackOn, c, w, H);
                resample(c, w, beam, H, bBottomLockZoom, c.u32SmoothedDepthInSamples, u8TsuRedrawColumn);
                S_GRAYSCALE_vCategorize(u8TsuRedrawColumn, ColorTsuRedrawColumn, nullptr, H, table, black.row,
                                        gain[beam]);
                // The trace overwrites finished colours, so it has to come after the categorizing
                // and before the write to the ring.
                if (drawDepthLine && beam <= 3)
                    trace.paint(ColorTsuRedrawColumn, H, w, c.fDepthMetres, traceColour);
                writeRingColumn(ring, pos, ColorTsuRedrawColumn, H, bg);
            }
            L_MUTEX_Unlock(RES_TSU);
            L_MUTEX_Unlock(w.ScreenHistory.Resource);
            pos = advance(pos);
            si = si + 1 >= TSU_STORE_COLUMNS ? 0 : si + 1;
            s_u32LastTotalUpdateColumns = col + 1;
        }
        return;
    }

    // Beams 5 and 6 are composed from the beams that blend into them.
    U32 starts[STORED_BEAMS] = {};
    bool source[STORED_BEAMS] = {};
    for (BEAM b = 0; b < STORED_BEAMS; b++) {
        const BEAM_INFO& bi = h.sBeamInfo[b];
        source[b] = bi.beamBlend == beam && bi.pTSUStore;
        if (source[b]) starts[b] = storeStart(b);
    }
    const bool blackOn = BottomView == POST_PROCESS_BOTTOM_BLACK;
    // One per beam, because each beam has its own depth and dropouts; all start without a fill.
    BottomBlack black[STORED_BEAMS] = {{H}, {H}, {H}, {H}, {H}};
    Trace trace;
    U32 wkXducer = 0;
    H_DATABASE_bFetchU32(FCC("YST2"), &wkXducer);
    const SONAR_WINDOW* pWKMain = h.sBeamInfo[BEAM_NADREL_PICTURE].pMain;
    // The filter works on lines of at most 480 samples, so it is left off for a higher main
    // window.
    const bool filterOn = h.u32NadrelImagingFilter != 0 && pWKMain && pWKMain->u32HistoryHeight <= 480;
    for (U32 col = 0; col < W; col++) {
        // Checked before this column's locks are taken, so leaving here holds neither of them.
        if (viewChanged(col)) return;
        // The intake writes the stores and the ring meanwhile.
        L_MUTEX_LockWait(w.ScreenHistory.Resource);
        L_MUTEX_LockWait(RES_TSU);
        const bool skip = overtaken(pos);
        // Blending below skips background pixels, so without this clearing the old picture would
        // show through.
        if (!skip)
            for (U32 r = 0; r < (U32)ring->pixels_high; r++) *ringPixel(ring, pos, r) = bg;
        // The ascending order matters: beams 1 and 2 only fill the save buffers that beam 3 or 4
        // then combines, and in the combined 2D picture beam 1 overwrites beam 0 where both have a
        // pixel.
        for (BEAM b = 0; b < STORED_BEAMS && !skip; b++) {
            if (!source[b]) continue;
            const BEAM_INFO& bi = h.sBeamInfo[b];
            const TSU_STORE_COLUMN& c = bi.pTSUStore->aTsuStore[starts[b]];
            // With bIsTrueWK set, beam 4 takes the place of the side pair.
            if ((b == 2 || b == 3) && trueWK) continue;
            if (!c.u8SampleFactor || !c.au8Data) continue;
            // Leaves a noisy beam 0 column out of the blend, so that beam 1 alone makes up that
            // column.
            if (b == 0 && c.bNoiseTooHighForBlend) continue;
            black[b].next(blackOn, c, w, H);
            U32 bottom = c.u32SmoothedDepthInSamples;
            // Both beams are locked to one common bottom; with a depth each, their echoes would be
            // shifted against each other. A beam that is not a source enters as 0.
            if (bBottomLockZoom && beam == BEAM_COMBINED_2D) {
                const FULL_SCREEN_TSU* s0 = h.sBeamInfo[0].pTSUStore;
                const FULL_SCREEN_TSU* s1 = h.sBeamInfo[1].pTSUStore;
                const U32 lf = source[0] && s0 ? s0->aTsuStore[starts[0]].u32SmoothedDepthInSamples : 0;
                const U32 hf = source[1] && s1 ? s1->aTsuStore[starts[1]].u32SmoothedDepthInSamples : 0;
                bottom = T_N_PROCESS_u32SelectBestDepthInSamples(hf, lf);
            }
            resample(c, w, b, H, bBottomLockZoom, bottom, u8TsuRedrawColumn);
            const U8* values = u8TsuRedrawColumn;
            if (beam == BEAM_NADREL_PICTURE) {
                if (b == 1) {
                    memcpy(u8TsuRedrawColumn2DSave, u8TsuRedrawColumn, H);
                    continue;
                }
                if (b == 2) {
                    memcpy(u8TsuRedrawColumnWKSave, u8TsuRedrawColumn, H);
                    continue;
                }
                // Beam 4 stands in for the saved side beam as well, so both inputs of the
                // combination hold the same samples.
                if (b == 4 && trueWK) memcpy(u8TsuRedrawColumnWKSave, u8TsuRedrawColumn, H);
                if (b == 3 || b == 4) {
                    vCombineNadrelImagingBeams(u8TsuRedrawColumnWKSave, u8TsuRedrawColumn,
                                               u8TsuRedrawColumn2DSave, u8TsuRedrawColumn, c.fDepthMetres,
                                               FALSE);
                    if (filterOn) {
                        // The filter's memory lies in shared state and outlives this rebuild. It
                        // is cleared once on request, and dropping the flag lets the following
                        // columns build on it.
                        if (h.sbWkFilterNeedsInit) {
                            memset(h.su8Filter, 0, sizeof h.su8Filter);
                            h.sbWkFilterNeedsInit = FALSE;
                        }
                        S_FILTER_v2D_Side_Imaging_Filter(
                            std::min<U32>(H, 480), u8TsuRedrawColumn, u8TsuRedrawColumn,
                            (FILTER_TYPE)h.u32NadrelImagingFilter, &h.s32Line, h.su8Filter, 480);
                    }
                }
            } else if (b == 1) {
                memcpy(u8TsuRedrawColumn2DSave, u8TsuRedrawColumn, H);
            }
            S_GRAYSCALE_vCategorize(values, ColorTsuRedrawColumn, nullptr, H, table, black[b].row, gain[b]);
            if (beam == BEAM_NADREL_PICTURE && drawDepthLine)
                trace.paint(ColorTsuRedrawColumn, H, w, c.fDepthMetres, COLOR_colEntry(35));
            if (!bi.pfBlend) continue;
            const U32 span = w.u32LowerSample > w.u32UpperSample ? w.u32LowerSample - w.u32UpperSample : 0;
            // Samples per row in 1/256ths, to keep fractions without floating point. For 1200
            // samples on 480 rows the step is 640, and row 10 lies 6400 / 256 = 25 samples below
            // the window's top.
            const U32 step = H ? (span * 256) / H : 0;
            for (U32 i = 0; i < H; i++) {
                const COLOR colour = ColorTsuRedrawColumn[i];
                // Background pixels are not written, neither before nor after the blend function,
                // so what an earlier beam put there stays visible.
                if (colour == bg) continue;
                const COLOR out = bi.pfBlend(colour, w.u32UpperSample + (i * step) / 256, FALSE);
                if (out != bg) *ringPixel(ring, pos, i) = out;
            }
        }
        L_MUTEX_Unlock(RES_TSU);
        L_MUTEX_Unlock(w.ScreenHistory.Resource);
        // Advances for skipped columns too; otherwise the stores would fall out of step with the
        // ring position.
        for (BEAM b = 0; b < STORED_BEAMS; b++)
            if (source[b]) starts[b] = starts[b] + 1 >= TSU_STORE_COLUMNS ? 0 : starts[b] + 1;
        pos = advance(pos);
        s_u32LastTotalUpdateColumns = col + 1;
    }
}
}  // namespace

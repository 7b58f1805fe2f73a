/*
 * Turns the newest samples of one beam into colour columns and puts them into the scrolling ring
 * bitmaps of the windows. T_N_HISTORY_vAddColumns runs columnStep once per column under
 * RES_S_INFO, then brings the depth and zoom ranges up to date and signals the view. A step
 * resamples the beam into its colour buffers, draws the beam's own windows and blends the beams of
 * its group onto a composed picture. The composed rings move on only in the step of the group's
 * last beam, so that beam has to come last. During an end fill the step leaves the beam's windows
 * undrawn.
 */
#include "history/t_n_history_intake.h"

#include <algorithm>

#include "graphics/g_pixel.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_ranges.h"
#include "history/t_n_history_temperature.h"
#include "history/t_n_history_windows.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process.h"
#include "storage/t_mmc_playback.h"
#include "view/t_view.h"

// The buffers outlive a step: the step of beam 1 blends the column that the step of beam 0 left
// here.
COLOR s_aColorColumnMain[STORED_BEAMS][HISTORY_COLUMN_MAX];
COLOR s_aColorColumnZoom[STORED_BEAMS][HISTORY_COLUMN_MAX];
COLOR s_aColorColumnMainLower[STORED_BEAMS][HISTORY_COLUMN_MAX];
COLOR s_aColorColumnMainUpper[STORED_BEAMS][HISTORY_COLUMN_MAX];
COLOR s_aColorColumnNadrelImaging[HISTORY_COLUMN_MAX];

std::atomic<BOOLEAN> s_bCursorActive{FALSE};

namespace {

std::atomic<U32> s_au32Columns[STORED_BEAMS];

// Beams that share one composed picture. The picture's ring advances once per group, in the step
// of beam last.
struct GROUP {
    BEAM composed;  // NO_BEAM: none
    BEAM first, last;
};

GROUP groupOf(BEAM b) {
    if (b <= 1) return {BEAM_COMBINED_2D, 0, 1};
    // With bIsTrueWK set, beams 2 and 3 have no composed picture; first 1 and last 0 make an empty
    // range, so a loop over it does nothing.
    if (b <= 3) return g_sHistory.bIsTrueWK ? GROUP{NO_BEAM, 1, 0} : GROUP{BEAM_NADREL_PICTURE, 2, 3};
    return {BEAM_NADREL_PICTURE, 4, 4};
}

// Paints the free column with the background but leaves the ring where it is, so overlays can
// still be blended into that same column before advance() moves on.
void clearNextColumn(SONAR_WINDOW* w) {
    if (!w || !w->ScreenHistory.pBmp) return;
    SONAR_HISTORY& r = w->ScreenHistory;
    L_MUTEX_LockWait(r.Resource);
    const BITMAP* bmp = r.pBmp;
    for (S32 y = 0; y < bmp->pixels_high; y++)
        *G_PIXEL_pu16Physical(bmp, (PIXEL)r.u16NextFreeColumn, (PIXEL)y) = g_sHistory.BackGroundColor;
    L_MUTEX_Unlock(r.Resource);
}

// Leaves a gap one column wide. The mutex is taken a second time because clearNextColumn has
// already released it.
void blankAndAdvance(SONAR_WINDOW* w) {
    if (!w || !w->ScreenHistory.pBmp) return;
    clearNextColumn(w);
    L_MUTEX_LockWait(w->ScreenHistory.Resource);
    T_N_HISTORY_vAdvanceRing(&w->ScreenHistory);
    L_MUTEX_Unlock(w->ScreenHistory.Resource);
}

void advance(SONAR_WINDOW* w) {
    if (!w || !w->ScreenHistory.pBmp) return;
    L_MUTEX_LockWait(w->ScreenHistory.Resource);
    T_N_HISTORY_vAdvanceRing(&w->ScreenHistory);
    L_MUTEX_Unlock(w->ScreenHistory.Resource);
}

// Overlays a source column on the next free column of a composed window without advancing it.
void vBlendColumnInHistory(SONAR_WINDOW* w, const COLOR* colour, BLENDING_FUNCTION* pfBlend, U32 upper,
                           U32 lower, BOOLEAN bNoiseTooHigh) {
    if (!w || !w->ScreenHistory.pBmp || !pfBlend) return;
    const U32 H = std::min(w->u32HistoryHeight, HISTORY_COLUMN_MAX);
    if (H == 0) return;
    // Samples per row in 1/256 steps, so that the last row lands on the lower sample: 0 to 500
    // over 201 rows gives 500 * 256 / 200 = 640, and row 200 reads 200 * 640 >> 8 = 500. One row,
    // or a range that is empty or reversed, gives 0 and every row uses the upper sample.
    const U32 step = H > 1 && lower > upper ? ((lower - upper) * 256) / (H - 1) : 0;
    SONAR_HISTORY& r = w->ScreenHistory;
    L_MUTEX_LockWait(r.Resource);
    const BITMAP* bmp = r.pBmp;
    for (U32 i = 0; i < H && i < (U32)bmp->pixels_high; i++) {
        const COLOR c = pfBlend(colour[i], upper + ((i * step) >> 8), bNoiseTooHigh);
        // A background result is not written, so what an earlier beam put in this row stays
        // visible.
        if (c != g_sHistory.BackGroundColor)
            *G_PIXEL_pu16Physical(bmp, (PIXEL)r.u16NextFreeColumn, (PIXEL)i) = c;
    }
    L_MUTEX_Unlock(r.Resource);
}

// Moves a window on by one column even without new data: live, or while the beam pings, the last
// column is repeated; in playback of a beam that does not ping a blank one goes in, so that no old
// echo is stretched over the gap.
void drawOrRepeat(SONAR_WINDOW* w, const COLOR* colour, BOOLEAN bNewData, BOOLEAN bPlayback,
                  BOOLEAN bPinging) {
    if (!w) return;
    const U32 bh = w->ScreenHistory.pBmp ? (U32)w->ScreenHistory.pBmp->pixels_high : 0;
    if (bNewData) {
        // Rows are limited to the bitmap: with 480 rows and a window height of 240 the call gets
        // 479 and 240, and a height above 480 gives 479 and 0.
        if (bh)
            vDrawColumnInHistory(colour, &w->ScreenHistory, bh - 1, bh - std::min(w->u32HistoryHeight, bh));
    } else if (!bPlayback || bPinging) {
        vDuplicateColumnInHistory(&w->ScreenHistory);
    } else {
        blankAndAdvance(w);
    }
}

bool sideView(U32 u32View, bool bLeft) {
    return u32View == SIDE_BEAM_BOTH || u32View == (bLeft ? SIDE_BEAM_LEFT : SIDE_BEAM_RIGHT);
}

bool isSonarView(LAYER_ID v) {
    static const int views[] = {21, 22, 23, 24, 26, 28, 29, 30, 32, 33, 36, 39, 40, 53,
                                54, 55, 56, 59, 61, 63, 68, 69, 70, 71, 72, 73, 74, 76};
    for (int x : views)
        if ((int)v == x) return true;
    return false;
}

// One column of one beam, run with RES_S_INFO held by the caller. The order matters: clear the
// composed column, fill the colour buffers, draw and blend, and only then advance the composed
// rings.
void columnStep(BEAM b) {
    HISTORY_STATE& h = g_sHistory;
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    const BOOLEAN bPlayback = state == STATE_PLAYBACK;
    // Once a reverse end fill has reached its end, further steps are dropped here, uncounted,
    // until the flag is cleared.
    if (bPlayback && s_bWaitEndFillDone) return;
    if (b >= STORED_BEAMS) return;
    const GROUP g = groupOf(b);
    BEAM_INFO* composed = g.composed != NO_BEAM ? &h.sBeamInfo[g.composed] : nullptr;
    const bool closing = composed && b == g.last;
    if (closing) {
        // Cleared before the blending below, which skips background pixels and would otherwise let
        // the ring's oldest column show through.
        clearNextColumn(composed->pMain);
        clearNextColumn(composed->pZoom);
        // Reset here so that only a list marked dirty during this step is added at its end;
        // otherwise the previous one is repeated.
        composed->bFishListDirty = FALSE;
    }
    BEAM_INFO& bi = h.sBeamInfo[b];
    const BOOLEAN bEndFill = s_bEndFill;
    const BOOLEAN bReverse = h.bReverseScroll;
    if (bEndFill) {
        // The fill goes into the stores only; the windows are rebuilt from them when it ends.
        BOOLEAN bNoise = FALSE;
        bGetAccumulatorAndResample(b, s_aColorColumnMain[b], s_aColorColumnZoom[b], h.bForceResample, &bNoise,
                                   s_aColorColumnMainLower[b], s_aColorColumnMainUpper[b]);
        // Filled columns are in use, so playing backwards afterwards does not stop at once.
        if (FULL_SCREEN_TSU* s = bi.pTSUStore) {
            L_MUTEX_LockWait(RES_TSU);
            // Capped at the store's size, as the columns beyond it overwrite older ones in the
            // ring.
            if (s->u32ColumnsInUse < TSU_STORE_COLUMNS) s->u32ColumnsInUse++;
            L_MUTEX_Unlock(RES_TSU);
        }
    } else {
        BOOLEAN bNoise = FALSE;
        BOOLEAN bNew =
            bGetAccumulatorAndResample(b, s_aColorColumnMain[b], s_aColorColumnZoom[b], h.bForceResample,
                                       &bNoise, s_aColorColumnMainLower[b], s_aColorColumnMainUpper[b]);
        // Playing backwards takes the colours from the store, and its result replaces bNew, which
        // decides between drawing and repeating.
        if (bPlayback && bReverse)
            bNew = T_N_HISTORY_bRecolourFromStore(b, s_aColorColumnMain[b], s_aColorColumnZoom[b], bNew);

        SONAR_VIEW_INFO& v = h.SonarViewInfo;
        if (bi.pMain) {
            drawOrRepeat(bi.pMain, s_aColorColumnMain[b], bNew, bPlayback, bi.bPinging);
            // View 36 splits the side beams into separate panes: beam 2 feeds windows 3 and 5,
            // beam 3 windows 4 and 6, the first of each pair from the lower columns and the second
            // from the upper ones.
            if (h.CurrentView == (LAYER_ID)36 && (b == 2 || b == 3)) {
                const bool left = b == 2;
                if (sideView(h.db_u32SideBeamViewLower, left))
                    drawOrRepeat(&v.Window[left ? 3 : 4], s_aColorColumnMainLower[b], bNew, bPlayback,
                                 bi.bPinging);
                if (sideView(h.db_u32SideBeamViewUpper, left))
                    drawOrRepeat(&v.Window[left ? 5 : 6], s_aColorColumnMainUpper[b], bNew, bPlayback,
                                 bi.bPinging);
            }
        }
        // Overlays of the group's source beams on their composed pictures.
        for (BEAM s = g.first; s <= g.last && composed; s++) {
            BEAM_INFO& si = h.sBeamInfo[s];
            const BEAM t = si.beamBlend;
            // A beamBlend outside the history beams means that this source is overlaid nowhere.
            if (t >= HISTORY_BEAMS || !h.sBeamInfo[t].pMain) continue;
            if (bPlayback && !si.bPinging) continue;
            const COLOR* src = t == BEAM_NADREL_PICTURE ? s_aColorColumnNadrelImaging : s_aColorColumnMain[s];
            SONAR_WINDOW* tw = h.sBeamInfo[t].pMain;
            vBlendColumnInHistory(tw, src, si.pfBlend, tw->u32UpperSample, tw->u32LowerSample, bNoise);
        }
        // A beam without a zoom window of its own is blended into that of its beamBlend target.
        if (bi.pZoom) {
            drawOrRepeat(bi.pZoom, s_aColorColumnZoom[b], bNew, bPlayback, bi.bPinging);
        } else if (bi.beamBlend < HISTORY_BEAMS && h.sBeamInfo[bi.beamBlend].pZoom &&
                   !(bPlayback && !bi.bPinging)) {
            SONAR_WINDOW* z = h.sBeamInfo[bi.beamBlend].pZoom;
            U32 upper = z->u32UpperSample, lower = z->u32LowerSample;
            // With bottom lock the window's two values are distances from the bottom, not from the
            // surface: depth 1000 with 200 and 50 covers samples 800 to 1050. A bottom shallower
            // than the upper distance starts at 0 instead of wrapping round.
            if (v.bBottomLockZoom) {
                const U32 d = T_N_PROCESS_u32GetSmoothedDepthInSamples(b);
                upper = d > z->u32UpperSample ? d - z->u32UpperSample : 0;
                lower = d + z->u32LowerSample;
            }
            vBlendColumnInHistory(z, s_aColorColumnZoom[b], bi.pfBlend, upper, lower, bNoise);
        }
    }
    if (closing && !bEndFill) {
        advance(composed->pMain);
        advance(composed->pZoom);
        // Either branch adds one fish entry per composed column, which keeps FishHistory in step
        // with the picture.
        if (composed->bFishListDirty)
            S_PESCAL_vAddFishTargetListToHistory(&composed->FishHistory, &composed->FishList);
        else
            S_PESCAL_vDuplicateFishTargetListInHistory(&composed->FishHistory);
    }
    if (bPlayback && bReverse) {
        const BEAM rb = h.SonarViewInfo.Window[0].Beam == 0 ? 0 : 1;
        FULL_SCREEN_TSU* s = h.sBeamInfo[rb].pTSUStore;
        if (!s) {
            ERROR_FATAL("No TSUStore for Window 0");
            return;
        }
        L_MUTEX_LockWait(RES_TSU);
        const U32 next = s->u32NextFreeColumn, inUse = s->u32ColumnsInUse;
        L_MUTEX_Unlock(RES_TSU);
        if (bEndFill) {
            // Counts down to the right as the fill runs backwards: next 800 stores 19, and 819 or
            // more stores 0.
            H_DATABASE_bUpdateValueU32(FCC("CTCU"), 819 - std::min<U32>(next, 819), 2);
            if (next < 2) {
                H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END, 2);
                T_MMC_vSetEndFillDone();
                s_bWaitEndFillDone = TRUE;
            }
        } else if (inUse == 0) {
            H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_BEGIN, 2);
        }
    }
    // Cleared within the caller's RES_S_INFO, the mutex under which the exit key sets it, so a
    // request cannot be lost between the two.
    h.bForceResample = FALSE;
    s_au32Columns[b]++;
}

}  // namespace

U32 T_N_HISTORY_u32ColumnsAdded(BEAM Beam) {
    return Beam < STORED_BEAMS ? s_au32Columns[Beam].load() : 0;
}

void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8) {
    HISTORY_STATE& h = g_sHistory;
    // While the cursor is active the samples are thrown away, so the picture under it stands still
    // and no backlog arrives when it is released.
    if (s_bCursorActive) {
        T_N_PROCESS_vClearAllAccumulators();
        return;
    }
    // The windows, their beams and ranges are laid out again on a view or settings change by the
    // history and view tasks under mutex 28; the columns go in under it too, so that a step never
    // meets a half-built layout. Taken before the stores and rings (27, 4), as the renderers do.
    L_MUTEX_LockWait(RES_S_INFO);
    for (U32 i = 0; i < u32NumColumns; i++) columnStep(Beam);
    vProcessTemperature();
    SONAR_WINDOW& w0 = h.SonarViewInfo.Window[0];
    const LAYER_ID view = h.CurrentView;
    // A range set by hand is left alone; otherwise the lower limit is chosen first, as the
    // displayed ranges are worked out after it.
    if (!w0.bManualDepthRange) {
        vAutoSelectLowerDepthRange();
        vCalculateDisplayedDepthRanges(0);
        if ((int)view == 33 || (int)view == 74) vSetSplitSonarRange();
    }
    if ((int)view == 32 || (int)view == 69 || (int)view == 72) vSetupZoomRange(0, 0);
    L_MUTEX_Unlock(RES_S_INFO);
    // Signalled after the unlock, so the task it wakes does not run into this call's hold on the
    // mutex.
    if (isSonarView(view)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

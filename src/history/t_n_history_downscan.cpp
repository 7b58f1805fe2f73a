/*
 * Draws the down-looking picture on the full screen, as one pane of a split view, or as the lower
 * half beneath the 2D picture. The renderers copy the window and view settings under RES_S_INFO
 * and then work from the copy, so the lock is not held during the slow drawing. A pending rebuild
 * is carried out on that copy before the picture is painted, and scales, labels and the downrigger
 * column go on top. The zoom inset is brought up to date in the same pass, after the picture.
 */
#include "history/t_n_history_downscan.h"

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "history/t_n_history.h"
#include "history/t_n_history_combine.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_overlays.h"
#include "history/t_n_history_scale.h"
#include "history/t_n_history_sidescan.h"
#include "history/t_n_history_view.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_transducer.h"

// Column widths for one to four downriggers: 36 pixels for the first and 33 for each further one.
const U32 T_N_HISTORY_au32DovrigColumnWidth[4] = {36, 69, 102, 135};

namespace {

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

void vline(BITMAP* b, COLOR c, S32 x, S32 y0, S32 y1) {
    POINT a = {x, y0}, e = {x, y1};
    G_LINE_vDraw(b, c, &a, &e);
}

void hline(BITMAP* b, COLOR c, S32 x0, S32 x1, S32 y) {
    POINT a = {x0, y}, e = {x1, y};
    G_LINE_vDraw(b, c, &a, &e);
}

// A window and the view-wide fields a renderer draws from, copied under RES_S_INFO.
struct SNAPSHOT {
    SONAR_WINDOW win;
    POST_PROCESS_MODE bottomView;
    UNIT_TYPE units;
    U32 depthLines;
    BOOLEAN pescal;
    COLOR background;
    COLOR background2;
    U32 scaleBoxLeft;
};

// Copies window u32Index for the layer and clears its rebuild trigger unless the refresh is
// expedited; false when the window has no ring. cursor (when not null) becomes the cursor pane.
bool snapshot(WINDOW_SPECIFICATION_POINTER spec, U32 u32Index, SNAPSHOT& s, const WINDOW_LOCATION* cursor) {
    HISTORY_STATE& h = g_sHistory;
    L_MUTEX_LockWait(RES_S_INFO);
    // Brings the window settings up to date before the copy is taken, so the copy cannot hold
    // settings of an earlier view.
    vVerifyAndUpdateWindowSettings(spec->currentLayer);
    SONAR_WINDOW& w = h.SonarViewInfo.Window[u32Index];
    s.win = T_N_HISTORY_sCopyWindow(w);
    s.bottomView = h.SonarViewInfo.BottomView;
    s.units = h.SonarViewInfo.unitsDepth;
    s.depthLines = h.SonarViewInfo.u32DepthLines;
    // A transducer with a beam of its own for this picture has no fish on it.
    s.pescal = h.SonarViewInfo.bPescal && !h.bIsTrueWK;
    s.background = h.BackGroundColor;
    s.background2 = h.BackGroundColor2;
    s.scaleBoxLeft = h.u32ScaleBoxLeft;
    const bool ok = w.ScreenHistory.pBmp != nullptr;
    if (ok) {
        // Only the shared flag is cleared. The copy made above still carries it, and
        // rebuildIfAsked acts on that. An expedited refresh skips the rebuild and so leaves the
        // flag set for a later full one.
        if (!spec->bExpedited) w.bTriggerTotalScreenUpdate = FALSE;
        // A pane without a ring draws nothing, so it does not become the cursor pane.
        if (cursor) T_N_HISTORY_vSetCursorWindow(cursor);
    }
    L_MUTEX_Unlock(RES_S_INFO);
    return ok;
}

// Runs after the snapshot has been taken and works on the copied window, not on the shared one.
void rebuildIfAsked(WINDOW_SPECIFICATION_POINTER spec, SNAPSHOT& s, U32 u32Height, U32 u32Width) {
    if (!spec->bExpedited && s.win.bTriggerTotalScreenUpdate)
        vTotalScreenUpdate(&s.win, u32Height, u32Width, s.bottomView, FALSE);
}

// The width of the downrigger column, 0 when none is shown.
U32 dovrigColumn(DOVRIG_DISPLAY& d, const char (&cw)[5], const char (&vt)[5]) {
    T_N_HISTORY_vScanDovrigs(&d, FCC(cw), FCC(vt));
    // The count is checked here because it indexes the width table. d has been filled by the scan
    // either way.
    if (!d.bCwEnable || d.u32Number < 1 || d.u32Number > 4) return 0;
    return T_N_HISTORY_au32DovrigColumnWidth[d.u32Number - 1];
}

// Paints three separator lines and a box of width w, so the column takes w + 3 pixels from x0. The
// weights are placed by the depth range of the picture beside them.
void drawDovrigColumn(BITMAP* b, const DOVRIG_DISPLAY& d, const SNAPSHOT& s, S32 x0, U32 w) {
    vline(b, colour(35), x0, 0, 479);
    vline(b, colour(131), x0 + 1, 0, 479);
    vline(b, colour(35), x0 + 2, 0, 479);
    const POINT at = {x0 + 3, 0};
    G_BOX_vDrawFilled(b, s.background2, &at, w, 480);
    vDrawDovrigWeight(b, &d, (U32)x0 + w, s.win.fUpperDisplayedMetres, s.win.fLowerDisplayedMetres);
}

// The overlay shows only if the setting can be fetched, is valid and is on.
bool temperatureOverlay() {
    BOOLEAN on = FALSE, valid = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("SSTO"), &on, &valid) && valid && on;
}

// The ring may have moved on since the copy; its newest column is read under the ring's lock.
void copyFull(BITMAP* b, SONAR_WINDOW& w, const SONAR_HISTORY& shared, S32 left, S32 right, S32 bottom,
              S32 top) {
    POINT deep = {left, bottom}, shallow = {right, top};
    L_MUTEX_LockWait(w.ScreenHistory.Resource);
    // Just the write position is refreshed; the other settings stay as copied. It is read under
    // the same lock as the pixels, so both belong to the same state of the ring.
    w.ScreenHistory.u16NextFreeColumn = shared.u16NextFreeColumn;
    vCopyHistoryToBitmapGeneric(b, &w, &deep, &shallow, DRAW_HISTORY_FULL);
    L_MUTEX_Unlock(w.ScreenHistory.Resource);
}

}  // namespace

void T_N_HISTORY_vDrawNadrelImaging(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    DOVRIG_DISPLAY d;
    const U32 w = dovrigColumn(d, "SCW1", "SCH1");
    // The 3 pixels are the separator lines: two downriggers take 69, which leaves 728 for the
    // sonar, and 728 + 3 + 69 fills the 800.
    const U32 sonarWidth = w ? 797 - w : 800;
    WINDOW_LOCATION cursor = psWindowSpec->drawWindow;
    // The cursor pane ends where the sonar picture ends, so the cursor cannot move onto the
    // downrigger column.
    cursor.s32ClipRight = (S32)sonarWidth - 1;
    SNAPSHOT s;
    if (!snapshot(psWindowSpec, 0, s, &cursor)) return;
    rebuildIfAsked(psWindowSpec, s, 480, sonarWidth);
    vDrawSonarWindow(pBitmap, &s.win, 0, sonarWidth - 1, 480, s.units, s.depthLines, s.pescal, TRUE);
    if (temperatureOverlay()) {
        POINT at = {0, 387};
        T_N_HISTORY_vDrawTemperatureChart(pBitmap, &at, sonarWidth);
    }
    T_N_HISTORY_bUpdateWkZoomWindow(psWindowSpec);
    // Drawn after the picture, in the strip to the right of it that the narrower sonar width left
    // free.
    if (w) drawDovrigColumn(pBitmap, d, s, (S32)sonarWidth, w);
    T_N_HISTORY_vDrawImagingFreqency(pBitmap, T_INFO_u32XOrigin(),
                                     (U32)psWindowSpec->drawWindow.s32ClipBottom, s.scaleBoxLeft,
                                     SONAR_SOURCE_WK);
}

void T_N_HISTORY_vDrawNadrelImagingSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    const LAYER_ID view = psWindowSpec->currentLayer;
    const WINDOW_LOCATION& clip = psWindowSpec->drawWindow;
    const bool withScale = view == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY;
    DOVRIG_DISPLAY d;
    // In the other split views d stays unfilled, and w = 0 keeps it from being read.
    const U32 w = view == CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY ? dovrigColumn(d, "SCW6", "SCH6") : 0;
    const bool cursorHere = T_N_HISTORY_bImagingCursorPane(psWindowSpec);
    SNAPSHOT s;
    // The view that shares the screen with the 2D picture keeps its down-looking data in window 1,
    // the other views in window 0. The cursor pane is changed only if this pane takes the cursor.
    if (!snapshot(psWindowSpec, withScale ? 1 : 0, s, cursorHere ? &clip : nullptr)) return;
    // Both clip edges belong to the pane, hence the + 1.
    rebuildIfAsked(psWindowSpec, s, 480, (U32)(clip.s32ClipRight - clip.s32ClipLeft + 1));
    vDrawSonarWindow(pBitmap, &s.win, (U32)clip.s32ClipLeft, (U32)clip.s32ClipRight, 480, s.units,
                     s.depthLines, s.pescal, TRUE);
    if (withScale)
        vDrawDepthScale(pBitmap, (U32)clip.s32ClipLeft, 799, s.win.u32UpperDigits, s.win.u32LowerDigits, 480,
                        0, s.win.bManualDepthRange, FALSE, FALSE);
    T_N_HISTORY_bUpdateWkZoomWindow(psWindowSpec);
    // Here the column covers the right end of the pane instead of narrowing the picture. With a
    // right edge of 799 and w = 36 it starts at 760.
    if (w) drawDovrigColumn(pBitmap, d, s, clip.s32ClipRight - (S32)w - 3, w);
    T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)clip.s32ClipLeft, (U32)clip.s32ClipBottom,
                                     (U32)clip.s32ClipLeft + s.scaleBoxLeft, SONAR_SOURCE_WK);
}

// Draws both halves of the view in one call: window 0 as the 2D picture in rows 240 to 479 and
// window 3 as the down-looking picture in rows 0 to 239. The view is taken from the view manager
// and not from psWindowSpec.
void T_N_HISTORY_vDrawNadrelImagingSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    const LAYER_ID view = U_VIEW_eCurrentView();
    if (view != CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY) {
        log_me("[%d]%s: invalid view %d, return\n", __LINE__, __func__, (int)view);
        return;
    }
    HISTORY_STATE& h = g_sHistory;
    const WINDOW_LOCATION& clip = psWindowSpec->drawWindow;
    const S32 left = clip.s32ClipLeft, right = clip.s32ClipRight;
    const U32 paneWidth = (U32)(right - left + 1);
    WINDOW_LOCATION cursor = clip;
    // The cursor is confined to the upper half, the 2D picture.
    cursor.s32ClipBottom = 240;
    SNAPSHOT twoD, down;
    // One hold covers both copies, so the two halves are drawn from matching settings. snapshot
    // takes RES_S_INFO again inside it, which relies on the lock accepting a nested take by the
    // same task.
    L_MUTEX_LockWait(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(view);
    vSetSplitSonarRange();
    const bool ok =
        snapshot(psWindowSpec, 0, twoD, T_N_HISTORY_bImagingCursorPane(psWindowSpec) ? &cursor : nullptr);
    down.win = T_N_HISTORY_sCopyWindow(h.SonarViewInfo.Window[3]);
    L_MUTEX_Unlock(RES_S_INFO);
    if (!ok || !down.win.ScreenHistory.pBmp) return;
    rebuildIfAsked(psWindowSpec, twoD, twoD.win.u32HistoryHeight, paneWidth);
    L_MUTEX_LockWait(RES_S_INFO);
    // snapshot dealt with the trigger of window 0 only. Window 3's trigger is read again here,
    // after the first rebuild, so a request raised during that rebuild is served too.
    down.win.bTriggerTotalScreenUpdate = h.SonarViewInfo.Window[3].bTriggerTotalScreenUpdate;
    if (!psWindowSpec->bExpedited) h.SonarViewInfo.Window[3].bTriggerTotalScreenUpdate = FALSE;
    L_MUTEX_Unlock(RES_S_INFO);
    // down was filled by hand and holds just its window; the rebuild also reads this field.
    down.bottomView = twoD.bottomView;
    rebuildIfAsked(psWindowSpec, down, down.win.u32HistoryHeight, paneWidth);

    copyFull(pBitmap, down.win, h.SonarViewInfo.Window[3].ScreenHistory, left, right, 0, 239);
    copyFull(pBitmap, twoD.win, h.SonarViewInfo.Window[0].ScreenHistory, left, right, 240, 479);

    // Painted after both pictures so that the four divider rows, 238 to 241, stay visible on top
    // of them.
    hline(pBitmap, twoD.background, left, right, 238);
    hline(pBitmap, twoD.background, left, right, 241);
    hline(pBitmap, colour(131), left, right, 239);
    hline(pBitmap, colour(131), left, right, 240);

    if (twoD.pescal) {
        auto fish = [&](BEAM b) {
            S_PESCAL_vDrawStandardFishHistory(pBitmap, &h.sBeamInfo[b].FishHistory, left, right, 240, 479,
                                              twoD.win.u32UpperSample, twoD.win.u32LowerSample, twoD.units,
                                              colour(35), FALSE);
        };
        // The combined picture shows the fish of both 2D beams. Any other beam must be below
        // STORED_BEAMS, because it is used as an index.
        if (twoD.win.Beam == BEAM_COMBINED_2D) {
            fish(0);
            fish(1);
        } else if (twoD.win.Beam < STORED_BEAMS) {
            fish(twoD.win.Beam);
        }
    }

    // Offsets count rows above each picture: the down-looking half sits under 240 rows.
    vDrawDepthLines(pBitmap, twoD.depthLines, (U32)left, (U32)right, 240, 240, down.win.u32UpperDigits,
                    down.win.u32LowerDigits, FALSE);
    vDrawDepthLinesWhite(pBitmap, twoD.depthLines, (U32)left, (U32)right, 240, 0, twoD.win.u32UpperDigits,
                         twoD.win.u32LowerDigits);
    // Each scale gets 238 rows, which keeps it off the divider: counted down from y 479, offset
    // 242 begins at y 237, just under the divider, and the 2D scale ends at y 242, just above it.
    vDrawDepthScale(pBitmap, (U32)left, (U32)right, down.win.u32UpperDigits, down.win.u32LowerDigits, 238,
                    242, down.win.bManualDepthRange, FALSE, FALSE);
    vDrawDepthScale(pBitmap, (U32)left, (U32)right, twoD.win.u32UpperDigits, twoD.win.u32LowerDigits, 238, 0,
                    twoD.win.bManualDepthRange, FALSE, FALSE);
    T_N_HISTORY_bUpdateWkZoomWindow(psWindowSpec);

    U32 chirpType = 0;
    H_DATABASE_bFetchU32(FCC("SCFT"), &chirpType);
    // The 2D label sits at y 242, right above the divider, and the imaging label at the bottom of
    // the pane.
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, (U32)left, 242, twoD.scaleBoxLeft, chirpType);
    T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)left, (U32)clip.s32ClipBottom,
                                     (U32)left + twoD.scaleBoxLeft, SONAR_SOURCE_WK);
}

/*
 * Draws a scrolling 2D sonar picture, full screen or in one pane, with an optional strip at its
 * right for the newest ping. A renderer copies the window and view settings under RES_S_INFO,
 * works out the strip width, rebuilds the copy's ring if a total update is pending, draws the
 * picture and then lays strip, downrigger weights and frequency label beside or over it. It also
 * reports the pane holding the sonar cursor. The snapshot, strip and label helpers are shared with
 * the other sonar renderers; the scratch columns are unlocked and so belong to one task.
 */
#include "history/t_n_history_render2d.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "history/t_n_history.h"
#include "history/t_n_history_ascope.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_windows.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "sonar/s_fresamp.h"
#include "sonar/t_n_process.h"

// Indexed by the downrigger count minus one; each downrigger adds 33 pixels to a base of 3, so two
// need 3 + 2 x 33 = 69.
const U32 s_u32DovrigRtsWidth[4] = {36, 69, 102, 135};

namespace {

constexpr U32 kRows = 480;

// Scratch of the view task.
COLOR ColorRTSColumn[kRows];
// Filled and drawn within one renderer call, so nothing in it has to last until the next frame.
U8 u8RtsValues[kRows];

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

void column(BITMAP* pBitmap, COLOR c, S32 x) {
    POINT a = {x, 0}, b = {x, (S32)kRows - 1};
    G_LINE_vDraw(pBitmap, c, &a, &b);
}

bool isFullScreen2D(LAYER_ID layer) {
    return layer == SONAR_VIEW_PRIORITY || layer == SONAR_ICE_VIEW_PRIORITY;
}

// The downrigger keys of the split pane in a view.
bool splitDovrigKeys(LAYER_ID view, FOURCHARID* cw, FOURCHARID* vt) {
    // The key pair depends on the view on screen. On FALSE neither key has been written, so the
    // caller must not use them.
    switch (view) {
        case NADRELIMAGING_PLUS_2D_VIEW_PRIORITY:
            *cw = FCC("SCW2"), *vt = FCC("SCH2");
            return true;
        case SONAR_SIDESCAN_PLUS_2D_PRIORITY:
            *cw = FCC("SCW3"), *vt = FCC("SCH3");
            return true;
        case SONAR_PPI_PLUS_2D_VIEW_PRIORITY:
            *cw = FCC("SCW4"), *vt = FCC("SCH4");
            return true;
        case CHART_PLUS_2D_VIEW_PRIORITY:
            *cw = FCC("SCW5"), *vt = FCC("SCH5");
            return true;
        default:
            return false;
    }
}

}  // namespace

namespace {

// The caller must hold RES_S_INFO, so that the fields belong to the same moment as the window
// copied beside them. A beam outside the table, such as none selected, gets gain 0 instead of an
// index past sBeamInfo.
void copyViewFields(SONAR_SNAPSHOT* p) {
    const HISTORY_STATE& h = g_sHistory;
    const SONAR_VIEW_INFO& v = h.SonarViewInfo;
    p->RTSBeam = v.RTSBeam;
    p->u32RTSWidth = v.u32RTSWidth;
    p->u32DepthLines = v.u32DepthLines;
    p->BottomView = v.BottomView;
    p->unitsDepth = v.unitsDepth;
    p->bPescal = v.bPescal;
    p->bColorIntensityBar = v.bColorIntensityBar;
    p->u32ZoomLevel = v.u32ZoomLevel;
    p->bBottomLockZoom = v.bBottomLockZoom;
    p->s8RtsGain = v.RTSBeam < HISTORY_BEAMS ? h.sBeamInfo[v.RTSBeam].s8Gain : 0;
    p->bReverseScroll = h.bReverseScroll;
    p->eDataBoxOption = h.eDataBoxOption;
    p->bIsTrueWK = h.bIsTrueWK;
}

}  // namespace

// The settings are verified and the windows copied under a single lock, so both copies come from
// the same set-up and later drawing needs no lock for them. pSecond may be null, and u32Second is
// then ignored. A window without a bitmap ends the call before any trigger is cleared, which
// leaves a pending total update for a later frame.
BOOLEAN T_N_HISTORY_bTakeTwoWindowSnapshot(LAYER_ID eLayer, U32 u32First, U32 u32Second, BOOLEAN bExpedited,
                                           SONAR_SNAPSHOT* pFirst, SONAR_SNAPSHOT* pSecond) {
    HISTORY_STATE& h = g_sHistory;
    L_MUTEX_LockWait(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(eLayer);
    SONAR_WINDOW* shared[2] = {&h.SonarViewInfo.Window[u32First],
                               pSecond ? &h.SonarViewInfo.Window[u32Second] : nullptr};
    SONAR_SNAPSHOT* copies[2] = {pFirst, pSecond};
    for (U32 i = 0; i < 2; i++) {
        if (!copies[i]) continue;
        copies[i]->Window = T_N_HISTORY_sCopyWindow(*shared[i]);
        if (!copies[i]->Window.ScreenHistory.pBmp) {
            L_MUTEX_Unlock(RES_S_INFO);
            return FALSE;
        }
        copyViewFields(copies[i]);
    }
    // The triggers are cleared only after both copies were taken, so the copies still carry them
    // to T_N_HISTORY_vUpdateIfTriggered. An expedited redraw skips the rebuild and therefore has
    // to leave the shared trigger set for the next normal one.
    if (!bExpedited)
        for (U32 i = 0; i < 2; i++)
            if (shared[i]) shared[i]->bTriggerTotalScreenUpdate = FALSE;
    L_MUTEX_Unlock(RES_S_INFO);
    return TRUE;
}

BOOLEAN T_N_HISTORY_bTakeWindowSnapshot(LAYER_ID eLayer, U32 u32Window, BOOLEAN bExpedited,
                                        SONAR_SNAPSHOT* pSnapshot) {
    return T_N_HISTORY_bTakeTwoWindowSnapshot(eLayer, u32Window, 0, bExpedited, pSnapshot, nullptr);
}

// Works on the snapshot, whose trigger survives the clearing of the shared one. A width of 0 would
// leave no columns to rebuild and is skipped.
void T_N_HISTORY_vUpdateIfTriggered(SONAR_SNAPSHOT* pSnapshot, BOOLEAN bExpedited, U32 u32Width,
                                    BOOLEAN bBottomLockZoom) {
    if (bExpedited || !pSnapshot->Window.bTriggerTotalScreenUpdate || u32Width == 0) return;
    vTotalScreenUpdate(&pSnapshot->Window, kRows, u32Width, pSnapshot->BottomView, bBottomLockZoom);
}

float T_N_HISTORY_fRtsMultiplier(FOURCHARID fcidKey, float fDefault) {
    float f = fDefault;
    if (!H_DATABASE_bFetchFloat(fcidKey, &f)) return fDefault;
    return f;
}

// Downriggers take precedence: their fixed column replaces both style and multiplier, even when
// the style is off. Otherwise 66 x 1.5 gives 99, 67 x 1.5 = 100.5 is cut to 100, and 100 x 5 is
// limited to 400. Both pointers may be null.
U32 T_N_HISTORY_u32RtsStripWidth(U32 u32Style, float fMultiplier, const DOVRIG_DISPLAY* pDovrig,
                                 BOOLEAN* pbDovrig) {
    if (pbDovrig) *pbDovrig = FALSE;
    if (pDovrig && pDovrig->bCwEnable && pDovrig->u32Number >= 1 && pDovrig->u32Number <= 4) {
        if (pbDovrig) *pbDovrig = TRUE;
        return s_u32DovrigRtsWidth[pDovrig->u32Number - 1];
    }
    const double w = (double)u32Style * (double)fMultiplier;
    // Logged once per odd value, not on every frame.
    static double s_dLastLogged = 0.0;
    const bool logIt = !(w >= 0.0 && w <= (double)RTS_WIDTH_MAX) && !(w == s_dLastLogged);
    if (logIt) s_dLastLogged = w;
    // The test is negated because NaN fails every comparison; as w < 0.0 it would let NaN through
    // to the cast below, whose result would be undefined.
    if (!(w >= 0.0)) {  // negative or NaN
        if (logIt)
            log_me("RTS width %u x %f is no width, strip off\n", (unsigned)u32Style, (double)fMultiplier);
        return 0;
    }
    if (w > (double)RTS_WIDTH_MAX) {
        if (logIt)
            log_me("RTS width %u x %f too wide, limited to %u\n", (unsigned)u32Style, (double)fMultiplier,
                   (unsigned)RTS_WIDTH_MAX);
        return RTS_WIDTH_MAX;
    }
    return (U32)w;
}

// The column is zeroed first, so each early return leaves a blank strip rather than the values of
// the previous frame. Live data comes from the process task; reverse playback resamples one stored
// column to 480 values instead.
void T_N_HISTORY_vFillRtsValues(U8* pu8Values, BEAM RTSBeam, U32 u32UpperSample, U32 u32LowerSample,
                                RTS_SOURCE eSource) {
    memset(pu8Values, 0, kRows);
    if (RTSBeam >= STORED_BEAMS) return;
    if (eSource == RTS_SOURCE_PLAYBACK && s_bEndFill.load()) return;
    const HISTORY_STATE& h = g_sHistory;
    L_MUTEX_LockWait(RES_S_INFO);
    // The flag is read under its own short lock, which is released before RES_TSU is taken, so
    // this function never holds both mutexes itself.
    const bool reverse = h.bReverseScroll;
    L_MUTEX_Unlock(RES_S_INFO);
    if (eSource == RTS_SOURCE_PLAYBACK && reverse) {
        const FULL_SCREEN_TSU* store = h.sBeamInfo[RTSBeam].pTSUStore;
        if (!store) return;
        L_MUTEX_LockWait(RES_TSU);
        // The modulo keeps the index inside the store whatever the counter holds. RES_TSU stays
        // locked until the resampling is done, since c refers to the store itself and is not a
        // copy.
        const TSU_STORE_COLUMN& c = store->aTsuStore[store->u32NextFreeColumn % TSU_STORE_COLUMNS];
        // A column never written has no sample factor: nothing to show.
        if (c.u8SampleFactor && c.au8Data) {
            const U32 f = c.u8SampleFactor;
            // The band is given in full-rate samples, the column holds one for every f of them.
            // With f = 4, the band 400 to 1200 becomes 100 to 300; if the column holds 250
            // samples, only 150 remain from 100 on, and extent passes that limit to the resampler.
            // A band that starts past the stored data gives extent 0 and stays blank.
            const U32 u = u32UpperSample / f, l = u32LowerSample / f;
            const U32 extent = u < c.u32SamplesInStore ? c.u32SamplesInStore - u : 0;
            if (l > u && extent) S_FRESAMPLE_vFastResample(c.au8Data + u, l - u, extent, pu8Values, kRows);
        }
        L_MUTEX_Unlock(RES_TSU);
        return;
    }
    // The length below is an unsigned difference, so an empty or inverted band has to stop here
    // before it wraps to a huge count.
    if (u32LowerSample <= u32UpperSample) return;
    T_N_PROCESS_vGetRtsDataForDisplay(RTSBeam, pu8Values, u32UpperSample, u32LowerSample - u32UpperSample,
                                      kRows);
}

// The gain is applied while the values are turned into colours. Value 0, the upper end of the
// band, goes to row 479 and value 479 to row 0. Width 0 must return early because x2 would
// otherwise lie left of x1.
void vDrawFlasherRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain) {
    if (u16Width == 0) return;
    S_GRAYSCALE_vCategorize(pu8DirectData, ColorRTSColumn, nullptr, kRows,
                            &g_sHistory.StandardBeamGrayScaleTable, 0, s8Gain);
    const PIXEL x1 = u16XOffset, x2 = (PIXEL)(u16XOffset + u16Width - 1);
    for (U32 i = 0; i < kRows; i++)
        G_LINE_vDrawRow(pBitmap, ColorRTSColumn[i], x1, x2, (PIXEL)(kRows - 1 - i));
}

void T_N_HISTORY_vDrawRtsStyle(BITMAP* pBitmap, const U8* pu8Values, U32 u32Style, U32 u32X0, U32 u32Width,
                               S8 s8Gain) {
    switch (u32Style) {
        case RTS_STYLE_MONO:
            vDrawMonoAScopeRTS(pBitmap, pu8Values, u32X0, u32Width);
            break;
        case RTS_STYLE_COLOR_ASCOPE:
            vDrawColorAScopeRTS(pBitmap, pu8Values, (U16)u32X0, (U16)u32Width, s8Gain);
            break;
        case RTS_STYLE_FULL_COLOR:
            vDrawFlasherRTS(pBitmap, pu8Values, (U16)u32X0, (U16)u32Width, s8Gain);
            break;
        default:
            break;  // the space stays reserved
    }
}

// A pane whose left edge is not column 0 is taken as the right one and holds the cursor only while
// the right window is active. The pane at column 0 holds it while the left window is active and,
// in the side-plus-side view, while the right one is too.
BOOLEAN bCursorAppearsInThisWindow(const WINDOW_SPECIFICATION* psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    if (s.drawWindowType == SPLIT_FULL_WINDOW) return TRUE;
    if (s.drawWindow.s32ClipLeft != 0) return s.activeWindow == SPLIT_RIGHT_WINDOW;
    return s.activeWindow == SPLIT_LEFT_WINDOW ||
           (s.activeWindow == SPLIT_RIGHT_WINDOW && s.currentLayer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
}

// The 32 boxes of 15 rows fill exactly 480 rows. With the lines on both sides the bar takes
// columns 766 to 799, which is why the full-screen renderer ends its picture area at 766 when the
// bar is shown.
void T_N_HISTORY_vDrawColorIntensityBar(BITMAP* pBitmap) {
    for (U32 k = 0; k < 32; k++) {
        const POINT at = {769, (S32)(15 * k)};
        G_BOX_vDrawFilled(pBitmap, colour(k), &at, 30, 15);
    }
    column(pBitmap, colour(35), 799);
    column(pBitmap, colour(35), 768);
    column(pBitmap, colour(131), 767);
    column(pBitmap, colour(35), 766);
}

void T_N_HISTORY_vDrawVerticalLine(BITMAP* pBitmap, S32 s32X) {
    POINT a = {s32X, 0}, b = {s32X, (S32)kRows};
    G_LINE_vDraw(pBitmap, colour(32), &a, &b);
}

U32 T_N_HISTORY_u32LabelChirpType(void) {
    U32 type = 10;
    if (!H_DATABASE_bFetchU32(FCC("SCFT"), &type)) return 10;
    return type;
}

// When "SSTO" cannot be read the overlay stays off. When "SICE" cannot be read, ice keeps its
// FALSE start value and "SSTO" alone decides.
BOOLEAN T_N_HISTORY_bTemperatureOverlayOn(void) {
    BOOLEAN on = FALSE, ice = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SSTO"), &on)) return FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    return on && !ice;
}

// Nothing is drawn without a selected beam or a history bitmap. The picture's width has to be
// known before the cursor window is set and the ring rebuilt, and the strip follows the picture.
void T_N_HISTORY_vDrawFullScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    const LAYER_ID layer = s.currentLayer;
    L_MUTEX_LockWait(RES_S_INFO);
    const bool noBeam = g_sHistory.beamSelect == NO_BEAM;
    L_MUTEX_Unlock(RES_S_INFO);
    if (noBeam) return;
    SONAR_SNAPSHOT snap;
    if (!T_N_HISTORY_bTakeWindowSnapshot(layer, 0, s.bExpedited, &snap)) return;

    DOVRIG_DISPLAY dovrig;
    T_N_HISTORY_vScanDovrigs(&dovrig, FCC("SCW0"), FCC("SCH0"));
    BOOLEAN bDovrig = FALSE;
    const U32 w = T_N_HISTORY_u32RtsStripWidth(
        snap.u32RTSWidth, T_N_HISTORY_fRtsMultiplier(FCC("SSRT"), 1.0f), &dovrig, &bDovrig);

    const bool flasherPane = layer == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
    // X is the first column the picture and strip may not use: 800, or 766 beside the intensity
    // bar.
    U32 X = 800;
    if (snap.bColorIntensityBar && isFullScreen2D(layer)) {
        T_N_HISTORY_vDrawColorIntensityBar(pBitmap);
        X = 766;
    }
    const S32 clipLeft = s.drawWindow.s32ClipLeft;
    // Kept signed so that a flasher pane starting far to the right shows up as negative instead of
    // wrapping. Outside the flasher view, a strip of 66 gives 800 - 66 - 3 = 731 columns, 0 to
    // 730; the strip starts at 734, leaving three columns between them. With the bar shown the
    // width is 766 - 66 - 3 = 697.
    S32 sonarWidth;
    if (flasherPane)
        sonarWidth = (w ? 794 - (S32)w : 797) - clipLeft;
    else
        sonarWidth = w ? (S32)X - (S32)w - 3 : (S32)X;
    if (sonarWidth <= 0) return;  // a pane too narrow for any picture
    const U32 W = (U32)sonarWidth;

    // The cursor pane is cut to the picture's width, so that it does not reach into the strip.
    WINDOW_LOCATION cursor = s.drawWindow;
    cursor.s32ClipRight = flasherPane ? clipLeft + sonarWidth - 1 : sonarWidth - 1;
    T_N_HISTORY_vSetCursorWindow(&cursor);

    T_N_HISTORY_vUpdateIfTriggered(&snap, s.bExpedited, W, FALSE);
    if (flasherPane)
        vDrawSonarWindow(pBitmap, &snap.Window, (U32)clipLeft, (U32)clipLeft + 2 + W, kRows, snap.unitsDepth,
                         snap.u32DepthLines, snap.bPescal, TRUE);
    else
        vDrawSonarWindow(pBitmap, &snap.Window, 0, W - 1, kRows, snap.unitsDepth, snap.u32DepthLines,
                         snap.bPescal, TRUE);

    if (isFullScreen2D(layer) && T_N_HISTORY_bTemperatureOverlayOn()) {
        POINT anchor = {0, 387};
        T_N_HISTORY_vDrawTemperatureChart(pBitmap, &anchor, W);
    }

    // The downrigger column is drawn even with no valid RTS beam; the fill then leaves zeros. Its
    // style is forced to full colour because the configured style may be off or one that draws
    // nothing.
    if ((snap.RTSBeam < STORED_BEAMS && w != 0) || bDovrig) {
        T_N_HISTORY_vFillRtsValues(u8RtsValues, snap.RTSBeam, snap.Window.u32UpperSample,
                                   snap.Window.u32LowerSample, RTS_SOURCE_PLAYBACK);
        T_N_HISTORY_vDrawRtsStyle(pBitmap, u8RtsValues, bDovrig ? RTS_STYLE_FULL_COLOR : snap.u32RTSWidth,
                                  X - w, w, snap.s8RtsGain);
        vDrawDovrigWeight(pBitmap, &dovrig, W + w, snap.Window.fUpperDisplayedMetres,
                          snap.Window.fLowerDisplayedMetres);
    }

    if (!flasherPane)
        T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(),
                                         (U32)std::max(0, s.drawWindow.s32ClipBottom),
                                         g_sHistory.u32ScaleBoxLeft, T_N_HISTORY_u32LabelChirpType());
}

// The dividing line goes last so that the picture cannot cover it. It is drawn even when the sonar
// renderer returned early.
void T_N_HISTORY_vDrawSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_N_HISTORY_vDrawFullScreenSonar(pBitmap, psWindowSpec);
    T_N_HISTORY_vDrawVerticalLine(pBitmap, 0);
}

// Works like the full-screen renderer, but takes its limits from the pane's clip rectangle and the
// strip from the live ping, so end fill and reverse scrolling do not affect the strip.
void T_N_HISTORY_vDrawSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    const LAYER_ID view = U_VIEW_eCurrentView();
    SONAR_SNAPSHOT snap;
    if (!T_N_HISTORY_bTakeWindowSnapshot(s.currentLayer, 0, s.bExpedited, &snap)) return;

    // Zeroed because the scan is skipped in views without downrigger keys; a count of 0 then
    // selects the ordinary strip.
    DOVRIG_DISPLAY dovrig = {};
    FOURCHARID cw, vt;
    if (splitDovrigKeys(view, &cw, &vt)) T_N_HISTORY_vScanDovrigs(&dovrig, cw, vt);
    BOOLEAN bDovrig = FALSE;
    const U32 w = T_N_HISTORY_u32RtsStripWidth(
        snap.u32RTSWidth, T_N_HISTORY_fRtsMultiplier(FCC("SSRT"), 1.0f), &dovrig, &bDovrig);

    if (bCursorAppearsInThisWindow(&s)) T_N_HISTORY_vSetCursorWindow(&s.drawWindow);
    const S32 left = s.drawWindow.s32ClipLeft, right = s.drawWindow.s32ClipRight;
    // For a pane from 400 to 799 and a strip of 66, R is 730: the picture has 331 columns and the
    // strip covers 734 to 799. A strip wider than a narrow pane pushes R below left, so the check
    // must come before the casts to U32.
    const S32 R = w ? right - (S32)w - 3 : right;
    if (left < 0 || R < left) return;  // a pane too narrow for any picture

    T_N_HISTORY_vUpdateIfTriggered(&snap, s.bExpedited, (U32)(R - left + 1), FALSE);
    vDrawSonarWindow(pBitmap, &snap.Window, (U32)left, (U32)R, kRows, snap.unitsDepth, snap.u32DepthLines,
                     snap.bPescal, TRUE);

    if ((snap.RTSBeam < STORED_BEAMS && w != 0) || bDovrig) {
        T_N_HISTORY_vFillRtsValues(u8RtsValues, snap.RTSBeam, snap.Window.u32UpperSample,
                                   snap.Window.u32LowerSample, RTS_SOURCE_LIVE);
        T_N_HISTORY_vDrawRtsStyle(pBitmap, u8RtsValues, bDovrig ? RTS_STYLE_FULL_COLOR : snap.u32RTSWidth,
                                  (U32)(right - (S32)w + 1), w, snap.s8RtsGain);
        vDrawDovrigWeight(pBitmap, &dovrig, (U32)R + w, snap.Window.fUpperDisplayedMetres,
                          snap.Window.fLowerDisplayedMetres);
    }
    T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(),
                                     (U32)std::max(0, s.drawWindow.s32ClipBottom), g_sHistory.u32ScaleBoxLeft,
                                     T_N_HISTORY_u32LabelChirpType());
}

void T_N_HISTORY_vDrawLabelBox(BITMAP* pBitmap, S32 s32X, S32 s32Y, U32 u32Width, U32 u32Height) {
    if (u32Width == 0 || u32Height == 0) return;
    const POINT at = {s32X, s32Y};
    G_BOX_vDrawFilledAlpha(pBitmap, 0x3A08, &at, u32Width, u32Height, T_INFO_u8ConvertAlphaVector(3355443));
}

// Any size other than 21 or 17 gets the size 14 face.
const FONT_DEF* T_N_HISTORY_pLabelFont(U32 u32Size) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (u32Size == 21) return wide ? wide_size21_font_def_ptr : sans_bold_size21_font_def_ptr;
    if (u32Size == 17) return wide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
    return wide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}

// u32Size is the capacity of pOut in bytes; the narrow branch cuts longer text to u32Size - 1
// characters and ends it with a zero.
void T_N_HISTORY_vLabelText(char* pOut, U32 u32Size, const char* pNarrow) {
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2Unicode(pOut, pNarrow, u32Size, TRUE);
    else
        snprintf(pOut, u32Size, "%s", pNarrow);
}

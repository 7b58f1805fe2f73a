/*
 * Puts the chart into one pane of the page bitmap, or into the pop-up window, from the settings
 * and positions in the database. A draw first fixes scale, rotation and centre, then vCheckSaved
 * decides whether the saved picture still fits that geometry. A complete picture with nothing new
 * to show is copied back; otherwise vCompose takes a cached image, starts or continues a fast map,
 * or fills the pane plain, and vSave keeps the result. Strings, boat overlay and scale bar go on
 * after the save, so they never enter the saved picture. The RENDERING_STATE of the pane kind
 * carries unfinished work from one draw to the next.
 */
#include "charttask/t_chart_view.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/gp_navig.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_offset.h"
#include "charttask/t_chart_placement.h"
#include "charttask/t_chart_render.h"
#include "charttask/t_chart_scalebar.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_task.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "livemap/u_livemapper.h"
#include "menu/t_info.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "texts/u_text_chart.h"
#include "view/t_nav_view.h"

S32 s_s32hasQuarvisOnChartImageMain;
S32 s_s32hasQuarvisOnChartImageRight;

namespace {

// An index into the colour table, not a colour: it lies in the navigation block from 96 to 111, so
// the plain fill changes with the loaded palette.
constexpr U32 kPlainColour = 100;
constexpr U32 kMainGroupMenu = 14;
constexpr S32 kDataBoxColumn = 160, kDataBoxWidth = 158;
constexpr S32 kFastMapOverzoom = 6;
// In degrees, inclusive: a picture composed at 40 still serves a rotation of 44, but not one of
// 45.
constexpr S32 kRotationSlack = 4;
// Counted in pane draws, not in time; see where vDrawPane sets and decrements the counter.
constexpr S32 kLiveMapCountdownRecording = 5, kLiveMapCountdown = 10;
constexpr U64 kLiveMapCentreMs = 500;
constexpr double kLiveMapCentreDegrees = 0.001;

// View task only, but for the flags the pop-up switch sets from the waypoint manager's task.
CHART_BITMAP_STATE s_stateMain, s_stateLeft;
// Atomic because T_CHART_vEnableChartInPopupWindow may run on another task while the view task
// draws.
std::atomic<bool> s_bPopupChartOn{false};
// Index 0 is the main pane kind, 1 the left one. Each entry is taken by that kind's next draw in
// vDrawPane.
std::atomic<bool> s_abInvalidate[2] = {{false}, {false}};

// The last composed chart of every pane (image, fast map, grid, borders; no bar, no strings, no
// overlays), shared by the panes: each pane saves and restores only its own columns.
std::vector<U32> s_SavedPixels;
// A page descriptor whose pBuffer points into s_SavedPixels. vEnsureSaved rebuilds it at each
// copy, so it must not be used before that call.
BITMAP s_SavedBuffer{};

// What must outlive a draw for one pane kind. The fast map context has to stay here because a map
// that runs out of its slice is continued by a later draw.
struct PaneMemory {
    NAV_VIEW_INFO nvi;  // the geometry the saved picture was composed with
    MAPCONTEXT2 fastMap;
    bool bOverzoom, bNoChart;
};
// Main and left pane kinds, and the pop-up chart.
PaneMemory s_Memory[3];
// The view layer's own note that it asked for a pause. The chart task can have given the pause up
// meanwhile, which is why vPauseChartTask also looks at the time.
bool s_bChartTaskSleeping = false;
LAYER_ID s_eView = NO_VIEW_PRIORITY;
S32 s_nLastWidth = -1;
S32 s_nLiveMapCountdown = 0;
T_CHART_VIEW_FLAGS s_Flags{};

BOOLEAN bOf(bool b) {
    return b ? TRUE : FALSE;
}

// The layouts in which a left window counts as a pane kind of its own, with its own scale key,
// state and memory. In other layouts the window is treated as the main kind.
bool bFourViews(LAYER_ID v) {
    return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY ||
           v == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
           v == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY;
}

bool bTwoCharts(LAYER_ID v) {
    return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
}

// A missing key, an invalid value and 0 all read as false, so callers need no separate check for
// absence.
bool bTrue(const char (&key)[5]) {
    U32 v = 0;
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchU32(FCC(key), &v, &valid) && valid && v != 0;
}

void vWriteFloat(FOURCHARID id, float v) {
    H_DATABASE_bUpdateEverythingFloat(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vFillPane(BITMAP* b) {
    // The clip edges are inclusive, hence the + 1 in the sizes below; an empty clip draws nothing.
    const POINT at = {b->s32ClipLeft, b->s32ClipBottom};
    const S32 w = b->s32ClipRight - b->s32ClipLeft + 1, h = b->s32ClipTop - b->s32ClipBottom + 1;
    if (w > 0 && h > 0) G_BOX_vDrawFilled(b, COLOR_colEntry(kPlainColour), &at, (U32)w, (U32)h);
}

// Pixels per 1048576 map units when no image or map supplies a measured value. Scale 20 gives 1 <<
// 12 = 4096, which is 256 units per pixel. Scale 1 would need 1 << 31, which S32 can't hold, so it
// is capped; scales outside 1 to 32 give 0, which users of the value must not divide by.
S32 s32PlainPixelsPerMMM(S32 scale) {
    const S32 shift = 32 - scale;
    return shift >= 0 && shift <= 30 ? (S32)(1u << shift) : shift == 31 ? (S32)0x7FFFFFFF : 0;
}

// Centre plus the user's chart offset: x wrapped once, y clamped.
POINT ptWithChartOffset(POINT c, S32 east, S32 north) {
    // Summed in 64 bits, since centre plus offset may leave the S32 range before it is wrapped or
    // clamped.
    const S64 x = T_CHART_s64WrapX((S64)c.x + east);
    S64 y = (S64)c.y + north;
    y = std::max<S64>(-T_CHART_MAX_NORTHING, std::min<S64>(T_CHART_MAX_NORTHING, y));
    return {(S32)x, (S32)y};
}

// "SCON", "SCOT" when they exist and are not both 0.
bool bChartOffset(S32* east, S32* north) {
    // Both keys must exist. One non-zero part is enough, so 0 east and 5 north is an active
    // offset. The outputs are meaningful only when this returns true.
    return H_DATABASE_bFetchS32(FCC("SCON"), east) && H_DATABASE_bFetchS32(FCC("SCOT"), north) &&
           (*east != 0 || *north != 0);
}

void vEnsureSaved(const BITMAP* page) {
    // Two pixels share one U32, so a page of 1024 by 768 needs 393216 words.
    const size_t words = (size_t)page->__u32PixelWidthOfBuffer * page->__u32PixelHeightOfBuffer / 2;
    // A changed page size drops the old picture and starts from zeros; with an unchanged size the
    // pixels of the other panes survive.
    if (s_SavedPixels.size() != words) s_SavedPixels.assign(words, 0);
    // Copied again at each call because the descriptor must carry the clip of the pane being
    // copied, not that of the previous one.
    s_SavedBuffer = *page;
    s_SavedBuffer.pBuffer = s_SavedPixels.data();
}

// Copies the pane's columns between the page and the saved picture; one block when it spans the page.
void vCopyPane(const BITMAP* pane, bool save) {
    vEnsureSaved(pane);
    const S32 w = pane->s32ClipRight - pane->s32ClipLeft + 1, h = pane->s32ClipTop - pane->s32ClipBottom + 1;
    if (w <= 0 || h <= 0) return;
    // The single memcpy moves the whole buffer, so it may run only when the pane covers the full
    // page; for a narrower pane it would overwrite the neighbour's columns.
    if (pane->s32ClipLeft == 0 && (U32)w >= pane->__u32PixelWidthOfBuffer && pane->s32ClipBottom == 0 &&
        h >= pane->pixels_high_full_screen) {
        const size_t bytes = s_SavedPixels.size() * sizeof(U32);
        if (save)
            memcpy(s_SavedPixels.data(), pane->pBuffer, bytes);
        else
            memcpy(pane->pBuffer, s_SavedPixels.data(), bytes);
        return;
    }
    // Source and destination use the same position, so each pane has its fixed place in the shared
    // buffer.
    const POINT at = {pane->s32ClipLeft, pane->s32ClipBottom};
    if (save)
        G_BMP_vPlaceLogicalOnLogical(&s_SavedBuffer, &at, pane, &at, (U32)w, (U32)h);
    else
        G_BMP_vPlaceLogicalOnLogical(pane, &at, &s_SavedBuffer, &at, (U32)w, (U32)h);
}

void vPauseChartTask() {
    // A chart task paused longer than it waits has given up the pause: ask again.
    static U64 s_qwPausedAt = 0;
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    // While a pause is still in force no second one is asked for. Once T_CHART_PAUSE_MS has gone
    // by, the flag alone proves nothing and the request is repeated.
    if (s_bChartTaskSleeping && now - s_qwPausedAt < T_CHART_PAUSE_MS) return;
    s_bChartTaskSleeping = true;
    s_qwPausedAt = now;
    T_CHART_vPauseDetailedRender();
}

void vReleaseChartTask() {
    // Resumes only after a pause asked for here, so paths that never started a fast map can call
    // this freely.
    if (!s_bChartTaskSleeping) return;
    s_bChartTaskSleeping = false;
    T_CHART_vResumeDetailedRender();
}

void vWakeChartTask() {
    const MBOX m = U_MAIL_mbxTaskMailbox(FCC("TCRT"));
    // Without a mailbox there is no one to wake, and no mail is allocated.
    if (m == 0) return;
    if (void* mail = U_MAIL_pvNew(sizeof(GENERIC_MESSAGE), CMD_ID_CHART_WAKE_UP))
        U_MAIL_bPost(m, mail, MSG_PRIORITY_NORMAL);
}

// One pane's composition: the pane kind's state and memory, and what differs for the pop-up.
struct Pane {
    // Points to the lasting state of the pane kind; the Pane itself lives for one draw, so
    // whatever the next draw needs must go through state or mem.
    CHART_BITMAP_STATE* state;
    PaneMemory* mem;
    NAV_VIEW_INFO nvi;
    bool popup, left, kit, hasOffset, cursor;
    LAYER_ID view;
    S32 clipLeft, clipBottom, clipRight;
    // Set by the vessel offset for the re-placement: the centre before the offset and the offset's pixels.
    POINT boatCentre;
    float offsetX, offsetY;
    // The rotation and scale the vessel offset was worked out for. vCompose compares them with
    // those of the image it finds and repeats the offset if they differ.
    S32 offsetRotation, offsetPixelsPerMMM, boxWidth;
    float offsetAngle;
    bool loading;
};

bool bKitLargeChart(const Pane& p) {
    // Callers double the pixels per 1048576 units when this holds, so that bar and overlays match
    // the enlarged fast map.
    return p.nvi.bOldEyes && p.kit;
}

void vDrawBar(Pane& p) {
    NAV_VIEW_INFO& v = p.nvi;
    const S32 y = v.pBitmap->s32ClipBottom + v.nWindowHeight / 2;
    const FONT_DEF* font = T_CHART_pAnnotationFont();
    if (!p.popup &&
        (p.view == CHART_INSTRUMENT_VIEW_PRIORITY || p.view == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY))
        T_CHART_vRenderChartScaleOnRight(&v, p.clipRight - 2, y, font);
    else
        T_CHART_vRenderChartScale(&v, p.clipLeft + 2, y, font);
}

// The fast map's completion or its need of another slice.
void vFastMapResult(Pane& p, ERRORCODE st, bool started) {
    // Only an exhausted slice is continued; a kit error ends the fast map like a finished one.
    if (st != T_CHART_ABANDONED) {
        // Borders are drawn once the map has ended, not after each slice, and so become part of
        // the saved picture.
        T_CHART_vRenderMapBorders(&p.nvi);
        // The pause is lifted before the wake-up mail is posted, so the chart task is free to work
        // when it gets it.
        vReleaseChartTask();
        // Posted when the map ended within its first slice; a map that ends in a later slice sends
        // no mail.
        if (started) vWakeChartTask();
        // Keeps the knowledge of whether a cached image lies under the fast map: vCompose treats
        // the partial states differently when a covering image turns up.
        p.state->eSavedBitmapState = p.state->eSavedBitmapState == SBS_FAST_IN_PROGRESS
                                         ? SBS_FAST_COMPLETE
                                         : SBS_PARTIAL_PLUS_FAST_COMPLETE;
    } else {
        // Asks for another view update. The state stays in progress, so the next draw restores
        // this slice and goes on from it.
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
    p.mem->bNoChart = false;
    // A negative scaling means the map is shown beyond its own resolution; vDrawPane turns this
    // into the Overzoom string.
    p.mem->bOverzoom = p.mem->fastMap.sChartView.iScaling < 0;
}

void vNoChart(Pane& p, bool borders) {
    // Set before the grid is drawn, since the grid is laid out from the geometry in p.nvi.
    p.nvi.nPixelsPerMMM = s32PlainPixelsPerMMM(p.nvi.nChartScale) * (bKitLargeChart(p) ? 2 : 1);
    T_CHART_vRenderLatLonLines(&p.nvi, FALSE);
    if (borders) T_CHART_vRenderMapBorders(&p.nvi);
    p.mem->bOverzoom = false;
    p.mem->bNoChart = true;
    vReleaseChartTask();
    // Complete even without a chart: the grid picture is saved and restored like a finished one,
    // until it is invalidated, stops fitting or a bitmap update arrives.
    p.state->eSavedBitmapState = SBS_COMPLETE;
}

// The pane's rotation in 0-359 degrees and its drawing context.
void vSetRotation(NAV_VIEW_INFO& v, S32 rotation) {
    while (rotation > 359) rotation -= 360;
    while (rotation < 0) rotation += 360;
    // Already brought into range by the loops: -30 has become 330 and 360 has become 0.
    v.nChartRotation = rotation;
    // The reset comes first so that no earlier angle remains; for rotation 0 the reset context is
    // the final one.
    gr_ResetRotationContext(&v.RotContext);
    if (rotation != 0) gr_SetRotationAngle(&v.RotContext, (double)rotation);
}

void vStartFastMap(Pane& p) {
    NAV_VIEW_INFO& v = p.nvi;
    // Leaves before the chart task is paused, and without borders, as no map has been chosen yet.
    if (!T_CHART_bChartsAreLoaded() || v.nChartScale < 8) {
        vNoChart(p, false);
        return;
    }
    // The pause outlasts this call: it is lifted by vFastMapResult when the map ends, by vNoChart,
    // or by vCompose when a covering image replaces the map.
    vPauseChartTask();
    MAPCONTEXT2& m = p.mem->fastMap;
    T_CHART_vInitializeMapContext(&m, 1024, 768);
    const ERRORCODE rc =
        T_CHART_eChooseView(CHART_FILETYPE_ZV1, v.nChartScale, &v.ptOffsetCenterMM, &m, &v.ptCenterRel,
                            kFastMapOverzoom, nullptr, nullptr, TRUE, v.bOldEyes);
    const MAPVIEW2& mv = m.sMapView;
    const S64 height = (S64)m.sMapHeader.slTopInMercatorMeters - m.sMapHeader.slBottomInMercatorMeters;
    // Besides a failed choice this catches a view without vertical extent and a header of height
    // 0, by which the next step would divide.
    if (rc != CH2_SUCCESS || mv.sLeftBottomInMM.y == mv.sRightTopInMM.y || height == 0) {
        vNoChart(p, true);
        return;
    }
    // Pixels per 1048576 units from the map's own header, rounded to nearest by adding half the
    // height. 1024 rows over 4194304 units give 256.
    const S64 ppm = ((S64)m.sMapHeader.slResolutionY * 1048576 + height / 2) / height;
    // Each zoom step halves the value: 256 with scaling 1 gives 128, or 256 again with the large
    // chart. The upper limit keeps the 64-bit shift defined, and a negative scaling leaves the
    // value as it is.
    const S32 k = std::max<S32>(0, std::min<S32>(63, m.sMapZoom.iScaling));
    v.nPixelsPerMMM = (S32)(ppm >> k) * (bKitLargeChart(p) ? 2 : 1);
    if (bTrue("SCLG")) T_CHART_vRenderLatLonLines(&v, TRUE);
    // The last argument is FALSE for the first slice and TRUE when vRestoreAndContinue goes on
    // with the same context.
    vFastMapResult(p, T_CHART_eRenderFastMap(&m, nullptr, &v, FALSE), true);
}

void vRestore(Pane& p) {
    vCopyPane(p.nvi.pBitmap, false);
    // The picture may have been composed with a measured scale, so scale and relative centre come
    // back with it; otherwise the bar and the overlays would not match the pixels.
    p.nvi.nPixelsPerMMM = p.mem->nvi.nPixelsPerMMM;
    p.nvi.ptCenterRel = p.mem->nvi.ptCenterRel;
}

// Restores the saved picture and continues a fast map it holds.
void vRestoreAndContinue(Pane& p) {
    vRestore(p);
    const RENDERING_STATE s = p.state->eSavedBitmapState;
    // Finished states need just the restore; the two in-progress states also get their next slice.
    if (s != SBS_FAST_IN_PROGRESS && s != SBS_PARTIAL_PLUS_FAST_IN_PROGRESS) return;
    vFastMapResult(p, T_CHART_eRenderFastMap(&p.mem->fastMap, nullptr, &p.nvi, TRUE), false);
}

// The vessel offset for the rotation and scale in p.nvi, added to the centre before the chart offset.
void vApplyVesselOffset(Pane& p, S32 rotation, S32 pixelsPerMMM) {
    if (pixelsPerMMM <= 0) return;
    // Map units per pixel: at 4096 pixels per 1048576 units this is 256, so an offset of 10 pixels
    // moves the centre by 2560 units.
    const double perPixel = 1048576.0 / pixelsPerMMM;
    NAV_VIEW_INFO tmp = p.nvi;
    tmp.nChartRotation = rotation;
    float ox = p.offsetX, oy = p.offsetY;
    // The same reduced width and angle as in vDrawPane, so that both calculations rest on the same
    // rectangle.
    tmp.nWindowWidth = p.nvi.nWindowWidth - p.boxWidth;
    tmp.fBoatHeading = p.offsetAngle;
    // With unchanged rotation the pixel offset still holds and is merely converted with the new
    // scale.
    if (rotation != p.offsetRotation)
        T_CHART_bGetVesselOffsetPixelDistance(&tmp, &ox, &oy, p.left ? TRUE : FALSE);
    // Starts from the centre without vessel offset; starting from p.nvi would add the offset
    // twice.
    POINT c = p.boatCentre;
    c.x = (S32)T_CHART_s64WrapX((S64)c.x + (S64)std::lround(ox * perPixel));
    c.y = (S32)std::max<S64>(-T_CHART_MAX_NORTHING,
                             std::min<S64>(T_CHART_MAX_NORTHING, (S64)c.y + (S64)std::lround(oy * perPixel)));
    p.nvi.ptCenterMM = c;
    S32 east = 0, north = 0;
    p.nvi.ptOffsetCenterMM = bChartOffset(&east, &north) ? ptWithChartOffset(c, east, north) : c;
}

void vCompose(Pane& p) {
    CHART_BITMAP_STATE& st = *p.state;
    NAV_VIEW_INFO& v = p.nvi;
    // Cleared before the lookup: this composition uses what the cache holds now, and a later
    // update raises the flag anew.
    st.bBitmapUpdateAvailable = FALSE;
    BOOLEAN overzoom = FALSE, covered = FALSE, complete = FALSE;
    const BOOLEAN hasOffset = p.hasOffset ? TRUE : (p.cursor ? TRUE : FALSE);
    const U32 kind = p.left ? CHART_TYPE_LEFT : CHART_TYPE_MAIN;
    // The lookup may change v to the geometry of the image it found, so the requested geometry is
    // kept for a second try.
    NAV_VIEW_INFO before = v;
    bool found = T_CHART_bRenderingAvailable(&v, p.clipLeft, p.clipBottom, &overzoom, &covered, &complete,
                                             TRUE, hasOffset, kind) != FALSE;
    // The offset was computed for the requested rotation and plain scale. If the image has others,
    // the boat would land on the wrong pixel, so the centre is worked out again for the image's
    // values and the lookup repeated.
    if (found && p.hasOffset &&
        (v.nChartRotation != p.offsetRotation || v.nPixelsPerMMM != p.offsetPixelsPerMMM)) {
        const S32 rotation = v.nChartRotation, ppm = v.nPixelsPerMMM;
        const GP_ROTCONTEXT rc = v.RotContext;
        // Everything returns to the request except rotation and its drawing context, which are
        // taken from the image.
        v = before;
        v.nChartRotation = rotation;
        v.RotContext = rc;
        vApplyVesselOffset(p, rotation, ppm);
        found = T_CHART_bRenderingAvailable(&v, p.clipLeft, p.clipBottom, &overzoom, &covered, &complete,
                                            TRUE, hasOffset, kind) != FALSE;
    }
    const RENDERING_STATE s = st.eSavedBitmapState;
    const bool kit = p.popup || p.kit;
    if (found && covered) {
        // A picture that already mixes image and fast map is kept while the covering image is
        // incomplete, so detail shown by the fast map isn't lost. Otherwise the image takes over
        // and an unfinished fast map is dropped.
        if ((s == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS || s == SBS_PARTIAL_PLUS_FAST_COMPLETE) && !complete) {
            vRestoreAndContinue(p);
        } else {
            p.mem->bOverzoom = overzoom != FALSE;
            p.mem->bNoChart = false;
            vReleaseChartTask();
            st.eSavedBitmapState = SBS_COMPLETE;
        }
    } else if (found) {
        // An image covering part of the pane doesn't interrupt a running fast map or replace a
        // complete picture. In the other states a new fast map fills the rest, if the chart kit is
        // there.
        if (s != SBS_NONE && s != SBS_FAST_COMPLETE && s != SBS_PARTIAL_PLUS_FAST_COMPLETE) {
            vRestoreAndContinue(p);
        } else {
            p.mem->bNoChart = false;
            if (kit) {
                st.eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_IN_PROGRESS;
                vStartFastMap(p);
            }
        }
    } else if (s != SBS_NONE) {
        // No image was found, but the saved picture still fits, since vCheckSaved would have reset
        // the state otherwise.
        vRestoreAndContinue(p);
    } else {
        vFillPane(v.pBitmap);
        if (!kit) {
            p.loading = T_CHART_bRendering() != FALSE;
            // With no chart to measure, the last known scale is reused if the chart scale is the
            // same, so that bar and overlays don't jump while the chart task renders; failing
            // that, the plain value serves.
            if (p.mem->nvi.nChartScale == v.nChartScale && p.mem->nvi.nPixelsPerMMM > 0) {
                v.nPixelsPerMMM = p.mem->nvi.nPixelsPerMMM;
                v.ptCenterRel = p.mem->nvi.ptCenterRel;
            } else {
                v.nPixelsPerMMM = s32PlainPixelsPerMMM(v.nChartScale);
            }
        } else {
            st.eSavedBitmapState = SBS_FAST_IN_PROGRESS;
            vStartFastMap(p);
        }
    }
}

// Steps shared by the chart pane and the pop-up once the centre and the scale are known: the pane
// bitmap, the graphics context and the border distances.
void vSetUpPane(Pane& p, BITMAP* pane, S32 centreX) {
    NAV_VIEW_INFO& v = p.nvi;
    v.pBitmap = pane;
    T_NAV_vBindContext(&v);
    gr_SetPatternStatus(&v.GrContext, FALSE);
    gr_SetTranspAttr(&v.GrContext, 0, 15);
    // Width comes from the inclusive clip, so 160 to 1023 gives 864, whereas the height is the
    // bitmap's own pixels_high.
    v.nWindowWidth = pane->s32ClipRight - pane->s32ClipLeft + 1;
    v.nWindowHeight = pane->pixels_high;
    p.clipLeft = pane->s32ClipLeft;
    p.clipRight = pane->s32ClipRight;
    p.clipBottom = pane->s32ClipBottom;
    (void)centreX;
}

// The saved-picture check: true when the picture still fits (centre and rotation then snap to it).
bool bSavedFits(Pane& p) {
    const NAV_VIEW_INFO& r = p.mem->nvi;
    NAV_VIEW_INFO& v = p.nvi;
    if (T_CHART_nAbsRotationDiff(v.nChartRotation, r.nChartRotation) > kRotationSlack) return false;
    // The second test also rejects memory that was never filled, and protects the division below.
    if (v.nChartScale != r.nChartScale || r.nPixelsPerMMM <= 0) return false;
    // Half a pixel in map units. At 4096 pixels per 1048576 units a shift of 127 units still fits
    // and one of 128 doesn't.
    const double half = 1048576.0 / r.nPixelsPerMMM / 2.0;
    // Wrapped, so two centres on either side of the 180 degree meridian count as near.
    const double dx = (double)T_CHART_s64WrapX((S64)v.ptOffsetCenterMM.x - r.ptOffsetCenterMM.x);
    const double dy = (double)v.ptOffsetCenterMM.y - r.ptOffsetCenterMM.y;
    if (!(std::fabs(dx) < half && std::fabs(dy) < half)) return false;
    // Snapping to the saved geometry keeps overlays aligned with the old pixels. It also means the
    // comparison is always with the composed centre, so slow drift adds up until the picture no
    // longer fits.
    v.ptCenterMM = r.ptCenterMM;
    v.ptOffsetCenterMM = r.ptOffsetCenterMM;
    v.nChartRotation = r.nChartRotation;
    v.RotContext = r.RotContext;
    return true;
}

void vCheckSaved(Pane& p) {
    CHART_BITMAP_STATE& st = *p.state;
    // An explicit request wins over the comparison and is used up here. With SBS_NONE nothing is
    // compared, and the geometry isn't snapped.
    if (st.bInvalidateSavedBitmap) {
        st.bInvalidateSavedBitmap = FALSE;
        st.eSavedBitmapState = SBS_NONE;
    } else if (st.eSavedBitmapState != SBS_NONE && !bSavedFits(p)) {
        st.eSavedBitmapState = SBS_NONE;
    }
}

bool bComplete(RENDERING_STATE s) {
    return s == SBS_FAST_COMPLETE || s == SBS_PARTIAL_PLUS_FAST_COMPLETE || s == SBS_COMPLETE;
}

void vSave(Pane& p, bool publish) {
    if (publish)
        H_DATABASE_bUpdateEverythingS32(FCC("ICPM"), p.nvi.nPixelsPerMMM, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    vCopyPane(p.nvi.pBitmap, true);
    // Later draws may read just the geometry from this copy: its pBitmap points to the pane
    // descriptor of the current draw, which doesn't outlive it.
    p.mem->nvi = p.nvi;
}

// The live map follows the chart's centre once it moved more than 0.001 degree, asked at most every 500 ms.
void vFollowChartCentre(POINT centre) {
    // Outside the range of real coordinates, so the first converted centre is always passed on.
    static double s_dLat = 1000.0, s_dLong = 1000.0;
    static U64 s_qwLast = 0;
    static bool s_bAsked = false;
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    if (s_bAsked && now - s_qwLast < kLiveMapCentreMs) return;
    s_bAsked = true;
    // The time is taken before the conversion and the distance test, so attempts that send nothing
    // also use up the 500 ms.
    s_qwLast = now;
    POSITION pos;
    if (nv_MeterToDegr(&centre, &pos) != NV_SUCCESS) return;
    if (std::fabs(pos.lat - s_dLat) <= kLiveMapCentreDegrees &&
        std::fabs(pos.lon - s_dLong) <= kLiveMapCentreDegrees)
        return;
    // Remembers the last centre sent, not the last one seen: small steps add up. After 54.5000, a
    // move to 54.5005 sends nothing, one to 54.5020 does.
    s_dLat = pos.lat;
    s_dLong = pos.lon;
    U_LIVEMAPPER_vUpdateChartCenterPosition(pos.lat, pos.lon);
}

void vDrawPane(BITMAP* pane, WINDOW_SPECIFICATION* ws) {
    const LAYER_ID view = ws->currentLayer;
    const bool four = bFourViews(view);
    const bool left = four && ws->drawWindowType == SPLIT_LEFT_WINDOW;
    const bool focused = ws->activeWindow == ws->drawWindowType;
    Pane p{};
    p.state = left ? &s_stateLeft : &s_stateMain;
    p.mem = &s_Memory[left ? 1 : 0];
    p.left = left;
    p.view = view;
    p.kit = U_CHART_GENERIC_bIsChartZadavezor() != FALSE;
    // Three sources are gathered into the state: the chart task, the pop-up switch and the
    // placement. Each take clears its source, so the request must be stored here or it is lost.
    if (T_CHART_bTakeInvalidateSavedBitmap(left ? TRUE : FALSE)) p.state->bInvalidateSavedBitmap = TRUE;
    if (s_abInvalidate[left ? 1 : 0].exchange(false)) p.state->bInvalidateSavedBitmap = TRUE;
    if (T_CHART_bTakeBitmapUpdate(left ? TRUE : FALSE)) p.state->bBitmapUpdateAvailable = TRUE;
    const FOURCHARID scaleKey = left ? FCC("SNCL") : FCC("SNCS");
    NAV_VIEW_INFO& v = p.nvi;

    // Auto zoom by speed, when the chart task's timer asked for it.
    if (bTrue("SAZM") && (bTrue("IAZR") || bTrue("IARO"))) {
        const S32 zoom = T_CHART_s32GetAutoZoomScale();
        // The zoom is tested first, so the request stays pending while no scale is known. The new
        // scale is written before this draw reads scaleKey, and so applies at once.
        if (zoom != 0 && T_CHART_bTakeAutoZoomUpdate())
            H_DATABASE_bUpdateEverythingS32(scaleKey, zoom, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }

    if (T_CHART_bHasChartInPopupWindow()) {
        U32 menu = 0;
        BOOLEAN valid = FALSE;
        const bool have = H_DATABASE_bFetchU32(FCC("CMNU"), &menu, &valid) != FALSE;
        // The pane stays plain while the menu is the main group or can't be read. With another
        // menu the pop-up counts as left: it is switched off and the pane is drawn. The
        // invalidation this raises in s_abInvalidate is taken by the next draw.
        if (!have || !valid || menu == kMainGroupMenu) {
            vFillPane(pane);
            return;
        }
        T_CHART_vEnableChartInPopupWindow(FALSE);
    }

    U32 orientation = 0;
    S32 scale = 0, lat = 0, lon = 0;
    float heading = 0;
    if (!H_DATABASE_bFetchU32(FCC("SCOR"), &orientation) || !H_DATABASE_bFetchS32(scaleKey, &scale)) {
        vFillPane(pane);
        return;
    }
    // Without a receiver the pane shows the chart where the boat was last known to be (or the unit's
    // default place), as it does without a fix, but no boat, track or navigation drawn there: a
    // blank pane would tell the user nothing, a boat there would tell him something untrue.
    const bool noReceiver = !T_CHART_bCheckErrorConditions(&lat, &lon, &heading);
    if (noReceiver) {
        if (!T_CHART_bPositionWithoutReceiver(&lat, &lon)) {
            vFillPane(pane);
            return;
        }
        heading = 0;
    }
    v.ptBoatMM = {lon, lat};
    v.fBoatHeading = std::isfinite(heading) ? heading : 0.0f;
    v.nChartScale = scale;
    BOOLEAN eyes = FALSE;
    v.bOldEyes = H_DATABASE_bFetchBoolean(FCC("SCOE"), &eyes) && eyes ? TRUE : FALSE;

    // Cursor: in the four split views only in the focused pane.
    POINT cursor{0, 0};
    float cursorHeading = 0;
    BOOLEAN on = FALSE;
    // The cursor counts only if its flag, position and heading are all usable; if one is missing
    // the pane falls back to the boat.
    p.cursor = T_NAV_bIsMyChartCursorView(view, ws->activeWindow) &&
               H_DATABASE_bFetchBoolean(FCC("ICAC"), &on) && on &&
               T_CHART_bFetchPoint("ICLN", "ICLT", &cursor) &&
               H_DATABASE_bFetchFloat(FCC("ICHH"), &cursorHeading) && std::isfinite(cursorHeading) &&
               (!four || focused);
    v.bCursorActive = p.cursor ? TRUE : FALSE;
    v.ptCenterMM = p.cursor ? cursor : v.ptBoatMM;
    v.fHeading = p.cursor ? cursorHeading : v.fBoatHeading;

    S32 east = 0, north = 0;
    const bool chartOffset = bChartOffset(&east, &north);
    v.ptOffsetCenterMM = chartOffset ? ptWithChartOffset(v.ptCenterMM, east, north) : v.ptCenterMM;

    S32 rotation = T_CHART_s32GetChartOrientationAngle(v.bCursorActive);
    // While no cursor is active the shown rotation is stored, so that a cursor switched on later
    // reads it back as its heading.
    if (!p.cursor) vWriteFloat(FCC("ICHH"), (float)rotation);
    vSetRotation(v, rotation);

    vSetUpPane(p, pane, 0);
    // A different pane width makes the old picture useless, even when centre and scale are the
    // same.
    if (v.nWindowWidth != s_nLastWidth) {
        s_nLastWidth = v.nWindowWidth;
        p.state->eSavedBitmapState = SBS_NONE;
    }

    // Centre pixel: with the data-box column on, panes reaching into it are centred beside it.
    const bool boxes = T_INFO_eDataBoxOption() == DATA_BOXES_ON;
    S32 leftEdge = pane->s32ClipLeft, cx;
    if (boxes) {
        // A pane from 0 to 1023 is centred at 160 + (1024 - 160) / 2 = 592; one starting at 512
        // with width 512 lies beside the column and keeps 768.
        cx = pane->s32ClipLeft < kDataBoxColumn ? kDataBoxColumn + (v.nWindowWidth - kDataBoxColumn) / 2
                                                : pane->s32ClipLeft + v.nWindowWidth / 2;
        leftEdge = pane->s32ClipLeft + kDataBoxColumn;
    } else {
        cx = pane->s32ClipLeft + v.nWindowWidth / 2;
    }
    const S32 cy = pane->s32ClipBottom + (pane->s32ClipTop - pane->s32ClipBottom + 1) / 2;
    v.CenterOffset = {cx, cy};
    if (p.cursor) {
        H_DATABASE_bUpdateEverythingS32(FCC("ICPX"), cx, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ICPY"), cy, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    // Distances from the centre pixel to the left, right, lower and upper edges. In the example of
    // 592 both sides get 432.
    T_CHART_vSetBorderPixels(cx - leftEdge, pane->s32ClipRight + 1 - cx, cy, pane->pixels_high - cy);

    // Auto range towards the destination.
    U32 destination = 0xFFFF;
    // 0xFFFF stands for no destination. The automatic range also gives way to an active cursor and
    // to "IARO".
    if (bTrue("INIP") && H_DATABASE_bFetchU32(FCC("IDWP"), &destination) && destination != 0xFFFF &&
        bTrue("SARS") && !bTrue("ICAC") && !bTrue("IARO")) {
        POINT wpt{0, 0};
        if (T_CHART_bFetchPoint("IDLN", "IDLT", &wpt)) {
            // At least 1, so a pane narrower than the data-box column can't turn into a huge
            // unsigned width.
            const U32 w = (U32)std::max<S32>(1, v.nWindowWidth - (boxes ? kDataBoxColumn : 0));
            const S32 z = T_CHART_sGetAutoRangeScale(&v.ptBoatMM, &wpt, w, (U32)v.nWindowHeight);
            if (z != v.nChartScale) {
                H_DATABASE_bUpdateEverythingS32(scaleKey, z, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
                // Read back so the draw uses what the database holds. This must precede the vessel
                // offset, which depends on the scale.
                H_DATABASE_bFetchS32(scaleKey, &v.nChartScale);
            }
        }
    }

    // Width the data boxes take from the vessel offset's rectangle.
    S32 boxWidth = 0;
    const bool boxViews = view == CHART_VIEW_PRIORITY || view == CHART_INSTRUMENT_VIEW_PRIORITY ||
                          view == CHART_ICE_VIEW_PRIORITY ||
                          (four && ws->drawWindowType == SPLIT_LEFT_WINDOW);
    if (boxes && boxViews)
        for (const char* k : {"SC50", "SC51", "SC52", "SC53", "SC54"}) {
            U32 box = 0;
            if (H_DATABASE_bFetchU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &box) && box != 0) {
                boxWidth = kDataBoxWidth;
                break;
            }
        }

    // Vessel offset.
    const FOURCHARID kx = left ? FCC("OSXL") : FCC("OSXS"), ky = left ? FCC("OSYL") : FCC("OSYS");
    // Kept without vessel and chart offset, for vApplyVesselOffset to start from.
    p.boatCentre = v.ptCenterMM;
    if (!p.cursor) {
        float angle = v.fBoatHeading;
        T_CHART_bGetVesselOffsetAngle(orientation != 0 ? TRUE : FALSE, v.fBoatHeading, left ? TRUE : FALSE,
                                      &angle);
        NAV_VIEW_INFO tmp = v;
        tmp.nWindowWidth -= boxWidth;
        tmp.fBoatHeading = angle;
        float ox = 0, oy = 0;
        if (T_CHART_bGetVesselOffsetPixelDistance(&tmp, &ox, &oy, left ? TRUE : FALSE)) {
            p.hasOffset = true;
            p.offsetX = ox;
            p.offsetY = oy;
            p.offsetRotation = v.nChartRotation;
            p.offsetAngle = angle;
            p.boxWidth = boxWidth;
            p.offsetPixelsPerMMM = s32PlainPixelsPerMMM(v.nChartScale);
            // Map units per pixel of the plain scale: scale 20 gives 2 to the 8th = 256, matching
            // the 4096 pixels of s32PlainPixelsPerMMM.
            const double perPixel = std::ldexp(1.0, v.nChartScale - 12);
            const S64 dx = std::lround(ox * perPixel), dy = std::lround(oy * perPixel);
            v.ptCenterMM.x = (S32)T_CHART_s64WrapX((S64)v.ptCenterMM.x + dx);
            v.ptCenterMM.y = (S32)std::max<S64>(
                -T_CHART_MAX_NORTHING, std::min<S64>(T_CHART_MAX_NORTHING, (S64)v.ptCenterMM.y + dy));
            vWriteFloat(kx, (float)dx);
            vWriteFloat(ky, (float)dy);
            vWriteFloat(left ? FCC("OLLC") : FCC("OMLC"), angle);
        } else {
            vWriteFloat(kx, 0.0f);
            vWriteFloat(ky, 0.0f);
            vWriteFloat(left ? FCC("OLLC") : FCC("OMLC"), -380.0f);
        }
        vWriteFloat(left ? FCC("OLPC") : FCC("OMPC"), v.fBoatHeading);
    } else {
        vWriteFloat(kx, 0.0f);
        vWriteFloat(ky, 0.0f);
    }
    // Computed a second time because the vessel offset has moved ptCenterMM since the first.
    v.ptOffsetCenterMM = chartOffset ? ptWithChartOffset(v.ptCenterMM, east, north) : v.ptCenterMM;

    // The saved picture.
    if (view != s_eView) {
        // Both kinds are marked though one pane is being drawn; the other takes its flag in its
        // own draw.
        s_stateMain.bInvalidateSavedBitmap = TRUE;
        s_stateLeft.bInvalidateSavedBitmap = TRUE;
        s_eView = view;
    }
    // Has to follow all changes to centre, scale and rotation, since it compares them and may snap
    // them to the picture.
    vCheckSaved(p);
    T_CHART_vSetPlacementView(view, ws->activeWindow);

    // An unfinished fast map always goes through vCompose, which is where it gets its next slice.
    bool restore = bComplete(p.state->eSavedBitmapState) && !p.state->bBitmapUpdateAvailable;
    if (restore && !(left && !four)) {
        if (bTrue("CACD")) {
            // While "CACD" is set, finished panes are composed on each draw and the counter is set
            // again. It drops by one at the end of each pane draw, so after a last value of 10
            // another 9 draws are composed.
            s_nLiveMapCountdown =
                U_LIVEMAPPER_bIsRecordingOn() ? kLiveMapCountdownRecording : kLiveMapCountdown;
            restore = false;
        } else if (s_nLiveMapCountdown != 0) {
            restore = false;
        }
    }
    if (restore) {
        vRestore(p);
    } else {
        vCompose(p);
        // In the two-chart views only the focused pane publishes its scale in "ICPM"; otherwise
        // the panes would overwrite each other's value.
        vSave(p, !(bTwoCharts(view) && !focused));
    }

    // Status strings and overlays.
    const bool loading = !T_CHART_bChartsAreLoaded() || p.loading;
    // Describes the pane drawn last. A missing chart is not reported while charts are still
    // loading, as it may yet appear.
    s_Flags = {bOf(chartOffset), bOf(loading), bOf(!loading && p.mem->bNoChart),
               bOf(p.mem->bOverzoom && p.kit && !U_CHART_GENERIC_bIsPOSMode())};
    T_CHART_vDrawUpperRightStrings(pane, ws, v.nWindowWidth, s_Flags.bOffset ? Map_Offset_Active : nullptr,
                                   s_Flags.bLoading   ? Loading_Charts
                                   : s_Flags.bNoChart ? No_Chart
                                                      : nullptr,
                                   s_Flags.bOverzoom ? Overzoom : nullptr);
    if (!noReceiver) T_NAV_vDrawChartOverlay(&v, !four || focused ? TRUE : FALSE, left ? TRUE : FALSE);
    // The bar is a readout of the screen: a course or track line crossing it must leave it readable.
    vDrawBar(p);

    // The live map follows the focused pane's centre.
    bool follow = true;
    // With two charts, the left pane leads unless the right window is active, so exactly one of
    // them moves the live map.
    if (bTwoCharts(view)) follow = (ws->activeWindow == SPLIT_RIGHT_WINDOW) == !left;
    if (follow && !noReceiver) vFollowChartCentre(v.ptOffsetCenterMM);
    if (s_nLiveMapCountdown > 0) s_nLiveMapCountdown--;
}

// Runs f on the pane of the page that psWindowSpec names, the page's clip put back after.
template <typename F>
void vWithPane(BITMAP* pBitmap, WINDOW_SPECIFICATION* ws, F f) {
    // Only the descriptor is copied: the caller's clip stays untouched, while drawing goes to the
    // same pixels.
    BITMAP pane = *pBitmap;
    const WINDOW_LOCATION& w = ws->drawWindow;
    // The pane is the overlap of page clip and window: a page of 0 to 1023 and a window of 512 to
    // 1100 give 512 to 1023. Without overlap f isn't called.
    pane.s32ClipLeft = std::max(pBitmap->s32ClipLeft, w.s32ClipLeft);
    pane.s32ClipRight = std::min(pBitmap->s32ClipRight, w.s32ClipRight);
    pane.s32ClipBottom = std::max(pBitmap->s32ClipBottom, w.s32ClipBottom);
    pane.s32ClipTop = std::min(pBitmap->s32ClipTop, w.s32ClipTop);
    pane.s32ClipLeft_full_screen = pane.s32ClipLeft;
    pane.s32ClipRight_full_screen = pane.s32ClipRight;
    pane.s32ClipBottom_full_screen = pane.s32ClipBottom;
    pane.s32ClipTop_full_screen = pane.s32ClipTop;
    if (pane.s32ClipLeft <= pane.s32ClipRight && pane.s32ClipBottom <= pane.s32ClipTop) f(&pane);
}

}  // namespace

bool T_CHART_bFetchPoint(const char (&x)[5], const char (&y)[5], POINT* p) {
    S32 vx = 0, vy = 0;
    BOOLEAN okx = FALSE, oky = FALSE;
    // *p is written only when both values exist and are valid, so a caller's default survives a
    // failure.
    if (!H_DATABASE_bFetchS32(FCC(x), &vx, &okx) || !H_DATABASE_bFetchS32(FCC(y), &vy, &oky) || !okx || !oky)
        return false;
    *p = POINT{vx, vy};
    return true;
}

BOOLEAN T_CHART_bGPSNoFix(void) {
    U32 fix = 0;
    BOOLEAN fixValid = FALSE, latValid = FALSE, lonValid = FALSE, hdgValid = FALSE;
    S32 v = 0;
    float h = 0;
    H_DATABASE_bFetchU32(FCC("IPFI"), &fix, &fixValid);
    H_DATABASE_bFetchS32(FCC("ILAT"), &v, &latValid);
    H_DATABASE_bFetchS32(FCC("ILON"), &v, &lonValid);
    H_DATABASE_bFetchFloat(FCC("IHDG"), &h, &hdgValid);
    // With a fix and a valid position, just a missing heading gives TRUE. Otherwise the answer is
    // TRUE if "IPFI" itself is valid, and FALSE if it isn't, as nothing is then known about the
    // fix.
    if (fixValid && fix != 0 && latValid && lonValid) return !hdgValid;
    return fixValid;
}

void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    vWithPane(pBitmap, psWindowSpec, [&](BITMAP* pane) { vDrawPane(pane, psWindowSpec); });
}

void T_CHART_vDrawChartInPopupWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec,
                                     POINT* pChartCenterPosition, U16* pTwrItemsToShow) {
    if (!pBitmap || !psWindowSpec || !pChartCenterPosition || !T_CHART_bHasChartInPopupWindow()) return;
    vWithPane(pBitmap, psWindowSpec, [&](BITMAP* pane) {
        Pane p{};
        // The pop-up shares the main pane's state but has its own memory, which is why
        // T_CHART_vEnableChartInPopupWindow invalidates the panes when it closes.
        p.state = &s_stateMain;
        p.mem = &s_Memory[2];
        p.popup = true;
        p.kit = true;
        p.view = psWindowSpec->currentLayer;
        NAV_VIEW_INFO& v = p.nvi;
        T_CHART_vSetPopupCenter(*pChartCenterPosition);
        S32 scale = 0, lat = 0, lon = 0;
        float heading = 0;
        if (!H_DATABASE_bFetchS32(FCC("INCN"), &scale)) {
            vFillPane(pane);
            return;
        }
        // The pop-up shows the chart around its centre whether or not a receiver is known; only the
        // boat needs one (the items' own overlay leaves it out without one).
        if (!T_CHART_bCheckErrorConditions(&lat, &lon, &heading) &&
            !T_CHART_bPositionWithoutReceiver(&lat, &lon)) {
            // With no position at all the boat fields take the requested centre, so the geometry
            // stays defined.
            lat = pChartCenterPosition->y;
            lon = pChartCenterPosition->x;
        }
        if (T_CHART_bTakeInvalidateSavedBitmap(FALSE)) p.state->bInvalidateSavedBitmap = TRUE;
        if (T_CHART_bTakeBitmapUpdate(FALSE)) p.state->bBitmapUpdateAvailable = TRUE;
        v.ptBoatMM = {lon, lat};
        v.fBoatHeading = std::isfinite(heading) ? heading : 0.0f;
        v.nChartScale = scale;
        v.ptCenterMM = *pChartCenterPosition;
        S32 east = 0, north = 0;
        v.ptOffsetCenterMM =
            bChartOffset(&east, &north) ? ptWithChartOffset(v.ptCenterMM, east, north) : v.ptCenterMM;
        S32 rotation = T_CHART_s32GetChartOrientationAngle(FALSE);
        vSetRotation(v, rotation);
        vSetUpPane(p, pane, 0);
        if (v.nWindowWidth != s_nLastWidth) {
            s_nLastWidth = v.nWindowWidth;
            p.state->eSavedBitmapState = SBS_NONE;
        }
        const S32 h = pane->s32ClipTop - pane->s32ClipBottom + 1;
        // Centred in the whole window; the data-box column isn't taken into account here.
        v.CenterOffset = {pane->s32ClipLeft + v.nWindowWidth / 2, pane->s32ClipBottom + h / 2};
        T_CHART_vSetBorderPixels(v.nWindowWidth / 2, v.nWindowWidth / 2, h / 2, h / 2);
        if (p.view != s_eView) {
            s_stateMain.bInvalidateSavedBitmap = TRUE;
            s_stateLeft.bInvalidateSavedBitmap = TRUE;
            s_eView = p.view;
        }
        vCheckSaved(p);
        T_CHART_vSetPlacementView(p.view, psWindowSpec->activeWindow);
        if (bComplete(p.state->eSavedBitmapState) && !p.state->bBitmapUpdateAvailable) {
            vRestore(p);
        } else {
            vCompose(p);
            vSave(p, true);
        }
        const bool loading = !T_CHART_bChartsAreLoaded();
        s_Flags = {FALSE, bOf(loading), bOf(!loading && p.mem->bNoChart), bOf(p.mem->bOverzoom)};
        // The strings are drawn while the pop-up is on only through its own call here.
        T_NAV_vDrawChartTwrSelected(&v, pTwrItemsToShow);
        vDrawBar(p);
    });
}

void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable) {
    s_bPopupChartOn = bEnable != FALSE;
    T_CHART_vSetChartInPopupWindow(bEnable);
    // The pop-up was composed into the state and buffer of the panes, so on closing both must
    // start afresh and the cached images are rendered again.
    if (!bEnable) {
        s_abInvalidate[0] = true;
        s_abInvalidate[1] = true;
        T_CHART_vReRenderAll();
    }
}

BOOLEAN T_CHART_bHasChartInPopupWindow(void) {
    return s_bPopupChartOn ? TRUE : FALSE;
}

CHART_BITMAP_STATE* T_CHART_psBitmapState(BOOLEAN bLeft) {
    // Hands out the live state, not a copy: changes take effect in the next draw.
    return bLeft ? &s_stateLeft : &s_stateMain;
}

void T_CHART_vResetChartView(void) {
    s_stateMain = CHART_BITMAP_STATE{};
    s_stateLeft = CHART_BITMAP_STATE{};
    for (PaneMemory& m : s_Memory) m = PaneMemory{};
    // Just forgets the pause, without sending a resume. The saved pixels and pending
    // s_abInvalidate flags are also left as they are.
    s_bChartTaskSleeping = false;
    s_eView = NO_VIEW_PRIORITY;
    s_nLastWidth = -1;
    s_nLiveMapCountdown = 0;
    s_Flags = T_CHART_VIEW_FLAGS{};
    s_bPopupChartOn = false;
}

void T_CHART_vSavePanePicture(const BITMAP* pPane) {
    // Writes to the shared buffer without changing state or remembered geometry, so a later
    // restore by the view shows these pixels.
    vCopyPane(pPane, true);
}

void T_CHART_vRestorePanePicture(const BITMAP* pPane) {
    vCopyPane(pPane, false);
}

void T_CHART_vFillPanePlain(BITMAP* pPane) {
    vFillPane(pPane);
}

BOOLEAN T_CHART_bPaneOf(const BITMAP* pPage, const WINDOW_SPECIFICATION* psWindowSpec, BITMAP* pPane) {
    bool any = false;
    // The casts are sound because vWithPane only reads page and window. *pPane is filled only on
    // TRUE and shares the page's pixels, so it is valid no longer than they are.
    vWithPane(const_cast<BITMAP*>(pPage), const_cast<WINDOW_SPECIFICATION*>(psWindowSpec), [&](BITMAP* pane) {
        *pPane = *pane;
        any = true;
    });
    return any ? TRUE : FALSE;
}

T_CHART_VIEW_FLAGS T_CHART_sViewFlags(void) {
    return s_Flags;
}

/*
 * Puts the best cached chart image into a pane and lays the fishing-spot overlay and live depth
 * map over it. One placement works out the pane's image identity, looks the image up, copies its
 * geometry into the view, paints the strips it does not reach and then copies the rest. The
 * overlay goes into the cached image itself, the live map into a separate copy, so the cached
 * image stays free of it. Both wait while the cursor moves, though a finished live map for exactly
 * the same view is reused. The view and active pane must be set before placing, because they
 * decide which selection a pane shows. Mutex 21 covers the work on the cached image and is
 * released before the live map is drawn.
 */
#include "charttask/t_chart_placement.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "charttask/t_chart_image.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "lakechart/vyd_interface.h"
#include "livemap/u_mapgenerator.h"
#include "nav/t_nav_zql.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr U32 kMarginColour = 100;
// The cursor counts as moving until it has stood still for longer than this.
constexpr U64 kCursorRestMs = 1000;

// View task only.
LAYER_ID s_ePlacementView = NO_VIEW_PRIORITY;
// Matters in the two-chart views only, where just the active pane follows the cursor.
SPLIT_WINDOW_TYPE s_eActive = SPLIT_LEFT_WINDOW;
std::atomic<U64 (*)(void)> s_pfnPlacementMillis{L_CLOCK_qwGetTimeInMillis};
// The position the next refresh compares with; s_qwCursorChanged holds the time it last differed.
POINT s_ptLastCursor = {0, 0};
U64 s_qwCursorChanged = 0;
// Index 0 is the main selection, 1 the right one, here and in the two arrays below.
BOOLEAN s_abLiveMapComplete[2] = {FALSE, FALSE};
// The centre (Mercator metres) each live-map image was made for; stale after a moving cursor.
POINT s_aptLiveMapCentre[2] = {{0, 0}, {0, 0}};
// Kept apart from the centre, as 0, 0 is a real place.
bool s_abLiveMapCentreValid[2] = {false, false};

// Mutex 21 from construction until released or destroyed.
class HeldImages {
public:
    HeldImages() { L_MUTEX_LockWait(RES_CHART_IMAGES); }
    ~HeldImages() { vRelease(); }
    // Gives the mutex back early. The flag keeps the destructor from unlocking a second time.
    void vRelease() {
        if (m_bHeld) L_MUTEX_Unlock(RES_CHART_IMAGES);
        m_bHeld = false;
    }
    // A copy would unlock the same mutex again.
    HeldImages(const HeldImages&) = delete;
    HeldImages& operator=(const HeldImages&) = delete;

private:
    bool m_bHeld = true;
};

bool bPlacementTwoCharts(LAYER_ID v) {
    return v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
}

void vFill(BITMAP* b, S32 x, S32 y, S32 w, S32 h) {
    // An image that misses the pane drives the remaining width or height below zero, which the
    // unsigned casts below would turn into a huge box.
    if (w <= 0 || h <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(kMarginColour), &at, (U32)w, (U32)h);
}

// The Mercator point under the image's middle pixel, from the pane centre and where the image puts it.
POINT ptImageCentreMM(const NAV_VIEW_INFO* pNVI, const CHART_IMAGE* img) {
    if (pNVI->nPixelsPerMMM <= 0) return pNVI->ptOffsetCenterMM;
    // The step in pixels from the pane centre's place in the image to the image's middle. It is
    // zero when the image was made for this very centre.
    const S64 px = (S64)img->pBitmap->pixels_wide / 2 - pNVI->ptCenterRel.x;
    const S64 py = (S64)img->pBitmap->pixels_high / 2 - pNVI->ptCenterRel.y;
    // Both are scaled by 1024, hence the division after the turn.
    const S64 c = pNVI->RotContext.IntCosAngle, s = pNVI->RotContext.IntSinAngle;
    // Undo the screen's turn, then pixels to metres.
    const S64 rx = (c * px + s * py) / 1024, ry = (-s * px + c * py) / 1024;
    // A step of 100 pixels at 524288 pixels per 1048576 metres is 200 metres.
    S64 x = pNVI->ptOffsetCenterMM.x + rx * 1048576 / pNVI->nPixelsPerMMM;
    S64 y = pNVI->ptOffsetCenterMM.y + ry * 1048576 / pNVI->nPixelsPerMMM;
    // Brings x back within half the world's width of zero; a single step is enough for a shift of
    // less than one width.
    if (x > 20038300) x -= 40076600;
    if (x < -20038300) x += 40076600;
    return {(S32)x, (S32)y};
}

// Compares the cursor with the last refresh and remembers it, so each call changes what the next
// one reports.
bool bCursorMoving(const NAV_VIEW_INFO* pNVI, U32 nLeftPane) {
    const U64 now = s_pfnPlacementMillis.load()();
    bool looks = true;
    // Of two charts only the active one follows the cursor: with the right window active, the pane
    // with nLeftPane 0 does and the other does not.
    if (bPlacementTwoCharts(s_ePlacementView)) looks = (s_eActive == SPLIT_RIGHT_WINDOW) == (nLeftPane == 0);
    S32 x = 0, y = 0;
    BOOLEAN vx = FALSE, vy = FALSE;
    // Both coordinates must be present and valid; y is fetched only once x is.
    if (looks && pNVI->bCursorActive && H_DATABASE_bFetchS32(FCC("ICLN"), &x, &vx) && vx &&
        H_DATABASE_bFetchS32(FCC("ICLT"), &y, &vy) && vy) {
        bool moving;
        if (x != s_ptLastCursor.x || y != s_ptLastCursor.y) {
            s_qwCursorChanged = now;
            moving = true;
        } else {
            // Exactly 1000 ms after the last change still counts as moving, 1001 ms as resting.
            moving = now - s_qwCursorChanged <= kCursorRestMs;
        }
        s_ptLastCursor = {x, y};
        return moving;
    }
    s_qwCursorChanged = now;
    return false;
}

}  // namespace

void T_CHART_vSetPlacementView(LAYER_ID eView, SPLIT_WINDOW_TYPE eActiveWindow) {
    s_ePlacementView = eView;
    s_eActive = eActiveWindow;
}

// Null brings back the runtime's clock, so the stored pointer can be called without a test.
void T_CHART_vSetPlacementClock(U64 (*pfnMillis)(void)) {
    s_pfnPlacementMillis = pfnMillis ? pfnMillis : L_CLOCK_qwGetTimeInMillis;
}

BOOLEAN T_CHART_bLiveMapComplete(BOOLEAN bRight) {
    return s_abLiveMapComplete[bRight ? 1 : 0];
}

// Yields the key the image lookup matches. It must be built exactly as the render stores it, or
// finished images are not found.
void T_CHART_vChartPathIdentity(BOOLEAN bRightSelection, char (&acPath)[16], U8* pu8Transparency) {
    memset(acPath, 0, sizeof acPath);
    *pu8Transparency = 0;
    // One copy, so that the overlay, its cache names, its opacity and the chart path are of the
    // same choice.
    const T_CHART_LAYER_CHOICE choice = T_CHART_sLayerChoice();
    const T_CHART_LAYERS* l = &choice.sLayers;
    // A negative overlay means none is chosen. The chart path then stands alone, cut to 15
    // characters if longer, with transparency 0.
    const S32 overlay = bRightSelection ? l->s32OverlayR : l->s32Overlay;
    if (overlay < 0) {
        snprintf(acPath, sizeof acPath, "%s", choice.acChartPath);
        return;
    }
    // The same identity the background render stores (a 16-byte field holds the nine characters).
    char base[8] = {0}, over[8] = {0};
    // Takes at most four characters of each identity, so "ABCD" and "EFGH" become "ABCDEFGHO".
    snprintf(base, sizeof base, "%.4s", bRightSelection ? l->cCacheIDR : l->cCacheID);
    snprintf(over, sizeof over, "%.4s", bRightSelection ? l->cOverlayCacheIDR : l->cOverlayCacheID);
    snprintf(acPath, sizeof acPath, "%s%sO", base, over);
    *pu8Transparency = bRightSelection ? l->u8AlphaR : l->u8Alpha;
}

BOOLEAN T_CHART_bRenderingAvailable(NAV_VIEW_INFO* pNVI, S32 nClipLeft, S32 nClipBottom, BOOLEAN* pbOverzoom,
                                    BOOLEAN* pbCovered, BOOLEAN* pbComplete, BOOLEAN bChartView,
                                    BOOLEAN bHasOffset, U32 nLeftPane) {
    if (!T_CHART_bChartsAreLoaded()) return FALSE;
    const bool two = bPlacementTwoCharts(s_ePlacementView);
    const bool rightPane = two && nLeftPane == 0;
    char path[16];
    U8 transparency = 0;
    T_CHART_vChartPathIdentity(rightPane ? TRUE : FALSE, path, &transparency);
    // Asked once and kept, because the question updates the cursor state and both overlay and live
    // map need the same answer.
    const bool moving = bCursorMoving(pNVI, nLeftPane);
    const bool lurecast = T_CHART_sTaskState().bLurecastOverlay != FALSE;
    // The image found is read, drawn on and copied with mutex 21 held: the chart task takes an image
    // for a render, and hands one over drawn, only under it.
    HeldImages lock;
    POINT rel = {0, 0};
    BOOLEAN covered = FALSE;
    CHART_IMAGE* img = T_CHART_pGetChartImage(&pNVI->ptOffsetCenterMM, pNVI->nChartRotation,
                                              pNVI->nChartScale, &rel, &covered, bChartView, bHasOffset, path,
                                              transparency, (U8)nLeftPane, pNVI->bOldEyes);
    // Given even when no image is found and FALSE is returned.
    if (pbCovered) *pbCovered = covered;
    if (!img || !img->pBitmap) return FALSE;
    // From here on the view describes the image found, not the one asked for. ptImageCentreMM and
    // the live map read these fields, so they must be set first.
    pNVI->nChartRotation = img->nChartRotation;
    pNVI->RotContext = img->RotContext;
    pNVI->nPixelsPerMMM = img->nPixelsPerMMM;
    pNVI->ptCenterRel = rel;

    BITMAP* pane = pNVI->pBitmap;
    const S32 iw = img->pBitmap->pixels_wide, ih = img->pBitmap->pixels_high;
    S32 px = nClipLeft, py = nClipBottom;
    // The image pixel that falls on the clip's lower left corner. With clip 0, rel.x 600 and the
    // pane centre at 400 it is 200; a negative value means the image begins inside the pane.
    S32 ix = nClipLeft + rel.x - pNVI->CenterOffset.x, iy = nClipBottom + rel.y - pNVI->CenterOffset.y;
    S32 w = pNVI->nWindowWidth, h = pNVI->nWindowHeight;
    // With ix at -30 a strip 30 wide is painted, the target moves 30 right, the width shrinks by
    // 30 and the source starts at 0.
    if (ix < 0) {
        vFill(pane, px, py, -ix, h);
        px -= ix;
        w += ix;
        ix = 0;
    }
    // An image 1024 wide read from 700 for 400 pixels lacks 76: they are painted from px + 324 on
    // and the width becomes 324.
    if (ix + w > iw) {
        vFill(pane, px + (iw - ix), py, ix + w - iw, h);
        w = iw - ix;
    }
    // The side strips took the full height; these use the width left over, so no area is painted
    // twice.
    if (iy < 0) {
        vFill(pane, px, py, w, -iy);
        py -= iy;
        h += iy;
        iy = 0;
    }
    if (iy + h > ih) {
        vFill(pane, px, py + (ih - iy), w, iy + h - ih);
        h = ih - iy;
    }

    const POINT centre = ptImageCentreMM(pNVI, img);
    // The image's full width in Mercator metres, so the box passed to the overlay reaches one
    // image width to each side of the centre: 1024 pixels at 524288 give 2048 metres.
    const S64 halfW = pNVI->nPixelsPerMMM > 0 ? ((S64)iw << 20) / pNVI->nPixelsPerMMM : 0;
    const S64 halfH = pNVI->nPixelsPerMMM > 0 ? ((S64)ih << 20) / pNVI->nPixelsPerMMM : 0;
    bool redrawLater = false;
    if (lurecast && Vyd_bRenderOverlay(img->s32VydSequenceNo)) {
        if (!moving) {
            // The number is stored only when the drawing succeeds, so a failed one is tried again
            // at a later refresh.
            int seq = img->s32VydSequenceNo;
            if (T_Vyd_vRenderVydOverlay(pNVI, img->pBitmap, centre.x, centre.y, (int)(centre.x - halfW),
                                        (int)(centre.y - halfH), (int)(centre.x + halfW),
                                        (int)(centre.y + halfH), &seq))
                img->s32VydSequenceNo = seq;
        } else {
            // Put off while the cursor moves; the signal for it is given below, after the mutex is
            // released.
            redrawLater = true;
        }
    }
    if (pbOverzoom) *pbOverzoom = img->MapContext.sChartView.iScaling < 0 ? TRUE : FALSE;
    if (pbComplete) *pbComplete = img->bRenderComplete;

    const int set = rightPane ? 1 : 0;
    CHART_IMAGE* live = T_CHART_pZQLImage(rightPane ? TRUE : FALSE);
    S32& status = rightPane ? s_s32hasQuarvisOnChartImageRight : s_s32hasQuarvisOnChartImageMain;
    // What the pane is copied from in the end: the cached image, or the live-map copy once one is
    // chosen.
    const BITMAP* from = img->pBitmap;
    bool drawLiveMap = false;
    if (live && live->pBitmap && w > 0 && h > 0) {
        if (!moving) {
            // Not complete again until the drawing at the end has run on the fresh copy.
            s_abLiveMapComplete[set] = FALSE;
            BITMAP* own = live->pBitmap;
            U32* const buffer = own->pBuffer;
            // Two bytes per pixel over the whole buffer, padding included. The live image's own
            // buffer must be at least this large.
            const size_t bytes =
                (size_t)img->pBitmap->__u32PixelWidthOfBuffer * img->pBitmap->__u32PixelHeightOfBuffer * 2;
            *own = *img->pBitmap;
            // The assignment above also copied the buffer pointer. Without this line both bitmaps
            // would share one buffer and the live map would land in the cached image.
            own->pBuffer = buffer;
            memcpy(buffer, img->pBitmap->pBuffer, bytes);
            live->nChartRotation = img->nChartRotation;
            live->nChartScale = img->nChartScale;
            live->nPixelsPerMMM = img->nPixelsPerMMM;
            live->s32VydSequenceNo = img->s32VydSequenceNo;
            live->RotContext = img->RotContext;
            live->ptCenterRel = centre;
            s_aptLiveMapCentre[set] = centre;
            s_abLiveMapCentreValid[set] = true;
            drawLiveMap = true;
            from = own;
        } else if (status == 15 && s_abLiveMapCentreValid[set] &&
                   live->nChartRotation == img->nChartRotation && live->nChartScale == img->nChartScale &&
                   live->nPixelsPerMMM == img->nPixelsPerMMM && s_aptLiveMapCentre[set].x == centre.x &&
                   s_aptLiveMapCentre[set].y == centre.y) {
            // While the cursor moves, a complete live map is shown again only if rotation, scale,
            // resolution and centre all match this image.
            from = live->pBitmap;
        } else {
            // Lowering the status takes it off 15, and dropping the centre rules out reuse until a
            // resting refresh makes a new copy.
            if (status > 0) status--;
            s_abLiveMapCentreValid[set] = false;
            s_abLiveMapComplete[set] = FALSE;
        }
    }
    const POINT dst = {px, py}, src = {ix, iy};
    // The cached image must be copied before the mutex goes. A live-map copy waits until the map
    // has been drawn on it.
    if (from == img->pBitmap && w > 0 && h > 0)
        G_BMP_vPlaceLogicalOnLogical(pane, &dst, from, &src, (U32)w, (U32)h);
    // The rest works on the view's own copies.
    lock.vRelease();
    if (redrawLater) U_MAPGENERATOR_bSetZqlUpdated();
    if (drawLiveMap) {
        // A copy, so that the caller's view keeps its own target bitmap.
        NAV_VIEW_INFO nvi = *pNVI;
        nvi.pBitmap = live->pBitmap;
        T_NAV_vBindContext(&nvi);
        T_NAV_vRenderZQL(&nvi, live->pBitmap, centre.x, centre.y, ix, iy, w, h,
                         two ? (nLeftPane ? TRUE : FALSE) : TRUE);
        // status refers to this side's counter and is read after the drawing, which may have
        // changed it.
        s_abLiveMapComplete[set] = status == 15 ? TRUE : FALSE;
    }
    if (from != img->pBitmap && w > 0 && h > 0)
        G_BMP_vPlaceLogicalOnLogical(pane, &dst, from, &src, (U32)w, (U32)h);
    return TRUE;
}

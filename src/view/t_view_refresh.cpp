/*
 * Composes the current view on a page leased from the display pool, then shows the page or, if the
 * frame was cancelled meanwhile, hands it back unseen. Ordinary update requests are spaced out
 * with a timer, while expedited ones cancel a running ordinary frame, raise the view task's
 * priority and are drawn at once. Drawing goes from the background view through its split panes
 * and the divider to the overlays that follow it in the layer list. One shared window
 * specification is rewritten before each of these layers is drawn, so frames must be drawn one
 * after another. While a frozen bitmap is set, requests are dropped and the timer path redraws
 * that picture with a few message layers on top.
 */
#include <algorithm>
#include <atomic>

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "platform/h_display.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "view/t_n_history_view.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"
#include "view/view_icons.h"

namespace {

// Handed to the draw functions. T_VIEW_vSetupWindow rewrites the window for each layer, while
// activeWindow keeps its value from frame to frame.
WINDOW_SPECIFICATION s_windowSpec = {
    NO_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_FULL_WINDOW, {0, 0, 0, 0}, FALSE, 0};
// For ordinary frames this is stamped before drawing, so the interval runs from frame start to
// frame start and slow drawing does not lengthen it.
TICKS LastUpdateTime = 0;
TIMER_INFO* s_pRefreshTimer = nullptr;
// Goes from EVU_DONE to EVU_REQUESTED to EVU_IN_PROGRESS and back. A request made during
// EVU_IN_PROGRESS returns it to EVU_REQUESTED, which is how the drawing side learns that another
// frame is due.
std::atomic<S32> s_eExpeditedViewUpdateState{EVU_DONE};
// Polled between panes and overlays, and open to draw functions through
// T_VIEW_bViewUpdateCancelled. Each frame clears it once it has a page.
std::atomic<BOOLEAN> s_bViewUpdateCancelled{FALSE};
// Set only for a change of view, whereas the cancel flag is also set by a plain expedited request.
std::atomic<BOOLEAN> s_bViewChanged{FALSE};
std::atomic<S32> s_s32RefreshesSinceLastRequest{0};
// Both priorities stay VIEW_PRIORITY_UNKNOWN until T_VIEW_vSetRefreshPriorities runs; until then
// no priority is changed.
std::atomic<PRIORITY> s_priorityNormal{VIEW_PRIORITY_UNKNOWN};
std::atomic<PRIORITY> s_priorityHigh{VIEW_PRIORITY_UNKNOWN};
std::atomic<U32> s_eDataBoxOption{DATA_BOXES_OFF};
std::atomic<BITMAP*> s_pFrozenBitmap{nullptr};

constexpr U32 kNoViewColour = 34;
// One colour for each of the five lines across the divider, symmetric about the split position.
constexpr U8 kDividerColours[5] = {128, 131, 131, 131, 128};
constexpr U32 kDimColour = 131;
constexpr U32 kDimAlphaVector = 0x333333;
// Colours of nested one-pixel outlines, from the pane's edge inwards. The number of entries is
// also the width of the band.
constexpr U8 kHighlightBand[9] = {240, 240, 241, 241, 241, 241, 241, 240, 240};
constexpr U32 kHighlightBevel = 242;
constexpr U32 kHighlightInner = 32;
// Layers still drawn over a frozen picture.
constexpr LAYER_ID kFrozenLayers[] = {ALARM_LAYER, MMC_MESSAGE_LAYER, MMC_ZADAVEZOR_MESSAGE};

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

TICKS now() {
    return (TICKS)L_CLOCK_qwGetTimeInTicks();
}

bool timerRunning() {
    return s_pRefreshTimer && s_pRefreshTimer->u8TimerState.load() != TMRST_IDLE;
}

// Vertical splits divide only what lies right of the data boxes, and only when the option is
// exactly DATA_BOXES_ON.
U32 viewOrigin() {
    return s_eDataBoxOption.load() == DATA_BOXES_ON ? T_INFO_u32XOrigin() : 0;
}

// The split column of a vertical split: X0 + p x (W - X0) / 100.
S32 splitColumn(S32 s32ViewWidth, S32 s32PositionPercent) {
    // With W = 800 and p = 50 an origin of 0 gives column 400, and an origin of 100 gives 100 + 50
    // x 700 / 100 = 450. The arithmetic is unsigned, so p must not be negative and W must not be
    // below the origin.
    const U32 x0 = viewOrigin();
    return (S32)(x0 + (U32)s32PositionPercent * ((U32)s32ViewWidth - x0) / 100);
}

// The split row of a horizontal split; p is the share of the upper pane.
S32 splitRow(S32 s32ViewHeight, S32 s32PositionPercent) {
    // Rows count upwards, so a larger upper share lowers the split: height 480 and p = 30 give 480
    // x 70 / 100 = 336. p must stay within 0 to 100, as the subtraction is cast to unsigned.
    return (S32)((U32)s32ViewHeight * (U32)(100 - s32PositionPercent) / 100);
}

// Walks the list by next and returns the first match. Further panes of a split hang on pSplit and
// are not searched.
LAYER_ITEM* findChain(LAYER_ID layer) {
    for (LAYER_ITEM* c = T_VIEW_psLayerList(); c; c = c->next) {
        if (c->layer == layer) return c;
    }
    return nullptr;
}

// A view that is in the list but not part of the current display mode counts as missing, which
// makes the refresh look for another one.
LAYER_ITEM* findShownChain(LAYER_ID layer) {
    LAYER_ITEM* c = findChain(layer);
    return c && c->bCurrentDisplayMode ? c : nullptr;
}

// The window has to be set up before the call, because the draw function reads its area from
// s_windowSpec.
void drawLayer(BITMAP* pBitmap, LAYER_ITEM* pLayer) {
    T_VIEW_vSetupWindow(pBitmap, pLayer);
    s_windowSpec.u32User = pLayer->user;
    if (pLayer->pDrawFunction) pLayer->pDrawFunction(pBitmap, &s_windowSpec);
}

// Covers the split position and two pixels on either side. The panes keep three pixels away, so
// for a split at 240 the lines take 238 to 242 and the panes end at 237 and start at 243.
void drawDivider(BITMAP* pBitmap, const LAYER_ITEM* head) {
    if (head->bHorizontalSplit) {
        const S32 s = splitRow(pBitmap->pixels_high, head->s32SplitPercentage);
        for (S32 i = 0; i < 5; i++) {
            POINT a = {(PIXEL)T_INFO_u32XOrigin(), s - 2 + i}, b = {pBitmap->s32ClipRight, s - 2 + i};
            G_LINE_vDraw(pBitmap, colour(kDividerColours[i]), &a, &b);
        }
    } else {
        const S32 s = splitColumn(pBitmap->pixels_wide, head->s32SplitPercentage);
        for (S32 i = 0; i < 5; i++) {
            POINT a = {s - 2 + i, pBitmap->s32ClipBottom}, b = {s - 2 + i, pBitmap->s32ClipTop};
            G_LINE_vDraw(pBitmap, colour(kDividerColours[i]), &a, &b);
        }
    }
}

// Places the icon at a fixed drop below the pane's top, which depends on the view, and 14 pixels
// in from a side edge. Must follow drawLayer for the same pane, whose window it reads.
void drawActivePaneIcon(BITMAP* pBitmap, bool bHorizontal) {
    const WINDOW_SPECIFICATION& w = s_windowSpec;
    const LAYER_ID view = w.currentLayer;
    S32 y = w.drawWindow.s32ClipTop;
    if (T_N_HISTORY_bInLatrelImageView())
        y -= 81;
    else if (view == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY || view == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
             view == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY)
        y -= 90;
    else
        y -= 66;
    // These drops add up: an instrument view with a non-zero ICAC value and the default 66 ends up
    // 66 + 81 + 56 = 203 below the top.
    if (T_NAV_bIsMyInstrumentView(view)) {
        y -= 81;
        if (T_INFO_bFCIDNonZero(FCC("ICAC"))) y -= 56;
    }
    S32 x;
    // The left pane's anchor is the icon's right edge, since T_VIEW_vDrawArrow moves the icon left
    // by its own width. Otherwise the anchor is its left edge.
    if (w.drawWindowType == SPLIT_LEFT_WINDOW)
        x = w.drawWindow.s32ClipRight - 14;
    else if (bHorizontal)
        x = std::max(w.drawWindow.s32ClipLeft, (S32)T_INFO_u32XOrigin()) + 14;
    else
        x = w.drawWindow.s32ClipLeft + 14;
    POINT anchor = {x, y};
    T_VIEW_vDrawArrow(pBitmap, w.drawWindowType, &anchor);
}

// After each pane of a split view: with a view's hot menu open the other panes are dimmed and the
// active one framed; the active pane always carries its icon.
void decoratePane(BITMAP* pBitmap, U32 u32ActiveMenu, bool bHorizontal) {
    const WINDOW_SPECIFICATION& w = s_windowSpec;
    // drawWindowType is that of the layer drawn last, so this has to be called straight after
    // drawLayer and before the next pane.
    const bool active = w.drawWindowType == w.activeWindow;
    const bool paneMenu =
        u32ActiveMenu == ESKERRIT_MENU && T_MENU_u32GetHotMenuView() != (U32)VIRTUAL_DISPLAY_VIEW_LAYER;
    if (!active) {
        if (paneMenu) {
            const WINDOW_LOCATION& r = w.drawWindow;
            POINT anchor = {r.s32ClipLeft, r.s32ClipBottom};
            // Clip edges are inclusive, hence the + 1: a pane from 0 to 397 is 398 wide.
            G_BOX_vDrawFilledAlpha(
                pBitmap, colour(kDimColour), &anchor, (U32)(r.s32ClipRight - r.s32ClipLeft + 1),
                (U32)(r.s32ClipTop - r.s32ClipBottom + 1), T_INFO_u8ConvertAlphaVector(kDimAlphaVector));
        }
        return;
    }
    if (paneMenu) T_VIEW_vDrawPaneHighlight(pBitmap, &w.drawWindow);
    drawActivePaneIcon(pBitmap, bHorizontal);
}

// The caller owns both parts: the page must go to H_DISPLAY_vDisplayBitmap or
// H_DISPLAY_vFreeDisplayBuffer, and the header must be freed afterwards. Returns null when the
// pool has no page, and the frame is then skipped.
BITMAP* leasePage() {
    U32* page = H_DISPLAY_pu32GetDisplayBuffer();
    if (!page) return nullptr;
    BITMAP* b = G_BUFFERS_pCreateFullScreenBitmapHeader();
    b->pBuffer = page;
    return b;
}

// Works on a copy, so the frozen picture itself is never drawn on and old messages vanish with the
// next frame. Of the window specification only u32User is set for the layers here.
void drawFrozenFrame() {
    BITMAP* frozen = s_pFrozenBitmap.load();
    if (!frozen) return;
    BITMAP* b = leasePage();
    if (!b) return;
    G_BMP_vCopyRegion(frozen, b, 0, 0, (U32)frozen->pixels_wide);
    for (LAYER_ID layer : kFrozenLayers) {
        if (LAYER_ITEM* c = findChain(layer)) {
            s_windowSpec.u32User = c->user;
            if (c->pDrawFunction) c->pDrawFunction(b, &s_windowSpec);
        }
    }
    H_DISPLAY_vDisplayBitmap(b);
    G_BUFFERS_vFreeFullScreenBitmapHeader(b);
}

void restoreNormalPriority() {
    const PRIORITY p = s_priorityNormal.load();
    if (p != VIEW_PRIORITY_UNKNOWN) L_TASK_SetPriority(VIEWTASK, p);
}

}  // namespace

// Has to run before update requests are served, because the throttled path starts this timer.
void T_VIEW_vInitRefresh(void) {
    s_pRefreshTimer = L_TIMER_Allocate();
}

// The raised priority is the normal one minus 30, so 100 gives 70.
void T_VIEW_vSetRefreshPriorities(PRIORITY priorityNormal) {
    s_priorityNormal = priorityNormal;
    s_priorityHigh = (PRIORITY)(priorityNormal - 30);
}

void T_VIEW_vSetActiveWindow(SPLIT_WINDOW_TYPE eWindow) {
    s_windowSpec.activeWindow = eWindow;
}

void T_VIEW_vSetDataBoxOption(U32 u32Option) {
    s_eDataBoxOption = u32Option;
}

// Only the pointer is kept, so the picture must stay valid until it is replaced or cleared with
// null.
void T_VIEW_vSetFrozenBitmap(BITMAP* pFrozen) {
    s_pFrozenBitmap = pFrozen;
    // Requests ignored while frozen are served now.
    if (!pFrozen) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Repeated requests merge into one. From EVU_DONE the ordinary frame in progress is cancelled and
// the priority raised; from EVU_IN_PROGRESS the running expedited frame is allowed to finish and a
// second one follows. The loop reads the state again whenever the exchange fails, which the weak
// form may do without a real change.
void T_VIEW_vRequestExpeditedViewUpdate(void) {
    for (;;) {
        S32 state = s_eExpeditedViewUpdateState.load();
        if (state == EVU_REQUESTED) return;
        if (state == EVU_DONE) s_bViewUpdateCancelled = TRUE;
        if (!s_eExpeditedViewUpdateState.compare_exchange_weak(state, EVU_REQUESTED)) continue;
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        const PRIORITY high = s_priorityHigh.load();
        if (state == EVU_DONE && high != VIEW_PRIORITY_UNKNOWN) L_TASK_SetPriority(VIEWTASK, high);
        return;
    }
}

void T_VIEW_vHandleViewUpdateRequest(void) {
    if (s_pFrozenBitmap.load()) return;
    S32 state = EVU_REQUESTED;
    // The request is claimed before drawing, so one that arrives during the frame is recorded as
    // new and not swallowed by this one.
    if (s_eExpeditedViewUpdateState.compare_exchange_strong(state, EVU_IN_PROGRESS)) {
        L_TIMER_GetElapsed(&LastUpdateTime);
        // The frame drawn now also serves the ordinary requests for which the timer was running.
        if (timerRunning()) L_TIMER_Stop(s_pRefreshTimer);
        s_windowSpec.bExpedited = TRUE;
        T_VIEW_vHandleRefreshDisplay();
        s_windowSpec.bExpedited = FALSE;
        // A request made meanwhile keeps its state and its signal: another expedited frame follows.
        state = EVU_IN_PROGRESS;
        if (s_eExpeditedViewUpdateState.compare_exchange_strong(state, EVU_DONE)) restoreNormalPriority();
        return;
    }
    // The frame due when the timer fires covers this request as well.
    if (timerRunning()) return;
    const TICKS elapsed = now() - LastUpdateTime;
    if (elapsed < VIEW_REFRESH_INTERVAL_MS) {
        // Waits for the rest of the interval only: were it 100 with 30 already gone, the timer
        // would be set to 70.
        L_TIMER_Start(s_pRefreshTimer, VIEW_REFRESH_INTERVAL_MS - elapsed, 0, SEMA_TIMER_VIEW_UPDATE);
    } else {
        LastUpdateTime = now();
        T_VIEW_vHandleRefreshDisplay();
    }
}

// Serves the timer's signal. This is also the path that keeps the messages over a frozen picture
// up to date.
void T_VIEW_vHandleRefreshTimer(void) {
    if (s_pFrozenBitmap.load()) {
        drawFrozenFrame();
        return;
    }
    // This frame covers the requests made since the timer started, but not an expedited one: its
    // signal must survive, or the request would wait for an unrelated redraw.
    L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    // Checked after the clearing: a request made before it is seen here and signalled again, and
    // one made later brings its own signal.
    if (s_eExpeditedViewUpdateState.load() == EVU_REQUESTED) L_SEMA_Signal(SEMA_VIEW_UPDATE);
    LastUpdateTime = now();
    T_VIEW_vHandleRefreshDisplay();
}

// Draws one complete frame in the caller's task. The refresh is counted even if no page can be
// leased and nothing is drawn.
void T_VIEW_vHandleRefreshDisplay(void) {
    s_s32RefreshesSinceLastRequest++;
    BITMAP* b = leasePage();
    if (!b) return;
    // Both flags are cleared before the current layer is read. A switch after this point then
    // cancels the frame; in the opposite order a switch between the two steps would be forgotten.
    s_bViewChanged = FALSE;
    s_bViewUpdateCancelled = FALSE;

    s_windowSpec.currentLayer = T_VIEW_eCurrentLayer();
    LAYER_ITEM* background =
        s_windowSpec.currentLayer == NO_VIEW_PRIORITY ? nullptr : findShownChain(s_windowSpec.currentLayer);
    // A missing view may only be one already left: moving on from it would undo the newer choice.
    if (!background && T_VIEW_bFollowStoredView()) {
        s_windowSpec.currentLayer = T_VIEW_eCurrentLayer();
        if (s_windowSpec.currentLayer != NO_VIEW_PRIORITY)
            background = findShownChain(s_windowSpec.currentLayer);
    }
    if (!background) {
        // Without any view to move to, staying on no view ends here; anything else switches.
        const LAYER_ID missing = s_windowSpec.currentLayer;
        if (missing != NO_VIEW_PRIORITY || T_VIEW_eNextBackgroundLayer() != NO_VIEW_PRIORITY) {
            // A view chosen before its task registered it (the start's stored view: the chart
            // views come with the first GPS fix) is shown once it is, unless another is chosen.
            if (missing != NO_VIEW_PRIORITY && !T_VIEW_bIsLayerActive(missing)) T_VIEW_vAwaitView(missing);
            // This changes the current view, so the layer is read again. If that view cannot be
            // shown either, the frame is drawn without a background.
            T_VIEW_vSetNextBackgroundLayer();
            s_windowSpec.currentLayer = T_VIEW_eCurrentLayer();
            if (s_windowSpec.currentLayer != NO_VIEW_PRIORITY)
                background = findShownChain(s_windowSpec.currentLayer);
        }
    }

    LAYER_ITEM* overlays;
    // Without a background nothing covers the old contents of the page, so it is filled first and
    // the whole list is searched for overlays. With one, only the layers listed after it are
    // overlays.
    if (!background) {
        G_BMP_vSet(b, colour(kNoViewColour));
        overlays = T_VIEW_psLayerList();
    } else {
        U32 menu = NO_MENU;
        H_DATABASE_bFetchU32(FCC("CMNU"), &menu);
        const bool split = background->eSplit != SPLIT_FULL_WINDOW;
        // The head pane decides whether the view is split and in which direction. A cancel takes
        // effect after the pane being drawn.
        for (LAYER_ITEM* pane = background; pane; pane = pane->pSplit) {
            drawLayer(b, pane);
            if (split) decoratePane(b, menu, background->bHorizontalSplit);
            if (s_bViewUpdateCancelled.load()) break;
        }
        if (split) drawDivider(b, background);
        overlays = background->next;
    }

    // The disclaimer is shown without any overlay.
    if (s_windowSpec.currentLayer != STARTUP_CHART_DISCLAIMER) {
        for (LAYER_ITEM* c = overlays; c && !s_bViewUpdateCancelled.load(); c = c->next) {
            if (c->where_used == s_windowSpec.currentLayer || c->where_used == USED_BY_ALL) drawLayer(b, c);
        }
    }

    // A cancelled page may be half drawn, so it returns to the pool without being shown. The
    // header is freed in both cases.
    if (s_bViewUpdateCancelled.load())
        H_DISPLAY_vFreeDisplayBuffer(b->pBuffer);
    else
        H_DISPLAY_vDisplayBitmap(b);
    G_BUFFERS_vFreeFullScreenBitmapHeader(b);
}

// A full window gets the bitmap's whole clip area. In a horizontal split "left" means the upper
// pane. For columns 0 to 799, origin 0 and 50 percent the split is 400: left gets 0 to 397, right
// 403 to 799, and the divider fills the five columns between.
void T_VIEW_vSetupWindow(BITMAP* pBitmap, LAYER_ITEM* pLayer) {
    s_windowSpec.drawWindowType = pLayer->eSplit;
    WINDOW_LOCATION w = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight,
                         pBitmap->s32ClipBottom};
    if (pLayer->eSplit == SPLIT_LEFT_WINDOW || pLayer->eSplit == SPLIT_RIGHT_WINDOW) {
        const bool left = pLayer->eSplit == SPLIT_LEFT_WINDOW;
        if (pLayer->bHorizontalSplit) {
            const S32 s = splitRow(pBitmap->pixels_high, pLayer->s32SplitPercentage);
            if (left)
                w.s32ClipBottom = s + 3;
            else
                w.s32ClipTop = s - 3;
        } else {
            const S32 s = splitColumn(pBitmap->pixels_wide, pLayer->s32SplitPercentage);
            if (left)
                w.s32ClipRight = s - 3;
            else
                w.s32ClipLeft = s + 3;
        }
    }
    s_windowSpec.drawWindow = w;
}

BOOLEAN T_VIEW_bViewUpdateCancelled(void) {
    return s_bViewUpdateCancelled.load();
}

BOOLEAN T_VIEW_bViewChangedWhileRendering(void) {
    return s_bViewChanged.load();
}

// Reads and resets in one step, so a refresh counted at the same moment is neither lost nor
// reported twice.
S32 T_VIEW_s32RefreshesSinceLastRequest(void) {
    return s_s32RefreshesSinceLastRequest.exchange(0);
}

// Sets the cancel flag itself because the request below does not do so while an expedited frame is
// already requested or being drawn. The awaited view is forgotten first, as the new choice
// replaces it.
void T_VIEW_vMarkViewChanged(void) {
    T_VIEW_vForgetAwaitedView();
    s_bViewChanged = TRUE;
    s_bViewUpdateCancelled = TRUE;
    // The switch came first: the frame dropped here may already be the new view's.
    T_VIEW_vRequestExpeditedViewUpdate();
}

// Counts from column 0 to the pane's last column: a split at 400 gives 398, for columns 0 to 397.
S32 T_VIEW_s32SplitViewLeftWidth(const S32 s32ViewWidth, const S32 s32PositionPercent) {
    return splitColumn(s32ViewWidth, s32PositionPercent) - 2;
}

// For width 800 and a split at 400 this is 397, the columns 403 to 799.
S32 T_VIEW_s32SplitViewRightWidth(const S32 s32ViewWidth, const S32 s32PositionPercent) {
    return s32ViewWidth - splitColumn(s32ViewWidth, s32PositionPercent) - 3;
}

// Any type other than the right pane starts at the T_INFO origin, whatever the data box option
// says.
S32 T_VIEW_s32SplitViewClipLeft(const S32 s32ViewWidth, const S32 s32PositionPercent,
                                const SPLIT_WINDOW_TYPE eSplit) {
    if (eSplit == SPLIT_RIGHT_WINDOW) return splitColumn(s32ViewWidth, s32PositionPercent) + 3;
    return (S32)T_INFO_u32XOrigin();
}

S32 T_VIEW_s32SplitViewClipRight(const S32 s32ViewWidth, const S32 s32PositionPercent,
                                 const SPLIT_WINDOW_TYPE eSplit) {
    if (eSplit == SPLIT_LEFT_WINDOW) return splitColumn(s32ViewWidth, s32PositionPercent) - 3;
    return s32ViewWidth - 1;
}

// Draws the same icon for each direction and changes only the side of the anchor it lies on. The
// caller's point is left as it was, and other window types draw nothing.
void T_VIEW_vDrawArrow(BITMAP* pBitmap, SPLIT_WINDOW_TYPE eDirection, POINT* pAnchor) {
    POINT at = *pAnchor;
    switch (eDirection) {
        case SPLIT_FULL_WINDOW:
        case SPLIT_LEFT_WINDOW:
            at.x -= (PIXEL)G_ICON_u32GetWidth(&active_pane_icon);
            break;
        case SPLIT_RIGHT_WINDOW:
            break;
        default:
            return;
    }
    G_ICON_vPut(pBitmap, &active_pane_icon, &at);
}

void T_VIEW_vDrawPaneHighlight(BITMAP* pBitmap, const WINDOW_LOCATION* pWindow) {
    const S32 band = (S32)(sizeof kHighlightBand);
    const S32 left = pWindow->s32ClipLeft, right = pWindow->s32ClipRight;
    const S32 bottom = pWindow->s32ClipBottom, top = pWindow->s32ClipTop;
    // The band is 9 wide on each side, so a pane whose edges are less than 20 apart in either
    // direction gets no frame.
    if (right - left < 2 * band + 2 || top - bottom < 2 * band + 2) return;
    // Each step inwards takes a pixel off both sides: a pane 398 wide has an outline of 380 at
    // inset 9.
    auto outline = [&](S32 inset, COLOR c) {
        POINT a = {left + inset, bottom + inset};
        G_BOX_vDraw(pBitmap, c, &a, (U32)(right - left + 1 - 2 * inset), (U32)(top - bottom + 1 - 2 * inset));
    };
    auto line = [&](S32 x1, S32 y1, S32 x2, S32 y2) {
        POINT a = {x1, y1}, b = {x2, y2};
        G_LINE_vDraw(pBitmap, colour(kHighlightBevel), &a, &b);
    };
    for (S32 i = 0; i < band; i++) outline(i, colour(kHighlightBand[i]));
    const S32 in = band - 1;
    // The bevel recolours the band's outer bottom and right edges and its inner left and top
    // edges, so it has to be drawn after the outlines.
    line(left, bottom, right, bottom);
    line(right, bottom, right, top);
    line(left + in, bottom + in, left + in, top - in);
    line(left + in, top - in, right - in, top - in);
    outline(band, colour(kHighlightInner));
}

/*
 * Draws one frame of the magnified sonar view, either with an unmagnified strip at its right or,
 * beside the flasher, without it. The main drawing function copies the main and zoom windows,
 * turns stored widths into column positions, then paints pictures, fish, band marker, scales,
 * level label, depth lines and real-time strips in that order. The order matters: later parts
 * cover earlier ones, and vDrawDepthScale leaves positions in g_sHistory that the level icon and
 * the frequency label read afterwards. Rows count upwards, so the deepest sample lies on row 0.
 */
#include "history/t_n_history_renderzoom.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <array>

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "history/t_n_history.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_scale.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"

const char* const ZoomLevelList[6] = {"2x", "4x", "6x", "8x", "10x", "12x"};

namespace {

// Zoom-level icons: a 3 x 5 digit and a 3 x 3 "x", four pixels per dot, white on black.
constexpr int kIconW = 32, kIconH = 24, kDot = 4;
// Values of the four-bit icon pixels. zoomIcon writes only the first two, so no pixel takes the
// transparent value.
constexpr U8 kIconBlack = 0, kIconWhite = 4, kIconTransparent = 15;
// The digits 2, 4, 6 and 8 in the order of the zoom levels, each with its top row first.
const char* const kDigitRows[4][5] = {{"111", "001", "111", "100", "111"},
                                      {"101", "101", "111", "001", "001"},
                                      {"111", "100", "111", "101", "111"},
                                      {"111", "101", "111", "101", "111"}};
const char* const kTimesRows[3] = {"101", "010", "101"};

using IconPixels = std::array<U8, kIconW * kIconH / 2>;

// Paints the icon of one level (0 to 3) pixel by pixel and packs two pixels into a byte, the even
// one in the high half. For x = 3, y = 2 the digit's dot (0, 0) is looked up, and pixel 2 * 32 + 3
// = 67 goes into the low half of byte 33. The tests x >= 3 and y >= 2 are needed because integer
// division rounds towards zero: x = 0 would otherwise count as dot column 0.
IconPixels zoomIcon(int level) {
    IconPixels out{};
    for (int i = 0; i < kIconW * kIconH; i++) {
        const int x = i % kIconW, y = i / kIconW;
        U8 v = kIconBlack;
        const int dx = (x - 3) / kDot, dy = (y - 2) / kDot;
        if (x >= 3 && y >= 2 && dx < 3 && dy < 5 && kDigitRows[level][dy][dx] == '1') v = kIconWhite;
        const int tx = (x - 18) / kDot, ty = (y - 10) / kDot;
        if (x >= 18 && y >= 10 && tx < 3 && ty < 3 && kTimesRows[ty][tx] == '1') v = kIconWhite;
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

// The icons below keep pointers into these arrays, so the arrays need static lifetime too.
const IconPixels kZoomPixels[4] = {zoomIcon(0), zoomIcon(1), zoomIcon(2), zoomIcon(3)};
const ICON kZoomIcons[4] = {
    {kZoomPixels[0].data(), &kIconTransparent, kIconW, kIconH, ICON_TRANSPARENT_COLOR},
    {kZoomPixels[1].data(), &kIconTransparent, kIconW, kIconH, ICON_TRANSPARENT_COLOR},
    {kZoomPixels[2].data(), &kIconTransparent, kIconW, kIconH, ICON_TRANSPARENT_COLOR},
    {kZoomPixels[3].data(), &kIconTransparent, kIconW, kIconH, ICON_TRANSPARENT_COLOR},
};

constexpr U32 kRows = 480;
// One value per screen row for the strip and for the zoom picture. Both are overwritten on each
// draw, so the view must not be drawn from two tasks at once.
U8 u8RtsValues[kRows];
U8 u8ZoomRtsValues[kRows];

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

void vline(BITMAP* pBitmap, COLOR c, S32 x, S32 y1, S32 y2) {
    // Callers pass clamped ends, which can cross when a marker lies wholly off the screen; nothing
    // is drawn then.
    if (y2 < y1) return;
    POINT a = {x, y1}, b = {x, y2};
    G_LINE_vDraw(pBitmap, c, &a, &b);
}

void filled(BITMAP* pBitmap, COLOR c, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(pBitmap, c, &at, w, h);
}

// Reads a database value, or gives the fallback when the fetch fails. The array parameter accepts
// only keys of four characters plus the terminator.
U32 fetchU32(const char (&key)[5], U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : fallback;
}

bool iceMode() {
    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    return ice;
}

// A label: the box from (x, y), the text 3 (or 5) pixels in from its lower left corner.
void labelAt(BITMAP* pBitmap, const FONT_DEF* f, const char* text, S32 x, S32 y, U32 width, U32 height,
             S32 inset) {
    T_N_HISTORY_vDrawLabelBox(pBitmap, x, y, width, height);
    POINT at = {x + inset, y + 3};
    G_STRING_vPut(pBitmap, colour(35), &at, f, text);
}

// The zoom depth scale in bottom lock: a divider and the band's extent above the bottom and the
// bottom itself ("0").
void vDrawBottomZoomDepthScale(BITMAP* pBitmap, S32 line, U32 upperDigits, U32 above, U32 below, bool onLeft,
                               S32 clipLeft, const char* zero) {
    // The divider is three columns wide, with line as its rightmost column.
    vline(pBitmap, colour(35), line, 0, 479);
    vline(pBitmap, colour(131), line - 1, 0, 479);
    vline(pBitmap, colour(35), line - 2, 0, 479);
    const FONT_DEF* f = T_N_HISTORY_pLabelFont(21);
    const S32 A = (S32)G_FONTS_u32GetAscenderHeight(f);
    // Clamped while still signed: a font with a large A would otherwise turn into a huge unsigned
    // height.
    const U32 height = (U32)std::max(0, 32 - A);
    char narrow[16], text[40];
    snprintf(narrow, sizeof narrow, "%u", (unsigned)upperDigits);
    T_N_HISTORY_vLabelText(text, sizeof text, narrow);
    auto put = [&](const char* t, S32 y) {
        const U32 tw = G_STRING_u32GetWidth(f, t);
        const S32 x = onLeft ? clipLeft : line - 7 - (S32)tw;
        labelAt(pBitmap, f, t, x, y, tw + 5, height, 3);
    };
    // This is row 450 + A, where vDrawDepthScale puts its upper number when there is no top
    // offset.
    put(text, 478 - (28 - A));
    const U32 span = above + below;
    // The bottom lies at the share of the band that is below it: 300 above and 100 below give row
    // 100 * 480 / 400 = 120, and the box is centred there. An empty band has no such row and would
    // divide by zero.
    if (span) put(zero, (S32)(below * 480 / span) - (30 - A) / 2);
}

}  // namespace

const ICON* const s_p2DZoomIconList[4] = {&kZoomIcons[0], &kZoomIcons[1], &kZoomIcons[2], &kZoomIcons[3]};

// The reserve is what the strip and its real-time column take from the right of the screen. For U
// = 320 and w = 66 it is 383: the strip's picture fills columns 417 to 733, its real-time column
// starts at 734, and a three-column divider takes 414 to 416. The 3 is subtracted because the
// divider comes out of the strip's picture, not out of the zoom's share.
ZOOM_VIEW_GEOMETRY T_N_HISTORY_sZoomGeometry(LAYER_ID eLayer, U32 u32UnZoomedWidth, U32 u32RtsWidth) {
    ZOOM_VIEW_GEOMETRY g;
    g.u32UnZoomedWidth = eLayer == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ? 0 : u32UnZoomedWidth;
    g.u32RtsWidth = u32RtsWidth;
    g.u32Reserve = u32RtsWidth ? g.u32UnZoomedWidth + u32RtsWidth - 3 : g.u32UnZoomedWidth;
    return g;
}

// Converts the locked band to rows of the strip. With the main window at 0 to 1000, the bottom at
// 600, 100 above and 50 below, the rows are 168, 192 and 240. The 64-bit signed arithmetic lets a
// bottom deeper than the main window give negative rows instead of wrapping; the caller has to
// clip them.
ZOOM_MARKER_ROWS T_N_HISTORY_sBottomLockMarkerRows(U32 u32MainUpper, U32 u32MainLower, U32 u32Depth,
                                                   U32 u32Above, U32 u32Below) {
    if (u32MainLower == u32MainUpper) return {-1, -1, -1};
    const S64 span = (S64)u32MainLower - (S64)u32MainUpper;
    const S64 L = u32MainLower, D = u32Depth;
    ZOOM_MARKER_ROWS r;
    r.s32Bottom = (S32)((L - D - (S64)u32Below) * 480 / span);
    r.s32Zero = (S32)((L - D) * 480 / span);
    r.s32Top = r.s32Zero + (S32)((S64)u32Above * 480 / span);
    return r;
}

// The early returns all come before the first drawing call, so a frame that can't be shown leaves
// the bitmap as it was. The layer in the window specification decides between the full view and
// the pane beside the flasher.
void T_N_HISTORY_vDrawZoomSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    const LAYER_ID layer = s.currentLayer;
    const bool flasherPane = layer == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY;
    char zero[8];
    T_N_HISTORY_vLabelText(zero, sizeof zero, "0");

    SONAR_SNAPSHOT main, zoom;
    if (!T_N_HISTORY_bTakeTwoWindowSnapshot(layer, 0, 1, s.bExpedited, &main, &zoom)) return;
    const HISTORY_STATE& h = g_sHistory;
    const BEAM zoomBeam = zoom.Window.Beam;
    // The combined picture takes its depth from the store of beam 1. A beam without a store leaves
    // the pointer null, and the bottom then counts as depth 0.
    const BEAM zoomTSUtoUse = zoomBeam == BEAM_COMBINED_2D ? 1 : zoomBeam;
    const FULL_SCREEN_TSU* zoomStore =
        zoomTSUtoUse < STORED_BEAMS ? h.sBeamInfo[zoomTSUtoUse].pTSUStore : nullptr;
    const bool bottomLock = main.bBottomLockZoom;

    const float defaultMultiplier = iceMode() ? 1.0f : 0.0f;
    // Each layout has its own keys for width and multiplier. A resulting width of 0 means no
    // real-time columns, which the tests of W below rely on.
    const U32 w =
        flasherPane ? T_N_HISTORY_u32RtsStripWidth(fetchU32("SFRW", 66),
                                                   T_N_HISTORY_fRtsMultiplier(FCC("SFRT"), defaultMultiplier),
                                                   nullptr, nullptr)
                    : T_N_HISTORY_u32RtsStripWidth(fetchU32("SZRW", 66),
                                                   T_N_HISTORY_fRtsMultiplier(FCC("SZRT"), defaultMultiplier),
                                                   nullptr, nullptr);
    const ZOOM_VIEW_GEOMETRY g = T_N_HISTORY_sZoomGeometry(layer, fetchU32("SSZW", 320), w);
    const S32 U = (S32)g.u32UnZoomedWidth, S = (S32)g.u32Reserve, W = (S32)w;
    const bool onLeft = flasherPane;
    const S32 clipLeft = s.drawWindow.s32ClipLeft;

    WINDOW_LOCATION cursor = s.drawWindow;
    // Ends the cursor window where the right real-time column begins.
    cursor.s32ClipRight = 800 - W;
    T_N_HISTORY_vSetCursorWindow(&cursor);

    const SONAR_WINDOW& M = main.Window;
    const SONAR_WINDOW& Z = zoom.Window;
    // Both spans are divisors further down, in the marker rows and in the box around the band.
    if (M.u32UpperDigits == M.u32LowerDigits || M.u32UpperSample == M.u32LowerSample) return;
    // In bottom lock the zoom window's upper and lower values are distances above and below the
    // bottom, not depths from the surface.
    if (bottomLock && Z.u32UpperSample == 0) return;
    // An unzoomed width read back from storage may leave no room for the zoom picture.
    const S32 zoomRight = 796 - S - W;
    // Remembers the last rejected width so that the message appears once per width and not on
    // every frame. With U = 700 and w = 66 the reserve is 763 and zoomRight is -33, which is
    // rejected.
    static S32 s_s32LastOddWidth = -1;
    if (zoomRight < std::max(0, clipLeft)) {
        if (U != s_s32LastOddWidth) log_me("zoom view: unzoomed width %d leaves no zoom picture\n", U);
        s_s32LastOddWidth = U;
        return;
    }

    // Both updates precede the drawing from the histories. Without a strip the main window needs
    // none.
    if (U != 0) T_N_HISTORY_vUpdateIfTriggered(&main, s.bExpedited, (U32)U, FALSE);
    T_N_HISTORY_vUpdateIfTriggered(&zoom, s.bExpedited, (U32)(797 - S), bottomLock);

    // Beside the flasher U is 0, so w = 66 gives S = 63 and the range 737 to 733, which is empty;
    // the test skips it.
    if (S != 0 && 800 - S <= 799 - W)
        vDrawSonarWindow(pBitmap, &main.Window, (U32)(800 - S), (U32)(799 - W), kRows, main.unitsDepth, 0,
                         main.bPescal, FALSE);

    // Beside the flasher the picture starts at the pane's edge.
    const S32 zoomLeft = flasherPane ? std::max(0, clipLeft) : 0;
    // The count includes both ends: columns 0 to 347 are 348 columns.
    vCopyHistoryToBitmap(pBitmap, &zoom.Window.ScreenHistory, (U32)(zoomRight - zoomLeft + 1),
                         (U32)zoomRight);

    if (main.bPescal) {
        HISTORY_STATE& hs = g_sHistory;
        if (bottomLock) {
            // Fish in bottom lock are placed relative to the bottom, so the depth store is
            // required here as well as the fish history.
            if (zoomBeam < HISTORY_BEAMS && zoomStore)
                S_PESCAL_vDrawBottomLockFishHistory(
                    pBitmap, &hs.sBeamInfo[zoomBeam].FishHistory, zoomStore, (PIXEL)zoomLeft,
                    (PIXEL)(796 - S), kRows, Z.u32UpperSample, Z.u32LowerSample, main.unitsDepth, colour(35));
        } else {
            auto fish = [&](BEAM b) {
                S_PESCAL_vDrawStandardFishHistory(pBitmap, &hs.sBeamInfo[b].FishHistory, (PIXEL)zoomLeft,
                                                  (PIXEL)zoomRight, 0, 479, Z.u32UpperSample,
                                                  Z.u32LowerSample, main.unitsDepth, colour(35), 0);
            };
            // The combined picture shows the fish of both beams, one set over the other.
            if (zoomBeam == BEAM_COMBINED_2D) {
                fish(0);
                fish(1);
            } else if (zoomBeam < STORED_BEAMS) {
                fish(zoomBeam);
            }
        }
    }

    // The band around the bottom that the zoom shows in bottom lock.
    U32 bandStart = Z.u32UpperSample, bandEnd = Z.u32LowerSample;
    // Outside bottom lock the band is simply the zoom window's sample range, and these rows stay
    // unused.
    ZOOM_MARKER_ROWS rows = {-1, -1, -1};
    if (bottomLock) {
        U32 D = 0;
        if (zoomStore) {
            // The lock keeps the column index and the depth read through it consistent with each
            // other.
            L_MUTEX_LockWait(RES_TSU);
            // The newest column is the one before the next free one, or the one after it when
            // scrolling is reversed. Adding the column count before subtracting 1 keeps the
            // unsigned value from wrapping when next is 0.
            const U32 next = zoomStore->u32NextFreeColumn % TSU_STORE_COLUMNS;
            const U32 newest = main.bReverseScroll ? (next + 1) % TSU_STORE_COLUMNS
                                                   : (next + TSU_STORE_COLUMNS - 1) % TSU_STORE_COLUMNS;
            D = zoomStore->aTsuStore[newest].u32SmoothedDepthInSamples;
            L_MUTEX_Unlock(RES_TSU);
        }
        const U32 ZU = Z.u32UpperSample, ZL = Z.u32LowerSample;
        rows = T_N_HISTORY_sBottomLockMarkerRows(M.u32UpperSample, M.u32LowerSample, D, ZU, ZL);
        // With the bottom at 600, 100 above and 50 below, the band is 500 to 650. For a bottom at
        // 60 the start stops at 0 but the end becomes 150, so the band keeps its full length.
        bandStart = D < ZU ? 0 : D - ZU;
        bandEnd = bandStart + ZU + ZL;
        const S32 B = rows.s32Bottom, P = rows.s32Top, Zr = rows.s32Zero;
        const S32 mx = 786 - W;
        // Each end cap is drawn only when that end of the band is on the screen; a bracket without
        // a cap runs on past the edge.
        if (B > 2) {
            filled(pBitmap, colour(35), mx, B - 3, 14, 4);
            filled(pBitmap, colour(131), mx + 1, B - 2, 12, 2);
        }
        if (P <= 478) {
            filled(pBitmap, colour(35), mx, P, 14, 4);
            filled(pBitmap, colour(131), mx + 1, P + 1, 12, 2);
        }
        const S32 lo = std::max(B, 0);
        for (S32 x = 794 - W; x < 799 - W; x++) vline(pBitmap, colour(35), x, lo, std::min(P, 478));
        for (S32 x = 795 - W; x < 798 - W; x++) vline(pBitmap, colour(131), x, lo + 1, std::min(P, 479) - 1);
        // Near or beyond the screen's edges the "0" is left out.
        if (Zr >= 10 && Zr <= 478) {
            const FONT_DEF* f = T_N_HISTORY_pLabelFont(14);
            const U32 tw = G_STRING_u32GetWidth(f, zero);
            const U32 bh = (U32)std::max<S32>(
                1, (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetAscenderHeight(f) + 4);
            labelAt(pBitmap, f, zero, 795 - W - (S32)(tw + 5), Zr - (S32)bh / 2, tw + 5, bh, 3);
        }
    }

    // The box around the magnified band in the unzoomed strip.
    if (U != 0 && Z.u32UpperDigits < M.u32LowerDigits && M.u32LowerDigits > M.u32UpperDigits) {
        // Scales the zoom's depth range to the strip's rows: 40 to 60 within 0 to 100 gives a
        // height of 96 and a base of row 192. A zoom that reaches deeper than the main window is
        // held at row 0.
        const S64 span = (S64)M.u32LowerDigits - (S64)M.u32UpperDigits;
        const S64 height = ((S64)Z.u32LowerDigits - (S64)Z.u32UpperDigits) * 480 / span;
        S64 base = ((S64)M.u32LowerDigits - (S64)Z.u32LowerDigits) * 480 / span;
        if (base < 0) base = 0;
        const S32 bw = W ? U - 4 : U + 1;
        const COLOR frame[4] = {colour(35), colour(131), colour(131), colour(35)};
        // Four nested frames, each one pixel further in, make one thick outlined border. The loop
        // stops before a small box would get a zero or negative size.
        for (S32 i = 0; i < 4; i++) {
            const S64 fw = bw - 2 * i, fh = height - 2 * i;
            if (fw <= 0 || fh <= 0) break;
            const POINT at = {799 - S + i, (S32)base + i};
            G_BOX_vDraw(pBitmap, frame[i], &at, (U32)fw, (U32)fh);
        }
    }

    if (!flasherPane && U != 0)
        vDrawDepthScale(pBitmap, (U32)(800 - S), (U32)(799 - W), M.u32UpperDigits, M.u32LowerDigits, kRows, 0,
                        M.bManualDepthRange, FALSE, FALSE);

    // Moves the zoom's scale left of its real-time column: for S = 383 and W = 66 its divider ends
    // at column 349.
    const S32 o = W ? W + 1 : 0;
    if (bottomLock)
        vDrawBottomZoomDepthScale(pBitmap, 799 - S - o, Z.u32UpperDigits, Z.u32UpperSample, Z.u32LowerSample,
                                  onLeft, clipLeft, zero);
    else
        vDrawDepthScale(pBitmap, (U32)std::max(0, clipLeft), (U32)(799 - S - o), Z.u32UpperDigits,
                        Z.u32LowerDigits, kRows, 0, Z.bManualDepthRange, FALSE, onLeft);

    // The zoom level.
    U32 level = main.u32ZoomLevel;
    // As with the width, an unknown level is logged once until a different one turns up.
    static U32 s_u32LastOddLevel = 0;
    if (level >= 6 && level != s_u32LastOddLevel) {
        s_u32LastOddLevel = level;
        log_me("zoom level %u unknown, shown as %s\n", (unsigned)level, ZoomLevelList[0]);
    }
    if (level >= 6) level = 0;
    if (flasherPane) {
        if (!bottomLock) {
            // There are only four icons, so higher levels use the last one instead of reading past
            // the list.
            const ICON* icon = s_p2DZoomIconList[level < 4 ? level : 3];
            const POINT at = {(S32)h.u32Flasher2DZoomIconX + 10, 480 - (S32)G_ICON_u32GetHeight(icon)};
            G_ICON_vPut(pBitmap, icon, &at);
        }
    } else {
        const FONT_DEF* f = T_N_HISTORY_pLabelFont(bottomLock ? 17 : 21);
        char text[40];
        T_N_HISTORY_vLabelText(text, sizeof text, bottomLock ? "Bottom Lock" : ZoomLevelList[level]);
        const S32 A = (S32)G_FONTS_u32GetAscenderHeight(f);
        const S32 y = 478 - ((S32)G_FONTS_u32GetHeight(f) - A);
        // With the data boxes on, the label starts beside them, overlapping their edge by three
        // pixels.
        const S32 x = main.eDataBoxOption == DATA_BOXES_ON ? T_INFO_nBoxWidth_SonarView(y, 479) - 3 : 0;
        const U32 tw = G_STRING_u32GetWidth(f, text);
        labelAt(pBitmap, f, text, std::max(0, x), y, tw + 10, (U32)std::max(1, 480 - y), 5);
    }

    if (flasherPane)
        vDrawDepthLines(pBitmap, main.u32DepthLines, (U32)std::max(0, clipLeft), (U32)(799 - W), kRows, 0,
                        Z.u32UpperDigits, Z.u32LowerDigits, TRUE);
    else
        vDrawDepthLines(pBitmap, main.u32DepthLines, 0, (U32)(796 - S - o), kRows, 0, Z.u32UpperDigits,
                        Z.u32LowerDigits, FALSE);

    if (W != 0) {
        // The strips' width is the zoom view's own, their style the 2D window's: a style that draws
        // nothing (the 2D RTS off, as in ice mode) or no RTS beam would leave the previous view's
        // pixels in the reserved columns, so they get the background first.
        const COLOR background = h.BackGroundColor;
        if (U != 0) filled(pBitmap, background, 800 - W, 0, w, kRows);
        filled(pBitmap, background, 798 - S - W, 0, w, kRows);
        if (main.RTSBeam < STORED_BEAMS) {
            T_N_HISTORY_vFillRtsValues(u8RtsValues, main.RTSBeam, M.u32UpperSample, M.u32LowerSample,
                                       RTS_SOURCE_PLAYBACK);
            // Uses the band and not the zoom window's own values, which in bottom lock are no
            // depths. The column's rows thus match the picture beside it.
            T_N_HISTORY_vFillRtsValues(u8ZoomRtsValues, main.RTSBeam, bandStart, bandEnd,
                                       RTS_SOURCE_PLAYBACK);
            if (U != 0)
                T_N_HISTORY_vDrawRtsStyle(pBitmap, u8RtsValues, main.u32RTSWidth, (U32)(800 - W), w,
                                          main.s8RtsGain);
            T_N_HISTORY_vDrawRtsStyle(pBitmap, u8ZoomRtsValues, main.u32RTSWidth, (U32)(798 - S - W), w,
                                      main.s8RtsGain);
        }
        // Must follow the fills: the zoom's real-time column covers 349 to 414 for S = 383, and
        // 414 belongs to this divider.
        vline(pBitmap, colour(35), 797 - S, 0, 480);
        vline(pBitmap, colour(131), 798 - S, 0, 480);
        vline(pBitmap, colour(35), 799 - S, 0, 480);
    }

    // Has to come after the scales, since u32ScaleBoxLeft holds what the last vDrawDepthScale call
    // stored.
    if (!flasherPane)
        T_N_HISTORY_vDrawSonar2DFreqency(pBitmap, T_INFO_u32XOrigin(),
                                         (U32)std::max(0, s.drawWindow.s32ClipBottom), h.u32ScaleBoxLeft,
                                         T_N_HISTORY_u32LabelChirpType());
}

// The line is drawn last so that the zoom picture can't cover it.
void T_N_HISTORY_vDrawZoomSonarFlasherSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_N_HISTORY_vDrawZoomSonar(pBitmap, psWindowSpec);
    T_N_HISTORY_vDrawVerticalLine(pBitmap, 0);
}

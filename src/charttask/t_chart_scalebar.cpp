#include "charttask/t_chart_scalebar.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "history/t_n_history_cursor.h"
#include "menu/t_info.h"
#include "menu/t_info_layers.h"
#include "nav/t_nav.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_zql.h"
#include "runtime/h_database.h"
#include "runtime/model.h"

namespace {

constexpr U32 kBacking = 128, kLine1 = 104, kLine2 = 105, kLabelBack = 238, kLabelText = 35;
constexpr U8 kBackingAlpha = 51;
constexpr S32 kFirstScale = 8, kLastScale = 25;
constexpr U32 kLabelBytes = 64;
// Between the readouts' top and a bar raised above them, and between the boat symbol and a label.
constexpr S32 kOverlayGap = 6;
// Half the box the boat symbol takes about the boat, turned any way (26 pixels long), with the gap.
constexpr S32 kBoatHalf = 18 + kOverlayGap;

void vBox(BITMAP* b, U32 colour, S32 x, S32 y, S32 w, S32 h, bool alpha = false) {
    if (w <= 0 || h <= 0) return;
    const POINT at = {x, y};
    if (alpha)
        G_BOX_vDrawFilledAlpha(b, COLOR_colEntry(colour), &at, (U32)w, (U32)h, kBackingAlpha);
    else
        G_BOX_vDrawFilled(b, COLOR_colEntry(colour), &at, (U32)w, (U32)h);
}

void vLine(BITMAP* b, U32 colour, S32 x0, S32 y0, S32 x1, S32 y1) {
    POINT p = {x0, y0}, q = {x1, y1};
    G_LINE_vDraw(b, COLOR_colEntry(colour), &p, &q);
}

// The row's number and its unit in the current language, wide in a Unicode language.
void vLabel(const SCALE_BAR_LENGTHS* row, char (&text)[kLabelBytes]) {
    memset(text, 0, sizeof text);
    U_WSTRING_vAscii2Unicode(text, row->sNumber, kLabelBytes - 2, FALSE);
    const int lang = nCurrentLanguage();
    if (row->sUnits && lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES)
        U_WSTRING_vw_strncat(text, row->sUnits[lang], kLabelBytes / 2 - 2, FALSE);
}

// The bar's row, or none outside the table's scales.
const SCALE_BAR_LENGTHS* pRow(const NAV_VIEW_INFO* pNVI) {
    if (pNVI->nChartScale < kFirstScale || pNVI->nChartScale > kLastScale) return nullptr;
    return T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
}

const char* pText(const char* const* table) {
    if (!table) return nullptr;
    const int lang = nCurrentLanguage();
    return table[lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0];
}

// One status line: its box and the text in it, the box's right column r + 3, its lower row bottom.
void vStatusLine(BITMAP* b, const FONT_DEF* font, const char* text, S32 w, S32 h, S32 r, S32 bottom) {
    vBox(b, kLabelBack, r - w - 4, bottom, w + 8, h);
    POINT at = {r - w, bottom + 4};
    G_STRING_vPut(b, COLOR_colEntry(kLabelText), &at, font, text);
}

// The status lines as last drawn, each with everything its pixels depend on. A pane refreshed
// unchanged puts a line's few thousand pixels back instead of laying out and drawing its text again;
// only a line drawn wholly inside its box is kept (taken from a page of the same geometry with
// nothing else on it). View task only.
struct StatusBox {
    const FONT_DEF* font = nullptr;
    std::string text;
    int lang = -1;
    COLOR back = 0, fore = 0;
    S32 r = 0, bottom = 0, h = 0;
    BITMAP page{};  // the geometry, without the buffer
    S32 w = 0;
    bool kept = false;        // else the line is drawn each time
    std::vector<U16> pixels;  // (w + 8) x h, from the lower row up
    U32 used = 0;
};
constexpr int kStatusBoxes = 8;
StatusBox s_StatusBoxes[kStatusBoxes];
U32 s_u32StatusUse = 0;
std::vector<U32> s_StatusScratch;

auto tGeometry(const BITMAP& b) {
    return std::tie(b.pixels_wide, b.pixels_high, b.s32ClipLeft, b.s32ClipTop, b.s32ClipRight,
                    b.s32ClipBottom, b.pixels_wide_full_screen, b.pixels_high_full_screen,
                    b.s32ClipLeft_full_screen, b.s32ClipTop_full_screen, b.s32ClipRight_full_screen,
                    b.s32ClipBottom_full_screen, b.__u32PixelWidthOfBuffer, b.__u32PixelHeightOfBuffer);
}

size_t textBytes(const char* text) {
    return U_WSTRING_bIsUnicodeLanguage() ? 2 * (size_t)U_WSTRING_u32w_strlen(text, FALSE) : strlen(text);
}

// Draws the line alone on a scratch page of the bitmap's geometry, twice over different grounds: kept
// when both leave everything outside the box as it was and agree inside it.
void vKeepAlone(const BITMAP* page, StatusBox* e, const char* text) {
    const size_t words = (size_t)page->__u32PixelWidthOfBuffer * page->__u32PixelHeightOfBuffer / 2;
    if (s_StatusScratch.size() < words) s_StatusScratch.assign(words, 0);
    BITMAP b = *page;
    b.pBuffer = s_StatusScratch.data();
    const S32 bw = e->w + 8, x0 = e->r - e->w - 4, rows = (S32)page->__u32PixelHeightOfBuffer;
    const S32 top = b.pixels_high_full_screen - 1 - e->bottom;  // physical row of the box's lower row
    e->pixels.assign((size_t)bw * (size_t)e->h, 0);
    for (U16 ground : {(U16)0x0821, (U16)0xF7BE}) {
        U16* px = reinterpret_cast<U16*>(b.pBuffer);
        std::fill(px, px + 2 * words, ground);
        vStatusLine(&b, e->font, text, e->w, e->h, e->r, e->bottom);
        for (S32 row = 0; row < rows; row++) {
            const U16* line = G_PIXEL_pu16Physical(&b, 0, row);
            const bool inRows = row <= top && row > top - e->h;
            for (S32 x = 0; x < (S32)b.__u32PixelWidthOfBuffer; x++) {
                if (inRows && x >= x0 && x < x0 + bw) {
                    U16& kept = e->pixels[(size_t)(top - row) * (size_t)bw + (size_t)(x - x0)];
                    if (ground == 0x0821)
                        kept = line[x];
                    else if (kept != line[x])
                        return;
                } else if (line[x] != ground) {
                    return;
                }
            }
        }
    }
    e->kept = true;
}

// A status line from the kept boxes, drawn and kept anew when none matches.
void vStatusLineKept(BITMAP* b, const FONT_DEF* font, const char* text, S32 h, S32 r, S32 bottom) {
    const size_t bytes = textBytes(text);
    const int lang = nCurrentLanguage();
    const COLOR back = COLOR_colEntry(kLabelBack), fore = COLOR_colEntry(kLabelText);
    StatusBox* hit = nullptr;
    StatusBox* oldest = &s_StatusBoxes[0];
    for (StatusBox& e : s_StatusBoxes) {
        if (e.font == font && e.lang == lang && e.back == back && e.fore == fore && e.r == r &&
            e.bottom == bottom && e.h == h && e.text.size() == bytes &&
            memcmp(e.text.data(), text, bytes) == 0 && tGeometry(e.page) == tGeometry(*b)) {
            hit = &e;
            break;
        }
        if (e.used < oldest->used) oldest = &e;
    }
    if (!hit) {
        hit = oldest;
        *hit = StatusBox{};
        hit->font = font;
        hit->text.assign(text, bytes);
        hit->lang = lang;
        hit->back = back;
        hit->fore = fore;
        hit->r = r;
        hit->bottom = bottom;
        hit->h = h;
        hit->page = *b;
        hit->page.pBuffer = nullptr;
        hit->w = (S32)G_STRING_u32GetWidth(font, text);
        const S32 x0 = r - hit->w - 4;
        if (x0 >= b->s32ClipLeft && r + 3 <= b->s32ClipRight && bottom >= b->s32ClipBottom &&
            bottom + h - 1 <= b->s32ClipTop && h > 0)
            vKeepAlone(b, hit, text);
    }
    hit->used = ++s_u32StatusUse;
    if (!hit->kept) {
        vStatusLine(b, font, text, hit->w, h, r, bottom);
        return;
    }
    const S32 bw = hit->w + 8, x0 = r - hit->w - 4;
    for (S32 j = 0; j < h; j++)
        memcpy(G_PIXEL_pu16Logical(b, x0, bottom + j), &hit->pixels[(size_t)j * (size_t)bw], (size_t)bw * 2);
}

}  // namespace

const FONT_DEF* T_CHART_pAnnotationFont(void) {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}

void T_CHART_vScaleBarGeometry(S32 nPixelsPerMMM, U32 u32Meters, S32 nCenterYMM, S32 nYPosition,
                               S32* pnLength, S32* pnY0) {
    const U32 s = U_NAV_u16ScalingMMPerKm(nCenterYMM);
    const U32 r = (((U32)nPixelsPerMMM * u32Meters + 512u) >> 10) * s + (1u << 19);
    *pnLength = (S32)(r >> 20);
    *pnY0 = nYPosition - (S32)(r >> 21);
}

void T_CHART_vRenderChartScale(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition, const FONT_DEF* pFont) {
    if (U_CHART_GENERIC_bIsPOSMode()) return;
    const SCALE_BAR_LENGTHS* row = pRow(pNVI);
    if (!row || !pFont) return;
    S32 l = 0, y0 = 0;
    T_CHART_vScaleBarGeometry(pNVI->nPixelsPerMMM, row->nMeters, pNVI->ptCenterMM.y, nYPosition, &l, &y0);
    char text[kLabelBytes];
    vLabel(row, text);
    const S32 h = (S32)G_FONTS_u32GetCoreHeight(pFont), w = (S32)G_STRING_u32GetWidth(pFont, text);
    BITMAP* b = pNVI->pBitmap;
    const S32 below = nYPosition - y0;  // rows of the bar under its middle
    const S32 paneTop = b->s32ClipTop, paneBottom = b->s32ClipBottom;
    // The label's lower row for a bar centred on the row y.
    auto labelBottom = [&](S32 y) { return y - h / 2 - 1; };
    S32 x = nXPosition, y = nYPosition, readoutsTop = paneBottom - 1;
    // The outlined readouts written onto the picture at its left edge: the bar stays at the edge and
    // rises above them, whole when it fits below the pane's top, else at least its label. Their top
    // follows the rows shown, never the width of the values in them, so the bar stays put while they
    // change.
    if (S32 top = 0, right = 0; T_INFO_eDataBoxOption() == DATA_BOXES_OVERLAY && nXPosition < 160 &&
                                T_INFO_bOverlayExtent(U_VIEW_eCurrentView(), &top, &right)) {
        const S32 whole = top + kOverlayGap + 1 + below, highest = paneTop - (l - below);
        const S32 label = top + kOverlayGap + h / 2 + 1;
        if (labelBottom(label) + h - 1 <= paneTop) {
            readoutsTop = top + kOverlayGap - 1;
            y = std::max({y, std::min(whole, highest), label});
        } else {
            // Readouts up to the top (none of the chart panes' sets reach that high): beside them.
            x = right + kOverlayGap;
        }
    }
    // The data-box column holds the edge between the bar's heights.
    const S32 beside = x;
    auto shifted = [&](S32 yc) {
        const S32 bar = yc - below;
        if (T_INFO_eDataBoxOption() == DATA_BOXES_ON && nXPosition < 160)
            return nXPosition + T_INFO_nBoxWidth_TrackChartView(bar - 1, bar + l + 1);
        return beside;
    };
    x = shifted(y);
    // The boat symbol: a label that would cover it moves with its bar to the nearer side of it that
    // keeps the label inside the pane and off the readouts.
    if (!T_CHART_bHasChartInPopupWindow() && pNVI->nPixelsPerMMM > 0) {
        const POINT off = T_NAV_ptOffset(pNVI, pNVI->ptBoatMM);
        if (T_NAV_bInsideLimit(off, T_NAV_s32ClipLimit(pNVI))) {
            const POINT boat = T_NAV_ptToPixel(pNVI, off);
            auto onBoat = [&](S32 yc, S32 xc) {
                const S32 lb = labelBottom(yc);
                return xc + 4 <= boat.x + kBoatHalf && boat.x - kBoatHalf <= xc + 4 + w + 7 &&
                       lb <= boat.y + kBoatHalf && boat.y - kBoatHalf <= lb + h - 1;
            };
            auto fits = [&](S32 yc) {
                const S32 lb = labelBottom(yc);
                return lb > readoutsTop && lb >= paneBottom && lb + h - 1 <= paneTop;
            };
            if (onBoat(y, x)) {
                const S32 above = boat.y + kBoatHalf + h / 2 + 2;
                const S32 under = boat.y - kBoatHalf - h + h / 2 + 1;
                const bool upFits = fits(above), downFits = fits(under);
                if (upFits && (!downFits || above - y <= y - under))
                    y = above;
                else if (downFits)
                    y = under;
                x = shifted(y);
            }
        }
    }
    y0 = y - below;
    vBox(b, kBacking, x - 1, y0 - 1, 4, l + 2, true);
    vBox(b, kBacking, x + 3, y0 - 1, 4, 4, true);
    vBox(b, kBacking, x + 3, y0 + l - 3, 4, 4, true);
    vLine(b, kLine1, x, y0 + 1, x, y0 + l - 2);
    vLine(b, kLine2, x + 1, y0 + 1, x + 1, y0 + l - 2);
    vLine(b, kLine1, x + 1, y0, x + 5, y0);
    vLine(b, kLine2, x + 1, y0 + 1, x + 5, y0 + 1);
    vLine(b, kLine2, x + 1, y0 + l - 2, x + 5, y0 + l - 2);
    vLine(b, kLine1, x + 1, y0 + l - 1, x + 5, y0 + l - 1);
    vBox(b, kLabelBack, x + 4, labelBottom(y), w + 8, h);
    POINT at = {x + 8, y - h / 2 + 3};
    G_STRING_vPut(b, COLOR_colEntry(kLabelText), &at, pFont, text);
}

void T_CHART_vRenderChartScaleOnRight(NAV_VIEW_INFO* pNVI, S32 nXPosition, S32 nYPosition,
                                      const FONT_DEF* pFont) {
    const SCALE_BAR_LENGTHS* row = pRow(pNVI);
    if (!row || !pFont) return;
    S32 l = 0, y0 = 0;
    T_CHART_vScaleBarGeometry(pNVI->nPixelsPerMMM, row->nMeters, pNVI->ptCenterMM.y, nYPosition, &l, &y0);
    S32 x = nXPosition;
    if (T_NAV_bWillRenderZQLColorBar()) x -= 26;
    BITMAP* b = pNVI->pBitmap;
    vBox(b, kBacking, x - 2, y0 - 1, 4, l + 2, true);
    vBox(b, kBacking, x - 6, y0 - 1, 4, 4, true);
    vBox(b, kBacking, x - 6, y0 + l - 3, 4, 4, true);
    vLine(b, kLine1, x, y0 + 1, x, y0 + l - 2);
    vLine(b, kLine2, x - 1, y0 + 1, x - 1, y0 + l - 2);
    vLine(b, kLine1, x - 1, y0, x - 5, y0);
    vLine(b, kLine2, x - 1, y0 + 1, x - 5, y0 + 1);
    vLine(b, kLine2, x - 1, y0 + l - 2, x - 5, y0 + l - 2);
    vLine(b, kLine1, x - 1, y0 + l - 1, x - 5, y0 + l - 1);
    char text[kLabelBytes];
    vLabel(row, text);
    const S32 h = (S32)G_FONTS_u32GetCoreHeight(pFont), w = (S32)G_STRING_u32GetWidth(pFont, text);
    vBox(b, kLabelBack, x - w - 11, nYPosition - h / 2 - 1, w + 8, h);
    POINT at = {x - w - 7, nYPosition - h / 2 + 3};
    G_STRING_vPut(b, COLOR_colEntry(kLabelText), &at, pFont, text);
}

void T_CHART_vDrawUpperRightStrings(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, S32 nWindowWidth,
                                    const char* const* pString1, const char* const* pString2,
                                    const char* const* pString3) {
    if (!pBitmap || T_CHART_bHasChartInPopupWindow()) return;
    const FONT_DEF* font = T_CHART_pAnnotationFont();
    const S32 h = (S32)G_FONTS_u32GetHeight(font);
    S32 top = pBitmap->pixels_high;
    U32 cursor = 0;
    if (psWindowSpec && H_DATABASE_bFetchU32(FCC("ICAC"), &cursor) && cursor != 0 &&
        (T_NAV_bIsMyChartCursorView(psWindowSpec->currentLayer, psWindowSpec->activeWindow) ||
         T_N_HISTORY_bIsMyCursorView(psWindowSpec->currentLayer, psWindowSpec->activeWindow)))
        top -= U_WSTRING_bIsUnicodeLanguage() ? 57 : 51;
    const S32 r = pBitmap->s32ClipLeft + nWindowWidth - 4;
    S32 k = 0;
    for (const char* const* table : {pString1, pString2, pString3}) {
        const char* text = pText(table);
        if (!text) continue;
        k++;
        vStatusLineKept(pBitmap, font, text, h, r, top - k * h);
    }
}

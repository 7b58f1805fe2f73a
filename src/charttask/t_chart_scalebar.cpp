#include "charttask/t_chart_scalebar.h"

#include <cstring>
#include <initializer_list>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "history/t_n_history_cursor.h"
#include "menu/t_info.h"
#include "nav/t_nav.h"
#include "nav/t_nav_zql.h"
#include "runtime/h_database.h"
#include "runtime/model.h"

namespace {

constexpr U32 kBacking = 128, kLine1 = 104, kLine2 = 105, kLabelBack = 238, kLabelText = 35;
constexpr U8 kBackingAlpha = 51;
constexpr S32 kFirstScale = 8, kLastScale = 25;
constexpr U32 kLabelBytes = 64;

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
    S32 x = nXPosition;
    if (T_INFO_eDataBoxOption() == DATA_BOXES_ON && x < 160)
        x += T_INFO_nBoxWidth_TrackChartView(y0 - 1, y0 + l + 1);
    BITMAP* b = pNVI->pBitmap;
    vBox(b, kBacking, x - 1, y0 - 1, 4, l + 2, true);
    vBox(b, kBacking, x + 3, y0 - 1, 4, 4, true);
    vBox(b, kBacking, x + 3, y0 + l - 3, 4, 4, true);
    vLine(b, kLine1, x, y0 + 1, x, y0 + l - 2);
    vLine(b, kLine2, x + 1, y0 + 1, x + 1, y0 + l - 2);
    vLine(b, kLine1, x + 1, y0, x + 5, y0);
    vLine(b, kLine2, x + 1, y0 + 1, x + 5, y0 + 1);
    vLine(b, kLine2, x + 1, y0 + l - 2, x + 5, y0 + l - 2);
    vLine(b, kLine1, x + 1, y0 + l - 1, x + 5, y0 + l - 1);
    char text[kLabelBytes];
    vLabel(row, text);
    const S32 h = (S32)G_FONTS_u32GetCoreHeight(pFont), w = (S32)G_STRING_u32GetWidth(pFont, text);
    vBox(b, kLabelBack, x + 4, nYPosition - h / 2 - 1, w + 8, h);
    POINT at = {x + 8, nYPosition - h / 2 + 3};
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
        const S32 w = (S32)G_STRING_u32GetWidth(font, text);
        vBox(pBitmap, kLabelBack, r - w - 4, top - k * h, w + 8, h);
        POINT at = {r - w, top - k * h + 4};
        G_STRING_vPut(pBitmap, COLOR_colEntry(kLabelText), &at, font, text);
    }
}

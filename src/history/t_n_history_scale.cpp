/*
 * Draws the depth numbers at the ends of a sonar picture and the labelled depth lines across it.
 * T_N_HISTORY_u32DepthLines only calculates depths, labels and rows; drawLines puts them on the
 * bitmap for both public line functions. vDrawDepthScale also stores label positions in g_sHistory
 * for code that draws afterwards, so it has to run before that code. Rows count upwards from the
 * screen's bottom edge.
 */
#include "history/t_n_history_scale.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"

namespace {

constexpr COLOR kLabelBoxColor = 0x3A08;
constexpr U32 kLabelAlphaVector = 0x333333;

// Asks the same language question as numberText, so the text's encoding and the font match. A size
// other than 21 gives the size 14 font.
const FONT_DEF* font(U32 size) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (size == 21) return wide ? wide_size21_font_def_ptr : sans_bold_size21_font_def_ptr;
    return wide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}

// "%d" of a number, widened in the wide-text languages.
void numberText(char* out, size_t size, const char* narrow) {
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, TRUE);
    else
        snprintf(out, size, "%s", narrow);
}

void box(BITMAP* pBitmap, S32 x, S32 y, U32 width, S32 height) {
    // The height is a constant less a font measure and may drop to zero or below; cast to unsigned
    // it would be huge.
    if (height <= 0) return;
    const POINT at = {x, y};
    G_BOX_vDrawFilledAlpha(pBitmap, kLabelBoxColor, &at, width, (U32)height,
                           T_INFO_u8ConvertAlphaVector(kLabelAlphaVector));
}

void label(BITMAP* pBitmap, S32 boxX, S32 y, const char* text) {
    const FONT_DEF* f = font(14);
    const U32 width = G_STRING_u32GetWidth(f, text);
    box(pBitmap, boxX, y - 9, width + 5, 23 - (S32)G_FONTS_u32GetAscenderHeight(f));
    POINT at = {boxX + 3, y - 6};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &at, f, text);
}

void row(BITMAP* pBitmap, COLOR colour, S32 x1, S32 x2, S32 y) {
    // A wide label in a narrow pane can leave no room for the line.
    if (x2 < x1) return;
    G_LINE_vDrawRow(pBitmap, colour, x1, x2, y);
}

// Where a depth line may start: past the data boxes where they cover the window's left edge.
S32 lineStart(U32 u32LeftPixel, S32 y) {
    const HISTORY_STATE& h = g_sHistory;
    const LAYER_ID view = h.CurrentView;
    if (view == ZAVN_DIGIT_VIEW_PRIORITY || view == ZAVN_DIGIT_ICE_VIEW_PRIORITY)
        return (S32)T_INFO_u32XOrigin();
    // Only a pane that begins at the left can lie under the data boxes. Their width is asked for
    // row y, so lines at different heights may start at different columns.
    if (h.eDataBoxOption == DATA_BOXES_ON && u32LeftPixel <= 159) {
        const bool chart = view == CHART_PLUS_2D_VIEW_PRIORITY ||
                           view == CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
                           view == CHART_PLUS_2D_ICE_VIEW_PRIORITY || view == DOWNRIGGER_VIEW_PRIORITY ||
                           view == CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY;
        const S32 w = chart ? T_INFO_nBoxWidth_TrackChartView(y, y) : T_INFO_nBoxWidth_SonarView(y, y);
        return std::max((S32)u32LeftPixel, w);
    }
    return (S32)u32LeftPixel;
}

void drawLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
               U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits, bool bDrawOnLeft, bool white) {
    // Further lines are dropped; since the list starts with the deepest, the shallow ones go
    // first.
    DEPTH_LINE lines[32];
    const U32 n = T_N_HISTORY_u32DepthLines(lines, 32, u32DepthLines, u32Height, u32TopOffset, u32UpperDigits,
                                            u32LowerDigits);
    const COLOR bg = g_sHistory.BackGroundColor;
    // The line colour depends on the background, or on the u32WKColor setting for the other
    // variant, so that it stands out.
    COLOR colour = COLOR_colEntry(bg == 0xFFFF ? 32 : 35);
    if (white) colour = COLOR_colEntry(g_sHistory.u32WKColor == 2 ? 32 : 35);
    const FONT_DEF* f = font(14);
    for (U32 i = 0; i < n; i++) {
        const S32 y = lines[i].s32Row;
        char text[40];
        numberText(text, sizeof text, lines[i].acLabel);
        const S32 width = (S32)G_STRING_u32GetWidth(f, text);
        const S32 start = white ? (S32)u32LeftPixel : lineStart(u32LeftPixel, y);
        S32 x1 = start, x2 = (S32)u32RightPixel, labelX;
        // The line stops where the label's box begins. At the right, with right pixel 346 and a
        // text 20 wide, the text starts at 325, the box covers 322 to 346 and the line ends at
        // 321.
        if (bDrawOnLeft && !white) {
            labelX = start;
            x1 = start + 5 + width;
        } else {
            labelX = (S32)u32RightPixel - 1 - width;
            x2 = labelX - 4;
        }
        // In this view the line runs on under the label, which is drawn after it.
        if (!white && g_sHistory.CurrentView == NADRELIMAGING_PLUS_2D_VIEW_PRIORITY)
            x2 = (S32)u32RightPixel - 3;
        // Rows in the background colour above and below set the line off from the echoes.
        if (!white) {
            row(pBitmap, bg, x1, x2, y - 1);
            row(pBitmap, bg, x1, x2, y + 1);
        }
        row(pBitmap, colour, x1, x2, y);
        label(pBitmap, bDrawOnLeft && !white ? labelX : labelX - 3, y, text);
    }
}

}  // namespace

// True only when "SICS" is 1 and the current view is one of the ice views. A failed fetch gives
// FALSE, so the scale and lines are then drawn in full.
BOOLEAN T_N_HISTORY_bSimplifiedSonar(void) {
    U32 simplified = 0, view = 0;
    if (!H_DATABASE_bFetchU32(FCC("SICS"), &simplified) || simplified != 1) return FALSE;
    if (!H_DATABASE_bFetchU32(FCC("CVEW"), &view)) return FALSE;
    switch ((S32)view) {
        case SONAR_2D_PLUS_FLASHER_ICE_PRIORITY:
        case SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY:
        case SONAR_ICE_VIEW_PRIORITY:
        case SONAR_ZOOM_ICE_VIEW_PRIORITY:
        case ZAVN_DIGIT_ICE_VIEW_PRIORITY:
        case SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY:
        case CHART_PLUS_2D_ICE_VIEW_PRIORITY:
            return TRUE;
        default:
            return FALSE;
    }
}

// Divides the range into N + 1 equal parts and returns the N inner borders, deepest first. Depths
// are kept in tenths: for 0 to 60 with three lines, k = 3 gives 450, labelled "45", on row 120 of
// a 480-row picture. The result is the number of entries filled, at most u32Max.
U32 T_N_HISTORY_u32DepthLines(DEPTH_LINE* pLines, U32 u32Max, U32 u32DepthLines, U32 u32Height,
                              U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits) {
    const U64 N = u32DepthLines, U = u32UpperDigits, L = u32LowerDigits;
    // An empty or reversed range has no lines, and S would be zero or wrap.
    if (N == 0 || U >= L || u32Height == 0) return 0;
    const U64 S = L - U;
    U32 count = 0;
    for (U64 k = N; k >= 1 && count < u32Max; k--) {
        U64 v = 10 * U + (10 * S * k + (N + 1) / 2) / (N + 1);
        // Ranges of more than half as many units as there are rows get whole numbers: 0 to 250 on
        // 480 rows turns 187.5 into 188.
        if (S > u32Height / 2) v = (v + 5) / 10 * 10;
        DEPTH_LINE& line = pLines[count++];
        line.u32Tenths = (U32)v;
        if (v % 10 == 0)
            snprintf(line.acLabel, sizeof line.acLabel, "%llu", (unsigned long long)(v / 10));
        else
            snprintf(line.acLabel, sizeof line.acLabel, "%llu.%llu", (unsigned long long)(v / 10),
                     (unsigned long long)(v % 10));
        // Uses the rounded depth, so the line lies where its label says. The added 5 * S is half
        // the divisor and rounds to the nearest row.
        const U64 below = ((U64)u32Height * (10 * L - v) + 5 * S) / (10 * S);
        line.s32Row = (S32)(480 - (S64)u32Height - (S64)u32TopOffset + (S64)below);
    }
    return count;
}

void vDrawDepthLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                     U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits, BOOLEAN bDrawOnLeft) {
    if (T_N_HISTORY_bSimplifiedSonar()) return;
    drawLines(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, u32TopOffset, u32UpperDigits,
              u32LowerDigits, bDrawOnLeft, false);
}

// Unlike vDrawDepthLines, this draws in simplified sonar as well, and its labels are at the right.
void vDrawDepthLinesWhite(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel,
                          U32 u32Height, U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits) {
    drawLines(pBitmap, u32DepthLines, u32LeftPixel, u32RightPixel, u32Height, u32TopOffset, u32UpperDigits,
              u32LowerDigits, false, true);
}

// The stored positions and the divider don't depend on simplified sonar; only the two numbers are
// left out there.
void vDrawDepthScale(BITMAP* pBitmap, U32 u32LeftPixel, U32 u32RightPixel, U32 u32UpperDigits,
                     U32 u32LowerDigits, U32 u32Height, U32 u32TopOffset, BOOLEAN bManualFlag,
                     BOOLEAN bSuppressDivider, BOOLEAN bDrawOnLeft) {
    HISTORY_STATE& h = g_sHistory;
    const FONT_DEF* f = font(21);
    const S32 A = (S32)G_FONTS_u32GetAscenderHeight(f);
    char narrow[16], upperText[40], lowerText[40];
    snprintf(narrow, sizeof narrow, "%u", u32UpperDigits);
    numberText(upperText, sizeof upperText, narrow);
    snprintf(narrow, sizeof narrow, "%u", u32LowerDigits);
    numberText(lowerText, sizeof lowerText, narrow);
    const S32 wU = (S32)G_STRING_u32GetWidth(f, upperText), wL = (S32)G_STRING_u32GetWidth(f, lowerText);

    const S32 yLower = 480 - (S32)u32Height - (S32)u32TopOffset;
    // The font measure cancels out: the box is 32 - A high, so its upper edge is at 482 less the
    // top offset for either font.
    const S32 yUpper = 450 + A - (S32)u32TopOffset;
    S32 xUpper, xLower;
    if (bDrawOnLeft) {
        xUpper = xLower = (S32)u32LeftPixel;
        h.u32ScaleBoxLeft = u32LeftPixel;
        // Just past the upper number's box, which is wU + 5 wide.
        h.u32Flasher2DZoomIconX = u32LeftPixel + (U32)wU + 5;
    } else {
        xUpper = (S32)u32RightPixel - wU - 1;
        xLower = (S32)u32RightPixel - wL - 1;
    }
    // A picture that ends at the screen's right edge, column 799, needs no divider.
    if (!bSuppressDivider && u32RightPixel != 799) {
        const COLOR colours[3] = {COLOR_colEntry(35), COLOR_colEntry(131), COLOR_colEntry(35)};
        for (S32 i = 0; i < 3; i++) {
            POINT a = {(S32)u32RightPixel - i, yLower},
                  b = {(S32)u32RightPixel - i, yLower + (S32)u32Height - 1};
            G_LINE_vDraw(pBitmap, colours[i], &a, &b);
        }
        if (!bDrawOnLeft) {
            // Makes room for the divider: with right pixel 349 and a number 20 wide, the box
            // covers 322 to 346 and the divider 347 to 349. Without a divider, the shift of 3
            // below lets the box end at the right pixel itself.
            xUpper -= 6;
            xLower -= 6;
        }
    } else if (!bDrawOnLeft) {
        xUpper -= 3;
        xLower -= 3;
    }
    // Clamped because the field is unsigned and a wide number in a narrow pane can start left of
    // column 0.
    h.u32ScaleBoxLeft = (U32)std::max(xUpper, 0);

    if (!T_N_HISTORY_bSimplifiedSonar()) {
        const COLOR text = COLOR_colEntry(35);
        box(pBitmap, xUpper, yUpper, (U32)wU + 5, 32 - A);
        box(pBitmap, xLower, yLower, (U32)wL + 5, 32 - A);
        POINT at = {xUpper + 3, yUpper + 3};
        G_STRING_vPut(pBitmap, text, &at, f, upperText);
        at = {xLower + 3, yLower + 3};
        G_STRING_vPut(pBitmap, text, &at, f, lowerText);
    }
    if (bManualFlag && h.CurrentView != SONAR_2D_PLUS_FLASHER_ICE_PRIORITY) {
        // The manual mark: an "M" left of the lower number.
        const FONT_DEF* small = font(14);
        char mark[8];
        numberText(mark, sizeof mark, "M");
        POINT at = {xLower + 3 - (S32)G_STRING_u32GetWidth(small, mark) - 3, yLower + 3 - 3};
        G_STRING_vPut(pBitmap, COLOR_colEntry(35), &at, small, mark);
    }
}

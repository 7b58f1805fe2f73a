// The controls of a highlighted menu row. Positions are offsets from the anchor, y up.

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_entry_draw.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "menu/u_menu_fonts.h"
#include "menu/u_menu_icons.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

namespace {

// Paints the controls of menu rows straight onto a bitmap: pop-out lists, number boxes, bars,
// selectors and combo boxes. The public functions take an anchor, a value and usually a parameter
// block, and hand the work to small drawing helpers. Limit and action texts are picked for the
// current language, copied into a fixed stack buffer, measured and drawn, so a buffer can be
// refilled once its text is on the bitmap. Nothing is kept between calls. Later drawing covers
// earlier drawing, which fixes the order of frames, fills and texts.
constexpr U32 kScreenWidth = 800;
// Both text sizes count bytes, not characters: a widened text takes two bytes a character, so 20
// bytes hold nine characters and the terminator.
constexpr U32 kValueTextSize = 20;   // limit and value texts
constexpr U32 kActionTextSize = 40;  // left/right action texts

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// A text is a table indexed by language. A missing table gives null, which width() and
// copyBounded() accept as "no text".
const char* textOf(MENU_TEXT text) {
    return text ? text[nCurrentLanguage()] : nullptr;
}

// Copies into a buffer of `size` bytes, cut at a character boundary and always terminated.
void copyBounded(char* dst, U32 size, const char* src) {
    // Two zero bytes end the text in either character width, so a null source leaves a valid empty
    // text. The buffer must have at least two bytes.
    dst[0] = dst[1] = 0;
    if (src) U_WSTRING_vw_strncpy(dst, src, size, FALSE);
}

// The text is handed on unchecked, so callers pass a filled buffer or test the pointer first.
void put(BITMAP* b, U32 entry, PIXEL x, PIXEL y, const FONT_DEF* f, const char* text) {
    POINT at = {x, y};
    G_STRING_vPut(b, colour(entry), &at, f, text);
}

U32 width(const FONT_DEF* f, const char* text) {
    return text ? G_STRING_u32GetWidth(f, text) : 0;
}

// A null picture draws nothing, and iconWidth() gives it no width, so optional pictures need no
// test at the call.
void icon(BITMAP* b, const ICON* pIcon, PIXEL x, PIXEL y) {
    if (!pIcon) return;
    POINT at = {x, y};
    G_ICON_vPut(b, pIcon, &at);
}

PIXEL iconWidth(const ICON* pIcon) {
    return pIcon ? (PIXEL)G_ICON_u32GetWidth(pIcon) : 0;
}

constexpr auto line = G_ENTRY_vLine;
constexpr auto box = G_ENTRY_vBox;
constexpr auto fill = G_ENTRY_vFill;

// Prints in narrow characters first, then widens in place. That is why snprintf gets half the
// buffer: ten bytes of narrow text become at most twenty. Formats other than float and unsigned
// are printed as signed.
void printValue(char* out, U32 size, DB_DATA_TYPE v, DATA_FORMAT f, U8 precision) {
    char narrow[kValueTextSize];
    if (f == DF_FLOAT) {
        // Three decimals at most: a precision of 5 prints 1.5 as 1.500.
        const int decimals = precision > 3 ? 3 : precision;
        snprintf(narrow, sizeof narrow / 2, "%.*f", decimals, (double)v.fVal);
    } else if (f == DF_UNSIGNED32) {
        snprintf(narrow, sizeof narrow / 2, "%u", v.u32Val);
    } else {
        snprintf(narrow, sizeof narrow / 2, "%d", v.s32Val);
    }
    U_WSTRING_vReplaceNarrowWithWide(narrow);
    copyBounded(out, size, narrow);
}

// Integers of either sign go through s32Val, since equality does not depend on how the sign bit is
// read. Floats must match exactly, and a NaN equals nothing.
bool equal(DB_DATA_TYPE a, DB_DATA_TYPE b, DATA_FORMAT f) {
    return f == DF_FLOAT ? a.fVal == b.fVal : a.s32Val == b.s32Val;
}

// One outline per unit of line width, each a pixel inside the last, then the fill.
void boldFilledBox(BITMAP* b, U32 frame, U32 inside, PIXEL x, PIXEL y, S32 w, S32 h, S32 lineWidth) {
    // With a height of 39 and a line width of 3, the outlines are 39, 37 and 35 high and the fill
    // takes the remaining 33.
    for (S32 i = 0; i < lineWidth; i++) box(b, frame, x + i, y + i, w - 2 * i, h - 2 * i);
    fill(b, inside, x + lineWidth, y + lineWidth, w - 2 * lineWidth, h - 2 * lineWidth);
}

// Draws the list to the right of the menu, first row on top and 39 pixels a row. S lifts the whole
// list when it would run off the bottom, X moves it left when it would run off the right edge;
// both must go into each coordinate, or the parts come apart.
void flyout(BITMAP* b, POINT a, U32 value, const M_ACTION_LIST_PARAMETERS* p, U32 menuWidth) {
    const FONT_DEF* f = U_MENU_pRegular17();
    const PIXEL R = a.x + (PIXEL)menuWidth;
    U32 widest = 0;
    for (U32 j = 0; j < p->numberChoices; j++) {
        const char* t = p->pActionListChoices ? textOf(p->pActionListChoices[j]) : nullptr;
        if (t && width(f, t) > widest) widest = width(f, t);
    }
    // Text width plus 42 pixels for the margin and the arrow. F is the inside width, never below
    // 208, and B the frame around it, two pixels wider.
    const S32 w = 30 + 12 + (S32)widest;
    const S32 F = w > 177 ? w + 30 : 208, B = w > 177 ? w + 32 : 210;
    const S32 rows = p->numberChoices < 11 ? (S32)p->numberChoices : 11;
    const S32 Hh = 39 * rows;
    // Puts the lower edge of the frame at y = 1 when it would fall below that. With five rows Hh
    // is 195; for a.y = 100 S becomes 43, and the frame starts at 100 + 43 + 53 - 195 = 1.
    const S32 S = a.y + 54 < Hh + 2 ? Hh - a.y - 52 : 0;
    // Ends the frame at the last screen column. For R = 700 and F = 208, X is 111: the frame
    // starts at 590 and, 210 wide, covers columns 590 to 799.
    const S32 X = R + F >= (S32)kScreenWidth ? R + F - 797 : 0;
    box(b, 32, R + 1 - X, a.y + S + 53 - Hh, B, Hh + 2);
    fill(b, 237, R + 2 - X, a.y + S + 54 - Hh, F, Hh);
    line(b, 236, R + 2 - X, a.y + S + 53, R + 1 - X + F, a.y + S + 53);
    const PIXEL L = R - X;
    for (U32 j = 0; j < p->numberChoices; j++) {
        // The lower edge of row j. Rows go down from the top line, so y falls by 39 for each one.
        const PIXEL yj = a.y + S + 15 - 39 * (S32)j;
        // The selected row gets the bold frame in place of a separator. A value beyond the last
        // choice highlights nothing.
        if (j == value) {
            boldFilledBox(b, 241, 237, L + 2, yj, F, 39, 3);
        } else if (j + 1 == p->numberChoices) {
            // The last row closes the list with a line over the full width; the separators between
            // rows are inset.
            line(b, 239, L + 2, yj, L + F + 1, yj);
        } else {
            line(b, 236, L + 10, yj, L + F - 10, yj);
        }
        const char* t = p->pActionListChoices ? textOf(p->pActionListChoices[j]) : nullptr;
        if (t) put(b, 35, L + 10, yj + 12, f, t);
        if (j == value) icon(b, &Zvl_Zorvu_Action_Arrow, R + F - 31 - X, yj + 3);
    }
}

// Draws the choices as a column of rounded boxes beside the menu, first choice on top. The
// position is settled for the whole column before anything is drawn: sideways against the bitmap
// width, then up or down in whole rows.
void subMenuFlyout(BITMAP* b, POINT a, U32 value, const M_SUB_MENU_PARAMETERS* p, U32 menuWidth,
                   U32 rowHeight, bool bArrow) {
    const FONT_DEF* f = U_MENU_pBold17();
    const S32 n = (S32)p->numberChoices, h = (S32)rowHeight;
    U32 widest = 0;
    for (S32 i = 0; i < n; i++) {
        const char* t = p->pSubMenuChoices ? textOf(p->pSubMenuChoices[i]) : nullptr;
        // width() takes null as 0, so a choice without text needs no test here.
        if (width(f, t) > widest) widest = width(f, t);
    }
    const S32 BW = 22 + (S32)widest;
    // Starts on the menu's last column so that the two frames touch, and slides left when the box
    // would reach the right edge of the bitmap.
    S32 x = a.x + (S32)menuWidth - 1;
    if (x + BW >= b->pixels_wide) x = b->pixels_wide - BW;
    // y is the lower edge of the top row. Half the column's height above the anchor leaves the
    // list roughly centred on the highlighted row.
    S32 y = a.y + (h * n) / 2;
    // The loops below move by h, so a height of zero would never end them.
    if (h > 0) {
        // If the top row fits, the column is raised until its last row starts at 1 or higher. With
        // h = 30, n = 4 and a.y = 20, y starts at 80; the last row would be at -10, so y becomes
        // 110 and the last row 20. Otherwise the column is lowered until the top row fits.
        if (y + h < b->pixels_high) {
            while (y - h * (n - 1) < 1) y += h;
        } else {
            y -= h;
            while (y + h >= b->pixels_high) y -= h;
        }
    }
    S32 yi = y;
    // Steps one pixel less than the row height, so neighbouring boxes share an outline instead of
    // showing a double line.
    for (S32 i = 0; i < n; i++, yi = yi - h + 1) {
        POINT at = {x, yi};
        // Fill first, outline second, or the fill would cover the frame.
        G_BOX_vDrawRoundedFilled(b, colour((U32)i == value ? 64 : 65), &at, (U32)BW, (U32)h, 4);
        G_BOX_vDrawRounded(b, colour(67), &at, (U32)BW, (U32)h, 4);
        const char* t = p->pSubMenuChoices ? textOf(p->pSubMenuChoices[i]) : nullptr;
        if (t) put(b, 68, x + 4, yi + 4, f, t);
        if ((U32)i != value) continue;
        if (bArrow) {
            icon(b, &Zvl_Zorvu_Action_Arrow, x + (S32)menuWidth - 32, yi);
        } else {
            // A small solid triangle pointing right, centred on the row height: 12 columns that
            // shrink from 23 pixels to one. For h = 31 it starts 5 pixels above the lower edge of
            // the row.
            const S32 x0 = x + BW - h / 2, y0 = yi + 1 + (h - 23) / 2;
            for (S32 k = 0; k < 12; k++) line(b, 67, x0 + k, y0 + k, x0 + k, y0 + 22 - k);
        }
    }
}

// The fill length of a bar, in pixels.
S32 fillLength(DB_DATA_TYPE v, DB_DATA_TYPE min, DB_DATA_TYPE max, DATA_FORMAT f, U32 barWidth) {
    // Works in 126 steps across the range, then scales the steps to the bar width less 6 pixels.
    // With a range of 0 to 100, a value of 50 is step 63; a bar 132 wide has 126 pixels to fill,
    // so the length is 63.
    if (f == DF_FLOAT) {
        // Written as a negated comparison so that a NaN value also gives an empty bar. Equal
        // limits return early, before the division by their difference.
        if (!(v.fVal >= min.fVal) || min.fVal == max.fVal) return 0;
        const float r = (v.fVal - min.fVal) * 126.0f / (max.fVal - min.fVal);
        return (S32)(r * 0.007936508f * (float)((S32)barWidth - 6));
    }
    if (f == DF_UNSIGNED32) {
        if (v.u32Val < min.u32Val || min.u32Val == max.u32Val) return 0;
        // Widened to 64 bits before the multiplication, as a difference of more than about 34
        // million times 126 would overflow 32 bits. The division drops the remainder, so 1 in a
        // range of 1000 is step 0 and shows no fill.
        const U64 r = ((U64)(v.u32Val - min.u32Val) * 126) / (max.u32Val - min.u32Val);
        return (S32)(r * (U64)(barWidth - 6) / 126);
    }
    if (v.s32Val < min.s32Val || min.s32Val == max.s32Val) return 0;
    // Both differences are taken in 64 bits, because the distance between a negative and a
    // positive limit may not fit in 32.
    const S64 r = ((S64)v.s32Val - min.s32Val) * 126 / ((S64)max.s32Val - min.s32Val);
    return (S32)(r * ((S64)barWidth - 6) / 126);
}

// Shared by the progress bar and the slider. A label for either end replaces the printed limit
// there.
void bar(BITMAP* b, POINT a, DB_DATA_TYPE v, DB_DATA_TYPE min, DB_DATA_TYPE max, MENU_TEXT left,
         MENU_TEXT right, const char* minString, const char* maxString, DATA_FORMAT f, U32 barWidth) {
    char text[kValueTextSize];
    copyBounded(text, sizeof text, left ? textOf(left) : minString);
    put(b, 35, a.x - 5 - (PIXEL)width(U_MENU_pBold17(), text), a.y + 8, U_MENU_pRegular17(), text);
    // The left text is already drawn, so its buffer is free for the right one.
    copyBounded(text, sizeof text, right ? textOf(right) : maxString);
    put(b, 35, a.x + (PIXEL)barWidth + 5, a.y + 8, U_MENU_pRegular17(), text);
    const S32 n = fillLength(v, min, max, f, barWidth);
    // The tray goes down first and the fill on top of it. Drawn 3 pixels left of the anchor and 3
    // above it, the tray has its black channel starting at a.x and a.y + 11, exactly where the
    // fill columns begin.
    icon(b, &Zvl_Zorvu_Slider_Tray, a.x - 3, a.y + 3);
    // The fill picture is one pixel wide and is repeated for the length; a length of zero leaves
    // the tray empty.
    for (S32 k = 0; k < n; k++) icon(b, &Zvl_Zorvu_Slider_Fill, a.x + k, a.y + 11);
}

}  // namespace

// The anchor is the lower end of the upright base, and the tip points left. An even height is
// reduced by one so that the tip is a single pixel: for 10, h is 9, and the columns shrink by two
// from 9 pixels to 1 over five steps.
void U_MENU_vDrawArrowLeft(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
    const S32 h = (S32)(arrowHeight % 2 ? arrowHeight : arrowHeight - 1), n = h / 2;
    for (S32 k = 0; k <= n; k++) {
        POINT a = {anchor.x - k, anchor.y + k}, c = {anchor.x - k, anchor.y + h - 1 - k};
        G_LINE_vDraw(pBitmap, color, &a, &c);
    }
}

// Mirror image of the left arrow: the same base at the anchor, with the columns stepping right.
void U_MENU_vDrawArrowRight(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
    const S32 h = (S32)(arrowHeight % 2 ? arrowHeight : arrowHeight - 1), n = h / 2;
    for (S32 k = 0; k <= n; k++) {
        POINT a = {anchor.x + k, anchor.y + k}, c = {anchor.x + k, anchor.y + h - 1 - k};
        G_LINE_vDraw(pBitmap, color, &a, &c);
    }
}

// The anchor is the left end of the level base; rows shrink upwards from there to a one-pixel tip.
void U_MENU_vDrawArrowUp(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
    const S32 h = (S32)(arrowWidth % 2 ? arrowWidth : arrowWidth - 1), n = h / 2;
    for (S32 k = 0; k <= n; k++) {
        POINT a = {anchor.x + k, anchor.y + k}, c = {anchor.x + h - 1 - k, anchor.y + k};
        G_LINE_vDraw(pBitmap, color, &a, &c);
    }
}

// As the upward arrow, but the rows step down from the anchor, so the base is the top row.
void U_MENU_vDrawArrowDown(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
    const S32 h = (S32)(arrowWidth % 2 ? arrowWidth : arrowWidth - 1), n = h / 2;
    for (S32 k = 0; k <= n; k++) {
        POINT a = {anchor.x + k, anchor.y - k}, c = {anchor.x + h - 1 - k, anchor.y - k};
        G_LINE_vDraw(pBitmap, color, &a, &c);
    }
}

// The plain arrow, ending 2 pixels inside the right edge of the menu. Lists with nothing to choose
// between fall back to it.
void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32, U32 u32menuWidth, U32) {
    icon(pBitmap, &Zvl_Zorvu_Action_Arrow,
         anchor.x + (PIXEL)u32menuWidth - 2 - iconWidth(&Zvl_Zorvu_Action_Arrow), anchor.y);
}

// A tab menu shows the plain arrow whatever its parameters say, so they may be null.
void U_MENU_vDrawControlTabMenu(BITMAP* pBitmap, POINT anchor, U32 u32value, const M_TAB_MENU_PARAMETERS*,
                                U32 u32menuWidth, U32) {
    U_MENU_vDrawControlAction(pBitmap, anchor, u32value, u32menuWidth);
}

void U_MENU_vDrawControlActionList(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS* parameters, U32 u32menuWidth, U32) {
    // The null test must come first, as the others read the block. An inactive list or a single
    // choice gets the plain arrow.
    if (!parameters || !parameters->bIsActive || parameters->numberChoices == 1)
        return U_MENU_vDrawControlAction(pBitmap, anchor, u32value, u32menuWidth);
    flyout(pBitmap, anchor, u32value, parameters, u32menuWidth);
}

void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                U32 u32subMenuHeight) {
    if (!parameters || !parameters->bIsActive || parameters->numberChoices == 1)
        return U_MENU_vDrawControlAction(pBitmap, anchor, u32value, u32menuWidth);
    subMenuFlyout(pBitmap, anchor, u32value, parameters, u32menuWidth, u32subMenuHeight, true);
}

void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight) {
    if (!parameters || !parameters->bIsActive || parameters->numberChoices == 1)
        return U_MENU_vDrawControlAction(pBitmap, anchor, u32value, u32menuWidth);
    subMenuFlyout(pBitmap, anchor, u32value, parameters, u32menuWidth, u32subMenuHeight, false);
}

// Draws the limits on both sides, then a box with the value, and an arrow on each side where the
// value can still move. At a limit that has a label, the box shows the label instead of the
// number.
void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS* p, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight) {
    if (!p) return;
    const FONT_DEF* f = U_MENU_pBold17();
    const S32 W = (S32)u32numboxWidth, H = (S32)u32numboxHeight;
    const PIXEL ax = anchor.x, ay = anchor.y;
    // Centres the text on the box height; the descender is added because the text is placed by its
    // baseline.
    const PIXEL ty =
        ay + 1 + (H - 4) / 2 + (S32)G_FONTS_u32GetDescenderHeight(f) - (S32)G_STRING_u32GetHeight(f) / 2;
    char text[kValueTextSize];
    copyBounded(text, sizeof text, p->pCtrlTextLeft ? textOf(p->pCtrlTextLeft) : p->minString);
    // Right-aligned to end beyond the arrow. For H = 24 the arrow tip is at ax - 15 and the text
    // ends at ax - 20.
    put(pBitmap, 68, ax - 8 - H / 2 - (PIXEL)width(f, text), ty, f, text);
    copyBounded(text, sizeof text, p->pCtrlTextRight ? textOf(p->pCtrlTextRight) : p->maxString);
    put(pBitmap, 68, ax + W + 4 + H / 2, ty, f, text);
    // From here the buffer holds the text of the box, and each branch below refills it.
    bool bLeft = true, bRight = true;
    if (equal(dbValue, p->minValue, dataFormat)) {
        bLeft = false;
        if (p->pCtrlTextLeft)
            copyBounded(text, sizeof text, textOf(p->pCtrlTextLeft));
        else
            printValue(text, sizeof text, p->minValue, dataFormat, p->u8precision);
    } else if (equal(dbValue, p->maxValue, dataFormat)) {
        bRight = false;
        if (p->pCtrlTextRight)
            copyBounded(text, sizeof text, textOf(p->pCtrlTextRight));
        else
            printValue(text, sizeof text, p->maxValue, dataFormat, p->u8precision);
    } else {
        printValue(text, sizeof text, dbValue, dataFormat, p->u8precision);
    }
    if (bLeft) U_MENU_vDrawArrowLeft(pBitmap, {ax - 4, ay}, (U32)H, colour(67));
    if (bRight) U_MENU_vDrawArrowRight(pBitmap, {ax + W + 1, ay}, (U32)H, colour(67));
    // Frame, fill, text, in this order: the fill is one pixel inside the frame and would wipe out
    // a text drawn earlier.
    box(pBitmap, 67, ax, ay, W, H);
    fill(pBitmap, 66, ax + 1, ay + 1, W - 2, H - 2);
    put(pBitmap, 68, ax + 1 + (W - 4 - (S32)width(f, text)) / 2, ty, f, text);
}

void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* p, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32) {
    if (!p) return;
    bar(pBitmap, anchor, dbValue, p->minValue, p->maxValue, p->pCtrlTextLeft, p->pCtrlTextRight, p->minString,
        p->maxString, dataFormat, u32barWidth);
}

void U_MENU_vDrawControlSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS* p, DATA_FORMAT dataFormat, U32 u32sliderWidth,
                               U32) {
    if (!p) return;
    bar(pBitmap, anchor, dbValue, p->minValue, p->maxValue, p->pCtrlTextLeft, p->pCtrlTextRight, p->minString,
        p->maxString, dataFormat, u32sliderWidth);
}

// Shows the current selection centred over the selector width, with an arrow on each side that has
// another entry. A text list is preferred to a picture list.
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* p, U32 u32selectorWidth, U32, COLOR) {
    // The selection indexes the lists below, so one outside the count draws nothing. This also
    // covers an empty list.
    if (!p || u8CurSel >= p->numberSelections) return;
    const S32 SW = (S32)u32selectorWidth;
    const PIXEL y0 = anchor.y - 2;
    S32 OW;
    PIXEL x;
    if (p->pSelectionList) {
        const FONT_DEF* f = U_MENU_pBold17();
        const char* t = textOf(p->pSelectionList[u8CurSel]);
        OW = (S32)width(f, t);
        // A selection wider than the selector overhangs equally on both sides: for SW = 60 and OW
        // = 100, x is 20 pixels left of the anchor.
        x = SW >= OW ? anchor.x + (SW - OW) / 2 : anchor.x - (OW - SW) / 2;
        if (t) put(pBitmap, 35, x, y0 + 6, f, t);
    } else {
        const ICON* pIcon = p->pSelectionIcons ? p->pSelectionIcons[u8CurSel] : nullptr;
        OW = iconWidth(pIcon);
        x = SW >= OW ? anchor.x + (SW - OW) / 2 : anchor.x - (OW - SW) / 2;
        // Two entries, known by their four-character id, have their pictures moved up by 6 or down
        // by 3; the arrows stay at y0.
        const PIXEL dy = p->FourCharId == FCC("CPSM") ? 6 : p->FourCharId == FCC("OTDR") ? -3 : 0;
        icon(pBitmap, pIcon, x, y0 + dy);
    }
    // The arrows stand 3 pixels from the drawn selection, not from the selector, so they move with
    // its width. The first entry has no left arrow and the last no right one: the list does not
    // wrap.
    if (u8CurSel > 0)
        icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, x - 3 - iconWidth(&Zvl_Zorvu_Selection_Arrow_Left),
             y0);
    if ((U32)u8CurSel + 1 != p->numberSelections)
        icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, x + OW + 3, y0);
}

// 54 is the width of the radio pictures, which leaves a margin of 5: in a menu 300 wide the
// picture starts at 241. Any value other than zero counts as on.
void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth, U32) {
    icon(pBitmap, u32value ? &Zorvu_9_10_Radio_On : &Zorvu_9_10_Radio_Off,
         anchor.x + (PIXEL)u32menuWidth - 5 - 54, anchor.y);
}

// Shares picture and position with the check list, so a change there shows here too.
void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth, U32) {
    U_MENU_vDrawControlCheckList(pBitmap, anchor, u32value, u32menuWidth);
}

// Each side is drawn only if it has a text. A side shows its highlighted arrow while the press
// continues and the last key was its own: 7 for the left, 3 for the right.
void U_MENU_vDrawLeftRightAction(BITMAP* pBitmap, POINT anchor, const M_LEFT_RIGHT_ACTION_PARAMETERS* p,
                                 U32 u32controlWidth, U32, BOOLEAN bContinuousPress, U32 u32LastKeyPressed) {
    if (!p) return;
    const FONT_DEF* f = U_MENU_pBold14();
    const S32 CW = (S32)u32controlWidth;
    char text[kActionTextSize];
    if (p->left.pText) {
        const bool bHeld = bContinuousPress && u32LastKeyPressed == 7;
        icon(pBitmap, bHeld ? &arrow_left_highlight_icon : &Zvl_Zorvu_Action_Arrow_Left, anchor.x - 6,
             anchor.y - 5);
        copyBounded(text, sizeof text, textOf(p->left.pText));
        put(pBitmap, 35, anchor.x - 6 + 30, anchor.y + 5, f, text);
    }
    if (!p->right.pText) return;
    copyBounded(text, sizeof text, textOf(p->right.pText));
    // The text ends one pixel before the arrow, which starts 42 pixels from the right edge of the
    // control.
    put(pBitmap, 35, anchor.x + CW - 13 - 30 - (PIXEL)width(f, text), anchor.y + 5, f, text);
    const bool bHeld = bContinuousPress && u32LastKeyPressed == 3;
    icon(pBitmap, bHeld ? &arrow_right_highlight_icon : &Zvl_Zorvu_Action_Arrow, anchor.x + CW - 12 - 30,
         anchor.y - 5);
}

namespace {

// The face of a combo-box text: the wide face of the size in the wide languages.
const FONT_DEF* comboFace(U32 size, bool bold) {
    // The wide faces have no bold variant here, so `bold` has no effect in the wide languages.
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    switch (size) {
        case 9:
            return wide ? wide_size9_font_def_ptr : sans_bold_size9_font_def_ptr;
        case 16:
            return wide   ? wide_size16_font_def_ptr
                   : bold ? sans_bold_size16_font_def_ptr
                          : sans_size16_font_def_ptr;
        case 21:
            return wide   ? wide_size21_font_def_ptr
                   : bold ? sans_bold_size21_font_def_ptr
                          : sans_size21_font_def_ptr;
        case 26:
            return wide   ? wide_size26_font_def_ptr
                   : bold ? sans_bold_size26_font_def_ptr
                          : sans_size26_font_def_ptr;
        case 38:
            return wide   ? wide_size38_font_def_ptr
                   : bold ? sans_bold_size38_font_def_ptr
                          : sans_size38_font_def_ptr;
        case 44:
            return wide   ? wide_size44_font_def_ptr
                   : bold ? sans_bold_size44_font_def_ptr
                          : sans_size44_font_def_ptr;
        // A size without a case falls back to the 17 faces instead of returning null.
        default:
            return bold ? U_MENU_pBold17() : U_MENU_pRegular17();
    }
}

// Centred on x at baseline y.
void putCentredAt(BITMAP* b, U32 entry, PIXEL x, PIXEL y, const FONT_DEF* f, const char* text) {
    if (text) put(b, entry, x - (PIXEL)width(f, text) / 2, y, f, text);
}

PIXEL iconHeight(const ICON* pIcon) {
    return pIcon ? (PIXEL)G_ICON_u32GetHeight(pIcon) : 0;
}

// Icon centred on (x, y).
void iconCentred(BITMAP* b, const ICON* pIcon, PIXEL x, PIXEL y) {
    icon(b, pIcon, x - iconWidth(pIcon) / 2, y - iconHeight(pIcon) / 2);
}

// Falls back to the normal picture when no active one is set. The result may still be null, which
// the icon helpers accept.
const ICON* actionIcon(const COMBO_BOX_ACTION& a, bool active) {
    return active && a.pActiveIcon ? a.pActiveIcon : a.pIcon;
}

// `size` is the whole buffer in bytes; half of it is printed so that widening in place fits. The
// format must take exactly one floating-point value.
void printNumber(char* out, U32 size, const char* format, float value) {
    snprintf(out, size / 2, format, (double)value);
    U_WSTRING_vReplaceNarrowWithWide(out);
}

}  // namespace

// Draws up to four actions around a centre. Left and right texts and pictures hang on the box
// edges, top and lower ones on its middle. The centre holds a picture or a number with a title,
// and is left out without a title.
void U_MENU_vDrawControlComboBox(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                 const M_COMBO_BOX_PARAMETERS* p, DATA_FORMAT, U32 u32BoxWidth,
                                 U32 u32BoxHeight, BOOLEAN bActive, U32 u32LastKey, BOOLEAN bDisabled) {
    if (!p) return;
    const U32 C = bDisabled ? 239 : 35;
    // An inactive box acts as if no key was pressed, since 0 matches none of the codes tested
    // below.
    const U32 K = bActive ? u32LastKey : 0;
    const PIXEL ax = anchor.x, ay = anchor.y, W = (PIXEL)u32BoxWidth;
    const PIXEL cx = ax + W / 2, cy = ay + (PIXEL)u32BoxHeight / 2;
    const FONT_DEF* f17 = U_MENU_pRegular17();
    char text[kActionTextSize];

    copyBounded(text, sizeof text, textOf(p->left.pText));
    put(pBitmap, C, ax + 12, cy - 32, f17, text);
    // The left action needs its continuous flag as well as its key to light up; the other three
    // need just the key.
    const ICON* left = actionIcon(p->left, K == 7 && p->left.bContinuousAction);
    icon(pBitmap, left, ax + 5, cy - iconHeight(left) / 2);

    copyBounded(text, sizeof text, textOf(p->right.pText));
    put(pBitmap, C, ax + W - 12 - (PIXEL)width(f17, text), cy - 32, f17, text);
    const ICON* right = actionIcon(p->right, K == 3);
    icon(pBitmap, right, ax + W - 5 - iconWidth(right), cy - iconHeight(right) / 2);

    iconCentred(pBitmap, actionIcon(p->top, K == 32), cx, cy + 59);
    copyBounded(text, sizeof text, textOf(p->top.pText));
    putCentredAt(pBitmap, C, cx, cy + 28, f17, text);

    copyBounded(text, sizeof text, textOf(p->lower.pText));
    putCentredAt(pBitmap, C, cx, cy - 44, f17, text);
    iconCentred(pBitmap, actionIcon(p->lower, K == 64), cx, cy - 59);

    // Without top and lower texts the title lines up with the side texts and two upright lines
    // mark off the centre. With either of them the title moves to the middle in the larger face.
    const bool bEnds = p->top.pText || p->lower.pText;
    if (p->pTitle) {
        // A picture takes precedence over the number.
        if (p->pIcon) {
            iconCentred(pBitmap, p->pIcon, cx, cy + 14);
        } else if (p->bDisplayNumeric) {
            char number[kValueTextSize * 2];
            // The number is read as a float; the data format argument is not consulted.
            printNumber(number, sizeof number, "%.1f", dbValue.fVal);
            const FONT_DEF* b38 = comboFace(38, true);
            // A unit goes below the number, which is raised by 3 pixels to make room.
            if (p->eUnitType != 0) {
                char unit[kActionTextSize];
                copyBounded(unit, sizeof unit, H_DATABASE_pcUnitsString(p->eUnitType, nCurrentLanguage()));
                putCentredAt(pBitmap, C, cx, cy - 11, comboFace(9, true), unit);
                putCentredAt(pBitmap, C, cx, cy + 3, b38, number);
            } else {
                putCentredAt(pBitmap, C, cx, cy, b38, number);
            }
        }
        copyBounded(text, sizeof text, textOf(p->pTitle));
        if (bEnds)
            putCentredAt(pBitmap, C, cx, cy - 11, comboFace(26, false), text);
        else
            putCentredAt(pBitmap, C, cx, cy - 32, f17, text);
    }
    if (!bEnds) {
        line(pBitmap, 236, cx - 45, cy + 62, cx - 45, cy - 62);
        line(pBitmap, 236, cx + 45, cy + 62, cx + 45, cy - 62);
    }
}

// A combo box with pictures in three corners. The middle, with its top and lower actions, is drawn
// only if a unit type is set; the corners are drawn either way.
void U_MENU_vDrawControlComboBox4C(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                   const M_COMBO_BOX_PARAMETERS4C* p4, DATA_FORMAT, U32 u32BoxWidth,
                                   U32 u32BoxHeight, BOOLEAN bActive, U32 u32LastKey, BOOLEAN bDisabled) {
    if (!p4) return;
    const M_COMBO_BOX_PARAMETERS& p = p4->comboBox;
    const U32 C = bDisabled ? 239 : 35;
    const PIXEL ax = anchor.x, ay = anchor.y;
    const PIXEL cx = ax + (PIXEL)u32BoxWidth / 2, cy = ay + (PIXEL)u32BoxHeight / 2;
    if (p.eUnitType != 0) {
        const U32 K = bActive ? u32LastKey : 0;
        // Starts at 0 so that the format has a defined value if the fetch sets none.
        U32 f = 0;
        H_DATABASE_bFetchU32(FCC("SFMT"), &f);
        iconCentred(pBitmap, actionIcon(p.top, K == 32 && p.top.bContinuousAction), cx, cy + 71);
        iconCentred(pBitmap, actionIcon(p.lower, K == 64), cx, cy - 71);
        if (p.pTitle) {
            if (p.pIcon) {
                iconCentred(pBitmap, p.pIcon, cx, cy + 14);
            } else if (p.bDisplayNumeric) {
                // Tenths need one of the two tenths formats, and feet are shown whole even then.
                const bool tenths = (f == SMALL_TENTHS || f == LARGE_TENTHS) && p.eUnitType != U_FEET;
                char whole[kValueTextSize * 2];
                snprintf(whole, sizeof whole / 2, tenths ? "%.1f" : "%.0f", (double)dbValue.fVal);
                char unit[kActionTextSize];
                copyBounded(unit, sizeof unit, H_DATABASE_pcUnitsString(p.eUnitType, nCurrentLanguage()));
                put(pBitmap, C, ax + 200, ay + 98, comboFace(16, true), unit);
                const FONT_DEF* b44 = comboFace(44, true);
                // Searched while the text is still narrow, because the byte search and the cut
                // below do not work on widened text.
                char* point = strchr(whole, '.');
                if (!point) {
                    U_WSTRING_vReplaceNarrowWithWide(whole);
                    putCentredAt(pBitmap, C, cx, cy - 9, b44, whole);
                } else {
                    char decimals[kValueTextSize * 2];
                    // Copied before the cut, point included: "12.3" becomes "12" and ".3", which
                    // can then have different faces.
                    snprintf(decimals, sizeof decimals / 2, "%s", point);
                    *point = 0;
                    U_WSTRING_vReplaceNarrowWithWide(whole);
                    U_WSTRING_vReplaceNarrowWithWide(decimals);
                    // The tenths take the size of the whole number in one format and the smaller
                    // face in the other.
                    const FONT_DEF* df = f == LARGE_TENTHS ? b44 : comboFace(26, true);
                    const PIXEL wi = (PIXEL)width(b44, whole), wd = (PIXEL)width(df, decimals);
                    // The two parts are centred as one. With widths of 60 and 20 they start at cx
                    // - 40 and cx + 20, on a shared baseline.
                    const PIXEL x = cx - (wi + wd) / 2;
                    put(pBitmap, C, x, cy - 9, b44, whole);
                    put(pBitmap, C, x + wi, cy - 9, df, decimals);
                }
            }
            char text[kActionTextSize];
            copyBounded(text, sizeof text, textOf(p.pTitle));
            putCentredAt(pBitmap, C, cx, cy - 37, comboFace(21, false), text);
        }
    }
    // Corner positions are fixed offsets from the anchor and do not follow the box width or
    // height.
    const struct {
        const COMBO_BOX_4C* corner;
        PIXEL x, y;
    } corners[] = {{&p4->bottomLeft, ax + 10, ay + 11},
                   {&p4->bottomRight, ax + 194, ay + 11},
                   {&p4->topRight, ax + 223, ay + 178}};
    for (const auto& c : corners) {
        // A corner without a normal picture is skipped even if it has an active one.
        if (!c.corner->pIcon) continue;
        icon(pBitmap, c.corner->bActive && c.corner->pActiveIcon ? c.corner->pActiveIcon : c.corner->pIcon,
             c.x, c.y);
    }
}

// Precisions above 3 print three decimals. At most 22 characters and the terminator are written,
// so the caller's buffer must hold 46 bytes once the text is widened.
void U_MENU_vPrecisionFormat(char* endString, float value, U8 precision) {
    const int decimals = precision == 0 ? 0 : precision == 1 ? 1 : precision == 2 ? 2 : 3;
    // Half the room, so that the widened form fits as well.
    snprintf(endString, 23, "%.*f", decimals, (double)value);
    U_WSTRING_vReplaceNarrowWithWide(endString);
}

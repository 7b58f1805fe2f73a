// Waypoint manager: drawing of the edit window and of its character editor.

#include <string.h>

#include "graphics/g_entry_draw.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_icons.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_edit.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

namespace {

const char* text(const char* const* t) {
    return T_NAV_GROUP_pcText(t);
}

// A null string counts as zero pixels, so the layout sums still work when a text or a preset name
// is missing.
S32 width(const FONT_DEF* f, const char* s) {
    return s ? (S32)G_STRING_u32GetWidth(f, s) : 0;
}

// A null string draws nothing, so callers can pass a lookup result straight in. The colour is an
// entry number that COLOR_colEntry turns into the colour for the string call.
void put(BITMAP* b, U32 colour, S32 x, S32 y, const FONT_DEF* f, const char* s) {
    if (!s) return;
    POINT p = {x, y};
    G_STRING_vPut(b, COLOR_colEntry(colour), &p, f, s);
}

void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    if (!i) return;
    POINT p = {x, y};
    G_ICON_vPut(b, i, &p);
}

// A box with the title bar's bevel: light along the left and top, dark along the right and bottom.
void bevelBox(BITMAP* b, S32 x, S32 y, S32 w, S32 h) {
    // y grows upward: the line at y + h - 2 is the top edge and the one at y + 1 the bottom. The
    // frame takes one pixel on each side, so fill and bevel start one pixel in.
    G_ENTRY_vBox(b, 32, x, y, w, h);
    G_ENTRY_vFill(b, 239, x + 1, y + 1, w - 2, h - 2);
    G_ENTRY_vLine(b, 236, x + 1, y + 1, x + 1, y + h - 2);
    G_ENTRY_vLine(b, 236, x + 1, y + h - 2, x + w - 2, y + h - 2);
    G_ENTRY_vLine(b, 239, x + w - 2, y + 1, x + w - 2, y + h - 2);
    G_ENTRY_vLine(b, 239, x + 1, y + 1, x + w - 2, y + 1);
}

// Compares the addresses of the text tables, not their wording. A row matches only if it was built
// with this very table; another table with the same words would not match.
bool labelIs(const EDIT_FIELD* f, const char* const* t) {
    return f->name == t;
}

bool distanceLabel(const EDIT_FIELD* f) {
    static const char* const* const kLabels[] = {WPM_Dist_Min_Km, WPM_Dist_Max_Km, WPM_Dist_Min_Mile,
                                                 WPM_Dist_Max_Mile, WPM_Dist_Min_Nm, WPM_Dist_Max_Nm,
                                                 WPM_Dist_Min_Sm,  WPM_Dist_Max_Sm};
    for (const char* const* l : kLabels)
        if (f->name == l) return true;
    return false;
}

// The name label is shared by several forms, so for that label alone the window title decides:
// WPM_Name under WPM_Save_As_Track gives WPM_Edit_Track_Name. Anything not listed ends as
// WPM_Unknown, so a new form with a name row needs its own line here.
const char* const* editorTitle(const EDIT_FIELD* f, const char* const* title) {
    if (labelIs(f, WPM_Name)) {
        if (title == WPM_Edit_Track || title == WPM_Save_As_Track) return WPM_Edit_Track_Name;
        if (title == WPM_Edit_Group || title == WPM_Create_New_Group) return WPM_Edit_Group_Name;
        if (title == WPM_Edit_Wendle) return WPM_Edit_Wendle_Name;
        if (title == WPM_Edit_Route || title == WPM_New_Route || title == WPM_Save_As_Route)
            return WPM_Edit_Route_Name;
        if (title == WPM_Edit_Waypoint || title == WPM_Create_New_Waypoint || title == WPM_Save_As_Waypoint)
            return WPM_Edit_Waypoint_Name;
        if (title == WPM_Search_By_Name) return WPM_Name;
        return WPM_Unknown;
    }
    if (labelIs(f, WPM_Latitude)) return WPM_Edit_Latitude;
    if (labelIs(f, WPM_Longitude)) return WPM_Edit_Longitude;
    if (distanceLabel(f)) return WPM_Distance;
    if (labelIs(f, WPM_Date_MDY)) return WPM_Date;
    return WPM_Unknown;
}

// The wide and mixed rows count as character rows only while wide text is in use; plain character
// rows count in both modes.
bool editorType(const EDIT_FIELD* f) {
    if (f->type == EDIT_TYPE_CHAR) return true;
    return T_NAV_GROUP_bWide() && (f->type == EDIT_TYPE_CHAR_U || f->type == EDIT_TYPE_MIXED_CHAR);
}

// One character as a text of the current form.
void charText(U16 c, char* out) {
    if (T_NAV_GROUP_bWide()) {
        // High byte first, then a two-byte terminator, so out must hold four bytes: 0x4E2D becomes
        // 4E 2D 00 00.
        out[0] = (char)(c >> 8), out[1] = (char)c, out[2] = out[3] = 0;
    } else {
        out[0] = (char)c, out[1] = 0;
    }
}

// Includes NAV_CHINESE_WPT_NONE, which takes a preset cell but has no name of its own in the width
// sums.
bool presetCode(U16 c) {
    return c >= NAV_CHINESE_WPT_FIRST && c <= NAV_CHINESE_WPT_NONE;
}

// Returns null for a code outside the first to last range and for a missing table entry; width and
// put both accept that. The range test comes first because the subtraction below would wrap for a
// smaller code.
const char* presetName(U16 code) {
    if (code < NAV_CHINESE_WPT_FIRST || code > NAV_CHINESE_WPT_LAST) return nullptr;
    const CHINESE_WPT_TYPE* e = T_NAV_EDIT_sGetChineseWyptType((U32)(code - NAV_CHINESE_WPT_FIRST));
    return e && e->sName ? text(e->sName) : nullptr;
}

// Draws the dialog frame, then one cell per character, then the line with the key that saves. The
// frame's width comes from T_NAV_GROUP_u32EditorWidth, so cell sizes and margins here must stay in
// step with the sums there.
void drawEditor(BITMAP* b, POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
    const FONT_DEF* bold17 = T_NAV_EDIT_pBoldFont(17);
    const FONT_DEF* bold19 = T_NAV_EDIT_pBoldFont(19);
    const char* title = text(editorTitle(f, w->parent.strTitle));
    const S32 press = width(bold17, text(WPM_Press)), toSave = width(bold17, text(WPM_To_Save));
    const U16 first = T_NAV_GROUP_u16FieldChar(f, 1);
    const bool preset = T_NAV_GROUP_bWide() && presetCode(first);
    S32 presetW = 0;
    if (preset) presetW = first == NAV_CHINESE_WPT_NONE ? 16 : width(bold17, presetName(first)) + 16;
    const S32 W = (S32)T_NAV_GROUP_u32EditorWidth(w, f);
    U_DIALOG_vDrawDialogWithConfirm(b, title, nullptr, bold19, nullptr, nullptr, JUSTIFICATION_CENTER,
                                    JUSTIFICATION_CENTER, FALSE, FALSE, FALSE, (U32)W);
    const S32 o = (S32)T_INFO_u32XOrigin();
    // Centres the dialog in the part of the screen to the right of the origin o. With a screen 800
    // wide, o = 100 and W = 320, dx is 100 + 380 / 2 = 290.
    const S32 dy = ((S32)b->pixels_high_full_screen - 174) / 2, dx = o + ((S32)b->pixels_wide_full_screen - o - W) / 2;
    S32 cx = dx + 16;
    for (U32 i = 0; i < f->string_len; i++) {
        const U16 c = T_NAV_GROUP_u16FieldChar(f, i + 1);
        S32 cw = 32;
        char one[4];
        const char* shown = one;
        // A preset code fills the first position only, and its cell is as wide as the preset's
        // name plus 16 instead of the usual 32.
        if (i == 0 && preset) {
            cw = presetW;
            charText(c, one);
        } else {
            // An unset position is drawn as a blank, because a zero would end the string at once.
            charText(c ? c : ' ', one);
        }
        // highlight counts positions from 1, so highlight 3 puts the cursor on i = 2. Zero means
        // the row is selected but not being edited, and a negative value means it is not selected.
        const bool cursor = (S32)i == f->highlight - 1;
        if (cursor) icon(b, &Zvl_Zorvu_Text_Editor_Highlight, cx, dy + 47);
        put(b, cursor ? 32 : 35, cx + (cw - width(bold17, shown)) / 2, dy + 80, bold17, shown);
        cx += cw;
    }
    // 115 is the 99 pixels up to the second text, less its own offset, plus a right margin of 16.
    // EditorWidth makes W at least 115 + press + toSave, so off cannot go negative.
    const S32 off = (W - 115 - press - toSave) / 2;
    put(b, 35, dx + 16 + off, dy + 16, bold17, text(WPM_Press));
    icon(b, &Zvl_Zorvu_Text_Editor_CheckKey, dx + 32 + press + off, dy + 8);
    put(b, 35, dx + 99 + press + off, dy + 16, bold17, text(WPM_To_Save));
    T_NAV_GROUP_EDIT_S().bEditMenuChange = TRUE;
}

void arrows(BITMAP* b, S32 left, S32 right, S32 y) {
    icon(b, &Zvl_Zorvu_Selection_Arrow_Left, left, y);
    icon(b, &Zvl_Zorvu_Selection_Arrow_Right, right, y);
}

void drawIcon(BITMAP* b, const ICON* ic, bool selected, S32 x, S32 W, S32 y, S32 arrowY) {
    if (!ic) return;
    if (selected) {
        const S32 ix = x + (W - ic->nWidth) / 2;
        icon(b, ic, ix, y);
        // The arrows keep at least 66 pixels between them, so they stay put while the user steps
        // through narrower icons. A 40 pixel icon at ix = 185 gives sl = 185 + 20 - 33 = 172, with
        // arrows at 143 and 238.
        const S32 slot = ic->nWidth > 66 ? ic->nWidth : 66;
        const S32 sl = ix + ic->nWidth / 2 - slot / 2;
        arrows(b, sl - 29, sl + slot, arrowY);
    } else {
        icon(b, ic, x + W - 10 - ic->nWidth, y);
    }
}

const ICON* largeIcon(U32 n) {
    return n < NAV_NUM_LARGE_ICONS ? g_NAV_Icons_Large[n] : nullptr;
}

// Draws the value part of one row. k is the row's place among the visible rows, L its text
// reference height and titleLow the lower edge of the title bar. A selected list, icon, colour or
// style value is centred between arrows; otherwise it sits at the right edge.
void drawValue(BITMAP* b, POPUP_EDIT_WINDOW* w, EDIT_FIELD* f, S32 k, S32 L, S32 titleLow) {
    const S32 x = w->parent.ptAnchor.x, W = w->parent.nWidth;
    const FONT_DEF* reg = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    const bool selected = f->highlight >= 0;
    // List, icon, colour, style and yes/no rows keep their value in a single byte. A row without
    // storage reads as 0.
    const U8 v = f->value_string ? *(const U8*)f->value_string : 0;
    const S32 pct = f->left_part_percent ? f->left_part_percent : 40;
    const bool searchByName = w->parent.strTitle == WPM_Search_By_Name;
    switch (f->type) {
        case EDIT_TYPE_SAVE:
            if (selected) icon(b, &Zvl_Zorvu_Action_Arrow, x + W - 34, L - 38);
            break;
        case EDIT_TYPE_CHAR:
        case EDIT_TYPE_CHAR_U:
        case EDIT_TYPE_MIXED_CHAR: {
            const U16 first = T_NAV_GROUP_u16FieldChar(f, 1);
            if (f->type == EDIT_TYPE_MIXED_CHAR && T_NAV_GROUP_bWide() && (first >> 8) == 0xFD) {
                POINT p = {x + W * pct / 100 + 6, titleLow - 34 - 48 * (k + 1) + 39};
                if (const char* n = presetName(first)) G_STRING_vPut(b, COLOR_colEntry(35), &p, reg, n);
                // Skips the two bytes of the preset code. Both calls share p, so this text starts
                // from wherever the first call leaves it.
                G_STRING_vPut(b, COLOR_colEntry(35), &p, reg, (const char*)f->value_string + 2);
                break;
            }
            if (selected) icon(b, &Zvl_Zorvu_Action_Arrow, x + W - 34, L - 38);
            // These rows keep their label, so the value is not drawn over it. For the others the
            // value takes the label's place at the left.
            if (labelIs(f, WPM_Date_MDY) || distanceLabel(f) || (labelIs(f, WPM_Name) && searchByName)) break;
            put(b, 35, x + 10, L - 7, reg, (const char*)f->value_string);
            break;
        }
        case EDIT_TYPE_STRING_LIST: {
            const auto* list = (const char* const* const*)f->pDisplayList;
            // The stored byte is checked against the list length before it is used as an index; a
            // value out of range leaves the row without text.
            const char* t = list && v < f->nDisplayList ? text(list[v]) : nullptr;
            if (!t) break;
            const S32 tw = width(bold, t);
            if (selected) {
                const S32 tx = x + (W - tw) / 2;
                put(b, 35, tx, L - 31, bold, t);
                arrows(b, tx - 32, tx + tw + 3, L - 37);
            } else {
                put(b, 35, x + W - 10 - tw, L - 31, bold, t);
            }
            break;
        }
        case EDIT_TYPE_ICON_ARRAY: {
            const U16* icons = (const U16*)f->pDisplayList;
            if (icons && v < f->nDisplayList) drawIcon(b, largeIcon(icons[v]), selected, x, W, L - 44, L - 35);
            break;
        }
        case EDIT_TYPE_ICON:
            drawIcon(b, largeIcon(v), selected, x, W, L - 46, L - 37);
            break;
        case EDIT_TYPE_ICON_VAR: {
            const ICON* const* icons = (const ICON* const*)f->pDisplayList;
            if (icons && v < f->nDisplayList) drawIcon(b, icons[v], selected, x, W, L - 46, L - 37);
            break;
        }
        case EDIT_TYPE_COLOR: {
            const ICON* sw0 = T_NAV_EDIT_pTrackColorIcon(0);
            // Values above 16 fall back to swatch 0. The width of swatch 0 is used for placing
            // whichever swatch is shown, so tray and arrows do not shift between colours.
            const ICON* sw = T_NAV_EDIT_pTrackColorIcon(v <= 16 ? v : 0);
            if (!sw) sw = sw0;
            if (!sw0 || !sw) break;
            const S32 swW = sw0->nWidth, ty = L + sw->nHeight / 4 - 42;
            S32 tx;
            if (selected) {
                tx = x + (W - swW) / 2;
                arrows(b, tx - 32, tx + swW + 3, ty + 2);
            } else {
                tx = x + W - 11 - swW;
            }
            icon(b, &Zvl_Zorvu_Track_Color_Tray, tx, ty + 1);
            icon(b, sw, tx + (244 - swW) / 2, ty + 1 + 8);
            break;
        }
        case EDIT_TYPE_TRACKSTYLE: {
            const ICON* st = T_NAV_EDIT_pTrackStyleIcon(v);
            if (!st) break;
            const S32 sy = L + st->nHeight / 4 - 46;
            if (selected) {
                const S32 sx = x + (W - st->nWidth) / 2;
                icon(b, st, sx, sy - 1);
                arrows(b, sx - 32, sx + st->nWidth + 3, sy + 2);
            } else {
                icon(b, st, x + W - 11 - st->nWidth, sy);
            }
            break;
        }
        case EDIT_TYPE_STATIC:
        case EDIT_TYPE_YESNO: {
            const S32 yes = width(reg, text(WPM_Yes)), no = width(reg, text(WPM_No));
            // Sized for the wider of the two words, so the box keeps its width when the value
            // flips.
            const S32 bw = (yes > no ? yes : no) + 12;
            const S32 bx = x + W * pct / 100, by = titleLow - 48 * (k + 1);
            const bool white = f->type == EDIT_TYPE_YESNO && f->highlight >= 1;
            G_ENTRY_vFill(b, white ? 35 : 129, bx, by, bw, 39);
            G_ENTRY_vBox(b, f->bDisabled ? 33 : 130, bx, by, bw, 39);
            const char* t = text(v ? WPM_Yes : WPM_No);
            const U32 colour = f->type == EDIT_TYPE_STATIC ? 33 : f->bDisabled ? 236 : 32;
            put(b, colour, bx + (bw - width(reg, t)) / 2, by + 13, reg, t);
            break;
        }
        default:
            break;
    }
}

}  // namespace

// The result is the largest of three needs: the character cells, the title plus 16, and the key
// line plus 115. With 5 positions (192), a title of 250 (266) and key texts of 40 and 60 (215), it
// returns 266.
U32 T_NAV_GROUP_u32EditorWidth(const POPUP_EDIT_WINDOW* w, const EDIT_FIELD* f) {
    const FONT_DEF* bold17 = T_NAV_EDIT_pBoldFont(17);
    const FONT_DEF* bold19 = T_NAV_EDIT_pBoldFont(19);
    const char* title = text(editorTitle(f, w->parent.strTitle));
    const S32 press = width(bold17, text(WPM_Press)), toSave = width(bold17, text(WPM_To_Save));
    const U16 first = T_NAV_GROUP_u16FieldChar(f, 1);
    // One extra cell of 32 pixels gives a margin of 16 on each side. Nine positions need 10 * 32 =
    // 320.
    S32 W = ((S32)f->string_len + 1) * 32;
    if (T_NAV_GROUP_bWide() && presetCode(first)) {
        const S32 typeW = first == NAV_CHINESE_WPT_NONE ? 32 : width(bold17, presetName(first));
        // The preset cell replaces one cell of 32: a name 40 wide and 9 positions give 288 + 16 +
        // 40 = 344, which is 56 for the preset, 256 for the other eight and 32 for the margins.
        W = (S32)f->string_len * 32 + 16 + typeW;
    }
    if (width(bold19, title) + 16 > W) W = width(bold19, title) + 16;
    if (press + toSave + 115 > W) W = press + toSave + 115;
    return (U32)W;
}

// Paints from back to front: title bar, footer, body, rows, and last the character editor if a row
// is being edited. The field table has no count; it ends at the first entry with a null name, so a
// table without that terminator would be read past its end.
void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
    auto* w = (POPUP_EDIT_WINDOW*)pWindow;
    if (!w || !pBitmap || !w->pEditFields) return;
    const S32 x = w->parent.ptAnchor.x, y = w->parent.ptAnchor.y, W = w->parent.nWidth, H = w->parent.nHeight;
    const FONT_DEF* reg = T_NAV_EDIT_pFont(17);

    // Title bar.
    bevelBox(pBitmap, x, y + H - 39, W, 40);
    put(pBitmap, 35, x + 10, y + H - 27, T_NAV_EDIT_pBoldFont(17), text(w->parent.strTitle));

    // A breadcrumb track has no colour row: the window loses a row at the bottom.
    S32 b = y, h = H;
    bool shortened = false;
    if (w->parent.strTitle == WPM_Edit_Track) {
        for (EDIT_FIELD* f = w->pEditFields; f->name; f++)
            if (f->name == WPM_Color && f->bInactive) shortened = true;
    }
    // b + h still equals y + H, so the title bar already drawn and the rows below it stay where
    // they are.
    if (shortened) b = y + 54, h = H - 54;

    S32 lines = 0;
    if (w->parent.ppStrFooter)
        while (w->parent.ppStrFooter[lines]) lines++;
    const S32 F = 39 * lines;
    if (lines) {
        bevelBox(pBitmap, x, b, W, F + 1);
        for (S32 k = 0; k < lines; k++) put(pBitmap, 35, x + 10, b + 12 + 39 * k, reg, w->parent.ppStrFooter[k]);
    }
    // Body, footer and title bar overlap by one pixel, so neighbours share a single border line.
    G_ENTRY_vBox(pBitmap, 32, x, b + F, W, h - 38 - F);
    G_ENTRY_vFill(pBitmap, 238, x + 1, b + F + 1, W - 2, h - 40 - F);

    const S32 titleLow = b + h - 39;
    // Number of rows the body can hold. The track form with H = 388 and two footer lines gives
    // (388 - 39 - 78) / 54 = 5, or 4 once shortened.
    const S32 fit = (H - 39 - F) / 54 - (shortened ? 1 : 0);
    const bool searchByName = w->parent.strTitle == WPM_Search_By_Name;
    S32 k = 0;
    for (EDIT_FIELD* f = w->pEditFields; f->name; f++) {
        // Inactive rows do not advance k, so the rows after them move up and leave no gap.
        if (f->bInactive) continue;
        const S32 L = b + h - 54 * (k + 1);
        // A name, latitude or longitude row shows its value where the label would be, except in
        // the search form, where the label stays and the name value is left out.
        const bool hideLabel =
            !searchByName && (labelIs(f, WPM_Name) || labelIs(f, WPM_Latitude) || labelIs(f, WPM_Longitude));
        if (!hideLabel) put(pBitmap, f->bDisabled ? 236 : 35, x + 11, L - 7, reg, text(f->name));
        drawValue(pBitmap, w, f, k, L, titleLow);
        // Under the last row that fits, the separator takes the body's fill colour and so
        // disappears.
        if (k + 1 == fit)
            G_ENTRY_vLine(pBitmap, 238, x + 1, L - 39, x + W - 2, L - 39);
        else
            G_ENTRY_vLine(pBitmap, 236, x + 11, L - 39, x + W - 12, L - 39);
        if (f->highlight >= 0) {
            // Three nested boxes make a frame three pixels thick around the row, which reaches
            // from L - 39 up to the row above.
            G_ENTRY_vBox(pBitmap, 241, x + 1, L - 39, W - 2, 54);
            G_ENTRY_vBox(pBitmap, 241, x + 2, L - 38, W - 4, 52);
            G_ENTRY_vBox(pBitmap, 241, x + 3, L - 37, W - 6, 50);
        }
        k++;
    }
    // A second pass, because the editor lies over the rows and would be painted over by any row
    // drawn after it.
    for (EDIT_FIELD* f = w->pEditFields; f->name; f++)
        if (f->highlight >= 1 && editorType(f)) drawEditor(pBitmap, w, f);
}

// The fishing-spot search panel's drawing (the view task's layer function): title, tabs, rows of the
// shown tab, lake preview and statistics, popup and preset lists, and the progress dialog. It also
// turns the selection indexes into the row pointers the keys act on.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "lakechart/t_lure_cast_icons.h"
#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/vyd_interface.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_icons.h"
#include "runtime/model.h"
#include "texts/u_text.h"
#include "texts/u_text_lurecast.h"
#include "texts/u_text_nav.h"

// -1 means no override; 0 or more replaces the origin T_INFO_u32XOrigin reports.
S32 s_s32OriginOverride = -1;

namespace {

const ICON* const pTabIconList[VYD_NUM_TABS] = {&Zvl_Zorvu_Lurecast_Tab_Icon_Options,
                                                &Zvl_Zorvu_Lurecast_Tab_Icon_Species,
                                                &Zvl_Zorvu_Lurecast_Tab_Icon_Advanced};
const ICON* const pTabIconHighlightList[VYD_NUM_TABS] = {&Zvl_Zorvu_Lurecast_Tab_Icon_Options_Over,
                                                         &Zvl_Zorvu_Lurecast_Tab_Icon_Species_Over,
                                                         &Zvl_Zorvu_Lurecast_Tab_Icon_Advanced_Over};
// Pixel corrections per tab, added to both the shown tab's width and its title position, so the
// space right of the title stays the same.
const S32 s_s32IconFudgePos[VYD_NUM_TABS] = {-13, -8, -13};
constexpr S32 kSummaryWidth = 468;

struct Geometry {
    S32 origin, x0, xr;
};

// Placement for the origins 0 and 160; any other origin above 0 takes that of 160, the only one
// whose 640-pixel panel fits the screen.
Geometry geometry() {
    // Origin 0 centres the panel: x0 = 160 / 2 = 80 and xr = 720. Origin 160 gives x0 = 160 and xr
    // = 800, flush with the right screen edge.
    const S32 asked = s_s32OriginOverride >= 0 ? s_s32OriginOverride : (S32)T_INFO_u32XOrigin();
    const S32 origin = asked > 0 ? 160 : 0;
    const S32 x0 = origin + (160 - origin) / 2;
    return {origin, x0, x0 >= 160 ? 800 : x0 + 640};
}

bool wide() {
    return U_WSTRING_bIsUnicodeLanguage();
}
const FONT_DEF* bold17() {
    return wide() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}
const FONT_DEF* regular17() {
    return wide() ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
}
const FONT_DEF* regular16() {
    return wide() ? wide_size16_font_def_ptr : sans_size16_font_def_ptr;
}

// A language number outside the tables falls back to entry 0, so text() does not index past them.
int lang() {
    const int l = nCurrentLanguage();
    return l >= 0 && l < (int)NUMBER_OF_LANGUAGES ? l : 0;
}

const char* text(VYD_TEXT t) {
    return t ? t[lang()] : "";
}

// A plain 8-bit text in the form the current language draws.
struct Plain {
    char buf[512];
    // The object owns the buffer, so a temporary is good until the end of the full expression it
    // appears in; its pointer must not be kept. The 8-bit branch cuts at 511 characters.
    explicit Plain(const char* s) {
        if (wide())
            U_WSTRING_vAscii2Unicode(buf, s, sizeof buf - 2, FALSE);
        else
            snprintf(buf, sizeof buf, "%s", s);
    }
    operator const char*() const { return buf; }
};

COLOR col(U32 entry) {
    return COLOR_colEntry(entry);
}

void box(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h) {
    // An empty or negative size draws nothing; cast to U32, a width of -1 would become 4294967295.
    if (w <= 0 || h <= 0) return;
    const POINT p = {x, y};
    G_BOX_vDraw(b, col(entry), &p, (U32)w, (U32)h);
}

void fill(BITMAP* b, U32 entry, S32 x, S32 y, S32 w, S32 h) {
    if (w <= 0 || h <= 0) return;
    const POINT p = {x, y};
    G_BOX_vDrawFilled(b, col(entry), &p, (U32)w, (U32)h);
}

void line(BITMAP* b, U32 entry, S32 x1, S32 y1, S32 x2, S32 y2) {
    POINT a = {x1, y1}, e = {x2, y2};
    G_LINE_vDraw(b, col(entry), &a, &e);
}

// Light on the left and top, dark on the right and bottom, one pixel inside the box.
void bevel(BITMAP* b, U32 light, U32 dark, S32 x, S32 y, S32 w, S32 h) {
    // y grows upwards, so the row at y + h - 2 is the top edge.
    line(b, light, x + 1, y + 1, x + 1, y + h - 2);
    line(b, light, x + 1, y + h - 2, x + w - 2, y + h - 2);
    line(b, dark, x + w - 2, y + 1, x + w - 2, y + h - 2);
    line(b, dark, x + 1, y + 1, x + w - 2, y + 1);
}

void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    const POINT p = {x, y};
    G_ICON_vPut(b, i, &p);
}

S32 width(const FONT_DEF* f, const char* s) {
    return (S32)G_STRING_u32GetWidth(f, s);
}

// Draws and returns where the next text goes.
S32 put(BITMAP* b, U32 entry, S32 x, S32 y, const FONT_DEF* f, const char* s) {
    POINT p = {x, y};
    G_STRING_vPut(b, col(entry), &p, f, s);
    return p.x;
}

void putRight(BITMAP* b, U32 entry, S32 right, S32 y, const FONT_DEF* f, const char* s) {
    put(b, entry, right - width(f, s), y, f, s);
}

// "%'d " in the "en_US" locale: thousands grouped with commas.
std::string grouped(S32 v) {
    // A comma goes in where the number of digits left is a multiple of three: 1234567 gives
    // "1,234,567 " and -1234 gives "-1,234 ". Widening before the negation keeps the lowest S32
    // value from overflowing.
    const std::string digits = std::to_string(v < 0 ? -(long long)v : (long long)v);
    std::string out;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return (v < 0 ? "-" : "") + out + " ";
}

// Its unit comes from the language tables.
const char* unitText() {
    return s_eCurrentDepthUnit == U_METRES ? m[lang()] : ft[lang()];
}

// Number and unit end together at right: with widths of 30 and 20 and right = 400, the number
// starts at 350 and the unit at 380.
void putValue(BITMAP* b, U32 entry, S32 right, S32 y, S32 v) {
    const Plain num(std::to_string(v).c_str());
    const char* unit = unitText();
    const S32 w = width(bold17(), num) + width(bold17(), unit);
    const S32 x = put(b, entry, right - w, y, bold17(), num);
    put(b, entry, x, y, bold17(), unit);
}

void nestedOutlines(BITMAP* b, S32 x, S32 y, S32 w, S32 h) {
    for (S32 i = 0; i < 3; i++) box(b, 241, x + i, y + i, w - 2 * i, h - 2 * i);
}

// Compares untranslated titles, so a row is recognised in any display language; null arguments
// match nothing.
bool titled(const VYD_menu_item* p, VYD_TEXT t) {
    return p && t && !strcmp(VYD_pEnglish(p->pMenuTitle), t[0]);
}

}  // namespace

// Counts bytes: up to 40 are shown whole, from 41 on the first 39 with three dots. A null name, as
// before the first lake is set, gives an empty text.
std::string T_LURE_CAST_sShownLakeName(const char* pName) {
    if (!pName) return "";
    if (strlen(pName) >= 41) return std::string(pName, 39) + "...";
    return pName;
}

// The ticked rows of a "Lake Region" or "Structure" popup, as many as fit 468 pixels.
std::string T_LURE_CAST_sRowSummary(const VYD_menu_item* row) {
    const FONT_DEF* f = bold17();
    std::vector<const char*> titles;
    for (const VYD_menu_item* s = row->pSubMenu; s; s = s->pNextMenu)
        if (s->bActive && s->s16CurrentSelection == 1 && !titled(s, Lurecast_Limit_To_Spot_On_Spots))
            titles.push_back(text(s->pMenuTitle));
    const Plain sep(", "), dots("...");
    size_t k = 0;
    S32 sum = 0;
    bool cut = false;
    // First pass by bare title widths, stopping at the title that would reach 468; separators are
    // added in the checks below. Titles of 200, 150 and 150 pixels keep two, since all three make
    // 500.
    for (; k < titles.size(); k++) {
        const S32 w = width(f, titles[k]);
        if (sum + w >= kSummaryWidth) {
            cut = true;
            break;
        }
        sum += w;
    }
    auto full = [&](size_t n) {
        S32 w = 0;
        for (size_t i = 0; i < n; i++) w += width(f, titles[i]) + (i > 0 ? width(f, sep) : 0);
        return w;
    };
    // Two titles of 230 pass with 460, but a separator of 12 makes 472, so the last one goes and
    // dots replace it.
    if (full(k) > kSummaryWidth && k > 0) {
        k--;
        cut = true;
    }
    if (cut && full(k) + width(f, dots) > kSummaryWidth && k > 0) k--;
    std::string out;
    // append takes bytes, and a wide character has two: the separator's two characters need 4
    // bytes, the three dots 6. The terminator is added in full width as well, because c_str()
    // itself supplies one zero byte; the returned size therefore includes it.
    const size_t sepBytes = wide() ? 4 : 2;
    for (size_t i = 0; i < k; i++) {
        if (i > 0) out.append(sep.buf, sepBytes);
        out.append(titles[i], wide() ? U_WSTRING_u32w_strlen(titles[i], TRUE) : strlen(titles[i]));
    }
    if (cut) out.append(dots.buf, wide() ? 6 : 3);
    out.append(wide() ? 2 : 1, '\0');
    return out;
}

namespace {

// Arrows show where a step is left, with the same limits cursorLeft and cursorRight apply: the
// first choice has no left arrow, the last no right one.
void selectorArrows(BITMAP* b, const VYD_menu_item* p, S32 x, S32 w, S32 y) {
    if (p->s16CurrentSelection > 0) icon(b, &Zvl_Zorvu_Selection_Arrow_Left, x - 32, y);
    if (p->s16CurrentSelection < p->s16NumChoices - 1)
        icon(b, &Zvl_Zorvu_Selection_Arrow_Right, x + w + 3, y);
}

// A selection outside the row's choices or the fixed array gives an empty text instead of a wild
// read.
const char* choice(const VYD_menu_item* p) {
    const S16 s = p->s16CurrentSelection;
    return s >= 0 && s < p->s16NumChoices && s < VYD_MAX_CHOICES ? text(p->pChoices[s]) : "";
}

void titleBar(BITMAP* b, const Geometry& g) {
    fill(b, 238, g.x0, 440, 640, 40);
    box(b, 32, g.x0, 440, 640, 40);
    bevel(b, 237, 239, g.x0, 440, 640, 40);
    S32 x = put(b, 35, g.x0 + 10, 452, bold17(), text(Lurecast));
    x = put(b, 35, x, 452, bold17(), Plain(": "));
    put(b, 35, x, 452, bold17(), Plain(T_LURE_CAST_sShownLakeName(s_pLakeName.load()).c_str()));
}

// Lays the tabs out left to right, with x as the running edge: 51 pixels for a closed tab, w for
// the shown one. The shown tab also draws the body and its rows, which sets s_pSelectedMenuItem
// for the lists drawn later.
void tabRow(BITMAP* b, const Geometry& g) {
    S32 x = g.x0;
    for (S16 t = 0; t < VYD_NUM_TABS; t++) {
        const VYD_TAB& tab = s_VYDMenuTabs[t];
        if (t != s_s16CurrentTab) {
            box(b, 32, x, 400, 51, 39);
            fill(b, 238, x + 1, 401, 50, 38);
            icon(b, pTabIconList[t], x, 400);
            line(b, 236, x + 1, 438, x + 50, 438);
            line(b, 236, x + 1, 401, x + 1, 438);
            line(b, 239, x + 50, 401, x + 50, 438);
            x += 51;
            continue;
        }
        // The title starts 60 pixels in before the correction and has 11 after it: with a
        // correction of -13 and a title of 60, the tab is 118 wide and the title starts 47 in.
        const S32 w = s_s32IconFudgePos[t] + width(bold17(), text(tab.pTabTitle)) + 71;
        box(b, 32, x, 400, w, 39);
        fill(b, 237, x + 1, 400, w - 2, 39);
        icon(b, pTabIconHighlightList[t], x, 400);
        put(b, 35, x + s_s32IconFudgePos[t] + 60, 414, bold17(), text(tab.pTabTitle));
        if (x > g.x0) line(b, 236, g.x0, 400, x, 400);
        line(b, 236, x + w, 400, g.xr - 154, 400);
        fill(b, 237, g.x0, 22, 488, 378);
        bevel(b, 236, 239, g.x0, 22, 488, 378);
        T_LURE_CAST_vDrawOpenedTab(b);
        // Index 0 means the tab strip itself has the focus, marked by a frame around the shown tab
        // instead of a row.
        if (tab.s16CurrentMenuIndex == 0) {
            box(b, 241, x, 400, w, 40);
            box(b, 241, x + 1, 401, w - 2, 38);
            box(b, 241, x + 2, 402, w - 4, 36);
        }
        x += w;
    }
    fill(b, 32, x, 400, g.xr - 152 - x, 40);
    fill(b, 238, x + 1, 401, g.xr - 152 - x - 2, 38);
}

void rightColumn(BITMAP* b, const Geometry& g) {
    const S32 x = g.xr - 152;
    fill(b, 238, x, 20, 152, 268);
    box(b, 32, x, 20, 152, 268);
    bevel(b, 236, 239, x, 20, 152, 268);
    const POINT pv = {x + 1, 289};
    // The field is laid down first, since Vyd_vRenderPreview draws over it from the same corner.
    // Its colour is given as a value, not through col().
    G_BOX_vDrawFilled(b, 0x0400, &pv, 150, 150);
    Vyd_vRenderPreview(b, pv);
    const S32 sx = g.xr - 142;
    put(b, 35, put(b, 35, sx, 263, regular16(), text(Lurecast_Entire_Lake)), 263, regular16(), Plain(": "));
    line(b, 236, sx, 252, g.xr - 13, 252);
    put(b, 241, put(b, 241, sx, 228, regular16(), Plain(grouped((S32)Vyd_GetTotalPoints()).c_str())), 228,
        regular16(), text(Lurecast_Pts));
    line(b, 236, sx, 185, g.xr - 13, 185);
    put(b, 35, put(b, 35, sx, 196, regular16(), text(Lurecast_Identified)), 196, regular16(), Plain(": "));
    put(b, 241, put(b, 241, sx, 161, regular16(), Plain(grouped(Vyd_GetTotalSearchResultPoints()).c_str())),
        161, regular16(), text(Lurecast_Pts));
    line(b, 32, g.x0 - 1, 20, g.x0 - 1, 480);
}

// Needs s_pSelectedMenuItem set, which the caller tests. Turns the parent's index into
// s_pSelectedSubmenuItem, the pointer the next cursor key works on, so the keys follow what was
// last drawn.
void popupList(BITMAP* b, const Geometry& g) {
    VYD_menu_item* parent = s_pSelectedMenuItem;
    const POINT veil = {g.origin, 0};
    G_BOX_vDrawFilledAlpha(b, col(239), &veil, (U32)(800 - g.origin), 480, 51);
    const S32 x1 = g.origin + (390 - g.origin) / 2;
    fill(b, 238, x1 - 1, 440, 412, 40);
    box(b, 32, x1 - 1, 440, 412, 40);
    bevel(b, 237, 239, x1 - 1, 440, 412, 40);
    put(b, 35, x1 + 10, 452, bold17(), text(parent->pMenuTitle));
    // Refreshes which rows are active, then the visible range, before the count and the scroll
    // flags are read; reading them earlier would size the box from an old state.
    T_LURE_CAST_vSetActiveMenuItems();
    T_LURE_CAST_vFindTopAndBottom();
    const S32 n = s_s16ActiveSubMenus;
    // Up to seven rows set the height, three giving 164. From eight on it stays 404: seven rows of
    // 54 plus 26 pixels, where the scroll footer goes.
    const S32 h = n < 8 ? n * 54 + 2 : 404;
    fill(b, 237, x1 - 1, 440 - h, 412, h);
    box(b, 32, x1 - 1, 440 - h, 412, h);
    const bool mark = s_bScrollUp || s_bScrollDown;
    S32 number = 0, bottom = 386;
    for (VYD_menu_item* s = s_pFirstSubmenu; s; s = s->pNextMenu) {
        // Inactive rows are not numbered, because the parent's index counts active ones; rows
        // outside the window are numbered but not drawn.
        if (!s->bActive) continue;
        number++;
        if (number < s_s16TopMenuIndex || number > s_s16BottomMenuIndex) continue;
        put(b, 35, x1 + 10, bottom + 32, regular17(), text(s->pMenuTitle));
        if (s->eMenuType == CHECKBOX)
            icon(b, s->s16CurrentSelection == 1 ? &Zvl_Zorvu_9_10_Checkbox_On : &Zvl_Zorvu_9_10_Checkbox_Off,
                 x1 + 399 - 54, bottom);
        const bool last = number == s_s16BottomMenuIndex;
        if (number == parent->s16CurrentSubMenuIndex) {
            s_pSelectedSubmenuItem = s;
            if (s->eMenuType == SELECTOR) {
                const S32 w = width(bold17(), choice(s));
                const S32 x = x1 + (410 - w) / 2;
                put(b, 35, x, bottom + 7, bold17(), choice(s));
                selectorArrows(b, s, x, w, bottom - 1);
            } else if (s->eMenuType == SLIDER) {
                const S32 tray = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Slider_Tray);
                const S32 tx = x1 + (410 - tray) / 2;
                icon(b, &Zvl_Zorvu_Slider_Tray, tx, bottom + 3);
                const Plain zero("0");
                put(b, 35, tx - 7 - width(regular17(), zero), bottom + 8, regular17(), zero);
                const S32 deepest = Vyd_GetMaxDepth(s_eCurrentDepthUnit);
                put(b, 35, tx + tray + 8, bottom + 8, regular17(), Plain(std::to_string(deepest).c_str()));
                // Columns in proportion to the depth: a tray of 206 leaves 200, so 25 out of 100
                // fills 50. A greatest depth of 0 fills none and avoids the division; the cap
                // below covers a selection above the greatest depth.
                long cols =
                    deepest > 0 ? lroundf((float)(tray - 6) / (float)deepest * s->s16CurrentSelection) : 0;
                if (cols > tray - 6) cols = tray - 6;
                for (long c = 0; c < cols; c++) icon(b, &Zvl_Zorvu_Slider_Fill, tx + 3 + (S32)c, bottom + 11);
                putValue(b, 241, x1 + 400, bottom + 32, s->s16CurrentSelection);
            }
            nestedOutlines(b, x1, bottom, 410, 54);
        } else {
            if (s->eMenuType == SELECTOR) putRight(b, 241, x1 + 398, bottom + 7, bold17(), choice(s));
            if (s->eMenuType == SLIDER) putValue(b, 241, x1 + 398, bottom + 7, s->s16CurrentSelection);
            if (!last || mark)
                line(b, 236, x1 + 10, bottom, x1 + 10 + 386, bottom);
            else
                line(b, 239, x1, bottom, x1 + 410, bottom);
        }
        bottom -= 54;
    }
    if (mark) {
        const ICON* m = s_bScrollDown ? (s_bScrollUp ? &Zvl_Zorvu_Footer_Both : &Zvl_Zorvu_Footer_Down)
                                      : &Zvl_Zorvu_Footer_Up;
        line(b, 238, x1, 440 - h, x1 + 410, 440 - h);
        icon(b, m, x1 + (410 - (S32)G_ICON_u32GetWidth(m)) / 2, 440 - h + 3);
    }
}

void presetList(BITMAP* b, const Geometry& g) {
    VYD_menu_item* parent = s_pSelectedMenuItem;
    T_LURE_CAST_vSetActiveMenuItems();
    const S32 n = s_s16ActiveSubMenus;
    if (n <= 0) return;
    S32 bx = g.x0 + 486;
    // With the panel at 160 the list would start at 646 and leave the screen, so it moves to 590
    // and ends at 800; with the panel at 80 it stays at 566.
    if (bx > 592) bx = 590;
    fill(b, 237, bx, 399 - 39 * n, 210, n * 39 + 2);
    box(b, 32, bx, 399 - 39 * n, 210, n * 39 + 3);
    S32 number = 0, base = 361;
    VYD_menu_item* open = nullptr;
    for (VYD_menu_item* s = s_pFirstSubmenu; s && number < n; s = s->pNextMenu) {
        number++;
        put(b, 35, bx + 10, base + 12, regular17(), text(s->pMenuTitle));
        if (number == parent->s16CurrentSubMenuIndex) {
            s_pSelectedSubmenuItem = s;
            if (s->eMenuType == FLYOUT_SUBMENU) icon(b, &Zvl_Zorvu_Action_Arrow, bx + 176, base + 4);
            nestedOutlines(b, bx + 1, base, 208, 39);
            // The fly-out is open only with both its list head and an index above 0, the pair
            // cursorRight sets and the exit key clears. It is remembered here and drawn after the
            // loop, so that it lies over the list.
            if (s_pFirstFlyoutSubmenu && s->s16CurrentFlyoutSubMenuIndex != 0) open = s;
        } else if (number < n) {
            line(b, 236, bx + 10, base, bx + 10 + 184, base);
        }
        base -= 39;
    }
    if (!open) return;
    const S32 m = open->s16NumFlyoutSubMenuItems;
    const S32 fx = 505, top = g.origin == 0 ? 399 : 389;
    fill(b, 237, fx, top - 39 * m, 295, m * 39 + 2);
    box(b, 32, fx, top - 39 * m, 295, m * 39 + 3);
    S32 fbase = g.origin == 0 ? 361 : 351, k = 0;
    for (VYD_menu_item* f = s_pFirstFlyoutSubmenu; f && k < m; f = f->pNextMenu) {
        k++;
        put(b, 35, fx + 10, fbase + 12, regular17(), text(f->pMenuTitle));
        if (k == open->s16CurrentFlyoutSubMenuIndex) {
            // Gives the keys their target: while this pointer is set, cursorRight runs its
            // function and the vertical keys move in the fly-out.
            s_pSelectedFlyoutSubmenuItem = f;
            if (f->eMenuType == ACTION) icon(b, &Zvl_Zorvu_Action_Arrow, fx + 261, fbase + 4);
            nestedOutlines(b, fx + 1, fbase, 293, 39);
        } else if (k < m) {
            line(b, 236, fx + 10, fbase, fx + 10 + 184, fbase);
        }
        fbase -= 39;
    }
}

struct Status {
    char name[128];
    BOOLEAN loaded, finished;
    U32 loadMs, loadPct, searchMs, searchPct;
    S32 total;
};

Status status() {
    Status s{};
    vGetVydStatus(s.name, &s.loaded, &s.loadMs, &s.loadPct, &s.finished, &s.searchMs, &s.searchPct, &s.total);
    return s;
}

}  // namespace

// Draws the frame, the title strip above the bar and the fill, for lake loading and searches
// alike. xp centres the 420 pixels in the free area: origin 0 gives 190, origin 160 gives 270.
void T_LURE_CAST_vDrawProgressBar(BITMAP* pBitmap, U32 u32Percentage, const char* const* pTitle) {
    BITMAP* b = pBitmap;
    const Geometry g = geometry();
    const S32 xp = g.origin + (380 - g.origin) / 2;
    box(b, 32, xp, 176, 420, 128);
    for (S32 i = 1; i <= 5; i++) box(b, 241, xp + i, 176 + i, 420 - 2 * i, 128 - 2 * i);
    line(b, 240, xp + 1, 302, xp + 418, 302);
    line(b, 242, xp + 1, 177, xp + 418, 177);
    fill(b, 237, xp + 6, 182, 408, 84);
    box(b, 32, xp + 6, 182, 408, 84);
    bevel(b, 236, 238, xp + 6, 182, 408, 84);
    fill(b, 238, xp + 6, 265, 408, 33);
    box(b, 32, xp + 6, 265, 408, 33);
    bevel(b, 237, 239, xp + 6, 265, 408, 33);
    const char* title = text(pTitle);
    put(b, 35, xp + (420 - width(bold17(), title)) / 2, 273, bold17(), title);
    icon(b, &Zvl_Zorvu_Lurecast_ProgressBar_Tray, xp + 26, 210);
    const S32 tray = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Lurecast_ProgressBar_Tray);
    // A value above 100 would run past the tray. A tray of 364 has 360 inner columns, so 50
    // percent draws 180.
    const U32 pct = u32Percentage > 100 ? 100 : u32Percentage;
    const long n = lround((tray - 4) * 0.01 * pct);
    for (long c = 0; c < n; c++) icon(b, &Zvl_Zorvu_Lurecast_ProgressBar_Fill, xp + 28 + (S32)c, 212);
}

void T_LURE_CAST_vDrawOpenedTab(BITMAP* pBitmap) {
    BITMAP* b = pBitmap;
    const Geometry g = geometry();
    const S32 xl = g.x0 + 1;
    const VYD_TAB& tab = s_VYDMenuTabs[s_s16CurrentTab];
    S32 i = 0;
    // Seven rows of 54 pixels fill the 378-pixel body: the first frame starts at 353 - 7 = 346,
    // the seventh at 22, the body's lower edge.
    for (VYD_menu_item* p = tab.pFirstItem; p && i < 7; p = p->pNextMenu) {
        i++;
        const S32 base = 353 - 54 * (i - 1);
        if (p->eMenuType == PNG_ACTION) {
            icon(b, &Zvl_Zorvu_Execute_Search_Button, xl, base - 7);
            put(b, 35, xl + 19, base + 12, bold17(), text(p->pMenuTitle));
        } else {
            put(b, 35, xl + 10, base + 25, regular17(), text(p->pMenuTitle));
        }
        if (p->eMenuType == CHECKBOX)
            icon(b, p->s16CurrentSelection == 1 ? &Zvl_Zorvu_9_10_Checkbox_On : &Zvl_Zorvu_9_10_Checkbox_Off,
                 xl + 477 - 54, base - 7);
        // These two popups show their ticked rows at the lower right, which is why their arrow
        // goes to the top of the row below.
        const bool summarised =
            p->eMenuType == POPUP && (titled(p, Lurecast_Lake_Region) || titled(p, Lurecast_Structure));
        if (summarised) {
            const std::string s = T_LURE_CAST_sRowSummary(p);
            putRight(b, 241, xl + 478, base, bold17(), s.c_str());
        }
        // Rows count from 1, so index 0 selects none and s_pSelectedMenuItem keeps its last row;
        // cursorRight and cursorLeft test the index before they use the pointer.
        if (i == tab.s16CurrentMenuIndex) {
            s_pSelectedMenuItem = p;
            if (p->eMenuType == SELECTOR) {
                const S32 w = width(bold17(), choice(p));
                const S32 x = xl + (488 - w) / 2;
                put(b, 35, x, base + 1, bold17(), choice(p));
                selectorArrows(b, p, x, w, base - 7);
            } else if (p->eMenuType == ACTION || p->eMenuType == POPUP || p->eMenuType == FLYOUT) {
                const S32 aw = (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Action_Arrow);
                const S32 ah = (S32)G_ICON_u32GetHeight(&Zvl_Zorvu_Action_Arrow);
                icon(b, &Zvl_Zorvu_Action_Arrow, xl + 480 - aw, summarised ? base + 45 - ah : base - 7);
            }
            nestedOutlines(b, xl, base - 7, 485, 54);
        } else {
            if (p->eMenuType == SELECTOR) putRight(b, 241, xl + 476, base + 1, bold17(), choice(p));
            if (p->eMenuType != PNG_ACTION) line(b, 236, xl + 10, base - 7, xl + 10 + 464, base - 7);
        }
    }
}

void T_LURE_CAST_vDrawLurecastMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    // Held for the whole frame, as drawing both reads the rows and writes the selected pointers.
    // During a load only the percentage is asked for, because the rows may be about to change.
    VYD_Lock lock;
    if (!s_bVYDLoadingComplete) {
        T_LURE_CAST_vDrawProgressBar(pBitmap, Vyd_u32LoadingPercentage(), Lurecast_Loading);
        return;
    }
    const Geometry g = geometry();
    titleBar(pBitmap, g);
    tabRow(pBitmap, g);
    rightColumn(pBitmap, g);
    // tabRow has just refreshed s_pSelectedMenuItem; its type decides which kind of list an open
    // s_pFirstSubmenu is. The lists come after the panel because they lie over it.
    if (s_pFirstSubmenu && s_pSelectedMenuItem && s_pSelectedMenuItem->eMenuType == POPUP) {
        s_bPopupMenuUp = TRUE;
        popupList(pBitmap, g);
    } else if (s_pFirstSubmenu && s_pSelectedMenuItem && s_pSelectedMenuItem->eMenuType == FLYOUT) {
        s_bPopupMenuUp = FALSE;
        presetList(pBitmap, g);
    } else {
        s_bPopupMenuUp = FALSE;
    }
    if (s_bSearching) {
        // A search runs without the lock, so this frame can be drawn meanwhile. The engine's
        // finished flag hides the dialog in the gap before finishSearch clears s_bSearching.
        const Status s = status();
        if (!s.finished) T_LURE_CAST_vDrawProgressBar(pBitmap, s.searchPct, Lurecast_Searching);
    }
}

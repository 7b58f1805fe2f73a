// The menu layers: the view task calls them while it composes a frame. Each takes the menu
// lock and tests again whether it has something to show, since the menu task may have changed
// the menus between the view task's test and the lock.

#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_entry_draw.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_menu.h"
#include "menu/t_menu_internal.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

using namespace tmenu;

namespace {

constexpr S32 kScreenWidth = 800;
// Vertical step between menu rows in pixels. Coordinates grow upwards: title bars sit near y 440
// and each lower row subtracts one more kRow from its lower edge, called R in the drawing
// functions.
constexpr S32 kRow = 54;
// Height of the strip below the rows that holds the scroll arrows. It is added to a panel's height
// when rows exist above or below the visible window, so the panel grows by 24 pixels while the
// list scrolls.
constexpr S32 kFooter = 24;
// Room for any title, widened, with its end.
constexpr U32 kTitleSize = 2 * MENU_VALUE_STRING_SIZE + 4;

// Holds the menu lock for the life of the object, so a layer's early returns release it too. The
// whole drawing runs inside that scope, because the panels read and write shared menu state (row
// window, anchor, width) in several steps that must agree with one another.
class Lock {
public:
    Lock() { L_MUTEX_LockWait(RES_MENU); }
    ~Lock() { L_MUTEX_Unlock(RES_MENU); }
    // A copy would unlock the mutex a second time when it is destroyed, so copying is ruled out.
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// Picks the current language's entry without copying, so the result may be null: for a null table,
// or for a language that has no text. isEmpty and copyBounded both accept that null.
const char* textOf(MENU_TEXT text) {
    return text ? text[nCurrentLanguage()] : nullptr;
}

// In a wide language a character takes two bytes and one of them may be zero in ordinary text, so
// both must be zero before the text counts as empty. Testing the first byte alone could drop a
// visible string.
bool isEmpty(const char* t) {
    if (!t) return true;
    return U_WSTRING_bIsUnicodeLanguage() ? t[0] == 0 && t[1] == 0 : t[0] == 0;
}

// Clears two bytes first, which ends the string in narrow and wide languages alike. A null source
// therefore leaves an empty string, and dst must have room for at least two bytes.
void copyBounded(char* dst, U32 size, const char* src) {
    dst[0] = dst[1] = 0;
    if (src) U_WSTRING_vw_strncpy(dst, src, size, FALSE);
}

// The title in the current language; without one, the English title when bFallback.
// Sub menus whose lists are read beside a picture they change stand at the left edge. The other
// names of this rule (live mapping, overlays, contours, source menus) come with their subsystems.
BOOLEAN T_MENU_bSubMenuLeftJustified(MENU_TEXT name) {
    // Names are matched by the address of their text table and not by their wording, so the result
    // does not change with the language.
    static const MENU_TEXT kLeft[] = {Sonar_CHIRP_Configuration, Sonar_TwoD_CHIRP_Frequency_Spectrum,
                                      Sonar_VK_CHIRP_Frequency_Spectrum, Sonar_WK_CHIRP_Frequency_Spectrum,
                                      Sonar_Imaging_CHIRP_Frequency_Spectrum};
    for (MENU_TEXT t : kLeft)
        if (name == t) return TRUE;
    return FALSE;
}

// out must hold kTitleSize bytes, since that bound is used whatever the caller passes. A missing
// title gives an empty string, which put skips and width measures as 0. The fallback entry is
// narrow text, so it is widened in a wide language and copied unchanged otherwise.
void titleText(char* out, MENU_TEXT t, bool bFallback) {
    out[0] = out[1] = 0;
    if (!t) return;
    const char* cur = textOf(t);
    if (!isEmpty(cur)) return copyBounded(out, kTitleSize, cur);
    if (!bFallback || !t[0]) return;
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2Unicode(out, t[0], kTitleSize, TRUE);
    else
        copyBounded(out, kTitleSize, t[0]);
}

// Appends a narrow name, widened in a wide language.
void appendName(char* out, const char* name) {
    if (!name) return;
    const U32 used = U_WSTRING_u32w_strlen(out, FALSE);
    // Leaves the name out when the buffer is nearly full. The margin also protects the unsigned
    // subtractions below: used is at most kTitleSize - 5 here, so kTitleSize - 2 - used is at
    // least 3 and cannot wrap round to a huge size.
    if (used + 4 >= kTitleSize) return;
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2UnicodeCat(out, name, kTitleSize - used);
    else
        U_WSTRING_vw_strncat(out, name, kTitleSize - 2 - used, FALSE);
}

// Draws text from its left edge x with y as the text position handed to G_STRING_vPut. Null and
// empty text is skipped, so callers pass an item's value string without testing it first.
void put(BITMAP* b, U32 entry, PIXEL x, PIXEL y, const FONT_DEF* f, const char* text) {
    if (isEmpty(text)) return;
    POINT at = {x, y};
    G_STRING_vPut(b, colour(entry), &at, f, text);
}

// Gives 0 for null or empty text, which lets right-aligned positions and panel widths be computed
// before anyone knows whether there is text.
S32 width(const FONT_DEF* f, const char* text) {
    return isEmpty(text) ? 0 : (S32)G_STRING_u32GetWidth(f, text);
}

// A null icon measures 0, as it does in iconH, so layout sums such as title width plus icon width
// hold for items without a picture.
S32 iconW(const ICON* p) {
    return p ? (S32)G_ICON_u32GetWidth(p) : 0;
}
S32 iconH(const ICON* p) {
    return p ? (S32)G_ICON_u32GetHeight(p) : 0;
}

// A null icon draws nothing. Callers rely on this when a selection index is out of range or an
// item has no selector icon. The point is the icon's lower left corner, as the centring sums in
// this code assume.
void icon(BITMAP* b, const ICON* p, PIXEL x, PIXEL y) {
    if (!p) return;
    POINT at = {x, y};
    G_ICON_vPut(b, p, &at);
}

constexpr auto line = G_ENTRY_vLine;
constexpr auto box = G_ENTRY_vBox;
constexpr auto fill = G_ENTRY_vFill;

// Stores the width before asking for the anchor, because T_MENU_s32FindLeftMenuAnchor gets no
// argument; keep this order. The stored width is also what drawActiveItem uses later. A negative
// anchor is clamped to the left screen edge.
S32 leftFor(S32 w) {
    s_minMenuWidth = (U32)w;
    const S32 L = T_MENU_s32FindLeftMenuAnchor();
    return L > 0 ? L : 0;
}

// Chooses the arrow mark from the two scroll directions, and null when the list fits. Panels call
// it once they have found that at least one direction is open, while T_MENU_vDrawMoreDownTab tests
// for null.
const ICON* footerMark(bool bUp, bool bDown) {
    return bUp && bDown ? &Zvl_Zorvu_Footer_Both
           : bUp        ? &Zvl_Zorvu_Footer_Up
           : bDown      ? &Zvl_Zorvu_Footer_Down
                        : nullptr;
}

// The name and icon that stand for an action list's route or waypoint, when it has one.
const char* recordName(const MENU_ITEM* p, const ICON** ppIcon) {
    *ppIcon = nullptr;
    // The active route is an ordinary action and not an action list, so it is recognised by its
    // priority. It returns a name but no icon, and the title is then drawn without a shift.
    if (p->control == M_ACTION && p->priority == MENU_CURRENT_ACTIVE_ROUTE)
        return s_acCurrentTravelingRouteName;
    if (p->control != M_ACTION_LIST) return nullptr;
    const FOURCHARID key = p->parameters.actionList.FourCharId;
    for (U32 r = 0; r < 5; r++) {
        // The five route entries have keys that differ in the top byte: r = 0 gives the key IRT0
        // itself, and r = 3 adds 3 to that byte. The same r picks the name in
        // s_acCursoredRouteName, so keys and names must stay in the same order.
        if (key != FCC("IRT0") + (r << 24)) continue;
        *ppIcon = &route_icon_menu;
        return s_acCursoredRouteName[r];
    }
    if (key == FCC("CLRT")) {
        *ppIcon = &route_icon_menu;
        return s_acLastSavedRouteName;
    }
    if (key == FCC("CLWC") || key == FCC("ICWP")) {
        *ppIcon = p->pMenuIcon;
        return key == FCC("CLWC") ? s_acLastCreatedWaypointName : s_acCursorWaypointName;
    }
    // Null tells the caller to keep the item's own title. The names returned above are pointers
    // into shared buffers, so they are used while the menu lock is held.
    return nullptr;
}

// Draws the line at the lower edge R of a row. A bold separator is two dark lines across the full
// panel width, where the ordinary grey line runs from greyFrom to greyTo.
void separator(BITMAP* b, const MENU_ITEM* p, PIXEL L, S32 W, PIXEL R, PIXEL greyFrom, PIXEL greyTo,
               bool bBold) {
    if (bBold && T_MENU_bMenuNeedsBoldSeparatorBelow(p->priority)) {
        line(b, 32, L + 1, R, L + W, R);
        line(b, 32, L + 1, R - 1, L + W, R - 1);
        return;
    }
    line(b, 236, greyFrom, R, greyTo, R);
    // The bold line above belongs to the row's upper edge, R + 54, which is the previous row's
    // lower edge. Rows are drawn from the top down, so it lands over the grey line already there.
    // With R = 146 it covers y 200 and 199, the same pixels a bold separator below the previous
    // row, at R = 200, would use.
    if (bBold && T_MENU_bMenuNeedsBoldSeparatorAbove(p->priority)) {
        line(b, 32, L + 1, R + 54, L + W, R + 54);
        line(b, 32, L + 1, R + 53, L + W, R + 53);
    }
}

enum PanelKind { kMainPanel, kSubPanel, kTabPanel };

// One flat row of a main-menu, sub-menu or tabbed-menu panel.
void drawRow(BITMAP* b, MENU_ITEM* p, S32 index, PIXEL L, S32 W, PIXEL R, PanelKind kind) {
    const S32 margin = kind == kMainPanel ? 10 : 9;
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    char title[kTitleSize];
    // Tabbed panels pass no fallback, so a title missing in the current language stays blank
    // there, while main and sub menus show the English one.
    titleText(title, p->pMenuTitle, kind != kTabPanel);
    PIXEL shift = 0;
    if (kind == kSubPanel) {
        const FOURCHARID key = p->control == M_ACTION_LIST ? p->parameters.actionList.FourCharId : 0;
        // A route entry shows its own title followed by the route's name, unlike the hot menu,
        // where recordName replaces the title. Keys are matched as in recordName.
        for (U32 r = 0; r < 5; r++) {
            if (key != FCC("IRT0") + (r << 24)) continue;
            appendName(title, " ");
            appendName(title, s_acCursoredRouteName[r]);
        }
        if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconAlways && p->pMenuIcon) {
            if (p->parameters.actionExt.bDispIconOnly) {
                icon(b, p->pMenuIcon, L + 18, R + 13);
                // Emptying both bytes makes put skip the title in either text width, which leaves
                // the icon alone in the row.
                title[0] = title[1] = 0;
            } else {
                const S32 h = iconH(p->pMenuIcon);
                // Icons up to 24 high are centred on one height. Taller ones keep their top edge
                // about level and grow downwards: 24 high starts at R + 33 and ends at R + 57,
                // while 40 high gives G = 55, starts at R + 18 and ends at R + 58.
                const S32 G = h > 24 ? 2 * h - 25 : h;
                const bool bNav = p->pMenuTitle == Navigate_To_Start || p->pMenuTitle == Navigate_To_End;
                if (bNav)
                    icon(b, p->pMenuIcon, L + 10, R + 39 - G / 2);
                else
                    icon(b, p->pMenuIcon, L + 11, R + 45 - G / 2);
                shift = iconW(p->pMenuIcon) + 10;
            }
        }
    }
    put(b, 35, L + 11 + shift, R + 32, r17, title);
    // A selection box without a value string shows the icon of its current choice in place of the
    // text. This is a property of the item's data, so isEmpty must be asked in the current text
    // width.
    const bool bIconSelector = p->control == M_SELECTION_BOX && isEmpty(p->value_string);
    if (bIconSelector) {
        const M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
        // The index is tested against the number of selections before the icon table is read. A
        // missing table or an index past its end gives null, and then nothing is drawn.
        const ICON* pChoice = s.pSelectionIcons && s.CurSelection < s.numberSelections
                                  ? s.pSelectionIcons[s.CurSelection]
                                  : nullptr;
        if (kind == kMainPanel)
            icon(b, pChoice, L + W - margin - iconW(pChoice), R);
        else if (kind == kTabPanel)
            icon(b, pChoice, W - 11 - iconW(pChoice),
                 R - (s_tabMenus[s_activeTabMenu].pTabMenuName == Dovrig ? 9 : 0));
        else if (p->pMenuIcon)
            icon(b, pChoice, L + W - 4 - iconW(pChoice), R);
    } else {
        put(b, 241, L + W - margin - width(b17, p->value_string), R + 8, b17, p->value_string);
    }
    // A check mark reads value, while the check list and check box below read unitsValue. The two
    // fields are separate, so changing one does not change the other kind's picture.
    if (p->control == M_CHECK_MARK)
        icon(b, p->value.u32Val ? &Zvl_Zorvu_9_10_Checkbox_On : &Zvl_Zorvu_9_10_Checkbox_Off, L + W - 5 - 54,
             R);
    if (kind != kMainPanel) {
        if (p->control == M_CHECK_LIST || p->control == M_CHECK_BOX)
            icon(b, p->unitsValue.u32Val ? &Zorvu_9_10_Radio_On : &Zorvu_9_10_Radio_Off, L + W - 5 - 54, R);
        const ICON* pSel = p->control == M_ACTION        ? p->parameters.action.pSelectorIcon
                           : p->control == M_ACTION_LIST ? p->parameters.actionList.pSelectorIcon
                                                         : nullptr;
        icon(b, pSel, L + W - 10 - iconW(pSel), R);
        if (p->control == M_SLIDER && p->parameters.slider.pSelectorIcon)
            icon(b, p->parameters.slider.pSelectorIcon,
                 L + W / 2 - 10 - iconW(p->parameters.slider.pSelectorIcon) / 2, R);
    }
    // Remembers where the highlighted row was drawn, so drawActiveItem can paint over it. If the
    // highlighted index is not among the rows drawn, the anchor keeps its earlier position.
    if (index == s_activeMenuItemIndex) s_activeItemAnchor = {L, R};
}

// Rows top..bottom from the row whose lower edge is firstR down, with separators.
void drawRows(BITMAP* b, S32 top, S32 bottom, PIXEL L, S32 W, PIXEL firstR, bool bFooter, PanelKind kind) {
    for (S32 i = top, k = 0; i <= bottom && i < s_numActiveMenuItems; i++, k++) {
        MENU_ITEM* p = s_activeMenuList[i];
        const PIXEL R = firstR - kRow * k;
        drawRow(b, p, i, L, W, R, kind);
        // The last row needs no separator when the panel's own border follows directly. With a
        // scroll strip below, the line is drawn to divide the row from the arrows.
        if (i == bottom && !bFooter) continue;
        if (kind == kTabPanel)
            line(b, 236, 11, R, W - 10, R);
        else
            separator(b, p, L, W, R, L + 11, L + W - 10, true);
    }
}

bool maskView() {
    const LAYER_ID view = U_VIEW_eCurrentView();
    return view == DIAGNOSTIC_SELF_TEST || view == DIAGNOSTIC_GPS_CARTOGRAPHY ||
           view == DIAGNOSTIC_ACCESSORY_CATALOG || view == CAPTURE_REVIEW_VIEW_PRIORITY;
}

// --- Main menu ---

bool mainMenuShown() {
    return s_activeMenu != NO_MENU && s_activeMenu != MAIN_TAB_MENU &&
           !(s_activeMenu >= MAIN_SUB_MENU && s_activeMenu <= MAIN_SUB_MENU_3);
}

// Lays out the tab strip first, because its width sets the smallest panel width, then the list
// below it, and the highlight last, so that it lies over the finished rows. Besides drawing, it
// may move s_activeTab and it records the visible range in MenuItemRange.
void drawMainMenu(BITMAP* b) {
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    S32 N = 0;
    for (S32 i = 0; i <= s_lastTabIndex && i < (S32)NUM_TAB_PRIORITIES; i++)
        N += s_mainMenuTabs[i].bTabActive ? 1 : 0;
    // When the selected tab has been switched off, the selection moves to the setup tab. This is
    // done before active is bound, so the title, icon and position below refer to the same tab.
    if (!s_mainMenuTabs[s_activeTab].bTabActive) s_activeTab = SETUP_TAB_PRIORITY;
    const MENU_TAB& active = s_mainMenuTabs[s_activeTab];
    char title[kTitleSize];
    titleText(title, active.pTabTitle, true);
    // Measured in the face the title is drawn in.
    S32 A = width(b17, title) + iconW(active.pTabIcon) + 36;
    // The selected tab is at least 185 wide and grows with its title. A title of 90 and an icon of
    // 30 give 156, raised to 185; with five active tabs the strip is then 185 + 4 * 54 = 401 wide.
    if (A < 185) A = 185;
    const S32 tabsWidth = A + 54 * (N > 0 ? N - 1 : 0);
    const S32 listWidth = (S32)T_MENU_u32FindMinMenuWidths(s_numActiveMenuItems);
    const S32 W = tabsWidth > listWidth ? tabsWidth : listWidth;
    const PIXEL L = leftFor(W);

    box(b, 32, L, 440, W + 2, 40);
    line(b, 236, L + 1, 439, L + 1 + W, 439);
    // Draws one unselected tab as a bevelled cell of 54 pixels with its icon centred. Tabs left
    // and right of the selected one place the icon one pixel apart, which is what bBefore chooses.
    auto cell = [&](S32 i, PIXEL x, bool bBefore) {
        box(b, 236, x, 441, 53, 38);
        line(b, 32, x + 53, 441, x + 53, 479);
        line(b, 239, x + 52, 441, x + 52, 478);
        fill(b, 238, x + 1, 441, 51, 37);
        const ICON* p = s_mainMenuTabs[i].pTabIcon;
        if (bBefore)
            icon(b, p, x - 1 + (54 - iconW(p)) / 2, 440 + (40 - iconH(p)) / 2);
        else
            icon(b, p, x + (54 - iconW(p)) / 2, 439 + (40 - iconH(p)) / 2);
    };
    S32 before = 0;
    for (S32 i = 0; i < s_activeTab; i++) {
        if (!s_mainMenuTabs[i].bTabActive) continue;
        cell(i, L + 1 + 54 * before, true);
        before++;
    }
    // Tabs after the selected one are placed from the right edge inwards, so a list wider than the
    // strip leaves its gap beside the selected tab. With L = 0, W = 401, A = 185 and two tabs
    // before, the selected tab spans 109 to 294, and the two after it start at 349 and 295.
    for (S32 i = s_lastTabIndex, k = 0; i > s_activeTab; i--) {
        if (!s_mainMenuTabs[i].bTabActive) continue;
        cell(i, L + W - 52 - 54 * k, false);
        k++;
    }
    const PIXEL x = L + 1 + 54 * before;
    // The highlight is either on the tab or on a row. While no row is active the tab gets the same
    // triple frame in colour 241 that drawActiveItem puts round a row; otherwise it is drawn plain
    // and the row is highlighted at the end.
    if (!s_bMenuItemActive) {
        fill(b, 237, x, 439, A - 1, 39);
        box(b, 241, x, 439, A, 40);
        box(b, 241, x + 1, 440, A - 2, 38);
        box(b, 241, x + 2, 441, A - 4, 36);
        line(b, 32, x + A, 440, x + A, 478);
    } else {
        box(b, 236, x, 440, A, 39);
        line(b, 32, x + A, 479, x + A, 440);
        line(b, 239, x + A - 1, 478, x + A - 1, 439);
        fill(b, 237, x + 1, 439, A - 2, 39);
    }
    const S32 F = (S32)G_STRING_u32GetHeight(r17), D = (S32)G_FONTS_u32GetDescenderHeight(r17),
              E = (S32)G_FONTS_u32GetAscenderHeight(r17);
    // Centres the font's height in the 40-pixel bar and then adds the descender to reach the
    // baseline. A font 20 high with a descender of 4 gives 438 + 10 + 4 = 452. titleBaseline uses
    // the same sum.
    const PIXEL Y = 438 + (40 - F) / 2 + D;
    const ICON* pShown = U_MENU_pTabIconOver(active.pTabIcon);
    icon(b, pShown, x + 9, Y + 2 + (F - D - E) / 2 - iconH(pShown) / 2);
    put(b, 35, x + iconW(active.pTabIcon) + 16, Y, b17, title);

    const S32 top = s_TopMenuItem, bottom = s_BottomMenuItem;
    // Keeps at least one row of height, so an empty list (bottom = -1, top = 0) still has room for
    // the message that there are no menus.
    const S32 n = bottom - top + 1 > 0 ? bottom - top + 1 : 1;
    const bool bUp = top > 0, bDown = bottom < s_numActiveMenuItems - 1;
    const S32 P = bUp || bDown ? kFooter : 0;
    // Lower edge of the panel. Seven rows without arrows give 438 - 378 = 60, and the seventh
    // row's R is 385 - 324 = 61, just inside the border. With arrows the edge drops to 36 and the
    // strip fills the space between.
    const S32 base = 438 - kRow * n - P;
    line(b, 32, L, 441, L, base);
    line(b, 32, L + 1 + W, 441, L + 1 + W, base);
    line(b, 32, L, base, L + 1 + W, base);
    fill(b, 237, L + 1, base + 1, W, kRow * n + P);
    // Records the visible range for this menu level in the order bottom, top, highlighted index.
    // The level is tested first because it indexes the array.
    if (s_menuLevel >= 0 && s_menuLevel < 5)
        MenuItemRange[s_menuLevel] = {bottom, top, s_activeMenuItemIndex};
    if (s_numActiveMenuItems == 0) {
        char none[kTitleSize];
        titleText(none, No_Menus_Available, true);
        put(b, 35, L + 11, 417, r17, none);
    } else {
        drawRows(b, top, bottom, L, W, 385, P != 0, kMainPanel);
    }
    if (P) {
        const ICON* mark = footerMark(bUp, bDown);
        icon(b, mark, L + (W - iconW(mark)) / 2, 440 - kRow * n - P + (24 - iconH(mark)) / 2);
        line(b, 239, L + 1, 439 - kRow * n - P, L + W, 439 - kRow * n - P);
    }
    // This must follow drawRows, which sets the anchor the highlight is painted at.
    if (s_bMenuItemActive && s_numActiveMenuItems > 0) T_MENU_vDrawMenuActiveItem(b, nullptr);
}

// --- Sub-menu panel ---

// The view a hot menu's sub menu belongs to, pictured in its header.
const ICON* viewHeaderIcon(MENU_TEXT name) {
    if (name == View_Sonar) return &SonarTab_icon_over;
    if (name == View_Radar) return &Radar_icon_over;
    if (name == View_Chart) return &ChartTab_icon_over;
    if (name == View_System) return &System_icon_over;
    const char* cur = textOf(name);
    if (!cur) return nullptr;
    static const char kPrefix[] = "NMEA 2000";
    if (!U_WSTRING_bIsUnicodeLanguage())
        return strncmp(cur, kPrefix, sizeof kPrefix - 1) == 0 ? &NMEA2K_icon_over : nullptr;
    // The prefix is nine characters and its terminator, so twenty bytes are needed in wide form.
    // The loop compares the first eighteen and leaves the terminator out, which lets a longer name
    // match.
    char wide[2 * sizeof kPrefix];
    U_WSTRING_vAscii2Unicode(wide, kPrefix, sizeof wide, TRUE);
    // Character by character, so a shorter name stops at its terminator.
    for (size_t i = 0; i < 2 * (sizeof kPrefix - 1); i += 2)
        if (cur[i] != wide[i] || cur[i + 1] != wide[i + 1]) return nullptr;
    return &NMEA2K_icon_over;
}

// Relies on the enumeration order: the kinds from ESKERRIT_SUB_MENU to INFO_SUB_MENU count as
// sub-menu panels. An empty list is not shown, unlike the main menu, which displays a message.
bool subMenuShown() {
    return s_activeMenu >= ESKERRIT_SUB_MENU && s_activeMenu <= INFO_SUB_MENU && s_numActiveMenuItems > 0;
}

// Draws the panel shared by sub, info, floating and centred menus. The menu kind selects where the
// first visible row, the header text and the horizontal position come from; the frame, rows and
// highlight are common. Position and width are settled before anything is painted, since later
// rules may override earlier ones.
void drawSubMenu(BITMAP* b) {
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    S32 top;
    // The first visible row is kept separately for these menu kinds, while the last visible row is
    // shared in s_BottomMenuItem.
    switch (s_activeMenu) {
        case INFO_MENU:
            top = s_TopInfoMenuItem;
            break;
        case FLOATING_MENU:
            top = s_TopFloatingMenuItem;
            break;
        case SINGLE_CENTERED_MENU:
            top = s_TopSingleCenteredMenuItem;
            break;
        default:
            top = s_TopSubMenuItem;
            break;
    }
    const S32 bottom = s_BottomMenuItem;
    if (s_activeMenu != INFO_MENU && s_activeMenu != FLOATING_MENU && s_activeMenu != SINGLE_CENTERED_MENU &&
        s_menuLevel >= 0 && s_menuLevel < 5)
        MenuItemRange[s_menuLevel] = {bottom, top, s_activeMenuItemIndex};
    S32 W = (S32)T_MENU_u32FindMinMenuWidths(s_numActiveMenuItems);
    if (W < 410) W = 410;
    PIXEL X = leftFor(W);

    char header[kTitleSize];
    header[0] = header[1] = 0;
    // An out-of-range level falls back to level 0, so the array read stays in bounds even for info
    // and floating menus, which take their header from elsewhere.
    const SUB_MENU& sub = s_subMenus[s_activeSubMenu[s_menuLevel >= 0 && s_menuLevel < 5 ? s_menuLevel : 0]];
    switch (s_activeMenu) {
        case INFO_MENU: {
            const INFO_MENU_TYPE& m = s_infoMenus[s_activeInfoMenu];
            if (m.bDisplayAltName)
                copyBounded(header, sizeof header, m.aStrAltName);
            else
                titleText(header, m.pInfoMenuName, true);
            break;
        }
        case FLOATING_MENU: {
            const FLOATING_MENU_TYPE& m = s_floatingMenus[s_activeFloatingMenu];
            if (m.bDisplayAltName) {
                copyBounded(header, sizeof header, m.aStrAltName);
            } else {
                titleText(header, m.pFloatingMenuName, true);
            }
            break;
        }
        case SINGLE_CENTERED_MENU:
            titleText(header, s_singleCenteredMenus[0].pSingleCenteredMenuName, true);
            break;
        default:
            titleText(header, sub.pSubMenuName, true);
            if (s_activeMenu == MAIN_SUB_MENU || s_activeMenu == MAIN_SUB_MENU_1 ||
                s_activeMenu == MAIN_SUB_MENU_2) {
                // Overrides the position leftFor chose and puts the panel at the left screen edge.
                if (T_MENU_bSubMenuLeftJustified(sub.pSubMenuName)) X = 0;
            } else if (sub.pSubMenuName == Trigger_Delays) {
                X = kScreenWidth - W;
            }
            break;
    }
    const S32 H = width(b17, header);
    // The header needs 25 pixels beside its text. With W = 410 a header of 400 exceeds 385, so W
    // becomes 425. The shared width is updated too, and a right-hand panel moves to 800 - 425 =
    // 375 so that its right edge stays on the screen.
    if (H > W - 25) {
        W = H + 25;
        s_minMenuWidth = (U32)W;
        if (s_activeMenu == MAIN_SUB_MENU_2) X = kScreenWidth - W;
    }
    const MENU_ITEM* pHigh = s_activeMenuItemIndex >= 0 && s_activeMenuItemIndex < s_numActiveMenuItems
                                 ? s_activeMenuList[s_activeMenuItemIndex]
                                 : nullptr;
    // Comes after the other position rules and therefore wins over them while one of these data
    // box items is highlighted.
    if (pHigh && pHigh->priority >= MENU_NMEA2K_DATA_BOX1 && pHigh->priority <= MENU_NMEA2K_DATA_BOX18)
        X = 10;

    // Centred menus have no header bar, and an empty header leaves it out for the other kinds as
    // well. The rows keep their place in both cases.
    if (s_activeMenu != SINGLE_CENTERED_MENU && H != 0) {
        box(b, 32, X, 440, W + 2, 40);
        box(b, 236, X + 1, 441, W, 38);
        box(b, 239, X + 2, 441, W - 1, 37);
        fill(b, 238, X + 2, 442, W - 2, 36);
        const bool bPlain = s_activeMenu == INFO_MENU || s_activeMenu == FLOATING_MENU;
        const ICON* pView = s_activeMenu == ESKERRIT_SUB_MENU || s_activeMenu == ESKERRIT_SUB_MENU1
                                ? viewHeaderIcon(sub.pSubMenuName)
                                : nullptr;
        if (pView) icon(b, pView, X + 9, 441 + (40 - iconH(pView)) / 2);
        put(b, 35, pView ? X + 9 + iconW(pView) + 12 : X + 9, 452, bPlain ? r17 : b17, header);
        if (s_activeMenu == MAIN_SUB_MENU_1 && pHigh && pHigh->pMenuIcon)
            icon(b, pHigh->pMenuIcon, X + W - 10 - iconW(pHigh->pMenuIcon),
                 439 + (40 - iconH(pHigh->pMenuIcon)) / 2);
        // The helper icon stands outside the panel, to the right of it. Info and floating menus
        // are excluded because sub does not describe them.
        if (!bPlain && sub.pHelperIcon) icon(b, sub.pHelperIcon, X + W + 10, 442 - iconH(sub.pHelperIcon));
    }

    const S32 n = bottom - top + 1 > 0 ? bottom - top + 1 : 1;
    const bool bUp = top > 0, bDown = bottom < s_numActiveMenuItems - 1;
    if (bUp || bDown) {
        // The frame starts 24 pixels lower than in the branch without arrows. For seven rows it
        // begins at 37 in place of 61, and the rows themselves do not move: the lowest still
        // starts at 62.
        box(b, 32, X, 415 - kRow * n, W + 2, kRow * n + 26);
        fill(b, 237, X + 1, 416 - kRow * n, W, kRow * n + 24);
        const ICON* mark = footerMark(bUp, bDown);
        icon(b, mark, X + (W + 2 - iconW(mark)) / 2, 417 - kRow * n + (24 - iconH(mark)) / 2);
        line(b, 238, X + 1, 416 - kRow * n, X + W, 416 - kRow * n);
    } else {
        box(b, 32, X, 439 - kRow * n, W + 2, kRow * n + 2);
        fill(b, 237, X + 1, 440 - kRow * n, W, kRow * n);
        line(b, 238, X + 1, 440 - kRow * n, X + W, 440 - kRow * n);
    }
    line(b, 236, X + 1, 439, X + W, 439);
    // drawActiveItem takes its width from this shared value, so it has to equal the width used for
    // the rows before the highlight is drawn.
    s_minMenuWidth = (U32)W;
    drawRows(b, top, bottom, X, W, 386, bUp || bDown, kSubPanel);
    T_MENU_vDrawMenuActiveItem(b, nullptr);
}

// --- Hot menu ---

void titleBar(BITMAP* b, PIXEL X, S32 W) {
    fill(b, 238, X + 2, 441, W - 2, 37);
    line(b, 236, X + 1, 440, X + 1, 477);
    line(b, 32, X + 1, 440, X + 1 + W, 440);
    line(b, 239, X + 2, 441, X + W, 441);
    line(b, 236, X + 2, 478, X + W, 478);
    line(b, 239, X + W, 477, X + W, 440);
}

PIXEL titleBaseline() {
    const FONT_DEF* r17 = U_MENU_pRegular17();
    return 438 + (40 - (S32)G_STRING_u32GetHeight(r17)) / 2 + (S32)G_FONTS_u32GetDescenderHeight(r17);
}

// Draws the list form of the hot menu with at most seven rows, anchored to the top of the screen
// so that the lower edge moves with the row count. It leaves the highlighted row's position and
// the width in shared state, which the highlight and the compact form then use.
void drawHotMenuList(BITMAP* b) {
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    const S32 n = s_numActiveMenuItems;
    const bool bTitle = s_hotMenus[s_activeHotMenu].view == VIRTUAL_DISPLAY_VIEW_LAYER;
    if (n <= 6) {
        s_BottomMenuItem = n;
        s_TopMenuItem = 0;
    }
    S32 W = (S32)T_MENU_u32FindMinMenuWidths((S16)n);
    if (W < 378) W = 378;
    if (bTitle && W < 410) W = 410;
    S32 top, bottom;
    // With the first item highlighted, the window goes back to the start of the list, and the
    // shared range is reset along with the local one.
    if (s_activeMenuItemIndex == 0) {
        top = 0;
        bottom = 6;
        s_TopMenuItem = 0;
        s_BottomMenuItem = 6;
    } else {
        top = s_TopMenuItem;
        bottom = n <= 6 ? n : s_BottomMenuItem;
    }
    if (bottom > n - 1) bottom = n - 1;
    // Slides the window down when the highlight lies below it. With ten items, bottom = 6 and item
    // 8 highlighted, the window becomes 2 to 8, again seven rows. These are local values; the
    // shared range is left alone here.
    if (s_activeMenuItemIndex > bottom) {
        bottom = s_activeMenuItemIndex;
        if (n > 7) top = s_activeMenuItemIndex - 6;
    }
    const S32 V = n < 7 ? n : 7;
    const S32 T = bTitle ? 40 : 0;
    const bool bUp = top > 0, bDown = bottom < n - 1;
    const S32 P = bUp || bDown ? kFooter : 0;
    // Height is measured down from 478. Five rows without title or arrows give 478 - 270 = 208,
    // and the fifth row's R is 425 - 216 = 209, directly above the border.
    const PIXEL Y0 = 478 - kRow * V - T - P;
    const PIXEL X = leftFor(W);
    fill(b, 237, X, Y0, W + 2, T + kRow * V + P + 1);
    box(b, 32, X, Y0, W + 2, T + kRow * V + P + 2);
    line(b, 239, X + 1, Y0 + 1, X + W, Y0 + 1);
    if (bTitle) {
        titleBar(b, X, W);
        icon(b, &ViewTab_icon_over, X + 11, 439 + (40 - iconH(&ViewTab_icon_over)) / 2);
        char views[kTitleSize];
        titleText(views, Views, true);
        put(b, 35, X + 11 + iconW(&ViewTab_icon_over) + 12, titleBaseline(), b17, views);
    }
    if (P) {
        const ICON* mark = footerMark(bUp, bDown);
        icon(b, mark, X + (W - iconW(mark)) / 2, Y0 + (24 - iconH(mark)) / 2);
    }
    if (bTitle)
        line(b, 236, X + 1, 439, X + W, 439);
    else
        line(b, 236, X + 1, 478, X + W, 478);
    for (S32 i = top, k = 0; i <= bottom && i < n; i++, k++) {
        MENU_ITEM* p = s_activeMenuList[i];
        const PIXEL R = (bTitle ? 386 : 425) - kRow * k;
        // Saved before the row's contents are drawn, for the highlight that the layer paints
        // afterwards.
        if (i == s_activeMenuItemIndex) s_activeItemAnchor = {X, R};
        char title[kTitleSize];
        titleText(title, p->pMenuTitle, false);
        const ICON* pRecordIcon = nullptr;
        const char* name = recordName(p, &pRecordIcon);
        PIXEL shift = 0;
        if (name) {
            copyBounded(title, sizeof title, "");
            // Record names are narrow text, so they go through appendName, which widens them in a
            // wide language. Titles already come in the right width.
            appendName(title, name);
            icon(b, pRecordIcon, X + 3, R + 55 - iconH(pRecordIcon));
            shift = iconW(pRecordIcon);
            if (p->control == M_ACTION_LIST) {
                const FOURCHARID key = p->parameters.actionList.FourCharId;
                // The last saved waypoint and route get one marker and the other named action
                // lists get the cursor marker. The active route has no marker, as it is not an
                // action list.
                const ICON* marker = key == FCC("CLWC") || key == FCC("CLRT") ? &Zvl_Zorvu_Last_Saved_Wpt
                                                                              : &Zvl_Zorvu_Cursor_Wpt;
                icon(b, marker, X + W - 2 - iconW(marker), R + 1);
            }
        }
        put(b, 35, X + 11 + shift, R + 32, r17, title);
        if (p->control == M_SELECTION_BOX && isEmpty(p->value_string)) {
            const M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
            const ICON* pChoice = s.pSelectionIcons && s.CurSelection < s.numberSelections
                                      ? s.pSelectionIcons[s.CurSelection]
                                      : nullptr;
            icon(b, pChoice, X + W - 11 - iconW(pChoice), R + (s.FourCharId == FCC("CPSM") ? 6 : 0));
        } else {
            put(b, 241, X + W - 9 - width(b17, p->value_string), R + 8, b17, p->value_string);
        }
        if (i != bottom || P) line(b, 236, X + 10, R, X + W - 11, R);
    }
}

// Draws the surroundings of a single row: a narrow band above and below it with arrows towards the
// neighbouring items. It computes no layout of its own but reuses the anchor and width left in
// shared state, so those must have been set by an earlier drawing.
void drawHotMenuCompact(BITMAP* b) {
    const POINT A = s_activeItemAnchor;
    const S32 W = (S32)s_minMenuWidth;
    const S32 i = s_activeMenuItemIndex, n = s_numActiveMenuItems;
    // In the middle of the list the frame covers the row and both bands: 24 below, 54 for the row
    // and 24 above make 102. At either end one band is missing and 79 is enough.
    if (i > 0 && i < n - 1)
        box(b, 32, A.x, A.y - 24, W + 2, 102);
    else if (i == 0 && n > 1)
        box(b, 32, A.x, A.y - 24, W + 2, 79);
    else if (i == n - 1 && i > 0)
        box(b, 32, A.x, A.y - 1, W + 2, 79);
    if (i >= 0 && i < n) T_MENU_vUpdateDisplayStrings(s_activeMenuList[i], FALSE);
    const bool bAbove = i > 0 || n == 1, bBelow = i < n - 1;
    // A single item also gets the upper band, but its arrow is left out because there is nothing
    // to move to.
    if (bAbove) {
        fill(b, 237, A.x + 1, A.y + 54, W, 23);
        line(b, 236, A.x + 1, A.y + 76, A.x + W, A.y + 76);
        if (i > 0) icon(b, &Zvl_Zorvu_Footer_Up, A.x + (W - iconW(&Zvl_Zorvu_Footer_Up)) / 2, A.y + 55);
    }
    if (bBelow) {
        fill(b, 237, A.x + 1, A.y - 23, W, 23);
        line(b, 239, A.x + 1, A.y - 23, A.x + W, A.y - 23);
        icon(b, &Zvl_Zorvu_Footer_Down, A.x + (W - iconW(&Zvl_Zorvu_Footer_Up)) / 2, A.y - 22);
    }
}

// --- Tabbed menu ---

void drawTabMenu(BITMAP* b) {
    const FONT_DEF* b17 = U_MENU_pBold17();
    const TAB_MENU& M = s_tabMenus[s_activeTabMenu];
    char name[kTitleSize];
    titleText(name, M.pTabMenuName, false);
    S32 W = (S32)T_MENU_u32FindMinMenuWidths(s_numActiveMenuItems);
    if (W < 410) W = 410;
    if (width(b17, name) + 25 > W) W = width(b17, name) + 25;
    s_minMenuWidth = (U32)W;

    box(b, 32, 0, 441, W + 2, 41);
    box(b, 236, 1, 442, W, 38);
    box(b, 239, 2, 442, W - 1, 37);
    fill(b, 238, 2, 443, W - 2, 36);
    put(b, 35, 9, 453, b17, name);

    box(b, 32, 0, 402, W + 2, 40);
    box(b, 237, 1, 403, W, 38);
    box(b, 237, 2, 403, W - 1, 37);
    fill(b, 237, 2, 404, W - 2, 36);

    PIXEL x = 2, activeX = 0;
    S32 activeW = 0;
    for (S32 t = 0; t < M.numTabs; t++) {
        const TAB_MENU_TAB& tab = M.tabs[t];
        char tabName[kTitleSize];
        titleText(tabName, tab.pTabName, false);
        const S32 nameW = width(b17, tabName);
        const bool bActive = t == M.activeTab;
        S32 w;
        // An unselected tab with an icon shows the icon alone, so it needs the icon's width plus
        // 12. The selected tab shows its name too and is therefore wider, which shifts the tabs
        // after it.
        if (tab.pTabIconActive && !bActive)
            w = 12 + iconW(tab.pTabIconActive);
        else
            w = (nameW > 0 ? nameW + 18 : 12) + iconW(tab.pTabIconActive);
        if (bActive) {
            activeX = x;
            activeW = w;
        } else {
            box(b, 32, x - 2, 402, w + 2, 40);
            box(b, 236, x - 1, 403, w, 38);
            box(b, 239, x, 403, w - 1, 37);
            fill(b, 238, x, 404, w - 2, 36);
            // pTabActive is an optional flag read through a pointer. When it is null or false the
            // tab shows its inactive icon, so an unselected tab can still show the active one.
            const ICON* p = tab.pTabActive && *tab.pTabActive ? tab.pTabIconActive : tab.pTabIconInactive;
            if (tab.pTabIconActive)
                icon(b, p, x + w / 2 - iconW(p) / 2, 421 - iconH(p) / 2);
            else
                put(b, 35, x + w / 2 - nameW / 2, 414, b17, tabName);
        }
        // Frames are w + 2 wide but advance by w + 1, so neighbours share one border column. A tab
        // of width 42 at x = 2 is framed from 0 to 43, and the next frame starts at 43.
        x += w + 1;
    }
    // An active tab index outside the table selects nothing: the loop has then left activeX and
    // activeW at 0, and this step is skipped.
    if (M.activeTab >= 0 && M.activeTab < M.numTabs) {
        const TAB_MENU_TAB& tab = M.tabs[M.activeTab];
        const PIXEL ax = activeX;
        const S32 w = activeW;
        box(b, 32, ax - 2, 402, w + 2, 40);
        box(b, 236, ax - 1, 402, w, 39);
        box(b, 239, ax, 402, w - 1, 38);
        fill(b, 237, ax, 397, w - 2, 43);
        char tabName[kTitleSize];
        titleText(tabName, tab.pTabName, false);
        const S32 nameW = width(b17, tabName);
        const ICON* p = tab.pTabIconActive;
        if (p && nameW > 0) {
            const PIXEL ix = ax - 3 + (w - nameW - iconW(p)) / 2;
            icon(b, p, ix, 421 - iconH(p) / 2);
            put(b, 35, ix + iconW(p) + 5, 414, b17, tabName);
        } else if (p) {
            icon(b, p, ax + w / 2 - iconW(p) / 2, 421 - iconH(p) / 2);
        } else {
            put(b, 35, ax + w / 2 - nameW / 2, 419, b17, tabName);
        }
        if (!s_bTabMenuItemActive) {
            box(b, 241, ax - 2, 401, w + 2, 40);
            box(b, 241, ax - 1, 402, w, 38);
            box(b, 241, ax, 403, w - 2, 36);
        }
    }

    const S32 top = s_TopTabMenuItem, bottom = s_BottomMenuItem;
    const S32 n = bottom - top + 1 > 0 ? bottom - top + 1 : 1;
    const bool bUp = top > 0, bDown = bottom < s_numActiveMenuItems - 1;
    const S32 P = bUp || bDown ? kFooter : 0;
    if (P) {
        box(b, 32, 0, 376 - kRow * n, W + 2, kRow * n + 66);
        fill(b, 237, 1, 377 - kRow * n, W, kRow * n + 25);
        const ICON* mark = footerMark(bUp, bDown);
        icon(b, mark, (W + 2 - iconW(mark)) / 2, 378 - kRow * n + (24 - iconH(mark)) / 2);
    } else {
        box(b, 32, 0, 400 - kRow * n, W + 2, kRow * n + 42);
        fill(b, 237, 1, 401 - kRow * n, W, kRow * n + 1);
    }
    line(b, 238, 1, 401 - kRow * n - P, W, 401 - kRow * n - P);
    line(b, 236, 1, 401, W, 401);
    drawRows(b, top, bottom, 0, W, 346, P != 0, kTabPanel);
    // An optional callback that draws at the lower edge of the finished panel and gets the panel's
    // outer width and the tab. It runs while the layer holds the menu lock, and before the
    // highlight.
    if (M.pDrawDatabox) M.pDrawDatabox(b, {0, 400 - kRow * n - P}, W + 2, M.activeTab);
    if (s_bTabMenuItemActive) T_MENU_vDrawMenuActiveItem(b, nullptr);
}

// --- The highlighted row ---

void drawActiveItem(BITMAP* b) {
    if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
    MENU_ITEM* p = s_activeMenuList[s_activeMenuItemIndex];
    const POINT A = s_activeItemAnchor;
    const S32 W = (S32)s_minMenuWidth;
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    // Clears the flat row's title, value and icon inside the frame area before the new contents
    // are drawn.
    fill(b, 237, A.x + 2, A.y + 2, W - 4, 49);
    char title[kTitleSize];
    titleText(title, p->pMenuTitle, true);
    const ICON* pRecordIcon = nullptr;
    // Drops the title for icon-only actions. This stands before the recordName step, which may
    // still supply a text of its own for other kinds.
    if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconOnly) title[0] = title[1] = 0;
    const char* name = recordName(p, &pRecordIcon);
    if (name) {
        copyBounded(title, sizeof title, "");
        appendName(title, name);
    }
    PIXEL shift = 0;
    if (pRecordIcon) {
        icon(b, pRecordIcon, A.x + 3, A.y + 55 - iconH(pRecordIcon));
        shift = iconW(pRecordIcon);
    } else if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconAlways &&
               p->parameters.actionExt.pMenuActiveIcon) {
        shift = iconW(p->parameters.actionExt.pMenuActiveIcon) + 10;
    }
    put(b, 35, A.x + 11 + shift, A.y + 32, r17, title);
    if (p->control != M_SELECTION_BOX && p->control != M_LEFT_RIGHT_ACTION)
        put(b, 241, A.x + W - 10 - width(r17, p->value_string), A.y + 32, b17, p->value_string);

    // Three nested boxes make a border three pixels thick. It is normally drawn after the control
    // so that the control cannot cover it.
    auto frame = [&]() {
        box(b, 241, A.x + 1, A.y, W, 54);
        box(b, 241, A.x + 2, A.y + 1, W - 2, 52);
        box(b, 241, A.x + 3, A.y + 2, W - 4, 50);
    };
    CONTROL_PARAMETERS& c = p->parameters;
    switch (p->control) {
        case M_SLIDER:
            icon(b, c.slider.pSelectorIcon, A.x + 10, A.y);
            // The control is 132 wide and centred with an offset of 4. In a panel 410 wide it
            // starts at A.x + 4 + 139 = A.x + 143. The variable-step slider and progress bar below
            // use the same sum without the offset.
            T_MENU_vDrawControl(b, p->control, {A.x + 4 + (W - 132) / 2, A.y}, p->unitsValue, &c,
                                p->dataFormat, 132, 54);
            break;
        case M_SLIDER_IMMEDIATE:
            T_MENU_vDrawControl(b, p->control, {A.x + 4 + (W - 132) / 2, A.y}, p->unitsValue, &c,
                                p->dataFormat, 132, 54);
            break;
        case M_SLIDER_VARIABLE_STEP:
        case M_PROGRESS_BAR:
            T_MENU_vDrawControl(b, p->control, {A.x + (W - 132) / 2, A.y}, p->unitsValue, &c, p->dataFormat,
                                132, 54);
            break;
        case M_NUMERIC_ENTRY: {
            const S32 B = (S32)T_MENU_u32FindNumericEntryBoxWidth(&c.numEntry, p->dataFormat);
            T_MENU_vDrawControl(b, p->control, {A.x + (W - B) / 2, A.y}, p->unitsValue, &c, p->dataFormat,
                                (U32)B, 54);
            break;
        }
        case M_SELECTION_BOX: {
            const S32 S = (S32)s_minSelectorWidth;
            U32 h = 0;
            // The selector's height follows its contents: one line of bold 14 text for a list, or
            // the tallest icon plus 2. Null icons are passed over, and icons of 20 and 30 give 32.
            // With neither kind of content the height stays 0.
            if (c.selector.pSelectionList) {
                h = G_STRING_u32GetHeight(U_MENU_pBold14());
            } else if (c.selector.pSelectionIcons && c.selector.numberSelections > 0) {
                for (U32 i = 0; i < c.selector.numberSelections; i++)
                    if (c.selector.pSelectionIcons[i] && (U32)iconH(c.selector.pSelectionIcons[i]) + 2 > h)
                        h = (U32)iconH(c.selector.pSelectionIcons[i]) + 2;
            }
            T_MENU_vDrawControl(b, p->control, {A.x + (W - S) / 2, A.y + 4}, p->unitsValue, &c, p->dataFormat,
                                (U32)S, h);
            break;
        }
        case M_LEFT_RIGHT_ACTION:
            T_MENU_vDrawControl(b, p->control, {A.x + 11, A.y + 4}, p->unitsValue, &c, p->dataFormat, (U32)W,
                                G_STRING_u32GetHeight(U_MENU_pBold14()));
            break;
        case M_ACTION:
            if (c.action.pSelectorIcon)
                icon(b, c.action.pSelectorIcon, A.x + W / 2 - iconW(c.action.pSelectorIcon) / 2, A.y + 1);
            T_MENU_vDrawControl(b, p->control, {A.x, A.y + 1}, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            break;
        case M_ACTION_HOT:
            T_MENU_vDrawControl(b, p->control, {A.x, A.y + 1}, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            break;
        case M_ACTION_EXT:
            if (c.actionExt.bDispIconAlways && c.actionExt.pMenuActiveIcon) {
                if (c.actionExt.bDispIconOnly)
                    icon(b, c.actionExt.pMenuActiveIcon, A.x + 18, A.y + 13);
                else
                    icon(b, c.actionExt.pMenuActiveIcon, A.x + 10, A.y + 24);
            }
            T_MENU_vDrawControl(b, p->control, {A.x, A.y + 1}, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            break;
        case M_SUB_MENU:
        case M_SUB_MENU_HOT:
        case M_TABBED_MENU:
            // Drawing passes unitsValue on, so the raw value is copied there first. This changes
            // the item itself, which is another reason to draw under the menu lock. The action
            // list cases do the same.
            p->unitsValue = p->value;
            T_MENU_vDrawControl(b, p->control, {A.x, A.y + 1}, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            break;
        case M_ACTION_LIST:
            p->unitsValue = p->value;
            // Here the frame comes before the icon and control, so they lie over it, and the early
            // return keeps it from being drawn again on top.
            frame();
            if (c.actionList.pSelectorIcon)
                icon(b, c.actionList.pSelectorIcon, A.x + W / 2 - iconW(c.actionList.pSelectorIcon) / 2, A.y);
            T_MENU_vDrawControl(b, p->control, A, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            return;
        case M_ACTION_LIST_SHRUNKEN:
            p->unitsValue = p->value;
            T_MENU_vDrawControl(b, p->control, A, p->unitsValue, &c, p->dataFormat, (U32)W, 27);
            break;
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            icon(b, p->unitsValue.u32Val ? &Zorvu_9_10_Radio_On : &Zorvu_9_10_Radio_Off, A.x + W - 5 - 54,
                 A.y);
            T_MENU_vDrawControl(b, p->control, A, p->unitsValue, &c, p->dataFormat, (U32)W,
                                p->control == M_CHECK_LIST ? 27 : 30);
            break;
        case M_CHECK_MARK:
            // A check mark is finished with this picture. T_MENU_vDrawControl has no case for the
            // kind, so it is not called.
            icon(b, p->value.u32Val ? &Zvl_Zorvu_9_10_Checkbox_On : &Zvl_Zorvu_9_10_Checkbox_Off,
                 A.x + W - 5 - 54, A.y);
            break;
        default:
            break;
    }
    frame();
}

}  // namespace

// Lists by number the priorities whose row starts a new group. The separator function asks this
// for the row below the line, and T_MENU_bMenuNeedsBoldSeparatorBelow for the row above it, so two
// neighbours such as 336 and 337 may both ask for the same line without harm.
BOOLEAN T_MENU_bMenuNeedsBoldSeparatorAbove(MENU_PRIORITY priority) {
    switch ((U32)priority) {
        case 274:
        case 315:
        case 318:
        case 322:
        case 326:
        case 330:
        case 337:
            return TRUE;
        default:
            return FALSE;
    }
}

BOOLEAN T_MENU_bMenuNeedsBoldSeparatorBelow(MENU_PRIORITY priority) {
    return (U32)priority == 304 || (U32)priority == 336;
}

// Hands the drawing to the function for the control kind, with the member of parameters that
// belongs to it. The kind must therefore match what was filled in, and parameters must not be null
// even for kinds that read none of it, as it is dereferenced first. Unlisted kinds draw nothing.
void T_MENU_vDrawControl(BITMAP* pBitmap, MENU_CONTROL controlType, POINT anchor, DB_DATA_TYPE dbValue,
                         CONTROL_PARAMETERS* parameters, DATA_FORMAT dataFormat, U32 u32controlWidth,
                         U32 u32controlHeight) {
    CONTROL_PARAMETERS& c = *parameters;
    switch (controlType) {
        case M_SLIDER:
        case M_SLIDER_IMMEDIATE:
        case M_SLIDER_VARIABLE_STEP:
            return U_MENU_vDrawControlSlider(pBitmap, anchor, dbValue, &c.slider, dataFormat, u32controlWidth,
                                             u32controlHeight);
        case M_PROGRESS_BAR:
            return U_MENU_vDrawControlProgressBar(pBitmap, anchor, dbValue, &c.progress, dataFormat,
                                                  u32controlWidth, u32controlHeight);
        case M_NUMERIC_ENTRY:
            return U_MENU_vDrawControlNumericEntry(pBitmap, anchor, dbValue, &c.numEntry, dataFormat,
                                                   u32controlWidth, u32controlHeight);
        case M_SELECTION_BOX:
            // Takes the choice from the selector's own CurSelection, so dbValue has no effect for
            // a selection box.
            return U_MENU_vDrawControlSelectionBox(pBitmap, anchor, c.selector.CurSelection, &c.selector,
                                                   u32controlWidth, u32controlHeight, colour(65));
        case M_LEFT_RIGHT_ACTION:
            // Also reads shared press state, which is passed on beside the parameters. The layers
            // here hold the menu lock when they reach this point.
            return U_MENU_vDrawLeftRightAction(pBitmap, anchor, &c.leftRightAction, u32controlWidth,
                                               u32controlHeight, s_bLeftRightActionStarted,
                                               s_u32LastCursorDown);
        case M_ACTION:
        case M_ACTION_HOT:
        case M_ACTION_EXT:
            return U_MENU_vDrawControlAction(pBitmap, anchor, dbValue.u32Val, u32controlWidth,
                                             u32controlHeight);
        case M_SUB_MENU:
            return U_MENU_vDrawControlSubMenu(pBitmap, anchor, dbValue.u32Val, &c.submenu, u32controlWidth,
                                              u32controlHeight);
        case M_SUB_MENU_HOT:
            return U_MENU_vDrawControlSubMenuWithNoArrow(pBitmap, anchor, dbValue.u32Val, &c.submenu,
                                                         u32controlWidth, u32controlHeight);
        case M_TABBED_MENU:
            return U_MENU_vDrawControlTabMenu(pBitmap, anchor, dbValue.u32Val, &c.tabmenu, u32controlWidth,
                                              u32controlHeight);
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            return U_MENU_vDrawControlActionList(pBitmap, anchor, dbValue.u32Val, &c.actionList,
                                                 u32controlWidth, u32controlHeight);
        case M_CHECK_LIST:
            return U_MENU_vDrawControlCheckList(pBitmap, anchor, dbValue.u32Val, u32controlWidth,
                                                u32controlHeight);
        case M_CHECK_BOX:
            return U_MENU_vDrawControlCheckBox(pBitmap, anchor, dbValue.u32Val, u32controlWidth,
                                               u32controlHeight);
        default:
            return;
    }
}

// Takes no lock of its own. The layers call it while they hold one, after the panel's anchor and
// width have been set.
void T_MENU_vDrawMenuActiveItem(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    drawActiveItem(pBitmap);
}

// Covers the whole bitmap, so a layer must call it before its panel or the panel would be dimmed
// too. Outside the views listed in maskView it leaves the picture untouched.
void T_MENU_vDrawMaskBackground(BITMAP* pBitmap) {
    if (!maskView()) return;
    // A dimming stands for the full-screen mask picture.
    POINT origin = {0, 0};
    G_BOX_vDrawFilledAlpha(pBitmap, colour(32), &origin, (U32)pBitmap->pixels_wide, (U32)pBitmap->pixels_high,
                           0x80);
}

// Centres the arrow mark in a strip of the given width and 24 pixels high, with pAnchor at its
// lower left corner. A width of 400 and a mark 40 wide put it 180 pixels in. With no direction
// open nothing is drawn.
void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown, BOOLEAN,
                             BOOLEAN) {
    const ICON* mark = footerMark(bUp, bDown);
    if (!mark) return;
    icon(pBitmap, mark, pAnchor->x + (PIXEL)((width - (U32)iconW(mark)) / 2),
         pAnchor->y + (PIXEL)((24 - (U32)iconH(mark)) / 2));
}

void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;  // the menu task changes what is shown under it
    if (s_bMenuHidden || !mainMenuShown()) return;
    T_MENU_vDrawMaskBackground(pBitmap);
    // Runs once after the main menu is activated: the flag is cleared under the same lock that
    // covers the update. It has to come before drawMainMenu, which reads the active item list and
    // its count.
    if (s_bActivatingMainMenu) {
        T_MENU_vUpdateActiveMenuList();
        s_bActivatingMainMenu = FALSE;
    }
    drawMainMenu(pBitmap);
}

void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;  // the menu task changes what is shown under it
    if (s_bMenuHidden || !subMenuShown()) return;
    T_MENU_vDrawMaskBackground(pBitmap);
    drawSubMenu(pBitmap);
}

void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;  // the menu task changes what is shown under it
    if (s_bMenuHidden || s_activeMenu != ESKERRIT_MENU) return;
    T_MENU_vDrawMaskBackground(pBitmap);
    // A hot menu with no items of its own or no active rows has no panel to draw. The call to
    // vDoRemoveMenus is made while the lock is held, and the layer then returns without touching
    // the lists.
    if (s_hotMenus[s_activeHotMenu].numMenuItems == 0 || s_numActiveMenuItems == 0) {
        if (s_activeMenu == FLOATING_MENU) T_NAV_vClearGoToMenu();
        if (s_activeMenu != QUICK_SETUP_MENU && s_activeMenu != NO_MENU) vDoRemoveMenus(FALSE);
        return;
    }
    if (s_activeMenu != ESKERRIT_MENU) return;
    // The list form lays the menu out afresh, while the compact form depends on the anchor and
    // width already stored. The highlight is drawn last in both cases.
    if (s_bShowMenuList)
        drawHotMenuList(pBitmap);
    else
        drawHotMenuCompact(pBitmap);
    T_MENU_vDrawMenuActiveItem(pBitmap, nullptr);
}

void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;  // the menu task changes what is shown under it
    if (s_quickMenu.numMenuItems == 0 && !s_quickMenu.pFirstItem) return;
    T_MENU_vDrawMaskBackground(pBitmap);
    if (s_activeMenu != QUICK_SETUP_MENU) return;
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    const S32 n = s_numActiveMenuItems;
    S32 W = (S32)T_MENU_u32FindMinMenuWidths((S16)n);
    if (W < 419) W = 418;
    const PIXEL X = leftFor(W);
    const PIXEL Y0 = 438 - kRow * n;
    fill(pBitmap, 237, X, Y0, W + 2, kRow * n + 41);
    box(pBitmap, 32, X, Y0, W + 2, kRow * n + 42);
    line(pBitmap, 239, X + 1, Y0 + 1, X + W, Y0 + 1);
    titleBar(pBitmap, X, W);
    char text[kTitleSize];
    titleText(text, Quick_Setup, true);
    put(pBitmap, 35, X + 11, titleBaseline(), b17, text);
    titleText(text, Choose_Settings, true);
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, text);
    // Number of rows the visible window is built around, which depends on the model.
    const S32 rows = s_bIceModel ? 6 : 4;
    S32 top = s_TopMenuItem, bottom = s_BottomMenuItem;
    // Moves the window so that the highlighted item becomes its last row. With eight items, four
    // rows, bottom = 3 and item 5 highlighted, the window becomes 2 to 5. The shared range is not
    // changed.
    if (s_activeMenuItemIndex > bottom) {
        bottom = s_activeMenuItemIndex;
        if (n > rows) top = s_activeMenuItemIndex + 1 - rows;
    }
    for (S32 i = top, k = 0; i <= bottom && i < n; i++, k++) {
        MENU_ITEM* p = s_activeMenuList[i];
        const PIXEL R = 386 - kRow * k;
        titleText(text, p->pMenuTitle, false);
        put(pBitmap, 35, X + 11, R + 32, r17, text);
        if (p->control == M_SELECTION_BOX && isEmpty(p->value_string)) {
            const M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
            const ICON* pChoice = s.pSelectionIcons && s.CurSelection < s.numberSelections
                                      ? s.pSelectionIcons[s.CurSelection]
                                      : nullptr;
            icon(pBitmap, pChoice, X + W - 11 - iconW(pChoice), R);
        } else {
            put(pBitmap, 241, X + W - 9 - width(b17, p->value_string), R + 8, b17, p->value_string);
        }
        if (i != bottom) line(pBitmap, 236, X + 10, R, X + W - 11, R);
        if (i == s_activeMenuItemIndex) s_activeItemAnchor = {X, R};
    }
    // Stored again directly before the highlight, which reads it, so that the row's width agrees
    // with the panel's even after the calls made since leftFor.
    s_minMenuWidth = (U32)W;
    T_MENU_vDrawMenuActiveItem(pBitmap, nullptr);
}

void T_MENU_vDrawTabMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;  // the menu task changes what is shown under it
    if (s_bMenuHidden || s_activeMenu != MAIN_TAB_MENU) return;
    T_MENU_vDrawMaskBackground(pBitmap);
    if (s_activeMenu != MAIN_TAB_MENU || s_numActiveMenuItems == 0) return;
    drawTabMenu(pBitmap);
}

// Asks for confirmation of the highlighted item. For an action list the text is the chosen action
// followed by the item's title, so a choice Delete on an item titled Route reads Delete Route.
// Other items show their title alone. An index outside the list draws no dialog.
void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Lock lock;
    if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
    const MENU_ITEM* p = s_activeMenuList[s_activeMenuItemIndex];
    char text[kTitleSize];
    text[0] = text[1] = 0;
    // The choice table and the index are tested before the table is read. An action list with a
    // value past its end falls back to the title alone.
    if (p->control == M_ACTION_LIST && p->parameters.actionList.pActionListChoices &&
        p->value.u32Val < p->parameters.actionList.numberChoices) {
        copyBounded(text, sizeof text, textOf(p->parameters.actionList.pActionListChoices[p->value.u32Val]));
        const U32 used = U_WSTRING_u32w_strlen(text, FALSE);
        const bool bWide = U_WSTRING_bIsUnicodeLanguage();
        // The space and title are added when there is room left. The margin keeps the later
        // subtraction from wrapping, and a choice that nearly fills the buffer is shown without
        // the title.
        if (used + 4 < sizeof text) {
            // A wide space is two bytes, a zero followed by the space character, and the literal
            // carries further zeros behind it to end the string. The count is therefore 2 in a
            // wide language and 1 in a narrow one.
            U_WSTRING_vw_strncat(text, bWide ? "\0 \0" : " ", bWide ? 2 : 1, FALSE);
            // The length is measured again because the space has used some of the room that bounds
            // the title.
            const U32 now = U_WSTRING_u32w_strlen(text, FALSE);
            const char* title = textOf(p->pMenuTitle);
            if (title) U_WSTRING_vw_strncat(text, title, sizeof text - 2 - now, FALSE);
        }
    } else {
        copyBounded(text, sizeof text, textOf(p->pMenuTitle));
    }
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, textOf(Confirm), text, U_MENU_pRegular17(), textOf(No),
                                    textOf(Yes), JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE,
                                    FALSE, 0);
}

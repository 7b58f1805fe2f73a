/*
 * Draws and operates the picture-setting dialog and copies the zoom inset onto the page. Opening
 * registers two key sets and a drawing layer; closing gives back the same ones. The key handler
 * moves the selected line or steps a stored setting, and the renderer reads both again at its next
 * drawing, so the two meet through atomics and the database instead of calling each other. Both
 * use one range check, so a stored value out of range is shown and stepped as the same default.
 * The inset takes its geometry from g_sHistory.WkZoomWin.
 */
#include "history/t_n_history_enhance.h"

#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_info_icons.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "menu/u_menu_icons.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_history.h"
#include "texts/u_text_remote.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"
#include "view/u_view.h"

std::atomic<BOOLEAN> s_bWkEnhanceDialogActive{FALSE};

namespace {

enum WK_ENHANCE_TEXT : U32 {
    WK_ENHANCE_TITLE = 0,
    WK_ENHANCE_SENSITIVITY = 1,
    WK_ENHANCE_CONTRAST = 2,
    WK_ENHANCE_SHARPNESS = 3,
    WK_ENHANCE_CONTOUR_MODE = 4,
};

// 131055 is the low 17 bits without bit 4 (131071 - 16) and kCursorPad is that bit, so the two key
// sets do not overlap and the cursor pad can be registered with options of its own.
constexpr U32 kAllButCursor = 131055;
constexpr U32 kCursorPad = 16;

// Stays in 1 to 3: the key handler stores a new line after checking it, and neither opening nor
// closing resets it. The number also indexes s_fcidWkEnhanceId.
std::atomic<S32> s_s32WkActiveDialogItem{1};
std::atomic<BOOLEAN> s_bWkEnhanceModeNeedsInit{TRUE};

// One setting of the dialog: its key, range and the value a stored one out of range becomes.
struct ITEM {
    FOURCHARID key;
    S32 min, max, def;
};
// Entry 0 is a filler that lets the line number 1 to 3 serve as the index directly.
const ITEM s_fcidWkEnhanceId[4] = {
    {0, 0, 0, 0}, {FCC("SDSS"), -10, 20, 10}, {FCC("SDSN"), 1, 20, 10}, {FCC("SDSL"), 0, 3, 0}};

// View task only; s_nTextLanguage is the language they were taken in.
const char* pDialogStr[5];
int s_nTextLanguage = -1;
struct TEXT_VALUE {
    const char* text;
    U32 value;
};
// Indexed by the stored sharpness itself, so entry i must hold the text of value i and the length
// must cover the 0 to 3 of the SDSL entry.
TEXT_VALUE eWkSharp[4];
TEXT_VALUE eWkContour[2];

// The item's setting, or its default (logged) when the stored value is out of range; false
// when the key cannot be read.
bool readItem(const ITEM& it, S32& v) {
    // A negative setting is stored as its 32-bit pattern and the cast brings it back: -10 is held
    // as 4294967286.
    U32 raw = 0;
    if (!H_DATABASE_bFetchU32(it.key, &raw)) return false;
    v = (S32)raw;
    if (v < it.min || v > it.max) {
        // Logged once per stored value: the dialog reads it on every drawing.
        static std::atomic<S32> s_as32Logged[4] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
        // The index comes from the address, so the argument has to be an element of
        // s_fcidWkEnhanceId itself; a copy would index outside s_as32Logged.
        const size_t i = (size_t)(&it - s_fcidWkEnhanceId);
        if (s_as32Logged[i].exchange(v) != v)
            log_me("[%d]%s: stored value %d of %.4s is out of %d..%d, using %d\n", __LINE__, __func__, v,
                   (const char*)&it.key, it.min, it.max, it.def);
        // The replacement is not written back. A stored contrast of 25 is used as 10 and stays 25
        // until a cursor step writes 9 or 11.
        v = it.def;
    }
    return true;
}

void click(bool good) {
    L_SEMA_Signal(good ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
}

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

const FONT_DEF* font(U32 size, bool bold) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (size == 19) return wide ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
    if (wide) return wide_size17_font_def_ptr;
    return bold ? sans_bold_size17_font_def_ptr : sans_size17_font_def_ptr;
}

void put(BITMAP* b, COLOR c, S32 x, S32 y, const FONT_DEF* f, const char* text) {
    POINT at = {x, y};
    G_STRING_vPut(b, c, &at, f, text);
}

void fill(BITMAP* b, U32 entry, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, colour(entry), &at, w, h);
}

void line(BITMAP* b, U32 entry, S32 x0, S32 y0, S32 x1, S32 y1) {
    POINT a = {x0, y0}, e = {x1, y1};
    G_LINE_vDraw(b, colour(entry), &a, &e);
}

void fillTexts(int language) {
    s_nTextLanguage = language;
    const U32 lang = (U32)language;
    pDialogStr[WK_ENHANCE_TITLE] = Sonar_WK_Enhance[lang];
    pDialogStr[WK_ENHANCE_SENSITIVITY] = History_Sensitivity[lang];
    pDialogStr[WK_ENHANCE_CONTRAST] = Remote_Contrast[lang];
    pDialogStr[WK_ENHANCE_SHARPNESS] = Remote_Sharpness[lang];
    pDialogStr[WK_ENHANCE_CONTOUR_MODE] = Remote_Contour_Mode[lang];
    eWkSharp[0] = {Off[lang], 0};
    eWkSharp[1] = {Sonar_Low[lang], 1};
    eWkSharp[2] = {Remote_Med[lang], 2};
    eWkSharp[3] = {Sonar_High[lang], 3};
    eWkContour[0] = {Off[lang], 0};
    eWkContour[1] = {On[lang], 1};
}

// "%d", widened in the wide-text languages.
void number(char* out, size_t size, S32 v) {
    char narrow[16];
    snprintf(narrow, sizeof narrow, "%d", (int)v);
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, TRUE);
    else
        snprintf(out, size, "%s", narrow);
}

// Tells whether a pane is the one with the down-looking picture. Unknown arguments are replaced by
// the current view and split, and a view outside the list gives false, which keeps the inset off.
bool nadrelPane(LAYER_ID view, SPLIT_WINDOW_TYPE split) {
    if (view == UNKNOWN_VIEW) view = U_VIEW_eCurrentView();
    if (split == UNKNOWN_SPLIT) split = U_VIEW_eCurrentSplit();
    switch (view) {
        case NADRELIMAGING_VIEW_PRIORITY:
            return true;
        case CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY:
        case NADRELIMAGING_PLUS_2D_VIEW_PRIORITY:
        case VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY:
        case VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY:
        case CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY:
            return split == SPLIT_RIGHT_WINDOW;
        case CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY:
        case NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY:
            return split == SPLIT_LEFT_WINDOW;
        default:
            return false;
    }
}

}  // namespace

void T_N_HISTORY_vCreateWkEnhanceDialog(void) {
    click(true);
    s_bWkEnhanceDialogActive = TRUE;
    U_KEYBOARD_bRegisterKeys(M_HISTORY, kAllButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_HISTORY, kCursorPad, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    U_VIEW_bRegisterLayer(T_N_HISTORY_vRenderWkEnhance, WK_ENHANCE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
    T_MENU_vRemoveMenus();
}

void T_N_HISTORY_vDestroyWkEnhanceDialog(void) {
    s_bWkEnhanceDialogActive = FALSE;
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, kAllButCursor);
    U_KEYBOARD_bUnregisterKeys(M_HISTORY, kCursorPad);
    U_VIEW_bUnRegisterLayer(WK_ENHANCE_LAYER);
}

BOOLEAN T_N_HISTORY_bWkEnhanceDialogActive(void) {
    return s_bWkEnhanceDialogActive.load();
}

S32 T_N_HISTORY_s32WkActiveDialogItem(void) {
    return s_s32WkActiveDialogItem.load();
}

void T_N_HISTORY_vWkEnhanceNeedsInit(void) {
    s_bWkEnhanceModeNeedsInit = TRUE;
}

void T_N_HISTORY_vHandleKeyWkEnhanceDialog(const MSG_KEY_CHANGE* pKey) {
    if (!pKey) return;
    const S32 item = std::clamp<S32>(s_s32WkActiveDialogItem.load(), 1, 3);
    switch (pKey->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            const S32 next = item + (pKey->cursor == CURSOR_NORTH ? -1 : 1);
            const bool ok = next >= 1 && next <= 3;
            if (ok) s_s32WkActiveDialogItem = next;
            click(ok);
            return;
        }
        case CURSOR_EAST:
        case CURSOR_WEST: {
            const ITEM& it = s_fcidWkEnhanceId[item];
            S32 v = 0;
            // An unreadable key ends the press without a click or a write, since there is no value
            // to step from.
            if (!readItem(it, v)) return;
            const S32 next = v + (pKey->cursor == CURSOR_EAST ? 1 : -1);
            const bool ok = next >= it.min && next <= it.max;
            if (ok) H_DATABASE_bUpdateValueU32(it.key, (U32)next, P_NORMAL);
            click(ok);
            return;
        }
        default:
            return;
    }
}

void T_N_HISTORY_vRenderWkEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    // The language is checked too, so a change the flag was not told of still shows.
    const int language = nCurrentLanguage();
    // exchange stands first in the condition so that the flag is cleared on this drawing even when
    // the language differs as well; otherwise the texts would be fetched again next time.
    if (s_bWkEnhanceModeNeedsInit.exchange(FALSE) || language != s_nTextLanguage) fillTexts(language);
    const S32 o = (S32)T_INFO_u32XOrigin();
    const S32 x0 = o + (534 - o) / 2;
    // Read once, so a key press during the drawing cannot give one line the bar and another the
    // frame.
    const S32 active = s_s32WkActiveDialogItem.load();
    const FONT_DEF *title = font(19, true), *label = font(17, false), *value = font(17, true);

    const POINT outline = {x0, 0};
    G_BOX_vDraw(pBitmap, colour(32), &outline, 266, 195);
    fill(pBitmap, 237, x0 + 1, 1, 264, 193);
    fill(pBitmap, 238, x0 + 1, 162, 264, 31);
    line(pBitmap, 239, x0 + 264, 162, x0 + 264, 192);
    line(pBitmap, 239, x0 + 1, 163, x0 + 264, 163);
    line(pBitmap, 236, x0 + 1, 162, x0 + 1, 192);
    line(pBitmap, 236, x0 + 1, 193, x0 + 264, 193);
    line(pBitmap, 32, x0 + 1, 162, x0 + 264, 162);
    put(pBitmap, colour(35), x0 + 10, 170, title, pDialogStr[WK_ENHANCE_TITLE]);

    char text[32];
    auto rightAligned = [&](const char* t, S32 y, COLOR c) {
        put(pBitmap, c, x0 + 254 - (S32)G_STRING_u32GetWidth(value, t), y, value, t);
    };
    // Sensitivity and contrast: a number, with a bar while the line is selected.
    struct ROW {
        U32 item, text;
        // The selected line has its bar at lineY, so its number moves up to activeY, the height of
        // the label; otherwise it stands at inactiveY, just above the rule.
        S32 labelY, lineY, activeY, inactiveY;
    };
    static const ROW kRows[2] = {{1, WK_ENHANCE_SENSITIVITY, 140, 108, 140, 116},
                                 {2, WK_ENHANCE_CONTRAST, 86, 54, 86, 62}};
    for (const ROW& r : kRows) {
        put(pBitmap, colour(35), x0 + 10, r.labelY, label, pDialogStr[r.text]);
        line(pBitmap, 236, x0 + 10, r.lineY, x0 + 254, r.lineY);
        S32 v = 0;
        const ITEM& it = s_fcidWkEnhanceId[r.item];
        if (!readItem(it, v)) v = it.def;
        number(text, sizeof text, v);
        if ((S32)r.item == active) {
            M_PROGRESS_BAR_PARAMETERS bar{};
            bar.FourCharId = it.key;
            bar.minValue = DB_dbFromU32(0);
            bar.maxValue = DB_dbFromU32(20);
            // The bar is unsigned: a negative sensitivity shows an empty bar.
            U_MENU_vDrawControlProgressBar(pBitmap, {x0 + 67, r.lineY},
                                           DB_dbFromU32((U32)std::clamp<S32>(v, 0, 20)), &bar, DF_UNSIGNED32,
                                           132);
            rightAligned(text, r.activeY, colour(241));
        } else {
            rightAligned(text, r.inactiveY, colour(241));
        }
    }

    put(pBitmap, colour(35), x0 + 10, 32, label, pDialogStr[WK_ENHANCE_SHARPNESS]);
    line(pBitmap, 236, x0 + 10, 0, x0 + 254, 0);
    S32 sharp = 0;
    if (!readItem(s_fcidWkEnhanceId[3], sharp)) sharp = s_fcidWkEnhanceId[3].def;
    const char* s = eWkSharp[sharp].text;
    const S32 w = (S32)G_STRING_u32GetWidth(value, s);
    if (active == 3) {
        const S32 x = x0 + (266 - w) / 2;
        put(pBitmap, colour(35), x, 9, value, s);
        // An arrow appears just where the key handler would accept a step: at 0 the right one
        // alone, at 3 the left one alone.
        if (sharp < 3) {
            const POINT at = {x + w + 3, 2};
            G_ICON_vPut(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, &at);
        }
        if (sharp > 0) {
            const POINT at = {x - 3 - (S32)G_ICON_u32GetWidth(&Zvl_Zorvu_Selection_Arrow_Left), 2};
            G_ICON_vPut(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, &at);
        }
    } else {
        rightAligned(s, 8, colour(241));
    }

    if (active >= 1 && active <= 3) {
        // The three lines start at rows 108, 54 and 0; with 54 rows each they end at 162, where
        // the title strip begins.
        const S32 y = active == 1 ? 108 : active == 2 ? 54 : 0;
        // Three one-pixel outlines, each one pixel further in (264 by 54, 262 by 52, 260 by 50),
        // make a frame 3 pixels thick.
        for (S32 i = 0; i < 3; i++) {
            const POINT at = {x0 + 1 + i, y + i};
            G_BOX_vDraw(pBitmap, colour(241), &at, (U32)(264 - 2 * i), (U32)(54 - 2 * i));
        }
    }
}

BOOLEAN T_N_HISTORY_bDrawWkZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                      S32* ps32WkZoomFactor, S32* ps32TopOffset) {
    auto none = [&] {
        if (ps32WkZoomFactor) *ps32WkZoomFactor = 0;
        if (ps32TopOffset) *ps32TopOffset = 0;
        return FALSE;
    };
    if (!pBitmap || !psWindowSpec) return none();
    S32 cx = 0, cy = 0;
    if (H_DATABASE_bFetchS32(FCC("ICPX"), &cx) && H_DATABASE_bFetchS32(FCC("ICPY"), &cy) &&
        U_VIEW_eCurrentView() == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY &&
        U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW) {
        const ICON* icon = &T_INFO_CursorIcon;
        const POINT p = {cx - (S32)G_ICON_u32GetWidth(icon) / 2 + 1,
                         cy - (S32)G_ICON_u32GetHeight(icon) / 2 - 240};
        G_ICON_vPut(pBitmap, icon, &p);
    }
    const VK_ZOOM_WINDOW_TYPE& z = g_sHistory.WkZoomWin;
    if (!z.bActive || !z.pBitmap || !nadrelPane(psWindowSpec->currentLayer, psWindowSpec->activeWindow))
        return none();

    // Everything stays inside the inset's pane and the page.
    BITMAP b = *pBitmap;
    // b is a copy with a clip of its own over the same pixels, so the page's clip needs no
    // restoring. The limits are inclusive, and each takes the tightest of the page's clip, the
    // pane and the bitmap.
    b.s32ClipLeft = std::max({b.s32ClipLeft, z.s32LeftEdge, 0});
    b.s32ClipRight = std::min({b.s32ClipRight, z.s32RightEdge, b.pixels_wide - 1});
    b.s32ClipBottom = std::max({b.s32ClipBottom, z.s32BottomEdge, 0});
    b.s32ClipTop = std::min({b.s32ClipTop, z.s32TopEdge, b.pixels_high - 1});
    b.s32ClipLeft_full_screen = b.s32ClipLeft;
    b.s32ClipRight_full_screen = b.s32ClipRight;
    b.s32ClipBottom_full_screen = b.s32ClipBottom;
    b.s32ClipTop_full_screen = b.s32ClipTop;

    const S32 x = z.ptWindow.x, y = z.ptWindow.y, W = z.s32ZoomWidth, H = z.s32ZoomHeight;
    // Three nested boxes leave a frame of one pixel in colour 35, two in 32 and one in 35 around
    // the inset. The sizes are held at 0 because a negative one would turn into a huge U32.
    fill(&b, 35, x - 4, y - 4, (U32)std::max(W + 8, 0), (U32)std::max(H + 8, 0));
    fill(&b, 32, x - 3, y - 3, (U32)std::max(W + 6, 0), (U32)std::max(H + 6, 0));
    fill(&b, 35, x - 1, y - 1, (U32)std::max(W + 2, 0), (U32)std::max(H + 2, 0));

    // The inset's rows run upward like the screen's, its top row at y + H - 1.
    const S32 cols = std::min(W, z.pBitmap->pixels_wide), rows = std::min(H, z.pBitmap->pixels_high);
    // The clip is turned into inset columns: with x at 500 and a right limit of 699, c1 is 199
    // even if the inset is 300 wide. Without overlap c1 is below c0 and nothing is copied.
    const S32 c0 = std::max(0, b.s32ClipLeft - x), c1 = std::min(cols - 1, b.s32ClipRight - x);
    const S32 r0 = std::max(0, b.s32ClipBottom - y), r1 = std::min(rows - 1, b.s32ClipTop - y);
    for (S32 r = r0; r <= r1; r++) {
        const U16* src = G_PIXEL_pu16Logical(z.pBitmap, 0, r);
        U16* dst = G_PIXEL_pu16Logical(&b, x, y + r);
        for (S32 c = c0; c <= c1; c++) dst[c] = src[c];
    }

    const POINT& cur = z.ptCursor;
    S32 tx = z.s32RightEdge - 3;
    // The tick stands one pixel left of the cursor, held between the pane's left edge + 1 and its
    // right edge - 3 so that its 4 pixel outline stays inside.
    if (cur.x < tx) tx = cur.x > z.s32LeftEdge + 1 ? cur.x - 1 : z.s32LeftEdge + 1;
    // Of the 38 rows, 25 lie outside the inset and 13 inside; the tick at the top edge is the
    // mirror image.
    fill(&b, 35, tx - 1, y - 25, 4, 38);
    fill(&b, 32, tx, y - 24, 2, 36);
    fill(&b, 35, tx - 1, y + H - 13, 4, 38);
    fill(&b, 32, tx, y + H - 12, 2, 36);

    S32 ty = z.s32TopEdge - 3;
    // The row is held in the same way: a cursor at 0 or 1 gives 1, and a pane whose bottom edge is
    // 0 then lifts it to 2.
    if (cur.y < ty) ty = cur.y <= 1 ? 1 : cur.y - 1;
    if (z.s32BottomEdge + 1 >= ty) ty = z.s32BottomEdge + 2;
    fill(&b, 35, x - 25, ty - 1, 38, 4);
    fill(&b, 32, x - 24, ty, 36, 2);
    fill(&b, 35, x + W - 13, ty - 1, 38, 4);
    fill(&b, 32, x + W - 12, ty, 36, 2);

    if (ps32WkZoomFactor) *ps32WkZoomFactor = z.s32ZoomFactor;
    if (ps32TopOffset) *ps32TopOffset = z.s32TopOffset;
    return TRUE;
}

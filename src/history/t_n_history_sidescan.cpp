#include "history/t_n_history_sidescan.h"

#include <math.h>
#include <stdio.h>

#include <array>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_overlays.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_view.h"
#include "history/t_n_history_windows.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "sonar/s_pescal.h"
#include "sonar/s_transducer.h"
#include "texts/u_text_view.h"

std::atomic<BOOLEAN> s_bSideLineOn{FALSE};
std::atomic<BOOLEAN> s_bVK_Navigation{TRUE};
std::atomic<SPLIT_WINDOW_TYPE> s_eHorizontalWindowSplit{SPLIT_FULL_WINDOW};

namespace {

// A hull seen from above, bow up, outlined black on white; nibble values of the icon palette.
constexpr int kBoatW = 20, kBoatH = 40;
constexpr U8 kT = 15, kK = 0, kW = 4;
constexpr U8 kBoatTransparent = kT;

constexpr int iabs(int v) {
    return v < 0 ? -v : v;
}

// Half-width of the hull at row y (0 at the bow).
constexpr int halfWidth(int y) {
    return y < 14 ? 1 + y * 8 / 14 : 9;
}

constexpr U8 boat(int x, int y) {
    const int d = iabs(2 * x - (kBoatW - 1));  // twice the distance from the keel
    const int h = 2 * halfWidth(y);
    if (y >= kBoatH - 2) return d <= 18 ? kK : kT;  // transom
    if (d > h) return kT;
    return d > h - 3 ? kK : kW;
}

constexpr std::array<U8, (kBoatW * kBoatH + 1) / 2> makeBoat() {
    std::array<U8, (kBoatW * kBoatH + 1) / 2> out{};
    for (int i = 0; i < kBoatW * kBoatH; i++) {
        const U8 v = boat(i % kBoatW, i / kBoatW);
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}
constexpr auto kBoat = makeBoat();

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

const FONT_DEF* font14() {
    return U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}

bool fetchFlag(const char (&key)[5], bool def) {
    BOOLEAN v = FALSE, valid = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC(key), &v, &valid) || !valid) return def;
    return v != FALSE;
}

// "%d" of a number, widened in the wide-text languages.
void number(char* out, size_t size, const char* format, S32 value) {
    char narrow[24];
    snprintf(narrow, sizeof narrow, format, (int)value);
    if (U_WSTRING_bIsUnicodeLanguage())
        U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, TRUE);
    else
        snprintf(out, size, "%s", narrow);
}

void put(BITMAP* b, COLOR c, S32 x, S32 y, const char* text) {
    POINT at = {x, y};
    G_STRING_vPut(b, c, &at, font14(), text);
}

S32 width(const char* text) {
    return (S32)G_STRING_u32GetWidth(font14(), text);
}

void vline(BITMAP* b, COLOR c, S32 x, S32 y0, S32 y1) {
    if (y1 < y0) return;
    POINT a = {x, y0}, e = {x, y1};
    G_LINE_vDraw(b, c, &a, &e);
}

bool horizontalSplitView(LAYER_ID v) {
    return v == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY || v == VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY ||
           v == VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY;
}

// A side's displayed range in the unit of the range labels.
S32 displayedRange(const SONAR_WINDOW& w, UNIT_TYPE depthUnit, UNIT_TYPE shortUnit, float fRangeMetres) {
    if (depthUnit == shortUnit) return (S32)w.u32LowerDigits;
    return (S32)floor(dConvertFromInternal(fRangeMetres, D_DISTANCE_SHORT, shortUnit) + 0.5);
}

}  // namespace

const ICON T_N_HISTORY_VKBoatIcon = {kBoat.data(), &kBoatTransparent, kBoatW, kBoatH, ICON_TRANSPARENT_COLOR};

BOOLEAN T_N_HISTORY_bImagingCursorPane(const WINDOW_SPECIFICATION* psWindowSpec) {
    const WINDOW_SPECIFICATION& s = *psWindowSpec;
    if (s.drawWindowType == SPLIT_FULL_WINDOW) return TRUE;
    if (s.drawWindow.s32ClipLeft != 0) return s.activeWindow == SPLIT_RIGHT_WINDOW;
    return s.activeWindow == SPLIT_LEFT_WINDOW ||
           (s.activeWindow == SPLIT_RIGHT_WINDOW && s.currentLayer == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
}

UNIT_TYPE T_N_HISTORY_eShortDistanceUnit(void) {
    static std::atomic<U32> s_u32LastLogged{0};
    U32 u = 0;
    const UNIT_TYPE def = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    if (!H_DATABASE_bFetchU32(FCC("SUSD"), &u)) return def;
    if (u == U_FEET || u == U_METRES) return (UNIT_TYPE)u;
    if (s_u32LastLogged.exchange(u) != u)
        log_me("[%d]%s: short distance unit %u is neither feet nor metres, using %u\n", __LINE__, __func__, u,
               (U32)def);
    return def;
}

void T_N_HISTORY_vDrawVerticalScrollView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap || !psWindowSpec) return;
    HISTORY_STATE& h = g_sHistory;
    const WINDOW_SPECIFICATION& spec = *psWindowSpec;
    const WINDOW_LOCATION& clip = spec.drawWindow;
    const LAYER_ID view = spec.currentLayer;
    const FONT_DEF* f = font14();
    const S32 fh = (S32)G_FONTS_u32GetHeight(f), asc = (S32)G_FONTS_u32GetAscenderHeight(f);

    U32 cursorFlag = 0;
    H_DATABASE_bFetchU32(FCC("ICAC"), &cursorFlag);
    const bool cursorOn = cursorFlag != 0;
    const bool readouts = fetchFlag("VKRO", true);
    // Settings copies the history task changes under RES_S_INFO.
    L_MUTEX_LockWait(RES_S_INFO);
    const DATA_BOXES_OPTION dataBoxes = h.eDataBoxOption;
    const bool terrain = h.bTerrainMode != FALSE;
    const COLOR ink = colour(h.u32SideScanColor == 2 ? 32 : 35);
    L_MUTEX_Unlock(RES_S_INFO);
    S32 originX = clip.s32ClipLeft;
    if (dataBoxes == DATA_BOXES_ON) originX = std::max(originX, (S32)T_INFO_u32XOrigin());
    if (!readouts && (view == SONAR_SIDEVIEW || view == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY ||
                      view == VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY))
        originX = 0;
    const bool lines = fetchFlag("SSVL", false);
    s_bSideLineOn = lines;
    s_bVK_Navigation = fetchFlag("SVKN", true);
    const S32 iconW = (S32)G_ICON_u32GetWidth(&T_N_HISTORY_VKBoatIcon);
    const S32 iconH = (S32)G_ICON_u32GetHeight(&T_N_HISTORY_VKBoatIcon);

    const S32 right = clip.s32ClipRight;
    const S32 centre = (originX + right) / 2;
    const bool split = horizontalSplitView(view);
    S32 originY = 0, height = 480, topRow = 479;
    if (split) {
        s_eHorizontalWindowSplit = spec.drawWindowType;
        s_eHorizontalWindowActive = spec.activeWindow;
        originY = clip.s32ClipBottom;
        height = clip.s32ClipTop - clip.s32ClipBottom + 1;
        topRow = clip.s32ClipTop;
    }
    const bool sideBySide = view == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY;
    const bool upperPane = sideBySide && spec.drawWindowType == SPLIT_LEFT_WINDOW;
    const bool lowerPane = sideBySide && !upperPane;
    const U32 leftIndex = upperPane ? 5 : lowerPane ? 3 : 1;
    const UNIT_TYPE shortUnit = T_N_HISTORY_eShortDistanceUnit();
    float fRange = 0;
    H_DATABASE_bFetchFloat(FCC("SSSR"), &fRange);

    // Windows under the lock; everything below draws from the copies.
    SONAR_WINDOW win[2];
    bool shown[2];
    POST_PROCESS_MODE bottomView;
    UNIT_TYPE units;
    BOOLEAN pescal;
    L_MUTEX_LockWait(RES_S_INFO);
    vVerifyAndUpdateWindowSettings(view);
    const U32 side = T_N_HISTORY_u32SideBeamView(FCC(upperPane ? "SSWU" : lowerPane ? "SSWL" : "SSWV"));
    const bool showLeft = (side & SIDE_BEAM_LEFT) != 0, showRight = (side & SIDE_BEAM_RIGHT) != 0;
    const bool both = showLeft && showRight;
    bottomView = h.SonarViewInfo.BottomView;
    units = h.SonarViewInfo.unitsDepth;
    pescal = h.SonarViewInfo.bPescal;
    for (U32 i = 0; i < 2; i++) {
        SONAR_WINDOW& w = h.SonarViewInfo.Window[leftIndex + i];
        win[i] = T_N_HISTORY_sCopyWindow(w);
        shown[i] = (i == 0 ? showLeft : showRight) && w.Beam != NO_BEAM && w.ScreenHistory.pBmp;
        if (shown[i] && !spec.bExpedited) w.bTriggerTotalScreenUpdate = FALSE;
    }
    // The cursor stays out of the strip under the boat.
    if (((view == VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY ||
          view == VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY) &&
         spec.activeWindow == SPLIT_LEFT_WINDOW) ||
        (!sideBySide && T_N_HISTORY_bImagingCursorPane(&spec))) {
        const WINDOW_LOCATION cw = {originX, 424, clip.s32ClipRight, clip.s32ClipBottom};
        T_N_HISTORY_vSetCursorWindow(&cw);
    } else if (sideBySide && spec.drawWindowType == spec.activeWindow) {
        const WINDOW_LOCATION cw = {originX, upperPane ? clip.s32ClipTop - 56 : clip.s32ClipTop,
                                    clip.s32ClipRight, clip.s32ClipBottom};
        T_N_HISTORY_vSetCursorWindow(&cw);
    }
    L_MUTEX_Unlock(RES_S_INFO);

    const S32 range[2] = {displayedRange(win[0], units, shortUnit, fRange),
                          displayedRange(win[1], units, shortUnit, fRange)};
    for (U32 i = 0; i < 2; i++)
        if (shown[i] && win[i].bTriggerTotalScreenUpdate && !spec.bExpedited)
            vTotalScreenUpdate(&win[i], win[i].u32HistoryHeight, (U32)(right - clip.s32ClipLeft + 1),
                               bottomView, FALSE);

    // Picture corners: deep/oldest and shallow/youngest.
    POINT deep[2] = {{originX, originY}, {right, originY}};
    POINT shallow[2] = {{both ? (terrain ? centre : centre - 3) : right, topRow},
                        {both ? (terrain ? centre : centre + 2) : originX, topRow}};
    for (U32 i = 0; i < 2; i++) {
        if (!shown[i]) continue;
        SONAR_HISTORY& shared = h.SonarViewInfo.Window[leftIndex + i].ScreenHistory;
        L_MUTEX_LockWait(win[i].ScreenHistory.Resource);
        win[i].ScreenHistory.u16NextFreeColumn = shared.u16NextFreeColumn;
        vCopyHistoryToBitmapGeneric(pBitmap, &win[i], &deep[i], &shallow[i], DRAW_HISTORY_ONLY_OLDEST_STRIP);
        L_MUTEX_Unlock(win[i].ScreenHistory.Resource);
    }
    for (U32 i = 0; i < 2; i++) {
        if (!shown[i]) continue;
        // The history task reshapes and clears the rings on a settings change.
        L_MUTEX_LockWait(win[i].ScreenHistory.Resource);
        vCopyHistoryToBitmapGeneric(pBitmap, &win[i], &deep[i], &shallow[i],
                                    DRAW_HISTORY_EXCEPT_OLDEST_STRIP);
        L_MUTEX_Unlock(win[i].ScreenHistory.Resource);
    }
    if (pescal)
        for (U32 i = 0; i < 2; i++)
            if (shown[i] && win[i].Beam < STORED_BEAMS)
                S_PESCAL_vDrawVerticalFishHistory(&h.sBeamInfo[win[i].Beam].FishHistory, pBitmap, &deep[i],
                                                  &shallow[i], win[i].u32LowerSample, units, FALSE);

    if (both && !terrain) {
        const POINT at = {centre - 2, originY};
        G_BOX_vDrawFilled(pBitmap, colour(32), &at, 4, (U32)height);
        const S32 top = topRow - iconH;
        vline(pBitmap, colour(35), centre - 2, originY, top);
        vline(pBitmap, colour(35), centre + 1, originY, top);
        vline(pBitmap, colour(131), centre - 1, originY, top);
        vline(pBitmap, colour(131), centre, originY, top);
    }

    // Beam labels; the number goes when the scale shows it.
    S32 baseline = (split ? clip.s32ClipTop : height) + 2 + asc - fh;
    if (cursorOn && !lowerPane)
        baseline -= 59;
    else
        baseline -= fh + 3;
    const bool numberInLabel = cursorOn && !lines && !lowerPane;
    const U32 lang = (U32)nCurrentLanguage();
    char text[64], num[32];
    if (showLeft) {
        text[0] = text[1] = 0;
        if (numberInLabel) {
            number(num, sizeof num, "%d ", range[0]);
            U_WSTRING_vw_strncpy(text, num, sizeof text - 2, FALSE);
        }
        U_WSTRING_vw_strncat(text, Left[lang], sizeof text - 2, FALSE);
        put(pBitmap, ink, originX + 4, baseline, text);
    }
    if (showRight) {
        text[0] = text[1] = 0;
        U_WSTRING_vw_strncpy(text, Right[lang], sizeof text - 2, FALSE);
        if (numberInLabel) {
            number(num, sizeof num, " %d", range[1]);
            U_WSTRING_vw_strncat(text, num, sizeof text - 2, FALSE);
        }
        put(pBitmap, ink, right - width(text) - 2, baseline, text);
    }

    if (!cursorOn || lowerPane) {
        const S32 bandBottom = split ? clip.s32ClipBottom : originY;
        const S32 bandTop = (split ? clip.s32ClipTop : height) - fh - 2;
        const S32 ny = bandTop + 4;
        const S32 step = (right - originX) / 8;
        auto division = [&](S32 k, bool labelled, S32 value) {
            const S32 x = originX + 1 + k * step;
            vline(pBitmap, ink, x, bandBottom, bandTop);
            if (!labelled || terrain) return;
            number(num, sizeof num, "%d", value);
            put(pBitmap, ink, x - width(num) / 2, ny, num);
        };
        if (both) {
            number(num, sizeof num, "%d", range[0]);
            put(pBitmap, ink, originX + 3, ny, num);
            number(num, sizeof num, "%d", range[1]);
            put(pBitmap, ink, right - width(num) - 1, ny, num);
            if (lines)
                for (S32 k = 1; k <= 7; k++) {
                    if (k == 4) continue;
                    division(k, true, k < 4 ? range[0] * (4 - k) / 4 : range[1] * (k - 4) / 4);
                }
        } else if (showLeft) {
            number(num, sizeof num, "%d", range[0]);
            put(pBitmap, ink, originX + 3, ny, num);
            if (lines)
                for (S32 k = 1; k <= 7; k++) division(k, true, range[0] * (8 - k) / 8);
        } else if (showRight) {
            number(num, sizeof num, "%d", range[1]);
            put(pBitmap, ink, right - width(num) - 1, ny, num);
            if (lines)
                for (S32 k = 1; k <= 7; k++) division(k, true, range[1] * k / 8);
        }
    }

    const S32 boatY = (split ? clip.s32ClipTop : height) - iconH;
    S32 boatX = centre - iconW / 2;
    if (!both && showLeft) boatX = right - iconW / 2 - 1;
    if (!both && showRight) boatX = originX - iconW / 2 + 2;
    const POINT at = {boatX, boatY};
    G_ICON_vPut(pBitmap, &T_N_HISTORY_VKBoatIcon, &at);

    T_N_HISTORY_vDrawImagingFreqency(pBitmap, (U32)originX, (U32)clip.s32ClipBottom, (U32)right,
                                     SONAR_SOURCE_VK);
}

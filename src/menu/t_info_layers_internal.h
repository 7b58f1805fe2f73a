/*
 * Gives the data-box drawing code its settings, fonts, view groups and text form. Settings are
 * fetched by four-character key on each call and nothing is cached here, so a changed setting
 * takes effect at the next call. The view groups are plain lists that oneOf scans; a view missing
 * from them falls out of the features that ask. The font and inForm helpers both follow the
 * current language's form, so a text made by one must be drawn with a font from the other.
 */
#pragma once
// Helpers shared by the data-box layer and overlay renderers.

#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "base/u_wstring.h"
#include "graphics/g_color.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "view/u_view.h"

namespace tinfo_layers {

inline COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// The bold data-box face of a pixel size in the current language's form.
inline const FONT_DEF* font(U32 size) {
    return U_WSTRING_bIsUnicodeLanguage() ? &wide_fonts[0][size] : &sans_fonts[0][size];
}

inline U32 language() {
    const int lang = nCurrentLanguage();
    // The result indexes title tables, so a language outside the known range falls back to entry
    // 0.
    return lang >= 0 && (U32)lang < NUMBER_OF_LANGUAGES ? (U32)lang : 0;
}

// The fetch's own result is dropped: a key that yields nothing gives the fallback, and the caller
// can't tell this from a stored value that equals it.
inline U32 fetchU32(FOURCHARID k, U32 fallback = 0) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(k, &v);
    return v;
}

inline bool fetchFlag(FOURCHARID k) {
    return fetchU32(k) != 0;
}

inline DATA_BOXES_OPTION option() {
    U32 v = T_INFO_eDataBoxOption();
    // The info task's option is the starting value and "SDBO" overrides it when present. A number
    // above DATA_BOXES_ON counts as off.
    H_DATABASE_bFetchU32(FCC("SDBO"), &v);
    return v <= DATA_BOXES_ON ? (DATA_BOXES_OPTION)v : DATA_BOXES_OFF;
}

inline bool oneOf(S32 view, std::initializer_list<S32> views) {
    for (S32 v : views)
        if (v == view) return true;
    return false;
}

inline bool isSonarOverlayView(S32 v) {
    return oneOf(v, {SONAR_VIEW_PRIORITY,
                     ZAVN_DIGIT_VIEW_PRIORITY,
                     NADRELIMAGING_VIEW_PRIORITY,
                     SONAR_SIDEVIEW,
                     NADRELIMAGING_PLUS_2D_VIEW_PRIORITY,
                     SONAR_SIDEVIEW_AND_DOWN,
                     SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                     SONAR_2D_PLUS_VK_VIEW_PRIORITY,
                     SONAR_ZOOM_VIEW_PRIORITY,
                     SONAR_DUAL_BEAM_VIEW_PRIORITY,
                     SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                     VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY,
                     VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY,
                     CHART_PLUS_2D_VIEW_PRIORITY,
                     CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                     CHART_PLUS_VK_VIEW_PRIORITY,
                     CHART_PLUS_SIDESCAN_VIEW_PRIORITY,
                     CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                     CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY,
                     SONAR_ICE_VIEW_PRIORITY,
                     SONAR_ZOOM_ICE_VIEW_PRIORITY,
                     ZAVN_DIGIT_ICE_VIEW_PRIORITY,
                     SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY,
                     CHART_PLUS_2D_ICE_VIEW_PRIORITY});
}

inline bool isChartOverlayView(S32 v) {
    return oneOf(v, {CHART_VIEW_PRIORITY, CHART_INSTRUMENT_VIEW_PRIORITY, SKYVIEW_INSTRUMENT_VIEW_PRIORITY,
                     SKYVIEW_VIEW_PRIORITY, BIG_DIGITS_SKYVIEW_VIEW_PRIORITY, CHART_PLUS_CHART_VIEW_PRIORITY,
                     CHART_PLUS_SKYVIEW_VIEW_PRIORITY, CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY,
                     CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, CHART_PLUS_3D_VIEW_PRIORITY,
                     RADAR_PLUS_CHART_VIEW_PRIORITY, CHART_BIG_DIGITS_VIEW_PRIORITY, CHART_ICE_VIEW_PRIORITY,
                     CHART_PLUS_CHART_ICE_VIEW_PRIORITY, RADAR_VIEW_PRIORITY});
}

inline bool isDeclutteredIceView(S32 v) {
    return oneOf(v, {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                     SONAR_ICE_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY, ZAVN_DIGIT_ICE_VIEW_PRIORITY,
                     SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, CHART_PLUS_2D_ICE_VIEW_PRIORITY});
}

// Ice mode with the sonar decluttered: nothing of the data boxes in the decluttered ice views.
inline bool decluttered(S32 v) {
    // Views outside the list stay untouched even in ice mode, as do listed views when "SICS" is
    // anything but 1.
    return fetchFlag(FCC("SICE")) && fetchU32(FCC("SICS")) == 1 && isDeclutteredIceView(v);
}

// A narrow ASCII text in the current language's form (wide in the Unicode languages).
inline void inForm(char* out, size_t size, const char* narrow) {
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        snprintf(out, size, "%s", narrow);
        return;
    }
    size_t o = 0;
    const size_t n = strlen(narrow);
    // Each character becomes a zero byte and then its own byte, so "A" is 00 41. The test for four
    // free bytes keeps two for the wide terminator: with a size of 8, three characters fit and the
    // rest is cut.
    for (size_t i = 0; i < n && o + 4 <= size; i++) {
        out[o++] = 0;
        out[o++] = narrow[i];
    }
    if (o + 2 <= size) {
        out[o] = out[o + 1] = 0;
    } else if (size >= 2) {
        out[size - 2] = out[size - 1] = 0;
    }
}

}  // namespace tinfo_layers

// Widths of the open menu: every row's title, value and control must fit.

#include <math.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/t_menu_internal.h"
#include "menu/u_dialog.h"
#include "menu/u_menu_fonts.h"
#include "menu/u_menu_icons.h"
#include "menu/u_menu_records.h"
#include "nav/t_nav_icons.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "texts/u_text_menu.h"

using namespace tmenu;

namespace {

constexpr S32 kScreenWidth = 800;

const char* textOf(MENU_TEXT text) {
    return text ? text[nCurrentLanguage()] : nullptr;
}

U32 width(const FONT_DEF* f, const char* text) {
    return text ? G_STRING_u32GetWidth(f, text) : 0;
}

U32 iconWidth(const ICON* p) {
    return p ? G_ICON_u32GetWidth(p) : 0;
}

U32 max2(U32 a, U32 b) {
    return a > b ? a : b;
}

// Digits, every one a "4", so that a value's width does not jitter while it changes.
U32 digitsWidth(const char* value) {
    if (U_WSTRING_bIsUnicodeLanguage()) return width(U_MENU_pBold17(), value);
    char fours[MENU_VALUE_STRING_SIZE];
    const size_t n = strnlen(value, sizeof fours - 1);
    memset(fours, '4', n);
    fours[n] = 0;
    return width(U_MENU_pBold17(), fours);
}

// The limit text of one side: the control's own text or the printed limit.
const char* limitText(MENU_TEXT text, const char* limit) {
    return text ? textOf(text) : limit;
}

U32 selectorWidth(const M_SELECTION_BOX_PARAMETERS& s, U32* pArrow) {
    U32 widest = 0, h = 0;
    if (s.pSelectionList) {
        const FONT_DEF* f = U_MENU_pBold14();
        for (U32 i = 0; i < s.numberSelections; i++) {
            U32 w = width(f, textOf(s.pSelectionList[i])) + 4;
            w += w & 1;
            widest = max2(widest, w);
        }
        h = G_STRING_u32GetHeight(f);
    } else if (s.pSelectionIcons) {
        for (U32 i = 0; i < s.numberSelections; i++) {
            widest = max2(widest, iconWidth(s.pSelectionIcons[i]) + 2);
            if (s.pSelectionIcons[i]) h = G_ICON_u32GetHeight(s.pSelectionIcons[i]);
        }
    }
    if (s.numberSelections == 0) {
        *pArrow = 0;
        return 0;
    }
    if (h % 2 == 0 && h > 0) h--;
    *pArrow = (h + 1) / 2;
    return widest;
}

// A copied record's name as the menu draws it.
const char* recordNameText(char* pcText, const char* pcField, U32 u32FieldSize) {
    T_NAV_vNameText(pcText, pcField, u32FieldSize);
    U_WSTRING_vReplaceNarrowWithWide(pcText);
    return pcText;
}

// A key naming no record leaves an empty copy.
U16 recordIndex(FOURCHARID key) {
    U32 index = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(key, &index);
    return index > NAV_NO_INDEX ? NAV_NO_INDEX : (U16)index;
}

// Loads the route or waypoint an action list stands for; its name then belongs to the row.
const char* loadActionListRecord(MENU_ITEM* p) {
    const FOURCHARID key = p->parameters.actionList.FourCharId;
    const U16 index = recordIndex(key);
    for (U32 r = 0; r < 5; r++) {
        const FOURCHARID routeKey = FCC("IRT0") + (r << 24);
        if (key != routeKey) continue;
        U_MENU_vCopyRoute(index, &s_CursoredRouteList[r]);
        return recordNameText(s_acCursoredRouteName[r], s_CursoredRouteList[r].sName, NAV_ROUTE_NAME_SIZE);
    }
    if (key == FCC("CLRT")) {
        U_MENU_vCopyRoute(index, &s_LastSavedRoute);
        return recordNameText(s_acLastSavedRouteName, s_LastSavedRoute.sName, NAV_ROUTE_NAME_SIZE);
    }
    WAYPOINT* pWpt = key == FCC("CLWC")   ? &s_LastCreatedWaypoint
                     : key == FCC("ICWP") ? &s_CursorWaypoint
                                          : nullptr;
    if (!pWpt) {
        // A key naming no record is a registration fault, not a reason to reset the unit.
        log_me("[%d]%s: FCID Not in menu list %08x", __LINE__, "T_MENU_u32FindMinMenuWidths", key);
        return nullptr;
    }
    U_MENU_vCopyWaypoint(index, pWpt);
    if (pWpt->u8Icon < NAV_NUM_LARGE_ICONS) p->pMenuIcon = g_NAV_Icons_Large[pWpt->u8Icon];
    return recordNameText(
        pWpt == &s_LastCreatedWaypoint ? s_acLastCreatedWaypointName : s_acCursorWaypointName, pWpt->sName,
        NAV_WAYPOINT_NAME_SIZE);
}

U32 rowWidth(MENU_ITEM* p, S32 row) {
    const FONT_DEF* r17 = U_MENU_pRegular17();
    const FONT_DEF* b17 = U_MENU_pBold17();
    const char* title = textOf(p->pMenuTitle);
    U32 T =
        (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconOnly) ? 0 : width(r17, title) + 20;
    U32 B = 0;
    const CONTROL_PARAMETERS& c = p->parameters;
    switch (p->control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE: {
            const M_SLIDER_PARAMETERS& s = c.slider;
            T += digitsWidth(p->value_string);
            if (s.valueStrSuffix) T += width(b17, textOf(s.valueStrSuffix));
            const U32 L = s.pCtrlTextLeft ? width(b17, textOf(s.pCtrlTextLeft)) + 4 : width(b17, s.minString);
            const U32 R = width(b17, limitText(s.pCtrlTextRight, s.maxString));
            B = L + 162 + R;
            break;
        }
        case M_PROGRESS_BAR: {
            const M_PROGRESS_BAR_PARAMETERS& s = c.progress;
            const char* left = limitText(s.pCtrlTextLeft, s.minString);
            const char* right = limitText(s.pCtrlTextRight, s.maxString);
            T += 10 + max2(width(r17, left), width(r17, right)) +
                 width(r17, H_DATABASE_pcUnitsString(p->units, (U32)nCurrentLanguage()));
            if (s.valueStrSuffix) T += width(r17, textOf(s.valueStrSuffix));
            B = width(b17, left) + 164 + width(b17, right);
            break;
        }
        case M_NUMERIC_ENTRY: {
            const M_NUMERIC_ENTRY_PARAMETERS& s = c.numEntry;
            const U32 L = width(b17, limitText(s.pCtrlTextLeft, s.minString)) + 4;
            const U32 R = width(b17, limitText(s.pCtrlTextRight, s.maxString)) + 4;
            T += 12 + max2(L, R) + width(b17, H_DATABASE_pcUnitsString(p->units, (U32)nCurrentLanguage()));
            if (s.valueStrSuffix) T += width(b17, textOf(s.valueStrSuffix));
            B = L + 56 + R + T_MENU_u32FindNumericEntryBoxWidth(&s, p->dataFormat);
            break;
        }
        case M_SELECTION_BOX:
            if (row == s_activeMenuItemIndex) {
                U32 A = 0;
                const U32 W = selectorWidth(c.selector, &A);
                U32 S = max2(148, max2(s_minSelectorWidth, W));
                const S32 L = T_MENU_s32FindLeftMenuAnchor();
                const U32 left = L > 0 ? (U32)L : 0;
                if (S > 750 - left) S = 750 - left;
                s_minSelectorWidth = S;
                B = S + 2 * A + 28;
            } else {
                // Measured in the face the row draws it in.
                B = width(b17, p->value_string) + 20;
            }
            break;
        case M_LEFT_RIGHT_ACTION: {
            const M_LEFT_RIGHT_ACTION_PARAMETERS& s = c.leftRightAction;
            B = (s.left.pText ? width(r17, textOf(s.left.pText)) + 20 : 20) +
                width(r17, textOf(s.right.pText)) + iconWidth(&Zvl_Zorvu_Action_Arrow) +
                iconWidth(&Zvl_Zorvu_Action_Arrow_Left);
            break;
        }
        case M_ACTION_LIST:
            if (c.actionList.FourCharId) T += width(r17, "-") + width(r17, loadActionListRecord(p));
            break;
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            T = width(r17, title) + iconWidth(&Zorvu_9_10_Radio_Off) + 22;
            break;
        case M_ACTION:
            if (p->priority == MENU_CURRENT_ACTIVE_ROUTE) {
                S32 route = -1;
                if (H_DATABASE_bFetchS32(FCC("CCRT"), &route) && route >= 0 && route < MAX_ROUTES) {
                    U_MENU_vCopyRoute((U16)route, &s_CurrentTravelingRoute);
                    recordNameText(s_acCurrentTravelingRouteName, s_CurrentTravelingRoute.sName,
                                   NAV_ROUTE_NAME_SIZE);
                }
            }
            T += width(b17, p->value_string);
            break;
        default:
            T += width(b17, p->value_string);
            break;
    }
    return max2(T, B);
}

}  // namespace

U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* parameters, DATA_FORMAT dataFormat) {
    auto digits = [&](DB_DATA_TYPE v) -> U32 {
        if (dataFormat == DF_FLOAT) {
            const U32 u = v.fVal > 0 ? (U32)v.fVal : 0;
            return (u == 0 ? 0 : (U32)floor(log10((double)u))) + 1;
        }
        if (dataFormat == DF_UNSIGNED32) return (v.u32Val == 0 ? 0 : (U32)floor(log10((double)v.u32Val))) + 1;
        return (v.s32Val <= 0 ? 0 : (U32)floor(log10((double)v.s32Val))) + 2;
    };
    U32 n = max2(digits(parameters->maxValue), digits(parameters->minValue));
    if (dataFormat == DF_FLOAT) n += parameters->u8precision;
    if (n == 0) n = 1;
    char zeros[MENU_VALUE_STRING_SIZE];
    if (n > 30) n = 30;
    memset(zeros, '0', n);
    zeros[n] = 0;
    U_WSTRING_vReplaceNarrowWithWide(zeros);
    return width(U_MENU_pBold14(), zeros) + 6;
}

S32 T_MENU_s32FindLeftMenuAnchor(void) {
    const S32 X = (S32)T_INFO_u32XOrigin();
    const S32 width = (S32)s_minMenuWidth;
    if (kScreenWidth - width > X) return X - 1 + (kScreenWidth - X - width) / 2;
    return (kScreenWidth - width) / 2 - 1;
}

U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems) {
    s_minSelectorWidth = 0;
    U32 widest = 0;
    if (numMenuItems <= 0) {
        widest = width(U_MENU_pRegular17(), textOf(No_Menus_Available)) + 12;
    } else {
        for (S32 i = 0; i < numMenuItems && i < s_numActiveMenuItems; i++) {
            MENU_ITEM* p = s_activeMenuList[i];
            T_MENU_vUpdateDisplayStrings(p, FALSE);
            widest = max2(widest, rowWidth(p, i));
        }
    }
    s_minMenuWidth = widest;
    const S32 L = T_MENU_s32FindLeftMenuAnchor();
    const U32 left = L > 0 ? (U32)L : 0;
    if (widest + 2 > kScreenWidth - left) s_minMenuWidth = 797 - left;
    return s_minMenuWidth;
}

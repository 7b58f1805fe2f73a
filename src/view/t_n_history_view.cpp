/*
 * Answers which views and panes show each kind of sonar picture by looking the view id up in fixed
 * lists. The functions ending in WithoutSplit test the view alone; the two bIn functions also
 * weigh the current pane, because views 39 and 40 show one picture on the left and another on the
 * right. T_N_HISTORY_bIsMyCursorView takes view and pane from its caller and fills in the current
 * ones where they are unknown.
 */
#include "view/t_n_history_view.h"

#include <initializer_list>

#include "runtime/h_database.h"

namespace {

LAYER_ID resolve(LAYER_ID v) {
    return v == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : v;
}

SPLIT_WINDOW_TYPE resolve(SPLIT_WINDOW_TYPE s) {
    return s == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : s;
}

bool in(LAYER_ID v, std::initializer_list<S32> list) {
    for (S32 x : list)
        if (x == (S32)v) return true;
    return false;
}

}  // namespace

BOOLEAN T_N_HISTORY_bIsNadrelImageViewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {23, 26, 39, 40, 54, 59, 61});
}

BOOLEAN T_N_HISTORY_bIsLatrelImageViewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {24, 36, 39, 40, 61});
}

// In views 39 and 40 the left pane matches here and the right one in
// T_N_HISTORY_bInNadrelImageView.
BOOLEAN T_N_HISTORY_bInLatrelImageView(void) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    if (in(view, {24, 36})) return TRUE;
    if (in(view, {39, 40})) return pane == SPLIT_LEFT_WINDOW;
    return view == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY && pane == SPLIT_RIGHT_WINDOW;
}

BOOLEAN T_N_HISTORY_bInNadrelImageView(void) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    if (view == NADRELIMAGING_VIEW_PRIORITY) return TRUE;
    if (in(view, {26, 39, 40, 59, 61})) return pane == SPLIT_RIGHT_WINDOW;
    return in(view, {37, 54}) && pane == SPLIT_LEFT_WINDOW;
}

BOOLEAN T_N_HISTORY_bIsSideOrDownView(LAYER_ID eView) {
    return in(eView, {23, 24, 26, 36, 39, 40, 54, 56, 59, 61});
}

BOOLEAN T_N_HISTORY_bIs2DiewWithoutSplit(LAYER_ID eView) {
    return in(resolve(eView), {21, 22, 26, 29, 30, 32, 53, 63, 68, 69, 70, 71, 72, 73, 76, 77});
}

BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
    const LAYER_ID v = resolve(eView);
    const SPLIT_WINDOW_TYPE s = resolve(eSplit);
    if (in(v, {21, 22, 23, 30, 32, 33, 71, 72, 74, 26, 36, 39, 40})) return TRUE;
    if (v == SONAR_SIDEVIEW) {
        U32 side = 0;
        // An unreadable setting leaves the cursor on; only a stored 3 turns it off.
        return !(H_DATABASE_bFetchU32(FCC("YST3"), &side) && side == 3);
    }
    if (s == SPLIT_LEFT_WINDOW && in(v, {53, 77, 63, 56, 29, 54})) return TRUE;
    // View 29 stands in both pane lists, so either side will do, but a pane value other than left
    // or right gives FALSE.
    return s == SPLIT_RIGHT_WINDOW && in(v, {68, 69, 59, 29, 61});
}

BOOLEAN T_N_HISTORY_bIsVantrekDataEnabled(void) {
    return FALSE;
}

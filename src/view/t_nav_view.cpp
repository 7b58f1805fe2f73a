// Which views and split panes belong to the navigation task's chart panes.

#include "view/t_nav_view.h"

namespace {

// A view of the table with the panes it counts in: any pane, the left one or the right one.
enum Pane : U8 { kAny, kLeft, kRight };
// One row of a view table. bMatch stops at the first row holding the wanted view, so each table
// names a view once and the order of its rows carries no meaning.
struct ViewPane {
    S32 s32View;
    Pane ePane;
};

S32 s32View(S32 v) {
    return v == UNKNOWN_VIEW ? (S32)U_VIEW_eCurrentView() : v;
}

// The marker for the current pane is UNKNOWN_VIEW here, the same as for the view; the functions
// without a pane parameter pass it.
S32 s32Split(S32 s) {
    return s == UNKNOWN_VIEW ? (S32)U_VIEW_eCurrentSplit() : s;
}

// Finds the row of the view and lets it decide. A kAny row answers at once without asking for the
// pane; a kLeft or kRight row compares the pane given, or the current one. With kMyView and
// CHART_PLUS_2D_VIEW_PRIORITY, for example, the right pane gives TRUE and the left one FALSE. A
// view without a row gives FALSE whatever the pane.
template <size_t N>
BOOLEAN bMatch(const ViewPane (&table)[N], S32 view, S32 split) {
    view = s32View(view);
    for (const ViewPane& e : table) {
        if (e.s32View != view) continue;
        if (e.ePane == kAny) return TRUE;
        split = s32Split(split);
        // Returns even when the pane does not fit: no later row is tried for the same view.
        return (e.ePane == kLeft && split == SPLIT_LEFT_WINDOW) ||
               (e.ePane == kRight && split == SPLIT_RIGHT_WINDOW);
    }
    return FALSE;
}

const ViewPane kMyView[] = {
    {CHART_VIEW_PRIORITY, kAny},
    {CHART_ICE_VIEW_PRIORITY, kAny},
    {SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, kLeft},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, kLeft},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, kLeft},
};

// Read without a pane from the caller. CHART_PLUS_2D_VIEW_PRIORITY counts as a whole here, though
// kMyView takes only its right pane. The last three rows still depend on the pane, and that is the
// current pane even when the caller names a view that is not current.
const ViewPane kMyChartView[] = {
    {CHART_VIEW_PRIORITY, kAny},
    {CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_PLUS_2D_VIEW_PRIORITY, kAny},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, kAny},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, kLeft},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, kLeft},
};

// Shares the chart and skyview combinations with kMySkyViewCursorView: their right pane matches
// here and their left pane there, so no pane is in both tables.
const ViewPane kMyChartCursorView[] = {
    {CHART_VIEW_PRIORITY, kAny},
    {CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, kRight},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kRight},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, kLeft},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, kLeft},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, kLeft},
};

// Narrower than kMyChartCursorView: of two charts side by side only the right pane counts, and the
// two views that kMyChartPlusChartView lists besides the chart pairs have no row.
const ViewPane kMyChartMainView[] = {
    {CHART_VIEW_PRIORITY, kAny},
    {CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_PLUS_2D_VIEW_PRIORITY, kRight},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, kRight},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kRight},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kRight},
    {CHART_PLUS_CHART_VIEW_PRIORITY, kRight},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kRight},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, kLeft},
};

const ViewPane kMySkyViewView[] = {
    {SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kLeft},
};

// Unlike in kMySkyViewView, CHART_PLUS_SKYVIEW_VIEW_PRIORITY counts only in its left pane, since
// its right pane belongs to the chart cursor.
const ViewPane kMySkyViewCursorView[] = {
    {SKYVIEW_VIEW_PRIORITY, kAny},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, kLeft},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kLeft},
};

const ViewPane kMyChartPlusChartView[] = {
    {CHART_PLUS_CHART_VIEW_PRIORITY, kAny},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kAny},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, kAny},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, kAny},
};

// The same four views as kMyChartPlusChartView, narrowed to their left pane.
const ViewPane kMyChartPlusChartLeftView[] = {
    {CHART_PLUS_CHART_VIEW_PRIORITY, kLeft},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, kLeft},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, kLeft},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, kLeft},
};

// Both rows take any pane, so T_NAV_bIsMyInstrumentView depends on the view alone.
const ViewPane kMyInstrumentView[] = {
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, kAny},
    {CHART_INSTRUMENT_VIEW_PRIORITY, kAny},
};

}  // namespace

BOOLEAN T_NAV_bIsMyView(S32 s32View, S32 s32Split) {
    return bMatch(kMyView, s32View, s32Split);
}

BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView) {
    return bMatch(kMyChartView, eView, UNKNOWN_VIEW);
}

BOOLEAN T_NAV_bIsMyChartCursorView(S32 s32View, S32 s32Split) {
    return bMatch(kMyChartCursorView, s32View, s32Split);
}

BOOLEAN T_NAV_bIsMyChartMainView(S32 s32View, S32 s32Split) {
    return bMatch(kMyChartMainView, s32View, s32Split);
}

BOOLEAN T_NAV_bIsMySkyViewView(LAYER_ID eView) {
    return bMatch(kMySkyViewView, eView, UNKNOWN_VIEW);
}

BOOLEAN T_NAV_bIsMySkyViewCursorView(S32 s32View, S32 s32Split) {
    return bMatch(kMySkyViewCursorView, s32View, s32Split);
}

BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID eView) {
    return bMatch(kMyChartPlusChartView, eView, UNKNOWN_VIEW);
}

BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(S32 s32View, S32 s32Split) {
    return bMatch(kMyChartPlusChartLeftView, s32View, s32Split);
}

BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView) {
    return bMatch(kMyInstrumentView, eView, UNKNOWN_VIEW);
}

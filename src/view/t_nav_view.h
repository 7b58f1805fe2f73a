#pragma once
// Which views and split panes belong to the navigation task's chart panes: read by every task that
// draws into, or reacts to, a chart pane. They depend on the view ids and the current view alone.

#include "runtime/types.h"
#include "view/u_view.h"

// View predicates: whether a view (UNKNOWN_VIEW = the current one) and split pane (UNKNOWN_VIEW =
// the current one) belong to the navigation task's chart panes.
BOOLEAN T_NAV_bIsMyView(S32 s32View, S32 s32Split);
BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMyChartCursorView(S32 s32View, S32 s32Split);
BOOLEAN T_NAV_bIsMyChartMainView(S32 s32View, S32 s32Split);
BOOLEAN T_NAV_bIsMySkyViewView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMySkyViewCursorView(S32 s32View, S32 s32Split);
BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(S32 s32View, S32 s32Split);
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView);

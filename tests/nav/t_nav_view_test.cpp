// Which views and panes each view predicate accepts, for every chart-related view and pane.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"

namespace {

// Compares each view predicate with a table of the views it must accept, over a list of views and
// both panes. any holds views accepted whichever pane is current, right and left those accepted
// for that pane alone, and a view in none of the three sets must be refused. Predicates with one
// argument take the pane from the database key "CVAS", so they are wrapped to fit the common
// two-argument signature. A second test changes the current view and pane between calls, to show
// that they are read anew each time.
struct Accepts {
    const char* name;
    std::function<BOOLEAN(S32, S32)> fn;
    std::set<S32> any, right, left;
};

// 43, 50, 52 and 1 are in no set of the table, so all predicates must refuse them. -3 is no view
// of its own but asks for the current one.
const S32 kViews[] = {41, 42, 43, 45, 47, 48, 49, 50, 51, 52, 53, 54, 59, 61, 75, 76, 77, 78, 1, -3};

// Single-argument predicates judge the current split, set through "CVAS".
BOOLEAN withSplit(BOOLEAN (*fn)(LAYER_ID), S32 view, S32 split) {
    // The pane must be stored before the call, since the predicate has no other way to learn it.
    // The value stays in the database afterwards.
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), split, P_NORMAL);
    return fn((LAYER_ID)view);
}

TEST(ViewPredicates, AcceptExactlyTheirViewsAndPanes) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 41, P_NORMAL);  // what -3 stands for below
    const Accepts table[] = {
        {"IsMyView", T_NAV_bIsMyView, {41, 75, 45, 47, 48, 49, 78, 42}, {76, 53, 77, 54}, {59, 51, 61}},
        {"IsMyChartView",
         [](S32 v, S32 s) { return withSplit(T_NAV_bIsMyChartView, v, s); },
         {41, 75, 53, 77, 54, 48, 47, 78, 42, 51, 49},
         {76},
         {59, 61}},
        {"IsMyChartCursorView",
         T_NAV_bIsMyChartCursorView,
         {41, 75, 47, 78, 42},
         {76, 53, 77, 54, 48, 49},
         {59, 51, 61}},
        {"IsMyChartMainView", T_NAV_bIsMyChartMainView, {41, 75, 42}, {53, 76, 77, 54, 48, 78, 47, 49}, {51}},
        {"IsMySkyViewView",
         [](S32 v, S32 s) { return withSplit(T_NAV_bIsMySkyViewView, v, s); },
         {45, 48},
         {},
         {49}},
        {"IsMySkyViewCursorView", T_NAV_bIsMySkyViewCursorView, {45}, {}, {48, 49}},
        {"IsMyChartPlusChartView",
         [](S32 v, S32 s) { return withSplit(T_NAV_bIsMyChartPlusChartView, v, s); },
         {47, 78, 59, 61},
         {},
         {}},
        {"IsMyChartPlusChartLeftView", T_NAV_bIsMyChartPlusChartLeftView, {}, {}, {47, 78, 59, 61}},
        {"IsMyInstrumentView",
         [](S32 v, S32 s) { return withSplit(T_NAV_bIsMyInstrumentView, v, s); },
         {49, 42},
         {},
         {}},
    };
    for (const Accepts& a : table) {
        for (S32 view : kViews) {
            // The predicate still receives -3; only the expectation is looked up under 41, the
            // view stored in "CVEW" above.
            const S32 effective = view == -3 ? 41 : view;
            for (S32 split : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
                // View 49 with IsMySkyViewView, for instance, is in left only: wanted for the left
                // pane, refused for the right.
                const bool want = a.any.count(effective) ||
                                  (split == SPLIT_RIGHT_WINDOW && a.right.count(effective)) ||
                                  (split == SPLIT_LEFT_WINDOW && a.left.count(effective));
                // Comparing with FALSE turns the BOOLEAN into a bool, so any non-zero result
                // counts as acceptance.
                EXPECT_EQ(a.fn(view, split) != FALSE, want)
                    << a.name << " view " << view << " split " << split;
            }
        }
    }
}

TEST(ViewPredicates, CurrentViewAndSplitAtTheMomentOfTheCall) {
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 48, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW, P_NORMAL);
    EXPECT_TRUE(T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW));
    EXPECT_FALSE(T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW))
        << "the right pane of 48 is the chart";
    // Only the pane changes here, yet both answers swap: the left pane of view 48 is the
    // perspective view.
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_LEFT_WINDOW, P_NORMAL);
    EXPECT_FALSE(T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW));
    EXPECT_TRUE(T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW));
    // The left pane is still current. View 47 is a chart view in either pane, but its main chart
    // is the right one, so the second predicate refuses it.
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), 47, P_NORMAL);
    EXPECT_TRUE(T_NAV_bIsMyChartView(UNKNOWN_VIEW));
    EXPECT_FALSE(T_NAV_bIsMyChartMainView(UNKNOWN_VIEW, UNKNOWN_VIEW));
}

}  // namespace

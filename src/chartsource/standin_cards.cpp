// Stand-in of the chart card predicates (see the header).
#include "chartsource/standin_cards.h"

#include <atomic>

namespace {
// Both flags start false, so a card counts as absent until its setter runs. Being atomic, they can
// be set and read from different threads without a lock.
std::atomic<bool> s_bVectorCard{false};
std::atomic<bool> s_bLegacyCard{false};
}  // namespace

BOOLEAN T_CHART_bZVLVectorCardAvailable(void) {
    return s_bVectorCard;
}

void T_CHART_vSetZVLVectorCardAvailable(BOOLEAN bPresent) {
    // Any value other than FALSE counts as present.
    s_bVectorCard = bPresent != FALSE;
}

BOOLEAN T_CHART_bZVLLegacyCardAvailable(void) {
    return s_bLegacyCard;
}

void T_CHART_vSetZVLLegacyCardAvailable(BOOLEAN bPresent) {
    s_bLegacyCard = bPresent != FALSE;
}

// Stand-in of the chart card predicates (see the header).
#include "chartsource/standin_cards.h"

#include <atomic>

namespace {
std::atomic<bool> s_bVectorCard{false};
}

BOOLEAN T_CHART_bZVLVectorCardAvailable(void) {
    return s_bVectorCard;
}

void T_CHART_vSetZVLVectorCardAvailable(BOOLEAN bPresent) {
    s_bVectorCard = bPresent != FALSE;
}

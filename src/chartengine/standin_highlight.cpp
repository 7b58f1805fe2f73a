// Stand-in of the chart engine's depth highlight ranges (see the header).
#include "chartengine/standin_highlight.h"

#include <atomic>

namespace {
std::atomic<U32> s_au32Highlight[4];
}

void vSetDepthHighlight1(U32 u32On) {
    s_au32Highlight[0] = u32On;
}
void vSetDepthHighlight2(U32 u32On) {
    s_au32Highlight[1] = u32On;
}
void vSetDepthHighlight3(U32 u32On) {
    s_au32Highlight[2] = u32On;
}
void vSetDepthHighlight4(U32 u32On) {
    s_au32Highlight[3] = u32On;
}
U32 u32DepthHighlight(U32 u32Range) {
    return u32Range >= 1 && u32Range <= 4 ? s_au32Highlight[u32Range - 1].load() : 0;
}

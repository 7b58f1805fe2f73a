// Font levels of open FONT and heading elements; a heading's entry carries 0x200.
#include "pilotbook/gp3_html.h"

namespace {
// The mark lies above the low byte, so masking an entry with 0xFF gives back the plain font level.
constexpr unsigned HEADING_MARK = 0x200;
unsigned u32Mark(int element) {
    return element >= HTML_H1 && element <= HTML_H6 ? HEADING_MARK : 0;
}
}  // namespace

void ht_initFormatStack(FORMAT_STACK* stack) {
    if (!stack) return;
    // The bottom entry is level 3, the same level PEEK reports for an empty or null stack.
    stack->stack[0] = 3;
    stack->top = 1;
    stack->size = HT_STACK_SIZE;
}

int ht_formatStackPUSH(FORMAT_STACK* stack, unsigned level, int element) {
    if (!stack || stack->top >= HT_STACK_SIZE || stack->top < 0) return 0;
    stack->stack[stack->top++] = (level & 0xFF) | u32Mark(element);
    return 1;
}

int ht_formatStackPOP(FORMAT_STACK* stack, unsigned* level, int element) {
    if (!stack || stack->top <= 0) return 0;
    if (level) *level = stack->stack[stack->top - 1] & 0xFF;
    const unsigned mark = u32Mark(element);
    // Removes the nearest entry of the same kind, which need not be the top one: closing a FONT on
    // 3, 5, 0x206 takes out the 5 and leaves 3, 0x206.
    for (int i = stack->top - 1; i >= 0; i--) {
        if ((stack->stack[i] & HEADING_MARK) != mark) continue;
        for (int j = i; j < stack->top - 1; j++) stack->stack[j] = stack->stack[j + 1];
        stack->top--;
        break;
    }
    return 1;
}

void ht_formatStackPEEK(FORMAT_STACK* stack, unsigned* level) {
    if (!level) return;
    *level = (stack && stack->top > 0) ? stack->stack[stack->top - 1] & 0xFF : 3;
}

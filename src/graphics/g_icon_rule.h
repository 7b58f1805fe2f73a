#pragma once
// Icons painted in code: a rule per pixel (x right, y down from the top row) gives an
// icon-palette colour, and draw() packs the picture two pixels a byte, the first in the high
// nibble, as ICON_TRANSPARENT_COLOR pictures are read. Evaluated at compile time.

#include <array>
#include <cstddef>

#include "runtime/types.h"

namespace g_icon_rule {

template <int Wd, int Ht, typename Rule>
constexpr std::array<U8, (Wd * Ht + 1) / 2> draw(Rule rule) {
    std::array<U8, (Wd * Ht + 1) / 2> out{};
    for (int i = 0; i < Wd * Ht; i++) {
        const U8 v = rule(i % Wd, i / Wd);
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr int iabs(int v) {
    return v < 0 ? -v : v;
}

}  // namespace g_icon_rule

#include "nav/t_nav_icons.h"

#include <array>

namespace {

// A 16x16 diamond in icon-palette colour 6, the rest transparent (15).
constexpr std::array<U8, 128> diamond() {
    std::array<U8, 128> out{};
    for (int i = 0; i < 256; i++) {
        const int x = i % 16, y = i / 16;
        const int dx = x < 8 ? 7 - x : x - 8, dy = y < 8 ? 7 - y : y - 8;
        const U8 v = dx + dy <= 7 ? 6 : 15;
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr auto kDiamond = diamond();
constexpr U8 kTransparent = 15;
const ICON kWaypoint = {kDiamond.data(), &kTransparent, 16, 16, ICON_TRANSPARENT_COLOR};

}  // namespace

const ICON* const g_NAV_Icons_Large[NAV_NUM_LARGE_ICONS] = {
#define X8 &kWaypoint, &kWaypoint, &kWaypoint, &kWaypoint, &kWaypoint, &kWaypoint, &kWaypoint, &kWaypoint
    X8, X8, X8, X8,         X8,         X8,        X8,
    X8, X8, X8, &kWaypoint, &kWaypoint, &kWaypoint
#undef X8
};

// Each picture is a rule per pixel (x right, y down from the top row) giving an icon-palette
// colour.
#include "navscreens/t_nav_infobox_icons.h"

#include <array>
#include <cstddef>

#include "graphics/g_icon_rule.h"

namespace {

constexpr U8 T = 15, K = 0, G = 2, W = 4, O = 6, Y = 7;
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

// One half of the sun icon, 29 rows: an arrow (up for the sunrise, down for the sunset) over a
// half sun with rays sitting on the horizon.
constexpr U8 sunHalf(int x, int r, bool rising) {
    const int dx = x - 16;
    const int a = rising ? r : 8 - r;  // rows from the arrow's tip
    if (r <= 8) {
        if (a <= 4 && iabs(dx) <= a) return W;
        if (a > 4 && iabs(dx) <= 1) return W;
        return T;
    }
    if (r == 26 || r == 27) return W;  // the horizon
    if (r > 25) return T;
    const int dy = r - 25, d2 = dx * dx + dy * dy;
    if (d2 <= 49) return Y;
    if (d2 <= 64) return O;
    if (d2 >= 100 && d2 <= 196 && (dx == 0 || dx == dy || dx == -dy || iabs(dy) <= 0)) return Y;
    return T;
}

constexpr U8 sunriseSunset(int x, int y) {
    return y < 29 ? sunHalf(x, y, true) : sunHalf(x, y - 29, false);
}

// 0 new (dark disc), 1 first quarter (right half lit), 2 full, 3 last quarter (left half lit).
constexpr U8 moon(int x, int y, int phase) {
    const int d2 = (2 * x - 21) * (2 * x - 21) + (2 * y - 21) * (2 * y - 21);
    if (d2 > 4 * 110) return T;
    if (d2 > 4 * 81) return W;
    const bool lit = phase == 2 || (phase == 1 && x >= 11) || (phase == 3 && x < 11);
    return lit ? W : (phase == 0 ? K : G);
}

constexpr auto kSunriseSunset = draw<33, 58>(sunriseSunset);
constexpr auto kMoonNew = draw<22, 22>([](int x, int y) { return moon(x, y, 0); });
constexpr auto kMoonFirst = draw<22, 22>([](int x, int y) { return moon(x, y, 1); });
constexpr auto kMoonFull = draw<22, 22>([](int x, int y) { return moon(x, y, 2); });
constexpr auto kMoonThird = draw<22, 22>([](int x, int y) { return moon(x, y, 3); });

}  // namespace

#define TESSIX_ICON(name, pixels, w, h) \
    const ICON name = {pixels.data(), &kTransparent, w, h, ICON_TRANSPARENT_COLOR}
TESSIX_ICON(Zvl_Sunrise_Sunset_Icon, kSunriseSunset, 33, 58);
TESSIX_ICON(Zvl_Zorvu_9_Moon_Phase_Databox_New, kMoonNew, 22, 22);
TESSIX_ICON(Zvl_Zorvu_9_Moon_Phase_Databox_First, kMoonFirst, 22, 22);
TESSIX_ICON(Zvl_Zorvu_9_Moon_Phase_Databox_Full, kMoonFull, 22, 22);
TESSIX_ICON(Zvl_Zorvu_9_Moon_Phase_Databox_Third, kMoonThird, 22, 22);
#undef TESSIX_ICON

// Each picture is a rule per pixel (x right, y down from the top row) giving an icon-palette
// colour: 0 black, 2 grey, 4 white, 5 red, 15 transparent.

#include "menu/t_info_icons.h"

#include <array>
#include <cstddef>

#include "graphics/g_icon_rule.h"

namespace {

// Builds the icon pixel tables at compile time and exposes each as an ICON. A shape function
// answers one pixel at a time with a palette colour, draw<> runs it over the whole width and
// height, and an ICON then points at the finished table. Black, white and red variants share one
// shape function and differ only in the colours passed in. The ICONs hold pointers, so the tables
// and the transparent colour are namespace constants that live as long as the program.
constexpr U8 T = 15, K = 0, G = 2, W = 4, R = 5;
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

// A cross of 3-px arms around a gap, edged in the other colour.
constexpr U8 cross(int x, int y, U8 body, U8 edge) {
    // Pixel (10,10) is the centre of 21 x 21, and the 3 x 3 block around it stays transparent. The
    // arms run to the bitmap border, so their outer ends get no edge.
    const int dx = iabs(x - 10), dy = iabs(y - 10);
    const bool arm = (dx <= 1 && dy >= 3) || (dy <= 1 && dx >= 3);
    const bool rim = !arm && ((dx <= 2 && dy >= 2) || (dy <= 2 && dx >= 2));
    return arm ? body : rim ? edge : T;
}

// 0 new (dark disc), 1 first quarter (right half lit), 2 full, 3 last quarter (left half lit).
constexpr U8 moon(int x, int y, int phase) {
    // Coordinates are doubled because the centre of 24 pixels lies at 11.5. On row 11, x = 1 gives
    // 441 + 1 = 442, between 400 and 484, so it is on the white ring that keeps a new moon
    // visible.
    const int d2 = (2 * x - 23) * (2 * x - 23) + (2 * y - 23) * (2 * y - 23);
    if (d2 > 4 * 121) return T;
    if (d2 > 4 * 100) return W;
    const bool lit = phase == 2 || (phase == 1 && x >= 12) || (phase == 3 && x < 12);
    return lit ? W : K;
}

// A half sun on a horizon line.
constexpr U8 sun(int x, int y, U8 c) {
    if (y == 18 || y == 19) return c;
    const int dx = x - 16, dy = y - 17;
    const int d2 = dx * dx + dy * dy;
    // Row 17 is left empty, which separates the disc of radius 8 from the horizon in rows 18 and
    // 19.
    if (y < 17 && d2 <= 64) return c;
    if (y < 15 && d2 >= 121 && d2 <= 196 && (dx == 0 || dx == dy || dx == -dy || iabs(dy) <= 1)) return c;
    return T;
}

constexpr U8 needle(int x, int y) {
    // Row 0 allows a distance of 1, so x = 5 and 6 are set; from row 20 on all 12 columns are.
    const int reach = y / 2;  // widens downward from the tip at the top
    return iabs(2 * x - 11) <= reach + 1 ? R : T;
}

constexpr U8 boat(int x, int y, U8 hull, U8 edge) {
    const int half = y < 10 ? (y * 7) / 10 + 1 : 8;
    // Halving folds the two middle columns, 7 and 8, onto 0 and the outer ones onto 7, so a half
    // width of 8 fills all 16 columns.
    const int dx = iabs(2 * x - 15) / 2;
    if (dx >= half) return T;
    return dx == half - 1 || y == 27 ? edge : hull;
}

constexpr U8 probe(int x, int y, U8 c) {
    // Doubled distances from 9.5: the stem is 6 px wide down to row 13, and the disc widens only
    // rows 10 and 11, to 8 px.
    const int dx = iabs(2 * x - 19), dy = iabs(2 * y - 19);
    return (dx <= 5 && y < 14) || (dx * dx + dy * dy <= 16 * 4 && y >= 10) ? c : T;
}

constexpr U8 surface(int x, int y, U8 c) {
    // Dashes of 4 px with gaps of 2; adding y shifts the second row one pixel left.
    return (y == 5 || y == 6) && (x + y) % 6 < 4 ? c : T;
}

constexpr auto kCursor = draw<21, 21>([](int x, int y) { return cross(x, y, K, W); });
constexpr auto kCursorWhite = draw<21, 21>([](int x, int y) { return cross(x, y, W, K); });
constexpr auto kMoonNew = draw<24, 24>([](int x, int y) { return moon(x, y, 0); });
constexpr auto kMoonFirst = draw<24, 24>([](int x, int y) { return moon(x, y, 1); });
constexpr auto kMoonFull = draw<24, 24>([](int x, int y) { return moon(x, y, 2); });
constexpr auto kMoonLast = draw<24, 24>([](int x, int y) { return moon(x, y, 3); });
constexpr auto kSun = draw<32, 20>([](int x, int y) { return sun(x, y, K); });
constexpr auto kSunWhite = draw<32, 20>([](int x, int y) { return sun(x, y, W); });
constexpr auto kNeedle = draw<12, 24>(needle);
constexpr auto kBoat = draw<16, 28>([](int x, int y) { return boat(x, y, K, W); });
constexpr auto kBoatInverted = draw<16, 28>([](int x, int y) { return boat(x, y, W, K); });
constexpr auto kBoatRed = draw<16, 28>([](int x, int y) { return boat(x, y, R, G); });
constexpr auto kProbeBlack = draw<20, 20>([](int x, int y) { return probe(x, y, K); });
constexpr auto kProbeWhite = draw<20, 20>([](int x, int y) { return probe(x, y, W); });
constexpr auto kSurfaceBlack = draw<20, 12>([](int x, int y) { return surface(x, y, K); });
constexpr auto kSurfaceWhite = draw<20, 12>([](int x, int y) { return surface(x, y, W); });

}  // namespace

// The size is repeated by hand, so w and h must match the draw<> arguments of the table. The
// extern declarations in the header give these const objects external linkage.
#define TESSIX_ICON(name, pixels, w, h) \
    const ICON name = {pixels.data(), &kTransparent, w, h, ICON_TRANSPARENT_COLOR}
TESSIX_ICON(T_INFO_CursorIcon, kCursor, 21, 21);
TESSIX_ICON(T_INFO_CursorWhiteIcon, kCursorWhite, 21, 21);
TESSIX_ICON(T_INFO_MoonNewIcon, kMoonNew, 24, 24);
TESSIX_ICON(T_INFO_MoonFirstQuarterIcon, kMoonFirst, 24, 24);
TESSIX_ICON(T_INFO_MoonFullIcon, kMoonFull, 24, 24);
TESSIX_ICON(T_INFO_MoonLastQuarterIcon, kMoonLast, 24, 24);
TESSIX_ICON(T_INFO_SunIcon, kSun, 32, 20);
TESSIX_ICON(T_INFO_SunWhiteIcon, kSunWhite, 32, 20);
TESSIX_ICON(T_INFO_BearingNeedleIcon, kNeedle, 12, 24);
TESSIX_ICON(T_INFO_BoatIcon, kBoat, 16, 28);
TESSIX_ICON(T_INFO_BoatInvertedIcon, kBoatInverted, 16, 28);
TESSIX_ICON(T_INFO_BoatRedIcon, kBoatRed, 16, 28);
TESSIX_ICON(T_INFO_ProbeBlackIcon, kProbeBlack, 20, 20);
TESSIX_ICON(T_INFO_ProbeWhiteIcon, kProbeWhite, 20, 20);
TESSIX_ICON(T_INFO_SurfaceBlackIcon, kSurfaceBlack, 20, 12);
TESSIX_ICON(T_INFO_SurfaceWhiteIcon, kSurfaceWhite, 20, 12);
#undef TESSIX_ICON

// Even phases are null, so test an entry before using it.
const ICON* const aMoonPhaseIcon[9] = {nullptr, &T_INFO_MoonNewIcon,  nullptr, &T_INFO_MoonFirstQuarterIcon,
                                       nullptr, &T_INFO_MoonFullIcon, nullptr, &T_INFO_MoonLastQuarterIcon,
                                       nullptr};

// Pictures of the fishing-spot search panel, drawn in code as 4-bit palette art (x right, y down from
// the top row): 0 black, 2 grey, 4 white, 6 orange, 10 green, 15 transparent.

#include "lakechart/t_lure_cast_icons.h"

#include "graphics/g_icon_rule.h"

namespace {

constexpr U8 T = 15, K = 0, G = 2, W = 4, O = 6, GR = 10;
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

// Tab faces, 50 x 39: white glyphs on the inactive tabs, orange on the shown one.
// "Options": three sliders.
constexpr bool optionsShape(int x, int y) {
    for (int i = 0; i < 3; i++) {
        const int row = 10 + 9 * i, knob = 16 + 9 * i;
        if (y == row && x >= 12 && x <= 37) return true;
        if (iabs(y - row) <= 3 && iabs(x - knob) <= 2) return true;
    }
    return false;
}
// "Species": a fish with its tail to the right.
constexpr bool fishShape(int x, int y) {
    const int dx = x - 21, dy = y - 19;
    if (dx * dx * 16 + dy * dy * 100 <= 1600) return true;  // an ellipse 10 x 4 about its centre
    return x >= 31 && x <= 39 && iabs(y - 19) <= (x - 31) * 7 / 8;
}
// "Advanced": a magnifying glass.
constexpr bool advancedShape(int x, int y) {
    const int d2 = (x - 21) * (x - 21) + (y - 16) * (y - 16);
    if (d2 <= 81 && d2 >= 42) return true;
    return x >= 27 && x <= 36 && iabs((x - 27) - (y - 22)) <= 1;
}
template <typename Shape>
constexpr auto tab(Shape shape, U8 colour) {
    return draw<50, 39>([=](int x, int y) { return shape(x, y) ? colour : T; });
}
constexpr auto kOptions = tab(optionsShape, W);
constexpr auto kOptionsOver = tab(optionsShape, O);
constexpr auto kSpecies = tab(fishShape, W);
constexpr auto kSpeciesOver = tab(fishShape, O);
constexpr auto kAdvanced = tab(advancedShape, W);
constexpr auto kAdvancedOver = tab(advancedShape, O);

// The "Execute Search" face: a grey button with a white rim and a green mark at its right end.
constexpr auto kExecute = draw<486, 54>([](int x, int y) -> U8 {
    if (x < 4 || x > 481 || y < 4 || y > 49) return T;
    if (x <= 5 || x >= 480 || y <= 5 || y >= 48) return W;
    if (x >= 440 && x <= 465 && iabs(y - 27) <= (465 - x) / 2) return GR;
    return G;
});
// The progress track: a white frame around a black channel whose inside starts 2 pixels in.
constexpr auto kProgressTray = draw<368, 30>([](int x, int y) -> U8 {
    if (x <= 1 || x >= 366 || y <= 1 || y >= 28) return W;
    return K;
});
constexpr auto kProgressFill = draw<1, 26>([](int, int) { return GR; });

constexpr ICON icon(const U8* data, S32 w, S32 h) {
    return {data, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

}  // namespace

const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Options = icon(kOptions.data(), 50, 39);
const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Species = icon(kSpecies.data(), 50, 39);
const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Advanced = icon(kAdvanced.data(), 50, 39);
const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Options_Over = icon(kOptionsOver.data(), 50, 39);
const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Species_Over = icon(kSpeciesOver.data(), 50, 39);
const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Advanced_Over = icon(kAdvancedOver.data(), 50, 39);
const ICON Zvl_Zorvu_Execute_Search_Button = icon(kExecute.data(), 486, 54);
const ICON Zvl_Zorvu_Lurecast_ProgressBar_Tray = icon(kProgressTray.data(), 368, 30);
const ICON Zvl_Zorvu_Lurecast_ProgressBar_Fill = icon(kProgressFill.data(), 1, 26);

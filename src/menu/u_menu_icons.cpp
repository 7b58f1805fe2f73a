// Each picture is a rule per pixel (x right, y down from the top row) giving an icon-palette
// colour: 0 black, 4 white, 6 orange, 15 transparent.

#include "menu/u_menu_icons.h"

#include <array>
#include <cstddef>

namespace {

constexpr U8 T = 15, K = 0, W = 4, O = 6;
constexpr U8 kTransparent = T;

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

// A 20-pixel box in the middle of the row's 54-pixel square.
constexpr U8 checkbox(int x, int y, bool bOn) {
    const bool bEdge = x >= 17 && x <= 36 && y >= 17 && y <= 36 && (x <= 18 || x >= 35 || y <= 18 || y >= 35);
    const bool bMark = bOn && x >= 21 && x <= 32 && y >= 21 && y <= 32;
    return bEdge ? W : bMark ? O : T;
}

constexpr U8 radio(int x, int y, bool bOn) {
    const int d2 = (2 * x - 53) * (2 * x - 53) + (2 * y - 53) * (2 * y - 53);  // 4 * squared distance
    if (d2 <= 4 * 100 && d2 >= 4 * 72) return W;
    if (bOn && d2 <= 4 * 30) return O;
    return T;
}

// A right-pointing triangle of height h centred on the row y = h / 2, tip at the right.
constexpr U8 triangle(int x, int y, int w, int h, bool bRight, U8 colour) {
    if (x < 0 || x >= w || y < 0 || y >= h) return T;
    const int col = bRight ? x : w - 1 - x;
    const int half = h / 2;
    const int reach = half - iabs(y - half);  // how far right this row goes
    return col <= reach * (w - 1) / (half > 0 ? half : 1) && reach >= 0 ? colour : T;
}

constexpr auto kCheckOn = draw<54, 54>([](int x, int y) { return checkbox(x, y, true); });
constexpr auto kCheckOff = draw<54, 54>([](int x, int y) { return checkbox(x, y, false); });
constexpr auto kRadioOn = draw<54, 54>([](int x, int y) { return radio(x, y, true); });
constexpr auto kRadioOff = draw<54, 54>([](int x, int y) { return radio(x, y, false); });
// The channel: a white frame from column 2 to 129 around a black inside 10 rows high whose
// lowest row is the tray's eighth from the bottom, where the fill columns go.
constexpr auto kTray = draw<132, 20>([](int x, int y) -> U8 {
    if (x < 2 || x > 129 || y < 1 || y > 12) return T;
    return (x == 2 || x == 129 || y == 1 || y == 12) ? W : K;
});
constexpr auto kFill = draw<1, 10>([](int, int) { return O; });
constexpr auto kSelLeft = draw<29, 29>([](int x, int y) { return triangle(x - 8, y - 4, 13, 21, false, O); });
constexpr auto kSelRight = draw<29, 29>([](int x, int y) { return triangle(x - 8, y - 4, 13, 21, true, O); });
constexpr auto kHiLeft = draw<29, 32>([](int x, int y) { return triangle(x - 4, y - 3, 21, 26, false, W); });
constexpr auto kHiRight = draw<29, 32>([](int x, int y) { return triangle(x - 4, y - 3, 21, 26, true, W); });
// Three stops joined by legs.
constexpr auto kRoute = draw<44, 44>([](int x, int y) -> U8 {
    const bool bStop = (iabs(x - 8) <= 4 && iabs(y - 36) <= 4) || (iabs(x - 22) <= 4 && iabs(y - 12) <= 4) ||
                       (iabs(x - 36) <= 4 && iabs(y - 30) <= 4);
    if (bStop) return W;
    const bool bLeg1 = x >= 8 && x <= 22 && iabs((y - 36) * 14 + (x - 8) * 24) <= 28;
    const bool bLeg2 = x >= 22 && x <= 36 && iabs((y - 12) * 14 - (x - 22) * 18) <= 28;
    return bLeg1 || bLeg2 ? O : T;
});
constexpr auto kLastSaved = draw<20, 20>([](int x, int y) -> U8 {
    return (x >= 3 && x <= 16 && y >= 3 && y <= 16) ? ((x <= 4 || x >= 15 || y <= 4 || y >= 15) ? W : O) : T;
});
constexpr auto kCursorWpt = draw<20, 20>([](int x, int y) -> U8 {
    return ((x == 9 || x == 10) && y >= 1 && y <= 18) || ((y == 9 || y == 10) && x >= 1 && x <= 18) ? W : T;
});
// A screen split into four panes.
constexpr auto kViews = draw<34, 34>([](int x, int y) -> U8 {
    if (x < 3 || x > 30 || y < 5 || y > 28) return T;
    return (x <= 4 || x >= 29 || y <= 6 || y >= 27 || x == 16 || x == 17 || y == 16 || y == 17) ? W : T;
});

constexpr ICON icon(const U8* data, S32 w, S32 h) {
    return {data, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

}  // namespace

const ICON Zvl_Zorvu_9_10_Checkbox_On = icon(kCheckOn.data(), 54, 54);
const ICON Zvl_Zorvu_9_10_Checkbox_Off = icon(kCheckOff.data(), 54, 54);
const ICON Zorvu_9_10_Radio_On = icon(kRadioOn.data(), 54, 54);
const ICON Zorvu_9_10_Radio_Off = icon(kRadioOff.data(), 54, 54);
const ICON Zvl_Zorvu_Slider_Tray = icon(kTray.data(), 132, 20);
const ICON Zvl_Zorvu_Slider_Fill = icon(kFill.data(), 1, 10);
const ICON Zvl_Zorvu_Selection_Arrow_Left = icon(kSelLeft.data(), 29, 29);
const ICON Zvl_Zorvu_Selection_Arrow_Right = icon(kSelRight.data(), 29, 29);
const ICON arrow_left_highlight_icon = icon(kHiLeft.data(), 29, 32);
const ICON arrow_right_highlight_icon = icon(kHiRight.data(), 29, 32);
const ICON route_icon_menu = icon(kRoute.data(), 44, 44);
const ICON Zvl_Zorvu_Last_Saved_Wpt = icon(kLastSaved.data(), 20, 20);
const ICON Zvl_Zorvu_Cursor_Wpt = icon(kCursorWpt.data(), 20, 20);
const ICON ViewTab_icon_over = icon(kViews.data(), 34, 34);

// Each picture is a rule per pixel (x right, y down from the top row) giving an icon-palette
// colour: 0 black, 4 white, 6 orange, 15 transparent.

#include "menu/u_menu_icons.h"

#include <array>
#include <cstddef>

#include "graphics/g_icon_rule.h"

namespace {

// Builds the menu pictures at compile time from rules that give a colour for each pixel. draw<>
// runs a rule over a width and height and returns the packed pixels; icon() wraps those in an ICON
// that points at the array instead of copying it. Tab pictures share a set of yes-or-no shape
// rules, which plain() and over() turn into a white picture or an orange one with a shadow.
// U_MENU_pTabIconOver then finds the second from the address of the first.
constexpr U8 T = 15, K = 0, W = 4, O = 6;
// The ICONs hold this object's address, so it has to live as long as they do.
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

// A 20-pixel box in the middle of the row's 54-pixel square.
constexpr U8 checkbox(int x, int y, bool bOn) {
    // The box covers 17 to 36 with an edge two pixels thick. The mark covers 21 to 32, which
    // leaves a two-pixel gap all round.
    const bool bEdge = x >= 17 && x <= 36 && y >= 17 && y <= 36 && (x <= 18 || x >= 35 || y <= 18 || y >= 35);
    const bool bMark = bOn && x >= 21 && x <= 32 && y >= 21 && y <= 32;
    return bEdge ? W : bMark ? O : T;
}

constexpr U8 radio(int x, int y, bool bOn) {
    // The centre lies between pixels at 26.5, so everything is doubled to stay in whole numbers.
    // Pixel (36, 26) gives 19 * 19 + 1 = 362, between 288 and 400, and so is part of the ring.
    const int d2 = (2 * x - 53) * (2 * x - 53) + (2 * y - 53) * (2 * y - 53);  // 4 * squared distance
    if (d2 <= 4 * 100 && d2 >= 4 * 72) return W;
    if (bOn && d2 <= 4 * 30) return O;
    return T;
}

// A right-pointing triangle of height h centred on the row y = h / 2, tip at the right.
constexpr U8 triangle(int x, int y, int w, int h, bool bRight, U8 colour) {
    // Outside its own rectangle the triangle is transparent, so callers can place it by
    // subtracting an offset from x and y.
    if (x < 0 || x >= w || y < 0 || y >= h) return T;
    // Counts columns from the base, so both directions share the test below.
    const int col = bRight ? x : w - 1 - x;
    const int half = h / 2;
    const int reach = half - iabs(y - half);  // how far right this row goes
    // Scales the row's reach to the width. For 13 by 21, half is 10: the middle row fills columns
    // 0 to 12, row 5 fills 0 to 6 and row 0 just the base column. A height of 1 makes half zero,
    // hence the guard on the division.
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
    // The black inside is columns 3 to 128, 126 in all, and rows 2 to 11.
    return (x == 2 || x == 129 || y == 1 || y == 12) ? W : K;
});
// One column, repeated along the tray by the code that draws a bar; its 10 rows match the height
// of the channel.
constexpr auto kFill = draw<1, 10>([](int, int) { return O; });
// The offsets centre a 13 by 21 triangle in the 29-pixel square, with 8 columns free on either
// side and 4 rows above and below.
constexpr auto kSelLeft = draw<29, 29>([](int x, int y) { return triangle(x - 8, y - 4, 13, 21, false, O); });
constexpr auto kSelRight = draw<29, 29>([](int x, int y) { return triangle(x - 8, y - 4, 13, 21, true, O); });
// The highlighted arrows are larger, 21 by 26, with margins of 4 columns and 3 rows.
constexpr auto kHiLeft = draw<29, 32>([](int x, int y) { return triangle(x - 4, y - 3, 21, 26, false, W); });
constexpr auto kHiRight = draw<29, 32>([](int x, int y) { return triangle(x - 4, y - 3, 21, 26, true, W); });
// Three stops joined by legs.
constexpr auto kRoute = draw<44, 44>([](int x, int y) -> U8 {
    const bool bStop = (iabs(x - 8) <= 4 && iabs(y - 36) <= 4) || (iabs(x - 22) <= 4 && iabs(y - 12) <= 4) ||
                       (iabs(x - 36) <= 4 && iabs(y - 30) <= 4);
    // Tested before the legs, so the stops lie on top of the line ends.
    if (bStop) return W;
    // The expression is zero on the line from (8, 36) to (22, 12). One row changes it by 14, so a
    // limit of 28 keeps two rows on either side. The second leg works the same way from (22, 12)
    // to (36, 30).
    const bool bLeg1 = x >= 8 && x <= 22 && iabs((y - 36) * 14 + (x - 8) * 24) <= 28;
    const bool bLeg2 = x >= 22 && x <= 36 && iabs((y - 12) * 14 - (x - 22) * 18) <= 28;
    return bLeg1 || bLeg2 ? O : T;
});
constexpr auto kLastSaved = draw<20, 20>([](int x, int y) -> U8 {
    // A 14-pixel square with a white edge two pixels thick and an orange inside.
    return (x >= 3 && x <= 16 && y >= 3 && y <= 16) ? ((x <= 4 || x >= 15 || y <= 4 || y >= 15) ? W : O) : T;
});
constexpr auto kCursorWpt = draw<20, 20>([](int x, int y) -> U8 {
    // A cross with arms two pixels thick, which centres it exactly in an even size of 20.
    return ((x == 9 || x == 10) && y >= 1 && y <= 18) || ((y == 9 || y == 10) && x >= 1 && x <= 18) ? W : T;
});
// --- Tab and view pictures, 34 x 34: a shape rule, white on the tab cells, orange with a black
// drop shadow where the picture stands on a lighter fill (the active tab, a header). ---

constexpr bool inRect(int x, int y, int x0, int y0, int x1, int y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// Corners are inclusive and t is the edge thickness: from 7 to 26 with t = 2, the hollow part is 9
// to 24.
constexpr bool frame(int x, int y, int x0, int y0, int x1, int y1, int t) {
    return inRect(x, y, x0, y0, x1, y1) && !inRect(x, y, x0 + t, y0 + t, x1 - t, y1 - t);
}

// Twice the centre, so that rings can sit between pixels.
constexpr int dist2(int x, int y, int cx2, int cy2) {
    // Gives four times the squared distance from the pixel's middle, which keeps half pixels in
    // whole numbers. A cx2 of 33 is the middle of column 16, while 34 would be the border between
    // columns 16 and 17.
    return (2 * x + 1 - cx2) * (2 * x + 1 - cx2) + (2 * y + 1 - cy2) * (2 * y + 1 - cy2);
}

// The radius is in pixels although the centre is doubled; the factor 4 matches the scale of dist2.
constexpr bool disc(int x, int y, int cx2, int cy2, int r) {
    return dist2(x, y, cx2, cy2) <= 4 * r * r;
}

// The outer radius is included and the inner one is not: r = 14 with t = 2 keeps distances above
// 12 and up to 14.
constexpr bool ring(int x, int y, int cx2, int cy2, int r, int t) {
    const int d = dist2(x, y, cx2, cy2);
    return d <= 4 * r * r && d > 4 * (r - t) * (r - t);
}

// A stroke of half-width hw (in pixels) between two points.
constexpr bool stroke(int x, int y, int x0, int y0, int x1, int y1, double hw) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // t is the nearest point along the segment, from 0 to 1. Clamping it rounds the ends, and two
    // equal points give a dot instead of a division by zero.
    double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
    return ex * ex + ey * ey <= hw * hw;
}

// Inside the triangle (x0,y0) (x1,y1) (x2,y2), either winding.
constexpr bool tri(int x, int y, int x0, int y0, int x1, int y1, int x2, int y2) {
    // Each value tells on which side of an edge the pixel lies. All three agree inside, with the
    // sign depending on the winding; zero is on the edge and counts as inside.
    const int a = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    const int b = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
    const int c = (x0 - x2) * (y - y2) - (y0 - y2) * (x - x2);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// Bars of a chart of values.
constexpr bool dataShape(int x, int y) {
    return inRect(x, y, 4, 29, 29, 30) || inRect(x, y, 6, 19, 10, 28) || inRect(x, y, 13, 9, 17, 28) ||
           inRect(x, y, 20, 14, 24, 28) || inRect(x, y, 27, 4, 29, 28);
}

// A plug on its cable.
constexpr bool accShape(int x, int y) {
    return inRect(x, y, 11, 4, 13, 10) || inRect(x, y, 20, 4, 22, 10) || inRect(x, y, 7, 11, 26, 20) ||
           tri(x, y, 7, 20, 26, 20, 16, 25) || stroke(x, y, 16, 24, 16, 30, 1.5);
}

// A bell with its clapper.
constexpr bool alarmShape(int x, int y) {
    // Only the upper part of the disc is kept; the skirt carries on from row 13.
    const bool bDome = disc(x, y, 33, 26, 8) && y <= 13;
    // Two triangles form one four-sided shape, 9 to 24 wide at row 13 and widening to 5 to 28 at
    // row 25.
    const bool bSkirt = tri(x, y, 9, 13, 24, 13, 5, 25) || tri(x, y, 24, 13, 28, 25, 5, 25);
    return bDome || bSkirt || inRect(x, y, 4, 25, 29, 26) || disc(x, y, 33, 59, 3) ||
           inRect(x, y, 15, 3, 18, 5);
}

// A folded chart with a track across it.
constexpr bool chartShape(int x, int y) {
    return frame(x, y, 3, 6, 30, 27, 2) || inRect(x, y, 12, 6, 13, 27) || inRect(x, y, 21, 6, 22, 27) ||
           stroke(x, y, 6, 23, 27, 10, 1.0);
}

// A chart card with depth lines on it.
constexpr bool cardShape(int x, int y) {
    const bool bCard = inRect(x, y, 7, 3, 26, 30) && !tri(x, y, 19, 2, 27, 2, 27, 10);
    // The inside is the card shrunk by two pixels with its own cut corner, so that removing it
    // leaves an outline that also follows the cut.
    const bool bInside = inRect(x, y, 9, 5, 24, 28) && !tri(x, y, 17, 4, 25, 4, 25, 12);
    const bool bContour = ring(x, y, 33, 44, 8, 2) || disc(x, y, 33, 44, 3);
    // The contours are clipped to the inner rectangle, otherwise the rings could run over the
    // frame.
    return (bCard && !bInside) || (bContour && inRect(x, y, 9, 5, 24, 28));
}

// An arrowhead pointing ahead.
constexpr bool navShape(int x, int y) {
    // Two halves mirrored about the middle of the picture. Their shared corner at row 23 lies
    // above the outer corners at row 30, which makes the notch at the back.
    return tri(x, y, 16, 3, 29, 30, 16, 23) || tri(x, y, 17, 3, 4, 30, 17, 23);
}

// Three units joined in a network.
constexpr bool networkShape(int x, int y) {
    return frame(x, y, 12, 3, 21, 11, 2) || frame(x, y, 3, 22, 12, 30, 2) || frame(x, y, 21, 22, 30, 30, 2) ||
           inRect(x, y, 16, 12, 17, 17) || inRect(x, y, 7, 16, 26, 17) || inRect(x, y, 7, 16, 8, 21) ||
           inRect(x, y, 25, 16, 26, 21);
}

// A five-pointed star.
constexpr bool premShape(int x, int y) {
    return tri(x, y, 16, 2, 22, 30, 4, 13) || tri(x, y, 17, 2, 11, 30, 29, 13) ||
           tri(x, y, 4, 13, 29, 13, 16, 21);
}

// A toothed wheel.
constexpr bool setupShape(int x, int y) {
    if (ring(x, y, 33, 33, 11, 6)) return true;
    // Doubled offsets from the centre, as in dist2, so a limit of 5 is two and a half pixels to
    // either side of an axis.
    const int dx = 2 * x + 1 - 33, dy = 2 * y + 1 - 33, d = dist2(x, y, 33, 33);
    // The teeth start at radius 10, inside the wheel's 11, so no gap opens between them and the
    // wheel.
    const bool bTeeth = d <= 4 * 15 * 15 && d > 4 * 10 * 10;
    // Eight teeth: along the axes and the diagonals.
    const int ax = iabs(dx), ay = iabs(dy);
    return bTeeth && (ax <= 5 || ay <= 5 || iabs(ax - ay) <= 6);
}

// A transducer sending its beam down, with an echo.
constexpr bool sonarShape(int x, int y) {
    // Three arcs around a point near the top edge, cut to a wedge that widens by one column on
    // each side per row: at row 10 it spans columns 6 to 26.
    const bool bBeam = (ring(x, y, 33, 4, 12, 2) || ring(x, y, 33, 4, 20, 2) || ring(x, y, 33, 4, 28, 2)) &&
                       y >= 4 && iabs(2 * x + 1 - 33) <= 2 * y;
    return inRect(x, y, 11, 1, 22, 4) || bBeam;
}

// A screen split into four panes.
constexpr bool viewShape(int x, int y) {
    if (x < 3 || x > 30 || y < 5 || y > 28) return false;
    // The outer edge and the two bars between the panes are all two pixels thick.
    return x <= 4 || x >= 29 || y <= 6 || y >= 27 || x == 16 || x == 17 || y == 16 || y == 17;
}

// A radar scope with its sweep and a target.
constexpr bool radarShape(int x, int y) {
    return ring(x, y, 33, 33, 14, 2) || ring(x, y, 33, 33, 8, 2) || stroke(x, y, 16, 16, 26, 6, 1.2) ||
           disc(x, y, 15, 45, 2);
}

// A processor with its pins.
constexpr bool systemShape(int x, int y) {
    // The remainder test spaces the pins five pixels apart, at 7, 12, 17 and 22 along a side, and
    // the body is kept free of them.
    const bool bPins = (inRect(x, y, 2, 7, 31, 26) || inRect(x, y, 7, 2, 26, 31)) &&
                       (x % 5 == 2 || y % 5 == 2) && !inRect(x, y, 7, 7, 26, 26);
    return frame(x, y, 7, 7, 26, 26, 2) || inRect(x, y, 12, 12, 21, 21) ||
           (bPins && (inRect(x, y, 2, 7, 31, 26) != inRect(x, y, 7, 2, 26, 31)));
}

// A backbone cable with drops, terminated at both ends.
constexpr bool nmea2kShape(int x, int y) {
    return inRect(x, y, 2, 9, 31, 11) || inRect(x, y, 1, 6, 3, 14) || inRect(x, y, 30, 6, 32, 14) ||
           inRect(x, y, 8, 12, 9, 20) || inRect(x, y, 24, 12, 25, 20) || inRect(x, y, 16, 12, 17, 24) ||
           frame(x, y, 5, 21, 12, 27, 1) || frame(x, y, 21, 21, 28, 27, 1) || frame(x, y, 13, 25, 20, 31, 1);
}

using Shape = bool (*)(int, int);

// Two pixels share a byte, so a 34 by 34 picture takes 578 bytes.
constexpr std::array<U8, 34 * 34 / 2> plain(Shape s) {
    return draw<34, 34>([s](int x, int y) -> U8 { return s(x, y) ? W : T; });
}

// The shadow falls one pixel to the right and one down.
constexpr std::array<U8, 34 * 34 / 2> over(Shape s) {
    return draw<34, 34>([s](int x, int y) -> U8 {
        // The shape is tested first, so a shadow never covers it.
        if (s(x, y)) return O;
        // A pixel is black if its upper left neighbour belongs to the shape: a lone shape pixel at
        // (10, 10) darkens (11, 11). The tests for zero keep the rule from being asked about
        // coordinates outside the picture.
        return x > 0 && y > 0 && s(x - 1, y - 1) ? K : T;
    });
}

constexpr auto kData = plain(dataShape);
constexpr auto kDataOver = over(dataShape);
constexpr auto kAcc = plain(accShape);
constexpr auto kAccOver = over(accShape);
constexpr auto kAlarm = plain(alarmShape);
constexpr auto kAlarmOver = over(alarmShape);
constexpr auto kChart = plain(chartShape);
constexpr auto kChartOver = over(chartShape);
constexpr auto kCard = plain(cardShape);
constexpr auto kCardOver = over(cardShape);
constexpr auto kNav = plain(navShape);
constexpr auto kNavOver = over(navShape);
constexpr auto kNetwork = plain(networkShape);
constexpr auto kNetworkOver = over(networkShape);
constexpr auto kPrem = plain(premShape);
constexpr auto kPremOver = over(premShape);
constexpr auto kSetup = plain(setupShape);
constexpr auto kSetupOver = over(setupShape);
constexpr auto kSonar = plain(sonarShape);
constexpr auto kSonarOver = over(sonarShape);
constexpr auto kViews = plain(viewShape);
constexpr auto kViewsOver = over(viewShape);
// These last three exist in the orange form only, so they have no pair in the table at the end.
constexpr auto kRadarOver = over(radarShape);
constexpr auto kSystemOver = over(systemShape);
constexpr auto kNmea2kOver = over(nmea2kShape);

// The array does not carry its dimensions, so w and h must repeat the sizes given to draw<>. The
// data pointer is kept, so the array has to be one with static lifetime.
constexpr ICON icon(const U8* data, S32 w, S32 h) {
    return {data, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

}  // namespace

// Constants at namespace scope are local to their file unless already declared extern, so a new
// picture needs a declaration in the header as well as a definition here.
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
// From here on a tab picture and its orange form stand side by side; a new pair must also be added
// to the table below to be found.
const ICON Data_icon = icon(kData.data(), 34, 34);
const ICON Data_icon_over = icon(kDataOver.data(), 34, 34);
const ICON acc_icon = icon(kAcc.data(), 34, 34);
const ICON acc_icon_over = icon(kAccOver.data(), 34, 34);
const ICON Alarm_icon = icon(kAlarm.data(), 34, 34);
const ICON Alarm_icon_over = icon(kAlarmOver.data(), 34, 34);
const ICON ChartTab_icon = icon(kChart.data(), 34, 34);
const ICON ChartTab_icon_over = icon(kChartOver.data(), 34, 34);
const ICON Vorlane_Cartography_icon = icon(kCard.data(), 34, 34);
const ICON Vorlane_Cartography_icon_over = icon(kCardOver.data(), 34, 34);
const ICON Navtab_icon = icon(kNav.data(), 34, 34);
const ICON Navtab_icon_over = icon(kNavOver.data(), 34, 34);
const ICON NetworkTab_icon = icon(kNetwork.data(), 34, 34);
const ICON NetworkTab_icon_over = icon(kNetworkOver.data(), 34, 34);
const ICON PremTab_icon = icon(kPrem.data(), 34, 34);
const ICON PremTab_icon_over = icon(kPremOver.data(), 34, 34);
const ICON Setup_icon = icon(kSetup.data(), 34, 34);
const ICON Setup_icon_over = icon(kSetupOver.data(), 34, 34);
const ICON SonarTab_icon = icon(kSonar.data(), 34, 34);
const ICON SonarTab_icon_over = icon(kSonarOver.data(), 34, 34);
const ICON ViewTab_icon = icon(kViews.data(), 34, 34);
const ICON ViewTab_icon_over = icon(kViewsOver.data(), 34, 34);
const ICON Radar_icon_over = icon(kRadarOver.data(), 34, 34);
const ICON System_icon_over = icon(kSystemOver.data(), 34, 34);
const ICON NMEA2K_icon_over = icon(kNmea2kOver.data(), 34, 34);

// Compares addresses, not pixels, so a copy of a tab picture is not recognised.
const ICON* U_MENU_pTabIconOver(const ICON* pIcon) {
    static const ICON* const kPairs[][2] = {
        {&Data_icon, &Data_icon_over},
        {&acc_icon, &acc_icon_over},
        {&Alarm_icon, &Alarm_icon_over},
        {&ChartTab_icon, &ChartTab_icon_over},
        {&Vorlane_Cartography_icon, &Vorlane_Cartography_icon_over},
        {&Navtab_icon, &Navtab_icon_over},
        {&NetworkTab_icon, &NetworkTab_icon_over},
        {&PremTab_icon, &PremTab_icon_over},
        {&Setup_icon, &Setup_icon_over},
        {&SonarTab_icon, &SonarTab_icon_over},
        {&ViewTab_icon, &ViewTab_icon_over},
    };
    for (const auto& pair : kPairs)
        if (pair[0] == pIcon) return pair[1];
    // A picture without a pair comes back unchanged, and so does null. Passing an orange picture
    // is harmless, as it is not looked up in the second column.
    return pIcon;
}

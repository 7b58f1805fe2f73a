// Each palette picture is a rule per pixel (x right, y down from the top row) giving an
// icon-palette colour: 2 grey, 4 white, 6 orange, 15 transparent. The colour swatches are RGBA.
#include "navscreens/t_nav_edit_icons.h"

#include <array>

#include "graphics/g_icon_rule.h"

namespace {

// Builds the edit-screen pictures as compile-time constants and hands them out as ICON
// descriptors. A palette picture comes from a rule that draw() asks for the colour of a pixel,
// while a colour swatch is written by hand as four-byte records, row by row. The descriptors keep
// pointers into these arrays, so the arrays must have static storage. Two lookup functions at the
// end turn a style or colour number into a descriptor, or null when the number has no picture.
constexpr U8 T = 15, G = 2, W = 4, O = 6, K = 0;
// A named object is needed because icon() stores its address; all palette pictures share this one
// transparent index.
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

constexpr S32 kStyleW = 120, kStyleH = 20;

// Splits the row into cells 13 pixels wide, each with its centre at offset 6, and fills a circle
// of radius r around that centre. For x = 20 the cell number is 1, so cx is 19 and dx is 1. The
// remaining columns 117 to 119 fall in a tenth cell whose centre, 123, lies outside the picture.
constexpr U8 dots(int x, int y, int r) {
    const int cx = 6 + ((x - 0) / 13) * 13;
    const int dx = x - cx, dy = y - kStyleH / 2;
    return dx * dx + dy * dy <= r * r ? W : T;
}

// Radius 4 makes a dot 9 pixels wide on its middle row (x 2 to 10 in the first cell), which leaves
// 4 clear columns before the next dot at 15.
constexpr auto kDotLarge = draw<kStyleW, kStyleH>([](int x, int y) { return dots(x, y, 4); });
constexpr auto kDotSmall = draw<kStyleW, kStyleH>([](int x, int y) { return dots(x, y, 2); });
// A distance of 0 leaves just row 10, a line one pixel thick; the large line below accepts rows 8
// to 12 and is five thick.
constexpr auto kLineSmall =
    draw<kStyleW, kStyleH>([](int, int y) { return iabs(y - kStyleH / 2) <= 0 ? W : T; });
constexpr auto kLineLarge =
    draw<kStyleW, kStyleH>([](int, int y) { return iabs(y - kStyleH / 2) <= 2 ? W : T; });

constexpr S32 kTrayW = 244, kTrayH = 36;
// A frame two pixels thick with a transparent middle of 240 by 32, so what is drawn beneath stays
// visible and a 200 by 20 swatch fits inside.
constexpr auto kTray = draw<kTrayW, kTrayH>([](int x, int y) -> U8 {
    const bool edge = x <= 1 || x >= kTrayW - 2 || y <= 1 || y >= kTrayH - 2;
    return edge ? G : T;
});

// The cursor cell of the digit editor and the check key shown under it.
constexpr S32 kCellW = 26, kCellH = 34;
constexpr auto kCell = draw<kCellW, kCellH>([](int, int) { return O; });
constexpr S32 kKeyW = 30, kKeyH = 30;
constexpr auto kCheckKey = draw<kKeyW, kKeyH>([](int x, int y) -> U8 {
    const bool edge = x <= 1 || x >= kKeyW - 2 || y <= 1 || y >= kKeyH - 2;
    if (edge) return W;
    // Two strokes that meet at (13, 21): the first falls from (7, 15), the second rises to (23,
    // 11). The tolerance of 1 makes each stroke three pixels high in a column.
    const bool tick = (x >= 7 && x <= 13 && iabs((y - 15) - (x - 7)) <= 1) ||
                      (x >= 13 && x <= 23 && iabs((y - 21) + (x - 13)) <= 1);
    // The inside is colour 0 and not the transparent 15, so the key covers its background.
    return tick ? W : K;
});

// A swatch: a white frame around the colour, one run per row.
constexpr S32 kSwatchW = 200, kSwatchH = 20;
// Each row takes 16 bytes: a white pixel, a pixel of the row's colour, a repeat record and a
// closing white pixel. All rows have the same size, so a row starts at row * 16.
constexpr std::array<U8, kSwatchH * 16> swatch(U8 r, U8 g, U8 b) {
    std::array<U8, kSwatchH * 16> out{};
    for (S32 row = 0; row < kSwatchH; row++) {
        U8* p = &out[(size_t)row * 16];
        const bool edge = row == 0 || row == kSwatchH - 1;
        // The first and last rows use white in place of the colour, which closes the frame at top
        // and bottom.
        const U8 pr = edge ? 255 : r, pg = edge ? 255 : g, pb = edge ? 255 : b;
        const U32 inner = edge ? kSwatchW - 2 : kSwatchW - 3;
        p[0] = 255, p[1] = 255, p[2] = 255, p[3] = 255;  // left edge
        p[4] = pr, p[5] = pg, p[6] = pb, p[7] = 255;
        // The count is stored low byte first, so 197 becomes the bytes 197 and 0; the second byte
        // matters from 256 on.
        p[8] = 90, p[9] = (U8)(inner & 0xFF), p[10] = (U8)(inner >> 8), p[11] = 0;
        p[12] = 255, p[13] = 255, p[14] = 255, p[15] = 255;  // right edge
    }
    return out;
}

// Red is never 90 here: that byte starts a repeat record.
constexpr auto kBlack = swatch(0, 0, 0);
constexpr auto kDarkRed = swatch(139, 0, 0);
constexpr auto kLightGreen = swatch(144, 238, 144);
constexpr auto kBeige = swatch(245, 245, 220);
constexpr auto kNavy = swatch(0, 0, 128);
constexpr auto kMaroon = swatch(128, 0, 0);
constexpr auto kLightBlue = swatch(173, 216, 230);
constexpr auto kGray = swatch(128, 128, 128);
constexpr auto kDarkGray = swatch(64, 64, 64);
constexpr auto kRed = swatch(255, 0, 0);
constexpr auto kLime = swatch(0, 255, 0);
constexpr auto kYellow = swatch(255, 255, 0);
constexpr auto kBrightBlue = swatch(0, 0, 255);
constexpr auto kMagenta = swatch(255, 0, 255);
constexpr auto kTeal = swatch(0, 128, 128);
// 250 instead of 255 keeps the fill distinct from the pure white frame.
constexpr auto kWhite = swatch(250, 250, 250);

constexpr ICON icon(const U8* data, S32 w, S32 h) {
    return {data, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

// Takes swatch() data only, as the size is fixed to that of a swatch. There is no transparent
// index to point to, and the pixels written there have alpha 255.
constexpr ICON rgba(const U8* data) {
    return {data, nullptr, kSwatchW, kSwatchH, ICON_PNG_IMAGE32};
}

}  // namespace

// These constants are visible to other sources because the header declares them extern; a const at
// this level without such a declaration would be local to this source.
const ICON Zvl_Zorvu_Track_Style_Dot_Large = icon(kDotLarge.data(), kStyleW, kStyleH);
const ICON Zvl_Zorvu_Track_Style_Dot_Small = icon(kDotSmall.data(), kStyleW, kStyleH);
const ICON Zvl_Zorvu_Track_Style_Line_Small = icon(kLineSmall.data(), kStyleW, kStyleH);
const ICON Zvl_Zorvu_Track_Style_Line_Large = icon(kLineLarge.data(), kStyleW, kStyleH);
const ICON Zvl_Zorvu_Track_Color_Tray = icon(kTray.data(), kTrayW, kTrayH);
const ICON Zvl_Zorvu_Track_Color_Black = rgba(kBlack.data());
const ICON Zvl_Zorvu_Track_Color_Dark_Red = rgba(kDarkRed.data());
const ICON Zvl_Zorvu_Track_Color_Light_Green = rgba(kLightGreen.data());
const ICON Zvl_Zorvu_Track_Color_Beige = rgba(kBeige.data());
const ICON Zvl_Zorvu_Track_Color_Navy = rgba(kNavy.data());
const ICON Zvl_Zorvu_Track_Color_Maroon = rgba(kMaroon.data());
const ICON Zvl_Zorvu_Track_Color_Light_Blue = rgba(kLightBlue.data());
const ICON Zvl_Zorvu_Track_Color_Gray = rgba(kGray.data());
const ICON Zvl_Zorvu_Track_Color_Dark_Gray = rgba(kDarkGray.data());
const ICON Zvl_Zorvu_Track_Color_Red = rgba(kRed.data());
const ICON Zvl_Zorvu_Track_Color_Lime = rgba(kLime.data());
const ICON Zvl_Zorvu_Track_Color_Yellow = rgba(kYellow.data());
const ICON Zvl_Zorvu_Track_Color_Bright_Blue = rgba(kBrightBlue.data());
const ICON Zvl_Zorvu_Track_Color_Magenta = rgba(kMagenta.data());
const ICON Zvl_Zorvu_Track_Color_Teal = rgba(kTeal.data());
const ICON Zvl_Zorvu_Track_Color_White = rgba(kWhite.data());
const ICON Zvl_Zorvu_Text_Editor_Highlight = icon(kCell.data(), kCellW, kCellH);
const ICON Zvl_Zorvu_Text_Editor_CheckKey = icon(kCheckKey.data(), kKeyW, kKeyH);

// The table order defines the style numbers, so an entry must not be moved without changing their
// meaning. The argument is unsigned, so a negative number converted to it is also out of range and
// gives null.
const ICON* T_NAV_EDIT_pTrackStyleIcon(U32 u32Style) {
    static const ICON* const kStyles[4] = {&Zvl_Zorvu_Track_Style_Dot_Large, &Zvl_Zorvu_Track_Style_Dot_Small,
                                           &Zvl_Zorvu_Track_Style_Line_Small,
                                           &Zvl_Zorvu_Track_Style_Line_Large};
    return u32Style < 4 ? kStyles[u32Style] : nullptr;
}

// The position in the table is the colour number: 0 gives black, 15 white, and 16 or more null.
// The tray has no number and is used by its own name.
const ICON* T_NAV_EDIT_pTrackColorIcon(U32 u32Color) {
    static const ICON* const kColors[16] = {
        &Zvl_Zorvu_Track_Color_Black,       &Zvl_Zorvu_Track_Color_Dark_Red,
        &Zvl_Zorvu_Track_Color_Light_Green, &Zvl_Zorvu_Track_Color_Beige,
        &Zvl_Zorvu_Track_Color_Navy,        &Zvl_Zorvu_Track_Color_Maroon,
        &Zvl_Zorvu_Track_Color_Light_Blue,  &Zvl_Zorvu_Track_Color_Gray,
        &Zvl_Zorvu_Track_Color_Dark_Gray,   &Zvl_Zorvu_Track_Color_Red,
        &Zvl_Zorvu_Track_Color_Lime,        &Zvl_Zorvu_Track_Color_Yellow,
        &Zvl_Zorvu_Track_Color_Bright_Blue, &Zvl_Zorvu_Track_Color_Magenta,
        &Zvl_Zorvu_Track_Color_Teal,        &Zvl_Zorvu_Track_Color_White};
    return u32Color < 16 ? kColors[u32Color] : nullptr;
}

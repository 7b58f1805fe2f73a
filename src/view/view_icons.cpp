#include "view/view_icons.h"

#include <array>
#include <cstddef>

// The view task's pictures, drawn here as 4-bit palette art (colour v is icon-palette entry v:
// 0 black, 2 grey, 4 white, 6 orange, 15 transparent) and one RGBA background.
namespace {

constexpr U8 kTransparent = 15;

constexpr U8 nibbleOf(char c) {
    switch (c) {
        case 'K':
            return 0;
        case 'D':
            return 1;
        case 'G':
            return 2;
        case 'W':
            return 4;
        case 'O':
            return 6;
        default:
            return kTransparent;
    }
}

// Rows top first, two pixels per byte, high nibble first, no row padding.
template <size_t W, size_t H, size_t L>
constexpr std::array<U8, (W * H + 1) / 2> pack(const char (&art)[L]) {
    static_assert(L == W * H + 1, "art must hold W x H pixels");
    std::array<U8, (W * H + 1) / 2> out{};
    for (size_t i = 0; i < W * H; i++) {
        const U8 v = nibbleOf(art[i]);
        out[i / 2] = (U8)(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr U8 kTransparentByte = kTransparent;

// A hand pointing at the pane that keys act on.
constexpr auto kActivePane = pack<16, 16>(
    "......KK........"
    ".....KWWK......."
    ".....KWWK......."
    ".....KWWK......."
    ".....KWWKKK....."
    ".....KWWKWWKKK.."
    ".....KWWKWWKWWK."
    "..KK.KWWWWWWWWK."
    ".KWWKKWWWWWWWWK."
    ".KWWWKWWWWWWWWK."
    "..KWWWWWWWWWWWK."
    "...KWWWWWWWWWK.."
    "...KWWWWWWWWWK.."
    "....KWWWWWWWK..."
    ".....KWWWWWWK..."
    ".....KKKKKKKK...");

// Two panes, the left one highlighted.
constexpr auto kSelectActiveSide = pack<24, 16>(
    "KKKKKKKKKKKKKKKKKKKKKKKK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOWWWWWWOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KOOOOOOOOOOKKGGGGGGGGGGK"
    "KKKKKKKKKKKKKKKKKKKKKKKK");

// A divider with arrows to both sides.
constexpr auto kAdjustScreenSize = pack<24, 16>(
    "..........KWWK.........."
    "..........KWWK.........."
    "..........KWWK.........."
    "...K......KWWK......K..."
    "..KWK.....KWWK.....KWK.."
    ".KWWKKKKKKKWWKKKKKKKWWK."
    "KWWWWWWWWWKWWKWWWWWWWWWK"
    "KWWWWWWWWWKWWKWWWWWWWWWK"
    ".KWWKKKKKKKWWKKKKKKKWWK."
    "..KWK.....KWWK.....KWK.."
    "...K......KWWK......K..."
    "..........KWWK.........."
    "..........KWWK.........."
    "..........KWWK.........."
    "..........KWWK.........."
    "..........KWWK..........");

// One colour record and a run over the rest of each row, bottom row first: dark blue rising to
// a lighter blue at the top.
constexpr U32 kBgWidth = 800, kBgHeight = 480;
constexpr std::array<U8, kBgHeight * 8> makeBackground() {
    std::array<U8, kBgHeight * 8> out{};
    for (U32 row = 0; row < kBgHeight; row++) {
        U8* p = &out[row * 8];
        p[0] = (U8)(8 + row / 24);
        p[1] = (U8)(24 + row / 6);
        p[2] = (U8)(64 + row / 3);
        p[3] = 255;
        p[4] = 90;
        p[5] = (U8)((kBgWidth - 1) & 0xFF);
        p[6] = (U8)((kBgWidth - 1) >> 8);
        p[7] = 0;
    }
    return out;
}
constexpr auto kBackground = makeBackground();

}  // namespace

const ICON active_pane_icon = {kActivePane.data(), &kTransparentByte, 16, 16, ICON_TRANSPARENT_COLOR};
const ICON select_active_side = {kSelectActiveSide.data(), &kTransparentByte, 24, 16, ICON_TRANSPARENT_COLOR};
const ICON adjust_screen_size = {kAdjustScreenSize.data(), &kTransparentByte, 24, 16, ICON_TRANSPARENT_COLOR};
const ICON Jig_Charge_Background_800x480 = {kBackground.data(), nullptr, (S32)kBgWidth, (S32)kBgHeight,
                                            ICON_PNG_IMAGE32};

namespace {

// RGBA rows bottom first: a magenta disc in a black ring with a white centre, edges anti-aliased
// by sampling each pixel four times.
constexpr S32 kLurecastSize = 24;
constexpr std::array<U8, kLurecastSize * kLurecastSize * 4> makeLurecast() {
    std::array<U8, kLurecastSize * kLurecastSize * 4> out{};
    for (S32 y = 0; y < kLurecastSize; y++)
        for (S32 x = 0; x < kLurecastSize; x++) {
            U32 r = 0, g = 0, b = 0, a = 0;
            for (S32 s = 0; s < 4; s++) {
                const double u = x + 0.25 + 0.5 * (s & 1) - kLurecastSize / 2.0;
                const double v = y + 0.25 + 0.5 * (s >> 1) - kLurecastSize / 2.0;
                const double d2 = u * u + v * v;
                if (d2 > 11.5 * 11.5) continue;
                a += 255;
                if (d2 > 9.0 * 9.0) continue;  // black ring
                if (d2 < 3.0 * 3.0) {
                    r += 255, g += 255, b += 255;
                } else {
                    r += 255, b += 255;
                }
            }
            U8* p = &out[(size_t)(y * kLurecastSize + x) * 4];
            p[0] = (U8)(r / 4), p[1] = (U8)(g / 4), p[2] = (U8)(b / 4), p[3] = (U8)(a / 4);
        }
    return out;
}
constexpr auto kLurecast = makeLurecast();

}  // namespace

const ICON Zvl_Zorvu_Lurecast_Data_Icon = {kLurecast.data(), nullptr, kLurecastSize, kLurecastSize,
                                           ICON_PNG_IMAGE32};

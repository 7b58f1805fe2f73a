#include "sonar/s_pescal_icons.h"

#include <array>
#include <cstddef>

// The fish symbols, drawn here as 4-bit palette art: 'K' outline, 'B' body in the symbol's
// colour, '.' transparent. The art faces right; left-looking symbols are mirrored and the
// vertical ones turned head down.
namespace {

constexpr U8 kTransparent = 15;
constexpr U8 kBlack = 0;
constexpr U8 kWhite = 4;
constexpr U8 kRed = 5;
constexpr U8 kYellow = 7;
constexpr U8 kGreen = 10;
constexpr U8 kBlue = 13;
constexpr U8 kTransparentByte = kTransparent;

enum Turn { kAsDrawn, kMirrored, kHeadDown };

constexpr U8 nibbleOf(char c, U8 body) {
    return c == 'K' ? kBlack : (c == 'B' ? body : kTransparent);
}

// Art pixel shown at output pixel i; a head-down symbol is H wide.
constexpr size_t sourceIndex(size_t i, size_t w, size_t h, Turn turn) {
    return turn == kHeadDown ? (i % h) * w + i / h : (turn == kMirrored ? (i / w) * w + (w - 1 - i % w) : i);
}

// Rows top first, two pixels per byte, high nibble first, no row padding. W x H is the art's
// size; a head-down symbol is H wide and W high.
template <size_t W, size_t H, size_t L>
constexpr std::array<U8, (W * H + 1) / 2> pack(const char (&art)[L], U8 body, Turn turn) {
    static_assert(L == W * H + 1, "art must hold W x H pixels");
    std::array<U8, (W * H + 1) / 2> out{};
    for (size_t i = 0; i < W * H; i++) {
        const size_t src = sourceIndex(i, W, H, turn);
        const U8 v = nibbleOf(art[src], body);
        out[i / 2] = (U8)(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr char kSmall[] =
    "....KKKK..."
    "K..KBBBBK.."
    "KKKBBBBBKK."
    ".KBBBBBBBBK"
    "KKKBBBBBBK."
    "K..KBBBBK.."
    "....KKKK...";
constexpr size_t kSmallW = 11, kSmallH = 7;

constexpr char kMedium[] =
    "......KKKKK...."
    "K....KBBBBBK..."
    "KK..KBBBBBBBK.."
    "KBKKBBBBBBBKBK."
    ".KBBBBBBBBBBBBK"
    "KBKKBBBBBBBBBK."
    "KK..KBBBBBBBK.."
    "K....KBBBBBK..."
    "......KKKKK....";
constexpr size_t kMediumW = 15, kMediumH = 9;

constexpr char kLarge[] =
    "........KKKKKK....."
    "K......KBBBBBBK...."
    "KK....KBBBBBBBBK..."
    "KBK..KBBBBBBBBBBK.."
    "KBBKKBBBBBBBBBKBBK."
    ".KBBBBBBBBBBBBBBBBK"
    "KBBKKBBBBBBBBBBBBK."
    "KBK..KBBBBBBBBBBK.."
    "KK....KBBBBBBBBK..."
    "K......KBBBBBBK...."
    "........KKKKKK.....";
constexpr size_t kLargeW = 19, kLargeH = 11;

// 2D low-frequency beam: coloured by size.
constexpr auto kSmClr = pack<kSmallW, kSmallH>(kSmall, kGreen, kAsDrawn);
constexpr auto kMedClr = pack<kMediumW, kMediumH>(kMedium, kYellow, kAsDrawn);
constexpr auto kLrgClr = pack<kLargeW, kLargeH>(kLarge, kRed, kAsDrawn);
// 2D high-frequency beam: white.
constexpr auto kSm = pack<kSmallW, kSmallH>(kSmall, kWhite, kAsDrawn);
constexpr auto kMed = pack<kMediumW, kMediumH>(kMedium, kWhite, kAsDrawn);
constexpr auto kLrg = pack<kLargeW, kLargeH>(kLarge, kWhite, kAsDrawn);
// Side-looking beams: blue, facing away from the boat on each side.
constexpr auto kSmLeft = pack<kSmallW, kSmallH>(kSmall, kBlue, kMirrored);
constexpr auto kMedLeft = pack<kMediumW, kMediumH>(kMedium, kBlue, kMirrored);
constexpr auto kLrgLeft = pack<kLargeW, kLargeH>(kLarge, kBlue, kMirrored);
constexpr auto kSmRight = pack<kSmallW, kSmallH>(kSmall, kBlue, kAsDrawn);
constexpr auto kMedRight = pack<kMediumW, kMediumH>(kMedium, kBlue, kAsDrawn);
constexpr auto kLrgRight = pack<kLargeW, kLargeH>(kLarge, kBlue, kAsDrawn);
// Vertically scrolling side view.
constexpr auto kSmVert = pack<kSmallW, kSmallH>(kSmall, kGreen, kHeadDown);
constexpr auto kMedVert = pack<kMediumW, kMediumH>(kMedium, kYellow, kHeadDown);
constexpr auto kLrgVert = pack<kLargeW, kLargeH>(kLarge, kRed, kHeadDown);

constexpr ICON icon(const U8* data, size_t w, size_t h) {
    return ICON{data, &kTransparentByte, (S32)w, (S32)h, ICON_TRANSPARENT_COLOR};
}

}  // namespace

const ICON SmfishClr_icon = icon(kSmClr.data(), kSmallW, kSmallH);
const ICON MedfishClr_icon = icon(kMedClr.data(), kMediumW, kMediumH);
const ICON LrgfishClr_icon = icon(kLrgClr.data(), kLargeW, kLargeH);
const ICON Smfish_icon = icon(kSm.data(), kSmallW, kSmallH);
const ICON Medfish_icon = icon(kMed.data(), kMediumW, kMediumH);
const ICON Lrgfish_icon = icon(kLrg.data(), kLargeW, kLargeH);
const ICON fish_scl_icon = icon(kSmLeft.data(), kSmallW, kSmallH);
const ICON fish_mcl_icon = icon(kMedLeft.data(), kMediumW, kMediumH);
const ICON fish_lcl_icon = icon(kLrgLeft.data(), kLargeW, kLargeH);
const ICON fish_scr_icon = icon(kSmRight.data(), kSmallW, kSmallH);
const ICON fish_mcr_icon = icon(kMedRight.data(), kMediumW, kMediumH);
const ICON fish_lcr_icon = icon(kLrgRight.data(), kLargeW, kLargeH);
const ICON VertFishS_icon = icon(kSmVert.data(), kSmallH, kSmallW);
const ICON VertFishM_icon = icon(kMedVert.data(), kMediumH, kMediumW);
const ICON VertFishL_icon = icon(kLrgVert.data(), kLargeH, kLargeW);

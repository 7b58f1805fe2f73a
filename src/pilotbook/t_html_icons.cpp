/*
 * Packs 24 x 24 character drawings into 4-bit bitmaps at compile time and publishes each one as a
 * constant icon in three colourings. A drawing passes through pack once per colouring, and
 * nibbleOf turns each character into a palette entry on the way. The packed arrays stay private to
 * the anonymous namespace, while the ICON objects at the end point into them. Those objects are
 * const, so they are visible to other sources only because the header included here declares them
 * extern first.
 */
#include "pilotbook/t_html_icons.h"

#include <array>
#include <cstddef>

// 4-bit palette art (icon-palette entries: 0 black, 2 grey, 4 white, 6 orange, 15 transparent).
// 'X' is the button's fill: white when it leads somewhere, orange when selected, grey when not
// available; 'K' its outline, grey too when not available.
namespace {

constexpr U8 kTransparent = 15;
// The icons store the address of this byte, so the transparent index needs an object that lives as
// long as they do.
constexpr U8 kTransparentByte = kTransparent;
constexpr size_t W = 24, H = 24;

// Any character other than 'X' and 'K' becomes transparent, so a mistyped letter leaves a hole in
// the picture and does not stop the build.
constexpr U8 nibbleOf(char c, U8 fill, U8 outline) {
    return c == 'X' ? fill : c == 'K' ? outline : kTransparent;
}

// Two pixels share a byte, the left one in the high nibble: "KX" with a white fill and a black
// outline gives 0x04. A row of 24 pixels fills exactly 12 bytes, so rows need no padding and the
// whole picture takes 288 bytes.
template <size_t L>
constexpr std::array<U8, W * H / 2> pack(const char (&art)[L], U8 fill, U8 outline) {
    // L counts the string's terminating null, hence the + 1. The check covers the total length,
    // not the length of each row.
    static_assert(L == W * H + 1, "art must hold 24 x 24 pixels");
    std::array<U8, W * H / 2> out{};
    for (size_t i = 0; i < W * H; i++) {
        const U8 v = nibbleOf(art[i], fill, outline);
        // The array starts out zeroed, so OR-ing each nibble in is enough and the second pixel of
        // a pair keeps the first.
        out[i / 2] = (U8)(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr char kLeft[] =
    "........................"
    "..........KK............"
    ".........KXK............"
    "........KXXK............"
    ".......KXXXK............"
    "......KXXXXK............"
    ".....KXXXXXKKKKKKKKKKK.."
    "....KXXXXXXXXXXXXXXXXK.."
    "...KXXXXXXXXXXXXXXXXXK.."
    "..KXXXXXXXXXXXXXXXXXXK.."
    ".KXXXXXXXXXXXXXXXXXXXK.."
    "KXXXXXXXXXXXXXXXXXXXXK.."
    "KXXXXXXXXXXXXXXXXXXXXK.."
    ".KXXXXXXXXXXXXXXXXXXXK.."
    "..KXXXXXXXXXXXXXXXXXXK.."
    "...KXXXXXXXXXXXXXXXXXK.."
    "....KXXXXXXXXXXXXXXXXK.."
    ".....KXXXXXKKKKKKKKKKK.."
    "......KXXXXK............"
    ".......KXXXK............"
    "........KXXK............"
    ".........KXK............"
    "..........KK............"
    "........................";

constexpr char kRight[] =
    "........................"
    "............KK.........."
    "............KXK........."
    "............KXXK........"
    "............KXXXK......."
    "............KXXXXK......"
    "..KKKKKKKKKKKXXXXXK....."
    "..KXXXXXXXXXXXXXXXXK...."
    "..KXXXXXXXXXXXXXXXXXK..."
    "..KXXXXXXXXXXXXXXXXXXK.."
    "..KXXXXXXXXXXXXXXXXXXXK."
    "..KXXXXXXXXXXXXXXXXXXXXK"
    "..KXXXXXXXXXXXXXXXXXXXXK"
    "..KXXXXXXXXXXXXXXXXXXXK."
    "..KXXXXXXXXXXXXXXXXXXK.."
    "..KXXXXXXXXXXXXXXXXXK..."
    "..KXXXXXXXXXXXXXXXXK...."
    "..KKKKKKKKKKKXXXXXK....."
    "............KXXXXK......"
    "............KXXXK......."
    "............KXXK........"
    "............KXK........."
    "............KK.........."
    "........................";

constexpr char kHome[] =
    "...........KK..........."
    "..........KXXK.........."
    ".........KXXXXK........."
    "........KXXXXXXK........"
    ".......KXXXXXXXXK......."
    "......KXXXXXXXXXXK......"
    ".....KXXXXXXXXXXXXK....."
    "....KXXXXXXXXXXXXXXK...."
    "...KXXXXXXXXXXXXXXXXK..."
    "..KXXXXXXXXXXXXXXXXXXK.."
    ".KKKKXXXXXXXXXXXXXXKKKK."
    "....KXXXXXXXXXXXXXXK...."
    "....KXXXXXXXXXXXXXXK...."
    "....KXXXXXXXXXXXXXXK...."
    "....KXXXXXKKKKXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KXXXXXK..KXXXXXK...."
    "....KKKKKKK..KKKKKKK...."
    "........................";

constexpr U8 BLACK = 0, GREY = 2, WHITE = 4, ORANGE = 6;

constexpr auto kLeftNormal = pack(kLeft, WHITE, BLACK);
constexpr auto kLeftSel = pack(kLeft, ORANGE, BLACK);
// With one grey for fill and outline the shape becomes a flat silhouette.
constexpr auto kLeftOff = pack(kLeft, GREY, GREY);
constexpr auto kHomeNormal = pack(kHome, WHITE, BLACK);
constexpr auto kHomeSel = pack(kHome, ORANGE, BLACK);
constexpr auto kHomeOff = pack(kHome, GREY, GREY);
constexpr auto kRightNormal = pack(kRight, WHITE, BLACK);
constexpr auto kRightSel = pack(kRight, ORANGE, BLACK);
constexpr auto kRightOff = pack(kRight, GREY, GREY);

}  // namespace

// ICON holds pointers, not pixels, so the art passed in must have static lifetime, as the
// constexpr arrays above do.
#define HTML_ICON(name, art) \
    const ICON name = {art.data(), &kTransparentByte, (S32)W, (S32)H, ICON_TRANSPARENT_COLOR}
HTML_ICON(previous_arrow_icon, kLeftNormal);
HTML_ICON(previous_arrow_sel_icon, kLeftSel);
HTML_ICON(previous_arrow_unavail_icon, kLeftOff);
HTML_ICON(Home_icon, kHomeNormal);
HTML_ICON(Home_sel_icon, kHomeSel);
HTML_ICON(Home_unavail_icon, kHomeOff);
HTML_ICON(next_arrow_icon, kRightNormal);
HTML_ICON(next_arrow_sel_icon, kRightSel);
HTML_ICON(next_arrow_unavail_icon, kRightOff);
#undef HTML_ICON

// The dialogs' pictures as 4-bit palette art (colour v is icon-palette entry v: 0 black,
// 4 white, 6 orange, 15 transparent): the choice arrows, the pop-up's footer arrows and the four
// notification icons.

#include "menu/u_dialog_icons.h"

#include <array>
#include <cstddef>

#include "menu/u_dialog.h"

namespace {

// Turns pictures written as text, one letter per pixel, into packed pixel bytes, and wraps each in
// an ICON the drawing code can use. The letters go through nibbleOf and pack in constant
// expressions, so the finished bytes are constant data and a picture with the wrong number of
// pixels does not compile. Each ICON holds only pointers into the arrays of this file's unnamed
// namespace, plus the width and height, so a picture's size is given twice and both places must
// change together. Nothing here is written at run time.
constexpr U8 kTransparent = 15;

// Any letter other than K, W or O becomes transparent, not just the dot, so a mistyped or
// lower-case letter compiles and leaves a hole in the picture.
constexpr U8 nibbleOf(char c) {
    return c == 'K' ? 0 : c == 'W' ? 4 : c == 'O' ? 6 : kTransparent;
}

// Rows top first, two pixels per byte, high nibble first, no row padding.
template <size_t W, size_t H, size_t L>
constexpr std::array<U8, (W * H + 1) / 2> pack(const char (&art)[L]) {
    // L is deduced from the joined string literal and counts its closing zero byte, hence the + 1:
    // a 16 x 16 picture needs L = 257. Only the total is checked, so one row a pixel short and
    // another a pixel long still pass, and the rows between them come out shifted.
    static_assert(L == W * H + 1, "art must hold W x H pixels");
    // The array must start zeroed because the loop ORs each nibble in. The size rounds up for an
    // odd pixel count; the spare low nibble would then stay 0, which is black and not transparent.
    std::array<U8, (W * H + 1) / 2> out{};
    for (size_t i = 0; i < W * H; i++) {
        const U8 v = nibbleOf(art[i]);
        out[i / 2] = (U8)(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

// The same value as kTransparent in an object of its own, because the ICONs take it by address.
// All nine share this one byte, which holds the single value 0x0F and not a packed pair of pixels.
constexpr U8 kTransparentByte = kTransparent;

// The rows are adjacent string literals that the compiler joins into one; a comma between them
// would break the call. The arrow fills columns 9 to 20 and rows 4 to 25, leaving equal margins on
// opposite sides.
constexpr auto kRight = pack<30, 30>(
    ".............................."
    ".............................."
    ".............................."
    ".............................."
    ".........O...................."
    ".........OO..................."
    ".........OOO.................."
    ".........OOOO................."
    ".........OOOOO................"
    ".........OOOOOO..............."
    ".........OOOOOOO.............."
    ".........OOOOOOOOO............"
    ".........OOOOOOOOOO..........."
    ".........OOOOOOOOOOO.........."
    ".........OOOOOOOOOOOO........."
    ".........OOOOOOOOOOOO........."
    ".........OOOOOOOOOOO.........."
    ".........OOOOOOOOOO..........."
    ".........OOOOOOOOO............"
    ".........OOOOOOO.............."
    ".........OOOOOO..............."
    ".........OOOOO................"
    ".........OOOO................."
    ".........OOO.................."
    ".........OO..................."
    ".........O...................."
    ".............................."
    ".............................."
    ".............................."
    "..............................");

// Exact mirror image of kRight: column c there is column 29 - c here, so both arrows occupy the
// same area of their box. Change the two together to keep them matched.
constexpr auto kLeft = pack<30, 30>(
    ".............................."
    ".............................."
    ".............................."
    ".............................."
    "....................O........."
    "...................OO........."
    "..................OOO........."
    ".................OOOO........."
    "................OOOOO........."
    "...............OOOOOO........."
    "..............OOOOOOO........."
    "............OOOOOOOOO........."
    "...........OOOOOOOOOO........."
    "..........OOOOOOOOOOO........."
    ".........OOOOOOOOOOOO........."
    ".........OOOOOOOOOOOO........."
    "..........OOOOOOOOOOO........."
    "...........OOOOOOOOOO........."
    "............OOOOOOOOO........."
    "..............OOOOOOO........."
    "...............OOOOOO........."
    "................OOOOO........."
    ".................OOOO........."
    "..................OOO........."
    "...................OO........."
    "....................O........."
    ".............................."
    ".............................."
    ".............................."
    "..............................");

// The triangle grows by one pixel on each side per row, from 2 pixels in row 5 to 22 in row 15,
// centred between columns 27 and 28.
constexpr auto kUp = pack<56, 21>(
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    "...........................WW..........................."
    "..........................WWWW.........................."
    ".........................WWWWWW........................."
    "........................WWWWWWWW........................"
    ".......................WWWWWWWWWW......................."
    "......................WWWWWWWWWWWW......................"
    ".....................WWWWWWWWWWWWWW....................."
    "....................WWWWWWWWWWWWWWWW...................."
    "...................WWWWWWWWWWWWWWWWWW..................."
    "..................WWWWWWWWWWWWWWWWWWWW.................."
    ".................WWWWWWWWWWWWWWWWWWWWWW................."
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................");

// kUp turned upside down, within the same rows 5 to 15.
constexpr auto kDown = pack<56, 21>(
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    ".................WWWWWWWWWWWWWWWWWWWWWW................."
    "..................WWWWWWWWWWWWWWWWWWWW.................."
    "...................WWWWWWWWWWWWWWWWWW..................."
    "....................WWWWWWWWWWWWWWWW...................."
    ".....................WWWWWWWWWWWWWW....................."
    "......................WWWWWWWWWWWW......................"
    ".......................WWWWWWWWWW......................."
    "........................WWWWWWWW........................"
    ".........................WWWWWW........................."
    "..........................WWWW.........................."
    "...........................WW..........................."
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................"
    "........................................................");

// Two smaller triangles, at most 18 pixels wide against 22 in the single ones, so that both fit in
// the same 21 rows: 9 for up, 3 empty, 9 for down. No empty row is left at the top or bottom.
constexpr auto kBoth = pack<56, 21>(
    "...........................WW..........................."
    "..........................WWWW.........................."
    ".........................WWWWWW........................."
    "........................WWWWWWWW........................"
    ".......................WWWWWWWWWW......................."
    "......................WWWWWWWWWWWW......................"
    ".....................WWWWWWWWWWWWWW....................."
    "....................WWWWWWWWWWWWWWWW...................."
    "...................WWWWWWWWWWWWWWWWWW..................."
    "........................................................"
    "........................................................"
    "........................................................"
    "...................WWWWWWWWWWWWWWWWWW..................."
    "....................WWWWWWWWWWWWWWWW...................."
    ".....................WWWWWWWWWWWWWW....................."
    "......................WWWWWWWWWWWW......................"
    ".......................WWWWWWWWWW......................."
    "........................WWWWWWWW........................"
    ".........................WWWWWW........................."
    "..........................WWWW.........................."
    "...........................WW...........................");

// A handset; the missed call adds a cross.
constexpr auto kCall = pack<16, 16>(
    "..WWW..........."
    ".WWWWW.........."
    ".WWWWW.........."
    ".WWWW..........."
    ".WWW............"
    ".WWW............"
    ".WWWW..........."
    "..WWWW.........."
    "...WWWW........."
    "....WWWW..WWW..."
    ".....WWWWWWWWW.."
    "......WWWWWWWW.."
    ".......WWWWWWW.."
    ".........WWWW..."
    "................"
    "................");

// The handset pixels are identical to kCall; the orange cross uses the top right corner, columns
// 12 to 15 of rows 0 to 3, which is transparent there.
constexpr auto kMissed = pack<16, 16>(
    "..WWW.......O..O"
    ".WWWWW.......OO."
    ".WWWWW.......OO."
    ".WWWW.......O..O"
    ".WWW............"
    ".WWW............"
    ".WWWW..........."
    "..WWWW.........."
    "...WWWW........."
    "....WWWW..WWW..."
    ".....WWWWWWWWW.."
    "......WWWWWWWW.."
    ".......WWWWWWW.."
    ".........WWWW..."
    "................"
    "................");

// An envelope; the attachment adds a clip.
constexpr auto kMessage = pack<18, 12>(
    "WWWWWWWWWWWWWWWWWW"
    "WWKWWWWWWWWWWWWKWW"
    "WWWKKWWWWWWWWKKWWW"
    "WWWWWKWWWWWWKWWWWW"
    "WWWWWWKKWWKKWWWWWW"
    "WWWWWWWWKKWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW");

// Like kMessage it has no transparent pixel, so it covers its whole 18 x 12 box. The clip takes
// columns 13 to 17 of rows 0 to 8 and is drawn over the flap, whose black line still shows between
// the clip's strokes.
constexpr auto kAttachment = pack<18, 12>(
    "WWWWWWWWWWWWWWOOOW"
    "WWKWWWWWWWWWWOWKWO"
    "WWWKKWWWWWWWWOKWWO"
    "WWWWWKWWWWWWKOWOWO"
    "WWWWWWKKWWKKWOWOWO"
    "WWWWWWWWKKWWWOWOWO"
    "WWWWWWWWWWWWWOWOWO"
    "WWWWWWWWWWWWWOWWWO"
    "WWWWWWWWWWWWWWOOOW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW"
    "WWWWWWWWWWWWWWWWWW");

}  // namespace

// A const object at namespace scope is private to its source file unless an extern declaration is
// seen first; u_dialog.h supplies that for the five Zvl_ icons, so it must stay visible here. The
// numbers after the pointers are width, then height, and must equal the arguments given to pack,
// as the compiler does not compare them.
const ICON Zvl_Zorvu_Action_Arrow = {kRight.data(), &kTransparentByte, 30, 30, ICON_TRANSPARENT_COLOR};
const ICON Zvl_Zorvu_Action_Arrow_Left = {kLeft.data(), &kTransparentByte, 30, 30, ICON_TRANSPARENT_COLOR};
// The three footer pictures have the same 56 x 21 size, 588 bytes each, so swapping one for
// another does not change the area covered.
const ICON Zvl_Zorvu_Footer_Up = {kUp.data(), &kTransparentByte, 56, 21, ICON_TRANSPARENT_COLOR};
const ICON Zvl_Zorvu_Footer_Down = {kDown.data(), &kTransparentByte, 56, 21, ICON_TRANSPARENT_COLOR};
const ICON Zvl_Zorvu_Footer_Both = {kBoth.data(), &kTransparentByte, 56, 21, ICON_TRANSPARENT_COLOR};
// The two call icons are 16 x 16 and the two message icons below 18 x 12, so code that places them
// should take the size from the ICON and not assume a common one.
const ICON U_DIALOG_IncomingCallIcon = {kCall.data(), &kTransparentByte, 16, 16, ICON_TRANSPARENT_COLOR};
const ICON U_DIALOG_MissedCallIcon = {kMissed.data(), &kTransparentByte, 16, 16, ICON_TRANSPARENT_COLOR};
const ICON U_DIALOG_MessageIcon = {kMessage.data(), &kTransparentByte, 18, 12, ICON_TRANSPARENT_COLOR};
const ICON U_DIALOG_AttachmentIcon = {kAttachment.data(), &kTransparentByte, 18, 12, ICON_TRANSPARENT_COLOR};

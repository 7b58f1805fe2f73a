/*
 * Paints the flasher's dial faces, gauges, badges and zoom arcs from small integer formulas
 * instead of stored pictures. Each icon starts as a frame with its size but no painted pixels.
 * T_N_HISTORY_vPaintFlasherIcons runs paintAll once; it hands icon after icon to paint, which
 * calls a rule for each pixel and packs the colours two to a byte. The pointer tables at the end
 * give access to the numbered series and can be read at once, but their pictures exist only after
 * that call has returned.
 */
#include "history/t_n_history_flasher_icons.h"

#include <cmath>
#include <mutex>
#include <utility>

#include "sonar/s_sonar_icons.h"

// Rules give an icon-palette colour per pixel (x right, y down from the top row). The pictures
// are painted when the flasher is first drawn (T_N_HISTORY_vPaintFlasherIcons), not at start-up:
// the dials and arcs take most of the program's start otherwise. Their buffers live as long as the
// program.
namespace {

// Colours must stay below 16, as two pixels share a byte.
constexpr U8 K = 0, D = 1, M = 2, L = 3, W = 4, R = 5, O = 6, Y = 7, G = 10, T = 15;
constexpr U8 kTransparent = T;

// Radii are compared as squares throughout, which keeps the circle tests in integers without a
// square root.
constexpr int sq(int v) {
    return v * v;
}

constexpr ICON blank(S32 w, S32 h) {
    return {nullptr, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

using Rule = U8 (*)(int x, int y);

// Allocates the pixel buffer and hands it to the icon, so a second call on the same icon would
// lose the first buffer.
void paint(ICON* icon, Rule rule) {
    const S32 w = icon->nWidth, h = icon->nHeight;
    const size_t n = (size_t)w * (size_t)h;
    // Rounded up so that an odd pixel count keeps its last half byte; the trailing () zeroes the
    // buffer, which the OR below relies on.
    U8* px = new U8[(n + 1) / 2]();
    for (size_t i = 0; i < n; i++) {
        const U8 v = rule((int)(i % (size_t)w), (int)(i / (size_t)w));
        // Even pixels take the high half and odd ones the low half: G (10) followed by T (15)
        // gives 0xAF. Pixels are counted straight through, so an odd width would make a row start
        // in mid-byte.
        px[i / 2] = (U8)(px[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    icon->pBitmap = px;
}

// The dial face about (cx, 240): dark inside, the three circles, ten tick marks outside the
// ring, and the ring itself left open.
U8 dial(int x, int y, int cx) {
    const int dx = x - cx, dy = 239 - y;  // y up, centre row 240 from the bottom
    const int r2 = sq(dx) + sq(dy);
    // Tested first, so both edge radii 182 and 235 belong to the opening and the circles begin
    // just beyond them.
    if (r2 >= sq(182) && r2 <= sq(235)) return T;
    if ((r2 >= sq(115) && r2 < sq(119)) || (r2 >= sq(178) && r2 < sq(182))) return M;
    if (r2 > sq(235) && r2 < sq(240)) return M;
    // Tick marks every tenth of a turn between radii 166 and 178, 2 pixels wide.
    if (r2 >= sq(166) && r2 < sq(178)) {
        // Directions as (sine, cosine) x 1000, clockwise from the top in steps of 36 degrees.
        static const int kTick[10][2] = {{0, 1000},  {588, 809},   {951, 309},   {951, -309}, {588, -809},
                                         {0, -1000}, {-588, -809}, {-951, -309}, {-951, 309}, {-588, 809}};
        for (const auto& t : kTick) {
            const int cross = dx * t[1] - dy * t[0];  // distance to the tick's line, x 1000
            // The cross product picks pixels within 1 of the line through the centre; the positive
            // dot product keeps the half on the entry's own side, since the opposite tick has its
            // own entry.
            if (cross >= -1000 && cross <= 1000 && dx * t[0] + dy * t[1] > 0) return L;
        }
    }
    return r2 < sq(115) ? D : K;
}

// Battery outline with n of 12 cells filled (red below three).
U8 battery(int x, int y, int n) {
    if (x >= 36 && x < 39 && y >= 5 && y < 13) return L;
    if (x > 35 || y > 17) return T;
    if (x == 0 || x == 35 || y == 0 || y == 17) return L;
    // The 32 inner columns 2 to 33 map to cells 0 to 11. With n = 3, x - 2 must stay below 8, so
    // columns 2 to 9 are filled, in green; n = 0 leaves only the outline.
    const int cell = (x - 2) * 12 / 32;
    if (x >= 2 && x < 34 && y >= 2 && y < 16 && cell < n) return n < 3 ? R : G;
    return T;
}

// A bar rising to the right, filled to v of 20.
U8 gain(int x, int y, int v) {
    // The upper edge climbs from row 15 at x = 0 to row 1 at x = 59.
    const int top = 15 - x * 14 / 59;
    if (y < top) return T;
    // Equals x < 3v: v = 1 lights columns 0 to 2, v = 20 all 60.
    return x * 20 < v * 60 ? O : M;
}

// Six level bars; the level's bars lit, the rest dim; off strikes them through.
U8 chirp(int x, int y, int w, int h, int level) {
    // The strike comes before the gap test so that it also crosses the gaps between bars.
    if (level == 0 && y * w / h == x) return R;
    const int bar = x * 6 / w;
    // The last two columns of each bar's pitch stay open. The width has to be a multiple of 6 for
    // this pitch to agree with the bar number above: 60 gives 8 lit and 2 open, 30 gives 3 and 2.
    if (x % (w / 6) >= w / 6 - 2) return T;
    // At height 24 the first bar starts at row 20 and the sixth at row 1.
    const int top = h - 1 - (bar + 1) * (h - 2) / 6;
    if (y < top) return T;
    return bar < level ? Y : D;
}

// Cones opening downward from the top centre, half angles by slope (width per height x 16).
U8 cone(int x, int y, int w, int wideSlope, int narrowSlope) {
    // Doubled coordinates put the axis between the two middle columns of an even width without
    // fractions.
    const int half = (2 * x - (w - 1));
    const int spread = half < 0 ? -half : half;
    // Narrow goes first so that it shows on top of the wide cone in the dual icon; a slope of 0
    // leaves that cone out.
    if (narrowSlope && spread * 16 <= 2 * y * narrowSlope) return W;
    if (wideSlope && spread * 16 <= 2 * y * wideSlope) return L;
    return T;
}

// 5 x 7 letters for the range-mode badges, bit 4 the left column.
const U8 kLetterA[7] = {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11};
const U8 kLetterM[7] = {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11};

U8 badge(int x, int y, const U8* letter, U8 colour) {
    if (x == 0 || x == 19 || y == 0 || y == 19) return colour;
    // Each letter dot becomes 2 x 2 pixels, filling columns 5 to 14 and rows 3 to 16.
    const int lx = (x - 5) / 2, ly = (y - 3) / 2;
    // x < 5 and y < 3 need their own tests because division truncates toward zero: x = 4 would
    // give lx = 0 and smear the first column to the left.
    if (x < 5 || lx > 4 || y < 3 || ly > 6) return T;
    return (letter[ly] >> (4 - lx)) & 1 ? W : T;
}

// Zoom level: one more lens ring per level.
U8 zoomLevel(int x, int y, int level) {
    const int r2 = sq(x - 12) + sq(y - 12);
    if (r2 <= sq(10) && r2 >= sq(8)) return W;
    if (x >= 19 && y >= 19 && x - y >= -2 && x - y <= 2) return W;
    // Level 0 already shows one bar. Bars are 4 wide at a pitch of 6, so level 2 ends at column
    // 43; a fourth bar would start at 46 and be cut by the 48-pixel width.
    for (int i = 0; i <= level; i++)
        if (x >= 28 + 6 * i && x < 32 + 6 * i && y >= 6 && y < 18) return Y;
    return T;
}

// The band arc of zoom position p just outside the ring: half a turn from sector
// s = 512 - (10 - p) * 512 / 10, clockwise from the top.
constexpr int kArcSide = 2 * 244;
// A negative p gives a fully transparent picture, used for Ice_Flasher_Zoom_Ring_0. Radii 240 to
// 243 lie just beyond the dial's outer circle and still fit the 488-pixel square.
U8 zoomArc(int x, int y, int p) {
    const int dx = x - kArcSide / 2, dy = kArcSide / 2 - 1 - y;
    const int r2 = sq(dx) + sq(dy);
    if (r2 < sq(240) || r2 > sq(243)) return T;
    if (p < 0) return T;
    // Clockwise angle from the top in sectors of 1/1024 turn.
    const int sector = (int)(std::atan2((double)dx, (double)dy) * 512.0 / M_PI + 1024) % 1024;
    // p = 0 gives sectors 0 to 511, p = 5 gives 256 to 767 and p = 10 gives 512 to 1023. The end
    // never passes 1024 for p from 0 to 10, so the comparison needs no wrap-around.
    const int s = 512 - (10 - p) * 512 / 10;
    return sector >= s && sector < s + 512 ? Y : T;
}

}  // namespace

// Not const, because paint fills in pBitmap later; width and height are fixed here and are what
// paint reads.
ICON Ice_Flasher_Full_Background = blank(800, 480);
ICON Ice_Flasher_Half_Background = blank(FLASHER_HALF_PANE_WIDTH, 480);
ICON Ice_Flasher_Zoom_Ring_0 = blank(kArcSide, kArcSide);
ICON Ice_Flasher_Range_Mode_Auto = blank(20, 20);
ICON Ice_Flasher_Range_Mode_Manual = blank(20, 20);
#define SIX(w, h) \
    { blank(w, h), blank(w, h), blank(w, h), blank(w, h), blank(w, h), blank(w, h) }
ICON Ice_Flasher_CHIRP_Icon_Full[FLASHER_CHIRP_LEVELS] = SIX(60, 24);
ICON Ice_Flasher_CHIRP_Icon_Full_Off = blank(60, 24);
ICON Ice_Flasher_CHIRP_Icon_Full_Large = blank(72, 48);
ICON Ice_Flasher_CHIRP_Icon_Half[FLASHER_CHIRP_LEVELS] = SIX(42, 16);
#undef SIX
ICON Ice_Flasher_CHIRP_Icon_Half_Off = blank(42, 16);
ICON Ice_Flasher_CHIRP_Icon_Half_Small = blank(30, 12);
ICON Ice_Flasher_Cone_Angle_Wide = blank(48, 48);
ICON Ice_Flasher_Cone_Angle_Narrow = blank(48, 48);
ICON Ice_Flasher_Cone_Angle_Dual = blank(48, 48);
ICON Ice_Flasher_Half_Cone_Angle_Wide = blank(28, 28);
ICON Ice_Flasher_Half_Cone_Angle_Narrow = blank(28, 28);
ICON Ice_Flasher_Half_Cone_Angle_Dual = blank(28, 28);

namespace {

ICON kZoomLevels[FLASHER_ZOOM_LEVELS] = {blank(48, 24), blank(48, 24), blank(48, 24)};
ICON kZoomArcs[FLASHER_ZOOM_POSITIONS] = {
    blank(kArcSide, kArcSide), blank(kArcSide, kArcSide), blank(kArcSide, kArcSide),
    blank(kArcSide, kArcSide), blank(kArcSide, kArcSide), blank(kArcSide, kArcSide),
    blank(kArcSide, kArcSide), blank(kArcSide, kArcSide), blank(kArcSide, kArcSide),
    blank(kArcSide, kArcSide), blank(kArcSide, kArcSide)};
ICON kBattery[FLASHER_BATTERY_ICONS] = {
    blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18),
    blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18), blank(40, 18)};
ICON kGain[FLASHER_GAIN_ICONS] = {blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16),
                                  blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16),
                                  blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16),
                                  blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16), blank(60, 16)};

// The rules of the numbered series take their number as a template argument, so that each is a
// plain function.
template <int N>
U8 fullChirp(int x, int y) {
    return chirp(x, y, 60, 24, N);
}
template <int N>
U8 halfChirp(int x, int y) {
    return chirp(x, y, 42, 16, N);
}
template <int N>
U8 zoomLevelOf(int x, int y) {
    return zoomLevel(x, y, N);
}
template <int N>
U8 arcOf(int x, int y) {
    return zoomArc(x, y, N);
}
template <int N>
U8 batteryOf(int x, int y) {
    return battery(x, y, N);
}
template <int N>
U8 gainOf(int x, int y) {
    return gain(x, y, N);
}

// The first number goes to icons[0], and the comma fold runs left to right, so i keeps step with
// the sequence. The sequence must not be longer than the array. Each number travels as a type,
// which lets the lambda use it as a template argument.
template <int... N, typename F>
void paintSeries(ICON* icons, std::integer_sequence<int, N...>, F rule) {
    int i = 0;
    ((paint(&icons[i++], rule(std::integral_constant<int, N>()))), ...);
}

void paintAll() {
    paint(&Ice_Flasher_Full_Background, [](int x, int y) { return dial(x, y, FLASHER_FULL_CENTRE_X); });
    paint(&Ice_Flasher_Half_Background, [](int x, int y) {
        // The last column is solid from top to bottom, even where the dial would be open.
        return x == FLASHER_HALF_PANE_WIDTH - 1 ? K : dial(x, y, FLASHER_HALF_CENTRE_X);
    });
    paint(&Ice_Flasher_Zoom_Ring_0, [](int x, int y) { return zoomArc(x, y, -1); });
    paint(&Ice_Flasher_Range_Mode_Auto, [](int x, int y) { return badge(x, y, kLetterA, G); });
    paint(&Ice_Flasher_Range_Mode_Manual, [](int x, int y) { return badge(x, y, kLetterM, O); });
    // The sequence starts at 1, so level k is stored at index k - 1; level 0 is the separate Off
    // icon.
    paintSeries(Ice_Flasher_CHIRP_Icon_Full, std::integer_sequence<int, 1, 2, 3, 4, 5, 6>(),
                [](auto n) { return &fullChirp<decltype(n)::value>; });
    paint(&Ice_Flasher_CHIRP_Icon_Full_Off, &fullChirp<0>);
    paint(&Ice_Flasher_CHIRP_Icon_Full_Large, [](int x, int y) { return chirp(x, y, 72, 48, 6); });
    paintSeries(Ice_Flasher_CHIRP_Icon_Half, std::integer_sequence<int, 1, 2, 3, 4, 5, 6>(),
                [](auto n) { return &halfChirp<decltype(n)::value>; });
    paint(&Ice_Flasher_CHIRP_Icon_Half_Off, &halfChirp<0>);
    paint(&Ice_Flasher_CHIRP_Icon_Half_Small, [](int x, int y) { return chirp(x, y, 30, 12, 6); });
    paint(&Ice_Flasher_Cone_Angle_Wide, [](int x, int y) { return cone(x, y, 48, 9, 0); });
    paint(&Ice_Flasher_Cone_Angle_Narrow, [](int x, int y) { return cone(x, y, 48, 0, 3); });
    paint(&Ice_Flasher_Cone_Angle_Dual, [](int x, int y) { return cone(x, y, 48, 9, 3); });
    paint(&Ice_Flasher_Half_Cone_Angle_Wide, [](int x, int y) { return cone(x, y, 28, 9, 0); });
    paint(&Ice_Flasher_Half_Cone_Angle_Narrow, [](int x, int y) { return cone(x, y, 28, 0, 3); });
    paint(&Ice_Flasher_Half_Cone_Angle_Dual, [](int x, int y) { return cone(x, y, 28, 9, 3); });
    paintSeries(kZoomLevels, std::make_integer_sequence<int, FLASHER_ZOOM_LEVELS>(),
                [](auto n) { return &zoomLevelOf<decltype(n)::value>; });
    paintSeries(kZoomArcs, std::make_integer_sequence<int, FLASHER_ZOOM_POSITIONS>(),
                [](auto n) { return &arcOf<decltype(n)::value>; });
    paintSeries(kBattery, std::make_integer_sequence<int, FLASHER_BATTERY_ICONS>(),
                [](auto n) { return &batteryOf<decltype(n)::value>; });
    // As with the chirp bars, index 0 holds value 1 and index 19 the full bar.
    paintSeries(
        kGain,
        std::integer_sequence<int, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20>(),
        [](auto n) { return &gainOf<decltype(n)::value>; });
}

}  // namespace

void T_N_HISTORY_vPaintFlasherIcons(void) {
    static std::once_flag once;
    // Callers arriving during the painting wait until it is finished; later calls return without
    // painting again.
    std::call_once(once, paintAll);
}

// These tables hold addresses of the icons, which do not change, so pixels painted later are seen
// through them.
const ICON* const s_pZoomFlasherIconList480x800[FLASHER_ZOOM_LEVELS] = {&kZoomLevels[0], &kZoomLevels[1],
                                                                        &kZoomLevels[2]};
const ICON* const s_pZoomArcIconList[FLASHER_ZOOM_POSITIONS] = {
    &kZoomArcs[0], &kZoomArcs[1], &kZoomArcs[2], &kZoomArcs[3], &kZoomArcs[4], &kZoomArcs[5],
    &kZoomArcs[6], &kZoomArcs[7], &kZoomArcs[8], &kZoomArcs[9], &kZoomArcs[10]};
// The index is the number of filled cells, 0 to 12.
const ICON* const s_FlasherBattery[FLASHER_BATTERY_ICONS] = {
    &kBattery[0], &kBattery[1], &kBattery[2], &kBattery[3],  &kBattery[4],  &kBattery[5], &kBattery[6],
    &kBattery[7], &kBattery[8], &kBattery[9], &kBattery[10], &kBattery[11], &kBattery[12]};
const ICON* const s_pGainIconList[FLASHER_GAIN_ICONS] = {
    &kGain[0],  &kGain[1],  &kGain[2],  &kGain[3],  &kGain[4],  &kGain[5],  &kGain[6],
    &kGain[7],  &kGain[8],  &kGain[9],  &kGain[10], &kGain[11], &kGain[12], &kGain[13],
    &kGain[14], &kGain[15], &kGain[16], &kGain[17], &kGain[18], &kGain[19]};
// Points to the sonar thumbnails, which paintAll does not touch.
const ICON* const s_pPaletteIconList[FLASHER_PALETTE_ICONS] = {
    &Sonar_2DPalette_Thumbnails[0],  &Sonar_2DPalette_Thumbnails[1],  &Sonar_2DPalette_Thumbnails[2],
    &Sonar_2DPalette_Thumbnails[3],  &Sonar_2DPalette_Thumbnails[4],  &Sonar_2DPalette_Thumbnails[5],
    &Sonar_2DPalette_Thumbnails[6],  &Sonar_2DPalette_Thumbnails[7],  &Sonar_2DPalette_Thumbnails[8],
    &Sonar_2DPalette_Thumbnails[9],  &Sonar_2DPalette_Thumbnails[10], &Sonar_2DPalette_Thumbnails[11],
    &Sonar_2DPalette_Thumbnails[12], &Sonar_2DPalette_Thumbnails[13], &Sonar_2DPalette_Thumbnails[14],
    &Sonar_2DPalette_Thumbnails[15], &Sonar_2DPalette_Thumbnails[16], &Sonar_2DPalette_Thumbnails[17],
    &Sonar_2DPalette_Thumbnails[18], &Sonar_2DPalette_Thumbnails[19], &Sonar_2DPalette_Thumbnails[20],
    &Sonar_2DPalette_Thumbnails[21]};

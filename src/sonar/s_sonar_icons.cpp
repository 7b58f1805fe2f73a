/*
 * Supplies the sonar menu pictures from drawing rules instead of stored bitmaps. The item and
 * fish-alarm art is worked out at compile time: a rule turns a pixel position into a palette
 * index, draw applies it to the whole picture, and icon wraps the array in an ICON. The palette
 * thumbnails are painted at start-up by the constructor of one static object, from tables of
 * colour stops. The exported ICONs hold pointers into these arrays, so the arrays need static
 * storage and each stated size must match its array.
 */
#include "sonar/s_sonar_icons.h"

#include <array>
#include <cstddef>

#include "graphics/g_icon_rule.h"

// The item and fish-alarm pictures are rules per pixel (x right, y down from the top row) giving
// an icon-palette colour. The palette thumbnails are RGBA gradients built at start-up from a few
// colour stops per palette.
namespace {

constexpr U8 T = 15, K = 0, W = 4, R = 5, O = 6, Y = 7, G = 10, B = 13;
// An ICON refers to its transparent colour by address, so the value needs an object that outlives
// the icons; all the palette icons share this one.
constexpr U8 kTransparent = T;

using g_icon_rule::draw;
using g_icon_rule::iabs;

constexpr int sq(int v) {
    return v * v;
}

constexpr int kSide = 34;  // item icons are square

// Five bars rising to the right, the way a gain control is drawn.
constexpr U8 sensitivity(int x, int y) {
    // Bar i starts at x = 3 + 6i and is four pixels wide. Bar 0 covers x 3 to 6 and y 28 to 30;
    // bar 4 covers x 27 to 30 and y 8 to 30.
    for (int i = 0; i < 5; i++) {
        const int left = 3 + 6 * i, top = 28 - 5 * i;
        if (x >= left && x < left + 4 && y >= top && y <= 30) return i < 3 ? W : O;
    }
    return T;
}

// Three chevrons running left, as the picture scrolls.
constexpr U8 chartSpeed(int x, int y) {
    const int dy = iabs(y - 17);
    if (dy > 10) return T;
    for (int i = 0; i < 3; i++) {
        // The shift to the right grows with the distance from row 17, which puts the tip on the
        // left. For i = 0 the stroke covers x 4 to 7 on row 17 and x 12 to 15 ten rows away; the
        // third chevron's ends just reach x 33.
        const int d = x - (4 + 9 * i) - dy * 4 / 5;
        if (d >= 0 && d < 4) return i == 0 ? O : W;
    }
    return T;
}

// A painter's palette: a ring with a thumb hole and four paint spots.
constexpr U8 palette(int x, int y) {
    const int d2 = sq(x - 17) + sq(y - 17);
    // The thumb hole is tested first because it cuts into the ring: its centre has d2 = 200,
    // between the ring's 169 and 225. Tested later, that part of the hole would be painted W.
    if (sq(x - 27) + sq(y - 27) <= 12) return T;
    if (d2 > 15 * 15) return T;
    if (d2 >= 13 * 13) return W;
    if (sq(x - 11) + sq(y - 11) <= 9) return R;
    if (sq(x - 20) + sq(y - 9) <= 9) return Y;
    if (sq(x - 9) + sq(y - 20) <= 9) return G;
    if (sq(x - 17) + sq(y - 24) <= 6) return B;
    return T;
}

// A padlock over a ragged bottom line.
constexpr U8 bottomLock(int x, int y) {
    const int d2 = sq(x - 17) + sq(y - 11);
    // The shackle is the upper half of a ring with radii 5 to 7; the next test adds two short legs
    // at x 10 to 12 and 22 to 24, so that it meets the body.
    if (y <= 11 && d2 >= 25 && d2 <= 49) return W;
    if (y > 11 && y <= 13 && (iabs(x - 11) <= 1 || iabs(x - 23) <= 1)) return W;
    if (x >= 8 && x <= 26 && y >= 13 && y <= 23) return (x == 17 && y >= 16 && y <= 20) ? K : W;
    // The ragged line repeats every 8 columns: its top is row 30 at x = 8, row 28 at x = 12. It is
    // three rows thick, so it reaches row 32 at most.
    const int bottom = 28 + iabs((x % 8) - 4) / 2;
    return x >= 1 && x <= 32 && y >= bottom && y <= bottom + 2 ? O : T;
}

// A depth scale with its top (upper range) or bottom (lower range) edge marked.
constexpr U8 rangeEdge(int x, int y, bool bUpper) {
    // The lower-range picture is the upper one flipped top to bottom, so the tests below are
    // written once, for the upper case.
    const int yy = bUpper ? y : kSide - 1 - y;
    if (yy >= 3 && yy <= 5 && x >= 6 && x <= 27) return O;
    if (x >= 16 && x <= 17 && yy >= 6 && yy <= 30) return W;
    // Comparing 2x with 33 centres the shape between columns 16 and 17, the middle of an even
    // width. The head is 2 pixels wide at yy = 7 (x 16 to 17) and 16 wide at yy = 14 (x 9 to 24).
    if (yy >= 7 && yy <= 14 && iabs(2 * x - 33) <= 2 * (yy - 6)) return W;  // arrow head toward the mark
    if ((yy == 18 || yy == 24 || yy == 30) && x >= 12 && x <= 21) return W;
    return T;
}

// A boat seen from above with a beam fanning out to each side.
constexpr U8 sideView(int x, int y) {
    // The bow tapers over three rows: 2 pixels wide at y 6, 4 at y 7, and the full 6 from y 8.
    if (x >= 14 && x <= 19 && y >= 6 && y <= 27) return (y < 9 && iabs(2 * x - 33) > 2 * (y - 5)) ? T : W;
    // Distance from the hull, 0 in the column next to it on either side. The beam's half-height
    // grows from 1 row there to 8 rows at out = 12.
    const int out = x < 14 ? 13 - x : x - 20;
    if (out >= 0 && out <= 12 && iabs(y - 17) <= 1 + out * 3 / 5) return O;
    return T;
}

// A double-headed arrow across the picture.
constexpr U8 range(int x, int y) {
    const int dx = x < 17 ? x - 2 : kSide - 1 - 2 - x;  // distance from the nearer tip
    if (dx < 0) return T;
    const int dy = iabs(2 * y - 33);
    // Each head opens from 2 rows at the tip to 18 rows at dx = 8. The shaft test below then fills
    // rows 16 and 17 between the heads.
    if (dx < 9 && dy <= 2 * dx + 1) return W;
    if (dy <= 2) return W;
    return T;
}

// A four-pointed sparkle with a smaller one beside it.
constexpr U8 enhance(int x, int y) {
    const int dx = iabs(x - 15), dy = iabs(y - 18);
    // Two thin diamonds, one lying and one standing, overlap to form the four points. The arms
    // reach 14 pixels from (15, 18); pixels close to the centre get O instead of W.
    if (dx + 4 * dy <= 14 || dy + 4 * dx <= 14) return sq(x - 15) + sq(y - 18) <= 6 ? O : W;
    const int sx = iabs(x - 27), sy = iabs(y - 6);
    if (sx + 3 * sy <= 5 || sy + 3 * sx <= 5) return W;
    return T;
}

// Fish alarm choices: fish facing right with a black outline.
constexpr int kAlarmW = 60, kAlarmH = 24;

// Body an ellipse, tail a wedge widening to the left; x0 is the tail's end, len the length.
constexpr bool inFish(double x, double y, double x0, double len) {
    // The body spans 0.24 to 1.0 of the length and the tail 0 to 0.32, so the two overlap and
    // leave no gap. With x0 = 18 and len = 24 the tail runs from x 18 to 25.7 and the body from
    // 23.8 to 42. The centre line lies between rows 11 and 12.
    const double cy = kAlarmH / 2.0 - 0.5;
    const double cx = x0 + len * 0.62, a = len * 0.38, b = len * 0.24;
    if ((x - cx) * (x - cx) / (a * a) + (y - cy) * (y - cy) / (b * b) <= 1.0) return true;
    const double tailEnd = x0 + len * 0.32;
    const double dy = y > cy ? y - cy : cy - y;
    return x >= x0 && x <= tailEnd && dy <= (tailEnd - x) * 0.9;
}

// Up to three fish side by side. Only the first count entries are looked at; the rest are padding.
struct FishSet {
    double x0[3];
    double len[3];
    int count;
};

constexpr bool inAny(const FishSet& s, int x, int y) {
    for (int i = 0; i < s.count; i++)
        if (inFish(x, y, s.x0[i], s.len[i])) return true;
    return false;
}

constexpr U8 fishes(const FishSet& s, int x, int y) {
    if (!inAny(s, x, y)) return T;
    // A fish pixel with at least one of its four neighbours outside is outline. The neighbours may
    // lie a pixel beyond the picture, which is fine because inAny calculates a shape and reads no
    // array.
    const bool bEdge =
        !inAny(s, x - 1, y) || !inAny(s, x + 1, y) || !inAny(s, x, y - 1) || !inAny(s, x, y + 1);
    return bEdge ? K : W;
}

// Positions leave 2 pixels between fish: 1 + 12 ends at 13 with the next at 15, 15 + 18 ends at 33
// with the next at 35, and the last ends at 59 of 60.
constexpr FishSet kAll = {{1, 15, 35}, {12, 18, 24}, 3};
// Centred like the sets below it: 8 pixels are free before the first fish, and the second ends at
// 28 + 24 = 52, leaving 8 after it.
constexpr FishSet kMediumLarge = {{8, 28, 0}, {18, 24, 0}, 2};
constexpr FishSet kLarge = {{18, 0, 0}, {24, 0, 0}, 1};
constexpr FishSet kOne = {{21, 0, 0}, {18, 0, 0}, 1};

// One fish struck through: no alarm.
constexpr U8 fishOff(int x, int y) {
    // The stroke is tested first so that it lies over the fish. It climbs from row 21 at x = 16 to
    // row 1 at x = 43, three rows thick.
    if (x >= 16 && x <= 43 && iabs((x - 16) * (kAlarmH - 4) / 27 - (kAlarmH - 3 - y)) <= 1) return R;
    return fishes(kOne, x, y);
}

constexpr auto kSensitivity = draw<kSide, kSide>(sensitivity);
constexpr auto kChartSpeed = draw<kSide, kSide>(chartSpeed);
constexpr auto kPalette = draw<kSide, kSide>(palette);
constexpr auto kBottomLock = draw<kSide, kSide>(bottomLock);
// draw takes a rule of x and y only, so rules with a further argument are bound through a lambda.
constexpr auto kUpperRange = draw<kSide, kSide>([](int x, int y) { return rangeEdge(x, y, true); });
constexpr auto kLowerRange = draw<kSide, kSide>([](int x, int y) { return rangeEdge(x, y, false); });
constexpr auto kSideView = draw<kSide, kSide>(sideView);
constexpr auto kRange = draw<kSide, kSide>(range);
constexpr auto kEnhance = draw<kSide, kSide>(enhance);
constexpr auto kFishOff = draw<kAlarmW, kAlarmH>(fishOff);
constexpr auto kFishAll = draw<kAlarmW, kAlarmH>([](int x, int y) { return fishes(kAll, x, y); });
constexpr auto kFishMediumLarge =
    draw<kAlarmW, kAlarmH>([](int x, int y) { return fishes(kMediumLarge, x, y); });
constexpr auto kFishLarge = draw<kAlarmW, kAlarmH>([](int x, int y) { return fishes(kLarge, x, y); });

// The pointer carries no size: w and h must be those the array was drawn with.
constexpr ICON icon(const U8* data, S32 w, S32 h) {
    return {data, &kTransparent, w, h, ICON_TRANSPARENT_COLOR};
}

// Palette thumbnails: a frame around the background, then the levels from weakest to strongest
// left to right through three stops.
struct Rgb {
    U8 r, g, b;
};

// The gradient runs from weak through middle to strong; background fills the strip to its left.
struct Stops {
    Rgb background, weak, middle, strong;
};

constexpr Rgb kBlack = {0, 0, 0}, kWhite = {255, 255, 255};

// "SSPL" 1 to 22: 8 to 14 are 1 to 7 on a light background; 20 to 22 are the flasher ones.
constexpr Stops k2DStops[S_SONAR_ICONS_2D_PALETTES] = {
    {kBlack, {0, 60, 200}, {250, 220, 0}, {230, 0, 0}},
    {kBlack, {40, 40, 40}, {160, 160, 160}, kWhite},
    {kBlack, {0, 80, 160}, {0, 200, 200}, kWhite},
    {kBlack, {60, 30, 0}, {200, 120, 0}, {255, 230, 120}},
    {kBlack, {0, 60, 0}, {0, 180, 60}, {220, 255, 120}},
    {{0, 0, 60}, {0, 120, 255}, {255, 255, 0}, {255, 0, 0}},
    {kBlack, {80, 0, 120}, {255, 0, 160}, kWhite},
    {kWhite, {0, 60, 200}, {250, 220, 0}, {230, 0, 0}},
    {kWhite, {200, 200, 200}, {110, 110, 110}, kBlack},
    {kWhite, {0, 80, 160}, {0, 200, 200}, {0, 40, 80}},
    {kWhite, {60, 30, 0}, {200, 120, 0}, {120, 40, 0}},
    {kWhite, {0, 60, 0}, {0, 180, 60}, {0, 90, 0}},
    {kWhite, {0, 120, 255}, {255, 255, 0}, {255, 0, 0}},
    {kWhite, {80, 0, 120}, {255, 0, 160}, {60, 0, 60}},
    {kWhite, {160, 160, 160}, {80, 80, 80}, kBlack},
    {{230, 230, 200}, {120, 90, 40}, {200, 80, 0}, {90, 0, 0}},
    {{200, 220, 255}, {0, 0, 200}, {0, 160, 0}, {200, 0, 0}},
    {kBlack, {0, 40, 120}, {120, 0, 160}, {255, 120, 0}},
    {kWhite, {0, 0, 255}, {0, 200, 0}, {255, 0, 0}},
    {kBlack, {0, 160, 0}, {255, 255, 0}, {255, 0, 0}},
    {kWhite, {0, 160, 0}, {255, 255, 0}, {255, 0, 0}},
    {kBlack, {0, 120, 255}, kWhite, {255, 0, 0}},
};

// "SSSC" and "SDSC" 1 to 12; the imaging pictures have no separate background.
constexpr Stops kImagingStops[S_SONAR_ICONS_IMAGING_PALETTES] = {
    {kBlack, kBlack, {180, 90, 0}, {255, 230, 150}},
    {{0, 0, 40}, {0, 0, 40}, {0, 110, 220}, {220, 240, 255}},
    {kBlack, kBlack, {128, 128, 128}, kWhite},
    {kWhite, kWhite, {128, 128, 128}, kBlack},
    {{0, 20, 0}, {0, 20, 0}, {0, 160, 60}, {200, 255, 160}},
    {{30, 10, 0}, {30, 10, 0}, {140, 70, 20}, {255, 200, 120}},
    {kBlack, kBlack, {200, 0, 0}, {255, 255, 0}},
    {{20, 0, 0}, {20, 0, 0}, {190, 80, 40}, {255, 200, 170}},
    {{0, 20, 30}, {0, 20, 30}, {0, 170, 170}, {220, 255, 255}},
    {{10, 0, 20}, {10, 0, 20}, {130, 40, 180}, {240, 200, 255}},
    {{0, 0, 100}, {0, 0, 100}, {0, 200, 0}, {255, 0, 0}},
    {{255, 240, 210}, {255, 240, 210}, {170, 120, 60}, {60, 30, 0}},
};

constexpr S32 kThumbW = S_SONAR_ICONS_THUMBNAIL_WIDTH, kThumbH = S_SONAR_ICONS_THUMBNAIL_HEIGHT;
// Four bytes per pixel, 64 * 32 * 4 = 8192 bytes for each thumbnail.
constexpr size_t kThumbBytes = (size_t)kThumbW * kThumbH * 4;
constexpr S32 kBackgroundColumns = 12;  // left of the gradient

U8 blend(U8 a, U8 b, S32 num, S32 den) {
    // Weighted mean rounded to nearest, exactly a at num = 0 and exactly b at num = den. Blending
    // 0 and 255 with 12 of 24 gives (3060 + 12) / 24 = 128. The divisor den must not be 0.
    return (U8)((a * (den - num) + b * num + den / 2) / den);
}

Rgb level(const Stops& s, S32 i, S32 n) {
    // Splits the n steps at the middle stop. With n = 50, half is 24: i = 0 gives weak, 24 gives
    // middle, 25 is 1/25 of the way on, and 49 gives strong. Both divisors stay above 0 only for n
    // of 3 or more.
    const S32 half = (n - 1) / 2;
    const Rgb& a = i <= half ? s.weak : s.middle;
    const Rgb& b = i <= half ? s.middle : s.strong;
    const S32 num = i <= half ? i : i - half, den = i <= half ? half : n - 1 - half;
    return {blend(a.r, b.r, num, den), blend(a.g, b.g, num, den), blend(a.b, b.b, num, den)};
}

void paint(U8* px, const Stops& s) {
    // Columns left for the gradient, 64 - 2 - 12 = 50. Column 0 is frame, 1 to 12 background, 13
    // to 62 levels 0 to 49, and 63 frame again.
    const S32 n = kThumbW - 2 - kBackgroundColumns;
    for (S32 y = 0; y < kThumbH; y++)
        for (S32 x = 0; x < kThumbW; x++) {
            const bool bFrame = x == 0 || y == 0 || x == kThumbW - 1 || y == kThumbH - 1;
            const Rgb c =
                bFrame ? Rgb{128, 128, 128}
                       : (x <= kBackgroundColumns ? s.background : level(s, x - 1 - kBackgroundColumns, n));
            U8* p = px + ((size_t)y * kThumbW + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
}

struct Thumbnails {
    U8 px2D[S_SONAR_ICONS_2D_PALETTES][kThumbBytes];
    U8 pxImaging[S_SONAR_ICONS_IMAGING_PALETTES][kThumbBytes];
    // Both stop tables are constant data, so they are ready whenever this constructor runs.
    Thumbnails() {
        for (U32 i = 0; i < S_SONAR_ICONS_2D_PALETTES; i++) paint(px2D[i], k2DStops[i]);
        for (U32 i = 0; i < S_SONAR_ICONS_IMAGING_PALETTES; i++) paint(pxImaging[i], kImagingStops[i]);
    }
};

// The ICONs below take only addresses inside this object, so they don't depend on when it is
// painted; code that reads the pixels does.
const Thumbnails s_thumbnails;

constexpr ICON thumbnail(const U8* px) {
    // No transparent colour is given, since these are full RGBA pixels and paint makes each one
    // opaque.
    return {px, nullptr, kThumbW, kThumbH, ICON_PNG_IMAGE32};
}

}  // namespace

// These const objects are visible to other sources only because the included header declares them
// extern; a namespace-level const is otherwise private to its source.
const ICON Sonar_Sensitivity_icon = icon(kSensitivity.data(), kSide, kSide);
const ICON Sonar_ChartSpeed_icon = icon(kChartSpeed.data(), kSide, kSide);
const ICON Sonar_Palette_icon = icon(kPalette.data(), kSide, kSide);
const ICON Sonar_BottomLock_icon = icon(kBottomLock.data(), kSide, kSide);
const ICON Sonar_UpperRange_icon = icon(kUpperRange.data(), kSide, kSide);
const ICON Sonar_LowerRange_icon = icon(kLowerRange.data(), kSide, kSide);
const ICON Sonar_SideView_icon = icon(kSideView.data(), kSide, kSide);
const ICON Sonar_Range_icon = icon(kRange.data(), kSide, kSide);
const ICON Sonar_Enhance_icon = icon(kEnhance.data(), kSide, kSide);

const ICON Sonar_FishAlarmOff_icon = icon(kFishOff.data(), kAlarmW, kAlarmH);
const ICON Sonar_FishAlarmAll_icon = icon(kFishAll.data(), kAlarmW, kAlarmH);
const ICON Sonar_FishAlarmMediumLarge_icon = icon(kFishMediumLarge.data(), kAlarmW, kAlarmH);
const ICON Sonar_FishAlarmLarge_icon = icon(kFishLarge.data(), kAlarmW, kAlarmH);

// Index i is palette number i + 1. The array length comes from the constant, so if that is raised
// without adding entries here and in k2DStops, the list still compiles and its last elements are
// left zeroed.
#define THUMB_2D(i) thumbnail(s_thumbnails.px2D[i])
const ICON Sonar_2DPalette_Thumbnails[S_SONAR_ICONS_2D_PALETTES] = {
    THUMB_2D(0),  THUMB_2D(1),  THUMB_2D(2),  THUMB_2D(3),  THUMB_2D(4),  THUMB_2D(5),
    THUMB_2D(6),  THUMB_2D(7),  THUMB_2D(8),  THUMB_2D(9),  THUMB_2D(10), THUMB_2D(11),
    THUMB_2D(12), THUMB_2D(13), THUMB_2D(14), THUMB_2D(15), THUMB_2D(16), THUMB_2D(17),
    THUMB_2D(18), THUMB_2D(19), THUMB_2D(20), THUMB_2D(21),
};
#undef THUMB_2D

// Same scheme over the imaging thumbnails; this list and kImagingStops must grow together with
// their constant.
#define THUMB_IMAGING(i) thumbnail(s_thumbnails.pxImaging[i])
const ICON Sonar_ImagingPalette_Thumbnails[S_SONAR_ICONS_IMAGING_PALETTES] = {
    THUMB_IMAGING(0), THUMB_IMAGING(1), THUMB_IMAGING(2),  THUMB_IMAGING(3),
    THUMB_IMAGING(4), THUMB_IMAGING(5), THUMB_IMAGING(6),  THUMB_IMAGING(7),
    THUMB_IMAGING(8), THUMB_IMAGING(9), THUMB_IMAGING(10), THUMB_IMAGING(11),
};
#undef THUMB_IMAGING

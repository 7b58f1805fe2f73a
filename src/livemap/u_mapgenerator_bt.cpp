// The bottom-hardness and vegetation overlay: the two colour tables with their palettes and a
// 1024 x 1024 image of one byte per grid cell, the colour entry in eighths (8 x (entry + 2) plus
// eighths towards the next), so that the blitter blends between neighbouring colours.

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <iterator>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_internal.h"
#include "livemap/u_mapgenerator_overlay.h"

// Prepares the bottom overlay's colours and turns the bottom cells of the shared grid into its
// image. MAPGENERATOR_vInitBTPalettes has to fill the palette lists first; the two palette
// updaters then pass the chosen list through build, which sets the shared table of that layer and
// the overlay's own premultiplied colours. U_MAPGENERATOR_bUpdateBTBuffer drives the rest: it
// compares settings and the grid's sequence number with what it last used, then redraws everything
// or just the last changed range. The shared tables hold the latest build for their layer,
// whichever overlay asked for it.
Union_CLR m_BTBHColor[32], m_BTVegColor[32];
// The active number counts the transparent entry that follows the colours, so it is one more than
// the transparent index: 20 colours give 21 and 20.
S32 s32BTBHActiveColorNumber, s32BTBHTransparentColorIndex;
S32 s32BTVegActiveColorNumber, s32BTvegTransparentColorIndex;
double m_dBTBHTransparency = 1.0, m_dBTVegTransparency = 1.0;

namespace {

// Entry 0 is used at the minimum of the range setting and later entries towards the maximum, so
// the order of the rows is the scale itself.
const MAPGENERATOR_RGB kQzpcRedReversedBH[] = {{250, 0, 200}, {200, 0, 150},  {150, 0, 150},   {120, 0, 150},
                                               {75, 0, 150},  {0, 0, 150},    {0, 0, 200},     {0, 50, 225},
                                               {0, 100, 225}, {0, 140, 255},  {0, 175, 255},   {0, 200, 255},
                                               {0, 225, 255}, {50, 255, 200}, {150, 255, 100}, {200, 255, 50},
                                               {255, 255, 0}, {255, 200, 0},  {255, 150, 0},   {255, 100, 0}};
const MAPGENERATOR_RGB kQzpcYellowReversedBH[] = {
    {0, 50, 175},    {0, 50, 225},   {0, 75, 255},  {0, 115, 255},  {0, 150, 255},
    {0, 190, 255},   {0, 225, 255},  {0, 255, 255}, {50, 255, 200}, {100, 255, 150},
    {150, 255, 100}, {200, 255, 50}, {255, 255, 0}, {255, 225, 0},  {255, 200, 0},
    {255, 175, 0},   {255, 150, 0},  {225, 125, 0}, {200, 100, 0},  {175, 75, 0}};
const MAPGENERATOR_RGB kBtDefaultReversedBH[] = {
    {0, 255, 255}, {0, 223, 255}, {0, 201, 255}, {0, 181, 209}, {0, 158, 147}, {0, 175, 123}, {0, 190, 100},
    {0, 202, 73},  {0, 212, 50},  {92, 221, 16}, {145, 233, 0}, {194, 245, 0}, {251, 255, 0}, {255, 249, 0},
    {255, 225, 0}, {255, 196, 0}, {255, 163, 0}, {255, 129, 0}, {240, 87, 0},  {208, 27, 0}};
// With 31 colours this list is longer than the 29 that build keeps, so its first two rows, at the
// low end, are not drawn. The same goes for the next two lists.
const MAPGENERATOR_RGB kZvlSonarPalette1ReversedBH[] = {
    {0, 255, 255}, {0, 239, 255}, {0, 223, 255}, {0, 207, 255}, {0, 191, 255}, {0, 175, 255}, {0, 159, 255},
    {0, 143, 255}, {0, 127, 255}, {0, 111, 255}, {0, 79, 255},  {0, 63, 255},  {0, 47, 255},  {0, 31, 255},
    {0, 16, 255},  {0, 0, 240},   {0, 0, 220},   {0, 0, 200},   {30, 0, 180},  {60, 0, 160},  {90, 0, 140},
    {120, 0, 120}, {150, 0, 100}, {150, 0, 80},  {150, 0, 60},  {150, 0, 40},  {125, 0, 20},  {100, 0, 0},
    {75, 0, 0},    {57, 0, 0},    {0, 0, 0}};
const MAPGENERATOR_RGB kZvlSonarPalette2ReversedBH[] = {
    {1, 255, 255}, {0, 255, 240}, {1, 255, 230}, {0, 255, 220}, {0, 255, 210}, {1, 255, 200}, {0, 255, 180},
    {1, 255, 160}, {1, 255, 140}, {0, 240, 121}, {0, 220, 100}, {0, 200, 79},  {1, 190, 61},  {1, 181, 39},
    {0, 170, 20},  {0, 160, 0},   {20, 130, 10}, {40, 120, 21}, {61, 101, 30}, {80, 80, 40},  {100, 50, 50},
    {120, 20, 50}, {141, 0, 51},  {130, 1, 40},  {115, 0, 40},  {99, 0, 40},   {86, 0, 30},   {70, 0, 30},
    {56, 0, 30},   {41, 0, 21},   {25, 0, 20}};
const MAPGENERATOR_RGB kZvlSonarPalette3ReversedBH[] = {
    {1, 0, 150},   {0, 50, 200},  {0, 75, 225},  {0, 75, 255},  {0, 100, 255}, {1, 125, 255},  {0, 150, 255},
    {0, 175, 255}, {1, 200, 255}, {0, 225, 242}, {1, 255, 255}, {1, 255, 225}, {1, 255, 200},  {0, 255, 175},
    {0, 255, 150}, {0, 255, 125}, {24, 255, 99}, {50, 255, 76}, {75, 225, 65}, {101, 199, 55}, {100, 176, 45},
    {99, 150, 36}, {99, 125, 25}, {125, 125, 1}, {124, 100, 0}, {125, 70, 0},  {126, 50, 1},   {125, 25, 0},
    {126, 0, 0},   {100, 0, 0},   {76, 0, 1}};
// The vegetation lists have 23 colours apiece, which stays below the cut to 29.
const MAPGENERATOR_RGB kNewVegColor1[] = {
    {0, 94, 0},  {0, 97, 0},  {0, 100, 0}, {0, 103, 0}, {0, 111, 0}, {0, 119, 0}, {0, 127, 0}, {0, 135, 0},
    {0, 143, 0}, {0, 151, 0}, {0, 159, 0}, {0, 167, 0}, {0, 175, 0}, {0, 183, 0}, {0, 191, 0}, {0, 199, 0},
    {0, 207, 0}, {0, 215, 0}, {0, 223, 0}, {0, 231, 0}, {0, 239, 0}, {0, 247, 0}, {0, 255, 0}};
const MAPGENERATOR_RGB kNewVegColor2[] = {
    {79, 94, 0},   {87, 97, 0},   {95, 100, 0},  {103, 103, 0}, {111, 111, 0}, {119, 119, 0},
    {127, 127, 0}, {135, 135, 0}, {143, 143, 0}, {151, 151, 0}, {159, 159, 0}, {167, 167, 0},
    {175, 175, 0}, {183, 183, 0}, {191, 191, 0}, {199, 199, 0}, {207, 207, 0}, {215, 215, 0},
    {223, 223, 0}, {231, 231, 0}, {239, 239, 0}, {247, 247, 0}, {255, 255, 0}};
const MAPGENERATOR_RGB kNewVegColor3[] = {
    {0, 79, 79},   {0, 87, 87},   {0, 95, 95},   {0, 103, 103}, {0, 111, 111}, {0, 119, 119},
    {0, 127, 127}, {0, 135, 135}, {0, 143, 143}, {0, 151, 151}, {0, 159, 159}, {0, 167, 167},
    {0, 175, 175}, {0, 183, 183}, {0, 191, 191}, {0, 199, 199}, {0, 207, 207}, {0, 215, 215},
    {0, 223, 223}, {0, 231, 231}, {0, 239, 239}, {0, 247, 247}, {0, 255, 255}};
const MAPGENERATOR_RGB kNewVegColor4[] = {
    {133, 75, 0},   {131, 85, 0},   {129, 95, 0},   {127, 115, 0},  {125, 125, 0},   {123, 135, 0},
    {121, 145, 0},  {119, 155, 0},  {117, 165, 0},  {115, 175, 0},  {113, 185, 0},   {111, 195, 0},
    {109, 205, 0},  {107, 210, 70}, {105, 215, 90}, {103, 220, 95}, {101, 225, 100}, {75, 230, 105},
    {50, 235, 110}, {24, 240, 120}, {0, 245, 130},  {0, 250, 140},  {0, 254, 150}};
const MAPGENERATOR_RGB kNewVegColor5[] = {
    {183, 130, 0}, {175, 135, 0}, {167, 140, 0}, {159, 145, 0}, {151, 150, 0}, {143, 155, 0},
    {135, 160, 0}, {127, 165, 0}, {119, 170, 0}, {111, 175, 0}, {103, 180, 0}, {95, 185, 0},
    {87, 190, 0},  {79, 195, 0},  {71, 200, 0},  {63, 205, 0},  {60, 210, 0},  {57, 215, 0},
    {54, 220, 0},  {51, 225, 0},  {48, 230, 0},  {45, 235, 0},  {0, 240, 0}};
const MAPGENERATOR_RGB kNewVegColor6[] = {
    {0, 170, 210},  {5, 160, 200},  {10, 150, 190}, {20, 140, 180}, {30, 130, 170}, {40, 120, 160},
    {50, 110, 150}, {60, 100, 140}, {70, 100, 130}, {66, 100, 70},  {65, 110, 0},   {64, 120, 10},
    {62, 130, 20},  {50, 140, 30},  {40, 150, 40},  {20, 160, 50},  {0, 170, 60},   {0, 180, 70},
    {0, 190, 80},   {0, 200, 90},   {0, 210, 100},  {0, 220, 110},  {0, 240, 120}};
const MAPGENERATOR_RGB kNewVegColor7[] = {
    {120, 124, 75}, {110, 126, 70}, {100, 128, 65}, {90, 130, 60}, {80, 132, 55}, {70, 134, 50},
    {60, 136, 45},  {50, 138, 40},  {40, 140, 35},  {30, 142, 30}, {20, 144, 25}, {10, 146, 20},
    {0, 150, 15},   {10, 154, 10},  {20, 158, 5},   {30, 162, 0},  {40, 168, 0},  {50, 175, 0},
    {60, 185, 0},   {70, 200, 0},   {80, 215, 0},   {90, 230, 0},  {100, 245, 0}};

// One row per selectable palette; the bounds 6 and 7 used when a palette is chosen must match
// these sizes. 32 entries leave room for 31 colours and the end marker that build looks for.
Union_CLR s_Hardness[6][32], s_Veg[7][32];

// Settings are kept within this before they become grid units, so that S32 cannot overflow.
constexpr S64 kSettingLimit = 100000000;

// A setting held to 100000000 becomes at most 1000000000 tenths, which leaves S32 room for the
// margin of two colours that is later taken off the minimum.
S64 held(S64 v) {
    return std::max(-kSettingLimit, std::min(kSettingLimit, v));
}

// One layer's table from a palette list: at most `limit` colours, cut to the last 29.
struct Layer {
    // Needs room for `limit` entries, because the whole list is copied in before it is cut.
    Union_CLR* table;
    // Both are written on each build, even when the list turns out to be unusable.
    S32 *active, *transparent;
    // Receives the transparency after it has been brought into 0 to 1.
    double* stored;
    int limit;
    const char *cutMessage, *wrongMessage;
};

// Copies list p into the layer's table, cuts it, appends the transparent entry and applies the
// transparency. A null pdOverlayTransparency means opaque; a null o updates the shared table only.
void build(const Layer& L, const Union_CLR* p, double* pdOverlayTransparency, BT_OVERLAY* o) {
    int n = 0;
    while (n < L.limit && p[n].u32Color != MAPGENERATOR_COLOR_END) {
        L.table[n] = p[n];
        L.table[n].rgba.a = 255;
        n++;
    }
    // Reaching the limit means no end marker was found, so the list is treated as having no
    // colours.
    if (n == L.limit) n = 0;
    // 29 is the most that fits the one-byte image: the transparent byte is 8 x (29 + 2) = 248,
    // while 30 colours would need 256 and wrap to 0.
    if (n > 29) {
        const int cut = n - 29;
        // Ascending order matters because source and target overlap: each entry is read before it
        // is overwritten. With 31 colours, entry 2 moves to 0 and entry 30 to 28.
        for (int k = 0; k < 29; k++) L.table[k] = L.table[k + cut];
        printf(L.cutMessage, cut, 29);
        n = 29;
    }
    if (n == 0) printf(L.wrongMessage, 0);
    *L.transparent = n;
    // Entry n is the transparent one; the alpha loop below stops before it, so it stays 0.
    L.table[n].u32Color = 0;
    *L.active = n + 1;
    U8 alpha = 255;
    *L.stored = 1.0;
    if (pdOverlayTransparency) {
        // The scale runs the opposite way to the name: 1 is opaque and 0 invisible. A value of 0.5
        // gives alpha 127.
        const double t = *pdOverlayTransparency;
        if (t < 0) {
            alpha = 0, *L.stored = 0.0;
        } else if (t > 1 || t != t) {
            // t != t catches NaN, which fails both range comparisons and would otherwise reach the
            // cast to U8.
            alpha = 255, *L.stored = 1.0;
        } else {
            alpha = (U8)(t * 255), *L.stored = t;
        }
    }
    for (int i = 0; i < n; i++) L.table[i].rgba.a = alpha;
    if (!o) return;
    for (int i = 0; i < n; i++) {
        // The overlay's copy is premultiplied, unlike the shared table, which keeps full colours
        // beside their alpha: red 200 at alpha 127 becomes 99.
        o->BTColor[i].rgba.r = (U8)(L.table[i].rgba.r * alpha / 255);
        o->BTColor[i].rgba.g = (U8)(L.table[i].rgba.g * alpha / 255);
        o->BTColor[i].rgba.b = (U8)(L.table[i].rgba.b * alpha / 255);
    }
    o->s32BTActiveColorNumber = n + 1;
    o->s32BTTransparentColorIndex = n;
    // Alpha 249 and above is reported as 256; lower values pass unchanged, so 0.5 gives 127.
    o->u16BTTransparency = alpha >= 249 ? 256 : alpha;
}

}  // namespace

// Palettes are numbered from 1; any other number, such as 0 or 7, selects the first. The constant
// lists are passed at their uncut length, so this does not depend on the filled palette rows.
U32 U_MAPGENERATOR_u32HardnessPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max) {
    struct L {
        const MAPGENERATOR_RGB* p;
        U32 n;
    };
    // Keep this order the same as in MAPGENERATOR_vInitBTPalettes, or a palette number would list
    // other colours than it draws.
    static constexpr L kHardness[] = {{kQzpcRedReversedBH, std::size(kQzpcRedReversedBH)},
                                      {kQzpcYellowReversedBH, std::size(kQzpcYellowReversedBH)},
                                      {kBtDefaultReversedBH, std::size(kBtDefaultReversedBH)},
                                      {kZvlSonarPalette1ReversedBH, std::size(kZvlSonarPalette1ReversedBH)},
                                      {kZvlSonarPalette2ReversedBH, std::size(kZvlSonarPalette2ReversedBH)},
                                      {kZvlSonarPalette3ReversedBH, std::size(kZvlSonarPalette3ReversedBH)}};
    const L& l = kHardness[s32Palette >= 1 && s32Palette <= 6 ? s32Palette - 1 : 0];
    return MAPGENERATOR_u32Colours(l.p, l.n, pu32Colours, u32Max);
}

// Works like the hardness variant, with numbers 1 to 7.
U32 U_MAPGENERATOR_u32VegetationPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max) {
    struct L {
        const MAPGENERATOR_RGB* p;
        U32 n;
    };
    static constexpr L kVegetation[] = {
        {kNewVegColor1, std::size(kNewVegColor1)}, {kNewVegColor2, std::size(kNewVegColor2)},
        {kNewVegColor3, std::size(kNewVegColor3)}, {kNewVegColor4, std::size(kNewVegColor4)},
        {kNewVegColor5, std::size(kNewVegColor5)}, {kNewVegColor6, std::size(kNewVegColor6)},
        {kNewVegColor7, std::size(kNewVegColor7)}};
    const L& l = kVegetation[s32Palette >= 1 && s32Palette <= 7 ? s32Palette - 1 : 0];
    return MAPGENERATOR_u32Colours(l.p, l.n, pu32Colours, u32Max);
}

// Must run before either palette updater, since they read these rows.
void MAPGENERATOR_vInitBTPalettes(void) {
    MAPGENERATOR_vFillPalette(s_Hardness[0], kQzpcRedReversedBH);
    MAPGENERATOR_vFillPalette(s_Hardness[1], kQzpcYellowReversedBH);
    MAPGENERATOR_vFillPalette(s_Hardness[2], kBtDefaultReversedBH);
    MAPGENERATOR_vFillPalette(s_Hardness[3], kZvlSonarPalette1ReversedBH);
    MAPGENERATOR_vFillPalette(s_Hardness[4], kZvlSonarPalette2ReversedBH);
    MAPGENERATOR_vFillPalette(s_Hardness[5], kZvlSonarPalette3ReversedBH);
    MAPGENERATOR_vFillPalette(s_Veg[0], kNewVegColor1);
    MAPGENERATOR_vFillPalette(s_Veg[1], kNewVegColor2);
    MAPGENERATOR_vFillPalette(s_Veg[2], kNewVegColor3);
    MAPGENERATOR_vFillPalette(s_Veg[3], kNewVegColor4);
    MAPGENERATOR_vFillPalette(s_Veg[4], kNewVegColor5);
    MAPGENERATOR_vFillPalette(s_Veg[5], kNewVegColor6);
    MAPGENERATOR_vFillPalette(s_Veg[6], kNewVegColor7);
}

// Without an overlay the first hardness palette is built opaque into the shared table.
void U_MAPGENERATOR_vUpdateBTBHColorPallette(BT_OVERLAY* o) {
    const int k = o ? o->m_s32BTBHColorPalette : 0;
    const Union_CLR* p = s_Hardness[k >= 1 && k <= 6 ? k - 1 : 0];
    build(Layer{m_BTBHColor, &s32BTBHActiveColorNumber, &s32BTBHTransparentColorIndex, &m_dBTBHTransparency,
                32, "bt palette decimated, nremoved: %d, %d\n", "bh color setup was wrong!! %d\n"},
          p, o ? &o->m_dBTBHTransparency : nullptr, o);
}

void U_MAPGENERATOR_vUpdateBTVegColorPallette(BT_OVERLAY* o) {
    const int k = o ? o->m_s32BTVegColorPalette : 0;
    // Without an overlay the default palette is used here, not the first vegetation list.
    const Union_CLR* p = !o ? MAPGENERATOR_pBtDefaultPalette() : s_Veg[k >= 1 && k <= 7 ? k - 1 : 0];
    build(
        Layer{m_BTVegColor, &s32BTVegActiveColorNumber, &s32BTvegTransparentColorIndex, &m_dBTVegTransparency,
              31, "veg palette decimated, nremoved: %d, %d\n", "BT VEG color setup was wrong!! %d\n"},
        p, o ? &o->m_dBTVegTransparency : nullptr, o);
}

// Type 1 is hardness and any other value vegetation. These three getters answer from the shared
// tables, not from the overlay's own copy.
int U_MAPGENERATOR_s32GetBTActiveColorNum(const BT_OVERLAY* o) {
    return o->s32BtType == 1 ? s32BTBHActiveColorNumber : s32BTVegActiveColorNumber;
}

int U_MAPGENERATOR_s32GetBTTransparencyColorIndex(const BT_OVERLAY* o) {
    return o->s32BtType == 1 ? s32BTBHTransparentColorIndex : s32BTvegTransparentColorIndex;
}

Union_CLR* U_MAPGENERATOR_pGetBTColor(const BT_OVERLAY* o) {
    return o->s32BtType == 1 ? m_BTBHColor : m_BTVegColor;
}

// The overlay keeps the caller's pointer, so the memory must hold BT_OVERLAY_SIZE squared bytes
// and outlive its use here. On a null argument nothing is set.
void U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* o, char* pBtData) {
    if (!o || !pBtData) return;
    o->ps32BtBuffer = reinterpret_cast<U8*>(pBtData);
    // Each in-use twin starts different from its setting, so the first update with a valid layer
    // is a full redraw whatever the sequence number holds.
    o->s32BtType = 1, o->s32BtTypeInUse = 0;
    o->m_dBTBHTransparency = o->m_dBTVegTransparency = 1.0;
    o->m_dBTBHTransparencyInUse = o->m_dBTVegTransparencyInUse = 0.0;
    o->m_s32BTBHMinRange = o->m_s32BTBHMaxRange = o->m_s32BTVegMinRange = o->m_s32BTVegMaxRange = 1;
    o->m_s32BTBHMinRangeInUse = o->m_s32BTBHMaxRangeInUse = o->m_s32BTVegMinRangeInUse =
        o->m_s32BTVegMaxRangeInUse = 99;
    o->m_s32BTBHColorPalette = o->m_s32BTVegColorPalette = 0;
    o->m_s32BTBHColorPaletteInUse = o->m_s32BTVegColorPaletteInUse = 99;
}

// Maps a bottom value in tenths to an image byte. With 20 colours and a range of 0 to 1000,
// m_s32RangeMin0 is -100: value 0 gives 100 x 160 / 1000 = 16, which is entry 0, and 500 gives 96,
// entry 10.
U8 U_MAPGENERATOR_u8GetBTColorIndexF(const BT_OVERLAY* o, S32 v) {
    const S64 n = o->s32BTTransparentColorIndex;
    // Values below the two-colour margin under the minimum get the transparent byte.
    if (v < o->m_s32RangeMin0) return (U8)(8 * (n + 2));
    if (v < o->m_s32RangeMaxTop)
        return (U8)(((S64)v - o->m_s32RangeMin0) * 8 * n / ((S64)o->m_s32RangeMax - o->m_s32RangeMin));
    // The top is held one below the transparent byte, 175 against 176 with 20 colours, so that
    // high values do not vanish.
    return (U8)(8 * n + 15);
}

namespace {

// Compares one layer's four settings with their twins and takes them when they differ.
bool layerChanged(double& t, double& tUse, int& mn, int& mnUse, int& mx, int& mxUse, int& p, int& pUse) {
    // The twins change only on a difference, and all together, so one change is reported once.
    if (t == tUse && mn == mnUse && mx == mxUse && p == pUse) return false;
    tUse = t, mnUse = mn, mxUse = mx, pUse = p;
    return true;
}

}  // namespace

// FALSE means there is no buffer or no valid bottom layer; TRUE means the image can be shown, even
// if this call left it as it was.
BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* o, BOOLEAN bFrequentUpdate) {
    if (!o || !o->ps32BtBuffer) return FALSE;
    BOOLEAN layer;
    {
        // The lock covers just this read and ends with the block, so the clearing below does not
        // hold up the grid.
        MAPGENERATOR_GridLock lock;
        layer = QZShmGrid.bValidBT;
    }
    if (!layer) {
        const S32 n = o->s32BtType == 1 ? s32BTBHTransparentColorIndex : s32BTvegTransparentColorIndex;
        memset(o->ps32BtBuffer, (U8)(8 * (n + 2)), (size_t)BT_OVERLAY_SIZE * BT_OVERLAY_SIZE);
        o->bValidBT = FALSE;
        // No type is in use now, so when the layer returns, a non-zero type forces a full redraw.
        o->s32BtTypeInUse = 0;
        return FALSE;
    }
    // Leaves before anything is compared, so changed settings and new grid data stay pending for
    // the next ordinary call.
    if (bFrequentUpdate) return TRUE;

    MAPGENERATOR_GridLock lock;
    bool full = false;
    if (o->s32BtType != o->s32BtTypeInUse) {
        o->s32BtTypeInUse = o->s32BtType;
        full = true;
    }
    const bool hardness = o->s32BtType == 1;
    // Called even when full is already set, because it also stores the twins; skipping it would
    // cause a second full redraw next time. The other layer's settings can wait, as switching type
    // redraws everything.
    if (hardness ? layerChanged(o->m_dBTBHTransparency, o->m_dBTBHTransparencyInUse, o->m_s32BTBHMinRange,
                                o->m_s32BTBHMinRangeInUse, o->m_s32BTBHMaxRange, o->m_s32BTBHMaxRangeInUse,
                                o->m_s32BTBHColorPalette, o->m_s32BTBHColorPaletteInUse)
                 : layerChanged(o->m_dBTVegTransparency, o->m_dBTVegTransparencyInUse, o->m_s32BTVegMinRange,
                                o->m_s32BTVegMinRangeInUse, o->m_s32BTVegMaxRange, o->m_s32BTVegMaxRangeInUse,
                                o->m_s32BTVegColorPalette, o->m_s32BTVegColorPaletteInUse))
        full = true;
    const U32 seq = QZShmGrid.u32SequencyNo;
    if (o->u32SequencyNoLast == seq && !full) return TRUE;
    // The last range describes one update only. From 7 to 8 it is enough; from 7 to 9 an update
    // was missed and everything is redrawn.
    if (seq > o->u32SequencyNoLast + 1) full = true;

    S32 c0, c1, r0, r1;
    if (full) {
        S64 mn, mx;
        if (hardness) {
            // Settings are in whole units and cells in tenths, hence the factor 10.
            mn = held(o->m_s32BTBHMinRange) * 10, mx = held(o->m_s32BTBHMaxRange) * 10;
            U_MAPGENERATOR_vUpdateBTBHColorPallette(o);
        } else {
            mn = held(o->m_s32BTVegMinRange) * 10, mx = held(o->m_s32BTVegMaxRange) * 10;
            U_MAPGENERATOR_vUpdateBTVegColorPallette(o);
        }
        // An empty or reversed range becomes one unit wide, 5 to 5 turning into 50 to 60 tenths,
        // which keeps the divisor in the byte mapping above zero.
        if (mn >= mx) mx = mn + 10;
        // Valid only after the palette update above, which sets this count.
        const S64 n = o->s32BTTransparentColorIndex;
        // A table without colours has no scale to spread the values over.
        const S64 min0 = n > 0 ? mn - 2 * (mx - mn) / n : mn;
        o->m_s32RangeMin = (int)mn;
        o->m_s32RangeMax = (int)mx;
        o->m_s32RangeMin0 = (int)min0;
        // The first value whose byte would reach 8 x n + 15: for 0 to 1000 and 20 colours, 1000 x
        // 175 / 160 - 100 = 993.
        o->m_s32RangeMaxTop = n > 0 ? (int)((mx - mn) * (8 * n + 15) / (8 * n) + min0) : (int)mx;
        // The drawing loop skips cells without a value, so the transparent background must be laid
        // down first.
        memset(o->ps32BtBuffer, (U8)(8 * (n + 2)), (size_t)BT_OVERLAY_SIZE * BT_OVERLAY_SIZE);
        o->bValidBT = TRUE;
        // Corner 2 is the south-west and corner 0 the north-east of the grid.
        o->dLatMin = QZShmGrid.dLat[2];
        o->dLatMax = QZShmGrid.dLat[0];
        o->dLongMin = QZShmGrid.dLong[2];
        o->dLongMax = QZShmGrid.dLong[0];
        const S16* t = QZShmGrid.s16UpdateRangeTotalInTile;
        c0 = t[0], c1 = t[1], r0 = t[2], r1 = t[3];
    } else {
        const S16* l = QZShmGrid.s16UpdateRangeLast;
        // One cell wider on each side than the last update; this can give -1 or 1025, which the
        // clamp below brings back to 0 and 1024.
        c0 = l[0] - 1, c1 = l[1] + 1, r0 = l[2] - 1, r1 = l[3] + 1;
    }
    // Number and cells are read under the same lock, so the stored number belongs to the cells
    // drawn here.
    o->u32SequencyNoLast = seq;
    c0 = std::max(0, c0), c1 = std::min(1024, c1), r0 = std::max(0, r0), r1 = std::min(1024, r1);
    S16(*bt)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentBT();
    for (S32 c = c0; c < c1; c++)
        for (S32 r = r0; r < r1; r++) {
            // The grid is indexed column first with row 0 in the north, the image row first with
            // the south on top: cell (5, 0) lands in byte 1023 x 1024 + 5.
            const S16 v = bt[c][r];
            if (v != -1)
                o->ps32BtBuffer[(size_t)(1023 - r) * BT_OVERLAY_SIZE + c] =
                    U_MAPGENERATOR_u8GetBTColorIndexF(o, v);
        }
    return TRUE;
}

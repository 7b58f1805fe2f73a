// The depth-map overlay: the named palettes and the depth colour table, the placement of the
// 1600 x 1600 window over the shared grid for the chart's scale, rotation and centre, the
// resampling of the grid into it and the colouring of every depth (shading, contours, highlight
// band, shallow water), with the depth labels refreshed inside the update.

#include "livemap/u_mapgenerator_overlay.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_internal.h"
#include "runtime/u_convert.h"

// Turns the shared depth grid into a 1600 x 1600 image of colour indexes.
// U_MAPGENERATOR_bUpdateZQLBufferResample_V2 drives the work: it places the window, copies the
// changed depths into this buffer under the grid lock, resamples them to pixels, colours these
// through tables and refreshes the labels. Settings are paired with "InUse" copies, and a
// difference between them forces a full drawing. The palettes must be filled before the colour
// table is built, and an overlay must be initialised with its pixel buffer before its first
// update. The buffer is indexed [row][column], the grid [column][row].
S16 s16LatestZqlDepthBufferV2[1024][1024];

namespace {

// In this and the following lists the first colour is the shallow end: depths below the range take
// index 0, depths at or beyond its end take the last colour.
const MAPGENERATOR_RGB kTarnmarkBlue[] = {{255, 255, 255}, {242, 242, 255}, {228, 228, 255}, {215, 215, 255},
                                          {201, 201, 255}, {188, 188, 255}, {174, 174, 255}, {161, 161, 255},
                                          {148, 148, 255}, {134, 134, 255}, {121, 121, 255}, {107, 107, 255},
                                          {94, 94, 255},   {81, 81, 255},   {67, 67, 255},   {54, 54, 255},
                                          {40, 40, 255},   {27, 27, 255},   {13, 13, 255},   {0, 0, 255}};
const MAPGENERATOR_RGB kQzpcRed[] = {{255, 100, 0},  {255, 150, 0},   {255, 200, 0},  {255, 255, 0},
                                     {200, 255, 50}, {150, 255, 100}, {50, 255, 200}, {0, 225, 255},
                                     {0, 200, 255},  {0, 175, 255},   {0, 140, 255},  {0, 100, 225},
                                     {0, 50, 225},   {0, 0, 200},     {0, 0, 150},    {75, 0, 150},
                                     {120, 0, 150},  {150, 0, 150},   {200, 0, 150},  {250, 0, 200}};
const MAPGENERATOR_RGB kQzpcYellow[] = {{175, 75, 0},   {200, 100, 0},   {225, 125, 0},   {255, 150, 0},
                                        {255, 175, 0},  {255, 200, 0},   {255, 225, 0},   {255, 255, 0},
                                        {200, 255, 50}, {150, 255, 100}, {100, 255, 150}, {50, 255, 200},
                                        {0, 255, 255},  {0, 225, 255},   {0, 190, 255},   {0, 150, 255},
                                        {0, 115, 255},  {0, 75, 255},    {0, 50, 225},    {0, 50, 175}};
const MAPGENERATOR_RGB kBtDefault[] = {
    {0, 255, 255}, {0, 223, 255}, {0, 201, 255}, {0, 181, 209}, {0, 158, 147}, {0, 175, 123}, {0, 190, 100},
    {0, 202, 73},  {0, 212, 50},  {92, 221, 16}, {145, 233, 0}, {194, 245, 0}, {251, 255, 0}, {255, 249, 0},
    {255, 225, 0}, {255, 196, 0}, {255, 163, 0}, {255, 129, 0}, {240, 87, 0},  {208, 27, 0}};
const MAPGENERATOR_RGB kZvlSonarPalette1[] = {
    {0, 0, 0},     {57, 0, 0},    {75, 0, 0},    {125, 0, 20},  {150, 0, 40},  {150, 0, 60}, {150, 0, 100},
    {120, 0, 120}, {90, 0, 140},  {30, 0, 180},  {0, 0, 220},   {0, 0, 240},   {0, 31, 255}, {0, 47, 255},
    {0, 79, 255},  {0, 111, 255}, {0, 127, 255}, {0, 159, 255}, {0, 175, 255}, {0, 191, 255}};
const MAPGENERATOR_RGB kZvlSonarPalette2[] = {
    {25, 0, 20},   {41, 0, 21},   {56, 0, 30},   {86, 0, 30},   {99, 0, 40},   {115, 0, 40}, {141, 0, 51},
    {120, 20, 50}, {100, 50, 50}, {61, 101, 30}, {40, 120, 21}, {0, 160, 0},   {1, 181, 39}, {1, 190, 61},
    {0, 220, 100}, {0, 240, 121}, {1, 255, 140}, {0, 255, 180}, {1, 255, 200}, {0, 255, 210}};
const MAPGENERATOR_RGB kZvlSonarPalette3[] = {
    {76, 0, 1},    {100, 0, 0},    {126, 0, 0},   {126, 50, 1},  {125, 70, 0},  {124, 100, 0}, {99, 125, 25},
    {99, 150, 36}, {100, 176, 45}, {75, 225, 65}, {50, 255, 76}, {0, 255, 125}, {0, 255, 175}, {1, 255, 200},
    {1, 255, 255}, {0, 225, 242},  {1, 200, 255}, {0, 150, 255}, {1, 125, 255}, {0, 100, 255}};
const MAPGENERATOR_RGB kZvlSonarOriginal[] = {
    {255, 255, 0}, {255, 231, 0}, {255, 214, 0}, {231, 188, 0}, {187, 173, 0}, {147, 158, 0}, {115, 180, 0},
    {100, 190, 0}, {81, 198, 0},  {50, 212, 0},  {31, 218, 72}, {0, 233, 145}, {0, 248, 210}, {0, 255, 241},
    {0, 243, 255}, {0, 225, 255}, {0, 206, 255}, {0, 163, 255}, {0, 140, 255}, {0, 117, 255}};
const MAPGENERATOR_RGB kQmkCustom[] = {
    {255, 255, 125}, {255, 255, 75}, {255, 255, 0},  {255, 205, 0}, {255, 160, 0}, {255, 130, 0},
    {245, 125, 10},  {220, 110, 37}, {200, 100, 60}, {185, 93, 71}, {175, 90, 80}, {160, 80, 100},
    {150, 75, 110},  {125, 60, 130}, {95, 50, 160},  {70, 30, 190}, {10, 5, 250}};
// A short list gives broad bands: three colours over a range of 0 to 2400 units change at 800 and
// 1600.
const MAPGENERATOR_RGB kQmkNoaa[] = {{115, 145, 180}, {175, 190, 215}, {255, 255, 255}};
const MAPGENERATOR_RGB kQmkRedBlue[] = {
    {255, 0, 0},   {255, 50, 0},  {255, 75, 0},  {255, 100, 0}, {255, 125, 0}, {255, 150, 0}, {255, 175, 0},
    {255, 200, 0}, {255, 225, 0}, {255, 250, 0}, {215, 255, 0}, {180, 255, 0}, {130, 255, 0}, {50, 255, 0},
    {0, 225, 50},  {0, 180, 110}, {0, 120, 200}, {0, 90, 200},  {0, 60, 180},  {0, 25, 150}};
const MAPGENERATOR_RGB kQmkBrownGreen[] = {{128, 64, 64}, {128, 128, 0}, {168, 160, 11}, {255, 128, 0},
                                           {255, 255, 0}, {0, 128, 0},   {43, 213, 47}};

// These values index kLists and s_Palettes, so their order must match the order of kLists.
enum {
    TARNMARK_BLUE,
    QZPC_RED,
    QZPC_YELLOW,
    BT_DEFAULT,
    ZVL_1,
    ZVL_2,
    ZVL_3,
    ZVL_ORIGINAL,
    QMK_CUSTOM,
    QMK_NOAA,
    QMK_RED_BLUE,
    QMK_BROWN_GREEN,
    PALETTE_COUNT
};
// Stays zero until U_MAPGENERATOR_vInitColorPalette has run.
Union_CLR s_Palettes[PALETTE_COUNT][32];

// One table for the whole program: it and the indexes below describe the overlay whose colours
// were updated last. Each overlay also keeps its own indexes, and the drawing uses those.
Union_CLR m_QuarvisColor[32];
int s32QuarvisActiveColorNumber, s32QuarvisTransparentColorIndex, s32QuarvisContourColorIndex,
    s32QuarvisHighlightColorIndex, s32QuarvisHazardColorIndex;

// The two constants are reciprocals; changing one means changing the other.
constexpr double kZqlMetresPerDegree = 111177.4733520388;
constexpr double kZqlDegreesPerMetre = 8.99462786704589e-6;
constexpr S32 kSide = ZQL_OVERLAY_SIZE;
// Window reach in pixels on either side of its centre.
constexpr S32 kHalf = 799;
// Metres of a setting are kept within this, so that grid units stay well inside S32.
constexpr double kMetresLimit = 1e6;

// trunc(0.5 + metres x 80), held inside S32 for settings out of any sensible range.
S32 gridUnits(double dMetres) {
    // A grid unit is 1/80 m and the 0.5 rounds positive values: 1.5 m gives 120.5 and so 120. The
    // limit keeps the result within 80 million units either way.
    const double v = 0.5 + std::max(-kMetresLimit, std::min(kMetresLimit, dMetres)) * 80.0;
    return v == v ? (S32)v : 0;
}

// A double to S32 by truncation, held inside [lo, hi]; not-a-number gives lo.
S32 clampTrunc(double v, S32 lo, S32 hi) {
    // The test is negated because comparisons with not-a-number are false, which sends that value
    // here too. Both limits are checked before the cast, as casting a double that does not fit is
    // undefined.
    if (!(v >= lo)) return lo;
    if (v >= hi) return hi;
    return (S32)v;
}

// Alpha starts at 0; U_MAPGENERATOR_vUpdateZQLColorPallette sets it afterwards from the
// transparency setting.
Union_CLR rgb(U8 r, U8 g, U8 b) {
    Union_CLR c;
    c.rgba = {r, g, b, 0};
    return c;
}

// Guards the divisions by the contour spacing; zero, negative and non-finite values mean no
// contour lines.
bool spacingUsable(double d) {
    return std::isfinite(d) && d > 0;
}

}  // namespace

// ---- Palettes and the colour table.

namespace {

struct RgbList {
    const MAPGENERATOR_RGB* p;
    U32 n;
};
template <size_t N>
constexpr RgbList list(const MAPGENERATOR_RGB (&a)[N]) {
    static_assert(N < 32, "room for the end word");
    return RgbList{a, (U32)N};
}
// Entries stand in the order of the enum above. An array without room for the end word fails to
// compile.
constexpr RgbList kLists[PALETTE_COUNT] = {
    list(kTarnmarkBlue),     list(kQzpcRed),          list(kQzpcYellow),       list(kBtDefault),
    list(kZvlSonarPalette1), list(kZvlSonarPalette2), list(kZvlSonarPalette3), list(kZvlSonarOriginal),
    list(kQmkCustom),        list(kQmkNoaa),          list(kQmkRedBlue),       list(kQmkBrownGreen)};

// The named palette of a depth palette number; every number not named draws TarnmarkBlue.
int depthPaletteIndex(int s32Number) {
    // Numbers 0 and 1 are not listed either, so they take the default as well.
    switch (s32Number) {
        case 2:
            return QZPC_RED;
        case 3:
            return QZPC_YELLOW;
        case 6:
            return BT_DEFAULT;
        case 8:
            return ZVL_1;
        case 9:
            return ZVL_2;
        case 10:
            return ZVL_3;
        case 11:
            return ZVL_ORIGINAL;
        case 31:
            return QMK_CUSTOM;
        case 32:
            return QMK_NOAA;
        case 33:
            return QMK_RED_BLUE;
        case 34:
            return QMK_BROWN_GREEN;
        default:
            return TARNMARK_BLUE;
    }
}

}  // namespace

void U_MAPGENERATOR_vInitColorPalette(void) {
    for (int i = 0; i < PALETTE_COUNT; i++) {
        const RgbList& l = kLists[i];
        for (U32 k = 0; k < l.n; k++) s_Palettes[i][k].rgba = {l.p[k].r, l.p[k].g, l.p[k].b, 0};
        // Readers find the length of a palette by this word, so it must directly follow the last
        // colour.
        s_Palettes[i][l.n].u32Color = MAPGENERATOR_COLOR_END;
    }
    MAPGENERATOR_vInitBTPalettes();
}

const Union_CLR* MAPGENERATOR_pDepthPalette(int s32Number) {
    return s_Palettes[depthPaletteIndex(s32Number)];
}

U32 U_MAPGENERATOR_u32DepthPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max) {
    // Reads the constant lists, so it works before the palettes are filled. The full count is
    // returned even if fewer colours fit or the output pointer is null, so a first call with null
    // gives the size needed.
    const RgbList& l = kLists[depthPaletteIndex(s32Palette)];
    return MAPGENERATOR_u32Colours(l.p, l.n, pu32Colours, u32Max);
}

const Union_CLR* MAPGENERATOR_pBtDefaultPalette(void) {
    return s_Palettes[BT_DEFAULT];
}

void U_MAPGENERATOR_vInitQuarvisRendering(void) {
    // The palettes come first, since colour tables are built from them.
    U_MAPGENERATOR_vInitColorPalette();
    U_MAPGENERATOR_vUpdateBTBHColorPallette(nullptr);
    U_MAPGENERATOR_vUpdateBTVegColorPallette(nullptr);
    // Bytes of 0xFF make each 16-bit depth -1, the mark for no data.
    memset(s16LatestZqlDepthBufferV2, 0xFF, sizeof s16LatestZqlDepthBufferV2);
}

int U_MAPGENERATOR_s32GetQuarvisActiveColorNum(void) {
    return s32QuarvisActiveColorNumber;
}

int U_MAPGENERATOR_s32GetQuarvisTransparencyColorIndex(void) {
    return s32QuarvisTransparentColorIndex;
}

Union_CLR* U_MAPGENERATOR_pGetQuarvisColor(void) {
    return m_QuarvisColor;
}

void U_MAPGENERATOR_vUpdateZQLColorPallette(ZQL_OVERLAY* z) {
    if (!z) return;
    const Union_CLR* p = MAPGENERATOR_pDepthPalette(z->m_s32ZQLColorPalette);
    int n = 0;
    // Stopping at 28 keeps room in the 32 entries for the four special colours: 27 depth colours
    // put the last special one at index 30.
    while (n < 28 && p[n].u32Color != MAPGENERATOR_COLOR_END) {
        m_QuarvisColor[n] = p[n];
        n++;
    }
    // An empty list, or one without an end word in its first 28 entries, leaves no depth colours,
    // and the special entries then start at index 0.
    if (n == 0 || n == 28) {
        printf("color setup was wrong!!\n");
        n = 0;
    }
    // The special entries follow the depth colours directly. With 20 colours, 0 to 19 are depths,
    // 20 is transparent, 21 contour, 22 highlight and 23 hazard, 24 in use. So n is both the
    // transparent index and the number of depth colours.
    m_QuarvisColor[n].u32Color = 0;
    const int c = z->m_s32ContourLineColor, h = z->m_s32HighlightColor, s = z->m_s32ShallowWaterColor;
    // Setting 4 puts white here, but colour() then draws contour pixels in the shade of their own
    // depth and does not use this entry.
    m_QuarvisColor[n + 1] = c == 2   ? rgb(192, 192, 192)
                            : c == 3 ? rgb(0, 162, 232)
                            : c == 4 ? rgb(255, 255, 255)
                                     : rgb(0, 0, 0);
    m_QuarvisColor[n + 2] = h == 1 ? rgb(8, 243, 0) : h == 2 ? rgb(150, 0, 80) : rgb(0, 0, 0);
    m_QuarvisColor[n + 3] = s == 1 ? rgb(236, 0, 5) : s == 2 ? rgb(248, 184, 32) : rgb(0, 0, 0);
    s32QuarvisTransparentColorIndex = n;
    s32QuarvisContourColorIndex = n + 1;
    s32QuarvisHighlightColorIndex = n + 2;
    s32QuarvisHazardColorIndex = n + 3;
    s32QuarvisActiveColorNumber = n + 4;
    // A setting outside 0..1 (or none) would wrap in the alpha byte: held to the range, opaque
    // when not a number.
    double t = z->m_dTransparency;
    // Only not-a-number differs from itself.
    t = t != t ? 1.0 : std::max(0.0, std::min(1.0, t));
    const U8 alpha = (U8)(t * 255);
    // The transparent entry is left out, so its alpha stays 0 whatever the setting.
    for (int i = 0; i < n + 4; i++)
        if (i != n) m_QuarvisColor[i].rgba.a = alpha;
    z->s32QuarvisTransparentColorIndex = n;
    z->s32QuarvisContourColorIndex = n + 1;
    z->s32QuarvisHighlightColorIndex = n + 2;
    z->s32QuarvisHazardColorIndex = n + 3;
    z->s32QuarvisActiveColorNumber = n + 4;
    z->s32QuarvisInvalidColorIndex = 0;
    for (int i = 0; i < n + 4; i++)
        if (i != n) z->m_QuarvisColor[i] = m_QuarvisColor[i];
    // Alphas from 249 up are stored as 256: a setting of 0.98 gives 249 and so 256, while 0.97
    // gives 247 and is kept.
    z->u16QuarvisTransparency = alpha < 249 ? alpha : 256;
}

void U_MAPGENERATOR_vUpdateZQLRangeMetric(ZQL_OVERLAY* z) {
    if (!z) return;
    // The minimum is settled first because the maximum is checked against it. A range of 5 to 3
    // becomes 0 to 3; one of 0 to -2 becomes 0 to 10. The corrected values are written back into
    // the settings.
    if (!std::isfinite(z->m_dRangeMin)) z->m_dRangeMin = 0;
    if (z->m_dRangeMin < 0 || z->m_dRangeMin > z->m_dRangeMax) z->m_dRangeMin = 0;
    if (!std::isfinite(z->m_dRangeMax) || z->m_dRangeMin >= z->m_dRangeMax)
        z->m_dRangeMax = z->m_dRangeMin + 10;
    const double off = z->m_bWaterLevelOffsetOn ? z->m_dWaterLevelOffset : 0.0;
    z->m_s32RangeMin = gridUnits(z->m_dRangeMin - off);
    z->m_s32RangeMax = gridUnits(z->m_dRangeMax - off);
    // Ends closer than a grid unit would divide the colour scale by zero.
    if (z->m_s32RangeMax <= z->m_s32RangeMin) z->m_s32RangeMax = z->m_s32RangeMin + 1;
}

// The transparent index serves as the number of depth colours, so the colour table must have been
// updated before.
S8 U_MAPGENERATOR_s32GetZQLColorIndexF(const ZQL_OVERLAY* z, S32 s32Depth) {
    const S64 n = z->s32QuarvisTransparentColorIndex;
    if (s32Depth < z->m_s32RangeMin) return 0;
    // Linear share of the range: 20 colours over 0 to 2400 give depth 1250 the index 1250 * 20 /
    // 2400 = 10. The 64-bit product cannot overflow, and U_MAPGENERATOR_vUpdateZQLRangeMetric
    // keeps the divisor at 1 or more.
    if (s32Depth < z->m_s32RangeMax)
        return (S8)(((S64)s32Depth - z->m_s32RangeMin) * n / ((S64)z->m_s32RangeMax - z->m_s32RangeMin));
    return (S8)(n - 1);
}

// Used for raw grids, whose depths are coloured without the water level correction.
S8 U_MAPGENERATOR_s32GetZQLColorIndexFb(const ZQL_OVERLAY* z, S16 s16Depth) {
    return U_MAPGENERATOR_s32GetZQLColorIndexF(z, s16Depth);
}

// ---- The overlay record.

void U_MAPGENERATOR_bInitZqlOverlay(ZQL_OVERLAY* z, char* pZqlData) {
    if (!z || !pZqlData) return;
    // Only the pointer is kept. Updates write 1600 * 1600 bytes through it, so the memory must be
    // that large and outlive the overlay's use.
    z->ps32QuarvisBuffer = reinterpret_cast<U8*>(pZqlData);
    // Settings get their defaults, while the "InUse" copies get values that differ from them, so
    // the first update that may render finds a change and draws everything.
    z->m_dRangeMin = 0.0, z->m_dRangeMinInUse = 99.0;
    z->m_dRangeMax = 30.0, z->m_dRangeMaxInUse = 99.0;
    // Placeholders: a full update works out the range in grid units again before colouring.
    z->m_s32RangeMin = 200, z->m_s32RangeMax = 1200;
    z->m_dContourSpacing = 1.0, z->m_dContourSpacingInUse = 99.0;
    z->m_dWaterLevelOffset = 0.0, z->m_dWaterLevelOffsetInUse = 99.0;
    z->m_dTransparency = 1.0, z->m_dTransparencyInUse = -99.0;
    z->m_bContours = 1, z->m_bContoursInUse = 0;
    z->m_s32ContourLineColor = 1, z->m_s32ContourLineColorInUse = 0;
    z->m_bWaterLevelOffsetOn = 0, z->m_bWaterLevelOffsetOnInUse = 1;
    z->m_bHighlightDepth = 0, z->m_bHighlightDepthInUse = 1;
    z->m_s32HighlightColor = 1, z->m_s32HighlightColorInUse = 0;
    z->m_bShallowWaterHighlight = 0, z->m_bShallowWaterHighlightInUse = 1;
    z->m_s32ShallowWaterColor = 0;
    z->m_s32ZQLColorPalette = 1, z->m_s32ZQLColorPaletteInUse = 0;
    z->m_s32ZQLDepthShadingOn = 1, z->m_s32ZQLDepthShadingOnInUse = 0;
    z->m_dHighlightDepthMin = 0.0, z->m_dHighlightDepthMinInUse = 99.0;
    z->m_dHighlightDepthMax = 0.0, z->m_dHighlightDepthMaxInUse = 99.0;
    z->m_s32HighlightDepthMin = 99, z->m_s32HighlightDepthMax = 99;
    z->m_dShallowWaterHighlightMax = 0.0, z->m_dShallowWaterHighlightMaxInUse = 99.0;
    z->m_s32ShallowWaterHighlightMax = 99;
    z->u32SequencyNoLast = 0;
    // The first update places the window, and until then nothing is to be drawn.
    z->dLastScale2 = -1.0;
    // An empty frame has its minimum at the far side and its maximum at 0, so the first rectangle
    // drawn replaces both through min and max.
    z->s32FrameMinX = z->s32FrameMinY = kSide;
    z->s32FrameMaxX = z->s32FrameMaxY = 0;
    U_MAPGENERATOR_bInitLabelCellGrid(z);
}

BOOLEAN U_MAPGENERATOR_bGetQuarvisBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon,
                                           double* dTopLat) {
    // The update calls this while it already holds the lock, so the mutex has to let the same
    // thread take it twice.
    MAPGENERATOR_GridLock lock;
    if (!QZShmGrid.bValid) return FALSE;
    const double* la = QZShmGrid.dLat;
    const double* lo = QZShmGrid.dLong;
    // The smallest and largest of the three stored corners are used, so their order does not
    // matter. Null outputs are skipped, and without a valid grid none is written.
    if (dLeftLon) *dLeftLon = std::min({lo[0], lo[1], lo[2]});
    if (dRightLon) *dRightLon = std::max({lo[0], lo[1], lo[2]});
    if (dBottomLat) *dBottomLat = std::min({la[0], la[1], la[2]});
    if (dTopLat) *dTopLat = std::max({la[0], la[1], la[2]});
    return TRUE;
}

namespace {

// The window of 1600 x 1600 pixels at s grid cells a pixel, about the grid's centre at coarse
// scales and about the chart centre, clamped to the grid, at fine ones.
void place(ZQL_OVERLAY* z, double s, double left, double bottom, double right, double top) {
    // Remembered so that the next update can tell whether the scale has changed.
    z->dLastScale2 = s;
    // Treats s * 799 as metres: at s = 1 the half height is 799 * 8.9946e-6, about 0.00719
    // degrees.
    const double hLat = s * kHalf * kZqlDegreesPerMetre;
    // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees the same width
    // takes twice as many degrees. The caller refuses latitudes of 89 degrees or more, which keeps
    // the divisor away from zero.
    const double hLon = s * kHalf / (cos(z->dChartCenterLat * M_PI / 180.0) * kZqlMetresPerDegree);
    double lat, lon;
    // At 0.64 cells a pixel, 1600 pixels cover 1024 cells, the whole grid. Beyond that, following
    // the chart centre would reveal nothing more.
    if (s > 0.64) {
        lat = (bottom + top) / 2;
        lon = (left + right) / 2;
    } else {
        lat = std::min(std::max(z->dChartCenterLat, bottom + hLat), top - hLat);
        lon = std::min(std::max(z->dChartCenterLong, left + hLon), right - hLon);
    }
    z->dOverlayCenterLat = lat;
    z->dOverlayCenterLong = lon;
    z->dLatMax = lat + hLat;
    z->dLatMin = lat - hLat;
    z->dLongMin = lon - hLon;
    z->dLongMax = lon + hLon;
    // Grid position of the window's left and top edge, in cells over the 1023 intervals between
    // 1024 points. It is negative when the window extends past the grid.
    z->dIGrid2BaseX = (z->dLongMin - left) * 1023 / (right - left);
    z->dIGrid2BaseY = (top - z->dLatMax) * 1023 / (top - bottom);
    // Pixel positions of the old window mean nothing in the new one, so the drawn frame starts
    // empty again.
    z->s32FrameMinX = z->s32FrameMinY = kSide;
    z->s32FrameMaxX = z->s32FrameMaxY = 0;
}

// Whether the turned screen has left the window on a side where the grid goes on.
bool screenLeftWindow(const ZQL_OVERLAY* z, double left, double bottom, double right, double top) {
    const S64 w = z->s32ScreenW / 2, h = z->s32ScreenH / 2;
    const double sn = sin(z->dChartRot), cs = cos(z->dChartRot);
    // Largest reach of the four turned corners, never less than that of the unturned screen. A
    // screen of 800 x 480 turned by 90 degrees gives 400 both ways.
    S64 wEff = w, hEff = h;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) {
            wEff = std::max<S64>(wEff, clampTrunc(cs * sx * w - sn * sy * h + 0.5, -2000000000, 2000000000));
            hEff = std::max<S64>(hEff, clampTrunc(sn * sx * w + cs * sy * h + 0.5, -2000000000, 2000000000));
        }
    // Chart centre in window pixels. Adding 1600.5 and taking 1600 off again keeps the truncated
    // number positive for centres a little outside, so they round properly: -3.2 becomes 1597.3,
    // 1597 and then -3.
    const S64 x =
        (S64)clampTrunc((z->dChartCenterLong - z->dLongMin) * kSide / (z->dLongMax - z->dLongMin) + 1600.5,
                        -2000000000, 2000000000) -
        kSide;
    const S64 y =
        (S64)clampTrunc((z->dLatMax - z->dChartCenterLat) * kSide / (z->dLatMax - z->dLatMin) + 1600.5,
                        -2000000000, 2000000000) -
        kSide;
    // A side counts only where the grid extends past the window by more than 1e-6 degrees. Without
    // that test, a screen looking over the edge of the grid would have the window placed anew on
    // each update.
    return (x - wEff < 0 && z->dLongMin - left > 1e-6) || (x + wEff > kSide && right - z->dLongMax > 1e-6) ||
           (y - hEff < 0 && top - z->dLatMax > 1e-6) || (y + hEff > kSide && z->dLatMin - bottom > 1e-6);
}

// The next update that may render renders everything, as after initialisation: a window placed
// by a cheap update, or an image cleared for want of a grid, must not pass for current.
void requireFull(ZQL_OVERLAY* z) {
    // No transparency between 0 and 1 comes within 0.01 of -99, so settingsChanged() reports a
    // change until takeSettings() stores the real value.
    z->m_dTransparencyInUse = -99.0;
}

// A setting compared here must also be copied in takeSettings(), or each rendering update would
// become a full one.
bool settingsChanged(const ZQL_OVERLAY* z) {
    // Decimal settings count as changed from 0.001 on; transparency, below, needs more than 0.01.
    const auto d = [](double a, double b) { return fabs(a - b) >= 0.001; };
    return z->m_bHighlightDepth != z->m_bHighlightDepthInUse ||
           d(z->m_dHighlightDepthMin, z->m_dHighlightDepthMinInUse) ||
           d(z->m_dHighlightDepthMax, z->m_dHighlightDepthMaxInUse) ||
           z->m_bShallowWaterHighlight != z->m_bShallowWaterHighlightInUse ||
           d(z->m_dShallowWaterHighlightMax, z->m_dShallowWaterHighlightMaxInUse) ||
           d(z->m_dRangeMin, z->m_dRangeMinInUse) || d(z->m_dRangeMax, z->m_dRangeMaxInUse) ||
           d(z->m_dContourSpacing, z->m_dContourSpacingInUse) || z->m_bContours != z->m_bContoursInUse ||
           z->m_s32ContourLineColor != z->m_s32ContourLineColorInUse ||
           z->m_s32HighlightColor != z->m_s32HighlightColorInUse ||
           z->m_s32ShallowWaterColor != z->m_s32ShallowWaterColorInUse ||
           z->m_s32ZQLDepthShadingOn != z->m_s32ZQLDepthShadingOnInUse ||
           z->m_s32ZQLColorPalette != z->m_s32ZQLColorPaletteInUse ||
           d(z->m_dWaterLevelOffset, z->m_dWaterLevelOffsetInUse) ||
           z->m_bWaterLevelOffsetOn != z->m_bWaterLevelOffsetOnInUse ||
           fabs(z->m_dTransparency - z->m_dTransparencyInUse) > 0.01;
}

void takeSettings(ZQL_OVERLAY* z) {
    z->m_bHighlightDepthInUse = z->m_bHighlightDepth;
    z->m_dHighlightDepthMinInUse = z->m_dHighlightDepthMin;
    z->m_dHighlightDepthMaxInUse = z->m_dHighlightDepthMax;
    z->m_bShallowWaterHighlightInUse = z->m_bShallowWaterHighlight;
    z->m_dShallowWaterHighlightMaxInUse = z->m_dShallowWaterHighlightMax;
    z->m_dRangeMinInUse = z->m_dRangeMin;
    z->m_dRangeMaxInUse = z->m_dRangeMax;
    z->m_dContourSpacingInUse = z->m_dContourSpacing;
    z->m_bContoursInUse = z->m_bContours;
    z->m_s32ContourLineColorInUse = z->m_s32ContourLineColor;
    z->m_s32HighlightColorInUse = z->m_s32HighlightColor;
    z->m_s32ShallowWaterColorInUse = z->m_s32ShallowWaterColor;
    z->m_s32ZQLDepthShadingOnInUse = z->m_s32ZQLDepthShadingOn;
    z->m_s32ZQLColorPaletteInUse = z->m_s32ZQLColorPalette;
    z->m_dWaterLevelOffsetInUse = z->m_dWaterLevelOffset;
    z->m_bWaterLevelOffsetOnInUse = z->m_bWaterLevelOffsetOn;
    z->m_dTransparencyInUse = z->m_dTransparency;
}

// The grid's current depths of columns c0..c1 and rows r0..r1 (ends excluded) into the latest
// buffer, transposed in blocks that stay in the cache.
void copyLatest(S32 c0, S32 c1, S32 r0, S32 r1) {
    // Reads the shared grid, so the caller must hold its lock. The pointer is fetched on each call
    // rather than kept.
    S16(*cur)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentDepth();
    constexpr S32 kBlock = 32;
    // Reading by column and writing by row would stride through one of the arrays; a block of 32 x
    // 32 depths is only 2 KB on either side.
    for (S32 cb = c0; cb < c1; cb += kBlock)
        for (S32 rb = r0; rb < r1; rb += kBlock)
            for (S32 c = cb; c < std::min(c1, cb + kBlock); c++)
                for (S32 r = rb; r < std::min(r1, rb + kBlock); r++)
                    s16LatestZqlDepthBufferV2[r][c] = cur[c][r];
}

// -1 in a side x side array of rows, but in columns x0..x1 of rows y0..y1 (ends excluded).
void clearOutside(S16* a, S32 w, S32 h, S32 x0, S32 x1, S32 y0, S32 y1) {
    // Limits are forced into the array and into order, so a reversed or outside range becomes
    // empty instead of giving memset a negative length.
    x0 = std::max(0, std::min(w, x0)), x1 = std::max(x0, std::min(w, x1));
    y0 = std::max(0, std::min(h, y0)), y1 = std::max(y0, std::min(h, y1));
    // With no columns to keep, no row is kept either, and the two outer fills clear the whole
    // array.
    if (x0 == x1) y1 = y0;
    memset(a, 0xFF, sizeof(S16) * (size_t)w * y0);
    for (S32 y = y0; y < y1; y++) {
        memset(a + (size_t)y * w, 0xFF, sizeof(S16) * x0);
        memset(a + (size_t)y * w + x1, 0xFF, sizeof(S16) * (w - x1));
    }
    memset(a + (size_t)w * y1, 0xFF, sizeof(S16) * (size_t)w * (h - y1));
}

// The span of the depths written by a resampling.
struct Span {
    // Starts with hi below lo, which colour() takes as nothing to draw.
    S32 lo = INT32_MAX, hi = -1;
};

// The latest depths at window pixels x0..x1, y0..y1 (ends excluded). A source cell outside the
// grid (coarse scales reach up to half a pixel's worth of cells past every edge) is no data.
Span resample(ZQL_OVERLAY* z, bool bRaw, S32 x0, S32 x1, S32 y0, S32 y1) {
    const double sc = z->dScale, bx = z->dIGrid2BaseX, by = z->dIGrid2BaseY;
    // Interpolation also reads the next column and row, so its last usable cell is 1022; raw data
    // takes single cells up to 1023.
    const S32 limit = bRaw ? 1024 : 1023;
    S32 lo = INT32_MAX, hi = -1;
    // A pixel column's source column is the same on every row: worked out once.
    static S32 s_ix[kSide];
    static double s_fx[kSide];
    for (S32 x = x0; x < x1; x++) {
        const double X = bx + x * sc;
        // The sign is tested before the cast, because truncation would turn -0.5 into column 0.
        s_ix[x] = !(X >= 0) || X >= limit ? -1 : (S32)X;
        s_fx[x] = s_ix[x] < 0 ? 0 : X - s_ix[x];
    }
    for (S32 y = y0; y < y1; y++) {
        S16* out = z->s16DepthAfterResampleV2[y];
        const double Y = by + y * sc;
        const S32 iy = (S32)Y;
        if (!(Y >= 0) || iy >= limit) {
            for (S32 x = x0; x < x1; x++) out[x] = -1;
            continue;
        }
        const double fy = Y - iy;
        const S16* a = s16LatestZqlDepthBufferV2[iy];
        // For raw data in row 1023 there is no next row; the pointer stays inside the array and is
        // not read then.
        const S16* b = s16LatestZqlDepthBufferV2[std::min(iy + 1, 1023)];
        for (S32 x = x0; x < x1; x++) {
            const S32 ix = s_ix[x];
            S32 v;
            if (ix < 0) {
                v = -1;
            } else if (bRaw) {
                v = a[ix];
            } else {
                const S32 d00 = a[ix], d01 = a[ix + 1], d10 = b[ix], d11 = b[ix + 1];
                // The combined value is negative if one of the four is, so a single missing corner
                // makes the pixel no data.
                if ((d00 | d01 | d10 | d11) < 0) {
                    v = -1;
                } else {
                    const double fx = s_fx[x];
                    // The cell is split along the diagonal from d00 to d11 and each half is a
                    // plane through its three corners; both agree on the diagonal. With d00 100,
                    // d01 120, d11 160, fx 0.5 and fy 0.25 the result is 10 + 10 + 100 = 120.
                    v = fy < fx ? (S32)((d11 - d01) * fy + (d01 - d00) * fx + d00)
                                : (S32)(d10 + (d00 - d10) * (1 - fy) + (d11 - d10) * fx);
                }
            }
            out[x] = (S16)v;
            if (v != -1) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    // Depths of -1 are left out, so the span covers just what the colour tables must hold.
    return Span{lo, hi};
}

struct Colouring {
    // Both corrections are in grid units: the first is added to depths, the second is taken off
    // contour levels.
    S32 nLevCorr, nLevCorr2;
    double dSpacing;  // grid units; contours only when usable
    bool bContours;
};

// Per resampled depth of the span: its colour by depth, its colour without contours and the next
// deeper contour level, so that no pixel divides.
struct DepthTables {
    // Entries are found by depth minus lo, so lo must be that of the span just resampled.
    std::vector<U8> shade, plain;
    std::vector<S32> level;
    S32 lo = 0;
};

void colour(ZQL_OVERLAY* z, bool bRaw, const Colouring& k, Span span, S32 x0, S32 x1, S32 y0, S32 y1) {
    if (span.hi < span.lo) return;
    U8* buf = z->ps32QuarvisBuffer;
    const S32 hazard = z->s32QuarvisHazardColorIndex, highlight = z->s32QuarvisHighlightColorIndex;
    const S32 contour = z->s32QuarvisContourColorIndex, transparent = z->s32QuarvisTransparentColorIndex;
    const bool shallow = z->m_bShallowWaterHighlight, band = z->m_bHighlightDepth;
    const bool lines = !bRaw && k.bContours && spacingUsable(k.dSpacing);
    static DepthTables t;
    // At most 32768 entries for depths of 0 and more, against up to 2.56 million pixels.
    const size_t n = (size_t)(span.hi - span.lo + 1);
    t.lo = span.lo;
    t.shade.resize(n);
    t.plain.resize(n);
    if (lines) t.level.resize(n);
    for (size_t i = 0; i < n; i++) {
        const S32 d = span.lo + (S32)i;
        if (bRaw) {
            t.plain[i] = (U8)U_MAPGENERATOR_s32GetZQLColorIndexFb(z, (S16)d);
            continue;
        }
        const S32 nCdpt = k.nLevCorr + d;
        t.shade[i] = (U8)U_MAPGENERATOR_s32GetZQLColorIndexF(z, nCdpt);
        // Shallow water wins over the highlight band, and both ends of the band are excluded.
        if (shallow && nCdpt < z->m_s32ShallowWaterHighlightMax)
            t.plain[i] = (U8)hazard;
        else if (band && z->m_s32HighlightDepthMin < nCdpt && nCdpt < z->m_s32HighlightDepthMax)
            t.plain[i] = (U8)highlight;
        else
            t.plain[i] = t.shade[i];
        // The same level formula as in U_MAPGENERATOR_bCheckDepth; the two must stay alike for
        // labels to sit on the drawn lines. Corrected depth 100 at spacing 80 gives 160, less
        // nLevCorr2.
        if (lines)
            t.level[i] = clampTrunc(trunc(nCdpt / k.dSpacing) * k.dSpacing + k.dSpacing - k.nLevCorr2,
                                    INT32_MIN, INT32_MAX);
    }
    // With a correction of -40, depths from 41 up are drawn.
    const S32 minDepth = 1 - k.nLevCorr;  // corrected depths of 0 or less are not drawn
    if (bRaw || !k.bContours) {
        for (S32 y = y0; y < y1; y++) {
            const S16* d = z->s16DepthAfterResampleV2[y];
            // The image is stored bottom row first: grid-side row 0 goes to buffer row 1599.
            U8* row = buf + (size_t)(kSide - 1 - y) * kSide;
            for (S32 x = x0; x < x1; x++) {
                const S32 v = d[x];
                // A skipped pixel keeps what the buffer held, which after a full update's fill is
                // the transparent index.
                if (v == -1 || (!bRaw && v < minDepth)) continue;
                row[x] = t.plain[v - t.lo];
            }
        }
        return;
    }
    const bool shading = z->m_s32ZQLDepthShadingOn;
    const bool depthColoured = z->m_s32ContourLineColor == 4;
    // The outermost rows and columns are left out because each pixel looks at its four neighbours.
    // Stepping by kSide relies on the resampled rows lying one after another.
    for (S32 y = std::max(1, y0); y < std::min(kSide - 1, y1); y++) {
        const S16 *d = z->s16DepthAfterResampleV2[y], *up = d - kSide, *down = d + kSide;
        U8* row = buf + (size_t)(kSide - 1 - y) * kSide;
        for (S32 x = std::max(1, x0); x < std::min(kSide - 1, x1); x++) {
            const S32 v = d[x];
            if (v == -1 || v < minDepth) continue;
            const size_t i = (size_t)(v - t.lo);
            if (lines) {
                const S32 ref = t.level[i];
                // The line is drawn on the shallow side: the pixel is marked when a neighbour lies
                // beyond its next level.
                if (ref < d[x - 1] || ref < d[x + 1] || ref < up[x] || ref < down[x]) {
                    row[x] = depthColoured ? t.shade[i] : (U8)contour;
                    continue;
                }
            }
            // Highlights stand without shading; shading off leaves the rest clear.
            const U8 p = t.plain[i];
            // An entry that differs from the plain shade is a highlight or hazard colour, which is
            // how those are told apart here.
            row[x] = shading || p != t.shade[i] ? p : (U8)transparent;
        }
    }
}

}  // namespace

BOOLEAN U_MAPGENERATOR_bUpdateZQLBufferResample_V2(ZQL_OVERLAY* z, BOOLEAN bFrequentUpdate) {
    if (!z || !z->ps32QuarvisBuffer) return FALSE;
    double left = 0, bottom = 0, right = 0, top = 0;
    U32 seq;
    BOOLEAN valid;
    {
        MAPGENERATOR_GridLock lock;
        valid = U_MAPGENERATOR_bGetQuarvisBoundary(&left, &bottom, &right, &top);
        seq = QZShmGrid.u32SequencyNo;
    }
    if (!valid) {
        // Without a grid the old image would otherwise remain visible.
        memset(z->ps32QuarvisBuffer, z->s32QuarvisTransparentColorIndex, (size_t)kSide * kSide);
        // No label of this grid comes back with the next.
        U_MAPGENERATOR_bInvalidAllLabels(z);
        requireFull(z);
        return FALSE;
    }
    // A view that cannot be placed draws nothing.
    const double s = z->dScale2;
    // The negated test refuses not-a-number as well, and the last two conditions keep the divisors
    // in place() above zero.
    if (!(std::isfinite(s) && s > 0 && std::isfinite(z->dScale) && z->dScale > 0 &&
          fabs(z->dChartCenterLat) < 89.0 && std::isfinite(z->dChartCenterLong) &&
          std::isfinite(z->dChartRot) && right > left && top > bottom))
        return FALSE;

    BOOLEAN result = TRUE;
    // Placed anew after a scale change of more than 0.001, or once the grid is more than 8 numbers
    // ahead of the last drawing. The initial -1.0 always fails the scale test.
    if (!(fabs(z->dLastScale2 - s) <= 0.001) || z->u32SequencyNoLast + 8 < seq) {
        place(z, s, left, bottom, right, top);
        requireFull(z);
        result = FALSE;
    } else if (z->dLastScale2 < 0.64 && screenLeftWindow(z, left, bottom, right, top)) {
        // Keeps the scale the window already has, so small drifts within the tolerance do not
        // alter it.
        place(z, z->dLastScale2, left, bottom, right, top);
        requireFull(z);
        result = FALSE;
    }
    z->dScrCenterPixX = (z->dChartCenterLong - z->dLongMin) * 1599 / (z->dLongMax - z->dLongMin);
    z->dScrCenterPixY = (z->dChartCenterLat - z->dLatMin) * 1599 / (z->dLatMax - z->dLatMin);
    // The cheap path stops after placing; FALSE tells the caller that the window has moved and the
    // image no longer fits it.
    if (bFrequentUpdate) return result;

    bool full = false, raw;
    S32 c0, c1, r0, r1;
    {
        // The grid is read under its lock: the header, the ranges and the cells into the latest
        // copy. Resampling, colouring and labels then work on the copy, so that the gridder's
        // transfer waits for a copy, not for a whole drawing.
        MAPGENERATOR_GridLock lock;
        // The lock was released in between, so validity and number are read again.
        if (!QZShmGrid.bValid) return FALSE;
        seq = QZShmGrid.u32SequencyNo;
        if (settingsChanged(z)) {
            takeSettings(z);
            full = true;
        }
        // Thresholds in grid units for colour(), refreshed before the early return.
        z->m_s32HighlightDepthMin = gridUnits(z->m_dHighlightDepthMin);
        z->m_s32HighlightDepthMax = gridUnits(z->m_dHighlightDepthMax);
        z->m_s32ShallowWaterHighlightMax = gridUnits(z->m_dShallowWaterHighlightMax);
        if (z->u32SequencyNoLast == seq && !full) return TRUE;
        // The grid stores just the area of its last update. If more than one number has passed,
        // the areas in between are unknown and everything is redrawn.
        if (seq > z->u32SequencyNoLast + 1) full = true;

        if (full) {
            U_MAPGENERATOR_vUpdateZQLRangeMetric(z);
            // Has to precede the fill below, which uses the transparent index set here.
            U_MAPGENERATOR_vUpdateZQLColorPallette(z);
            const S16* t = QZShmGrid.s16UpdateRangeTotalInTile;
            // The outermost ring of grid points is left out. Ranges are ordered first column, end
            // column, first row, end row.
            c0 = std::max<S32>(1, t[0]), c1 = std::min<S32>(1023, t[1]);
            r0 = std::max<S32>(1, t[2]), r1 = std::min<S32>(1023, t[3]);
            // What the region's copy does not overwrite becomes no data.
            clearOutside(&s16LatestZqlDepthBufferV2[0][0], 1024, 1024, c0, c1, r0, r1);
            copyLatest(c0, c1, r0, r1);
            memset(z->ps32QuarvisBuffer, z->s32QuarvisTransparentColorIndex, (size_t)kSide * kSide);
            U_MAPGENERATOR_bInvalidAllLabels(z);
        } else {
            // Widens the area by about one pixel's worth of cells, at least 1, because pixels
            // beside a changed cell interpolate from it: a scale of 2.4 gives 2, a scale of 0.3
            // gives 1.
            const S32 ext = std::max(1, clampTrunc(z->dScale + 0.5, 0, 1024));
            const S16* l = QZShmGrid.s16UpdateRangeLast;
            c0 = std::max<S32>(1, l[0] - ext), c1 = std::min<S32>(1023, l[1] + ext);
            r0 = std::max<S32>(1, l[2] - ext), r1 = std::min<S32>(1023, l[3] + ext);
            copyLatest(c0, c1, r0, r1);
            U_MAPGENERATOR_bInvalidLabelsInArea(z, c0, r0, c1, r1);
        }
        raw = QZShmGrid.bSurfaceIsRawData;
    }
    // This is the number read together with the copied cells, so a grid change made since then is
    // still noticed by the next update.
    z->u32SequencyNoLast = seq;

    const auto pixel = [&](S32 cell, double base) {
        // The reverse of the step in resample(): cell 101 with base 1 and scale 0.5 is pixel 200.
        // Results far outside are held just past the window edges.
        return clampTrunc((cell - base) / z->dScale + 0.5, -1, kSide + 1);
    };
    const S32 x0 = std::max(0, pixel(c0, z->dIGrid2BaseX)), x1 = std::min(kSide, pixel(c1, z->dIGrid2BaseX));
    const S32 y0 = std::max(0, pixel(r0, z->dIGrid2BaseY)), y1 = std::min(kSide, pixel(r1, z->dIGrid2BaseY));
    if (x0 < x1 && y0 < y1) {
        // Grows to enclose each rectangle drawn since the window was last placed.
        z->s32FrameMinX = std::min(z->s32FrameMinX, x0);
        z->s32FrameMaxX = std::max(z->s32FrameMaxX, x1);
        z->s32FrameMinY = std::min(z->s32FrameMinY, y0);
        z->s32FrameMaxY = std::max(z->s32FrameMaxY, y1);
    }

    // Likewise for the resampled depths around the rectangle that the resampling overwrites.
    if (full)
        clearOutside(&z->s16DepthAfterResampleV2[0][0], kSide, kSide, x0, std::max(x0, x1), y0,
                     std::max(y0, y1));

    Colouring k{};
    k.nLevCorr = z->m_bWaterLevelOffsetOn ? gridUnits(z->m_dWaterLevelOffset) : 0;
    // In metres the levels lie one unit lower, so a depth exactly on a level counts as beyond it.
    k.nLevCorr2 = k.nLevCorr + (z->u32CurrentDepthUnit == U_METRES ? 1 : 0);
    k.dSpacing = z->m_dContourSpacing * 80;
    k.bContours = z->m_bContours != 0;
    // Must finish before colouring, which compares each pixel with resampled neighbours.
    const Span span = resample(z, raw, x0, x1, y0, y1);
    colour(z, raw, k, span, x0, x1, y0, y1);
    // A spacing of zero or none draws no contour lines, and so no labels.
    if (!raw && k.bContours && spacingUsable(k.dSpacing)) {
        // The labels are searched in the copy; the grid's number and range they record are read
        // under its lock.
        MAPGENERATOR_GridLock lock;
        U_MAPGENERATOR_vRefreshLabels(z, k.nLevCorr, k.nLevCorr2, k.dSpacing, left, bottom, right, top);
    } else {
        // Labels of an earlier drawing must not stay on an image without contour lines.
        z->MapLabels.bValid = FALSE;
    }
    return TRUE;
}

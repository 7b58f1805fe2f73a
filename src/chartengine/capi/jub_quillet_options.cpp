// Display options, depth filters, depth-shading palettes, depth highlights and the GPS time.

#include <QtGui/QColor>
#include <array>
#include <cmath>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_feature_definition.h"

using namespace JubLib;

namespace {

// Shading colours from the shallowest step to the deepest, as 0xRRGGBB. The number of entries is
// also the number of depth steps, because vUpdateDepthShadingPalette divides the range by the
// palette size. vInitColorPalette passes the length by hand, so changing a table's length means
// changing the count there.
const int kQz1Day[20] = {0xAF4B00, 0xC86400, 0xE17D00, 0xFF9600, 0xFFAF00, 0xFFC800, 0xFFE100,
                         0xFFFF00, 0xC8FF32, 0x96FF64, 0x64FF96, 0x32FFC8, 0x00FFFF, 0x00E1FF,
                         0x00BEFF, 0x0096FF, 0x0073FF, 0x004BFF, 0x0032E1, 0x0032AF};
const int kQz1Night[20] = {0x713000, 0x824100, 0x925100, 0xA56100, 0xA57100, 0xA58200, 0xA59200,
                           0xA5A500, 0x82A520, 0x61A541, 0x41A561, 0x20A582, 0x00A5A5, 0x0092A5,
                           0x007BA5, 0x0061A5, 0x004AA5, 0x0030A5, 0x002092, 0x002071};
const int kQz2Day[20] = {0x00FFFF, 0x00DFFF, 0x00C9FF, 0x00B5D1, 0x009E93, 0x00AF7B, 0x00BE64,
                         0x00CA49, 0x00D432, 0x5CDD10, 0x91E900, 0xC2F500, 0xFBFF00, 0xFFF900,
                         0xFFE100, 0xFFC400, 0xFFA300, 0xFF8100, 0xF05700, 0xD01B00};
const int kQz2Night[20] = {0x00A5A5, 0x0090A5, 0x0082A5, 0x007587, 0x00665F, 0x00714F, 0x007B41,
                           0x00832F, 0x008920, 0x3B8F0A, 0x5E9700, 0x7E9F00, 0xA3A500, 0xA5A100,
                           0xA59200, 0xA57F00, 0xA56900, 0xA55300, 0x9C3800, 0x871100};
// Four colours and no night table: vUpdateActiveDepthShadingColorPalette stays with these at night
// while the night palette is empty.
const int kTraditionDay[4] = {0x7BC1F1, 0x98D3EF, 0xB9E1DE, 0xD8F4E1};

struct HighlightColour {
    int day, night;
};
// The day values are the keys that s32GetDepthHightlightColor searches for, and the interface
// header offers the same eight to callers. The first pair also serves for colours not in the
// table, so its place matters.
const HighlightColour kHighlights[8] = {{0xEC0005, 0x990003}, {0xF8B920, 0xA17815}, {0x08F300, 0x059E00},
                                        {0x500097, 0x340062}, {0xFF00FF, 0xA600A6}, {0x0000FF, 0x0000A6},
                                        {0xFFFF00, 0xA6A600}, {0x00FFFF, 0x00A6A6}};

// Colours cross the interface as 0xRRGGBB; the top byte is ignored.
QColor opaque(int rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void fill(ZQL_COLOR_PALETTE& palette, const int* colours, int count) {
    palette.clear();
    palette.reserve(20);
    palette.insert(palette.end(), colours, colours + count);
}

// Colour i of n evenly spaced ones from start to end, each channel rounded to the nearest whole
// number. With n = 5 and i = 2, t is 0.5, and red from 220 to 39 gives 19.5 + 0.5 + 110 = 130.
int blend(int i, int n, const int start[3], const int end[3]) {
    // With one colour n - 1 is 0 and cannot divide, so the start colour is taken.
    if (n == 1) return (start[0] << 16) | (start[1] << 8) | start[2];
    const float t = (float)i * (1.0f / (float)(n - 1));
    int rgb = 0;
    for (int c = 0; c < 3; c++) {
        const int v = (int)((double)(t * (float)end[c]) + 0.5 + (double)((1.0f - t) * (float)start[c]));
        rgb = (rgb << 8) | std::min(255, std::max(0, v));
    }
    return rgb;
}

// A count of 0 leaves the palette empty, and vUpdateDepthShadingPalette then adds no depth areas.
void blue(ZQL_COLOR_PALETTE& palette, int n, const int start[3], const int end[3]) {
    palette.clear();
    if (n <= 0) return;
    palette.reserve((size_t)n);
    for (int i = 0; i < n; i++) palette.push_back(blend(i, n, start, end));
}

// Runs body with the options when there are any (none before the first initialisation).
template <typename F>
void withOptions(const char* where, F body) {
    JubCapiGuardedVoid(where, [&] {
        const JubViewOptionsPtr options = JubCapi().m_viewOptions;
        if (options) body(*options);
    });
}

void category(const char* where, BOOLEAN enable, U32 bits) {
    withOptions(where, [&](JubViewOptions& o) {
        if (enable)
            o.addDisplayCategories(bits);
        else
            o.removeDisplayCategories(bits);
    });
}

// on and off are pointers to JubViewOptions methods without arguments; an enable value other than
// 0 calls on. Nothing is kept in the state here, so a switch made before the first vInitJubChart
// has no effect.
template <typename On, typename Off>
void flag(const char* where, BOOLEAN enable, On on, Off off) {
    withOptions(where, [&](JubViewOptions& o) {
        if (enable)
            (o.*on)();
        else
            (o.*off)();
    });
}

// Outside ranges that are not finite keep the stored value.
void storeRange(const char* where, double* target, double value) {
    JubCapiGuardedVoid(where, [&] {
        // The finite test also matters to vUpdateRenderOptions: a stored NaN is unequal to itself,
        // so the comparison of inputs would fail at each render and rebuild everything.
        if (std::isfinite(value) && *target != value) *target = value;
    });
}

void storeColour(const char* where, int* target, int value) {
    JubCapiGuardedVoid(where, [&] {
        if (*target != value) *target = value;
    });
}

// band must be 0 to 3, one less than the number in the name of the C call.
void storeBand(int band, BOOLEAN enable) {
    JubCapiGuardedVoid("vSetDepthHighlightN", [&] { JubCapi().m_bDepthHighlightBand[band] = enable; });
}

// Gives each listed type and object class the single range shallow to deep in metres when on, and
// an empty list when off. The options must exist, as they are used without a test;
// vUpdateContourLinesFilter tests for them before calling.
void depthFilters(std::initializer_list<JubFeatureTypes> types, std::initializer_list<int> objls, bool on,
                  double shallow, double deep) {
    JubViewOptions& o = *JubCapi().m_viewOptions;
    const JubDepthRange range = JubDepthRange::FromMeters(shallow, deep);
    // A list that is already what it would become keeps the options' stamp.
    const std::vector<JubDepthRange> wanted{range};
    for (JubFeatureTypes type : types) {
        if (on && o.getDepthFilters(type) == wanted) continue;
        // Cleared before adding, so that the list holds the new range alone and the old limits do
        // not stay beside it.
        o.clearDepthFilters(type);
        if (on) o.addDepthFilter(type, range);
    }
    for (int objl : objls) {
        if (on && o.getEncDepthFilters((JubEncObjl)objl) == wanted) continue;
        o.clearEncDepthFilters((JubEncObjl)objl);
        if (on) o.addEncDepthFilter((JubEncObjl)objl, range);
    }
}

// The state values that the render options are built from, as one array that compares in a single
// step. The 27 are 2 switches, 4 bands of 4 values, 4 shading values, the palette size and 4
// filter values (2 + 16 + 4 + 1 + 4). A new input needs a larger array here, in
// vUpdateRenderOptions and in the state, or changes to it go unnoticed.
std::array<double, 27> renderOptionInputs(const JubCapiState& s) {
    std::array<double, 27> in{};
    size_t i = 0;
    in[i++] = s.m_bNightMode;
    in[i++] = s.m_bDepthHighlight;
    for (int band = 0; band < 4; band++) {
        in[i++] = s.m_bDepthHighlightBand[band];
        in[i++] = s.m_s32DepthHighlightColor[band];
        in[i++] = s.m_dDepthHighlightMinRangeinMeter[band];
        in[i++] = s.m_dDepthHighlightMaxRangeinMeter[band];
    }
    in[i++] = s.m_s32DepthShadingColor;
    in[i++] = s.m_s32DepthShadingColorBlue;
    in[i++] = s.m_dDepthShadingMinRangeinMeter;
    in[i++] = s.m_dDepthShadingMaxRangeinMeter;
    // The size notices the clearing done by vSetDepthShadingColor: going from palette 1 to 2 and
    // back to 1 between renders leaves the number as it was, but the size has gone from 20 to 0,
    // so the palette is built again.
    in[i++] = (double)s.m_ActiveDepthShadingColorPalette.size();
    in[i++] = s.m_bSoundingFilter;
    in[i++] = s.m_dSoundingFilterRange;
    in[i++] = s.m_bRockFilter;
    in[i++] = s.m_dRockFilterRange;
    return in;
}

}  // namespace

void vInitColorPalette() {
    JubCapiState& s = JubCapi();
    fill(s.m_DepthShadingQz1Day, kQz1Day, 20);
    fill(s.m_DepthShadingQz1Night, kQz1Night, 20);
    fill(s.m_DepthShadingQz2Day, kQz2Day, 20);
    fill(s.m_DepthShadingQz2Night, kQz2Night, 20);
    fill(s.m_DepthShadingTraditionDay, kTraditionDay, 4);
    vUpdateBlueColorPalette();
}

// Builds the four blue palettes from one shared count; the inverted ones swap the two ends. By
// day, with two or more colours, the first is 0xDCEBF7 and the last 0x2774AF. The active palette
// is a copy and is not touched here; the changed count makes vUpdateRenderOptions take a new copy.
void vUpdateBlueColorPalette() {
    static const int day[3] = {220, 235, 247}, dayEnd[3] = {39, 116, 175};
    static const int night[3] = {143, 153, 161}, nightEnd[3] = {25, 75, 114};
    JubCapiState& s = JubCapi();
    const int n = s.m_s32DepthShadingColorBlue;
    blue(s.m_DepthShadingBlueDay, n, day, dayEnd);
    blue(s.m_DepthShadingBlueNight, n, night, nightEnd);
    blue(s.m_DepthShadingBlueInvertedDay, n, dayEnd, day);
    blue(s.m_DepthShadingBlueInvertedNight, n, nightEnd, night);
}

// Copies the palette picked by number and by night mode into the state. A number without a case of
// its own gets QZ1.
void vUpdateActiveDepthShadingColorPalette() {
    JubCapiState& s = JubCapi();
    const ZQL_COLOR_PALETTE* day = &s.m_DepthShadingQz1Day;
    const ZQL_COLOR_PALETTE* night = &s.m_DepthShadingQz1Night;
    switch (s.m_s32DepthShadingColor) {
        case VOSSART_DEPTH_SHADING_QZ2:
            day = &s.m_DepthShadingQz2Day, night = &s.m_DepthShadingQz2Night;
            break;
        case VOSSART_DEPTH_SHADING_TRADITION:
            day = &s.m_DepthShadingTraditionDay, night = &s.m_DepthShadingTraditionNight;
            break;
        case VOSSART_DEPTH_SHADING_BLUE:
            day = &s.m_DepthShadingBlueDay, night = &s.m_DepthShadingBlueNight;
            break;
        case VOSSART_DEPTH_SHADING_BLUE_INVERTED:
            day = &s.m_DepthShadingBlueInvertedDay, night = &s.m_DepthShadingBlueInvertedNight;
            break;
        default:
            break;
    }
    // A palette without night colours keeps its day colours at night.
    s.m_ActiveDepthShadingColorPalette = s.m_bNightMode && !night->empty() ? *night : *day;
}

void vUpdateDepthShadingPalette() {
    JubCapiState& s = JubCapi();
    JubViewOptions& o = *s.m_viewOptions;
    o.clearDepthAreas();
    vUpdateActiveDepthShadingColorPalette();
    const ZQL_COLOR_PALETTE& palette = s.m_ActiveDepthShadingColorPalette;
    const int n = (int)palette.size();
    if (n == 0) return;
    const double shallow = s.m_dDepthShadingMinRangeinMeter;
    const double deep = s.m_dDepthShadingMaxRangeinMeter;
    // At a shallow limit of 0 the first step already starts at the surface, so no extra area is
    // needed.
    if (shallow > 0) o.addDepthAreaMeters(0, shallow, opaque(palette[0]));
    const double step = (deep - shallow) / n;
    for (int i = 0; i < n; i++)
        o.addDepthAreaMeters(shallow + i * step, shallow + (i + 1) * step, opaque(palette[i]));
    o.addDepthAreaMeters(deep, 10000, opaque(palette[n - 1]));
}

// The argument is a day colour and not a position in the table. At night 0xF8B920 becomes
// 0xA17815, by day it comes back as it is. The whole number is compared, top byte included;
// without a match the answer comes from the first pair, 0xEC0005 by day or 0x990003 at night.
int s32GetDepthHightlightColor(int s32ColorIndex) {
    const bool night = JubCapi().m_bNightMode;
    for (const HighlightColour& c : kHighlights)
        if (c.day == s32ColorIndex) return night ? c.night : c.day;
    return night ? kHighlights[0].night : kHighlights[0].day;
}

void vUpdateDepthHighlightPalette() {
    JubCapiState& s = JubCapi();
    JubViewOptions& o = *s.m_viewOptions;
    o.clearDepthHighlights();
    for (int band = 0; band < 4; band++) {
        // A band counts when its own switch and the common one are both on. With the common switch
        // off the highlights stay cleared, but the bands keep their stored colours and ranges for
        // when it comes back.
        if (!s.m_bDepthHighlightBand[band] || !s.m_bDepthHighlight) continue;
        o.addDepthHighlightMeters(s.m_dDepthHighlightMinRangeinMeter[band],
                                  s.m_dDepthHighlightMaxRangeinMeter[band],
                                  opaque(s32GetDepthHightlightColor(s.m_s32DepthHighlightColor[band])));
    }
}

// The range runs from 0 to the stored limit, 0 to 5 m for a limit of 5, and is set on two feature
// types and one object class.
void vUpdateSoundingFilter() {
    const JubCapiState& s = JubCapi();
    depthFilters({JubFeatureTypes_DepthSounding, JubFeatureTypes_ENC_SOUNDG}, {129}, s.m_bSoundingFilter, 0,
                 s.m_dSoundingFilterRange);
}

void vUpdateRockFilter() {
    const JubCapiState& s = JubCapi();
    depthFilters({}, {153}, s.m_bRockFilter, 0, s.m_dRockFilterRange);
}

// Brings the options into line with the stored values, and does nothing when both checks hold: the
// stamp shows whether the options changed since the last run, the inputs whether the state did.
// The options must exist before the call.
void vUpdateRenderOptions() {
    JubCapiState& s = JubCapi();
    const std::array<double, 27> inputs = renderOptionInputs(s);
    if (s.m_viewOptions->stamp() == s.m_u64RenderOptionStamp && inputs == s.m_renderOptionInputs) return;
    vUpdateDepthHighlightPalette();
    vUpdateDepthShadingPalette();
    vUpdateSoundingFilter();
    vUpdateRockFilter();
    // Read again and not copied from inputs, because vUpdateDepthShadingPalette has refilled the
    // active palette and its size is one of the inputs. With the old size of 0 stored, the next
    // render would find a difference and build everything again.
    s.m_renderOptionInputs = renderOptionInputs(s);
    // Read after the four updates, whose own changes to the options would otherwise look like new
    // ones next time.
    s.m_u64RenderOptionStamp = s.m_viewOptions->stamp();
}

// Applied straight from the contour setters and not from vUpdateRenderOptions. Without options it
// returns, and the values stay in the state.
void vUpdateContourLinesFilter() {
    const JubCapiState& s = JubCapi();
    if (!s.m_viewOptions) return;
    depthFilters({JubFeatureTypes_ENC_DEPCNT, JubFeatureTypes_TarnmarkContour}, {}, s.m_bContourLinesFilter,
                 s.m_dContourLinesMinRange, s.m_dContourLinesMaxRange);
}

extern "C" {

// Takes any mix of category bits. The parameter hides the helper of the same name, hence the
// leading ::.
void vSetDisplayCategory(BOOLEAN bEnable, U32 category) {
    ::category("vSetDisplayCategory", bEnable, category);
}
// This and the following category switches each pass one fixed bit. 0x2 and 0x2000 have no switch
// among them and are reached through vSetDisplayCategory.
void vSetDisplayPorts(BOOLEAN b) {
    category("vSetDisplayPorts", b, 0x1);
}
void vSetDisplayNaturalWaterFeature(BOOLEAN b) {
    category("vSetDisplayNaturalWaterFeature", b, 0x4);
}
void vSetDisplayNaturalObject(BOOLEAN b) {
    category("vSetDisplayNaturalObject", b, 0x8);
}
void vSetDisplayFishingObject(BOOLEAN b) {
    category("vSetDisplayFishingObject", b, 0x10);
}
void vSetDisplayShoreLine(BOOLEAN b) {
    category("vSetDisplayShoreLine", b, 0x20);
}
void vSetDisplayWreck(BOOLEAN b) {
    category("vSetDisplayWreck", b, 0x40);
}
void vSetDisplayOilGasArea(BOOLEAN b) {
    category("vSetDisplayOilGasArea", b, 0x80);
}
void vSetDisplayRoads(BOOLEAN b) {
    category("vSetDisplayRoads", b, 0x100);
}
void vSetDisplayCautionAndRouting(BOOLEAN b) {
    category("vSetDisplayCautionAndRouting", b, 0x200);
}
void vSetDisplayNavAid(BOOLEAN b) {
    category("vSetDisplayNavAid", b, 0x400);
}
void vSetDisplayAncorage(BOOLEAN b) {
    category("vSetDisplayAncorage", b, 0x800);
}
void vSetDisplayObstruction(BOOLEAN b) {
    category("vSetDisplayObstruction", b, 0x1000);
}
void vSetDisplayNaturalLandFeature(BOOLEAN b) {
    category("vSetDisplayNaturalLandFeature", b, 0x4000);
}
void vSetDisplayRock(BOOLEAN b) {
    category("vSetDisplayRock", b, 0x8000);
}

// From here to vSetAlwaysShowHazards each switch names an enable and a disable method for flag to
// call. The two must belong together, as nothing checks the pair.
void vSetDisplayNavAidLabel(BOOLEAN b) {
    flag("vSetDisplayNavAidLabel", b, &JubViewOptions::enableNavaidLabels,
         &JubViewOptions::disableNavaidLabels);
}
void vSetDisplayTideCurrent(BOOLEAN b) {
    flag("vSetDisplayTideCurrent", b, &JubViewOptions::enableTideStations,
         &JubViewOptions::disableTideStations);
}
void vSetDetailedTideStations(BOOLEAN b) {
    flag("vSetDetailedTideStations", b, &JubViewOptions::enableDetailedTideStations,
         &JubViewOptions::disableDetailedTideStations);
}
void vSetDisplaySpotSoundings(BOOLEAN b) {
    flag("vSetDisplaySpotSoundings", b, &JubViewOptions::enableSpotSoundings,
         &JubViewOptions::disableSpotSoundings);
}
void vSetDisplayLightSectors(BOOLEAN b) {
    flag("vSetDisplayLightSectors", b, &JubViewOptions::enableLightSectors,
         &JubViewOptions::disableLightSectors);
}
void vSetDisplayLightSectorText(BOOLEAN b) {
    flag("vSetDisplayLightSectorText", b, &JubViewOptions::enableLightSectorText,
         &JubViewOptions::disableLightSectorText);
}
void vSetDisplayNatureOfSeabed(BOOLEAN b) {
    flag("vSetDisplayNatureOfSeabed", b, &JubViewOptions::enableNatureOfSeabed,
         &JubViewOptions::disableNatureOfSeabed);
}
void vSetDisplayPointsOfInterest(BOOLEAN b) {
    flag("vSetDisplayPointsOfInterest", b, &JubViewOptions::enablePointsOfInterest,
         &JubViewOptions::disablePointsOfInterest);
}
void vSetDisplayPointsOfInterestLabels(BOOLEAN b) {
    flag("vSetDisplayPointsOfInterestLabels", b, &JubViewOptions::enablePointsOfInterestLabels,
         &JubViewOptions::disablePointsOfInterestLabels);
}
void vSetContourLines(BOOLEAN b) {
    flag("vSetContourLines", b, &JubViewOptions::enableContourLines, &JubViewOptions::disableContourLines);
}
void vSetContourLinesColorByDepth(BOOLEAN b) {
    flag("vSetContourLinesColorByDepth", b, &JubViewOptions::enableContourLinesColorByDepth,
         &JubViewOptions::disableContourLinesColorByDepth);
}
void vSetHDBoundaries(BOOLEAN b) {
    flag("vSetHDBoundaries", b, &JubViewOptions::enableFishingBoundaries,
         &JubViewOptions::disableFishingBoundaries);
}
void vSetAlwaysShowHazards(BOOLEAN b) {
    flag("vSetAlwaysShowHazards", b, &JubViewOptions::enableForcedHazards,
         &JubViewOptions::disableFrocedHazards);
}

// Large text is a factor of 1.35 and is chosen by the value 1; other values give 1.0.
// vSetTextScale writes the same factor, so the later of the two calls counts.
void vSetTextSize(BOOLEAN bLargeText) {
    JubCapiGuardedVoid("vSetTextSize", [&] {
        JubCapi().m_bTextSize = bLargeText;
        if (JubCapi().m_viewOptions)
            JubCapi().m_viewOptions->setTextScaleFactor(bLargeText == 1 ? 1.35f : 1.0f);
    });
}

// Shares the symbol scale factor with vSetSymbolScale in the same way.
void vSetIconSize(BOOLEAN bLargeIcon) {
    JubCapiGuardedVoid("vSetIconSize", [&] {
        JubCapi().m_bIconSize = bLargeIcon;
        if (JubCapi().m_viewOptions)
            JubCapi().m_viewOptions->setSymbolScaleFactor(bLargeIcon == 1 ? 1.35f : 1.0f);
    });
}

void vSetSymbolScale(float fScale) {
    withOptions("vSetSymbolScale", [&](JubViewOptions& o) {
        if (std::isfinite(fScale) && fScale > 0) o.setSymbolScaleFactor(fScale);
    });
}

void vSetTextScale(float fScale) {
    withOptions("vSetTextScale", [&](JubViewOptions& o) {
        if (std::isfinite(fScale) && fScale > 0) o.setTextScaleFactor(fScale);
    });
}

// The unit is stored even without options. A value outside the three is stored too, but leaves the
// options with the unit they had.
void vSetDepthUnit(Jub_Unit eDepthUnit) {
    JubCapiGuardedVoid("vSetDepthUnit", [&] {
        JubCapi().m_eDepthUnit = eDepthUnit;
        const JubViewOptionsPtr o = JubCapi().m_viewOptions;
        if (!o) return;
        if (eDepthUnit == Jub_Feet) o->setDepthUnitsFeet();
        if (eDepthUnit == Jub_Meter) o->setDepthUnitsMeters();
        if (eDepthUnit == Jub_Fathom) o->setDepthUnitsFathoms();
    });
}

void vSetSpeedUnit(Jub_Speed_Unit eSpeedUnit) {
    JubCapiGuardedVoid("vSetSpeedUnit", [&] {
        JubCapi().m_eSpeedUnit = eSpeedUnit;
        const JubViewOptionsPtr o = JubCapi().m_viewOptions;
        // The cast carries the number over unchanged, so Jub_Speed_Unit and JubSpeedUnits have to
        // number their units alike.
        if (o && (int)eSpeedUnit >= 0 && (int)eSpeedUnit <= 2) o->setSpeedUnits((JubSpeedUnits)eSpeedUnit);
    });
}

// Hands on the time at each call and does not touch m_s64GpsTimeInMSec, so bSetVossartGPSTimeInSec
// goes on measuring from the last time it took itself.
void vSetGpsDateTime(S64 sMsecSinceEpoch) {
    withOptions("vSetGpsDateTime", [&](JubViewOptions& o) { o.setGpsTime(sMsecSinceEpoch); });
}

void vSetContourLinesInterval(double dIntervalMeter) {
    withOptions("vSetContourLinesInterval", [&](JubViewOptions& o) {
        if (std::isfinite(dIntervalMeter)) o.SetContourIntervalInMeters(dIntervalMeter);
    });
}

void vSetContourLinesColor(int s32RgbaColor) {
    withOptions("vSetContourLinesColor", [&](JubViewOptions& o) { o.setContourLinesColor(s32RgbaColor); });
}

// vSetNavigationDataSource and vSetFishingDataSource are this call with source 1 and 2.
void vSetDepthSource(BOOLEAN bEnable, S32 sourceId) {
    withOptions("vSetDepthSource", [&](JubViewOptions& o) {
        if (bEnable)
            o.addDepthSource(sourceId);
        else
            o.removeDepthSource(sourceId);
    });
}
void vSetNavigationDataSource(BOOLEAN bEnable) {
    vSetDepthSource(bEnable, 1);
}
void vSetFishingDataSource(BOOLEAN bEnable) {
    vSetDepthSource(bEnable, 2);
}

void vSetSafeDepth(double dDepthInMeter) {
    withOptions("vSetSafeDepth", [&](JubViewOptions& o) {
        if (std::isfinite(dDepthInMeter)) o.setSafetyDepth(dDepthInMeter);
    });
}

// Passed on without a finite test, unlike vSetSafeDepth: a depth that is not finite or is below 0
// has a meaning here, as it hands the shading back to the chart's settings. vSetDeepContour and
// vSetDepthShades likewise pass their values on as they come.
void vSetShallowContour(double dDepthInMeter) {
    withOptions("vSetShallowContour", [&](JubViewOptions& o) { o.setShallowContour(dDepthInMeter); });
}

void vSetDeepContour(double dDepthInMeter) {
    withOptions("vSetDeepContour", [&](JubViewOptions& o) { o.setDeepContour(dDepthInMeter); });
}

void vSetDepthShades(S32 s32Shades) {
    withOptions("vSetDepthShades", [&](JubViewOptions& o) { o.setDepthShades((int)s32Shades); });
}

void vSetWaterLevelOffset(double dOffsetMeter) {
    withOptions("vSetWaterLevelOffset", [&](JubViewOptions& o) {
        if (std::isfinite(dOffsetMeter)) o.setOffsetMeters(dOffsetMeter);
    });
}

void vSetShallowWaterDepth(double dDepthMeter) {
    JubCapiGuardedVoid("vSetShallowWaterDepth", [&] {
        if (!std::isfinite(dDepthMeter)) return;
        JubCapi().m_dShallowWaterHighlightMaxRangeinMeter = dDepthMeter;
        if (JubCapi().m_viewOptions) JubCapi().m_viewOptions->setShallowWaterDepth(dDepthMeter);
    });
}

void vSetShallowWaterColor(int s32RgbaColor) {
    withOptions("vSetShallowWaterColor", [&](JubViewOptions& o) { o.setShallowWaterColor(s32RgbaColor); });
}

void vSetShallowWaterHighlight(BOOLEAN bEnable) {
    JubCapiGuardedVoid("vSetShallowWaterHighlight", [&] {
        JubCapiState& s = JubCapi();
        s.m_bShallowWaterHighlight = bEnable;
        if (!s.m_viewOptions) return;
        // Needs the common depth highlight as well and reads that switch at this moment, so
        // vSetDepthHighlight has to be called first.
        if (bEnable && s.m_bDepthHighlight)
            s.m_viewOptions->enableShallowWaterHighlight();
        else
            s.m_viewOptions->disableShallowWaterHighlight();
    });
}

void vSetDepthHighlight(BOOLEAN bEnable) {
    JubCapiGuardedVoid("vSetDepthHighlight", [&] {
        // Stored besides being switched in the options, because vUpdateDepthHighlightPalette reads
        // it when the highlights are next built. flag takes the guard a second time, which the
        // recursive lock allows.
        JubCapi().m_bDepthHighlight = bEnable;
        flag("vSetDepthHighlight", bEnable, &JubViewOptions::enableDepthHighlights,
             &JubViewOptions::disableDepthHighlights);
    });
}

void vSetDepthShading(BOOLEAN bEnable) {
    JubCapiGuardedVoid("vSetDepthShading", [&] {
        JubCapi().m_bDepthShading = bEnable;
        flag("vSetDepthShading", bEnable, &JubViewOptions::enableDepthShading,
             &JubViewOptions::disableDepthShading);
    });
}

void vSetSymbolHighlight(BOOLEAN bEnable) {
    withOptions("vSetSymbolHighlight", [&](JubViewOptions& o) {
        if (bEnable) {
            // The hazard type and the switch change together here, while vSetSoundingHighlight
            // changes hazard types alone and leaves the switch as it is.
            o.addHazardType(JubFeatureTypes_General);
            o.enableSymbolHighlight();
        } else {
            o.removeHazardType(JubFeatureTypes_General);
            o.disableSymbolHighlight();
        }
    });
}

void vSetSoundingHighlight(BOOLEAN bEnable) {
    withOptions("vSetSoundingHighlight", [&](JubViewOptions& o) {
        for (JubFeatureTypes type : {JubFeatureTypes_DepthSounding, JubFeatureTypes_ENC_SOUNDG}) {
            if (bEnable)
                o.addHazardType(type);
            else
                o.removeHazardType(type);
        }
    });
}

// The setters from here to vSetVossartRockFilterRange change the state and not the options;
// vUpdateRenderOptions notices the difference and applies them together.
void vSetDepthHighlight1(BOOLEAN b) {
    storeBand(0, b);
}
void vSetDepthHighlight2(BOOLEAN b) {
    storeBand(1, b);
}
void vSetDepthHighlight3(BOOLEAN b) {
    storeBand(2, b);
}
void vSetDepthHighlight4(BOOLEAN b) {
    storeBand(3, b);
}
void vSetDepthHighlight1Color(int c) {
    storeColour("vSetDepthHighlight1Color", &JubCapi().m_s32DepthHighlightColor[0], c);
}
void vSetDepthHighlight2Color(int c) {
    storeColour("vSetDepthHighlight2Color", &JubCapi().m_s32DepthHighlightColor[1], c);
}
void vSetDepthHighlight3Color(int c) {
    storeColour("vSetDepthHighlight3Color", &JubCapi().m_s32DepthHighlightColor[2], c);
}
void vSetDepthHighlight4Color(int c) {
    storeColour("vSetDepthHighlight4Color", &JubCapi().m_s32DepthHighlightColor[3], c);
}
void vSetDepthHighlight1MinRange(double d) {
    storeRange("vSetDepthHighlight1MinRange", &JubCapi().m_dDepthHighlightMinRangeinMeter[0], d);
}
void vSetDepthHighlight2MinRange(double d) {
    storeRange("vSetDepthHighlight2MinRange", &JubCapi().m_dDepthHighlightMinRangeinMeter[1], d);
}
void vSetDepthHighlight3MinRange(double d) {
    storeRange("vSetDepthHighlight3MinRange", &JubCapi().m_dDepthHighlightMinRangeinMeter[2], d);
}
void vSetDepthHighlight4MinRange(double d) {
    storeRange("vSetDepthHighlight4MinRange", &JubCapi().m_dDepthHighlightMinRangeinMeter[3], d);
}
void vSetDepthHighlight1MaxRange(double d) {
    storeRange("vSetDepthHighlight1MaxRange", &JubCapi().m_dDepthHighlightMaxRangeinMeter[0], d);
}
void vSetDepthHighlight2MaxRange(double d) {
    storeRange("vSetDepthHighlight2MaxRange", &JubCapi().m_dDepthHighlightMaxRangeinMeter[1], d);
}
void vSetDepthHighlight3MaxRange(double d) {
    storeRange("vSetDepthHighlight3MaxRange", &JubCapi().m_dDepthHighlightMaxRangeinMeter[2], d);
}
void vSetDepthHighlight4MaxRange(double d) {
    storeRange("vSetDepthHighlight4MaxRange", &JubCapi().m_dDepthHighlightMaxRangeinMeter[3], d);
}

void vSetDepthShadingColor(int s32Palette) {
    JubCapiGuardedVoid("vSetDepthShadingColor", [&] {
        JubCapiState& s = JubCapi();
        if (s.m_s32DepthShadingColor == s32Palette) return;
        s.m_s32DepthShadingColor = s32Palette;
        s.m_ActiveDepthShadingColorPalette.clear();
    });
}
void vSetDepthShadingMinRange(double d) {
    storeRange("vSetDepthShadingMinRange", &JubCapi().m_dDepthShadingMinRangeinMeter, d);
}
void vSetDepthShadingMaxRange(double d) {
    storeRange("vSetDepthShadingMaxRange", &JubCapi().m_dDepthShadingMaxRangeinMeter, d);
}
void vSetVossartSoundingFilter(BOOLEAN b) {
    JubCapiGuardedVoid("vSetVossartSoundingFilter", [&] { JubCapi().m_bSoundingFilter = b; });
}
void vSetVossartSoundingFilterRange(double d) {
    storeRange("vSetVossartSoundingFilterRange", &JubCapi().m_dSoundingFilterRange, d);
}
void vSetVossartRockFilter(BOOLEAN b) {
    JubCapiGuardedVoid("vSetVossartRockFilter", [&] { JubCapi().m_bRockFilter = b; });
}
void vSetVossartRockFilterRange(double d) {
    storeRange("vSetVossartRockFilterRange", &JubCapi().m_dRockFilterRange, d);
}

void vSetDepthShadingColorBlue(int s32ColorBlue) {
    JubCapiGuardedVoid("vSetDepthShadingColorBlue", [&] {
        // A count beyond any display's bands would only allocate.
        const int count = std::min(std::max(s32ColorBlue, 0), 1000);
        JubCapiState& s = JubCapi();
        if (s.m_s32DepthShadingColorBlue == count) return;
        s.m_s32DepthShadingColorBlue = count;
        vUpdateBlueColorPalette();
    });
}

void vSetContourLinesFilter(BOOLEAN bEnable) {
    JubCapiGuardedVoid("vSetContourLinesFilter", [&] {
        JubCapi().m_bContourLinesFilter = bEnable;
        vUpdateContourLinesFilter();
    });
}

void vSetContourLinesMinRange(double d) {
    JubCapiGuardedVoid("vSetContourLinesMinRange", [&] {
        // A value that is not finite keeps the old limit. The filter is applied either way; while
        // it is off the limit is just stored and the lists stay empty.
        if (std::isfinite(d)) JubCapi().m_dContourLinesMinRange = d;
        vUpdateContourLinesFilter();
    });
}

void vSetContourLinesMaxRange(double d) {
    JubCapiGuardedVoid("vSetContourLinesMaxRange", [&] {
        if (std::isfinite(d)) JubCapi().m_dContourLinesMaxRange = d;
        vUpdateContourLinesFilter();
    });
}

BOOLEAN bSetVossartGPSTimeInSec(U32 u32GpsTimeInSec) {
    return JubCapiGuarded<BOOLEAN>("bSetVossartGPSTimeInSec", 0, [&]() -> BOOLEAN {
        JubCapiState& s = JubCapi();
        if (!s.s32InitJubChart) return 0;
        // Widened before multiplying: in 32 bits the product would wrap from 4294968 s on.
        const S64 ms = (S64)((U64)u32GpsTimeInSec * 1000u);
        // Either way: one bad fix in the future must not freeze the time.
        const S64 change = ms - s.m_s64GpsTimeInMSec;
        // A difference of 359 s is refused and one of 360 s taken. A refused time does not move
        // the stored one, so small steps add up: with one call every 60 s, the sixth after the
        // last time taken is accepted.
        if (change <= 359000 && change >= -359000) return 0;
        s.m_s64GpsTimeInMSec = ms;
        if (s.m_viewOptions) s.m_viewOptions->setGpsTime(ms);
        return 1;
    });
}

}  // extern "C"

/*
 * Turns display choices into answers for the renderer: which brush fills a depth area, which
 * features stay out of loading, and whether changed options call for a reload or new render items.
 * Setters convert feet, metres or raw counts to JubDepth, store the result and take a new stamp
 * through touch(). The unit and byte-colour overloads end in the one taking a range and a QColor,
 * which edits the band list. Lookups walk those lists in order and the first match wins. The
 * change tests look at fields only when the stamps differ, so a change to a compared field that
 * skips touch() goes unseen.
 */
#include "chartengine/query/jub_view_options.h"

#include <atomic>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// Fills the alpha byte whatever the caller put there: 0x00336699 and 0x12336699 both become
// 0xFF336699.
QColor opaque(int rgb) {
    return QColor(QRgb((UInt32)rgb | 0xFF000000u));
}

// Unlike opaque(), keeps the caller's alpha, so a band may be translucent: 0 is fully transparent,
// 255 solid.
QColor rgba(byte red, byte green, byte blue, byte alpha) {
    return QColor(red, green, blue, alpha);
}

}  // namespace

// The atomic increment keeps stamps unique even when options change on several threads. Relaxed
// order is enough because only the number matters and it publishes no other data. The first stamp
// is 1; 0 is never handed out before the count wraps.
UInt64 JubViewOptions::nextStamp() {
    static std::atomic<UInt64> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The brush must exist from the start: setShallowWaterColor and NeedsChartReload read its colour
// without a null test.
JubViewOptions::JubViewOptions() : m_shallowWaterBrush(new QBrush(Qt::red, Qt::SolidPattern)) {}

void JubViewOptions::setShallowWaterColor(int rgb) {
    const QColor colour = opaque(rgb);
    // Compared before the reset, while the old colour can still be read. The brush is replaced
    // even when the colour is equal, but the stamp then stays.
    if (m_shallowWaterBrush->color() != colour) touch();
    m_shallowWaterBrush.reset(new QBrush(colour, Qt::SolidPattern));
}

void JubViewOptions::SetContourIntervalInMeters(double meters) {
    // Saved before the assignment and on every call, even one that repeats the value. From 1 ft,
    // setting 5 ft gives previous 1 ft and contourIntervalChanged() true; setting 5 ft again makes
    // both 5 ft and the answer false.
    m_previousContourInterval = m_contourInterval;
    assign(m_contourInterval, JubDepth::FromMeters(meters));
}

void JubViewOptions::SetContourIntervalInFeet(double feet) {
    m_previousContourInterval = m_contourInterval;
    assign(m_contourInterval, JubDepth::FromFeet(feet));
}

void JubViewOptions::setContourLinesColor(int rgb) {
    // A colour equal to the present one keeps the stamp: 0x002D64 on a new object matches the
    // default 0, 45, 100.
    assign(m_contourLinesColor, opaque(rgb));
}

bool JubViewOptions::hdDepthSourcesVisible() const {
    // A bit test, so other sources may be set at the same time. With the default mask of 0 both
    // this and the ENC test are false.
    return m_depthSources & JubDepthSource_HD;
}

bool JubViewOptions::encDepthSourcesVisible() const {
    return m_depthSources & JubDepthSource_ENC;
}

void JubViewOptions::setSymbolScaleFactor(float f) {
    // The comparison must come before the store, and the flag is overwritten each time: going from
    // 1 to 2 sets it, a second call with 2 clears it again.
    m_scaleFactorChanged = f != m_symbolScaleFactor;
    m_symbolScaleFactor = f;
    if (m_scaleFactorChanged) touch();
}

void JubViewOptions::clear() {
    clearDepthAreas();
    clearDepthHighlights();
    assign(m_spotSoundingVisible, false);
    assign(m_offset, JubDepth::InvalidDepth());
}

// The band gets its brush here, once, so that the lookups can hand out the stored pointer without
// building anything.
JubDepthRangeShading JubViewOptions::shading(const JubDepthRange& range, const QColor& color) {
    return JubDepthRangeShading(range, QBrush(color, Qt::SolidPattern));
}

// Replaces the whole band rather than recolouring its brush, which copies of the options may still
// share. It does not touch the stamp; the callers do so afterwards, so a rejected index leaves the
// stamp alone too.
void JubViewOptions::set(JubDepthRangeShadings& list, int index, const JubDepthRange& range,
                         const QColor& color) {
    // With three bands, 0 to 2 pass and 3 throws; an empty list rejects every index. The sign is
    // tested first because the cast would turn -1 into a huge number.
    if (index < 0 || (size_t)index >= list.m_shadings.size()) throw JubException("Out of range");
    list.m_shadings[index] = shading(range, color);
}

// Appends without looking for duplicates or overlaps and always takes a new stamp. Position
// matters: depthAreaBrush returns the first band that holds the depth, so a later overlapping band
// shows only where earlier ones do not reach.
void JubViewOptions::addDepthArea(JubDepthRange range, QColor color) {
    m_depthAreas.m_shadings.push_back(shading(range, color));
    touch();
}
void JubViewOptions::addDepthArea(double shallow, double deep, QColor color) {
    // The numbers go in unconverted: 0 and 50000 make a band from 0 to 5 m.
    addDepthArea(JubDepthRange(JubDepth(shallow), JubDepth(deep)), color);
}
void JubViewOptions::addDepthArea(double shallow, double deep, byte red, byte green, byte blue, byte alpha) {
    addDepthArea(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthAreaFeet(double shallow, double deep, QColor color) {
    addDepthArea(JubDepthRange::FromFeet(shallow, deep), color);
}
void JubViewOptions::addDepthAreaFeet(double shallow, double deep, byte red, byte green, byte blue,
                                      byte alpha) {
    addDepthAreaFeet(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthAreaMeters(double shallow, double deep, QColor color) {
    addDepthArea(JubDepthRange::FromMeters(shallow, deep), color);
}
void JubViewOptions::addDepthAreaMeters(double shallow, double deep, byte red, byte green, byte blue,
                                        byte alpha) {
    addDepthAreaMeters(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthAreaMeters(double shallow, byte red, byte green, byte blue, byte alpha) {
    addDepthArea(JubDepthRange(JubDepth::FromMeters(shallow), JubDepth::MaxDepth()),
                 rgba(red, green, blue, alpha));
}
void JubViewOptions::setDepthArea(int index, JubDepthRange range, QColor color) {
    set(m_depthAreas, index, range, color);
    // Reached only when set() did not throw. The stamp changes even if the new band equals the old
    // one; the change tests then compare the fields and find no difference.
    touch();
}
void JubViewOptions::setDepthAreaFeet(int index, double shallow, double deep, QColor color) {
    setDepthArea(index, JubDepthRange::FromFeet(shallow, deep), color);
}
void JubViewOptions::setDepthAreaFeet(int index, double shallow, double deep, byte red, byte green, byte blue,
                                      byte alpha) {
    setDepthAreaFeet(index, shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::setDepthAreaMeters(int index, double shallow, double deep, QColor color) {
    setDepthArea(index, JubDepthRange::FromMeters(shallow, deep), color);
}
void JubViewOptions::setDepthAreaMeters(int index, double shallow, double deep, byte red, byte green,
                                        byte blue, byte alpha) {
    setDepthAreaMeters(index, shallow, deep, rgba(red, green, blue, alpha));
}

// Bands added earlier take precedence, since highlightBrush stops at the first one that matches.
void JubViewOptions::addDepthHighlight(JubDepthRange range, QColor color) {
    m_depthHighlights.m_shadings.push_back(shading(range, color));
    touch();
}
void JubViewOptions::addDepthHighlight(double shallow, double deep, QColor color) {
    addDepthHighlight(JubDepthRange(JubDepth(shallow), JubDepth(deep)), color);
}
void JubViewOptions::addDepthHighlight(double shallow, double deep, byte red, byte green, byte blue,
                                       byte alpha) {
    addDepthHighlight(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthHighlightFeet(double shallow, double deep, QColor color) {
    addDepthHighlight(JubDepthRange::FromFeet(shallow, deep), color);
}
void JubViewOptions::addDepthHighlightFeet(double shallow, double deep, byte red, byte green, byte blue,
                                           byte alpha) {
    addDepthHighlightFeet(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthHighlightMeters(double shallow, double deep, QColor color) {
    addDepthHighlight(JubDepthRange::FromMeters(shallow, deep), color);
}
void JubViewOptions::addDepthHighlightMeters(double shallow, double deep, byte red, byte green, byte blue,
                                             byte alpha) {
    addDepthHighlightMeters(shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::addDepthHighlightMeters(double shallow, byte red, byte green, byte blue, byte alpha) {
    addDepthHighlight(JubDepthRange(JubDepth::FromMeters(shallow), JubDepth::MaxDepth()),
                      rgba(red, green, blue, alpha));
}
void JubViewOptions::setDepthHighlight(int index, JubDepthRange range, QColor color) {
    set(m_depthHighlights, index, range, color);
    touch();
}
void JubViewOptions::setDepthHighlightFeet(int index, double shallow, double deep, QColor color) {
    setDepthHighlight(index, JubDepthRange::FromFeet(shallow, deep), color);
}
void JubViewOptions::setDepthHighlightFeet(int index, double shallow, double deep, byte red, byte green,
                                           byte blue, byte alpha) {
    setDepthHighlightFeet(index, shallow, deep, rgba(red, green, blue, alpha));
}
void JubViewOptions::setDepthHighlightMeters(int index, double shallow, double deep, QColor color) {
    setDepthHighlight(index, JubDepthRange::FromMeters(shallow, deep), color);
}
void JubViewOptions::setDepthHighlightMeters(int index, double shallow, double deep, byte red, byte green,
                                             byte blue, byte alpha) {
    setDepthHighlightMeters(index, shallow, deep, rgba(red, green, blue, alpha));
}

// Works on the whole span of the area, whereas depthAreaBrush looks only at its shallow end.
// Shallow water comes first and so hides any highlight band.
QBrushPtr JubViewOptions::highlightBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const {
    if (m_shallowWaterHighlight || checkAll) {
        // With a limit of 5 m, an area of 3 to 10 m matches because it starts above the limit,
        // while 5 to 10 m does not. For an ordered range the second test adds only the flat case,
        // 5 to 5 m.
        if (shallow.ToInt() < m_shallowWaterDepth.ToInt() || m_shallowWaterDepth.ToInt() >= deep.ToInt())
            return m_shallowWaterBrush;
    }
    if (m_useDepthHighlights || checkAll) {
        for (const JubDepthRangeShading& band : m_depthHighlights.m_shadings) {
            const JubDepth &s = band.m_range.m_shallow, &d = band.m_range.m_deep;
            // The last three tests find an overlap. For an area of 10 to 20 m, a band of 5 to 12 m
            // covers the shallow end, 15 to 25 m covers the deep end and 12 to 15 m lies inside. A
            // band of 20 to 30 m, which only touches the area, passes none of these three.
            if ((band.contains(shallow) && band.contains(deep)) || (s <= shallow && d > shallow) ||
                (d >= deep && s < deep) || (shallow.ToInt() <= s.ToInt() && d <= deep))
                return band.m_brush;
        }
    }
    // The null pointer tells getBrush to go on to the depth areas.
    return QBrushPtr();
}

QBrushPtr JubViewOptions::depthAreaBrush(const JubDepth& shallow, bool checkAll) const {
    if (m_useDepthAreas || checkAll) {
        for (const JubDepthRangeShading& band : m_depthAreas.m_shadings) {
            // The shallow end is inclusive and the deep end exclusive, so adjoining bands do not
            // compete: with 0 to 5 m and 5 to 10 m, a depth of 5 m gets the second. A depth in a
            // gap between bands gets no brush.
            if (band.m_range.m_shallow <= shallow && shallow.ToInt() < band.m_range.m_deep.ToInt())
                return band.m_brush;
        }
    }
    return QBrushPtr();
}

QBrushPtr JubViewOptions::getBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const {
    // Repeats the first step of highlightBrush because shallow water must outrank land, which in
    // turn outranks the highlight bands. Once this test has failed it fails there too, so the
    // later call decides on the bands alone. Keep the two conditions the same.
    if ((m_shallowWaterHighlight || checkAll) &&
        (shallow.ToInt() < m_shallowWaterDepth.ToInt() || m_shallowWaterDepth.ToInt() >= deep.ToInt()))
        return m_shallowWaterBrush;
    // Land is an area whose shallow end is above zero depth, that is, negative. It has no switch,
    // so checkAll makes no difference; without a land brush the area goes on to the bands.
    if (shallow.ToInt() < 0 && m_landaBrush) return m_landaBrush;
    if (const QBrushPtr highlight = highlightBrush(shallow, deep, checkAll)) return highlight;
    return depthAreaBrush(shallow, checkAll);
}

// The definition must not be null. Hazards are tested first so that they override the switches
// below: a sounding type listed as a hazard is loaded even while spot soundings are hidden.
bool JubViewOptions::filterFeature(const JubFeatureDefinition* featureDefinition) const {
    const JubFeatureTypes type = featureDefinition->featureType();
    if (m_hazardTypes.contains(type)) return false;
    if (m_hazardCategories & featureDefinition->categories()) return false;
    switch (type) {
        case JubFeatureTypes_DepthSounding:
        case JubFeatureTypes_ENC_SOUNDG:
            return !m_spotSoundingVisible;
        case JubFeatureTypes_TarnmarkContour:
        case JubFeatureTypes_TarnmarkDepthArea:
            // No depth source is set by default, so these types, like the ENC depth areas and
            // contours below, stay out until their source bit is added.
            return !(m_depthSources & JubDepthSource_HD);
        case JubFeatureTypes_TideStation:
        case JubFeatureTypes_CurrentStation:
            return !m_tideStationsVisible;
        case JubFeatureTypes_ENC_DEPARE:
        case JubFeatureTypes_ENC_DEPCNT:
            return !(m_depthSources & JubDepthSource_ENC);
        default:
            // Types without a switch here are loaded. The contour line switch is not consulted in
            // this method.
            return false;
    }
}

bool JubViewOptions::NeedsChartReload(const JubViewOptions& o) const {
    // Equal stamps settle the matter, but different ones prove nothing: switching soundings off
    // and on again gives a new stamp with equal fields, and the comparison below still answers
    // false.
    if (m_stamp == o.m_stamp) return false;
    // A new field that affects loading belongs in this list, and its setter must take a new stamp.
    // The shallow water brushes are compared by colour, not by pointer, since setting the same
    // colour again makes another brush.
    return m_spotSoundingVisible != o.m_spotSoundingVisible ||
           m_contourLinesVisible != o.m_contourLinesVisible || m_contourInterval != o.m_contourInterval ||
           m_tideStationsVisible != o.m_tideStationsVisible ||
           m_detailedTideStations != o.m_detailedTideStations || m_useDepthAreas != o.m_useDepthAreas ||
           m_depthAreas != o.m_depthAreas || m_useDepthHighlights != o.m_useDepthHighlights ||
           m_depthHighlights != o.m_depthHighlights || m_depthFilters != o.m_depthFilters ||
           m_encDepthFilters != o.m_encDepthFilters || m_hazardTypes != o.m_hazardTypes ||
           m_hazardCategories != o.m_hazardCategories || m_displayCategories != o.m_displayCategories ||
           m_offset != o.m_offset || m_depthUnits != o.m_depthUnits || m_speedUnits != o.m_speedUnits ||
           m_shallowWaterHighlight != o.m_shallowWaterHighlight ||
           m_shallowWaterDepth != o.m_shallowWaterDepth ||
           m_shallowWaterBrush->color() != o.m_shallowWaterBrush->color() ||
           m_safetyDepth != o.m_safetyDepth || m_shallowContour != o.m_shallowContour ||
           m_deepContour != o.m_deepContour || m_depthShades != o.m_depthShades ||
           m_symbolHighlight != o.m_symbolHighlight || m_lightSectorText != o.m_lightSectorText ||
           m_lightSectors != o.m_lightSectors || m_navaidLabels != o.m_navaidLabels ||
           !(m_textScaleFactor == o.m_textScaleFactor) || !(m_symbolScaleFactor == o.m_symbolScaleFactor) ||
           m_natureOfSeabed != o.m_natureOfSeabed || m_pointsOfInterest != o.m_pointsOfInterest ||
           m_pointsOfInterestLabels != o.m_pointsOfInterestLabels ||
           m_satelliteDerivedData != o.m_satelliteDerivedData || m_fishingBoundary != o.m_fishingBoundary ||
           m_contourLinesColor != o.m_contourLinesColor ||
           m_contourLinesColorByDepth != o.m_contourLinesColorByDepth || m_depthSources != o.m_depthSources ||
           m_forceHazards != o.m_forceHazards;
}

bool JubViewOptions::NeedsChartUpdate(const JubViewOptions& other) const {
    return NeedsChartReload(other);
}

bool JubViewOptions::NeedsRenderItemsUpdate(const JubViewOptions& o) const {
    if (m_stamp == o.m_stamp) return false;
    // Leaves out the contour line settings, the depth bands, and the shallow water and shade
    // settings, so changing only those gives true for a reload and false here. The GPS time is the
    // reverse: setting a new time alone gives true here and false for a reload.
    return m_spotSoundingVisible != o.m_spotSoundingVisible ||
           m_tideStationsVisible != o.m_tideStationsVisible ||
           m_detailedTideStations != o.m_detailedTideStations || m_depthFilters != o.m_depthFilters ||
           m_encDepthFilters != o.m_encDepthFilters || m_hazardTypes != o.m_hazardTypes ||
           m_hazardCategories != o.m_hazardCategories || m_displayCategories != o.m_displayCategories ||
           m_offset != o.m_offset || m_depthUnits != o.m_depthUnits || m_speedUnits != o.m_speedUnits ||
           m_safetyDepth != o.m_safetyDepth || m_symbolHighlight != o.m_symbolHighlight ||
           m_lightSectorText != o.m_lightSectorText || m_lightSectors != o.m_lightSectors ||
           m_navaidLabels != o.m_navaidLabels || !(m_textScaleFactor == o.m_textScaleFactor) ||
           !(m_symbolScaleFactor == o.m_symbolScaleFactor) || m_gpsDateTime != o.m_gpsDateTime ||
           m_natureOfSeabed != o.m_natureOfSeabed || m_pointsOfInterest != o.m_pointsOfInterest ||
           m_pointsOfInterestLabels != o.m_pointsOfInterestLabels ||
           m_satelliteDerivedData != o.m_satelliteDerivedData || m_fishingBoundary != o.m_fishingBoundary ||
           m_depthSources != o.m_depthSources || m_forceHazards != o.m_forceHazards;
}

}  // namespace JubLib

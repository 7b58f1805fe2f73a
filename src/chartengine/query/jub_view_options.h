#pragma once
// The display choices of a chart view. A plain value: renders work on copies, and the three
// change tests tell the render driver how much of a frame a change invalidates. Brushes are
// shared between copies and never changed in place; every setter of a fill makes a new brush.

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <cmath>
#include <vector>

#include "chartengine/features/jub_depth.h"
#include "chartengine/features/jub_depth_shading.h"
#include "chartengine/features/jub_feature_definition.h"
#include "chartengine/files/jub_types.h"
#include "chartengine/files/jub_values.h"
#include "chartengine/query/jub_datetime.h"

namespace JubLib {

class JubFeatureDefinition;

typedef UInt16 JubEncObjl;
typedef std::vector<JubDepthRangeShading>::const_iterator JubDepthRangeShadingIter;

class JubViewOptions {
public:
    JubViewOptions();
    JubViewOptions(const JubViewOptions& other) = default;
    JubViewOptions& operator=(const JubViewOptions& other) = default;
    ~JubViewOptions() = default;

    void enableSpotSoundings() { assign(m_spotSoundingVisible, true); }
    void disableSpotSoundings() { assign(m_spotSoundingVisible, false); }
    bool GetSpotSounding() const { return m_spotSoundingVisible; }
    void SetSpotSounding(bool on) { assign(m_spotSoundingVisible, on); }
    void enableContourLines() { assign(m_contourLinesVisible, true); }
    void disableContourLines() { assign(m_contourLinesVisible, false); }
    bool GetContourLinesVisibility() const { return m_contourLinesVisible; }
    void SetContourLinesVisibility(bool on) { assign(m_contourLinesVisible, on); }
    void enableDepthShading() { assign(m_useDepthAreas, true); }
    void disableDepthShading() { assign(m_useDepthAreas, false); }
    bool depthShading() const { return m_useDepthAreas; }
    void enableDepthHighlights() { assign(m_useDepthHighlights, true); }
    void disableDepthHighlights() { assign(m_useDepthHighlights, false); }
    bool depthHighlights() const { return m_useDepthHighlights; }
    void enableTideStations() { assign(m_tideStationsVisible, true); }
    void disableTideStations() { assign(m_tideStationsVisible, false); }
    bool tideStationsVisible() const { return m_tideStationsVisible; }
    void enableDetailedTideStations() { assign(m_detailedTideStations, true); }
    void disableDetailedTideStations() { assign(m_detailedTideStations, false); }
    bool detailedTideStations() const { return m_detailedTideStations; }
    void enableShallowWaterHighlight() { assign(m_shallowWaterHighlight, true); }
    void disableShallowWaterHighlight() { assign(m_shallowWaterHighlight, false); }
    bool shallowWaterHighlight() const { return m_shallowWaterHighlight; }
    void enableSymbolHighlight() { assign(m_symbolHighlight, true); }
    void disableSymbolHighlight() { assign(m_symbolHighlight, false); }
    bool symbolHighlightEnabled() const { return m_symbolHighlight; }
    void enableLightSectorText() { assign(m_lightSectorText, true); }
    void disableLightSectorText() { assign(m_lightSectorText, false); }
    bool lightSectorTextEnabled() const { return m_lightSectorText; }
    void enableNatureOfSeabed() { assign(m_natureOfSeabed, true); }
    void disableNatureOfSeabed() { assign(m_natureOfSeabed, false); }
    bool natureOfSeabedEnabled() const { return m_natureOfSeabed; }
    void enableSatelliteDerivedData() { assign(m_satelliteDerivedData, true); }
    void disableSatelliteDerivedData() { assign(m_satelliteDerivedData, false); }
    bool useSatelliteDerivedData() const { return m_satelliteDerivedData; }
    void enableFishingBoundaries() { assign(m_fishingBoundary, true); }
    void disableFishingBoundaries() { assign(m_fishingBoundary, false); }
    bool useFishingBoundaries() const { return m_fishingBoundary; }
    void enableContourLinesColorByDepth() { assign(m_contourLinesColorByDepth, true); }
    void disableContourLinesColorByDepth() { assign(m_contourLinesColorByDepth, false); }
    bool contourLinesColorByDepth() const { return m_contourLinesColorByDepth; }
    void enableForcedHazards() { assign(m_forceHazards, true); }
    void disableFrocedHazards() { assign(m_forceHazards, false); }
    bool forcedHazards() const { return m_forceHazards; }
    void enableLightSectors() { assign(m_lightSectors, true); }
    void disableLightSectors() { assign(m_lightSectors, false); }
    bool lightSectorsVisible() const { return m_lightSectors; }
    void enableNavaidLabels() { assign(m_navaidLabels, true); }
    void disableNavaidLabels() { assign(m_navaidLabels, false); }
    bool navaidLabelsVisible() const { return m_navaidLabels; }
    void enablePointsOfInterest() { assign(m_pointsOfInterest, true); }
    void disablePointsOfInterest() { assign(m_pointsOfInterest, false); }
    bool pointsOfInterestVisible() const { return m_pointsOfInterest; }
    void enablePointsOfInterestLabels() { assign(m_pointsOfInterestLabels, true); }
    void disablePointsOfInterestLabels() { assign(m_pointsOfInterestLabels, false); }
    bool pointsOfInterestLabelsVisible() const { return m_pointsOfInterestLabels; }

    JubDepth offset() const { return m_offset; }
    // NaN while the offset is invalid.
    double offsetFeet() const { return m_offset.Feet(); }
    double offsetMeters() const { return m_offset.Meters(); }
    // 0.1 mm units, rounded to the nearest; NaN gives the invalid depth.
    void setOffset(double offset) { assign(m_offset, JubDepth(offset)); }
    void setOffsetFeet(double offset) { assign(m_offset, JubDepth::FromFeet(offset)); }
    void setOffsetMeters(double offset) { assign(m_offset, JubDepth::FromMeters(offset)); }

    void setDepthUnitsFeet() { assign(m_depthUnits, JubDepthUnits_Feet); }
    void setDepthUnitsMeters() { assign(m_depthUnits, JubDepthUnits_Meters); }
    void setDepthUnitsFathoms() { assign(m_depthUnits, JubDepthUnits_Fathoms); }
    JubDepthUnits depthUnits() const { return m_depthUnits; }
    void setSpeedUnits(JubSpeedUnits units) { assign(m_speedUnits, units); }
    void setSpeedUnitsMPH() { assign(m_speedUnits, JubSpeedUnits_MilesPerHour); }
    void setSpeedUnitsKPH() { assign(m_speedUnits, JubSpeedUnits_KilometersPerHour); }
    void setSpeedUnitsKnots() { assign(m_speedUnits, JubSpeedUnits_Knots); }
    JubSpeedUnits speedUnits() const { return m_speedUnits; }

    void setSafetyDepth(double meters) { assign(m_safetyDepth, JubDepth::FromMeters(meters)); }
    JubDepth safetyDepth() const { return m_safetyDepth; }
    void setShallowWaterDepth(double meters) { assign(m_shallowWaterDepth, JubDepth::FromMeters(meters)); }
    JubDepth shallowWaterDepth() const { return m_shallowWaterDepth; }
    // The mariner's shallow and deep contours, which with the safety depth as the safety contour
    // divide the depth areas into their shades; a value that is not finite or below 0 is none, and
    // the chart's own mariner settings stand in for it.
    void setShallowContour(double meters) { assign(m_shallowContour, contourOf(meters)); }
    JubDepth shallowContour() const { return m_shallowContour; }
    void setDeepContour(double meters) { assign(m_deepContour, contourOf(meters)); }
    JubDepth deepContour() const { return m_deepContour; }
    // Two or four depth shades; any other number leaves the choice to the chart's mariner settings.
    void setDepthShades(int shades) { assign(m_depthShades, shades == 2 || shades == 4 ? shades : 0); }
    int depthShades() const { return m_depthShades; }
    // 0xRRGGBB; the top byte is ignored and the colour is opaque.
    void setShallowWaterColor(int rgb);
    QBrushPtr shallowWaterBrush() const { return m_shallowWaterBrush; }

    // Keeps the interval in force until now as the previous one.
    void SetContourIntervalInMeters(double meters);
    void SetContourIntervalInFeet(double feet);
    JubDepth ContourInterval() const { return m_contourInterval; }
    double GetContourIntervalInMeters() const { return m_contourInterval.Meters(); }
    JubDepth previousContourInterval() const { return m_previousContourInterval; }
    void resetPreviousContourInterval() { m_previousContourInterval = m_contourInterval; }
    // True while the interval differs from the one before the last change.
    bool contourIntervalChanged() const { return m_contourInterval != m_previousContourInterval; }

    void setContourLinesColor(int rgb);
    QColor contourLinesColor() const { return m_contourLinesColor; }

    void setDisplayCategories(UInt32 bits) { assign(m_displayCategories, bits); }
    void addDisplayCategories(UInt32 bits) { assign(m_displayCategories, m_displayCategories | bits); }
    void removeDisplayCategories(UInt32 bits) { assign(m_displayCategories, m_displayCategories & ~bits); }
    UInt32 getDisplayCategories() const { return m_displayCategories; }
    void addHazardType(JubFeatureTypes type) {
        if (m_hazardTypes.contains(type)) return;
        m_hazardTypes.insert(type);
        touch();
    }
    void removeHazardType(JubFeatureTypes type) {
        if (m_hazardTypes.remove(type)) touch();
    }
    void clearHazardTypes() {
        if (m_hazardTypes.isEmpty()) return;
        m_hazardTypes.clear();
        touch();
    }
    const QSet<int>& getHazardTypes() const { return m_hazardTypes; }
    void addHazardCategory(UInt32 bits) { assign(m_hazardCategories, m_hazardCategories | bits); }
    void removeHazardCategory(UInt32 bits) { assign(m_hazardCategories, m_hazardCategories & ~bits); }
    void clearHazardCategories() { assign(m_hazardCategories, (UInt32)0); }
    UInt32 getHazardCategories() const { return m_hazardCategories; }
    void addDepthSource(Int32 bits) { assign(m_depthSources, m_depthSources | bits); }
    void removeDepthSource(Int32 bits) { assign(m_depthSources, m_depthSources & ~bits); }
    void setDepthSources(Int32 bits) { assign(m_depthSources, bits); }
    Int32 getDepthSources() const { return m_depthSources; }
    bool hdDepthSourcesVisible() const;
    bool encDepthSourcesVisible() const;

    void addDepthFilter(JubFeatureTypes type, JubDepthRange range) {
        m_depthFilters[type].push_back(range);
        touch();
    }
    void addEncDepthFilter(JubEncObjl objl, JubDepthRange range) {
        m_encDepthFilters[objl].push_back(range);
        touch();
    }
    // The key stays, with an empty list.
    void clearDepthFilters(JubFeatureTypes type) { clearList(m_depthFilters, type); }
    void clearEncDepthFilters(JubEncObjl objl) { clearList(m_encDepthFilters, objl); }
    std::vector<JubDepthRange> getDepthFilters(JubFeatureTypes type) const {
        return m_depthFilters.value(type);
    }
    std::vector<JubDepthRange> getEncDepthFilters(JubEncObjl objl) const {
        return m_encDepthFilters.value(objl);
    }

    void setTextScaleFactor(float f) { assign(m_textScaleFactor, f); }
    float textScaleFactor() const { return m_textScaleFactor; }
    // Records whether this call changed the factor (not whether any call did).
    void setSymbolScaleFactor(float f);
    float symbolScaleFactor() const { return m_symbolScaleFactor; }
    bool scaleFactorChanged() const { return m_scaleFactorChanged; }
    void resetScaleFactorChanged() { m_scaleFactorChanged = false; }

    void setGpsTime(Int64 msecsSinceEpoch) { assign(m_gpsDateTime, JubDateTime(msecsSinceEpoch)); }
    JubDateTime gpsDateTime() const { return m_gpsDateTime; }
    void setLandaBrush(QBrushPtr brush) { m_landaBrush = brush; }
    QBrushPtr landaBrush() const { return m_landaBrush; }

    JubDepthRangeShadingIter depthAreasBegin() const { return m_depthAreas.m_shadings.begin(); }
    JubDepthRangeShadingIter depthAreasEnd() const { return m_depthAreas.m_shadings.end(); }
    JubDepthRangeShadingIter depthHighlightsBegin() const { return m_depthHighlights.m_shadings.begin(); }
    JubDepthRangeShadingIter depthHighlightsEnd() const { return m_depthHighlights.m_shadings.end(); }

    // The switches of the lists are left as they are.
    void clearDepthAreas() { clearShadings(m_depthAreas); }
    void clearDepthHighlights() { clearShadings(m_depthHighlights); }
    // Empties both lists, hides spot soundings and makes the offset invalid; nothing else.
    void clear();

    // Append a band (add...) or replace band `index` (set..., JubException "Out of range" when
    // there is none; the list is then unchanged). Depths without a unit are 0.1 mm counts.
    void addDepthArea(JubDepthRange range, QColor color);
    void addDepthArea(double shallow, double deep, QColor color);
    void addDepthArea(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    void addDepthAreaFeet(double shallow, double deep, QColor color);
    void addDepthAreaFeet(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    void addDepthAreaMeters(double shallow, double deep, QColor color);
    void addDepthAreaMeters(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    // From shallow down to the maximum depth.
    void addDepthAreaMeters(double shallow, byte red, byte green, byte blue, byte alpha);
    void setDepthArea(int index, JubDepthRange range, QColor color);
    void setDepthAreaFeet(int index, double shallow, double deep, QColor color);
    void setDepthAreaFeet(int index, double shallow, double deep, byte red, byte green, byte blue,
                          byte alpha);
    void setDepthAreaMeters(int index, double shallow, double deep, QColor color);
    void setDepthAreaMeters(int index, double shallow, double deep, byte red, byte green, byte blue,
                            byte alpha);
    void addDepthHighlight(JubDepthRange range, QColor color);
    void addDepthHighlight(double shallow, double deep, QColor color);
    void addDepthHighlight(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    void addDepthHighlightFeet(double shallow, double deep, QColor color);
    void addDepthHighlightFeet(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    void addDepthHighlightMeters(double shallow, double deep, QColor color);
    void addDepthHighlightMeters(double shallow, double deep, byte red, byte green, byte blue, byte alpha);
    void addDepthHighlightMeters(double shallow, byte red, byte green, byte blue, byte alpha);
    void setDepthHighlight(int index, JubDepthRange range, QColor color);
    void setDepthHighlightFeet(int index, double shallow, double deep, QColor color);
    void setDepthHighlightFeet(int index, double shallow, double deep, byte red, byte green, byte blue,
                               byte alpha);
    void setDepthHighlightMeters(int index, double shallow, double deep, QColor color);
    void setDepthHighlightMeters(int index, double shallow, double deep, byte red, byte green, byte blue,
                                 byte alpha);

    // The fill of a depth area from shallow to deep: shallow water, then land, then the first
    // matching highlight band, then the first depth-area band; empty when none applies.
    // checkAll tries every step whatever its switch says. Never allocates.
    QBrushPtr getBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const;
    // The steps of getBrush apart: the user's highlights (shallow water, then the highlight bands)
    // and the user's depth-area band of the shallow depth.
    QBrushPtr highlightBrush(const JubDepth& shallow, const JubDepth& deep, bool checkAll) const;
    QBrushPtr depthAreaBrush(const JubDepth& shallow, bool checkAll) const;
    // True when features of this definition are not to be loaded; hazard types and hazard
    // categories always are.
    bool filterFeature(const JubFeatureDefinition* featureDefinition) const;
    // True at the first field of the respective set in which other differs. Reload and update
    // test the same fields; render items test a subset and the GPS time.
    bool NeedsChartReload(const JubViewOptions& other) const;
    bool NeedsChartUpdate(const JubViewOptions& other) const;
    bool NeedsRenderItemsUpdate(const JubViewOptions& other) const;
    // A value taken from a process-wide count by every change of a field the change tests
    // compare; copies keep it. Equal stamps mean equal fields, so the tests answer at once; a
    // setter given the value already held keeps the stamp.
    UInt64 stamp() const { return m_stamp; }

private:
    static UInt64 nextStamp();
    void touch() { m_stamp = nextStamp(); }
    // NaN never equals itself, so it always counts as a change.
    template <typename T, typename V>
    void assign(T& field, const V& value) {
        const T v = static_cast<T>(value);
        if (field == v) return;
        field = v;
        touch();
    }
    template <typename Hash, typename Key>
    void clearList(Hash& lists, Key key) {
        const auto it = lists.find(key);
        if (it != lists.end() && it->empty()) return;
        lists[key].clear();
        touch();
    }
    void clearShadings(JubDepthRangeShadings& list) {
        if (list.m_shadings.empty()) return;
        list.m_shadings.clear();
        touch();
    }
    static JubDepth contourOf(double meters) {
        return std::isfinite(meters) && meters >= 0 ? JubDepth::FromMeters(meters) : JubDepth();
    }
    static JubDepthRangeShading shading(const JubDepthRange& range, const QColor& color);
    static void set(JubDepthRangeShadings& list, int index, const JubDepthRange& range, const QColor& color);

    bool m_spotSoundingVisible = true;
    bool m_contourLinesVisible = true;
    JubDepth m_contourInterval{JubTenthMillimetres::UnitsPerFoot};
    JubDepth m_previousContourInterval;
    bool m_tideStationsVisible = true;
    bool m_detailedTideStations = true;
    bool m_useDepthAreas = false;
    JubDepthRangeShadings m_depthAreas;
    bool m_useDepthHighlights = false;
    JubDepthRangeShadings m_depthHighlights;
    QHash<int, std::vector<JubDepthRange>> m_depthFilters;
    QHash<UInt16, std::vector<JubDepthRange>> m_encDepthFilters;
    QSet<int> m_hazardTypes;
    UInt32 m_hazardCategories = 0;
    UInt32 m_displayCategories = 0xFFFFFFFF;
    JubDepth m_offset{0};
    JubDepthUnits m_depthUnits = JubDepthUnits_Meters;
    JubSpeedUnits m_speedUnits = JubSpeedUnits_MilesPerHour;
    bool m_shallowWaterHighlight = false;
    JubDepth m_shallowWaterDepth{0};
    QBrushPtr m_shallowWaterBrush;
    QBrushPtr m_landaBrush;
    JubDepth m_safetyDepth{0};
    JubDepth m_shallowContour;
    JubDepth m_deepContour;
    int m_depthShades = 0;
    bool m_symbolHighlight = false;
    bool m_lightSectorText = true;
    bool m_lightSectors = true;
    bool m_navaidLabels = true;
    float m_textScaleFactor = 1.0f;
    float m_symbolScaleFactor = 1.0f;
    bool m_scaleFactorChanged = false;
    JubDateTime m_gpsDateTime;
    bool m_natureOfSeabed = false;
    bool m_pointsOfInterest = true;
    bool m_pointsOfInterestLabels = true;
    bool m_satelliteDerivedData = true;
    bool m_fishingBoundary = false;
    QColor m_contourLinesColor{0, 45, 100, 255};
    bool m_contourLinesColorByDepth = false;
    Int32 m_depthSources = 0;
    bool m_forceHazards = false;
    UInt64 m_stamp = nextStamp();
};

typedef QSharedPointer<JubViewOptions> JubViewOptionsPtr;

}  // namespace JubLib

// The view options: defaults, the depth-band fills, the bands' setters and the three change tests.
#include "chartengine/query/jub_view_options.h"

#include <gtest/gtest.h>

#include <functional>

#include "chart_test_util.h"
#include "chartengine/features/jub_feature.h"

using namespace JubLib;

namespace {

// Checks the view options by calling setters on default-built objects and reading back the fields,
// the brushes and the results of the change tests. Tables of lambdas drive three of the tests;
// each row works on its own copy or new object, so no row sees another's change, and its name is
// printed on failure. The stamp is checked beside the change tests: it must move when a setter
// alters a compared field and stay put otherwise. A small helper lets the tests give depths in
// metres.
JubDepth m(double meters) {
    return JubDepth::FromMeters(meters);
}

TEST(JubViewOptions, Defaults) {
    const JubViewOptions o;
    EXPECT_TRUE(o.GetSpotSounding());
    EXPECT_TRUE(o.GetContourLinesVisibility());
    // ToInt counts ten-thousandths of a metre (2 m reads as 20000 in DepthBandSetters), so 3048 is
    // 0.3048 m, exactly one foot.
    EXPECT_EQ(o.ContourInterval().ToInt(), 3048);
    // Nothing has been replaced yet, so there is no earlier interval; SetContourIntervalInMeters
    // fills this in, as ValuesAndHistory shows.
    EXPECT_TRUE(o.previousContourInterval().IsInvalid());
    EXPECT_TRUE(o.tideStationsVisible() && o.detailedTideStations());
    EXPECT_FALSE(o.depthShading() || o.depthHighlights() || o.shallowWaterHighlight());
    // All 32 bits are set, so from the defaults only removing a category is a change; adding
    // category 1 leaves the options as they were.
    EXPECT_EQ(o.getDisplayCategories(), 0xFFFFFFFFu);
    EXPECT_EQ(o.offset().ToInt(), 0);
    EXPECT_EQ(o.depthUnits(), JubDepthUnits_Meters);
    EXPECT_EQ(o.speedUnits(), JubSpeedUnits_MilesPerHour);
    EXPECT_EQ(o.shallowWaterBrush()->color(), QColor(Qt::red));
    // The land brush starts as a null pointer, unlike the shallow-water brush, so callers must set
    // one before they can get a land fill.
    EXPECT_FALSE(o.landaBrush());
    EXPECT_EQ(o.contourLinesColor(), QColor(0, 45, 100, 255));
    EXPECT_TRUE(o.lightSectorTextEnabled() && o.lightSectorsVisible() && o.navaidLabelsVisible());
    EXPECT_TRUE(o.pointsOfInterestVisible() && o.pointsOfInterestLabelsVisible() &&
                o.useSatelliteDerivedData());
    EXPECT_FALSE(o.natureOfSeabedEnabled() || o.useFishingBoundaries() || o.forcedHazards());
    EXPECT_EQ(o.getDepthSources(), 0);
    EXPECT_FLOAT_EQ(o.textScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(o.symbolScaleFactor(), 1.0f);
    EXPECT_EQ(o.gpsDateTime().msecSinceEpoch(), 0);
}

// One row per field: how to change it, and whether each test notices.
struct Change {
    const char* field;
    // Has to move the field away from its default, because it runs on a copy of default options;
    // that is why flags that start on are disabled here and the others enabled.
    std::function<void(JubViewOptions&)> change;
    // The rows are filled by position: reload is the answer expected of both NeedsChartReload and
    // NeedsChartUpdate, renderItems that of NeedsRenderItemsUpdate.
    bool reload, renderItems;
};

// Rows with two false values are either fields that no change test compares, such as the land
// brush, or a setter that ends at the same value: 0x12FF0000 without its top byte is the default
// red. GPS time is the one row that needs new render items without a reload. Clearing the ENC
// filters of an id not used before does count as a change, although no filter was there.
const Change kChanges[] = {
    {"spot soundings", [](JubViewOptions& o) { o.disableSpotSoundings(); }, true, true},
    {"contour lines", [](JubViewOptions& o) { o.disableContourLines(); }, true, false},
    {"contour interval", [](JubViewOptions& o) { o.SetContourIntervalInMeters(2); }, true, false},
    {"previous contour interval", [](JubViewOptions& o) { o.resetPreviousContourInterval(); }, false, false},
    {"tide stations", [](JubViewOptions& o) { o.disableTideStations(); }, true, true},
    {"detailed tide stations", [](JubViewOptions& o) { o.disableDetailedTideStations(); }, true, true},
    {"depth shading", [](JubViewOptions& o) { o.enableDepthShading(); }, true, false},
    {"depth areas", [](JubViewOptions& o) { o.addDepthAreaMeters(0, 2, QColor(Qt::blue)); }, true, false},
    {"depth highlights switch", [](JubViewOptions& o) { o.enableDepthHighlights(); }, true, false},
    {"depth highlights", [](JubViewOptions& o) { o.addDepthHighlightMeters(0, 2, QColor(Qt::blue)); }, true,
     false},
    {"depth filters",
     [](JubViewOptions& o) { o.addDepthFilter(JubFeatureTypes_DepthSounding, JubDepthRange()); }, true, true},
    {"ENC depth filters", [](JubViewOptions& o) { o.clearEncDepthFilters(42); }, true, true},
    {"hazard types", [](JubViewOptions& o) { o.addHazardType(JubFeatureTypes_TideStation); }, true, true},
    {"hazard categories", [](JubViewOptions& o) { o.addHazardCategory(8); }, true, true},
    {"display categories", [](JubViewOptions& o) { o.removeDisplayCategories(1); }, true, true},
    {"offset", [](JubViewOptions& o) { o.setOffsetFeet(1); }, true, true},
    {"depth units", [](JubViewOptions& o) { o.setDepthUnitsFathoms(); }, true, true},
    {"speed units", [](JubViewOptions& o) { o.setSpeedUnitsKnots(); }, true, true},
    {"shallow water switch", [](JubViewOptions& o) { o.enableShallowWaterHighlight(); }, true, false},
    {"shallow water depth", [](JubViewOptions& o) { o.setShallowWaterDepth(3); }, true, false},
    {"shallow water colour", [](JubViewOptions& o) { o.setShallowWaterColor(0x00FF00); }, true, false},
    {"shallow water colour, same", [](JubViewOptions& o) { o.setShallowWaterColor(0x12FF0000); }, false,
     false},
    {"land brush", [](JubViewOptions& o) { o.setLandaBrush(QBrushPtr(new QBrush(Qt::green))); }, false,
     false},
    {"safety depth", [](JubViewOptions& o) { o.setSafetyDepth(5); }, true, true},
    {"symbol highlight", [](JubViewOptions& o) { o.enableSymbolHighlight(); }, true, true},
    {"light sector text", [](JubViewOptions& o) { o.disableLightSectorText(); }, true, true},
    {"light sectors", [](JubViewOptions& o) { o.disableLightSectors(); }, true, true},
    {"navaid labels", [](JubViewOptions& o) { o.disableNavaidLabels(); }, true, true},
    {"text scale", [](JubViewOptions& o) { o.setTextScaleFactor(1.5f); }, true, true},
    {"symbol scale", [](JubViewOptions& o) { o.setSymbolScaleFactor(2.0f); }, true, true},
    {"NaN text scale", [](JubViewOptions& o) { o.setTextScaleFactor(qQNaN()); }, true, true},
    {"GPS time", [](JubViewOptions& o) { o.setGpsTime(1000); }, false, true},
    {"nature of seabed", [](JubViewOptions& o) { o.enableNatureOfSeabed(); }, true, true},
    {"points of interest", [](JubViewOptions& o) { o.disablePointsOfInterest(); }, true, true},
    {"point-of-interest labels", [](JubViewOptions& o) { o.disablePointsOfInterestLabels(); }, true, true},
    {"satellite data", [](JubViewOptions& o) { o.disableSatelliteDerivedData(); }, true, true},
    {"fishing boundaries", [](JubViewOptions& o) { o.enableFishingBoundaries(); }, true, true},
    {"contour colour", [](JubViewOptions& o) { o.setContourLinesColor(0x102030); }, true, false},
    {"contour colour by depth", [](JubViewOptions& o) { o.enableContourLinesColorByDepth(); }, true, false},
    {"depth sources", [](JubViewOptions& o) { o.addDepthSource(JubDepthSource_HD); }, true, true},
    {"forced hazards", [](JubViewOptions& o) { o.enableForcedHazards(); }, true, true},
};

TEST(JubViewOptions, ChangeTestsOneFieldAtATime) {
    const JubViewOptions base;
    EXPECT_FALSE(base.NeedsChartReload(JubViewOptions(base)));
    EXPECT_FALSE(base.NeedsRenderItemsUpdate(JubViewOptions(base)));
    for (const Change& c : kChanges) {
        // A new copy for each row keeps exactly one field different; with a shared object, an
        // earlier reload would hide a later row that fails to cause one.
        JubViewOptions changed(base);
        c.change(changed);
        EXPECT_EQ(base.NeedsChartReload(changed), c.reload) << c.field;
        EXPECT_EQ(base.NeedsChartUpdate(changed), c.reload) << c.field;
        // The same answer is wanted with the two sides swapped, so the result must not depend on
        // which options are the old ones.
        EXPECT_EQ(changed.NeedsChartReload(base), c.reload) << c.field;
        EXPECT_EQ(base.NeedsRenderItemsUpdate(changed), c.renderItems) << c.field;
        // The stamp moves exactly when a compared field does.
        EXPECT_EQ(changed.stamp() != base.stamp(), c.reload || c.renderItems) << c.field;
    }
}

TEST(JubViewOptions, SettingWhatIsThereKeepsTheStamp) {
    // These calls put in place the values that the rows below set again. Without them, rows such
    // as the 2 m interval or GPS time 5000 would be real changes and move the stamp.
    JubViewOptions o;
    o.addHazardType(JubFeatureTypes_TideStation);
    o.addDepthFilter(JubFeatureTypes_DepthSounding, JubDepthRange());
    // The first clear for an id moves the stamp, as the change table shows; only a repeat for the
    // same id, done in the row below, leaves it alone.
    o.clearEncDepthFilters(129);
    o.SetContourIntervalInMeters(2);
    o.setGpsTime(5000);
    // Most rows repeat a value already held. The land brush row does set something new, but that
    // field is not compared, so the stamp must still hold.
    const std::pair<const char*, std::function<void(JubViewOptions&)>> same[] = {
        {"flag", [](JubViewOptions& x) { x.enableSpotSoundings(); }},
        {"categories", [](JubViewOptions& x) { x.addDisplayCategories(1); }},
        {"hazard type", [](JubViewOptions& x) { x.addHazardType(JubFeatureTypes_TideStation); }},
        {"absent hazard type", [](JubViewOptions& x) { x.removeHazardType(JubFeatureTypes_CurrentStation); }},
        {"empty ENC filter", [](JubViewOptions& x) { x.clearEncDepthFilters(129); }},
        {"empty depth areas", [](JubViewOptions& x) { x.clearDepthAreas(); }},
        {"contour interval", [](JubViewOptions& x) { x.SetContourIntervalInMeters(2); }},
        {"shallow water colour", [](JubViewOptions& x) { x.setShallowWaterColor(0xFF0000); }},
        {"GPS time", [](JubViewOptions& x) { x.setGpsTime(5000); }},
        {"symbol scale", [](JubViewOptions& x) { x.setSymbolScaleFactor(1.0f); }},
        {"land brush", [](JubViewOptions& x) { x.setLandaBrush(QBrushPtr(new QBrush(Qt::green))); }},
    };
    for (const auto& k : same) {
        // Copying carries the stamp along, so any difference afterwards comes from the setter
        // alone.
        JubViewOptions copy(o);
        k.second(copy);
        EXPECT_EQ(copy.stamp(), o.stamp()) << k.first;
    }
    // A list that is emptied changes, and two options built apart never share a stamp.
    JubViewOptions emptied(o);
    // The list got one filter above, so this clear removes something, unlike the clear of the
    // empty depth areas in the table.
    emptied.clearDepthFilters(JubFeatureTypes_DepthSounding);
    EXPECT_NE(emptied.stamp(), o.stamp());
    EXPECT_TRUE(emptied.NeedsChartReload(o));
    // Equal stamps therefore mean one object is an unchanged copy of the other, while different
    // stamps do not prove that the values differ.
    EXPECT_NE(JubViewOptions().stamp(), JubViewOptions().stamp());
}

TEST(JubViewOptions, ShallowWaterBrushesCompareByColourOnly) {
    JubViewOptions a, b;
    a.setShallowWaterColor(0x336699);
    b.setShallowWaterColor(0xFF336699);
    // The two objects were built apart and have different stamps, so the answer has to come from
    // comparing values. Both colours are 0x336699 once the top byte is dropped.
    EXPECT_FALSE(a.NeedsChartReload(b));
    EXPECT_EQ(a.shallowWaterBrush()->color().alpha(), 255);
    // Each setter call makes its own brush; comparing the pointers instead of the colours would
    // ask for a reload here.
    EXPECT_NE(a.shallowWaterBrush(), b.shallowWaterBrush());
}

TEST(JubViewOptions, CopiesShareBrushesButNotLists) {
    JubViewOptions a;
    a.addDepthAreaMeters(0, 3, QColor(Qt::blue));
    JubViewOptions b(a);
    EXPECT_EQ(a.depthAreasBegin()->m_brush, b.depthAreasBegin()->m_brush);
    // The first argument is the band's index. The setter must give the band a new brush:
    // recolouring the one shared with the original would turn that one green too.
    b.setDepthAreaMeters(0, 0, 3, QColor(Qt::green));
    EXPECT_EQ(a.depthAreasBegin()->m_brush->color(), QColor(Qt::blue));
    EXPECT_TRUE(a.NeedsChartReload(b));
}

struct BrushCase {
    const char* name;
    std::function<void(JubViewOptions&)> setup;
    // A default-built JubDepth is invalid, which the cases use on purpose: an invalid deep depth
    // gives shallow water when that switch is on, an invalid shallow depth gives land.
    JubDepth shallow, deep;
    // Makes the shallow-water check run even with its switch off: -1 m to 2 m gives the
    // shallow-water brush with it and the land brush without.
    bool checkAll;
    const char* expected;  // "shallow", "land", "highlight", "area", "area2", or "" for none
};

TEST(JubViewOptions, GetBrush) {
    // The 4 to 10 m highlight lies inside the 3 to 20 m area, so depths there show which of the
    // two wins. No switch is turned on here: 1 m to 2 m then gets no brush, while land is still
    // filled.
    auto bands = [](JubViewOptions& o) {
        o.addDepthHighlightMeters(4, 10, QColor(Qt::yellow));
        o.addDepthAreaMeters(0, 3, QColor(Qt::blue));
        o.addDepthAreaMeters(3, 20, QColor(Qt::cyan));
        o.setLandaBrush(QBrushPtr(new QBrush(Qt::darkGreen)));
    };
    // Leaves the shallow-water highlight off, since it is tested before the other fills and could
    // hide them; the case that wants it turns it on itself.
    auto all = [&](JubViewOptions& o) {
        bands(o);
        o.enableDepthHighlights();
        o.enableDepthShading();
    };
    const BrushCase cases[] = {
        {"every switch off", bands, m(1), m(2), false, ""},
        {"shallow water first with checkAll", bands, m(-1), m(2), true, "shallow"},
        {"land when shallow water is off", bands, m(-1), m(2), false, "land"},
        {"shallow water for an invalid deep depth",
         [&](JubViewOptions& o) {
             all(o);
             o.enableShallowWaterHighlight();
         },
         m(1), JubDepth(), false, "shallow"},
        {"highlight over its deep edge", all, m(2), m(5), false, "highlight"},
        {"highlight over its shallow edge", all, m(8), m(12), false, "highlight"},
        {"highlight inside the area", all, m(3), m(12), false, "highlight"},
        {"area by its shallow depth", all, m(1), m(2), false, "area"},
        {"area bound is exclusive at the deep end", all, m(3), m(3.5), false, "area2"},
        {"an invalid shallow depth counts as land", all, JubDepth(), m(2), false, "land"},
        {"highlights only with their switch",
         [&](JubViewOptions& o) {
             bands(o);
             o.enableDepthShading();
         },
         m(5), m(6), false, "area2"},
    };
    for (const BrushCase& c : cases) {
        JubViewOptions o;
        c.setup(o);
        const QBrushPtr brush = o.getBrush(c.shallow, c.deep, c.checkAll);
        const std::string want = c.expected;
        if (want.empty()) {
            EXPECT_FALSE(brush) << c.name;
            continue;
        }
        // Must stop the test on a null brush, because the colour is read through the pointer
        // below.
        ASSERT_TRUE(brush) << c.name;
        // Each fill has its own colour, so the colour tells which one was chosen. Any name not
        // listed falls through to cyan, so a new kind of fill needs its own branch.
        const QColor colour = want == "shallow"     ? QColor(Qt::red)
                              : want == "land"      ? QColor(Qt::darkGreen)
                              : want == "highlight" ? QColor(Qt::yellow)
                              : want == "area"      ? QColor(Qt::blue)
                                                    : QColor(Qt::cyan);
        EXPECT_EQ(brush->color(), colour) << c.name;
    }
    // A band from 0 m to 2 m does not highlight an area from 2 m to 5 m.
    JubViewOptions o;
    // Shading and shallow water stay off and no land brush is set, so a brush returned here could
    // only come from the highlight.
    o.enableDepthHighlights();
    o.addDepthHighlightMeters(0, 2, QColor(Qt::yellow));
    EXPECT_FALSE(o.getBrush(m(2), m(5), false));
}

TEST(JubViewOptions, DepthBandSetters) {
    JubViewOptions o;
    // This overload takes no deep depth: the four integers are red, green, blue and alpha, and the
    // band runs down to the largest int, 2147483647.
    o.addDepthAreaMeters(2.0, 10, 20, 30, 40);
    // Without a unit in its name the setter takes the stored units and rounds to the nearest:
    // 100.4 becomes 100 and 200.6 becomes 201.
    o.addDepthArea(100.4, 200.6, QColor(Qt::blue));
    o.addDepthAreaFeet(1, 2, 1, 2, 3, 4);
    auto it = o.depthAreasBegin();
    EXPECT_EQ(it->m_range.m_shallow.ToInt(), 20000);
    EXPECT_EQ(it->m_range.m_deep.ToInt(), 2147483647);
    EXPECT_EQ(it->m_brush->color(), QColor(10, 20, 30, 40));
    EXPECT_EQ(it->m_brush->style(), Qt::SolidPattern);
    ++it;
    EXPECT_EQ(it->m_range.m_shallow.ToInt(), 100);
    EXPECT_EQ(it->m_range.m_deep.ToInt(), 201);
    ++it;
    // Two feet at 3048 units each.
    EXPECT_EQ(it->m_range.m_deep.ToInt(), 6096);
    // Three bands exist, so index 3 is one past the last; the setter replaces bands and never
    // appends.
    EXPECT_EQ(chart_test::thrownText([&] { o.setDepthAreaMeters(3, 0, 1, QColor(Qt::red)); }),
              "Out of range");
    // Highlights have a list of their own, still empty, so even index 0 is refused although three
    // depth areas exist.
    EXPECT_EQ(chart_test::thrownText([&] { o.setDepthHighlightMeters(0, 0, 1, QColor(Qt::red)); }),
              "Out of range");
    o.setDepthAreaMeters(2, 0, 1, QColor(Qt::red));
    EXPECT_EQ((o.depthAreasEnd() - 1)->m_brush->color(), QColor(Qt::red));
    EXPECT_EQ(o.depthAreasEnd() - o.depthAreasBegin(), 3);
}

TEST(JubViewOptions, ValuesAndHistory) {
    JubViewOptions o;
    // NaN is stored as an invalid depth, and an invalid depth reads back as NaN in metres, as the
    // end of this test shows.
    o.setOffsetMeters(qQNaN());
    EXPECT_TRUE(o.offset().IsInvalid());
    o.setOffset(12.5);
    // A half rounds up here, to 13 rather than to the even 12.
    EXPECT_EQ(o.offset().ToInt(), 13);
    o.SetContourIntervalInMeters(2);
    EXPECT_EQ(o.previousContourInterval().ToInt(), 3048);
    EXPECT_TRUE(o.contourIntervalChanged());
    o.resetPreviousContourInterval();
    EXPECT_FALSE(o.contourIntervalChanged());
    o.setSymbolScaleFactor(2.0f);
    // Reports on the latest call only: going from 1 to 2 sets it, and setting 2 again clears it.
    EXPECT_TRUE(o.scaleFactorChanged());
    o.setSymbolScaleFactor(2.0f);
    EXPECT_FALSE(o.scaleFactorChanged());
    o.addDepthFilter(JubFeatureTypes_DepthSounding, JubDepthRange(m(1), m(2)));
    o.clearDepthFilters(JubFeatureTypes_DepthSounding);
    EXPECT_TRUE(o.getDepthFilters(JubFeatureTypes_DepthSounding).empty());
    // Sources are bit flags, so two can be added in one call and one removed without touching the
    // other.
    o.addDepthSource(JubDepthSource_HD | JubDepthSource_ENC);
    o.removeDepthSource(JubDepthSource_ENC);
    EXPECT_TRUE(o.hdDepthSourcesVisible());
    EXPECT_FALSE(o.encDepthSourcesVisible());
    o.addDepthHighlightMeters(0, 1, QColor(Qt::red));
    // Clearing is not a return to the defaults: soundings, on by default, end up off, and the
    // offset becomes invalid instead of 0.
    o.clear();
    EXPECT_FALSE(o.GetSpotSounding());
    EXPECT_TRUE(std::isnan(o.offsetMeters()));
    EXPECT_EQ(o.depthHighlightsBegin(), o.depthHighlightsEnd());
}

}  // namespace

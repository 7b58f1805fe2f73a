// Which line objects the contour filters keep, and how they measure a point against a contour.
#include "chartengine/query/contour_line_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chartengine/features/jub_feature.h"
#include "contour_test_util.h"

using namespace JubLib;
using chart_test::ContourSet;
using tessix_test::ContourChain;
using tessix_test::ContourChartSpec;
using tessix_test::ContourDepth;
using tessix_test::ContourFeature;
using tessix_test::ContourObject;
using tessix_test::ContourTile;

namespace {

// A level segment through the middle of the tile, in tile units; the distances expected in the
// measuring tests are worked out from it.
const ContourChain kLine{{{64, 128}, {192, 128}}};

// Chart features: 0 lake contour 10 m (chart depth), 1 lake contour 10 m (float depth), 2 depth
// contour (type 3) 10 m, 3 lake contour without depth, 4 general line 10 m, 5 lake contour 12 m;
// ENC features: 0 DEPCNT 10 m, 1 DEPARE 10 m.
ContourChartSpec filterChart() {
    ContourChartSpec spec;
    // A feature's place in this list is the id the tests expect back, so reordering the entries
    // changes every expected list.
    spec.features = {{5, 10, ContourDepth::Chart}, {5, 10, ContourDepth::Float},
                     {3, 10, ContourDepth::Chart}, {5, 10, ContourDepth::None},
                     {0, 10, ContourDepth::Chart}, {5, 12, ContourDepth::Chart}};
    spec.encFeatures = {{17, 10, ContourDepth::Chart, 43}, {16, 10, ContourDepth::Chart, 42}};
    return spec;
}

// One object for each chart feature, all with the same line, so that only the feature's type and
// depth can decide what is kept.
ContourTile lakeTile() {
    ContourTile t{3, 5, 4, {}, false};
    for (int f = 0; f < 6; f++) t.objects.push_back({f, {kLine}});
    return t;
}

// Runs the two stages in order: SelectObjects gathers candidates from the tile, then FilterObjects
// removes the unwanted ones from that vector in place. The ids come back in the order of the
// tile's objects, which the comparisons rely on.
std::vector<int> keptFeatures(ContourSet& c, ContourLineFilter& filter, const ContourTile& spec) {
    const auto tile = c.tile(spec);
    std::vector<JubVectorObject> objects = filter.SelectObjects(tile, spec.level);
    filter.FilterObjects(c.file, objects, spec.level, c.context(spec.level), c.assets);
    std::vector<int> ids;
    for (const JubVectorObject& o : objects) ids.push_back(o.featureId());
    return ids;
}

TEST(ContourLineFilterTest, ExcludedTilesGiveNoCandidatesWithWrappedColumns) {
    ContourSet c(filterChart());
    const ContourTile spec = lakeTile();
    // Level 4 has 2^4 = 16 columns, so columns 19 and -13 both mean column 3 and exclude the tile.
    // Excluding only its neighbours leaves all six objects, since type and depth are not looked at
    // in this stage.
    const struct {
        std::vector<JubTileId> excluded;
        size_t candidates;
    } cases[] = {
        {{}, 6},
        {{JubTileId(3, 5, 4)}, 0},
        {{JubTileId(3 + 16, 5, 4)}, 0},
        {{JubTileId(3 - 16, 5, 4)}, 0},
        {{JubTileId(4, 5, 4), JubTileId(3, 5, 5)}, 6},
    };
    for (const auto& k : cases) {
        ContourLineFilter filter(JubDepthRange(), 4, c.assets, k.excluded);
        EXPECT_EQ(filter.SelectObjects(c.tile(spec), 4).size(), k.candidates);
    }
}

TEST(ContourLineFilterTest, KeepsVisibleContoursInsideTheRange) {
    ContourSet c(filterChart());
    // A depth without a value leaves that end of the range open.
    const JubDepth none;
    // The range 12 to 20 keeps feature 5 at 12 m, so the shallow bound is inclusive. Features 2
    // and 4 are dropped for their type although 10 m lies in some of the ranges, and feature 3 has
    // no depth, which even a range open at both ends does not let through.
    const struct {
        JubDepthRange range;
        std::vector<int> kept;
    } cases[] = {
        {JubDepthRange::FromMeters(5, 20), {0, 1, 5}},
        {JubDepthRange::FromMeters(12, 20), {5}},
        {JubDepthRange::FromMeters(5, 8), {}},
        {JubDepthRange(none, none), {0, 1, 5}},
        {JubDepthRange(JubDepth::FromMeters(11), none), {5}},
        {JubDepthRange(none, JubDepth::FromMeters(11)), {0, 1}},
    };
    for (const auto& k : cases) {
        ContourLineFilter filter(k.range, 4, c.assets, {});
        EXPECT_EQ(keptFeatures(c, filter, lakeTile()), k.kept)
            << k.range.shallow().Meters() << " " << k.range.deep().Meters();
    }
    // This filter wants the exact depth: 11 m lies between the contours at 10 and 12 and keeps
    // none. The first pair is spelled out because the compiler deduces the list's element type
    // from it; the bare braces after it convert to that type.
    for (const auto& [depth, kept] :
         {std::make_pair(10.0, std::vector<int>{0, 1}), {12.0, {5}}, {11.0, {}}}) {
        ContourNextContourFilter next(7, 4, JubDepth::FromMeters(depth), c.assets, {});
        EXPECT_EQ(keptFeatures(c, next, lakeTile()), kept) << depth;
        EXPECT_EQ(next.featureId(), 7);
    }
}

TEST(ContourLineFilterTest, HiddenContoursAreDropped) {
    ContourSet c(filterChart());
    // The range is open at both ends and would keep 0, 1 and 5, so an empty result can only come
    // from the visibility setting.
    c.view->SetContourLinesVisibility(false);
    ContourLineFilter filter(JubDepthRange(), 4, c.assets, {});
    EXPECT_TRUE(keptFeatures(c, filter, lakeTile()).empty());
}

TEST(ContourLineFilterTest, EncDepthContoursPassAndDepthAreasDoNot) {
    ContourSet c(filterChart());
    // The last field marks an ENC tile, so ids 0 and 1 refer to the ENC features, not to the chart
    // features with the same numbers.
    ContourTile t{3, 5, 4, {{0, {kLine}}, {1, {kLine}}}, true};
    ContourLineFilter filter(JubDepthRange::FromMeters(5, 20), 4, c.assets, {});
    const auto tile = c.tile(t);
    ASSERT_EQ(tile->objects().size(), 2u);
    EXPECT_TRUE(ContourLineFilter::isContour(*tile->objects()[0].feature()));
    EXPECT_FALSE(ContourLineFilter::isContour(*tile->objects()[1].feature()));
    EXPECT_EQ(tile->objects()[0].feature()->jubDepth(), JubDepth::FromMeters(10));
    // ENC contours show only with ENC depth sources.
    EXPECT_EQ(keptFeatures(c, filter, t), std::vector<int>{});
    // The same filter answers differently once the source is added, so the view's depth sources
    // count at filtering time, not when the filter is built.
    c.view->addDepthSource(JubDepthSource_ENC);
    EXPECT_EQ(keptFeatures(c, filter, t), std::vector<int>{0});
}

// Tile (0, 0, 0): a tile unit is 1/256 of the root square.
struct Measure {
    bool found;
    // Squared, in fractions of the root square; it goes in as the distance to beat and comes out
    // as the one found.
    double distanceSqr;
    QPointF closest;
    int vertex, chain, ring;
};

// Measures one object made of the given chains from origin. The default incoming distance is the
// largest double, so that any real distance beats it.
Measure measure(ContourSet& c, const std::vector<ContourChain>& chains, QPointF origin,
                double incoming = std::numeric_limits<double>::max()) {
    ContourTile t{0, 0, 0, {{0, chains}}, false};
    const auto tile = c.tile(t);
    JubVectorObject object = tile->objects().at(0);
    ContourLineFilter filter(JubDepthRange(), 0, c.assets, {});
    // Values that no successful search would report, so a test can tell whether the outputs were
    // written.
    Measure m{false, incoming, QPointF(-1, -1), -1, -1, -1};
    m.found = filter.FindObjectDistance(QSharedPointer<JubTileId>(new JubTileId(0, 0, 0)), origin, object,
                                        m.closest, m.distanceSqr, m.vertex, m.chain, m.ring);
    return m;
}

TEST(ContourLineFilterTest, MeasuresTheTrueDistanceAndReportsTheNearerVertex) {
    ContourSet c(filterChart());
    const double u = 1.0 / 256;
    const ContourChain single{{{10, 10}}};
    const ContourChain other{{{64, 200}, {192, 200}}};
    // The distance is to the segment, but closest is its nearer end vertex. From (100, 100) the
    // line at y = 128 is 28 away, while the reported vertex (64, 128) is about 45.6 away. From
    // (30, 128) the foot would fall before A, so the distance is to A itself: 64 - 30 = 34.
    const struct {
        std::vector<ContourChain> chains;
        double ox, oy;  // tile units
        double distance;
        int vertex, chain;
        double vx, vy;
    } cases[] = {
        {{kLine}, 100, 100, 28, 0, 0, 64, 128},          // beside, nearer A
        {{kLine}, 160, 150, 22, 1, 0, 192, 128},         // beside, nearer B
        {{kLine}, 128, 100, 28, 1, 0, 192, 128},         // exactly in the middle: B
        {{kLine}, 30, 128, 34, 0, 0, 64, 128},           // beyond A: to the end
        {{kLine, kLine}, 100, 100, 28, 0, 0, 64, 128},   // a tie keeps the first chain
        {{single, kLine}, 100, 100, 28, 0, 1, 64, 128},  // a single point is skipped, keeps its place
        {{kLine, other}, 100, 190, 10, 0, 1, 64, 200},   // the nearer chain
    };
    for (const auto& k : cases) {
        const Measure m = measure(c, k.chains, QPointF(k.ox * u, k.oy * u));
        ASSERT_TRUE(m.found) << k.ox << "," << k.oy;
        // Stored vertices are 1/256 of a tile unit apart.
        EXPECT_NEAR(std::sqrt(m.distanceSqr), k.distance * u, 0.01 * u) << k.ox << "," << k.oy;
        EXPECT_EQ(m.vertex, k.vertex) << k.ox << "," << k.oy;
        EXPECT_EQ(m.chain, k.chain) << k.ox << "," << k.oy;
        EXPECT_NEAR(m.closest.x(), k.vx * u, 0.01 * u);
        EXPECT_NEAR(m.closest.y(), k.vy * u, 0.01 * u);
        // These chains are lines, so the ring number keeps its starting value.
        EXPECT_EQ(m.ring, -1);
    }
}

TEST(ContourLineFilterTest, WritesNothingWhenNotStrictlyNearer) {
    ContourSet c(filterChart());
    const double u = 1.0 / 256;
    const Measure first = measure(c, {kLine}, QPointF(100 * u, 100 * u));
    const double exact = first.distanceSqr;
    // Measuring the same point again with its own result as the distance to beat gives an exact
    // tie, which must count as not nearer and leave every output as it was.
    const Measure tie = measure(c, {kLine}, QPointF(100 * u, 100 * u), exact);
    EXPECT_FALSE(tie.found);
    EXPECT_EQ(tie.distanceSqr, exact);
    EXPECT_EQ(tie.vertex, -1);
    EXPECT_EQ(tie.chain, -1);
    EXPECT_EQ(tie.closest, QPointF(-1, -1));
    // Comparisons with NaN are false, so a NaN origin can never be strictly nearer.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(measure(c, {kLine}, QPointF(nan, 0.5)).found);
    // A lone point makes no segment, so nothing is found even with the origin right on it.
    EXPECT_FALSE(measure(c, {{{{10, 10}}}}, QPointF(10 * u, 10 * u)).found);
}

}  // namespace

// The nearest-object search on charts of point objects: results against a plain scan of the
// stored points, the limit and its early stop, ties, the date line both ways, the level limit of
// the tile filter and the refinement to the deepest tile.
#include "chartengine/query/jub_find_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "chart_test_util.h"
#include "chartengine/features/jub_feature.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "fixtures/chart_points.h"

using namespace JubLib;
using tessix_test::PointChartSpec;

namespace {

// Every point object of the tile, measured as a point query measures it.
class AllPoints : public JubObjectFilterInterface {
public:
    // Returns the tile's point objects alone, so objects of other geometry types don't reach
    // FindObjectDistance through this filter.
    std::vector<JubVectorObject> SelectObjects(QSharedPointer<JubVectorTile> tile, int level) override {
        return tile->SelectObjects(level, (byte)JubGeometryType_Point, JubEncObjl_None);
    }
    // distanceSqr goes in as the bound to beat and comes out lowered; closest and vertex are
    // written only together with it. The result is true just when some point beat the bound, so on
    // false the outputs still hold what the caller put there. The comparison is strict: a point
    // exactly at the bound does not count, and of two equal points the earlier one stays. The last
    // two outputs are left untouched.
    bool FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF origin, JubVectorObject& object,
                            QPointF& closest, double& distanceSqr, int& vertex, int&, int&) override {
        const QVector<QPointF> points = object.points();
        const float n = std::ldexp(1.0f, tileId->GetLevel());
        bool found = false;
        for (int i = 0; i < points.size(); i++) {
            // Tile units run 0 to 256, so this yields root units with the world 1 wide: at level
            // 12, unit 128 of column 2002 gives (2002 + 0.5) / 4096 = 0.488892. The arithmetic
            // stays in float, and only the squares are double; scanDistance rounds the same way,
            // which lets the tests compare distances almost exactly.
            const float x = ((float)tileId->GetX() + (float)points[i].x() * (1.0f / 256)) / n;
            const float y = ((float)tileId->GetY() + (float)points[i].y() * (1.0f / 256)) / n;
            const float dx = (float)origin.x() - x, dy = (float)origin.y() - y;
            const double d = (double)dx * dx + (double)dy * dy;
            if (distanceSqr > d) distanceSqr = d, closest = QPointF(x, y), vertex = i, found = true;
        }
        return found;
    }
    // Leaves the list as it came, so what SelectObjects chose is not thinned out here.
    void FilterObjects(QSharedPointer<JubFile>, std::vector<JubVectorObject>&, int, JubContextPtr,
                       JubRenderAssetsPtr) override {}
};

// A chart written to a temporary directory and opened as the basemap, with the assets a search
// needs. dir is declared first and therefore destroyed last, after the set that opened the file in
// it.
struct Chart {
    tessix_test::TempDir dir;
    JubFileWithBackgroundPtr set;
    JubRenderAssetsPtr assets;
    // A failed write is reported with EXPECT because the ASSERT macros return from the function
    // and can't be used in a constructor. The basemap has to be set before file(0) is asked for
    // the presentation the assets are built on.
    explicit Chart(PointChartSpec& spec) {
        const std::string path = dir.file("points.jub");
        EXPECT_TRUE(tessix_test::pointChart(spec).write(path));
        set = JubFileWithBackground::Create();
        set->SetBasemap(QString::fromStdString(path));
        assets.reset(new JubRenderAssets(set->file(0)->GetPresentation(), set->settings()));
        assets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions));
    }
    // Runs a fresh search per call, so no result carries over from one limit or radius to the
    // next. A limit of 0 means no limit. The results are gathered in a vector because the search
    // object ends with this call.
    std::vector<FoundObjectPtr> find(QPointF centre, double radius, int level, int limit,
                                     bool deepest = true) {
        JubFindObjects search(centre, radius, level, 0, set, JubObjectFilterPtr(new AllPoints), limit,
                              assets);
        search.Find(deepest);
        std::vector<FoundObjectPtr> out;
        for (size_t i = 0; i < search.size(); i++) out.push_back(search.at(i));
        return out;
    }
};

// Spherical Mercator scaled to a world of 1 by 1, with y growing southward: longitude -4.01 gives
// x = 0.48886, and latitude 0 gives y = 0.5. The result is rounded to float, like the distances
// measured from it.
QPointF rootOf(double lat, double lon) {
    const double pi = 3.14159265358979323846;
    const double x = lon * 111319.49079327357, y = std::log(std::tan(pi / 4 + lat * pi / 360)) * 6378137.0;
    return QPointF((float)(x / 40075016.68557849 + 0.5), (float)(0.5 - y / 40075016.68557849));
}

// Each position gets its own feature, added in the same order, so a found featureId is the index
// into positions. The tests rely on this to name the points they expect. All features share the
// single definition.
PointChartSpec pointsAt(const std::vector<std::pair<double, double>>& positions, int level = 12) {
    PointChartSpec spec;
    spec.level = level;
    spec.definitions.resize(1);
    spec.definitions[0].point = 3;
    for (size_t i = 0; i < positions.size(); i++) {
        spec.features.push_back({0, {}});
        spec.points.push_back({positions[i].first, positions[i].second, (int)i});
    }
    return spec;
}

// The reference distance, taken from where the point is stored at the given level rather than from
// its exact latitude and longitude. The level must be that of the tile the search measured in.
// Rounding to float before subtracting mirrors AllPoints.
double scanDistance(const PointChartSpec& spec, int i, QPointF c, int level) {
    double rx, ry;
    tessix_test::storedRoot(spec.points[i].lat, spec.points[i].lon, level, rx, ry);
    const float dx = (float)c.x() - (float)rx, dy = (float)c.y() - (float)ry;
    return (double)dx * dx + (double)dy * dy;
}

TEST(FindObjects, AgreesWithAPlainScanForEveryLimit) {
    // The fixed seed repeats the same positions on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    // All inside one tile of level 12, so that the early stop cannot leave any out.
    std::uniform_real_distribution<double> lat(49.98, 50.0), lon(-4.02, -4.0);
    std::vector<std::pair<double, double>> positions;
    for (int i = 0; i < 60; i++) positions.push_back({lat(random), lon(random)});
    PointChartSpec spec = pointsAt(positions);
    Chart chart(spec);
    const QPointF centre = rootOf(49.99, -4.01);
    const double radius = 2.5e-5;  // root units: about 1 km of ground here
    std::vector<std::pair<double, int>> scan;
    for (int i = 0; i < (int)positions.size(); i++) {
        const double d = scanDistance(spec, i, centre, 12);
        // Strict, as in the search: a point exactly at the radius is left out.
        if (d < radius * radius) scan.push_back({d, i});
    }
    std::sort(scan.begin(), scan.end());
    // These two guards keep the test meaningful: more than 12 hits make limit 10 really cut
    // something off, and fewer hits than positions show that the radius excludes some.
    ASSERT_GT(scan.size(), 12u);
    ASSERT_LT(scan.size(), positions.size());
    for (int limit : {0, 1, 10}) {
        SCOPED_TRACE(limit);
        const std::vector<FoundObjectPtr> found = chart.find(centre, radius, 14, limit);
        const size_t wanted = limit == 0 ? scan.size() : std::min(scan.size(), (size_t)limit);
        ASSERT_EQ(found.size(), wanted);
        for (size_t k = 0; k < wanted; k++) {
            EXPECT_EQ(found[k]->VectorObject.featureId(), scan[k].second);
            EXPECT_DOUBLE_EQ(found[k]->DistanceSqr(), scan[k].first);
            EXPECT_EQ(found[k]->TileLevel(), 12);
        }
    }
}

TEST(FindObjects, TheLimitStopsAtTheFirstTileBeyondTheNearest) {
    // 14 points in one tile of level 12 around the centre, one nearer than most of them just over
    // the tile's western edge: limit 10 stops before that tile, limit 0 takes it.
    std::vector<std::pair<double, double>> positions;
    // The centre lies on point 0 and each further point is 0.0012 degrees farther east, so among
    // these the distance grows with the index and the ten nearest are 0 to 9.
    for (int i = 0; i < 14; i++) positions.push_back({49.99, -4.03 + 0.0012 * i});
    positions.push_back({49.99, -4.0435});
    PointChartSpec spec = pointsAt(positions);
    Chart chart(spec);
    const QPointF centre = rootOf(49.99, -4.03);
    std::set<int> limited, all;
    // A radius of 1e-4 is 0.036 degrees of longitude and the farthest point is 0.0156 away, so the
    // radius drops none of them and any difference between the two sets comes from the limit.
    for (const FoundObjectPtr& f : chart.find(centre, 1e-4, 14, 10))
        limited.insert(f->VectorObject.featureId());
    for (const FoundObjectPtr& f : chart.find(centre, 1e-4, 14, 0)) all.insert(f->VectorObject.featureId());
    EXPECT_EQ(limited, std::set<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(all.size(), 15u);
}

TEST(FindObjects, NothingInRangeAndTheRadiusEdge) {
    PointChartSpec spec = pointsAt({{10.0, 20.0}});
    Chart chart(spec);
    double rx, ry;
    tessix_test::storedRoot(10.0, 20.0, 12, rx, ry);
    const QPointF at((float)rx, (float)ry);
    EXPECT_TRUE(chart.find(QPointF(at.x() + 1e-3, at.y()), 1e-4, 14, 10).empty());
    // A point exactly at the radius is outside; slightly nearer it is inside.
    const QPointF off(at.x() + 1e-6f, at.y());
    // The offset of 1e-6 is about 17 float steps at this x, so it survives the rounding. Widening
    // the radius by 1.0001 raises its square by about 0.02 percent, far more than the rounding
    // error of the square root.
    const double exact = std::sqrt(scanDistance(spec, 0, off, 12));
    EXPECT_TRUE(chart.find(off, exact, 14, 10).empty());
    EXPECT_EQ(chart.find(off, exact * 1.0001, 14, 10).size(), 1u);
}

TEST(FindObjects, EqualDistancesKeepTheFirstForTheNearestOnly) {
    // Two features at one position: limit 1 keeps one, limit 0 both.
    PointChartSpec spec = pointsAt({{1.0, 1.0}, {1.0, 1.0}});
    Chart chart(spec);
    // The centre is 0.0001 degrees north of both, about 2.8e-7 root units and well inside the
    // radius of 1e-5, so the limit alone decides the count.
    const QPointF c = rootOf(1.0001, 1.0);
    EXPECT_EQ(chart.find(c, 1e-5, 14, 1).size(), 1u);
    EXPECT_EQ(chart.find(c, 1e-5, 14, 0).size(), 2u);
}

TEST(FindObjects, AcrossTheDateLineBothWays) {
    // The points are 0.002 degrees apart over the line, yet their root x values are 0.9999972 and
    // 0.0000028. The radius of 1e-5 is 0.0036 degrees, so from either centre both are in range
    // only if the search looks into the neighbouring world copy.
    PointChartSpec spec = pointsAt({{0.0, 179.999}, {0.0, -179.999}});
    Chart chart(spec);
    for (double lon : {179.9995, -179.9995}) {
        SCOPED_TRACE(lon);
        const std::vector<FoundObjectPtr> found = chart.find(rootOf(0.0, lon), 1e-5, 14, 0);
        // A sparse chart also holds both in the coarse tiles of the other world copy: no
        // de-duplication by feature.
        std::set<int> features;
        for (const FoundObjectPtr& f : found) features.insert(f->VectorObject.featureId());
        EXPECT_EQ(features, std::set<int>({0, 1}));
        ASSERT_GE(found.size(), 2u);
        EXPECT_EQ(found[0]->VectorObject.featureId(), lon > 0 ? 0 : 1);
        EXPECT_EQ(found[0]->TileLevel(), 12);
    }
}

TEST(FindObjects, TileFilterBoundsAndLevels) {
    // Only the tile filter side is asked here and Find() is not called, so the chart needs no
    // points.
    PointChartSpec spec = pointsAt({});
    Chart chart(spec);
    struct Case {
        double x, radius;
        int minX, maxX;
        bool westward, eastward;
    };
    // The bounds are a half-open range of world copies: 0 to 1 is the main world alone. A centre
    // at 0.005 with radius 0.01 reaches -0.005 and adds the western copy, and 0.995 reaches 1.005
    // and adds the eastern one. A huge radius still adds just one copy on each side, and a NaN
    // radius adds none.
    for (const Case& c : {Case{0.5, 0.01, 0, 1, false, false}, Case{0.005, 0.01, -1, 1, true, false},
                          Case{0.995, 0.01, 0, 2, false, true}, Case{0.5, 1e300, -1, 2, true, true},
                          Case{0.5, std::nan(""), 0, 1, false, false}}) {
        JubFindObjects search(QPointF(c.x, 0.5), c.radius, 5, 0, chart.set, JubObjectFilterPtr(new AllPoints),
                              0, chart.assets);
        EXPECT_EQ(search.MinRootX(), c.minX);
        EXPECT_EQ(search.MaxRootX(), c.maxX);
        EXPECT_EQ(search.DateLineCrossEtoW(), c.westward);
        EXPECT_EQ(search.DateLineCrossWtoE(), c.eastward);
    }
    JubFindObjects limited(QPointF(0.3, 0.3), 1e-9, 5, 0, chart.set, JubObjectFilterPtr(new AllPoints), 0,
                           chart.assets);
    // 0.3 * 32 = 9.6, so column and row 9 hold the centre at level 5. At level 6 it is 0.3 * 64 =
    // 19.2: tile 19 holds the centre too and is refused for its level alone, while tile 0 of level
    // 5 is refused for its place.
    EXPECT_TRUE(limited.Includes(JubTileId(9, 9, 5)));  // holds the centre
    EXPECT_FALSE(limited.Includes(JubTileId(19, 19, 6)));
    EXPECT_FALSE(limited.Includes(JubTileId(0, 0, 5)));
    // A level of -1 lifts the limit, so the level 6 tile refused above is accepted.
    JubFindObjects unlimited(QPointF(0.3, 0.3), 1e-9, -1, 0, chart.set, JubObjectFilterPtr(new AllPoints), 0,
                             chart.assets);
    EXPECT_TRUE(unlimited.Includes(JubTileId(19, 19, 6)));
}

TEST(FindObjects, RefinesToTheDeepestTileKeepingTheDistance) {
    PointChartSpec spec = pointsAt({{45.0, 7.0}}, 10);
    Chart chart(spec);
    const QPointF c = rootOf(45.001, 7.0);
    for (bool deepest : {false, true}) {
        const std::vector<FoundObjectPtr> found = chart.find(c, 1e-4, 4, 10, deepest);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->TileLevel(), deepest ? 10 : 4);
        // The distance stays the one measured in the level 4 tile even after refining; only the
        // tile level and location move to level 10, where the point is stored.
        EXPECT_DOUBLE_EQ(found[0]->DistanceSqr(), scanDistance(spec, 0, c, 4));
        if (deepest) {
            double rx, ry;
            tessix_test::storedRoot(45.0, 7.0, 10, rx, ry);
            EXPECT_FLOAT_EQ(found[0]->Location().x(), rx);
            EXPECT_FLOAT_EQ(found[0]->Location().y(), ry);
        }
    }
}

}  // namespace

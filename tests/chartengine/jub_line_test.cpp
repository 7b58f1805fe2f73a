// Segment arithmetic by hand-worked cases and against shapely on random segments, and area
// centroids against shapely on random rings.
#include "chartengine/render/jub_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <random>

#include "chartengine/render/jub_geometry.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

using namespace JubLib;

namespace {

// Checks how JubLine intersects, finds closest points, measures distances and gives directions,
// and where JubAreaGeometry puts an area's label. Two tests compare small tables of cases with
// exact answers. The third writes random inputs together with the engine's answers to a text file,
// as X, C and R lines, and a Python script judges them through its exit status, so the line layout
// here and the script must change together. In the tables kNaN marks a point that must come out
// invalid.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The kind depends on where the two lines meet, as a fraction t along the first segment and u
// along the second: bounded if both lie in 0 to 1, unbounded if either lies outside, none for
// parallel or zero-length segments. In the first case t and u are both 0.5, which gives (5, 0).
TEST(Line, IntersectionKindsAndPoints) {
    const struct {
        JubLine a, b;
        IntersectType kind;
        double x, y;
    } cases[] = {
        {{0, 0, 10, 0}, {5, -5, 5, 5}, BoundedIntersection, 5, 0},
        {{0, 0, 10, 0}, {0, 1, 10, 1}, NoIntersection, kNaN, kNaN},
        {{0, 0, 10, 0}, {10, 0, 20, 0}, NoIntersection, kNaN, kNaN},       // collinear, touching
        {{0, 0, 1, 0}, {5, -5, 5, 5}, UnboundedIntersection, kNaN, kNaN},  // t = 5
        {{0, 0, 10, 0}, {10, -5, 10, 5}, BoundedIntersection, 10, 0},      // t = 1 counts
        {{0, 0, 10, 0}, {3, 1, 3, 8}, UnboundedIntersection, kNaN, kNaN},  // u outside
        {{1, 1, 1, 1}, {0, 0, 5, 5}, NoIntersection, kNaN, kNaN},          // zero length
        {{0, 0, kNaN, 0}, {5, -5, 5, 5}, UnboundedIntersection, kNaN, kNaN},
    };
    for (const auto& c : cases) {
        // Starts out valid, so that an invalid point afterwards proves that intersect reset it and
        // did not just leave it alone.
        JubVertex p(1.0, 1.0);
        EXPECT_EQ(c.a.intersect(c.b, p), c.kind) << c.a.Start().x() << "," << c.b.Start().x();
        if (std::isnan(c.x)) {
            EXPECT_FALSE(p.isValid());
        } else {
            EXPECT_DOUBLE_EQ(p.x(), c.x);
            EXPECT_DOUBLE_EQ(p.y(), c.y);
        }
    }
}

TEST(Line, ClosestPointsDistancesAndDirections) {
    // The closest point is held to the segment's ends. For (-3, 4) against (0, 0)-(10, 0) the foot
    // of the perpendicular lies before the start, so the start is taken and the distance is the
    // root of 9 + 16, which is 5.
    const struct {
        JubLine line;
        double x, y, cx, cy, distance;
    } cases[] = {
        {{0, 0, 10, 0}, 5, 3, 5, 0, 3}, {{0, 0, 10, 0}, -3, 4, 0, 0, 5},  {{0, 0, 10, 0}, 13, 4, 10, 0, 5},
        {{1, 1, 1, 1}, 4, 5, 1, 1, 5},  {{0, 0, 0, 10}, 2, 10, 0, 10, 2},
    };
    for (const auto& c : cases) {
        const JubVertex closest = c.line.Closest(JubVertex(c.x, c.y));
        EXPECT_DOUBLE_EQ(closest.x(), c.cx);
        EXPECT_DOUBLE_EQ(closest.y(), c.cy);
        EXPECT_DOUBLE_EQ(c.line.Distance(c.x, c.y), c.distance);
        EXPECT_DOUBLE_EQ(c.line.Distance(JubVertex(c.x, c.y)), c.distance);
        EXPECT_DOUBLE_EQ(c.line.DistanceSquared(JubVertex(c.x, c.y)), c.distance * c.distance);
    }
    // An invalid end is infinitely far.
    EXPECT_EQ(JubLine(JubVertex(), JubVertex(5.0, 5.0)).Distance(-1, -1), HUGE_VAL);

    JubLine diagonal(0, 0, 1, 1);
    // Directions are NaN until calculateDirections has run; building the line does not work them
    // out.
    EXPECT_TRUE(std::isnan(diagonal.DirectionTo()) && std::isnan(diagonal.DirectionFrom()));
    diagonal.calculateDirections();
    EXPECT_DOUBLE_EQ(diagonal.DirectionTo(), M_PI / 4);
    // The second direction is the first one negated, not the first one turned by half a circle.
    EXPECT_DOUBLE_EQ(diagonal.DirectionFrom(), -M_PI / 4);
}

// Random segments and rings, written with the engine's answers for the checker to judge.
TEST(Line, SegmentsAndRingCentroidsAgreeWithShapely) {
    const char* python = "/usr/bin/python3";
    struct stat st;
    if (stat(python, &st) != 0) GTEST_SKIP() << "no system python";
    tessix_test::TempDir dir;
    const std::string path = dir.file("cases.txt");
    std::ofstream out(path);
    // Seventeen significant digits carry a double through text unchanged, so the checker works on
    // the very values the engine had.
    out.precision(17);
    // A fixed seed, so that a failing case comes back on the next run.
    std::mt19937 random(61);
    std::uniform_real_distribution<double> coordinate(-100, 100);
    auto r = [&] { return coordinate(random); };
    int bounded = 0;
    for (int i = 0; i < 2000; i++) {
        // The order in which the arguments call r() is up to the compiler; the lines below
        // therefore print the coordinates from the finished segments.
        const JubLine a(r(), r(), r(), r()), b(r(), r(), r(), r());
        JubVertex p;
        const IntersectType kind = a.intersect(b, p);
        bounded += kind == BoundedIntersection;
        // The kind is written as its number, so the script relies on the enum's values; the point
        // is written even when it is invalid.
        out << "X " << a.Start().x() << " " << a.Start().y() << " " << a.End().x() << " " << a.End().y()
            << " " << b.Start().x() << " " << b.Start().y() << " " << b.End().x() << " " << b.End().y() << " "
            << kind << " " << p.x() << " " << p.y() << "\n";
        const double x = r(), y = r();
        const JubVertex c = a.Closest(JubVertex(x, y));
        out << "C " << a.Start().x() << " " << a.Start().y() << " " << a.End().x() << " " << a.End().y()
            << " " << x << " " << y << " " << c.x() << " " << c.y() << " " << a.Distance(x, y) << "\n";
    }
    EXPECT_GT(bounded, 100);  // both kinds are exercised
    // Star-shaped rings around the tile centre, both ways round, split into two chains.
    // Then the whole tile, labelled, and a 100 x 100 square, labelled only when forced.
    std::uniform_real_distribution<double> radius(40, 127), angle(0, 2 * M_PI);
    for (int i = 0; i < 302; i++) {
        QVector<QPointF> points;
        if (i < 300) {
            // From 3 corners (i = 0) up to 11 (i = 8), then over again.
            std::vector<double> angles(3 + i % 9);
            for (double& t : angles) t = angle(random);
            // Sorted angles visit the corners in turn around the centre; in random order the edges
            // would cross.
            std::sort(angles.begin(), angles.end());
            if (i % 2) std::reverse(angles.begin(), angles.end());
            for (double t : angles)
                points.append(QPointF((float)(128 + radius(random) * std::cos(t)),
                                      (float)(128 + radius(random) * std::sin(t))));
        } else {
            const float side = i == 300 ? 256 : 100;
            points = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        }
        points.append(points.first());
        // Both chains hold the point at the split, where they join: a square has 5 points with the
        // closing one, so the chains are points 0 to 2 and 2 to 4.
        const int split = points.size() / 2;
        const JubAreaGeometry area(JubGeometryType_Area, {JubRing{JubChain(0, points.mid(0, split + 1)),
                                                                  JubChain(0, points.mid(split))}});
        const bool labelled = area.GetRenderPositionCount(false) == 1;
        // Forced, each ring has a position, so position 0 can be read below even for an area that
        // is not labelled.
        ASSERT_EQ(area.GetRenderPositionCount(true), 1);
        const JubRenderPosition position = area.GetRenderPosition(0);
        // Positions are fractions of the tile; times 256 they are in the units of the ring's
        // points.
        out << "R " << labelled << " " << position.m_location.x * 256 << " " << position.m_location.y * 256;
        // Stops before the last point, which repeats the first.
        for (int k = 0; k + 1 < points.size(); k++) out << " " << points[k].x() << " " << points[k].y();
        out << "\n";
    }
    // Closing flushes the file; without it the script could read a truncated one.
    out.close();
    const std::string script = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/geometry_check.py";
    EXPECT_EQ(std::system((std::string(python) + " " + script + " " + path).c_str()), 0);
}

}  // namespace

// Follow-the-contour paths: lengths against GeodSolve, offsets against shapely, knots, resampling
// and the walks over generated contours (rings, straight runs, the follow path's options).
#include "chartengine/query/jub_chart_ftc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "contour_test_util.h"

using namespace JubLib;
using namespace Vossart;
using chart_test::ContourSet;
using tessix_test::ContourChain;
using tessix_test::ContourChartSpec;
using tessix_test::ContourDepth;
using tessix_test::ContourTile;

namespace {

constexpr int kLevel = 14, kX = 22, kY = 1840;  // near 80° N, 179.5° W
constexpr double kUnit = 1.0 / 256 / (1 << kLevel);

JubMMPointF mm(double x, double y) {
    return JubMMPointF{x, y};
}

// Each point starts with its offset position equal to its original one, as a path has before any
// offset is applied, so the tests can hand plain coordinates to the offsetting and resampling
// methods.
JubChartContour walked(const std::vector<std::pair<double, double>>& points) {
    JubChartContour c;
    for (const auto& [x, y] : points) c.push_back({mm(x, y), mm(x, y), JUBFTCORIGINALPOINT});
    return c;
}

// Tells only that the path exists, not that it can be run. The tests that compare against an
// outside tool skip themselves when it is absent, so a machine without the tool reports a skip and
// not a failure.
bool haveTool(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// The trace switch is static, so it acts on every JubChartFtc in the process and not on one
// object. TearDown turns it on again whatever it was before the test.
class Quiet : public ::testing::Test {
protected:
    void SetUp() override { JubChartFtc::vSetTrace(false); }
    void TearDown() override { JubChartFtc::vSetTrace(true); }
};

using ChartFtcPrimitives = Quiet;

TEST_F(ChartFtcPrimitives, DistancesAgreeWithGeodSolveOnTheSphere) {
    if (!haveTool("/usr/bin/GeodSolve")) GTEST_SKIP() << "no GeodSolve";
    // Rows are latitude, longitude, latitude, longitude in degrees. They include a pair across the
    // 180 degree meridian, one 179 degrees apart on the equator, where the cosine nears -1, and
    // one beside the pole.
    const double pairs[][4] = {
        {0, 0, 0, 1},
        {80, -179.5, 80.001, -179.499},
        {45, 10, 45.0001, 10.0001},
        {-33.9, 18.4, 51.5, 0},
        {10, 170, -10, -170},
        {60, 5, 60, 5.00001},
        {0, 0, 0, 179},
        {89.9, 0, 89.9, 90},
    };
    tessix_test::TempDir dir;
    {
        // The inner block closes the stream, which flushes the pairs to disk. Without it GeodSolve
        // could read an empty or partial file.
        std::ofstream in(dir.file("in.txt"));
        // Seventeen significant digits let a double survive the trip through text unchanged, so
        // both sides measure between the same positions.
        in.precision(17);
        for (const auto& p : pairs) in << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << "\n";
    }
    // The options describe a sphere of radius 6371000 m with no flattening and ask for the inverse
    // problem. On the default ellipsoid the lengths would differ by far more than the tolerance
    // below.
    const std::string command =
        "/usr/bin/GeodSolve -e 6371000 0 -i -p 9 < " + dir.file("in.txt") + " > " + dir.file("out.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream out(dir.file("out.txt"));
    for (const auto& p : pairs) {
        double azi1, azi2, s12;
        // GeodSolve prints one line for each input pair, in input order, with the distance after
        // the two azimuths. The azimuths are read only to get past them.
        ASSERT_TRUE(out >> azi1 >> azi2 >> s12);
        const double ours = JubChartFtc::dCalCulateDistance(p[0], p[1], p[2], p[3]);
        // The arccosine form loses about 0.1 m for short distances.
        EXPECT_NEAR(ours, s12, 0.2 + 1e-9 * s12) << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
    }
}

TEST_F(ChartFtcPrimitives, CloseAndEqualPositionsGiveFiniteLengths) {
    // Rounding takes the cosine past 1 for points a few millimetres apart.
    for (double lat = -80; lat <= 80; lat += 0.37) {
        // A step of 2e-8 degrees is about 2 mm of latitude. The first double below 1 already
        // stands for an angle of about 1.5e-8, or 0.09 m on this sphere, so the result may be far
        // larger than the true distance and the limit is 0.2 m.
        const double d = JubChartFtc::dCalCulateDistance(lat, 10.123456789, lat + 2e-8, 10.123456789 + 2e-8);
        ASSERT_TRUE(std::isfinite(d)) << lat;
        EXPECT_LT(d, 0.2);
        // Differences of 5e-9 degrees, about half a millimetre, must give exactly zero. With the
        // arccosine alone one rounding step would turn them into some 0.09 m.
        EXPECT_EQ(JubChartFtc::dCalCulateDistance(lat, 3, lat + 5e-9, 3 - 5e-9), 0.0);
    }
}

TEST_F(ChartFtcPrimitives, HeadingsAndTheStraightRunRule) {
    const double pi = M_PI;
    // Headings are brought into the range from 0 up to 2 pi by whole turns: -4.5 pi plus three
    // turns is 1.5 pi.
    const struct {
        double in, rounded;
    } rounding[] = {{0, 0}, {-pi / 2, 1.5 * pi}, {2.5 * pi, 0.5 * pi}, {-4.5 * pi, 1.5 * pi}};
    for (const auto& k : rounding) EXPECT_NEAR(JubChartFtc::dRoundHeading(k.in), k.rounded, 1e-12) << k.in;
    // The result is the second heading minus the first, taken the short way round. From 0.1 to 2
    // pi - 0.1 the plain difference is nearly a full turn, while the turn actually made is -0.2;
    // swapping the two headings flips the sign.
    EXPECT_NEAR(JubChartFtc::dDeltaHeading(0.1, 2 * pi - 0.1), -0.2, 1e-12);
    EXPECT_NEAR(JubChartFtc::dDeltaHeading(2 * pi - 0.1, 0.1), 0.2, 1e-12);
    // Headings count counter-clockwise from the x axis with y upwards, so straight down is 1.5 pi
    // and not the -pi / 2 that atan2 gives.
    EXPECT_NEAR(JubChartFtc::dGetHeading(mm(0, 0), mm(0, -1)), 1.5 * pi, 1e-12);
    // Zero counts as positive: the sign is never 0, so a caller may multiply by it without losing
    // the value.
    EXPECT_EQ(JubChartFtc::s32GetSign(0), 1);
    EXPECT_EQ(JubChartFtc::s32GetSign(-0.001), -1);
    // Five degrees to either side still counts as straight, while 0.08727, about 5.0002 degrees,
    // does not. The bases 0 and 2 pi - 0.01 put one of the two headings across the wrap at 2 pi,
    // where a plain subtraction would see almost a full turn.
    const double fiveDegrees = 0.08726646259971647;
    for (double base : {0.0, 1.0, 2 * pi - 0.01}) {
        EXPECT_TRUE(JubChartFtc::bIsNearlyStraight(base, JubChartFtc::dRoundHeading(base + fiveDegrees)));
        EXPECT_TRUE(JubChartFtc::bIsNearlyStraight(base, JubChartFtc::dRoundHeading(base - fiveDegrees)));
        EXPECT_FALSE(JubChartFtc::bIsNearlyStraight(base, JubChartFtc::dRoundHeading(base + 0.08727)));
    }
}

TEST_F(ChartFtcPrimitives, OffsetsOfShortAndStraightPaths) {
    // The geometry methods work on the contours handed to them, so an object without a follower is
    // enough here.
    JubChartFtc ftc(nullptr);
    // A positive distance lies to the right of the direction of travel: going along +x, 20 gives y
    // = -20. Fewer than three points give an empty result, and an offset as small as 0.005 returns
    // the line where it was.
    const struct {
        std::vector<std::pair<double, double>> line;
        double d;
        std::vector<std::pair<double, double>> offset;
    } cases[] = {
        {{{0, 0}, {50, 0}, {100, 0}}, 20, {{0, -20}, {50, -20}, {100, -20}}},
        {{{0, 0}, {50, 0}, {100, 0}}, -20, {{0, 20}, {50, 20}, {100, 20}}},
        {{{0, 0}, {50, 0}, {100, 0}}, 0.005, {{0, 0}, {50, 0}, {100, 0}}},
        {{{0, 0}, {100, 0}}, 20, {}},
        {{{0, 0}}, 20, {}},
        {{}, 20, {}},
        // A right turn: toward the right-hand offset one bisector point, away from it three.
        {{{0, 0}, {100, 0}, {100, -100}}, 20, {{0, -20}, {100 - 20 / M_SQRT2, -20 / M_SQRT2}, {80, -100}}},
        {{{0, 0}, {100, 0}, {100, -100}},
         -20,
         {{0, 20}, {100, 20}, {100 + 20 / M_SQRT2, 20 / M_SQRT2}, {120, 0}, {120, -100}}},
    };
    for (const auto& k : cases) {
        JubChartContour in = walked(k.line), out;
        ftc.vOffsetContour(in, out, k.d);
        // This must stop the test on a mismatch, because the loop below indexes the expected
        // points by the size of the result.
        ASSERT_EQ(out.size(), k.offset.size()) << k.line.size() << " points by " << k.d;
        for (size_t i = 0; i < out.size(); i++) {
            EXPECT_NEAR(out[i].offsetPoint.x, k.offset[i].first, 1e-9) << i;
            EXPECT_NEAR(out[i].offsetPoint.y, k.offset[i].second, 1e-9) << i;
        }
    }
    // The bisector point of the inner corner lies at the offset distance from the corner.
    JubChartContour in = walked({{0, 0}, {100, 0}, {100, -100}}), out;
    // On the inside of a corner the point is put at the offset distance along the bisector, not
    // where the two shifted sides meet. For an offset of 20 it is 20 from (100, 0), whereas the
    // shifted sides meet at (80, -20), which is 28.28 away. With 20 * sqrt(2) as the offset the
    // point falls on (80, -20).
    ftc.vOffsetContour(in, out, 20 * M_SQRT2);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].ePointType, JUBFTCOFFSETORIGINALPOINT);
    EXPECT_NEAR(JubChartFtc::dGetDistanceBetweenPoints(out[1].offsetPoint, mm(100, 0)), 20 * M_SQRT2, 1e-9);
}

// Lines turning one way only, offset to the outside, and U shapes narrower than the offset.
TEST_F(ChartFtcPrimitives, OffsetsAndKnotsAgreeWithShapely) {
    if (!haveTool("/usr/bin/python3")) GTEST_SKIP() << "no system python";
    JubChartFtc ftc(nullptr);
    tessix_test::TempDir dir;
    std::ofstream out(dir.file("cases.txt"));
    out.precision(17);
    // The fixed seed makes the random lines repeat from run to run, so a failing case number can
    // be looked at again.
    std::mt19937 random(67);
    std::uniform_real_distribution<double> length(20, 80), turn(0.1, 0.6), offset(5, 40);
    for (int i = 0; i < 200; i++) {
        const int sign = i % 2 ? 1 : -1;  // left turns are offset to the right, right turns to the left
        std::vector<std::pair<double, double>> line = {{0, 0}};
        // The loop ends once the turns add up to 2.5 radians, and one turn adds less than 0.6, so
        // the sum stays below 3.1 and under half a turn. A line that bends one way by less than
        // that cannot cross itself.
        double heading = turn(random) * 4, total = 0;
        // This gives two to seven segments. A single turn cannot reach 2.5, so at least two
        // segments are always made, which is the three points an offset needs.
        for (int k = 0; k < 2 + i % 6 && total < 2.5; k++) {
            const double l = length(random);
            line.push_back(
                {line.back().first + l * std::cos(heading), line.back().second + l * std::sin(heading)});
            const double t = turn(random);
            // Adding to the heading turns left. The sign used here is also the sign of the offset,
            // which therefore always falls on the outside of the bend.
            heading += sign * t;
            total += t;
        }
        const double d = sign * offset(random);
        JubChartContour in = walked(line), result;
        ftc.vOffsetContour(in, result, d);
        // On the outside no point is dropped: a corner there gains points, as in the three-point
        // corner of the test above, so the result cannot be shorter than the line.
        ASSERT_GE(result.size(), line.size()) << i;
        // An O record carries the offset, the given line and the result with the type of each
        // point, so the script can work out the offset for itself and compare.
        out << "O " << d << " " << line.size();
        for (const auto& [x, y] : line) out << " " << x << " " << y;
        out << " " << result.size();
        for (const JubChartFtcPoint& p : result)
            out << " " << p.offsetPoint.x << " " << p.offsetPoint.y << " " << (int)p.ePointType;
        out << "\n";
    }
    // Zigzags offset to the side of their outer corners: the arcs round neighbouring corners cross.
    int knots = 0;
    // The corners are about 22 apart while the smallest offset is 40, so the arcs round
    // neighbouring outer corners must overlap. The sign flips both the zigzag and the offset,
    // which keeps the offset on the side of the odd points.
    for (double d : {40.0, 60.0, 90.0}) {
        for (int sign : {1, -1}) {
            std::vector<std::pair<double, double>> line;
            for (int k = 0; k <= 8; k++) line.push_back({20.0 * k, k % 2 ? -sign * 10.0 : 0.0});
            JubChartContour in = walked(line), result;
            ftc.vOffsetContour(in, result, sign * d);
            ASSERT_GE(result.size(), 2u);
            for (const JubChartFtcPoint& p : result) knots += p.ePointType == JUBFTCKNOTPOINT;
            // An S record holds the resulting line only, without the offset or the given line, so
            // what is checked there has to be a property of the result alone.
            out << "S " << result.size();
            for (const JubChartFtcPoint& p : result) out << " " << p.offsetPoint.x << " " << p.offsetPoint.y;
            out << "\n";
        }
    }
    // There are six zigzags, and this is a sum over all of them: one with no knot would pass if
    // another had two. The U shapes below are counted one by one instead.
    EXPECT_GE(knots, 6);
    // U shapes whose legs open, offset to their inside by more than half the width of their bend:
    // the offsets of the two legs cross.
    for (double width : {10.0, 30.0}) {
        for (int sign : {1, -1}) {
            std::vector<std::pair<double, double>> line;
            for (int k = 0; k <= 10; k++) line.push_back({10.0 * k, 0.0});
            // The second leg runs back while moving away from the first, by 4 for every 10. With
            // width 10 the shifted first leg lies at -10 and the shifted second one meets it near
            // x = 73; with width 30 they meet near x = 19. Both lie well inside the legs.
            for (int k = 0; k <= 10; k++) line.push_back({100.0 - 10.0 * k, -sign * (width + 4.0 * k)});
            JubChartContour in = walked(line), result;
            ftc.vOffsetContour(in, result, sign * width);
            ASSERT_GE(result.size(), 2u);
            int uKnots = 0;
            for (const JubChartFtcPoint& p : result) uKnots += p.ePointType == JUBFTCKNOTPOINT;
            EXPECT_GE(uKnots, 1) << width << " " << sign;
            out << "S " << result.size();
            for (const JubChartFtcPoint& p : result) out << " " << p.offsetPoint.x << " " << p.offsetPoint.y;
            out << "\n";
        }
    }
    // The records must be on disk before the script starts, and the stream would otherwise close
    // only at the end of the test.
    out.close();
    const std::string script = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/offset_check.py";
    // The script's exit status is the verdict: anything but zero fails the test.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + dir.file("cases.txt")).c_str()), 0);
}

TEST_F(ChartFtcPrimitives, ResamplesEightMetresApartUpToSixtyPoints) {
    JubChartFtc ftc(nullptr);
    // The count is the number of whole steps of 8 plus the start: 100 / 8 = 12.5 gives 13 points,
    // a length of 7 gives the start alone, and 1000 would give 126 but is cut at 60.
    const struct {
        double length, step;
        size_t count;
    } cases[] = {{100, 3, 13}, {100, 50, 13}, {7, 1, 1}, {1000, 10, 60}, {0, 1, 1}};
    for (const auto& k : cases) {
        std::vector<std::pair<double, double>> line;
        // The direction (0.6, 0.8) has length 1, so t is the distance along the line. A length of
        // 0 still yields one point.
        for (double t = 0; t <= k.length + 1e-9; t += k.step) line.push_back({0.6 * t, 0.8 * t});
        JubChartContour in = walked(line), out;
        ftc.vReSampleToOriginalSpacing(in, out, 8);
        ASSERT_EQ(out.size(), k.count) << k.length << " by " << k.step;
        // Only the first 59 points are measured, because on a path cut at 60 the last point need
        // not lie 8 further on: FollowPathOptions finds it at the same x as the one before.
        const size_t spaced = std::min(out.size(), (size_t)59);
        for (size_t i = 1; i < spaced; i++) {
            EXPECT_NEAR(JubChartFtc::dGetDistanceBetweenPoints(out[i - 1].offsetPoint, out[i].offsetPoint), 8,
                        1e-9);
            EXPECT_EQ(out[i].ePointType, JUBFTCSMOOTHPOINT);
        }
    }
    JubChartContour none, out;
    ftc.vReSampleToOriginalSpacing(none, out, 8);
    EXPECT_TRUE(out.empty());
}

TEST_F(ChartFtcPrimitives, IntersectionsInsideBothSegmentsOnly) {
    JubChartFtc ftc(nullptr);
    // The method takes the heading of each segment beside its end points; working them out here
    // keeps the two in step.
    const auto crossing = [&](JubMMPointF a, JubMMPointF b, JubMMPointF c, JubMMPointF d, JubMMPointF* x) {
        return ftc.bIsLineIntersect(a, b, JubChartFtc::dGetHeading(a, b), c, d,
                                    JubChartFtc::dGetHeading(c, d), x);
    };
    JubMMPointF x;
    EXPECT_TRUE(crossing(mm(0, 0), mm(10, 10), mm(0, 10), mm(10, 0), &x));
    EXPECT_NEAR(x.x, 5, 1e-9);
    EXPECT_NEAR(x.y, 5, 1e-9);
    // A vertical segment has no finite slope, so it is tried as the first segment here and as the
    // second one below.
    EXPECT_TRUE(crossing(mm(5, -5), mm(5, 5), mm(0, 0), mm(10, 0), &x));  // vertical against horizontal
    EXPECT_NEAR(x.x, 5, 1e-9);
    EXPECT_NEAR(x.y, 0, 1e-9);
    EXPECT_TRUE(crossing(mm(0, 1), mm(10, 1), mm(3, -5), mm(3, 5), &x));
    EXPECT_NEAR(x.x, 3, 1e-9);
    EXPECT_NEAR(x.y, 1, 1e-9);
    // The lines through these segments meet at (5, 5), but the first segment ends at (4, 4).
    EXPECT_FALSE(crossing(mm(0, 0), mm(4, 4), mm(0, 10), mm(10, 0), &x));  // beyond the first segment
    EXPECT_FALSE(crossing(mm(0, 0), mm(10, 0), mm(0, 1), mm(10, 1), &x));  // parallel
    // These headings differ by pi although the slopes are equal, so comparing headings for
    // equality would not notice that the segments never meet.
    EXPECT_FALSE(crossing(mm(0, 0), mm(10, 0), mm(10, 1), mm(0, 1), &x));  // antiparallel
    EXPECT_FALSE(crossing(mm(0, 0), mm(0, 10), mm(1, 0), mm(1, 10), &x));  // both vertical
}

// Contours near 80° N where a tile unit is about 1.66 m on the ground.
std::pair<double, double> ringPoint(double radius, int i, int n) {
    const double a = 2 * M_PI * i / n;
    return {128 + radius * std::cos(a), 128 + radius * std::sin(a)};
}

// A tile near the equator, where Mercator metres are ground metres.
struct Tile {
    int x, y, level;
};
constexpr Tile kNorth{kX, kY, kLevel}, kEquator{91, 32767, 16};

struct Contour {
    Tile tile;
    ContourSet set;
    std::vector<std::pair<double, double>> points;  // as given

    Contour(ContourChain chain, Tile t = kNorth) : tile(t), set(spec(chain, t)), points(chain.points) {}
    // One chart depth feature and one tile holding the chain. The 10 is the depth in metres, which
    // FollowPathOptions expects back in feet.
    static ContourChartSpec spec(const ContourChain& chain, Tile t) {
        ContourChartSpec s;
        s.features = {{5, 10, ContourDepth::Chart}};
        s.tiles = {{t.x, t.y, t.level, {{0, {chain}}}}};
        return s;
    }
    JubLocation near(double px, double py) const {
        return chart_test::locationOfLocal(tile.x, tile.y, tile.level, px, py);
    }
    // The distance passed is ten tile units written as a fraction of the whole map's width, so it
    // covers the same part of a tile at either level. The tests ask one unit beside a vertex or
    // right on it.
    JubContourFollowerPtr follower(double px, double py) {
        return JubContourFollower::Create(set.set, set.assets, tile.level, near(px, py), 0,
                                          10.0 / 256 / (1 << tile.level), JubDepthRange());
    }
    // Great-circle length of the chain as the engine stores it.
    double length(size_t from, size_t to) const {
        double total = 0;
        for (size_t i = from + 1; i <= to; i++) {
            // The positions are rounded as in storage before measuring; lengths of the points as
            // given would not match the engine to 1e-6.
            const JubMMPointF a = stored(points[i - 1], tile), b = stored(points[i], tile);
            total += JubChartFtc::dCalCulateDistance(WebMercator::YToLat(a.y), WebMercator::XToLon(a.x),
                                                     WebMercator::YToLat(b.y), WebMercator::XToLon(b.x));
        }
        return total;
    }
    static JubMMPointF stored(const std::pair<double, double>& p, Tile t = kNorth) {
        // A tile's 256 units are stored in steps of 1/65535 of its side. The middle, 128, falls on
        // 32767.5, is rounded to 32768 and comes back as about 128.002. Tests that compare
        // coordinates for exact equality depend on this same rounding.
        const auto q = [](double v) { return std::lround(v / 256.0 * 65535.0) * (256.0 / 65535.0); };
        return chart_test::mmOfLocal(t.x, t.y, t.level, q(p.first), q(p.second));
    }
};

ContourChain ring(double perimeterMetres, int n, Tile t = kNorth) {
    // Ground metres per tile unit at this tile.
    const double mercatorPerUnit = WebMercator::ec / (1 << t.level) / 256;
    const double lat = WebMercator::YToLat(WebMercator::RootTileToNorth((t.y + 0.5) / (1 << t.level)));
    // Mercator stretches lengths by 1 / cos(latitude), so the cosine at the tile's middle row
    // turns a unit into ground metres. At kNorth a 1000 m ring has a radius of about 96 units and
    // fits the 128 on each side of the centre; one above roughly 1300 m would leave the tile.
    const double radius = perimeterMetres / (2 * M_PI) / (mercatorPerUnit * std::cos(lat * M_PI / 180));
    ContourChain c;
    // The chain has n + 1 points, the last one taken from index 0 again, so that both ends are
    // exactly equal and the ring closes.
    for (int i = 0; i <= n; i++) c.points.push_back(ringPoint(radius, i % n, n));
    return c;
}

using ChartFtcWalk = Quiet;

TEST_F(ChartFtcWalk, RingLongerThanBothWalksIsSplitInHalves) {
    Contour c(ring(1000, 60));  // 6 degree turns: no point is filtered
    const double perimeter = c.length(0, 60);
    ASSERT_NEAR(perimeter, 1000, 5);
    const auto start = c.points[10];
    JubChartFtc ftc(c.follower(start.first + 1, start.second));
    // One walk covers at most 800 m and cannot get round 1000 m, so this is no loop. The left and
    // right walks together do get round, which makes it a ring.
    EXPECT_TRUE(ftc.bIsRing());
    EXPECT_FALSE(ftc.bIsLoop());
    EXPECT_NEAR(ftc.dRingDistance(), perimeter, 1e-6);
    double left = 0, right = 0;
    for (double d : ftc.rGetOriginalContourDistanceLeft()) left += d;
    for (double d : ftc.rGetOriginalContourDistanceRight()) right += d;
    EXPECT_LE(left, 800);
    // The segments are about 16.7 m long, so a walk that stops before passing 800 m must end
    // within 20 m of it.
    EXPECT_GT(left, 800 - 20);
    EXPECT_LE(right, 800);
    ftc.vUpdateHighlightContour(0);
    const auto halves = {
        std::make_pair(&ftc.rGetHighlightContourLeft(), &ftc.rGetOriginalContourDistanceLeft()),
        std::make_pair(&ftc.rGetHighlightContourRight(), &ftc.rGetOriginalContourDistanceRight())};
    for (const auto& [highlight, distances] : halves) {
        double sum = 0;
        // Distance i runs from point i to point i + 1, so a highlight of n points uses n - 1
        // distances. The next one, added below, would take it past half the ring: each side is cut
        // at the last point that still fits.
        for (size_t i = 0; i + 1 < highlight->size(); i++) sum += (*distances)[i];
        EXPECT_LE(sum, perimeter / 2);
        EXPECT_GT(sum + (*distances)[highlight->size() - 1], perimeter / 2);
    }
    // The follower is back at its start.
    JubContourFollowerPtr f = c.follower(start.first + 1, start.second);
    // Constructing the object already walks the contour both ways on the shared follower, so the
    // follower's position can only be checked after this line.
    JubChartFtc again(f);
    EXPECT_TRUE(f->Found());
    EXPECT_EQ(f->GetCurrentPoint().x, f->GetStartingPoint().x);
}

TEST_F(ChartFtcWalk, RingShorterThanAWalkIsALoopAndARing) {
    // At 600 m the ring is shorter than the 800 m limit, so a single walk comes all the way round.
    Contour c(ring(600, 60));
    JubChartFtc ftc(c.follower(c.points[5].first + 1, c.points[5].second));
    EXPECT_TRUE(ftc.bIsLoop());
    EXPECT_TRUE(ftc.bIsRing());
    EXPECT_NEAR(ftc.dRingDistance(), c.length(0, 60), 1e-6);
}

TEST_F(ChartFtcWalk, StraightRunsKeepEverySixthPoint) {
    // Stored positions are good to about 0.2 degrees of heading here: turns of 6 degrees are kept.
    const struct {
        double turn, step;  // degrees at each vertex, tile units
        int count;
        std::vector<size_t> kept;
    } cases[] = {{0, 11, 20, {0, 1, 7, 13, 19}}, {6, 30, 8, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const auto& k : cases) {
        ContourChain chain;
        double x = 10, y = 40, heading = 0;
        for (int i = 0; i < k.count; i++) {
            chain.points.push_back({x, y});
            x += k.step * std::cos(heading), y += k.step * std::sin(heading);
            heading += k.turn * M_PI / 180;
        }
        Contour c(chain);
        JubChartFtc ftc(c.follower(10, 40));
        const JubChartContour& right = ftc.rGetOriginalContourRight();
        ASSERT_EQ(right.size(), k.kept.size()) << k.turn;
        for (size_t i = 0; i < right.size(); i++) {
            const JubMMPointF p = Contour::stored(chain.points[k.kept[i]]);
            EXPECT_EQ(right[i].originalPoint.x, p.x) << k.turn << " " << i;
            EXPECT_EQ(right[i].originalPoint.y, p.y) << k.turn << " " << i;
        }
        // The contour begins at the start point, so the walk to the left has only that point.
        EXPECT_EQ(ftc.rGetOriginalContourLeft().size(), 1u);
    }
}

// Measures along the original positions, so the result does not depend on an offset. A path of one
// point or none has length 0.
double groundLength(const JubChartContour& path) {
    double length = 0;
    for (size_t i = 1; i < path.size(); i++)
        length += JubChartFtc::dCalCulateDistance(WebMercator::YToLat(path[i - 1].originalPoint.y),
                                                  WebMercator::XToLon(path[i - 1].originalPoint.x),
                                                  WebMercator::YToLat(path[i].originalPoint.y),
                                                  WebMercator::XToLon(path[i].originalPoint.x));
    return length;
}

TEST_F(ChartFtcWalk, FollowPathIsAbout450MetresInPointsEightMetresApart) {
    Contour c(ring(1000, 60, kEquator), kEquator);
    JubChartFtc ftc(c.follower(c.points[10].first + 1, c.points[10].second));
    const JubChartContour path = ftc.rGetFTCContour(1, 0, 0, 0);
    // A walk of up to 450 m in steps of 8 gives 450 / 8 = 56.25, or 57 points with the start; the
    // bounds leave room for where the last segment ends.
    EXPECT_GE(path.size(), 55u);
    EXPECT_LE(path.size(), 58u);
    for (size_t i = 1; i < path.size(); i++)  // chords across corners come out a little short
        EXPECT_NEAR(JubChartFtc::dGetDistanceBetweenPoints(path[i - 1].offsetPoint, path[i].offsetPoint), 8,
                    0.05);
    const double length = groundLength(ftc.rGetPickedFTCContour());
    EXPECT_LE(length, 450);
    EXPECT_GT(length, 450 - 20);
}

TEST_F(ChartFtcWalk, FollowPathOptions) {
    // Near 80 N a ground metre is about 5.8 Mercator metres: the follow path is cut at 60 points.
    Contour c(ring(1000, 60));
    const auto start = c.points[10];
    JubContourFollowerPtr follower = c.follower(start.first + 1, start.second);
    JubChartFtc ftc(follower);
    EXPECT_EQ(ftc.dGetContourDepth(), JubDepth::FromMeters(10).Feet());

    const JubChartContour forward = ftc.rGetFTCContour(1, 0, 0, 0);
    EXPECT_EQ(ftc.s32FtcDirection(), 1);
    // Resampling counts in Mercator metres: 59 steps of 8 are only about 82 m on the ground here,
    // while the picked walk itself still goes to about 450 m.
    ASSERT_EQ(forward.size(), 60u);
    EXPECT_EQ(forward[59].offsetPoint.x, forward[58].offsetPoint.x);
    const JubChartContour picked = ftc.rGetPickedFTCContour();
    EXPECT_LE(groundLength(picked), 450);
    EXPECT_GT(groundLength(picked), 450 - 20);
    EXPECT_EQ(picked.front().originalPoint.x, Contour::stored(start).x);

    // Option 5 offsets the same walk again without walking.
    const int travelled = ftc.s32TraveldContourPoints();
    const JubChartContour shifted = ftc.rGetFTCContour(5, 0, 0, 15);
    EXPECT_EQ(ftc.s32TraveldContourPoints(), travelled);
    EXPECT_EQ(ftc.rGetPickedFTCContour().size(), picked.size());
    JubChartContour offset, resampled;
    JubChartContour copy = picked;
    // Offsetting and then resampling the picked walk by hand must give the path of option 5, which
    // also pins down the order of the two steps.
    ftc.vOffsetContour(copy, offset, 15);
    ftc.vReSampleToOriginalSpacing(offset, resampled, 8);
    ASSERT_EQ(shifted.size(), resampled.size());
    for (size_t i = 0; i < shifted.size(); i++)
        EXPECT_EQ(shifted[i].offsetPoint.x, resampled[i].offsetPoint.x);

    // Extending from a point nearest the walk's end keeps nothing: a new walk from where the
    // follower stopped.
    const JubMMPointF end = picked.back().originalPoint, stopped = follower->GetCurrentPoint();
    ftc.rGetFTCContour(3, WebMercator::YToLat(end.y), WebMercator::XToLon(end.x), 0);
    EXPECT_EQ(ftc.rGetPickedFTCContour().front().originalPoint.x, stopped.x);
    // Extending from the middle keeps what follows it and walks on.
    const JubChartContour before = ftc.rGetPickedFTCContour();
    const JubMMPointF middle = before[before.size() / 2].offsetPoint;
    ftc.rGetFTCContour(6, WebMercator::YToLat(middle.y), WebMercator::XToLon(middle.x), 0);
    // The point nearest the given location is dropped too, so the new walk begins one after it. Of
    // 28 points with the middle at index 14, the 13 from index 15 on would be kept.
    EXPECT_EQ(ftc.rGetPickedFTCContour().front().originalPoint.x,
              before[before.size() / 2 + 1].originalPoint.x);
    EXPECT_GT(ftc.rGetPickedFTCContour().size(), before.size() - before.size() / 2 - 1);

    // Backward, then reversed from a chosen contour point.
    ftc.rGetFTCContour(2, 0, 0, 0);
    EXPECT_EQ(ftc.s32FtcDirection(), -1);
    const JubLocation there = c.near(c.points[30].first + 1, c.points[30].second);
    // Option 4 turns round whatever direction the last walk had, here from -1 to 1, and starts at
    // the contour point nearest the given location.
    ftc.rGetFTCContour(4, there.lat, there.lon, 0);
    EXPECT_EQ(ftc.s32FtcDirection(), 1);
    EXPECT_EQ(ftc.rGetPickedFTCContour().front().originalPoint.x, Contour::stored(c.points[30]).x);
}

TEST_F(ChartFtcWalk, WalksStopAtThreeHundredPoints) {
    // A zigzag of about 1.4 m segments, every one turning by 90 degrees: no point is filtered.
    ContourChain chain;
    for (int i = 0; i < 400; i++) chain.points.push_back({10 + 0.6 * i, 100 + 0.6 * (i % 2)});
    Contour c(chain);
    JubChartFtc ftc(c.follower(10, 100));
    // The walks made on construction count their start among the 300 points, while the follow path
    // below has its current point on top of them.
    EXPECT_EQ(ftc.rGetOriginalContourRight().size(), 300u);
    // Being shorter than every length limit shows that the count of points ended the walk: 299
    // segments of 1.4 m are about 420 m.
    EXPECT_LT(groundLength(ftc.rGetOriginalContourRight()), 450);
    ftc.rGetFTCContour(1, 0, 0, 0);
    EXPECT_EQ(ftc.rGetPickedFTCContour().size(), 301u);  // the current point and 300 more
}

// A contour of one repeated point hands out the same point for ever: the walks still end.
TEST_F(ChartFtcWalk, ContourOfOnePointEndsItsWalks) {
    Contour c(ContourChain{{{100, 100}, {100, 100}}});
    JubChartFtc ftc(c.follower(100, 100));
    EXPECT_EQ(ftc.rGetOriginalContourLeft().size(), 1u);
    EXPECT_EQ(ftc.rGetOriginalContourRight().size(), 1u);
    EXPECT_TRUE(ftc.rGetFTCContour(1, 0, 0, 10).empty());
    EXPECT_EQ(ftc.rGetPickedFTCContour().size(), 1u);
}

TEST_F(ChartFtcWalk, AWalkOfOneMorePointGivesNoPath) {
    Contour c(ContourChain{{{100, 100}, {140, 100}}});
    JubChartFtc ftc(c.follower(100, 100));
    // The walk finds two points, and offsetting needs three, so the path is empty although the
    // picked walk is not.
    EXPECT_TRUE(ftc.rGetFTCContour(1, 0, 0, 10).empty());
    EXPECT_EQ(ftc.rGetPickedFTCContour().size(), 2u);
    // Starting at -1 shows that the call writes the count even when there is no walk to search.
    int picks = -1;
    JubChartFtc none(nullptr);
    none.vFindExtendPoint(80, -179.5, picks);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(none.dGetContourDepth(), 0.0);
}

}  // namespace

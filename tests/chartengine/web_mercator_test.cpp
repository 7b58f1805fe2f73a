// Web Mercator: the worked values, levels from scales and back, and the conversions against
// PROJ's EPSG:3857 (cs2cs) over a grid out to the square's edge latitude and past ±180°.
#include "chartengine/tiles/web_mercator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "fixtures/run_program.h"

using namespace JubLib;

namespace {

// The latitude at which Mercator y reaches halfEC, which makes the projected world a square.
const double kEdgeLat = 85.0511287798066;
const char* const kCs2cs = "/usr/bin/cs2cs";

// Compared bit for bit, since later tests expect exact results computed from these constants.
TEST(WebMercator, ConstantsAreTheStoredDoubles) {
    EXPECT_EQ(WebMercator::er, 6378137.0);
    EXPECT_EQ(WebMercator::halfEC, 20037508.342789244);
    EXPECT_EQ(WebMercator::ec, 40075016.68557849);
    EXPECT_EQ(WebMercator::degreesToRadians, 0.017453292519943295);
    EXPECT_EQ(WebMercator::radiansToDegrees, 57.29577951308232);
}

TEST(WebMercator, WorkedValues) {
    // perDegree is halfEC / 180. Without normalize, whole turns are dropped but the sign and
    // anything short of a turn stay: 190 remains 190, while 725 becomes 5 and -540 becomes -180.
    // With it, the result is also brought within ±180, so 190 becomes -170. Both 180 and -180 keep
    // their own sign.
    const double perDegree = 111319.49079327357, ec = WebMercator::ec, half = WebMercator::halfEC;
    const struct {
        double lon;
        bool normalize;
        double x;
    } lons[] = {{190, true, -170 * perDegree},   {190, false, 190 * perDegree},
                {540, true, 180 * perDegree},    {-190, true, 170 * perDegree},
                {-190, false, -190 * perDegree}, {180, true, 180 * perDegree},
                {-180, true, -180 * perDegree},  {-540, false, -180 * perDegree},
                {725, false, 5 * perDegree},     {0, true, 0}};
    for (const auto& l : lons) EXPECT_EQ(WebMercator::LonToX(l.lon, l.normalize), l.x) << l.lon;

    EXPECT_EQ(WebMercator::XToLon(half), 180);
    EXPECT_EQ(WebMercator::XToLon(-half), -180);
    // Three quarters of the circumference is 270°, which wraps to -90; in the next check 2.5 turns
    // are 900°, which wraps to 180.
    EXPECT_EQ(WebMercator::XToLon(0.75 * ec), -90);
    EXPECT_DOUBLE_EQ(WebMercator::XToLon(2.5 * ec), 180);
    // log(tan(π/4)) is one rounding away from 0.
    EXPECT_NEAR(WebMercator::LatToY(0), 0, 1e-9);
    EXPECT_EQ(WebMercator::YToLat(0), 0);
    EXPECT_NEAR(WebMercator::YToLat(half), kEdgeLat, 1e-13);
    EXPECT_NEAR(WebMercator::LatToY(kEdgeLat), half, 1e-6);

    double x, y;
    WebMercator::RootToMM(0.5, 0.5, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // Root (0, 0) is the north-west corner: root y grows southwards while Mercator y grows
    // northwards.
    WebMercator::RootToMM(0, 0, x, y);
    EXPECT_EQ(x, -half);
    EXPECT_EQ(y, half);
    // Root x 0.25 lies a quarter of the circumference west of the centre. With the flag set, a
    // full circumference is added so that the result is positive.
    EXPECT_EQ(WebMercator::RootTileToEast(0.25, true), 0.75 * ec);
    EXPECT_EQ(WebMercator::RootTileToEast(0.25, false), -0.25 * ec);
    EXPECT_EQ(WebMercator::RootTileToNorth(0.25), 0.25 * ec);
    EXPECT_EQ(WebMercator::EastToRootTile(0), 0.5);
    EXPECT_NEAR(WebMercator::EastToRootTile(half), 1, 1e-15);
    EXPECT_NEAR(WebMercator::NorthToRootTile(half), 0, 1e-15);

    double lat, lon;
    WebMercator::RootToLatLon(0.5, 0.5, lat, lon);
    EXPECT_EQ(lat, 0);
    EXPECT_EQ(lon, 0);
    // Columns outside 0 to 1 wrap: 1.75 is 1.25 turns east of the centre, or 450°, and -0.25 is
    // 270° west of it. Both are 90° east.
    WebMercator::RootToLatLon(1.75, 0, lat, lon);
    EXPECT_NEAR(lat, kEdgeLat, 1e-12);
    EXPECT_EQ(lon, 90);
    WebMercator::RootToLatLon(-0.25, 1, lat, lon);
    EXPECT_NEAR(lat, -kEdgeLat, 1e-12);
    EXPECT_EQ(lon, 90);

    EXPECT_EQ(WebMercator::MetersPerMercatorMeter(0), 1);
    EXPECT_NEAR(WebMercator::MetersPerMercatorMeter(60), 0.5, 1e-15);
    // At 60° a Mercator metre covers half a metre on the ground, so 1000 metres take 2000 Mercator
    // metres.
    EXPECT_NEAR(WebMercator::MetersToRootTile(1000, 60), 2000 / ec, 1e-18);
    // A 256-pixel tile at this scale spans a quarter of the circumference, so four fit across the
    // root.
    EXPECT_EQ(WebMercator::RootScaleFactor(ec / 1024, 256), 4);
    EXPECT_EQ(WebMercator::TileMMPerPixel(2, 256), ec / 1024);
}

TEST(WebMercator, LevelsFromScalesAndBack) {
    const double ec = WebMercator::ec;
    EXPECT_EQ(WebMercator::Level(ec / 192, 192), 0);
    EXPECT_EQ(WebMercator::Level(ec / 192 / 1024, 192), 10);
    // A scale coarser than level 0 still gives level 0.
    EXPECT_EQ(WebMercator::Level(ec / 192 * 1.01, 192), 0);
    EXPECT_EQ(WebMercator::Level(ec, 192), 0);
    EXPECT_EQ(WebMercator::Level(ec / 256 / 4, 256), 2);
    // Slightly coarser than level 2's exact scale already falls to level 1: the level is rounded
    // down, not to the nearest.
    EXPECT_EQ(WebMercator::Level(ec / 256 / 4 * 1.0001, 256), 1);
    for (int tile : {192, 256, 100}) {
        for (int level = 0; level <= 30; level++) {
            // This scale is finer than the tile's own by √2, so rounding down has half a level to
            // spare on each side.
            const double mmpp = WebMercator::MercatorMetersPerPixel(level, tile);
            EXPECT_EQ(WebMercator::Level(mmpp, tile), level) << tile << " @" << level;
            // √2 × the minimum across: inside the level, half a level from either end.
            EXPECT_NEAR(WebMercator::TileMMPerPixel(level, tile) / mmpp, M_SQRT2, 1e-12);
        }
    }
    EXPECT_EQ(WebMercator::MercatorMetersPerPixel(0, 192), 28337316.054536585 / 192);
}

// Results are held to 0 to 30. Scales or tile sizes that make the ratio infinite, such as 0, give
// the deepest level; negative, NaN and infinite scales give 0.
TEST(WebMercator, LevelOfAMeaninglessScaleStaysWithinTheTree) {
    const double inf = INFINITY, nan = NAN;
    const struct {
        double mmpp;
        int tile, level;
    } cases[] = {{0, 192, 30},     {-1, 192, 0}, {nan, 192, 0}, {inf, 192, 0},   {-inf, 192, 0},
                 {1e-12, 192, 30}, {1, 0, 30},   {1, -192, 0},  {1e300, 192, 0}, {4.9e-324, 192, 30}};
    for (const auto& c : cases)
        EXPECT_EQ(WebMercator::Level(c.mmpp, c.tile), c.level) << c.mmpp << " " << c.tile;
}

// Runs cs2cs between the two systems on whitespace-separated lines, returning the first two
// numbers of each output line.
std::vector<std::pair<double, double>> cs2cs(const std::string& from, const std::string& to,
                                             const std::vector<std::pair<double, double>>& in) {
    std::ostringstream text;
    text.precision(17);
    for (const auto& p : in) text << p.first << " " << p.second << "\n";
    std::string out;
    // An ASSERT cannot be used in a function that returns a value, so a failed run continues here
    // and the callers' size checks stop the test.
    EXPECT_EQ(tessix_test::runProgram({kCs2cs, "-f", "%.12f", from, to}, text.str(), &out), 0);
    std::vector<std::pair<double, double>> result;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        // If the first number of a line cannot be read, b stays NaN, which EXPECT_NEAR does not
        // accept.
        double a = NAN, b = NAN;
        fields >> a >> b;
        result.push_back({a, b});
    }
    return result;
}

TEST(WebMercator, MatchesProj) {
    ASSERT_TRUE(tessix_test::haveProgram(kCs2cs)) << "proj-bin (scripts/install-deps)";
    // EPSG:4326 is latitude first. Longitudes past ±180 wrap in PROJ as in LonToX with normalize.
    std::vector<std::pair<double, double>> geo;
    // The 0.99937 keeps the other latitudes off round degrees and within the square: 85 becomes
    // about 84.95.
    std::vector<double> lats{-kEdgeLat, kEdgeLat, -85.05, 85.05, 0};
    for (int i = -85; i <= 85; i += 5) lats.push_back(i * 0.99937);
    for (double lat : lats) {
        // The steps miss ±180, where either sign would be right; the nearest longitudes are -180.8
        // and 177.7.
        for (double lon = -539.3; lon < 540; lon += 23.9) geo.push_back({lat, lon});
    }
    const auto mm = cs2cs("EPSG:4326", "EPSG:3857", geo);
    ASSERT_EQ(mm.size(), geo.size());
    for (size_t i = 0; i < geo.size(); i++) {
        const double x = WebMercator::LonToX(geo[i].second, true), y = WebMercator::LatToY(geo[i].first);
        EXPECT_NEAR(x, mm[i].first, 1e-6) << geo[i].first << "," << geo[i].second;
        EXPECT_NEAR(y, mm[i].second, 1e-6 + 1e-14 * std::fabs(y)) << geo[i].first << "," << geo[i].second;
    }
    // And back, from Mercator metres over the whole square and beyond its east and west edges.
    std::vector<std::pair<double, double>> merc;
    for (double y = -WebMercator::halfEC; y <= WebMercator::halfEC; y += WebMercator::ec / 37) {
        for (double x = -1.4 * WebMercator::ec; x <= 1.4 * WebMercator::ec; x += WebMercator::ec / 29) {
            merc.push_back({x, y});
        }
    }
    // The axis order turns round here: x and y go in, latitude and longitude come out.
    const auto back = cs2cs("EPSG:3857", "EPSG:4326", merc);
    ASSERT_EQ(back.size(), merc.size());
    for (size_t i = 0; i < merc.size(); i++) {
        EXPECT_NEAR(WebMercator::YToLat(merc[i].second), back[i].first, 1e-10) << merc[i].second;
        const double lon = WebMercator::XToLon(merc[i].first);
        // ±180 is one meridian.
        const double d = std::remainder(lon - back[i].second, 360.0);
        EXPECT_NEAR(d, 0, 1e-10) << merc[i].first;
        // The remainder above also accepts a longitude that is whole turns away, so the range
        // needs its own check.
        EXPECT_GE(lon, -180);
        EXPECT_LE(lon, 180);
    }
}

}  // namespace

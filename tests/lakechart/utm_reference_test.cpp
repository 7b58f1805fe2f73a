// Both sets of UTM routines against outside references: GeographicLib's exact transverse Mercator
// (TransverseMercatorProj) and its zone rules (GeoConvert), PROJ's cs2cs on every ellipsoid of the
// table, and PROJ's EPSG:3857 for the Web Mercator pixels. The series the routines use loses
// accuracy away from the central meridian, so the tolerance grows with that distance, from the
// millimetre of its meridian arc near the middle of the zone.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "lakechart/cl_utm.h"
#include "lakechart/vyd_utm.h"

using tessix_test::haveProgram;
using tessix_test::runProgram;

namespace {

// The tools are optional: each test skips itself when its program is missing, so a run without
// them checks none of the projections.
const char* const kTransverseMercator = "/usr/bin/TransverseMercatorProj";
const char* const kGeoConvert = "/usr/bin/GeoConvert";
const char* const kCs2cs = "/usr/bin/cs2cs";

// Metres the series may be off at dl degrees from the central meridian.
double tolerance(double dl) {
    // Both sides of the meridian share the steps: 2 mm up to 4 degrees, 2 cm up to 6, 30 cm up to
    // 9, then 2 m. Longitude -98.5 in zone 15 is 5.5 degrees out and may differ by 2 cm.
    dl = std::fabs(dl);
    return dl <= 4 ? 0.002 : dl <= 6 ? 0.02 : dl <= 9 ? 0.3 : 2.0;
}

std::vector<std::vector<double>> numbers(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    std::string line;
    // An empty or unreadable line still gives a row, an empty one, so row i keeps matching input
    // point i.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<double> row;
        double v;
        while (fields >> v) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

// Degrees, latitude first. The longlat input of cs2cs wants the longitude first, so it is written
// the other way round.
struct Point {
    double lat, lon;
};

// Points of zone 15 (central meridian -93) out to 12 degrees either side, both hemispheres.
std::vector<Point> zonePoints() {
    // The step 0.75 is exact in binary, so the offsets hit 0 and both ends, -12 and 12, without
    // rounding.
    std::vector<Point> points;
    for (double lat = -79.5; lat < 84; lat += 6.3)
        for (double dl = -12; dl <= 12; dl += 0.75) points.push_back({lat, -93 + dl});
    return points;
}

TEST(LakeUtmReference, ForwardAndInverseAgainstGeographicLib) {
    if (!haveProgram(kTransverseMercator)) GTEST_SKIP() << "geographiclib-tools is not installed";
    const std::vector<Point> points = zonePoints();
    std::string input;
    for (const Point& p : points) input += std::to_string(p.lat) + " " + std::to_string(p.lon) + "\n";
    std::string out;
    ASSERT_EQ(runProgram({kTransverseMercator, "-k", "0.9996", "-l", "-93", "-p", "6"}, input, &out), 0);
    const auto exact = numbers(out);
    ASSERT_EQ(exact.size(), points.size());
    char text[8];
    for (size_t i = 0; i < points.size(); i++) {
        const Point& p = points[i];
        // std::to_string keeps six decimals, the last worth about 11 cm on the ground. Reading the
        // same text back gives the routines the very point the tool got; the unrounded value could
        // miss a 2 mm tolerance.
        const double lat = std::stod(std::to_string(p.lat)), lon = std::stod(std::to_string(p.lon));
        const bool south = lat < 0;
        // The tool measures from the equator and the central meridian, so UTM's false easting of
        // 500000 and, in the south, false northing of 10000000 are added here.
        const double x = exact[i][0] + 500000, y = exact[i][1] + (south ? 10000000 : 0);
        const double tol = tolerance(lon + 93);
        double n, e;
        LLtoUTM(UTM_WGS84, lat, lon, &n, &e, 15, text, south ? 0 : 1);
        EXPECT_NEAR(e, x, tol) << lat << " " << lon;
        EXPECT_NEAR(n, y, tol) << lat << " " << lon;
        double vn, ve;
        // This version takes no hemisphere flag and must still agree exactly with the other, south
        // included.
        Vyd::LLtoUTM(UTM_WGS84, lat, lon, &vn, &ve, 15, text);
        EXPECT_EQ(vn, n);
        EXPECT_EQ(ve, e);

        // The refined inverse of the exact projection lands as near as the forward.
        double rlat, rlon;
        UTMtoLL(UTM_WGS84, y, x, 15, south ? 0 : 1, &rlat, &rlon);
        // Degrees become metres at 111320 each, with longitude shrunk by the cosine of the
        // latitude. At 3 degrees from the meridian the limit below is 0.002 + 0.06 = 0.062 m.
        const double metres =
            std::hypot((rlat - lat) * 111320, (rlon - lon) * 111320 * std::cos(lat * M_PI / 180));
        EXPECT_LT(metres, tol + 0.06) << lat << " " << lon;
        // The fishing-spot set's closed form holds well within a zone.
        if (std::fabs(lon + 93) <= 3.5) {
            double clat, clon;
            Vyd::UTMtoLL(UTM_WGS84, y, x, 15, south ? 0 : 1, &clat, &clon);
            EXPECT_LT(std::hypot((clat - lat) * 111320, (clon - lon) * 111320 * std::cos(lat * M_PI / 180)),
                      0.01)
                << lat << " " << lon;
        }
    }
}

TEST(LakeUtmReference, ZoneTextsAgainstGeoConvert) {
    if (!haveProgram(kGeoConvert)) GTEST_SKIP() << "geographiclib-tools is not installed";
    std::vector<Point> points;
    for (double lat = -80; lat < 84; lat += 1.7)
        for (double lon = -180; lon < 180; lon += 2.9) points.push_back({lat, lon});
    // The edges of the Norway and Svalbard exceptions and of the bands.
    for (double lat : {55.99, 56.0, 63.99, 64.0, 71.99, 72.0, 83.99, -0.01, 0.0, -79.99})
        for (double lon :
             {-0.01, 0.0, 2.99, 3.0, 8.99, 9.0, 11.99, 12.0, 20.99, 21.0, 32.99, 33.0, 41.99, 42.0})
            points.push_back({lat, lon});
    std::string input;
    char line[64];
    for (const Point& p : points) {
        snprintf(line, sizeof line, "%.6f %.6f\n", p.lat, p.lon);
        input += line;
    }
    std::string out;
    // -m asks for MGRS and -p -5 for the 100 km square, so an answer is zone digits, band letter
    // and two square letters.
    ASSERT_EQ(runProgram({kGeoConvert, "-m", "-p", "-5"}, input, &out), 0);
    std::istringstream mgrs(out);
    for (const Point& p : points) {
        std::string square;
        ASSERT_TRUE(mgrs >> square);
        // Zone digits and the band letter, without the leading zero.
        size_t digits = 0;
        while (digits < square.size() && isdigit((unsigned char)square[digits])) digits++;
        // stoi drops the leading zero, so a square that begins 05Q gives 5Q. The points have to
        // stay from -80 to below 84 degrees: polar squares have no zone digits, and stoi would
        // throw.
        std::string expected = std::to_string(std::stoi(square.substr(0, digits))) + square[digits];
        char lake[8], vyd[8];
        double n, e;
        // The text the tool read is built again and parsed, so a point beside a zone or band edge
        // cannot fall on different sides for tool and routine.
        snprintf(line, sizeof line, "%.6f %.6f", p.lat, p.lon);
        double lat, lon;
        sscanf(line, "%lf %lf", &lat, &lon);
        // Zone 31 is passed for every point, yet the text must name the zone the point lies in.
        // The coordinates are not compared.
        LLtoUTM(UTM_WGS84, lat, lon, &n, &e, 31, lake, 1);
        Vyd::LLtoUTM(UTM_WGS84, lat, lon, &n, &e, 31, vyd);
        EXPECT_EQ(lake, expected) << line;
        EXPECT_EQ(vyd, expected) << line;
    }
}

// Each ellipsoid row by its radius and eccentricity, north and south, both sets.
TEST(LakeUtmReference, EveryEllipsoidAgainstProj) {
    if (!haveProgram(kCs2cs)) GTEST_SKIP() << "proj-bin is not installed";
    const Point points[] = {{45.3, -93.7}, {12.1, -88.2}, {-33.8, -95.9}, {-71.2, -98.5}, {62.4, -100.1}};
    char text[8];
    for (int row = 1; row <= 23; row++) {
        const Ellipsoid& el = ellipsoid[row];
        char a[32], es[32];
        // PROJ gets the row's own radius, rounded to the metre, and eccentricity instead of an
        // ellipsoid name, so the table's numbers are what is projected on both sides.
        snprintf(a, sizeof a, "+a=%.0f", el.EquatorialRadius);
        snprintf(es, sizeof es, "+es=%.9g", el.eccentricitySquared);
        for (bool south : {false, true}) {
            std::vector<std::string> argv = {kCs2cs,      "+proj=longlat", a, es, "+no_defs", "+to",
                                             "+proj=utm", "+zone=15",      a, es, "+no_defs", "-f",
                                             "%.4f"};
            // Index 9 lies behind +to, so the flag joins the UTM side of the conversion and not
            // the longlat side.
            if (south) argv.insert(argv.begin() + 9, "+south");
            std::string input, out;
            for (const Point& p : points)
                if ((p.lat < 0) == south) input += std::to_string(p.lon) + " " + std::to_string(p.lat) + "\n";
            ASSERT_EQ(runProgram(argv, input, &out), 0) << el.ellipsoidName;
            const auto proj = numbers(out);
            // k counts only the points of this hemisphere, the only ones sent to the tool;
            // advancing it for skipped points would compare unlike rows.
            size_t k = 0;
            for (const Point& p : points) {
                if ((p.lat < 0) != south) continue;
                ASSERT_LT(k, proj.size());
                const double tol = tolerance(p.lon + 93);
                double n, e;
                LLtoUTM(row, p.lat, p.lon, &n, &e, 15, text, south ? 0 : 1);
                EXPECT_NEAR(e, proj[k][0], tol) << el.ellipsoidName << " " << p.lat;
                EXPECT_NEAR(n, proj[k][1], tol) << el.ellipsoidName << " " << p.lat;
                double vn, ve;
                Vyd::LLtoUTM(row, p.lat, p.lon, &vn, &ve, 15, text);
                EXPECT_EQ(vn, n) << el.ellipsoidName;
                double lat, lon;
                UTMtoLL(row, proj[k][1], proj[k][0], 15, south ? 0 : 1, &lat, &lon);
                EXPECT_NEAR(lat, p.lat, 1e-6) << el.ellipsoidName;
                EXPECT_NEAR(lon, p.lon, 1e-6) << el.ellipsoidName;
                k++;
            }
        }
    }
}

TEST(LakeUtmReference, WebMercatorPixelsAgainstEpsg3857) {
    if (!haveProgram(kCs2cs)) GTEST_SKIP() << "proj-bin is not installed";
    const double R = 6378137, half = M_PI * R;
    struct Case {
        double x, y;
        unsigned level;
        bool wrapper;  // through ConvertUTMtoLatLonDouble with zone 0 (level 20, y from the north)
    };
    std::vector<Case> cases = {{0, 0, 0, false},
                               {255, 255, 0, false},
                               {128, 100, 0, false},
                               {5000, 3000, 5, false},
                               {8191, 1, 5, false},
                               {123456789, 98765432, 20, false},
                               {134217728, 134217728, 20, true},
                               {-1000, 50000000, 20, true},
                               {250000000, 200000001, 20, true}};
    std::string input;
    std::vector<double> lats, lons;
    for (const Case& c : cases) {
        double lat, lon, x, yFromNorth;
        // The map is 256 pixels wide at level 0 and doubles with each level: 8192 at level 5.
        const double size = std::ldexp(256.0, (int)c.level);
        if (c.wrapper) {
            Vyd::ConvertUTMtoLatLonDouble(c.x, c.y, &lat, &lon, 0);
            // A negative x comes round the map: -1000 becomes 268435456 - 1000 = 268434456.
            x = std::fmod(c.x < 0 ? c.x + size : c.x, size);
            yFromNorth = c.y - 1;
        } else {
            Vyd::PixelXYToLatLongd(c.x, c.y, c.level, &lat, &lon);
            x = c.x;
            // Here y counts from the south: at level 5, y = 1 gives 8192 - 1 - 1 = 8190 from the
            // north.
            yFromNorth = size - c.y - 1;
        }
        lats.push_back(lat);
        lons.push_back(lon);
        char line[128];
        // Pixels become EPSG:3857 metres, which run from -half to half: x = 128 of 256 gives 0,
        // and row 0 from the north gives +half.
        snprintf(line, sizeof line, "%.6f %.6f\n", (x / size - 0.5) * 2 * half,
                 (0.5 - yFromNorth / size) * 2 * half);
        input += line;
    }
    std::string out;
    ASSERT_EQ(runProgram({kCs2cs, "EPSG:3857", "EPSG:4326", "-f", "%.10f"}, input, &out), 0);
    const auto ref = numbers(out);
    ASSERT_EQ(ref.size(), cases.size());
    for (size_t i = 0; i < cases.size(); i++) {
        // EPSG:4326 puts latitude first, so column 0 is the latitude.
        EXPECT_NEAR(lats[i], ref[i][0], 1e-8) << cases[i].x << " " << cases[i].y;
        EXPECT_NEAR(lons[i], ref[i][1], 1e-8) << cases[i].x << " " << cases[i].y;
    }
    // Outside the map the pixel is clipped to its edge.
    double lat, lon;
    // x = -5 clips to the west edge. y counts upwards, so 300 lies above the 256-pixel map and
    // clips to its north edge, near 85.05 degrees.
    Vyd::PixelXYToLatLongd(-5, 300, 0, &lat, &lon);
    EXPECT_DOUBLE_EQ(lon, -180);
    EXPECT_NEAR(lat, 85.0511287798, 1e-9);
}

}  // namespace

/*
 * Checks two parallel sets of UTM conversions, the lake set in the global namespace and the
 * fishing-spot set in Vyd, then plane geometry helpers and a grid correction read from LLTRAN.txt.
 * Feeding the same positions to both sets pins down where they agree, as in the zone texts, and
 * where they differ, as in the hemisphere rules and the refined inverse. Where a call must refuse
 * its input, outputs start at marker values that have to survive it. The grid tests depend on the
 * cell their process read last.
 */
#include "lakechart/cl_utm.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <cmath>
#include <string>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/vyd_utm.h"

namespace {

const double kNaN = std::nan("");

// Bands are 8 degrees high and own their lower edge, so 72 is X and 71.9999 is W; X alone spans 12
// degrees, up to and including 84. Anything outside -80 to 84, and NaN too, gives Z.
TEST(LakeUtm, LatitudeBands) {
    const struct {
        double lat;
        char band;
    } cases[] = {{84, 'X'},  {84.0001, 'Z'},  {72, 'X'},      {71.9999, 'W'}, {64, 'W'},
                 {56, 'V'},  {0, 'N'},        {-0.0001, 'M'}, {-8, 'M'},      {-8.0001, 'L'},
                 {-80, 'C'}, {-80.0001, 'Z'}, {kNaN, 'Z'},    {45, 'T'},      {-33.9, 'H'}};
    for (const auto& c : cases) {
        EXPECT_EQ(UTMLetterDesignator(c.lat), c.band) << c.lat;
        EXPECT_EQ(Vyd::UTMLetterDesignator(c.lat), c.band) << c.lat;
    }
}

// The text names the position's own zone, with the Norway and Svalbard exceptions, whatever zone
// the caller projects into.
TEST(LakeUtm, ZoneTexts) {
    // Without an exception the zone is floor((lon + 180) / 6) + 1: for -93 the quotient is 14.5,
    // hence zone 15. By that rule 60 N 5 E would be in 31, but Norway's exception makes it 32.
    // Longitudes wrap, so 180 counts as -180, zone 1, and 360 as 0, zone 31.
    const struct {
        double lat, lon;
        const char* text;
    } cases[] = {{60, 5, "32V"},   {78, 10, "33X"},     {78, 8.9, "31X"},     {45, -93, "15T"},
                 {60, 2.9, "31V"}, {56, 3, "32V"},      {55.99, 3, "31U"},    {64, 11.9, "32W"},
                 {72, 21, "35X"},  {83.9, 41.9, "37X"}, {72, 42, "38X"},      {71.99, 8.9, "32W"},
                 {0, 180, "1N"},   {0, -180, "1N"},     {-33.9, 18.4, "34H"}, {10, 179.99, "60P"},
                 {10, 360, "31P"}};
    for (const auto& c : cases) {
        for (int zone : {1, 15, 60}) {
            char lake[8] = "", vyd[8] = "";
            double n, e;
            ASSERT_EQ(LLtoUTM(UTM_WGS84, c.lat, c.lon, &n, &e, zone, lake, 1), 0);
            ASSERT_EQ(Vyd::LLtoUTM(UTM_WGS84, c.lat, c.lon, &n, &e, zone, vyd), 0);
            EXPECT_STREQ(lake, c.text) << c.lat << " " << c.lon;
            EXPECT_STREQ(vyd, c.text) << c.lat << " " << c.lon;
        }
    }
}

// 45 N 86.9 W lies in zone 16; projected into zone 15 it keeps zone 15's central meridian.
TEST(LakeUtm, CallersZoneBeyondItsEdge) {
    char text[8];
    double n15, e15, n16, e16;
    LLtoUTM(UTM_WGS84, 45, -86.9, &n15, &e15, 15, text, 1);
    EXPECT_STREQ(text, "16T");
    LLtoUTM(UTM_WGS84, 45, -86.9, &n16, &e16, 16, text, 1);
    EXPECT_GT(e15, 950000) << "6.1 degrees east of -93";
    EXPECT_LT(e16, 510000) << "0.1 degree east of -87";
    double lat, lon;
    // The inverse takes the zone that was projected into, not the one in the text: with 16 the
    // longitude would come out 6 degrees too far east, at -80.9.
    UTMtoLL(UTM_WGS84, n15, e15, 15, 1, &lat, &lon);
    EXPECT_NEAR(lat, 45, 1e-6);
    EXPECT_NEAR(lon, -86.9, 1e-6);
}

// The lake set adds the false northing by its hemisphere argument, the fishing-spot set by the
// sign of the latitude; both read the zone's sign in their own way.
TEST(LakeUtm, HemisphereRulesOfTheTwoSets) {
    char text[8];
    double nPlus, ePlus, nNorth, eNorth, nSouth, eSouth;
    LLtoUTM(UTM_WGS84, 45, -93, &nPlus, &ePlus, 15, text, 1);
    LLtoUTM(UTM_WGS84, -45, -93, &nNorth, &eNorth, 15, text, 1);
    LLtoUTM(UTM_WGS84, -45, -93, &nSouth, &eSouth, 15, text, 0);
    EXPECT_DOUBLE_EQ(nNorth, -nPlus);
    EXPECT_DOUBLE_EQ(nSouth, nNorth + 10000000);
    double n = 0, e = 0;
    LLtoUTM(UTM_WGS84, -45, -93, &n, &e, 15, text, -1);
    EXPECT_DOUBLE_EQ(n, nSouth) << "below 0 is southern too";

    double x = 111, y = 222;
    Vyd::ConvertLatLontoUtmDouble(45, -93, 0, &x, &y);
    EXPECT_EQ(x, 111) << "zone 0 writes nothing";
    EXPECT_EQ(y, 222);
    Vyd::ConvertLatLontoUtmDouble(-45, -93, -15, &x, &y);
    EXPECT_DOUBLE_EQ(y, nSouth);
    Vyd::ConvertLatLontoUtmDouble(45, -93, -15, &x, &y);
    EXPECT_DOUBLE_EQ(y, nPlus) << "zone -15: no false northing north of the equator";
    EXPECT_DOUBLE_EQ(x, eNorth);

    double lat, lon;
    Vyd::ConvertUTMtoLatLonDouble(eSouth, nSouth, &lat, &lon, -15);
    EXPECT_NEAR(lat, -45, 1e-6) << "zone -15 is southern";
    EXPECT_NEAR(lon, -93, 1e-9);
    // Read as northern, the southern northing of about 5,017,000 m lies a little beyond the
    // 4,983,000 m of 45 N, hence a latitude just above 45.
    Vyd::ConvertUTMtoLatLonDouble(eSouth, nSouth, &lat, &lon, 15);
    EXPECT_GT(lat, 45);
    Vyd::Dbl_Point p = {eSouth, nSouth};
    Vyd::ConvertUTMtoLatLon(&p, -15);
    EXPECT_NEAR(p.y, -45, 1e-6);
    EXPECT_NEAR(p.x, -93, 1e-9);
    Vyd::UTMtoLL(UTM_WGS84, nSouth, eSouth, 15, -1, &lat, &lon);
    EXPECT_GT(lat, 0) << "the fishing-spot set: anything but 0 is northern";
    UTMtoLL(UTM_WGS84, nSouth, eSouth, 15, -1, &lat, &lon);
    EXPECT_NEAR(lat, -45, 1e-6) << "the lake set: only above 0 is northern";
}

// The lake set's inverse refines the closed form until the position projects back within 5 cm.
TEST(LakeUtm, RefinedInverseMeetsItsForward) {
    char text[8];
    for (double off : {0.0, 3.0, 9.0, 20.0, 40.0, 60.0, 75.0}) {
        for (double lat : {-50.0, -10.0, 0.0, 10.0, 30.0, 50.0}) {
            const int hemisphere = lat < 0 ? 0 : 1;
            double n, e;
            LLtoUTM(UTM_WGS84, lat, -93 + off, &n, &e, 15, text, hemisphere);
            double rlat, rlon, clat, clon;
            UTMtoLL(UTM_WGS84, n, e, 15, hemisphere, &rlat, &rlon);
            Vyd::UTMtoLL(UTM_WGS84, n, e, 15, hemisphere, &clat, &clon);
            double n2, e2;
            LLtoUTM(UTM_WGS84, rlat, rlon, &n2, &e2, 15, text, hemisphere);
            EXPECT_LT(std::hypot(n2 - n, e2 - e), 0.05) << lat << " " << off;
            EXPECT_NEAR(rlat, lat, 1e-6) << off;
            EXPECT_NEAR(rlon, -93 + off, 1e-6) << lat;
            if (off >= 70 && lat != 0) {
                EXPECT_GT(std::fabs(clat - lat), 10) << "the closed form alone is lost this far out";
            }
        }
    }
}

TEST(LakeUtm, InverseCasesLeftUnrefined) {
    double lat, lon, clat, clon;
    // Northing of about 50 S with the northern flag: returned as the closed form gives it.
    UTMtoLL(UTM_WGS84, -5540000, 520000, 15, 1, &lat, &lon);
    Vyd::UTMtoLL(UTM_WGS84, -5540000, 520000, 15, 1, &clat, &clon);
    EXPECT_NEAR(lat, -50, 0.1);
    EXPECT_EQ(lat, clat);
    EXPECT_EQ(lon, clon);
    // On the central meridian the pole has a northing of about 9,997,965 m, so this point lies
    // some 7 km past it.
    UTMtoLL(UTM_WGS84, 10005000, 500100, 15, 1, &lat, &lon);
    EXPECT_GT(lat, 90) << "beyond the pole: unrefined";
    // A Newton step onto the pole, where the easting no longer depends on the longitude, stops
    // there with a finite estimate.
    for (double n : {9997000.0, 9997964.0, 10000000.0}) {
        // The three northings lie about 1 km short of the pole's value, nearly on it and 2 km past
        // it, each 100 km east of the central meridian.
        UTMtoLL(UTM_WGS84, n, 600000, 15, 1, &lat, &lon);
        EXPECT_EQ(lat, 90) << n;
        EXPECT_TRUE(std::isfinite(lon)) << n;
    }
}

TEST(LakeUtm, GeodeticConversionRefusesWhatItCannotConvert) {
    // Refused are latitudes beyond 90 either way, values that are not finite and zones outside 1
    // to 60. A negative zone does not mean south here, unlike in the Vyd calls that read its sign.
    const struct {
        double lat, lon;
        int zone;
    } refused[] = {{kNaN, 10, 32}, {45, INFINITY, 32}, {90.0001, 10, 32}, {-91, 10, 32},
                   {45, 10, 0},    {45, 10, 61},       {45, 10, -32},     {-INFINITY, 10, 32}};
    for (const auto& r : refused) {
        int zone = -7;
        double e = -1, n = -2;
        EXPECT_NE(Convert_Geodetic_To_UTM(r.lat, r.lon, r.zone, &zone, nullptr, &e, &n, 1), 0)
            << r.lat << " " << r.lon << " " << r.zone;
        EXPECT_EQ(zone, -7);
        EXPECT_EQ(e, -1);
        EXPECT_EQ(n, -2);
    }
    int zone = 0;
    double e, n;
    // At 78 N, 8.9 E belongs to zone 31 by the Svalbard exception. Zone 32 has its meridian at 9
    // E, 0.1 degree further east, so the easting falls below 500000; zone 31, with its meridian at
    // 3 E, would put it above.
    ASSERT_EQ(Convert_Geodetic_To_UTM(78, 8.9, 32, &zone, nullptr, &e, &n, 1), 0);
    EXPECT_EQ(zone, 31) << "the position's own zone, read back from the text";
    EXPECT_LT(e, 500000) << "projected into zone 32";
    ASSERT_EQ(Convert_Geodetic_To_UTM(90, 0, 31, &zone, nullptr, &e, &n, 1), 0) << "the pole itself";

    // x is the longitude and y the latitude; both calls convert the point in place, so p holds
    // easting and northing in between.
    DPOINT p = {-93.5, 45.25};
    char text[8];
    EXPECT_EQ(ConvertLatLontoUTM(&p, 15, text, 1), 0);
    EXPECT_STREQ(text, "15T");
    ConvertUTMtoLatLon(&p, 15, 1);
    EXPECT_NEAR(p.x, -93.5, 1e-7);
    EXPECT_NEAR(p.y, 45.25, 1e-7);
}

TEST(LakeUtm, EllipsoidRowsOutsideTheTable) {
    for (int row : {0, 24, -1, INT_MAX}) {
        double n = 1, e = 2, lat = 3, lon = 4;
        char text[8] = "x";
        EXPECT_NE(LLtoUTM(row, 45, 10, &n, &e, 32, text, 1), 0) << row;
        EXPECT_NE(Vyd::LLtoUTM(row, 45, 10, &n, &e, 32, text), 0) << row;
        UTMtoLL(row, 5000000, 500000, 32, 1, &lat, &lon);
        Vyd::UTMtoLL(row, 5000000, 500000, 32, 1, &lat, &lon);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(e, 2);
        EXPECT_EQ(lat, 3);
        EXPECT_EQ(lon, 4);
        EXPECT_STREQ(text, "x");
    }
    for (int row = 1; row <= 23; row++) {
        double n, e;
        char text[8];
        EXPECT_EQ(LLtoUTM(row, 45, 10, &n, &e, 32, text, 1), 0) << ellipsoid[row].ellipsoidName;
        // A row's id equals its index, so an id can serve directly as a subscript.
        EXPECT_EQ(ellipsoid[row].id, row);
    }
    EXPECT_STREQ(ellipsoid[4].ellipsoidName, "Bessel 1841 (Nambia) ");
}

TEST(LakePlane, RoundingAndAngles) {
    // Halves round away from zero, values beyond int stop at its limits, and NaN becomes 0.
    const struct {
        double x;
        int rounded;
    } ints[] = {{-2.5, -3}, {2.5, 3},         {-0.4, 0},         {0.5, 1},
                {-0.5, -1}, {1e300, INT_MAX}, {-1e300, INT_MIN}, {kNaN, 0}};
    for (const auto& c : ints) EXPECT_EQ(ININT(c.x), c.rounded) << c.x;

    // The delta is a2 - a1 brought into -pi to pi by a full turn: 6.2 - 0.1 = 6.1 becomes about
    // -0.183. Exactly pi stays positive.
    const struct {
        double a1, a2, delta;
    } deltas[] = {
        {0.1, 6.2, 6.1 - 2 * M_PI}, {6.2, 0.1, 2 * M_PI - 6.1}, {0, M_PI, M_PI}, {0, 3, 3}, {1, 1, 0}};
    for (const auto& d : deltas) EXPECT_NEAR(DeltaAZ(&d.a1, &d.a2), d.delta, 1e-12) << d.a1 << " " << d.a2;
    EXPECT_NEAR(DeltaAZ(&deltas[0].a1, &deltas[0].a2), -0.183, 0.001);

    EXPECT_NEAR(BTWNTWOPI(-0.1), 2 * M_PI - 0.1, 1e-12);
    EXPECT_NEAR(LTWOPI(7), 7 - 2 * M_PI, 1e-12);
    EXPECT_EQ(BTWNTWOPI(0), 0);
    const double minus = -2;
    EXPECT_EQ(iSign(&minus), -1);
    const double zero = 0;
    EXPECT_EQ(iSign(&zero), 1);

    // Angles run counterclockwise from the x axis, so north is 90. The direction just below the
    // axis is about 359.99999994 degrees and rounds to 360; the result is not folded back to 0.
    const DPOINT o = {0, 0}, north = {0, 1}, west = {-1, 0}, justBelow = {1, -1e-9};
    EXPECT_EQ(GetAZMInDegrees(&o, &north), 90);
    EXPECT_EQ(GetAZMInDegrees(&o, &west), 180);
    EXPECT_EQ(GetAZMInDegrees(&o, &justBelow), 360);
    EXPECT_NEAR(getazmd(&north, &o), 1.5 * M_PI, 1e-12);
    EXPECT_NEAR(getazm({0, 0}, {-1, -1}), 1.25 * M_PI, 1e-12);
    EXPECT_NEAR(LGETAZ(0, 0, 1, 1), 0.25 * M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(distp(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(distp(INT_MIN, 0, INT_MAX, 0), 4294967295.0) << "no int overflow";
    EXPECT_DOUBLE_EQ(distpd(&o, &west), 1);

    const CL_POINT p = inewpt({10, 10}, M_PI, 2.5);
    EXPECT_EQ(p.x, 8) << "7.5 rounds to 8";
    EXPECT_EQ(p.y, 10);
    // Here -2.5 rounds to -3, away from zero. In the case above it is the new coordinate 7.5 that
    // gets rounded: a distance rounded first to 3 would have given 7.
    const CL_POINT q = inewpt({0, 0}, M_PI, 2.5);
    EXPECT_EQ(q.x, -3);
    DPOINT d;
    EXPECT_EQ(dnewpt(&d, {1, 1}, M_PI / 2, 2), &d);
    EXPECT_NEAR(d.y, 3, 1e-12);
    CL_POINT r;
    DPOINTtoCL_POINT(&r, {-1.5, 1.49});
    EXPECT_EQ(r.x, -2);
    EXPECT_EQ(r.y, 1);
    CL_POINTtoDPOINT(&d, {-7, 8});
    EXPECT_EQ(d.x, -7);
}

// A grid correction file: 3 columns per row, records of 200 bytes, cells of 100 m from (1000, 2000).
// The correction keeps the cell it read last for the rest of the process, and the first test needs
// a process where none was read yet: each runs in a process of its own.
class LakeGridCorrection : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    tessix_test::LakeHeap heap;
    // Columns, record length, cell width and height, then the grid's origin x and y. write() pads
    // it to 100 bytes, so the record of cell (2, 1), number 2 * 3 + 1 = 7, starts at 100 + 7 * 200
    // = 1500.
    std::string header = "3 200 100.0 100.0 1000.0 2000.0";
    int length = 200;

    static std::string padded(std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    }
    // The record of cell (row, col): its own bounds unless told otherwise.
    std::string record(int row, int col, double shiftX = 0) {
        // The numbers are the cell's bounds, its base point, then for x the constant and the
        // factors of dx and dy, but for y the constant, the factor of dy and only then that of dx.
        // shiftX moves bounds and base, not the record's place in the file.
        char text[400];
        const double x0 = 1000 + col * 100 + shiftX, y0 = 2000 + row * 100;
        // Two characters of its own, then the numbers.
        snprintf(text, sizeof text, "%02d %.1f %.1f %.1f %.1f %.1f %.1f %d 2 3 %d 5 7 99", row * 3 + col, x0,
                 y0, x0 + 100, y0 + 100, x0, y0, 1000 * (col + 1), 4000 * (row + 1));
        return padded(text, (size_t)length);
    }
    void write(int rows, double shiftX = 0) {
        std::string file = padded(header, 100);
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < 3; c++) file += record(r, c, shiftX);
        tessix_test::writeFile(dir.file("LLTRAN.txt"), file);
        snprintf(QMKPath, sizeof QMKPath, "%s/", dir.path().c_str());
    }
    DPOINT correct(double x, double y, int reload) {
        DPOINT p = {x, y};
        ConvertUTMtoLatLon_grid(&p, reload);
        return p;
    }
};

TESSIX_PROCESS_PER_TEST(LakeGridCorrection);

TEST_F(LakeGridCorrection, AppliesTheCellsAffineCorrection) {
    write(3);
    // The file is in place already, yet without reload the very first call does not read it.
    EXPECT_EQ(correct(1150, 2250, 0).x, 1150) << "without reload nothing was loaded yet";
    // Cell row 2, col 1: base (1100, 2200); x' = 2000 + 2 dx + 3 dy, y' = 12000 + 7 dx + 5 dy.
    DPOINT p = correct(1150, 2250, 1);
    // dx = 1150 - 1100 and dy = 2250 - 2200 are both 50, giving x 2250 and y 12600.
    EXPECT_DOUBLE_EQ(p.x, 2000 + 2 * 50 + 3 * 50);
    EXPECT_DOUBLE_EQ(p.y, 12000 + 7 * 50 + 5 * 50);
    remove(dir.file("LLTRAN.txt").c_str());
    p = correct(1110, 2210, 0);
    EXPECT_DOUBLE_EQ(p.x, 2000 + 2 * 10 + 3 * 10) << "the cell read last, without the file";
    EXPECT_EQ(correct(1010, 2010, 0).x, 1010) << "another cell needs the file";
    write(3);
    p = correct(1010, 2010, 0);
    EXPECT_DOUBLE_EQ(p.x, 1000 + 2 * 10 + 3 * 10) << "read again for a point outside the cell";
}

TEST_F(LakeGridCorrection, LeavesPointsItCannotCorrect) {
    // Column 3 is one past the last of 0 to 2. For y = 2350 the row is 3, whose record would start
    // at 100 + 9 * 200 = 1900, just where the nine-record file ends. The huge offset comes from
    // about 10^9 rows times 2 * 10^9 columns, far past 32 bits.
    const struct {
        const char* what;
        std::string header;
        double x, y, shiftX;
    } cases[] = {{"column n", "3 200 100.0 100.0 1000.0 2000.0", 1350, 2050, 0},
                 {"west of the grid", "3 200 100.0 100.0 1000.0 2000.0", 850, 2050, 0},
                 {"row beyond n", "3 200 100.0 100.0 1000.0 2000.0", 1050, 2450, 0},
                 {"row within n but beyond the file", "3 200 100.0 100.0 1000.0 2000.0", 1050, 2350, 0},
                 {"record length 0", "3 0 100.0 100.0 1000.0 2000.0", 1050, 2050, 0},
                 {"record length -200", "3 -200 100.0 100.0 1000.0 2000.0", 1050, 2050, 0},
                 {"record length 4097", "3 4097 100.0 100.0 1000.0 2000.0", 1050, 2050, 0},
                 {"cell height 0", "3 200 100.0 0.0 1000.0 2000.0", 1050, 2050, 0},
                 {"no header", "", 1050, 2050, 0},
                 {"a record of another cell", "3 200 100.0 100.0 1000.0 2000.0", 1050, 2050, 500},
                 {"a huge offset", "2000000000 1 100.0 0.0001 1000.0 2000.0", 1050, 102050, 0}};
    for (const auto& c : cases) {
        header = c.header;
        write(3, c.shiftX);
        // Reload makes the call take the header just written, not one from an earlier case.
        const DPOINT p = correct(c.x, c.y, 1);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
    tessix_test::writeFile(dir.file("LLTRAN.txt"),
                           padded("3 200 100.0 100.0 1000.0 2000.0", 100) + "  1 2 3");
    EXPECT_EQ(correct(1050, 2050, 1).x, 1050) << "a record of too few numbers";
    // The heap of 8 MiB less one 8-byte block header: a refusal that comes after a buffer was
    // taken must free it too.
    EXPECT_EQ(ClFreeMemorySize(), (long)(8u << 20) - 8) << "every record buffer went back";
}

}  // namespace

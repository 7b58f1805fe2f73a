// The recorded test track and its playback as the simulated log.

#include "livemap/testdata.h"

#include <cmath>

#include "livemap_env.h"

namespace livemap_test {
namespace {

using tessix_test::kMetresPerDegree;

// With the simulation's origin set to this position the offset is zero, so playback must give the
// track's own coordinates bit for bit.
constexpr double kRefLat = 57.8253666, kRefLon = 11.6242166;

struct Point {
    double lat, lon, dpt;
};

std::vector<Point> track() {
    // The cursor is shared by the getters, so it has to be put back on point 0 before a walk.
    vInitTestData();
    std::vector<Point> out;
    // The count is the index of the last point, 1215, hence <= for 1216 points. The last depth
    // read wraps the cursor to point 0 again.
    for (int i = 0; i <= GetTestDataCount(); i++) {
        const double lat = GetLat(), lon = GetLong();
        // The depth is read last because GetDpt() moves the cursor; read earlier, it would pair a
        // depth with the next point's position.
        out.push_back({lat, lon, GetDpt()});
    }
    return out;
}

// Flat-earth distance, good enough over a few metres: longitude is scaled by the cosine of the
// mean latitude, about 0.53 at 57.8 degrees.
double metres(const Point& a, const Point& b) {
    const double y = (a.lat - b.lat) * kMetresPerDegree;
    const double x = (a.lon - b.lon) * kMetresPerDegree * std::cos((a.lat + b.lat) / 2 * M_PI / 180);
    return std::hypot(x, y);
}

// The track's telling rows, its box and depths, and the spacing of its points.
TEST(LiveMapTrack, Shape) {
    const std::vector<Point> t = track();
    ASSERT_EQ(t.size(), 1216u);
    struct Row {
        int i;
        Point p;
    };
    const Row rows[] = {{0, {57.825268, 11.623562, 19.06}},  {1, {57.825267, 11.623548, 19.09}},
                        {2, {57.825265, 11.623531, 19.18}},  {3, {57.825263, 11.623517, 19.18}},
                        {4, {57.825263, 11.623480, 19.32}},  {366, {57.824382, 11.623515, 25.45}},
                        {919, {57.825403, 11.624395, 7.69}}, {1215, {57.824998, 11.623105, 20.58}}};
    for (const Row& r : rows) {
        EXPECT_EQ(t[r.i].lat, r.p.lat) << r.i;
        EXPECT_EQ(t[r.i].lon, r.p.lon) << r.i;
        EXPECT_EQ(t[r.i].dpt, r.p.dpt) << r.i;
    }
    double latMin = 90, latMax = -90, lonMin = 180, lonMax = -180, length = 0, shortest = 1e9, longest = 0;
    int deepest = 0, shallowest = 0;
    for (size_t i = 0; i < t.size(); i++) {
        latMin = std::min(latMin, t[i].lat);
        latMax = std::max(latMax, t[i].lat);
        lonMin = std::min(lonMin, t[i].lon);
        lonMax = std::max(lonMax, t[i].lon);
        if (t[i].dpt > t[deepest].dpt) deepest = (int)i;
        if (t[i].dpt < t[shallowest].dpt) shallowest = (int)i;
        // Point 0 counts for the box and the depths but has no predecessor, so 1216 points give
        // 1215 spacings.
        if (i == 0) continue;
        const double d = metres(t[i - 1], t[i]);
        length += d;
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_EQ(latMin, 57.824338);
    EXPECT_EQ(latMax, 57.826168);
    EXPECT_EQ(lonMin, 11.622705);
    EXPECT_EQ(lonMax, 11.625493);
    EXPECT_EQ(deepest, 366);
    EXPECT_EQ(shallowest, 919);
    EXPECT_GE(shortest, 0.5);
    EXPECT_LE(longest, 13.7);
    EXPECT_NEAR(length / 1215, 2.6, 0.1);
    EXPECT_NEAR(length, 3200, 150);
    // The track does not close: looped playback jumps about 40 m from the last point to the first,
    // well beyond the longest step inside it.
    EXPECT_NEAR(metres(t[0], t[1215]), 40, 2);
}

// The cursor: the position is read without moving it; the depth moves it, round the end.
TEST(LiveMapTrack, Cursor) {
    vInitTestData();
    const double lat = GetLat();
    EXPECT_EQ(GetLat(), lat);
    EXPECT_EQ(GetLong(), 11.623562);
    EXPECT_EQ(GetDpt(), 19.06);
    EXPECT_EQ(GetLat(), 57.825267);
    // The depth read above left the cursor on point 1; these 1214 reads take points 1 to 1214, so
    // the next is the last one.
    for (int i = 1; i < 1215; i++) GetDpt();
    EXPECT_EQ(GetDpt(), 20.58);
    EXPECT_EQ(GetLat(), 57.825268);
}

class LiveMapSimulation : public LiveMapTest {};

// The simulated log: the track moved by the origin's offset in degrees, played in a loop from point 0.
TEST_F(LiveMapSimulation, Playback) {
    double lat, lon;
    float d;
    EXPECT_FALSE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d)) << "nothing before the first fill";
    U_DATAFILEMNG_vGetSimulationPosition(&lat, &lon);
    EXPECT_EQ(lat, 34.10404);
    EXPECT_EQ(lon, -84.20632);
    U_DATAFILEMNG_vSetSimulationPosition(kRefLat, kRefLon);
    EXPECT_FALSE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d)) << "no fill while simulation is off";

    U_DATAFILEMNG_vSetSimulationMode(TRUE);
    const std::vector<Point> t = track();
    for (int i = 0; i < 1216; i++) {
        ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d));
        EXPECT_EQ(lat, t[i].lat) << i;
        EXPECT_EQ(lon, t[i].lon) << i;
        // Playback hands out the depth as a float, so the expected double is narrowed the same way
        // for an exact match.
        EXPECT_EQ(d, (float)t[i].dpt) << i;
    }
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d));
    EXPECT_EQ(lat, t[0].lat) << "after the last point the first";

    U_DATAFILEMNG_vSetSimulationPosition(34.10404, -84.20632);
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d));
    // The offset now rounds, so a few units in the last place are allowed: 34.10404 - 57.8253666 +
    // 57.825268 = 34.1039414.
    EXPECT_DOUBLE_EQ(lat, 34.10404 - kRefLat + t[0].lat) << "a new origin starts again at point 0";
    EXPECT_DOUBLE_EQ(lon, -84.20632 - kRefLon + t[0].lon);
    // Point 0 was taken above; this skips points 1 to 499.
    for (int i = 1; i < 500; i++) U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d);
    ASSERT_TRUE(U_DATAFILEMNG_bGetNextSimulationData(&lat, &lon, &d));
    EXPECT_DOUBLE_EQ(lat, 34.10404 - kRefLat + t[500].lat);
    EXPECT_EQ(d, (float)t[500].dpt);
}

}  // namespace
}  // namespace livemap_test

// The map gridder and the shared grid: the weight table and the spiral, the collection of a
// sub-tile's soundings and its limits, the sweep box, gridding a plane back, local updates and their
// place, cancellation, the buffer switches and sequence numbers, the raw view and the local-update
// position.

#include "livemap/u_mapgenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr double kLat = 57.8, kLon = 11.6;
constexpr double kMetresPerDegree = 111177.4733520388;

struct Soundings {
    std::vector<double> lat, lon;
    std::vector<float> dpt, bt;
    // A sounding e metres east and s metres south of the map centre.
    void add(double e, double s, float d, float b = 0) {
        lat.push_back(kLat - s / kMetresPerDegree);
        lon.push_back(kLon + e / (kMetresPerDegree * std::cos(kLat * M_PI / 180.0)));
        dpt.push_back(d);
        bt.push_back(b);
    }
    S32 n() const { return (S32)lat.size(); }
};

class MapGen : public ::testing::Test {
protected:
    void SetUp() override {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    }
    void TearDown() override { opt_nolog = FALSE; }

    // Loaded soundings only, as the manager passes them for a full map.
    static BOOLEAN collect(Soundings& s, Soundings* active = nullptr, U32 u32BTType = 1) {
        Soundings none;
        Soundings& a = active ? *active : none;
        return U_MAPGENERATOR_bAddMapData(a.lat.data(), a.lon.data(), a.dpt.data(), a.bt.data(), a.n(),
                                          s.lat.data(), s.lon.data(), s.dpt.data(), s.bt.data(), s.n(),
                                          active != nullptr, u32BTType);
    }
    static void grid() {
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) {
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
    }
    // The manager's full-map loop over the spiral.
    static void fullMap(Soundings& s) {
        MapGenerator_Struct& g = MapGenerator;
        while (g.s16TileNext < g.s16TotalTiles) {
            g.s16TileProcessing = g.s16TileNext++;
            g.bLocalUpdate = FALSE;
            if (collect(s)) grid();
        }
    }
    static BOOLEAN localUpdate(Soundings& s, double e, double south) {
        MapGenerator.bLocalUpdate = TRUE;
        if (!U_MAPGENERATOR_bSetLUPos(kLat - south / kMetresPerDegree,
                                      kLon + e / (kMetresPerDegree * std::cos(kLat * M_PI / 180.0))))
            return FALSE;
        if (!collect(s)) return FALSE;
        grid();
        return TRUE;
    }
    static S16 cell(S32 x, S32 y) { return U_MAPGENERATOR_ps16CurrentDepth()[x][y]; }
    static std::vector<S16> range(const S16* r) { return {r[0], r[1], r[2], r[3]}; }
};

TEST_F(MapGen, WeightTableAndSpiral) {
    const struct {
        S32 i, w;
    } rows[] = {{0, 45311083},  {13, 45311083}, {50, 27496249}, {100, 12439780},
                {112, 9442783}, {113, 9359226}, {200, 5287962}, {1000, 1057592},
                {1249, 846751}, {1250, 847871}, {5000, 52991},  {11299, 10376}};
    for (const auto& r : rows) EXPECT_EQ(MapGenerator.s32IDWeights[r.i], r.w) << "index " << r.i;

    const S8 x[25] = {0, 1, 1, 0, -1, -1, -1, 0, 1, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2, -1, 0, 1, 2};
    const S8 y[25] = {0, 0, 1, 1, 1, 0, -1, -1, -1, -1, 0, 1, 2, 2, 2, 2, 2, 1, 0, -1, -2, -2, -2, -2, -2};
    for (S32 i = 0; i < 25; i++) {
        EXPECT_EQ(MapGenerator.s8TileSeqX[i], x[i]) << i;
        EXPECT_EQ(MapGenerator.s8TileSeqY[i], y[i]) << i;
    }
}

// Limits of a sub-tile: thinning of loaded soundings to 7,562 (full map) or 3,364 (local update), the
// active log's 36,000 places, and shoreline points that alone give nothing to grid.
TEST_F(MapGen, CollectionLimits) {
    MapGenerator_Struct& g = MapGenerator;
    g.s16TileProcessing = 0;
    Soundings many;
    for (S32 i = 0; i < 20000; i++) many.add((i % 200) * 0.5 - 50, (i / 200) * 0.5 - 25, 4.0f);
    ASSERT_TRUE(collect(many));
    EXPECT_EQ(g.s32MapperDataIndex, 6666);
    // Every third: the first taken is the third selected.
    EXPECT_FLOAT_EQ((float)g.s32MapDataX[0], -490.0f);

    g.bLocalUpdate = TRUE;
    ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(kLat, kLon));
    Soundings near;
    for (S32 i = 0; i < 10000; i++) near.add((i % 100) * 0.5 - 25, (i / 100) * 0.5 - 25, 4.0f);
    ASSERT_TRUE(collect(near));
    EXPECT_EQ(g.s32MapperDataIndex, 3333);
    g.bLocalUpdate = FALSE;

    // A full active log leaves no room: no loaded sounding is taken, and nothing divides by zero.
    Soundings active;
    for (S32 i = 0; i < 36500; i++) active.add((i % 200) * 0.5 - 50, (i / 200) * 0.5 - 50, 3.0f);
    ASSERT_TRUE(collect(many, &active));
    EXPECT_EQ(g.s32MapperDataIndex, 36000);
    for (S32 i = 0; i < g.s32MapperDataIndex; i++) ASSERT_EQ(g.fMapDataDpt[i], 3.0f) << i;

    Soundings shore;
    for (S32 i = 0; i < 50; i++) shore.add(i, 0, 0.0f);
    EXPECT_FALSE(collect(shore));
    Soundings empty;
    EXPECT_FALSE(collect(empty));
    // Bottom values are gridded only when a bottom layer is shown.
    Soundings hard;
    hard.add(0, 0, 0.0f, 12.0f);
    EXPECT_TRUE(collect(hard, nullptr, 1));
    EXPECT_TRUE(g.bSubTileHasBTData);
    EXPECT_TRUE(collect(hard, nullptr, 0));
    EXPECT_FALSE(g.bSubTileHasBTData);
}

TEST_F(MapGen, SweepBox) {
    MapGenerator.s16TileProcessing = 0;
    Soundings s;
    s.add(-15.0, -5.0, 4.0f);
    s.add(23.0, 7.0, 4.0f);
    ASSERT_TRUE(collect(s));
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    EXPECT_EQ(t.s16xmin, 69);
    EXPECT_EQ(t.s16xmax, 148);
    EXPECT_EQ(t.s16ymin, 104 - 5 - 20);
    EXPECT_EQ(t.s16ymax, 104 + 7 + 21);
    // Soundings near the work array's edge: the box stays inside it.
    Soundings edge;
    edge.add(-130.0, 130.0, 4.0f);
    ASSERT_TRUE(collect(edge));
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    EXPECT_EQ(t.s16xmin, 0);
    EXPECT_EQ(t.s16ymax, 209);
}

// Soundings 2 m apart on a plane falling 1 m in 50 m eastward, across the seam of sub-tiles 0 and 1,
// grid back to the plane inside the data; cells 20 to 30 m from the data stay empty.
TEST_F(MapGen, PlaneGridsBack) {
    Soundings s;
    for (S32 e = 40; e <= 200; e += 2)
        for (S32 so = -60; so <= 60; so += 2) s.add(e, so, (float)(5.0 + e / 50.0));
    fullMap(s);
    ASSERT_TRUE(QZShmGrid.bValid);
    EXPECT_FALSE(QZShmGrid.bSurfaceIsRawData);
    double worst = 0;
    for (S32 e = 61; e < 180; e++)
        for (S32 so = -39; so < 40; so++) {
            const double want = (5.0 + e / 50.0) * 80.0;
            const S16 got = cell(507 + e, 507 + so);
            ASSERT_GE(got, 0) << e << " " << so;
            worst = std::max(worst, std::fabs(got - want));
        }
    EXPECT_LE(worst, 3.0);
    for (S32 so = -60; so <= 60; so += 10) {
        EXPECT_EQ(cell(507 + 40 - 21, 507 + so), -1) << so;
        EXPECT_EQ(cell(507 + 40 - 29, 507 + so), -1) << so;
        EXPECT_GE(cell(507 + 40 - 15, 507 + so), 0) << so;
    }
    EXPECT_EQ(cell(507 + 100, 507 + 60 + 22), -1);
    // Written range: from 20 m before the data on the west to the east end of sub-tile 1.
    EXPECT_LE(MapGenerator.s16M2MRange[0], 507 + 40 - 15);
    EXPECT_EQ(MapGenerator.s16M2MRange[1], 507 + 200 + 21);
    EXPECT_EQ(MapGenerator.s16TileNext, 25);
}

// The sweep against a plain scan of the whole band for every row, on soundings of every kind
// (depths, shoreline points, bottom values, negative depths): the same cells to the last unit.
TEST_F(MapGen, SweepMatchesAPlainScan) {
    Soundings s;
    U32 r = 99;
    auto next = [&r] { return (r = r * 1103515245u + 12345u) >> 8; };
    for (S32 i = 0; i < 4000; i++) {
        const double e = (next() % 20000) * 0.01 - 100, so = (next() % 24000) * 0.01 - 120;
        const U32 k = next() % 10;
        const float d = k < 2 ? 0.0f : k == 2 ? -0.5f : (float)(2.0 + (next() % 500) * 0.01);
        s.add(e, so, d, k >= 7 ? (float)((next() % 300) * 0.01) : 0.0f);
    }
    // Columns with shoreline and bottom, bottom only, shoreline only and depths only.
    for (S32 i = 0; i < 200; i++) s.add(-80 + (i % 20) * 0.3, (i / 20) * 3.0, 0.0f);
    MapGenerator_Struct& g = MapGenerator;
    const MapGenerator_Tile_Struct& t = MapGenerator_Tile;
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    ASSERT_TRUE(g.bSubTileHasBTData);
    std::vector<S32> X(g.s32MapDataX, g.s32MapDataX + g.s32MapperDataIndex);
    std::vector<S32> Y(g.s32MapDataY, g.s32MapDataY + g.s32MapperDataIndex);
    std::vector<float> D(g.fMapDataDpt, g.fMapDataDpt + g.s32MapperDataIndex);
    std::vector<float> B(g.fMapDataBT, g.fMapDataBT + g.s32MapperDataIndex);
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(0)) {
    }

    std::vector<S16> A(209 * 209, -1), Bt(209 * 209, -1);
    S32 n = (S32)X.size();
    std::vector<S32> sq(n), ind;
    for (S32 x = t.s16xmin; x < t.s16xmax; x += 2) {
        ind.clear();
        bool hasD = false, hasS = false, hasB = false;
        for (S32 j = 0; j < n;) {
            const S32 dx = X[j] - (x - 104) * 10;
            if (dx < -299) {
                --n;
                X[j] = X[n], Y[j] = Y[n], D[j] = D[n], B[j] = B[n];
                continue;
            }
            if (dx <= 299) {
                sq[j] = dx * dx;
                ind.push_back(j);
                if (D[j] > 0.1)
                    hasD = true;
                else if (D[j] > -0.1)
                    hasS = true;
                if (B[j] > 0) hasB = true;
            }
            j++;
        }
        if (!hasD && !hasB) continue;
        for (S32 y = t.s16ymin; y < t.s16ymax; y += 2) {
            S64 wd = 0, wb = 0;
            float vd = 0, vb = 0;
            bool ind_ = false, inb = false;
            for (size_t c = 0; c < ind.size();) {
                const S32 j = ind[c], dy = Y[j] - (y - 104) * 10;
                if (dy < -300) {
                    ind[c] = ind.back();
                    ind.pop_back();
                    continue;
                }
                c++;
                const S32 d2 = sq[j] + dy * dy;
                if (dy > 299 || d2 >= 90000) continue;
                const S32 w = g.s32IDWeights[d2 / 8];
                const bool in = d2 < 40000;
                const bool shore = hasB ? hasS && D[j] == 0.0f : hasS && D[j] < 0.1;
                if (shore) {
                    wd += (S64)w * 3;
                    continue;
                }
                if (hasB && B[j] > 0) wb += w, vb += (float)w * B[j], inb |= in;
                if (!hasB || D[j] > 0) wd += w, vd += (float)w * D[j], ind_ |= in;
            }
            if (ind_) A[x * 209 + y] = (S16)(vd / (float)wd * 80.0f);
            if (inb) Bt[x * 209 + y] = (S16)(vb / (float)wb * 10.0f);
        }
    }
    S32 depths = 0, bottoms = 0;
    for (S32 x = 0; x < 209; x++)
        for (S32 y = 0; y < 209; y++) {
            ASSERT_EQ(g.s16SubArrayA[x][y], A[x * 209 + y]) << x << " " << y;
            ASSERT_EQ(g.s16SubArrayA_bt[x][y], Bt[x * 209 + y]) << x << " " << y;
            depths += A[x * 209 + y] >= 0;
            bottoms += Bt[x * 209 + y] >= 0;
        }
    EXPECT_GT(depths, 5000);
    EXPECT_GT(bottoms, 5000);
}

// On depths alone the one-shot variant computes what the sweep does.
TEST_F(MapGen, OneShotMatchesTheSweep) {
    Soundings s;
    for (S32 i = 0; i < 3000; i++) {
        const S32 h = (i * 7919) % 3001;
        s.add((h % 97) * 1.3 - 60, (h / 97) * 3.1 - 40, (float)(3.0 + (h % 13) * 0.4));
    }
    MapGenerator_Struct& g = MapGenerator;
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    grid();
    std::vector<S16> swept;
    for (S32 x = 0; x < 1024; x++)
        swept.insert(swept.end(), QZShmGrid.s16Depth0[x], QZShmGrid.s16Depth0[x] + 1024);
    U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    U_MAPGENERATOR_vTileMapper_V2();
    EXPECT_FALSE(g.bThreadOn);
    ASSERT_EQ(QZShmGrid.s32CurrentArray, 1);
    S32 valid = 0;
    for (S32 x = 0; x < 1024; x++)
        for (S32 y = 0; y < 1024; y++) {
            ASSERT_EQ(QZShmGrid.s16Depth1[x][y], swept[x * 1024 + y]) << x << " " << y;
            valid += swept[x * 1024 + y] >= 0;
        }
    EXPECT_GT(valid, 100 * 70);
}

// Shoreline points alone give no cell a value; beside depths they pull the map toward zero, and
// depths below 0.125 m are removed.
TEST_F(MapGen, ShorelineWeighting) {
    Soundings s;
    for (S32 e = -30; e <= 30; e += 2)
        for (S32 so = -30; so <= 30; so += 2) s.add(e, so, e < 0 ? 0.0f : 0.5f);
    MapGenerator.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    grid();
    // Far inside the shore half: no depth at all; toward the shore the depths come out shallower.
    for (S32 so = -20; so <= 20; so += 5) {
        EXPECT_EQ(cell(507 - 25, 507 + so), -1);
        EXPECT_LT(cell(507 + 2, 507 + so), 30);
        EXPECT_LT(cell(507 + 2, 507 + so), cell(507 + 28, 507 + so));
        EXPECT_LE(cell(507 + 28, 507 + so), 40);
    }
}

// A local update writes work cells 79 to 129, 51 x 51 map cells around its position, and near the
// map's edge only what lies inside the map.
TEST_F(MapGen, LocalUpdates) {
    Soundings s;
    for (S32 e = 60; e <= 140; e += 2)
        for (S32 so = 10; so <= 90; so += 2) s.add(e, so, 6.0f);
    ASSERT_TRUE(localUpdate(s, 100.2, 49.8));
    EXPECT_EQ(MapGenerator.s32LUDeltaX, 100);
    EXPECT_EQ(MapGenerator.s32LUDeltaY, 50);
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeLast), (std::vector<S16>{582, 633, 532, 583}));
    EXPECT_EQ(range(MapGenerator.s16M2MRange), (std::vector<S16>{582, 633, 532, 583}));
    for (S32 x = 581; x <= 633; x++)
        for (S32 y = 531; y <= 583; y++) {
            const bool inside = x >= 582 && x < 633 && y >= 532 && y < 583;
            // Single-precision sums may land just below 480.
            if (inside)
                ASSERT_NEAR(cell(x, y), 480, 1) << x << " " << y;
            else
                ASSERT_EQ(cell(x, y), -1) << x << " " << y;
        }

    Soundings edge;
    for (S32 e = 470; e <= 510; e += 2)
        for (S32 so = -20; so <= 20; so += 2) edge.add(e, so, 6.0f);
    ASSERT_TRUE(localUpdate(edge, 500, 0));
    EXPECT_EQ(QZShmGrid.s16UpdateRangeLast[1], 1015);
    EXPECT_EQ(range(MapGenerator.s16M2MRange), (std::vector<S16>{582, 1015, 482, 583}));
    EXPECT_NEAR(cell(1014, 507), 480, 1);
    for (S32 x = 1015; x < 1024; x++) EXPECT_EQ(cell(x, 507), -1);
}

// Local updates come with every sounding: what they say of the bottom layer is written when it
// changes (the simulator has no bottom values at all), while each sub-tile of a full map says it.
TEST_F(MapGen, BottomNotesOfLocalUpdatesOnChange) {
    auto notes = [](const std::string& out) {
        std::vector<std::string> v;
        for (size_t at = 0; (at = out.find("U_MAPGENERATOR_bAddMapData: ", at)) != std::string::npos;) {
            at += 28;
            v.push_back(out.substr(at, out.find_first_of("\r\n", at) - at));
        }
        return v;
    };
    Soundings plain, hard;
    for (S32 e = 0; e <= 10; e++) plain.add(e, 0, 5.0f, -1.0f), hard.add(e, 0, 5.0f, 40.0f);
    const struct {
        Soundings* s;
        U32 type;
        int updates;
        std::vector<std::string> said;
    } rows[] = {
        {&plain, 1, 5, {"Subtile has no BT data!"}},
        {&hard, 1, 3, {"Subtile has BT data!"}},
        {&plain, 1, 2, {"Subtile has no BT data!"}},
        {&plain, 0, 3, {"BT layer not on"}},
        {&hard, 0, 2, {"BT layer not on, unflagging BT data"}},
    };
    opt_nolog = FALSE;
    for (const auto& r : rows) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < r.updates; i++) {
            MapGenerator.bLocalUpdate = TRUE;
            ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(kLat, kLon + i * 1e-5));
            ASSERT_TRUE(collect(*r.s, nullptr, r.type));
        }
        EXPECT_EQ(notes(testing::internal::GetCapturedStdout()), r.said) << r.type << " " << r.updates;
    }
    // A new map starts over: its sub-tiles each say it, and so does the next local update.
    U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    testing::internal::CaptureStdout();
    MapGenerator.bLocalUpdate = FALSE;
    for (S16 t = 0; t < 2; t++) {
        MapGenerator.s16TileProcessing = 0;
        ASSERT_TRUE(collect(plain, nullptr, 1));
    }
    MapGenerator.bLocalUpdate = TRUE;
    ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(kLat, kLon));
    ASSERT_TRUE(collect(plain, nullptr, 1));
    EXPECT_EQ(notes(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Subtile has no BT data!", "Subtile has no BT data!",
                                        "Subtile has no BT data!"}));
    opt_nolog = TRUE;
}

// A cancellation during the sweep, or during a full map's Finalize, writes nothing to the grid.
TEST_F(MapGen, Cancellation) {
    MapGenerator_Struct& g = MapGenerator;
    const U32 u32Seq = QZShmGrid.u32SequencyNo;
    Soundings s;
    for (S32 e = -40; e <= 40; e += 2) s.add(e, 0, 5.0f);
    g.s16TileProcessing = g.s16TileNext++;
    ASSERT_TRUE(collect(s));
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    U_MAPGENERATOR_vCancelMapping();
    EXPECT_TRUE(U_MAPGENERATOR_bTileMapper_V2_RunGridder(80));
    EXPECT_FALSE(g.bThreadOn);
    EXPECT_FALSE(g.bThreadCancelFlag);
    EXPECT_EQ(g.s16TileNext, 1000);
    // The caller finishes the sub-tile anyway: it has no place (spiral entry -1) and is dropped.
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    EXPECT_FALSE(g.bThreadOn);
    EXPECT_FALSE(g.bMapAvailable);
    EXPECT_FALSE(QZShmGrid.bValid);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, u32Seq);

    // Cancelled between sweep and Finalize: dropped by Finalize's first test.
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) {
    }
    g.bThreadCancelFlag = TRUE;
    U_MAPGENERATOR_vTileMapper_V2_Finalize();
    EXPECT_FALSE(g.bThreadOn);
    EXPECT_FALSE(QZShmGrid.bValid);
}

// A fresh surface switches the buffer pair, clears it and adds 10; later writes add 1; the
// invalidation adds 10 to the shared number only.
TEST_F(MapGen, BufferSwitchAndSequence) {
    MapGenerator_Struct& g = MapGenerator;
    EXPECT_EQ(QZShmGrid.s32CurrentArray, -1);
    Soundings s;
    for (S32 e = -20; e <= 220; e += 2) s.add(e, 0, 5.0f);
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    grid();
    EXPECT_EQ(QZShmGrid.s32CurrentArray, 0);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 10u);
    EXPECT_GE(QZShmGrid.s16Depth0[507][507], 0);
    g.s16TileProcessing = 1;
    ASSERT_TRUE(collect(s));
    grid();
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 11u);
    EXPECT_EQ(QZShmGrid.s16UpdateRangeLast[0], 406 + 203);
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeTotalInTile), range(g.s16M2MRange));

    U_MAPGENERATOR_vInvalidateQZLayer();
    EXPECT_FALSE(QZShmGrid.bValid);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 21u);
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    grid();
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 12u);

    // A new map opens the other pair, cleared, and leaves the old surface in the first.
    U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    EXPECT_FALSE(QZShmGrid.bValid);
    QZShmGrid.s16Depth1[0][0] = 77;
    g.s16TileProcessing = 0;
    ASSERT_TRUE(collect(s));
    grid();
    EXPECT_EQ(QZShmGrid.s32CurrentArray, 1);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 22u);
    EXPECT_EQ(QZShmGrid.s16Depth1[0][0], -1);
    EXPECT_GE(QZShmGrid.s16Depth0[507][507], 0);
}

TEST_F(MapGen, RawView) {
    MapGenerator_Struct& g = MapGenerator;
    Soundings active, loaded;
    loaded.add(600, 0, 5.0f);  // outside the 504 m window
    U_MAPGENERATOR_vDrawAllRawData(active.lat.data(), active.lon.data(), active.dpt.data(), 0,
                                   loaded.lat.data(), loaded.lon.data(), loaded.dpt.data(), loaded.n(), TRUE);
    EXPECT_EQ(QZShmGrid.s32CurrentArray, 0);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 10u);
    EXPECT_TRUE(QZShmGrid.bSurfaceIsRawData);
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeLast), (std::vector<S16>{1024, 0, 1024, 0}));
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeTotalInTile), (std::vector<S16>{1024, 0, 1024, 0}));

    active.add(0, 0, 3.0f);
    U_MAPGENERATOR_vDrawLatestRawData(active.lat.data(), active.lon.data(), active.dpt.data(), active.n());
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 11u);
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeLast), (std::vector<S16>{506, 509, 506, 509}));
    EXPECT_EQ(range(QZShmGrid.s16UpdateRangeTotalInTile), (std::vector<S16>{506, 509, 506, 509}));
    for (S32 x = 505; x <= 509; x++)
        for (S32 y = 505; y <= 509; y++) {
            const bool in = x >= 506 && x <= 508 && y >= 506 && y <= 508;
            EXPECT_EQ(QZShmGrid.s16Depth0[x][y], in ? 240 : -1) << x << " " << y;
        }
    // Far outside the map: nothing, not even a sequence step.
    active.add(1e7, 0, 3.0f);
    U_MAPGENERATOR_vDrawLatestRawData(active.lat.data(), active.lon.data(), active.dpt.data(), active.n());
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 11u);

    // Full redraw: shoreline points painted as 0, soundings below -0.1 m not; active over loaded.
    Soundings loaded2, active2;
    loaded2.add(100, 0, 0.0f);
    loaded2.add(-100, 0, -0.2f);
    loaded2.add(0, 100, 2.0f);
    active2.add(0, 100, 7.0f);
    QZShmGrid.s16Depth1[10][10] = 5;
    U_MAPGENERATOR_vDrawAllRawData(active2.lat.data(), active2.lon.data(), active2.dpt.data(), active2.n(),
                                   loaded2.lat.data(), loaded2.lon.data(), loaded2.dpt.data(), loaded2.n(),
                                   TRUE);
    EXPECT_EQ(QZShmGrid.s32CurrentArray, 1);
    EXPECT_EQ(QZShmGrid.u32SequencyNo, 21u);
    EXPECT_EQ(QZShmGrid.s16Depth1[606][507], 0);
    EXPECT_EQ(QZShmGrid.s16Depth1[406][507], -1);
    EXPECT_EQ(QZShmGrid.s16Depth1[506][606], 560);
    EXPECT_EQ(QZShmGrid.s16Depth1[10][10], -1) << "the new pair was cleared";
    EXPECT_EQ(QZShmGrid.s16Depth0[507][507], 240) << "the old pair keeps its surface";
    EXPECT_EQ(range(g.s16M2MRange), (std::vector<S16>{505, 608, 505, 608}));
}

// Before any surface the incremental view paints into the second buffer, the one readers read.
TEST_F(MapGen, RawBeforeAnySurface) {
    Soundings a;
    a.add(0, 0, 1.0f);
    U_MAPGENERATOR_vDrawLatestRawData(a.lat.data(), a.lon.data(), a.dpt.data(), 1);
    EXPECT_EQ(QZShmGrid.s16Depth1[507][507], 80);
    EXPECT_EQ(U_MAPGENERATOR_ps16CurrentDepth()[507][507], 80);
    EXPECT_EQ(QZShmGrid.s16Depth0[507][507], -1);
}

TEST_F(MapGen, LocalUpdatePosition) {
    const struct {
        double south, east;
        BOOLEAN ok;
        S32 dy;
    } rows[] = {{507.4, 0, TRUE, 507}, {507.6, 0, FALSE, 508}, {-507.4, 0, TRUE, -507},
                {0, 507.6, FALSE, 0},  {1e9, 0, FALSE, 0},     {NAN, 0, FALSE, 0}};
    for (const auto& r : rows) {
        const BOOLEAN ok =
            U_MAPGENERATOR_bSetLUPos(kLat - r.south / kMetresPerDegree,
                                     kLon + r.east / (kMetresPerDegree * std::cos(kLat * M_PI / 180.0)));
        EXPECT_EQ(ok, r.ok) << r.south << " " << r.east;
        if (r.dy) {
            EXPECT_EQ(MapGenerator.s32LUDeltaY, r.dy) << r.south;
        }
    }
    ASSERT_TRUE(U_MAPGENERATOR_bSetLUPos(kLat - 10.3 / kMetresPerDegree, kLon));
    EXPECT_NEAR((kLat - MapGenerator.dLULat) * kMetresPerDegree, 10.0, 1e-6);
}

TEST_F(MapGen, ChartToldOfChanges) {
    H_DATABASE_bUpdateValueBoolean(FCC("CACD"), FALSE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), FALSE, P_NORMAL);
    U_MAPGENERATOR_bSetZqlUpdated();
    BOOLEAN a = FALSE, b = FALSE;
    H_DATABASE_bFetchBoolean(FCC("CACD"), &a);
    H_DATABASE_bFetchBoolean(FCC("CALL"), &b);
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    U_MAPGENERATOR_vInvalidateBTLayer();
    EXPECT_FALSE(QZShmGrid.bValidBT);
}

}  // namespace

#pragma once
// A shared live-map grid written cell by cell for follow-the-contour: depths and hardness from
// functions of the cell, the whole map as the data extent, and cell-centre positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "fixtures/test_runtime.h"
#include "livemap/u_livemapper.h"
#include "livemap/u_livemapper_ftc.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace ftc_test {

constexpr double kLat = 57.8, kLon = 11.6;
constexpr double kMetresPerDegree = 111177.4733520388;

inline MapGenerator_FTCData_Struct& F = MapGenerator_FTCData;
inline const QZShmFTCResult_Struct& Q = QZShmFTCResult;

// A round shoal: 2 m at the top, 20 m across, then 1 m deeper a metre down to 10 m.
inline double hump(int x, int y) {
    const double r = std::hypot(x - 600.0, y - 500.0);
    return std::min(10.0, 2.0 + std::max(0.0, r - 20.0));
}

struct Pos {
    double lat, lon;
};

// The centre of cell (x, y) of a map about kLat, kLon.
inline Pos cellPos(double x, double y) {
    return {kLat + (507 - y) * 8.99462786704589e-6,
            kLon + (x - 507) / (kMetresPerDegree * std::cos(kLat * M_PI / 180.0))};
}

class FtcGrid : public ::testing::Test {
protected:
    void SetUp() override {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
        LiveMapper.bUseDptOffset = FALSE;
        LiveMapper.fDptOffset = 0;
        QZShmGrid.s32CurrentArray = 0;
        QZShmGrid.bValid = TRUE;
        QZShmGrid.bValidBT = FALSE;
        S16* r = MapGenerator.s16M2MRange;
        r[0] = 0, r[1] = 1015, r[2] = 0, r[3] = 1015;
        depth([](int, int) { return NAN; });
        hardness([](int, int) { return -1; });
    }
    void TearDown() override { opt_nolog = FALSE; }

public:
    // Metres for every cell (not a number: no data).
    static void depth(const std::function<double(int, int)>& f) {
        for (int x = 0; x < QZSHMGRID_SIZE; x++)
            for (int y = 0; y < QZSHMGRID_SIZE; y++) {
                const double m = f(x, y);
                QZShmGrid.s16Depth0[x][y] = std::isnan(m) ? (S16)-1 : (S16)std::lround(m * 80);
            }
    }
    static void hardness(const std::function<int(int, int)>& f) {
        for (int x = 0; x < QZSHMGRID_SIZE; x++)
            for (int y = 0; y < QZSHMGRID_SIZE; y++) QZShmGrid.s16BT0[x][y] = (S16)f(x, y);
        QZShmGrid.bValidBT = TRUE;
    }
    // The query with the cursor on the centre of cell (x, y).
    static S32 query(double x, double y, double interval = 1.0, S32 mode = 1, S32 btMin = 0) {
        const Pos p = cellPos(x, y);
        return U_LIVEMAPPER_s32GetFTCContour(p.lat, p.lon, interval, mode, btMin);
    }
};

}  // namespace ftc_test

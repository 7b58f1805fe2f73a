// Soundings as a card or a log may bring them, through the map gridder and the shared grid: the raw
// views, the collection of a full-map sub-tile or a local update, the time-sliced sweep (with a
// cancellation), or the one-shot variant, and Finalize. The input:
//   byte 0: bit 0 local update, bit 1 use the active log, bit 2 bottom layer shown, bit 3 paint the
//           raw views first (bit 4: with the loaded soundings), bit 5 cancel after the first slice,
//           bit 6 the one-shot variant;
//   byte 1: the spiral entry being gridded, -1 to 25 (byte % 27 - 1);
//   bytes 2, 3: the local-update position, signed metres x 4 east and south of the centre;
//   byte 4: each record is taken that many times more, each copy 10 cm further east;
//   then records of 17 bytes: kind (bit 0: active log), east and south of the centre in centimetres
//   (S32, little-endian), depth and bottom value (float, any bits).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <vector>

#include "fixtures/test_runtime.h"
#include "livemap/u_mapgenerator.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr double kLat = 57.8, kLon = 11.6, kMetresPerDegree = 111177.4733520388;

struct Unit {
    Unit() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MAPGENERATOR_vInit();
    }
};

struct Soundings {
    std::vector<double> lat, lon;
    std::vector<float> dpt, bt;
    S32 n() const { return (S32)lat.size(); }
};

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size < 5) return 0;
    const U8 flags = data[0];
    const double cosLat = std::cos(kLat * M_PI / 180.0);
    Soundings active, loaded;
    for (size_t p = 5; p + 17 <= size; p += 17) {
        S32 e, s;
        float d, b;
        memcpy(&e, data + p + 1, 4);
        memcpy(&s, data + p + 5, 4);
        memcpy(&d, data + p + 9, 4);
        memcpy(&b, data + p + 13, 4);
        Soundings& to = (data[p] & 1) ? active : loaded;
        for (S32 r = 0; r <= data[4]; r++) {
            to.lat.push_back(kLat - s * 0.01 / kMetresPerDegree);
            to.lon.push_back(kLon + (e * 0.01 + r * 0.1) / (kMetresPerDegree * cosLat));
            to.dpt.push_back(d);
            to.bt.push_back(b);
        }
    }
    if (active.n() > 36000) {
        active.lat.resize(36000), active.lon.resize(36000), active.dpt.resize(36000), active.bt.resize(36000);
    }
    MapGenerator_Struct& g = MapGenerator;
    U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
    if (flags & 8) {
        U_MAPGENERATOR_vDrawAllRawData(active.lat.data(), active.lon.data(), active.dpt.data(), active.n(),
                                       loaded.lat.data(), loaded.lon.data(), loaded.dpt.data(), loaded.n(),
                                       (flags & 16) != 0);
        U_MAPGENERATOR_vDrawLatestRawData(active.lat.data(), active.lon.data(), active.dpt.data(), active.n());
    }
    g.bLocalUpdate = (flags & 1) != 0;
    if (g.bLocalUpdate) {
        const double e = (S8)data[2] * 4.0, s = (S8)data[3] * 4.0;
        if (!U_MAPGENERATOR_bSetLUPos(kLat - s / kMetresPerDegree, kLon + e / (kMetresPerDegree * cosLat))) return 0;
    } else {
        g.s16TileProcessing = (S16)(data[1] % 27 - 1);
    }
    if (!U_MAPGENERATOR_bAddMapData(active.lat.data(), active.lon.data(), active.dpt.data(), active.bt.data(),
                                    active.n(), loaded.lat.data(), loaded.lon.data(), loaded.dpt.data(),
                                    loaded.bt.data(), loaded.n(), (flags & 2) != 0, (flags & 4) ? 1 : 0))
        return 0;
    check(g.s32MapperDataIndex <= MAPGENERATOR_DATA_SIZE);
    if (flags & 64) {
        U_MAPGENERATOR_vTileMapper_V2();
    } else {
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        bool first = true;
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(0)) {
            if (first && (flags & 32)) U_MAPGENERATOR_vCancelMapping();
            first = false;
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
    }
    check(!g.bThreadOn);
    // Nothing is ever written beyond the map.
    S16(*d)[QZSHMGRID_SIZE] = U_MAPGENERATOR_ps16CurrentDepth();
    for (S32 i = 1015; i < QZSHMGRID_SIZE; i++)
        for (S32 j = 0; j < QZSHMGRID_SIZE; j += 7) check(d[i][j] == -1 && d[j][i] == -1);
    if (g.bMapAvailable) check(g.s16M2MRange[0] >= 0 && g.s16M2MRange[1] <= 1015 && g.s16M2MRange[2] >= 0 &&
                               g.s16M2MRange[3] <= 1015);
    return 0;
}

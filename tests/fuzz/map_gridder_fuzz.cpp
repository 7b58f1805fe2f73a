// Soundings as a card or a log may bring them, through the map gridder and the shared grid: the raw
// views, the collection of a full-map sub-tile or a local update, the time-sliced sweep (with a
// cancellation), or the one-shot variant, and Finalize; then the depth map with its labels and the
// bottom map, with settings and a view of any values. The input:
//   byte 0: bit 0 local update, bit 1 use the active log, bit 2 bottom layer shown, bit 3 paint the
//           raw views first (bit 4: with the loaded soundings), bit 5 cancel after the first slice,
//           bit 6 the one-shot variant;
//   byte 1: the spiral entry being gridded, -1 to 25 (byte % 27 - 1);
//   bytes 2, 3: the local-update position, signed metres x 4 east and south of the centre;
//   byte 4: each record is taken that many times more, each copy 10 cm further east;
//   bytes 5 to 20, the overlays: byte 5 bit 0 contours, 1 shading, 2 depth highlight, 3 shallow
//           water, 4 water-level offset, 5 a cheap update first, 6 vegetation rather than hardness,
//           7 a second update after the grid's sequence number steps by byte 20; byte 6 the depth
//           palette; byte 7 the contour, highlight and shallow-water colours (2 bits each); byte 8
//           the depth unit (10 + byte % 3); bytes 9-12 the scale (float, any bits); bytes 13, 14 the
//           chart centre, signed metres x 4 east and south; byte 15 the rotation in 256ths of a
//           turn; bytes 16, 17 the colour range and byte 18 the contour spacing, in tenths of a
//           metre less 5 (signed); byte 19 the transparency in percent less 10 and the bottom
//           palette, minimum and maximum (byte, byte / 16 - 2, byte % 16 - 2);
//   then records of 17 bytes: kind (bit 0: active log), east and south of the centre in centimetres
//   (S32, little-endian), depth and bottom value (float, any bits).

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <vector>

#include "fixtures/test_runtime.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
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
        U_MAPGENERATOR_vInitQuarvisRendering();
    }
    ZQL_OVERLAY* z = new ZQL_OVERLAY();
    BT_OVERLAY bt{};
    std::vector<U8> depthImage = std::vector<U8>((size_t)ZQL_OVERLAY_SIZE * ZQL_OVERLAY_SIZE);
    std::vector<U8> bottomImage = std::vector<U8>((size_t)BT_OVERLAY_SIZE * BT_OVERLAY_SIZE);
};

constexpr size_t kHeader = 21;

struct Soundings {
    std::vector<double> lat, lon;
    std::vector<float> dpt, bt;
    S32 n() const { return (S32)lat.size(); }
};

void check(bool ok) {
    if (!ok) abort();
}

// The overlays on whatever the grid holds now; every image index stays inside the colour table.
void overlays(Unit& u, const uint8_t* data) {
    const U8* o = data + 5;
    ZQL_OVERLAY& z = *u.z;
    BT_OVERLAY& b = u.bt;
    U_MAPGENERATOR_bInitZqlOverlay(&z, reinterpret_cast<char*>(u.depthImage.data()));
    U_MAPGENERATOR_bInitBtOverlay(&b, reinterpret_cast<char*>(u.bottomImage.data()));
    float scale;
    memcpy(&scale, o + 4, 4);
    const double cosLat = std::cos(kLat * M_PI / 180.0);
    z.dScale = z.dScale2 = b.dScale = scale;
    z.dChartCenterLat = kLat - (S8)o[9] * 4.0 / kMetresPerDegree;
    z.dChartCenterLong = kLon + (S8)o[8] * 4.0 / (kMetresPerDegree * cosLat);
    z.dChartRot = o[10] * 2 * M_PI / 256;
    z.s32ScreenW = 800;
    z.s32ScreenH = 480;
    z.m_bContours = o[0] & 1;
    z.m_s32ZQLDepthShadingOn = (o[0] >> 1) & 1;
    z.m_bHighlightDepth = (o[0] >> 2) & 1;
    z.m_bShallowWaterHighlight = (o[0] >> 3) & 1;
    z.m_bWaterLevelOffsetOn = (o[0] >> 4) & 1;
    z.m_s32ZQLColorPalette = o[1];
    z.m_s32ContourLineColor = o[2] & 3;
    z.m_s32HighlightColor = (o[2] >> 2) & 3;
    z.m_s32ShallowWaterColor = (o[2] >> 4) & 3;
    z.u32CurrentDepthUnit = 10 + o[3] % 3;
    z.m_dRangeMin = ((S8)o[11] - 5) * 0.1;
    z.m_dRangeMax = ((S8)o[12] - 5) * 0.1;
    z.m_dContourSpacing = ((S8)o[13] - 5) * 0.1;
    z.m_dWaterLevelOffset = ((S8)o[13] - 5) * 0.05;
    z.m_dTransparency = (o[14] - 10) * 0.01;
    z.m_dHighlightDepthMin = z.m_dRangeMin;
    z.m_dHighlightDepthMax = z.m_dRangeMax;
    z.m_dShallowWaterHighlightMax = z.m_dRangeMax / 2;
    b.s32BtType = (o[0] & 64) ? 2 : 1;
    b.m_dBTBHTransparency = b.m_dBTVegTransparency = z.m_dTransparency;
    b.m_s32BTBHColorPalette = b.m_s32BTVegColorPalette = o[14];
    b.m_s32BTBHMinRange = b.m_s32BTVegMinRange = o[14] / 16 - 2;
    b.m_s32BTBHMaxRange = b.m_s32BTVegMaxRange = o[14] % 16 - 2;
    const BOOLEAN cheap = (o[0] & 32) ? TRUE : FALSE;
    for (int pass = 0; pass < ((o[0] & 128) ? 2 : 1); pass++) {
        if (pass) {
            QZShmGrid.u32SequencyNo += o[15];
            // The last update's range as a gridder leaves it, or any other.
            memcpy(QZShmGrid.s16UpdateRangeLast, data + 1, 4);
        }
        U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, cheap);
        U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, FALSE);
        U_MAPGENERATOR_bUpdateBTBuffer(&b, cheap);
        U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE);
    }
    for (size_t i = 0; i < u.depthImage.size(); i += 97) check(u.depthImage[i] < 32);
    check(z.s32QuarvisActiveColorNumber <= 32 && b.s32BTActiveColorNumber <= 32);
    if (z.MapLabels.bValid)
        for (const auto& column : z.MapLabels.eDepthLabels)
            for (const ZQL_DEPTH_LABEL& l : column)
                if (l.bIsValid)
                    check(l.s32LabelX >= l.s32StartX && l.s32LabelX <= l.s32EndX && l.dRotation >= -90 &&
                          l.dRotation <= 90);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size < kHeader) return 0;
    const U8 flags = data[0];
    const double cosLat = std::cos(kLat * M_PI / 180.0);
    Soundings active, loaded;
    for (size_t p = kHeader; p + 17 <= size; p += 17) {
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
        U_MAPGENERATOR_vDrawLatestRawData(active.lat.data(), active.lon.data(), active.dpt.data(),
                                          active.n());
    }
    g.bLocalUpdate = (flags & 1) != 0;
    if (g.bLocalUpdate) {
        const double e = (S8)data[2] * 4.0, s = (S8)data[3] * 4.0;
        if (!U_MAPGENERATOR_bSetLUPos(kLat - s / kMetresPerDegree, kLon + e / (kMetresPerDegree * cosLat)))
            return 0;
    } else {
        g.s16TileProcessing = (S16)(data[1] % 27 - 1);
    }
    if (!U_MAPGENERATOR_bAddMapData(active.lat.data(), active.lon.data(), active.dpt.data(), active.bt.data(),
                                    active.n(), loaded.lat.data(), loaded.lon.data(), loaded.dpt.data(),
                                    loaded.bt.data(), loaded.n(), (flags & 2) != 0, (flags & 4) ? 1 : 0)) {
        overlays(unit, data);
        return 0;
    }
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
    if (g.bMapAvailable)
        check(g.s16M2MRange[0] >= 0 && g.s16M2MRange[1] <= 1015 && g.s16M2MRange[2] >= 0 &&
              g.s16M2MRange[3] <= 1015);
    overlays(unit, data);
    return 0;
}

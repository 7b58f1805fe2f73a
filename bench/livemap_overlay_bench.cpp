// The depth map over a whole grid of a rolling bottom, at 0.64 cells a pixel (the grid fills the
// 1600 x 1600 window): a full rendering (copy, resampling, colouring with contours and highlights,
// labels) against a plain bilinear resampling of the same grid into 1600 x 1600 depths, and the
// partial rendering after a local update (51 x 51 cells) against the full one, all measured in this
// run on the thread's CPU clock. Counters: "vs_bilinear" (full over plain, at most 2) and
// "partial_vs_full" (at most 1/20).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "runtime/u_convert.h"
#include "thread_clock.h"

namespace {

constexpr double kLat = 57.8, kLon = 11.6, kMetresPerDegree = 111177.4733520388;
constexpr S32 kSide = ZQL_OVERLAY_SIZE;

struct DepthMap {
    std::vector<U8> image = std::vector<U8>((size_t)kSide * kSide);
    std::unique_ptr<ZQL_OVERLAY> pz = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& z = *pz;
    DepthMap() {
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
        U_MAPGENERATOR_vInitQuarvisRendering();
        QZShmGrid_Struct& g = QZShmGrid;
        const double mLon = kMetresPerDegree * std::cos(kLat * M_PI / 180.0);
        g.bValid = TRUE;
        g.bSurfaceIsRawData = FALSE;
        g.dLat[0] = g.dLat[1] = kLat + 507 / kMetresPerDegree;
        g.dLat[2] = g.dLat[3] = kLat - 516 / kMetresPerDegree;
        g.dLong[0] = g.dLong[1] = kLon + 516 / mLon;
        g.dLong[2] = g.dLong[3] = kLon - 507 / mLon;
        g.s32CurrentArray = 0;
        for (S32 x = 0; x < 1024; x++)
            for (S32 y = 0; y < 1024; y++)
                g.s16Depth0[x][y] =
                    (S16)(80 * (6 + 4 * std::sin(x / 60.0) + 3 * std::cos(y / 45.0) + x / 200.0));
        const S16 all[4] = {0, 1024, 0, 1024};
        for (int i = 0; i < 4; i++) g.s16UpdateRangeTotalInTile[i] = g.s16UpdateRangeLast[i] = all[i];
        g.u32SequencyNo = 10;
        U_MAPGENERATOR_bInitZqlOverlay(&z, reinterpret_cast<char*>(image.data()));
        z.dScale = z.dScale2 = 0.64;
        z.dChartCenterLat = kLat;
        z.dChartCenterLong = kLon;
        z.s32ScreenW = 1600;
        z.s32ScreenH = 1600;
        z.m_dRangeMax = 15;
        z.m_bContours = 1;
        z.m_dContourSpacing = 0.5;
        z.m_bShallowWaterHighlight = 1;
        z.m_dShallowWaterHighlightMax = 2;
        z.m_bHighlightDepth = 1;
        z.m_dHighlightDepthMin = 5;
        z.m_dHighlightDepthMax = 6;
        z.u32CurrentDepthUnit = U_METRES;
        U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, FALSE);
    }
    double full() {
        QZShmGrid.u32SequencyNo += 2;
        const double t0 = tessix_bench::threadSeconds();
        U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, FALSE);
        return tessix_bench::threadSeconds() - t0;
    }
    double partial() {
        QZShmGrid.u32SequencyNo += 1;
        const S16 local[4] = {482, 533, 482, 533};
        for (int i = 0; i < 4; i++) QZShmGrid.s16UpdateRangeLast[i] = local[i];
        const double t0 = tessix_bench::threadSeconds();
        U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, FALSE);
        return tessix_bench::threadSeconds() - t0;
    }
    // The same window's samples, plainly interpolated between the four cells around each.
    double plain(std::vector<S16>& out) const {
        const double t0 = tessix_bench::threadSeconds();
        // Row by row, as the rendering reads its copy of the grid.
        const S16(*d)[1024] = s16LatestZqlDepthBufferV2;
        for (S32 y = 0; y < kSide; y++)
            for (S32 x = 0; x < kSide; x++) {
                const double X = z.dIGrid2BaseX + x * z.dScale, Y = z.dIGrid2BaseY + y * z.dScale;
                const S32 ix = (S32)X, iy = (S32)Y;
                if (X < 0 || Y < 0 || ix >= 1023 || iy >= 1023) {
                    out[(size_t)y * kSide + x] = -1;
                    continue;
                }
                const double fx = X - ix, fy = Y - iy;
                const double top = d[iy][ix] + (d[iy][ix + 1] - d[iy][ix]) * fx;
                const double bottom = d[iy + 1][ix] + (d[iy + 1][ix + 1] - d[iy + 1][ix]) * fx;
                out[(size_t)y * kSide + x] = (S16)(top + (bottom - top) * fy);
            }
        return tessix_bench::threadSeconds() - t0;
    }
};

void BM_LiveMapDepthRendering(benchmark::State& state) {
    U_CONVERT_vInitialiseConversionUtility();
    DepthMap map;
    std::vector<S16> samples((size_t)kSide * kSide);
    double full = 0, partial = 0, plain = 0;
    for (auto _ : state) {
        full += map.full();
        partial += map.partial();
        plain += map.plain(samples);
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["vs_bilinear"] = plain > 0 ? full / plain : 0;
    state.counters["partial_vs_full"] = full > 0 ? partial / full : 0;
    state.counters["labels"] = map.z.MapLabels.bValid;
}
BENCHMARK(BM_LiveMapDepthRendering)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

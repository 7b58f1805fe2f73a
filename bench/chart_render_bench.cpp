// The chart task's image work against plain references measured in the same run, cold (CPU caches
// flushed, the chart file dropped from the page cache and the block cache emptied) and warm:
// - the composite of two lake layers (1024 x 768 RGB565, magenta transparent, written upside
//   down) against a plain per-pixel RGB565 blend of the same buffers; counter vs_plain_blend
//   (bound 1.5);
// - one fast-map slice of a chart's coastlines against the same polylines read and drawn by a loop
//   without the slice's time checks; counter vs_unchecked (bound 1.1).
// Both in the thread's CPU time: the work is this thread's alone.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/u_nav.h"
#include "bench_task.h"
#include "chart_file_cold.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_render.h"
#include "fixtures/vkit_plot_db.h"
#include "frame_timing.h"
#include "graphics/raster/gp_gl.h"
#include "thread_clock.h"

namespace {

constexpr int kW = T_CHART_IMAGE_WIDTH, kH = T_CHART_IMAGE_HEIGHT;

// Ours and the reference alternately, each after prepare() (untimed); the counter is our total
// over the reference's.
template <typename Prepare, typename Ours, typename Ref>
void vsReference(benchmark::State& state, const char* counter, Prepare&& prepare, Ours&& ours, Ref&& ref) {
    double oursSeconds = 0, refSeconds = 0;
    for (auto _ : state) {
        prepare();
        const double t0 = tessix_bench::threadSeconds();
        ours();
        const double t1 = tessix_bench::threadSeconds();
        prepare();
        const double t2 = tessix_bench::threadSeconds();
        ref();
        const double t3 = tessix_bench::threadSeconds();
        oursSeconds += t1 - t0;
        refSeconds += t3 - t2;
        state.SetIterationTime(t1 - t0);
    }
    state.counters[counter] = refSeconds > 0 ? oursSeconds / refSeconds : 0;
}

// The plain blend: every pixel of the overlay over the base at a/256, in order, no key, no flip.
// Called, not inlined, as the unit's blend is: a weight known here would fold into the arithmetic.
[[gnu::noinline]] void vPlainBlend(const U16* o, const U16* b, U16* out, U32 a) {
    const U32 na = 256 - a;
    for (size_t i = 0; i < (size_t)kW * kH; i++) {
        const U32 ov = o[i], bv = b[i];
        const U32 r = (na * (bv >> 11) + a * (ov >> 11)) >> 8;
        const U32 g = (na * ((bv >> 5) & 0x3F) + a * ((ov >> 5) & 0x3F)) >> 8;
        const U32 bl = (na * (bv & 0x1F) + a * (ov & 0x1F)) >> 8;
        out[i] = (U16)((r << 11) | (g << 5) | bl);
    }
}

void BM_ChartCompositeBlend(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    std::vector<U16> over((size_t)kW * kH), base((size_t)kW * kH), out((size_t)kW * kH);
    std::mt19937 rng(11);
    // A lake overlay: a quarter of its pixels transparent, the rest random colours.
    for (size_t i = 0; i < over.size(); i++) {
        over[i] = rng() % 4 == 0 ? 0xF81F : (U16)rng();
        base[i] = (U16)rng();
    }
    tessix_bench::Cold flush(cold);
    volatile U32 weight = 153;  // as the settings give it: unknown to the compiler
    const U32 alpha = weight;
    vsReference(
        state, "vs_plain_blend", [&] { flush.flush(); },
        [&] {
            T_CHART_vBlendComposite(over.data(), base.data(), out.data(), alpha);
            benchmark::ClobberMemory();
        },
        [&] {
            vPlainBlend(over.data(), base.data(), out.data(), alpha);
            benchmark::ClobberMemory();
        });
    state.counters["pixels"] = (double)kW * kH;
}
BENCHMARK(BM_ChartCompositeBlend)
    ->ArgName("cold")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

using namespace tessix_test::vkit;

// A chart of 40 coastlines zigzagging across the map, and a contour layer the fast map leaves out.
struct CoastChart {
    std::string dir, path;
    CoastChart() {
        std::string templ = (std::filesystem::temp_directory_path() / "chart-fast-bench-XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/FAST.ZV1";
        auto zigzag = [](int y) {
            Ring r;
            for (int x = 8; x < 1016; x++) r.push_back({x, y + (x % 2) * 6});
            return r;
        };
        Lay coast{61, {}}, contours{37, {}};
        for (int i = 0; i < 40; i++) coast.feats.push_back(Feat{29, {}, {zigzag(120 + 18 * i)}});
        for (int i = 0; i < 40; i++) contours.feats.push_back(Feat{42, {}, {zigzag(129 + 18 * i)}});
        const Bytes b = plotChart({contours, coast});
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, b.data(), b.size()) != (ssize_t)b.size()) abort();
        close(fd);
    }
    ~CoastChart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The pane's map context around the map's middle at the map's own zoom, and its picture.
struct Pane {
    MAPHEADER2 header[1];
    MAPCONTEXT2 map{};
    NAV_VIEW_INFO nvi{};
    std::vector<UINT32> words = std::vector<UINT32>((size_t)kW / 2 * kH);

    S32 slot = -1;

    // The chart file opened in a new block cache, from storage when cold.
    void openFile(const std::string& path, bool cold) {
        if (cold) {
            slot = bench::openChartFileCold(path);
            return;
        }
        U_CHART_CACHE_vInit();
        slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_ZV1);
    }
    void setUp() {
        MAPDIRECTORY2 directory = {0, 1, header};
        CHARTCONFIG2 config = {slot, 0, 1, {0, 0}};
        ch2_LoadMapDirectory(&config, &directory, nullptr);
        T_CHART_vInitializeMapContext(&map, kW, kH);
        ch2_SetMapHeader(&map, &header[0]);
        SetRecordContext(&map.sRecordContext, slot, 0);
        ch2_CalcMapZoom(&map, header[0].sEnvLim.iMaxOvz, kW, kH);
        const POINT centre = {500000, 500000};
        BOOL unclamped;
        ch2_CalcMapView(&map, &centre, 0, &unclamped);
        T_CHART_vConvertMMtoRelPixel(&map, &centre, &nvi.ptCenterRel);
        ch2_CalcChartView(&map);
        gr_InitGC(&nvi.GrContext, PIXELDIM{kW, kH}, words.data());
        gr_ResetRotationContext(&nvi.RotContext);
        nvi.CenterOffset = {kW / 2, kH / 2};
        std::fill(words.begin(), words.end(), 0xFFFFFFFFu);
    }
    int drawn() const {
        int n = 0;
        for (UINT32 w : words) n += ((U16)w != 0xFFFF) + ((U16)(w >> 16) != 0xFFFF);
        return n;
    }
};

// The reference: the fast map's layers, features and vectors read and drawn with the same
// transform and clipping, without a look at the clock.
struct Unchecked {
    Pane* p;
    static void vRun(void* arg) {
        Pane* p = static_cast<Unchecked*>(arg)->p;
        MAPCONTEXT2* map = &p->map;
        NAV_VIEW_INFO* nvi = &p->nvi;
        for (UCHAR code : {61, 60, 58}) ch2_SetLayerOn(map, code);
        gr_SetColor(&nvi->GrContext, 0);
        auto at = [nvi](S32 x, S32 y) {
            POINT q = {x - nvi->ptCenterRel.x, y - nvi->ptCenterRel.y}, r;
            U_NAV_vRotatePoint(&nvi->RotContext, &q, &r);
            return POINT{r.x + nvi->CenterOffset.x, r.y + nvi->CenterOffset.y};
        };
        LAYERCONTEXT2 layer{};
        for (SINT first = 1; ch2_GetLayer(map, &layer, first) == CH2_SUCCESS; first = 0) {
            const UCHAR code = layer.sLayerInformation.ucLayerCode;
            if (!ch2_IsLayerOn(map, code)) continue;
            const SINT type = ch2_GetLayerTypeFromLayerCode(code);
            FEATURECONTEXT2 feature{};
            feature.bIsFeatureRecord = 1;
            while (ch2_GetFeature(map, &layer, &feature, CH2_FILTER_VIEW) == CH2_SUCCESS) {
                if (type == 0) {
                    const POINT q = at(feature.sFeatureRecordInfo.lxViewCoordinates,
                                       feature.sFeatureRecordInfo.lyViewCoordinates);
                    gr_SetPixel(&nvi->GrContext, q.x, q.y);
                    continue;
                }
                if (type != 1 && type != 2) continue;
                VECTORCONTEXT2 vector{};
                for (;;) {
                    MAPDATA2 d;
                    d.iCount = 0;
                    const ERRORCODE st = ch2_GetVector(map, &layer, &feature, &vector, &d);
                    if (CH2_bIsError(st)) return;
                    if (!vector.bIsHiddenLine) {
                        const SINT n = (d.iCount < 128 ? d.iCount : 128) / 2;
                        BOOLEAN inside = FALSE;
                        POINT prev{};
                        for (SINT i = 0; i < n; i++) {
                            const POINT q = at(d.iBuf[2 * i], d.iBuf[2 * i + 1]);
                            if (i == 0) {
                                inside = q.x >= -15 && q.x < kW + 16 && q.y >= -15 && q.y < kW + 16;
                            } else {
                                T_CHART_vFastMapSegment(&nvi->GrContext, kW, prev, q, &inside);
                            }
                            prev = q;
                        }
                    }
                    if (st == CH2_SUCCESS && layer.usCurrentState != LAYERSTATE_BUFFER_RETURNED2) break;
                }
            }
        }
    }
};

void BM_ChartFastMapSlice(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    static CoastChart* chart = new CoastChart;
    static const bool once = (atexit([] { delete chart; }), true);
    (void)once;
    Pane pane;
    ERRORCODE last = CH2_SUCCESS;
    int oursDrawn = 0, refDrawn = 0;
    auto ours = [&] { last = T_CHART_eRenderFastMap(&pane.map, nullptr, &pane.nvi, FALSE); };
    auto ref = [&] {
        Unchecked u{&pane};
        U_CHART_CACHE_bRunWithRecovery(Unchecked::vRun, &u);
    };
    bench::run(
        true,
        [&] {
            // Both once untimed: the pixels they draw must agree.
            pane.openFile(chart->path, false);
            pane.setUp();
            ours();
            oursDrawn = pane.drawn();
            pane.setUp();
            ref();
            refDrawn = pane.drawn();
            tessix_bench::Cold flush(cold);
            vsReference(
                state, "vs_unchecked",
                [&] {
                    if (cold) pane.openFile(chart->path, true);
                    pane.setUp();
                    flush.flush();
                },
                ours, ref);
        },
        VIEWTASK);
    // The slice must draw the whole map in one go, and the same pixels as the reference.
    state.counters["complete"] = last == CH2_SUCCESS;
    state.counters["pixels"] = oursDrawn;
    state.counters["same_pixels"] = oursDrawn == refDrawn;
}
BENCHMARK(BM_ChartFastMapSlice)
    ->ArgName("cold")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

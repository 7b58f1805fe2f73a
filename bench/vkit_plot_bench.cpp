// The chart layer plotter: a detailed 800 x 480 window of 5,000 areas (land and depth areas), 5,000
// lines (contours and roads) and 2,000 points (buoys and spot soundings) drawn layer by layer from a
// warm chart, against the same area polygons filled directly with the raster library's filler into
// the same picture. Counter vs_direct_fill: the direct fill's time over ours; the plotter reads,
// decides and draws everything else besides, so the counter stays below 1. The bound is a window
// within 60 ms. Both are timed in the thread's CPU time: the work is this thread's alone, and on a
// loaded machine the wall clock also counts the time other processes hold the cores.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart_file_cold.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/vkit_plot_db.h"
#include "frame_timing.h"
#include "thread_clock.h"
#include "graphics/raster/gl_standard_fonts.h"
#include "graphics/raster/u_poly.h"
#include "vectorkit/pl_priv.h"

namespace {

using namespace tessix_test::vkit;

// The pixel buffer, the mask, the views and the random shape positions below all take their size
// from these two.
constexpr int kW = 800, kH = 480;

// Writes the chart file on construction and keeps its area polygons in memory, so the direct fill
// works on the very shapes the plotter reads back from the file.
struct Chart {
    std::string dir, path;
    std::vector<Ring> areas;
    Chart() {
        std::string templ = (std::filesystem::temp_directory_path() / "vkit-plot-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the folder's name can be taken from templ only
        // after this call.
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        path = dir + "/PLOT.ZV1";
        // The fixed seed gives the same chart on every run. All shapes draw from this one
        // generator, so adding or reordering a call of at() changes every shape made after it.
        std::mt19937 rng(7);
        auto at = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        auto polygon = [&]() {
            const int cx = at(0, kW - 1), cy = at(0, kH - 1), r = at(4, 18), n = at(5, 12);
            Ring ring;
            // Running to n inclusive with k % n closes the ring: for n = 5 it gets 6 points, the
            // last at angle 0 like the first.
            for (int k = 0; k <= n; ++k) {
                const double a = 2 * M_PI * (k % n) / n;
                // Only the low side is clamped, to keep coordinates from going negative. A centre
                // at 799 with radius 18 reaches 817, so some polygons cross the window's edge and
                // have to be clipped.
                ring.push_back({std::max(0, cx + (int)(r * cos(a))), std::max(0, cy + (int)(r * sin(a)))});
            }
            // Called for land and depth areas alike, so areas ends up with 2,500 + 2,500 = 5,000
            // rings.
            areas.push_back(ring);
            return ring;
        };
        auto line = [&]() {
            Ring ring{{at(0, kW - 1), at(0, kH - 1)}};
            // Twelve steps of at most 15 pixels an axis, each from the point before, make a
            // wandering line of 13 points.
            for (int k = 0; k < 12; ++k)
                ring.push_back({std::max(0, ring.back().first + at(-15, 15)),
                                std::max(0, ring.back().second + at(-15, 15))});
            return ring;
        };
        Lay land{62, {}}, depths{38, {}, 10, 50}, contours{37, {}}, roads{121, {}}, buoys{88, {}},
            soundings{140, {}};
        for (int i = 0; i < 2500; ++i) land.feats.push_back(Feat{74, {}, {polygon()}});
        for (int i = 0; i < 2500; ++i) depths.feats.push_back(Feat{OBJ_DEPARE, {}, {polygon()}});
        // The depth values are multiples of 10, from 10 to 300.
        for (int i = 0; i < 2500; ++i)
            contours.feats.push_back(
                Feat{OBJ_DEPCNT, {attLong(ATT_VALDCO, (U32)(10 * at(1, 30)))}, {line()}});
        for (int i = 0; i < 2500; ++i)
            roads.feats.push_back(Feat{OBJ_ROAEDG, {attEnum(ATT_CATROA, (U8)at(1, 6))}, {line()}});
        for (int i = 0; i < 1000; ++i)
            buoys.feats.push_back(
                Feat{OBJ_BOYLAT,
                     {attList(ATT_COLOUR, {(U8)at(3, 4)}), attEnum(ATT_BOYSHP, (U8)at(1, 7))},
                     {},
                     at(0, kW - 1),
                     at(0, kH - 1)});
        for (int i = 0; i < 1000; ++i)
            soundings.feats.push_back(
                Feat{136, {}, {}, at(0, kW - 1), at(0, kH - 1), false, 0x0000 | at(1, 400)});
        const Bytes b = plotChart({land, depths, contours, roads, buoys, soundings});
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        // A short write aborts too, as a truncated chart would be timed as if it held every shape.
        if (fd < 0 || write(fd, b.data(), b.size()) != (ssize_t)b.size()) abort();
        close(fd);
    }
    ~Chart() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Holds the picture, the filler and the map context that both timed passes use. k keeps a pointer
// to the member rot, so the object has to stay at one address once constructed.
struct Window {
    // Two 16-bit pixels share a word: 400 words a row by 480 rows.
    std::vector<UINT32> pixels = std::vector<UINT32>((size_t)(kW / 2) * kH);
    // One bit a pixel takes 25 words a row; with two more words and one more row this is 27 x 481
    // words.
    std::vector<UINT32> mask = std::vector<UINT32>((size_t)(kW / 32 + 2) * (kH + 1));
    std::unique_ptr<GL_POLYFILL> fill{new GL_POLYFILL()};
    GR_CONTEXT gc{};
    GP_ROTCONTEXT rot{};
    POINT centreRel{kW / 2, kH / 2}, centrePixel{kW / 2, kH / 2};
    MAPHEADER2 header[1];
    MAPCONTEXT2 map{};
    RESOURCECONTEXT2 res{};
    PLTK_WINDOWINFO win{};
    PLT_CONSTDBASE k{};

    explicit Window(S32 slot) {
        gr_AddStandardFonts();
        plt_InstallPatternsAndBitmaps();
        gr_InitGC(&gc, PIXELDIM{kW, kH}, pixels.data());
        gr_PolyFillInit(fill.get(), kW, kH, mask.data());
        gr_ResetRotationContext(&rot);
        gr_SetRotationAngle(&rot, 0);
        MAPDIRECTORY2 directory = {0, 1, header};
        CHARTCONFIG2 config = {slot, 0, 1, {0, 0}};
        ch2_LoadMapDirectory(&config, &directory, nullptr);
        // The clears come before the header, zoom and view are set, since clearing later would
        // drop them.
        ch2_ClearMapHeader(&map);
        ch2_ClearMapZoom(&map);
        ch2_ClearMapView(&map);
        ch2_ClearChartView(&map);
        ch2_SetMapHeader(&map, &header[0]);
        SetRecordContext(&map.sRecordContext, slot, 0);
        ch2_CalcMapZoom(&map, 14, kW, kH);
        const POINT centre = {0, 0};
        BOOL unclamped;
        ch2_CalcMapView(&map, &centre, 0, &unclamped);
        ch2_CalcChartView(&map);
        map.sVideoSize = {kW, kH};
        res.iChartDeviceId = -1;
        pltr_InitWL(&win, &gc, &rot, &centreRel, &centrePixel);
        k.DepthUnit = PL_METERS;
        k.ucDepthContour = 255;
        k.ucSafetyContour = 3;
        k.pRotateInfo = &rot;
        // The plotter gets the same filler that fillDirectly uses, so both passes share its mask.
        k.pPolyFillDescr = fill.get();
        k.LightSectorsOn = PL_TOGGLE_ON;
        k.OldEyesOn = PL_TOGGLE_OFF;
        k.PresentationType = PL_TOGGLE_INT;
        k.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
        k.DispMode = PL_DISPMODE_DAY;
        k.ChartDetail = PL_DETAILED;
        k.APViewType = AP_NONE;
        // The detail level here matches k.ChartDetail; change the two together.
        plt_SetLayerOnOff(&win, &map, PL_DETAILED, nullptr, nullptr);
    }
    int draw() {
        PL_DRAW_FLAGS flags{};
        int layers = 0;
        // Only the first call passes 1, to begin a new pass over the layers; later calls pass 0.
        // Any status but PL_SUCCESS ends the loop, an error as much as the last layer, so a low
        // count can mean a pass cut short.
        for (SINT first = 1; pltr_DrawLayer(&win, &map, nullptr, &k, first, &flags) == PL_SUCCESS; first = 0)
            layers++;
        return layers;
    }
    // The same area polygons, each filled in the colour of land.
    void fillDirectly(const std::vector<Ring>& areas) {
        // Reused for all rings: clear() keeps the capacity, so the timing is of filling and hardly
        // of allocation.
        std::vector<PIXELPOS> v;
        for (const Ring& r : areas) {
            v.clear();
            for (auto [x, y] : r) v.push_back(PIXELPOS{x, y});
            // Each ring is a complete fill of its own, from start to draw, so overlapping polygons
            // are painted over each other and not merged into one shape.
            gr_PolyFillStart(fill.get(), nullptr, 1);
            U_POLY_eClipSegment(fill.get(), v.data(), (SINT)v.size());
            gr_PolyFillProcess(fill.get(), nullptr);
            gr_SetColor(&gc, 3);
            gr_PolyFillDraw(fill.get(), &gc, 3, nullptr);
        }
    }
};

void BM_VectorPlotWindow(benchmark::State& state) {
    static Chart* c = new Chart;
    // The library may call this function several times; the static initialiser registers the
    // clean-up once, and deleting the chart at exit removes its folder.
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    const S32 slot = bench::openChartFileCold(c->path);
    std::unique_ptr<Window> w(new Window(slot));
    int layers = w->draw();  // warm: the pages and the cache hold the chart
    // The empty callback is the preparation before each pass: nothing is dropped in between, so
    // the chart stays warm. Both passes paint over the same pixels without clearing them.
    tessix_bench::againstReference(
        state, "vs_direct_fill", [](int) {}, [&](int) { layers = w->draw(); },
        [&](int) { w->fillDirectly(c->areas); }, tessix_bench::threadSeconds);
    state.counters["layers"] = layers;
    state.counters["areas"] = (double)c->areas.size();
}
BENCHMARK(BM_VectorPlotWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

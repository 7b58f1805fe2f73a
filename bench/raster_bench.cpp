// Raster graphics library hot paths: polygon fill of a chart-sized area, lines and text.

#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"

namespace {

constexpr SINT kW = 800, kH = 480;

struct Screen {
    std::vector<UINT32> pixels = std::vector<UINT32>((size_t)(kW / 2) * kH);
    GR_CONTEXT gc{};
    Screen() { gr_InitGC(&gc, PIXELDIM{kW, kH}, pixels.data()); }
};

// A closed outline of 2,000 edges over most of the screen: a wobbly ellipse whose radius
// alternates, so that many edges are active on each row.
std::vector<PIXELPOS> outline() {
    std::vector<PIXELPOS> v;
    for (int i = 0; i <= 2000; ++i) {
        const double a = 2 * 3.14159265358979 * (i % 2000) / 2000;
        const double k = (i % 2) ? 1.0 : 0.93;
        v.push_back({400 + (int)(395 * k * std::cos(a)), 240 + (int)(238 * k * std::sin(a))});
    }
    return v;
}

// Seconds per call of f over n calls.
template <class F>
double secondsPerCall(int n, F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

// The reference for the fill: an ordinary even-odd scanline fill straight into the picture. Each
// row takes the crossing of every edge with it, sorts the crossings and paints the spans between
// pairs, with the library's conventions (row r = height - 1 - y, an edge covers its upper row
// and not its lower one, a span covers [first, second)).
class ScanlineFill {
public:
    void fill(const std::vector<PIXELPOS>& v, Screen& s, UINT16 colour) {
        edges_.clear();
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const int ra = kH - 1 - v[i].py, rb = kH - 1 - v[i + 1].py;
            if (ra == rb) continue;
            const PIXELPOS& up = ra < rb ? v[i] : v[i + 1];
            const PIXELPOS& lo = ra < rb ? v[i + 1] : v[i];
            const int r0 = std::min(ra, rb), r1 = std::max(ra, rb);
            edges_.push_back({r0, r1, up.px * 65536 + 32768, (lo.px - up.px) * 65536 / (r1 - r0)});
        }
        UINT16* pic = reinterpret_cast<UINT16*>(s.pixels.data());
        for (int r = 0; r < kH; ++r) {
            xs_.clear();
            for (const Edge& e : edges_)
                if (r >= e.r0 && r < e.r1) xs_.push_back((e.x0 + (r - e.r0) * e.slope) >> 16);
            std::sort(xs_.begin(), xs_.end());
            UINT16* row = pic + (size_t)r * kW;
            for (size_t i = 0; i + 1 < xs_.size(); i += 2) {
                const int a = std::max(xs_[i], 0), b = std::min(xs_[i + 1], (int)kW);
                if (a < b) std::fill(row + a, row + b, colour);
            }
        }
    }

private:
    struct Edge {
        int r0, r1;
        int x0, slope;  // 16.16 fixed point, x0 rounded
    };
    std::vector<Edge> edges_;
    std::vector<int> xs_;
};

// Start, clip, scan and paint of one area, as the chart's area layer does it. Counters: the time
// against the reference scanline fill of the same outline and against a memset of the picture.
void BM_RasterPolyFill2000Edges(benchmark::State& state) {
    static auto pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask((size_t)(kW + 31) / 32 * kH);
    Screen s;
    pf->inversefillmask = nullptr;
    gr_PolyFillInit(pf.get(), kW, kH, mask.data());
    const std::vector<PIXELPOS> v = outline();
    auto fill = [&] {
        gr_PolyFillStart(pf.get(), nullptr, 1);
        U_POLY_eClipSegment(pf.get(), v.data(), (SINT)v.size());
        gr_PolyFillProcess(pf.get(), nullptr);
        gr_PolyFillDraw(pf.get(), &s.gc, GL_DIRECT_COLOUR | 0x07E0, nullptr);
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    };
    for (auto _ : state) fill();

    constexpr int kRounds = 200;
    ScanlineFill reference;
    const double library = secondsPerCall(kRounds, fill);
    const double scanline = secondsPerCall(kRounds, [&] {
        reference.fill(v, s, 0x07E0);
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    });
    const double page = secondsPerCall(kRounds, [&] {
        memset(s.pixels.data(), 0, s.pixels.size() * sizeof(UINT32));
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    });
    state.counters["vs_scanline_fill"] = library / scanline;
    state.counters["vs_memset_page"] = library / page;
}
BENCHMARK(BM_RasterPolyFill2000Edges)->Unit(benchmark::kMillisecond);

void BM_RasterLines(benchmark::State& state) {
    Screen s;
    gr_SetColor(&s.gc, GL_DIRECT_COLOUR | 0xF800);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            gr_SetAbsPenPos(&s.gc, -50 + i * 9, -20);
            gr_DrawAbsLine(&s.gc, 850 - i * 9, 500);
        }
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RasterLines);

void BM_RasterText(benchmark::State& state) {
    static FONT font;
    fnt_INIT_Zadavezor09x15(&font);
    gr_AddFont(&font, 2);
    Screen s;
    gr_SetFontType(&s.gc, 2);
    gr_SetTranspAttr(&s.gc, 1, 15);
    for (auto _ : state) {
        gr_SetAbsPenPos(&s.gc, 10, 200);
        gr_PrintString(&s.gc, "Harbour entrance 12.5 m");
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 23);
}
BENCHMARK(BM_RasterText);

}  // namespace

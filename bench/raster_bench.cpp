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

// The reference for the fill: an even-odd scanline fill with an active-edge table, straight into
// the picture. Edges are bucketed by their first row; each row adds the edges that start there,
// drops those that end, steps every active crossing by its slope, keeps the crossings sorted (an
// insertion sort: they barely change order from one row to the next) and paints the spans
// between pairs. The library's conventions: row r = height - 1 - y, an edge covers its upper row
// and not its lower one, a span covers [first, second).
class ActiveEdgeFill {
public:
    void fill(const std::vector<PIXELPOS>& v, Screen& s, UINT16 colour) {
        edges_.clear();
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const int ra = kH - 1 - v[i].py, rb = kH - 1 - v[i + 1].py;
            if (ra == rb) continue;
            const PIXELPOS& up = ra < rb ? v[i] : v[i + 1];
            const PIXELPOS& lo = ra < rb ? v[i + 1] : v[i];
            const int r0 = std::min(ra, rb), r1 = std::max(ra, rb);
            if (r1 <= 0 || r0 >= kH) continue;
            const int slope = (lo.px - up.px) * 65536 / (r1 - r0);
            // An edge that starts above the picture enters it at row 0, already stepped.
            const int first = std::max(r0, 0);
            edges_.push_back({first, r1, up.px * 65536 + 32768 + (first - r0) * slope, slope});
        }
        std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.r0 < b.r0; });
        active_.clear();
        size_t next = 0;
        UINT16* pic = reinterpret_cast<UINT16*>(s.pixels.data());
        for (int r = 0; r < kH; ++r) {
            size_t kept = 0;
            for (size_t i = 0; i < active_.size(); ++i) {
                Edge e = active_[i];
                if (e.r1 <= r) continue;
                e.x0 += e.slope;
                active_[kept++] = e;
            }
            active_.resize(kept);
            for (; next < edges_.size() && edges_[next].r0 == r; ++next) active_.push_back(edges_[next]);
            for (size_t i = 1; i < active_.size(); ++i)
                for (size_t j = i; j > 0 && (active_[j - 1].x0 >> 16) > (active_[j].x0 >> 16); --j)
                    std::swap(active_[j - 1], active_[j]);
            UINT16* row = pic + (size_t)r * kW;
            for (size_t i = 0; i + 1 < active_.size(); i += 2) {
                const int a = std::max(active_[i].x0 >> 16, 0),
                          b = std::min(active_[i + 1].x0 >> 16, (int)kW);
                if (a < b) std::fill(row + a, row + b, colour);
            }
        }
    }

private:
    struct Edge {
        int r0, r1;
        int x0, slope;  // 16.16 fixed point, x0 rounded; x0 is the crossing of the current row
    };
    std::vector<Edge> edges_, active_;
};

// Start, clip, scan and paint of one area, as the chart's area layer does it. Counters: the time
// against the reference active-edge fill of the same outline and against a memset of the picture.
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
    ActiveEdgeFill reference;
    const double library = secondsPerCall(kRounds, fill);
    const double activeEdge = secondsPerCall(kRounds, [&] {
        reference.fill(v, s, 0x07E0);
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    });
    const double page = secondsPerCall(kRounds, [&] {
        memset(s.pixels.data(), 0, s.pixels.size() * sizeof(UINT32));
        benchmark::DoNotOptimize(s.pixels.data());
        benchmark::ClobberMemory();
    });
    // Both paint the same pixels, or the ratio would compare different work.
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    fill();
    const std::vector<UINT32> painted = s.pixels;
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    reference.fill(v, s, 0x07E0);
    if (s.pixels != painted) state.SkipWithError("the reference paints another picture");
    state.counters["vs_active_edge_fill"] = library / activeEdge;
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

// The 3D chart view's software renderer: a textured quad over the whole 800 x 480 window against a
// plain nearest-texel loop over the same pixels, and a texture fused from height and shading maps
// against a plain table look-up over the same 512 x 512 texels. Ours and the references run
// alternately in the same run, warm or each after the caches are flushed, in thread CPU time; the
// counters are our total over the reference's.

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "charttask/ts_display.h"
#include "frame_timing.h"
#include "thread_clock.h"

namespace {

constexpr i32 kW = 800, kH = 480, kTex = 512;

// Runs ours() and the references alternately, each after the caches are flushed when cold
// (untimed); our time is the iteration time. Returns our total over the first reference's, and
// each further reference's total over the first's in `others`.
template <typename Ours, typename Ref>
double oursOverReference(benchmark::State& state, Ours&& ours, Ref&& ref,
                         std::initializer_list<std::function<void()>> more = {},
                         std::vector<double>* others = nullptr) {
    tessix_bench::Cold cold(state.range(0) != 0);
    double oursSeconds = 0, refSeconds = 0;
    std::vector<double> moreSeconds(more.size());
    auto timed = [&cold](auto&& f) {
        cold.flush();
        const double t0 = tessix_bench::threadSeconds();
        f();
        benchmark::ClobberMemory();
        return tessix_bench::threadSeconds() - t0;
    };
    for (auto _ : state) {
        const double t = timed(ours);
        oursSeconds += t;
        refSeconds += timed(ref);
        size_t i = 0;
        for (const auto& f : more) moreSeconds[i++] += timed(f);
        state.SetIterationTime(t);
    }
    if (others)
        for (double m : moreSeconds) others->push_back(refSeconds > 0 ? m / refSeconds : 0);
    return refSeconds > 0 ? oursSeconds / refSeconds : 0;
}

std::vector<u16> noiseTexels() {
    std::vector<u16> t(kTex * kTex);
    u32 s = 1;
    for (u16& v : t) v = static_cast<u16>((s = s * 1664525u + 1013904223u) >> 16);
    return t;
}

void BM_TsTexturedQuadFullWindow(benchmark::State& state) {
    static tsDisplay d;
    std::vector<u32> front(kW * kH), back(kW * kH);
    tsDisplay_Init(&d, kW, kH, front.data(), back.data());
    tsTVertex tv[4];
    tsVertex sv[4];
    tsDisplay_SetVertexBuffers(&d, tv, sv, 4);
    // x = w at the window's sides, y = w at its top and bottom: one unclipped quad over it all.
    tsMatrix_Identity(&d.Combine);
    d.Combine.m[1][1] = 0;
    d.Combine.m[2][1] = 0x10000;
    d.Combine.m[2][2] = 0;
    static const i32 vertices[] = {-2048, -2048, 0, 2048, -2048, 0, 2048, 2048, 0, -2048, 2048, 0};
    static const i32 uv[] = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0};
    static const i32 indices[] = {0, 1, 2, 3};
    std::vector<u16> blocks(kTex * kTex);
    const std::vector<u16> plain = noiseTexels();
    for (i32 r = 0; r < kTex; ++r)
        for (i32 c = 0; c < kTex; ++c) blocks[tsDisplay_TexelIndex(r, c)] = plain[r * kTex + c];
    d.CurTexturePtr = blocks.data();
    std::vector<u16> out(kW * kH);
    // The reference: every pixel of the window takes its nearest texel from a plain row-major
    // texture, with 16.16 steps.
    const u32 du = (kTex << 16) / kW, dv = (kTex << 16) / kH;
    // The same loop reading the texture in the renderer's 16 x 16-block layout: what the layout
    // alone costs against row-major texels (counter blocked_loop_vs_plain_loop).
    auto blockedLoop = [&]() {
        u32 v = 0;
        for (i32 y = 0; y < kH; ++y, v += dv) {
            u16* dst = out.data() + y * kW;
            u32 u = 0;
            for (i32 x = 0; x < kW; ++x, u += du)
                dst[x] = blocks[tsDisplay_TexelIndex(static_cast<i32>(v >> 16), static_cast<i32>(u >> 16))];
        }
        benchmark::DoNotOptimize(out.data());
    };
    std::vector<double> others;
    state.counters["vs_plain_loop"] = oursOverReference(
        state,
        [&]() {
            tsDisplay_VertexPointer(&d, 3, TS_FIXED, 12, vertices);
            tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, uv);
            if (tsDisplay_ProcessVertices(&d, 0, 4)) tsDisplay_DrawTextureQuad(&d, 4, indices);
            benchmark::DoNotOptimize(back.data());
        },
        [&]() {
            u32 v = 0;
            for (i32 y = 0; y < kH; ++y, v += dv) {
                const u16* row = plain.data() + (v >> 16) * kTex;
                u16* dst = out.data() + y * kW;
                u32 u = 0;
                for (i32 x = 0; x < kW; ++x, u += du) dst[x] = row[u >> 16];
            }
            benchmark::DoNotOptimize(out.data());
        },
        {blockedLoop}, &others);
    state.counters["blocked_loop_vs_plain_loop"] = others.empty() ? 0 : others[0];
}
BENCHMARK(BM_TsTexturedQuadFullWindow)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_TsFuseShadeHeight(benchmark::State& state) {
    std::vector<u8> height(kTex * kTex), shade(kTex * kTex);
    u32 s = 7;
    for (size_t i = 0; i < height.size(); ++i) {
        s = s * 1664525u + 1013904223u;
        height[i] = static_cast<u8>(s >> 24);
        shade[i] = static_cast<u8>(s >> 16);
    }
    const std::vector<u16> colors = noiseTexels();  // 65,536 entries: 256 x 256
    std::vector<u16> texture(kTex * kTex), out(kTex * kTex);
    // The reference: the same look-up, texel by texel in map order.
    state.counters["vs_table_lookup"] = oursOverReference(
        state,
        [&]() {
            tsDisplay_FuseShadeHeight(texture.data(), shade.data(), height.data(), colors.data());
            benchmark::DoNotOptimize(texture.data());
        },
        [&]() {
            for (size_t i = 0; i < out.size(); ++i) out[i] = colors[height[i] * 256 + shade[i]];
            benchmark::DoNotOptimize(out.data());
        });
}
BENCHMARK(BM_TsFuseShadeHeight)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

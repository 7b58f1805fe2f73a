// The smoothed turn of a turned chart view: the north-up canvas (the frame's bounding box turned by
// 33 degrees, and 8 pixels more) sampled into a frame of 1024 x 768 or of the unit's 800 x 480
// (size 0 or 1), warm and with the caches flushed, against a memcpy of the frame's pixels
// (x_memcpy: our time over the copy's).

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <cmath>

#include "chartengine/render/jub_frame.h"
#include "frame_timing.h"

namespace {

void BM_TurnSmoothly(benchmark::State& state) {
    const int width = state.range(0) ? 800 : 1024, height = state.range(0) ? 480 : 768;
    const double turn = 33 * M_PI / 180, c = std::cos(turn), s = std::sin(turn);
    const int cw = (int)std::ceil(width * c + height * s) + 8, ch = (int)std::ceil(width * s + height * c) + 8;
    QImage canvas(cw, ch, QImage::Format_RGB16);
    quint32 seed = 99;
    for (int y = 0; y < ch; y++)
        for (int x = 0; x < cw; x++) {
            seed = seed * 1664525u + 1013904223u;
            reinterpret_cast<quint16*>(canvas.scanLine(y))[x] = (quint16)(seed >> 16);
        }
    // Frame centre onto canvas centre, turned.
    QTransform frameToCanvas;
    frameToCanvas.translate(cw / 2.0, ch / 2.0);
    frameToCanvas.rotate(33);
    frameToCanvas.translate(-width / 2.0, -height / 2.0);
    QImage frame(width, height, QImage::Format_RGB16);
    state.counters["x_memcpy"] =
        tessix_bench::frameVsMemcpy(state, state.range(1) != 0, (size_t)width * height, [&] {
            if (!JubLib::JubTurnSmoothly(canvas, frame, frameToCanvas)) abort();
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_TurnSmoothly)
    ->ArgNames({"size", "cold"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

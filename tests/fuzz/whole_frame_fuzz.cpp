// The whole-frame renderer on a damaged chart: the first 12 bytes choose the view (centre, level,
// frame size, rotation) and the buffer's capacity, the rest is a chart's logical address space (a
// generated chart of areas and labelled points, mutated). A result is either a PNG that fits the
// capacity and decodes to the frame's size, or a refusal that wrote nothing.

#include <stdint.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <cmath>
#include <vector>

#include "chart_fuzz_files.h"
#include "chartengine/render/jub_whole_frame_renderer.h"

using namespace JubLib;

namespace {

std::vector<std::string> s_files;
const size_t kViewBytes = 12;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "whole_frame_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kViewBytes) return 0;
    const uint8_t* v = data;
    const std::string chart = chart_fuzz::folder() + "/whole.jub";
    std::vector<uint8_t> image(data + kViewBytes, data + size);
    if (!chart_fuzz::writeChartImage(image, chart, s_files)) return 0;
    // 0xFF makes the centre not a number, which must be refused.
    const double lat = v[0] == 0xFF ? NAN : (v[0] - 127) * 0.67;
    const double lon = (int8_t)v[1] * 1.41;
    const int level = v[2] % 8 - (v[2] == 0xFF ? 8 : 0);
    const int width = 1 + v[3] % 160, height = 1 + v[4] % 120;
    const double rotation = (int16_t)(v[5] | v[6] << 8) * 0.1;
    const size_t capacity = v[7] & 0x80 ? (size_t)(v[8] | v[9] << 8) : (size_t)width * height * 4 + 4096;
    const uint8_t fill = v[10];
    std::vector<unsigned char> buffer(capacity + 16, fill);
    const int n = JubFrameRenderer::RenderWholeFrame(buffer.data(), capacity, chart.c_str(), lat, lon, level,
                                                     width, height, rotation);
    if (n < 0) {
        for (unsigned char b : buffer)
            if (b != fill) __builtin_trap();
        return 0;
    }
    if ((size_t)n > capacity) __builtin_trap();
    for (size_t i = (size_t)n; i < buffer.size(); i++)
        if (buffer[i] != fill) __builtin_trap();
    QImage decoded;
    if (!decoded.loadFromData(buffer.data(), n, "PNG") || decoded.width() != width ||
        decoded.height() != height)
        __builtin_trap();
    return 0;
}

// SVG documents of a chart's presentation through every form of the renderer. The first four
// bytes choose the scale, trimming, section and sizes; the rest is the document.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include "chart_fuzz_files.h"
#include "chartengine/render/jub_svg_renderer.h"

using namespace JubLib;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    // Texts in documents need the font database; it is loaded once, before the first input.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication refers to argc and argv for as long as it lives, which is
    // until the process ends.
    static int argc = 1;
    static char name[] = "svg_render_fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    JubSvgRenderer::RenderSvg(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20'>"
                                         "<text x='1' y='15'>Ag 1</text></svg>"),
                              2.0f, true, false, QRectF(0, 0, 1, 1), QRectF());
    return 0;
}

namespace {

void checkSize(const JubQImagePtr& image) {
    // A null image passes, as a document may be refused; a side equal to the limit passes too.
    if (image && (image->width() > JubMaxSvgImageSide || image->height() > JubMaxSvgImageSide)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    // Eight entries match the three-bit mask below. Zero, negative and very large scales are
    // included on purpose.
    const float scales[] = {1.0f, 1.35f, 2.0f, 0.5f, 8.0f, 0.0f, -1.0f, 100.0f};
    const float scale = scales[data[0] & 7];
    const bool trimmed = data[0] & 8, offset = data[0] & 16;
    // Either the right half or the whole, as x, y, width and height in the unit square.
    const QRectF section = data[1] & 1 ? QRectF(0.5, 0, 0.5, 1) : QRectF(0, 0, 1, 1);
    const QRectF shift = data[1] & 2 ? QRectF(-2, -2, 4, 4) : QRectF();
    // Both range from 0 to 64, so empty sizes occur.
    const int width = data[2] % 65, height = data[3] % 65;
    const QByteArray svg((const char*)data + 4, (qsizetype)size - 4);

    checkSize(JubSvgRenderer::RenderSvg(svg, scale, trimmed, offset, section, shift));
    checkSize(JubSvgRenderer::RenderSvg(svg, QTransform::fromScale(scale, scale), trimmed, offset));
    const JubQImagePtr sized = JubSvgRenderer::RenderSvg(svg, width, height, QTransform::fromTranslate(1, 2));
    // Unlike the scaled forms, this one must return an image for every document and size, even 0
    // by 0.
    if (!sized) abort();
    JubSvgRenderer::ViewBox(svg, trimmed, offset);
    static byte buffer[1 << 16];
    // The last nine numbers are an identity matrix. A positive result is the count of bytes
    // written, so it must fit the buffer and start with the PNG signature; the buffer is static
    // and keeps older output, so it is read only then.
    const int n = JubSvgRenderer::RenderSvgToArray(buffer, (int)sizeof buffer, QString::fromLatin1(svg),
                                                   width, height, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    if (n > (int)sizeof buffer) abort();
    if (n > 0 && memcmp(buffer, "\x89PNG", 4) != 0) abort();
    // The brush is discarded; the call only has to return.
    JubSvgRenderer::BrushFromSvg(svg);
    return 0;
}

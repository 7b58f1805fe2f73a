#include "chartengine/render/jub_whole_frame_renderer.h"

#include <png.h>
#include <string.h>

#include <QtCore/QDebug>
#include <QtCore/QSysInfo>
#include <cmath>

#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

JubViewPtr JubFrameRenderer::MakeView(double lat, double lon, int level, int frameWidth, int frameHeight,
                                      double rotationDegrees) {
    if (!(std::fabs(lat) <= 90) || !(std::fabs(lon) <= 360) || !std::isfinite(rotationDegrees) || level < 0 ||
        level > 30 || frameWidth < 1 || frameHeight < 1 || frameWidth > MaxFrameSide ||
        frameHeight > MaxFrameSide)
        return JubViewPtr();
    return JubViewPtr(new JubView(frameWidth, frameHeight, WebMercator::TileMMPerPixel(level, 256),
                                  rotationDegrees * 0.017453292519943295, JubLocation(lat, lon), 256));
}

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), (qsizetype)length);
}

void flushPng(png_structp) {}

}  // namespace

QByteArray JubFrameRenderer::EncodePng(const QImage& image) {
    if (image.isNull()) return QByteArray();
    const bool alpha = image.hasAlphaChannel();
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return QByteArray();
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return QByteArray();
    }
    png_set_write_fn(png, &bytes, appendPng, flushPng);
    // The default compression; rows unfiltered: choosing a filter per row cost more than half the
    // encoding and saved 2% of a chart picture's bytes.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, (png_uint_32)pixels.width(), (png_uint_32)pixels.height(), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // 32-bit pixels are B, G, R, A in memory on little-endian machines, A, R, G, B on big-endian.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else if (alpha) {
        png_set_swap_alpha(png);
    } else {
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < pixels.height(); y++)
        png_write_row(png, const_cast<png_bytep>(pixels.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

int JubFrameRenderer::RenderWholeFrame(unsigned char* buffer, size_t bufferCapacity, const char* jubFilePath,
                                       double lat, double lon, int level, int frameWidth, int frameHeight,
                                       double rotationDegrees) {
    const JubViewPtr view = MakeView(lat, lon, level, frameWidth, frameHeight, rotationDegrees);
    if (!buffer || !jubFilePath || !view) return BadArguments;
    JubFileWithBackgroundPtr set;
    try {
        const JubFilePtr file = JubFile::Create(JubFileSourceFile::Create(QString::fromLatin1(jubFilePath)));
        if (!file) return CannotOpen;
        set = JubFileWithBackground::Create();
        set->AddFile(file);
        // As the chart task does: the charts' default theme, which also sets the chart background.
        set->SelectTheme(QString());
    } catch (const std::exception& e) {
        qDebug() << "JubFrameRenderer" << jubFilePath << e.what();
        return CannotOpen;
    }
    QByteArray png;
    try {
        const JubRenderProgressCallbackPtr progress(new RenderProgressRenderAllFrames);
        const JubQImagePtr image(new QImage(frameWidth, frameHeight, QImage::Format_RGB32));
        if (image->isNull()) return RenderFailed;
        JubFrame frame(set, view);
        frame.SetImage(image);
        frame.RenderChartToFrame(JubViewOptionsPtr(), progress, true);
        png = EncodePng(*image);
    } catch (const std::exception& e) {
        qDebug() << "JubFrameRenderer" << jubFilePath << e.what();
        return RenderFailed;
    }
    if (png.isEmpty()) return RenderFailed;
    if ((size_t)png.size() > bufferCapacity) return NoRoom;
    memcpy(buffer, png.constData(), (size_t)png.size());
    return (int)png.size();
}

}  // namespace JubLib

#include "chartengine/render/jub_whole_frame_renderer.h"

#include <string.h>

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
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

QByteArray JubFrameRenderer::EncodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    if (!image.save(&device, "PNG")) return QByteArray();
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

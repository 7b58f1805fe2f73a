#pragma once
// One chart file drawn at one view into a PNG file image, in one call: the whole-frame renderer.

#include <stddef.h>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include "chartengine/render/jub_frame.h"

namespace JubLib {

class JubFrameRenderer {
public:
    // Results below 0: nothing was written into the buffer.
    static constexpr int NoRoom = -1;
    static constexpr int CannotOpen = -2;
    static constexpr int RenderFailed = -3;
    static constexpr int BadArguments = -4;
    // Larger frames would take more memory than a chart picture needs.
    static constexpr int MaxFrameSide = 8192;

    // The PNG bytes of the view (level's Mercator scale at 256-pixel tiles, rotation in degrees),
    // copied to buffer when they fit bufferCapacity: their count, else one of the results above.
    static int RenderWholeFrame(unsigned char* buffer, size_t bufferCapacity, const char* jubFilePath,
                                double lat, double lon, int level, int frameWidth, int frameHeight,
                                double rotationDegrees);
    // The view RenderWholeFrame draws; null for arguments it refuses.
    static JubViewPtr MakeView(double lat, double lon, int level, int frameWidth, int frameHeight,
                               double rotationDegrees);
    // The image as a PNG file image (RGB, RGBA with an alpha channel); empty for a null image or
    // when encoding fails.
    static QByteArray EncodePng(const QImage& image);
};

}  // namespace JubLib

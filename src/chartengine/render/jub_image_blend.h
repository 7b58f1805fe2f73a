#pragma once
// Small images (labels, icons) blended straight into a 16-bit frame.

#include <QtCore/QPointF>
#include <memory>

class QImage;
class QPainter;

namespace JubLib {

// Draws image at topLeft as painter.drawImage does, pixel for pixel, when the painter paints an
// RGB16 image with a plain shift, no clip, full opacity, source-over and no smoothing and the image
// is ARGB32, premultiplied or not; false, drawing nothing, otherwise. Qt's own call costs more per
// small image than the blend itself.
bool JubBlendImage(QPainter& painter, const QPointF& topLeft, const QImage& image);

// JubBlendImage as after painter.translate(shift) on a painter whose device transform is the
// identity, without moving it (the same sums, so the same pixels); false, drawing nothing, on a
// painter with any other device transform or one the blend cannot stand in for.
bool JubBlendImageMoved(QPainter& painter, const QPointF& topLeft, const QPointF& shift, const QImage& image);
// An image's pixels as the blend lays them, for an image drawn again and again (a label's): kept
// with it, the blend neither finds them by the image's key nor reads the image.
struct JubBlendPixels;
using JubBlendPixelsPtr = std::shared_ptr<const JubBlendPixels>;
// JubBlendImage and JubBlendImageMoved with image's pixels from pixels, found and kept there when it holds
// none; the pixels kept must be those of this image.
bool JubBlendImage(QPainter& painter, const QPointF& topLeft, const QImage& image, JubBlendPixelsPtr& pixels);
bool JubBlendImageMoved(QPainter& painter, const QPointF& topLeft, const QPointF& shift, const QImage& image,
                        JubBlendPixelsPtr& pixels);

// painter.drawImage(topLeft, image) by the fast path where it can take it.
void JubDrawImage(QPainter& painter, const QPointF& topLeft, const QImage& image);

// Whether the blend takes sixteen pixels at a time, or eight, where the processor can (true
// unless set): tests take both ways.
void JubBlendSetWideRegisters(bool use);

}  // namespace JubLib

/*
 * Turns SVG text into images, PNG bytes and brushes, and measures its view box. Each call parses
 * the document in a renderer of its own, after IsSelfContained has accepted it; a refused document
 * is handled like an unreadable one. The image size comes either from the view box, trimmed on
 * request, or from the caller. Forms sized by the view box return a null pointer for a bad
 * document, while those given a width and height return a blank image. An unusable size gives a
 * valid pointer to a null image, so callers may have to test both.
 */
#include "chartengine/render/jub_svg_renderer.h"

#include <string.h>

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace JubLib {

namespace {

// The side of an image of v pixels truncated toward zero: 0 for none (NaN included), -1 above
// the limit.
int side(double v) {
    if (!(v >= 1)) return 0;
    // Tested before the cast, since a double beyond the range of int has no defined conversion.
    if (v > JubMaxSvgImageSide) return -1;
    return (int)v;
}

// The pointer itself is not null in either case; a bad size shows as a null image, so callers test
// the image. The fill is needed because a new image's memory is not cleared.
JubQImagePtr transparentImage(int width, int height) {
    if (width <= 0 || height <= 0 || width > JubMaxSvgImageSide || height > JubMaxSvgImageSide)
        return JubQImagePtr(new QImage());
    JubQImagePtr image(new QImage(width, height, QImage::Format_ARGB32));
    image->fill(Qt::transparent);
    return image;
}

// Loads the document unless it is refused; the renderer then stays invalid.
void load(QSvgRenderer& renderer, const QByteArray& svg) {
    if (JubSvgRenderer::IsSelfContained(svg)) renderer.load(svg);
}

// Without offset the box becomes the content plus 1 unit on each side. With offset the centre is
// kept by cutting the smaller margin from both sides: content (10, 5) of 10 by 15 in a 30 by 30
// box has margins 10 and 5 and gives (9, 4) of 12 by 22. If either margin is 2 or less, the
// declared box is put back.
void trim(QSvgRenderer& renderer, bool trimmed, bool offset) {
    if (!trimmed) return;
    const QRectF box = renderer.viewBoxF();
    // A zero view box makes Qt measure the content itself. This overwrites the declared box, which
    // is why it was saved first.
    renderer.setViewBox(QRectF(0, 0, 0, 0));
    const QRectF content = renderer.viewBoxF();
    const double bx = content.x(), by = content.y(), bw = content.width(), bh = content.height();
    if (!offset) {
        renderer.setViewBox(QRectF(bx - 1, by - 1, bw + 2, bh + 2));
        return;
    }
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const double hm = std::min(bx - x, x + w - bx - bw), vm = std::min(by - y, y + h - by - bh);
    if (hm > 2 && vm > 2)
        renderer.setViewBox(QRectF(x + hm - 1, y + vm - 1, w - 2 * hm + 2, h - 2 * vm + 2));
    else
        renderer.setViewBox(box);
}

QTransform matrix(float m11, float m12, float m13, float m21, float m22, float m23, float m31, float m32,
                  float m33) {
    return QTransform(m11, m12, m13, m21, m22, m23, m31, m32, m33);
}

QByteArray png(const JubQImagePtr& image) {
    QByteArray bytes;
    if (!image || image->isNull()) return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image->save(&buffer, "PNG");
    return bytes;
}

// Copies all the bytes or none. An empty result, as png gives for a missing image, and a buffer
// that is too small both return -1; an exact fit is accepted, and no terminator is added.
int copy(const QByteArray& bytes, byte* buffer, int capacity) {
    if (bytes.isEmpty() || !buffer || capacity < 0 || bytes.size() > capacity) return -1;
    memcpy(buffer, bytes.constData(), (size_t)bytes.size());
    return (int)bytes.size();
}

}  // namespace

// Gives the box after trimming, the same one that RenderSvg starts from with these flags, or an
// empty rectangle if the document does not load.
QRectF JubSvgRenderer::ViewBox(const QByteArray& svg, bool trimmed, bool offset) {
    QSvgRenderer renderer;
    load(renderer, svg);
    if (!renderer.isValid()) return QRectF();
    trim(renderer, trimmed, offset);
    return renderer.viewBoxF();
}

bool JubSvgRenderer::IsSelfContained(const QByteArray& svg) {
    // Qt would inflate a compressed document that no check here could read.
    if (svg.startsWith("\x1f\x8b")) return false;
    // Only a link or a declaration can reach outside; documents without either need no parse.
    if (!svg.contains("href") && !svg.contains("HREF") && !svg.contains("<!")) return true;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD) {
            // Entities defined within the document pass; one with a system or public identifier
            // refers to something outside it.
            for (const QXmlStreamEntityDeclaration& e : xml.entityDeclarations())
                if (!e.systemId().isEmpty() || !e.publicId().isEmpty()) return false;
        } else if (xml.tokenType() == QXmlStreamReader::StartElement) {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                // name() leaves out the namespace prefix, so xlink:href is caught as well as plain
                // href.
                if (a.name() != QLatin1String("href")) continue;
                const QStringView v = a.value().trimmed();
                // Only references into the document and embedded data are accepted. A relative
                // path or an empty link is refused.
                if (!v.startsWith('#') && !v.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                    return false;
            }
        }
    }
    // A document that needed the parse must also be well formed, as an error may have stopped the
    // reader before a later link.
    return !xml.hasError();
}

JubQImagePtr JubSvgRenderer::RenderSvg(const QByteArray& svg, float scaleFactor, bool trimmed, bool offset,
                                       QRectF renderSection, QRectF rednerShift) {
    QSvgRenderer renderer;
    load(renderer, svg);
    if (!renderer.isValid()) return JubQImagePtr();
    trim(renderer, trimmed, offset);
    const QRectF box = renderer.viewBoxF();
    const double w = box.width(), h = box.height();
    // A side between 0 and 1 counts as 1, so that a tiny box still gives a section to draw.
    const double ws = w > 0 && w < 1 ? 1 : w, hs = h > 0 && h < 1 ? 1 : h;
    const float sectionW = (float)std::max(ws * renderSection.width(), 1.0);
    const float sectionH = (float)std::max(hs * renderSection.height(), 1.0);
    // The section is given in fractions of the box. With no shift, a box of 40 by 20 and a section
    // (0.5, 0, 0.5, 1) give a view at (20, 0) of 20 by 20, which at scale 2 makes an image of 40
    // by 40.
    const QRectF view(rednerShift.x() + box.x() + ws * renderSection.x(),
                      rednerShift.y() + box.y() + hs * renderSection.y(),
                      (rednerShift.x() + rednerShift.width()) + sectionW,
                      (rednerShift.y() + rednerShift.height()) + sectionH);
    renderer.setViewBox(view);
    const JubQImagePtr image =
        transparentImage(side(scaleFactor * view.width()), side(scaleFactor * view.height()));
    if (image->isNull()) return image;
    QPainter painter(image.data());
    renderer.render(&painter);
    return image;
}

JubQImagePtr JubSvgRenderer::RenderSvg(const QByteArray& svg, QTransform transformMatrix, bool trimmed,
                                       bool offset) {
    QSvgRenderer renderer;
    load(renderer, svg);
    if (!renderer.isValid()) return JubQImagePtr();
    trim(renderer, trimmed, offset);
    const QRectF box = renderer.viewBoxF();
    const JubQImagePtr image = transparentImage(side(box.width()), side(box.height()));
    if (image->isNull()) return image;
    QPainter painter(image.data());
    painter.setWorldTransform(transformMatrix, false);
    // Drawing into the box itself keeps one unit to one pixel before the transform. A box that
    // starts at x 10 is therefore drawn 10 pixels in, unless the transform moves it back.
    renderer.render(&painter, box);
    painter.end();
    return image;
}

JubQImagePtr JubSvgRenderer::RenderSvg(const QByteArray& svg, int width, int height,
                                       QTransform transformMatrix) {
    // Made before the document is parsed, so that a bad size costs no parse and a refused document
    // still yields a blank image of the size asked for.
    const JubQImagePtr image = transparentImage(width, height);
    if (image->isNull()) return image;
    QSvgRenderer renderer;
    load(renderer, svg);
    if (!renderer.isValid()) return image;
    QPainter painter(image.data());
    painter.setWorldTransform(transformMatrix, false);
    renderer.render(&painter);
    return image;
}

JubQImagePtr JubSvgRenderer::RenderSvg(const QString& svg, int width, int height,
                                       QTransform transformMatrix) {
    return RenderSvg(svg.toLocal8Bit(), width, height, transformMatrix);
}

void JubSvgRenderer::RenderSvgToArray(QByteArray& array, const QString& svg, int width, int height, float m11,
                                      float m12, float m13, float m21, float m22, float m23, float m31,
                                      float m32, float m33) {
    array = png(RenderSvg(svg, width, height, matrix(m11, m12, m13, m21, m22, m23, m31, m32, m33)));
}

QByteArray JubSvgRenderer::RenderSvgToArray(const QString& svg, int width, int height, float m11, float m12,
                                            float m13, float m21, float m22, float m23, float m31, float m32,
                                            float m33) {
    return png(RenderSvg(svg, width, height, matrix(m11, m12, m13, m21, m22, m23, m31, m32, m33)));
}

// Returns the number of bytes written, or -1. A bad document still gives the PNG of a blank image
// here, because the size is fixed by the caller.
int JubSvgRenderer::RenderSvgToArray(byte* buffer, int capacity, const QString& svg, int width, int height,
                                     float m11, float m12, float m13, float m21, float m22, float m23,
                                     float m31, float m32, float m33) {
    return copy(RenderSvgToArray(svg, width, height, m11, m12, m13, m21, m22, m23, m31, m32, m33), buffer,
                capacity);
}

// Sized by the view box, so unlike the form with width and height it returns -1 for a document
// that does not load.
int JubSvgRenderer::RenderSvgToArray(byte* buffer, int capacity, const QString& svg, float m11, float m12,
                                     float m13, float m21, float m22, float m23, float m31, float m32,
                                     float m33) {
    return copy(
        png(RenderSvg(svg.toLocal8Bit(), matrix(m11, m12, m13, m21, m22, m23, m31, m32, m33), false, false)),
        buffer, capacity);
}

QBrushPtr JubSvgRenderer::BrushFromSvg(const QString& svg, int width, int height) {
    // Dereferenced without a test because the form with a fixed size does not return a null
    // pointer.
    return QBrushPtr(new QBrush(*RenderSvg(svg, width, height, QTransform())));
}

QBrushPtr JubSvgRenderer::BrushFromSvg(const QByteArray& svg) {
    const JubQImagePtr image = RenderSvg(svg, QTransform(), false, false);
    // The form sized by the view box can return a null pointer, so it is tested before use.
    if (!image) return QBrushPtr();
    return QBrushPtr(new QBrush(*image));
}

}  // namespace JubLib

#pragma once
// Turns the SVG documents of a chart's presentation into images (ARGB32, transparent where
// nothing is drawn), texture brushes and PNG bytes, with Qt's SVG renderer. Stateless.
// Documents come from chart files: one that refers to anything outside itself (an href other
// than "#..." or "data:", an external entity; with links or declarations, one that is not
// well-formed XML) or that is compressed is not loaded, and no image is larger than
// JubMaxSvgImageSide a side.

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include "chartengine/files/jub_types.h"
#include "chartengine/render/jub_render_types.h"

namespace JubLib {

constexpr int JubMaxSvgImageSide = 4096;

class JubSvgRenderer {
public:
    // The document at scaleFactor; trimmed cuts the view box to the drawn content (offset: by
    // the same margin on both sides), renderSection picks a part of it in fractions, rednerShift
    // moves and widens that part. Null when the document is not valid; a valid pointer to a null
    // image when the size is 0 or less or above the limit.
    static JubQImagePtr RenderSvg(const QByteArray& svg, float scaleFactor, bool trimmed, bool offset,
                                  QRectF renderSection, QRectF rednerShift);
    // An image of the (trimmed) view box's size with the view box drawn through transformMatrix.
    static JubQImagePtr RenderSvg(const QByteArray& svg, QTransform transformMatrix, bool trimmed,
                                  bool offset);
    // An image of width x height with the view box mapped onto it through transformMatrix;
    // transparent for a document that is not valid. Never a null pointer.
    static JubQImagePtr RenderSvg(const QByteArray& svg, int width, int height, QTransform transformMatrix);
    static JubQImagePtr RenderSvg(const QString& svg, int width, int height, QTransform transformMatrix);

    // PNG bytes of the sized form, with the transform's nine numbers in Qt's order.
    static void RenderSvgToArray(QByteArray& array, const QString& svg, int width, int height, float m11,
                                 float m12, float m13, float m21, float m22, float m23, float m31, float m32,
                                 float m33);
    static QByteArray RenderSvgToArray(const QString& svg, int width, int height, float m11, float m12,
                                       float m13, float m21, float m22, float m23, float m31, float m32,
                                       float m33);
    // The same into buffer, which holds capacity bytes: the number of PNG bytes written, or -1
    // (nothing written) when they do not fit or there is no image.
    static int RenderSvgToArray(byte* buffer, int capacity, const QString& svg, int width, int height,
                                float m11, float m12, float m13, float m21, float m22, float m23, float m31,
                                float m32, float m33);
    // At the document's own size (untrimmed transformed form); -1 for a document that is not valid.
    static int RenderSvgToArray(byte* buffer, int capacity, const QString& svg, float m11, float m12,
                                float m13, float m21, float m22, float m23, float m31, float m32, float m33);

    // A texture brush of the sized form; never null.
    static QBrushPtr BrushFromSvg(const QString& svg, int width, int height);
    // A texture brush at the document's own size; null when the document is not valid.
    static QBrushPtr BrushFromSvg(const QByteArray& svg);

    // The view box the main and transformed forms draw: the document's, or trimmed to the
    // drawn content with a margin of one unit (offset: by the same margin on both sides). Null
    // when the document is not valid.
    static QRectF ViewBox(const QByteArray& svg, bool trimmed, bool offset);
    // Whether the document refers to nothing outside itself and is not compressed.
    static bool IsSelfContained(const QByteArray& svg);
};

}  // namespace JubLib

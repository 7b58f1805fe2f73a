#pragma once
// What laying out a label gives its collision rectangle: the text's rectangle and its anchor,
// remembered per text and what measures it. Declutter asks again for the same labels frame after
// frame, and shaping them costs far more than the rest of the test.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

#include "chartengine/files/jub_points.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_render_types.h"

class QFont;
class QPaintDevice;

namespace JubLib {

class RenderTextInfo;

struct JubTextBox {
    QRect rectangle;  // as JubTextUtils::GetTextRectangle with no padding
    JubPixelPoint anchor;
};

// Kept per task, as fonts belong to the task that uses them; bounded by count (beyond
// MaxEntries a task's boxes start again) and dropped when the application's fonts change.
class JubTextBoxCache {
public:
    static constexpr int MaxEntries = 8192;

    // A label of a text style: measured with the style's metrics, anchored by its definition.
    // Boxes hold the metrics they were measured with, so other metrics never meet them. Throws
    // "invalid text justification" as the anchor does.
    static JubTextBox StyleText(const QString& text, const QFontMetricsPtr& metrics,
                                const JubTextDefinitionStruct& definition);
    // The same box, where metrics measure font at device's resolution (null: the font's own): a
    // text new to metrics is then laid out once for both its size and its ink where that gives the
    // same box.
    static JubTextBox StyleText(const QString& text, const QFont& font, const QPaintDevice* device,
                                const QFontMetricsPtr& metrics, const JubTextDefinitionStruct& definition);

    // What a label of a text style shows of its box before its ink is laid out (half the work of
    // measuring it): the width and height of StyleText's rectangle, and whether the text is plain,
    // a single line of Latin letters, digits, signs and spaces all in font itself (no fallback
    // font lays out part of it), font being what metrics measure. The ink of a plain text starts
    // within half a line of its pen's start; its top lies no lower than the ascent and less than
    // half a line above it.
    struct StyleSize {
        QSize size;
        bool plain = false;
        bool boxKnown = false;  // the ink was laid out too: BoxOf gives StyleText's box
        QPoint corner;
        int halfAscent = 0;
        int ascent = 0, descent = 0;  // the metrics'
    };
    static StyleSize StyleTextSize(const QString& text, const QFont& font, const QFontMetricsPtr& metrics);
    // StyleText's box of a size whose box is known.
    static JubTextBox BoxOf(const StyleSize& size, const JubTextDefinitionStruct& definition);

    // What metrics of a font give a single line of Latin text, from one layout where the metrics
    // lay it out twice: the size of boundingRect(QRect(), 0, text) and the corner of
    // boundingRect(text). measured is the font as the metrics hold it (QFont(font, device) for
    // metrics on a device). False, leaving size and corner, for any other text, for fonts of a
    // few pixels, for spacing that stops or turns back the pen, and where the line takes glyphs
    // from more than one font.
    static bool LaidOutOnce(const QString& text, const QFont& measured, QSize& size, QPoint& corner);

    // A label with its own style: text measured with the info's font at device's resolution (null:
    // the font's own), anchored by the info's text. The info must have a font.
    static JubTextBox OwnStyleText(const QString& text, const RenderTextInfo& info,
                                   const QPaintDevice* device);

    // This task's boxes.
    static int Size();
    static void Clear();
};

}  // namespace JubLib

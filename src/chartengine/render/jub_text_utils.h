#pragma once
// Measuring, anchoring and drawing chart labels: text rectangles from font metrics, the anchor
// of a justified text, Qt alignment flags of the stored justification codes, and labels drawn
// into images of their own with an optional one-pixel outline.

#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include "chartengine/files/jub_points.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/render/jub_render_types.h"

class QPaintDevice;

namespace JubLib {

enum JubTextVerticalJustificationType : byte {
    JubTextVerticalJustificationType_Bottom = 0,
    JubTextVerticalJustificationType_Centered = 1,
    JubTextVerticalJustificationType_Top = 2,
};

class JubTextUtils {
public:
    // The laid-out bounding rectangle of text, grown by padding on every side.
    static QRect GetTextRectangle(const QString& text, QFontMetricsPtr fontMetrics, int padding);
    // The point of the text that sits on its anchor; throws "invalid text justification" for a
    // justification other than left, centred and right.
    static JubPixelPoint GetTextAnchor(const QString& text, QRect textRect, QFontMetricsPtr fontMetrics,
                                       JubTextDefinitionStruct& textDefinition);
    static JubPixelPoint GetTextAnchor(const QString& text, QFontMetricsPtr fontMetrics,
                                       JubTextDefinitionStruct& textDefinition);
    // The anchor's x for a text of textRect's width; throws "invalid text justification".
    static int AnchorX(QRect textRect, byte justification, int horizontalOffset);
    // The part of source between the first and the last delimiterCharacter; the part after it
    // with only one, and all of source without any.
    static QString StringStrip(const QString& source, const QString& delimiterCharacter);
    // Horizontal code 0 to 2 and vertical code 0 to 2 as Qt alignment flags; other codes add none.
    static int ToQtAlignment(byte horizontal, byte vertical);
    // The text with its baseline at p (or inside rect with flags), first in outlinePen at the eight
    // neighbouring pixels when outlinePen is set, then in foregroundPen.
    static void drawOutlinedText(QPainter& painter, QPointF p, const QString& text, const QPen& foregroundPen,
                                 const QPen* outlinePen);
    static void drawOutlinedText(QPainter& painter, QRectF rect, int flags, const QString& text,
                                 const QPen& foregroundPen, const QPen* outlinePen);
    // What drawOutlinedText draws, blended from an image of the label kept per task (on whole
    // pixels, where the glyphs would start on fractions). Only for a single line in solid pens on a
    // painter that only moves what it draws, at full opacity over what is there; false, drawing
    // nothing, otherwise.
    static bool drawOutlinedTextImage(QPainter& painter, QPointF p, const QString& text,
                                      const QPen& foregroundPen, const QPen* outlinePen);
    static bool drawOutlinedTextImage(QPainter& painter, QRectF rect, int flags, const QString& text,
                                      const QPen& foregroundPen, const QPen* outlinePen);
    // What drawOutlinedTextImage draws with the painter's font set to font (as the painter's
    // font() gives it after setFont), when that label's image is kept already; the painter's font is
    // neither read nor changed. False, drawing nothing, when no image is kept or none can be drawn.
    static bool drawKeptTextImage(QPainter& painter, const QFont& font, QPointF p, const QString& text,
                                  const QPen& foregroundPen, const QPen* outlinePen);
    static bool drawKeptTextImage(QPainter& painter, const QFont& font, QRectF rect, int flags,
                                  const QString& text, const QPen& foregroundPen, const QPen* outlinePen);
    // The point form as drawn after painter.translate(shift) on a painter whose device transform
    // is the identity, without moving the painter (the same sums, so the same pixels); false,
    // drawing nothing, on any other painter too.
    static bool drawKeptTextImageMoved(QPainter& painter, const QFont& font, QPointF shift, QPointF p,
                                       const QString& text, const QPen& foregroundPen,
                                       const QPen* outlinePen);
    // painter.boundingRect(rect, flags, text) and QFontMetrics(font, device).boundingRect(QRect(),
    // flags, text), remembered per task: a chart lays out the same labels every frame.
    static QRectF boundingRect(QPainter& painter, QRectF rect, int flags, const QString& text);
    static QRect boundingRect(const QFont& font, const QPaintDevice* device, int flags, const QString& text);
    // Counts the application's font database changes: layouts made before one may no longer hold.
    static int FontGeneration();
    // The text drawn into rect (an image of rect's size) with flags, outlined when outlinePen is
    // set. Never larger than JubMaxTextImageSide a side: a larger rect gives a null image.
    static JubQImagePtr getTextImage(const QString& text, QFontPtr font, QPenPtr foregroundPen,
                                     QPenPtr outlinePen, QRectF rect, int flags);
    // The text drawn into an image sized from its bounding rectangle, one pixel wider each side
    // when outlined.
    static JubQImagePtr getTextImage(const QString& text, QFontPtr font, QFontMetricsPtr fontMetrics,
                                     QPenPtr foregroundPen, QPenPtr outlinePen);
};

constexpr int JubMaxTextImageSide = 4096;

}  // namespace JubLib

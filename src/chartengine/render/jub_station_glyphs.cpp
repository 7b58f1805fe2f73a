// Tide and current station glyphs: the built-in default documents, and live gauges and arrows
// filled from the station's predictions at the GPS time.

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtSvg/QSvgRenderer>
#include <array>
#include <cmath>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_tide_station.h"
#include "chartengine/files/jub_values.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/tiles/jub_sounding_texture.h"

namespace JubLib {

// The start of 2000 in UTC, as milliseconds since 1970: 10957 days of 86400000 ms. Earlier times
// get the default symbol; this instant itself already gets a prediction, as the tests use a strict
// less-than.
const JubDateTime MILLENIUM(946684800000LL);

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr Int64 kDayMs = 86400000;

// Sizes are in unscaled glyph units, later multiplied by the symbol or text scale. The boxes below
// have their centre at the origin, since the painter is moved to the middle of the image before a
// glyph is drawn.
const QSize TIDE_CURRENT_DEFAULT_SIZE(30, 30);
const QSize TIDE_SMALL_SIZE(18, 42);
const QSize TIDE_LARGE_SIZE(32, 52);
const QSize CURRENT_SMALL_SIZE(34, 34);
const QSize CURRENT_LARGE_SIZE(50, 50);
const QRectF TIDE_SMALL_BOX(-6, -7.95, 12, 15.9);
const QRectF TIDE_LARGE_BOX(-12.85, -12.85, 25.7, 25.7);
const QRectF TIDE_SMALL_STANDING(-3, -1.2, 6, 2.4);

// Closes an outline given in icon coordinates and moves it by shift. The callers shift by minus
// half the icon size, so its centre lands on the origin: in the 18 by 42 tide icon the tip (9,
// 2.2) becomes (0, -18.8), above the centre because y grows downward. At least one point is
// needed, since the first is repeated at the end.
QPolygonF shape(std::initializer_list<QPointF> points, QPointF shift) {
    QPolygonF p;
    for (const QPointF& q : points) p << q + shift;
    p << p.first();
    return p;
}

const QPolygonF& tideSmallUp() {
    static const QPolygonF p = shape({{9, 2.2}, {15.5, 10.5}, {2.5, 10.5}}, {-9, -21});
    return p;
}
const QPolygonF& tideSmallDown() {
    static const QPolygonF p = shape({{9, 39.8}, {2.5, 31.5}, {15.5, 31.5}}, {-9, -21});
    return p;
}
const QPolygonF& tideLargeUp() {
    static const QPolygonF p = shape({{16, 2.6}, {29.4, 10.9}, {2.7, 10.9}}, {-16, -26});
    return p;
}
const QPolygonF& tideLargeDown() {
    static const QPolygonF p = shape({{16, 49.4}, {2.7, 41}, {29.4, 41}}, {-16, -26});
    return p;
}
// Points up, so that a rotation of 0 needs no turn and renderCurrent can turn it clockwise by the
// heading.
const QPolygonF& currentSmall() {
    static const QPolygonF p = shape({{17, 4},
                                      {28.8, 15.7},
                                      {25.1, 19.3},
                                      {21.4, 15.6},
                                      {21.4, 30.7},
                                      {12.6, 30.7},
                                      {12.6, 15.6},
                                      {8.9, 19.3},
                                      {5.3, 15.7}},
                                     {-17, -17});
    return p;
}
const QPolygonF& currentLarge() {
    static const QPolygonF p = shape({{25, 4.4},
                                      {43.5, 22.9},
                                      {37.5, 28.9},
                                      {32, 23.4},
                                      {32, 46.2},
                                      {18, 46.2},
                                      {18, 23.4},
                                      {12.5, 28.9},
                                      {6.6, 22.9}},
                                     {-25, -25});
    return p;
}

QPen outlinePen(const QColor& colour, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join) {
    QPen pen(colour, width);
    pen.setCapStyle(cap);
    pen.setJoinStyle(join);
    return pen;
}
// Half of a pen's width falls outside the path. The white pen of 3 under the black one of 1 thus
// leaves a white rim 1 unit wide around the black line, which sets the arrow off from the chart.
const QPen WHITE_SQUARE_OUTLINE_PEN = outlinePen(Qt::white, 3, Qt::SquareCap, Qt::MiterJoin);
const QPen BLACK_SQUARE_OUTLINE_PEN = outlinePen(Qt::black, 1, Qt::SquareCap, Qt::MiterJoin);
const QPen WHITE_ROUND_OUTLINE_PEN = outlinePen(Qt::white, 2, Qt::RoundCap, Qt::RoundJoin);

// The lower part of a box in proportion to the fill level.
QRectF filledPart(QRectF box, float offset) {
    // The bottom stays half a unit above that of the box, and the remaining height e is multiplied
    // by offset. For the small tide box at 0.5, e is 15.4, the top moves from -7.95 to -0.25 and
    // the height becomes 7.7, so the part ends at 7.45. At 1 or more the whole box is returned.
    // Offset must not be negative; the levels passed in here are at least 0.1.
    if (offset < 1) {
        const double e = box.height() - 0.5;
        // setTop keeps the bottom edge and so changes the height, which is why the height is set
        // after it.
        box.setTop(box.top() + e - offset * e);
        box.setHeight(offset * e);
    }
    return box;
}

// The white stroke goes first and the black fill, without a pen, covers its inner half; the other
// way round the stroke would eat into the arrow.
void drawArrow(QPainter& painter, const QPolygonF& arrow) {
    painter.setPen(WHITE_ROUND_OUTLINE_PEN);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(arrow);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow);
}

// Antialiasing is on for the guard's scope, and the painter's earlier setting comes back on every
// way out of it. The guard holds a reference, so the painter must outlive it.
class AntialiasGuard {
public:
    explicit AntialiasGuard(QPainter& painter)
        : m_painter(painter), m_was(painter.testRenderHint(QPainter::Antialiasing)) {
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
    ~AntialiasGuard() { m_painter.setRenderHint(QPainter::Antialiasing, m_was); }

private:
    QPainter& m_painter;
    bool m_was;
};

// The digits of a value drawn from the item's sounding texture, centred on the origin.
void drawValue(QPainter& painter, const QSharedPointer<JubRenderAssets>& renderAssets, const QUuid& texture,
               JubDepth value, JubDepthUnits unit, double magnitude) {
    const JubPresentationPtr presentation =
        renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    // Without a presentation there is no texture to take digits from, and the glyph already drawn
    // stands without its number.
    if (!presentation) return;
    // The magnitude must be in the unit shown, as the limit of 10 applies to the number being
    // read: 9.6 may carry its fraction, 12.3 may not.
    const bool fraction = !value.ToStringFractional(unit, 1).isEmpty() && std::fabs(magnitude) < 10;
    JubRenderItem::RenderDepth(painter, renderAssets, value, unit, presentation->GetSoundingTexture(texture),
                               1, fraction);
}

}  // namespace

// A black diamond with a T on white. The group's translation puts the diamond's centre, (14.35,
// 24.21), on (15, 15), the middle of the 30 by 30 view box, which matches the default glyph size.
const QByteArray& JubTideDefaultDocument() {
    static const QByteArray document(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100%\" height=\"100%\" "
        "viewBox=\"0 0 30 30\"><g id=\"Tide_Default\" transform=\"translate(0.650426,-9.21)\">"
        "<path fill=\"#ffffff\" fill-rule=\"evenodd\" stroke=\"#ffffff\" stroke-width=\"0.3\" "
        "stroke-linejoin=\"round\" d=\"M14.3496,10.16 L28.3996,24.21 L14.3496,38.26 L0.2996,24.21 Z "
        "M14.3496,10.86 L0.9996,24.21 L14.3496,37.56 L27.6996,24.21 Z\"/>"
        "<path fill=\"#ffffff\" d=\"M14.3496,11.6659 L26.8936,24.21 L14.3496,36.7541 L1.8055,24.21 Z\"/>"
        "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M14.3496,11.01 L27.5496,24.21 L14.3496,37.41 "
        "L1.1496,24.21 Z M14.3496,12.37 L2.5096,24.21 L14.3496,36.05 L26.1896,24.21 Z\"/>"
        "<path fill=\"#000000\" d=\"M9.9996,19.63 H18.7396 V21.79 H15.6096 V31 H12.9996 V21.79 H9.9996 Z\"/>"
        "</g></svg>");
    return document;
}

// Built like the tide symbol but with a C; here the translation carries (20.58, 22.47) to (15,
// 15).
const QByteArray& JubCurrentDefaultDocument() {
    static const QByteArray document(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"100%\" height=\"100%\" "
        "viewBox=\"0 0 30 30\"><g id=\"Current_Default\" transform=\"translate(-5.58,-7.47003)\">"
        "<path fill=\"#ffffff\" fill-rule=\"evenodd\" stroke=\"#ffffff\" stroke-width=\"0.3\" "
        "stroke-linejoin=\"round\" d=\"M20.58,8.42 L34.63,22.47 L20.58,36.52 L6.53,22.47 Z "
        "M20.58,9.12 L7.23,22.47 L20.58,35.82 L33.93,22.47 Z\"/>"
        "<path fill=\"#ffffff\" d=\"M20.58,9.926 L33.1241,22.47 L20.58,35.0141 L8.0359,22.47 Z\"/>"
        "<path fill=\"#000000\" fill-rule=\"evenodd\" d=\"M20.58,9.27 L33.78,22.47 L20.58,35.67 L7.38,22.47 "
        "Z "
        "M20.58,10.63 L8.74,22.47 L20.58,34.31 L32.42,22.47 Z\"/>"
        "<path fill=\"#000000\" d=\"M24.037,19.54 A4.8,5.84 0 1 0 24.037,25.38 L22.132,24.28 "
        "A2.6,3.64 0 1 1 22.132,20.64 Z\"/></g></svg>");
    return document;
}

// Parsed once, at first use, then lent to each caller. As it is shared, a caller that changed its
// view box would change the default symbol for the others too.
QSvgRenderer& JubTideDefaultRenderer() {
    static QSvgRenderer renderer(JubTideDefaultDocument());
    return renderer;
}

QSvgRenderer& JubCurrentDefaultRenderer() {
    static QSvgRenderer renderer(JubCurrentDefaultDocument());
    return renderer;
}

// Draws a gauge around the painter's origin in unscaled units; the caller sets position and scale.
// The white backing comes first, then the colour clipped to the filled part, then the black frame,
// which covers the edge of the colour. Pen, brush and clip are not put back: the caller's own clip
// is replaced, and clipping ends up off.
void renderTide(QPainter& painter, QColor color, float offset, bool small, bool falling, bool rising) {
    AntialiasGuard antialias(painter);
    const QRectF box = small ? TIDE_SMALL_BOX : TIDE_LARGE_BOX;
    painter.setPen(WHITE_ROUND_OUTLINE_PEN);
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(-0.5, -0.5, 0.5, 0.5));
    painter.setClipRect(filledPart(box, offset), Qt::ReplaceClip);
    painter.fillRect(box, color);
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(BLACK_SQUARE_OUTLINE_PEN);
    painter.drawRect(box);
    if (falling) drawArrow(painter, small ? tideSmallDown() : tideLargeDown());
    if (rising) drawArrow(painter, small ? tideSmallUp() : tideLargeUp());
    // A small glyph has no number, so a bar marks a tide that neither rises nor falls, or whose
    // direction is not known.
    if (small && !falling && !rising) painter.fillRect(TIDE_SMALL_STANDING, Qt::black);
}

void renderCurrent(QPainter& painter, float scaleFactor, QColor color, float offset, float rotation,
                   bool small) {
    // Refused before the painter is touched, so this return leaves its transform as it was. A NaN
    // scale is refused too, as NaN differs from itself.
    if (JubSensibleScale(scaleFactor) != scaleFactor || !std::isfinite(rotation)) return;
    AntialiasGuard antialias(painter);
    painter.scale(scaleFactor, scaleFactor);
    painter.rotate(rotation);
    const QPolygonF& arrow = small ? currentSmall() : currentLarge();
    painter.setPen(WHITE_SQUARE_OUTLINE_PEN);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    // Set after the rotation, the clip turns with the arrow, so the colour grows from tail to tip
    // whatever the heading. The small arrow spans y from -13 to 13.7; at 0.5 its coloured part
    // runs from 0.1 to 13.2.
    painter.setClipRect(filledPart(arrow.boundingRect(), offset), Qt::ReplaceClip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(arrow);
    painter.setClipping(false);
    painter.setPen(BLACK_SQUARE_OUTLINE_PEN);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(arrow);
    // Undoes the turn and the scale in reverse order, so that the caller can go on to draw the
    // number in its own coordinates.
    painter.rotate(-rotation);
    painter.scale(1 / scaleFactor, 1 / scaleFactor);
}

namespace {

// What a tide glyph shows at a time: the gauge from the station's prediction, the default symbol
// before 2000, or nothing without station.
struct TideGauge {
    enum Kind { Nothing, Default, Gauge };
    Kind kind = Nothing;
    bool known = false, rising = false, falling = false;
    // Yellow and half full is the undecided look, kept when the prediction gives no usable range.
    QColor colour{255, 255, 0};
    float level = 0.5f;
    JubHeight height;
};

// Collects what drawTide needs without drawing, so that the result can also go into the cache key.
// The date is tested before the file, so an early time gives the default symbol even when the file
// is gone.
TideGauge predictTide(const JubRenderItem& item, JubDateTime dateTime) {
    TideGauge g;
    if (item.m_featureType != JubFeatureTypes_TideStation) return g;
    if (dateTime < MILLENIUM) {
        g.kind = TideGauge::Default;
        return g;
    }
    // The item holds its file weakly; the strong reference keeps the file alive until the
    // prediction is done.
    const QSharedPointer<JubFile> file = item.m_jubFile.toStrongRef();
    if (!file || item.m_tideStationId < 0 || item.m_tideStationId >= file->GetTideStationCount()) return g;
    const JubTideStationPtr station = file->GetTideStation(item.m_tideStationId, dateTime, kDayMs, kDayMs);
    if (!station) return g;
    g.kind = TideGauge::Gauge;
    JubHeight heightDelta(0), high, low;
    JubDateTime timeDelta(0);
    g.height = station->GetTidePredictionValues(dateTime, heightDelta, timeDelta, high, low);

    const double range = high.Millimeters() - low.Millimeters();
    const double span = (double)timeDelta.msecSinceEpoch();
    // No range, no span or no height would divide by zero: a half-full, undecided gauge.
    g.known = g.height.IsValid() && range > 0 && span != 0 && std::isfinite(range) && heightDelta.IsValid();
    if (g.known) {
        // The tide's own rate against one range a day, not the change left to the next sample.
        int direction = 0;
        station->GetTideHeightAndDirection(dateTime, direction);
        // With direction 0 neither flag is set and the gauge stays yellow, though its level is
        // still the predicted one.
        g.rising = direction > 0;
        g.falling = direction < 0;
        if (g.rising) g.colour = QColor(0, 0, 255);
        if (g.falling) g.colour = QColor(255, 0, 0);
        // The share of the way from low to high water: with low 500, high 2500 and height 1500 it
        // is 0.5. A height at low water would give 0 and is raised to 0.1, so that a strip of
        // colour stays visible; above high water the share passes 1 and the whole box is filled.
        g.level = std::max(0.1f, (float)((g.height.Millimeters() - low.Millimeters()) / range));
    }
    return g;
}

// Returns the height only for a large gauge with a known prediction, the case in which its number
// is wanted. Otherwise the result is a default JubHeight, even if a glyph was drawn.
JubHeight drawTide(QPainter& painter, const QSharedPointer<JubRenderAssets>& renderAssets, float scaleFactor,
                   bool smallIcon, JubDepthUnits depthUnit, const TideGauge& g, const QUuid& texture) {
    if (g.kind == TideGauge::Default) {
        JubRenderItem::RenderSvgSymbol(painter, renderAssets, scaleFactor, JubTideDefaultRenderer(),
                                       QString());
        return JubHeight();
    }
    if (g.kind != TideGauge::Gauge || JubSensibleScale(scaleFactor) != scaleFactor) return JubHeight();
    painter.scale(scaleFactor, scaleFactor);
    renderTide(painter, g.colour, g.level, smallIcon, g.falling, g.rising);
    // The scale is undone before the number is drawn, because RenderTideCurrentStation already
    // asks for the digit texture with that scale; left on, it would apply twice.
    painter.scale(1 / scaleFactor, 1 / scaleFactor);
    if (smallIcon || !g.known) return JubHeight();
    // The height is passed on as a depth because drawValue takes depths. For the fraction rule,
    // units other than metres and fathoms are measured in feet.
    const JubDepth value(g.height.ToInt());
    const double magnitude = depthUnit == JubDepthUnits_Meters    ? value.Meters()
                             : depthUnit == JubDepthUnits_Fathoms ? value.Fathoms()
                                                                  : value.Feet();
    drawValue(painter, renderAssets, texture, value, depthUnit, magnitude);
    return g.height;
}

// Glyph images drawn lately, by everything that decides their pixels: a live glyph changes when
// its prediction does, far less often than the chart is drawn. The digits' texture is known by its
// presentation and its id, which no other texture of any presentation takes.
struct GlyphKey {
    bool tide = false, detailed = false, small = false;
    int width = 0, height = 0;
    float scale = 0;
    TideGauge::Kind kind = TideGauge::Nothing;
    bool known = false, rising = false, falling = false;
    QRgb colour = 0;
    float level = 0;
    int millimetres = 0;
    JubDepthUnits units = JubDepthUnits_Meters;
    const void* presentation = nullptr;
    QUuid texture;
    // Whatever comes to affect the pixels must enter both the key and this comparison, or an old
    // image would be returned for a changed glyph. Floats are compared exactly: a near miss costs
    // only a redraw.
    bool operator==(const GlyphKey& o) const {
        return tide == o.tide && detailed == o.detailed && small == o.small && width == o.width &&
               height == o.height && scale == o.scale && kind == o.kind && known == o.known &&
               rising == o.rising && falling == o.falling && colour == o.colour && level == o.level &&
               millimetres == o.millimetres && units == o.units && presentation == o.presentation &&
               texture == o.texture;
    }
};

struct GlyphCache {
    struct Kept {
        GlyphKey key;
        QImage image;
    };
    // A ring in which next is the slot to overwrite, so the 17th image replaces the first. A hit
    // does not renew its slot. A slot not yet used is known by its null image.
    std::array<Kept, 16> kept;
    size_t next = 0;
};

GlyphCache& glyphCache() {
    // Each thread has a cache of its own, so no lock is needed.
    thread_local GlyphCache cache;
    return cache;
}

}  // namespace

JubHeight JubRenderItem::RenderTide(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets,
                                    float scaleFactor, bool smallIcon, JubDepthUnits depthUnit,
                                    JubDateTime dateTime) const {
    return drawTide(painter, renderAssets, scaleFactor, smallIcon, depthUnit, predictTide(*this, dateTime),
                    m_textureMapUuid);
}

// The result is the predicted speed in knots for a large arrow, and -1 for small arrows, default
// symbols and stations that cannot be looked up.
float JubRenderItem::RenderCurrent(QPainter& painter, QSharedPointer<JubRenderAssets> renderAssets,
                                   float scaleFactor, float mapRotation, bool smallIcon,
                                   JubSpeedUnits speedUnit, JubDateTime dateTime) const {
    if (m_featureType != JubFeatureTypes_CurrentStation &&
        m_featureType != JubFeatureTypes_TideCurrentStation)
        return -1;
    if (dateTime < MILLENIUM) {
        RenderSvgSymbol(painter, renderAssets, scaleFactor, JubCurrentDefaultRenderer(), QString());
        return -1;
    }
    const QSharedPointer<JubFile> file = m_jubFile.toStrongRef();
    if (!file || m_tideStationId < 0 || m_tideStationId >= file->GetTideStationCount()) return -1;
    const JubTideStationPtr station = file->GetTideStation(m_tideStationId, dateTime, kDayMs, kDayMs);
    if (!station) return -1;
    float speed = -1, maximum = -1;
    // 0xFFFF stands for no direction. If it is still there after the prediction, the default
    // symbol takes the place of an arrow that could not be turned.
    UInt16 direction = 0xFFFF;
    const JubTideCurrentPrediction prediction =
        station->GetCurrentPredictionValues(dateTime, speed, maximum, direction);
    QColor colour;
    float level = 0;
    // A zero or unknown maximum would divide by zero: a half-full, undecided arrow.
    const bool known = prediction.IsValid() && maximum > 0 && std::isfinite(maximum) && std::isfinite(speed);
    if (prediction.IsValid()) {
        // Blue is for slack water and red for a running current, but yellow wins when the share of
        // the maximum is unknown or under 5 percent: 0.1 against a maximum of 4 gives 0.025. Such
        // an arrow is still filled to 0.1 when drawn.
        colour = prediction.IsSlack() ? QColor(0, 0, 255) : QColor(255, 0, 0);
        level = known ? speed / maximum : 0.5f;
        if (!known || level < 0.05f) colour = QColor(255, 255, 0);
    }
    if (direction == 0xFFFF) {
        RenderSvgSymbol(painter, renderAssets, scaleFactor, JubCurrentDefaultRenderer(), QString());
        return -1;
    }
    // The direction is in degrees, the map's rotation in radians. Direction 10 on a map turned by
    // 30 degrees gives -20, which is brought to 340. Only one turn is added or taken off, enough
    // for a difference from -360 to 720.
    float rotation = (float)(direction - mapRotation * kDegreesPerRadian);
    if (rotation > 360) rotation -= 360;
    if (rotation < 0) rotation += 360;
    renderCurrent(painter, scaleFactor, colour, std::max(level, 0.1f), rotation, smallIcon);
    if (smallIcon || !known) return smallIcon ? -1 : speed;
    // Lays the number along the shaft without turning it upside down: for a rotation from 0 to
    // 360, q stays from -90 to 90. A rotation of 90 gives 0, 180 gives 90 and 200 gives -70.
    const float q = rotation > 180 ? rotation - 270 : rotation - 90;
    painter.rotate(q);
    const float value = JubSpeed::Convert(JubSpeedUnits_Knots, speedUnit, speed);
    // The converted speed is dressed up as metres and shown in metres, so that its digits come
    // through unchanged: 3.5 reads as 3.5. The speed returned below stays in knots.
    drawValue(painter, renderAssets, m_textureMapUuid, JubDepth::FromMeters(value), JubDepthUnits_Meters,
              value);
    painter.rotate(-q);
    return speed;
}

// Null means no options or an unusable size. A tide station that cannot be looked up still gets an
// image, a fully transparent one. The call also writes the id of the digit texture into
// renderItem, where RenderCurrent reads it.
JubQImagePtr JubRenderItem::RenderTideCurrentStation(QSharedPointer<JubRenderAssets> renderAssets,
                                                     JubRenderItem& renderItem,
                                                     const QSharedPointer<JubViewOptions>& viewOptions,
                                                     double mapRotation, int maxLevel) {
    if (!viewOptions) return JubQImagePtr();
    const bool tide = renderItem.m_featureType == JubFeatureTypes_TideStation;
    // With detailed stations switched on, the two limits make three bands: the default symbol up
    // to level 12, a small glyph from 13 to 15 and a large one from 16.
    const bool small = maxLevel < 16;
    const bool detailed = viewOptions->detailedTideStations() && maxLevel > 12;
    QSize size = TIDE_CURRENT_DEFAULT_SIZE;
    float scale = JubSensibleScale(viewOptions->symbolScaleFactor());
    if (detailed) {
        size = tide ? (small ? TIDE_SMALL_SIZE : TIDE_LARGE_SIZE)
                    : (small ? CURRENT_SMALL_SIZE : CURRENT_LARGE_SIZE);
        // The large glyph carries a number and follows the text scale; the small one follows the
        // symbol scale.
        scale = JubSensibleScale(small ? viewOptions->symbolScaleFactor() : viewOptions->textScaleFactor());
    }
    // Fractions of a pixel are cut off later: 18 at a scale of 1.25 is 22.5 and gives 22. The test
    // below is a negation so that NaN fails it too.
    const double w = scale * size.width(), h = scale * size.height();
    // A scale from the options that is not a sensible size makes no image.
    if (!(w >= 1 && h >= 1 && w <= 4096 && h <= 4096)) return JubQImagePtr();
    const JubPresentationPtr presentation =
        renderAssets ? renderAssets->presentation() : JubPresentationPtr();
    // Must come before the key is filled, since the key holds this id.
    if (detailed && presentation)
        renderItem.m_textureMapUuid =
            presentation->GetSoundingTextureUuid(presentation->GetDepthSoundingTextIndex(), scale, QColor());

    // Tide gauges (and default symbols) are kept by what they show; current arrows are drawn anew.
    TideGauge gauge;
    GlyphKey key;
    const bool keep = !detailed || tide;
    if (keep) {
        // Predicted once for both the key and the drawing, so that a clock moving on in between
        // cannot file an image under the wrong key.
        if (detailed) gauge = predictTide(renderItem, viewOptions->gpsDateTime());
        key.tide = tide, key.detailed = detailed, key.small = small;
        key.width = (int)w, key.height = (int)h, key.scale = scale;
        key.kind = gauge.kind, key.known = gauge.known, key.rising = gauge.rising,
        key.falling = gauge.falling;
        key.colour = gauge.colour.rgba(), key.level = gauge.level, key.millimetres = gauge.height.ToInt();
        key.units = viewOptions->depthUnits(), key.presentation = presentation.data();
        // A default symbol has no digits; leaving the id null lets items with different textures
        // share one image.
        if (detailed) key.texture = renderItem.m_textureMapUuid;
        // The returned copy shares its pixels with the kept image until one of them is written to,
        // so a caller that paints on it does not alter the cache.
        for (const GlyphCache::Kept& k : glyphCache().kept)
            if (!k.image.isNull() && k.key == key) return JubQImagePtr(new QImage(k.image));
    }

    JubQImagePtr image(new QImage((int)w, (int)h, QImage::Format_ARGB32));
    image->fill(Qt::transparent);
    QPainter painter(image.data());
    painter.translate(image->width() / 2, image->height() / 2);
    if (!detailed) {
        QSvgRenderer& renderer = tide ? JubTideDefaultRenderer() : JubCurrentDefaultRenderer();
        painter.scale(scale, scale);
        const QRect v = renderer.viewBox();
        // Places the view box around the origin, from -15 to 15 both ways, to agree with the move
        // to the middle of the image.
        renderer.render(&painter, QRectF(-v.width() / 2, -v.height() / 2, v.width(), v.height()));
    } else if (tide) {
        drawTide(painter, renderAssets, scale, small, viewOptions->depthUnits(), gauge,
                 renderItem.m_textureMapUuid);
    } else {
        renderItem.RenderCurrent(painter, renderAssets, scale, (float)mapRotation, small,
                                 viewOptions->speedUnits(), viewOptions->gpsDateTime());
    }
    // Painting has to be over before the image is copied into the cache.
    painter.end();
    if (keep) {
        GlyphCache& cache = glyphCache();
        cache.kept[cache.next] = GlyphCache::Kept{key, *image};
        cache.next = (cache.next + 1) % cache.kept.size();
    }
    return image;
}

}  // namespace JubLib

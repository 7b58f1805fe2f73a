/*
 * Draws chart points, lines and areas of one tile through a QPainter and works out where their
 * labels go. Coordinates are tile pixels, 0 to 256; label positions come out as fractions of the
 * tile. Lines and areas are built from chains: masked ones are neither stroked nor labelled, yet
 * still count for fills and bounds. The Render overloads with a pass number paint backgrounds in
 * pass 0 and foregrounds in pass 1, returning true once the feature is finished; the overloads
 * with JubEncRenderAssets draw everything in one call. Bounds and label positions are computed on
 * first need and kept in the geometry.
 */
#include "chartengine/render/jub_geometry.h"

#include <QtCore/QLineF>
#include <QtGui/QPaintEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

#include "chartengine/features/jub_feature.h"
#include "chartengine/features/jub_s52_symbology_assets.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

namespace {

// While set, it replaces the pass-based drawing of lines and areas; the overloads with
// JubEncRenderAssets do not consult it. It is a plain global without a lock, so it has to be set
// while no other thread renders.
JubGeometryRenderHook s_hook;

// Copies beyond this many along one segment cannot show in a tile; such a segment is stroked.
constexpr qreal kMaxSymbolsPerSegment = 65536;

// Tile pixels to tile fraction: 64 becomes 0.25. Multiplying by 1/256, a power of two, adds no
// rounding beyond that of the cast to float.
JubTilePointF fraction(QPointF p) {
    return {(double)((float)p.x() * (1.0f / 256.0f)), (double)((float)p.y() * (1.0f / 256.0f))};
}

// The end point moved away from its neighbour by length along the line through both.
QPointF extended(QPointF end, QPointF neighbour, qreal length) {
    // Worked example: end (0, 0), neighbour (3, 4) and length 10 give dx = -3, dy = -4 and norm 5,
    // so the end moves to (-6, -8), straight away from the neighbour.
    const float dx = (float)end.x() - (float)neighbour.x();
    const float dy = (float)end.y() - (float)neighbour.y();
    double x = end.x(), y = end.y();
    const double by = (float)length;
    // Coinciding points have no direction, and the general case below would divide by a norm of 0.
    if (dx == 0 && dy == 0) return end;
    // Lines along an axis move by exactly the length in one coordinate and leave the other
    // untouched, with no rounding from a square root.
    if (dx == 0)
        y += dy > 0 ? by : -by;
    else if (dy == 0)
        x += dx > 0 ? by : -by;
    else {
        const double norm = std::sqrt((double)dx * dx + (double)dy * dy);
        x += dx * by / norm;
        y += dy * by / norm;
    }
    return JubSinglePoint(x, y);
}

// A label position on the segment from start to end, turned so that text never reads upside down.
JubRenderPosition segmentPosition(QPointF start, QPointF end) {
    // The y difference is taken start minus end because tile y grows downwards, so a positive
    // angle is a rising line. atan2 gives -pi to pi, and the two folds bring that to the upright
    // half from -pi/2 to pi/2: a segment running straight left has angle pi and ends up with 0.
    // The divisor 512 in the result is 2 for the midpoint times 256 for the tile fraction.
    float angle = std::atan2((float)(start.y() - end.y()), (float)(end.x() - start.x()));
    if (angle < -(float)M_PI_2) angle += (float)M_PI;
    if (angle > (float)M_PI_2) angle -= (float)M_PI;
    // The midpoint in single precision, as the stored points are.
    return JubRenderPosition({JubSingle(start.x() + end.x()) / 512.0, JubSingle(start.y() + end.y()) / 512.0},
                             angle);
}

// Chains of no point or one point draw nothing here, so callers need no check of their own.
void strokeOpen(QPainter& painter, const QVector<QPointF>& points) {
    if (points.size() >= 2) painter.drawPolyline(points.constData(), points.size());
}

// The line drawn under a complex line's too short segments when the instruction brings no pen.
QPenPtr defaultComplexLinePen(double scaleFactor) {
    // A new pen on each call, so that dash offsets set on it by a caller reach no other line. Qt
    // measures dashes in pen widths, hence they grow with the scale as well.
    return QPenPtr(new QPen(QBrush(QColor(189, 62, 175), Qt::SolidPattern), (float)scaleFactor, Qt::DashLine,
                            Qt::SquareCap, Qt::BevelJoin));
}

QPenPtr solidPen(QColor colour) {
    return QPenPtr(
        new QPen(QBrush(colour, Qt::SolidPattern), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
}

// Scales an instruction's own pen for one call and puts its width back afterwards.
class ScaledPen {
public:
    // The width is changed in the shared pen itself, not in a copy, so each holder of that pen
    // sees the scaled width while this object lives. It must therefore be a named local that
    // outlasts the drawing. A null pen is accepted and makes both ends do nothing.
    ScaledPen(QPenPtr pen, double scaleFactor) : m_pen(pen), m_width(pen ? pen->widthF() : 0) {
        if (m_pen) m_pen->setWidthF(m_width * scaleFactor);
    }
    // Restoring in the destructor also covers a drawing call that throws; otherwise the next use
    // would scale an already scaled width.
    ~ScaledPen() {
        if (m_pen) m_pen->setWidthF(m_width);
    }

private:
    QPenPtr m_pen;
    qreal m_width;
};

// Sets the brush with its pattern's first pixel where the tile's place in the frame puts it on the
// output device, one pattern pixel on one device pixel in each direction (tile images are whole
// pixels wide and high, so the painter's scale may differ a little between x and y). The brush
// origin is a logical point: it is mapped back through the painter.
void setFrameAlignedBrush(QPainter& painter, const QBrush& brush, const QRect& viewBox,
                          const QSharedPointer<JubTileRenderAssets>& tile) {
    bool invertible = false;
    // The inverse is needed twice: its scale shrinks the pattern to device pixels, and it carries
    // the origin from device to logical coordinates.
    const QTransform back = painter.transform().inverted(&invertible);
    // Without a tile there is no place in the frame to align to. The box test also guarantees w
    // and h of at least 1 below, so the remainders never divide by zero; a null QRect has its
    // right one less than its left and is caught here.
    if (!tile || !invertible || viewBox.right() < viewBox.left() || viewBox.bottom() < viewBox.top()) {
        painter.setBrush(brush);
        return;
    }
    // QRect's right and bottom are the last pixels inside, hence the added 1.
    const int w = viewBox.right() - viewBox.left() + 1, h = viewBox.bottom() - viewBox.top() + 1;
    if (brush.style() == Qt::TexturePattern) {
        // The transform is set on a copy, since the brush passed in is used for other tiles and
        // scales too. At a painter scale of 2, back.m11() is 0.5, so one pattern pixel covers half
        // a logical unit, which is one device pixel.
        QBrush devicePixels(brush);
        devicePixels.setTransform(QTransform::fromScale(back.m11(), back.m22()));
        painter.setBrush(devicePixels);
    } else {
        painter.setBrush(brush);
    }
    // Example: a pattern 32 wide on a tile 300 pixels into the frame gives 300 % 32 = 12, so the
    // origin lies at device x -12 and the tile's first column shows pattern column 12. The
    // neighbouring tile continues from there without a seam.
    painter.setBrushOrigin(back.map(QPointF((double)-(tile->m_xOffset % w), (double)-(tile->m_yOffset % h))));
}

// The bare pointer holds no reference, so the options must be kept alive by their owner for as
// long as the result is used.
JubViewOptions* viewOf(const QSharedPointer<JubRenderAssets>& assets) {
    return assets ? assets->viewOptions().data() : nullptr;
}

// The assets must not be null. The result may be: with no presentation there is no background
// brush, and callers have to test for it.
QBrushPtr backgroundOf(const QSharedPointer<JubRenderAssets>& assets) {
    return assets->presentation() ? assets->presentation()->GetChartBackgroundBrush() : QBrushPtr();
}

// Truncation goes towards zero: 12.9 feet becomes 12 and -1.5 becomes -1. An invalid depth passes
// through unchanged rather than being turned into a number.
JubDepth wholeFeet(JubDepth d) {
    return d.IsValid() ? JubDepth::FromFeet(std::trunc(d.Feet())) : d;
}

void drawChainAsComplexLine(const JubChain& chain, QPainter& painter, const JubQImagePtr& image,
                            const QPenPtr& pen, double scaleFactor) {
    // A symbol of no width never ends a segment: such a line is stroked plain.
    if (!image || image->width() <= 0 || !(scaleFactor > 0)) {
        // The mask is tested here because strokeOpen() does not look at it; on the symbol path
        // below drawLines() makes the same test.
        if (chain.masked()) return;
        // With no pen given, Qt's default pen is used, a solid black one.
        painter.setPen(pen ? *pen : QPen());
        strokeOpen(painter, chain.m_points);
        return;
    }
    chain.drawLines(painter, image, pen, scaleFactor);
}

}  // namespace

namespace {

// The box of the chains' points, line extensions included.
void addChainBounds(const JubChain& chain, double& left, double& top, double& right, double& bottom) {
    // Without extensions the line is the chain's own points: read in place, not through a copy.
    const bool extended = chain.m_startExtension > 0 || chain.m_endExtension > 0;
    // Stays empty when there is no extension. Both choices in the loop's conditional are const
    // vectors of the same type, so it yields a reference and copies nothing.
    const QVector<QPointF> copy = extended ? chain.linePoints() : QVector<QPointF>();
    for (const QPointF& p : extended ? copy : chain.m_points) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
}

// The box starts out inverted, from plus to minus infinity. If no point was added, left is still
// greater than right and the result is a null rectangle, which fillInBands() takes as a box it
// cannot cut by.
QRectF boxOf(double left, double top, double right, double bottom) {
    return left <= right ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

}  // namespace

// The first point replaces all four infinities. The box is stored with m_boundsKnown although the
// method is const, so it describes the chains as they were at the time of this call.
QRectF JubLineGeometry::measureBounds() const {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const JubChain& chain : m_chains) addChainBounds(chain, left, top, right, bottom);
    m_bounds = boxOf(left, top, right, bottom);
    m_boundsKnown = true;
    return m_bounds;
}

// All rings are measured, not just the first, so the box covers whatever fill() can paint.
QRectF JubAreaGeometry::measureBounds() const {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const JubRing& ring : m_rings)
        for (const JubChain& chain : ring.m_chains) addChainBounds(chain, left, top, right, bottom);
    m_bounds = boxOf(left, top, right, bottom);
    m_boundsKnown = true;
    return m_bounds;
}

// An empty hook brings the normal drawing back.
void JubSetGeometryRenderHook(JubGeometryRenderHook hook) {
    s_hook = std::move(hook);
}

bool JubGeometryRenderHooked() {
    return (bool)s_hook;
}

// ---- chains and rings

const QVector<QPointF> JubChain::linePoints() const {
    // Written as "not greater than zero" so that a NaN extension counts as none.
    if (!(m_startExtension > 0) && !(m_endExtension > 0)) return m_points;
    QVector<QPointF> out = m_points;
    const int n = out.size();
    if (n < 2) return out;
    // Both directions are taken from the untouched m_points, so on a chain of two points the first
    // move cannot disturb the second: (0, 0) and (10, 0) with extensions of 5 become (-5, 0) and
    // (15, 0). Only the end points move and the number of points stays the same.
    if (m_startExtension > 0) out[0] = extended(m_points[0], m_points[1], m_startExtension);
    if (m_endExtension > 0) out[n - 1] = extended(m_points[n - 1], m_points[n - 2], m_endExtension);
    return out;
}

// Changes the pen it is given, so it has to run before that pen is handed to the painter, which
// takes its own copy.
void JubChain::useOffset(QPenPtr pen) const {
    if (!pen) return;
    // Qt turns a pen into a custom dash pen when its dash offset is set; a solid line is left out
    // so that it stays solid.
    if (pen->style() != Qt::SolidLine) pen->setDashOffset((float)m_startOffset);
    // A negative offset is moved on by one whole dash period, which leaves the picture the same:
    // with dashes of 4 and 2 the period is 6, and -2 becomes 4.
    if (pen->dashOffset() < 0) {
        qreal period = 0;
        for (qreal d : pen->dashPattern()) period += d;
        pen->setDashOffset(pen->dashOffset() + period);
    }
}

// Lays symbols along each segment separately, starting every segment with a fresh symbol. The
// image must not be null. Unlike plain stroking, a chain of fewer than two points is an error here
// and throws.
void JubChain::drawLines(QPainter& painter, JubQImagePtr image, QPenPtr defaultPen,
                         double scaleFactor) const {
    if (masked()) return;
    const QVector<QPointF> pts = linePoints();
    if (pts.size() < 2) throw JubException("Insufficient points");
    const float width = (float)(image->width() * scaleFactor);
    // Used for segments too short for a symbol. When no pen is given, those take whatever pen the
    // painter already has.
    if (defaultPen) painter.setPen(*defaultPen);
    const int last = pts.size() - 2;
    for (int i = 0; i <= last; i++) {
        qreal offset = 0;
        QLineF line(pts[i], pts[i + 1]);
        // Trimmed ends keep the phase the symbols have from the extended ends.
        if (i == 0 && m_startExtension > 0) {
            const QLineF toIntersect(m_points.first(), pts.first());
            const float length = (float)toIntersect.length();
            // Whole symbols are dropped from the far end of a long extension. With a symbol width
            // of 10 and an extension of 25, fmod leaves 5, so the segment starts 5 beyond the
            // stored point instead of 25; the two symbols removed do not shift the others.
            // Extensions of up to two widths are drawn in full.
            if (length > 2 * width) line.setP1(toIntersect.pointAt(std::fmod(length, width) / length));
        }
        if (i == last && m_endExtension > 0) {
            const QLineF toIntersect(m_points.last(), pts.last());
            const float length = (float)toIntersect.length();
            // The same trimming at the other end. On a chain of two points both ends of the one
            // segment may be trimmed.
            if (length > 2 * width) line.setP2(toIntersect.pointAt(std::fmod(length, width) / length));
        }
        // A segment shorter than one symbol gets a plain line instead of a cut symbol. Longer ones
        // may still end in a part of a symbol.
        if (line.length() >= width * (1 - offset))
            drawLines(painter, image, line, offset, scaleFactor);
        else
            painter.drawLine(line);
    }
}

// Draws the image repeatedly along one segment, cutting the last copy to fit. The offset is the
// share of the current symbol already drawn, from 0 up to but not including 1; it is written back
// so that a caller could carry it on.
void JubChain::drawLines(QPainter& painter, JubQImagePtr image, QLineF line, qreal& offset,
                         double scaleFactor) const {
    const double symbolWidth = image ? image->width() * scaleFactor : 0;
    if (!(symbolWidth > 0)) return;
    qreal wholeSymbols = line.length() / symbolWidth;
    // The negated comparison also catches NaN and infinity, for which the loop below would not
    // come to an end. It returns before save(), so save and restore stay paired.
    if (!(wholeSymbols <= kMaxSymbolsPerSegment)) {
        painter.drawLine(line);
        return;
    }
    const qreal halfHeight = scaleFactor * 0.5 * image->height();
    painter.save();
    painter.translate(line.p1());
    // QLineF measures angles counter-clockwise while QPainter::rotate turns clockwise, hence the
    // minus sign. Afterwards the x axis runs along the segment, with its start at 0.
    painter.rotate(-line.angle());
    qreal x = 0;
    while (wholeSymbols > 0) {
        // The section ends at the symbol's edge or the segment's end, whichever comes first. For
        // 2.5 symbols from offset 0 the sections are 1, 1 and 0.5. The last one takes all that is
        // left, so the count reaches exactly 0 and the loop stops.
        const qreal sectionSize = std::min(1 - offset, wholeSymbols);
        const QRectF source(image->width() * offset, 0, sectionSize * image->width(), image->height());
        // Half the height above the axis centres the symbol on the line.
        const QRectF target(x, -halfHeight, sectionSize * image->width() * scaleFactor,
                            image->height() * scaleFactor);
        painter.drawImage(target, *image, source);
        wholeSymbols -= sectionSize;
        offset += sectionSize;
        // Starts the next symbol. Left at 1, the next section would have no size and the loop
        // would make no progress.
        if (offset >= 1) offset = 0;
        x += sectionSize * image->width() * scaleFactor;
    }
    painter.restore();
}

const QPolygonF JubRing::toQPolygonF() const {
    // A ring of one chain is that chain's points, shared rather than copied.
    if (m_chains.size() == 1) return QPolygonF(m_chains.front().m_points);
    QPolygonF polygon;
    qsizetype total = 0;
    // An upper bound, since the joints between chains are counted twice: chains of 5 and 4 points
    // reserve 9 places and fill 8.
    for (const JubChain& chain : m_chains) total += chain.m_points.size();
    polygon.reserve(total);
    bool first = true;
    for (const JubChain& chain : m_chains) {
        // Each chain begins at the point where the one before it ended, so that first point is
        // skipped. The flag falls only after a chain that has points, so an empty chain at the
        // front does not cost the next one its first point. Line extensions are not included, as
        // they belong to strokes and not to the outline.
        for (int i = first ? 0 : 1; i < chain.m_points.size(); i++) polygon.append(chain.m_points[i]);
        if (!chain.m_points.isEmpty()) first = false;
    }
    return polygon;
}

void JubRing::useOffsetForChains(QPenPtr pen) const {
    if (!pen || pen->style() == Qt::SolidLine) return;
    for (const JubChain& chain : m_chains) chain.useOffset(pen);
}

// ---- points and soundings

bool JubPointGeometry::Render(QPainter&, double, const QSharedPointer<JubRenderAssets>&,
                              const QSharedPointer<JubFeature>&, const QSharedPointer<JubTileRenderAssets>&,
                              const QSharedPointer<JubContext>&, int) const {
    // Throws whatever the arguments are; points can be drawn only through the overload that takes
    // JubEncRenderAssets.
    throw JubNotImplementedException("Not implemented for JubPointGeometry::Render()");
}

bool JubPointGeometry::Render(QPainter& painter, double, QSharedPointer<JubEncRenderAssets> encRenderAssets,
                              QSharedPointer<JubFeature> feature, QSharedPointer<JubTileRenderAssets>,
                              QSharedPointer<JubContext>) const {
    // Having nothing to draw counts as finished, not as a failure.
    if (!feature || !encRenderAssets || !encRenderAssets->hasAreaImage() || m_points.isEmpty()) return true;
    // Only the first point gets the image. Qt puts the image's top left corner on it, and the
    // scale factor is not applied.
    painter.drawImage(m_points.first(), *encRenderAssets->GetAreaImage());
    return true;
}

// Gives one position without building the whole list; the conversion is the same as in
// GetRenderPositions().
JubRenderPosition JubPointGeometry::renderPositionAt(size_t index) const {
    return JubRenderPosition(fraction(at(index)), 0.0f);
}

JubRenderPositionVectorPtr JubPointGeometry::GetRenderPositions() const {
    if (!m_renderPositions) {
        // The list and its count in one allocation: every named point of a tile makes one.
        const JubRenderPositionVectorPtr positions = JubRenderPositionVectorPtr::create();
        positions->reserve(m_points.size());
        for (const QPointF& p : m_points) positions->append(JubRenderPosition(fraction(p), 0.0f));
        // Stored only once it is complete, so an exception on the way leaves no half-filled list
        // behind. Later calls return this same list, and a caller that changes it changes it for
        // everyone.
        m_renderPositions = positions;
    }
    return m_renderPositions;
}

JubRenderPositionVectorPtr JubSoundingGeometry::GetRenderPositions() const {
    if (!m_renderPositions) {
        JubRenderPositionVectorPtr positions(new QList<JubRenderPosition>);
        positions->reserve(m_soundings.size());
        // One position per sounding in the same order, so an index into this list is also an index
        // into m_soundings.
        for (const JubSounding& s : m_soundings)
            positions->append(JubRenderPosition(fraction(s.position()), 0.0f));
        m_renderPositions = positions;
    }
    return m_renderPositions;
}

// ---- lines

bool shouldDrawContour(QSharedPointer<JubFeature> feature, QSharedPointer<JubViewOptions> viewOptions) {
    // A missing feature or missing options means the contour is not drawn.
    return feature && viewOptions && feature->shouldDrawContour(viewOptions);
}

// The pen must not be null. The offset goes in before setPen() because the painter keeps a copy
// and would miss a later change. Strokes use the stored points, without the extensions that only
// symbol lines have.
void JubLineGeometry::strokeChains(QPainter& painter, const QPenPtr& pen) const {
    for (const JubChain& chain : m_chains) {
        if (chain.masked()) continue;
        chain.useOffset(pen);
        painter.setPen(*pen);
        strokeOpen(painter, chain.m_points);
    }
}

// Sorts out whether the line is shown, then which pen it takes, then how the view recolours it.
// The early exits return true so that no further pass is asked for.
bool JubLineGeometry::Render(QPainter& painter, double scaleFactor,
                             const QSharedPointer<JubRenderAssets>& renderAssets,
                             const QSharedPointer<JubFeature>& feature,
                             const QSharedPointer<JubTileRenderAssets>&,
                             const QSharedPointer<JubContext>& context, int pass) const {
    // Comes before the null checks, so a hook is called even without assets or a feature.
    if (s_hook) return s_hook(*this, painter, scaleFactor, pass);
    if (!renderAssets || !feature) return true;
    const QSharedPointer<JubViewOptions> view = renderAssets->viewOptions();
    const JubFeatureTypes type = feature->featureType();
    const bool encContour = feature->hasEncDepthContours();
    const bool contour =
        type == JubFeatureTypes_TarnmarkContour || type == JubFeatureTypes_ENC_DEPCNT || encContour;
    // A contour without view options is not drawn. From here on, contour being true implies that
    // view is set.
    if (contour && (!view || !view->GetContourLinesVisibility() || !shouldDrawContour(feature, view)))
        return true;
    // Internal boundaries of HD data appear only when the view both uses fishing boundaries and
    // has the HD depth source switched on.
    if (feature->hasHDDepthSource() && type == JubFeatureTypes_InternalBoundary &&
        !(view && view->useFishingBoundaries() && (view->getDepthSources() & JubDepthSource_HD)))
        return true;

    QPenPtr pen;
    if (encContour) {
        // Width 0 is Qt's cosmetic pen, one device pixel at any scale. The white is only a start:
        // the recolouring below always runs for these contours, and white remains only when
        // colouring by depth finds no brush.
        pen.reset(new QPen(QBrush(Qt::white, Qt::SolidPattern), 0));
    } else if (type == JubFeatureTypes_ENC_DEPCNT) {
        pen = JubS52SymbologyAssets::instance()->DefaultContourPen(renderAssets);
    } else {
        const Int32 index = feature->lineDefinitionIndex();
        if (index < 0) return true;
        if (pass == 0) {
            pen = renderAssets->GetBackgroundPen(index, (float)scaleFactor);
            // With no background to paint, pass 0 looks ahead: if there is no foreground pen
            // either, the line is finished and true is returned; otherwise false asks for pass 1.
            if (!pen) return !renderAssets->GetPen(index, (float)scaleFactor);
        } else if (pass == 1) {
            pen = renderAssets->GetPen(index, (float)scaleFactor);
            if (!pen) return true;
        } else {
            return true;
        }
    }
    if (!pen) return true;

    if ((type == JubFeatureTypes_DepthContour || contour) && view) {
        // Colour and width are changed on a copy, because the pen may come from the render assets,
        // where other lines use it too.
        pen.reset(new QPen(*pen));
        if (view->contourLinesColorByDepth() && type != JubFeatureTypes_DepthContour) {
            // The view's offset is added to every depth before the lookup, so that lines take
            // their colours from the same shifted depths as the areas.
            const JubDepth offset = view->offset();
            JubDepth depth;
            if (feature->hasDepth()) {
                try {
                    // If this throws, depth remains the empty value that IsValid() turns down, and
                    // the line falls back to its depth range or keeps the pen's colour.
                    depth = JubDepth::FromMeters(feature->depth()) + offset;
                } catch (const JubException&) {
                }
            } else if (feature->hasJubDepth()) {
                depth = feature->jubDepth() + offset;
            }
            const JubDepth shallow =
                feature->hasJubShallowDepth() ? feature->jubShallowDepth() + offset : JubDepth();
            const JubDepth deep = feature->hasJubDeepDepth() ? feature->jubDeepDepth() + offset : JubDepth();
            QBrushPtr brush;
            // A full range is preferred to a single depth. A single depth is looked up as a range
            // whose two ends are equal.
            if (shallow.IsValid() && deep.IsValid())
                brush = renderAssets->GetDepthBrush(shallow, deep, true);
            else if (depth.IsValid())
                brush = renderAssets->GetDepthBrush(depth, depth, true);
            if (brush) pen->setColor(brush->color());
        } else {
            pen->setColor(view->contourLinesColor());
        }
        // The safety contour stands out: twice as wide, in the chart's safety-contour colour.
        if (context && feature->isDepthContour() && context->safetyContour().IsValid() &&
            feature->contourDepth() + view->offset() == context->safetyContour()) {
            // The floor of 2 matters for thin pens: a cosmetic width of 0 becomes 2 and not 0, 0.5
            // also becomes 2, and 1.5 becomes 3.
            pen->setWidthF(std::max(2.0, 2 * pen->widthF()));
            QColor safety;
            const JubPresentationPtr presentation = renderAssets->presentation();
            // Without a presentation, or if it does not know the colour, the contour keeps the
            // colour chosen above and only its width marks it.
            if (presentation && presentation->EncColour("DEPSC", safety)) pen->setColor(safety);
        }
    }
    strokeChains(painter, pen);
    return pass == 1;
}

// Takes the first that is available: the instruction's line image, the instruction's pen, or the
// pen of the feature's line definition.
bool JubLineGeometry::Render(QPainter& painter, double scaleFactor, QSharedPointer<JubEncRenderAssets> enc,
                             QSharedPointer<JubFeature> feature, QSharedPointer<JubTileRenderAssets>,
                             QSharedPointer<JubContext>) const {
    if (!enc || !feature) return true;
    const Int32 index = feature->lineDefinitionIndex();
    if (index < 0 && !enc->hasPen() && !enc->hasLineImage()) return true;
    if (enc->hasLineImage()) {
        const QPenPtr pen = enc->hasPen() ? enc->GetPen() : defaultComplexLinePen(scaleFactor);
        for (const JubChain& chain : m_chains)
            drawChainAsComplexLine(chain, painter, enc->GetLineImage(), pen, scaleFactor);
        return true;
    }
    if (enc->hasPen()) {
        // Works only if GetPen() hands out the same pen object in both calls, as the width is
        // scaled in the object and not passed on.
        const ScaledPen scaled(enc->GetPen(), scaleFactor);
        strokeChains(painter, enc->GetPen());
        return true;
    }
    // The index is not negative here: a line without a definition, pen or image has already left
    // above.
    const QPenPtr pen = enc->GetPen(index, (float)scaleFactor);
    if (pen) strokeChains(painter, pen);
    return true;
}

// Puts one label on the middle segment of the first unmasked chain that has a segment. The new
// list is set before the search, so a line with no place for a label keeps an empty list and is
// not searched again.
void JubLineGeometry::createRenderPositions() const {
    m_renderPositions.reset(new QList<JubRenderPosition>);
    for (const JubChain& chain : m_chains) {
        if (chain.masked()) continue;
        const QVector<QPointF> points = chain.linePoints();
        if (points.size() < 2) continue;
        // The middle by number of segments, not by length: 6 points have 5 segments, and (6 - 1) /
        // 2 = 2 picks the third.
        const int start = (points.size() - 1) / 2;
        m_renderPositions->append(segmentPosition(points[start], points[start + 1]));
        return;
    }
}

JubRenderPositionVectorPtr JubLineGeometry::GetRenderPositions() const {
    if (!m_renderPositions) createRenderPositions();
    return m_renderPositions;
}

// Offers several places for a contour's label, those of the chain with the most points first. The
// result is built anew on each call and is not kept with the render positions.
JubRenderPositionVectorPtr JubLineGeometry::CreateContourLinePossibilities() const {
    int longest = -1, second = -1, longestCount = 0;
    for (size_t i = 0; i < m_chains.size(); i++) {
        if (m_chains[i].masked()) continue;
        if (m_chains[i].count() > longestCount) {
            // Second is the chain that led until now: with counts of 5, 9 and 7 the leader is the
            // one with 9 and second the one with 5. On equal counts the earlier chain stays in the
            // lead. With a single leader second remains -1, which AddContourLinePossibilities()
            // ignores.
            second = longest;
            longest = (int)i;
            longestCount = m_chains[i].count();
        }
    }
    JubRenderPositionVectorPtr result(new QList<JubRenderPosition>);
    AddContourLinePossibilities(longest, result);
    AddContourLinePossibilities(second, result);
    return result;
}

void JubLineGeometry::AddContourLinePossibilities(int chainIndex, JubRenderPositionVectorPtr result) const {
    if (chainIndex < 0 || chainIndex >= (int)m_chains.size()) return;
    const int n = m_chains[(size_t)chainIndex].count();
    if (n <= 2) return;
    // The middle comes first, then places to either side of it: 16 points give indices 8, 6 and
    // 10, while 8 points give 4, 3 and 5. With 3 or 4 points there is room for the middle only,
    // and with 2 or fewer for none.
    AddContourLinePossibility(chainIndex, n / 2, result);
    if (n > 8) {
        AddContourLinePossibility(chainIndex, 3 * n / 8, result);
        AddContourLinePossibility(chainIndex, 5 * n / 8, result);
    } else if (n > 4) {
        AddContourLinePossibility(chainIndex, n / 2 - 1, result);
        AddContourLinePossibility(chainIndex, n / 2 + 1, result);
    }
}

void JubLineGeometry::AddContourLinePossibility(int chainIndex, int pointIndex,
                                                JubRenderPositionVectorPtr result) const {
    const JubChain& chain = m_chains.at((size_t)chainIndex);
    // The position lies on the segment to the next point, so the chain's last point cannot start
    // one.
    if (pointIndex < 0 || pointIndex + 1 >= chain.count()) return;
    result->append(segmentPosition(chain.m_points[pointIndex], chain.m_points[pointIndex + 1]));
}

// ---- areas

QPainterPath JubAreaGeometry::path() const {
    // A QPainterPath fills by the odd-even rule unless told otherwise, so a ring inside another
    // one becomes a hole whichever way it runs.
    QPainterPath path;
    for (const JubRing& ring : m_rings) path.addPolygon(ring.toQPolygonF());
    return path;
}

namespace {

// Qt's raster engine hands a fill of 96 span rows or more to its own pool of threads, a wake-up
// for every 64 rows; on a tile of a few hundred rows the wake-ups cost more than the fill. Such a
// fill is drawn in bands of whole device rows instead, each clipped to its band: the bands part
// no pixel and leave none out, so the picture is the same.
constexpr int kBandRows = 64, kPooledRows = 96;

// An area well under the rows Qt hands to its threads, told by the transform's scale alone.
bool wellUnderPooledRows(const QRectF& bounds, bool scaleOnly, double yScale) {
    // The 8 rows are a margin for pens and rounding. A box 40 high at scale 2 gives 80 + 8 = 88
    // and passes; one 44 high gives 96 and does not. With rotation or shear the height alone says
    // too little, so those are turned down.
    return scaleOnly && bounds.height() * yScale + 8 < kPooledRows;
}

// Calls fill once, or once per band, so it must draw the same picture each time and not depend on
// state left by an earlier call. The caller sets pen and brush beforehand.
template <typename Fill>
void fillInBands(QPainter& painter, const QRectF& bounds, Fill&& fill) {
    const QPaintDevice* device = painter.device();
    if (!device || bounds.isNull() || !bounds.isValid()) {
        fill();
        return;
    }
    const QTransform toDevice = painter.worldTransform();
    // An area well under those rows is filled at once.
    if (wellUnderPooledRows(bounds, toDevice.type() <= QTransform::TxScale, std::fabs(toDevice.m22()))) {
        fill();
        return;
    }
    // Two rows more each side: a pen or the rasteriser's rounding may reach past the outline. Cut
    // to the device before whole pixels are taken: an outline can lie far beyond the int range.
    QRectF reach = toDevice.mapRect(bounds).adjusted(-2, -2, 2, 2) & QRectF(0, 0, device->width(), device->height());
    const bool clipped = painter.hasClipping();
    // Qt reports the clip's box in logical coordinates, so it is mapped to the device before the
    // two are combined. Rows outside the clip then need no bands.
    if (clipped) reach &= toDevice.mapRect(painter.clipBoundingRect()).adjusted(-1, -1, 1, 1);
    // Values that are not finite cannot become whole pixels. They lead to an empty QRect of height
    // 0, and so to the single plain fill below.
    const bool finite = std::isfinite(reach.left()) && std::isfinite(reach.top()) &&
                        std::isfinite(reach.width()) && std::isfinite(reach.height());
    const QRect rows = finite && !reach.isEmpty() ? reach.toAlignedRect() : QRect();
    if (rows.height() < kPooledRows) {
        fill();
        return;
    }
    // Bottom is the last row inside, hence the added 1. Rows 0 to 199 give bands starting at 0,
    // 64, 128 and 192, the last of them 8 rows high.
    for (int top = rows.top(); top <= rows.bottom(); top += kBandRows) {
        const QRect band(rows.left(), top, rows.width(), std::min(kBandRows, rows.bottom() + 1 - top));
        painter.save();
        // The band in device pixels: set with no transform, the clip keeps to whole rows.
        painter.setWorldTransform(QTransform());
        // An existing clip is narrowed, not replaced, or the fill would spill out of it. The save
        // and restore around each band take the clip off again; without them the second band would
        // be cut with the first and nothing would be left.
        painter.setClipRect(band, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        // The fill draws in logical coordinates, so the transform has to be back before it runs.
        painter.setWorldTransform(toDevice);
        fill();
        painter.restore();
    }
}

}  // namespace

// Uses the painter's current pen and brush. Several rings need a path for their holes; a single
// ring goes the cheaper way as a polygon, with the same odd-even rule.
void JubAreaGeometry::fill(QPainter& painter) const {
    if (m_rings.size() != 1) {
        const QPainterPath area = path();
        fillInBands(painter, bounds(), [&] { painter.drawPath(area); });
        return;
    }
    // A ring of one chain is drawn from the chain's own points: no counted copy of them.
    const JubInlineVector<JubChain>& chains = m_rings.front().m_chains;
    if (chains.size() == 1) {
        const QVector<QPointF>& points = chains.front().m_points;
        fillInBands(painter, bounds(),
                    [&] { painter.drawPolygon(points.constData(), (int)points.size(), Qt::OddEvenFill); });
        return;
    }
    // A ring of several chains is joined once, ahead of the bands, and not again for each of them.
    const QPolygonF ring = m_rings.front().toQPolygonF();
    fillInBands(painter, bounds(), [&] { painter.drawPolygon(ring, Qt::OddEvenFill); });
}

// Notes the painter's device and scale once, so that many areas can be tested without asking
// again. It holds only while the painter keeps that device and transform.
JubAreaGeometry::FillPlace::FillPlace(const QPainter& painter) : device(painter.device()) {
    const QTransform& toDevice = painter.worldTransform();
    scaleOnly = toDevice.type() <= QTransform::TxScale;
    yScale = std::fabs(toDevice.m22());
    const QPaintEngine* engine = painter.paintEngine();
    raster = engine && engine->type() == QPaintEngine::Raster;
}

// Tells whether the area is a plain upright rectangle small enough to be filled in one go; it
// draws nothing, and rect is written only when the result is true. The points (10, 10), (50, 10),
// (50, 30), (10, 30) give the box from (10, 10) to (50, 30).
bool JubAreaGeometry::rectangleToFill(const FillPlace& place, QRectF& rect) const {
    if (!place.device || m_rings.size() != 1 || m_rings.front().m_chains.size() != 1) return false;
    const QVector<QPointF>& points = m_rings.front().m_chains.front().m_points;
    const qsizetype n = points.size();
    if (n != 4 && n != 5) return false;
    // Exact comparisons, as the engine makes them: QPointF's own are fuzzy.
    const QPointF* p = points.constData();
    // A fifth point is accepted only if it closes the ring by repeating the first.
    if (n == 5 && !(p[4].x() == p[0].x() && p[4].y() == p[0].y())) return false;
    // Matches just one order of corners: top left, top right, bottom right, bottom left. Other
    // orders return false and are left to the general fill. The strict comparisons also turn down
    // rectangles without width or height, and NaN.
    if (!(p[0].x() == p[3].x() && p[1].x() == p[2].x() && p[0].y() == p[1].y() && p[2].y() == p[3].y() &&
          p[0].x() < p[2].x() && p[0].y() < p[2].y()))
        return false;
    // The box of such points is the rectangle: what fill() would find well under the pooled rows.
    const QRectF box(p[0], p[2]);
    if (!wellUnderPooledRows(box, place.scaleOnly, place.yScale)) return false;
    rect = box;
    return true;
}

void JubAreaGeometry::fill(QPainter& painter, const FillPlace& place) const {
    // The area well under the rows that fillInBands cuts, as it tells them.
    if (m_rings.size() == 1 && m_rings.front().m_chains.size() == 1 && place.device) {
        const QRectF box = bounds();
        // Makes the choice fillInBands() would make, but from the noted scale. Whatever does not
        // fit here goes through the full fill, which asks the painter itself.
        if (!box.isNull() && box.isValid() && wellUnderPooledRows(box, place.scaleOnly, place.yScale)) {
            const QVector<QPointF>& points = m_rings.front().m_chains.front().m_points;
            painter.drawPolygon(points.constData(), (int)points.size(), Qt::OddEvenFill);
            return;
        }
    }
    fill(painter);
}

// Without offsets the pen is set once and each chain starts its dashes at the pen's own offset.
// With them the pen is changed and set again for every chain. The pen must not be null.
void JubAreaGeometry::strokeChains(QPainter& painter, const QPenPtr& pen, bool withOffsets) const {
    if (!withOffsets) painter.setPen(*pen);
    for (const JubRing& ring : m_rings)
        for (const JubChain& chain : ring.m_chains) {
            if (chain.masked()) continue;
            if (withOffsets) {
                chain.useOffset(pen);
                painter.setPen(*pen);
            }
            strokeOpen(painter, chain.m_points);
        }
}

void JubAreaGeometry::useOffsetForChains(QPenPtr pen) const {
    for (const JubRing& ring : m_rings) ring.useOffsetForChains(pen);
}

// The painter is touched only when the answer is Fill; otherwise its brush and pen stay as they
// were and the caller must not fill.
JubAreaGeometry::FillStyle JubAreaGeometry::setFillStyle(QPainter& painter,
                                                         const QSharedPointer<JubRenderAssets>& renderAssets,
                                                         const JubFeature* feature) {
    const FillChoice choice = fillChoice(renderAssets, feature);
    if (choice.style != FillStyle::Fill) return choice.style;
    static const QPen noPen(Qt::NoPen);
    painter.setBrush(*choice.brush);
    // Without a seam pen the outline has to be switched off explicitly, or the painter's previous
    // pen would be drawn around the area.
    painter.setPen(choice.pen ? *choice.pen : noPen);
    return FillStyle::Fill;
}

// Picks brush and outline without touching a painter. Areas with both depths are shaded by the
// view; the rest take the brush of their area definition. Neither the assets nor the feature may
// be null.
JubAreaGeometry::FillChoice JubAreaGeometry::fillChoice(const QSharedPointer<JubRenderAssets>& renderAssets,
                                                        const JubFeature* feature) {
    FillChoice choice;
    const JubViewOptions* view = viewOf(renderAssets);
    const Int32 sources = view ? view->getDepthSources() : 0;
    QPenPtr fillPen;
    QBrushPtr brush;
    if (feature->hasJubShallowDepth() && feature->hasJubDeepDepth()) {
        bool shade = true;
        if (feature->hasHDDepthSource() && !(sources & JubDepthSource_HD)) {
            if (sources & JubDepthSource_ENC) {
                // Stop is stronger than NoFill: Render() then leaves out the outline too. It
                // applies to HD areas when HD is switched off but ENC is on; with both off the
                // area gets the chart background.
                choice.style = FillStyle::Stop;
                return choice;
            }
            brush = backgroundOf(renderAssets);
            shade = false;
        }
        const JubDepth offset = view ? view->offset() : JubDepth(0);
        JubDepth shallow = feature->jubShallowDepth() + offset, deep = feature->jubDeepDepth() + offset;
        // Cut to whole feet after the offset is added, so the lookup sees the shifted depth: 5.5
        // feet with an offset of 0.7 counts as 6.
        if (renderAssets->getDepthUnits() == JubDepthUnits_Feet) {
            shallow = wholeFeet(shallow);
            deep = wholeFeet(deep);
        }
        if (shade &&
            (feature->featureType() == JubFeatureTypes_ENC_DEPARE ||
             feature->EncObjl() == JubEncObjl_DEPARE) &&
            !(sources & JubDepthSource_ENC)) {
            // Areas of ENC depth data while that source is off: land colour if they reach above
            // zero depth, background otherwise. With no view, sources is 0 and this branch can be
            // reached, hence the test of view.
            brush = shallow < 0 && view ? view->landaBrush() : backgroundOf(renderAssets);
            shade = false;
        }
        if (shade) {
            // Looks up the bands of equal thickness on either side: for 5 to 10 the span is 5, and
            // the neighbours are 0 to 5 and 10 to 15.
            const JubDepth span = deep - shallow;
            const QBrushPtr shallower = renderAssets->GetDepthBrush(shallow - span, deep - span, false);
            const QBrushPtr deeper = renderAssets->GetDepthBrush(shallow + span, deep + span, false);
            brush = renderAssets->GetDepthBrush(shallow, deep, false);
            if (brush) {
                // Inside a run of equally shaded bands the seams are painted over in the shade.
                const bool internalArea = shallower && deeper && shallower->color() == brush->color() &&
                                          deeper->color() == brush->color();
                // The offset is taken off again for this test, so a band that starts at zero in
                // the data gets no seam pen, however the view is shifted.
                if (internalArea && !(shallow - offset == JubDepth(0))) fillPen = solidPen(brush->color());
            } else {
                brush = backgroundOf(renderAssets);
                // The same for bands without a shade: if both neighbours have none either, the
                // seam is covered in the background colour.
                if (!shallower && !deeper && brush) fillPen = solidPen(brush->color());
            }
        }
    }
    // Most areas take their definition's brush as it is: no counted copy of it.
    choice.brush = brush ? brush.data() : renderAssets->GetBrush(feature->areaDefinitionIndex()).data();
    // Without any brush there is nothing to fill, but the outline can still be drawn.
    if (!choice.brush) return choice;
    choice.style = FillStyle::Fill;
    choice.pen = std::move(fillPen);
    // Keeps a brush found above alive, as choice.brush is only a bare pointer to it. A brush from
    // the area definition is not kept here, so the render assets must outlive the choice.
    choice.kept = std::move(brush);
    return choice;
}

// Pass 0 fills the area and strokes the background line; the foreground line waits for pass 1, so
// that fills and backgrounds of other features do not cover it.
bool JubAreaGeometry::Render(QPainter& painter, double scaleFactor,
                             const QSharedPointer<JubRenderAssets>& renderAssets,
                             const QSharedPointer<JubFeature>& feature,
                             const QSharedPointer<JubTileRenderAssets>&, const QSharedPointer<JubContext>&,
                             int pass) const {
    if (s_hook) return s_hook(*this, painter, scaleFactor, pass);
    if (!feature || !renderAssets) return true;
    if (feature->areaDefinitionIndex() >= 0 && pass == 0) {
        switch (setFillStyle(painter, renderAssets, feature.data())) {
            case FillStyle::Stop:
                return true;
            case FillStyle::Fill:
                fill(painter);
                break;
            case FillStyle::NoFill:
                break;
        }
    }

    const Int32 line = feature->lineDefinitionIndex();
    if (line < 0) return true;
    const QPenPtr background = renderAssets->GetBackgroundPen(line, (float)scaleFactor);
    const QPenPtr foreground = renderAssets->GetPen(line, (float)scaleFactor);
    painter.setBrush(Qt::NoBrush);
    // Drawn without chain offsets, unlike the foreground below.
    if (background && pass == 0) strokeChains(painter, background, false);
    if (!foreground) return true;
    // The one place that asks for another pass: there is a foreground line, and it belongs to pass
    // 1.
    if (pass == 0) return false;
    strokeChains(painter, foreground, true);
    return true;
}

// Paints a base fill, an overlay on top of it, and last the outline. Which brush plays which part
// depends on the depths the feature has and on whether the ENC depth source is on.
bool JubAreaGeometry::Render(QPainter& painter, double scaleFactor, QSharedPointer<JubEncRenderAssets> enc,
                             QSharedPointer<JubFeature> feature,
                             QSharedPointer<JubTileRenderAssets> tileRenderAssets,
                             QSharedPointer<JubContext>) const {
    if (!feature || !enc) return true;
    if (feature->areaDefinitionIndex() >= 0 || enc->hasBrush()) {
        const JubViewOptions* view = viewOf(enc->GetRenderAssets());
        const Int32 sources = view ? view->getDepthSources() : 0;
        QBrushPtr overlay = enc->overlayBrush();
        bool useOverlay = !overlay.isNull();
        // With the ENC source on, an overlay stands in as the base until the depths below provide
        // a shade.
        QBrushPtr base = overlay && (sources & JubDepthSource_ENC) ? overlay : enc->GetBrush();
        if (enc->fillDecided()) {
            // When the fill is already decided, the instruction's own brush is the base and the
            // depths are not looked at.
            base = enc->GetBrush();
        } else if (sources & JubDepthSource_ENC) {
            // The view is set here: sources can only be other than 0 when it came from a view.
            const JubDepth offset = view->offset();
            if (feature->hasJubShallowDepth() && feature->hasJubDeepDepth()) {
                base =
                    enc->GetDepthBrush(feature->jubShallowDepth() + offset, feature->jubDeepDepth() + offset);
                // Where the view has no shade of its own for the area, or only the land colour of
                // drying ground, the instruction's fill (the intertidal colour) shows.
                if ((!base || base == view->landaBrush()) && enc->hasBrush()) base = enc->GetBrush();
            } else if (feature->hasJubShallowDepth()) {
                // A colour or pattern over the shade of its one depth.
                overlay = base;
                // The brush chosen so far moves up to become the overlay, making room below for
                // the depth shade. This must happen before base is overwritten.
                useOverlay = !base.isNull();
                const JubDepth d = feature->jubShallowDepth() + offset;
                base = enc->GetDepthBrush(d, d);
            }
        }
        // Built once and used by both fills.
        const QPainterPath area = path();
        if (base) {
            setFrameAlignedBrush(painter, *base, enc->viewBox(), tileRenderAssets);
            painter.setPen(Qt::NoPen);
            fillInBands(painter, bounds(), [&] { painter.drawPath(area); });
        }
        if (useOverlay && overlay) {
            // The overlay is aligned by its own view box, since its pattern may repeat at another
            // size than the base's.
            setFrameAlignedBrush(painter, *overlay, enc->overlayViewBox(), tileRenderAssets);
            painter.setPen(Qt::NoPen);
            fillInBands(painter, bounds(), [&] { painter.drawPath(area); });
        }
    }
    const Int32 line = feature->lineDefinitionIndex();
    // From here the outline follows the same order of choice as a line's: image, instruction's
    // pen, definition's pen. Past the image and pen cases the line index is sure to be valid.
    if (line < 0 && !enc->hasPen() && !enc->hasLineImage()) return true;
    painter.setBrush(Qt::NoBrush);
    if (enc->hasLineImage()) {
        const QPenPtr pen = enc->hasPen() ? enc->GetPen() : defaultComplexLinePen(scaleFactor);
        for (const JubRing& ring : m_rings)
            for (const JubChain& chain : ring.m_chains)
                drawChainAsComplexLine(chain, painter, enc->GetLineImage(), pen, scaleFactor);
        return true;
    }
    if (enc->hasPen()) {
        const ScaledPen scaled(enc->GetPen(), scaleFactor);
        strokeChains(painter, enc->GetPen(), true);
        return true;
    }
    const QPenPtr pen = enc->GetPen(line, (float)scaleFactor);
    if (pen) strokeChains(painter, pen, true);
    return true;
}

// The comparisons are strict, so a single point at exactly 0 or 256 makes the answer false. An
// area without rings is not inside either.
bool JubAreaGeometry::liesInsideTile() const {
    // Areas are cut at the tile's square; a part that goes on elsewhere has points on its edge.
    for (const JubRing& ring : m_rings)
        for (const JubChain& chain : ring.m_chains)
            for (const QPointF& p : chain.m_points)
                if (!(p.x() > 0 && p.x() < 256 && p.y() > 0 && p.y() < 256)) return false;
    return !m_rings.empty();
}

// Finds the centroid of the first ring by the shoelace formula; holes are not taken off. Edges are
// summed chain by chain, which is complete because neighbouring chains share their joint point.
void JubAreaGeometry::createRenderPositions(bool forceCreation) const {
    m_renderPositions.reset(new QList<JubRenderPosition>);
    if (m_rings.empty()) return;
    double signedArea = 0, xSum = 0, ySum = 0;
    for (const JubChain& chain : m_rings.front().m_chains)
        for (int i = 0; i + 1 < chain.m_points.size(); i++) {
            const QPointF pi = chain.m_points[i], pip = chain.m_points[i + 1];
            // Twice the signed area of the triangle from the origin to this edge. With y pointing
            // down, a ring that runs clockwise on screen adds up to a positive area.
            const float j = (float)pi.x() * (float)pip.y() - (float)pip.x() * (float)pi.y();
            signedArea += j / 2.0;
            xSum += (double)j * ((float)pi.x() + (float)pip.x());
            ySum += (double)j * ((float)pi.y() + (float)pip.y());
        }
    // A forced centroid of a ring without area has no position.
    if (!(signedArea > 32768.0 || (forceCreation && signedArea != 0))) return;
    // Unforced, only an area above 32768 gets here, half of the 256 by 256 tile. Forced, a
    // negative area is fine too, because the sums carry the same sign and it cancels. The square
    // from (0, 0) to (10, 10) has area 100 and xSum 3000, so x = 3000 / 600 = 5.
    const float x = (float)(xSum / (6 * signedArea)), y = (float)(ySum / (6 * signedArea));
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    m_renderPositions->append(
        JubRenderPosition({(double)(x * (1.0f / 256.0f)), (double)(y * (1.0f / 256.0f))}, 0.0f));
}

// Forcing applies only to a list that was built and found empty, so a position found by the normal
// rule is never replaced.
int JubAreaGeometry::GetRenderPositionCount(bool forceCreation) const {
    if (!m_renderPositions)
        createRenderPositions(false);
    else if (m_renderPositions->isEmpty() && forceCreation)
        createRenderPositions(true);
    return m_renderPositions->size();
}

// Never forces a position itself, but returns a forced one if GetRenderPositionCount() has made
// it. That call puts a new list in place, so a pointer fetched earlier still shows the old, empty
// one.
JubRenderPositionVectorPtr JubAreaGeometry::GetRenderPositions() const {
    if (!m_renderPositions) createRenderPositions(false);
    return m_renderPositions;
}

}  // namespace JubLib

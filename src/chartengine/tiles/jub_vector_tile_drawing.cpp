// Drawing of vector tiles: whole tiles or one z-order run, for the tile itself or into a deeper
// frame tile inside it, and the backgrounds and overlays the settings ask for.

#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <array>
#include <cmath>
#include <optional>
#include <set>

#include "chartengine/features/jub_feature.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/render/jub_font_weight.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// Geometries are in tile units, 0 to 256 across the tile; the painter maps the tile's unit square.
constexpr double kTileUnits = 256.0;

const QPolygonF& tileSquare() {
    static const QPolygonF square({QPointF(0, 0), QPointF(0, 1), QPointF(1, 1), QPointF(1, 0)});
    return square;
}

// An object's geometry is built of its record's type: the record tells it without a call into
// the geometry.
bool isLineOrArea(const JubVectorObject& o) {
    const byte type = o.geometry() ? (byte)o.geometryType() : (byte)JubGeometryType_None;
    return type == JubGeometryType_Line || type == JubGeometryType_Area;
}

bool reachesLevel(const JubVectorObject& o, int level) {
    return level >= o.minLevel() && level >= o.feature()->minLevel();
}

// Pixels around what the device shows in which a line or area may still draw something: pen widths,
// complex line symbols and contour labels along lines.
constexpr double kCullMargin = 64.0;

// What the painter's device shows, with the margin, in the painter's coordinates; null when that
// cannot be told.
QRectF shownArea(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    bool invertible = false;
    const QTransform back = painter.transform().inverted(&invertible);
    if (!device || !invertible || device->width() <= 0 || device->height() <= 0) return QRectF();
    QRectF shown(0, 0, device->width(), device->height());
    // A tile drawn in part keeps to its clip.
    if (painter.hasClipping()) shown &= painter.transform().mapRect(painter.clipBoundingRect());
    if (shown.isEmpty()) return QRectF();
    return back.mapRect(shown.adjusted(-kCullMargin, -kCullMargin, kCullMargin, kCullMargin));
}

// A line or area whose box lies wholly beside the shown area draws nothing there: a sub-tile of an
// over-zoomed tile shows a small part of its source.
bool outside(const JubVectorObject& o, bool lineOrArea, const QRectF& shown) {
    if (shown.isNull() || !lineOrArea) return false;
    const QRectF box = o.geometry()->bounds();
    return !box.isNull() && (box.right() < shown.left() || box.left() > shown.right() ||
                             box.bottom() < shown.top() || box.top() > shown.bottom());
}

void checkTarget(const JubTileId& tile, const JubTileId& target) {
    if (!tile.isChild(target)) throw JubException("Target tile is not a child of this tile!");
}

// Rectangles filled one after another with the painter's brush and no pen, handed to Qt's raster
// engine in one call: it fills them one by one in their order, each as it fills a polygon that
// is that rectangle alone, and a detailed tile's thousands of small squares each spent more on
// their way through the painter and the engine than on their pixels. Whatever else draws, or
// changes what the rectangles are drawn with, draws them first.
class RectangleRun {
public:
    explicit RectangleRun(QPainter& painter) : m_painter(painter) {}
    RectangleRun(const RectangleRun&) = delete;
    RectangleRun& operator=(const RectangleRun&) = delete;
    ~RectangleRun() { draw(); }
    bool empty() const { return m_count == 0; }
    void add(const QRectF& rect) {
        m_rects[m_count++] = rect;
        if (m_count == m_rects.size()) draw();
    }
    void draw() {
        if (m_count == 0) return;
        m_painter.drawRects(m_rects.data(), (int)m_count);
        m_count = 0;
    }

private:
    QPainter& m_painter;
    std::array<QRectF, 128> m_rects;
    size_t m_count = 0;
};

}  // namespace

void JubBaseVectorTile::renderBackground(QPainter& painter, double) const {
    const QSharedPointer<QBrush> chart = m_presentation ? m_presentation->GetChartBackgroundBrush() : nullptr;
    // A rectangle fill: every layer of every tile starts with it.
    painter.fillRect(QRectF(0, 0, 1, 1), chart ? *chart : QBrush(QColor(255, 255, 0, 255)));
}

void JubBaseVectorTile::renderBackgroundTestPattern(QPainter& painter, double scaleFactor) const {
    painter.save();
    const bool odd = ((m_tileId.GetX(true) + m_tileId.GetY()) & 1) != 0;
    const QColor colour = m_tileId.GetLevel() % 2 == 0 ? (odd ? QColor(128, 128, 255) : QColor(64, 64, 255))
                                                       : (odd ? QColor(255, 128, 128) : QColor(255, 64, 64));
    painter.setPen(QPen(QBrush(Qt::black), scaleFactor, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(QBrush(colour));
    painter.drawPolygon(tileSquare());
    painter.restore();
}

void JubBaseVectorTile::renderTileBoundary(QPainter& painter, double scaleFactor) const {
    if (!m_jubSettings) return;
    painter.save();
    painter.setPen(*m_jubSettings->getBoundaryPen(m_tileSize, scaleFactor));
    const QPointF outline[] = {QPointF(0, 0), QPointF(0, 1), QPointF(1, 1), QPointF(1, 0), QPointF(0, 0)};
    painter.drawPolyline(outline, 5);
    painter.restore();
}

void JubBaseVectorTile::displayTileInfo(QPainter& painter, double scaleFactor, const JubTileId& targetTileId,
                                        bool hideTileId) const {
    if (hideTileId || !m_jubSettings || !m_jubSettings->displayTileId()) return;
    QString extra;
    if (m_jubSettings->displayRenderTime())
        extra = QString("Load: %1 ms + %2 ms")
                    .arg((double)m_loadMSecs, 0, 'f', 0)
                    .arg((double)m_decodeMSecs, 0, 'f', 0);
    RenderTileId(painter, scaleFactor, targetTileId, extra, targetTileId != m_tileId);
}

void JubBaseVectorTile::RenderTileId(QPainter& painter, double, const JubTileId& tileId,
                                     const QString& extraInfo, bool isSubTile) const {
    painter.save();
    QFont font("DejaVu Sans", 9);
    JubSetLegacyWeight(font, 75);
    font.setItalic(false);
    painter.setFont(font);
    painter.setPen(
        QPen(QBrush(isSubTile ? Qt::blue : Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QString id = tileId.ToString();
    if (m_productFamily != JubProductFamily_InternalBaseMap) id += "*";
    // The square's corner is in tile fractions; the text is set in pixels from there.
    const QPointF corner = painter.transform().map(QPointF(0, 0));
    painter.resetTransform();
    painter.translate(corner);
    const qreal h = QFontMetricsF(font, painter.device()).height();
    painter.drawText(QPointF(0.25 * h, h), id);
    if (!extraInfo.isNull()) painter.drawText(QPointF(0.25 * h, 2 * h), extraInfo);
    painter.restore();
}

QTransform JubBaseVectorTile::getSubTileTransform(QTransform transform, const JubTileId& sourceTileId,
                                                  const JubTileId& targetTileId) const {
    const int d = targetTileId.GetLevel() - sourceTileId.GetLevel();
    const double n = std::ldexp(1.0, d);
    // Whole tiles: the painter maps the target's unit square.
    transform.translate(sourceTileId.GetX(true) * n - targetTileId.GetX(true),
                        sourceTileId.GetY() * n - targetTileId.GetY());
    transform.scale(n, n);
    return transform;
}

void JubVectorTile::RenderBackground(QPainter& painter, double scaleFactor,
                                     const JubTileId& targetTileId) const {
    renderBackground(painter, scaleFactor);
    displayTileInfo(painter, scaleFactor, targetTileId, false);
}

void JubVectorTile::Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug,
                           bool hideTileId, bool, QTransform) const {
    painter.save();
    if (debug)
        renderBackgroundTestPattern(painter, scaleFactor);
    else
        renderBackground(painter, scaleFactor);
    painter.save();
    if (m_jubSettings && m_jubSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(QTransform::fromScale(1 / kTileUnits, 1 / kTileUnits) * painter.transform());
    if (!m_objects.empty())
        RenderObjectRange(painter, m_objects.begin(), m_objects.end(), targetTileLevel, scaleFactor);
    painter.restore();
    displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
    if (m_jubSettings && m_jubSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
    painter.restore();
}

void JubVectorTile::Render(QPainter& painter, double scaleFactor, const JubTileId& targetTileId, bool debug,
                           bool hideTileId, bool, QTransform) const {
    checkTarget(m_tileId, targetTileId);
    if (m_loaded) {
        const int d = targetTileId.GetLevel() - m_tileId.GetLevel();
        const QTransform combined = getSubTileTransform(painter.transform(), targetTileId);
        painter.save();
        painter.setTransform(combined);
        Render(painter, targetTileId.GetLevel(), scaleFactor / std::ldexp(1.0, d), debug, true, false,
               QTransform());
        painter.restore();
    } else {
        renderBackground(painter, scaleFactor);
    }
    displayTileInfo(painter, scaleFactor, targetTileId, hideTileId);
}

void JubVectorTile::RenderZOrder(QPainter& painter, double scaleFactor, double zOrder,
                                 const JubTileId& targetTileId, bool directRender,
                                 QTransform tileTransform) const {
    checkTarget(m_tileId, targetTileId);
    if (!m_loaded) {
        renderBackground(painter, scaleFactor);
        return;
    }
    painter.save();
    const qreal m11 = tileTransform.m11();
    if (directRender) {
        if (m11 > 1) painter.setClipRect(QRect(0, 0, 1, 1));
    } else if (m11 > 1) {
        tileTransform.translate(m_tileSize * tileTransform.dx() / m11, m_tileSize * tileTransform.dy() / m11);
    }
    const int d = targetTileId.GetLevel() - m_tileId.GetLevel();
    RenderZOrder(painter, targetTileId.GetLevel(), scaleFactor / std::ldexp(1.0, d), zOrder, directRender,
                 tileTransform);
    painter.restore();
}

void JubVectorTile::RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                                 bool directRender, QTransform transform) const {
    const VectorTileZOrderTracker* run = nullptr;
    for (const VectorTileZOrderTracker& t : m_zOrders)
        if ((float)t.m_zOrder == (float)zOrder) {
            run = &t;
            break;
        }
    if (!run) return;
    if (directRender && m_tileSize > 0) {
        transform = transform * painter.transform();
        transform = QTransform::fromScale(1.0 / m_tileSize, 1.0 / m_tileSize) * transform;
    }
    painter.setTransform(transform);
    RenderObjectRange(painter, m_objects.begin() + run->m_begin, m_objects.begin() + run->m_end,
                      targetTileLevel, scaleFactor);
}

void JubVectorTile::renderContourLabels(QPainter& painter, Int32 featureId, int targetTileLevel) const {
    const auto labels = m_contourLabelRenderItems.constFind(featureId);
    if (labels == m_contourLabelRenderItems.constEnd()) return;
    const QTransform coordinateTransform = QTransform::fromScale(256, 256) * painter.transform();
    // Checked only against each other: the frame's items come later. Labels measure themselves
    // in output pixels, so the box is the tile's square there.
    const QSharedPointer<JubTextPlotInterface> overlapChecker(
        new JubFrame::RotatedRectangleOverlapChecker(coordinateTransform.mapRect(QRectF(0, 0, 1, 1))));
    const JubPresentationPtr presentation =
        m_renderAssets ? m_renderAssets->presentation() : JubPresentationPtr();
    painter.save();
    painter.setTransform(QTransform());
    for (const JubRenderItem& label : *labels) {
        if (label.m_minLevel > targetTileLevel || !label.NeedsRendering()) continue;
        JubRenderItem item = label;
        item.Render(painter, coordinateTransform, presentation, m_renderAssets, targetTileLevel, 0.0,
                    overlapChecker);
    }
    painter.restore();
}

void JubVectorTile::RenderObjectRange(QPainter& painter, std::vector<JubVectorObject>::const_iterator begin,
                                      std::vector<JubVectorObject>::const_iterator end, int targetTileLevel,
                                      double scaleFactor) const {
    const QSharedPointer<JubViewOptions> view = viewOptions(m_renderAssets);
    const JubSettingsPtr settings =
        m_renderAssets && m_renderAssets->m_settings ? m_renderAssets->m_settings : m_jubSettings;
    const JubContextPtr context = JubContextIfComplete(m_presentation, view, settings, targetTileLevel);
    if (context) context->setSafetyContour([this, view] { return safetyContour(*view); });
    const JubFilePtr file = m_jubFile.toStrongRef();
    const bool renderEnc = settings && settings->renderENC();
    const bool renderLakes = settings && settings->renderXQvector();
    // Each encoding scales a tile's vertices into its square: when the square is shown whole, no
    // object's box lies beside what is shown, and the boxes need not be measured.
    QRectF shown = shownArea(painter);
    if (shown.contains(QRectF(0, 0, kTileUnits, kTileUnits))) shown = QRectF();

    std::set<Int32> skippedFeatureIds;
    // Objects their switch leaves out or their feature drew stay out of the finishing passes too.
    std::vector<char> leftOut((size_t)(end - begin), 0);
    bool allRendered = true;
    Int32 lastLineDefinitionIndex = -1;
    auto featureBegin = end;
    // Passes 0 and 1 over a run, stopping once nothing is left for a later pass.
    const auto finish = [&](std::vector<JubVectorObject>::const_iterator from,
                            std::vector<JubVectorObject>::const_iterator to) {
        for (int pass = 0; pass < 2 && !allRendered; pass++) {
            allRendered = true;
            for (auto o = from; o != to; ++o) {
                if (!reachesLevel(*o, targetTileLevel) || skippedFeatureIds.count(o->featureId()) ||
                    leftOut[(size_t)(o - begin)] || !isLineOrArea(*o))
                    continue;
                if (!o->geometry()->Render(painter, scaleFactor, m_renderAssets, o->feature(),
                                           m_tileRenderAssets, context, pass))
                    allRendered = false;
            }
        }
    };

    // What a feature that leaves its objects to the tile answers for objects of one geometry
    // type, asked once for a run of them: its questions depend on the feature, the type and the
    // view alone, and drawing such objects changes none of them.
    struct Answers {
        const JubFeature* feature = nullptr;
        byte type = 0;
        bool shown = false, visible = false, inCategories = false;
    } asked;
    // An area of a feature with a fill and no lines is drawn as Render's pass 0 draws it, with
    // nothing left for a later pass: its fill style set, then the fill. The areas of one feature
    // drawn one after the other keep the brush and pen the first one set. A hook watching the
    // drawing sees every Render.
    const bool fillRuns = !JubGeometryRenderHooked();
    const JubFeature* filling = nullptr;
    bool fills = false, penless = false;
    // What the painter's device and transform tell fills, known until something else draws.
    std::optional<JubAreaGeometry::FillPlace> place;
    RectangleRun rectangles(painter);
    // Before anything but a fill of the run draws.
    const auto drawnElse = [&] {
        rectangles.draw();
        place.reset();
    };

    for (auto o = begin; o != end; ++o) {
        const JubFeaturePtr& feature = o->feature();
        const JubFeature* const f = feature.data();
        if (targetTileLevel < o->minLevel()) continue;
        const byte type = (byte)o->geometryType();
        const bool cached = f == asked.feature && type == asked.type;
        if (!cached && targetTileLevel < f->minLevel()) continue;
        const bool lineOrArea = isLineOrArea(*o);
        if (outside(*o, lineOrArea, shown)) {
            leftOut[(size_t)(o - begin)] = 1;
            continue;
        }
        if (!cached) {
            asked.feature = f->drawsOwnObjects() ? nullptr : f;
            asked.type = type;
            asked.shown = f->hasEnc() ? renderEnc : renderLakes;
            asked.visible = view && f->isVisible(context, o->geometry());
            asked.inCategories =
                !f->hasCategories() || !view ||
                (f->categories() &
                 (file ? file->GetFeatureCategoryMaskByCategories(view->getDisplayCategories()) : 0));
        }
        if (!asked.shown) {
            leftOut[(size_t)(o - begin)] = 1;
            continue;
        }
        if (!asked.visible || !asked.inCategories) {
            skippedFeatureIds.insert(o->featureId());
            continue;
        }
        // A feature that leaves its objects to the tile is not asked to draw them.
        if (!asked.feature) {
            drawnElse();
            if (feature->Render(painter, scaleFactor, m_renderAssets, *o, m_tileRenderAssets, context)) {
                leftOut[(size_t)(o - begin)] = 1;
                renderContourLabels(painter, o->featureId(), targetTileLevel);
                filling = nullptr;
                continue;
            }
        }

        const Int32 lineDefinition = feature->lineDefinitionIndex();
        if (lineDefinition != lastLineDefinitionIndex) {
            if (featureBegin == end) allRendered = true;
            drawnElse();
            finish(featureBegin == end ? o : featureBegin, o);
            lastLineDefinitionIndex = lineDefinition;
            featureBegin = o;
            filling = nullptr;
        }
        if (!lineOrArea) continue;
        const JubGeometryInterface* geometry = o->geometry();
        const bool fillsOnly = fillRuns && asked.feature == f && geometry->isArea() && m_renderAssets &&
                               f->areaDefinitionIndex() >= 0 && lineDefinition < 0;
        if (!fillsOnly) {
            drawnElse();
            if (!geometry->Render(painter, scaleFactor, m_renderAssets, feature, m_tileRenderAssets, context,
                                  0))
                allRendered = false;
            filling = nullptr;
            continue;
        }
        if (filling != f) {
            const JubAreaGeometry::FillChoice choice = JubAreaGeometry::fillChoice(m_renderAssets, f);
            filling = f;
            fills = choice.style == JubAreaGeometry::FillStyle::Fill;
            if (!fills) continue;
            static const QPen noPen(Qt::NoPen);
            const QPen& pen = choice.pen ? *choice.pen : noPen;
            // The run's rectangles are drawn with the brush and pen they were added under.
            if (!rectangles.empty() && (pen.style() != Qt::NoPen || !(*choice.brush == painter.brush())))
                rectangles.draw();
            painter.setBrush(*choice.brush);
            painter.setPen(pen);
            penless = pen.style() == Qt::NoPen;
        }
        if (!fills) continue;
        if (!place) place.emplace(painter);
        const auto* area = static_cast<const JubAreaGeometry*>(geometry);
        QRectF rectangle;
        if (penless && place->raster && area->rectangleToFill(*place, rectangle)) {
            rectangles.add(rectangle);
            continue;
        }
        rectangles.draw();
        area->fill(painter, *place);
    }
    drawnElse();
    if (featureBegin != end && !allRendered) finish(featureBegin, end);
    // Over the tile's last objects: the safety contour stands above every area.
    if (end == m_objects.cend() && m_useEnc) renderSafetyContour(painter, scaleFactor);
}

}  // namespace JubLib

// Tile images of a frame with their caches, and the render items drawn over the frame.

#include <string.h>

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <QtGui/QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_composite_tile.h"
#include "chartengine/render/jub_font_weight.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_trace.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

bool timersOn(const JubFilePtr& file) {
    const JubSettingsPtr settings =
        file->GetFileSource() ? file->GetFileSource()->GetJubSettings() : JubSettingsPtr();
    return settings && settings->displayTileId() && settings->displayRenderTime();
}

QFont overlayFont() {
    QFont font("DejaVu Sans", 9);
    JubSetLegacyWeight(font, 75);
    return font;
}

bool hasSomethingToDraw(const JubRenderItem& item) {
    return item.m_render &&
           (item.m_hasText || item.m_hasIcon || item.m_tideStationId >= 0 || item.m_svgSymbolIndex >= 0 ||
            !item.m_vectorSymbolName.isEmpty() || item.m_hasDepth || item.m_hasImage || item.m_hasEncText);
}

// A text laid along a line is drawn with its tile, not over the frame.
bool isLineText(const JubRenderItem& item, const JubPresentationPtr& presentation) {
    if (!item.m_hasText || item.m_textStyleIndex < 0 || !presentation) return false;
    if (!presentation->TextDefinitionTable() ||
        item.m_textStyleIndex >= presentation->GetTextDefinitionCount())
        return false;
    const int type = presentation->GetTextDefinition(item.m_textStyleIndex).TextType;
    return type == 1 || type == 2;
}

// Labels and overlays are laid out in tile pixels, m_tileSize across the tile's unit square.
QTransform unitToTilePixels(const QTransform& unitSquare, int tileSize) {
    return tileSize > 0 ? QTransform::fromScale(1.0 / tileSize, 1.0 / tileSize) * unitSquare : unitSquare;
}

// The chart an item is drawn with: its own, else its tile's (the layers of a composite tile may come
// from several charts). Looked up again only when it changes from one item to the next; an item
// whose chart has gone away gets no presentation.
class ItemChart {
public:
    explicit ItemChart(std::function<JubRenderAssetsPtr(const JubFilePtr&)> assetsOf)
        : m_assetsOf(std::move(assetsOf)) {}
    void select(const JubRenderItem& item, const JubFileWeakPtr& tileFile) {
        const JubFileWeakPtr& file = item.m_jubFile == JubFileWeakPtr() ? tileFile : item.m_jubFile;
        if (m_selected && m_key == file) return;
        m_selected = true;
        m_key = file;
        m_file = file.toStrongRef();
        presentation = m_file ? m_file->GetPresentation() : JubPresentationPtr();
        assets = m_file ? m_assetsOf(m_file) : JubRenderAssetsPtr();
    }

    JubPresentationPtr presentation;
    JubRenderAssetsPtr assets;

private:
    std::function<JubRenderAssetsPtr(const JubFilePtr&)> m_assetsOf;
    bool m_selected = false;
    JubFileWeakPtr m_key;
    JubFilePtr m_file;
};

// Some placement of the item lies within reach; a null reach takes in everything.
bool shows(const JubRenderItem& item, const QTransform& tileToFrame, const QRectF& reach) {
    if (reach.isNull() || !item.m_positions) return true;
    // Read only: a list shared with the tile's item must not be copied out for a look.
    for (const JubRenderPosition& p : item.m_positions.span())
        if (reach.contains(tileToFrame.map(JubSinglePoint(p.m_location.x, p.m_location.y)))) return true;
    return false;
}

bool needsRenderingAt(const JubRenderItem& item, int maxLevel) {
    if (maxLevel < item.m_minLevel) return false;
    if (item.m_maxLevel >= 1 && item.m_maxLevel < maxLevel) return false;
    return hasSomethingToDraw(item);
}

}  // namespace

JubQImagePtr JubFrame::RenderTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                  JubTileRenderInfoPtr renderInfo, JubTilePtr& renderedTile, bool useLayers,
                                  bool useCache, int tileSize, int oversampleLimit) {
    return renderTileImage(viewOptions, tileId, renderInfo, renderedTile, useLayers, useCache,
                           QSize(tileSize, tileSize), nullptr, oversampleLimit);
}

JubQImagePtr JubFrame::RenderTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                  JubTileRenderInfoPtr renderInfo, JubTilePtr& renderedTile, bool useLayers,
                                  bool useCache, QSize size, Int64 gridLeft, Int64 gridTop,
                                  int oversampleLimit) {
    const Int64 grid[2] = {gridLeft, gridTop};
    return renderTileImage(viewOptions, tileId, renderInfo, renderedTile, useLayers, useCache, size, grid,
                           oversampleLimit);
}

namespace {

// The bounding box of what the convex polygon (a turned frame on its canvas) has within rect;
// empty when nothing.
QRectF convexWithin(const QPolygonF& convex, const QRectF& rect) {
    // Each cut adds at most a point to a convex polygon.
    std::vector<QPointF> in, out;
    in.reserve((size_t)convex.size() + 4), out.reserve((size_t)convex.size() + 4);
    in.assign(convex.begin(), convex.end());
    // The polygon cut by one side of the rectangle: the points whose x (or y) lies at or beyond
    // bound (or at or before it), and where its edges cross the side.
    const auto cut = [&](bool x, double bound, bool beyond) {
        const auto at = [x](const QPointF& p) { return x ? p.x() : p.y(); };
        const auto across = [x](const QPointF& p) { return x ? p.y() : p.x(); };
        const auto inside = [&](const QPointF& p) { return beyond ? at(p) >= bound : at(p) <= bound; };
        out.clear();
        for (size_t i = 0, n = in.size(); i < n; i++) {
            const QPointF& p = in[i];
            const QPointF& q = in[(i + 1) % n];
            if (inside(p)) out.push_back(p);
            if (inside(p) == inside(q)) continue;
            const double other = across(p) + (across(q) - across(p)) * (bound - at(p)) / (at(q) - at(p));
            out.push_back(x ? QPointF(bound, other) : QPointF(other, bound));
        }
        in.swap(out);
    };
    cut(true, rect.left(), true);
    cut(true, rect.right(), false);
    cut(false, rect.top(), true);
    cut(false, rect.bottom(), false);
    if (in.empty()) return QRectF();
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const QPointF& p : in) {
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
    }
    // A cut along one side keeps its width: a polygon touching the rectangle still touches it.
    return QRectF(left, top, std::max(right - left, 1e-9), std::max(bottom - top, 1e-9));
}

// Whether some place of the tile lies on the painter's device, and within seen when there is
// one: a frame image smaller than the view's frame leaves tiles of the view wholly outside it,
// and a turned frame the corners of its canvas; nothing would show their images.
bool shownOn(const QPainter& painter, JubView& view, const JubTileId& id, const QPolygonF* seen) {
    const QPaintDevice* device = painter.device();
    if (!device) return true;
    const QRectF shown = QRectF(0, 0, device->width(), device->height()).adjusted(-2, -2, 2, 2);
    for (const JubTileId& place : view.Places(id)) {
        const QRectF square = view.NorthUp() ? view.GridTileToFrame(place).mapRect(QRectF(0, 0, 1, 1))
                                             : view.QPainterTileToFrame(place).mapRect(QRectF(0, 0, 1, 1));
        if (square.intersects(shown) && (!seen || !convexWithin(*seen, square).isEmpty())) return true;
    }
    return false;
}

// The part of the tile's image of size pixels that DrawTileImage puts on the painter's device
// (within seen when there is one), with two pixels more each side for the rounding of a scaled
// image; null for all of it.
QRect shownPart(const QPainter& painter, JubView& view, const JubTileId& id, const QPolygonF* seen,
                const QSize& size) {
    const QPaintDevice* device = painter.device();
    if (!device || !view.NorthUp() || !painter.transform().isIdentity()) return QRect();
    const QRectF shown(0, 0, device->width(), device->height());
    QRect part;
    for (const JubTileId& place : view.Places(id)) {
        const QRectF square = view.GridTileToFrame(place).mapRect(QRectF(0, 0, 1, 1));
        const QRectF within = square & shown;
        if (within.isEmpty() || square.width() <= 0 || square.height() <= 0) continue;
        const QRectF onSquare = seen ? convexWithin(*seen, within) : within;
        if (onSquare.isEmpty()) continue;
        const double sx = size.width() / square.width(), sy = size.height() / square.height();
        const QRectF inImage((onSquare.left() - square.left()) * sx, (onSquare.top() - square.top()) * sy,
                             onSquare.width() * sx, onSquare.height() * sy);
        part |= inImage.toAlignedRect().adjusted(-2, -2, 2, 2);
    }
    const QRect whole(QPoint(0, 0), size);
    return part.isNull() || part.contains(whole) ? QRect() : part & whole;
}

}  // namespace

// Whether an ancestor's image drawn in part holds what a tile levels below it shows of itself (its
// part of size pixels; null: all of it) when the image is stretched over the tile.
bool JubFrame::coversDescendant(const CachedTileImage& ancestor, const JubTileId& id, int levels,
                                const QSize& size, const QRect& part) {
    if (size.isEmpty() || levels < 1 || levels > 20) return false;
    const int n = 1 << levels;
    const QSize whole = ancestor.image->size();
    const double kx = whole.width() / (double)n, ky = whole.height() / (double)n;
    const QRectF inTile = part.isNull() ? QRectF(QPointF(0, 0), size) : QRectF(part);
    const double sx = kx / size.width(), sy = ky / size.height();
    const QRectF inAncestor((id.GetX(true) & (n - 1)) * kx + inTile.left() * sx,
                            (id.GetY() & (n - 1)) * ky + inTile.top() * sy, inTile.width() * sx,
                            inTile.height() * sy);
    return ancestor.part.contains(inAncestor.toAlignedRect().adjusted(-1, -1, 1, 1) &
                                  QRect(QPoint(0, 0), whole));
}

JubTilePtr JubFrame::DrawTile(QPainter& painter, JubView& view, JubViewOptionsPtr viewOptions,
                              TileIdPtr tileId, JubTileRenderInfoPtr renderInfo, int levelsCoarser,
                              int oversampleLimit, const QPolygonF* shown) {
    const JubTileId& id = *tileId;
    const Int64 left = view.GridX(id.Left(), levelsCoarser), top = view.GridY(id.Top(), levelsCoarser);
    const Int64 width = view.GridX(id.Right(), levelsCoarser) - left;
    const Int64 height = view.GridY(id.Bottom(), levelsCoarser) - top;
    // A degenerate view has no pixels to draw a tile into.
    if (width <= 0 || height <= 0 || width > 65536 || height > 65536) return JubTilePtr();
    JubTilePtr rendered;
    const Int64 grid[2] = {left, top};
    const QSize size((int)width, (int)height);
    const QRect part = shownPart(painter, view, id, shown, size);
    QRect imagePart;
    const JubQImagePtr image =
        renderTileImage(viewOptions, tileId, renderInfo, rendered, true, true, size, grid, oversampleLimit,
                        shownOn(painter, view, id, shown), part, &imagePart);
    if (!image || !rendered) return JubTilePtr();
    // Of its own image the part shown, of another (an ancestor's, one of another size) the part drawn.
    const bool own = rendered->TileId().GetLevel() == id.GetLevel() && image->size() == size;
    DrawTileImage(painter, view, id, rendered->TileId(), *image, own ? part : imagePart);
    return rendered;
}

namespace {

// A tile image drawn onto a turned frame's canvas, held until the canvas's Finish draws it with the
// same call: of what the turn takes from the canvas, a pan draws only what comes into view. In the
// canvas's place on the pixel grid, a plain copy gives the grid pixels [left, right) x [top, bottom)
// the image's pixel at the grid pixel less (dx, dy); another drawing (scaled or turned) lies
// somewhere within the bounds.
struct CanvasCopy {
    enum Form { Whole, At, Part } form;
    QImage image;  // shares the pixels: its cache key stays while they do
    QRectF target, source;
    QTransform transform;
    qint64 key;
    Int64 left, top, right, bottom;
    Int64 dx, dy;
    bool copy;

    static void draw(QPainter& painter, Form form, const QImage& image, const QRectF& target,
                     const QRectF& source) {
        switch (form) {
        case Whole:
            painter.drawImage(target, image);
            break;
        case At:
            painter.drawImage(target.topLeft(), image, source);
            break;
        case Part:
            painter.drawImage(target, image, source);
            break;
        }
    }
    void draw(QPainter& painter) const {
        painter.setWorldTransform(transform);
        draw(painter, form, image, target, source);
    }
};

// The canvas whose painter's drawing is held, one a thread at a time.
struct CanvasCopies {
    const QPainter* painter = nullptr;
    Int64 originX = 0, originY = 0;
    std::vector<CanvasCopy>* copies = nullptr;
};
thread_local CanvasCopies s_canvasCopies;

// Draws source of image into target (Whole: all of it; At: at target's corner), or holds the drawing
// for the canvas the painter draws on.
void drawOrHold(QPainter& painter, const QImage& image, CanvasCopy::Form form, const QRectF& target,
                const QRectF& source) {
    const CanvasCopies& held = s_canvasCopies;
    if (!held.copies || held.painter != &painter) {
        CanvasCopy::draw(painter, form, image, target, source);
        return;
    }
    const QRectF from = form == CanvasCopy::Whole ? QRectF(image.rect()) : source;
    const QRectF to = form == CanvasCopy::At ? QRectF(target.topLeft(), from.size()) : target;
    const auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 1e9; };
    const bool copy = whole(to.left()) && whole(to.top()) && whole(from.left()) && whole(from.top()) &&
                      whole(from.width()) && whole(from.height()) && to.size() == from.size() &&
                      painter.worldTransform().isIdentity() && !painter.hasClipping() &&
                      image.format() == QImage::Format_RGB16 && QRectF(image.rect()).contains(from);
    const QRect bounds =
        copy ? to.toRect() : painter.worldTransform().mapRect(to).toAlignedRect().adjusted(-2, -2, 2, 2);
    const Int64 left = held.originX + bounds.left(), top = held.originY + bounds.top();
    held.copies->push_back(CanvasCopy{form, image, target, source, painter.worldTransform(), image.cacheKey(),
                                      left, top, left + bounds.width(), top + bounds.height(),
                                      copy ? left - (Int64)from.left() : 0, copy ? top - (Int64)from.top() : 0,
                                      copy});
}

}  // namespace

void JubFrame::DrawTileImage(QPainter& painter, JubView& view, const JubTileId& tileId,
                             const JubTileId& renderedTileId, const QImage& image, const QRect& part) {
    const int up = tileId.GetLevel() - renderedTileId.GetLevel();
    if (up < 0 || image.isNull()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const JubTileId& place : view.Places(tileId)) {
        // The ancestor in the same world copy as this place.
        const JubTileId drawn(JubShiftRight(place.GetX(), up), JubShiftRight(place.GetY(), up),
                              renderedTileId.GetLevel());
        // The part in the image's unit square.
        const double w = image.width(), h = image.height();
        const QRectF unit = part.isNull()
                                ? QRectF(0, 0, 1, 1)
                                : QRectF(part.x() / w, part.y() / h, part.width() / w, part.height() / h);
        if (view.NorthUp()) {
            painter.setWorldTransform(QTransform());
            const QRectF square = view.GridTileToFrame(drawn).mapRect(QRectF(0, 0, 1, 1));
            if (part.isNull())
                drawOrHold(painter, image, CanvasCopy::Whole, square, QRectF());
            else if (up == 0 && square.size() == QSizeF(image.size()))
                drawOrHold(painter, image, CanvasCopy::At,
                           QRectF(square.topLeft() + QPointF(part.topLeft()), QSizeF()), QRectF(part));
            else
                drawOrHold(painter, image, CanvasCopy::Part, view.GridTileToFrame(drawn).mapRect(unit),
                           QRectF(part));
        } else {
            // Half a pixel over each edge: neighbours overlap where rounding would part them.
            const double margin = 0.5 / std::max(1.0, view.GetFrameTileSize(drawn).width());
            painter.setWorldTransform(view.QPainterTileToFrame(drawn));
            drawOrHold(painter, image, CanvasCopy::Part, unit.adjusted(-margin, -margin, margin, margin),
                       part.isNull() ? QRectF(image.rect()) : QRectF(part));
        }
    }
    painter.restore();
}

namespace {

// A thread's canvases from frame to frame: a pan keeps the canvas's size, and a new image would
// be allocated and faulted in each time. The last turned render keeps its canvas and its turned
// picture (before the labels): a view moved by whole frame pixels at the same turn shows what the
// same canvas showed, shifted, and only what comes into view is turned; the turn is a good part of
// a turned render.
struct CanvasStore {
    QImage spare;
    QImage kept, turned;
    QTransform keptTurn;
    Int64 keptX = 0, keptY = 0;  // the kept canvas's place on the pixel grid
    QPoint keptAnchor;           // the frame pixel its turn stepped from
    bool valid = false;
    // What was drawn on the kept canvas, when all of it was noted, and its background.
    std::vector<CanvasCopy> keptCopies;
    bool keptCopiesKnown = false;
    uint keptBackground = 0;
    bool keptWhole = false;  // the kept canvas drawn throughout, not only where a pan's turn needed it
};

CanvasStore& canvasStore() {
    thread_local CanvasStore store;
    return store;
}

void copyPixels(const QImage& from, QImage& to) {
    const size_t row = (size_t)from.width() * (size_t)(from.depth() / 8);
    for (int y = 0; y < from.height(); y++) memcpy(to.scanLine(y), from.constScanLine(y), row);
}

}  // namespace

// The copies drawn on a turned canvas: where two canvases copied the same image to the same grid
// pixels, they hold the same there without a look at either.
struct JubTileCanvas::Copies {
    std::vector<CanvasCopy> drawn;
    uint background = 0;
    CanvasCopies outer;  // the canvas noted before this one
    bool noting = false;

    void stop() {
        if (!noting) return;
        s_canvasCopies = outer;
        noting = false;
    }
};

JubTileCanvas::JubTileCanvas(QPainter& framePainter, JubView& view, uint background565, bool tilesOnly,
                             std::function<void()> clear)
    : m_framePainter(framePainter), m_view(view), m_clearFrame(std::move(clear)) {
    if (view.NorthUp()) {
        clearFrame();
        return;
    }
    // What the painter's device shows of the frame (a frame image may be smaller than the view's
    // frame), turned north up about the view's centre: its bounding box and a few pixels more each
    // side, so that the canvas's own edges, softened by the smoothing, stay outside the picture.
    const QPaintDevice* device = framePainter.device();
    const double w = view.GetFrameWidth(), h = view.GetFrameHeight(), r = view.GetRotation();
    const double shownW = device ? device->width() : w, shownH = device ? device->height() : h;
    const double c = std::cos(r), n = std::sin(r);
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const double x : {-w / 2, shownW - w / 2})
        for (const double y : {-h / 2, shownH - h / 2}) {
            const double u = x * c - y * n, v = x * n + y * c;
            left = std::min(left, u), right = std::max(right, u);
            top = std::min(top, v), bottom = std::max(bottom, v);
        }
    const int width = (int)std::ceil(right - left) + 8, height = (int)std::ceil(bottom - top) + 8;
    if (!(width > 0 && height > 0 && width <= 16384 && height <= 16384)) {
        clearFrame();
        return;
    }
    m_northUp.reset(new JubView(view));
    m_northUp->SetRotation(0);
    m_northUp->SetFrameSize(width, height);
    JubMMPointF centre = view.GetCenterPoint();
    centre.x += (left + right) / 2 * view.GetMMPerPixel();
    centre.y -= (top + bottom) / 2 * view.GetMMPerPixel();
    m_northUp->SetCenterPoint(centre);
    m_originX = m_northUp->GridOriginX(), m_originY = m_northUp->GridOriginY();
    // The last canvas of this thread when it has the size: a pan keeps its size from frame to frame.
    QImage& spare = canvasStore().spare;
    // Holding the tiles, its background goes on in Finish, where the turn needs it; a new image has
    // it throughout, so that no pixel of it is left unwritten.
    const bool spared = spare.size() == QSize(width, height) && spare.format() == QImage::Format_RGB16;
    if (spared)
        m_canvas.swap(spare);
    else
        m_canvas = QImage(width, height, QImage::Format_RGB16);
    if (!tilesOnly || !spared) m_canvas.fill(background565);
    m_painter.reset(new QPainter(&m_canvas));
    if (tilesOnly) {
        m_copies.reset(new Copies);
        m_copies->background = background565;
        m_copies->outer = s_canvasCopies;
        m_copies->noting = true;
        s_canvasCopies = CanvasCopies{m_painter.data(), m_originX, m_originY, &m_copies->drawn};
    }
    m_toFrame = canvasToFrame();
    // The frame's pixels and two more each side (those the smoothing reaches) on the canvas.
    m_shown = m_toFrame.inverted().map(QPolygonF(QRectF(-2, -2, shownW + 4, shownH + 4)));
}

JubTileCanvas::~JubTileCanvas() {
    // Left before a turn (an error on the way): the frame shows its background, as it did before.
    clearFrame();
    if (m_copies) m_copies->stop();
    m_painter.reset();
    if (!m_canvas.isNull()) canvasStore().spare.swap(m_canvas);
}

void JubTileCanvas::clearFrame() {
    if (!m_clearFrame) return;
    const std::function<void()> clear = std::move(m_clearFrame);
    m_clearFrame = nullptr;
    clear();
}

JubViewPtr JubTileCanvas::Covering(const JubViewPtr& view) const {
    if (!m_northUp || !view) return view;
    const JubViewPtr wider(new JubView(*view));
    wider->SetFrameSize(view->GetFrameWidth() + 4, view->GetFrameHeight() + 4);
    return wider;
}

// Canvas pixels to frame pixels: through the grid's root coordinates and the turned view.
QTransform JubTileCanvas::canvasToFrame() const {
    const double wp = m_northUp->WorldPixels();
    const double ox = (double)m_northUp->GridOriginX(), oy = (double)m_northUp->GridOriginY();
    const auto toFrame = [&](double x, double y) {
        return m_view.RootToPixel(JubRootPointF{(x + ox) / wp, (y + oy) / wp});
    };
    const JubPixelPointF p0 = toFrame(0, 0), px = toFrame(1, 0), py = toFrame(0, 1);
    return QTransform(px.x - p0.x, px.y - p0.y, py.x - p0.x, py.y - p0.y, p0.x, p0.y);
}

void JubTileCanvas::ForgetKept() {
    CanvasStore& store = canvasStore();
    store.valid = false;
    store.keptCopies.clear();
    store.keptCopiesKnown = false;
}

// A frame pixel at a place in the world that is the same for every frame within 1024 pixels of it
// at this turn and scale: the turns of two such frames step from the same place, and a pixel takes
// the same sample in either.
QPoint JubTileCanvas::anchor() const {
    constexpr double kBlock = 1024;
    // The world's centre, in the frame's pixels (down from its top edge).
    const JubPixelPointF origin = m_view.RootToPixel(JubRootPointF{0.5, 0.5});
    const double x = origin.x + kBlock * std::floor((m_view.GetFrameWidth() / 2.0 - origin.x) / kBlock);
    const double y = origin.y + kBlock * std::floor((m_view.GetFrameHeight() / 2.0 - origin.y) / kBlock);
    if (!(std::fabs(x) < 1e6 && std::fabs(y) < 1e6)) return QPoint(0, 0);
    return QPoint((int)std::lround(x), (int)std::lround(y));
}

// Whole frame pixels that the picture moved by since the kept one (the same grid point now lies at
// its old frame pixel plus shift), at the same turn; false otherwise.
bool JubTileCanvas::scrolledBy(const QPoint& from, QPoint& shift) const {
    const CanvasStore& store = canvasStore();
    const QTransform &was = store.keptTurn, &now = m_toFrame;
    const auto near = [](double a, double b, double within) { return std::fabs(a - b) <= within; };
    if (!store.valid || !near(was.m11(), now.m11(), 1e-9) || !near(was.m12(), now.m12(), 1e-9) ||
        !near(was.m21(), now.m21(), 1e-9) || !near(was.m22(), now.m22(), 1e-9))
        return false;
    // A grid point g is at now(g - origin) and was at was(g - kept origin).
    const double ox = (double)(m_originX - store.keptX), oy = (double)(m_originY - store.keptY);
    const double sx = now.dx() - was.dx() - (was.m11() * ox + was.m21() * oy);
    const double sy = now.dy() - was.dy() - (was.m12() * ox + was.m22() * oy);
    // The turn places its samples in 32nds of a canvas pixel: far less is no shift at all.
    if (!(std::fabs(sx) < 16384 && std::fabs(sy) < 16384) || !near(sx, std::round(sx), 1.0 / 1024) ||
        !near(sy, std::round(sy), 1.0 / 1024))
        return false;
    shift = QPoint((int)std::lround(sx), (int)std::lround(sy));
    return from - store.keptAnchor == shift;
}

// The least and most x of a convex polygon between two heights (false when none), for row after
// row of a canvas: convexWithin answers the same, but a call a canvas row costs a pan several per
// cent, and so did a division for every edge a row. Each edge is held from its upper end with its
// slope ready; the answer is widened by far less than any caller's slack, so that the slope's
// rounding never narrows it.
class ConvexSpans {
public:
    explicit ConvexSpans(const QPolygonF& convex) {
        for (int i = 0; i < convex.size(); i++) {
            QPointF a = convex[i], b = convex[(i + 1) % convex.size()];
            if (a.y() > b.y()) std::swap(a, b);
            m_edges.push_back(
                Edge{a.x(), a.y(), b.x(), b.y(), b.y() == a.y() ? 0.0 : (b.x() - a.x()) / (b.y() - a.y())});
        }
    }
    bool span(double top, double bottom, double& left, double& right) const {
        left = INFINITY, right = -INFINITY;
        for (const Edge& e : m_edges) {
            if (e.by < top || e.ay > bottom) continue;
            // The edge cut to the heights; a level one is its two ends.
            if (e.by == e.ay) {
                left = std::min({left, e.ax, e.bx}), right = std::max({right, e.ax, e.bx});
                continue;
            }
            for (const double y : {std::max(e.ay, top), std::min(e.by, bottom)}) {
                const double x = e.ax + (y - e.ay) * e.slope;
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        if (!(left <= right)) return false;
        left -= kWiden, right += kWiden;
        return true;
    }

private:
    static constexpr double kWiden = 1e-6;
    struct Edge {
        double ax, ay, bx, by, slope;
    };
    std::vector<Edge> m_edges;
};

namespace {

// A copy's pixels in one grid row, between two grid columns.
struct RowCopy {
    Int64 from, to;  // [from, to)
    qint64 key;      // the image's
    Int64 dx, dy;
    const QImage* image;
    bool operator==(const RowCopy& o) const {
        return from == o.from && to == o.to && key == o.key && dx == o.dx && dy == o.dy;
    }
};

// A canvas's copies by bands of grid rows: within a band the same copies reach into every row,
// listed by their left edges, so that a row's copies are found among the few of its band rather
// than among all of them, and sorted once. A band is plain when it holds only plain copies, none
// over another: its rows are then told by its list alone.
class RowBands {
public:
    explicit RowBands(const std::vector<CanvasCopy>& copies) : m_copies(copies) {
        m_edges.reserve(2 * copies.size());
        for (const CanvasCopy& c : copies)
            if (c.top < c.bottom) m_edges.push_back(c.top), m_edges.push_back(c.bottom);
        std::sort(m_edges.begin(), m_edges.end());
        m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());
        const size_t bands = m_edges.empty() ? 0 : m_edges.size() - 1;
        m_starts.reserve(bands + 1);
        m_starts.push_back(0);
        m_items.reserve(4 * bands);
        m_plain.assign(bands, 1);
        for (size_t b = 0; b < bands; b++) {
            const size_t first = m_items.size();
            for (size_t i = 0; i < copies.size(); i++)
                if (copies[i].top <= m_edges[b] && copies[i].bottom > m_edges[b]) {
                    // In order of left edges, those equal in the order drawn: a few a band.
                    size_t at = m_items.size();
                    m_items.push_back((int)i);
                    for (; at > first && copies[m_items[at - 1]].left > copies[i].left; at--)
                        m_items[at] = m_items[at - 1];
                    m_items[at] = (int)i;
                }
            m_starts.push_back(m_items.size());
            Int64 reach = std::numeric_limits<Int64>::min();
            for (const int i : list((int)b)) {
                const CanvasCopy& c = copies[i];
                if (!c.copy || c.left >= c.right || c.left < reach) m_plain[b] = 0;
                reach = std::max(reach, c.right);
            }
        }
    }
    // The band of grid row y, or -1 where no copy reaches; rows are asked for from the top down.
    int band(Int64 y) {
        if (m_edges.empty() || y < m_edges.front() || y >= m_edges.back()) return -1;
        while (m_edges[m_at + 1] <= y) m_at++;
        while (m_edges[m_at] > y) m_at--;
        return (int)m_at;
    }
    // The first grid row below y where the band changes; the largest value where none does.
    Int64 bandEnd(Int64 y) const {
        const auto next = std::upper_bound(m_edges.begin(), m_edges.end(), y);
        return next == m_edges.end() ? std::numeric_limits<Int64>::max() : *next;
    }
    bool plain(int band) const { return band < 0 || m_plain[band]; }
    // Whether two plain bands' copies are the same copies of the same images at the same places.
    bool sameAs(int band, const RowBands& other, int otherBand) const {
        const Span a = list(band), b = other.list(otherBand);
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++) {
            const CanvasCopy &c = m_copies[a[i]], &d = other.m_copies[b[i]];
            if (c.left != d.left || c.right != d.right || c.key != d.key || c.dx != d.dx || c.dy != d.dy)
                return false;
        }
        return true;
    }
    // The copies of the band that draw grid row y between the columns [left, right), in order, into
    // row; false when one of them is not a plain copy or two of them meet there, which a look at
    // the pixels must settle.
    bool rowCopies(int band, Int64 left, Int64 right, std::vector<RowCopy>& row) const {
        row.clear();
        if (band < 0) return true;
        for (const int i : list(band)) {
            const CanvasCopy& c = m_copies[i];
            if (c.left >= right || c.right <= left) continue;
            if (!c.copy) return false;
            const RowCopy r{std::max(c.left, left), std::min(c.right, right), c.key, c.dx, c.dy, &c.image};
            // Listed by left edges, the row's copies come in order of where they start there.
            if (!row.empty() && r.from < row.back().to) return false;
            row.push_back(r);
        }
        return true;
    }

private:
    const std::vector<CanvasCopy>& m_copies;
    std::vector<Int64> m_edges;
    // A band's copies; none for -1, where no copy reaches.
    struct Span {
        const int *from, *to;
        const int* begin() const { return from; }
        const int* end() const { return to; }
        size_t size() const { return (size_t)(to - from); }
        int operator[](size_t i) const { return from[i]; }
    };
    Span list(int band) const {
        if (band < 0) return Span{nullptr, nullptr};
        return Span{m_items.data() + m_starts[band], m_items.data() + m_starts[band + 1]};
    }
    // The lists of all bands in one, each band's from m_starts[band] to m_starts[band + 1]: made
    // twice a pan, a list a band was most of the cost.
    std::vector<int> m_items;
    std::vector<size_t> m_starts;
    std::vector<char> m_plain;
    size_t m_at = 0;
};

// Grid row y between the columns [left, right) as the plain copies of row and the background give
// it, into out.
void rowPixels(const std::vector<RowCopy>& row, Int64 y, Int64 left, Int64 right, quint16 background,
               std::vector<quint16>& out) {
    out.assign((size_t)(right - left), background);
    for (const RowCopy& c : row)
        memcpy(out.data() + (c.from - left),
               reinterpret_cast<const quint16*>(c.image->constScanLine((int)(y - c.dy))) + (c.from - c.dx),
               2 * (size_t)(c.to - c.from));
}

}  // namespace

// Whether this canvas holds every texel that the frame's pixels in reused smooth (all of them inside
// it) where the kept canvas held them, the same. A row whose texels both canvases took from the
// same copies of the same images, over the same background, is the same without a look.
bool JubTileCanvas::sameUnder(const QRect& reused, const QTransform& frameToCanvas, bool look,
                              const QPoint& anchored) const {
    const CanvasStore& store = canvasStore();
    const QImage& kept = store.kept;
    if (kept.format() != m_canvas.format() || kept.isNull() || reused.isEmpty()) return false;
    const Int64 ox = m_originX - store.keptX, oy = m_originY - store.keptY;
    // Where the pixels' centres sample, in texel places (a texel's centre at whole values): each
    // sample reads the texels at and after its own, across and down.
    const QPolygonF samples = frameToCanvas
                                  .map(QPolygonF(QRectF(reused.left() + 0.5, reused.top() + 0.5,
                                                        reused.width() - 1, reused.height() - 1)))
                                  .translated(-0.5, -0.5);
    // A little more each way: the turn steps from the anchor by steps rounded to 65536ths of a
    // pixel, so its samples stray from the polygon's by up to half a 65536th for every pixel across
    // and down from the anchor, some hundredths of a texel at a frame's far corner.
    double farthest = 0;
    for (const QPoint& corner :
         {reused.topLeft(), reused.topRight(), reused.bottomLeft(), reused.bottomRight()})
        farthest = std::max(farthest, (double)std::abs(corner.x() - anchored.x()) +
                                          (double)std::abs(corner.y() - anchored.y()));
    const double slack = 1.0 / 1024 + (farthest + 1) / 65536;
    const QRectF box = samples.boundingRect();
    const int cw = m_canvas.width(), ch = m_canvas.height();
    const int top = (int)std::floor(box.top() - slack), bottom = (int)std::floor(box.bottom() + slack) + 1;
    if (top < 0 || bottom >= ch || top + oy < 0 || bottom + oy >= kept.height()) return false;
    const bool noted =
        m_copies && store.keptCopiesKnown && store.keptBackground == m_copies->background;
    std::vector<RowCopy> now, before;
    std::vector<quint16> nowPixels, beforePixels;
    std::unique_ptr<RowBands> nowBands, beforeBands;
    if (noted) {
        nowBands.reset(new RowBands(m_copies->drawn));
        beforeBands.reset(new RowBands(store.keptCopies));
    }
    int nowBand = -2, beforeBand = -2;
    bool sameBands = false;
    const ConvexSpans spans(samples);
    const auto columns = [&](double lowest, double highest, int& x0, int& x1) {
        double left, right;
        if (!spans.span(lowest - slack, highest + slack, left, right)) return false;
        x0 = (int)std::floor(left - slack), x1 = (int)std::floor(right + slack) + 2;
        return true;
    };
    for (int y = top; y <= bottom; y++) {
        if (noted) {
            const Int64 gy = m_originY + y;
            const int n = nowBands->band(gy), b = beforeBands->band(gy);
            if (n != nowBand || b != beforeBand) {
                nowBand = n, beforeBand = b;
                // The rows down to where either band ends, as one: bands whose copies differ only
                // beyond the columns that any of those rows samples, as where an edge tile is drawn
                // in part, hold the same in each row, the copies clipped to a row's columns being
                // those clipped to all, clipped; and the rows lie within the canvases where all
                // of them do. A column more each side, for the rounding of a row's span within
                // theirs.
                const Int64 end = std::min(nowBands->bandEnd(gy), beforeBands->bandEnd(gy));
                const int last = end == std::numeric_limits<Int64>::max()
                                     ? bottom
                                     : (int)std::min<Int64>(end - 1 - m_originY, bottom);
                int b0, b1;
                if (!columns(y - 1, last + 1, b0, b1)) {
                    y = last;
                    continue;
                }
                b0--, b1++;
                sameBands =
                    (nowBands->plain(n) && beforeBands->plain(b) && nowBands->sameAs(n, *beforeBands, b)) ||
                    (nowBands->rowCopies(n, m_originX + b0, m_originX + b1, now) &&
                     beforeBands->rowCopies(b, m_originX + b0, m_originX + b1, before) && now == before);
                if (sameBands && b0 >= 0 && b1 <= cw && b0 + ox >= 0 && b1 + ox <= kept.width()) {
                    y = last;
                    continue;
                }
            }
        }
        // The samples whose texels reach into row y: those in it and in the row above it.
        int x0, x1;
        if (!columns(y - 1, y + 1, x0, x1)) continue;
        if (x0 < 0 || x1 > cw || x0 + ox < 0 || x1 + ox > kept.width()) return false;
        if (noted) {
            const Int64 gy = m_originY + y, gx0 = m_originX + x0, gx1 = m_originX + x1;
            const int n = nowBand, b = beforeBand;
            if (sameBands) continue;
            if (nowBands->rowCopies(n, gx0, gx1, now) && beforeBands->rowCopies(b, gx0, gx1, before)) {
                if (now == before) continue;
                // Other copies, as where a tile drawn in part before is drawn whole now: their
                // images still tell the row, which the kept canvas, drawn only where a pan's turn
                // needed it, may not.
                const quint16 background = (quint16)m_copies->background;
                rowPixels(now, gy, gx0, gx1, background, nowPixels);
                rowPixels(before, gy, gx0, gx1, background, beforePixels);
                if (nowPixels == beforePixels) continue;
                return false;
            }
        }
        if (!look || !store.keptWhole) return false;
        if (memcmp(m_canvas.constScanLine(y) + 2 * x0, kept.constScanLine((int)(y + oy)) + 2 * (x0 + ox),
                   2 * (size_t)(x1 - x0)) != 0)
            return false;
    }
    return true;
}

// The canvas's texels that the turn reads for the frame's pixels in area, in rectangles of the
// canvas: a band of a pan's new pixels has a slanted footprint, its bounding box much more.
static void footprint(const QRect& area, const QTransform& frameToCanvas, const QRect& canvas,
                      std::vector<QRect>& rects) {
    constexpr int kChunk = 32;
    for (int y = area.top(); y <= area.bottom(); y += kChunk)
        for (int x = area.left(); x <= area.right(); x += kChunk) {
            const int w = std::min(kChunk, area.right() + 1 - x), h = std::min(kChunk, area.bottom() + 1 - y);
            // Pixel centres, in texel places; each reads the texels at and after its own, and the
            // turn's steps wander from the exact places by far less than the texel more each way.
            // The corners one by one: a polygon a chunk was two allocations, in a cold pan each a
            // cache miss or more.
            double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
            for (const QPointF& corner : {QPointF(x + 0.5, y + 0.5), QPointF(x + w - 0.5, y + 0.5),
                                          QPointF(x + 0.5, y + h - 0.5), QPointF(x + w - 0.5, y + h - 0.5)}) {
                const QPointF at = frameToCanvas.map(corner);
                left = std::min(left, at.x()), right = std::max(right, at.x());
                top = std::min(top, at.y()), bottom = std::max(bottom, at.y());
            }
            const QRectF box = QRectF(left, top, right - left, bottom - top).translated(-0.5, -0.5);
            const QRect texels(QPoint((int)std::floor(box.left()) - 1, (int)std::floor(box.top()) - 1),
                               QPoint((int)std::floor(box.right()) + 2, (int)std::floor(box.bottom()) + 2));
            const QRect within = texels & canvas;
            if (!within.isEmpty()) rects.push_back(within);
        }
}

namespace {

// The canvas rectangles that plain copies write whole: nothing of the background shows there.
std::vector<QRect> plainlyCopied(const std::vector<CanvasCopy>& copies, Int64 originX, Int64 originY,
                                 const QRect& canvas) {
    std::vector<QRect> rects;
    for (const CanvasCopy& c : copies) {
        if (!c.copy || c.left >= c.right || c.top >= c.bottom) continue;
        const Int64 left = std::max<Int64>(c.left - originX, canvas.left()),
                    right = std::min<Int64>(c.right - originX, (Int64)canvas.right() + 1);
        const Int64 top = std::max<Int64>(c.top - originY, canvas.top()),
                    bottom = std::min<Int64>(c.bottom - originY, (Int64)canvas.bottom() + 1);
        if (left < right && top < bottom)
            rects.push_back(QRect(QPoint((int)left, (int)top), QPoint((int)right - 1, (int)bottom - 1)));
    }
    return rects;
}

// Calls fill(top, bottom, left, right) for each stretch of area's rows that no rectangle of
// covered holds: bands of rows between the edges of the rectangles that meet the area, each
// stretch between the rectangles that span its band.
template <typename Fill>
void forUncovered(const QRect& area, const std::vector<QRect>& covered, Fill&& fill) {
    // Most of a pan's small rectangles lie within one tile's copy.
    for (const QRect& r : covered)
        if (r.contains(area)) return;
    std::vector<int> edges{area.top(), area.bottom() + 1};
    for (const QRect& r : covered)
        if (r.intersects(area)) {
            edges.push_back(std::max(r.top(), area.top()));
            edges.push_back(std::min(r.bottom() + 1, area.bottom() + 1));
        }
    if (edges.size() == 2) {
        fill(area.top(), area.bottom() + 1, area.left(), area.right() + 1);
        return;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<std::pair<int, int>> spans;
    for (size_t b = 0; b + 1 < edges.size(); b++) {
        const int top = edges[b], bottom = edges[b + 1];
        spans.clear();
        for (const QRect& r : covered)
            if (r.top() <= top && r.bottom() + 1 >= bottom && r.left() <= area.right() &&
                r.right() >= area.left())
                spans.emplace_back(std::max(r.left(), area.left()), std::min(r.right(), area.right()) + 1);
        std::sort(spans.begin(), spans.end());
        int x = area.left();
        for (const auto& [from, to] : spans) {
            if (from > x) fill(top, bottom, x, from);
            x = std::max(x, to);
        }
        if (x <= area.right()) fill(top, bottom, x, area.right() + 1);
    }
}

// The background over the pixels of area that no rectangle of covered holds: the tiles cover
// nearly all of what the turn reads, and filling under them was a tenth of the canvas's finish.
void fillUncovered(QImage& canvas, const QRect& area, const std::vector<QRect>& covered, quint16 background) {
    uchar* const bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    forUncovered(area, covered, [&](int top, int bottom, int left, int right) {
        for (int y = top; y < bottom; y++)
            std::fill_n(reinterpret_cast<quint16*>(bits + y * stride) + left, right - left, background);
    });
}

}  // namespace

void JubTileCanvas::drawAll() {
    fillUncovered(m_canvas, m_canvas.rect(),
                  plainlyCopied(m_copies->drawn, m_originX, m_originY, m_canvas.rect()),
                  (quint16)m_copies->background);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const CanvasCopy& c : m_copies->drawn) c.draw(*m_painter);
}

bool JubTileCanvas::drawShown() {
    const QRect canvas = m_canvas.rect();
    const QRectF bounds = m_shown.boundingRect();
    const int top = std::max(0, (int)std::floor(bounds.top()) - 3);
    const int bottom = std::min(canvas.bottom(), (int)std::floor(bounds.bottom()) + 3);
    if (top > bottom) return false;
    const QRect reach(QPoint(0, top), QPoint(canvas.right(), bottom));
    for (const CanvasCopy& c : m_copies->drawn) {
        if (c.copy || c.left >= c.right || c.top >= c.bottom) continue;
        const QRect in(QPoint((int)std::clamp<Int64>(c.left - m_originX, -1, canvas.right() + 1),
                              (int)std::clamp<Int64>(c.top - m_originY, -1, canvas.bottom() + 1)),
                       QPoint((int)std::clamp<Int64>(c.right - 1 - m_originX, -1, canvas.right() + 1),
                              (int)std::clamp<Int64>(c.bottom - 1 - m_originY, -1, canvas.bottom() + 1)));
        if (in.intersects(reach)) return false;
    }
    // Each row's columns [from, to): those m_shown has between the row's heights, one more row each
    // way, and two texels more each side, beyond all that a turn's sample at its edge reads.
    const ConvexSpans spans(m_shown);
    std::vector<std::pair<int, int>> columns((size_t)(bottom - top + 1), {0, 0});
    for (int y = top; y <= bottom; y++) {
        double left, right;
        if (!spans.span(y - 2, y + 3, left, right)) continue;
        const int from = std::max(0, (int)std::floor(left) - 2);
        const int to = std::min(canvas.width(), (int)std::floor(right) + 3);
        if (from < to) columns[(size_t)(y - top)] = {from, to};
    }
    const std::vector<QRect> covered = plainlyCopied(m_copies->drawn, m_originX, m_originY, canvas);
    uchar* const bits = m_canvas.bits();
    const qsizetype stride = m_canvas.bytesPerLine();
    const quint16 background = (quint16)m_copies->background;
    const auto fill = [&](int y, int from, int to) {
        const auto& [left, right] = columns[(size_t)(y - top)];
        from = std::max(from, left), to = std::min(to, right);
        if (from < to)
            std::fill_n(reinterpret_cast<quint16*>(bits + y * stride) + from, to - from, background);
    };
    // The background where no plain copy lies, within each row's columns.
    forUncovered(QRect(QPoint(0, top), QPoint(canvas.right(), bottom)), covered,
                 [&](int bandTop, int bandBottom, int from, int to) {
                     for (int y = bandTop; y < bandBottom; y++) fill(y, from, to);
                 });
    // As the painter copies them, one after another: a later copy over an earlier one.
    for (const CanvasCopy& c : m_copies->drawn) {
        if (c.left >= c.right || c.top >= c.bottom) continue;
        const Int64 copyTop = std::max<Int64>(c.top - m_originY, top);
        const Int64 copyBottom = std::min<Int64>(c.bottom - m_originY, (Int64)bottom + 1);
        const uchar* const source = c.image.constBits();
        const qsizetype sourceStride = c.image.bytesPerLine();
        for (Int64 y = copyTop; y < copyBottom; y++) {
            const auto& [left, right] = columns[(size_t)(y - top)];
            const Int64 from = std::max<Int64>(c.left - m_originX, left);
            const Int64 to = std::min<Int64>(c.right - m_originX, right);
            if (from >= to) continue;
            memcpy(bits + y * stride + 2 * from,
                   source + (y + m_originY - c.dy) * sourceStride + 2 * (from + m_originX - c.dx),
                   2 * (size_t)(to - from));
        }
    }
    return true;
}

bool JubTileCanvas::drawWithin(const std::vector<QRect>& rects) {
    const QRect canvas = m_canvas.rect();
    const auto inCanvas = [&](const CanvasCopy& c) {
        return QRect(QPoint((int)std::max<Int64>(c.left - m_originX, -1), (int)std::max<Int64>(c.top - m_originY, -1)),
                     QPoint((int)std::min<Int64>(c.right - 1 - m_originX, canvas.right() + 1),
                            (int)std::min<Int64>(c.bottom - 1 - m_originY, canvas.bottom() + 1)));
    };
    for (const CanvasCopy& c : m_copies->drawn)
        if (!c.copy)
            for (const QRect& r : rects)
                if (inCanvas(c).intersects(r)) return false;
    const std::vector<QRect> covered = plainlyCopied(m_copies->drawn, m_originX, m_originY, canvas);
    for (const QRect& r : rects) fillUncovered(m_canvas, r, covered, (quint16)m_copies->background);
    uchar* const bits = m_canvas.bits();
    const qsizetype stride = m_canvas.bytesPerLine();
    // As the painter copies them, one after another: a later copy over an earlier one.
    for (const CanvasCopy& c : m_copies->drawn) {
        const QRect bounds = inCanvas(c);
        const uchar* const from = c.image.constBits();
        const qsizetype fromStride = c.image.bytesPerLine();
        for (const QRect& r : rects) {
            const QRect part = bounds & r;
            if (part.isEmpty()) continue;
            const Int64 sx = part.left() + m_originX - c.dx;
            for (int y = part.top(); y <= part.bottom(); y++)
                memcpy(bits + y * stride + 2 * part.left(), from + (y + m_originY - c.dy) * fromStride + 2 * sx,
                       2 * (size_t)part.width());
        }
    }
    return true;
}

void JubTileCanvas::Finish() {
    if (!m_painter) return;
    if (m_copies) m_copies->stop();
    CanvasStore& store = canvasStore();
    // Once over the whole picture, smoothed: thin lines and hatches stay whole.
    auto* frame = dynamic_cast<QImage*>(m_framePainter.device());
    bool invertible = false;
    const QTransform frameToCanvas = m_toFrame.inverted(&invertible);
    bool drawn = !m_copies;  // what was held is on the canvas
    if (frame && invertible && frame->format() == QImage::Format_RGB16 &&
        m_framePainter.transform().isIdentity() && !m_framePainter.hasClipping()) {
        const QPoint from = anchor();
        QPoint shift;
        QRect reused;
        if (store.turned.size() == frame->size() && scrolledBy(from, shift))
            reused = frame->rect() & frame->rect().translated(shift);
        // What comes into view: the rows above and below, and each side of the rows between.
        const int w = frame->width(), h = frame->height();
        const QRect fresh[] = {
            QRect(0, 0, w, reused.top()), QRect(0, reused.bottom() + 1, w, h - reused.bottom() - 1),
            QRect(0, reused.top(), reused.left(), reused.height()),
            QRect(reused.right() + 1, reused.top(), w - reused.right() - 1, reused.height())};
        // Where what was drawn shows the same as before throughout, only the texels of what comes
        // into view are drawn.
        bool within = false;
        if (m_copies && !reused.isEmpty() && sameUnder(reused, frameToCanvas, false, from)) {
            std::vector<QRect> rects;
            for (const QRect& area : fresh)
                if (!area.isEmpty()) footprint(area, frameToCanvas, m_canvas.rect(), rects);
            within = drawWithin(rects);
        }
        // Of a canvas drawn whole, the turn reads only what the frame shows: about half of it.
        const bool shownOnly = !drawn && !within && drawShown();
        if (!drawn && !within && !shownOnly) drawAll();
        drawn = !shownOnly;
        m_painter->end();
        if (within || (!reused.isEmpty() && sameUnder(reused, frameToCanvas, true, from))) {
            // What comes into view first, while the canvas's texels that drawWithin has just
            // written are at hand: the copy below passes more than the cache holds.
            if (!JubTurnSmoothly(m_canvas, *frame, frameToCanvas, fresh, 4, from)) clearFrame();
            // The kept picture shifts in place as each of its rows is read for the frame, while the
            // row is at hand: a second pass over the frame to keep it would read it all again.
            const size_t row = 2 * (size_t)reused.width();
            const qsizetype frameStride = frame->bytesPerLine(), keptStride = store.turned.bytesPerLine();
            uchar* const frameBits = frame->bits();
            uchar* const keptBits = store.turned.bits();
            const bool down = shift.y() > 0;  // rows move down: the lowest first, before it is read
            for (int i = 0, n = reused.height(); i < n; i++) {
                const int y = down ? reused.bottom() - i : reused.top() + i;
                const uchar* const source =
                    keptBits + (y - shift.y()) * keptStride + 2 * (reused.left() - shift.x());
                memcpy(frameBits + y * frameStride + 2 * reused.left(), source, row);
                memmove(keptBits + y * keptStride + 2 * reused.left(), source, row);
            }
            keepTurned(*frame, from, !within && !shownOnly, fresh, 4);
            m_clearFrame = nullptr;
            return;
        }
        const QRect whole = frame->rect();
        if (JubTurnSmoothly(m_canvas, *frame, frameToCanvas, &whole, 1, from)) {
            keepTurned(*frame, from, !shownOnly);
            m_clearFrame = nullptr;
            return;
        }
    }
    if (!drawn) {
        if (!m_painter->isActive()) m_painter->begin(&m_canvas);
        drawAll();
    }
    if (m_painter->isActive()) m_painter->end();
    store.valid = false;
    store.keptCopies.clear();
    store.keptCopiesKnown = false;
    // Qt's turn leaves the background at the frame's edges.
    clearFrame();
    m_framePainter.save();
    m_framePainter.setWorldTransform(m_toFrame);
    m_framePainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_framePainter.drawImage(QPointF(0, 0), m_canvas);
    m_framePainter.restore();
}

void JubTileCanvas::keepTurned(const QImage& frame, const QPoint& from, bool whole, const QRect* fresh,
                               int count) {
    CanvasStore& store = canvasStore();
    // This canvas and its turned picture are kept; the canvas kept before becomes the next spare.
    if (fresh) {
        // The kept picture holds the rest already.
        const size_t depth = (size_t)(frame.depth() / 8);
        uchar* const to = store.turned.bits();
        const uchar* const source = frame.constBits();
        const qsizetype toStride = store.turned.bytesPerLine(), fromStride = frame.bytesPerLine();
        for (int a = 0; a < count; a++) {
            const QRect area = fresh[a] & frame.rect();
            if (area.isEmpty()) continue;
            for (int y = area.top(); y <= area.bottom(); y++)
                memcpy(to + y * toStride + depth * area.left(), source + y * fromStride + depth * area.left(),
                       depth * (size_t)area.width());
        }
    } else {
        if (store.turned.size() != frame.size() || store.turned.format() != frame.format())
            store.turned = QImage(frame.size(), frame.format());
        copyPixels(frame, store.turned);
    }
    QImage before;
    before.swap(store.kept);
    store.kept.swap(m_canvas);
    if (before.size() == store.kept.size()) m_canvas.swap(before);
    store.keptTurn = m_toFrame;
    store.keptCopiesKnown = m_copies != nullptr;
    store.keptWhole = whole;
    if (m_copies) {
        store.keptCopies.swap(m_copies->drawn);
        store.keptBackground = m_copies->background;
        m_copies->drawn.clear();
    } else {
        store.keptCopies.clear();
    }
    store.keptX = m_originX, store.keptY = m_originY;
    store.keptAnchor = from;
    store.valid = true;
}

namespace {

// The four 5-6-5 pixels around a point, blended by its place between them in 32nds: green moved
// clear of red and blue, so that one multiply weighs all three channels.
inline quint32 spread565(quint16 p) {
    return (p | (quint32)p << 16) & 0x07E0F81Fu;
}

inline quint16 blend565(quint16 a, quint16 b, quint16 c, quint16 d, int fx, int fy) {
    // Across, then down; each step's weights sum to 32, which every field has room for.
    const quint32 top = (spread565(a) * (32 - fx) + spread565(b) * fx) >> 5 & 0x07E0F81Fu;
    const quint32 bottom = (spread565(c) * (32 - fx) + spread565(d) * fx) >> 5 & 0x07E0F81Fu;
    const quint32 mixed = (top * (32 - fy) + bottom * fy) >> 5 & 0x07E0F81Fu;
    return (quint16)(mixed | mixed >> 16);
}

// Where a frame pixel samples the canvas: the texel above and left of it and the place between
// that one and its neighbours in 32nds. Beyond the canvas its edge pixels stand in; the canvas is
// larger than the frame, so one test passes nearly every pixel.
struct Sample {
    qint64 u, v;  // 65536ths of a canvas pixel
    int w, h;     // the canvas
    const quint16* at(const uchar* bits, qsizetype stride, int& fx, int& fy) const {
        qint64 iu = u >> 16, iv = v >> 16;
        fx = (int)((u >> 11) & 31), fy = (int)((v >> 11) & 31);
        if (Q_UNLIKELY((quint64)iu > (quint64)(w - 2) || (quint64)iv > (quint64)(h - 2))) {
            if (iu < 0) iu = 0, fx = 0;
            if (iv < 0) iv = 0, fy = 0;
            if (iu > w - 2) iu = w - 2, fx = 32;
            if (iv > h - 2) iv = h - 2, fy = 32;
        }
        return reinterpret_cast<const quint16*>(bits + iv * stride) + iu;
    }
    // The frame pixel taken here, one at a time.
    quint16 blended(const uchar* bits, qsizetype stride) const {
        int fx, fy;
        const quint16* row = at(bits, stride, fx, fy);
        const quint16* next = reinterpret_cast<const quint16*>(reinterpret_cast<const uchar*>(row) + stride);
        return blend565(row[0], row[1], next[0], next[1], fx, fy);
    }
};

// The texel square at a canvas position (65536ths of a pixel) wholly inside the canvas: no edge
// pixel stands in for any of its four texels.
inline bool squareInside(qint64 u, qint64 v, int cw, int ch) {
    return u >= 0 && v >= 0 && (u >> 16) <= cw - 2 && (v >> 16) <= ch - 2;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The canvas in blocks of 16 x 16 pixels, each looked at when first asked for: its one colour, or
// -1 where it has more. A group of frame pixels whose texels all lie in blocks of one colour takes
// that colour: the blend of four equal texels is the texel. Open water and land fill most of a
// turned frame, and over-zoomed tiles are nearly all such blocks.
class UniformBlocks {
public:
    static constexpr int kSide = 16;
    UniformBlocks(const uchar* bits, qsizetype stride, int cw, int ch)
        : m_bits(bits),
          m_stride(stride),
          m_cw(cw),
          m_ch(ch),
          m_across((cw + kSide - 1) / kSide),
          m_down((ch + kSide - 1) / kSide),
          m_colours((size_t)m_across * m_down, kUnknown),
          m_squares(m_colours.size(), kUnknown) {}
    int colour(int bx, int by) {
        int& known = m_colours[(size_t)by * m_across + bx];
        if (known == kUnknown) known = look(bx, by);
        return known;
    }
    // The one colour of every texel that a run of samples from (ua, va) to (ub, vb) reads (canvas
    // positions in 65536ths, on a line), or -1; also -1 when some sample's square is not wholly
    // inside the canvas, where the edge rule applies, or when the texels reach beyond the two
    // blocks by two from the top left one (a turn reads at most 17 texels each way for 16 samples).
    int colourOf(qint64 ua, qint64 ub, qint64 va, qint64 vb) {
        if (!squareInside(ua, va, m_cw, m_ch) || !squareInside(ub, vb, m_cw, m_ch)) return -1;
        const qint64 u0 = std::min(ua, ub) >> 16, u1 = std::max(ua, ub) >> 16;
        const qint64 v0 = std::min(va, vb) >> 16, v1 = std::max(va, vb) >> 16;
        const int bx = (int)u0 / kSide, by = (int)v0 / kSide;
        if (u1 + 1 >= (bx + 2) * kSide || v1 + 1 >= (by + 2) * kSide) return -1;
        int& known = m_squares[(size_t)by * m_across + bx];
        if (known == kUnknown) known = square(bx, by);
        return known;
    }

private:
    static constexpr int kUnknown = -2;
    // The colour of the two blocks by two from (bx, by) when all four have it; blocks beyond the
    // canvas are no hindrance, no run reads them.
    int square(int bx, int by) {
        const int c = colour(bx, by);
        if (c < 0) return -1;
        for (const auto& [x, y] : {std::pair{bx + 1, by}, {bx, by + 1}, {bx + 1, by + 1}})
            if (x < m_across && y < m_down && colour(x, y) != c) return -1;
        return c;
    }
    int look(int bx, int by) const {
        const int x0 = bx * kSide, x1 = std::min(m_cw, x0 + kSide);
        const int y0 = by * kSide, y1 = std::min(m_ch, y0 + kSide);
        const quint16 c = reinterpret_cast<const quint16*>(m_bits + y0 * m_stride)[x0];
        if (x1 - x0 == kSide) return lookWhole(m_bits + y0 * m_stride + 2 * x0, m_stride, y1 - y0, c);
        for (int y = y0; y < y1; y++) {
            const quint16* row = reinterpret_cast<const quint16*>(m_bits + y * m_stride);
            for (int x = x0; x < x1; x++)
                if (row[x] != c) return -1;
        }
        return c;
    }
    // A block's rows of sixteen pixels, one register each: the blocks are asked for only where the
    // turn has these registers.
    __attribute__((target("avx2"))) static int lookWhole(const uchar* at, qsizetype stride, int rows,
                                                         quint16 c) {
        const __m256i all = _mm256_set1_epi16((short)c);
        for (int y = 0; y < rows; y++, at += stride)
            if (_mm256_movemask_epi8(
                    _mm256_cmpeq_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), all)) != -1)
                return -1;
        return c;
    }

    const uchar* m_bits;
    qsizetype m_stride;
    int m_cw, m_ch, m_across, m_down;
    std::vector<int> m_colours, m_squares;
};

// Looking costs more than it saves where few blocks have one colour: a few samples across each
// area decide, a quarter of them or more. Samples across the whole frame would read, for a pan's
// strips, blocks that no pixel of them takes, each a cache miss.
bool worthLookingForUniformBlocks(UniformBlocks& blocks, const QTransform& frameToCanvas, const QRect* areas,
                                  int count, const QRect& frame, int cw, int ch) {
    int seen = 0, uniform = 0;
    for (int a = 0; a < count; a++) {
        const QRect area = areas[a] & frame;
        if (area.isEmpty()) continue;
        for (int j = 0; j < 8; j++)
            for (int i = 0; i < 8; i++) {
                const QPointF at = frameToCanvas.map(QPointF(area.left() + (i + 0.5) * area.width() / 8,
                                                             area.top() + (j + 0.5) * area.height() / 8));
                if (!(at.x() >= 0 && at.y() >= 0 && at.x() < cw && at.y() < ch)) continue;
                seen++;
                uniform += blocks.colour((int)at.x() / UniformBlocks::kSide,
                                         (int)at.y() / UniformBlocks::kSide) >= 0;
            }
    }
    return seen > 0 && uniform * 4 >= seen;
}

#endif

#if defined(__SSE2__)
// Words [a0 b0 a1 b1 a2 b2 a3 b3] of two registers into the a's and the b's of both.
inline __m128i evenWords(__m128i low, __m128i high, __m128i& odd) {
    low = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(low, 0xD8), 0xD8), 0xD8);
    high = _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(high, 0xD8), 0xD8), 0xD8);
    odd = _mm_unpackhi_epi64(low, high);
    return _mm_unpacklo_epi64(low, high);
}

// blend565 of eight pixels, a channel at a time in 16-bit lanes: the same sums and truncations,
// since no field of the spread form reaches into the next.
inline __m128i blend565x8(__m128i a, __m128i b, __m128i c, __m128i d, __m128i fx, __m128i fy) {
    const __m128i w32 = _mm_set1_epi16(32);
    const __m128i fx0 = _mm_sub_epi16(w32, fx), fy0 = _mm_sub_epi16(w32, fy);
    const auto channel = [&](int shift, __m128i mask) {
        const auto take = [&](__m128i p) { return _mm_and_si128(_mm_srli_epi16(p, shift), mask); };
        const __m128i top =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(take(a), fx0), _mm_mullo_epi16(take(b), fx)), 5);
        const __m128i bottom =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(take(c), fx0), _mm_mullo_epi16(take(d), fx)), 5);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, fy0), _mm_mullo_epi16(bottom, fy)), 5);
    };
    const __m128i five = _mm_set1_epi16(0x1F), six = _mm_set1_epi16(0x3F);
    return _mm_or_si128(
        _mm_or_si128(_mm_slli_epi16(channel(11, five), 11), _mm_slli_epi16(channel(5, six), 5)),
        channel(0, five));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define JUB_TURN_AVX2 1
// A texel pair (left in the low half) blended across by fx in 32nds, in the spread form: each
// texel's word in both halves by one blend of words, masked.
__attribute__((target("avx2"))) inline __m256i across8(__m256i pair, __m256i fx0, __m256i fx) {
    const __m256i mask = _mm256_set1_epi32(0x07E0F81F);
    const __m256i a = _mm256_and_si256(_mm256_blend_epi16(pair, _mm256_slli_epi32(pair, 16), 0xAA), mask);
    const __m256i b = _mm256_and_si256(_mm256_blend_epi16(_mm256_srli_epi32(pair, 16), pair, 0xAA), mask);
    return _mm256_and_si256(
        _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(a, fx0), _mm256_mullo_epi32(b, fx)), 5), mask);
}

// Frame pixels x to width eight at a time, as blend565 in 32-bit lanes (the spread form) with the
// texel pairs gathered; a group reaching beyond the canvas takes the edge rule pixel by pixel. u
// and v are those of pixel x and step on with it; the caller keeps them within 32 bits. Returns
// where it stopped (fewer than eight pixels left). kInside: the caller found every sample of the
// run inside the canvas; kUniform: uniform is there to ask. The tests left out of the loop and
// the positions stepped in their registers took a quarter off a turn.
template <bool kInside, bool kUniform>
__attribute__((target("avx2"))) int turnRowAvx2(const uchar* bits, qsizetype stride, int cw, int ch,
                                                quint16* out, int x, int width, qint64& u, qint64& v,
                                                qint64 du, qint64 dv, UniformBlocks* uniform) {
    const __m256i mask = _mm256_set1_epi32(0x07E0F81F), ones = _mm256_set1_epi32(0x00010001);
    const __m256i w32 = _mm256_set1_epi32(32), f31 = _mm256_set1_epi32(31), none = _mm256_set1_epi32(-1);
    const __m256i rowWords = _mm256_set1_epi32((int)(stride / 2));
    const __m256i lastU = _mm256_set1_epi32(cw - 2), lastV = _mm256_set1_epi32(ch - 2);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The low word of each lane to the low eight bytes of each half.
    const __m256i lowWords = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1,
                                              4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
    // The positions wrap at 32 bits as the caller's would cut them: the same low words.
    const __m256i stepU = _mm256_set1_epi32((int)(8 * du)), stepV = _mm256_set1_epi32((int)(8 * dv));
    __m256i uu =
        _mm256_add_epi32(_mm256_set1_epi32((int)u), _mm256_mullo_epi32(lane, _mm256_set1_epi32((int)du)));
    __m256i vv =
        _mm256_add_epi32(_mm256_set1_epi32((int)v), _mm256_mullo_epi32(lane, _mm256_set1_epi32((int)dv)));
    const qint64 u0 = u, v0 = v;
    const int start = x;
    for (; x + 8 <= width; x += 8, uu = _mm256_add_epi32(uu, stepU), vv = _mm256_add_epi32(vv, stepV)) {
        if (kUniform) {
            const qint64 gu = u0 + (x - start) * du, gv = v0 + (x - start) * dv;
            const int c = uniform->colourOf(gu, gu + 7 * du, gv, gv + 7 * dv);
            if (c >= 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_set1_epi16((short)c));
                continue;
            }
        }
        const __m256i iu = _mm256_srai_epi32(uu, 16), iv = _mm256_srai_epi32(vv, 16);
        if (!kInside) {
            // Every texel square inside the canvas: above -1 and not beyond the last pair, both ways.
            const __m256i beyond =
                _mm256_or_si256(_mm256_cmpgt_epi32(iu, lastU), _mm256_cmpgt_epi32(iv, lastV));
            const __m256i inside = _mm256_andnot_si256(
                beyond, _mm256_and_si256(_mm256_cmpgt_epi32(iu, none), _mm256_cmpgt_epi32(iv, none)));
            if (_mm256_movemask_epi8(inside) != -1) {
                Sample sample{u0 + (x - start) * du, v0 + (x - start) * dv, cw, ch};
                for (int k = 0; k < 8; k++, sample.u += du, sample.v += dv)
                    out[x + k] = sample.blended(bits, stride);
                continue;
            }
        }
        const __m256i fx = _mm256_and_si256(_mm256_srai_epi32(uu, 11), f31);
        const __m256i fy = _mm256_and_si256(_mm256_srai_epi32(vv, 11), f31);
        // Each texel with its right-hand neighbour, read as one 32-bit word at a 16-bit offset; by
        // plain loads, not gathers: on the machines this runs on, eight loads outrun a gather.
        alignas(32) qint32 at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                           _mm256_add_epi32(_mm256_mullo_epi32(iv, rowWords), iu));
        const auto pair = [&](int k, qsizetype below) {
            qint32 word;
            memcpy(&word, bits + 2 * (qsizetype)at[k] + below, 4);
            return word;
        };
        const __m256i upper = _mm256_setr_epi32(pair(0, 0), pair(1, 0), pair(2, 0), pair(3, 0), pair(4, 0),
                                                pair(5, 0), pair(6, 0), pair(7, 0));
        const __m256i lower =
            _mm256_setr_epi32(pair(0, stride), pair(1, stride), pair(2, stride), pair(3, stride),
                              pair(4, stride), pair(5, stride), pair(6, stride), pair(7, stride));
        const __m256i fx0 = _mm256_sub_epi32(w32, fx), fy0 = _mm256_sub_epi32(w32, fy);
        const __m256i top = across8(upper, fx0, fx), bottom = across8(lower, fx0, fx);
        const __m256i mixed = _mm256_and_si256(
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(top, fy0), _mm256_mullo_epi32(bottom, fy)),
                              5),
            mask);
        // The two halves of each lane added as words: their fields do not meet, so the sum's low
        // word is the 5-6-5 pixel whatever the sign the multiply takes the red half for.
        const __m256i joined = _mm256_shuffle_epi8(_mm256_madd_epi16(mixed, ones), lowWords);
        // In order across the register's two halves.
        const __m256i packed = _mm256_permute4x64_epi64(joined, 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(packed));
    }
    u = u0 + (x - start) * du, v = v0 + (x - start) * dv;
    return x;
}

bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

__attribute__((target("avx512f"))) inline __m512i spread16(__m512i p) {
    return _mm512_and_si512(_mm512_or_si512(p, _mm512_slli_epi32(p, 16)), _mm512_set1_epi32(0x07E0F81F));
}

__attribute__((target("avx512f"))) inline __m512i across16(__m512i pair, __m512i fx0, __m512i fx) {
    const __m512i a = spread16(_mm512_and_si512(pair, _mm512_set1_epi32(0xFFFF)));
    const __m512i b = spread16(_mm512_srli_epi32(pair, 16));
    return _mm512_and_si512(
        _mm512_srli_epi32(_mm512_add_epi32(_mm512_mullo_epi32(a, fx0), _mm512_mullo_epi32(b, fx)), 5),
        _mm512_set1_epi32(0x07E0F81F));
}

// turnRowAvx2 sixteen pixels at a time, where the processor has the wider registers; kInside: the
// caller found every sample of the row inside the canvas, so no group is tested.
template <bool kInside>
__attribute__((target("avx512f"))) int turnRowAvx512(const uchar* bits, qsizetype stride, int cw, int ch,
                                                     quint16* out, int x, int width, qint64& u, qint64& v,
                                                     qint64 du, qint64 dv, UniformBlocks* uniform) {
    const __m512i mask = _mm512_set1_epi32(0x07E0F81F);
    const __m512i w32 = _mm512_set1_epi32(32), f31 = _mm512_set1_epi32(31), none = _mm512_set1_epi32(-1);
    const __m512i rowWords = _mm512_set1_epi32((int)(stride / 2));
    const __m512i lastU = _mm512_set1_epi32(cw - 2), lastV = _mm512_set1_epi32(ch - 2);
    const __m512i lane = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i stepU = _mm512_mullo_epi32(lane, _mm512_set1_epi32((int)du));
    const __m512i stepV = _mm512_mullo_epi32(lane, _mm512_set1_epi32((int)dv));
    for (; x + 16 <= width; x += 16, u += 16 * du, v += 16 * dv) {
        if (uniform) {
            const int c = uniform->colourOf(u, u + 15 * du, v, v + 15 * dv);
            if (c >= 0) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_set1_epi16((short)c));
                continue;
            }
        }
        const __m512i uu = _mm512_add_epi32(_mm512_set1_epi32((int)u), stepU);
        const __m512i vv = _mm512_add_epi32(_mm512_set1_epi32((int)v), stepV);
        const __m512i iu = _mm512_srai_epi32(uu, 16), iv = _mm512_srai_epi32(vv, 16);
        if (!kInside && (_mm512_cmpgt_epi32_mask(iu, none) & _mm512_cmpgt_epi32_mask(iv, none) &
                         _mm512_cmple_epi32_mask(iu, lastU) & _mm512_cmple_epi32_mask(iv, lastV)) != 0xFFFF) {
            Sample sample{u, v, cw, ch};
            for (int k = 0; k < 16; k++, sample.u += du, sample.v += dv)
                out[x + k] = sample.blended(bits, stride);
            continue;
        }
        const __m512i fx = _mm512_and_si512(_mm512_srai_epi32(uu, 11), f31);
        const __m512i fy = _mm512_and_si512(_mm512_srai_epi32(vv, 11), f31);
        // The texel pairs by plain loads through a buffer, not gathers: where a gather takes about
        // a cycle an element, as on the machines this runs on, loads go up to three a cycle.
        alignas(64) qint32 at[16];
        alignas(64) quint32 pairs[2][16];
        _mm512_store_si512(at, _mm512_add_epi32(_mm512_mullo_epi32(iv, rowWords), iu));
        for (int k = 0; k < 16; k++) {
            const uchar* texel = bits + 2 * (qsizetype)at[k];
            memcpy(&pairs[0][k], texel, 4);
            memcpy(&pairs[1][k], texel + stride, 4);
        }
        const __m512i upper = _mm512_load_si512(pairs[0]), lower = _mm512_load_si512(pairs[1]);
        const __m512i fx0 = _mm512_sub_epi32(w32, fx), fy0 = _mm512_sub_epi32(w32, fy);
        const __m512i top = across16(upper, fx0, fx), bottom = across16(lower, fx0, fx);
        const __m512i mixed = _mm512_and_si512(
            _mm512_srli_epi32(_mm512_add_epi32(_mm512_mullo_epi32(top, fy0), _mm512_mullo_epi32(bottom, fy)),
                              5),
            mask);
        const __m512i joined = _mm512_or_si512(mixed, _mm512_srli_epi32(mixed, 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm512_cvtepi32_epi16(joined));
    }
    return x;
}

bool haveAvx512() {
    static const bool yes = __builtin_cpu_supports("avx512f");
    return yes;
}
#endif

}  // namespace

bool JubTurnSmoothly(const QImage& canvas, QImage& frame, const QTransform& frameToCanvas) {
    const QRect whole = frame.rect();
    return JubTurnSmoothly(canvas, frame, frameToCanvas, &whole, 1, QPoint(0, 0));
}

// Qt's general path for turned 16-bit images costs several times this.
bool JubTurnSmoothly(const QImage& canvas, QImage& frame, const QTransform& frameToCanvas, const QRect* areas,
                     int count, QPoint anchor) {
    const int cw = canvas.width(), ch = canvas.height();
    if (cw < 2 || ch < 2 || canvas.format() != QImage::Format_RGB16 || frame.format() != QImage::Format_RGB16)
        return false;
    // Canvas positions in 65536ths of a pixel, less half a pixel: texel centres sit at whole values.
    // The blend takes the position to 32nds.
    const double one = 65536;
    const qint64 du = std::llround(frameToCanvas.m11() * one), dv = std::llround(frameToCanvas.m12() * one);
    const qint64 downU = std::llround(frameToCanvas.m21() * one), downV = std::llround(frameToCanvas.m22() * one);
    // Every sample steps from the anchor's: pixels the same steps from two anchors on the same place
    // take the same samples, whatever the frames around them.
    const QPointF from = frameToCanvas.map(QPointF(anchor.x() + 0.5, anchor.y() + 0.5));
    const qint64 anchorU = std::llround((from.x() - 0.5) * one), anchorV = std::llround((from.y() - 0.5) * one);
    // Rows through pointers: QImage's scan-line calls cost more than the blend.
    const uchar* const bits = canvas.constBits();
    const qsizetype stride = canvas.bytesPerLine();
    uchar* const frameBits = frame.bits();
    const qsizetype frameStride = frame.bytesPerLine();
#if defined(JUB_TURN_AVX2)
    UniformBlocks blocks(bits, stride, cw, ch);
    UniformBlocks* const uniform =
        haveAvx2() && worthLookingForUniformBlocks(blocks, frameToCanvas, areas, count, frame.rect(), cw, ch)
            ? &blocks
            : nullptr;
#endif
    for (int a = 0; a < count; a++) {
        const QRect area = areas[a] & frame.rect();
        if (area.isEmpty()) continue;
        const int left = area.left(), width = area.right() + 1;
        for (int y = area.top(); y <= area.bottom(); y++) {
            const qint64 steps = left - anchor.x(), rows = y - anchor.y();
            Sample s{anchorU + steps * du + rows * downU, anchorV + steps * dv + rows * downV, cw, ch};
            quint16* out = reinterpret_cast<quint16*>(frameBits + y * frameStride);
            int x = left;
#if defined(JUB_TURN_AVX2)
            // The row's positions stay within 32 bits: the canvas is at most 16384 pixels a side.
            const qint64 endU = s.u + du * (width - left), endV = s.v + dv * (width - left);
            if (haveAvx2() && std::max({std::llabs(s.u), std::llabs(s.v), std::llabs(endU),
                                        std::llabs(endV)}) < (1LL << 30)) {
                // The samples lie on a line: both ends inside, all are.
                const bool inside =
                    squareInside(s.u, s.v, cw, ch) &&
                    squareInside(s.u + du * (width - 1 - left), s.v + dv * (width - 1 - left), cw, ch);
                if (haveAvx512())
                    x = inside ? turnRowAvx512<true>(bits, stride, cw, ch, out, x, width, s.u, s.v, du, dv,
                                                     uniform)
                               : turnRowAvx512<false>(bits, stride, cw, ch, out, x, width, s.u, s.v, du, dv,
                                                      uniform);
                const auto turnRow = inside
                                         ? (uniform ? turnRowAvx2<true, true> : turnRowAvx2<true, false>)
                                         : (uniform ? turnRowAvx2<false, true> : turnRowAvx2<false, false>);
                x = turnRow(bits, stride, cw, ch, out, x, width, s.u, s.v, du, dv, uniform);
                // The last few pixels with the eight before the row's end, some of them again: a
                // pan's strips are rows of a few dozen pixels, where the tail one at a time showed.
                if (x < width && width - left >= 8) {
                    const int back = 8 - (width - x);
                    qint64 u = s.u - back * du, v = s.v - back * dv;
                    x = turnRow(bits, stride, cw, ch, out, width - 8, width, u, v, du, dv, uniform);
                }
            }
#endif
#if defined(__SSE2__)
        // Eight pixels at a time: their texel pairs fetched a row at a time, blended side by side.
        alignas(16) quint32 upper[8], lower[8];
        alignas(16) quint16 across[8], down[8];
        for (; x + 8 <= width; x += 8) {
            for (int k = 0; k < 8; k++, s.u += du, s.v += dv) {
                int fx, fy;
                const quint16* texel = s.at(bits, stride, fx, fy);
                memcpy(&upper[k], texel, 4);
                memcpy(&lower[k], reinterpret_cast<const uchar*>(texel) + stride, 4);
                across[k] = (quint16)fx, down[k] = (quint16)fy;
            }
            __m128i b, d;
            const __m128i a = evenWords(_mm_load_si128(reinterpret_cast<const __m128i*>(upper)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(upper + 4)), b);
            const __m128i c = evenWords(_mm_load_si128(reinterpret_cast<const __m128i*>(lower)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(lower + 4)), d);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             blend565x8(a, b, c, d, _mm_load_si128(reinterpret_cast<const __m128i*>(across)),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(down))));
        }
#endif
        for (; x < width; x++, s.u += du, s.v += dv) out[x] = s.blended(bits, stride);
    }
    }
    return true;
}

JubQImagePtr JubFrame::renderTileImage(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                       JubTileRenderInfoPtr renderInfo, JubTilePtr& renderedTile,
                                       bool useLayers, bool useCache, QSize size, const Int64* grid,
                                       int oversampleLimit, bool draw, const QRect& part, QRect* imagePart) {
    JubQImagePtr result;
    if (imagePart) *imagePart = QRect();
    const JubTileId id = *tileId;
    // Drawn in part only when it was not drawn before: a part that falls short draws it whole.
    QRect drawPart = part;
    if (useCache) {
        const CachedTileImage* image = m_cachedTileImages.object(id);
        JubTilePtr* tile = m_cachedTiles.object(id);
        const bool covers = image && image->image &&
                            (image->part.isNull() ||
                             (!part.isNull() && image->image->size() == size && image->part.contains(part)));
        if (image && image->image) drawPart = QRect();
        if (image && tile && (covers || !draw)) {
            result = image->image;
            if (imagePart) *imagePart = image->part;
            renderedTile = *tile;
            m_cachedCompositeTiles[id] = renderedTile;
            if (!result) return result;
        } else if (oversampleLimit > 0 && id.GetLevel() > 0 && !(image && tile)) {
            JubTileId ancestor = id.Parent();
            for (int n = 0; n < oversampleLimit && ancestor.GetLevel() >= 0;
                 n++, ancestor = ancestor.Parent()) {
                const CachedTileImage* ancestorImage = m_cachedTileImages.object(ancestor);
                JubTilePtr* ancestorTile = m_cachedTiles.object(ancestor);
                if (ancestorImage && ancestorImage->image && ancestorTile &&
                    (ancestorImage->part.isNull() ||
                     (imagePart &&
                      coversDescendant(*ancestorImage, id, n + 1, draw ? size : QSize(), part)))) {
                    result = ancestorImage->image;
                    if (imagePart) *imagePart = ancestorImage->part;
                    renderedTile = *ancestorTile;
                    break;
                }
            }
        }
    }
    m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
    m_lastTileRendered = id;
    if (result) return result;
    // Nothing can be drawn into an image without pixels.
    if (size.width() <= 0 || size.height() <= 0) {
        renderedTile.clear();
        return result;
    }
    if (!draw && useLayers && m_tileSize > 0) {
        renderedTile = prepareCompositeTile(viewOptions, tileId, renderInfo);
        if (useCache && renderedTile) {
            m_cachedTileImages.insert(id, new CachedTileImage(), 1);
            m_cachedTiles.insert(id, new JubTilePtr(renderedTile), 1);
        }
        return result;
    }
    QColor fill(255, 85, 255);
    result = JubQImagePtr(new QImage(size, QImage::Format_RGB16));
    if (m_renderAssets && renderInfo && renderInfo->frameTilePtr()) {
        const JubFilePtr file = renderInfo->frameTilePtr()->getFile().toStrongRef();
        const auto it = file ? m_renderAssets->find(file) : m_renderAssets->end();
        if (file && it != m_renderAssets->end() && it->second && it->second->presentation()) {
            const JubPresentationPtr presentation = it->second->presentation();
            fill = presentation->GetChartBackgroundColor();
            if (viewOptions)
                viewOptions->setLandaBrush(
                    it->second->GetEncBrush(presentation->EncColourIndex("LANDA"), 255));
        }
    }
    const uint rgb = fill.rgb() & 0xFFFFFF;
    result->fill(result->format() == QImage::Format_RGB16 ? packed565(rgb) : rgb);
    JubTilePtr drawn;
    // Tiles draw into their unit square (geometries scale their tile units into it themselves).
    if (m_tileSize > 0) {
        // The grid position holds for this image only, however its drawing ends.
        struct GridOrigin {
            bool& set;
            ~GridOrigin() { set = false; }
        } origin{m_gridOriginSet};
        m_gridOriginSet = grid != nullptr;
        if (grid) m_gridLeft = grid[0], m_gridTop = grid[1];
        if (drawPart.contains(QRect(QPoint(0, 0), size))) drawPart = QRect();
        drawn = RenderTileToDevice(result.data(), viewOptions, tileId, renderInfo, useLayers,
                                   QTransform::fromScale(size.width(), size.height()), drawPart);
    }
    if (imagePart) *imagePart = drawPart;
    if (useCache && drawn) {
        m_cachedTileImages.insert(id, new CachedTileImage{result, drawPart}, 1);
        m_cachedTiles.insert(id, new JubTilePtr(drawn), 1);
    }
    renderedTile = drawn;
    return result;
}

JubTilePtr JubFrame::RenderTileToDevice(QPaintDevice* paintDevice, JubViewOptionsPtr viewOptions,
                                        TileIdPtr tileId, JubTileRenderInfoPtr renderInfo, bool useLayers,
                                        QTransform transform, const QRect& clip) {
    QPainter painter(paintDevice);
    if (!clip.isNull()) painter.setClipRect(clip);
    painter.setWorldTransform(transform, false);
    JubTilePtr tile;
    if (useLayers) {
        tile = RenderCompositeTile(painter, viewOptions, tileId, renderInfo, true);
        if (tile) m_cachedCompositeTiles[*tileId] = tile;
    } else {
        tile = RenderTile(painter, viewOptions, tileId, renderInfo);
    }
    painter.end();
    return tile;
}

JubTilePtr JubFrame::RenderCompositeTile(QPainter& painter, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                         JubTileRenderInfoPtr renderInfo, bool directRender) {
    // Without its frame tile, chart file or layers the tile keeps its background.
    const JubFrameTilePtr frameTile = renderInfo ? renderInfo->frameTilePtr() : JubFrameTilePtr();
    const JubFilePtr file = frameTile ? frameTile->getFile().toStrongRef() : JubFilePtr();
    if (!frameTile || !file || m_tileSize <= 0) return JubTilePtr();
    const auto layers = m_cachedLayerFrameTiles.find(*tileId);
    if (layers == m_cachedLayerFrameTiles.end()) return JubTilePtr();
    const bool timers = timersOn(file);
    const JubCompositeTilePtr composite =
        JubCompositeTile::Create(layers->second, GetRenderAssetsMap(), 0, frameTile->isLeaf());
    painter.save();
    QElapsedTimer timer;
    if (timers) timer.start();
    composite->PreRender(*tileId, 1.0);
    // Patterns run on from the tile's place on the pixel grid, else from its column and row times
    // the unit square's edge in output pixels.
    const int s = (int)painter.worldTransform().m11();
    QSharedPointer<JubTileRenderAssets> tileAssets(new JubTileRenderAssets);
    tileAssets->m_xOffset =
        m_gridOriginSet ? m_gridLeft : JubTileRenderAssets::pixelOffset(tileId->GetX(true), s);
    tileAssets->m_yOffset = m_gridOriginSet ? m_gridTop : JubTileRenderAssets::pixelOffset(tileId->GetY(), s);
    tileAssets->m_fudgeFactor = 1.0;
    composite->SetJubTileRenderAssets(tileAssets);
    const int maxLevel = m_view ? m_view->MaxLevel() : tileId->GetLevel();
    const double scaleFactor = 1.0 / (m_tileSize * std::ldexp(1.0, maxLevel - tileId->GetLevel()));
    composite->Render(painter, scaleFactor, *tileId, false, false, directRender, QTransform());
    if (timers) {
        m_lastRenderTimeMSec = timer.elapsed();
        qCDebug(jubTrace) << "TileId" << tileId->ToString() << "RenderTime:" << m_lastRenderTimeMSec;
        const QFont font = overlayFont();
        painter.setFont(font);
        painter.setTransform(unitToTilePixels(painter.transform(), m_tileSize));
        const qreal h = QFontMetricsF(font).height();
        painter.drawText(QPointF(0.25 * h, 3 * h), QString("Render: %1 ms").arg(m_lastRenderTimeMSec));
        painter.drawText(QPointF(0.25 * h, 4 * h),
                         "Tile render count: " + QString::number(m_tileRenderCount++));
    }
    painter.restore();
    recordTile(&painter, tileId, viewOptions, composite, file, frameTile);
    return composite;
}

JubTilePtr JubFrame::prepareCompositeTile(JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                          JubTileRenderInfoPtr renderInfo) {
    const JubFrameTilePtr frameTile = renderInfo ? renderInfo->frameTilePtr() : JubFrameTilePtr();
    const JubFilePtr file = frameTile ? frameTile->getFile().toStrongRef() : JubFilePtr();
    if (!frameTile || !file) return JubTilePtr();
    const auto layers = m_cachedLayerFrameTiles.find(*tileId);
    if (layers == m_cachedLayerFrameTiles.end()) return JubTilePtr();
    const JubCompositeTilePtr composite =
        JubCompositeTile::Create(layers->second, GetRenderAssetsMap(), 0, frameTile->isLeaf());
    composite->PrepareItems(*tileId, 1.0);
    recordTile(nullptr, tileId, viewOptions, composite, file, frameTile);
    m_cachedCompositeTiles[*tileId] = composite;
    return composite;
}

JubTilePtr JubFrame::RenderTile(QPainter& painter, JubViewOptionsPtr viewOptions, TileIdPtr tileId,
                                JubTileRenderInfoPtr renderInfo) {
    const JubFrameTilePtr frameTile = renderInfo ? renderInfo->frameTilePtr() : JubFrameTilePtr();
    const JubFilePtr file = frameTile ? frameTile->getFile().toStrongRef() : JubFilePtr();
    if (!frameTile || !file || m_tileSize <= 0) return JubTilePtr();
    const bool timers = timersOn(file);
    const JubRenderAssetsPtr assets = assetsOf(file);
    JubTilePtr tile = frameTile->servingTile(false);
    if (tile) {
        tile->SetRenderAssets(assets);
    } else {
        QElapsedTimer load;
        if (timers) load.start();
        const JubBlockPtr block =
            file->GetFileSource()->GetBlock(frameTile->getOffset(renderInfo->layer()), JubBlockId_ANY);
        tile = JubVectorTile::Create(frameTile->getSourceTileId(), renderInfo->layer(), block,
                                     file.toWeakRef(), assets, timers ? load.elapsed() : 0,
                                     frameTile->isLeaf(), JubTileOptions_RenderItems);
        frameTile->setTile(tile);
    }
    if (!tile) return tile;
    painter.save();
    QElapsedTimer timer;
    if (timers) timer.start();
    painter.setWorldTransform(QTransform::fromScale(m_tileSize, m_tileSize), false);
    const int maxLevel = m_view ? m_view->MaxLevel() : tileId->GetLevel();
    const double scaleFactor = 1.0 / (m_tileSize * std::ldexp(1.0, maxLevel - tileId->GetLevel()));
    tile->PreRender(*tileId, 1.0);
    tile->Render(painter, scaleFactor, *tileId, false, false, false, QTransform());
    if (timers) {
        m_lastRenderTimeMSec = timer.elapsed();
        const QFont font = overlayFont();
        painter.setFont(font);
        painter.setTransform(unitToTilePixels(painter.transform(), m_tileSize));
        const qreal h = QFontMetricsF(font).height();
        painter.drawText(QPointF(0.25 * h, 3 * h), QString("Render: %1 ms").arg(m_lastRenderTimeMSec));
        painter.drawText(QPointF(0.25 * h, 4 * h),
                         QString("x: %1 y: %2").arg(tileId->GetX(true)).arg(tileId->GetY()));
    }
    painter.restore();
    recordTile(&painter, tileId, viewOptions, tile, file, frameTile);
    return tile;
}

void JubFrame::recordTile(QPainter* painter, TileIdPtr tileId, JubViewOptionsPtr viewOptions, JubTilePtr tile,
                          JubFilePtr tileFile, JubFrameTilePtr frameTile) {
    // Only the line texts are drawn with the tile, and none for a tile prepared for its labels
    // alone: the frame takes the rest of the items from the tile itself (getRenderItems).
    if (painter) plotLineTexts(*painter, tileId, tile, tileFile);
    m_renderTileIds->push_back(*tileId);
    m_tilesInFrame[*tileId] = true;
    const JubTileId frameId = frameTile->getFrameTileId();
    for (const JubFrameTilePtr& cached : m_cachedFrameTiles)
        if (cached && cached->getFrameTileId() == frameId) {
            cached->setAncestor(JubCommonAncestorPtr());
            break;
        }
}

JubRenderItemVectorPtr JubFrame::plotTextItems(QPainter& painter, TileIdPtr tileId,
                                               JubViewOptionsPtr viewOptions, JubTilePtr vectorTile,
                                               JubFilePtr tileFile) {
    return plotTextItems(&painter, tileId, viewOptions, vectorTile, tileFile);
}

void JubFrame::plotLineTexts(QPainter& painter, TileIdPtr tileId, JubTilePtr vectorTile,
                             JubFilePtr tileFile) {
    plotTextItems(&painter, tileId, JubViewOptionsPtr(), vectorTile, tileFile, false);
}

JubRenderItemVectorPtr JubFrame::plotTextItems(QPainter* painter, TileIdPtr tileId, JubViewOptionsPtr,
                                               JubTilePtr vectorTile, JubFilePtr tileFile, bool keep) {
    const int maxLevel = m_view ? m_view->MaxLevel() : (tileId ? tileId->GetLevel() : 0);
    const JubFileWeakPtr fallback = tileFile ? tileFile.toWeakRef() : JubFileWeakPtr();
    ItemChart chart([this](const JubFilePtr& file) { return assetsOf(file); });
    JubRenderItemVectorPtr items;
    auto* composite = keep ? nullptr : dynamic_cast<JubCompositeTile*>(vectorTile.data());
    if (composite) {
        // A composite tile's items are copies: those of the line texts alone are made.
        ItemChart own([this](const JubFilePtr& file) { return assetsOf(file); });
        items = composite->GetRenderItemsWhere(tileId, [&](const JubRenderItem& item) {
            if (item.m_minLevel > maxLevel || !hasSomethingToDraw(item)) return false;
            own.select(item, fallback);
            return isLineText(item, own.presentation);
        });
    } else if (vectorTile) {
        items = vectorTile->GetRenderItems(tileId);
    }
    if (!items) return items;
    JubRenderItemVectorPtr result(new QList<JubRenderItem>);
    if (keep) result->reserve(items->size());
    const QTransform coordinateTransform = QTransform::fromScale(m_tileSize, m_tileSize);
    const JubOverlapCheckCallbackPtr checker(
        new RotatedRectangleOverlapChecker(QRectF(0, 0, m_tileSize, m_tileSize)));
    if (painter) {
        painter->save();
        painter->setTransform(unitToTilePixels(painter->transform(), m_tileSize));
    }
    for (int i = (int)items->size() - 1; i >= 0; i--) {
        JubRenderItem& item = (*items)[i];
        if (item.m_minLevel > maxLevel) continue;
        if (!hasSomethingToDraw(item)) continue;
        if (keep) result->append(item);
        chart.select(item, fallback);
        if (isLineText(item, chart.presentation)) {
            if (painter)
                item.Render(*painter, coordinateTransform, chart.presentation, chart.assets, maxLevel, 0.0,
                            checker);
            item.m_render = false;
        }
    }
    if (painter) painter->restore();
    return result;
}

void JubFrame::RenderRenderItems(QPainter& painter, JubViewOptionsPtr viewOptions, QVector<JubTilePtr> tiles,
                                 QUuid) {
    // One entry per place of a tile: a tile that world copies show is drawn in each.
    struct TileItems {
        JubRenderItemVectorPtr items;
        std::shared_ptr<const std::vector<int>> order;  // null when the items are in z-order already
        int position = 0;
        QTransform transform;
        JubFileWeakPtr file;  // for items that name no chart file of their own
        int at(int k) const { return order ? (*order)[(size_t)k] : k; }
    };
    ItemChart chart([this](const JubFilePtr& file) { return assetsOf(file); });
    if (!m_view) return;
    const int maxLevel = m_view->MaxLevel();
    const double rotation = m_view->GetRotation();
    // Labels are checked against every label of the frame: turned with the chart, labels of
    // neighbouring tiles come to lie on each other.
    const QRectF frameRect(0, 0, m_view->GetFrameWidth(), m_view->GetFrameHeight());
    const JubOverlapCheckCallbackPtr checker(new RectangleOverlapChecker(frameRect, false, false));
    // Items placed this far beyond what the painter's device shows cannot reach into it (nor
    // push a label out of it), and cost as much to lay out as those that can.
    const QPaintDevice* device = painter.device();
    const QRectF reach = device && painter.transform().isIdentity()
                             ? QRectF(0, 0, device->width(), device->height()).adjusted(-512, -512, 512, 512)
                             : QRectF();
    std::vector<TileItems> work;
    float current = -100;
    bool first = true;
    for (const JubTilePtr& tile : tiles) {
        const JubRenderItemVectorPtr items = tile ? tile->GetRenderItems() : JubRenderItemVectorPtr();
        if (!items || items->isEmpty()) continue;
        TileItems t;
        t.items = items;
        // The merge walks every tile in ascending z-order; a composite tile's layers follow each
        // other, so those are walked through a sorted index rather than copied.
        const auto byZOrder = [](const JubRenderItem& a, const JubRenderItem& b) {
            return a.m_zOrder < b.m_zOrder;
        };
        if (!std::is_sorted(items->cbegin(), items->cend(), byZOrder)) {
            std::shared_ptr<std::vector<int>> order(new std::vector<int>((size_t)items->size()));
            for (int k = 0; k < items->size(); k++) (*order)[(size_t)k] = k;
            std::stable_sort(order->begin(), order->end(),
                             [&](int a, int b) { return items->at(a).m_zOrder < items->at(b).m_zOrder; });
            t.order = order;
        }
        const float lowest = items->at(t.at(0)).m_zOrder;
        current = first ? lowest : std::min(current, lowest);
        first = false;
        t.file = tile->file();
        if (const auto* composite = dynamic_cast<const JubCompositeTile*>(tile.data()))
            if (t.file.isNull()) t.file = composite->sourceFile();
        QTransform rotate;
        rotate.rotateRadians(-2 * (float)rotation, Qt::ZAxis);
        for (const JubTileId& place : m_view->Places(tile->TileId())) {
            // North up, the labels sit on the whole pixels the tile images were drawn on.
            t.transform =
                m_view->NorthUp() ? m_view->GridTileToFrame(place) : rotate * m_view->TileToFrame(place);
            work.push_back(t);
        }
    }
    const JubRenderItemPass pass;
    // Each round draws every item at the lowest z-order left, so each round advances.
    while (!work.empty()) {
        float next = 0;
        bool haveNext = false;
        for (int i = (int)work.size() - 1; i >= 0; i--) {
            TileItems& t = work[i];
            while (t.position < t.items->size()) {
                // The next items and their placement lists on their way in while this one is drawn:
                // the walk waits on memory more than it computes.
                const auto ahead = [&](int k) {
                    return t.position + k < t.items->size() ? &t.items->at(t.at(t.position + k)) : nullptr;
                };
                if (const JubRenderItem* threeOn = ahead(3))
                    for (size_t b = 0; b < sizeof(JubRenderItem); b += 64)
                        __builtin_prefetch(reinterpret_cast<const char*>(threeOn) + b);
                if (const JubRenderItem* twoOn = ahead(2))
                    if (const auto* list = twoOn->m_positions.peek()) __builtin_prefetch(list);
                if (const JubRenderItem* oneOn = ahead(1))
                    if (const auto* list = oneOn->m_positions.peek()) __builtin_prefetch(list->constData());
                JubRenderItem& item = (*t.items)[t.at(t.position)];
                if (item.m_zOrder > current) {
                    if (!haveNext || item.m_zOrder < next) next = item.m_zOrder;
                    haveNext = true;
                    break;
                }
                // Each item is drawn with its own chart's presentation (the layers of a composite
                // tile may come from several charts); one whose chart has gone away is not drawn.
                chart.select(item, t.file);
                if (chart.presentation && !isLineText(item, chart.presentation) &&
                    needsRenderingAt(item, maxLevel) && shows(item, t.transform, reach))
                    item.Render(painter, t.transform, chart.presentation, chart.assets, maxLevel, rotation,
                                checker);
                t.position++;
            }
            if (t.position >= t.items->size()) work.erase(work.begin() + i);
        }
        if (haveNext) current = next;
    }
    Q_UNUSED(viewOptions);
}

}  // namespace JubLib

/*
 * Keeps the state of one chart view (the tiles it needs, those already drawn, the space its labels
 * take) and runs the render loop. RenderTiles works out the tiles, passes the view options to the
 * render assets and hands over to ResumeRender, which sends one tile after another to the caller's
 * callback through a processor. These steps share the tile lists and caches, so a busy flag admits
 * one render of a frame at a time. The overlap checkers decide whether a label's text and
 * rectangle are still free, with a grid of cells to cut down the comparisons.
 */
#include "chartengine/render/jub_frame.h"

#include <sys/time.h>

#include <QtCore/QDebug>
#include <QtCore/QMutexLocker>
#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <utility>

#include "chartengine/features/jub_s52_symbology_store.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_composite_tile.h"
#include "chartengine/render/jub_presentation.h"

namespace JubLib {

Int64 JubTimeMSec(Int64 seconds, Int64 microseconds) {
    // The rest below a millisecond is cut off: 5 s and 1999 microseconds give 5001.
    return seconds * 1000 + microseconds / 1000;
}

// Wall-clock time, so the difference of two values can jump when the system clock is set.
Int64 GetCurrentTimeMSec() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    return JubTimeMSec(tv.tv_sec, tv.tv_usec);
}

// ---- overlap checkers

namespace {

// Qt's rule: only a shared area of positive size counts.
bool isFree(const QVector<QRectF>& occupied, const QRectF& r) {
    for (const QRectF& o : occupied)
        if (o.intersects(r)) return false;
    return true;
}

}  // namespace

namespace {

// Side of a grid cell in the rectangles' own units. A rectangle up to 16 cells wide is accepted
// and can touch 17 of them.
constexpr double kCell = 64;

// Of a value well within int's range: std::floor is a library call here.
int floorOf(double v) {
    // The cast cuts towards zero, so a negative value with a fraction needs one less: -0.5 casts
    // to 0, lies below it and gives -1, while -2.0 stays -2.
    const int i = (int)v;
    return i - (v < i ? 1 : 0);
}

// The grid cells a rectangle touches; none for a rectangle too large or far for the grid, which is
// then checked against every rectangle.
bool cellsOf(const QRectF& r, int& x0, int& y0, int& x1, int& y1) {
    // The test is negated so that a NaN edge, for which the comparison is false, is refused too.
    // Below this limit of 1048576 the cell numbers stay within 16384 either way, which floorOf's
    // cast can hold.
    const double limit = 1 << 20;
    if (!(std::fabs(r.left()) < limit && std::fabs(r.right()) < limit && std::fabs(r.top()) < limit &&
          std::fabs(r.bottom()) < limit) ||
        r.width() > 16 * kCell || r.height() > 16 * kCell)
        return false;
    // With a negative width or height right() lies before left(), hence min and max. Both end
    // cells count: a rectangle from 60 to 130 touches cells 0 to 2.
    x0 = floorOf(std::min(r.left(), r.right()) / kCell);
    x1 = floorOf(std::max(r.left(), r.right()) / kCell);
    y0 = floorOf(std::min(r.top(), r.bottom()) / kCell);
    y1 = floorOf(std::max(r.top(), r.bottom()) / kCell);
    return true;
}

// Packs both cell numbers into one hash key. The cast to quint32 keeps the sign bits of a negative
// y out of x's half: cell (1, -1) gives 0x00000001FFFFFFFF.
quint64 cellKey(int x, int y) {
    return (quint64)(quint32)x << 32 | (quint32)y;
}

using Edges = JubFrame::RectangleOverlapChecker::Edges;

// Puts the edges in rising order whatever the sign of the size: x 10 with width -4 gives 6 to 10.
// A rectangle without extent on either axis is reported as null, and the checker lets it meet
// nothing.
Edges edgesOf(const QRectF& r, bool& null) {
    double left = r.x(), right = r.x(), top = r.y(), bottom = r.y();
    if (r.width() < 0)
        left += r.width();
    else
        right += r.width();
    if (r.height() < 0)
        top += r.height();
    else
        bottom += r.height();
    null = left == right || top == bottom;
    return {left, right, top, bottom};
}

// QRectF::intersects, comparison for comparison, of two rectangles with an area; all four
// compared at once, as which of them decides is a coin toss that a branch each mispredicts.
inline bool meet(const Edges& a, const Edges& b) {
    // Edges that merely touch do not meet: one rectangle ending at 10 and another starting at 10
    // leave each other free.
    return !(a.left >= b.right) & !(b.left >= a.right) & !(a.top >= b.bottom) & !(b.top >= a.bottom);
}

}  // namespace

JubFrame::RectangleOverlapChecker::RectangleOverlapChecker(QRectF tileBoundary, bool onePerTile,
                                                           bool onePerFrame)
    : m_tileBoundary(tileBoundary), m_onePerTile(onePerTile), m_onePerFrame(onePerFrame) {
    // The margin lets labels that hang over the tile's edge use the table as well. QSizeF() is -1
    // by -1, so a corner's cell is found one unit up and left of it: a tile from 0 to 256 gives
    // cells -17 to 19 on each axis, 37 by 37 or 1369 in all.
    const QRectF around = tileBoundary.normalized().adjusted(-1024, -1024, 1024, 1024);
    int x0, y0, x1, y1, unused0, unused1;
    // A boundary the grid cannot hold, or one so large that the table would be, keeps to the hash.
    if (!tileBoundary.isValid() || !cellsOf(QRectF(around.topLeft(), QSizeF()), x0, y0, unused0, unused1) ||
        !cellsOf(QRectF(around.bottomRight(), QSizeF()), x1, y1, unused0, unused1) ||
        (Int64)(x1 - x0 + 1) * (y1 - y0 + 1) > 16384)
        return;
    m_gridLeft = x0, m_gridTop = y0, m_gridWidth = x1 - x0 + 1, m_gridHeight = y1 - y0 + 1;
    m_grid.assign((size_t)m_gridWidth * (size_t)m_gridHeight, kEmptyCell);
}

// Index into the table, stored row by row, or -1 for a cell outside it, which sends the caller to
// the hash. add and cellMeets both decide through this method, so a rectangle is looked for where
// it was stored.
inline long JubFrame::RectangleOverlapChecker::tableCell(int x, int y) const {
    const int gx = x - m_gridLeft, gy = y - m_gridTop;
    if (gx >= 0 && gx < m_gridWidth && gy >= 0 && gy < m_gridHeight) return (long)gy * m_gridWidth + gx;
    return -1;
}

inline bool JubFrame::RectangleOverlapChecker::cellMeets(int x, int y, const Edges& edges) const {
    if (const long cell = tableCell(x, y); cell >= 0) {
        const Cell& c = m_grid[(size_t)cell];
        // The slots are filled from the front, and the chain is begun when they are full, so a
        // negative slot ends the whole search.
        for (const int i : c.first) {
            if (i < 0) return false;
            if (meet(m_edges[(size_t)i], edges)) return true;
        }
        // A link holds a rectangle's index and the position of the next link; a negative position
        // ends the chain.
        for (int link = c.more; link >= 0; link = m_gridLinks[(size_t)link].second)
            if (meet(m_edges[(size_t)m_gridLinks[(size_t)link].first], edges)) return true;
        return false;
    }
    const auto found = m_cells.constFind(cellKey(x, y));
    if (found == m_cells.constEnd()) return false;
    for (int i : *found)
        if (meet(m_edges[(size_t)i], edges)) return true;
    return false;
}

// The two flags work independently. With both off, a text may be repeated wherever there is room.
bool JubFrame::RectangleOverlapChecker::textTaken(const QString& text) const {
    return (m_onePerFrame && m_frameStrings.contains(text)) || (m_onePerTile && m_tileStrings.contains(text));
}

// Asks without recording anything. CheckAndAdd does both and works out the edges and cells once.
bool JubFrame::RectangleOverlapChecker::Check(const QString& text, QRectF occupies) {
    return !textTaken(text) && meetsNoneTaken(occupies);
}

// A rectangle's edges and grid cells, found once for its check and its adding.
struct JubFrame::RectangleOverlapChecker::Placed {
    // null has to be declared before edges: members are initialised in this order, and edgesOf
    // writes null while edges is being set. The other way round, the default false would overwrite
    // its answer.
    bool null = false, onGrid = false;
    Edges edges;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    explicit Placed(const QRectF& r) : edges(edgesOf(r, null)) {
        onGrid = !null && cellsOf(r, x0, y0, x1, y1);
    }
};

bool JubFrame::RectangleOverlapChecker::meetsNoneTaken(const QRectF& occupies) const {
    return meetsNoneTaken(occupies, Placed(occupies));
}

bool JubFrame::RectangleOverlapChecker::meetsNoneTaken(const QRectF& occupies, const Placed& placed) const {
    // A rectangle without area is free wherever it lies, and add lists it in no cell, so it blocks
    // no other either.
    if (placed.null) return true;
    const Edges& edges = placed.edges;
    // Rectangles off the grid are kept apart: every check looks at them.
    for (int i : std::as_const(m_offGrid))
        if (meet(m_edges[(size_t)i], edges)) return false;
    // Without cells to look in, the rectangle is compared with the whole list.
    if (!placed.onGrid) return isFree(m_occupied, occupies);
    // A neighbour that shares several cells with this rectangle may be compared more than once,
    // which costs time but does not change the answer.
    for (int y = placed.y0; y <= placed.y1; y++)
        for (int x = placed.x0; x <= placed.x1; x++)
            if (cellMeets(x, y, edges)) return false;
    return true;
}

// A refusal records neither text nor rectangle, so the same text can be tried again at another
// place.
bool JubFrame::RectangleOverlapChecker::CheckAndAdd(const QString& text, QRectF occupies) {
    if (textTaken(text)) return false;
    const Placed placed(occupies);
    if (!meetsNoneTaken(occupies, placed)) return false;
    add(text, occupies, placed);
    return true;
}

// Records without checking, so entries may overlap one another; later checks take them into
// account all the same.
void JubFrame::RectangleOverlapChecker::Add(const QString& text, QRectF occupies) {
    add(text, occupies, Placed(occupies));
}

void JubFrame::RectangleOverlapChecker::add(const QString& text, const QRectF& occupies,
                                            const Placed& placed) {
    // m_occupied and m_edges must grow together, even for a null rectangle, because the cells, the
    // chain and m_offGrid store a single index that is used for both lists.
    const int index = (int)m_occupied.size();
    m_occupied.append(occupies);
    m_edges.push_back(placed.edges);
    const int x0 = placed.x0, y0 = placed.y0, x1 = placed.x1, y1 = placed.y1;
    if (placed.null) {
        // Meets nothing: listed in no cell.
    } else if (!placed.onGrid) {
        m_offGrid.append(index);
    } else {
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                if (const long cell = tableCell(x, y); cell >= 0) {
                    Cell& c = m_grid[(size_t)cell];
                    int* free = std::find(std::begin(c.first), std::end(c.first), -1);
                    if (free != std::end(c.first)) {
                        *free = index;
                    } else {
                        // The cell's slots are full: the new link points to the old head and
                        // becomes the head itself, so no existing entry has to move.
                        m_gridLinks.emplace_back(index, c.more);
                        c.more = (int)m_gridLinks.size() - 1;
                    }
                } else {
                    m_cells[cellKey(x, y)].append(index);
                }
            }
    }
    if (m_onePerFrame) m_frameStrings.insert(text);
    if (m_onePerTile) m_tileStrings.insert(text);
}

// The text plays no part here. The rectangle must lie wholly inside the bounding box, edges
// included, and is then compared with the rectangles placed so far one by one, without a grid.
bool JubFrame::RotatedRectangleOverlapChecker::Check(const QString&, QRectF r) {
    const QRectF& box = m_boundingBox;
    // Float like the unit's qreal, so that a rectangle on the box's edge is not refused by rounding.
    const float top = (float)r.y(), left = (float)r.x(), bottom = (float)(r.y() + r.height()),
                right = (float)(r.x() + r.width());
    const float bTop = (float)box.y(), bLeft = (float)box.x(), bBottom = (float)(box.y() + box.height()),
                bRight = (float)(box.x() + box.width());
    if (bottom > bBottom || bTop > bottom || top > bBottom || top < bTop || left < bLeft || left > bRight ||
        bLeft > right || right > bRight)
        return false;
    return isFree(m_occupied, r);
}

bool JubFrame::RotatedRectangleOverlapChecker::CheckAndAdd(const QString& text, QRectF occupies) {
    const bool ok = Check(text, occupies);
    if (ok) Add(text, occupies);
    return ok;
}

void JubFrame::RotatedRectangleOverlapChecker::Add(const QString& text, QRectF occupies) {
    m_occupied.append(occupies);
    m_tileStrings.insert(text);
    m_frameStrings.insert(text);
}

// ---- frame state

const QColor JubFrame::m_defaultBackgroundColor = QColor::fromRgba(0xFFFFFFFF);

// Starts without view and chart. Both have to be set before tiles are generated, which throws
// otherwise.
JubFrame::JubFrame() {
    init();
}

JubFrame::JubFrame(JubFileWithBackgroundPtr file, JubViewPtr view) : m_view(view) {
    // Goes in before SetFile, which falls back on the present colour when the file's settings give
    // no valid one.
    m_backgroundColor = m_defaultBackgroundColor;
    SetFile(file);
    init();
}

JubFrame::~JubFrame() {
    // The tiles of the frame's tile set stay with their charts for the window's next frame.
    for (const JubTilePtr& tile : std::as_const(m_cachedCompositeTiles)) {
        const auto* composite = dynamic_cast<const JubCompositeTile*>(tile.data());
        if (!composite) continue;
        // Raster sources are passed over. The tile refers to its file weakly, so a chart that is
        // already gone gives a null reference and nothing is held for it.
        for (const JubRenderTile& source : composite->renderTiles())
            if (source.tile() && !source.tile()->isRaster())
                if (const JubFilePtr file = source.tile()->file().toStrongRef())
                    file->keptTiles().hold(source.tile());
    }
}

void JubFrame::init() {
    if (!m_backgroundColor.isValid()) setBackgroundColor(m_defaultBackgroundColor);
    m_renderTileIds = JubTileIdVectorPtr(new std::vector<JubTileId>);
    // Limits past which the caches drop entries, so a tile or image put in earlier may be missing
    // later and a lookup has to allow for that.
    m_cachedTiles.setMaxCost(100);
    m_cachedTileImages.setMaxCost(100);
    m_textImageCache.setMaxCost(0x100000);
}

// Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFF8040 becomes 0xF800 | 0x0400 | 0x0008
// = 0xFC08. Alpha is dropped.
uint JubFrame::packed565(uint c) {
    return ((c & 0xF80000) >> 8) | ((c & 0xFC00) >> 5) | ((c >> 3) & 0x1F);
}

// As packed565 but with 5 bits of green and the top bit left 0: 0xFF8040 becomes 0x7C00 | 0x0200 |
// 0x0008 = 0x7E08.
uint JubFrame::packed555(uint c) {
    return ((c & 0xF80000) >> 9) | ((c & 0xF800) >> 6) | ((c >> 3) & 0x1F);
}

// Derives the three packed values along with the colour. ClearImage fills from these values, so a
// colour written to the member alone would not reach the image.
void JubFrame::setBackgroundColor(QColor color) {
    m_backgroundColor = color;
    m_backgroundColorValue32 = color.rgba();
    m_backgroundColorValue565 = packed565(m_backgroundColorValue32);
    m_backgroundColorValue555 = packed555(m_backgroundColorValue32);
}

// QImage::fill takes an integer as the raw pixel value, so a 16-bit image needs the colour packed
// in its own layout.
uint JubFrame::backgroundValue(QImage::Format format) const {
    if (format == QImage::Format_RGB16) return m_backgroundColorValue565;
    if (format == QImage::Format_RGB555) return m_backgroundColorValue555;
    return m_backgroundColorValue32;
}

void JubFrame::SetFile(JubFileWithBackgroundPtr file) {
    // Setting the same chart set again keeps tiles and assets, except that assets whose
    // presentation reports a changed theme are reset. Clearing the mark afterwards keeps one
    // change from being handled twice.
    if (file == m_file) {
        if (!m_renderAssets) return;
        for (auto& entry : *m_renderAssets) {
            if (!entry.second) continue;
            const JubPresentationPtr presentation = entry.second->presentation();
            if (presentation && presentation->themeChanged()) {
                entry.second->reset();
                presentation->resetThemeChanged();
            }
        }
        return;
    }
    const bool replacing = !m_file.isNull();
    m_file = file;
    // The old set's render assets and tiles would leave the new set's files without assets.
    if (replacing) {
        m_renderAssets.clear();
        Clear();
        m_cachedLayerFrameTiles.clear();
        m_cachedTilesByDistance.clear();
    }
    const JubSettingsPtr settings = file ? file->settings() : JubSettingsPtr();
    // An invalid colour, or missing settings, leaves the present background in place.
    const QColor color = settings ? settings->getBackgroundColor(QColor()) : QColor();
    setBackgroundColor(color.isValid() ? color : m_backgroundColor);
}

// Swaps the view and leaves the tiles alone. They follow at the next render, when hasViewChanged
// finds ids the frame does not hold.
void JubFrame::SetView(JubViewPtr view) {
    if (view == m_view) return;
    QMutexLocker lock(&m_fillMutex);
    m_view = view;
}

// A null image is ignored and the old one stays. Without clear, the new image keeps the pixels it
// came with.
void JubFrame::SetImage(JubQImagePtr image, bool clear) {
    if (!image) return;
    m_image = image;
    if (clear) ClearImage();
}

void JubFrame::initBlankImage() {
    if (m_image) ClearImage();
}

// Needs an image: the callers here set or test m_image first.
void JubFrame::ClearImage() {
    m_image->fill(backgroundValue(m_image->format()));
}

// Empties what was drawn but keeps the render assets, m_cachedLayerFrameTiles and
// m_cachedTilesByDistance; SetFile drops those itself. With m_tilesInFrame empty, hasViewChanged
// reports a change for a view that has tiles, so the next render gathers them anew.
void JubFrame::Clear() {
    m_renderTileIds->clear();
    m_renderItems.clear();
    m_plottedItems.clear();
    m_tilesInFrame.clear();
    m_cachedFrameTiles.clear();
    m_cachedCompositeTiles.clear();
    m_framePlottedStrings.clear();
    m_cachedTileImages.clear();
    m_cachedTiles.clear();
    JubS52SymbologyStore::instance()->Clear();
    if (!m_renderAssets) return;
    for (auto& entry : *m_renderAssets) {
        const JubRenderAssetsPtr assets = entry.second;
        if (!assets) continue;
        const JubPresentationPtr presentation = assets->presentation();
        if (!presentation) continue;
        presentation->clearCache();
        if (presentation->themeChanged()) {
            assets->reset();
            presentation->resetThemeChanged();
        }
        const JubViewOptionsPtr options = assets->viewOptions();
        if (options && options->contourIntervalChanged() && presentation->GetContourIntervals()) {
            const JubSettingsPtr settings = assets->settings();
            m_contourIntervalChecker = JubContourIntervalSetCheckerPtr(new JubContourIntervalSetChecker(
                presentation->GetContourIntervals(), options->ContourInterval(),
                JubDepth::FromFeet(settings ? settings->maxContourDepthFeet()
                                            : JubSettings().maxContourDepthFeet())));
            // Acknowledged after the new checker exists. For a presentation without contour
            // intervals the change stays pending.
            options->resetPreviousContourInterval();
        }
    }
}

void JubFrame::AddTile(JubFrameTilePtr tileToRender, QHash<JubTileId, bool>& tilesInFrame) {
    const JubTileId id = tileToRender->getFrameTileId();
    // A tile that is already listed keeps its flag; a new one starts with false.
    if (!tilesInFrame.contains(id)) tilesInFrame.insert(id, false);
}

void JubFrame::AddTile(JubFrameTilePtr tileToRender) {
    AddTile(tileToRender, m_tilesInFrame);
}

void JubFrame::AddTiles(std::vector<JubFrameTilePtr> tilesToRender) {
    for (const JubFrameTilePtr& tile : tilesToRender)
        if (tile) AddTile(tile);
}

// Looks one way: a frame holding tiles A, B and C has not changed for a view that needs B and C,
// but has for one that needs C and D. A missing list counts as a change, an empty one does not.
bool JubFrame::hasViewChanged(JubTileIdVectorPtr viewTiles) const {
    if (!viewTiles) return true;
    for (const JubTileId& id : *viewTiles)
        if (!m_tilesInFrame.contains(id)) return true;
    return false;
}

bool JubFrame::HasViewChanged() const {
    if (!m_view) return true;
    return hasViewChanged(NativeTiles(m_view->MaxLevel()));
}

JubTileIdVectorPtr JubFrame::NativeTiles(int level) const {
    if (!m_view) return JubTileIdVectorPtr();
    const JubMMPointF centre = m_view->GetCenterPoint();
    // The key compares the view's values and not its pointer, since a view can be altered in
    // place. A value that GetNativeTiles depends on must be part of the key, or the old tiles
    // would be returned after it changed.
    NativeTilesKey key;
    key.x = centre.x;
    key.y = centre.y;
    key.rotation = m_view->GetRotation();
    key.mmpp = m_view->GetMMPerPixel();
    key.width = m_view->GetFrameWidth();
    key.height = m_view->GetFrameHeight();
    key.minTileSize = m_view->GetMinTileSize();
    key.maxLevel = m_view->MaxLevel();
    key.level = level;
    // The remembered list itself is handed out, so a caller that altered it would alter later
    // answers too.
    if (m_nativeTiles && key == m_nativeTilesKey) return m_nativeTiles;
    m_nativeTiles = m_view->GetNativeTiles(JubTileId::Root(), level);
    m_nativeTilesKey = key;
    return m_nativeTiles;
}

void JubFrame::generateFrameTiles(int layer, int fileIndex, bool forceNewRender) {
    if (!m_view || !m_file) throw JubException("Frame has no view or chart set");
    if (!forceNewRender && !hasViewChanged(NativeTiles(m_view->MaxLevel()))) return;
    // Clear comes before the tiles are fetched because it empties m_cachedFrameTiles and
    // m_tilesInFrame, which the next lines fill.
    Clear();
    const JubFilePtr file = m_file->file(fileIndex);
    m_cachedFrameTiles = file->GetFrameTiles(m_view, layer);
    AddTiles(m_cachedFrameTiles);
}

// Lists the tiles gathered by generateFrameTiles. The layered render keeps its tiles in
// m_cachedLayerFrameTiles, which is not consulted here.
JubTileIdVectorPtr JubFrame::GetTiles() const {
    JubTileIdVectorPtr ids(new std::vector<JubTileId>);
    for (const JubFrameTilePtr& tile : m_cachedFrameTiles)
        if (tile) ids->push_back(tile->getFrameTileId());
    return ids;
}

QVector<JubTilePtr> JubFrame::GetRenderedTiles() {
    QVector<JubTilePtr> tiles;
    tiles.reserve(m_cachedCompositeTiles.size());
    for (auto it = m_cachedCompositeTiles.cbegin(); it != m_cachedCompositeTiles.cend(); ++it)
        tiles.append(it.value());
    return tiles;
}

// ---- render loop

bool TileRenderTileProcessor::ProcessTile(TileIdPtr tileId, Int64 blockOffset, ChildQuadrant) {
    // Passes the block offset without a frame tile; ProcessRenderTile hands over the tile as well.
    return m_callback->TileCallback(tileId, JubTileRenderInfoPtr(new TileRenderInfo(m_layer, blockOffset)));
}

bool TileRenderTileProcessor::ProcessRenderTile(JubFrameTilePtr frameTile) {
    const JubTileRenderInfoPtr info(new TileRenderInfo(m_layer, frameTile->getOffset(m_layer), frameTile));
    return m_callback->TileCallback(frameTile->getFrameTileIdPtr(), info);
}

bool CompositeTileRenderProcessor::ProcessTile(TileIdPtr tileId, Int64, ChildQuadrant) {
    return m_callback->TileCallback(tileId, JubTileRenderInfoPtr(new TileRenderInfo(0, 0)));
}

bool CompositeTileRenderProcessor::ProcessRenderTiles(std::vector<JubFrameTilePtr> frameTiles) {
    // A tile without content counts as done, so the render loop goes on. Otherwise the first frame
    // tile stands for the whole stack and supplies the id, with layer and offset given as 0.
    if (frameTiles.empty()) return true;
    const JubTileRenderInfoPtr info(new TileRenderInfo(0, 0, frameTiles[0]));
    return m_callback->TileCallback(info->frameTilePtr()->getFrameTileIdPtr(), info);
}

JubRenderAssetsMapPtr RenderAssetsMapFactory::Create(JubFileWithBackgroundPtr file) {
    // Without a file the map is empty but not null, so callers can walk it without a test.
    JubRenderAssetsMapPtr map(new JubRenderAssetsMap);
    if (!file) return map;
    const JubSettingsPtr settings = file->settings();
    const int dotsPerMeter = settings ? settings->displayPixelsPerMeter() : -1;
    // A one-pixel image that carries the display's resolution to the assets; each chart gets its
    // own copy. At -1 the image keeps Qt's default resolution.
    QImage dpiImage(1, 1, QImage::Format_RGB32);
    if (dotsPerMeter != -1) {
        dpiImage.setDotsPerMeterX(dotsPerMeter);
        dpiImage.setDotsPerMeterY(dotsPerMeter);
    }
    for (int i = 0; i < file->fileCount(); i++) {
        const JubFilePtr chart = file->file(i);
        (*map)[chart] =
            JubRenderAssetsPtr(new JubRenderAssets(chart->GetPresentation(), settings, dpiImage.copy()));
    }
    return map;
}

JubRenderAssetsMapPtr JubFrame::GetRenderAssetsMap() {
    // Built at first use. SetFile drops the map when it replaces a chart set, and the next call
    // builds it from the new files.
    if (!m_renderAssets) m_renderAssets = RenderAssetsMapFactory::Create(m_file);
    return m_renderAssets;
}

JubRenderAssetsPtr JubFrame::assetsOf(const JubFilePtr& file) {
    const JubRenderAssetsMapPtr map = GetRenderAssetsMap();
    // Looks up with find, as operator[] would add an empty entry for a chart outside the set. Such
    // a chart gives null.
    const auto it = map->find(file);
    return it == map->end() ? JubRenderAssetsPtr() : it->second;
}

void JubFrame::setContourIntervals(JubViewOptionsPtr viewOptions) {
    for (auto& entry : *GetRenderAssetsMap()) {
        const JubRenderAssetsPtr assets = entry.second;
        const JubPresentationPtr presentation = assets ? assets->presentation() : JubPresentationPtr();
        if (!presentation || !presentation->GetContourIntervals()) continue;
        // The options passed in come first, then those of the assets, then the defaults of a new
        // JubViewOptions.
        const JubViewOptionsPtr options = viewOptions ? viewOptions : assets->viewOptions();
        const JubDepth interval = options ? options->ContourInterval() : JubViewOptions().ContourInterval();
        const JubSettingsPtr settings = assets->settings();
        m_contourIntervalChecker = JubContourIntervalSetCheckerPtr(new JubContourIntervalSetChecker(
            presentation->GetContourIntervals(), interval,
            JubDepth::FromFeet(settings ? settings->maxContourDepthFeet()
                                        : JubSettings().maxContourDepthFeet())));
        // Each presentation with contour intervals is given its own checker, while the member ends
        // up holding the last one made.
        presentation->SetJubContourIntervalSetChecker(m_contourIntervalChecker);
    }
}

void JubFrame::addViewOptionsToRenderAssets(JubViewOptionsPtr viewOptions) {
    for (auto& entry : *GetRenderAssetsMap())
        if (entry.second) entry.second->SetViewOptions(viewOptions);
}

namespace {

// Sets the busy flag, or reports that a render of the frame is running.
class BusyFlag {
public:
    // Tests and sets the flag under one lock, so of two calls arriving together one becomes the
    // owner. The mutex is held for this moment and not for the whole render.
    BusyFlag(QMutex& mutex, bool& flag) : m_mutex(mutex), m_flag(flag) {
        QMutexLocker lock(&m_mutex);
        if (m_flag) return;
        m_flag = m_owner = true;
    }
    ~BusyFlag() {
        // A refused call must leave the flag alone, or it would let a third call in beside the
        // running render. For the owner, the destructor also clears the flag when an exception
        // ends the render.
        if (!m_owner) return;
        QMutexLocker lock(&m_mutex);
        m_flag = false;
    }
    bool owner() const { return m_owner; }

private:
    QMutex& m_mutex;
    bool& m_flag;
    bool m_owner = false;
};

}  // namespace

// False has three causes: another render of this frame is running, an exception was caught, or the
// callback returned false for a tile.
bool JubFrame::RenderTiles(JubViewOptionsPtr viewOptions, JubTileCallbackPtr callback,
                           JubRenderProgressCallbackPtr progressCallback, int tileSize, int forceNewRender,
                           int overrideLevel) {
    // Busy first: a second call must not clear or reconfigure the running render's frame.
    BusyFlag busy(m_renderMutex, m_rendering);
    if (!busy.owner()) return false;
    m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
    try {
        // Has to run before m_previousOptions is replaced below, as it compares the new options
        // with those of the last render.
        if (m_previousOptions && viewOptions && m_previousOptions->NeedsChartUpdate(*viewOptions)) Clear();
        if (viewOptions) {
            // A copy, because the caller may go on changing its object; compared with itself, it
            // would show no difference.
            m_previousOptions = JubViewOptionsPtr(new JubViewOptions(*viewOptions));
            setContourIntervals(viewOptions);
        }
        m_tileSize = tileSize;
        generateLayeredTilesToProcess(m_cachedLayerFrameTiles, forceNewRender != 0, overrideLevel);
        addViewOptionsToRenderAssets(viewOptions);
        return ResumeRender(viewOptions, callback, progressCallback, tileSize);
    } catch (const std::exception& e) {
        qDebug() << "JubFrame"
                 << "RenderTiles" << e.what();
        return false;
    }
}

bool JubFrame::RenderTiles(JubViewOptionsPtr viewOptions, int layer, JubTileCallbackPtr callback,
                           int tileSize, int forceNewRender) {
    BusyFlag busy(m_renderMutex, m_rendering);
    if (!busy.owner()) return false;
    m_lastTileRenderStartTimeMSec = GetCurrentTimeMSec();
    try {
        if (m_previousOptions && viewOptions && m_previousOptions->NeedsChartUpdate(*viewOptions)) Clear();
        if (viewOptions) m_previousOptions = JubViewOptionsPtr(new JubViewOptions(*viewOptions));
        m_tileSize = tileSize;
        // This path draws one layer of the set's first chart, file index 0.
        generateFrameTiles(layer, 0, forceNewRender != 0);
        addViewOptionsToRenderAssets(viewOptions);
        return ResumeRender(viewOptions, layer, callback, tileSize);
    } catch (const std::exception& e) {
        qDebug() << "JubFrame"
                 << "RenderTiles" << e.what();
        return false;
    }
}

void JubFrame::generateLayeredTilesToProcess(
    std::map<JubTileId, std::vector<JubFrameTilePtr>>& frameTilesToProcess, bool forceNewRender,
    int overrideLevel) {
    if (!m_view || !m_file) throw JubException("Frame has no view or chart set");
    const int level = overrideLevel >= 0 ? overrideLevel : m_view->MaxLevel();
    const JubTileIdVectorPtr nativeTiles = NativeTiles(level);
    JubTileFilterPtr filter = m_view;
    if (overrideLevel >= 0) {
        // Each level dropped halves the frame size: from level 14 to 12, d is 4 and an 800 by 600
        // frame is asked for as 200 by 150. The change is made on a copy, so the frame's own view
        // keeps its size and level.
        const float d = (float)std::ldexp(1.0, m_view->MaxLevel() - overrideLevel);
        const JubViewPtr coarse(new JubView(*m_view));
        coarse->SetFrameSize((int)(m_view->GetFrameWidth() / d), (int)(m_view->GetFrameHeight() / d));
        coarse->SetLevel(overrideLevel);
        filter = coarse;
    }
    // The lists of the last walk stay as they are, and ResumeRender goes through them again.
    if (!forceNewRender && !hasViewChanged(nativeTiles)) return;
    frameTilesToProcess.clear();
    m_framePlottedStrings.clear();
    m_cachedTilesByDistance.clear();
    // Starts with the ids of all drawn tiles. Those still needed are struck off below, and what
    // remains is removed at the end, so tiles that stay in view keep their drawing.
    QList<JubTileId> previousIds = m_cachedCompositeTiles.keys();
    m_tilesInFrame.clear();
    std::map<JubTileId, std::vector<JubFrameTilePtr>> frameTileMap =
        m_file->GetFrameTiles(filter, m_cachedTilesByDistance);
    // A tile is drawn once, at its nearest place, whatever world copies show it (the drawing puts
    // it in each); charts that found it at other places add nothing to the order.
    QSet<JubTileId> ordered;
    for (auto it = m_cachedTilesByDistance.begin(); it != m_cachedTilesByDistance.end();) {
        if (ordered.contains(it.value())) {
            it = m_cachedTilesByDistance.erase(it);
        } else {
            ordered.insert(it.value());
            ++it;
        }
    }
    // Each entry moves over whole: a copy made and freed every walk showed in the profile of pans.
    for (auto it = frameTileMap.begin(); it != frameTileMap.end();) {
        // The iterator steps on before extract takes the node out, as it could not continue from a
        // node that has left the map.
        const auto entry = it++;
        // AddTile needs a first element. A tile skipped here stays in previousIds, so its old
        // drawing is removed.
        if (entry->second.empty()) continue;
        AddTile(entry->second.front());
        previousIds.removeOne(entry->first);
        frameTilesToProcess.insert(frameTileMap.extract(entry));
    }
    for (const JubTileId& id : previousIds) m_cachedCompositeTiles.remove(id);
}

bool JubFrame::ResumeRender(JubViewOptionsPtr, JubTileCallbackPtr callback,
                            JubRenderProgressCallbackPtr progressCallback, int) {
    const int tileCount = (int)m_cachedTilesByDistance.size();
    if (progressCallback) {
        progressCallback->setTileIndex(0);
        progressCallback->setTileCount(tileCount);
        progressCallback->setPercentageComplete(0);
    }
    // max avoids a division by zero when there are no tiles. With 8 tiles each step adds 12.5
    // percent.
    const float increment = 100.0f / (float)std::max(tileCount, 1);
    CompositeTileRenderProcessor processor(this, m_file, callback);
    const QList<JubTileId> byDistance = m_cachedTilesByDistance.values();
    std::vector<JubTileId> order(byDistance.begin(), byDistance.end());
    // Tiles whose image is cached go first, and both groups keep their order by distance: of tiles
    // 1 to 5 with 2 and 5 cached, the order is 2, 5, 1, 3, 4.
    const auto firstUncached = std::stable_partition(
        order.begin(), order.end(), [this](const JubTileId& id) { return m_cachedTileImages.contains(id); });
    if (progressCallback) progressCallback->setCachedCount((int)(firstUncached - order.begin()));
    for (const JubTileId& id : order) {
        // Reported before each tile and once more after the last, so a full run over 8 tiles makes
        // 9 calls.
        if (progressCallback) progressCallback->RenderProgressCallback();
        const auto tiles = m_cachedLayerFrameTiles.find(id);
        if (tiles != m_cachedLayerFrameTiles.end() && !tiles->second.empty())
            if (!processor.ProcessRenderTiles(tiles->second)) return false;
        // Counts an id without frame tiles too, so the progress still reaches the end.
        if (progressCallback) {
            progressCallback->setPercentageComplete(progressCallback->getPercentageComplete() + increment);
            progressCallback->setTileIndex(progressCallback->getTileIndex() + 1);
        }
    }
    if (progressCallback) progressCallback->RenderProgressCallback();
    return true;
}

// Draws in the order the chart file gave the tiles, without sorting by distance or reporting
// progress, and stops at the first tile the callback refuses.
bool JubFrame::ResumeRender(JubViewOptionsPtr, int layer, JubTileCallbackPtr callback, int) {
    TileRenderTileProcessor processor(this, m_file, callback, layer);
    for (const JubFrameTilePtr& frameTile : m_cachedFrameTiles)
        if (frameTile && !processor.ProcessRenderTile(frameTile)) return false;
    return true;
}

}  // namespace JubLib

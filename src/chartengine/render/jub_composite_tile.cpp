/*
 * Builds one frame tile out of one or more source tiles, which may come from different chart
 * files. The constructor pairs each source with a transform into this tile's unit square; loading
 * then fetches or reuses the decoded tiles, merges their render items into one list and indexes
 * the tiles by z-order. One drawing form paints source after source, the other walks the z-order
 * index so that sources interleave. The item getters and PreRender load on demand, but drawing is
 * const and does not, so a composite that was not loaded shows its background without chart
 * content.
 */
#include "chartengine/render/jub_composite_tile.h"

#include <QtCore/QDebug>
#include <QtCore/QElapsedTimer>
#include <algorithm>

#include "chartengine/files/jub_exception.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/tiles/jub_tile_factory.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

namespace {

// The edges count as inside on both sides, so an item exactly on the border of two neighbouring
// tiles is kept by both.
bool inUnitSquare(const JubTilePointF& p) {
    return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;
}

bool timersOn(const JubSettingsPtr& settings) {
    return settings && settings->displayTileId() && settings->displayRenderTime();
}

}  // namespace

JubCompositeTilePtr JubCompositeTile::Create(std::vector<JubFrameTilePtr> frameTiles,
                                             JubRenderAssetsMapPtr renderAssets, Int64, bool isLeaf) {
    JubCompositeTilePtr tile(new JubCompositeTile(std::move(frameTiles), renderAssets, 0, isLeaf));
    tile->m_self = tile;
    return tile;
}

JubCompositeTile::JubCompositeTile(std::vector<JubFrameTilePtr> frameTiles,
                                   JubRenderAssetsMapPtr renderAssets, Int64, bool isLeaf)
    : m_renderAssetsMap(renderAssets) {
    // The first frame tile names the composite's id, so it must exist; later null entries are
    // skipped. The id has to be set before generateSourceTiles, which builds its transforms
    // towards it.
    if (frameTiles.empty() || frameTiles.front().isNull()) throw JubException("No frame tiles");
    m_tileId = frameTiles.front()->getFrameTileId();
    m_isLeaf = isLeaf;
    generateSourceTiles(frameTiles);
    m_renderItems = JubRenderItemVectorPtr(new QList<JubRenderItem>);
}

JubCompositeTile::~JubCompositeTile() = default;

void JubCompositeTile::generateSourceTiles(const std::vector<JubFrameTilePtr>& frameTiles) {
    m_sourceTiles.reserve(m_sourceTiles.size() + frameTiles.size());
    for (const JubFrameTilePtr& frameTile : frameTiles) {
        if (frameTile.isNull()) continue;
        const TileIdPtr source = frameTile->getSourceTileIdPtr();
        m_sourceTiles.emplace_back(frameTile, source ? source->GetTransform(m_tileId) : QTransform());
    }
}

// A target under one of the sources is accepted as well as one under the composite itself.
bool JubCompositeTile::verifyChild(JubTileId target) const {
    if (m_tileId.isChild(target)) return true;
    for (const JubSourceTile& s : m_sourceTiles)
        if (s.sourceTile()->getSourceTileId().isChild(target)) return true;
    return false;
}

JubRenderAssetsPtr JubCompositeTile::assetsOf(const JubFilePtr& file) const {
    if (!m_renderAssetsMap) return JubRenderAssetsPtr();
    const auto it = m_renderAssetsMap->find(file);
    return it == m_renderAssetsMap->end() ? JubRenderAssetsPtr() : it->second;
}

// Looks among the file's kept tiles first, and reads and decodes the block only on a miss. With a
// single source the times are assigned; with several they are added up, from the zero set in Load.
JubTilePtr JubCompositeTile::loadSourceTile(const JubFrameTilePtr& frameTile, const JubFilePtr& file,
                                            unsigned int loadOptions, bool timers, bool single) {
    const JubRenderAssetsPtr assets = assetsOf(file);
    QElapsedTimer timer;
    if (timers) timer.start();
    const int layer = frameTile->layer();
    const Int64 offset = single ? frameTile->getOffset() : frameTile->getOffset(layer);
    const JubTileId source = frameTile->getSourceTileId();
    // The load options are part of the key, so a tile loaded for items only is not handed to a
    // call that asked for other content.
    const JubKeptTiles::Key key{offset, source.GetX(), source.GetY(), source.GetLevel(), layer, loadOptions};
    const JubViewOptions* view = assets ? assets->viewOptions().data() : nullptr;
    const JubPresentationPtr& presentation = file->GetPresentation();
    const UInt64 generation = presentation ? presentation->generation() : 0;
    if (const JubTilePtr kept = file->keptTiles().find(key, view, generation)) {
        // Only vector tiles are reused, after being given this composite's assets; a kept tile of
        // another kind is read again.
        if (auto* vector = dynamic_cast<JubVectorTile*>(kept.data())) {
            vector->Reuse(assets);
            if (timers && single) {
                m_loadMSecs = timer.elapsed();
                m_decodeMSecs = 0;
            } else if (timers) {
                m_loadMSecs += timer.elapsed();
            }
            return kept;
        }
    }
    const JubBlockPtr block = file->GetFileSource()->GetBlock(offset, JubBlockId_ANY);
    // restart() returns the time so far and begins anew, so the decode time measured below leaves
    // out the block read.
    if (timers) {
        if (single)
            m_loadMSecs = timer.restart();
        else
            m_loadMSecs += timer.restart();
    }
    const JubTilePtr tile =
        JubTileFactory::Create(frameTile->getSourceTileId(), layer, block, file.toWeakRef(), assets,
                               single ? m_loadMSecs : 0, true, (JubTileOptions)loadOptions);
    if (timers) {
        if (single)
            m_decodeMSecs = timer.elapsed();
        else
            m_decodeMSecs += timer.elapsed();
    }
    if (tile && !tile->isRaster()) file->keptTiles().keep(key, tile, view, generation);
    return tile;
}

// Appends to the render tiles, the items and the z-order index without clearing them, so a second
// call would add the sources twice. The callers in this class test m_loaded first.
void JubCompositeTile::Load(unsigned int loadOptions) {
    m_objects.clear();
    const bool single = m_sourceTiles.size() == 1;
    if (!single) m_loadMSecs = m_decodeMSecs = 0;
    bool timers = false;
    // The tiles first, then their items: the composite's list is made room for once.
    std::vector<std::pair<JubTilePtr, TileIdPtr>> loaded;
    for (size_t i = 0; i < m_sourceTiles.size(); i++) {
        const JubSourceTile& source = m_sourceTiles[i];
        const JubFrameTilePtr frameTile = source.sourceTile();
        const JubFilePtr file = frameTile->getFile().toStrongRef();
        if (!file) continue;
        // Tile size, presentation and settings come from the first source alone. If its file is
        // gone they stay as they were, and the timers stay off for the other sources.
        if (i == 0) {
            m_tileSize = file->TileSize();
            m_presentation = file->GetPresentation();
            m_jubSettings =
                file->GetFileSource() ? file->GetFileSource()->GetJubSettings() : JubSettingsPtr();
            if (single && file->GetFileSource()) m_productFamily = file->GetFileSource()->ProductFamily();
            timers = timersOn(m_jubSettings);
        }
        JubTilePtr tile = frameTile->servingTile(onlyForItems(loadOptions));
        if (!tile) {
            if (!assetsOf(file)) {
                qDebug() << "JubCompositeTile" << m_tileId.ToString() << "no render assets for a chart file";
                continue;
            }
            tile = loadSourceTile(frameTile, file, loadOptions, timers, single);
            // The frame tile is given the result so that it can serve it later. A failed load is
            // stored as null only when there are several sources.
            if (!single || tile) frameTile->setTile(tile);
        }
        if (!tile) continue;
        m_renderTiles.emplace_back(tile, source.transform());
        loaded.emplace_back(tile, frameTile->getSourceTileIdPtr());
    }
    if (!m_renderItems) m_renderItems = JubRenderItemVectorPtr(new QList<JubRenderItem>);
    qsizetype items = 0;
    for (const auto& [tile, id] : loaded)
        if (const JubRenderItemVectorPtr list = tile->GetRenderItems()) items += list->size();
    m_renderItems->reserve(m_renderItems->size() + items);
    for (const auto& [tile, id] : loaded) {
        adjustRenderItemPositions(tile, id);
        generateZOrderTileMap(tile);
    }
    // Set even if no source could be loaded, so the getters do not try again.
    m_loaded = true;
}

// Steps from one z-order to the next higher one until the answer no longer grows. A tile with
// orders -5 and 3 goes from -100 to -5 to 3, then stops, and is listed under both. Orders must lie
// above -100 to be found.
void JubCompositeTile::generateZOrderTileMap(JubTilePtr tile) {
    float current = -100;
    float next = (float)tile->GetNextObjectZOrder(-100.0);
    while (next > current) {
        m_zOrdersToTileMap[next].push_back(tile);
        current = next;
        next = (float)tile->GetNextObjectZOrder(current);
    }
    // Here current is the tile's highest order, or still -100 for a tile without objects, a
    // minimum that lets every group be drawn.
    if (tile->opaque()) m_minimumZOrder = std::min(m_minimumZOrder, current);
}

void JubCompositeTile::adjustRenderItemPositions(JubTilePtr tile, TileIdPtr sourceTileId) {
    const JubTileId source = sourceTileId ? *sourceTileId : m_tileId;
    const QTransform t = source.GetTransform(m_tileId);
    if (!m_renderItems) m_renderItems = JubRenderItemVectorPtr(new QList<JubRenderItem>);
    const JubRenderItemVectorPtr items = tile->GetRenderItems();
    if (!items) return;
    const bool same = m_tileId == source;
    // Room for the source's items at once: items are large, and a list grown item by item moves
    // them again at every step; grown at least twofold, so that many sources stay linear.
    const qsizetype needed = m_renderItems->size() + items->size();
    if (needed > m_renderItems->capacity())
        m_renderItems->reserve(std::max(needed, 2 * m_renderItems->capacity()));
    for (const JubRenderItem& item : *items) {
        // Read where they are: neither the source's list nor its placement held in place is
        // made into a list for a look.
        const JubRenderPositionSpan from = item.m_positions.span();
        // A tile of its own keeps most items whole: the copy owns its placements already (a list
        // sharing the source's points until written, or its one placement in place), so none is
        // made again only to replace it.
        if (same && !from.empty() &&
            std::all_of(from.begin(), from.end(),
                        [](const JubRenderPosition& p) { return inUnitSquare(p.m_location); })) {
            m_renderItems->append(item);
            continue;
        }
        // Placements first: a sub-tile of an over-zoomed tile keeps few of its source's items, and
        // only those are copied, a list made only for a second placement kept.
        JubRenderPositions kept;
        for (const JubRenderPosition& p : from) {
            JubTilePointF at = p.m_location;
            if (!same) {
                const float x = (float)at.x, y = (float)at.y;
                // Maps a source position into this tile. With a scale of 2 and an offset of -1, x
                // = 0.75 becomes 0.5 and is kept, while x = 0.25 becomes -0.5 and is dropped. The
                // test sees the value rounded to float, so a point a hair past 1 can land on the
                // edge and stay.
                at.x = (float)(t.m11() * x + t.m21() * y + t.dx());
                at.y = (float)(t.m12() * x + t.m22() * y + t.dy());
            }
            if (!inUnitSquare(at)) continue;
            kept.add(JubRenderPosition(at, p.m_angleRad));
        }
        // Items that came without placements end here too: all_of is true for an empty range, so
        // the shortcut above has to exclude them.
        if (kept.span().empty()) continue;
        JubRenderItem copy = item;
        copy.m_positions = std::move(kept);
        m_renderItems->append(std::move(copy));
    }
}

void JubCompositeTile::PreRender(const JubTileId& target, double scaleFactor) {
    if (!m_loaded) Load(JubTileOptions_RenderItems | JubTileOptions_FilterObjects);
    for (const JubRenderTile& renderTile : m_renderTiles) {
        renderTile.tile()->PreRender(target, scaleFactor);
        const JubRenderItemVectorPtr enc = renderTile.tile()->GetEncRenderItems();
        if (!enc) continue;
        m_renderItems->reserve(m_renderItems->size() + enc->size());
        bool added = false;
        for (const JubRenderItem& item : *enc) {
            JubRenderPositions mapped;
            bool inside = false;
            for (const JubRenderPosition& p : item.m_positions.span()) {
                const QPointF at = renderTile.transform().map(QPointF(p.m_location.x, p.m_location.y));
                const JubTilePointF location{at.x(), at.y()};
                inside = inside || inUnitSquare(location);
                mapped.add(JubRenderPosition(location, p.m_angleRad));
            }
            // One placement inside keeps the item with its whole list, including those outside,
            // whereas adjustRenderItemPositions drops placements one by one.
            if (!inside) continue;
            JubRenderItem copy = item;
            copy.m_positions = std::move(mapped);
            m_renderItems->append(std::move(copy));
            added = true;
        }
        // Stable, so items of equal z-order keep the order in which they were added.
        if (added)
            std::stable_sort(
                m_renderItems->begin(), m_renderItems->end(),
                [](const JubRenderItem& a, const JubRenderItem& b) { return a.m_zOrder < b.m_zOrder; });
    }
}

void JubCompositeTile::PrepareItems(const JubTileId& target, double scaleFactor) {
    // Loads before PreRender does, because PreRender's own load would go without the items-only
    // option. A composite already loaded keeps what it has.
    if (!m_loaded) Load(JubTileOptions_RenderItems | JubTileOptions_FilterObjects | JubTileOptions_ItemsOnly);
    PreRender(target, scaleFactor);
}

JubRenderItemVectorPtr JubCompositeTile::GetRenderItems() {
    if (!m_loaded) Load(JubTileOptions_RenderItems);
    // This is the composite's own list, not a copy, so a caller's changes show up here.
    return m_renderItems;
}

// Gathers a new list from the sources in load order. Positions are left as the sources return
// them, not mapped by the composite's transforms.
JubRenderItemVectorPtr JubCompositeTile::GetRenderItems(QSharedPointer<JubTileId> target) {
    if (!m_loaded) Load(JubTileOptions_RenderItems);
    JubRenderItemVectorPtr result(new QList<JubRenderItem>);
    for (const JubRenderTile& renderTile : m_renderTiles) {
        const JubRenderItemVectorPtr items = renderTile.tile()->GetRenderItems(target);
        if (items) result->append(*items);
    }
    return result;
}

JubRenderItemVectorPtr JubCompositeTile::GetRenderItemsWhere(
    QSharedPointer<JubTileId> target, const std::function<bool(const JubRenderItem&)>& wanted) {
    if (!m_loaded) Load(JubTileOptions_RenderItems);
    JubRenderItemVectorPtr result(new QList<JubRenderItem>);
    for (const JubRenderTile& renderTile : m_renderTiles) {
        // Vector sources apply the test themselves; for other kinds the full list is fetched first
        // and filtered here.
        if (const auto* source = dynamic_cast<const JubBaseVectorTile*>(renderTile.tile().data())) {
            const JubRenderItemVectorPtr items = source->GetRenderItemsWhere(target, wanted);
            if (items) result->append(*items);
            continue;
        }
        if (const JubRenderItemVectorPtr items = renderTile.tile()->GetRenderItems(target))
            for (const JubRenderItem& item : *items)
                if (wanted(item)) result->append(item);
    }
    return result;
}

// Sorts by text grouping, not by z-order as PreRender does. The sort is stable, so the earlier
// order survives within each group.
void JubCompositeTile::AddEncRenderItem(JubRenderItem item, QSharedPointer<JubFeature>) {
    m_renderItems->append(item);
    std::stable_sort(
        m_renderItems->begin(), m_renderItems->end(),
        [](const JubRenderItem& a, const JubRenderItem& b) { return a.m_textGrouping < b.m_textGrouping; });
}

// Throws before anything is painted if the target does not belong here. Sources are told to hide
// their tile ids, so the label is left to the composite, and each is drawn with its own transform
// instead of the caller's.
void JubCompositeTile::Render(QPainter& painter, double scaleFactor, const JubTileId& target, bool debug,
                              bool hideTileId, bool directRender, QTransform) const {
    if (!verifyChild(target)) throw JubException("Target tile is not a child of this tile!");
    if (m_loaded) {
        if (m_jubSettings && m_jubSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
        for (const JubRenderTile& renderTile : m_renderTiles) {
            renderTile.tile()->SetJubTileRenderAssets(m_tileRenderAssets);
            renderTile.tile()->Render(painter, scaleFactor, target, debug, true, directRender,
                                      renderTile.transform());
        }
    } else {
        renderBackground(painter, scaleFactor);
    }
    displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
    if (m_jubSettings && m_jubSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
}

void JubCompositeTile::Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug,
                              bool hideTileId, bool directRender, QTransform transform) const {
    painter.save();
    if (debug)
        renderBackgroundTestPattern(painter, scaleFactor);
    else
        renderBackground(painter, scaleFactor);
    if (m_jubSettings && m_jubSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
    // Applied before the painter's existing transform, so content is drawn in units of 1/256 of
    // the tile: 128 lands at 0.5. The background is painted earlier, while one unit is still the
    // whole tile.
    painter.setTransform(QTransform::fromScale(0.00390625, 0.00390625) * painter.transform());
    for (const auto& group : m_zOrdersToTileMap) {
        // Groups below the minimum set by opaque tiles are skipped. Within a group the tiles
        // follow load order, so a later source covers an earlier one.
        if (group.first < m_minimumZOrder) continue;
        for (const JubTilePtr& tile : group.second)
            tile->RenderZOrder(painter, targetTileLevel, scaleFactor, group.first, directRender, transform);
    }
    // Label and boundary come after the chart content so that it does not cover them, and still
    // under the 1/256 scale, which restore() then undoes.
    displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
    if (m_jubSettings && m_jubSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
    painter.restore();
}

void JubCompositeTile::RenderZOrder(QPainter&, int, double, double, bool, QTransform) const {
    throw JubNotImplementedException("JubCompositeTile::RenderZOrder not implemented yet");
}

void JubCompositeTile::RenderZOrder(QPainter&, double, double, const JubTileId&, bool, QTransform) const {
    throw JubNotImplementedException("JubCompositeTile::RenderZOrder not implemented yet");
}

}  // namespace JubLib

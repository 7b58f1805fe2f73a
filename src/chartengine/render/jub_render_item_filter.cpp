// Render items of a tile as the frame would show them: levels, labels decluttered over the whole
// frame, texts once per frame or tile when the settings ask, and the items of the last 200 tiles.

#include "chartengine/render/jub_render_item_filter.h"

#include <algorithm>

#include "chartengine/query/jub_settings.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/render/jub_text_definition_table.h"

namespace JubLib {

// The first list saved for a tile id stays until it is evicted, and a later save for that id does
// nothing. This keeps each cached id in the queue exactly once, so hash and queue stay in step.
// Eviction goes by order of insertion, and reading an entry does not extend its stay. The layer is
// no part of the key.
void JubFrame::saveRenderItems(JubTileId tileId, int, JubRenderItemVectorPtr renderItems) {
    if (m_renderItems.contains(tileId)) return;
    m_renderItems.insert(tileId, renderItems);
    m_cachedTileIds.enqueue(tileId);
    while (m_cachedTileIds.size() > renderItemCacheLimit) m_renderItems.remove(m_cachedTileIds.dequeue());
}

// The list is read from the composite tile on each call and then offered to the cache. With no
// tile for the id it is null, which FilterRenderItems turns into an empty list.
JubRenderItemVectorPtr JubFrame::getRenderItems(const JubTileId& tileId, int layer) {
    const JubTilePtr tile = m_cachedCompositeTiles.value(tileId);
    const JubRenderItemVectorPtr items = tile ? tile->GetRenderItems() : JubRenderItemVectorPtr();
    saveRenderItems(tileId, layer, items);
    return items;
}

JubPlottedItems::Span JubPlottedItems::span(const QRect& box) {
    // QRect::intersects takes a box's corners in either order: its cells are those of both.
    const qint64 l = std::min(box.left(), box.right()), r = std::max(box.left(), box.right());
    const qint64 t = std::min(box.top(), box.bottom()), b = std::max(box.top(), box.bottom());
    // The shift rounds down for negative coordinates too, so boxes left of or above the origin get
    // cells of their own. Both ends are inclusive.
    return {l >> kCellShift, t >> kCellShift, r >> kCellShift, b >> kCellShift};
}

void JubPlottedItems::append(const JubPlottedItem& item) {
    // The grid stores indices into m_items, which hold because items are only added until clear()
    // empties all three containers together.
    const int index = (int)m_items.size();
    m_items.push_back(item);
    const QRect& box = item.m_pixelLocation;
    if (box.isNull()) return;  // meets nothing
    const Span s = span(box);
    // A box over too many cells goes to a separate list, which spares filling the grid with its
    // index. collides() must therefore look at that list as well.
    if (s.cells() > kMaxCells) {
        m_large.push_back(index);
        return;
    }
    for (qint64 x = s.x0; x <= s.x1; x++)
        for (qint64 y = s.y0; y <= s.y1; y++) m_cells[key(x, y)].append(index);
}

void JubPlottedItems::clear() {
    m_items.clear();
    m_cells.clear();
    m_large.clear();
}

bool JubPlottedItems::collides(const QRect& box) const {
    const Span s = span(box);
    // For a very large box one pass over all items replaces the walk over its cells. m_items also
    // holds the large ones, so m_large needs no pass here.
    if (s.cells() > kMaxCells) {
        for (const JubPlottedItem& p : m_items)
            if (box.intersects(p.m_pixelLocation)) return true;
        return false;
    }
    for (const int i : m_large)
        if (box.intersects(m_items[(size_t)i].m_pixelLocation)) return true;
    // Two boxes that intersect share a pixel and so a cell, which means looking at this box's own
    // cells misses nothing. An item may be tested in several cells, which does not alter a yes or
    // no answer.
    for (qint64 x = s.x0; x <= s.x1; x++) {
        for (qint64 y = s.y0; y <= s.y1; y++) {
            const auto it = m_cells.constFind(key(x, y));
            if (it == m_cells.constEnd()) continue;
            for (const int i : *it)
                if (box.intersects(m_items[(size_t)i].m_pixelLocation)) return true;
        }
    }
    return false;
}

bool JubFrame::plottedItemCollides(JubPlottedItem& candidate) const {
    return m_plottedItems.collides(candidate.m_pixelLocation);
}

// Items are taken in list order and the first label placed wins its space. Accepted labels and
// texts go into members of the frame, so they also hold back labels of tiles filtered later, and
// the order of calls affects the result. Missing input gives an empty list, not null.
JubRenderItemVectorPtr JubFrame::FilterRenderItems(const JubTileId& tileId, JubFilePtr tileFile,
                                                   JubViewOptionsPtr, JubRenderItemVectorPtr rawRenderItems) {
    JubRenderItemVectorPtr result(new QList<JubRenderItem>);
    if (!rawRenderItems || !tileFile || !m_view) return result;
    const JubPresentationPtr presentation = tileFile->GetPresentation();
    const JubFileSourcePtr source = tileFile->GetFileSource();
    const JubSettingsPtr settings = source ? source->GetJubSettings() : JubSettingsPtr();
    const bool uniquePerFrame = settings && settings->uniqueStringPerFrame();
    const bool uniquePerTile = settings && settings->uniqueStringPerTile();
    const JubRenderAssetsPtr assets = assetsOf(tileFile);
    const JubTextDefinitionTablePtr definitions =
        presentation ? presentation->TextDefinitionTable() : JubTextDefinitionTablePtr();
    const JubColorTablePtr colors = presentation ? presentation->ColorTable() : JubColorTablePtr();
    const int maxLevel = m_view->MaxLevel();
    const QTransform tileToFrame = m_view->TileToFrame(tileId);
    QHash<QString, int> tileStrings;
    result->reserve(rawRenderItems->size());
    for (const JubRenderItem& item : *rawRenderItems) {
        // A m_maxLevel of 0 or less means no upper limit. An item with levels 3 to 5 passes at
        // maxLevel 3, 4 and 5; with 3 and 0 it passes from 3 upwards.
        if (!item.NeedsRendering() || item.m_minLevel > maxLevel ||
            (item.m_maxLevel > 0 && item.m_maxLevel < maxLevel))
            continue;
        QString text;
        if (item.m_hasText)
            text = item.GetText(presentation);
        else if (item.m_hasEncText)
            text = item.GetTextInfo() ? item.GetTextInfo()->text() : QString();
        else {
            // Items without text skip the collision test and reserve no space against later
            // labels.
            result->append(item);
            continue;
        }
        bool suppressed = false;
        int margin = 0;
        if (item.m_textStyleIndex >= 0 && definitions && item.m_textStyleIndex < definitions->Count()) {
            const JubTextDefinitionStruct definition = presentation->GetTextDefinition(item.m_textStyleIndex);
            const bool lineText = definition.TextType == 1 || definition.TextType == 2;
            suppressed = maxLevel < definition.MinLevel ||
                         (definition.MaxLevel >= 1 && definition.MaxLevel < maxLevel) ||
                         (item.m_featureType == JubFeatureTypes_General && lineText);
            // Whether the table would make an outline pen, without making one.
            if (!suppressed && definition.OutlineThickness != 0 && colors &&
                colors->Contains(definition.OutlineColorIndex))
                margin = 1;
        }
        JubPlottedItem candidate;
        if (!suppressed) {
            // The margins add up: an outlined label with an icon gets 1 + 8 = 9.
            if (item.m_hasIcon) margin += 8;
            candidate.m_sourceTile = tileId;
            candidate.m_featureId = item.m_featureId;
            // Most labels of a busy chart meet one placed before them, often without their ink.
            bool hidden = false;
            if (assets)
                candidate.m_pixelLocation = item.GetTextCollisionRectangle(presentation, *assets, tileToFrame,
                                                                           margin, &m_plottedItems, &hidden);
            suppressed = hidden || plottedItemCollides(candidate);
        }
        // Uniqueness is tested after collision, and texts are recorded only once accepted, so a
        // text that found no room can still appear at a later place.
        if (!suppressed && uniquePerFrame) suppressed = m_framePlottedStrings.contains(text);
        if (!suppressed && uniquePerTile) suppressed = tileStrings.contains(text);
        if (!suppressed) {
            result->append(item);
            m_plottedItems.append(candidate);
            tileStrings.insert(text, 1);
            // Both tables are filled whatever the settings say, so a file that wants unique texts
            // also takes account of texts placed from files that don't.
            m_framePlottedStrings.insert(text, 1);
        } else if (item.m_hasIcon && !item.m_linkTextAndIcon) {
            // A label that is dropped, for whichever reason, leaves its icon behind unless the two
            // are linked; then both go. The text is cleared on a copy because the raw list belongs
            // to the tile.
            JubRenderItem icon(item);
            icon.ClearText();
            result->append(icon);
        }
    }
    return result;
}

JubRenderItemVectorPtr JubFrame::GetFilteredRenderItems(const JubTileId& tileId, JubFilePtr tileFile,
                                                        int layer, JubViewOptionsPtr viewOptions) {
    return FilterRenderItems(tileId, tileFile, viewOptions, getRenderItems(tileId, layer));
}

JubRenderItemVectorPtr JubFrame::GetFilteredRenderItemsInFrameCoordinates(JubFrameTilePtr frameTile,
                                                                          int layer,
                                                                          JubViewOptionsPtr viewOptions) {
    JubRenderItemVectorPtr result(new QList<JubRenderItem>);
    if (!frameTile || !m_view) return result;
    const JubTileId tileId = frameTile->getFrameTileId();
    // The frame tile holds its file weakly. If the file is gone the strong reference is null, and
    // the filter returns an empty list.
    const JubRenderItemVectorPtr items =
        GetFilteredRenderItems(tileId, frameTile->getFile().toStrongRef(), layer, viewOptions);
    if (!items) return result;
    QTransform transform = m_view->TileToFrame(tileId);
    // Qt applies the left factor first, so the scale of 1/256 acts on frame positions, offset
    // included: 512 becomes 2.
    transform *= QTransform::fromScale(0.00390625, 0.00390625);
    result->reserve(items->size());
    // Copies own their placements: the cached items keep tile fractions for the next call.
    for (const JubRenderItem& item : *items) {
        JubRenderItem copy(item);
        copy.AdjustRenderPositions(transform);
        result->append(copy);
    }
    return result;
}

}  // namespace JubLib

/*
 * Keeps two views of the same tiles in step: a hash by id that detects duplicates, and a vector
 * sorted by render time that picks the tile to drop and gives the print order.
 */
#include "chartengine/tiles/tile_performance_store.h"

#include <QtCore/QDebug>
#include <algorithm>

namespace JubLib {

bool TileRenderPerformanceStore::add(JubTileId tileId, TilePerformanceMetricPtr performanceMetrics) {
    if (m_store.contains(tileId)) return false;
    // The newcomer is not compared with the kept tiles, so it gets in even when it is faster than
    // the one dropped.
    if (m_store.size() >= m_limit && !m_orderedStore.isEmpty()) {
        // The fastest kept tile: last when slowest first, else first.
        const int evict = m_worstToBest ? m_orderedStore.size() - 1 : 0;
        // The id comes from the vector entry, so the hash must be cleared before that entry goes.
        m_store.remove(m_orderedStore[evict]->tileId());
        m_orderedStore.remove(evict);
    }
    m_store.insert(tileId, performanceMetrics);
    m_orderedStore.append(QSharedPointer<TileRenderPerformanceItem>::create(tileId, performanceMetrics));
    // The eviction index of the next add relies on this order.
    std::sort(
        m_orderedStore.begin(), m_orderedStore.end(),
        m_worstToBest ? TileRenderPerformanceItem::greaterComparer : TileRenderPerformanceItem::lessComparer);
    return true;
}

void TileRenderPerformanceStore::printOrdered() const {
    for (const auto& item : m_orderedStore) qDebug() << item->tileId().ToString() << item->renderTime();
}

}  // namespace JubLib

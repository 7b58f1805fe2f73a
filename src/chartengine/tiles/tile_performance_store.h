/*
 * Pairs tile ids with their timings and holds a bounded set of such pairs. A caller fills a
 * metrics object and hands it to the store by shared pointer; the store files it by id and again
 * in an ordered vector. Of the timings, just the render time decides the order and the eviction,
 * while the others are carried along. Nothing here locks, so use from several threads needs
 * outside serialisation.
 */
#pragma once
// Render-time measurements of up to a limit of tiles; when full, the fastest kept tile makes
// room for a new one. Diagnostics only.

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QVector>

#include "chartengine/files/jub_types.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class TilePerformanceMetrics {
public:
    TilePerformanceMetrics() = default;
    TilePerformanceMetrics(Int64 loadMSec, Int64 decodeMSec, Int64 renderMSec, Int64 renderItemMSec,
                           Int64 textRenderMSec)
        : m_loadMSec(loadMSec),
          m_decodeMSec(decodeMSec),
          m_renderMSec(renderMSec),
          m_renderItemMSec(renderItemMSec),
          m_textRenderMSec(textRenderMSec) {}

    Int64 loadMSec() const { return m_loadMSec; }
    void setLoadMSec(Int64 value) { m_loadMSec = value; }
    Int64 decodeMSec() const { return m_decodeMSec; }
    void setDecodeMSec(Int64 value) { m_decodeMSec = value; }
    Int64 renderMSec() const { return m_renderMSec; }
    void setRenderMSec(Int64 value) { m_renderMSec = value; }
    Int64 renderItemMSec() const { return m_renderItemMSec; }
    void setRenderItemMSec(Int64 value) { m_renderItemMSec = value; }
    Int64 textRenderMSec() const { return m_textRenderMSec; }
    void setTextRenderMSec(Int64 value) { m_textRenderMSec = value; }

private:
    // A time that was not set stays 0 and cannot be told from a measured zero.
    Int64 m_loadMSec = 0;
    Int64 m_decodeMSec = 0;
    Int64 m_renderMSec = 0;
    Int64 m_renderItemMSec = 0;
    Int64 m_textRenderMSec = 0;
};
// The hash and the ordered item share one metrics object. A setter called after add therefore
// changes what renderTime returns at once, but the order follows only when the next successful add
// sorts again.
typedef QSharedPointer<TilePerformanceMetrics> TilePerformanceMetricPtr;

class TileRenderPerformanceItem {
public:
    TileRenderPerformanceItem(JubTileId tileId, TilePerformanceMetricPtr metrics)
        : m_tileId(tileId), m_tilePerformanceMetrics(metrics) {}
    // Needs a non-null metrics pointer; the sort and printOrdered both come through here.
    Int64 renderTime() const { return m_tilePerformanceMetrics->renderMSec(); }
    JubTileId tileId() const { return m_tileId; }
    TilePerformanceMetricPtr tilePerformanceMetrics() const { return m_tilePerformanceMetrics; }

    // Strict comparison, as std::sort requires: equal times compare false both ways, and their
    // relative order is unspecified.
    static bool lessComparer(QSharedPointer<TileRenderPerformanceItem> a,
                             QSharedPointer<TileRenderPerformanceItem> b) {
        return a->renderTime() < b->renderTime();
    }
    static bool greaterComparer(QSharedPointer<TileRenderPerformanceItem> a,
                                QSharedPointer<TileRenderPerformanceItem> b) {
        return a->renderTime() > b->renderTime();
    }

private:
    JubTileId m_tileId;
    TilePerformanceMetricPtr m_tilePerformanceMetrics;
};

class TileRenderPerformanceStore {
public:
    // limit: at least 1. worstToBest: slowest first.
    TileRenderPerformanceStore(int limit, bool worstToBest)
        : m_limit(qMax(1, limit)), m_worstToBest(worstToBest) {}

    // False, changing nothing, for a tile kept already.
    bool add(JubTileId tileId, TilePerformanceMetricPtr performanceMetrics);
    // One debug line per kept tile, in order: its id and render time.
    void printOrdered() const;

    // A reference to the live vector, not a snapshot: a later add can reorder it, drop an entry
    // and invalidate iterators.
    const QVector<QSharedPointer<TileRenderPerformanceItem>>& ordered() const { return m_orderedStore; }
    int size() const { return m_store.size(); }

private:
    int m_limit;
    bool m_worstToBest;
    QHash<JubTileId, TilePerformanceMetricPtr> m_store;
    // Holds the same tiles as m_store, so both must be changed together.
    QVector<QSharedPointer<TileRenderPerformanceItem>> m_orderedStore;
};

}  // namespace JubLib

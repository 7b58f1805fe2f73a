#pragma once
// Stand-in until the chart file object is built: the key of a layer's frame tiles, the weak
// reference through which tiles name their chart file, and of the chart file only its two
// category tables, its tile size, tile index and frame tiles, and layer z-orders set by hand.

#include <QtCore/QMap>
#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>
#include <vector>

#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubFrameTileInterface;
typedef QSharedPointer<JubFrameTileInterface> JubFrameTilePtr;
class JubTileFilterInterface;
typedef QSharedPointer<JubTileFilterInterface> JubTileFilterPtr;

class JubFile {
public:
    explicit JubFile(JubFileSourcePtr source) : m_source(source) {}
    // A chart file that knows its own weak pointer, which its tile index hands to frame tiles.
    static QSharedPointer<JubFile> Create(JubFileSourcePtr source) {
        QSharedPointer<JubFile> file(new JubFile(source));
        file->SetSelf(file.toWeakRef());
        return file;
    }
    void SetSelf(const QWeakPointer<JubFile>& self) { m_self = self; }

    // Made on first use from the feature chain with the chart's selected dictionary; never null
    // (empty when the chain has no category block). Throws what the chain walk throws.
    JubFeatureCategoriesPtr GetFeatureCategories() {
        return categories(m_featureCategories, JubBlockId_FeatureCategories);
    }
    JubFeatureCategoriesPtr GetFindNearestCategories() {
        return categories(m_findNearestCategories, JubBlockId_FindNearestCategories);
    }
    // The chart category mask of the user's display categories.
    UInt32 GetFeatureCategoryMaskByCategories(UInt32 categories) {
        return GetFeatureCategories()->maskByCategories(categories);
    }

    JubFileSourcePtr GetFileSource() const { return m_source; }
    // The low 32 bits of the header's tile size: a raster tile's edge in pixels.
    int TileSize();
    // The tile index, made on first use: the file source's quad tree on the tile chain, else a
    // tile-index tree over the chain's first tile-index block; null when it has neither.
    JubQuadTreePtr GetQuadTree();
    // The index's frame tiles under the main world's root, then under the copy west and the copy
    // east of the date line when the filter reaches there.
    std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr filter, int layer);
    // 0 until set: the layer information is not read yet.
    qreal GetLayerZOrder(int layerIndex) const { return m_layerZOrders.value(layerIndex, 0.0); }
    void SetLayerZOrder(int layerIndex, qreal zOrder) { m_layerZOrders[layerIndex] = zOrder; }

private:
    JubFeatureCategoriesPtr categories(JubFeatureCategoriesPtr& table, JubBlockId id);

    JubFileSourcePtr m_source;
    QWeakPointer<JubFile> m_self;
    JubFeatureCategoriesPtr m_featureCategories;
    JubFeatureCategoriesPtr m_findNearestCategories;
    JubQuadTreePtr m_quadTree;
    QMap<int, qreal> m_layerZOrders;
};

// A frame tile id within one layer: ordered by tile id (wrapped column), then by layer.
class JubLayerTileId {
public:
    JubLayerTileId() : m_layer(0) {}
    JubLayerTileId(TileIdPtr tileId, int layer) : m_tileId(tileId), m_layer(layer) {}
    TileIdPtr tileId() const { return m_tileId; }
    int layer() const { return m_layer; }

    // A key without an id sorts first.
    bool operator<(const JubLayerTileId& other) const {
        if (m_tileId.isNull() || other.m_tileId.isNull()) {
            if (m_tileId.isNull() != other.m_tileId.isNull()) return m_tileId.isNull();
        } else {
            if (*m_tileId < *other.m_tileId) return true;
            if (*other.m_tileId < *m_tileId) return false;
        }
        return m_layer < other.m_layer;
    }

    TileIdPtr m_tileId;
    int m_layer;
};

}  // namespace JubLib

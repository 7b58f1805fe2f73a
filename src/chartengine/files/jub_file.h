#pragma once
// Stand-in until the chart file object is built: the key of a layer's frame tiles, the weak
// reference through which tiles name their chart file, and of the chart file only its two
// category tables.

#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>

#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubFile {
public:
    explicit JubFile(JubFileSourcePtr source) : m_source(source) {}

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

private:
    JubFeatureCategoriesPtr categories(JubFeatureCategoriesPtr& table, JubBlockId id);

    JubFileSourcePtr m_source;
    JubFeatureCategoriesPtr m_featureCategories;
    JubFeatureCategoriesPtr m_findNearestCategories;
};

typedef QWeakPointer<JubFile> JubFileWeakPtr;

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

#pragma once
// One opened chart file as the engine sees it: header, dictionary, tile index and tide tables
// are read when it is created; presentation, feature tables, category tables and layers on their
// first use, then kept. Tiles, tile indexes and render items hold it weakly. It takes no lock:
// one object is used from one thread at a time.

#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QMultiMap>
#include <QtCore/QMutex>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <QtCore/QUuid>
#include <QtCore/QWeakPointer>
#include <vector>

#include "chartengine/features/jub_feature_categories.h"
#include "chartengine/files/jub_file_source.h"
#include "chartengine/files/jub_layer_info.h"
#include "chartengine/files/jub_moon_sun_predictors.h"
#include "chartengine/files/jub_tide_station.h"
#include "chartengine/query/jub_query.h"
#include "chartengine/render/jub_presentation.h"
#include "chartengine/tiles/jub_kept_tiles.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubFrameTileInterface;
typedef QSharedPointer<JubFrameTileInterface> JubFrameTilePtr;
class JubTileFilterInterface;
typedef QSharedPointer<JubTileFilterInterface> JubTileFilterPtr;
class JubTileInterface;
typedef QSharedPointer<JubTileInterface> JubTilePtr;
class JubChartInfo;
typedef QSharedPointer<JubChartInfo> JubChartInfoPtr;
class JubFeature;
typedef QSharedPointer<JubFeature> JubFeaturePtr;
class JubViewOptions;
struct VectorObjectStruct;
struct JubFeatureStruct;
struct JubHeldFeatures;
class JubFile;
typedef QSharedPointer<JubFile> JubFilePtr;
typedef QSharedPointer<JubFileHeaderStruct> JubFileHeaderPtr;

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

typedef QMap<JubLayerTileId, JubFrameTilePtr> JubLayerFrameTiles;

// What the C interface renders and queries: a chart set.
class JubFileInterface {
public:
    virtual bool SelectTheme(const QString& themeName) = 0;
    virtual JubQueryItemsPtr Query(double radius, int level, JubLocation& location, int layer,
                                   int resultItemsLimit, JubQueryFlags queryFlags, UInt32 categoryMask,
                                   QSet<int> validFeatureTypes,
                                   QSharedPointer<JubRenderAssets> renderAssets) = 0;
    virtual JubQueryItemsPtr Query(double radius, int level, JubMMPointF& centerMM, int layer,
                                   int resultItemsLimit, JubQueryFlags queryFlags, UInt32 categoryMask,
                                   QSet<int> validFeatureTypes,
                                   QSharedPointer<JubRenderAssets> renderAssets) = 0;
    virtual void AddFile(JubFilePtr file) = 0;
    virtual ~JubFileInterface() = default;
};

class JubFile {
public:
    enum JubChartError : UInt32 {
        JubChartError_None = 0,
        JubChartError_ChartError = 3,
    };

    // Reads header, dictionary ("Dictionary not found" without one), the default theme's
    // presentation when the chart's settings name one, tile index and tide tables. A null source
    // gives an empty chart file. Exceptions of the source pass to the caller.
    static JubFilePtr Create(JubFileSourcePtr fileSource);
    // An empty chart file with a presentation of its own.
    static JubFilePtr Create();
    // The catalogue record of a chart file: null when no source can be made or it has no
    // dictionary; the source's exceptions pass.
    static JubChartInfoPtr getChartInfo(const QString& jubFileName);
    static QString JubChartErrorToString(JubChartError errorCode);

    const JubFileSourcePtr& GetFileSource() const { return m_pfileSource; }
    const JubFileHeaderStruct& fileHeader() const { return m_fileHeader; }
    JubDictionaryPtr GetDictionary() const { return m_dictionary; }
    // The low 32 bits of the header's tile size: a raster tile's edge in pixels.
    int TileSize() const;

    // Built on first use; the presentation is kept even when its chain fails part way.
    const JubPresentationPtr& GetPresentation();
    // Never null (empty without the category block); made on first use.
    JubFeatureCategoriesPtr GetFeatureCategories();
    JubFeatureCategoriesPtr GetFindNearestCategories();
    // The chart category mask of the user's display categories.
    UInt32 GetFeatureCategoryMaskByCategories(UInt32 categories) {
        return GetFeatureCategories()->maskByCategories(categories);
    }
    // The chart's feature table first, then the ENC table; null on an empty chart file.
    JubFeaturePtr GetFeature(int index, bool onlyCached);
    // Null when the chart has no ENC feature table; else the ENC table's feature, or the chart
    // table's (where tiles cache the features of the ENC objects they load).
    JubFeaturePtr GetEncFeature(int index, bool onlyCached);
    // The chart table's loadFeatureCache.
    void LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                          std::vector<VectorObjectStruct>& filteredObjects, const JubViewOptions* viewOptions,
                          JubHeldFeatures* features = nullptr);
    void LoadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                          std::vector<VectorObjectStruct>& filteredObjects,
                          const JubFeatureStruct* featureTable, const QByteArray& attributeBuffer,
                          const JubViewOptions* viewOptions, JubHeldFeatures* features = nullptr);
    bool SelectTheme(const QString& themeName);
    JubQImagePtr GetIconImage(QUuid uuid, Int32 index);

    // The tile index: the quad tree of the tile chain, else a tile-index tree over the chain's
    // first tile-index block; null with neither (searched again on every call).
    JubQuadTreePtr GetQuadTree();
    // The frame tiles of one layer under the main root, then the western and eastern copies of
    // the world where the filter crosses the date line. Empty without a tile index.
    std::vector<JubFrameTilePtr> GetFrameTiles(JubTileFilterPtr tileFilter, int layer);
    // One map per enabled layer with frame tiles, in ascending layer-name order; each distinct
    // (distance, frame tile) pair enters tilesDistanceMap once, the last inserted first among
    // equal distances.
    std::vector<JubLayerFrameTiles> GetLayeredFrameTiles(JubTileFilterPtr tileFilter,
                                                         QMultiMap<float, JubTileId>& tilesDistanceMap);
    // The vector tile of the index's node for tileId and layer; null without index or node.
    JubTilePtr GetVectorTile(JubTileId tileId, int layer);
    // The vector tiles decoded for frames, kept for the frames after them (composite tiles).
    JubKeptTiles& keptTiles() { return m_keptTiles; }
    // The vector or ENC tile block at offset holds no object. Blocks do not change: the answer is
    // kept per offset. A block that cannot be read, or of another kind, is not called empty.
    bool TileBlockIsEmpty(Int64 offset);

    // The station table read at opening: 0 stations without one. A station is asked for below the
    // count; an index outside the table throws JubTideCurrentException, no table gives null.
    int GetTideStationCount() const;
    JubTideStationPtr GetTideStation(int index);
    JubTideStationPtr GetTideStation(int index, JubDateTime dateTime, JubTimeSpan before, JubTimeSpan after);
    // Null when the chart has no moon-phase table.
    JubMoonPhasePredictorPtr GetMoonPhasePredictor() const { return m_moonPhasePredictor; }

    // Layers, loaded on the first layer call (again while the chart has none).
    void resetTileLayers();
    bool layerEnabled(int layerIndex);
    void setLayerEnabled(int layerIndex);
    void setLayerDisabled(int layerIndex);
    void setLayerEnabled(const QString& layerName);
    void setLayerDisabled(const QString& layerName);
    void setLayersEnabled();
    void setZOrder(int layerIndex, float zOrder);
    void setZOrder(const QString& layerName, float zOrder);
    // 0.0 for an index no layer has, -1.0 for such a name.
    float GetLayerZOrder(int layerIndex);
    float GetLayerZOrder(const QString& layerName);
    int GetLayerIndex(const QString& layerName);
    int GetTileLayerCount();
    std::vector<QString> GetTileLayerNames();
    JubFileLayers GetTileLayers();

private:
    JubFile() = default;
    JubFile(const JubFile&) = delete;
    JubFile& operator=(const JubFile&) = delete;

    void init();
    void loadLayerInfo();
    void ensureLayers();
    JubFeatureTablePtr GetFeatureTable();
    JubFeatureTablePtr GetEncFeatureTable();
    JubFeatureCategoriesPtr categories(JubFeatureCategoriesPtr& table, JubBlockId id);
    static JubFileHeaderPtr getFileHeader(const QString& jubFileName);
    static JubDictionaryPtr getHeaderAndDictionary(JubFileSourcePtr fileSource,
                                                   JubFileHeaderStruct& fileHeader);

    JubFileSourcePtr m_pfileSource;
    JubFileHeaderStruct m_fileHeader;
    JubDictionaryPtr m_dictionary;
    JubPresentationPtr m_presentation;
    JubFeatureTablePtr m_featureTable;
    JubQuadTreePtr m_quadTree;
    JubTideStationReaderPtr m_tideStationReader;
    JubMoonPhasePredictorPtr m_moonPhasePredictor;
    JubFeatureCategoriesPtr m_featureCategories;
    JubFeatureCategoriesPtr m_findNearestCategories;
    QWeakPointer<JubFile> m_self;
    JubFileLayers m_fileLayers;
    JubTileLayers m_layers;
    JubFeatureTablePtr m_encFeatureTable;
    QMutex m_emptyBlocksMutex;
    QHash<Int64, bool> m_emptyBlocks;
    bool m_encFeatureTableLoaded = false;
    JubKeptTiles m_keptTiles;
};

}  // namespace JubLib

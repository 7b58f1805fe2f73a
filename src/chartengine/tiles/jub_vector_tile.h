#pragma once
// Vector tiles (blocks 516 and 531): the block is read once when the tile is created into its
// objects and their runs of rising z-order; the tile keeps no reference to the block's bytes.
// Every table offset and every element an object names is checked against the payload, so a
// damaged block is refused with a JubException instead of being read out of bounds.

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QVector>
#include <QtCore/QWeakPointer>
#include <QtGui/QPolygonF>
#include <functional>
#include <vector>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_file_structs.h"
#include "chartengine/files/jub_tile_structs.h"
#include "chartengine/query/jub_contour_label.h"
#include "chartengine/query/jub_settings.h"
#include "chartengine/query/jub_view_options.h"
#include "chartengine/tiles/jub_sounding.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

class JubObjectFilterInterface;

// The objects m_begin up to, not including, m_end share the run's z-order.
struct VectorTileZOrderTracker {
    double m_zOrder = 0;
    int m_begin = 0;
    int m_end = 0;
};

class JubBaseVectorTile : public JubTileInterface {
public:
    JubBaseVectorTile() = default;
    JubBaseVectorTile(JubTileId tileId, JubFileWeakPtr file, double zOrder, bool isLeaf);
    JubBaseVectorTile(JubTileId tileId, JubFileWeakPtr file, JubRenderAssetsPtr renderAssets,
                      Int64 loadTimeNSec, double zOrder, bool isLeaf);

    qreal GetZOrder() const override { return m_zOrder; }
    void SetZOrder(double zOrder) { m_zOrder = (float)zOrder; }
    void SetNextObjectZOrder(double zOrder) { m_currentObjectZOrder = (float)zOrder; }
    // The first object's definition z-order above the argument, in stored order; else the argument.
    double GetNextObjectZOrder(double currentObjectZOrder) override;
    JubTileId TileId() override { return m_tileId; }
    JubRenderItemVectorPtr GetRenderItems() override { return m_renderItems; }
    // The stored list for the tile itself; for a deeper target, copies of the items that keep a
    // position strictly inside it, mapped into it.
    JubRenderItemVectorPtr GetRenderItems(QSharedPointer<JubTileId> targetTileId) override;
    // The items GetRenderItems(targetTileId) holds that `wanted` takes, in their order, as copies
    // of their own: only those are copied and mapped. Null when the tile has no item list.
    JubRenderItemVectorPtr GetRenderItemsWhere(QSharedPointer<JubTileId> targetTileId,
                                               const std::function<bool(const JubRenderItem&)>& wanted) const;
    QList<JubVectorObject> GetObjects() const override {
        return QList<JubVectorObject>(m_objects.begin(), m_objects.end());
    }
    Int64 getDecodeMSecs() const override { return m_decodeMSecs; }
    void SetRenderAssets(JubRenderAssetsPtr renderAssets) override { m_renderAssets = renderAssets; }
    void SetJubTileRenderAssets(QSharedPointer<JubTileRenderAssets> assets) override {
        m_tileRenderAssets = assets;
    }
    bool isRaster() const override { return false; }
    bool opaque() const override { return m_opaque; }
    JubFileWeakPtr file() const override { return m_jubFile; }
    bool itemsOnly() const override { return m_itemsOnly; }
    bool loaded() const { return m_loaded; }
    const std::vector<JubVectorObject>& objects() const { return m_objects; }
    JubProductFamily productFamily() const { return m_productFamily; }
    QSharedPointer<JubTileRenderAssets> tileRenderAssets() const { return m_tileRenderAssets; }

    // Backgrounds and overlays in the painter's current coordinates, over the unit square.
    void renderBackground(QPainter& painter, double scaleFactor) const;
    void renderBackgroundTestPattern(QPainter& painter, double scaleFactor) const;
    void renderTileBoundary(QPainter& painter, double scaleFactor) const;
    void displayTileInfo(QPainter& painter, double scaleFactor, const JubTileId& targetTileId,
                         bool hideTileId) const;
    void RenderTileId(QPainter& painter, double scaleFactor, const JubTileId& tileId,
                      const QString& extraInfo, bool isSubTile) const;
    // The least depth (DRVAL1) of the tile's ENC depth or dredged areas that hold the point (tile
    // units), the least of them where areas overlap or meet there; invalid where none does. The
    // areas are indexed on the first question.
    JubDepth depthAreaAt(QPointF point) const;
    // The same for an object: the least depth of every depth or dredged area it lies in or
    // touches.
    JubDepth depthAreaUnder(const JubGeometryInterface& geometry) const;
    // The safety contour of the tile: the shallowest of its depth contours and depth areas' least
    // depths (with the water-level offset) not shallower than the view's safety depth, as the
    // standard falls back to the next deeper contour; invalid when it has none.
    JubDepth safetyContour(const JubViewOptions& view) const;

    // An edge two of the tile's areas share that lie under everything else (depth, dredged, land
    // and unsurveyed areas), with the least depth on either side: land and unsurveyed water the
    // shallowest there is, a depth area without one -1 m.
    struct DepthEdge {
        QPointF from, to;
        JubDepth sides[2];
        bool lowAccuracy = false;  // the position of either side's area is
    };
    // Found on the first question, kept with the tile. Where an area runs along the tile's edge
    // (the cut where the chart split it between tiles), the other side is the area across that
    // edge in the neighbouring tile, and no area there is unsurveyed water; where the chart has
    // no tile beside this one at its level, the cut is no edge.
    const std::vector<DepthEdge>& depthEdges() const;
    // A stretch of the tile's edge (0 left, 1 right, 2 top, 3 bottom) that one of the areas under
    // everything runs along, between two places along that edge (tile units).
    struct EdgeSide {
        int edge = 0;
        double from = 0, to = 0;
        JubDepth depth;
        bool lowAccuracy = false;
    };
    std::vector<EdgeSide> edgeSides() const;
    // The edge crosses the view's safety depth (its sides with the water-level offset): one side
    // shallower than it, the other not.
    static bool crossesSafetyDepth(const DepthEdge& edge, const JubViewOptions& view);
    // Land and unsurveyed water, shallower than any depth.
    static JubDepth landDepth() { return JubDepth(-2147483647); }
    // The safety contour along every edge that crosses the view's safety depth, one side shallower
    // than it and the other not, whether or not a contour lies there: in DEPSC, dashed where a
    // side is of low accuracy, over everything the tile drew. The painter is in tile units.
    void renderSafetyContour(QPainter& painter, double scaleFactor) const;

    // The transform that draws the source tile into the deeper target tile through `transform`.
    QTransform getSubTileTransform(QTransform transform, const JubTileId& sourceTileId,
                                   const JubTileId& targetTileId) const;
    QTransform getSubTileTransform(QTransform transform, const JubTileId& targetTileId) const {
        return getSubTileTransform(transform, m_tileId, targetTileId);
    }

protected:
    // The tile beside this one across the edge (as edgeSides numbers them), of its level and
    // layer; null where the chart has none.
    virtual QSharedPointer<JubBaseVectorTile> neighbourAcross(int) const { return {}; }

    JubTileId m_tileId;
    bool m_loaded = false;
    Int64 m_loadMSecs = 0;
    Int64 m_decodeMSecs = 0;
    int m_tileSize = 0;
    bool m_isLeaf = false;
    qreal m_zOrder = 0;
    bool m_opaque = false;
    bool m_itemsOnly = false;
    // Point into m_geometries, which holds their geometries and features: declared first, so
    // that it outlives them.
    JubTileGeometriesPtr m_geometries;
    std::vector<JubVectorObject> m_objects;
    JubFileWeakPtr m_jubFile;
    JubPresentationPtr m_presentation;
    JubRenderAssetsPtr m_renderAssets;
    JubSettingsPtr m_jubSettings;
    JubRenderItemVectorPtr m_renderItems;
    qreal m_currentObjectZOrder = 0;
    QSharedPointer<JubTileRenderAssets> m_tileRenderAssets;
    JubProductFamily m_productFamily = JubProductFamily_Test;

private:
    struct DepthArea {
        QRectF box;
        std::vector<QPolygonF> rings;
        JubDepth depth;
    };
    mutable std::vector<DepthArea> m_depthAreas;
    mutable bool m_depthAreasIndexed = false;
    mutable std::vector<JubDepth> m_contourDepths;  // ascending, with no repeats
    mutable bool m_contoursIndexed = false;
    mutable std::vector<DepthEdge> m_depthEdges;
    mutable bool m_depthEdgesFound = false;
    // The edges along the tile's own edges, against the neighbouring tiles' areas.
    void findEdgesAcrossCuts(const std::vector<EdgeSide>& cuts) const;
    void indexDepthAreas() const;
};

class JubVectorTile : public JubBaseVectorTile {
public:
    // Loaded tiles (the chart road's form, and one without render assets). Exceptions of the
    // load pass: "file lost", the header's and the tables' JubException, and
    // JubNotImplementedException for encodings and geometry types without decoders.
    static QSharedPointer<JubVectorTile> Create(JubTileId tileId, int layer, JubBlockPtr block,
                                                JubFileWeakPtr file, JubRenderAssetsPtr renderAssets,
                                                Int64 loadTime, bool isLeaf, unsigned int loadOptions);
    static QSharedPointer<JubVectorTile> Create(JubTileId tileId, int layer, JubBlockPtr block,
                                                JubFileWeakPtr file, bool isLeaf, unsigned int loadOptions);
    // Unloaded: fetches the block at the offset (any id) and drops it.
    static QSharedPointer<JubVectorTile> Create(JubTileId tileId, int layer, JubFileWeakPtr file,
                                                Int64 offset, bool isLeaf);
    static QSharedPointer<JubVectorTile> Create();

    void Load(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file, unsigned int loadOptions);
    // From a buffer opened at the start of the payload; the tile id and layer are its own.
    void Load(JubTileId tileId, int layer, JubQBufferPtr buffer, JubFileWeakPtr file,
              unsigned int loadOptions);

    // Decodes the vertex table of m_header from vertexTable (its extent bytes, already checked
    // against the payload) into the first points; a longer vector keeps its tail. Throws
    // JubNotImplementedException "Unsupported vertex encoding".
    void decodePoints(const byte* vertexTable, std::vector<QPointF>& points) const;
    // The same into a table of its own size, which the tile's objects share.
    void decodePoints(const byte* vertexTable, JubVertexTable& points) const;
    void decodeSoundings(const JubQBufferPtr& buffer, std::vector<JubSounding>& soundings) const;
    // Whether an object of the feature and geometry type can make a render item (a load with
    // JubTileOptions_ItemsOnly keeps only those).
    bool makesItems(const JubFeature& feature, byte geometryType) const;

    void SetSelf(QWeakPointer<JubVectorTile> self) { m_self = self; }
    // Makes a loaded tile kept from an earlier frame what a new load would give the frame with
    // these render assets: its S-52 items and its tile render assets are those of a tile just
    // loaded, so that preparing it again hands out the same items.
    void Reuse(JubRenderAssetsPtr renderAssets);
    byte GetVertexEncoding() const { return m_header.m_vertexEncoding; }
    int GetLayer() const { return m_layer; }
    bool IsLeaf() const { return m_isLeaf; }
    const VectorTileHeaderStruct& header() const { return m_header; }
    bool useEnc() const { return m_useEnc; }
    const std::vector<VectorTileZOrderTracker>& zOrders() const { return m_zOrders; }

    // The whole tile at the target level, or into a deeper target tile inside it (JubException
    // "Target tile is not a child of this tile!" for any other).
    void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                bool directRender, QTransform transform) const override;
    void Render(QPainter& painter, double scaleFactor, const JubTileId& targetTileId, bool debug,
                bool hideTileId, bool directRender, QTransform transform) const override;
    // Has every feature reached at the target's level prepare its S-52 objects for the target.
    void PreRender(const JubTileId& targetTileId, double encScaleFactor) override;
    // The run of one z-order (compared in single precision); nothing when no run has it.
    void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                      bool directRender, QTransform transform) const override;
    void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const JubTileId& targetTileId,
                      bool directRender, QTransform tileTransform) const override;
    // Draws objects in stored order: each feature draws itself (and its contour labels right
    // after), or the tile draws its lines and areas, finishing each run of one line definition with
    // passes 0 and 1.
    void RenderObjectRange(QPainter& painter, std::vector<JubVectorObject>::const_iterator begin,
                           std::vector<JubVectorObject>::const_iterator end, int targetTileLevel,
                           double scaleFactor) const;
    void RenderBackground(QPainter& painter, double scaleFactor, const JubTileId& targetTileId) const;
    // The labels of a contour its feature drew, reached at the level, in painter pixels.
    void renderContourLabels(QPainter& painter, Int32 featureId, int targetTileLevel) const;
    using JubBaseVectorTile::GetObjects;
    std::vector<JubVectorObject> GetObjects(QTransform) const { return {}; }
    static const QSharedPointer<JubViewOptions>& viewOptions(const JubRenderAssetsPtr& renderAssets) {
        static const QSharedPointer<JubViewOptions> none;
        return renderAssets ? renderAssets->m_viewOptions : none;
    }
    JubRenderItemVectorPtr GetEncRenderItems() override { return m_encRenderItems; }
    void AddEncRenderItem(JubRenderItem item, QSharedPointer<JubFeature>) override {
        if (!m_encRenderItems) m_encRenderItems.reset(new QList<JubRenderItem>);
        m_encRenderItems->append(std::move(item));
    }
    // The lowest run z-order above the argument, else the argument.
    double GetNextObjectZOrder(double currentObjectZOrder) override;

    // New empty item lists; with `create`, the items of the tile's objects. Throws JubException
    // "Render items need render assets" when asked to create without render assets.
    void createRenderItems(bool create);
    // The ordinary items of the objects (under the render assets' view options, which must be
    // set); contour labels go to the per-feature lists instead.
    JubRenderItemVectorPtr createRenderItems(const std::vector<JubVectorObject>& objects);
    void addPointRenderItem(const JubVectorObject& object, const JubRenderItemVectorPtr& renderItems,
                            bool hazard);
    void addLineRenderItem(const JubVectorObject& object, const JubRenderItemVectorPtr& renderItems,
                           bool hazard);
    void addAreaRenderItem(const JubVectorObject& object, const JubRenderItemVectorPtr& renderItems,
                           bool hazard);
    void addSoundingRenderItem(const JubVectorObject& object, const JubRenderItemVectorPtr& renderItems,
                               const std::vector<JubDepthRange>& depthRanges);
    const QHash<Int32, QVector<JubRenderItem>>& contourLabelRenderItems() const {
        return m_contourLabelRenderItems;
    }

    // Copies, in stored order, of the objects shown at the level whose geometry type and feature
    // type are listed (an empty list takes any).
    std::vector<JubVectorObject> SelectObjects(Int32 level, const std::vector<byte>& geometryTypes,
                                               const std::vector<Int32>& featureTypes) const;
    // The points (of the general, sounding, station and ENC point types) or lines of the S-57
    // class (0xFFFF: any) shown at the level. Other geometry types throw JubNotImplementedException
    // "Not implemented yet!" at the first object they would take.
    std::vector<JubVectorObject> SelectObjects(Int32 level, byte geometryType, JubEncObjl objl) const;
    // Has the filter measure every object of the given object's feature against the location (root
    // coordinates, inside the tile, edges included); the last object that came closer fills the
    // outputs. False, with nothing written, when none did.
    bool RefineObjectLocation(JubVectorObject& object, QPointF& location,
                              QSharedPointer<JubObjectFilterInterface> filter, int& vertexIndexOut,
                              int& chainIndexOut, int& ringIndexOut) const;

protected:
    QSharedPointer<JubBaseVectorTile> neighbourAcross(int edge) const override;

private:
    JubVectorTile() = default;
    JubVectorTile(JubTileId tileId, int layer, JubFileWeakPtr file, JubRenderAssetsPtr renderAssets,
                  bool isLeaf);
    JubFilePtr lockFile() const;
    // The tile render assets of the tile as loaded: its pixel offsets, no fudge.
    void resetTileRenderAssets();
    // The scale of depth figures: 1 when the theme sets text sizes.
    float textScale(const JubPresentationPtr& presentation, const JubViewOptions& view) const;
    void checkTables(Int64 payloadSize) const;
    // The records of the header's vertex table.
    Int64 vertexCount() const;
    void decodePoints(const byte* vertexTable, Int64 count, QPointF* points) const;
    void decodeSoundings(const JubQBufferPtr& buffer, Int64 payloadStart,
                         std::vector<JubSounding>& soundings) const;

    QWeakPointer<JubVectorTile> m_self;
    VectorTileHeaderStruct m_header;
    int m_layer = 0;
    bool m_useEnc = false;
    JubContourLabel m_contourLabel;
    std::vector<VectorTileZOrderTracker> m_zOrders;
    JubRenderItemVectorPtr m_encRenderItems;
    QHash<Int32, QVector<JubRenderItem>> m_contourLabelRenderItems;
    std::vector<int> m_preparing;  // the objects whose features prepare something, in stored order
    bool m_preparingKnown = false;
};

}  // namespace JubLib

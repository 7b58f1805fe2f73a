#pragma once
// The tiles of every chart layer that cover one frame tile, drawn together as one tile: each
// source tile (of the frame tile's level or a coarser ancestor) is loaded once, or taken from its
// frame tile, with the transform from its units into this tile's; render items are merged into
// this tile's units and the loaded tiles grouped by the z-orders of their objects.

#include <QtCore/QWeakPointer>
#include <map>
#include <vector>

#include "chartengine/render/jub_frame.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

class JubSourceTile {
public:
    JubSourceTile(JubFrameTilePtr frameTile, QTransform transform)
        : m_frameTile(frameTile), m_transform(transform) {}
    JubFrameTilePtr sourceTile() const { return m_frameTile; }
    QTransform transform() const { return m_transform; }

private:
    JubFrameTilePtr m_frameTile;
    QTransform m_transform;
};

class JubRenderTile {
public:
    JubRenderTile(JubTilePtr tile, QTransform transform) : m_tile(tile), m_transform(transform) {}
    JubTilePtr tile() const { return m_tile; }
    QTransform transform() const { return m_transform; }

private:
    JubTilePtr m_tile;
    QTransform m_transform;
};

class JubCompositeTile;
typedef QSharedPointer<JubCompositeTile> JubCompositeTilePtr;

class JubCompositeTile : public JubBaseVectorTile {
public:
    // Unloaded; frameTiles must not be empty (JubException "No frame tiles" otherwise).
    static JubCompositeTilePtr Create(std::vector<JubFrameTilePtr> frameTiles,
                                      JubRenderAssetsMapPtr renderAssets, Int64 loadTime, bool isLeaf);
    JubCompositeTile(std::vector<JubFrameTilePtr> frameTiles, JubRenderAssetsMapPtr renderAssets,
                     Int64 loadTimeNSec, bool isLeaf);
    ~JubCompositeTile() override;

    bool verifyChild(JubTileId targetTileId) const;
    // A source tile whose chart file is gone or has no render assets is skipped; block and
    // decoding errors pass.
    void Load(unsigned int loadOptions);

    void PreRender(const JubTileId& targetTileId, double scaleFactor) override;
    // PreRender for a tile the frame does not show: its source tiles are loaded for their items
    // only (JubTileOptions_ItemsOnly), and the composite is not to be drawn.
    void PrepareItems(const JubTileId& targetTileId, double scaleFactor);
    void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                bool directRender, QTransform transform) const override;
    void Render(QPainter& painter, double scaleFactor, const JubTileId& targetTileId, bool debug,
                bool hideTileId, bool directRender, QTransform transform) const override;
    void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                      bool directRender, QTransform transform) const override;
    void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const JubTileId& targetTileId,
                      bool directRender, QTransform transform) const override;
    JubTileId TileId() override { return m_tileId; }
    JubRenderItemVectorPtr GetRenderItems() override;
    JubRenderItemVectorPtr GetRenderItems(QSharedPointer<JubTileId> targetTileId) override;
    // GetRenderItems(targetTileId) cut to the items `wanted` takes, the others not copied.
    JubRenderItemVectorPtr GetRenderItemsWhere(QSharedPointer<JubTileId> targetTileId,
                                               const std::function<bool(const JubRenderItem&)>& wanted);
    JubRenderItemVectorPtr GetEncRenderItems() override {
        return JubRenderItemVectorPtr(new QList<JubRenderItem>);
    }
    void AddEncRenderItem(JubRenderItem item, QSharedPointer<JubFeature> feature) override;
    Int64 getDecodeMSecs() const override { return m_decodeMSecs; }
    void SetRenderAssets(JubRenderAssetsPtr) override {}
    void SetJubTileRenderAssets(QSharedPointer<JubTileRenderAssets> tileRenderAssets) override {
        m_tileRenderAssets = tileRenderAssets;
    }

    const std::vector<JubSourceTile>& sourceTiles() const { return m_sourceTiles; }
    const std::vector<JubRenderTile>& renderTiles() const { return m_renderTiles; }
    const std::map<float, std::vector<JubTilePtr>>& zOrdersToTileMap() const { return m_zOrdersToTileMap; }
    float minimumZOrder() const { return m_minimumZOrder; }
    Int64 loadMSecs() const { return m_loadMSecs; }
    // The chart file of the first source tile: the composite tile itself has none.
    JubFileWeakPtr sourceFile() const { return m_sourceTiles.front().sourceTile()->getFile(); }

private:
    void generateSourceTiles(const std::vector<JubFrameTilePtr>& frameTiles);
    void generateZOrderTileMap(JubTilePtr tile);
    void adjustRenderItemPositions(JubTilePtr tile, TileIdPtr sourceTileId);
    JubRenderAssetsPtr assetsOf(const JubFilePtr& file) const;
    JubTilePtr loadSourceTile(const JubFrameTilePtr& frameTile, const JubFilePtr& file,
                              unsigned int loadOptions, bool timers, bool single);

    QWeakPointer<JubCompositeTile> m_self;
    JubRenderAssetsMapPtr m_renderAssetsMap;
    [[maybe_unused]] bool m_useEnc = false;
    std::vector<JubSourceTile> m_sourceTiles;
    std::vector<JubRenderTile> m_renderTiles;
    std::map<float, std::vector<JubTilePtr>> m_zOrdersToTileMap;
    float m_minimumZOrder = -100;
};

}  // namespace JubLib

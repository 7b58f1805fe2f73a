#pragma once
// Stand-in until vector tiles are loaded: a vector tile made from its block keeps the block and
// answers as a tile without objects, render items or drawing.

#include "chartengine/files/jub_block.h"
#include "chartengine/tiles/jub_tile_interface.h"

namespace JubLib {

class JubVectorTile : public JubTileInterface {
public:
    // The query form: no render assets; loadOptions as the chart file passes them (1).
    static JubTilePtr Create(JubTileId tileId, int layer, JubBlockPtr block, JubFileWeakPtr file, bool isLeaf,
                             unsigned int loadOptions);

    qreal GetZOrder() const override { return 0; }
    void Render(QPainter&, int, double, bool, bool, bool, QTransform) const override {}
    void Render(QPainter&, double, const JubTileId&, bool, bool, bool, QTransform) const override {}
    void PreRender(const JubTileId&, double) override {}
    JubTileId TileId() override { return m_tileId; }
    JubRenderItemVectorPtr GetRenderItems() override {
        return JubRenderItemVectorPtr(new QList<JubRenderItem>);
    }
    JubRenderItemVectorPtr GetRenderItems(QSharedPointer<JubTileId>) override { return GetRenderItems(); }
    JubRenderItemVectorPtr GetEncRenderItems() override { return GetRenderItems(); }
    QList<JubVectorObject> GetObjects() const override { return {}; }
    Int64 getDecodeMSecs() const override { return 0; }
    void SetRenderAssets(JubRenderAssetsPtr) override {}
    void SetJubTileRenderAssets(QSharedPointer<JubTileRenderAssets>) override {}
    bool isRaster() const override { return false; }
    bool opaque() const override { return false; }
    double GetNextObjectZOrder(double current) override { return current; }
    void RenderZOrder(QPainter&, int, double, double, bool, QTransform) const override {}
    void RenderZOrder(QPainter&, double, double, const JubTileId&, bool, QTransform) const override {}
    void AddEncRenderItem(JubRenderItem, QSharedPointer<JubFeature>) override {}
    JubFileWeakPtr file() const override { return m_file; }

    int layer() const { return m_layer; }
    JubBlockPtr block() const { return m_block; }
    bool isLeaf() const { return m_isLeaf; }

private:
    JubTileId m_tileId;
    int m_layer = 0;
    JubBlockPtr m_block;
    JubFileWeakPtr m_file;
    bool m_isLeaf = false;
};

}  // namespace JubLib

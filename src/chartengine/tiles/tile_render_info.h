#pragma once
// What the tile callback is told about a rendered tile: its frame tile, layer and block.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include "chartengine/tiles/jub_quad_tree.h"

namespace JubLib {

class JubTileRenderInfoInterface {
public:
    virtual QString ToString() const = 0;
    virtual int layer() const = 0;
    virtual Int64 blockOffset() const = 0;
    virtual JubFrameTilePtr frameTilePtr() const = 0;
    virtual ~JubTileRenderInfoInterface() = default;
};
typedef QSharedPointer<JubTileRenderInfoInterface> JubTileRenderInfoPtr;

class TileRenderInfo : public JubTileRenderInfoInterface {
public:
    TileRenderInfo(int layer, Int64 blockOffset, JubFrameTilePtr frameTile = JubFrameTilePtr())
        : m_layer(layer), m_blockOffset(blockOffset), m_frameTile(frameTile) {}

    QString ToString() const override;
    int layer() const override { return m_layer; }
    Int64 blockOffset() const override { return m_blockOffset; }
    JubFrameTilePtr frameTilePtr() const override { return m_frameTile; }
    // One line to the debug output.
    void DebugDisplay() const;

private:
    int m_layer;
    Int64 m_blockOffset;
    JubFrameTilePtr m_frameTile;
};

}  // namespace JubLib

#pragma once
// Stand-in until the quad-tree tile index is built: the frame tile interface as the view groups
// frame tiles by it, with the pointer types its operations name.

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include "chartengine/files/jub_file.h"
#include "chartengine/files/jub_types.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubTileInterface;
typedef QSharedPointer<JubTileInterface> JubTilePtr;
class JubCommonAncestor;
typedef QSharedPointer<JubCommonAncestor> JubCommonAncestorPtr;

// One tile of a frame at the frame's level with the stored node whose data is drawn into it.
class JubFrameTileInterface {
public:
    virtual JubTileId getFrameTileId() = 0;
    virtual TileIdPtr getFrameTileIdPtr() = 0;
    virtual JubTileId getSourceTileId() = 0;
    virtual TileIdPtr getSourceTileIdPtr() = 0;
    virtual Int64 getOffset(int layer) = 0;
    virtual Int64 getOffset() = 0;
    virtual JubTilePtr getTile() = 0;
    virtual JubFileWeakPtr getFile() = 0;
    virtual void setTile(JubTilePtr tile) = 0;
    virtual bool sourceTileLoaded() = 0;
    virtual bool loadTile() = 0;
    virtual bool isSubtile() = 0;
    virtual bool isLeaf() = 0;
    virtual JubCommonAncestorPtr getAncestor() = 0;
    virtual void setAncestor(JubCommonAncestorPtr ancestor) = 0;
    virtual void removeAncestor() = 0;
    virtual int layer() = 0;
    virtual void setLayer(int layer) = 0;
    virtual float getDistanceSqr() = 0;
    virtual QString ToString() = 0;
    virtual ~JubFrameTileInterface() = default;
};
typedef QSharedPointer<JubFrameTileInterface> JubFrameTilePtr;

}  // namespace JubLib

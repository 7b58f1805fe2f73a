#pragma once
// What the frame renderer does with every loaded tile. On entry to a drawing operation the
// painter's world transform maps the unit square of the tile drawn (or of the target tile inside
// it) onto the output; scaleFactor is one output pixel in that square; directRender is true when
// drawing onto the frame image, false when into a tile-sized cached image. Every drawing
// operation restores the painter's state.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtGui/QPainter>
#include <QtGui/QTransform>

#include "chartengine/files/jub_file.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_tile_id.h"
#include "chartengine/tiles/jub_vector_object.h"

namespace JubLib {

class JubFeature;

enum JubTileOptions : unsigned int {
    JubTileOptions_None = 0,
    JubTileOptions_RenderItems = 1,
    JubTileOptions_FilterObjects = 2,
    // With render items: the objects that can make none are left out. Such a tile gives its
    // labels to a frame that does not show it, and is loaded again to be drawn (itemsOnly).
    JubTileOptions_ItemsOnly = 4,
};

class JubTileInterface {
public:
    virtual qreal GetZOrder() const = 0;
    virtual void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug,
                        bool hideTileId, bool directRender, QTransform transform) const = 0;
    // Draws the part of the tile that covers targetTileId; throws JubException "Target tile is
    // not a child of this tile!" for a target outside the tile.
    virtual void Render(QPainter& painter, double scaleFactor, const JubTileId& targetTileId, bool debug,
                        bool hideTileId, bool directRender, QTransform transform) const = 0;
    virtual void PreRender(const JubTileId& targetTileId, double encScaleFactor) = 0;
    virtual JubTileId TileId() = 0;
    virtual JubRenderItemVectorPtr GetRenderItems() = 0;
    virtual JubRenderItemVectorPtr GetRenderItems(QSharedPointer<JubTileId> targetTileId) = 0;
    virtual JubRenderItemVectorPtr GetEncRenderItems() = 0;
    virtual QList<JubVectorObject> GetObjects() const = 0;
    virtual ~JubTileInterface() = default;
    virtual Int64 getDecodeMSecs() const = 0;
    virtual void SetRenderAssets(JubRenderAssetsPtr renderAssets) = 0;
    virtual void SetJubTileRenderAssets(QSharedPointer<JubTileRenderAssets> tileRenderAssets) = 0;
    virtual bool isRaster() const = 0;
    virtual bool opaque() const = 0;
    // The smallest z-order above the argument, else the argument.
    virtual double GetNextObjectZOrder(double currentObjectZOrder) = 0;
    virtual void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder,
                              bool directRender, QTransform transform) const = 0;
    virtual void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder,
                              const JubTileId& targetTileId, bool directRender,
                              QTransform transform) const = 0;
    virtual void AddEncRenderItem(JubRenderItem item, QSharedPointer<JubFeature> feature) = 0;
    virtual JubFileWeakPtr file() const = 0;
    // Whether the tile left out objects for its render items alone: it is not to be drawn.
    virtual bool itemsOnly() const { return false; }

    static bool renderItems(unsigned int options) { return options & JubTileOptions_RenderItems; }
    static bool filterObjects(unsigned int options) { return options & JubTileOptions_FilterObjects; }
    static bool onlyForItems(unsigned int options) { return options & JubTileOptions_ItemsOnly; }
};
typedef QSharedPointer<JubTileInterface> JubTilePtr;

}  // namespace JubLib

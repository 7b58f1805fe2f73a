#pragma once
// Stand-in until frame rendering is built: the render assets and render items that tiles are
// handed and hand out, with nothing in them yet.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>
#include <QtCore/QtGlobal>

namespace JubLib {

class JubViewOptions;

// The render assets of a frame: so far only the view options in force (null when none were set).
class JubRenderAssets {
public:
    QSharedPointer<JubViewOptions> viewOptions() const { return m_viewOptions; }

    QSharedPointer<JubViewOptions> m_viewOptions;
};
typedef QSharedPointer<JubRenderAssets> JubRenderAssetsPtr;

// Per-tile render assets: the tile's origin in tile-size units and a fudge factor.
class JubTileRenderAssets {
public:
    int m_xOffset = 0;
    int m_yOffset = 0;
    qreal m_fudgeFactor = 1.0;
};

// A point symbol, text or mark a tile produced.
class JubRenderItem {};
typedef QSharedPointer<QList<JubRenderItem>> JubRenderItemVectorPtr;

}  // namespace JubLib

#pragma once
// Finds the depth contour nearest to a position and walks it one stored vertex at a time, forward
// or backward, from chain to touching chain and from tile to neighbouring tile. Points come out in
// Mercator metres; a follower that found nothing answers the north-west corner of the square.

#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QWeakPointer>

#include "chartengine/features/jub_depth.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubContourFollower;
typedef QSharedPointer<JubContourFollower> JubContourFollowerPtr;

class JubContourFollower {
public:
    // Radius in root units; level is the deepest tile level of the start search. Always answers a
    // follower (Found() tells). Throws JubException "no depth?" when the nearest contour's feature
    // has no depth attribute, and the feature's own depth exceptions.
    static JubContourFollowerPtr Create(JubFileWithBackgroundPtr file, JubRenderAssetsPtr renderAssets,
                                        int level, JubLocation location, int layer, double radius,
                                        JubDepthRange depthRange);

    JubContourFollower() = default;
    JubContourFollower(JubFileWithBackgroundPtr file, int layer, JubLocation location, double radius,
                       JubDepthRange depthRange, JubRenderAssetsPtr renderAssets);
    virtual ~JubContourFollower();

    bool Found() const { return m_found; }
    JubDepth GetDepth() const { return m_depth; }
    JubMMPointF GetStartingPoint() const { return m_startingPoint; }
    JubMMPointF GetCurrentPoint();
    // Both move the current position; at a true end the position stays and Found() turns false.
    JubMMPointF GetNextPoint();
    JubMMPointF GetPreviousPoint();
    void ResetToStart();
    // Moves to the followed contour's nearest point around the location; nothing on a follower
    // that never found a contour.
    void ResetTo(JubLocation location);

    void SetSelf(QWeakPointer<JubContourFollower> self) { m_self = self; }
    void setCenter(JubLocation location);

    // Root points.
    QPointF getCurrentPoint();
    QPointF getNextPoint() { return getAdjacentPoint(true); }
    QPointF getPreviousPoint() { return getAdjacentPoint(false); }

private:
    void findNearestContourPoint(JubFileWithBackgroundPtr jubFile, JubLocation location, int startLevel,
                                 double searchRadius, int layer, JubDepthRange depthRange);
    QPointF getAdjacentPoint(bool forward);
    bool findContinuingChainOnThisTile(bool forward, const JubLineGeometry& lineGeometry,
                                       const JubChain& chain, int& chainIndex, int& vertexIndex);
    // Point m_vertexIndex of the chain on the current tile, in root units.
    QPointF chainPointRoot(const JubChain& chain) const;
    static JubMMPointF toMM(const QPointF& root);

    QWeakPointer<JubContourFollower> m_self;
    JubFileWithBackgroundPtr m_files;
    double m_radius = 0;
    JubDepthRange m_depthRange;
    int m_layer = 0;
    JubRenderAssetsPtr m_renderAssets;
    QPointF m_centerRoot;
    JubMMPointF m_startingPoint{-20037508.342789244, 20037508.342789244};
    JubTileId m_currentTile;
    Int32 m_contourFeatureId = -1;
    JubDepth m_depth;
    JubGeometryPtr m_currentContourGeometry;
    int m_chainIndex = 0;
    int m_vertexIndex = 0;
    bool m_found = false;
    JubTileId m_originalTile;
    JubGeometryPtr m_originalGeometry;
    int m_originalChainIndex = 0;
    int m_originalVertexIndex = 0;
};

}  // namespace JubLib

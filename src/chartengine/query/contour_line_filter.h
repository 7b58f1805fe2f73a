#pragma once
// Object filters of the contour follower: which line objects are depth contours of a depth range,
// and how far a root point lies from one. The reported point is always a stored vertex: the end of
// the nearest segment that lies nearer to the point (the later end on a tie), so that a walk along
// the contour can start from it.

#include <vector>

#include "chartengine/features/jub_depth.h"
#include "chartengine/query/jub_object_filter.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class ContourLineFilter : public JubObjectFilterInterface {
public:
    // An invalid bound of the range is not applied; objects of the excluded tiles are never
    // candidates (tile ids compare with wrapped columns).
    ContourLineFilter(JubDepthRange depthRange, int level, JubRenderAssetsPtr renderAssets,
                      std::vector<JubTileId> excludeTiles);
    ~ContourLineFilter() override;

    std::vector<JubVectorObject> SelectObjects(QSharedPointer<JubVectorTile> tile, int level) override;
    // True when a segment lies strictly nearer to origin (root units) than distanceSqr; the ring
    // index is never written.
    bool FindObjectDistance(QSharedPointer<JubTileId> ptileId, QPointF origin, JubVectorObject& obj,
                            QPointF& closest, double& distanceSqr, int& vertexIndexOut, int& chainIndexOut,
                            int& ringIndexOut) override;
    // Drops, in place and keeping the order, what is not a visible contour inside the range.
    // Throws the feature's JubException when a depth attribute is not floating point.
    void FilterObjects(QSharedPointer<JubFile> jubFile, std::vector<JubVectorObject>& objects, int level,
                       QSharedPointer<JubContext> context, JubRenderAssetsPtr renderAssets) override;

    const JubDepthRange& depthRange() const { return m_depthRange; }

    // A DEPCNT feature with S-52 records, or a lake contour.
    static bool isContour(const JubFeature& feature);

protected:
    JubDepthRange m_depthRange;
    std::vector<JubTileId> m_excludeTiles;
    JubRenderAssetsPtr m_renderAssets;
    int m_level;
};

// The contour of one depth, for the steps of a walk.
class ContourNextContourFilter : public ContourLineFilter {
public:
    ContourNextContourFilter(int featureId, int tileLevel, JubDepth depth, JubRenderAssetsPtr renderAssets,
                             std::vector<JubTileId> excludeTiles);
    ~ContourNextContourFilter() override;

    int featureId() const { return m_featureId; }
    const JubDepth& depth() const { return m_depth; }

private:
    int m_featureId;
    JubDepth m_depth;
};

// The root point of a tile-local chain point, in single precision as the stored charts expect.
QPointF JubTileLocalToRoot(const JubTileId& tile, const QPointF& local);

}  // namespace JubLib

/*
 * Decides which line objects of a tile count as contours of a wanted depth, and how near such a
 * line comes to a point. SelectObjects collects a tile's lines, FilterObjects narrows such a list
 * by kind, depth and visibility, and FindObjectDistance measures one object at a time. The best
 * distance so far travels through its arguments, so calling it for several objects with the same
 * variables leaves the nearest one in them.
 */
#include "chartengine/query/contour_line_filter.h"

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_line.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

// A tile is 256 local units wide (0.00390625 is 1/256) and the root square is 2^level tiles wide.
// Column 1 at level 1 with local x 128 gives (1 + 0.5) / 2 = 0.75. A level outside 0 to 30 divides
// by 1, which keeps the shift count in range.
QPointF JubTileLocalToRoot(const JubTileId& tile, const QPointF& local) {
    const int level = tile.GetLevel();
    const float n = (level >= 0 && level < 31) ? (float)(1u << level) : 1.0f;
    const float x = ((float)tile.GetX() + (float)local.x() * 0.00390625f) / n;
    const float y = ((float)tile.GetY() + (float)local.y() * 0.00390625f) / n;
    return QPointF(x, y);
}

ContourLineFilter::ContourLineFilter(JubDepthRange depthRange, int level, JubRenderAssetsPtr renderAssets,
                                     std::vector<JubTileId> excludeTiles)
    : m_depthRange(depthRange),
      m_excludeTiles(std::move(excludeTiles)),
      m_renderAssets(std::move(renderAssets)),
      m_level(level) {}

ContourLineFilter::~ContourLineFilter() = default;

bool ContourLineFilter::isContour(const JubFeature& feature) {
    return (feature.hasEnc() && feature.EncObjl() == JubEncObjl_DEPCNT) ||
           feature.featureType() == JubFeatureTypes_TarnmarkContour;
}

// The level asked for is the argument, not m_level. Whether a line is a contour is tested later,
// in FilterObjects.
std::vector<JubVectorObject> ContourLineFilter::SelectObjects(QSharedPointer<JubVectorTile> tile, int level) {
    if (!tile) return {};
    const JubTileId id = tile->TileId();
    for (const JubTileId& excluded : m_excludeTiles)
        if (excluded == id) return {};
    return tile->SelectObjects(level, (byte)JubGeometryType_Line, JubEncObjl_None);
}

void ContourLineFilter::FilterObjects(QSharedPointer<JubFile>, std::vector<JubVectorObject>& objects, int,
                                      QSharedPointer<JubContext> context, JubRenderAssetsPtr) {
    // The iterator moves on only past a kept object; after an erase it already stands on the next
    // one.
    for (auto it = objects.begin(); it != objects.end();) {
        const QSharedPointer<JubFeature>& feature = it->feature();
        bool keep = feature && isContour(*feature);
        if (keep) {
            // The feature's own JubDepth wins over the plain depth attribute, which is read as
            // metres. A contour with neither is dropped, since it can't be placed in the range.
            JubDepth depth;
            if (feature->hasJubDepth()) {
                depth = feature->jubDepth();
            } else if (!feature->hasDepth()) {
                keep = false;
            } else {
                depth.setMeters(feature->depth());
            }
            // Both bounds are inclusive. ContourNextContourFilter depends on this: its shallow and
            // deep bounds are the same depth, so only an equal depth passes.
            if (keep && m_depthRange.hasShallow() && depth < m_depthRange.shallow()) keep = false;
            if (keep && m_depthRange.hasDeep() && depth > m_depthRange.deep()) keep = false;
            if (keep && !feature->isVisible(context, it->geometry())) keep = false;
        }
        if (keep)
            ++it;
        else
            it = objects.erase(it);
    }
}

// distanceSqr is input and output: the caller sets the limit, and each nearer segment lowers it.
// When the result is false, none of the output arguments has been changed.
bool ContourLineFilter::FindObjectDistance(QSharedPointer<JubTileId> ptileId, QPointF origin,
                                           JubVectorObject& obj, QPointF& closest, double& distanceSqr,
                                           int& vertexIndexOut, int& chainIndexOut, int&) {
    const JubGeometryInterface* geometry = obj.geometry();
    if (!geometry || geometry->Type() != JubGeometryType_Line || !ptileId) return false;
    const auto* line = dynamic_cast<const JubLineGeometry*>(geometry);
    if (!line) return false;
    const JubTileId tile = *ptileId;
    const JubVertex originVertex(origin);
    bool result = false;
    const std::vector<JubChain>& chains = line->chains();
    for (size_t chainIndex = 0; chainIndex < chains.size(); chainIndex++) {
        const QVector<QPointF>& points = chains[chainIndex].points();
        // A chain of one point has no segment to measure, and an empty one has no points[0] to
        // start from.
        if (points.size() < 2) continue;
        JubVertex prev(JubTileLocalToRoot(tile, points[0]));
        for (int vertexIndex = 1; vertexIndex < points.size(); vertexIndex++) {
            const JubVertex next(JubTileLocalToRoot(tile, points[vertexIndex]));
            const JubVertex nearest = JubLine(prev, next).Closest(originVertex);
            const double dy = origin.y() - nearest.y(), dx = origin.x() - nearest.x();
            const double distSqr = dy * dy + dx * dx;
            // Strictly nearer, so of two equally near segments the first one met stays.
            if (distanceSqr > distSqr) {
                distanceSqr = distSqr;
                chainIndexOut = (int)chainIndex;
                const double px = origin.x() - prev.x(), py = origin.y() - prev.y();
                const double nx = origin.x() - next.x(), ny = origin.y() - next.y();
                const double distToPrev = px * px + py * py, distToNext = nx * nx + ny * ny;
                // The distance belongs to the segment, the reported point to one of its ends. For
                // a segment from (0,0) to (4,0) and origin (1,1), distanceSqr becomes 1, while the
                // squared end distances 2 and 10 select (0,0) and the index vertexIndex - 1.
                if (distToNext > distToPrev) {
                    vertexIndexOut = vertexIndex - 1;
                    closest = JubSinglePoint(prev.x(), prev.y());
                } else {
                    vertexIndexOut = vertexIndex;
                    closest = JubSinglePoint(next.x(), next.y());
                }
                result = true;
            }
            prev = next;
        }
    }
    return result;
}

// Passes the one depth as both bounds of the base range; the feature id is only stored and plays
// no part in the filtering here.
ContourNextContourFilter::ContourNextContourFilter(int featureId, int tileLevel, JubDepth depth,
                                                   JubRenderAssetsPtr renderAssets,
                                                   std::vector<JubTileId> excludeTiles)
    : ContourLineFilter(JubDepthRange(depth, depth), tileLevel, std::move(renderAssets),
                        std::move(excludeTiles)),
      m_featureId(featureId),
      m_depth(depth) {}

ContourNextContourFilter::~ContourNextContourFilter() = default;

}  // namespace JubLib

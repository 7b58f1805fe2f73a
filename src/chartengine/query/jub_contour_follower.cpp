/*
 * Finds the contour vertex nearest to a centre and steps along that contour. The position is tile,
 * geometry, chain index and vertex index taken together; a second set of these four, filled by the
 * first search, is what a return to the start restores. Each step tries the current chain, then a
 * touching chain of the same geometry, then a search near the last point. Search hits pass one
 * bounds check before they become the position, because the steps index the chains without
 * checking again.
 */
#include "chartengine/query/jub_contour_follower.h"

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/query/contour_line_filter.h"
#include "chartengine/query/jub_find_objects.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

namespace {

// What the follower keeps of the nearest object of a search.
struct NearestContour {
    Int32 chainIndex = -1, vertexIndex = -1;
    JubTileId tile;
    QPointF location;
    JubGeometryPtr geometry;
    Int32 featureId = -1;
    QSharedPointer<JubFeature> feature;
};

// Takes the first hit of the search and writes out only on success.
bool findNearest(QPointF center, double radius, int level, int layer, const JubFileWithBackgroundPtr& files,
                 const JubObjectFilterPtr& filter, const JubRenderAssetsPtr& renderAssets,
                 NearestContour& out) {
    if (!files || !renderAssets) return false;
    JubFindObjects search(center, radius, level, layer, files, filter, 1, renderAssets);
    if (!search.Find(true) || search.size() == 0) return false;
    const FoundObjectPtr found = search.at(0);
    out.chainIndex = found->ChainIndex();
    out.vertexIndex = found->VertexIndex();
    out.tile = found->TileId();
    out.location = found->Location();
    out.geometry = found->VectorObject.geometryPtr();
    out.featureId = found->VectorObject.featureId();
    out.feature = found->VectorObject.feature();
    return true;
}

const JubLineGeometry* lineOf(const JubGeometryPtr& geometry) {
    return geometry ? dynamic_cast<const JubLineGeometry*>(geometry.data()) : nullptr;
}

// Indices from a search are the filter's, but a damaged chart must not take the walk out of bounds.
bool validPosition(const JubGeometryPtr& geometry, int chainIndex, int vertexIndex) {
    const JubLineGeometry* line = lineOf(geometry);
    if (!line || chainIndex < 0 || chainIndex >= (int)line->chains().size()) return false;
    // An empty chain fails here for every vertex index, so a position that passes has a point to
    // read.
    return vertexIndex >= 0 && vertexIndex < line->chains()[chainIndex].count();
}

}  // namespace

JubContourFollowerPtr JubContourFollower::Create(JubFileWithBackgroundPtr file,
                                                 JubRenderAssetsPtr renderAssets, int level,
                                                 JubLocation location, int layer, double radius,
                                                 JubDepthRange depthRange) {
    JubContourFollowerPtr follower(
        new JubContourFollower(file, layer, location, radius, depthRange, renderAssets));
    // The constructor has already stored the centre in m_centerRoot, which the search below reads.
    // If that search throws, the caller gets no follower.
    follower->SetSelf(follower.toWeakRef());
    follower->findNearestContourPoint(file, location, level, radius, layer, depthRange);
    return follower;
}

JubContourFollower::JubContourFollower(JubFileWithBackgroundPtr file, int layer, JubLocation location,
                                       double radius, JubDepthRange depthRange,
                                       JubRenderAssetsPtr renderAssets)
    : m_files(std::move(file)),
      m_radius(radius),
      m_depthRange(depthRange),
      m_layer(layer),
      m_renderAssets(std::move(renderAssets)),
      m_centerRoot(location.ToRoot()) {}

JubContourFollower::~JubContourFollower() = default;

void JubContourFollower::setCenter(JubLocation location) {
    m_centerRoot = location.ToRoot();
}

JubMMPointF JubContourFollower::toMM(const QPointF& root) {
    JubMMPointF p;
    WebMercator::RootToMM(root.x(), root.y(), p.x, p.y);
    return p;
}

// The unnamed location is not read; the centre comes from m_centerRoot. Members are written only
// once the hit, its indices and its depth have passed, so an early return or a throw leaves no
// half-set position.
void JubContourFollower::findNearestContourPoint(JubFileWithBackgroundPtr jubFile, JubLocation,
                                                 int startLevel, double searchRadius, int layer,
                                                 JubDepthRange depthRange) {
    const JubObjectFilterPtr filter(new ContourLineFilter(depthRange, startLevel, m_renderAssets, {}));
    NearestContour found;
    if (!findNearest(m_centerRoot, searchRadius, startLevel, layer, jubFile, filter, m_renderAssets, found))
        return;
    if (!validPosition(found.geometry, found.chainIndex, found.vertexIndex)) return;
    JubDepth depth;
    if (found.feature && found.feature->hasJubDepth()) {
        depth = found.feature->jubDepth();
    } else if (!found.feature || !found.feature->hasDepth()) {
        throw JubException("no depth?");
    } else {
        depth.setMeters(found.feature->depth());
    }
    m_found = true;
    m_chainIndex = m_originalChainIndex = found.chainIndex;
    m_vertexIndex = m_originalVertexIndex = found.vertexIndex;
    m_currentTile = m_originalTile = found.tile;
    m_currentContourGeometry = m_originalGeometry = found.geometry;
    m_contourFeatureId = found.featureId;
    m_depth = depth;
    m_startingPoint = toMM(found.location);
}

// Chain points are local to their tile, so m_currentTile must change together with the geometry;
// converted with another tile, the point would land elsewhere.
QPointF JubContourFollower::chainPointRoot(const JubChain& chain) const {
    return JubTileLocalToRoot(m_currentTile, chain.points()[m_vertexIndex]);
}

QPointF JubContourFollower::getCurrentPoint() {
    const JubLineGeometry* line = lineOf(m_currentContourGeometry);
    if (!line) return QPointF(0, 0);
    return chainPointRoot(line->chains()[m_chainIndex]);
}

QPointF JubContourFollower::getAdjacentPoint(bool forward) {
    const JubLineGeometry* line = lineOf(m_currentContourGeometry);
    if (!line) return QPointF(0, 0);
    const JubChain* chain = &line->chains()[m_chainIndex];
    // On a reversed chain, walking forward counts the indices down: forward true and reversed true
    // give false, so vertex 5 leads to vertex 4.
    const bool forwardOnChain = forward != chain->reversed();
    if (forwardOnChain && m_vertexIndex < chain->count() - 1) {
        m_vertexIndex++;
        return chainPointRoot(*chain);
    }
    if (!forwardOnChain && m_vertexIndex > 0) {
        m_vertexIndex--;
        return chainPointRoot(*chain);
    }
    // m_vertexIndex still stands on the chain's last vertex in walking direction, which is the
    // point to match. The new vertex touches it, so this step answers nearly the same point again.
    // A closed chain can match itself and start over, so a ring need not end the walk.
    int nextChain = 0, nextVertex = 0;
    if (findContinuingChainOnThisTile(forward, *line, *chain, nextChain, nextVertex)) {
        m_chainIndex = nextChain;
        m_vertexIndex = nextVertex;
        return chainPointRoot(line->chains()[m_chainIndex]);
    }
    const int level = m_currentTile.GetLevel();
    const JubObjectFilterPtr filter(
        new ContourNextContourFilter(m_contourFeatureId, level, m_depth, m_renderAssets, {m_currentTile}));
    const QPointF lastPoint = chainPointRoot(*chain);
    // The radius halves with each level: at level 10 it is 0.0078125 / 1024, about 0.0000076 root
    // units.
    const double searchRadius = 0.0078125 / std::ldexp(1.0, level);
    NearestContour found;
    if (findNearest(lastPoint, searchRadius, level, m_layer, m_files, filter, m_renderAssets, found) &&
        validPosition(found.geometry, found.chainIndex, found.vertexIndex)) {
        m_chainIndex = found.chainIndex;
        m_vertexIndex = found.vertexIndex;
        m_currentTile = found.tile;
        m_currentContourGeometry = found.geometry;
    } else {
        // Only the flag changes, so the same point is answered again. A later step that succeeds
        // does not set it back to true; ResetToStart and ResetTo do.
        m_found = false;
    }
    return getCurrentPoint();
}

bool JubContourFollower::findContinuingChainOnThisTile(bool forward, const JubLineGeometry& lineGeometry,
                                                       const JubChain& chain, int& chainIndex,
                                                       int& vertexIndex) {
    const QPointF currentPoint = chain.points()[m_vertexIndex];
    const bool toStart = forward != chain.reversed();
    const std::vector<JubChain>& chains = lineGeometry.chains();
    for (size_t i = 0; i < chains.size(); i++) {
        if (chains[i].count() == 0) continue;
        // The current chain's direction decides which end of each candidate is compared: vertex 0
        // when indices count up, the last one when they count down. The first match in stored
        // order wins.
        const int other = toStart ? 0 : chains[i].count() - 1;
        const QPointF p = chains[i].points()[other];
        // Compared as floats in tile units. Between 128 and 256 neighbouring floats lie about
        // 0.000015 apart, more than the tolerance, so there both values must round to the same
        // float.
        if (std::fabs((float)currentPoint.x() - (float)p.x()) <= 0.00001f &&
            std::fabs((float)currentPoint.y() - (float)p.y()) <= 0.00001f) {
            chainIndex = (int)i;
            vertexIndex = other;
            return true;
        }
    }
    return false;
}

JubMMPointF JubContourFollower::GetCurrentPoint() {
    return toMM(getCurrentPoint());
}
JubMMPointF JubContourFollower::GetNextPoint() {
    return toMM(getAdjacentPoint(true));
}
JubMMPointF JubContourFollower::GetPreviousPoint() {
    return toMM(getAdjacentPoint(false));
}

void JubContourFollower::ResetToStart() {
    m_currentTile = m_originalTile;
    m_currentContourGeometry = m_originalGeometry;
    m_chainIndex = m_originalChainIndex;
    m_vertexIndex = m_originalVertexIndex;
    // A follower that found no contour stays at false; for others this also clears the end reached
    // by a walk.
    if (m_originalGeometry) m_found = true;
}

// Searches with the radius given to Create, at the current tile's level. The stored start is left
// alone, so ResetToStart still returns to the first hit. On failure the old position stays.
void JubContourFollower::ResetTo(JubLocation location) {
    if (!m_originalGeometry) return;
    const int level = m_currentTile.GetLevel();
    const JubObjectFilterPtr filter(
        new ContourNextContourFilter(m_contourFeatureId, level, m_depth, m_renderAssets, {}));
    NearestContour found;
    if (findNearest(location.ToRoot(), m_radius, level, m_layer, m_files, filter, m_renderAssets, found) &&
        validPosition(found.geometry, found.chainIndex, found.vertexIndex)) {
        m_chainIndex = found.chainIndex;
        m_vertexIndex = found.vertexIndex;
        m_currentTile = found.tile;
        m_currentContourGeometry = found.geometry;
        m_found = true;
    } else {
        m_found = false;
    }
}

}  // namespace JubLib

/*
 * Searches a chart set for the objects nearest a root point and keeps them in m_foundObjects. Find
 * runs its steps in a fixed order: findResult walks the tiles and measures candidates, the
 * optional refinement moves hits to deeper tiles, and sortResult orders and trims the list. A copy
 * of the object serves as the tile filter of the walk, through Includes and the root bounds that
 * setCenterPoint computed. Which objects qualify and how far they lie is left to m_filter.
 */
#include "chartengine/query/jub_find_objects.h"

#include <QtCore/QMultiMap>
#include <QtCore/QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "chartengine/features/jub_feature.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/tiles/jub_quad_tree.h"
#include "chartengine/tiles/jub_vector_tile.h"

namespace JubLib {

JubFindObjects::JubFindObjects(QPointF center, double radius, int level, int layer,
                               JubFileWithBackgroundPtr file, JubObjectFilterPtr filter, int resultsLimit,
                               JubRenderAssetsPtr renderAssets)
    : m_radius(radius),
      m_radiusSqr(radius * radius),
      m_minDistanceSqr(radius * radius),
      m_file(file),
      m_layer(layer),
      m_filter(filter),
      m_resultsLimit(resultsLimit),
      m_maxLevel(level),
      m_renderAssets(renderAssets) {
    setCenterPoint(center);
}

JubFindObjects::~JubFindObjects() {
    m_foundObjects.clear();
    m_renderAssets.clear();
    m_filter.clear();
    m_file.clear();
}

void JubFindObjects::setCenterPoint(QPointF center) {
    m_center = center;
    m_centerVertex = JubVertex(center);
    // The circle's x extent is rounded outward to whole worlds: centre x 0.95 with radius 0.1
    // reaches 1.05, so the bounds become 0 and 2 and the search crosses into the copy on the
    // right.
    m_minRootX = std::floor(m_centerVertex.x() - m_radius);
    m_maxRootX = std::ceil(m_centerVertex.x() + m_radius);
}

int JubFindObjects::MinRootX() {
    // A radius beyond the world still only reaches the neighbouring copy; NaN stays home.
    return m_minRootX < 0 ? -1 : 0;
}

int JubFindObjects::MaxRootX() {
    return m_maxRootX > 1 ? 2 : 1;
}

bool JubFindObjects::Includes(JubTileId tileId) {
    if (m_maxLevel >= 0 && tileId.GetLevel() > m_maxLevel) return false;
    return tileId.DistanceSqr(m_center) <= m_radiusSqr;
}

JubRenderAssetsPtr JubFindObjects::assetsFor(const JubFilePtr& file) const {
    const JubPresentationPtr presentation = file->GetPresentation();
    // A chart with another presentation than the caller's gets new assets that take over the
    // caller's settings, resolution image and view options; they are not cached, so each such call
    // builds a set.
    if (m_renderAssets->m_presentation == presentation) return m_renderAssets;
    JubRenderAssetsPtr assets(
        new JubRenderAssets(presentation, m_renderAssets->m_settings, m_renderAssets->m_dpiImage));
    assets->SetViewOptions(m_renderAssets->m_viewOptions);
    return assets;
}

JubQImagePtr searchRenderItemsForFeatureId(JubRenderItemVectorPtr renderItems, Int32 featureId,
                                           JubRenderAssetsPtr renderAssets) {
    if (!renderItems) return JubQImagePtr();
    for (JubRenderItem& item : *renderItems) {
        if (item.m_featureId != featureId || item.m_isLightSector) continue;
        if (JubQImagePtr icon = item.GetIcon(renderAssets, 0, 16)) return icon;
    }
    return JubQImagePtr();
}

JubQImagePtr JubFindObjects::getIcon(JubVectorObject& object, JubRenderAssetsPtr renderAssets,
                                     QSharedPointer<JubVectorTile> tile) {
    const Int32 featureId = object.featureId();
    if (!object.feature()->hasEnc())
        return searchRenderItemsForFeatureId(tile->GetRenderItems(), featureId, renderAssets);
    JubQImagePtr icon = searchRenderItemsForFeatureId(tile->GetEncRenderItems(), featureId, renderAssets);
    if (icon) return icon;
    // No icon among the items yet, so the feature is pre-rendered and the tile's list searched a
    // second time; a null result after that is returned as it is.
    object.feature()->PreRender(featureId, renderAssets, object.geometryPtr(), tile, QTransform(), 1.0);
    return searchRenderItemsForFeatureId(tile->GetEncRenderItems(), featureId, renderAssets);
}

bool JubFindObjects::findResult() {
    // The chart set walks the tiles at the filter's level: a radius far wider than the view's tiles
    // would ask for millions of them, so the walk stops where the circle spans 64 tiles.
    QSharedPointer<JubFindObjects> filter(new JubFindObjects(*this));
    // A negative radius reaches as far as its size: the distances compared are squared.
    const double reach = std::fabs(m_radius);
    if (reach > 0 && std::isfinite(reach)) {
        // The cap is the deepest level at which the diameter covers at most 64 tiles: a reach of
        // 0.01 gives log2(3200) = 11.6, so level 11, where 0.02 of the world is about 41 of 2048
        // tiles. The bounds 0 and 30 are applied before the cast, which keeps it in int range.
        const double levels = std::floor(std::log2(64.0 / (2.0 * reach)));
        const int widest = levels >= 30 ? 30 : levels <= 0 ? 0 : (int)levels;
        // Only the copy is capped; this object's m_maxLevel still goes to SelectObjects and to the
        // refinement in Find.
        if (filter->m_maxLevel > widest) filter->m_maxLevel = widest;
    } else if (std::isinf(reach)) {
        filter->m_maxLevel = 0;
    }
    QMultiMap<float, JubTileId> tileDistanceMap;
    std::map<JubTileId, std::vector<JubFrameTilePtr>> frameTiles =
        m_file->GetFrameTiles(filter.staticCast<JubTileFilterInterface>(), tileDistanceMap);
    std::set<JubTileId> handledTiles;
    bool stop = false;
    for (auto it = tileDistanceMap.constBegin(); it != tileDistanceMap.constEnd() && !stop; ++it) {
        const auto found = frameTiles.find(it.value());
        if (found == frameTiles.end()) continue;
        const std::vector<JubFrameTilePtr> tiles = found->second;
        for (const JubFrameTilePtr& pTile : tiles) {
            const TileIdPtr pTileId = pTile->getSourceTileIdPtr();
            if (!handledTiles.insert(*pTileId).second) continue;
            // A limit of 0 never stops early. With a limit of 1, a tile farther than the best hit
            // cannot hold a nearer object, and neither can the tiles after it.
            if (m_resultsLimit != 0 && (int)m_foundObjects.size() >= m_resultsLimit &&
                (double)pTile->getDistanceSqr() > m_minDistanceSqr) {
                stop = true;
                break;
            }
            const JubFilePtr tileFile = pTile->getFile().toStrongRef();
            if (!tileFile) continue;
            const JubBlockPtr block =
                tileFile->GetFileSource()->GetBlock(pTile->getOffset(m_layer), JubBlockId_ANY);
            QPointF closest(0, 0);
            const JubRenderAssetsPtr assets = assetsFor(tileFile);
            const QSharedPointer<JubVectorTile> tile = JubVectorTile::Create(
                *pTileId, m_layer, block, tileFile, assets, 0, true, JubTileOptions_RenderItems);
            std::vector<JubVectorObject> objects = m_filter->SelectObjects(tile, m_maxLevel);
            const JubContextPtr context(new JubContext(tileFile->GetPresentation(), assets->m_viewOptions,
                                                       assets->m_settings, pTileId->GetLevel()));
            m_filter->FilterObjects(tileFile, objects, pTile->getFrameTileId().GetLevel(), context, assets);
            for (JubVectorObject& obj : objects) {
                // Reset for each object, so the bound is the full radius and not the previous
                // object's distance; an object exactly on the circle is left out, as
                // FindObjectDistance asks for strictly closer.
                double d = m_radiusSqr;
                Int32 vertex = -1, chain = -1, ring = -1;
                if (!m_filter->FindObjectDistance(pTileId, m_center, obj, closest, d, vertex, chain, ring))
                    continue;
                if (m_resultsLimit == 1) {
                    // The comparison precedes getIcon because that may pre-render a feature; on
                    // equal distances the first object found stays.
                    if (!(m_minDistanceSqr > d)) continue;
                    const JubQImagePtr icon = getIcon(obj, assets, tile);
                    m_foundObjects.clear();
                    m_foundObjects.push_back(FoundObjectPtr(new JubFoundObject(
                        obj, m_layer, closest, d, *pTileId, tileFile, icon, vertex, chain, -1)));
                    m_minDistanceSqr = d;
                } else {
                    const JubQImagePtr icon = getIcon(obj, assets, tile);
                    m_foundObjects.push_back(FoundObjectPtr(new JubFoundObject(
                        obj, m_layer, closest, d, *pTileId, tileFile, icon, vertex, chain, -1)));
                    if (d < m_minDistanceSqr) m_minDistanceSqr = d;
                }
            }
        }
    }
    return !m_foundObjects.empty();
}

bool foundObjectsByDistance(const FoundObjectPtr& a, const FoundObjectPtr& b) {
    return a->m_distanceSqr < b->m_distanceSqr;
}

void JubFindObjects::sortResult() {
    // Equal distances come out in no fixed order. With a limit of 5 and 8 hits the last 3 are
    // dropped; 0 or less keeps all.
    std::sort(m_foundObjects.begin(), m_foundObjects.end(), foundObjectsByDistance);
    if (m_resultsLimit > 0 && (int)m_foundObjects.size() > m_resultsLimit)
        m_foundObjects.erase(m_foundObjects.begin() + m_resultsLimit, m_foundObjects.end());
}

bool JubFindObjects::Find(bool findDeepest) {
    const bool found = findResult();
    if (found && findDeepest) {
        std::map<JubTileId, QSharedPointer<JubVectorTile>> tiles;
        for (const FoundObjectPtr& object : m_foundObjects) {
            const JubFilePtr file = object->JubFile().toStrongRef();
            // An object whose chart is gone or has no quadtree keeps the position found by
            // findResult.
            if (!file) continue;
            const JubQuadTreePtr tree = file->GetQuadTree();
            if (!tree) continue;
            const QPointF at = object->Location();
            const QVector<JubQuadTreeNodePtr> nodes =
                tree->getNodesToLeaf(JubTilePointF{at.x(), at.y()}, m_layer);
            // Walks from the leaf upward and stops at the first tile that holds the object: with
            // 15 nodes and m_maxLevel 12 it tries 14 and then 13, and a hit at 14 raises TileLevel
            // to 14, so the next pass breaks. Without a hit the object keeps its earlier tile and
            // location.
            for (int level = nodes.size() - 1; level > m_maxLevel; level--) {
                if (object->TileLevel() >= level) break;
                const JubQuadTreeNodePtr& node = nodes[level];
                if (!node) continue;
                const JubTileId tileId = node->getTileId();
                QSharedPointer<JubVectorTile>& tile = tiles[tileId];
                if (!tile) {
                    const JubBlockPtr block =
                        file->GetFileSource()->GetBlock(node->getLayerOffset(m_layer), JubBlockId_ANY);
                    tile = JubVectorTile::Create(tileId, m_layer, block, file, assetsFor(file), 0, true,
                                                 JubTileOptions_RenderItems);
                }
                Int32 vertex = -1, chain = -1, ring = -1;
                QPointF p = object->Location();
                if (tile->RefineObjectLocation(object->VectorObject, p, m_filter, vertex, chain, ring)) {
                    object->SetPosition(tileId, p);
                    object->SetGeometryIndices(vertex, chain, ring);
                }
            }
        }
    }
    // Runs after the refinement, so objects that the limit then drops have been refined too; the
    // order uses the distances from findResult, which SetPosition leaves alone.
    sortResult();
    return size() > 0;
}

}  // namespace JubLib

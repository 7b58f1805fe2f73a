#pragma once
// The engine's nearest-object search: the chart set's tiles within a radius of a root point are
// visited nearest first, each is built with its render items, the object filter picks and
// measures its objects, and the objects found are refined to the deepest tile of their chart that
// holds them, sorted by distance and cut to the limit. Positions and distances are in root units
// (the Mercator square is 1 x 1), distances squared.

#include <QtCore/QPointF>
#include <vector>

#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/query/jub_object_filter.h"
#include "chartengine/render/jub_line.h"
#include "chartengine/render/jub_render_assets.h"
#include "chartengine/render/jub_render_item.h"
#include "chartengine/tiles/jub_tile_range.h"

namespace JubLib {

class JubVectorTile;

class JubFindObjects : public JubTileFilterInterface {
public:
    // level: the deepest tile level searched, negative for none; resultsLimit 0 keeps everything,
    // 1 only the single nearest object. renderAssets must not be null.
    JubFindObjects(QPointF center, double radius, int level, int layer, JubFileWithBackgroundPtr file,
                   JubObjectFilterPtr filter, int resultsLimit, JubRenderAssetsPtr renderAssets);
    JubFindObjects(const JubFindObjects&) = default;
    ~JubFindObjects() override;

    // Adds to the results; with findDeepest each found object moves to the deepest tile of its
    // chart that holds it (distance and icon stay). True when anything was found.
    bool Find(bool findDeepest);
    size_t size() const { return m_foundObjects.size(); }
    FoundObjectPtr at(size_t i) const { return m_foundObjects.at(i); }
    void clear() { m_foundObjects.clear(); }

    bool Includes(JubTileId tileId) override;
    int MinRootX() override;
    bool DateLineCrossEtoW() const override { return m_minRootX < 0; }
    int MaxRootX() override;
    bool DateLineCrossWtoE() const override { return m_maxRootX > 1; }
    int MaxLevel() override { return m_maxLevel; }
    QPointF CenterRoot() override { return m_center; }

private:
    void setCenterPoint(QPointF center);
    bool findResult();
    void sortResult();
    JubRenderAssetsPtr assetsFor(const JubFilePtr& file) const;
    static JubQImagePtr getIcon(JubVectorObject& object, JubRenderAssetsPtr renderAssets,
                                QSharedPointer<JubVectorTile> tile);

    std::vector<FoundObjectPtr> m_foundObjects;
    QPointF m_center;
    JubVertex m_centerVertex;
    double m_radius;
    double m_radiusSqr;
    double m_minDistanceSqr;
    JubFileWithBackgroundPtr m_file;
    int m_layer;
    JubObjectFilterPtr m_filter;
    int m_resultsLimit;
    double m_minRootX = 0;
    double m_maxRootX = 0;
    int m_maxLevel;
    JubRenderAssetsPtr m_renderAssets;
};

// The first icon of the feature's render items, light sectors left out; null when none.
JubQImagePtr searchRenderItemsForFeatureId(JubRenderItemVectorPtr renderItems, Int32 featureId,
                                           JubRenderAssetsPtr renderAssets);
bool foundObjectsByDistance(const FoundObjectPtr& a, const FoundObjectPtr& b);

}  // namespace JubLib

#pragma once
// The point query: the chart objects within a radius of a centre (root units, the Mercator square
// 1 x 1), kept by a filter, nearest first, as query items. One JubQuery lives for one call of a
// static Query form.

#include <QtCore/QPointF>
#include <QtCore/QSet>
#include <QtCore/QSharedPointer>
#include <vector>

#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_points.h"
#include "chartengine/query/jub_object_filter.h"
#include "chartengine/query/jub_query_item.h"
#include "chartengine/render/jub_line.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

class JubFileWithBackground;
typedef QSharedPointer<JubFileWithBackground> JubFileWithBackgroundPtr;

class JubQuery {
public:
    // Point objects shown at the search level, of the wanted types and find-nearest categories,
    // carrying the query flags and, unless the query is a pure find-nearest one, visible.
    class PointQueryFilter : public JubObjectFilterInterface {
    public:
        PointQueryFilter(JubQueryFlags queryFlags, UInt32 categoryMask, const QSet<int>& validFeatureTypes)
            : m_queryFlags(queryFlags),
              m_categoryMask(categoryMask),
              m_validFeatureTypes(validFeatureTypes) {}
        std::vector<JubVectorObject> SelectObjects(QSharedPointer<JubVectorTile> tile, int level) override;
        bool FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF origin, JubVectorObject& object,
                                QPointF& closest, double& distanceSqr, int& vertexIndex, int& chainIndex,
                                int& ringIndex) override;
        void FilterObjects(QSharedPointer<JubFile> file, std::vector<JubVectorObject>& objects, int level,
                           QSharedPointer<JubContext> context, JubRenderAssetsPtr renderAssets) override;

        JubQueryFlags m_queryFlags;
        UInt32 m_categoryMask;
        QSet<int> m_validFeatureTypes;
    };

    JubQuery(double radius, int level, const JubMMPointF& centerMM, int layer,
             JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
             UInt32 categoryMask, const QSet<int>& validFeatureTypes);
    JubQuery(double radius, int level, const JubMMPoint& centerMM, int layer,
             JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
             UInt32 categoryMask, const QSet<int>& validFeatureTypes);
    JubQuery(double radius, int level, double latitude, double longitude, int layer,
             JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
             UInt32 categoryMask, const QSet<int>& validFeatureTypes);
    JubQuery(double radius, int level, const JubLocation& location, int layer,
             JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
             UInt32 categoryMask, const QSet<int>& validFeatureTypes);
    JubQuery(double radius, int level, const JubLocation& location, int layer,
             JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubObjectFilterPtr filter);
    ~JubQuery();

    // Empties and refills the one result vector. "file lost" from an item passes.
    JubQueryItemsPtr Result(JubQueryFlags queryFlags, JubRenderAssetsPtr renderAssets);

    // Kept until any query is destroyed, whatever set a later call gives.
    static JubRenderAssetsPtr GetDefaultRenderAssets(JubFileWithBackgroundPtr file);
    // 2.5 - log2(radius) truncated, for a radius above 0, else 32; then at most 30.
    static int LevelFromRadius(double radius);
    // (to.y - from.y)^2 + (to.x - from.x)^2, differences in single precision.
    static double distanceSqr(QPointF fromPoint, QPointF toPoint);

    static JubQueryItemsPtr Query(double radius, int level, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubObjectFilterPtr filter, JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, JubMMPoint& centerMM, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, JubMMPointF& centerMM, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, double latitude, double longitude, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, int level, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    static JubQueryItemsPtr Query(double radius, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);
    // radius = tileRadius / 2^level, the level held to 0..30.
    static JubQueryItemsPtr Query(int tileRadius, int level, JubLocation& location, int layer,
                                  JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                  JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                  JubRenderAssetsPtr renderAssets);

    void setCenterPoint(const JubMMPoint& centerMM);
    void setCenterPoint(const JubMMPointF& centerMM);
    void setCenterPoint(double lat, double lon);
    void setCenterPoint(const JubLocation& location);

    double m_radius;
    double m_radiusSqr;
    int m_level;
    JubMMPointF m_centerMM;
    QPointF m_centerRoot;
    JubVertex m_centerRootVertex;
    int m_layer;
    JubFileWithBackgroundPtr m_jubFiles;
    JubObjectFilterPtr m_filter;
    double m_minDistanceSqr;
    int m_maxLevel;
    int m_resultItemsLimit;
    JubQueryItemsPtr m_result;

    static JubRenderAssetsPtr m_renderAssets;

private:
    JubQuery(double radius, int level, int layer, JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
             JubObjectFilterPtr filter);
    void setCenterRoot();
};

}  // namespace JubLib

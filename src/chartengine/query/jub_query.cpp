/*
 * Answers point queries around a centre given as Mercator metres, latitude and longitude or a
 * location, and returns query items sorted nearest first. The static Query forms build a temporary
 * JubQuery, whose constructors convert the centre to root units, and call Result, which hands
 * radius, level, limit and filter to JubFindObjects and wraps each hit in a JubQueryItem.
 * PointQueryFilter is the filter used when the caller brings none. The default render assets sit
 * in one static pointer shared by all queries, unlike the results, which belong to one query.
 */
#include "chartengine/query/jub_query.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>

#include "chartengine/features/jub_feature.h"
#include "chartengine/files/jub_file_with_background.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/query/jub_find_objects.h"
#include "chartengine/render/jub_context.h"
#include "chartengine/tiles/jub_vector_tile.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

JubRenderAssetsPtr JubQuery::m_renderAssets;

namespace {

// Circumference of the Web Mercator sphere in metres, which is one unit of root width.
const double kEquator = 40075016.68557849;

JubObjectFilterPtr pointFilter(JubQueryFlags flags, UInt32 mask, const QSet<int>& types) {
    return JubObjectFilterPtr(new JubQuery::PointQueryFilter(flags, mask, types));
}

// A query with the point filter of flags, mask and types around a centre of any form; the items
// are built with the same flags.
template <typename... Center>
JubQueryItemsPtr filteredQuery(double radius, int level, int layer, JubFileWithBackgroundPtr jubFiles,
                               int resultItemsLimit, JubQueryFlags queryFlags, UInt32 categoryMask,
                               const QSet<int>& validFeatureTypes, JubRenderAssetsPtr renderAssets,
                               const Center&... center) {
    // The pack lets one body serve both a single centre object and a latitude and longitude pair.
    // The returned pointer shares the item vector, which therefore outlives the local query.
    JubQuery query(radius, level, center..., layer, jubFiles, resultItemsLimit, queryFlags, categoryMask,
                   validFeatureTypes);
    return query.Result(queryFlags, renderAssets);
}

}  // namespace

// ---- the filter

std::vector<JubVectorObject> JubQuery::PointQueryFilter::SelectObjects(QSharedPointer<JubVectorTile> tile,
                                                                       int level) {
    return tile->SelectObjects(level, (byte)JubGeometryType_Point, JubEncObjl_None);
}

void JubQuery::PointQueryFilter::FilterObjects(QSharedPointer<JubFile> file,
                                               std::vector<JubVectorObject>& objects, int,
                                               QSharedPointer<JubContext> context,
                                               JubRenderAssetsPtr renderAssets) {
    const JubPresentationPtr presentation = file ? file->GetPresentation() : JubPresentationPtr();
    const auto fails = [&](const JubVectorObject& o) {
        const JubFeature& f = *o.feature();
        // Each of the first two tests is off at its neutral value: an empty type set or a zero
        // mask lets every feature through. One shared bit is enough, so a mask of 6 keeps a
        // feature with category 4 and drops one with 1.
        if (!m_validFeatureTypes.isEmpty() && !m_validFeatureTypes.contains((int)f.featureType()))
            return true;
        if (m_categoryMask != 0 && (f.findNearestCategories() & m_categoryMask) == 0) return true;
        if (presentation && !o.checkQueryFlags(m_queryFlags, presentation.data())) return true;
        // Visibility counts only if one of the low eight flag bits other than 2 is set: flags 2
        // skip the test, flags 6 leave 4 and run it. Being last, it runs just for objects that
        // passed the rest.
        if ((m_queryFlags & 0xFD) != 0 && !o.isVisible(file, context, renderAssets)) return true;
        return false;
    };
    objects.erase(std::remove_if(objects.begin(), objects.end(), fails), objects.end());
}

bool JubQuery::PointQueryFilter::FindObjectDistance(QSharedPointer<JubTileId> tileId, QPointF origin,
                                                    JubVectorObject& object, QPointF& closest,
                                                    double& distanceSqr, int& vertexIndex, int&, int&) {
    const JubGeometryInterface* geometry = object.geometry();
    if (!geometry || geometry->Type() != JubGeometryType_Point) return false;
    const QVector<QPointF> points = object.points();
    const float n = std::ldexp(1.0f, tileId->GetLevel());
    bool found = false;
    for (int i = 0; i < points.size(); i++) {
        // Point coordinates are in 1/256 of a tile and n is the number of tiles along a world
        // side: at level 3, tile 5 and offset 128 give (5 + 0.5) / 8 = 0.6875 in root units. The
        // arithmetic stays in float, like the differences in distanceSqr.
        const float x = ((float)tileId->GetX() + (float)points[i].x() * (1.0f / 256)) / n;
        const float y = ((float)tileId->GetY() + (float)points[i].y() * (1.0f / 256)) / n;
        const double d = JubQuery::distanceSqr(origin, QPointF(x, y));
        // The bound shrinks with every accepted point, so the last one accepted is the nearest:
        // with 0.04 coming in and squared distances 0.05, 0.01 and 0.01, index 1 wins and the tie
        // changes nothing.
        if (distanceSqr > d) {
            distanceSqr = d;
            closest = QPointF(x, y);
            vertexIndex = i;
            found = true;
        }
    }
    return found;
}

// ---- the query

double JubQuery::distanceSqr(QPointF fromPoint, QPointF toPoint) {
    // Coordinates are rounded to float before the subtraction; only the squares are summed in
    // double. Compare the result with a squared radius: steps of 0.003 and 0.004 give about
    // 0.000025, a distance of 0.005.
    const float dy = (float)toPoint.y() - (float)fromPoint.y();
    const float dx = (float)toPoint.x() - (float)fromPoint.x();
    return (double)dy * dy + (double)dx * dx;
}

int JubQuery::LevelFromRadius(double radius) {
    if (!(radius > 0)) return 30;  // asks for 32, beyond the deepest tile
    // Between the caps this picks a level at which the radius spans about 3 to 6 tiles: 0.01 gives
    // 2.5 + 6.64 = 9.14, so level 9, where it covers 5.1 tiles. The lower bound keeps an infinite
    // radius within the range of int.
    const double level = 2.5 - std::log2(radius);
    return (int)std::min(30.0, std::max(-1.0e6, std::trunc(level)));
}

// The other constructors delegate here and then set the centre in their bodies, since this one
// takes none. The squares drop the sign of the radius.
JubQuery::JubQuery(double radius, int level, int layer, JubFileWithBackgroundPtr jubFiles,
                   int resultItemsLimit, JubObjectFilterPtr filter)
    : m_radius(radius),
      m_radiusSqr(radius * radius),
      m_level(level),
      m_layer(layer),
      m_jubFiles(jubFiles),
      m_filter(filter),
      m_minDistanceSqr(radius * radius),
      m_maxLevel(level),
      m_resultItemsLimit(resultItemsLimit) {}

JubQuery::JubQuery(double radius, int level, const JubMMPointF& centerMM, int layer,
                   JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
                   UInt32 categoryMask, const QSet<int>& validFeatureTypes)
    : JubQuery(radius, level, layer, jubFiles, resultItemsLimit,
               pointFilter(queryFlags, categoryMask, validFeatureTypes)) {
    setCenterPoint(centerMM);
}

JubQuery::JubQuery(double radius, int level, const JubMMPoint& centerMM, int layer,
                   JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
                   UInt32 categoryMask, const QSet<int>& validFeatureTypes)
    : JubQuery(radius, level, layer, jubFiles, resultItemsLimit,
               pointFilter(queryFlags, categoryMask, validFeatureTypes)) {
    setCenterPoint(centerMM);
}

JubQuery::JubQuery(double radius, int level, double latitude, double longitude, int layer,
                   JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
                   UInt32 categoryMask, const QSet<int>& validFeatureTypes)
    : JubQuery(radius, level, layer, jubFiles, resultItemsLimit,
               pointFilter(queryFlags, categoryMask, validFeatureTypes)) {
    setCenterPoint(latitude, longitude);
}

JubQuery::JubQuery(double radius, int level, const JubLocation& location, int layer,
                   JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubQueryFlags queryFlags,
                   UInt32 categoryMask, const QSet<int>& validFeatureTypes)
    : JubQuery(radius, level, layer, jubFiles, resultItemsLimit,
               pointFilter(queryFlags, categoryMask, validFeatureTypes)) {
    setCenterPoint(location);
}

// A null filter becomes the point filter for chart info with no category or type restriction.
JubQuery::JubQuery(double radius, int level, const JubLocation& location, int layer,
                   JubFileWithBackgroundPtr jubFiles, int resultItemsLimit, JubObjectFilterPtr filter)
    : JubQuery(radius, level, layer, jubFiles, resultItemsLimit,
               filter ? filter : pointFilter(JubQueryFlags_ChartInfo, 0, QSet<int>())) {
    setCenterPoint(location);
}

JubQuery::~JubQuery() {
    // This pointer is static, so the end of any query empties the default assets for all of them
    // and the next GetDefaultRenderAssets call builds them anew; holders of the old pointer keep
    // it alive.
    m_renderAssets.clear();
    m_result.clear();
    m_filter.clear();
    m_jubFiles.clear();
}

void JubQuery::setCenterRoot() {
    // Root y grows southward, hence the reversed sign: x and y of 10018754.17 metres, a quarter of
    // the equator, give 0.75 and 0.25. This must run after each change of m_centerMM, because
    // Result reads only the root centre.
    const double rx = m_centerMM.x / kEquator + 0.5, ry = 0.5 - m_centerMM.y / kEquator;
    m_centerRoot = JubSinglePoint(rx, ry);
    m_centerRootVertex = JubVertex(JubSingle(rx), JubSingle(ry));
}

void JubQuery::setCenterPoint(const JubMMPoint& centerMM) {
    m_centerMM = JubMMPointF{(double)centerMM.x, (double)centerMM.y};
    setCenterRoot();
}

void JubQuery::setCenterPoint(const JubMMPointF& centerMM) {
    m_centerMM = centerMM;
    setCenterRoot();
}

void JubQuery::setCenterPoint(double lat, double lon) {
    // Longitude gives x and latitude y, the reverse of the argument order.
    m_centerMM = JubMMPointF{WebMercator::LonToX(lon, true), WebMercator::LatToY(lat)};
    setCenterRoot();
}

void JubQuery::setCenterPoint(const JubLocation& location) {
    setCenterPoint(location.lat, location.lon);
}

JubQueryItemsPtr JubQuery::Result(JubQueryFlags queryFlags, JubRenderAssetsPtr renderAssets) {
    // The vector is reused, so a pointer returned by an earlier Result call on this query sees its
    // items replaced.
    if (m_result)
        m_result->clear();
    else
        m_result.reset(new std::vector<JubQueryItem>());
    // NaN radii or centres find nothing; no set or assets to search with neither.
    if (std::isnan(m_radius) || !std::isfinite(m_centerRoot.x()) || !std::isfinite(m_centerRoot.y()) ||
        !m_jubFiles || !renderAssets)
        return m_result;
    // Uses the filter from construction; queryFlags only reach the items built below.
    JubFindObjects search(m_centerRoot, m_radius, m_maxLevel, m_layer, m_jubFiles, m_filter,
                          m_resultItemsLimit, renderAssets);
    search.Find(true);
    m_result->reserve(search.size());
    for (size_t i = 0; i < search.size(); i++) m_result->push_back(JubQueryItem(search.at(i), queryFlags));
    return m_result;
}

JubRenderAssetsPtr JubQuery::GetDefaultRenderAssets(JubFileWithBackgroundPtr file) {
    if (!m_renderAssets) {
        // These empty assets are not stored, so a later call with a filled chart set can still
        // build the cached ones. Once stored, they are returned whatever file is passed.
        if (!file || file->fileCount() == 0) return JubRenderAssetsPtr(new JubRenderAssets());
        const JubSettingsPtr settings = file->settings();
        const int ppm = settings ? settings->displayPixelsPerMeter() : -1;
        // The single pixel serves only to carry the resolution: 3780 dots per metre is 96 dpi. At
        // -1 the image keeps Qt's default.
        QImage dpi(1, 1, QImage::Format_RGB32);
        if (ppm != -1) {
            dpi.setDotsPerMeterX(ppm);
            dpi.setDotsPerMeterY(ppm);
        }
        const JubFilePtr last = file->file(file->fileCount() - 1);
        m_renderAssets.reset(new JubRenderAssets(last->GetPresentation(), settings, dpi));
        m_renderAssets->SetViewOptions(JubViewOptionsPtr(new JubViewOptions()));
    }
    return m_renderAssets;
}

// ---- the Query forms

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubLocation& location, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubObjectFilterPtr filter, JubRenderAssetsPtr renderAssets) {
    JubQuery query(radius, level, location, layer, jubFiles, resultItemsLimit, filter);
    // This form takes no flags, so the items are built with all of them, even when a null filter
    // falls back to chart info.
    return query.Result(JubQueryFlags_All, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubMMPoint& centerMM, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    return filteredQuery(radius, level, layer, jubFiles, resultItemsLimit, queryFlags, categoryMask,
                         validFeatureTypes, renderAssets, centerMM);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubMMPointF& centerMM, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    return filteredQuery(radius, level, layer, jubFiles, resultItemsLimit, queryFlags, categoryMask,
                         validFeatureTypes, renderAssets, centerMM);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, double latitude, double longitude, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    return filteredQuery(radius, level, layer, jubFiles, resultItemsLimit, queryFlags, categoryMask,
                         validFeatureTypes, renderAssets, latitude, longitude);
}

JubQueryItemsPtr JubQuery::Query(double radius, int level, JubLocation& location, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    return Query(radius, level, location.lat, location.lon, layer, jubFiles, resultItemsLimit, queryFlags,
                 categoryMask, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(double radius, JubLocation& location, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    return Query(radius, LevelFromRadius(radius), location.lat, location.lon, layer, jubFiles,
                 resultItemsLimit, queryFlags, categoryMask, validFeatureTypes, renderAssets);
}

JubQueryItemsPtr JubQuery::Query(int tileRadius, int level, JubLocation& location, int layer,
                                 JubFileWithBackgroundPtr jubFiles, int resultItemsLimit,
                                 JubQueryFlags queryFlags, UInt32 categoryMask, QSet<int> validFeatureTypes,
                                 JubRenderAssetsPtr renderAssets) {
    // Clamped first so that the radius and the level passed on agree: 2 tiles at level 10 become 2
    // / 1024 = 0.00195 root units. The form with a double radius, a level and a location differs
    // only in its first argument, so an int there means tiles and a double means root units.
    level = std::clamp(level, 0, 30);
    return Query((double)tileRadius / std::ldexp(1.0, level), level, location.lat, location.lon, layer,
                 jubFiles, resultItemsLimit, queryFlags, categoryMask, validFeatureTypes, renderAssets);
}

}  // namespace JubLib

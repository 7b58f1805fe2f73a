#include "chartengine/render/jub_geometry.h"

#include <cmath>

namespace JubLib {

namespace {
JubGeometryRenderHook s_hook;
}  // namespace

void JubSetGeometryRenderHook(JubGeometryRenderHook hook) {
    s_hook = std::move(hook);
}

bool JubCallGeometryRenderHook(const JubGeometryInterface& geometry, QPainter& painter, double scaleFactor,
                               int pass) {
    return s_hook ? s_hook(geometry, painter, scaleFactor, pass) : true;
}

namespace {
JubRenderPositionVectorPtr newPositions(int reserve) {
    JubRenderPositionVectorPtr positions(new QList<JubRenderPosition>);
    positions->reserve(reserve);
    return positions;
}
JubTilePointF fraction(QPointF p) {
    return {(double)((float)p.x() * (1.0f / 256.0f)), (double)((float)p.y() * (1.0f / 256.0f))};
}
}  // namespace

JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<QPointF>& points) {
    JubRenderPositionVectorPtr positions = newPositions(points.size());
    for (const QPointF& p : points) positions->append(JubRenderPosition(fraction(p), 0.0f));
    return positions;
}

JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubSounding>& soundings) {
    JubRenderPositionVectorPtr positions = newPositions(soundings.size());
    for (const JubSounding& s : soundings) positions->append(JubRenderPosition(fraction(s.position()), 0.0f));
    return positions;
}

JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubChain>& chains) {
    JubRenderPositionVectorPtr positions = newPositions(1);
    for (const JubChain& chain : chains) {
        if ((chain.m_flags & JubChainFlags_Masked) || chain.m_points.size() < 2) continue;
        const int at = (chain.m_points.size() - 1) / 2;
        const QPointF start = chain.m_points[at], end = chain.m_points[at + 1];
        // Kept upright: text along the segment never reads upside down.
        float angle = std::atan2((float)(start.y() - end.y()), (float)(end.x() - start.x()));
        if (angle < -(float)M_PI_2) angle += (float)M_PI;
        if (angle > (float)M_PI_2) angle -= (float)M_PI;
        positions->append(
            JubRenderPosition({(start.x() + end.x()) / 512.0, (start.y() + end.y()) / 512.0}, angle));
        break;
    }
    return positions;
}

JubRenderPositionVectorPtr JubCreateRenderPositions(const QVector<JubRing>& rings) {
    JubRenderPositionVectorPtr positions = newPositions(1);
    if (rings.isEmpty()) return positions;
    double area = 0, xSum = 0, ySum = 0;
    for (const JubChain& chain : rings.first())
        for (int i = 0; i + 1 < chain.m_points.size(); i++) {
            const QPointF a = chain.m_points[i], b = chain.m_points[i + 1];
            const double j = (float)(a.x() * b.y() - b.x() * a.y());
            area += j / 2;
            xSum += j * (a.x() + b.x());
            ySum += j * (a.y() + b.y());
        }
    // Only areas above half a tile are labelled.
    if (area > 32768.0)
        positions->append(JubRenderPosition({(double)((float)(xSum / (6 * area)) * (1.0f / 256.0f)),
                                             (double)((float)(ySum / (6 * area)) * (1.0f / 256.0f))},
                                            0.0f));
    return positions;
}

}  // namespace JubLib

#include "chartengine/tiles/jub_polygon.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

bool JubPolygon::containsPoint(JubVertex point, FillRule rule) const {
    const int n = count();
    if (n < 4) return false;
    if (rule == WindingFill) throw JubNotImplementedException("Not supported!");
    double minX = m_points[0].m_x;
    for (const JubVertex& p : m_points) {
        if (p.m_x < minX) minX = p.m_x;
    }
    const JubLine ray(minX - 1, point.m_y, point.m_x, point.m_y);
    int crossings = 0;
    for (int i = 1; i < n; i++) {
        const JubVertex& a = m_points[i - 1];
        const JubVertex& b = m_points[i];
        JubVertex at;
        if (ray.intersect(JubLine(a, b), at) != BoundedIntersection) continue;
        if (at.m_x == point.m_x) {
            if (at.m_y == point.m_y) return true;
            continue;
        }
        if (at.m_x < point.m_x) {
            // A vertex on the ray counts for each edge whose other end has the greater y: once where
            // the outline passes through the ray, twice or not at all where it only touches it.
            const JubVertex& lower = a.m_y > b.m_y ? a : b;
            if (a.m_y != b.m_y && at.m_x == lower.m_x && at.m_y == lower.m_y) continue;
            crossings++;
        }
    }
    return (crossings & 1) != 0;
}

}  // namespace JubLib

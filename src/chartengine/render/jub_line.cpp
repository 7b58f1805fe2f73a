// Stand-in: see jub_line.h.
#include "chartengine/render/jub_line.h"

namespace JubLib {

// Finds where two segments meet by solving for the position along each with cross products; point
// is valid only for a bounded intersection.
IntersectType JubLine::intersect(const JubLine& other, JubVertex& point) const {
    const double cross = other.m_deltaY * m_deltaX - other.m_deltaX * m_deltaY;
    if (cross == 0) {
        point = JubVertex();
        return NoIntersection;
    }
    const double ox = other.m_start.m_x - m_start.m_x;
    const double oy = other.m_start.m_y - m_start.m_y;
    // For (0, 0)-(4, 0) and (1, -1)-(1, 1), cross is 8, t 0.25 and u 0.5, giving (1, 0).
    const double t = (ox * other.m_deltaY - oy * other.m_deltaX) / cross;
    const double u = (ox * m_deltaY - oy * m_deltaX) / cross;
    // Written so that NaN parameters fail too.
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) {
        point = JubVertex();
        return UnboundedIntersection;
    }
    point = JubVertex(m_start.m_x + t * m_deltaX, m_start.m_y + t * m_deltaY);
    return BoundedIntersection;
}

}  // namespace JubLib

#pragma once
// A straight segment in double precision and the segment arithmetic the engine's geometric tests
// share. No unit conversion: it computes in the caller's coordinates.

#include <QtCore/QPointF>
#include <cmath>
#include <limits>

namespace JubLib {

class JubVertex {
public:
    // The invalid vertex: both coordinates NaN.
    JubVertex()
        : m_x(std::numeric_limits<double>::quiet_NaN()), m_y(std::numeric_limits<double>::quiet_NaN()) {}
    JubVertex(double x, double y) : m_x(x), m_y(y) {}
    JubVertex(int x, int y) : m_x(x), m_y(y) {}
    explicit JubVertex(const QPointF& p) : m_x(p.x()), m_y(p.y()) {}
    double x() const { return m_x; }
    double y() const { return m_y; }
    bool isValid() const { return !std::isnan(m_x) && !std::isnan(m_y); }

    double m_x;
    double m_y;
};

enum IntersectType { NoIntersection = 0, BoundedIntersection = 1, UnboundedIntersection = 2 };

class JubLine {
public:
    JubLine(JubVertex start, JubVertex end)
        : m_start(start),
          m_end(end),
          m_deltaX(end.m_x - start.m_x),
          m_deltaY(end.m_y - start.m_y),
          m_directionTo(std::numeric_limits<double>::quiet_NaN()),
          m_directionFrom(std::numeric_limits<double>::quiet_NaN()) {}
    JubLine(double startX, double startY, double endX, double endY)
        : JubLine(JubVertex(startX, startY), JubVertex(endX, endY)) {}

    JubVertex Start() const { return m_start; }
    JubVertex End() const { return m_end; }
    double DeltaX() const { return m_deltaX; }
    double DeltaY() const { return m_deltaY; }
    // Radians from +y toward +x (a bearing when y points north); NaN until calculateDirections.
    double DirectionTo() const { return m_directionTo; }
    double DirectionFrom() const { return m_directionFrom; }
    void calculateDirections() {
        m_directionTo = std::atan2(m_deltaX, m_deltaY);
        m_directionFrom = std::atan2(-m_deltaX, m_deltaY);
    }

    // BoundedIntersection when the segments meet with both parameters in 0 to 1, ends included,
    // point then on this segment; NoIntersection for parallel (or degenerate) segments,
    // UnboundedIntersection when the lines meet outside a segment; point is invalid in both.
    IntersectType intersect(const JubLine& other, JubVertex& intersectionPoint) const {
        const double cross = other.m_deltaY * m_deltaX - other.m_deltaX * m_deltaY;
        const double ox = other.m_start.m_x - m_start.m_x;
        const double oy = other.m_start.m_y - m_start.m_y;
        // t and u scaled by cross and compared against it. Random segments cross about half the
        // time, so the kind is chosen without branches: a mispredicted jump costs more than the
        // division done for every pair.
        const double sign = cross < 0 ? -1.0 : 1.0;
        const double tScaled = sign * (ox * other.m_deltaY - oy * other.m_deltaX);
        const double uScaled = sign * (ox * m_deltaY - oy * m_deltaX);
        const double scale = sign * cross;
        // Written so that NaN parameters fail too.
        const bool inside = (tScaled >= 0) & (tScaled <= scale) & (uScaled >= 0) & (uScaled <= scale);
        const bool parallel = cross == 0;
        const bool bounded = inside & !parallel;
        const double t = tScaled / scale;
        const double nan = std::numeric_limits<double>::quiet_NaN();
        intersectionPoint.m_x = bounded ? m_start.m_x + t * m_deltaX : nan;
        intersectionPoint.m_y = bounded ? m_start.m_y + t * m_deltaY : nan;
        return static_cast<IntersectType>(parallel ? NoIntersection : 2 - (int)bounded);
    }

    JubVertex Closest(JubVertex vertex) const {
        const double u = parameterOf(vertex.m_x, vertex.m_y);
        if (!(u > 0)) return m_start;
        if (u >= 1) return m_end;
        return JubVertex(m_start.m_x + u * m_deltaX, m_start.m_y + u * m_deltaY);
    }
    double DistanceSquared(double x, double y) const {
        const double u = parameterOf(x, y);
        if (!(u > 0)) return squaredTo(m_start, x, y);
        if (u >= 1) return squaredTo(m_end, x, y);
        const double dx = x - (m_start.m_x + u * m_deltaX), dy = y - (m_start.m_y + u * m_deltaY);
        return dx * dx + dy * dy;
    }
    double DistanceSquared(JubVertex vertex) const { return DistanceSquared(vertex.m_x, vertex.m_y); }
    double Distance(double x, double y) const { return std::sqrt(DistanceSquared(x, y)); }
    double Distance(JubVertex vertex) const { return Distance(vertex.m_x, vertex.m_y); }

private:
    // Position of the foot of (x, y) along the segment; 0 for a zero-length segment.
    double parameterOf(double x, double y) const {
        const double length = m_deltaX * m_deltaX + m_deltaY * m_deltaY;
        if (length == 0) return 0;
        return ((x - m_start.m_x) * m_deltaX + (y - m_start.m_y) * m_deltaY) / length;
    }
    // An end point with a NaN coordinate is infinitely far.
    static double squaredTo(const JubVertex& v, double x, double y) {
        if (!v.isValid()) return std::numeric_limits<double>::infinity();
        const double dx = x - v.m_x, dy = y - v.m_y;
        return dx * dx + dy * dy;
    }

    JubVertex m_start;
    JubVertex m_end;
    double m_deltaX;
    double m_deltaY;
    double m_directionTo;
    double m_directionFrom;
};

}  // namespace JubLib

#pragma once
// Stand-in until the engine's geometry is built: the vertex and the segment intersection that the
// view's tile test and point-in-polygon test use.

#include <QtCore/QPointF>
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

    double m_x;
    double m_y;
};

enum IntersectType { NoIntersection = 0, BoundedIntersection = 1, UnboundedIntersection = 2 };

class JubLine {
public:
    JubLine(JubVertex start, JubVertex end)
        : m_start(start), m_end(end), m_deltaX(end.m_x - start.m_x), m_deltaY(end.m_y - start.m_y) {}
    JubLine(double x1, double y1, double x2, double y2) : JubLine(JubVertex(x1, y1), JubVertex(x2, y2)) {}

    JubVertex Start() const { return m_start; }
    JubVertex End() const { return m_end; }
    double DeltaX() const { return m_deltaX; }
    double DeltaY() const { return m_deltaY; }

    // BoundedIntersection when the segments meet with both parameters in 0 to 1, ends included,
    // point then on this segment; NoIntersection for parallel (or degenerate) segments,
    // UnboundedIntersection when the lines meet outside a segment; point is invalid in both.
    IntersectType intersect(const JubLine& other, JubVertex& point) const;

private:
    JubVertex m_start;
    JubVertex m_end;
    double m_deltaX;
    double m_deltaY;
};

}  // namespace JubLib

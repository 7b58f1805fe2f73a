#pragma once
// A ring of vertices (closed by repeating its first point) with the point-in-polygon test of the
// view's tile filter.

#include <vector>

#include "chartengine/render/jub_line.h"

namespace JubLib {

enum FillRule { OddEvenFill = 0, WindingFill = 1 };

class JubPolygon {
public:
    JubPolygon() = default;
    void clear() { m_points.clear(); }
    void push_back(JubVertex point) { m_points.push_back(point); }
    int count() const { return (int)m_points.size(); }
    const JubVertex& operator[](unsigned int index) const { return m_points[index]; }

    // Odd-even test along a ray from west of the polygon; a point on the outline is inside.
    // Fewer than 4 points contain nothing; WindingFill throws JubNotImplementedException
    // "Not supported!".
    bool containsPoint(JubVertex point, FillRule rule) const;

    std::vector<JubVertex> m_points;
};

}  // namespace JubLib

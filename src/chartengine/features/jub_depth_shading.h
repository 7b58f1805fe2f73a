#pragma once
// Depth bands with the brush that fills depth areas inside them.

#include <QtCore/QSharedPointer>
#include <QtGui/QBrush>
#include <vector>

#include "chartengine/features/jub_depth.h"

namespace JubLib {

typedef QSharedPointer<QBrush> QBrushPtr;

class JubDepthRangeShading {
public:
    JubDepthRangeShading() : m_brush(new QBrush()) {}
    JubDepthRangeShading(const JubDepthRange& range, const QBrush& brush)
        : m_range(range), m_brush(new QBrush(brush)) {}

    bool contains(JubDepth d) const { return m_range.contains(d); }
    void setBrush(const QBrush& brush) { m_brush.reset(new QBrush(brush)); }

    JubDepthRange m_range;
    QBrushPtr m_brush;  // never null
};

class JubDepthRangeShadings {
public:
    // Band by band: equal bounds and equal brushes (the brushes themselves, not the pointers).
    bool operator==(const JubDepthRangeShadings& other) const;
    bool operator!=(const JubDepthRangeShadings& other) const { return !(*this == other); }

    std::vector<JubDepthRangeShading> m_shadings;
};

}  // namespace JubLib

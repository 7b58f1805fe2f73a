#pragma once
// Stand-in until contour labels are built: the label placer a vector tile keeps, with its level
// count and a list of positions per level; a line gets its one label position at every level.

#include <QtCore/QList>
#include <QtCore/QSharedPointer>

#include "chartengine/render/jub_geometry.h"
#include "chartengine/render/jub_render_assets.h"

namespace JubLib {

class JubLineGeometry;

class JubContourLabel {
public:
    JubContourLabel() = default;
    // The placer's grid and spacing are not used until labels are placed.
    JubContourLabel(int /*gridSize*/, double /*deadspace*/, int /*chainsPerFeature*/, int /*labelsPerChain*/,
                    int /*distanceBetween*/, int overzoomLevels)
        : m_levelCount(overzoomLevels < 0 ? 1 : overzoomLevels + 1) {}

    void InitRenderPositions() {
        m_positions.clear();
        for (int i = 0; i < m_levelCount; i++)
            m_positions.append(JubRenderPositionVectorPtr(new QList<JubRenderPosition>));
    }
    void Add(JubLineGeometry& line) {
        const JubRenderPositionVectorPtr positions = line.GetRenderPositions();
        if (!positions) return;
        for (const JubRenderPositionVectorPtr& level : m_positions) level->append(*positions);
    }
    // Null for a level the placer does not hold.
    JubRenderPositionVectorPtr GetRenderPositions(int level) const {
        return level >= 0 && level < m_positions.size() ? m_positions[level] : JubRenderPositionVectorPtr();
    }
    int levelCount() const { return m_levelCount; }

private:
    int m_levelCount = 1;
    QList<JubRenderPositionVectorPtr> m_positions;
};

}  // namespace JubLib

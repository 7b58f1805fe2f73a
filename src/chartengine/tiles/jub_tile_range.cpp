/*
 * Steps through a rectangle of tiles row by row and tests tiles against it by shifting the range's
 * bounds up to the asked tile's level.
 */
#include "chartengine/tiles/jub_tile_range.h"

namespace JubLib {

JubTileId JubTileRange::Next(JubTileId lastTileId) const {
    const int x = lastTileId.GetX(true);
    if (x == m_maxX && lastTileId.GetY() == m_maxY) return JubTileId();
    if (x < m_maxX) return JubTileId(x + 1, lastTileId.GetY(), lastTileId.GetLevel());
    return JubTileId(m_minX, lastTileId.GetY() + 1, lastTileId.GetLevel());
}

bool JubTileRange::Includes(JubTileId tileId) {
    const int level = tileId.GetLevel();
    if (level > m_level) return false;
    // With columns 5 to 9 at level 4, a level 2 tile gives d 2 and must lie in columns 1 to 2.
    const int d = m_level - level;
    const int x = tileId.GetX(true), y = tileId.GetY();
    return JubShiftRight(m_minX, d) <= x && x <= JubShiftRight(m_maxX, d) && JubShiftRight(m_minY, d) <= y &&
           y <= JubShiftRight(m_maxY, d);
}

// Whole root units: the column divided by 2^level, rounded toward minus infinity.
int JubTileRange::MinRootX() {
    return JubShiftRight(m_minX, m_level);
}

int JubTileRange::MaxRootX() {
    return JubShiftRight(m_maxX, m_level);
}

}  // namespace JubLib

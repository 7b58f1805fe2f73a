#pragma once
// The area filter the tile indexes are searched with, and a rectangle of tiles at one level.

#include <QtCore/QPointF>

#include "chartengine/tiles/jub_tile_id.h"

namespace JubLib {

class JubTileFilterInterface {
public:
    // The tile touches the area and is not deeper than the filter allows: the indexes descend
    // into a node and return a tile only then.
    virtual bool Includes(JubTileId tileId) = 0;
    // West bound in whole root units: the westernmost world copy the area touches.
    virtual int MinRootX() = 0;
    // The area reaches west of root x 0.
    virtual bool DateLineCrossEtoW() const = 0;
    virtual int MaxRootX() = 0;
    // The area reaches east of root x 1.
    virtual bool DateLineCrossWtoE() const = 0;
    virtual int MaxLevel() = 0;
    // Centre of the area in root coordinates, rounded to float.
    virtual QPointF CenterRoot() = 0;
    virtual ~JubTileFilterInterface() = default;
};

// Columns and rows inclusive. The date-line flags and the centre are left to a derived filter.
class JubTileRange : public JubTileFilterInterface {
public:
    JubTileRange(int minX, int minY, int maxX, int maxY, int level)
        : m_minX(minX), m_minY(minY), m_maxX(maxX), m_maxY(maxY), m_level(level) {}

    int MinX() const { return m_minX; }
    int MinY() const { return m_minY; }
    int MaxX() const { return m_maxX; }
    int MaxY() const { return m_maxY; }
    int Level() const { return m_level; }

    JubTileId First() const { return JubTileId(m_minX, m_minY, m_level); }
    JubTileId Last() const { return JubTileId(m_maxX, m_maxY, m_level); }
    // Row by row, west to east; the invalid id after the last tile.
    JubTileId Next(JubTileId lastTileId) const;

    // Tiles of the range and their ancestors; nothing deeper than the range's level.
    bool Includes(JubTileId tileId) override;
    // The world copies of the first and last columns (floor of column / 2^level).
    int MinRootX() override;
    int MaxRootX() override;
    int MaxLevel() override { return m_level; }

protected:
    int m_minX;
    int m_minY;
    int m_maxX;
    int m_maxY;
    int m_level;
};

}  // namespace JubLib

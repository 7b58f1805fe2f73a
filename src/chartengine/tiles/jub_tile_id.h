#pragma once
// A tile of the Web Mercator quad tree: column, row and level. The column is stored as given; a
// column below 0 or at or above 2^level names the same column in the world copy west or east of
// the date line. Equality, ordering and hashing use the wrapped column (the same tile for caches),
// geometry uses the stored one (drawn in the neighbouring copy). Levels run 0 to 30; −1 marks the
// invalid id. Shifts and powers are defined for any level, so a level outside 0 to 30 gives
// meaningless but harmless results.

#include <stdint.h>

#include <QtCore/QHashFunctions>
#include <QtCore/QPointF>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtGui/QTransform>
#include <functional>
#include <vector>

#include "chartengine/files/jub_points.h"

namespace JubLib {

// 0 top-left (north-west), 1 top-right, 2 bottom-left, 3 bottom-right: bit 0 is the low bit of the
// child's column, bit 1 that of its row.
typedef int Quadrant;
enum JubQuandrant {
    JubQuandrant_TopLeft = 0,
    JubQuandrant_TopRight = 1,
    JubQuandrant_BottomLeft = 2,
    JubQuandrant_BottomRight = 3,
};
// The order in which children are visited everywhere in the engine.
extern const int JubQuandrants[4];

// v >> count, arithmetic, for every count: 31 and more leave only the sign.
inline int JubShiftRight(int v, int count) {
    if (count <= 0) return v;
    if (count >= 31) return v < 0 ? -1 : 0;
    return v >> count;
}

class JubTileFilterInterface;
typedef QSharedPointer<JubTileFilterInterface> JubTileFilterPtr;

class JubTileId {
public:
    // The invalid id (0, 0, −1).
    JubTileId() : m_x(0), m_y(0), m_level(-1) {}
    JubTileId(int x, int y, int level) : m_x(x), m_y(y), m_level(level) {}
    static JubTileId Root() { return JubTileId(0, 0, 0); }
    // The root tile of world copy x: −1 west of the date line, 1 east.
    static JubTileId Root(int x) { return JubTileId(x, 0, 0); }

    int GetX(bool normalize = false) const { return normalize ? normalizedCoord(m_x, m_level) : m_x; }
    int GetY() const { return m_y; }
    int GetLevel() const { return m_level; }
    void SetX(int value) { m_x = value; }
    void SetY(int value) { m_y = value; }
    void SetLevel(int value) { m_level = value; }
    bool isValid() const { return m_level >= 0; }

    // coord wrapped into 0 … 2^level − 1; levels outside 0 to 30 leave it as it is.
    static int normalizedCoord(int coord, int level);

    bool operator==(const JubTileId& other) const;
    bool operator!=(const JubTileId& other) const { return !(*this == other); }
    bool Equals(int x, int y, int level, bool normalize) const;
    // Level, then wrapped column, then row.
    bool operator<(const JubTileId& other) const;
    // (y << 16) ^ (wrapped x << 8) ^ level.
    uint32_t Hash() const;

    JubTileId Child(Quadrant quadrant) const;
    // Invalid for the root; the parent's column is wrapped.
    JubTileId Parent() const;
    // Throws JubException "Cannot find quadrant of root tile" at level 0 or less.
    Quadrant GetRootQuadrant() const;
    // The position inside the ancestor levelCount levels up, as though it were the root; throws
    // JubException "Invalid level adjustment" when levelCount exceeds the level.
    QSharedPointer<JubTileId> RelativeTileId(int levelCount) const;
    // True when targetTile lies inside this tile or is this tile.
    bool isChild(const JubTileId& targetTile) const;
    int LevelDifference(const JubTileId& other) const { return other.m_level - m_level; }
    // The root of the world copy that holds the tile.
    JubTileId GetRoot() const;

    // Edges in root coordinates, from the stored column.
    double Left() const;
    double Top() const;
    double Right() const;
    double Bottom() const;
    // Rounded to float.
    QPointF TopLeft() const;
    QPointF BottomRight() const;
    // A root point in the closed tile square.
    bool Contains(const JubTilePointF& point) const;
    // A point on a centre line goes to the north or west half.
    Quadrant GetQuadrant(JubTilePointF point) const;
    // Squared distance from a root point (taken as float) to the square; 0 inside or on it.
    double DistanceSqr(QPointF point) const;
    double DistanceSqrCenter(JubTileFilterPtr tileFilter) const;
    // Differences in float, squares summed in double.
    static double RootDistanceSqr(QPointF point1, QPointF point2);
    // Tile units (0 to 256) to root coordinates through the stored column, and root coordinates
    // to tile units through the wrapped one; both rounded to float.
    QPointF ToRoot(QPointF tilePoint) const;
    QPointF ToTile(QPointF rootPoint) const;
    // Strictly inside, for a point in tile units divided by 256.
    static bool isPointOnSubTile(qreal x, qreal y) { return x > 0 && x < 1 && y > 0 && y < 1; }
    // Fractions of this tile to Mercator metres.
    JubMMPointF LocationToMM(const JubTilePointF& location) const;
    // Throws JubNotImplementedException "Not implemented yet!".
    [[noreturn]] void GeographicalCoverage() const;

    // Units of this tile (1 across it) to units of targetTileId when that lies strictly inside
    // this tile; the identity otherwise. The translation uses this tile's stored column and the
    // target's wrapped one; with tileSize it is measured in tileSize units.
    QTransform GetTransform(const JubTileId& targetTileId) const;
    QTransform GetTransform(const JubTileId& targetTileId, int tileSize) const;

    // "(x, y) [level]" with the stored column, or with the wrapped one.
    QString ToString() const;
    QString ToStringNormalized() const;

    int m_x;
    int m_y;
    int m_level;
};

typedef QSharedPointer<JubTileId> TileIdPtr;
typedef QSharedPointer<std::vector<JubTileId>> JubTileIdVectorPtr;

// Over what equality compares, mixed: Qt's tables pick a slot by the low bits alone, where Hash()
// holds only the level, so that every tile of a level would share one run of slots.
inline size_t qHash(const JubTileId& id, size_t seed = 0) noexcept {
    return qHashMulti(seed, id.GetX(true), id.GetY(), id.GetLevel());
}

}  // namespace JubLib

template <>
struct std::hash<JubLib::JubTileId> {
    size_t operator()(const JubLib::JubTileId& id) const noexcept { return id.Hash(); }
};

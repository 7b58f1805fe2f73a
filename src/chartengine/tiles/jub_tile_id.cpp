/*
 * Does the arithmetic of the tile quad tree: wrapping columns, moving between levels, and
 * converting between tile, root and Mercator coordinates. Level n divides the root square into 2^n
 * columns and rows, so ancestors are found by shifting right and edges by dividing by 2^n.
 * Identity goes through the wrapped column and geometry mostly through the stored one, so a change
 * has to keep to the form its method uses. The methods share no state beyond the three numbers of
 * the id.
 */
#include "chartengine/tiles/jub_tile_id.h"

#include <cmath>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_single.h"
#include "chartengine/tiles/jub_tile_range.h"
#include "chartengine/tiles/web_mercator.h"

namespace JubLib {

const int JubQuandrants[4] = {0, 1, 2, 3};

namespace {

// v × 2^count in 64 bits (no undefined left shift of negative values).
int64_t scaled(int v, int count) {
    if (count <= 0) return v;
    // At 32 the product still fits 64 bits: the smallest int gives exactly −2^63.
    if (count > 32) count = 32;
    return (int64_t)v * ((int64_t)1 << count);
}

double pow2(int level) {
    return std::ldexp(1.0, level);
}

}  // namespace

int JubTileId::normalizedCoord(int coord, int level) {
    if (level < 0 || level > WebMercator::MaxLevel) return coord;
    const int n = 1 << level;
    if (coord >= 0) return coord % n;
    // The remainder of a negative number is negative or 0 in C++, hence the second step. At level
    // 3, −1 becomes −1 + 8 = 7, while −8 becomes 0 + 8 and needs the outer remainder to return to
    // 0.
    return ((coord % n) + n) % n;
}

bool JubTileId::operator==(const JubTileId& other) const {
    return GetX(true) == other.GetX(true) && m_y == other.m_y && m_level == other.m_level;
}

bool JubTileId::Equals(int x, int y, int level, bool normalize) const {
    const bool sameX = normalize ? normalizedCoord(x, level) == GetX(true) : x == m_x;
    return sameX && y == m_y && level == m_level;
}

// Agrees with operator==: ids that differ only by a whole world copy are equal here too, so
// ordered and hashed containers treat them as one key.
bool JubTileId::operator<(const JubTileId& other) const {
    if (m_level != other.m_level) return m_level < other.m_level;
    const int x = GetX(true), otherX = other.GetX(true);
    if (x != otherX) return x < otherX;
    return m_y < other.m_y;
}

uint32_t JubTileId::Hash() const {
    return ((uint32_t)m_y << 16) ^ ((uint32_t)GetX(true) << 8) ^ (uint32_t)m_level;
}

// The stored column is doubled unwrapped, so a child stays in its parent's world copy. Quadrant 3
// of (2, 1) at level 2 is (5, 3) at level 3.
JubTileId JubTileId::Child(Quadrant quadrant) const {
    // Unsigned, so that a column at the edge of the int range wraps instead of overflowing.
    return JubTileId((int)(2u * (unsigned)m_x + (unsigned)(quadrant & 1)),
                     (int)(2u * (unsigned)m_y + (unsigned)((quadrant >> 1) & 1)), m_level + 1);
}

JubTileId JubTileId::Parent() const {
    if (m_level <= 0) return JubTileId();
    return JubTileId(GetX(true) >> 1, m_y >> 1, m_level - 1);
}

Quadrant JubTileId::GetRootQuadrant() const {
    if (m_level <= 0) throw JubException("Cannot find quadrant of root tile");
    return JubShiftRight(m_x, m_level - 1) + 2 * JubShiftRight(m_y, m_level - 1);
}

QSharedPointer<JubTileId> JubTileId::RelativeTileId(int levelCount) const {
    const int newLevel = m_level - levelCount;
    if (newLevel < 0) throw JubException("Invalid level adjustment");
    // Keeps the low newLevel bits, which give the place inside the ancestor. Two levels up from
    // level 5 the mask is 7, and column 21 becomes 5. From 31 on all bits are kept, as the shift
    // would no longer fit.
    const int mask = newLevel >= 31 ? -1 : (int)((1u << newLevel) - 1u);
    return QSharedPointer<JubTileId>::create(m_x & mask, m_y & mask, newLevel);
}

bool JubTileId::isChild(const JubTileId& targetTile) const {
    const int d = targetTile.m_level - m_level;
    if (d < 0) return false;
    // Shifting by the level difference gives the target's ancestor at this level. For (5, 2) at
    // level 3 and this tile (1, 0) at level 1, 5 >> 2 is 1 and 2 >> 2 is 0, so it lies inside.
    return JubShiftRight(targetTile.GetX(true), d) == GetX(true) && JubShiftRight(targetTile.m_y, d) == m_y;
}

JubTileId JubTileId::GetRoot() const {
    // The arithmetic shift rounds down, so at level 3 column −1 gives copy −1 and column 9 gives
    // copy 1.
    return JubTileId(JubShiftRight(m_x, m_level), JubShiftRight(m_y, m_level), 0);
}

double JubTileId::Left() const {
    return m_x / pow2(m_level);
}

double JubTileId::Top() const {
    return m_y / pow2(m_level);
}

double JubTileId::Right() const {
    return ((double)m_x + 1) / pow2(m_level);
}

double JubTileId::Bottom() const {
    return ((double)m_y + 1) / pow2(m_level);
}

QPointF JubTileId::TopLeft() const {
    return JubSinglePoint(Left(), Top());
}

QPointF JubTileId::BottomRight() const {
    return JubSinglePoint(Right(), Bottom());
}

bool JubTileId::Contains(const JubTilePointF& point) const {
    return Left() <= point.x && point.x <= Right() && Top() <= point.y && point.y <= Bottom();
}

Quadrant JubTileId::GetQuadrant(JubTilePointF point) const {
    const double n = pow2(m_level);
    // The middle of the tile in root coordinates: column 1 at level 1 gives (3 / 2) / 2 = 0.75.
    const double cx = ((2.0 * m_x + 1) / n) / 2;
    const double cy = ((2.0 * m_y + 1) / n) / 2;
    return (point.y > cy ? 2 : 0) + (point.x > cx ? 1 : 0);
}

double JubTileId::DistanceSqr(QPointF point) const {
    const double x = (float)point.x(), y = (float)point.y();
    const double left = Left(), right = Right(), top = Top(), bottom = Bottom();
    double dx = 0, dy = 0;
    if (x < left) {
        dx = left - x;
    } else if (x > right) {
        dx = x - right;
    }
    if (y < top) {
        dy = top - y;
    } else if (y > bottom) {
        dy = y - bottom;
    }
    // An axis on which the point lies within the tile's span adds 0. For the root tile, (1.3, 1.4)
    // gives about 0.09 + 0.16 = 0.25.
    return dx * dx + dy * dy;
}

double JubTileId::DistanceSqrCenter(JubTileFilterPtr tileFilter) const {
    return DistanceSqr(tileFilter->CenterRoot());
}

double JubTileId::RootDistanceSqr(QPointF point1, QPointF point2) {
    const float dx = (float)point1.x() - (float)point2.x();
    const float dy = (float)point1.y() - (float)point2.y();
    return (double)dx * dx + (double)dy * dy;
}

QPointF JubTileId::ToRoot(QPointF tilePoint) const {
    const double n = pow2(m_level);
    return JubSinglePoint((m_x + tilePoint.x() / 256) / n, (m_y + tilePoint.y() / 256) / n);
}

// Undoes ToRoot only when the stored column is already wrapped; for a tile in a neighbouring world
// copy, rootPoint has to be given in the home copy.
QPointF JubTileId::ToTile(QPointF rootPoint) const {
    const double n = pow2(m_level);
    return JubSinglePoint((n * rootPoint.x() - GetX(true)) * 256, (n * rootPoint.y() - m_y) * 256);
}

JubMMPointF JubTileId::LocationToMM(const JubTilePointF& location) const {
    const double tileSize = WebMercator::ec / pow2(m_level);
    JubMMPointF mm;
    mm.x = tileSize * (m_x + location.x) - WebMercator::halfEC;
    // Rows grow southwards but Mercator y grows northwards, hence the subtraction. The root tile's
    // top-left corner gives (−halfEC, halfEC).
    mm.y = WebMercator::halfEC - tileSize * (m_y + location.y);
    return mm;
}

void JubTileId::GeographicalCoverage() const {
    throw JubNotImplementedException("Not implemented yet!");
}

QTransform JubTileId::GetTransform(const JubTileId& targetTileId) const {
    return GetTransform(targetTileId, 1);
}

QTransform JubTileId::GetTransform(const JubTileId& targetTileId, int tileSize) const {
    QTransform transform;
    const int d = targetTileId.m_level - m_level;
    if (d < 0 || !isChild(targetTileId) || targetTileId == *this) return transform;
    // Both columns wrapped, as isChild compares them: a tile of a world copy maps onto its own place.
    const double tx = (double)(scaled(GetX(true), d) - targetTileId.GetX(true)) * tileSize;
    const double ty = (double)(scaled(m_y, d) - targetTileId.m_y) * tileSize;
    transform.translate((float)tx, (float)ty);
    // A point is scaled first and then moved, so the translation counts in target tiles. From (1,
    // 0) at level 1 to (5, 2) at level 3 the scale is 4 and the shift (−1, −2): the point (0.25,
    // 0.5), the target's corner, lands on (0, 0).
    transform.scale((float)pow2(d), (float)pow2(d));
    return transform;
}

QString JubTileId::ToString() const {
    return QString("(%1, %2) [%3]").arg(m_x).arg(m_y).arg(m_level);
}

QString JubTileId::ToStringNormalized() const {
    return QString("(%1, %2) [%3]").arg(GetX(true)).arg(m_y).arg(m_level);
}

}  // namespace JubLib

// Tile ids: wrapping of the column at the date line, tree navigation, geometry in root
// coordinates, transforms into descendants, texts, hashing and order; tile ranges; and the tile of a
// point found by descending quadrants against the published slippy-map tile formulas.
#include <gtest/gtest.h>

#include <QtCore/QCache>
#include <QtCore/QHash>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <unordered_set>

#include "chart_test_util.h"
#include "chartengine/tiles/jub_tile_range.h"
#include "chartengine/tiles/web_mercator.h"

using namespace JubLib;
using chart_test::thrownText;

namespace {

// Tile ids and tile ranges are checked mostly through tables of small cases whose results can be
// worked out by hand. A tile keeps the column it was given, which may lie in a world copy west or
// east of the main world, and the cases pin down which operations use that stored column and which
// wrap it into 0 to 2^level - 1. Comparison, hashing and parents wrap, while edges, children and
// roots keep the copy. Id is the plain triple the tables are written in; id() turns it into a tile
// and expectId compares a tile with it. The last test descends quadrant by quadrant and compares
// each level with an independent formula.
struct Id {
    int x, y, level;
};

JubTileId id(Id i) {
    return JubTileId(i.x, i.y, i.level);
}

// The column is compared as stored, since GetX() without an argument does not wrap. Columns -1 and
// 7 at level 3 are equal tiles, yet would differ here.
void expectId(const JubTileId& t, Id want) {
    EXPECT_EQ(t.GetX(), want.x);
    EXPECT_EQ(t.GetY(), want.y);
    EXPECT_EQ(t.GetLevel(), want.level);
}

TEST(JubTileId, WrappedColumn) {
    // The wrapped column is the remainder modulo 2^level and never negative for levels 0 to 30: -9
    // at level 3 gives -9 + 16 = 7, and INT32_MIN at level 30 is exactly -2 worlds, so 0. At
    // levels -1 and 31 the column comes back unchanged.
    const struct {
        int x, level, wrapped;
    } cases[] = {
        {-1, 3, 7},
        {8, 3, 0},
        {15, 3, 7},
        {-9, 3, 7},
        {-8, 3, 0},
        {-1, 0, 0},
        {5, 0, 0},
        {3, 2, 3},
        {INT32_MIN, 30, 0},
        {INT32_MAX, 30, (1 << 30) - 1},
        {-1, 30, (1 << 30) - 1},
        {7, -1, 7},
        {-5, -1, -5},
        {9, 31, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JubTileId::normalizedCoord(c.x, c.level), c.wrapped) << c.x << " @" << c.level;
        EXPECT_EQ(JubTileId(c.x, 0, c.level).GetX(true), c.wrapped);
        // The constructor must not wrap; the column is wrapped only when asked for.
        EXPECT_EQ(JubTileId(c.x, 0, c.level).GetX(false), c.x);
    }
}

TEST(JubTileId, EqualityOrderAndHashUseTheWrappedColumn) {
    // The pair (2, 1) and (1, 2) catches a comparison that mixes up column and row, and the level
    // -1 pair shows that invalid tiles still compare.
    const struct {
        Id a, b;
        bool equal;
    } cases[] = {
        {{-1, 0, 0}, {0, 0, 0}, true},  {{1, 0, 0}, {0, 0, 0}, true},  {{-1, 5, 3}, {7, 5, 3}, true},
        {{8, 2, 3}, {0, 2, 3}, true},   {{1, 2, 3}, {1, 3, 3}, false}, {{1, 2, 3}, {1, 2, 4}, false},
        {{0, 0, -1}, {0, 0, -1}, true}, {{2, 1, 2}, {1, 2, 2}, false},
    };
    for (const auto& c : cases) {
        const JubTileId a = id(c.a), b = id(c.b);
        EXPECT_EQ(a == b, c.equal) << a.ToString().toStdString() << " " << b.ToString().toStdString();
        EXPECT_EQ(a != b, !c.equal);
        // Equivalent under the order exactly when equal.
        EXPECT_EQ(!(a < b) && !(b < a), c.equal);
        // Hashes are compared for equal tiles only, because unequal tiles may share one.
        if (c.equal) {
            EXPECT_EQ(a.Hash(), b.Hash());
            EXPECT_EQ(qHash(a), qHash(b));
            EXPECT_EQ(std::hash<JubTileId>()(a), std::hash<JubTileId>()(b));
        }
    }
    // The last argument chooses wrapping: with true, columns 7 and 15 both match a stored -1 at
    // level 3, with false only -1 itself does. The level has to agree either way.
    EXPECT_TRUE(JubTileId(-1, 5, 3).Equals(7, 5, 3, true));
    EXPECT_FALSE(JubTileId(-1, 5, 3).Equals(7, 5, 3, false));
    EXPECT_TRUE(JubTileId(-1, 5, 3).Equals(-1, 5, 3, false));
    EXPECT_TRUE(JubTileId(-1, 5, 3).Equals(15, 5, 3, true));
    EXPECT_FALSE(JubTileId(-1, 5, 3).Equals(7, 5, 2, true));

    // The row goes in from bit 16, the column from bit 8 and the level in the low bits, so (3, 5,
    // 4) hashes to 0x50304. Below, column -1 at level 4 goes in as 15.
    EXPECT_EQ(JubTileId(3, 5, 4).Hash(), (5u << 16) ^ (3u << 8) ^ 4u);
    EXPECT_EQ(JubTileId(-1, 5, 4).Hash(), (5u << 16) ^ (15u << 8) ^ 4u);
}

TEST(JubTileId, OrderIsLevelThenWrappedColumnThenRow) {
    // Listed in ascending order.
    const Id ordered[] = {{0, 0, -1}, {0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {-1, 1, 1},
                          {0, 0, 2},  {0, 3, 2}, {1, 0, 2}, {5, 2, 2}, {3, 3, 2}};
    std::map<JubTileId, int> keyed;
    // Each pair is tried both ways round and each tile against itself, where "less" must be false.
    // A std::map relies on such a strict order.
    for (size_t i = 0; i < std::size(ordered); i++) {
        for (size_t j = 0; j < std::size(ordered); j++) {
            EXPECT_EQ(id(ordered[i]) < id(ordered[j]), i < j) << i << " " << j;
        }
        keyed[id(ordered[i])] = (int)i;
    }
    // No two of the listed tiles were merged under one key.
    EXPECT_EQ(keyed.size(), std::size(ordered));
    // A world copy's tile finds the main world's entry.
    EXPECT_EQ(keyed.at(JubTileId(-3, 2, 2)), 8);
    // QHash looks up through qHash and ==, so both must wrap: column 6 at level 2 is column 2.
    QHash<JubTileId, int> hashed;
    hashed.insert(JubTileId(6, 1, 2), 1);
    EXPECT_EQ(hashed.value(JubTileId(2, 1, 2)), 1);
    std::unordered_set<JubTileId> set{JubTileId(-1, 0, 0)};
    EXPECT_EQ(set.count(JubTileId::Root()), 1u);
}

// Qt's tables find a tile under any id equal to it (a column of a world copy wrapped), and the tiles
// of one level do not crowd into one run of a table's slots.
TEST(JubTileId, HashesAsTilesCompareAndSpreadOverSlots) {
    const struct {
        JubTileId a, b;
    } same[] = {{JubTileId(-1, 3, 2), JubTileId(3, 3, 2)},
                {JubTileId(9, 5, 3), JubTileId(1, 5, 3)},
                {JubTileId(0, 0, 0), JubTileId(1, 0, 0)},
                {JubTileId(7, 2, 5), JubTileId(7, 2, 5)}};
    for (const auto& c : same) {
        ASSERT_TRUE(c.a == c.b) << c.a.ToString().toStdString();
        // Equal keys must agree under a seed other than zero too, as Qt's tables pass one in.
        EXPECT_EQ(qHash(c.a, 17), qHash(c.b, 17))
            << c.a.ToString().toStdString();
        // The cache owns the int given to it and deletes it. Each pair gets a new cache, so a hit
        // can only come from c.a.
        QCache<JubTileId, int> cache;
        cache.insert(c.a, new int(1));
        EXPECT_TRUE(cache.contains(c.b)) << c.a.ToString().toStdString();
    }
    EXPECT_FALSE(JubTileId(1, 3, 2) == JubTileId(1, 3, 3));
    // A table of 128 slots: the 64 tiles of level 3 take many of them, not the one a level's hash
    // without the column and row in its low bits gives them all.
    std::set<size_t> slots;
    // The mask 127 keeps the low seven bits of the hash, the slot in a table of 128.
    for (int x = 0; x < 8; x++)
        for (int y = 0; y < 8; y++) slots.insert(qHash(JubTileId(x, y, 3), 0) & 127);
    // Some tiles may share a slot, but the 64 tiles have to spread over more than half as many
    // slots.
    EXPECT_GT(slots.size(), 32u);
}

TEST(JubTileId, ChildrenParentsAndRoots) {
    // Quadrants count left to right, then top to bottom, so the child's column is 2x plus the low
    // bit and its row 2y plus the high bit. Quadrant 1 of (3, 2) is (7, 4), and quadrant 2 of (-1,
    // 5) is (-2, 11), still in the western copy.
    const struct {
        Id tile;
        int quadrant;
        Id child;
    } children[] = {
        {{0, 0, 0}, 3, {1, 1, 1}}, {{0, 0, 0}, 0, {0, 0, 1}}, {{-1, 0, 0}, 1, {-1, 0, 1}},
        {{1, 0, 0}, 2, {2, 1, 1}}, {{3, 2, 2}, 1, {7, 4, 3}}, {{-1, 5, 3}, 2, {-2, 11, 4}},
    };
    for (const auto& c : children) {
        const JubTileId child = id(c.tile).Child(c.quadrant);
        expectId(child, c.child);
        // The parent's column is wrapped, so a world copy's child has a main-world parent.
        EXPECT_EQ(child.Parent(), id(c.tile));
        // The == above cannot tell world copies apart, so the stored column is checked too. Column
        // -2 at level 4 wraps to 14 and halves to 7, not to -1.
        EXPECT_EQ(child.Parent().GetX(), id(c.tile).GetX(true));
        EXPECT_TRUE(id(c.tile).isChild(child));
        EXPECT_FALSE(child.isChild(id(c.tile)));
        // The difference is positive when the argument is the deeper tile.
        EXPECT_EQ(id(c.tile).LevelDifference(child), 1);
    }
    expectId(JubTileId(-1, 5, 3).Parent(), {3, 2, 2});
    // Going up from the root gives level -1, which isValid rejects.
    expectId(JubTileId(0, 0, 0).Parent(), {0, 0, -1});
    EXPECT_FALSE(JubTileId(0, 0, 0).Parent().isValid());
    expectId(JubTileId::Root(-1), {-1, 0, 0});

    // GetRoot keeps the world copy, unlike Parent: it divides the column by 2^level and rounds
    // down. Column -9 at level 3 lies in copy -2, where rounding toward zero would give -1.
    const struct {
        Id tile, root;
    } roots[] = {{{5, 3, 3}, {0, 0, 0}},
                 {{-1, 3, 3}, {-1, 0, 0}},
                 {{8, 3, 3}, {1, 0, 0}},
                 {{-9, 0, 3}, {-2, 0, 0}},
                 {{0, 0, 0}, {0, 0, 0}},
                 {{-1, 0, 0}, {-1, 0, 0}},
                 {{(1 << 30) + 5, 0, 30}, {1, 0, 0}}};
    for (const auto& c : roots) expectId(id(c.tile).GetRoot(), c.root);
}

TEST(JubTileId, InsideAndOutside) {
    // A tile counts as its own child, and descendants of any depth belong. (7, 11) at level 4
    // shifts down by two levels to (1, 2), while column 8 shifts to 2 and falls outside.
    const JubTileId t(1, 2, 2);
    EXPECT_TRUE(t.isChild(t));
    EXPECT_TRUE(t.isChild(JubTileId(2, 4, 3)));
    EXPECT_TRUE(t.isChild(JubTileId(7, 11, 4)));
    EXPECT_TRUE(t.isChild(JubTileId(-9, 11, 4)));  // column 7 of the western copy
    EXPECT_FALSE(t.isChild(JubTileId(8, 11, 4)));
    EXPECT_FALSE(t.isChild(JubTileId(0, 1, 1)));
    EXPECT_TRUE(JubTileId::Root().isChild(JubTileId(123, 77, 20)));
    // Rows do not wrap: column 1 at level 0 becomes 0, but row 1 stays outside the root.
    EXPECT_FALSE(JubTileId::Root().isChild(JubTileId(1, 1, 0)));
}

TEST(JubTileId, RootQuadrantAndRelativeIds) {
    // The root quadrant comes from the top bits of column and row. At level 3, column 5 is 101 and
    // row 3 is 011, giving 1 + 2 * 0 = 1.
    EXPECT_EQ(JubTileId(5, 3, 3).GetRootQuadrant(), 1);
    EXPECT_EQ(JubTileId(1, 1, 1).GetRootQuadrant(), 3);
    EXPECT_EQ(JubTileId(0, 7, 3).GetRootQuadrant(), 2);
    EXPECT_EQ(thrownText([] { JubTileId::Root().GetRootQuadrant(); }), "Cannot find quadrant of root tile");
    EXPECT_EQ(thrownText([] { JubTileId().GetRootQuadrant(); }), "Cannot find quadrant of root tile");

    // A relative id drops the given number of top levels and keeps the low bits of column and row.
    // For (13, 6, 4) and 2 levels, 1101 becomes 01 and 0110 becomes 10, so (1, 2, 2). A negative
    // column is wrapped first.
    const struct {
        Id tile;
        int levels;
        Id relative;
    } cases[] = {{{5, 3, 3}, 1, {1, 3, 2}},
                 {{5, 3, 3}, 3, {0, 0, 0}},
                 {{5, 3, 3}, 0, {5, 3, 3}},
                 {{13, 6, 4}, 2, {1, 2, 2}},
                 {{-1, 5, 3}, 1, {3, 1, 2}}};
    for (const auto& c : cases) expectId(*id(c.tile).RelativeTileId(c.levels), c.relative);
    // Dropping all levels leaves the root, as in the second case; one more is refused.
    EXPECT_EQ(thrownText([] { JubTileId(5, 3, 3).RelativeTileId(4); }), "Invalid level adjustment");

    // Walking down by root quadrant and relative id finds the tile again.
    const JubTileId deep(1234, 567, 12);
    JubTileId at = JubTileId::Root();
    // Each turn reads the topmost quadrant still left and then drops it, so the quadrants come out
    // in the order a descent from the root needs. The loop ends at level 0, where GetRootQuadrant
    // would throw.
    for (TileIdPtr rest = TileIdPtr::create(deep); rest->GetLevel() > 0; rest = rest->RelativeTileId(1)) {
        at = at.Child(rest->GetRootQuadrant());
    }
    EXPECT_EQ(at, deep);
}

TEST(JubTileId, EdgesUseTheStoredColumn) {
    // An edge is the stored column or row divided by 2^level, so column -1 at level 2 starts at
    // -0.25 and column 4 at 1, past the main world. Division by a power of two is exact, which
    // allows comparison without a tolerance.
    const struct {
        Id tile;
        double left, top, right, bottom;
    } cases[] = {
        {{0, 0, 0}, 0, 0, 1, 1},       {{1, 1, 1}, 0.5, 0.5, 1, 1},
        {{-1, 0, 0}, -1, 0, 0, 1},     {{-1, 2, 2}, -0.25, 0.5, 0, 0.75},
        {{4, 0, 2}, 1, 0, 1.25, 0.25}, {{3, 5, 3}, 0.375, 0.625, 0.5, 0.75},
    };
    for (const auto& c : cases) {
        const JubTileId t = id(c.tile);
        EXPECT_EQ(t.Left(), c.left);
        EXPECT_EQ(t.Top(), c.top);
        EXPECT_EQ(t.Right(), c.right);
        EXPECT_EQ(t.Bottom(), c.bottom);
        EXPECT_EQ(t.TopLeft(), QPointF(c.left, c.top));
        EXPECT_EQ(t.BottomRight(), QPointF(c.right, c.bottom));
        // Closed square: edges and corners belong to it.
        for (double x : {c.left, c.right, (c.left + c.right) / 2}) {
            for (double y : {c.top, c.bottom}) {
                EXPECT_TRUE(t.Contains(JubTilePointF{x, y}));
                EXPECT_EQ(t.DistanceSqr(QPointF(x, y)), 0);
            }
        }
        // Contains has no tolerance: a point 1e-9 past an edge is already outside.
        EXPECT_FALSE(t.Contains(JubTilePointF{c.right + 1e-9, c.top}));
        EXPECT_FALSE(t.Contains(JubTilePointF{c.left, c.top - 1e-9}));
    }
    // A tile's corners round to float.
    const JubTileId fine((1 << 25) - 1, 0, 26);
    // The left edge, (2^25 - 1) / 2^26, needs 25 significant bits and a float holds 24, so TopLeft
    // gives 0.5 while Left() keeps the exact value.
    EXPECT_NE(fine.TopLeft().x(), fine.Left());
    EXPECT_EQ(fine.TopLeft().x(), (double)(float)fine.Left());
    EXPECT_EQ(JubTileId(3, 0, 2).TopLeft().x(), 0.75);
}

TEST(JubTileId, QuadrantsAndDistances) {
    const JubTileId t(1, 1, 1);  // root square (0.5 .. 1, 0.5 .. 1), centre (0.75, 0.75)
    // The right half adds 1 and the lower half adds 2. A point exactly on a centre line goes to
    // the left or upper side, so the centre itself is in quadrant 0.
    const struct {
        double x, y;
        int quadrant;
    } quadrants[] = {{0.6, 0.6, 0},   {0.9, 0.6, 1},   {0.6, 0.9, 2},  {0.9, 0.9, 3},
                     {0.75, 0.75, 0}, {0.76, 0.75, 1}, {0.75, 0.76, 2}};
    for (const auto& q : quadrants)
        EXPECT_EQ(t.GetQuadrant(JubTilePointF{q.x, q.y}), q.quadrant) << q.x << "," << q.y;
    // The stored column counts here: this tile spans -0.5 to 0, and -0.1 lies right of its centre
    // at -0.25.
    EXPECT_EQ(JubTileId(-1, 0, 1).GetQuadrant(JubTilePointF{-0.1, 0.1}), 1);

    // Only the axes on which the point lies outside add to the distance: (0.25, 0.75) is 0.25 away
    // in x alone, while (1.25, 1.5) gives 0.25² + 0.5² = 0.3125.
    const struct {
        double x, y, d2;
    } distances[] = {{0.25, 0.75, 0.0625},
                     {1.5, 0.75, 0.25},
                     {0.75, 0.25, 0.0625},
                     {0.25, 0.25, 0.125},
                     {1.25, 1.5, 0.3125}};
    for (const auto& d : distances) EXPECT_DOUBLE_EQ(t.DistanceSqr(QPointF(d.x, d.y)), d.d2);
    // The point is taken as float.
    EXPECT_EQ(JubTileId(0, 0, 0).DistanceSqr(QPointF(1.0 + 1e-12, 0.5)), 0);
    EXPECT_EQ(JubTileId::RootDistanceSqr(QPointF(0.25, 0.5), QPointF(1.0, 0.0)), 0.5625 + 0.25);
    // These points are rounded to float as well, and a float cannot hold the 1e-12 beside 0.5.
    const double tiny = JubTileId::RootDistanceSqr(QPointF(0.5 + 1e-12, 0), QPointF(0.5, 0));
    EXPECT_EQ(tiny, 0);
}

TEST(JubTileId, TileUnitsAndMercator) {
    const JubTileId t(-1, 2, 2);
    // A tile is 256 units wide. At level 2 it covers a quarter of the root, so 128 units add 0.125
    // to the left edge at -0.25.
    EXPECT_EQ(t.ToRoot(QPointF(0, 0)), QPointF(-0.25, 0.5));
    EXPECT_EQ(t.ToRoot(QPointF(128, 256)), QPointF(-0.125, 0.75));
    // ToTile wraps the column: the western copy's point measured in the main-world tile 3.
    EXPECT_EQ(t.ToTile(QPointF(0.875, 0.625)), QPointF(128, 128));
    // The way there and back is closed for a main-world tile; in a world copy ToRoot uses the
    // stored column but ToTile the wrapped one.
    EXPECT_EQ(JubTileId(2, 1, 2).ToTile(JubTileId(2, 1, 2).ToRoot(QPointF(77, 13))), QPointF(77, 13));

    // Points on the border are outside here, in contrast to Contains, which takes in the edges.
    const struct {
        qreal x, y;
        bool inside;
    } sub[] = {{0.5, 0.5, true}, {0, 0.5, false}, {1, 0.5, false}, {0.5, 1, false}, {1e-9, 0.999, true}};
    for (const auto& s : sub) EXPECT_EQ(JubTileId::isPointOnSubTile(s.x, s.y), s.inside);

    const double ec = WebMercator::ec, half = WebMercator::halfEC;
    // The fractions are measured within the tile and y turns from downward to northward. The
    // centre of (3, 1, 2) is at 3.5 / 4 = 0.875 of the root's width, so 0.375 of ec east of the
    // middle, and at 1.5 / 4 of its height, so 0.125 north.
    const struct {
        Id tile;
        double fx, fy, mx, my;
    } mm[] = {{{0, 0, 0}, 0.5, 0.5, 0, 0},
              {{0, 0, 0}, 0, 0, -half, half},
              {{1, 1, 1}, 1, 1, half, -half},
              {{-1, 0, 1}, 0, 0, -half - ec / 2, half},
              {{3, 1, 2}, 0.5, 0.5, ec * 0.375, ec * 0.125}};
    for (const auto& m : mm) {
        const JubMMPointF p = id(m.tile).LocationToMM(JubTilePointF{m.fx, m.fy});
        EXPECT_NEAR(p.x, m.mx, 1e-6);
        EXPECT_NEAR(p.y, m.my, 1e-6);
    }
}

TEST(JubTileId, TransformsIntoDescendants) {
    // From (0, 0, 0) to (1, 1, 1): translate (−1, −1), scale 2.
    const QTransform toChild = JubTileId::Root().GetTransform(JubTileId(1, 1, 1));
    EXPECT_EQ(toChild.map(QPointF(0.5, 0.5)), QPointF(0, 0));
    EXPECT_EQ(toChild.map(QPointF(1, 1)), QPointF(1, 1));
    EXPECT_EQ(toChild.m11(), 2);
    // The offset is counted in descendant tiles and applied after the scale; otherwise dx would be
    // -2.
    EXPECT_EQ(toChild.dx(), -1);

    // A point is scaled by 2 for each level between the tiles and moved back by the descendant's
    // offset. From (1, 2, 2) to (7, 11, 4) the scale is 4 and the offset 7 - 1 * 4 = 3 tiles, so
    // 192 gives 192 * 4 - 3 * 256 = 0.
    const struct {
        Id from, to;
        int tileSize;
        double px, py, qx, qy;
    } cases[] = {
        {{0, 0, 0}, {1, 1, 1}, 1, 0.5, 0.5, 0, 0},
        {{1, 2, 2}, {7, 11, 4}, 1, 0.75, 0.75, 0, 0},
        {{1, 2, 2}, {7, 11, 4}, 256, 192, 192, 0, 0},
        {{1, 2, 2}, {6, 8, 4}, 256, 0, 0, -512, 0},
        // A tile and its descendant in world copies, either one or both: the same place in the tile.
        {{-1, 0, 1}, {-1, 1, 2}, 1, 0.5, 0.5, 0, 0},
        {{-1, 0, 1}, {3, 1, 2}, 1, 0.5, 0.5, 0, 0},
        {{1, 0, 1}, {-1, 1, 2}, 256, 192, 192, 128, 128},
        {{0, 0, 0}, {-1, 0, 1}, 1, 0.5, 0.5, 0, 1},
        {{-1, 0, 0}, {2, 1, 1}, 1, 0.5, 0.5, 1, 0},
    };
    for (const auto& c : cases) {
        const QTransform t = id(c.from).GetTransform(id(c.to), c.tileSize);
        const QPointF q = t.map(QPointF(c.px, c.py));
        EXPECT_DOUBLE_EQ(q.x(), c.qx)
            << id(c.from).ToString().toStdString() << " " << id(c.to).ToString().toStdString();
        EXPECT_DOUBLE_EQ(q.y(), c.qy);
    }
    // Itself, an ancestor, or a tile outside: the identity.
    const JubTileId t(1, 2, 2);
    // Column 5 at level 2 wraps to 1, so it is the tile itself. A true descendant scales by at
    // least 2, so the identity cannot be mistaken for one.
    for (const JubTileId& other :
         {t, JubTileId(5, 2, 2), JubTileId(0, 1, 1), JubTileId(8, 11, 4), JubTileId()}) {
        EXPECT_TRUE(t.GetTransform(other).isIdentity()) << other.ToString().toStdString();
    }
}

TEST(JubTileId, TextsAndUnprovided) {
    // ToString shows the stored column and ToStringNormalized the wrapped one, here -1 + 16 = 15.
    EXPECT_EQ(JubTileId(-1, 5, 4).ToString(), "(-1, 5) [4]");
    EXPECT_EQ(JubTileId(-1, 5, 4).ToStringNormalized(), "(15, 5) [4]");
    EXPECT_EQ(JubTileId().ToString(), "(0, 0) [-1]");
    EXPECT_EQ(JubTileId(123456, 7, 20).ToString(), "(123456, 7) [20]");
    // The message is checked along with the type, and returning without an exception reaches FAIL.
    try {
        JubTileId().GeographicalCoverage();
        FAIL();
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Not implemented yet!");
    }
}

// A concrete range: the date-line flags and centre are left to derived filters.
class Range : public JubTileRange {
public:
    using JubTileRange::JubTileRange;
    // A range keeps its columns unwrapped, so one below 0 lies west of the main world and one from
    // 2^level on lies east of it.
    bool DateLineCrossEtoW() const override { return m_minX < 0; }
    bool DateLineCrossWtoE() const override { return m_maxX >= (1 << m_level); }
    QPointF CenterRoot() override { return QPointF(0.5, 0.5); }
};

TEST(JubTileRange, WalksRowByRow) {
    // The arguments are the least column and row, then the greatest column and row, then the
    // level. Next gives an invalid tile after the last one, which ends the walk.
    const Range range(0, 0, 1, 1, 1);
    std::vector<JubTileId> walked;
    for (JubTileId t = range.First(); t.isValid(); t = range.Next(t)) walked.push_back(t);
    ASSERT_EQ(walked.size(), 4u);
    expectId(walked[0], {0, 0, 1});
    expectId(walked[1], {1, 0, 1});
    expectId(walked[2], {0, 1, 1});
    expectId(walked[3], {1, 1, 1});
    expectId(range.Last(), {1, 1, 1});

    // Three columns by two rows: the fourth tile is back at column 2, one row down.
    const Range wide(2, 5, 4, 6, 3);
    std::vector<JubTileId> all;
    for (JubTileId t = wide.First(); t.isValid(); t = wide.Next(t)) all.push_back(t);
    ASSERT_EQ(all.size(), 6u);
    expectId(all[3], {2, 6, 3});
}

TEST(JubTileRange, IncludesTheRangeAndItsAncestors) {
    Range range(2, 5, 4, 6, 3);
    EXPECT_EQ(range.MaxLevel(), 3);
    // An ancestor is included when it covers part of the range. Columns 2 to 4 and rows 5 to 6 at
    // level 3 become columns 1 to 2 and rows 2 to 3 at level 2. Column -4 wraps to 4 and counts,
    // while tiles deeper than the range do not.
    const struct {
        Id tile;
        bool included;
    } cases[] = {
        {{0, 0, 0}, true},  {{0, 1, 1}, true},   {{1, 1, 1}, true},   {{0, 0, 1}, false}, {{0, 2, 2}, false},
        {{1, 2, 2}, true},  {{1, 3, 2}, true},   {{2, 2, 2}, true},   {{3, 2, 2}, false}, {{0, 3, 2}, false},
        {{2, 5, 3}, true},  {{4, 6, 3}, true},   {{5, 6, 3}, false},  {{1, 5, 3}, false}, {{3, 4, 3}, false},
        {{-4, 5, 3}, true}, {{4, 10, 4}, false}, {{5, 10, 4}, false}, {{-1, 0, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(range.Includes(id(c.tile)), c.included) << id(c.tile).ToString().toStdString();
    // Any non-empty range inside the world includes the root and nothing deeper than its level.
    for (int level = 0; level <= 30; level += 6) {
        Range r(0, 0, (1 << level) - 1, 0, level);
        EXPECT_TRUE(r.Includes(JubTileId::Root()));
        EXPECT_FALSE(r.Includes(JubTileId(0, 0, level + 1)));
    }
}

TEST(JubTileRange, RootBoundsAreWholeWorldCopies) {
    // Both bounds are the column divided by 2^level and rounded down: at level 3, -8 is still in
    // copy -1 and -9 in copy -2, while 15 is in copy 1 and 16 in copy 2.
    const struct {
        int minX, maxX, level, minRoot, maxRoot;
    } cases[] = {
        {0, 7, 3, 0, 0},   {-1, 7, 3, -1, 0}, {-8, -1, 3, -1, -1},
        {-9, 0, 3, -2, 0}, {3, 8, 3, 0, 1},   {15, 16, 3, 1, 2},
        {0, 0, 0, 0, 0},   {-1, 1, 0, -1, 1}, {-(1 << 30), (1 << 30), 30, -1, 1},
    };
    for (const auto& c : cases) {
        Range r(c.minX, 0, c.maxX, 0, c.level);
        EXPECT_EQ(r.MinRootX(), c.minRoot) << c.minX << " @" << c.level;
        EXPECT_EQ(r.MaxRootX(), c.maxRoot) << c.maxX << " @" << c.level;
    }
}

// The published slippy-map formulas, in long double as an independent reference.
void slippyTile(long double lat, long double lon, int level, long double* x, long double* y) {
    // Both results are fractional tile coordinates: the whole part is the tile and the rest the
    // place within it. Latitude and longitude 0 at level 1 give x = y = 1, the corner where the
    // four tiles meet.
    const long double n = std::ldexp(1.0L, level);
    const long double r = lat * 3.14159265358979323846264338327950288L / 180;
    *x = n * ((lon + 180) / 360);
    *y = n * (1 - std::log(std::tan(r) + 1 / std::cos(r)) / 3.14159265358979323846264338327950288L) / 2;
}

TEST(JubTileId, TileOfAPointMatchesTheSlippyMapFormulas) {
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937_64 rng(20261215);
    // The limits stay just inside the square Mercator world, which ends near 85.0511 degrees, and
    // short of the date line, so no column has to wrap.
    std::uniform_real_distribution<double> lat(-85.05, 85.05), lon(-179.999, 179.999);
    int compared = 0;
    for (int i = 0; i < 400; i++) {
        const double la = lat(rng), lo = lon(rng);
        // The root point the engine uses, and the tile found by descending quadrants as the tile
        // indexes find a point's leaf.
        const JubTilePointF root{WebMercator::EastToRootTile(WebMercator::LonToX(lo, true)),
                                 WebMercator::NorthToRootTile(WebMercator::LatToY(la))};
        // The tile is carried from level to level, so a wrong quadrant high up would also show at
        // the levels below.
        JubTileId t = JubTileId::Root();
        for (int level = 0; level <= 30; level++) {
            long double sx, sy;
            slippyTile(la, lo, level, &sx, &sy);
            const long double fx = sx - std::floor(sx), fy = sy - std::floor(sy);
            // Points within rounding of a tile edge may fall either way.
            const bool nearEdge = fx < 1e-5 || fx > 1 - 1e-5 || fy < 1e-5 || fy > 1 - 1e-5;
            if (!nearEdge) {
                EXPECT_EQ(t.GetX(), (int)std::floor(sx)) << la << "," << lo << " @" << level;
                EXPECT_EQ(t.GetY(), (int)std::floor(sy)) << la << "," << lo << " @" << level;
                EXPECT_TRUE(t.Contains(root));
                compared++;
            }
            // No step is taken after level 30, the deepest level compared.
            if (level < 30) t = t.Child(t.GetQuadrant(root));
        }
    }
    // Of the 400 * 31 = 12400 comparisons at least nine tenths must have taken place, so that the
    // edge rule cannot quietly skip most of the test.
    EXPECT_GT(compared, 400 * 31 * 9 / 10);
}

}  // namespace

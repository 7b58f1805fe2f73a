// Finding the depth contour nearest to a position and walking it vertex by vertex across chains
// and tiles.
#include "chartengine/query/jub_contour_follower.h"

#include <gtest/gtest.h>

#include <cmath>

#include "contour_test_util.h"

using namespace JubLib;
using chart_test::ContourSet;
using tessix_test::ContourChain;
using tessix_test::ContourChartSpec;
using tessix_test::ContourDepth;
using tessix_test::ContourTile;

namespace {

constexpr int kLevel = 14, kX = 22, kY = 1840;
// Root units measure the whole world as 1, so a tile unit is 1 / (256 * 16384), about 2.4e-7.
constexpr double kUnit = 1.0 / 256 / (1 << kLevel);  // a tile unit in root units

// The position a tile point is stored at (U16 vertices).
double stored(double local) {
    // A tile edge of 256 units is spread over 0 to 65535, so most coordinates move a little: 100
    // becomes step 25600 and comes back as about 100.0015. Expected points need the same rounding
    // because they are compared exactly.
    return std::lround(local / 256.0 * 65535.0) * (256.0 / 65535.0);
}

// Expected positions go through stored(); dx selects a tile to the east of the base tile.
JubMMPointF at(int dx, double px, double py) {
    return chart_test::mmOfLocal(kX + dx, kY, kLevel, stored(px), stored(py));
}

// Query positions are not rounded, since they are never stored in a tile.
JubLocation near(int dx, double px, double py) {
    return chart_test::locationOfLocal(kX + dx, kY, kLevel, px, py);
}

// The top left corner of the Web Mercator square, which the follower reports as its position when
// it has found no contour.
const JubMMPointF kNorthWest{-20037508.342789244, 20037508.342789244};

::testing::AssertionResult same(const JubMMPointF& a, const JubMMPointF& b) {
    // Exact equality on purpose: the follower must return the stored vertex itself, not a point
    // close to it.
    if (a.x == b.x && a.y == b.y) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::fixed << "(" << a.x << ", " << a.y << ") != (" << b.x << ", " << b.y << ")";
}

// Features: 0 lake contour 10 m, 1 lake contour 12 m.
ContourSet chart(std::vector<ContourTile> tiles) {
    // The number in front of a tile's chains is an index into these features, so 0 means the 10 m
    // contour and 1 the 12 m one.
    ContourChartSpec spec;
    spec.features = {{5, 10, ContourDepth::Chart}, {5, 12, ContourDepth::Chart}};
    spec.tiles = std::move(tiles);
    return ContourSet(spec);
}

// The radius is given in tile units and converted to root units here; at the default of 20 units
// the tests' start points lie well inside it.
JubContourFollowerPtr follow(ContourSet& c, JubLocation location, double radiusUnits = 20) {
    return JubContourFollower::Create(c.set, c.assets, kLevel, location, 0, radiusUnits * kUnit,
                                      JubDepthRange());
}

// One step of a walk: 'n' next, 'p' previous, 's' back to the start, 'c' current; then the point
// expected (tile column offset and tile units) and Found() after it.
struct Step {
    char op;
    int dx;
    double px, py;
    bool found;
};

// Steps share the follower's state, so each row depends on the rows before it, and a second walk
// on the same follower continues where the first one stopped. The position is checked before
// Found(), after the move.
void walk(JubContourFollower& f, const std::vector<Step>& steps) {
    int i = 0;
    for (const Step& s : steps) {
        JubMMPointF p;
        switch (s.op) {
            case 'n':
                p = f.GetNextPoint();
                break;
            case 'p':
                p = f.GetPreviousPoint();
                break;
            case 's':
                f.ResetToStart();
                p = f.GetCurrentPoint();
                break;
            default:
                p = f.GetCurrentPoint();
                break;
        }
        EXPECT_TRUE(same(p, at(s.dx, s.px, s.py))) << "step " << i << " " << s.op;
        EXPECT_EQ(f.Found(), s.found) << "step " << i << " " << s.op;
        i++;
    }
}

// Vertices are 40 units apart with a slight zigzag, so each has its own position and a wrong index
// shows up as a wrong point.
const ContourChain kLine{{{20, 100}, {60, 104}, {100, 100}, {140, 104}, {180, 100}}};

TEST(ContourFollowerTest, NothingWithinTheRadius) {
    ContourSet c = chart({{kX, kY, kLevel, {{0, {kLine}}}}});
    // The first position is about 100 units from the line with a radius of 5, the second is far
    // from the tile.
    for (const JubLocation& where : {near(0, 100, 200), JubLocation(-60, 100)}) {
        const JubContourFollowerPtr f = follow(c, where, 5);
        EXPECT_FALSE(f->Found());
        EXPECT_TRUE(same(f->GetCurrentPoint(), kNorthWest));
        EXPECT_TRUE(same(f->GetNextPoint(), kNorthWest));
        EXPECT_TRUE(same(f->GetPreviousPoint(), kNorthWest));
        // With no start to return to, a reset must not turn the state into found.
        f->ResetToStart();
        EXPECT_FALSE(f->Found());
        // Nothing to go back to.
        f->ResetTo(near(0, 100, 100));
        EXPECT_FALSE(f->Found());
        EXPECT_TRUE(same(f->GetCurrentPoint(), kNorthWest));
    }
}

TEST(ContourFollowerTest, StartsAtTheNearerEndOfTheNearestSegment) {
    ContourSet c = chart({{kX, kY, kLevel, {{0, {kLine}}}}});
    const struct {
        // At (70, 110) the nearest segment runs from x = 60 to x = 100, and 60 is the closer end,
        // so vertex 1 is expected. The last two positions lie beyond the ends of the line and give
        // vertices 0 and 4.
        double px, py;
        int vertex;
    } cases[] = {{70, 110, 1}, {95, 110, 2}, {10, 90, 0}, {185, 95, 4}};
    for (const auto& k : cases) {
        const JubContourFollowerPtr f = follow(c, near(0, k.px, k.py));
        ASSERT_TRUE(f->Found());
        const auto& p = kLine.points[k.vertex];
        EXPECT_TRUE(same(f->GetStartingPoint(), at(0, p.first, p.second))) << k.px;
        EXPECT_TRUE(same(f->GetCurrentPoint(), f->GetStartingPoint()));
        EXPECT_EQ(f->GetDepth(), JubDepth::FromMeters(10));
    }
}

TEST(ContourFollowerTest, WalksPlainAndReversedChainsToTheirTrueEnds) {
    const auto& p = kLine.points;
    {
        ContourSet c = chart({{kX, kY, kLevel, {{0, {kLine}}}}});
        const JubContourFollowerPtr f = follow(c, near(0, 100, 95));
        // A step past the end repeats the last point and clears Found(). Stepping back still
        // moves, but Found() stays false until a reset, as the rows after the true end show.
        walk(*f, {{'n', 0, p[3].first, p[3].second, true},
                  {'p', 0, p[2].first, p[2].second, true},
                  {'n', 0, p[3].first, p[3].second, true},
                  {'n', 0, p[4].first, p[4].second, true},
                  {'n', 0, p[4].first, p[4].second, false},  // the true end
                  {'p', 0, p[3].first, p[3].second, false},
                  {'s', 0, p[2].first, p[2].second, true},
                  {'p', 0, p[1].first, p[1].second, true},
                  {'p', 0, p[0].first, p[0].second, true},
                  {'p', 0, p[0].first, p[0].second, false}});
    }
    ContourChain reversed = kLine;
    // This flag value swaps the directions: next walks towards the first stored vertex and
    // previous towards the last.
    reversed.flags = 2;
    ContourSet c = chart({{kX, kY, kLevel, {{0, {reversed}}}}});
    const JubContourFollowerPtr f = follow(c, near(0, 100, 95));
    walk(*f, {{'n', 0, p[1].first, p[1].second, true},
              {'n', 0, p[0].first, p[0].second, true},
              {'n', 0, p[0].first, p[0].second, false},
              {'s', 0, p[2].first, p[2].second, true},
              {'p', 0, p[3].first, p[3].second, true}});
}

TEST(ContourFollowerTest, ContinuesOnTouchingChainsAndAroundRings) {
    const ContourChain first{{{20, 50}, {60, 50}, {100, 50}}};
    const ContourChain second{{{100, 50}, {140, 60}, {180, 70}}};
    // The ring repeats its first vertex as its last, which is how it closes onto itself.
    const ContourChain ring{{{50, 150}, {150, 150}, {150, 220}, {50, 220}, {50, 150}}};
    ContourSet c = chart({{kX, kY, kLevel, {{0, {first, second}}, {1, {ring}}}}});
    // Moving to a touching chain is a step of its own, so the shared point is returned twice, once
    // from each chain. A caller that counts steps or sums lengths has to expect such repeats.
    walk(*follow(c, near(0, 60, 45)), {{'n', 0, 100, 50, true},
                                       {'n', 0, 100, 50, true},  // the shared point again, on chain 1
                                       {'n', 0, 140, 60, true},
                                       {'p', 0, 100, 50, true},
                                       {'p', 0, 100, 50, true},  // back on chain 0
                                       {'p', 0, 60, 50, true}});
    // The start is the corner (150, 150). After the last stored vertex the walk goes to the first,
    // at the same position, and then on to the start, so a ring never reports an end here.
    walk(*follow(c, near(0, 145, 145)), {{'n', 0, 150, 220, true},
                                         {'n', 0, 50, 220, true},
                                         {'n', 0, 50, 150, true},
                                         {'n', 0, 50, 150, true},  // the closing point twice
                                         {'n', 0, 150, 150, true},
                                         {'p', 0, 50, 150, true},
                                         {'p', 0, 50, 150, true},
                                         {'p', 0, 50, 220, true}});
}

// Which end of another chain a chain end meets is chosen by the current chain's direction alone:
// a reversed chain ending where a plain one ends is not a continuation.
TEST(ContourFollowerTest, TouchingChainsAreMetByTheCurrentChainsDirection) {
    const ContourChain plain{{{20, 50}, {60, 50}, {100, 50}}};
    ContourChain backwards{{{180, 70}, {140, 60}, {100, 50}}};
    // The last stored point of this chain touches the end of the plain one, but a plain chain
    // looks for another chain's first point, so the walk ends there.
    backwards.flags = 2;
    ContourChain reversed{{{20, 150}, {60, 150}, {100, 150}}};
    reversed.flags = 2;
    ContourChain next{{{20, 230}, {20, 190}, {20, 150}}};
    // A reversed chain runs out at its first stored point and looks for another chain's last one.
    // Here that is (20, 150), and the walk goes on through 190 to 230.
    next.flags = 2;
    ContourSet c = chart({{kX, kY, kLevel, {{0, {plain, backwards}}, {0, {reversed, next}}}}});
    walk(*follow(c, near(0, 60, 45)), {{'n', 0, 100, 50, true}, {'n', 0, 100, 50, false}});
    walk(*follow(c, near(0, 60, 155)), {{'n', 0, 20, 150, true},
                                        {'n', 0, 20, 150, true},  // the last point of the next chain
                                        {'n', 0, 20, 190, true},
                                        {'n', 0, 20, 230, true},
                                        {'n', 0, 20, 230, false},
                                        {'p', 0, 20, 190, false}});
}

TEST(ContourFollowerTest, CrossesIntoTheNeighbouringTile) {
    // A 12 m contour at the same edge point comes first in the neighbour and is not taken.
    const ContourChain here{{{100, 128}, {200, 128}, {256, 128}}};
    const ContourChain deeper{{{0, 128}, {40, 200}}};
    const ContourChain there{{{0, 128}, {60, 128}, {120, 140}}};
    // The 12 m chain is listed first in the neighbour, so taking the first chain that touches
    // would give the wrong contour; the depth has to match too.
    ContourSet c =
        chart({{kX, kY, kLevel, {{0, {here}}}}, {kX + 1, kY, kLevel, {{1, {deeper}}, {0, {there}}}}});
    const JubContourFollowerPtr f = follow(c, near(0, 190, 130));
    // x = 256 in one tile and x = 0 in the next are the same place, yet each is its own step. The
    // walk back crosses the border as well, although Found() is already false.
    walk(*f, {{'n', 0, 256, 128, true},
              {'n', 1, 0, 128, true},
              {'n', 1, 60, 128, true},
              {'n', 1, 120, 140, true},
              {'n', 1, 120, 140, false},
              {'p', 1, 60, 128, false},
              {'p', 1, 0, 128, false},
              {'p', 0, 256, 128, false},
              {'p', 0, 200, 128, false}});
    // A successful ResetTo() picks the nearest vertex again and makes Found() true after a walk
    // had run out.
    f->ResetTo(near(1, 65, 132));
    EXPECT_TRUE(f->Found());
    walk(*f, {{'c', 1, 60, 128, true}, {'p', 1, 0, 128, true}});
    // Far from any 10 m contour, or near only the 12 m one: not found, the position stays.
    for (const JubLocation& where : {near(0, 20, 20), near(1, 40, 200)}) {
        f->ResetTo(where);
        EXPECT_FALSE(f->Found());
        // The failed search leaves the position where the last walk stopped, at the tile's west
        // edge, and only clears Found(). The second place lies on the 12 m contour, so ResetTo()
        // keeps to the depth chosen at the start.
        walk(*f, {{'c', 1, 0, 128, false}});
    }
    // ResetToStart() goes back to the vertex found at creation, not to the one from the later
    // ResetTo(), and the follower counts as found again.
    walk(*f, {{'s', 0, 200, 128, true}});
}

TEST(ContourFollowerTest, CrossesOnlyToContoursWithinTwoTileUnits) {
    const ContourChain here{{{100, 128}, {256, 128}}};
    // The two gaps lie on either side of the limit: 1.5 units is bridged and 2.5 is not.
    for (const auto& [gap, crosses] : {std::make_pair(1.5, true), {2.5, false}}) {
        const ContourChain there{{{0, 128 + gap}, {60, 128 + gap}}};
        ContourSet c = chart({{kX, kY, kLevel, {{0, {here}}}}, {kX + 1, kY, kLevel, {{0, {there}}}}});
        // The start is already the border vertex (256, 128), so the first next step has to cross
        // or fail. When it crosses it returns the neighbour's own first point, offset by the gap;
        // otherwise the position stays and Found() turns false.
        const JubContourFollowerPtr f = follow(c, near(0, 250, 130));
        if (crosses)
            walk(*f, {{'n', 1, 0, 128 + gap, true}, {'n', 1, 60, 128 + gap, true}});
        else
            walk(*f, {{'n', 0, 256, 128, false}});
    }
}

}  // namespace

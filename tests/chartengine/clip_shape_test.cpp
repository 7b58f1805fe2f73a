// The chart writer's indexed cut of a long ring or line to a chart's tiles: the same points as the
// plain cut, tile by tile, also where the shape's points lie on the tiles' edges, where whole runs
// of it lie beyond a tile and where it turns back across an edge within a block.

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/harbour_land.h"

namespace {

using tessix_test::ClipShape;
using tessix_test::LonLat;
using tessix_test::Ring;

// A wavy coastline round (0.57, 0.29) in world fractions, about 0.02 across, of n points; snapped
// to a grid of `snap` (0: not snapped) so that many points fall on tile edges.
Ring wavy(size_t n, double snap) {
    Ring r;
    for (size_t i = 0; i < n; i++) {
        const double a = 2 * M_PI * i / n;
        const double radius = 0.01 * (1 + 0.3 * std::sin(7 * a) + 0.08 * std::sin(211 * a));
        LonLat p = {0.57 + radius * std::cos(a), 0.29 + radius * std::sin(a)};
        if (snap > 0) p = {std::round(p[0] / snap) * snap, std::round(p[1] / snap) * snap};
        r.push_back(p);
    }
    return r;
}

TEST(ClipShape, CutsEveryTileAsThePlainCutDoes) {
    const double tile = 0.024 / 12;  // a 12 x 12 grid of tiles over the shapes and beyond them
    const struct {
        const char* what;
        Ring points;
    } cases[] = {
        {"a ring of blocks of 16, 256 and 4096 points", wavy(9000, 0)},
        {"points on the tiles' edges", wavy(5000, tile / 8)},
        {"a short ring, no whole block", wavy(12, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ClipShape shape(c.points);
        Ring open = c.points;
        open.push_back(c.points[0]);
        const ClipShape line(open);
        size_t cut = 0, pieces = 0;
        for (int y = -1; y <= 12; y++)
            for (int x = -1; x <= 12; x++) {
                const double x0 = 0.558 + x * tile, y0 = 0.278 + y * tile, x1 = x0 + tile, y1 = y0 + tile;
                const Ring plain = tessix_test::clipRing(c.points, x0, y0, x1, y1);
                EXPECT_EQ(shape.ring(x0, y0, x1, y1), plain) << x << "," << y;
                cut += !plain.empty();
                const std::vector<Ring> lines = tessix_test::clipLine(open, x0, y0, x1, y1);
                EXPECT_EQ(line.line(x0, y0, x1, y1), lines) << x << "," << y;
                pieces += lines.size();
            }
        // The grid reaches the shape: the comparison is not of empty cuts alone.
        EXPECT_GT(cut, 20u);
        EXPECT_GT(pieces, 20u);
    }
}

}  // namespace

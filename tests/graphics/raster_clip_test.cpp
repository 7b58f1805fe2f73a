#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/raster/u_poly.h"

namespace {

std::vector<POINT> clip(std::vector<POINT> v, S32 l = 0, S32 r = 10, S32 t = 10, S32 b = 0) {
    const S32 count = (S32)v.size();
    v.resize(v.size() * 4 + 16);
    const S32 n = U_POLY_nClip(l, r, t, b, v.data(), count);
    v.resize((size_t)n);
    return v;
}

bool same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

std::string text(const std::vector<POINT>& v) {
    std::string s;
    for (const POINT& p : v) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

TEST(RasterClipper, ChainInsideComesOutUnchanged) {
    const std::vector<POINT> in = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}};
    EXPECT_TRUE(same(clip(in), in)) << text(clip(in));
}

TEST(RasterClipper, OutsideEndsAreClampedOntoTheSides) {
    const auto out = clip({{-10, 5}, {5, 5}, {5, -10}});
    EXPECT_TRUE(same(out, {{0, 5}, {5, 5}, {5, 0}})) << text(out);
}

TEST(RasterClipper, ApexAboveTheTopBecomesTwoPointsAndTheRingStaysClosed) {
    // Crossings are computed from the segment's second point and truncated.
    const auto out = clip({{2, 2}, {5, 20}, {8, 2}, {2, 2}});
    EXPECT_TRUE(same(out, {{2, 2}, {4, 10}, {7, 10}, {8, 2}, {2, 2}})) << text(out);
}

TEST(RasterClipper, ChainsThatCollapseGiveNothing) {
    std::vector<POINT> left = {{-5, 3}, {-8, 4}, {-6, 3}};
    EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, left.data(), 3), 0);
    EXPECT_EQ(left[0].x, -5) << "the input is left unchanged";
    // Wholly left but at different heights: points on the left side.
    EXPECT_TRUE(same(clip({{-5, 3}, {-8, 7}}), {{0, 3}, {0, 7}}));
    std::vector<POINT> one = {{5, 5}};
    EXPECT_EQ(U_POLY_nClip(0, 10, 10, 0, one.data(), 1), 0);
}

TEST(RasterClipper, CrossingsOfSegmentsSpanningTheWholeRange) {
    // The boundary lies more than 2^31 from the segment's base point, which spans the whole
    // range on the other axis: the crossing's product does not fit 64 signed bits.
    EXPECT_TRUE(same(clip({{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}}, 10, 20, 20, 10), {{20, 20}, {10, 10}}));
    EXPECT_TRUE(same(clip({{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}, INT_MIN, INT_MAX, -10, INT_MIN),
                     {{INT_MIN, INT_MIN}, {-10, -10}, {INT_MAX, -10}}));
    // The left crossing lies at y = -12.49...; the quotient is truncated toward zero: -12.
    EXPECT_TRUE(same(clip({{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX - 3}}, 10, 20, 0, INT_MIN),
                     {{20, INT_MIN}, {20, -21}, {10, -12}, {10, 0}}));
    // Far ends anywhere: the result stays in the rectangle.
    std::mt19937 rng(3);
    for (int i = 0; i < 500; ++i) {
        std::vector<POINT> ring(2 + rng() % 6);
        for (POINT& p : ring) p = {(S32)rng(), (S32)rng()};
        ring.push_back(ring.front());
        for (const POINT& p : clip(ring, -20, 20, 30, -30))
            ASSERT_TRUE(p.x >= -20 && p.x <= 20 && p.y >= -30 && p.y <= 30)
                << text(clip(ring, -20, 20, 30, -30));
    }
}

// A closed outline whose right side zigzags across x = 128 at every point; the crossings lie
// on whole pixels, so clipping keeps every edge on its line. 148 points after clipping.
std::vector<PIXELPOS> zigzag() {
    std::vector<PIXELPOS> v = {{96, 0}};
    for (int k = 0; k < 48; ++k) {
        v.push_back({160, 4 * k + 2});
        v.push_back({96, 4 * k + 4});
    }
    v.push_back({0, 192});
    v.push_back({0, 0});
    v.push_back({96, 0});
    return v;
}

TEST(RasterClipper, LongResultsAreAddedInPiecesThatShareEndPoints) {
    auto direct = std::make_unique<GL_POLYFILL>();
    auto clipped = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> m1(4 * 200), m2(4 * 200);
    gr_PolyFillInit(direct.get(), 128, 200, m1.data());
    gr_PolyFillInit(clipped.get(), 128, 200, m2.data());
    gr_PolyFillStart(direct.get(), nullptr, 1);
    gr_PolyFillStart(clipped.get(), nullptr, 1);
    const auto v = zigzag();
    gr_PolyFillAddVertices(direct.get(), v.data(), (SINT)v.size());
    EXPECT_EQ(U_POLY_eClipSegment(clipped.get(), v.data(), (SINT)v.size()), GL_OK);
    EXPECT_GT(clipped->gtblnoedges, 128);
    EXPECT_EQ(gr_PolyFillProcess(direct.get(), nullptr), GL_OK);
    EXPECT_EQ(gr_PolyFillProcess(clipped.get(), nullptr), GL_OK);
    EXPECT_EQ(m1, m2);
    // The in-place clip refuses a result that does not fit its list.
    std::vector<POINT> pts;
    for (const auto& p : v) pts.push_back({p.px, p.py});
    pts.resize(pts.size() * 3);
    EXPECT_EQ(U_POLY_nClip(0, 127, 199, 0, pts.data(), (S32)v.size()), 0);
    EXPECT_EQ(pts[1].x, 160);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"
#include "raster_canvas.h"

namespace {

using raster_test::Canvas;
using raster_test::direct;
using raster_test::Points;
using raster_test::rect;

std::vector<PIXELPOS> box(int x0, int y0, int x1, int y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

class RasterFill : public ::testing::Test {
protected:
    RasterFill() : pf(std::make_unique<GL_POLYFILL>()), c(W, H) {
        mask.assign((W + 31) / 32 * H, 0xDEADBEEF);
        pf->inversefillmask = nullptr;
        EXPECT_EQ(gr_PolyFillInit(pf.get(), W, H, mask.data()), GL_OK);
    }

    void add(const std::vector<PIXELPOS>& v) {
        ASSERT_EQ(gr_PolyFillAddVertices(pf.get(), v.data(), (SINT)v.size()), GL_OK);
    }
    // Mask bits as (x, y) points.
    Points maskPoints() const {
        Points p;
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x)
                if ((mask[r * ((W + 31) / 32) + x / 32] >> (x % 32)) & 1) p.insert({x, H - 1 - r});
        return p;
    }
    Points fillAndDraw(const std::vector<std::vector<PIXELPOS>>& rings) {
        gr_PolyFillStart(pf.get(), nullptr, 1);
        for (const auto& r : rings) add(r);
        EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
        EXPECT_EQ(gr_PolyFillDraw(pf.get(), &c.gc, direct(0x07E0), nullptr), GL_OK);
        return c.painted();
    }

    static constexpr int W = 100, H = 100;
    std::unique_ptr<GL_POLYFILL> pf;
    std::vector<UINT32> mask;
    Canvas c;
};

TEST_F(RasterFill, SquareRingFillsItsInsideAndBuildsTheBox) {
    EXPECT_EQ(fillAndDraw({box(0, 0, 10, 10)}), rect(0, 1, 9, 10));
    const GL_BOUNDINGBOX& b = pf->polyctx.clipbox;
    EXPECT_EQ(b.xmin, 0);
    EXPECT_EQ(b.xmax, 10);
    EXPECT_EQ(b.ymin, 89);
    EXPECT_EQ(b.ymax, 98);
    EXPECT_EQ(pf->gtblnoedges, 0);
    EXPECT_EQ(gr_GetColor(&c.gc), 0xFFFFu) << "the context's colour is restored";
}

TEST_F(RasterFill, HoleStaysClearEvenOdd) {
    Points expect = rect(10, 11, 59, 60);
    for (const auto& p : rect(20, 21, 39, 40)) expect.erase(p);
    EXPECT_EQ(fillAndDraw({box(10, 10, 60, 60), box(20, 20, 40, 40)}), expect);
}

TEST_F(RasterFill, RingsSeparatedByEmptyRowsAreAllFilled) {
    Points expect = rect(5, 6, 14, 15);
    for (const auto& p : rect(50, 61, 69, 80)) expect.insert(p);
    for (const auto& p : rect(30, 91, 34, 95)) expect.insert(p);
    EXPECT_EQ(fillAndDraw({box(50, 60, 70, 80), box(5, 5, 15, 15), box(30, 90, 35, 95)}), expect);
}

TEST_F(RasterFill, ClippedSpansFillTheLastColumnAndRow) {
    // Reaches past the right and top edges of the mask.
    EXPECT_EQ(fillAndDraw({box(90, 95, 130, 130)}), rect(90, 96, 99, 99));
    EXPECT_EQ(pf->polyctx.clipbox.xmax, 99);
    EXPECT_EQ(pf->polyctx.clipbox.ymin, 0);
}

TEST_F(RasterFill, BoxDecidesTheClippingState) {
    GL_BOUNDINGBOX inside = {10, 10, 50, 50}, overlap = {-10, 80, 20, 120}, left = {-30, 10, -5, 20};
    gr_PolyFillStart(pf.get(), &inside, 1);
    EXPECT_EQ(pf->status, GL_POLYFILL_NOCLIP);
    gr_PolyFillStart(pf.get(), &overlap, 1);
    EXPECT_EQ(pf->status, GL_POLYFILL_CLIPPED);
    EXPECT_EQ(pf->polyctx.clipbox.xmin, 0);
    EXPECT_EQ(pf->polyctx.clipbox.ymax, 99);
    gr_PolyFillStart(pf.get(), &left, 1);
    EXPECT_EQ(pf->status, GL_POLYFILL_SKIP);
    const auto v = box(-30, 10, -5, 20);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), v.data(), 5), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 0);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_WARN_NOTHING_TO_FILL);
    EXPECT_EQ(gr_PolyFillDraw(pf.get(), &c.gc, 1, nullptr), GL_WARN_NOTHING_TO_FILL);
}

TEST_F(RasterFill, NoClipBoxThatMissesAVertexStillStaysInTheMask) {
    GL_BOUNDINGBOX small = {10, 10, 20, 20};
    gr_PolyFillStart(pf.get(), &small, 1);
    add(box(-50, -50, 150, 150));
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    EXPECT_EQ(maskPoints(), rect(0, 0, 99, 99));
}

TEST_F(RasterFill, StartClearsThePreviousPolygon) {
    fillAndDraw({box(10, 10, 30, 30)});
    gr_PolyFillStart(pf.get(), nullptr, 1);
    EXPECT_TRUE(maskPoints().empty());
    add(box(50, 50, 60, 60));
    gr_PolyFillProcess(pf.get(), nullptr);
    EXPECT_EQ(maskPoints(), rect(50, 51, 59, 60));
}

TEST_F(RasterFill, EdgeTableCapacity) {
    std::vector<PIXELPOS> zigzag(65535);
    for (int i = 0; i < 65535; ++i) zigzag[i] = {i % 50, i % 2};
    gr_PolyFillStart(pf.get(), nullptr, 1);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 65535), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 65534);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 2), GL_ERR_EDGES_FULL);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 1), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 65534);
}

int s_calls = 0;
int s_cancelAt = 0;
BOOLEAN cancelAfter() {
    return ++s_calls >= s_cancelAt;
}

TEST_F(RasterFill, CancelCallbackStopsALongFill) {
    // A star of 2,000 edges over most of the mask.
    std::vector<PIXELPOS> star;
    for (int i = 0; i <= 2000; ++i) {
        const double a = 2 * 3.14159265358979 * i / 2000, rad = (i % 2) ? 48 : 20;
        star.push_back({50 + (int)(rad * std::cos(a)), 50 + (int)(rad * std::sin(a))});
    }
    gr_PolyFillStart(pf.get(), nullptr, 1);
    add(star);
    s_calls = 0;
    s_cancelAt = 1;
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), cancelAfter), GL_ERR_CANCELLED);
    EXPECT_EQ(s_calls, 1) << "stops at the first poll, in the sort";
    gr_PolyFillStart(pf.get(), nullptr, 1);
    add(star);
    s_calls = 0;
    s_cancelAt = 40;
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), cancelAfter), GL_ERR_CANCELLED);
    EXPECT_EQ(s_calls, 40);
    // Drawing polls every 64 words.
    gr_PolyFillStart(pf.get(), nullptr, 1);
    add(star);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    s_calls = 0;
    s_cancelAt = 2;
    gr_SetColor(&c.gc, direct(0x1234));
    EXPECT_EQ(gr_PolyFillDraw(pf.get(), &c.gc, direct(0x07E0), cancelAfter), GL_ERR_CANCELLED);
    EXPECT_EQ(s_calls, 2);
    EXPECT_EQ(gr_GetColor(&c.gc), 0x1234u);
    EXPECT_LT(c.painted().size(), 64u * 32u * 2u);
}

TEST_F(RasterFill, PatternIsAnchoredAtTheBottomLeftCorner) {
    // Asymmetric rows, top row first, bit 0 the leftmost pixel.
    static const UCHAR pattern[8] = {0x01, 0x03, 0x07, 0x0F, 0x1F, 0x3F, 0x7F, 0xFE};
    gr_InitPattern(pattern, 7, 8, 8, 8);
    gr_SetPatternType(&c.gc, 7);
    gr_SetPatternIndex(&c.gc, 0);
    gr_SetPatternStatus(&c.gc, TRUE);
    const Points got = fillAndDraw({box(13, 5, 40, 30)});
    Points expect;
    for (const auto& p : rect(13, 6, 39, 30)) {
        const int row = 7 - p.second % 8, col = p.first % 8;
        if ((pattern[row] >> col) & 1) expect.insert(p);
    }
    EXPECT_EQ(got, expect);
}

TEST_F(RasterFill, InverseMaskPaintsWhatNoAreaCovered) {
    std::vector<UINT32> inverse(mask.size(), 0);
    pf->inversefillmask = inverse.data();
    EXPECT_EQ(gr_PolyFillClearInverseMask(pf.get()), GL_OK);
    Canvas scratch(W, H);
    for (const auto& ring : {box(10, 10, 30, 30), box(60, 50, 99, 99)}) {
        gr_PolyFillStart(pf.get(), nullptr, 1);
        add(ring);
        gr_PolyFillProcess(pf.get(), nullptr);
        gr_PolyFillDraw(pf.get(), &scratch.gc, 1, nullptr);
        EXPECT_EQ(gr_PolyFillAddToInverseMask(pf.get()), GL_OK);
    }
    EXPECT_EQ(gr_PolyFillDrawInverseMask(pf.get(), &c.gc, direct(0x001F), nullptr), GL_OK);
    Points expect = rect(0, 0, W - 1, H - 1);
    for (const auto& p : rect(10, 11, 29, 30)) expect.erase(p);
    for (const auto& p : rect(60, 51, 98, 99)) expect.erase(p);
    EXPECT_EQ(c.painted(), expect);
    pf->inversefillmask = nullptr;
    EXPECT_EQ(gr_PolyFillDrawInverseMask(pf.get(), &c.gc, 1, nullptr), GL_OK);
}

TEST_F(RasterFill, DrawVisitsOnlyTheContextsClipRows) {
    gr_SetClipArea(&c.gc, 0, 20, W, 10);
    const Points got = fillAndDraw({box(0, 0, 50, 50)});
    EXPECT_EQ(got, rect(0, 20, 49, 29));
}

TEST_F(RasterFill, ClippedRingsThroughTheClipper) {
    gr_PolyFillStart(pf.get(), nullptr, 1);
    const std::vector<PIXELPOS> tri = {{-40, -40}, {150, 50}, {-40, 140}, {-40, -40}};
    EXPECT_EQ(U_POLY_eClipSegment(pf.get(), tri.data(), (SINT)tri.size()), GL_OK);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    // The clipped area reaches the last column and the bottom row.
    const Points p = maskPoints();
    EXPECT_TRUE(p.count({0, 0}));
    EXPECT_TRUE(p.count({0, 99}));
    EXPECT_TRUE(p.count({99, 50}));
    EXPECT_FALSE(p.count({99, 0}));
    EXPECT_FALSE(p.count({99, 99}));
    gr_PolyFillStart(pf.get(), nullptr, 1);
    const auto all = box(-10, -10, 200, 200);
    EXPECT_EQ(U_POLY_eClipSegment(pf.get(), all.data(), (SINT)all.size()), GL_OK);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    EXPECT_EQ(maskPoints(), rect(0, 0, W - 1, H - 1));
}

}  // namespace

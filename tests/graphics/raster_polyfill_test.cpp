/*
 * Fills polygons into a bit mask and paints that mask on a canvas, testing each stage of the
 * sequence: init with a mask, start, add the rings, process, draw. Starting again clears the mask
 * for the next polygon. Expected results are plain rectangles where the shape allows it; for huge
 * or random coordinates a slow reference fill works out the mask and its bounding box. The mask
 * holds one bit per pixel with the top row first, whereas points count y upwards, so rows are
 * converted by h - 1 - y throughout. Poll callbacks test cancelling and also bound the work done.
 */
#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"
#include "raster_canvas.h"

namespace {

using raster_test::Canvas;
using raster_test::direct;
using raster_test::Points;
using raster_test::rect;

// A ring is closed by repeating its first point. Edges are made from neighbouring points only, so
// without the fifth point the left side would be missing.
std::vector<PIXELPOS> box(int x0, int y0, int x1, int y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Mask and box of a fill without a box, found the slow way: every row meets every edge at its
// exact fixed-point position (x of the upper end plus whole steps of the truncated slope,
// rounded to a pixel), crossings are paired in order and spans are clamped to the mask.
struct SlowFill {
    std::vector<UINT32> mask;
    GL_BOUNDINGBOX box;
};
SlowFill slowFill(const std::vector<std::vector<PIXELPOS>>& rings, int w, int h) {
    // Each row starts on a new 32-bit word, so a width of 70 takes 3 words a row.
    const int words = (w + 31) / 32;
    // The box starts inside out, with minimum w - 1 and maximum 0. The first span sets it right,
    // and a fill without spans leaves xmin above xmax.
    SlowFill f{std::vector<UINT32>((size_t)words * h, 0), {w - 1, h - 1, 0, 0}};
    for (int r = 0; r < h; ++r) {
        // Coordinates run over the full 32-bit range, where even a difference of two overflows an
        // int. 128-bit values keep overflow out of the reference.
        std::vector<__int128> xs;
        for (const auto& ring : rings)
            for (size_t i = 0; i + 1 < ring.size(); ++i) {
                const __int128 ra = (__int128)h - 1 - ring[i].py, rb = (__int128)h - 1 - ring[i + 1].py;
                const PIXELPOS& up = ra < rb ? ring[i] : ring[i + 1];
                const PIXELPOS& lo = ra < rb ? ring[i + 1] : ring[i];
                const __int128 r0 = std::min(ra, rb), r1 = std::max(ra, rb);
                // An edge covers its upper row but not its lower one, so a corner shared by two
                // edges counts once. Horizontal edges have r0 equal to r1 and drop out here, which
                // also keeps the division below from dividing by zero.
                if (r < r0 || r >= r1) continue;
                // The slope is in 1/1024 pixel. Ten columns over three rows give 10240 / 3 = 3413;
                // two rows down this is 6826, which rounds to column 7.
                const __int128 slope = ((__int128)lo.px - up.px) * 1024 / (r1 - r0);
                const __int128 x = (__int128)up.px * 1024 + (r - r0) * slope;
                xs.push_back((x + 512) / 1024);
            }
        if (xs.size() < 2) continue;
        std::sort(xs.begin(), xs.end());
        // The rows of the box grow wherever there are crossings, even if all spans of the row lie
        // beside the mask.
        f.box.ymin = std::min(f.box.ymin, r);
        f.box.ymax = std::max(f.box.ymax, r);
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            if (xs[i + 1] < 0 || xs[i] > w - 1) continue;
            // The right end is exclusive and may equal w, or the last column could never be
            // filled. The box instead records x1 itself, limited to w - 1, so it can lie one past
            // the last filled column.
            const int x0 = (int)std::max<__int128>(xs[i], 0), x1 = (int)std::min<__int128>(xs[i + 1], w);
            f.box.xmin = std::min(f.box.xmin, x0);
            f.box.xmax = std::max(f.box.xmax, std::min(x1, w - 1));
            for (int x = x0; x < x1; ++x) f.mask[(size_t)r * words + x / 32] ^= 1u << (x % 32);
        }
    }
    return f;
}

// The callback takes no arguments, so its counter and limit live at file scope and must be set
// before each run.
int s_polls = 0;
int s_pollLimit = 0;
// Counts the polls and gives up past the limit, so that a runaway scan fails instead of hanging.
BOOLEAN countPolls() {
    return ++s_polls > s_pollLimit;
}

// Fills the rings without a box on a fresh w x h mask and compares with the slow fill; the polls
// of the scan (one a row, one per 64 edges sorted) show that only the mask's rows were visited.
void expectAsSlowFill(const std::vector<std::vector<PIXELPOS>>& rings, int w, int h) {
    auto pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask((size_t)(w + 31) / 32 * h);
    pf->inversefillmask = nullptr;
    gr_PolyFillInit(pf.get(), w, h, mask.data());
    gr_PolyFillStart(pf.get(), nullptr, 1);
    size_t edges = 0;
    for (const auto& r : rings) {
        ASSERT_EQ(gr_PolyFillAddVertices(pf.get(), r.data(), (SINT)r.size()), GL_OK);
        edges += r.size();
    }
    s_polls = 0;
    // An edge that reaches out of the mask can take up to three table entries, hence the factor 3.
    // For five points on 480 rows the limit is 480 + 15 / 64 + 1 = 481, far below a scan over the
    // rows of a huge edge.
    s_pollLimit = h + (int)(3 * edges) / 64 + 1;
    const UINT32 st = gr_PolyFillProcess(pf.get(), countPolls);
    const SlowFill want = slowFill(rings, w, h);
    // When no edge was kept there is no box to compare, so it is enough that the reference mask is
    // empty as well.
    if (pf->gtblnoedges == 0 && st == GL_WARN_NOTHING_TO_FILL) {
        EXPECT_TRUE(std::all_of(want.mask.begin(), want.mask.end(), [](UINT32 m) { return m == 0; }));
        return;
    }
    ASSERT_EQ(st, GL_OK) << "polls: " << s_polls;
    EXPECT_EQ(mask, want.mask);
    const GL_BOUNDINGBOX& b = pf->polyctx.clipbox;
    EXPECT_EQ(std::vector<int>({b.xmin, b.ymin, b.xmax, b.ymax}),
              std::vector<int>({want.box.xmin, want.box.ymin, want.box.xmax, want.box.ymax}));
}

class RasterFill : public ::testing::Test {
protected:
    RasterFill() : pf(std::make_unique<GL_POLYFILL>()), c(W, H) {
        // The mask starts with junk so that a word which init and start fail to clear shows up in
        // the results. The filler writes through the pointer passed to init, so the vector must
        // not be resized afterwards.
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
        // Mask row 0 is the top of the picture and becomes y = H - 1.
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x)
                if ((mask[r * ((W + 31) / 32) + x / 32] >> (x % 32)) & 1) p.insert({x, H - 1 - r});
        return p;
    }
    // Runs one whole fill without a given box, so the filler has to work out the box itself. The
    // returned points include anything painted earlier on the same canvas.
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
    // Corners at y 0 and 10 become rows 99 and 89. The lower row 99 is left out, so rows 89 to 98
    // are filled, which are y 10 down to 1. Columns run from 0 to 9, as the right side is
    // exclusive.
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
    // The hole follows the same half-open rule as the outer ring, so it clears columns 20 to 39
    // and y 21 to 40.
    for (const auto& p : rect(20, 21, 39, 40)) expect.erase(p);
    EXPECT_EQ(fillAndDraw({box(10, 10, 60, 60), box(20, 20, 40, 40)}), expect);
}

TEST_F(RasterFill, RingsSeparatedByEmptyRowsAreAllFilled) {
    Points expect = rect(5, 6, 14, 15);
    for (const auto& p : rect(50, 61, 69, 80)) expect.insert(p);
    for (const auto& p : rect(30, 91, 34, 95)) expect.insert(p);
    // The rings are given out of height order, with empty rows between them. The edges must be
    // sorted across rings, and a row without edges must not end the scan.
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
    // The overlapping box is cut to the mask: -10 becomes 0 and 120 becomes 99.
    EXPECT_EQ(pf->polyctx.clipbox.xmin, 0);
    EXPECT_EQ(pf->polyctx.clipbox.ymax, 99);
    gr_PolyFillStart(pf.get(), &left, 1);
    EXPECT_EQ(pf->status, GL_POLYFILL_SKIP);
    const auto v = box(-30, 10, -5, 20);
    // In the skip state vertices are accepted but not stored, so a caller need not treat such a
    // polygon specially. Process and draw then report that there is nothing to fill.
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), v.data(), 5), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 0);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_WARN_NOTHING_TO_FILL);
    EXPECT_EQ(gr_PolyFillDraw(pf.get(), &c.gc, 1, nullptr), GL_WARN_NOTHING_TO_FILL);
}

TEST_F(RasterFill, NoClipBoxThatMissesAVertexStillStaysInTheMask) {
    GL_BOUNDINGBOX small = {10, 10, 20, 20};
    // The box promises that the polygon fits the mask, but the ring reaches from -50 to 150. The
    // fill must cover the whole mask without relying on that promise.
    gr_PolyFillStart(pf.get(), &small, 1);
    add(box(-50, -50, 150, 150));
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    EXPECT_EQ(maskPoints(), rect(0, 0, 99, 99));
}

TEST_F(RasterFill, StartClearsThePreviousPolygon) {
    fillAndDraw({box(10, 10, 30, 30)});
    gr_PolyFillStart(pf.get(), nullptr, 1);
    // Checked before any ring is added, so the old square must have been cleared by the start call
    // itself.
    EXPECT_TRUE(maskPoints().empty());
    add(box(50, 50, 60, 60));
    gr_PolyFillProcess(pf.get(), nullptr);
    EXPECT_EQ(maskPoints(), rect(50, 51, 59, 60));
}

TEST(RasterFillStart, ClearsNothingAfterAPolygonThatFilledNothing) {
    // A ring wholly left of a 100 x 100 mask covers rows but no column; on a one-row mask nothing
    // at all is added. Either leaves a box with xmin > xmax for the next start to clear.
    struct Case {
        int w, h;
        std::vector<PIXELPOS> ring;
    };
    const Case cases[] = {{100, 100, box(-50, 10, -10, 60)}, {100, 1, {}}, {200, 1, box(-9, -5, -2, 5)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        auto pf = std::make_unique<GL_POLYFILL>();
        const size_t words = (size_t)(c.w + 31) / 32 * c.h;
        // Eight extra words behind the mask act as a guard: they must keep their value while the
        // mask itself becomes zero.
        std::vector<UINT32> mask(words + 8, 0xA5A5A5A5);
        pf->inversefillmask = nullptr;
        gr_PolyFillInit(pf.get(), c.w, c.h, mask.data());
        gr_PolyFillStart(pf.get(), nullptr, 1);
        if (!c.ring.empty()) gr_PolyFillAddVertices(pf.get(), c.ring.data(), (SINT)c.ring.size());
        gr_PolyFillProcess(pf.get(), nullptr);
        // Confirms that the case really leaves an inside-out box. On 100 columns it runs from 99
        // to 0, that is from word 3 back to word 0, so a word count taken from it would be
        // negative.
        EXPECT_GT(pf->polyctx.clipbox.xmin, pf->polyctx.clipbox.xmax);
        EXPECT_EQ(gr_PolyFillStart(pf.get(), nullptr, 1), GL_OK);
        EXPECT_TRUE(std::all_of(mask.begin(), mask.begin() + words, [](UINT32 m) { return m == 0; }));
        EXPECT_TRUE(std::all_of(mask.begin() + words, mask.end(), [](UINT32 m) { return m == 0xA5A5A5A5; }));
    }
}

TEST(RasterFillFarOut, EdgesReachingFarPastTheMaskScanOnlyItsRows) {
    const std::vector<std::vector<PIXELPOS>> cases[] = {
        // Edges over rows -2e9 to 2e9.
        {box(100, -2000000000, 200, 2000000000)},
        {{{10, INT_MIN}, {700, 300}, {10, INT_MAX}, {10, INT_MIN}}},
        {{{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN}}},
        // Steep and flat lines crossing the whole mask, a hole reaching out of it.
        {{{-3000000, 0}, {3000000, 1}, {3000000, 479}, {-3000000, 100}, {-3000000, 0}},
         box(300, -100000, 350, 100000)},
        {{{INT_MAX, 240}, {INT_MIN, 241}, {400, 900000000}, {INT_MAX, 240}}},
    };
    // The reference fill looks at the 480 mask rows only, and the poll limit holds the filler to
    // the same: walking all the rows of such edges would exceed it at once.
    for (const auto& rings : cases) expectAsSlowFill(rings, 800, 480);
}

TEST(RasterFillFarOut, RandomRingsMatchTheSlowFill) {
    // The fixed seed makes each run use the same rings, so a failing round can be repeated by its
    // number.
    std::mt19937 rng(7);
    // One value in four is any 32-bit number, one lies within 2,000,000 of zero, and the other two
    // lie near the mask: for size 70 from -20 to 89.
    auto coord = [&rng](int size) {
        switch (rng() % 4) {
            case 0:
                return (SINT)(int32_t)rng();
            case 1:
                return (SINT)((int)(rng() % 4000001) - 2000000);
            default:
                return (SINT)((int)(rng() % (size + 40)) - 20);
        }
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::vector<PIXELPOS>> rings(1 + rng() % 3);
        for (auto& ring : rings) {
            // Two to nine random points, plus the closing one. Two points give a ring that runs
            // out and back along one line and encloses nothing.
            ring.resize(2 + rng() % 8);
            for (auto& p : ring) p = {coord(70), coord(50)};
            ring.push_back(ring.front());
        }
        expectAsSlowFill(rings, 70, 50);
    }
}

TEST(RasterFillFarOut, MaskTooTallForBucketsIsSortedAsWell) {
    // 65,536 rows leave no room for a bucket per row beside the edges.
    std::vector<PIXELPOS> star;
    for (int i = 0; i <= 100; ++i) {
        const double a = 2 * 3.14159265358979 * i / 100, rad = (i % 2) ? 30000 : 9000;
        // Dividing only x by 1000 squeezes the star to about 30 columns each way, while its spikes
        // reach 30,000 rows up and down.
        star.push_back({40 + (int)(rad * std::cos(a) / 1000), 32768 + (int)(rad * std::sin(a))});
    }
    expectAsSlowFill({star, box(-5, 100, 50, 65000)}, 64, 65536);
}

TEST_F(RasterFill, EdgeTableCapacity) {
    std::vector<PIXELPOS> zigzag(65535);
    // y alternates between 0 and 1, so no edge is horizontal and each covers a single row.
    for (int i = 0; i < 65535; ++i) zigzag[i] = {i % 50, i % 2};
    gr_PolyFillStart(pf.get(), nullptr, 1);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 65535), GL_OK);
    // 65,535 points make 65,534 edges, which fills the table. One more edge is refused, but a
    // single point makes no edge and is still accepted.
    EXPECT_EQ(pf->gtblnoedges, 65534);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 2), GL_ERR_EDGES_FULL);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 1), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 65534);
    // Edges crossing the whole mask from far out take three entries each: a list that passes the
    // count but not the entries it needs is refused whole.
    gr_PolyFillStart(pf.get(), nullptr, 1);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), zigzag.data(), 65532), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 65531);
    const std::vector<PIXELPOS> across = {{-1000, 99}, {1000, 0}, {-1000, 99}};
    // Three entries are free. These three points make two edges, which need six, so the call fails
    // and the count stays. The two-point list after it needs exactly three and fits.
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), across.data(), 3), GL_ERR_EDGES_FULL);
    EXPECT_EQ(pf->gtblnoedges, 65531);
    EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), across.data(), 2), GL_OK);
    EXPECT_EQ(pf->gtblnoedges, 65534);
}

int s_calls = 0;
int s_cancelAt = 0;
BOOLEAN cancelAfter() {
    // With a limit of 1 the very first call already cancels. The counter is reset before each run,
    // or the calls of the previous one would count as well.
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
    // The first 39 polls let the fill go on, so this run is stopped further into the work than the
    // one before.
    s_cancelAt = 40;
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), cancelAfter), GL_ERR_CANCELLED);
    EXPECT_EQ(s_calls, 40);
    // Drawing polls every 64 words.
    gr_PolyFillStart(pf.get(), nullptr, 1);
    add(star);
    EXPECT_EQ(gr_PolyFillProcess(pf.get(), nullptr), GL_OK);
    s_calls = 0;
    s_cancelAt = 2;
    // A colour different from the fill colour shows that the context gets its own colour back even
    // when drawing is cancelled.
    gr_SetColor(&c.gc, direct(0x1234));
    EXPECT_EQ(gr_PolyFillDraw(pf.get(), &c.gc, direct(0x07E0), cancelAfter), GL_ERR_CANCELLED);
    EXPECT_EQ(s_calls, 2);
    EXPECT_EQ(gr_GetColor(&c.gc), 0x1234u);
    // Drawing stops at the second poll, so at most two batches of 64 words with 32 pixels each can
    // have been painted, 4096 pixels.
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
        // The pattern is tied to the canvas corner and not to the polygon. Pixel (16, 6) uses row
        // 7 - 6 = 1 and column 0, a set bit; its neighbour (13, 6) uses column 5 of the same row,
        // which is clear.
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
        // The area has to be added after it is processed and before the next start, which clears
        // the mask it is read from.
        EXPECT_EQ(gr_PolyFillAddToInverseMask(pf.get()), GL_OK);
    }
    EXPECT_EQ(gr_PolyFillDrawInverseMask(pf.get(), &c.gc, direct(0x001F), nullptr), GL_OK);
    Points expect = rect(0, 0, W - 1, H - 1);
    for (const auto& p : rect(10, 11, 29, 30)) expect.erase(p);
    // The second square fills columns 60 to 98 only. Column 99 stays uncovered, so the inverse
    // mask must paint it.
    for (const auto& p : rect(60, 51, 98, 99)) expect.erase(p);
    EXPECT_EQ(c.painted(), expect);
    // Without an inverse mask the call paints nothing and still succeeds.
    pf->inversefillmask = nullptr;
    EXPECT_EQ(gr_PolyFillDrawInverseMask(pf.get(), &c.gc, 1, nullptr), GL_OK);
}

TEST_F(RasterFill, DrawVisitsOnlyTheContextsClipRows) {
    // The clip keeps y 20 to 29 of a square that fills y 1 to 50.
    gr_SetClipArea(&c.gc, 0, 20, W, 10);
    const Points got = fillAndDraw({box(0, 0, 50, 50)});
    EXPECT_EQ(got, rect(0, 20, 49, 29));
}

TEST_F(RasterFill, ClippedRingsThroughTheClipper) {
    gr_PolyFillStart(pf.get(), nullptr, 1);
    // At x = 99 the two long sides pass at about y 26 and y 74, so (99, 50) is inside while both
    // right corners are not. At x = 0 they pass at about -21 and 121, so both left corners are
    // filled.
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
    // A ring larger than the mask on all sides must fill it completely, including row y = 0 and
    // column 99, the places where the half-open rule could leave a gap after cutting.
    EXPECT_EQ(maskPoints(), rect(0, 0, W - 1, H - 1));
}

}  // namespace

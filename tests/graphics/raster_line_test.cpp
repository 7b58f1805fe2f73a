/*
 * Draws lines, rectangles, arcs and patterned lines on small canvases and compares the exact set
 * of painted pixels. The rule behind most expected values is that a plain line paints its start
 * but not its end and leaves the pen on the end, so joined lines paint each corner once. A clipped
 * line keeps its cut pixels, because its real end lies elsewhere. The tests at the end list no
 * pixels: they draw the same line by two routes through the library and require equal results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/raster/gp_gl.h"
#include "raster_canvas.h"

namespace {

using raster_test::Canvas;
using raster_test::direct;
using raster_test::Points;
using raster_test::rect;

class RasterLine : public ::testing::Test {
protected:
    RasterLine() : c(100, 100) { gr_SetColor(&c.gc, direct(0xF800)); }

    // Places the pen first, since a line starts where the pen stands. Only the status of the
    // drawing call is returned.
    UINT32 line(int x0, int y0, int x1, int y1) {
        gr_SetAbsPenPos(&c.gc, x0, y0);
        return gr_DrawAbsLine(&c.gc, x1, y1);
    }
    PIXELPOS pen() {
        PIXELPOS p;
        gr_GetLogicPosition(&c.gc, &p);
        return p;
    }

    // A test that needs a second, unrelated picture makes its own canvas, because painted()
    // reports everything drawn on a canvas so far.
    Canvas c;
};

TEST_F(RasterLine, HorizontalLinePaintsItsStartButNotItsEnd) {
    EXPECT_EQ(line(0, 0, 10, 0), GL_OK);
    EXPECT_EQ(c.painted(), rect(0, 0, 9, 0));
    EXPECT_EQ(pen().px, 10);
}

TEST_F(RasterLine, ShortLinePaintsOnlyItsStart) {
    EXPECT_EQ(line(5, 5, 6, 6), GL_OK);
    // One step in x and y leaves a single pixel, since the end (6, 6) is left to whatever line
    // comes next.
    EXPECT_EQ(c.painted(), (Points{{5, 5}}));
}

TEST_F(RasterLine, PolylinePaintsEveryVertexOnceButTheLast) {
    // In XOR mode a pixel painted twice would vanish.
    gr_SetGMode(&c.gc, GL_MODE_XOR);
    const int v[][2] = {{10, 10}, {30, 15}, {20, 40}, {5, 20}, {12, 60}, {12, 70}, {40, 70}};
    gr_SetAbsPenPos(&c.gc, v[0][0], v[0][1]);
    size_t expected = 0;
    for (size_t i = 1; i < sizeof v / sizeof v[0]; ++i) {
        EXPECT_EQ(gr_DrawAbsLine(&c.gc, v[i][0], v[i][1]), GL_OK);
        // With the start painted and the end left out, a line has as many pixels as its longer
        // side. Here that is 20 + 25 + 20 + 40 + 10 + 28 = 143. The path does not cross itself, so
        // a smaller count means that a pixel was painted twice and erased.
        expected += (size_t)std::max(std::abs(v[i][0] - v[i - 1][0]), std::abs(v[i][1] - v[i - 1][1]));
    }
    const Points p = c.painted();
    EXPECT_EQ(p.size(), expected) << c.picture();
    for (size_t i = 0; i + 1 < sizeof v / sizeof v[0]; ++i) EXPECT_TRUE(p.count({v[i][0], v[i][1]})) << i;
    EXPECT_FALSE(p.count({40, 70}));
}

TEST_F(RasterLine, BresenhamWalksTheMajorAxis) {
    // By the textbook rule the decision value starts at 2 * 3 - 6 = 0, so the first step is
    // diagonal, to (1, 1). It then drops to -6, which gives the flat step to (2, 1), and returns
    // to 0.
    line(0, 0, 6, 3);
    // A decision value of 0 or more steps diagonally.
    EXPECT_EQ(c.painted(), (Points{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}}));
}

TEST_F(RasterLine, ClippedLinePaintsTheCutPixels) {
    // From outside to inside: the cut point is painted, the inside end is not.
    line(-20, 50, 30, 50);
    EXPECT_EQ(c.painted(), rect(0, 50, 29, 50));
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    gr_SetAbsPenPos(&d.gc, -10, -10);
    gr_DrawAbsLine(&d.gc, 20, 20);
    Points diag;
    for (int i = 0; i < 20; ++i) diag.insert({i, i});
    EXPECT_EQ(d.painted(), diag);
    // From inside to outside: the start and the cut point on the edge are painted.
    Canvas e(100, 100);
    gr_SetColor(&e.gc, direct(1));
    gr_SetAbsPenPos(&e.gc, 50, 50);
    gr_DrawAbsLine(&e.gc, 150, 50);
    EXPECT_EQ(e.painted(), rect(50, 50, 99, 50));
}

TEST_F(RasterLine, LineWhollyOutsideWarnsAndMovesThePen) {
    EXPECT_EQ(line(-50, -5, 150, -5), GL_WARN_OUTSIDE_CLIP);
    EXPECT_TRUE(c.painted().empty());
    // The pen moves even though nothing was painted; otherwise the next line of a path would start
    // from the wrong point.
    EXPECT_EQ(pen().px, 150);
    EXPECT_EQ(pen().py, -5);
}

TEST_F(RasterLine, LinesStayInsideANarrowedClip) {
    // The last two arguments are width and height, so the clip holds columns and rows 20 to 49.
    gr_SetClipArea(&c.gc, 20, 20, 30, 30);
    for (int a = 0; a < 360; a += 7) {
        const double t = a * 3.14159265358979 / 180;
        // The start is the middle of the clip. Sixty pixels are enough to leave it in any
        // direction, as even a corner is only about 21 away.
        line(35, 35, 35 + (int)(60 * std::cos(t)), 35 + (int)(60 * std::sin(t)));
        // Lines that do not touch the clip at all.
        line(-1000000, 90, 1000000, 95);
    }
    for (const auto& p : c.painted()) {
        ASSERT_GE(p.first, 20);
        ASSERT_LE(p.first, 49);
        ASSERT_GE(p.second, 20);
        ASSERT_LE(p.second, 49);
    }
}

TEST_F(RasterLine, UnclippedLineOutsideTheClipIsClippedAnyway) {
    gr_SetAbsPenPos(&c.gc, -10, 5);
    // The last argument asks for no clipping, but the pen at x = -10 lies outside. The line must
    // still be cut, leaving columns 0 to 9.
    gr_ClipAndDrawAbsLine(&c.gc, 10, 5, 0);
    EXPECT_EQ(c.painted(), rect(0, 5, 9, 5));
}

TEST_F(RasterLine, BrushLineSweepsItsSquare) {
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 2);
    EXPECT_EQ(line(10, 10, 13, 10), GL_OK);
    // A brush of size n reaches n - 1 pixels to each side of its centre. Size 2 with centres 10 to
    // 12 sweeps columns 9 to 13 and rows 9 to 11; the end point 13 is no centre, or column 14
    // would be painted too.
    EXPECT_EQ(c.painted(), rect(9, 9, 13, 11));
    // A diagonal brush line paints a band without holes.
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    gr_SetDrawingTool(&d.gc, BRUSH);
    gr_SetPixelSize(&d.gc, 3);
    gr_SetAbsPenPos(&d.gc, 20, 20);
    gr_DrawAbsLine(&d.gc, 40, 30);
    const Points p = d.painted();
    for (int x = 20; x < 40; ++x) {
        const int y = 20 + (x - 20) / 2;
        // Size 3 reaches two rows above and below the centre, so five rows must be filled in each
        // column.
        for (int dy = -2; dy <= 2; ++dy) EXPECT_TRUE(p.count({x, y + dy})) << x << "," << y + dy;
    }
}

TEST_F(RasterLine, BrushLineFarOutsideIsCutToTheClip) {
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 2);
    // The ends are 4,000,000,000 apart, more than a signed 32-bit difference can hold.
    EXPECT_EQ(line(-2000000000, 50, 2000000000, 50), GL_OK);
    EXPECT_EQ(c.painted(), rect(0, 49, 99, 51));
}

TEST_F(RasterLine, SmartLineWalksFromTheLeftOrUpperEnd) {
    EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, 10, 5, 0, 5), GL_OK);
    EXPECT_EQ(c.painted(), rect(1, 5, 10, 5));  // horizontal span from the first point, toward x 0
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    // This line is walked from its upper end (7, 20), although it is given second, so the lower
    // end (5, 0) is the one left out. The longer side gives 20 pixels.
    gr_SmartDrawLine(&d.gc, 1, 5, 0, 7, 20);
    const Points p = d.painted();
    EXPECT_TRUE(p.count({7, 20}));
    EXPECT_FALSE(p.count({5, 0}));
    EXPECT_EQ(p.size(), 20u);
    EXPECT_EQ(gr_SmartDrawLine(&d.gc, 1, -5, -5, -1, -30), GL_WARN_OUTSIDE_CLIP);
    EXPECT_EQ(d.gc.cp.px, 0) << "the pen is not moved";
}

TEST_F(RasterLine, SmartLineIsClippedByOutcodes) {
    gr_SetClipArea(&c.gc, 10, 10, 20, 20);
    // The clip covers 10 to 29 both ways. Cutting a 45-degree line must keep it on its diagonal,
    // so x and y stay equal.
    EXPECT_EQ(gr_SmartDrawLine(&c.gc, 1, 0, 0, 60, 60), GL_OK);
    const Points p = c.painted();
    EXPECT_FALSE(p.empty());
    for (const auto& q : p) {
        EXPECT_EQ(q.first, q.second);
        EXPECT_GE(q.first, 10);
        EXPECT_LE(q.first, 29);
    }
}

TEST_F(RasterLine, RectanglesAreNormalisedAndClipped) {
    EXPECT_EQ(gr_DrawRectangle(&c.gc, 10, 10, 5, 3), GL_OK);
    EXPECT_EQ(c.painted(), rect(10, 10, 14, 12));
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    EXPECT_EQ(gr_DrawRectangle(&d.gc, 95, -2, 10, 4), GL_OK);
    // Columns 95 to 104 are cut to 95 to 99, and rows -2 to 1 are cut to 0 and 1.
    EXPECT_EQ(d.painted(), rect(95, 0, 99, 1));
    EXPECT_EQ(gr_DrawRectangle(&d.gc, 100, 0, 5, 5), GL_WARN_OUTSIDE_CLIP);
    Canvas e(100, 100);
    gr_SetColor(&e.gc, direct(1));
    // A width of -3 gives 20 - 3 - 1 = 16 as the left column, so five columns, 16 to 20, are
    // painted; a height of -2 gives rows 17 to 20.
    gr_DrawRectangle(&e.gc, 20, 20, -3, -2);  // from x + width - 1 and row - height + 1
    EXPECT_EQ(e.painted(), rect(16, 17, 20, 20));
}

TEST_F(RasterLine, ArcRunsCounterClockwiseAndPaintsItsLastPoint) {
    gr_SetAbsPenPos(&c.gc, 50, 50);
    // The centre is given relative to the pen and the angles are in radians. The quarter circle
    // runs from (60, 50) to (50, 60), where the pen is left.
    EXPECT_EQ(gr_DrawArc(&c.gc, 0, 0, 0.0, 3.14159265358979 / 2, 10), GL_OK);
    const Points p = c.painted();
    EXPECT_TRUE(p.count({60, 50}));
    EXPECT_TRUE(p.count({50, 60}));
    for (const auto& q : p) {
        EXPECT_GE(q.first, 50);
        EXPECT_GE(q.second, 50);
        const double d = std::hypot(q.first - 50, q.second - 50);
        // Pixels are whole numbers, so a distance within one pixel of the radius is accepted.
        EXPECT_NEAR(d, 10.0, 1.0);
    }
    EXPECT_EQ(pen().px, 50);
    EXPECT_EQ(pen().py, 60);
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    // A radius of 0 is valid and paints nothing.
    EXPECT_EQ(gr_DrawArc(&d.gc, 10, 10, 0.0, 1.0, 0), GL_OK);
    EXPECT_TRUE(d.painted().empty());
}

TEST_F(RasterLine, DashPatternRepeatsItsBitsFromBitOne) {
    static const UCHAR pattern[8] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    gr_InitPattern(pattern, 0, 8, 8, 8);
    gr_SetPatternType(&c.gc, 0);
    gr_SetPatternIndex(&c.gc, 0);
    gr_SetPatternStatus(&c.gc, TRUE);
    // The pattern byte has bits 0 to 3 set, and pixel i takes bit (i + 1) % 8. Pixels 0 to 2 use
    // bits 1 to 3, pixels 3 to 6 are gaps, and pixel 7 comes round to bit 0, so the later dashes
    // are four long.
    line(0, 0, 20, 0);
    Points expect = rect(0, 0, 2, 0);
    for (const auto& q : rect(7, 0, 10, 0)) expect.insert(q);
    for (const auto& q : rect(15, 0, 18, 0)) expect.insert(q);
    EXPECT_EQ(c.painted(), expect);
    // Zoom repeats each bit: bit 0 twice less one, then bit 1 twice, ...
    Canvas d(100, 100);
    gr_SetColor(&d.gc, direct(1));
    gr_SetPatternType(&d.gc, 0);
    gr_SetPatternIndex(&d.gc, 0);
    gr_SetPatternStatus(&d.gc, TRUE);
    gr_SetPatternZoom(&d.gc, 2, 2);
    gr_SetAbsPenPos(&d.gc, 0, 0);
    gr_DrawAbsLine(&d.gc, 12, 0);
    // One pixel of bit 0 and two each of bits 1, 2 and 3 make 1 + 2 + 2 + 2 = 7 pixels, columns 0
    // to 6.
    EXPECT_EQ(d.painted(), rect(0, 0, 6, 0));
}

TEST_F(RasterLine, UndulatingLineBulgesToOneSideEveryFourPixels) {
    gr_SetPatternType(&c.gc, 0);
    // Index 255 of pattern type 0 gives a wavy line in place of a bit pattern. Drawing it must
    // leave the pattern status switched on, as checked below.
    gr_SetPatternIndex(&c.gc, 255);
    gr_SetPatternStatus(&c.gc, TRUE);
    EXPECT_EQ(line(10, 50, 110, 50), GL_OK);
    EXPECT_EQ(pen().px, 110);
    EXPECT_TRUE(c.gc.ptrnattrib.status);
    const Points p = c.painted();
    int peaks = 0;
    for (const auto& q : p) {
        EXPECT_GE(q.second, 50);
        EXPECT_LE(q.second, 52);
        // Counts only the left end of each run in row 52, so a peak several pixels wide counts
        // once. Starts from 10 in steps of 4 up to 98 make 23.
        if (q.second == 52 && !p.count({q.first - 1, 52})) ++peaks;
    }
    EXPECT_EQ(peaks, 23) << "half circles starting at x = 10, 14, ... inside the 100-pixel canvas";
    EXPECT_TRUE(p.count({10, 50}));
}

TEST_F(RasterLine, CrossTickLineWithGaps) {
    gr_SetPatternType(&c.gc, 0);
    // Index 254 repeats every seven pixels: a tick two pixels up and down, two plain pixels, a gap
    // of two, then two plain pixels.
    gr_SetPatternIndex(&c.gc, 254);
    gr_SetPatternStatus(&c.gc, TRUE);
    EXPECT_EQ(line(10, 50, 38, 50), GL_OK);
    Points expect;
    // Unlike a plain line this one paints its end: 28 is a multiple of 7, so x = 38 carries the
    // fifth tick.
    for (int i = 0; i <= 28; ++i) {
        const int phase = i % 7;
        if (phase == 3 || phase == 4) continue;
        expect.insert({10 + i, 50});
        if (phase == 0)
            for (int d : {-2, -1, 1, 2}) expect.insert({10 + i, 50 + d});
    }
    EXPECT_EQ(c.painted(), expect) << c.picture();
    EXPECT_EQ(line(90, 50, 99, 50), GL_OK);
    Canvas d(20, 20);
    gr_SetColor(&d.gc, direct(1));
    gr_SetPatternType(&d.gc, 0);
    gr_SetPatternIndex(&d.gc, 254);
    gr_SetPatternStatus(&d.gc, TRUE);
    gr_SetAbsPenPos(&d.gc, 5, 1);
    EXPECT_EQ(gr_DrawAbsLine(&d.gc, 15, 1), GL_WARN_OUTSIDE_CLIP) << "the tick at y = -1 lies outside";
}

}  // namespace

namespace {

// Every direction and length around the short-line limit, from a point well inside.
std::vector<std::pair<int, int>> steps() {
    std::vector<std::pair<int, int>> s;
    for (int dy = -10; dy <= 10; ++dy)
        for (int dx = -10; dx <= 10; ++dx) s.push_back({dx, dy});
    // The two long steps from (32, 32) end at (59, 27) and (29, 61), still inside the 64 x 64
    // canvas. The loops above also yield the step (0, 0).
    s.push_back({27, -5});
    s.push_back({-3, 29});
    return s;
}

TEST(RasterLineWays, ReplaceOnBlankPaintsWhatOrPaints) {
    // Or-ing onto black takes the general walk; replace takes the short and inside ways.
    for (auto [dx, dy] : steps()) {
        Canvas a(64, 64), b(64, 64);
        for (Canvas* k : {&a, &b}) {
            gr_SetColor(&k->gc, direct(0x07E0));
            // Or-ing a colour onto black gives that same colour, so both modes have to leave the
            // same picture.
            gr_SetGMode(&k->gc, k == &a ? GL_MODE_REPLACE : GL_MODE_OR);
            gr_SetAbsPenPos(&k->gc, 32, 32);
            gr_DrawAbsLine(&k->gc, 32 + dx, 32 + dy);
        }
        EXPECT_EQ(a.painted(), b.painted()) << dx << "," << dy << "\n" << a.picture() << "\n" << b.picture();
    }
}

TEST(RasterLineWays, BrushInsideTheClipPaintsWhatAClippedOnePaints) {
    // A clip one pixel short on the right and top sends the line through per-pixel clipping.
    for (SINT size : {2, 3}) {
        for (auto [dx, dy] : steps()) {
            // Columns and rows up to one short of the brush's far edge.
            const int right = std::max(32, 32 + dx) + size - 1, top = std::max(32, 32 + dy) + size - 1;
            Canvas a(64, 64), b(64, 64);
            for (Canvas* k : {&a, &b}) {
                gr_SetColor(&k->gc, direct(0x001F));
                gr_SetDrawingTool(&k->gc, BRUSH);
                gr_SetPixelSize(&k->gc, size);
                // With dx = 5 and size 2, right is 38 and the clip holds columns 0 to 37, while a
                // square round the end point would reach 38.
                if (k == &b) gr_SetClipArea(&k->gc, 0, 0, right, top);
                gr_SetAbsPenPos(&k->gc, 32, 32);
                gr_DrawAbsLine(&k->gc, 32 + dx, 32 + dy);
            }
            // The clipped drawing must equal the free one with the pixels beyond the clip taken
            // away, no more and no fewer.
            Points want;
            for (auto p : a.painted())
                if (p.first < right && p.second < top) want.insert(p);
            EXPECT_EQ(b.painted(), want) << size << ": " << dx << "," << dy;
        }
    }
}

TEST(RasterLineWays, PolyLineDrawsEachLineInTurn) {
    // The list holds a one-pixel step, a repeated point and a trip out of the canvas and back. The
    // pen is the start of the first line, so the first point is already an end.
    const PIXELPOS pts[] = {{12, 40}, {13, 41}, {30, 35}, {30, 35}, {-5, 90}, {60, 2}};
    Canvas a(64, 64), b(64, 64);
    for (Canvas* k : {&a, &b}) {
        gr_SetColor(&k->gc, direct(0xFFFF));
        gr_SetAbsPenPos(&k->gc, 10, 10);
    }
    for (const PIXELPOS& p : pts) gr_DrawAbsLine(&a.gc, p.px, p.py);
    gr_DrawAbsPolyLine(&b.gc, pts, 6);
    EXPECT_EQ(a.painted(), b.painted());
    EXPECT_EQ(a.gc.cp.px, b.gc.cp.px);
    EXPECT_EQ(a.gc.cp.py, b.gc.cp.py);
}

}  // namespace

/*
 * Checks the picture copying, clipping, turning and transforming of the Itl functions on small
 * generated images. Most tests fill a source and a destination with different patterns, run one
 * operation, and compare the destination with pixels worked out by hand, with its bytes from
 * before, or with a second run that must agree. The fixture starts the runtime and then the Itl
 * tables, which the blending needs. The last test leaves the fixture aside and runs image_tool
 * against a model in Python.
 */
#include "terrain/itl_image.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"

namespace {

// An image whose buffer is exactly its pixels, so that AddressSanitizer sees any read past them.
struct Pic {
    std::vector<U8> bytes;
    ItlImage im;
    // The product is taken in size_t so that large sizes do not overflow S32. The im member points
    // into bytes, so a copied Pic would still refer to the first one's buffer. The seed moves the
    // pattern, which keeps a source and a destination apart: with seed 1, byte 8 is (296 + 101) ^
    // 1 = 396, stored as 140.
    Pic(S32 w, S32 h, S32 depth, U32 seed = 1) : bytes((size_t)w * h * depth) {
        for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (U8)((i * 37 + seed * 101) ^ (i >> 3));
        im = {bytes.data(), w, h, depth, (U32)bytes.size()};
    }
    // Meant for depth 2 only, as the offset counts two bytes to a pixel. Copying through memcpy
    // avoids reading a byte buffer through a U16 pointer.
    U16 word(S32 x, S32 y) const {
        U16 w;
        memcpy(&w, &bytes[((size_t)y * im.width + x) * 2], 2);
        return w;
    }
    void setWord(S32 x, S32 y, U16 w) { memcpy(&bytes[((size_t)y * im.width + x) * 2], &w, 2); }
};

// The runtime is started before itlInit; every TEST_F below relies on this order and finds the
// weight tables filled.
class Itl : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        itlInit();
    }
};

TEST_F(Itl, WeightTable) {
    // The four weights are packed into one U32, lowest byte first: the pixel itself, its right
    // neighbour, its lower neighbour, and the one diagonally below. At fx 1, fy 1 the exact shares
    // of 32 are 24.5, 3.5, 3.5 and 0.5, and the table holds 25, 3, 3, 1.
    const U8 rowOne[8][4] = {{28, 0, 4, 0}, {25, 3, 3, 1}, {21, 7, 3, 1}, {18, 10, 2, 2},
                             {14, 14, 2, 2}, {11, 17, 1, 3}, {7, 21, 1, 3}, {4, 24, 0, 4}};
    for (int fx = 0; fx < 8; fx++)
        for (int k = 0; k < 4; k++) EXPECT_EQ((gBiLin[1][fx] >> (8 * k)) & 0xFF, rowOne[fx][k]) << fx << " " << k;
    for (int fy = 0; fy < 8; fy++)
        for (int fx = 0; fx < 8; fx++) {
            // Whatever the rounding, the weights must still add up to 32, or blending four equal
            // pixels would no longer give that pixel back. The four separate tables and the packed
            // one are held to the same rule.
            EXPECT_EQ(gLT[fy][fx] + gRT[fy][fx] + gLB[fy][fx] + gRB[fy][fx], 32) << fy << " " << fx;
            const U32 w = gBiLin[fy][fx];
            EXPECT_EQ((w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24), 32u);
        }
}

TEST_F(Itl, EqualRectanglesCopyPlainWhateverTheMethod) {
    // Method 7 is in the list to show that the method has no say when both rectangles have the
    // same size. The pair 3 to 2 still converts its pixels, but does not blend them.
    struct Case {
        int sd, dd, method;
    } cases[] = {{2, 2, 0}, {2, 2, 1}, {2, 2, 7}, {3, 3, 0}, {3, 3, 1}, {3, 2, 1}};
    for (const Case& c : cases) {
        // The expected picture starts with the same seed as the destination, so comparing whole
        // buffers also catches a write outside the rectangle.
        Pic src(120, 60, c.sd), dst(110, 70, c.dd, 2), expect(110, 70, c.dd, 2);
        ItlRect s = {7, 5, 100, 50}, d = {3, 9, 100, 50};
        EXPECT_EQ(itlCopyImage(&src.im, &dst.im, &s, &d, c.method), 1);
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 100; x++) {
                U8* out = &expect.bytes[((size_t)(y + 9) * 110 + x + 3) * c.dd];
                const U8* in = &src.bytes[((size_t)(y + 5) * 120 + x + 7) * c.sd];
                if (c.sd == c.dd) {
                    memcpy(out, in, c.sd);
                } else {
                    // The first byte goes to the top five bits, the second to the middle six, the
                    // third to the low five, and the lower bits are dropped. For 255, 128, 8 this
                    // is 31 << 11 | 32 << 5 | 1 = 0xFC01.
                    const U16 w = (U16)((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | in[2] >> 3);
                    memcpy(out, &w, 2);
                }
            }
        EXPECT_EQ(dst.bytes, expect.bytes) << c.sd << " to " << c.dd << " method " << c.method;
        EXPECT_EQ(s.left, 7) << "the caller's rectangles stay as they were";
    }
}

TEST_F(Itl, ClippingCarriesCutsThroughTheScale) {
    // A cut on one side is carried to the other by the ratio of the sizes. In the first row 10
    // source columns are lost at a scale of 2, so the destination moves right by 20 and shrinks
    // from 100 to 80. In the third, 6 destination columns at half size cost 12 source columns.
    struct Case {
        const char* what;
        ItlRect s, d;
        int ok;
        ItlRect sOut, dOut;
    } cases[] = {
        {"source left -10, destination twice as wide", {-10, 0, 50, 20}, {0, 0, 100, 40}, 1, {0, 0, 40, 20},
         {20, 0, 80, 40}},
        {"source beyond the right", {60, 0, 20, 20}, {0, 0, 40, 40}, 1, {60, 0, 4, 20}, {0, 0, 8, 40}},
        {"destination left -6 at half size", {0, 0, 40, 40}, {-6, 0, 20, 20}, 1, {12, 0, 28, 40},
         {0, 0, 14, 20}},
        {"destination beyond the bottom", {0, 0, 40, 40}, {0, 40, 40, 40}, 1, {0, 0, 40, 8}, {0, 40, 40, 8}},
        {"destination wholly outside", {0, 0, 10, 10}, {200, 0, 10, 10}, 0, {}, {}},
        {"destination wholly left", {0, 0, 10, 10}, {-20, 0, 10, 10}, 0, {}, {}},
        {"source wholly outside", {64, 0, 10, 10}, {0, 0, 10, 10}, 0, {}, {}},
        {"empty source", {0, 0, 0, 10}, {0, 0, 10, 10}, 0, {}, {}},
        {"negative destination", {0, 0, 10, 10}, {0, 0, 10, -1}, 0, {}, {}},
        {"8192 wide overflows the fixed point", {0, 0, 8192, 10}, {0, 0, 10, 10}, 0, {}, {}},
    };
    // Neither image has a buffer, yet rows must succeed: the check works from the widths and
    // heights alone.
    const ItlImage src = {nullptr, 64, 48, 2, 0}, dst = {nullptr, 200, 48, 2, 0};
    for (const Case& c : cases) {
        ItlRect s = c.s, d = c.d;
        ASSERT_EQ(itlCheckRects(&src, &dst, &s, &d), c.ok) << c.what;
        // After a refusal the rectangles are not looked at, so callers cannot count on what they
        // hold.
        if (!c.ok) continue;
        EXPECT_EQ(memcmp(&s, &c.sOut, sizeof s), 0) << c.what << ": " << s.left << "," << s.top << " " << s.width << "x"
                                                     << s.height;
        EXPECT_EQ(memcmp(&d, &c.dOut, sizeof d), 0) << c.what << ": " << d.left << "," << d.top << " " << d.width << "x"
                                                     << d.height;
    }
}

TEST_F(Itl, DestinationOutsideCopiesNothing) {
    Pic src(10, 10, 3), dst(20, 20, 3, 5);
    const std::vector<U8> before = dst.bytes;
    // Left 20 in a picture 20 wide is the first column outside it.
    ItlRect s = {0, 0, 10, 10}, d = {20, 0, 15, 15};
    EXPECT_EQ(itlCopyImage(&src.im, &dst.im, &s, &d, ITL_BILINEAR), 0);
    EXPECT_EQ(dst.bytes, before);
}

TEST_F(Itl, BilinearOnTheLastColumnAndRowReadsOnlyThem) {
    // Exactly sized: a read of a neighbour past the last column or row is caught.
    for (int depth : {2, 3}) {
        // The source rectangle is the single pixel in column 2, the last one, and all 12
        // destination pixels must equal it.
        Pic src(3, 1, depth), dst(4, 3, depth, 9);
        ItlRect s = {2, 0, 1, 1}, d = {0, 0, 4, 3};
        ASSERT_EQ(itlCopyImage(&src.im, &dst.im, &s, &d, ITL_BILINEAR), 1);
        for (int i = 0; i < 12; i++)
            EXPECT_EQ(memcmp(&dst.bytes[i * depth], &src.bytes[2 * depth], depth), 0) << depth << " pixel " << i;
    }
}

TEST_F(Itl, BilinearHalfwayBetweenWhiteAndBlack) {
    Pic src(2, 1, 2), dst(4, 1, 2);
    src.setWord(0, 0, 0xFFFF);
    src.setWord(1, 0, 0x0000);
    // Two source columns spread over four make a step of 1/2, so destination column 1 lies at 0.5,
    // between the white and the black pixel.
    ItlRect s = {0, 0, 2, 1}, d = {0, 0, 4, 1};
    ASSERT_EQ(itlCopyImage(&src.im, &dst.im, &s, &d, ITL_BILINEAR), 1);
    const U16 w = dst.word(1, 0);  // x fraction 4/8
    // Half of 31 is 15.5 and half of 63 is 31.5; the fractions are dropped in each channel.
    EXPECT_EQ(w >> 11, 15);
    EXPECT_EQ((w >> 5) & 0x3F, 31);
    EXPECT_EQ(w & 0x1F, 15);
}

TEST_F(Itl, RotationByZeroCopiesTheOverlapExactly) {
    for (int method : {ITL_NEAREST, ITL_BILINEAR}) {
        Pic src(40, 30, 3), dst(30, 40, 3, 4);
        const std::vector<U8> before = dst.bytes;
        // Both pivots are the same point, so nothing shifts and the pictures overlap in 30 x 30
        // pixels. Bilinear loses row 29, the last of the source, but keeps column 29, because the
        // source goes on to column 39.
        itlRotateImage(&src.im, &dst.im, 10, 10, 10, 10, 0.0f, method);
        // Bilinear takes only pixels with a right and a lower neighbour.
        const int lastX = method == ITL_NEAREST ? 30 : 30, lastY = method == ITL_NEAREST ? 30 : 29;
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 30; x++) {
                const bool inside = x < lastX && y < lastY;
                // Pixels with no source must keep their old bytes rather than be cleared.
                const U8* want = inside ? &src.bytes[((size_t)y * 40 + x) * 3] : &before[((size_t)y * 30 + x) * 3];
                ASSERT_EQ(memcmp(&dst.bytes[((size_t)y * 30 + x) * 3], want, 3), 0) << method << " at " << x << "," << y;
            }
    }
}

TEST_F(Itl, RotationByNinetyTurnsXIntoY) {
    Pic src(9, 9, 2), dst(9, 9, 2, 3);
    // Turning about the centre, a destination offset (dx, dy) is read from source offset (-dy,
    // dx), so the pixel one row below the pivot lands one column to its right. A wrong sign would
    // swap opposite sides, which the first two checks tell apart.
    itlRotateImage(&src.im, &dst.im, 4, 4, 4, 4, 90.0f, ITL_NEAREST);
    EXPECT_EQ(dst.word(5, 4), src.word(4, 5)) << "destination offset (1, 0) from source offset (0, 1)";
    EXPECT_EQ(dst.word(4, 5), src.word(3, 4)) << "(0, 1) from (-1, 0)";
    EXPECT_EQ(dst.word(4, 4), src.word(4, 4));
}

TEST_F(Itl, IdentityTransformNeverSamplesTheLastColumnOrRow) {
    for (int method : {ITL_NEAREST, ITL_BILINEAR}) {
        Pic src(6, 5, 2), dst(6, 5, 2, 8);
        const std::vector<U8> before = dst.bytes;
        const ItlMatrix identity = {1, 0, 0, 1};
        // Unlike a rotation by zero, the transform leaves out the last column and row even for the
        // nearest method: of 6 x 5 pixels, 5 x 4 are written.
        itlTransformImage(&src.im, &dst.im, 0, 0, 0, 0, &identity, method);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 6; x++) {
                const bool sampled = x < 5 && y < 4;
                const size_t at = ((size_t)y * 6 + x) * 2;
                EXPECT_EQ(memcmp(&dst.bytes[at], sampled ? &src.bytes[at] : &before[at], 2), 0)
                    << method << " at " << x << "," << y;
            }
    }
}

// A grey picture is copied as the colour picture with its value in all three channels would be:
// plain, nearest and bilinear, shrunk and enlarged, into 16 and 24 bits, clipped at the edges.
TEST_F(Itl, GreyCopiesAsItsColourPicture) {
    // The first pair has equal sizes and is copied plain. The second shrinks, the third starts
    // left of the source and ends right of the destination, and the fourth starts left of the
    // destination and runs past its bottom, 40 + 33 against 56 rows.
    struct Case {
        ItlRect s, d;
    } rects[] = {
        {{0, 0, 40, 30}, {0, 0, 40, 30}},
        {{3, 2, 33, 25}, {5, 1, 13, 11}},
        {{-4, 6, 44, 20}, {2, 3, 70, 50}},
        {{10, 10, 30, 20}, {-7, 40, 61, 33}},
    };
    Pic grey(40, 30, 1, 9);
    std::vector<U8> rgb((size_t)40 * 30 * 3);
    for (size_t i = 0; i < grey.bytes.size(); i++)
        rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = grey.bytes[i];
    const ItlImage colour = {rgb.data(), 40, 30, 3, (U32)rgb.size()};
    for (const Case& c : rects)
        for (int dd : {2, 3})
            for (int method : {0, 1, 2}) {
                // Both destinations begin with the same bytes, so a pixel written in one and left
                // alone in the other shows up as a difference.
                Pic got(64, 56, dd, 4), want(64, 56, dd, 4);
                EXPECT_EQ(itlCopyImage(&grey.im, &got.im, &c.s, &c.d, method),
                          itlCopyImage(&colour, &want.im, &c.s, &c.d, method));
                EXPECT_EQ(got.bytes, want.bytes)
                    << "depth " << dd << " method " << method << " into " << c.d.width;
            }
}

// What must leave the destination as it was: depth pairs without members (grey pictures are only
// copied), images that do not hold their pixels, and angles, scales and matrices that are not
// finite or too large.
TEST_F(Itl, RefusedOperationsChangeNothing) {
    // An angle of 30 also marks the rows whose plain copy must fail. The row "grey turned" has NAN
    // instead, since copying depth 1 to 2 is allowed; its matrix is valid, so there the transform
    // can only be refused for the depth.
    struct Case {
        const char* what;
        int sd, dd;
        U32 shortBy;  // bytes missing from the source buffer's size
        float angle, scale;
        ItlMatrix m;
    } cases[] = {
        {"depth 2 to 3", 2, 3, 0, 30, 1, {1, 0, 0, 1}},
        {"depth 1 to 1", 1, 1, 0, 30, 1, {1, 0, 0, 1}},
        {"grey turned", 1, 2, 0, NAN, 1, {1, 0, 0, 1}},
        {"grey source smaller than its size says", 1, 3, 1, 30, 1, {1, 0, 0, 1}},
        {"source smaller than its size says", 3, 3, 1, 30, 1, {1, 0, 0, 1}},
        {"angle not a number", 3, 3, 0, NAN, 1, {NAN, 0, 0, 1}},
        {"infinite angle and matrix", 2, 2, 0, INFINITY, 0, {1, INFINITY, 0, 1}},
        {"matrix element beyond Q14 in 32 bits", 2, 2, 0, NAN, 1e-6f, {1e6f, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Pic src(16, 16, c.sd), dst(16, 16, c.dd, 3);
        // Only the recorded size shrinks and the buffer stays whole, so the refusal has to come
        // from comparing that size with the dimensions.
        src.im.imageSize -= c.shortBy;
        const std::vector<U8> before = dst.bytes;
        for (int method : {0, 1}) {
            // A new row with depth 2 on both sides, its full size and a finite angle would be a
            // legal turn and change the destination, so such a row skips these two calls.
            if (!isfinite(c.angle) || c.shortBy || c.sd != 2 || c.dd != 2) {
                itlRotateImage(&src.im, &dst.im, 8, 8, 8, 8, c.angle, method);
                itlScaleRotateImage(&src.im, &dst.im, 8, 8, 8, 8, c.scale, 1, c.angle, method);
            }
            // The last row's element of 1e6 would be about 1.6e10 in Q14, far above the 2147483647
            // that S32 can hold.
            itlTransformImage(&src.im, &dst.im, 8, 8, 8, 8, &c.m, method);
            if (c.angle == 30) {
                EXPECT_EQ(itlCopyImage(&src.im, &dst.im, nullptr, nullptr, method), 0) << c.what;
            }
        }
        EXPECT_EQ(dst.bytes, before) << c.what;
    }
}

TEST_F(Itl, PlainCopyOfUnequalRectanglesStaysInsideTheDestination) {
    // Method 2 asked for with a source rectangle larger than the room left in the destination.
    Pic src(40, 40, 2), dst(30, 30, 2, 6);
    ItlRect s = {0, 0, 40, 40}, d = {20, 20, 10, 10};
    // Called directly, the copy has to limit itself to the 10 x 10 pixels of room: destination
    // (29, 29) is 9 past the corner on both axes and so matches source (9, 9).
    EXPECT_EQ(itlCopyImage_16to16(&src.im, &dst.im, &s, &d), 1);
    EXPECT_EQ(dst.word(29, 29), src.word(9, 9));
    Pic src24(10, 10, 3), dst16(30, 30, 2, 6);
    // Here the source is the smaller side, 5 x 5 up to the picture's corner, so following the 30 x
    // 30 destination would read past the buffer.
    ItlRect s2 = {5, 5, 5, 5}, d2 = {0, 0, 30, 30};
    EXPECT_EQ(itlCopyImage_24to16(&src24.im, &dst16.im, &s2, &d2), 1);
}

TEST_F(Itl, AllocationFromThePools) {
    // A picture of 640 x 640 x 2 is 819200 bytes and still fits; one more column does not. 65536 x
    // 65536 x 3 wraps to 0 in 32 bits, so a size computed that way would look tiny and has to be
    // caught.
    struct Case {
        S32 w, h, d;
        int ok;
    } cases[] = {{64, 32, 2, 1}, {640, 640, 2, 1}, {641, 640, 2, 0}, {0, 5, 2, 0}, {5, 5, 0, 0},
                 {65536, 65536, 3, 0}};
    for (const Case& c : cases) {
        ItlImage im = {nullptr, 0, 0, 0, 0};
        ASSERT_EQ(itlAllocateImage(&im, c.w, c.h, c.d, 1), c.ok) << c.w << "x" << c.h << "x" << c.d;
        if (!c.ok) {
            EXPECT_EQ(im.data, nullptr);
            continue;
        }
        // The product is only formed for accepted sizes, because the refused 65536 row would
        // overflow int here.
        EXPECT_EQ(im.imageSize, (U32)(c.w * c.h * c.d));
        // The memory comes cleared, here looked at in its very last byte.
        EXPECT_EQ(im.data[im.imageSize - 1], 0);
        itlDeallocateImage(&im);
        EXPECT_EQ(im.data, nullptr);
        EXPECT_EQ(im.imageSize, 0u);
    }
}

TEST_F(Itl, RectangleIntersection) {
    struct Case {
        ItlRect a, b;
        int ok;
        // The result is filled in even when the answer is 0: rectangles that only touch at column
        // 10 give width 0 with height 5.
        ItlRect out;
    } cases[] = {{{0, 0, 10, 10}, {5, 5, 10, 10}, 1, {5, 5, 5, 5}},
                 {{0, 0, 10, 10}, {10, 0, 5, 5}, 0, {10, 0, 0, 5}},
                 {{-5, -5, 6, 6}, {0, 0, 3, 3}, 1, {0, 0, 1, 1}}};
    for (const Case& c : cases) {
        ItlRect out;
        EXPECT_EQ(itlRectIntersect(&c.a, &c.b, &out), c.ok);
        EXPECT_EQ(memcmp(&out, &c.out, sizeof out), 0);
    }
}

// The fixed-point rules written again in Python, compared with image_tool on random pictures.
TEST(ItlModel, AgreesWithAnIndependentModel) {
    tessix_test::TempDir dir;
    std::string out;
    // The tool runs as a process of its own, so this test needs no runtime here. What the script
    // prints is shown if any of its 400 cases disagrees.
    const int status = tessix_test::runProgram(
        {"/usr/bin/python3", ITL_MODEL_PY, IMAGE_TOOL_BIN, dir.file("work"), "--cases", "400"}, "", &out);
    EXPECT_EQ(status, 0) << out;
}

}  // namespace

// The renderer instance: set-up and buffers, vertex processing with outcodes, the single-point
// test and projection, the inverse projections, and whose vertex arrays may be released.

#include "charttask/ts_display.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_memory.h"
#include "ts_fixtures.h"

namespace ts_display_test {

using tsfix::matrixFrom;

TEST(TsDisplay, InitAndResize) {
    static tsDisplay d;
    u32 front[4], back[4];
    std::memset(&d, 0x5A, sizeof(d));
    tsDisplay_Init(&d, 800, 480, front, back);
    EXPECT_EQ(d.DispSize, 384000);
    EXPECT_EQ(d.RenderPitch, 1600);
    EXPECT_EQ(d.ViewScaleY, 240);
    EXPECT_EQ(d.ViewTransY, 240 * 65536);
    EXPECT_EQ(d.RenderMode, tsRM_FLAT);
    EXPECT_EQ(d.FrontBuffer, front);
    EXPECT_EQ(d.BackBuffer, back);
    EXPECT_EQ(d.RenderSurface, back);
    EXPECT_EQ(d.MVStackPtr, 0);
    EXPECT_EQ(d.TVerts, nullptr);
    EXPECT_EQ(d.Texture[127], nullptr);
    EXPECT_EQ(d.Error, TS_OK);

    tsDisplay_Resize(&d, 398, 449);
    EXPECT_EQ(d.Width, 398);
    EXPECT_EQ(d.Height, 449);
    EXPECT_EQ(d.DispSize, 398 * 449);
    EXPECT_EQ(d.RenderPitch, 796);
    EXPECT_EQ(d.ViewScaleX, 199);
    EXPECT_EQ(d.ViewTransX, 199 * 65536);
    EXPECT_EQ(d.ViewScaleY, 224);
    EXPECT_EQ(d.ViewTransY, 224 * 65536);
    EXPECT_EQ(d.BackBuffer, back);
}

TEST(TsDisplay, ClearSwapAndState) {
    static tsDisplay d;
    std::vector<u32> a(9, 0xDEADBEEF), b(9, 0xDEADBEEF);
    tsDisplay_Init(&d, 3, 3, a.data(), b.data());
    // Flat: 9 pixels, written as four words; the odd last pixel is left.
    tsDisplay_ClearColorx(&d, 0x1234ABCD, 0xFFFF);
    const u16* px = reinterpret_cast<const u16*>(b.data());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(px[i], 0xABCD) << i;
    EXPECT_EQ(px[8], 0xBEEF);
    EXPECT_EQ(a[0], 0xDEADBEEF);

    d.Scans[479].points = 3;
    tsDisplay_SwapBuffers(&d);
    EXPECT_EQ(d.FrontBuffer, b.data());
    EXPECT_EQ(d.BackBuffer, a.data());
    EXPECT_EQ(d.RenderSurface, a.data());
    EXPECT_EQ(d.Scans[479].points, 0);

    // Full: 32-bit words of colour and depth.
    d.RenderMode = tsRM_FULL;
    tsDisplay_ClearColorx(&d, 0x0000F800, 0xFFFF);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(a[i], 0xFFFFF800u) << i;

    tsDisplay_SetColor(&d, 0x07E0);
    tsDisplay_Enable(&d, 0x5);
    tsDisplay_Disable(&d, 0x4);
    tsDisplay_Reserve(&d);
    tsDisplay_UnReserve(&d);
    EXPECT_EQ(d.CurColor, 0x07E0u);
    EXPECT_EQ(d.GeneralState, 0x1u);
}

// Identity combined matrix: X = x, Y = -height, Z = y, W = 65536 (units).
class TsPoints : public ::testing::Test {
protected:
    void SetUp() override {
        tsDisplay_Init(&d, 800, 480, nullptr, nullptr);
        tsMatrix_Identity(&d.Combine);
    }
    static tsDisplay d;
};
tsDisplay TsPoints::d;

TEST_F(TsPoints, PlaneBoundaries) {
    const i32 W = 65536;
    const struct {
        i32 x, y, height;
        u32 mask;
        bool inside;
    } cases[] = {
        {W, 0, 0, TS_CLIP_RIGHT, true},  // on the side plane: inside
        {W + 1, 0, 0, TS_CLIP_RIGHT, false},
        {W + 1, 0, 0, TS_CLIP_LEFT, true},  // only the planes of the mask count
        {-W, 0, 0, TS_CLIP_LEFT, true},
        {-W - 1, 0, 0, TS_CLIP_LEFT, false},
        {0, 0, W, TS_CLIP_TOP, true},  // y = -height: up is negative
        {0, 0, W + 1, TS_CLIP_TOP, false},
        {0, 0, -W - 1, TS_CLIP_BOTTOM, false},
        {0, 0, 0, TS_CLIP_NEAR, true},  // z = 0
        {0, -1, 0, TS_CLIP_NEAR, false},
        {0, W, 0, TS_CLIP_FAR, true},  // z = w
        {0, W + 1, 0, TS_CLIP_FAR, false},
        {0, W + 1, 0, TS_CLIP_ALL & ~TS_CLIP_FAR, true},
        {W, W, -W, TS_CLIP_ALL, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tsDisplay_ClipCheck(&d, c.x, c.y, c.height, c.mask), c.inside ? TRUE : FALSE)
            << c.x << " " << c.y << " " << c.height << " mask " << c.mask;
    // w = 0 is never inside, whatever the mask.
    d.Combine.m[3][3] = 0;
    EXPECT_EQ(tsDisplay_ClipCheck(&d, 0, 0, 0, 0), FALSE);
}

TEST_F(TsPoints, ProjectionClampsToTheFrustum) {
    const struct {
        i32 x, height;
        i32 column, row;
    } cases[] = {
        {0, 0, 400, 240},
        {-10000000, 0, 0, 240},  // far to the left: the left edge, not off screen
        {10000000, -10000000, 800, 480},
        {32768, 32768, 600, 120},  // half way right, half way up
        {-32768, 0, 200, 240},
        {1, 0, 400, 240},  // rounded to the nearest pixel
        {164, 0, 401, 240},
    };
    for (const auto& c : cases) {
        i32 column = -1, row = -1;
        ASSERT_TRUE(tsDisplay_ProjectPoint(&d, c.x, 123, c.height, &column, &row));
        EXPECT_EQ(column, c.column) << c.x;
        EXPECT_EQ(row, c.row) << c.height;
    }
    d.Combine.m[3][3] = 0;
    i32 column = -7, row = -7;
    EXPECT_FALSE(tsDisplay_ProjectPoint(&d, 0, 0, 0, &column, &row));
    EXPECT_EQ(column, -7);
    EXPECT_EQ(row, -7);
}

TEST_F(TsPoints, VertexBatches) {
    tsTVertex tv[6];
    tsVertex sv[6];
    tsDisplay_SetVertexBuffers(&d, tv, sv, 6);
    d.RenderMode = tsRM_FULL;
    // Units of 1/8: x 2048 is 65536 after the factor 32.
    const i32 vertices[] = {
        -4096, 0,    0,     // beyond the left plane
        -4096, 100,  0,     //
        4096,  0,    0,     // beyond the right plane
        4096,  100,  0,     //
        1024,  1024, 1024,  // inside: x 32768, z 32768, y -32768 (a height up)
        0,     -1,   0,     // in front of the near plane
    };
    const i32 tex[] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0x8000, 0x100, 7, 0x10010};
    tsDisplay_VertexPointer(&d, 3, TS_FIXED, 12, vertices);
    tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, tex);
    // Two left and two right of the screen share no plane: potentially visible.
    EXPECT_TRUE(tsDisplay_ProcessVertices(&d, 0, 4));
    EXPECT_EQ(tv[0].clip, static_cast<i32>(TS_CLIP_LEFT));
    EXPECT_EQ(tv[2].clip, static_cast<i32>(TS_CLIP_RIGHT));
    EXPECT_EQ(tv[0].x, -131072);
    EXPECT_EQ(tv[0].w, 65536);
    EXPECT_EQ(sv[0].x, 0);
    EXPECT_EQ(sv[0].y, 0);
    EXPECT_EQ(tv[1].v, 0xFFFF);  // v flipped
    EXPECT_EQ(sv[1].u, 0xFFFF);
    // Only the right pair: all beyond one plane.
    EXPECT_FALSE(tsDisplay_ProcessVertices(&d, 2, 4));
    EXPECT_FALSE(tsDisplay_ProcessVertices(&d, 0, 0));

    ASSERT_TRUE(tsDisplay_ProcessVertices(&d, 4, 6));
    EXPECT_EQ(tv[0].clip, 0);
    EXPECT_EQ(tv[0].x, 32768);
    EXPECT_EQ(tv[0].y, -32768);  // heights point up: the second axis down
    EXPECT_EQ(tv[0].z, 32768);
    EXPECT_EQ(sv[0].iw, 65536);
    EXPECT_EQ(sv[0].x, 32768 * 400 + 400 * 65536);
    EXPECT_EQ(sv[0].y, -32768 * 240 + 240 * 65536);
    EXPECT_EQ(sv[0].u, 0x8000);
    EXPECT_EQ(sv[0].v, 0xFFFF - 0x100);
    EXPECT_EQ(tv[1].clip, static_cast<i32>(TS_CLIP_NEAR));
    EXPECT_EQ(tv[1].v, 0xFFFF - 0x10010);

    // Flat: the height is not read.
    d.RenderMode = tsRM_FLAT;
    ASSERT_TRUE(tsDisplay_ProcessVertices(&d, 4, 5));
    EXPECT_EQ(tv[0].y, 0);

    // w = 0 gives outcode 64 alone and no screen position.
    d.Combine.m[3][3] = 0;
    EXPECT_FALSE(tsDisplay_ProcessVertices(&d, 5, 6));
    EXPECT_EQ(tv[0].clip, static_cast<i32>(TS_CLIP_WZERO));
    EXPECT_EQ(sv[0].x, 0);
}

// Growing the vertex arrays must not give the caller's arrays to the pools; the instance's own
// blocks go back when outgrown or replaced.
TEST_F(TsPoints, GrowingReleasesOnlyItsOwnArrays) {
    tessix_test::vInitRuntime();  // the memory pools
    auto* tv = static_cast<tsTVertex*>(H_MEMORY_pvMalloc(4 * sizeof(tsTVertex)));
    auto* sv = static_cast<tsVertex*>(H_MEMORY_pvMalloc(4 * sizeof(tsVertex)));
    tsDisplay_SetVertexBuffers(&d, tv, sv, 4);
    std::vector<i32> vertices(3 * 40, 0), tex(2 * 40, 0);
    tsDisplay_VertexPointer(&d, 3, TS_FIXED, 12, vertices.data());
    tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, tex.data());

    tsDisplay_ProcessVertices(&d, 0, 6);
    EXPECT_NE(d.TVerts, tv);
    EXPECT_NE(d.SVerts, sv);
    EXPECT_EQ(d.TVertCount, 6);
    // Had the caller's blocks gone back to the pools, the next blocks of their size would be them.
    void* again[2] = {H_MEMORY_pvMalloc(4 * sizeof(tsTVertex)), H_MEMORY_pvMalloc(4 * sizeof(tsVertex))};
    for (void* p : again) {
        EXPECT_NE(p, static_cast<void*>(tv));
        EXPECT_NE(p, static_cast<void*>(sv));
        H_MEMORY_vFree(p);
    }
    // The instance's own arrays are released when it grows again and when the caller's come back.
    tsDisplay_ProcessVertices(&d, 0, 40);
    EXPECT_EQ(d.TVertCount, 40);
    tsDisplay_ProcessVertices(&d, 0, 3);
    EXPECT_EQ(d.TVertCount, 40);
    tsDisplay_SetVertexBuffers(&d, tv, sv, 4);
    EXPECT_EQ(d.TVerts, tv);
    EXPECT_TRUE(tsDisplay_ProcessVertices(&d, 0, 4));
    EXPECT_EQ(d.TVerts, tv);
    H_MEMORY_vFree(tv);
    H_MEMORY_vFree(sv);
}

// The inverse projections give the point that projects back onto the row or column.
TEST(TsInverse, RowsAndColumnsRoundTrip) {
    static tsDisplay d;
    tsDisplay_Init(&d, 800, 480, nullptr, nullptr);
    for (double heading : {0.0, 37.5, 200.0}) {
        tsfix::viewCamera(&d, heading, 2048);
        for (i32 row : {94, 125, 300, 479}) {
            i32 z = 0;
            tsDisplay_CalcZ(&d, row, 0, 0, &z);
            i32 column = -1, r = -1;
            ASSERT_TRUE(tsDisplay_ProjectPoint(&d, 0, z, 0, &column, &r));
            EXPECT_NEAR(r, row, 1) << heading << " " << row << " z " << z;
            for (i32 col : {0, 399, 799}) {
                i32 x = 0;
                tsDisplay_CalcX(&d, col, &x, 0, z);
                if (heading == 0.0) {
                    ASSERT_TRUE(tsDisplay_ProjectPoint(&d, x, z, 0, &column, &r));
                    EXPECT_NEAR(column, col, 1) << row << " " << col;
                }
            }
        }
    }
    // A zero divisor answers by the dividend's sign.
    tsMatrix_Identity(&d.Combine);
    d.Combine.m[2][1] = 0;
    d.Combine.m[2][3] = 0;
    i32 z = 0;
    tsDisplay_CalcZ(&d, 0, 0, 0, &z);
    EXPECT_EQ(z, 1);
    tsDisplay_CalcZ(&d, 479, 0, 0, &z);
    EXPECT_EQ(z, -1);
}

// numpy projects the same points and solves the same inverse projections in floating point.
TEST(TsInverse, AgreesWithFloatingPoint) {
    static tsDisplay d;
    tsfix::Reference ref;
    for (const auto& size : {std::pair<i32, i32>{800, 480}, {398, 449}}) {
        tsDisplay_Init(&d, size.first, size.second, nullptr, nullptr);
        for (double heading : {0.0, 90.0, 123.4, 300.0}) {
            tsfix::viewCamera(&d, heading, 4096, size.first, size.second);
            const std::string head =
                tsfix::words(d.Combine) + " " + std::to_string(d.Width) + " " + std::to_string(d.Height);
            for (i32 x : {-400000, 0, 12345, 900000})
                for (i32 y : {-100000, 300000, 2000000}) {
                    i32 col = 0, row = 0;
                    const BOOLEAN ok = tsDisplay_ProjectPoint(&d, x, y, 2560, &col, &row);
                    ref.add("proj" + head + " " + std::to_string(x) + " " + std::to_string(y) + " 2560 " +
                            std::to_string(col) + " " + std::to_string(row) + " " + std::to_string(ok));
                }
            for (i32 row : {94, 125, 300, size.second - 1}) {
                i32 z = 0;
                tsDisplay_CalcZ(&d, row, 5000, 0, &z);
                ref.add("calcz" + head + " " + std::to_string(row) + " 5000 0 " + std::to_string(z));
                for (i32 col : {0, size.first - 1}) {
                    i32 x = 0;
                    tsDisplay_CalcX(&d, col, &x, 0, z);
                    ref.add("calcx" + head + " " + std::to_string(col) + " " + std::to_string(z) + " 0 " +
                            std::to_string(x));
                }
            }
        }
    }
    ref.expectAgreement();
}

}  // namespace ts_display_test

/*
 * Checks single-pixel access and bitmap creation. Pixels are written through the logical, direct
 * and alpha functions and read back through the canvas, which shows how rows, clip limits and
 * blend weights are applied. The buffer tests compare a bitmap's padded buffer size with its clip
 * limits, then allocate and free repeatedly, each kind with its own free function.
 */
#include "graphics/g_pixel.h"

#include <gtest/gtest.h>

#include "canvas.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_buffers.h"

namespace {

using tessix_test::Canvas;

TEST(Pixel, LogicalYCountsUpFromTheBottomRow) {
    Canvas c(800, 480);
    G_PIXEL_vPut(c.bitmap(), 0, 0, 0x1234);
    G_PIXEL_vPut(c.bitmap(), 799, 479, 0x4321);
    // Logical row 0 is the last row in memory: 479 * 800 = 383200. The top right pixel (799, 479)
    // ends the first row, at index 799.
    EXPECT_EQ(c.Raw()[383200], 0x1234);
    EXPECT_EQ(c.Raw()[799], 0x4321);
    EXPECT_EQ(c.Changed().size(), 2u);
}

TEST(Pixel, PutWritesOnlyInsideTheClipRectangle) {
    Canvas c(800, 480);
    const PIXEL outside[][2] = {{-1, 10}, {800, 10}, {10, -1}, {10, 480}};
    for (const auto& p : outside) G_PIXEL_vPut(c.bitmap(), p[0], p[1], 0xFFFF);
    EXPECT_TRUE(c.Changed().empty());

    BITMAP pane = *c.bitmap();
    // All four limits are inclusive: x 100 and 199 are drawn, 99 and 200 are not.
    pane.s32ClipLeft = 100, pane.s32ClipRight = 199, pane.s32ClipBottom = 50, pane.s32ClipTop = 149;
    G_PIXEL_vPut(&pane, 99, 60, 0xFFFF);
    G_PIXEL_vPutAlpha(&pane, 200, 60, 0xFFFF, 0);
    G_PIXEL_vPut(&pane, 100, 50, 0xFFFF);
    G_PIXEL_vPutAlpha(&pane, 199, 149, 0xFFFF, 0);
    EXPECT_EQ(c.Changed(), (tessix_test::PixelSet{{100, 50}, {199, 149}}));
}

// A weight of 255 still does not keep the existing pixel whole: black over white gives 0xF7DE,
// channels 30, 62 and 30 instead of 31, 63 and 31.
TEST(Pixel, AlphaIsTheWeightOfTheExistingPixel) {
    struct Case {
        COLOR color, existing;
        U8 alpha;
        COLOR expected;
    } cases[] = {
        {0xFFFF, 0x0000, 128, 0x7BEF}, {0xFFFF, 0x0000, 0, 0xFFFF},   {0xFFFF, 0x0000, 255, 0x0000},
        {0x0000, 0xFFFF, 255, 0xF7DE}, {0xF800, 0x001F, 128, 0x780F}, {0x07E0, 0x07E0, 77, 0x07E0},
    };
    for (const Case& k : cases) {
        Canvas c(4, 4, k.existing);
        G_PIXEL_vPutAlpha(c.bitmap(), 1, 1, k.color, k.alpha);
        EXPECT_EQ(c.At(1, 1), k.expected)
            << std::hex << k.color << " over " << k.existing << " a=" << std::dec << (int)k.alpha;
    }
}

TEST(Pixel, DirectAndPhysicalUseRowsFromTheTop) {
    Canvas c(10, 6);
    G_PIXEL_vPutDirect(c.bitmap(), 3, 0, 0xABCD);
    // With 6 rows, row 0 from the top is logical row 5.
    EXPECT_EQ(c.At(3, 5), 0xABCD);
    c.Set(7, 0, 0x1111);
    EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(c.bitmap(), 7, 5), 0x1111);
}

TEST(Buffers, HeaderOverACallersBuffer) {
    // The 5 by 3 bitmap takes a padded buffer of 6 by 4 pixels of 16 bits, 48 bytes or exactly 12
    // words. The clip limits follow the requested size, so drawing stays out of the padding.
    U32 buffer[12] = {0};
    BITMAP b;
    EXPECT_EQ(G_BUFFERS_pCreateBitmap(5, 3, &b, buffer), &b);
    EXPECT_EQ(b.pBuffer, buffer);
    EXPECT_EQ(b.__u32PixelWidthOfBuffer, 6u);
    EXPECT_EQ(b.__u32PixelHeightOfBuffer, 4u);
    EXPECT_EQ(b.pixels_wide, 5);
    EXPECT_EQ(b.pixels_high_full_screen, 3);
    EXPECT_EQ(b.s32ClipLeft, 0);
    EXPECT_EQ(b.s32ClipBottom, 0);
    EXPECT_EQ(b.s32ClipRight, 4);
    EXPECT_EQ(b.s32ClipTop, 2);
    EXPECT_EQ(b.s32ClipRight_full_screen, 4);
    EXPECT_EQ(b.s32ClipTop_full_screen, 2);
}

TEST(Buffers, AllocatedBitmapsAreAlignedAndFreed) {
    tessix_test::vInitRuntime();
    // Repeated so that a buffer that is not returned to the pools runs them dry.
    for (int i = 0; i < 40; i++) {
        BITMAP* b = G_BUFFERS_pCreateBitmap(5 + i, 3, nullptr, nullptr);
        ASSERT_NE(b->pBuffer, nullptr);
        EXPECT_EQ((uintptr_t)b->pBuffer % 4, 0u);
        // The whole buffer, padding included, is writable.
        U16* p = reinterpret_cast<U16*>(b->pBuffer);
        for (U32 k = 0; k < b->__u32PixelWidthOfBuffer * b->__u32PixelHeightOfBuffer; k++) p[k] = 0xFFFF;
        G_BUFFERS_vFreeBitmap(b);
    }
    for (int i = 0; i < 20; i++) {
        BITMAP* full = G_BUFFERS_pCreateFullScreenBitmap();
        EXPECT_EQ(full->__u32PixelWidthOfBuffer, 800u);
        EXPECT_EQ(full->__u32PixelHeightOfBuffer, 480u);
        EXPECT_EQ(full->s32ClipTop, 479);
        // Writing the very last pixel touches the far end of the buffer.
        reinterpret_cast<U16*>(full->pBuffer)[800 * 480 - 1] = 1;
        G_BUFFERS_vFreeFullScreenBitmap(full);
        BITMAP* header = G_BUFFERS_pCreateFullScreenBitmapHeader();
        // A header alone comes without pixels, but its clip limits already cover the full screen.
        EXPECT_EQ(header->pBuffer, nullptr);
        EXPECT_EQ(header->s32ClipRight, 799);
        G_BUFFERS_vFreeFullScreenBitmapHeader(header);
    }
}

}  // namespace

/*
 * Exercises 8-bit palette bitmaps: adding and finding palette colours, creating a bitmap, loading
 * one from a BMP file and copying a rotated window out of it. Pixel memory comes from the heap
 * that a LakeHeap sets up, so one has to be in scope before a bitmap is created or loaded, and
 * BmDestroy has to run before it goes. Pixels lie bottom row first without padding, and the tests
 * fill them with computed values so that a misplaced pixel shows as a wrong number.
 */
#include "lakechart/cl_bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"

using tessix_test::lakeBmp;
using tessix_test::LakeHeap;
using tessix_test::TempDir;

namespace {

// Red goes into the lowest byte and blue into the third: rgb(1, 2, 3) is 0x030201.
int rgb(int r, int g, int b) {
    return r | g << 8 | b << 16;
}

TEST(LakePalette, AddFindsOrAppends) {
    ClPalette p;
    PaletteClear(&p);
    int index = -1;
    EXPECT_EQ(PaletteColorAdd(&p, rgb(1, 2, 3), &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(PaletteColorAdd(&p, rgb(4, 5, 6), &index), 1);
    EXPECT_EQ(PaletteColorAdd(&p, rgb(1, 2, 3), &index), 1);
    EXPECT_EQ(index, 0) << "the same colour again";
    EXPECT_EQ(p.nColorCount, 2);
    EXPECT_EQ(p.colors[1].ucRed, 4);
    EXPECT_EQ(p.colors[1].ucBlue, 6);
    // Two colours are in already, so the 254 added here fill the palette to 256, and the colour
    // with red i lands at index i.
    for (int i = 2; i < 256; i++) ASSERT_EQ(PaletteColorAdd(&p, rgb(i, 0, 99), &index), 1);
    EXPECT_EQ(PaletteColorAdd(&p, rgb(7, 7, 7), &index), 0) << "a 257th colour";
    EXPECT_EQ(index, 0);
    EXPECT_EQ(p.nColorCount, 256);
    EXPECT_EQ(PaletteColorAdd(&p, rgb(255, 0, 99), &index), 1) << "a colour already there still is found";
    EXPECT_EQ(index, 255);
}

TEST(LakePalette, IndexMapLooksUpEachSourceIndexOnce) {
    ClPalette p;
    PaletteClear(&p);
    int index;
    PaletteColorAdd(&p, rgb(9, 9, 9), &index);
    ClColorIndexMap map;
    PaletteMapInit(&map);
    U8 pixel = 77;
    EXPECT_EQ(PaletteColorIndexGet(&p, &map, rgb(9, 9, 9), 200, &pixel), 1);
    EXPECT_EQ(pixel, 0);
    EXPECT_EQ(PaletteColorIndexGet(&p, &map, rgb(1, 1, 1), 5, &pixel), 1);
    EXPECT_EQ(pixel, 1);
    EXPECT_EQ(p.nColorCount, 2);
    // Once mapped, the index keeps its answer whatever colour is passed with it.
    EXPECT_EQ(PaletteColorIndexGet(&p, &map, rgb(50, 50, 50), 5, &pixel), 1);
    EXPECT_EQ(pixel, 1);
    EXPECT_EQ(p.nColorCount, 2);
    for (int i = 2; i < 256; i++) PaletteColorAdd(&p, rgb(i, 1, 2), &index);
    pixel = 77;
    EXPECT_EQ(PaletteColorIndexGet(&p, &map, rgb(3, 3, 3), 6, &pixel), 0) << "full and new";
    EXPECT_EQ(pixel, 77);
}

TEST(LakePalette, QuadsBothWays) {
    CL_RGBQUAD quads[300];
    // A quad holds blue, green and red in that order: entry 10 is {10, 11, 12}, so its red is 12.
    for (int i = 0; i < 300; i++) quads[i] = {(U8)i, (U8)(i + 1), (U8)(i + 2), 0xAA};
    ClPalette p;
    PaletteCopyFromRgbQuad(&p, quads, 300);
    EXPECT_EQ(p.nColorCount, 256);
    EXPECT_EQ(p.colors[10].ucRed, 12);
    EXPECT_EQ(p.colors[10].ucBlue, 10);
    p.nColorCount = 3;
    CL_RGBQUAD out[5] = {};
    PaletteCopyToRgbQuad(out, 5, &p);
    EXPECT_EQ(out[2].rgbBlue, 2);
    EXPECT_EQ(out[2].rgbRed, 4);
    EXPECT_EQ(out[2].rgbReserved, 0);
    EXPECT_EQ(out[3].rgbGreen, 0) << "only the palette's colours";
    PaletteCopyFromRgbQuad(&p, quads, 0);
    EXPECT_EQ(p.nColorCount, 0);
}

TEST(LakeBitmap, CreateWithinTheHeap) {
    LakeHeap heap(4096);
    ClPaletteBitmap b;
    ClPalette p;
    PaletteClear(&p);
    p.nColorCount = 1;
    p.colors[0] = {1, 2, 3};
    ASSERT_EQ(BmCreate(&b, 30, 20, &p), 1);
    EXPECT_EQ(b.palette.nColorCount, 1);
    EXPECT_EQ(BmIsValid(&b), 1);
    BmClear(&b, 7);
    EXPECT_EQ(b.pixels[599], 7);
    ClPaletteBitmap big;
    EXPECT_EQ(BmCreate(&big, 100, 100, nullptr), 0) << "more than the heap";
    EXPECT_EQ(big.pixels, nullptr);
    EXPECT_EQ(big.width, 0);
    EXPECT_EQ(BmCreate(&big, 0, 10, nullptr), 0);
    EXPECT_EQ(BmCreate(&big, 10, -1, nullptr), 0);
    BmDestroy(&b);
    EXPECT_EQ(BmIsValid(&b), 0);
    EXPECT_EQ(b.width, 30) << "the size stays";
    // 4096 less one 8-byte block header: the pixels came back, and the refused sizes took nothing.
    EXPECT_EQ(ClFreeMemorySize(), 4088);
}

// Pixels bottom row first: the row number times 16 plus the column.
std::vector<U8> ramp(int width, int height) {
    // Values stay distinct while both sides are at most 16; in a 3 x 2 picture the upper row holds
    // 16, 17, 18.
    std::vector<U8> px((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) px[(size_t)y * width + x] = (U8)(y * 16 + x);
    return px;
}

std::vector<std::vector<U8>> greys(int n) {
    std::vector<std::vector<U8>> c;
    for (int i = 0; i < n; i++) c.push_back({(U8)i, (U8)(255 - i), (U8)(i / 2)});
    return c;
}

class LakeBmpLoad : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    ClPaletteBitmap bitmap;
    // Rewrites the same file on each call and does not release an earlier picture itself, so a
    // test calls BmDestroy after a successful load before it loads again.
    ClError load(const std::vector<U8>& bytes) {
        tessix_test::writeBytes(dir.file("b.bmp"), bytes);
        return BmLoad(&bitmap, dir.file("b.bmp").c_str());
    }
    // Runs before the members are destroyed, while the heap is still set. A test may have
    // destroyed the bitmap already, so a second BmDestroy has to be harmless.
    void TearDown() override { BmDestroy(&bitmap); }
};

TEST_F(LakeBmpLoad, PaletteSizesRowsAndPadding) {
    // BMP rows are padded to a multiple of 4 bytes: widths 3 and 7 need 1 byte, 1 and 5 need 3,
    // and 4 needs none. A clrUsed of 0 means the full 256 colours.
    const struct {
        int width, height, colours;
        U32 clrUsed;
        bool topDown;
        int count;
    } cases[] = {{3, 2, 16, 16, false, 16}, {3, 2, 256, 0, false, 256}, {1, 5, 2, 2, false, 2},
                 {4, 3, 256, 0, true, 256}, {5, 4, 16, 16, true, 16},   {7, 1, 256, 256, false, 256}};
    for (const auto& c : cases) {
        const std::vector<U8> px = ramp(c.width, c.height);
        ASSERT_EQ(load(lakeBmp(c.width, c.height, px, greys(c.colours), c.clrUsed, c.topDown)),
                  clError_Success)
            << c.width << "x" << c.height;
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.palette.nColorCount, c.count);
        EXPECT_EQ(std::vector<U8>(bitmap.pixels, bitmap.pixels + px.size()), px)
            << "bottom row first, whichever order the file keeps";
        EXPECT_EQ(bitmap.palette.colors[c.count - 1].ucGreen, 255 - (c.colours - 1) % 256);
        BmDestroy(&bitmap);
    }
}

// Anything but an uncompressed 8-bit file with a 40-byte header and its pixels inside the file.
TEST_F(LakeBmpLoad, RefusesWhatItCannotRead) {
    const std::vector<U8> good = lakeBmp(3, 2, ramp(3, 2), greys(16), 16);
    // The bytes are little-endian header fields: FD FF FF FF is width -3. A negative height
    // normally marks a top-down file, but 0x80000000 has no positive counterpart in an int.
    // Sixteen rows of 4 bytes would need 64 bytes of pixels where 8 are stored.
    const struct {
        const char* what;
        size_t offset;
        std::vector<U8> bytes;
    } damage[] = {{"4 bits per pixel", 28, {4, 0}},
                  {"run-length compressed", 30, {1, 0, 0, 0}},
                  {"a 108-byte header", 14, {108, 0, 0, 0}},
                  {"width 0", 18, {0, 0, 0, 0}},
                  {"height 0", 22, {0, 0, 0, 0}},
                  {"negative width", 18, {0xFD, 0xFF, 0xFF, 0xFF}},
                  {"257 colours", 46, {1, 1, 0, 0}},
                  {"pixels beyond the end", 10, {0xF0, 0, 0, 0}},
                  {"too many rows", 22, {0x10, 0, 0, 0}},
                  {"the lowest height", 22, {0, 0, 0, 0x80}}};
    for (const auto& d : damage) {
        std::vector<U8> bytes = good;
        std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + (long)d.offset);
        EXPECT_EQ(load(bytes), clError_FileIo) << d.what;
        EXPECT_EQ(bitmap.pixels, nullptr) << d.what;
    }
    // A row of 3 pixels takes 4 bytes, so the last byte is padding the loader can do without; the
    // byte before it is a pixel.
    EXPECT_EQ(load(std::vector<U8>(good.begin(), good.end() - 1)), clError_Success) << "the last padding";
    BmDestroy(&bitmap);
    EXPECT_EQ(load(std::vector<U8>(good.begin(), good.end() - 2)), clError_FileIo) << "a pixel short";
    EXPECT_EQ(load(std::vector<U8>(good.begin(), good.begin() + 30)), clError_FileIo) << "no whole header";
    EXPECT_EQ(BmLoad(&bitmap, dir.file("none.bmp").c_str()), clError_FileIo);
    // A well-formed file whose 9,000,000 pixels exceed the heap of 8,388,608 bytes, so the error
    // is the allocation's and not the file's.
    EXPECT_EQ(load(lakeBmp(3000, 3000, std::vector<U8>(9000000, 1), greys(2), 2)), clError_MemAlloc);
    EXPECT_EQ(ClFreeMemorySize(), (long)(8u << 20) - 8) << "nothing stays allocated";
}

// The source filled with its pixel numbers, turned into a 4 x 4 destination about (5, 4).
class LakeRotate : public ::testing::Test {
protected:
    LakeHeap heap;
    ClPaletteBitmap src;
    U8 dst[16];
    void SetUp() override {
        ASSERT_EQ(BmCreate(&src, 10, 8, nullptr), 1);
        // The values run from 0 to 79, so 0xEE in dst can only mean a pixel that was not written.
        for (int i = 0; i < 80; i++) src.pixels[i] = (U8)i;
        memset(dst, 0xEE, sizeof dst);
    }
    void TearDown() override { BmDestroy(&src); }
    int at(int x, int y) { return x >= 0 && x < 10 && y >= 0 && y < 8 ? y * 10 + x : 0xEE; }
};

TEST_F(LakeRotate, QuarterTurnsPickWholePixels) {
    // x and y map destination column j and row i to the source position. Each pair sends (2, 2),
    // the middle of the window, to (5, 4); at 90 degrees, (0, 0) reads source (3, 6), the value
    // 63.
    const struct {
        int angle;
        int (*x)(int j, int i);
        int (*y)(int j, int i);
    } cases[] = {{0, [](int j, int) { return 3 + j; }, [](int, int i) { return 2 + i; }},
                 {360, [](int j, int) { return 3 + j; }, [](int, int i) { return 2 + i; }},
                 {90, [](int, int i) { return 3 + i; }, [](int j, int) { return 6 - j; }},
                 {180, [](int j, int) { return 7 - j; }, [](int, int i) { return 6 - i; }},
                 {-90, [](int, int i) { return 7 - i; }, [](int j, int) { return 2 + j; }}};
    for (const auto& c : cases) {
        memset(dst, 0xEE, sizeof dst);
        BmRotateCopy(&src, 5, 4, c.angle, dst, 4, 4);
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                EXPECT_EQ(dst[i * 4 + j], at(c.x(j, i), c.y(j, i))) << c.angle << " " << j << "," << i;
    }
}

TEST_F(LakeRotate, OutsideTheSourceStaysUntouched) {
    BmRotateCopy(&src, 9, 0, 0, dst, 4, 4);  // the window reaches past the right and bottom edges
    // Column 3 would read x = 10, and rows 0 and 1 would read y = -2 and -1, all outside. dst[8],
    // at j = 0 and i = 2, gets source (7, 0), the value 7.
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_EQ(dst[i * 4 + j], at(7 + j, -2 + i)) << j << "," << i;
    ClPaletteBitmap none;
    BmInit(&none);
    memset(dst, 0xEE, sizeof dst);
    // Neither an empty source nor a destination of height 0 may write; the check below covers both
    // calls.
    BmRotateCopy(&none, 0, 0, 0, dst, 4, 4);
    BmRotateCopy(&src, 5, 4, 0, dst, 4, 0);
    for (U8 v : dst) EXPECT_EQ(v, 0xEE);
}

}  // namespace

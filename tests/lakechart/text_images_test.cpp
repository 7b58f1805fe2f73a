// The card's fonts: the font list, font files and their damage, glyph slots, and texts drawn
// centred, in lines, with a halo and turned.

#include "lakechart/text_images.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"

using tessix_test::LakeGlyph;
using tessix_test::LakeHeap;
using tessix_test::putLE32;
using tessix_test::TempDir;

namespace {

// A pixel byte of 0 is ink, so a zero-filled glyph is a solid width by height block. The cast
// comes before the product so that the multiplication is done in size_t.
LakeGlyph ink(int code, int width, int height) {
    return {code, width, height, std::vector<U8>((size_t)width * height, 0)};
}

// TearDown runs before the members are destroyed, so images is released while heap and dir still
// exist. Tests also destroy images themselves, so a second TextImagesDestroy on the same struct
// has to be harmless.
class Fonts : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    TextImages images = {};
    std::string folder;
    // The trailing slash matters: file names are appended to folder directly, here and in the
    // tests.
    void SetUp() override { folder = dir.path() + "/"; }
    void TearDown() override { TextImagesDestroy(&images); }
    // ASSERT_TRUE only leaves this helper. After a failed write the test is marked failed, but its
    // body goes on.
    void write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, std::vector<U8>(text.begin(), text.end())));
    }
    void write(const std::string& name, const std::vector<U8>& bytes) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, bytes));
    }
};

// Only f.bin is written. Lists that name g.bin for size 14 can still succeed, because just the
// entry of the requested size has its font file opened.
TEST_F(Fonts, FontList) {
    write("f.bin", tessix_test::lakeFontFile({ink('A', 2, 3)}));
    const std::string longName(130, 'n');
    // The result tells the stages apart: Invalid for a malformed line, even when a good line for
    // 18 follows it; Missing when no usable entry has the size; Io when the named file can't be
    // read; Empty when the list holds no text. The last case needs the explicit length 9, since a
    // plain literal would end at its leading zero byte.
    struct {
        const char* what;
        std::string list;
        ClError result;
    } const cases[] = {{"CRLF line", "18 ,f.bin\r\n", clError_Success},
                       {"no blanks, last line without line feed", "14 ,g.bin\n18,f.bin", clError_Success},
                       {"blanks after the comma", "18 ,   f.bin\n", clError_Success},
                       {"empty line in the middle", "14 ,g.bin\n\n18 ,f.bin\n", clError_FontFileInvalid},
                       {"no comma", "18 f.bin\n", clError_FontFileInvalid},
                       {"no size", "x ,f.bin\n", clError_FontFileInvalid},
                       {"no name", "18 ,\n", clError_FontFileInvalid},
                       {"size not listed", "14 ,f.bin\n", clError_FontFileMissing},
                       {"name beyond 127 characters", "18 ," + longName + "\n", clError_FontFileMissing},
                       {"font file missing", "18 ,none.bin\n", clError_FontFileIo},
                       {"empty file", "", clError_FontFileEmpty},
                       {"empty text", std::string("\0 ,f.bin\n", 9), clError_FontFileEmpty}};
    // Taken before the first load, as the level that each failed load must return to.
    const long free0 = ClFreeMemorySize();
    for (const auto& c : cases) {
        write("fonts.txt", c.list);
        EXPECT_EQ(TextImagesInit(&images, folder.c_str(), 18), c.result) << c.what;
        EXPECT_EQ(TextImagesAreValid(&images), c.result == clError_Success) << c.what;
        // Checked before TextImagesDestroy, so a failing TextImagesInit must itself give back the
        // list and clear pFonts.
        if (c.result != clError_Success) {
            EXPECT_EQ(images.pFonts, nullptr) << c.what;
            EXPECT_EQ(ClFreeMemorySize(), free0) << c.what;
        }
        TextImagesDestroy(&images);
    }
    write("fonts.txt", "18 ,f.bin\r\n");
    ASSERT_EQ(TextImagesInit(&images, folder.c_str(), 18), clError_Success);
    EXPECT_EQ(images.nFonts, 1);
    EXPECT_EQ(images.pFonts[0].size, 18);
    EXPECT_STREQ(images.pFonts[0].name, "f.bin");
    TextImagesDestroy(&images);

    ASSERT_EQ(remove((folder + "fonts.txt").c_str()), 0);
    EXPECT_EQ(TextImagesInit(&images, folder.c_str(), 18), clError_FontFileIo);
    // The 120 letters, the slash and "fonts.txt" make 130 characters even before the temporary
    // folder's own path. Missing instead of Io shows that the length was refused, not that a
    // shortened path failed to open.
    EXPECT_EQ(TextImagesInit(&images, (folder + std::string(120, 'd') + "/").c_str(), 18),
              clError_FontFileMissing)
        << "a folder too long for the list's name is never cut";
    EXPECT_EQ(ClFreeMemorySize(), free0);
}

TEST_F(Fonts, FontFiles) {
    write("fonts.txt", "18 ,f.bin\n");
    // The glyphs hold 6 and 1 bytes, so the data runs from 40 to 47. The damage values sit just
    // past the limits: an offset of 39 lies in the directory, 42 + 6 = 48 passes the end, and a
    // count of 3 needs 8 + 48 = 56 bytes.
    const std::vector<U8> good = tessix_test::lakeFontFile({ink('A', 2, 3), ink('B', 1, 1)});
    // Offsets of the first directory entry's fields, and the data's start.
    constexpr size_t kOffset = 12, kWidth = 16, kHeight = 20;
    // An 8-byte header (length at 0, count at 4) and two directory entries of 16 bytes. Adding a
    // glyph to good moves this start.
    constexpr int kData = 8 + 32;
    struct {
        const char* what;
        std::function<void(std::vector<U8>&)> damage;
        ClError result;
    } const cases[] = {
        {"good", [](std::vector<U8>&) {}, clError_Success},
        {"negative count", [](std::vector<U8>& b) { putLE32(b, 4, -1); }, clError_FontFileInvalid},
        {"directory past the length", [](std::vector<U8>& b) { putLE32(b, 4, 3); }, clError_FontFileInvalid},
        {"glyph before the data", [](std::vector<U8>& b) { putLE32(b, kOffset, kData - 1); },
         clError_FontFileInvalid},
        {"glyph past the data", [](std::vector<U8>& b) { putLE32(b, kOffset, kData + 2); },
         clError_FontFileInvalid},
        {"glyph too wide", [](std::vector<U8>& b) { putLE32(b, kWidth, 1 << 20); }, clError_FontFileInvalid},
        {"negative height", [](std::vector<U8>& b) { putLE32(b, kHeight, -3); }, clError_FontFileInvalid},
        {"length past the file", [](std::vector<U8>& b) { putLE32(b, 0, 1000); }, clError_FontFileIo},
        {"cut short", [](std::vector<U8>& b) { b.resize(6); }, clError_FontFileIo},
    };
    const long free0 = ClFreeMemorySize();
    for (const auto& c : cases) {
        // Each case damages a fresh copy, so no damage carries over into the next one.
        std::vector<U8> bytes = good;
        c.damage(bytes);
        write("f.bin", bytes);
        EXPECT_EQ(TextImagesInit(&images, folder.c_str(), 18), c.result) << c.what;
        TextImagesDestroy(&images);
        EXPECT_EQ(ClFreeMemorySize(), free0) << c.what;
    }
}

// A code from 32 to 127 lives in slot code - 31, so ' ' is slot 1 and 'A' slot 34. All other codes
// share slot 0, where 10 replaces 200 because it comes later in the file.
TEST_F(Fonts, SlotsAndSizes) {
    write("fonts.txt", "14 ,f14.bin\n18 ,f18.bin\n");
    write("f18.bin",
          tessix_test::lakeFontFile({ink('A', 2, 3), ink(200, 4, 1), ink(10, 5, 1), ink(' ', 3, 0)}));
    write("f14.bin", tessix_test::lakeFontFile({ink('A', 1, 1)}));
    ASSERT_EQ(TextImagesInit(&images, folder.c_str(), 18), clError_Success);
    EXPECT_EQ(images.u8CurrentSize, 18);
    EXPECT_EQ(images.glyphs['A' - 31].width, 2);
    EXPECT_EQ(images.glyphs[' ' - 31].code, ' ');
    EXPECT_EQ(images.glyphs[0].code, 10) << "slot 0 keeps the last code outside 32 to 127";
    // Loaded offsets count from the start of the pixel data: 6 bytes of 'A', then 4 of code 200.
    EXPECT_EQ(images.glyphs[0].offset, 6 + 4);
    // The current size reads nothing, even with its file gone.
    ASSERT_EQ(remove((folder + "f18.bin").c_str()), 0);
    EXPECT_EQ(TextChangeFontSize(&images, folder.c_str(), 18), clError_Success);
    EXPECT_TRUE(TextImagesAreValid(&images));
    EXPECT_EQ(TextChangeFontSize(&images, folder.c_str(), 14), clError_Success);
    EXPECT_EQ(images.glyphs['A' - 31].width, 1);
    // Size 14 has replaced the glyphs of 18, so going back must read the removed file. The failed
    // change leaves the images invalid instead of keeping size 14.
    EXPECT_EQ(TextChangeFontSize(&images, folder.c_str(), 18), clError_FontFileIo);
    EXPECT_FALSE(TextImagesAreValid(&images));
    EXPECT_EQ(TextChangeFontSize(&images, folder.c_str(), 16), clError_FontFileMissing);
    EXPECT_FALSE(TextImagesAreValid(&images));
}

// Renders into a 20 x 20 bitmap of index 255 and returns the pixels of each index, as (x, row from
// the top).
class Texts : public Fonts {
protected:
    ClPaletteBitmap bitmap;
    void SetUp() override {
        // The base goes first because write() needs folder.
        Fonts::SetUp();
        write("fonts.txt", "18 ,f.bin\n");
        std::vector<LakeGlyph> glyphs = {ink('A', 3, 4), ink('B', 2, 2), ink('.', 1, 1), ink(200, 1, 2)};
        // 'C': 2 x 2 with only the bottom-left pixel inked.
        glyphs.push_back({'C', 2, 2, {0, 1, 1, 1}});
        write("f.bin", tessix_test::lakeFontFile(glyphs));
        ASSERT_EQ(TextImagesInit(&images, folder.c_str(), 18), clError_Success);
        ASSERT_TRUE(BmCreate(&bitmap, 20, 20, nullptr));
        BmClear(&bitmap, 255);
    }
    void TearDown() override {
        BmDestroy(&bitmap);
        Fonts::TearDown();
    }
    // Row 0 of pixels is the bottom of the picture, so r = 0 becomes row 19.
    std::set<std::pair<int, int>> at(int index) const {
        std::set<std::pair<int, int>> s;
        for (int r = 0; r < 20; r++)
            for (int x = 0; x < 20; x++)
                if (bitmap.pixels[r * 20 + x] == index) s.insert({x, 19 - r});
        return s;
    }
    // A solid block with its top-left corner at (x0, y0), in the same coordinates as at().
    static std::set<std::pair<int, int>> box(int x0, int y0, int w, int h) {
        std::set<std::pair<int, int>> s;
        for (int y = y0; y < y0 + h; y++)
            for (int x = x0; x < x0 + w; x++) s.insert({x, y});
        return s;
    }
};

TEST_F(Texts, Placement) {
    struct {
        const char* what;
        std::string text;
        int centred, x, y;
        std::set<std::pair<int, int>> ink;
    } const cases[] = {
        // Rows from the top: the text's block is centred on y (its top half rounded down).
        {"centred", "A", 1, 10, 10, box(9, 8, 3, 4)},
        {"from x", "A", 0, 10, 10, box(10, 8, 3, 4)},
        {"two lines centred as a block, each from the widest line's start", "A\nBB", 1, 10, 10,
         [] {
             // The widest line is "BB", 4 pixels, so both lines start at 10 - 2 = 8. The heights 4
             // + 2 = 6 put the top at 10 - 3 = 7 and the second line at 7 + 4 = 11.
             auto s = box(8, 7, 3, 4);
             auto b = box(8, 11, 4, 2);
             s.insert(b.begin(), b.end());
             return s;
         }()},
        {"slot 0 for a code outside 32 to 127", "\xC9", 0, 5, 5, box(5, 4, 1, 2)},
        {"no glyph: nothing drawn, no advance", "ZA", 0, 10, 10, box(10, 8, 3, 4)},
        {"glyph pixels bottom row first, other bytes background", "C", 0, 10, 10, {{10, 10}}},
        {"off the bitmap: cut", "A", 0, 18, 0, box(18, 0, 2, 2)},
    };
    for (const auto& c : cases) {
        BmClear(&bitmap, 255);
        // With an empty palette the text colour becomes entry 0, which at(0) and the colour checks
        // below rely on.
        PaletteClear(&bitmap.palette);
        // The length is passed separately from the text. A last argument of 0 draws no halo, hence
        // the single palette entry; 0x0000FF is red because the low byte holds red.
        TextRender(&images, &bitmap, c.text.data(), (int)c.text.size(), c.centred, c.x, c.y, 0, 18, 0x0000FF,
                   0);
        EXPECT_EQ(at(0), c.ink) << c.what;
        EXPECT_EQ(bitmap.palette.nColorCount, 1) << c.what;
        EXPECT_EQ(bitmap.palette.colors[0].ucRed, 255) << c.what;
    }
}

TEST_F(Texts, HaloTurnAndFullPalette) {
    // Four white passes around one black pass.
    TextRender(&images, &bitmap, ".", 1, 1, 10, 10, 0, 18, 0x000000, 0xFFFFFF);
    EXPECT_EQ(at(0), (std::set<std::pair<int, int>>{{10, 10}}));
    EXPECT_EQ(at(1), (std::set<std::pair<int, int>>{{9, 10}, {11, 10}, {10, 9}, {10, 11}}));
    EXPECT_EQ(bitmap.palette.colors[1].ucGreen, 255);

    // Turned by 90 degrees about (x, y): a pixel right of the anchor goes above it; pixels landing
    // half way also set their neighbours right and above.
    BmClear(&bitmap, 255);
    TextRender(&images, &bitmap, "B", 1, 0, 10, 10, 90, 18, 0x000000, 0);
    // The 2 x 2 glyph grows by one column and one row through those neighbours, giving 3 x 3
    // pixels in rows 7 to 9, above the anchor's row 10.
    EXPECT_EQ(at(0), box(10, 7, 3, 3));

    // A full palette draws with index 0.
    BmClear(&bitmap, 255);
    // No entry equals 0x123456, since two channels are fixed at 1 and 2. The colour can neither be
    // found nor added, which forces the fallback.
    for (int i = 0; i < 256; i++) bitmap.palette.colors[i] = {(U8)i, 1, 2};
    bitmap.palette.nColorCount = 256;
    TextRender(&images, &bitmap, ".", 1, 0, 3, 3, 0, 18, 0x123456, 0);
    EXPECT_EQ(at(0), (std::set<std::pair<int, int>>{{3, 3}}));

    // Without glyphs nothing is drawn.
    TextImagesDestroy(&images);
    BmClear(&bitmap, 255);
    TextRender(&images, &bitmap, "A", 1, 0, 10, 10, 0, 18, 0, 0);
    EXPECT_TRUE(at(0).empty());
}

}  // namespace

namespace {

// A glyph without pixels may claim any size: drawing it walks nothing.
TEST_F(Fonts, EmptyGlyphOfAnySize) {
    write("fonts.txt", "18 ,f.bin\n");
    // Zero times 2^30 is no pixel data, so both glyphs pass the file checks despite their size. A
    // drawing loop that ran over rows or columns without looking at the other dimension would take
    // 2^30 steps.
    write("f.bin", tessix_test::lakeFontFile({{'W', 0, 1 << 30, {}}, {'H', 1 << 30, 0, {}}, ink('.', 1, 1)}));
    ASSERT_EQ(TextImagesInit(&images, folder.c_str(), 18), clError_Success);
    ClPaletteBitmap bitmap;
    ASSERT_TRUE(BmCreate(&bitmap, 8, 8, nullptr));
    BmClear(&bitmap, 255);
    // Drawn once with a halo and once centred and turned by 45 degrees, so the huge sizes pass
    // through both ways of placing pixels.
    TextRender(&images, &bitmap, "W.H", 3, 0, 2, 2, 0, 18, 0, 0xFFFFFF);
    TextRender(&images, &bitmap, "W.H", 3, 1, 2, 2, 45, 18, 0, 0);
    int inked = 0;
    // Counts every index other than the background, so a stray halo pixel would show up as well as
    // a text pixel.
    for (int i = 0; i < 64; i++) inked += bitmap.pixels[i] != 255;
    EXPECT_EQ(inked, 0) << "the dot is drawn far below the bitmap, under the tall glyph's line";
    BmDestroy(&bitmap);
}

}  // namespace

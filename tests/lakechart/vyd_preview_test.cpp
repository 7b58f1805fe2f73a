// The lake preview picture: BMP files of 4, 8 and 24 bits into RGBA rows of a width rounded up to 4.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"

using tessix_test::fishBmp;

namespace vyd_preview_test {

// 256 entries, entry i = (blue i, green i + 1, red i + 2) except where a case sets one.
std::vector<U8> palette(int entries) {
    // Four bytes an entry in BMP order, the last one unused. The casts wrap, so entry 255 is blue
    // 255, green 0, red 1.
    std::vector<U8> p;
    for (int i = 0; i < entries; i++) {
        p.push_back((U8)i);
        p.push_back((U8)(i + 1));
        p.push_back((U8)(i + 2));
        p.push_back(0);
    }
    return p;
}

// One expected pixel. y counts the rows in the order they are handed to fishBmp, and the colour is
// in red, green, blue, alpha order, the reverse of the file's.
struct Pixel {
    int x, y;
    U8 rgba[4];
};

// Width and height are those after conversion, so a file 5 wide expects 8 and one 3 wide expects
// 4. The pixels are samples, not the whole picture.
struct PreviewCase {
    const char* what;
    std::vector<U8> file;
    int width, height;  // of the picture
    std::vector<Pixel> pixels;
};

std::vector<PreviewCase> cases() {
    std::vector<U8> withEntryOne = palette(256);
    // Bytes 4 to 6 are entry 1, as blue, green and red, so a pixel of index 1 must come out as 3,
    // 2, 1, 255.
    withEntryOne[4] = 1, withEntryOne[5] = 2, withEntryOne[6] = 3;
    std::vector<U8> sixteen = palette(16);
    sixteen[4] = 1, sixteen[5] = 2, sixteen[6] = 3;
    // Index 0 depends on the depth: at 8 bits it is an ordinary opaque colour, at 4 bits it turns
    // fully transparent. The high four bits are the left pixel, so 0x01 0x20 gives the indices 0,
    // 1, 2, 0. Added columns are transparent at 24 bits, but at 8 bits they take the colour of the
    // padding byte. A 16-bit file is accepted and yields an empty picture.
    return {
        {"4 x 2, 8 bits, palette entry 1",
         fishBmp(8, 4, 2, {{1, 0, 0, 0}, {0, 0, 0, 9}}, withEntryOne),
         4,
         2,
         {{0, 0, {3, 2, 1, 255}}, {1, 0, {2, 1, 0, 255}}, {3, 1, {11, 10, 9, 255}}}},
        // The padding bytes of each row are pixels 5 to 7.
        {"width 5, 8 bits",
         fishBmp(8, 5, 1, {{7, 7, 7, 7, 4, 0, 0, 0}}, palette(256)),
         8,
         1,
         {{4, 0, {6, 5, 4, 255}}, {5, 0, {2, 1, 0, 255}}, {7, 0, {2, 1, 0, 255}}}},
        {"4 bits, first byte 0x01",
         fishBmp(4, 4, 1, {{0x01, 0x20}}, sixteen),
         4,
         1,
         {{0, 0, {0, 0, 0, 0}}, {1, 0, {3, 2, 1, 255}}, {2, 0, {4, 3, 2, 255}}, {3, 0, {0, 0, 0, 0}}}},
        {"24 bits, 4 wide",
         fishBmp(24, 4, 1, {{10, 20, 30, 0, 0, 0, 1, 2, 3, 4, 5, 6}}, {}),
         4,
         1,
         {{0, 0, {30, 20, 10, 255}}, {2, 0, {3, 2, 1, 255}}, {3, 0, {6, 5, 4, 255}}}},
        // Rows padded to 4 bytes as BMP has them: the second row starts after 16 bytes, not 15.
        {"24 bits, 5 wide, two rows",
         fishBmp(24, 5, 2, {{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 6, 7}, {9, 8, 7}}, {}),
         8,
         2,
         {{4, 0, {7, 6, 5, 255}}, {5, 0, {0, 0, 0, 0}}, {0, 1, {7, 8, 9, 255}}}},
        {"4 bits, 3 wide, two rows",
         fishBmp(4, 3, 2, {{0x12, 0x30}, {0x45, 0x60}}, palette(16)),
         4,
         2,
         {{2, 0, {5, 4, 3, 255}}, {0, 1, {6, 5, 4, 255}}, {2, 1, {8, 7, 6, 255}}}},
        {"8 bits, palette of 2",
         fishBmp(8, 4, 1, {{1, 0, 1, 0}}, palette(2)),
         4,
         1,
         {{0, 0, {3, 2, 1, 255}}}},
        {"16 bits", fishBmp(16, 3, 2, {}, {}), 4, 2, {{0, 0, {0, 0, 0, 0}}, {3, 1, {0, 0, 0, 0}}}},
    };
}

class LakePreview : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    CFishSearch* engine = CFishSearch::instance();
    // Has to stay below dir, because members are initialised in the order they are declared.
    std::string path = dir.file("preview.bmp");
};

TEST_F(LakePreview, ConvertsToRgba) {
    for (const PreviewCase& c : cases()) {
        ASSERT_TRUE(tessix_test::writeBytes(path, c.file));
        ASSERT_TRUE(engine->bLoadBmpFile(path.c_str())) << c.what;
        int w, h;
        unsigned char* data;
        ASSERT_TRUE(engine->bGetPreViewIcon(&w, &h, &data));
        EXPECT_EQ(w, c.width) << c.what;
        EXPECT_EQ(h, c.height) << c.what;
        // The stored header describes the converted picture, so it reads 32 whatever depth the
        // file had.
        EXPECT_EQ(engine->m_bmpFileInfo.bmiHeader.biBitCount, 32) << c.what;
        for (const Pixel& p : c.pixels) {
            // Rows are as long as the rounded width. In the picture 8 wide, pixel (0, 1) starts at
            // byte 32, not at 20 as the file's width of 5 would give.
            const unsigned char* got = data + ((size_t)p.y * w + p.x) * 4;
            EXPECT_EQ(std::vector<U8>(got, got + 4), std::vector<U8>(p.rgba, p.rgba + 4))
                << c.what << " at " << p.x << "," << p.y;
        }
    }
}

// Overwrites four header bytes, low byte first, in a copy. The offsets used below are width 18,
// height 22, compression 30 and colours used 46.
std::vector<U8> withField(std::vector<U8> file, size_t at, U32 value) {
    for (int i = 0; i < 4; i++) file[at + i] = (U8)(value >> (8 * i));
    return file;
}

TEST_F(LakePreview, RefusedFilesKeepThePicture) {
    const std::vector<U8> good = fishBmp(24, 4, 1, {{10, 20, 30}}, {});
    std::vector<U8> truncated = good;
    // One byte less than the header promises is enough for a refusal.
    truncated.resize(good.size() - 1);
    std::vector<U8> xx = good;
    xx[0] = 'X', xx[1] = 'X';
    // Each entry departs from a valid file in one respect. A height of -1 is how BMP marks
    // top-down rows, 1024 x 257 = 263,168 is one row over the limit, and 54 bytes are the two
    // headers with nothing after them.
    const struct {
        const char* what;
        std::vector<U8> file;
    } refused[] = {
        {"XX", xx},
        {"header cut short", std::vector<U8>(good.begin(), good.begin() + 30)},
        {"pixels beyond the file", truncated},
        {"top-down rows", withField(good, 22, (U32)-1)},
        {"more than 262,144 pixels", withField(withField(good, 18, 1024), 22, 257)},
        {"over 256 colours", withField(fishBmp(8, 4, 1, {{0}}, palette(256)), 46, 257)},
        {"compressed", withField(good, 30, 1)},
        {"no width", withField(good, 18, 0)},
        {"no pixels at all", std::vector<U8>(good.begin(), good.begin() + 54)},
        {"palette beyond the file",
         [] {
             std::vector<U8> f = fishBmp(8, 4, 1, {{0}}, palette(256));
             // 54 bytes of headers and 6 of palette, so the file ends inside the second entry.
             f.resize(60);
             return f;
         }()},
    };
    for (const auto& r : refused) {
        ASSERT_TRUE(tessix_test::writeBytes(path, good));
        // Loads a good picture before each bad one, so there is a known picture for the refusal to
        // keep.
        ASSERT_TRUE(engine->bLoadBmpFile(path.c_str()));
        ASSERT_TRUE(tessix_test::writeBytes(path, r.file));
        EXPECT_FALSE(engine->bLoadBmpFile(path.c_str())) << r.what;
        int w, h;
        unsigned char* data;
        engine->bGetPreViewIcon(&w, &h, &data);
        EXPECT_EQ(w, 4) << r.what;
        EXPECT_EQ(h, 1) << r.what;
        // The red of the first pixel, stored third in the file's 10, 20, 30. It would differ if a
        // refused file had overwritten the pixels before failing.
        EXPECT_EQ(data[0], 30) << r.what;
    }
    EXPECT_FALSE(engine->bLoadBmpFile(dir.file("missing.bmp").c_str()));
}

TEST_F(LakePreview, LargestPictureFits) {
    // 512 x 512 is exactly 262,144 pixels, and 512 is a multiple of 4, so rounding adds nothing.
    ASSERT_TRUE(tessix_test::writeBytes(path, fishBmp(24, 512, 512, {{1, 2, 3}}, {})));
    ASSERT_TRUE(engine->bLoadBmpFile(path.c_str()));
    int w, h;
    unsigned char* data;
    engine->bGetPreViewIcon(&w, &h, &data);
    EXPECT_EQ(w * h, 262144);
    EXPECT_EQ(data[0], 3);
}

}  // namespace vyd_preview_test

// Snapshot pictures and the brand picture drawn into bitmaps.

#include <gtest/gtest.h>
#include <string.h>
#include <zlib.h>

#include <atomic>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "runtime/h_memory.h"
#include "storage/t_mmc.h"

using namespace tessix_test;

namespace {

// Writes PNG and BMP files of a computed colour pattern, has T_MMC_vReadBMP16 draw them into a
// bitmap held in memory, and compares the save status and the pixels with what the pattern gives.
// The encoders work from red, green and blue of a picture position, and expectPattern recomputes
// the same values as RGB565, so no reference image is stored. One test takes its files from
// ImageMagick and its expected pixels from PIL instead, which checks the reader against encoders
// other than the ones here. Picture rows count from the top while bitmap rows count from the
// bottom, so comparisons go through 479 - y.
struct Screen {
    std::vector<U32> pixels;
    BITMAP b = {};
    // Two 16-bit pixels share one U32, hence w * h / 2, and the extra word covers an odd pixel
    // count. For 800 x 480 that is 192001 words.
    Screen(S32 w, S32 h) : pixels((size_t)w * h / 2 + 1) {
        // The bitmap points into this object's own vector, so a copied Screen would still draw
        // into the first one's pixels.
        b.pBuffer = pixels.data();
        b.pixels_wide = b.pixels_wide_full_screen = w;
        b.pixels_high = b.pixels_high_full_screen = h;
        b.s32ClipRight = b.s32ClipRight_full_screen = w - 1;
        b.s32ClipTop = b.s32ClipTop_full_screen = h - 1;
        b.__u32PixelWidthOfBuffer = (U32)w;
        b.__u32PixelHeightOfBuffer = (U32)h;
    }
    U16 at(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(&b, x, y); }  // y up from the bottom
};

// The three channels differ in how they use x and y, so swapped channels or shifted rows change
// the colour. The casts wrap at 256: at (400, 240) red is 3040 and becomes 224.
U8 red(U32 x, U32 y) { return (U8)(x * 7 + y); }
U8 green(U32 x, U32 y) { return (U8)(x + y * 3); }
U8 blue(U32 x, U32 y) { return (U8)(x ^ y); }
// Keeps the top 5, 6 and 5 bits. For (224, 96, 96), the pattern at (400, 240), the parts are
// 0xE000, 0x0300 and 0x000C, together 0xE30C.
U16 rgb565(U8 r, U8 g, U8 b) { return (U16)((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }

// PNG numbers are stored with the high byte first: 800 becomes 00 00 03 20.
void be32(std::string& s, U32 v) {
    for (int i = 3; i >= 0; i--) s += (char)(v >> (8 * i));
}
void chunk(std::string& png, const char* type, const std::string& data) {
    // The length counts the data alone, while the CRC below also covers the four type letters.
    be32(png, (U32)data.size());
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(png, (U32)crc32(0, (const Bytef*)body.data(), (uInt)body.size()));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. Ties must fall in the
// order a, b, c, as the PNG rule has it, or encoder and decoder drift apart. For 10, 20 and 15 the
// estimate is 15 and c wins with distance 0.
U8 paeth(int a, int b, int c) {
    const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    return (U8)(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// An RGB PNG of the test pattern, row r filtered with filters[r % n], the data split over IDAT
// chunks of at most idatSize bytes.
std::string png(U32 w, U32 h, std::vector<U8> filters, size_t idatSize = 1u << 30) {
    std::string raw;
    // The row above the first one counts as zeros, which is what the PNG filters expect.
    std::vector<U8> prior(w * 3, 0), row(w * 3);
    for (U32 y = 0; y < h; y++) {
        for (U32 x = 0; x < w; x++) row[3 * x] = red(x, y), row[3 * x + 1] = green(x, y), row[3 * x + 2] = blue(x, y);
        const U8 f = filters[y % filters.size()];
        raw += (char)f;
        for (U32 i = 0; i < w * 3; i++) {
            // Prediction uses the unfiltered bytes of this row and the one above, three bytes back
            // for the same channel of the pixel to the left.
            const int a = i >= 3 ? row[i - 3] : 0, b = prior[i], c = i >= 3 ? prior[i - 3] : 0;
            // A filter number above 4 also takes the Paeth branch, but its own number is still
            // written in front of the row. With {5} the chunks and the zlib stream stay valid and
            // just the filter type is illegal.
            const int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
            raw += (char)(U8)(row[i] - pred);
        }
        prior = row;
    }
    // n goes into compress2 as the room available and comes back as the bytes used, so z has to be
    // cut to it afterwards.
    uLongf n = compressBound(raw.size());
    std::string z(n, '\0');
    compress2((Bytef*)&z[0], &n, (const Bytef*)raw.data(), raw.size(), 6);
    z.resize(n);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace methods 0. The
    // length is given because the literal holds zero bytes.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    // An ancillary chunk ahead of the image data, which the reader has to step over. The 9 counts
    // the zero byte between keyword and text.
    chunk(out, "tEXt", std::string("Comment\0x", 9));
    for (size_t at = 0; at < z.size(); at += idatSize) chunk(out, "IDAT", z.substr(at, idatSize));
    chunk(out, "IEND", "");
    return out;
}

// A BMP of the pattern for a w x h screen, rows from the bottom up, BGR, padded to 4 bytes.
std::string bmp(U32 w, U32 h, long extra = 0) {
    // Apart from the two letters the 54 header bytes stay zero, so the size fields say nothing
    // about the picture. A full 800 x 480 file is 54 + 2400 * 480 = 1152054 bytes.
    std::string s(54, '\0');
    s[0] = 'B', s[1] = 'M';
    // Rounds up to a multiple of 4: 800 pixels need 2400 bytes and no padding, while 3 pixels need
    // 9 and take 12.
    const U32 rowBytes = (w * 3 + 3) / 4 * 4;
    for (U32 r = 0; r < h; r++) {
        std::string row(rowBytes, '\0');
        const U32 y = h - 1 - r;  // picture row from the top
        for (U32 x = 0; x < w; x++) row[3 * x] = (char)blue(x, y), row[3 * x + 1] = (char)green(x, y), row[3 * x + 2] = (char)red(x, y);
        s += row;
    }
    if (extra > 0) s += std::string((size_t)extra, '\0');
    if (extra < 0) s.resize(s.size() + extra);
    return s;
}

// Gives each read request its own H_MEMORY block with the terminating zero included. The tests do
// not touch or free the block after handing it over.
char* name(const std::string& s) {
    char* p = (char*)H_MEMORY_pvMalloc((U32)s.size() + 1);
    memcpy(p, s.c_str(), s.size() + 1);
    return p;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { vInitRuntime(); }
    TempDir dir;
};

// The picture's top row is drawn at the top of the bitmap (y 479).
void expectPattern(const Screen& s) {
    for (U32 y : {0u, 1u, 2u, 240u, 479u})
        for (U32 x : {0u, 1u, 2u, 3u, 400u, 799u})
            ASSERT_EQ(s.at((S32)x, (S32)(479 - y)), rgb565(red(x, y), green(x, y), blue(x, y))) << x << "," << y;
}

// With the mixed list row r uses filter r % 5, so sampled row 479 is a Paeth row decoded from row
// 478, an average row. Chunks of 1000 bytes cut the compressed stream without regard to row ends.
TEST_F(PictureTest, PngOfEveryFilter) {
    struct Case {
        const char* what;
        std::vector<U8> filters;
        size_t idat;
    } cases[] = {{"none", {0}, 1u << 30}, {"sub", {1}, 1u << 30}, {"up", {2}, 1u << 30},
                 {"average", {3}, 1u << 30}, {"paeth", {4}, 1u << 30}, {"mixed, small chunks", {0, 1, 2, 3, 4}, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(dir.file("S00001.PNG"), png(800, 480, c.filters, c.idat));
        Screen s(800, 480);
        T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 1, nullptr);
        EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
        expectPattern(s);
    }
}

// The first case also supplies a good BMP and still expects FAILURE: a PNG of the wrong size is
// not replaced by the BMP beside it.
TEST_F(PictureTest, RefusedPicturesAndBmp) {
    const std::string good = png(800, 480, {0});
    struct Case {
        const char* what;
        std::string png, bmp;  // empty: no such file
        SAVE_STATUS want;
        bool drawn;
    } cases[] = {
        {"640 x 480", png(640, 480, {0}), bmp(800, 480), FAILURE, false},
        {"cut short", good.substr(0, good.size() / 2), "", FAILURE, false},
        {"bad filter", png(800, 480, {5}), "", FAILURE, false},
        {"BMP of the screen size", "", bmp(800, 480), SUCCESS, true},
        {"BMP a byte long", "", bmp(800, 480, 1), FAILURE, false},
        {"BMP a byte short", "", bmp(800, 480, -1), FAILURE, false},
        {"neither", "", "", FAILURE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so both files must go first or a picture from the case
        // before would be found.
        std::remove(dir.file("S00001.PNG").c_str());
        std::remove(dir.file("S00001.BMP").c_str());
        if (!c.png.empty()) writeFile(dir.file("S00001.PNG"), c.png);
        if (!c.bmp.empty()) writeFile(dir.file("S00001.BMP"), c.bmp);
        Screen s(800, 480);
        // The request names the PNG in each case, so the BMP cases depend on the reader turning to
        // the BMP of the same name when there is no PNG.
        T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 1, nullptr);
        EXPECT_EQ(T_MMC_eSaveStatus(), c.want);
        if (c.drawn) {
            expectPattern(s);
        } else if (c.png.empty() || c.what[0] == '6') {
            EXPECT_EQ(s.at(400, 240), COLOR_colEntry(34)) << "the background stays";
        }
    }
}

TEST_F(PictureTest, StaleAndCancelledRequests) {
    writeFile(dir.file("S00001.PNG"), png(800, 480, {0}));
    Screen s(800, 480);
    std::atomic<U32> latest{5};
    // Both halves of the word are equal, so each 16-bit pixel reads 0x1234 whichever half it lies
    // in.
    s.pixels.assign(s.pixels.size(), 0x12341234);
    // Request 4 is older than the latest number, 5, so it is dropped without drawing, and that
    // still counts as SUCCESS.
    T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 4, &latest);
    EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
    EXPECT_EQ(s.at(10, 10), 0x1234) << "nothing drawn";
    // Request 5 is the latest one, so here it is the cancellation that keeps it from drawing.
    // Cancelling with 0 further down lets the same number draw again.
    T_MMC_vCancelImageLoads(&s.b, 5);
    T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 5, &latest);
    EXPECT_EQ(s.at(10, 10), 0x1234);
    T_MMC_vCancelImageLoads(&s.b, 0);
    T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 5, &latest);
    expectPattern(s);
}

// The pattern as a binary PPM, the input of ImageMagick.
std::string ppm() {
    std::string s = "P6\n800 480\n255\n";
    for (U32 y = 0; y < 480; y++)
        for (U32 x = 0; x < 800; x++) s += {(char)red(x, y), (char)green(x, y), (char)blue(x, y)};
    return s;
}

// The picture file as PIL decodes it, each pixel by the RGB565 rule, rows from the top.
std::vector<U16> pilRgb565(const std::string& path) {
    const char* script =
        "import sys, struct\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGB')\n"
        "sys.stdout.buffer.write(b''.join(struct.pack('<H', (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3)\n"
        "                                  for r, g, b in im.getdata()))\n";
    std::string out;
    if (runProgram({"/usr/bin/python3", "-c", script, path}, "", &out) != 0) return {};
    std::vector<U16> px(out.size() / 2);
    memcpy(px.data(), out.data(), px.size() * 2);
    return px;
}

// Pictures another program wrote (ImageMagick: PNG with each filter type and its adaptive choice,
// with the chunks it adds; a 24-bit BMP) are drawn as PIL reads them.
TEST_F(PictureTest, PicturesOfAnotherWriterMatchPil) {
    writeFile(dir.file("in.ppm"), ppm());
    const struct {
        const char* what;
        std::vector<std::string> options;
        const char* out;
    } cases[] = {
        {"PNG none", {"-define", "png:compression-filter=0"}, "PNG24:S00001.PNG"},
        {"PNG sub", {"-define", "png:compression-filter=1"}, "PNG24:S00001.PNG"},
        {"PNG up", {"-define", "png:compression-filter=2"}, "PNG24:S00001.PNG"},
        {"PNG average", {"-define", "png:compression-filter=3"}, "PNG24:S00001.PNG"},
        {"PNG paeth", {"-define", "png:compression-filter=4"}, "PNG24:S00001.PNG"},
        {"PNG adaptive", {"-define", "png:compression-filter=5"}, "PNG24:S00001.PNG"},
        {"BMP", {}, "BMP3:S00001.BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(dir.file("S00001.PNG").c_str());
        std::remove(dir.file("S00001.BMP").c_str());
        std::vector<std::string> argv = {"/usr/bin/convert", dir.file("in.ppm")};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        const std::string out = c.out;
        // Puts the folder between the format prefix and the file name: PNG24:S00001.PNG becomes
        // PNG24:, the folder, then S00001.PNG.
        argv.push_back(out.substr(0, out.find(':') + 1) + dir.file(out.substr(out.find(':') + 1)));
        std::string ignored;
        ASSERT_EQ(runProgram(argv, "", &ignored), 0);
        const std::vector<U16> want = pilRgb565(dir.file(out.substr(out.find(':') + 1)));
        ASSERT_EQ(want.size(), 800u * 480u);
        Screen s(800, 480);
        T_MMC_vReadBMP16(name(dir.file("S00001.PNG")), &s.b, 1, nullptr);
        ASSERT_EQ(T_MMC_eSaveStatus(), SUCCESS);
        // Counts the differing pixels so that a bad decode gives one failure instead of up to
        // 384000.
        size_t wrong = 0;
        for (U32 y = 0; y < 480; y++)
            for (U32 x = 0; x < 800; x++) wrong += s.at((S32)x, (S32)(479 - y)) != want[y * 800 + x];
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(PictureTest, BrandPicturePlacement) {
    struct Case {
        // x0 and y0 are the picture's lower left corner, y counted from the bottom. At 820 x 600
        // it ends exactly at the right and top edges: 20 + 799 = 819 and 120 + 479 = 599.
        S32 w, h, x0, y0;
    } cases[] = {{800, 480, 0, 0}, {1024, 768, 35, 144}, {820, 600, 20, 120}};
    for (const Case& c : cases) {
        Screen s(c.w, c.h);
        s.pixels.assign(s.pixels.size(), 0xABCDABCD);
        T_MMC_vReadTarnmarkBMP(&s.b);
        EXPECT_EQ(T_MMC_eSaveStatus(), SUCCESS);
        // Its corners lie where the offsets put them; outside stays the background.
        EXPECT_NE(s.at(c.x0, c.y0), COLOR_colEntry(34)) << c.w;
        EXPECT_NE(s.at(c.x0 + 799, c.y0 + 479), COLOR_colEntry(34)) << c.w;
        // With an offset of 0 there is no pixel beside the picture, and the check would read at
        // -1.
        if (c.x0 > 0) {
            EXPECT_EQ(s.at(c.x0 - 1, c.y0), COLOR_colEntry(34));
        }
        if (c.y0 > 0) {
            EXPECT_EQ(s.at(c.x0, c.y0 - 1), COLOR_colEntry(34));
        }
    }
}

}  // namespace

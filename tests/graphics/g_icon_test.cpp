#include "graphics/g_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "canvas.h"
#include "graphics/g_color.h"
#include "graphics/u_rle_nibble.h"

namespace {

using tessix_test::Canvas;
using tessix_test::PixelSet;

// count values of a stream held in a buffer of exactly its size; *pOverrun tells whether the
// stream ran out.
std::vector<U8> decode(const std::vector<U8>& stream, int count, bool* pOverrun = nullptr) {
    const std::unique_ptr<U8[]> exact(new U8[stream.size()]);
    std::copy(stream.begin(), stream.end(), exact.get());
    NIBBLE_RLE_STATE s;
    U_RLE_NIBBLE_vInit(&s, exact.get(), (U32)stream.size());
    std::vector<U8> out;
    for (int i = 0; i < count; i++) out.push_back(U_RLE_NIBBLE_u8GetNext(&s));
    if (pOverrun) *pOverrun = s.bOverrun;
    return out;
}

TEST(RleNibble, DecodesTokens) {
    EXPECT_EQ(decode({0x1F, 0x5A, 0x7B}, 5), (std::vector<U8>{0xF, 5, 0xA, 7, 0xB}));
    EXPECT_EQ(decode({0x23, 0x25, 0x40}, 7), (std::vector<U8>{3, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(decode({0x00, 0x01}, 2), (std::vector<U8>{0, 1}));
    // The marker itself up to three times: M, 2.
    EXPECT_EQ(decode({0x77, 0x25}, 4), (std::vector<U8>{7, 7, 7, 5}));
    const std::vector<U8> longRun = decode({0x22, 0xFF, 0x90}, 129);
    EXPECT_EQ(std::vector<U8>(longRun.begin(), longRun.end() - 1), std::vector<U8>(128, 9));
}

// A stream that ends before the values asked for: nothing past it is read, a token cut by the
// end delivers nothing, and every further value is 0.
TEST(RleNibble, StopsAtTheEndOfTheStream) {
    const struct {
        std::vector<U8> stream;
        int count;
        std::vector<U8> values;
        bool overrun;
    } cases[] = {
        {{0x1F, 0x5A}, 3, {0xF, 5, 0xA}, false},
        {{0x1F, 0x5A}, 5, {0xF, 5, 0xA, 0, 0}, true},
        {{0x23, 0x25, 0x40}, 9, {3, 4, 4, 4, 4, 4, 4, 0, 0}, true},
        {{0x25, 0x52}, 3, {5, 5, 0}, true},    // marker without its count
        {{0x25, 0x2F}, 2, {5, 0}, true},       // long count without its second nibble
        {{0x2F, 0x24}, 3, {0xF, 0, 0}, true},  // count without the value it repeats
        {{}, 2, {0, 0}, true},
    };
    for (const auto& c : cases) {
        bool overrun = false;
        EXPECT_EQ(decode(c.stream, c.count, &overrun), c.values) << c.stream.size() << " " << c.count;
        EXPECT_EQ(overrun, c.overrun) << c.stream.size() << " " << c.count;
    }
    // The whole-buffer readers are bounded the same way.
    const std::vector<U8> cut = {0x23, 0x25};
    U8 back[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    U_RLE_NIBBLE_vDecompress(back, cut.data(), (int)cut.size(), 4);
    EXPECT_EQ(back[0], 0x30);
    EXPECT_EQ(back[1], 0x00);
    EXPECT_EQ(back[3], 0x00);
    const U8 fours[] = {0x34, 0x44, 0x44, 0x40};
    EXPECT_TRUE(U_RLE_NIBBLE_bVerify(fours, (const U8*)"\x23\x25\x40", 3, 3));
    EXPECT_FALSE(U_RLE_NIBBLE_bVerify(fours, cut.data(), (int)cut.size(), 3));
}

TEST(RleNibble, EncoderChoosesTheRarestMarker) {
    const U8 in[] = {0x00, 0x00, 0x00, 0x00, 0x11};
    U8 out[5] = {0};
    ASSERT_EQ(U_RLE_NIBBLE_nCompress(in, out, 5), 3);
    EXPECT_EQ(out[0], 0x22);
    EXPECT_EQ(out[1], 0x70);
    EXPECT_EQ(out[2], 0x11);

    const U8 all[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    U8 out2[8];
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(all, out2, 8), -1);
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(all, out2, 0), -1);

    // Seven nibbles fill four bytes: no shorter than the input, so refused.
    const U8 same[] = {0x00, 0x00, 0x01, 0x23};
    U8 out3[4];
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(same, out3, 4), -1);
    const U8 one[] = {0x00};
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(one, out3, 1), -1);
}

// Whatever the input, an encoding that succeeds decodes to it again and fits its buffer.
TEST(RleNibble, RoundTrip) {
    std::mt19937 rng(3);
    for (int trial = 0; trial < 400; trial++) {
        const int n = 1 + (int)(rng() % 300);
        std::vector<U8> in(n);
        // Runs of varying length over a few values, with noise.
        const int values = 1 + (int)(rng() % 16);
        for (int i = 0; i < n;) {
            const U8 v = (U8)(rng() % values), w = (U8)(rng() % values);
            for (int k = (int)(rng() % 40); k >= 0 && i < n; k--, i++)
                in[i] = (U8)((v << 4) | (rng() % 7 ? v : w));
        }
        // A guard byte after the output's room catches writes past it.
        std::vector<U8> out(n + 1, 0xA5);
        const int len = U_RLE_NIBBLE_nCompress(in.data(), out.data(), n);
        ASSERT_EQ(out[n], 0xA5);
        if (len < 0) continue;
        ASSERT_LT(len, n);
        ASSERT_TRUE(U_RLE_NIBBLE_bVerify(in.data(), out.data(), len, n)) << "trial " << trial;
        std::vector<U8> back(n);
        U_RLE_NIBBLE_vDecompress(back.data(), out.data(), len, n);
        ASSERT_EQ(back, in);
    }
    const std::vector<U8> zeros(64, 0);
    std::vector<U8> out(64);
    EXPECT_EQ(U_RLE_NIBBLE_nCompress(zeros.data(), out.data(), 64), 3);
    std::vector<U8> wrong = zeros;
    wrong[63] = 1;
    EXPECT_FALSE(U_RLE_NIBBLE_bVerify(wrong.data(), out.data(), 3, 64));
}

// Palette icons draw value v in colour table entry 80 + v.
class IconTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int v = 0; v < 16; v++) palette[v] = (COLOR)(0x100 + v);
        G_ICON_vSetIconPalette(palette);
    }
    // The palette lives in the fixture: the default goes back before it is gone.
    void TearDown() override { G_ICON_vSetIconPalette(gCOLOR_pcolColorTable + COLOR_ICON_PALETTE_INDEX); }
    // Values drawn, read back through the palette; -1 where nothing was drawn.
    static int valueAt(Canvas& c, int x, int y) {
        const COLOR v = c.At(x, y);
        return v == 0xFFFF ? -1 : v - 0x100;
    }
    COLOR palette[16];
};

TEST_F(IconTest, UnpaddedBuffersTopRowFirst) {
    const U8 data[] = {0x12, 0x34, 0x56};
    ICON icon = {data, nullptr, 3, 2, ICON_UNPADDED_BUFFERS};
    Canvas c(10, 10, 0xFFFF);
    POINT at = {2, 2};
    G_ICON_vPut(c.bitmap(), &icon, &at);
    const int expected[2][3] = {{4, 5, 6}, {1, 2, 3}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(valueAt(c, 2 + x, 2 + y), expected[y][x]);
    EXPECT_EQ(G_ICON_u32GetWidth(&icon), 3u);
    EXPECT_EQ(G_ICON_u32GetHeight(&icon), 2u);
    EXPECT_EQ(G_ICON_u32GetWidth(nullptr), 0u);
    EXPECT_EQ(G_ICON_u32GetHeight(nullptr), 0u);
}

TEST_F(IconTest, AllFormsDrawTheSamePicture) {
    // A 5 x 3 picture with value 1 transparent in the keyed forms (15 in the masks).
    const U8 px[3][5] = {{1, 2, 3, 4, 5}, {6, 1, 1, 9, 10}, {11, 12, 13, 1, 14}};
    std::vector<U8> unpadded(8, 0), mask(8, 0);
    U32 padded[3] = {0}, paddedMask[3] = {0};
    for (int r = 0; r < 3; r++)
        for (int x = 0; x < 5; x++) {
            const int i = r * 5 + x;
            const U8 m = px[r][x] == 1 ? 15 : 0;
            unpadded[i / 2] |= (U8)(px[r][x] << ((i & 1) ? 0 : 4));
            mask[i / 2] |= (U8)(m << ((i & 1) ? 0 : 4));
            padded[r] |= (U32)px[r][x] << (28 - 4 * x);
            paddedMask[r] |= (U32)m << (28 - 4 * x);
        }
    BITMAP pb, pm;
    G_BUFFERS_pCreateBitmapHeader(8, 3, &pb);
    pb.pBuffer = padded;
    pm = pb;
    pm.pBuffer = paddedMask;
    // Streams of single values: a marker that does not occur, then every pixel.
    std::vector<U8> rle(9, 0), rleMask(9, 0);
    auto putNibble = [](std::vector<U8>& v, int i, U8 n) { v[i / 2] |= (U8)(n << ((i & 1) ? 0 : 4)); };
    putNibble(rle, 0, 0);
    putNibble(rleMask, 0, 1);
    for (int i = 0; i < 15; i++) {
        putNibble(rle, i + 1, px[i / 5][i % 5]);
        putNibble(rleMask, i + 1, px[i / 5][i % 5] == 1 ? 15 : 0);
    }
    const U8 transparent = 1;
    const ICON forms[] = {
        {&pb, &pm, 5, 3, ICON_PADDED_BITMAPS},
        {unpadded.data(), mask.data(), 5, 3, ICON_UNPADDED_BUFFERS},
        {unpadded.data(), &transparent, 5, 3, ICON_TRANSPARENT_COLOR},
        {rle.data(), rleMask.data(), 5, 3, ICON_RLE_BUFFERS, 9, 9},
        {rle.data(), &transparent, 5, 3, ICON_RLE_TRANSPARENT_COLOR, 9},
    };
    for (const ICON& icon : forms) {
        Canvas c(10, 10, 0xFFFF);
        POINT at = {1, 1};
        G_ICON_vPut(c.bitmap(), &icon, &at);
        for (int r = 0; r < 3; r++)
            for (int x = 0; x < 5; x++)
                EXPECT_EQ(valueAt(c, 1 + x, 1 + 2 - r), px[r][x] == 1 ? -1 : px[r][x])
                    << "form " << icon.eCompression << " at " << x << "," << r;
    }
    // Keyed forms without their byte, and unknown forms, draw nothing.
    const ICON refused[] = {{unpadded.data(), nullptr, 5, 3, ICON_TRANSPARENT_COLOR},
                            {rle.data(), nullptr, 5, 3, ICON_RLE_TRANSPARENT_COLOR},
                            {unpadded.data(), nullptr, 5, 3, (ICON_COMPRESSION)9}};
    for (const ICON& icon : refused) {
        Canvas c(10, 10, 0xFFFF);
        POINT at = {1, 1};
        G_ICON_vDecompressAndPutIndirect(c.bitmap(), &icon, &at, G_ICON_vRot0PutPixel, nullptr);
        EXPECT_TRUE(c.Changed().empty());
    }
    Canvas none(4, 4, 0xFFFF);
    POINT at = {0, 0};
    G_ICON_vDecompressAndPutIndirect(none.bitmap(), nullptr, &at, G_ICON_vRot0PutPixel, nullptr);
}

// A run-length icon draws its pixels up to where a stream ends, and nothing after.
TEST_F(IconTest, RunLengthIconsStopWhereTheirStreamsEnd) {
    // Marker 0, then the values 1 to 6 of a 3 x 2 icon, top row first; the mask hides nothing.
    const std::vector<U8> bits = {0x01, 0x23, 0x45, 0x60}, mask = {0x10, 0x00, 0x00, 0x00};
    const struct {
        U32 bitmapBytes, maskBytes;
        int drawn;
    } cases[] = {{4, 4, 6}, {2, 4, 3}, {4, 2, 3}, {1, 4, 1}, {0, 4, 0}, {4, 0, 0}};
    for (const auto& c : cases) {
        const std::unique_ptr<U8[]> b(new U8[c.bitmapBytes + 1]), m(new U8[c.maskBytes + 1]);
        std::copy(bits.begin(), bits.begin() + c.bitmapBytes, b.get());
        std::copy(mask.begin(), mask.begin() + c.maskBytes, m.get());
        for (const ICON_COMPRESSION form : {ICON_RLE_BUFFERS, ICON_RLE_TRANSPARENT_COLOR}) {
            const U8 transparent = 15;
            const ICON icon = {b.get(),    form == ICON_RLE_BUFFERS ? (const void*)m.get() : &transparent,
                               3,          2,
                               form,       c.bitmapBytes,
                               c.maskBytes};
            if (form == ICON_RLE_TRANSPARENT_COLOR && c.maskBytes < 4) continue;
            Canvas cv(8, 8, 0xFFFF);
            POINT at = {0, 0};
            G_ICON_vPut(cv.bitmap(), &icon, &at);
            EXPECT_EQ((int)cv.Changed().size(), c.drawn) << c.bitmapBytes << " " << c.maskBytes;
            for (int i = 0; i < c.drawn; i++) EXPECT_EQ(valueAt(cv, i % 3, 1 - i / 3), i + 1);
        }
    }
}

TEST_F(IconTest, QuarterTurns) {
    // A 6 x 1 icon: pixel (x, 0) has value x + 2.
    const U8 data[] = {0x23, 0x45, 0x67};
    ICON icon = {data, nullptr, 6, 1, ICON_UNPADDED_BUFFERS};
    struct Case {
        G_ICON_ROTATION rotation;
        int dx, dy;  // where icon pixel (5, 0) lands relative to the anchor
    } cases[] = {{G_ICON_ROTATE_0, 5, 0},
                 {G_ICON_ROTATE_90, 0, -5},
                 {G_ICON_ROTATE_180, -5, 0},
                 {G_ICON_ROTATE_270, 0, 5},
                 {(G_ICON_ROTATION)7, 5, 0}};
    for (const Case& k : cases) {
        Canvas c(200, 200, 0xFFFF);
        POINT at = {100, 100};
        G_ICON_vPutRotated(c.bitmap(), &icon, &at, k.rotation);
        EXPECT_EQ(valueAt(c, 100, 100), 2) << k.rotation;
        EXPECT_EQ(valueAt(c, 100 + k.dx, 100 + k.dy), 7) << k.rotation;
    }
    const struct {
        double radians;
        int dx, dy;
    } angles[] = {{1.0, 0, -5}, {2.4, -5, 0}, {-1.0, 5, 0}, {5.6, 5, 0}, {4.0, 0, 5}};
    for (const auto& k : angles) {
        Canvas c(200, 200, 0xFFFF);
        POINT at = {100, 100}, centre = {0, 0};
        G_ICON_vPutRotatedAngle(c.bitmap(), &icon, &at, &centre, k.radians);
        EXPECT_EQ(valueAt(c, 100 + k.dx, 100 + k.dy), 7) << k.radians;
    }
}

TEST_F(IconTest, RgbaIconsGoThroughTheImageCode) {
    const U8 rgba[] = {255, 0, 0, 255, 0, 0, 255, 255};
    ICON icon = {rgba, nullptr, 2, 1, ICON_PNG_IMAGE32};
    Canvas c(10, 10, 0xFFFF);
    POINT at = {3, 3}, centre = {0, 0};
    G_ICON_vPut(c.bitmap(), &icon, &at);
    EXPECT_EQ(c.At(3, 3), 0xF800);
    EXPECT_EQ(c.At(4, 3), 0x001F);
    Canvas r(10, 10, 0xFFFF);
    G_ICON_vPutRotated(r.bitmap(), &icon, &at, G_ICON_ROTATE_90);
    EXPECT_TRUE(r.Changed().empty());
    G_ICON_vPutRotatedAngle(r.bitmap(), &icon, &at, &centre, 0.0);
    EXPECT_EQ(r.At(4, 3), 0x001F);
}

TEST(IconPalette, DefaultsToTheColourTableSection) {
    const U8 data[] = {0x50};
    ICON icon = {data, nullptr, 1, 1, ICON_UNPADDED_BUFFERS};
    Canvas c(4, 4);
    POINT at = {0, 0};
    G_ICON_vPut(c.bitmap(), &icon, &at);
    EXPECT_EQ(c.At(0, 0), gCOLOR_pcolColorTable[85]);
}

}  // namespace

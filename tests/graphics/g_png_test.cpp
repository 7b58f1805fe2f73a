// The PNG reader: pictures the writer made, the row filters and colour kinds of other writers, and
// damaged or unsupported files.

#include "graphics/g_png.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"

namespace {

// PNG stores numbers with the highest byte first.
void put32(std::vector<U8>& out, U32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((U8)(v >> s));
}

// The length counts the body alone, while the checksum covers the type and the body. That is why
// start is taken after the length is written and 4 is added to the body size.
void chunk(std::vector<U8>& out, const char* type, const std::vector<U8>& body) {
    put32(out, (U32)body.size());
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, (U32)crc32(0, out.data() + start, (uInt)(body.size() + 4)));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 8, b = 11, c =
// 10 the estimate is 9 and the distances are 1, 2 and 1, so a wins over c. The order of the tests
// matters, since a reader must make the same choice.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A PNG of the given rows (bytes per pixel bpp), row y filtered with filters[y % n].
std::vector<U8> makePng(U32 w, U32 h, U8 colourType, U32 bpp, const std::vector<std::vector<U8>>& rows,
                        const std::vector<U8>& filters, const std::vector<U8>& palette = {}, U8 depth = 8,
                        U8 interlace = 0) {
    std::vector<U8> raw;
    // The row above the first one counts as zeros. Each row must hold w * bpp bytes, because prev
    // is indexed by the position in the row.
    std::vector<U8> prev(w * bpp, 0);
    for (U32 y = 0; y < h; y++) {
        const U8 f = filters[y % filters.size()];
        raw.push_back(f);
        const std::vector<U8>& r = rows[y];
        for (size_t i = 0; i < r.size(); i++) {
            // The neighbours are unfiltered bytes: a is the same channel one pixel to the left, b
            // the byte above and c the one above a. Left of the first pixel they count as 0.
            const int a = i >= bpp ? r[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
            // A filter number outside 1 to 4 predicts 0 but is still stored in front of the row,
            // which lets a test make a file with the invalid filter 5.
            const int pred = f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paeth(a, b, c) : 0;
            // The difference wraps modulo 256: 3 - 250 is stored as 9, and adding 250 back gives 3
            // again.
            raw.push_back((U8)(r[i] - pred));
        }
        prev = r;
    }
    // compressBound gives the largest possible size; compress then sets n to the real one, and the
    // resize drops the unused tail.
    uLongf n = compressBound((uLong)raw.size());
    std::vector<U8> z(n);
    compress(z.data(), &n, raw.data(), (uLong)raw.size());
    z.resize(n);
    std::vector<U8> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<U8> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, interlace});
    chunk(png, "IHDR", ihdr);
    // The palette has to come before the image data.
    if (!palette.empty()) chunk(png, "PLTE", palette);
    // Two IDAT chunks: the stream may be split anywhere.
    const size_t half = z.size() / 2;
    chunk(png, "IDAT", std::vector<U8>(z.begin(), z.begin() + (long)half));
    chunk(png, "IDAT", std::vector<U8>(z.begin() + (long)half, z.end()));
    chunk(png, "IEND", {});
    return png;
}

// Drops the low bits without rounding: (200, 100, 50) becomes 25, 25 and 6, which is 0xCB26.
U16 rgb565(U8 r, U8 g, U8 b) {
    return (U16)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

TEST(Png, ReadsWhatTheWriterWrote) {
    tessix_test::TempDir dir;
    const U32 w = 7, h = 5;
    std::vector<U16> picture(w * h);
    for (U32 i = 0; i < picture.size(); i++) picture[i] = (U16)(i * 2971 + 13);
    const std::string path = dir.file("p.png");
    ASSERT_TRUE(G_PNG_bWriteRGB565(path.c_str(), picture.data(), w, h, w));
    std::vector<U16> back(w * h, 0);
    ASSERT_TRUE(G_PNG_bReadRGB565(path.c_str(), back.data(), w, h, w));
    EXPECT_EQ(back, picture);
    // A smaller area takes the top-left part and leaves the rest of a wider pitch alone.
    std::vector<U16> part(4 * 10, 0xABCD);
    // Three columns of two rows are read at a pitch of 10, so index 12 is column 2 of row 1. Index
    // 3 lies just right of the area and index 20 just below it; both must keep 0xABCD.
    ASSERT_TRUE(G_PNG_bReadRGB565(path.c_str(), part.data(), 3, 2, 10));
    EXPECT_EQ(part[0], picture[0]);
    EXPECT_EQ(part[12], picture[w + 2]);
    EXPECT_EQ(part[3], 0xABCD);
    EXPECT_EQ(part[20], 0xABCD);
    EXPECT_FALSE(G_PNG_bReadRGB565(dir.file("none.png").c_str(), back.data(), w, h, w));
}

struct Kind {
    const char* name;
    U8 colourType;
    U32 bpp;
};

TEST(Png, EveryFilterAndColourKind) {
    // Eight rows take the five filters in turn, so rows 5 to 7 use filters 0 to 2 again.
    const U32 w = 6, h = 8;
    const std::vector<U8> palette = {10, 20, 30, 200, 100, 50, 0, 255, 128};
    for (const Kind k : {Kind{"grey", 0, 1}, Kind{"rgb", 2, 3}, Kind{"palette", 3, 1}, Kind{"rgba", 6, 4}}) {
        std::vector<std::vector<U8>> rows(h);
        std::vector<U16> expected;
        for (U32 y = 0; y < h; y++) {
            for (U32 x = 0; x < w; x++) {
                const U8 v = (U8)(x * 37 + y * 91);
                if (k.colourType == 0) {
                    rows[y].push_back(v);
                    expected.push_back(rgb565(v, v, v));
                } else if (k.colourType == 3) {
                    // The remainder keeps the index within the three palette entries.
                    const U8 i = (U8)((x + y) % 3);
                    rows[y].push_back(i);
                    expected.push_back(rgb565(palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]));
                } else {
                    const U8 r = v, g = (U8)(255 - v), b = (U8)(v ^ 0x5A);
                    rows[y].insert(rows[y].end(), {r, g, b});
                    // The alpha byte takes part in filtering but not in the expected colour: the
                    // reader drops it and does not blend.
                    if (k.colourType == 6) rows[y].push_back(0x80);
                    expected.push_back(rgb565(r, g, b));
                }
            }
        }
        const std::vector<U8> png = makePng(w, h, k.colourType, k.bpp, rows, {0, 1, 2, 3, 4},
                                            k.colourType == 3 ? palette : std::vector<U8>{});
        std::vector<U16> out(w * h, 0);
        ASSERT_TRUE(G_PNG_bDecodeRGB565(png.data(), png.size(), out.data(), w, h, w)) << k.name;
        EXPECT_EQ(out, expected) << k.name;
    }
}

TEST(Png, RefusesDamagedAndUnsupportedFiles) {
    const std::vector<std::vector<U8>> rows(2, std::vector<U8>(6, 7));
    const std::vector<U8> good = makePng(2, 2, 2, 3, rows, {0});
    std::vector<U16> out(4);
    // The unchanged file must decode first; otherwise the refusals below would prove nothing about
    // the damage.
    ASSERT_TRUE(G_PNG_bDecodeRGB565(good.data(), good.size(), out.data(), 2, 2, 2));
    struct Bad {
        const char* name;
        std::vector<U8> bytes;
    };
    std::vector<U8> badFilter = makePng(2, 2, 2, 3, rows, {5});
    std::vector<U8> badLength = good;
    // The signature takes 8 bytes and the length the next 4, so this is its lowest byte: 13
    // becomes 255.
    badLength[8 + 3] = 0xFF;  // IHDR claims more than the file holds
    // The last case is a well-formed grey picture, refused although only a 2 by 2 area is asked
    // for.
    const Bad cases[] = {
        {"empty", {}},
        {"signature", std::vector<U8>(good.begin() + 1, good.end())},
        {"truncated", std::vector<U8>(good.begin(), good.begin() + (long)good.size() / 2)},
        {"16-bit", makePng(2, 2, 2, 3, rows, {0}, {}, 16)},
        {"interlaced", makePng(2, 2, 2, 3, rows, {0}, {}, 8, 1)},
        {"grey-alpha", makePng(2, 2, 4, 3, rows, {0})},
        {"filter", badFilter},
        {"length", badLength},
        {"huge", makePng(5000, 1, 0, 1, {std::vector<U8>(5000, 1)}, {0})},
    };
    for (const Bad& b : cases)
        EXPECT_FALSE(G_PNG_bDecodeRGB565(b.bytes.data(), b.bytes.size(), out.data(), 2, 2, 2)) << b.name;
}

}  // namespace

// Textures from height, shading and photo maps in the block layout, and the image scaling helpers.

#include <gtest/gtest.h>

#include <vector>

#include "charttask/ts_display.h"

namespace ts_texture_test {

// Colour map entries name their own index.
std::vector<u16> indexColorMap() {
    std::vector<u16> m(65536);
    for (u32 i = 0; i < m.size(); ++i) m[i] = static_cast<u16>(i);
    return m;
}

u16 rgb(u32 r5, u32 g6, u32 b5) {
    return static_cast<u16>(r5 << 11 | g6 << 5 | b5);
}

// Each channel x f / 32, truncated.
u16 scaled(u16 p, u32 f) {
    return rgb(((p >> 11) * f) >> 5, (((p >> 5) & 63) * f) >> 5, ((p & 31) * f) >> 5);
}

TEST(TsTexture, BlockLayout) {
    const struct {
        i32 row, column, index;
    } cases[] = {{0, 0, 0},
                 {0, 15, 15},
                 {0, 16, 256},
                 {1, 0, 16},
                 {15, 15, 255},
                 {16, 0, 32 * 256},
                 {511, 511, 512 * 512 - 1},
                 {17, 33, (32 + 2) * 256 + 16 + 1}};
    for (const auto& c : cases)
        EXPECT_EQ(tsDisplay_TexelIndex(c.row, c.column), c.index) << c.row << "," << c.column;
}

TEST(TsTexture, HeightAndShadeFlipTheRows) {
    std::vector<u8> height(512 * 512), shade(512 * 512);
    for (i32 r = 0; r < 512; ++r)
        for (i32 c = 0; c < 512; ++c) {
            height[r * 512 + c] = static_cast<u8>(r);
            shade[r * 512 + c] = static_cast<u8>(c);
        }
    const std::vector<u16> colors = indexColorMap();
    std::vector<u16> texture(512 * 512, 0xEEEE);
    tsDisplay_FuseShadeHeight(texture.data(), shade.data(), height.data(), colors.data());
    // Texture row 0 takes map row 511; entry height x 256 + shade.
    for (i32 r = 0; r < 512; ++r)
        for (i32 c = 0; c < 512; ++c)
            ASSERT_EQ(texture[tsDisplay_TexelIndex(r, c)],
                      static_cast<u16>(((511 - r) & 255) << 8 | (c & 255)))
                << r << "," << c;
}

TEST(TsTexture, PhotoOnLandDepthColoursOnWater) {
    std::vector<u8> height(512 * 512, 0), shade(512 * 512, 0);
    std::vector<u16> photo(512 * 512);
    for (i32 r = 0; r < 512; ++r)
        for (i32 c = 0; c < 512; ++c) photo[r * 512 + c] = static_cast<u16>(r * 512 + c);
    const std::vector<u16> colors = indexColorMap();
    const u16 white = 0xFFFF, grey = rgb(16, 32, 16);
    // Texture (row, column) reads map row 511 - row.
    const auto put = [&](i32 row, i32 column, u8 h, u8 s, u16 p) {
        height[(511 - row) * 512 + column] = h;
        shade[(511 - row) * 512 + column] = s;
        photo[row * 512 + column] = p;
    };
    const struct {
        i32 row, column;
        u8 height, shade;
        u16 photo, texel;
    } cases[] = {
        {0, 0, 128, 255, white, 128 * 256 + 255},  // water: colour map, photo ignored
        {0, 1, 129, 255, white, rgb(30, 61, 30)},  // land at full shade: (255 + 16 limited) >> 3 = 31
        {0, 2, 129, 239, white, rgb(30, 61, 30)},  // 239 or more: 31 / 32 of the value
        {0, 3, 129, 0, white, rgb(1, 3, 1)},       // shade 0: 2 / 32
        {0, 4, 200, 0, grey, rgb(1, 2, 1)},
        {3, 17, 255, 100, grey, rgb(7, 14, 7)},  // (100 + 16) >> 3 = 14: 16 x 14 / 32 = 7
        {511, 511, 0, 7, white, 7},
    };
    for (const auto& c : cases) put(c.row, c.column, c.height, c.shade, c.photo);
    std::vector<u16> texture(512 * 512);
    tsDisplay_FusePhotoShadeHeight(texture.data(), photo.data(), shade.data(), height.data(), colors.data(),
                                   FALSE);
    for (const auto& c : cases)
        EXPECT_EQ(texture[tsDisplay_TexelIndex(c.row, c.column)], c.texel) << c.row << "," << c.column;

    // Enlarged 256 x 256 photo: texture rows 0 and 1 come from photo row 0, columns 0 and 1 from
    // photo column 0; texture row 0 still takes map row 511.
    std::vector<u16> small(256 * 256);
    for (i32 r = 0; r < 256; ++r)
        for (i32 c = 0; c < 256; ++c) small[r * 256 + c] = rgb(r & 31, c & 63, 31);
    std::fill(height.begin(), height.end(), 255);
    std::fill(shade.begin(), shade.end(), 255);
    tsDisplay_FusePhotoShadeHeight(texture.data(), small.data(), shade.data(), height.data(), colors.data(),
                                   TRUE);
    for (i32 r : {0, 1, 2, 3, 101, 510, 511})
        for (i32 c : {0, 1, 2, 77, 511})
            EXPECT_EQ(texture[tsDisplay_TexelIndex(r, c)], scaled(small[(r >> 1) * 256 + (c >> 1)], 31))
                << r << "," << c;
}

TEST(TsTexture, ShadeAnImage) {
    std::vector<u16> image(256 * 256, 0xFFFF);
    std::vector<u8> shade(512 * 512, 255);
    shade[0] = 0;                      // (0 + 33) >> 3 = 4
    shade[2] = 222;                    // 255 >> 3 = 31
    shade[1] = 0;                      // odd columns are not read
    shade[2 * 512 * 3 + 2 * 5] = 100;  // row 3, column 5: 133 >> 3 = 16
    tsDisplay_Shade(image.data(), shade.data());
    EXPECT_EQ(image[0], rgb(3, 7, 3));
    EXPECT_EQ(image[1], rgb(30, 61, 30));
    EXPECT_EQ(image[2], 0xFFFF);  // 255 + 33 is limited to 256: 32 / 32
    EXPECT_EQ(image[3 * 256 + 5], rgb(15, 31, 15));
}

TEST(TsTexture, DownScale24) {
    // 1024 x 1024 source: every second pixel of every second row.
    const i32 w = 1024, h = 1024;
    std::vector<u8> src(static_cast<size_t>(w) * h * 3);
    for (i32 r = 0; r < h; ++r)
        for (i32 c = 0; c < w; ++c) {
            u8* p = &src[(static_cast<size_t>(r) * w + c) * 3];
            p[0] = static_cast<u8>(r), p[1] = static_cast<u8>(c), p[2] = static_cast<u8>(r + c);
        }
    const auto expect = [&](i32 r, i32 c) {
        const u8* p = &src[(static_cast<size_t>(r) * w + c) * 3];
        return static_cast<u16>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
    };
    std::vector<u16> dst(512 * 512), flipped(512 * 512);
    tsDisplay_DownScale24(dst.data(), w, h, src.data());
    tsDisplay_FlipDownScale24(flipped.data(), w, h, src.data());
    for (i32 r : {0, 1, 255, 511})
        for (i32 c : {0, 3, 511}) {
            EXPECT_EQ(dst[r * 512 + c], expect(2 * r, 2 * c)) << r << "," << c;
            EXPECT_EQ(flipped[(511 - r) * 512 + c], expect(2 * r, 2 * c)) << r << "," << c;
        }
    // Narrower or lower than 512: the first column and row repeat.
    std::vector<u8> narrow(100 * 600 * 3);
    for (size_t i = 0; i < narrow.size(); ++i) narrow[i] = static_cast<u8>(i * 7);
    tsDisplay_DownScale24(dst.data(), 100, 600, narrow.data());
    for (i32 r : {0, 300, 511})
        for (i32 c : {0, 511}) {
            const u8* p = &narrow[static_cast<size_t>(r) * 100 * 3];
            EXPECT_EQ(dst[r * 512 + c], static_cast<u16>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3));
        }
}

TEST(TsTexture, UpScale24) {
    const u16 src[3] = {0xFFFF, rgb(1, 2, 3), 0};
    u8 dst[9];
    tsDisplay_UpScale24(dst, 3, 1, src);
    const u8 expect[9] = {0xF8, 0xFC, 0xF8, 8, 8, 24, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(dst[i], expect[i]) << i;
}

TEST(TsTexture, DownScaleAndMipMaps) {
    // 6 x 4: two output rows of three. Row 0 averages 2 x 2 blocks but its last pixel copies; the
    // last row averages pairs of its source row only.
    const u16 a = rgb(0, 0, 0), b = rgb(31, 63, 31), c = rgb(8, 16, 4), e = rgb(4, 8, 12);
    const u16 src[24] = {
        a, b, c, c, e, a,  //
        b, b, c, c, a, a,  //
        a, b, c, e, b, b,  //
        a, a, a, a, a, a,  //
    };
    u16 dst[6];
    tsDisplay_DownScale(dst, 6, 4, src);
    EXPECT_EQ(dst[0], rgb((0 + 31 + 31 + 31) / 4, (0 + 63 * 3) / 4, (0 + 31 * 3) / 4));
    EXPECT_EQ(dst[1], c);
    EXPECT_EQ(dst[2], e);                // copied: the source pixel at the start of its block
    EXPECT_EQ(dst[3], rgb(15, 31, 15));  // (a + b) / 2
    EXPECT_EQ(dst[4], rgb(6, 12, 8));    // (c + e) / 2
    EXPECT_EQ(dst[5], b);

    // Two levels after an 8 x 8 image: 4 x 4 then 2 x 2, each straight after the other.
    std::vector<u16> chain(64 + 16 + 4 + 1, 0x1234);
    std::fill(chain.begin(), chain.begin() + 64, rgb(10, 20, 30));
    tsDisplay_CreateMipMap(chain.data(), 8, 8, 999, 2);
    for (i32 i = 64; i < 84; ++i) EXPECT_EQ(chain[i], rgb(10, 20, 30)) << i;
    EXPECT_EQ(chain[84], 0x1234);
}

}  // namespace ts_texture_test

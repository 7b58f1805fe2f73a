// Rasterisation: textured quads (skipped, drawn whole, clipped at the sides and the near plane),
// edge walking and spans, wrapping texture coordinates, lines and line strips; and OSMesa drawing the
// same quads with the same matrices.

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "charttask/ts_display.h"
#include "ts_fixtures.h"

namespace ts_raster_test {

constexpr u16 kBackground = 0;

// A renderer with 16-bit pixels in exactly sized buffers (ASan sees any write beyond them).
class TsRaster : public ::testing::Test {
protected:
    void init(i32 width, i32 height) {
        m_front.assign(static_cast<size_t>(width) * height / 2 + 1, 0);
        m_back.assign(static_cast<size_t>(width) * height / 2 + 1, 0);
        tsDisplay_Init(&d, width, height, m_front.data(), m_back.data());
        tsDisplay_SetVertexBuffers(&d, m_tv, m_sv, 8);
        tsDisplay_ClearColorx(&d, kBackground, 0);
    }
    void SetUp() override {
        init(512, 256);
        d.Combine = tsfix::screenCombine();
        m_texture = tsfix::addressTexture();
        d.CurTexturePtr = m_texture.data();
    }
    u16 pixel(i32 x, i32 y) const { return reinterpret_cast<const u16*>(m_back.data())[y * d.Width + x]; }
    // Pixels of a row that were written.
    std::vector<i32> written(i32 y) const {
        std::vector<i32> xs;
        for (i32 x = 0; x < d.Width; ++x)
            if (pixel(x, y) != kBackground) xs.push_back(x);
        return xs;
    }
    i32 countWritten() const {
        i32 n = 0;
        for (i32 y = 0; y < d.Height; ++y) n += static_cast<i32>(written(y).size());
        return n;
    }
    // One quad (corners in drawing order, array units) with texture coordinates.
    bool quad(const std::vector<i32>& xyz, const std::vector<i32>& uv) {
        m_vertices = xyz;
        m_uv = uv;
        tsDisplay_VertexPointer(&d, 3, TS_FIXED, 12, m_vertices.data());
        tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, m_uv.data());
        if (!tsDisplay_ProcessVertices(&d, 0, 4)) return false;
        const i32 indices[4] = {0, 1, 2, 3};
        tsDisplay_DrawTextureQuad(&d, 4, indices);
        return true;
    }

    static tsDisplay d;
    std::vector<u32> m_front, m_back;
    std::vector<u16> m_texture;
    std::vector<i32> m_vertices, m_uv;
    tsTVertex m_tv[8];
    tsVertex m_sv[8];
};
tsDisplay TsRaster::d;

const std::vector<i32> kFullUV = {0, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0, 0, 0};

TEST_F(TsRaster, QuadsOnScreen) {
    // Pixel corners: columns 10..19 and rows 20..29 are covered, the edges' far side is not.
    ASSERT_TRUE(quad({10, 20, 0, 20, 20, 0, 20, 30, 0, 10, 30, 0}, kFullUV));
    EXPECT_EQ(countWritten(), 100);
    EXPECT_EQ(written(20).front(), 10);
    EXPECT_EQ(written(20).back(), 19);
    EXPECT_TRUE(written(30).empty());
    EXPECT_EQ(tsfix::texelColumn(pixel(10, 20)), 0);    // texture column 0 at the left
    EXPECT_GE(tsfix::texelColumn(pixel(19, 20)), 460);  // nearly 512 at the right
    EXPECT_EQ(tsfix::texelRow(pixel(10, 20)), 0);       // v 0xFFFF - 0xFFFF: texture row 0 at the top
    // The scan table is empty after every polygon.
    for (const tsScanInfo& s : d.Scans) ASSERT_EQ(s.points, 0);
}

TEST_F(TsRaster, QuadsOutsideAreSkipped) {
    // Wholly right of the screen (x = w at column 512): nothing processed or drawn.
    EXPECT_FALSE(quad({600, 20, 0, 700, 20, 0, 700, 30, 0, 600, 30, 0}, kFullUV));
    const i32 indices[4] = {0, 1, 2, 3};
    tsDisplay_DrawTextureQuad(&d, 4, indices);
    EXPECT_EQ(countWritten(), 0);
    // Fewer than four indices: nothing.
    ASSERT_TRUE(quad({10, 20, 0, 20, 20, 0, 20, 30, 0, 10, 30, 0}, kFullUV));
    tsDisplay_ClearColorx(&d, kBackground, 0);
    tsDisplay_DrawTextureQuad(&d, 3, indices);
    EXPECT_EQ(countWritten(), 0);
}

TEST_F(TsRaster, QuadsAcrossTheSidesAreClippedToTheScreen) {
    // Two corners left of the screen, two right: the rows are filled edge to edge and nothing is
    // written beyond the buffer (ASan).
    ASSERT_TRUE(quad({-300, 100, 0, 900, 100, 0, 900, 110, 0, -300, 110, 0}, kFullUV));
    for (i32 y = 100; y < 110; ++y) EXPECT_EQ(written(y).size(), 512u) << y;
    EXPECT_EQ(countWritten(), 5120);
    // Clipping keeps the texture where it was: column 0 of the screen sees u = 300 / 1200.
    EXPECT_NEAR(tsfix::texelColumn(pixel(0, 100)), 128, 1);
    EXPECT_NEAR(tsfix::texelColumn(pixel(300, 100)), 256, 1);
    // Above and below the screen as well.
    tsDisplay_ClearColorx(&d, kBackground, 0);
    ASSERT_TRUE(quad({-10, -50, 0, 600, -50, 0, 600, 400, 0, -10, 400, 0}, kFullUV));
    EXPECT_EQ(countWritten(), 512 * 256);
}

TEST_F(TsRaster, EdgesAndSpans) {
    // A horizontal edge records no crossing.
    tsVertex a = {5 * 65536, 7 * 65536, 65536, 65536, 0, 0, 0};
    tsVertex b = a;
    b.x = 50 * 65536;
    d.MinScan = TS_MAX_SCANS;
    d.MaxScan = 0;
    EXPECT_EQ(tsDisplay_CalcScans(&d, &a, &b), 1);
    EXPECT_EQ(d.Scans[7].points, 0);
    EXPECT_EQ(d.MinScan, TS_MAX_SCANS);

    // A polygon one row high: both crossings fall on the row and fill it.
    ASSERT_TRUE(quad({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kFullUV));  // vertices to overwrite
    tsVertex v[4] = {{10 * 65536, 40 * 65536, 65536, 65536, 0, 0, 0},
                     {20 * 65536, 40 * 65536, 65536, 65536, 0, 0, 0},
                     {20 * 65536, 40 * 65536 + 0x8000, 65536, 65536, 0, 0, 0},
                     {10 * 65536, 40 * 65536 + 0x8000, 65536, 65536, 0, 0, 0}};
    tsDisplay_ClearColorx(&d, kBackground, 0);
    d.MinScan = TS_MAX_SCANS;
    d.MaxScan = 0;
    for (int k = 0; k < 4; ++k) tsDisplay_CalcScans(&d, &v[k], &v[(k + 1) % 4]);
    EXPECT_EQ(d.MinScan, 40);
    EXPECT_EQ(d.MaxScan, 41);
    EXPECT_EQ(d.Scans[40].points, 2);
    EXPECT_EQ(tsDisplay_DrawScans(&d), 0);
    EXPECT_EQ(written(40), (std::vector<i32>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(countWritten(), 10);

    // A span from 10.5 to 13.0 fills pixels 11 and 12; fewer than two crossings fill nothing.
    const struct {
        i32 x1, x2, points;
        std::vector<i32> pixels;
    } spans[] = {
        {10 * 65536 + 0x8000, 13 * 65536, 2, {11, 12}},
        {10 * 65536, 13 * 65536 + 1, 2, {10, 11, 12, 13}},
        {10 * 65536 + 1, 11 * 65536, 2, {}},
        {10 * 65536, 20 * 65536, 1, {}},
        {3 * 65536, 9 * 65536, 3, {3, 4, 5, 6, 7, 8}},  // odd start and even ends: words and singles
    };
    for (const auto& s : spans) {
        tsDisplay_ClearColorx(&d, kBackground, 0);
        d.Scans[60] = {s.points, s.x1, i64{1} << 40, 0, 0, s.x2, 0x1000, 0};
        d.MinScan = 60;
        d.MaxScan = 61;
        tsDisplay_DrawScans(&d);
        EXPECT_EQ(written(60), s.pixels) << s.x1 / 65536.0 << " " << s.x2 / 65536.0;
        EXPECT_EQ(d.Scans[60].points, 0);
    }
}

TEST_F(TsRaster, TextureCoordinatesWrap) {
    // u runs from 0 to 0x10000 + 0x400 across 512 pixels; v from 0 to slightly below zero at the
    // bottom (flipped: slightly beyond 0xFFFF). Beyond the edge the texture starts again.
    ASSERT_TRUE(quad({0, 0, 0, 512, 0, 0, 512, 256, 0, 0, 256, 0},
                     {0, 0xFFFF, 0x10400, 0xFFFF, 0x10400, -0x200, 0, -0x200}));
    EXPECT_EQ(tsfix::texelColumn(pixel(0, 0)), 0);
    EXPECT_NEAR(tsfix::texelColumn(pixel(256, 0)), 260, 1);
    EXPECT_LT(tsfix::texelColumn(pixel(511, 0)), 8);  // wrapped to column 0
    EXPECT_EQ(tsfix::texelRow(pixel(0, 0)), 0);
    EXPECT_LT(tsfix::texelRow(pixel(0, 255)), 4);  // texture row 512 + a little: row 0 again (mod 64 here)
    EXPECT_NEAR(tsfix::texelRow(pixel(0, 250)), (250 * 0x101FF / 256 >> 7) & 63, 1);
}

TEST_F(TsRaster, Lines) {
    const struct {
        i32 x0, y0, x1, y1;
        std::vector<std::pair<i32, i32>> pixels;
    } lines[] = {
        {5, 5, 5, 5, {}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
        {3, 0, 0, 0, {{3, 0}, {2, 0}, {1, 0}}},
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {508, 3, 900, 3, {{508, 3}, {509, 3}, {510, 3}}},  // limited to the last column
    };
    for (const auto& l : lines) {
        tsDisplay_ClearColorx(&d, kBackground, 0);
        tsDisplay_DrawLine(&d, l.x0 * 65536, l.y0 * 65536 + 0xFFFF, l.x1 * 65536 + 0x8000, l.y1 * 65536,
                           0xABCD07E0);
        std::vector<std::pair<i32, i32>> got;
        for (i32 y = 0; y < d.Height; ++y)
            for (i32 x : written(y)) {
                got.push_back({x, y});
                EXPECT_EQ(pixel(x, y), 0x07E0);
            }
        std::sort(got.begin(), got.end());
        auto want = l.pixels;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << l.x0 << "," << l.y0 << " - " << l.x1 << "," << l.y1;
    }
}

TEST_F(TsRaster, LineStrips) {
    tsDisplay_SetColor(&d, 0xF800);
    // Inside, then out of the right side, then back: the clipped segment ends on the right edge
    // (column 512, limited to 511 and, being the far end, not drawn).
    m_vertices = {10, 10, 0, 100, 10, 0, 1000, 10, 0, 100, 50, 0, 100, 50, 0};
    tsDisplay_VertexPointer(&d, 3, TS_FIXED, 12, m_vertices.data());
    tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, kFullUV.data());
    d.RenderMode = tsRM_FULL;
    std::vector<i32> uv(10, 0);
    tsDisplay_TexCoordPointer(&d, 2, TS_FIXED, 8, uv.data());
    ASSERT_TRUE(tsDisplay_ProcessVertices(&d, 0, 5));
    const i32 indices[] = {0, 1, 2, 3, 4};
    tsDisplay_DrawLineStrip(&d, 3, indices);
    EXPECT_EQ(written(10).front(), 10);
    EXPECT_EQ(written(10).back(), 510);
    EXPECT_EQ(pixel(300, 10), 0xF800);
    // The way back, from the right edge to (100, 50), crosses column 300 near row 41.
    EXPECT_EQ(pixel(300, 41), 0xF800);
    EXPECT_EQ(pixel(100, 50), kBackground);
    // A segment with both ends beyond one plane, and a zero-length one, draw nothing more.
    const i32 before = countWritten();
    m_vertices = {600, 10, 0, 700, 20, 0, 50, 50, 0, 50, 50, 0};
    ASSERT_TRUE(tsDisplay_ProcessVertices(&d, 0, 4));
    tsDisplay_DrawLineStrip(&d, 1, indices);
    tsDisplay_DrawLineStrip(&d, 1, indices + 2);
    EXPECT_EQ(countWritten(), before);
}

// The 3D chart view's own camera and ground quads.
class TsGround : public TsRaster {
protected:
    void SetUp() override {
        init(800, 480);
        m_blocks = tsfix::blockTexture();
        d.CurTexturePtr = m_blocks.data();
        tsfix::viewCamera(&d, 30.0, 2048);
    }
    // A ground tile in 1/8 metre, corners (west, south) (east, south) (east, north) (west, north).
    bool tile(i32 west, i32 south, i32 east, i32 north) {
        return quad(
            {west * 8, south * 8, 0, east * 8, south * 8, 0, east * 8, north * 8, 0, west * 8, north * 8, 0},
            kFullUV);
    }
    std::vector<u16> m_blocks;
};

TEST_F(TsGround, QuadAcrossTheNearPlaneReachesTheBottomRow) {
    // The camera stands 2048 m south of the origin and 1024 m up: a tile around its foot has
    // corners behind the eye and is drawn down to the bottom row without them.
    const i32 sx = static_cast<i32>(-std::sin(30.0 * M_PI / 180) * 2048),
              sy = static_cast<i32>(-std::cos(30.0 * M_PI / 180) * 2048);
    ASSERT_TRUE(tile(sx - 3000, sy - 3000, sx + 3000, sy + 3000));
    bool nearCorner = false;
    for (int k = 0; k < 4; ++k) nearCorner = nearCorner || (m_tv[k].clip & TS_CLIP_NEAR);
    EXPECT_TRUE(nearCorner);
    // Edge to edge, but for a column the projection's truncated 1 / w may leave at either side.
    EXPECT_GE(written(479).size(), 798u);
    EXPECT_FALSE(written(300).empty());
    EXPECT_TRUE(written(0).empty());  // the sky stays clear
}

// OSMesa draws the same quads with the same matrix (nearest texels, repeating): away from the
// polygons' edges and the texture cells' borders every pixel agrees.
TEST_F(TsGround, MatchesOsmesa) {
    if (!tessix_test::haveProgram("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
    struct Tile {
        i32 west, south, east, north;
    };
    const i32 sx = static_cast<i32>(-std::sin(30.0 * M_PI / 180) * 2048),
              sy = static_cast<i32>(-std::cos(30.0 * M_PI / 180) * 2048);
    const Tile tiles[] = {
        {-1500, -1500, 1500, 1500},                    // ahead, whole
        {1500, -1500, 6000, 4000},                     // across the right side
        {sx - 2000, sy - 2000, sx + 2000, sy + 1500},  // under the camera: across the near plane
        {-5000, 1500, 500, 12000},                     // across the left side and towards the horizon
    };
    std::string input =
        std::to_string(d.Width) + " " + std::to_string(d.Height) + tsfix::words(d.Combine) + "\n";
    for (const Tile& t : tiles) {
        tsDisplay_ClearColorx(&d, kBackground, 0);
        ASSERT_TRUE(tile(t.west, t.south, t.east, t.north));
        char line[256];
        std::string q;
        const i32 corners[4][2] = {
            {t.west, t.south}, {t.east, t.south}, {t.east, t.north}, {t.west, t.north}};
        for (int k = 0; k < 4; ++k) {
            std::snprintf(line, sizeof(line), "%d %d 0 %d %d ", corners[k][0] * 256, corners[k][1] * 256,
                          m_tv[k].u, m_tv[k].v);
            q += line;
        }
        std::string out;
        ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", tsfix::referenceScript(), "osmesa"},
                                          input + q + "\n", &out),
                  0);
        ASSERT_EQ(out.size(), static_cast<size_t>(d.Width) * d.Height * 2);
        const u16* gl = reinterpret_cast<const u16*>(out.data());
        const auto glAt = [&](i32 x, i32 y) { return gl[y * d.Width + x]; };
        // Pixels whose 3 x 3 neighbourhood is inside the quad in both pictures and of one colour in
        // OpenGL's (off the polygon's edges and the texture cells' borders) must be the same.
        i32 compared = 0, drawn = 0;
        for (i32 y = 1; y + 1 < d.Height; ++y)
            for (i32 x = 1; x + 1 < d.Width; ++x) {
                bool inside = true, uniform = true;
                for (i32 dy = -1; dy <= 1; ++dy)
                    for (i32 dx = -1; dx <= 1; ++dx) {
                        inside = inside && pixel(x + dx, y + dy) != kBackground &&
                                 glAt(x + dx, y + dy) != kBackground;
                        uniform = uniform && glAt(x + dx, y + dy) == glAt(x, y);
                    }
                if (!inside || !uniform) continue;
                ++compared;
                ASSERT_EQ(pixel(x, y), glAt(x, y)) << "tile " << t.west << " pixel " << x << "," << y;
            }
        for (i32 y = 0; y < d.Height; ++y) drawn += static_cast<i32>(written(y).size());
        EXPECT_GT(compared, 5000) << "tile " << t.west;
        std::printf("tile %d: %d drawn, %d compared\n", t.west, drawn, compared);
    }
}

}  // namespace ts_raster_test

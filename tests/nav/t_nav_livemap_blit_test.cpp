// Live-map rasters into the chart image: palette lookups, the depth blitter against a numpy
// reference, the bottom blitter's four sampling modes, and the Mercator-to-pixel conversions.
#include "nav/t_nav_livemap_blit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"

namespace {

const char* const kPython = "/usr/bin/python3";
// The reference script repeats this size as W and H, and the expected pixel centre (400, 240) is
// half of it. A change here must be made in those places too.
const int kW = 800, kH = 480;
// In 5-6-5 bits this is 8, 16, 8, which is a grey of 64 in each 8-bit component. It is not zero,
// so an untouched pixel differs from one drawn black.
const COLOR kBackground = 0x4208;

// The bitmap is created over the vector's storage, so the buffer must keep its size and outlive
// any use of bmp.
struct Pane {
    // Two 16-bit pixels share each 32-bit word, hence half as many words as pixels.
    std::vector<U32> buffer = std::vector<U32>(kW * kH / 2);
    BITMAP bmp{};
    Pane() {
        G_BUFFERS_pCreateBitmap(kW, kH, &bmp, buffer.data());
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) *px(x, y) = kBackground;
    }
    // Logical coordinates count y upwards from the bottom row. The numpy comparison uses physical
    // rows instead, where row 0 is the top.
    U16* px(int x, int y) { return G_PIXEL_pu16Logical(&bmp, x, y); }
};

// There are 32 entries whatever n is. Entries from n on keep their colour but get alpha 0. The
// casts wrap, so red of entry 5 is 285 - 256 = 29, which keeps neighbouring entries well apart.
std::vector<Union_CLR> palette(int n, U8 alpha) {
    std::vector<Union_CLR> p(32);
    for (int i = 0; i < 32; i++) {
        p[i].rgba.r = (U8)(i * 53 + 20);
        p[i].rgba.g = (U8)(i * 97 + 11);
        p[i].rgba.b = (U8)(250 - i * 7);
        p[i].rgba.a = i < n ? alpha : 0;
    }
    return p;
}

TEST(LiveMapPalette, OpacityCountsAndPremultipliedComponents) {
    // The alphas sit on both sides of the two limits: up to 7 the layer counts as invisible (0),
    // above 248 as opaque (256), and between them the value is kept. A count of 0 or 40 is outside
    // 1 to 32 and fills all 32 entries, while 3 fills just three.
    const struct {
        U8 alpha;
        int count;
        U16 transparency;
        int filled;  // entries with premultiplied components
    } cases[] = {
        {5, 32, 0, 32},     {7, 32, 0, 32},     {8, 32, 8, 32},    {128, 32, 128, 32}, {248, 32, 248, 32},
        {249, 32, 256, 32}, {250, 32, 256, 32}, {128, 0, 128, 32}, {128, 40, 128, 32}, {128, 3, 128, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << int(c.alpha) << " count " << c.count);
        std::vector<Union_CLR> p = palette(32, c.alpha);
        // Every 16-bit entry becomes 0xABAB, so an entry the update does not write can be
        // recognised.
        memset(s_QuarvisNeonLookup, 0xAB, sizeof s_QuarvisNeonLookup);
        T_NAV_vUpdateZQLNeonColorPaletteVector(p.data(), c.count);
        EXPECT_EQ(s_u16QuarvisTransparency, c.transparency);
        for (int i = 0; i < 32; i++) {
            const U32 r = p[i].rgba.r, g = p[i].rgba.g, b = p[i].rgba.b;
            // The three-entry case comes after cases that filled every entry, so zeros here show
            // that the update clears the old components beyond the count.
            if (i >= c.filled) {
                EXPECT_EQ(
                    s_QuarvisNeonLookupRed[i] | s_QuarvisNeonLookupGreen[i] | s_QuarvisNeonLookupBlue[i], 0);
                EXPECT_EQ(s_QuarvisNeonLookup[i], 0xABAB) << i;  // left as it was
                continue;
            }
            // The packed colour ignores alpha. Entry 0 is 20, 11, 250, which packs as 2, 2, 31
            // into 0x105F for each alpha tested.
            EXPECT_EQ(s_QuarvisNeonLookup[i], ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)) << i;
            // Red 20 becomes 10 at alpha 128 and 19 at 248, but stays 20 from 249 on, where the
            // entry counts as opaque.
            const U32 expect = c.alpha <= 7 ? 0 : c.alpha > 248 ? r : r * c.alpha / 256;
            EXPECT_EQ(s_QuarvisNeonLookupRed[i], expect) << i;
        }
    }
}

// A 1600 x 1600 index image: bands of colour with a transparent disc, transparent dots, and a
// few indexes past the palette.
struct DepthImage {
    static const int kSize = 1600;
    // Colours use indexes 0 to 13, so the transparent index 14 is the first one after them.
    static const int kColours = 14;
    static const int kTransparent = 14;
    std::vector<U8> data = std::vector<U8>(kSize * kSize);
    IMAGE32 image{};
    // The record holds a resampled image of its own: too large for the stack.
    std::unique_ptr<ZQL_OVERLAY> pZql = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& zql = *pZql;
    DepthImage() {
        for (int v = 0; v < kSize; v++)
            for (int u = 0; u < kSize; u++) {
                // Bands are 37 columns by 53 rows. Cell (40, 60), for example, gets 1 + 1 = 2.
                U8 i = (U8)((u / 37 + v / 53) % kColours);
                const int du = u - 700, dv = v - 820;
                if (du * du + dv * dv < 90 * 90 || (u * 7 + v * 13) % 41 == 0) i = kTransparent;
                // This comes last so that it also overwrites transparent cells. Index 200 lies
                // beyond the 32 palette entries and must be treated as no data, not looked up.
                if ((u * 3 + v) % 997 == 0) i = 200;
                data[v * kSize + u] = i;
            }
        image.data = data.data();
        image.s32Width = image.s32Height = kSize;
        zql.ps32QuarvisBuffer = data.data();
        // A centre off the cell grid makes rounding and the interpolation weights matter in the
        // comparison.
        zql.dScrCenterPixX = 480.3;
        zql.dScrCenterPixY = 790.7;
        zql.s32FrameMinX = 100;
        zql.s32FrameMaxX = 1500;
        // Frame rows count from the opposite end to the reference's image rows, which it gets as
        // 1600 - 1400 = 200 and 1600 - 200 = 1400. This range therefore maps onto itself.
        zql.s32FrameMinY = 200;
        zql.s32FrameMaxY = 1400;
        zql.s32QuarvisTransparentColorIndex = kTransparent;
    }
};

// Written from the rules for blending the depth layer, vectorised; reads the palette, the image
// and the pane (top row first) on stdin and writes the pane back.
const char* const kDepthReference = R"(
import sys, numpy as np
angle, cpx, cpy = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
fminx, fmaxx, fminy, fmaxy, transp = (int(a) for a in sys.argv[4:9])
W, H, N = 800, 480, 1600
raw = sys.stdin.buffer.read()
pal = np.frombuffer(raw[:128], np.uint8).reshape(32, 4).astype(np.int64)
img = np.frombuffer(raw[128:128 + N * N], np.uint8).reshape(N, N).astype(np.int64)
dst = np.frombuffer(raw[128 + N * N:], '<u2').reshape(H, W).astype(np.int64).copy()
a0 = pal[0, 3]
T = 256 if a0 > 248 else (0 if a0 <= 7 else int(a0))
a = pal[:, 3:4]
pre = np.where(a <= 7, 0, np.where(a > 248, pal[:, :3], (pal[:, :3] * a) >> 8))
lut = ((pal[:, 0] & 0xF8) << 8) | ((pal[:, 1] & 0xFC) << 3) | (pal[:, 2] >> 3)
def blend(d, rgb, al):
    na = 256 - al
    ch = [((d >> 11) & 0x1F) << 3, ((d >> 5) & 0x3F) << 2, (d & 0x1F) << 3]
    o = [np.minimum(((ch[k] * na) >> 8) + rgb[k], 255) for k in range(3)]
    return ((o[0] & 0xF8) << 8) | ((o[1] & 0xFC) << 3) | (o[2] >> 3)
if T > 0:
    cx, cy = W // 2, H // 2
    s, c = np.sin(angle), np.cos(angle)
    xs, ys = [], []
    for u in (fminx, fmaxx):
        for v in (N - fmaxy, N - fminy):
            xs.append(cx + int(c * (u - cpx) - s * (v - cpy) + 0.5))
            ys.append(cy + int(c * (v - cpy) + s * (u - cpx) + 0.5))
    x0, x1 = max(min(xs), 0), min(max(xs), W - 1)
    y0, y1 = max(min(ys), 0), min(max(ys), H - 1)
    bil = abs(angle) > 0.001
    u0 = int((cpx + c * (x0 - cx) + s * (y0 - cy)) * 65536)
    v0 = int((cpy - s * (x0 - cx) + c * (y0 - cy)) * 65536)
    if not bil:
        u0 += 0x7FFF; v0 += 0x7FFF
    cs, ss = int(c * 65536), int(s * 65536)
    X, Y = np.meshgrid(np.arange(x0, x1 + 1), np.arange(y0, y1 + 1))
    U = u0 + (Y - y0) * ss + (X - x0) * cs
    V = v0 + (Y - y0) * cs - (X - x0) * ss
    iu, iv = U >> 16, V >> 16
    rows = H - 1 - Y
    d = dst[rows, X]
    clear = lambda i: (i == transp) | (i >= 32)
    if not bil:
        ok = (iu >= 0) & (iv >= 0) & (iu < N) & (iv < N)
        i = img[np.clip(iv, 0, N - 1), np.clip(iu, 0, N - 1)]
        ok &= ~clear(i)
        i = np.where(ok, i, 0)
        out = lut[i] if T == 256 else blend(d, [pre[i, k] for k in range(3)], T)
    else:
        ok = (U >= 0) & (V >= 0) & (iu < N - 1) & (iv < N - 1)
        iu, iv = np.clip(iu, 0, N - 2), np.clip(iv, 0, N - 2)
        idx = [img[iv, iu], img[iv, iu + 1], img[iv + 1, iu], img[iv + 1, iu + 1]]
        t = [clear(i) for i in idx]
        fx, fy = U & 0xFFFF, V & 0xFFFF
        wt = [((65536 - fx) * (65536 - fy)) >> 16, (fx * (65536 - fy)) >> 16,
              ((65536 - fx) * fy) >> 16, (fx * fy) >> 16]
        ok &= ~(t[0] & t[1] & t[2] & t[3])
        same = ~t[0] & (idx[0] == idx[1]) & (idx[0] == idx[2]) & (idx[0] == idx[3])
        i0 = np.where(t[0], 0, idx[0])
        whole = lut[i0] if T == 256 else blend(d, [pre[i0, k] for k in range(3)], T)
        rgb, tot = [0, 0, 0], 0
        for k in range(4):
            wk = np.where(t[k], 0, wt[k])
            ik = np.where(t[k], 0, idx[k])
            rgb = [rgb[j] + wk * pre[ik, j] for j in range(3)]
            tot = tot + wk
        part = blend(d, [q >> 16 for q in rgb], (T * tot) >> 16)
        out = np.where(same, whole, part)
    dst[rows, X] = np.where(ok, out, d)
sys.stdout.buffer.write(dst.astype('<u2').tobytes())
)";

// The same palette, image and pane go through the blitter and through the script, and the results
// are compared pixel by pixel. Without the Python program the test fails rather than being
// skipped.
TEST(LiveMapDepthBlit, MatchesNumpyReference) {
    ASSERT_TRUE(tessix_test::haveProgram(kPython));
    // Built once and shared by all eight combinations of alpha and angle.
    static DepthImage img;
    // The first two angles are below the 0.001 limit and use nearest sampling. The other two
    // exceed it and use bilinear sampling.
    const double angles[] = {0, 0.0005, 0.5, -2.6};
    // Alpha 128 makes the layer blend with the pane, while 255 counts as opaque and copies whole
    // cells from the packed colours.
    const U8 alphas[] = {128, 255};
    for (U8 alpha : alphas)
        for (double angle : angles) {
            SCOPED_TRACE(testing::Message() << "alpha " << int(alpha) << " angle " << angle);
            std::vector<Union_CLR> p = palette(DepthImage::kColours, alpha);
            // The layer's opacity comes from entry 0 alone, but components are premultiplied with
            // each entry's own alpha. At layer alpha 128, red 29 of this entry contributes 6
            // instead of 14.
            p[5].rgba.a = 60;  // an entry fainter than the layer
            T_NAV_vUpdateZQLNeonColorPaletteVector(p.data(), DepthImage::kColours);
            Pane pane;
            // A varying background replaces the constructor's grey, so blending with the wrong
            // destination pixel shows up as a difference.
            for (int y = 0; y < kH; y++)
                for (int x = 0; x < kW; x++) *pane.px(x, y) = (COLOR)(x * 81 + y * 1031);
            // The script slices its input by fixed offsets: 128 bytes of palette (32 entries of 4
            // bytes), then the image, then the pane. The appends must keep this order.
            std::string in(reinterpret_cast<const char*>(p.data()), 128);
            in.append(reinterpret_cast<const char*>(img.data.data()), img.data.size());
            for (int row = 0; row < kH; row++)
                for (int x = 0; x < kW; x++) {
                    const U16 v = *G_PIXEL_pu16Physical(&pane.bmp, x, row);
                    // The low byte goes first, because the script reads the pixels as
                    // little-endian 16-bit values.
                    in.push_back((char)(v & 0xFF));
                    in.push_back((char)(v >> 8));
                }
            // The pane has to be copied into the input before this call. That copy is the script's
            // starting picture and also the "before" state used in the count of changed pixels.
            vPutRotatedZQL_V2(&pane.bmp, &img.image, angle, 0, 0, kW, kH, &img.zql);
            const ZQL_OVERLAY& z = img.zql;
            std::string out;
            // The arguments must follow the order in which the script reads sys.argv.
            // std::to_string keeps six decimals, enough for the angles and centres used here, but
            // a finer value would reach the script rounded.
            ASSERT_EQ(
                tessix_test::runProgram(
                    {kPython, "-c", kDepthReference, std::to_string(angle), std::to_string(z.dScrCenterPixX),
                     std::to_string(z.dScrCenterPixY), std::to_string(z.s32FrameMinX),
                     std::to_string(z.s32FrameMaxX), std::to_string(z.s32FrameMinY),
                     std::to_string(z.s32FrameMaxY), std::to_string(z.s32QuarvisTransparentColorIndex)},
                    in, &out),
                0);
            ASSERT_EQ(out.size(), size_t(kW * kH * 2));
            int mismatches = 0, changed = 0;
            for (int row = 0; row < kH; row++)
                for (int x = 0; x < kW; x++) {
                    const U16 ours = *G_PIXEL_pu16Physical(&pane.bmp, x, row);
                    // Byte offset of the pixel in the output. Row 1, column 2 gives 2 * (800 + 2)
                    // = 1604.
                    const size_t k = 2 * (size_t(row) * kW + x);
                    const U16 ref = (U16)((U8)out[k] | ((U8)out[k + 1] << 8));
                    const U16 before =
                        (U16)((U8)in[128 + img.data.size() + k] | ((U8)in[129 + img.data.size() + k] << 8));
                    changed += ours != before;
                    // Channels are compared apart, as a difference of one step in red would be
                    // 2048 in the packed value. One step is tolerated, because the two
                    // calculations may round differently.
                    const int d[3] = {std::abs((ours >> 11) - (ref >> 11)),
                                      std::abs(((ours >> 5) & 0x3F) - ((ref >> 5) & 0x3F)),
                                      std::abs((ours & 0x1F) - (ref & 0x1F))};
                    if (d[0] > 1 || d[1] > 1 || d[2] > 1) {
                        // Every mismatch is counted, but only the first five are printed for each
                        // combination.
                        if (mismatches++ < 5)
                            ADD_FAILURE() << "pixel " << x << "," << row << " " << ours << " vs " << ref;
                    }
                }
            EXPECT_EQ(mismatches, 0);
            // At least 96000 pixels must differ from the background. Otherwise two untouched panes
            // would agree and the comparison would prove nothing.
            EXPECT_GT(changed, kW * kH / 4);  // the layer did show
        }
}

TEST(LiveMapDepthBlit, NearlyInvisibleLayerDrawsNothingAndOneDataNeighbourGivesAQuarter) {
    // One data pixel among no-data; a screen pixel sampling exactly between it and three empty
    // neighbours gets a quarter of the layer's opacity.
    std::vector<U8> data(16 * 16, 9);
    // Cell (5, 5) is the only one with data. All others hold 9, which is set as the transparent
    // index below.
    data[5 * 16 + 5] = 1;
    IMAGE32 image{data.data(), nullptr, 16, 16, 0};
    const std::unique_ptr<ZQL_OVERLAY> pZql = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& zql = *pZql;
    zql.s32QuarvisTransparentColorIndex = 9;
    zql.s32FrameMinX = 0;
    zql.s32FrameMaxX = 15;
    zql.s32FrameMinY = 0;
    zql.s32FrameMaxY = 15;
    // Alpha 5 is within the range that gives opacity 0, so the blitter must leave the whole pane
    // as it was.
    std::vector<Union_CLR> p = palette(8, 5);
    T_NAV_vUpdateZQLNeonColorPaletteVector(p.data(), 8);
    Pane faint;
    vPutRotatedZQL_V2(&faint.bmp, &image, 0.5, 0, 0, kW, kH, &zql);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) ASSERT_EQ(*faint.px(x, y), kBackground);

    p = palette(8, 255);
    // White over the black pane set up below leaves only the layer's own contribution in the
    // result.
    p[1].rgba = {255, 255, 255, 255};
    T_NAV_vUpdateZQLNeonColorPaletteVector(p.data(), 8);
    // A half turn maps screen (400, 240) onto image (5.5, 5.5) exactly.
    zql.dScrCenterPixX = zql.dScrCenterPixY = 5.5;
    Pane pane;
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++) *pane.px(x, y) = 0;
    // The angle must exceed 0.001, since an unrotated layer takes the nearest cell and would show
    // all or nothing.
    vPutRotatedZQL_V2(&pane.bmp, &image, M_PI, 0, 0, kW, kH, &zql);
    const COLOR got = *pane.px(400, 240);
    // Point (5.5, 5.5) gives cells (5, 5), (6, 5), (5, 6) and (6, 6) a weight of a quarter each.
    // Only the first has data, so 255 / 4 is about 63, which is 7 in five bits and 15 in six.
    EXPECT_NEAR(got >> 11, 31 / 4, 1);
    EXPECT_NEAR((got >> 5) & 0x3F, 63 / 4, 1);
}

// A 1024 x 1024 bottom image: blue slot 1 west of column 500, no data in columns 500-599, and
// east of it red slot 0 in the north half and bytes below 16 in the south half.
struct BottomImage {
    std::vector<U8> data = std::vector<U8>(1024 * 1024);
    IMAGE32 image{};
    BT_OVERLAY bt{};
    // A byte holds its slot as value / 8 - 2, and the low three bits do not matter: 27 gives slot
    // 1, 16 gives slot 0 and 64 gives slot 6, the transparent one. Row 0 is the southern edge, so
    // rows below 512 hold the bytes under 16.
    BottomImage() {
        for (int v = 0; v < 1024; v++)
            for (int u = 0; u < 1024; u++)
                data[v * 1024 + u] = u < 500   ? 8 * (1 + 2) + 3
                                     : u < 600 ? 8 * (6 + 2)
                                     : v < 512 ? 12
                                               : 8 * (0 + 2);
        image.data = data.data();
        image.s32Width = image.s32Height = 1024;
        bt.ps32BtBuffer = data.data();
        bt.s32BTTransparentColorIndex = 6;
        bt.u16BTTransparency = 256;
        // Alpha is 0 here because the components are taken as already premultiplied. The layer's
        // opacity comes from u16BTTransparency, where 256 is opaque.
        bt.BTColor[0].rgba = {255, 0, 0, 0};
        bt.BTColor[1].rgba = {0, 0, 255, 0};
        bt.bValidBT = TRUE;
        // The middle of the screen falls into the no-data columns, so that both of their edges are
        // in view.
        bt.dScrCenterPixX = 550;
        bt.dScrCenterPixY = 512;
    }
};

TEST(LiveMapBottomBlit, FourSamplingModes) {
    static BottomImage img;
    const COLOR kRed = 0xF800, kBlue = 0x001F;
    // Scale is image cells per screen pixel. Below 1 the image is enlarged and sampled bilinearly,
    // otherwise the nearest cell is used. Angle 0.0008 is under the rotation limit and must draw
    // as if it were 0.
    const struct {
        double angle, scale;
    } modes[] = {{0, 1.3}, {0.5, 1.3}, {0, 0.4}, {0.5, 0.4}, {0.0008, 0.4}, {-0.7, 2.0}};
    for (const auto& m : modes) {
        SCOPED_TRACE(testing::Message() << "angle " << m.angle << " scale " << m.scale);
        img.bt.dScale = m.scale;
        Pane pane;
        vPutRotatedBT(&pane.bmp, &img.image, m.angle, 0, 0, kW, kH, &img.bt);
        const bool rotated = std::fabs(m.angle) > 0.001, bilinear = m.scale < 1;
        // Below the limit the expected position uses exactly 0 and 1, as the blitter is expected
        // to ignore so small an angle.
        const double s = rotated ? std::sin(m.angle) : 0, c = rotated ? std::cos(m.angle) : 1;
        int edge = 0;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                const double dx = x - 400, dy = y - 240;
                // Maps the screen pixel back into the image. With angle 0 and scale 1.3, x = 300
                // gives u = 550 - 130 = 420, which is in the blue area.
                const double u = 550 + m.scale * (c * dx + s * dy), v = 512 + m.scale * (-s * dx + c * dy);
                const COLOR got = *pane.px(x, y);
                // Pixels outside the image or within two cells of its border are not checked. The
                // areas below likewise leave a few cells free at each boundary, where rounding
                // decides the colour.
                if (v < 2 || v > 1021 || u < 2 || u > 1021) continue;
                if (u < 497) {
                    ASSERT_EQ(got, kBlue) << x << "," << y;
                } else if (u >= 499.05 && u <= 499.45) {
                    // The last data cell before no data: nearest sampling draws it, bilinear
                    // sampling stops without fading.
                    edge++;
                    // At u = 499.2 the nearest cell is 499, which is blue. Bilinear sampling also
                    // needs column 500, which has no data, so the pixel stays background.
                    ASSERT_EQ(got, bilinear ? kBackground : kBlue) << x << "," << y;
                } else if (u > 502 && u < 597) {
                    ASSERT_EQ(got, kBackground) << x << "," << y;
                } else if (u > 603 && v < 509) {
                    ASSERT_EQ(got, kBackground) << x << "," << y;  // bytes below 16
                } else if (u > 603 && v > 515) {
                    ASSERT_EQ(got, kRed) << x << "," << y;
                }
            }
        // Makes sure that some pixel did land in the narrow strip, as its check would otherwise
        // pass unexecuted.
        EXPECT_GT(edge, 0);
    }
}

TEST(LiveMapBottomBlit, BlendsWithPremultipliedColoursAndSkipsInvalidImages) {
    static BottomImage img;
    img.bt.dScale = 1;
    img.bt.u16BTTransparency = 128;
    // Blue 128 is full blue already multiplied by the half opacity set above.
    img.bt.BTColor[1].rgba = {0, 0, 128, 0};
    Pane pane;
    vPutRotatedBT(&pane.bmp, &img.image, 0, 0, 0, kW, kH, &img.bt);
    // Half of the grey plus half of full blue.
    const COLOR got = *pane.px(10, 240);
    // The background 64 halves to 32 in each component, and blue gains 128 to make 160. Packed,
    // 32, 32, 160 becomes 4, 8, 20, or 0x2114.
    EXPECT_EQ(got,
              (COLOR)(((8 * 8 / 2) & 0xF8) << 8 | ((16 * 4 / 2) & 0xFC) << 3 | (64 / 2 * 8 / 8 + 128) >> 3));
    img.bt.bValidBT = FALSE;
    Pane untouched;
    vPutRotatedBT(&untouched.bmp, &img.image, 0.3, 0, 0, kW, kH, &img.bt);
    // With a valid image this pixel would map to about column 177 and be blue, so background here
    // means that the flag stopped the drawing.
    EXPECT_EQ(*untouched.px(10, 240), kBackground);
    // The image is static, so the changed fields go back to their constructor values for a
    // repeated run in the same process.
    img.bt.bValidBT = TRUE;
    img.bt.u16BTTransparency = 256;
    img.bt.BTColor[1].rgba = {0, 0, 255, 0};
}

TEST(LiveMapConversion, MercatorToPixels) {
    GP_ROTCONTEXT half{};
    gr_ResetRotationContext(&half);
    gr_SetRotationAngle(&half, 180);
    // A ppm of 1 << 20 is one pixel per unit: (100, -50) lands at 400 + 100 and 240 - 50. With 1
    // << 22 the offsets are four times as large, and the half turn flips their signs to give (0,
    // 440). In the last case scaling saturates before the centre is added, so y ends at INT32_MIN
    // + 240, while x is held at INT32_MAX.
    const struct {
        POINT in;
        int ppm;
        const GP_ROTCONTEXT* rot;
        POINT out;
    } cases[] = {
        {{100, -50}, 1 << 20, nullptr, {500, 190}},
        {{3, 3}, 1 << 19, nullptr, {402, 242}},  // 1.5 rounds up
        {{100, -50}, 1 << 22, nullptr, {800, 40}},
        {{100, -50}, 1 << 22, &half, {0, 440}},
        {{INT32_MAX, INT32_MIN}, 1 << 24, nullptr, {INT32_MAX, INT32_MIN + 240}},  // saturated, not wrapped
    };
    for (const auto& c : cases) {
        // The conversion overwrites its point, so each call gets a fresh copy of the input.
        POINT p = c.in;
        U_NAV_vConvertMMToPixelZQLRotation(&p, c.rot, c.ppm, 400, 240);
        EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y << " ppm " << c.ppm;
        EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y << " ppm " << c.ppm;
        // A null context means no rotation, and there the plain variant must give the same pixels.
        // It takes no context, so the rotated case cannot be compared.
        if (c.rot == nullptr) {
            POINT q = c.in;
            U_NAV_vConvertMMToPixelZQL(&q, c.ppm, 400, 240);
            EXPECT_EQ(q.x, p.x);
            EXPECT_EQ(q.y, p.y);
        }
    }
}

}  // namespace

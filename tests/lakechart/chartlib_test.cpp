// The library's render from a card folder to the caller's palette picture: instances, rotation and
// scale, the work bitmap, failures that keep the palette, pixel positions after a render, the level
// choice with coarser levels filling in, and contour lines switched by scale.

#include "lakechart/chartlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_utm.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_render.h"
#include "lakechart/qmk_setup.h"

using tessix_test::appendLE32;
using tessix_test::LakeCard;
using tessix_test::LakeHeap;
using tessix_test::LakeLevel;
using tessix_test::LakeTileRecord;
using tessix_test::TempDir;

namespace {

constexpr int kSide = 16;
const std::vector<U8> kLand = {178, 165, 99};

// The palette entry naming depth symbol id.
std::vector<U8> symbol(int id) {
    // The id is stored with 32768 added, low byte first, and 254 as third byte. Id 1 becomes
    // 32769, or 0x8001, which gives the bytes 1, 128, 254.
    const int v = id + 32768;
    return {(U8)(v & 0xFF), (U8)(v >> 8), 254};
}

// A card round (500000, 4990000) of zone 15, on its central meridian.
LakeCard card(const std::vector<LakeLevel>& levels) {
    LakeCard c;
    c.levels = levels;
    c.symbols = tessix_test::LakeSymbols::Wide;
    c.minsym = 0;
    c.maxsym = 7;
    // Eight entries match the ids minsym 0 to maxsym 7. Id 0 gets the pair 10 and 0, id 1 gets 11
    // and 16, and id 4 gets 14 and 0 again.
    for (int i = 0; i < 8; i++) c.symbolDepths.push_back({10 + i, i % 4 == 0 ? 0 : 15 + i});
    return c;
}

// The levels cover the same square of 20000 m and differ in cell size: 20000 / 10000 gives 2
// columns, / 2500 gives 8 and / 625 gives 32. The last number is the metres per pixel. If the
// extent or a cell size changes, columns and rows have to change with it.
const std::vector<LakeLevel> kThreeLevels = {{1, 490000, 4980000, 510000, 5000000, 10000, 10000, 2, 2, 40.0},
                                             {2, 490000, 4980000, 510000, 5000000, 2500, 2500, 8, 8, 10.0},
                                             {3, 490000, 4980000, 510000, 5000000, 625, 625, 32, 32, 2.5}};

// Tiles of land or one of two depth areas, neighbours differing, so that a moved picture differs.
std::vector<U8> checks(const LakeLevel& l, int, int cell) {
    // Column plus row, modulo 3, picks the palette index. With 8 columns, cell 9 is column 1 of
    // row 1 and gets 2, while its neighbour cell 8 gets 1.
    return std::vector<U8>(kSide * kSide, (U8)((cell % l.columns + cell / l.columns) % 3));
}

// Gives a test a temporary card folder, a library heap of 24 MiB and the position at the middle of
// the card. A test calls open first, which writes the card and creates the instance, then builds
// parameters with params and draws with render. The instance is destroyed in TearDown, while heap
// and folder still exist.
class LakeRender : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap{24u << 20};
    std::string folder;
    ClInstanceHandle instance = nullptr;
    double lat = 0, lon = 0;

    void SetUp() override { UTMtoLL(UTM_WGS84, 4990000, 500000, 15, 1, &lat, &lon); }
    // The Instances test leaves a null handle here, so the call has to accept null.
    void TearDown() override { ClDestroyInstance(instance); }

    // Writes the card with tiles of every cell of every level drawn by image(level index, cell),
    // and the fonts; opens it.
    void open(const std::vector<LakeLevel>& levels,
              const std::function<std::vector<U8>(const LakeLevel&, int, int)>& image = checks,
              std::vector<std::vector<U8>> colours = {kLand, symbol(1), symbol(2)}) {
        folder = tessix_test::writeLakeCard(dir.file("Tkmark"), card(levels));
        // The tile bitmaps are written with 256 palette entries, so the few given colours are
        // padded with black.
        colours.resize(256, std::vector<U8>{0, 0, 0});
        // The finest of the three levels has 1024 cells but only three different pictures, so
        // packing each picture once saves most of the work.
        std::map<std::vector<U8>, std::vector<U8>> packs;  // tiles alike pack alike
        for (size_t i = 0; i < levels.size(); i++) {
            const LakeLevel& l = levels[i];
            std::vector<LakeTileRecord> records;
            for (int cell = 0; cell < l.columns * l.rows; cell++) {
                const std::vector<U8> pixels = image(l, (int)i, cell);
                // An empty image leaves the cell out of the tile file; this is how a test makes a
                // hole in a level.
                if (pixels.empty()) continue;
                auto packed = packs.find(pixels);
                if (packed == packs.end())
                    packed = packs
                                 .emplace(pixels, tessix_test::lakeTilePack(tessix_test::lakeBmp(
                                                      kSide, kSide, pixels, colours, 256)))
                                 .first;
                records.push_back({cell, packed->second});
            }
            const std::string n = std::to_string(l.fileNumber);
            ASSERT_TRUE(tessix_test::writeBytes(folder + "QM" + n + "A.bin",
                                                tessix_test::lakeTileFile(kSide, records, 8, 1)));
            std::vector<U8> bounds;
            for (int v : {l.minX, l.minY, l.maxX, l.maxY}) appendLE32(bounds, v);
            ASSERT_TRUE(tessix_test::writeBytes(folder + "QM" + n + "X.bin", bounds));
        }
        tessix_test::writeLakeFonts(folder, {14, 16, 18}, {{'A', 2, 3, std::vector<U8>(6, 0)}});
        // The instance comes last because creating it opens the card, so the files have to be
        // complete by then.
        instance = ClCreateInstance((dir.path() + "/").c_str());
        ASSERT_NE(instance, nullptr);
    }

    ClRenderChartParams params(double scale, int heading = 0, bool northUp = true) const {
        // Fields not set below stay zero, contour lines among them; a test that wants those sets
        // iWantContourLines itself.
        ClRenderChartParams p = {};
        p.dblLatitude = lat;
        p.dblLongitude = lon;
        p.dblScale = scale;
        p.bIsNorthUp = northUp;
        p.iHeadingRotation = heading;
        p.iWantDepthColors = 1;
        p.iSafetyDepth = 5;
        return p;
    }

    struct Picture {
        ClError result;
        std::vector<U8> pixels;
        std::vector<U32> rgb;  // each pixel through the palette, 0x00RRGGBB
    };
    // The parameters are taken by value, so the scale that ClRenderChart writes back is lost to
    // the caller. Tests that need it call the library directly.
    Picture render(ClRenderChartParams p, int w = 80, int h = 48, ClAbortCallback abort = nullptr,
                   void* cookie = nullptr, ClInstanceHandle on = nullptr) {
        Picture pic;
        pic.pixels.assign((size_t)w * h, 0);
        ClBitmap bitmap = {w, h, pic.pixels.data()};
        pic.result = ClRenderChart(on ? on : instance, &p, &bitmap, abort, cookie);
        // Pixels are palette indices, so the palette is fetched after the render and applied at
        // once. Comparing colours instead of indices keeps two pictures equal even if their
        // palettes are ordered differently.
        ClPalette* palette = nullptr;
        ClGetChartPalette(on ? on : instance, &palette);
        // The limit is 1048576 pixels: the 4000 by 4000 case has 16000000, while the largest
        // picture drawn successfully here is far below it.
        if (pic.pixels.size() > (1u << 20)) return pic;  // only the failures are that large
        for (U8 i : pic.pixels) {
            const ClColor& c = palette->colors[i];
            pic.rgb.push_back((U32)c.ucRed << 16 | (U32)c.ucGreen << 8 | c.ucBlue);
        }
        return pic;
    }
    // Returns a copy, so that the colours can still be compared after later renders have changed
    // the library's palette.
    std::vector<ClColor> palette() const {
        ClPalette* p = nullptr;
        ClGetChartPalette(instance, &p);
        return std::vector<ClColor>(p->colors, p->colors + p->nColorCount);
    }
};

// Order matters as well as content, because the caller's pixels are indices into this list.
bool samePalette(const std::vector<ClColor>& a, const std::vector<ClColor>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].ucRed != b[i].ucRed || a[i].ucGreen != b[i].ucGreen || a[i].ucBlue != b[i].ucBlue)
            return false;
    return true;
}

TEST_F(LakeRender, RotationScaleAndWorkBitmap) {
    open(kThreeLevels);
    // North-up ignores the heading.
    const Picture north = render(params(8, 0));
    ASSERT_EQ(north.result, clError_Success);
    EXPECT_EQ(render(params(8, 90)).rgb, north.rgb);
    // The same heading without north-up must change the picture; otherwise the equality above
    // would prove nothing.
    EXPECT_NE(render(params(8, 90, false)).rgb, north.rgb);
    std::set<U32> colours(north.rgb.begin(), north.rgb.end());
    EXPECT_EQ(colours.size(), 3u) << "land and two depth shades";

    // On the central meridian the convergence is 0: the heading is the rotation, 360 stays.
    struct {
        int heading;
        bool northUp;
        // The expected rotation: 361 wraps to 1, but 360 is kept as it is, so a full turn must not
        // be taken for 0.
        int rotation;
    } const rotations[] = {{0, false, 0}, {90, false, 90}, {360, false, 360}, {361, false, 1}, {90, true, 0}};
    for (const auto& r : rotations) {
        ClRenderChartParams p = params(8, r.heading, r.northUp);
        std::vector<U8> out(80 * 48);
        ClBitmap bitmap = {80, 48, out.data()};
        ASSERT_EQ(ClRenderChart(instance, &p, &bitmap, nullptr, nullptr), clError_Success);
        EXPECT_EQ(instance->lastParams.iHeadingRotation, r.rotation) << r.heading;
    }

    // The corrected scale is written back and kept.
    ClRenderChartParams p = params(8);
    std::vector<U8> out(800 * 480);
    ClBitmap bitmap = {800, 480, out.data()};
    ASSERT_EQ(ClRenderChart(instance, &p, &bitmap, nullptr, nullptr), clError_Success);
    EXPECT_NE(p.dblScale, 8.0);
    // The correction may move the scale by at most 1 percent, 0.08 of 8.
    EXPECT_NEAR(p.dblScale, 8.0, 0.08);
    EXPECT_EQ(instance->dblBitmapScale, p.dblScale);
    // The work bitmap is a square whose side is the output's diagonal, cut to a whole number: the
    // root of 800² + 480² is 932.95, giving 932. A square of that size covers the output at any
    // rotation.
    EXPECT_EQ(instance->bmChart.width, 932);
    EXPECT_EQ(instance->bmChart.height, 932);
    EXPECT_EQ(instance->bBitmapValid, 1);

    // A work bitmap kept from a larger output gives the picture a fresh one gives.
    const Picture kept = render(params(8, 30, false), 200, 120);
    ClInstanceHandle other = instance;
    // The member is cleared before the old handle is destroyed, so TearDown cannot destroy it a
    // second time.
    instance = nullptr;
    ClDestroyInstance(other);
    instance = ClCreateInstance((dir.path() + "/").c_str());
    ASSERT_NE(instance, nullptr);
    const Picture fresh = render(params(8, 30, false), 200, 120);
    // The diagonal of 200 by 120 is 233.2, so the new instance has a work bitmap of 233, while the
    // earlier picture was drawn with the larger one left by the 800 by 480 output.
    EXPECT_EQ(instance->bmChart.width, 233);
    EXPECT_EQ(kept.rgb, fresh.rgb);
}

// Counts the cookie down and asks for an abort once it reaches zero. Starting from 1, the very
// first call aborts.
int abortAfter(ClInstanceHandle, void* cookie) {
    int* left = static_cast<int*>(cookie);
    return --*left <= 0;
}

TEST_F(LakeRender, FailuresKeepThePalette) {
    open(kThreeLevels);
    // Before any render the palette is grey alone, and stays so after an abort.
    int calls = 1;
    EXPECT_EQ(render(params(8), 80, 48, abortAfter, &calls).result, clError_ChartRenderAbort);
    // A single entry shows that the aborted first render added no colours; its red value of 64
    // belongs to the grey background.
    ASSERT_EQ(palette().size(), 1u);
    EXPECT_EQ(palette()[0].ucRed, 64);
    EXPECT_EQ(instance->bBitmapValid, 0);

    ASSERT_EQ(render(params(8)).result, clError_Success);
    const std::vector<ClColor> before = palette();
    calls = 1;
    EXPECT_EQ(render(params(2), 80, 48, abortAfter, &calls).result, clError_ChartRenderAbort);
    // Exactly 0 means one call: had the library gone on after the abort request, the count would
    // be negative.
    EXPECT_EQ(calls, 0) << "stopped on the first tile";
    EXPECT_TRUE(samePalette(palette(), before));
    EXPECT_EQ(instance->bBitmapValid, 0);
    int x = 1, y = 1;
    ClRenderChartParams p = params(8);
    ClBitmap bitmap = {80, 48, nullptr};
    // After an abort there is no valid picture, so a position has no pixel either.
    EXPECT_EQ(ClCalcPixelCoord(instance, &p, &bitmap, lat, lon, &x, &y), 0);

    // A damaged record: the rest is drawn, the render reports it and the palette is restored.
    ASSERT_EQ(render(params(8)).result, clError_Success);
    std::vector<LakeTileRecord> garbage;
    // All 32 by 32 cells of the finest level get eight bytes that do not unpack. The render at
    // scale 8 reads this level, so it must meet them.
    for (int cell = 0; cell < 32 * 32; cell++) garbage.push_back({cell, {1, 2, 3, 4, 5, 6, 7, 8}});
    ASSERT_TRUE(
        tessix_test::writeBytes(folder + "QM3A.bin", tessix_test::lakeTileFile(kSide, garbage, 8, 1)));
    // The tile file was replaced while the instance was open, so data buffered from the old one
    // has to be dropped before drawing again.
    ClearReadBuffer(0, -1);
    EXPECT_EQ(render(params(8)).result, clError_ChartDbAccess);
    EXPECT_TRUE(samePalette(palette(), before));
    EXPECT_EQ(instance->bBitmapValid, 0);

    // Output and position checks come before anything changes.
    struct {
        const char* what;
        double lat, scale;
        int w, h;
        ClError result;
    } const bad[] = {{"latitude beyond 90", 91, 8, 80, 48, clError_InvalidLatLon},
                     {"latitude not a number", NAN, 8, 80, 48, clError_InvalidLatLon},
                     {"scale 0", 0, 0, 80, 48, clError_InvalidLatLon},
                     {"no pixels", 0, 8, 0, 48, clError_ChartMemAlloc},
                     {"work bitmap larger than the heap", 0, 8, 4000, 4000, clError_ChartMemAlloc}};
    // In the table a latitude of 0 stands for the card's own. The 4000 by 4000 case needs a square
    // of 5656 pixels a side, 31990336 in all, which even at one byte each exceeds the heap's
    // 25165824.
    for (const auto& b : bad) {
        ClRenderChartParams q = params(b.scale);
        if (b.lat != 0 || std::isnan(b.lat)) q.dblLatitude = b.lat;
        EXPECT_EQ(render(q, b.w, b.h).result, b.result) << b.what;
        EXPECT_TRUE(samePalette(palette(), before)) << b.what;
        EXPECT_EQ(instance->bBitmapValid, 0) << b.what;
    }
}

// A font error is reported only as the result: the picture still has its three colours. With
// fonts.txt gone the result is clError_FontFileIo; with a list that holds size 14 alone it is
// clError_FontFileMissing, so the two causes can be told apart.
TEST_F(LakeRender, Fonts) {
    open(kThreeLevels);
    // Fonts are part of the card: without them the picture is drawn and the render says so.
    ASSERT_EQ(remove((folder + "fonts.txt").c_str()), 0);
    Picture noFonts = render(params(8));
    EXPECT_EQ(noFonts.result, clError_FontFileIo);
    EXPECT_EQ(std::set<U32>(noFonts.rgb.begin(), noFonts.rgb.end()).size(), 3u);
    EXPECT_EQ(instance->textImages.pGlyphData, nullptr);
    tessix_test::writeLakeFonts(folder, {14}, {});
    EXPECT_EQ(render(params(8)).result, clError_FontFileMissing);
}

TEST_F(LakeRender, Instances) {
    const long free0 = ClFreeMemorySize();
    // No card has been written yet, so creation fails. The free memory checked afterwards shows
    // that both failed attempts gave back what they had taken.
    EXPECT_EQ(ClCreateInstance((dir.path() + "/").c_str()), nullptr);
    EXPECT_EQ(ClCreateInstance(std::string(120, 'x').c_str()), nullptr) << "path and folder beyond 128 bytes";
    EXPECT_EQ(ClFreeMemorySize(), free0);
    open(kThreeLevels);
    char name[13];
    EXPECT_EQ(ClChartCardName((dir.path() + "/").c_str(), name, sizeof name), 1);
    EXPECT_STREQ(name, "TESTLAKE");
    EXPECT_EQ(ClChartCardName("/nonexistent/", name, sizeof name), 0);

    // A failed re-targeting keeps the instance; its renders fail until a card opens again.
    ASSERT_EQ(render(params(8)).result, clError_Success);
    ClCreatePath(instance, "/nonexistent/");
    // Zone 0 marks an instance without a card. The handle stays usable, and pointing it at the
    // card folder again brings zone 15 back.
    EXPECT_EQ(instance->iUTMZone, 0);
    EXPECT_EQ(render(params(8)).result, clError_ChartFileIo);
    ClCreatePath(instance, (dir.path() + "/").c_str());
    EXPECT_EQ(instance->iUTMZone, 15);
    EXPECT_EQ(render(params(8)).result, clError_Success);
    ClDestroyInstance(instance);
    instance = nullptr;
    // Compared with the value taken before the first instance, so memory kept by renders,
    // re-targeting or failed creations would show here.
    EXPECT_EQ(ClFreeMemorySize(), free0);
}

TEST_F(LakeRender, PixelOfAPosition) {
    open(kThreeLevels);
    ClRenderChartParams p = params(8);
    ClBitmap bitmap = {80, 48, nullptr};
    // Starts from 7 so that the zeros checked below must have been written by the failing call.
    int x = 7, y = 7;
    EXPECT_EQ(ClCalcPixelCoord(instance, &p, &bitmap, lat, lon, &x, &y), 0) << "before a render";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_EQ(render(p).result, clError_Success);
    p = params(8);
    double latE, lonE, latN, lonN;
    UTMtoLL(UTM_WGS84, 4990000, 500400, 15, 1, &latE, &lonE);
    UTMtoLL(UTM_WGS84, 4990400, 500000, 15, 1, &latN, &lonN);
    // At scale 8, 400 m are 50 pixels. From the centre at 40, 24 this gives x = 90 to the east and
    // y = 74 to the north; a heading of 90 turns the eastward offset into y, giving 40, 74.
    // Positions 20 degrees away stop at 65536 or -65536.
    struct {
        const char* what;
        double lat, lon;
        int heading;
        int x, y;
    } const cases[] = {{"centre", lat, lon, 0, 40, 24},
                       {"400 m east", latE, lonE, 0, 90, 24},
                       {"400 m north, y up", latN, lonN, 0, 40, 74},
                       {"400 m east turned by 90", latE, lonE, 90, 40, 74},
                       {"far east clamped", lat, lon + 20, 0, 65536, -1},
                       {"far west clamped", lat, lon - 20, 0, -65536, -1}};
    for (const auto& c : cases) {
        p.iHeadingRotation = c.heading;
        ASSERT_EQ(ClCalcPixelCoord(instance, &p, &bitmap, c.lat, c.lon, &x, &y), 1) << c.what;
        EXPECT_NEAR(x, c.x, 1) << c.what;
        // A y of -1 in the table means that y is not checked; the clamped cases fix only x.
        if (c.y >= 0) {
            EXPECT_NEAR(y, c.y, 1) << c.what;
        }
    }
    EXPECT_EQ(ClCalcPixelCoord(instance, &p, &bitmap, NAN, lon, &x, &y), 0);
}

// Level L's tiles are land of colour (20 L, 100, 50): level 7 east of the centre, level 6 west of
// it, level 5 everywhere.
TEST_F(LakeRender, CoarserLevelsFillInDownToLevelSix) {
    std::vector<LakeLevel> levels;
    double mpp = 160;
    // Halving from 160 ends at 1.25 metres per pixel for index 7. A cell is 16 pixels wide, so it
    // shrinks from 2560 m to 20 m, and the column count rounds up to cover at least 600 m: 1 for
    // the coarsest level, 30 for the finest.
    for (int i = 0; i < 8; i++, mpp /= 2) {
        const int cell = (int)(mpp * kSide);
        const int n = (600 + cell - 1) / cell;
        levels.push_back(
            {i + 1, 499700, 4989700, 499700 + n * cell, 4989700 + n * cell, cell, cell, n, n, mpp});
    }
    std::vector<std::vector<U8>> colours;
    for (int i = 0; i < 8; i++) colours.push_back({(U8)(20 * i), 100, 50});
    open(
        levels,
        [](const LakeLevel& l, int level, int cell) {
            // The western edge of the tile decides. The last tile kept at index 6 starts at 499980
            // and is 40 m wide, so it reaches 500020 and overlaps the first one of index 7 at
            // 500000, leaving no gap in the middle.
            const int x0 = l.minX + (cell % l.columns) * l.cellWidth;
            if ((level == 7 && x0 < 500000) || (level == 6 && x0 >= 500000)) return std::vector<U8>();
            return std::vector<U8>(kSide * kSide, (U8)level);
        },
        colours);
    const U32 grey = 0x404040, six = 120u << 16 | 100 << 8 | 50, seven = 140u << 16 | 100 << 8 | 50;
    // The finest level, level 6 where it left the picture uncovered, nothing of level 5.
    const Picture fine = render(params(1.3));
    ASSERT_EQ(fine.result, clError_Success);
    // Scale 1.3 picks index 7, at 1.25 metres per pixel. Grey or the red value 100 of index 5
    // would show up as a third colour.
    EXPECT_EQ(std::set<U32>(fine.rgb.begin(), fine.rgb.end()), (std::set<U32>{six, seven}));
    // Level 6 is not filled in from level 5.
    const Picture atSix = render(params(2.6));
    // Scale 2.6 picks index 6, whose eastern half is empty. The picture is about 208 m wide and
    // lies well inside the 600 m covered by index 5, so grey here means that the coarser tiles
    // were left out on purpose.
    EXPECT_EQ(std::set<U32>(atSix.rgb.begin(), atSix.rgb.end()), (std::set<U32>{six, grey}));
}

// With a single level there is nothing finer to choose and nothing coarser to fill in from, so the
// level at 10 metres per pixel has to serve scale 8 by itself.
TEST_F(LakeRender, OneLevelCardDrawsLevelZero) {
    open({{1, 490000, 4980000, 510000, 5000000, 2500, 2500, 8, 8, 10.0}});
    const Picture pic = render(params(8));
    ASSERT_EQ(pic.result, clError_Success);
    EXPECT_EQ(std::set<U32>(pic.rgb.begin(), pic.rgb.end()).size(), 3u);
}

TEST_F(LakeRender, ContourLinesAndTextsSwitchedByScale) {
    open(kThreeLevels);
    // Texts appear only at scale 4. Lines give 1 at scales 4 and 8, change to 5 at 15 whether 1 or
    // 3 is asked for, and are off at 25. Asking for 0 turns both off even at scale 4.
    struct {
        double scale;
        int wanted;
        int lines;
        int texts;
    } const cases[] = {{4, 1, 1, 1}, {8, 1, 1, 0}, {15, 1, 5, 0}, {15, 3, 5, 0}, {25, 1, 0, 0}, {4, 0, 0, 0}};
    for (const auto& c : cases) {
        ClRenderChartParams p = params(c.scale);
        p.iWantContourLines = c.wanted;
        ASSERT_EQ(render(p).result, clError_Success);
        // Both values are globals left by the latest render, so they have to be read before the
        // next case draws.
        EXPECT_EQ(ShowContourLines, c.lines) << c.scale << " " << c.wanted;
        EXPECT_EQ(DisplayContourText, c.texts) << c.scale << " " << c.wanted;
    }
}

}  // namespace

// Shoreline points from blank-chart cards: recognising the card, the grid level, boxes and cells,
// the tile search, decoding and the shore and edge bands; UTM against GeoConvert, tiles made by
// Pillow and python-lzo.

#include "livemap/u_shorelineextractor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "fixtures/livemap_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_utm.h"
#include "livemap/u_qmkslwrapper.h"
#include "runtime/l_log.h"

namespace {

using namespace tessix_test;

// South-west corner of the test grid in metres of UTM zone 32. The grid has 4 by 4 cells of 200 m,
// so it ends at kMinX + 800 and kMinY + 800; an easting of 500000 is the zone's central meridian.
constexpr S32 kMinX = 500000, kMinY = 5260000;

// One entry gathered from the four parallel arrays that the extractor fills.
struct Point {
    double lat, lon;
    float dpt, bt;
};

// Builds a stored tile from palette indices. The layers go on as bitmap, run lengths, LZO, so a
// reader has to undo LZO first and then the run lengths.
std::vector<U8> packed(const std::vector<U8>& pixels) {
    return blankLzo(blankRle(blankBmp(pixels, blankPalette())));
}

// Writes a small card to a temporary directory and runs the extractor on it. A test edits m_spec,
// calls verify() to write and load the card, then prepare() to choose the cells and extract() to
// read their points. A change to m_spec has no effect until the next verify(). The loaded card
// lives in the global QmkSLWrapper, not in the fixture.
class Shoreline : public ::testing::Test {
protected:
    void SetUp() override {
        opt_nolog = TRUE;
        m_root = m_dir.path() + "/card/";
        m_spec.zone = 32;
        m_spec.grids[12] = BlankGrid{kMinX, kMinY, 200, 200, 4, 4};
    }
    void TearDown() override {
        // Drops the global card state before m_dir is destroyed with the fixture, so the next test
        // does not start with a card from this one.
        U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard();
        opt_nolog = FALSE;
    }
    // One tile file over the whole grid with these cells.
    void cells(const std::map<S32, std::vector<U8>>& tiles, S32 per = 8) {
        // Replaces all tile files in the spec, so a test with two files has to push the second one
        // after this call.
        BlankTileFile f;
        f.xmn = kMinX, f.ymn = kMinY, f.xmx = kMinX + 800, f.ymx = kMinY + 800;
        f.tiles = tiles;
        f.perIndexRec = per;
        m_spec.files = {f};
    }
    bool verify() {
        // Starts from an empty directory; otherwise a file of the previous spec, such as the
        // marker, could survive and decide the result of the next one.
        std::filesystem::remove_all(m_root);
        EXPECT_TRUE(writeBlankCard(m_root, m_spec));
        return U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(m_root.c_str(), 0) != FALSE;
    }
    static void toLL(double e, double n, double* lat, double* lon) {
        // The call takes no zone: it uses that of the loaded card, so verify() must have succeeded
        // before.
        U_QMKSLWRAPPER_ConvertUTM2LL(e, n, lat, lon);
    }
    // The box of UTM (x0, y0)-(x1, y1) in degrees (the smallest box holding its corners).
    static bool prepare(double x0, double y0, double x1, double y1) {
        // A UTM rectangle is slightly turned against the meridians, so two corners do not give its
        // extremes in degrees. The resulting box is a little larger than the rectangle, which is
        // why the tests keep some 50 m away from cell borders they must not cross.
        double la[4], lo[4];
        toLL(x0, y0, &la[0], &lo[0]);
        toLL(x1, y0, &la[1], &lo[1]);
        toLL(x0, y1, &la[2], &lo[2]);
        toLL(x1, y1, &la[3], &lo[3]);
        return U_SHORELINEEXTRACTOR_bPrepareSLTiling(
                   *std::min_element(la, la + 4), *std::max_element(la, la + 4),
                   *std::min_element(lo, lo + 4), *std::max_element(lo, lo + 4)) != FALSE;
    }
    static std::vector<S32> cellList() {
        // Copies the chosen cells out of the global array, of which the first s32NumSLTiles
        // entries count.
        return std::vector<S32>(QmkSLWrapper.s32CellIDArraySL,
                                QmkSLWrapper.s32CellIDArraySL + QmkSLWrapper.s32NumSLTiles);
    }
    // Reads the points of the cells chosen by the last prepare(). Here size is the end index of
    // the arrays and not a count: points go to from up to size - 1, and the returned number leaves
    // out the entries before from.
    static std::vector<Point> extract(S32 from = 0, S32 size = 300000, S32* result = nullptr) {
        static std::vector<double> lat, lon;
        static std::vector<float> dpt, bt;
        // Fills everything with 99, which no latitude can reach, and keeps one element beyond size
        // as a guard. For size 300000 there are 300001 elements, and index 300000 must still be 99
        // afterwards.
        lat.assign((size_t)std::max(size, 1) + 1, 99), lon = lat, dpt.assign(lat.size(), 99), bt = dpt;
        const S32 n =
            U_SHORELINEEXTRACTOR_s32GetSL(lat.data(), lon.data(), dpt.data(), bt.data(), from, size);
        if (result) *result = n;
        std::vector<Point> out;
        // The second condition keeps the copy inside the vectors even if the returned count is too
        // large.
        for (S32 i = from; i < from + n && i < (S32)lat.size(); i++)
            out.push_back({lat[i], lon[i], dpt[i], bt[i]});
        EXPECT_EQ(lat[(size_t)std::max(size, 0)], 99) << "nothing written past the arrays";
        return out;
    }
    // Everything of the grid.
    static std::vector<Point> extractAll(S32 from = 0, S32 size = 300000, S32* result = nullptr) {
        // The 50 m margin on each side makes up for the turn of the grid against the degree box,
        // so no pixel at the rim is cut off.
        EXPECT_TRUE(prepare(kMinX - 50, kMinY - 50, kMinX + 850, kMinY + 850));
        return extract(from, size, result);
    }

    TempDir m_dir;
    std::string m_root;
    BlankCardSpec m_spec;
};

// A whole tile of one palette index: 256 rows of 256 pixels, row after row.
std::vector<U8> filled(U8 v) {
    return std::vector<U8>(65536, v);
}

// ---- The card

TEST_F(Shoreline, CardRecognition) {
    // The defaults are the values of the unchanged card, so a case states the last three only
    // where they differ; for a refused card they are not compared.
    const struct {
        const char* what;
        std::function<void(BlankCardSpec&)> change;
        bool loaded;
        S32 hemisphere = 1, zoom = 20, index = 12;
    } cases[] = {
        {"plain card", [](BlankCardSpec&) {}, true},
        {"no marker file", [](BlankCardSpec& s) { s.marker = false; }, false},
        {"hemisphere of 4 bytes",
         [](BlankCardSpec& s) {
             // Exactly four bytes are taken as one little-endian number, here 0.
             s.hemisphereBytes = {0, 0, 0, 0};
         },
         true, 0},
        {"hemisphere after a skipped byte",
         [](BlankCardSpec& s) {
             // With five bytes the number starts at the second: 9 is passed over and 2, 0, 0, 0
             // gives 2. The case with six bytes reads the same four and ignores the last.
             s.hemisphereBytes = {9, 2, 0, 0, 0};
         },
         true, 2},
        {"6 bytes", [](BlankCardSpec& s) { s.hemisphereBytes = {9, 2, 0, 0, 0, 0}; }, true, 2},
        {"2 bytes",
         [](BlankCardSpec& s) {
             // Too short for a number, which does not refuse the card: the value falls back to 1,
             // as on the plain card.
             s.hemisphereBytes = {0, 0};
         },
         true, 1},
        {"levels 20 and 80",
         [](BlankCardSpec& s) {
             // Level 80 is listed first, yet level 20 with grid 12 is expected.
             s.levels = {80, 20};
         },
         true, 1, 20, 12},
        {"level 40",
         [](BlankCardSpec& s) {
             // Level 40 takes its cells from grid 11, while the fixture fills only grid 12, hence
             // the copy. The case "level without cells" leaves the copy out and the card is
             // refused.
             s.levels = {80, 40};
             s.grids[11] = s.grids[12];
         },
         true, 1, 40, 11},
        {"level 80",
         [](BlankCardSpec& s) {
             // Level 80 belongs to grid 10 in the same way.
             s.levels = {80};
             s.grids[10] = s.grids[12];
         },
         true, 1, 80, 10},
        {"no level", [](BlankCardSpec& s) { s.levels = {}; }, false},
        {"level without cells", [](BlankCardSpec& s) { s.levels = {40}; }, false},
        {"4095 symbols", [](BlankCardSpec& s) { s.minsym = -2000, s.maxsym = 2094; }, true},
        {"4096 symbols", [](BlankCardSpec& s) { s.minsym = -2000, s.maxsym = 2095; }, false},
        {"no symbols", [](BlankCardSpec& s) { s.minsym = 5, s.maxsym = 4; }, true},
        {"negative count", [](BlankCardSpec& s) { s.minsym = 5, s.maxsym = 2; }, false},
        {"18 grids", [](BlankCardSpec& s) { s.gridCount = 18; }, true},
        {"19 grids", [](BlankCardSpec& s) { s.gridCount = 19; }, false},
        {"12 grids: no level 12", [](BlankCardSpec& s) { s.gridCount = 12; }, false},
        {"no grids", [](BlankCardSpec& s) { s.gridCount = 0; }, false},
        {"cells 0 m wide", [](BlankCardSpec& s) { s.grids[12].width = 0; }, false},
        {"no columns", [](BlankCardSpec& s) { s.grids[12].cols = 0; }, false},
        {"negative rows", [](BlankCardSpec& s) { s.grids[12].rows = -4; }, false},
    };
    // The symbol cases turn on maxsym - minsym + 1. From -2000 to 2094 that is 4095, the largest
    // accepted count, and 2095 makes it 4096. From 5 to 4 it is 0, which is accepted; from 5 to 2
    // it is -2, which is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the fixture's card; the copy is put back at the end of the loop,
        // so changes do not add up.
        BlankCardSpec saved = m_spec;
        c.change(m_spec);
        EXPECT_EQ(verify(), c.loaded);
        EXPECT_EQ(U_SHORELINEEXTRACTOR_bFlatruleSLAviable() != FALSE, c.loaded);
        if (c.loaded) {
            EXPECT_EQ(QmkSLWrapper.nUTMZoneHemisphere, c.hemisphere);
            EXPECT_EQ(QmkSLWrapper.s32ZoomSL, c.zoom);
            EXPECT_EQ(QmkSLWrapper.s32ZoomSLIndex, c.index);
        }
        m_spec = saved;
    }
    ASSERT_TRUE(verify());
    // After this call the card counts as gone although its files are still on disk. The box of 40
    // to 60 degrees north and 0 to 20 east contains the grid, so its refusal comes from the
    // missing card and not from its position.
    U_SHORELINEEXTRACTOR_bInvalidateQZFlatruleCard();
    EXPECT_FALSE(U_SHORELINEEXTRACTOR_bFlatruleSLAviable());
    EXPECT_FALSE(U_SHORELINEEXTRACTOR_bPrepareSLTiling(40, 60, 0, 20));
}

// Short files of the set-up and the grid levels refuse the card.
TEST_F(Shoreline, ShortFiles) {
    for (const char* f : {"setup.bin", "FRgrddef.bin", "FRsymls2.bin"}) {
        SCOPED_TRACE(f);
        std::filesystem::remove_all(m_root);
        ASSERT_TRUE(writeBlankCard(m_root, m_spec));
        const std::string path = m_root + "Tkmark/" + f;
        // One missing byte is the smallest possible truncation, so a reader that accepts a partial
        // last record would be caught here. The file is then removed altogether, which must give
        // the same answer.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
        EXPECT_FALSE(U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(m_root.c_str(), 1));
        std::filesystem::remove(path);
        EXPECT_FALSE(U_SHORELINEEXTRACTOR_bVerifyQZFlatruleCard(m_root.c_str(), 1));
    }
}

// ---- Boxes and cells

TEST_F(Shoreline, BoxesAndCells) {
    // Cells are numbered row by row from the south-west corner: id = row * 4 + column. An offset
    // of 250 to 350 m lies in column 1 and row 1, so it is cell 5; the north-east cell is 15.
    // Parts of a box outside the grid add no cells.
    const struct {
        const char* what;
        double x0, y0, x1, y1;
        std::vector<S32> cells;
    } cases[] = {
        {"inside one cell", kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350, {5}},
        {"two cells east-west", kMinX + 250, kMinY + 250, kMinX + 450, kMinY + 350, {5, 6}},
        {"partly south-west of the grid", kMinX - 300, kMinY - 300, kMinX + 150, kMinY + 150, {0}},
        {"beyond the north-east", kMinX + 750, kMinY + 750, kMinX + 1500, kMinY + 1500, {15}},
        {"wholly west", kMinX - 900, kMinY + 100, kMinX - 500, kMinY + 300, {}},
        {"wholly north", kMinX + 100, kMinY + 900, kMinX + 300, kMinY + 1300, {}},
    };
    // The content does not matter here, but a card without any tile file has no bounds index, and
    // then every box is refused.
    cells({{5, packed(filled(2))}});
    ASSERT_TRUE(verify());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A box that meets no cell is reported as a failure, not as an empty success.
        EXPECT_EQ(prepare(c.x0, c.y0, c.x1, c.y1), !c.cells.empty());
        EXPECT_EQ(cellList(), c.cells);
    }
    // At most 64 cells.
    m_spec.grids[12].cols = m_spec.grids[12].rows = 20;
    // The grid is now 20 by 20 cells. The box below touches at least 10 by 10 = 100 of them, so
    // the list is cut off at 64 while the call still succeeds.
    ASSERT_TRUE(verify());
    EXPECT_TRUE(prepare(kMinX + 10, kMinY + 10, kMinX + 1990, kMinY + 1990));
    EXPECT_EQ(cellList().size(), 64u);
    // Without a bounds index there is nothing to search.
    m_spec.files.clear();
    ASSERT_TRUE(verify());
    EXPECT_FALSE(prepare(kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350));
}

// ---- Images

std::vector<U8> ring() {
    // Palette index 1 is the shore, 2 water and 0 land. A shore circle of radius 80 around (128,
    // 128) encloses water, with land outside. The first 20 rows are water too, so the land does
    // not reach every edge of the tile. The tile drawn by the Python script is compared with this
    // pixel by pixel, so the two must change together.
    std::vector<U8> px(65536);
    for (int r = 0; r < 256; r++)
        for (int c = 0; c < 256; c++) {
            const double d = std::hypot(c - 128, r - 128);
            px[r * 256 + c] = std::fabs(d - 80) < 0.7 ? 1 : d < 80 || r < 20 ? 2 : 0;
        }
    return px;
}

// The points of a cell depend on its decoded image alone, however its runs are cut (across the
// palette's end, words and rows; zero-length runs; literals cut short by the end of the code), and a
// code that does not decode to a whole image gives none: checked against the same image coded by
// the card writer, for random images, palettes, levels and codes, whole and broken.
TEST_F(Shoreline, PointsFollowTheDecodedImage) {
    // The fixed seed makes each round repeatable, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 rng(119);
    // A number from 0 to n - 1; n must be positive.
    const auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    for (int round = 0; round < 120; round++) {
        SCOPED_TRACE(round);
        const int level = (int[]){20, 40, 80}[round % 3];
        m_spec.levels = {level};
        m_spec.grids[level == 20 ? 12 : level == 40 ? 11 : 10] = m_spec.grids[12];
        // Blobs of land (0), shore (1), water (2) and other colours on one of them.
        std::vector<U8> px(65536, (U8)pick(3));
        for (int b = pick(12); b > 0; b--) {
            const int cx = pick(256), cy = pick(256), rad = 1 + pick(60);
            // About one blob in four may take any of the 256 palette indices, so colours that are
            // neither shore nor water occur in areas and not only as single pixels.
            const U8 v = (U8)(pick(4) == 0 ? pick(256) : pick(3));
            for (int r = std::max(0, cy - rad); r <= std::min(255, cy + rad); r++)
                for (int c = std::max(0, cx - rad); c <= std::min(255, cx + rad); c++)
                    if (std::hypot(c - cx, r - cy) <= rad) px[(size_t)(r * 256 + c)] = v;
        }
        for (int k = pick(400); k > 0; k--) px[(size_t)pick(65536)] = (U8)pick(4);
        BlankPalette palette = blankPalette();
        if (round % 7 == 3) palette.entries[1][0] = 200;  // no zero-depth colour
        if (round % 5 == 4) palette.entries[2][0] = 200;  // no water colour
        // Moves the zero-depth colour to palette index 255, so that pixels of value 1 no longer
        // carry it and those of value 255 do.
        if (round % 11 == 6) std::swap(palette.entries[1], palette.entries[255]);
        const std::vector<U8> bmp = blankBmp(px, palette);
        // Random runs: literal (1 to 127) or repeated (0 to 128) wherever the bytes allow.
        std::vector<U8> code;
        for (size_t i = 0; i < bmp.size();) {
            // Length of the run of equal bytes from here, at most 128, the longest repeat a signed
            // count byte can express.
            size_t same = 1;
            while (i + same < bmp.size() && same < 128 && bmp[i + same] == bmp[i]) same++;
            // A count of 0 followed by one byte yields no output. It can fall between any two
            // runs.
            if (pick(8) == 0) code.insert(code.end(), {0, (U8)pick(256)});
            if (same > 1 && pick(3) != 0) {
                // May take only part of the run, so that equal bytes are also split over several
                // codes. The count is stored negated: 3 repeats become 0xFD and 128 become 0x80.
                const size_t n = 1 + (size_t)pick((int)same);
                code.insert(code.end(), {(U8)(S8)(-(int)n), bmp[i]});
                i += n;
            } else {
                // Literals have a positive count, so 127 is the limit. They may also contain equal
                // bytes that a normal encoder would have packed.
                const size_t n = std::min(bmp.size() - i, (size_t)(1 + pick(127)));
                code.push_back((U8)n);
                code.insert(code.end(), bmp.begin() + (long)i, bmp.begin() + (long)(i + n));
                i += n;
            }
        }
        // Remainders 0 and 5 leave the code as it is. Case 4 adds a zero-length run, which changes
        // nothing in the image. Whether a code counts as whole is not taken from the case but from
        // the decoder's result below.
        switch (round % 6) {
            case 1:
                code.resize(code.size() - 1 - (size_t)pick(3000));
                break;  // cut anywhere
            case 2:
                code.insert(code.end(), {(U8)(S8)-1, 7});
                break;  // a byte too many
            case 3:
                code.push_back(5);
                break;  // a literal of no bytes at the end
            case 4:
                code.insert(code.end(), {0, 9});
                break;
            default:
                break;
        }
        cells({{5, blankLzo(code)}});
        ASSERT_TRUE(verify());
        ASSERT_TRUE(prepare(kMinX - 50, kMinY - 50, kMinX + 850, kMinY + 850));
        // Loads the stored tile into the global wrapper; the decompression that follows works on
        // what was loaded, so the two calls must stay in this order.
        ASSERT_GT(U_QMKSLWRAPPER_s32GetQmkTile(5), 0);
        const bool whole = U_QMKSLWRAPPER_s32DeCompressTile() == QMKSL_BMP_BYTES;
        // Copied now, while the shared buffer still holds this tile; the extraction and the second
        // card below use the same wrapper.
        const std::vector<U8> decoded(QmkSLWrapper.pTile, QmkSLWrapper.pTile + QMKSL_BMP_BYTES);
        const std::vector<Point> ours = extractAll();
        if (!whole) {
            EXPECT_TRUE(ours.empty()) << ours.size();
            continue;
        }
        // The reference card holds the same decoded bytes, coded by the plain writer. Both cards
        // go through the same arithmetic afterwards, so the coordinates are compared for exact
        // equality.
        cells({{5, blankLzo(blankRle(decoded))}});
        ASSERT_TRUE(verify());
        const std::vector<Point> theirs = extractAll();
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); i++) {
            ASSERT_EQ(ours[i].lat, theirs[i].lat) << i;
            ASSERT_EQ(ours[i].lon, theirs[i].lon) << i;
        }
    }
}

// Points of one cell's image: the zero-depth pixels, the land next to them (band 1, 2 or 3 by level)
// and the land along the image's edges up to the first pixel of another class.
TEST_F(Shoreline, ShoreAndEdgeBands) {
    // The pixel at row 100, column 60 is far enough from the edges that its band does not overlap
    // the edge bands, so their counts can simply be added.
    const auto one = [](U8 around) {
        std::vector<U8> px = filled(around);
        px[100 * 256 + 60] = 1;
        return px;
    };
    // The edge band is one pixel deeper than the shore band. At level 20 it is 2 pixels on each
    // side, leaving 252 by 252 untouched and giving 65536 - 63504 = 2032 points; at level 40 it is
    // 3 and at level 80 it is 4. A shore pixel on land yields a square of 3 by 3 at level 20 and 7
    // by 7 at level 80, itself included. In water it yields just itself.
    const struct {
        const char* what;
        int level;
        std::vector<U8> pixels;
        size_t points;
    } cases[] = {
        {"all water", 20, filled(2), 0},
        {"all land: edge bands", 20, filled(0), 65536 - 252 * 252},
        {"all land at level 40", 40, filled(0), 65536 - 250 * 250},
        {"all land at level 80", 80, filled(0), 65536 - 248 * 248},
        {"a shore pixel in water", 20, one(2), 1},
        {"a shore pixel on land", 20, one(0), 9 + 65536 - 252 * 252},
        {"a shore pixel on land at level 80", 80, one(0), 49 + 65536 - 248 * 248},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_spec.levels = {c.level};
        const int index = c.level == 20 ? 12 : c.level == 40 ? 11 : 10;
        m_spec.grids[index] = m_spec.grids[12];
        cells({{5, packed(c.pixels)}});
        ASSERT_TRUE(verify());
        // Covers cell 5 with a margin of 50 m. The neighbours it also touches have no tile and add
        // no points.
        ASSERT_TRUE(prepare(kMinX + 150, kMinY + 150, kMinX + 450, kMinY + 450));
        const std::vector<Point> p = extract();
        EXPECT_EQ(p.size(), c.points);
    }
}

// Every point lies inside the box and has depth 0 and no bottom value; the pixel mapping puts
// pixel (c, r) at its centre.
TEST_F(Shoreline, PointsInsideTheBox) {
    cells({{5, packed(ring())}, {6, packed(ring())}});
    ASSERT_TRUE(verify());
    const std::vector<Point> all = extractAll();
    EXPECT_GT(all.size(), 1000u);
    double la0, lo0, la1, lo1;
    // Passes two corners directly instead of using prepare(), because the points are compared with
    // exactly these limits. The box takes the north-east quarter of cell 5 and the north-west
    // quarter of cell 6.
    toLL(kMinX + 300, kMinY + 300, &la0, &lo0);
    toLL(kMinX + 500, kMinY + 400, &la1, &lo1);
    ASSERT_TRUE(U_SHORELINEEXTRACTOR_bPrepareSLTiling(la0, la1, lo0, lo1));
    const std::vector<Point> part = extract();
    EXPECT_GT(part.size(), 100u);
    EXPECT_LT(part.size(), all.size());
    for (const Point& p : part) {
        EXPECT_TRUE(p.lat >= la0 && p.lat <= la1 && p.lon >= lo0 && p.lon <= lo1);
        EXPECT_EQ(p.dpt, 0.0f);
        EXPECT_EQ(p.bt, -1.0f);
    }
    // A single zero-depth pixel at stored row 100, column 60 of cell 5 (column 1, row 1).
    std::vector<U8> px = filled(2);
    px[100 * 256 + 60] = 1;
    cells({{5, packed(px)}});
    ASSERT_TRUE(verify());
    const std::vector<Point> one = extractAll();
    ASSERT_EQ(one.size(), 1u);
    double n, e;
    char zone[8];
    // The northing comes before the easting in the results, unlike in the wrapper's own
    // conversion.
    LLtoUTM(UTM_WGS84, one[0].lat, one[0].lon, &n, &e, 32, zone, 1);
    // A pixel is 200 / 256 = 0.78125 m wide, so the centre of column 60 lies 60.5 * 0.78125 =
    // 47.27 m east of the cell's corner. Stored rows count from the south, which puts row 100 at
    // 78.52 m north of it.
    EXPECT_NEAR(e, kMinX + 200 + (60 + 0.5) * 200 / 256, 0.01);
    EXPECT_NEAR(n, kMinY + 200 + (100 + 0.5) * 200 / 256, 0.01);
}

// Room for k points: the k-th is written at the last index and the extraction stops.
TEST_F(Shoreline, RoomForKPoints) {
    cells({{5, packed(filled(0))}});
    ASSERT_TRUE(verify());
    const size_t all = extractAll().size();
    // The all-land cell gives 2032 points at this level, so 2031 is the case where just the last
    // one finds no room. Starting at index 1000 shows that the count covers only the new points.
    for (S32 k : {1, 5, 2031}) {
        S32 n = -1;
        const std::vector<Point> p = extractAll(1000, 1000 + k, &n);
        EXPECT_EQ(n, k);
        EXPECT_EQ(p.size(), (size_t)k);
    }
    S32 n = -1;
    // With one place to spare the extraction ends because the points run out, and returns their
    // true number.
    extractAll(0, (S32)all + 1, &n);
    EXPECT_EQ(n, (S32)all);
    EXPECT_TRUE(extractAll(500, 500, &n).empty()) << "no room";
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(extractAll(501, 500, &n).empty());
    EXPECT_EQ(n, 0);
}

// ---- Tile files

TEST_F(Shoreline, TileSearch) {
    // One shore pixel in water gives one point, so the number of points tells which file a tile
    // was read from: 1 for a, 2 for b.
    std::vector<U8> a = filled(2), b = filled(2);
    a[128 * 256 + 128] = 1;
    b[128 * 256 + 128] = b[128 * 256 + 130] = 1;
    BlankTileFile f1, f2;
    f1.xmn = kMinX, f1.ymn = kMinY, f1.xmx = kMinX + 800, f1.ymx = kMinY + 800;
    f2 = f1;
    // A cell in two files comes from the first that holds it.
    f1.tiles = {{5, packed(a)}};
    f2.tiles = {{5, packed(b)}, {6, packed(b)}};
    m_spec.files = {f1, f2};
    ASSERT_TRUE(verify());
    ASSERT_TRUE(prepare(kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350));
    EXPECT_EQ(extract().size(), 1u);
    ASSERT_TRUE(prepare(kMinX + 450, kMinY + 250, kMinX + 550, kMinY + 350));
    EXPECT_EQ(extract().size(), 2u) << "only the second file holds cell 6";
    // A file whose bounds do not meet the cell is not searched.
    m_spec.files[1].xmn = kMinX + 500;
    ASSERT_TRUE(verify());
    ASSERT_TRUE(prepare(kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350));
    // Now only the second file holds cell 5, but its bounds begin at 500 m and the cell ends at
    // 400 m. The tile is there and still yields no points.
    m_spec.files[0].tiles.clear();
    ASSERT_TRUE(verify());
    ASSERT_TRUE(prepare(kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350));
    EXPECT_EQ(extract().size(), 0u);
    // Index descents of several levels find every cell.
    std::map<S32, std::vector<U8>> all;
    for (S32 id = 0; id < 16; id++) {
        std::vector<U8> px = filled(2);
        // Cell id gets id + 1 separate shore pixels, so a descent that ends at a wrong cell shows
        // up as a wrong count.
        for (S32 k = 0; k <= id; k++) px[(size_t)(128 * 256 + 100 + 2 * k)] = 1;
        all[id] = packed(px);
    }
    // Entries per index block. With 2 or 3 the 16 cells need an index of several levels, while a
    // block of 16 or 64 has room for all of them.
    for (S32 per : {2, 3, 16, 64}) {
        SCOPED_TRACE(per);
        cells(all, per);
        ASSERT_TRUE(verify());
        for (S32 id = 0; id < 16; id++) {
            EXPECT_GT(U_QMKSLWRAPPER_s32GetQmkTile(id), 0) << id;
            ASSERT_TRUE(prepare(kMinX + 200 * (id % 4) + 50, kMinY + 200 * (id / 4) + 50,
                                kMinX + 200 * (id % 4) + 150, kMinY + 200 * (id / 4) + 150));
            EXPECT_EQ(extract().size(), (size_t)id + 1) << id;
        }
        // Ids just outside the 16 cells must be reported as not found.
        EXPECT_EQ(U_QMKSLWRAPPER_s32GetQmkTile(16), 0);
        EXPECT_EQ(U_QMKSLWRAPPER_s32GetQmkTile(-1), 0);
    }
}

// Tiles that cannot be decoded, and malformed tile files, are skipped; the next cell still counts.
TEST_F(Shoreline, BrokenTilesAreSkipped) {
    std::vector<U8> px = filled(2);
    px[128 * 256 + 128] = 1;
    const std::vector<U8> good = packed(px);
    std::vector<U8> bmp = blankBmp(px, blankPalette());
    std::vector<U8> shortBmp(bmp.begin(), bmp.end() - 1);
    std::vector<U8> overflow = blankRle(bmp);
    // 0x80 is a count of -128: 128 more bytes after an image that is already complete.
    overflow.insert(overflow.end(), {0x80, 7});
    const struct {
        const char* what;
        std::vector<U8> stored;
    } cases[] = {
        {"not LZO", std::vector<U8>(100, 0xEE)},
        {"empty", {}},
        {"a byte short", blankLzo(blankRle(shortBmp))},
        {"run-length past the image", blankLzo(overflow)},
        {"larger than the buffer", std::vector<U8>(QMKSL_TILE_BYTES + 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The broken tile stands between two good ones with one point each. A total of 2 shows
        // that it added nothing and did not end the extraction before cell 7.
        cells({{5, good}, {6, c.stored}, {7, good}});
        ASSERT_TRUE(verify());
        ASSERT_TRUE(prepare(kMinX + 250, kMinY + 250, kMinX + 750, kMinY + 350));
        EXPECT_EQ(cellList(), (std::vector<S32>{5, 6, 7}));
        EXPECT_EQ(extract().size(), 2u);
    }
    // Index blocks of more than 64 entries, and an index whose first offset is negative: the file
    // is given up and the second file, holding the same cells, is used.
    for (int broken = 0; broken < 2; broken++) {
        SCOPED_TRACE(broken);
        cells({{5, good}}, broken == 0 ? 65 : 8);
        // Copies the bounds of the first file, then gets a valid block size and a tile with two
        // points; a result of 1 would mean that the first file was still used.
        BlankTileFile second = m_spec.files[0];
        second.perIndexRec = 8;
        std::vector<U8> again = filled(2);
        again[128 * 256 + 128] = again[128 * 256 + 130] = 1;
        second.tiles = {{5, packed(again)}};
        m_spec.files.push_back(second);
        ASSERT_TRUE(verify());
        // The damage is done after verify(), which writes the files anew and would undo it.
        if (broken == 1) {
            const std::string path = m_root + "Tkmark/FR20A.bin";
            std::vector<U8> b = readBytes(path);
            // The offset of an index block stands eight bytes before the end of the file,
            // little-endian. Three of its bytes are enough for a file this small. The value
            // written 4 bytes into that block is -1 as a signed number.
            const S32 first = (S32)(b[b.size() - 8] | b[b.size() - 7] << 8 | b[b.size() - 6] << 16);
            putLE32(b, (size_t)first + 4, 0xFFFFFFFFu);
            ASSERT_TRUE(writeBytes(path, b));
        }
        ASSERT_TRUE(prepare(kMinX + 250, kMinY + 250, kMinX + 350, kMinY + 350));
        EXPECT_EQ(extract().size(), 2u);
    }
}

// Noisy cells at each level, in a tile file longer than 64 KB (cells past its first 64 KB), against
// the steps read pixel by pixel: classes, shore band, edge runs and the points of classes 1 and 3
// in stored order.
TEST_F(Shoreline, NoisyCellsPixelByPixel) {
    // Returns the stored indices of the pixels that should become points, worked out by the
    // plainest possible loops so that it shares nothing with the extractor. Class 3 marks land
    // taken into a band.
    const auto expected = [](const std::vector<U8>& px, int band) {
        std::vector<U8> cls(65536);
        for (int i = 0; i < 65536; i++) cls[i] = px[i] == 1 ? 1 : px[i] == 2 ? 2 : 0;
        std::vector<U8> out = cls;
        // Looks for shore in cls and marks in out, so a pixel marked 3 does not itself spread the
        // band further.
        for (int i = 0; i < 65536; i++) {
            if (cls[i] != 1) continue;
            for (int r = std::max(0, (i >> 8) - band); r <= std::min(255, (i >> 8) + band); r++)
                for (int c = std::max(0, (i & 255) - band); c <= std::min(255, (i & 255) + band); c++)
                    if (out[r * 256 + c] == 0) out[r * 256 + c] = 3;
        }
        // Walks inwards from an edge over at most band + 1 land pixels. It stops at shore, at
        // water and also at a pixel that is already 3, so the order of marking matters: the shore
        // bands come first, then the four edges in the order below.
        const auto run = [&](int p, int step) {
            for (int k = 0; k <= band && out[p] == 0; k++, p += step) out[p] = 3;
        };
        for (int k = 0; k < 256; k++) {
            run(k, 256);
            run(k * 256, 1);
            run(255 * 256 + k, -256);
            run(k * 256 + 255, -1);
        }
        // Ascending index is the stored order, row by row, in which the extractor has to deliver
        // the points.
        std::vector<int> pixels;
        for (int i = 0; i < 65536; i++)
            if (out[i] == 1 || out[i] == 3) pixels.push_back(i);
        return pixels;
    };
    std::mt19937 rng(119);
    std::map<S32, std::vector<U8>> pixels, tiles;
    size_t bytes = 0;
    for (S32 id : {5, 6, 9, 10}) {
        std::vector<U8>& px = pixels[id];
        // Runs of one to three pixels, mostly land and water; sparser shore in the later cells.
        while (px.size() < 65536) {
            // For cells 5 and 6 one run in five is shore; for 9 and 10 it is one in forty, which
            // leaves longer stretches of land for the edge runs. Of the other values the odd ones
            // are land and the even ones water.
            const unsigned v = rng() % (id < 9 ? 5 : 40);
            px.insert(px.end(), std::min<size_t>(1 + rng() % 3, 65536 - px.size()),
                      v == 0  ? 1
                      : v % 2 ? 0
                              : 2);
        }
        tiles[id] = packed(px);
        bytes += tiles[id].size();
    }
    // Makes sure that the tile data really passes 64 KB; with better-compressing noise the test
    // would pass without reaching that case.
    ASSERT_GT(bytes, 70000u);
    cells(tiles);
    for (int level : {20, 40, 80}) {
        SCOPED_TRACE(level);
        m_spec.levels = {level};
        m_spec.grids[level == 20 ? 12 : level == 40 ? 11 : 10] = m_spec.grids[12];
        ASSERT_TRUE(verify());
        const std::vector<Point> got = extractAll();
        size_t k = 0;
        // The points come cell by cell in ascending id, so k runs on across the cells. The band is
        // 1, 2 or 3 for levels 20, 40 and 80.
        for (S32 id : {5, 6, 9, 10})
            for (int i : expected(pixels[id], level / 20 == 4 ? 3 : level / 20)) {
                ASSERT_LT(k, got.size());
                double n, e;
                char zone[8];
                LLtoUTM(UTM_WGS84, got[k].lat, got[k].lon, &n, &e, 32, zone, 1);
                // Reverses the pixel mapping: metres from the cell's corner, times 256 / 200, less
                // the half pixel to the centre. The tolerance of 0.01 pixel is about 8 mm.
                const double c = (e - kMinX - 200 * (id % 4)) * 256 / 200 - 0.5,
                             r = (n - kMinY - 200 * (id / 4)) * 256 / 200 - 0.5;
                ASSERT_NEAR(c, i & 255, 0.01) << id << " " << k;
                ASSERT_NEAR(r, i >> 8, 0.01) << id << " " << k;
                k++;
            }
        // The loop only shows that each expected point is present; this rules out extra ones at
        // the end.
        EXPECT_EQ(k, got.size());
    }
}

// ---- Independent references

// Cell corners against GeoConvert in the card's zone, forced (also outside the position's own
// zone) and in both hemispheres, within 5 cm.
TEST_F(Shoreline, UtmAgainstGeoConvert) {
    ASSERT_TRUE(haveProgram("/usr/bin/GeoConvert"));
    // An empty hemisphere list gives a northern card, as does the number 1, while 0 is south.
    // Easting 731234.5 lies so far from the central meridian of zone 32 that the position belongs
    // to zone 33, which tests the forced zone.
    const struct {
        S32 zone;
        std::vector<U8> hemisphere;
        const char* zoneText;
        double e, n;
    } cases[] = {
        {32, {}, "32n", 500000, 5260000},           {32, {}, "32n", 731234.5, 5270000},
        {33, {}, "33n", 285000, 5262000},           {34, {0, 0, 0, 0}, "34s", 259583, 6245888},
        {10, {1, 0, 0, 0}, "10n", 580000, 4100000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoneText);
        m_spec.zone = c.zone;
        m_spec.hemisphereBytes = c.hemisphere;
        ASSERT_TRUE(verify());
        std::ostringstream in;
        // The default of six digits would round 731234.5 to whole metres and the northing even
        // more coarsely.
        in.precision(12);
        in << c.zoneText << " " << c.e << " " << c.n << "\n";
        std::string out;
        ASSERT_EQ(runProgram({"/usr/bin/GeoConvert", "-p", "9"}, in.str(), &out), 0);
        double refLat, refLon;
        std::istringstream(out) >> refLat >> refLon;
        double lat, lon;
        U_QMKSLWRAPPER_ConvertUTM2LL(c.e, c.n, &lat, &lon);
        // 5 cm as degrees, at about 111 km to a degree of latitude. A degree of longitude is
        // shorter by the cosine of the latitude, so its tolerance in degrees is larger.
        EXPECT_NEAR(lat, refLat, 0.05 / 111000);
        EXPECT_NEAR(lon, refLon, 0.05 / 111000 / std::cos(refLat * M_PI / 180));
        std::ostringstream ll;
        ll.precision(15);
        ll << refLat << " " << refLon << "\n";
        // The zone is forced with -z; otherwise GeoConvert would choose the one the position lies
        // in, and its easting could not be compared with the card's.
        ASSERT_EQ(runProgram({"/usr/bin/GeoConvert", "-u", "-z", c.zoneText, "-p", "9"}, ll.str(), &out), 0);
        std::string zone;
        double refE, refN;
        std::istringstream(out) >> zone >> refE >> refN;
        double e, n;
        U_QMKSLWRAPPER_ConvertLL2UTM(refLat, refLon, &e, &n);
        EXPECT_NEAR(e, refE, 0.05);
        EXPECT_NEAR(n, refN, 0.05);
    }
}

// A tile drawn by Pillow and packed by python-lzo (both of its compressors) gives the points of the
// same image written here.
TEST_F(Shoreline, TileMadeByPillowAndPythonLzo) {
    ASSERT_TRUE(haveProgram("/usr/bin/python3"));
    cells({{5, packed(ring())}});
    ASSERT_TRUE(verify());
    const std::vector<Point> ours = extractAll();
    ASSERT_GT(ours.size(), 500u);
    // Selects the compressor in the script. The two produce different streams, both of which have
    // to decode to the same image.
    for (const char* level : {"1", "9"}) {
        SCOPED_TRACE(level);
        const std::string path = m_dir.path() + "/tile.bin";
        std::string out;
        ASSERT_EQ(runProgram({"/usr/bin/python3", BLANK_TILE_PY, path, level}, "", &out), 0);
        cells({{5, readBytes(path)}});
        ASSERT_TRUE(verify());
        ASSERT_GT(U_QMKSLWRAPPER_s32GetQmkTile(5), 0);
        EXPECT_EQ(U_QMKSLWRAPPER_s32DeCompressTile(), QMKSL_BMP_BYTES);
        // Compares the pixels behind the bitmap's header and palette first, so that a difference
        // in the drawing is told apart from one in the extraction.
        EXPECT_EQ(
            std::vector<U8>(QmkSLWrapper.pTile + QMKSL_BMP_PIXELS, QmkSLWrapper.pTile + QMKSL_BMP_BYTES),
            ring());
        const std::vector<Point> theirs = extractAll();
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t i = 0; i < ours.size(); i++) {
            EXPECT_EQ(theirs[i].lat, ours[i].lat);
            EXPECT_EQ(theirs[i].lon, ours[i].lon);
        }
    }
}

}  // namespace

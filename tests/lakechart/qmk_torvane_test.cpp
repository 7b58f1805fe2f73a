// Trolling-motor follow-the-contour: stepping along contour pixels and across tiles, the pick on a
// generated card (its shore line is a closed contour of depth 10), the track line operations and
// the track requests.

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/chartlib.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "lakechart/qmk_torvane.h"
#include "lakechart/qmk_trackline.h"

using tessix_test::LakeCard;
using tessix_test::LakeHeap;
using tessix_test::LakeTileRecord;
using tessix_test::TempDir;

namespace {

// Used both to generate cards and to run the reference helpers; the tests that depend on it skip
// when it or its packages cannot run.
const char* const kPython = "/usr/bin/python3";

// --- Contour pixels in one tile ----------------------------------------------------------------

// A tile record of side x side pixels, all 0, with the contour colour at palette entry 1.
struct Tile {
    // t.pixels points into this vector, so it must keep its size while t is in use. A copied Tile
    // would still point at the pixels of the original.
    std::vector<U8> pixels;
    QMKImageTile t{};
    explicit Tile(int side = 16) : pixels((size_t)side * side, 0) {
        t.TileWidth = t.TileHeight = side;
        t.nConvert = 3;
        // The two palette entries that marking may use: slot 0 writes pixel value 2 and slot 1
        // writes 3.
        t.freeEntry[0] = 2;
        t.freeEntry[1] = 3;
        // The order is blue, green, red, so this colour has red 5 and blue 254.
        t.palette[1] = {254, 0x80, 0x05, 0};
        t.pixels = pixels.data();
        // The lower corner stays at 0, which makes a pixel 1 m wide and pixel coordinates equal to
        // metres. The fields ending in 64 hold the same edge in 1/64 m.
        t.xmx = t.ymx = side;
        t.xmx64 = t.ymx64 = side * 64;
    }
    // Rows are stored from south to north: y grows with the northing. There is no range check
    // here, so callers keep x and y inside the tile.
    void set(int x, int y, U8 v = 1) { pixels[(size_t)y * t.TileWidth + x] = v; }
    U8 at(int x, int y) const { return pixels[(size_t)y * t.TileWidth + x]; }
};

TEST(ContourPixels, NeighbourhoodOrder) {
    struct Case {
        const char* name;
        std::vector<CL_POINT> contour;  // offsets from (8, 8)
        bool found;
        CL_POINT next;
    };
    // The rows with two pixels decide a priority, and the pixel that must win is listed second. In
    // ring 2, (-2, 1) is met before (-1, -2). The last two rows give the reach: 5 pixels are still
    // bridged, 6 are not.
    const Case cases[] = {
        {"left before up", {{0, 1}, {-1, 0}}, true, {-1, 0}},
        {"up before right", {{1, 0}, {0, 1}}, true, {0, 1}},
        {"ring 1 before ring 2", {{-2, 0}, {1, -1}}, true, {1, -1}},
        {"ring 2 in its order", {{-1, -2}, {-2, 1}}, true, {-2, 1}},
        {"three pixels away", {{3, 2}}, true, {3, 2}},
        {"five pixels away", {{-5, -1}}, true, {-5, -1}},
        {"six pixels away ends the trace", {{6, 0}}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        Tile tile;
        for (const CL_POINT& o : c.contour) tile.set(8 + o.x, 8 + o.y);
        CL_POINT p = {8, 8};
        QMKImageTile* t = &tile.t;
        int index = 1;
        // Without a request and with crossing switched off the search stays in this tile. The tile
        // is passed by address because a crossing would replace it, so the check below expects the
        // same pointer.
        EXPECT_EQ(GetNextDepthPixel(&p, &t, nullptr, 0, false, &index), c.found) << c.name;
        if (c.found) {
            EXPECT_TRUE(p.x == 8 + c.next.x && p.y == 8 + c.next.y) << c.name << " " << p.x << "," << p.y;
        }
        EXPECT_EQ(t, &tile.t);
    }
}

TEST(ContourPixels, RingsRunFromTheWestRoundTheSquare) {
    for (int ring = 2; ring <= 5; ring++) {
        ASSERT_EQ(TorvaneRingSize(ring), 8 * ring);
        // A square ring has (2r + 1)^2 - (2r - 1)^2 = 8r pixels; ring 2 has 25 - 9 = 16.
        std::vector<bool> seen((size_t)(11 * 11), false);
        for (int i = 0; i < 8 * ring; i++) {
            const CL_POINT o = TorvaneRingOffset(ring, i);
            EXPECT_EQ(std::max(std::abs(o.x), std::abs(o.y)), ring);
            // Shifts offsets of -5 to 5 to 0 to 10 and numbers the 11 x 11 square by rows. With 8
            // * ring different places, all at the ring's distance, the ring is covered completely
            // and without repeats.
            const size_t k = (size_t)((o.y + 5) * 11 + o.x + 5);
            EXPECT_FALSE(seen[k]) << ring << " " << i;
            seen[k] = true;
        }
        // Index 0 is due west, and as many steps as the ring number lead up to the north-west
        // corner. The last index is the pixel just south of the first one, which closes the turn.
        const CL_POINT first = TorvaneRingOffset(ring, 0), corner = TorvaneRingOffset(ring, ring),
                       last = TorvaneRingOffset(ring, 8 * ring - 1);
        EXPECT_TRUE(first.x == -ring && first.y == 0);
        EXPECT_TRUE(corner.x == -ring && corner.y == ring);
        EXPECT_TRUE(last.x == -ring && last.y == -1);
    }
}

TEST(ContourPixels, WidePointsAndMarking) {
    struct Case {
        int width;
        int reach;  // Chebyshev distance set
    };
    // The reach follows the width but is held between 1 and 5: width 0 still sets a 3 x 3 square,
    // and width 9 sets no more than 11 x 11 = 121 pixels. From (8, 8) that largest square spans 3
    // to 13 and fits the 16-pixel tile, so nothing is cut off in these counts.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{5, 5}, Case{9, 5}}) {
        Tile tile;
        SetWidePoint(tile.pixels.data(), 8, 8, 7, c.width, 16);
        int count = 0;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) count += tile.at(x, y) == 7;
        EXPECT_EQ(count, (2 * c.reach + 1) * (2 * c.reach + 1)) << c.width;
    }
    // At a corner the points outside the tile are skipped.
    Tile corner;
    // Reach 2 round (0, 0) covers -2 to 2 both ways; the part inside the tile is 0 to 2, or 3 x 3
    // = 9 pixels.
    SetWidePoint(corner.pixels.data(), 0, 0, 7, 2, 16);
    int count = 0;
    for (U8 v : corner.pixels) count += v == 7;
    EXPECT_EQ(count, 9);

    // The eight neighbours of the contour index take the slot's free entry, others stay.
    Tile tile;
    // A contour along row 8 and, just above its middle, a pixel of another value that the marking
    // must not touch.
    for (int x = 5; x <= 11; x++) tile.set(x, 8);
    tile.set(8, 9, 4);
    // Slot 1 writes value 3. Pixel (6, 8) is two columns away and therefore keeps the contour
    // value 1.
    SetSurroundingPixels(8, 8, &tile.t, 1, 1, nullptr, false);
    EXPECT_EQ(tile.at(7, 8), 3);
    EXPECT_EQ(tile.at(9, 8), 3);
    EXPECT_EQ(tile.at(6, 8), 1);
    EXPECT_EQ(tile.at(8, 9), 4);
    // With the last argument true the marking also gets to (6, 8), two columns away, although (7,
    // 8) between them no longer holds the contour value. Slot 0 writes 2.
    SetSurroundingPixels(8, 8, &tile.t, 0, 1, nullptr, true);
    EXPECT_EQ(tile.at(6, 8), 2);
    EXPECT_TRUE(IsPixelValue(5, 8, 1, &tile.t));
    // The background is 0, but column 16 is outside the tile, so the answer is false whatever
    // value is asked for.
    EXPECT_FALSE(IsPixelValue(16, 8, 0, &tile.t));
}

// --- Crossing into the neighbouring tiles --------------------------------------------------------

// One level of 3 x 2 cells of 16 m, 16-pixel tiles at 1 m a pixel: a contour (palette entry 1)
// along row 5 of the southern row of cells and up column 3 of cell 1.
class TileCrossing : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    // The request borrows this storage through q.pItems and q.iItemCapacity, so the vector must
    // not be resized after SetUp.
    std::vector<CL_POINT> items = std::vector<CL_POINT>(8);
    TorvaneRequest q{};
    void SetUp() override {
        LakeCard card;
        card.levels = {{1, 400000, 5000000, 400048, 5000032, 16, 16, 3, 2, 1.0}};
        const std::string folder = tessix_test::writeLakeCard(dir.file("Tkmark"), card);
        ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
        std::vector<std::vector<U8>> colours(256, std::vector<U8>{0, 0, 0});
        // Here red comes first, while q.contourColour below starts with blue. Both describe the
        // same colour, and they have to agree for the contour to be recognised.
        colours[1] = {0x05, 0x80, 254};
        std::vector<LakeTileRecord> records;
        for (int cell = 0; cell < 6; cell++) {
            std::vector<U8> px(256, 0);
            if (cell < 3)
                for (int x = 0; x < 16; x++) px[5 * 16 + x] = 1;
            // Cell 4 lies north of cell 1 and carries the same column, so a line leaving cell 1 at
            // row 15 goes on at row 0 of cell 4. Cells 3 and 5 stay empty.
            if (cell == 1 || cell == 4)
                for (int y = 0; y < 16; y++) px[(size_t)y * 16 + 3] = 1;
            records.push_back({cell, tessix_test::lakeTilePack(tessix_test::lakeBmp(16, 16, px, colours, 256))});
        }
        ASSERT_TRUE(tessix_test::writeBytes(folder + "QM1A.bin", tessix_test::lakeTileFile(16, records)));
        std::vector<U8> bounds(16);
        // A bounds record is west, south, east, north, four bytes each; this one equals the whole
        // level of 48 x 32 m.
        tessix_test::putLE32(bounds, 0, 400000);
        tessix_test::putLE32(bounds, 4, 5000000);
        tessix_test::putLE32(bounds, 8, 400048);
        tessix_test::putLE32(bounds, 12, 5000032);
        ASSERT_TRUE(tessix_test::writeBytes(folder + "QM1X.bin", bounds));
        // No render runs in these tests to set the image bounds and the scale, so they are set by
        // hand.
        ZvlImageBounds = {399000, 4999000, 401000, 5001000};
        MetersPerPixel = 1;
        q.iCommand = 3;
        q.contourColour = {254, 0x80, 0x05, 0};
        q.pItems = items.data();
        q.iItemCapacity = (int)items.size();
    }
    // The cache still holds tiles taken from the heap. TearDown runs before the fixture's members
    // are destroyed, so the tiles are released while the heap still exists.
    void TearDown() override { ClearTorvaneTileBuffer(); }
    QMKImageTile* tile(int cell) {
        int error = 0;
        // The last argument 1 fetches through the tile cache. The cache keeps ownership, so
        // callers must not free the tile.
        return GetQMKImageTileFromScaleAndID(0, cell, nullptr, &error, 1);
    }
};

TEST_F(TileCrossing, StepsIntoTheAdjoiningTile) {
    struct Case {
        const char* name;
        int cell;
        CL_POINT from, candidate;
        int command;
        MNMXCORL bounds;
        int itemsUsed;
        bool crossed;
        int newCell;
        CL_POINT at;
    };
    const MNMXCORL wide = {399000, 4999000, 401000, 5001000};
    // Leaving cell 1 to the west at (0, 5) gives the items 400016 * 64 and 400015 * 64. In the
    // first state 1 row the image begins at 400016, so the pixel reached at 400015 would lie
    // outside and the step is refused. A crossing stores two items: with 7 of 8 used there is room
    // for one, and nothing is stored. Cell 3, north of cell 0, has no contour to go on with.
    const Case cases[] = {
        {"west edge into cell - 1", 1, {0, 5}, {-1, 5}, 3, wide, 0, true, 0, {15, 5}},
        {"east edge into cell + 1", 1, {15, 5}, {16, 5}, 3, wide, 0, true, 2, {0, 5}},
        {"north edge into cell + columns", 1, {3, 15}, {3, 16}, 3, wide, 0, true, 4, {3, 0}},
        {"state 1 keeps inside the image", 1, {0, 5}, {-1, 5}, 1, {400016, 4999000, 401000, 5001000}, 0, false, 1, {0, 5}},
        {"state 1 inside the image", 1, {0, 5}, {-1, 5}, 1, wide, 0, true, 0, {15, 5}},
        {"room for one item only", 1, {0, 5}, {-1, 5}, 3, wide, 7, false, 1, {0, 5}},
        {"no contour across the seam", 0, {3, 15}, {3, 16}, 3, wide, 0, false, 0, {3, 15}},
        {"no tile west of the grid", 0, {0, 5}, {-1, 5}, 3, wide, 0, false, 0, {0, 5}},
    };
    for (const Case& c : cases) {
        ZvlImageBounds = c.bounds;
        q.iCommand = c.command;
        q.nItems = c.itemsUsed;
        QMKImageTile* t = tile(c.cell);
        ASSERT_NE(t, nullptr) << c.name;
        CL_POINT p = c.from;
        int index = 1;
        // On success p, t and index describe the place in the new tile. On refusal the checks
        // below want the old tile, the old pixel and an unchanged item count.
        EXPECT_EQ(GoToNextPoint(&p, &c.candidate, &t, &q, true, &index), c.crossed) << c.name;
        EXPECT_EQ(t->cell, c.newCell) << c.name;
        EXPECT_TRUE(p.x == c.at.x && p.y == c.at.y) << c.name;
        if (c.crossed) {
            ASSERT_EQ(q.nItems, c.itemsUsed + 2) << c.name;
            // The point left behind and the point reached, in 1/64 m.
            EXPECT_EQ(q.pItems[c.itemsUsed].x, (400000 + 16 * c.cell + c.from.x) * 64) << c.name;
            // The remainder by 3 gives the column, which cell 4 needs: 4 % 3 = 1. The starting
            // cells above are all in the southern row, where the cell number is the column.
            EXPECT_EQ(q.pItems[c.itemsUsed + 1].x, (400000 + 16 * (c.newCell % 3) + c.at.x) * 64) << c.name;
        } else {
            EXPECT_EQ(q.nItems, c.itemsUsed) << c.name;
        }
        // Without tile crossing the step never leaves the tile.
        CL_POINT again = c.from;
        // Fetched again, because the step above may have put another tile in t.
        QMKImageTile* same = tile(c.cell);
        EXPECT_FALSE(GoToNextPoint(&again, &c.candidate, &same, &q, false, &index)) << c.name;
    }
}

// A card of one level of 3 x 2 cells of 32 m, 16-pixel tiles (2 m a pixel), land outside
// nested rectangles of grid pixels: each one's border in its contour symbol, its inside in its
// area symbol (palette entry symbol + 1). depths: the symbol depth list.
struct Ring {
    // Both corners belong to the ring, so x0 = 4 and x1 = 44 make it 41 pixels wide.
    int x0, y0, x1, y1;
    U8 contour, area;
};

// Returns null when a tile or bounds file cannot be written. Otherwise the caller owns the
// instance and destroys it before the heap goes away.
ClInstanceHandle openRingCard(TempDir& dir, const std::vector<std::pair<int, int>>& depths,
                              const std::vector<Ring>& rings) {
    LakeCard card;
    card.depthLayers = 0;
    card.levels = {{1, 400000, 5000000, 400096, 5000064, 32, 32, 3, 2, 1.0}};
    card.symbols = tessix_test::LakeSymbols::Wide;
    card.minsym = 0;
    // Symbols are numbered from 0, one for each depth pair, so the list position of a pair is its
    // symbol.
    card.maxsym = (S16)(depths.size() - 1);
    card.symbolDepths = depths;
    const std::string folder = tessix_test::writeLakeCard(dir.file("Tkmark"), card);
    std::vector<std::vector<U8>> colours(256, std::vector<U8>{0, 0, 0});
    colours[0] = {178, 165, 99};
    // Entry s + 1 belongs to symbol s, because entry 0 is taken by land. The symbol number is also
    // the red value of the colour, so no two symbols share a colour.
    for (size_t s = 0; s < depths.size(); s++) colours[s + 1] = {(U8)s, 0x80, 254};
    std::vector<LakeTileRecord> records;
    for (int cell = 0; cell < 6; cell++) {
        std::vector<U8> px(256, 0);
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 16; x++) {
                // Pixel position in the whole grid: x = 3 in cell 4 is column 16 + 3 = 19, and its
                // row starts at 16.
                const int gx = (cell % 3) * 16 + x, gy = (cell / 3) * 16 + y;
                // A later ring paints over an earlier one, so nested rings must be listed from the
                // outside in.
                for (const Ring& r : rings) {
                    if (gx < r.x0 || gx > r.x1 || gy < r.y0 || gy > r.y1) continue;
                    const bool border = gx == r.x0 || gx == r.x1 || gy == r.y0 || gy == r.y1;
                    px[(size_t)y * 16 + x] = (U8)((border ? r.contour : r.area) + 1);
                }
            }
        }
        records.push_back({cell, tessix_test::lakeTilePack(tessix_test::lakeBmp(16, 16, px, colours, 256))});
    }
    if (!tessix_test::writeBytes(folder + "QM1A.bin", tessix_test::lakeTileFile(16, records))) return nullptr;
    std::vector<U8> bounds(16);
    const int rect[4] = {400000, 5000000, 400096, 5000064};
    for (int i = 0; i < 4; i++) tessix_test::putLE32(bounds, (size_t)i * 4, (U32)rect[i]);
    if (!tessix_test::writeBytes(folder + "QM1X.bin", bounds)) return nullptr;
    // The instance is opened on the folder that contains Tkmark, not on Tkmark itself, and the
    // path has to end in a slash.
    return ClCreateInstance((dir.path() + "/").c_str());
}

// A ring of contour pixels through all six cells of a 3 x 2 grid: more tiles than the tile cache
// holds, so tiles are decoded again while the pick traces; the ring is still found closed.
TEST(ContourRing, ClosedAcrossMoreTilesThanTheCache) {
    TempDir dir;
    LakeHeap heap{16u << 20};
    // Columns 8 to 40 and rows 6 to 26 pass through all three columns and both rows of 16-pixel
    // tiles. At 2 m a pixel the west side is at 400016 and the east side at 400080.
    ClInstanceHandle instance = openRingCard(dir, {{10, 0}, {11, 16}}, {{8, 6, 40, 26, 0, 1}});
    ASSERT_NE(instance, nullptr);
    char text[64];
    // The arrays have one entry for each of the two ways along the contour.
    int depth = 0, az[2], deeper[2], user[2];
    // On the ring's west side, 16 pixels (32 m) up.
    TorvaneRequest* q = QMKTorvaneInit(400016, 5000032, 10, 100, 0, 4, text, &depth, az, deeper, user);
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(text, "10 feet");
    // A far point of (0, 0) stands for an open contour, so either coordinate being nonzero means
    // closed.
    EXPECT_TRUE(q->ptFar.x != 0 || q->ptFar.y != 0) << "closed";
    // Half-way round: on the east side.
    EXPECT_NEAR(q->ptFar.x / 64.0, 400080, 12);
    // The item list of a closed contour ends at the point where it began.
    EXPECT_EQ(q->pItems[q->nItems - 1].x, q->pItems[0].x);
    // The lake inside the ring is deeper than the land around it, on opposite sides of the two ways.
    EXPECT_EQ(deeper[0], -deeper[1]);
    EXPECT_LT(q->ptDirection2.y, 5000032) << "down the west side";
    QMKTorvaneClear(q);
    ClDestroyInstance(instance);
}

// Picks between two nested contours, a shallow one round the outside, depth lists and hazard
// depths: which label the pick takes, which sides it reports and the depth of a range.
TEST(ContourRing, LabelsSidesAndRanges) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> depths;  // symbols 0 and 2 contours, 1 and 3 areas
        int hazard;
        double east;         // the pick's easting at the middle row; the west sides at px 4 and 12
        const char* text;    // nullptr: no pick
        double snappedEast;  // where the pick snapped to
        bool userIsDeeper;   // for both ways
        double rangeDepth;   // GetDepthAtPoint between the rings
    };
    // Contours of 10 and 12 round 10 to 20 and 14 to 18; of 5 and 7 round 6 to 16 and 8 to 9.
    const std::vector<std::pair<int, int>> ten = {{10, 0}, {10, 20}, {12, 0}, {14, 18}};
    const std::vector<std::pair<int, int>> five = {{5, 0}, {6, 16}, {7, 0}, {8, 9}};
    // Inside the outer ring lies its deeper side, outside the inner ring that ring's shallower one.
    const Case cases[] = {
        {"nearer the outer contour", ten, 5, 400012, "10 feet", 400008, true, 15},
        {"nearer the inner contour", ten, 5, 400020, "12 feet", 400024, false, 15},
        {"hazard 5, a label of 5: the deeper sides", five, 5, 400006, "5 feet", 400008, true, 11},
        {"hazard 4, a label of 5: the user's sides", five, 4, 400006, "5 feet", 400008, false, 11},
        {"no label within the radius", ten, 5, 400056, nullptr, 0, false, 15},
    };
    for (const Case& c : cases) {
        TempDir dir;
        LakeHeap heap{16u << 20};
        ClInstanceHandle instance =
            openRingCard(dir, c.depths, {{4, 2, 44, 30, 0, 1}, {12, 10, 36, 22, 2, 3}});
        ASSERT_NE(instance, nullptr) << c.name;
        // A global that outlives the card; it is put back to 5 at the end of each case.
        HazardDepth = c.hazard;
        char text[64] = "";
        int depth = -1, az[2], deeper[2], user[2];
        TorvaneRequest* q = QMKTorvaneInit(c.east, 5000032, 3, 100, 0, 4, text, &depth, az, deeper, user);
        ASSERT_EQ(q != nullptr, c.text != nullptr) << c.name;
        if (q) {
            EXPECT_STREQ(text, c.text) << c.name;
            // atoi stops at the blank, so "10 feet" gives 10.
            EXPECT_EQ(depth, atoi(c.text)) << c.name;
            EXPECT_NEAR(q->ptStart.x, c.snappedEast, 0.01) << c.name;
            // Inside each ring lies the deeper water: the two ways have it on opposite sides.
            EXPECT_EQ(deeper[0], -deeper[1]) << c.name;
            // Equality of the two sides must hold for both ways, or fail for both: turning round
            // swaps left and right in both arrays.
            for (int i = 0; i < 2; i++) EXPECT_EQ(user[i] == deeper[i], c.userIsDeeper) << c.name << " " << i;
        }
        // Easting 400017 falls in pixel 8, between the west sides at 4 and 12, so the point is in
        // the outer range area.
        const DPOINT between = {400017, 5000032};
        EXPECT_DOUBLE_EQ(GetDepthAtPoint(&between), c.rangeDepth) << c.name;
        // q is null in the case without a pick, which QMKTorvaneClear accepts.
        QMKTorvaneClear(q);
        HazardDepth = 5;
        ClDestroyInstance(instance);
    }
}

// --- The pick and the tracks on a generated card -------------------------------------------------

// A small lake: one level of 8 x 8 cells of 250 m from (400000, 5000000), 64-pixel tiles. Its
// shore line, a closed contour of depth 10, runs round the outer area (range 11 to 16), the deeper
// areas 12 to 17 and 13 to 18 inside; land outside.
class Pick : public ::testing::Test {
protected:
    // File number, west, south, east, north, cell width and height, columns, rows and scale. The
    // numbers have to fit together: 8 cells of 250 m are the 2000 m between the edges.
    static constexpr const char* kSmallLevel = "3,400000,5000000,402000,5002000,250,250,8,8,2.5";
    // 250 m over 64 pixels, 3.90625 m.
    static constexpr double kPixel = 250.0 / 64;
    // Folders of the generated cards. An empty s_card means that the generator failed, and SetUp
    // then skips the test.
    static std::string s_card, s_large;
    static TempDir* s_dir;
    LakeHeap heap{32u << 20};
    ClInstanceHandle instance = nullptr;

    // Runs once before the first test of the suite, so all tests share the two generated cards and
    // must not change their files.
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        const std::string card = s_dir->file("Small/Tkmark");
        std::string out;
        if (tessix_test::runProgram(
                {kPython, std::string(TESSIX_SOURCE_DIR) + "/tools/lakecard_gen/lakecard_gen.py", "card",
                 card, "--depth-layers", "0", "--symbols", "symls2", "--symbol-range", "0", "7", "--tiles",
                 "64", "--level", kSmallLevel},
                "", &out) == 0)
            s_card = s_dir->file("Small/");
        // 32 cells of 625 m make 20 km, ten times the width of the small card.
        if (tessix_test::runProgram({kPython, std::string(TESSIX_SOURCE_DIR) + "/tools/lakecard_gen/lakecard_gen.py",
                                     "card", s_dir->file("Large/Tkmark"), "--depth-layers", "0", "--symbols",
                                     "symls2", "--symbol-range", "0", "7", "--tiles", "64", "--level",
                                     "3,400000,5000000,420000,5020000,625,625,32,32,2.5"},
                                    "", &out) == 0)
            s_large = s_dir->file("Large/");
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        // TearDown runs after a skip as well, with instance still null.
        if (s_card.empty()) GTEST_SKIP() << "the generator did not run (python3, python3-pil, python3-lzo)";
        instance = ClCreateInstance(s_card.c_str());
        ASSERT_NE(instance, nullptr);
        HazardDepth = 5;
        DepthOffset = 0;
    }
    // Both depth settings are globals that would otherwise carry over into the next test.
    void TearDown() override {
        DepthOffset = 0;
        HazardDepth = 5;
        ClDestroyInstance(instance);
    }
    // The test that gets a Result owns q and clears it. q stays null when the pick is refused, and
    // the other members then keep the values given here.
    struct Result {
        TorvaneRequest* q = nullptr;
        char text[64] = "";
        int depth = 0, az[2] = {0, 0}, deeper[2] = {0, 0}, user[2] = {0, 0};
    };
    Result pick(double e, double n, int maxPoints = 100, double radius = 10, double spacing = 10) {
        Result r;
        r.q = QMKTorvaneInit(e, n, radius, maxPoints, 0, spacing, r.text, &r.depth, r.az, r.deeper, r.user);
        return r;
    }
    // A place on the shore's south-western edge, (400150, 5000500) to (400600, 5000100), and
    // points 20 m inside and outside it.
    static constexpr double kShoreE = 400375, kShoreN = 5000300;
};
std::string Pick::s_card;
std::string Pick::s_large;
TempDir* Pick::s_dir = nullptr;

// Distance in metres; both points must be UTM coordinates and not degrees.
double dist(const DPOINT& a, const DPOINT& b) {
    return hypot(a.x - b.x, a.y - b.y);
}

TEST_F(Pick, ClosedShoreContour) {
    Result r = pick(kShoreE, kShoreN);
    ASSERT_NE(r.q, nullptr);
    TorvaneRequest* q = r.q;
    EXPECT_STREQ(r.text, "10 feet");
    EXPECT_EQ(r.depth, 10);
    EXPECT_EQ(q->iCommand, 2);
    EXPECT_EQ(q->bPickPending, 0);
    // 8 m is about two pixels of 3.9 m.
    EXPECT_LT(dist(q->ptStart, {kShoreE, kShoreN}), 8.0) << "snapped to the contour pixel";
    // The edge runs at 318 degrees one way and 138 the other (counter-clockwise from east).
    EXPECT_NEAR(r.az[1], 318, 8);
    EXPECT_NEAR(r.az[0], 138, 8);
    // The lake lies to the right of the way south-east, to the left of the other.
    EXPECT_EQ(r.deeper[0], -r.deeper[1]);
    // Closed: the far point half-way round, direction 2 starting at the start again and the list
    // ending with it.
    ASSERT_TRUE(q->ptFar.x != 0 || q->ptFar.y != 0);
    // Items and the far point are stored in 1/64 m, while ptStart is in metres.
    const DPOINT far = {q->ptFar.x / 64.0, q->ptFar.y / 64.0};
    EXPECT_GT(dist(far, q->ptStart), 1000) << far.x << " " << far.y;
    ASSERT_GE(q->iDirection2Item, 1);
    ASSERT_GT(q->nItems, q->iDirection2Item + 1);
    // One list holds both ways. The first starts at item 0 and the second at iDirection2Item,
    // which repeats the start. A closed contour adds the start once more as the last item.
    EXPECT_EQ(q->pItems[q->iDirection2Item].x, q->pItems[0].x);
    EXPECT_EQ(q->pItems[q->iDirection2Item].y, q->pItems[0].y);
    EXPECT_EQ(q->pItems[q->nItems - 1].x, q->pItems[0].x);
    EXPECT_EQ(q->nSeeds[0], 8);
    EXPECT_EQ(q->nSeeds[1], 8);
    QMKTorvaneClear(q);
}

// A shore 17 km across leaves the pick's image: the contour is open.
TEST_F(Pick, OpenContour) {
    // The small card's instance is replaced here, and TearDown then destroys the large one.
    ClDestroyInstance(instance);
    instance = ClCreateInstance(s_large.c_str());
    ASSERT_NE(instance, nullptr);
    // The same place on the shore as kShoreE, kShoreN, with the distances from the grid corner ten
    // times as long: 375 m becomes 3750 and 300 m becomes 3000.
    Result r = pick(403750, 5003000);
    ASSERT_NE(r.q, nullptr);
    EXPECT_EQ(r.q->ptFar.x, 0);
    EXPECT_EQ(r.q->ptFar.y, 0);
    EXPECT_NE(r.q->pItems[r.q->nItems - 1].x, r.q->pItems[0].x);
    QMKTorvaneClear(r.q);
}

TEST_F(Pick, UserAndDeeperSides) {
    struct Case {
        const char* name;
        double side;  // metres along the edge's inward normal
        int hazard;
        bool userIsDeeper;
    };
    const Case cases[] = {
        {"pointed inside, the lake side", 20, 5, true},
        {"pointed at the land", -20, 5, false},
        {"hazard depth at the label's depth follows the deeper side", -20, 10, true},
        {"hazard depth just below it does not", -20, 9, false},
    };
    // Unit normal of the edge (450, -400), pointing into the lake: (400, 450) divided by its
    // length of about 602. A side of 20 moves the pointed place about 13 m east and 15 m north.
    const double nx = 0.664, ny = 0.747;
    for (const Case& c : cases) {
        HazardDepth = c.hazard;
        Result r = pick(kShoreE + c.side * nx, kShoreN + c.side * ny);
        ASSERT_NE(r.q, nullptr) << c.name;
        // The label is 10. With a hazard depth of 10 the pick reports the deeper side even for a
        // place on land; with 9 it reports the side that was pointed at.
        for (int i = 0; i < 2; i++) EXPECT_EQ(r.user[i] == r.deeper[i], c.userIsDeeper) << c.name << " " << i;
        QMKTorvaneClear(r.q);
    }
}

TEST_F(Pick, Refusals) {
    struct Case {
        const char* name;
        double e, n;
        int levelOffset;
        int maxPoints;
        bool picked;
        const char* text;
    };
    // The offset is added to the label of 10 before the check: 10 - 11 = -1 is refused, while 10 -
    // 10 = 0 is still accepted. The first place is the middle of the lake, far from the shore.
    const Case cases[] = {
        {"no label within the radius", 401000, 5001000, 0, 100, false, ""},
        {"level offset takes the depth below 0", kShoreE, kShoreN, -11, 100, false, ""},
        {"level offset to exactly 0", kShoreE, kShoreN, -10, 100, true, "0 feet"},
        {"level offset up", kShoreE, kShoreN, 3, 100, true, "13 feet"},
        {"no room for a track point", kShoreE, kShoreN, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        DepthOffset = c.levelOffset;
        Result r = pick(c.e, c.n, c.maxPoints);
        EXPECT_EQ(r.q != nullptr, c.picked) << c.name;
        if (r.q) {
            EXPECT_STREQ(r.text, c.text) << c.name;
            // The text includes the level offset; the number handed back is the depth as charted.
            EXPECT_EQ(r.depth, 10) << c.name;
        }
        // The pick must leave the global offset as it found it, also when it refuses.
        EXPECT_EQ(DepthOffset, c.levelOffset) << c.name;
        QMKTorvaneClear(r.q);
    }
    EXPECT_EQ(ClFreeMemorySize() > 0, true);
}

TEST_F(Pick, DepthAtAPoint) {
    struct Case {
        const char* name;
        DPOINT at;
        double depth;
    };
    // Each expected value is the mean of the area's range, such as (11 + 16) / 2 = 13.5. Land has
    // no depth and gives 0.
    const Case cases[] = {
        {"outer area, 11 to 16", {400500, 5000500}, 13.5},
        {"middle area, 12 to 17", {400600, 5000900}, 14.5},
        {"deepest area, 13 to 18", {401000, 5001000}, 15.5},
        {"land", {400050, 5000050}, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(GetDepthAtPoint(&c.at), c.depth) << c.name;
}

TEST_F(Pick, FollowsRoundAndBack) {
    Result r = pick(kShoreE, kShoreN, 1000);
    ASSERT_NE(r.q, nullptr);
    // Mode 1 follows the picked contour one way. The result is a request of its own, and both have
    // to be cleared.
    TorvaneRequest* t = QMKTorvaneRequestTrack(r.q, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->iCommand, 4);
    EXPECT_GT(t->nPoints, 200) << "round the whole shore";
    EXPECT_EQ(IsFTCTrackContinuous(t), 1) << "ends " << dist(t->ptTrackEnd, t->ptStart) << " m away";
    int n = 0;
    EXPECT_NE(GetFTCTrack(t, &n), nullptr);
    // The finished track is resampled to the number of points the pick asked for, whatever the
    // number of traced contour points in nPoints.
    EXPECT_EQ(n, 1000);
    QMKTorvaneClear(t);
    QMKTorvaneClear(r.q);
}

// Where the track requests start, which way they go and how they are shaped.
TEST_F(Pick, TrackModes) {
    Result r = pick(kShoreE, kShoreN, 40);
    ASSERT_NE(r.q, nullptr);
    // The last four arguments begin with the offset of 10 m, the knot window of 5 and the
    // smoothing of 1.
    TorvaneRequest* one = QMKTorvaneRequestTrack(r.q, 1, 0, 0, 0, 0, 10, 5, 1, 1);
    ASSERT_NE(one, nullptr);
    // The follow ends at 40 points or 400 m of contour, whichever comes first.
    const int n1 = one->nPoints;
    // The comparisons below use points five steps from the end and from the middle, so the follow
    // must be long enough for those indices.
    ASSERT_GT(n1, 20);
    ASSERT_LE(n1, 40);
    EXPECT_EQ(IsFTCTrackContinuous(one), 0);
    EXPECT_EQ(one->nTrackPoints, 40);
    // Points into the storage of one, which therefore has to stay alive until the last comparison.
    const DPOINT* p = one->pPoints;
    const DPOINT end = one->ptTrackEnd, before = one->ptTrackBeforeEnd;
    EXPECT_EQ(r.q->nTrackPoints, 0) << "the source is left alone";

    // Mode 3 goes on beyond the end, mode 4 runs back with the offset negated.
    TorvaneRequest* on = QMKTorvaneRequestTrack(one, 3, 0, 0, 0, 0, 99, 99, 99, 0);
    ASSERT_NE(on, nullptr);
    EXPECT_LT(dist(on->pPoints[0], end), 10);
    // Moving away from the point before the end proves that the track goes on; a track turned back
    // would come nearer to it.
    EXPECT_GT(dist(on->pPoints[2], before), dist(on->pPoints[0], before));
    EXPECT_DOUBLE_EQ(on->dblOffset, 10) << "modes 3 and 4 keep the source's shaping";
    EXPECT_EQ(on->iKnotWindow, 5);
    TorvaneRequest* back = QMKTorvaneRequestTrack(one, 4, 0, 0, 0, 0, 99, 99, 99, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_LT(dist(back->pPoints[0], end), 10);
    // The old end is index n1 - 1, and five steps back from it is n1 - 6.
    EXPECT_LT(dist(back->pPoints[5], p[n1 - 6]), 25) << "back along the old track";
    // The offset side is relative to the direction of travel. Turning round swaps the sides, so
    // the negated offset keeps the track on the same side of the contour.
    EXPECT_DOUBLE_EQ(back->dblOffset, -10);

    // Modes 6 and 7 beside the middle of the track: the nearest old point, then its way or back.
    DPOINT beside = {p[n1 / 2].x + 30, p[n1 / 2].y + 30};
    int K = 0;
    // Plain search for the nearest contour point as reference; the first one wins a tie.
    for (int i = 1; i < one->nPoints; i++)
        if (dist(p[i], beside) < dist(p[K], beside)) K = i;
    const DPOINT mid = p[K];
    // Overwrites beside with degrees, longitude in x, as modes 6 and 7 expect. It has to come
    // after the search above, which needs metres.
    ConvertUTMtoLatLon(&beside, UTMZone, (int)s_lUTMZoneHemisphere);
    TorvaneRequest* same = QMKTorvaneRequestTrack(one, 6, beside.x, beside.y, 0, 0, 0, 0, 0, 0);
    TorvaneRequest* other = QMKTorvaneRequestTrack(one, 7, beside.x, beside.y, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_LT(dist(same->pPoints[0], mid), 10);
    EXPECT_LT(dist(same->pPoints[5], p[K + 5]), 25);
    EXPECT_LT(dist(other->pPoints[0], mid), 10);
    EXPECT_LT(dist(other->pPoints[5], p[K - 5]), 25);

    // Mode 5 re-shapes the same contour points without tracing.
    TorvaneRequest* reshaped = QMKTorvaneRequestTrack(one, 5, 0, 0, 0, 0, -10, 0, 0, 1);
    ASSERT_NE(reshaped, nullptr);
    ASSERT_EQ(reshaped->nPoints, one->nPoints);
    // The contour points stay as they were; the new offset affects the finished track.
    for (int i = 0; i < one->nPoints; i++) EXPECT_EQ(reshaped->pPoints[i].x, p[i].x);
    int n = 0;
    const int* ll = GetFTCTrack(reshaped, &n);
    ASSERT_EQ(n, 40);
    // The track is stored as longitude and latitude pairs in millionths of a degree.
    DPOINT first = {ll[0] / 1e6, ll[1] / 1e6};
    ConvertLatLontoUTM(&first, UTMZone, nullptr, (int)s_lUTMZoneHemisphere);
    // A positive offset lies to the right of the direction of travel, so -10 lies to the left. The
    // check itself measures the distance alone.
    EXPECT_NEAR(dist(first, p[0]), 10, 0.5) << "10 m to the left of the first contour point";

    // Modes outside 1 to 7, and a null source.
    for (int mode : {-1, 0, 8})
        EXPECT_EQ(QMKTorvaneRequestTrack(one, mode, 0, 0, 0, 0, 0, 0, 0, 0), nullptr) << mode;
    EXPECT_EQ(QMKTorvaneRequestTrack(nullptr, 1, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    // Every request made here is separate and is cleared once. p is not used after this.
    for (TorvaneRequest* t : {on, back, same, other, reshaped, one, r.q}) QMKTorvaneClear(t);
}

// A newline at the end adds no empty line, while an empty line in the middle is kept: "a\n\nb"
// gives three entries. A last line without a newline is kept too.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// Answers of python3-shapely (ftc_shapely.py) to request lines, one line each; empty when the
// helper did not run.
std::vector<std::string> shapely(const std::string& requests) {
    std::string out;
    // All requests go through one run of the helper. A failed run shows up at the callers as a
    // wrong number of answers.
    if (tessix_test::runProgram({kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/lakechart/ftc_shapely.py"},
                                requests, &out) != 0)
        return {};
    return splitLines(out);
}

// Looks for the interpreter first and then tries the import in a separate process, because Python
// can be present without the package.
bool haveShapely() {
    std::string out;
    return tessix_test::haveProgram(kPython) &&
           tessix_test::runProgram({kPython, "-c", "import shapely"}, "", &out) == 0;
}

// Every contour pixel a pick and a follow pass through lies within one pixel of the generator's
// shore polygon (the pixel square's distance from its outline, python3-shapely).
TEST_F(Pick, TracedPixelsLieOnTheShorePolygon) {
    if (!haveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
    Result r = pick(kShoreE, kShoreN, 400);
    ASSERT_NE(r.q, nullptr);
    // Mode 2 follows the second way, the opposite of mode 1.
    TorvaneRequest* t = QMKTorvaneRequestTrack(r.q, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    // The traced points are already in metres; the stored items and the far point have to be
    // divided by 64.
    std::vector<DPOINT> traced(t->pPoints, t->pPoints + t->nPoints);
    for (int i = 0; i < r.q->nItems; i++)
        traced.push_back({r.q->pItems[i].x / 64.0, r.q->pItems[i].y / 64.0});
    traced.push_back({r.q->ptFar.x / 64.0, r.q->ptFar.y / 64.0});
    traced.push_back(r.q->ptStart);
    ASSERT_GT(t->nPoints, 200) << "round most of the shore";
    // The first request names the polygon, and each later line asks about one pixel. That makes
    // one answer more than there are points, so point i is answered in line i + 1.
    std::string requests = std::string("shore ") + TESSIX_SOURCE_DIR +
                           "/tools/lakecard_gen/lakecard_gen.py " + kSmallLevel + "\n";
    char line[128];
    for (const DPOINT& p : traced) {
        snprintf(line, sizeof line, "pixel %.6f %.6f %.9f\n", p.x, p.y, kPixel);
        requests += line;
    }
    const std::vector<std::string> answers = shapely(requests);
    ASSERT_EQ(answers.size(), traced.size() + 1);
    EXPECT_EQ(answers[0], "ok");
    for (size_t i = 0; i < traced.size(); i++)
        EXPECT_LE(atof(answers[i + 1].c_str()), kPixel)
            << "point " << i << " " << traced[i].x << " " << traced[i].y;
    QMKTorvaneClear(t);
    QMKTorvaneClear(r.q);
}

// The track's degrees against GeographicLib's inverse transverse Mercator of the same UTM points,
// truncated to millionths as the track stores them.
TEST_F(Pick, TrackDegreesAgreeWithGeographicLib) {
    if (!tessix_test::haveProgram("/usr/bin/TransverseMercatorProj")) GTEST_SKIP() << "GeographicLib's tools";
    Result r = pick(kShoreE, kShoreN, 60);
    ASSERT_NE(r.q, nullptr);
    TorvaneRequest* t = QMKTorvaneRequestTrack(r.q, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    // Without an offset the track is the contour points resampled.
    DPOINT* points = static_cast<DPOINT*>(cl_malloc(sizeof(DPOINT) * (size_t)t->nPoints));
    ASSERT_NE(points, nullptr);
    memcpy(points, t->pPoints, sizeof(DPOINT) * (size_t)t->nPoints);
    const int n = ReSampleToOriginalSpacing(t->nPoints, &points, t->iMaxTrackPoints);
    int count = 0;
    const int* degrees = GetFTCTrack(t, &count);
    ASSERT_EQ(count, n);
    ASSERT_EQ(count, 60);
    std::string input;
    char line[96];
    for (int i = 0; i < n; i++) {
        // UTM eastings include 500000 m that the reference tool does not expect, so they are taken
        // off.
        snprintf(line, sizeof line, "%.4f %.4f\n", points[i].x - 500000, points[i].y);
        input += line;
    }
    cl_free(points);
    std::string out;
    // The arguments ask for the reverse projection with the zone's central meridian and the UTM
    // scale. Zone 15 gives 15 * 6 - 183 = -93 degrees.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/TransverseMercatorProj", "-r", "-l",
                                       std::to_string(UTMZone * 6 - 183), "-k", "0.9996"},
                                      input, &out),
              0);
    const std::vector<std::string> rows = splitLines(out);
    ASSERT_GE(rows.size(), (size_t)n);
    for (int i = 0; i < n; i++) {
        double lat = 0, lon = 0;
        ASSERT_EQ(sscanf(rows[(size_t)i].c_str(), "%lf %lf", &lat, &lon), 2) << rows[(size_t)i];
        // Truncated towards 0: a northern latitude a little below, a western longitude a little east.
        const double dLat = lat - degrees[2 * i + 1] / 1e6, dLon = degrees[2 * i] / 1e6 - lon;
        EXPECT_GE(dLat, -2e-8) << i;
        EXPECT_LT(dLat, 1e-6 + 2e-8) << i;
        EXPECT_GE(dLon, -2e-8) << i;
        EXPECT_LT(dLon, 1e-6 + 2e-8) << i;
    }
    QMKTorvaneClear(t);
    QMKTorvaneClear(r.q);
}

// A position the UTM conversion refuses starts no pick, and no rejoin of a track.
TEST_F(Pick, PositionsThatCannotBeConverted) {
    Result r = pick(kShoreE, kShoreN, 40);
    ASSERT_NE(r.q, nullptr);
    TorvaneRequest* t = QMKTorvaneRequestTrack(r.q, 1, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(t, nullptr);
    // Measured once the pick and its track exist, so memory kept by a refused call would show in
    // the comparison after the loop.
    const long room = ClFreeMemorySize();
    struct Case {
        double lat, lon;
    };
    for (const Case& c : {Case{NAN, -94.27}, Case{45.15, NAN}, Case{91, -94.27}, Case{-90.5, -94.27},
                          Case{45.15, INFINITY}}) {
        char text[64] = "";
        // The starting values are ones to recognise: a refused pick must leave the results
        // untouched.
        int depth = -1, az[2] = {7, 7}, deeper[2] = {7, 7}, user[2] = {7, 7};
        // This call takes the latitude first, while the track request below takes the longitude
        // first.
        EXPECT_EQ(ClQMKPilotInit(c.lat, c.lon, 10, 100, 0, 10, text, &depth, az, deeper, user), nullptr)
            << c.lat << " " << c.lon;
        EXPECT_EQ(depth, -1);
        EXPECT_EQ(az[0], 7);
        for (int mode : {6, 7})
            EXPECT_EQ(QMKTorvaneRequestTrack(t, mode, c.lon, c.lat, 0, 0, 0, 0, 0, 0), nullptr)
                << mode << " " << c.lat << " " << c.lon;
    }
    EXPECT_EQ(ClFreeMemorySize(), room);
    QMKTorvaneClear(t);
    QMKTorvaneClear(r.q);
}

TEST_F(Pick, TrackDepthsWithTheLevelOffset) {
    // Depths in tenths, while the offset is in whole units: an offset of -3 turns 135 into 105. 20
    // would become -10 and is reported as 0.
    std::vector<int> stored = {20, 135, 0};
    std::vector<int> out(3);
    TorvaneRequest q{};
    q.nTrackPoints = 3;
    q.pTrackDepths = stored.data();
    // Results go to a second array, so the stored depths survive. That is why the case with offset
    // 2 still gets 40 from the 20 that was reported as 0 just before.
    q.pTrackDepthsOut = out.data();
    struct Case {
        int offset;
        std::vector<int> reported;
    };
    for (const Case& c : {Case{0, {20, 135, 0}}, Case{-3, {0, 105, 0}}, Case{2, {40, 155, 20}}}) {
        DepthOffset = c.offset;
        int n = 0;
        const int* d = GetFTCTrackDepths(&q, &n);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(std::vector<int>(d, d + 3), c.reported) << c.offset;
    }
    q.pTrackDepths = nullptr;
    // Starts at a wrong value to show that the count is set to 0 even when there is nothing to
    // return.
    int n = 5;
    EXPECT_EQ(GetFTCTrackDepths(&q, &n), nullptr) << "built without depths";
    EXPECT_EQ(n, 0);
    EXPECT_EQ(GetFTCTrackDepths(nullptr, &n), nullptr);
    EXPECT_EQ(GetFTCTrack(nullptr, &n), nullptr);
    EXPECT_EQ(IsFTCTrackContinuous(nullptr), 0);
}

// The selection is drawn into the tiles of later renders until the request is cleared.
TEST_F(Pick, SelectionInRenders) {
    Result r = pick(kShoreE, kShoreN);
    ASSERT_NE(r.q, nullptr);
    // Two colours of four bytes each, in the order blue, green, red, unused: pure red for the
    // first and pure green for the second.
    const U8 colours[8] = {0, 0, 255, 0, 0, 255, 0, 0};
    ASSERT_EQ(QMKTorvaneEnableSelectionImage(r.q, colours, 1, 0), 1);
    EXPECT_EQ(TorvaneCreateSelectionImage, r.q);
    // Renders the whole lake and counts pixels in either selection colour. 500 pixels at 5 m cover
    // 2500 m round the centre, and the grid is 2000 m wide.
    const auto selected = [this]() {
        ClRenderChartParams p{};
        DPOINT c = {401000, 5001000};
        ConvertUTMtoLatLon(&c, UTMZone, (int)s_lUTMZoneHemisphere);
        p.dblLatitude = c.y;
        p.dblLongitude = c.x;
        p.dblScale = 5;
        p.bIsNorthUp = 1;
        p.iWantDepthColors = 1;
        std::vector<U8> pixels(500 * 500);
        ClBitmap bitmap = {500, 500, pixels.data()};
        ClRenderChart(instance, &p, &bitmap, nullptr, nullptr);
        ClPalette* palette = nullptr;
        ClGetChartPalette(instance, &palette);
        int count = 0;
        for (U8 v : pixels) {
            // Rendered pixels are palette indices, so the comparison has to go through the
            // palette. A colour can meet one of the two conditions at most, so no pixel counts
            // twice.
            const ClColor& k = palette->colors[v];
            count += k.ucRed == 255 && k.ucGreen == 0 && k.ucBlue == 0;
            count += k.ucRed == 0 && k.ucGreen == 255 && k.ucBlue == 0;
        }
        return count;
    };
    EXPECT_GT(selected(), 200) << "the shore drawn in the selection colours";
    QMKTorvaneClear(r.q);
    EXPECT_EQ(TorvaneCreateSelectionImage, nullptr);
    // Zero here also proves that the plain chart contains neither colour, so the count above came
    // from the selection alone.
    EXPECT_EQ(selected(), 0);
}

// lakecard track against the generator's shore polygon (python3-shapely) through GeographicLib's
// TransverseMercatorProj, and the contour lakecard render --select-contour draws against the shore
// of the plain render: ftc_reference.py.
TEST(FollowTheContourTools, TracksAgreeWithTheShorePolygon) {
    if (!tessix_test::haveProgram(kPython) || !tessix_test::haveProgram("/usr/bin/TransverseMercatorProj"))
        GTEST_SKIP() << "python3 or GeographicLib's tools are not installed";
    TempDir dir;
    std::string out;
    const int status = tessix_test::runProgram(
        {kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/lakechart/ftc_reference.py", LAKECARD_BIN,
         std::string(TESSIX_SOURCE_DIR) + "/tools/lakecard_gen/lakecard_gen.py", dir.path()},
        "", &out);
    EXPECT_EQ(status, 0) << out;
    // The exit status alone would not tell whether all four comparisons ran.
    EXPECT_NE(out.find("4 passed, 0 failed"), std::string::npos) << out;
}

// --- Highlight of a followed contour in one tile --------------------------------------------------

TEST(ContourHighlight, StateFourDrawsOnlyWithHighlight) {
    LakeHeap heap;
    for (int highlight : {0, 1}) {
        Tile tile(32);
        // 28 contour pixels, columns 2 to 29.
        for (int x = 2; x < 30; x++) tile.set(x, 10);
        // Items are in 1/64 m. The tile starts at 0 with 1 m a pixel, so these are pixels (4, 10)
        // and (20, 10).
        std::vector<CL_POINT> items = {{4 * 64, 10 * 64}, {20 * 64, 10 * 64}};
        TorvaneRequest q{};
        q.iCommand = 4;
        q.bHighlight = highlight;
        q.contourColour = tile.t.palette[1];
        q.selectionColour = {1, 2, 3, 0};
        q.pItems = items.data();
        q.nItems = 2;
        q.iItemCapacity = 2;
        ProcessTorvaneCrossingPoints(&q, &tile.t);
        int drawn = 0, contour = 0;
        for (U8 v : tile.pixels) {
            drawn += v == 2;
            contour += v == 1;
        }
        if (!highlight) {
            EXPECT_EQ(drawn, 0);
            EXPECT_EQ(contour, 28);
            continue;
        }
        // The selection colour is put into the tile's first free entry, 2, and its third byte is
        // red.
        EXPECT_EQ(tile.t.palette[2].rgbRed, 3);
        // Wide points of width 5 at both items, the contour from the first item on.
        EXPECT_EQ(tile.at(4, 15), 2);
        EXPECT_EQ(tile.at(20, 5), 2);
        EXPECT_EQ(tile.at(28, 10), 2);
        EXPECT_EQ(tile.at(28, 11), 0);
        EXPECT_LE(contour, 2) << "the walk went one way along the line";
    }
}

TEST(ContourHighlight, ClearForgetsTheSelection) {
    LakeHeap heap;
    // Taken from the chart heap because QMKTorvaneClear releases the request itself. It is zeroed
    // so that it holds no pointers to other blocks.
    TorvaneRequest* q = static_cast<TorvaneRequest*>(cl_malloc(sizeof(TorvaneRequest)));
    memset(q, 0, sizeof *q);
    // Returns the same request and does not make a new one. Red is in bits 16 to 23 of the colour
    // value.
    EXPECT_EQ(QMKTorvaneEnableSelectedContourHighlight(q, 0x00FF0000, 3), q);
    EXPECT_EQ(TorvaneCreateSelectionImage, q);
    EXPECT_EQ(q->iCommand, 4);
    EXPECT_EQ(q->selectionColour.rgbRed, 0xFF);
    QMKTorvaneClear(q);
    EXPECT_EQ(TorvaneCreateSelectionImage, nullptr);
    QMKTorvaneClear(nullptr);
    EXPECT_EQ(QMKTorvaneEnableSelectionImage(nullptr, nullptr, 0, 0), 0);
}

// --- Track line operations ----------------------------------------------------------------------

struct Line {
    // Declared before the array so that it exists when the constructor allocates, and still exists
    // when the destructor frees.
    LakeHeap heap;
    DPOINT* points = nullptr;
    int count = 0;
    explicit Line(const std::vector<DPOINT>& p) {
        // The operations under test may replace this array through &points, so it has to come from
        // the chart heap. An empty line still gets room for one point, which gives it a valid
        // block.
        points = static_cast<DPOINT*>(cl_malloc(sizeof(DPOINT) * (p.size() ? p.size() : 1)));
        if (!p.empty()) memcpy(points, p.data(), sizeof(DPOINT) * p.size());
        count = (int)p.size();
    }
    ~Line() {
        if (points) cl_free(points);
    }
    // Uses count, so a test has to store the count an operation returns before it calls this.
    std::vector<DPOINT> get() const { return std::vector<DPOINT>(points, points + count); }
};

void expectPoints(const std::vector<DPOINT>& got, const std::vector<DPOINT>& want, const char* name) {
    // Stops this helper before it reads past the shorter list. The calling test goes on, since an
    // ASSERT leaves just the function it stands in.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << name << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << name << " point " << i;
    }
}

TEST(TrackLine, Offsets) {
    // 5 m along a diagonal, about 3.54 in x and in y.
    const double c = 5 * M_SQRT1_2;
    struct Case {
        const char* name;
        std::vector<DPOINT> contour;
        double offset;
        int window, smoothing;
        std::vector<DPOINT> want;
    };
    // Positive offsets lie to the right, so a line going east moves to y = -10. At a left turn the
    // right side is the outside: (100, -5), (103.54, -3.54) and (105, 0) go round the corner at 5
    // m from it. On the inside a single point at (96.46, 3.54), also 5 m from the corner, takes
    // the place of both ends.
    const Case cases[] = {
        {"straight +10 m, no points at the vertices", {{0, 0}, {100, 0}, {200, 0}}, 10, 0, 0,
         {{0, -10}, {100, -10}, {200, -10}}},
        {"left turn +5 m: a rounded corner outside", {{0, 0}, {100, 0}, {100, 100}}, 5, 0, 0,
         {{0, -5}, {100, -5}, {100 + c, -c}, {105, 0}, {105, 100}}},
        {"left turn -5 m: one point on the bisector inside", {{0, 0}, {100, 0}, {100, 100}}, -5, 0, 0,
         {{0, 5}, {100 - c, c}, {95, 100}}},
        {"offset 0 copies, whatever the window and smoothing", {{0, 0}, {3, 1}, {5, 7}, {9, 9}}, 0, 5, 2,
         {{0, 0}, {3, 1}, {5, 7}, {9, 9}}},
        {"one point stays", {{7, 8}}, 10, 5, 2, {{7, 8}}},
    };
    for (const Case& k : cases) {
        LakeHeap heap;
        TorvaneRequest q{};
        q.pPoints = k.contour.empty() ? nullptr : const_cast<DPOINT*>(k.contour.data());
        q.nPoints = (int)k.contour.size();
        q.dblOffset = k.offset;
        q.iKnotWindow = k.window;
        q.iSmoothing = k.smoothing;
        const int n = OffsetTrackPoints(&q);
        EXPECT_EQ(n, (int)k.want.size()) << k.name;
        expectPoints(std::vector<DPOINT>(q.pOffsetPoints, q.pOffsetPoints + q.nOffsetPoints), k.want, k.name);
        // The offset points are a block of their own, apart from the contour, and the caller frees
        // them.
        cl_free(q.pOffsetPoints);
    }
    TorvaneRequest none{};
    // A leftover count that has to be reset when there are no points to work on.
    none.nTrackPoints = 9;
    OffsetTrackPoints(&none);
    EXPECT_EQ(none.nTrackPoints, 0);
}

bool segmentsCross(const DPOINT& a, const DPOINT& b, const DPOINT& c, const DPOINT& d) {
    const auto side = [](const DPOINT& p, const DPOINT& q, const DPOINT& r) {
        // Twice the signed area of the triangle p, q, r: positive when r lies to the left of the
        // way from p to q, and 0 when the three are in line.
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    // Each segment must have the ends of the other on opposite sides. For (0, 0) to (10, 0) and
    // (5, -5) to (5, 5) the sides are -50 and 50, with a negative product. Segments that merely
    // touch give 0 and do not count as crossing.
    return side(a, b, c) * side(a, b, d) < -1e-9 && side(c, d, a) * side(c, d, b) < -1e-9;
}

TEST(TrackLine, KnotsRemoved) {
    // The third and fourth segments loop back across the second.
    const std::vector<DPOINT> loop = {{0, 0}, {10, 0}, {20, 0}, {16, 4}, {14, -4}, {30, -4}};
    {
        Line line(loop);
        // The way from (16, 4) to (14, -4) meets y = 0 at x = 15, inside the second segment. The
        // points (20, 0) and (16, 4) between the two segments drop out and (15, 0) takes their
        // place, so six points become five.
        line.count = RemoveKnots(line.count, &line.points, 5, 5);
        const std::vector<DPOINT> got = line.get();
        expectPoints(got, {{0, 0}, {10, 0}, {15, 0}, {14, -4}, {30, -4}}, "loop cut at the crossing");
        for (size_t i = 0; i + 1 < got.size(); i++)
            for (size_t j = i + 2; j + 1 < got.size(); j++)
                EXPECT_FALSE(segmentsCross(got[i], got[i + 1], got[j], got[j + 1])) << i << " " << j;
    }
    struct Case {
        const char* name;
        int points, window;
    };
    for (const Case& c : {Case{"three points", 3, 5}, Case{"window 2", 6, 2}, Case{"window 0", 6, 0}}) {
        std::vector<DPOINT> p(loop.begin(), loop.begin() + c.points);
        Line line(p);
        // With these sizes there is nothing to do, and the array itself must stay in place, not
        // just its values.
        DPOINT* before = line.points;
        EXPECT_EQ(RemoveKnots(line.count, &line.points, 5, c.window), c.points) << c.name;
        EXPECT_EQ(line.points, before) << c.name;
    }
}

TEST(TrackLine, Smoothing) {
    const std::vector<DPOINT> five = {{0, 0}, {10, 5}, {20, -5}, {30, 10}, {40, 0}};
    struct Case {
        const char* name;
        std::vector<DPOINT> in;
        int level;
        std::vector<DPOINT> want;
    };
    // Level 2 averages five points where there are two neighbours on both sides, and three points
    // elsewhere: the middle y is (0 + 5 - 5 + 10 + 0) / 5 = 2, the one after it (-5 + 10 + 0) / 3.
    // The ends never move. The means use the original values: at level 1 the middle is (5 - 5 +
    // 10) / 3 and not built on the smoothed 0 before it.
    const Case cases[] = {
        {"two points, level 1", {{0, 0}, {10, 10}}, 1, {{0, 0}, {10, 10}}},
        {"two points, level 2", {{0, 0}, {10, 10}}, 2, {{0, 0}, {10, 10}}},
        {"five points, level 2", five, 2, {{0, 0}, {10, 0}, {20, 2}, {30, 5.0 / 3}, {40, 0}}},
        {"five points, level 1", five, 1, {{0, 0}, {10, 0}, {20, 10.0 / 3}, {30, 5.0 / 3}, {40, 0}}},
        {"five points, level 0", five, 0, five},
        {"negative level as 1", {{0, 0}, {3, 3}, {6, 0}}, -1, {{0, 0}, {3, 1}, {6, 0}}},
        {"four points, level 2: three-point means", {{0, 0}, {3, 3}, {6, 0}, {9, 3}}, 2,
         {{0, 0}, {3, 1}, {6, 2}, {9, 3}}},
    };
    for (const Case& c : cases) {
        Line line(c.in);
        EXPECT_EQ(SmoothTrackLine(line.count, &line.points, c.level), line.count) << c.name;
        expectPoints(line.get(), c.want, c.name);
    }
}

TEST(TrackLine, Resampling) {
    std::vector<DPOINT> eleven;
    for (int i = 0; i <= 10; i++) eleven.push_back({10.0 * i, 0});
    struct Case {
        const char* name;
        std::vector<DPOINT> in;
        int n;
        std::vector<DPOINT> want;
    };
    // The step is the line's length divided by the number of points wanted, and the last point is
    // always the old end. 100 m in ten gives steps of 10 up to 80 and then 100; 50 m in five gives
    // 0, 10, 20, 30 and 50. The bend is 60 m long, so its second point is at 20 m. A line without
    // length has no step and comes back with its three points.
    const Case cases[] = {
        {"eleven points to ten", eleven, 10,
         {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}, {80, 0}, {100, 0}}},
        {"two points to five", {{0, 0}, {0, 50}}, 5, {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {0, 50}}},
        {"a bend, chord spacing", {{0, 0}, {30, 0}, {30, 30}}, 3, {{0, 0}, {20, 0}, {30, 30}}},
        {"coincident points stay", {{5, 5}, {5, 5}, {5, 5}}, 10, {{5, 5}, {5, 5}, {5, 5}}},
    };
    for (const Case& c : cases) {
        Line line(c.in);
        // The call may replace the array and change its length, so the count is stored before the
        // points are read.
        line.count = ReSampleToOriginalSpacing(line.count, &line.points, c.n);
        expectPoints(line.get(), c.want, c.name);
    }
    Line empty({});
    EXPECT_EQ(ReSampleToOriginalSpacing(0, &empty.points, 5), 0);
}

TEST(TrackLine, Intersections) {
    struct Case {
        const char* name;
        DPOINT a1, a2, b1, b2;
        int crosses;
        DPOINT at;
    };
    const Case cases[] = {
        {"vertical crossing at the vertical line's x", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 1, {5, 0}},
        {"first one vertical", {5, -5}, {5, 5}, {0, 0}, {10, 0}, 1, {5, 0}},
        {"oblique", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
        {"lines meet beyond a segment", {0, 0}, {10, 0}, {15, -5}, {15, 5}, 0, {0, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, {0, 0}},
        {"antiparallel", {0, 0}, {10, 0}, {10, 1}, {0, 1}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // A start value that is not one of the expected crossings.
        DPOINT x = {-1, -1};
        // Each line is passed with its azimuth as well as its ends. Parallel lines have equal
        // azimuths and antiparallel ones differ by 180 degrees; neither pair may report a
        // crossing.
        EXPECT_EQ(IntersectLines(c.a1, c.a2, getazmd(&c.a1, &c.a2), c.b1, c.b2, getazmd(&c.b1, &c.b2), &x), c.crosses)
            << c.name;
        if (c.crosses) {
            EXPECT_NEAR(x.x, c.at.x, 1e-6) << c.name;
            EXPECT_NEAR(x.y, c.at.y, 1e-6) << c.name;
        }
    }
}

// IntersectLines against python3-shapely's intersection of the same segments: random ones, some
// of them vertical or horizontal.
TEST(TrackLineReference, IntersectionsAgreeWithShapely) {
    if (!haveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
    // A fixed start gives the same segments in each run, so a failing pair number can be found
    // again. Unsigned arithmetic wraps round without being undefined.
    unsigned seed = 12345;
    const auto random = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat quickly, so they are dropped. The result runs
        // from 0 to 99.999 in steps of 0.001, which the three decimals in the request lines
        // reproduce.
        return (double)((seed >> 8) % 100000) / 1000.0;
    };
    struct Pair {
        DPOINT a1, a2, b1, b2;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 600; i++) {
        Pair p = {{random(), random()}, {random(), random()}, {random(), random()}, {random(), random()}};
        // Of every five pairs one gets a vertical first segment, one a vertical second and one a
        // horizontal second; the other two stay as drawn.
        if (i % 5 == 1) p.a2.x = p.a1.x;
        if (i % 5 == 2) p.b2.x = p.b1.x;
        if (i % 5 == 3) p.b2.y = p.b1.y;
        pairs.push_back(p);
    }
    std::string requests;
    char line[256];
    for (const Pair& p : pairs) {
        snprintf(line, sizeof line, "cross %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", p.a1.x, p.a1.y, p.a2.x,
                 p.a2.y, p.b1.x, p.b1.y, p.b2.x, p.b2.y);
        requests += line;
    }
    const std::vector<std::string> answers = shapely(requests);
    ASSERT_EQ(answers.size(), pairs.size());
    int crossings = 0;
    for (size_t i = 0; i < pairs.size(); i++) {
        const Pair& p = pairs[i];
        double x = 0, y = 0;
        // A crossing is answered as 1 and its coordinates. Any other answer fails to match and
        // counts as no crossing.
        const bool crosses = sscanf(answers[i].c_str(), "1 %lf %lf", &x, &y) == 2;
        // A crossing at an end point may fall either way.
        bool nearEnd = false;
        for (const DPOINT& e : {p.a1, p.a2, p.b1, p.b2}) nearEnd = nearEnd || hypot(x - e.x, y - e.y) < 1e-4;
        if (crosses && nearEnd) continue;
        DPOINT X = {-1, -1};
        const int got =
            IntersectLines(p.a1, p.a2, getazmd(&p.a1, &p.a2), p.b1, p.b2, getazmd(&p.b1, &p.b2), &X);
        EXPECT_EQ(got, crosses ? 1 : 0) << "pair " << i << ": " << answers[i];
        if (crosses && got) {
            crossings++;
            EXPECT_NEAR(X.x, x, 1e-6) << "pair " << i;
            EXPECT_NEAR(X.y, y, 1e-6) << "pair " << i;
        }
    }
    // Makes sure that the loop compared enough real crossings and did not skip most of them.
    EXPECT_GT(crossings, 50);
}

// Offsets against python3-shapely's parallel_offset of the contour: away from its corners every
// offset point lies on shapely's curve, |d| from the contour and on the side of d's sign.
TEST(TrackLineReference, OffsetsOnShapelysOffsetCurve) {
    if (!haveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
    // A meander of straight runs of 10 m steps, headings in degrees and step counts, with turns of
    // 50 to 90 degrees both ways.
    const std::vector<std::pair<double, int>> runs = {{0, 15},   {60, 12}, {0, 12},
                                                      {-50, 15}, {10, 12}, {100, 12}};
    std::vector<DPOINT> contour = {{1000, 2000}};
    std::vector<DPOINT> corners;
    for (const auto& run : runs) {
        // Holds the start and each turn. The end of the last run is not in the list.
        corners.push_back(contour.back());
        for (int k = 0; k < run.second; k++) {
            const DPOINT& p = contour.back();
            contour.push_back(
                {p.x + 10 * cos(run.first * M_PI / 180), p.y + 10 * sin(run.first * M_PI / 180)});
        }
    }
    struct Case {
        double offset;
        int window;
    };
    for (const Case& c : {Case{12, 0}, Case{-12, 0}, Case{5, 0}, Case{-5, 6}, Case{12, 6}}) {
        LakeHeap heap;
        TorvaneRequest q{};
        q.pPoints = contour.data();
        q.nPoints = (int)contour.size();
        q.dblOffset = c.offset;
        q.iKnotWindow = c.window;
        const int n = OffsetTrackPoints(&q);
        ASSERT_GT(n, 10);
        std::vector<DPOINT> away;
        for (int i = 0; i < n; i++) {
            const DPOINT& p = q.pOffsetPoints[i];
            double nearest = 1e9;
            for (const DPOINT& k : corners) nearest = std::min(nearest, hypot(p.x - k.x, p.y - k.y));
            // Near a turn the offset line is built from a few points and may differ from the
            // reference curve. For 12 m the points within 30 m of a corner are left out, for 5 m
            // those within 12.5 m.
            if (nearest > 2.5 * fabs(c.offset)) away.push_back(p);
        }
        cl_free(q.pOffsetPoints);
        // One request line: the offset, the number of contour points and their coordinates, then
        // the number of points to check and theirs.
        std::string request = "offset " + std::to_string(c.offset) + " " + std::to_string(contour.size());
        char number[64];
        for (const DPOINT& p : contour) {
            snprintf(number, sizeof number, " %.6f %.6f", p.x, p.y);
            request += number;
        }
        request += " " + std::to_string(away.size());
        for (const DPOINT& p : away) {
            snprintf(number, sizeof number, " %.6f %.6f", p.x, p.y);
            request += number;
        }
        const std::vector<std::string> answers = shapely(request + "\n");
        ASSERT_EQ(answers.size(), 1u) << c.offset;
        std::vector<double> v;
        const char* at = answers[0].c_str();
        char* end = nullptr;
        // strtod leaves end at its start when no number follows, and that ends the loop.
        for (double d = strtod(at, &end); end != at; d = strtod(at, &end)) {
            v.push_back(d);
            at = end;
        }
        ASSERT_EQ(v.size(), 3 * away.size()) << c.offset;
        EXPECT_GT(away.size(), 20u) << c.offset;
        // Three numbers answer each point: its distance from the reference curve, its distance
        // from the contour, and its side as 1 or -1.
        for (size_t i = 0; i < away.size(); i++) {
            EXPECT_LT(v[3 * i], 1e-3) << c.offset << " point " << i << " off shapely's curve";
            EXPECT_NEAR(v[3 * i + 1], fabs(c.offset), 1e-3) << c.offset << " point " << i;
            EXPECT_EQ(v[3 * i + 2], c.offset > 0 ? 1 : -1) << c.offset << " point " << i;
        }
    }
}

// With the heap exhausted every track line operation leaves its input as it was.
TEST(TrackLine, ExhaustedHeapKeepsTheInput) {
    // A small heap, so that the loop below fills it with few blocks.
    LakeHeap heap{1u << 20};
    std::vector<DPOINT> zigzag;
    for (int i = 0; i < 40; i++) zigzag.push_back({10.0 * i, i % 2 ? 8.0 : 0.0});
    Line line(zigzag);
    DPOINT* const before = line.points;
    std::vector<void*> taken;
    // Takes blocks of 64 KiB until that fails, then halves the size down to 8 bytes, so that the
    // small gaps are used up too.
    for (size_t size = 1u << 16; size >= 8; size /= 2)
        while (void* p = cl_malloc(size)) taken.push_back(p);
    // Without memory these two return the old count, but the resampling returns 0 with the array
    // untouched. The results are therefore not stored in line.count, which still has to be 40 for
    // the comparison below.
    EXPECT_EQ(RemoveKnots(line.count, &line.points, 5, 5), 40);
    EXPECT_EQ(SmoothTrackLine(line.count, &line.points, 2), 40);
    EXPECT_EQ(ReSampleToOriginalSpacing(line.count, &line.points, 20), 0);
    EXPECT_EQ(line.points, before);
    expectPoints(line.get(), zigzag, "the input");
    TorvaneRequest q{};
    q.pPoints = zigzag.data();
    q.nPoints = 40;
    q.dblOffset = 5;
    q.iKnotWindow = 5;
    q.iSmoothing = 2;
    EXPECT_EQ(OffsetTrackPoints(&q), 0);
    // No offset line may be left behind half-built: the count is 0 and the pointer null.
    EXPECT_EQ(q.pOffsetPoints, nullptr);
    // Returned before line frees its points and the heap itself ends.
    for (void* p : taken) cl_free(p);
}

}  // namespace

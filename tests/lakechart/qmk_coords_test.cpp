/*
 * Checks the integer arithmetic behind chart positions: fixed-point angles and roots, grid cells,
 * bounds, and the conversions between world, tile and image points. The grid and frame functions
 * read globals, so LakeGrid loads a card and selects a level before asking for cells, while
 * LakeFrame fills the image frame and a tile by hand. The cases sit where rounding or an edge
 * decides the result.
 */
#include "lakechart/qmk_coords.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "lakechart/qmk_setup.h"

namespace {

TEST(LakeFixedPoint, SineCosineAndAngles) {
    // 1608 units make a full turn and 256 stands for 1.0. The table has 512 steps a turn, about
    // 3.14 units each, and angles round down to a step: 401 lands on entry 127, giving 255 and 3.
    const struct {
        int angle, sin, cos;
    } cases[] = {{0, 0, 256},    {402, 256, 0},   {401, 255, 3}, {804, 0, -256}, {1206, -256, 0},
                 {1608, 0, 256}, {-402, -256, 0}, {-1, -3, 255}, {201, 181, 181}};
    for (const auto& c : cases) {
        EXPECT_EQ(FxSin(c.angle), c.sin) << c.angle;
        EXPECT_EQ(FxCos(c.angle), c.cos) << c.angle;
    }
    EXPECT_EQ(m_sinTable[127], 255) << "just beside pi/2 the table stays below 256";
    EXPECT_EQ(m_sinTable[128], 256);
    EXPECT_EQ(m_sinTable[384], -256);
    // Angles come out in whole table steps: 1 degree is 1.42 steps, cut to 1, so 3 units; 359
    // degrees are step 510, hence 1601.
    const struct {
        int degrees, units;
    } angles[] = {{90, 402}, {180, 804}, {45, 201}, {1, 3}, {-90, -402}, {360, 1608}, {359, 1601}};
    for (const auto& a : angles) EXPECT_EQ(FxAngleFromDegrees(a.degrees), a.units) << a.degrees;
}

TEST(LakeFixedPoint, SquareRoot) {
    EXPECT_EQ(FxSqrt((800 * 800 + 480 * 480) * 256) >> 8, 932u) << "the work bitmap of an 800 x 480 output";
    // Argument and result carry 8 fraction bits, 1024 (4.0) giving 512 (2.0). The root is whole
    // before it is multiplied by 16: 255 gives 15 x 16.
    const struct {
        unsigned v, root;
    } cases[] = {{0, 0}, {256, 256}, {1024, 512}, {255, 240}, {0xFFFFFFFFu, 65535u * 16}};
    for (const auto& c : cases) EXPECT_EQ(FxSqrt(c.v), c.root) << c.v;
}

class LakeGrid : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    tessix_test::LakeHeap heap;
    void SetUp() override {
        ASSERT_EQ(
            QMKToZvlInit(tessix_test::writeLakeCard(dir.file("Tkmark"), tessix_test::LakeCard()).c_str()),
            15);
    }
};

// Levels of 40, 10 and 2.5 metres per pixel.
TEST_F(LakeGrid, ScaleLookUps) {
    // The index names the first level no coarser than the scale, or else the finest. The adjusted
    // scale is the nearer level, with the midpoint 25 going to the finer 10; above 40 it is kept.
    const struct {
        double scale;
        int index;
        double adjusted;
    } cases[] = {{50, 0, 50}, {40, 0, 40},    {39.9, 1, 40}, {25, 1, 10},   {25.5, 1, 40}, {10, 1, 10},
                 {9, 2, 10},  {6.25, 2, 2.5}, {6.3, 2, 10},  {2.5, 2, 2.5}, {1, 2, 2.5}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetClosestScaleIndex(c.scale), c.index) << c.scale;
        EXPECT_DOUBLE_EQ(AdjustToClosestScale(c.scale), c.adjusted) << c.scale;
    }
}

// Level 1: 8 x 8 cells of 2500 m from (400000, 5000000).
TEST_F(LakeGrid, CellsOfAPoint) {
    SetGridVals(1);
    // A cell number is row x 8 + column. Division cuts toward zero, so 399999 is still column 0,
    // while 397000 is column -1: -1 in row 0, but 8 - 1 = 7 in row 1.
    const struct {
        int x, y, cell;
    } cases[] = {{400000, 5000000, 0},  {402499, 5000000, 0},  {402500, 5000000, 1},  {400000, 5002500, 8},
                 {419999, 5019999, 63}, {420000, 5000000, -1}, {400000, 5020000, -1}, {399999, 5000000, 0},
                 {397000, 5000000, -1}, {397000, 5002500, 7}};
    for (const auto& c : cases) {
        const CL_POINT p = {c.x, c.y};
        EXPECT_EQ(GridCellID(&p), c.cell) << c.x << " " << c.y << ": west of the grid only integer division";
    }
    // GridCellID puts this same point in cell 8, row 1, so the two functions differ on a northern
    // edge.
    const CL_POINT onEdge = {400000, 5002500};
    EXPECT_EQ(GridCellRow(&onEdge), 0) << "a northern edge belongs to the row below";
    MNMXCORL r;
    ASSERT_TRUE(GetGridBounds(19, &r));
    EXPECT_EQ(r.xmn, 407500);
    EXPECT_EQ(r.ymn, 5005000);
    EXPECT_EQ(r.xmx, 410000);
    EXPECT_EQ(r.ymx, 5007500);
    CL_POINT corner;
    GetGridPoint(&corner, 19);
    EXPECT_EQ(corner.x, 407500);
    EXPECT_EQ(corner.y, 5005000);
    SetGridVals(7);  // no such level
    EXPECT_FALSE(GetGridBounds(19, &r));
    GetGridPoint(&corner, 19);
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(GridCellID(&onEdge), -1);
}

TEST_F(LakeGrid, FiltersFollowTheScale) {
    // SetGridVals computes both filters from MetersPerPixel, so the scale must be set first: 300
    // and 48 pixels give 750 and 120 m at 2.5.
    MetersPerPixel = 2.5;
    SetGridVals(2);
    EXPECT_EQ(SameDepthFilter, 750);
    EXPECT_EQ(DiffDepthFilter, 120);
    MetersPerPixel = 0.75;
    SetGridVals(2);
    EXPECT_EQ(SameDepthFilter, 225);
    EXPECT_EQ(DiffDepthFilter, 36);
}

TEST(LakeBounds, InclusiveTests) {
    const MNMXCORL a = {0, 0, 10, 10};
    // Mode 0 asks whether a lies within b, mode 1 whether they share a point, edges included; mode
    // 2 accepts even disjoint boxes.
    const struct {
        MNMXCORL b;
        bool inside, overlap;
    } cases[] = {{{-5, -5, 20, 20}, true, true},  {{0, 0, 10, 10}, true, true},
                 {{10, 0, 20, 10}, false, true},  {{0, 10, 10, 20}, false, true},
                 {{11, 0, 20, 10}, false, false}, {{2, 2, 8, 8}, false, true},
                 {{-9, 11, -1, 20}, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(BoundsInBound(&a, &c.b, 0), c.inside) << c.b.xmn << "," << c.b.ymn;
        EXPECT_EQ(BoundsInBound(&a, &c.b, 1), c.overlap) << c.b.xmn << "," << c.b.ymn;
        EXPECT_TRUE(BoundsInBound(&a, &c.b, 2));
    }
    EXPECT_TRUE(PointInBound(10, 0, &a));
    EXPECT_FALSE(PointInBound(11, 0, &a));
    MNMXCORL grown = a;
    InflateMnMxL(&grown, 3);
    EXPECT_EQ(grown.xmn, -3);
    EXPECT_EQ(grown.ymx, 13);
}

// The image frame of a 200 x 100 image centred on (500000, 5000000) at 2.5 m per pixel, and a
// 256-pixel tile of 640 m from (499000, 4999000).
class LakeFrame : public ::testing::Test {
protected:
    QMKImageTile tile{};
    void SetUp() override {
        ZvlImageCenter = {100, 50};
        ZvlImageCenterWorld = {500000, 5000000};
        MetersPerPixel = 2.5;
        MetersPerPixel_100000 = 250000;
        ZvlImageBounds = {499750, 4999875, 500250, 5000125};
        tile.TileWidth = tile.TileHeight = 256;
        tile.xmn = 499000;
        tile.ymn = 4999000;
        tile.xmx = 499640;
        tile.ymx = 4999640;
        tile.xmn64 = tile.xmn * 64;
        tile.ymn64 = tile.ymn * 64;
        tile.xmx64 = tile.xmx * 64;
        tile.ymx64 = tile.ymx * 64;
    }
};

TEST_F(LakeFrame, WorldAndImagePointsTruncate) {
    // Offsets from the centre are cut toward zero, so a metre either way stays on pixel 100. Image
    // rows grow southward: 10 m north is 4 rows less, 46.
    const struct {
        int x, y, px, py;
    } cases[] = {{500000, 5000000, 100, 50}, {500001, 4999999, 100, 50}, {499999, 5000001, 100, 50},
                 {499990, 5000010, 96, 46},  {500012, 4999988, 104, 54}, {499000, 5000000, -300, 50}};
    for (const auto& c : cases) {
        CL_POINT p;
        WorldPointToImagePoint(&p, c.x, c.y);
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
    DPOINT w;
    ScreenPointToWorldPoint(&w, 96, 46);
    EXPECT_DOUBLE_EQ(w.x, 499990);
    EXPECT_DOUBLE_EQ(w.y, 5000010);
}

TEST_F(LakeFrame, TilePoints) {
    // These tile pixels count from the south-west corner: 128 x 2.5 = 320 m, 680 m short of the
    // centre on both axes.
    CL_POINT p;
    TilePointToImagePoint2(&p, 128, 128, &tile);  // (499320, 4999320): 272 m south, 680 m west
    EXPECT_EQ(p.x, 100 - 272);
    EXPECT_EQ(p.y, 50 + 272);
    TilePointToImagePoint2(&p, 0.5, 0, &tile);  // -399.5 pixels from the centre: away from zero
    EXPECT_EQ(p.x, 100 - 400);
    // The centimetre form truncates each division: -72.32 and 471.68 pixels.
    TilePointToImagePoint(&p, 12800, 12800, &tile);
    EXPECT_EQ(p.x, 100 - 72);
    EXPECT_EQ(p.y, 50 + 471);

    // Ten-thousandths of the tile's side, y from the north edge: 5000 is 320 m east, 2500 is 160 m
    // below 4999640.
    TilePointToWorldPoint(&p, 5000, 2500, &tile);
    EXPECT_EQ(p.x, 499320);
    EXPECT_EQ(p.y, 4999480);
    DPOINT w;
    TilePointToWorldPoint2(&w, 1, 255, &tile);
    EXPECT_DOUBLE_EQ(w.x, 499002.5);
    EXPECT_DOUBLE_EQ(w.y, 4999637.5);
    TilePointToWorldPoint64(&p, 0.5, 1, &tile);
    EXPECT_EQ(p.x, 499000 * 64 + 80);
    EXPECT_EQ(p.y, 4999000 * 64 + 160);
    // In 64ths of a metre a pixel is 160 units, so 159 is still pixel 0.
    WorldPoint64ToTilePoint(&p, 499000 * 64 + 159, 4999000 * 64 + 160, &tile);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 1);
    WorldPointToTilePoint(&p, 499002.49, 4999639.99, &tile);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 255);
    EXPECT_FALSE(TilePointOnScreen(0, 0, &tile));
    tile.xmn = 499750;
    tile.ymn = 4999875;
    EXPECT_TRUE(TilePointOnScreen(0, 0, &tile)) << "bounds are inclusive";
}

TEST_F(LakeFrame, PaletteIndexOfAColour) {
    // nConvert limits the search to entries 0 to 2; of the equal entries the lower index wins.
    tile.nConvert = 3;
    tile.palette[0] = {1, 2, 3, 0};
    tile.palette[1] = {30, 20, 10, 0};
    tile.palette[2] = {30, 20, 10, 0};
    tile.palette[3] = {7, 7, 7, 0};
    EXPECT_EQ(GetPaletteIndexForColor(0x0A141E, &tile), 1) << "the lowest byte is compared with blue";
    EXPECT_EQ(GetPaletteIndexForColor(0x1E140A, &tile), -1);
    EXPECT_EQ(GetPaletteIndexForColor(0x070707, &tile), -1) << "beyond the converted entries";
}

}  // namespace

// Tile files: the sub-file bounds, the grid walk through the index and chains, the two-stage
// decompression, fetches by cell number and their cache, and damaged files.

#include "lakechart/qmk_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"

using tessix_test::LakeCard;
using tessix_test::LakeHeap;
using tessix_test::LakeTileRecord;
using tessix_test::putLE32;
using tessix_test::TempDir;

namespace {

constexpr int kTile = 16;

// The image of a tile whose pixels all hold the cell number (mod 200); side pixels a side.
std::vector<U8> tileImage(int cell, int side = kTile) {
    std::vector<std::vector<U8>> colours;
    for (int i = 0; i < 256; i++) colours.push_back({(U8)i, (U8)i, (U8)i});
    return tessix_test::lakeBmp(side, side, std::vector<U8>((size_t)side * side, (U8)(cell % 200)), colours,
                                256);
}

std::vector<LakeTileRecord> records(const std::vector<int>& cells) {
    std::vector<LakeTileRecord> r;
    for (int c : cells) r.push_back({c, tessix_test::lakeTilePack(tileImage(c))});
    return r;
}

std::vector<U8> bounds(const std::vector<MNMXCORL>& rects) {
    std::vector<U8> b(rects.size() * 16);
    for (size_t i = 0; i < rects.size(); i++) {
        putLE32(b, i * 16, rects[i].xmn);
        putLE32(b, i * 16 + 4, rects[i].ymn);
        putLE32(b, i * 16 + 8, rects[i].xmx);
        putLE32(b, i * 16 + 12, rects[i].ymx);
    }
    return b;
}

// The default card: level 1 is file 2, 8 x 8 cells of 2500 m from (400000, 5000000), 10 m/pixel.
class TileFiles : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    std::string folder;
    void SetUp() override {
        LakeCard card;
        folder = tessix_test::writeLakeCard(dir.file("Tkmark"), card);
        ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
        write("QM2X.bin", bounds({{400000, 5000000, 420000, 5020000}}));
    }
    void write(const std::string& name, const std::vector<U8>& bytes) {
        ASSERT_TRUE(tessix_test::writeBytes(folder + name, bytes));
        ClearReadBuffer(0, -1);  // a card's files never change while it is open
    }
    // The image bounds a render at (E, N) of w x h pixels sets.
    void frame(int E, int N, int w, int h, double scale) {
        const int hx = (int)(w * 0.5 * scale), hy = (int)(h * 0.5 * scale);
        ZvlImageBounds = {E - 1 - hx, N - 1 - hy, E + hx + 1, N + hy + 1};
    }
    // The cells the walk of level 1, letter A finds; err gets the decompression flag.
    std::vector<int> walk(int E, int N, int w, int h, double scale, int* err = nullptr, int level = 1) {
        frame(E, N, w, h, scale);
        std::vector<int> cells;
        CL_POINT p;
        int error = 0;
        if (GetQMKImageInit(w, h, E, N, scale, level, 'A', 0, 1, 1, 0, 0, &p)) {
            while (QMKImageTile* t = GetQMKImageTile(&p, level, nullptr, &error)) {
                cells.push_back(t->cell);
                EXPECT_EQ(t->pixels[0], t->cell % 200);
                EXPECT_EQ(t->nConvert, t->cell % 200 + 3);
                cl_free(t);
                if (cells.size() > 100) break;
            }
        }
        GetQMKImageTerminate();
        if (err) *err = error;
        return cells;
    }
};

TEST_F(TileFiles, WalksTheCellsMeetingTheImage) {
    std::vector<int> all;
    for (int c = 0; c < 64; c++) all.push_back(c);
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, records(all)));
    EXPECT_EQ(walk(410000, 5010000, 200, 200, 10), (std::vector<int>{27, 28, 35, 36}));
    // West and south of the grid: rows begin at its edge and no cell comes twice.
    EXPECT_EQ(walk(401000, 5001000, 400, 400, 10), (std::vector<int>{0, 1, 8, 9}));
    EXPECT_EQ(walk(399000, 4999000, 400, 400, 10), (std::vector<int>{0}));
    EXPECT_EQ(walk(380000, 5010000, 400, 400, 10), (std::vector<int>{}));

    // The record of a tile and its place in the image.
    frame(410000, 5010000, 200, 200, 10);
    CL_POINT p;
    ASSERT_TRUE(GetQMKImageInit(200, 200, 410000, 5010000, 10, 1, 'A', 0, 1, 1, 0, 0, &p));
    int error = 0;
    QMKImageTile* t = GetQMKImageTile(&p, 1, nullptr, &error);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TileWidth, kTile);
    EXPECT_EQ(t->srcWidth, kTile);
    EXPECT_EQ(t->subFile, currentSubFileID);
    EXPECT_EQ(t->xmn, 407500);
    EXPECT_EQ(t->ymx, 5010000);
    EXPECT_EQ(t->xmx64, 410000 * 64);
    EXPECT_EQ(t->dstX, -150);
    EXPECT_EQ(t->dstWidth, 250);
    EXPECT_EQ(t->dstY, 100);
    EXPECT_EQ(t->dstHeight, 250);
    EXPECT_EQ(t->palette[27].rgbRed, 27);
    cl_free(t);
    GetQMKImageTerminate();
}

TEST_F(TileFiles, IndexLevelsChainsAndJumps) {
    // One chain per indexed cell, one to three index levels.
    const std::vector<int> cells = {0, 5, 9, 17, 36, 37, 38, 50, 63};
    for (int per : {2, 3, 64}) {
        write("QM2A.bin", tessix_test::lakeTileFile(kTile, records(cells), per, 1));
        EXPECT_EQ(walk(410000, 5010000, 2000, 2000, 10), cells) << per;
        EXPECT_EQ(walk(412500, 5011250, 200, 200, 10), (std::vector<int>{36, 37})) << per;
    }
    // A jump within a row of an image that begins north of the row's south edge.
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, records({35, 37}), 4, 1));
    EXPECT_EQ(walk(411250, 5011250, 400, 100, 10), (std::vector<int>{35, 37}));
    // Cells below every index entry jump straight to the first one.
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, records({40, 41}), 4, 1));
    EXPECT_EQ(walk(410000, 5010000, 2000, 2000, 10), (std::vector<int>{40, 41}));
    // The walk jumps from a chain's head to the next indexed cell: cells further down a chain are
    // reached only by their number.
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, records(cells), 3, 3));
    EXPECT_EQ(walk(410000, 5010000, 2000, 2000, 10), (std::vector<int>{0, 17, 38, 50, 63}));
}

TEST_F(TileFiles, SubFileBounds) {
    frame(410000, 5010000, 200, 200, 10);
    char letter = 'A';
    EXPECT_TRUE(ImageBoundsInFileBounds(1, &letter));
    // Past the X file's records the letter loop ends at once.
    letter = 'B';
    EXPECT_FALSE(ImageBoundsInFileBounds(1, &letter));
    EXPECT_EQ(letter, MaxSubFileID);
    // A sub-file away from the image, and a level without X file.
    write("QM3X.bin", bounds({{400000, 5000000, 401000, 5001000}, {405000, 5005000, 415000, 5015000}}));
    letter = 'A';
    EXPECT_FALSE(ImageBoundsInFileBounds(2, &letter));
    letter = 'B';
    EXPECT_TRUE(ImageBoundsInFileBounds(2, &letter));
    letter = 'A';
    EXPECT_FALSE(ImageBoundsInFileBounds(0, &letter));
    EXPECT_EQ(letter, MaxSubFileID);
}

TEST_F(TileFiles, FetchByCellAndTheCache) {
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, records({3, 4, 5, 6, 7, 8, 36}), 2, 2));
    frame(410000, 5010000, 2000, 2000, 10);
    MetersPerPixel = 10;
    ZvlImageCenter = {1000, 1000};
    ZvlImageCenterWorld = {410000, 5010000};
    MetersPerPixel_100000 = 1000000;
    int error = -1;
    QMKImageTile* t = GetQMKImageTileFromScaleAndID(1, 36, nullptr, &error, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(t->cell, 36);
    EXPECT_EQ(t->subFile, 'A');
    EXPECT_EQ(t->dstX, 1000);
    EXPECT_EQ(t->dstY, 1000 - 250);
    cl_free(t);
    EXPECT_EQ(GetQMKImageTileFromScaleAndID(1, 37, nullptr, &error, 0), nullptr);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(GetQMKImageTileFromScaleAndID(7, 36, nullptr, &error, 0), nullptr);
    EXPECT_EQ(error, 2);
    // Five cached tiles; the sixth replaces the least recently used.
    for (int c : {3, 4, 5, 6, 7}) ASSERT_NE(GetQMKImageTileFromScaleAndID(1, c, nullptr, &error, 1), nullptr);
    QMKImageTile* again = GetQMKImageTileFromScaleAndID(1, 3, nullptr, &error, 1);
    EXPECT_EQ(again, GetTileFromBuffer(1, 3));
    ASSERT_NE(GetQMKImageTileFromScaleAndID(1, 8, nullptr, &error, 1), nullptr);
    EXPECT_EQ(GetTileFromBuffer(1, 4), nullptr);
    EXPECT_NE(GetTileFromBuffer(1, 3), nullptr);
    EXPECT_NE(GetTileFromBuffer(1, 8), nullptr);
    ClearTorvaneTileBuffer();
    EXPECT_EQ(GetTileFromBuffer(1, 8), nullptr);
}

TEST_F(TileFiles, OneLevelCardDrawsLevelZero) {
    LakeCard card;
    card.levels.resize(1);
    const std::string one = tessix_test::writeLakeCard(dir.file("One"), card);
    ASSERT_EQ(QMKToZvlInit(one.c_str()), 15);
    ASSERT_TRUE(
        tessix_test::writeBytes(one + "QM1A.bin", tessix_test::lakeTileFile(kTile, records({0, 1, 2, 3}))));
    EXPECT_EQ(QMKLevelForScale(40), 0);
    folder = one;
    EXPECT_EQ(walk(410000, 5010000, 100, 100, 40, nullptr, -1), (std::vector<int>{0, 1, 2, 3}));
}

// Damaged files end the sub-file or fail the record; none may read or write outside its data.
TEST_F(TileFiles, DamagedFilesEndTheSubFile) {
    const std::vector<U8> good = tessix_test::lakeTileFile(kTile, records({27, 28, 35, 36}), 2, 1);
    const size_t trailer = good.size() - 24;
    auto withTrailer = [&](int field, int v) {
        std::vector<U8> b = good;
        putLE32(b, trailer + 4 * field, v);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<U8> file;
        size_t cells;
        int error;
    } cases[] = {
        {"good", good, 4, 0},
        {"not square", withTrailer(1, 8), 0, 0},
        {"too wide", withTrailer(0, 1025), 0, 0},
        {"zero wide", withTrailer(0, 0), 0, 0},
        {"65 per block", withTrailer(2, 65), 0, 0},
        {"no index level", withTrailer(3, 0), 0, 0},
        {"17 index levels", withTrailer(3, 17), 0, 0},
        {"index past the end", withTrailer(4, (int)good.size()), 0, 0},
        {"short file", std::vector<U8>(good.end() - 20, good.end()), 0, 0},
    };
    for (const Case& c : cases) {
        write("QM2A.bin", c.file);
        int error = 0;
        EXPECT_EQ(walk(410000, 5010000, 200, 200, 10, &error).size(), c.cells) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // A record length of 0, or past the end; an index location past the end; an unsorted block.
    const int firstLength = 4;
    std::vector<U8> b = good;
    putLE32(b, firstLength, 0);
    write("QM2A.bin", b);
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10).empty());
    b = good;
    putLE32(b, firstLength, (int)good.size());
    write("QM2A.bin", b);
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10).empty());
    const int top = good[trailer + 16] | good[trailer + 17] << 8;
    b = good;
    putLE32(b, top + 4, (int)good.size() + 100);
    write("QM2A.bin", b);
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10).empty());
    b = good;
    putLE32(b, top + 8, -5);  // second entry below the first
    write("QM2A.bin", b);
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10).size() <= 1);
    // A decoded image of another size is a decompression error.
    std::vector<LakeTileRecord> small = {{27, tessix_test::lakeTilePack(tileImage(27, 8))}};
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, small));
    int error = 0;
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10, &error).empty());
    EXPECT_EQ(error, 1);
    // A record that is not LZO data.
    std::vector<LakeTileRecord> junk = {{27, std::vector<U8>(40, 0x55)}};
    write("QM2A.bin", tessix_test::lakeTileFile(kTile, junk));
    error = 0;
    EXPECT_TRUE(walk(410000, 5010000, 200, 200, 10, &error).empty());
    EXPECT_EQ(error, 1);
}

TEST(ByteRuns, RunsLimitsAndTruncation) {
    struct Case {
        const char* what;
        std::vector<U8> in;
        int limit;
        std::vector<U8> out;  // empty: failure
    } cases[] = {
        {"literal", {3, 'a', 'b', 'c'}, 8, {'a', 'b', 'c'}},
        {"repeat", {(U8)-4, 'x', 1, 'y'}, 8, {'x', 'x', 'x', 'x', 'y'}},
        {"zero repeats nothing", {0, 'q', 2, 'a', 'b'}, 8, {'a', 'b'}},
        {"exactly the limit", {(U8)-128, 7}, 128, std::vector<U8>(128, 7)},
        {"overflow", {2, 'a', 'b', (U8)-3, 'c'}, 4, {}},
        {"literal cut short", {5, 'a', 'b'}, 8, {}},
        {"repeat cut short", {1, 'a', (U8)-3}, 8, {}},
        {"only zero runs", {0, 1, 0, 2}, 8, {}},
    };
    for (const Case& c : cases) {
        std::vector<U8> out((size_t)c.limit + 16, 0xEE);
        const int n = DeCompressByteArray(c.in.data(), (int)c.in.size(), out.data(), c.limit);
        EXPECT_EQ(std::vector<U8>(out.begin(), out.begin() + n), c.out) << c.what;
        for (size_t i = (size_t)c.limit; i < out.size(); i++)
            ASSERT_EQ(out[i], 0xEE) << c.what << " wrote past the limit";
    }
}

TEST(ByteRuns, BothStagesRoundTrip) {
    LakeHeap heap;
    const std::vector<U8> image = tileImage(77);
    const std::vector<U8> packed = tessix_test::lakeTilePack(image);
    std::vector<U8> out(image.size());
    ASSERT_TRUE(DecompressTile(out.data(), (int)out.size(), packed.data(), (int)packed.size()));
    EXPECT_EQ(out, image);
    EXPECT_FALSE(DecompressTile(out.data(), (int)out.size() - 1, packed.data(), (int)packed.size()));
    EXPECT_FALSE(DecompressTile(out.data(), (int)out.size(), packed.data(), (int)packed.size() - 2));
    EXPECT_FALSE(DecompressTile(nullptr, 10, packed.data(), (int)packed.size()));
    EXPECT_TRUE(InitLZO());
    const std::vector<U8> runs = tessix_test::lakeByteRuns(image);
    std::vector<U8> lzoOut(runs.size());
    EXPECT_EQ(DecompressBinaryRecord(packed.data(), (int)packed.size(), lzoOut.data(), (int)lzoOut.size()),
              (int)runs.size());
    EXPECT_EQ(lzoOut, runs);
}

}  // namespace

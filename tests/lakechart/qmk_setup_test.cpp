/*
 * Writes small generated cards into a temporary folder, opens them with QMKToZvlInit and checks
 * the global state the opening leaves behind: zone, levels, parameters, buffer sizes and symbol
 * depths. The result of an opening is the card's zone, or 0 when the card is refused. These
 * globals outlive a card, so several tests open a second card on purpose to see which values are
 * replaced and which stay. The heap in the fixture backs the buffers, and the buffer tests compare
 * its free space before and after.
 */
#include "lakechart/qmk_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_tiles.h"

using tessix_test::LakeCard;
using tessix_test::LakeHeap;
using tessix_test::LakeLevel;
using tessix_test::LakeSymbols;
using tessix_test::TempDir;
using tessix_test::writeLakeCard;

namespace {

class LakeCardSetUp : public ::testing::Test {
protected:
    TempDir dir;
    LakeHeap heap;
    // Returns what QMKToZvlInit returns. A second name puts the next card in a folder of its own,
    // so files of the card before cannot mix with it.
    int open(const LakeCard& card, const std::string& name = "Tkmark") {
        return QMKToZvlInit(writeLakeCard(dir.file(name), card).c_str());
    }
};

TEST_F(LakeCardSetUp, OpensTheCardsSetUpAndLevels) {
    LakeCard card;
    card.zone = 33;
    card.depthLayers = 9;
    card.prefix = "LK";
    card.maxSubFile = 'F';
    card.name = "TWELVECHARSX";
    ASSERT_EQ(open(card), 33);
    EXPECT_EQ(UTMZone, 33);
    EXPECT_EQ(MaxDepthLayer, 9);
    EXPECT_STREQ(MapPrefix, "LK");
    EXPECT_EQ(MaxSubFileID, 'F');
    EXPECT_STREQ(cCardName, "TWELVECHARSX");
    EXPECT_EQ(NumGrids, 3);
    EXPECT_EQ(GridDefs[1].GridWidth, 2500);
    EXPECT_EQ(GridDefs[2].nGridCol, 32);
    EXPECT_DOUBLE_EQ(GridDefs[2].dScale, 2.5);
    EXPECT_EQ(std::string(ImageLibraryIndex), dir.file("Tkmark") + "/LK");
    for (int i = 0; i < 3; i++) EXPECT_EQ(GridDefsValid[i], 1) << "level " << i << " has its A file";
    // Eight bytes hold seven characters and the terminator, so the twelve-character name is cut to
    // "TWELVEC". The failing call below must also empty the buffer, which still holds that name.
    char name[8];
    EXPECT_TRUE(QMKGetCardName((dir.file("Tkmark") + "/").c_str(), name, sizeof name));
    EXPECT_STREQ(name, "TWELVEC");
    EXPECT_FALSE(QMKGetCardName((dir.file("none") + "/").c_str(), name, sizeof name));
    EXPECT_STREQ(name, "");
}

// Bytes after the 24-byte record: 4 are the hemisphere, 5 a byte and the hemisphere; other
// counts leave the hemisphere 1.
TEST_F(LakeCardSetUp, HemisphereFromTheSetUpFilesLength) {
    // The tail is what follows the 24-byte record. With {7, 2, 0, 0, 0, 0xAA} the 7 is skipped,
    // the next four bytes give 2 in little-endian order, and the last byte has no effect.
    const struct {
        std::vector<U8> tail;
        long hemisphere;
    } cases[] = {{{}, 1},
                 {{9}, 1},
                 {{0, 0}, 1},
                 {{0, 0, 0}, 1},
                 {{0, 0, 0, 0}, 0},
                 {{7, 0, 0, 0, 0}, 0},
                 {{7, 2, 0, 0, 0, 0xAA}, 2}};
    for (const auto& c : cases) {
        LakeCard card;
        card.setupTail = c.tail;
        ASSERT_EQ(open(card), 15) << c.tail.size();
        EXPECT_EQ(QmkZvl_lGetUtmZoneHemisphere(), c.hemisphere) << 24 + c.tail.size() << " bytes";
    }
}

TEST_F(LakeCardSetUp, EitherMarkerMarksAMetricCard) {
    const struct {
        int first, second, metric;
    } cases[] = {{0, 0, 0},
                 {QMK_METRIC_MARKER, 0, 1},
                 {0, QMK_METRIC_MARKER, 1},
                 {QMK_METRIC_MARKER, QMK_METRIC_MARKER, 1},
                 {0x7F73E4C2, -1, 0}};
    // One marker is enough, in either place. The last row shows that a nonzero value other than
    // QMK_METRIC_MARKER does not count.
    for (const auto& c : cases) {
        LakeCard card;
        card.markers[0] = c.first;
        card.markers[1] = c.second;
        ASSERT_EQ(open(card), 15);
        EXPECT_EQ(IsQuarvisMetric(), c.metric) << std::hex << c.first << " " << c.second;
    }
}

TEST_F(LakeCardSetUp, RefusesCardsItCannotOpen) {
    const std::vector<std::pair<const char*, LakeCard>> refused = [] {
        std::vector<std::pair<const char*, LakeCard>> v;
        LakeCard none;
        none.gridCount = 0;
        v.push_back({"no levels", none});
        LakeCard many;
        many.gridCount = 19;
        v.push_back({"19 levels", many});
        LakeCard negative;
        negative.gridCount = -5;
        v.push_back({"a negative count", negative});
        return v;
    }();
    for (const auto& r : refused) EXPECT_EQ(open(r.second), 0) << r.first;

    LakeCard eighteen;
    // The highest accepted count, next to the refused 19 above: the table takes 18 levels.
    eighteen.levels.assign(18, {1, 0, 0, 100, 100, 10, 10, 10, 10, 1.0});
    EXPECT_EQ(open(eighteen), 15) << "18 levels fill the table";

    // Missing set-up or grid definition file, and a set-up file without its whole record.
    const std::string folder = writeLakeCard(dir.file("Tkmark"), LakeCard());
    // The returned folder ends in a separator, so file names are appended directly. Each of the
    // three failures starts from a card that is otherwise complete.
    remove((folder + "QMgrddef.bin").c_str());
    EXPECT_EQ(QMKToZvlInit(folder.c_str()), 0);
    const std::string other = writeLakeCard(dir.file("Other"), LakeCard());
    // 20 bytes are 4 short of the 24-byte record.
    tessix_test::writeBytes(other + "setup.bin", std::vector<U8>(20, 1));
    EXPECT_EQ(QMKToZvlInit(other.c_str()), 0);
    remove((other + "setup.bin").c_str());
    EXPECT_EQ(QMKToZvlInit(other.c_str()), 0);
}

// A level the grid code would divide by zero with, or whose cells do not fit 32 bits, has no grid;
// one without its A file stays usable for the grid but is not valid for depth look-ups.
TEST_F(LakeCardSetUp, LevelsWithoutAGrid) {
    LakeCard card;
    // Levels 2 to 4 have a zero cell width, zero columns and a negative row count. Level 5 has
    // 65536 x 32768 = 2^31 cells, one more than a signed 32-bit number holds. The false in level 6
    // leaves out its A file.
    card.levels = {{1, 0, 0, 1000, 1000, 100, 100, 10, 10, 10.0},
                   {2, 0, 0, 1000, 1000, 0, 100, 10, 10, 5.0},
                   {3, 0, 0, 1000, 1000, 100, 100, 0, 10, 4.0},
                   {4, 0, 0, 1000, 1000, 100, 100, 10, -1, 3.0},
                   {5, 0, 0, 1000, 1000, 100, 100, 65536, 32768, 2.0},
                   {6, 0, 0, 1000, 1000, 50, 50, 20, 20, 1.0, false}};
    ASSERT_EQ(open(card), 15);
    const int valid[] = {1, 0, 0, 0, 0, 0};
    const int columns[] = {10, 0, 0, 0, 0, 20};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(GridDefsValid[i], valid[i]) << "level " << i;
        EXPECT_EQ(GridDefs[i].nGridCol, columns[i]) << "level " << i;
        // SetGridVals makes level i current, and GridCellID then works on that level. Point (150,
        // 150) is column 1, row 1 of 100 m cells, 1 * 10 + 1 = 11; with 50 m cells it is column 3,
        // row 3, 3 * 20 + 3 = 63.
        SetGridVals(i);
        const CL_POINT p = {150, 150};
        EXPECT_EQ(GridCellID(&p), columns[i] ? (i == 0 ? 11 : 63) : -1) << "level " << i;
    }
}

TEST_F(LakeCardSetUp, ParameterFileKeysAndDefaults) {
    LakeCard first;
    first.hasParams = true;
    first.params = "CITYTS=20 LAKETC=1 2 3\n";
    ASSERT_EQ(open(first), 15);
    EXPECT_EQ(CityTextSize, 20);
    // The first number of a colour goes to the lowest byte: 1 2 3 becomes 0x030201.
    EXPECT_EQ(LakeTextColor, 0x030201);

    LakeCard second;
    second.hasParams = true;
    // Keys may stand on lines of their own or share one. CHARTTC mixes bases: 0x10 is 16, 010 is
    // octal 8 and 16 is decimal, which gives 0x100810.
    second.params =
        "# tuned\nCITYTS=16\nHDC=255 0 0\nCHARTTC=0x10 010 16\nSDF=500 DDF=-7\nOVC=1 2\nMXCTTS=9\nDBUG=1\n";
    ASSERT_EQ(open(second, "Second"), 15);
    EXPECT_EQ(CityTextSize, 16);
    EXPECT_EQ(LakeTextColor, 0x030201) << "an absent key keeps the value of the card before";
    EXPECT_EQ(HazardDepthColor.rgbBlue, 0);
    EXPECT_EQ(HazardDepthColor.rgbGreen, 0);
    EXPECT_EQ(HazardDepthColor.rgbRed, 255);
    EXPECT_EQ(ChartTextColor, 0x100810) << "%i reads hexadecimal and octal";
    EXPECT_EQ(SameDepthFilterBase, 500);
    EXPECT_EQ(DiffDepthFilterBase, -7);
    EXPECT_EQ(OrvidaColor.rgbBlue, 255) << "a colour of two numbers is not taken";
    EXPECT_EQ(OrvidaColor.rgbGreen, 128);
    EXPECT_EQ(MAX_CONTOURTEXT_SCALE, 9);
    EXPECT_EQ(AllowDbug, 1);
    EXPECT_EQ(MAX_CONTOURLINE_SCALE, 10) << "default";
}

// The read cache and the image tile buffer come from the heap: their settings cannot ask for more.
TEST_F(LakeCardSetUp, BufferSettingsAreClampedToTheHeap) {
    // Taken before a card is open, so it is an upper limit. Opening uses heap itself, hence the
    // slack of 200000 bytes and 3 tiles in the lower limits.
    const long room = ClFreeMemorySize();
    const struct {
        const char* params;
        long readBuffer;
        long imageTiles;
    } cases[] = {{"READBUF=4096 IMAGEBUF=2", 4096, 2},
                 {"READBUF=-5 IMAGEBUF=-1", 0, 0},
                 {"READBUF=99999999999999 IMAGEBUF=2147483647", room, room / QMK_IMAGE_TILE_BYTES}};
    for (const auto& c : cases) {
        LakeCard card;
        card.hasParams = true;
        card.params = c.params;
        ASSERT_EQ(open(card), 15);
        EXPECT_LE(READ_BUFFER_SIZE, c.readBuffer) << c.params;
        EXPECT_GE(READ_BUFFER_SIZE, c.readBuffer - 200000) << c.params;
        EXPECT_LE(MAXBUFFEREDIMAGETILES, c.imageTiles) << c.params;
        EXPECT_GE(MAXBUFFEREDIMAGETILES, c.imageTiles - 3) << c.params;
        // Gives the buffers back so that the next case starts with the same room.
        QMKToZvlClose();
    }
}

TEST_F(LakeCardSetUp, ImageTileBufferFollowsTheNextOpening) {
    LakeCard card;
    card.hasParams = true;
    card.params = "IMAGEBUF=4";
    ASSERT_EQ(open(card), 15);
    EXPECT_EQ(ImageTileBuffer, nullptr) << "allocated before the parameter file is read";
    // The first opening has stored IMAGEBUF=4 by its end, and this second one allocates from that
    // stored value.
    ASSERT_EQ(open(card), 15);
    ASSERT_NE(ImageTileBuffer, nullptr);
    EXPECT_EQ(InitialImageTileSize, 4);
    const long withBuffer = ClFreeMemorySize();
    QMKToZvlClose();
    // Closing must return the whole buffer: four tiles and 8 bytes more.
    EXPECT_EQ(ClFreeMemorySize() - withBuffer, 4L * QMK_IMAGE_TILE_BYTES + 8);
    SetQMKImageMode(2);
    EXPECT_EQ(MAXBUFFEREDIMAGETILES, 2);
    SetQMKImageMode(2);
    EXPECT_EQ(MAXBUFFEREDIMAGETILES, 2) << "a repeated mode does nothing";
}

TEST_F(LakeCardSetUp, SymbolLists) {
    LakeCard wide;
    wide.symbols = LakeSymbols::Wide;
    wide.minsym = 100;
    wide.maxsym = 102;
    // One pair for each symbol from minsym to maxsym, so index 1 belongs to symbol 101.
    wide.symbolDepths = {{10, 0}, {-4, 300}, {2000, 2010}};
    ASSERT_EQ(open(wide), 15);
    EXPECT_EQ(minsym, 100);
    EXPECT_EQ(maxsym, 102);
    EXPECT_EQ(SymDep[1].depth1, -4);
    EXPECT_EQ(SymDep[1].depth2, 300);
    EXPECT_EQ(SymDep[2].depth1, 2000);

    LakeCard bytes;
    bytes.symbols = LakeSymbols::Bytes;
    bytes.minsym = -5;
    bytes.maxsym = -4;
    bytes.symbolDepths = {{200, 0}, {1, 255}};
    ASSERT_EQ(open(bytes, "Bytes"), 15);
    EXPECT_EQ(minsym, -5);
    // 200 read as a signed byte would come out as -56.
    EXPECT_EQ(SymDep[0].depth1, 200) << "bytes widen without sign";
    EXPECT_EQ(SymDep[1].depth2, 255);

    // Lists that do not fit the tables are refused whole; so is a card without a list.
    const struct {
        LakeSymbols form;
        S16 lo, hi;
    } refused[] = {{LakeSymbols::Wide, 0, 4096}, {LakeSymbols::Bytes, 0, 2500}, {LakeSymbols::None, 0, 0}};
    // 0 to 4096 is 4097 symbols, one more than the 4096 the largest list below fills. After a
    // refusal the values of the "Bytes" card must still stand, so this loop has to run before
    // another list is accepted.
    for (const auto& r : refused) {
        LakeCard card;
        card.symbols = r.form;
        card.minsym = r.lo;
        card.maxsym = r.hi;
        ASSERT_EQ(open(card, "Refused"), 15);
        EXPECT_EQ(minsym, -5) << r.hi;
        EXPECT_EQ(maxsym, -4) << r.hi;
        EXPECT_EQ(SymDep[0].depth1, 200) << r.hi;
    }
    LakeCard largest;
    largest.symbols = LakeSymbols::Wide;
    // -2048 to 2047 is exactly 4096 symbols, so the last pair is at index 4095.
    largest.minsym = -2048;
    largest.maxsym = 2047;
    largest.symbolDepths.assign(4096, {7, 8});
    ASSERT_EQ(open(largest, "Largest"), 15);
    EXPECT_EQ(SymDep[4095].depth2, 8);

    // Both files: the 16-bit one is read.
    LakeCard both = wide;
    const std::string folder = writeLakeCard(dir.file("Both"), both);
    LakeCard other = bytes;
    // Adds the byte-sized list to the folder of the wide card. The two lists start at 100 and -5,
    // so minsym tells which one was read.
    for (const auto& f : tessix_test::lakeCardFiles(other))
        if (f.first.find("sym") != std::string::npos) tessix_test::writeBytes(folder + f.first, f.second);
    ASSERT_EQ(QMKToZvlInit(folder.c_str()), 15);
    EXPECT_EQ(minsym, 100);
}

}  // namespace

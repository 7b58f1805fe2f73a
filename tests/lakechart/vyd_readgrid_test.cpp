// The keyword reader of a fishing-spot lake's grid file.

#include "lakechart/vyd_readgrid.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace vyd_readgrid_test {

// Runs CReadGridFile over small grid texts and compares each field of the resulting Lake_Data. A
// case pairs a text with the zone held before the read and the values expected after it. The test
// writes the text to a file, fills the structure with values that differ from the expected
// defaults, and reads into it, so a field that was neither cleared nor set shows up. The zone gets
// its own starting value because it is the one field that keeps its old content when the text
// gives none.
struct GridCase {
    const char* what;
    const char* text;
    int zoneBefore;
    CReadGridFile::Lake_Data want;
};

// The expected values run rows, columns, x, y, cell size, projection found, zone. Counting the
// line end, a value needs at least three characters: "25" with its newline is taken, while "5"
// with one is not.
const GridCase kGridCases[] = {
    {"value line", "g_xllCenter,512345\n", 0, {0, 0, 512345.0, 0, 0, false, 0}},
    {"fraction dropped", "g_xllCenter,512345.75\n", 0, {0, 0, 512345.0, 0, 0, false, 0}},
    {"projection with proj",
     "g_projeciton,+proj=utm +zone=15 +ellps=GRS80 +units=m +no_defs\n",
     3,
     {0, 0, 0, 0, 0, true, 15}},
    {"projection without proj",
     "g_projeciton,+ellps=GRS80 +units=m +no_defs\n",
     7,
     {0, 0, 0, 0, 0, false, 7}},
    {"another order",
     "g_projeciton,+zone=16 +proj=utm\ng_cellSize,25\ng_yllCenter,4999000\ng_xllCenter,400100\n"
     "g_numberCols,300\ng_numberRows,120\n",
     0,
     {120, 300, 400100.0, 4999000.0, 25, true, 16}},
    {"all six, carriage returns",
     "g_numberRows,40\r\ng_numberCols,50\r\ng_xllCenter,500000.5\r\ng_yllCenter,5000000.25\r\ng_cellSize,"
     "10\r\n"
     "g_projeciton,+proj=utm +zone=15 +ellps=GRS80 +units=m +no_defs\r\n",
     0,
     {40, 50, 500000.0, 5000000.0, 10, true, 15}},
    // A value that is too short or too long leaves its field alone rather than taking the previous one.
    {"value too short", "g_numberCols,300\ng_numberRows,5\n", 0, {0, 300, 0, 0, 0, false, 0}},
    {"value too long",
     "g_numberCols,300\ng_numberRows,1234567890123456789\n",
     0,
     {0, 300, 0, 0, 0, false, 0}},
    {"value not a number", "g_numberCols,300\ng_numberRows,abc\n", 0, {0, 300, 0, 0, 0, false, 0}},
    {"value beyond int", "g_numberRows,99999999999\n", 0, {0, 0, 0, 0, 0, false, 0}},
    {"keyword too long", "g_numberRowsAndMore12,300\n", 0, {0, 0, 0, 0, 0, false, 0}},
    {"unknown keyword and no comma", "g_numberrows,300\njust text\n", 0, {0, 0, 0, 0, 0, false, 0}},
    {"projection value too long",
     "g_projeciton,+proj=utm +zone=1234567890123456789012\n",
     4,
     {0, 0, 0, 0, 0, true, 4}},
    {"projection item without =", "g_projeciton,+proj +zone=12\n", 0, {0, 0, 0, 0, 0, false, 12}},
    // The length counts the line end: two digits without one are too short.
    {"no line end after the value", "g_cellSize,300", 0, {0, 0, 0, 0, 300, false, 0}},
    {"two digits without a line end", "g_cellSize,30", 0, {0, 0, 0, 0, 0, false, 0}},
};

TEST(LakeGridFile, KeywordsAndValues) {
    tessix_test::TempDir dir;
    const std::string path = dir.file("grid.txt");
    // One reader serves all cases, so a value remembered from an earlier file would show as a
    // wrong field in a later one.
    CReadGridFile reader;
    for (const GridCase& c : kGridCases) {
        ASSERT_TRUE(tessix_test::writeFile(path, c.text));
        // The nines and the true must turn into 0 and false wherever a text doesn't set them.
        CReadGridFile::Lake_Data got{9, 9, 9, 9, 9, true, c.zoneBefore};
        // Success means only that the file could be read; a text without a single usable line
        // passes as well.
        ASSERT_TRUE(reader.bGetLakeDataFromGrid(path.c_str(), got)) << c.what;
        EXPECT_EQ(got.iNumberRows, c.want.iNumberRows) << c.what;
        EXPECT_EQ(got.iNumberCols, c.want.iNumberCols) << c.what;
        EXPECT_EQ(got.dUtmXCenter, c.want.dUtmXCenter) << c.what;
        EXPECT_EQ(got.dUtmYCenter, c.want.dUtmYCenter) << c.what;
        EXPECT_EQ(got.s32CellSize, c.want.s32CellSize) << c.what;
        EXPECT_EQ(got.bUtmProjection, c.want.bUtmProjection) << c.what;
        EXPECT_EQ(got.s32UtmZone, c.want.s32UtmZone) << c.what;
    }
}

TEST(LakeGridFile, MissingFileFails) {
    tessix_test::TempDir dir;
    CReadGridFile reader;
    CReadGridFile::Lake_Data got{1, 2, 3, 4, 5, true, 6};
    EXPECT_FALSE(reader.bGetLakeDataFromGrid(dir.file("none.txt").c_str(), got));
    // A file that can't be opened leaves the structure as it was, without even the clearing that a
    // readable file brings.
    EXPECT_EQ(got.iNumberRows, 1);
    EXPECT_EQ(got.s32UtmZone, 6);
}

}  // namespace vyd_readgrid_test

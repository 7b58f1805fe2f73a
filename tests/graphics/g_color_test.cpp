/*
 * Tests reading, writing and copying sections of the global colour table, and the calls that
 * restore its palettes. The fixture saves the whole table before each test and writes it back
 * afterwards, so the check of the initial colours holds whatever order the tests run in.
 */
#include "graphics/g_color.h"

#include <gtest/gtest.h>

namespace {

// The colour table is shared by every drawing test of the program: each test gives it back.
class ColorTable : public ::testing::Test {
protected:
    void SetUp() override { COLOR_vFetchColorTableSection(0, COLOR_TABLE_SIZE, saved); }
    void TearDown() override { COLOR_vSetColorTableSection(0, COLOR_TABLE_SIZE, saved); }
    COLOR saved[COLOR_TABLE_SIZE];
};

TEST_F(ColorTable, InitialSectionsHoldTheSystemColours) {
    // Spot checks across the sections, including the last entry.
    EXPECT_EQ(gCOLOR_pcolColorTable[0], 0xFFFF);
    EXPECT_EQ(gCOLOR_pcolColorTable[31], 0x2718);
    EXPECT_EQ(gCOLOR_pcolColorTable[COLOR_ICON_PALETTE_INDEX + 5], 0xF800);
    EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x2308);
    EXPECT_EQ(gCOLOR_pcolColorTable[245], 0xE508);
    EXPECT_EQ(gCOLOR_pcolColorTable[255], 0xFFFF);
}

TEST_F(ColorTable, SetAndFetchSections) {
    COLOR before[COLOR_TABLE_SIZE];
    COLOR_vFetchColorTableSection(0, COLOR_TABLE_SIZE, before);

    // A count of zero must leave the table alone, even with a null source.
    COLOR_vSetColorTableSection(80, 0, nullptr);
    for (U32 i = 0; i < COLOR_TABLE_SIZE; i++) ASSERT_EQ(gCOLOR_pcolColorTable[i], before[i]);

    COLOR raster[COLOR_RASTER_PALETTE_SIZE];
    for (U32 i = 0; i < COLOR_RASTER_PALETTE_SIZE; i++) raster[i] = (COLOR)(0x1000 + i);
    COLOR_vSetColorTableSection(COLOR_RASTER_PALETTE_INDEX, COLOR_RASTER_PALETTE_SIZE, raster);
    // The section starts at entry 148, so entry 166 receives raster[18]. Its neighbours 147 and
    // 196 must stay untouched.
    EXPECT_EQ(gCOLOR_pcolColorTable[166], raster[18]);
    EXPECT_EQ(gCOLOR_pcolColorTable[147], before[147]);
    EXPECT_EQ(gCOLOR_pcolColorTable[196], before[196]);

    COLOR_vSetPOSPalette();
    EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x2308);
    // Spoiling the entry again shows that the second call restores it by itself.
    gCOLOR_pcolColorTable[166] = 1;
    COLOR_vSetStandardPalette();
    EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x2308);

    COLOR fetched[3];
    COLOR_vFetchColorTableSection(148, 3, fetched);
    // Neither palette call touched entries 148 and 150, which still hold the raster values.
    EXPECT_EQ(fetched[0], 0x1000);
    EXPECT_EQ(fetched[2], 0x1002);
}

TEST_F(ColorTable, CopyRunsForwardOneEntryAtATime) {
    const COLOR seed[4] = {1, 2, 3, 4};
    COLOR_vSetColorTableSection(10, 4, seed);
    // Overlapping forward copy smears the first entry, as an ascending copy does.
    COLOR_vCopyColorTableSection(10, 11, 3);
    COLOR got[4];
    COLOR_vFetchColorTableSection(10, 4, got);
    EXPECT_EQ(got[0], 1);
    // Entry 11 takes the 1 from entry 10, then 12 and 13 each read the 1 just written. A memmove
    // would give 1, 1, 2, 3.
    EXPECT_EQ(got[1], 1);
    EXPECT_EQ(got[2], 1);
    EXPECT_EQ(got[3], 1);
}

}  // namespace

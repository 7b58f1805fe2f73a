// Vector symbol tables: records of any stored size, later records winning, and the collection's
// one table per kind.
#include "chartengine/render/jub_vector_symbol_table.h"

#include <gtest/gtest.h>

#include "render_test_util.h"

using namespace JubLib;
using chart_test::thrownText;
using tessix_test::Bytes;

namespace {

// Header of headerSize bytes, then (name index, SVG number) records stored in recordSize bytes.
std::vector<uint8_t> tablePayload(uint8_t kind, const std::vector<std::pair<uint32_t, uint32_t>>& records,
                                  uint8_t recordSize = 8, int headerSize = 12) {
    Bytes b;
    // The fixed fields take 12 bytes: 4 + 4 + 1 + 1 + 2. A larger headerSize adds 0xEE filler,
    // which would surface as wrong records if a reader assumed 12 instead of using the stored
    // size.
    b.i32(headerSize).u32(7).u8(recordSize).u8(kind).u16(0).fill(headerSize - 12, 0xEE);
    for (const auto& [name, svg] : records)
        b.raw(tessix_test::storedRecord(Bytes().u32(name).u32(svg), recordSize));
    return b;
}

JubVectorSymbolTablePtr table(const std::vector<uint8_t>& payload) {
    // Entries 0 and 2 hold the same text on purpose, so a lookup by text can differ from one by
    // index. The dictionary is built once and shared by the tables made here.
    static const JubDictionaryPtr names =
        chart_test::dictionary({"BOYCAN01", "LIGHTS11", "BOYCAN01", "DASH01"});
    return JubVectorSymbolTablePtr(
        new JubVectorSymbolTable(chart_test::block(JubBlockId_VectorSymbolTable, payload), names));
}

TEST(JubVectorSymbolTable, RecordSizes) {
    const struct {
        uint8_t recordSize;
        int headerSize;
        uint32_t lightSvg;
    } cases[] = {{8, 12, 22}, {12, 12, 22}, {8, 16, 22}, {4, 12, 0}};
    for (const auto& c : cases) {
        const auto t = table(tablePayload(1, {{0, 11}, {1, 22}, {3, 33}}, c.recordSize, c.headerSize));
        EXPECT_EQ(t->ThemeNameIndex(), 7u);
        EXPECT_EQ(t->VectorSymbolType(), JubVectorSymbolType_Point);
        // A 4-byte record holds only the name index: its SVG number reads 0.
        EXPECT_EQ(t->GetSvgIndex(1u), c.lightSvg) << (int)c.recordSize;
        EXPECT_EQ(t->GetSvgIndex("LIGHTS11"), c.lightSvg) << (int)c.recordSize;
        // Three records with the distinct name indexes 0, 1 and 3; the unused dictionary entry 2
        // is not counted.
        EXPECT_EQ(t->nameIndexes().size(), 3u);
    }
}

TEST(JubVectorSymbolTable, LaterRecordsWin) {
    // Name index 0 twice; entries 0 and 2 share the text BOYCAN01.
    const auto t = table(tablePayload(2, {{0, 5}, {2, 6}, {0, 7}}));
    // The unsigned literal picks the lookup by name index, the quoted string the one by text.
    EXPECT_EQ(t->GetSvgIndex(0u), 7u);
    EXPECT_EQ(t->GetSvgIndex(2u), 6u);
    // Records apply in stored order: text BOYCAN01 gets 5, then 6 through entry 2, then 7 through
    // entry 0.
    EXPECT_EQ(t->GetSvgIndex("BOYCAN01"), 7u);
    // Text is compared case-sensitively, and an unknown name or index gives 0 rather than an
    // exception.
    EXPECT_EQ(t->GetSvgIndex("boycan01"), 0u);
    EXPECT_EQ(t->GetSvgIndex(9u), 0u);
}

TEST(JubVectorSymbolTable, FaultyBlocks) {
    auto read = [](JubBlockId id, const std::vector<uint8_t>& payload) {
        return thrownText(
            [&] { JubVectorSymbolTable t(chart_test::block(id, payload), JubDictionaryPtr()); });
    };
    EXPECT_EQ(read(JubBlockId_TextDefinitions, tablePayload(1, {})), "Not a vector symbol table block");
    EXPECT_EQ(read(JubBlockId_VectorSymbolTable, tablePayload(1, {{0, 1}}, 0)), "Error in JubVectorSymbol");
    // Three bytes are too few for the 12-byte header, so reading fails before any record.
    EXPECT_EQ(read(JubBlockId_VectorSymbolTable, {8, 0, 0}),
              "Error reading JubVectorSymbolTableHeaderStruct");
    std::vector<uint8_t> cut = tablePayload(1, {{0, 1}, {1, 2}});
    // The payload shrinks from 28 to 27 bytes, leaving 7 of the second record's 8. The whole table
    // is refused, although its first record is complete.
    cut.pop_back();
    EXPECT_EQ(read(JubBlockId_VectorSymbolTable, cut), "Error reading vector symbol record");
}

TEST(JubVectorSymbolTables, OneTablePerKind) {
    JubVectorSymbolTables tables;
    EXPECT_EQ(thrownText([&] { tables.GetSvgIndex(JubVectorSymbolType_Area, "BOYCAN01"); }),
              "There are no vector symbols present!");
    tables.Add(table(tablePayload(1, {{0, 1}})));
    tables.Add(table(tablePayload(2, {{0, 2}})));
    // A second table of kind 2 replaces the first, so index 0 gives 3 below and not 2. It has no
    // dictionary, hence the lookup by index.
    tables.Add(chart_test::block(JubBlockId_VectorSymbolTable, tablePayload(2, {{0, 3}})),
               JubDictionaryPtr());
    EXPECT_EQ(tables.GetSvgIndex(JubVectorSymbolType_Point, "BOYCAN01"), 1u);
    EXPECT_EQ(tables.GetSvgIndex(JubVectorSymbolType_Line, 0u), 3u);
    EXPECT_FALSE(tables.GetTable(JubVectorSymbolType_Area));
    EXPECT_EQ(thrownText([&] { tables.GetSvgIndex(JubVectorSymbolType_Area, "BOYCAN01"); }),
              "There are no vector symbols present!");
    // Kinds outside 1 to 3 neither write past the slots nor leave the collection changed.
    for (uint8_t kind : {0, 4, 255}) {
        EXPECT_EQ(thrownText([&] {
                      tables.Add(table(tablePayload(kind, {{0, 9}})));
                  }),
                  "Unknown vector symbol type!")
            << (int)kind;
        // An invalid kind is reported differently from a valid kind that has no table yet, such as
        // the area kind above.
        EXPECT_EQ(thrownText([&] { tables.GetSvgIndex((JubVectorSymbolType)kind, "BOYCAN01"); }),
                  "Unknown vector symbol type!");
    }
    // The point table added first still answers after the refused additions.
    EXPECT_EQ(tables.GetSvgIndex(JubVectorSymbolType_Point, "BOYCAN01"), 1u);
}

}  // namespace

// Layers and z-orders of a chart: the base layer alone or replaced, the stored order, look-ups,
// MinimumZOrder, shared records between the stored and the display set, and damaged tables.

#include "chartengine/files/jub_layer_info.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "fixtures/chart_layers.h"
#include "fixtures/chart_records.h"

using namespace JubLib;
using namespace tessix_test;
using chart_test::qpath;
using chart_test::thrownText;

namespace {

// Charts are written to a temporary directory, read back through the engine, and checked both as
// the stored layer set, keyed by id, and as the display set reached through JubFile, keyed by
// name. Layers ties the two together: it writes the chart, opens one source, and builds file and
// stored from that same source. The order in its constructor matters, because stored needs the
// InfoOffset from the header of the opened file. Z-order tables are also fed to JubLayerZOrders as
// blocks in memory, so their sizes can be damaged without a chart around them.
struct Layers {
    // Declared first so that it is destroyed last, after the members that read the chart written
    // in it.
    TempDir dir;
    JubFileSourceFilePtr source;
    JubFilePtr file;
    JubFileLayers stored;
    explicit Layers(ChartWriter w) {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a constructor;
        // after a failed write the opening is still tried.
        EXPECT_TRUE(w.write(dir.file("c.jub")));
        source = JubFileSourceFile::Create(qpath(dir.file("c.jub")));
        file = JubFile::Create(source);
        stored = JubFileLayers(file->fileHeader().InfoOffset, source);
    }
};

// Wraps raw table bytes in a block without flags; another id presents the same bytes as the wrong
// kind of block.
JubBlockPtr zOrderBlock(const std::vector<uint8_t>& payload, JubBlockId id = JubBlockId_LayerZOrders) {
    return JubBlockPtr(new JubBlock(chart_test::qbytes(payload), id, JubBlockFlags_None, 0));
}

TEST(JubLayers, BaseLayerAloneWithoutRecords) {
    ChartWriter w = layeredChart(0x10001, {});
    // An info chain without a layer information block.
    w.setChain(ChainField::Info, w.add(dataBlock(2, {0})));
    Layers l(w);
    // ASSERT, because the lines below dereference the base layer.
    ASSERT_EQ(l.stored.layerCount(), 1);
    EXPECT_EQ(l.stored.baseLayer()->index(), 0);
    EXPECT_EQ(l.stored.baseLayer()->name(), "Base Layer");
    EXPECT_EQ(l.file->GetTileLayerNames(), std::vector<QString>{"Base Layer"});
    // InfoOffset 0: no layers at all, not even the base layer.
    EXPECT_TRUE(JubFileLayers(0, l.source).isEmpty());
}

TEST(JubLayers, StoredOrderNumbersTheLayers) {
    // Numbers follow the order of the records and start at 1, as 0 belongs to the default base
    // layer: L_C is 1, L_A is 2 and BASE_LAYER is 3.
    Layers l(layeredChart(
        0x10001,
        {{"L_C", "Charlie", 1, 3.0f, true}, {"L_A", "Alpha", 2, 2.0f}, {"BASE_LAYER", "Ground", 1, -1.0f}}));
    ASSERT_EQ(l.stored.layerCount(), 3);
    // The stored base layer replaced the default one and took its position's number.
    EXPECT_EQ(l.stored.baseLayer()->index(), 3);
    // The base layer is recognised by its id BASE_LAYER, so its name is free to be anything.
    EXPECT_EQ(l.stored.baseLayer()->name(), "Ground");
    EXPECT_EQ(l.stored.index("L_C"), 1);
    EXPECT_EQ(l.stored.index("L_A"), 2);
    EXPECT_TRUE(l.stored.layermap().value("L_C")->tileCoverage());
    EXPECT_FALSE(l.stored.layermap().value("L_A")->tileCoverage());
    EXPECT_EQ(l.stored.layermap().value("L_C")->version(), "1.0");
    EXPECT_EQ(l.stored.layermap().value("L_C")->description(), "");
    // The file's look-ups take the layer's name or its number, not the id used with the stored set
    // above.
    EXPECT_EQ(l.file->GetLayerIndex("Alpha"), 2);
    EXPECT_EQ(l.file->GetLayerZOrder("Charlie"), 3.0f);
    EXPECT_EQ(l.file->GetLayerZOrder(2), 2.0f);
    // Ascending by z-order: -1 (Ground), 2 (Alpha), 3 (Charlie).
    const std::vector<JubLayerInfoPtr> sorted = l.stored.zOrderSorted();
    EXPECT_EQ(sorted.front()->name(), "Ground");
    EXPECT_EQ(sorted.back()->name(), "Charlie");
    // The listing runs by name, neither by number nor by z-order.
    EXPECT_EQ(l.file->GetTileLayers().ToString(),
              "Layer:AlphaIndex:2Z-Order2\nLayer:CharlieIndex:1Z-Order3\nLayer:GroundIndex:3Z-Order-1\n");
}

TEST(JubLayers, LookUpsOfMissingLayers) {
    Layers l(layeredChart(0x10001, {{"L_A", "Alpha"}}));
    EXPECT_EQ(l.file->GetLayerIndex("Nowhere"), -1);
    // A miss by name answers -1, but a miss by number answers 0, which is also a valid z-order.
    EXPECT_EQ(l.file->GetLayerZOrder("Nowhere"), -1.0f);
    EXPECT_EQ(l.file->GetLayerZOrder(42), 0.0f);
    EXPECT_FALSE(l.file->layerEnabled(42));
    // Changing an absent layer must neither throw nor add an entry; the listing below still holds
    // just the two layers.
    l.file->setLayerDisabled(42);
    l.file->setZOrder("Nowhere", 5);
    EXPECT_EQ(l.file->GetTileLayers().ToString(),
              "Layer:AlphaIndex:1Z-Order0\nLayer:Base LayerIndex:0Z-Order0\n");
}

TEST(JubLayers, MinimumZOrderOfRasterAndEncLayers) {
    // Despite its name the result is the highest z-order among raster and ENC layers, and not less
    // than 0. With rasters at 2 and 5.5 and a vector layer at 9 it is 5.5; a lone raster at -3
    // gives 0, and so does a chart with vector layers only.
    const struct {
        std::vector<LayerSpec> layers;
        float minimum;
    } cases[] = {
        {{{"R", "Raster", 2, -3.0f}}, 0.0f},
        {{{"R1", "R1", 2, 2.0f}, {"R2", "R2", 2, 5.5f}, {"V", "Vector", 1, 9.0f}}, 5.5f},
        {{{"E", "Enc", 3, 4.0f}, {"R", "Raster", 2, 1.0f}}, 4.0f},
        {{{"V", "Vector", 1, 7.0f}}, 0.0f},
    };
    for (const auto& c : cases) {
        Layers l(layeredChart(0x10001, c.layers));
        EXPECT_EQ(l.stored.MinimumZOrder(), c.minimum);
    }
}

TEST(JubLayers, DisplaySetSharesTheRecords) {
    Layers l(layeredChart(0x10001, {{"L_1", "Same"}, {"L_2", "Same", 1, 4.0f}, {"L_3", "Other"}}));
    // Two records named alike: the one whose id sorts later stays.
    JubTileLayers tiles(l.stored);
    // Four stored records, the default base layer included, become three entries because "Same" is
    // held once.
    EXPECT_EQ(tiles.layerCount(), 3);
    EXPECT_EQ(tiles.index("Same"), 2);

    // This call and the next reach the same record L_3, first by name and then by number.
    l.file->setLayerDisabled("Other");
    l.file->setZOrder(3, 8.5f);
    // Layer 1 went with its name: the display set cannot reach it.
    l.file->setZOrder(1, 9.5f);
    // The changes outlive the reset because they were made in the shared records, not in the
    // display set that is reset.
    l.file->resetTileLayers();
    EXPECT_FALSE(l.file->layerEnabled(3));
    EXPECT_EQ(l.file->GetLayerZOrder(3), 8.5f);
    EXPECT_EQ(l.file->GetLayerZOrder("Same"), 4.0f);
    l.file->setLayersEnabled();
    EXPECT_TRUE(l.file->layerEnabled(3));
}

TEST(JubLayers, ZOrderTable) {
    // An entry is 16 bytes: name index, description index, z-order as a float, and the z-order id.
    const std::vector<uint8_t> entry = Bytes().u32(0).u32(0xFFFFFFFF).f32(-1.5f).i32(7).data();
    const std::vector<uint8_t> table = zOrderPayload({entry, entry});
    const JubLayerZOrders read(zOrderBlock(table), JubDictionaryPtr());
    ASSERT_EQ(read.count(), 2);
    // The second entry is read, so a wrong spacing between entries would show.
    EXPECT_EQ(read.entry(1).zOrder(), -1.5f);
    EXPECT_EQ(read.entry(1).zOrderId(), 7);

    EXPECT_EQ(
        thrownText([&] { JubLayerZOrders(zOrderBlock(table, JubBlockId_LayerInfo), JubDictionaryPtr()); }),
        "Not a layer z-orders block!");
    EXPECT_EQ(thrownText([&] {
                  JubLayerZOrders(zOrderBlock(std::vector<uint8_t>(table.begin(), table.end() - 1)),
                                  JubDictionaryPtr());
              }),
              "Buffer size is invalid!");
    // An empty payload is an empty table, not an error.
    EXPECT_EQ(JubLayerZOrders(zOrderBlock({}), JubDictionaryPtr()).count(), 0);

    // Entries of 20 bytes keep their spacing; entries of 8 bytes read zero beyond.
    std::vector<uint8_t> wide = {8, 0, 20, 0, 2, 0, 0, 0};
    // The trailing filler exposes a fixed 16-byte step: entry 1 would then start on the filler of
    // entry 0 and read z-order 0 instead of 1.5.
    for (int i = 0; i < 2; i++) {
        const std::vector<uint8_t> e = Bytes().u32(i).u32(0).f32(i + 0.5f).i32(i + 10).u32(0xEEEEEEEE).data();
        wide.insert(wide.end(), e.begin(), e.end());
    }
    const JubLayerZOrders spaced(zOrderBlock(wide), JubDictionaryPtr());
    ASSERT_EQ(spaced.count(), 2);
    EXPECT_EQ(spaced.entry(1).zOrder(), 1.5f);
    EXPECT_EQ(spaced.entry(1).zOrderId(), 11);
    // Header size 8, entry size 8, count 1, then name index 3 and description index 4; the z-order
    // and id have no bytes of their own.
    const std::vector<uint8_t> narrow = {8, 0, 8, 0, 1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
    const JubLayerZOrders cut(zOrderBlock(narrow), JubDictionaryPtr());
    ASSERT_EQ(cut.count(), 1);
    EXPECT_EQ(cut.entry(0).descriptionIndex(), 4u);
    EXPECT_EQ(cut.entry(0).zOrderId(), 0);
}

TEST(JubLayers, ZOrderEntryFromAnArray) {
    const QByteArray bytes = chart_test::qbytes(Bytes().u32(1).u32(2).f32(3).i32(4).u32(5).u32(6).data());
    // Starting at 4 skips the first value, so the name index is 2, the id is 5, and the offset
    // moves on 16 bytes to 20.
    int offset = 4;
    const JubLayerZOrderEntry entry(bytes, &offset);
    EXPECT_EQ(offset, 20);
    EXPECT_EQ(entry.nameIndex(), 2u);
    EXPECT_EQ(entry.zOrderId(), 5);
    // Four bytes remain, enough for the name index alone; the offset stops at the end of the
    // array, 24, and not at 36.
    const JubLayerZOrderEntry tail(bytes, &offset);
    EXPECT_EQ(offset, 24);
    EXPECT_EQ(tail.nameIndex(), 6u);
}

TEST(JubLayers, DamagedTablesLeaveTheLayersRead) {
    ChartWriter w = layeredChart(0x10001, {{"L_A", "Alpha"}}, {{"Low", "low", -1.0f, 1}});
    // The z-order table claims a third entry its block does not hold.
    for (int i = 0; i < w.blockCount(); i++)
        if (w.block(i).id == 1030) w.block(i).data[4] = 3;
    Layers l(w);
    EXPECT_EQ(l.stored.layerCount(), 2);
    // Byte 4 is the low byte of the entry count. A count too large for the block discards the
    // whole table, the entry that is there included, while the layers stay.
    EXPECT_EQ(l.stored.layerZOrders().count(), 0);
    EXPECT_EQ(l.file->GetTileLayerCount(), 2);

    // The same chart undamaged, to show that the table is otherwise read and its texts found
    // through the dictionary.
    Layers good(layeredChart(0x10001, {{"L_A", "Alpha"}}, {{"Low", "under", -1.0f, 1}}));
    ASSERT_EQ(good.stored.layerZOrders().count(), 1);
    EXPECT_EQ(good.stored.layerZOrders().name(0), "Low");
    EXPECT_EQ(good.stored.layerZOrders().description(0), "under");
}

TEST(JubLayers, UnreadableRecordsTakeTheirNumberUnderAnEmptyId) {
    // A stored size below its own field, then a record cut short: both take a number, the
    // second replaces the first under the empty id, and the block's end ends the reading.
    ChartWriter w = layeredChart(0x10001, {});
    // The payload starts with a little-endian size of 1, less than the two bytes that hold it,
    // followed by filler.
    for (int i = 0; i < w.blockCount(); i++)
        if (w.block(i).id == 1027) w.block(i).data = {1, 0, 9, 9, 9, 9};
    Layers l(w);
    ASSERT_EQ(l.stored.layerCount(), 2);
    // The number is 2 although one such entry remains: the overwritten record had used up 1.
    EXPECT_EQ(l.stored.index(""), 2);
    EXPECT_EQ(l.stored.baseLayer()->index(), 0);
}

}  // namespace

// Feature category blocks: names and chart bits, and the translation of the display categories.
#include "chartengine/features/jub_feature_categories.h"

#include <gtest/gtest.h>

#include "chart_test_util.h"
#include "feature_test_util.h"

using namespace JubLib;
using chart_test::thrownText;

namespace {

// The payload is a plain row of 32-bit dictionary indexes. With extraBytes from 1 to 3 it ends in
// a piece too short to be another index.
JubBlockPtr categoryBlock(JubBlockId id, const std::vector<int>& indexes, int extraBytes = 0) {
    tessix_test::Bytes b;
    for (int i : indexes) b.i32(i);
    b.fill(extraBytes, 0x01);
    return JubBlockPtr(new JubBlock(chart_test::qbytes(b.data()), id, JubBlockFlags_None, 0));
}

JubDictionaryPtr names() {
    std::map<int, std::string> texts = {
        {0, "Ports"}, {1, "Rocks"}, {2, "Fishing Spots"}, {3, "ports"}, {4, "Wrecks"}};
    for (int i = 10; i < 50; i++) texts[i] = "Category " + std::to_string(i);
    return QSharedPointer<chart_test::TextDictionary>::create(texts);
}

TEST(JubFeatureCategories, TranslatesDisplayBitsByName) {
    JubFeatureCategories t(JubBlockId_FeatureCategories, names());
    // A category's chart bit follows from its place in the block: Ports gets 1, Rocks 2, Fishing
    // Spots 4 and ports 8. The three bytes at the end add no fifth category.
    t.ProcessBlock(categoryBlock(JubBlockId_FeatureCategories, {0, 1, 2, 3}, 3), 0, {});
    EXPECT_EQ(t.Count(), 4);
    EXPECT_EQ(t.at(2).toStdString(), "Fishing Spots");
    struct {
        UInt32 display, chart;
    } cases[] = {{1, 1}, {32768, 2}, {32769, 3}, {2, 0}, {0, 0}, {0x10001, 1}, {0xFFFF, 3}};
    // Each display bit is translated on its own and the results are joined: 32769 is 32768 | 1 and
    // gives 2 | 1 = 3. Display bit 2 matches no listed name and gives nothing, as does bit 16 in
    // 0x10001.
    for (const auto& c : cases) EXPECT_EQ(t.maskByCategories(c.display), c.chart) << c.display;
    EXPECT_EQ(t.mask(QString("Fishing Spots")), 4u);
    EXPECT_EQ(t.mask(QString("Roads")), 0u);
    EXPECT_EQ(t.mask(QString("ports")), 8u);  // listed, but no display category: case matters
    EXPECT_EQ(t.mask(3), 8u);
}

TEST(JubFeatureCategories, EmptyAndUnprocessedTablesGiveNoBits) {
    JubFeatureCategories unprocessed(JubBlockId_FeatureCategories, names());
    EXPECT_EQ(unprocessed.maskByCategories(0xFFFF), 0u);
    JubFeatureCategories empty(JubBlockId_FindNearestCategories, names());
    empty.ProcessBlock(categoryBlock(JubBlockId_FindNearestCategories, {}), 0, {});
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.maskByCategories(0xFFFF), 0u);
}

TEST(JubFeatureCategories, RefusesTheOtherBlock) {
    JubFeatureCategories t(JubBlockId_FeatureCategories, names());
    EXPECT_TRUE(t.CheckBlockId(JubBlockId_FeatureCategories));
    EXPECT_FALSE(t.CheckBlockId(JubBlockId_FindNearestCategories));
    EXPECT_EQ(
        thrownText([&] { t.ProcessBlock(categoryBlock(JubBlockId_FindNearestCategories, {0}), 0, {}); }),
        "Incorrect category block");
    // The wrong block is refused before any of its indexes are taken.
    EXPECT_EQ(t.Count(), 0);
}

TEST(JubFeatureCategories, BeyondThirtyTwoCategoriesTheBitIsZero) {
    std::vector<int> indexes;
    for (int i = 10; i < 42; i++) indexes.push_back(i);
    indexes.push_back(4);  // the 33rd: Wrecks
    JubFeatureCategories t(JubBlockId_FeatureCategories, names());
    // Categories 10 to 41 take all 32 bits of the mask, the last of them 0x80000000. Wrecks at
    // position 32 is still counted, but has no bit left, so a search by name and the translation
    // of its display category both give 0.
    t.ProcessBlock(categoryBlock(JubBlockId_FeatureCategories, indexes), 0, {});
    EXPECT_EQ(t.Count(), 33);
    EXPECT_EQ(t.mask(QString("Category 41")), 0x80000000u);
    EXPECT_EQ(t.mask(QString("Wrecks")), 0u);
    EXPECT_EQ(t.maskByCategories(JubMivrenFeatureCategories_Wrecks), 0u);
}

}  // namespace

// Feature definitions read from their blocks, feature tables over chart files (numbers, records,
// values, the cache and its eviction, hidden features, a tile's own records) and the features
// they decode: presentation overrides, S-57 class, depth sources and depths.
#include "chartengine/features/jub_feature_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <list>
#include <map>
#include <random>
#include <thread>

#include "chart_test_util.h"
#include "chartengine/files/jub_file.h"
#include "chartengine/query/jub_view_options.h"
#include "feature_test_util.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_frames.h"

using namespace JubLib;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::Bytes;
using tessix_test::DefinitionRecord;

namespace {

// The records stand back to back with no count in front, so a reader learns their number only by
// reading to the end of the block.
JubBlockPtr definitionsBlock(const std::vector<DefinitionRecord>& records,
                             JubBlockId id = JubBlockId_FeatureDefinitions) {
    Bytes b;
    for (const DefinitionRecord& d : records) b.raw(tessix_test::definitionRecord(d));
    return JubBlockPtr(new JubBlock(qbytes(b.data()), id, JubBlockFlags_None, 0));
}

// The definitions of one block read as a table reads them.
std::vector<JubFeatureDefinitionPtr> readDefinitions(const std::vector<DefinitionRecord>& records,
                                                     JubDictionaryPtr dictionary = {}) {
    std::vector<JubFeatureDefinitionPtr> out;
    // Each constructor call reads one record and leaves the buffer at the next. The loop ends only
    // because every record moves the position on; one that read nothing would repeat for ever.
    JubQBufferPtr buffer = definitionsBlock(records)->Buffer();
    while (!buffer->atEnd()) out.emplace_back(new JubFeatureDefinition(buffer, dictionary));
    return out;
}

TEST(JubFeatureDefinition, HeadersOfEveryStoredSize) {
    DefinitionRecord shortHeader, longHeader, plain;
    shortHeader.headerSize = 32;
    shortHeader.featureType = 7;
    shortHeader.minLevel = 3;  // beyond the stored header: read back as -1
    shortHeader.attributes = {{1, JubAttributeFlag_Integer, 4}};
    longHeader.headerSize = 80;
    longHeader.sourceId = 75;
    longHeader.categories = 6;
    longHeader.attributes = {{2, JubAttributeFlag_Depth, 4}, {3, JubAttributeFlag_Integer, 4}};
    // Each pair is a command and an instruction index: the second pair's 8 is read back as the CS
    // command, and the first pair's 11 as instruction index 0.
    longHeader.s52 = {{5, 11}, {8, 12}};
    // The three records share one block, so a header or schema read at the wrong length would
    // shift every record after it. The plain record at the end shows that the long one was
    // consumed exactly.
    const auto d = readDefinitions({shortHeader, longHeader, plain});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]->featureType(), JubFeatureTypes_TideStation);
    EXPECT_EQ(d[0]->minLevel(), -1);
    EXPECT_EQ(d[0]->maxLevel(), -1);
    EXPECT_EQ(d[0]->featureNameIndex(), -1);
    EXPECT_EQ(d[0]->dataCreditIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(d[0]->attributesCount(), 1);
    // The schema of a longer header starts after its stored size.
    EXPECT_EQ(d[1]->sourceId(), 75);
    EXPECT_EQ(d[1]->categories(), 6u);
    ASSERT_EQ(d[1]->attributesCount(), 2);
    EXPECT_EQ(d[1]->attributes()[0].NameIndex, 2u);
    EXPECT_EQ(d[1]->s52SymbologyCount(), 2);
    EXPECT_EQ(d[1]->S52Command(1), JubS52SymbologyCommand_CS);
    EXPECT_EQ(d[1]->S52InstructionIndex(0), 11u);
    EXPECT_FALSE(d[2]->hasAttributes());
    EXPECT_EQ(d[2]->attributesSize(), 0);
    EXPECT_EQ(d[2]->depthAttributeIndex(), -1);  // before any decode
    // Decoding is what sets the definition's depth attribute index. With no attributes in the
    // schema the bytes are ignored and the index stays -1.
    EXPECT_TRUE(d[2]->decodeAttributes(QByteArray("xyz"), {}, {}).empty());
    EXPECT_EQ(d[2]->depthAttributeIndex(), -1);
}

TEST(JubFeatureDefinition, SchemaSizesAndTheDepthAttribute) {
    DefinitionRecord r;
    r.attributes = {{1, JubAttributeFlag_JubDepth, 4},
                    {2, JubAttributeFlag_Integer, 8},
                    {3, JubAttributeFlag_Depth, 255}};
    const auto d = readDefinitions({r});
    // The sum of the stored value sizes, 4 + 8 + 255.
    EXPECT_EQ(d[0]->attributesSize(), 267);
    // Only twelve bytes are given for a schema of 267, yet decoding returns a value for each of
    // the three attributes. The depth position becomes 2, since a JubDepth attribute such as the
    // one at 0 does not count for it.
    const auto values = d[0]->decodeAttributes(chart_test::qbytesOf(Bytes().i32(1).i32(2).f32(3.5f)), {}, {});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(d[0]->depthAttributeIndex(), 2);

    DefinitionRecord bad;
    // The schema's stored size must be a multiple of its 8-byte records. 12 fails that check at
    // once, while the 16 below passes it and fails only when the first record is read.
    bad.attributesSize = 12;
    EXPECT_EQ(thrownText([&] { readDefinitions({bad}); }), "Invalid feature definition");
    bad.attributesSize = 16;  // two records promised, none stored
    EXPECT_EQ(thrownText([&] { readDefinitions({bad}); }), "Error reading Attribute.");
    DefinitionRecord s52;
    s52.s52 = {{1, 2}};
    std::vector<uint8_t> cut = tessix_test::definitionRecord(s52);
    // The S-52 record is the last thing stored, so losing one byte cuts that record and leaves
    // everything before it whole.
    cut.resize(cut.size() - 1);
    JubQBufferPtr buffer =
        JubBlock(qbytes(cut), JubBlockId_FeatureDefinitions, JubBlockFlags_None, 0).Buffer();
    EXPECT_EQ(thrownText([&] { JubFeatureDefinition(buffer, {}); }),
              "Error reading S-52 symbology instruction");
    // A stored header size below 2 would read no record: refused rather than read in place.
    for (uint16_t size : {0, 1}) {
        JubQBufferPtr stall = JubBlock(qbytes(Bytes().u16(size).fill(70, 0)), JubBlockId_FeatureDefinitions,
                                       JubBlockFlags_None, 0)
                                  .Buffer();
        EXPECT_EQ(thrownText([&] { JubFeatureDefinition(stall, {}); }), "Invalid feature definition") << size;
    }
}

TEST(JubFeatureDefinition, NamesReleaseTheDictionaryOnceBothAreKnown) {
    auto dict = QSharedPointer<chart_test::TextDictionary>::create(
        std::map<int, std::string>{{1, "Wreck"}, {2, "wreck"}});
    DefinitionRecord r;
    r.nameIndex = 1;
    r.featureNameIndex = 2;
    auto d = readDefinitions({r}, dict)[0];
    EXPECT_EQ(d->name().toStdString(), "Wreck");
    // One name is not enough to release the dictionary, since the other still has to be looked up
    // by its index.
    EXPECT_TRUE(d->holdsDictionary());
    EXPECT_EQ(d->featureName().toStdString(), "wreck");
    EXPECT_FALSE(d->holdsDictionary());
    EXPECT_EQ(d->name().toStdString(), "Wreck");
    // One look-up for each name. The second call of name() is answered from the text kept by the
    // definition, which it must be, as the dictionary is gone by then.
    EXPECT_EQ(dict->lookups, 2);
}

// The feature sample chart opened as the engine opens it.
class FeatureChart : public ::testing::Test {
protected:
    // The header has to be read first, because the offsets of the dictionaries and of the features
    // come from it. Calling this again replaces the source and both tables with those of another
    // chart. If the chart cannot be written, ASSERT_TRUE leaves this function early and the tables
    // stay as they were.
    void open(tessix_test::ChartWriter writer) {
        const std::string path = dir.file("chart.jub");
        ASSERT_TRUE(writer.write(path));
        source = JubFileSourceFile::Create(chart_test::qpath(path));
        source->GetFileHeader(&header, (int)JubFileHeaderSize);
        source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
        // A JubException from the ENC dictionary does not stop the opening; the chart's own
        // feature table is still read.
        try {
            enc = source->GetDictionary(header.DictionaryOffset, JubBlockId_EncDictionary,
                                        DictionaryLanguage_English);
        } catch (const JubException&) {
        }
        chartTable = source->GetFeatureTable(header.FeatureOffset, enc);
        if (enc) encTable = source->GetEncFeatureTable(header.FeatureOffset, enc);
        // The interface pointer is cast to the concrete table to reach its definitions, records
        // and cache count.
        table = chartTable.dynamicCast<JubFeatureDefinitionTable>();
    }
    void SetUp() override { open(tessix_test::sampleFeatures().writer); }

    tessix_test::TempDir dir;
    JubFileSourceFilePtr source;
    JubFileHeaderStruct header;
    JubDictionaryPtr enc;
    JubFeatureTablePtr chartTable, encTable;
    QSharedPointer<JubFeatureDefinitionTable> table;
};

TEST_F(FeatureChart, DefinitionsOfBothBlocksAreNumberedInOrder) {
    ASSERT_EQ(table->definitionCount(), 6);
    EXPECT_EQ(table->count(), 8);
    EXPECT_EQ(table->definition(4)->name().toStdString(), "Marina");  // from the second block
    // Each table takes only its own definitions block.
    EXPECT_TRUE(table->CheckBlockId(JubBlockId_FeatureDefinitions));
    EXPECT_FALSE(table->CheckBlockId(JubBlockId_EncFeatureDefinitions));
    EXPECT_FALSE(table->CheckBlockId(JubBlockId_FeatureTable));
    ASSERT_TRUE(encTable);
    EXPECT_TRUE(encTable->CheckBlockId(JubBlockId_EncFeatureDefinitions));
    EXPECT_FALSE(encTable->CheckBlockId(JubBlockId_FeatureDefinitions));
    auto encDefinitions = encTable.dynamicCast<JubFeatureDefinitionTable>();
    EXPECT_EQ(encDefinitions->definitionCount(), 4);
    EXPECT_EQ(encDefinitions->definition(0)->name().toStdString(), "Light");
    const int before = table->definitionCount();
    // ProcessBlock returns true for the other table's block as well but adds nothing from it, so
    // the result does not tell whether definitions were taken. The count does.
    EXPECT_TRUE(
        table->ProcessBlock(definitionsBlock({DefinitionRecord()}, JubBlockId_EncFeatureDefinitions), 0, {}));
    EXPECT_EQ(table->definitionCount(), before);
    EXPECT_TRUE(encDefinitions->ProcessBlock(definitionsBlock({DefinitionRecord()}), 0, {}));
    EXPECT_EQ(encDefinitions->definitionCount(), 4);
}

TEST_F(FeatureChart, FeaturesAreCachedByNumber) {
    // With true the look-up asks the cache only: it returns null for a feature not held and reads
    // nothing in. With false the feature is decoded if necessary and then kept.
    EXPECT_FALSE(table->getFeature(1, true));
    EXPECT_EQ(table->cachedCount(), 0);
    const JubFeaturePtr f = table->getFeature(1, false);
    ASSERT_TRUE(f);
    EXPECT_EQ(table->getFeature(1, true), f);
    EXPECT_EQ(f->self(), f);
    EXPECT_EQ(f->attributeCount(), 14);
    EXPECT_EQ(f->attribute(0)->toString().toStdString(), "Breakwater");
    // A record whose high byte names a layer still names definition 0.
    JubFeatureStruct record;
    ASSERT_TRUE(table->featureRecord(7, record));
    EXPECT_EQ(record.m_vectorSourceIndex >> 24, 5u);
    EXPECT_EQ(table->getFeature(7, false)->definition(), table->definition(0));
    // The table has eight features, so 7 is the last valid number. -1 and 8 are the nearest ones
    // outside on either side.
    for (int n : {-1, 8, 1 << 20})
        EXPECT_EQ(thrownText([&] { table->getFeature(n, false); }), "Feature number out of range") << n;
}

TEST_F(FeatureChart, ChartFeatureDepthsAndOverrides) {
    const JubFeaturePtr sounding = table->getFeature(0, false);
    EXPECT_TRUE(sounding->hasJubDepth());
    // These depths are whole numbers in steps of 1/10000 metre, so 123456 is 12.3456 m.
    EXPECT_EQ(sounding->jubDepth().ToInt(), 123456);
    EXPECT_FALSE(sounding->hasJubShallowDepth() || sounding->hasJubDeepDepth());
    EXPECT_TRUE(sounding->jubDeepDepth().IsInvalid());
    // depth() answers from attributes that hold metres and throws when there are none, even though
    // this feature has a JubDepth. Callers have to ask hasDepth first.
    EXPECT_EQ(thrownText([&] { sounding->depth(); }), "no depth??");

    const JubFeaturePtr invalid = table->getFeature(6, false);  // depth attribute holding no depth
    // For a single depth the value decides: an attribute that holds no depth counts as no depth at
    // all. The shallow and deep bounds behave otherwise and count as present with an invalid
    // value.
    EXPECT_FALSE(invalid->hasJubDepth());
    EXPECT_TRUE(invalid->jubDepth().IsInvalid());

    const JubFeaturePtr all = table->getFeature(1, false);
    EXPECT_FALSE(all->hasEnc());
    EXPECT_EQ(all->pointDefinitionIndex(), 7);  // the Point attribute overrides 4
    EXPECT_EQ(all->lineDefinitionIndex(), 5);
    EXPECT_EQ(all->compilationScale(), 25000);
    EXPECT_EQ(all->textLabelAttributeIndex(), 11);
    EXPECT_EQ(all->textLabel()->toString().toStdString(), "North mole");
    EXPECT_EQ(all->jubShallowDepth().ToInt(), 20000);
    EXPECT_EQ(all->jubDeepDepth().ToInt(), 300000);
    // Having both bounds of a depth range does not give a feature a single depth.
    EXPECT_FALSE(all->hasJubDepth());
    EXPECT_TRUE(all->hasDepth());
    EXPECT_DOUBLE_EQ(all->depth(), 12.5);
    // 0xFFFF stands for no object class, and hasEncObjl is false for it.
    EXPECT_EQ(all->EncObjl(), 0xFFFF);
    EXPECT_FALSE(all->hasEncObjl());

    const JubFeaturePtr wreck = table->getFeature(3, false);
    EXPECT_TRUE(wreck->hasHazardJubDepth() && wreck->hasHazardPoint() && wreck->hasDepthFilter());
    EXPECT_EQ(wreck->hazardJubDepth().ToInt(), 25000);
    EXPECT_FALSE(wreck->hasHazardDepth());
    EXPECT_TRUE(wreck->hasDataCredit());

    const JubFeaturePtr survey = table->getFeature(5, false);
    EXPECT_TRUE(survey->hasHDDepthSource());
    EXPECT_FALSE(survey->hasEncDepthSource());
}

TEST_F(FeatureChart, EncFeatures) {
    const JubFeaturePtr light = encTable->getFeature(0, false);
    EXPECT_TRUE(light->hasEnc());
    EXPECT_EQ(light->EncObjl(), tessix_test::s57ObjectClass("LIGHTS"));
    EXPECT_EQ(light->s52Symbologies().size(), 3u);
    EXPECT_EQ(light->s52Attributes().size(), 8u);
    EXPECT_EQ(light->encAttribute(JubEncAttributeAcronym_LITCHR)->toInt(), 2);
    // An acronym that the feature does not carry gives a null pointer, so the result must be
    // checked before use.
    EXPECT_FALSE(light->encAttribute(JubEncAttributeAcronym_DRVAL2));
    EXPECT_TRUE(light->isEncGroup1Feature());
    EXPECT_EQ(light->encAttribute(JubEncAttributeAcronym_STATUS)->name().toStdString(), "STATUS");

    const JubFeaturePtr area = encTable->getFeature(1, false);
    EXPECT_TRUE(area->hasEncDepthArea());
    EXPECT_TRUE(area->hasJubShallowDepth() && area->hasJubDeepDepth());
    EXPECT_EQ(area->jubShallowDepth().ToInt(), 50000);
    EXPECT_EQ(area->jubDeepDepth().ToInt(), 100000);
    EXPECT_EQ(area->areaDefinitionIndex(), 10);  // the last ENC attribute of a depth area decides
    EXPECT_FALSE(area->hasJubDepth());

    const JubFeaturePtr contour = encTable->getFeature(2, false);
    EXPECT_TRUE(contour->hasEncDepthContours());
    EXPECT_TRUE(contour->hasJubDepth());
    EXPECT_EQ(contour->jubDepth().ToInt(), 200000);
    EXPECT_TRUE(contour->hasEncDepthSource());

    const JubFeaturePtr sounding = encTable->getFeature(3, false);
    EXPECT_EQ(sounding->EncObjl(), tessix_test::s57ObjectClass("SOUNDG"));
    EXPECT_FALSE(sounding->isEncObjlNavAid());
}

TEST_F(FeatureChart, HiddenFeaturesAreDroppedAndNotCached) {
    JubViewOptions options;
    options.disableSpotSoundings();
    std::vector<VectorObjectStruct> objects(3), kept;
    objects[0].FeatureId = 0;  // a spot sounding
    objects[1].FeatureId = 4;
    objects[2].FeatureId = 0;
    // The first and third objects name the same hidden feature. Both are dropped, and the object
    // between them is the only one kept.
    table->loadFeatureCache(objects.data(), 3, kept, &options);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].FeatureId, 4);
    // Keeping a hidden feature out of the cache matters because features found there are not
    // filtered again: once held, it would pass later loads whose options still hide it.
    EXPECT_FALSE(table->getFeature(0, true));
    // A hazard type is never hidden.
    options.addHazardType(JubFeatureTypes_DepthSounding);
    kept.clear();
    table->loadFeatureCache(objects.data(), 1, kept, &options);
    EXPECT_EQ(kept.size(), 1u);
    // Once cached, a feature passes whatever the options say.
    options.clearHazardTypes();
    kept.clear();
    table->loadFeatureCache(objects.data(), 3, kept, &options);
    EXPECT_EQ(kept.size(), 3u);
    kept.clear();
    table->loadFeatureCache(objects.data(), 3, kept, nullptr);
    EXPECT_EQ(kept.size(), 3u);
}

// A definition without attributes makes features that hold nothing of their own: every number
// naming it gets the one feature, whichever way it is read, and a chart tile that holds its
// features does not put it in the cache, while a load that finds its features there afterwards
// (an ENC tile's) does. Features with attributes stay each their own.
TEST_F(FeatureChart, FeaturesOfADefinitionWithoutAttributesAreOne) {
    tessix_test::FrameChartSpec spec;
    spec.level = 1;
    spec.detailAreas = 6;
    spec.pointsPerTile = 2;
    spec.labelled = true;
    spec.ownBlocksUpTo = 1;
    open(tessix_test::frameChart(spec));
    ASSERT_TRUE(table);
    // Groups the feature numbers by the definition they name, so that sharing can be checked
    // within each group.
    std::map<JubFeatureDefinition*, std::vector<int>> plain;
    std::vector<int> withAttributes;
    for (int n = 0; n < table->count(); n++) {
        const JubFeaturePtr f = table->getFeature(n, false);
        ASSERT_TRUE(f) << n;
        if (f->definition()->hasAttributes())
            withAttributes.push_back(n);
        else
            plain[f->definition().data()].push_back(n);
    }
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_GE(withAttributes.size(), 2u);
    for (const auto& [definition, numbers] : plain) {
        ASSERT_GE(numbers.size(), 2u);
        const JubFeaturePtr one = table->getFeature(numbers.front(), false);
        EXPECT_EQ(one->definition().data(), definition);
        EXPECT_EQ(one->attributeCount(), 0);
        EXPECT_EQ(one->self(), one);
        for (int n : numbers) EXPECT_EQ(table->getFeature(n, false), one) << n;
    }
    EXPECT_NE(table->getFeature(withAttributes[0], false), table->getFeature(withAttributes[1], false));

    // Read again by a tile, from a table whose cache is empty.
    open(tessix_test::frameChart(spec));
    // The map's keys are definitions of the table that open has just replaced, so they must not be
    // followed. The numbers stay valid, because the same chart was written again.
    const std::vector<int>& numbers = plain.begin()->second;
    std::vector<VectorObjectStruct> objects(numbers.size() + 1), kept;
    for (size_t i = 0; i < numbers.size(); i++) objects[i].FeatureId = numbers[i];
    // The last object is the one with attributes. All those before it name the same plain
    // definition, each by a different number.
    objects.back().FeatureId = withAttributes[0];
    JubHeldFeatures held;
    table->loadFeatureCache(objects.data(), (int)objects.size(), kept, nullptr, &held);
    ASSERT_EQ(held.size(), objects.size());
    for (size_t i = 1; i < numbers.size(); i++) EXPECT_EQ(held[i], held[0]) << i;
    // The plain feature once for all of its objects, beside the decoded one.
    EXPECT_EQ(held.features.size(), 2u);
    EXPECT_EQ(held[0]->attributeCount(), 0);
    // Only the decoded feature went into the cache. The plain one is left out when the caller
    // holds the features itself.
    EXPECT_EQ(table->cachedCount(), 1);
    EXPECT_FALSE(table->getFeature(numbers[0], true));
    EXPECT_EQ(table->getFeature(withAttributes[0], true), held[held.size() - 1]);
    kept.clear();
    // Without a place to hand the features out, the cache has to hold them. Each number then takes
    // an entry of its own, though all the plain numbers lead to the same feature.
    table->loadFeatureCache(objects.data(), (int)objects.size(), kept, nullptr);
    EXPECT_EQ(table->getFeature(numbers[0], true), held[0]);
    EXPECT_EQ(table->cachedCount(), (int)objects.size());
}

TEST(JubViewOptions, FilterFeatureByTypeAndHazards) {
    JubViewOptions o;
    o.disableSpotSoundings();
    o.disableTideStations();
    o.setDepthSources(0);
    // Each case gives a feature type, its categories and whether it is hidden under the options
    // above. A hazard category overrides the type: {16, 12} has categories 8 | 4 and shares bit 4
    // with the hazard category added below, so it is shown, while {16, 0} is hidden.
    struct {
        int type;
        UInt32 categories;
        bool hidden;
    } cases[] = {{1, 0, true},  {18, 0, true}, {5, 0, true},  {6, 0, true},  {7, 0, true},  {8, 0, true},
                 {9, 0, false}, {16, 0, true}, {17, 0, true}, {0, 0, false}, {1, 4, false}, {16, 12, false}};
    o.addHazardCategory(4);
    for (const auto& c : cases) {
        DefinitionRecord r;
        r.featureType = c.type;
        r.categories = c.categories;
        const auto d = readDefinitions({r})[0];
        EXPECT_EQ(o.filterFeature(d.data()), c.hidden) << c.type;
    }
    // Options with nothing disabled and depth sources 3 show the types that were hidden above.
    JubViewOptions shown;
    shown.setDepthSources(3);
    for (int type : {1, 5, 7, 16}) {
        DefinitionRecord r;
        r.featureType = type;
        EXPECT_FALSE(shown.filterFeature(readDefinitions({r})[0].data())) << type;
    }
}

TEST_F(FeatureChart, TileRecordsDecodeFromTheTilesValues) {
    // Two objects with their own records: definition 0 at offset 4, definition 4 past the end.
    std::vector<VectorObjectStruct> objects(2), kept;
    // The table itself has only eight features, so 100 and 101 can be found only through the
    // tile's own records. Record i belongs to object i.
    objects[0].FeatureId = 100;
    objects[1].FeatureId = 101;
    JubFeatureStruct records[2];
    records[0].m_vectorSourceIndex = 0;
    // The offset counts bytes from the start of the tile's values: 4 steps over the -1 and reads
    // 77777.
    records[0].m_attributeOffset = 4;
    records[1].m_vectorSourceIndex = 2;
    // Far past the eight bytes of values. The load must still make a feature of it rather than
    // fail.
    records[1].m_attributeOffset = 1000;
    const QByteArray values = chart_test::qbytesOf(Bytes().i32(-1).i32(77777));
    table->loadFeatureCache(objects.data(), 2, kept, records, values, nullptr);
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(table->getFeature(100, true)->jubDepth().ToInt(), 77777);
    EXPECT_TRUE(table->getFeature(101, true));
    // The table has definitions 0 to 5, so 6 is the first number outside. The object gets the new
    // number 102 because 100 is cached by now and would not need its record.
    records[0].m_vectorSourceIndex = 6;
    objects[0].FeatureId = 102;
    kept.clear();
    EXPECT_EQ(thrownText([&] { table->loadFeatureCache(objects.data(), 2, kept, records, values, nullptr); }),
              "VectorSourceIndex out of range!");
    EXPECT_TRUE(kept.empty());
}

TEST_F(FeatureChart, RecordsNamingNoDefinitionAndValuesLeavingTheirBlock) {
    tessix_test::ChartWriter w;
    tessix_test::DictionaryTexts texts;
    DefinitionRecord d;
    d.nameIndex = texts.add("Sounding");
    d.attributes = {{texts.add("Depth"), JubAttributeFlag_JubDepth, 4}};
    // Feature 1 names definition 2 of two; feature 2's value would start in the block's last
    // two bytes and continue into the next block.
    const std::vector<uint8_t> values = Bytes().i32(11).i32(22).u16(0x3333);
    auto block = [](uint16_t id, std::vector<uint8_t> data) {
        return tessix_test::dataBlock(id, std::move(data));
    };
    w.setChain(
        tessix_test::ChainField::Feature,
        w.chain(
            {block(515, Bytes().raw(tessix_test::definitionRecord(d)).raw(tessix_test::definitionRecord(d))),
             block(513, tessix_test::featureTablePayload({{0, 4}, {2, 0}, {1, 8}})), block(514, values),
             block(518, Bytes().i32(0x44444444))}));
    w.setChain(tessix_test::ChainField::Dictionary,
               w.chain({block(3, tessix_test::dictionaryPayload(1, texts.entries()))}));
    open(w);
    // Record {0, 4} names definition 0 and the value at byte 4, which is the second integer of the
    // block.
    EXPECT_EQ(table->getFeature(0, false)->jubDepth().ToInt(), 22);
    EXPECT_EQ(thrownText([&] { table->getFeature(1, false); }), "VectorSourceIndex out of range!");
    // The failed look-up leaves nothing in the cache, so a later one meets the same error rather
    // than a half-made feature.
    EXPECT_FALSE(table->getFeature(1, true));
    const JubFeaturePtr cut = table->getFeature(2, false);
    // The stored value is little-endian and the bytes that are lacking count as zero. Reading on
    // into the next block would give 0x44443333 instead.
    EXPECT_EQ(cut->jubDepth().ToInt(), 0x3333);  // two bytes of the block, none of the next
    EXPECT_FALSE(encTable);
}

TEST(JubFeatureDefinitionTable, RefusesCompressedAndOddTables) {
    tessix_test::TempDir dir;
    // Writes a chart with a single block and returns its file open at the start of that block,
    // which is where the table begins to read. The flags and the payload size are part of the
    // name, so different cases do not overwrite each other's open files.
    auto tableFile = [&](uint8_t flags, std::vector<uint8_t> payload) {
        tessix_test::ChartWriter w;
        tessix_test::ChartBlock b;
        b.id = 513;
        b.flags = flags;
        b.data = std::move(payload);
        const int handle = w.add(b);
        const std::string path = dir.file("t" + std::to_string(flags) + std::to_string(b.data.size()));
        const std::vector<uint8_t> image = w.image();
        EXPECT_TRUE(tessix_test::writeBytes(path, image));
        JubQFilePtr f(new QFile(chart_test::qpath(path)));
        f->open(QIODevice::ReadOnly);
        f->seek(w.offsetOf(handle));
        return f;
    };
    // A feature record takes 8 bytes, so 24 bytes hold three features. The 20 bytes below end in
    // half a record and are refused.
    EXPECT_EQ(
        JubFeatureDefinitionTable({}, tableFile(0, std::vector<uint8_t>(24)), tableFile(0, {}), {}).count(),
        3);
    EXPECT_EQ(thrownText([&] {
                  JubFeatureDefinitionTable({}, tableFile(0, std::vector<uint8_t>(20)), tableFile(0, {}), {});
              }),
              "Invalid feature table block");
    EXPECT_EQ(thrownText([&] {
                  JubFeatureDefinitionTable({}, tableFile(0, {}),
                                            tableFile(tessix_test::kBlockCompressed, {1}), {});
              }),
              "Compressed feature tables and attribute values are not supported");
    // A table without files can be made and counts zero features. The missing file is reported
    // only when a feature is asked for.
    JubFeatureDefinitionTable none({}, {}, {}, {});
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(thrownText([&] { none.getFeature(0, false); }), "Feature table file missing");
}

TEST(JubFeatureDefinitionTable, EvictsTheLeastRecentlyUsedBeyond8192) {
    tessix_test::TempDir dir;
    // One feature more than the cache holds, so that the very last look-up causes the only
    // eviction.
    const int n = JubFeatureDefinitionTable::CacheSize + 1;
    ASSERT_TRUE(tessix_test::sampleManyFeatures(n).write(dir.file("many.jub")));
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chart_test::qpath(dir.file("many.jub")));
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, (int)JubFileHeaderSize);
    source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
    auto table = source->GetFeatureTable(header.FeatureOffset, {}).dynamicCast<JubFeatureDefinitionTable>();
    const JubFeaturePtr first = table->getFeature(0, false);
    // Stops before the last feature. With feature 0 this fills the cache exactly, and nothing has
    // been dropped yet.
    for (int i = 1; i < n - 1; i++) table->getFeature(i, false);
    EXPECT_EQ(table->cachedCount(), JubFeatureDefinitionTable::CacheSize);
    // A look-up in the cache alone also counts as a use. It moves feature 0 to the front and
    // leaves feature 1 as the oldest, which is the one the next insertion drops.
    table->getFeature(0, true);  // used again: now the most recent
    table->getFeature(n - 1, false);
    EXPECT_EQ(table->cachedCount(), JubFeatureDefinitionTable::CacheSize);
    EXPECT_EQ(table->getFeature(0, true), first);
    EXPECT_FALSE(table->getFeature(1, true));
    EXPECT_EQ(table->getFeature(n - 1, true)->attribute(0)->toInt(), n - 1);
    // An evicted feature lives on where it is still held.
    EXPECT_EQ(first->attribute(0)->toInt(), 0);
}

TEST(JubFile, CategoryMasksOfTheSample) {
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::sampleFeatures().writer.write(dir.file("c.jub")));
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chart_test::qpath(dir.file("c.jub")));
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, (int)JubFileHeaderSize);
    source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
    const JubFilePtr file = JubFile::Create(source);
    // 0xA is 8 | 2, so the two display categories are the second and the fourth entry of the
    // chart's own list.
    EXPECT_EQ(file->GetFeatureCategoryMaskByCategories(JubMivrenFeatureCategories_Wrecks |
                                                       JubMivrenFeatureCategories_Rocks),
              0xAu);
    // The table of categories is made once; a second call hands out the same one.
    EXPECT_EQ(file->GetFeatureCategories(), file->GetFeatureCategories());
    EXPECT_EQ(file->GetFindNearestCategories()->Count(), 2);
    EXPECT_EQ(file->GetFindNearestCategories()->mask(QString("Wrecks")), 2u);
}

}  // namespace

namespace {

// Features made straight from one definition and its value bytes.
struct Made {
    JubFeatureDefinitionPtr definition;
    JubFeaturePtr feature;
};

// Makes the feature without a chart or a table, so no cache and no filter takes part. The two
// empty arguments leave it without dictionaries, so these tests keep to numeric values. The values
// must be given in the order of the record's attributes.
Made make(const DefinitionRecord& r, const Bytes& values) {
    Made m;
    m.definition = readDefinitions({r})[0];
    m.feature = JubFeature::Create(m.definition, chart_test::qbytesOf(values), {}, {});
    return m;
}

TEST(JubFeature, PresentationOverridesAndLabels) {
    DefinitionRecord r;
    r.point = 4;
    r.line = 5;
    r.area = 6;
    r.attributes = {{1, JubAttributeFlag_Point, 4},     {2, JubAttributeFlag_Line, 4},
                    {3, JubAttributeFlag_Area, 4},      {4, JubAttributeFlag_TextLabel, 4},
                    {5, JubAttributeFlag_TextLabel, 4}, {6, JubAttributeFlag_CompilationScale, 4},
                    {7, JubAttributeFlag_Line, 4}};
    // The values follow the schema: -1 for the point, 9 for the line, 7 for the area, two labels,
    // the scale, and -1 for the second line attribute.
    const Made m = make(r, Bytes().i32(-1).i32(9).i32(7).i32(0).i32(0).i32(-1).i32(-1));
    EXPECT_EQ(m.feature->pointDefinitionIndex(), 4);  // -1 keeps the definition's
    EXPECT_EQ(m.feature->lineDefinitionIndex(), 9);   // the later -1 does not undo it
    EXPECT_EQ(m.feature->areaDefinitionIndex(), 7);
    // Attribute positions count from 0, so this is the fifth attribute: where several are flagged
    // as labels, the last one is used.
    EXPECT_EQ(m.feature->textLabelAttributeIndex(), 4);  // the second label
    EXPECT_EQ(m.feature->compilationScale(), -1);
    EXPECT_EQ(m.feature->colorDefinitionIndex(), -1);
    EXPECT_EQ(m.feature->textDefinitionIndex(), -1);
}

TEST(JubFeature, ClassesByFeatureTypeAndDefinition) {
    // The expected objl is the definition's sourceId only where the feature type is an ENC one.
    // Type 16 with sourceId 42 gives class 42 and a depth area, whereas type 3 with the same 42
    // gives 0xFFFF and no class at all.
    struct {
        int type;
        UInt16 sourceId;
        byte flags;
        UInt16 objl;
        bool depthArea, navAid, group1;
    } cases[] = {
        {3, 42, 0, 0xFFFF, false, false, false},  // a depth contour is no ENC feature type
        {16, 42, 1, 42, true, false, true},           {18, 129, 2, 129, false, false, true},
        {10, 17, 3, 17, false, true, false},          {12, 39, 4, 39, false, true, true},
        {14, 5, 0, 0xFFFF, false, false, false},      {15, 5, 5, 0xFFFF, false, false, false},
        {13, 0xFFFF, 0, 0xFFFF, false, false, false},
    };
    for (const auto& c : cases) {
        DefinitionRecord r;
        r.featureType = c.type;
        r.sourceId = c.sourceId;
        r.definitionFlags = c.flags;
        const Made m = make(r, Bytes());
        EXPECT_EQ(m.feature->EncObjl(), c.objl) << c.type;
        EXPECT_EQ(m.feature->hasEncObjl(), c.objl != 0xFFFF) << c.type;
        EXPECT_EQ(m.feature->hasEncDepthArea(), c.depthArea) << c.type;
        EXPECT_EQ(m.feature->isEncObjlNavAid(), c.navAid) << c.type;
        EXPECT_EQ(m.feature->isEncGroup1Feature(), c.group1) << c.type;
    }
    DefinitionRecord r;
    r.renderFlags = 3;
    EXPECT_FALSE(make(r, Bytes()).feature->hasDepthFilter());
}

TEST(JubFeature, DepthInMetres) {
    DefinitionRecord integer;
    // The low four bits of the flags name the value type and the bits above them the meaning. This
    // builds an attribute that means a depth but is stored as an integer.
    integer.attributes = {{1, (UInt16)((JubAttributeFlag_Depth & ~0xF) | JubAttributeFlag_Integer), 4},
                          {2, JubAttributeFlag_Depth, 4}};
    Made m = make(integer, Bytes().i32(3).f32(4.5f));
    EXPECT_DOUBLE_EQ(m.feature->depth(), 4.5);  // the last record with the depth flags
    DefinitionRecord hazard;
    hazard.attributes = {{1, JubAttributeFlag_HazardDepth, 4}};
    m = make(hazard, Bytes().f32(2.5f));
    // A feature without an ordinary depth attribute answers depth() from its hazard depth.
    EXPECT_DOUBLE_EQ(m.feature->depth(), 2.5);
    EXPECT_TRUE(m.feature->hasHazardDepth());
    // The same value in steps of 1/10000 metre: 2.5 m becomes 25000.
    EXPECT_EQ(m.feature->hazardDepth().ToInt(), 25000);
    DefinitionRecord twoDeep;
    twoDeep.s52 = {{8, 1}};
    // For an ENC attribute the first number is the code that encAttribute searches for: 88 is
    // DRVAL2 and 87 is DRVAL1.
    twoDeep.attributes = {{88, JubAttributeFlag_EncAttribute | JubAttributeFlag_Single, 4},
                          {88, JubAttributeFlag_EncAttribute | JubAttributeFlag_Single, 4},
                          {87, JubAttributeFlag_EncAttribute | JubAttributeFlag_Single, 4}};
    m = make(twoDeep, Bytes().f32(10).f32(20).f32(NAN));
    // Of two attributes with the same code the first is taken, so 10 is returned and not 20. This
    // is the reverse of depth(), where the last one counts.
    EXPECT_EQ(m.feature->encAttribute(JubEncAttributeAcronym_DRVAL2)->toFloat(), 10.0f);
    EXPECT_EQ(m.feature->jubDeepDepth().ToInt(), 100000);
    EXPECT_TRUE(m.feature->hasJubShallowDepth());  // present, though it holds no depth
    // The NaN stored for DRVAL1 turns into an invalid depth. A caller that has checked
    // hasJubShallowDepth must still check the value.
    EXPECT_TRUE(m.feature->jubShallowDepth().IsInvalid());
    EXPECT_FALSE(m.feature->hasJubDepth());
    EXPECT_EQ(thrownText([&] { m.feature->depth(); }), "no depth??");
}

// A feature holds its attributes in the allocation of its own count, in steps of room, or beyond
// the largest step in a block of their own: at every count, each value is the one the factory
// reads from the same bytes, and the definition learns the same depth position as from a list.
TEST(JubFeature, AttributesOfEveryCountAreTheFactorysValues) {
    // Attribute i takes kind i modulo 8. Depth therefore stands at positions 3, 11, 19 and so on,
    // the first JubDepth at 4 and the first ENC single at 5; the expectations at the end of the
    // loop rest on these positions.
    const UInt16 kinds[] = {JubAttributeFlag_Integer,
                            JubAttributeFlag_Single,
                            JubAttributeFlag_ByteList32,
                            JubAttributeFlag_Depth,
                            JubAttributeFlag_JubDepth,
                            JubAttributeFlag_EncAttribute | JubAttributeFlag_Single,
                            JubAttributeFlag_EncAttribute | JubAttributeFlag_NibbleList32,
                            JubAttributeFlag_Int64};
    for (int count : {1, 2, 3, 4, 5, 7, 9, 13, 17, 40}) {
        DefinitionRecord r;
        Bytes values;
        for (int i = 0; i < count; i++) {
            const UInt16 kind = kinds[(size_t)i % (sizeof kinds / sizeof kinds[0])];
            // The ENC flag is masked out before the comparison, so only the value type decides
            // whether eight bytes are stored. The size in the schema and the bytes written must
            // agree, or every later value would be read from the wrong place.
            const bool wide = (kind & ~JubAttributeFlag_EncAttribute) == JubAttributeFlag_Int64;
            // Names run from 80, which gives the ENC single at position 5 the code 85 that is
            // looked up below.
            r.attributes.push_back({(uint32_t)(80 + i), kind, (uint8_t)(wide ? 8 : 4)});
            if (wide)
                values.i64(1000000000000LL * i);
            else
                values.i32(0x01020304 * (i + 1));
        }
        const Made m = make(r, values);
        ASSERT_TRUE(m.feature) << count;
        ASSERT_EQ(m.feature->attributeCount(), count);
        const JubAttributeVector list = m.definition->decodeAttributes(chart_test::qbytesOf(values), {}, {});
        for (int i = 0; i < count; i++) {
            JubAttributeBase* const a = m.feature->attributeAt(i);
            const JubAttributePtr& b = list[(size_t)i];
            EXPECT_EQ(a->flags(), b->flags()) << count << " " << i;
            EXPECT_EQ(a->NameIndex(), b->NameIndex()) << count << " " << i;
            EXPECT_EQ(a->isEnc(), b->isEnc()) << count << " " << i;
            EXPECT_EQ(a->value(), b->value()) << count << " " << i;
            // attributeAt returns a bare pointer and attribute a counted one, both to the same
            // object. The bare pointer is good only while the feature is held.
            EXPECT_EQ(m.feature->attribute(i).data(), a) << count << " " << i;
        }
        // The expected position is that of the last Depth attribute: -1 for a count of 3, then 3
        // up to a count of 9, and 11 for 13 and 17.
        int lastDepth = -1;
        for (int i = 0; i < count; i++)
            if (r.attributes[(size_t)i].flags == JubAttributeFlag_Depth) lastDepth = i;
        EXPECT_EQ(m.definition->depthAttributeIndex(), lastDepth) << count;
        // The first JubDepth is at position 4, so at least five attributes are needed for one.
        EXPECT_EQ(m.feature->hasJubDepth(), count > 4) << count;
        if (count > 5)
            EXPECT_EQ(m.feature->encAttribute((JubEncAttributeAcronym)85)->toFloat(), list[5]->toFloat());
    }
}

// The attributes die with their feature: a counted pointer to one, taken from the feature, keeps
// the feature until it is let go.
TEST(JubFeature, ACountedAttributeKeepsItsFeature) {
    DefinitionRecord r;
    r.attributes = {{1, JubAttributeFlag_Integer, 4},
                    {87, JubAttributeFlag_EncAttribute | JubAttributeFlag_Single, 4}};
    JubAttributePtr integer, enc;
    QWeakPointer<JubFeature> weak;
    {
        const Made m = make(r, Bytes().i32(7).f32(2.5f));
        integer = m.feature->attribute(0);
        enc = m.feature->encAttribute(JubEncAttributeAcronym_DRVAL1);
        // The weak pointer watches the feature without keeping it. When this block ends, only the
        // two attribute pointers are left to hold it.
        weak = m.feature;
        EXPECT_FALSE(m.feature->encAttribute(JubEncAttributeAcronym_DRVAL2));
        // A position outside the attributes throws, while an ENC code that is not there gives
        // null.
        EXPECT_THROW(m.feature->attribute(2), std::out_of_range);
        EXPECT_THROW(m.feature->attributeAt(-1), std::out_of_range);
    }
    EXPECT_FALSE(weak.isNull());
    EXPECT_EQ(integer->toInt(), 7);
    // Each attribute pointer counts by itself: letting go of the first leaves the feature alive
    // through the second, and only the last one frees it.
    integer.reset();
    EXPECT_FALSE(weak.isNull());
    EXPECT_EQ(enc->toFloat(), 2.5f);
    enc.reset();
    EXPECT_TRUE(weak.isNull());
}

// A value that cannot be decoded makes no feature: the values built before it are given back
// (the leak check would see them), and the definition keeps the depth position it had reached,
// as decoding into a list leaves it.
TEST(JubFeature, AValueThatCannotBeDecodedMakesNoFeature) {
    DefinitionRecord r;
    // The fourth attribute has value type 6, which the decoder does not know. A Depth attribute
    // stands on either side of it, so the position kept afterwards shows how far decoding got: 1
    // was reached, 4 was not.
    r.attributes = {{1, JubAttributeFlag_ByteList32, 4},
                    {2, JubAttributeFlag_Depth, 4},
                    {3, JubAttributeFlag_EncAttribute | JubAttributeFlag_NibbleList64, 8},
                    {4, 6, 4},
                    {5, JubAttributeFlag_Depth, 4}};
    const Bytes values = Bytes().i32(0x04030201).f32(3).u64(0x1234).i32(0).f32(4);
    const JubFeatureDefinitionPtr definition = readDefinitions({r})[0];
    EXPECT_EQ(thrownText([&] { JubFeature::Create(definition, chart_test::qbytesOf(values), {}, {}); }),
              "Unrecognized attribute value type");
    EXPECT_EQ(definition->depthAttributeIndex(), 1);
    const JubFeatureDefinitionPtr listed = readDefinitions({r})[0];
    EXPECT_EQ(thrownText([&] { listed->decodeAttributes(chart_test::qbytesOf(values), {}, {}); }),
              "Unrecognized attribute value type");
    EXPECT_EQ(listed->depthAttributeIndex(), 1);
}

// Features made side by side share their room: each stays whole while it is held, whichever of
// them go first, the arena itself gone; one that cannot be decoded leaves the others as they were,
// and a room is given back with the last feature of it held. A feature of more values than the
// arena's next room holds is made all the same.
TEST(JubFeatureArena, FeaturesOutliveTheArenaAndEachOther) {
    DefinitionRecord one, bad, wide;
    one.attributes = {{1, JubAttributeFlag_Integer, 4},
                      {87, JubAttributeFlag_EncAttribute | JubAttributeFlag_Single, 4}};
    bad.attributes = {{1, JubAttributeFlag_Integer, 4}, {2, 6, 4}};
    for (int i = 0; i < 200; i++)
        wide.attributes.push_back({(uint32_t)(10 + i), JubAttributeFlag_Integer, 4});
    // All three definitions come from one block, in this order: 0 decodes, 1 fails on its second
    // value and 2 has 200 values.
    const auto definitions = readDefinitions({one, bad, wide});
    std::vector<JubFeaturePtr> made;
    QWeakPointer<JubFeature> first;
    {
        JubFeatureArena arena;
        const auto create = [&](const JubFeatureDefinitionPtr& definition, const Bytes& bytes) {
            // These bytes live only for the call, so a feature that is read later must have taken
            // its values out of them.
            const QByteArray data = chart_test::qbytesOf(bytes);
            JubValueReader values(data.constData(), data.size());
            return arena.create(definition, values, {}, {});
        };
        for (int i = 0; i < 40; i++) {
            made.push_back(create(definitions[0], Bytes().i32(i).f32(i + 0.5f)));
            // At this point 21 features are held, numbers 0 to 20, so the wide one becomes
            // made[21] and each feature after it stands one place further on. The failing one is
            // made just before it and adds nothing to the list.
            if (i == 20) {
                EXPECT_EQ(thrownText([&] { create(definitions[1], Bytes().i32(1).i32(2)); }),
                          "Unrecognized attribute value type");
                Bytes many;
                for (int k = 0; k < 200; k++) many.i32(1000 + k);
                made.push_back(create(definitions[2], many));
            }
        }
        // Taken before the arena goes away. It watches the first feature, whose own pointer is let
        // go early below.
        first = made.front();
    }
    ASSERT_EQ(made.size(), 41u);
    ASSERT_EQ(made[21]->attributeCount(), 200);
    // The last of the 200 values is 1000 + 199.
    EXPECT_EQ(made[21]->attribute(199)->toInt(), 1199);
    for (const JubFeaturePtr& f : made) EXPECT_EQ(f->self(), f);
    // A counted attribute of the second keeps it, and so the first's room, once every feature
    // pointer is gone.
    JubAttributePtr second = made[1]->encAttribute(JubEncAttributeAcronym_DRVAL1);
    // Lets go of every second feature, the first included, so that those remaining have neighbours
    // that are gone.
    for (size_t i = 0; i < made.size(); i += 2) made[i].reset();
    for (size_t i = 1; i < made.size(); i += 2) {
        if (i != 21) {
            // Past the wide feature the position is one ahead of the number: made[23] was made
            // with 22.
            EXPECT_EQ(made[i]->attribute(0)->toInt(), (int)(i < 21 ? i : i - 1)) << i;
        }
    }
    made.clear();
    // No pointer to the first feature is left, yet it is not released: features that share a room
    // are given back together, and the attribute held from the second still keeps that room.
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(second->toFloat(), 1.5f);
    second.reset();
    EXPECT_TRUE(first.isNull());
}

}  // namespace

namespace {

// The feature table of a chart of n features, with the source that reads it; a null table when
// the chart could not be written.
struct ManyFeatures {
    JubFileSourceFilePtr source;
    JubFeatureTablePtr table;
};

// The table of the chart manyFeatures wrote, opened afresh: its cache empty.
ManyFeatures openManyFeatures(tessix_test::TempDir& dir) {
    ManyFeatures many;
    many.source = JubFileSourceFile::Create(chart_test::qpath(dir.file("many.jub")));
    JubFileHeaderStruct header;
    many.source->GetFileHeader(&header, (int)JubFileHeaderSize);
    many.source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
    // Opened without an ENC dictionary. Attribute 0 of feature i holds i itself, and the tests
    // below recognise a mixed-up feature by that.
    many.table = many.source->GetFeatureTable(header.FeatureOffset, {});
    return many;
}

ManyFeatures manyFeatures(tessix_test::TempDir& dir, int n) {
    if (!tessix_test::sampleManyFeatures(n).write(dir.file("many.jub"))) return ManyFeatures();
    return openManyFeatures(dir);
}

// Look-ups, decodes and evictions from several threads: each feature read is the one asked for.
TEST(JubFeatureDefinitionTable, ThreadsShareOneTable) {
    tessix_test::TempDir dir;
    // A thousand more features than the cache holds, so that the threads drop entries while others
    // look them up.
    const int n = JubFeatureDefinitionTable::CacheSize + 1000;
    const ManyFeatures many = manyFeatures(dir, n);
    const JubFeatureTablePtr& table = many.table;
    ASSERT_TRUE(table);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; t++)
        threads.emplace_back([&, t] {
            std::vector<VectorObjectStruct> objects(64), kept;
            for (int i = 0; i < n; i += 2) {
                // Each thread walks in steps of 14 from its own start, 1013 further on for each.
                // Since n is even, threads 0 and 2 meet only even numbers and thread 1 only odd
                // ones; together they cover the whole table.
                const int f = (i * 7 + t * 1013) % n;
                if (table->getFeature(f, false)->attribute(0)->toInt() != f) wrong++;
                // A null result is no error here, as the neighbour may not have been read yet or
                // may already have been dropped by another thread. Only a feature with the wrong
                // number counts.
                if (JubFeaturePtr cached = table->getFeature((f + 1) % n, true))
                    if (cached->attribute(0)->toInt() != (f + 1) % n) wrong++;
                if (i % 512 == 0) {
                    // Sixty-four objects three numbers apart, which mixes whole loads in among the
                    // single look-ups.
                    for (int k = 0; k < 64; k++) objects[k].FeatureId = (f + k * 3) % n;
                    kept.clear();
                    table->loadFeatureCache(objects.data(), 64, kept, nullptr);
                    if (kept.size() != 64) wrong++;
                }
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The features handed out with the kept objects are theirs, in their order, and stay with the
// caller when the cache has since dropped them: a tile's objects cannot lose their features to
// another load between the look-up and their decoding.
TEST(JubFeatureDefinitionTable, FeaturesHandedOutWithTheObjectsOutliveTheCache) {
    tessix_test::TempDir dir;
    const int n = JubFeatureDefinitionTable::CacheSize + 100;
    const ManyFeatures many = manyFeatures(dir, n);
    const JubFeatureTablePtr& table = many.table;
    ASSERT_TRUE(table);
    std::vector<VectorObjectStruct> objects(40), kept;
    for (int k = 0; k < 40; k++) objects[k].FeatureId = (k * 37) % 50;  // some twice, some cached before
    // Puts one of the objects' features in the cache beforehand, so that the load meets both a hit
    // and misses. The second object names this number.
    table->getFeature(37, false);
    JubHeldFeatures features;
    table->loadFeatureCache(objects.data(), 40, kept, nullptr, &features);
    ASSERT_EQ(kept.size(), 40u);
    ASSERT_EQ(features.size(), 40u);
    // Reads 8232 other features, more than the 8192 the cache holds, so everything the load had
    // put there is pushed out.
    for (int i = n - 1; i >= 60; i--) table->getFeature(i, false);
    EXPECT_FALSE(table->getFeature(37, true)) << "the cache still holds the first features";
    for (int k = 0; k < 40; k++) {
        ASSERT_TRUE(features[k]) << k;
        EXPECT_EQ(features[k]->attribute(0)->toInt(), kept[k].FeatureId) << k;
    }
}

// A load reads its objects' records together where their numbers lie in a few runs (a tile's
// squares and its points, each numbered in turn), and one by one where they are scattered: either
// way every object gets the feature of its own number, in the objects' order, and a number
// outside the table is refused as a lone look-up would be.
TEST(JubFeatureDefinitionTable, LoadsFindEachObjectsFeatureWhereverItsNumberLies) {
    tessix_test::TempDir dir;
    const int n = 20000;
    const ManyFeatures many = manyFeatures(dir, n);
    ASSERT_TRUE(many.table);
    // Turns spans of {first number, count} into a list of feature numbers, either span after span
    // or one number from each in turn. Interleaved, {20, 67} and {15000, 3000} give 20, 15000, 21,
    // 15001 and so on; once the shorter span is used up, the longer one goes on alone until no
    // span has a number left.
    auto runs = [](std::vector<std::pair<int, int>> spans, bool interleaved) {
        std::vector<int> numbers;
        if (!interleaved) {
            for (auto [first, count] : spans)
                for (int k = 0; k < count; k++) numbers.push_back(first + k);
            return numbers;
        }
        for (int k = 0;; k++) {
            bool any = false;
            for (auto [first, count] : spans)
                if (k < count) numbers.push_back(first + k), any = true;
            if (!any) return numbers;
        }
    };
    std::vector<int> scattered, descending = runs({{9000, 700}}, false), nearRuns;
    std::reverse(descending.begin(), descending.end());
    // 7919 and 20000 have no common factor, so the 300 numbers are all different: 0, 7919, 15838,
    // 3757 and so on.
    for (int k = 0; k < 300; k++) scattered.push_back((k * 7919) % n);
    // Runs a little apart, read as one; at the table's last record.
    nearRuns = runs({{100, 50}, {400, 50}, {n - 30, 30}, {200, 10}}, true);
    const struct {
        const char* what;
        std::vector<int> numbers;
    } cases[] = {
        {"one run", runs({{500, 3000}}, false)},
        {"descending", descending},
        {"two far runs taken in turn", runs({{20, 67}, {15000, 3000}}, true)},
        {"eight far runs",
         runs({{0, 9}, {2000, 9}, {4000, 9}, {6000, 9}, {8000, 9}, {10000, 9}, {12000, 9}, {14000, 9}},
              true)},
        {"nine far runs", runs({{0, 9},
                                {2000, 9},
                                {4000, 9},
                                {6000, 9},
                                {8000, 9},
                                {10000, 9},
                                {12000, 9},
                                {14000, 9},
                                {16000, 9}},
                               true)},
        {"runs near each other", nearRuns},
        {"scattered", scattered},
        {"twice each", runs({{3000, 40}, {3000, 40}}, true)},
    };
    for (const auto& c : cases)
        for (bool held : {true, false}) {
            // A fresh table for every round, because features cached by an earlier one would be
            // found without reading any records.
            const ManyFeatures fresh = openManyFeatures(dir);
            const JubFeatureTablePtr& table = fresh.table;
            std::vector<VectorObjectStruct> objects(c.numbers.size()), kept;
            for (size_t i = 0; i < objects.size(); i++) objects[i].FeatureId = c.numbers[i];
            JubHeldFeatures features;
            table->loadFeatureCache(objects.data(), (int)objects.size(), kept, nullptr,
                                    held ? &features : nullptr);
            ASSERT_EQ(kept.size(), objects.size()) << c.what;
            for (size_t i = 0; i < kept.size(); i++) {
                EXPECT_EQ(kept[i].FeatureId, c.numbers[i]) << c.what << " " << i;
                // Without features handed out, the cache alone must answer. That works because
                // even the longest case, 3067 numbers, fits into it and nothing has been dropped.
                const JubFeaturePtr f = held ? features[i] : table->getFeature(c.numbers[i], true);
                ASSERT_TRUE(f) << c.what << " " << i;
                EXPECT_EQ(f->attribute(0)->toInt(), c.numbers[i]) << c.what << " " << i;
            }
            // A number past the table among numbers in a run.
            objects.push_back(VectorObjectStruct());
            // Numbers run from 0 to n - 1, so n is the first one outside. All the other objects
            // are valid, so a single bad number makes the whole load fail.
            objects.back().FeatureId = n;
            kept.clear();
            features = JubHeldFeatures();
            EXPECT_EQ(thrownText([&] {
                          table->loadFeatureCache(objects.data(), (int)objects.size(), kept, nullptr,
                                                  held ? &features : nullptr);
                      }),
                      "Feature number out of range")
                << c.what;
        }
}

}  // namespace

// The flat table under the cache against a plain list in use order: many numbers over few buckets
// collide, so that every drop moves the entries probed past it.
TEST(JubFeatureLru, KeepsTheMostRecentlyUsedAsAListWould) {
    tessix_test::TempDir dir;
    const int n = 40;
    ASSERT_TRUE(tessix_test::sampleManyFeatures(n).write(dir.file("many.jub")));
    JubFileSourceFilePtr source = JubFileSourceFile::Create(chart_test::qpath(dir.file("many.jub")));
    JubFileHeaderStruct header;
    source->GetFileHeader(&header, (int)JubFileHeaderSize);
    source->SetLanguage(header.DictionaryOffset, DictionaryLanguage_English);
    auto table = source->GetFeatureTable(header.FeatureOffset, {}).dynamicCast<JubFeatureDefinitionTable>();
    std::vector<JubFeaturePtr> features;
    for (int i = 0; i < n; i++) features.push_back(table->getFeature(i, false));
    for (int capacity : {1, 2, 7, 16}) {
        SCOPED_TRACE(capacity);
        JubFeatureLru lru(capacity);
        std::list<int> model;  // newest first
        // Seeded with the capacity, so every run goes through the same steps and a failure can be
        // repeated.
        std::mt19937 random(capacity);
        for (int step = 0; step < 5000; step++) {
            // Numbers 16 apart share their first bucket.
            const int key = (int)(random() % 10) * 16 + (int)(random() % 3), feature = key % n;
            // The model is searched before the cache is touched, so it still shows what the cache
            // ought to hold at this step.
            const auto inModel = std::find(model.begin(), model.end(), key);
            if (random() % 2) {
                const JubFeaturePtr* hit = lru.object(key);
                ASSERT_EQ(hit != nullptr, inModel != model.end()) << key;
                // A miss changes nothing in the cache, so the model must not gain the key either.
                if (!hit) continue;
                EXPECT_EQ(*hit, features[(size_t)feature]);
                // Together with the push_front below this moves the key to the newest place, as a
                // hit has to do in the cache.
                model.erase(inModel);
            } else {
                // Inserting a key that is already held replaces its entry and makes it the newest,
                // without dropping another. Only a new key at full capacity pushes out the oldest,
                // which is the back of the list.
                lru.insert(key, features[(size_t)feature]);
                if (inModel != model.end())
                    model.erase(inModel);
                else if ((int)model.size() == capacity)
                    model.pop_back();
            }
            model.push_front(key);
            ASSERT_EQ(lru.count(), (int)model.size());
        }
        // With the counts equal, finding every key of the model means that the cache holds exactly
        // the same keys. These look-ups change the order of use but drop nothing.
        for (int key : model) EXPECT_NE(lru.object(key), nullptr) << key;
    }
}

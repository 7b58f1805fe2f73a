// The enumeration collection against enumeration blocks written from the stored layout: the S-57
// attributes of gdal-data with their texts, empty enumerations, longer stored headers, values
// without text and tables that leave the payload.
#include "chartengine/files/jub_enum_collection.h"

#include <gtest/gtest.h>

#include <QtCore/QBuffer>

#include "chart_test_util.h"
#include "fixtures/chart_records.h"

using namespace JubLib;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::Bytes;
using tessix_test::enumPayload;
using tessix_test::EnumTable;

namespace {

// A dictionary whose entry i is "t<i>", counting the lookups that reach it.
class Words : public JubDictionaryInterface {
public:
    // Goes up in Lookup, and both GetText overloads pass through it, so this count covers every
    // text asked for here. GetBytes leaves it alone.
    int lookups = 0;
    QString Lookup(Int32 index) override {
        lookups++;
        // A negative index gives a null string, any other its own text, so index 10 reads as
        // "t10". The 1000 that Count returns is not checked here.
        return index < 0 ? QString() : QString("t%1").arg(index);
    }
    Int32 Count() override { return 1000; }
    DictionaryLanguage Language() override { return DictionaryLanguage_English; }
    QString GetText(Int32 index) override { return Lookup(index); }
    // The cast turns 0xFFFFFFFF, which the tables below store for a value without text, into -1,
    // so Lookup would answer it with a null string and still count the call.
    QString GetText(UInt32 index) override { return Lookup((Int32)index); }
    QByteArray GetBytes(Int32) override { return QByteArray(); }
    QByteArray GetBytes(UInt32) override { return QByteArray(); }
};

JubBlockPtr blockOf(const std::vector<uint8_t>& payload) {
    return JubBlockPtr(new JubBlock(qbytes(payload), JubBlockId_EncAttributeEnums, JubBlockFlags_None, 0));
}

TEST(EnumCollection, TheS57AttributesOfGdalDataWithTheirTexts) {
    const std::vector<tessix_test::S57Enumeration> s57 = tessix_test::s57Enumerations();
    ASSERT_GT(s57.size(), 50u) << "gdal-data's S-57 tables (scripts/install-deps)";
    tessix_test::DictionaryTexts texts;
    std::vector<EnumTable> tables;
    for (const auto& e : s57) {
        EnumTable t{texts.add(e.acronym), texts.add(e.name), {}};
        for (const auto& v : e.values) {
            // The table is dense, with the S-57 value itself as the position. It grows to the
            // largest value seen plus one, and the gaps keep 0xFFFFFFFF. Values 1, 2 and 4 would
            // give five entries, of which 0 and 3 have no text.
            if ((size_t)v.first >= t.values.size()) t.values.resize(v.first + 1, 0xFFFFFFFF);
            t.values[v.first] = texts.add(v.second);
        }
        tables.push_back(t);
    }
    QSharedPointer<QBuffer> device(new QBuffer);
    // The dictionary payload is built only after the loop, because the tables refer to texts by
    // their index and the list of entries is complete only then.
    device->setData(qbytes(tessix_test::dictionaryPayload(1, texts.entries())));
    device->open(QIODevice::ReadOnly);
    JubDictionaryPtr dictionary(new JubDictionaryReader(device, 0));

    JubEnumCollection c(blockOf(enumPayload(tables)), dictionary);
    for (size_t i = 0; i < s57.size(); i++) {
        SCOPED_TRACE(s57[i].acronym);
        ASSERT_TRUE(c.EnumExists((int)i));
        const JubEnum e = c.GetEnum((int)i);
        EXPECT_EQ(e.Name().toStdString(), s57[i].acronym);
        EXPECT_EQ(e.Description().toStdString(), s57[i].name);
        // Count is the length of the stored table, so positions without text count as well.
        EXPECT_EQ(e.Count(), (int)tables[i].values.size());
        for (const auto& v : s57[i].values) EXPECT_EQ(e.GetText(v.first).toStdString(), v.second) << v.first;
        EXPECT_TRUE(e.GetText(0).isNull()) << "S-57 values start at 1";
    }
    EXPECT_FALSE(c.EnumExists((int)s57.size()));
}

TEST(EnumCollection, EnumerationsWithoutValuesAreNotKeptAndKeysDoNotMove) {
    QSharedPointer<Words> words(new Words);
    const std::vector<EnumTable> tables = {{1, 2, {10, 11}}, {3, 4, {}}, {5, 6, {20, 0xFFFFFFFF, 22}}};
    // This version's header sizes, and longer ones a newer file stores.
    for (int headerSizes : {0, 1}) {
        // The two numbers are the stored sizes of the collection's header and of each
        // enumeration's header. The reader has to step by these stored sizes: with 20 and 24 the
        // second enumeration header starts at 44, with 12 and 16 at 28.
        const std::vector<uint8_t> payload =
            headerSizes ? enumPayload(tables, 20, 24) : enumPayload(tables, 12, 16);
        JubEnumCollection c(blockOf(payload), words);
        EXPECT_TRUE(c.EnumExists(0));
        EXPECT_FALSE(c.EnumExists(1));
        ASSERT_TRUE(c.EnumExists(2));
        // A key is the enumeration's position in the block. The empty one at 1 is left out without
        // closing the gap, so the third enumeration stays at key 2.
        EXPECT_EQ(c.Keys(), QList<int>({0, 2}));
        const JubEnum e = c.GetEnum(2);
        EXPECT_EQ(e.Name(), "t5");
        EXPECT_EQ(e.Count(), 3);
        // Taken after Name, which may itself ask the dictionary, so that the difference below
        // comes from GetText alone.
        const int before = words->lookups;
        EXPECT_EQ(e.GetText(0), "t20");
        EXPECT_EQ(e.GetText(2), "t22");
        EXPECT_EQ(words->lookups, before + 2);
        // Value 1 lies inside the table but holds 0xFFFFFFFF, while -1, 3 and 1000 lie outside its
        // three entries. Both kinds read as null.
        for (int value : {1, -1, 3, 1000}) EXPECT_TRUE(e.GetText(value).isNull()) << value;
        EXPECT_EQ(words->lookups, before + 2) << "values without text ask no dictionary";
    }
}

TEST(EnumCollection, EmptyBlocksAndMissingKeys) {
    QSharedPointer<Words> words(new Words);
    JubEnumCollection empty(blockOf(enumPayload({})), words);
    for (int key : {-1, 0, 1}) EXPECT_FALSE(empty.EnumExists(key));
    // A key not held gets a default enumeration, kept from then on.
    const JubEnum e = empty.GetEnum(4);
    EXPECT_EQ(e.Count(), 0);
    EXPECT_TRUE(e.Name().isNull());
    EXPECT_TRUE(e.GetText(0).isNull());
    EXPECT_TRUE(empty.EnumExists(4));
    // Headers of no bytes hold no values, however many the block claims.
    JubEnumCollection none(blockOf(Bytes().i32(12).i32(0).i32(0x7FFFFFFF)), words);
    EXPECT_TRUE(none.Keys().isEmpty());
}

TEST(EnumCollection, HeadersAndTablesOutsideThePayloadFail) {
    QSharedPointer<Words> words(new Words);
    const std::vector<uint8_t> good = enumPayload({{1, 2, {10, 11}}, {3, 4, {12}}});
    // Overwrites four bytes in a copy of the good payload, so each case has a single damaged
    // field. In the collection's header, offset 0 is its own size, 4 the size of an enumeration
    // header and 8 the number of enumerations.
    auto with = [&](size_t at, int32_t v) {
        std::vector<uint8_t> p = good;
        memcpy(&p[at], &v, 4);
        return p;
    };
    // Enumeration i's header at 12 + 16 i: Count at +8, Offset at +12.
    const struct {
        const char* name;
        std::vector<uint8_t> payload;
        std::string text;
    } cases[] = {
        {"Good", good, ""},
        {"TableRunsPastTheEnd", with(12 + 16 + 8, 2), "Error reading JubEnumHeaderStruct"},
        {"TableOffsetNegative", with(12 + 12, -4), "Error reading JubEnumHeaderStruct"},
        {"TableOffsetPastTheEnd", with(12 + 12, 0x7FFFFFF0), "Error reading JubEnumHeaderStruct"},
        {"HugeCount", with(12 + 8, 0x7FFFFFFF), "Error reading JubEnumHeaderStruct"},
        {"HeaderPastTheEnd", with(0, 1000), "Error reading JubEnumHeaderStruct"},
        {"HeaderSizeNegative", with(4, -16), "Error reading JubEnumHeaderStruct"},
        {"MoreHeadersThanThePayloadHolds", with(8, 1000000), "Error reading JubEnumHeaderStruct"},
        {"CollectionHeaderCut", std::vector<uint8_t>(good.begin(), good.begin() + 10),
         "Error reading JubEnumCollectionHeader"},
        {"CollectionHeaderSizeBelowItsField", with(0, 2), "Error reading JubEnumCollectionHeader"},
    };
    // The first case expects an empty text, which stands for a construction that throws nothing.
    // It shows that the payload is sound before damage, so the other failures come from the
    // changed field.
    for (const auto& c : cases)
        EXPECT_EQ(thrownText([&] { JubEnumCollection(blockOf(c.payload), words); }), c.text) << c.name;
    // A null block pointer ends in the same exception as a header cut short.
    EXPECT_EQ(thrownText([&] { JubEnumCollection(JubBlockPtr(), words); }),
              "Error reading JubEnumCollectionHeader");
}

}  // namespace

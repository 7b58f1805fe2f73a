// Attribute values of every kind decoded from their stream, names and String values resolved
// lazily with the dictionaries dropped once resolved, depths and heights, lists and S-57 texts.
#include "chartengine/features/jub_attribute.h"

#include <gtest/gtest.h>
#include <math.h>

#include "chart_test_util.h"
#include "feature_test_util.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"

using namespace JubLib;
using chart_test::qbytesOf;
using chart_test::TextDictionary;
using chart_test::thrownText;
using tessix_test::Bytes;

namespace {

// The size stays 4 even where the tests decode 8-byte kinds such as Int64, which still have to
// consume 8 bytes: the width comes from the kind in the flags, not from ValueSize.
JubAttributeStruct record(UInt32 name, UInt16 flags, byte size = 4, byte processing = 0) {
    JubAttributeStruct r;
    r.NameIndex = name;
    r.Flags = flags;
    r.ValueSize = size;
    r.ProcessingFlags = processing;
    return r;
}

// An attribute with the number of stream bytes its creation used up.
struct Decoded {
    JubAttributePtr attribute;
    int consumed;
};

// The bytes and the stream end with this call, so the attribute has to carry its value itself.
// Both dictionaries may be null; the first serves chart names and String values, the second the
// names of S-57 attributes.
Decoded decode(const JubAttributeStruct& r, const Bytes& values, JubDictionaryPtr dictionary = {},
               JubDictionaryPtr enc = {}) {
    const QByteArray bytes = qbytesOf(values);
    QDataStream stream(bytes);
    JubAttributePtr a = JubAttributeFactory::Create(r, stream, dictionary, enc);
    return {a, (int)stream.device()->pos()};
}

// Joins the entries in list order, so a comparison of the text checks the order and the count as
// well as the values.
QString listText(const JubAttributePtr& a) {
    QStringList parts;
    for (const QVariant& v : a->value().toList()) parts << v.toString();
    return parts.join(",");
}

TEST(JubAttribute, EachKindTakesItsWidthFromTheStream) {
    // Lists unpack from the low end: byte 0x21 gives nibbles 1 then 2, and the 64-bit value ending
    // in 0x10 starts 0, 1. Zero entries are kept, so 0x31 followed by three zero bytes gives eight
    // entries.
    struct {
        UInt16 flags;
        Bytes values;
        int consumed;
        const char* text;
    } cases[] = {
        {JubAttributeFlag_Integer, Bytes().i32(-42), 4, "-42"},
        {JubAttributeFlag_Int64, Bytes().i64(-5000000000LL), 8, "-5000000000"},
        {JubAttributeFlag_Single, Bytes().f32(12.5f), 4, "12.5"},
        {JubAttributeFlag_Double, Bytes().f64(1852.25), 8, "1852.25"},
        {JubAttributeFlag_Color, Bytes().i32(7), 4, "7"},
        {JubAttributeFlag_ByteList32, Bytes().raw({1, 2, 3, 4}), 4, "list 1,2,3,4"},
        {JubAttributeFlag_ByteList64, Bytes().raw({9, 8, 7, 6, 5, 4, 3, 2}), 8, "list 9,8,7,6,5,4,3,2"},
        {JubAttributeFlag_NibbleList32, Bytes().raw({0x21, 0x43, 0x65, 0x87}), 4, "list 1,2,3,4,5,6,7,8"},
        {JubAttributeFlag_NibbleList64, Bytes().u64(0xFEDCBA9876543210ULL), 8,
         "list 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"},
        {JubAttributeFlag_NibbleList32 | JubAttributeFlag_EncAttribute, Bytes().raw({0x31, 0, 0, 0}), 4,
         "list 1,3,0,0,0,0,0,0"},
    };
    for (const auto& c : cases) {
        Bytes stream = c.values;
        stream.i32(99);  // the next attribute's value stays in the stream
        const Decoded d = decode(record(1, c.flags), stream);
        EXPECT_EQ(d.consumed, c.consumed) << c.flags;
        // The prefix keeps the two forms apart: a list kind that reported itself as a single value
        // would lack it and fail the comparison.
        const QString text =
            d.attribute->isList() ? "list " + listText(d.attribute) : d.attribute->toString();
        EXPECT_EQ(text.toStdString(), c.text) << c.flags;
    }
}

// The feature tables read values in place from their bytes rather than through a stream: every
// kind, whole, cut short anywhere and followed by another value, reads the same value and leaves
// the same bytes for the next attribute.
TEST(JubAttribute, ValuesReadInPlaceAreTheStreamsValues) {
    const UInt16 kinds[] = {
        JubAttributeFlag_Integer,    JubAttributeFlag_Int64,        JubAttributeFlag_Single,
        JubAttributeFlag_Double,     JubAttributeFlag_Name,         JubAttributeFlag_ByteList32,
        JubAttributeFlag_ByteList64, JubAttributeFlag_NibbleList32, JubAttributeFlag_NibbleList64,
        JubAttributeFlag_Depth,      JubAttributeFlag_JubDepth,     JubAttributeFlag_HazardDepth};
    // Sixteen bytes hold the widest kind, 8 bytes, and the Integer after it with 4 to spare. The
    // lengths from 0 to 16 therefore cut inside the first value, between the two, inside the
    // second and beyond both.
    const Bytes all = Bytes().i32(2).i32(0x40490FDB).i32(1).i32(7);
    for (UInt16 kind : kinds)
        for (UInt16 enc : {(UInt16)0, (UInt16)JubAttributeFlag_EncAttribute})
            for (size_t size = 0; size <= all.data().size(); size++) {
                const std::vector<uint8_t> cut(all.data().begin(), all.data().begin() + (long)size);
                const QByteArray bytes = qbytesOf(Bytes().raw(cut));
                // One dictionary serves as both the chart's and the S-57 one, new for each length.
                // A whole Name value reads the leading 2 and finds "12.5", a text that can also be
                // read as a depth; 75 and 1 name the two attributes.
                auto dict = QSharedPointer<TextDictionary>::create(
                    std::map<int, std::string>{{1, "1,7"}, {2, "12.5"}, {75, "COLOUR"}});
                QDataStream stream(bytes);
                // The reader and the stream walk the same bytes independently. Neither is reset
                // between the two records, so a wrong width for the first kind also shows in the
                // Integer that follows.
                JubValueReader reader(bytes.constData(), bytes.size());
                // This kind, then an Integer after it.
                for (const JubAttributeStruct& r :
                     {record(75, (UInt16)(kind | enc)), record(1, JubAttributeFlag_Integer)}) {
                    const JubAttributePtr fromStream = JubAttributeFactory::Create(r, stream, dict, dict);
                    const JubAttributePtr inPlace = JubAttributeFactory::Create(r, reader, dict, dict);
                    const QVariant v = inPlace->value(), w = fromStream->value();
                    const std::string what =
                        std::to_string(r.Flags) + " of " + std::to_string(size) + " bytes";
                    // The types are compared separately because QVariant equality converts between
                    // numeric types, so an int 2 and a double 2.0 would pass as equal.
                    EXPECT_EQ(v.typeId(), w.typeId()) << what;
                    EXPECT_TRUE(v == w || v.toString() == w.toString()) << what;  // NaN is no NaN's equal
                    EXPECT_EQ(inPlace->toJubDepth().ToInt(), fromStream->toJubDepth().ToInt()) << what;
                    EXPECT_EQ(inPlace->toIntQSet(), fromStream->toIntQSet()) << what;
                }
                // One byte more than the whole input, so the read is limited by what is left and
                // not by the buffer. After an 8-byte kind and the Integer, 16 bytes leave 4 on
                // both sides.
                QByteArray rest(bytes.size() + 1, 0);
                EXPECT_EQ(reader.read(rest.data(), rest.size()), bytes.size() - stream.device()->pos())
                    << kind << " of " << size << " bytes";
            }
}

// The value type is in the low four bits, and 0, 6, 7, 9 and 15 are none. Higher bits don't change
// that: 0x0607 fails on its 7, and 9 fails with the ENC bit set too.
TEST(JubAttribute, KindsThatAreNoValueKindFail) {
    for (UInt16 flags : {0, 6, 15, 0x0607, JubAttributeFlag_EncAttribute | 9})
        EXPECT_EQ(thrownText([&] { decode(record(1, flags), Bytes().i32(0)); }),
                  "Unrecognized attribute value type")
            << flags;
}

// A value cut short raises no error. One byte where a float needs four reads as NaN and so as an
// invalid depth, but an Integer without bytes reads as 0, which cannot be told from a stored 0.
TEST(JubAttribute, MissingBytes) {
    const Decoded single = decode(record(1, JubAttributeFlag_Depth), Bytes().u8(1));
    EXPECT_TRUE(isnan(single.attribute->toFloat()));
    EXPECT_TRUE(single.attribute->isNaN());
    EXPECT_TRUE(single.attribute->toJubDepth().IsInvalid());
    EXPECT_EQ(decode(record(1, JubAttributeFlag_Integer), Bytes()).attribute->toInt(), 0);
}

TEST(JubAttribute, FactoryChoosesTheClassByTheEncBit) {
    const Decoded chart = decode(record(1, JubAttributeFlag_Integer), Bytes().i32(3));
    // The value and its type match the chart attribute above, so the ENC bit is what selects the
    // class. For an S-57 attribute the name index is also its attribute code, here 75 for COLOUR.
    const Decoded enc =
        decode(record(75, JubAttributeFlag_Integer | JubAttributeFlag_EncAttribute), Bytes().i32(3));
    EXPECT_FALSE(chart.attribute->isEnc());
    EXPECT_TRUE(enc.attribute->isEnc());
    EXPECT_EQ(enc.attribute->attributeAcronym(), JubEncAttributeAcronym_COLOUR);
    EXPECT_EQ(enc.attribute->NameIndex(), 75u);
    // Caught by hand because the message matters here; EXPECT_THROW checks just the type, which is
    // enough for toBytes below.
    try {
        chart.attribute->attributeAcronym();
        FAIL();
    } catch (const JubNotImplementedException& e) {
        EXPECT_STREQ(e.what(), "Attribute acronym not valid");
    }
    std::vector<unsigned char> bytes;
    EXPECT_THROW(chart.attribute->toBytes(bytes), JubNotImplementedException);
}

TEST(JubAttribute, NamesAndStringsResolveOnceAndDropTheDictionary) {
    auto dict =
        QSharedPointer<TextDictionary>::create(std::map<int, std::string>{{1, "Name"}, {2, "Harbour"}});
    // A String value: the dictionary stays until both the name and the value are known.
    {
        const Decoded d = decode(record(1, JubAttributeFlag_Name), Bytes().i32(2), dict);
        // holdsDictionary is called on the concrete class. The cast is valid because the record
        // has no ENC bit; with it the factory makes a JubEncAttribute, as in the last block.
        auto* a = static_cast<JubAttribute*>(d.attribute.data());
        // Creating the attribute stores the index 2 and looks nothing up; each text is fetched
        // when it is first asked for.
        EXPECT_EQ(dict->lookups, 0);
        EXPECT_EQ(a->name().toStdString(), "Name");
        EXPECT_TRUE(a->holdsDictionary());
        EXPECT_EQ(a->toString().toStdString(), "Harbour");
        EXPECT_FALSE(a->holdsDictionary());
        EXPECT_EQ(a->toString().toStdString(), "Harbour");
        EXPECT_EQ(a->name().toStdString(), "Name");
        // Two look-ups for four requests: one for the name and one for the value. The repeats came
        // after the dictionary was dropped, so they were answered from the kept texts.
        EXPECT_EQ(dict->lookups, 2);
    }
    // A numeric value keeps its name.
    {
        const Decoded d = decode(record(1, JubAttributeFlag_Integer), Bytes().i32(2), dict);
        auto* a = static_cast<JubAttribute*>(d.attribute.data());
        // The value needs no dictionary, but the name is still unresolved, so the dictionary is
        // held until name is called.
        EXPECT_TRUE(a->holdsDictionary());
        // A null argument makes the attribute fall back on the dictionary it holds.
        EXPECT_EQ(a->name(nullptr).toStdString(), "Name");
        EXPECT_FALSE(a->holdsDictionary());
    }
    // An S-57 attribute: its name from the ENC dictionary, a String value from the chart's.
    {
        auto enc = QSharedPointer<TextDictionary>::create(std::map<int, std::string>{{149, "STATUS"}});
        const Decoded d = decode(record(149, JubAttributeFlag_String | JubAttributeFlag_EncAttribute),
                                 Bytes().i32(2), dict, enc);
        auto* a = static_cast<JubEncAttribute*>(d.attribute.data());
        // The two dictionaries are released independently: resolving the value drops the chart's
        // and leaves the S-57 one in place for the name.
        EXPECT_EQ(a->toString().toStdString(), "Harbour");
        EXPECT_FALSE(a->holdsDictionary());
        EXPECT_TRUE(a->holdsEncDictionary());
        EXPECT_EQ(a->name().toStdString(), "STATUS");
        EXPECT_FALSE(a->holdsEncDictionary());
        // A dictionary passed in takes precedence over the name already resolved. This one has no
        // entry 149, so the result is empty, and the next call shows that the kept name was not
        // overwritten.
        EXPECT_EQ(a->name(dict).toStdString(), "");
        EXPECT_EQ(a->name(nullptr).toStdString(), "STATUS");
    }
}

TEST(JubAttribute, DepthsAndHeightsByKind) {
    // Results are in 0.1 mm. Kinds stored in that unit pass through unchanged, negative values
    // included, while Depth and HazardDepth hold metres: 12.5 becomes 125000. ShallowDepth in
    // metres is not converted and gives the invalid value, as does a plain Integer. The String
    // case keeps the upper bits of Depth and swaps only the value type, which is enough to make it
    // invalid.
    struct {
        UInt16 flags;
        Bytes value;
        Int32 depth;
    } cases[] = {
        {JubAttributeFlag_JubDepth, Bytes().i32(123456), 123456},
        {JubAttributeFlag_JubShallowDepth, Bytes().i32(-5), -5},
        {JubAttributeFlag_JubDeepDepth, Bytes().i32(7), 7},
        {JubAttributeFlag_HazardJubDepth, Bytes().i32(25000), 25000},
        {JubAttributeFlag_Depth, Bytes().f32(12.5f), 125000},
        {JubAttributeFlag_HazardDepth, Bytes().f32(2.5f), 25000},
        {(UInt16)((JubAttributeFlag_Depth & ~0xF) | JubAttributeFlag_String), Bytes().i32(1),
         JubDepth::invalidValue},
        {JubAttributeFlag_ShallowDepth, Bytes().f32(1.0f), JubDepth::invalidValue},
        {JubAttributeFlag_Integer, Bytes().i32(1), JubDepth::invalidValue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decode(record(1, c.flags), c.value).attribute->toJubDepth().ToInt(), c.depth) << c.flags;

    // Heights follow the same split: the integer kind passes through, here below zero, and the
    // float Height below is not converted.
    EXPECT_EQ(
        decode(record(1, JubAttributeFlag_JubHeight), Bytes().i32(-25000)).attribute->toJubHeight().ToInt(),
        -25000);
    EXPECT_TRUE(
        decode(record(1, JubAttributeFlag_Height), Bytes().f32(1)).attribute->toJubHeight().IsInvalid());
    // isNaN tests the depth kinds in 0.1 mm, not the hazard depth.
    EXPECT_TRUE(
        decode(record(1, JubAttributeFlag_JubDepth), Bytes().i32(JubDepth::invalidValue)).attribute->isNaN());
    EXPECT_FALSE(decode(record(1, JubAttributeFlag_HazardJubDepth), Bytes().i32(JubDepth::invalidValue))
                     .attribute->isNaN());
}

TEST(JubEncAttribute, DepthsAreMetresAndTextThatIsNoNumberIsInvalid) {
    auto dict =
        QSharedPointer<TextDictionary>::create(std::map<int, std::string>{{1, "7.5"}, {2, "deep"}, {3, ""}});
    // No depth flag is set in these records, yet the values convert; a chart attribute of plain
    // Integer kind gives an invalid depth instead.
    const UInt16 enc = JubAttributeFlag_EncAttribute;
    EXPECT_EQ(
        decode(record(87, enc | JubAttributeFlag_Single), Bytes().f32(5)).attribute->toJubDepth().ToInt(),
        50000);
    // The String value is index 1, whose text "7.5" is parsed as metres and scaled to 75000.
    EXPECT_EQ(decode(record(87, enc | JubAttributeFlag_String), Bytes().i32(1), dict)
                  .attribute->toJubDepth()
                  .ToInt(),
              75000);
    // Index 2 finds a text that is no number and -1 has no entry at all; both end as an invalid
    // depth rather than 0, which would be a real depth.
    for (int index : {2, 3, -1})
        EXPECT_TRUE(decode(record(87, enc | JubAttributeFlag_String), Bytes().i32(index), dict)
                        .attribute->toJubDepth()
                        .IsInvalid())
            << index;
    EXPECT_EQ(
        decode(record(95, enc | JubAttributeFlag_Double), Bytes().f64(12)).attribute->toJubHeight().ToInt(),
        120000);
}

TEST(JubAttribute, PackedListsAndIncludes) {
    // Index 0 is the lowest byte, so 0x04030201 reads 1, 2, 3, 4 whatever the order of its hex
    // digits suggests.
    const ByteList32 bytes(0x04030201);
    EXPECT_EQ(bytes.at(0), 1);
    EXPECT_EQ(bytes.at(3), 4);
    EXPECT_TRUE(bytes.contains(3));
    EXPECT_FALSE(bytes.contains(5));
    // Valid indexes are 0 to 3 here and 0 to 7 for the 32-bit nibble list; the first index past
    // the end throws instead of returning a neighbouring bit pattern.
    EXPECT_EQ(thrownText([&] { bytes.at(4); }), "Index out of range");
    EXPECT_EQ(thrownText([&] { NibbleList32(0).at(8); }), "Index out of range");
    // The last index, 15, is the top nibble of the 64-bit value.
    EXPECT_EQ(NibbleList64(0x7000000000000000LL).at(15), 7);

    const Decoded chart = decode(record(1, JubAttributeFlag_ByteList32), Bytes().raw({1, 3, 0, 0}));
    EXPECT_TRUE(chart.attribute->includes((byte)3));
    EXPECT_TRUE(chart.attribute->contains((byte)1));
    EXPECT_FALSE(chart.attribute->includes((byte)2));

    // COLOUR: the low 8 bits of each code, or of the single value.
    const UInt16 enc = JubAttributeFlag_EncAttribute;
    const Decoded colours = decode(record(75, enc | JubAttributeFlag_ByteList32), Bytes().raw({1, 3, 0, 0}));
    EXPECT_TRUE(colours.attribute->includes((byte)3));
    EXPECT_FALSE(colours.attribute->includes((byte)2));
    std::vector<unsigned char> out;
    colours.attribute->toBytes(out);
    // The unused zero entries are passed on too, so a caller gets four bytes for two colours.
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 3, 0, 0}));
    // 259 is 0x103, so its low 8 bits are 3: the single value counts as colour 3 and gives one
    // byte.
    const Decoded single = decode(record(75, enc | JubAttributeFlag_Integer), Bytes().i32(259));
    EXPECT_TRUE(single.attribute->includes((byte)3));
    // Emptied before each call so that the comparison sees what this call wrote and nothing from
    // the one before.
    out.clear();
    single.attribute->toBytes(out);
    EXPECT_EQ(out, (std::vector<unsigned char>{3}));
    // Other codes: lists only, and no bytes.
    const Decoded other =
        decode(record(149, enc | JubAttributeFlag_NibbleList32), Bytes().raw({0x72, 0, 0, 0}));
    EXPECT_TRUE(other.attribute->includes((byte)7));
    // The same 7 as a single Integer is not found, because outside COLOUR a value that is no list
    // is not searched.
    EXPECT_FALSE(
        decode(record(149, enc | JubAttributeFlag_Integer), Bytes().i32(7)).attribute->includes((byte)7));
    out.clear();
    other.attribute->toBytes(out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(other.attribute->toIntQSet().isEmpty());
    EXPECT_FALSE(other.attribute->isQSet());
}

TEST(JubEncAttribute, EnumerationTexts) {
    // An enumeration block of one table at position 149 (STATUS) with texts at 1 and 7.
    auto enc = QSharedPointer<TextDictionary>::create(
        std::map<int, std::string>{{10, "permanent"}, {11, "temporary"}});
    // Tables are found by position, the position being the attribute code. With 150 of them 149 is
    // the last, and code 150 in the cases below lies just past the end.
    std::vector<tessix_test::EnumTable> tables(150);
    // The position in the table is the enumeration value and the entry is an index into the S-57
    // dictionary: 1 leads to entry 10, "permanent", and 7 to entry 11, "temporary". 0xFFFFFFFF
    // marks a value without a text.
    tables[149].values = {0xFFFFFFFF, 10, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 11};
    const std::vector<uint8_t> payload = tessix_test::enumPayload(tables);
    JubBlockPtr block(
        new JubBlock(chart_test::qbytes(payload), JubBlockId_EncAttributeEnums, JubBlockFlags_None, 0));
    JubEnumCollectionPtr collection(new JubEnumCollection(block, enc));

    // The attributes' own String values, kept apart from the enumeration texts: index 1 gives
    // "1,7", which is then split into codes.
    auto texts = QSharedPointer<TextDictionary>::create(
        std::map<int, std::string>{{1, "1,7"}, {2, "3,9,x"}, {3, "1,,7"}});
    const UInt16 s = JubAttributeFlag_EncAttribute | JubAttributeFlag_String;
    // Parts without a text are left out, so "1,,7" and the nibbles 1, 7 and six zeros both give
    // the two texts. In "3,9,x" the 3 is marked empty, 9 is past the eight entries and x is no
    // number, so nothing matches and the stored text is returned whole.
    struct {
        UInt32 code;
        UInt16 flags;
        Bytes value;
        const char* text;
    } cases[] = {
        {149, s, Bytes().i32(1), "permanent,temporary"},
        {149, s, Bytes().i32(2), "3,9,x"},  // no code has a text: the plain value
        {149, s, Bytes().i32(3), "permanent,temporary"},
        {149, JubAttributeFlag_EncAttribute | JubAttributeFlag_Integer, Bytes().i32(7), "temporary"},
        {149, JubAttributeFlag_EncAttribute | JubAttributeFlag_NibbleList32, Bytes().raw({0x71, 0, 0, 0}),
         "permanent,temporary"},
        {150, s, Bytes().i32(1), "1,7"},  // no enumeration for the code
    };
    for (const auto& c : cases) {
        const Decoded d = decode(record(c.code, c.flags), c.value, texts, enc);
        EXPECT_EQ(d.attribute->toString(collection).toStdString(), c.text);
    }
    // A null collection is allowed and also gives the plain value.
    EXPECT_EQ(decode(record(149, s), Bytes().i32(1), texts)
                  .attribute->toString(JubEnumCollectionPtr())
                  .toStdString(),
              "1,7");
}

TEST(JubAttribute, Predicates) {
    // Depth in metres is a Single, so one attribute answers to its usage and its value type
    // together; the popup bit comes from the separate processing flags.
    const Decoded d =
        decode(record(1, JubAttributeFlag_Depth, 4, JubAttributeProcessingFlag_Popup), Bytes().f32(1));
    const JubAttributeBase& a = *d.attribute;
    EXPECT_TRUE(a.isDepth() && a.isSingle() && a.isNumeric() && a.popup());
    EXPECT_FALSE(a.excludeFromQueries() || a.isJubDepth() || a.isList() || a.isHeight());
    EXPECT_EQ(a.usage(), 6);
    // The value 3 satisfies both source predicates at once, so code that tests one must not
    // conclude that the other is false.
    const Decoded s = decode(record(1, JubAttributeFlag_DepthSources), Bytes().i32(3));
    EXPECT_TRUE(s.attribute->isDepthSource() && s.attribute->isEncDepthSource() &&
                s.attribute->isHdDepthSource());
}

}  // namespace

namespace {

// The committed table of S-57 codes is what the generator makes of gdal-data's table, and names
// the codes the engine relies on.
TEST(JubEncAttributeAcronym, CommittedTableIsTheGeneratorsOutput) {
    // The generator reads the table installed with gdal-data, so without it or Python there is
    // nothing to compare with and the test is skipped, not failed.
    if (!tessix_test::haveProgram("/usr/bin/python3") || !QFile::exists("/usr/share/gdal/s57attributes.csv"))
        GTEST_SKIP() << "python3 or gdal-data is not installed";
    const std::string source = TESSIX_SOURCE_DIR;
    std::string generated;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", source + "/tools/gen_enc_attribute_acronyms.py"},
                                      "", &generated),
              0);
    // Compared character for character: an edit made by hand in the header fails here, and so does
    // an installed table that differs from the one the header was generated from. Changes belong
    // in the generator, followed by a new run.
    EXPECT_EQ(generated,
              tessix_test::readFile(source + "/src/chartengine/files/jub_enc_attribute_acronym.h"));
    EXPECT_STREQ(JubEncAttributeAcronymText(JubEncAttributeAcronym_DRVAL1), "DRVAL1");
    EXPECT_EQ(JubEncAttributeAcronym_VALDCO, 174);
    EXPECT_EQ(JubEncAttributeAcronym_QUAPOS, 402);
    // A code outside the table gives a null pointer and not an empty text, so callers have to
    // check before using the result as a string. 0 is no attribute code either.
    EXPECT_EQ(JubEncAttributeAcronymText(403), nullptr);
    EXPECT_EQ(JubEncAttributeAcronymText(0), nullptr);
}

}  // namespace

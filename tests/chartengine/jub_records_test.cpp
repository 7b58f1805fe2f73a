// The records inside chart blocks, read from bytes written from their stored layout: one table
// over every record reader (stored sizes shorter, equal, longer, zero, cut and too small: the
// fields read, the defaults kept, the device position left and the text thrown), then the
// predicates and the records with rules of their own.
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <functional>
#include <tuple>

#include "chart_test_util.h"
#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_feature_structs.h"
#include "chartengine/files/jub_info_structs.h"
#include "chartengine/files/jub_presentation_structs.h"
#include "chartengine/files/jub_symbol_structs.h"
#include "chartengine/files/jub_tile_structs.h"
#include "fixtures/chart_record_samples.h"
#include "fixtures/chart_records.h"

using namespace JubLib;
using chart_test::pattern;
using chart_test::qbytes;
using chart_test::thrownText;
using tessix_test::Bytes;
using tessix_test::storedRecord;

namespace {

// setData stores the bytes in the buffer itself, so the vector may go away afterwards. The device
// starts at position 0 and keeps its position between reads, which lets tests read one record
// after another from it.
JubQBufferPtr bufferOf(const std::vector<uint8_t>& bytes) {
    JubQBufferPtr b(new QBuffer);
    b->setData(qbytes(bytes));
    b->open(QIODevice::ReadOnly);
    return b;
}

// Copies the object's memory as it is. Comparing that with stored bytes works as long as a
// record's layout in memory equals its stored layout; a padding byte would make the comparison
// fail or vary.
template <typename T>
std::vector<uint8_t> bytesOf(const T& r) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    return std::vector<uint8_t>(p, p + sizeof r);
}

// How a record learns its stored size.
enum Form {
    Fixed,      // its own size
    Given,      // from the caller
    Peeked,     // its first field, read again as part of the record
    SizeFirst,  // its first field; the record starts from zero and a failed skip fails
    Mariner,    // size-first, the excess of a longer record not skipped
    SvgTable,   // its 4-byte first field; a failed skip fails
};

// Reads one record with its reading constructor at the device's position; returns its bytes.
typedef std::function<std::vector<uint8_t>(JubQDevicePtr, int64_t)> Construct;

// One record reader as the table tests see it. storedForms derives the inputs and expected results
// from form, sizeField and start, so a new record needs one entry in records() and no test code of
// its own.
struct RecordCase {
    const char* name;
    Form form;
    int sizeField;               // bytes of the size field (Peeked, SizeFirst, Mariner, SvgTable)
    // Its length doubles as the record's full size, so an entry with a default too many or too few
    // shifts every derived stored size.
    std::vector<uint8_t> start;  // the record before the read: its defaults, as tabled
    const char* text;            // thrown by the reading constructor
    Construct construct;
    int size() const { return (int)start.size(); }
};

// Builds an entry for a record that takes no size from the caller. The lambda ignores its second
// argument, and the record finds its size in its type or in its first field.
template <typename T>
RecordCase own(const char* name, Form form, int sizeField, const std::vector<uint8_t>& start,
               const char* text) {
    return {name, form, sizeField, start, text, [](JubQDevicePtr d, int64_t) { return bytesOf(T(d)); }};
}
// Builds an entry for a record whose size the caller passes. SizeT is the constructor's own
// parameter type, and the cast keeps a negative size negative, so -1 reaches the reader as -1.
template <typename T, typename SizeT>
RecordCase given(const char* name, const std::vector<uint8_t>& start, const char* text) {
    return {name, Given, 0, start, text, [](JubQDevicePtr d, int64_t n) { return bytesOf(T(d, (SizeT)n)); }};
}

std::vector<uint8_t> zeros(size_t n) {
    return std::vector<uint8_t>(n, 0);
}

// As four bytes this equals a signed -1, so it stands for an index that is not set in unsigned
// fields, as -1 does in signed ones.
constexpr uint32_t kNone = 0xFFFFFFFF;
// Zero and negative depths are ordinary values here, for example the -5 and 0 read back further
// down, so an unread depth needs a value of its own.
constexpr int32_t kInvalidDepth = INT32_MIN;

// Grouped by form: fixed sizes first, then sizes given by the caller, then sizes found in the
// first field. Each call builds the table anew, so tests cannot affect each other through it.
std::vector<RecordCase> records() {
    return {
        own<TilePointerStruct>("TilePointer", Fixed, 0, zeros(16), "Error decoding tile pointer"),
        own<JubQuadTreeTileKey>("QuadTreeTileKey", Fixed, 0, zeros(8), "Error reading tile key"),
        own<VectorObjectStruct>("VectorObject", Fixed, 0, Bytes().i32(-1).i32(-1).u32(0),
                                "Error reading Vector Object."),
        own<TextHintStruct>("TextHint", Fixed, 0, Bytes().i32(-1).i32(0), "Error reading Text Hint."),
        own<Sounding8>("Sounding8", Fixed, 0, Bytes().u16(0).i32(kInvalidDepth),
                       "Unable to decode Sounding8"),
        own<Sounding16>("Sounding16", Fixed, 0, Bytes().u32(0).i32(kInvalidDepth),
                        "Unable to decode Sounding16"),
        own<Sounding32>("Sounding32", Fixed, 0, Bytes().u64(0).i32(kInvalidDepth),
                        "Unable to decode Sounding32"),
        own<JubFeatureStruct>("Feature", Fixed, 0, Bytes().u32(kNone).u32(kNone), "Error reading Attribute."),
        own<JubAttributeStruct>("Attribute", Fixed, 0, zeros(8), "Error reading Attribute."),
        own<JubLinePatternDefinitionStruct>("LinePatternDefinition", Fixed, 0, zeros(4),
                                            "Error reading Line Pattern Definition."),
        own<TextureInfoStruct>("TextureInfo", Fixed, 0, zeros(24), "Error reading Texture Info."),
        own<EncSvgSymbolStruct>("EncSvgSymbol", Fixed, 0,
                                Bytes().u32(kNone).u32(kNone).u32(0).f32(1.0f).fill(16, 0),
                                "Error reading ENC SVG symbol information"),
        own<JubS52SymbologyStruct>("S52Symbology", Fixed, 0, zeros(8),
                                   "Error reading S-52 symbology instruction"),

        given<JubQuadTreeNodeHeader, Int64>("QuadTreeNodeHeader",
                                            Bytes().i32(-1).i32(-1).i32(-1).i32(-1).u32(0),
                                            "Error reading quad tree node header"),
        given<JubVectorSourceHeaderStruct, Int64>("VectorSourceHeader", zeros(16),
                                                  "Error reading Vector Source Header."),
        given<JubPointDefinitionBlockHeaderStruct, Int64>("PointDefinitionBlockHeader", zeros(8),
                                                          "Error reading Point Definition Block Header."),
        given<JubLineDefinitionBlockHeaderStruct, Int64>("LineDefinitionBlockHeader", zeros(8),
                                                         "Error reading Line Defintion Block Header."),
        given<JubAreaDefinitionBlockHeaderStruct, Int64>("AreaDefinitionBlockHeader", zeros(8),
                                                         "Error reading Area Definition Block Header."),
        given<VectorOptionsBlockHeaderStruct, Int64>("VectorOptionsBlockHeader", zeros(8),
                                                     "Error reading Vector Options Block Header."),
        given<JubTextDefinitionBlockHeaderStruct, Int64>("TextDefinitionBlockHeader",
                                                         Bytes().i32(0).u32(kNone).i32(0),
                                                         "Error reading Text Definition Block Header."),
        given<JubLinePatternDefinitionHeaderStruct, Int64>("LinePatternHeader", zeros(8),
                                                           "Error reading Line Pattern Header."),
        given<TextureMapHeaderStruct, Int64>("TextureMapHeader", Bytes().u32(kNone).i32(0),
                                             "Error reading Texture Map Header."),
        // Text definitions keep zero in what a short one lacks, the first 24 bytes included.
        given<JubTextDefinitionStruct, Int32>("TextDefinition", zeros(28), "Error reading Text Definition."),
        given<JubPointDefinitionStruct, Int32>("PointDefinition",
                                               Bytes().i32(-1).i32(-1).i32(0).i32(-1).i32(-1),
                                               "Error reading Point Definition."),
        given<JubLineDefinitionStruct, Int32>("LineDefinition",
                                              Bytes()
                                                  .i32(-1)
                                                  .i32(-1)
                                                  .i32(0)
                                                  .i32(-1)
                                                  .i32(0)
                                                  .u16(0xFFFF)
                                                  .u16(0)
                                                  .u16(0xFFFF)
                                                  .u8(0)
                                                  .u8(0)
                                                  .i32(-1)
                                                  .u32(kNone)
                                                  .u32(kNone),
                                              "Error reading Line Definition."),
        given<JubAreaDefinitionStruct, Int32>("AreaDefinition", Bytes().i32(-1).i32(-1).i32(-1),
                                              "Error reading Area Definition."),
        given<JubVectorOptionsStruct, Int32>("VectorOptions",
                                             Bytes().i32(-1).i32(0).u32(kNone).i32(-1).i32(-1),
                                             "Error reading Vector Options."),
        given<JubVectorSymbolRecordStruct, Int32>("VectorSymbolRecord", Bytes().u32(kNone).u32(kNone),
                                                  "Error reading vector symbol record"),
        given<JubEnumHeaderStruct, Int32>("EnumHeader", Bytes().u32(kNone).u32(kNone).i32(0).i32(-1),
                                          "Error reading JubEnumHeaderStruct"),
        given<JubContourIntervalSetHeaderStruct, Int32>(
            "ContourIntervalSetHeader", Bytes().u8(1).fill(3, 0).i32(-1).i32(-1).i32(kInvalidDepth).i32(0),
            "Error reading JubContourIntervalSetHeaderStruct"),
        given<JubContourIntervalStruct, Int32>(
            "ContourInterval", Bytes().i32(kInvalidDepth).i32(kInvalidDepth).i32(kInvalidDepth),
            "Error reading JubContourIntervalStruct"),

        // A short feature definition header has no hazard definitions, render flags or object class.
        own<JubFeatureDefinitionHeaderStruct>("FeatureDefinitionHeader", Peeked, 2,
                                              Bytes()
                                                  .u16(72)
                                                  .u16(0)
                                                  .u32(0)
                                                  .u32(0)
                                                  .f32(0)
                                                  .i32(0)
                                                  .i32(0)
                                                  .i32(0)
                                                  .i32(0)
                                                  .u8(0xFF)
                                                  .u8(0xFF)
                                                  .u8(0)
                                                  .u8(0)
                                                  .u32(0)
                                                  .i32(-1)
                                                  .f32(0)
                                                  .i32(-1)
                                                  .i32(-1)
                                                  .i32(-1)
                                                  .u8(0)
                                                  .u8(0)
                                                  .u16(0xFFFF)
                                                  .u32(0)
                                                  .u32(kNone),
                                              "Error reading Feature Definition Header."),
        {"TextDefinitionBlockHeaderPeeked", Peeked, 4, Bytes().i32(0).u32(kNone).i32(0),
         "Error reading Text Definition Block Header.",
         [](JubQDevicePtr d, int64_t) {
             // This constructor wants a QBuffer, and staticCast does not check for one. The device
             // handed to this entry therefore has to be a buffer, which is why the test that reads
             // from files leaves it out.
             return bytesOf(JubTextDefinitionBlockHeaderStruct(d.staticCast<QBuffer>()));
         }},
        own<JubVectorSymbolTableHeaderStruct>("VectorSymbolTableHeader", Peeked, 4, zeros(12),
                                              "Error reading JubVectorSymbolTableHeaderStruct"),
        own<JubEnumCollectionHeaderStruct>("EnumCollectionHeader", Peeked, 4, zeros(12),
                                           "Error reading JubEnumCollectionHeader"),
        own<JubContourIntervalSetCollectionHeaderStruct>(
            "ContourIntervalSetCollectionHeader", Peeked, 4, zeros(16),
            "Error reading JubContourIntervalSetCollectionHeaderStruct"),

        own<JubLayerInfoHeader>("LayerInfoHeader", SizeFirst, 2, zeros(60),
                                "Error reading layer info header"),
        own<JubLayerZOrderHeaderStruct>("LayerZOrderHeader", SizeFirst, 2, zeros(8),
                                        "Error reading layer info header"),
        own<JubEmbeddedFilesHeaderStruct>("EmbeddedFilesHeader", SizeFirst, 2, zeros(24),
                                          "Error reading embedded files header"),
        own<EncMarinerSettingsStruct>("EncMarinerSettings", Mariner, 2, zeros(36),
                                      "Error reading ENC Mariner setting"),
        own<EncSvgSymbolTableStruct>("EncSvgSymbolTable", SvgTable, 4, Bytes().i32(8).u8(255).u8(0).u16(0),
                                     "Error reading ENC SVG symbol table"),
    };
}

// One stored form of a record and what reading it gives.
struct Stored {
    std::string name;
    // For fixed records it is just the record's size, since nothing stored or given says
    // otherwise.
    int64_t stored;             // the stored size: given, or in the size field
    std::vector<uint8_t> data;  // the device's bytes
    bool ok;
    // Compared after a successful read; entries that must fail hold 0 as a filler.
    int64_t position;  // device position afterwards
};

// Derives the stored forms from the record's size S and the width k of its size field. Fixed
// records get three forms, the others one for each way the stored size and the data can disagree.
std::vector<Stored> storedForms(const RecordCase& c) {
    const int S = c.size(), k = c.sizeField;
    const std::vector<uint8_t> full = pattern(S, 0x21);
    auto form = [&](int64_t n) { return storedRecord(full, n, k); };
    // The extra bytes stand for whatever follows the record. With them in place, a reader that
    // goes too far ends at a wrong position instead of stopping at the end of the data.
    auto plus = [](std::vector<uint8_t> v, size_t extra) {
        v.insert(v.end(), extra, 0x99);
        return v;
    };
    auto cut = [](std::vector<uint8_t> v, size_t n) {
        v.resize(n);
        return v;
    };
    std::vector<Stored> s;
    // A fixed record has no stored size that could be shorter or longer, so what can vary is the
    // amount of data: enough, one byte too little, or none.
    if (c.form == Fixed) {
        s.push_back({"Equal", S, plus(full, 4), true, S});
        s.push_back({"Cut", S, cut(full, S - 1), false, 0});
        s.push_back({"Empty", S, {}, false, 0});
        return s;
    }
    // A caller may give size 0, and the record then keeps its defaults. A size in the first field
    // has to cover at least that field, so the smallest there is k.
    const int64_t minimum = c.form == Given ? 0 : k;
    // Forms that check the skip fail when a longer record's excess is cut. The others succeed and
    // stay where the record ended: TextureMapHeader has 8 bytes, so stored as 16 with 12 present
    // it leaves the device at 8.
    const bool skipChecked = c.form == SizeFirst || c.form == SvgTable;
    // The mariner settings stop after their own bytes: with 36 bytes stored as 44 the device stays
    // at 36, where the other forms move on to 44.
    auto after = [&](int64_t n) { return c.form == Mariner ? std::min<int64_t>(n, S) : n; };
    // The record of this version followed by its stored size's worth, with another size field.
    auto sizeFieldOf = [&](int64_t n) {
        // The data is long enough for the whole record, so the size field alone can make the read
        // fail.
        std::vector<uint8_t> v = plus(full, 4);
        // Lowest byte first: -8 in four bytes becomes F8 FF FF FF. The cast to unsigned keeps the
        // shifts well defined for negative sizes.
        for (int i = 0; i < k; i++) v[i] = (uint8_t)((uint64_t)n >> (8 * i));
        return v;
    };
    // For a given size this reads nothing and stays at 0. For the other forms the size field is
    // the whole record, and what follows it keeps its defaults.
    s.push_back({"Smallest", minimum, plus(form(minimum), 4), true, minimum});
    // Lies between the smallest and the full size and need not fall on a field's edge. With S = 8
    // and k = 0 it is 5, so one byte of the second four-byte field is read over its default.
    s.push_back({"Shorter", (S + k) / 2 + 1, plus(form((S + k) / 2 + 1), 4), true, (S + k) / 2 + 1});
    s.push_back({"Equal", S, plus(form(S), 4), true, S});
    s.push_back({"Longer", S + 8, plus(form(S + 8), 4), true, after(S + 8)});
    // The size promises S bytes and three of them are not there. The reader has to throw instead
    // of returning a partly filled record.
    s.push_back({"CutInsideTheRecord", S, cut(form(S), S - 3), false, 0});
    // The skip of a longer record fails at the end of the data: checked by some forms only.
    s.push_back({"CutInsideTheExcess", S + 8, cut(form(S + 8), S + 4), !skipChecked, S});
    if (c.form == Given) {
        // The data is complete, so the negative size is the one reason to throw.
        s.push_back({"Negative", -1, plus(form(S), 4), false, 0});
        return s;
    }
    // Smaller than the size field itself: the read would not move past it.
    s.push_back({"BelowTheSizeField", k - 1, sizeFieldOf(k - 1), false, 0});
    // With k - 1 bytes the size itself cannot be read, so the failure comes before the size could
    // be judged.
    s.push_back({"OnlyPartOfTheSizeField", S, cut(form(S), k - 1), false, 0});
    // Used for the four-byte size fields, which can hold a negative number; it must be refused and
    // not taken for a huge size.
    if (k == 4) s.push_back({"NegativeSizeField", -8, sizeFieldOf(-8), false, 0});
    return s;
}

TEST(Records, EveryReaderAtEveryStoredSize) {
    for (const RecordCase& c : records()) {
        for (const Stored& s : storedForms(c)) {
            // Every record and form runs in this one test, so a failure needs the names to tell
            // which pair it belongs to.
            SCOPED_TRACE(std::string(c.name) + " " + s.name);
            // A new buffer for each form, because a read moves the position and the next form has
            // to start at 0.
            JubQBufferPtr buffer = bufferOf(s.data);
            std::vector<uint8_t> got;
            // thrownText gives the exception's text, or an empty string if nothing was thrown. got
            // is filled only when the constructor comes through.
            const std::string text = thrownText([&] { got = c.construct(buffer, s.stored); });
            if (!s.ok) {
                EXPECT_EQ(text, c.text);
                continue;
            }
            ASSERT_EQ(text, "");
            // The bytes read over the defaults, up to the record's size.
            std::vector<uint8_t> expected = c.start;
            // The stored size limited to the range from 0 to the record's size. For a record of 8
            // bytes, a stored 5 gives 5 and a stored 16 gives 8, as the excess is skipped and not
            // kept.
            const size_t read = (size_t)std::min<int64_t>(std::max<int64_t>(s.stored, 0), c.size());
            // The size field is part of what is copied, so the record must also hold its stored
            // size and not its own.
            std::copy(s.data.begin(), s.data.begin() + std::min(read, s.data.size()), expected.begin());
            EXPECT_EQ(got, expected);
            // The position matters as much as the fields: the next record is read from there, so a
            // wrong skip would garble everything that follows.
            EXPECT_EQ(buffer->pos(), s.position);
        }
    }
}

TEST(Records, FilesReadAsBuffersDo) {
    tessix_test::TempDir dir;
    for (const RecordCase& c : records()) {
        SCOPED_TRACE(c.name);
        // Its constructor casts the device to a QBuffer without a check, and a QFile is not one.
        if (std::string(c.name) == "TextDefinitionBlockHeaderPeeked") continue;  // a buffer form only
        std::vector<uint8_t> data = storedRecord(pattern(c.size(), 0x45), c.size(), c.sizeField);
        // One byte more than the record, so the position check can tell stopping at the record's
        // end from reading the file to its end.
        data.push_back(0x99);
        ASSERT_TRUE(tessix_test::writeBytes(dir.file("r"), data));
        JubQFilePtr file(new QFile(chart_test::qpath(dir.file("r"))));
        ASSERT_TRUE(file->open(QIODevice::ReadOnly));
        // Reads the same bytes once from the file and once from a new buffer. The size argument
        // matters to the entries that take it from the caller; the others ignore it.
        EXPECT_EQ(c.construct(file, c.size()), c.construct(bufferOf(data), c.size()));
        EXPECT_EQ(file->pos(), c.size());
    }
}

// The size-first readers' exceptions are objects: JubException handlers see them.
TEST(Records, SizeFirstHeadersThrowByValue) {
    // The size field is two bytes wide, so this single byte cannot fill it and the read fails at
    // once.
    const std::vector<uint8_t> one = {60};
    bool caught = false;
    // The handler takes a reference, so it matches a thrown object. A thrown pointer would pass it
    // by and leave the test as an unexpected exception.
    try {
        JubLayerInfoHeader h(bufferOf(one));
    } catch (const JubException& e) {
        caught = std::string(e.what()) == "Error reading layer info header";
    }
    EXPECT_TRUE(caught);
    // A null device must give the same text as a failed read. The braces matter: with round
    // brackets the statement would be parsed as the declaration of a function and nothing would be
    // constructed.
    EXPECT_EQ(thrownText([] { EncSvgSymbolTableStruct{JubQDevicePtr()}; }),
              "Error reading ENC SVG symbol table");
    EXPECT_EQ(thrownText([] { JubLayerZOrderHeaderStruct{JubQDevicePtr()}; }),
              "Error reading layer info header");
}

TEST(Records, DefaultRecordsHoldTheirTabledValues) {
    // These defaults belong to a record made without a device. The reading constructor starts from
    // zero instead, as the 36 zeros in records() say, so a short stored record does not fall back
    // on the 30s and 2s here.
    const EncMarinerSettingsStruct m;
    EXPECT_EQ(
        bytesOf(m),
        (std::vector<uint8_t>)Bytes().u16(36).u16(0).u32(2).f32(30).f32(2).f32(30).f32(30).f32(0).f32(0).f32(
            9));
    // Takes the tabled default from records() instead of repeating it, so the default constructor
    // and the reading constructor are held to the same bytes.
    for (const RecordCase& c : records()) {
        if (std::string(c.name) == "EncSvgSymbol") {
            EXPECT_EQ(bytesOf(EncSvgSymbolStruct()), c.start);
        }
    }
    const JubFeatureDefinitionHeaderStruct f;
    EXPECT_EQ(f.HeaderSize, 72);
    EXPECT_EQ(f.MinLevel, -1);
    EXPECT_EQ(f.DataCreditIndex, kNone);
    // bytesOf covers the whole object, so this also pins the struct's size at 32 bytes, which the
    // sample chart test uses to find the first tile pointer.
    EXPECT_EQ(bytesOf(JubTileIndexStruct()), zeros(32));
    EXPECT_EQ(bytesOf(JubContourIntervalStruct()),
              (std::vector<uint8_t>)Bytes().i32(kInvalidDepth).i32(kInvalidDepth).i32(kInvalidDepth));
}

TEST(Records, ShortFeatureDefinitionHeaderHasNoHazardsRenderFlagsOrObjectClass) {
    tessix_test::FeatureDefinition d;
    d.hazardPoint = d.hazardLine = d.hazardArea = 7;
    d.renderFlags = 1;
    d.sourceId = 42;
    d.dataCreditIndex = 9;
    // 48 bytes end just before the first hazard index. The writer is given values for the later
    // fields too, so finding the defaults below shows that they were not read.
    d.headerSize = 48;
    const JubFeatureDefinitionHeaderStruct h(bufferOf(tessix_test::featureDefinition(d)));
    EXPECT_EQ(h.HeaderSize, 48);
    EXPECT_EQ(h.HazardPointDefinitionIndex, -1);
    EXPECT_EQ(h.HazardLineDefinitionIndex, -1);
    EXPECT_EQ(h.HazardAreaDefinitionIndex, -1);
    EXPECT_EQ(h.RenderFlags, 0);
    EXPECT_EQ(h.SourceId, 0xFFFF);
    EXPECT_EQ(h.DataCreditIndex, kNone);
}

TEST(Records, VectorTileHeadersBackFillTheOffsetsTheyLack) {
    const struct {
        const char* name;
        // The full header has 40 bytes: four bytes and nine offsets of four. A header of 28 bytes
        // ends after the sixth offset, that of the soundings, and lacks the last three.
        int stored;
        int32_t sounding, feature, attribute, end;  // stored values
        bool ok;
        // An offset that is absent or zero takes the one before it. With 28 bytes, 500 carries
        // through all three; with 600, 0 and 0 stored, the attribute and end offsets both become
        // 600.
        int32_t wantFeature, wantAttribute, wantEnd;
        qint64 position;
    } cases[] = {
        {"NoLaterOffsetsStored", 28, 500, 0, 0, 0, true, 500, 500, 500, 28},
        {"StoredAsZero", 40, 400, 600, 0, 0, true, 600, 600, 600, 40},
        {"AllStored", 40, 400, 600, 700, 800, true, 600, 700, 800, 40},
        {"Longer", 44, 400, 600, 700, 800, true, 600, 700, 800, 44},
        {"SizeZero", 0, 400, 0, 0, 0, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The header as the writer stores it, with the offsets of the case in place of its own.
        tessix_test::VectorTile t;
        t.vertexEncoding = JubVertexEncoding_U32;
        t.insignificantBits = 3;
        // At least 40, so the payload has room for the nine offsets written over it even in the
        // cases that store fewer.
        t.headerSize = std::max(c.stored, 40);
        std::vector<uint8_t> data = tessix_test::vectorTilePayload(t);
        const int32_t offsets[] = {100, 200, 300, 350, 380, c.sounding, c.feature, c.attribute, c.end};
        // Overwrites the nine offsets, lowest byte first, from byte 4 on; offset i occupies bytes
        // 4 + 4 * i to 7 + 4 * i.
        for (int i = 0; i < 9; i++)
            for (int k = 0; k < 4; k++) data[4 + 4 * i + k] = (uint8_t)((uint32_t)offsets[i] >> (8 * k));
        // Sets the low byte of the stored size. That is enough because the sizes in the table are
        // below 256.
        data[0] = (uint8_t)c.stored;
        // Leaves four bytes after the header, so 28 gives 32 bytes in total, and a reader that
        // goes past its stored size shows up in the position.
        data.resize(std::max(c.stored, 28) + 4, 0x77);
        VectorTileHeaderStruct h;
        JubQBufferPtr buffer = bufferOf(data);
        EXPECT_EQ(h.Read(buffer), c.ok) << c.name;
        // Read reports failure through its result and not by throwing; the table states no offsets
        // for the refused header, so the checks end here.
        if (!c.ok) continue;
        EXPECT_EQ(h.m_vertexEncoding, JubVertexEncoding_U32) << c.name;
        EXPECT_EQ(h.m_textHintTableOffset, 380) << c.name;
        EXPECT_EQ(h.m_featureTableOffset, c.wantFeature) << c.name;
        EXPECT_EQ(h.m_attributeValueTableOffset, c.wantAttribute) << c.name;
        EXPECT_EQ(h.m_endOfTablesOffset, c.wantEnd) << c.name;
        EXPECT_EQ(buffer->pos(), c.position) << c.name;
    }
}

// What the writers store field by field reads back field by field: each kind of record one after
// another from one payload, at stored sizes shorter, equal and longer where the size is stored.
TEST(Records, TileAndFeatureRecordsReadWhatTheWritersStored) {
    using namespace tessix_test;
    {
        // Three records of different sizes back to back. Each constructor moves the device on by
        // its own size, so the declarations below have to stay in this order.
        const JubQBufferPtr b = bufferOf(Bytes()
                                             .raw(sounding(8, 10, 20, 12345))
                                             .raw(sounding(16, 65535, 7, -5))
                                             .raw(sounding(32, 1u << 31, 3, 0)));
        const Sounding8 s8(b);
        const Sounding16 s16(b);
        const Sounding32 s32(b);
        // A Sounding8 has its depth at byte 2, after two one-byte coordinates, where a four-byte
        // number is not aligned. make_tuple takes references, which must not be bound to such a
        // field.
        const Int32 d8 = s8.Depth.Value, d16 = s16.Depth.Value, d32 = s32.Depth.Value;  // packed: by value
        EXPECT_EQ(std::make_tuple(s8.Vertex.X, s8.Vertex.Y, d8), std::make_tuple(10, 20, 12345));
        EXPECT_EQ(std::make_tuple(s16.Vertex.X, s16.Vertex.Y, d16), std::make_tuple(65535, 7, -5));
        // 1u << 31 does not fit a signed 32-bit number, so a coordinate read as signed would not
        // come back as stored.
        EXPECT_EQ(std::make_tuple(s32.Vertex.X, s32.Vertex.Y, d32), std::make_tuple(1u << 31, 3u, 0));
        EXPECT_TRUE(b->atEnd());
    }
    {
        // The pointer's offset, 0x123456789A, needs more than 32 bits, so a reader that shortened
        // it would be noticed.
        const JubQBufferPtr b = bufferOf(Bytes()
                                             .raw(tilePointer(3, 0x81, 0x123456789A))
                                             .raw(quadTreeTileKey(3, 4096))
                                             .raw(quadTreeTileKey(0xFFFF, (uint64_t(1) << 48) - 1))
                                             .raw(vectorObject(7, -1, 300, 2, JubGeometryType_VirtualArea63))
                                             .raw(textHint(9, 12))
                                             .raw(featureRecord(4, 0xFFFFFFFF))
                                             .raw(attributeRecord(11, 0x8105, 8, 3))
                                             .raw(s52Instruction(5, 77)));
        const TilePointerStruct p(b);
        EXPECT_EQ(std::make_tuple(p.LayerId, p.Flags, p.Offset), std::make_tuple(3, 0x81u, 0x123456789ALL));
        // Declarators in one declaration are initialised from left to right, so k1 reads the first
        // key and k2 the second.
        const JubQuadTreeTileKey k1(b), k2(b);
        // The layer takes the upper 16 bits of a key and the offset the lower 48, so layer 3 and
        // offset 4096 give 3 << 48 | 4096.
        EXPECT_EQ(k1.key >> 48, 3u);
        EXPECT_EQ(k1.key & ((uint64_t(1) << 48) - 1), 4096u);
        // Layer 0xFFFF and the largest 48-bit offset together set all 64 bits, so neither part may
        // lose or spill a bit.
        EXPECT_EQ(k2.key, ~uint64_t(0));
        const VectorObjectStruct o(b);
        EXPECT_EQ(std::make_tuple(o.FeatureId, o.GeometryIndex, o.Count, o.RenderHints, o.GeometryType),
                  std::make_tuple(7, -1, (UInt16)300, (byte)2, (byte)JubGeometryType_VirtualArea63));
        const TextHintStruct t(b);
        EXPECT_EQ(std::make_tuple(t.FeatureId, t.VertexOffset), std::make_tuple(9, 12));
        const JubFeatureStruct f(b);
        EXPECT_EQ(std::make_tuple(f.m_vectorSourceIndex, f.m_attributeOffset), std::make_tuple(4u, kNone));
        const JubAttributeStruct a(b);
        EXPECT_EQ(std::make_tuple(a.NameIndex, a.Flags, a.ValueSize, a.ProcessingFlags),
                  std::make_tuple(11u, (UInt16)0x8105, (byte)8, (byte)3));
        const JubS52SymbologyStruct i(b);
        EXPECT_EQ(std::make_tuple(i.Command, i.InstructionIndex), std::make_tuple((byte)5, 77u));
        // Nothing is left over, so the sizes of the records read add up to the payload exactly.
        EXPECT_TRUE(b->atEnd());
    }
    // The record is 16 bytes. At 12 it lacks its last field, the priority, which then stays 0; at
    // 20 there are four extra bytes to skip.
    for (int size : {12, 16, 20}) {
        SCOPED_TRACE(size);
        const JubQBufferPtr b = bufferOf(vectorSource(5, 6, 1.5f, {attributeRecord(1, 2, 4, 0)}, size));
        const JubVectorSourceHeaderStruct h(b, size);
        EXPECT_EQ(std::make_tuple(h.HeaderSize, h.AttributesSize, h.NameIndex, h.AttributionIndex),
                  std::make_tuple((UInt16)size, (UInt16)8, 5u, size > 8 ? 6u : 0u));
        EXPECT_EQ(h.Priority, size >= 16 ? 1.5f : 0.0f);
        // Reads properly only if the constructor left the device right behind the stored header,
        // where the attribute starts.
        EXPECT_EQ(JubAttributeStruct(b).NameIndex, 1u);
        EXPECT_TRUE(b->atEnd());
    }
    // The record itself is 20 bytes, so these sizes make the reader skip 8, 20 and 24 more before
    // the tile keys begin.
    for (int size : {28, 40, 44}) {
        SCOPED_TRACE(size);
        QuadTreeNode n;
        n.children = {-1, 28, 0, 64};
        n.tiles = {{1, 4096}, {2, 8192}};
        n.headerSize = size;
        const JubQBufferPtr b = bufferOf(quadTreeNode(n));
        const JubQuadTreeNodeHeader h(b, size);
        EXPECT_EQ(std::vector<Int32>(h.children, h.children + 4), std::vector<Int32>({-1, 28, 0, 64}));
        EXPECT_EQ(h.layerCount, 2);
        // Each use constructs a temporary that reads the next key, so these two checks depend on
        // their order.
        EXPECT_EQ(JubQuadTreeTileKey(b).key, (uint64_t(1) << 48) | 4096);
        EXPECT_EQ(JubQuadTreeTileKey(b).key, (uint64_t(2) << 48) | 8192);
        EXPECT_TRUE(b->atEnd());
    }
}

// A feature definition is its header at its stored size, then its attributes and its S-52
// instructions: the reader leaves the device at the first attribute.
TEST(Records, FeatureDefinitionsAtEveryStoredSizeLeadToTheirAttributes) {
    using namespace tessix_test;
    // Each size ends at the edge of a field: 36 after the counts and levels, 48 before the hazard
    // indexes, 64 after SourceId, 72 at the full record. 80 adds eight bytes to skip.
    for (int size : {36, 48, 64, 72, 80}) {
        SCOPED_TRACE(size);
        FeatureDefinition d;
        d.headerSize = size;
        d.nameIndex = 3;
        d.priority = 2.5f;
        d.featureType = 4;
        d.minLevel = 2;
        d.maxLevel = 20;
        d.queryFlags = JubQueryFlags_FindNearest;
        d.categories = 0x12;
        d.featureNameIndex = 8;
        d.zOrder = 4.0f;
        d.hazardPoint = 0;
        d.hazardLine = 1;
        d.hazardArea = 2;
        d.renderFlags = JubRenderFlags_DepthFilter;
        d.definitionFlags = JubFeatureDefinitionFlags_ENC_Group1_Water;
        d.sourceId = 42;
        d.findNearestCategories = 0x8;
        d.dataCreditIndex = 6;
        d.attributes = {attributeRecord(20, 2, 4, 1), attributeRecord(21, 1, 4, 0)};
        d.instructions = {s52Instruction(3, 30)};
        const JubQBufferPtr b = bufferOf(featureDefinition(d));
        const JubFeatureDefinitionHeaderStruct h(b);
        EXPECT_EQ(h.HeaderSize, size);
        EXPECT_EQ(b->pos(), size);
        // FeatureNameIndex occupies bytes 40 to 43, so a header of 36 bytes lacks it and keeps -1,
        // while 48 and above give the stored 8.
        EXPECT_EQ(std::make_tuple(h.AttributesSize, h.NameIndex, h.FeatureType, h.MinLevel, h.MaxLevel,
                                  h.S52SymbologyCount, h.FeatureNameIndex),
                  std::make_tuple((UInt16)16, 3u, 4, (sbyte)2, (sbyte)20, (byte)1, size > 40 ? 8 : -1));
        // The hazard indexes start at byte 48 and SourceId ends at byte 64. At 48 none of these
        // five fields is stored, and at 64 all of them are.
        const bool hazards = size >= 64;  // through SourceId
        EXPECT_EQ(std::make_tuple(h.HazardPointDefinitionIndex, h.HazardLineDefinitionIndex,
                                  h.HazardAreaDefinitionIndex, h.RenderFlags, h.SourceId),
                  hazards ? std::make_tuple(0, 1, 2, (byte)1, (UInt16)42)
                          : std::make_tuple(-1, -1, -1, (byte)0, (UInt16)0xFFFF));
        // This is the last field, bytes 68 to 71, so the 64-byte header still has its default.
        EXPECT_EQ(h.DataCreditIndex, size >= 72 ? 6u : kNone);
        // AttributesSize counts bytes, and an attribute takes 8, so 16 means two. Each pass reads
        // the next one from the device, giving 20 and then 21.
        for (int i = 0; i < h.AttributesSize / 8; i++) EXPECT_EQ(JubAttributeStruct(b).NameIndex, 20u + i);
        EXPECT_EQ(JubS52SymbologyStruct(b).InstructionIndex, 30u);
        EXPECT_TRUE(b->atEnd());
    }
}

// The vector tile writer's offsets name each table, and its records read from there.
TEST(Records, VectorTileTablesStartWhereTheHeaderSays) {
    using namespace tessix_test;
    // 28 is the short header that ends after the sounding offset, 40 the full one, and 44 a full
    // one with four bytes to skip.
    for (int size : {28, 40, 44}) {
        SCOPED_TRACE(size);
        VectorTile t;
        t.headerSize = size;
        t.objects = {vectorObject(0, 0, 2, 0, JubGeometryType_Line)};
        t.vertices = Bytes().u16(1).u16(2).u16(3).u16(4);
        t.textHints = {textHint(0, 1)};
        t.soundings = {sounding(16, 5, 6, 700)};
        t.features = {featureRecord(1, 0)};
        t.attributeValues = Bytes().i32(99);
        const std::vector<uint8_t> payload = vectorTilePayload(t);
        const JubQBufferPtr b = bufferOf(payload);
        VectorTileHeaderStruct h;
        // Asserted, because everything below seeks to offsets that a failed read would leave
        // without meaning.
        ASSERT_TRUE(h.Read(b));
        EXPECT_EQ(b->pos(), size);
        EXPECT_EQ(h.m_objectTableOffset, size);
        // The tables are found through the header's offsets alone; the seek before each record
        // keeps one table's check independent of how far the last one read.
        b->seek(h.m_objectTableOffset);
        EXPECT_EQ(VectorObjectStruct(b).GeometryType, JubGeometryType_Line);
        // The tile has no chains, so their table is empty and starts where the vertex table
        // starts.
        EXPECT_EQ(h.m_vertexTableOffset - h.m_chainTableOffset, 0);
        b->seek(h.m_textHintTableOffset);
        EXPECT_EQ(TextHintStruct(b).VertexOffset, 1);
        b->seek(h.m_soundingTablesOffset);
        // Copied out first, as EXPECT_EQ takes references and the depth is a field of a packed
        // record.
        const Int32 depth = Sounding16(b).Depth.Value;
        EXPECT_EQ(depth, 700);
        // A short header cannot name the tile's own features: their table is empty.
        EXPECT_EQ(h.m_attributeValueTableOffset - h.m_featureTableOffset, size >= 40 ? 8 : 0);
        // A short header has no end offset and falls back to the start of the soundings, although
        // soundings follow there. For such a tile the value cannot be taken as the payload's size.
        EXPECT_EQ(h.m_endOfTablesOffset, size >= 40 ? (Int32)payload.size() : h.m_soundingTablesOffset);
        if (size >= 40) {
            b->seek(h.m_featureTableOffset);
            EXPECT_EQ(JubFeatureStruct(b).m_vectorSourceIndex, 1u);
        }
    }
}

// The sample chart's tile index and quad tree name its vector tiles, and its feature definition
// blocks read definition after definition to their ends.
TEST(Records, SampleChartTileIndexesLeadToTilesAndFeatureDefinitionsReadToTheirEnds) {
    tessix_test::ChartWriter w = tessix_test::sampleRecords();
    const QByteArray image = qbytes(w.image());
    JubFileHeaderStruct header;
    // Copied instead of read through a cast pointer, since the byte array promises no alignment
    // for the header's fields.
    memcpy(&header, image.constData(), sizeof header);
    auto blockAt = [&](Int64 offset) { return JubBlock(image, offset); };
    // Checks that an offset leads to a vector tile with a readable header. It opens a block and
    // buffer of its own, so calling it in the middle of a loop does not move the device being
    // walked.
    auto tileAt = [&](Int64 offset) {
        const JubBlock tile = blockAt(offset);
        EXPECT_TRUE(tile.blockId() == JubBlockId_VectorTile || tile.blockId() == JubBlockId_EncTile)
            << offset;
        VectorTileHeaderStruct h;
        EXPECT_TRUE(h.Read(tile.Buffer())) << offset;
        // A short header's offsets end where its sounding table starts.
        if (h.m_headerSize >= 40) {
            EXPECT_EQ(h.m_endOfTablesOffset, tile.data().size()) << offset;
        }
        // Holds for both header lengths: the end offset must stay inside the tile's data even
        // where it is not the exact end.
        EXPECT_LE(h.m_endOfTablesOffset, tile.data().size()) << offset;
    };

    const JubBlock index = blockAt(header.TileOffset);
    ASSERT_EQ(index.blockId(), JubBlockId_TileIndex);
    const JubQBufferPtr pointers = index.Buffer();
    // The tile pointers start right behind the 32-byte index header and fill the rest of the
    // block.
    pointers->seek(sizeof(JubTileIndexStruct));
    int tiles = 0;
    // Reads 16 bytes at a time. If the rest of the block were not a multiple of 16, the last
    // constructor would throw instead of ending the loop.
    for (; !pointers->atEnd(); tiles++) tileAt(TilePointerStruct(pointers).Offset);
    EXPECT_EQ(tiles, 4);

    const JubBlock quadTree = blockAt(index.NextBlockOffset());
    ASSERT_EQ(quadTree.blockId(), JubBlockId_QuadTree);
    const JubQBufferPtr nodes = quadTree.Buffer();
    // Offsets of nodes still to visit, counted from the start of the block; the root is at 0.
    // Taking from the back means the order is not that of the tree, which does not matter as keys
    // are only counted.
    std::vector<Int32> todo = {0};
    int keys = 0;
    while (!todo.empty()) {
        nodes->seek(todo.back());
        todo.pop_back();
        // The tile keys follow the header, so it has to be read straight after the seek and leave
        // the device at the first key. 20 is the header's own size, without extra bytes.
        const JubQuadTreeNodeHeader node(nodes, 20);
        // -1 means no child, and 0 is the root itself. Following a 0 would visit the root again
        // and the loop would not end.
        for (Int32 child : node.children)
            if (child > 0) todo.push_back(child);
        // Reads as many keys as the node has layers. The mask keeps the lower 48 bits, which are
        // the tile's offset, and drops the layer above them.
        for (int k = 0; k < node.layerCount; k++, keys++)
            tileAt((Int64)(JubQuadTreeTileKey(nodes).key & ((uint64_t(1) << 48) - 1)));
    }
    EXPECT_EQ(keys, 3);

    int definitions = 0;
    for (Int64 offset = header.FeatureOffset; offset > 0;) {
        const JubBlock block = blockAt(offset);
        // Moved on before the kind of block is tested; otherwise the continue below would look at
        // the same block forever. The chain ends at an offset of 0 or less.
        offset = block.NextBlockOffset();
        if (block.blockId() != JubBlockId_FeatureDefinitions &&
            block.blockId() != JubBlockId_EncFeatureDefinitions)
            continue;
        const JubQBufferPtr b = block.Buffer();
        // Definitions have no count, so the block's end closes the list. A wrong attribute or
        // instruction count would put the next header at the wrong place and show as a throw or a
        // wrong total.
        while (!b->atEnd()) {
            const JubFeatureDefinitionHeaderStruct d(b);
            // The braces make this a read. JubAttributeStruct(b); would declare a new variable
            // named b, and the device would not move past the attribute.
            for (int i = 0; i < d.AttributesSize / 8; i++) JubAttributeStruct{b};
            for (int i = 0; i < d.S52SymbologyCount; i++) EXPECT_GT(JubS52SymbologyStruct(b).Command, 0);
            definitions++;
        }
    }
    EXPECT_EQ(definitions, 8);
}

TEST(Records, ArrayFormsNeverReadPastTheArray) {
    // Eight bytes: theme name index 7 and icon count 3. The cases pass the first 8, 4 or 0 of them
    // with a header size that matches or claims more.
    const std::vector<uint8_t> map = Bytes().u32(7).i32(3);
    const struct {
        size_t bytes;
        Int64 headerSize;
        bool ok;
        uint32_t theme;
        int32_t icons;
    } textures[] = {
        {8, 8, true, 7, 3},
        {4, 8, false, 0, 0},
        {4, 4, true, 7, 0},  // only what the array holds; the rest keeps its default
        {0, 0, true, kNone, 0},
    };
    for (const auto& t : textures) {
        const QByteArray data = qbytes(std::vector<uint8_t>(map.begin(), map.begin() + t.bytes));
        TextureMapHeaderStruct h;
        // h is assigned once the constructor has come through, so after a throw it still holds its
        // defaults and the checks below are skipped.
        const std::string text = thrownText([&] { h = TextureMapHeaderStruct(data, t.headerSize); });
        EXPECT_EQ(text, t.ok ? "" : "Error reading Texture Map Header.") << t.bytes << " " << t.headerSize;
        if (!t.ok) continue;
        EXPECT_EQ(h.ThemeNameIndex, t.theme);
        EXPECT_EQ(h.IconCount, t.icons);
    }
    const QByteArray text = qbytes(Bytes().i32(12).u32(5).i32(28));
    const JubTextDefinitionBlockHeaderStruct h(text, 12);
    EXPECT_EQ(h.ThemeNameIndex, 5u);
    EXPECT_EQ(h.TextDefinitionSize, 28);
    // The size asks for 12 bytes and the array holds 8, so it must throw and not read on behind
    // the array.
    EXPECT_EQ(thrownText([&] { JubTextDefinitionBlockHeaderStruct(text.left(8), 12); }),
              "Error reading Text Definition Block Header.");
    // Six bytes cover the first field and half of the second. The third is out of reach and keeps
    // its default, 0.
    EXPECT_EQ(JubTextDefinitionBlockHeaderStruct(text.left(6), 6).TextDefinitionSize, 0);
}

TEST(Records, PointDefinitionPredicates) {
    const struct {
        // An index counts as set from 0 on: text 0 gives HasText, and display and symbol 0 give
        // their names, while -1 gives neither.
        int32_t text, icon, flags, display, symbol;
        // The flags set one bit for each property: 0x01 goes with north up, 0x02 with direction up
        // and 0x10 with the linked text and icon. 0x10 and 0x40 leave the lowest bits clear and
        // mean screen up, while 0x04 matches none of the three orientations.
        bool link, hasText, icon_, svg, hasDisplay, hasSymbol, screenUp, northUp, directionUp;
    } cases[] = {
        {-1, -1, 0x41, -1, -1, false, false, false, true, false, false, false, true, false},
        {0, 3, 0x10, 2, 5, true, true, true, false, true, true, true, false, false},
        {-1, 3, 0x40, -1, -1, false, false, false, false, false, false, true, false, false},
        {-1, -1, 0x02, 0, 0, false, false, false, false, true, true, false, false, true},
        {5, 0, 0x04, -1, -1, false, true, true, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        // 20 is the full record, five fields of four bytes, so no predicate here rests on a
        // default.
        const JubPointDefinitionStruct p(
            bufferOf(tessix_test::pointDefinition(c.text, c.icon, c.flags, c.display, c.symbol)), 20);
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(p.LinkTextAndIcon(), c.link);
        EXPECT_EQ(p.HasText(), c.hasText);
        EXPECT_EQ(p.HasIcon(), c.icon_);
        EXPECT_EQ(p.HasSvgIcon(), c.svg);
        EXPECT_EQ(p.HasDisplayName(), c.hasDisplay);
        EXPECT_EQ(p.HasVectorSymbolNameIndex(), c.hasSymbol);
        EXPECT_EQ(p.isOrientationScreenUp(), c.screenUp);
        EXPECT_EQ(p.isOrientationNorthUp(), c.northUp);
        EXPECT_EQ(p.isOrientationDirectionUp(), c.directionUp);
    }
}

TEST(Records, LineAreaAndPatternPredicates) {
    // A line needs both a colour and a thickness to be drawn: colour 3 with thickness 0 and colour
    // -1 with thickness 2 give no foreground, colour 0 with thickness 1 does. Pattern 0 is a real
    // index, and 0xFFFF means none.
    const struct {
        int stored;
        int32_t color, thickness, backgroundColor, backgroundThickness, text;
        uint16_t pattern;
        uint8_t nativeLevel;
        bool foreground, background, hasText, hasPattern, display, native, vector, name;
    } lines[] = {
        {40, 3, 0, -1, 0, -1, 0xFFFF, 0, false, false, false, false, true, false, true, true},
        {40, -1, 2, 4, 1, 0, 0, 9, false, true, true, true, true, true, true, true},
        {40, 0, 1, 0, 0, -1, 7, 0, true, false, false, true, true, false, true, true},
        {28, 3, 2, 5, 4, 1, 0, 12, true, true, true, true, false, true, false, false},
    };
    for (const auto& l : lines) {
        const std::vector<uint8_t> full =
            tessix_test::lineDefinition(l.text, l.color, l.thickness, l.backgroundColor,
                                        l.backgroundThickness, l.pattern, 0, 0xFFFF, l.nativeLevel, 1, 2, 3);
        // At 28 bytes the record ends before the display name, vector pattern and name indexes.
        // The writer gives them the values 1, 2 and 3, but the predicates must answer from the
        // defaults.
        const JubLineDefinitionStruct d(bufferOf(storedRecord(full, l.stored)), l.stored);
        SCOPED_TRACE(testing::Message()
                     << "color " << l.color << " thickness " << l.thickness << " stored " << l.stored);
        EXPECT_EQ(d.HasForeground(), l.foreground);
        EXPECT_EQ(d.HasBackground(), l.background);
        EXPECT_EQ(d.HasText(), l.hasText);
        EXPECT_EQ(d.HasLinePattern(), l.hasPattern);
        EXPECT_EQ(d.HasDisplayName(), l.display);
        EXPECT_EQ(d.HasNativeLevel(), l.native);
        EXPECT_EQ(d.HasVectorPatternIndex(), l.vector);
        EXPECT_EQ(d.HasName(), l.name);
    }
    const JubAreaDefinitionStruct a(bufferOf(tessix_test::areaDefinition(0, 1, -1)), 12);
    EXPECT_TRUE(a.HasText());
    EXPECT_FALSE(a.HasDisplayName());
    // Display name 4 is written but lies in the last four of twelve bytes. Read at size 8 it is
    // left out, so the predicate has to say false.
    EXPECT_FALSE(JubAreaDefinitionStruct(bufferOf(tessix_test::areaDefinition(0, 1, 4)), 8).HasDisplayName());
    // Type 2 is neither solid nor dashed, so one predicate cannot be taken as the opposite of the
    // other.
    for (uint8_t type : {0, 1, 2}) {
        const JubLinePatternDefinitionHeaderStruct p(bufferOf(Bytes().u8(8).u8(type).u16(0).i32(4)), 8);
        EXPECT_EQ(p.IsSolid(), type == 0) << (int)type;
        EXPECT_EQ(p.IsDashed(), type == 1) << (int)type;
    }
}

}  // namespace

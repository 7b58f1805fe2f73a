// Attributes: the code tables as the format's rows give them, the decoding of every storage type with
// its sentinels, the two attribute walks, enumerated texts and display controls.

#include <memory>
#include <string>

#include "kit_fixture.h"
#include "vectorkit/gp2chart_tables.h"

namespace kit_test {
namespace {

using tessix_test::vkit::kValid;
using tessix_test::vkit::layerBody;
using tessix_test::vkit::zoomByte;

// The comparison is exact and case-sensitive, since the tables mix upper and lower case acronyms
// such as INFORM and sourid. The search starts at 1 because code 0 has an empty text and stands
// for no attribute; an acronym not in the table gives -1.
SINT code(const char* acronym) {
    for (SINT c = 1; c < CH2_ATTRIBUTE_CODES; c++)
        if (std::string(ch2_GetAttributeCodeTextPointer(c)) == acronym) return c;
    return -1;
}

// All 256 byte values are searched because an object code is stored in one byte of the feature
// record. Codes without an object read "undef", so the first match counts and an unknown acronym
// gives -1.
SINT object(const char* acronym) {
    for (SINT c = 0; c < 256; c++)
        if (std::string(ch2_GetS57CodeTextPointer(c)) == acronym) return c;
    return -1;
}

std::string row(const char* acronym) {
    std::string s;
    const SINT o = object(acronym);
    // Attribute 0 marks the end of an object's list, so the row stops there; 64 is the bound for a
    // list with no such end. An object without attributes gives an empty string.
    for (SINT p = 0; p < 64 && ch2_AttributeAtPositionForS57(o, p); p++)
        s += std::string(s.empty() ? "" : " ") +
             ch2_GetAttributeCodeTextPointer(ch2_AttributeAtPositionForS57(o, p));
    return s;
}

// The rows the format gives in full, and what every row shares.
TEST(AttributeTables, ObjectRows) {
    EXPECT_EQ(row("DEPARE"), "uniqid DRVAL1 DRVAL2 DUNITS QUASOU SOUACC VERDAT INFORM sourid atrb1 atrb2");
    EXPECT_EQ(row("SOUNDG"),
              "uniqid DUNITS EXPSOU OBJNAM QUASOU SOUACC STATUS TECSOU VERDAT INFORM sourid atrb1 atrb2");
    EXPECT_EQ(
        row("LIGHTS"),
        "uniqid CATLIT COLOUR DATEND DATSTA EXCLIT HEIGHT HUNITS LITCHR LITVIS MARSYS MLTYLT OBJNAM ORIENT "
        "SECTR1 SECTR2 SIGGRP SIGPER SIGSEQ STATUS VALNMR VERACC VERDAT INFORM abrchr sourid atrb1 atrb2");
    EXPECT_EQ(
        row("WRECKS"),
        "uniqid CATWRK CONRAD CONVIS DUNITS EXPSOU HEIGHT HUNITS OBJNAM QUASOU SOUACC STATUS TECSOU VALSOU "
        "VERACC VERDAT WATLEV INFORM sourid atrb1 atrb2");
    // These pin the numbering itself, because the checks below and the feature records use bare
    // numbers such as 41 for DEPARE.
    EXPECT_EQ(object("ACHARE"), 1);
    EXPECT_EQ(object("DEPARE"), 41);
    EXPECT_EQ(object("WRECKS"), 159);
    EXPECT_EQ(object("addare"), 200);
    EXPECT_EQ(object("vlybot"), 217);
    int objects = 0;
    for (SINT o = 0; o < 256; o++) {
        const std::string acronym = ch2_GetS57CodeTextPointer(o);
        // Unassigned codes are passed over before the count, while c_mast is counted before its
        // own early exit, so the 177 objects include it.
        if (acronym == "undef") continue;
        objects++;
        // c_mast has an empty attribute list, so it must leave the loop here: on its empty row,
        // r.size() - 12 would wrap round and substr would throw.
        if (acronym == "c_mast") {
            EXPECT_EQ(ch2_AttributeAtPositionForS57(o, 0), 0);
            continue;
        }
        const std::string r = row(acronym.c_str());
        // With a start position of 0, rfind can match only at the front, which makes this a
        // "starts with" test.
        EXPECT_EQ(r.rfind("uniqid ", 0), 0u) << acronym;
        // The suffix is 12 characters long, counting the leading space, which makes sure that
        // atrb1 is a whole word. A changed suffix needs a changed length.
        EXPECT_EQ(r.substr(r.size() - 12), " atrb1 atrb2") << acronym;
    }
    EXPECT_EQ(objects, 177);
    // In the DEPARE row above, uniqid (191), DRVAL1 (82) and DRVAL2 (83) stand at positions 0, 1
    // and 2. Code 1, BCNSHP, is not in that row and gives -1, because 0 is a real position.
    EXPECT_EQ(ch2_PositionOfAttributeInList(41, 191), 0);
    EXPECT_EQ(ch2_PositionOfAttributeInList(41, 83), 2);
    EXPECT_EQ(ch2_PositionOfAttributeInList(41, 1), -1);
    EXPECT_EQ(ch2_AttributeAtPositionForS57(41, 1), 82);
    // A position beyond the list answers 0, the same value that ends a row, so callers can step
    // through positions without knowing the length.
    EXPECT_EQ(ch2_AttributeAtPositionForS57(41, 64), 0);
    EXPECT_EQ(sglS57CodeTranslationTable[41].ucGeometry[2], 1);  // depth areas are areas
}

TEST(AttributeTables, CodesAndTexts) {
    // One acronym for each storage letter. The letter decides how many bytes a value takes and how
    // it is read, so a wrong letter would also misplace the values stored after it.
    const std::pair<const char*, char> types[] = {
        {"DATEND", 'A'}, {"telnum", 'S'}, {"SIGSEQ", 'B'}, {"OBJNAM", 'T'}, {"dspcnt", 'D'}, {"BCNSHP", 'E'},
        {"COLOUR", 'L'}, {"atrb1", 'G'},  {"VALMAG", 'H'}, {"ofsetx", 'I'}, {"HEIGHT", 'J'}, {"ELEVAT", 'K'},
        {"DRVAL1", 'M'}, {"grnend", 'N'}, {"sourid", 'O'}, {"uniqid", 'P'}, {"realen", 'F'}};
    for (const auto& t : types) EXPECT_EQ(ch2_GetAttributeStorageType(code(t.first)), t.second) << t.first;
    // Codes 1 and 257 are the two ends of the table. The checks on 0 and 258 below take the first
    // code outside on either side.
    EXPECT_EQ(code("BCNSHP"), 1);
    EXPECT_EQ(code("DRVAL1"), 82);
    EXPECT_EQ(code("catmrk"), 257);
    EXPECT_EQ(ch2_GetAttributeStorageType(258), 0);
    EXPECT_EQ(ch2_GetAttributeStorageType(0), 0);
    EXPECT_STREQ(ch2_GetAttributeCodeTextPointer(1), "BCNSHP");
    EXPECT_STREQ(ch2_GetAttributeTextDescription(191), "uniqid");
    EXPECT_STREQ(ch2_GetAttributeCodeTextPointer(258), "");
    EXPECT_STREQ(ch2_GetAttributeCodeTextPointer(0), "");
    SINT divisor = 0;
    UCHAR details[2] = {};
    EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(82, &divisor, details), 0);
    EXPECT_EQ(divisor, 10);
    EXPECT_EQ(details[0], 2);
    EXPECT_EQ(details[1], 2);
    EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(code("SIGSEQ"), &divisor, details), 0);
    // The array still holds 2 from the call before, so 10 can only have been written by this call.
    EXPECT_EQ(details[0], 10);
    EXPECT_EQ(ch2_GetAttributeDetailsFromAttributeCode(300, &divisor, details), -1);

    EXPECT_STREQ(cglSystemTextResourcesEnglish[0], "ERROR TEXT (ENGLISH)");
    EXPECT_STREQ(cglSystemTextResourcesEnglish[1], "Data not available");
    EXPECT_STREQ(cglSystemTextResourcesEnglish[2], "Unknown");
    const char* const bcnshp[] = {"Stake, pole, perch, post",
                                  "Withy",
                                  "Beacon tower",
                                  "Lattice beacon",
                                  "Pile beacon",
                                  "Cairn",
                                  "Buoyant beacon"};
    for (int v = 1; v <= 7; v++) {
        EXPECT_STREQ(ch2_GetAttributeEnumText(1, v), bcnshp[v - 1]);
        // The first three system texts are general ones, so the text of value v of attribute 1 is
        // at index 2 + v: "Withy", value 2, is at index 4.
        EXPECT_STREQ(cglSystemTextResourcesEnglish[2 + v], bcnshp[v - 1]);
    }
    EXPECT_STREQ(ch2_GetAttributeEnumText(1, 254), "Data not available");
    EXPECT_STREQ(ch2_GetAttributeEnumText(1, 255), "Unknown");
    // A missing value text is a null pointer, unlike a missing attribute code text, which is an
    // empty string. Callers must test for null before they use the result.
    EXPECT_EQ(ch2_GetAttributeEnumText(1, 0), nullptr);
    EXPECT_EQ(ch2_GetAttributeEnumText(code("CALSGN"), 1), nullptr);
    EXPECT_EQ(ch2_GetAttributeEnumText(code("subcat"), 1), nullptr);  // no value texts
    EXPECT_EQ(ch2_GetAttributeEnumText(300, 1), nullptr);
    EXPECT_STREQ(ch2_GetAttributeEnumText(code("catbld"), 60), "Bus station");
    EXPECT_STREQ(ch2_GetAttributeEnumText(code("COLOUR"), 3), "Red");
}

// Zeroed at the start, so a test can tell a field the library left alone from one it filled in;
// the check for code 0 on an absent attribute relies on this.
struct Decoded {
    ERRORCODE status = 0;
    ATTRIBUTEINFO2 info = {};
};

class Attributes : public KitTest {
protected:
    // A point feature of the object with the attribute data and the positions present, in a layer of
    // the code and header flags; the attribute of `wanted` read from it.
    Decoded specific(SINT obj, const std::vector<int>& positions, const Bytes& data, SINT wanted,
                     U8 zoom = zoomByte(0, 15), U8 layerCode = 88, U16 layerFlags = kValid) {
        MapDb db(sSquareMap());
        const U32 layer =
            db.record(18, layerBody(layerCode, 0, 0, 0, {Mask{(U8)obj, positions}}), 1, layerFlags);
        // The layer's address field must be set after the layer is written and before the feature
        // is: at this moment db.at() is where the feature record will begin.
        db.set32(Db::bodyOf(layer) + 3, db.at());
        // The 16-bit length is what ends the attribute data. Two more words follow it in the
        // record, so a reader that ignored the length would take their bytes for attribute values.
        db.record(40, Body().u8(obj).u8(zoom).u16((U32)data.size()).raw(data).u32(1).u32(1), 1);
        db.link(0xFFFFFFFFu);
        const S32 slot = open(db.b);
        Decoded d;
        auto m = std::make_unique<MAPCONTEXT2>();
        auto l = std::make_unique<LAYERCONTEXT2>();
        auto f = std::make_unique<FEATURECONTEXT2>();
        // The calls build on each other: the map context serves the layer, both serve the feature,
        // and the attribute is read from the feature. The result of read shows that no access was
        // abandoned on the way.
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            ch2_GetLayer(m.get(), l.get(), 1);
            ch2_GetFeature(m.get(), l.get(), f.get(), 0);
            d.status = ch2_GetSpecificAttribute(m.get(), f.get(), &d.info, (UINT16)wanted);
        }));
        return d;
    }
    // Every attribute of the feature in turn: statuses and codes.
    std::vector<std::pair<ERRORCODE, int>> walk(SINT obj, const std::vector<int>& positions,
                                                const Bytes& data) {
        MapDb db(sSquareMap());
        const U32 layer = db.record(18, layerBody(88, 0, 0, 0, {Mask{(U8)obj, positions}}));
        db.set32(Db::bodyOf(layer) + 3, db.at());
        db.record(40, Body().u8(obj).u8(zoomByte(0, 15)).u16((U32)data.size()).raw(data).u32(1).u32(1), 1);
        db.link(0xFFFFFFFFu);
        const S32 slot = open(db.b);
        std::vector<std::pair<ERRORCODE, int>> got;
        // Reserving as many entries as the loop can add means push_back does not allocate inside
        // the read, which may be abandoned midway.
        got.reserve(70);
        auto m = std::make_unique<MAPCONTEXT2>();
        auto l = std::make_unique<LAYERCONTEXT2>();
        auto f = std::make_unique<FEATURECONTEXT2>();
        auto info = std::make_unique<ATTRIBUTEINFO2>();
        EXPECT_TRUE(read([&] {
            vSetUpMap(m.get(), slot);
            ch2_GetLayer(m.get(), l.get(), 1);
            ch2_GetFeature(m.get(), l.get(), f.get(), 0);
            // Only the first call passes 1, which starts the walk; 0 continues it from the feature
            // context. The limit of 70 exceeds the 64 positions that row() allows, so a walk that
            // fails to end shows up as a wrong result, not a hang.
            for (SINT first = 1; got.size() < 70; first = 0) {
                const ERRORCODE s = ch2_GetAttribute(m.get(), f.get(), info.get(), first);
                // The same info is used for every call, so the code noted beside a final status is
                // whatever that call left there.
                got.push_back({s, info->usAttributeCode});
                if (s == CH2_NO_MORE_ATTRIBUTES) break;
            }
        }));
        return got;
    }
};

// An object whose list holds the attribute, and the attribute's position there.
std::pair<SINT, int> holder(SINT attribute) {
    // Takes the lowest object code that fits, so storage types can be tested without naming an
    // object for each attribute. The caller must check for -1.
    for (SINT o = 0; o < 256; o++) {
        const SINT p = ch2_PositionOfAttributeInList(o, attribute);
        if (p >= 0) return {o, p};
    }
    return {-1, -1};
}

struct TypeCase {
    const char* acronym;
    Bytes data;
    ERRORCODE status;
    UCHAR type;
    // For strings and lists this is the count of characters or entries, and for a sentinel the raw
    // value. A double holds every 32-bit integer exactly, so 0xFFFFFFFE survives the cast back.
    double number;     // floats, integers, enums and text ids
    std::string text;  // strings and lists
};

// Each storage type decodes into its result type, divided by its divisor, with its sentinels for an
// unknown value and one not available (the value field then holds the raw value).
TEST_F(Attributes, EveryStorageType) {
    // Numbers are stored low byte first. Sentinels depend on the storage type: 254 and 255 in a
    // single byte or a string's length byte, 1 and 2 for text ids, 0x7FFF for the signed VALMAG,
    // 0xFFFE for HEIGHT. The same bytes can be plain data elsewhere: FF FF is unknown for sourid
    // but 65535 for grnend.
    const TypeCase cases[] = {
        {"DATEND", {8, '2', '0', '2', '4', '0', '1', '0', '1'}, CH2_SUCCESS, CH2_ATTR_STRING, 8, "20240101"},
        {"DATSTA", {255}, CH2_VALUE_UNKNOWN, CH2_ATTR_STRING, 255, ""},
        {"telnum", {254}, CH2_VALUE_NOT_AVAILABLE, CH2_ATTR_STRING, 254, ""},
        {"telnum", {3, '5', '5', '5'}, CH2_SUCCESS, CH2_ATTR_STRING, 3, "555"},
        {"COLOUR", {2, 1, 3}, CH2_SUCCESS, CH2_ATTR_LIST, 2, "\x01\x03"},
        {"BCNSHP", {4}, CH2_SUCCESS, CH2_ATTR_ENUM, 4, ""},
        {"BCNSHP", {254}, CH2_VALUE_NOT_AVAILABLE, CH2_ATTR_ENUM, 254, ""},
        {"SIGGRP", {0xD2, 0x04}, CH2_SUCCESS, CH2_ATTR_TEXT_ID, 1234, ""},
        {"SIGGRP", {1, 0}, CH2_VALUE_UNKNOWN, CH2_ATTR_TEXT_ID, 1, ""},
        {"OBJNAM", {2, 0}, CH2_VALUE_NOT_AVAILABLE, CH2_ATTR_TEXT_ID, 2, ""},
        {"atrb1", {0xEF, 0xBE}, CH2_SUCCESS, CH2_ATTR_WORD, 0xBEEF, ""},
        {"VALMAG", {0xD2, 0x04}, CH2_SUCCESS, CH2_ATTR_FLOAT, 12.34, ""},
        {"VALMAG", {0xFF, 0x7F}, CH2_VALUE_UNKNOWN, CH2_ATTR_FLOAT, 0x7FFF, ""},
        {"HEIGHT", {123, 0}, CH2_SUCCESS, CH2_ATTR_FLOAT, 12.3, ""},
        {"HEIGHT", {0xFE, 0xFF}, CH2_VALUE_NOT_AVAILABLE, CH2_ATTR_FLOAT, 0xFFFE, ""},
        {"ELEVAT", {0x70, 0x11, 0x01, 0}, CH2_SUCCESS, CH2_ATTR_FLOAT, 7000.0, ""},
        {"DRVAL2", {0xE7, 0xFF, 0xFF, 0xFF}, CH2_SUCCESS, CH2_ATTR_FLOAT, -2.5, ""},
        {"ofsetx", {0xF9, 0xFF, 0xFF, 0xFF}, CH2_SUCCESS, CH2_ATTR_SIGNED, -7, ""},
        {"ofsetx", {0xFF, 0xFF, 0xFF, 0x7F}, CH2_VALUE_UNKNOWN, CH2_ATTR_SIGNED, 0x7FFFFFFF, ""},
        {"grnend", {0xFF, 0xFF}, CH2_SUCCESS, CH2_ATTR_SIGNED, 65535, ""},
        {"sourid", {77, 0}, CH2_SUCCESS, CH2_ATTR_UNSIGNED, 77, ""},
        {"sourid", {0xFF, 0xFF}, CH2_VALUE_UNKNOWN, CH2_ATTR_UNSIGNED, 0xFFFF, ""},
        {"uniqid", {0x40, 0xE2, 0x01, 0}, CH2_SUCCESS, CH2_ATTR_UNSIGNED, 123456, ""},
        {"uniqid", {0xFE, 0xFF, 0xFF, 0xFF}, CH2_VALUE_NOT_AVAILABLE, CH2_ATTR_UNSIGNED, 0xFFFFFFFE, ""},
    };
    for (const TypeCase& c : cases) {
        const SINT a = code(c.acronym);
        const auto [obj, position] = holder(a);
        ASSERT_GE(obj, 0) << c.acronym;
        // Only this position is marked present, so the value starts at the first data byte and
        // nothing has to be skipped.
        const Decoded d = specific(obj, {position}, c.data, a);
        SCOPED_TRACE(std::string(c.acronym) + " " + std::to_string(c.data[0]));
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.info.usAttributeCode, a);
        EXPECT_EQ(d.info.ucAttributeType, c.type);
        const auto& v = d.info.uAttributeValue;
        switch (c.type) {
            case CH2_ATTR_STRING:
                EXPECT_EQ(v.sString.iNoOfCharsInString, (SINT)c.number);
                // For a sentinel the count field holds 254 or 255, which is no length, so the
                // characters are compared on success only.
                if (c.status == CH2_SUCCESS) {
                    EXPECT_EQ(std::string(v.sString.cString, (size_t)c.number), c.text);
                }
                break;
            case CH2_ATTR_LIST:
                EXPECT_EQ(v.sList.iNoInList, (SINT)c.number);
                // The expected count also sets how many bytes are read. Both list entries are
                // single bytes, here 1 and 3; a row with a list sentinel would need the same guard
                // as strings.
                EXPECT_EQ(std::string((const char*)v.sList.ucAttributeListValue, (size_t)c.number), c.text);
                break;
            case CH2_ATTR_ENUM:
                EXPECT_EQ(v.ucEnum, c.number);
                break;
            case CH2_ATTR_FLOAT:
                // VALMAG D2 04 is 1234, divided by 100; ELEVAT 70 11 01 00 is 70000, divided by
                // 10; DRVAL2 E7 FF FF FF is -25, giving -2.5. Sentinels are not divided. The field
                // needs double precision, as 12.34 rounded to a float would fail.
                EXPECT_DOUBLE_EQ(v.fFloat, c.number);
                break;
            case CH2_ATTR_SIGNED:
                EXPECT_EQ(v.slSignedInteger, (SLONG)c.number);
                break;
            // Text ids, words and unsigned integers all end here and are compared through the one
            // unsigned field.
            default:
                EXPECT_EQ(v.ulUnsignedInteger, (ULONG)c.number);
                break;
        }
    }
}

// DRVAL1 stored 25 with divisor 10 is 2.5 in the depth unit of the feature's layer (feet: 3); the
// sentinels; a feature without attribute data; an attribute the mask says is absent.
TEST_F(Attributes, DepthValuesAndAbsentAttributes) {
    const SINT depare = object("DEPARE");
    const std::vector<int> both = {0, 1};
    const Bytes uniqid = {1, 0, 0, 0};
    struct Case {
        Bytes drval1;
        U16 layerFlags;
        ERRORCODE status;
        double value;
        UCHAR unit;
    };
    // Bit 8 of the layer's flags changes the unit from 2 to 3 but leaves the number alone: 25
    // reads as 2.5 either way, so no conversion takes place.
    const Case cases[] = {
        {{25, 0, 0, 0}, kValid | (1 << 8), CH2_SUCCESS, 2.5, 3},
        {{25, 0, 0, 0}, kValid, CH2_SUCCESS, 2.5, 2},
        {{0xFF, 0xFF, 0xFF, 0x7F}, kValid, CH2_VALUE_UNKNOWN, 0x7FFFFFFF, 2},
        {{0xFE, 0xFF, 0xFF, 0x7F}, kValid, CH2_VALUE_NOT_AVAILABLE, 0x7FFFFFFE, 2},
    };
    for (const Case& c : cases) {
        // Values carry no tags and lie in position order, so the four bytes of uniqid must come
        // before DRVAL1 for the reader to pass over.
        Bytes data = uniqid;
        data.insert(data.end(), c.drval1.begin(), c.drval1.end());
        const Decoded d = specific(depare, both, data, 82, zoomByte(0, 15), 38, c.layerFlags);
        EXPECT_EQ(d.status, c.status);
        EXPECT_DOUBLE_EQ(d.info.uAttributeValue.fFloat, c.value);
        EXPECT_EQ(d.info.ucUnitOfMeasure, c.unit);
    }
    // The mask marks both positions as present, yet empty attribute data takes precedence and
    // gives its own status, even for uniqid at position 0.
    EXPECT_EQ(specific(depare, both, {}, 82).status, CH2_NO_ATTRIBUTES);
    EXPECT_EQ(specific(depare, both, {}, 191).status, CH2_NO_ATTRIBUTES);
    const Decoded absent = specific(depare, {0}, uniqid, 82);
    EXPECT_EQ(absent.status, CH2_ATTRIBUTE_ABSENT);
    EXPECT_EQ(absent.info.usAttributeCode, 0);
    EXPECT_EQ(specific(depare, both, uniqid, 1).status, CH2_ATTRIBUTE_ABSENT);  // not in the list
    // A value cut short by the end of the attribute data is not there.
    EXPECT_EQ(specific(depare, both, {1, 0, 0, 0, 25, 0}, 82).status, CH2_ATTRIBUTE_ABSENT);
    // The values before the wanted one are passed by their types.
    const SINT lights = object("LIGHTS");
    // CATLIT takes three bytes (count 2, then 1 and 4), COLOUR two (count 1, then 7) and DATEND
    // two (length 1, then 'x'). OBJNAM at position 12 therefore starts at offset 7, where 39 30
    // reads as 0x3039.
    const Decoded objnam =
        specific(lights, {1, 2, 3, 12}, {2, 1, 4, 1, 7, 1, 'x', 0x39, 0x30}, code("OBJNAM"));
    EXPECT_EQ(objnam.status, CH2_SUCCESS);
    EXPECT_EQ(objnam.info.uAttributeValue.ulResourceId, 0x3039u);
}

// A display control holds one entry per zoom level of the feature; 255 repeats the entry before.
TEST_F(Attributes, DisplayControls) {
    const SINT dspcnt = code("dspcnt");
    const auto [obj, position] = holder(dspcnt);
    // Zoom levels 3 to 5 need three entries. The first takes five bytes, the lone 255 stands for
    // the second, and the last five bytes are the third.
    const Bytes data = {0xB6, 0x2C, 0x1B, 0xFD, 4, 255, 0x07, 2, 0, 1, 2};
    const Decoded d = specific(obj, {position}, data, dspcnt, zoomByte(3, 5));
    ASSERT_EQ(d.status, CH2_SUCCESS);
    ASSERT_EQ(d.info.ucAttributeType, CH2_ATTR_DISPLAY);
    const auto& dc = d.info.uAttributeValue.sDisplayControl;
    ASSERT_EQ(dc.iNoInDisplayControl, 3);
    // Index 1 is the level stored as 255, so it must show the first entry's values in full.
    EXPECT_EQ(dc.sForZoomLevel[1].ucDirectionAlignmentAndJustification, 0xB6);
    EXPECT_EQ(dc.sForZoomLevel[1].iSymbolSizeAndRotation, 0x1B2C);
    EXPECT_EQ(dc.sForZoomLevel[2].cOffsetX, 1);
    SINT out[8];
    ch2_DecodeAttributeDisplayControl(&dc.sForZoomLevel[0], &out[0], &out[1], &out[2], &out[3], &out[4],
                                      &out[5], &out[6], &out[7]);
    // The word 0x1B2C is 6956, or 13 * 512 + 300, which gives the 13 and the 300. The offset byte
    // 0xFD is signed and reads as -3.
    EXPECT_EQ(std::vector<SINT>(out, out + 8), (std::vector<SINT>{1, 6, 1, 1, 13, 300, -3, 4}));
}

// The walk hands out the present positions in order; a position without a code says so; then no
// more. One cut short by the attribute data's end ends the walk.
TEST_F(Attributes, WalkingAllAttributes) {
    const SINT lights = object("LIGHTS");
    // uniqid takes four bytes and EXCLIT at position 5 takes the 4. Position 40 lies beyond the 28
    // entries of the LIGHTS row, so it has no code, but the walk still goes on to its normal end.
    std::vector<std::pair<ERRORCODE, int>> got = walk(lights, {0, 5, 40}, {1, 0, 0, 0, 4});
    EXPECT_EQ(
        got,
        (std::vector<std::pair<ERRORCODE, int>>{
            {CH2_SUCCESS, 191}, {CH2_SUCCESS, 87}, {CH2_NO_ATTRIBUTE_CODE, 0}, {CH2_NO_MORE_ATTRIBUTES, 0}}));
    // CATLIT announces two entries but only one byte is left. The walk ends there with code 35
    // already filled in, so the status, not the code, tells whether a value was read.
    got = walk(lights, {0, 1}, {1, 0, 0, 0, 2, 1});
    EXPECT_EQ(got,
              (std::vector<std::pair<ERRORCODE, int>>{{CH2_SUCCESS, 191}, {CH2_NO_MORE_ATTRIBUTES, 35}}));
    got = walk(lights, {}, {});
    EXPECT_EQ(got, (std::vector<std::pair<ERRORCODE, int>>{{CH2_NO_MORE_ATTRIBUTES, 0}}));
}

}  // namespace
}  // namespace kit_test

// The description store: groups of a master and its slaves, single objects, the attribute entries of
// every type, and the limits of descriptions and of the list.
#include <gtest/gtest.h>

#include "vectorkit/xp_descr.h"
#include "xp_fake_reader.h"

using namespace xp_test;

namespace {

// The buoy's code is in the master list and the codes of light, topmark, fog signal and wreck
// point are in the slave list. The depth area is in neither, so the tests use it to end a group or
// to stand alone.
constexpr UCHAR kBuoy = 14, kLight = 71, kTopmark = 143, kFog = 56, kDepthArea = 41, kWreckPoint = 213;

// Each attribute takes one entry, so an object loaded with many(n) needs n + 1 entries, its own
// included.
std::vector<Attr> many(int n) {
    std::vector<Attr> v;
    for (int i = 0; i < n; i++) v.push_back(aInt(191, i));
    return v;
}

// The flag passed to load says whether the group goes on. It is true for buoy and light and false
// for the topmark, which still joins the description and then ends the group.
TEST(XpStore, BuoyLightAndTopmarkMakeOneDescription) {
    Query q;
    EXPECT_EQ(q.load(kBuoy, true, {aEnum(2, 1), aList(72, {3, 1})}), XP_SUCCESS);
    EXPECT_EQ(q.load(kLight, true, {aEnum(101, 2), aFloat(128, 4.0, 10)}), XP_SUCCESS);
    EXPECT_EQ(q.load(kTopmark, false, {aEnum(135, 1)}), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 1);
    const XP_OBJ_DESCR& d = q.d(0);
    const XP_MASTER_RELATION_INFO& r = d.sMasterRelationInfo;
    EXPECT_EQ(r.isMaster, 1);
    EXPECT_EQ(r.ucNoofSlaves, 2);
    EXPECT_EQ(r.isLightPresent, 1);
    EXPECT_EQ(r.isTopMarkPresent, 1);
    EXPECT_EQ(r.isFogSignalPresent, 0);
    // The master is not counted: three objects give 2 here, the same number as ucNoofSlaves.
    EXPECT_EQ(q.info().sPointLayerData[0].ucNoOfObjectsInGroup, 2);
    EXPECT_EQ(q.info().sPointLayerData[0].isValidGroup, 1);
    // Entries keep the load order, with type 0 for an object and its attributes behind it. A float
    // carries its unit in the upper four bits of the type, so unit 10 gives 0xA1.
    const std::vector<std::pair<UCHAR, UINT16>> entries = {
        {0, kBuoy}, {1, 2}, {1, 72}, {0, kLight}, {1, 101}, {0xA1, 128}, {0, kTopmark}, {1, 135}};
    ASSERT_EQ(d.iMaxLines, (SINT)entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        EXPECT_EQ(d.ucObjType[i], entries[i].first) << i;
        EXPECT_EQ(d.uiObjCode[i], entries[i].second) << i;
    }
    EXPECT_EQ(d.unObjValue[2].unAttributeValue.sList.iNoInList, 2);
    EXPECT_EQ(d.unObjValue[2].unAttributeValue.sList.ucAttributeListValue[0], 3);
}

// A slave joins only while a group is open. Any other feature closes the group and starts its own
// description, even if the flag promised more members.
TEST(XpStore, FeaturesThatAreNoSlaveCloseTheGroup) {
    struct Case {
        const char* name;
        std::vector<std::pair<UCHAR, bool>> features;  // object code, group flag
        int descriptions;
        std::vector<int> entries;  // per description
        std::vector<int> valid;    // isValidGroup per description
    };
    // In "two lights" the second light adds no entry but makes the group invalid, hence 2 entries
    // and validity 0. In the last case the buoy's own flag is false, so the light after it stands
    // alone.
    const Case cases[] = {
        {"buoy then depth area", {{kBuoy, true}, {kDepthArea, false}}, 2, {1, 1}, {1, 1}},
        {"two lights", {{kBuoy, true}, {kLight, true}, {kLight, false}}, 1, {2}, {0}},
        {"light, fog, wreck point", {{kBuoy, true}, {kLight, true}, {kFog, true}, {kWreckPoint, false}}, 1, {4}, {1}},
        {"master after master", {{kBuoy, true}, {kBuoy, false}}, 2, {1, 1}, {1, 1}},
        {"lone light", {{kLight, false}, {kLight, false}}, 2, {1, 1}, {1, 1}},
        {"member without flag ends", {{kBuoy, false}, {kLight, false}}, 2, {1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        Query q;
        // Without attributes the entry count of a description equals the number of objects stored
        // in it.
        for (auto& f : c.features) EXPECT_EQ(q.load(f.first, f.second, {}), XP_SUCCESS) << c.name;
        EXPECT_EQ(q.info().iMaxLines, c.descriptions) << c.name;
        for (size_t k = 0; k < c.entries.size(); k++) {
            EXPECT_EQ(q.d((int)k).iMaxLines, c.entries[k]) << c.name << " " << k;
            EXPECT_EQ(q.info().sPointLayerData[k].isValidGroup, c.valid[k]) << c.name << " " << k;
        }
    }
}

// A second light is dropped together with its attribute, yet the group stays open and the topmark
// still joins. The slave count is therefore 2, for one light and the topmark, while the group
// stays invalid.
TEST(XpStore, TwoLightsCountTheGroupOnce) {
    Query q;
    q.load(kBuoy, true, {});
    q.load(kLight, true, {aEnum(101, 2)});
    q.load(kLight, true, {aEnum(101, 4)});
    q.load(kTopmark, false, {});
    EXPECT_EQ(q.info().iMaxLines, 1);
    EXPECT_EQ(q.info().sPointLayerData[0].isValidGroup, 0);
    EXPECT_EQ(q.info().sPointLayerData[0].ucNoOfObjectsInGroup, 2);
    EXPECT_EQ(q.d(0).sMasterRelationInfo.ucNoofSlaves, 2);
    EXPECT_EQ(q.d(0).iMaxLines, 4);  // buoy, light and its character, topmark
}

// An attribute that is not stored is no error: load still returns success and the description
// holds the object entry alone.
TEST(XpStore, AttributeEntries) {
    struct Case {
        const char* name;
        Attr attr;
        int stored;  // entries after the object entry
        UCHAR kind;
    };
    const Case cases[] = {
        {"MARSYS other system", aEnum(103, 11), 0, 0},
        {"MARSYS IALA A", aEnum(103, 1), 1, 1},
        {"float in feet", aFloat(90, 12.5, 3), 1, 0x31},
        {"float without unit", aFloat(90, 12.5, 0), 1, 0x01},
        {"unsigned", aInt(191, 7, CH2_ATTR_UNSIGNED), 1, 1},
        {"text id", aInt(109, 900, CH2_ATTR_TEXT_ID), 1, 1},
        {"string", aString(106, "FI"), 1, 1},
        {"16-bit word type", aInt(5, 3, CH2_ATTR_WORD), 0, 0},
        {"display control", aInt(164, 3, CH2_ATTR_DISPLAY), 0, 0},
        {"not available skipped", aAnswer(90, CH2_VALUE_UNKNOWN), 0, 0},
        {"unknown skipped", aAnswer(90, CH2_VALUE_NOT_AVAILABLE), 0, 0},
    };
    for (const Case& c : cases) {
        Query q;
        EXPECT_EQ(q.load(kDepthArea, false, {c.attr}), XP_SUCCESS) << c.name;
        // The object entry has index 0, so a stored attribute is found at index 1. ASSERT stops
        // the test before that index is read from a description of the wrong length.
        ASSERT_EQ(q.d(0).iMaxLines, 1 + c.stored) << c.name;
        if (c.stored) {
            EXPECT_EQ(q.d(0).ucObjType[1], c.kind) << c.name;
            EXPECT_EQ(q.d(0).uiObjCode[1], c.attr.code) << c.name;
            EXPECT_EQ(q.d(0).unObjValue[1].ucAttributeType, c.attr.type) << c.name;
        }
    }
}

// Called directly, xp_load_attributes does store an answer without a value, whereas loading an
// object skips the first two of these answers. Unknown gives type 2 with value 1, not available
// gives type 3 with value 2.
TEST(XpStore, AnswersWithoutValueKeepTheCode) {
    XP_OBJ_DESCR d{};
    ATTRIBUTEINFO2 info{};
    info.usAttributeCode = 90;
    d.ucObjType[2] = 0;  // left from an earlier query
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_VALUE_UNKNOWN), XP_SUCCESS);
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_VALUE_NOT_AVAILABLE), XP_SUCCESS);
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_ATTRIBUTE_ABSENT), XP_SUCCESS);
    ASSERT_EQ(d.iMaxLines, 3);
    EXPECT_EQ(d.ucObjType[0], 2);
    EXPECT_EQ(d.unObjValue[0].unAttributeValue.slSignedInteger, 1);
    EXPECT_EQ(d.ucObjType[1], 3);
    EXPECT_EQ(d.unObjValue[1].unAttributeValue.slSignedInteger, 2);
    // An absent attribute must write type 1 itself, since a leftover 0 would make the entry look
    // like an object.
    EXPECT_EQ(d.ucObjType[2], 1);
    EXPECT_EQ(d.uiObjCode[2], 90);
}

TEST(XpStore, StringsAndListsHoldFifteen) {
    struct Case {
        Attr attr;
        int count;
    };
    const Case cases[] = {
        {aString(106, "ABC"), 3},
        {aString(106, "ABCDEFGHIJKLMNO"), 15},
        {aString(106, "ABCDEFGHIJKLMNOPQRST"), 15},
        {aList(72, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3, 4}), 15},
    };
    for (const Case& c : cases) {
        XP_OBJ_DESCR d{};
        // The pattern makes a write past the fifteenth character visible and shows that the
        // terminator of a short string is really written. The entry count is overwritten too and
        // must be set back to 0.
        memset(&d, 0x5A, sizeof d);
        d.iMaxLines = 0;
        ATTRIBUTEINFO2 info{};
        current() = {c.attr};
        fakeReader(nullptr, nullptr, &info, 1);
        EXPECT_EQ(xp_load_attributes(&d, &info, CH2_SUCCESS), XP_SUCCESS);
        const XP_ATTRIB_VALUE& v = d.unObjValue[0].unAttributeValue;
        if (c.attr.type == CH2_ATTR_STRING) {
            EXPECT_EQ(v.sString.iNoOfCharsInString, c.count);
            // The comparison goes by the count because a string of fifteen fills its field and
            // need not end in a zero.
            EXPECT_EQ(std::string(v.sString.cString, (size_t)c.count), std::string(c.attr.list.begin(), c.attr.list.begin() + c.count));
            if (c.count < 15) {
                EXPECT_EQ(v.sString.cString[c.count], 0);
            }
            // Nothing written behind the record's fifteen characters.
            EXPECT_EQ(d.unObjValue[1].ucAttributeType, 0x5A);
        } else {
            EXPECT_EQ(v.sList.iNoInList, c.count);
            // The list has 17 values. The first fifteen are 1 to 13, then 1 and 2, so index 14
            // must hold 2.
            EXPECT_EQ(v.sList.ucAttributeListValue[14], 2);
        }
    }
}

// A list takes one entry, but its length counts against the limit of 100. From 95 entries, five
// values are refused and four are accepted, which raises the count to 96. A refusal leaves the
// count as it was.
TEST(XpStore, DescriptionLimits) {
    XP_OBJ_DESCR d{};
    d.iMaxLines = 95;
    ATTRIBUTEINFO2 info{};
    current() = {aList(72, {1, 2, 3, 4, 5})};
    fakeReader(nullptr, nullptr, &info, 1);
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_SUCCESS), XP_DESCRIPTION_FULL);
    EXPECT_EQ(d.iMaxLines, 95);
    current() = {aList(72, {1, 2, 3, 4})};
    // The reader has to fill info again, because it still holds the list of five.
    fakeReader(nullptr, nullptr, &info, 1);
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_SUCCESS), XP_SUCCESS);
    EXPECT_EQ(d.iMaxLines, 96);
    d.iMaxLines = 100;
    const XP_OBJECT_VALUE v{};
    EXPECT_EQ(xp_store_attributes(&d, 1, 90, &v), XP_DESCRIPTION_FULL);
    EXPECT_EQ(xp_load_attributes(&d, &info, CH2_VALUE_UNKNOWN), XP_DESCRIPTION_FULL);
    EXPECT_EQ(d.iMaxLines, 100);
}

// The object entry and the first 99 attributes fill the description. The rest is dropped while
// load reports success, and the next object starts a fresh description with 1 + 2 entries.
TEST(XpStore, AnObjectTooBigIsStoredCutOnce) {
    Query q;
    EXPECT_EQ(q.load(kDepthArea, false, many(150)), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 1);
    EXPECT_EQ(q.d(0).iMaxLines, 100);
    EXPECT_EQ(q.load(kDepthArea, false, many(2)), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 2);
    EXPECT_EQ(q.d(1).iMaxLines, 3);
}

// The buoy takes 61 entries, so the light gets the remaining 39: its own and 38 attributes. The
// topmark finds no room and leaves no mark in the relation info, but the depth area still closes
// the group and gets its own description.
TEST(XpStore, AnOverflowingGroupKeepsWhatFit) {
    Query q;
    EXPECT_EQ(q.load(kBuoy, true, many(60)), XP_SUCCESS);
    EXPECT_EQ(q.load(kLight, true, many(60)), XP_SUCCESS);
    EXPECT_EQ(q.load(kTopmark, true, many(5)), XP_SUCCESS);
    EXPECT_EQ(q.load(kDepthArea, false, many(1)), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 2);
    EXPECT_EQ(q.d(0).iMaxLines, 100);
    EXPECT_EQ(q.info().sPointLayerData[0].isValidGroup, 0);
    EXPECT_EQ(q.d(0).sMasterRelationInfo.isTopMarkPresent, 0);
    EXPECT_EQ(q.d(1).uiObjCode[0], kDepthArea);
}

TEST(XpStore, AFullListIgnoresFurtherFeatures) {
    Query q;
    for (int i = 0; i < 99; i++) ASSERT_EQ(q.load(kDepthArea, false, {}), XP_SUCCESS);
    // The last description holds a group; the feature that closes it finds no room.
    EXPECT_EQ(q.load(kBuoy, true, {}), XP_SUCCESS);
    EXPECT_EQ(q.load(kDepthArea, false, {}), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 100);
    // A count of 1 shows that the closing feature was not appended to the buoy's description
    // instead.
    EXPECT_EQ(q.d(99).iMaxLines, 1);
    EXPECT_EQ(q.load(kBuoy, false, {}), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 100);
}

// The error ends the load after the first attribute. The object entry and that attribute stay in
// the list, and the next feature gets a new description.
TEST(XpStore, ReaderErrorsReachTheCaller) {
    Query q;
    EXPECT_EQ(q.load(kDepthArea, false, {aEnum(2, 1), aAnswer(0, CH2_UNKNOWN_ATTRIBUTE)}), CH2_UNKNOWN_ATTRIBUTE);
    EXPECT_EQ(q.d(0).iMaxLines, 2);
    EXPECT_EQ(q.info().iMaxLines, 1);
    EXPECT_EQ(q.load(kDepthArea, false, {}), XP_SUCCESS);
    EXPECT_EQ(q.info().iMaxLines, 2);
}

// Without the reset the light would join the buoy's open group. Afterwards it takes the first
// description, whose master mark must be gone.
TEST(XpStore, ResetEndsAnOpenGroup) {
    Query q;
    q.load(kBuoy, true, {});
    xp_reset_objectinfo_list(q.ctx.get());
    q.load(kLight, false, {});
    EXPECT_EQ(q.info().iMaxLines, 1);
    EXPECT_EQ(q.d(0).sMasterRelationInfo.isMaster, 0);
    EXPECT_EQ(q.d(0).uiObjCode[0], kLight);
}

// Running through all 256 codes also catches a code that was added to a list by mistake.
TEST(XpStore, MasterAndSlaveLists) {
    for (int code = 0; code < 256; code++) {
        const bool master = code == 5 || code == 6 || code == 7 || code == 8 || code == 9 || (code >= 11 && code <= 17) ||
                            code == 19 || code == 40 || code == 72 || code == 73 || code == 76 || code == 94 ||
                            code == 97 || code == 101 || code == 131 || code == 159;
        EXPECT_EQ(xp_SearchMasterObjectInList(code), master ? 1 : 0) << code;
        const bool slave = code == 56 || code == 71 || code == 143 || code == 213;
        EXPECT_EQ(xp_SearchSlaveObjectInList(code), slave ? 1 : 0) << code;
    }
}

}  // namespace

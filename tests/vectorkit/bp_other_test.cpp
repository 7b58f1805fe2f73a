// Other data of a site: attribute by attribute across the other-data tables, the value encodings
// with their markers, and the search by the name in language 1.

#include <string.h>

#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::otherOffset;

using PortOtherData = PortsTest;

Bytes text(const std::string& s) {
    Bytes b(1 + s.size(), (U8)s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Table 256: a telephone (counted bytes) and a kind (one of three texts). Table 257: a scaled depth,
// a height (16-bit signed) and a note (a token). Table 300 is described but carried by no item.
// Site 1 carries both tables, site 2 the first only, site 3 none.
PortSpec sOtherData() {
    PortSpec s;
    s.languages = sLanguages({"Tel.", "Kind", "Port", "Marina", "Pier", "Depth", "Height", "Note"});
    s.modes = sModes();
    s.items = {{0, 1, 0}, {0, 2, 0}};
    s.itemToTable = {{256, 1}, {257, 2}};
    s.other = {{256, {{1, 0, 1, {}}, {0, 0, 2, {3, 4, 5}}}, {text("+39 0565 123") + Bytes{2}, text("+1 555 0100 ") + Bytes{4}}},
               {257, {{2, 0x41, 6, {}}, {2, 3, 7, {}}, {1, 1, 8, {}}}, {Bytes{0x40, 0x01, 0xFF, 0x7F, 0xFE, 0xFF}}},
               {300, {{1, 0, 1, {}}, {1, 0, 1, {}}}, {}}};
    PortSite a = sSite("Alpha"), b = sSite("Bravo");
    a.services = {{1, otherOffset(1)}, {2, otherOffset(1)}};
    b.services = {{1, otherOffset(2)}};
    s.sites = {a, b, sSite("Charlie")};
    return s;
}

// Every attribute of a site in field order, table after table, with its status.
TEST_F(PortOtherData, AttributesOneByOne) {
    ASSERT_EQ(load(buildPorts(sOtherData())), BP_SUCCESS);
    filters(GENERIC_SITE);
    OTHERDATA_INFO info;
    memset(&info, 0, sizeof info);
    const OTHERDATA& o = info.OtherData;
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 1, &info); }), BP_MORE);
    EXPECT_STREQ((const char*)o.AttributeName, "Tel.");
    EXPECT_EQ(o.AttributeType, ATTRIB_STRING);
    EXPECT_EQ(o.NoOfAttributeValues, 1);
    EXPECT_STREQ((const char*)o.AttribValue.String, "+39 0565 123");
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 0, &info); }), BP_MORE);
    EXPECT_STREQ((const char*)o.AttributeName, "Kind");
    EXPECT_STREQ((const char*)o.AttribValue.String, "Marina");
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 0, &info); }), BP_MORE);
    EXPECT_EQ(o.AttributeType, ATTRIB_FLOAT);
    EXPECT_DOUBLE_EQ(o.AttribValue.Float, 5.0);
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 0, &info); }), BP_VALUE_MISSING);
    EXPECT_EQ(o.AttributeType, ATTRIB_INTEGER);
    EXPECT_EQ(o.AttribValue.SignedInteger, 0x7FFF);
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 0, &info); }), BP_VALUE_NOT_APPLICABLE);
    EXPECT_STREQ((const char*)o.AttributeName, "Note");
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 1, 0, &info); }), BP_NO_MORE);

    // Site 2: the value number 4 of three texts stops the walk where it is.
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 2, 1, &info); }), BP_MORE);
    const UINT32 at = info.DataContext.uNextHandle;
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 2, 0, &info); }), BP_OUTSIDE_RECORDS);
    EXPECT_EQ(info.DataContext.uNextHandle, at);
    EXPECT_EQ(call([&] { return bp_GetOtherData(&t, 3, 1, &info); }), BP_NO_DATA);
}

// The search by name compares language-1 names and answers in the selected language; a scaled
// field before the wanted one cannot be skipped; sites and databases without the data.
TEST_F(PortOtherData, SearchByName) {
    ASSERT_EQ(load(buildPorts(sOtherData()), 3, 0, 3), BP_SUCCESS);
    filters(GENERIC_SITE);
    OTHERDATA o;
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 1, (UCHAR*)"Tel.", &o); }), BP_SUCCESS);
    EXPECT_STREQ((const char*)o.AttributeName, "de:Tel.");
    EXPECT_EQ(strlen((const char*)o.AttribValue.String), 12u);
    EXPECT_STREQ((const char*)o.AttribValue.String, "+39 0565 123");
    UCHAR name[32];
    EXPECT_EQ(call([&] { return bp_GetTokenStringById(&t, 1, name, sizeof name); }), BP_SUCCESS);
    EXPECT_STREQ((const char*)name, "de:Tel.");
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 1, (UCHAR*)"de:Tel.", &o); }), BP_BAD_ATTRIBUTE);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 1, (UCHAR*)"Height", &o); }), BP_BAD_ATTRIBUTE);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 1, (UCHAR*)"Depth", &o); }), BP_SUCCESS);
    EXPECT_DOUBLE_EQ(o.AttribValue.Float, 5.0);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 2, (UCHAR*)"Kind", &o); }), BP_OUTSIDE_RECORDS);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 2, (UCHAR*)"Depth", &o); }), BP_NO_DATA);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 3, (UCHAR*)"Tel.", &o); }), BP_NO_DATA);

    PortSpec none = sOtherData();
    none.other.clear();
    none.itemToTable = {};
    ASSERT_EQ(load(buildPorts(none)), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return bp_GetOtherDataByName(&t, 1, (UCHAR*)"Tel.", &o); }), BP_NO_MORE);
}

// The encodings one by one, each on a value of its own: type, subtype, stored bytes, status and
// what the record holds.
TEST_F(PortOtherData, ValueEncodings) {
    struct Case {
        U8 type, subtype;
        Bytes value;
        ERRORCODE status;
        ATTRIBUTETYPE kind;
        double number;
    };
    const Case cases[] = {
        {2, 0x01, {0x34, 0x12}, BP_MORE, ATTRIB_UNSIGNED, 0x1234},
        {2, 0x01, {0xFF, 0xFF}, BP_VALUE_MISSING, ATTRIB_UNSIGNED, 0xFFFF},
        {2, 0x02, {0xFE, 0xFF, 0xFF, 0xFF}, BP_VALUE_NOT_APPLICABLE, ATTRIB_UNSIGNED, 0xFFFFFFFE},
        {2, 0x03, {0xFE, 0x7F}, BP_VALUE_NOT_APPLICABLE, ATTRIB_INTEGER, 0x7FFE},
        {2, 0x03, {0x00, 0x80}, BP_MORE, ATTRIB_INTEGER, 0x8000},
        {2, 0x04, {0xFF, 0xFF, 0xFF, 0x7F}, BP_VALUE_MISSING, ATTRIB_INTEGER, 0x7FFFFFFF},
        {2, 0x61, {0x60, 0x00}, BP_MORE, ATTRIB_FLOAT, 1.0},
        {2, 0x24, {0x10, 0x00, 0x00, 0x00}, BP_MORE, ATTRIB_FLOAT, 0.5},
        {4, 0x01, {0x07, 0x00}, BP_MORE, ATTRIB_IDNUMBER, 7},
        {4, 0x02, {0xFF, 0xFF, 0xFF, 0xFF}, BP_VALUE_MISSING, ATTRIB_IDNUMBER, 0xFFFFFFFF},
        {2, 0x05, {0, 0}, BP_BAD_ATTRIBUTE, ATTRIB_INTEGER, 0},
        {3, 0x00, {0}, BP_BAD_ATTRIBUTE, ATTRIB_INTEGER, 0},
    };
    for (const Case& c : cases) {
        PortSpec s = sOtherData();
        s.other = {{256, {{c.type, c.subtype, 6, {}}}, {c.value}}, {300, {{1, 0, 1, {}}, {1, 0, 1, {}}}, {}}};
        s.sites[0].services = {{1, otherOffset(1)}};
        ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
        filters(GENERIC_SITE);
        OTHERDATA_INFO info;
        memset(&info, 0, sizeof info);
        const ERRORCODE e = call([&] { return bp_GetOtherData(&t, 1, 1, &info); });
        const int at = (int)(&c - cases);
        if (c.status == BP_MORE) {
            EXPECT_EQ(e, BP_SUCCESS) << at;  // the site's last attribute
        } else {
            EXPECT_EQ(e, c.status) << at;
        }
        if (c.status == BP_BAD_ATTRIBUTE) continue;
        const OTHERDATA& o = info.OtherData;
        EXPECT_EQ(o.AttributeType, c.kind) << at;
        const double got = o.AttributeType == ATTRIB_FLOAT     ? o.AttribValue.Float
                           : o.AttributeType == ATTRIB_INTEGER ? (double)o.AttribValue.SignedInteger
                                                               : (double)o.AttribValue.UnSignedInteger;
        EXPECT_DOUBLE_EQ(got, c.number) << at;
    }
    EXPECT_EQ(bp_Power(0, 5), 0);
    EXPECT_EQ(bp_Power(3, 0), 1);
    EXPECT_EQ(bp_Power(3, 5), 5);
}

}  // namespace
}  // namespace kit_test

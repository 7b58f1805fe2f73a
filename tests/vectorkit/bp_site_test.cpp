// Site records: qualifiers and ranges, names, positions and main ports, counts over all sites, the
// texts and icons of services, the languages and graphic modes.

#include <string.h>

#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::kLakeCode;
using tessix_test::vkit::kPortCode;
using tessix_test::vkit::kTownCode;
using tessix_test::vkit::portTableAt;

using PortSites = PortsTest;

PortSpec sHarbours() {
    PortSpec s;
    PortSite lake = sSite("Lago Maggiore Landing", kLakeCode, 1000, 2000);
    // The range is 2 to the power of the exponent less 4: this 5 gives 2, the port's 1 gives 0.125
    // and the town's 31 gives 134217728. The three differ, so a maximum tells which site it came
    // from.
    lake.rangeExponent = 5;
    PortSite port = sSite("Porto Azzurro", kPortCode, -5000, 7000);
    // These are offsets from the site and not a position of their own: -5000 - 12 gives -5012 and
    // 7000 + 30 gives 7030 for the icon.
    port.iconEast = -12;
    port.iconNorth = 30;
    port.rangeExponent = 1;
    PortSite quay = sSite("Quay", kPortCode, 300, 400);
    // The main port is a site code counted from 1, here Porto Azzurro. It makes Quay the one
    // secondary site of the set.
    quay.main = 2;
    PortSite town = sSite("Portoferraio", kTownCode, 9000, 9000);
    town.rangeExponent = 31;
    s.sites = {lake, port, quay, town};
    s.languages = sLanguages({"Fuel", "Diesel", "Repairs"});
    // Groups and items hold an icon, a text and the group above, in that order. The icon is a
    // place in the current mode's list and not an icon id: group 2 has icon 2, which is id 11 in
    // mode 1.
    s.groups = {{1, 1, 0}, {2, 3, 0}};
    s.items = {{3, 2, 1}};
    s.modes = {{1, 4, {{10, {1, 2, 3, 4}}, {11, {5, 6, 7, 8}}, {12, {9, 9, 9, 9}}}}, {2, 1, {}}, {5, 1, {}}};
    return s;
}

// The qualifier codes of the site header and the ranges of its exponent.
TEST_F(PortSites, HeadersGiveQualifierAndRange) {
    // The low five bits hold the range exponent and the seven above them the qualifier code, so
    // 0x125 is the same lake as 0x120, and 0x1000, whose bit lies above both, reads as a port.
    const std::pair<UINT, SITE_QUALIFIER> codes[] = {
        {0x000, PORT},         {0x020, POINT_OF_INTEREST}, {0x040, TOWN}, {0x120, LAKE_POND},
        {0x220, TIDE_STATION}, {0x320, CURRENT_STATION},   {0x420, HUT},  {0x520, STARTING_POINT},
        {0x620, RESORT},       {0x720, PARK},              {0x125, LAKE_POND}, {0x1000, PORT}};
    for (auto& c : codes) {
        SITE_QUALIFIER q = GENERIC_SITE;
        EXPECT_EQ(bp_ConvertSiteQualifier(c.first, &q), BP_SUCCESS) << c.first;
        EXPECT_EQ(q, c.second) << c.first;
    }
    // No qualifier has these codes; 0x7FF is code 63 with all exponent bits set. The failure
    // overwrites the result with VOID_QUALIFIER, so the PORT set before the call does not survive.
    for (const UINT bad : {3u << 5, 8u << 5, 127u << 5, 0x7FFu}) {
        SITE_QUALIFIER q = PORT;
        EXPECT_EQ(bp_ConvertSiteQualifier(bad, &q), BP_BAD_QUALIFIER) << bad;
        EXPECT_EQ(q, VOID_QUALIFIER);
    }

    PortSpec s = sHarbours();
    s.sites[0].qualifierCode = 3;
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    SITE_QUALIFIER q = PORT;
    EXPECT_EQ(call([&] { return bp_GetSiteQualifier(&t, 1, &q); }), BP_BAD_QUALIFIER);
    EXPECT_EQ(q, VOID_QUALIFIER);
    SLONG xy[2];
    EXPECT_EQ(call([&] { return bp_GetPortCoord(&t, 1, xy); }), BP_BAD_QUALIFIER);

    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return bp_GetSiteQualifier(&t, 1, &q); }), BP_SUCCESS);
    EXPECT_EQ(q, LAKE_POND);
    UINT header = 0;
    EXPECT_EQ(call([&] { return bp_GetPortFlag(&t, 1, &header); }), BP_SUCCESS);
    EXPECT_EQ(header, 0x0125u);
    DOUBLE range = -1;
    EXPECT_EQ(call([&] { return bp_GetMaxSiteRange(&t, &range, 1); }), BP_SUCCESS);
    EXPECT_EQ(range, 134217728.0);
    filters(LAKE_POND);
    EXPECT_EQ(call([&] { return bp_GetMaxIconsRange(&t, &range); }), BP_SUCCESS);
    EXPECT_EQ(range, 2.0);
    filters(PORT);
    // The last argument 1 lifts the filter: with 0 only the two ports count, and with 1 the town's
    // 134217728 comes back although the filter asks for ports.
    EXPECT_EQ(call([&] { return bp_GetMaxSiteRange(&t, &range, 0); }), BP_SUCCESS);
    EXPECT_EQ(range, 0.125);
    EXPECT_EQ(call([&] { return bp_GetMaxSiteRange(&t, &range, 1); }), BP_SUCCESS);
    EXPECT_EQ(range, 134217728.0);

    PortSpec flat = sHarbours();
    // Exponent 0 means no range: the answer is 0, not the 0.0625 that the power rule would give.
    for (PortSite& site : flat.sites) site.rangeExponent = 0;
    ASSERT_EQ(load(buildPorts(flat)), BP_SUCCESS);
    range = -1;
    EXPECT_EQ(call([&] { return bp_GetMaxSiteRange(&t, &range, 1); }), BP_SUCCESS);
    EXPECT_EQ(range, 0.0);
}

// A site that the qualifier filter does not pass still gives its data but answers 0x10010012;
// the flag's own narrower filter looks at ports, points of interest and towns only.
TEST_F(PortSites, FilteredSitesStillGiveTheirData) {
    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    filters(TOWN);
    SLONG xy[2] = {0, 0};
    EXPECT_EQ(call([&] { return bp_GetPortCoord(&t, 2, xy); }), BP_FILTERED);
    EXPECT_EQ(xy[0], -5000);
    EXPECT_EQ(xy[1], 7000);
    EXPECT_EQ(call([&] { return bp_GetPortIconCoord(&t, 2, xy); }), BP_FILTERED);
    EXPECT_EQ(xy[0], -5012);
    EXPECT_EQ(xy[1], 7030);
    EXPECT_EQ(call([&] { return bp_GetPortCoord(&t, 4, xy); }), BP_SUCCESS);
    UINT header = 0;
    EXPECT_EQ(call([&] { return bp_GetPortFlag(&t, 2, &header); }), BP_FILTERED);
    EXPECT_EQ(call([&] { return bp_GetPortFlag(&t, 4, &header); }), BP_SUCCESS);
    filters(LAKE_POND);
    // The same port was refused under the town filter above. A lake filter is not one that the
    // flag looks at, so the port now passes.
    EXPECT_EQ(call([&] { return bp_GetPortFlag(&t, 2, &header); }), BP_SUCCESS);
    SINT n = -1;
    EXPECT_EQ(call([&] { return bp_GetPortNumItems(&t, 2, &n); }), BP_FILTERED);
    EXPECT_EQ(n, 0);
    SITE_QUALIFIER q;
    EXPECT_EQ(call([&] { return bp_GetSiteQualifier(&t, 2, &q); }), BP_FILTERED);
    EXPECT_EQ(q, PORT);
}

// Names are cut at the buffer's last byte; a main port is a site code; a primary site answers
// 0x10010002 and leaves the output as it was.
TEST_F(PortSites, NamesAndMainPorts) {
    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    filters(GENERIC_SITE);
    struct Case {
        SINT code, len;
        const char* name;
    };
    // The length counts the terminator. The first name has 21 characters, so 22 holds it whole, 21
    // loses the last letter and 1 leaves just the terminator.
    const Case cases[] = {{1, 8, "Lago Ma"}, {1, 64, "Lago Maggiore Landing"}, {1, 22, "Lago Maggiore Landing"},
                          {1, 21, "Lago Maggiore Landin"}, {3, 1, ""}};
    for (const Case& c : cases) {
        UCHAR buf[64];
        memset(buf, 'x', sizeof buf);
        EXPECT_EQ(call([&] { return bp_GetPortName(&t, c.code, buf, c.len); }), BP_SUCCESS);
        EXPECT_STREQ((char*)buf, c.name);
        // The buffer's last byte is 0 even when the name ends well before it, as with length 64,
        // so the fill must not survive there.
        EXPECT_EQ(buf[c.len - 1], 0);
    }
    UCHAR untouched = 'x';
    EXPECT_EQ(call([&] { return bp_GetPortName(&t, 1, &untouched, 0); }), BP_LIST_FULL);
    EXPECT_EQ(untouched, 'x');

    SINT main = -7;
    EXPECT_EQ(call([&] { return bp_GetMainPort(&t, 1, &main); }), BP_NO_MAIN_PORT);
    EXPECT_EQ(main, -7);
    EXPECT_EQ(call([&] { return bp_GetMainPort(&t, 3, &main); }), BP_SUCCESS);
    EXPECT_EQ(main, 2);
    filters(TOWN);
    EXPECT_EQ(call([&] { return bp_GetMainPort(&t, 3, &main); }), BP_FILTERED);
    // The missing main port decides before the filter does: site 1 fails the town filter too, yet
    // it answers no-main-port, while site 3 has a main port and answers filtered.
    EXPECT_EQ(call([&] { return bp_GetMainPort(&t, 1, &main); }), BP_NO_MAIN_PORT);
}

// Counts pass both filters; site codes beyond the table and a name that runs past its table answer
// their statuses instead of reading on.
TEST_F(PortSites, CountsAndCodesOutsideTheTable) {
    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    struct Case {
        SITE_QUALIFIER q;
        SITE_TYPE type;
        SINT count;
    };
    // Sites 2 and 3 are the ports, one primary and one secondary. VOID_SITES gives 1 of the four,
    // as many as have a main port. No match, as for PARK, is success with a count of 0.
    const Case cases[] = {{GENERIC_SITE, ALL_SITES, 4}, {PORT, ALL_SITES, 2}, {PORT, PRIMARY_SITES, 1},
                          {PORT, SECONDARY_SITES, 1},   {GENERIC_SITE, VOID_SITES, 1}, {PARK, ALL_SITES, 0}};
    for (const Case& c : cases) {
        filters(c.q, c.type);
        SINT n = -1;
        EXPECT_EQ(call([&] { return bp_GetPortsNumber(&t, &n); }), BP_SUCCESS);
        EXPECT_EQ(n, c.count) << c.q << " " << c.type;
    }
    filters(GENERIC_SITE);
    SLONG xy[2];
    for (const SINT code : {0, 5, -1, 0x7FFFFFFF})
        EXPECT_EQ(call([&] { return bp_GetPortCoord(&t, code, xy); }), BP_OUTSIDE_RECORDS) << code;
    UINT offset = 0;
    // This call and bp_CalcPortCode are inverses: code 3 gives offset 36, and 36 gives code 3
    // again. An offset past the records is refused instead of being turned into a code.
    EXPECT_EQ(bp_GetPortHeaderPos(&t, 3, &offset), BP_SUCCESS);
    EXPECT_EQ(offset, 36u);
    SINT code = 0;
    SITE_QUALIFIER q;
    EXPECT_EQ(call([&] { return bp_CalcPortCode(&t, 36, &code, &q); }), BP_SUCCESS);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(q, PORT);
    EXPECT_EQ(call([&] { return bp_CalcPortCode(&t, 4000, &code, &q); }), BP_OUTSIDE_RECORDS);

    // The last name (Quay, site 3) and its terminator overwritten: the name reaches the table's end.
    Bytes db = buildPorts(sHarbours());
    // The table's first two bytes are its length, low byte first, so start plus length is the
    // first byte past it. The loop stops below that, so the bytes after the table stay as they
    // were.
    const U32 names = portTableAt(db, 0, 9);
    const U32 end = names + (db[names] | db[names + 1] << 8);
    for (U32 a = end - 6; a < end; a++) db[a] = 'z';
    ASSERT_EQ(load(db), BP_SUCCESS);
    filters(GENERIC_SITE);
    UCHAR buf[64];
    EXPECT_EQ(call([&] { return bp_GetPortName(&t, 3, buf, sizeof buf); }), BP_PAST_TABLE_END);
    EXPECT_LT(strlen((char*)buf), sizeof buf);
}

// Texts and icons of groups and items: numbers outside their tables and tokens outside the text
// table answer 0x1001000C (a token with an empty text); an icon larger than the caller's room is
// not copied.
TEST_F(PortSites, ServiceTextsAndIcons) {
    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    UCHAR text[32];
    SINT token = 0, icon = 0;
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 1, 1, text, sizeof text); }), BP_SUCCESS);
    EXPECT_STREQ((char*)text, "Diesel");
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 0, 2, text, 4); }), BP_SUCCESS);
    EXPECT_STREQ((char*)text, "Rep");
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 5, 1, text, sizeof text); }), BP_SUCCESS);  // a group
    EXPECT_STREQ((char*)text, "Fuel");
    EXPECT_EQ(call([&] { return bp_GetTokenCode(&t, 1, 1, &token); }), BP_SUCCESS);
    EXPECT_EQ(token, 2);
    EXPECT_EQ(call([&] { return bp_GetIconCode(&t, 0, 2, &icon); }), BP_SUCCESS);
    EXPECT_EQ(icon, 2);
    for (const SINT j : {0, 2, -1}) {
        EXPECT_EQ(call([&] { return bp_GetToken(&t, 1, j, text, sizeof text); }), BP_BAD_NUMBER) << j;
        EXPECT_EQ(call([&] { return bp_GetTokenCode(&t, 1, j, &token); }), BP_BAD_NUMBER) << j;
    }
    for (const SINT id : {0, 4, -3, 70000}) {
        memset(text, 'x', sizeof text);
        EXPECT_EQ(call([&] { return bp_GetTokenStringById(&t, id, text, sizeof text); }), BP_BAD_NUMBER) << id;
        EXPECT_STREQ((char*)text, "") << id;
    }
    EXPECT_EQ(call([&] { return bp_GetTokenStringById(&t, 3, text, sizeof text); }), BP_SUCCESS);
    EXPECT_STREQ((char*)text, "Repairs");

    // Mode 1 is the only one here with icons, so the icon calls below depend on it being set.
    ASSERT_EQ(call([&] { return bp_SetGrphMode(&t, 1); }), BP_SUCCESS);
    UCHAR data[8];
    memset(data, 0xEE, sizeof data);
    BP_ICON i = {0, 0, data, 4};
    EXPECT_EQ(call([&] { return bp_GetIcon(&t, 0, 2, &i); }), BP_SUCCESS);
    EXPECT_EQ(i.IconId, 11);
    EXPECT_EQ(i.IconSize, 4);
    // The fifth byte is compared as well, to show that just the four bytes of the icon were
    // written.
    EXPECT_EQ(memcmp(data, "\x05\x06\x07\x08\xEE", 5), 0);
    EXPECT_EQ(call([&] { return bp_GetStandardIcon(&t, 12, &i); }), BP_SUCCESS);
    EXPECT_EQ(data[0], 9);
    EXPECT_EQ(call([&] { return bp_GetStandardIcon(&t, 13, &i); }), BP_NO_ICON);
    memset(data, 0xEE, sizeof data);
    // With room for 3 the size is still set to 4, so the failed call tells the caller how much
    // room the icon needs.
    BP_ICON small = {0, 0, data, 3};
    EXPECT_EQ(call([&] { return bp_GetIcon(&t, 1, 1, &small); }), BP_DOES_NOT_FIT);
    EXPECT_EQ(small.IconSize, 4);
    EXPECT_EQ(data[0], 0xEE);
    EXPECT_EQ(call([&] { return bp_GetIcon(&t, 0, 3, &i); }), BP_BAD_NUMBER);
}

// Languages list their codes and names value by value, within the 512 values of a list; graphic
// modes their codes.
TEST_F(PortSites, LanguagesAndGraphicModesAreListed) {
    ASSERT_EQ(load(buildPorts(sHarbours())), BP_SUCCESS);
    BUFFER list;
    EXPECT_EQ(call([&] { return bp_GetSupportedLanguage(&t, &list, 5); }), BP_SUCCESS);
    // The count is of languages, not of values: the two fill 18 values, each with its code, seven
    // letters and a 0.
    EXPECT_EQ(list.Count, 2);
    std::vector<SINT> want = {1, 'E', 'n', 'g', 'l', 'i', 's', 'h', 0, 3, 'D', 'e', 'u', 't', 's', 'c', 'h', 0};
    EXPECT_EQ(std::vector<SINT>(list.Buff, list.Buff + want.size()), want);
    EXPECT_EQ(call([&] { return bp_GetSupportedLanguage(&t, &list, 1); }), BP_MORE);
    EXPECT_EQ(list.Count, 1);
    EXPECT_EQ(call([&] { return bp_GetSupportedGrphMode(&t, &list, 2); }), BP_MORE);
    EXPECT_EQ(codes(list), std::vector<SINT>({1, 2}));
    EXPECT_EQ(call([&] { return bp_GetSupportedGrphMode(&t, &list, 3); }), BP_SUCCESS);
    EXPECT_EQ(codes(list), std::vector<SINT>({1, 2, 5}));

    // Three languages of 200-character names: the third does not fit the 512 values.
    PortSpec s = sHarbours();
    // A language takes 202 values: its code, 200 letters and a 0. Two take 404 and a third would
    // need 606, so it is left out and the status is more, though the caller allowed three. The
    // first ends at index 201 and the second begins at 202.
    s.languages = {{1, std::string(200, 'a'), {}}, {2, std::string(200, 'b'), {}}, {3, std::string(200, 'c'), {}}};
    ASSERT_EQ(load(buildPorts(s), 3, 0, 0), BP_SUCCESS);
    list.Buff[402] = -5;
    EXPECT_EQ(call([&] { return bp_GetSupportedLanguage(&t, &list, 3); }), BP_MORE);
    EXPECT_EQ(list.Count, 2);
    EXPECT_EQ(list.Buff[201], 0);
    EXPECT_EQ(list.Buff[202], 2);
}

}  // namespace
}  // namespace kit_test

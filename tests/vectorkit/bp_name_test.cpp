// Site filters and the queries through the name index: the prefix search with its stepping back,
// the walk's pages forward and backward, listings by service, the secondary sites of a main port.

#include <string.h>

#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::kPortCode;
using tessix_test::vkit::kTideCode;
using tessix_test::vkit::kTownCode;
using tessix_test::vkit::portTableAt;

using PortNames = PortsTest;

// Sites in name order A..G; ports at index 0, 2, 3, 5, 6 (codes 1, 3, 4, 6, 7), towns between.
PortSpec sAlphabet() {
    PortSpec s;
    const char* names = "ABCDEFG";
    for (int i = 0; i < 7; i++)
        s.sites.push_back(sSite(std::string(1, names[i]), i == 1 || i == 4 ? kTownCode : kPortCode, i * 100, 0));
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    s.items = {{0, 1, 0}, {0, 1, 0}};
    return s;
}

ERRORCODE byName(BPTABLE* t, const char* name, SINT mode, UINT32 range[2], SINT fresh, BUFFER* out, SINT max) {
    return bp_GetPortCodesByName(t, (UCHAR*)name, mode, range, fresh, out, max);
}

// The prefix search: a name over 50 characters, the mode that stops at the first entry, the binary
// search landing inside a run of equal prefixes and stepping back only over byte-equal ones.
TEST_F(PortNames, PrefixSearchStepsBackOverEqualBytes) {
    PortSpec s;
    s.sites = {sSite("Porto"), sSite("Porto Azzurro"), sSite("Portofino"), sSite("Zadar")};
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    BUFFER out;
    UINT32 range[2];
    const std::string longName(51, 'P');
    EXPECT_EQ(call([&] { return byName(&t, longName.c_str(), 0, range, 1, &out, 10); }), BP_NAME_NOT_FOUND);
    EXPECT_EQ(call([&] { return byName(&t, "PORTO", 0, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{1, 2, 3}));
    EXPECT_EQ(call([&] { return byName(&t, "PORTO", 1, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{1}));
    EXPECT_EQ(call([&] { return byName(&t, "Portugal", 0, range, 1, &out, 10); }), BP_NAME_NOT_FOUND);
    EXPECT_EQ(call([&] { return byName(&t, "", 0, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(out.Count, 4);

    // PORTO A between Porto and Portofino: found first, and Porto's bytes differ from its own.
    s.sites = {sSite("Porto"), sSite("PORTO A"), sSite("Portofino")};
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return byName(&t, "porto", 0, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{2, 3}));
}

// The tide service's lookup: qualifier filter, mode 1, four asked for: the earliest name with the
// prefix decides.
TEST_F(PortNames, StationLookupTakesTheEarliestName) {
    for (const bool tideFirst : {true, false}) {
        PortSpec s;
        s.sites = {sSite("Harbour Bay", tideFirst ? kTideCode : kPortCode), sSite("Harbour Point", kTideCode),
                   sSite("Harbour Tide", kTideCode)};
        s.languages = sLanguages({"Fuel"});
        s.modes = sModes();
        ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
        EXPECT_FALSE(BP_bIsError(call([&] { return bp_SetFilterQualifier(&t, TIDE_STATION); })));
        BUFFER out;
        UINT32 range[2];
        const ERRORCODE e = call([&] { return byName(&t, "harbour", 1, range, 1, &out, 4); });
        EXPECT_EQ(e, tideFirst ? BP_SUCCESS : BP_FILTERED) << tideFirst;
        EXPECT_EQ(codes(out), tideFirst ? std::vector<SINT>{1} : std::vector<SINT>{}) << tideFirst;
    }
}

// A list that fills answers 0x10010010 with the range after the last entry listed; the same range
// continues there. A capacity beyond the list's 512 values is clamped and answers list-full.
TEST_F(PortNames, SearchesContinueThroughTheRange) {
    PortSpec s = sAlphabet();
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(PORT);
    BUFFER out;
    UINT32 range[2];
    const U32 names = t.NameIndTab.BeginOfTabAddr;
    EXPECT_EQ(call([&] { return byName(&t, "", 0, range, 1, &out, 2); }), BP_MORE);
    EXPECT_EQ(codes(out), (std::vector<SINT>{1, 3}));
    EXPECT_EQ(range[0], names + 12 + 3 * 12);
    EXPECT_EQ(call([&] { return byName(&t, "", 0, range, 0, &out, 2); }), BP_MORE);
    EXPECT_EQ(codes(out), (std::vector<SINT>{4, 6}));
    EXPECT_EQ(call([&] { return byName(&t, "", 0, range, 0, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{7}));

    PortSpec many;
    for (int i = 0; i < 520; i++) many.sites.push_back(sSite("Site " + std::to_string(1000 + i)));
    many.languages = sLanguages({"Fuel"});
    many.modes = sModes();
    ASSERT_EQ(load(buildPorts(many)), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return byName(&t, "site", 0, range, 1, &out, 600); }), BP_LIST_FULL);
    EXPECT_EQ(out.Count, BP_BUFFER_VALUES);
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByNameIdx(&t, 0, &out, 600); }), BP_LIST_FULL);
    EXPECT_EQ(out.Count, BP_BUFFER_VALUES);
}

// Pages of the filtered index forward and backward, each in ascending name order, wrapping at both
// ends; the walk of a caller with no passing site stays at 0.
TEST_F(PortNames, PagesWalkTheFilteredIndex) {
    ASSERT_EQ(load(buildPorts(sAlphabet())), BP_SUCCESS);
    filters(PORT);
    EXPECT_EQ(t.WalkNameInd.FirstIdx, 0);
    EXPECT_EQ(t.WalkNameInd.LastIdx, 6);
    struct Page {
        SINT direction;
        std::vector<SINT> codes;
        SINT prev, next;
    };
    const Page pages[] = {{0, {1, 3}, 6, 3}, {2, {4, 6}, 2, 6}, {2, {7}, 5, 0},
                          {1, {6, 7}, 3, 0}, {3, {3, 4}, 0, 5}, {3, {1}, 6, 2}};
    for (const Page& p : pages) {
        BUFFER out;
        EXPECT_EQ(call([&] { return bp_GetSiteCodesByNameIdx(&t, p.direction, &out, 2); }), BP_SUCCESS);
        EXPECT_EQ(codes(out), p.codes) << p.direction;
        EXPECT_EQ(t.WalkNameInd.PrevIdx, p.prev) << p.direction;
        EXPECT_EQ(t.WalkNameInd.NextIdx, p.next) << p.direction;
    }
    BUFFER out;
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByNameIdx(&t, 4, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(out.Count, 0);
    WALKINFOTABLE w = {};
    EXPECT_EQ(call([&] { return bp_SetNameNextIdx(&t, 6, &w); }), BP_SUCCESS);
    EXPECT_EQ(w.NextIdx, w.FirstIdx);

    // The paged name search: the first page forward, the next, then backward from the end.
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByName(&t, (UCHAR*)"", 0, nullptr, 0, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{1, 3}));
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByName(&t, (UCHAR*)"", 0, nullptr, 2, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{4, 6}));
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByName(&t, (UCHAR*)"", 0, nullptr, 1, &out, 2); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{6, 7}));

    PortSpec towns = sAlphabet();
    for (auto& site : towns.sites) site.qualifierCode = kTownCode;
    ASSERT_EQ(load(buildPorts(towns)), BP_SUCCESS);
    WALKINFOTABLE mine = {5, 5, 5, 5};
    EXPECT_FALSE(BP_bIsError(call([&] { return bp_SetSiteFilters(&t, PORT, ALL_SITES, &mine); })));
    EXPECT_EQ(mine.LastIdx, 0);
    EXPECT_EQ(mine.FirstIdx, 0);
    EXPECT_EQ(call([&] { return bp_GetSiteCodesByNameIdx(&t, 0, &out, 2); }), BP_NAME_NOT_FOUND);
}

// Listings restricted to a service (an item, or the item's direct parent group), and a site whose
// service list reaches the end of the site data table ending them with 0x1000C.
TEST_F(PortNames, ServiceListingsAndTheirTableEnd) {
    PortSpec s = sAlphabet();
    s.groups = {{0, 1, 0}};
    s.items = {{0, 1, 1}, {0, 1, 0}};
    s.sites[2].services = {{1, 0}};
    s.sites[5].services = {{2, 0}, {1, 0}};
    s.sites[6].services = {{2, 0}};
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(PORT);
    BUFFER out;
    EXPECT_EQ(call([&] { return bp_GetAllPortCodesByService(&t, 0, 1, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{3, 6}));
    EXPECT_EQ(call([&] { return bp_GetAllPortCodesByService(&t, 1, 0, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{3, 6}));
    EXPECT_EQ(call([&] { return bp_GetAllPortCodesByService(&t, 0, 1, 2, &out, 1); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{6}));
    EXPECT_EQ(call([&] { return bp_CheckSitesForService(&t, 0, 1); }), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_CheckSitesForService(&t, 1, 9); }), BP_NO_SITE);

    // The last site's count raised by one: its list now runs 2 bytes past the table's end.
    Bytes db = buildPorts(s);
    const U32 sites = portTableAt(db, 0, 10);
    const U32 last = sites + (db[sites + 12 + 6 * 12] | db[sites + 12 + 6 * 12 + 1] << 8);
    db[last + 6]++;
    ASSERT_EQ(load(db), BP_SUCCESS);
    filters(PORT);
    EXPECT_EQ(call([&] { return bp_GetAllPortCodesByService(&t, 0, 1, 1, &out, 10); }), BP_PAST_TABLE_END);
    SINT offers = 0;
    EXPECT_EQ(call([&] { return bp_PortSupportItem(&t, sites + 12 + 6 * 12, 2, &offers); }), BP_PAST_TABLE_END);
}

// The secondary sites of a main port in name order, one page at a time; the site type filter does
// not apply, the qualifier filter does.
TEST_F(PortNames, SecondarySitesOfAMainPort) {
    PortSpec s;
    s.sites = {sSite("Main"), sSite("Quay A"), sSite("Quay B", kTownCode), sSite("Other"), sSite("Quay C")};
    s.sites[1].main = 1;
    s.sites[2].main = 1;
    s.sites[4].main = 4;
    s.languages = sLanguages({"Fuel"});
    s.modes = sModes();
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE, PRIMARY_SITES);
    BUFFER out;
    UINT32 range[2];
    EXPECT_EQ(call([&] { return bp_GetSecondaryPortCodesByMainPortCode(&t, 1, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{2, 3}));
    EXPECT_EQ(call([&] { return bp_GetSecondaryPortCodesByMainPortCode(&t, 1, range, 1, &out, 1); }), BP_MORE);
    EXPECT_EQ(codes(out), (std::vector<SINT>{2}));
    EXPECT_EQ(call([&] { return bp_GetSecondaryPortCodesByMainPortCode(&t, 1, range, 0, &out, 1); }), BP_MORE);
    EXPECT_EQ(codes(out), (std::vector<SINT>{3}));
    EXPECT_EQ(call([&] { return bp_GetSecondaryPortCodesByMainPortCode(&t, 1, range, 0, &out, 1); }), BP_NO_SITE);
    filters(PORT);
    EXPECT_EQ(call([&] { return bp_GetSecondaryPortCodesByMainPortCode(&t, 1, range, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(codes(out), (std::vector<SINT>{2}));
    SINT passes = -1;
    filters(PORT, PRIMARY_SITES);
    EXPECT_EQ(call([&] { return bp_SelectSiteByType(&t, 2, &passes); }), BP_SUCCESS);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(call([&] { return bp_SelectSiteByType(&t, 1, &passes); }), BP_NO_MAIN_PORT);
    EXPECT_EQ(passes, 1);
}

}  // namespace
}  // namespace kit_test

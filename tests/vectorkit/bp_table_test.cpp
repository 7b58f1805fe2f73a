// The port database's descriptor: format kinds and presence, the table directory, table lookup,
// reset and the selection of languages and graphic modes.

#include <string.h>

#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::portTableAt;

using PortTables = PortsTest;

// One language and one graphic mode: the nine tables of ids 2 to 10.
PortSpec sNineTables() {
    PortSpec s;
    s.sites = {sSite("Porto")};
    s.languages = {{1, "English", {"Fuel"}}};
    s.modes = {{1, 4, {{7, {1, 2, 3, 4}}}}};
    s.withItemToTable = false;
    return s;
}

std::vector<SINT> recorded(const BPTABLE& t) {
    std::vector<SINT> ids;
    const std::pair<SINT, const INFOTABLE*> tables[] = {
        {2, &t.LangTab},     {4, &t.IconTab},         {6, &t.GroupTab},      {7, &t.ItemTab},
        {8, &t.GeoIndTab},   {9, &t.NameIndTab},      {10, &t.SiteDataTab},  {11, &t.ItemToTableTab},
        {12, &t.CommonDataTab}, {15, &t.Bp2Xf2DataTab}, {16, &t.ExternalFileNameDataTab},
        {17, &t.FieldDescriptiveTab}};
    for (auto& e : tables)
        if (e.second->BeginOfTabAddr != 0) ids.push_back(e.first);
    return ids;
}

// Eight tables are too few to record any; nine with ids 2 to 10 are a database; without the site
// data table the eight found are recorded all the same.
TEST_F(PortTables, TheDirectoryNeedsNineTablesAndTheSiteData) {
    struct Case {
        const char* what;
        std::vector<U16> leaveOut;
        bool itemToTable;
        ERRORCODE status;
        std::vector<SINT> recorded;
    };
    const Case cases[] = {
        {"ids 2 to 10", {}, false, BP_SUCCESS, {2, 4, 6, 7, 8, 9, 10}},
        {"eight tables", {10}, false, BP_INCOMPLETE_DIRECTORY, {}},
        {"no site data", {10}, true, BP_INCOMPLETE_DIRECTORY, {2, 4, 6, 7, 8, 9, 11}},
        {"no name index", {9}, true, BP_INCOMPLETE_DIRECTORY, {2, 4, 6, 7, 8, 10, 11}},
    };
    for (const Case& c : cases) {
        PortSpec s = sNineTables();
        s.leaveOut = c.leaveOut;
        s.withItemToTable = c.itemToTable;
        EXPECT_EQ(load(buildPorts(s)), c.status) << c.what;
        EXPECT_EQ(recorded(t), c.recorded) << c.what;
        EXPECT_EQ(t.SiteQual, PORT) << c.what;
    }
}

// The three kinds find their directory: kind 1 through the word at 54, kind 2 at the address the
// chart's port-pages directory gives (and past the word at 0 when an address block is in use),
// kind 3 past its own skip when its presence word is there.
TEST_F(PortTables, EachKindFindsItsDirectory) {
    const Bytes ports = buildPorts(sNineTables());
    struct Case {
        const char* what;
        Bytes file;
        UCHAR kind;
        UINT32 address;
        BP_ADDRESSBLOCK block;
        UINT32 base;
    };
    std::vector<Case> cases;
    {
        Bytes f(64, 0);
        f[0] = 58;
        f[4] = 0x53, f[5] = 0x97, f[6] = 0x42, f[7] = 0x86;
        f[54] = 64;
        f.insert(f.end(), ports.begin(), ports.end());
        cases.push_back({"kind 1", f, 1, 0, {0, 0}, 64});
    }
    {
        Db chart;
        const U32 dir = chart.record(6, Body().u32(0).u32(0), 0);
        const U32 at = chart.at();
        chart.set32(Db::bodyOf(dir, 0), at);
        chart.set32(Db::bodyOf(dir, 0) + 4, 0xDEAD);
        chart.raw(ports);
        cases.push_back({"kind 2", chart.b, 2, at, {0, 0}, at});
        // With an address block in use the database starts 2 + the chart's first word further on.
        Db blocked;
        const U32 skip = blocked.b[0] | blocked.b[1] << 8;
        blocked.b.resize(1000 + 2 + skip, 0xEE);
        blocked.raw(ports);
        cases.push_back({"kind 2, address block", blocked.b, 2, 1000, {10, 20}, 1000 + 2 + skip});
    }
    {
        Bytes f = buildPorts(sNineTables(), 16);
        f[0] = 16;
        tessix_test::vkit::Db d(0);
        d.b = f;
        d.set32(4, tessix_test::vkit::kPresenceWord);
        cases.push_back({"kind 3, skip", d.b, 3, 0, {0, 0}, 0});
        cases.push_back({"kind 3", ports, 3, 0, {0, 0}, 0});
    }
    for (const Case& c : cases) {
        slot = open(c.file);
        UINT32 address = 0;
        if (c.kind == 2 && c.block.ulEBSA == c.block.ulEBEA) {
            PORTPAGESCONTEXT2 pages;
            ASSERT_EQ(call([&] {
                          ch2_LoadPortPagesDirectory(slot, &pages);
                          return ch2_GetPortPagesAddress(&pages, &address, 1);
                      }),
                      CH2_SUCCESS);
            EXPECT_EQ(address, c.address);
        }
        const ERRORCODE s = call([&] {
            bp_ResetBPTable(&t);
            bp_SetPortPagesStatus(&t, c.kind, c.address);
            t.sAddressBlock = c.block;
            return bp_ReadBPTableAddr(&t, slot);
        });
        EXPECT_EQ(s, BP_SUCCESS) << c.what;
        EXPECT_EQ(t.BPDirTab.BeginOfTabAddr, c.base) << c.what;
        EXPECT_EQ(t.SiteDataTab.BeginOfTabAddr, portTableAt(c.file, c.base, 10)) << c.what;
        EXPECT_EQ(t.SiteDataTab.nrecords, 1) << c.what;
        EXPECT_EQ(t.ChartId, slot) << c.what;
    }
}

// A chart without its presence word, and a kind-1 database with a bad header, leave the descriptor
// as it was.
TEST_F(PortTables, AbsentAndBadDatabasesLeaveTheDescriptor) {
    const Bytes ports = buildPorts(sNineTables());
    Bytes kind1(64, 0);
    kind1[0] = 58;
    kind1[4] = 0x53, kind1[5] = 0x97, kind1[6] = 0x42, kind1[7] = 0x86;
    kind1[54] = 57;
    kind1.insert(kind1.end(), ports.begin(), ports.end());
    Bytes kind1Word0 = kind1;
    kind1Word0[54] = 64;
    kind1Word0[0] = 59;
    Db chart;
    chart.set32(4, 0x081273AC);
    chart.raw(ports);
    struct Case {
        const char* what;
        Bytes file;
        UCHAR kind;
        ERRORCODE status;
    };
    const Case cases[] = {
        {"no presence word", chart.b, 2, BP_NOT_PRESENT},
        {"kind 1, base 57", kind1, 1, BP_BAD_KIND1_HEADER},
        {"kind 1, word 0 not 58", kind1Word0, 1, BP_BAD_KIND1_HEADER},
        {"kind 1 without its words", ports, 1, BP_NOT_PRESENT},
    };
    for (const Case& c : cases) {
        slot = open(c.file);
        BPTABLE before;
        memset(&before, 0x5A, sizeof before);
        before.ucChartFormat = c.kind;
        before.ulBPTableAddress = 0;
        before.sAddressBlock = {0, 0};
        t = before;
        EXPECT_EQ(call([&] { return bp_ReadBPTableAddr(&t, slot); }), c.status) << c.what;
        EXPECT_EQ(memcmp(&t, &before, sizeof t), 0) << c.what;
        UINT32 address = 1;
        EXPECT_EQ(call([&] { return bp_GetTableAddr(&t, 10, &address, slot); }), c.status) << c.what;
        EXPECT_EQ(address, 0u) << c.what;
    }
}

// Reset leaves every table absent and the filters open; the directory read sets the qualifier
// filter to ports and keeps the site type; tables of a previous card's directory are gone after
// the next card's directory is read.
TEST_F(PortTables, ResetAndReadSetTheFiltersAndForgetTheLastCard) {
    PortSpec full = sNineTables();
    full.fileNames = {"A.HTM"};
    full.xf2 = {{}};
    full.other = {{300, {}, {}}};
    full.withItemToTable = true;
    ASSERT_EQ(load(buildPorts(full)), BP_SUCCESS);
    EXPECT_NE(t.ExternalFileNameDataTab.BeginOfTabAddr, 0u);
    EXPECT_NE(t.Bp2Xf2DataTab.BeginOfTabAddr, 0u);
    EXPECT_NE(t.FieldDescriptiveTab.BeginOfTabAddr, 0u);
    EXPECT_NE(t.TokenTab.BeginOfTabAddr, 0u);
    t.SiteType = PRIMARY_SITES;
    t.WalkNameInd = {1, 2, 3, 4};
    bp_ResetBPTable(&t);
    EXPECT_EQ(t.ChartId, -1);
    EXPECT_EQ(t.SiteQual, VOID_QUALIFIER);
    EXPECT_EQ(t.SiteType, ALL_SITES);
    EXPECT_EQ(t.WalkNameInd.LastIdx, 0);
    EXPECT_EQ(t.ucChartFormat, 2);
    EXPECT_TRUE(recorded(t) == std::vector<SINT>({15, 16, 17}));  // reset keeps these
    EXPECT_EQ(t.TokenTab.BeginOfTabAddr, 0u);
    BUFFER out;
    SLONG xy[2];
    EXPECT_EQ(bp_GetPortCoord(&t, 1, xy), BP_NO_TABLE);
    EXPECT_EQ(bp_GetClosestPortCodes(&t, 0, 0, &out, 1), BP_NO_SITE_TABLES);

    t.SiteType = PRIMARY_SITES;
    slot = open(buildPorts(sNineTables()));
    EXPECT_EQ(call([&] {
                  bp_SetPortPagesStatus(&t, 3, 0);
                  return bp_ReadBPTableAddr(&t, slot);
              }),
              BP_SUCCESS);
    EXPECT_EQ(t.SiteQual, PORT);
    EXPECT_EQ(t.SiteType, PRIMARY_SITES);
    EXPECT_EQ(recorded(t), std::vector<SINT>({2, 4, 6, 7, 8, 9, 10}));
}

// A language that is not listed keeps the text table in place, so the chart task can fall back
// to code 1; graphic modes are chosen the same way.
TEST_F(PortTables, LanguagesAndGraphicModesAreChosenFromTheirTables) {
    PortSpec s = sNineTables();
    s.languages = sLanguages({"Fuel", "Tide"});
    s.groups = {{0, 2, 0}};
    s.modes = {{1, 2, {{7, {1, 2}}}}, {4, 3, {{7, {9, 9, 9}}}}};
    ASSERT_EQ(load(buildPorts(s), 3, 0, 0), BP_SUCCESS);
    UCHAR text[16];
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 0, 1, text, sizeof text); }), BP_NO_TABLE);
    EXPECT_EQ(call([&] { return bp_SetLanguage(&t, 3); }), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 0, 1, text, sizeof text); }), BP_SUCCESS);
    EXPECT_STREQ((char*)text, "de:Tide");
    const INFOTABLE german = t.TokenTab;
    EXPECT_EQ(call([&] { return bp_SetLanguage(&t, 99); }), BP_NO_LANGUAGE);
    EXPECT_EQ(memcmp(&t.TokenTab, &german, sizeof german), 0);
    EXPECT_EQ(call([&] { return bp_SetLanguage(&t, 1); }), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_GetToken(&t, 0, 1, text, sizeof text); }), BP_SUCCESS);
    EXPECT_STREQ((char*)text, "Tide");

    EXPECT_EQ(call([&] { return bp_SetGrphMode(&t, 2); }), BP_NO_GRAPHIC_MODE);
    EXPECT_EQ(t.IconDataTab.BeginOfTabAddr, 0u);
    EXPECT_EQ(call([&] { return bp_SetGrphMode(&t, 4); }), BP_SUCCESS);
    EXPECT_EQ(t.IconDataTab.recordsize, 5);
    PortSpec none = sNineTables();
    none.languages.clear();
    none.leaveOut = {2};
    none.extra = {{12, {}}};
    EXPECT_EQ(load(buildPorts(none), 3, 0, 0), BP_INCOMPLETE_DIRECTORY);
    EXPECT_EQ(call([&] { return bp_SetLanguage(&t, 1); }), BP_NO_TABLE);
}

// Tables of any id are found by the lookup, in directory order; the item-to-table presence.
TEST_F(PortTables, TablesAreLookedUpById) {
    PortSpec s = sNineTables();
    s.extra = {{300, {1, 2, 3}}, {300, {4}}, {256, {}}};
    const Bytes db = buildPorts(s);
    ASSERT_EQ(load(db), BP_SUCCESS);
    for (const SINT id : {300, 256, 10, 5}) {
        UINT32 address = 0;
        EXPECT_EQ(call([&] { return bp_GetTableAddr(&t, id, &address, slot); }), BP_SUCCESS);
        EXPECT_EQ(address, portTableAt(db, 0, (U16)id)) << id;
    }
    UINT32 address = 1;
    EXPECT_EQ(call([&] { return bp_GetTableAddr(&t, 301, &address, slot); }), BP_NO_TABLE);
    EXPECT_EQ(address, 0u);
    EXPECT_EQ(bp_ItemToDataPresence(&t), BP_NO_ITEM_TABLE);
    EXPECT_EQ(bp_GetChartFormat(&t), 3);
}

// A directory entry that points past the end of the file abandons the read at the recovery point,
// and the unit goes on.
TEST_F(PortTables, AReadPastTheFileIsAbandoned) {
    Bytes db = buildPorts(sNineTables());
    tessix_test::vkit::Db d(0);
    d.b = db;
    d.set32(12, 0x00FFFFF0);
    slot = open(d.b);
    bool whole = true;
    ERRORCODE s = 0;
    whole = read([&] {
        bp_ResetBPTable(&t);
        bp_SetPortPagesStatus(&t, 3, 0);
        s = bp_ReadBPTableAddr(&t, slot);
    });
    EXPECT_FALSE(whole);
    EXPECT_EQ(s, 0u);
}

}  // namespace
}  // namespace kit_test

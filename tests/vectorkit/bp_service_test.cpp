// Services of the port database: the item-to-table tie, a site's data records, the common data, the
// service tree of a site and the database-wide lists; external file names and the XF2 data.

#include <string.h>

#include "bp_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;
using tessix_test::vkit::fileNameOffset;
using tessix_test::vkit::kTownCode;
using tessix_test::vkit::xf2Offset;

using PortServices = PortsTest;

constexpr U16 kTide = 4, kFiles = 7, kXf2 = 8;  // item ids

// Groups 1 (principal) and 2 (under 1); items 1..3 under group 1, item 4 under group 2, item 5
// and 6 under group 3 (principal), item 7 (file names) and 8 (XF2) principal.
PortSpec sServices() {
    PortSpec s;
    // The last field is the group above, with 0 for a principal group, and the items below end in
    // the same field. Item 4, {7, 7, 2}, therefore hangs under group 2, which itself hangs under
    // group 1.
    s.groups = {{1, 1, 0}, {2, 2, 1}, {3, 3, 0}};
    s.items = {{4, 4, 1}, {5, 5, 1}, {6, 6, 1}, {7, 7, 2}, {8, 8, 3}, {9, 9, 3}, {0, 1, 0}, {0, 1, 0}};
    s.languages = sLanguages({"Harbour", "Marina", "Services", "Fuel", "Water", "Tide", "Crane", "Bar", "Shop"});
    s.modes = sModes();
    s.itemToTable = {{13, kTide}, {16, kFiles}, {15, kXf2}};
    PortSite a = sSite("Alpha");
    // The second value is the offset of the item's data, and 0 means that the item is listed
    // without data. Alpha's order, 4 then 5 then 6, decides the order in its service tree.
    a.services = {{kTide, dataRecordOffset(1)}, {5, 0}, {6, 0}};
    PortSite b = sSite("Bravo", kTownCode);
    // Item 7 appears three times with item 2 in between, so the walk over the file names has to
    // pass over a foreign entry and carry on.
    b.services = {{kTide, 0}, {kFiles, fileNameOffset(1)}, {2, 0}, {kFiles, fileNameOffset(2)},
                  {kFiles, fileNameOffset(3)}};
    PortSite c = sSite("Charlie");
    c.services = {{4, 0}, {kXf2, xf2Offset(1)}};
    PortSite d = sSite("Delta");
    d.services = {{kXf2, xf2Offset(2)}, {kFiles, fileNameOffset(4)}, {kFiles, fileNameOffset(5)}};
    s.sites = {a, b, c, d, sSite("Echo")};
    PortDataRecord tide;
    tide.recordWord = 0x1234;
    tide.blockWord = 7;
    tide.blockValue = 0xDEADBEEF;
    // Each byte equals its own index, so a partial read shows where it started: the first byte
    // read from position 100 is 100.
    for (int i = 0; i < 120; i++) tide.data.push_back((U8)i);
    s.dataTables = {{13, {tide}}};
    s.common = {{3, {1, 2, 3, 4, 5}}, {9, {9}}};
    s.fileNames = {"pilot/page1.htm", "pilot/page2.htm", "photo.jpg", std::string(126, 'n'), std::string(127, 'x')};
    // A section is an object code with its entities, and an entity is a file name record with a
    // unique id. The ids start at 100, 200 and 300, so an id tells its section and its place
    // there. The 16 entities, 4 + 9 + 3, need two reads of ten.
    std::vector<tessix_test::vkit::PortXf2Section> area = {{12, {}}, {0, {}}, {77, {}}};
    for (int i = 0; i < 4; i++) area[0].entities.push_back({1, 100 + (U32)i});
    for (int i = 0; i < 9; i++) area[1].entities.push_back({2, 200 + (U32)i});
    for (int i = 0; i < 3; i++) area[2].entities.push_back({3, 300 + (U32)i});
    s.xf2 = {area, {{12, {{1, 1}}}}};
    return s;
}

// A site's data record for an item: its offset, the header values, the bytes; offsets outside the
// records and a site without the item.
TEST_F(PortServices, DataRecordsOfASite) {
    ASSERT_EQ(load(buildPorts(sServices())), BP_SUCCESS);
    filters(PORT);
    SINT item = 0;
    EXPECT_EQ(call([&] { return bp_GetItemId(&t, 13, &item); }), BP_SUCCESS);
    EXPECT_EQ(item, kTide);
    EXPECT_EQ(call([&] { return bp_GetItemId(&t, 14, &item); }), BP_TABLE_NOT_LISTED);
    UINT32 T = 0;
    EXPECT_EQ(call([&] { return bp_GetServiceTableAddr(&t, 99, &T); }), BP_ID_NOT_FOUND);
    UINT32 d = 99;
    EXPECT_EQ(call([&] { return bp_CheckPortDataService(&t, 1, kTide, &d); }), BP_SUCCESS);
    EXPECT_EQ(d, dataRecordOffset(1));
    // Echo does not list the item at all: that is success with offset 0, so the status alone does
    // not tell a caller that there is data. The variable still holds Alpha's offset here, so the 0
    // must come from this call.
    EXPECT_EQ(call([&] { return bp_CheckPortDataService(&t, 5, kTide, &d); }), BP_SUCCESS);
    EXPECT_EQ(d, 0u);
    // Bravo is a town listing the tide item without data: the filter takes precedence.
    EXPECT_EQ(call([&] { return bp_CheckPortDataService(&t, 2, kTide, &d); }), BP_FILTERED);
    filters(GENERIC_SITE);
    EXPECT_EQ(call([&] { return bp_CheckPortDataService(&t, 2, kTide, &d); }), BP_NO_DATA);

    SINT recordWord, length, blockWord;
    UINT32 blockValue;
    EXPECT_EQ(call([&] {
                  return bp_GetPortServiceDataInfo(&t, kTide, 12, &recordWord, &length, &blockWord, &blockValue);
              }),
              BP_SUCCESS);
    EXPECT_EQ(recordWord, 0x1234);
    EXPECT_EQ(length, 120);
    EXPECT_EQ(blockWord, 7);
    EXPECT_EQ(blockValue, 0xDEADBEEFu);
    // An offset must be the start of a record: 11 lies one byte before the record and 18 inside
    // it, and both are refused, like 0 and the largest value, instead of being read as a header.
    for (const UINT32 bad : {11u, 18u, 0u, 0xFFFFFFFFu})
        EXPECT_EQ(call([&] {
                      return bp_GetPortServiceDataInfo(&t, kTide, bad, &recordWord, &length, &blockWord, &blockValue);
                  }),
                  BP_OUTSIDE_RECORDS)
            << bad;
    UC_BUFFER bytes;
    // The position goes in and out. 50 bytes are asked for from 100, the record ends at 120, so 20
    // come back, the position moves to 120 and the status is still success.
    SINT pos = 100;
    EXPECT_EQ(call([&] { return bp_GetPortServiceDataOffset(&t, kTide, 12, &pos, &bytes, 50); }), BP_SUCCESS);
    EXPECT_EQ(bytes.Count, 20);
    EXPECT_EQ(bytes.Buff[0], 100);
    EXPECT_EQ(pos, 120);
    EXPECT_EQ(call([&] { return bp_GetPortServiceData(&t, kTide, 12, &length, &bytes, 5000); }), BP_SUCCESS);
    EXPECT_EQ(bytes.Count, 120);

    // The caller's own limit of 3 cuts the five bytes and still counts as success. The list-full
    // below belongs to the other case, where the byte list is the limit: 3000 asked for, 2000
    // stored, 1536 given.
    EXPECT_EQ(call([&] { return bp_GetCommonData(&t, 3, &bytes, 3); }), BP_SUCCESS);
    EXPECT_EQ(std::vector<UCHAR>(bytes.Buff, bytes.Buff + bytes.Count), (std::vector<UCHAR>{1, 2, 3}));
    EXPECT_EQ(call([&] { return bp_GetnCommonData(&t, 3, 3, 10, &bytes); }), BP_SUCCESS);
    EXPECT_EQ(std::vector<UCHAR>(bytes.Buff, bytes.Buff + bytes.Count), (std::vector<UCHAR>{4, 5}));
    EXPECT_EQ(call([&] { return bp_GetCommonData(&t, 4, &bytes, 3); }), BP_ID_NOT_FOUND);

    // A capacity beyond the byte list's 1536 is clamped; more bytes remain: list-full.
    PortSpec big = sServices();
    big.common = {{5, Bytes(2000, 0x5A)}};
    ASSERT_EQ(load(buildPorts(big)), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_GetCommonData(&t, 5, &bytes, 3000); }), BP_LIST_FULL);
    EXPECT_EQ(bytes.Count, BP_UC_BUFFER_BYTES);
    EXPECT_EQ(call([&] { return bp_GetnCommonData(&t, 5, 1536, 3000, &bytes); }), BP_SUCCESS);
    EXPECT_EQ(bytes.Count, 2000 - 1536);
}

// The service tree of a site: groups once, children in front, paths cut short by the node array;
// the lists of the tree and of the whole database.
TEST_F(PortServices, TreesAndLists) {
    PortSpec s = sServices();
    s.sites[4].services = {{2, 0}, {4, 0}};  // items of group 1 and of group 2 under it
    ASSERT_EQ(load(buildPorts(s)), BP_SUCCESS);
    filters(GENERIC_SITE);
    PORTSERV tree[100];
    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 1, tree, 100); }), BP_SUCCESS);
    BUFFER out;
    // Alpha: the tide item under groups 2 and 1, items 5 and 6 under group 3.
    EXPECT_EQ(bp_GetPortPrincipalServices(tree, &out, 10), BP_SUCCESS);
    // In each pair 0 marks a group and 1 an item. Group 1 enters the tree with item 4, group 3
    // later with item 5, and a new child goes in front, so group 3 is listed first. Items 6 and 5
    // come out reversed for the same reason.
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{0, 3}, {0, 1}}));
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 2, &out, 10), BP_SUCCESS);
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{1, kTide}}));
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 3, &out, 10), BP_SUCCESS);
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{1, 6}, {1, 5}}));
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 3, &out, 1), BP_LIST_FULL);
    EXPECT_EQ(bp_GetPortSubServices(tree, 1, 5, &out, 10), BP_NO_SUBENTRIES);
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 9, &out, 10), BP_NO_SUBENTRIES);

    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 5, tree, 100); }), BP_SUCCESS);
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 1, &out, 10), BP_SUCCESS);
    // Item 2 goes under group 1 first; item 4 then brings in group 2, which is put in front of it.
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{0, 2}, {1, 2}}));
    EXPECT_EQ(bp_VisitTree(tree, 1, 4)->ServType, 1);

    // Item 5 under principal group 3: root, item, group need three nodes besides nothing else.
    PortSpec one = sServices();
    one.sites[4].services = {{5, 0}};
    ASSERT_EQ(load(buildPorts(one)), BP_SUCCESS);
    filters(GENERIC_SITE);
    // Three entries are refused and four are enough. A path that does not fit is not attached in
    // part: the root has no children after the failure.
    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 5, tree, 3); }), BP_LIST_FULL);
    EXPECT_EQ(tree[0].Children, nullptr);
    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 5, tree, 4); }), BP_SUCCESS);
    EXPECT_EQ(bp_GetPortSubServices(tree, 0, 3, &out, 10), BP_SUCCESS);
    one.sites[4].services = {};
    ASSERT_EQ(load(buildPorts(one)), BP_SUCCESS);
    filters(PORT);
    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 5, tree, 4); }), BP_NO_SERVICES);
    EXPECT_EQ(call([&] { return bp_GetPortBPServices(&t, 2, tree, 100); }), BP_FILTERED);

    EXPECT_EQ(call([&] { return bp_GetAllPrincipalServices(&t, &out, 10); }), BP_SUCCESS);
    // The database-wide lists keep the order of the numbers, groups before items, unlike the site
    // tree with its newest child in front.
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{0, 1}, {0, 3}, {1, 7}, {1, 8}}));
    EXPECT_EQ(call([&] { return bp_GetAllSubServices(&t, 0, 1, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(pairs(out), (std::vector<std::pair<SINT, SINT>>{{0, 2}, {1, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(call([&] { return bp_GetAllSubServices(&t, 0, 1, &out, 2); }), BP_LIST_FULL);
    EXPECT_EQ(out.Count, 2);
    EXPECT_EQ(call([&] { return bp_GetAllSubServices(&t, 1, 1, &out, 10); }), BP_NOT_A_GROUP);
    EXPECT_EQ(call([&] { return bp_GetAllSubServices(&t, 0, 2, &out, 10); }), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_GetAllSubServices(&t, 0, 9, &out, 10); }), BP_NO_SUBSERVICES);
}

// A site's external file names in list order; none; names of 126 and 127 characters; record 0.
TEST_F(PortServices, ExternalFileNames) {
    ASSERT_EQ(load(buildPorts(sServices())), BP_SUCCESS);
    filters(GENERIC_SITE);
    EXTERNALFILENAME_INFO info;
    // The last name comes with success and not with more, so a loop that stops at the first other
    // status already has it. One further call gives no-more and an empty name.
    const std::pair<ERRORCODE, const char*> bravo[] = {
        {BP_MORE, "pilot/page1.htm"}, {BP_MORE, "pilot/page2.htm"}, {BP_SUCCESS, "photo.jpg"}, {BP_NO_MORE, ""}};
    SINT first = 1;
    for (auto& step : bravo) {
        EXPECT_EQ(call([&] { return bp_GetExternFileName(&t, 2, first, &info); }), step.first) << step.second;
        EXPECT_STREQ((const char*)info.ExtFileName, step.second);
        first = 0;
    }
    // The fill makes sure that the 0 in the first byte is written by the call: Alpha lists no file
    // names, and the name is emptied even on that failure.
    memset(info.ExtFileName, 'q', sizeof info.ExtFileName);
    EXPECT_EQ(call([&] { return bp_GetExternFileName(&t, 1, 1, &info); }), BP_NO_SERVICES);
    EXPECT_EQ(info.ExtFileName[0], 0);
    EXPECT_EQ(call([&] { return bp_GetExternFileName(&t, 4, 1, &info); }), BP_MORE);
    EXPECT_EQ(strlen((const char*)info.ExtFileName), 126u);
    // A name that does not fit leaves the context where it was, so carrying on would meet the same
    // name again.
    const SECTION_CONTEXT before = info.ServiceContext;
    EXPECT_EQ(call([&] { return bp_GetExternFileName(&t, 4, 0, &info); }), BP_DOES_NOT_FIT);
    EXPECT_EQ(info.ServiceContext.uNextHandle, before.uNextHandle);
    // Read by record number, the five names are 1 to 5: 0 and 6 fall outside, while 5 fails by its
    // length and not by its number.
    EXPECT_EQ(call([&] { return bp_GetExtFileName(&t, 4, &info, 0); }), BP_SUCCESS);
    EXPECT_EQ(call([&] { return bp_GetExtFileName(&t, 5, &info, 0); }), BP_DOES_NOT_FIT);
    EXPECT_EQ(call([&] { return bp_GetExtFileName(&t, 0, &info, 0); }), BP_OUTSIDE_RECORDS);
    EXPECT_EQ(call([&] { return bp_GetExtFileName(&t, 6, &info, 0); }), BP_OUTSIDE_RECORDS);
    EXPECT_EQ(call([&] { return bp_GetExtFileName(&t, 0x7FFFFFF0, &info, 1); }), BP_PAST_TABLE_END);
}

// XF2 data: sections of 4, 9 and 3 entities ten at a time, one object code, a code no section has,
// a site without XF2 data.
TEST_F(PortServices, Xf2EntitiesTenAtATime) {
    ASSERT_EQ(load(buildPorts(sServices())), BP_SUCCESS);
    filters(GENERIC_SITE);
    SERVICEDATA_INFO info;
    struct Step {
        ERRORCODE status;
        UINT32 n;
        UINT32 firstId, lastId;
    };
    // Object code 0 asks for all sections. The first ten take ids 100 to 103 and 200 to 205, so a
    // read may end inside a section; the next one carries on with 206 to 208 and 300 to 302, six
    // in all.
    const Step all[] = {{BP_MORE, 10, 100, 205}, {BP_SUCCESS, 6, 206, 302}, {BP_NO_MORE, 0, 0, 0}};
    SINT first = 1;
    for (const Step& s : all) {
        EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 3, 0, first, &info); }), s.status);
        EXPECT_EQ(info.ServiceData.uNoOfEntites, s.n);
        if (s.n) {
            EXPECT_EQ(info.ServiceData.XF2Data[0].UniqueID, s.firstId);
            EXPECT_EQ(info.ServiceData.XF2Data[s.n - 1].UniqueID, s.lastId);
        }
        first = 0;
    }
    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 3, 12, 1, &info); }), BP_SUCCESS);
    EXPECT_EQ(info.ServiceData.uNoOfEntites, 4u);
    EXPECT_STREQ((const char*)info.ServiceData.XF2Data[0].FileName, "pilot/page1.htm");
    EXPECT_EQ(info.ServiceData.XF2Data[0].S57Code, 12);

    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 3, 77, 1, &info); }), BP_SUCCESS);
    EXPECT_EQ(info.ServiceData.uNoOfEntites, 3u);
    EXPECT_EQ(info.ServiceData.XF2Data[2].UniqueID, 302u);
    EXPECT_STREQ((const char*)info.ServiceData.XF2Data[2].FileName, "photo.jpg");
    // All three entities of code 77 went out in one read, so carrying on finds nothing more. A
    // code that no section has is no-data, and a site without the XF2 item is no-such-service.
    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 3, 77, 0, &info); }), BP_NO_MORE);
    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 3, 215, 1, &info); }), BP_NO_DATA);
    // The last area ends 4 bytes before its table's end.
    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 4, 12, 1, &info); }), BP_SUCCESS);
    EXPECT_EQ(info.ServiceData.uNoOfEntites, 1u);
    EXPECT_EQ(call([&] { return bp_GetXF2ServiceData(&t, 5, 0, 1, &info); }), BP_NO_SUCH_SERVICE);
}

}  // namespace
}  // namespace kit_test

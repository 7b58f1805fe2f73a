// The available layer list: insertion in priority order inside a group, cache IDs of each slot,
// bounded texts and paths, and the lookups of the chart tasks.

#include "chartsource/u_chart_generic_layers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"

namespace {

// Fills the process-wide layer list one record at a time and checks the order, the cache IDs and
// the lookups that result. A record is appended at the end, gets its cache ID there and is then
// moved forward inside its group; once several are in, the list is marked loaded with its group
// count, which the queries depend on. Tests then write further fields straight into the records. A
// reset before and after each test keeps lists and ID counters from leaking into the next.
struct Rec {
    U32 group;
    S32 priority;
    const char* name;
};

class LayerList : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U_CHART_GENERIC_vResetLayerLists();
    }
    void TearDown() override {
        U_CHART_GENERIC_vResetLayerLists();
        // Unset here and not in the one test that sets it, because a failed assertion would leave
        // that test before its last line.
        unsetenv("TESSIX_ROOT");
    }
    const char* id(U32 index) { return U_CHART_GENERIC_psLayerList()->pRecord[index].cCacheID; }
    // Adds as the card scan does: append, ID, then back to its place.
    U32 add(const Rec& r, U32 slot = 0, LK_MAP_CARD_TYPE type = TARNMARK) {
        // The check below is an EXPECT because the fatal ASSERT form cannot be used in a function
        // that returns a value.
        LAYERITEM* p = U_CHART_GENERIC_pAppendLayerRecord();
        EXPECT_NE(p, nullptr);
        p->u32Grouping = r.group;
        p->s32Priority = r.priority;
        p->eCardType = type;
        // One text serves as lake name and layer type, so both the order of the list and the layer
        // lookups can be read from it.
        EXPECT_TRUE(U_CHART_GENERIC_bSetRecordText(p->cLakeName, r.name));
        EXPECT_TRUE(U_CHART_GENERIC_bSetRecordText(p->cLayerType, r.name));
        // Index of the record just appended. It names this record only until the list is
        // reordered, so the cache ID has to be set first.
        const U32 n = U_CHART_GENERIC_psLayerList()->u32NumRecords - 1;
        U_CHART_GENERIC_vSetCacheID(n, slot);
        if (n >= 1) U_CHART_GENERIC_vReprioritizeLayerList(n);
        // This is the index at the time of the append, not the final place; the two agree when the
        // record did not have to move.
        return n;
    }
    void build(const std::vector<Rec>& recs) {
        // Becomes the highest group number plus one, so groups are expected to be numbered from 0
        // without gaps.
        U32 groups = 0;
        for (const Rec& r : recs) {
            add(r);
            groups = std::max(groups, r.group + 1);
        }
        U_CHART_GENERIC_vSetLayerListLoaded(groups);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
        for (U32 i = 0; i < l->u32NumRecords; i++) out.push_back(l->pRecord[i].cLakeName);
        return out;
    }
};

TEST_F(LayerList, RecordsFindTheirPlaceInsideTheirGroup) {
    // A new record moves ahead of those with a higher priority number and stops at the first one
    // that is equal, lower or of another group. In the first case 5 passes 7 and stops behind the
    // other 5. In the second, 0 passes 6 and 4 but not the 3 of group 1, so it ends at index 2.
    struct Case {
        const char* what;
        std::vector<Rec> recs;
        std::vector<std::string> order;
    } cases[] = {
        {"equal priority goes behind", {{0, 1, "a"}, {0, 5, "b"}, {0, 7, "c"}, {0, 5, "new"}}, {"a", "b", "new", "c"}},
        {"never into the group before",
         {{0, 1, "g0"}, {1, 3, "g1"}, {2, 4, "x"}, {2, 6, "y"}, {2, 0, "new"}},
         {"g0", "g1", "new", "x", "y"}},
        {"below record 0 of group 0", {{0, 4, "a"}, {0, 6, "b"}, {0, 2, "new"}}, {"new", "a", "b"}},
        {"already in order", {{0, 1, "a"}, {0, 2, "b"}}, {"a", "b"}},
        {"a new group stays at the end", {{0, 5, "a"}, {1, 1, "new"}}, {"a", "new"}},
    };
    for (const Case& c : cases) {
        // Each case describes a complete list, so the records of the case before have to go first.
        U_CHART_GENERIC_vResetLayerLists();
        build(c.recs);
        EXPECT_EQ(names(), c.order) << c.what;
    }
}

TEST_F(LayerList, ShiftMovesRecordsUpAndKeepsTheStart) {
    build({{0, 1, "a"}, {0, 2, "b"}, {0, 3, "c"}, {0, 4, "d"}});
    // Records 1 and 2 are copied one place up, over 2 and 3, so "d" is lost and "b" stands twice
    // until a caller fills slot 1. The upper record has to be copied first; from below, "b" would
    // overwrite "c" before it was moved.
    U_CHART_GENERIC_vShiftRecords(1, 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "b", "c"}));
    // Start and end are the same, so there is nothing to move.
    U_CHART_GENERIC_vShiftRecords(2, 2);
    U_CHART_GENERIC_vShiftRecords(2, 9);  // beyond the records: nothing
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "b", "c"}));
}

TEST_F(LayerList, CacheIDsRunToZAAndThenRefuse) {
    // An ID is the slot digit and two letters counting in base 26. Layer 649 is 24 x 26 + 25,
    // giving "YZ", and layer 650 is 25 x 26 + 0, giving "ZA", the last one handed out: 651 IDs in
    // a slot.
    std::vector<std::string> ids;
    for (U32 i = 0; i < U_CHART_GENERIC_CACHE_IDS_PER_SLOT; i++) {
        ASSERT_TRUE(U_CHART_GENERIC_bCacheIDLeft(0));
        // All priorities are equal, so each record stays at the end and the returned index still
        // finds it.
        const U32 n = add({0, 0, "l"});
        ids.push_back(id(n));
    }
    EXPECT_EQ(ids[0], "0AA");
    EXPECT_EQ(ids[1], "0AB");
    EXPECT_EQ(ids[25], "0AZ");
    EXPECT_EQ(ids[26], "0BA");
    EXPECT_EQ(ids[649], "0YZ");
    EXPECT_EQ(ids[650], "0ZA");
    // The 652nd layer of the slot would share "0ZA": refused; the other slot is untouched.
    EXPECT_FALSE(U_CHART_GENERIC_bCacheIDLeft(0));
    EXPECT_TRUE(U_CHART_GENERIC_bCacheIDLeft(1));
    const U32 other = add({0, 0, "l"}, 1);
    // The count belongs to the slot and not to the place in the list: this record has index 651
    // and still gets the first ID of slot 1.
    EXPECT_STREQ(id(other), "1AA");
    const U32 extra = add({0, 0, "l"}, 0);
    // The record itself is still appended; only its ID stays empty. A caller has to ask whether an
    // ID is left before adding.
    EXPECT_STREQ(id(extra), "");
    // A rebuild starts both slots again.
    U_CHART_GENERIC_vResetLayerLists();
    EXPECT_TRUE(U_CHART_GENERIC_bCacheIDLeft(0));
    const U32 first = add({0, 0, "l"});
    EXPECT_STREQ(id(first), "0AA");
}

TEST_F(LayerList, TextsAndPathsThatDoNotFitAreRefused) {
    LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
    ASSERT_NE(r, nullptr);
    // The field holds 16 bytes, so 15 characters and the terminator just fit. One more is refused
    // and empties the field; it is not cut short.
    EXPECT_TRUE(U_CHART_GENERIC_bSetRecordText(r->cLayerType, std::string(15, 'x').c_str()));
    EXPECT_FALSE(U_CHART_GENERIC_bSetRecordText(r->cLayerType, std::string(16, 'x').c_str()));
    EXPECT_STREQ(r->cLayerType, "");
    // A card path longer than cPath is kept whole, up to the 148 bytes of cPath and cLakeDir.
    const std::string path = "/mnt/mmc1/Tkmark/LakeFolderWithALongName/BT1/";
    EXPECT_TRUE(U_CHART_GENERIC_bSetRecordPath(r, path.c_str()));
    EXPECT_EQ(std::string(U_CHART_GENERIC_pcRecordPath(r)), path);
    // 147 characters and the terminator fill the 148 bytes. The refused path below also wipes this
    // accepted one.
    EXPECT_TRUE(U_CHART_GENERIC_bSetRecordPath(r, std::string(147, 'p').c_str()));
    EXPECT_FALSE(U_CHART_GENERIC_bSetRecordPath(r, std::string(148, 'p').c_str()));
    EXPECT_STREQ(U_CHART_GENERIC_pcRecordPath(r), "");
    // An ID of 64 characters is refused before anything is stored, so the count stays 0.
    EXPECT_FALSE(U_CHART_GENERIC_bAddPartialLayer(std::string(64, 'i').c_str(), "/p/"));
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 0u);
}

TEST_F(LayerList, LookupsWalkInListOrder) {
    // Nothing loaded: every query gives its "none".
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 0u);
    EXPECT_EQ(U_CHART_GENERIC_eGetCardTypeFromIndex(0), UNKNOWN);
    EXPECT_EQ(U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(0), 1u);
    EXPECT_EQ(U_CHART_GENERIC_pGetLayerID(0), nullptr);
    EXPECT_EQ(U_CHART_GENERIC_pGetTressetLakeName(0), nullptr);
    LAYERINFONODE nodes[4] = {};
    EXPECT_FALSE(U_CHART_GENERIC_vGetTressetLayers(nodes, 0, 4));

    // Group 0 gets indexes 0 and 1, group 1 gets 2 and 3, and the cache IDs run from "0AA" to
    // "0AD" in the same order. The lookups below rest on these places.
    build({{0, 1, "North"}, {0, 2, "North2"}, {1, 1, "South"}, {1, 3, "South3"}});
    LAYERLIST const* l = U_CHART_GENERIC_psLayerList();
    // The list pointer is const but its records are not, so fields can be set directly after the
    // build.
    l->pRecord[2].eCardType = TRESSET;
    snprintf(l->pRecord[2].cLayerId, 64, "P-17");
    snprintf(l->pRecord[2].cGroupLakeId, 20, "LK9");
    l->pRecord[3].u32GroupDisplayType = 2;
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfRecords(), 4u);
    EXPECT_EQ(U_CHART_GENERIC_u32GetTressetGroups(), 2u);
    EXPECT_EQ(U_CHART_GENERIC_u32FirstLayerOfType(TRESSET), 2u);
    // No record has this type and the answer is 0, which is also a real index; a caller has to
    // check the type of the record it gets.
    EXPECT_EQ(U_CHART_GENERIC_u32FirstLayerOfType(LURECAST), 0u);
    EXPECT_EQ(U_CHART_GENERIC_u32FirstLayerOfGroup(1), 2u);
    EXPECT_EQ(U_CHART_GENERIC_u32NumberLayers(1), 2u);
    EXPECT_EQ(U_CHART_GENERIC_u32NumberLayers(7), 0u);
    EXPECT_EQ(U_CHART_GENERIC_u32IndexFromCacheID("0AC"), 2u);
    // An ID that is not found gives the record count, here 4, as does an unknown product layer ID.
    // Compare with the count, not with 0 or -1.
    EXPECT_EQ(U_CHART_GENERIC_u32IndexFromCacheID("0QQ"), 4u);
    EXPECT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("P-17"), 2);
    EXPECT_EQ(U_CHART_GENERIC_s32GetIndexFromProductLayerID("P-18"), 4);
    EXPECT_EQ(U_CHART_GENERIC_u32GetGroupingFromIndex(3), 1u);
    EXPECT_EQ(U_CHART_GENERIC_u32GetGroupingFromIndex(4), 0u);
    EXPECT_EQ(U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(3), 2u);
    EXPECT_STREQ(U_CHART_GENERIC_pGetLayerID(1), "North2");
    EXPECT_STREQ(U_CHART_GENERIC_pGetGroupLakeID(1), "LK9");
    EXPECT_EQ(U_CHART_GENERIC_pGetGroupLakeID(5), nullptr);
    // The lake name of a group is its last record's.
    EXPECT_STREQ(U_CHART_GENERIC_pGetTressetLakeName(1), "South3");

    // Starts at group 1 with room for one node. The group's first record, index 2, fills it.
    ASSERT_TRUE(U_CHART_GENERIC_vGetTressetLayers(nodes, 1, 1));
    EXPECT_EQ(nodes[0].u32Index, 2u);
    EXPECT_EQ(nodes[0].s32GroupIndex, 1);
    EXPECT_STREQ(nodes[0].cLakeName, "South");
    EXPECT_EQ(nodes[1].u32Index, 0u);  // only the one entry allocated
}

TEST_F(LayerList, FolderChecksNeedTheLakeChartFolder) {
    tessix_test::TempDir root;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    build({{0, 1, "a"}, {0, 2, "b"}});
    const LAYERLIST* l = U_CHART_GENERIC_psLayerList();
    l->pRecord[0].eCardType = TRESSET;
    snprintf(l->pRecord[0].cVersion, 64, "1.5");
    for (U32 i = 0; i < 2; i++)
        ASSERT_TRUE(U_CHART_GENERIC_bSetRecordPath(&l->pRecord[i], i ? "/mnt/mmc0/b/" : "/mnt/mmc0/a/"));
    // From the top down, since mkdir creates one level only. Record 1 gets a path but no folder.
    for (const char* d : {"/mnt", "/mnt/mmc0", "/mnt/mmc0/a", "/mnt/mmc0/a/tkmark"})
        ASSERT_EQ(mkdir((root.path() + d).c_str(), 0755), 0);
    EXPECT_TRUE(U_CHART_GENERIC_bChartValid(0));
    // The path is set but there is no "tkmark" folder behind it, so path and cache ID are withheld
    // for this record too.
    EXPECT_FALSE(U_CHART_GENERIC_bChartValid(1));
    EXPECT_FALSE(U_CHART_GENERIC_bChartValid(-1));
    EXPECT_STREQ(U_CHART_GENERIC_pGetLayerPath(0), "/mnt/mmc0/a/");
    EXPECT_EQ(U_CHART_GENERIC_pGetLayerPath(1), nullptr);
    EXPECT_STREQ(U_CHART_GENERIC_pGetChartCacheID(0), "0AA");
    EXPECT_EQ(U_CHART_GENERIC_pGetChartCacheID(1), nullptr);
    EXPECT_STREQ(U_CHART_GENERIC_pGetProductLayerVersion(0), "1.5");
    // The folder still exists; the changed type alone makes the product layer ID null.
    l->pRecord[0].eCardType = TARNMARK;
    EXPECT_EQ(U_CHART_GENERIC_pGetProductLayerID(0), nullptr);
}

TEST_F(LayerList, PartialAndDuplicateLists) {
    ASSERT_TRUE(U_CHART_GENERIC_bAddPartialLayer("P-1\r\n", "/mnt/mmc1/Tkmark/x/"));
    ASSERT_TRUE(U_CHART_GENERIC_bAddPartialLayer("P-22\n", "/mnt/mmc1/Tkmark/y/"));
    ASSERT_TRUE(U_CHART_GENERIC_bAddDuplicateLayer("D-1", "/mnt/mmc1/d/", "2.0"));
    EXPECT_EQ(U_CHART_GENERIC_u32NumOfPartialRecords(), 2u);
    EXPECT_STREQ(U_CHART_GENERIC_pGetPartialProductLayerID(1), "P-22\n");
    EXPECT_EQ(U_CHART_GENERIC_pGetPartialProductLayerID(2), nullptr);
    // The stored ID keeps its line ending, yet the lookup without one finds it.
    EXPECT_STREQ(U_CHART_GENERIC_pGetPartialLayerPath("P-22"), "/mnt/mmc1/Tkmark/y/");
    EXPECT_EQ(U_CHART_GENERIC_pGetPartialLayerPath("P-3"), nullptr);
    EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerID(0), "D-1");
    EXPECT_STREQ(U_CHART_GENERIC_pGetDuplicateProductLayerVersion(0), "2.0");
    EXPECT_EQ(U_CHART_GENERIC_pGetDuplicateProductLayerVersion(1), nullptr);
}

TEST(LayerDescriptors, CodesIgnoreCaseAndUnknownCodesComeBack) {
    struct {
        const char* code;
        const char* descriptor;
    } cases[] = {{"bt2", "Bottom Hardness (2)"}, {"2D", "2D Map"},           {"AER1940", "Aerial (1940)"},
                 {"aer2050", "Aerial (2050)"},   {"CUST20", "Custom (20)"}, {"Water Current", "Currents"},
                 {"LATRELIMAGE", "VK Mosaic"},   {"vegetation5", "Vegetation (5)"}};
    for (const auto& c : cases) EXPECT_STREQ(U_CHART_GENERIC_pcFindLayerDescriptor(c.code), c.descriptor) << c.code;
    const char* unknown = "AER2051";
    // Compares addresses, not text: for an unknown code the caller's own pointer comes back, so it
    // has to outlive the use of the result.
    EXPECT_EQ(U_CHART_GENERIC_pcFindLayerDescriptor(unknown), unknown);
}

}  // namespace

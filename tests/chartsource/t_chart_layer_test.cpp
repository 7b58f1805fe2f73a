// Chart layer groups: the mask and its keys, the plotter's lists of each layer set, the custom
// layer menu and when the custom set applies.

#include "chartsource/t_chart_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartsource/t_chart_readb.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/registration_capture.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"
#include "vectorkit/pl_defs.h"

// The tests drive the chart layer module through database keys and layer tokens and read the
// outcome in three places: the "SLAY" mask with its one boolean per group, the group and layer
// lists handed to the plotter, and the plotter's own creek bed and seabed switches. A custom set
// needs an order of calls: choose the model, seed the database items, then set up the layers,
// because the lists are built from the mask. The fixture's helpers read that state back and check
// its form on the way. The last two tests capture menu registrations and run a card scan as the
// chart task.
TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

// The module keeps its lists and menu state for the life of the process.
TESSIX_PROCESS_PER_TEST(ChartLayers);

class ChartLayers : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    // Reads the model back after writing it, since the seeding depends on it. A failed ASSERT here
    // leaves this helper but not the calling test.
    void model(bool domestic) {
        H_DATABASE_bUpdateValueU32(FCC("SMDL"), domestic ? MODEL_DOMESTIC : MODEL_DEFAULT, P_NORMAL);
        ASSERT_EQ(MODEL_bDomesticModel() != FALSE, domestic);
    }
    U32 mask() {
        U32 m = 0;
        EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("SLAY"), &m));
        return m;
    }
    bool key(U32 row) {
        BOOLEAN on = FALSE;
        EXPECT_TRUE(H_DATABASE_bFetchBoolean(s_sJoiLayerGroups[row].fcidFeatureControl, &on)) << row;
        return on != FALSE;
    }
    // Reads up to the first 0xFF and then requires 0xFF in the whole rest of the array, so entries
    // left over from a longer earlier set are caught. The second list pointer must be null because
    // it ends the array of lists.
    std::vector<U8> groups() {
        const U8* list = T_CHART_LAYERS_pu8GetGroupListPointer()[0];
        EXPECT_EQ(T_CHART_LAYERS_pu8GetGroupListPointer()[1], nullptr);
        std::vector<U8> g;
        for (U32 i = 0; i < T_CHART_LAYERS_GROUP_LIST && list[i] != 0xFF; i++) g.push_back(list[i]);
        for (U32 i = (U32)g.size(); i < T_CHART_LAYERS_GROUP_LIST; i++) EXPECT_EQ(list[i], 0xFF) << i;
        return g;
    }
    // Works like groups(), but here 0 ends the list, so 0 cannot be a layer code.
    std::vector<U8> layers() {
        const U8* list = T_CHART_LAYERS_pu8GetLayerListPointer()[0];
        EXPECT_EQ(T_CHART_LAYERS_pu8GetLayerListPointer()[1], nullptr);
        std::vector<U8> l;
        for (U32 i = 0; i < T_CHART_LAYERS_LAYER_LIST && list[i] != 0; i++) l.push_back(list[i]);
        for (U32 i = (U32)l.size(); i < T_CHART_LAYERS_LAYER_LIST; i++) EXPECT_EQ(list[i], 0) << i;
        return l;
    }
};

TEST_F(ChartLayers, SeedingFollowsTheModel) {
    for (bool domestic : {false, true}) {
        model(domestic);
        // Both switches start opposite to the expected result, so the checks below pass only if
        // the seeding really sets them.
        pl_CreekBedsOn(domestic ? 0 : 1);
        pl_NatureOfSeabedOn(domestic ? 0 : 1);
        T_CHART_LAYER_vSetupDatabaseItems(TRUE);
        // 0xFFFCFFFF is the full mask without bits 16 and 17, the two rows that switch the
        // plotter.
        EXPECT_EQ(mask(), domestic ? 0xFFFFFFFFu : 0xFFFCFFFFu);
        for (U32 row = 0; row < T_CHART_LAYER_GROUPS; row++)
            EXPECT_EQ(key(row), domestic || (row != 16 && row != 17)) << row;
        EXPECT_EQ(pl_AreCreekBedsOn() != 0, domestic);
        EXPECT_EQ(pl_IsNatureOfSeabedOn() != 0, domestic);
    }
    // A stored mask is kept unless forced.
    H_DATABASE_bUpdateValueU32(FCC("SLAY"), 0x5, P_NORMAL);
    T_CHART_LAYER_vSetupDatabaseItems(FALSE);
    EXPECT_EQ(mask(), 0x5u);
    EXPECT_TRUE(key(0));
    EXPECT_FALSE(key(1));
    EXPECT_TRUE(key(2));
    // The last round of the loop was domestic and left creek beds on. Bit 16 is clear in 0x5, so
    // even an unforced setup has to carry the stored mask over to the plotter.
    EXPECT_FALSE(pl_AreCreekBedsOn());
}

// The groups' table: 30 kit groups with 131 layer codes in all (rows 16 and 17 switch the plotter
// instead), bits and keys in row order.
TEST_F(ChartLayers, TheGroupTableListsThirtyKitGroupsAnd131Codes) {
    U32 kitGroups = 0, codes = 0;
    for (U32 row = 0; row < T_CHART_LAYER_GROUPS; row++) {
        const JOI_GROUP_INFO& g = s_sJoiLayerGroups[row];
        EXPECT_EQ(g.u8JoiGroupNumber, row);
        EXPECT_EQ(g.u32FeatureMask, 1u << row);
        const char name[5] = {'J', 'L', (char)('0' + row / 10), (char)('0' + row % 10), 0};
        EXPECT_EQ(g.fcidFeatureControl, FCC(name));
        // A row's kit groups end with a null pointer. Within a kit group the first byte is skipped
        // and the codes run up to a 0 byte. Rows without kit groups add nothing to either count.
        for (const JOI_KIT_GROUP* r = g.pu8JoiGroups; *r; r++, kitGroups++)
            for (const U8* c = *r + 1; *c; c++) codes++;
    }
    EXPECT_EQ(kitGroups, 30u);
    EXPECT_EQ(codes, 131u);
    model(true);
    T_CHART_LAYER_vSetupDatabaseItems(TRUE);
    // The domestic seeding sets every bit, so the custom lists must come to the same totals as the
    // table.
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    EXPECT_EQ(groups().size(), 30u);
    EXPECT_EQ(layers().size(), 131u);
}

TEST_F(ChartLayers, FixedSetsListTheirGroupsInOrder) {
    struct Case {
        LAYER_TOKENS token;
        std::vector<U8> groups;
        size_t codes;
    } cases[] = {
        {GRP_BASIC, {5, 1, 15, 20}, 5 + 15 + 8 + 9},
        {GRP_WEATHER, {5, 1, 15, 20}, 37},
        {GRP_NAVIGATION, {13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 3 + 3 + 2 + 11 + 10 + 5 + 3 + 4 + 37},
        {GRP_UNDERWATER, {29, 26, 28, 4, 2, 13, 14, 17, 7, 6, 3, 10, 9, 5, 1, 15, 20}, 7 + 7 + 12 + 2 + 2 + 78},
    };
    // No mask is seeded here: the fixed sets do not need one. Each larger set ends with the groups
    // of the smaller one, so the code counts add up: 37 for basic, 41 more make 78 for navigation,
    // 30 more make 108 for underwater.
    for (const Case& c : cases) {
        T_CHART_LAYERS_vSetupLayers(c.token);
        EXPECT_EQ(groups(), c.groups) << c.token;
        EXPECT_EQ(layers().size(), c.codes) << c.token;
    }
    const std::vector<U8> coastline = {60, 61, 62, 16, 58};
    T_CHART_LAYERS_vSetupChartDeclutterLayer();
    EXPECT_EQ(groups(), std::vector<U8>{5});
    EXPECT_EQ(layers(), coastline);
    // The same token as before builds anew after a declutter.
    T_CHART_LAYERS_vSetupLayers(GRP_UNDERWATER);
    // The loop ended on GRP_UNDERWATER too, so a build skipped on the token alone would still show
    // the single declutter group instead of 17.
    EXPECT_EQ(groups().size(), 17u);
}

TEST_F(ChartLayers, AGroupKeyChangesItsBitAndTheCustomSet) {
    model(true);
    T_CHART_LAYER_vSetupDatabaseItems(TRUE);
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    ASSERT_EQ(groups()[5], 6);
    T_CHART_LAYER_vProcessLayerChange(FCC("JL05"), FALSE);
    EXPECT_EQ(mask(), 0xFFFFFFFFu & ~0x20u);
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    const std::vector<U8> g = groups(), l = layers();
    EXPECT_EQ(std::count(g.begin(), g.end(), 6), 0);
    EXPECT_EQ(g.size(), 29u);
    // Row 5 takes one kit group and its ten codes away: 30 - 1 = 29 and 131 - 10 = 121. Eight of
    // those ten are looked up by value below, and no other group may list them.
    EXPECT_EQ(l.size(), 121u);
    for (U8 bridge : {100, 101, 102, 32, 33, 34, 65, 66}) EXPECT_EQ(std::count(l.begin(), l.end(), bridge), 0);
    // The seabed groups switch the plotter as well.
    T_CHART_LAYER_vProcessLayerChange(FCC("JL17"), FALSE);
    EXPECT_FALSE(pl_IsNatureOfSeabedOn());
    T_CHART_LAYER_vProcessLayerChange(FCC("JL17"), TRUE);
    EXPECT_TRUE(pl_IsNatureOfSeabedOn());
    T_CHART_LAYER_vProcessLayerChange(FCC("JL16"), FALSE);
    EXPECT_FALSE(pl_AreCreekBedsOn());
    // Bit 17 went off and on again and so is set. Bits 5 and 16 stay clear, which gives
    // 0xFFFEFFDF.
    EXPECT_EQ(mask(), 0xFFFFFFFFu & ~0x20u & ~0x10000u);
}

TEST_F(ChartLayers, AKeyOfNoGroupWritesNothing) {
    T_CHART_LAYER_vProcessLayerChange(FCC("JL28"), TRUE);
    T_CHART_LAYER_vProcessLayerChange(FCC("SLAY"), FALSE);
    U32 m = 0;
    // The database starts without a mask, so a fetch that still fails shows that neither call
    // stored one.
    EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("SLAY"), &m));
}

// A second build of the same set with the same mask hands over the lists untouched.
TEST_F(ChartLayers, AnUnchangedSetIsBuiltOnce) {
    model(true);
    T_CHART_LAYER_vSetupDatabaseItems(TRUE);
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    // The pointer leads to the module's own array, which later builds fill again in place. It is
    // therefore fetched once and used for both writing the mark and checking it.
    U8* list = T_CHART_LAYERS_pu8GetGroupListPointer()[0];
    list[0] = 99;  // a mark a new build would overwrite
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    EXPECT_EQ(list[0], 99);
    T_CHART_LAYER_vProcessLayerChange(FCC("JL00"), TRUE);  // same bit, still a change
    T_CHART_LAYERS_vSetupLayers(GRP_CUSTOM);
    EXPECT_EQ(list[0], 1);
    list[0] = 99;
    T_CHART_LAYERS_vSetupLayers(GRP_BASIC);
    // The mask is unchanged here, so the new token alone has to cause this build.
    EXPECT_EQ(list[0], 5);
}

TEST_F(ChartLayers, TheCustomMenuOffersTwentySevenGroups) {
    tessix_test::RegistrationCapture c;
    c.addTab(Chart_Tab);
    H_DATABASE_bUpdateValueU32(FCC("SLAY"), 0xFFFFFFFFu & ~0x20000u, P_NORMAL);
    c.run([] {
        T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
        T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);  // once
    });
    std::vector<std::string> items;
    for (const std::string& line : c.lines()) {
        // A result of 0 from rfind with start 0 means that the line begins with this text, which
        // leaves out the "main" line.
        if (line.rfind("sub \"Custom Chart Layers\" ", 0) == 0) items.push_back(line);
    }
    ASSERT_EQ(items.size(), 27u);
    // One mail for the main entry and 27 for its items; a second registration would raise the
    // count.
    EXPECT_EQ(c.mails(CMD_ID_REGISTER_MENU_ITEM), 28u);
    const std::vector<std::string> all = c.lines();
    EXPECT_NE(std::find(all.begin(), all.end(), "main \"Chart\" \"Custom Chart Layers\" -"), all.end());
    EXPECT_EQ(c.detail("sub \"Custom Chart Layers\" \"Isolated Dangers\" JL00"), "2 0 1");
    EXPECT_EQ(c.detail("sub \"Custom Chart Layers\" \"Outdoor POI\" JL26"), "28 0 1");
    EXPECT_EQ(c.detail("sub \"Custom Chart Layers\" \"Outdoor POI\" JL27"), "");
    // Setting up the menu also applies the stored mask to the plotter: bit 16 is set and bit 17
    // was cleared above.
    EXPECT_TRUE(pl_AreCreekBedsOn());
    EXPECT_FALSE(pl_IsNatureOfSeabedOn());
    c.run([] {
        T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
        T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);  // only when up
    });
    for (const std::string& line : c.lines()) EXPECT_EQ(line.find("Custom Chart Layers"), std::string::npos) << line;
    EXPECT_EQ(c.mails(CMD_ID_UNREGISTER_MENU_ITEM), 29u);
}

TEST_F(ChartLayers, TheCustomSetAppliesByChartSelection) {
    tessix_test::TempDir root;
    setenv("TESSIX_ROOT", root.path().c_str(), 1);
    // Selection 0 goes by the slot type: {0, 2} does not need the custom set, while {4, 2} does
    // with the same type. Selection 2 needs it only with a vector card in. Slot type -5 is a real
    // negative value that gets written, as only -1 means missing.
    struct Case {
        S32 selection;  // -1: "SCSL" missing
        S32 slotType;   // "CSL0"; -1: missing
        bool vectorCard;
        bool needed;
    } cases[] = {
        {-1, -1, false, true}, {0, 0, false, true},  {0, 2, false, false}, {0, -5, true, true},
        {2, 0, false, false},  {2, 0, true, true},   {3, 0, true, true},   {6, 0, false, false},
        {1, 0, false, true},   {4, 2, false, true},  {7, 0, false, true},
    };
    U_CHART_CACHE_vInit();
    for (const Case& c : cases) {
        // The chart files of a card case stay on disk. The case {2, 0, false} follows one with a
        // card and counts as cardless because "CSD0" is gone from the fresh database.
        H_DATABASE_vInit();
        if (c.selection >= 0) H_DATABASE_bUpdateValueU32(FCC("SCSL"), (U32)c.selection, P_NORMAL);
        if (c.vectorCard) {
            H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, P_NORMAL);
            ASSERT_TRUE(tessix_test::writeCardChart(root.path(), 0, "EU001.BP2", {1}));
            ASSERT_TRUE(tessix_test::writeCardChart(root.path(), 0, "EU001.ZV1", {1}));
        }
        tessix_test::vRunAsTask(CHARTTASK, [] {
            static CHARTCONFIG2 list[U_CHART_CACHE_FILES];
            static MAPDIRECTORY2* maps[U_CHART_CACHE_FILES];
            U_CHART_CACHE_vCloseAllChartFiles();
            T_CHART_READB_nInitCharts(list, maps);
        });
        // Written after the scan, so that the slot type bears on the decision below and not on
        // which files the scan accepts.
        if (c.slotType != -1) H_DATABASE_bUpdateValueS32(FCC("CSL0"), c.slotType, P_NORMAL);
        EXPECT_EQ(T_CHART_LAYER_bIsCustomNeeded() != FALSE, c.needed)
            << c.selection << " " << c.slotType << " " << c.vectorCard;
    }
    U_CHART_CACHE_vInit();
    unsetenv("TESSIX_ROOT");
}

}  // namespace

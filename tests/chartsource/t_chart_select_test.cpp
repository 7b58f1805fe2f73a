// The chart-select windows: lake and layer entries by the number of lakes, cursor keys that move
// and wrap, the choices written to "CLMB", "CLMO" and "CLRO", the window geometry, and the task's
// start when another task holds its key.

#include "chartsource/t_chart_select.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/g_buffers.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"

namespace {

class ChartSelect : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U_CHART_GENERIC_vResetLayerLists();
        T_CHART_SELECT_vCleanUp();
        for (FOURCHARID k : {FCC("CLMB"), FCC("CLGB")}) H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
        for (FOURCHARID k : {FCC("CLMO"), FCC("CLRO"), FCC("CLGO"), FCC("CLGR")})
            H_DATABASE_bUpdateValueS32(k, -1, P_NORMAL);
        for (FOURCHARID k : {FCC("CLGB"), FCC("CLMB"), FCC("CLGO"), FCC("CLMO"), FCC("CLRO"), FCC("CLGR")}) feed(k);
        for (CS_LAYER_TYPE t : {Base, Overlay, OverlayR}) T_CHART_SELECT_vResetManual(t);
    }
    void TearDown() override {
        T_CHART_SELECT_vCleanUp();
        U_CHART_GENERIC_vResetLayerLists();
    }
    // Lakes of `layers[g]` layers each, named "Lake g".
    void lakes(const std::vector<U32>& layers, const std::string& firstName = "") {
        for (U32 g = 0; g < layers.size(); g++)
            for (U32 i = 0; i < layers[g]; i++) {
                LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
                const std::string name = g == 0 && !firstName.empty() ? firstName : "Lake " + std::to_string(g);
                U_CHART_GENERIC_bSetRecordText(r->cLakeName, name.c_str());
                U_CHART_GENERIC_bSetRecordText(r->cLayerType, ("L" + std::to_string(i)).c_str());
                U_CHART_GENERIC_bSetRecordText(r->cLayerDescriptor, ("Layer " + std::to_string(i)).c_str());
                r->u32Grouping = g;
                r->eCardType = TRESSET;
            }
        U_CHART_GENERIC_vSetLayerListLoaded((U32)layers.size());
    }
    // The task's own answer to a settings change it follows.
    static void feed(FOURCHARID key) {
        MESSAGE_NEW_DATA m{};
        m.Header.Cmd = CMD_ID_NEW_DATA;
        m.FourCharId = key;
        H_DATABASE_bFetch(m.FourCharId, &m.dbValue, &m.bValid);
        T_CHART_SELECT_vHandleMessage(&m.Header);
    }
    static void key(U32 bit, CURSOR_POSITION cursor = CURSOR_UP) {
        MSG_KEY_CHANGE k{};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = bit;
        k.state = KEY_DOWN;
        k.cursor = cursor;
        T_CHART_SELECT_vHandleMessage(&k.Header);
    }
    static void cursor(CURSOR_POSITION c) { key(16, c); }
    static S32 s32(FOURCHARID k) {
        S32 v = 99;
        H_DATABASE_bFetchS32(k, &v);
        return v;
    }
    static T_CHART_SELECT_VIEW view() { return T_CHART_SELECT_sView(); }
};

TEST_F(ChartSelect, OverlayOfASingleLakeOffersOffFirst) {
    lakes({2});
    T_CHART_SELECT_vSetupMenuOverlayMain();
    T_CHART_SELECT_VIEW v = view();
    EXPECT_TRUE(v.overlayUp);
    EXPECT_TRUE(T_CHART_SELECT_bIsLayerListUp());
    EXPECT_EQ(v.layers, (std::vector<S32>{-1, 0, 1}));
    EXPECT_EQ(v.layerNames[0], "OFF");
    EXPECT_EQ(v.maxLayers, 3u);
    EXPECT_EQ(v.layerRow, 0) << "the overlay is off";
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLMO")), 0);
    EXPECT_TRUE(T_CHART_SELECT_bIsManual(Overlay));
    cursor(CURSOR_NORTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLMO")), -1);
    EXPECT_TRUE(view().overlayUp) << "the window stays open";
    // A single lake: back closes everything.
    cursor(CURSOR_WEST);
    EXPECT_FALSE(T_CHART_SELECT_bIsLayerListUp());
    EXPECT_TRUE(view().lakes.empty());
}

TEST_F(ChartSelect, OverlayOfThreeLakesListsOffAndTheLakes) {
    lakes({1, 2, 3});
    H_DATABASE_bUpdateValueS32(FCC("CLMO"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CLGO"), 2, P_NORMAL);
    feed(FCC("CLMO"));
    feed(FCC("CLGO"));
    T_CHART_SELECT_vSetupMenuOverlayEskerrit();
    T_CHART_SELECT_VIEW v = view();
    EXPECT_EQ(v.lakes, (std::vector<std::string>{"OFF", "Lake 0", "Lake 1", "Lake 2"}));
    EXPECT_EQ(v.numGroups, 4u);
    EXPECT_EQ(v.maxLakes, 4u);
    EXPECT_EQ(v.lakeRow, 4) << "the lake of the main overlay";
    // The lake's layers, then a choice for the right-hand chart.
    cursor(CURSOR_EAST);
    v = view();
    EXPECT_EQ(v.layers, (std::vector<S32>{3, 4, 5}));
    cursor(CURSOR_SOUTH);
    key(512);
    EXPECT_EQ(s32(FCC("CLRO")), 4);
    EXPECT_EQ(s32(FCC("CLMO")), 3);
    EXPECT_TRUE(T_CHART_SELECT_bIsManual(OverlayR));
    // Back to the lakes, up to "OFF": cursor right turns the overlay off at once.
    cursor(CURSOR_WEST);
    EXPECT_TRUE(view().layers.empty());
    EXPECT_TRUE(T_CHART_SELECT_bIsLayerListUp());
    for (int i = 0; i < 3; i++) cursor(CURSOR_NORTH);
    EXPECT_EQ(view().lakeRow, 1);
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLRO")), -1);
    EXPECT_TRUE(view().layers.empty());
}

TEST_F(ChartSelect, LakeRowsWrap) {
    lakes({1, 1, 1, 1, 1});
    T_CHART_SELECT_vSetupMenuBase();
    EXPECT_EQ(view().lakeRow, 1);
    cursor(CURSOR_NORTH);
    EXPECT_EQ(view().lakeRow, 5);
    EXPECT_EQ(view().selectedGroup, 4);
    cursor(CURSOR_SOUTH);
    EXPECT_EQ(view().lakeRow, 1);
    // Into the layers of lake 1, which wrap from 0 to their last row and back.
    cursor(CURSOR_SOUTH);
    cursor(CURSOR_EAST);
    EXPECT_EQ(view().layers, (std::vector<S32>{1}));
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLMB")), 1);
    EXPECT_TRUE(T_CHART_SELECT_bIsManual(Base));
    key(8);  // the view key: back to the lakes
    EXPECT_TRUE(view().layers.empty());
    key(8);
    EXPECT_FALSE(T_CHART_SELECT_bIsLayerListUp());
}

TEST_F(ChartSelect, TwelveLayersShowTenRowsWithAFooter) {
    lakes({12});
    T_CHART_SELECT_vSetupMenuBase();
    T_CHART_SELECT_VIEW v = view();
    ASSERT_EQ(v.layers.size(), 12u);
    EXPECT_EQ(v.maxLayers, 10u);
    EXPECT_EQ(v.layerTop, 0);
    EXPECT_EQ(v.layerBottom, 9);
    cursor(CURSOR_NORTH);  // wraps to the last layer: the rows scroll
    v = view();
    EXPECT_EQ(v.layerRow, 11);
    EXPECT_EQ(v.layerTop, 2);
    EXPECT_EQ(v.layerBottom, 11);
    std::vector<U32> pixels(800 * 480 / 2 + 1);
    BITMAP bitmap;
    G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
    T_CHART_SELECT_vDrawMasterList(&bitmap, nullptr);
    size_t drawn = 0;
    for (U32 p : pixels) drawn += p != 0;
    EXPECT_GT(drawn, 0u);
}

TEST_F(ChartSelect, LakeWindowWidthFollowsTheNames) {
    ASSERT_TRUE(G_TRUETYPE_bInit());
    const std::string wide(31, 'W');
    ASSERT_GT(G_STRING_u32GetWidth(sans_bold_size17_font_def_ptr, wide.c_str()), 599u);
    const struct {
        std::string name;
        U32 width;
    } cases[] = {{"A", 176}, {wide, 176}, {"Mille Lacs and its long name", 0}};
    for (const auto& c : cases) {
        U_CHART_GENERIC_vResetLayerLists();
        lakes({1, 1}, c.name);
        T_CHART_SELECT_vSetupMenuBase();
        const U32 expected =
            c.width ? c.width : G_STRING_u32GetWidth(sans_bold_size17_font_def_ptr, c.name.c_str()) + 39;
        EXPECT_EQ(view().lakeWidth, expected) << c.name;
    }
}

TEST_F(ChartSelect, EmptyListShowsOnlyOff) {
    T_CHART_SELECT_vSetupMenuBase();
    EXPECT_EQ(view().layerNames, (std::vector<std::string>{"OFF"}));
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLMB")), 0) << "nothing to choose for the base";
    T_CHART_SELECT_vSetupMenuOverlayMain();
    EXPECT_EQ(view().layerNames, (std::vector<std::string>{"OFF"}));
    H_DATABASE_bUpdateValueS32(FCC("CLMO"), 2, P_NORMAL);
    cursor(CURSOR_EAST);
    EXPECT_EQ(s32(FCC("CLMO")), -1);
}

TEST_F(ChartSelect, MenuClosedClearsTheWindowFlags) {
    lakes({1, 1});
    T_CHART_SELECT_vSetupMenuBase();
    H_DATABASE_bUpdateValueU32(FCC("CMNU"), 0, P_NORMAL);
    feed(FCC("CMNU"));
    EXPECT_FALSE(T_CHART_SELECT_bIsLayerListUp());
}

// A card taken out while the window is open: the nav task empties the lists while the menu task
// builds and walks them and the view task draws them. Every list another task sees is whole, and
// none is walked while it is freed.
TEST_F(ChartSelect, ListsEmptiedWhileTheWindowIsUsedStayWhole) {
    lakes({2, 3, 1});
    // Each task takes its turn and lets the others in: the lock is not fair, and a loop that takes
    // it again at once could keep the others waiting for a long time under a sanitizer.
    std::thread nav([] {
        for (int i = 0; i < 200; i++) {
            T_CHART_SELECT_vCleanUp();
            std::this_thread::yield();
        }
    });
    std::thread draw([] {
        std::vector<U32> pixels(800 * 480 / 2 + 1);
        BITMAP bitmap;
        G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
        for (int i = 0; i < 100; i++) {
            T_CHART_SELECT_vDrawMasterList(&bitmap, nullptr);
            std::this_thread::yield();
        }
    });
    std::vector<size_t> seen;
    for (int i = 0; i < 200; i++) {
        if (i % 2)
            T_CHART_SELECT_vSetupMenuBase();
        else
            T_CHART_SELECT_vSetupMenuOverlayMain();
        for (CURSOR_POSITION c : {CURSOR_SOUTH, CURSOR_EAST, CURSOR_NORTH, CURSOR_WEST}) cursor(c);
        key(512);
        seen.push_back(view().lakes.size());
        std::this_thread::yield();
    }
    nav.join();
    draw.join();
    // The base window lists the three lakes, the overlay's "OFF" and the three.
    for (size_t n : seen) EXPECT_TRUE(n == 0 || n == 3 || n == 4) << n << " lakes";
}

using ChartSelectDeath = ChartSelect;

TEST_F(ChartSelectDeath, KeyHeldByAnotherTaskIsFatal) {
    H_DATABASE_bUpdateEverythingU32(FCC("TCSM"), 55, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    EXPECT_EXIT(T_CHART_SELECT_vMain(), ::testing::ExitedWithCode(10), "");
}

}  // namespace

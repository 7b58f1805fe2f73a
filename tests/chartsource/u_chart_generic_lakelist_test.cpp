// The lake list read from the lake cards' lake-list files, its queries, the zoom that shows a
// lake, the lake nearest the boat, and the object texts of the open lake chart.

#include "chartsource/u_chart_generic_lakelist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chart_calls_fake.h"
#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_priv.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "lakechart/u_vyd.h"
#include "runtime/h_database.h"

namespace {

using tessix_test::LakeLine;

// Drives the lake list from files to answers: a test writes lake-list files under a temporary
// root, appends layer records whose paths name those folders, loads the list and then queries it
// by index. The load goes through the records, so files and records have to be in place before it.
// The root, the layer list, the loaded lists and the source mode outlive a test, so TearDown
// resets them. ClosestLake writes no files: it compares record positions with a boat position in
// the database. ObjectTexts swaps the open chart's instance and reads texts from a double of the
// library.
class LakeList : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        U_CHART_GENERIC_vResetLayerLists();
        // List 0 answers in this mode; in the two other modes tried below its count is 0 even with
        // the list loaded.
        U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);
    }
    void TearDown() override {
        U_CHART_GENERIC_vResetLayerLists();
        // With the layer records gone this load has no folder to read, so the next test does not
        // inherit the lakes of this one.
        U_CHART_GENERIC_bLoadXQLakeList();
        U_CHART_GENERIC_vSetChartSourceMode(CSM_NORMAL);
        // Comes before the root is unset, so the slot looked at is the one in the temporary
        // folder, where fishing-spot cards are written to slot 1 only.
        U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0);  // no card: no fishing-spot list
        unsetenv("TESSIX_ROOT");
    }
    // A layer record of group `group` whose folder is `path` (a unit path ending in "/").
    void record(const std::string& path, U32 group, LK_MAP_CARD_TYPE type, const char* layer = "2D", double lat = 0,
                double lon = 0) {
        // Groups have to be added in ascending order: the loaded group count becomes this record's
        // group plus one on each call, so a lower group added last would shrink it. A failed
        // assertion returns from this helper only, not from the test that called it.
        LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
        ASSERT_NE(r, nullptr);
        U_CHART_GENERIC_bSetRecordPath(r, path.c_str());
        U_CHART_GENERIC_bSetRecordText(r->cLayerType, layer);
        r->u32Grouping = group;
        r->eCardType = type;
        r->dLat = lat;
        r->dLon = lon;
        U_CHART_GENERIC_vSetLayerListLoaded(group + 1);
    }
    void lakeFile(const std::string& path, const std::string& text) {
        // The path starts and ends with "/", so "/mnt/mmc0/" becomes the root followed by
        // "/mnt/mmc0/tkmark"; parents that do not exist yet are created along with it.
        const std::string folder = m_root.path() + path + "tkmark";
        std::filesystem::create_directories(folder);
        tessix_test::writeFile(folder + "/lakelist.txt", text);
    }
    // List number 0 is the lake-chart list, 1 the fishing-spot list. Queries that take both want
    // the record index first and the list number second.
    S32 lakes() { return U_CHART_GENERIC_nLakeListGetNumberOfRecords(0); }
    tessix_test::TempDir m_root;
};

// The marker at the end of a line decides the high-definition flag: "OV2" sets it although more
// text follows "OV", while lower-case "ov" and "STD" do not.
TEST_F(LakeList, LakeCardListsEveryLineAndMarksHighDefinitionLakes) {
    lakeFile("/mnt/mmc0/", tessix_test::lakeListText({{"Alpha Lake", "Wright", 45.1, -93.5, 8000, 1000, 250, "OV2"},
                                                     {"Beta", "Anoka", 45.2, -93.6, 0, 0, 0, "STD"},
                                                     {"Gamma", "Dakota", 45.3, -93.7, 100, 100, 12, "ov"}}));
    record("/mnt/mmc0/", 0, TARNMARK);
    ASSERT_TRUE(U_CHART_GENERIC_bLoadXQLakeList());
    ASSERT_EQ(lakes(), 3);
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(0, 0), "Alpha Lake");
    EXPECT_TRUE(U_CHART_GENERIC_bLakeListIsKelvra(0));
    EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsKelvra(1));
    EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsKelvra(2));
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_dLakeListGetLatitude(2), 45.3);
    EXPECT_DOUBLE_EQ(U_CHART_GENERIC_dLakeListGetLongitude(2), -93.7);
    // The row whose sizes and acres are all 0 gets its bare county and no acres text. Its "STD"
    // marker is not the cause, as an "STD" line with sizes gets the "County" suffix in
    // LinesAreSplitAtTabsAndCheckedWhole. Index 3 is one past the end and gives empty strings, not
    // null.
    const struct {
        U32 index;
        const char* info1;
        const char* info2;
    } info[] = {{0, "Wright County", "Kelvra Orvida, 250 Acres"}, {1, "Anoka", ""}, {2, "Dakota County", "12 Acres"},
                {3, "", ""}};
    for (const auto& c : info) {
        EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(c.index), c.info1) << c.index;
        EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(c.index), c.info2) << c.index;
    }
    // Past the end the name is null while both info texts are empty strings, so a caller has to
    // check the name before using it.
    EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsRecordValid(3, 0));
    EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetName(3, 0), nullptr);
}

TEST_F(LakeList, ZoomShowsTheWholeLake) {
    // Each lake differs in its extent, the two numbers after the position: one wide, one without a
    // size, one tall, and one whose width of 4000000000 exceeds the 2147483647 a signed 32-bit
    // integer holds.
    lakeFile("/mnt/mmc0/", tessix_test::lakeListText({{"Wide", "c", 45, -93, 8000, 1000, 1, ""},
                                                     {"None", "c", 45, -93, 0, 0, 1, ""},
                                                     {"Tall", "c", 45, -93, 10, 480000, 1, ""},
                                                     {"Huge", "c", 45, -93, 4000000000, 1, 1, ""}}));
    record("/mnt/mmc0/", 0, TARNMARK);
    U_CHART_GENERIC_bLoadXQLakeList();
    const S32 expected[] = {16, 8, 23, 34};
    for (U32 i = 0; i < 4; i++) {
        const S32 zoom = U_CHART_GENERIC_s32LakeListGetChartScale(i);
        if (i == 3)
            EXPECT_EQ(zoom, 31) << "a lake too wide for the integer gets the widest zoom";
        else
            EXPECT_EQ(zoom, expected[i]) << i;
    }
    // An index past the end gets 8, the same zoom as a lake without a size.
    EXPECT_EQ(U_CHART_GENERIC_s32LakeListGetChartScale(9), 8);
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    // In another source mode the answer is 0 and not the default 8, although the list itself is
    // still loaded.
    EXPECT_EQ(U_CHART_GENERIC_s32LakeListGetChartScale(0), 0);
}

TEST_F(LakeList, OtherChartSourcesGetNone) {
    lakeFile("/mnt/mmc0/", tessix_test::lakeListText({{"Alpha", "c", 45, -93, 1, 1, 5, "OV"}}));
    record("/mnt/mmc0/", 0, TARNMARK);
    U_CHART_GENERIC_bLoadXQLakeList();
    // Proves that the lake was loaded, so the zero counts below come from the mode and not from a
    // failed load.
    ASSERT_EQ(lakes(), 1);
    tessix_test::FishLake a, b;
    a.name = "Spot A", a.folder = "a";
    b.name = "Spot B", b.folder = "b";
    // The fishing-spot card goes into slot 1 while the lake list lies in slot 0, so each list has
    // its own source and neither answer can come from the other's file.
    tessix_test::writeFishCard(m_root.path() + "/mnt/mmc1", {a, b});
    ASSERT_TRUE(U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC1));
    for (CHART_SOURCE_MODE mode : {CSM_NORMAL, CSM_VOSSARTBASEMAP}) {
        U_CHART_GENERIC_vSetChartSourceMode(mode);
        EXPECT_EQ(lakes(), 0);
        EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsRecordValid(0, 0));
        EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetName(0, 0), nullptr);
        EXPECT_FALSE(U_CHART_GENERIC_bLakeListIsKelvra(0));
        EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(0), "");
        EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(0), "");
        EXPECT_EQ(U_CHART_GENERIC_dLakeListGetLatitude(0), 0.0);
        // The fishing-spot list answers in every mode.
        EXPECT_EQ(U_CHART_GENERIC_nLakeListGetNumberOfRecords(1), 2);
        EXPECT_TRUE(U_CHART_GENERIC_bLakeListIsRecordValid(1, 1));
        EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(1, 1), "Spot B");
        EXPECT_EQ(U_CHART_GENERIC_pcLakeListGetName(2, 1), nullptr);
    }
}

// A TRESSET record gives at most the first lake after the header line, and a group gives it once;
// a TARNMARK record gives every line. Group 0 yields "Alpha", its second folder adds nothing,
// groups 1 to 3 yield nothing, and the card in group 4 adds both of its lakes.
TEST_F(LakeList, CustomChartLayersGiveTheirSecondLineOnceAGroup) {
    lakeFile("/mnt/mmc0/A/", tessix_test::lakeListText({{"Alpha", "c", 45, -93, 1, 1, 5, ""},
                                                       {"Ignored", "c", 45, -93, 1, 1, 5, ""}}));
    lakeFile("/mnt/mmc0/A/BT/", tessix_test::lakeListText({{"Alpha again", "c", 45, -93, 1, 1, 5, ""}}));
    lakeFile("/mnt/mmc0/C/", "header only\r\n");
    // The line has numbers but no tab to end the name, so it is no lake and group 3 stays without
    // one.
    lakeFile("/mnt/mmc0/D/", "header\r\nno tabs at all 1 2 3\r\n");
    lakeFile("/mnt/mmc1/", tessix_test::lakeListText({{"Card lake 1", "c", 45, -93, 1, 1, 5, ""},
                                                     {"Card lake 2", "c", 45, -93, 1, 1, 5, ""}}));
    record("/mnt/mmc0/A/", 0, TRESSET);
    record("/mnt/mmc0/A/BT/", 0, TRESSET);
    record("/mnt/mmc0/B/", 1, TRESSET);  // no file
    record("/mnt/mmc0/C/", 2, TRESSET);
    record("/mnt/mmc0/D/", 3, TRESSET);
    record("/mnt/mmc1/", 4, TARNMARK);
    U_CHART_GENERIC_bLoadXQLakeList();
    std::vector<std::string> names;
    for (S32 i = 0; i < lakes(); i++) names.push_back(U_CHART_GENERIC_pcLakeListGetName((U32)i, 0));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Card lake 1", "Card lake 2"}));
}

TEST_F(LakeList, LinesAreSplitAtTabsAndCheckedWhole) {
    const std::string longName(64, 'n');
    // Eight lines follow the header and three survive. Refused are a name of 64 characters, a line
    // without tabs, a negative size, a latitude that is no number, and a line that ends before its
    // sizes are complete. A missing marker is accepted, and so are spaces instead of tabs between
    // the numbers.
    lakeFile("/mnt/mmc0/", "Name\tCounty\r\n"
                           "Two Words\tSt. Louis\t 46.5  -92.1 300 200 77 OV\r\n"
                           "Spaces in\t county name \t46.5\t-92.1\t1\t2\t3\tSTD\r\n" +
                               longName + "\tc\t1 2 3 4 5 x\r\n"
                                          "NoTab 46 -92 1 2 3\r\n"
                                          "Neg\tc\t46 -92 -1 2 3 x\r\n"
                                          "Nan\tc\tnan -92 1 2 3 x\r\n"
                                          "Short\tc\t46 -92 1\r\n"
                                          "NoMarker\tc\t46 -92 1 2 3\r\n");
    record("/mnt/mmc0/", 0, TARNMARK);
    U_CHART_GENERIC_bLoadXQLakeList();
    ASSERT_EQ(lakes(), 3);
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(0, 0), "Two Words");
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(0), "St. Louis County");
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo2(0), "Kelvra Orvida, 77 Acres");
    // The space before the county name is dropped but the one behind it stays, hence two spaces
    // before "County".
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetInfo1(1), "county name  County");
    // Refused lines leave no gap: the last line of the file becomes index 2.
    EXPECT_STREQ(U_CHART_GENERIC_pcLakeListGetName(2, 0), "NoMarker");
}

TEST_F(LakeList, LongListStopsAtThePoolBlock) {
    // Ten lines more than the list can hold, so the limit is met inside the first file and the
    // second card finds no room either.
    std::vector<LakeLine> many(U_CHART_GENERIC_MAX_LAKES + 10, LakeLine{"L", "c", 45, -93, 1, 1, 1, ""});
    lakeFile("/mnt/mmc0/", tessix_test::lakeListText(many));
    lakeFile("/mnt/mmc1/", tessix_test::lakeListText({{"Later", "c", 45, -93, 1, 1, 1, ""}}));
    record("/mnt/mmc0/", 0, TARNMARK);
    record("/mnt/mmc1/", 1, TARNMARK);
    U_CHART_GENERIC_bLoadXQLakeList();
    EXPECT_EQ(lakes(), (S32)U_CHART_GENERIC_MAX_LAKES);
}

class ClosestLake : public LakeList {
protected:
    void boat(double lat, double lon) {
        // The database keeps the boat in projected metres, not degrees: y goes to the latitude key
        // and x to the longitude key. If the conversion fails, the assertion leaves before either
        // key is written.
        const POSITION p = {lat, lon};
        POINT mm;
        ASSERT_TRUE(NV_bSucceeded(nv_DegrToMeter(&p, &mm)));
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), mm.y, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), mm.x, P_NORMAL);
    }
    std::pair<U32, S32> closest() {
        // Both outputs start at 99, a value no case expects, so an output that the call leaves
        // unwritten shows up as a failure.
        U32 base = 99;
        S32 overlay = 99;
        U_CHART_GENERIC_vFindClosestLake(&base, &overlay);
        return {base, overlay};
    }
};

TEST_F(ClosestLake, NearestGroupWithItsAerialLayerAsBase) {
    // Base 0 with overlay -1 is also the answer without a boat position and for a nearest group 0
    // without an aerial layer, so it does not tell these cases apart.
    EXPECT_EQ(closest(), (std::pair<U32, S32>{0, -1})) << "empty list";
    record("/mnt/mmc0/A/", 0, TRESSET, "2D", 45.0, -93.0);
    record("/mnt/mmc0/A/BT/", 0, TRESSET, "BT", 45.0, -93.0);
    record("/mnt/mmc0/B/", 1, TRESSET, "2D", 46.0, -94.0);
    record("/mnt/mmc0/B/AER/", 1, TRESSET, "AER", 46.0, -94.0);
    record("/mnt/mmc0/B/AER2010/", 1, TRESSET, "AER2010", 46.0, -94.0);
    record("/mnt/mmc1/", 2, TARNMARK, "2D", 46.0, -94.0);
    EXPECT_EQ(closest(), (std::pair<U32, S32>{0, -1})) << "no boat position";
    boat(46.01, -94.0);
    // Group 1 holds records 2 to 4. Its "AER2010" record 4 becomes the base, ahead of the plain
    // "AER" record 3, and its "2D" record 2 becomes the overlay. Record 5 lies at the same
    // position in group 2, but the earlier group wins the tie.
    EXPECT_EQ(closest(), (std::pair<U32, S32>{4, 2}));
    boat(45.01, -93.0);
    // Group 0 has a "BT" layer but no aerial one, so its first record is the base and nothing is
    // laid over it.
    EXPECT_EQ(closest(), (std::pair<U32, S32>{0, -1}));
}

class ObjectTexts : public LakeList {
protected:
    void SetUp() override {
        LakeList::SetUp();
        U_CHART_GENERIC_ChartInstance_Tarnmark& t = s_ChartInstance_Tarnmark;
        // The whole instance is copied before a field is changed; TearDown writes it back, because
        // the global would otherwise keep pointers into a fixture that is being destroyed.
        m_saved = t;
        t.pXQInstance = reinterpret_cast<ClInstanceHandle>(&m_instance);
        t.pcChartInfoBuf = m_buffer;
        t.nChartInfoBufLen = 512;
    }
    void TearDown() override {
        s_ChartInstance_Tarnmark = m_saved;
        chart_fake::l::objectTexts.clear();
        LakeList::TearDown();
    }
    // Each text is copied into a string before the next call, as the returned pointer may refer to
    // a buffer that the enumeration uses again.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        while (const char* l = U_CHART_GENERIC_pcEnumChartInfoNext()) out.push_back(l);
        return out;
    }
    U_CHART_GENERIC_ChartInstance_Tarnmark m_saved;
    char m_instance[16] = {};
    char m_buffer[513] = {};
    chart_fake::Use m_use;
};

TEST_F(ObjectTexts, TextsAreSplitAtTabsAndLineFeeds) {
    chart_fake::l::objectTexts = {"Buoy\r\tRed", "Whole text", "a\nb\r\n", std::string(600, 'x')};
    ASSERT_TRUE(U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0));
    const std::vector<std::string> got = lines();
    // A carriage return before a separator is dropped, a line feed at the end makes no empty
    // entry, and 600 characters are cut to 510 in the buffer of length 512.
    EXPECT_EQ(got, (std::vector<std::string>{"Buoy", "Red", "Whole text", "a", "b", std::string(510, 'x')}));
    U_CHART_GENERIC_pcEnumChartInfoEnd();
    EXPECT_EQ(chart_fake::named("ClEndEnumObjectsText").size(), 1u);
    // Scales without a usable map scale of the view, then with one.
    for (S32 icpm : {0, -5}) {
        H_DATABASE_bUpdateValueS32(FCC("ICPM"), icpm, P_NORMAL);
        U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0);
    }
    // (1024 / k) x 26214400 / ICPM and (1024 / k) x 1048576 / ICPM, k the Mercator stretch at the equator.
    const double k = U_NAV_u16ScalingMMPerKm(0);
    // 1 << 20 is 1048576, so the two quotients become 25 and 1, which leaves 25 x 1024 / k and
    // 1024 / k as the expected arguments. Without a positive value the pair 20 and 0 is passed
    // instead.
    H_DATABASE_bUpdateValueS32(FCC("ICPM"), 1 << 20, P_NORMAL);
    U_CHART_GENERIC_bEnumChartInfoBegin(0.0, 0.0);
    EXPECT_EQ(chart_fake::named("ClBeginEnumObjectsText"),
              (std::vector<std::string>{"ClBeginEnumObjectsText(45,-93,20,0)", "ClBeginEnumObjectsText(45,-93,20,0)",
                                        "ClBeginEnumObjectsText(45,-93,20,0)",
                                        "ClBeginEnumObjectsText(0,0," + chart_fake::arg(25.0 * 1024 / k) + "," +
                                            chart_fake::arg(1024.0 / k) + ")"}));
}

TEST_F(ObjectTexts, NoEnumerationOutsideTheLakeChart) {
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    EXPECT_FALSE(U_CHART_GENERIC_bEnumChartInfoBegin(45.0, -93.0));
    EXPECT_EQ(U_CHART_GENERIC_pcEnumChartInfoNext(), nullptr);
    EXPECT_EQ(U_CHART_GENERIC_vQMKPilotInit(45, -93, 10, 2.0, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    // The fixture has set an instance handle, so it is the source mode alone that keeps these
    // three calls from reaching the library.
    EXPECT_TRUE(chart_fake::calls.empty());
}

}  // namespace

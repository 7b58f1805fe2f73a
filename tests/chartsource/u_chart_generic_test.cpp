// The chart-source switch (modes, opens and closes, the render dispatcher, the point-of-sale demo,
// the card names) and the engine render driver with its query wrappers, against recording doubles
// of the engine's C interface and the lake-chart library.

#include "chartsource/u_chart_generic.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "chart_calls_fake.h"
#include "chartsource/u_chart_generic_priv.h"
#include "charttask/t_chart.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "base/u_nav.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/u_convert.h"
#include "storage/t_mmc.h"
#include "view/t_keyboard_pos.h"

namespace {

using namespace chart_fake::keys;
using chart_fake::calls;
using chart_fake::named;

// Module state lives for the process: each test starts from the start-up state.
TESSIX_PROCESS_PER_TEST(ChartSwitch);
TESSIX_PROCESS_PER_TEST(EngineDriver);

// Metres per pixel of the test views (4096 pixels per 2^20 Mercator metres) on the equator.
std::string equatorScale(double factor = 1048576.0) {
    // With the default factor of 2^20 the last two terms reduce to 256, so the result is 262144
    // divided by the scaling at latitude 0. A factor of 26214400, as the query test passes, is 25
    // times 2^20 and so gives the length of 25 pixels. The value goes through the fake's own
    // formatter, so that it can be compared with the recorded call text.
    return chart_fake::arg(1024.0 / U_NAV_u16ScalingMMPerKm(0) * factor / 4096.0);
}

// The reference to a five-character array admits just four-letter keys with their terminator; a
// key of another length does not compile.
bool fetchU32(const char (&k)[5], U32* v) {
    return H_DATABASE_bFetchU32(FCC(k), v) != FALSE;
}

// Common ground for both suites: a temporary directory stands in for the unit's file system, a 64
// by 48 bitmap receives the picture, and a view centred on the origin is the default. Tests change
// m_bm and m_nvi in place before they render.
class ChartSourceTest : public ::testing::Test {
protected:
    // The runtime comes up first and the root is set before a test touches a card path. Both the
    // environment variable and the fake's root must name the same directory, since the tests build
    // their files under m_root.
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        chart_fake::root = m_root.path();
        U_CHART_GENERIC_vResetLayerLists();
        // 64 * 48 / 2 is 1536 words of 32 bits, or 6144 bytes: two bytes for each of the 3072
        // pixels.
        m_bitmap.resize(64 * 48 / 2);
        m_bm = BITMAP{};
        m_bm.pBuffer = m_bitmap.data();
        m_bm.pixels_wide = m_bm.pixels_wide_full_screen = 64;
        m_bm.pixels_high = m_bm.pixels_high_full_screen = 48;
        // The buffer width equals the visible width here. The driver refuses a bitmap where the
        // two differ, so a test that changes one of them alone gets no engine render.
        m_bm.__u32PixelWidthOfBuffer = 64;
        m_bm.__u32PixelHeightOfBuffer = 48;
        m_nvi = NAV_VIEW_INFO{};
        m_nvi.pBitmap = &m_bm;
        m_nvi.nPixelsPerMMM = 1 << 12;
    }
    // The root must not outlive the fixture, because the temporary directory belongs to m_root.
    void TearDown() override {
        unsetenv("TESSIX_ROOT");
        chart_fake::root.clear();
    }
    // Makes each level of a path below the root in turn: "/mnt/mmc0/lake0" gives "/mnt", then
    // "/mnt/mmc0", then the whole. The path must start with a slash, as it is appended straight to
    // the root and the search begins at index 1 to step over that slash.
    void mkdirs(const std::string& unit) {
        std::string p = m_root.path();
        size_t from = 1;
        while (from <= unit.size()) {
            size_t slash = unit.find('/', from);
            if (slash == std::string::npos) slash = unit.size();
            p = m_root.path() + unit.substr(0, slash);
            // The result is ignored on purpose of reuse: two paths share their upper levels, and a
            // level that exists already just makes mkdir fail without harm.
            mkdir(p.c_str(), 0755);
            from = slash + 1;
        }
    }
    // A layer list whose record 0 has its lake-chart folder on the card in slot 0.
    void lakeRecords(U32 n) {
        // Record i gets the folder lake<i>, so the path in a recorded ClCreateInstance call tells
        // which record an open has picked.
        for (U32 i = 0; i < n; i++) {
            LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
            const std::string path = "/mnt/mmc0/lake" + std::to_string(i) + "/";
            U_CHART_GENERIC_bSetRecordPath(r, path.c_str());
            mkdirs(path + "tkmark");
            U_CHART_GENERIC_vSetCacheID(i, 0);
        }
        // The list is marked loaded after its records are complete, with their paths, folders and
        // cache numbers in place.
        U_CHART_GENERIC_vSetLayerListLoaded(1);
    }
    // Reads the published mode, which is separate from the mode held in the module. The start
    // value 99 matches none of the values the tests compare with, so a fetch that finds nothing
    // and leaves m alone shows up as a mismatch.
    U32 mode() {
        U32 m = 99;
        fetchU32("IPCS", &m);
        return m;
    }
    tessix_test::TempDir m_root;
    std::vector<U32> m_bitmap;
    BITMAP m_bm;
    NAV_VIEW_INFO m_nvi;
    chart_fake::Use m_fake;
};

class ChartSwitch : public ChartSourceTest {};

// Checks the held mode and the published one side by side, since a close or an open may change one
// and leave the other. The numbers seen here are 0 for the kit and 4 for the engine mode.
TEST_F(ChartSwitch, ModesFollowOpensAndCloses) {
    // Start-up: the engine mode, not yet published.
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartVossart());
    U32 unused = 0;
    EXPECT_FALSE(fetchU32("IPCS", &unused));

    U_CHART_GENERIC_vSetChartSourceZadavezor();
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartZadavezor());
    EXPECT_EQ(mode(), 0u);
    // Closing the kit changes nothing and publishes nothing.
    putU32("IPCS", 77);
    // The 77 planted just before is no mode at all; it survives if the close writes nothing,
    // whereas a republished 0 would replace it.
    U_CHART_GENERIC_vChartCardClose();
    EXPECT_EQ(U_CHART_GENERIC_eGetChartSourceMode(), CSM_NORMAL);
    EXPECT_EQ(mode(), 77u);
    // An engine open without an engine map leaves the kit and republishes it.
    U_CHART_GENERIC_vChartCardOpenVossart(0, 1024, 768, FALSE);
    // The 77 is gone, which proves a write took place although the mode itself did not change.
    EXPECT_EQ(mode(), 0u);
    // A lake open of no record: no memory carved, the mode the close left.
    const U32 left = T_CHART_u32ChartMemoryLeft();
    // The memory left is taken before this call and compared after it, so even a small allocation
    // that was made and then abandoned would be noticed.
    U_CHART_GENERIC_vChartCardOpen(-1, 1024, 768);
    EXPECT_EQ(mode(), 0u);
    EXPECT_EQ(T_CHART_u32ChartMemoryLeft(), left);
    EXPECT_TRUE(named("ClSetHeap").empty());

    // From each of these modes a close ends in the engine mode and publishes 4. Just the last one
    // had the engine as its source, so that is the one case where the engine's own close is
    // called.
    for (CHART_SOURCE_MODE m : {CSM_OTHER_KIT, CSM_TEST, CSM_UNKNOWN, CSM_VOSSARTBASEMAP}) {
        U_CHART_GENERIC_vSetChartSourceMode(m);
        // Dropping the recorded calls here keeps the count below to this one close.
        calls.clear();
        U_CHART_GENERIC_vChartCardClose();
        EXPECT_EQ(U_CHART_GENERIC_eGetChartSourceMode(), CSM_VOSSARTBASEMAP) << m;
        EXPECT_EQ(mode(), 4u) << m;
        EXPECT_EQ(named("vCloseJubChart").size(), m == CSM_VOSSARTBASEMAP ? 1u : 0u) << m;
    }
    // With an engine map the engine opens and rebuilds its map set at the next render.
    s_bHasInternalBasemap = true;
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    U_CHART_GENERIC_vChartCardOpenVossart(0, 1024, 768, FALSE);
    EXPECT_EQ(mode(), 4u);
    // The open only raises this flag; the map set itself is built by a later render.
    EXPECT_TRUE(bAddMapData.load());
}

// The table shows the rule for the scale key: 8 is raised to 9, 9 stays 9, and a missing key is
// not created, so the local start value of -1 remains.
TEST_F(ChartSwitch, LakeOpenCarvesItsBuffersAndBumpsTheScale) {
    lakeRecords(2);
    struct {
        bool set;
        bool valid;
        S32 scale;
        S32 after;
    } cases[] = {{true, true, 8, 9}, {true, true, 9, 9}, {false, false, 0, -1}};
    for (const auto& c : cases) {
        // Each round opens again, so the chart memory is given back and the database emptied
        // first. Without the second step the last case would still find the scale of the case
        // before it.
        T_CHART_vFreeAll();
        H_DATABASE_vInit();
        if (c.set) putS32("SNCS", c.scale);
        calls.clear();
        // Index 1 of the two records is opened, not index 0, so the path lake1 expected below
        // shows that the argument selects the record.
        U_CHART_GENERIC_vChartCardOpen(1, 64, 48);
        EXPECT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
        EXPECT_EQ(mode(), 1u);
        S32 scale = -1;
        H_DATABASE_bFetchS32(FCC("SNCS"), &scale);
        EXPECT_EQ(scale, c.after) << c.scale;
        // 64 * 48 is 3072 pixels, times 7 makes 21504. The comparison with a list of one entry
        // also fails if the heap is set twice.
        EXPECT_EQ(named("ClSetHeap"), std::vector<std::string>{"ClSetHeap(21504)"});  // 7 bytes a pixel
        EXPECT_EQ(named("ClCreateInstance"), std::vector<std::string>{"ClCreateInstance(/mnt/mmc0/lake1/)"});
        EXPECT_STREQ(s_ChartPath, "0AB");
        ASSERT_NE(s_ChartInstance_Tarnmark.pcChartInfoBuf, nullptr);
        EXPECT_EQ(s_ChartInstance_Tarnmark.nChartInfoBufLen, 512u);
        // The close has to undo what the open built: the instance is destroyed once, its pointer
        // and the path are cleared, and the engine mode is published.
        U_CHART_GENERIC_vChartCardClose();
        EXPECT_EQ(mode(), 4u);
        EXPECT_EQ(s_ChartInstance_Tarnmark.pXQInstance, nullptr);
        EXPECT_EQ(named("ClDestroyInstance").size(), 1u);
        EXPECT_EQ(s_ChartPath[0], 0);
    }
}

// Creation fails after the heap was handed over, so the open must release the heap and forget its
// pointer; a pointer left behind could be taken for usable buffers by a later open.
TEST_F(ChartSwitch, LakeOpenThatFailsForgetsItsBuffers) {
    lakeRecords(1);
    chart_fake::createFails = true;
    U_CHART_GENERIC_vChartCardOpen(0, 64, 48);
    // The switch is put back before the second open, so that its failure comes from the record and
    // not from the fake.
    chart_fake::createFails = false;
    EXPECT_EQ(mode(), 4u);
    EXPECT_EQ(named("ClReleaseHeap").size(), 1u);
    EXPECT_EQ(s_ChartInstance_Tarnmark.pucXQHeap, nullptr);
    // A record whose folder is missing opens nothing.
    U_CHART_GENERIC_vChartCardOpen(3, 64, 48);
    EXPECT_EQ(mode(), 4u);
}

// Opens at 32 by 24 and then at 64 by 48 with no close between, which leaves the smaller buffers
// in the instance. Four times the pixels would overrun them if they were used again.
TEST_F(ChartSwitch, LargerMapNeverReusesSmallerBuffers) {
    lakeRecords(1);
    U_CHART_GENERIC_vChartCardOpen(0, 32, 24);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
    const U8* small = s_ChartInstance_Tarnmark.clBitmap.pData;
    // Switching to the kit closes nothing: the next open finds the buffers still there.
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    // Taken after the first open, so the difference below is the cost of the second one alone.
    const U32 left = T_CHART_u32ChartMemoryLeft();
    U_CHART_GENERIC_vChartCardOpen(0, 64, 48);
    ASSERT_TRUE(U_CHART_GENERIC_bIsChartTarnmark());
    EXPECT_NE(s_ChartInstance_Tarnmark.clBitmap.pData, small);
    // The sum is 21504 + 3072 = 24576 bytes, the full price of the larger map. The 6144 bytes of
    // the smaller one, 768 pixels at 8 bytes, are not credited back by the second open.
    EXPECT_EQ(left - T_CHART_u32ChartMemoryLeft(), 64u * 48u * 7u + 64u * 48u);
    // One that the chart memory cannot hold is refused, not a reset of the unit.
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    // At the same 8 bytes a pixel this map would need 33554432 bytes. The refusal leaves the kit
    // mode as it was, hence the 0 below.
    U_CHART_GENERIC_vChartCardOpen(0, 2048, 2048);
    EXPECT_EQ(mode(), 0u);
}

// Three results are told apart: 0x80000000 when a render or a demo request goes out, 0x8100 when
// the chosen source has nothing to draw with, and 0 when the engine driver has no map. The
// percentage shows which branch ran, as the demo sets it to 100 and the others here leave it
// alone.
TEST_F(ChartSwitch, RenderDispatchFollowsModeAndPointOfSale) {
    S32 pct = 5;
    // Kit and no-source modes: 0x8100, percentage untouched.
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x8100u);
    EXPECT_EQ(pct, 5);
    U_CHART_GENERIC_vSetChartSourceMode(CSM_TARNMARK);  // no instance
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x8100u);
    // Engine mode without a map: the driver's 0.
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0u);
    EXPECT_EQ(pct, 5);

    // Point of sale with "IPCG" true: the demo image from the card task, whatever the mode.
    putU32("CCST", 6);
    U_CHART_GENERIC_vSetPOSMode(TRUE);
    EXPECT_TRUE(U_CHART_GENERIC_bIsPOSMode());
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x8100u);  // no card task
    EXPECT_EQ(pct, 100);
    // This gives the sender a mailbox to post to; the request of the previous call had no receiver
    // and so ended in 0x8100.
    putU32("TMMC", M_MMC);
    // Set back to 0, because the 100 left by the previous call would satisfy the check below by
    // itself.
    pct = 0;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x80000000u);
    EXPECT_EQ(pct, 100);
    // The request waits in the mailbox until the test fetches it, which takes the place of the
    // card task. It is checked for null before the cast, as the next lines read through it.
    MsgHeader* msg = L_MBOX_Receive(M_MMC);
    ASSERT_NE(msg, nullptr);
    const auto* m = reinterpret_cast<MSG_LOAD_TARNMARK_IMAGE*>(msg);
    EXPECT_EQ(m->header.Cmd, CMD_ID_LOAD_TARNMARK_IMAGE);
    // The message carries the pointer to the caller's bitmap, so the bitmap must stay alive until
    // the receiver has finished with it.
    EXPECT_EQ(m->pBitmap, &m_bm);
    // The receiver disposes of the mail, and m points into the same block, so this comes after the
    // last read.
    H_MEMORY_vDumpMail(msg);
    // "IPCG" false: the normal dispatch.
    U_CHART_GENERIC_vSetPOSMode(FALSE);
    pct = 5;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0u);
    EXPECT_EQ(pct, 5);
    // Outside the point-of-sale state the flag is written false.
    putU32("CCST", 3);
    U_CHART_GENERIC_vSetPOSMode(TRUE);
    // Starts as TRUE so that the FALSE checked below must come from the database.
    BOOLEAN flag = TRUE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("IPCG"), &flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(U_CHART_GENERIC_bIsPOSMode());
}

// The slot's type key decides where the name comes from. Type 0 gives an empty name and 3 a fixed
// one; 4 takes the sixth line of the minfo file, or the library's name if there is no such file; 5
// and 6 add "-L" and "+" to the library's name. Names are cut to 13 characters:
// "TwentyCharacterName" becomes "TwentyCharact".
TEST_F(ChartSwitch, CardNames) {
    mkdirs("/mnt/mmc0/Tkmark");
    mkdirs("/mnt/mmc1/Tkmark");
    std::string setup(24, '\0');
    // These two letters are the same as the prefix of NWminfo.txt below; the two must be changed
    // together.
    setup[8] = 'N';
    setup[9] = 'W';
    ASSERT_TRUE(tessix_test::writeFile(m_root.path() + "/mnt/mmc0/Tkmark/setup.bin", setup));
    ASSERT_TRUE(tessix_test::writeFile(m_root.path() + "/mnt/mmc1/Tkmark/setup.bin", setup));
    struct {
        S32 type;
        const char* minfo;  // none: no minfo.txt
        const char* library;
        const char* name;
    } cases[] = {
        {0, nullptr, "Lib", ""},
        {3, nullptr, "Lib", "Tresset"},
        {4, "1\n2\n3\n4\n5\nTwentyCharacterName\n", "Lib", "TwentyCharact"},
        {4, "1\n2\n3\n4\n5\nShort\n", "Lib", "Short"},
        {6, nullptr, "Lakes North", "Lakes North+"},
        {5, nullptr, "Lakes North", "Lakes North-L"},
        {5, nullptr, "", ""},
        {4, nullptr, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLM"},
    };
    for (const auto& c : cases) {
        putS32("CSL1", c.type);
        const std::string minfo = m_root.path() + "/mnt/mmc1/Tkmark/NWminfo.txt";
        // The file is written or removed for each row, otherwise a name from an earlier row would
        // hide the library's name in a later one.
        if (c.minfo)
            ASSERT_TRUE(tessix_test::writeFile(minfo, c.minfo));
        else
            unlink(minfo.c_str());
        chart_fake::cardName = c.library;
        EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(1), c.name) << c.type << " " << (c.minfo ? c.minfo : "");
    }
    // A slot beyond the two cards answers null, which differs from the empty string of a known
    // slot without a name, so a caller has to test for it.
    EXPECT_EQ(U_CHART_GENERIC_pcChartCardName(2), nullptr);
    // Slot 0 gets type 0 and counts as not valid. Slot 1 is valid because the last row of the
    // table left its type at 4.
    putS32("CSL0", 0);
    EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(0));
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid(1));
}

// Starts each test with the engine open and its map set still to be built, so the first render of
// a test records the set-up calls as well.
class EngineDriver : public ChartSourceTest {
protected:
    void SetUp() override {
        ChartSourceTest::SetUp();
        // The flag has to be set before the open, since an engine open without an internal map
        // does not enter the engine mode.
        s_bHasInternalBasemap = true;
        U_CHART_GENERIC_vChartCardOpenVossart(0, 1024, 768, FALSE);
    }
    // Renders once and returns a copy of just the calls of that render, so a later pass cannot
    // change what a test holds. The percentage is a local copy too; 37 stands for a picture
    // already begun.
    std::vector<std::string> pass(bool right = false, S32 pct = 37) {
        calls.clear();
        EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, right ? TRUE : FALSE, &pct), 0x80000000u);
        return calls;
    }
    // Finds the first call of exactly this name. The added parenthesis keeps "vSetDepthHighlight"
    // from matching "vSetDepthHighlight1(1)". An empty string means there was no such call, which
    // some tests expect.
    static std::string line(const std::vector<std::string>& all, const std::string& name) {
        for (const std::string& l : all)
            if (l.rfind(name + "(", 0) == 0) return l;
        return "";
    }
};

// Pins the whole sequence of a plain pass. With just the two units set, the other values are the
// defaults used when a key is absent, such as nan for the two contours and 0.9144 metres, or 3
// feet, for the contour interval. The view and the render come after the settings.
TEST_F(EngineDriver, SettingsGoToTheEngineInItsOrderWithTheirDefaults) {
    U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, nullptr);  // the map set, once
    putU32("SUDP", U_METRES);
    putU32("SUSP", U_KPH);
    const std::vector<std::string> expected = {
        "vSetNightMode(0)", "vSetTextSize(0)", "vSetIconSize(0)", "vSetWaterLevelOffset(0)", "vSetDepthUnit(1)",
        "vSetSpeedUnit(1)", "vSetDepthHighlight(1)",
        "vSetDepthHighlight1(1)", "vSetDepthHighlight1Color(-1)", "vSetDepthHighlight1MinRange(0)",
        "vSetDepthHighlight1MaxRange(10)",
        "vSetDepthHighlight2(1)", "vSetDepthHighlight2Color(-1)", "vSetDepthHighlight2MinRange(0)",
        "vSetDepthHighlight2MaxRange(10)",
        "vSetDepthHighlight3(1)", "vSetDepthHighlight3Color(-1)", "vSetDepthHighlight3MinRange(0)",
        "vSetDepthHighlight3MaxRange(10)",
        "vSetDepthHighlight4(1)", "vSetDepthHighlight4Color(-1)", "vSetDepthHighlight4MinRange(0)",
        "vSetDepthHighlight4MaxRange(10)",
        "vSetShallowWaterHighlight(1)", "vSetShallowWaterDepth(10)", "vSetShallowWaterColor(-1)",
        "vSetDepthShading(1)", "vSetDepthShadingColor(0)", "vSetDepthShadingColorBlue(20)",
        "vSetDepthShadingMinRange(0)", "vSetDepthShadingMaxRange(10)", "vSetContourLines(1)",
        "vSetContourLinesFilter(1)", "vSetContourLinesMinRange(0)", "vSetContourLinesMaxRange(10)",
        "vSetContourLinesColor(0)", "vSetContourLinesInterval(0.9144)", "vSetDisplayNavAid(1)",
        "vSetDisplayNavAidLabel(1)", "vSetDisplayAncorage(1)", "vSetDisplayCautionAndRouting(1)",
        "vSetDisplayNaturalObject(1)", "vSetDisplayTideCurrent(1)", "vSetDisplaySpotSoundings(1)",
        "vSetVossartSoundingFilter(0)", "vSetDisplayLightSectors(1)", "vSetDisplayLightSectorText(1)",
        "vSetDisplayOilGasArea(1)", "vSetDisplayWreck(1)", "vSetDisplayRock(1)", "vSetVossartRockFilter(0)",
        "vSetDisplayObstruction(1)", "vSetDisplayNaturalWaterFeature(1)", "vSetDisplayFishingObject(1)",
        "vSetDisplayNatureOfSeabed(1)", "vSetDisplayPorts(1)", "vSetDisplayShoreLine(1)", "vSetDisplayRoads(1)",
        "vSetDisplayPointsOfInterest(1)", "vSetDisplayPointsOfInterestLabels(1)",
        "vSetDisplayNaturalLandFeature(1)", "vSetFishingDataSource(1)", "vSetNavigationDataSource(1)",
        "vSetHDBoundaries(1)", "vSetSafeDepth(0)", "vSetShallowContour(nan)", "vSetDeepContour(nan)",
        "vSetDepthShades(0)", "vSetDetailedTideStations(0)", "vSetSoundingHighlight(0)",
        "vSetSymbolHighlight(0)", "vSetInternational(1)", "vSetAlwaysShowHazards(0)",
        "SetViewPosition(0,0)", "SetViewRotation(0)", "SetViewScale(" + equatorScale() + ")", "SetFastRendering(0)", "vSetJubViews()",
        "vRenderJubChart(64,48,0)", "GetRenderingPercentage(0)"};
    const std::vector<std::string> got = pass();
    // Must stop the test on a mismatch, because the loop indexes expected with the length of got.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_EQ(got[i], expected[i]) << i;
}

TEST_F(EngineDriver, RowsFollowTheirKeys) {
    // Each row sets its keys, renders once and looks at a single call. The right flag renders the
    // second chart, which reads its own style key. Values to note: the interval choices 0 to 3
    // give 1, 3, 10 and again 1 foot in metres, a tide setting of 0x100 gives 0 because its low
    // byte is 0, and 0xEC0005 appears in decimal as 15466501.
    struct Row {
        const char* what;
        std::function<void()> set;
        const char* call;
        const char* expected;
        bool right = false;
    } rows[] = {
        {"night palette", [] { putU32("SPAL", 3); }, "vSetNightMode", "vSetNightMode(1)"},
        {"day palette", [] { putU32("SPAL", 2); }, "vSetNightMode", "vSetNightMode(0)"},
        {"fathoms", [] { putU32("SUDP", U_FATHOMS); }, "vSetDepthUnit", "vSetDepthUnit(2)"},
        {"feet", [] { putU32("SUDP", U_FEET); }, "vSetDepthUnit", "vSetDepthUnit(0)"},
        {"knots", [] { putU32("SUSP", U_KNOTS); }, "vSetSpeedUnit", "vSetSpeedUnit(2)"},
        {"style 1", [] { putU32("SCCS", 1); putBool("SYA1", false); }, "vSetDisplayNavAid", "vSetDisplayNavAid(0)"},
        {"style 7 reads 0",
         [] {
             // Style 7 falls back to style 0. The two keys hold opposite values, so the expected 1
             // can come from SYA0 but not from SYA7.
             putU32("SCCS", 7);
             putBool("SYA7", false);
             putBool("SYA0", true);
         },
         "vSetDisplayNavAid", "vSetDisplayNavAid(1)"},
        {"second chart style", [] { putU32("SCCR", 2); putBool("SDS2", false); }, "vSetDepthShading",
         "vSetDepthShading(0)", true},
        {"interval 0", [] { putU32("SDv0", 0); }, "vSetContourLinesInterval", "vSetContourLinesInterval(0.3048)"},
        {"interval 1", [] { putU32("SDv0", 1); }, "vSetContourLinesInterval", "vSetContourLinesInterval(0.9144)"},
        {"interval 2", [] { putU32("SDv0", 2); }, "vSetContourLinesInterval", "vSetContourLinesInterval(3.048)"},
        {"interval 3", [] { putU32("SDv0", 3); }, "vSetContourLinesInterval", "vSetContourLinesInterval(0.3048)"},
        {"shallow from safe depth",
         [] {
             // With the switch on, the safe depth of 4 wins over the separate shallow depth of 7;
             // the next row turns it off with the same depths and gets 7.
             putBool("SSDS", true);
             putFloat("SRDS", 4);
             putFloat("SWH0", 7);
         },
         "vSetShallowWaterDepth", "vSetShallowWaterDepth(4)"},
        {"shallow own depth",
         [] {
             putBool("SSDS", false);
             putFloat("SRDS", 4);
             putFloat("SWH0", 7);
         },
         "vSetShallowWaterDepth", "vSetShallowWaterDepth(7)"},
        {"sounding filter without card", [] { putFloat("SYH0", 5); }, "vSetVossartSoundingFilter",
         "vSetVossartSoundingFilter(0)"},
        {"sounding filter with card",
         [] {
             // A card changes which call is made: a range above 0 goes to the Range variant, while
             // without the card the same 5 is dropped and the plain filter gets 0.
             bHasVossartSdCard = true;
             putFloat("SYH0", 5);
         },
         "vSetVossartSoundingFilterRange", "vSetVossartSoundingFilterRange(5)"},
        {"sounding filter range 0 with card",
         [] {
             // Range 0 returns to the plain call even with a card, so 0 means no filter and not a
             // range of nothing.
             bHasVossartSdCard = true;
             putFloat("SYH0", 0);
         },
         "vSetVossartSoundingFilter", "vSetVossartSoundingFilter(0)"},
        {"rock filter with card",
         [] {
             bHasVossartSdCard = true;
             putFloat("SYN0", 2.5f);
         },
         "vSetVossartRockFilterRange", "vSetVossartRockFilterRange(2.5)"},
        {"spot soundings without card", [] { putBool("SCSS", false); }, "vSetDisplaySpotSoundings",
         "vSetDisplaySpotSoundings(0)"},
        {"spot soundings with card",
         [] {
             // With a card the key no longer hides the soundings; the row before it has the same
             // key without a card and gets 0.
             bHasVossartSdCard = true;
             putBool("SCSS", false);
         },
         "vSetDisplaySpotSoundings", "vSetDisplaySpotSoundings(1)"},
        {"USA", [] { putU32("SCSY", 1); }, "vSetInternational", "vSetInternational(0)"},
        {"four depth shades", [] { putU32("SCDS", 4); }, "vSetDepthShades", "vSetDepthShades(4)"},
        {"shallow contour", [] { putFloat("SCSH", 3); }, "vSetShallowContour", "vSetShallowContour(3)"},
        {"deep contour", [] { putFloat("SCDP", 25); }, "vSetDeepContour", "vSetDeepContour(25)"},
        {"tide stations low byte", [] { putU32("SCDT", 0x100); }, "vSetDetailedTideStations",
         "vSetDetailedTideStations(0)"},
        {"band 3 colour", [] { putU32("SJ30", 0xEC0005); }, "vSetDepthHighlight3Color",
         "vSetDepthHighlight3Color(15466501)"},
        {"GPS time", [] { putU32("IDTM", 1234567); }, "bSetVossartGPSTimeInSec", "bSetVossartGPSTimeInSec(1234567)"},
        {"second chart view", [] {}, "vRenderJubChart", "vRenderJubChart(64,48,1)", true},
    };
    U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, nullptr);
    for (const Row& r : rows) {
        // Keys and the card flag would otherwise carry over from row to row, and a row's result
        // would depend on its place in the table.
        H_DATABASE_vInit();
        bHasVossartSdCard = false;
        r.set();
        EXPECT_EQ(line(pass(r.right), r.call), r.expected) << r.what;
    }
    H_DATABASE_vInit();
    EXPECT_EQ(line(pass(), "bSetVossartGPSTimeInSec"), "");  // only a valid GPS time
}

// An open leaves the map set to be built by the first render and by that one alone; a rebuild on
// each pass would repeat the whole set-up.
TEST_F(EngineDriver, MapSetIsRebuiltOnceAfterAnOpen) {
    s_bHasDetailmapInSlot2 = true;
    calls.clear();
    S32 pct = 0;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x80000000u);
    EXPECT_EQ(pct, 90);
    const std::vector<std::string> first(calls.begin(), calls.begin() + 5);
    // The order matters: initialise, add the paths, then update the source, so that the update
    // sees both paths. The view size is the 1024 by 768 given to the open, not the 64 by 48 of the
    // bitmap.
    EXPECT_EQ(first, (std::vector<std::string>{"vInitJubChart()", "vAddMapFilePath(/usr/tessix/Vossart/)",
                                               "vAddMapFilePath(/mnt/mmc1)", "vUpdateJubChartSource()",
                                               "SetViewSize(1024,768)"}));
    EXPECT_EQ(line(calls, "SetFastRendering"), "SetFastRendering(1)");
    EXPECT_TRUE(named("vInitJubChart").size() == 1);
    // The second pass has the map set in place and a percentage of 37, and it shows neither the
    // set-up nor fast rendering.
    const std::vector<std::string> second = pass();
    EXPECT_EQ(line(second, "vInitJubChart"), "");
    EXPECT_EQ(line(second, "SetFastRendering"), "SetFastRendering(0)");
}

// The engine turns the other way from the chart, so 30 degrees becomes 360 - 30 = 330. The centre
// lies on the equator, so the expected scale is the same as at the origin.
TEST_F(EngineDriver, ViewFromTheChartGeometry) {
    m_nvi.nChartRotation = 30;
    m_nvi.ptCenterMM = POINT{1113195, 0};  // 10 degrees east on the equator
    const std::vector<std::string> c = pass();
    EXPECT_EQ(line(c, "SetViewRotation"), "SetViewRotation(330)");
    EXPECT_EQ(line(c, "SetViewScale"), "SetViewScale(" + equatorScale() + ")");
    // Both start values differ from the expected 0 and 10, so a scan that fills nothing could not
    // pass.
    double lat = 1, lon = 0;
    ASSERT_EQ(sscanf(line(c, "SetViewPosition").c_str(), "SetViewPosition(%lf,%lf)", &lat, &lon), 2);
    EXPECT_NEAR(lat, 0, 1e-9);
    EXPECT_NEAR(lon, 10, 1e-3);
}

// The driver gives 0 before it makes any engine call, both during an update and without a map. The
// calls are cleared once at the start, so the check for an empty list covers both renders, and the
// untouched 12 shows that no progress is reported.
TEST_F(EngineDriver, NothingDrawnWithoutMapsOrDuringAnUpdate) {
    S32 pct = 12;
    bUpdatingData = true;
    calls.clear();
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0u);
    bUpdatingData = false;
    s_bHasInternalBasemap = false;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0u);
    EXPECT_EQ(pct, 12);
    EXPECT_TRUE(calls.empty());
    // A bitmap whose rows are not its width is never handed to the engine.
    s_bHasInternalBasemap = true;
    m_bm.__u32PixelWidthOfBuffer = 32;
    EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&m_nvi, FALSE, &pct), 0x8100u);
    EXPECT_TRUE(named("vRenderJubChart").empty());
}

// A query needs the scale key; without it the answer is false and the engine is not asked. The
// value 1 << 12 matches the test views, so equatorScale applies here too.
TEST_F(EngineDriver, QueryStartSuppliesRadiusScaleAndTimeShift) {
    EXPECT_FALSE(U_CHART_GENERIC_bVossartInfo(0, 0));  // no "ICPM"
    EXPECT_TRUE(named("bProximitySearch").empty());
    putS32("ICPM", 1 << 12);
    struct {
        S32 zone, dst;
        // The shift is in seconds, from minutes of zone plus an hour for summer time: (-300 + 60)
        // * 60 = -14400, and -300 * 60 = -18000 without it.
        const char* shift;
    } cases[] = {{-300, 1, "-14400"}, {-300, 0, "-18000"}};
    for (const auto& c : cases) {
        putS32("SLTZ", c.zone);
        putS32("SDST", c.dst);
        calls.clear();
        EXPECT_TRUE(U_CHART_GENERIC_bVossartInfo(0, 0));
        // The search radius is 25 pixels long and the scale is one pixel, so the radius grows and
        // shrinks with the zoom.
        const std::string call = "bProximitySearch(0,0," + equatorScale(26214400.0) + "," + equatorScale() + "," +
                                 c.shift + ")";
        EXPECT_EQ(named("bProximitySearch"), std::vector<std::string>{call});
        // The depth unit is passed along with the query, so its answer does not depend on an
        // earlier render having set it.
        EXPECT_EQ(named("vSetDepthUnit").size(), 1u);
    }
    // The series answer what the engine answers; the station argument is not passed on.
    VOSSARTCURRENT a[JUB_DAY_SERIES_MAX], b[JUB_DAY_SERIES_MAX];
    S32 na = 0, nb = 0;
    chart_fake::seriesResult = FALSE;
    // Stations 1 and 9 get the same time range and must give the same count and first speed. The
    // false result is the engine's own, passed through, as the tide calls below show with both
    // values.
    EXPECT_FALSE(U_CHART_GENERIC_bGetVossartCurrentInfo(1, 100, 200, a, &na));
    EXPECT_FALSE(U_CHART_GENERIC_bGetVossartCurrentInfo(9, 100, 200, b, &nb));
    EXPECT_EQ(na, nb);
    EXPECT_EQ(a[0].fCurrentSpeed, b[0].fCurrentSpeed);
    VOSSARTTIDE t[JUB_DAY_SERIES_MAX];
    EXPECT_FALSE(U_CHART_GENERIC_bGetVossartTideInfo(0, 10, t, &na));
    chart_fake::seriesResult = TRUE;
    EXPECT_TRUE(U_CHART_GENERIC_bGetVossartTideInfo(0, 10, t, &na));
    U32 len = 0;
    EXPECT_STREQ(U_CHART_GENERIC_pcVossartInfoName(2, &len), "name 2");
    // The length counts the six characters of "name 2" without the terminator.
    EXPECT_EQ(len, 6u);
    EXPECT_EQ(U_CHART_GENERIC_u32GetTotalVossartItem(), 3u);
}

}  // namespace

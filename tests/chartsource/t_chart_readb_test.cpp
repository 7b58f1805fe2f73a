// The vector chart card scan: card names, chart files and their map directories, the limits, the
// built-in charts and the companion links.

#include "chartsource/t_chart_readb.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <string>
#include <vector>

#include "charttask/t_chart_task.h"
#include "charttask/t_chart.h"
#include "chartsource/u_chart_cache.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

// The tests build card folders and built-in chart folders in temporary directories, set the
// database flags that report a card, and run the scan as the chart task. The scan opens files in
// the chart cache and fills a list of chart entries with a parallel list of map directories, where
// an entry's iChartId is its cache slot. It also publishes a name for each card in the database.
// Most tests call the scan directly through the fixture; the last one runs the real chart task and
// waits for its results to appear.
TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

using tessix_test::cardChartFolder;
using tessix_test::cardFolder;
using tessix_test::TempDir;
using tessix_test::VectorMap;
using tessix_test::writeCardChart;

// The two maps differ in each value that the tests read back, such as code 11 against 12, so a
// directory taken from the wrong chart or in the wrong order shows up.
const VectorMap kMapA = {11, -1000000, 6000000, -900000, 6100000, 512, 512, 1234};
const VectorMap kMapB = {12, 2000000, -300000, 2100000, -200000, 1024, 2048, 5678};

// m_root holds the card folders and m_data the built-in charts. m_list and m_maps run in parallel
// and are filled anew by each scan; entries count only up to the number that scan() returns.
class CardScan : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        U_CHART_CACHE_vInit();
    }
    // Runs before the TempDir members are destroyed, so the cache lets go of its files while their
    // folders still exist.
    void TearDown() override {
        U_CHART_CACHE_vInit();
        unsetenv("TESSIX_ROOT");
    }
    // The folder comes first, so that it is in place by the time the flag reports the card. Any
    // slot other than 0 means the second card.
    void insert(int slot) {
        std::filesystem::create_directories(cardFolder(m_root.path(), slot));
        H_DATABASE_bUpdateValueBoolean(slot ? FCC("CSD1") : FCC("CSD0"), TRUE, P_NORMAL);
    }
    void put(int slot, const std::string& name, const std::vector<U8>& bytes = {}) {
        ASSERT_TRUE(writeCardChart(m_root.path(), slot, name, bytes));
    }
    // Scans as the chart display task does on a reload; returns the entries used.
    S32 scan() {
        // Stays -1 if the scan never runs. The lambda writes to it by reference, so vRunAsTask
        // must have finished the work before it returns.
        S32 n = -1;
        tessix_test::vRunAsTask(CHARTTASK, [&] {
            U_CHART_CACHE_vCloseAllChartFiles();
            T_CHART_vFreeAll();
            n = T_CHART_READB_nInitCharts(m_list, m_maps);
        });
        return n;
    }
    // Keeps two cases apart: "<unset>" means that no scan has published a name yet, "<null>" that
    // a scan ran and found no card to name.
    std::string cardName(int slot) {
        void* p = nullptr;
        if (!H_DATABASE_bFetchVoidPointer(slot ? FCC("CCH1") : FCC("CCHA"), &p)) return "<unset>";
        return p ? static_cast<const char*>(p) : "<null>";
    }
    std::string fileOf(S32 slot) {
        char name[255] = "";
        U_CHART_CACHE_bGetChartFilename(slot, name);
        return name;
    }
    // The entry holding that file, or -1.
    int entryOf(const std::string& name, S32 n) {
        // Entries without a chart have the id -1 and are passed over, as there is no cache slot to
        // ask for a name.
        for (S32 j = 0; j < n; j++) {
            if (m_list[j].iChartId >= 0 && fileOf(m_list[j].iChartId) == name) return j;
        }
        return -1;
    }
    TempDir m_root, m_data;
    CHARTCONFIG2 m_list[U_CHART_CACHE_FILES];
    MAPDIRECTORY2* m_maps[U_CHART_CACHE_FILES];
};

TEST_F(CardScan, AZeroLengthFileAtTheCardRootNamesTheCard) {
    insert(0);
    insert(1);
    ASSERT_TRUE(tessix_test::writeBytes(cardFolder(m_root.path(), 0) + "/mycard", {}));
    ASSERT_TRUE(tessix_test::writeBytes(cardFolder(m_root.path(), 0) + "/README.TXT", {'x'}));
    put(0, "EU001.ZV1", tessix_test::vectorChart({kMapA}));
    put(1, "na002longname.zv1", tessix_test::vectorChart({kMapA}));
    // Two charts, one from each card; the files at the card root do not count as entries.
    EXPECT_EQ(scan(), 2);
    EXPECT_EQ(cardName(0), "MYCARD");
    // This card has no zero-length file, so its name comes from the chart file: the part before
    // the dot, in capitals, cut to eight characters.
    EXPECT_EQ(cardName(1), "NA002LON");
    EXPECT_TRUE(T_CHART_READB_bHasZadavezorChartFromSdCard());
    // A card that went takes its name along.
    H_DATABASE_bUpdateValueBoolean(FCC("CSD1"), FALSE, P_NORMAL);
    // Only the flag has changed. The second card's folder and chart are still on disk, so the scan
    // must go by the flag.
    EXPECT_EQ(scan(), 1);
    EXPECT_EQ(cardName(1), "<null>");
    EXPECT_FALSE(T_CHART_READB_bIsChartCard(1));
}

TEST_F(CardScan, ChartsGetTheirMapDirectories) {
    insert(0);
    put(0, "EU001.ZV1", tessix_test::vectorChart({kMapA, kMapB}));
    put(0, "NOTES.TXT", {'x'});
    put(0, "EU001.BP2", {1, 2, 3});
    ASSERT_EQ(scan(), 2);
    // The entries are looked up by file name because the order in which a folder lists its files
    // is not fixed.
    const int chart = entryOf("EU001.ZV1", 2), ports = entryOf("EU001.BP2", 2);
    ASSERT_GE(chart, 0);
    ASSERT_GE(ports, 0);
    // File type 2 is a chart from a card, 0 a companion file without maps of its own, and 1,
    // further down, a built-in chart.
    EXPECT_EQ(m_list[chart].ucTressetFileType, 2);
    EXPECT_TRUE(m_list[chart].bDeviceIsRemovable);
    EXPECT_EQ(m_list[ports].ucTressetFileType, 0);
    EXPECT_TRUE(m_list[ports].bDeviceIsRemovable);
    EXPECT_EQ(m_maps[ports], nullptr);
    const MAPDIRECTORY2* d = m_maps[chart];
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->iNumOfMaps, 2);
    EXPECT_EQ(d->iMaxMaps, 2);
    const MAPHEADER2& a = d->sMapHeader[0];
    // Each map header carries the cache slot of its chart, which leads from a map back to the open
    // file.
    EXPECT_EQ(a.iChartDeviceId, m_list[chart].iChartId);
    EXPECT_EQ(a.iMapId, 0);
    EXPECT_EQ(a.usMapCode, 11);
    EXPECT_EQ(a.slLeftInMercatorMeters, -1000000);
    EXPECT_EQ(a.slTopInMercatorMeters, 6100000);
    // 512 shifted left by 14 is 8388608, and iMaxScale holds the same 14.
    EXPECT_EQ(a.slResolutionY, 512 << 14);
    EXPECT_EQ(a.iMaxScale, 14);
    EXPECT_EQ(a.ulAddrOfTheFirstMapLayerRec, 1234u);
    EXPECT_EQ(d->sMapHeader[1].iMapId, 1);
    EXPECT_EQ(d->sMapHeader[1].usMapCode, 12);
    // Only the first family's flag: both families carry the same extension.
    EXPECT_TRUE(T_CHART_READB_bIsChartCard(0));
    EXPECT_FALSE(T_CHART_READB_bIsInlandCardCard(0));
    EXPECT_EQ(cardName(0), "EU001");
}

// A chart whose maps cannot be counted keeps its entry without a chart; its file stays open.
TEST_F(CardScan, AChartWithoutCountableMapsKeepsAnEmptyEntry) {
    insert(0);
    std::vector<U8> absent = tessix_test::vectorChart({kMapA});
    absent[4] ^= 0xFF;  // no presence word
    put(0, "A.ZV1", absent);
    put(0, "B.ZV1", {1, 2});  // too short for a presence word: the read fails
    put(0, "C.PSG", tessix_test::vectorChartClaiming(T_CHART_CHART_MEMORY / 40));  // would not fit
    EXPECT_EQ(scan(), 3);
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(m_list[j].iChartId, -1) << j;
        EXPECT_FALSE(m_list[j].bDeviceIsRemovable) << j;
        EXPECT_EQ(m_maps[j], nullptr);
    }
    // All three stay open: the next open takes the fourth slot.
    const std::string more = cardChartFolder(m_root.path(), 0) + "/A.ZV1";
    // Slot 3 is the proof that slots 0 to 2 are taken. It also shows that opening a path that is
    // already open gives a new slot instead of the old one.
    EXPECT_EQ(U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, more.c_str(), CHART_FILETYPE_ZV1), 3u);
    // A refused chart must not use up chart memory, not even the one that claims too many maps.
    EXPECT_EQ(T_CHART_u32ChartMemoryLeft(), T_CHART_CHART_MEMORY);
}

TEST_F(CardScan, CompanionsOfTheSameBaseNameLink) {
    insert(0);
    for (const char* name : {"EU001.ZV1", "EU001.BP2", "EU001.PP", "EU001.AP", "EU001.PSG", "ABC.ZV1", "ABCD.BP2"}) {
        const std::string n = name;
        // The ZV1, PP and PSG files get real chart content, while BP2 and AP files need just one
        // byte to get an entry.
        put(0, n, n.find("ZV1") != std::string::npos || n.find("PP") != std::string::npos ||
                          n.find("PSG") != std::string::npos
                      ? tessix_test::vectorChart({kMapA})
                      : std::vector<U8>{1});
    }
    const S32 n = scan();
    ASSERT_EQ(n, 7);
    bool photos = false;
    tessix_test::vRunAsTask(CHARTTASK, [&] { photos = U_CHART_CACHE_bSetupPremiumCharts() != FALSE; });
    EXPECT_TRUE(photos);
    // The name must be in the list: entryOf gives -1 for an unknown one, which is no valid index.
    // The ASSERT on seven entries guards this.
    auto slot = [&](const char* name) { return m_list[entryOf(name, n)].iChartId; };
    const S32 eu = slot("EU001.ZV1");
    // Whichever of these three files is asked, it must name the whole family, itself included.
    for (const char* name : {"EU001.ZV1", "EU001.BP2", "EU001.PP"}) {
        EXPECT_EQ(U_CHART_CACHE_s32GetZV2ChartId(slot(name)), eu) << name;
        EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(slot(name)), slot("EU001.BP2")) << name;
        EXPECT_EQ(U_CHART_CACHE_s32GetPPChartId(slot(name)), slot("EU001.PP")) << name;
        EXPECT_EQ(U_CHART_CACHE_s32GetAPChartId(slot(name)), slot("EU001.AP")) << name;
        EXPECT_EQ(U_CHART_CACHE_s32GetPSGChartId(slot(name)), slot("EU001.PSG")) << name;
    }
    // Only as many characters as the name has before its dot are compared.
    EXPECT_EQ(U_CHART_CACHE_s32GetBP2ChartId(slot("ABC.ZV1")), slot("ABCD.BP2"));
    EXPECT_EQ(U_CHART_CACHE_s32GetZV2ChartId(slot("ABC.ZV1")), slot("ABC.ZV1"));
    // The comparison is not symmetric. "ABC" matches the first three characters of "ABCD", but
    // from "ABCD" four characters are compared and "ABC." differs in the last.
    EXPECT_EQ(U_CHART_CACHE_s32GetZV2ChartId(slot("ABCD.BP2")), -1);
}

TEST_F(CardScan, BuiltInChartsFollowTheCardsUnlessTheListIsFull) {
    const std::string internal = m_data.path() + "/DEVEDIRO/CHARTS";
    std::filesystem::create_directories(internal);
    ASSERT_TRUE(tessix_test::writeBytes(internal + "/WEST.zv1", tessix_test::vectorChart({kMapB})));
    ASSERT_TRUE(tessix_test::writeBytes(internal + "/TST55F12.zv1", tessix_test::vectorChart({kMapA})));
    ASSERT_TRUE(tessix_test::writeBytes(internal + "/MI.zv1", {1}));
    ASSERT_TRUE(tessix_test::writeBytes(internal + "/OTHER.zv1", tessix_test::vectorChart({kMapA})));
    insert(0);
    put(0, "EU001.ZV1", tessix_test::vectorChart({kMapA}));
    // One card chart and three built-in ones. OTHER.zv1 is a valid chart but not in the table, so
    // it gets no entry.
    ASSERT_EQ(scan(), 4);
    // The table's order: TST55F12 before MI before WEST; MI has no maps.
    EXPECT_EQ(fileOf(m_list[1].iChartId), "TST55F12.zv1");
    EXPECT_EQ(m_list[1].ucTressetFileType, 1);
    EXPECT_FALSE(m_list[1].bDeviceIsRemovable);
    EXPECT_EQ(m_list[2].iChartId, -1);
    EXPECT_EQ(fileOf(m_list[3].iChartId), "WEST.zv1");
    ASSERT_NE(m_maps[3], nullptr);
    // Map code 12 belongs to WEST, so the empty entry of MI before it has not shifted the
    // directories against the list.
    EXPECT_EQ(m_maps[3]->sMapHeader[0].usMapCode, 12);

    // 372 files of the first card and 100 of the second fill the list.
    for (int i = 0; i < 380; i++) put(0, "P" + std::to_string(i) + ".BP2", {1});
    insert(1);
    for (int i = 0; i < 120; i++) put(1, "Q" + std::to_string(i) + ".AP", {1});
    EXPECT_EQ(scan(), (S32)U_CHART_CACHE_FILES);
    int first = 0;
    for (const CHARTCONFIG2& e : m_list) first += U_CHART_CACHE_s32GetChartDevice(e.iChartId) == 0;
    EXPECT_EQ(first, 372);
    for (const CHARTCONFIG2& e : m_list) EXPECT_NE(e.ucTressetFileType, 1);
}

TEST_F(CardScan, ACardOfAnotherKindPublishesItsOwnName) {
    insert(0);
    put(0, "EU001.ZV1", tessix_test::vectorChart({kMapA}));
    H_DATABASE_bUpdateValueS32(FCC("CSL0"), 3, P_NORMAL);
    // The card flag and a valid chart file are both there; slot type 3 alone keeps the card out of
    // the scan.
    EXPECT_EQ(scan(), 0);
    EXPECT_EQ(cardName(0), "Tresset");
    EXPECT_FALSE(T_CHART_READB_bIsChartCard(0));
    EXPECT_FALSE(T_CHART_READB_bHasZadavezorChartFromSdCard());
}

// The chart display task scans when it starts and whenever a card comes or goes, and follows the
// layer group keys.
TEST_F(CardScan, TheChartTaskScansAsCardsComeAndGo) {
    insert(0);
    // The folder is wanted now but the card must still count as out, so that the task's first scan
    // finds nothing.
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), FALSE, P_NORMAL);
    ASSERT_TRUE(tessix_test::writeBytes(cardFolder(m_root.path(), 0) + "/MYCARD", {}));
    put(0, "EU001.ZV1", tessix_test::vectorChart({kMapA}));
    put(0, "EU001.BP2", {1});
    L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    tessix_test::TaskRunner task(CHARTTASK, [] { T_CHART_vMain(); });
    // Nothing in this test tells T_CHART_vMain to end, so the runner must not wait for it.
    task.Abandon();
    // The review of the slot types that the navigation task makes.
    std::atomic<bool> stop{false};
    // No navigation task runs here, so this thread resets "CSLR" whenever it is raised. The checks
    // that follow are EXPECTs: an ASSERT would return before the join, and destroying a thread
    // that was not joined ends the process.
    std::thread review([&] {
        while (!stop) {
            BOOLEAN pending = FALSE;
            if (H_DATABASE_bFetchBoolean(FCC("CSLR"), &pending) && pending)
                H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), FALSE, P_NORMAL);
            tessix_test::sleepMs(2);
        }
    });
    U_MAIL_bPost(M_CHART, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), MSG_PRIORITY_NORMAL);
    // "<null>" rather than "<unset>" shows that the task has scanned once without a card.
    EXPECT_TRUE(tessix_test::eventually([&] { return cardName(0) == "<null>"; }));
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), TRUE, P_NORMAL);
    EXPECT_TRUE(tessix_test::eventually([&] { return cardName(0) == "MYCARD"; }));
    // The card's arrival and the slot-type write each start a reload, and a reload closes every
    // file first: only the settled cache is checked.
    EXPECT_TRUE(tessix_test::eventually([&] {
        // Either file may be in slot 0, so the companion is looked for in the other one, 1 -
        // chart. A look in the middle of a reload fails and is simply repeated.
        const S32 chart = fileOf(0) == "EU001.ZV1" ? 0 : 1;
        return fileOf(1 - chart) == "EU001.BP2" && U_CHART_CACHE_s32GetBP2ChartId(chart) == 1 - chart;
    }));
    H_DATABASE_bUpdateValueBoolean(FCC("JL05"), FALSE, P_NORMAL);
    // The key is only written to the database; the task has to notice it and clear bit 5. Bit 0
    // must still be set, so an empty mask does not pass.
    EXPECT_TRUE(tessix_test::eventually([&] {
        U32 mask = 0;
        return H_DATABASE_bFetchU32(FCC("SLAY"), &mask) && (mask & 0x20) == 0 && (mask & 0x1) != 0;
    }));
    H_DATABASE_bUpdateValueBoolean(FCC("CSD0"), FALSE, P_NORMAL);
    EXPECT_TRUE(tessix_test::eventually([&] { return cardName(0) == "<null>"; }));
    stop = true;
    review.join();
}

}  // namespace

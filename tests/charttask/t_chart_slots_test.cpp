// The card slots of the chart task: the classification of a card folder and its keys, the chart
// source choices, the loading of the vendor chart files and the lake layer keys.

#include "charttask/t_chart_slots.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/u_stristr.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic_layers.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_placement.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "fixtures/vector_charts.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

// Builds card folders and chart files under a temporary root, runs the chart task's slot and
// loading code on them, and compares the published database keys, loaded charts and layer choice.
// Code that belongs to the chart task runs through vRunAsTask, and one test runs the view task
// beside it to check what the two share. Classification comes first, then the loading, then the
// source menu, which offers and accepts choices by what the earlier steps found. Layer lists,
// chart cache and chart memory outlive a test, so they are reset between tests or before a load.
TESSIX_LEND_UNIT_TASK(CHARTTASK);

namespace {

using tessix_test::TempDir;
using tessix_test::writeBytes;
using tessix_test::writeFile;

S32 s32Key(const char (&key)[5], BOOLEAN* valid = nullptr) {
    // Starts from a value that none of the tests expect, so a key that is missing cannot pass for
    // 0 or -1 if the fetch leaves the variable alone.
    S32 v = 12345;
    H_DATABASE_bFetchS32(FCC(key), &v, valid);
    return v;
}

// Slots 0 and 1 are the folders mnt/mmc0 and mnt/mmc1 under a root that is new for each test, so
// cards can be built freely with the helpers below.
class Slots : public ::testing::Test {
public:
    void SetUp() override {
        tessix_test::vInitRuntime();
        // The root has to be set before code that looks for cards runs, so that it finds these
        // folders.
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        U_CHART_CACHE_vInit();
        std::filesystem::create_directories(slot(0));
        std::filesystem::create_directories(slot(1));
        H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    void TearDown() override {
        // Layer records appended by a test would otherwise still be listed in the next one.
        U_CHART_GENERIC_vResetLayerLists();
        U_CHART_CACHE_vInit();
        unsetenv("TESSIX_ROOT");
    }
    std::string slot(int s) { return m_root.path() + "/mnt/mmc" + std::to_string(s); }
    // An empty text is enough where a rule asks just for the file's presence. Missing parent
    // folders are made on the way.
    void file(int s, const std::string& rel, const std::string& text = "") {
        const std::string path = slot(s) + "/" + rel;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(writeFile(path, text));
    }
    void folder(int s, const std::string& rel) { std::filesystem::create_directories(slot(s) + "/" + rel); }
    // The prefix stored in setup.bin names the card's info file: with QM the classification reads
    // QMminfo.txt, in any case of letters.
    void setup(int s, const std::string& dir = "Tkmark", const std::string& prefix = "QM") {
        const std::vector<U8> bytes = tessix_test::tressetSetup(prefix);
        std::filesystem::create_directories(slot(s) + "/" + dir);
        ASSERT_TRUE(writeBytes(slot(s) + "/" + dir + "/setup.bin", bytes));
    }
    // Closes the open chart files and frees chart memory before loading, so repeated loads in a
    // test start from the same state. The lambda holds language by reference and therefore has to
    // finish before this method returns.
    void load(U32 language) {
        tessix_test::vRunAsTask(CHARTTASK, [&] {
            U_CHART_CACHE_vCloseAllChartFiles();
            T_CHART_vFreeAll();
            T_CHART_vLoadCharts(language);
        });
    }
    TempDir m_root, m_data;
};

TEST(NavEditCompare, ComparesIgnoringCaseAndAlwaysTheFirstCharacter) {
    struct Case {
        const char *a, *b;
        U32 n;
        S32 want;
    };
    // A count of 0 still compares the first character, so "b" against "A" gives 1. A string that
    // ends early is the smaller one, and bytes compare as unsigned: 0xC4 is 196 and sorts after
    // 'a', which is 97.
    const Case cases[] = {{"Abc", "aBd", 2, 0}, {"Abc", "aBd", 3, -1}, {"b", "A", 0, 1},  {"b", "A", 1, 1},
                          {"ORBILAY x", "Orbilay", 7, 0}, {"Orb", "Orbilay", 7, -1}, {"\xC4", "a", 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase(c.a, c.b, c.n), c.want) << c.a << " " << c.b << " " << c.n;
    EXPECT_EQ(T_NAV_EDIT_s32StrcmpIgnoreCase("Lake", "lAKE"), 0);
    EXPECT_EQ(T_NAV_EDIT_s32StrcmpIgnoreCase("Lake", "Lakes"), -1);
    // '[' is 91, directly after 'Z'. Lowering it by mistake would give 123, which is above 'a' at
    // 97, and the result would turn to 1.
    EXPECT_EQ(T_NAV_EDIT_s32StrcmpIgnoreCase("[", "a"), -1);  // '[' is not lowered
}

TEST_F(Slots, CardFoldersAreClassifiedByTheFirstRuleThatMatches) {
    struct Case {
        const char* name;
        std::function<void(Slots&)> make;
        S32 want;
    };
    const std::string longLine = "Orbilay" + std::string(600, 'x');
    // A vendor folder wins over lake files on the same card. A set-up name is enough for a lake
    // card, even if it is too short to give a prefix or is a folder. The vendor and aerial names,
    // in contrast, have to be folders.
    const Case cases[] = {
        {"empty card", [](Slots&) {}, UNKNOWN},
        {"vendor card with lake files",
         [](Slots& t) {
             // The lake set-up and the grid file would match later rules by themselves; the vendor
             // folder has to be found before them.
             t.folder(0, "devediro/charts");
             t.setup(0);
             t.file(0, "Tkmark/qzgrddef.bin");
         },
         ZADAVEZOR},
        {"vendor folder in capitals", [](Slots& t) { t.folder(0, "DEVEDIRO/CHARTS"); }, ZADAVEZOR},
        {"vendor folder name taken by a file", [](Slots& t) { t.file(0, "devediro/charts"); }, UNKNOWN},
        {"plain lake card", [](Slots& t) { t.setup(0); }, TARNMARK},
        {"set-up in other case", [](Slots& t) { t.setup(0, "TKMARK"); }, TARNMARK},
        {"set-up file too short for a prefix",
         [](Slots& t) { t.file(0, "Tkmark/setup.bin", "short"); },
         TARNMARK},
        {"set-up name taken by a folder", [](Slots& t) { t.folder(0, "Tkmark/setup.bin"); }, TARNMARK},
        {"satellite marker on line 2",
         [](Slots& t) {
             t.setup(0);
             t.file(0, "Tkmark/QMminfo.txt", "Lake\r\nORBILAY imagery\r\n");
         },
         ORBILAY},
        {"satellite marker on a long line 2",
         [&](Slots& t) {
             t.setup(0);
             t.file(0, "Tkmark/qmMINFO.TXT", "Lake\n" + longLine + "\n");
         },
         ORBILAY},
        {"satellite edition title on line 6",
         [](Slots& t) {
             t.setup(0);
             t.file(0, "Tkmark/QMminfo.txt", "1\r\n2\r\n3\r\n4\r\n5\r\nOrbilay Lakes 2024\r\n");
         },
         ORBILAY},
        {"marker on line 3 only",
         [](Slots& t) {
             t.setup(0);
             t.file(0, "Tkmark/QMminfo.txt", "1\n2\nOrbilay\n");
         },
         TARNMARK},
        {"fishing spots",
         [](Slots& t) {
             t.setup(0);
             t.file(0, "lakes/lakelist.txt");
             t.file(0, "lakes/vorqex.bin");
         },
         LURECAST},
        {"lake list without its spot file",
         [](Slots& t) {
             // The lake list without vorqex.bin ends the search with UNKNOWN. The grid file that
             // would otherwise make this a live-map card is not considered any more.
             t.setup(0);
             t.file(0, "lakes/lakelist.txt");
             t.file(0, "Tkmark/qzgrddef.bin");
         },
         UNKNOWN},
        {"blank live-map card",
         [](Slots& t) {
             // The same grid file without a lake list decides the type, and its name is found in
             // capitals too.
             t.setup(0, "TKMARK");
             t.file(0, "TKMARK/QZGRDDEF.BIN");
         },
         FLATRULES},
        {"lake-plus card",
         [](Slots& t) {
             t.setup(0);
             t.folder(0, "aer/Tkmark");
         },
         TARNMARK_PLUS},
        {"aerial folder name taken by a file",
         [](Slots& t) {
             t.setup(0);
             t.file(0, "aer/Tkmark");
         },
         TARNMARK},
    };
    for (const Case& c : cases) {
        // The card is emptied before each case, since a folder left by an earlier one could match
        // a rule that comes sooner.
        std::filesystem::remove_all(slot(0));
        std::filesystem::create_directories(slot(0));
        c.make(*this);
        EXPECT_EQ(T_CHART_eClassifyCardFolder(slot(0).c_str()), c.want) << c.name;
    }
}

// Opening a FIFO for reading normally waits until someone opens it for writing, which nobody does
// here. A classification that opened one that way would hang the chart task, and with it this
// test.
TEST_F(Slots, AFifoUnderACardFileNameDoesNotBlock) {
    folder(0, "Tkmark");
    ASSERT_EQ(mkfifo((slot(0) + "/Tkmark/setup.bin").c_str(), 0644), 0);
    EXPECT_EQ(T_CHART_eClassifyCardFolder(slot(0).c_str()), TARNMARK);
    // A real set-up file has to take the FIFO's place, because the prefix read from it leads to
    // the info file, the second name tested.
    std::filesystem::remove(slot(0) + "/Tkmark/setup.bin");
    setup(0);
    ASSERT_EQ(mkfifo((slot(0) + "/Tkmark/QMminfo.txt").c_str(), 0644), 0);
    EXPECT_EQ(T_CHART_eClassifyCardFolder(slot(0).c_str()), TARNMARK);
}

// Slot 1 holds a lake card here and is still published as UNKNOWN. The run also raises CSLR and
// clears CLMR, which was set beforehand to make the change visible.
TEST_F(Slots, ThePublishedTypesAreSlotZerosAndNoneForSlotOne) {
    folder(0, "devediro/charts");
    setup(1);
    H_DATABASE_bUpdateEverythingBoolean(FCC("CLMR"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    EXPECT_EQ(s32Key("CSL0"), ZADAVEZOR);
    EXPECT_EQ(s32Key("CSL1"), UNKNOWN);
    EXPECT_EQ(s32Key("CSLR"), TRUE);
    EXPECT_EQ(s32Key("CLMR"), FALSE);
    // With the folder gone a second run publishes UNKNOWN for slot 0, so the type found before is
    // not carried over.
    std::filesystem::remove_all(slot(0) + "/devediro");
    T_CHART_vEstablishChartTypesInSlots(TRUE);
    EXPECT_EQ(s32Key("CSL0"), UNKNOWN);
    EXPECT_EQ(s32Key("CSL1"), UNKNOWN);
}

// The chart text and the port language come from separate mappings of the same unit language: 4
// gives "FR" and 3. Both 0 and 20 give "EN".
TEST_F(Slots, LanguagesPickChartTextsAndPortLanguages) {
    EXPECT_STREQ(T_CHART_pcChartLanguage(4), "FR");
    EXPECT_EQ(T_CHART_s32PortLanguage(4), 3);
    EXPECT_STREQ(T_CHART_pcChartLanguage(20), "EN");
    EXPECT_EQ(T_CHART_s32PortLanguage(20), 1);
    EXPECT_STREQ(T_CHART_pcChartLanguage(1), "DA");
    EXPECT_STREQ(T_CHART_pcChartLanguage(14), "CS");
    EXPECT_STREQ(T_CHART_pcChartLanguage(0), "EN");
    EXPECT_EQ(T_CHART_s32PortLanguage(5), 4);
    EXPECT_EQ(T_CHART_s32PortLanguage(8), 2);
    EXPECT_EQ(T_CHART_s32PortLanguage(12), 5);
}

TEST(BestZoom, OneFieldUnitWithoutOverzoomIsFifteenAndBadFieldsHaveNone) {
    // The field times the constant is 1, whose log2 is 0, which leaves the base of 15. In the next
    // line a factor of 4 adds 2 and the overzoom adds 14, so 2 + 14 + 15 = 31.
    EXPECT_EQ(T_CHART_s32BestZoom(1.0 / 0.00026993904776301513, 0), 15);
    EXPECT_EQ(T_CHART_s32BestZoom(4.0 / 0.00026993904776301513, 14), 31);
    // These values have no usable logarithm, so -1 is returned whatever the overzoom is.
    for (double bad : {0.0, -3.0, (double)NAN, (double)INFINITY}) EXPECT_EQ(T_CHART_s32BestZoom(bad, 14), -1) << bad;
}

// The formula recomputed by Python (math.log2, round half to even) for random map headers.
TEST(BestZoom, AgreesWithPython) {
    std::mt19937 rng(107);
    // The results are not clamped: an exponent near -20 without overzoom gives -20 + 15 = -5. A
    // negative zoom can therefore be a real result and not just the mark of a bad field.
    std::uniform_real_distribution<double> exponent(-20.0, 40.0);
    std::uniform_int_distribution<int> ovz(0, 20);
    std::vector<std::pair<double, int>> cases;
    for (int i = 0; i < 300; i++) {
        // Some fields exactly at a half step, where the rounding rule decides.
        const double e = i % 10 == 0 ? std::floor(exponent(rng)) + 0.5 : exponent(rng);
        cases.push_back({(double)(float)(std::exp2(e) / 0.00026993904776301513), ovz(rng)});
    }
    TempDir dir;
    std::string input;
    char line[64];
    for (const auto& c : cases) {
        // %a writes the exact bits in hexadecimal. A shortened decimal could push a value near a
        // half step to the other side, and Python would then round a different number.
        snprintf(line, sizeof line, "%a %d\n", c.first, c.second);
        input += line;
    }
    ASSERT_TRUE(writeFile(dir.file("in.txt"), input));
    ASSERT_TRUE(writeFile(dir.file("zoom.py"),
                          "import math,sys\n"
                          "for l in open(sys.argv[1]):\n"
                          "    f,o=l.split()\n"
                          "    print(round(math.log2(float.fromhex(f)*0.00026993904776301513))+int(o)+15)\n"));
    const std::string cmd = "python3 " + dir.file("zoom.py") + " " + dir.file("in.txt") + " > " + dir.file("out.txt");
    ASSERT_EQ(system(cmd.c_str()), 0);
    FILE* f = fopen(dir.file("out.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    for (const auto& c : cases) {
        int want = 0;
        ASSERT_EQ(fscanf(f, "%d", &want), 1);
        EXPECT_EQ(T_CHART_s32BestZoom(c.first, c.second), want) << c.first << " " << c.second;
    }
    fclose(f);
}

TEST_F(Slots, LoadingGivesEachChartItsTextsBestZoomsAndFamily) {
    // The two maps differ in extent and size, so two headers have to come through the load and be
    // matched with their own best zooms.
    const tessix_test::VectorMap a = {11, -1000000, 6000000, -900000, 6100000, 512, 512, 1234};
    const tessix_test::VectorMap b = {12, 2000000, -300000, 2100000, -200000, 1024, 2048, 5678};
    std::vector<U8> bytes = tessix_test::vectorChart({a, b});
    // The chain ends in a link to nowhere, so that the look for texts and ports stops there.
    bytes.insert(bytes.end(), {0x80, 0x80, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "EU001.ZV1", bytes));
    // Takes signals left by earlier loads, so that the one found after this load must come from
    // it.
    while (L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0) == 0) {
    }
    const U32 before = T_CHART_u32ChartMemoryLeft();
    load(4);
    ASSERT_GE(T_CHART_nNumCharts(), 1);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0), 0) << "the 3D task is told";
    MAPDIRECTORY2* dir = nullptr;
    S32 chart = -1;
    // Chart ids are not assumed to start at 0; the first id with a map directory is the chart
    // written above.
    for (S32 id = 0; id < (S32)T_CHART_FILES && chart < 0; id++)
        if (T_CHART_bGetMapDirectory(&dir, id)) chart = id;
    ASSERT_GE(chart, 0);
    ASSERT_EQ(dir->iNumOfMaps, 2);
    const S32* best = nullptr;
    // Best zooms are looked up by position in the chart list, not by chart id, so the list is
    // searched separately for the first entry that has them.
    for (U32 e = 0; e < (U32)T_CHART_nNumCharts() && !best; e++) best = T_CHART_ps32BestChartScale(e);
    ASSERT_NE(best, nullptr);
    for (int m = 0; m < 2; m++)
        EXPECT_EQ(best[m], T_CHART_s32BestZoom(dir->sMapHeader[m].fMinField, dir->sMapHeader[m].sEnvLim.iMaxOvz));
    RESOURCECONTEXT2* text = nullptr;
    ASSERT_TRUE(T_CHART_bGetResourceContext(&text, chart));
    EXPECT_EQ(text->iChartDeviceId, chart);
    // A failed query sets the caller's pointer to null, so the context from the call before cannot
    // be used by mistake. A null place for the result is refused as well.
    EXPECT_FALSE(T_CHART_bGetResourceContext(&text, -1));
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(T_CHART_bGetResourceContext(nullptr, chart));
    EXPECT_FALSE(T_CHART_bGetMapDirectory(&dir, -1));
    EXPECT_TRUE(T_CHART_bChartDeviceIsRemovable(chart));
    EXPECT_NE(T_CHART_eTressetFileType(chart), CHART_SELECT_AUTO);
    EXPECT_TRUE(T_CHART_bZadavezorCardAvailable());
    // The text context and two best zooms (8-byte steps) came from chart memory.
    EXPECT_LE(T_CHART_u32ChartMemoryLeft(), before - T_CHART_RESOURCE_CONTEXT_BYTES - 8);
}

// Chart memory that runs out while the charts load ends the loading there: the charts loaded
// before keep their texts and best zooms, the unit goes on.
TEST_F(Slots, ChartMemoryRunningOutStopsTheLoadingAndKeepsWhatWasLoaded) {
    const tessix_test::VectorMap a = {11, -1000000, 6000000, -900000, 6100000, 512, 512, 1234};
    std::vector<U8> bytes = tessix_test::vectorChart({a});
    bytes.insert(bytes.end(), {0x80, 0x80, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "EU001.ZV1", bytes));
    ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "EU002.ZV1", bytes));
    // Counts charts with texts and charts with best zooms. Both numbers are needed, since a chart
    // can be listed without having either.
    auto loaded = [] {
        int texts = 0, zooms = 0;
        RESOURCECONTEXT2* text = nullptr;
        for (S32 id = 0; id < (S32)T_CHART_FILES; id++) texts += T_CHART_bGetResourceContext(&text, id) ? 1 : 0;
        for (U32 e = 0; e < (U32)T_CHART_nNumCharts(); e++) zooms += T_CHART_ps32BestChartScale(e) ? 1 : 0;
        return std::make_pair(texts, zooms);
    };
    load(0);
    ASSERT_EQ(T_CHART_nNumCharts(), 2);
    ASSERT_EQ(loaded(), std::make_pair(2, 2));
    // Two identical charts take equal shares of this amount, which makes it possible to leave room
    // for one but not for two.
    const U32 used = T_CHART_CHART_MEMORY - T_CHART_u32ChartMemoryLeft();
    // Again with too little left for the second chart's texts.
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        U_CHART_CACHE_vCloseAllChartFiles();
        T_CHART_vFreeAll();
        T_CHART_pvMalloc(T_CHART_CHART_MEMORY - used + T_CHART_RESOURCE_CONTEXT_BYTES / 2);
        T_CHART_vLoadCharts(0);
    });
    // The chart that found no memory stays in the list, so callers have to expect a listed chart
    // without texts or best zooms.
    EXPECT_EQ(T_CHART_nNumCharts(), 2);
    EXPECT_EQ(loaded(), std::make_pair(1, 1));
    EXPECT_LT(T_CHART_u32ChartMemoryLeft(), T_CHART_RESOURCE_CONTEXT_BYTES);
}

// A chart whose record chain runs off its end fails every load: after three starts it is left out
// and the loading ends.
TEST_F(Slots, AChartThatFailsEveryLoadIsSkipped) {
    const tessix_test::VectorMap a = {11, -1000000, 6000000, -900000, 6100000, 512, 512, 1234};
    // The same chart as in the tests above but without the closing link, which is what makes its
    // record chain run off the end.
    ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "EU001.ZV1", tessix_test::vectorChart({a})));
    while (L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0) == 0) {
    }
    load(0);
    ASSERT_GE(T_CHART_nNumCharts(), 1);
    // The chart is still listed, but its best scale is null. The 3D task is signalled all the
    // same, so it does not wait for a chart that cannot be loaded.
    for (U32 e = 0; e < (U32)T_CHART_nNumCharts(); e++) EXPECT_EQ(T_CHART_ps32BestChartScale(e), nullptr);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0), 0);
}

// The signal means that the loading has ended, not that charts exist, so it has to come for an
// empty card too.
TEST_F(Slots, NoChartsStillTellsTheThreeDTask) {
    while (L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0) == 0) {
    }
    load(0);
    EXPECT_EQ(T_CHART_nNumCharts(), 0);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 0), 0);
    EXPECT_FALSE(T_CHART_bZadavezorCardAvailable());
}

TEST_F(Slots, AnImpossibleSelectionFallsBackToAutoWithANote) {
    folder(0, "devediro/charts");
    ASSERT_TRUE(tessix_test::writeCardChart(m_root.path(), 0, "EU001.ZV1", tessix_test::vectorChart({})));
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    // Establishing the types has just raised CSLR; it is taken down by hand before the load.
    H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), FALSE, P_NORMAL);
    load(0);
    H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), CHART_SELECT_ZVL_LEGACY, P_NORMAL, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    // The counter is compared with its value before the call, so notes from the loading do not
    // disturb the check.
    const S32 notes = T_NAV_ALARM_sState().nUINoteCount;
    T_CHART_vRegisterTressetMenuItem();
    EXPECT_EQ(s32Key("SCSL"), 0);
    EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCount, notes + 1);
    U32 values[8];
    const char* texts[8];
    // The legacy source, value 5, is absent because the card has no lake files. The values are
    // therefore not consecutive, and a menu position cannot be used as the selection.
    const U32 n = T_CHART_u32TressetChoices(values, texts, 8);
    std::vector<std::string> names(texts, texts + n);
    EXPECT_EQ(names, (std::vector<std::string>{"Auto", "Ardentis", "Zadavezor", "Vorlane Basemap"}));
    EXPECT_EQ(std::vector<U32>(values, values + n), (std::vector<U32>{0, 1, 6, 7}));

    // A possible selection stays, without a note.
    H_DATABASE_bUpdateValueU32(FCC("SCSL"), CHART_SELECT_ZADAVEZOR, P_NORMAL);
    T_CHART_vRegisterTressetMenuItem();
    EXPECT_EQ(s32Key("SCSL"), CHART_SELECT_ZADAVEZOR);
    EXPECT_EQ(T_NAV_ALARM_sState().nUINoteCount, notes + 1);
}

TEST_F(Slots, ALakeCardOffersTheLegacySourceAndAnEngineSelectionWithoutMapsIsReset) {
    setup(0);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    load(0);
    // Neither choice has maps behind it on a plain lake card, so both fall back to 0, the
    // automatic choice.
    for (U32 selection : {CHART_SELECT_ZVL_QJ, CHART_SELECT_ZADAVEZOR}) {
        H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), selection, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        T_CHART_vRegisterTressetMenuItem();
        EXPECT_EQ(s32Key("SCSL"), 0) << selection;
    }
    H_DATABASE_bUpdateValueU32(FCC("SCSL"), CHART_SELECT_ZVL_LEGACY, P_NORMAL);
    T_CHART_vRegisterTressetMenuItem();
    EXPECT_EQ(s32Key("SCSL"), CHART_SELECT_ZVL_LEGACY);
    U32 values[8];
    // The texts may be left out by passing null. This time 5 is offered and 6 is missing, the
    // reverse of the vendor card.
    const U32 n = T_CHART_u32TressetChoices(values, nullptr, 8);
    EXPECT_EQ(std::vector<U32>(values, values + n), (std::vector<U32>{0, 1, 5, 7}));
}

TEST_F(Slots, ResettingTheLayersWritesEveryKey) {
    T_CHART_vResetLayerIndices();
    struct Want {
        const char* key;
        S32 value;
    };
    const Want wants[] = {{"CLMB", 0}, {"CLMO", -1}, {"CLGB", 0}, {"CLGO", -1},
                          {"CLRO", -1}, {"CLGR", -1}, {"CALT", 0}, {"CART", 0}};
    for (const Want& w : wants) {
        // 7 is not among the expected values, so a key that is not written cannot pass by chance.
        S32 v = 7;
        BOOLEAN valid = FALSE;
        EXPECT_TRUE(H_DATABASE_bFetchS32(MAKE_FOURCHARID(w.key[0], w.key[1], w.key[2], w.key[3]), &v, &valid) && valid)
            << w.key;
        EXPECT_EQ(v, w.value) << w.key;
    }
    // The layer choice in memory has to agree with the stored keys: base 0 and no overlay on
    // either side, with both opacities at 255.
    const T_CHART_LAYERS l = T_CHART_sLayers();
    EXPECT_EQ(l.u32Base, 0u);
    EXPECT_EQ(l.s32Overlay, -1);
    EXPECT_EQ(l.s32OverlayR, -1);
    EXPECT_EQ(l.u8Alpha, 255);
    EXPECT_EQ(l.u8AlphaR, 255);
}

TEST_F(Slots, AStoredOverlayOfNoneKeepsTheUsersBase) {
    // Three layer records of a lake card in slot 0.
    for (int i = 0; i < 3; i++) {
        LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
        ASSERT_NE(r, nullptr);
        r->eCardType = TARNMARK;
        snprintf(r->cLayerType, sizeof r->cLayerType, "2D");
        U_CHART_GENERIC_vSetCacheID((U32)i, 0);
    }
    U_CHART_GENERIC_vSetLayerListLoaded(1);
    setup(0);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    H_DATABASE_bUpdateEverythingU32(FCC("CLMB"), 2, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // -1 stands for no overlay and must not be taken for an index out of range, which would reset
    // the base as well.
    H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("CLRO"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    T_CHART_vSetupLegacyCharts(FALSE, FALSE, FALSE);
    EXPECT_EQ(T_CHART_sLayers().u32Base, 2u);
    EXPECT_EQ(s32Key("CLMB"), 2);
    // An index past the list is reset.
    H_DATABASE_bUpdateValueS32(FCC("CLMO"), 3, P_NORMAL);
    T_CHART_vSetupLegacyCharts(FALSE, FALSE, FALSE);
    EXPECT_EQ(T_CHART_sLayers().u32Base, 0u);
    EXPECT_EQ(s32Key("CLMB"), 0);
    EXPECT_EQ(s32Key("CLMO"), -1);
}

// The view builds its image identity from the layer choice while the chart task changes it: each
// identity must be one of a whole choice (no overlay: the open chart's path; an overlay: base,
// overlay and "O" at the overlay's opacity), never one half changed, and ThreadSanitizer must see
// no unordered access between the chart task's writes and the view's reads.
TEST_F(Slots, TheViewReadsOnlyWholeLayerChoicesWhileTheChartTaskChangesThem) {
    for (int i = 0; i < 3; i++) {
        LAYERITEM* r = U_CHART_GENERIC_pAppendLayerRecord();
        ASSERT_NE(r, nullptr);
        r->eCardType = TARNMARK;
        snprintf(r->cLayerType, sizeof r->cLayerType, "2D");
        const std::string lake = "lake" + std::to_string(i);
        ASSERT_TRUE(U_CHART_GENERIC_bSetRecordPath(r, ("/mnt/mmc0/" + lake + "/").c_str()));
        // Gives each record its own lake folder on the card, so that the three have real paths.
        folder(0, lake + "/tkmark");
        U_CHART_GENERIC_vSetCacheID((U32)i, 0);
    }
    U_CHART_GENERIC_vSetLayerListLoaded(1);
    // The list is taken after the last append, and the cache IDs are read through it with a limit
    // of three characters, because the field may have no terminator.
    const LAYERITEM* records = U_CHART_GENERIC_psLayerList()->pRecord;
    auto cacheID = [records](int i) { return std::string(records[i].cCacheID, strnlen(records[i].cCacheID, 3)); };
    ASSERT_FALSE(cacheID(1).empty());
    // A torn read would show as a pair outside this set, such as the base ID alone with
    // transparency 100, or base, overlay and "O" with transparency 0.
    const std::set<std::pair<std::string, U8>> whole = {{cacheID(0), 0},
                                                        {cacheID(0) + cacheID(1) + "O", 100},
                                                        {cacheID(0) + cacheID(2) + "O", 100}};
    // The starting choice has to be in place before the view runs, or its first reads would not
    // belong to the expected set.
    tessix_test::vRunAsTask(CHARTTASK, [] {
        ASSERT_TRUE(T_CHART_bSelectBaseLayer(0));
        ASSERT_TRUE(T_CHART_bSelectOverlayLayer(-1, FALSE));
        T_CHART_vSetLiveMapAlpha(100, FALSE);
    });
    std::atomic<bool> done{false};
    std::atomic<int> reads{0};
    std::set<std::pair<std::string, U8>> seen;
    // The view task is the only writer of the seen set, which has no lock; this thread may look at
    // it only after Join.
    tessix_test::TaskRunner view(VIEWTASK, [&] {
        while (!done) {
            char path[16];
            U8 transparency = 0;
            T_CHART_vChartPathIdentity(FALSE, path, &transparency);
            seen.insert({std::string(path, strnlen(path, sizeof path)), transparency});
            reads++;
        }
    });
    // The changes wait for the view's first read so that the two loops really overlap. The overlay
    // alternates between 1 and 2 with none in between, so the identity changes with every call. An
    // ASSERT that fails leaves just this lambda, and the view is still stopped and joined below.
    tessix_test::vRunAsTask(CHARTTASK, [&] {
        while (reads == 0) std::this_thread::yield();
        for (int round = 0; round < 200; round++) {
            ASSERT_TRUE(T_CHART_bSelectOverlayLayer(1 + round % 2, FALSE));
            ASSERT_TRUE(T_CHART_bSelectOverlayLayer(-1, FALSE));
        }
    });
    done = true;
    view.Join();
    for (const auto& s : seen) EXPECT_TRUE(whole.count(s)) << "\"" << s.first << "\" at " << (int)s.second;
    T_CHART_vResetLayerIndices();
}

TEST_F(Slots, ThereviewWaitEndsAfterTenSecondsOfTheUnitsTime) {
    // CSLR stays true because nothing in this test clears it, so the set-up has to give up by
    // itself when the time is over.
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSLR"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    tessix_test::TestClock clock;
    // Both times come from the test clock, so the limits hold however long the test really takes.
    // The upper limit allows 100 ms for the last step of the wait.
    const U64 start = tessix_test::TestClock::nowMs();
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vSetupCharts(0); });
    const U64 waited = tessix_test::TestClock::nowMs() - start;
    EXPECT_GE(waited, T_CHART_SLOT_REVIEW_MS);
    EXPECT_LT(waited, T_CHART_SLOT_REVIEW_MS + 100);
}

}  // namespace

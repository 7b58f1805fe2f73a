// The chart task as it runs: its start, its palettes, the reactions to the settings it follows by
// mail, the auto-zoom tick and the base-map update state.

#include "charttask/t_chart_task.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "charttask/t_chart_image.h"
#include "charttask/t_chart_slots.h"
#include "fixtures/chart_samples.h"
#include "fixtures/chart_writer.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_color.h"
#include "menu/u_menu.h"
#include "charttask/t_chart_queries.h"
#include "nav/t_nav_chartmenus.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "texts/u_text_chart.h"
#include "texts/u_text_nav.h"

// The chart task is lent to the tests in t_chart_slots_test.cpp.
TESSIX_PROCESS_PER_TEST(ChartTask);
TESSIX_PROCESS_PER_TEST(ChartTaskRequests);
// The menu actions run as the task that handles the menu keys, the GPS notice as the navigation task.
TESSIX_LEND_UNIT_TASK(MENUTASK);
TESSIX_LEND_UNIT_TASK(NAVTASK);

namespace {

using tessix_test::TestClock;

// The array reference takes four letters and their terminator. The 12345 comes back when the fetch
// leaves v untouched, so a key nobody has written yet is not mistaken for 0 or -1.
S32 s32TaskKey(const char (&key)[5]) {
    S32 v = 12345;
    H_DATABASE_bFetchS32(FCC(key), &v);
    return v;
}

// Drives one real chart task on the test clock. A test stores what it wants found at the start,
// calls start(), then runSystem() if it needs loaded charts, and from there changes keys and reads
// back keys or state snapshots.
class ChartTask : public ::testing::Test {
protected:
    // Leaves the task unstarted, so that a test or a derived fixture can still put settings and
    // card files in place. The mailbox is defined here because the start and every later post rely
    // on it.
    void SetUp() override {
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        std::filesystem::create_directories(m_root.path() + "/mnt/mmc0");
        std::filesystem::create_directories(m_root.path() + "/mnt/mmc1");
        L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
    }
    void start() {
        m_task = std::make_unique<tessix_test::TaskRunner>(CHARTTASK, [] { T_CHART_vMain(); });
        m_task->Abandon();
        // A key still unwritten reads as 12345 and keeps the wait going; it ends once the slot key
        // has its starting value -1. A failed ASSERT leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(TestClock::advanceUntil([] { return s32TaskKey("CSL0") == -1; }, 1000));
    }
    // The system start, with the slot review the navigation task makes answered at once.
    void runSystem() {
        U_MAIL_bPost(M_CHART, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM), MSG_PRIORITY_NORMAL);
        // review() stands first so that each poll answers a pending review before it looks at the
        // charts. Without it the load would be left waiting for the navigation task, which does
        // not run here.
        ASSERT_TRUE(TestClock::advanceUntil([] { return review() && T_CHART_bChartsAreLoaded(); }, 5000));
    }
    // Plays the navigation task's part in a reload. It returns true in either case, so it can
    // stand in front of && in a polled condition without deciding the result.
    static bool review() {
        BOOLEAN pending = FALSE;
        // Written only when a review is pending, so polling does not touch the key needlessly. A
        // fetch that fails leaves pending FALSE and counts as nothing to answer.
        if (H_DATABASE_bFetchBoolean(FCC("CSLR"), &pending) && pending)
            H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), FALSE, P_NORMAL);
        return true;
    }
    // Settles after the write, so the next line of a test can check the reaction at once. Values
    // that must arrive as signed, such as -1, are written by the tests themselves with the S32
    // call.
    void set(const char (&key)[5], U32 v) {
        H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        TestClock::settle();
    }
    void setFloat(const char (&key)[5], float v) {
        H_DATABASE_bUpdateEverythingFloat(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        TestClock::settle();
    }
    TestClock m_clock;
    tessix_test::TempDir m_root, m_data;
    // Declared last and so destroyed first: the runner goes before the directories and the clock
    // its task works with.
    std::unique_ptr<tessix_test::TaskRunner> m_task;
};

// Both settings are stored before the start, which shows that defaults fill only what is missing:
// SCDL keeps its 1, while SCOC gets 4.
TEST_F(ChartTask, StartsWithItsMailboxDefaultsAndThePalettesOfTheSetting) {
    H_DATABASE_bUpdateEverythingU32(FCC("SPAL"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    start();
    EXPECT_EQ(s32TaskKey("TCRT"), (S32)M_CHART);
    EXPECT_EQ(s32TaskKey("SCDL"), 1) << "a stored value stays";
    EXPECT_EQ(s32TaskKey("SCOC"), 4);
    EXPECT_EQ(s32TaskKey("SCSL"), 0);
    EXPECT_EQ(s32TaskKey("CSL1"), -1);
    EXPECT_EQ(COLOR_colEntry(96), 0x0000);
    EXPECT_EQ(COLOR_colEntry(97), 0x4C95);
    EXPECT_EQ(COLOR_colEntry(148), 0xDED5);
    EXPECT_EQ(COLOR_colEntry(180), 0xE400);
    // Going back to 3 before each value makes each one a real change of palette. Otherwise the
    // entries left by the value before would satisfy the checks: entry 96 is 0x0000 under 3 and
    // 0xFFFF under the others.
    for (U32 v : {0u, 1u, 2u, 7u}) {
        set("SPAL", 3);
        set("SPAL", v);
        EXPECT_EQ(COLOR_colEntry(96), 0xFFFF) << v;
        EXPECT_EQ(COLOR_colEntry(148), 0x0000) << v;
        EXPECT_EQ(COLOR_colEntry(157), 0xF800) << v;
    }
    // The factory defaults overrule the stored value.
    U_MAIL_bPost(M_CHART, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RESET_POS), MSG_PRIORITY_NORMAL);
    // The stored 1 from the top of the test has to give way to 3, so the wait cannot end on the
    // old value.
    ASSERT_TRUE(TestClock::advanceUntil([] { return s32TaskKey("SCDL") == 3; }, 1000));
}

TEST_F(ChartTask, SettingsAreForwardedAndFollowed) {
    start();
    runSystem();
    set("SCCL", 0);
    EXPECT_EQ(s32TaskKey("SCOL"), 0);
    // A layer group key switches its group in the layer mask.
    U32 mask = 0;
    // The present mask decides what is written to JL05, so the write is a change whatever the
    // default. Group 5 is bit 1 << 5 = 0x20; the XOR further down then shows that this bit flipped
    // and no other did.
    H_DATABASE_bFetchU32(FCC("SLAY"), &mask);
    set("JL05", (mask & 0x20) ? 0 : 1);
    U32 after = 0;
    H_DATABASE_bFetchU32(FCC("SLAY"), &after);
    EXPECT_EQ(after ^ mask, 0x20u);
    // The depth travels as the bit pattern of a float in a U32: 12.5f is 0x41480000. The copy by
    // memcpy keeps the bits, where a cast to U32 would give 12.
    const float depth = 12.5f;
    U32 word;
    memcpy(&word, &depth, sizeof word);
    struct Forward {
        const char* from;
        const char* to;
    };
    for (const Forward& f : {Forward{"SCHD", "SCOD"}, Forward{"SCHR", "SCOQ"}, Forward{"SCHZ", "SCOZ"}}) {
        H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(f.from[0], f.from[1], f.from[2], f.from[3]), word, P_NORMAL,
                                        D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        TestClock::settle();
        float got = 0;
        H_DATABASE_bFetchFloat(MAKE_FOURCHARID(f.to[0], f.to[1], f.to[2], f.to[3]), &got);
        // An exact comparison is right here, as 12.5 has an exact binary form and the bits are to
        // be handed on unchanged.
        EXPECT_EQ(got, depth) << f.from;
    }
    // A negative SCOC is followed as 0, a value from 0 up as it is: -1 gives 0 and the 2 below
    // gives 2.
    H_DATABASE_bUpdateEverythingS32(FCC("SCOC"), -1, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    EXPECT_EQ(s32TaskKey("SCDC"), 0);
    set("SCOC", 2);
    EXPECT_EQ(s32TaskKey("SCDC"), 2);
    set("SCTS", 1);
    set("SCYS", 1);
    set("CS07", 0);
    set("SPCO", 2);
    set("SDBO", 5);
    // One snapshot after all five settings, so each must have kept its effect while the later ones
    // were handled.
    const T_CHART_TASK_STATE s = T_CHART_sTaskState();
    EXPECT_TRUE(s.bLargeText);
    EXPECT_TRUE(s.bLargeSymbol);
    EXPECT_FALSE(s.bLurecastOverlay);
    EXPECT_EQ(s.u32OverlayStyle, 2u);
    EXPECT_EQ(s.u32DataBoxOption, 5u);
    EXPECT_TRUE(s.bInvalidateSavedMain && s.bInvalidateSavedLeft);
    EXPECT_GT(s.u32Flushes, 0u);
}

TEST_F(ChartTask, LiveMapTransparencyBecomesOpacity) {
    start();
    struct Case {
        U32 percent;
        U8 alpha;
    };
    // Opacity is 255 * (100 - percent) / 100 with the fraction dropped: 50 gives 127.5 and so 127,
    // 30 gives 178.5 and so 178. Before each value another one is written, so that the tested
    // value arrives as a change.
    for (const Case& c : {Case{0, 255}, Case{50, 127}, Case{100, 0}, Case{30, 178}}) {
        set("CALT", c.percent == 0 ? 1 : 0);
        set("CALT", c.percent);
        EXPECT_EQ(T_CHART_sLayers().u8Alpha, c.alpha) << c.percent;
        set("CART", c.percent == 0 ? 1 : 0);
        set("CART", c.percent);
        EXPECT_EQ(T_CHART_sLayers().u8AlphaR, c.alpha) << c.percent;
    }
}

TEST_F(ChartTask, CourseUpCapturesTheHeadingOnce) {
    start();
    setFloat("IHDG", 42.0f);
    set("SCOR", 2);
    EXPECT_TRUE(T_CHART_sTaskState().bGrabHeading);
    EXPECT_EQ(T_CHART_sTaskState().fGrabHeading, 42.0f);
    // The plain heading stays at 90 from here on. When the corrected heading of 80 is added, the
    // last capture can tell the two sources apart.
    setFloat("IHDG", 90.0f);
    set("SCOR", 1);
    EXPECT_FALSE(T_CHART_sTaskState().bGrabHeading);
    setFloat("IHDC", 80.0f);
    set("SCOR", 2);
    EXPECT_EQ(T_CHART_sTaskState().fGrabHeading, 80.0f) << "the corrected heading when there is one";
}

// While KZMC is 1 the task counts seconds in KTMC. Ticks 1 to 19 only raise the count; the
// twentieth sets both keys back to 0 and asks for a new auto-zoom scale.
TEST_F(ChartTask, AutoZoomResumesOnTheTwentiethTickAfterAManualZoom) {
    start();
    set("SAZM", 1);
    H_DATABASE_bUpdateEverythingS32(FCC("KZMC"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("KTMC"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    for (S32 tick = 1; tick <= 19; tick++) {
        // One second of test time is one tick, so the count must equal the loop variable after
        // each step; a tick missed or counted twice shows at once.
        TestClock::advance(1000);
        EXPECT_EQ(s32TaskKey("KTMC"), tick);
        EXPECT_EQ(s32TaskKey("KZMC"), 1);
    }
    TestClock::advance(1000);
    EXPECT_EQ(s32TaskKey("KTMC"), 0);
    EXPECT_EQ(s32TaskKey("KZMC"), 0);
    EXPECT_TRUE(T_CHART_sTaskState().bUpdateAutoZoomScale);
}

// No base map file is written in this fixture, so there is nothing to offer and the request value
// 2 is left standing in the key.
TEST_F(ChartTask, AnUpdateRequestWithoutAnOfferedBaseMapRunsNothing) {
    start();
    set("IBMU", 2);
    EXPECT_EQ(s32TaskKey("IBMU"), 2) << "no update ran, none reported";
    EXPECT_FALSE(T_CHART_sTaskState().bUpdatingBaseMap);
    set("IBMU", 0);
    EXPECT_FALSE(T_CHART_sTaskState().bUpdatingBaseMap);
}

TEST_F(ChartTask, ACardRemovedWithoutAnOfferReloadsAtOnce) {
    start();
    runSystem();
    std::filesystem::create_directories(m_root.path() + "/mnt/mmc0/devediro/charts");
    // Read before the insertion, so the limit of one second covers both card changes. A removal
    // that waited for the update state, as with an offer pending, could take up to ten.
    const U64 before = TestClock::nowMs();
    set("CSD1", 1);
    H_DATABASE_bUpdateValueU32(FCC("CSD1"), 0, P_NORMAL);
    // The removal is written without settling and followed here, because its reload needs the
    // review answered on the way.
    ASSERT_TRUE(TestClock::advanceUntil([] { return review() && s32TaskKey("CSL0") == 0; }, 5000));
    EXPECT_LT(TestClock::nowMs() - before, 1000u);
    EXPECT_EQ(T_CHART_sTaskState().s32BaseMapSlot, -1);
}

// Engine base maps: the unit's own and newer ones on both cards.
class ChartTaskBaseMaps : public ChartTask {
protected:
    // The folder is put between the root and the file name as it stands, so it needs a slash at
    // both ends. The three files share the major part number; minor and build set them apart.
    void baseMap(const std::string& folder, uint32_t minor, uint32_t build) {
        std::filesystem::create_directories(m_root.path() + folder);
        tessix_test::ChartWriter w = tessix_test::sampleForms();
        w.header.partNumberMajor = 590843;
        w.header.partNumberMinor = minor;
        w.header.buildNumber = build;
        ASSERT_TRUE(w.write(m_root.path() + folder + "unified-basemap-r1.jub"));
    }
    // Both cards carry minor 4 against the unit's 3, with builds 2600 and 2700 against 2500, so
    // either one is newer. The files must exist before the test starts the system, which is when
    // they are first looked at.
    void SetUp() override {
        ChartTask::SetUp();
        baseMap("/usr/tessix/Vossart/", 3, 2500);
        baseMap("/mnt/mmc0/", 4, 2600);
        baseMap("/mnt/mmc1/", 4, 2700);
    }
    // A card change notice as the card task gives it.
    void card(const char (&key)[5], BOOLEAN present) {
        // Does not settle, so a caller can read the clock right after the notice and time the
        // reaction from there.
        H_DATABASE_bUpdateEverythingBoolean(FCC(key), present, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
};

TEST_F(ChartTaskBaseMaps, TwoNewerBaseMapsAtTheStartLeaveTheOfferOnSlotOne) {
    start();
    runSystem();
    const T_CHART_TASK_STATE s = T_CHART_sTaskState();
    EXPECT_EQ(s.s32BaseMapSlot, 1);
    EXPECT_TRUE(s.bBasemapUpdatePopuped);
}

TEST_F(ChartTaskBaseMaps, ARemovalWithAnOfferPendingWaitsAtMostTenSecondsForTheUpdateState) {
    start();
    runSystem();
    ASSERT_EQ(T_CHART_sTaskState().s32BaseMapSlot, 1);
    struct Case {
        const char* name;
        U32 settlesAfterMs;  // 0: never
        // The time from the removal to its end must fall in this half-open window, in test clock
        // milliseconds.
        U64 atLeastMs, belowMs;
    };
    // In the first case the update state stays 1 and the removal gives up after 10 s. In the
    // second it turns 0 at 2500 ms, between two whole seconds, and the removal is expected to go
    // on from 3000 ms.
    for (const Case& c : {Case{"never settles", 0, 10000, 11000}, Case{"settles after 3 s", 2500, 3000, 4000}}) {
        // Skipped in the first round, which uses the offer made at the start. That round withdraws
        // it, so the second needs a new one.
        if (T_CHART_sTaskState().s32BaseMapSlot < 0) {
            // Offered again by an insertion after the last removal.
            card("CSD1", TRUE);
            ASSERT_TRUE(TestClock::advanceUntil([] { return review() && T_CHART_sTaskState().s32BaseMapSlot == 1; },
                                                5000))
                << c.name;
        }
        // The state must be 1, and known to the chart task, before the card goes; otherwise there
        // would be nothing for the removal to wait for.
        H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        TestClock::settle();
        card("CSD1", FALSE);
        const U64 before = TestClock::nowMs();
        if (c.settlesAfterMs) {
            TestClock::advance(c.settlesAfterMs);
            EXPECT_EQ(T_CHART_sTaskState().s32BaseMapSlot, 1) << c.name << ": still waiting";
            H_DATABASE_bUpdateValueU32(FCC("IBMU"), 0, P_NORMAL);
        }
        // The removal ends with the offer withdrawn and the slots reloaded.
        ASSERT_TRUE(TestClock::advanceUntil(
            [] {
                // Slot and popup flag come from the same snapshot. The review is answered here
                // too, since the reload that ends the removal asks for one.
                const T_CHART_TASK_STATE t = T_CHART_sTaskState();
                return review() && t.s32BaseMapSlot == -1 && !t.bBasemapUpdatePopuped;
            },
            20000))
            << c.name;
        const U64 waited = TestClock::nowMs() - before;
        EXPECT_GE(waited, c.atLeastMs) << c.name;
        EXPECT_LT(waited, c.belowMs) << c.name;
    }
}

TEST_F(ChartTask, FlushesEmptyTheImageCacheAndScalesKeepIt) {
    start();
    runSystem();
    // An image taken as a render would take it.
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    ASSERT_NE(p, nullptr);
    set("SNCS", 12);
    EXPECT_EQ(T_CHART_pNewestChartImage(), p) << "a scale change keeps the cache";
    set("SCTS", 1);
    EXPECT_EQ(T_CHART_pNewestChartImage(), nullptr);
    // The flush before left the cache empty, so a new image is taken; without it the check after
    // the layer selection would pass on its own.
    p = T_CHART_pGetUnusedChartImage();
    set("CLMB", 1);
    EXPECT_EQ(T_CHART_pNewestChartImage(), nullptr) << "a layer selection flushes at once";
}

TEST_F(ChartTask, LayerChoicesWithoutLakeRecords) {
    start();
    runSystem();
    set("CLMB", 5);
    // A base of 5 is taken over even with no records. It is put back to 0 only when the overlay is
    // switched off further down, in both keys and in the layer state.
    EXPECT_EQ(T_CHART_sLayers().u32Base, 5u);
    EXPECT_EQ(T_CHART_sLayers().u32BaseR, 5u) << "the right pane follows the base";
    EXPECT_EQ(T_CHART_sLayers().cCacheID[0], 0);
    H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), 3, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    EXPECT_EQ(T_CHART_sLayers().s32Overlay, -1) << "no record, no overlay";
    H_DATABASE_bUpdateEverythingS32(FCC("CLMO"), -1, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    EXPECT_EQ(s32TaskKey("CLMB"), 0) << "no overlay and a base beyond the records: base 0";
    EXPECT_EQ(s32TaskKey("CLGB"), 0);
    EXPECT_EQ(T_CHART_sLayers().u32Base, 0u);
    H_DATABASE_bUpdateEverythingS32(FCC("CLRO"), 2, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    EXPECT_EQ(T_CHART_sLayers().s32OverlayR, -1);
}

// The menu mail since the last call: how often the two items the chart task's requests touch were
// taken out of the chart tab or registered, and what became of the "Custom Chart Layers" sub-menu.
struct MenuMail {
    int resetRemoved = 0, mapSourceRegistered = 0;
    int customAdded = 0, customRemoved = 0;
    // Added while up or removed while down (its items twice in the menu, or removed items sent again),
    // or added or removed by another task than the chart task.
    int customOutOfTurn = 0, customByOthers = 0;
    bool customUp = false;
};
// Empties the menu mailbox in the order of arrival. The four counters start again at 0 on each
// call; the up state and the two error counts carry on when the last result is passed in, as a
// sub-menu may go up in one call and down in the next.
MenuMail takeMenuMail(MenuMail seen = {}) {
    seen.resetRemoved = seen.mapSourceRegistered = seen.customAdded = seen.customRemoved = 0;
    while (MsgHeader* m = L_MBOX_Receive(M_MENU)) {
        const CMD_ID cmd = reinterpret_cast<const GENERIC_MESSAGE*>(m)->Cmd;
        bool custom = false;
        if (cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
            const MSG_REMOVE_MENU* r = reinterpret_cast<const MSG_REMOVE_MENU*>(m);
            // Both names must match, so an item of the same name taken out of another tab is not
            // counted.
            if (r->pMenuName == Base_Overlay_Reset && r->pTabName == Zvl_Chart_Tab) seen.resetRemoved++;
            if (r->pMenuName == Custom_Chart_Layers && r->pTabName == Chart_Tab) {
                custom = true;
                seen.customRemoved++;
                if (!seen.customUp) seen.customOutOfTurn++;
                seen.customUp = false;
            }
        } else if (cmd == CMD_ID_REGISTER_MENU_ITEM) {
            const MSG_ADD_MENU_ITEM* a = reinterpret_cast<const MSG_ADD_MENU_ITEM*>(m);
            if (a->descriptor.pMenuName == Map_Source) seen.mapSourceRegistered++;
            if (a->descriptor.pMenuName == Custom_Chart_Layers) {
                custom = true;
                seen.customAdded++;
                if (seen.customUp) seen.customOutOfTurn++;
                seen.customUp = true;
            }
        }
        if (custom && m->task != CHARTTASK) seen.customByOthers++;
        // Every message received is freed here, also those not counted, and only after the last
        // look at its sender.
        H_MEMORY_vDumpMail(m);
    }
    return seen;
}

// Menu actions and the navigation task ask the chart task for work that changes its chart state; the
// chart task does it on its own thread, the asking task going on at once. Each case holds the chart
// task in a reload (the navigation task's review of the slot types unanswered) while it asks.
class ChartTaskRequests : public ChartTask {
protected:
    void SetUp() override {
        ChartTask::SetUp();
        // The menu mailbox is made known before the start, so that menu mail sent during it lands
        // where takeMenuMail looks.
        H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        start();
        runSystem();
        // All choices get a value other than the forgotten one, 1 for the numbers and a non-null
        // pointer for the names. Finding -1 and null later is then the chart task's work.
        for (const auto& k : kNumbers)
            H_DATABASE_bUpdateEverythingS32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), 1, P_NORMAL, D_SIGNED32,
                                            nullptr, DB_NO_TIMEOUT);
        for (const auto& k : kNames)
            H_DATABASE_bUpdateEverythingVoidPointer(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &s_iSavedName,
                                                    P_NORMAL, D_POINTER, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingBoolean(FCC("IPEN"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        TestClock::settle();
        // Throws away the mail of the start, so each test counts from zero.
        takeMenuMail();
    }
    // Holds until the next review(). A condition polled while the chart task should stay held must
    // therefore leave review() out.
    static void holdReloads() { H_DATABASE_bUpdateValueBoolean(FCC("CSLR"), TRUE, P_NORMAL); }
    // Runs fn as the task; false (a failure) when it waited for a held reload.
    static void ask(TASK task, void (*fn)(void)) {
        const U64 asked = TestClock::nowMs();
        tessix_test::vRunAsTask(task, fn);
        EXPECT_LT(TestClock::nowMs() - asked, T_CHART_SLOT_REVIEW_MS) << "the asking task waited for a reload";
    }
    static bool choicesForgotten() {
        for (const auto& k : kNumbers)
            if (s32TaskKey(k) != -1) return false;
        for (const auto& k : kNames) {
            // Preset to non-null, so a fetch that writes nothing counts as a choice still kept.
            void* p = &s_iSavedName;
            H_DATABASE_bFetchVoidPointer(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &p);
            if (p) return false;
        }
        return true;
    }
    static constexpr char kNumbers[][5] = {"SCB1", "SCB2", "SCO1", "SCO2", "SO1R", "SO2R"};
    static constexpr char kNames[][5] = {"SCB3", "SCO3", "SO3R"};
    static int s_iSavedName;
};
// These arrays are bound by reference in the range loops, which before C++17 needs a definition
// outside the class.
constexpr char ChartTaskRequests::kNumbers[][5];
constexpr char ChartTaskRequests::kNames[][5];
int ChartTaskRequests::s_iSavedName = 0;

TEST_F(ChartTaskRequests, TheBaseOverlayResetOfTheMenuRunsOnTheChartTaskInItsOrder) {
    holdReloads();
    ask(MENUTASK, T_NAV_vResetBaseOverlaySelections);
    // No review() in this wait, so the reload stays held and the state between forgetting and
    // loading can be looked at.
    ASSERT_TRUE(TestClock::advanceUntil([] { return choicesForgotten() && !T_CHART_bChartsAreLoaded(); }, 1000))
        << "the chart task forgets the choices, then reloads";
    BOOLEAN ipen = TRUE;
    EXPECT_TRUE(H_DATABASE_bFetchBoolean(FCC("IPEN"), &ipen) && !ipen);
    EXPECT_EQ(takeMenuMail().resetRemoved, 0) << "the item stays until the charts are loaded again";
    ASSERT_TRUE(TestClock::advanceUntil([] { return review() && T_CHART_bChartsAreLoaded(); }, 1000));
    TestClock::settle();
    EXPECT_EQ(takeMenuMail().resetRemoved, 1);
    EXPECT_TRUE(choicesForgotten());
    const T_CHART_LAYERS l = T_CHART_sLayers();
    EXPECT_EQ(l.s32Overlay, -1);
    EXPECT_EQ(l.s32OverlayR, -1);
    // Two presses while the chart task is held are two requests, though the key holds one already.
    holdReloads();
    ask(MENUTASK, T_NAV_vResetBaseOverlaySelections);
    ask(MENUTASK, T_NAV_vResetBaseOverlaySelections);
    // Summed over the polls, since each takeMenuMail call starts its count again. The two removals
    // may arrive in one poll or in two; a third arriving with the second would step over 2 and let
    // the wait run out.
    int removed = 0;
    EXPECT_TRUE(TestClock::advanceUntil([&] { return review() && (removed += takeMenuMail().resetRemoved) == 2; },
                                        5000));
}

TEST_F(ChartTaskRequests, AFoundGPSHasTheChartTaskRegisterTheMapSourceItem) {
    holdReloads();
    ask(MENUTASK, T_NAV_vResetBaseOverlaySelections);
    // Makes sure the reload has begun before the navigation task asks, so its request has to be
    // kept until the reload is over.
    ASSERT_TRUE(TestClock::advanceUntil([] { return !T_CHART_bChartsAreLoaded(); }, 1000));
    ask(NAVTASK, T_CHART_vCallRegisterTressetMenuItem);
    TestClock::settle();
    EXPECT_EQ(takeMenuMail().mapSourceRegistered, 0) << "registered while the chart task reloads";
    ASSERT_TRUE(TestClock::advanceUntil([] { return review() && T_CHART_bChartsAreLoaded(); }, 1000));
    TestClock::settle();
    EXPECT_EQ(takeMenuMail().mapSourceRegistered, 2) << "by the reload, then by the request";
}

// The "Custom Chart Layers" sub-menu and the plotter switches it sets are the chart task's: the
// navigation task, setting up its chart menus, has the chart task put the sub-menu up.
TEST_F(ChartTaskRequests, TheNavigationTaskHasTheChartTaskPutUpTheCustomLayerMenu) {
    // The custom level chosen while the chart task reloads: the navigation task's set-up comes first.
    holdReloads();
    ask(MENUTASK, T_NAV_vResetBaseOverlaySelections);
    ASSERT_TRUE(TestClock::advanceUntil([] { return !T_CHART_bChartsAreLoaded(); }, 1000));
    // Level 4 is the custom one. Both this change and the request below call for the sub-menu, yet
    // it may go up only once.
    H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), 4, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    ask(NAVTASK, T_NAV_vRegisterChartDetailMenuItem);
    TestClock::settle();
    MenuMail mail = takeMenuMail();
    EXPECT_EQ(mail.customAdded, 0) << "put up while the chart task reloads";
    ASSERT_TRUE(TestClock::advanceUntil([] { return review() && T_CHART_bChartsAreLoaded(); }, 1000));
    TestClock::settle();
    mail = takeMenuMail(mail);
    EXPECT_EQ(mail.customAdded, 1);
    EXPECT_TRUE(mail.customUp);

    // The level changed again and again while the navigation task sets up its menus, each time
    // once its request, if it made one, was taken.
    static std::atomic<bool> s_bChanging;
    // Set before the thread starts, or its loop could end at once. Static, so the lambda needs no
    // capture, and atomic, as two threads use it.
    s_bChanging = true;
    tessix_test::TaskRunner nav(NAVTASK, [] {
        // Asks again only when the last request has been taken. The inner wait watches the flag
        // too, so the thread also ends if a request is never taken.
        while (s_bChanging) {
            T_NAV_vRegisterChartDetailMenuItem();
            while (s_bChanging && s32TaskKey("CREQ") != T_CHART_REQUEST_NONE) std::this_thread::yield();
        }
    });
    // Even passes write 3, odd ones 4. The sub-menu is up at the beginning, so pass 0 takes it
    // down, pass 1 puts it up, and each pass is a real change.
    for (U32 i = 0; i < 40; i++) {
        const bool custom = i % 2 != 0;
        H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), custom ? 4 : 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        // The chart task follows the level before it changes again.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Measured in real time, as the threads race here without the test clock being moved on.
        while (mail.customUp != custom && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
            mail = takeMenuMail(mail);
        }
        // Leaves the loop instead of the test, so the thread is still stopped and joined below.
        if (mail.customUp != custom) {
            ADD_FAILURE() << "the sub-menu " << (custom ? "down" : "up") << " after change " << i;
            break;
        }
    }
    s_bChanging = false;
    nav.Join();
    // Pass 39 left the custom level, so this last change must take the sub-menu down. It comes
    // after the join, when no further request can be made.
    H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    TestClock::settle();
    mail = takeMenuMail(mail);
    EXPECT_FALSE(mail.customUp) << "the last level is not custom";
    EXPECT_EQ(mail.customOutOfTurn, 0);
    EXPECT_EQ(mail.customByOthers, 0);
}

}  // namespace

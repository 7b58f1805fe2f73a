// Rebuilding the rows of the main menu's largest tab after 500 items were registered across the
// fourteen tabs, against a plain std::stable_sort of the same 500 records by priority.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "view/u_keyboard.h"

namespace {

constexpr U32 kItems = 500;

struct Record {
    MENU_PRIORITY priority;
    U32 index;
};

const char* s_texts[kItems][27];
const char* s_tabTexts[NUM_TAB_PRIORITIES][27];
std::vector<Record> s_records;

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    H_DATABASE_vInit();
    for (U32 t = 0; t < NUM_TAB_PRIORITIES; t++) {
        MSG_ADD_MENU_TAB m = {};
        m.header.Cmd = CMD_ID_REGISTER_MENU_TAB;
        m.pTabName = s_tabTexts[t];
        m.priority = (TAB_PRIORITY)t;
        m.menuUserLevel = M_BASIC;
        T_MENU_vHandleMessage(&m.header);
    }
    // Every third item goes to the set-up tab, the rest round the tabs; priorities scattered.
    U32 seed = 12345;
    for (U32 i = 0; i < kItems; i++) {
        seed = seed * 1103515245u + 12345u;
        const MENU_PRIORITY priority = (MENU_PRIORITY)((seed >> 8) % NUM_MENU_PRIORITIES);
        s_records.push_back({priority, i});
        MSG_ADD_MENU_ITEM m = {};
        m.header.Cmd = CMD_ID_REGISTER_MENU_ITEM;
        m.pTabName = s_tabTexts[i % 3 == 0 ? SETUP_TAB_PRIORITY : i % NUM_TAB_PRIORITIES];
        m.view = USED_BY_ALL;
        m.splitType = SPLIT_FULL_WINDOW;
        m.descriptor.pMenuName = s_texts[i];
        m.descriptor.menuPriority = priority;
        m.descriptor.menuUserLevel = i % 5 == 0 ? M_ADVANCED : M_BASIC;
        m.descriptor.control = M_ACTION;
        T_MENU_vHandleMessage(&m.header);
    }
    // MENU with no hot menu opens the main menu on the set-up tab.
    MSG_KEY_CHANGE key = {};
    key.Header.Cmd = CMD_ID_KEY_CHANGE;
    key.key = KEYBIT_MENU;
    key.state = KEY_DOWN;
    T_MENU_vHandleMessage(&key.Header);
    if (T_MENU_sGetModel().activeMenu != MAIN_MENU) abort();
}

void sortRecords(std::vector<Record>& work) {
    work = s_records;
    std::stable_sort(work.begin(), work.end(),
                     [](const Record& a, const Record& b) { return a.priority < b.priority; });
}

void BM_MenuSortReference(benchmark::State& state) {
    setUp();
    std::vector<Record> work;
    for (auto _ : state) {
        sortRecords(work);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_MenuSortReference);

// The counter gives the rebuild in units of the stable sort (target: the rebuild under 50 us).
void BM_MenuActiveListRebuild(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    setUp();
    std::vector<Record> work;
    constexpr int kBaselineRounds = 200;
    const auto b0 = Clock::now();
    for (int i = 0; i < kBaselineRounds; i++) {
        sortRecords(work);
        benchmark::DoNotOptimize(work.data());
    }
    const double baseline = std::chrono::duration<double>(Clock::now() - b0).count() / kBaselineRounds;

    const auto t0 = Clock::now();
    for (auto _ : state) {
        T_MENU_vUpdateActiveMenuList();
        benchmark::ClobberMemory();
    }
    const double perRebuild =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_stable_sort_500"] = perRebuild / baseline;
    state.counters["rows"] = T_MENU_sGetModel().numActiveMenuItems;
}
BENCHMARK(BM_MenuActiveListRebuild);

}  // namespace

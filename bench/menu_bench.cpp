// Drawing the main menu of 20 rows and a sub-menu panel of 20 rows, against memcpy of one
// screen page; then rebuilding the rows of the main menu's largest tab after 500 items were
// registered across the fourteen tabs, against a plain std::stable_sort of the same 500 records.
// The rows need no sort because registration keeps each list in order: registering 100, 500 and
// 800 items into one list (the insertion registration does, duplicates looked for) is timed
// against a stable sort of as many records.

#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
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

void initOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    H_DATABASE_vInit();
    if (!G_TRUETYPE_bInit()) abort();
}

// --- Drawing ---

constexpr U32 kDrawRows = 20;
constexpr U32 kScreenW = 800, kScreenH = 480;

std::string s_drawNames[2 * kDrawRows + 2];
const char* s_drawTexts[2 * kDrawRows + 2][27];
const MENU_TEXT s_drawSubName[] = {s_drawTexts[2 * kDrawRows]};
const MENU_TEXT s_drawTab = s_drawTexts[2 * kDrawRows + 1];
const MENU_LIMITS kDrawLimits[] = {{U_NONE, 0.0f, 100.0f, 1.0f}};

void keyDown(U32 keyBit, CURSOR_POSITION cursor = CURSOR_ILLEGAL) {
    MSG_KEY_CHANGE key = {};
    key.Header.Cmd = CMD_ID_KEY_CHANGE;
    key.key = keyBit;
    key.state = KEY_DOWN;
    key.cursor = cursor;
    key.count = 1;
    T_MENU_vHandleMessage(&key.Header);
    key.state = KEY_UP;
    if (keyBit == KEYBIT_CURSOR) T_MENU_vHandleMessage(&key.Header);
}

void addItem(MENU_TEXT pTab, MENU_TEXT pSub, MENU_TEXT pTitle, U32 i) {
    MSG_ADD_MENU_ITEM m = {};
    m.header.Cmd = CMD_ID_REGISTER_MENU_ITEM;
    m.pTabName = pTab;
    m.pSubMenuName = pSub;
    m.view = USED_BY_ALL;
    m.splitType = SPLIT_FULL_WINDOW;
    m.descriptor.pMenuName = pTitle;
    m.descriptor.menuPriority = (MENU_PRIORITY)(i + 1);
    m.descriptor.menuUserLevel = M_BASIC;
    if (i % 2 == 0) {
        // Sliders measure and print their values on every frame.
        m.descriptor.control = M_SLIDER;
        m.descriptor.parameters.slider.FourCharId = FCC("SBDR");
        m.descriptor.parameters.slider.pLimits = kDrawLimits;
    } else {
        m.descriptor.control = M_ACTION;
    }
    T_MENU_vHandleMessage(&m.header);
}

// The set-up tab with 19 rows and a row that opens a sub menu of 20 rows; the menus are closed.
void drawSetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    initOnce();
    H_DATABASE_bUpdateEverythingU32(FCC("SBDR"), 40, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (U32 i = 0; i < 2 * kDrawRows + 2; i++) {
        s_drawNames[i] = "Menu row " + std::to_string(i);
        for (const char*& t : s_drawTexts[i]) t = s_drawNames[i].c_str();
    }
    MSG_ADD_MENU_TAB tab = {};
    tab.header.Cmd = CMD_ID_REGISTER_MENU_TAB;
    tab.pTabName = s_drawTab;
    tab.priority = SETUP_TAB_PRIORITY;
    tab.menuUserLevel = M_BASIC;
    T_MENU_vHandleMessage(&tab.header);
    for (U32 i = 0; i + 1 < kDrawRows; i++) addItem(s_drawTab, nullptr, s_drawTexts[i], i);
    MSG_ADD_MENU_ITEM sub = {};
    sub.header.Cmd = CMD_ID_REGISTER_MENU_ITEM;
    sub.pTabName = s_drawTab;
    sub.view = USED_BY_ALL;
    sub.splitType = SPLIT_FULL_WINDOW;
    sub.descriptor.pMenuName = s_drawTexts[kDrawRows - 1];
    sub.descriptor.menuPriority = (MENU_PRIORITY)kDrawRows;
    sub.descriptor.menuUserLevel = M_BASIC;
    sub.descriptor.control = M_SUB_MENU;
    sub.descriptor.parameters.submenu.pSubMenuChoices = s_drawSubName;
    sub.descriptor.parameters.submenu.pSubMenuNames = s_drawSubName;
    sub.descriptor.parameters.submenu.numberChoices = 1;
    T_MENU_vHandleMessage(&sub.header);
    for (U32 i = 0; i < kDrawRows; i++) addItem(nullptr, s_drawSubName[0], s_drawTexts[kDrawRows + i], i);
}

// Times frames of one layer against memcpy of a screen page; the menus are closed after.
void drawFrames(benchmark::State& state, void (*layer)(BITMAP*, WINDOW_SPECIFICATION_POINTER)) {
    using Clock = std::chrono::steady_clock;
    std::vector<U32> buffer(kScreenW * kScreenH / 2 + 1), copy(buffer.size());
    BITMAP bitmap;
    G_BUFFERS_pCreateBitmap(kScreenW, kScreenH, &bitmap, buffer.data());
    constexpr int kReferenceRounds = 200;
    const auto r0 = Clock::now();
    for (int i = 0; i < kReferenceRounds; i++) {
        memcpy(copy.data(), buffer.data(), buffer.size() * sizeof(U32));
        benchmark::DoNotOptimize(copy.data());
    }
    const double reference = std::chrono::duration<double>(Clock::now() - r0).count() / kReferenceRounds;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        layer(&bitmap, nullptr);
        benchmark::DoNotOptimize(buffer.data());
    }
    const double perFrame =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_memcpy_page"] = perFrame / reference;
    state.counters["rows"] = T_MENU_sGetModel().numActiveMenuItems;
    keyDown(KEYBIT_MENU);
}

// The counter gives a frame in units of one page copy (target: a frame under 2 ms).
void BM_MenuDrawMainMenu(benchmark::State& state) {
    drawSetUp();
    keyDown(KEYBIT_MENU);
    keyDown(KEYBIT_CURSOR, CURSOR_SOUTH);  // the first row, a slider, opens with its control
    if (T_MENU_sGetModel().activeMenu != MAIN_MENU) abort();
    drawFrames(state, T_MENU_vDrawMainMenuLayer);
}
BENCHMARK(BM_MenuDrawMainMenu);

void BM_MenuDrawSubMenuPanel(benchmark::State& state) {
    drawSetUp();
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(s_drawSubName[0], FALSE);
    if (T_MENU_sGetModel().activeMenu != MAIN_SUB_MENU) abort();
    drawFrames(state, T_MENU_vDrawSubMenuLayer);
}
BENCHMARK(BM_MenuDrawSubMenuPanel);

// --- Rebuilding the rows ---

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    initOnce();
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

// Counters: the whole registration of n items in units of one stable sort of n records, and
// the time of one insertion.
void BM_MenuRegisterIntoOneList(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    initOnce();
    const U32 n = (U32)state.range(0);
    static std::vector<std::string> s_names;
    static std::vector<std::array<const char*, 27>> s_titles;
    if (s_names.size() < n) {
        s_names.resize(n);
        s_titles.resize(n);
        for (U32 i = 0; i < n; i++) {
            s_names[i] = "Registered row " + std::to_string(i);
            s_titles[i].fill(s_names[i].c_str());
        }
    }
    // The items live outside the pools, which the other menu benchmarks fill; each is made as
    // registration makes it. Titles differ, so insertion frees none of them.
    std::vector<MENU_ITEM> store(n);
    std::vector<MENU_ITEM*> items(n);
    std::vector<Record> records(n), work;
    U32 seed = 4321;
    for (U32 i = 0; i < n; i++) {
        seed = seed * 1103515245u + 12345u;
        MSG_ADD_MENU_ITEM m = {};
        m.descriptor.pMenuName = s_titles[i].data();
        m.descriptor.menuPriority = (MENU_PRIORITY)((seed >> 8) % NUM_MENU_PRIORITIES);
        m.descriptor.menuUserLevel = M_BASIC;
        m.descriptor.control = M_ACTION;
        MENU_ITEM* made = T_MENU_pMenuItemInitEntry(&m);
        if (!made) {
            state.SkipWithError("no memory for an item");
            return;
        }
        store[i] = *made;
        H_MEMORY_vFree(made);
        items[i] = &store[i];
        records[i] = {m.descriptor.menuPriority, i};
    }
    double registering = 0, sorting = 0;
    for (auto _ : state) {
        MENU_ITEM *pFirst = nullptr, *pLast = nullptr;
        auto t0 = Clock::now();
        for (MENU_ITEM* p : items) T_MENU_bInsertItem(&pFirst, &pLast, p);
        benchmark::DoNotOptimize(pFirst);
        registering += std::chrono::duration<double>(Clock::now() - t0).count();
        t0 = Clock::now();
        work = records;
        std::stable_sort(work.begin(), work.end(),
                         [](const Record& a, const Record& b) { return a.priority < b.priority; });
        benchmark::DoNotOptimize(work.data());
        sorting += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    state.counters["vs_stable_sort"] = registering / sorting;
    state.counters["insert_ns"] = registering / ((double)state.iterations() * n) * 1e9;
}
BENCHMARK(BM_MenuRegisterIntoOneList)->Arg(100)->Arg(500)->Arg(800);

}  // namespace

// The fishing-spot search panel: one whole redraw (the "Advanced" tab with its "Depth/Slope" popup,
// a slider selected) against filling the panel's 640 x 480 area with G_BOX_vDrawFilled (vs_fill: the
// fill's time over ours), and opening the panel for the lake already loaded against the same fill
// (vs_fill), after closing it with EXIT each time.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/fishspot_cards.h"
#include "frame_timing.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_lurecast.h"
#include "unit_paths.h"
#include "view/u_keyboard.h"

namespace {

void drain() {
    for (MBOX m : {M_LURE_CAST, M_KEYB, M_VIEW, M_MESSAGEBOX})
        while (MsgHeader* h = L_MBOX_Receive(m)) {
            if (m == M_LURE_CAST) T_LURE_CAST_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(h));
            H_MEMORY_vDumpMail(h);
        }
}

// A lake of 200 points in a folder of its own, the task's trees built and the panel open on it.
struct Panel {
    std::string root;
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2 + 1);
    BITMAP bmp{};
    bool ok = false;
    Panel() {
        std::string templ = (std::filesystem::temp_directory_path() / "lure_cast_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) abort();
        root = templ;
        const tessix_bench::UnitPaths paths(root);
        std::filesystem::create_directories(root + "/data");
        U_CONVERT_vInitialiseConversionUtility();
        G_TRUETYPE_bInit();
        MAIN_vBindMailboxes();
        for (auto [key, mbox] : {std::pair{FCC("TKBD"), M_KEYB}, std::pair{FCC("TVUE"), M_VIEW}})
            H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        G_BUFFERS_pCreateBitmap(800, 480, &bmp, pixels.data());
        tessix_test::FishLake lake;
        lake.name = "Alder", lake.folder = "alder";
        tessix_test::writeFishCard(root + "/root/mnt/mmc0", {lake});
        if (!U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0)) return;
        T_LURE_CAST_vInit();
        T_LURE_CAST_vSetupLurecastMenu(0);
        drain();
        ok = T_LURE_CAST_bMenuIsUp();
        // "Advanced", "Depth/Slope" open, "Between", "Depth Start" selected at half the lake.
        VYD_Lock lock;
        s_s16CurrentTab = ADVANCED;
        s_VYDMenuTabs[ADVANCED].s16CurrentMenuIndex = 3;
        T_LURE_CAST_vDrawLurecastMenu(&bmp);
        s_pFirstSubmenu = s_pSelectedMenuItem->pSubMenu;
        s_pSelectedMenuItem->s16CurrentSubMenuIndex = 2;
        T_LURE_CAST_vResetValue(Lurecast_Depth_Range, Lurecast_Depth_Slope, ADVANCED, 3);
        T_LURE_CAST_vResetValue(Lurecast_Depth_Start, Lurecast_Depth_Slope, ADVANCED, 100);
        drain();
    }
    ~Panel() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Panel& panel() {
    static Panel p;
    return p;
}

void fillPanel(BITMAP* b) {
    const POINT at = {80, 0};
    G_BOX_vDrawFilled(b, 0x1234, &at, 640, 480);
    benchmark::ClobberMemory();
}

void BM_LureCastRedraw(benchmark::State& state) {
    Panel& p = panel();
    const tessix_bench::UnitPaths paths(p.root);
    if (!p.ok) return state.SkipWithError("the panel did not open");
    tessix_bench::againstReference(
        state, "vs_fill", [](int) {},
        [&](int) {
            T_LURE_CAST_vDrawLurecastMenu(&p.bmp);
            benchmark::ClobberMemory();
        },
        [&](int) { fillPanel(&p.bmp); });
    state.counters["popup_rows"] = s_s16ActiveSubMenus;
}
BENCHMARK(BM_LureCastRedraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// EXIT until the panel is closed, as the user closes it: the keys and the layer are given back, so
// that the next opening registers them again.
void closeByExit() {
    for (int i = 0; i < 8 && T_LURE_CAST_bMenuIsUp(); i++) {
        MSG_KEY_CHANGE k{};
        k.Header.Cmd = CMD_ID_KEY_CHANGE;
        k.key = 0x8;
        k.state = KEY_DOWN;
        k.count = 1;
        T_LURE_CAST_vHandleMessage(&k.Header);
        drain();
    }
}

void BM_LureCastOpenLoadedLake(benchmark::State& state) {
    Panel& p = panel();
    const tessix_bench::UnitPaths paths(p.root);
    if (!p.ok) return state.SkipWithError("the panel did not open");
    S64 opened = 0, stayedUp = 0;
    tessix_bench::againstReference(
        state, "vs_fill",
        [&](int) {
            closeByExit();
            stayedUp += T_LURE_CAST_bMenuIsUp();
        },
        [&](int) {
            T_LURE_CAST_vSetupLurecastMenu(0);
            opened += T_LURE_CAST_bMenuIsUp();
        },
        [&](int) { fillPanel(&p.bmp); });
    drain();
    if (stayedUp) state.SkipWithError("EXIT did not close the panel");
    if (opened != (S64)state.iterations()) state.SkipWithError("the panel did not open again");
}
BENCHMARK(BM_LureCastOpenLoadedLake)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

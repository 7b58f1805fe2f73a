// The fishing-spot search panel under random keys and settings writes, over a lake whose species
// file is the input's. Input: a 2-byte length and that many bytes of "fish.xml", then operations of
// three bytes (what, and two bytes of argument): cursor keys, EXIT, another key, held keys, and
// writes of the criteria keys and the depth unit. The panel opens the two lakes by turns, so the
// "Species" tab is rebuilt from the input every time; each operation is followed by a drawing.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "fixtures/fishspot_cards.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fuzz_input.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "lakechart/t_lure_cast_internal.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "view/u_keyboard.h"

namespace {

struct Setting {
    tessix_test::TempDir root, data;
    std::vector<U32> pixels = std::vector<U32>(800 * 480 / 2 + 1);
    BITMAP bmp{};
    std::string slot;
    U32 turn = 0;
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        U_CONVERT_vInitialiseConversionUtility();
        G_TRUETYPE_bInit();
        MAIN_vBindMailboxes();
        for (auto [key, mbox] : {std::pair{FCC("TKBD"), M_KEYB}, std::pair{FCC("TVUE"), M_VIEW}})
            H_DATABASE_bUpdateEverythingU32(key, (U32)mbox, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        G_BUFFERS_pCreateBitmap(800, 480, &bmp, pixels.data());
        tessix_test::FishLake a, b;
        a.name = "Alder", a.folder = "alder", a.cols = 6, a.rows = 4;
        b.name = "Birch", b.folder = "birch", b.cols = 5, b.rows = 3;
        slot = root.path() + "/mnt/mmc0";
        tessix_test::writeFishCard(slot, {a, b});
        if (!U_VYD_bLoadLakeList(VYD_CARD_LOCATION::MMC0)) abort();
        T_LURE_CAST_vInit();
        pump();
    }
    static void pump() {
        for (int round = 0; round < 8; round++) {
            bool any = false;
            while (MsgHeader* h = L_MBOX_Receive(M_LURE_CAST)) {
                T_LURE_CAST_vHandleMessage(reinterpret_cast<const GENERIC_MESSAGE*>(h));
                H_MEMORY_vDumpMail(h);
                any = true;
            }
            // No other task runs here: mail the panel's keys send elsewhere (the keyboard, the view,
            // message boxes, the lists some keys open) is dropped, or the pool fills over a run.
            for (MBOX m = 1; m <= (MBOX)LSVC_NMBOXES; m++)
                if (m != M_LURE_CAST)
                    while (MsgHeader* h = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(h);
            if (!any) break;
        }
    }
};

void key(U32 bit, CURSOR_POSITION c, U32 count) {
    MSG_KEY_CHANGE k{};
    k.Header.Cmd = CMD_ID_KEY_CHANGE;
    k.key = bit;
    k.state = KEY_DOWN;
    k.count = count;
    k.cursor = c;
    T_LURE_CAST_vHandleMessage(&k.Header);
}

void check() {
    if (s_s16CurrentTab < 0 || s_s16CurrentTab >= VYD_NUM_TABS) abort();
    for (const VYD_TAB& t : s_VYDMenuTabs)
        if (t.s16CurrentMenuIndex < 0 || t.s16CurrentMenuIndex > t.s16NumMenuItems) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    const size_t xmlSize = std::min<size_t>(take<uint16_t>(data, size), size);
    const std::string xml(reinterpret_cast<const char*>(data), xmlSize);
    data += xmlSize, size -= xmlSize;
    // Both lakes carry the input's file; the other lake than last time is opened.
    for (const char* folder : {"alder", "birch"})
        if (!tessix_test::writeFile(s.slot + "/lakes/" + folder + "/fish.xml", xml)) abort();
    T_LURE_CAST_vSetupLurecastMenu(s.turn++ % 2);
    s.pump();
    int ops = 0;
    while (size >= 3 && ops++ < 200) {
        const uint8_t what = take<uint8_t>(data, size);
        const uint16_t arg = take<uint16_t>(data, size);
        switch (what % 8) {
            case 0:
            case 1:
            case 2:
            case 3: {
                static const CURSOR_POSITION dirs[] = {CURSOR_NORTH, CURSOR_EAST, CURSOR_SOUTH, CURSOR_WEST};
                key(0x10, dirs[what % 4], arg % 3 == 2 ? 2 : 1);
                break;
            }
            case 4:
                key(0x8, CURSOR_UP, 1);
                break;
            case 5:
                key(1u << (arg % 17), (CURSOR_POSITION)(arg % 11), 1);
                break;
            case 6: {
                // A criteria key and a small value, mostly.
                const U32 n = 1 + (arg & 0x3F) % 40;
                char k[5] = {'C', 'S', (char)('0' + n / 10), (char)('0' + n % 10), 0};
                H_DATABASE_bUpdateValueU32(VYD_Key(k), (arg >> 6) % 5 == 4 ? (U32)arg << 16 : (arg >> 6) % 5,
                                           P_NORMAL);
                break;
            }
            default:
                H_DATABASE_bUpdateValueU32(FCC("SUDP"), arg % 13, P_NORMAL);
                break;
        }
        s.pump();
        T_LURE_CAST_vDrawLurecastMenu(&s.bmp);
        check();
    }
    // Closed again for the next input, whatever the keys did.
    if (T_LURE_CAST_bMenuIsUp()) {
        s_VYDMenuTabs[s_s16CurrentTab].s16CurrentMenuIndex = 0;
        s_pFirstSubmenu = s_pSelectedSubmenuItem = s_pFirstFlyoutSubmenu = s_pSelectedFlyoutSubmenuItem =
            nullptr;
        key(0x8, CURSOR_UP, 1);
        s.pump();
    }
    return 0;
}

// The lake lists of the navigation screens: lake names of any bytes and length (as far as the
// lake-list file carries them) through the range lists, their sort and their drawing. The input:
// byte 0: bit 0 marks every other lake high-definition, bits 1-7 how many key presses follow at the
// end; then the lake names separated by zero bytes; the last bytes are cursor keys (value % 5:
// up, right, down, left, exit). Every list must hold lakes of its range in name order.

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/u_stristr.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_priv.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tresset_cards.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"

namespace {

struct Setting {
    tessix_test::TempDir root;
    std::vector<U32> pixels;
    BITMAP bitmap;
    Setting() : pixels(400 * 480) {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        G_TRUETYPE_bInit();
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
    }
};

void check(NAV_LAKELIST_SORT_ORDER r) {
    static U16 idx[MAX_WAYPOINTS];
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const U32 n = T_NAV_EDIT_vGetSortedLakeLists(r, idx, 0);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    for (U32 i = 0; i < n; i++) {
        const char* name = U_CHART_GENERIC_pcLakeListGetName(idx[i], 0);
        if (!name || !name[0]) abort();
        if (r < NAV_LAKELIST_SORT_BY_KELVRA) {
            const int c = tolower((unsigned char)name[0]);
            if (c < "agms"[r] || c > "flrz"[r]) abort();
        }
        if (i > 0 &&
            T_NAV_EDIT_s32StrcmpIgnoreCase(U_CHART_GENERIC_pcLakeListGetName(idx[i - 1], 0), name) > 0)
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 1) return 0;
    const U8 flags = data[0];
    size_t keys = flags >> 1;
    data++, size--;
    if (keys > size) keys = size;
    const uint8_t* keyBytes = data + size - keys;
    size -= keys;

    std::vector<tessix_test::LakeLine> lakes;
    size_t start = 0;
    for (size_t i = 0; i <= size && lakes.size() < 400; i++) {
        if (i < size && data[i] != 0) continue;
        std::string name(reinterpret_cast<const char*>(data + start), i - start);
        for (char& c : name)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';  // the file's separators
        lakes.push_back(
            {name, "County", 45.0, -93.0, 800, 480, 10, (flags & 1) && lakes.size() % 2 ? "OV" : "ST"});
        start = i + 1;
    }
    U_CHART_GENERIC_vResetLayerLists();
    tessix_test::setLakeList(0);
    tessix_test::writeFile(s.root.path() + "/mnt/mmc0/tkmark/lakelist.txt", tessix_test::lakeListText(lakes));
    U_CHART_GENERIC_bLoadXQLakeList();
    for (U32 r = 0; r <= NAV_LAKELIST_SORT_BY_KELVRA; r++) check((NAV_LAKELIST_SORT_ORDER)r);

    if (T_NAV_EDIT_bSelectLakeListSetup(nullptr, nullptr, Select_Lake_To_Cursor)) {
        T_NAV_EDIT_vRender(&s.bitmap, nullptr);
        static const CURSOR_POSITION kDirs[4] = {CURSOR_NORTH, CURSOR_EAST, CURSOR_SOUTH, CURSOR_WEST};
        for (size_t i = 0; i < keys; i++) {
            MSG_KEY_CHANGE m{};
            m.state = KEY_DOWN;
            m.count = 1;
            const U8 k = keyBytes[i] % 5;
            m.key = k == 4 ? KEYBIT_EXIT : KEYBIT_CURSOR;
            m.cursor = k < 4 ? kDirs[k] : CURSOR_NORTH;
            T_NAV_EDIT_bHandleKeys(&m);
            T_NAV_EDIT_vRender(&s.bitmap, nullptr);
        }
    }
    T_NAV_EDIT_vResetState();
    return 0;
}

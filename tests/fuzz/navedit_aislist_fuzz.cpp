// The AIS target list over pool records of any content: names of any bytes, non-finite or huge
// speeds, courses and TCPAs, any ship types, and targets removed between keys. The input: byte 0
// the number of targets (% 151), then per target its record's bytes; the rest are steps (value %
// 7: up, down, right, left, exit, remove the target at the next byte % count, reopen), each
// followed by a redraw. The selection must stay within the pool.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "fuzz_input.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_nmea_ais.h"

namespace {

struct Setting {
    std::vector<U32> pixels;
    BITMAP bitmap;
    Setting() : pixels(400 * 480) {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        G_TRUETYPE_bInit();
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
        G_BUFFERS_pCreateBitmap(800, 480, &bitmap, pixels.data());
    }
};

void key(U32 k, CURSOR_POSITION c) {
    MSG_KEY_CHANGE m{};
    m.key = k;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = c;
    T_NAV_EDIT_bHandleKeys(&m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_InitStruct(&s_aAisDB);
    const U32 n = take<U8>(data, size) % (AIS_MAX_TARGETS + 1);
    for (U32 i = 0; i < n; i++) {
        ais_DeviceInfo& d = s_aAisDB.TargetStruct[i];
        memset(&d, 0, sizeof d);
        const size_t m = size < sizeof d ? size : sizeof d;
        memcpy(&d, data, m);
        data += m, size -= m;
        d.aisInfo.NavStatus = NAV_STATUS_NOT_DEFINED;
        d.aisInfo.PosAccuracy = GREATER_TEN_METERS;
        d.aisInfo.validTarget = TRUE;
        for (BOOL& f : d.aisInfo.validityFlag) f = f & 1;
    }
    s_aAisDB.NumOfTargets = n;
    L_MUTEX_Unlock(RES_AIS_DATA);

    T_NAV_vAisTargetListSetup();
    while (size > 0) {
        switch (take<U8>(data, size) % 7) {
            case 0:
                key(KEYBIT_CURSOR, CURSOR_NORTH);
                break;
            case 1:
                key(KEYBIT_CURSOR, CURSOR_SOUTH);
                break;
            case 2:
                key(KEYBIT_CURSOR, CURSOR_EAST);
                break;
            case 3:
                key(KEYBIT_CURSOR, CURSOR_WEST);
                break;
            case 4:
                key(KEYBIT_EXIT, CURSOR_NORTH);
                break;
            case 5: {
                const U8 at = take<U8>(data, size);
                L_MUTEX_LockWait(RES_AIS_DATA);
                const U32 count = s_aAisDB.NumOfTargets;
                U32 mmsi = 0, index = 0;
                if (count > 0) {
                    index = at % count;
                    mmsi = s_aAisDB.TargetStruct[index].aisInfo.MMSI;
                    ais_RemoveTarget(&s_aAisDB, index);
                }
                L_MUTEX_Unlock(RES_AIS_DATA);
                if (count > 0) T_NAV_vDeleteTargetListIndex(mmsi, index);
                break;
            }
            default:
                T_NAV_vAisTargetListSetup();
                break;
        }
        T_NAV_vAisRenderTargetList(&s.bitmap, nullptr);
        S32 sel = 0, start = 0;
        T_NAV_vAisListSelection(&sel, nullptr, &start);
        if (sel < 0 || start < 0) abort();
    }
    T_NAV_EDIT_vResetState();
    return 0;
}

// Key assignments of the remote read back from storage: any value under any "SK" key must leave
// every key column of every view class inside the table it indexes, and one check mark per key.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"
#include "runtime/u_convert.h"
#include "sensors/t_btremote_internal.h"

namespace {

const char kKeys[][5] = {"SK01", "SK02", "SK03", "SK05", "SK12", "SK13", "SK14", "SK22",
                         "SK23", "SK24", "SK32", "SK33", "SK34", "SK42", "SK43", "SK44",
                         "SK52", "SK53", "SK54", "SK62", "SK63", "SK64", "SK72", "SK73",
                         "SK74", "SK82", "SK83", "SK84", "SK92", "SK93", "SK94", "SK99"};

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_BTREMOTE_vSetDefaults(FALSE);
    return true;
}

FOURCHARID fcc(const char* k) {
    return (U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // Records of one key byte and four value bytes; the key byte's top bit toggles ice mode.
    for (size_t i = 0; i + 5 <= size; i += 5) {
        U32 value;
        memcpy(&value, data + i + 1, 4);
        btr::s_bInIceMode = (data[i] & 0x80) != 0;
        btr::vRefreshActions();
        T_BTREMOTE_vSetSelected(fcc(kKeys[(data[i] & 0x7F) % (sizeof kKeys / sizeof kKeys[0])]), value);
    }
    for (S32 v = REMOTE_VIEW_INVALID; v < REMOTE_VIEW_COUNT; v++) {
        for (U32 column : {0u, 1u, 2u, 3u, 7u, 10u}) {
            const REMOTE_KEY_VIEW cls = (REMOTE_KEY_VIEW)v;
            btr::TABLE_ID t = column == 0 ? btr::TABLE_ICE_MARK
                              : column == 7
                                  ? (btr::s_bInIceMode ? btr::TABLE_ICE_MARK_HOLD : btr::TABLE_MARK_HOLD)
                                  : btr::eTableOf(cls, column == 1 || column == 2);
            U32 count = 0;
            btr::pTable(t, &count);
            if (t != btr::TABLE_NONE && btr::u32Choice(cls, column) >= count) abort();
        }
    }
    for (U32 e = 0, key = 0, marks = 0; e <= BT_MENU_COUNT; e++) {
        const REMOTE_MENU_MAP m = T_BTREMOTE_sMenuMapEntry(e);
        if (e == BT_MENU_COUNT || m.fcid != key) {
            if (key && marks != 1) abort();
            key = m.fcid;
            marks = 0;
        }
        marks += m.bIsSelected ? 1 : 0;
    }
    return 0;
}

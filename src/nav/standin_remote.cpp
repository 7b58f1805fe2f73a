/*
 * Handles the remote's mark requests: each checks the database first, then either signals the bad
 * key click or logs the mark.
 */
#include "nav/standin_remote.h"

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

namespace {

// The array reference accepts only four-character literals plus terminator; other lengths do not
// compile.
bool bValid(const char (&key)[5]) {
    DB_DATA_TYPE v;
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetch(FCC(key), &v, &valid) && valid;
}

}  // namespace

void T_NAV_vHandleMark(void) {
    log_me("[%d]%s: mark", __LINE__, __func__);
}

void T_NAV_vBTRemoteHandleMarkPreCheck(U32) {
    if (!bValid("ILAT") || !bValid("ILON")) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    T_NAV_vHandleMark();
}

void T_NAV_vBTRemoteHandleMarkQZLiveIce(void) {
    // Starting at FALSE, a missing "ICAC" counts as an inactive cursor.
    BOOLEAN active = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &active) && active) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    log_me("[%d]%s: ice live-map mark", __LINE__, __func__);
}

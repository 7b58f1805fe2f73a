#include "history/standin_history.h"

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_transducer.h"

static std::atomic<BOOLEAN> s_bSonarEnabled{TRUE};

static void readSonarEnabled() {
    U32 v = 1;
    if (H_DATABASE_bFetchU32(FCC("SSEN"), &v)) s_bSonarEnabled = v != 0;
}

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    H_DATABASE_bUpdateEverythingU32(FCC("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer(),
                                    bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    readSonarEnabled();
}

void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE*) {
    readSonarEnabled();
}

BOOLEAN T_N_HISTORY_bSonarEnabled(void) {
    return s_bSonarEnabled;
}

#include "history/standin_history.h"

#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_transducer.h"

void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    H_DATABASE_bUpdateEverythingU32(FCC("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer(),
                                    bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SSEN"), M_HISTORY, TRUE, FALSE, FALSE);
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_vSendMailboxAllRegisteredItems(M_HISTORY);
}

/*
 * Publishes the default transducer and the history mailbox in the settings database, then refills
 * the ping list.
 */
#include "history/standin_ping.h"

#include <initializer_list>

#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"

void T_N_HISTORY_vStandinPublishAndFillPingList(void) {
    H_DATABASE_bUpdateEverythingU32(FCC("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer(), P_DEFAULT_SETTING,
                                    D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("TSMG"), M_HISTORY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
    T_N_PING_vClearPingList(FALSE);
    // Beam 1 is added ahead of beam 0, so the order is not numeric.
    for (BEAM beam : {1, 0, 2, 3, 4}) T_N_PING_bAddBeamToPingList(beam, FALSE);
}

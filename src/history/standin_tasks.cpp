#include "history/standin_tasks.h"

#include "history/standin_ping.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_N_HISTORY_vMain(void) {
    T_N_HISTORY_vStandinPublishAndFillPingList();
    // No sonar windows to set up: the process task may start at once.
    L_SEMA_Signal(SEMA_TNHIST_WAIT);
    U_MAIL_vDropMailForever(M_HISTORY, SEMA_MBOX_HISTORY);
}

#include "history/standin_tasks.h"

#include "history/standin_ping.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_N_HISTORY_vMain(void) {
    T_N_HISTORY_vStandinPublishAndFillPingList();
    U_MAIL_vDropMailForever(M_HISTORY, SEMA_MBOX_HISTORY);
}

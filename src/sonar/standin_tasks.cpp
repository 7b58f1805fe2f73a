#include "sonar/standin_tasks.h"

#include <unistd.h>

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_N_PING_vMain(void) {
    U_MAIL_vDropMailForever(M_PING, SEMA_MBOX_PING);
}
// Has no mailbox: it waits until recordings are replayed.
void T_READ_RECORD_PINGDATA_vMain(void) {
    for (;;) sleep(3600);
}

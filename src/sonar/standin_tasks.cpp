#include "sonar/standin_tasks.h"

#include <unistd.h>

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

// Has no mailbox: it waits until recordings are replayed.
void T_READ_RECORD_PINGDATA_vMain(void) {
    for (;;) sleep(3600);
}
void T_N_PROCESS_vMain(void) {
    U_MAIL_vDropMailForever(M_PROCESS, SEMA_MBOX_PROCESS);
}

/*
 * Hands the HTML task's mailbox and semaphore to the mail-dropping routine.
 */
#include "pilotbook/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_HTML_vMain(void) {
    U_MAIL_vDropMailForever(M_HTML, SEMA_MBOX_HTML);
}

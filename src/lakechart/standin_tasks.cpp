/*
 * Hands the task's mailbox and semaphore to the mail-dropping loop.
 */
#include "lakechart/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_LURE_CAST_vMain(void) {
    U_MAIL_vDropMailForever(M_LURE_CAST, SEMA_MBOX_LURECAST);
}

/*
 * Hands the 3D chart mailbox and its semaphore to the mail dropper.
 */
#include "charttask/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_CHART_3D_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART3D, SEMA_MBOX_CHART3D);
}

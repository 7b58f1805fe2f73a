/*
 * Two task entries without logic of their own: each drops its mailbox's mail forever.
 */
#include "sensors/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_ACC_vMain(void) {
    U_MAIL_vDropMailForever(M_ACCESSORY, SEMA_MBOX_ACC);
}
void T_BTREMOTE_vMain(void) {
    U_MAIL_vDropMailForever(M_BT_REMOTE, SEMA_MBOX_BTREMOTE);
}

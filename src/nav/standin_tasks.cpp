#include "nav/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_NAV_vMain(void) {
    U_MAIL_vDropMailForever(M_NAV, SEMA_MBOX_NAV);
}

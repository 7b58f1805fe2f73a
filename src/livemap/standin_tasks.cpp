#include "livemap/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_QUARVIS_LIVE_vMain(void) {
    U_MAIL_vDropMailForever(M_QUARVIS_LIVE, SEMA_MBOX_QUARVISLIVE);
}

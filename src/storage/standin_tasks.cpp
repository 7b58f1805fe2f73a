#include "storage/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_INLINETEST_vMain(void) {
    U_MAIL_vDropMailForever(M_INLINETEST, SEMA_MBOX_INLINETEST);
}

#include "chartsource/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_CHART_SELECT_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART_SELECT, SEMA_MBOX_TRESSET);
}

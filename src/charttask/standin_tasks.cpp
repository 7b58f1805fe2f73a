#include "charttask/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_CHART_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART, SEMA_MBOX_CHART);
}
void T_CHART_3D_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART3D, SEMA_MBOX_CHART3D);
}
void T_CHART_INFO_vMain(void) {
    U_MAIL_vDropMailForever(M_CHART_INFO, SEMA_MBOX_CHART_INFO);
}

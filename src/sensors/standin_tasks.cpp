#include "sensors/standin_tasks.h"

#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"

void T_ADC_vMain(void) {
    U_MAIL_vDropMailForever(M_ADC, SEMA_MBOX_ADC);
}
void T_SPEED_vMain(void) {
    U_MAIL_vDropMailForever(M_SPEED, SEMA_MBOX_SPEED);
}
void T_ACC_vMain(void) {
    U_MAIL_vDropMailForever(M_ACCESSORY, SEMA_MBOX_ACC);
}
void T_BATTERY_vMain(void) {
    U_MAIL_vDropMailForever(M_BATTERY, SEMA_MBOX_BATT);
}
void T_TEMP_vMain(void) {
    U_MAIL_vDropMailForever(M_WTEMP, SEMA_MBOX_WTEMP);
}
void T_BTREMOTE_vMain(void) {
    U_MAIL_vDropMailForever(M_BT_REMOTE, SEMA_MBOX_BTREMOTE);
}

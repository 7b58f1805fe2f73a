/*
 * Supplies entry functions that TaskParams points to for tasks with no work to do. Each one calls
 * L_TASK_Terminate with 0 as its first and only action, so a started task asks for its own end
 * before it waits on anything or touches shared data. The bodies share no state and can be started
 * in any order.
 */
#include "app/task_stubs.h"

#include "runtime/l_task.h"

void T_3D_HISTORY_vMain(void) {
    L_TASK_Terminate(0);
}
void T_3D_HISTORY_RENDER_vMain(void) {
    L_TASK_Terminate(0);
}
void T_3D_PROCESS_vMain(void) {
    L_TASK_Terminate(0);
}
void T_BAROMETER_vMain(void) {
    L_TASK_Terminate(0);
}
void T_BATHYMETRY_vMain(void) {
    L_TASK_Terminate(0);
}
void T_BTNC_vMain(void) {
    L_TASK_Terminate(0);
}
void T_BUTTON_vMain(void) {
    L_TASK_Terminate(0);
}
void T_DEVELOPMENT_vMain(void) {
    L_TASK_Terminate(0);
}
void T_DUMMY_vMain(void) {
    L_TASK_Terminate(0);
}
void T_ETHBCAST_vMain(void) {
    L_TASK_Terminate(0);
}
void T_ETHERNET_vMain(void) {
    L_TASK_Terminate(0);
}
void T_ETH_UPDATER_vMain(void) {
    L_TASK_Terminate(0);
}
void T_FCIDSERVER_vMain(void) {
    L_TASK_Terminate(0);
}
void T_GMSG_vMain(void) {
    L_TASK_Terminate(0);
}
// Kept apart from T_GMSG_vMain because the table starts it under its own task id, 47.
void T_GMSG_vSocketMain(void) {
    L_TASK_Terminate(0);
}
void T_GMSG_vTestMain(void) {
    L_TASK_Terminate(0);
}
void T_TORVANE_vMain(void) {
    L_TASK_Terminate(0);
}
void T_TORVANE_REMOTE_vMain(void) {
    L_TASK_Terminate(0);
}
void T_MSSBCAST_vMain(void) {
    L_TASK_Terminate(0);
}
void T_MSSCONTROL_vMain(void) {
    L_TASK_Terminate(0);
}
void T_VANTLE_NETWORKING_vMain(void) {
    L_TASK_Terminate(0);
}
void T_PLENDOR_NETWORKING_vMain(void) {
    L_TASK_Terminate(0);
}
void T_XDUCERID_vMain(void) {
    L_TASK_Terminate(0);
}

#include "storage/t_network_dormant.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "runtime/l_log.h"
#include "runtime/l_task.h"

void T_SLPD_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
    L_TASK_Terminate(0);
}
void T_SLPTEST_vMain(void) {
    L_TASK_Terminate(0);
}
void T_SLP_CLIENT_vMain(void) {
    L_TASK_Terminate(0);
}
void T_RADAR_vMain(void) {
    log_me("[%d] %s TERMINATED ----------------\n", __LINE__, __func__);
    L_TASK_Terminate(0);
}
void T_RADAR_DATA_vMain(void) {
    L_TASK_Terminate(0);
}
void T_RADAR_SERVER_vMain(void) {
    L_TASK_Terminate(0);
}
void T_RADAR_CLIENT_vMain(void) {
    L_TASK_Terminate(0);
}
void T_RADAR_SERVER_CHIRP_vMain(void) {
    log_me("[%d] %s !!!!!!!!!!!!!!!!! TERMINATING CHIRP RADAR TASK  !!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n",
           __LINE__, __func__);
    L_TASK_Terminate(0);
}

#include "sensors/t_idle.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/h_coproc.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"

void T_ADC_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", 45, "T_ADC_vMain", (long)syscall(SYS_gettid));
    for (;;) {
        if (MsgHeader* pMsg = L_MBOX_ReceiveWaitTicks(M_ADC, 1000)) H_MEMORY_vDumpMail(pMsg);
        // Only once the inputs are open: a reading of an unopened input would be 0 V. The reading
        // keeps to its own pace (500 ms), whoever else reads the inputs.
        if (H_COPROC_bAdcOpen()) H_COPROC_vReadAdcInputs();
    }
}

void T_ACC_COMM_vMain(void) {
    L_TASK_Terminate(0);
}
void T_SUDP_IN_vMain(void) {
    L_TASK_Terminate(0);
}
void T_SUDP_OUT_vMain(void) {
    L_TASK_Terminate(0);
}
void T_NET_PING_RECEIVE_vMain(void) {
    L_TASK_Terminate(0);
}
void T_NMEA2K_STACK_vMain(void) {
    L_TASK_Terminate(0);
}

/*
 * Signals the good key click semaphore and touches no chart state.
 */
#include "charttask/standin_remote.h"

#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

void T_CHART_vChartDeclutter(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

/*
 * Calls the power driver, then parks the caller; handled signals end pause, hence the loop.
 */
#include "runtime/h_shutdown.h"

#include <unistd.h>

#include "platform/dd_power.h"

void H_SHUTDOWN_vShutdown(void) {
    DD_POWER_vShutdown();
    for (;;) pause();
}

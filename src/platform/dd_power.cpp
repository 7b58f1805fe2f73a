/*
 * Shutdown hands over to lm_exit with 10; the other hooks do nothing.
 */
#include "platform/dd_power.h"

#include "runtime/l_log.h"

void DD_POWER_vShutdown(void) {
    lm_exit(__FILE__, __LINE__, 10);
}

void DD_POWER_vSetupPins(void) {}
void DD_ACCPOWER_vPowerOn(void) {}
void DD_ACCPOWER_vPowerOff(void) {}

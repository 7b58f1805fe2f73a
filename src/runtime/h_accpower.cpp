/*
 * Passes accessory power requests straight to the platform layer, keeping no state.
 */
#include "runtime/h_accpower.h"

#include "platform/dd_power.h"

void H_ACCPOWER_vPowerOn(void) {
    DD_ACCPOWER_vPowerOn();
}
void H_ACCPOWER_vPowerOff(void) {
    DD_ACCPOWER_vPowerOff();
}

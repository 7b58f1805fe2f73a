// TEMPORARY stand-ins of the device layers (see pending_devices.h): they do nothing.
#include "app/pending_devices.h"

void H_PLATFORM_vSetup(void) {}
void H_COPROC_vInitialize(void) {}

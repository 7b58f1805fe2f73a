#pragma once
// What the control-head profile's own files share.

#include "accessory/u_plendor_control_profile.h"

// The master's address; every message to the master goes there.
BD_ADDR_t* U_PLENDOR_CONTROL_PROFILE_pMasterAddress(void);
// Raises an event through the host's callback, when there is one.
void U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEvent eEvent);
// A reported operating mode of downrigger 1 to 4: stored, logged, and held keys it ends released.
void U_PLENDOR_CONTROL_PROFILE_vSetOpMode(int nDevice, U32 u32Mode);
// Label L (1 to 4) now belongs to downrigger nDevice.
void U_PLENDOR_CONTROL_PROFILE_vSetLabel(int nLabel, int nDevice);

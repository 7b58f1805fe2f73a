#pragma once
// Downrigger control profile of the accessory network, as far as the sonar overlays use it.
// Nothing is connected until a test (or the profile itself, once it exists) says so.

#include "runtime/types.h"

enum PLENDOR_DEVICE_LABEL : U32 {
    PlendorDeviceLabel_All = 0,
    PlendorDeviceLabel_1 = 49,
    PlendorDeviceLabel_2 = 50,
    PlendorDeviceLabel_3 = 51,
    PlendorDeviceLabel_4 = 52,
};

typedef S32 PLENDOR_DEVICE_ID;  // -1 for no device

// Device id of a downrigger label (1 to 4 for labels 49 to 52), 0 for All, -1 otherwise.
PLENDOR_DEVICE_ID U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PLENDOR_DEVICE_LABEL eDeviceLabel);
// Any task may call.
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(PLENDOR_DEVICE_ID eDeviceId);
// The control-head key an accessory key of that device is mapped to; "SNUL" when unmapped.
FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidAccessory,
                                                                    PLENDOR_DEVICE_ID eDeviceId);

// Stands in for the network: device 1 to 4 connected or not, and the key its "RDLC" maps to.
void U_PLENDOR_CONTROL_PROFILE_vStandinSetDevice(PLENDOR_DEVICE_ID eDeviceId, BOOLEAN bConnected,
                                                 FOURCHARID fcidWeightDepth);

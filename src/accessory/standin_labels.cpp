/*
 * Keeps a connected flag and a mapped key for four devices in atomics that the setter writes and
 * the two queries read. Ids 1 to 4 index the arrays at id - 1. known() turns away other ids first,
 * so the 0 of the All label and the -1 of an unknown one read as not connected and unmapped.
 */
#include "accessory/standin_labels.h"

#include <atomic>

namespace {

constexpr S32 kDevices = 4;
std::atomic<BOOLEAN> s_abConnected[kDevices] = {};
std::atomic<FOURCHARID> s_afcidWeightDepth[kDevices] = {};

bool known(PLENDOR_DEVICE_ID id) {
    return id >= 1 && id <= kDevices;
}

}  // namespace

PLENDOR_DEVICE_ID U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PLENDOR_DEVICE_LABEL eDeviceLabel) {
    if (eDeviceLabel == PlendorDeviceLabel_All) return 0;
    if (eDeviceLabel >= PlendorDeviceLabel_1 && eDeviceLabel <= PlendorDeviceLabel_4)
        return (PLENDOR_DEVICE_ID)(eDeviceLabel - PlendorDeviceLabel_1 + 1);
    return -1;
}

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(PLENDOR_DEVICE_ID eDeviceId) {
    return known(eDeviceId) && s_abConnected[eDeviceId - 1].load();
}

FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidAccessory,
                                                                    PLENDOR_DEVICE_ID eDeviceId) {
    if (fcidAccessory != FCC("RDLC") || !known(eDeviceId)) return FCC("SNUL");
    // Loaded once, so the zero test and the result see the same value. Zero, the start value,
    // counts as unmapped.
    const FOURCHARID k = s_afcidWeightDepth[eDeviceId - 1].load();
    return k ? k : FCC("SNUL");
}

void U_PLENDOR_CONTROL_PROFILE_vStandinSetDevice(PLENDOR_DEVICE_ID eDeviceId, BOOLEAN bConnected,
                                                 FOURCHARID fcidWeightDepth) {
    if (!known(eDeviceId)) return;
    s_abConnected[eDeviceId - 1] = bConnected;
    s_afcidWeightDepth[eDeviceId - 1] = fcidWeightDepth;
}

#include "storage/standin_uartgps.h"

int T_MMC_vFindMMCSlot(int nDeviceIndex) {
    return nDeviceIndex;
}

U32 T_MMC_eReadMMCCardType(int) {
    return 0;
}

BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int, MMC_VOLUME_INFO*) {
    return FALSE;
}

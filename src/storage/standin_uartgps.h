#pragma once
// Stand-ins for the card services the GPS diagnostic view shows until the card task is built.

#include "runtime/types.h"

struct MMC_VOLUME_INFO {
    U32 u32TotalKB;
    U32 u32FreeKB;
    U32 u32BlockSize;
};

// The card slot of a storage device index (the same number).
int T_MMC_vFindMMCSlot(int nDeviceIndex);
// Card type 0 to 6 of the card in the slot; 0 (an SD card) until the driver reports types.
U32 T_MMC_eReadMMCCardType(int nDeviceIndex);
// Sizes of the card's file system in kilobytes; false when the volume cannot be read (always yet).
BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nDeviceIndex, MMC_VOLUME_INFO* pVolumeInfo);

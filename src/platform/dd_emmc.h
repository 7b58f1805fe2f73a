#pragma once
// Raw sectors of the unit's internal storage, for the chart image copy. The device is
// "/dev/mmcblk3" (under TESSIX_ROOT a plain file, created on the first write).

#include "runtime/types.h"

constexpr U32 DD_EMMC_SECTOR = 512;

// Reads u32Count sectors from u32First on; sectors past the end read as zeros. False when the
// storage cannot be read.
BOOLEAN DD_EMMC_bReadSectors(U32 u32First, void* pData, U32 u32Count);
// Writes u32Count sectors from u32First on; false unless all were written.
BOOLEAN DD_EMMC_bWriteSectors(U32 u32First, const void* pData, U32 u32Count);
// Bytes of the storage; 0 when it cannot be had.
U64 DD_EMMC_u64Size(void);

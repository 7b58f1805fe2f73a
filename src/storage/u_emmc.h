#pragma once
// Internal storage state (stand-in until the storage services are built: the signature file is not
// read yet, so the storage counts as blank).

#include "runtime/types.h"

enum EMMC_STATE : U32 {
    EMMC_STATE_BLANK = 1,
    EMMC_STATE_INCOMPLETE = 2,
    EMMC_STATE_ARDENTIS = 3,
    EMMC_STATE_ZEZ = 4,
    EMMC_STATE_LINEVEX = 5,
};

EMMC_STATE U_EMMC_eGetEmmcState(U32 u32DeviceId);
// A constant text for every state.
const char* U_EMMC_pcGetEmmcStateText(EMMC_STATE eState);

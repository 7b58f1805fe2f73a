#include "storage/u_emmc.h"

EMMC_STATE U_EMMC_eGetEmmcState(U32) {
    return EMMC_STATE_BLANK;
}

const char* U_EMMC_pcGetEmmcStateText(EMMC_STATE eState) {
    switch (eState) {
        case EMMC_STATE_INCOMPLETE:
            return "eMMC Incomplete";
        case EMMC_STATE_ARDENTIS:
            return "Ardentis Complete";
        case EMMC_STATE_ZEZ:
            return "ZEZ Complete";
        case EMMC_STATE_LINEVEX:
            return "Linevex Complete";
        default:
            return "eMMC Blank";
    }
}

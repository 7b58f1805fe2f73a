/*
 * Answers radar queries with constants; null address pointers are skipped, not written.
 */
#include "base/u_radar.h"

#include <cstring>

float U_RADAR_fConvertIdxToRange(U8, U32) {
    return 0.125f;
}

BOOLEAN U_RADAR_bRadarIpAndMacAddress(U8, char* pIp, char* pMac) {
    if (pIp) memset(pIp, 0, 16);
    if (pMac) memset(pMac, 0, 18);
    return FALSE;
}

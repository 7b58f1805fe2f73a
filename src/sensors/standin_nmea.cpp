// Stand-ins for the NMEA task's neighbours not built yet; each does the least its callers need.
#include "sensors/standin_nmea.h"

#include <stdlib.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"

// Does nothing with the semaphore list, so the caller finds it as it was.
void T_NMEA_vHandleTimer(SEMA*) {}

void T_NMEA_vInitializeGPS(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO*) {}
void T_NMEA_vChangeBaudRate(S32, GPS_TYPE, NMEA_SERIAL_INFO*) {}

// These handlers neither free nor keep the message, so the record stays with the caller.
void T_NMEA_vHandleGPSDetect(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleGPSRate(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleGPSReset(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleProgramEfuse(GENERIC_MESSAGE*) {}
void T_NMEA_vSetQwexHDGRate(S32) {}
void T_NMEA_vSetQwexBaudRate(S32) {}
void T_NMEA_vSetQwexPnRRate(S32) {}
void T_NMEA_vSendQwexTestCmd(S32) {}
// Answers FALSE for every mode, so a caller never sees a mode accepted.
BOOLEAN T_NMEA_bSetQwexCompassMode(S32) {
    return FALSE;
}
void T_NMEA_vHandleBluetoothRemoteTxMessage(GENERIC_MESSAGE*) {}

void T_NMEA_vUpdateNavCompassMenus(void) {}
void T_NMEA_vCompassCalibrationStart(void) {}

void ais_InitStruct(AISPOOL* pPool) {
    if (pPool) pPool->u32Targets = 0;
}

// Counts each call with a pool as one more target without reading the sentence: two calls after
// ais_InitStruct leave u32Targets at 2. The U32 pointers are not written through, and the result
// is the same with a null pool.
U32 ais_DecodeVDM(AISPOOL* pPool, U32*, U32*, const char*, U32*) {
    if (pPool) pPool->u32Targets++;
    return 0x80000000u;
}

void T_NMEA_vAisCalculateCollisionValue(void) {}

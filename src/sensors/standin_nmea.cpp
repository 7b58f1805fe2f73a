// Stand-ins for the NMEA task's neighbours not built yet; each does the least its callers need.
#include "sensors/standin_nmea.h"

#include <stdlib.h>

#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"

void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pPort) {
    static BOOLEAN s_bGPSDetected = FALSE;
    if (!pPort) return;
    U32 sgpp = 0;
    // Written back unchanged so that the task's own settings handler applies the override.
    if (H_DATABASE_bFetchU32(FCC("SGPP"), &sgpp) && sgpp != s_u32SGPP)
        H_DATABASE_bUpdateValueU32(FCC("SGPP"), sgpp, P_NORMAL);
    if (!s_bGPSDetected) {
        s_bGPSDetected = TRUE;
        L_SEMA_Signal(SEMA_GPS_DETECTED);
    }
    U32 pfi = 0;
    H_DATABASE_bFetchU32(FCC("IPFI"), &pfi);
    // A port that never delivered a position or fix (a compass, say) does not speak for them.
    if (pPort->bPositionDelivered) {
        H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), pfi, pPort->GPSWritePriority, D_UNKNOWN, nullptr, 4);
        H_DATABASE_bUpdateEverythingU32(FCC("CGPS"), pPort->eSourceID, pPort->GPSWritePriority, D_UNKNOWN,
                                        nullptr, 4);
    }
    pPort->nDataTimeout = 0;
    pPort->nWarmStarts = 0;
    if (pPort->eGPSType == GPS_TYPE_DISCONNECTED) pPort->eGPSType = GPS_TYPE_LEGACY;
    if (pPort->fcidGPSStatus)
        H_DATABASE_bUpdateEverythingU32(pPort->fcidGPSStatus, pPort->eGPSType, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    if (pPort->eSourceID == ID_EXTERNAL_GPS) T_NMEA_vLockBaud(pPort);
}

void T_NMEA_vConfigureGPS(LAYER_ID eViewId) {
    auto* m = static_cast<GPS_RATE_MSG*>(H_MEMORY_pvCalloc(1, sizeof(GPS_RATE_MSG)));
    m->Header.Cmd = CMD_ID_NMEA_GPS_RATE;
    m->eView = eViewId;
    if (L_MBOX_Send(M_NMEA, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

void T_NMEA_vParseSatelliteDetails(char** ppSentence, S32 nChannel, const U32* pPriority, S32** ppnSatsInUse,
                                   BOOLEAN bGlonass) {
    S32 v[4] = {0, 0, 0, 0};
    for (S32& x : v) {
        char* f = nmea::pcField(ppSentence);
        if (!f) break;
        x = atoi(f);
    }
    U32 record = 0;
    if (v[0] > 0 && v[0] < 100 && v[1] >= 0 && v[1] <= 90 && v[2] >= 0 && v[2] < 360 && v[3] >= 0 &&
        v[3] < 100) {
        record = (U32)v[0] | ((U32)v[1] << 8) | ((U32)v[2] << 15) | ((U32)v[3] << 24);
        if (ppnSatsInUse && *ppnSatsInUse)
            for (U32 i = 0; i < NMEA_SATS_IN_USE && (*ppnSatsInUse)[i]; i++)
                if ((*ppnSatsInUse)[i] == v[0]) record |= 0x80000000u;
    }
    if (nChannel < 1 || nChannel > 20) return;
    const char ch = (char)(nChannel <= 9 ? '0' + nChannel : '7' + nChannel);
    const FOURCHARID id = (FOURCHARID)'I' | ((FOURCHARID)'S' << 8) |
                          ((FOURCHARID)(bGlonass ? 'B' : 'A') << 16) | ((FOURCHARID)(U8)ch << 24);
    H_DATABASE_bUpdateEverythingU32(id, record, pPriority ? *pPriority : P_DEFAULT_SETTING, D_SAT_DATA,
                                    nullptr, 4);
}

void T_NMEA_vDrawDiagnosticView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_NMEA_vHandleTimer(SEMA*) {}

void T_NMEA_vInitializeGPS(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET, NMEA_PORT_INFO*) {}
void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO*) {}
void T_NMEA_vChangeBaudRate(S32, GPS_TYPE, NMEA_SERIAL_INFO*) {}

void T_NMEA_vHandleGPSDetect(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleGPSRate(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleGPSReset(GENERIC_MESSAGE*) {}
void T_NMEA_vHandleProgramEfuse(GENERIC_MESSAGE*) {}
void T_NMEA_vSetQwexHDGRate(S32) {}
void T_NMEA_vSetQwexBaudRate(S32) {}
void T_NMEA_vSetQwexPnRRate(S32) {}
void T_NMEA_vSendQwexTestCmd(S32) {}
BOOLEAN T_NMEA_bSetQwexCompassMode(S32) {
    return FALSE;
}
void T_NMEA_vHandleBluetoothRemoteTxMessage(GENERIC_MESSAGE*) {}

void T_NMEA_vUpdateNavCompassMenus(void) {}
void T_NMEA_vCompassCalibrationStart(void) {}

void ais_InitStruct(AISPOOL* pPool) {
    if (pPool) pPool->u32Targets = 0;
}

U32 ais_DecodeVDM(AISPOOL* pPool, U32*, U32*, const char*, U32*) {
    if (pPool) pPool->u32Targets++;
    return 0x80000000u;
}

void T_NMEA_vAisCalculateCollisionValue(void) {}

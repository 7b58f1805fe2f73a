#include "sensors/t_nmea_gps.h"

#include "menu/u_menu.h"
#include "menu/u_menu_icons.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/u_mail.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_diag.h"
#include "sensors/t_nmea_internal.h"
#include "texts/u_text_nmea.h"

namespace {

constexpr U32 kLiveTimeoutSeconds = 4;
constexpr U32 kCompassConnected = 5;

// Only the NMEA task detects sources; the flag is read by nobody else.
BOOLEAN s_bExtGPSConnected = FALSE;

template <typename M>
void sendRequest(M* msg) {
    if (!msg) return;
    if (L_MBOX_Send(M_NMEA, &msg->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(msg);
}

void firstDetection() {
    U_VIEW_bRegisterLayer(T_NMEA_vDrawDiagnosticView, DIAGNOSTIC_GPS_CARTOGRAPHY, USED_BY_NONE, 0,
                          FCC("SVGD"), FALSE, nullptr, nullptr, nullptr);
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView, INFO_GPS_DIAGNOSTIC_LAYER,
                          DIAGNOSTIC_GPS_CARTOGRAPHY, 0, 0, TRUE, nullptr, nullptr, nullptr);
    U_MENU_bRegisterTab(Nav_Tab, NAV_TAB_PRIORITY, &Navtab_icon, M_BASIC);
    T_NMEA_vRegenerateGPSSourcePriorityMenu();
    L_SEMA_Signal(SEMA_GPS_DETECTED);
}

}  // namespace

void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pNMEAPortInfo) {
    if (!pNMEAPortInfo) return;
    NMEA_PORT_INFO& port = *pNMEAPortInfo;

    U32 sgpp = 0;
    // Written back unchanged so that the task's own settings handler applies the new override.
    if (H_DATABASE_bFetchU32(FCC("SGPP"), &sgpp) && sgpp != s_u32SGPP)
        H_DATABASE_bUpdateValueU32(FCC("SGPP"), sgpp, P_NORMAL);

    static BOOLEAN s_bGPSDetected = FALSE;
    if (!s_bGPSDetected) {
        firstDetection();
        s_bGPSDetected = TRUE;
    }

    U32 pfi = 0;
    U32 status;
    {
        H_DATABASE_Hold hold;
        if (!H_DATABASE_bFetchU32(FCC("IPFI"), &pfi)) pfi = 0;
        // Only a port that has delivered a position speaks for the fix and the source: a heading
        // compass on the stronger external port would otherwise keep another receiver's fix
        // indicator alive after that receiver lost its fix, and name itself the position source.
        if (port.bPositionDelivered) {
            H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), pfi, port.GPSWritePriority, D_UNKNOWN, nullptr,
                                            kLiveTimeoutSeconds);
            H_DATABASE_bUpdateEverythingU32(FCC("CGPS"), port.eSourceID, port.GPSWritePriority, D_UNKNOWN,
                                            nullptr, kLiveTimeoutSeconds);
        }

        if (port.eGPSType != GPS_TYPE_COMPASS) {
            if (port.eGPSType == GPS_TYPE_DISCONNECTED) port.eGPSType = GPS_TYPE_LEGACY;
            status = port.eGPSType;
        } else {
            if (pfi != 0 && s_balready_disconnected) {
                H_DATABASE_bUpdateEverythingU32(FCC("GPSC"), kCompassConnected, P_NORMAL, D_UNKNOWN, nullptr,
                                                DB_NO_TIMEOUT);
                s_balready_disconnected = FALSE;
            }
            status = kCompassConnected;
        }
        port.nDataTimeout = 0;
        port.nWarmStarts = 0;
        if (port.fcidGPSStatus)
            H_DATABASE_bUpdateEverythingU32(port.fcidGPSStatus, status, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NO_TIMEOUT);
    }

    if (port.eSourceID == ID_EXTERNAL_GPS) {
        s_bExtGPSConnected = TRUE;
        T_NMEA_vLockBaud(pNMEAPortInfo);
    }

    // Trying first spares the uncontended case the waiting path's bookkeeping.
    if (L_MUTEX_Lock(RES_AIS_DATA) == -lsMUTEX_BUSY) L_MUTEX_LockWait(RES_AIS_DATA);
    T_NMEA_vAisOwnFixCollisionValues();
    L_MUTEX_Unlock(RES_AIS_DATA);
}

void T_NMEA_vGPSDetectedByID(S32 eSourceID) {
    auto* m = U_MAIL_pNew<GPS_DETECT_MSG>(CMD_ID_NMEA_GPS_DETECT);
    if (m) m->eSourceID = eSourceID;
    sendRequest(m);
}

void T_NMEA_vConfigureGPS(LAYER_ID eViewId) {
    auto* m = U_MAIL_pNew<GPS_RATE_MSG>(CMD_ID_NMEA_GPS_RATE);
    if (m) m->eView = eViewId;
    sendRequest(m);
}

void T_NMEA_vResetGPS(S32 eNMEAReset, S32 eSourceID) {
    auto* m = U_MAIL_pNew<GPS_RESET_MSG>(CMD_ID_NMEA_GPS_RESET);
    if (m) {
        m->eSourceID = eSourceID;
        m->eNMEAReset = eNMEAReset;
    }
    sendRequest(m);
}

const char* T_NMEA_pGPSSource(void) {
    U32 cgps = 0;
    if (!H_DATABASE_bFetchU32(FCC("CGPS"), &cgps)) return nullptr;
    int lang = nCurrentLanguage();
    if (lang < 0 || lang >= (int)NUMBER_OF_LANGUAGES) lang = 0;
    if (cgps == ID_EXTERNAL_GPS || cgps == ID_EXTERNAL_AIS || cgps == ID_EXTERNAL_AIS2)
        return External_GPS[lang];
    if (cgps == ID_INTERNAL_GPS) return Internal_GPS[lang];
    return GPS_Source_Auto[lang];
}

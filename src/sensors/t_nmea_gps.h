#pragma once
// Confirmation of a live position source and the requests other tasks mail to the NMEA task
// (mailbox M_NMEA) about receivers, at priority 3 without acknowledgement.

#include "runtime/message.h"
#include "runtime/types.h"
#include "view/u_view.h"

struct NMEA_PORT_INFO;

struct GPS_DETECT_MSG {
    GENERIC_MESSAGE Header;
    S32 eSourceID;
};

struct GPS_RATE_MSG {
    GENERIC_MESSAGE Header;
    LAYER_ID eView;
};

struct GPS_RESET_MSG {
    GENERIC_MESSAGE Header;
    S32 eSourceID;
    S32 eNMEAReset;
};

// NMEA task only: called for every accepted sentence or binary frame of the port.
void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pNMEAPortInfo);
// eSourceID is a GPS_SOURCE_ID value.
void T_NMEA_vGPSDetectedByID(S32 eSourceID);
void T_NMEA_vConfigureGPS(LAYER_ID eViewId);
// eNMEAReset is an NMEA_RESET value.
void T_NMEA_vResetGPS(S32 eNMEAReset, S32 eSourceID);
// Name of the current position source ("CGPS") in the current language; none when absent.
const char* T_NMEA_pGPSSource(void);

#pragma once
// Stand-ins for what GPS detection and the diagnostic view need of the NMEA task core, the AIS
// pool and the info task's layers until those are built. Each does the least its callers need.

#include "graphics/g_types.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/types.h"
#include "view/u_view.h"

enum GPS_SOURCE_ID : U32 {
    ID_INVALID = 0,
    ID_NETWORK_GPS = 4,
    ID_GATEWAY_ATTACHED_GPS = 5,
    ID_EXTERNAL_GPS = 6,
    ID_INTERNAL_GPS = 7,
    ID_REMOTE_EXTERNAL_GPS = 8,
    ID_REMOTE_INTERNAL_GPS = 9,
    ID_TORVANE_GPS = 10,
    ID_NMEA2K_GPS = 11,
    ID_EXTERNAL_AIS = 12,
    ID_EXTERNAL_AIS2 = 13,
    ID_AUTO_SELECT = 14
};

enum NMEA_PORT_TYPE : U32 {
    NMEA_PORT_TYPE_SERIAL = 0,
    NMEA_PORT_TYPE_NETWORK = 1,
    NMEA_PORT_TYPE_GATEWAY = 2,
    NMEA_PORT_TYPE_NMEA2K = 3
};

enum PORT_INDEX : S32 {
    PORT_INDEX_INVALID = -1,
    PORT_INDEX_NETWORK_GPS = 0,
    PORT_INDEX_GATEWAY_GPS = 1,
    PORT_INDEX_EXTERNAL_GPS = 2,
    PORT_INDEX_INTERNAL_GPS = 3,
    PORT_INDEX_REMOTE_EXTERNAL_GPS = 4,
    PORT_INDEX_REMOTE_INTERNAL_GPS = 5,
    PORT_INDEX_EXTERNAL_AIS = 6,
    PORT_INDEX_EXTERNAL_AIS2 = 7,
    NMEA_PORT_SLOTS = 8
};

enum NMEA_STATE : U32 { NMEA_STATE_OFFLINE = 0, NMEA_STATE_ONLINE = 10 };

enum GPS_TYPE : U32 {
    GPS_TYPE_DISCONNECTED = 0,
    GPS_TYPE_LEGACY = 1,
    GPS_TYPE_UBLOX = 2,
    GPS_TYPE_NAVMAN = 3,
    GPS_TYPE_TESEOII = 4,
    GPS_TYPE_COMPASS = 5
};

enum NMEA_SENTENCE_RATE : U32 { NMEA_SENTENCE_RATE_UNKNOWN = 0 };

enum NMEA_RESET : U32 {
    NMEA_RESET_NONE = 0,
    NMEA_RESET_COLD = 1,
    NMEA_RESET_HOT = 2,
    NMEA_RESET_FACTORY = 3
};

struct RX_PARSE_INFO;

struct NMEA_SERIAL_INFO {
    U8 u8Port;
    U8 u8BaudRateIndex;
    U8 u8BaudShiftCounter;
    S32 nBaudRate;
    S32 nNewBaudRate;
    QUEUE RxDataQueue;
    QUEUE TxDataQueue;
};

struct PORT_SCAN_STATUS {
    BOOLEAN bLocked;
    BOOLEAN bTimedOutLock;
};

struct NMEA_PORT_INFO {
    NMEA_STATE eState;
    GPS_TYPE eGPSType;
    NMEA_PORT_TYPE ePortType;
    NMEA_SENTENCE_RATE eSentenceRate;
    GPS_SOURCE_ID eSourceID;
    U32 GPSWritePriority;
    BOOLEAN bDataReceived;
    BOOLEAN bSentenceReceived;
    BOOLEAN bBinaryMsgReceived;
    BOOLEAN bConfiguredNavmanSBAS;
    BOOLEAN bChannelIsAIS;
    BOOLEAN bCalculateCOG;
    BOOLEAN bReceivedVELNED;
    // The port has delivered a position or a fix since it was set up.
    BOOLEAN bPositionDelivered;
    float fLastCOG;
    FOURCHARID fcidGPSStatus;
    S32 nDataTimeout;
    S32 nStateTimeout;
    S32 nWarmStarts;
    U32 u32PFI;
    float fPositionError;
    S32* pnSatsInUse;
    NMEA_SERIAL_INFO* pSerialInfo;
    RX_PARSE_INFO* pRxParseInfo;
    double RMC_Lat;
    double RMC_Lon;
    double RMC_pre_Lat;
    double RMC_pre_Lon;
};

// NMEA task state.
extern PORT_SCAN_STATUS s_aPortStatusArray[4];
extern BOOLEAN s_balready_disconnected;
extern U32 s_u32SGPP;

// A zeroed record of the source with the port table's priority, UART and status key.
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID);
NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX eIndex);
void T_NMEA_vRegenerateGPSSourcePriorityMenu(void);
void T_NMEA_vLockBaud(NMEA_PORT_INFO* pPort);

// The caller holds RES_AIS_DATA. No targets yet: nothing to compute.
void T_NMEA_vAisCalculateCollisionValue(void);

// The data-box pane of the track-chart view: draws nothing yet.
DRAW_FUNCTION T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView;

extern const char* const GPS_Receiver_Override[NUMBER_OF_LANGUAGES];
extern const char* const GPS_Source_Auto[NUMBER_OF_LANGUAGES];
extern const char* const External_GPS[NUMBER_OF_LANGUAGES];
extern const char* const Internal_GPS[NUMBER_OF_LANGUAGES];
extern const char* const Nav_Tab[NUMBER_OF_LANGUAGES];

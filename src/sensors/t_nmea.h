#pragma once
// The NMEA task: the serial ports of the GPS receivers, compass, AIS receiver and remote dongle,
// their sentences and binary frames, and the position keys they feed.

#include "base/gp_navig.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"
#include "runtime/types.h"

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

enum NMEA_STATE : U32 {
    NMEA_STATE_OFFLINE = 0,
    NMEA_STATE_SCAN = 1,
    NMEA_STATE_DETECT = 2,
    NMEA_STATE_IDENT = 3,
    NMEA_STATE_INIT = 4,
    NMEA_STATE_RESET = 5,
    NMEA_STATE_BAUDRATE = 6,
    NMEA_STATE_NAVMAN_SBAS_1 = 7,
    NMEA_STATE_NAVMAN_SBAS_2 = 8,
    NMEA_STATE_NAVMAN_SBAS_3 = 9,
    NMEA_STATE_ONLINE = 10
};

enum GPS_TYPE : U32 {
    GPS_TYPE_DISCONNECTED = 0,
    GPS_TYPE_LEGACY = 1,
    GPS_TYPE_UBLOX = 2,
    GPS_TYPE_NAVMAN = 3,
    GPS_TYPE_TESEOII = 4,
    GPS_TYPE_COMPASS = 5
};

enum NMEA_SENTENCE_RATE : U32 {
    NMEA_SENTENCE_RATE_UNKNOWN = 0,
    NMEA_SENTENCE_RATE_DIAG = 1,
    NMEA_SENTENCE_RATE_TEST = 2,
    NMEA_SENTENCE_RATE_CHART = 3
};

enum NMEA_RESET : U32 {
    NMEA_RESET_NONE = 0,
    NMEA_RESET_COLD = 1,
    NMEA_RESET_HOT = 2,
    NMEA_RESET_FACTORY = 3
};

enum NMEA_TALKER_ID_TYPE : U32 { NMEA_TALKER_ID_IN = 0, NMEA_TALKER_ID_GP = 1 };

enum UBLOX_INTERNAL_GPS_FREQ : U32 { UBLOX_INTERNAL_GPS_5HZ = 0, UBLOX_INTERNAL_GPS_10HZ = 1 };

enum NMEA_RECEIVE_STATE : U32 {
    WAITING_DOLLAR = 0,
    WAITING_STAR = 1,
    WAITING_CHECKSUM1 = 2,
    WAITING_CHECKSUM2 = 3,
    WAITING_SCHAR2 = 4,
    WAITING_CLASS = 5,
    WAITING_ID = 6,
    WAITING_LENGTH1 = 7,
    WAITING_LENGTH2 = 8,
    WAITING_PAYLOAD = 9,
    WAITING_CHECKSUMA = 10,
    WAITING_CHECKSUMB = 11,
    WAITING_NM_SCHAR2 = 12,
    WAITING_NM_LENGTH1 = 13,
    WAITING_NM_LENGTH2 = 14,
    WAITING_NM_PAYLOAD = 15,
    WAITING_NM_CHECKSUM1 = 16,
    WAITING_NM_CHECKSUM2 = 17
};

constexpr S32 NMEA_SENTENCE_SIZE = 150;
// Satellites-in-use entries: GSA fills 12, the satellite records search up to 24.
constexpr U32 NMEA_SATS_IN_USE = 24;

struct RX_PARSE_INFO {
    NMEA_RECEIVE_STATE eReceiveState;
    S32 nCharCount;
    U8 sSentence[NMEA_SENTENCE_SIZE];
    U8 cGivenChecksum;
    U8 cRunningChecksum;
    U32 u32LengthLSW;
    U32 u32Length;
    U8 cGivenChecksumA;
    U8 cRunningChecksumA;
    U8 cGivenChecksumB;
    U8 cRunningChecksumB;
    U16 u16Length;
    U16 u16RunningChecksum;
    U16 u16GivenChecksum;
};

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
    // The port has delivered a position or a fix since it was set up: only such a port speaks
    // for the fix indicator and the current source.
    BOOLEAN bPositionDelivered;
    float fLastCOG;
    FOURCHARID fcidGPSStatus;
    S32 nDataTimeout;
    S32 nStateTimeout;
    S32 nWarmStarts;
    U32 u32PFI;
    float fPositionError;
    S32* pnSatsInUse;  // NMEA_SATS_IN_USE entries, created on first use
    NMEA_SERIAL_INFO* pSerialInfo;
    RX_PARSE_INFO* pRxParseInfo;
    double RMC_Lat;
    double RMC_Lon;
    double RMC_pre_Lat;
    double RMC_pre_Lon;
};

struct NMEA_PORT_INITIALIZATION_DATA {
    GPS_SOURCE_ID eSourceID;
    NMEA_PORT_TYPE ePortType;
    U8 u8PortNumber;
    S32 nBaudRate;
    QUEUE RxDataQueue;
    QUEUE TxDataQueue;
    U32 GPSWritePriority;
    FOURCHARID fcidGPSStatus;
};

// The task entry (task NMEATASK, mailbox M_NMEA).
void T_NMEA_vMain(void);
// The navigation task's AIS menus, set up when the first AIS sentence arrives (T_NAV_vSetupAISMenuItems,
// handed down by T_NAV_vRegisterHooks before any task starts; run on the NMEA task). Unset, nothing.
void T_NMEA_vSetAisMenuHook(void (*pfnSetup)(void));

// Creates or resets the record of a source in place; none for a source without a slot.
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID);
PORT_INDEX T_NMEA_eGetPortIndex(GPS_SOURCE_ID eSourceID);
NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX eIndex);
void T_NMEA_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);

// Read without a lock by other tasks.
// TRUE from the task's start until the internal receiver's port has heard a sentence or the
// acquisition period ended without one: until then the unit cannot tell that its receiver is
// missing (a round of the baud scan can pass a receiver that is sending). FALSE before the task
// has started.
BOOLEAN T_NMEA_bSearchingForReceiver(void);
U32 T_NMEA_u32GetInternalIPFI(void);
U32 T_NMEA_u32GetExternalIPFI(void);
U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag);
U32 T_NMEA_u32GetExternalDataTimeout(void);
// pBuffer must hold 412 characters.
void T_NMEA_vGetEfuseData(char* pBuffer, U32 which);

// Writes the XOR of the characters between the first "$" and "*" as two hex digits after the "*",
// then CR, LF and a zero: the text needs room for five characters after its "*".
void T_NMEA_vAppendChecksum(char* pText);
void T_NMEA_vTransmitConfigString(NMEA_PORT_INFO* pPort, const char* pText);
// The message holds its length at offsets 4 and 5 and room for the two checksum bytes.
void T_NMEA_vAppendUBloxChecksum(U8* pMessage);
// The message holds its length at offsets 2 and 3 and room for checksum and trailer.
void T_NMEA_vAppendNavmanChecksum(U8* pMessage);
void T_NMEA_vTransmitConfigBinary(NMEA_PORT_INFO* pPort, const U8* pMessage, U32 u32Length);
// Sends the SiRF switch-to-NMEA message and blocks until the port's transmit queue has drained.
void T_NMEA_vNavmanSwitchToNMEA(NMEA_PORT_INFO* pPort);
void T_NMEA_vGlonassOnOff(NMEA_PORT_INFO* pPort, BOOLEAN bOn);
void T_NMEA_vRegenerateGPSSourcePriorityMenu(void);
// Keeps the baud scan away from the UART of the port (UARTs 0 to 2).
void T_NMEA_vLockBaud(NMEA_PORT_INFO* pPort);

// Drains and frames the port's receive queue.
void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* pNMEAPortInfo);
// One accepted text sentence (after the start character); modified in place.
void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);

BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, U32 GPSSourceWritePriority, double* pf_ParsedLat,
                            double* pf_ParsedLon);
BOOLEAN T_NMEA_bUpdateLatLon(POSITION NewPos, U32 TimeOfPos, U32 DBWritePriority);
float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                            U32 GPSSourceWritePriority);

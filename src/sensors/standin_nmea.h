#pragma once
// Stand-ins for the NMEA task's neighbours that are not built yet: receiver set-up, the port
// supervision timer, task commands, the AIS kit, the compass menus and the remote's message
// records. Each does the least its callers need.

#include "menu/t_info_layers.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_diag.h"
#include "sensors/t_nmea_gps.h"
#include "view/u_view.h"

// The port supervision timer; may extend the zero-terminated wait list.
void T_NMEA_vHandleTimer(SEMA* wait_list);

// Receiver set-up.
void T_NMEA_vInitializeGPS(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vChangeBaudRate(S32 nBaudRate, GPS_TYPE eGPSType, NMEA_SERIAL_INFO* pSerialInfo);

// Task commands, each given the received message.
void T_NMEA_vHandleGPSDetect(GENERIC_MESSAGE* pMsg);
void T_NMEA_vHandleGPSRate(GENERIC_MESSAGE* pMsg);
void T_NMEA_vHandleGPSReset(GENERIC_MESSAGE* pMsg);
void T_NMEA_vHandleProgramEfuse(GENERIC_MESSAGE* pMsg);
void T_NMEA_vSetQwexHDGRate(S32 s32Rate);
void T_NMEA_vSetQwexBaudRate(S32 s32Baud);
void T_NMEA_vSetQwexPnRRate(S32 s32Rate);
void T_NMEA_vSendQwexTestCmd(S32 s32Test);
BOOLEAN T_NMEA_bSetQwexCompassMode(S32 s32Mode);
void T_NMEA_vHandleBluetoothRemoteTxMessage(GENERIC_MESSAGE* pMsg);

struct COMPASS_MSG {
    GENERIC_MESSAGE Header;
    S32 s32CompassCmd;
};

// Compass menus.
void T_NMEA_vUpdateNavCompassMenus(void);
void T_NMEA_vCompassCalibrationStart(void);

// The AIS target pool and decoder kit.
struct AISPOOL {
    U32 u32Targets;
};
void ais_InitStruct(AISPOOL* pPool);
// 0x80000000 when the sentence was accepted.
U32 ais_DecodeVDM(AISPOOL* pPool, U32* pu32SentenceNumber, U32* pu32SentenceCount, const char* pSentence,
                  U32* pu32Time);
// The caller holds RES_AIS_DATA.
void T_NMEA_vAisCalculateCollisionValue(void);

// The remote task's message records.
enum REMOTE_MSG_TYPE : U32 {
    BLUETOOTH_TYPE_NONE = 0,
    BLUETOOTH_TYPE_BUTTON = 1,
    BLUETOOTH_TYPE_STATUS = 2,
    BLUETOOTH_TYPE_ACK = 3,
    BLUETOOTH_TYPE_HB = 4,
    BLUETOOTH_TYPE_HELLO = 5,
    BLUETOOTH_TYPE_SET_MODE = 6,
    BLUETOOTH_TYPE_BAUDRATE = 7,
    BLUETOOTH_TYPE_POLLINGRATE = 8,
    BLUETOOTH_TYPE_CHECKSUM = 9
};
enum REMOTE_KEY : S32 {
    REMOTE_KEY_NONE = -2,
    REMOTE_KEY_WAITING_FOR_RELEASE = -1,
    REMOTE_KEY_MARK = 0,
    REMOTE_KEY_MINUS = 1,
    REMOTE_KEY_PLUS = 2,
    REMOTE_KEY_MENU = 3,
    REMOTE_KEY_DATA_BOX = 4,
    REMOTE_KEY_VIEW1 = 5,
    REMOTE_KEY_VIEW2 = 6,
    REMOTE_KEY_COUNT = 7
};
typedef U32 REMOTE_KEY_STATE;
typedef U32 REMOTE_STATUS_TYPE;
struct MSG_BLUETOOTH_REMOTE_BUTTON {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    REMOTE_KEY eRemoteKey;
    REMOTE_KEY_STATE eRemoteKeyState;
    U32 u32Timestamp;
};
struct MSG_BLUETOOTH_REMOTE_STATUS {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    REMOTE_STATUS_TYPE eStatusType;
    U8 au8Status[8];
};
struct MSG_BLUETOOTH_REMOTE_GENERIC {
    GENERIC_MESSAGE Header;
    REMOTE_MSG_TYPE eMsgtype;
    U8 u8Value;
};

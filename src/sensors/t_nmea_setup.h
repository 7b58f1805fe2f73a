#pragma once
// The NMEA task's receivers: port supervision every 500 ms, receiver set-up (u-blox and SiRF),
// the task's commands and the heading compass. Everything here runs on the NMEA task's thread,
// except the compass requests and menu actions, which only post messages to it.

#include "runtime/message.h"
#include "runtime/types.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_gps.h"

enum UBLOX_ACQUISITION_MODE : U32 { NORMAL_MODE = 0, FAST_MODE = 1, HIGH_SENSITIVITY = 2, AUTO_MODE = 3 };

enum COMPASS_MODE : S32 {
    COMPASS_TEST_MODE = 1,
    COMPASS_NORMAL_MODE = 2,
    COMPASS_DIAG_MODE = 3,
    COMPASS_ALL_MSG_MODE = 4
};
enum COMPASS_TEST : S32 {
    TEST_SEND_VERSION = 1,
    TEST_RUN_ZERO_TILT_CAL = 2,
    TEST_RUN_HARD_IRON_CAL = 3,
    TEST_STOP_HARD_IRON_CAL = 4,
    TEST_SEND_CAL_DATA = 5
};
enum COMPASS_MSG_TYPE : S32 { HDG_MSG = 1, PNR_MSG = 2 };
enum COMPASS_BAUD : S32 { COMPASS_BAUD_4800 = 4800, COMPASS_BAUD_9600 = 9600, COMPASS_BAUD_38400 = 38400 };

struct COMPASS_MSG {
    GENERIC_MESSAGE Header;
    S32 s32CompassCmd;
};

// Port supervision: one step of every port and the task-wide duties. The wait list ends at its
// first 0; the external receive semaphore is taken out of it when that port stays silent.
void T_NMEA_vHandleTimer(SEMA* wait_list);
void T_NMEA_vHandlePortStateMachine(NMEA_PORT_INFO* pPort);
void T_NMEA_vHandleScanBaudRate(GPS_SOURCE_ID eSourceID, NMEA_SERIAL_INFO* pSerialInfo, S32 nMinShift,
                                S32 nMaxShift);
void T_NMEA_vNavmanEnableSBAS(NMEA_PORT_INFO* pPort);
BOOLEAN T_NMEA_bPollForAisReceiver(NMEA_PORT_INFO* pPort);
// The task's start: the search for the internal receiver begins (T_NMEA_bSearchingForReceiver).
void T_NMEA_vBeginReceiverSearch(void);
// Test access to the task-wide timer state.
void T_NMEA_vResetTimerForTest(void);
S32 T_NMEA_nTimerCounter(void);

// Receiver set-up.
void T_NMEA_vInitializeGPS(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitUBloxInitialization(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vTransmitNavmanInitialization(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pNMEAPortInfo, S32 eView);
void T_NMEA_vSetupUBloxSentences(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vSetupNavmanSentences(NMEA_SENTENCE_RATE eSentenceRate, NMEA_SERIAL_INFO* pSerialInfo);
void T_NMEA_vTransmitAcquisitionMode(U32 u32AcquisitionMode, BOOLEAN bStartUp, U8 u8Port);
// Blocks for the UART task's baud changes and until each command has left the port (bounded).
void T_NMEA_vChangeBaudRate(S32 nBaudRate, GPS_TYPE eGPSType, NMEA_SERIAL_INFO* pSerialInfo);
void T_NMEA_vIdentifyGPS(NMEA_PORT_INFO* pNMEAPortInfo);
void T_NMEA_vNavmanSwitchToBinary(NMEA_SERIAL_INFO* pSerialInfo, QUEUE TxDataQueue);
// Waits until the queue is empty, polling every 100 ms for at most about two seconds, then
// 100 ms more; false when it did not drain.
BOOLEAN T_NMEA_bWaitTransmitDrained(QUEUE TxDataQueue);
BOOLEAN T_NMEA_bStartupAutoModeFix(void);
void T_NMEA_vResetSetupForTest(void);

// Task commands, each given the received message.
void T_NMEA_vHandleGPSDetect(GENERIC_MESSAGE* pMsg);
void T_NMEA_vHandleGPSRate(GENERIC_MESSAGE* pMsg);
void T_NMEA_vHandleGPSReset(GENERIC_MESSAGE* pMsg);
// Writes 0 (not attempted), 1 (failed) or 2 (programmed) into the message's command field.
void T_NMEA_vHandleProgramEfuse(GENERIC_MESSAGE* pMsg);
void T_NMEA_vSetQwexHDGRate(S32 s32Rate);
void T_NMEA_vSetQwexBaudRate(S32 s32Baud);
void T_NMEA_vSetQwexPnRRate(S32 s32Rate);
void T_NMEA_vSendQwexTestCmd(S32 s32Test);
// Sends the mode; for modes other than 1 waits up to 10 ticks for one byte from the compass,
// which the receive machine then does not see. True when a byte came.
BOOLEAN T_NMEA_bSetQwexCompassMode(S32 s32Mode);
void T_NMEA_vHandleBluetoothRemoteTxMessage(GENERIC_MESSAGE* pMsg);

// The heading compass: menus and requests to the NMEA task (any task may call these).
void T_NMEA_vUpdateNavCompassMenus(void);
void T_NMEA_vCompassCalibrationStart(void);
void T_NMEA_vCompassCalibrationStop(void);
void T_NMEA_vSetCompassMode(COMPASS_MODE eMode);
void T_NMEA_vSetCompassBaudRate(S32 baud);
void T_NMEA_vSetCompassMsgRate(COMPASS_MSG_TYPE eMsg, S32 rateInHz);
void T_NMEA_vRunCompassTest(COMPASS_TEST eTest);
// Called when the NMEA task has sent the stop test: from the next timer periods on, the normal
// mode is sent every 500 ms until the compass answers, at most ten times.
void T_NMEA_vArmCompassNormalMode(void);
// One retry of the normal mode, from the supervision timer.
void T_NMEA_vCompassNormalModeRetry(void);

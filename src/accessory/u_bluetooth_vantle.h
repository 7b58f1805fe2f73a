#pragma once
// The anchor protocol, API version 1: the older anchors' wire format (27 methods, 26 parameters,
// 8 results) and its engine with 32 callback entries that wait 20 ticks for an answer.
//
// Driven from outside on one thread, as the newer version (u_bluetooth_anchor.h): the owner
// installs the transmit callback, hands each complete frame to parse and, on success, execute,
// ticks the time-outs and clears a lost peer's entries. Nothing here takes a lock; names, tables
// and callbacks are the newer version's, limited to what this version knows.
// Results: 0 success, -1 refused; command operations return the transmit callback's result.

#include "accessory/anchortypes.h"

constexpr int VANTLE_V1_CALLBACK_ENTRIES = 32;
constexpr U32 VANTLE_V1_TIMEOUT_TICKS = 20;
constexpr U32 VANTLE_V1_FIRST_MSG_ID = 1001;
// Methods 0 to 26 and parameter bits 0 to 25 belong to this version.
constexpr int VANTLE_V1_METHODS = 27;
constexpr vantleParamMask VANTLE_V1_PARAMS = (1ull << 26) - 1;

// --- messages

// As U_BLUETOOTH_ANCHOR_bCompleteVantleMessage: the first "{" to the "}" that closes it.
BOOLEAN U_BLUETOOTH_VANTLE_bCompleteVantleMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                                  int* pnMessageSize);
// 0 when the zero-terminated text is a valid message of this version (its fields in the record,
// which is zeroed first), -1 otherwise. nDataSize is not consulted. Names longer than 32 bytes and
// serial numbers longer than 16 are cut.
int U_BLUETOOTH_VANTLE_nParseVantleMessage(vantleAddress* pSrcAddress, const U8* pu8Data, int nDataSize,
                                           vantleMessage* pVantleMsg);
// The message's JSON text in the buffer (no zero byte added) and its length, also printed on
// standard output; -1 when it does not fit. Parameters and values this version does not know are
// left out or written as their table's Unknown name.
int U_BLUETOOTH_VANTLE_nComposeVantleMessage(vantleMessage* pVantleMsg, U8* pu8Buffer, int nBufferSize);

// --- engine

int U_BLUETOOTH_VANTLE_nSetVantleControlMsgCallback(vantleControlMsgCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nSetDeviceInfo(BD_ADDR_t* pBdMacAddress, vantlePeerType ePeerType,
                                      const char* pcDeviceName, const char* pcSerialNumber,
                                      int nSoftwareVersionX1000);
// Frees all 32 entries, whatever the address.
int U_BLUETOOTH_VANTLE_nClearAllCallbacks(vantleAddress* pVantleAddress);
// A time-out reports vantleResultTimeout with neutral values to the kinds Result to DeviceInfo and
// keeps the entry, so that a late answer still reaches it.
void U_BLUETOOTH_VANTLE_vTimerTick(void);
int U_BLUETOOTH_VANTLE_nExecuteVantleMessage(vantleMessage* pVantleMsg);
int U_BLUETOOTH_VANTLE_nAddCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleMethod eMethod,
                                    vantleCallbackType eType, void* pfCallback, void* pParam,
                                    BOOLEAN bOneTimeCallback);
int U_BLUETOOTH_VANTLE_nLookupCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       void** ppfCallback, void** ppParam);
// A copy of entry i (0 to 31), for inspection.
vantleCallbackEntry U_BLUETOOTH_VANTLE_sGetCallbackEntry(int i);
// Prints the message's header and the low 32 bits of its parameter mask; -1.
int U_BLUETOOTH_VANTLE_nHandleError(vantleMessage* pVantleMsg);

// --- commands

int U_BLUETOOTH_VANTLE_nSetVantleMode(vantleAddress* pDestAddress, vantleModeType eMode,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nGetVantleMode(vantleAddress* pDestAddress, vantleModeCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_VANTLE_nNotifyVantleMode(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                         vantleModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nDeployVantle(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nRetractVantle(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nPauseVantle(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                    vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nGetVantleState(vantleAddress* pDestAddress, vantleStateCallback pfCallback,
                                       void* pParam);
int U_BLUETOOTH_VANTLE_nNotifyVantleState(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                          vantleStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nGetVantleDepth(vantleAddress* pDestAddress, vantleDepthCallback pfCallback,
                                       void* pParam);
int U_BLUETOOTH_VANTLE_nNotifyVantleDepth(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                          vantleDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nSetVantleLeds(vantleAddress* pDestAddress, vantleLedType eLedType,
                                      vantleIntensityType eLedIntensity, vantleResultCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_VANTLE_nGetVantleLeds(vantleAddress* pDestAddress, vantleLedsCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_VANTLE_nNotifyVantleLeds(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                         vantleLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nCycleVantleLeds(vantleAddress* pDestAddress, vantleResultCallback pfCallback,
                                        void* pParam);
int U_BLUETOOTH_VANTLE_nSetAccessoryPower(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                          vantlePowerType eAccessoryPower, vantleResultCallback pfCallback,
                                          void* pParam);
int U_BLUETOOTH_VANTLE_nGetAccessoryPower(vantleAddress* pDestAddress,
                                          vantleAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nNotifyAccessoryPower(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                             vantleAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nPairingEvent(vantleAddress* pDestAddress, vantlePairingEvent ePairingEvent,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nSetVantleDesignation(vantleAddress* pDestAddress, vantleDesignationType eDesignation,
                                             vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nReverseVantleDesignation(vantleAddress* pDestAddress, vantleResultCallback pfCallback,
                                                 void* pParam);
int U_BLUETOOTH_VANTLE_nSetManualMode(vantleAddress* pDestAddress, vantleTargetType eTarget, BOOLEAN bEnable,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nForgetDevice(vantleAddress* pDestAddress, BD_ADDR_t* pBdMacAddress,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nGetDeviceInfo(vantleAddress* pDestAddress, vantleDeviceInfoCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_VANTLE_nQueryPort(vantleAddress* pDestAddress, int nPort, vantleDeviceInfoCallback pfCallback,
                                  void* pParam);
int U_BLUETOOTH_VANTLE_nDisconnectPort(vantleAddress* pDestAddress, int nPort,
                                       vantleDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nStartSwUpdate(vantleAddress* pDestAddress, int nNumBytes,
                                      vantleSwUpdateCallback pfCallback, void* pParam);
int U_BLUETOOTH_VANTLE_nSendAuthenticationCommand(vantleAddress* pDestAddress, int nKey, U64 u64Challenge,
                                                  vantleAuthenticationCallback pfCallback, void* pParam);

// --- notifications to other peers: the unit sends none; each returns -1.

int U_BLUETOOTH_VANTLE_nSendVantleModeNotification(vantleAddress sExceptAddress, vantleModeType eMode);
int U_BLUETOOTH_VANTLE_nSendVantleStateNotification(vantleAddress sExceptAddress, vantleStateType eLeftState,
                                                    vantleStateType eRightState);
int U_BLUETOOTH_VANTLE_nSendVantleDepthNotification(vantleAddress sExceptAddress, int nLeftDepth,
                                                    int nRightDepth);
int U_BLUETOOTH_VANTLE_nSendVantleLedsNotification(vantleAddress sExceptAddress, vantleLedType eLedType,
                                                   vantleIntensityType eLedIntensity,
                                                   vantleIntensityType ePanelIntensity);
int U_BLUETOOTH_VANTLE_nSendAccessoryPowerNotification(vantleAddress sExceptAddress,
                                                       vantlePowerType eLeftAccessoryPower,
                                                       vantlePowerType eRightAccessoryPower);

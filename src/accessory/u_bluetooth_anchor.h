#pragma once
// The anchor protocol, API version 2: framing, reading, dispatch and composing of its JSON
// messages, the request slots with their time-outs, and one request function per method.
//
// Driven from outside on one thread (the link transport): it installs the transmit callback,
// hands each complete frame to init, parse, execute (on success) and free, calls
// U_BLUETOOTH_ANCHOR_vTimerTick periodically (a request times out after 60 ticks) and
// U_BLUETOOTH_ANCHOR_nClearAllCallbacks when a link goes down. Nothing here takes a lock.
// Results: 0 success, -1 refused; request functions return the transmit callback's result.

#include "accessory/anchortypes.h"

#define VANTLE_METHOD_LIST(X) \
    X(SetVantleMode) \
    X(GetVantleMode) \
    X(NotifyVantleMode) \
    X(DeployVantle) \
    X(RetractVantle) \
    X(PauseVantle) \
    X(GetVantleState) \
    X(NotifyVantleState) \
    X(GetVantleDepth) \
    X(NotifyVantleDepth) \
    X(SetVantleLeds) \
    X(GetVantleLeds) \
    X(NotifyVantleLeds) \
    X(CycleVantleLeds) \
    X(SetAccessoryPower) \
    X(GetAccessoryPower) \
    X(NotifyAccessoryPower) \
    X(PairingEvent) \
    X(SetVantleDesignation) \
    X(ReverseVantleDesignation) \
    X(SetManualMode) \
    X(ForgetDevice) \
    X(GetDeviceInfo) \
    X(StartSwUpdate) \
    X(QueryPort) \
    X(DisconnectPort) \
    X(AuthChallenge) \
    X(ConnectToFactoryTest) \
    X(SetAnchorSpeed) \
    X(GetAnchorSpeed) \
    X(NotifyAnchorSpeed) \
    X(SetMediumSpeed) \
    X(GetMediumSpeed) \
    X(NotifyMediumSpeed) \
    X(SetLowSpeed) \
    X(GetLowSpeed) \
    X(NotifyLowSpeed) \
    X(SetHighSpeed) \
    X(GetHighSpeed) \
    X(NotifyHighSpeed) \
    X(SetDeploySensitivity) \
    X(GetDeploySensitivity) \
    X(NotifyDeploySensitivity) \
    X(SetDeploySensitivityRight) \
    X(GetDeploySensitivityRight) \
    X(NotifyDeploySensitivityRight) \
    X(SetStowSensitivity) \
    X(GetStowSensitivity) \
    X(NotifyStowSensitivity) \
    X(SetStowSensitivityRight) \
    X(GetStowSensitivityRight) \
    X(NotifyStowSensitivityRight) \
    X(SetActiveAnchoring) \
    X(GetActiveAnchoring) \
    X(NotifyActiveAnchoring) \
    X(GetLogCount) \
    X(ReadLog) \
    X(EraseLogs) \
    X(SetDatabaseItem) \
    X(GetDatabaseItem) \
    X(NotifyDatabaseItem) \
    X(ResetFactoryDefaults) \

#define VANTLE_NOTIFY_METHOD_LIST(X) \
    X(NotifyVantleMode) \
    X(NotifyVantleState) \
    X(NotifyVantleDepth) \
    X(NotifyVantleLeds) \
    X(NotifyAccessoryPower) \
    X(NotifyAnchorSpeed) \
    X(NotifyMediumSpeed) \
    X(NotifyLowSpeed) \
    X(NotifyHighSpeed) \
    X(NotifyDeploySensitivity) \
    X(NotifyDeploySensitivityRight) \
    X(NotifyStowSensitivity) \
    X(NotifyStowSensitivityRight) \
    X(NotifyActiveAnchoring) \
    X(NotifyDatabaseItem) \

constexpr int VANTLE_CALLBACK_SLOTS = 64;
constexpr U32 VANTLE_TIMEOUT_TICKS = 60;
constexpr U32 VANTLE_FIRST_MSG_ID = 1001;
// Joined base64 text of a "transferData" array read, at most.
constexpr int VANTLE_TRANSFER_TEXT = 1024;
// Characters of base64 text per "transferData" string written.
constexpr int VANTLE_TRANSFER_PIECE = 128;

// --- framing and tables

// Finds the first complete message ("{" to the matching "}", braces counted wherever they stand)
// in received bytes: its first byte and length. False (length 0) while none is complete; the start
// stays at the first "{" (0 when there is none) so the caller can drop what lies in front of it.
BOOLEAN U_BLUETOOTH_ANCHOR_bCompleteVantleMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                                  int* pnMessageSize);
// The anchor type in use: "SATL", ANCHOR_VANTLE while the key does not exist.
U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void);

// Name look-ups: the row whose name equals the text, else the table's Unknown value; and the name
// of a value (the Unknown row's for -1, none outside the table).
#define VANTLE_NAME_TABLES(X)                          \
    X(VantleHeader, vantleHeaderMask)                  \
    X(VantleMsgType, vantleMsgType)                    \
    X(VantleMethod, vantleMethod)                      \
    X(VantleResult, vantleResultCode)                  \
    X(VantlePower, vantlePowerType)                    \
    X(VantleMode, vantleModeType)                      \
    X(VantleTarget, vantleTargetType)                  \
    X(VantleDesignation, vantleDesignationType)        \
    X(VantleState, vantleStateType)                    \
    X(VantleLed, vantleLedType)                        \
    X(VantleIntensity, vantleIntensityType)            \
    X(VantleSpeed, vantleSpeedType)                    \
    X(VantleActiveAnchoring, vantleActiveAnchoringType) \
    X(VantlePeerType, vantlePeerType)                  \
    X(VantlePairingEvent, vantlePairingEvent)
#define VANTLE_DECLARE_NAMES(Name, Type)                          \
    Type U_BLUETOOTH_ANCHOR_eParse##Name(const char* pcText); \
    const char* U_BLUETOOTH_ANCHOR_pcCompose##Name(Type eValue);
VANTLE_NAME_TABLES(VANTLE_DECLARE_NAMES)
#undef VANTLE_DECLARE_NAMES
// The bit of a parameter name (0 for none), and the name of a bit.
vantleParamMask U_BLUETOOTH_ANCHOR_eParseVantleParam(const char* pcText);
const char* U_BLUETOOTH_ANCHOR_pcComposeVantleParam(vantleParamMask eBit);
// The parameters each method and message type (command, response, notification, NAK) carries;
// vantleParamMaskNone for a type the method does not have.
vantleParamMask U_BLUETOOTH_ANCHOR_eExpectedParams(vantleMethod eMethod, vantleMsgType eType);
// The callback type of a method's requests.
vantleCallbackType U_BLUETOOTH_ANCHOR_eCallbackType(vantleMethod eMethod);

// Reads six hexadecimal numbers, each of the first five followed by one separator character,
// BD_ADDR5 first; -1 for fewer or a number above 0xFF.
int U_BLUETOOTH_ANCHOR_nParseMacAddress(const char* pcText, BD_ADDR_t* pAddr);
// "%02X:%02X:%02X:%02X:%02X:%02X" from BD_ADDR5 down, in one static buffer.
const char* U_BLUETOOTH_ANCHOR_pcComposeMacAddress(const BD_ADDR_t* pAddr);

// --- engine

int U_BLUETOOTH_ANCHOR_nSetVantleControlMsgCallback(vantleControlMsgCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetDeviceInfo(BD_ADDR_t* pBdMacAddress, vantlePeerType ePeerType, const char* pcDeviceName,
                                      const char* pcSerialNumber, int nSoftwareVersionX1000);
void U_BLUETOOTH_ANCHOR_vInitVantleMessage(vantleMessage* pVantleMsg);
// 0 when the zero-terminated text is a valid message, its fields in the record; -1 otherwise.
// nDataSize is not consulted. A record is freed (below) whatever the result.
int U_BLUETOOTH_ANCHOR_nParseVantleMessage(vantleAddress* pSrcAddress, const U8* pu8Data, int nDataSize,
                                           vantleMessage* pVantleMsg);
int U_BLUETOOTH_ANCHOR_nExecuteVantleMessage(vantleMessage* pVantleMsg);
void U_BLUETOOTH_ANCHOR_vFreeVantleMessage(vantleMessage* pVantleMsg);
// The message's JSON text in the buffer (no zero byte added): its length, or -1 when it does not
// fit or cannot be composed.
int U_BLUETOOTH_ANCHOR_nComposeVantleMessage(vantleMessage* pVantleMsg, U8* pu8Buffer, int nBufferSize);
// Transfer-data blocks held by message records.
int U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets(void);

// --- slots

void U_BLUETOOTH_ANCHOR_vTimerTick(void);
int U_BLUETOOTH_ANCHOR_nClearAllCallbacks(vantleAddress* pVantleAddress);
int U_BLUETOOTH_ANCHOR_nAddCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleMethod eMethod,
                                    vantleCallbackType eType, void* pfCallback, void* pParam, FOURCHARID fcid,
                                    BOOLEAN bOneTimeCallback);
int U_BLUETOOTH_ANCHOR_nLookupCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       void** ppfCallback, void** ppParam, FOURCHARID* pfcid);
int U_BLUETOOTH_ANCHOR_nRemoveCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       FOURCHARID fcid);
// A copy of slot i (0 to 63), for inspection.
vantleCallbackEntry U_BLUETOOTH_ANCHOR_sGetCallbackSlot(int i);

// --- handlers of the dispatch table

#define VANTLE_DECLARE_HANDLERS(Op)                                   \
    int U_BLUETOOTH_ANCHOR_nHandle##Op##Cmd(vantleMessage* pVantleMsg); \
    int U_BLUETOOTH_ANCHOR_nHandle##Op##Rsp(vantleMessage* pVantleMsg);
VANTLE_METHOD_LIST(VANTLE_DECLARE_HANDLERS)
#undef VANTLE_DECLARE_HANDLERS
#define VANTLE_DECLARE_NOTIFY(Op) int U_BLUETOOTH_ANCHOR_nHandle##Op##Notify(vantleMessage* pVantleMsg);
VANTLE_NOTIFY_METHOD_LIST(VANTLE_DECLARE_NOTIFY)
#undef VANTLE_DECLARE_NOTIFY
int U_BLUETOOTH_ANCHOR_nHandleNak(vantleMessage* pVantleMsg);
int U_BLUETOOTH_ANCHOR_nHandleError(vantleMessage* pVantleMsg);
// The unit's device information as the response to a "getDeviceInfo" command.
int U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(vantleMessage* pCmd);

// --- requests

int U_BLUETOOTH_ANCHOR_nSetVantleMode(vantleAddress* pDestAddress, vantleModeType eMode,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVantleMode(vantleAddress* pDestAddress, vantleModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVantleMode(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                         vantleModeCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nDeployVantle(vantleAddress* pDestAddress, vantleTargetType eTarget, BOOLEAN bHeld,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nRetractVantle(vantleAddress* pDestAddress, vantleTargetType eTarget, BOOLEAN bHeld,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nPauseVantle(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                    vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVantleState(vantleAddress* pDestAddress, vantleStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVantleState(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                          vantleStateCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVantleDepth(vantleAddress* pDestAddress, vantleDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                          vantleDepthCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetVantleLeds(vantleAddress* pDestAddress, vantleLedType eLedType,
                                      vantleIntensityType eLedIntensity, vantleResultCallback pfCallback,
                                      void* pParam);
int U_BLUETOOTH_ANCHOR_nGetVantleLeds(vantleAddress* pDestAddress, vantleLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyVantleLeds(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                         vantleLedsCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nCycleVantleLeds(vantleAddress* pDestAddress, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetAccessoryPower(vantleAddress* pDestAddress, vantleTargetType eTarget,
                                          vantlePowerType eAccessoryPower, vantleResultCallback pfCallback,
                                          void* pParam);
int U_BLUETOOTH_ANCHOR_nGetAccessoryPower(vantleAddress* pDestAddress, vantleAccessoryPowerCallback pfCallback,
                                          void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                             vantleAccessoryPowerCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nPairingEvent(vantleAddress* pDestAddress, vantlePairingEvent ePairingEvent,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetVantleDesignation(vantleAddress* pDestAddress, vantleDesignationType eVantleDesignation,
                                             vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nReverseVantleDesignation(vantleAddress* pDestAddress, vantleResultCallback pfCallback,
                                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetManualMode(vantleAddress* pDestAddress, vantleTargetType eTarget, BOOLEAN bEnable,
                                      vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nForgetDevice(vantleAddress* pDestAddress, BD_ADDR_t* pBdMacAddress,
                                     vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetDeviceInfo(vantleAddress* pDestAddress, vantleDeviceInfoCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nStartSwUpdate(vantleAddress* pDestAddress, vantleSwUpdateCallback pfCallback, int numBytes,
                                      void* pParam);
int U_BLUETOOTH_ANCHOR_nQueryPort(vantleAddress* pDestAddress, int nPort, vantleDeviceInfoCallback pfCallback,
                                  void* pParam);
int U_BLUETOOTH_ANCHOR_nDisconnectPort(vantleAddress* pDestAddress, int nPort, vantleDeviceInfoCallback pfCallback,
                                       void* pParam);
int U_BLUETOOTH_ANCHOR_nSendAuthenticationCommand(vantleAddress* pDestAddress, vantleAuthenticationCallback pfCallback,
                                                  int key, U64 challenge, void* pParam);
int U_BLUETOOTH_nConnectToFactoryTest(vantleAddress* pDestAddress, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(vantleAddress* pDestAddress, vantleSpeedType eSpeed,
                                       vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(vantleAddress* pDestAddress, vantleSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                          vantleSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetMediumSpeed(vantleAddress* pDestAddress, int nMediumSpeed, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetMediumSpeed(vantleAddress* pDestAddress, vantleMediumSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyMediumSpeed(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleMediumSpeedCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetLowSpeed(vantleAddress* pDestAddress, int nLowSpeed, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetLowSpeed(vantleAddress* pDestAddress, vantleLowSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyLowSpeed(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleLowSpeedCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetHighSpeed(vantleAddress* pDestAddress, int nHighSpeed, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetHighSpeed(vantleAddress* pDestAddress, vantleHighSpeedCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyHighSpeed(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleHighSpeedCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetDeploySensitivity(vantleAddress* pDestAddress, int nDeploySensitivity, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetDeploySensitivity(vantleAddress* pDestAddress, vantleDeploySensitivityCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivity(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleDeploySensitivityCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetDeploySensitivityRight(vantleAddress* pDestAddress, int nDeploySensitivityRight, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetDeploySensitivityRight(vantleAddress* pDestAddress, vantleDeploySensitivityRightCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivityRight(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleDeploySensitivityRightCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetStowSensitivity(vantleAddress* pDestAddress, int nStowSensitivity, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetStowSensitivity(vantleAddress* pDestAddress, vantleStowSensitivityCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyStowSensitivity(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleStowSensitivityCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetStowSensitivityRight(vantleAddress* pDestAddress, int nStowSensitivityRight, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetStowSensitivityRight(vantleAddress* pDestAddress, vantleStowSensitivityRightCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyStowSensitivityRight(vantleAddress* pDestAddress, BOOLEAN bEnable, vantleStowSensitivityRightCallback pfCallback,
                                 void* pParam);
int U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(vantleAddress* pDestAddress, vantleActiveAnchoringType eActiveAnchoring,
                                           vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(vantleAddress* pDestAddress, vantleActiveAnchoringCallback pfCallback,
                                           void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(vantleAddress* pDestAddress, BOOLEAN bEnable,
                                              vantleActiveAnchoringCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetLogCount(vantleAddress* pDestAddress, vantleLogCountCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nReadLog(vantleAddress* pDestAddress, int nLogIndex, vantleReadLogCallback pfCallback,
                                void* pParam);
int U_BLUETOOTH_ANCHOR_nEraseLogs(vantleAddress* pDestAddress, vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nSetDatabaseItem(vantleAddress* pDestAddress, const FOURCHARID fcid, U32 u32Value,
                                        vantleResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nGetDatabaseItem(vantleAddress* pDestAddress, const FOURCHARID fcid,
                                        vantleFcidCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(vantleAddress* pDestAddress, const FOURCHARID fcid, BOOLEAN bEnable,
                                           vantleFcidCallback pfCallback, void* pParam);
int U_BLUETOOTH_ANCHOR_nResetFactoryDefaults(vantleAddress* pDestAddress, vantleResultCallback pfCallback,
                                             void* pParam);

// --- notifications to peers: the unit sends none; each returns -1 and sends nothing.

int U_BLUETOOTH_ANCHOR_nNotify(vantleAddress* pDestAddress, vantleNotifyCallbackSet* pCallbackSet, void* pParam);
int U_BLUETOOTH_ANCHOR_nSendVantleModeNotification(vantleAddress pExceptAddress, vantleModeType eMode);
int U_BLUETOOTH_ANCHOR_nSendVantleStateNotification(vantleAddress pExceptAddress, vantleStateType eLeftState,
                                                    vantleStateType eRightState);
int U_BLUETOOTH_ANCHOR_nSendVantleDepthNotification(vantleAddress pExceptAddress, int nLeftDepth, int nRightDepth);
int U_BLUETOOTH_ANCHOR_nSendVantleLedsNotification(vantleAddress pExceptAddress, vantleLedType eLedType,
                                                   vantleIntensityType eLedIntensity,
                                                   vantleIntensityType ePanelIntensity);
int U_BLUETOOTH_ANCHOR_nSendAccessoryPowerNotification(vantleAddress pExceptAddress,
                                                       vantlePowerType eLeftAccessoryPower,
                                                       vantlePowerType eRightAccessoryPower);
int U_BLUETOOTH_ANCHOR_nSendAnchorSpeedNotification(vantleAddress pExceptAddress, vantleSpeedType eSpeed);
int U_BLUETOOTH_ANCHOR_nSendMediumSpeedNotification(vantleAddress pExceptAddress, int nMediumSpeed);
int U_BLUETOOTH_ANCHOR_nSendLowSpeedNotification(vantleAddress pExceptAddress, int nLowSpeed);
int U_BLUETOOTH_ANCHOR_nSendHighSpeedNotification(vantleAddress pExceptAddress, int nHighSpeed);
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityNotification(vantleAddress pExceptAddress, int nDeploySensitivity);
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityRightNotification(vantleAddress pExceptAddress,
                                                               int nDeploySensitivityRight);
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityNotification(vantleAddress pExceptAddress, int nStowSensitivity);
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityRightNotification(vantleAddress pExceptAddress, int nStowSensitivityRight);
int U_BLUETOOTH_ANCHOR_nSendActiveAnchoringNotification(vantleAddress pExceptAddress,
                                                        vantleActiveAnchoringType eActiveAnchoring);
int U_BLUETOOTH_ANCHOR_nSendDatabaseItemNotification(vantleAddress pExceptAddress, FOURCHARID fcid, U32 u32Value);

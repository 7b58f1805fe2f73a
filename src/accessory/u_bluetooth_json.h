#pragma once
// The downrigger and phone protocol, API version 3: JSON messages to and from the master of a
// downrigger network. No transport: the user installs a transmit hook that gets every outgoing
// record, feeds received bytes to the framing and the parser, and calls the tick.
//
// Everything but the device-table readers runs on the one thread that drives the module; the
// device table is guarded by a lock so that other tasks may read it.

#include "accessory/bd_addr.h"
#include "runtime/types.h"

typedef enum : S32 {
    jsonHeaderMaskUnknown = 0,
    jsonHeaderMaskApiVer = 1,
    jsonHeaderMaskId = 2,
    jsonHeaderMaskType = 4,
    jsonHeaderMaskMethod = 8,
    jsonHeaderMaskResult = 16,
    jsonHeaderMaskParams = 32,
    jsonHeaderMaskCommon = 15,
    jsonHeaderMaskCommand = 47,
    jsonHeaderMaskResponse = 63,
    jsonHeaderMaskNotify = 47,
    jsonHeaderMaskNak = 15,
} jsonHeaderMask;

typedef enum : S32 {
    jsonMsgUnknown = -1,
    jsonMsgCommand = 0,
    jsonMsgResponse = 1,
    jsonMsgNotify = 2,
    jsonMsgNak = 3,
    jsonMsgCount = 4,
} jsonMsgType;

typedef enum : S32 {
    jsonMethodUnknown = -1,
    jsonMethodNotifyDeviceInfo = 0,
    jsonMethodNotifyDbItems = 1,
    jsonMethodSetDbItem = 2,
    jsonMethodSetWaterZero = 3,
    jsonMethodAutoUp = 4,
    jsonMethodManualUp = 5,
    jsonMethodManualDown = 6,
    jsonMethodCycleMode = 7,
    jsonMethodBottomTracking = 8,
    jsonMethodPowerOff = 9,
    jsonMethodRestoreDefaults = 10,
    jsonMethodSoftwareUpdate = 11,
    jsonMethodAuthChallenge = 12,
    jsonMethodForgetPairing = 13,
    jsonMethodGoToDepthPreset = 14,
    jsonMethodInlineTestMode = 15,
    jsonMethodIdentifyDownrigger = 16,
    jsonMethodCount = 17,
} jsonMethod;

typedef enum : S32 {
    jsonParamMaskUnknown = 0,
    jsonParamMaskEnable = 1,
    jsonParamMaskConnected = 2,
    jsonParamMaskVersion = 4,
    jsonParamMaskValue = 8,
    jsonParamMaskAuthKey = 16,
    jsonParamMaskNumBytes = 32,
    jsonParamMaskFcid = 64,
    jsonParamMaskDeviceId = 128,
    jsonParamMaskAuthData = 256,
    jsonParamMaskAddress = 512,
    jsonParamMaskName = 1024,
    jsonParamMaskSerial = 2048,
    jsonParamMaskDbItemArray = 4096,
    jsonParamMaskDepthPreset = 8192,
    // What each method and message type carries; -1: no such message.
    jsonParamMaskNone = -1,
    jsonParamMaskNak = 0,
    jsonParamMaskEnableCommand = 1,
    jsonParamMaskDeviceInfo = 3718,
    jsonParamMaskDbItems = 4096,
    jsonParamMaskSetDbItemCommand = 200,
    jsonParamMaskDeviceIdCommand = 128,
    jsonParamMaskDeviceIdEnableCommand = 129,
    jsonParamMaskSoftwareUpdateCommand = 36,
    jsonParamMaskSoftwareUpdateResponse = 32,
    jsonParamMaskAuthChallengeCommand = 404,
    jsonParamMaskAuthChallengeResponse = 260,
    jsonParamMaskForgetPairingCommand = 512,
    jsonParamMaskGoToDepthPresetCommand = 8320,
} jsonParamMask;

typedef enum : S32 {
    jsonDeviceIdUnknown = -1,
    jsonDeviceIdDownriggerAll = 0,
    jsonDeviceIdDownrigger1 = 1,
    jsonDeviceIdDownrigger2 = 2,
    jsonDeviceIdDownrigger3 = 3,
    jsonDeviceIdDownrigger4 = 4,
    jsonDeviceIdVantrek = 5,
    jsonDeviceIdPhone = 6,
    jsonDeviceIdIphone = 7,
    jsonDeviceIdAndroid = 8,
    jsonDeviceIdTest = 9,
    jsonDeviceIdControlHead = 10,
    jsonDeviceIdCount = 11,
    jsonDeviceIdDeleted = 86,
} jsonDeviceId;

typedef enum : S32 {
    jsonResultUnknown = -1,
    jsonResultOk = 0,
    jsonResultMore = 1,
    jsonResultComplete = 2,
    jsonResultTimeout = 3,
    jsonResultFailure = 4,
} jsonResultCode;

typedef enum : S32 {
    jsonDepthPresetUnknown = -1,
    jsonDepthPresetRecall = 0,
    jsonDepthPreset1 = 1,
    jsonDepthPreset2 = 2,
    jsonDepthPreset3 = 3,
    jsonDepthPreset4 = 4,
    jsonDepthPreset5 = 5,
    jsonDepthPresetCount = 6,
} jsonDepthPreset;

typedef enum : S32 {
    jsonDbItemGroupUnknown = -1,
    jsonDbItemGroupMasterStatus = 0,
    jsonDbItemGroupClientStatus = 1,
    jsonDbItemGroupMasterSettings = 2,
    jsonDbItemGroupClientSettings = 3,
    jsonDbItemGroupSharedSettings = 4,
} jsonDbItemGroup;

constexpr int JSON_TEXT_SIZE = 17;  // name and serial: 16 characters and a zero
constexpr int JSON_DB_ITEMS = 8;
constexpr int JSON_CALLBACK_SLOTS = 32;
constexpr int JSON_NOTIFICATION_SLOTS = 32;
constexpr U32 JSON_TIMEOUT_TICKS = 12;
constexpr U32 JSON_NO_VALUE = 2147483647;  // a cached item not received yet
constexpr U32 JSON_FIRST_MSG_ID = 1001;

typedef struct {
    jsonDeviceId eDeviceId;
    FOURCHARID fcid;
    U32 u32Value;
} jsonDbItem;

typedef struct {
    S32 nSize;
    jsonDbItem aDbItems[JSON_DB_ITEMS];
} jsonDbItemArray;

typedef struct {
    BD_ADDR_t bdAddress;
    jsonDeviceId eDeviceId;
    char cName[JSON_TEXT_SIZE];
    char cSerial[JSON_TEXT_SIZE];
    S32 nVersion;
    BOOLEAN bConnected;
} jsonDeviceInfo;

typedef struct {
    S32 nSize;
    jsonDeviceInfo aDeviceInfo[jsonDeviceIdCount];
} jsonDeviceInfoArray;

typedef struct {
    FOURCHARID fcid;
    jsonDbItemGroup eDbItemGroup;
} jsonValidDbItemEntry;

typedef struct {
    FOURCHARID fcid;
    U32 u32Value;
    U32 u32NotifyMask;
} jsonDbItemInfoEntry;

typedef struct {
    S32 eParamMask;  // jsonParamMask bits
    BOOLEAN bEnable;
    BOOLEAN bConnected;
    S32 nVersion;
    S32 nAuthKey;
    S32 nNumBytes;
    U32 u32Value;
    FOURCHARID fcid;
    jsonDeviceId eDeviceId;
    jsonDepthPreset eDepthPreset;
    U64 u64AuthData;
    BD_ADDR_t bdAddress;
    char cName[JSON_TEXT_SIZE];
    char cSerial[JSON_TEXT_SIZE];
    jsonDbItemArray sDbItemArray;
} jsonParams;

typedef S32 (*jsonResultCallback)(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode, void*);
typedef S32 (*jsonDeviceInfoCallback)(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode, jsonDeviceInfo*,
                                      void*);
typedef S32 (*jsonDbItemArrayCallback)(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode, jsonDbItemArray*,
                                       void*);
typedef S32 (*jsonSoftwareUpdateCallback)(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode, S32, void*);
typedef S32 (*jsonAuthChallengeCallback)(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode, S32, U64,
                                         void*);
typedef void* jsonGenericCallback;

typedef union {
    jsonResultCallback pfResult;
    jsonDeviceInfoCallback pfDeviceInfo;
    jsonDbItemArrayCallback pfDbItemArray;
    jsonSoftwareUpdateCallback pfSoftwareUpdate;
    jsonAuthChallengeCallback pfAuthChallenge;
    jsonGenericCallback pfGeneric;
} jsonCallbackUnion;

typedef struct {
    BD_ADDR_t bdAddress;
    S32 eHeaderMask;  // jsonHeaderMask bits
    U32 u32ApiVer;
    U32 u32MsgId;
    jsonMsgType eMsgType;
    jsonMethod eMethod;
    jsonResultCode eResult;
    jsonParams sParams;
    jsonCallbackUnion pfCallback;
    void* pParam;
} jsonMessage;

typedef struct {
    BD_ADDR_t bdAddress;  // all zero: free
    U32 u32MsgId;
    jsonMethod eMethod;
    jsonCallbackUnion pfCallback;
    void* pParam;
    U32 u32TimeoutTicks;  // 0: no longer times out
} jsonCallbackEntry;

typedef struct {
    BD_ADDR_t bdAddress;  // all zero: free
    U32 u32MsgId;
    jsonMethod eMethod;
} jsonNotificationEntry;

typedef struct {
    jsonDeviceInfo sDeviceInfo;
    U32 u32NotifyMask;
} jsonDeviceInfoEntry;

typedef int (*jsonTxMessageCallback)(jsonMessage*, void*);
typedef S32 (*jsonMethodFunc)(jsonMessage*);

// ---- vocabulary ----
const char* U_BLUETOOTH_JSON_pcMsgTypeName(int eMsgType);  // none outside the table
const char* U_BLUETOOTH_JSON_pcMethodName(int eMethod);
const char* U_BLUETOOTH_JSON_pcResultName(int eResult);
const char* U_BLUETOOTH_JSON_pcDeviceIdName(int eDeviceId);
const char* U_BLUETOOTH_JSON_pcDepthPresetName(int eDepthPreset);
// The expected masks; -1 outside the tables (the parameter mask also for no such message).
S32 U_BLUETOOTH_JSON_nExpectedHeaderMask(jsonMsgType eMsgType);
S32 U_BLUETOOTH_JSON_nExpectedParamMask(jsonMethod eMethod, jsonMsgType eMsgType);
jsonDbItemGroup U_BLUETOOTH_JSON_eGetValidDbItemGroup(FOURCHARID fcid);
// Row i of the 59 keys that may travel; false past the end.
BOOLEAN U_BLUETOOTH_JSON_bGetValidDbItem(int i, jsonValidDbItemEntry* pEntry);
void U_BLUETOOTH_JSON_vInitJsonMessage(jsonMessage* pMessage);

// ---- codec ----
BOOLEAN U_BLUETOOTH_JSON_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
// 0 accepted; -1 refused, and a NAK has gone to the sender. pu8Data is zero-ended.
int U_BLUETOOTH_JSON_nParseMessage(BD_ADDR_t* pSrcAddress, const U8* pu8Data, int nDataSize, jsonMessage* pMessage);
// The length written (a zero byte follows); -1 when the text and its zero do not fit or no stream
// opens; 0 without a writer.
int U_BLUETOOTH_JSON_nComposeMessage(jsonMessage* pMessage, U8* pu8Buffer, int nBufferSize);
// A record from the general heap; after pParam come (parameter bit, value) pairs ended by the bit
// 0: "enable" and "connected" an int, "authData" a U64, "address" a BD_ADDR_t by value, "name"
// and "serial" a const char*, "dbItemArray" a const jsonDbItemArray*, any other bit a 32-bit value.
jsonMessage* U_BLUETOOTH_JSON_pPopulateMessage(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                               jsonMethod eMethod, jsonResultCode eResult,
                                               jsonGenericCallback pfCallback, void* pParam, ...);
int U_BLUETOOTH_JSON_nParseMacAddress(const char* pcText, BD_ADDR_t* pAddress);
const char* U_BLUETOOTH_JSON_pcComposeMacAddress(const BD_ADDR_t* pAddress);
int U_BLUETOOTH_JSON_nSendNak(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod);

// ---- dispatch and pending requests ----
int U_BLUETOOTH_JSON_nSetTxMessageCallback(jsonTxMessageCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nTxMessageCallbackNotSet(jsonMessage* pMessage, void* pParam);
// Hands the record to the hook, records a command's request and releases the record.
int U_BLUETOOTH_JSON_nSendMessage(jsonMessage* pMessage, const char* pcSender = "U_BLUETOOTH_JSON_nSendMessage");
int U_BLUETOOTH_JSON_nExecuteMessage(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nAddMessageCallback(jsonMessage* pMessage);
jsonCallbackEntry* U_BLUETOOTH_JSON_pLookupMessageCallback(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod);
int U_BLUETOOTH_JSON_nRemoveMessageCallback(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod);
// A copy of pending request i (0 to 31).
jsonCallbackEntry U_BLUETOOTH_JSON_sGetMessageCallback(int i);
int U_BLUETOOTH_JSON_nSetResponseCallback(jsonMessage* pMessage, int nHandler, const char* pcHandler);
int T_BLUETOOTH_JSON_nExecuteCallback(jsonMessage* pResponse);
S32 U_BLUETOOTH_JSON_nHandleResponse(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleError(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleNak(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nHandleMessageTimeout(void);
void U_BLUETOOTH_JSON_vTimerTick(void);

// ---- device table ----
jsonDeviceId U_BLUETOOTH_JSON_eGetDeviceId(const BD_ADDR_t* pBdAddress);
int U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceId eDeviceId, jsonDeviceInfo* pDeviceInfo);
int U_BLUETOOTH_JSON_nGetDeviceInfoByAddress(BD_ADDR_t* pBdAddress, jsonDeviceInfo* pDeviceInfo);
int U_BLUETOOTH_JSON_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray);
// A copy of slot i (0 to 10) with its notify mask.
jsonDeviceInfoEntry U_BLUETOOTH_JSON_sGetDeviceInfoEntry(int i);
int U_BLUETOOTH_JSON_nClearDeviceInfo(void);
int U_BLUETOOTH_JSON_nClearOtherDeviceInfo(void);
int U_BLUETOOTH_JSON_nDeleteOtherClientDeviceInfo(void);
int U_BLUETOOTH_JSON_nDeleteDeviceInfo(jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nClearDeviceInfoEntry(jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nSetDeviceInfo(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId, const char* pcName,
                                    const char* pcSerial, int nVersion, BOOLEAN bConnected,
                                    jsonDeviceId eSrcDeviceId, jsonDeviceId eLocalDeviceId);
int U_BLUETOOTH_JSON_nSetNewDeviceInfo(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nUpdateDeviceId(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId);
int U_BLUETOOTH_JSON_nSetDeviceConnected(BD_ADDR_t* pBdAddress, BOOLEAN bConnected);
void U_BLUETOOTH_JSON_vConnect(BD_ADDR_t* pBdAddress);
void U_BLUETOOTH_JSON_vDisconnect(BD_ADDR_t* pBdAddress);
int U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification(BD_ADDR_t* pBdDestAddress, U32 u32MsgId,
                                                           BOOLEAN bNotification);
int U_BLUETOOTH_JSON_nAddNotificationEntry(jsonMessage* pMessage);
int U_BLUETOOTH_JSON_nRemoveNotificationEntry(BD_ADDR_t* pBdAddress, jsonMethod eMethod);
jsonNotificationEntry U_BLUETOOTH_JSON_sGetNotificationEntry(int i);
int U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(BD_ADDR_t* pBdDestAddress, BOOLEAN bEnable,
                                              jsonDeviceInfoCallback pfCallback, void* pParam);
S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify(jsonMessage* pMessage);

// ---- commands and data items ----
int U_BLUETOOTH_JSON_nNotifyDbItemsCommand(BD_ADDR_t* pBdDestAddress, BOOLEAN bEnable,
                                           jsonDbItemArrayCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSetDbItemCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, FOURCHARID fcid,
                                       U32 u32Value, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSetWaterZeroCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                          jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nAutoUpCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, jsonResultCallback pfCallback,
                                    void* pParam);
int U_BLUETOOTH_JSON_nManualUpCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bPress,
                                      jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nManualDownCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bPress,
                                        jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nCycleModeCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bEnable,
                                       jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nBottomTrackingCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bEnable,
                                            jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nPowerOffCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                      jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nRestoreDefaultsCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                             jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSoftwareUpdateCommand(BD_ADDR_t* pBdDestAddress, int nVersion, int nNumBytes,
                                            jsonSoftwareUpdateCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nForgetPairingCommand(BD_ADDR_t* pBdDestAddress, BD_ADDR_t* pBdAddressToForget,
                                           jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nGoToDepthPresetCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                             jsonDepthPreset eDepthPreset, jsonResultCallback pfCallback,
                                             void* pParam);
int U_BLUETOOTH_JSON_nInlineTestModeCommand(BD_ADDR_t* pBdDestAddress, jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nIdentifyDownriggerCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                                jsonResultCallback pfCallback, void* pParam);
int U_BLUETOOTH_JSON_nSoftwareUpdateProgress(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonResultCode eResult,
                                             int nNumBytes);

S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleSetDbItemCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleSetWaterZeroCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleAutoUpCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleManualUpCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleManualDownCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleCycleModeCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleBottomTrackingCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandlePowerOffCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleRestoreDefaultsCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleAuthChallengeCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleForgetPairingCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleGoToDepthPresetCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleInlineTestModeCommand(jsonMessage* pMessage);
S32 U_BLUETOOTH_JSON_nHandleIdentifyDownriggerCommand(jsonMessage* pMessage);

void U_BLUETOOTH_JSON_vUpdateDatabaseItemArray(BD_ADDR_t* pBdSrcAddress, jsonDbItemArray* pArray);
void U_BLUETOOTH_JSON_vUpdateDatabaseItemEx(BD_ADDR_t* pBdSrcAddress, jsonDbItem* pDbItem);
// The cached value of a key (for downrigger 1 to 4 in the per-downrigger groups); false when the
// key has no entry there.
BOOLEAN U_BLUETOOTH_JSON_bGetCachedDbItem(jsonDbItemGroup eGroup, jsonDeviceId eDeviceId, FOURCHARID fcid,
                                          U32* pu32Value);

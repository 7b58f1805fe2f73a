/*
 * Declares the types and calls by which a host drives the link: it calls nInit, sets the
 * callbacks, passes link events and received bytes to vHandleEvent, and calls vHandleTimer
 * regularly. Events raised by the module come back through the event callback and have to be fed
 * to vHandleEvent for the state to advance. The enumerator values are part of the contract, since
 * the implementation compares states and modes by numeric range.
 */
#pragma once
// The unit as control head of a downrigger network: pairing with the network's master, the link's
// state machine, the received byte stream, commands with their preconditions, held manual keys,
// and the map between the master's data items and the unit's settings keys.
//
// Its entry points run in the host task that owns the Bluetooth transport; the connection query,
// the label look-up and the key map may be called from any task (the sonar history).

#include "accessory/u_bluetooth_json.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"

// The order carries meaning: 3 to 5 are the pairing steps, from 6 on a master is stored, from 8 on
// the link is up, and from 9 on commands may go out. Client sits at 2, below these ranges, and
// needs a test of its own wherever commands are allowed.
typedef enum : S32 {
    PlendorControlStateUninitialized = 0,
    PlendorControlStateUnpaired = 1,
    PlendorControlStateClient = 2,
    PlendorControlStatePairingScanning = 3,
    PlendorControlStatePairingFound = 4,
    PlendorControlStatePairingConnecting = 5,
    PlendorControlStatePairedDisconnected = 6,
    PlendorControlStateConnecting = 7,
    PlendorControlStateConnected = 8,
    PlendorControlStateAuthorized = 9,
    PlendorControlStateSoftwareUpdate = 10,
    PlendorControlStateSoftwareUpdateSuccess = 11,
    PlendorControlStateSoftwareUpdateFailure = 12,
} PlendorControlState;

// Some of these report what the link did, others are requests raised by the module itself. Each is
// accepted only in certain states; elsewhere it is logged and ignored. The values also travel
// inside callback context pointers, where 0 reads as "no event".
typedef enum : S32 {
    PlendorEventInitUnpaired = 0,
    PlendorEventInitPaired = 1,
    PlendorEventConnectAsClient = 2,
    PlendorEventConnectAsClientFailed = 3,
    PlendorEventDisconnectAsClient = 4,
    PlendorEventDisconnectAsClientFailed = 5,
    PlendorEventStartScan = 6,
    PlendorEventScanError = 7,
    PlendorEventScanStopped = 8,
    PlendorEventScanFound = 9,
    PlendorEventConnectToMaster = 10,
    PlendorEventConnectionFailed = 11,
    PlendorEventConnected = 12,
    PlendorEventAuthorized = 13,
    PlendorEventData = 14,
    PlendorEventDisconnected = 15,
    PlendorEventForgotten = 16,
    PlendorEventManualUpDown = 17,
    PlendorEventCycleMode = 18,
    PlendorEventBottomTracking = 19,
    PlendorEventOpMode = 20,
    PlendorEventDeviceInfo = 21,
    PlendorEventLabelChanged = 22,
    PlendorEventSoftwareUpdate = 23,
    PlendorEventSoftwareUpdateSuccess = 24,
    PlendorEventSoftwareUpdateFailure = 25,
} PlendorEvent;

// Related modes are kept next to each other because the queries test ranges: 7 to 9 for cycling,
// 10 to 12 for bottom tracking, 4 to 14 for active. A new mode put in between would silently join
// a range.
typedef enum : S32 {
    PlendorOpModeNone = 0,
    PlendorOpModeHome = 1,
    PlendorOpModeDeployed = 2,
    PlendorOpModeShortStop = 3,
    PlendorOpModeManualUp = 4,
    PlendorOpModeManualDown = 5,
    PlendorOpModeAutoUp = 6,
    PlendorOpModeCycleUp = 7,
    PlendorOpModeCyclePause = 8,
    PlendorOpModeCycleDown = 9,
    PlendorOpModeBottomTrackingUp = 10,
    PlendorOpModeBottomTrackingDown = 11,
    PlendorOpModeBottomTrackingStay = 12,
    PlendorOpModePresetDepthUp = 13,
    PlendorOpModePresetDepthDown = 14,
} PlendorOpMode;

// The character codes of the digits 0 to 4.
typedef enum : S32 {
    // Labels are characters and not device ids: label '2' is 50, while the table index for id 2 is
    // 1. Convert with eGetDeviceIdFromLabel before using one as an id.
    PlendorDeviceLabel_All = 48,
    PlendorDeviceLabel_1 = 49,
    PlendorDeviceLabel_2 = 50,
    PlendorDeviceLabel_3 = 51,
    PlendorDeviceLabel_4 = 52,
} PlendorDeviceLabel;

typedef enum : S32 {
    PlendorDbTypeMasterStatus = 0,
    PlendorDbTypeClientStatus = 1,
    PlendorDbTypeMasterSetting = 2,
    PlendorDbTypeClientSetting = 3,
    PlendorDbTypeGlobalSetting = 4,
    PlendorDbTypeControllerDisabledSetting = 5,
} PlendorDbType;

// One row ties a single item key on the master's side to an array of four keys on this unit,
// together with the kind of item and its data type.
typedef struct {
    FOURCHARID fcidPlendor;
    FOURCHARID fcidControlHead[4];
    PlendorDbType ePlendorDbType;
    DATA_TYPE eDataType;
} PlendorDatabaseItemMap;

typedef struct {
    BD_ADDR_t bdAddress;
} PlendorEventScanFoundParams;

// The bytes are copied into the receive buffer before vHandleEvent returns, so the caller may
// reuse its own. A null pointer or a negative size is ignored.
typedef struct {
    const U8* pcData;
    int nSize;
} PlendorEventDataParams;

// The event decides which member is read: ScanFound takes pScanFoundParams and Data takes
// pDataParams. Nothing in the union records which one was set, so event and member must match.
typedef union {
    PlendorEventScanFoundParams* pScanFoundParams;
    PlendorEventDataParams* pDataParams;
    void* pVoidParams;
} PlendorEventParams;

// A position given as row and column. It is passed by pointer to fcidGetNextNetworkDatabaseItem,
// so the caller owns it between calls.
typedef struct {
    int nRow;
    int nColumn;
} NetworkDbItemState;

// The parameters are null for every event that the module raises itself.
typedef void (*PlendorEventCallback)(PlendorEvent, PlendorEventParams*);
// Stands in for the radio link in client state. Its result goes back to the command's caller
// unchanged; the last argument is the press or enable flag, and FALSE for commands without one.
typedef int (*PlendorNetworkingCommandCallback)(jsonMethod, jsonDeviceId, jsonDepthPreset, BOOLEAN);
typedef int (*PlendorNetworkingDeviceInfoCallback)(jsonDeviceInfo*);
// Receives the buffer, the buffer's size, the byte count from the message and the result code, in
// that order.
typedef BOOLEAN (*PlendorSoftwareUpdateCallback)(U8*, U32, U32, jsonResultCode);
// Where the composed text of every message goes: the Bluetooth link to the peer.
typedef void (*PlendorLinkTransmitCallback)(const BD_ADDR_t* pBdDestAddress, const U8* pu8Text, int nSize);

// Size of the receive, scratch and transmit buffers alike. The receive and scratch buffers have to
// stay equal, because unread bytes are moved through the second one.
constexpr int PLENDOR_BUFFER_SIZE = 4096;
constexpr int PLENDOR_SW_UPDATE_BUFFER_SIZE = 512;
// One more than the highest row index that bGetMapRow accepts.
constexpr int PLENDOR_MAP_ROWS = 45;

// ---- initialisation and requests ----
int U_PLENDOR_CONTROL_PROFILE_nInit(BD_ADDR_t* pBdAddress, const char* pcDeviceName, const char* pcSerialNumber,
                                    int nSoftwareVersion, PlendorEventCallback pfCallback);
void U_PLENDOR_CONTROL_PROFILE_vSetNetworkingCallbacks(PlendorNetworkingCommandCallback pfCommandCallback,
                                                       PlendorNetworkingDeviceInfoCallback pfDeviceInfoCallback);
// May be left unset; outgoing messages are then composed but handed to nobody.
void U_PLENDOR_CONTROL_PROFILE_vSetLinkTransmitCallback(PlendorLinkTransmitCallback pfCallback);
int U_PLENDOR_CONTROL_PROFILE_nSetDeviceInfo(jsonDeviceInfo* pDeviceInfo);
int U_PLENDOR_CONTROL_PROFILE_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray);
void U_PLENDOR_CONTROL_PROFILE_vScan(void);
void U_PLENDOR_CONTROL_PROFILE_vConnect(void);
void U_PLENDOR_CONTROL_PROFILE_vConnectNetworkClient(void);
void U_PLENDOR_CONTROL_PROFILE_vDisconnectNetworkClient(void);
void U_PLENDOR_CONTROL_PROFILE_vForgetMaster(void);
void U_PLENDOR_CONTROL_PROFILE_vDisconnect(void);
void U_PLENDOR_CONTROL_PROFILE_vRegisterForNotifications(void);
// The one place where the state changes after start-up. pParams may be null for events that carry
// no data.
void U_PLENDOR_CONTROL_PROFILE_vHandleEvent(PlendorEvent eEvent, PlendorEventParams* pParams);
// Call it periodically even without a link: besides repeating held keys it drives the JSON layer's
// own timer.
void U_PLENDOR_CONTROL_PROFILE_vHandleTimer(void);
void U_PLENDOR_CONTROL_PROFILE_vStopManualUpDown(void);

// ---- queries ----
PlendorControlState U_PLENDOR_CONTROL_PROFILE_eGetControlState(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bUninitialized(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bUnpaired(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bClientMode(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bPairingScanning(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bPairingFound(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bPairingConnecting(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bPairing(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bPaired(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bConnecting(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bConnected(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bAuthorized(void);
// True in client state and from Authorized on, the two situations in which a command has a route
// to the downriggers.
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bReadyForCommand(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bUpdatingSoftware(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bSoftwareUpdateSuccess(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bSoftwareUpdateFailure(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bSoftwareUpdateComplete(void);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualUp(jsonDeviceId eDeviceId);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualDown(jsonDeviceId eDeviceId);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bActive(jsonDeviceId eDeviceId);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bCycleMode(jsonDeviceId eDeviceId);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bBottomTracking(jsonDeviceId eDeviceId);
// Tells whether this unit is holding the key, whereas bManualUp tells what the downrigger last
// reported. The two can differ for a while after a press.
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualUpHeld(jsonDeviceId eDeviceId);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bManualDownHeld(jsonDeviceId eDeviceId);
// Any task may call.
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(jsonDeviceId eDeviceId);
U32 U_PLENDOR_CONTROL_PROFILE_u32GetControllerVersion(void);
int U_PLENDOR_CONTROL_PROFILE_nGetBdAddress(BD_ADDR_t* pBdAddress);
// The same address as nGetBdAddress gives, packed into the low 48 bits; 0 when no master is known.
U64 U_PLENDOR_CONTROL_PROFILE_u64GetAdress(void);

// ---- commands: 0 sent, -1 refused ----
int U_PLENDOR_CONTROL_PROFILE_nSetWaterZeroCommand(jsonDeviceId eDeviceId);
int U_PLENDOR_CONTROL_PROFILE_nAutoUpCommand(jsonDeviceId eDeviceId);
int U_PLENDOR_CONTROL_PROFILE_nManualUpCommand(jsonDeviceId eDeviceId, BOOLEAN bPress);
int U_PLENDOR_CONTROL_PROFILE_nManualDownCommand(jsonDeviceId eDeviceId, BOOLEAN bPress);
// Also returns -1 when the downrigger already reports the requested condition, so a refusal does
// not always mean a missing link.
int U_PLENDOR_CONTROL_PROFILE_nCycleModeCommand(jsonDeviceId eDeviceId, BOOLEAN bEnable);
int U_PLENDOR_CONTROL_PROFILE_nBottomTrackingCommand(jsonDeviceId eDeviceId, BOOLEAN bEnable);
int U_PLENDOR_CONTROL_PROFILE_nPowerOffCommand(jsonDeviceId eDeviceId);
int U_PLENDOR_CONTROL_PROFILE_nRestoreDefaultsCommand(jsonDeviceId eDeviceId);
int U_PLENDOR_CONTROL_PROFILE_nForgetPairingCommand(jsonDeviceId eDeviceId);
int U_PLENDOR_CONTROL_PROFILE_nGoToDepthPresetCommand(jsonDeviceId eDeviceId, jsonDepthPreset eDepthPreset);
int U_PLENDOR_CONTROL_PROFILE_nIdentifyDownriggerCommand(jsonDeviceId eDeviceId);
// Works over the direct link only. pfCallback may be null, and the state events are raised all the
// same.
int U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCommand(int nVersion, int nNumBytes,
                                                     PlendorSoftwareUpdateCallback pfCallback);

// ---- protocol callbacks ----
int U_PLENDOR_CONTROL_PROFILE_nTxMessageCallback(jsonMessage* pMessage, void* pParam);
// pParam is not an address to follow: it is null or holds a PlendorEvent number.
S32 U_PLENDOR_CONTROL_PROFILE_nResultCallback(BD_ADDR_t* pBdSrcAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                              jsonMethod eMethod, jsonResultCode eResult, void* pParam);
S32 U_PLENDOR_CONTROL_PROFILE_nSoftwareUpdateCallback(BD_ADDR_t* pBdSrcAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                                      jsonMethod eMethod, jsonResultCode eResult, S32 nNumBytes,
                                                      void* pParam);
S32 U_PLENDOR_CONTROL_PROFILE_nDeviceInfoCallback(BD_ADDR_t* pBdSrcAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                                  jsonMethod eMethod, jsonResultCode eResult,
                                                  jsonDeviceInfo* pDeviceInfo, void* pParam);
S32 U_PLENDOR_CONTROL_PROFILE_nDbItemsCallback(BD_ADDR_t* pBdSrcAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                               jsonMethod eMethod, jsonResultCode eResult,
                                               jsonDbItemArray* pDbItemArray, void* pParam);

// ---- data-item map ----
// Row i of the map (0 to 44); false past the end.
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bGetMapRow(int i, PlendorDatabaseItemMap* pRow);
// Called by nInit before it raises the Init event.
void U_PLENDOR_CONTROL_PROFILE_vInitDatabaseItems(void);
// Any task may call these two.
FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidPlendor, jsonDeviceId eDeviceId);
jsonDeviceId U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel eDeviceLabel);
FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceId eDeviceId);
void U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FOURCHARID fcid, U32 u32Value);
void U_PLENDOR_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(MBOX mbox, BOOLEAN bNetworkMaster, BOOLEAN bRegister);
FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(NetworkDbItemState* pState);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(MBOX mbox, BOOLEAN bNetworkMaster, FOURCHARID fcid,
                                                             U32 u32Value);
BOOLEAN U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(BOOLEAN bNetworkMaster, FOURCHARID fcid);

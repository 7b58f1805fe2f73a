/*
 * Defines the data that the anchor protocol's code passes around: one message record for commands,
 * responses, notifications and naks, and the callbacks that receive its values. Two masks go with
 * the record, one for the header fields and one for the parameters, because a zeroed field cannot
 * be told from a real 0. Callback pointers are held as void* in the message and in the pending
 * entry; the entry's callback type tells which signature to cast back to. Most enumerations use -1
 * for unknown, so zero-filling a record does not make its values unknown.
 */
#pragma once
// Types of the anchor protocol, API version 2: message types, methods, results, parameters with
// their bits, the enumerations whose names travel as text, and the message record.

#include "accessory/bd_addr.h"
#include "runtime/types.h"


// A peer link; the zero address with channel 0 means no peer.
typedef struct {
    BD_ADDR_t addr;
    S32 nChannel;
} vantleAddress;

// One bit for each header field, then the sets that belong to the message types. Common 15 is
// 1+2+4+8 (version, id, type, method); Cmd 47 adds Input 32, Rsp 95 adds Result 16 and Output 64,
// Notification 143 adds Notify 128. Nak equals Common, so a nak is recognised by its message type
// and not by its mask. The sums are written as plain numbers and must be changed by hand if a bit
// moves.
typedef enum {
    vantleHeaderMaskUnknown = 0,
    vantleHeaderMaskApiVer = 0x01,
    vantleHeaderMaskId = 0x02,
    vantleHeaderMaskType = 0x04,
    vantleHeaderMaskMethod = 0x08,
    vantleHeaderMaskResult = 0x10,
    vantleHeaderMaskInput = 0x20,
    vantleHeaderMaskOutput = 0x40,
    vantleHeaderMaskNotify = 0x80,
    vantleHeaderMaskCommon = 15,
    vantleHeaderMaskCmd = 47,
    vantleHeaderMaskRsp = 95,
    vantleHeaderMaskNotification = 143,
    vantleHeaderMaskNak = 15,
} vantleHeaderMask;

// Valid types run from 0 to vantleMsgCount - 1. A zeroed message reads as a command, so set
// vantleMsgUnknown explicitly where the type is not known yet.
typedef enum {
    vantleMsgUnknown = -1,
    vantleMsgCmd = 0,
    vantleMsgRsp = 1,
    vantleMsgNotify = 2,
    vantleMsgNak = 3,
    vantleMsgCount = 4,
} vantleMsgType;

// Valid methods run from 0 to 61. The values are explicit, so a new method also needs
// vantleMethodCount raised by hand. Many settings come as Set, Get, Notify in a row (anchor speed
// 28, 29, 30), but do not calculate one from another: depth has only Get and Notify, and the
// method after vantleMethodDeployVantle is vantleMethodRetractVantle.
typedef enum {
    vantleMethodUnknown = -1,
    vantleMethodSetVantleMode = 0,
    vantleMethodGetVantleMode = 1,
    vantleMethodNotifyVantleMode = 2,
    vantleMethodDeployVantle = 3,
    vantleMethodRetractVantle = 4,
    vantleMethodPauseVantle = 5,
    vantleMethodGetVantleState = 6,
    vantleMethodNotifyVantleState = 7,
    vantleMethodGetVantleDepth = 8,
    vantleMethodNotifyVantleDepth = 9,
    vantleMethodSetVantleLeds = 10,
    vantleMethodGetVantleLeds = 11,
    vantleMethodNotifyVantleLeds = 12,
    vantleMethodCycleVantleLeds = 13,
    vantleMethodSetAccessoryPower = 14,
    vantleMethodGetAccessoryPower = 15,
    vantleMethodNotifyAccessoryPower = 16,
    vantleMethodPairingEvent = 17,
    vantleMethodSetVantleDesignation = 18,
    vantleMethodReverseVantleDesignation = 19,
    vantleMethodSetManualMode = 20,
    vantleMethodForgetDevice = 21,
    vantleMethodGetDeviceInfo = 22,
    vantleMethodStartSwUpdate = 23,
    vantleMethodQueryPort = 24,
    vantleMethodDisconnectPort = 25,
    vantleMethodAuthChallenge = 26,
    vantleMethodConnectToFactoryTest = 27,
    vantleMethodSetAnchorSpeed = 28,
    vantleMethodGetAnchorSpeed = 29,
    vantleMethodNotifyAnchorSpeed = 30,
    vantleMethodSetMediumSpeed = 31,
    vantleMethodGetMediumSpeed = 32,
    vantleMethodNotifyMediumSpeed = 33,
    vantleMethodSetLowSpeed = 34,
    vantleMethodGetLowSpeed = 35,
    vantleMethodNotifyLowSpeed = 36,
    vantleMethodSetHighSpeed = 37,
    vantleMethodGetHighSpeed = 38,
    vantleMethodNotifyHighSpeed = 39,
    vantleMethodSetDeploySensitivity = 40,
    vantleMethodGetDeploySensitivity = 41,
    vantleMethodNotifyDeploySensitivity = 42,
    vantleMethodSetDeploySensitivityRight = 43,
    vantleMethodGetDeploySensitivityRight = 44,
    vantleMethodNotifyDeploySensitivityRight = 45,
    vantleMethodSetStowSensitivity = 46,
    vantleMethodGetStowSensitivity = 47,
    vantleMethodNotifyStowSensitivity = 48,
    vantleMethodSetStowSensitivityRight = 49,
    vantleMethodGetStowSensitivityRight = 50,
    vantleMethodNotifyStowSensitivityRight = 51,
    vantleMethodSetActiveAnchoring = 52,
    vantleMethodGetActiveAnchoring = 53,
    vantleMethodNotifyActiveAnchoring = 54,
    vantleMethodGetLogCount = 55,
    vantleMethodReadLog = 56,
    vantleMethodEraseLogs = 57,
    vantleMethodSetDatabaseItem = 58,
    vantleMethodGetDatabaseItem = 59,
    vantleMethodNotifyDatabaseItem = 60,
    vantleMethodResetFactoryDefaults = 61,
    vantleMethodCount = 62,
} vantleMethod;

// 0 is success, but nonzero does not by itself mean an error: vantleResultNoMoreDevices,
// vantleResultUpdateComplete and vantleResultTransferComplete are named as ends of a sequence.
// Compare with the named codes instead of testing for nonzero.
typedef enum {
    vantleResultUnknown = -1,
    vantleResultSuccess = 0,
    vantleResultNoMoreDevices = 1,
    vantleResultUpdateComplete = 2,
    vantleResultFailure = 3,
    vantleResultInvalidHeader = 4,
    vantleResultInvalidMethod = 5,
    vantleResultInvalidParameter = 6,
    vantleResultTimeout = 7,
    vantleResultTransferComplete = 8,
    vantleResultBusy = 9,
    vantleResultCount = 10,
} vantleResultCode;

// The bits of the parameters a message carries.
typedef U64 vantleParamMask;
// The fixed U64 base and the 1ull shifts are needed because the bits run up to 40: a 32-bit 1
// could not be shifted that far. Combining enumerators with | gives a U64, which goes into a
// vantleParamMask without a cast. Storing such a mask in a U32 would drop every bit from
// vantleParamFcid upwards.
enum : U64 {
    vantleParamEnable = 1ull << 0,
    vantleParamLeftDepth = 1ull << 1,
    vantleParamRightDepth = 1ull << 2,
    vantleParamAccessoryPower = 1ull << 3,
    vantleParamLeftAccessoryPower = 1ull << 4,
    vantleParamRightAccessoryPower = 1ull << 5,
    vantleParamMode = 1ull << 6,
    vantleParamTarget = 1ull << 7,
    vantleParamDesignation = 1ull << 8,
    vantleParamLeftState = 1ull << 9,
    vantleParamRightState = 1ull << 10,
    vantleParamLedType = 1ull << 11,
    vantleParamLedIntensity = 1ull << 12,
    vantleParamPanelIntensity = 1ull << 13,
    vantleParamMacAddress = 1ull << 14,
    vantleParamPeerType = 1ull << 15,
    vantleParamDeviceName = 1ull << 16,
    vantleParamVersion = 1ull << 17,
    vantleParamNumBytes = 1ull << 18,
    vantleParamConnected = 1ull << 19,
    vantleParamBattery = 1ull << 20,
    vantleParamSerialNumber = 1ull << 21,
    vantleParamPairingEvent = 1ull << 22,
    vantleParamPort = 1ull << 23,
    vantleParamEncryptionKey = 1ull << 24,
    vantleParamData = 1ull << 25,
    vantleParamSpeed = 1ull << 26,
    vantleParamMediumSpeed = 1ull << 27,
    vantleParamActiveAnchoring = 1ull << 28,
    vantleParamLogCount = 1ull << 29,
    vantleParamLogIndex = 1ull << 30,
    vantleParamTransferData = 1ull << 31,
    vantleParamFcid = 1ull << 32,
    vantleParamValue = 1ull << 33,
    vantleParamHeld = 1ull << 34,
    vantleParamLowSpeed = 1ull << 35,
    vantleParamHighSpeed = 1ull << 36,
    vantleParamDeploySensitivity = 1ull << 37,
    vantleParamStowSensitivity = 1ull << 38,
    vantleParamDeploySensitivityRight = 1ull << 39,
    vantleParamStowSensitivityRight = 1ull << 40,
    // A message type the method does not have.
    vantleParamMaskNone = ~0ull,
};

// Compare with vantlePowerOn: unknown is -1, so a plain truth test would take it for on.
typedef enum { vantlePowerUnknown = -1, vantlePowerOff = 0, vantlePowerOn = 1 } vantlePowerType;
typedef enum {
    vantleModeUnknown = -1,
    vantleModeStandard = 0,
    vantleModeRoughWater = 1,
    vantleModeSoftBottom = 2,
    vantleModeAutoBottom = 3,
    vantleModeCheck = 4,
} vantleModeType;
// Left and right have the same numbers as in vantleDesignationType, but 2 means all here and
// peripheral there. A cast between the two therefore holds only for -1, 0 and 1.
typedef enum {
    vantleTargetUnknown = -1,
    vantleTargetLeft = 0,
    vantleTargetRight = 1,
    vantleTargetAll = 2,
} vantleTargetType;
typedef enum {
    vantleDesignationUnknown = -1,
    vantleDesignationLeft = 0,
    vantleDesignationRight = 1,
    vantleDesignationPeripheral = 2,
} vantleDesignationType;
// A pause while deploying (2) and one while retracting (5) are separate states, so the state alone
// still tells which movement was interrupted. Code that asks whether the anchor is paused has to
// test both.
typedef enum {
    vantleStateUnknown = -1,
    vantleStateHome = 0,
    vantleStateDeploying = 1,
    vantleStatePausedDeploying = 2,
    vantleStateDeployed = 3,
    vantleStateRetracting = 4,
    vantleStatePausedRetracting = 5,
    vantleStateStop = 6,
    vantleStateManual = 7,
    vantleStateNotAvailable = 8,
    vantleStateDeployingBreak = 9,
} vantleStateType;
// Off is a value of the LED type as well as of the intensity; they are separate enumerations with
// separate parameter bits, so one does not set the other.
typedef enum {
    vantleLedUnknown = -1,
    vantleLedOff = 0,
    vantleLedWork = 1,
    vantleLedAccent = 2,
    vantleLedPanel = 3,
} vantleLedType;
typedef enum {
    vantleIntensityUnknown = -1,
    vantleIntensityOff = 0,
    vantleIntensityLow = 1,
    vantleIntensityMedium = 2,
    vantleIntensityHigh = 3,
} vantleIntensityType;
// A level, not a number of speed units: the numeric settings for the levels travel apart from it
// in nLowSpeed, nMediumSpeed and nHighSpeed, each with its own bit.
typedef enum {
    vantleSpeedUnknown = -1,
    vantleSpeedLow = 0,
    vantleSpeedMedium = 1,
    vantleSpeedHigh = 2,
} vantleSpeedType;
// Not a boolean: disabled is 2 and unknown is -1, so only a comparison with
// vantleActiveAnchoringOn tells that it is on.
typedef enum {
    vantleActiveAnchoringUnknown = -1,
    vantleActiveAnchoringOff = 0,
    vantleActiveAnchoringOn = 1,
    vantleActiveAnchoringDisabled = 2,
} vantleActiveAnchoringType;
typedef enum {
    vantlePairingEventUnknown = -1,
    vantlePairingEventEnter = 0,
    vantlePairingEventPairedClassic = 1,
    vantlePairingEventPairedLowEnergy = 2,
    vantlePairingEventTimeout = 3,
} vantlePairingEvent;
// Valid types run from 0 to 11; the count has to follow by hand when one is added.
typedef enum {
    vantlePeerTypeUnknown = -1,
    vantlePeerTypeClassic = 0,
    vantlePeerTypeZorvu = 1,
    vantlePeerTypeBrevan = 2,
    vantlePeerTypeIphone = 3,
    vantlePeerTypeAndroid = 4,
    vantlePeerTypeTorvane = 5,
    vantlePeerTypeRemote = 6,
    vantlePeerTypeFootswitch = 7,
    vantlePeerTypeHandheld = 8,
    vantlePeerTypeVantle = 9,
    vantlePeerTypeFactoryTest = 10,
    vantlePeerTypeQuirra = 11,
    vantlePeerTypeCount = 12,
} vantlePeerType;

// Sizes include the terminating zero: at most 32 characters of name and 16 of serial number. The
// message parameters and vantleDeviceInfo share them, so a string that fits one fits the other.
constexpr int VANTLE_DEVICE_NAME_SIZE = 33;
constexpr int VANTLE_SERIAL_NUMBER_SIZE = 17;

// Values of every method's parameters side by side, not in a union, so several can be present at
// once. A value counts only if its bit is set in eVantleParamMask: nLeftDepth 0 with
// vantleParamLeftDepth set is a depth of 0, without it no depth was given.
typedef struct {
    vantleParamMask eVantleParamMask;
    S32 nLeftDepth, nRightDepth, nNumBytes, nVersion, nBattery, nPort, nKey, nMediumSpeed, nLowSpeed,
        nHighSpeed, nDeploySensitivity, nDeploySensitivityRight, nStowSensitivity, nStowSensitivityRight,
        nLogCount, nLogIndex, nValue;
    U64 u64AuthData;
    vantlePowerType eAccessoryPower, eLeftAccessoryPower, eRightAccessoryPower;
    vantleModeType eMode;
    vantleTargetType eTarget;
    vantleDesignationType eDesignation;
    vantleStateType eLeftState, eRightState;
    vantleLedType eLedType;
    vantleIntensityType eLedIntensity, ePanelIntensity;
    vantleSpeedType eSpeed;
    vantleActiveAnchoringType eActiveAnchoring;
    BD_ADDR_t tBdMacAddress;
    vantlePeerType ePeerType;
    vantlePairingEvent ePairingEvent;
    U32 eNotificationMask;
    char cDeviceName[VANTLE_DEVICE_NAME_SIZE];
    char cSerialNumber[VANTLE_SERIAL_NUMBER_SIZE];
    // Assigning the struct copies this pointer and not the bytes, so two records then name the
    // same block and only one of them may release it.
    U8* pu8TransferData;  // a pool block owned by the message
    S32 nTransferSize;
    BOOLEAN bEnable, bConnected, bHeld;
    FOURCHARID fcid;
} vantleParams;

// eVantleHeaderMask tells which of the header fields below count, as
// sVantleParams.eVantleParamMask does for the parameters. Zeroing the record yields a command with
// method vantleMethodSetVantleMode and result vantleResultSuccess, so neither may be trusted
// without its mask bit.
typedef struct {
    vantleAddress sVantleAddress;  // the source of a message read, the destination of one built
    vantlePeerType eVantlePeerType;
    U32 eVantleHeaderMask;
    U32 u32ApiVer;
    U32 u32MsgId;
    vantleMsgType eMsgType;
    vantleMethod eVantleMethod;
    vantleResultCode eVantleResult;
    vantleParams sVantleParams;
    // Stored without its type: cast it back to the exact callback signature before calling, as a
    // call through another one is undefined.
    void* pfCallback;  // the request's callback and argument; never on the wire
    void* pParam;
} vantleMessage;

// Unlike the enumerations above, unknown is 0 here, so a zeroed variable starts as unknown.
// ANCHOR_TYPE_NUM counts it too and suits the size of an array indexed by type.
typedef enum { ANCHOR_UNKNONW = 0, ANCHOR_VANTLE = 1, ANCHOR_QUIRRA = 2, ANCHOR_TYPE_NUM = 3 } AnchorType;

// Names the signature behind a callback kept as void*, for example vantleCallbackTypeDepth for
// vantleDepthCallback. A wrong type here leads to a call with the wrong arguments, which the
// compiler cannot notice.
typedef enum {
    vantleCallbackTypeUnknown = -1,
    vantleCallbackTypeResult = 0,
    vantleCallbackTypeMode = 1,
    vantleCallbackTypeState = 2,
    vantleCallbackTypeDepth = 3,
    vantleCallbackTypeLeds = 4,
    vantleCallbackTypeAccessoryPower = 5,
    vantleCallbackTypeDeviceInfo = 6,
    vantleCallbackTypeSwUpdate = 7,
    vantleCallbackTypeAuthentication = 8,
    vantleCallbackTypeSpeed = 9,
    vantleCallbackTypeMediumSpeed = 10,
    vantleCallbackTypeLowSpeed = 11,
    vantleCallbackTypeHighSpeed = 12,
    vantleCallbackTypeDeploySensitivity = 13,
    vantleCallbackTypeDeploySensitivityRight = 14,
    vantleCallbackTypeStowSensitivity = 15,
    vantleCallbackTypeStowSensitivityRight = 16,
    vantleCallbackTypeActiveAnchoring = 17,
    vantleCallbackTypeLogCount = 18,
    vantleCallbackTypeReadLog = 19,
    vantleCallbackTypeFcid = 20,
} vantleCallbackType;

// Every callback: the peer, the message id, type, method and result, its values, the user's pParam.
#define VANTLE_CB_HEAD vantleAddress*, U32, vantleMsgType, vantleMethod, vantleResultCode
// The shortest form, with no values between head and pParam. The others insert theirs there:
// vantleDepthCallback takes the five head arguments, two ints and then pParam.
typedef int (*vantleResultCallback)(VANTLE_CB_HEAD, void*);
typedef int (*vantleModeCallback)(VANTLE_CB_HEAD, vantleModeType, void*);
typedef int (*vantleStateCallback)(VANTLE_CB_HEAD, vantleStateType, vantleStateType, void*);
typedef int (*vantleDepthCallback)(VANTLE_CB_HEAD, int, int, void*);
typedef int (*vantleLedsCallback)(VANTLE_CB_HEAD, vantleLedType, vantleIntensityType, vantleIntensityType, void*);
typedef int (*vantleAccessoryPowerCallback)(VANTLE_CB_HEAD, vantlePowerType, vantlePowerType, void*);
typedef int (*vantleDeviceInfoCallback)(VANTLE_CB_HEAD, BD_ADDR_t*, vantlePeerType, char*, char*, int, int, BOOLEAN,
                                        vantleDesignationType, void*);
typedef int (*vantleSwUpdateCallback)(VANTLE_CB_HEAD, int, void*);
typedef int (*vantleAuthenticationCallback)(VANTLE_CB_HEAD, U64, void*);
typedef int (*vantleSpeedCallback)(VANTLE_CB_HEAD, vantleSpeedType, void*);
typedef int (*vantleIntCallback)(VANTLE_CB_HEAD, int, void*);
// All these names are one and the same type, so the compiler accepts a low speed callback where a
// high speed one belongs.
typedef vantleIntCallback vantleMediumSpeedCallback, vantleLowSpeedCallback, vantleHighSpeedCallback,
    vantleDeploySensitivityCallback, vantleDeploySensitivityRightCallback, vantleStowSensitivityCallback,
    vantleStowSensitivityRightCallback, vantleLogCountCallback;
typedef int (*vantleActiveAnchoringCallback)(VANTLE_CB_HEAD, vantleActiveAnchoringType, void*);
typedef int (*vantleReadLogCallback)(VANTLE_CB_HEAD, BD_ADDR_t*, U8*, int, void*);
typedef int (*vantleFcidCallback)(VANTLE_CB_HEAD, FOURCHARID, U32, void*);

// Seven of these members share the type vantleIntCallback; fill the set by member name, since
// swapped positions would compile. Results, device information, software update, authentication,
// logs and fcid have callback types but no member here.
typedef struct {
    vantleModeCallback pfModeCallback;
    vantleStateCallback pfStateCallback;
    vantleDepthCallback pfDepthCallback;
    vantleLedsCallback pfLedsCallback;
    vantleAccessoryPowerCallback pfAccessoryPowerCallback;
    vantleSpeedCallback pfSpeedCallback;
    vantleMediumSpeedCallback pfMediumSpeedCallback;
    vantleLowSpeedCallback pfLowSpeedCallback;
    vantleHighSpeedCallback pfHighSpeedCallback;
    vantleDeploySensitivityCallback pfDeploySensitivityCallback;
    vantleDeploySensitivityRightCallback pfDeploySensitivityRightCallback;
    vantleStowSensitivityCallback pfStowSensitivityCallback;
    vantleStowSensitivityRightCallback pfStowSensitivityRightCallback;
    vantleActiveAnchoringCallback pfActiveAnchoringCallback;
} vantleNotifyCallbackSet;

// The transmit callback: composes the record, sends it to its peer; 0 when it has gone.
typedef int (*vantleControlMsgCallback)(vantleMessage*, void*);

// The device information the unit gives of itself.
typedef struct {
    BD_ADDR_t tBdMacAddress;
    vantlePeerType ePeerType;
    char cDeviceName[VANTLE_DEVICE_NAME_SIZE];
    char cSerialNumber[VANTLE_SERIAL_NUMBER_SIZE];
    // Version 2.15 is held as 2150.
    int nSoftwareVersion;  // version times 1000
    int nBattery;
    BOOLEAN bConnected;
    vantleDesignationType eDesignation;
} vantleDeviceInfo;

// One pending request or subscription.
typedef struct {
    vantleAddress sVantleAddress;
    U32 u32MsgId;
    vantleMethod eVantleMethod;
    vantleCallbackType eCallbackType;
    // eCallbackType says which signature this has; the two must be set together.
    void* pfCallback;
    void* pParam;
    BOOLEAN bOneTimeCallback;
    U32 u32TimeoutTicks;  // 0: no time-out
    FOURCHARID fcid;
} vantleCallbackEntry;

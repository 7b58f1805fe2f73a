#include "accessory/u_bluetooth_anchor.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "accessory/accessory_link.h"
#include "accessory/u_JSON_decoder.h"
#include "accessory/u_JSON_encoder.h"
#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_anchor_private.h"
#include "base/base64.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

void U_BLUETOOTH_ANCHOR_vCopyCut(char* dst, const char* src, size_t size) {
    size_t n = strlen(src);
    if (n >= size) {
        n = size - 1;
        while (n > 0 && ((unsigned char)src[n] & 0xC0) == 0x80) n--;
    }
    memcpy(dst, src, n);
    dst[n] = 0;
}

namespace {

struct NameRow {
    const char* name;
    int value;
};

const NameRow s_vantleHeaderTable[] = {
    {"apiver", 0x01}, {"id", 0x02},    {"type", 0x04},   {"method", 0x08},
    {"result", 0x10}, {"input", 0x20}, {"output", 0x40}, {"notify", 0x80},
};
const NameRow s_vantleMsgTable[] = {
    {"vantleMsgUnknown", -1}, {"vantleMsgCmd", 0}, {"vantleMsgRsp", 1}, {"vantleMsgNotify", 2}, {"vantleMsgNak", 3},
};
const NameRow s_vantleMethodTable[] = {
    {"vantleMethodUnknown", -1},
    {"setVantleMode", 0},
    {"getVantleMode", 1},
    {"notifyVantleMode", 2},
    {"deployVantle", 3},
    {"retractVantle", 4},
    {"pauseVantle", 5},
    {"getVantleState", 6},
    {"notifyVantleState", 7},
    {"getVantleDepth", 8},
    {"notifyVantleDepth", 9},
    {"setVantleLeds", 10},
    {"getVantleLeds", 11},
    {"notifyVantleLeds", 12},
    {"cycleVantleLeds", 13},
    {"setAccessoryPower", 14},
    {"getAccessoryPower", 15},
    {"notifyAccessoryPower", 16},
    {"pairingEvent", 17},
    {"setVantleDesignation", 18},
    {"reverseVantleDesignation", 19},
    {"setManualMode", 20},
    {"forgetDevice", 21},
    {"getDeviceInfo", 22},
    {"startSwUpdate", 23},
    {"queryPort", 24},
    {"disconnectPort", 25},
    {"authChallenge", 26},
    {"connectToFactoryTest", 27},
    {"setAnchorSpeed", 28},
    {"getAnchorSpeed", 29},
    {"notifyAnchorSpeed", 30},
    {"setMediumSpeed", 31},
    {"getMediumSpeed", 32},
    {"notifyMediumSpeed", 33},
    {"setLowSpeed", 34},
    {"getLowSpeed", 35},
    {"notifyLowSpeed", 36},
    {"setHighSpeed", 37},
    {"getHighSpeed", 38},
    {"notifyHighSpeed", 39},
    {"setDeploySensitivity", 40},
    {"getDeploySensitivity", 41},
    {"notifyDeploySensitivity", 42},
    {"setDeploySensitivityRight", 43},
    {"getDeploySensitivityRight", 44},
    {"notifyDeploySensitivityRight", 45},
    {"setStowSensitivity", 46},
    {"getStowSensitivity", 47},
    {"notifyStowSensitivity", 48},
    {"setStowSensitivityRight", 49},
    {"getStowSensitivityRight", 50},
    {"notifyStowSensitivityRight", 51},
    {"setActiveAnchoring", 52},
    {"getActiveAnchoring", 53},
    {"notifyActiveAnchoring", 54},
    {"getLogCount", 55},
    {"readLog", 56},
    {"eraseLogs", 57},
    {"setDatabaseItem", 58},
    {"getDatabaseItem", 59},
    {"notifyDatabaseItem", 60},
    {"resetFactoryDefaults", 61},
};
const NameRow s_vantleResultCodeTable[] = {
    {"vantleResultUnknown", -1},          {"vantleResultSuccess", 0},       {"vantleResultNoMoreDevices", 1},
    {"vantleResultUpdateComplete", 2},    {"vantleResultFailure", 3},       {"vantleResultInvalidHeader", 4},
    {"vantleResultInvalidMethod", 5},     {"vantleResultInvalidParameter", 6}, {"vantleResultTimeout", 7},
    {"vantleResultTransferComplete", 8}, {"vantleResultBusy", 9},
};
const NameRow s_vantlePowerTable[] = {{"vantlePowerUnknown", -1}, {"vantlePowerOff", 0}, {"vantlePowerOn", 1}};
const NameRow s_vantleModeTable[] = {
    {"vantleModeUnknown", -1},  {"vantleModeStandard", 0},   {"vantleModeRoughWater", 1},
    {"vantleModeSoftBottom", 2}, {"vantleModeAutoBottom", 3}, {"vantleModeCheck", 4},
};
const NameRow s_vantleTargetTable[] = {
    {"vantleTargetUnknown", -1}, {"vantleTargetLeft", 0}, {"vantleTargetRight", 1}, {"vantleTargetAll", 2}};
const NameRow s_vantleDesignationTable[] = {
    {"vantleDesignationUnknown", -1},
    {"vantleDesignationLeft", 0},
    {"vantleDesignationRight", 1},
    {"vantleDesignationPeripheral", 2},
};
const NameRow s_vantleStateTable[] = {
    {"vantleStateUnknown", -1},       {"vantleStateHome", 0},         {"vantleStateDeploying", 1},
    {"vantleStatePausedDeploying", 2}, {"vantleStateDeployed", 3},     {"vantleStateRetracting", 4},
    {"vantleStatePausedRetracting", 5}, {"vantleStateStop", 6},        {"vantleStateManual", 7},
    {"vantleStateNotAvailable", 8},    {"vantleStateDeployingBreak", 9},
};
const NameRow s_vantleLedTable[] = {
    {"vantleLedUnknown", -1}, {"vantleLedOff", 0}, {"vantleLedWork", 1}, {"vantleLedAccent", 2}, {"vantleLedPanel", 3},
};
const NameRow s_vantleIntensityTable[] = {
    {"vantleIntensityUnknown", -1}, {"vantleIntensityOff", 0},  {"vantleIntensityLow", 1},
    {"vantleIntensityMedium", 2},   {"vantleIntensityHigh", 3},
};
const NameRow s_vantleSpeedTable[] = {
    {"vantleSpeedUnknown", -1}, {"vantleSpeedLow", 0}, {"vantleSpeedMedium", 1}, {"vantleSpeedHigh", 2}};
const NameRow s_vantleActiveAnchoringTable[] = {
    {"vantleActiveAnchoringUnknown", -1},
    {"vantleActiveAnchoringOff", 0},
    {"vantleActiveAnchoringOn", 1},
    {"vantleActiveAnchoringDisabled", 2},
};
const NameRow s_vantlePairingEventTable[] = {
    {"vantlePairingEventUnknown", -1},       {"vantlePairingEventEnter", 0},
    {"vantlePairingEventPairedClassic", 1},  {"vantlePairingEventPairedLowEnergy", 2},
    {"vantlePairingEventTimeout", 3},
};
const NameRow s_vantlePeerTypeTable[] = {
    {"vantlePeerTypeUnknown", -1},   {"vantlePeerTypeClassic", 0},   {"vantlePeerTypeZorvu", 1},
    {"vantlePeerTypeBrevan", 2},     {"vantlePeerTypeIphone", 3},    {"vantlePeerTypeAndroid", 4},
    {"vantlePeerTypeTorvane", 5},    {"vantlePeerTypeRemote", 6},    {"vantlePeerTypeFootswitch", 7},
    {"vantlePeerTypeHandheld", 8},   {"vantlePeerTypeVantle", 9},    {"vantlePeerTypeFactoryTest", 10},
    {"vantlePeerTypeQuirra", 11},
};

// A parameter is known by its bit: deploySensitivityRight (39) stands before stowSensitivity (38).
const struct {
    const char* name;
    vantleParamMask bit;
} s_vantleParamTable[] = {
    {"enable", vantleParamEnable},
    {"leftDepth", vantleParamLeftDepth},
    {"rightDepth", vantleParamRightDepth},
    {"accessoryPower", vantleParamAccessoryPower},
    {"leftAccessoryPower", vantleParamLeftAccessoryPower},
    {"rightAccessoryPower", vantleParamRightAccessoryPower},
    {"mode", vantleParamMode},
    {"target", vantleParamTarget},
    {"designation", vantleParamDesignation},
    {"leftState", vantleParamLeftState},
    {"rightState", vantleParamRightState},
    {"ledType", vantleParamLedType},
    {"ledIntensity", vantleParamLedIntensity},
    {"panelIntensity", vantleParamPanelIntensity},
    {"macAddress", vantleParamMacAddress},
    {"peerType", vantleParamPeerType},
    {"deviceName", vantleParamDeviceName},
    {"version", vantleParamVersion},
    {"numBytes", vantleParamNumBytes},
    {"connected", vantleParamConnected},
    {"battery", vantleParamBattery},
    {"serialNumber", vantleParamSerialNumber},
    {"pairingEvent", vantleParamPairingEvent},
    {"port", vantleParamPort},
    {"encryptionKey", vantleParamEncryptionKey},
    {"data", vantleParamData},
    {"speed", vantleParamSpeed},
    {"mediumSpeed", vantleParamMediumSpeed},
    {"activeAnchoring", vantleParamActiveAnchoring},
    {"logCount", vantleParamLogCount},
    {"logIndex", vantleParamLogIndex},
    {"transferData", vantleParamTransferData},
    {"fcid", vantleParamFcid},
    {"value", vantleParamValue},
    {"held", vantleParamHeld},
    {"lowSpeed", vantleParamLowSpeed},
    {"highSpeed", vantleParamHighSpeed},
    {"deploySensitivity", vantleParamDeploySensitivity},
    {"deploySensitivityRight", vantleParamDeploySensitivityRight},
    {"stowSensitivity", vantleParamStowSensitivity},
    {"stowSensitivityRight", vantleParamStowSensitivityRight},
};

// Parameters are written in this order.
const vantleParamMask s_composeOrder[] = {
    vantleParamEnable,          vantleParamLeftDepth,          vantleParamRightDepth,
    vantleParamAccessoryPower,  vantleParamLeftAccessoryPower, vantleParamRightAccessoryPower,
    vantleParamMode,            vantleParamTarget,             vantleParamDesignation,
    vantleParamLeftState,       vantleParamRightState,         vantleParamLedType,
    vantleParamLedIntensity,    vantleParamPanelIntensity,     vantleParamMacAddress,
    vantleParamPeerType,        vantleParamDeviceName,         vantleParamVersion,
    vantleParamNumBytes,        vantleParamEncryptionKey,      vantleParamData,
    vantleParamConnected,       vantleParamBattery,            vantleParamSerialNumber,
    vantleParamPairingEvent,    vantleParamPort,               vantleParamSpeed,
    vantleParamMediumSpeed,     vantleParamLowSpeed,           vantleParamHighSpeed,
    vantleParamDeploySensitivity, vantleParamDeploySensitivityRight, vantleParamStowSensitivity,
    vantleParamStowSensitivityRight, vantleParamActiveAnchoring, vantleParamLogCount,
    vantleParamLogIndex,        vantleParamTransferData,       vantleParamFcid,
    vantleParamValue,           vantleParamHeld,
};

constexpr vantleParamMask NONE = vantleParamMaskNone;
constexpr vantleParamMask DEVICE_INFO = vantleParamDesignation | vantleParamMacAddress | vantleParamPeerType |
                                        vantleParamDeviceName | vantleParamVersion | vantleParamConnected |
                                        vantleParamBattery | vantleParamSerialNumber;
constexpr vantleParamMask STATES = vantleParamLeftState | vantleParamRightState;
constexpr vantleParamMask DEPTHS = vantleParamLeftDepth | vantleParamRightDepth;
constexpr vantleParamMask LEDS = vantleParamLedType | vantleParamLedIntensity | vantleParamPanelIntensity;
constexpr vantleParamMask POWERS = vantleParamLeftAccessoryPower | vantleParamRightAccessoryPower;
constexpr vantleParamMask ON = vantleParamEnable;

struct MethodRow {
    vantleParamMask cmd, rsp, notify;
    vantleCallbackType callback;
};
#define SET(bit) {bit, 0, NONE, vantleCallbackTypeResult}
#define GET(bit, cb) {0, bit, NONE, cb}
#define NOTIFY(bit, cb) {ON, bit, bit, cb}
// s_vantleExpectedParamMask (command, response, notification; NAKs carry none) and the callback type.
const MethodRow s_methods[vantleMethodCount] = {
    SET(vantleParamMode),
    GET(vantleParamMode, vantleCallbackTypeMode),
    NOTIFY(vantleParamMode, vantleCallbackTypeMode),
    SET(vantleParamTarget | vantleParamHeld),
    SET(vantleParamTarget | vantleParamHeld),
    SET(vantleParamTarget),
    GET(STATES, vantleCallbackTypeState),
    NOTIFY(STATES, vantleCallbackTypeState),
    GET(DEPTHS, vantleCallbackTypeDepth),
    NOTIFY(DEPTHS, vantleCallbackTypeDepth),
    SET(vantleParamLedType | vantleParamLedIntensity),
    GET(LEDS, vantleCallbackTypeLeds),
    NOTIFY(LEDS, vantleCallbackTypeLeds),
    SET(0),
    SET(vantleParamAccessoryPower | vantleParamTarget),
    GET(POWERS, vantleCallbackTypeAccessoryPower),
    NOTIFY(POWERS, vantleCallbackTypeAccessoryPower),
    SET(vantleParamPairingEvent),
    SET(vantleParamDesignation),
    SET(0),
    SET(vantleParamEnable | vantleParamTarget),
    SET(vantleParamMacAddress),
    GET(DEVICE_INFO, vantleCallbackTypeDeviceInfo),
    {vantleParamNumBytes, vantleParamNumBytes, NONE, vantleCallbackTypeSwUpdate},
    {vantleParamPort, DEVICE_INFO, NONE, vantleCallbackTypeDeviceInfo},
    {vantleParamPort, DEVICE_INFO, NONE, vantleCallbackTypeDeviceInfo},
    {vantleParamEncryptionKey | vantleParamData, vantleParamData, NONE, vantleCallbackTypeAuthentication},
    SET(0),
    SET(vantleParamSpeed),
    GET(vantleParamSpeed, vantleCallbackTypeSpeed),
    NOTIFY(vantleParamSpeed, vantleCallbackTypeSpeed),
    SET(vantleParamMediumSpeed),
    GET(vantleParamMediumSpeed, vantleCallbackTypeMediumSpeed),
    NOTIFY(vantleParamMediumSpeed, vantleCallbackTypeMediumSpeed),
    SET(vantleParamLowSpeed),
    GET(vantleParamLowSpeed, vantleCallbackTypeLowSpeed),
    NOTIFY(vantleParamLowSpeed, vantleCallbackTypeLowSpeed),
    SET(vantleParamHighSpeed),
    GET(vantleParamHighSpeed, vantleCallbackTypeHighSpeed),
    NOTIFY(vantleParamHighSpeed, vantleCallbackTypeHighSpeed),
    SET(vantleParamDeploySensitivity),
    GET(vantleParamDeploySensitivity, vantleCallbackTypeDeploySensitivity),
    NOTIFY(vantleParamDeploySensitivity, vantleCallbackTypeDeploySensitivity),
    SET(vantleParamDeploySensitivityRight),
    GET(vantleParamDeploySensitivityRight, vantleCallbackTypeDeploySensitivityRight),
    NOTIFY(vantleParamDeploySensitivityRight, vantleCallbackTypeDeploySensitivityRight),
    SET(vantleParamStowSensitivity),
    GET(vantleParamStowSensitivity, vantleCallbackTypeStowSensitivity),
    NOTIFY(vantleParamStowSensitivity, vantleCallbackTypeStowSensitivity),
    SET(vantleParamStowSensitivityRight),
    GET(vantleParamStowSensitivityRight, vantleCallbackTypeStowSensitivityRight),
    NOTIFY(vantleParamStowSensitivityRight, vantleCallbackTypeStowSensitivityRight),
    SET(vantleParamActiveAnchoring),
    GET(vantleParamActiveAnchoring, vantleCallbackTypeActiveAnchoring),
    NOTIFY(vantleParamActiveAnchoring, vantleCallbackTypeActiveAnchoring),
    GET(vantleParamLogCount, vantleCallbackTypeLogCount),
    {vantleParamLogIndex, vantleParamMacAddress | vantleParamTransferData, NONE, vantleCallbackTypeReadLog},
    SET(0),
    SET(vantleParamFcid | vantleParamValue),
    {vantleParamFcid, vantleParamValue, NONE, vantleCallbackTypeFcid},
    {vantleParamEnable | vantleParamFcid, vantleParamValue, vantleParamValue, vantleCallbackTypeFcid},
    SET(0),
};
#undef SET
#undef GET
#undef NOTIFY

typedef int (*Handler)(vantleMessage*);
#define VANTLE_ROW(Op) {U_BLUETOOTH_ANCHOR_nHandle##Op##Cmd, U_BLUETOOTH_ANCHOR_nHandle##Op##Rsp, \
                        U_BLUETOOTH_ANCHOR_nHandleError, U_BLUETOOTH_ANCHOR_nHandleNak},
Handler s_vantleExecuteMethod[vantleMethodCount][vantleMsgCount] = {VANTLE_METHOD_LIST(VANTLE_ROW)};
#undef VANTLE_ROW

// Notifications have handlers only for the notify-methods.
const bool s_notifyColumnSet = [] {
#define VANTLE_NOTIFY_ROW(Op) \
    s_vantleExecuteMethod[vantleMethod##Op][vantleMsgNotify] = U_BLUETOOTH_ANCHOR_nHandle##Op##Notify;
    VANTLE_NOTIFY_METHOD_LIST(VANTLE_NOTIFY_ROW)
#undef VANTLE_NOTIFY_ROW
    return true;
}();

vantleControlMsgCallback s_pfVantleControlMsgCallback = nullptr;
void* s_pvVantleControlMsgParam = nullptr;
int s_nOutstandingTransferPackets = 0;
vantleDeviceInfo s_DeviceInfo = {{0, 0, 0, 0, 0, 0}, vantlePeerTypeZorvu, "", "", 0, 0, TRUE,
                                 vantleDesignationPeripheral};

template <size_t N>
int parseName(const NameRow (&table)[N], const char* text, int unknown) {
    if (!text) return unknown;
    for (const NameRow& row : table)
        if (strcmp(row.name, text) == 0) return row.value;
    return unknown;
}

template <size_t N>
const char* composeName(const NameRow (&table)[N], int value) {
    for (const NameRow& row : table)
        if (row.value == value) return row.name;
    return nullptr;
}

bool readInt(JSON_decoder v, S64 lo, S64 hi, S64* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_INT) return false;
    const S64 x = JSON_util_get_int64(v);
    if (x < lo || x > hi) return false;
    *out = x;
    return true;
}

bool readS32(JSON_decoder v, S32* out) {
    S64 x;
    if (!readInt(v, INT32_MIN, INT32_MAX, &x)) return false;
    *out = (S32)x;
    return true;
}

bool readBool(JSON_decoder v, BOOLEAN* out) {
    const JSON_type_t t = JSON_util_get_type(v);
    if (t != JSON_TYPE_BOOLEAN_TRUE && t != JSON_TYPE_BOOLEAN_FALSE) return false;
    *out = t == JSON_TYPE_BOOLEAN_TRUE;
    return true;
}

template <typename E, size_t N>
bool readEnum(JSON_decoder v, const NameRow (&table)[N], E* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    const int x = parseName(table, JSON_util_get_string(v), -1);
    if (x == -1) return false;
    *out = (E)x;
    return true;
}

// An object or array that holds nothing keeps one placeholder child without children.
bool emptyContainer(JSON_decoder v) {
    if (JSON_util_get_child_count(v) != 1) return false;
    JSON_decoder c = JSON_util_get_child(v, 0);
    return JSON_util_get_type(c) == JSON_TYPE_OBJECT && JSON_util_get_child_count(c) == 0;
}

bool readTransferData(JSON_decoder v, vantleParams* p) {
    if (JSON_util_get_type(v) != JSON_TYPE_ARRAY) return false;
    char joined[VANTLE_TRANSFER_TEXT + 1];
    size_t len = 0;
    for (int i = 0; i < JSON_util_get_child_count(v); i++) {
        JSON_decoder piece = JSON_util_get_child(v, i);
        if (JSON_util_get_type(piece) != JSON_TYPE_STRING) continue;
        const char* s = JSON_util_get_string(piece);
        const size_t n = strlen(s);
        if (len + n > VANTLE_TRANSFER_TEXT) continue;
        memcpy(joined + len, s, n);
        len += n;
    }
    joined[len] = 0;
    // A second "transferData" replaces the first.
    if (p->pu8TransferData) {
        H_MEMORY_vFree(p->pu8TransferData);
        s_nOutstandingTransferPackets--;
        p->pu8TransferData = nullptr;
        p->nTransferSize = 0;
    }
    if (len == 0) return true;
    int size = 0;
    U8* data = BASE64_pu8Decode(joined, &size);
    if (!data) return true;
    s_nOutstandingTransferPackets++;
    p->pu8TransferData = data;
    p->nTransferSize = size;
    return true;
}

bool readParam(vantleParamMask bit, JSON_decoder v, const vantleAddress* src, vantleParams* p) {
    switch (bit) {
        case vantleParamEnable: return readBool(v, &p->bEnable);
        case vantleParamConnected: return readBool(v, &p->bConnected);
        case vantleParamHeld: return readBool(v, &p->bHeld);
        case vantleParamLeftDepth: return readS32(v, &p->nLeftDepth);
        case vantleParamRightDepth: return readS32(v, &p->nRightDepth);
        case vantleParamVersion: return readS32(v, &p->nVersion);
        case vantleParamNumBytes: return readS32(v, &p->nNumBytes);
        case vantleParamBattery: return readS32(v, &p->nBattery);
        case vantleParamPort: return readS32(v, &p->nPort);
        case vantleParamEncryptionKey: return readS32(v, &p->nKey);
        case vantleParamMediumSpeed: return readS32(v, &p->nMediumSpeed);
        case vantleParamLowSpeed: return readS32(v, &p->nLowSpeed);
        case vantleParamHighSpeed: return readS32(v, &p->nHighSpeed);
        case vantleParamDeploySensitivity: return readS32(v, &p->nDeploySensitivity);
        case vantleParamDeploySensitivityRight: return readS32(v, &p->nDeploySensitivityRight);
        case vantleParamStowSensitivity: return readS32(v, &p->nStowSensitivity);
        case vantleParamStowSensitivityRight: return readS32(v, &p->nStowSensitivityRight);
        case vantleParamLogCount: return readS32(v, &p->nLogCount);
        case vantleParamLogIndex: return readS32(v, &p->nLogIndex);
        case vantleParamValue: {  // a U32 of the settings
            S64 x;
            if (!readInt(v, INT32_MIN, UINT32_MAX, &x)) return false;
            p->nValue = (S32)(U32)x;
            return true;
        }
        case vantleParamData: {
            if (JSON_util_get_type(v) != JSON_TYPE_INT) return false;
            p->u64AuthData = (U64)JSON_util_get_int64(v);
            return true;
        }
        case vantleParamAccessoryPower: return readEnum(v, s_vantlePowerTable, &p->eAccessoryPower);
        case vantleParamLeftAccessoryPower: return readEnum(v, s_vantlePowerTable, &p->eLeftAccessoryPower);
        case vantleParamRightAccessoryPower: return readEnum(v, s_vantlePowerTable, &p->eRightAccessoryPower);
        case vantleParamMode: return readEnum(v, s_vantleModeTable, &p->eMode);
        case vantleParamTarget: return readEnum(v, s_vantleTargetTable, &p->eTarget);
        case vantleParamDesignation: return readEnum(v, s_vantleDesignationTable, &p->eDesignation);
        case vantleParamLeftState: return readEnum(v, s_vantleStateTable, &p->eLeftState);
        case vantleParamRightState: return readEnum(v, s_vantleStateTable, &p->eRightState);
        case vantleParamLedType: return readEnum(v, s_vantleLedTable, &p->eLedType);
        case vantleParamLedIntensity: return readEnum(v, s_vantleIntensityTable, &p->eLedIntensity);
        case vantleParamPanelIntensity: return readEnum(v, s_vantleIntensityTable, &p->ePanelIntensity);
        case vantleParamPeerType: return readEnum(v, s_vantlePeerTypeTable, &p->ePeerType);
        case vantleParamPairingEvent: return readEnum(v, s_vantlePairingEventTable, &p->ePairingEvent);
        case vantleParamSpeed: return readEnum(v, s_vantleSpeedTable, &p->eSpeed);
        case vantleParamActiveAnchoring: return readEnum(v, s_vantleActiveAnchoringTable, &p->eActiveAnchoring);
        case vantleParamDeviceName:
            if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
            U_BLUETOOTH_ANCHOR_vCopyCut(p->cDeviceName, JSON_util_get_string(v), sizeof p->cDeviceName);
            return true;
        case vantleParamSerialNumber:
            if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
            U_BLUETOOTH_ANCHOR_vCopyCut(p->cSerialNumber, JSON_util_get_string(v), sizeof p->cSerialNumber);
            return true;
        case vantleParamFcid: {
            if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
            const char* s = JSON_util_get_string(v);
            if (strlen(s) != 4) return false;
            p->fcid = MAKE_FOURCHARID(s[0], s[1], s[2], s[3]);
            return true;
        }
        case vantleParamMacAddress: {
            const JSON_type_t t = JSON_util_get_type(v);
            BD_ADDR_t a = {0, 0, 0, 0, 0, 0};
            if (t == JSON_TYPE_STRING) {
                if (U_BLUETOOTH_ANCHOR_nParseMacAddress(JSON_util_get_string(v), &a) != 0) return false;
            } else if (t != JSON_TYPE_NULL) {
                return false;
            }
            static const BD_ADDR_t zero = {0, 0, 0, 0, 0, 0};
            p->tBdMacAddress = memcmp(&a, &zero, sizeof a) == 0 ? src->addr : a;  // the sender itself
            return true;
        }
        case vantleParamTransferData: return readTransferData(v, p);
        default: return false;
    }
}

}  // namespace

void U_BLUETOOTH_ANCHOR_vPresetParams(vantleParams* p) {
    U8* keep = p->pu8TransferData;  // a block already held is freed by the free step
    const S32 keepSize = p->nTransferSize;
    memset(p, 0, sizeof *p);
    p->pu8TransferData = keep;
    p->nTransferSize = keepSize;
    p->eAccessoryPower = p->eLeftAccessoryPower = p->eRightAccessoryPower = vantlePowerUnknown;
    p->eMode = vantleModeUnknown;
    p->eTarget = vantleTargetUnknown;
    p->eDesignation = vantleDesignationUnknown;
    p->eLeftState = p->eRightState = vantleStateUnknown;
    p->eLedType = vantleLedUnknown;
    p->eLedIntensity = p->ePanelIntensity = vantleIntensityUnknown;
    p->eSpeed = vantleSpeedUnknown;
    p->eActiveAnchoring = vantleActiveAnchoringUnknown;
    p->ePeerType = vantlePeerTypeUnknown;
    p->ePairingEvent = vantlePairingEventUnknown;
}

namespace {

int parseTree(JSON_decoder root, const vantleAddress* src, vantleMessage* m) {
    if (JSON_util_get_type(root) != JSON_TYPE_OBJECT || JSON_util_get_child_count(root) <= 3) return -1;
    m->eVantleHeaderMask = 0;
    m->u32ApiVer = 0;
    m->u32MsgId = 0;
    m->eMsgType = vantleMsgUnknown;
    m->eVantleMethod = vantleMethodUnknown;
    m->eVantleResult = vantleResultInvalidHeader;
    JSON_decoder params = nullptr;
    for (int i = 0; i < JSON_util_get_child_count(root); i++) {
        JSON_decoder v = JSON_util_get_child(root, i);
        const int bit = parseName(s_vantleHeaderTable, JSON_util_get_key(v), 0);
        S64 x;
        switch (bit) {
            case vantleHeaderMaskApiVer:
                if (!readInt(v, 1, 2, &x)) return -1;
                m->u32ApiVer = (U32)x;
                break;
            case vantleHeaderMaskId:
                if (!readInt(v, 0, UINT32_MAX, &x)) return -1;
                m->u32MsgId = (U32)x;
                break;
            case vantleHeaderMaskType:
                if (!readEnum(v, s_vantleMsgTable, &m->eMsgType)) return -1;
                break;
            case vantleHeaderMaskMethod:
                if (!readEnum(v, s_vantleMethodTable, &m->eVantleMethod)) return -1;
                break;
            case vantleHeaderMaskResult:
                if (!readEnum(v, s_vantleResultCodeTable, &m->eVantleResult)) return -1;
                break;
            case vantleHeaderMaskInput:
            case vantleHeaderMaskOutput:
            case vantleHeaderMaskNotify:
                if (JSON_util_get_type(v) == JSON_TYPE_OBJECT)
                    params = v;
                else if (JSON_util_get_type(v) == JSON_TYPE_NULL)
                    params = nullptr;
                else
                    return -1;
                break;
            default: return -1;
        }
        m->eVantleHeaderMask |= (U32)bit;
    }
    static const U32 s_headerOfType[vantleMsgCount] = {vantleHeaderMaskCmd, vantleHeaderMaskRsp,
                                                       vantleHeaderMaskNotification, vantleHeaderMaskNak};
    if (m->eMsgType < 0 || m->eMsgType >= vantleMsgCount || m->eVantleHeaderMask != s_headerOfType[m->eMsgType])
        return -1;
    if (!params || m->eMsgType == vantleMsgNak) return 0;
    vantleParams* p = &m->sVantleParams;
    U_BLUETOOTH_ANCHOR_vPresetParams(p);
    const int n = emptyContainer(params) ? 0 : JSON_util_get_child_count(params);
    for (int i = 0; i < n; i++) {
        JSON_decoder v = JSON_util_get_child(params, i);
        const vantleParamMask bit = U_BLUETOOTH_ANCHOR_eParseVantleParam(JSON_util_get_key(v));
        if (!bit || !readParam(bit, v, src, p)) return -1;
        p->eVantleParamMask |= bit;
    }
    const vantleParamMask expected = U_BLUETOOTH_ANCHOR_eExpectedParams(m->eVantleMethod, m->eMsgType);
    return expected != NONE && p->eVantleParamMask == expected ? 0 : -1;
}

template <typename E>
void writeName(JSON_encoder w, FILE* f, const char* key, const char* name) {
    JSON_encode(w, name ? JSON_TYPE_STRING : JSON_TYPE_NULL, key, name, f);
}

void writeInt(JSON_encoder w, FILE* f, const char* key, S32 v) {
    JSON_encode(w, JSON_TYPE_INT, key, &v, f);
}

void writeBool(JSON_encoder w, FILE* f, const char* key, BOOLEAN v) {
    JSON_encode(w, v ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, key, nullptr, f);
}

void writeString(JSON_encoder w, FILE* f, const char* key, const char* v) {
    JSON_encode(w, v ? JSON_TYPE_STRING : JSON_TYPE_NULL, key, v, f);
}

void writeParam(JSON_encoder w, FILE* f, vantleParamMask bit, const vantleParams* p) {
    const char* key = U_BLUETOOTH_ANCHOR_pcComposeVantleParam(bit);
    switch (bit) {
        case vantleParamEnable: writeBool(w, f, key, p->bEnable); break;
        case vantleParamConnected: writeBool(w, f, key, p->bConnected); break;
        case vantleParamHeld: writeBool(w, f, key, p->bHeld); break;
        case vantleParamLeftDepth: writeInt(w, f, key, p->nLeftDepth); break;
        case vantleParamRightDepth: writeInt(w, f, key, p->nRightDepth); break;
        case vantleParamVersion: writeInt(w, f, key, p->nVersion); break;
        case vantleParamNumBytes: writeInt(w, f, key, p->nNumBytes); break;
        case vantleParamBattery: writeInt(w, f, key, p->nBattery); break;
        case vantleParamPort: writeInt(w, f, key, p->nPort); break;
        case vantleParamEncryptionKey: writeInt(w, f, key, p->nKey); break;
        case vantleParamMediumSpeed: writeInt(w, f, key, p->nMediumSpeed); break;
        case vantleParamLowSpeed: writeInt(w, f, key, p->nLowSpeed); break;
        case vantleParamHighSpeed: writeInt(w, f, key, p->nHighSpeed); break;
        case vantleParamDeploySensitivity: writeInt(w, f, key, p->nDeploySensitivity); break;
        case vantleParamDeploySensitivityRight: writeInt(w, f, key, p->nDeploySensitivityRight); break;
        case vantleParamStowSensitivity: writeInt(w, f, key, p->nStowSensitivity); break;
        case vantleParamStowSensitivityRight: writeInt(w, f, key, p->nStowSensitivityRight); break;
        case vantleParamLogCount: writeInt(w, f, key, p->nLogCount); break;
        case vantleParamLogIndex: writeInt(w, f, key, p->nLogIndex); break;
        case vantleParamValue: {
            const S64 v = (S64)(U32)p->nValue;
            JSON_encode(w, JSON_TYPE_INT64, key, &v, f);
            break;
        }
        case vantleParamData: {
            const S64 v = (S64)p->u64AuthData;
            JSON_encode(w, JSON_TYPE_INT64, key, &v, f);
            break;
        }
        case vantleParamAccessoryPower: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantlePower(p->eAccessoryPower)); break;
        case vantleParamLeftAccessoryPower: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantlePower(p->eLeftAccessoryPower)); break;
        case vantleParamRightAccessoryPower: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantlePower(p->eRightAccessoryPower)); break;
        case vantleParamMode: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleMode(p->eMode)); break;
        case vantleParamTarget: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleTarget(p->eTarget)); break;
        case vantleParamDesignation: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleDesignation(p->eDesignation)); break;
        case vantleParamLeftState: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleState(p->eLeftState)); break;
        case vantleParamRightState: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleState(p->eRightState)); break;
        case vantleParamLedType: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleLed(p->eLedType)); break;
        case vantleParamLedIntensity: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleIntensity(p->eLedIntensity)); break;
        case vantleParamPanelIntensity: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleIntensity(p->ePanelIntensity)); break;
        case vantleParamPeerType: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantlePeerType(p->ePeerType)); break;
        case vantleParamPairingEvent: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantlePairingEvent(p->ePairingEvent)); break;
        case vantleParamSpeed: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleSpeed(p->eSpeed)); break;
        case vantleParamActiveAnchoring: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeVantleActiveAnchoring(p->eActiveAnchoring)); break;
        case vantleParamMacAddress: writeString(w, f, key, U_BLUETOOTH_ANCHOR_pcComposeMacAddress(&p->tBdMacAddress)); break;
        case vantleParamDeviceName: {
            char s[VANTLE_DEVICE_NAME_SIZE];
            U_BLUETOOTH_ANCHOR_vCopyCut(s, p->cDeviceName, sizeof s);  // the field may lack its zero byte
            writeString(w, f, key, s);
            break;
        }
        case vantleParamSerialNumber: {
            char s[VANTLE_SERIAL_NUMBER_SIZE];
            memcpy(s, p->cSerialNumber, sizeof s);
            s[sizeof s - 1] = 0;
            writeString(w, f, key, s);
            break;
        }
        case vantleParamFcid: {
            const char s[5] = {(char)(p->fcid & 0xFF), (char)((p->fcid >> 8) & 0xFF), (char)((p->fcid >> 16) & 0xFF),
                               (char)(p->fcid >> 24), 0};
            writeString(w, f, key, s);
            break;
        }
        case vantleParamTransferData: {
            JSON_encode(w, JSON_TYPE_ARRAY, key, nullptr, f);
            char* text = nullptr;
            if (p->pu8TransferData && p->nTransferSize > 0)
                text = BASE64_pcEncode((const char*)p->pu8TransferData, p->nTransferSize);
            if (!text) {
                JSON_encode(w, JSON_TYPE_STRING, nullptr, "", f);
            } else {
                const size_t len = strlen(text);
                for (size_t at = 0; at < len; at += VANTLE_TRANSFER_PIECE) {
                    char piece[VANTLE_TRANSFER_PIECE + 1];
                    const size_t n = len - at < (size_t)VANTLE_TRANSFER_PIECE ? len - at : VANTLE_TRANSFER_PIECE;
                    memcpy(piece, text + at, n);
                    piece[n] = 0;
                    JSON_encode(w, JSON_TYPE_STRING, nullptr, piece, f);
                }
                H_MEMORY_vFree(text);
            }
            JSON_encode(w, JSON_TYPE_ARRAY_END, nullptr, nullptr, f);
            break;
        }
        default: break;
    }
}

void composeTo(const vantleMessage* m, FILE* f) {
    JSON_encoder w = new_JSON_encoder(f, JSON_TYPE_OBJECT);
    if (!w) return;
    writeInt(w, f, "apiver", (S32)m->u32ApiVer);
    const S64 id = m->u32MsgId;
    JSON_encode(w, JSON_TYPE_INT64, "id", &id, f);
    writeString(w, f, "type", U_BLUETOOTH_ANCHOR_pcComposeVantleMsgType(m->eMsgType));
    writeString(w, f, "method", U_BLUETOOTH_ANCHOR_pcComposeVantleMethod(m->eVantleMethod));
    if (m->eVantleHeaderMask & vantleHeaderMaskResult)
        writeString(w, f, "result", U_BLUETOOTH_ANCHOR_pcComposeVantleResult(m->eVantleResult));
    const U32 paramBits = vantleHeaderMaskInput | vantleHeaderMaskOutput | vantleHeaderMaskNotify;
    if (m->eVantleHeaderMask & paramBits) {
        const char* key = (m->eVantleHeaderMask & vantleHeaderMaskInput)    ? "input"
                          : (m->eVantleHeaderMask & vantleHeaderMaskOutput) ? "output"
                                                                           : "notify";
        const vantleParams* p = &m->sVantleParams;
        if (!p->eVantleParamMask) {
            JSON_encode(w, JSON_TYPE_NULL, key, nullptr, f);
        } else {
            JSON_encode(w, JSON_TYPE_OBJECT, key, nullptr, f);
            for (vantleParamMask bit : s_composeOrder)
                if (p->eVantleParamMask & bit) writeParam(w, f, bit, p);
            JSON_encode(w, JSON_TYPE_OBJECT_END, nullptr, nullptr, f);
        }
    }
    JSON_encoder_done(w, f, JSON_TYPE_OBJECT);
}

// The unit's response to a peer's command, without parameters yet.
vantleMessage responseTo(const vantleMessage* cmd, vantleMethod method, vantleResultCode result) {
    vantleMessage rsp;
    U_BLUETOOTH_ANCHOR_vInitVantleMessage(&rsp);
    rsp.sVantleAddress = cmd->sVantleAddress;
    rsp.eVantlePeerType = vantlePeerTypeVantle;
    rsp.u32MsgId = cmd->u32MsgId;
    rsp.u32ApiVer = 2;
    rsp.eVantleHeaderMask = vantleHeaderMaskRsp;
    rsp.eMsgType = vantleMsgRsp;
    rsp.eVantleMethod = method;
    rsp.eVantleResult = result;
    return rsp;
}

}  // namespace

#define VANTLE_DEFINE_NAMES(Name, Type, table)                                    \
    Type U_BLUETOOTH_ANCHOR_eParse##Name(const char* pcText) {                    \
        return (Type)parseName(table, pcText, (const void*)table == (const void*)s_vantleHeaderTable ? 0 : -1); \
    }                                                                             \
    const char* U_BLUETOOTH_ANCHOR_pcCompose##Name(Type eValue) { return composeName(table, (int)eValue); }
VANTLE_DEFINE_NAMES(VantleHeader, vantleHeaderMask, s_vantleHeaderTable)
VANTLE_DEFINE_NAMES(VantleMsgType, vantleMsgType, s_vantleMsgTable)
VANTLE_DEFINE_NAMES(VantleMethod, vantleMethod, s_vantleMethodTable)
VANTLE_DEFINE_NAMES(VantleResult, vantleResultCode, s_vantleResultCodeTable)
VANTLE_DEFINE_NAMES(VantlePower, vantlePowerType, s_vantlePowerTable)
VANTLE_DEFINE_NAMES(VantleMode, vantleModeType, s_vantleModeTable)
VANTLE_DEFINE_NAMES(VantleTarget, vantleTargetType, s_vantleTargetTable)
VANTLE_DEFINE_NAMES(VantleDesignation, vantleDesignationType, s_vantleDesignationTable)
VANTLE_DEFINE_NAMES(VantleState, vantleStateType, s_vantleStateTable)
VANTLE_DEFINE_NAMES(VantleLed, vantleLedType, s_vantleLedTable)
VANTLE_DEFINE_NAMES(VantleIntensity, vantleIntensityType, s_vantleIntensityTable)
VANTLE_DEFINE_NAMES(VantleSpeed, vantleSpeedType, s_vantleSpeedTable)
VANTLE_DEFINE_NAMES(VantleActiveAnchoring, vantleActiveAnchoringType, s_vantleActiveAnchoringTable)
VANTLE_DEFINE_NAMES(VantlePeerType, vantlePeerType, s_vantlePeerTypeTable)
VANTLE_DEFINE_NAMES(VantlePairingEvent, vantlePairingEvent, s_vantlePairingEventTable)
#undef VANTLE_DEFINE_NAMES

vantleParamMask U_BLUETOOTH_ANCHOR_eParseVantleParam(const char* pcText) {
    if (!pcText) return 0;
    for (const auto& row : s_vantleParamTable)
        if (strcmp(row.name, pcText) == 0) return row.bit;
    return 0;
}

const char* U_BLUETOOTH_ANCHOR_pcComposeVantleParam(vantleParamMask eBit) {
    for (const auto& row : s_vantleParamTable)
        if (row.bit == eBit) return row.name;
    return nullptr;
}

vantleParamMask U_BLUETOOTH_ANCHOR_eExpectedParams(vantleMethod eMethod, vantleMsgType eType) {
    if (eMethod < 0 || eMethod >= vantleMethodCount) return NONE;
    switch (eType) {
        case vantleMsgCmd: return s_methods[eMethod].cmd;
        case vantleMsgRsp: return s_methods[eMethod].rsp;
        case vantleMsgNotify: return s_methods[eMethod].notify;
        case vantleMsgNak: return 0;
        default: return NONE;
    }
}

vantleCallbackType U_BLUETOOTH_ANCHOR_eCallbackType(vantleMethod eMethod) {
    if (eMethod < 0 || eMethod >= vantleMethodCount) return vantleCallbackTypeUnknown;
    return s_methods[eMethod].callback;
}

BOOLEAN U_BLUETOOTH_ANCHOR_bCompleteVantleMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                                  int* pnMessageSize) {
    return U_ACCESSORY_LINK_bCompleteMessage(pu8Data, nDataSize, pnStartIndex, pnMessageSize);
}

U32 U_BLUETOOTH_ANCHOR_u32GetAnchorType(void) {
    U32 value = 0;
    if (!H_DATABASE_bFetchU32(FCC("SATL"), &value)) return ANCHOR_VANTLE;
    return value;
}

int U_BLUETOOTH_ANCHOR_nParseMacAddress(const char* pcText, BD_ADDR_t* pAddr) {
    return U_ACCESSORY_LINK_bReadAddress(pcText, pAddr, FALSE) ? 0 : -1;
}

const char* U_BLUETOOTH_ANCHOR_pcComposeMacAddress(const BD_ADDR_t* pAddr) {
    static char s_text[20];
    U_ACCESSORY_LINK_vWriteAddress(pAddr, s_text, sizeof s_text);
    return s_text;
}

int U_BLUETOOTH_ANCHOR_nSetVantleControlMsgCallback(vantleControlMsgCallback pfCallback, void* pParam) {
    s_pfVantleControlMsgCallback = pfCallback;
    s_pvVantleControlMsgParam = pParam;
    return 0;
}

int U_BLUETOOTH_ANCHOR_nSetDeviceInfo(BD_ADDR_t* pBdMacAddress, vantlePeerType ePeerType, const char* pcDeviceName,
                                      const char* pcSerialNumber, int nSoftwareVersionX1000) {
    memset(&s_DeviceInfo.tBdMacAddress, 0, sizeof s_DeviceInfo.tBdMacAddress);
    if (pBdMacAddress) s_DeviceInfo.tBdMacAddress = *pBdMacAddress;
    s_DeviceInfo.ePeerType = ePeerType;
    U_BLUETOOTH_ANCHOR_vCopyCut(s_DeviceInfo.cDeviceName, pcDeviceName ? pcDeviceName : "", sizeof s_DeviceInfo.cDeviceName);
    U_BLUETOOTH_ANCHOR_vCopyCut(s_DeviceInfo.cSerialNumber, pcSerialNumber ? pcSerialNumber : "", sizeof s_DeviceInfo.cSerialNumber);
    s_DeviceInfo.nSoftwareVersion = nSoftwareVersionX1000;
    s_DeviceInfo.nBattery = 0;
    s_DeviceInfo.bConnected = TRUE;
    s_DeviceInfo.eDesignation = vantleDesignationPeripheral;
    return 0;
}

void U_BLUETOOTH_ANCHOR_vInitVantleMessage(vantleMessage* pVantleMsg) {
    memset(pVantleMsg, 0, sizeof *pVantleMsg);
}

int U_BLUETOOTH_ANCHOR_nParseVantleMessage(vantleAddress* pSrcAddress, const U8* pu8Data, int nDataSize,
                                           vantleMessage* pVantleMsg) {
    (void)nDataSize;
    if (!pSrcAddress || !pu8Data || !pVantleMsg) return -1;
    pVantleMsg->sVantleAddress = *pSrcAddress;
    pVantleMsg->eVantlePeerType = vantlePeerTypeVantle;
    JSON_decoder root = new_JSON_decoder((const char*)pu8Data);
    if (!root) return -1;
    const int result = parseTree(root, pSrcAddress, pVantleMsg);
    JSON_decoder_done(root);
    return result;
}

int U_BLUETOOTH_ANCHOR_nExecuteVantleMessage(vantleMessage* pVantleMsg) {
    if (!pVantleMsg) return -1;
    const int method = pVantleMsg->eVantleMethod, type = pVantleMsg->eMsgType;
    if (method < 0 || method >= vantleMethodCount || type < 0 || type >= vantleMsgCount) return -1;
    (void)s_notifyColumnSet;
    return s_vantleExecuteMethod[method][type](pVantleMsg);
}

void U_BLUETOOTH_ANCHOR_vFreeVantleMessage(vantleMessage* pVantleMsg) {
    if (!pVantleMsg) return;
    vantleParams* p = &pVantleMsg->sVantleParams;
    if (p->pu8TransferData) {
        H_MEMORY_vFree(p->pu8TransferData);
        s_nOutstandingTransferPackets--;
        p->pu8TransferData = nullptr;
        p->nTransferSize = 0;
    }
}

int U_BLUETOOTH_ANCHOR_nOutstandingTransferPackets(void) {
    return s_nOutstandingTransferPackets;
}

int U_BLUETOOTH_ANCHOR_nComposeVantleMessage(vantleMessage* pVantleMsg, U8* pu8Buffer, int nBufferSize) {
    if (!pVantleMsg || !pu8Buffer || nBufferSize < 0) return -1;
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    if (!f) return -1;
    composeTo(pVantleMsg, f);
    if (fclose(f) != 0 || !text) {
        free(text);
        return -1;
    }
    int result = -1;
    if (len <= (size_t)nBufferSize) {
        memcpy(pu8Buffer, text, len);
        result = (int)len;
    }
    free(text);
    return result;
}

int U_BLUETOOTH_ANCHOR_nTransmit(vantleMessage* pVantleMsg) {
    if (!s_pfVantleControlMsgCallback) return -1;
    return s_pfVantleControlMsgCallback(pVantleMsg, s_pvVantleControlMsgParam);
}

int U_BLUETOOTH_ANCHOR_nHandleAuthChallengeCmd(vantleMessage* pVantleMsg) {
    const U64 challenge = pVantleMsg->sVantleParams.u64AuthData;
    U64* answer = U_AUTHENTICATION_ullConvertToPlaintext(pVantleMsg->sVantleParams.nKey, 1, &challenge);
    if (!answer) return -1;  // refused and logged: no answer goes out
    vantleMessage rsp = responseTo(pVantleMsg, vantleMethodAuthChallenge, vantleResultSuccess);
    rsp.sVantleParams.eVantleParamMask = vantleParamData;
    rsp.sVantleParams.u64AuthData = answer[0];
    H_MEMORY_vFree(answer);
    return U_BLUETOOTH_ANCHOR_nTransmit(&rsp);
}

void U_BLUETOOTH_ANCHOR_vFillDeviceInfo(vantleParams* p, const vantleDeviceInfo* pInfo) {
    p->eVantleParamMask = DEVICE_INFO;
    p->eDesignation = pInfo->eDesignation;
    p->tBdMacAddress = pInfo->tBdMacAddress;
    p->ePeerType = pInfo->ePeerType;
    memcpy(p->cDeviceName, pInfo->cDeviceName, sizeof p->cDeviceName);
    memcpy(p->cSerialNumber, pInfo->cSerialNumber, sizeof p->cSerialNumber);
    p->nVersion = pInfo->nSoftwareVersion;
    p->bConnected = pInfo->bConnected;
    p->nBattery = pInfo->nBattery;
}

int U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(vantleMessage* pCmd) {
    vantleMessage rsp = responseTo(pCmd, vantleMethodGetDeviceInfo, vantleResultNoMoreDevices);
    U_BLUETOOTH_ANCHOR_vFillDeviceInfo(&rsp.sVantleParams, &s_DeviceInfo);
    return U_BLUETOOTH_ANCHOR_nTransmit(&rsp);
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoCmd(vantleMessage* pVantleMsg) {
    U_BLUETOOTH_ANCHOR_nGetDeviceInfoRsp(pVantleMsg);
    return 0;
}

int U_BLUETOOTH_ANCHOR_nHandleError(vantleMessage* pVantleMsg) {
    printf("%s: msgid = %d, type = %d, method = %d, header = 0x%08x, param mask = 0x%016llx\r\n",
           "U_BLUETOOTH_ANCHOR_nHandleError", (int)pVantleMsg->u32MsgId, (int)pVantleMsg->eMsgType,
           (int)pVantleMsg->eVantleMethod, (unsigned)pVantleMsg->eVantleHeaderMask,
           (unsigned long long)pVantleMsg->sVantleParams.eVantleParamMask);
    return -1;
}

// The peer may put only the two commands above to the unit.
int U_BLUETOOTH_ANCHOR_nHandleSetVantleModeCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleModeCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleModeCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleDeployVantleCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleRetractVantleCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandlePauseVantleCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleStateCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleStateCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleDepthCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleDepthCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetVantleLedsCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleLedsCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleLedsCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleCycleVantleLedsCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetAccessoryPowerCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetAccessoryPowerCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAccessoryPowerCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandlePairingEventCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetVantleDesignationCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleReverseVantleDesignationCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetManualModeCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleForgetDeviceCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleStartSwUpdateCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleQueryPortCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleDisconnectPortCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleConnectToFactoryTestCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetAnchorSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetAnchorSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAnchorSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetMediumSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetMediumSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyMediumSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetLowSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetLowSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyLowSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetHighSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetHighSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyHighSpeedCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetDeploySensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeploySensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetDeploySensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeploySensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetStowSensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetStowSensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetStowSensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetStowSensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityRightCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetActiveAnchoringCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetActiveAnchoringCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyActiveAnchoringCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetLogCountCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleReadLogCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleEraseLogsCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleSetDatabaseItemCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleGetDatabaseItemCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDatabaseItemCmd(vantleMessage*) {
    return -1;
}

int U_BLUETOOTH_ANCHOR_nHandleResetFactoryDefaultsCmd(vantleMessage*) {
    return -1;
}

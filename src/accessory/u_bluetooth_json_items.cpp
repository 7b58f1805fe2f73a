// The downrigger commands this unit sends, its answers to commands only a downrigger carries out,
// the answer to the master's challenge and the caches of the data items the master reports.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_json_private.h"
#include "runtime/h_memory.h"

namespace {

constexpr int kDownriggers = 4;
jsonDbItemInfoEntry s_jsonMasterStatusTable[15];
jsonDbItemInfoEntry s_jsonClientStatusTable[kDownriggers][10];
jsonDbItemInfoEntry s_jsonMasterSettingsTable[4];
jsonDbItemInfoEntry s_jsonClientSettingsTable[kDownriggers][20];
jsonDbItemInfoEntry s_jsonSharedSettingsTable[10];

// Fills every cache with its group's keys in table order, no value received yet.
const bool s_cachesReady = [] {
    int counts[5] = {0, 0, 0, 0, 0};
    jsonValidDbItemEntry row;
    for (int i = 0; U_BLUETOOTH_JSON_bGetValidDbItem(i, &row); i++) {
        const jsonDbItemInfoEntry e = {row.fcid, JSON_NO_VALUE, 0};
        const int k = counts[row.eDbItemGroup]++;
        switch (row.eDbItemGroup) {
            case jsonDbItemGroupMasterStatus: s_jsonMasterStatusTable[k] = e; break;
            case jsonDbItemGroupClientStatus:
                for (auto& r : s_jsonClientStatusTable) r[k] = e;
                break;
            case jsonDbItemGroupMasterSettings: s_jsonMasterSettingsTable[k] = e; break;
            case jsonDbItemGroupClientSettings:
                for (auto& r : s_jsonClientSettingsTable) r[k] = e;
                break;
            case jsonDbItemGroupSharedSettings: s_jsonSharedSettingsTable[k] = e; break;
            default: break;
        }
    }
    return true;
}();

template <size_t N>
jsonDbItemInfoEntry* entryOf(jsonDbItemInfoEntry (&row)[N], FOURCHARID fcid) {
    for (jsonDbItemInfoEntry& e : row)
        if (e.fcid == fcid) return &e;
    return nullptr;
}

template <size_t N>
void store(jsonDbItemInfoEntry (&row)[N], FOURCHARID fcid, U32 value, bool every) {
    for (jsonDbItemInfoEntry& e : row) {
        if (e.fcid != fcid) continue;
        e.u32Value = value;
        if (!every) return;
    }
}

bool downrigger(int id) {
    return id >= jsonDeviceIdDownrigger1 && id <= jsonDeviceIdDownrigger4;
}

}  // namespace

// A command to the peer under a new id; the pairs follow the callback's parameter.
#define JSON_SEND(name, dest, method, callback, param, ...)                                               \
    U_BLUETOOTH_JSON_nSendMessage(U_BLUETOOTH_JSON_pPopulateMessage(dest, 0, jsonMsgCommand, method,     \
                                                                    jsonResultOk,                       \
                                                                    (jsonGenericCallback)(callback),    \
                                                                    param, __VA_ARGS__),                \
                                  name)

int U_BLUETOOTH_JSON_nNotifyDbItemsCommand(BD_ADDR_t* pBdDestAddress, BOOLEAN bEnable,
                                           jsonDbItemArrayCallback pfCallback, void* pParam) {
    return JSON_SEND("U_BLUETOOTH_JSON_nNotifyDbItemsCommand", pBdDestAddress, jsonMethodNotifyDbItems, pfCallback,
                     pParam, jsonParamMaskEnable, (int)bEnable, 0);
}

int U_BLUETOOTH_JSON_nSetDbItemCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, FOURCHARID fcid,
                                       U32 u32Value, jsonResultCallback pfCallback, void* pParam) {
    return JSON_SEND("U_BLUETOOTH_JSON_nSetDbItemCommand", pBdDestAddress, jsonMethodSetDbItem, pfCallback, pParam,
                     jsonParamMaskDeviceId, (U32)eDeviceId, jsonParamMaskFcid, (U32)fcid, jsonParamMaskValue,
                     u32Value, 0);
}

#define JSON_DEVICE_COMMAND(Op)                                                                               \
    int U_BLUETOOTH_JSON_n##Op##Command(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,                    \
                                        jsonResultCallback pfCallback, void* pParam) {                        \
        return JSON_SEND("U_BLUETOOTH_JSON_n" #Op "Command", pBdDestAddress, jsonMethod##Op, pfCallback, pParam, \
                         jsonParamMaskDeviceId, (U32)eDeviceId, 0);                                           \
    }
JSON_DEVICE_COMMAND(SetWaterZero)
JSON_DEVICE_COMMAND(AutoUp)
JSON_DEVICE_COMMAND(PowerOff)
JSON_DEVICE_COMMAND(RestoreDefaults)
JSON_DEVICE_COMMAND(IdentifyDownrigger)
#undef JSON_DEVICE_COMMAND

#define JSON_SWITCH_COMMAND(Op)                                                                               \
    int U_BLUETOOTH_JSON_n##Op##Command(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId, BOOLEAN bOn,       \
                                        jsonResultCallback pfCallback, void* pParam) {                        \
        return JSON_SEND("U_BLUETOOTH_JSON_n" #Op "Command", pBdDestAddress, jsonMethod##Op, pfCallback, pParam, \
                         jsonParamMaskDeviceId, (U32)eDeviceId, jsonParamMaskEnable, (int)bOn, 0);            \
    }
JSON_SWITCH_COMMAND(ManualUp)
JSON_SWITCH_COMMAND(ManualDown)
JSON_SWITCH_COMMAND(CycleMode)
JSON_SWITCH_COMMAND(BottomTracking)
#undef JSON_SWITCH_COMMAND

int U_BLUETOOTH_JSON_nSoftwareUpdateCommand(BD_ADDR_t* pBdDestAddress, int nVersion, int nNumBytes,
                                            jsonSoftwareUpdateCallback pfCallback, void* pParam) {
    return JSON_SEND("U_BLUETOOTH_JSON_nSoftwareUpdateCommand", pBdDestAddress, jsonMethodSoftwareUpdate, pfCallback,
                     pParam, jsonParamMaskVersion, (U32)nVersion, jsonParamMaskNumBytes, (U32)nNumBytes, 0);
}

int U_BLUETOOTH_JSON_nForgetPairingCommand(BD_ADDR_t* pBdDestAddress, BD_ADDR_t* pBdAddressToForget,
                                           jsonResultCallback pfCallback, void* pParam) {
    BD_ADDR_t forget = {0, 0, 0, 0, 0, 0};
    if (pBdAddressToForget) forget = *pBdAddressToForget;
    return JSON_SEND("U_BLUETOOTH_JSON_nForgetPairingCommand", pBdDestAddress, jsonMethodForgetPairing, pfCallback,
                     pParam, jsonParamMaskAddress, forget, 0);
}

int U_BLUETOOTH_JSON_nGoToDepthPresetCommand(BD_ADDR_t* pBdDestAddress, jsonDeviceId eDeviceId,
                                             jsonDepthPreset eDepthPreset, jsonResultCallback pfCallback,
                                             void* pParam) {
    return JSON_SEND("U_BLUETOOTH_JSON_nGoToDepthPresetCommand", pBdDestAddress, jsonMethodGoToDepthPreset,
                     pfCallback, pParam, jsonParamMaskDeviceId, (U32)eDeviceId, jsonParamMaskDepthPreset,
                     (U32)eDepthPreset, 0);
}

int U_BLUETOOTH_JSON_nInlineTestModeCommand(BD_ADDR_t* pBdDestAddress, jsonResultCallback pfCallback, void* pParam) {
    return JSON_SEND("U_BLUETOOTH_JSON_nInlineTestModeCommand", pBdDestAddress, jsonMethodInlineTestMode, pfCallback,
                     pParam, 0);
}
#undef JSON_SEND

// A response to a received command under its id; the pairs follow the result.
#define JSON_RESPOND(name, command, result, ...)                                                            \
    U_BLUETOOTH_JSON_nSendMessage(U_BLUETOOTH_JSON_pPopulateMessage(&(command)->bdAddress, (command)->u32MsgId, \
                                                                    jsonMsgResponse, (command)->eMethod,     \
                                                                    result, nullptr, nullptr, __VA_ARGS__),  \
                                  name)

int U_BLUETOOTH_JSON_nSoftwareUpdateProgress(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonResultCode eResult,
                                             int nNumBytes) {
    return U_BLUETOOTH_JSON_nSendMessage(
        U_BLUETOOTH_JSON_pPopulateMessage(pBdAddress, u32MsgId, jsonMsgResponse, jsonMethodSoftwareUpdate, eResult,
                                          nullptr, nullptr, jsonParamMaskNumBytes, (U32)nNumBytes, 0),
        "U_BLUETOOTH_JSON_nSoftwareUpdateProgress");
}

// The unit is no downrigger: what only a downrigger carries out is refused.
#define JSON_REFUSE(Op) \
    S32 U_BLUETOOTH_JSON_nHandle##Op##Command(jsonMessage* pMessage) { \
        return JSON_RESPOND("U_BLUETOOTH_JSON_nHandle" #Op "Command", pMessage, jsonResultFailure, 0); \
    }
JSON_REFUSE(SetDbItem)
JSON_REFUSE(SetWaterZero)
JSON_REFUSE(AutoUp)
JSON_REFUSE(ManualUp)
JSON_REFUSE(ManualDown)
JSON_REFUSE(CycleMode)
JSON_REFUSE(BottomTracking)
JSON_REFUSE(PowerOff)
JSON_REFUSE(RestoreDefaults)
JSON_REFUSE(ForgetPairing)
JSON_REFUSE(GoToDepthPreset)
JSON_REFUSE(InlineTestMode)
JSON_REFUSE(IdentifyDownrigger)
#undef JSON_REFUSE

S32 U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand(jsonMessage* pMessage) {
    return JSON_RESPOND("U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand", pMessage, jsonResultFailure,
                        jsonParamMaskNumBytes, (U32)0, 0);
}

S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand(jsonMessage* pMessage) {
    jsonDbItemArray none;
    memset(&none, 0, sizeof none);
    none.nSize = 1;
    none.aDbItems[0] = {jsonDeviceIdDownriggerAll, FCC("SNUL"), 0};
    return JSON_RESPOND("U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand", pMessage, jsonResultFailure,
                        jsonParamMaskDbItemArray, (const jsonDbItemArray*)&none, 0);
}

S32 U_BLUETOOTH_JSON_nHandleAuthChallengeCommand(jsonMessage* pMessage) {
    const jsonParams& p = pMessage->sParams;
    // A key index outside the table never reaches it.
    U64* plain = p.nAuthKey >= 0 && p.nAuthKey < U_AUTHENTICATION_KEYS
                     ? U_AUTHENTICATION_ullConvertToPlaintext(p.nAuthKey, 1, &p.u64AuthData)
                     : nullptr;
    if (!plain) return JSON_RESPOND("U_BLUETOOTH_JSON_nHandleAuthChallengeCommand", pMessage, jsonResultFailure, 0);
    const U64 answer = plain[0];
    H_MEMORY_vFree(plain);
    const jsonDeviceId id = U_BLUETOOTH_JSON_eGetDeviceId(&pMessage->bdAddress);
    if (id == jsonDeviceIdUnknown) U_BLUETOOTH_JSON_vSetMaster(&pMessage->bdAddress, FALSE);
    return JSON_RESPOND("U_BLUETOOTH_JSON_nHandleAuthChallengeCommand", pMessage, jsonResultOk, jsonParamMaskVersion,
                        (U32)p.nVersion, jsonParamMaskAuthData, answer, 0);
}

namespace {

S32 receiveDbItems(jsonMessage* m, int handler, const char* name) {
    if (U_BLUETOOTH_JSON_nSetResponseCallback(m, handler, name) != 0) return 0;
    U_BLUETOOTH_JSON_vUpdateDatabaseItemArray(&m->bdAddress, &m->sParams.sDbItemArray);
    T_BLUETOOTH_JSON_nExecuteCallback(m);
    return 0;
}

}  // namespace

S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse(jsonMessage* pMessage) {
    return receiveDbItems(pMessage, 5, "U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse");
}

S32 U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify(jsonMessage* pMessage) {
    return receiveDbItems(pMessage, 6, "U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify");
}

void U_BLUETOOTH_JSON_vUpdateDatabaseItemArray(BD_ADDR_t* pBdSrcAddress, jsonDbItemArray* pArray) {
    if (!pArray) return;
    for (int i = 0; i < pArray->nSize && i < JSON_DB_ITEMS; i++)
        U_BLUETOOTH_JSON_vUpdateDatabaseItemEx(pBdSrcAddress, &pArray->aDbItems[i]);
}

void U_BLUETOOTH_JSON_vUpdateDatabaseItemEx(BD_ADDR_t* pBdSrcAddress, jsonDbItem* pDbItem) {
    (void)s_cachesReady;
    const jsonDbItemGroup group = U_BLUETOOTH_JSON_eGetValidDbItemGroup(pDbItem->fcid);
    const jsonDeviceId source =
        pBdSrcAddress ? U_BLUETOOTH_JSON_eGetDeviceId(pBdSrcAddress) : jsonDeviceIdControlHead;
    const int device = pDbItem->eDeviceId;
    const FOURCHARID key = pDbItem->fcid;
    const U32 value = pDbItem->u32Value;
    switch (group) {
        case jsonDbItemGroupMasterStatus:
            if (source == jsonDeviceIdDownrigger1) store(s_jsonMasterStatusTable, key, value, false);
            break;
        case jsonDbItemGroupClientStatus:
            if (source == jsonDeviceIdDownrigger1 && downrigger(device))
                store(s_jsonClientStatusTable[device - 1], key, value, false);
            break;
        case jsonDbItemGroupMasterSettings:
            if (device == jsonDeviceIdDownrigger1) store(s_jsonMasterSettingsTable, key, value, false);
            break;
        case jsonDbItemGroupClientSettings:
            if (downrigger(device)) store(s_jsonClientSettingsTable[device - 1], key, value, true);
            break;
        case jsonDbItemGroupSharedSettings: store(s_jsonSharedSettingsTable, key, value, true); break;
        default: break;
    }
}

BOOLEAN U_BLUETOOTH_JSON_bGetCachedDbItem(jsonDbItemGroup eGroup, jsonDeviceId eDeviceId, FOURCHARID fcid,
                                          U32* pu32Value) {
    (void)s_cachesReady;
    jsonDbItemInfoEntry* e = nullptr;
    switch (eGroup) {
        case jsonDbItemGroupMasterStatus: e = entryOf(s_jsonMasterStatusTable, fcid); break;
        case jsonDbItemGroupClientStatus:
            if (downrigger(eDeviceId)) e = entryOf(s_jsonClientStatusTable[eDeviceId - 1], fcid);
            break;
        case jsonDbItemGroupMasterSettings: e = entryOf(s_jsonMasterSettingsTable, fcid); break;
        case jsonDbItemGroupClientSettings:
            if (downrigger(eDeviceId)) e = entryOf(s_jsonClientSettingsTable[eDeviceId - 1], fcid);
            break;
        case jsonDbItemGroupSharedSettings: e = entryOf(s_jsonSharedSettingsTable, fcid); break;
        default: break;
    }
    if (!e) return FALSE;
    if (pu32Value) *pu32Value = e->u32Value;
    return TRUE;
}

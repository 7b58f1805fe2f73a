#include "accessory/u_bluetooth_json.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "accessory/accessory_link.h"
#include "accessory/u_JSON_decoder.h"
#include "accessory/u_JSON_encoder.h"
#include "accessory/u_bluetooth_json_private.h"

namespace {

struct NameRow {
    const char* name;
    int value;
};

const NameRow s_jsonHeaderTable[] = {{"unknown", 0},  {"apiver", 1}, {"id", 2},     {"type", 4},
                                     {"method", 8},   {"result", 16}, {"params", 32}};
const NameRow s_jsonMsgTypeTable[] = {
    {"unknown", -1}, {"command", 0}, {"response", 1}, {"notify", 2}, {"nak", 3}};
const NameRow s_jsonMethodTable[] = {
    {"unknown", -1},        {"notifyDeviceInfo", 0}, {"notifyDbItems", 1},   {"setDbItem", 2},
    {"setWaterZero", 3},    {"autoUp", 4},           {"manualUp", 5},        {"manualDown", 6},
    {"cycleMode", 7},       {"bottomTracking", 8},   {"powerOff", 9},        {"restoreDefaults", 10},
    {"softwareUpdate", 11}, {"authChallenge", 12},   {"forgetPairing", 13},  {"goToDepthPreset", 14},
    {"inlineTestMode", 15}, {"identifyDownrigger", 16}};
const NameRow s_jsonParamTable[] = {
    {"unknown", 0},     {"enable", 1},      {"connected", 2},   {"version", 4},     {"value", 8},
    {"authKey", 16},    {"numBytes", 32},   {"fcid", 64},       {"deviceId", 128},  {"authData", 256},
    {"address", 512},   {"name", 1024},     {"serial", 2048},   {"dbItemArray", 4096}, {"depthPreset", 8192}};
const NameRow s_jsonDeviceIdTable[] = {
    {"unknown", -1},  {"downriggerAll", 0}, {"downrigger1", 1}, {"downrigger2", 2}, {"downrigger3", 3},
    {"downrigger4", 4}, {"vantrek", 5},     {"phone", 6},       {"iPhone", 7},      {"android", 8},
    {"test", 9},      {"controlHead", 10},  {"deleted", 86}};
const NameRow s_jsonResultCodeTable[] = {
    {"unknown", -1}, {"ok", 0}, {"more", 1}, {"complete", 2}, {"timeout", 3}, {"failure", 4}};
const NameRow s_jsonDepthPresetTable[] = {{"unknown", -1}, {"recall", 0},  {"preset1", 1}, {"preset2", 2},
                                          {"preset3", 3},  {"preset4", 4}, {"preset5", 5}};

const S32 s_jsonExpectedHeaderMask[jsonMsgCount] = {jsonHeaderMaskCommand, jsonHeaderMaskResponse,
                                                    jsonHeaderMaskNotify, jsonHeaderMaskNak};

constexpr S32 X = jsonParamMaskNone;
const S32 s_jsonExpectedParamMask[jsonMethodCount][jsonMsgCount] = {
    {1, 3718, 3718, 0},  // notifyDeviceInfo
    {1, 4096, 4096, 0},  // notifyDbItems
    {200, 0, X, 0},      // setDbItem
    {128, 0, X, 0},      // setWaterZero
    {128, 0, X, 0},      // autoUp
    {129, 0, X, 0},      // manualUp
    {129, 0, X, 0},      // manualDown
    {129, 0, X, 0},      // cycleMode
    {129, 0, X, 0},      // bottomTracking
    {128, 0, X, 0},      // powerOff
    {128, 0, X, 0},      // restoreDefaults
    {36, 32, X, 0},      // softwareUpdate
    {404, 260, X, 0},    // authChallenge
    {512, 0, X, 0},      // forgetPairing
    {8320, 0, X, 0},     // goToDepthPreset
    {0, 0, X, 0},        // inlineTestMode
    {128, 0, X, 0},      // identifyDownrigger
};

const jsonValidDbItemEntry s_jsonValidDbItemTable[] = {
    {FCC("IDEP"), jsonDbItemGroupMasterStatus},    {FCC("RVT1"), jsonDbItemGroupMasterStatus},
    {FCC("RVT2"), jsonDbItemGroupMasterStatus},    {FCC("RVT3"), jsonDbItemGroupMasterStatus},
    {FCC("RVT4"), jsonDbItemGroupMasterStatus},    {FCC("RVT5"), jsonDbItemGroupMasterStatus},
    {FCC("SFBT"), jsonDbItemGroupMasterStatus},    {FCC("SFCO"), jsonDbItemGroupMasterStatus},
    {FCC("SPBT"), jsonDbItemGroupMasterStatus},    {FCC("STCO"), jsonDbItemGroupMasterStatus},
    {FCC("ITXD"), jsonDbItemGroupMasterStatus},    {FCC("RMSD"), jsonDbItemGroupMasterStatus},
    {FCC("SSEN"), jsonDbItemGroupMasterStatus},    {FCC("SCBT"), jsonDbItemGroupMasterStatus},
    {FCC("STXS"), jsonDbItemGroupMasterStatus},    {FCC("RDLC"), jsonDbItemGroupClientStatus},
    {FCC("RDRM"), jsonDbItemGroupClientStatus},    {FCC("IVLT"), jsonDbItemGroupClientStatus},
    {FCC("IBAT"), jsonDbItemGroupClientStatus},    {FCC("IACL"), jsonDbItemGroupClientStatus},
    {FCC("IADC"), jsonDbItemGroupClientStatus},    {FCC("IADM"), jsonDbItemGroupClientStatus},
    {FCC("IADP"), jsonDbItemGroupClientStatus},    {FCC("IALV"), jsonDbItemGroupClientStatus},
    {FCC("IASR"), jsonDbItemGroupClientStatus},    {FCC("SDPO"), jsonDbItemGroupMasterSettings},
    {FCC("SSWA"), jsonDbItemGroupMasterSettings},  {FCC("SSRW"), jsonDbItemGroupMasterSettings},
    {FCC("SSDL"), jsonDbItemGroupMasterSettings},  {FCC("SD1I"), jsonDbItemGroupClientSettings},
    {FCC("SD1U"), jsonDbItemGroupClientSettings},  {FCC("SD1F"), jsonDbItemGroupClientSettings},
    {FCC("SD1R"), jsonDbItemGroupClientSettings},  {FCC("SD1C"), jsonDbItemGroupClientSettings},
    {FCC("SD1P"), jsonDbItemGroupClientSettings},  {FCC("SD10"), jsonDbItemGroupClientSettings},
    {FCC("SD11"), jsonDbItemGroupClientSettings},  {FCC("SD12"), jsonDbItemGroupClientSettings},
    {FCC("SD13"), jsonDbItemGroupClientSettings},  {FCC("SD14"), jsonDbItemGroupClientSettings},
    {FCC("SD15"), jsonDbItemGroupClientSettings},  {FCC("SDCD"), jsonDbItemGroupClientSettings},
    {FCC("SDCT"), jsonDbItemGroupClientSettings},  {FCC("SDCR"), jsonDbItemGroupClientSettings},
    {FCC("SDCU"), jsonDbItemGroupClientSettings},  {FCC("SDCF"), jsonDbItemGroupClientSettings},
    {FCC("SDTD"), jsonDbItemGroupClientSettings},  {FCC("SDTS"), jsonDbItemGroupClientSettings},
    {FCC("RDTD"), jsonDbItemGroupClientSettings},  {FCC("SLNG"), jsonDbItemGroupSharedSettings},
    {FCC("SUTE"), jsonDbItemGroupSharedSettings},  {FCC("SUDP"), jsonDbItemGroupSharedSettings},
    {FCC("SUSP"), jsonDbItemGroupSharedSettings},  {FCC("SBAK"), jsonDbItemGroupSharedSettings},
    {FCC("SCCP"), jsonDbItemGroupSharedSettings},  {FCC("SBL1"), jsonDbItemGroupSharedSettings},
    {FCC("SBL2"), jsonDbItemGroupSharedSettings},  {FCC("SBL3"), jsonDbItemGroupSharedSettings},
    {FCC("SBL4"), jsonDbItemGroupSharedSettings},
};
static_assert(sizeof s_jsonValidDbItemTable / sizeof s_jsonValidDbItemTable[0] == 59, "59 data items travel");

U32 s_u32NextMsgId = JSON_FIRST_MSG_ID;

// The first row of that name; found tells whether there was one.
template <size_t N>
int lookup(const NameRow (&table)[N], const char* text, bool* found) {
    for (const NameRow& row : table)
        if (strcmp(row.name, text) == 0) {
            *found = true;
            return row.value;
        }
    *found = false;
    return -1;
}

template <size_t N>
const char* nameOf(const NameRow (&table)[N], int value) {
    for (const NameRow& row : table)
        if (row.value == value) return row.name;
    return nullptr;
}

bool emptyContainer(JSON_decoder v) {
    if (JSON_util_get_child_count(v) != 1) return false;
    JSON_decoder c = JSON_util_get_child(v, 0);
    return JSON_util_get_type(c) == JSON_TYPE_OBJECT && JSON_util_get_child_count(c) == 0;
}

int members(JSON_decoder v) {
    return emptyContainer(v) ? 0 : JSON_util_get_child_count(v);
}

FOURCHARID fcidOf(const char* s) {
    return (FOURCHARID)(U8)s[0] | (FOURCHARID)(U8)s[1] << 8 | (FOURCHARID)(U8)s[2] << 16 |
           (FOURCHARID)(U8)s[3] << 24;
}

bool readFcid(JSON_decoder v, FOURCHARID* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    const char* s = JSON_util_get_string(v);
    if (strlen(s) != 4) return false;
    *out = fcidOf(s);
    return true;
}

bool readInteger(JSON_decoder v, S64* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_INT) return false;
    *out = JSON_util_get_int64(v);
    return true;
}

bool readDeviceId(JSON_decoder v, jsonDeviceId* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    bool found;
    const int id = lookup(s_jsonDeviceIdTable, JSON_util_get_string(v), &found);
    if (!found) printf("Parsed unknown device id: %s\r\n", JSON_util_get_string(v));
    *out = (jsonDeviceId)id;
    return found && id != jsonDeviceIdUnknown;
}

bool readText(JSON_decoder v, char* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    const char* s = JSON_util_get_string(v);
    if (strlen(s) > JSON_TEXT_SIZE - 1) return false;
    strcpy(out, s);
    return true;
}

// One element of "dbItemArray": exactly "deviceId", "fcid" and "value", each valid.
bool T_BLUETOOTH_JSON_nParseDbItem(JSON_decoder v, jsonDbItem* item) {
    if (JSON_util_get_type(v) != JSON_TYPE_OBJECT) return false;
    const int n = members(v);
    S32 seen = 0;
    for (int i = 0; i < n; i++) {
        JSON_decoder m = JSON_util_get_child(v, i);
        bool found;
        const int bit = lookup(s_jsonParamTable, JSON_util_get_key(m), &found);
        if (!found) {
            printf("Parsed unknown param: %s\r\n", JSON_util_get_key(m));
            return false;
        }
        if (seen & bit) return false;
        S64 x;
        switch (bit) {
            case jsonParamMaskDeviceId:
                if (!readDeviceId(m, &item->eDeviceId)) return false;
                break;
            case jsonParamMaskFcid:
                if (!readFcid(m, &item->fcid)) return false;
                break;
            case jsonParamMaskValue:
                if (!readInteger(m, &x)) return false;
                item->u32Value = (U32)x;
                break;
            default: return false;
        }
        seen |= bit;
    }
    return seen == (jsonParamMaskDeviceId | jsonParamMaskFcid | jsonParamMaskValue);
}

bool readDbItemArray(JSON_decoder v, jsonDbItemArray* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_ARRAY) return false;
    const int n = members(v);
    // The record has room for eight: a longer array is refused rather than cut.
    if (n > JSON_DB_ITEMS) return false;
    out->nSize = 0;
    for (int i = 0; i < n; i++) {
        jsonDbItem item = {jsonDeviceIdUnknown, 0, 0};
        if (T_BLUETOOTH_JSON_nParseDbItem(JSON_util_get_child(v, i), &item)) out->aDbItems[out->nSize++] = item;
    }
    return out->nSize == n;
}

bool readParam(int bit, JSON_decoder v, jsonParams* p) {
    const JSON_type_t t = JSON_util_get_type(v);
    S64 x;
    bool found;
    switch (bit) {
        case jsonParamMaskEnable:
        case jsonParamMaskConnected:
            if (t != JSON_TYPE_BOOLEAN_TRUE && t != JSON_TYPE_BOOLEAN_FALSE) return false;
            (bit == jsonParamMaskEnable ? p->bEnable : p->bConnected) = t == JSON_TYPE_BOOLEAN_TRUE;
            return true;
        case jsonParamMaskVersion:
        case jsonParamMaskValue:
        case jsonParamMaskAuthKey:
        case jsonParamMaskNumBytes:
            if (!readInteger(v, &x)) return false;
            if (bit == jsonParamMaskVersion) p->nVersion = (S32)(U32)x;
            if (bit == jsonParamMaskValue) p->u32Value = (U32)x;
            if (bit == jsonParamMaskAuthKey) p->nAuthKey = (S32)(U32)x;
            if (bit == jsonParamMaskNumBytes) p->nNumBytes = (S32)(U32)x;
            return true;
        case jsonParamMaskAuthData:
            if (!readInteger(v, &x)) return false;
            p->u64AuthData = (U64)x;
            return true;
        case jsonParamMaskFcid: return readFcid(v, &p->fcid);
        case jsonParamMaskDeviceId: return readDeviceId(v, &p->eDeviceId);
        case jsonParamMaskDepthPreset: {
            if (t != JSON_TYPE_STRING) return false;
            const int preset = lookup(s_jsonDepthPresetTable, JSON_util_get_string(v), &found);
            if (!found) printf("Parsed unknown depth preset: %s\r\n", JSON_util_get_string(v));
            p->eDepthPreset = (jsonDepthPreset)preset;
            return found && preset != jsonDepthPresetUnknown;
        }
        case jsonParamMaskAddress:
            if (t != JSON_TYPE_STRING) return false;
            if (U_BLUETOOTH_JSON_nParseMacAddress(JSON_util_get_string(v), &p->bdAddress) != 0) {
                printf("Parsed invalid MAC address: %s\r\n", JSON_util_get_string(v));
                return false;
            }
            return true;
        case jsonParamMaskName: return readText(v, p->cName);
        case jsonParamMaskSerial: return readText(v, p->cSerial);
        case jsonParamMaskDbItemArray: return readDbItemArray(v, &p->sDbItemArray);
        default: return false;
    }
}

int U_BLUETOOTH_JSON_nParseHeader(JSON_decoder root, jsonMessage* m, JSON_decoder* params) {
    for (int i = 0; i < JSON_util_get_child_count(root); i++) {
        JSON_decoder v = JSON_util_get_child(root, i);
        const char* key = JSON_util_get_key(v);
        bool found;
        const int bit = lookup(s_jsonHeaderTable, key, &found);
        if (!found) printf("Parsed unknown header: %s\r\n", key);
        const JSON_type_t t = JSON_util_get_type(v);
        bool ok = false;
        S64 x;
        switch (found ? bit : 0) {
            case jsonHeaderMaskApiVer:
                if (readInteger(v, &x)) {
                    m->u32ApiVer = (U32)x;
                    ok = m->u32ApiVer == 3;  // U_BLUETOOTH_JSON_bValidateApiVersion
                }
                break;
            case jsonHeaderMaskId:
                if (readInteger(v, &x)) {
                    m->u32MsgId = (U32)x;
                    ok = true;
                }
                break;
            case jsonHeaderMaskType:
                if (t == JSON_TYPE_STRING) {
                    const int type = lookup(s_jsonMsgTypeTable, JSON_util_get_string(v), &found);
                    if (!found) printf("Parsed unknown msg type: %s\r\n", JSON_util_get_string(v));
                    m->eMsgType = (jsonMsgType)type;
                    ok = found && type != jsonMsgUnknown;
                }
                break;
            case jsonHeaderMaskMethod:
                if (t == JSON_TYPE_STRING) {
                    const int method = lookup(s_jsonMethodTable, JSON_util_get_string(v), &found);
                    if (!found) printf("Parsed unknown method: %s\r\n", JSON_util_get_string(v));
                    m->eMethod = (jsonMethod)method;
                    ok = method != jsonMethodUnknown || m->eMsgType == jsonMsgNak;
                }
                break;
            case jsonHeaderMaskResult:
                if (t == JSON_TYPE_STRING) {
                    const int result = lookup(s_jsonResultCodeTable, JSON_util_get_string(v), &found);
                    if (!found) printf("Parsed unknown result code: %s\r\n", JSON_util_get_string(v));
                    m->eResult = (jsonResultCode)result;
                    ok = found && result != jsonResultUnknown;
                }
                break;
            case jsonHeaderMaskParams:
                if (t == JSON_TYPE_OBJECT) {
                    *params = v;
                    ok = true;
                } else if (t == JSON_TYPE_NULL) {
                    *params = nullptr;
                    ok = true;
                }
                break;
            default: break;
        }
        if (!ok) {
            printf("Failed to Parse Header\r");
            return -1;
        }
        m->eHeaderMask |= bit;
    }
    return 0;
}

int U_BLUETOOTH_JSON_nParseParams(JSON_decoder params, jsonMessage* m) {
    const S32 expected = U_BLUETOOTH_JSON_nExpectedParamMask(m->eMethod, m->eMsgType);
    jsonParams* p = &m->sParams;
    bool ok = expected != jsonParamMaskNone;
    const int n = members(params);
    for (int i = 0; ok && i < n; i++) {
        JSON_decoder v = JSON_util_get_child(params, i);
        bool found;
        const int bit = lookup(s_jsonParamTable, JSON_util_get_key(v), &found);
        if (!found) printf("Parsed unknown param: %s\r\n", JSON_util_get_key(v));
        ok = found && bit != 0 && (expected & bit) && readParam(bit, v, p);
        if (ok) p->eParamMask |= bit;
    }
    if (!ok) {
        printf("Failed to Parse Params\r");
        return -1;
    }
    if (p->eParamMask != expected)
        printf("Expected parameter mismatch: parsed = 0x%08X, expected = 0x%08X\r\n", (unsigned)p->eParamMask,
               (unsigned)expected);
    return 0;
}

// A writer error is reported and writing goes on.
void encode(JSON_encoder w, JSON_type_t kind, const char* key, const void* value, FILE* f) {
    const int rc = JSON_encode(w, kind, key, value, f);
    if (rc != 0) printf("JSON encoded error: %d\r\n", rc);
}

void writeName(JSON_encoder w, FILE* f, const char* key, const char* name) {
    encode(w, JSON_TYPE_STRING, key, name, f);
}

void writeInt(JSON_encoder w, FILE* f, const char* key, S32 v) {
    encode(w, JSON_TYPE_INT, key, &v, f);
}

void writeInt64(JSON_encoder w, FILE* f, const char* key, S64 v) {
    encode(w, JSON_TYPE_INT64, key, &v, f);
}

void writeBool(JSON_encoder w, FILE* f, const char* key, BOOLEAN v) {
    encode(w, v ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, key, nullptr, f);
}

// The name of a value, "unknown" with a diagnostic for one outside the table (-1 quietly).
template <size_t N>
const char* composedName(const NameRow (&table)[N], int value, const char* diagnostic) {
    const char* name = nameOf(table, value);
    if (!name) printf(diagnostic, value);
    return name ? name : "unknown";
}

void writeFcid(JSON_encoder w, FILE* f, const char* key, FOURCHARID fcid) {
    const char s[5] = {(char)(fcid & 0xFF), (char)((fcid >> 8) & 0xFF), (char)((fcid >> 16) & 0xFF),
                       (char)(fcid >> 24), 0};
    writeName(w, f, key, s);
}

void writeText(JSON_encoder w, FILE* f, const char* key, const char* field) {
    char s[JSON_TEXT_SIZE];
    memcpy(s, field, sizeof s);
    s[JSON_TEXT_SIZE - 1] = 0;
    writeName(w, f, key, s);
}

void writeParams(JSON_encoder w, FILE* f, const jsonParams* p) {
    const S32 mask = p->eParamMask;
    if (mask & jsonParamMaskDeviceId)
        writeName(w, f, "deviceId",
                  composedName(s_jsonDeviceIdTable, p->eDeviceId, "Composed unknown device id: %d\r\n"));
    if (mask & jsonParamMaskAddress) writeName(w, f, "address", U_BLUETOOTH_JSON_pcComposeMacAddress(&p->bdAddress));
    if (mask & jsonParamMaskName) writeText(w, f, "name", p->cName);
    if (mask & jsonParamMaskSerial) writeText(w, f, "serial", p->cSerial);
    if (mask & jsonParamMaskVersion) writeInt(w, f, "version", p->nVersion);
    if (mask & jsonParamMaskConnected) writeBool(w, f, "connected", p->bConnected);
    if (mask & jsonParamMaskFcid) writeFcid(w, f, "fcid", p->fcid);
    if (mask & jsonParamMaskValue) writeInt(w, f, "value", (S32)p->u32Value);
    if (mask & jsonParamMaskNumBytes) writeInt(w, f, "numBytes", p->nNumBytes);
    if (mask & jsonParamMaskAuthKey) writeInt(w, f, "authKey", p->nAuthKey);
    if (mask & jsonParamMaskAuthData) writeInt64(w, f, "authData", (S64)p->u64AuthData);
    if (mask & jsonParamMaskEnable) writeBool(w, f, "enable", p->bEnable);
    if (mask & jsonParamMaskDbItemArray) {
        encode(w, JSON_TYPE_ARRAY, "dbItemArray", nullptr, f);
        const int n = p->sDbItemArray.nSize < 0               ? 0
                      : p->sDbItemArray.nSize > JSON_DB_ITEMS ? JSON_DB_ITEMS
                                                              : p->sDbItemArray.nSize;
        for (int i = 0; i < n; i++) {
            const jsonDbItem& item = p->sDbItemArray.aDbItems[i];
            encode(w, JSON_TYPE_OBJECT, nullptr, nullptr, f);
            writeName(w, f, "deviceId",
                      composedName(s_jsonDeviceIdTable, item.eDeviceId, "Composed unknown device id: %d\r\n"));
            writeFcid(w, f, "fcid", item.fcid);
            writeInt(w, f, "value", (S32)item.u32Value);
            encode(w, JSON_TYPE_OBJECT_END, nullptr, nullptr, f);
        }
        encode(w, JSON_TYPE_ARRAY_END, nullptr, nullptr, f);
    }
    if (mask & jsonParamMaskDepthPreset)
        writeName(w, f, "depthPreset",
                  composedName(s_jsonDepthPresetTable, p->eDepthPreset, "Composed unknown depth preset: %d\r\n"));
}

bool composeTo(const jsonMessage* m, FILE* f) {
    JSON_encoder w = new_JSON_encoder(f, JSON_TYPE_OBJECT);
    if (!w) return false;
    writeInt(w, f, "apiver", (S32)m->u32ApiVer);
    writeInt64(w, f, "id", (S64)m->u32MsgId);
    writeName(w, f, "type", composedName(s_jsonMsgTypeTable, m->eMsgType, "Composed unknown msg type: %d\r\n"));
    writeName(w, f, "method", composedName(s_jsonMethodTable, m->eMethod, "Composed unknown method: %d\r\n"));
    if (m->eHeaderMask & jsonHeaderMaskResult)
        writeName(w, f, "result",
                  composedName(s_jsonResultCodeTable, m->eResult, "Composed unknown result code: %d\r\n"));
    if (m->eHeaderMask & jsonHeaderMaskParams) {
        if (m->sParams.eParamMask == 0) {
            encode(w, JSON_TYPE_NULL, "params", nullptr, f);
        } else {
            encode(w, JSON_TYPE_OBJECT, "params", nullptr, f);
            writeParams(w, f, &m->sParams);
            encode(w, JSON_TYPE_OBJECT_END, nullptr, nullptr, f);
        }
    }
    JSON_encoder_done(w, f, JSON_TYPE_OBJECT);
    return true;
}

}  // namespace

const char* U_BLUETOOTH_JSON_pcMsgTypeName(int eMsgType) {
    return nameOf(s_jsonMsgTypeTable, eMsgType);
}
const char* U_BLUETOOTH_JSON_pcMethodName(int eMethod) {
    return nameOf(s_jsonMethodTable, eMethod);
}
const char* U_BLUETOOTH_JSON_pcResultName(int eResult) {
    return nameOf(s_jsonResultCodeTable, eResult);
}
const char* U_BLUETOOTH_JSON_pcDeviceIdName(int eDeviceId) {
    return nameOf(s_jsonDeviceIdTable, eDeviceId);
}
const char* U_BLUETOOTH_JSON_pcDepthPresetName(int eDepthPreset) {
    return nameOf(s_jsonDepthPresetTable, eDepthPreset);
}

S32 U_BLUETOOTH_JSON_nExpectedHeaderMask(jsonMsgType eMsgType) {
    return eMsgType >= 0 && eMsgType < jsonMsgCount ? s_jsonExpectedHeaderMask[eMsgType] : -1;
}

S32 U_BLUETOOTH_JSON_nExpectedParamMask(jsonMethod eMethod, jsonMsgType eMsgType) {
    if (eMethod < 0 || eMethod >= jsonMethodCount || eMsgType < 0 || eMsgType >= jsonMsgCount)
        return jsonParamMaskNone;
    return s_jsonExpectedParamMask[eMethod][eMsgType];
}

jsonDbItemGroup U_BLUETOOTH_JSON_eGetValidDbItemGroup(FOURCHARID fcid) {
    for (const jsonValidDbItemEntry& e : s_jsonValidDbItemTable)
        if (e.fcid == fcid) return e.eDbItemGroup;
    return jsonDbItemGroupUnknown;
}

BOOLEAN U_BLUETOOTH_JSON_bGetValidDbItem(int i, jsonValidDbItemEntry* pEntry) {
    if (i < 0 || i >= (int)(sizeof s_jsonValidDbItemTable / sizeof s_jsonValidDbItemTable[0])) return FALSE;
    *pEntry = s_jsonValidDbItemTable[i];
    return TRUE;
}

void U_BLUETOOTH_JSON_vInitJsonMessage(jsonMessage* pMessage) {
    memset(pMessage, 0, sizeof *pMessage);
    pMessage->eMsgType = jsonMsgUnknown;
    pMessage->eMethod = jsonMethodUnknown;
    pMessage->eResult = jsonResultUnknown;
}

BOOLEAN U_BLUETOOTH_JSON_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize) {
    return U_ACCESSORY_LINK_bCompleteMessage(pu8Data, nDataSize, pnStartIndex, pnMessageSize);
}

int U_BLUETOOTH_JSON_nParseMessage(BD_ADDR_t* pSrcAddress, const U8* pu8Data, int nDataSize, jsonMessage* pMessage) {
    (void)nDataSize;
    U_BLUETOOTH_JSON_vInitJsonMessage(pMessage);
    if (pSrcAddress) pMessage->bdAddress = *pSrcAddress;
    const char* text = pu8Data ? (const char*)pu8Data : "";
    JSON_decoder root = new_JSON_decoder(text);
    bool ok = false;
    if (!root) {
        printf("Failed to get decoder\r");
    } else if (JSON_util_get_type(root) != JSON_TYPE_OBJECT) {
        printf("Not JSON object\r");
    } else if (JSON_util_get_child_count(root) < 4) {
        printf("Child count not at least 4\r");
    } else {
        JSON_decoder params = nullptr;
        if (U_BLUETOOTH_JSON_nParseHeader(root, pMessage, &params) == 0) {
            if (pMessage->eHeaderMask != U_BLUETOOTH_JSON_nExpectedHeaderMask(pMessage->eMsgType))
                printf("Failed to Parse Header\r");
            else
                ok = !params || U_BLUETOOTH_JSON_nParseParams(params, pMessage) == 0;
        }
    }
    if (root) JSON_decoder_done(root);
    if (ok) return 0;
    printf("Received = %s\r\n", text);
    BD_ADDR_t src = pMessage->bdAddress;
    U_BLUETOOTH_JSON_nSendNak(&src, pMessage->u32MsgId, pMessage->eMethod);
    return -1;
}

int U_BLUETOOTH_JSON_nSendNak(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod) {
    jsonMessage* nak = U_BLUETOOTH_JSON_pPopulateMessage(pBdAddress, u32MsgId, jsonMsgNak, eMethod, jsonResultOk,
                                                         nullptr, nullptr, 0);
    return U_BLUETOOTH_JSON_nSendMessage(nak, "U_BLUETOOTH_JSON_nSendNak");
}

int U_BLUETOOTH_JSON_nComposeMessage(jsonMessage* pMessage, U8* pu8Buffer, int nBufferSize) {
    if (!pMessage || !pu8Buffer || nBufferSize < 1) return -1;
    char* text = nullptr;
    size_t len = 0;
    FILE* f = open_memstream(&text, &len);
    if (!f) return -1;
    const bool written = composeTo(pMessage, f);
    if (fclose(f) != 0 || !text) {
        free(text);
        return -1;
    }
    int result = 0;
    if (written) {
        // Text and its zero byte must fit: a longer text is refused, never cut or overrun.
        if (len + 1 <= (size_t)nBufferSize) {
            memcpy(pu8Buffer, text, len);
            pu8Buffer[len] = 0;
            result = (int)len;
        } else {
            result = -1;
        }
    }
    free(text);
    return result;
}

jsonMessage* U_BLUETOOTH_JSON_pPopulateMessage(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMsgType eMsgType,
                                               jsonMethod eMethod, jsonResultCode eResult,
                                               jsonGenericCallback pfCallback, void* pParam, ...) {
    jsonMessage* m = (jsonMessage*)malloc(sizeof(jsonMessage));
    if (!m) return nullptr;
    U_BLUETOOTH_JSON_vInitJsonMessage(m);
    if (pBdAddress) m->bdAddress = *pBdAddress;
    m->u32ApiVer = 3;
    m->eHeaderMask = U_BLUETOOTH_JSON_nExpectedHeaderMask(eMsgType);
    m->u32MsgId = u32MsgId ? u32MsgId : s_u32NextMsgId++;
    m->pfCallback.pfGeneric = pfCallback;
    m->pParam = pParam;
    m->eMsgType = eMsgType;
    m->eMethod = eMethod;
    m->eResult = eResult;
    jsonParams* p = &m->sParams;
    va_list ap;
    va_start(ap, pParam);
    for (;;) {
        const int bit = va_arg(ap, int);
        if (bit == 0) break;
        switch (bit) {
            case jsonParamMaskEnable: p->bEnable = va_arg(ap, int) ? TRUE : FALSE; break;
            case jsonParamMaskConnected: p->bConnected = va_arg(ap, int) ? TRUE : FALSE; break;
            case jsonParamMaskVersion: p->nVersion = (S32)va_arg(ap, U32); break;
            case jsonParamMaskValue: p->u32Value = va_arg(ap, U32); break;
            case jsonParamMaskAuthKey: p->nAuthKey = (S32)va_arg(ap, U32); break;
            case jsonParamMaskNumBytes: p->nNumBytes = (S32)va_arg(ap, U32); break;
            case jsonParamMaskFcid: p->fcid = va_arg(ap, U32); break;
            case jsonParamMaskDeviceId: p->eDeviceId = (jsonDeviceId)(S32)va_arg(ap, U32); break;
            case jsonParamMaskDepthPreset: p->eDepthPreset = (jsonDepthPreset)(S32)va_arg(ap, U32); break;
            case jsonParamMaskAuthData: p->u64AuthData = va_arg(ap, U64); break;
            case jsonParamMaskAddress: p->bdAddress = va_arg(ap, BD_ADDR_t); break;
            case jsonParamMaskName:
            case jsonParamMaskSerial: {
                const char* s = va_arg(ap, const char*);
                char* field = bit == jsonParamMaskName ? p->cName : p->cSerial;
                strncpy(field, s ? s : "", JSON_TEXT_SIZE - 1);
                field[JSON_TEXT_SIZE - 1] = 0;
                break;
            }
            case jsonParamMaskDbItemArray: {
                const jsonDbItemArray* a = va_arg(ap, const jsonDbItemArray*);
                if (a) p->sDbItemArray = *a;
                break;
            }
            default: (void)va_arg(ap, U32); break;
        }
        p->eParamMask |= bit;
    }
    va_end(ap);
    const S32 expected = eMethod == jsonMethodUnknown ? 0 : U_BLUETOOTH_JSON_nExpectedParamMask(eMethod, eMsgType);
    if (p->eParamMask != expected)
        printf("%s: Expected parameter mismatch, expected = 0x%08X, populated = 0x%08X.\r\n",
               "U_BLUETOOTH_JSON_pPopulateMessage", (unsigned)expected, (unsigned)p->eParamMask);
    return m;
}

int U_BLUETOOTH_JSON_nParseMacAddress(const char* pcText, BD_ADDR_t* pAddress) {
    memset(pAddress, 0, sizeof *pAddress);
    BD_ADDR_t read;
    if (!U_ACCESSORY_LINK_bReadAddress(pcText, &read, TRUE)) return -1;
    *pAddress = read;
    return 0;
}

const char* U_BLUETOOTH_JSON_pcComposeMacAddress(const BD_ADDR_t* pAddress) {
    static char s_text[20];
    U_ACCESSORY_LINK_vWriteAddress(pAddress, s_text, sizeof s_text);
    return s_text;
}

// The device table of the downrigger protocol, the subscriptions to it and "notifyDeviceInfo".
#include <stdio.h>
#include <string.h>

#include <mutex>

#include "accessory/u_bluetooth_json_private.h"

namespace {

// Written on the protocol's thread, read from other tasks too (the sonar history).
std::recursive_mutex s_tableLock;
jsonDeviceInfoEntry s_jsonDeviceInfoTable[jsonDeviceIdCount];
jsonNotificationEntry s_jsonNotificationTable[JSON_NOTIFICATION_SLOTS];
const BD_ADDR_t s_bdUnknownAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

typedef std::lock_guard<std::recursive_mutex> Guard;

bool inUse(const jsonDeviceInfoEntry& e) {
    return !U_BLUETOOTH_JSON_bNoAddress(&e.sDeviceInfo.bdAddress);
}

bool validId(int id) {
    return id >= 0 && id < jsonDeviceIdCount;
}

void copyText(char* field, const char* text) {
    memset(field, 0, JSON_TEXT_SIZE);
    if (text) strncpy(field, text, JSON_TEXT_SIZE - 1);
}

// Name and serial emptied, id -1, not connected: known by address only.
void forget(jsonDeviceInfoEntry& e) {
    memset(e.sDeviceInfo.cName, 0, JSON_TEXT_SIZE);
    memset(e.sDeviceInfo.cSerial, 0, JSON_TEXT_SIZE);
    e.sDeviceInfo.eDeviceId = jsonDeviceIdUnknown;
    e.sDeviceInfo.bConnected = FALSE;
}

void markDeleted(jsonDeviceInfoEntry& e) {
    e.sDeviceInfo.eDeviceId = jsonDeviceIdDeleted;
    e.sDeviceInfo.cName[0] = 0;
    e.sDeviceInfo.cSerial[0] = 0;
    e.sDeviceInfo.nVersion = 0;
    e.sDeviceInfo.bConnected = FALSE;
}

jsonDeviceInfoEntry* slotOf(const BD_ADDR_t* a) {
    if (!a) return nullptr;
    for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
        if (U_BLUETOOTH_JSON_bSameAddress(&e.sDeviceInfo.bdAddress, a)) return &e;
    return nullptr;
}

// The subscriber bit of a peer: none without a slot, or for ids -1 and 32 up.
U32 bitOf(const BD_ADDR_t* a) {
    const jsonDeviceId id = U_BLUETOOTH_JSON_eGetDeviceId(a);
    return id >= 0 && id < 32 ? 1u << id : 0;
}

jsonMessage* deviceInfoMessage(BD_ADDR_t* dest, U32 id, jsonMsgType type, jsonResultCode result,
                               const jsonDeviceInfo& info) {
    return U_BLUETOOTH_JSON_pPopulateMessage(dest, id, type, jsonMethodNotifyDeviceInfo, result, nullptr, nullptr,
                                             jsonParamMaskDeviceId, (U32)info.eDeviceId, jsonParamMaskAddress,
                                             info.bdAddress, jsonParamMaskName, info.cName, jsonParamMaskSerial,
                                             info.cSerial, jsonParamMaskVersion, (U32)info.nVersion,
                                             jsonParamMaskConnected, (int)info.bConnected, 0);
}

jsonDeviceInfo emptyInfo() {
    jsonDeviceInfo info;
    memset(&info, 0, sizeof info);
    info.eDeviceId = jsonDeviceIdDownriggerAll;
    return info;
}

}  // namespace

jsonDeviceId U_BLUETOOTH_JSON_eGetDeviceId(const BD_ADDR_t* pBdAddress) {
    Guard g(s_tableLock);
    const jsonDeviceInfoEntry* e = slotOf(pBdAddress);
    return e ? e->sDeviceInfo.eDeviceId : jsonDeviceIdUnknown;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoByDeviceId(jsonDeviceId eDeviceId, jsonDeviceInfo* pDeviceInfo) {
    Guard g(s_tableLock);
    if (!validId(eDeviceId) || !inUse(s_jsonDeviceInfoTable[eDeviceId])) return -1;
    if (pDeviceInfo) *pDeviceInfo = s_jsonDeviceInfoTable[eDeviceId].sDeviceInfo;
    return 0;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoByAddress(BD_ADDR_t*, jsonDeviceInfo* pDeviceInfo) {
    if (!pDeviceInfo) return -1;
    Guard g(s_tableLock);
    const jsonDeviceInfoEntry* e = slotOf(&pDeviceInfo->bdAddress);
    if (!e) return -1;
    *pDeviceInfo = e->sDeviceInfo;
    return 0;
}

int U_BLUETOOTH_JSON_nGetDeviceInfoArray(jsonDeviceInfoArray* pArray) {
    if (!pArray) return -1;
    Guard g(s_tableLock);
    memset(pArray, 0, sizeof *pArray);
    for (const jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
        if (inUse(e)) pArray->aDeviceInfo[pArray->nSize++] = e.sDeviceInfo;
    return pArray->nSize;
}

jsonDeviceInfoEntry U_BLUETOOTH_JSON_sGetDeviceInfoEntry(int i) {
    jsonDeviceInfoEntry e;
    memset(&e, 0, sizeof e);
    Guard g(s_tableLock);
    if (validId(i)) e = s_jsonDeviceInfoTable[i];
    return e;
}

int U_BLUETOOTH_JSON_nClearDeviceInfo(void) {
    Guard g(s_tableLock);
    memset(s_jsonDeviceInfoTable, 0, sizeof s_jsonDeviceInfoTable);
    return 0;
}

int U_BLUETOOTH_JSON_nClearOtherDeviceInfo(void) {
    Guard g(s_tableLock);
    for (int i = 1; i <= 9; i++)
        if (inUse(s_jsonDeviceInfoTable[i])) markDeleted(s_jsonDeviceInfoTable[i]);
    return 0;
}

int U_BLUETOOTH_JSON_nDeleteOtherClientDeviceInfo(void) {
    Guard g(s_tableLock);
    for (int i = 2; i <= 9; i++)
        if (inUse(s_jsonDeviceInfoTable[i])) markDeleted(s_jsonDeviceInfoTable[i]);
    return 0;
}

int U_BLUETOOTH_JSON_nClearDeviceInfoEntry(jsonDeviceId eDeviceId) {
    if (!validId(eDeviceId)) return -1;
    Guard g(s_tableLock);
    markDeleted(s_jsonDeviceInfoTable[eDeviceId]);
    return 0;
}

int U_BLUETOOTH_JSON_nDeleteDeviceInfo(jsonDeviceId eDeviceId) {
    if (!validId(eDeviceId)) return -1;
    Guard g(s_tableLock);
    if (inUse(s_jsonDeviceInfoTable[eDeviceId])) markDeleted(s_jsonDeviceInfoTable[eDeviceId]);
    return 0;
}

int U_BLUETOOTH_JSON_nSetDeviceInfo(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId, const char* pcName,
                                    const char* pcSerial, int nVersion, BOOLEAN bConnected,
                                    jsonDeviceId eSrcDeviceId, jsonDeviceId eLocalDeviceId) {
    Guard g(s_tableLock);
    if (eDeviceId == jsonDeviceIdDeleted) {
        jsonDeviceInfoEntry* e = slotOf(pBdAddress);
        if (e) forget(*e);
        return 0;
    }
    if (!validId(eDeviceId)) return -1;
    const BD_ADDR_t addr = !pBdAddress || U_BLUETOOTH_JSON_bNoAddress(pBdAddress) ? s_bdUnknownAddress : *pBdAddress;
    if (eDeviceId != jsonDeviceIdDownriggerAll &&
        U_BLUETOOTH_JSON_bSameAddress(&s_jsonDeviceInfoTable[0].sDeviceInfo.bdAddress, &addr))
        memset(&s_jsonDeviceInfoTable[0], 0, sizeof s_jsonDeviceInfoTable[0]);
    jsonDeviceInfoEntry& e = s_jsonDeviceInfoTable[eDeviceId];
    e.sDeviceInfo.bdAddress = addr;
    e.sDeviceInfo.eDeviceId = eDeviceId;
    copyText(e.sDeviceInfo.cName, pcName);
    copyText(e.sDeviceInfo.cSerial, pcSerial);
    e.sDeviceInfo.nVersion = nVersion;
    e.sDeviceInfo.bConnected = bConnected ? TRUE : FALSE;
    // This unit recording itself: its information is due to the master downrigger.
    if (eDeviceId == eSrcDeviceId && eSrcDeviceId == eLocalDeviceId) e.u32NotifyMask = 1u << jsonDeviceIdDownrigger1;
    return 0;
}

int U_BLUETOOTH_JSON_nSetNewDeviceInfo(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId) {
    if (!pBdAddress) return -1;
    Guard g(s_tableLock);
    if (validId(eDeviceId)) {
        jsonDeviceInfoEntry& e = s_jsonDeviceInfoTable[eDeviceId];
        memset(&e, 0, sizeof e);
        e.sDeviceInfo.bdAddress = *pBdAddress;
        e.sDeviceInfo.eDeviceId = eDeviceId;
    } else if (eDeviceId == jsonDeviceIdDeleted) {
        jsonDeviceInfoEntry* e = slotOf(pBdAddress);
        if (e) forget(*e);
    }
    return -1;
}

int U_BLUETOOTH_JSON_nUpdateDeviceId(BD_ADDR_t* pBdAddress, jsonDeviceId eDeviceId) {
    Guard g(s_tableLock);
    if (eDeviceId == jsonDeviceIdDeleted) {
        jsonDeviceInfoEntry* e = slotOf(pBdAddress);
        if (e) forget(*e);
        return -1;
    }
    if (!validId(eDeviceId)) return -1;
    jsonDeviceInfoEntry& target = s_jsonDeviceInfoTable[eDeviceId];
    if (!pBdAddress) {
        const jsonDeviceInfoEntry own = s_jsonDeviceInfoTable[jsonDeviceIdControlHead];
        target = own;
        target.sDeviceInfo.eDeviceId = eDeviceId;
        if (eDeviceId != jsonDeviceIdControlHead)
            memset(&s_jsonDeviceInfoTable[jsonDeviceIdControlHead], 0, sizeof target);
        return 0;
    }
    jsonDeviceInfoEntry* old = slotOf(pBdAddress);
    const int oldId = old ? old->sDeviceInfo.eDeviceId : jsonDeviceIdUnknown;
    if (validId(oldId)) {
        const jsonDeviceInfoEntry copy = s_jsonDeviceInfoTable[oldId];
        target = copy;
    } else {
        memset(&target, 0, sizeof target);
    }
    target.sDeviceInfo.bdAddress = *pBdAddress;
    target.sDeviceInfo.eDeviceId = eDeviceId;
    if (validId(oldId) && oldId != eDeviceId) memset(&s_jsonDeviceInfoTable[oldId], 0, sizeof target);
    return 0;
}

void U_BLUETOOTH_JSON_vSetMaster(const BD_ADDR_t* pBdAddress, BOOLEAN bConnected) {
    Guard g(s_tableLock);
    jsonDeviceInfoEntry& e = s_jsonDeviceInfoTable[jsonDeviceIdDownrigger1];
    memset(&e, 0, sizeof e);
    e.sDeviceInfo.bdAddress = *pBdAddress;
    e.sDeviceInfo.eDeviceId = jsonDeviceIdDownrigger1;
    e.sDeviceInfo.bConnected = bConnected;
}

int U_BLUETOOTH_JSON_nSetDeviceConnected(BD_ADDR_t* pBdAddress, BOOLEAN bConnected) {
    Guard g(s_tableLock);
    if (!pBdAddress) {
        s_jsonDeviceInfoTable[jsonDeviceIdControlHead].sDeviceInfo.bConnected = bConnected;
        return 0;
    }
    jsonDeviceInfoEntry* e = slotOf(pBdAddress);
    if (e && e->sDeviceInfo.eDeviceId != jsonDeviceIdUnknown)
        e->sDeviceInfo.bConnected = bConnected;
    else
        U_BLUETOOTH_JSON_vSetMaster(pBdAddress, bConnected);
    return 0;
}

void U_BLUETOOTH_JSON_vConnect(BD_ADDR_t* pBdAddress) {
    U_BLUETOOTH_JSON_nSetDeviceConnected(pBdAddress, TRUE);
}

void U_BLUETOOTH_JSON_vDisconnect(BD_ADDR_t* pBdAddress) {
    if (pBdAddress) {
        U_BLUETOOTH_JSON_nRemoveNotificationEntry(pBdAddress, jsonMethodUnknown);
        U_BLUETOOTH_JSON_nRemoveMessageCallback(pBdAddress, 0, jsonMethodUnknown);
    }
    U_BLUETOOTH_JSON_nSetDeviceConnected(pBdAddress, FALSE);
}

int U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification(BD_ADDR_t* pBdDestAddress, U32 u32MsgId,
                                                           BOOLEAN bNotification) {
    // Without a destination there is no peer to send to.
    if (!pBdDestAddress) return -1;
    jsonDeviceInfo info = emptyInfo();
    bool found = false;
    {
        Guard g(s_tableLock);
        const U32 bit = bitOf(pBdDestAddress);
        for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable) {
            if (!inUse(e) || !(e.u32NotifyMask & bit)) continue;
            e.u32NotifyMask &= ~bit;
            info = e.sDeviceInfo;
            found = true;
            break;
        }
    }
    if (!found && bNotification) return 0;
    return U_BLUETOOTH_JSON_nSendMessage(
        deviceInfoMessage(pBdDestAddress, u32MsgId, bNotification ? jsonMsgNotify : jsonMsgResponse, jsonResultOk,
                          info),
        "U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification");
}

int U_BLUETOOTH_JSON_nAddNotificationEntry(jsonMessage* pMessage) {
    for (jsonNotificationEntry& n : s_jsonNotificationTable) {
        if (!U_BLUETOOTH_JSON_bNoAddress(&n.bdAddress)) continue;
        n.bdAddress = pMessage->bdAddress;
        n.u32MsgId = pMessage->u32MsgId;
        n.eMethod = pMessage->eMethod;
        {
            Guard g(s_tableLock);
            const U32 bit = bitOf(&pMessage->bdAddress);
            for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
                if (inUse(e) && !U_BLUETOOTH_JSON_bSameAddress(&e.sDeviceInfo.bdAddress, &pMessage->bdAddress))
                    e.u32NotifyMask |= bit;
        }
        return U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification(&pMessage->bdAddress, pMessage->u32MsgId,
                                                                      FALSE);
    }
    return U_BLUETOOTH_JSON_nSendMessage(deviceInfoMessage(&pMessage->bdAddress, pMessage->u32MsgId, jsonMsgResponse,
                                                           jsonResultFailure, emptyInfo()),
                                         "U_BLUETOOTH_JSON_nAddNotificationEntry");
}

int U_BLUETOOTH_JSON_nRemoveNotificationEntry(BD_ADDR_t* pBdAddress, jsonMethod eMethod) {
    const bool anyAddress = !pBdAddress || U_BLUETOOTH_JSON_bNoAddress(pBdAddress);
    int removed = 0;
    for (jsonNotificationEntry& n : s_jsonNotificationTable) {
        if (U_BLUETOOTH_JSON_bNoAddress(&n.bdAddress)) continue;
        if (!anyAddress && !U_BLUETOOTH_JSON_bSameAddress(&n.bdAddress, pBdAddress)) continue;
        if (eMethod != jsonMethodUnknown && n.eMethod != eMethod) continue;
        if (n.eMethod == jsonMethodNotifyDeviceInfo) {
            Guard g(s_tableLock);
            const U32 bit = bitOf(&n.bdAddress);
            for (jsonDeviceInfoEntry& e : s_jsonDeviceInfoTable)
                if (inUse(e)) e.u32NotifyMask &= ~bit;
        }
        memset(&n, 0, sizeof n);
        removed++;
    }
    return removed;
}

jsonNotificationEntry U_BLUETOOTH_JSON_sGetNotificationEntry(int i) {
    jsonNotificationEntry n;
    memset(&n, 0, sizeof n);
    if (i >= 0 && i < JSON_NOTIFICATION_SLOTS) n = s_jsonNotificationTable[i];
    return n;
}

void U_BLUETOOTH_JSON_vPumpDeviceInfo(void) {
    for (const jsonNotificationEntry& n : s_jsonNotificationTable) {
        if (U_BLUETOOTH_JSON_bNoAddress(&n.bdAddress) || n.eMethod != jsonMethodNotifyDeviceInfo) continue;
        BD_ADDR_t dest = n.bdAddress;
        if (U_BLUETOOTH_JSON_nSendDeviceInfoResponseOrNotification(&dest, n.u32MsgId, TRUE) != 0)
            printf("Device info notification error.\r");
    }
}

int U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(BD_ADDR_t* pBdDestAddress, BOOLEAN bEnable,
                                              jsonDeviceInfoCallback pfCallback, void* pParam) {
    return U_BLUETOOTH_JSON_nSendMessage(
        U_BLUETOOTH_JSON_pPopulateMessage(pBdDestAddress, 0, jsonMsgCommand, jsonMethodNotifyDeviceInfo, jsonResultOk,
                                          (jsonGenericCallback)pfCallback, pParam, jsonParamMaskEnable, (int)bEnable,
                                          0),
        "U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand");
}

S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand(jsonMessage* pMessage) {
    if (pMessage->sParams.bEnable) return U_BLUETOOTH_JSON_nAddNotificationEntry(pMessage);
    const int removed = U_BLUETOOTH_JSON_nRemoveNotificationEntry(&pMessage->bdAddress, jsonMethodNotifyDeviceInfo);
    return U_BLUETOOTH_JSON_nSendMessage(deviceInfoMessage(&pMessage->bdAddress, pMessage->u32MsgId, jsonMsgResponse,
                                                           removed > 0 ? jsonResultOk : jsonResultFailure,
                                                           emptyInfo()),
                                         "U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand");
}

namespace {

S32 receiveDeviceInfo(jsonMessage* m, int handler, const char* name) {
    if (U_BLUETOOTH_JSON_nSetResponseCallback(m, handler, name) != 0) return 0;
    const jsonDeviceId source = U_BLUETOOTH_JSON_eGetDeviceId(&m->bdAddress);
    jsonParams& p = m->sParams;
    if (p.eDeviceId == jsonDeviceIdControlHead) {
        // This unit as the peer sees it: only its own address is learnt, once.
        const jsonDeviceInfoEntry own = U_BLUETOOTH_JSON_sGetDeviceInfoEntry(jsonDeviceIdControlHead);
        if (inUse(own) && U_BLUETOOTH_JSON_bSameAddress(&own.sDeviceInfo.bdAddress, &s_bdUnknownAddress) &&
            !U_BLUETOOTH_JSON_bSameAddress(&p.bdAddress, &s_bdUnknownAddress))
            U_BLUETOOTH_JSON_nSetDeviceInfo(&p.bdAddress, own.sDeviceInfo.eDeviceId, own.sDeviceInfo.cName,
                                            own.sDeviceInfo.cSerial, own.sDeviceInfo.nVersion,
                                            own.sDeviceInfo.bConnected, source, jsonDeviceIdControlHead);
    } else {
        U_BLUETOOTH_JSON_nSetDeviceInfo(&p.bdAddress, p.eDeviceId, p.cName, p.cSerial, p.nVersion, p.bConnected,
                                        source, jsonDeviceIdControlHead);
    }
    T_BLUETOOTH_JSON_nExecuteCallback(m);
    return 0;
}

}  // namespace

S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse(jsonMessage* pMessage) {
    return receiveDeviceInfo(pMessage, 3, "U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse");
}

S32 U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify(jsonMessage* pMessage) {
    return receiveDeviceInfo(pMessage, 4, "U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify");
}

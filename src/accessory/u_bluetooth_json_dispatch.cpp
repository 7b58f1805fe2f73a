// Sending through the transmit hook, the pending requests, dispatch of received messages and the
// tick of the downrigger protocol.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "accessory/u_bluetooth_json_private.h"

namespace {

jsonCallbackEntry s_jsonMessageCallbackTable[JSON_CALLBACK_SLOTS];
jsonTxMessageCallback s_pfJsonTxMessageCallback = U_BLUETOOTH_JSON_nTxMessageCallbackNotSet;
void* s_pJsonTxMessageCallbackParam = nullptr;

#define JSON_ROW(Op) \
    {U_BLUETOOTH_JSON_nHandle##Op##Command, U_BLUETOOTH_JSON_nHandleResponse, U_BLUETOOTH_JSON_nHandleError, \
     U_BLUETOOTH_JSON_nHandleNak}
const jsonMethodFunc s_jsonExecuteMethod[jsonMethodCount][jsonMsgCount] = {
    {U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoCommand, U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoResponse,
     U_BLUETOOTH_JSON_nHandleNotifyDeviceInfoNotify, U_BLUETOOTH_JSON_nHandleNak},
    {U_BLUETOOTH_JSON_nHandleNotifyDbItemsCommand, U_BLUETOOTH_JSON_nHandleNotifyDbItemsResponse,
     U_BLUETOOTH_JSON_nHandleNotifyDbItemsNotify, U_BLUETOOTH_JSON_nHandleNak},
    JSON_ROW(SetDbItem),
    JSON_ROW(SetWaterZero),
    JSON_ROW(AutoUp),
    JSON_ROW(ManualUp),
    JSON_ROW(ManualDown),
    JSON_ROW(CycleMode),
    JSON_ROW(BottomTracking),
    JSON_ROW(PowerOff),
    JSON_ROW(RestoreDefaults),
    {U_BLUETOOTH_JSON_nHandleSoftwareUpdateCommand, U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse,
     U_BLUETOOTH_JSON_nHandleError, U_BLUETOOTH_JSON_nHandleNak},
    JSON_ROW(AuthChallenge),
    JSON_ROW(ForgetPairing),
    JSON_ROW(GoToDepthPreset),
    JSON_ROW(InlineTestMode),
    JSON_ROW(IdentifyDownrigger),
};
#undef JSON_ROW

}  // namespace

bool U_BLUETOOTH_JSON_bNoAddress(const BD_ADDR_t* a) {
    static const BD_ADDR_t zero = {0, 0, 0, 0, 0, 0};
    return memcmp(a, &zero, sizeof zero) == 0;
}

bool U_BLUETOOTH_JSON_bSameAddress(const BD_ADDR_t* a, const BD_ADDR_t* b) {
    return memcmp(a, b, sizeof *a) == 0;
}

int U_BLUETOOTH_JSON_nSetTxMessageCallback(jsonTxMessageCallback pfCallback, void* pParam) {
    if (!pfCallback) return -1;
    s_pfJsonTxMessageCallback = pfCallback;
    s_pJsonTxMessageCallbackParam = pParam;
    return 0;
}

int U_BLUETOOTH_JSON_nTxMessageCallbackNotSet(jsonMessage*, void*) {
    printf("Tx Message Callback Not Set\r");
    return 0;
}

int U_BLUETOOTH_JSON_nSendMessage(jsonMessage* pMessage, const char* pcSender) {
    if (!pMessage) {
        printf("%s: Tried to send NULL message\r\n", pcSender);
        return -1;
    }
    int result = s_pfJsonTxMessageCallback(pMessage, s_pJsonTxMessageCallbackParam);
    if (result == 0 && pMessage->eMsgType == jsonMsgCommand) result = U_BLUETOOTH_JSON_nAddMessageCallback(pMessage);
    free(pMessage);
    return result;
}

int U_BLUETOOTH_JSON_nAddMessageCallback(jsonMessage* pMessage) {
    for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
        if (!U_BLUETOOTH_JSON_bNoAddress(&e.bdAddress)) continue;
        e.bdAddress = pMessage->bdAddress;
        e.u32MsgId = pMessage->u32MsgId;
        e.eMethod = pMessage->eMethod;
        e.pfCallback = pMessage->pfCallback;
        e.pParam = pMessage->pParam;
        e.u32TimeoutTicks = JSON_TIMEOUT_TICKS;
        return 0;
    }
    return -1;
}

jsonCallbackEntry* U_BLUETOOTH_JSON_pLookupMessageCallback(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod) {
    for (jsonCallbackEntry& e : s_jsonMessageCallbackTable)
        if (!U_BLUETOOTH_JSON_bNoAddress(&e.bdAddress) && U_BLUETOOTH_JSON_bSameAddress(&e.bdAddress, pBdAddress) &&
            e.u32MsgId == u32MsgId && e.eMethod == eMethod)
            return &e;
    return nullptr;
}

int U_BLUETOOTH_JSON_nRemoveMessageCallback(BD_ADDR_t* pBdAddress, U32 u32MsgId, jsonMethod eMethod) {
    const bool anyAddress = !pBdAddress || U_BLUETOOTH_JSON_bNoAddress(pBdAddress);
    int removed = 0;
    for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
        if (U_BLUETOOTH_JSON_bNoAddress(&e.bdAddress)) continue;
        if (!anyAddress && !U_BLUETOOTH_JSON_bSameAddress(&e.bdAddress, pBdAddress)) continue;
        if (u32MsgId != 0 && e.u32MsgId != u32MsgId) continue;
        if (eMethod != jsonMethodUnknown && e.eMethod != eMethod) continue;
        memset(&e, 0, sizeof e);
        removed++;
    }
    return removed;
}

jsonCallbackEntry U_BLUETOOTH_JSON_sGetMessageCallback(int i) {
    jsonCallbackEntry e;
    memset(&e, 0, sizeof e);
    if (i >= 0 && i < JSON_CALLBACK_SLOTS) e = s_jsonMessageCallbackTable[i];
    return e;
}

int U_BLUETOOTH_JSON_nExecuteMessage(jsonMessage* pMessage) {
    if (!pMessage) return -1;
    if (pMessage->eMethod < 0 || pMessage->eMsgType == jsonMsgNak) {
        printf("%s: msg id = %u\r\n", "U_BLUETOOTH_JSON_nHandleNak", pMessage->u32MsgId);
        return 0;
    }
    if (pMessage->eMethod >= jsonMethodCount || pMessage->eMsgType < jsonMsgCommand ||
        pMessage->eMsgType > jsonMsgNotify)
        return -1;
    return s_jsonExecuteMethod[pMessage->eMethod][pMessage->eMsgType](pMessage);
}

int U_BLUETOOTH_JSON_nSetResponseCallback(jsonMessage* pMessage, int nHandler, const char* pcHandler) {
    jsonCallbackEntry* e =
        U_BLUETOOTH_JSON_pLookupMessageCallback(&pMessage->bdAddress, pMessage->u32MsgId, pMessage->eMethod);
    if (!e) {
        printf("[%d]%s: Failed to set response callback (not found) : id = %u, method = %d, type = %d\r", nHandler,
               pcHandler, pMessage->u32MsgId, (int)pMessage->eMethod, (int)pMessage->eMsgType);
        return -1;
    }
    pMessage->pfCallback = e->pfCallback;
    pMessage->pParam = e->pParam;
    e->u32TimeoutTicks =
        pMessage->eMethod == jsonMethodSoftwareUpdate && pMessage->eResult == jsonResultOk ? JSON_TIMEOUT_TICKS : 0;
    return 0;
}

int T_BLUETOOTH_JSON_nExecuteCallback(jsonMessage* pResponse) {
    if (!pResponse) return -1;
    jsonMessage& m = *pResponse;
    if (!m.pfCallback.pfGeneric) return 0;
    const jsonParams& p = m.sParams;
    switch (m.eMethod) {
        case jsonMethodNotifyDeviceInfo: {
            jsonDeviceInfo info;
            memset(&info, 0, sizeof info);
            info.bdAddress = p.bdAddress;
            info.eDeviceId = p.eDeviceId;
            memcpy(info.cName, p.cName, sizeof info.cName);
            memcpy(info.cSerial, p.cSerial, sizeof info.cSerial);
            info.cName[JSON_TEXT_SIZE - 1] = info.cSerial[JSON_TEXT_SIZE - 1] = 0;
            info.nVersion = p.nVersion;
            info.bConnected = p.bConnected;
            return m.pfCallback.pfDeviceInfo(&m.bdAddress, m.u32MsgId, m.eMsgType, m.eMethod, m.eResult, &info,
                                             m.pParam);
        }
        case jsonMethodNotifyDbItems:
            return m.pfCallback.pfDbItemArray(&m.bdAddress, m.u32MsgId, m.eMsgType, m.eMethod, m.eResult,
                                              &m.sParams.sDbItemArray, m.pParam);
        case jsonMethodSoftwareUpdate:
            return m.pfCallback.pfSoftwareUpdate(&m.bdAddress, m.u32MsgId, m.eMsgType, m.eMethod, m.eResult,
                                                 p.nNumBytes, m.pParam);
        case jsonMethodAuthChallenge:
            return m.pfCallback.pfAuthChallenge(&m.bdAddress, m.u32MsgId, m.eMsgType, m.eMethod, m.eResult,
                                                p.nVersion, p.u64AuthData, m.pParam);
        default:
            return m.pfCallback.pfResult(&m.bdAddress, m.u32MsgId, m.eMsgType, m.eMethod, m.eResult, m.pParam);
    }
}

S32 U_BLUETOOTH_JSON_nHandleResponse(jsonMessage* pMessage) {
    if (U_BLUETOOTH_JSON_nSetResponseCallback(pMessage, 1, "U_BLUETOOTH_JSON_nHandleResponse") != 0) return 0;
    T_BLUETOOTH_JSON_nExecuteCallback(pMessage);
    U_BLUETOOTH_JSON_nRemoveMessageCallback(&pMessage->bdAddress, pMessage->u32MsgId, pMessage->eMethod);
    return 0;
}

S32 U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse(jsonMessage* pMessage) {
    if (U_BLUETOOTH_JSON_nSetResponseCallback(pMessage, 2, "U_BLUETOOTH_JSON_nHandleSoftwareUpdateResponse") != 0)
        return 0;
    T_BLUETOOTH_JSON_nExecuteCallback(pMessage);
    if (pMessage->eResult == jsonResultComplete)
        U_BLUETOOTH_JSON_nRemoveMessageCallback(&pMessage->bdAddress, pMessage->u32MsgId, pMessage->eMethod);
    return 0;
}

S32 U_BLUETOOTH_JSON_nHandleError(jsonMessage* pMessage) {
    printf("%s: msg id = %u\r\n", "U_BLUETOOTH_JSON_nHandleError", pMessage->u32MsgId);
    return 0;
}

S32 U_BLUETOOTH_JSON_nHandleNak(jsonMessage* pMessage) {
    printf("%s: msg id = %u\r\n", "U_BLUETOOTH_JSON_nHandleNak", pMessage->u32MsgId);
    return 0;
}

int U_BLUETOOTH_JSON_nHandleMessageTimeout(void) {
    bool failed = false;
    for (jsonCallbackEntry& e : s_jsonMessageCallbackTable) {
        if (U_BLUETOOTH_JSON_bNoAddress(&e.bdAddress) || e.u32TimeoutTicks == 0) continue;
        if (--e.u32TimeoutTicks != 0) continue;
        const jsonCallbackEntry request = e;
        BD_ADDR_t peer = request.bdAddress;
        int rc = 0;
        if (request.pfCallback.pfGeneric) {
            const jsonMsgType t = jsonMsgResponse;
            const jsonResultCode r = jsonResultTimeout;
            switch (request.eMethod) {
                case jsonMethodNotifyDeviceInfo:
                    rc = request.pfCallback.pfDeviceInfo(&peer, request.u32MsgId, t, request.eMethod, r, nullptr,
                                                         request.pParam);
                    break;
                case jsonMethodNotifyDbItems:
                    rc = request.pfCallback.pfDbItemArray(&peer, request.u32MsgId, t, request.eMethod, r, nullptr,
                                                          request.pParam);
                    break;
                case jsonMethodSoftwareUpdate:
                    rc = request.pfCallback.pfSoftwareUpdate(&peer, request.u32MsgId, t, request.eMethod, r, 0,
                                                             request.pParam);
                    break;
                case jsonMethodAuthChallenge:
                    rc = request.pfCallback.pfAuthChallenge(&peer, request.u32MsgId, t, request.eMethod, r, 0, 0,
                                                            request.pParam);
                    break;
                default:
                    rc = request.pfCallback.pfResult(&peer, request.u32MsgId, t, request.eMethod, r,
                                                     request.pParam);
                    break;
            }
        }
        BD_ADDR_t addr = request.bdAddress;
        if (U_BLUETOOTH_JSON_nRemoveMessageCallback(&addr, request.u32MsgId, request.eMethod) == 0) {
            printf("Failed to remove callback\r");
            failed = true;
        }
        if (rc != 0) failed = true;
    }
    if (failed) printf("Message timeout handling error.\r");
    return failed ? -1 : 0;
}

void U_BLUETOOTH_JSON_vTimerTick(void) {
    U_BLUETOOTH_JSON_vPumpDeviceInfo();
    U_BLUETOOTH_JSON_nHandleMessageTimeout();
}

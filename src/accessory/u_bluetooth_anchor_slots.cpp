// The request slots of the anchor protocol: pending requests, subscriptions and their time-outs.
#include <string.h>

#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_bluetooth_anchor_private.h"

namespace {

vantleCallbackEntry s_vantleCallbackTable[VANTLE_CALLBACK_SLOTS];
U32 s_u32NextMsgId = VANTLE_FIRST_MSG_ID;

bool sameAddress(const vantleAddress* a, const vantleAddress* b) {
    return memcmp(&a->addr, &b->addr, sizeof a->addr) == 0 && a->nChannel == b->nChannel;
}

bool isFree(const vantleCallbackEntry& e) {
    static const vantleAddress zero = {{0, 0, 0, 0, 0, 0}, 0};
    return sameAddress(&e.sVantleAddress, &zero);
}

void freeSlot(vantleCallbackEntry& e) {
    memset(&e.sVantleAddress, 0, sizeof e.sVantleAddress);
}

}  // namespace

int U_BLUETOOTH_ANCHOR_nCallCallback(vantleCallbackType t, void* cb, vantleAddress* a, U32 id,
                                     vantleMsgType mt, vantleMethod me, vantleResultCode r,
                                     const vantleParams* p, FOURCHARID fcid, void* pParam) {
    const bool timeout = p == nullptr;
    const vantleParams none = {};
    if (timeout) p = &none;
    switch (t) {
        case vantleCallbackTypeResult: return ((vantleResultCallback)cb)(a, id, mt, me, r, pParam);
        case vantleCallbackTypeMode:
            return ((vantleModeCallback)cb)(a, id, mt, me, r, timeout ? vantleModeUnknown : p->eMode, pParam);
        case vantleCallbackTypeState:
            return ((vantleStateCallback)cb)(a, id, mt, me, r, timeout ? vantleStateUnknown : p->eLeftState,
                                             timeout ? vantleStateUnknown : p->eRightState, pParam);
        case vantleCallbackTypeDepth:
            return ((vantleDepthCallback)cb)(a, id, mt, me, r, p->nLeftDepth, p->nRightDepth, pParam);
        case vantleCallbackTypeLeds:
            return ((vantleLedsCallback)cb)(a, id, mt, me, r, timeout ? vantleLedUnknown : p->eLedType,
                                            timeout ? vantleIntensityUnknown : p->eLedIntensity,
                                            timeout ? vantleIntensityUnknown : p->ePanelIntensity, pParam);
        case vantleCallbackTypeAccessoryPower:
            return ((vantleAccessoryPowerCallback)cb)(a, id, mt, me, r,
                                                      timeout ? vantlePowerUnknown : p->eLeftAccessoryPower,
                                                      timeout ? vantlePowerUnknown : p->eRightAccessoryPower, pParam);
        case vantleCallbackTypeDeviceInfo: {
            char name[VANTLE_DEVICE_NAME_SIZE], serial[VANTLE_SERIAL_NUMBER_SIZE];
            memcpy(name, p->cDeviceName, sizeof name);
            memcpy(serial, p->cSerialNumber, sizeof serial);
            BD_ADDR_t addr = p->tBdMacAddress;
            return ((vantleDeviceInfoCallback)cb)(a, id, mt, me, r, timeout ? nullptr : &addr,
                                                  timeout ? vantlePeerTypeUnknown : p->ePeerType, name, serial,
                                                  p->nVersion, p->nBattery, p->bConnected,
                                                  timeout ? vantleDesignationUnknown : p->eDesignation, pParam);
        }
        case vantleCallbackTypeSwUpdate: return ((vantleSwUpdateCallback)cb)(a, id, mt, me, r, p->nNumBytes, pParam);
        case vantleCallbackTypeAuthentication:
            return ((vantleAuthenticationCallback)cb)(a, id, mt, me, r, p->u64AuthData, pParam);
        case vantleCallbackTypeSpeed:
            return ((vantleSpeedCallback)cb)(a, id, mt, me, r, timeout ? vantleSpeedUnknown : p->eSpeed, pParam);
        case vantleCallbackTypeMediumSpeed: return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nMediumSpeed, pParam);
        case vantleCallbackTypeLowSpeed: return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nLowSpeed, pParam);
        case vantleCallbackTypeHighSpeed: return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nHighSpeed, pParam);
        case vantleCallbackTypeDeploySensitivity:
            return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nDeploySensitivity, pParam);
        case vantleCallbackTypeDeploySensitivityRight:
            return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nDeploySensitivityRight, pParam);
        case vantleCallbackTypeStowSensitivity:
            return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nStowSensitivity, pParam);
        case vantleCallbackTypeStowSensitivityRight:
            return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nStowSensitivityRight, pParam);
        case vantleCallbackTypeActiveAnchoring:
            return ((vantleActiveAnchoringCallback)cb)(
                a, id, mt, me, r, timeout ? vantleActiveAnchoringUnknown : p->eActiveAnchoring, pParam);
        case vantleCallbackTypeLogCount: return ((vantleIntCallback)cb)(a, id, mt, me, r, p->nLogCount, pParam);
        case vantleCallbackTypeReadLog: {
            BD_ADDR_t addr = p->tBdMacAddress;
            return ((vantleReadLogCallback)cb)(a, id, mt, me, r, timeout ? nullptr : &addr,
                                               timeout ? nullptr : p->pu8TransferData,
                                               timeout ? 0 : p->nTransferSize, pParam);
        }
        case vantleCallbackTypeFcid:
            return ((vantleFcidCallback)cb)(a, id, mt, me, r, fcid, timeout ? 0 : (U32)p->nValue, pParam);
        default: return -1;
    }
}

namespace {

int call(vantleCallbackType t, void* cb, vantleAddress* a, U32 id, vantleMsgType mt, vantleMethod me,
         vantleResultCode r, const vantleParams* p, FOURCHARID fcid, void* pParam) {
    return U_BLUETOOTH_ANCHOR_nCallCallback(t, cb, a, id, mt, me, r, p, fcid, pParam);
}

}  // namespace

int U_BLUETOOTH_ANCHOR_nAddCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleMethod eMethod,
                                    vantleCallbackType eType, void* pfCallback, void* pParam, FOURCHARID fcid,
                                    BOOLEAN bOneTimeCallback) {
    vantleCallbackEntry fresh = {*pVantleAddress, u32MsgId, eMethod, eType, pfCallback, pParam,
                                 bOneTimeCallback, VANTLE_TIMEOUT_TICKS, fcid};
    if (isFree(fresh)) return -1;  // the zero address marks a free slot
    vantleCallbackEntry* firstFree = nullptr;
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (isFree(e)) {
            if (!firstFree) firstFree = &e;
            continue;
        }
        if (sameAddress(&e.sVantleAddress, pVantleAddress) && e.u32MsgId == u32MsgId && e.eVantleMethod == eMethod &&
            e.eCallbackType == eType) {
            e = fresh;
            return 0;
        }
    }
    if (!firstFree) return -1;
    *firstFree = fresh;
    return 0;
}

int U_BLUETOOTH_ANCHOR_nRemoveCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       FOURCHARID fcid) {
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (isFree(e) || !sameAddress(&e.sVantleAddress, pVantleAddress) || e.eCallbackType != eType ||
            e.fcid != fcid || (u32MsgId != 0 && e.u32MsgId != u32MsgId))
            continue;
        freeSlot(e);
        return 0;
    }
    return -1;
}

int U_BLUETOOTH_ANCHOR_nLookupCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       void** ppfCallback, void** ppParam, FOURCHARID* pfcid) {
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (isFree(e) || !sameAddress(&e.sVantleAddress, pVantleAddress) || e.u32MsgId != u32MsgId ||
            e.eCallbackType != eType)
            continue;
        *ppfCallback = e.pfCallback;
        *ppParam = e.pParam;
        if (pfcid) *pfcid = e.fcid;
        if (e.bOneTimeCallback) {
            vantleAddress a = e.sVantleAddress;
            U_BLUETOOTH_ANCHOR_nRemoveCallback(&a, e.u32MsgId, e.eCallbackType, e.fcid);
        } else if (eType == vantleCallbackTypeDeviceInfo || eType == vantleCallbackTypeSwUpdate ||
                   eType == vantleCallbackTypeReadLog) {
            e.u32TimeoutTicks = VANTLE_TIMEOUT_TICKS;  // more answers are expected
        } else {
            e.u32TimeoutTicks = 0;  // an answered subscription never times out
        }
        return 0;
    }
    return -1;
}

int U_BLUETOOTH_ANCHOR_nClearAllCallbacks(vantleAddress* pVantleAddress) {
    if (!pVantleAddress) return 0;
    for (vantleCallbackEntry& e : s_vantleCallbackTable)
        if (!isFree(e) && sameAddress(&e.sVantleAddress, pVantleAddress)) freeSlot(e);
    return 0;
}

void U_BLUETOOTH_ANCHOR_vRemoveAll(vantleAddress* pVantleAddress, vantleCallbackType eType, FOURCHARID fcid) {
    while (U_BLUETOOTH_ANCHOR_nRemoveCallback(pVantleAddress, 0, eType, fcid) == 0) {
    }
}

void U_BLUETOOTH_ANCHOR_vTimerTick(void) {
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (isFree(e) || e.u32TimeoutTicks == 0) continue;
        if (--e.u32TimeoutTicks != 0) continue;
        const vantleCallbackEntry slot = e;
        vantleAddress a = slot.sVantleAddress;
        if (slot.pfCallback)
            call(slot.eCallbackType, slot.pfCallback, &a, slot.u32MsgId, vantleMsgRsp, slot.eVantleMethod,
                 vantleResultTimeout, nullptr, slot.fcid, slot.pParam);
        // A slot without callback is freed as well, or it would stay for good.
        vantleAddress again = slot.sVantleAddress;
        U_BLUETOOTH_ANCHOR_nRemoveCallback(&again, slot.u32MsgId, slot.eCallbackType, slot.fcid);
    }
}

vantleCallbackEntry U_BLUETOOTH_ANCHOR_sGetCallbackSlot(int i) {
    if (i < 0 || i >= VANTLE_CALLBACK_SLOTS) return vantleCallbackEntry{};
    return s_vantleCallbackTable[i];
}

int U_BLUETOOTH_ANCHOR_nSendRequest(vantleAddress* pDestAddress, vantleMethod eMethod, const vantleParams* pParams,
                                    void* pfCallback, void* pParam, FOURCHARID fcid, BOOLEAN bOneTimeCallback) {
    if (!pDestAddress) return -1;
    vantleMessage m;
    memset(&m, 0, sizeof m);
    m.sVantleAddress = *pDestAddress;
    m.eVantlePeerType = vantlePeerTypeVantle;
    m.eVantleHeaderMask = vantleHeaderMaskCmd;
    m.u32ApiVer = 2;
    m.eVantleMethod = eMethod;
    m.eMsgType = vantleMsgCmd;
    m.u32MsgId = s_u32NextMsgId++;
    if (pParams) m.sVantleParams = *pParams;
    m.pfCallback = pfCallback;
    m.pParam = pParam;
    // With a full table the command still goes out; its answer finds no slot.
    U_BLUETOOTH_ANCHOR_nAddCallback(pDestAddress, m.u32MsgId, eMethod, U_BLUETOOTH_ANCHOR_eCallbackType(eMethod),
                                    pfCallback, pParam, fcid, bOneTimeCallback);
    return U_BLUETOOTH_ANCHOR_nTransmit(&m);
}

int U_BLUETOOTH_ANCHOR_nHandleAnswer(vantleMessage* m) {
    const vantleCallbackType type = U_BLUETOOTH_ANCHOR_eCallbackType(m->eVantleMethod);
    void* cb = nullptr;
    void* param = nullptr;
    FOURCHARID fcid = 0;
    if (U_BLUETOOTH_ANCHOR_nLookupCallback(&m->sVantleAddress, m->u32MsgId, type, &cb, &param, &fcid) != 0) return -1;
    if (!cb) return 0;
    const vantleResultCode r = m->eMsgType == vantleMsgNotify ? vantleResultSuccess : m->eVantleResult;
    return call(type, cb, &m->sVantleAddress, m->u32MsgId, m->eMsgType, m->eVantleMethod, r, &m->sVantleParams, fcid,
                param);
}

namespace {

// An answer of a listing or an update: the slot stays for more until the final result removes it.
int handleLasting(vantleMessage* m, vantleCallbackType type, vantleResultCode final) {
    void* cb = nullptr;
    void* param = nullptr;
    if (U_BLUETOOTH_ANCHOR_nLookupCallback(&m->sVantleAddress, m->u32MsgId, type, &cb, &param, nullptr) != 0) return -1;
    if (m->eVantleResult == final) U_BLUETOOTH_ANCHOR_nRemoveCallback(&m->sVantleAddress, m->u32MsgId, type, 0);
    if (!cb) return 0;
    return call(type, cb, &m->sVantleAddress, m->u32MsgId, m->eMsgType, m->eVantleMethod, m->eVantleResult,
                &m->sVantleParams, 0, param);
}

}  // namespace

int U_BLUETOOTH_ANCHOR_nHandleGetDeviceInfoRsp(vantleMessage* m) {
    return handleLasting(m, vantleCallbackTypeDeviceInfo, vantleResultNoMoreDevices);
}

int U_BLUETOOTH_ANCHOR_nHandleStartSwUpdateRsp(vantleMessage* m) {
    return handleLasting(m, vantleCallbackTypeSwUpdate, vantleResultUpdateComplete);
}

int U_BLUETOOTH_ANCHOR_nHandleReadLogRsp(vantleMessage* m) {
    void* cb = nullptr;
    void* param = nullptr;
    if (U_BLUETOOTH_ANCHOR_nLookupCallback(&m->sVantleAddress, m->u32MsgId, vantleCallbackTypeReadLog, &cb, &param,
                                           nullptr) != 0)
        return -1;
    int result = 0;
    if (cb)
        result = call(vantleCallbackTypeReadLog, cb, &m->sVantleAddress, m->u32MsgId, m->eMsgType, m->eVantleMethod,
                      m->eVantleResult, &m->sVantleParams, 0, param);
    if (m->eVantleResult != vantleResultSuccess)
        U_BLUETOOTH_ANCHOR_nRemoveCallback(&m->sVantleAddress, m->u32MsgId, vantleCallbackTypeReadLog, 0);
    return result;
}

int U_BLUETOOTH_ANCHOR_nHandleNak(vantleMessage* m) {
    // Methods from "authChallenge" on are not answered: their requests end by time-out.
    if (m->eVantleMethod < 0 || m->eVantleMethod > vantleMethodDisconnectPort) return 0;
    const vantleCallbackType type = U_BLUETOOTH_ANCHOR_eCallbackType(m->eVantleMethod);
    void* cb = nullptr;
    void* param = nullptr;
    FOURCHARID fcid = 0;
    if (U_BLUETOOTH_ANCHOR_nLookupCallback(&m->sVantleAddress, m->u32MsgId, type, &cb, &param, &fcid) != 0 || !cb)
        return 0;
    if (type == vantleCallbackTypeSwUpdate) return 0;
    return call(type, cb, &m->sVantleAddress, m->u32MsgId, vantleMsgNak, m->eVantleMethod, vantleResultInvalidHeader,
                &m->sVantleParams, fcid, param);
}

// The engine of the anchor protocol, API version 1: commands with their callback entries,
// dispatch of answers, time-outs, and the two commands a peer may put to the unit.
#include <stdio.h>
#include <string.h>

#include "accessory/u_authentication.h"
#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_bluetooth_anchor_private.h"
#include "accessory/u_bluetooth_vantle.h"
#include "runtime/h_memory.h"

namespace {

vantleCallbackEntry s_vantleCallbackTable[VANTLE_V1_CALLBACK_ENTRIES];
const vantleAddress s_sZeroAddress = {{0, 0, 0, 0, 0, 0}, 0};
U32 s_u32NextMsgId = VANTLE_V1_FIRST_MSG_ID;
vantleControlMsgCallback s_pfVantleControlMsgCallback = nullptr;
void* s_pvVantleControlMsgParam = nullptr;
vantleDeviceInfo s_DeviceInfo = {{0, 0, 0, 0, 0, 0},         vantlePeerTypeZorvu, "", "", 0, 0, TRUE,
                                 vantleDesignationPeripheral};

bool sameAddress(const vantleAddress* a, const vantleAddress* b) {
    return memcmp(&a->addr, &b->addr, sizeof a->addr) == 0 && a->nChannel == b->nChannel;
}

bool inUse(const vantleCallbackEntry& e) {
    return !sameAddress(&e.sVantleAddress, &s_sZeroAddress);
}

int transmit(vantleMessage* m) {
    if (!s_pfVantleControlMsgCallback) return -1;
    return s_pfVantleControlMsgCallback(m, s_pvVantleControlMsgParam);
}

vantleMessage record(const vantleAddress* peer, U32 id, vantleMsgType type, vantleMethod method) {
    vantleMessage m;
    memset(&m, 0, sizeof m);
    m.sVantleAddress = *peer;
    m.eVantlePeerType = vantlePeerTypeVantle;
    m.u32ApiVer = 1;
    m.u32MsgId = id;
    m.eMsgType = type;
    m.eVantleMethod = method;
    m.eVantleHeaderMask = type == vantleMsgCmd ? vantleHeaderMaskCmd : vantleHeaderMaskRsp;
    return m;
}

// Sends a command of the method with the parameters of its row (p's mask is set from it) under the
// next id, its callback registered first; a full table does not stop it.
int command(vantleAddress* dest, vantleMethod method, vantleParams p, void* cb, void* pParam, bool oneTime) {
    if (!dest) return -1;
    vantleMessage m = record(dest, s_u32NextMsgId++, vantleMsgCmd, method);
    p.eVantleParamMask = U_BLUETOOTH_ANCHOR_eExpectedParams(method, vantleMsgCmd);
    m.sVantleParams = p;
    m.pfCallback = cb;
    m.pParam = pParam;
    U_BLUETOOTH_VANTLE_nAddCallback(dest, m.u32MsgId, method, U_BLUETOOTH_ANCHOR_eCallbackType(method), cb,
                                    pParam, oneTime ? TRUE : FALSE);
    return transmit(&m);
}

vantleParams none() {
    vantleParams p;
    memset(&p, 0, sizeof p);
    return p;
}

int subscribe(vantleAddress* dest, vantleMethod method, BOOLEAN bEnable, void* cb, void* pParam) {
    vantleParams p = none();
    p.bEnable = bEnable ? TRUE : FALSE;
    return command(dest, method, p, cb, pParam, false);
}

// A response, notification or NAK to the callback of its kind under its peer and id.
int deliver(vantleMessage* m, vantleResultCode result) {
    const vantleCallbackType kind = U_BLUETOOTH_ANCHOR_eCallbackType(m->eVantleMethod);
    void* cb = nullptr;
    void* param = nullptr;
    if (U_BLUETOOTH_VANTLE_nLookupCallback(&m->sVantleAddress, m->u32MsgId, kind, &cb, &param) != 0)
        return m->eMsgType == vantleMsgNak ? 0 : -1;
    // The last device of a listing and a completed update end their lasting entries.
    if ((m->eVantleMethod == vantleMethodGetDeviceInfo && m->eVantleResult == vantleResultNoMoreDevices) ||
        (m->eVantleMethod == vantleMethodStartSwUpdate && m->eVantleResult == vantleResultUpdateComplete)) {
        for (vantleCallbackEntry& e : s_vantleCallbackTable)
            if (inUse(e) && sameAddress(&e.sVantleAddress, &m->sVantleAddress) && e.u32MsgId == m->u32MsgId &&
                e.eCallbackType == kind)
                e.sVantleAddress = s_sZeroAddress;
    }
    if (!cb || (m->eMsgType == vantleMsgNak && kind == vantleCallbackTypeSwUpdate)) return 0;
    return U_BLUETOOTH_ANCHOR_nCallCallback(kind, cb, &m->sVantleAddress, m->u32MsgId, m->eMsgType,
                                            m->eVantleMethod, result, &m->sVantleParams, 0, param);
}

bool isNotifyMethod(vantleMethod method) {
    return method == vantleMethodNotifyVantleMode || method == vantleMethodNotifyVantleState ||
           method == vantleMethodNotifyVantleDepth || method == vantleMethodNotifyVantleLeds ||
           method == vantleMethodNotifyAccessoryPower;
}

int answerDeviceInfo(vantleMessage* cmd) {
    vantleMessage rsp = record(&cmd->sVantleAddress, cmd->u32MsgId, vantleMsgRsp, vantleMethodGetDeviceInfo);
    rsp.eVantleResult = vantleResultNoMoreDevices;
    U_BLUETOOTH_ANCHOR_vFillDeviceInfo(&rsp.sVantleParams, &s_DeviceInfo);
    transmit(&rsp);
    return 0;
}

int answerChallenge(vantleMessage* cmd) {
    const U64 challenge = cmd->sVantleParams.u64AuthData;
    // Refused (and logged) for a key index outside the table: nothing goes out.
    U64* answer = U_AUTHENTICATION_ullConvertToPlaintext(cmd->sVantleParams.nKey, 1, &challenge);
    if (!answer) return -1;
    vantleMessage rsp = record(&cmd->sVantleAddress, cmd->u32MsgId, vantleMsgRsp, vantleMethodAuthChallenge);
    rsp.eVantleResult = vantleResultSuccess;
    rsp.sVantleParams.eVantleParamMask = vantleParamData;
    rsp.sVantleParams.u64AuthData = answer[0];
    H_MEMORY_vFree(answer);
    return transmit(&rsp);
}

}  // namespace

int U_BLUETOOTH_VANTLE_nSetVantleControlMsgCallback(vantleControlMsgCallback pfCallback, void* pParam) {
    s_pfVantleControlMsgCallback = pfCallback;
    s_pvVantleControlMsgParam = pParam;
    return 0;
}

int U_BLUETOOTH_VANTLE_nSetDeviceInfo(BD_ADDR_t* pBdMacAddress, vantlePeerType ePeerType,
                                      const char* pcDeviceName, const char* pcSerialNumber,
                                      int nSoftwareVersionX1000) {
    memset(&s_DeviceInfo, 0, sizeof s_DeviceInfo);
    if (pBdMacAddress) s_DeviceInfo.tBdMacAddress = *pBdMacAddress;
    s_DeviceInfo.ePeerType = ePeerType;
    snprintf(s_DeviceInfo.cDeviceName, sizeof s_DeviceInfo.cDeviceName, "%s",
             pcDeviceName ? pcDeviceName : "");
    snprintf(s_DeviceInfo.cSerialNumber, sizeof s_DeviceInfo.cSerialNumber, "%s",
             pcSerialNumber ? pcSerialNumber : "");
    s_DeviceInfo.nSoftwareVersion = nSoftwareVersionX1000;
    s_DeviceInfo.nBattery = 0;
    s_DeviceInfo.bConnected = TRUE;
    s_DeviceInfo.eDesignation = vantleDesignationPeripheral;
    return 0;
}

int U_BLUETOOTH_VANTLE_nClearAllCallbacks(vantleAddress* pVantleAddress) {
    (void)pVantleAddress;
    for (vantleCallbackEntry& e : s_vantleCallbackTable) e.sVantleAddress = s_sZeroAddress;
    return 0;
}

int U_BLUETOOTH_VANTLE_nAddCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleMethod eMethod,
                                    vantleCallbackType eType, void* pfCallback, void* pParam,
                                    BOOLEAN bOneTimeCallback) {
    // The zero address marks a free entry: no peer can be registered under it.
    if (!pVantleAddress || sameAddress(pVantleAddress, &s_sZeroAddress)) return -1;
    vantleCallbackEntry* chosen = nullptr;
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (inUse(e) && sameAddress(&e.sVantleAddress, pVantleAddress) && e.u32MsgId == u32MsgId &&
            e.eVantleMethod == eMethod && e.eCallbackType == eType) {
            chosen = &e;
            break;
        }
    }
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (chosen) break;
        if (!inUse(e)) chosen = &e;
    }
    if (!chosen) return -1;
    *chosen = vantleCallbackEntry{
        *pVantleAddress,         u32MsgId, eMethod, eType, pfCallback, pParam, bOneTimeCallback,
        VANTLE_V1_TIMEOUT_TICKS, 0};
    return 0;
}

int U_BLUETOOTH_VANTLE_nLookupCallback(vantleAddress* pVantleAddress, U32 u32MsgId, vantleCallbackType eType,
                                       void** ppfCallback, void** ppParam) {
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (!inUse(e) || !sameAddress(&e.sVantleAddress, pVantleAddress) || e.u32MsgId != u32MsgId ||
            e.eCallbackType != eType)
            continue;
        *ppfCallback = e.pfCallback;
        *ppParam = e.pParam;
        if (e.bOneTimeCallback)
            e.sVantleAddress = s_sZeroAddress;
        else  // listings and updates expect more answers; an answered subscription no time-out
            e.u32TimeoutTicks = eType == vantleCallbackTypeDeviceInfo || eType == vantleCallbackTypeSwUpdate
                                    ? VANTLE_V1_TIMEOUT_TICKS
                                    : 0;
        return 0;
    }
    return -1;
}

vantleCallbackEntry U_BLUETOOTH_VANTLE_sGetCallbackEntry(int i) {
    if (i < 0 || i >= VANTLE_V1_CALLBACK_ENTRIES) return vantleCallbackEntry{};
    return s_vantleCallbackTable[i];
}

void U_BLUETOOTH_VANTLE_vTimerTick(void) {
    for (vantleCallbackEntry& e : s_vantleCallbackTable) {
        if (!inUse(e) || e.u32TimeoutTicks == 0 || --e.u32TimeoutTicks != 0) continue;
        if (!e.pfCallback || e.eCallbackType < vantleCallbackTypeResult ||
            e.eCallbackType > vantleCallbackTypeDeviceInfo)
            continue;
        // The entry stays: a late answer still reaches it.
        vantleAddress peer = e.sVantleAddress;
        U_BLUETOOTH_ANCHOR_nCallCallback(e.eCallbackType, e.pfCallback, &peer, e.u32MsgId, vantleMsgRsp,
                                         e.eVantleMethod, vantleResultTimeout, nullptr, 0, e.pParam);
    }
}

int U_BLUETOOTH_VANTLE_nHandleError(vantleMessage* pVantleMsg) {
    printf("%s: msgid = %d, type = %d, method = %d, header = 0x%08x, param mask = 0x%08x\r\n",
           "U_BLUETOOTH_VANTLE_nHandleError", (int)pVantleMsg->u32MsgId, (int)pVantleMsg->eMsgType,
           (int)pVantleMsg->eVantleMethod, (unsigned)pVantleMsg->eVantleHeaderMask,
           (unsigned)(pVantleMsg->sVantleParams.eVantleParamMask & 0xFFFFFFFFu));
    return -1;
}

int U_BLUETOOTH_VANTLE_nExecuteVantleMessage(vantleMessage* m) {
    if (!m || m->eVantleMethod < 0 || m->eVantleMethod >= VANTLE_V1_METHODS || m->eMsgType < 0 ||
        m->eMsgType >= vantleMsgCount)
        return -1;
    switch (m->eMsgType) {
        case vantleMsgCmd:
            if (m->eVantleMethod == vantleMethodGetDeviceInfo) return answerDeviceInfo(m);
            if (m->eVantleMethod == vantleMethodAuthChallenge) return answerChallenge(m);
            return -1;
        case vantleMsgRsp:
            return deliver(m, m->eVantleResult);
        case vantleMsgNotify:
            return isNotifyMethod(m->eVantleMethod) ? deliver(m, vantleResultSuccess)
                                                    : U_BLUETOOTH_VANTLE_nHandleError(m);
        default:
            // A NAK has no result member; one of "authChallenge" has no callback kind to look for.
            if (m->eVantleMethod == vantleMethodAuthChallenge) return 0;
            return deliver(m, vantleResultInvalidHeader);
    }
}

// --- commands

int U_BLUETOOTH_VANTLE_nSetVantleMode(vantleAddress* d, vantleModeType eMode, vantleResultCallback cb,
                                      void* pParam) {
    vantleParams p = none();
    p.eMode = eMode;
    return command(d, vantleMethodSetVantleMode, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nGetVantleMode(vantleAddress* d, vantleModeCallback cb, void* pParam) {
    return command(d, vantleMethodGetVantleMode, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nNotifyVantleMode(vantleAddress* d, BOOLEAN bEnable, vantleModeCallback cb,
                                         void* pParam) {
    return subscribe(d, vantleMethodNotifyVantleMode, bEnable, (void*)cb, pParam);
}

int U_BLUETOOTH_VANTLE_nDeployVantle(vantleAddress* d, vantleTargetType eTarget, vantleResultCallback cb,
                                     void* pParam) {
    vantleParams p = none();
    p.eTarget = eTarget;
    return command(d, vantleMethodDeployVantle, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nRetractVantle(vantleAddress* d, vantleTargetType eTarget, vantleResultCallback cb,
                                      void* pParam) {
    vantleParams p = none();
    p.eTarget = eTarget;
    return command(d, vantleMethodRetractVantle, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nPauseVantle(vantleAddress* d, vantleTargetType eTarget, vantleResultCallback cb,
                                    void* pParam) {
    vantleParams p = none();
    p.eTarget = eTarget;
    return command(d, vantleMethodPauseVantle, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nGetVantleState(vantleAddress* d, vantleStateCallback cb, void* pParam) {
    return command(d, vantleMethodGetVantleState, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nNotifyVantleState(vantleAddress* d, BOOLEAN bEnable, vantleStateCallback cb,
                                          void* pParam) {
    return subscribe(d, vantleMethodNotifyVantleState, bEnable, (void*)cb, pParam);
}

int U_BLUETOOTH_VANTLE_nGetVantleDepth(vantleAddress* d, vantleDepthCallback cb, void* pParam) {
    return command(d, vantleMethodGetVantleDepth, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nNotifyVantleDepth(vantleAddress* d, BOOLEAN bEnable, vantleDepthCallback cb,
                                          void* pParam) {
    return subscribe(d, vantleMethodNotifyVantleDepth, bEnable, (void*)cb, pParam);
}

int U_BLUETOOTH_VANTLE_nSetVantleLeds(vantleAddress* d, vantleLedType eLedType,
                                      vantleIntensityType eLedIntensity, vantleResultCallback cb,
                                      void* pParam) {
    vantleParams p = none();
    p.eLedType = eLedType;
    p.eLedIntensity = eLedIntensity;
    return command(d, vantleMethodSetVantleLeds, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nGetVantleLeds(vantleAddress* d, vantleLedsCallback cb, void* pParam) {
    return command(d, vantleMethodGetVantleLeds, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nNotifyVantleLeds(vantleAddress* d, BOOLEAN bEnable, vantleLedsCallback cb,
                                         void* pParam) {
    return subscribe(d, vantleMethodNotifyVantleLeds, bEnable, (void*)cb, pParam);
}

int U_BLUETOOTH_VANTLE_nCycleVantleLeds(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return command(d, vantleMethodCycleVantleLeds, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nSetAccessoryPower(vantleAddress* d, vantleTargetType eTarget,
                                          vantlePowerType eAccessoryPower, vantleResultCallback cb,
                                          void* pParam) {
    vantleParams p = none();
    p.eTarget = eTarget;
    p.eAccessoryPower = eAccessoryPower;
    return command(d, vantleMethodSetAccessoryPower, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nGetAccessoryPower(vantleAddress* d, vantleAccessoryPowerCallback cb, void* pParam) {
    return command(d, vantleMethodGetAccessoryPower, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nNotifyAccessoryPower(vantleAddress* d, BOOLEAN bEnable,
                                             vantleAccessoryPowerCallback cb, void* pParam) {
    return subscribe(d, vantleMethodNotifyAccessoryPower, bEnable, (void*)cb, pParam);
}

int U_BLUETOOTH_VANTLE_nPairingEvent(vantleAddress* d, vantlePairingEvent ePairingEvent,
                                     vantleResultCallback cb, void* pParam) {
    vantleParams p = none();
    p.ePairingEvent = ePairingEvent;
    return command(d, vantleMethodPairingEvent, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nSetVantleDesignation(vantleAddress* d, vantleDesignationType eDesignation,
                                             vantleResultCallback cb, void* pParam) {
    vantleParams p = none();
    p.eDesignation = eDesignation;
    return command(d, vantleMethodSetVantleDesignation, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nReverseVantleDesignation(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return command(d, vantleMethodReverseVantleDesignation, none(), (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nSetManualMode(vantleAddress* d, vantleTargetType eTarget, BOOLEAN bEnable,
                                      vantleResultCallback cb, void* pParam) {
    vantleParams p = none();
    p.eTarget = eTarget;
    p.bEnable = bEnable ? TRUE : FALSE;
    return command(d, vantleMethodSetManualMode, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nForgetDevice(vantleAddress* d, BD_ADDR_t* pBdMacAddress, vantleResultCallback cb,
                                     void* pParam) {
    vantleParams p = none();
    if (pBdMacAddress) p.tBdMacAddress = *pBdMacAddress;
    return command(d, vantleMethodForgetDevice, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nGetDeviceInfo(vantleAddress* d, vantleDeviceInfoCallback cb, void* pParam) {
    return command(d, vantleMethodGetDeviceInfo, none(), (void*)cb, pParam, false);
}

int U_BLUETOOTH_VANTLE_nQueryPort(vantleAddress* d, int nPort, vantleDeviceInfoCallback cb, void* pParam) {
    vantleParams p = none();
    p.nPort = nPort;
    return command(d, vantleMethodQueryPort, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nDisconnectPort(vantleAddress* d, int nPort, vantleDeviceInfoCallback cb,
                                       void* pParam) {
    vantleParams p = none();
    p.nPort = nPort;
    return command(d, vantleMethodDisconnectPort, p, (void*)cb, pParam, true);
}

int U_BLUETOOTH_VANTLE_nStartSwUpdate(vantleAddress* d, int nNumBytes, vantleSwUpdateCallback cb,
                                      void* pParam) {
    vantleParams p = none();
    p.nNumBytes = nNumBytes;
    return command(d, vantleMethodStartSwUpdate, p, (void*)cb, pParam, false);
}

int U_BLUETOOTH_VANTLE_nSendAuthenticationCommand(vantleAddress* d, int nKey, U64 u64Challenge,
                                                  vantleAuthenticationCallback cb, void* pParam) {
    vantleParams p = none();
    p.nKey = nKey;
    p.u64AuthData = u64Challenge;
    return command(d, vantleMethodAuthChallenge, p, (void*)cb, pParam, false);
}

// --- notifications to other peers

int U_BLUETOOTH_VANTLE_nSendVantleModeNotification(vantleAddress, vantleModeType) {
    return -1;
}

int U_BLUETOOTH_VANTLE_nSendVantleStateNotification(vantleAddress, vantleStateType, vantleStateType) {
    return -1;
}

int U_BLUETOOTH_VANTLE_nSendVantleDepthNotification(vantleAddress, int, int) {
    return -1;
}

int U_BLUETOOTH_VANTLE_nSendVantleLedsNotification(vantleAddress, vantleLedType, vantleIntensityType,
                                                   vantleIntensityType) {
    return -1;
}

int U_BLUETOOTH_VANTLE_nSendAccessoryPowerNotification(vantleAddress, vantlePowerType, vantlePowerType) {
    return -1;
}

// The request operations of the anchor protocol and the handlers of their answers.
#include <string.h>

#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_bluetooth_anchor_private.h"

namespace {

vantleParams with(vantleParamMask mask) {
    vantleParams p;
    memset(&p, 0, sizeof p);
    p.eVantleParamMask = mask;
    return p;
}

int request(vantleAddress* dest, vantleMethod method, const vantleParams& p, void* cb, void* pParam,
            FOURCHARID fcid = 0) {
    return U_BLUETOOTH_ANCHOR_nSendRequest(dest, method, &p, cb, pParam, fcid, TRUE);
}

// Disabling ends the peer's subscriptions (and pending gets) of the callback type and key first;
// enabling takes a lasting slot.
int notify(vantleAddress* dest, vantleMethod method, BOOLEAN bEnable, vantleParams p, void* cb, void* pParam,
           FOURCHARID fcid = 0) {
    p.eVantleParamMask |= vantleParamEnable;
    p.bEnable = bEnable ? TRUE : FALSE;
    if (!bEnable && dest) U_BLUETOOTH_ANCHOR_vRemoveAll(dest, U_BLUETOOTH_ANCHOR_eCallbackType(method), fcid);
    return U_BLUETOOTH_ANCHOR_nSendRequest(dest, method, &p, cb, pParam, fcid, bEnable ? FALSE : TRUE);
}

}  // namespace

// Answers that follow the common pattern.

int U_BLUETOOTH_ANCHOR_nHandleSetVantleModeRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleModeRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleModeRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleDeployVantleRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleRetractVantleRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandlePauseVantleRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleStateRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleStateRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleDepthRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleDepthRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetVantleLedsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetVantleLedsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleLedsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleCycleVantleLedsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetAccessoryPowerRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetAccessoryPowerRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAccessoryPowerRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandlePairingEventRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetVantleDesignationRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleReverseVantleDesignationRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetManualModeRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleForgetDeviceRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleQueryPortRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleDisconnectPortRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleAuthChallengeRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleConnectToFactoryTestRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetAnchorSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetAnchorSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAnchorSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetMediumSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetMediumSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyMediumSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetLowSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetLowSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyLowSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetHighSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetHighSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyHighSpeedRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetDeploySensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeploySensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetDeploySensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetDeploySensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetStowSensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetStowSensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetStowSensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetStowSensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityRightRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetActiveAnchoringRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetActiveAnchoringRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyActiveAnchoringRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetLogCountRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleEraseLogsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleSetDatabaseItemRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleGetDatabaseItemRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDatabaseItemRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleResetFactoryDefaultsRsp(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleModeNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleStateNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleDepthNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyVantleLedsNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAccessoryPowerNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyAnchorSpeedNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyMediumSpeedNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyLowSpeedNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyHighSpeedNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDeploySensitivityRightNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyStowSensitivityRightNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyActiveAnchoringNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

int U_BLUETOOTH_ANCHOR_nHandleNotifyDatabaseItemNotify(vantleMessage* m) {
    return U_BLUETOOTH_ANCHOR_nHandleAnswer(m);
}

// --- requests

int U_BLUETOOTH_ANCHOR_nSetVantleMode(vantleAddress* d, vantleModeType eMode, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamMode);
    p.eMode = eMode;
    return request(d, vantleMethodSetVantleMode, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetVantleMode(vantleAddress* d, vantleModeCallback cb, void* pParam) {
    return request(d, vantleMethodGetVantleMode, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyVantleMode(vantleAddress* d, BOOLEAN bEnable, vantleModeCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyVantleMode, bEnable, with(0), (void*)cb, pParam);
}

namespace {
int act(vantleAddress* d, vantleMethod method, vantleTargetType eTarget, BOOLEAN bHeld, bool held,
               vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamTarget | (held ? (vantleParamMask)vantleParamHeld : 0));
    p.eTarget = eTarget;
    p.bHeld = bHeld ? TRUE : FALSE;
    return request(d, method, p, (void*)cb, pParam);
}
}  // namespace

int U_BLUETOOTH_ANCHOR_nDeployVantle(vantleAddress* d, vantleTargetType eTarget, BOOLEAN bHeld,
                                     vantleResultCallback cb, void* pParam) {
    return act(d, vantleMethodDeployVantle, eTarget, bHeld, true, cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nRetractVantle(vantleAddress* d, vantleTargetType eTarget, BOOLEAN bHeld,
                                      vantleResultCallback cb, void* pParam) {
    return act(d, vantleMethodRetractVantle, eTarget, bHeld, true, cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nPauseVantle(vantleAddress* d, vantleTargetType eTarget, vantleResultCallback cb,
                                    void* pParam) {
    return act(d, vantleMethodPauseVantle, eTarget, FALSE, false, cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetVantleState(vantleAddress* d, vantleStateCallback cb, void* pParam) {
    return request(d, vantleMethodGetVantleState, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyVantleState(vantleAddress* d, BOOLEAN bEnable, vantleStateCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyVantleState, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetVantleDepth(vantleAddress* d, vantleDepthCallback cb, void* pParam) {
    return request(d, vantleMethodGetVantleDepth, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyVantleDepth(vantleAddress* d, BOOLEAN bEnable, vantleDepthCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyVantleDepth, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetVantleLeds(vantleAddress* d, vantleLedType eLedType, vantleIntensityType eLedIntensity,
                                      vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamLedType | vantleParamLedIntensity);
    p.eLedType = eLedType;
    p.eLedIntensity = eLedIntensity;
    return request(d, vantleMethodSetVantleLeds, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetVantleLeds(vantleAddress* d, vantleLedsCallback cb, void* pParam) {
    return request(d, vantleMethodGetVantleLeds, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyVantleLeds(vantleAddress* d, BOOLEAN bEnable, vantleLedsCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyVantleLeds, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nCycleVantleLeds(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return request(d, vantleMethodCycleVantleLeds, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetAccessoryPower(vantleAddress* d, vantleTargetType eTarget, vantlePowerType eAccessoryPower,
                                          vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamAccessoryPower | vantleParamTarget);
    p.eTarget = eTarget;
    p.eAccessoryPower = eAccessoryPower;
    return request(d, vantleMethodSetAccessoryPower, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetAccessoryPower(vantleAddress* d, vantleAccessoryPowerCallback cb, void* pParam) {
    return request(d, vantleMethodGetAccessoryPower, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyAccessoryPower(vantleAddress* d, BOOLEAN bEnable, vantleAccessoryPowerCallback cb,
                                             void* pParam) {
    return notify(d, vantleMethodNotifyAccessoryPower, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nPairingEvent(vantleAddress* d, vantlePairingEvent ePairingEvent, vantleResultCallback cb,
                                     void* pParam) {
    vantleParams p = with(vantleParamPairingEvent);
    p.ePairingEvent = ePairingEvent;
    return request(d, vantleMethodPairingEvent, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetVantleDesignation(vantleAddress* d, vantleDesignationType eVantleDesignation,
                                             vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamDesignation);
    p.eDesignation = eVantleDesignation;
    return request(d, vantleMethodSetVantleDesignation, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nReverseVantleDesignation(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return request(d, vantleMethodReverseVantleDesignation, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetManualMode(vantleAddress* d, vantleTargetType eTarget, BOOLEAN bEnable,
                                      vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamEnable | vantleParamTarget);
    p.eTarget = eTarget;
    p.bEnable = bEnable ? TRUE : FALSE;
    return request(d, vantleMethodSetManualMode, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nForgetDevice(vantleAddress* d, BD_ADDR_t* pBdMacAddress, vantleResultCallback cb,
                                     void* pParam) {
    vantleParams p = with(vantleParamMacAddress);
    if (pBdMacAddress) p.tBdMacAddress = *pBdMacAddress;
    return request(d, vantleMethodForgetDevice, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetDeviceInfo(vantleAddress* d, vantleDeviceInfoCallback cb, void* pParam) {
    const vantleParams p = with(0);
    return U_BLUETOOTH_ANCHOR_nSendRequest(d, vantleMethodGetDeviceInfo, &p, (void*)cb, pParam, 0, FALSE);
}

int U_BLUETOOTH_ANCHOR_nStartSwUpdate(vantleAddress* d, vantleSwUpdateCallback cb, int numBytes, void* pParam) {
    vantleParams p = with(vantleParamNumBytes);
    p.nNumBytes = numBytes;
    return U_BLUETOOTH_ANCHOR_nSendRequest(d, vantleMethodStartSwUpdate, &p, (void*)cb, pParam, 0, FALSE);
}

int U_BLUETOOTH_ANCHOR_nQueryPort(vantleAddress* d, int nPort, vantleDeviceInfoCallback cb, void* pParam) {
    vantleParams p = with(vantleParamPort);
    p.nPort = nPort;
    return request(d, vantleMethodQueryPort, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nDisconnectPort(vantleAddress* d, int nPort, vantleDeviceInfoCallback cb, void* pParam) {
    vantleParams p = with(vantleParamPort);
    p.nPort = nPort;
    return request(d, vantleMethodDisconnectPort, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSendAuthenticationCommand(vantleAddress* d, vantleAuthenticationCallback cb, int key,
                                                  U64 challenge, void* pParam) {
    vantleParams p = with(vantleParamEncryptionKey | vantleParamData);
    p.nKey = key;
    p.u64AuthData = challenge;
    return request(d, vantleMethodAuthChallenge, p, (void*)cb, pParam);
}

int U_BLUETOOTH_nConnectToFactoryTest(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return request(d, vantleMethodConnectToFactoryTest, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetAnchorSpeed(vantleAddress* d, vantleSpeedType eSpeed, vantleResultCallback cb,
                                       void* pParam) {
    vantleParams p = with(vantleParamSpeed);
    p.eSpeed = eSpeed;
    return request(d, vantleMethodSetAnchorSpeed, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetAnchorSpeed(vantleAddress* d, vantleSpeedCallback cb, void* pParam) {
    return request(d, vantleMethodGetAnchorSpeed, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyAnchorSpeed(vantleAddress* d, BOOLEAN bEnable, vantleSpeedCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyAnchorSpeed, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetMediumSpeed(vantleAddress* d, int nMediumSpeed, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamMediumSpeed);
    p.nMediumSpeed = nMediumSpeed;
    return request(d, vantleMethodSetMediumSpeed, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetMediumSpeed(vantleAddress* d, vantleMediumSpeedCallback cb, void* pParam) {
    return request(d, vantleMethodGetMediumSpeed, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyMediumSpeed(vantleAddress* d, BOOLEAN bEnable, vantleMediumSpeedCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyMediumSpeed, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetLowSpeed(vantleAddress* d, int nLowSpeed, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamLowSpeed);
    p.nLowSpeed = nLowSpeed;
    return request(d, vantleMethodSetLowSpeed, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetLowSpeed(vantleAddress* d, vantleLowSpeedCallback cb, void* pParam) {
    return request(d, vantleMethodGetLowSpeed, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyLowSpeed(vantleAddress* d, BOOLEAN bEnable, vantleLowSpeedCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyLowSpeed, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetHighSpeed(vantleAddress* d, int nHighSpeed, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamHighSpeed);
    p.nHighSpeed = nHighSpeed;
    return request(d, vantleMethodSetHighSpeed, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetHighSpeed(vantleAddress* d, vantleHighSpeedCallback cb, void* pParam) {
    return request(d, vantleMethodGetHighSpeed, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyHighSpeed(vantleAddress* d, BOOLEAN bEnable, vantleHighSpeedCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyHighSpeed, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetDeploySensitivity(vantleAddress* d, int nDeploySensitivity, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamDeploySensitivity);
    p.nDeploySensitivity = nDeploySensitivity;
    return request(d, vantleMethodSetDeploySensitivity, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetDeploySensitivity(vantleAddress* d, vantleDeploySensitivityCallback cb, void* pParam) {
    return request(d, vantleMethodGetDeploySensitivity, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivity(vantleAddress* d, BOOLEAN bEnable, vantleDeploySensitivityCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyDeploySensitivity, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetDeploySensitivityRight(vantleAddress* d, int nDeploySensitivityRight, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamDeploySensitivityRight);
    p.nDeploySensitivityRight = nDeploySensitivityRight;
    return request(d, vantleMethodSetDeploySensitivityRight, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetDeploySensitivityRight(vantleAddress* d, vantleDeploySensitivityRightCallback cb, void* pParam) {
    return request(d, vantleMethodGetDeploySensitivityRight, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyDeploySensitivityRight(vantleAddress* d, BOOLEAN bEnable, vantleDeploySensitivityRightCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyDeploySensitivityRight, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetStowSensitivity(vantleAddress* d, int nStowSensitivity, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamStowSensitivity);
    p.nStowSensitivity = nStowSensitivity;
    return request(d, vantleMethodSetStowSensitivity, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetStowSensitivity(vantleAddress* d, vantleStowSensitivityCallback cb, void* pParam) {
    return request(d, vantleMethodGetStowSensitivity, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyStowSensitivity(vantleAddress* d, BOOLEAN bEnable, vantleStowSensitivityCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyStowSensitivity, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetStowSensitivityRight(vantleAddress* d, int nStowSensitivityRight, vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamStowSensitivityRight);
    p.nStowSensitivityRight = nStowSensitivityRight;
    return request(d, vantleMethodSetStowSensitivityRight, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetStowSensitivityRight(vantleAddress* d, vantleStowSensitivityRightCallback cb, void* pParam) {
    return request(d, vantleMethodGetStowSensitivityRight, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyStowSensitivityRight(vantleAddress* d, BOOLEAN bEnable, vantleStowSensitivityRightCallback cb, void* pParam) {
    return notify(d, vantleMethodNotifyStowSensitivityRight, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetActiveAnchoring(vantleAddress* d, vantleActiveAnchoringType eActiveAnchoring,
                                           vantleResultCallback cb, void* pParam) {
    vantleParams p = with(vantleParamActiveAnchoring);
    p.eActiveAnchoring = eActiveAnchoring;
    return request(d, vantleMethodSetActiveAnchoring, p, (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetActiveAnchoring(vantleAddress* d, vantleActiveAnchoringCallback cb, void* pParam) {
    return request(d, vantleMethodGetActiveAnchoring, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nNotifyActiveAnchoring(vantleAddress* d, BOOLEAN bEnable, vantleActiveAnchoringCallback cb,
                                              void* pParam) {
    return notify(d, vantleMethodNotifyActiveAnchoring, bEnable, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nGetLogCount(vantleAddress* d, vantleLogCountCallback cb, void* pParam) {
    return request(d, vantleMethodGetLogCount, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nReadLog(vantleAddress* d, int nLogIndex, vantleReadLogCallback cb, void* pParam) {
    vantleParams p = with(vantleParamLogIndex);
    p.nLogIndex = nLogIndex;
    return U_BLUETOOTH_ANCHOR_nSendRequest(d, vantleMethodReadLog, &p, (void*)cb, pParam, 0, FALSE);
}

int U_BLUETOOTH_ANCHOR_nEraseLogs(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return request(d, vantleMethodEraseLogs, with(0), (void*)cb, pParam);
}

int U_BLUETOOTH_ANCHOR_nSetDatabaseItem(vantleAddress* d, const FOURCHARID fcid, U32 u32Value, vantleResultCallback cb,
                                        void* pParam) {
    vantleParams p = with(vantleParamFcid | vantleParamValue);
    p.fcid = fcid;
    p.nValue = (S32)u32Value;
    return request(d, vantleMethodSetDatabaseItem, p, (void*)cb, pParam, fcid);
}

int U_BLUETOOTH_ANCHOR_nGetDatabaseItem(vantleAddress* d, const FOURCHARID fcid, vantleFcidCallback cb, void* pParam) {
    vantleParams p = with(vantleParamFcid);
    p.fcid = fcid;
    return request(d, vantleMethodGetDatabaseItem, p, (void*)cb, pParam, fcid);
}

int U_BLUETOOTH_ANCHOR_nNotifyDatabaseItem(vantleAddress* d, const FOURCHARID fcid, BOOLEAN bEnable,
                                           vantleFcidCallback cb, void* pParam) {
    vantleParams p = with(vantleParamFcid);
    p.fcid = fcid;
    return notify(d, vantleMethodNotifyDatabaseItem, bEnable, p, (void*)cb, pParam, fcid);
}

int U_BLUETOOTH_ANCHOR_nResetFactoryDefaults(vantleAddress* d, vantleResultCallback cb, void* pParam) {
    return request(d, vantleMethodResetFactoryDefaults, with(0), (void*)cb, pParam);
}

// --- the unit sends no notifications of its own

int U_BLUETOOTH_ANCHOR_nNotify(vantleAddress*, vantleNotifyCallbackSet*, void*) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendVantleModeNotification(vantleAddress, vantleModeType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendVantleStateNotification(vantleAddress, vantleStateType, vantleStateType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendVantleDepthNotification(vantleAddress, int, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendVantleLedsNotification(vantleAddress, vantleLedType, vantleIntensityType,
                                                   vantleIntensityType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendAccessoryPowerNotification(vantleAddress, vantlePowerType, vantlePowerType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendAnchorSpeedNotification(vantleAddress, vantleSpeedType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendMediumSpeedNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendLowSpeedNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendHighSpeedNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendDeploySensitivityRightNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendStowSensitivityRightNotification(vantleAddress, int) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendActiveAnchoringNotification(vantleAddress, vantleActiveAnchoringType) {
    return -1;
}
int U_BLUETOOTH_ANCHOR_nSendDatabaseItemNotification(vantleAddress, FOURCHARID, U32) {
    return -1;
}

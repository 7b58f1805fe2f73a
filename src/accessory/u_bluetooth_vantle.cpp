// The wire format of the anchor protocol, API version 1: reading and composing its messages.
#include "accessory/u_bluetooth_vantle.h"

#include <stdio.h>
#include <string.h>

#include "accessory/u_JSON_decoder.h"
#include "accessory/u_bluetooth_anchor.h"
#include "accessory/u_bluetooth_anchor_private.h"

namespace {

// The last value each of this version's tables holds; the newer version's tables go further.
constexpr int LAST_RESULT = vantleResultTimeout, LAST_MODE = vantleModeSoftBottom,
              LAST_STATE = vantleStateNotAvailable, LAST_PEER = vantlePeerTypeFactoryTest;

const U32 s_headerOfType[vantleMsgCount] = {vantleHeaderMaskCmd, vantleHeaderMaskRsp,
                                            vantleHeaderMaskNotification, vantleHeaderMaskNak};

// A name of this version's table: its value, or -1 for a name it does not hold or the Unknown row.
template <typename E>
bool readName(JSON_decoder v, E (*parse)(const char*), int last, E* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    const int x = (int)parse(JSON_util_get_string(v));
    *out = (E)(x > last ? -1 : x);
    return *out != (E)-1;
}

bool readS32(JSON_decoder v, S32* out) {
    if (JSON_util_get_type(v) != JSON_TYPE_INT) return false;
    *out = (S32)(U32)JSON_util_get_int64(v);  // the low 32 bits
    return true;
}

bool readBool(JSON_decoder v, BOOLEAN* out) {
    const JSON_type_t t = JSON_util_get_type(v);
    if (t != JSON_TYPE_BOOLEAN_TRUE && t != JSON_TYPE_BOOLEAN_FALSE) return false;
    *out = t == JSON_TYPE_BOOLEAN_TRUE;
    return true;
}

bool readText(JSON_decoder v, char* dst, size_t size) {
    if (JSON_util_get_type(v) != JSON_TYPE_STRING) return false;
    U_BLUETOOTH_ANCHOR_vCopyCut(dst, JSON_util_get_string(v), size);
    return true;
}

bool readParam(vantleParamMask bit, JSON_decoder v, vantleParams* p) {
    switch (bit) {
        case vantleParamEnable:
            return readBool(v, &p->bEnable);
        case vantleParamConnected:
            return readBool(v, &p->bConnected);
        case vantleParamLeftDepth:
            return readS32(v, &p->nLeftDepth);
        case vantleParamRightDepth:
            return readS32(v, &p->nRightDepth);
        case vantleParamVersion:
            return readS32(v, &p->nVersion);
        case vantleParamNumBytes:
            return readS32(v, &p->nNumBytes);
        case vantleParamBattery:
            return readS32(v, &p->nBattery);
        case vantleParamPort:
            return readS32(v, &p->nPort);
        case vantleParamEncryptionKey:
            return readS32(v, &p->nKey);
        case vantleParamData:
            if (JSON_util_get_type(v) != JSON_TYPE_INT) return false;
            p->u64AuthData = (U64)JSON_util_get_int64(v);
            return true;
        case vantleParamAccessoryPower:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantlePower, vantlePowerOn, &p->eAccessoryPower);
        case vantleParamLeftAccessoryPower:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantlePower, vantlePowerOn, &p->eLeftAccessoryPower);
        case vantleParamRightAccessoryPower:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantlePower, vantlePowerOn, &p->eRightAccessoryPower);
        case vantleParamMode:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleMode, LAST_MODE, &p->eMode);
        case vantleParamTarget:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleTarget, vantleTargetAll, &p->eTarget);
        case vantleParamDesignation:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleDesignation, vantleDesignationPeripheral,
                            &p->eDesignation);
        case vantleParamLeftState:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleState, LAST_STATE, &p->eLeftState);
        case vantleParamRightState:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleState, LAST_STATE, &p->eRightState);
        case vantleParamLedType:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleLed, vantleLedPanel, &p->eLedType);
        case vantleParamLedIntensity:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleIntensity, vantleIntensityHigh,
                            &p->eLedIntensity);
        case vantleParamPanelIntensity:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantleIntensity, vantleIntensityHigh,
                            &p->ePanelIntensity);
        case vantleParamPeerType:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantlePeerType, LAST_PEER, &p->ePeerType);
        case vantleParamPairingEvent:
            return readName(v, U_BLUETOOTH_ANCHOR_eParseVantlePairingEvent, vantlePairingEventTimeout,
                            &p->ePairingEvent);
        case vantleParamDeviceName:
            return readText(v, p->cDeviceName, sizeof p->cDeviceName);
        case vantleParamSerialNumber:
            return readText(v, p->cSerialNumber, sizeof p->cSerialNumber);
        case vantleParamMacAddress:
            if (JSON_util_get_type(v) != JSON_TYPE_STRING ||
                U_BLUETOOTH_ANCHOR_nParseMacAddress(JSON_util_get_string(v), &p->tBdMacAddress) != 0) {
                memset(&p->tBdMacAddress, 0, sizeof p->tBdMacAddress);
                return false;
            }
            return true;
        default:
            return false;
    }
}

int readTree(JSON_decoder root, vantleMessage* m) {
    if (JSON_util_get_type(root) != JSON_TYPE_OBJECT || JSON_util_get_child_count(root) < 4) return -1;
    m->eMsgType = vantleMsgUnknown;
    m->eVantleMethod = vantleMethodUnknown;
    m->eVantleResult = vantleResultInvalidHeader;
    JSON_decoder section = nullptr;
    for (int i = 0; i < JSON_util_get_child_count(root); i++) {
        JSON_decoder v = JSON_util_get_child(root, i);
        const U32 bit = (U32)U_BLUETOOTH_ANCHOR_eParseVantleHeader(JSON_util_get_key(v));
        const JSON_type_t t = JSON_util_get_type(v);
        switch (bit) {
            case vantleHeaderMaskApiVer:
                if (t != JSON_TYPE_INT || JSON_util_get_int64(v) != 1) return -1;
                m->u32ApiVer = 1;
                break;
            case vantleHeaderMaskId:
                if (t != JSON_TYPE_INT) return -1;
                m->u32MsgId = (U32)JSON_util_get_int64(v);
                break;
            case vantleHeaderMaskType:
                if (!readName(v, U_BLUETOOTH_ANCHOR_eParseVantleMsgType, vantleMsgNak, &m->eMsgType))
                    return -1;
                break;
            case vantleHeaderMaskMethod:
                if (!readName(v, U_BLUETOOTH_ANCHOR_eParseVantleMethod, VANTLE_V1_METHODS - 1,
                              &m->eVantleMethod))
                    return -1;
                break;
            case vantleHeaderMaskResult:
                if (!readName(v, U_BLUETOOTH_ANCHOR_eParseVantleResult, LAST_RESULT, &m->eVantleResult))
                    return -1;
                break;
            case vantleHeaderMaskInput:
            case vantleHeaderMaskOutput:
            case vantleHeaderMaskNotify:
                if (t == JSON_TYPE_OBJECT)
                    section = v;
                else if (t == JSON_TYPE_NULL)
                    section = nullptr;
                else
                    return -1;
                break;
            default:
                return -1;
        }
        m->eVantleHeaderMask |= bit;
    }
    if (m->eMsgType < 0 || m->eMsgType >= vantleMsgCount ||
        m->eVantleHeaderMask != s_headerOfType[m->eMsgType])
        return -1;
    if (!section) return 0;
    vantleParams* p = &m->sVantleParams;
    U_BLUETOOTH_ANCHOR_vPresetParams(p);
    // An empty object keeps the reader's placeholder child, which has no children of its own.
    const JSON_decoder first = JSON_util_get_child(section, 0);
    const bool empty = JSON_util_get_child_count(section) == 1 &&
                       JSON_util_get_type(first) == JSON_TYPE_OBJECT && JSON_util_get_child_count(first) == 0;
    for (int i = 0; !empty && i < JSON_util_get_child_count(section); i++) {
        JSON_decoder v = JSON_util_get_child(section, i);
        const vantleParamMask bit =
            U_BLUETOOTH_ANCHOR_eParseVantleParam(JSON_util_get_key(v)) & VANTLE_V1_PARAMS;
        if (!bit || !readParam(bit, v, p)) return -1;
        p->eVantleParamMask |= bit;
    }
    const vantleParamMask expected = U_BLUETOOTH_ANCHOR_eExpectedParams(m->eVantleMethod, m->eMsgType);
    return expected != vantleParamMaskNone && p->eVantleParamMask == expected ? 0 : -1;
}

template <typename E>
void limit(E* value, int last) {
    if ((int)*value > last) *value = (E)-1;
}

}  // namespace

BOOLEAN U_BLUETOOTH_VANTLE_bCompleteVantleMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex,
                                                  int* pnMessageSize) {
    return U_BLUETOOTH_ANCHOR_bCompleteVantleMessage(pu8Data, nDataSize, pnStartIndex, pnMessageSize);
}

int U_BLUETOOTH_VANTLE_nParseVantleMessage(vantleAddress* pSrcAddress, const U8* pu8Data, int nDataSize,
                                           vantleMessage* pVantleMsg) {
    (void)nDataSize;
    if (!pVantleMsg) return -1;
    memset(pVantleMsg, 0, sizeof *pVantleMsg);
    if (pSrcAddress) pVantleMsg->sVantleAddress = *pSrcAddress;
    pVantleMsg->eVantlePeerType = vantlePeerTypeVantle;
    if (!pu8Data) return -1;
    JSON_decoder root = new_JSON_decoder((const char*)pu8Data);
    if (!root) return -1;
    const int result = readTree(root, pVantleMsg);
    JSON_decoder_done(root);
    return result;
}

int U_BLUETOOTH_VANTLE_nComposeVantleMessage(vantleMessage* pVantleMsg, U8* pu8Buffer, int nBufferSize) {
    if (!pVantleMsg) return -1;
    // The newer composer writes the text; what this version lacks is taken out of a copy first.
    vantleMessage m = *pVantleMsg;
    vantleParams* p = &m.sVantleParams;
    p->eVantleParamMask &= VANTLE_V1_PARAMS;
    p->pu8TransferData = nullptr;
    p->nTransferSize = 0;
    limit(&m.eVantleMethod, VANTLE_V1_METHODS - 1);
    limit(&m.eVantleResult, LAST_RESULT);
    limit(&p->eMode, LAST_MODE);
    limit(&p->eLeftState, LAST_STATE);
    limit(&p->eRightState, LAST_STATE);
    limit(&p->ePeerType, LAST_PEER);
    const int length = U_BLUETOOTH_ANCHOR_nComposeVantleMessage(&m, pu8Buffer, nBufferSize);
    if (length >= 0) printf("Wrote the file size: %d\n", length);
    return length;
}

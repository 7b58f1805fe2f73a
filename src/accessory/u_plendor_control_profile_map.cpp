// The map between the downrigger master's data items and the unit's settings keys, and everything
// that crosses it: key creation, notified items, changed settings, labels and operating modes, and
// the keys networked control heads share.
#include <string.h>

#include <atomic>

#include "accessory/u_plendor_control_profile_private.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr PlendorDbType MS = PlendorDbTypeMasterStatus, CS = PlendorDbTypeClientStatus,
                        CT = PlendorDbTypeClientSetting, GS = PlendorDbTypeGlobalSetting;

#define ALL4(k) {FCC(k), FCC(k), FCC(k), FCC(k)}
#define EACH(a, b, c, d) {FCC(a), FCC(b), FCC(c), FCC(d)}
const PlendorDatabaseItemMap s_PlendorDatabaseItemMap[PLENDOR_MAP_ROWS] = {
    {FCC("IDEP"), ALL4("ODEP"), MS, D_DEPTH},
    {FCC("RVT1"), ALL4("OFPD"), MS, D_DEPTH},
    {FCC("RVT2"), ALL4("OFPT"), MS, D_TEMPERATURE},
    {FCC("RVT3"), ALL4("OFPS"), MS, D_SPEED},
    {FCC("RVT4"), ALL4("OFST"), MS, D_TEMPERATURE},
    {FCC("RVT5"), ALL4("OFSS"), MS, D_SPEED},
    {FCC("STXS"), ALL4("OTXS"), MS, D_UNKNOWN},
    {FCC("SFBT"), ALL4("OFBT"), MS, D_UNKNOWN},
    {FCC("RDLC"), EACH("OLC1", "OLC2", "OLC3", "OLC4"), CS, D_DEPTH},
    {FCC("RDRM"), EACH("ORM1", "ORM2", "ORM3", "ORM4"), CS, D_UNKNOWN},
    {FCC("IVLT"), EACH("OVL1", "OVL2", "OVL3", "OVL4"), CS, D_VOLTAGE},
    {FCC("IBAT"), EACH("OBA1", "OBA2", "OBA3", "OBA4"), CS, D_UNKNOWN},
    {FCC("IACL"), EACH("OAL1", "OAL2", "OAL3", "OAL4"), CS, D_UNKNOWN},
    {FCC("IADC"), EACH("OAC1", "OAC2", "OAC3", "OAC4"), CS, D_UNKNOWN},
    {FCC("IADM"), EACH("OAM1", "OAM2", "OAM3", "OAM4"), CS, D_UNKNOWN},
    {FCC("IADP"), EACH("OAP1", "OAP2", "OAP3", "OAP4"), CS, D_UNKNOWN},
    {FCC("IALV"), EACH("OAV1", "OAV2", "OAV3", "OAV4"), CS, D_UNKNOWN},
    {FCC("IASR"), EACH("OAS1", "OAS2", "OAS3", "OAS4"), CS, D_UNKNOWN},
    {FCC("SD1I"), EACH("OPI1", "OPI2", "OPI3", "OPI4"), CT, D_VOLTAGE},
    {FCC("SD1U"), EACH("OUS1", "OUS2", "OUS3", "OUS4"), CT, D_UNKNOWN},
    {FCC("SD1F"), EACH("ODS1", "ODS2", "ODS3", "ODS4"), CT, D_UNKNOWN},
    {FCC("SD1R"), EACH("OLR1", "OLR2", "OLR3", "OLR4"), CT, D_DEPTH},
    {FCC("SD1C"), EACH("OCT1", "OCT2", "OCT3", "OCT4"), CT, D_UNKNOWN},
    {FCC("SD1P"), EACH("OPT1", "OPT2", "OPT3", "OPT4"), CT, D_UNKNOWN},
    {FCC("SD10"), EACH("ODR1", "ODR2", "ODR3", "ODR4"), CT, D_DEPTH},
    {FCC("SD11"), EACH("OP11", "OP12", "OP13", "OP14"), CT, D_DEPTH},
    {FCC("SD12"), EACH("OP21", "OP22", "OP23", "OP24"), CT, D_DEPTH},
    {FCC("SD13"), EACH("OP31", "OP32", "OP33", "OP34"), CT, D_DEPTH},
    {FCC("SD14"), EACH("OP41", "OP42", "OP43", "OP44"), CT, D_DEPTH},
    {FCC("SD15"), EACH("OP51", "OP52", "OP53", "OP54"), CT, D_DEPTH},
    {FCC("SDCD"), EACH("OCD1", "OCD2", "OCD3", "OCD4"), CT, D_DEPTH},
    {FCC("SDCT"), EACH("OCP1", "OCP2", "OCP3", "OCP4"), CT, D_UNKNOWN},
    {FCC("SDCR"), EACH("OCR1", "OCR2", "OCR3", "OCR4"), CT, D_DEPTH},
    {FCC("SDCU"), EACH("OCU1", "OCU2", "OCU3", "OCU4"), CT, D_UNKNOWN},
    {FCC("SDCF"), EACH("OCS1", "OCS2", "OCS3", "OCS4"), CT, D_UNKNOWN},
    {FCC("SDTD"), EACH("OBO1", "OBO2", "OBO3", "OBO4"), CT, D_DEPTH},
    {FCC("SDTS"), EACH("OBS1", "OBS2", "OBS3", "OBS4"), CT, D_DEPTH},
    {FCC("RDTD"), EACH("OTD1", "OTD2", "OTD3", "OTD4"), CT, D_DEPTH},
    {FCC("SUTE"), ALL4("OUTE"), CS, D_UNKNOWN},
    {FCC("SUDP"), ALL4("OUDP"), CS, D_UNKNOWN},
    {FCC("SUSP"), ALL4("OUSP"), CS, D_UNKNOWN},
    {FCC("SBL1"), ALL4("OBL1"), GS, D_UNKNOWN},
    {FCC("SBL2"), ALL4("OBL2"), GS, D_UNKNOWN},
    {FCC("SBL3"), ALL4("OBL3"), GS, D_UNKNOWN},
    {FCC("SBL4"), ALL4("OBL4"), GS, D_UNKNOWN},
};
#undef ALL4
#undef EACH

constexpr FOURCHARID kNoKey = FCC("SNUL");

// Read by the sonar history while notified labels are written.
std::atomic<S32> s_ePlendorLabelLookup[4] = {};
BOOLEAN s_bPlendorUseDovrigTransducer = FALSE;

bool isSetting(PlendorDbType t) {
    return t == PlendorDbTypeMasterSetting || t == PlendorDbTypeClientSetting || t == PlendorDbTypeGlobalSetting;
}

bool perDownrigger(PlendorDbType t) {
    return t == PlendorDbTypeClientStatus || t == PlendorDbTypeClientSetting;
}

const PlendorDatabaseItemMap* rowOfAccessoryKey(FOURCHARID fcid) {
    for (const PlendorDatabaseItemMap& r : s_PlendorDatabaseItemMap)
        if (r.fcidPlendor == fcid) return &r;
    return nullptr;
}

// The row and column (1 to 4) of a unit key, first match in search order.
const PlendorDatabaseItemMap* rowOfUnitKey(FOURCHARID fcid, int* column) {
    for (const PlendorDatabaseItemMap& r : s_PlendorDatabaseItemMap)
        for (int c = 0; c < 4; c++)
            if (r.fcidControlHead[c] == fcid) {
                *column = c + 1;
                return &r;
            }
    return nullptr;
}

// The keys of a row: all four when per downrigger, else the first.
template <typename Fn>
void eachKey(const PlendorDatabaseItemMap& r, Fn fn) {
    const int n = perDownrigger(r.ePlendorDbType) ? 4 : 1;
    for (int c = 0; c < n; c++) fn(r.fcidControlHead[c]);
}

// "SBLk" with a label value 49 to 52 names downrigger k as its owner.
void labelItem(FOURCHARID fcidPlendor, U32 value) {
    for (int k = 1; k <= 4; k++) {
        const char name[5] = {'S', 'B', 'L', (char)('0' + k), 0};
        if (fcidPlendor != MAKE_FOURCHARID(name[0], name[1], name[2], name[3])) continue;
        if (value < PlendorDeviceLabel_1 || value > PlendorDeviceLabel_4) return;
        U_PLENDOR_CONTROL_PROFILE_vSetLabel((int)value - PlendorDeviceLabel_All, k);
        U_PLENDOR_CONTROL_PROFILE_vRaise(PlendorEventLabelChanged);
        return;
    }
}

void sendSetting(jsonDeviceId device, FOURCHARID key, U32 value) {
    U_BLUETOOTH_JSON_nSetDbItemCommand(U_PLENDOR_CONTROL_PROFILE_pMasterAddress(), device, key, value,
                                       U_PLENDOR_CONTROL_PROFILE_nResultCallback, nullptr);
}

// A value the unit's sonar passes on to the downriggers, when it has one.
void passOn(FOURCHARID from, FOURCHARID as, bool flag) {
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(from, &v, &valid) || !valid) return;
    U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(as, flag ? (v != 0) : v);
}

}  // namespace

void U_PLENDOR_CONTROL_PROFILE_vSetLabel(int nLabel, int nDevice) {
    if (nLabel >= 1 && nLabel <= 4) s_ePlendorLabelLookup[nLabel - 1].store(nDevice);
}

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bGetMapRow(int i, PlendorDatabaseItemMap* pRow) {
    if (i < 0 || i >= PLENDOR_MAP_ROWS || !pRow) return FALSE;
    *pRow = s_PlendorDatabaseItemMap[i];
    return TRUE;
}

void U_PLENDOR_CONTROL_PROFILE_vInitDatabaseItems(void) {
    for (const PlendorDatabaseItemMap& r : s_PlendorDatabaseItemMap) {
        eachKey(r, [&](FOURCHARID key) {
            if (r.eDataType == D_UNKNOWN)
                H_DATABASE_bUpdateEverythingU32(key, 0, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
            else
                H_DATABASE_bUpdateEverythingFloat(key, 0.0f, P_DEFAULT_SETTING, r.eDataType, nullptr, DB_NO_TIMEOUT);
            if (isSetting(r.ePlendorDbType)) H_DATABASE_bRegisterForDataWithConditions(key, M_BTNC, TRUE, FALSE, FALSE);
        });
    }
}

FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FOURCHARID fcidPlendor, jsonDeviceId eDeviceId) {
    const PlendorDatabaseItemMap* r = rowOfAccessoryKey(fcidPlendor);
    if (!r || eDeviceId < jsonDeviceIdDownriggerAll || eDeviceId > jsonDeviceIdDownrigger4) return kNoKey;
    return r->fcidControlHead[eDeviceId == jsonDeviceIdDownriggerAll ? 0 : eDeviceId - 1];
}

jsonDeviceId U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel(PlendorDeviceLabel eDeviceLabel) {
    if (eDeviceLabel == PlendorDeviceLabel_All) return jsonDeviceIdDownriggerAll;
    if (eDeviceLabel >= PlendorDeviceLabel_1 && eDeviceLabel <= PlendorDeviceLabel_4)
        return (jsonDeviceId)s_ePlendorLabelLookup[eDeviceLabel - PlendorDeviceLabel_1].load();
    return jsonDeviceIdUnknown;
}

FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetDownriggerLabel(jsonDeviceId eDeviceId) {
    if (eDeviceId < jsonDeviceIdDownrigger1 || eDeviceId > jsonDeviceIdDownrigger4) return kNoKey;
    return MAKE_FOURCHARID('O', 'B', 'L', (char)('0' + eDeviceId));
}

void U_PLENDOR_CONTROL_PROFILE_vHandleUpdateDbItem(FOURCHARID fcid, U32 u32Value) {
    if (!s_bPlendorUseDovrigTransducer) {
        if (fcid == FCC("RMSD") || fcid == FCC("SSEN") || fcid == FCC("IDEP")) {
            if (fcid == FCC("RMSD")) log_me("Send RMSD = %u", (unsigned)u32Value);
            if (fcid == FCC("SSEN")) log_me("Send SSEN = %u", (unsigned)u32Value);
            if (fcid == FCC("IDEP")) {
                float f;
                memcpy(&f, &u32Value, sizeof f);
                log_me("Send IDEP = %f", (double)f);
            }
            sendSetting(jsonDeviceIdDownrigger1, fcid, u32Value);
            return;
        }
    }
    int column = 0;
    const PlendorDatabaseItemMap* r = rowOfUnitKey(fcid, &column);
    if (!r) return;
    jsonDeviceId target;
    switch (r->ePlendorDbType) {
        case PlendorDbTypeMasterStatus:
        case PlendorDbTypeMasterSetting: target = jsonDeviceIdDownrigger1; break;
        case PlendorDbTypeClientStatus:
        case PlendorDbTypeClientSetting: target = (jsonDeviceId)column; break;
        case PlendorDbTypeGlobalSetting: target = jsonDeviceIdDownriggerAll; break;
        default: return;
    }
    if (r->fcidPlendor == kNoKey || !isSetting(r->ePlendorDbType)) return;
    sendSetting(target, r->fcidPlendor, u32Value);
}

S32 U_PLENDOR_CONTROL_PROFILE_nDbItemsCallback(BD_ADDR_t*, U32, jsonMsgType, jsonMethod, jsonResultCode,
                                               jsonDbItemArray* pDbItemArray, void*) {
    if (!pDbItemArray || pDbItemArray->nSize <= 0) return 0;
    const int n = pDbItemArray->nSize < JSON_DB_ITEMS ? pDbItemArray->nSize : JSON_DB_ITEMS;
    for (int i = 0; i < n; i++) {
        const jsonDbItem& item = pDbItemArray->aDbItems[i];
        const PlendorDatabaseItemMap* r = rowOfAccessoryKey(item.fcid);
        if (r && item.eDeviceId >= jsonDeviceIdDownriggerAll && item.eDeviceId <= jsonDeviceIdDownrigger4) {
            const FOURCHARID key = U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(item.fcid, item.eDeviceId);
            if (key != kNoKey) {
                // A setting is not echoed back to the master through mailbox 77.
                if (isSetting(r->ePlendorDbType))
                    H_DATABASE_bUpdateValueU32Except(key, item.u32Value, P_NORMAL, M_BTNC);
                else
                    H_DATABASE_bUpdateValueU32(key, item.u32Value, P_NORMAL);
            }
        }
        if (item.fcid == FCC("RDRM")) {
            U_PLENDOR_CONTROL_PROFILE_vSetOpMode(item.eDeviceId, item.u32Value);
        } else if (item.fcid == FCC("STXS")) {
            s_bPlendorUseDovrigTransducer = item.u32Value != 0;
            if (item.u32Value == 0) {
                passOn(FCC("SSTS"), FCC("RMSD"), true);
                passOn(FCC("SSEN"), FCC("SSEN"), false);
            }
        } else {
            labelItem(item.fcid, item.u32Value);
        }
    }
    return 0;
}

void U_PLENDOR_CONTROL_PROFILE_vRegisterNetworkDatabaseItems(MBOX mbox, BOOLEAN bNetworkMaster, BOOLEAN bRegister) {
    for (const PlendorDatabaseItemMap& r : s_PlendorDatabaseItemMap) {
        if (!bNetworkMaster && !isSetting(r.ePlendorDbType)) continue;
        eachKey(r, [&](FOURCHARID key) {
            if (!bRegister) {
                H_DATABASE_vUnregisterMailbox(key, mbox);
                return;
            }
            if (!bNetworkMaster) H_DATABASE_bUpdateValueU32(key, 0, P_NORMAL);
            H_DATABASE_bRegisterForDataWithConditions(key, mbox, TRUE, FALSE, FALSE);
        });
    }
}

FOURCHARID U_PLENDOR_CONTROL_PROFILE_fcidGetNextNetworkDatabaseItem(NetworkDbItemState* pState) {
    if (!pState || pState->nRow < 0 || pState->nColumn < 0 || pState->nRow >= PLENDOR_MAP_ROWS ||
        pState->nColumn > 3)
        return kNoKey;
    const PlendorDatabaseItemMap& r = s_PlendorDatabaseItemMap[pState->nRow];
    const FOURCHARID key = r.fcidControlHead[pState->nColumn];
    if (perDownrigger(r.ePlendorDbType)) {
        pState->nColumn = (pState->nColumn + 1) % 4;
        if (pState->nColumn == 0) pState->nRow++;
    } else {
        pState->nColumn = 0;
        pState->nRow++;
    }
    return key;
}

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bIsSendableNetworkSetting(BOOLEAN bNetworkMaster, FOURCHARID fcid) {
    int column = 0;
    const PlendorDatabaseItemMap* r = rowOfUnitKey(fcid, &column);
    if (!r || r->ePlendorDbType > PlendorDbTypeGlobalSetting || r->fcidPlendor == kNoKey) return FALSE;
    return bNetworkMaster || isSetting(r->ePlendorDbType) ? TRUE : FALSE;
}

BOOLEAN U_PLENDOR_CONTROL_PROFILE_bHandleUpdateNetworkDbItem(MBOX mbox, BOOLEAN bNetworkMaster, FOURCHARID fcid,
                                                             U32 u32Value) {
    int column = 0;
    const PlendorDatabaseItemMap* r = rowOfUnitKey(fcid, &column);
    if (!r || r->ePlendorDbType > PlendorDbTypeGlobalSetting || r->fcidPlendor == kNoKey) return FALSE;
    if (bNetworkMaster) {
        if (!isSetting(r->ePlendorDbType)) return FALSE;
        H_DATABASE_bUpdateValueU32(fcid, u32Value, P_NORMAL);
        return TRUE;
    }
    H_DATABASE_bUpdateValueU32Except(fcid, u32Value, P_NORMAL, mbox);
    if (r->fcidPlendor == FCC("RDRM"))
        U_PLENDOR_CONTROL_PROFILE_vSetOpMode(column, u32Value);
    else
        labelItem(r->fcidPlendor, u32Value);
    return TRUE;
}

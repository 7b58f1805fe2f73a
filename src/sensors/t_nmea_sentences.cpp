// Heading, receiver identification, compass replies and the frames of the remote's dongle.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_mbox.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nmea.h"
#include "texts/u_text_system.h"

float s_fMagDeviation = 0;
char s_cMagDevDirection = 0;

namespace {

using nmea::bReadFloat;
using nmea::bReadInt;
using nmea::pcField;

constexpr U32 kLiveTimeout = 4;
constexpr float kMaxRateOfTurn = 3600;  // degrees a minute: ten turns

float TrueHeading_5_Samples[5];
U32 Sample_Index_5 = 0;
float fPreIncomingTrueHeading = 0;
// The dongle has said hello on the external port: only then are its frames taken.
BOOLEAN s_bRemoteDongleIdentified = FALSE;

float fWrap360(float h) {
    h = fmodf(h, 360);
    if (h < 0) h += 360;
    return h >= 360 ? 0 : h;
}

void vWriteFloat(const char (&key)[5], float v, U32 prio, DATA_TYPE type) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, prio, type, nullptr, kLiveTimeout);
}

float fMovingAvgHeading(float t) {
    const U32 n = Sample_Index_5;
    float output = t;
    if (n < 5) {
        TrueHeading_5_Samples[n] = t;
    } else {
        const U32 j = n % 5;
        float value = t;
        float prev = TrueHeading_5_Samples[j == 0 ? 4 : j - 1];
        if (prev - t > 180) {
            value = t + 360;
            if (fPreIncomingTrueHeading > 270 && t < 90 && prev > 360)
                for (float& s : TrueHeading_5_Samples) s -= 360;
        }
        prev = TrueHeading_5_Samples[j == 0 ? 4 : j - 1];
        if (prev - t < -180) {
            value = t - 360;
            if (fPreIncomingTrueHeading < 90 && t > 270 && prev < -270)
                for (float& s : TrueHeading_5_Samples) s += 360;
        }
        TrueHeading_5_Samples[j] = value;
        float sum = 0;
        for (float s : TrueHeading_5_Samples) sum += s;
        output = sum * 0.2f;
    }
    Sample_Index_5 = n + 1;
    fPreIncomingTrueHeading = t;
    if (output >= 360)
        output = fmodf(output - 360, 360);
    else if (output < 0)
        output = fmodf(output + 360, 360);
    return output;
}

// Two hexadecimal characters as the dongle writes them (upper case).
U8 u8StringToInt(const char* s) {
    auto digit = [](char c) { return (U8)(c <= '9' ? c - '0' : c - 55); };
    return (U8)(digit(s[0]) * 16 + digit(s[1]));
}

bool bIsHexPair(const char* s) {
    auto ok = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return ok(s[0]) && ok(s[1]);
}

void vTxBluetoothAck(const char* pFrame) {
    NMEA_PORT_INFO* ext = s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS];
    if (!ext) return;
    const char* star = strchr(pFrame, '*');
    const char c1 = star && star[1] ? star[1] : '0';
    const char c2 = star && star[1] && star[2] ? star[2] : '0';
    char text[32];
    snprintf(text, sizeof text - 5, "$PZRK125,%c%c*", c1, c2);
    T_NMEA_vAppendChecksum(text);
    T_NMEA_vTransmitConfigString(ext, text);
}

template <typename M>
M* pNewRemoteMessage(REMOTE_MSG_TYPE type) {
    auto* m = static_cast<M*>(H_MEMORY_pvMallocNoWait(sizeof(M)));
    if (!m) return nullptr;
    memset(m, 0, sizeof(M));
    m->Header.Cmd = CMD_ID_BLUETOOTH_REMOTE_RX;
    m->eMsgtype = type;
    return m;
}

template <typename M>
void vSendRemote(M* m) {
    if (m && L_MBOX_Send(M_BT_REMOTE, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

void vSendGeneric(REMOTE_MSG_TYPE type, U8 value) {
    auto* m = pNewRemoteMessage<MSG_BLUETOOTH_REMOTE_GENERIC>(type);
    if (!m) return;
    m->u8Value = value;
    vSendRemote(m);
}

void vCreateCompassCalibrationMenu() {
    static const MENU_LIMITS limits = {U_NONE, 1, 10, 1};
    H_DATABASE_bUpdateEverythingS32(FCC("CHDR"), 5, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CHDR"), M_NMEA, TRUE, FALSE, FALSE);
    U_MENU_bRegisterMainSliderMenu(HDG_Frequency_Hz, Setup, (MENU_PRIORITY)-1, FCC("CHDR"), &limits, nullptr,
                                   nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainActionMenu(Compass_Calibration_Start, Accessories, MENU_COMPASS_CALIBRATION,
                                   T_NMEA_vCompassCalibrationStart, FALSE, M_ADVANCED);
}

void vCompassIdentified() {
    if (s_bcompassIdentified) return;
    s_bcompassIdentified = TRUE;
    T_NMEA_vUpdateNavCompassMenus();
    char text[32];
    snprintf(text, sizeof text - 5, "$PZRK153,%d*XX", 5);
    T_NMEA_vAppendChecksum(text);
    T_NMEA_vTransmitConfigString(s_NMEAPortInfo[PORT_INDEX_EXTERNAL_GPS], text);
    BOOLEAN superUser = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SMSU"), &superUser) && superUser) vCreateCompassCalibrationMenu();
}

}  // namespace

void nmea::vParseHDG(char* p, NMEA_PORT_INFO* pPort) {
    const U32 prio = pPort->GPSWritePriority;
    float h;
    if (!bReadFloat(pcField(&p), 0, 360, &h)) return;
    S32 offset;
    if (H_DATABASE_bFetchS32(FCC("SCHO"), &offset)) h = fWrap360(h + (float)offset);
    vWriteFloat("IHDM", fWrap360(h), prio, D_HEADING);
    // An empty deviation is unknown, not zero: the output leaves it empty too. Compasses send
    // it empty ("109.5,,,13.9,E"), and as the deviation is not applied the true heading from the
    // variation still holds. A deviation that is there but unreadable ends the sentence.
    char* dev = pcField(&p);
    char* f = pcField(&p);
    if (!dev || !f) {
        s_cMagDevDirection = 0;
        return;
    }
    float deviation;
    if (!*dev && !*f) {
        s_cMagDevDirection = 0;
    } else if (bReadFloat(dev, 0, 180, &deviation) && (!strcmp(f, "W") || !strcmp(f, "E"))) {
        s_fMagDeviation = deviation;
        s_cMagDevDirection = f[0];
    } else {
        s_cMagDevDirection = 0;
        return;
    }
    float v;
    if (!bReadFloat(pcField(&p), 0, 180, &v)) return;
    char term = 0;
    if (!(f = pcField(&p, &term)) || term != '*' || (strcmp(f, "W") && strcmp(f, "E"))) return;
    if (f[0] == 'W') v = -v;
    const float t = fWrap360(h + v);
    const float out = fMovingAvgHeading(t);
    if (Sample_Index_5 & 1) vWriteFloat("IHDC", out, prio, D_HEADING);
}

namespace {

// HDT and HDM: a heading field followed by its reference letter.
void vParseHeading(char* p, NMEA_PORT_INFO* pPort, const char (&key)[5]) {
    char term = 0;
    float h;
    if (bReadFloat(pcField(&p, &term), 0, 360, &h) && term == ',')
        vWriteFloat(key, fWrap360(h), pPort->GPSWritePriority, D_HEADING);
}

}  // namespace

void nmea::vParseHDT(char* p, NMEA_PORT_INFO* pPort) {
    vParseHeading(p, pPort, "IHDT");
}

void nmea::vParseHDM(char* p, NMEA_PORT_INFO* pPort) {
    vParseHeading(p, pPort, "IHDM");
}

void nmea::vParseROT(char* p, NMEA_PORT_INFO* pPort) {
    float rate;
    const bool bRate = bReadFloat(pcField(&p), -kMaxRateOfTurn, kMaxRateOfTurn, &rate);
    char* status = pcField(&p);
    if (bRate && status && !strcmp(status, "A")) vWriteFloat("IROT", rate, pPort->GPSWritePriority, D_FLOAT);
}

void nmea::vParseReceiverIdent(const char* pType, char* p, NMEA_PORT_INFO* pPort) {
    const bool serial = pPort->ePortType == NMEA_PORT_TYPE_SERIAL && pPort->pSerialInfo;
    const size_t len = strlen(pType);
    if ((len == 5 && !strcmp(pType + 2, "TXT")) || !strcmp(pType, "PEMT")) {
        if (serial) T_NMEA_vInitializeGPS(NMEA_RESET_HOT, pPort);
        return;
    }
    if (!strncmp(pType, "PUBX", 4)) {
        pPort->eGPSType = GPS_TYPE_UBLOX;
        if (serial && pPort->eSourceID == ID_INTERNAL_GPS) pPort->pSerialInfo->nNewBaudRate = 38400;
        return;
    }
    if (strncmp(pType, "PSRF", 4)) return;
    if (!(pPort->eGPSType == GPS_TYPE_COMPASS && pPort->eState == NMEA_STATE_ONLINE))
        pPort->eGPSType = GPS_TYPE_NAVMAN;
    if (serial && (pPort->eSourceID == ID_INTERNAL_GPS || pPort->eSourceID == ID_EXTERNAL_GPS))
        pPort->pSerialInfo->nNewBaudRate = 38400;
    if (strcmp(pType, "PSRFEPE")) return;
    if (!pcField(&p)) return;  // time
    char* f = pcField(&p);
    if (!f || strcmp(f, "A")) return;
    if (!pcField(&p)) return;
    float epe;
    if (!bReadFloat(pcField(&p), 0, nmea::kMaxPositionError, &epe)) return;
    pPort->fPositionError = epe;
    vWriteFloat("IEPE", pPort->fPositionError, pPort->GPSWritePriority, D_DISTANCE);
}

bool nmea::bParseQwexProprietary(const char* pType, char* p, NMEA_PORT_INFO* pPort) {
    const char* digits = pType + 4;
    if (!*digits) return false;
    for (const char* c = digits; *c; c++)
        if (*c < '0' || *c > '9') return false;
    const int n = atoi(digits);
    if (n != 151 && n != 160) return false;
    pPort->eGPSType = GPS_TYPE_COMPASS;
    if (pPort->ePortType == NMEA_PORT_TYPE_SERIAL) T_NMEA_vLockBaud(pPort);
    const U32 prio = pPort->GPSWritePriority;
    if (n == 160) {
        S32 angle;
        if (bReadInt(pcField(&p), -180, 180, &angle))
            H_DATABASE_bUpdateEverythingS32(FCC("IPTH"), angle, prio, D_ELEVATION_ANGLE, nullptr,
                                            kLiveTimeout);
        if (bReadInt(pcField(&p), -180, 180, &angle))
            H_DATABASE_bUpdateEverythingS32(FCC("IROL"), angle, prio, D_ELEVATION_ANGLE, nullptr,
                                            kLiveTimeout);
    } else {
        enum Kind { SIGNED, UNSIGNED, DECIMAL };
        struct Result {
            const char* key;
            Kind kind;
        };
        static const Result kVersion[] = {{"JCSV", SIGNED}, {"JCHV", SIGNED}, {"JCCB", UNSIGNED}};
        static const Result kCalibration[] = {{"JCZX", SIGNED}, {"JCZY", SIGNED}, {"JCZZ", SIGNED},
                                              {"JCHX", SIGNED}, {"JCHY", SIGNED}, {"JCSX", DECIMAL},
                                              {"JCSY", DECIMAL}};
        S32 test = 0;
        bReadInt(pcField(&p), 0, 255, &test);
        const Result* results = test == 1 ? kVersion : test == 5 ? kCalibration : nullptr;
        const int count = test == 1 ? 3 : test == 5 ? 7 : 0;
        for (int i = 0; i < count && p; i++) {
            const char* f = pcField(&p);
            const char* k = results[i].key;
            const FOURCHARID id = (FOURCHARID)(U8)k[0] | ((FOURCHARID)(U8)k[1] << 8) |
                                  ((FOURCHARID)(U8)k[2] << 16) | ((FOURCHARID)(U8)k[3] << 24);
            S32 whole;
            float v;
            if (results[i].kind == DECIMAL) {
                if (bReadFloat(f, -1e9f, 1e9f, &v))
                    H_DATABASE_bUpdateEverythingFloat(id, v, prio, D_UNKNOWN, nullptr, 0);
            } else if (bReadInt(f, results[i].kind == SIGNED ? INT32_MIN + 1 : 0, INT32_MAX, &whole)) {
                if (results[i].kind == SIGNED)
                    H_DATABASE_bUpdateEverythingS32(id, whole, prio, D_UNKNOWN, nullptr, 0);
                else
                    H_DATABASE_bUpdateEverythingU32(id, (U32)whole, prio, D_UNKNOWN, nullptr, 0);
            }
        }
    }
    vCompassIdentified();
    return true;
}

bool nmea::bHandleBluetoothRemote(const char* pSentence, NMEA_PORT_INFO* pPort) {
    char s[NMEA_SENTENCE_SIZE + 1];
    strncpy(s, pSentence, NMEA_SENTENCE_SIZE);
    s[NMEA_SENTENCE_SIZE] = 0;
    if (strncmp(s, "PZRK", 4)) return false;
    char* p = s + 4;
    char* number = pcField(&p);
    if (!number || strlen(number) != 3) return false;
    const int n = atoi(number);
    if (n != 100 && n != 101 && n != 102 && n != 103 && n != 125) return false;
    // Only the dongle on the external port, once it has said hello, may press keys.
    if (pPort->eSourceID != ID_EXTERNAL_GPS) return true;
    if (n != 102 && !s_bRemoteDongleIdentified) return true;

    char* f = pcField(&p);
    switch (n) {
        case 100: {
            char* state = pcField(&p);
            const char* star = strchr(pSentence, '*');
            if (!f || !state || !star || strlen(f) < 2 || strlen(state) < 2 || !bIsHexPair(f) ||
                !bIsHexPair(state))
                break;
            auto* m = pNewRemoteMessage<MSG_BLUETOOTH_REMOTE_BUTTON>(BLUETOOTH_TYPE_BUTTON);
            if (!m) break;
            m->eRemoteKey = (REMOTE_KEY)(U8)(u8StringToInt(f) - 58);
            m->eRemoteKeyState = u8StringToInt(state);
            m->u32Timestamp = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
            vSendRemote(m);
            break;
        }
        case 101: {
            if (!f || strlen(f) < 2 || !bIsHexPair(f)) break;
            vTxBluetoothAck(pSentence);
            auto* m = pNewRemoteMessage<MSG_BLUETOOTH_REMOTE_STATUS>(BLUETOOTH_TYPE_STATUS);
            if (!m) break;
            m->eStatusType = u8StringToInt(f);
            if (char* text = pcField(&p)) memcpy(m->au8Status, text, strnlen(text, sizeof m->au8Status));
            vSendRemote(m);
            break;
        }
        case 102:
            vTxBluetoothAck(pSentence);
            s_bRemoteDongleIdentified = TRUE;
            vSendGeneric(BLUETOOTH_TYPE_HELLO, 0);
            break;
        case 103:
        case 125:
            if (!f || strlen(f) < 2 || !bIsHexPair(f)) break;
            vSendGeneric(n == 103 ? BLUETOOTH_TYPE_HB : BLUETOOTH_TYPE_ACK, u8StringToInt(f));
            break;
        default:
            break;
    }
    return true;
}

BOOLEAN nmea::bRemoteDongleIdentified() {
    return s_bRemoteDongleIdentified;
}

void nmea::vResetSentencesForTest() {
    Sample_Index_5 = 0;
    fPreIncomingTrueHeading = 0;
    memset(TrueHeading_5_Samples, 0, sizeof TrueHeading_5_Samples);
    s_bRemoteDongleIdentified = FALSE;
}

// Sentence dispatch and the position, fix, time and satellite sentences.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "base/u_datum.h"
#include "base/u_magvar.h"
#include "nav/standin_nmea.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"

namespace {

constexpr U32 kLiveTimeout = 4;
constexpr U32 STDB_VALUE = 1213461000;

// Each priority writes its positions into a pair of records in turn and publishes the one just
// written, so a reader holding the published pointer never sees another source's or a half-written
// position.
POSITION s_aCurPos[P_UNOWNED][2];
U8 s_au8CurPosNext[P_UNOWNED];
U32 s_PriorityUsed = P_DEFAULT_SETTING;
float s_fMagVar = 0;

struct SmoothState {
    float pre_fCourseOvrGnd;
    U32 Sample_Index;
    float SOG_Samples_10[10];
};
SmoothState s_aSmooth[3];  // internal, external, network

SmoothState* pSmoothFor(GPS_SOURCE_ID id) {
    switch (id) {
        case ID_INTERNAL_GPS:
            return &s_aSmooth[0];
        case ID_EXTERNAL_GPS:
            return &s_aSmooth[1];
        case ID_NETWORK_GPS:
            return &s_aSmooth[2];
        default:
            return nullptr;
    }
}

U32 time_tLastTime = 0;
BOOLEAN bFirstSentence = TRUE;
U32 s_aprSat[2] = {P_DEFAULT_SETTING, P_DEFAULT_SETTING};
U32 s_au32SatLastUpdate[2] = {0, 0};
BOOLEAN s_bAisMenusExist = FALSE;

// The field model changes the variation by about a tenth of a degree a year and little within a
// few kilometres, so it is computed again only when the position has moved 0.02 degrees or a day
// has passed; receivers send several positions a second.
float fMagneticVariation(const POSITION& pos, U32 time) {
    static bool s_bValid = false;
    static POSITION s_last;
    static U32 s_u32LastTime;
    static float s_fLast;
    if (!s_bValid || fabs(pos.lat - s_last.lat) > 0.02 || fabs(pos.lon - s_last.lon) > 0.02 ||
        (time > s_u32LastTime ? time - s_u32LastTime : s_u32LastTime - time) > 86400) {
        s_fLast = (float)dMagneticVariation(0, pos.lat, pos.lon, time);
        s_last = pos;
        s_u32LastTime = time;
        s_bValid = true;
    }
    return s_fLast;
}

using nmea::bHoldsNumber;
using nmea::pcField;

S32* pSatsInUse(NMEA_PORT_INFO* pPort) {
    if (!pPort->pnSatsInUse)
        pPort->pnSatsInUse = static_cast<S32*>(H_MEMORY_pvCalloc(NMEA_SATS_IN_USE, sizeof(S32)));
    return pPort->pnSatsInUse;
}

void vWriteFloat(const char (&key)[5], float v, U32 prio, DATA_TYPE type) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, prio, type, nullptr, kLiveTimeout);
}
void vWriteU32(const char (&key)[5], U32 v, U32 prio, DATA_TYPE type = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, prio, type, nullptr, kLiveTimeout);
}

// Days from 1970-01-01 to the given civil date.
S64 s64DaysFromCivil(S64 y, U32 m, U32 d) {
    y -= m <= 2;
    const S64 era = (y >= 0 ? y : y - 399) / 400;
    const U32 yoe = (U32)(y - era * 400);
    const U32 doy = (153 * (m + (m > 2 ? (U32)-3 : 9)) + 2) / 5 + d - 1;
    const U32 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (S64)doe - 719468;
}

int nTwoDigits(const char* p) {
    if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

void vParseGGA(char* p, NMEA_PORT_INFO* pPort) {
    const U32 prio = pPort->GPSWritePriority;
    pPort->bPositionDelivered = TRUE;
    if (!pcField(&p)) return;  // time
    if (!T_NMEA_bParseLatLon(&p, prio, nullptr, nullptr)) {
        pPort->u32PFI = 0;
        vWriteU32("IPFI", 0, prio);
        S32 slat, slon, ilat = 0, ilon = 0;
        if (H_DATABASE_bFetchS32(FCC("SLAT"), &slat) && H_DATABASE_bFetchS32(FCC("SLON"), &slon)) {
            H_DATABASE_bFetchS32(FCC("ILAT"), &ilat);
            H_DATABASE_bFetchS32(FCC("ILON"), &ilon);
            if (slat != ilat || slon != ilon) {
                H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), slat, prio, D_POSITION_LAT_MM, nullptr,
                                                kLiveTimeout);
                H_DATABASE_bUpdateEverythingS32(FCC("ILON"), slon, prio, D_POSITION_LON_MM, nullptr,
                                                kLiveTimeout);
            }
        }
        return;
    }
    char* f = pcField(&p);
    if (!f) return;
    H_DATABASE_Hold hold;
    const U32 q = (U32)nmea::nAtoi(f);
    if (q != pPort->u32PFI) {
        pPort->u32PFI = q;
        H_DATABASE_bUpdateEverythingU32(FCC("UGPS"), 1, P_NORMAL, D_UNKNOWN, nullptr, 0);
    }
    vWriteU32("IPFI", q, prio);
    if (!(f = pcField(&p))) return;
    const U32 n = (U32)nmea::nAtoi(f);
    vWriteU32("ISAN", (q != 0 && n == 0) ? 12 : n, prio);
    if (!(f = pcField(&p))) return;
    const float hdop = (float)atof(f);
    vWriteFloat("IHDP", hdop, prio, D_FLOAT);
    if (pPort->eGPSType == GPS_TYPE_LEGACY || pPort->eSourceID == ID_NMEA2K_GPS) {
        pPort->fPositionError = hdop * 5.3f;
        vWriteFloat("IEPE", pPort->fPositionError, prio, D_DISTANCE);
    }
    if (!(f = pcField(&p))) return;
    vWriteFloat("IALT", (float)dConvertToInternal(atof(f), D_DEPTH, U_METRES), prio, D_DEPTH);
    for (int i = 0; i < 3; i++)
        if (!pcField(&p)) return;  // "M", geoid separation, "M"
    if (!(f = pcField(&p))) return;
    vWriteFloat("IDGA", (float)atof(f), prio, D_FLOAT);
    char term = 0;
    if (!(f = pcField(&p, &term))) return;
    vWriteU32("IDGS", term == '*' ? (U32)nmea::nAtoi(f) : 0, prio);
}

float fUpdateHeadingRMC(NMEA_PORT_INFO* pPort, bool bCourse, float cog, float sog) {
    const float threshold = pPort->eSourceID == ID_EXTERNAL_GPS ? 0.09f : 0.12f;
    float heading = cog;
    if (!(bCourse && sog >= threshold)) {
        float stored;
        if (H_DATABASE_bFetchFloat(FCC("IHDG"), &stored)) heading = stored;
    }
    vWriteFloat("IHDG", heading, pPort->GPSWritePriority, D_HEADING);
    return heading;
}

void vSpeedOutput(NMEA_PORT_INFO* pPort, float sog) {
    U32 sgpp = ID_AUTO_SELECT, cgps = 0;
    H_DATABASE_bFetchU32(FCC("SGPP"), &sgpp);
    H_DATABASE_bFetchU32(FCC("CGPS"), &cgps);
    bool suppress = false;
    if (SmoothState* s = pSmoothFor((GPS_SOURCE_ID)cgps))
        suppress = pPort->eGPSType != GPS_TYPE_UBLOX && (s->Sample_Index & 1);
    if (sgpp != ID_AUTO_SELECT && pPort->GPSWritePriority > P_SELECTED_GPS_OVERRIDE &&
        cgps == ID_INTERNAL_GPS)
        suppress = false;
    if (!suppress) vWriteFloat("ISOG", sog, pPort->GPSWritePriority, D_SPEED);
}

void vParseRMC(char* p, NMEA_PORT_INFO* pPort) {
    const U32 prio = pPort->GPSWritePriority;
    char* f = pcField(&p);
    if (!f || strlen(f) < 6) return;
    const int hh = nTwoDigits(f), mm = nTwoDigits(f + 2), ss = nTwoDigits(f + 4);
    if (hh < 0 || mm < 0 || ss < 0) return;
    if (!(f = pcField(&p)) || strcmp(f, "A") != 0) return;
    double lat, lon;
    if (!T_NMEA_bParseLatLon(&p, prio, &lat, &lon)) return;
    pPort->bPositionDelivered = TRUE;
    pPort->RMC_Lat = lat;
    pPort->RMC_Lon = lon;
    if (!(f = pcField(&p))) return;
    float sog = (float)dConvertToInternal(atof(f), D_SPEED, U_KNOTS);
    if (!(f = pcField(&p))) return;
    float cog = (float)atof(f);
    const bool bCourse = cog > 0 || bHoldsNumber(f);

    SmoothState* smooth = pSmoothFor(pPort->eSourceID);
    const bool bSmoothed = bCourse && smooth && pPort->eGPSType != GPS_TYPE_UBLOX;
    if (bSmoothed) {
        if (pPort->RMC_Lat == pPort->RMC_pre_Lat && pPort->RMC_Lon == pPort->RMC_pre_Lon) {
            cog = smooth->pre_fCourseOvrGnd;
            if (sog <= 0.09f) sog = 0;
        } else {
            smooth->pre_fCourseOvrGnd = cog;
        }
        pPort->RMC_pre_Lat = pPort->RMC_Lat;
        pPort->RMC_pre_Lon = pPort->RMC_Lon;
        smooth->SOG_Samples_10[smooth->Sample_Index % 10] = sog;
        smooth->Sample_Index++;
        float sum = 0;
        for (float s : smooth->SOG_Samples_10) sum += s;
        sog = sum * 0.1f;
    } else {
        vWriteFloat("ISOG", sog, prio, D_SPEED);
        if (!bCourse && pPort->eSourceID == ID_INTERNAL_GPS && sog > 0.25f) {
            pPort->bCalculateCOG = TRUE;
            H_DATABASE_bUpdateEverythingBoolean(FCC("SCCG"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, 0);
        }
    }
    if (bCourse && !bSmoothed) {
        fUpdateHeadingRMC(pPort, bCourse, cog, sog);
    } else if (!(pPort->eSourceID == ID_INTERNAL_GPS && pPort->bCalculateCOG && pPort->bReceivedVELNED)) {
        H_DATABASE_Hold hold;
        vSpeedOutput(pPort, sog);
        fUpdateHeadingRMC(pPort, bCourse, cog, sog);
    }
    if (!(f = pcField(&p)) || strlen(f) < 6) return;
    const int day = nTwoDigits(f), month = nTwoDigits(f + 2), yy = nTwoDigits(f + 4);
    if (day < 1 || day > 31 || month < 1 || month > 12 || yy < 0) return;
    const S64 t = s64DaysFromCivil(2000 + yy, (U32)month, (U32)day) * 86400 + hh * 3600 + mm * 60 + ss;
    const U32 secs = (U32)t;
    BOOLEAN refused;
    {
        H_DATABASE_Hold hold;
        refused = H_DATABASE_bUpdateEverythingU32(FCC("ITME"), secs, prio, D_DATETIME, nullptr, kLiveTimeout);
        vWriteU32("IDTM", secs, prio, D_DATETIME);
        vWriteU32("STDB", STDB_VALUE, prio, D_DATETIME);
    }
    // Only the source whose time the system follows may move the clock.
    if (!refused) {
        const U32 diff = secs > time_tLastTime ? secs - time_tLastTime : time_tLastTime - secs;
        if (diff >= 3600) {
            L_UTILS_vSetSysDate(secs);
            time_tLastTime = secs;
        }
    }
    if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMySkyViewView(UNKNOWN_VIEW))
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vFillSats(char* p, S32* sats, U32 from) {
    for (U32 i = from; i < 12; i++) {
        char* f = pcField(&p);
        if (!f) return;
        sats[i] = nmea::nAtoi(f);
    }
}

void vParseGPGSA(char* p, NMEA_PORT_INFO* pPort) {
    if (!pcField(&p)) return;  // mode
    char* f = pcField(&p);
    if (!f) return;
    vWriteU32("IGSM", (U32)nmea::nAtoi(f), pPort->GPSWritePriority);
    vFillSats(p, pSatsInUse(pPort), 0);
}

void vParseGNGSA(char* p, NMEA_PORT_INFO* pPort) {
    if (!pcField(&p)) return;
    char* f = pcField(&p);
    if (!f) return;
    S32* sats = pSatsInUse(pPort);
    if (bFirstSentence) {
        bFirstSentence = FALSE;
        vWriteU32("IGSM", (U32)nmea::nAtoi(f), pPort->GPSWritePriority);
        vFillSats(p, sats, 0);
        return;
    }
    U32 first = 0;
    while (first < 12 && sats[first] != 0) first++;
    vFillSats(p, sats, first);
}

char cChannelChar(S32 channel) {
    return channel <= 9 ? (char)('0' + channel) : (char)('A' + channel - 10);
}

void vParseGSV(char* p, NMEA_PORT_INFO* pPort, U32 constellation) {
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 prio = pPort->GPSWritePriority;
    if (now - s_au32SatLastUpdate[constellation] <= 3000 && prio > s_aprSat[constellation]) return;
    s_aprSat[constellation] = prio;
    s_au32SatLastUpdate[constellation] = now;
    char* f = pcField(&p);
    if (!f) return;
    const S32 n = nmea::nAtoi(f);
    if (!(f = pcField(&p))) return;
    const S32 m = nmea::nAtoi(f);
    if (m < 1) return;
    if (!pcField(&p)) return;  // satellites in view
    H_DATABASE_Hold hold;
    if (m <= 5) {
        for (S32 k = 1; k <= 4 && p; k++)
            T_NMEA_vParseSatelliteDetails(&p, (m - 1) * 4 + k, &prio, &pPort->pnSatsInUse,
                                          (BOOLEAN)constellation);
    }
    if (m == n) {
        for (S32 ch = n * 4 + 1; ch <= 20; ch++) {
            if (ch < 1) continue;
            const FOURCHARID id = (FOURCHARID)'I' | ((FOURCHARID)'S' << 8) |
                                  ((FOURCHARID)(constellation ? 'B' : 'A') << 16) |
                                  ((FOURCHARID)(U8)cChannelChar(ch) << 24);
            H_DATABASE_bUpdateEverythingU32(id, 0, prio, D_SAT_DATA, nullptr, kLiveTimeout);
        }
    }
}

bool bIsAisFamily(const char* s) {
    if (strncmp(s, "PSMT", 4) == 0) return true;
    if (strlen(s) < 5) return false;
    const char* t = s + 2;
    return !strncmp(t, "VDM", 3) || !strncmp(t, "VDO", 3) || !strncmp(t, "BBM", 3) || !strncmp(t, "ABM", 3);
}

void vDecodeVDM(const char* pSentence) {
    U32 time = 0, number = 0, count = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &time);
    L_MUTEX_LockWait(RES_AIS_DATA);
    if (ais_DecodeVDM(&s_aAisDB, &number, &count, pSentence, &time) == 0x80000000u)
        T_NMEA_vAisCalculateCollisionValue();
    L_MUTEX_Unlock(RES_AIS_DATA);
}

}  // namespace

void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo) {
    if (!pSentence || !pNMEAPortInfo) return;
    if (nmea::bHandleBluetoothRemote(pSentence, pNMEAPortInfo)) return;
    if (s_u32SystemState == STATE_PLAYBACK) return;
    pNMEAPortInfo->bSentenceReceived = TRUE;

    if (bIsAisFamily(pSentence)) {
        const bool vdm = strlen(pSentence) >= 5 && !strncmp(pSentence + 2, "VDM", 3);
        if (!s_bAisMenusExist) {
            T_NAV_vSetupAISMenuItems();
            pNMEAPortInfo->bChannelIsAIS = TRUE;
            s_bAisMenusExist = TRUE;
            if (!vdm) return;
        }
        BOOLEAN ais = FALSE;
        H_DATABASE_bFetchBoolean(FCC("SAIS"), &ais);
        if (vdm && ais) {
            vDecodeVDM(pSentence);
            return;
        }
    } else if (s_u32SystemState == STATE_SIMULATION) {
        return;
    }
    if (pNMEAPortInfo->bChannelIsAIS) return;

    char* comma = strchr(pSentence, ',');
    if (!comma) return;
    *comma = 0;
    const char* type = pSentence;
    char* p = comma + 1;
    const size_t len = strlen(type);
    bool detect = true;
    if (len == 5) {
        const char* t = type + 2;
        if (!strcmp(t, "GGA"))
            vParseGGA(p, pNMEAPortInfo);
        else if (!strcmp(t, "RMC"))
            vParseRMC(p, pNMEAPortInfo);
        else if (!strcmp(t, "HDG"))
            nmea::vParseHDG(p, pNMEAPortInfo);
        else if (!strcmp(t, "HDT"))
            nmea::vParseHDT(p, pNMEAPortInfo);
        else if (!strcmp(t, "HDM"))
            nmea::vParseHDM(p, pNMEAPortInfo);
        else if (!strcmp(t, "ROT"))
            nmea::vParseROT(p, pNMEAPortInfo);
        else if (!strcmp(t, "GSA"))
            !strncmp(type, "GN", 2) ? vParseGNGSA(p, pNMEAPortInfo) : vParseGPGSA(p, pNMEAPortInfo);
        else if (!strcmp(t, "GSV"))
            vParseGSV(p, pNMEAPortInfo, !strncmp(type, "GL", 2) ? 1 : 0);
        else if (!strcmp(t, "TXT"))
            nmea::vParseReceiverIdent(type, p, pNMEAPortInfo);
    }
    if (!strcmp(type, "PEMT") || !strncmp(type, "PUBX", 4) || !strncmp(type, "PSRF", 4)) {
        nmea::vParseReceiverIdent(type, p, pNMEAPortInfo);
    } else if (!strncmp(type, "PZRK", 4)) {
        detect = nmea::bParseQwexProprietary(type, p, pNMEAPortInfo);
    }
    if (detect) T_NMEA_vGPSDetected(pNMEAPortInfo);
}

BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, U32 GPSSourceWritePriority, double* pf_ParsedLat,
                            double* pf_ParsedLon) {
    U32 time = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &time);
    char* fLat = pcField(ppSentence);
    char* fNS = pcField(ppSentence);
    char* fLon = pcField(ppSentence);
    char* fEW = pcField(ppSentence);
    if (!fLat || !fNS || !fLon || !fEW || strlen(fLat) < 3 || strlen(fLon) < 4) return FALSE;
    if (strcmp(fNS, "N") && strcmp(fNS, "S")) return FALSE;
    if (strcmp(fEW, "E") && strcmp(fEW, "W")) return FALSE;
    for (const char* s : {fLat, fLon})
        for (const char* c = s; *c; c++)
            if ((*c < '0' || *c > '9') && *c != '.') return FALSE;
    POSITION pos;
    pos.lat = (fLat[0] - '0') * 10 + (fLat[1] - '0') + atof(fLat + 2) / 60.0;
    pos.lon = (fLon[0] - '0') * 100 + (fLon[1] - '0') * 10 + (fLon[2] - '0') + atof(fLon + 3) / 60.0;
    if (fNS[0] == 'S') pos.lat = -pos.lat;
    if (fEW[0] == 'W') pos.lon = -pos.lon;
    if (pf_ParsedLat) *pf_ParsedLat = pos.lat;
    if (pf_ParsedLon) *pf_ParsedLon = pos.lon;
    return T_NMEA_bUpdateLatLon(pos, time, GPSSourceWritePriority);
}

BOOLEAN T_NMEA_bUpdateLatLon(POSITION NewPos, U32 TimeOfPos, U32 DBWritePriority) {
    POINT pt;
    if (nv_DegrToMeter(&NewPos, &pt) != NV_SUCCESS) return FALSE;
    H_DATABASE_Hold hold;
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), pt.y, DBWritePriority, D_POSITION_LAT_MM, nullptr,
                                    kLiveTimeout);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), pt.x, DBWritePriority, D_POSITION_LON_MM, nullptr,
                                    kLiveTimeout);
    H_DATABASE_bUpdateEverythingS32(FCC("SLAT"), pt.y, DBWritePriority, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("SLON"), pt.x, DBWritePriority, D_POSITION_LON_MM, nullptr,
                                    DB_NO_TIMEOUT);
    s_fMagVar = fMagneticVariation(NewPos, TimeOfPos);
    vWriteFloat("IMGV", s_fMagVar, DBWritePriority, D_UNKNOWN);
    U32 datum;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum)) {
        double lat, lon;
        WGS84_2_Datum(NewPos.lat, NewPos.lon, &lat, &lon, (DATUM_PLANE)datum);
        vWriteFloat("ILTD", (float)lat, DBWritePriority, D_POSITION_LAT);
        vWriteFloat("ILND", (float)lon, DBWritePriority, D_POSITION_LON);
        const U32 prio = DBWritePriority < P_UNOWNED ? DBWritePriority : P_UNOWNED - 1;
        POSITION* rec = &s_aCurPos[prio][s_au8CurPosNext[prio]];
        rec->lat = lat;
        rec->lon = lon;
        if (!H_DATABASE_bUpdateEverythingVoidPointer(FCC("IPOS"), rec, DBWritePriority, D_POINTER, nullptr,
                                                     kLiveTimeout)) {
            s_au8CurPosNext[prio] ^= 1;
            s_PriorityUsed = DBWritePriority;
        }
    }
    return TRUE;
}

float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                            U32 GPSSourceWritePriority) {
    float heading = fCourseOvrGnd;
    if (!(bCOGValid && fSpeedOvrGnd >= 0.25f)) {
        float stored;
        if (H_DATABASE_bFetchFloat(FCC("IHDG"), &stored)) heading = stored;
    }
    vWriteFloat("IHDG", heading, GPSSourceWritePriority, D_HEADING);
    return heading;
}

U32 nmea::u32LastClockTime() {
    return time_tLastTime;
}

void nmea::vResetDispatchForTest() {
    memset(s_aSmooth, 0, sizeof s_aSmooth);
    time_tLastTime = 0;
    bFirstSentence = TRUE;
    s_aprSat[0] = s_aprSat[1] = P_DEFAULT_SETTING;
    s_au32SatLastUpdate[0] = s_au32SatLastUpdate[1] = 0;
    s_bAisMenusExist = FALSE;
    s_PriorityUsed = P_DEFAULT_SETTING;
}

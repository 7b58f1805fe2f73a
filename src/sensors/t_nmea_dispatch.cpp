// Sentence dispatch and the position, fix, time and satellite sentences.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "base/u_datum.h"
#include "base/u_magvar.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"
#include "runtime/u_hook.h"
#include "sensors/t_nmea_diag.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"
#include "view/t_nav_view.h"

namespace {

U_HOOK<void()> s_SetupAisMenus;

constexpr U32 kLiveTimeout = 4;
constexpr U32 STDB_VALUE = 1213461000;

// Ranges of the fields: what receivers can report, a little wider.
constexpr float kMaxHdop = 100;
constexpr double kMinAltitude = -10000, kMaxAltitude = 100000;  // metres
constexpr float kMaxDifferentialAge = 86400;                    // seconds
constexpr float kMaxKnots = 1000;                               // the receivers' own limit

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
    if (!p) return;
    H_DATABASE_Hold hold;
    S32 q = 0;
    const bool bQuality = nmea::bReadInt(pcField(&p), 0, 8, &q);
    if (bQuality) {
        if ((U32)q != pPort->u32PFI) {
            pPort->u32PFI = (U32)q;
            H_DATABASE_bUpdateEverythingU32(FCC("UGPS"), 1, P_NORMAL, D_UNKNOWN, nullptr, 0);
        }
        vWriteU32("IPFI", (U32)q, prio);
    }
    S32 n;
    if (nmea::bReadInt(pcField(&p), 0, 99, &n))
        vWriteU32("ISAN", (bQuality && q != 0 && n == 0) ? 12 : (U32)n, prio);
    float hdop;
    if (nmea::bReadFloat(pcField(&p), 0, kMaxHdop, &hdop)) {
        vWriteFloat("IHDP", hdop, prio, D_FLOAT);
        if (pPort->eGPSType == GPS_TYPE_LEGACY || pPort->eSourceID == ID_NMEA2K_GPS) {
            pPort->fPositionError = hdop * 5.3f;
            vWriteFloat("IEPE", pPort->fPositionError, prio, D_DISTANCE);
        }
    }
    double altitude;
    if (nmea::bReadNumber(pcField(&p), kMinAltitude, kMaxAltitude, &altitude))
        vWriteFloat("IALT", (float)dConvertToInternal(altitude, D_DEPTH, U_METRES), prio, D_DEPTH);
    for (int i = 0; i < 3; i++) pcField(&p);  // "M", geoid separation, "M"
    float age;
    if (nmea::bReadFloat(pcField(&p), 0, kMaxDifferentialAge, &age)) vWriteFloat("IDGA", age, prio, D_FLOAT);
    // Without its checksum a sentence's last field may have been cut short.
    char term = 0;
    char* f = pcField(&p, &term);
    S32 station;
    if (term == '*' && nmea::bReadInt(f, 0, 1023, &station)) vWriteU32("IDGS", (U32)station, prio);
}

// The course when it is present and the boat moves, else the heading still held, else the course;
// with neither nothing is written.
void vUpdateHeadingRMC(NMEA_PORT_INFO* pPort, bool bCourse, float cog, float sog) {
    const float threshold = pPort->eSourceID == ID_EXTERNAL_GPS ? 0.09f : 0.12f;
    float heading = cog;
    if (!(bCourse && sog >= threshold)) {
        float stored;
        BOOLEAN valid = FALSE;
        if (H_DATABASE_bFetchFloat(FCC("IHDG"), &stored, &valid) && valid)
            heading = stored;
        else if (!bCourse)
            return;
    }
    vWriteFloat("IHDG", heading, pPort->GPSWritePriority, D_HEADING);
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

// Speed (internal units) and course of an RMC whose speed was readable.
void vRmcMotion(NMEA_PORT_INFO* pPort, float sog, bool bCourse, float cog) {
    const U32 prio = pPort->GPSWritePriority;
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
        vUpdateHeadingRMC(pPort, bCourse, cog, sog);
    } else if (!(pPort->eSourceID == ID_INTERNAL_GPS && pPort->bCalculateCOG && pPort->bReceivedVELNED)) {
        H_DATABASE_Hold hold;
        vSpeedOutput(pPort, sog);
        vUpdateHeadingRMC(pPort, bCourse, cog, sog);
    }
}

void vParseRMC(char* p, NMEA_PORT_INFO* pPort) {
    const U32 prio = pPort->GPSWritePriority;
    U32 secondOfDay;
    if (!nmea::bReadTime(pcField(&p), &secondOfDay)) return;
    char* f = pcField(&p);
    if (!f || strcmp(f, "A") != 0) return;
    double lat, lon;
    if (!T_NMEA_bParseLatLon(&p, prio, &lat, &lon)) return;
    pPort->bPositionDelivered = TRUE;
    pPort->RMC_Lat = lat;
    pPort->RMC_Lon = lon;
    float knots, cog = 0;
    const bool bSpeed = nmea::bReadFloat(pcField(&p), 0, kMaxKnots, &knots);
    const bool bCourse = nmea::bReadFloat(pcField(&p), 0, 360, &cog);
    if (cog >= 360) cog = 0;
    // Without a speed neither the speed nor the heading rule can be applied.
    if (bSpeed) vRmcMotion(pPort, (float)dConvertToInternal(knots, D_SPEED, U_KNOTS), bCourse, cog);
    U32 days;
    if (!nmea::bReadDate(pcField(&p), &days)) return;
    const U32 secs = days * 86400u + secondOfDay;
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

// Talkers of the constellations the satellite records do not hold (Galileo, BeiDou, QZSS, NavIC):
// their numbers overlap the GPS ones, so their sentences must not touch the GPS records.
bool bOtherConstellation(const char* pType) {
    static const char* const kTalkers[] = {"GA", "GB", "BD", "GQ", "GI"};
    for (const char* t : kTalkers)
        if (!strncmp(pType, t, 2)) return true;
    return false;
}

// The satellite counts of a receiver as gpsd counts them ("ISIV" in view, "ISIU" used): every
// satellite of the GSV groups of one cycle, once per talker and signal id (NMEA 4.10 and 4.11 send
// a group per constellation and signal), and of those the ones the epoch's GSA sentences of their
// system name. A cycle ends when a group of it starts again or the next epoch's GSA begins; its
// counts are then published.
constexpr int kTalkerSlots = 8;  // GP, GL, GA, GB and BD, GQ, GI, GN, any other
constexpr int kSignals = 16;     // signal ids 0 to F
constexpr int kSystems = 7;      // system ids 1 to 6 of NMEA 4.11; 0 where none is known
constexpr int kUsedPerSystem = 64;

int iTalkerSlot(const char* pType) {
    static const char* const kTalkers[] = {"GP", "GL", "GA", "GB", "GQ", "GI", "GN"};
    if (!strncmp(pType, "BD", 2)) return 3;
    for (int i = 0; i < 7; i++)
        if (!strncmp(pType, kTalkers[i], 2)) return i;
    return 7;
}

// The system of a satellite number where the talker does not name one (GN): the numbering of
// NMEA 4.0, GPS with its SBAS and QZSS numbers, and GLONASS.
int iSystemOfNumber(S32 id) {
    if (id >= 65 && id <= 96) return 2;
    if ((id >= 1 && id <= 64) || (id >= 193 && id <= 202)) return 1;
    return 0;
}

int iSystemOf(int talkerSlot, S32 id) {
    static const int kSystemOfTalker[kTalkerSlots] = {1, 2, 3, 4, 5, 6, -1, 0};
    const int s = kSystemOfTalker[talkerSlot];
    return s >= 0 ? s : iSystemOfNumber(id);
}

struct SatCounts {
    struct Group {
        S8 next;  // the message number expected, 0 when no group is being read
        S8 total;
        U16 inView, used;
    };
    Group aGroup[kTalkerSlots][kSignals];
    U16 au16Done[kTalkerSlots];  // signals whose group this cycle has read whole
    U32 u32InView, u32Used;
    bool bAny;
    // The satellites the epoch's GSA sentences name, per system.
    U16 aau16Used[kSystems][kUsedPerSystem];
    U8 au8Used[kSystems];
};
SatCounts s_aSatCounts[NMEA_PORT_SLOTS];

SatCounts* pSatCountsOf(const NMEA_PORT_INFO* pPort) {
    const PORT_INDEX idx = T_NMEA_eGetPortIndex(pPort->eSourceID);
    return idx == PORT_INDEX_INVALID ? nullptr : &s_aSatCounts[idx];
}

bool bNamedByGsa(const SatCounts& c, int system, S32 id) {
    if (system < 0 || system >= kSystems) return false;
    for (U8 i = 0; i < c.au8Used[system]; i++)
        if (c.aau16Used[system][i] == id) return true;
    return false;
}

void vEndSatCycle(SatCounts* c, const NMEA_PORT_INFO* pPort) {
    if (c->bAny) {
        vWriteU32("ISIV", c->u32InView, pPort->GPSWritePriority);
        vWriteU32("ISIU", c->u32Used, pPort->GPSWritePriority);
    }
    c->bAny = false;
    c->u32InView = c->u32Used = 0;
    memset(c->au16Done, 0, sizeof c->au16Done);
}

// The field after f (fields not cut out: up to the next ','), none at the end or the checksum.
const char* pcNextField(const char* f) {
    while (f && *f && *f != ',' && *f != '*') f++;
    return f && *f == ',' ? f + 1 : nullptr;
}

// One GSV sentence into its group's counts, read without changing it.
void vCountGsv(const char* pType, const char* p, NMEA_PORT_INFO* pPort) {
    SatCounts* c = pSatCountsOf(pPort);
    if (!c || !p) return;
    const char* f = p;
    S32 n = 0, m = 0;
    if (!nmea::bReadInt(f, 1, 99, &n)) return;
    f = pcNextField(f);
    if (!f || !nmea::bReadInt(f, 1, n, &m)) return;
    f = pcNextField(pcNextField(f));  // past the satellites in view
    // The blocks of four fields, and NMEA 4.10's signal id after them.
    const char* blocks[9] = {};
    int fields = 0;
    const char* last = nullptr;
    for (const char* g = f; g; g = pcNextField(g)) {
        if (fields / 4 < 9 && fields % 4 == 0) blocks[fields / 4] = g;
        last = g;
        fields++;
    }
    S32 signal = 0;
    if (fields % 4 == 1 && last && !nmea::bReadInt(last, 0, 15, &signal)) {
        // A signal id in hexadecimal: A to F.
        const char h = *last;
        signal = h >= 'A' && h <= 'F' ? h - 'A' + 10 : h >= 'a' && h <= 'f' ? h - 'a' + 10 : 0;
    }
    const int talker = iTalkerSlot(pType);
    SatCounts::Group& g = c->aGroup[talker][signal];
    if (m == 1) {
        // The group starts again: the cycle it belonged to is over.
        if (c->au16Done[talker] & (1u << signal)) vEndSatCycle(c, pPort);
        g = SatCounts::Group{1, (S8)n, 0, 0};
    }
    if (g.next != m || g.total != n) {
        g.next = 0;  // a message lost or out of order: the group is not counted
        return;
    }
    for (int b = 0; b < fields / 4 && b < 9; b++) {
        S32 id = 0;
        if (!nmea::bReadInt(blocks[b], 1, 999, &id)) continue;
        g.inView++;
        if (bNamedByGsa(*c, iSystemOf(talker, id), id)) g.used++;
    }
    g.next++;
    if (m == n) {
        c->u32InView += g.inView;
        c->u32Used += g.used;
        c->au16Done[talker] |= (U16)(1u << signal);
        c->bAny = true;
        g.next = 0;
    }
}

// A multi-constellation receiver sends one GSA per constellation each epoch (more than one for a
// constellation with more than twelve in use); the first of a run of GSA sentences, or one whose
// system id (NMEA 4.10) goes back to an earlier one, starts the epoch's satellites-in-use lists
// afresh.
struct GsaRun {
    bool bOpen;
    S32 nLastSystem;
};
GsaRun s_aGsaRun[NMEA_PORT_SLOTS];

GsaRun* pGsaRunOf(const NMEA_PORT_INFO* pPort) {
    const PORT_INDEX idx = T_NMEA_eGetPortIndex(pPort->eSourceID);
    return idx == PORT_INDEX_INVALID ? nullptr : &s_aGsaRun[idx];
}

void vParseGSA(const char* pType, char* p, NMEA_PORT_INFO* pPort) {
    pcField(&p);  // selection mode
    S32 fix;
    const bool bFix = nmea::bReadInt(pcField(&p), 1, 3, &fix);
    S32 ids[12] = {};
    for (S32& id : ids)
        if (!nmea::bReadInt(pcField(&p), 1, 999, &id)) id = 0;
    for (int i = 0; i < 3; i++) pcField(&p);  // PDOP, HDOP, VDOP
    S32 system = 0;
    const bool bSystem = nmea::bReadInt(pcField(&p), 1, 15, &system);

    GsaRun* run = pGsaRunOf(pPort);
    const bool restart = !run || !run->bOpen || (bSystem && system < run->nLastSystem);
    if (run) *run = GsaRun{true, bSystem ? system : 0};
    if (bFix) vWriteU32("IGSM", (U32)fix, pPort->GPSWritePriority);

    if (SatCounts* c = pSatCountsOf(pPort)) {
        // The next epoch's GSA ends the last one's GSV cycle.
        if (restart) {
            vEndSatCycle(c, pPort);
            memset(c->au8Used, 0, sizeof c->au8Used);
        }
        const int talker = iTalkerSlot(pType);
        for (S32 id : ids) {
            if (id == 0) continue;
            const int sys = bSystem ? (system < kSystems ? system : 0) : iSystemOf(talker, id);
            if (sys > 0 && c->au8Used[sys] < kUsedPerSystem && !bNamedByGsa(*c, sys, id))
                c->aau16Used[sys][c->au8Used[sys]++] = (U16)id;
        }
    }

    S32* sats = pSatsInUse(pPort);
    if (!sats) return;
    if (restart) memset(sats, 0, NMEA_SATS_IN_USE * sizeof *sats);
    // Only GPS and GLONASS numbers mean anything to the satellite records.
    if (bOtherConstellation(pType) || (bSystem && system > 2)) return;
    U32 next = 0;
    while (next < NMEA_SATS_IN_USE && sats[next] != 0) next++;
    for (S32 id : ids)
        if (id != 0 && next < NMEA_SATS_IN_USE) sats[next++] = id;
}

// The fields left in a sentence, from p to its "*" or end.
U32 u32FieldsLeft(const char* p) {
    if (!p) return 0;
    U32 n = 1;
    for (; *p && *p != '*'; p++)
        if (*p == ',') n++;
    return n;
}

void vParseGSV(char* p, NMEA_PORT_INFO* pPort, U32 constellation) {
    // NMEA 4.10 ends the sentence with a signal id after the satellite blocks; only the first
    // signal's set (L1 C/A, G1) is shown, the others would overwrite it.
    const U32 left = u32FieldsLeft(p);
    if (left >= 4 && left % 4 == 0) {
        const char* last = strrchr(p, ',');
        if (last && !(last[1] == '1' && (last[2] == 0 || last[2] == '*'))) return;
    }
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const U32 prio = pPort->GPSWritePriority;
    if (now - s_au32SatLastUpdate[constellation] <= 3000 && prio > s_aprSat[constellation]) return;
    s_aprSat[constellation] = prio;
    s_au32SatLastUpdate[constellation] = now;
    S32 n, m;
    if (!nmea::bReadInt(pcField(&p), 1, 9, &n) || !nmea::bReadInt(pcField(&p), 1, n, &m)) return;
    pcField(&p);  // satellites in view
    // Blocks of four fields; a signal id does not start one.
    const U32 fields = u32FieldsLeft(p);
    const S32 blocks = (S32)(fields / 4 + (fields % 4 >= 2 ? 1 : 0));
    H_DATABASE_Hold hold;
    if (m <= 5) {
        for (S32 k = 1; k <= 4 && k <= blocks; k++)
            T_NMEA_vParseSatelliteDetails(&p, (m - 1) * 4 + k, &prio, &pPort->pnSatsInUse,
                                          (BOOLEAN)constellation);
    }
    if (m == n)
        for (S32 ch = n * 4 + 1; ch <= NMEA_SAT_CHANNELS; ch++)
            H_DATABASE_bUpdateEverythingU32(T_NMEA_fcidSatKey(ch, (BOOLEAN)constellation), 0, prio,
                                            D_SAT_DATA, nullptr, kLiveTimeout);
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
    // Only the target the message changed moves; the others keep their values until the own fix
    // moves.
    if (ais_DecodeVDM(&s_aAisDB, &number, &count, pSentence, &time) == 0x80000000u)
        T_NMEA_vAisCalculateCollisionValueOf(s_aAisDB.s32LastApplied);
    L_MUTEX_Unlock(RES_AIS_DATA);
}

}  // namespace

void T_NMEA_vSetAisMenuHook(void (*pfnSetup)(void)) {
    s_SetupAisMenus.vSet(pfnSetup);
}

void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo) {
    if (!pSentence || !pNMEAPortInfo) return;
    if (nmea::bHandleBluetoothRemote(pSentence, pNMEAPortInfo)) return;
    if (s_u32SystemState == STATE_PLAYBACK) return;
    pNMEAPortInfo->bSentenceReceived = TRUE;

    if (bIsAisFamily(pSentence)) {
        // The port is alive even when no GPS shares it.
        pNMEAPortInfo->nDataTimeout = 0;
        const bool vdm = strlen(pSentence) >= 5 && !strncmp(pSentence + 2, "VDM", 3);
        if (!s_bAisMenusExist) {
            s_SetupAisMenus();
            pNMEAPortInfo->bChannelIsAIS = TRUE;
            s_bAisMenusExist = TRUE;
        }
        BOOLEAN ais = FALSE;
        H_DATABASE_bFetchBoolean(FCC("SAIS"), &ais);
        if (vdm && ais) vDecodeVDM(pSentence);
        // AIS receivers with a GPS of their own mix its sentences into the stream: those are
        // parsed below, the AIS ones end here.
        return;
    }
    if (s_u32SystemState == STATE_SIMULATION) return;

    char* comma = strchr(pSentence, ',');
    if (!comma) return;
    *comma = 0;
    const char* type = pSentence;
    char* p = comma + 1;
    const size_t len = strlen(type);
    bool detect = true;
    bool gsa = false;
    if (len == 5) {
        const char* t = type + 2;
        if (!strcmp(t, "GGA")) {
            vParseGGA(p, pNMEAPortInfo);
        } else if (!strcmp(t, "RMC")) {
            vParseRMC(p, pNMEAPortInfo);
        } else if (!strcmp(t, "HDG")) {
            nmea::vParseHDG(p, pNMEAPortInfo);
        } else if (!strcmp(t, "HDT")) {
            nmea::vParseHDT(p, pNMEAPortInfo);
        } else if (!strcmp(t, "HDM")) {
            nmea::vParseHDM(p, pNMEAPortInfo);
        } else if (!strcmp(t, "ROT")) {
            nmea::vParseROT(p, pNMEAPortInfo);
        } else if (!strcmp(t, "GSA")) {
            vParseGSA(type, p, pNMEAPortInfo);
            gsa = true;
        } else if (!strcmp(t, "GSV")) {
            vCountGsv(type, p, pNMEAPortInfo);
            if (!bOtherConstellation(type)) vParseGSV(p, pNMEAPortInfo, !strncmp(type, "GL", 2) ? 1 : 0);
        } else if (!strcmp(t, "TXT")) {
            nmea::vParseReceiverIdent(type, p, pNMEAPortInfo);
        }
    }
    if (!gsa)
        if (GsaRun* run = pGsaRunOf(pNMEAPortInfo)) run->bOpen = false;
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
    POSITION pos;
    if (!nmea::bReadLatitude(fLat, fNS, &pos.lat) || !nmea::bReadLongitude(fLon, fEW, &pos.lon)) return FALSE;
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
    memset(s_aGsaRun, 0, sizeof s_aGsaRun);
    s_aprSat[0] = s_aprSat[1] = P_DEFAULT_SETTING;
    s_au32SatLastUpdate[0] = s_au32SatLastUpdate[1] = 0;
    s_bAisMenusExist = FALSE;
    s_PriorityUsed = P_DEFAULT_SETTING;
}

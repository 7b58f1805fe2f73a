// The ping task's settings: seeding and subscribing at start and on a factory reset, and the
// reaction to every change notice.

#include <unistd.h>

#include "history/t_n_history.h"
#include "history/t_n_history_playback.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/u_ping.h"

namespace t_n_ping {

PING_COPIES s_copies = {};
// Same value as kPlaybackModeStop below, so the mode reads as stopped before registration has run.
std::atomic<U32> s_u32PlaybackMode{13};
std::atomic<BOOLEAN> s_bNeedSeekPing{FALSE};

U32 u32NoiseFilterFromMenu(U32 u32Menu) {
    if (u32Menu == 0 || u32Menu == 25 || u32Menu == 75) return 2;
    if (u32Menu == 50 || u32Menu == 100) return 1;
    return 0;
}

}  // namespace t_n_ping

using namespace t_n_ping;

namespace {

constexpr U32 kPlaybackModeStop = 13;
constexpr U32 kPlaybackModeEndFill = 12;
// In metres, as "SSMD" is: 2 × 0.3048.
constexpr float kTwoFeet = 0.6096f;

void subscribe(FOURCHARID key) {
    H_DATABASE_bRegisterForDataWithConditions(key, M_PING, TRUE, FALSE, FALSE);
}

// The array reference accepts only five-byte arrays, so a key literal that is not exactly four
// characters long fails to compile. Keys built at run time go through fcidOf instead.
void writeU32(const char (&key)[5], U32 v, U32 p, DATA_TYPE type = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, p, type, nullptr, DB_NO_TIMEOUT);
}
void writeBool(const char (&key)[5], BOOLEAN v, U32 p) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(key), v, p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void writeFloat(const char (&key)[5], float v, U32 p, DATA_TYPE type) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), v, p, type, nullptr, DB_NO_TIMEOUT);
}

// Yields the fallback when the fetch fails and writes nothing to the database, so a missing key
// stays missing.
U32 readU32(const char (&key)[5], U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : fallback;
}
BOOLEAN readBool(const char (&key)[5], BOOLEAN fallback) {
    BOOLEAN v = fallback;
    return H_DATABASE_bFetchBoolean(FCC(key), &v) ? v : fallback;
}

// A key and its second copy, same default.
void writePairU32(const char (&s)[5], const char (&y)[5], U32 v, U32 p) {
    writeU32(s, v, p);
    writeU32(y, v, p);
}
void writePairFloat(const char (&s)[5], const char (&y)[5], float v, U32 p) {
    writeFloat(s, v, p, D_FLOAT);
    writeFloat(y, v, p, D_FLOAT);
}

// Changes both values under one hold of the mutex, so a task that holds it sees the mode and the
// cleared count together. It takes the mutex itself; the callers here do not hold it.
void enterDeepWaterSearch() {
    L_MUTEX_LockWait(RES_SONAR_SHARE);
    U_PING_vSetDeepWaterMode(TRUE);
    U_PING_vSetDepthKnownCnt(0);
    L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// The beam is kept in eight bits, so a value above 255 loses its upper part: 256 would select beam
// 0.
void setSelectedBeam(U32 beam) {
    L_MUTEX_LockWait(RES_SONAR_SHARE);
    U_PING_vSetBeamSelected((U8)beam);
    L_MUTEX_Unlock(RES_SONAR_SHARE);
}

// Reads the chirp flag and the cone angle as they stand, so callers store the new value first.
// With chirp on the result is 200 whatever the cone angle.
void writeHighFrequency() {
    writeU32("CSF2", s_ChirpSettings.bLocalChirpOn ? 200 : u32HighFrequencyForConeAngle(), P_NORMAL);
}

// The 1200 limits are in MHz and the others in kHz, as storeBandKey expects them. The down values
// go to the keys that fill ImagingWK, the side values to those that fill ImagingVK.
struct IMAGING_DEFAULTS {
    float fDown1200Low, fDown1200High;
    U32 u32Down455Low, u32Down455High;
    U32 u32Down800Low, u32Down800High;  // 0: not written
    float fSide1200Low, fSide1200High;
    U32 u32Side455Low, u32Side455High;
    U32 u32Side800Low, u32Side800High;  // 0: not written
};

// Picks the limits by the "SSTS" transducer number. 33 has no down 800 band and 34 has neither 800
// band; a number not listed gets the default row.
IMAGING_DEFAULTS imagingDefaults(U32 t) {
    switch (t) {
        case 30:
        case 35:
            return {1.1f, 1.2f, 420, 520, 800, 860, 1.15f, 1.275f, 420, 520, 790, 850};
        case 31:
        case 36:
            return {1.1f, 1.2f, 420, 520, 800, 860, 1.05f, 1.175f, 405, 505, 780, 840};
        case 37:
            return {1.075f, 1.175f, 420, 520, 790, 850, 1.025f, 1.125f, 400, 500, 790, 850};
        case 33:
            return {1.075f, 1.15f, 440, 500, 0, 0, 1.15f, 1.275f, 420, 520, 790, 850};
        case 34:
            return {1.075f, 1.15f, 440, 500, 0, 0, 1.075f, 1.15f, 440, 500, 0, 0};
        default:
            return {1.15f, 1.275f, 420, 520, 790, 850, 1.15f, 1.275f, 420, 520, 790, 850};
    }
}

// The ice high band: the "SCF" pair of the cone angle, overridden by interference rejection.
void writeIceHighBand() {
    // Row n belongs to rejection setting n + 1. The index ir - 1 stays inside the six rows only
    // while IR_Setting1 to IR_Setting6 are the values 1 to 6.
    static const U32 kByRejection[6][2] = {{210, 240}, {135, 175}, {220, 250},
                                           {140, 180}, {215, 245}, {130, 170}};
    // Each atomic is copied once, so the comparisons below test one value.
    const U32 cone = s_u32ConeAngle;
    U32 lo, hi;
    if (cone == Spectrum_15) {
        lo = readU32("SCF1", 180);
        hi = readU32("SCF2", 240);
    } else if (cone == Spectrum_21) {
        lo = readU32("SCF3", 140);
        hi = readU32("SCF4", 200);
    } else {
        lo = readU32("SCF5", 150);
        hi = readU32("SCF6", 220);
    }
    const U32 ir = s_u32InterferenceRejection;
    // The rejection band replaces both limits, not just one: cone Spectrum_15 gives 180 to 240
    // from the defaults, and IR_Setting2 turns that into 135 to 175. With rejection off, the
    // cone's pair stands.
    if (ir >= IR_Setting1 && ir <= IR_Setting6) {
        lo = kByRejection[ir - 1][0];
        hi = kByRejection[ir - 1][1];
    }
    // Both keys are subscribed by the time this runs, so the values reach s_ChirpSettings through
    // storeChirpLimit when the notices arrive.
    writeU32("SCHL", lo, P_NORMAL);
    writeU32("SCHU", hi, P_NORMAL);
    log_me("[%d]%s: low %d high %d", __LINE__, "T_N_PING_vRegisterDatabaseItems", (int)lo, (int)hi);
}

// Transducer 27 counts only in ice mode, so s_bIceMode must be loaded before this is asked. 32
// lies between the two ranges and is left out.
BOOLEAN wideBandTransducer(U32 t) {
    return (t >= 28 && t <= 31) || (t >= 33 && t <= 37) || (t == 27 && s_bIceMode);
}

// bSystemPinging is a stored answer, not a live one. Whatever changes the system state or the
// playback mode has to call this afterwards, or the copy keeps the old answer.
void recomputePinging() {
    s_copies.bSystemPinging = bShouldSystemPing();
}

// Band keys stored as they come (kHz) or from MHz.
struct BAND_KEY {
    FOURCHARID key;
    U32* pField;
    BOOLEAN bMegahertz;
};

// Finds the field by a linear search of the table and returns TRUE when the key was one of these,
// which lets vHandleNewData stop there. A new band key needs a row here and a subscription in the
// registration.
BOOLEAN storeBandKey(FOURCHARID key, const DB_DATA_TYPE& v) {
    ChirpInfo& c = s_ChirpSettings;
    const BAND_KEY kKeys[] = {
        {FCC("SC2L"), &c.ImagingWK.u32Imaging262kHzLowLimit, FALSE},
        {FCC("SC2U"), &c.ImagingWK.u32Imaging262kHzUpperLimit, FALSE},
        {FCC("SC4L"), &c.ImagingWK.u32Imaging455kHzLowLimit, FALSE},
        {FCC("SC4U"), &c.ImagingWK.u32Imaging455kHzUpperLimit, FALSE},
        {FCC("SC8L"), &c.ImagingWK.u32Imaging800kHzLowLimit, FALSE},
        {FCC("SC8U"), &c.ImagingWK.u32Imaging800kHzUpperLimit, FALSE},
        {FCC("SC1L"), &c.ImagingWK.u32Imaging1200kHzLowLimit, TRUE},
        {FCC("SC1U"), &c.ImagingWK.u32Imaging1200kHzUpperLimit, TRUE},
        {FCC("SCBL"), &c.ImagingVK.u32Imaging262kHzLowLimit, FALSE},
        {FCC("SCBU"), &c.ImagingVK.u32Imaging262kHzUpperLimit, FALSE},
        {FCC("SCEL"), &c.ImagingVK.u32Imaging455kHzLowLimit, FALSE},
        {FCC("SCEU"), &c.ImagingVK.u32Imaging455kHzUpperLimit, FALSE},
        {FCC("SCFL"), &c.ImagingVK.u32Imaging800kHzLowLimit, FALSE},
        {FCC("SCFU"), &c.ImagingVK.u32Imaging800kHzUpperLimit, FALSE},
        {FCC("SCAL"), &c.ImagingVK.u32Imaging1200kHzLowLimit, TRUE},
        {FCC("SCAU"), &c.ImagingVK.u32Imaging1200kHzUpperLimit, TRUE},
        {FCC("SM4L"), &c.Imaging360.u32Imaging455kHzLowLimit, FALSE},
        {FCC("SM4U"), &c.Imaging360.u32Imaging455kHzUpperLimit, FALSE},
        {FCC("SM1L"), &c.Imaging360.u32Imaging1200kHzLowLimit, TRUE},
        {FCC("SM1U"), &c.Imaging360.u32Imaging1200kHzUpperLimit, TRUE},
    };
    for (const BAND_KEY& k : kKeys) {
        if (k.key != key) continue;
        // The added half rounds to the nearest kHz: 1.275 MHz becomes about 1275.5 and is cut to
        // 1275. NaN fails both comparisons and, like a negative setting, ends as 0.
        if (!k.bMegahertz) {
            *k.pField = v.u32Val;
        } else {
            // A setting read back may be anything; keep it inside the field.
            const float f = v.fVal * 1000.0f + 0.5f;
            *k.pField = f > 0.0f && f < 4294967295.0f ? (U32)f : 0;
        }
        return TRUE;
    }
    return FALSE;
}

BOOLEAN storeChirpLimit(FOURCHARID key, U32 v) {
    ChirpInfo& c = s_ChirpSettings;
    const struct {
        FOURCHARID key;
        U32* pField;
    } kKeys[] = {
        {FCC("SCLL"), &c.u32LowFreqLowLimit},     {FCC("SCLU"), &c.u32LowFreqUpperLimit},
        {FCC("SCML"), &c.u32MedFreqLowLimit},     {FCC("SCMU"), &c.u32MedFreqUpperLimit},
        {FCC("SCHL"), &c.u32HighFreqLowLimit},    {FCC("SCHU"), &c.u32HighFreqUpperLimit},
        {FCC("SCTL"), &c.u32High455FreqLowLimit}, {FCC("SCTU"), &c.u32High455FreqUpperLimit},
    };
    for (const auto& k : kKeys) {
        if (k.key != key) continue;
        const U32 clamped = T_N_PING_u32ModifyLimits(key, v);
        // A value outside the limits is corrected in the database too, so its other readers see
        // the corrected one. A value the limits accept causes no write, so the exchange of notices
        // comes to rest.
        if (clamped != v)
            H_DATABASE_bUpdateEverythingU32(key, clamped, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        *k.pField = v;
        return TRUE;
    }
    return FALSE;
}

void handlePlaybackMode(U32 u32Mode) {
    // A repeated notice of the current mode ends here; otherwise it would mail the process task
    // again and could ask for another seek.
    if (u32Mode == s_u32PlaybackMode) return;
    auto* pMsg = U_MAIL_pNew<MSG_NEW_PLAYBACK_STATE>(CMD_ID_NEW_PLAYBACK_STATE);
    pMsg->u32NewPlaybackState = u32Mode;
    U_MAIL_bPost(M_PROCESS, pMsg, 3);
    const BOOLEAN bReverse = T_N_HISTORY_bReverseScrollForMode(u32Mode, s_copies.bReverseScroll);
    // Set before the mode is stored. The playback step reads the mode first and the seek request
    // second, so a step that sees the new mode also finds the request. A change to
    // kPlaybackModeEndFill does not ask for a seek.
    if (bReverse != s_copies.bReverseScroll && u32Mode != kPlaybackModeEndFill) s_bNeedSeekPing = TRUE;
    s_u32PlaybackMode = u32Mode;
    s_copies.bReverseScroll = bReverse;
    // Comes after the new mode is stored, so the answer is worked out with it in place.
    recomputePinging();
}

void handleSystemState(U32 u32State) {
    // Fetched before the mutex is taken, which keeps this database call out of the hold.
    const BOOLEAN bFactory = readBool("SFEF", FALSE);
    L_MUTEX_LockWait(RES_SONAR_SHARE);
    vUpdateSystemState((SYSTEM_STATE)u32State);
    recomputePinging();
    s_copies.bBurnInMode = u32State == STATE_BURN_IN;
    L_MUTEX_Unlock(RES_SONAR_SHARE);
    const BOOLEAN bRunning = u32State == STATE_NORMAL_RUN || u32State == STATE_BURN_IN;
    // Simulation and point of sale pass whatever "SFEF" says; normal run and burn-in pass only
    // while it is FALSE. Any other state stops here with the pinging and burn-in copies updated.
    if (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE || (!bFactory && bRunning)) {
        recomputePinging();
        // The present selection is the fallback, so a failed fetch does not change the transducer.
        s_db_TransducerSelect = readU32("SSTS", s_db_TransducerSelect);
        // Of the states that get here, normal run is the one that leaves "ITXD" alone. In ice mode
        // the notice makes vHandleNewData enable the transducer again.
        if (u32State != STATE_NORMAL_RUN) writeU32("ITXD", 1, P_NORMAL);
    }
}

}  // namespace

// Seeds the defaults, subscribes and loads the copies. Where a copy is loaded here it is read back
// after the default is written, so it holds what the database kept, which need not be the default.
// The order matters in places: ice mode, rejection and cone angle are loaded before the steps that
// depend on them.
void T_N_PING_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    s_copies.bSuperUser = readBool("SMSU", FALSE);
    if (bForceFactoryDefaults) {
        // Every path sees a new transducer and rebuilds its frame.
        vMarkTransducerChanged();
        sleep(2);
    }
    // The same writes serve a start and a factory reset; for those that use p, only the priority
    // differs.
    const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;

    writeU32("CSFL", 83, p, D_FREQUENCY);
    writeU32("CSF2", 200, p, D_FREQUENCY);
    writeU32("SSW1", 0, p);
    writeU32("SSW2", 0, p);
    writeU32("SSW3", 0, p);
    writeBool("SSEN", TRUE, p);
    subscribe(FCC("SSEN"));
    s_copies.bSonarEnabled = readBool("SSEN", TRUE);
    writeBool("ISEN", TRUE, p);
    writeFloat("SSMD", 0.0f, p, D_DEPTH);
    subscribe(FCC("SSMD"));
    subscribe(FCC("SSSV"));
    writeU32("SSTC", 0, p);
    subscribe(FCC("SSTC"));
    writeU32("SSTP", TXPOWER_AUTO, p);
    subscribe(FCC("SSTP"));
    writeU32("SUDP", U_FEET, P_UNOWNED, D_UNITS);
    subscribe(FCC("SUDP"));
    s_copies.u32DepthUnits = readU32("SUDP", U_FEET);
    subscribe(FCC("SSTS"));
    s_db_TransducerSelect = readU32("SSTS", 0);
    subscribe(FCC("SSMS"));
    subscribe(FCC("SSCS"));
    for (const char* k : {"SSES", "SSCL", "SSSF", "SWKF", "SVKF", "CVEW"}) subscribe(fcidOf(k));
    // Both ranges go in at P_DEFAULT_SETTING even on a factory reset, where p is P_NORMAL.
    writeFloat("SSSR", 10.0f, P_DEFAULT_SETTING, D_DISTANCE_SHORT);
    subscribe(FCC("SSSR"));
    writeFloat("SASR", 10.0f, P_DEFAULT_SETTING, D_DISTANCE_SHORT);
    subscribe(FCC("SASR"));
    writeU32("SSF1", 1210, p, D_FREQUENCY);
    writeU32("SSF3", 262, p, D_FREQUENCY);
    writeU32("SSF4", 462, p, D_FREQUENCY);
    writeU32("SSF5", 812, p, D_FREQUENCY);
    // These keys hold the name of another key, not a number: they start out pointing at "SSF4",
    // seeded with 462 above.
    for (const char* k : {"SSSF", "YSSF", "SWKF", "YWKF", "SVKF", "YVKF", "SMIF", "YMIF"})
        H_DATABASE_bUpdateEverythingU32(fcidOf(k), FCC("SSF4"), p, D_FCID, nullptr, DB_NO_TIMEOUT);
    log_me("[%d]%s: update SWKF & SVKF to SSSF with priority %d", __LINE__, __func__, (int)p);
    writeFloat("CSPD", 0.0f, P_NORMAL, D_DEPTH);
    writeFloat("CSSD", 0.0f, P_NORMAL, D_DEPTH);
    writeFloat("CVKR", 0.0f, P_NORMAL, D_DEPTH);
    subscribe(FCC("SJIG"));
    s_copies.bJigging = readBool("SJIG", FALSE);
    U32 u32Rate = 11;
    // Written only when the key cannot be fetched, so a stored rate survives this function, on a
    // factory reset too. In either case u32Rate ends with the value in use.
    if (!H_DATABASE_bFetchU32(FCC("SRPS"), &u32Rate)) writeU32("SRPS", 11, P_NORMAL);
    s_copies.u32MaxPingsPerSecond = u32Rate;
    subscribe(FCC("SRPS"));
    // From here to the stop mode below, the recording and playback state returns to idle, so
    // registering again during playback ends it for this task.
    s_copies.bRecordingActive = FALSE;
    s_bNeedSeekPing = FALSE;
    s_copies.bReverseScroll = FALSE;
    L_MUTEX_LockWait(RES_SONAR_SHARE);
    U_PING_vSetPlayback(FALSE);
    L_MUTEX_Unlock(RES_SONAR_SHARE);
    s_u32PlaybackMode = kPlaybackModeStop;

    // Loaded before the "CSF2" rule, wideBandTransducer and the "ITXD" subscription below. There
    // is no subscription for this key here, so a change is picked up at the next registration.
    s_bIceMode = readBool("SICE", FALSE);
    s_u32InterferenceRejection = readU32("SICR", IR_Setting_Off);
    s_u32ConeAngle = readU32("SICA", Spectrum_15_21);
    subscribe(FCC("SICR"));
    subscribe(FCC("SICA"));
    // Replaces the 200 seeded at the top, now that the cone angle is loaded.
    writeU32("CSF2", u32HighFrequencyForConeAngle(), P_NORMAL, D_FREQUENCY);
    s_copies.bTvgView = readBool("STVG", TRUE);
    subscribe(FCC("STVG"));
    S32 s32Gain = 0;
    // On a failed fetch the copy keeps its earlier value instead of falling to 0.
    if (H_DATABASE_bFetchS32(FCC("SISF"), &s32Gain)) s_copies.s32ImagingGainView = s32Gain;
    subscribe(FCC("SISF"));
    subscribe(FCC("CSBM"));

    const U32 t = s_db_TransducerSelect;
    writeBool("SCFE", TRUE, p);
    writeBool("SCHC", TRUE, p);
    writeU32("SCFT", 13, p);
    writeU32("SSCG", 0, p);
    writeU32("SCLL", 40, p);
    writeU32("SCLU", 60, p);
    writeU32("SCML", 75, p);
    writeU32("SCMU", 95, p);
    // Transducer 15 gets a narrower high band, 185 to 225 instead of 175 to 225.
    writeU32("SCHL", t == 15 ? 185 : 175, p);
    writeU32("SCHU", 225, p);
    writeU32("SCTL", 440, p);
    writeU32("SCTU", 490, p);
    // Low and high limits alternate: keys 1 and 2 are 180 and 240, 3 and 4 are 140 and 200, 5 and
    // 6 are 150 and 220. writeIceHighBand uses the same numbers as its fallbacks, so change them
    // together.
    const U32 kIcePairs[6] = {180, 240, 140, 200, 150, 220};
    for (int i = 0; i < 6; i++) {
        const char s[5] = {'S', 'C', 'F', (char)('1' + i), 0};
        const char y[5] = {'Y', 'C', 'F', (char)('1' + i), 0};
        H_DATABASE_bUpdateEverythingU32(fcidOf(s), kIcePairs[i], p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(fcidOf(y), kIcePairs[i], p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    for (const char* k :
         {"SCFE", "SCFT", "SSCG", "SCLL", "SCLU", "SCML", "SCMU", "SCHL", "SCHU", "SCTL", "SCTU"})
        subscribe(fcidOf(k));
    // Must follow the loop above, whose pairs it reads, and the "SCHL" and "SCHU" defaults, which
    // it replaces.
    if (wideBandTransducer(t)) writeIceHighBand();

    writePairU32("SZWK", "YZWK", 1, p);
    subscribe(FCC("SZWK"));
    writeBool("SCIC", TRUE, p);
    writeBool("SCJC", TRUE, p);
    writeBool("SCIE", TRUE, p);
    writeBool("SCJE", TRUE, p);
    subscribe(FCC("SCIE"));
    subscribe(FCC("SCJE"));
    writeU32("SC2L", 210, p);
    writeU32("SC2U", 300, p);
    writeU32("SCBL", 210, p);
    writeU32("SCBU", 300, p);
    const IMAGING_DEFAULTS d = imagingDefaults(t);
    writePairFloat("SC1L", "YC1L", d.fDown1200Low, p);
    writePairFloat("SC1U", "YC1U", d.fDown1200High, p);
    writePairU32("SC4L", "YC4L", d.u32Down455Low, p);
    writePairU32("SC4U", "YC4U", d.u32Down455High, p);
    // Zero means the transducer has no such band. The keys then keep what they held, but they are
    // subscribed below all the same.
    if (d.u32Down800Low) {
        writePairU32("SC8L", "YC8L", d.u32Down800Low, p);
        writePairU32("SC8U", "YC8U", d.u32Down800High, p);
    }
    writePairFloat("SCAL", "YCAL", d.fSide1200Low, p);
    writePairFloat("SCAU", "YCAU", d.fSide1200High, p);
    writePairU32("SCEL", "YCEL", d.u32Side455Low, p);
    writePairU32("SCEU", "YCEU", d.u32Side455High, p);
    if (d.u32Side800Low) {
        writePairU32("SCFL", "YCFL", d.u32Side800Low, p);
        writePairU32("SCFU", "YCFU", d.u32Side800High, p);
    }
    writePairFloat("SM1L", "YM1L", 1.05f, p);
    writePairFloat("SM1U", "YM1U", 1.175f, p);
    writePairU32("SM4L", "YM4L", 405, p);
    writePairU32("SM4U", "YM4U", 505, p);
    // This band has no key in the storeBandKey table, so no notice would ever set it; it is
    // cleared directly.
    s_ChirpSettings.Imaging360.u32Imaging262kHzLowLimit = 0;
    s_ChirpSettings.Imaging360.u32Imaging262kHzUpperLimit = 0;
    for (const char* k : {"SC2L", "SC2U", "SC4L", "SC4U", "SC8L", "SC8U", "SC1L", "SC1U", "SCBL", "SCBU",
                          "SCEL", "SCEU", "SCFL", "SCFU", "SCAL", "SCAU", "SM1L", "SM1U", "SM4L", "SM4U"})
        subscribe(fcidOf(k));
    writePairU32("SVKA", "YVKA", TRUE, p);
    writePairU32("SVKO", "YVKO", 0, p);
    subscribe(FCC("SVKA"));
    subscribe(FCC("SVKO"));
    for (const char* k : {"SSWA", "SSLD", "CLDC", "SLFD", "CSIC", "SSNF"}) subscribe(fcidOf(k));
    // Here the copy is the source and the database the target: it is 0 at first, and a later
    // registration writes the current delay back instead of a default.
    writeU32("SLFD", s_copies.u32LFDelay, P_NORMAL);
    writeBool("CSIC", FALSE, P_NORMAL);
    s_copies.u32NoiseFilterMenu = readU32("SSNF", 0);
    s_copies.u32NoiseFilter = u32NoiseFilterFromMenu(s_copies.u32NoiseFilterMenu);
    // The handler acts on this key only in ice mode, so outside it the notices are not asked for.
    if (s_bIceMode) subscribe(FCC("ITXD"));

    // At the point of sale these three keys keep their values. The copy of "SSPM" is read after
    // this block, so it is right in both cases.
    if (U_PING_eGetSystemState() != STATE_POINT_OF_SALE) {
        writeU32("SSPM", 0, p, D_UNSIGNED32);
        writeU32("SSMS", 0, p, D_UNSIGNED32);
        writeU32("SSCS", 0, p, D_UNSIGNED32);
    }
    subscribe(FCC("SSPM"));
    s_copies.u32Zavn360Mode = readU32("SSPM", 0);

    // A TRUE result is taken to mean that the key already has another owner. The ping task's
    // mailbox would then be in doubt, so the system is reset.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TPNG"), M_PING, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_n_ping", __LINE__, "Somebody else registered the Ping Task Mailbox");
        U_RESET_vReset(FALSE, FALSE);
    }
    // Stays behind the last subscription, so that no key registered above is missed.
    H_DATABASE_vSendMailboxAllRegisteredItems(M_PING);
}

// Tries the two key tables first and the switch second; a key found in neither is ignored. Cases
// that write other keys rely on those keys' own notices for the follow-up, so one change can take
// several passes through here.
void vHandleNewData(const MESSAGE_NEW_DATA* pNotice) {
    const FOURCHARID key = pNotice->FourCharId;
    const DB_DATA_TYPE v = pNotice->dbValue;
    const U32 u = v.u32Val;
    // Only the low byte counts for a boolean: 1 is TRUE, while 256 reads as FALSE.
    const BOOLEAN b = (BOOLEAN)(u & 0xFF);
    ChirpInfo& c = s_ChirpSettings;
    PING_COPIES& s = s_copies;

    if (storeChirpLimit(key, u) || storeBandKey(key, v)) return;
    switch (key) {
        case FCC("SCFE"):
            c.bLocalChirpOn = c.bSourceChirpOn = b;
            // Other tasks read this atomic instead of s_ChirpSettings, so the two must change
            // together.
            s_bChirpOnShared = b;
            log_me("[%d]%s: got SCFE\n", __LINE__, __func__);
            // Needs the new chirp flag, so it comes after the assignments above.
            writeHighFrequency();
            // With chirp on, the chirp type doubles as the selected beam. Switching chirp off
            // leaves the selected beam as it was.
            if (b) {
                setSelectedBeam(c.u32ChirpType);
                if (s.u32WaterType == 1 && bWideChirpType(c.u32ChirpType)) enterDeepWaterSearch();
            }
            break;
        case FCC("SCIE"):
            c.ImagingWK.bLocalChirpOn = c.ImagingWK.bSourceChirpOn = b;
            log_me("[%d]%s: got SCIE (WK local chirp)\n", __LINE__, __func__);
            // In composite mode one switch drives both. The ImagingVK flags are set here at once,
            // without waiting for the notice that the "SCJE" write brings.
            if (T_N_HISTORY_bGetCompositeWKMode()) {
                writeBool("SCJE", b, P_NORMAL);
                c.ImagingVK.bLocalChirpOn = c.ImagingVK.bSourceChirpOn = b;
            }
            break;
        case FCC("SCJE"):
            c.ImagingVK.bLocalChirpOn = c.ImagingVK.bSourceChirpOn = b;
            log_me("[%d]%s: got SCJE (VK local chirp)\n", __LINE__, __func__);
            break;
        case FCC("SCFT"):
            c.u32ChirpType = u;
            s_u32ChirpTypeShared = u;
            // With chirp off the type must not become the beam, so the "SSSV" selection is applied
            // again; if that key cannot be fetched, the present beam stays.
            setSelectedBeam(c.bSourceChirpOn ? u : readU32("SSSV", U_PING_beamGetBeamSelected()));
            break;
        case FCC("SSCG"):
            c.u32ChirpGain = u;
            break;
        case FCC("SISF"):
            s.s32ImagingGainView = v.s32Val;
            break;
        case FCC("SJIG"):
            s.bJigging = b;
            break;
        case FCC("STVG"):
            s.bTvgView = b;
            break;
        case FCC("SZWK"):
            s.u32HighFreqWKMode = u;
            break;
        case FCC("SSTC"):
            s.u32TxCycles = u;
            break;
        case FCC("SSTP"):
            s.u32TxPower = u;
            break;
        case FCC("SRPS"):
            s.u32MaxPingsPerSecond = u;
            break;
        case FCC("SLFD"):
            s.u32LFDelay = u;
            break;
        case FCC("SUDP"):
            s.u32DepthUnits = u;
            break;
        case FCC("CSBM"):
            s.bInStandByMode = b;
            break;
        case FCC("SSEN"):
            s.bSonarEnabled = b;
            break;
        case FCC("SVKO"):
            s.u32VKOrientation = u;
            break;
        case FCC("SVKA"):
            s.bVKBackground = b;
            break;
        case FCC("SICR"):
            log_me("[%d]%s: Interference Rejection = %d", __LINE__, __func__, (int)u);
            s_u32InterferenceRejection = u;
            break;
        case FCC("SICA"):
            log_me("[%d]%s: Cone Angle = %d", __LINE__, __func__, (int)u);
            s_u32ConeAngle = u;
            writeHighFrequency();
            break;
        case FCC("SSSV"):
            // With chirp on the beam follows "SCFT", so a beam choice is not applied. It is still
            // in the database, where the "SCFT" case fetches it once chirp is off.
            if (!c.bLocalChirpOn) {
                setSelectedBeam(u);
                if (s.u32WaterType == 1 && (u == 0 || u == 5)) enterDeepWaterSearch();
            }
            break;
        case FCC("CVEW"):
            L_MUTEX_LockWait(RES_SONAR_SHARE);
            U_PING_vSetCurrentView((LAYER_ID)v.s32Val);
            // Released before enterDeepWaterSearch, which takes the same mutex.
            L_MUTEX_Unlock(RES_SONAR_SHARE);
            if (s.u32WaterType == 1 && (v.s32Val == 33 || v.s32Val == 74) &&
                U_PING_beamGetBeamSelected() == 1)
                enterDeepWaterSearch();
            break;
        case FCC("SSWA"):
            s.u32WaterType = u;
            // Runs on each notice that carries 1, even if the water type was already 1, so the
            // search starts afresh each time.
            if (u == 1) enterDeepWaterSearch();
            break;
        case FCC("SSMD"):
            // NaN and anything under two feet count as automatic.
            s.fMaxDepth = v.fVal >= kTwoFeet ? v.fVal : 0.0f;
            break;
        case FCC("SSLD"):
            // Judged with the depth unit received so far; a later "SUDP" notice does not work it
            // out again.
            s.bLowerDepthAuto = T_N_PING_bAutoDepthRange(v.fVal, s.u32DepthUnits);
            break;
        case FCC("CLDC"):
            // The key acts as a one-shot: TRUE is answered by writing FALSE, and the notice of
            // that write has b FALSE and ends the exchange.
            if (b) writeBool("CLDC", FALSE, P_NORMAL);
            break;
        case FCC("CSIC"):
            s.bICEModeChanged = b;
            break;
        case FCC("CSRE"):
            // Stamped only on the step from off to on, so a repeated TRUE during a recording does
            // not move the time.
            if (b && !s.bRecordingActive) s.u64TimeStampOfLastPingMs = L_CLOCK_qwGetTimeInMillis();
            s.bRecordingActive = b;
            break;
        case FCC("SSNF"):
            s.u32NoiseFilterMenu = u;
            s.u32NoiseFilter = u32NoiseFilterFromMenu(u);
            break;
        case FCC("CPSP"):
            handlePlaybackMode(u);
            break;
        case FCC("CCST"):
            handleSystemState(u);
            break;
        case FCC("SSCS"):
            log_me("[%d]%s: combined transducer %d", __LINE__, __func__, (int)u);
            // Maps 1, 2 and 3 to transducers 0, 29 and 30. The range test guards the table index;
            // 0, the default, and anything above 3 change nothing.
            if (u >= 1 && u <= 3) {
                static const U32 kTransducer[3] = {0, 29, 30};
                const U32 old = readU32("SSTS", 0);
                // Only the key is written here. The selection changes and the transducer is
                // enabled when the "SSTS" notice arrives.
                writeU32("SSTS", kTransducer[u - 1], P_NORMAL);
                log_me("[%d]%s: update SSTS to %d, old SSTS %d\n", __LINE__, __func__,
                       (int)kTransducer[u - 1], (int)old);
            }
            break;
        case FCC("SSTS"):
            // The selection and the enable call share one hold of the mutex, so a task that holds
            // it does not find the new number with the old transducer still enabled.
            L_MUTEX_LockWait(RES_SONAR_SHARE);
            s_db_TransducerSelect = u;
            S_TRANSDUCER_vEnable((U8)u);
            L_MUTEX_Unlock(RES_SONAR_SHARE);
            break;
        case FCC("SSMS"):
        case FCC("ITXD"):
            if (key == FCC("SSMS")) s.u32SecondTransducer = u;
            // The transducer number has not changed here; the call enables the current selection
            // again, and only in ice mode.
            if (s_bIceMode) {
                L_MUTEX_LockWait(RES_SONAR_SHARE);
                S_TRANSDUCER_vEnable((U8)s_db_TransducerSelect.load());
                L_MUTEX_Unlock(RES_SONAR_SHARE);
            }
            break;
        case FCC("SSPM"):
            s.u32Zavn360Mode = u;
            break;
        default:
            break;
    }
}

U32 T_N_PING_u32GetPlaybackMode(void) {
    return s_u32PlaybackMode;
}

BOOLEAN T_N_PING_bGetNeedSeekPing(void) {
    return s_bNeedSeekPing;
}

// The playback task calls this after a read that left the request lowered; handlePlaybackMode
// raises it again when the direction changes.
void T_N_PING_vClearNeedSeekPing(void) {
    s_bNeedSeekPing = FALSE;
}

/*
 * Applies the settings that shape the echo picture, such as sensitivity, gamma, palettes and
 * amplitude, and those that choose chirp types and frequency bands. T_N_HISTORY_bHandleColourData
 * first tries three groups of keys that are matched by table or pattern, then a switch, and
 * reports whether it claimed the key. Picture settings follow one path: store the value, rebuild
 * the colour or gray scale table from the stored state, then redraw, so the store has to come
 * first. Chirp settings mostly act by writing further keys; the ice-fishing cone angles and
 * interference settings both end in the high band keys "SCHL" and "SCHU", which come back through
 * the limit table.
 */
#include "history/t_n_history_react_colour.h"

#include <math.h>

#include <algorithm>
#include <initializer_list>

#include "history/t_n_history_cursor.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_pingselect.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_react.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_renderdigits.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_task.h"
#include "history/t_n_history_windows.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"

// The start values of the single settings below are repeated in T_N_HISTORY_vResetColourState and
// have to be kept in step with it.
std::atomic<U8> s_u8FullScreenSensitivity200kHz{10};
std::atomic<U32> s_u32SonarGamma{20};
std::atomic<U8> s_u8ContrastDL{10};
std::atomic<U8> s_u8BottomEdgeLevel{140};
std::atomic<S8> s_s8RelativeGainSetting83kHz{0};
std::atomic<S8> s_s8RelativeGainSetting50kHz{0};
std::atomic<S32> db_s32SidebeamSensitivity{0};
std::atomic<U32> s_u32VKGammaCorrection{0};
std::atomic<U32> s_u32NadrelImagingGamma{10};
std::atomic<BOOLEAN> s_bFrequencyLabelOn{TRUE};
std::atomic<U32> s_au32Scw[8];
ChirpInfo s_ChirpInfo;

namespace {

constexpr U32 kImagingPalettes = 20;  // menu values of the imaging palettes
constexpr U32 kDefaultImagingPalette = 6;
constexpr U32 kTransducerImaging34 = 34;

HISTORY_STATE& hist() {
    return g_sHistory;
}

bool inList(U32 v, std::initializer_list<U32> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Builds a key at run time from the strings in the tables below. The first character goes into the
// lowest byte; the result must equal what FCC gives for the same text, or no table key would match
// a notice.
FOURCHARID fourcc(const char* k) {
    return (FOURCHARID)(U8)k[0] | (FOURCHARID)(U8)k[1] << 8 | (FOURCHARID)(U8)k[2] << 16 |
           (FOURCHARID)(U8)k[3] << 24;
}

// Returns the fallback on a failed fetch whatever the call may have left in v.
U32 fetchU32(FOURCHARID key, U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(key, &v) ? v : fallback;
}

void writeU32(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateValueU32(key, v, P_NORMAL);
}

// The flags are set before the semaphore is signalled, so that the view task finds them when it
// wakes.
void redrawAll() {
    vTriggerAllTotalScreenUpdate();
    hist().bForceResample = TRUE;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// A key that cannot be read counts as off.
BOOLEAN superUser() {
    BOOLEAN v = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SMSU"), &v);
    return v;
}

S8 clampS8(S32 v) {
    return (S8)std::clamp<S32>(v, -128, 127);
}

// Imaging palettes: a stored menu value outside the table falls back to the default.
U32 checkedPalette(const char* key, U32 value) {
    if (value < kImagingPalettes) return value;
    log_me("[%d]%s: %s = %u is no palette, using %u\n", __LINE__, __func__, key, value,
           kDefaultImagingPalette);
    return kDefaultImagingPalette;
}

// Works from the stored palette and gamma correction, so callers update those first.
void latrelPalette() {
    T_N_HISTORY_vSetSonarColorTable(hist().u32SideScanColor, s_u32VKGammaCorrection);
}
void nadrelPalette() {
    T_N_HISTORY_vSetSonarColorTable(hist().u32WKColor, hist().u32WKGammaCorrection);
}

// Imaging amplitude of the down-looking transducer 34, by TVG view and side-looking frequency.
void amplitudeFor34() {
    HISTORY_STATE& h = hist();
    // With "SMSU" on, or with another transducer, the amplitude stays as it is, for example as
    // "SA2D" set it.
    if (superUser() || s_db_TransducerSelect.load() != kTransducerImaging34) return;
    const char* mode = h.bSelectTvgView ? "Clear" : "Max";
    if (h.fcidSideScanFrequency == FCC("SSF1")) {
        h.u32AmplitudeAdjust = h.bSelectTvgView ? 40 : 50;
        log_me("[%d]%s: %s mode SSF1 amplitude %d \n", __LINE__, __func__, mode, (int)h.u32AmplitudeAdjust);
    } else {
        // Each frequency other than "SSF1" takes this lower pair, 10 below the "SSF1" values.
        h.u32AmplitudeAdjust = h.bSelectTvgView ? 30 : 40;
        log_me("[%d]%s: %s mode SSF4 amplitude %d \n", __LINE__, __func__, mode, (int)h.u32AmplitudeAdjust);
    }
}

// "SSF3" needs the 262 kHz beam, "SSF5" the 800 kHz side or down-looking beam.
bool frequencySupported(FOURCHARID f) {
    const U32 beams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    if (f == FCC("SSF3")) return (beams & (1u << 12)) != 0;
    // Either of the two beams is enough.
    if (f == FCC("SSF5")) return (beams & ((1u << 11) | (1u << 20))) != 0;
    return true;
}

// Each step of the setting is worth 5 on top of a base of 30: -10 gives -20, 0 gives 30, and 20
// would give 130 and is held at 127.
void setLFBeamRelativeGain(S32 setting) {
    hist().sBeamInfo[0].s8Gain = clampS8(5 * setting + 30);
}

// Only transducer 15 takes its gain from the side beam sensitivity; for others it becomes 0. This
// writes the same field as setLFBeamRelativeGain, so the later call decides.
void bUpdate455kHzGain() {
    hist().sBeamInfo[0].s8Gain =
        s_db_TransducerSelect.load() == 15 ? clampS8(5 * db_s32SidebeamSensitivity.load() + 30) : 0;
}

// Reverse of the choice made in chirp2D: 11, 12 and 17 belong to beam 0, 13 to beam 1, and 14 to
// 16 to beam 5. For an unknown type the stored beam is used, and if that is out of range, the
// current one.
BEAM beamForChirpType(U32 type) {
    if (inList(type, {11, 12, 17})) return 0;
    if (inList(type, {14, 15, 16})) return 5;
    if (type == 13) return 1;
    const U32 stored = fetchU32(FCC("SSSV"), hist().beamSelect);
    return stored <= BEAM_COMBINED_2D ? (BEAM)stored : hist().beamSelect;
}

// Records the local ("SCFE") or source ("YCFE") switch. What follows depends on the local switch
// alone, also when the source key arrived: with chirp on, the beam picks the chirp type; with
// chirp off, the last chirp type picks the beam.
void chirp2D(FOURCHARID key, BOOLEAN on) {
    HISTORY_STATE& h = hist();
    if (key == FCC("SCFE")) {
        log_me("[%d]%s: got SCFE\n", __LINE__, __func__);
        s_ChirpInfo.bLocalChirpOn = on;
    } else {
        log_me("[%d]%s: got YCFE\n", __LINE__, __func__);
        s_ChirpInfo.bSourceChirpOn = on;
        log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpFreqMenu\n", __LINE__, __func__);
        S_TRANSDUCER_vUpdateChirpFreqMenu();
    }
    H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), FALSE, P_NORMAL);
    const U32 t = fetchU32(FCC("SSTS"), 0);
    S_TRANSDUCER_vUpdateBeamSelect((U8)t);
    if (s_ChirpInfo.bLocalChirpOn) {
        const bool family = inList(t, {4, 5, 18, 19, 22, 25});
        switch (h.beamSelect) {
            case 0:
                // On beam 0, transducer 15 stores type 17, transducer 4 stores 11 and transducer
                // 21 stores 12. The beam itself is then set by the "SCFT" reaction.
                writeU32(FCC("SCFT"), t == 15 ? 17 : family ? 11 : 12);
                break;
            case 1:
                writeU32(FCC("SCFT"), 13);
                break;
            case 5:
                writeU32(FCC("SCFT"), family ? 15 : 16);
                break;
            // Other beams have no chirp type of their own, so the stored type stays.
            default:
                break;
        }
    } else {
        // Set directly as well as stored, so the beam is right before any "SSSV" notice arrives.
        h.beamSelect = beamForChirpType(s_ChirpInfo.u32ChirpType);
        writeU32(FCC("SSSV"), h.beamSelect);
    }
}

// The four keys differ in two ways, worked out first: which imaging group they address and whether
// they carry the local or the source switch.
void chirpImaging(FOURCHARID key, BOOLEAN on) {
    const bool wk = key == FCC("SCIE") || key == FCC("YCIE");
    const bool local = key == FCC("SCIE") || key == FCC("SCJE");
    const char* name = key == FCC("SCIE")   ? "SCIE"
                       : key == FCC("YCIE") ? "YCIE"
                       : key == FCC("SCJE") ? "SCJE"
                                            : "YCJE";
    log_me("[%d]%s: got %s\n", __LINE__, __func__, name);
    auto store = [local, on](ImagingInfo& i) { (local ? i.bLocalChirpOn : i.bSourceChirpOn) = on; };
    const U32 t = s_u32LocalTransducer;
    const bool playback = fetchU32(FCC("CCST"), 0) == STATE_PLAYBACK;
    if (wk) {
        store(s_ChirpInfo.ImagingWK);
        // In composite mode a WK key sets the same switch for VK. A VK key has no such effect on
        // WK.
        if (s_bCompositeWKMode) store(s_ChirpInfo.ImagingVK);
        S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(t);
        // The frequency menus are left alone during playback. The state is fetched from the
        // database for this.
        if (!playback) vMenuWKFrequency(t);
    } else {
        store(s_ChirpInfo.ImagingVK);
        S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(t);
        if (!playback) vMenuVKFrequency(t);
    }
}

// A chirp band: lower and upper key, their fields, and whether the keys are floats in MHz.
struct LIMIT_PAIR {
    const char* lower;
    const char* upper;
    // A row fills either pLow and pUp, for a band directly in ChirpInfo, or pImaging with pImLow
    // and pImUp, for a band inside one of its imaging groups. lowField and upField tell the two
    // apart by the null pointer.
    U32 ChirpInfo::*pLow;
    U32 ChirpInfo::*pUp;
    ImagingInfo ChirpInfo::*pImaging;
    U32 ImagingInfo::*pImLow;
    U32 ImagingInfo::*pImUp;
    bool mhz;
    // When false, a notice for the upper key is not claimed by chirpLimit; the upper limit is then
    // read only when the lower key changes.
    bool upperReacts;
};

// chirpLimit takes the first row that matches, so a key may appear only once. Keys listed here are
// claimed before the switch in T_N_HISTORY_bHandleColourData and must not get a case there.
const LIMIT_PAIR kLimits[] = {
    {"SCLL", "SCLU", &ChirpInfo::u32LowFreqLowLimit, &ChirpInfo::u32LowFreqUpperLimit, nullptr, nullptr,
     nullptr, false, true},
    {"SCML", "SCMU", &ChirpInfo::u32MedFreqLowLimit, &ChirpInfo::u32MedFreqUpperLimit, nullptr, nullptr,
     nullptr, false, true},
    {"SCHL", "SCHU", &ChirpInfo::u32HighFreqLowLimit, &ChirpInfo::u32HighFreqUpperLimit, nullptr, nullptr,
     nullptr, false, true},
    {"SCTL", "SCTU", &ChirpInfo::u32High455FreqLowLimit, &ChirpInfo::u32High455FreqUpperLimit, nullptr,
     nullptr, nullptr, false, true},
    {"SC2L", "SC2U", nullptr, nullptr, &ChirpInfo::ImagingWK, &ImagingInfo::u32Imaging262kHzLowLimit,
     &ImagingInfo::u32Imaging262kHzUpperLimit, false, true},
    {"SC4L", "SC4U", nullptr, nullptr, &ChirpInfo::ImagingWK, &ImagingInfo::u32Imaging455kHzLowLimit,
     &ImagingInfo::u32Imaging455kHzUpperLimit, false, true},
    {"SC8L", "SC8U", nullptr, nullptr, &ChirpInfo::ImagingWK, &ImagingInfo::u32Imaging800kHzLowLimit,
     &ImagingInfo::u32Imaging800kHzUpperLimit, false, true},
    {"SC1L", "SC1U", nullptr, nullptr, &ChirpInfo::ImagingWK, &ImagingInfo::u32Imaging1200kHzLowLimit,
     &ImagingInfo::u32Imaging1200kHzUpperLimit, true, true},
    {"SCBL", "SCBU", nullptr, nullptr, &ChirpInfo::ImagingVK, &ImagingInfo::u32Imaging262kHzLowLimit,
     &ImagingInfo::u32Imaging262kHzUpperLimit, false, true},
    {"SCEL", "SCEU", nullptr, nullptr, &ChirpInfo::ImagingVK, &ImagingInfo::u32Imaging455kHzLowLimit,
     &ImagingInfo::u32Imaging455kHzUpperLimit, false, true},
    {"SCFL", "SCFU", nullptr, nullptr, &ChirpInfo::ImagingVK, &ImagingInfo::u32Imaging800kHzLowLimit,
     &ImagingInfo::u32Imaging800kHzUpperLimit, false, true},
    {"SCAL", "SCAU", nullptr, nullptr, &ChirpInfo::ImagingVK, &ImagingInfo::u32Imaging1200kHzLowLimit,
     &ImagingInfo::u32Imaging1200kHzUpperLimit, true, true},
    {"SM1L", "SM1U", nullptr, nullptr, &ChirpInfo::Imaging360, &ImagingInfo::u32Imaging1200kHzLowLimit,
     &ImagingInfo::u32Imaging1200kHzUpperLimit, true, false},
    {"SM4L", "SM4U", nullptr, nullptr, &ChirpInfo::Imaging360, &ImagingInfo::u32Imaging455kHzLowLimit,
     &ImagingInfo::u32Imaging455kHzUpperLimit, false, false},
};

// Returns a reference so that chirpLimit can both compare and correct the field in place.
U32& lowField(const LIMIT_PAIR& p) {
    return p.pLow ? s_ChirpInfo.*p.pLow : (s_ChirpInfo.*p.pImaging).*p.pImLow;
}
U32& upField(const LIMIT_PAIR& p) {
    return p.pUp ? s_ChirpInfo.*p.pUp : (s_ChirpInfo.*p.pImaging).*p.pImUp;
}

// Limits are kept in whole kHz whatever the unit of the key. A float of 1.2 becomes 1200.
U32 kHzOf(const LIMIT_PAIR& p, DB_DATA_TYPE v) {
    if (!p.mhz) return v.u32Val;
    const float k = v.fVal * 1000.0f;
    // Rounds to nearest, because a float such as 1.2 is not exact and cutting off could lose 1
    // kHz. Zero, negative values, NaN and results from 4.0e9 up become 0.
    return k > 0 && k < 4.0e9f ? (U32)lroundf(k) : 0;
}

// On a failed fetch the target keeps its value, so chirpLimit then compares with the limit it
// already had.
bool readLimit(const LIMIT_PAIR& p, const char* key, U32* pkHz) {
    DB_DATA_TYPE v;
    v.uptrWord = 0;
    if (!H_DATABASE_bFetch(fourcc(key), &v)) return false;
    *pkHz = kHzOf(p, v);
    return true;
}

// Inverse of kHzOf: 1200 is written as 1.2 for a key in MHz.
void writeLimit(const LIMIT_PAIR& p, const char* key, U32 kHz) {
    if (p.mhz)
        H_DATABASE_bUpdateValueFloat(fourcc(key), (float)kHz * 0.001f, P_NORMAL);
    else
        writeU32(fourcc(key), kHz);
}

// Keeps the lower limit of a band at or below the upper one, and the limit that was just changed
// wins. If "SCLU" becomes 80 while "SCLL" is 100, the lower limit is set to 80 too and written
// back. A later notice for that 80 finds equal limits and writes nothing, so the correction ends
// there.
bool chirpLimit(FOURCHARID key, DB_DATA_TYPE value) {
    for (const LIMIT_PAIR& p : kLimits) {
        const bool lower = key == fourcc(p.lower);
        if (!lower && !(p.upperReacts && key == fourcc(p.upper))) continue;
        U32& mine = lower ? lowField(p) : upField(p);
        U32& other = lower ? upField(p) : lowField(p);
        mine = kHzOf(p, value);
        // The other limit is read afresh, as it may have changed in the database before its own
        // notice is handled.
        readLimit(p, lower ? p.upper : p.lower, &other);
        // While a transducer change is flagged, crossed limits are stored as they come and no key
        // is rewritten.
        if (!s_bTransducerChanged && lowField(p) > upField(p)) {
            other = mine;
            writeLimit(p, lower ? p.upper : p.lower, mine);
        }
        return true;
    }
    return false;
}

// The ice-fishing bands of the three cone angles.
struct ICE_PAIR {
    const char* lower;
    const char* upper;
    ICE_CONE_ANGLE cone;
    U32 lowCap;   // a lower setting above this makes both keys lowCap + 1
    U32 upFloor;  // an upper setting at or below this makes both keys upFloor
    const char* name;
};

// The last row doubles as the fallback of icePairOf, so keep the combined cone there.
const ICE_PAIR kIcePairs[] = {
    {"SCF1", "SCF2", Spectrum_15, 249, 170, "15"},
    {"SCF3", "SCF4", Spectrum_21, 209, 130, "21"},
    {"SCF5", "SCF6", Spectrum_15_21, 239, 140, "15/21"},
};

const ICE_PAIR& icePairOf(ICE_CONE_ANGLE cone) {
    for (const ICE_PAIR& p : kIcePairs)
        if (p.cone == cone) return p;
    return kIcePairs[2];
}

// Goes through the keys and not the fields; chirpLimit copies the values into s_ChirpInfo when the
// notices arrive.
void setHighBand(U32 low, U32 up) {
    writeU32(FCC("SCHL"), low);
    writeU32(FCC("SCHU"), up);
}

// A limit that cannot be fetched is passed on as 0.
void highBandFromPair(const ICE_PAIR& p) {
    setHighBand(fetchU32(fourcc(p.lower), 0), fetchU32(fourcc(p.upper), 0));
}

// Keeps the two limits of a cone's band in order. The setting just changed wins, unless it passes
// the row's cap or floor, in which case both limits collapse to one value. The notice supplies one
// limit and the database the other.
bool iceBand(FOURCHARID key, U32 value) {
    HISTORY_STATE& h = hist();
    for (const ICE_PAIR& p : kIcePairs) {
        const bool lower = key == fourcc(p.lower);
        if (!lower && key != fourcc(p.upper)) continue;
        U32 low = lower ? value : fetchU32(fourcc(p.lower), 0);
        U32 up = lower ? fetchU32(fourcc(p.upper), 0) : value;
        bool rewritten = false;
        if (lower) {
            log_me("[%d]%s: %s degree low setting to %d\n", __LINE__, __func__, p.name, (int)value);
            // For the 15 degree row, a lower setting of 249 is kept, while 260 makes both limits
            // 250.
            if (value > p.lowCap) {
                low = up = p.lowCap + 1;
                writeU32(fourcc(p.lower), low);
                writeU32(fourcc(p.upper), up);
                rewritten = true;
            } else if (up < low) {
                up = low;
                writeU32(fourcc(p.upper), up);
                rewritten = true;
            }
        } else {
            log_me("[%d]%s: %s degree upper setting to %d\n", __LINE__, __func__, p.name, (int)value);
            // For the 15 degree row, an upper setting of 170 or less makes both limits 170.
            // Otherwise an upper setting of 180 with a lower limit of 200 pulls the lower one down
            // to 180.
            if (value <= p.upFloor) {
                low = up = p.upFloor;
                writeU32(fourcc(p.lower), low);
                writeU32(fourcc(p.upper), up);
                rewritten = true;
            } else if (low > up) {
                low = up;
                writeU32(fourcc(p.lower), low);
                rewritten = true;
            }
        }
        const U32 t = fetchU32(FCC("SSTS"), 0);
        // Transducer 27 counts only while interference rejection is off, since a rejection setting
        // brings its own band.
        const bool iceTransducer = (t >= 28 && t <= 31) || (t >= 33 && t <= 37) ||
                                   (t == 27 && h.eInterferenceRejection == IR_Setting_Off);
        // The band of a cone angle that is not selected is only stored; coneAngle copies it to the
        // high band when that angle is chosen.
        if (iceTransducer && h.eConeAngleSelection == p.cone) {
            writeU32(FCC("SCHL"), low);
            if (rewritten) writeU32(FCC("SCHU"), up);
        }
        return true;
    }
    return false;
}

void coneAngle(U32 value) {
    HISTORY_STATE& h = hist();
    // Spectrum_15 serves as the highest valid value here, so the check depends on the order of the
    // enum.
    if (value > Spectrum_15) {
        log_me("[%d]%s: cone angle %u out of range, using %u\n", __LINE__, __func__, value,
               (U32)Spectrum_15_21);
        value = Spectrum_15_21;
    }
    h.eConeAngleSelection = (ICE_CONE_ANGLE)value;
    log_me("[%d]%s: s_eConeAngleSelection = %d\n", __LINE__, __func__, (int)value);
    // With interference rejection active its fixed band stays in force. The new angle is
    // remembered and used once rejection is switched off.
    if (h.eInterferenceRejection == IR_Setting_Off) highBandFromPair(icePairOf(h.eConeAngleSelection));
}

// Each setting other than off replaces the cone's band with a fixed one; off brings back the band
// of the selected cone angle.
void interferenceRejection(U32 value) {
    // One row per setting, lower and upper limit. Setting 1 uses 210 to 240 and setting 6 uses 130
    // to 170; a further setting needs a further row.
    static const U32 bands[6][2] = {{210, 240}, {135, 175}, {220, 250}, {140, 180}, {215, 245}, {130, 170}};
    HISTORY_STATE& h = hist();
    // Has to come before the table lookup below, which is indexed with value - 1.
    if (value > IR_Setting6) {
        log_me("[%d]%s: interference rejection %u out of range, using off\n", __LINE__, __func__, value);
        value = IR_Setting_Off;
    }
    h.eInterferenceRejection = (INTERFERENCE_REJECTION)value;
    S_TRANSDUCER_vUpdateICEMenus(1, value == 0, value);
    log_me("[%d]%s: s_eInterferenceRejection = %d\n", __LINE__, __func__, (int)value);
    if (value == IR_Setting_Off) {
        highBandFromPair(icePairOf(h.eConeAngleSelection));
        return;
    }
    // The fixed bands go with chirp, so local chirp is switched on along with them.
    H_DATABASE_bUpdateValueBoolean(FCC("SCFE"), TRUE, P_NORMAL);
    setHighBand(bands[value - 1][0], bands[value - 1][1]);
}

// Works only in ice mode and in the three flasher views. A non-zero value switches zoom on at
// level 0; zero steps the level down and, from level 0, switches zoom off. Starting at level 2,
// zero gives level 1, then level 0, then off.
void flasherZoomKey(U32 value) {
    HISTORY_STATE& h = hist();
    const S32 view = (S32)h.CurrentView;
    if (!h.bFlasherICEOn || (view != 68 && view != 69 && view != SONAR_FLASHER_ICE_PRIORITY)) return;
    if (value) {
        // Already zoomed: the request is refused with the bad key click and the level stays.
        if (s_bFlasherZoomOn) {
            L_SEMA_Signal(SEMA_KEYCLICK_BAD);
            return;
        }
        s_bFlasherZoomOn = TRUE;
        s_zoomFlasherLevel = 0;
        return;
    }
    if (!s_bFlasherZoomOn) return;
    if (s_zoomFlasherLevel > 0) {
        s_zoomFlasherLevel = (U8)(s_zoomFlasherLevel - 1);
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    } else {
        s_bFlasherZoomOn = FALSE;
    }
}

// Matches "SCW0" to "SCW7" by building each key from its digit. The key counts as claimed even
// when the value is unchanged.
bool scwKey(FOURCHARID key, U32 value) {
    for (U32 i = 0; i < 8; i++) {
        const char k[5] = {'S', 'C', 'W', (char)('0' + i), 0};
        if (key != fourcc(k)) continue;
        if (value != s_au32Scw[i]) {
            T_N_HISTORY_vHandle2DCwOff(i, value);
            // Only switching an entry to 0 asks for a full update of window 0.
            if (value == 0) hist().SonarViewInfo.Window[0].bTriggerTotalScreenUpdate = TRUE;
        }
        return true;
    }
    return false;
}

}  // namespace

// Takes its inputs from the current settings and has no parameters, so a caller must store its new
// value before the call. Gamma is passed on as its low eight bits.
void T_N_HISTORY_vRecalculateStandardGrayScaleTable(void) {
    HISTORY_STATE& h = hist();
    S_GRAYSCALE_vRecalulateGrayScaleTable(&h.StandardBeamGrayScaleTable, s_u8FullScreenSensitivity200kHz,
                                          (U8)s_u32SonarGamma.load(), s_u8ContrastDL,
                                          h.SonarViewInfo.BottomView, s_u8BottomEdgeLevel, 0);
}

namespace {
// For "SSF1" each table of the set is rebuilt with its own index; for other frequencies only table
// 0 is, and the rest keep their content. flagsAll goes with the full set and flagsOne with the
// single table.
void imagingTables(GRAYSCALE_TABLE* tables, FOURCHARID freq, S32 sensitivity, U32 gamma, U32 contrast,
                   U8 flagsAll, U8 flagsOne) {
    if (freq == FCC("SSF1")) {
        // Shifts the sensitivity so that -10 becomes index 0 and 0 becomes index 10; anything
        // below -10 is held at index 0.
        const U8 index = sensitivity < -10 ? 0 : (U8)(sensitivity + 10);
        for (U32 i = 0; i < HISTORY_GRAYSCALE_TABLES; i++)
            S_GRAYSCALE_vRecalulateGrayScaleTable(&tables[i], index, (U8)gamma, (U8)contrast,
                                                  POST_PROCESS_SIDESCAN, (U8)i, flagsAll);
    } else {
        S_GRAYSCALE_vRecalulateGrayScaleTable(&tables[0], (U8)(sensitivity + 10), (U8)gamma, (U8)contrast,
                                              POST_PROCESS_SIDESCAN, 0, flagsOne);
    }
}
}  // namespace

BOOLEAN T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable(void) {
    HISTORY_STATE& h = hist();
    // The sensitivity is signed but kept in an unsigned field, so the cast brings back negative
    // values.
    imagingTables(h.SidescanGrayScaleTable, h.fcidSideScanFrequency, (S32)h.u32SideScanSensitivity,
                  h.u32SideScanGamma, h.u32SideScanContrast, 4, 3);
    return TRUE;
}

BOOLEAN T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable(void) {
    HISTORY_STATE& h = hist();
    // Unlike the side-looking tables, the gamma here comes from the atomic copy, which a contrast
    // change sets back to 10.
    imagingTables(h.NadrelImagingGrayScaleTable, h.fcidWKFrequency, (S32)h.u32WKSensitivity,
                  s_u32NadrelImagingGamma, h.u32WKContrast, 5, 2);
    return TRUE;
}

void T_N_HISTORY_vHandle2DCwOff(U32 u32Index, U32 u32Value) {
    // Indexes from 8 up are ignored, as the array has 8 entries.
    if (u32Index < 8) s_au32Scw[u32Index] = u32Value;
}

void T_N_HISTORY_vResetColourState(void) {
    s_u8FullScreenSensitivity200kHz = 10;
    s_u32SonarGamma = 20;
    s_u8ContrastDL = 10;
    s_u8BottomEdgeLevel = 140;
    s_s8RelativeGainSetting83kHz = 0;
    s_s8RelativeGainSetting50kHz = 0;
    db_s32SidebeamSensitivity = 0;
    s_u32VKGammaCorrection = 0;
    s_u32NadrelImagingGamma = 10;
    s_bFrequencyLabelOn = TRUE;
    // The first two entries start at 1, the other six at 0.
    for (U32 i = 0; i < 8; i++) s_au32Scw[i] = i < 2 ? 1 : 0;
    s_ChirpInfo = ChirpInfo{};
    s_bFlasherZoomOn = FALSE;
    s_zoomFlasherLevel = 0;
}

BOOLEAN T_N_HISTORY_bHandleColourData(const MESSAGE_NEW_DATA* pNotice) {
    HISTORY_STATE& h = hist();
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    const FOURCHARID key = pNotice->FourCharId;
    const U32 u = pNotice->dbValue.u32Val;
    const S32 s = pNotice->dbValue.s32Val;
    const BOOLEAN b = (u & 0xFF) != 0;

    // The groups are tried in this order and the first to claim the key ends the search, so at
    // most one of them acts on a notice.
    if (chirpLimit(key, pNotice->dbValue) || iceBand(key, u) || scwKey(key, u)) return TRUE;
    switch (key) {
        case FCC("SSS2"): {
            U32 sens = u;
            // In ice mode with the TVG view on, the sensitivity in use is 4 above the stored one:
            // a stored 10 works as 14. "STVG" applies the same offset.
            if (h.bSelectTvgView && h.bFlasherICEOn) sens += 4;
            s_u8FullScreenSensitivity200kHz = (U8)sens;
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            redrawAll();
            break;
        }
        case FCC("S2SG"):
            if (u == s_u32SonarGamma) break;
            s_u32SonarGamma = u;
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            redrawAll();
            break;
        case FCC("SSWF"):
            s_u8BottomEdgeLevel = (U8)u;
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            redrawAll();
            break;
        case FCC("SSBV"):
            if (u > POST_PROCESS_INVERSE)
                log_me("[%d]%s: bottom view %u out of range, using none\n", __LINE__, __func__, u);
            v.BottomView = u > POST_PROCESS_INVERSE ? POST_PROCESS_NONE : (POST_PROCESS_MODE)u;
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            redrawAll();
            break;
        case FCC("STVG"):
            h.bSelectTvgView = b;
            // Starts from the stored sensitivity and not from the copy in use, so repeated notices
            // do not add up: a stored 10 gives 14 each time.
            if (h.bFlasherICEOn && b) s_u8FullScreenSensitivity200kHz = (U8)(fetchU32(FCC("SSS2"), 10) + 4);
            amplitudeFor34();
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            redrawAll();
            break;
        case FCC("SA2D"):
            h.u32AmplitudeAdjust = u;
            redrawAll();
            break;
        case FCC("SSPL"):
            // The palette is read from "SPAL"; the value of this notice is not used.
            T_N_HISTORY_vSet2DColorTable(fetchU32(FCC("SPAL"), 1));
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            // Both column stores are filled with the background colour, so that nothing drawn from
            // them still shows the former palette.
            std::fill(&s_aColorColumnMain[0][0],
                      &s_aColorColumnMain[0][0] + STORED_BEAMS * HISTORY_COLUMN_MAX, h.BackGroundColor);
            std::fill(&s_aColorColumnZoom[0][0],
                      &s_aColorColumnZoom[0][0] + STORED_BEAMS * HISTORY_COLUMN_MAX, h.BackGroundColor);
            redrawAll();
            break;
        case FCC("SSS8"):
            s_s8RelativeGainSetting83kHz = clampS8(s);
            // The setting is remembered in any case, but moves the gain only if the low-frequency
            // beam runs above 83000 Hz. "SSS5" needs 50000 Hz or less, so the two cannot both
            // drive the gain at one frequency.
            if (S_TRANSDUCER_u32LFBeamFrequencyHertz() > 83000) {
                setLFBeamRelativeGain(s_s8RelativeGainSetting83kHz);
                redrawAll();
            }
            break;
        case FCC("SSS5"):
            s_s8RelativeGainSetting50kHz = clampS8(s);
            if (S_TRANSDUCER_u32LFBeamFrequencyHertz() <= 50000) {
                setLFBeamRelativeGain(s_s8RelativeGainSetting50kHz);
                redrawAll();
            }
            break;
        case FCC("SSS4"):
            db_s32SidebeamSensitivity = s;
            bUpdate455kHzGain();
            // No redraw is needed while the transducer in use is not the selected one.
            if (S_TRANSDUCER_u8CurrentTransducer() == s_db_TransducerSelect.load()) redrawAll();
            break;
        case FCC("CPTS"):
        case FCC("CPFL"):
        case FCC("CPF2"):
        case FCC("CPFS"):
            // These keys carry nothing that is stored here; a notice only causes the three tables
            // to be computed again.
            T_N_HISTORY_vRecalculateStandardGrayScaleTable();
            T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable();
            T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("SSSC"):
        case FCC("SSSS"):
        case FCC("SSGC"):
            // The keys share their follow-up, so each line picks out the one field its key
            // changes.
            if (key == FCC("SSSC")) h.u32SideScanColor = checkedPalette("SSSC", u);
            if (key == FCC("SSSS")) h.u32SideScanSensitivity = (U32)s;
            if (key == FCC("SSGC")) s_u32VKGammaCorrection = u;
            latrelPalette();
            T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("SDSN"):
            if (u == h.u32WKContrast) break;
            h.u32WKContrast = u;
            // A new contrast puts gamma back to 10, both in the copy and in "SDSG". This must
            // precede the table rebuild below, which uses that gamma.
            if (s_u32NadrelImagingGamma != 10) {
                s_u32NadrelImagingGamma = 10;
                writeU32(FCC("SDSG"), 10);
            }
            nadrelPalette();
            h.WkZoomWin.bForceUpdate = TRUE;
            T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("SDSC"):
        case FCC("SDSS"):
        case FCC("SDSL"):
        case FCC("SDGC"):
            if (key == FCC("SDSC")) h.u32WKColor = checkedPalette("SDSC", u);
            if (key == FCC("SDSS")) h.u32WKSensitivity = (U32)s;
            if (key == FCC("SDSL")) h.u32NadrelImagingFilter = u;
            if (key == FCC("SDGC")) h.u32WKGammaCorrection = u;
            nadrelPalette();
            // Of these four keys only the palette and the filter force the zoom window to update.
            if (key == FCC("SDSC") || key == FCC("SDSL")) h.WkZoomWin.bForceUpdate = TRUE;
            T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("SWKF"):
            // A frequency the model has no beam for is dropped: the former one stays in use, and
            // the key still counts as claimed.
            if (!frequencySupported(u)) break;
            h.fcidWKFrequency = u;
            nadrelPalette();
            T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("SVKF"):
            if (!frequencySupported(u)) break;
            T_N_HISTORY_vSetWKBeamBlend();
            h.fcidSideScanFrequency = u;
            // Reads the frequency stored on the line above to choose the amplitude, so the two
            // cannot be swapped.
            amplitudeFor34();
            latrelPalette();
            T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable();
            redrawAll();
            break;
        case FCC("CICZ"):
            flasherZoomKey(u);
            break;
        case FCC("SCFB"):
            s_bFrequencyLabelOn = b;
            // Hiding the frequency label also switches "CCLO" off; showing it again does not
            // switch it back on.
            if (!b) H_DATABASE_bUpdateValueBoolean(FCC("CCLO"), FALSE, P_NORMAL);
            break;
        case FCC("SCFE"):
        case FCC("YCFE"):
            chirp2D(key, b);
            break;
        case FCC("SCFT"):
            // Recorded even with chirp off, because chirp2D derives the beam from it when chirp is
            // switched off.
            s_ChirpInfo.u32ChirpType = u;
            if (!s_ChirpInfo.bLocalChirpOn) break;
            writeU32(FCC("SCMS"), u);
            // Set here and not left to the "SSSV" notice, so the window setup and ping mode choice
            // below run with the new beam in place.
            h.beamSelect = beamForChirpType(u);
            writeU32(FCC("SSSV"), h.beamSelect);
            vSetupSonarWindows();
            vSelectPingMode();
            break;
        case FCC("SCIE"):
        case FCC("YCIE"):
        case FCC("SCJE"):
        case FCC("YCJE"):
            chirpImaging(key, b);
            break;
        case FCC("SSCS"):
            // Resets for the transducer in use; the value of the notice does not matter.
            T_N_HISTORY_vResetChirpFrequencies(s_u32LocalTransducer);
            break;
        case FCC("SICA"):
            coneAngle(u);
            break;
        case FCC("SICR"):
            interferenceRejection(u);
            break;
        default:
            // Tells T_N_HISTORY_vHandleNewData to look for the key in its own switch.
            return FALSE;
    }
    return TRUE;
}

// The process task's settings: seeding, subscriptions and the change notices.
#include <cstdio>

#include "runtime/error.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "sonar/s_bottomtype.h"
#include "sonar/s_depth.h"
#include "sonar/s_filter.h"
#include "sonar/s_transducer.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_process_internal.h"
#include "storage/t_mmc.h"
#include "storage/t_mmc_files.h"
#include "texts/u_text_info.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_startup.h"

namespace {

// Keeps g_sProcess in step with the settings database. T_N_PROCESS_vRegisterDatabaseItems sets
// start values, seeds defaults and subscribes the process mailbox; vHandleNewData then applies one
// change notice at a time and forwards some to the filter, gain and recording code. Both publish
// the depth-choice snapshot, except for codes the handler does not know. Some fields are read back
// at registration, others keep their start value until their first notice.
constexpr MBOX kMbox = M_PROCESS;

void subscribe(const char (&k)[5], BOOLEAN bUpdated = FALSE) {
    H_DATABASE_bRegisterForDataWithConditions(FCC(k), kMbox, TRUE, FALSE, bUpdated);
}

void seed(const char (&k)[5], DB_DATA_TYPE v, U32 p, DATA_TYPE type = D_UNKNOWN, DB_TEXT text = nullptr) {
    H_DATABASE_bUpdateEverything(FCC(k), v, p, type, text, DB_NO_TIMEOUT);
}

U32 readU32(const char (&k)[5], U32 fallback) {
    U32 v = fallback;
    return H_DATABASE_bFetchU32(FCC(k), &v) ? v : fallback;
}

// Folds the menu steps into two strengths: 25 and 50 give 25, 75 and 100 give 75. Another menu
// value gives 0, yet vFilterSonarData still runs its two-of-two filter as long as the menu itself
// is not 0.
U32 noiseFilterValue(U32 menu) {
    if (menu == 25 || menu == 50) return 25;
    if (menu == 75 || menu == 100) return 75;
    return 0;
}

}  // namespace

void T_N_PROCESS_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults) {
    PROCESS_STATE& s = g_sProcess;
    const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;

    s.s_u32PlaybackMode = readU32("CPSP", s.s_u32PlaybackMode);
    subscribe("CSRE");
    subscribe("CCST");

    seed("SSDA", DB_dbFromFloat(0.0f), p, D_DEPTH, Sonar_Depth_Alarm);
    subscribe("SSDA");

    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    s.s_bIceModeOn = ice ? TRUE : FALSE;
    S_TVG_vSetIceMode(s.s_bIceModeOn);
    // The minimum filter follows ice mode. vHandleNewData has no case for SICE, so both are set
    // here and not by a notice.
    s.bMinFilter = s.s_bIceModeOn;

    seed("SSCL", DB_dbFromU32(5), p);
    s.s_u32Selected2DTransducer = readU32("SSTS", s.s_u32Selected2DTransducer);
    subscribe("SSTS");
    s.s_u32SystemState = readU32("CCST", s.s_u32SystemState);

    seed("SSNF", DB_dbFromU32(25), p);
    subscribe("SSNF");
    // Read back after the seed, so that menu and derived value agree before any notice arrives.
    s.s_u32NoiseFilterMenu = readU32("SSNF", 25);
    s.s_u32NoiseFilterValue = noiseFilterValue(s.s_u32NoiseFilterMenu);
    S_DEPTH_vSetEnergyCriteriaFlag(TRUE);

    seed("SDPO", DB_dbFromFloat(0.0f), p, D_DEPTH, Sonar_Depth_Offset);
    seed("SSZC", DB_dbFromU32(0), p);
    // Not read back here: a stored water type reaches the field through the SSWA notice.
    s.db_u32WaterType = WATER_FRESH;
    seed("SSWA", DB_dbFromU32(WATER_FRESH), p, D_UNKNOWN, Water_Type);
    subscribe("SSWA");
    // The beam width belongs to the sonar menus; only its default is ours.
    seed("SDBW", DB_dbFromU32(2), p);
    subscribe("SDBW");
    s.db_u32FishSensitivity = 5;
    seed("SSFS", DB_dbFromU32(5), p, D_UNKNOWN, Sonar_Pescal_Sensitivity);
    subscribe("SSFS");
    // These defaults stand twice, in the fields and in the seeds below. Change both together, or
    // the field differs from the seeded default until a notice arrives.
    s.u8PescalCutOffThreshold83kHz = 100;
    s.u8PescalCutOffThreshold50kHz = 80;
    s.u8PescalCutOffThreshold200kHz = 160;
    s.u8PescalCutOffThreshold455kHz = 255;
    seed("SSN8", DB_dbFromU32(100), p);
    subscribe("SSN8");
    seed("SSN5", DB_dbFromU32(80), p);
    subscribe("SSN5");
    seed("SSN2", DB_dbFromU32(160), p);
    subscribe("SSN2");
    seed("SSN4", DB_dbFromU32(255), p);
    subscribe("SSN4");

    seed("CSRB", DB_dbFromU32(255), P_UNOWNED);
    H_DATABASE_bUpdateEverythingU32(FCC("BDEP"), FCC("IDEP"), P_NORMAL, D_FCID, Info_Title_Depth,
                                    DB_NO_TIMEOUT);
    seed("SSDB", DB_dbFromS32(1637), p, D_SIGNED32);
    seed("SSSD", DB_dbFromFloat((float)dConvertToInternal(1.0, D_DEPTH, U_FEET)), p, D_DEPTH);
    seed("SSMB", DB_dbFromS32(3), p, D_SIGNED32);
    // A TRUE result is taken to mean that the mailbox entry already had an owner, which leads to
    // an error and a reset.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TSNR"), M_PROCESS, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error("t_n_process.c", __LINE__, "Somebody else registered the Process Task Mailbox");
        U_RESET_vReset(FALSE, FALSE);
    }
    subscribe("SSEN");

    s.s_bSelectTvgView = TRUE;
    seed("STVG", DB_dbFromU32(TRUE), p);
    subscribe("STVG");
    BOOLEAN tvg = TRUE;
    if (H_DATABASE_bFetchBoolean(FCC("STVG"), &tvg)) s.s_bSelectTvgView = tvg ? TRUE : FALSE;
    // This has to come after the fetch, which would otherwise overwrite it, and before the mode is
    // handed on. The STVG entry itself is untouched, so a later notice still sets the flag from
    // its own value.
    if (!MODEL_bIceModel() && readU32("CCST", s.s_u32SystemState) == STATE_POINT_OF_SALE)
        s.s_bSelectTvgView = FALSE;
    S_TVG_TvgRawSonarSet2DMode(s.s_bSelectTvgView);

    s.s_s32SelectImagingTvgView = 0;
    seed("SISF", DB_dbFromS32(0), p, D_SIGNED32);
    subscribe("SISF");
    H_DATABASE_bFetchS32(FCC("SISF"), &s.s_s32SelectImagingTvgView);
    S_TVG_TvgRawSonarSetImagingMode(FALSE);

    s.s_bExpAverageSelect = TRUE;
    seed("SEAS", DB_dbFromU32(TRUE), p);
    seed("SEAF", DB_dbFromU32(3), p);
    S_FILTER_vInitExponentialAverageData();
    subscribe("SEAS");
    subscribe("SEAF");

    subscribe("SITM");
    subscribe("SJIG");
    seed("SJIG", DB_dbFromU32(FALSE), p);
    BOOLEAN jig = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("SJIG"), &jig)) s.s_bJiggingModeOn = jig ? TRUE : FALSE;
    seed("SDDS", DB_dbFromU32(1), p);
    s.s_u32DigitalDepthSource = readU32("SDDS", 1);
    subscribe("SDDS");
    subscribe("SSSV");
    subscribe("SWKF");
    subscribe("SSLD");

    s.s_ChirpInfo.bSourceChirpOn = FALSE;
    s.s_ChirpInfo.u32ChirpType = 10;
    subscribe("SCFE");
    subscribe("SCFT");
    subscribe("CVEW");

    subscribe("SACG", TRUE);
    S32 gain = 0;
    H_DATABASE_bFetchS32(FCC("SACG"), &gain);
    s.s_s32BTGain = gain;
    SetBTGain(gain);

    T_N_PROCESS_vPublishDepthChoice();
    // Stays last: the values go out for the items registered by then, so a subscription added
    // below this would miss them.
    H_DATABASE_vSendMailboxAllRegisteredItems(kMbox);
}

// Starts the low-frequency streak at 6, just past the limit of 5 in selectBest, so its rule can
// match on the next ping instead of after six deep readings. It lasts only while that beam reads
// beyond 150, since anything else resets the count to 0.
static void vSelectLowFrequencyAlone(void) {
    BeamDepthHistory.u32HFBeamValidCnt = 0;
    BeamDepthHistory.u32LFBeamValidCnt = 6;
}

// Rejects a frequency whose support bit is clear and keeps the previous choice: SSF3 needs 0x1000,
// SSF5 needs 0x800. Other codes are stored unchecked.
static void vHandleWKFreq(FOURCHARID value) {
    PROCESS_STATE& s = g_sProcess;
    if (value == FCC("SSF3") && !(s.s_u32SupportedBeams & 0x1000)) {
        log_me("[%d]%s: 262 kHz is not supported", __LINE__, "vHandleNewData");
        return;
    }
    if (value == FCC("SSF5") && !(s.s_u32SupportedBeams & 0x800)) {
        log_me("[%d]%s: 800 kHz is not supported", __LINE__, "vHandleNewData");
        return;
    }
    s.s_fcidWKFreq = value;
    log_me("[%d]%s: down-looking frequency 0x%08X", __LINE__, "vHandleNewData", (unsigned)value);
}

void vHandleNewData(MESSAGE_NEW_DATA* m) {
    PROCESS_STATE& s = g_sProcess;
    const U32 v = m->dbValue.u32Val;
    // Flags use the low byte alone, so 0x100 reads as FALSE here but as nonzero in v.
    const BOOLEAN b = (m->dbValue.u32Val & 0xFF) ? TRUE : FALSE;
    switch (m->FourCharId) {
        case FCC("SACG"):
            s.s_s32BTGain = m->dbValue.s32Val;
            SetBTGain(s.s_s32BTGain);
            break;
        case FCC("SJIG"):
            s.s_bJiggingModeOn = b;
            log_me("[%d]%s: s_bJiggingModeOn = %d\n", __LINE__, "vHandleNewData", (int)b);
            break;
        case FCC("STVG"):
            s.s_bSelectTvgView = b;
            S_TVG_TvgRawSonarSet2DMode(b);
            break;
        case FCC("ELPM"):
            s.s_u32SonarLocalElementSelect = v;
            break;
        case FCC("SITM"):
            s.s_bTerrainMode = b;
            break;
        case FCC("SSEN"):
            if (v) {
                s.s_bSonarEnabled = TRUE;
            } else {
                s.s_bSonarEnabled = FALSE;
                // Removes the last depth, so that it does not linger after the sonar is switched
                // off.
                H_DATABASE_vDeleteEntry(FCC("IDEP"));
            }
            break;
        case FCC("SEAS"):
            s.s_bExpAverageSelect = b;
            if (b) S_FILTER_vInitExponentialAverageData();
            break;
        case FCC("SDDS"):
            s.s_u32DigitalDepthSource = v;
            S_TRANSDUCER_vCrossCheckWKPingsSource(v);
            break;
        case FCC("SSFS"):
            s.db_u32FishSensitivity = v;
            break;
        case FCC("SSTS"):
            s.s_u32Selected2DTransducer = v;
            break;
        case FCC("SCFT"):
            // The selected beam comes from SCFT while the chirp source is on and from SSSV while
            // it is off, so an SCFT notice that arrives before SCFE has turned chirp on is
            // dropped.
            if (s.s_ChirpInfo.bSourceChirpOn) {
                s.s_BeamSelected = (BEAM)v;
                if (v == 11 || v == 12) vSelectLowFrequencyAlone();
            }
            break;
        case FCC("SSSV"):
            if (s.s_ChirpInfo.bSourceChirpOn) {
                vHandleWKFreq(v);
            } else {
                s.s_BeamSelected = (BEAM)v;
                if (v == 0) vSelectLowFrequencyAlone();
            }
            break;
        case FCC("CCST"):
            s.s_u32SystemState = v;
            if (v == STATE_PLAYBACK) s.s_bPrepareForPlayback = TRUE;
            break;
        case FCC("CVEW"):
            s.s_CurrentView = v;
            break;
        case FCC("SSN2"):
            s.u8PescalCutOffThreshold200kHz = (U8)v;
            break;
        case FCC("SSN4"):
            s.u8PescalCutOffThreshold455kHz = (U8)v;
            break;
        case FCC("SSN5"):
            s.u8PescalCutOffThreshold50kHz = (U8)v;
            break;
        case FCC("SSN8"):
            s.u8PescalCutOffThreshold83kHz = (U8)v;
            break;
        case FCC("SSDA"):
            s.db_fDepthAlarm = m->dbValue.fVal;
            break;
        case FCC("SSWA"):
            s.db_u32WaterType = (WATER_TYPE)v;
            break;
        case FCC("SSLD"):
            s.s_fLowerDepth = m->dbValue.fVal;
            break;
        case FCC("SCFE"):
            s.s_ChirpInfo.bSourceChirpOn = b;
            break;
        case FCC("CSRE"):
            if (v) {
                // A repeated start must not open the files again.
                if (s.s_bRecordSonarActive) break;
                if (T_MMC_bOpenSonarMMCFiles()) {
                    s.s_bRecordSonarActive = TRUE;
                } else {
                    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                    // Message and database both go back to 0. A notice for that 0 finds recording
                    // inactive and closes nothing.
                    m->dbValue = DB_dbFromU32(0);
                    H_DATABASE_bUpdateValueU32(FCC("CSRE"), 0, P_NORMAL);
                    T_MMC_vDrawErrorMessage();
                }
            } else if (s.s_bRecordSonarActive) {
                T_MMC_vCloseSonarMMCFiles(FALSE);
                s.s_bRecordSonarActive = FALSE;
            }
            break;
        case FCC("SEAF"):
            s.s_u32ExpAverageFactor = v;
            break;
        case FCC("SWKF"):
            vHandleWKFreq(v);
            break;
        case FCC("SSNF"):
            s.s_u32NoiseFilterMenu = v;
            // Menu and value have to change together: the filter tests both, while the cutoff is
            // built from the value.
            s.s_u32NoiseFilterValue = noiseFilterValue(v);
            break;
        case FCC("SISF"):
            s.s_s32SelectImagingTvgView = m->dbValue.s32Val;
            break;
        default:
            return;
    }
    // Water type, lower depth, beam, view and the preset streak all feed the view task's choice;
    // publishing after each handled notice keeps it from lagging until the next ping.
    T_N_PROCESS_vPublishDepthChoice();
}

#pragma once
// The ping task ("TPNG", mailbox 8): builds the descriptor pool, follows the system state and the
// sonar settings, and once per free descriptor runs the ping path of the selected transducer: one
// transmit set to the coprocessor (sent only when something that shapes it changed, and only at a
// set boundary), one reply read, one descriptor handed to the process task. In simulation the
// samples come from the simulator instead.
//
// Everything here runs on the ping task unless a comment says otherwise.

#include "runtime/ping_descriptor.h"
#include "runtime/system_state.h"
#include "runtime/types.h"
#include "sonar/s_coproc.h"

// The task body; returns only when the task ends.
void T_N_PING_vMain(void);

// Whether a transducer was found, asked of the start-up task, which hands its query down at its
// start (any task). Until then the ping side counts one as found, as the start-up task does before
// its check.
void T_N_PING_vSetTransducerDetectedQuery(BOOLEAN (*pfnQuery)(void));
// Hands down what playback, on the view task, asks of the sonar (the frequency menus) and the factory
// test's ping on the coprocessor. Main calls it before any task starts.
void T_N_PING_vRegisterHooks(void);

// Whether the system state (and for playback the playback mode) allows live pinging.
BOOLEAN bShouldSystemPing(void);
// Applies a new system state to the ping side; caller holds mutex 100 (RES_SONAR_SHARE).
void vUpdateSystemState(SYSTEM_STATE eNewSystemState);

// Seeds and subscribes the ping settings (priority 15; 2 when forcing factory defaults) and ends
// by publishing "TPNG" and asking for a notice of every subscribed key.
void T_N_PING_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// Applies one change notice.
void vHandleNewData(const struct MESSAGE_NEW_DATA* pNotice);

// The imaging ping paths: one cycle each; the descriptor taken is mailed or back in the pool.
void vPerformSideScanPing(void);
void vPerformWKPing(void);
void vPerformZavnImagingPing(void);
// Fills beam, frequency, sample period, sample count, cycles, power and transducer from an echo.
void vConvertSideScanTxSequenceToPingDescriptor(const TX_SEQUENCE* pTxSequence, PING_DESCRIPTOR* pPing);

// --- Chirp bands and receiver bandwidth ---

struct ImagingInfo {
    U32 u32Imaging262kHzLowLimit;
    U32 u32Imaging262kHzUpperLimit;
    U32 u32Imaging455kHzLowLimit;
    U32 u32Imaging455kHzUpperLimit;
    U32 u32Imaging800kHzLowLimit;
    U32 u32Imaging800kHzUpperLimit;
    U32 u32Imaging1200kHzLowLimit;
    U32 u32Imaging1200kHzUpperLimit;
    BOOLEAN bLocalChirpOn;
    BOOLEAN bSourceChirpOn;
};

// Frequencies in kHz.
struct ChirpInfo {
    U32 u32ChirpType;
    U32 u32LowFreqLowLimit;
    U32 u32LowFreqUpperLimit;
    U32 u32MedFreqLowLimit;
    U32 u32MedFreqUpperLimit;
    U32 u32HighFreqLowLimit;
    U32 u32HighFreqUpperLimit;
    U32 u32High455FreqLowLimit;
    U32 u32High455FreqUpperLimit;
    U32 u32ChirpGain;
    BOOLEAN bLocalChirpOn;
    BOOLEAN bSourceChirpOn;
    ImagingInfo ImagingWK;
    ImagingInfo ImagingVK;
    ImagingInfo Imaging360;
};

enum INTERFERENCE_REJECTION : U32 {
    IR_Setting_Off = 0,
    IR_Setting1,
    IR_Setting2,
    IR_Setting3,
    IR_Setting4,
    IR_Setting5,
    IR_Setting6
};
enum ICE_CONE_ANGLE : U32 { Spectrum_15_21 = 0, Spectrum_21 = 1, Spectrum_15 = 2 };

// The chirp record the change notices keep (ping task only).
ChirpInfo* T_N_PING_pChirpSettings(void);
// In: the plain high and low frequencies in both start and end; out: the chirp bands when 2D
// chirp is on (transducers 19 and 20 get the low pair for both, chirp on or off).
void T_N_PING_vSetChirpSettings(U32* pu32StartHigh, U32* pu32EndHigh, U32* pu32StartLow, U32* pu32EndLow);
// The high band the selected transducer allows, kHz; 0 when none is known. Any task may call.
U32 T_N_PING_u32GetChirpHighFreqLowerLimit(void);
U32 T_N_PING_u32GetChirpHighFreqUpperLimit(void);
// The value clamped to the selected transducer's range for that chirp key. Any task may call.
U32 T_N_PING_u32ModifyLimits(FOURCHARID fcid, U32 u32CurrentVal);
// Whether the last T_N_PING_vSetChirpSettings saw a single-channel transducer.
BOOLEAN T_N_PING_bSingleChannelPing(void);
// Receiver bandwidth codes 1 to 3.
U8 u8FetchBandwidth(BEAM beam);
U8 u8FetchWKBandwidth(BEAM beam, U32 u32Frequency);

// --- Depth to ping and the ping list ---

// The depth to ping in metres; writes the depth to listen.
float fLocalFindDepthToPing(float* pfDepthToListen);
// Narrows both depths to the displayed range where jigging or ice mode ask for it.
void T_N_PING_vModifyPingDepth(float* pfDepthToPing, float* pfDepthToListen);
// TRUE when a range setting counts as automatic in those units. Any task may call.
BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, U32 DepthUnits);
// Ping list, changed by the history task and read by the ping paths, all under mutex 29
// (RES_PINGLIST), which these calls take themselves.
BOOLEAN T_N_PING_bAddBeamToPingList(BEAM Beam, BOOLEAN bFromNetwork);
void T_N_PING_vClearPingList(BOOLEAN bFromNetwork);
// Whether a 2D beam takes part in pinging. Any task may call.
BOOLEAN T_N_PING_bIsBeamUsed(BEAM Beam, U32 u32CurrentView, float fDepthToPing);

// --- Playback hand-over (shared with the playback reader; each a single word) ---

U32 T_N_PING_u32GetPlaybackMode(void);
// A seek was asked for; the playback reader clears it once done.
BOOLEAN T_N_PING_bGetNeedSeekPing(void);
void T_N_PING_vClearNeedSeekPing(void);

#pragma once
// The history task's reactions to the keys that turn samples into colours (sensitivity,
// contrast, gamma, palettes, low-frequency balance, imaging frequency) and to the chirp keys.
// History task only, with RES_S_INFO held; the copies the renderers read are atomic.

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/types.h"
#include "sonar/t_n_ping.h"

// TRUE when the key belongs here and was handled.
BOOLEAN T_N_HISTORY_bHandleColourData(const MESSAGE_NEW_DATA* pNotice);

// The standard-beam colour table from the 2D sensitivity, gamma, contrast, bottom view and
// white-line level.
void T_N_HISTORY_vRecalculateStandardGrayScaleTable(void);
// The side-looking / down-looking imaging tables: all 75 at 1200 kHz ("SSF1"), else table 0.
BOOLEAN T_N_HISTORY_bCalculateLatrelImagingGrayScaleTable(void);
BOOLEAN T_N_HISTORY_bCalculateNadrelImagingGrayScaleTable(void);
// Stores a downrigger-weight switch "SCW0".."SCW7" (u32Index 0-7).
void T_N_HISTORY_vHandle2DCwOff(U32 u32Index, U32 u32Value);
// Puts every copy below back to its start value (tests).
void T_N_HISTORY_vResetColourState(void);

extern std::atomic<U8> s_u8FullScreenSensitivity200kHz;  // "SSS2"
extern std::atomic<U32> s_u32SonarGamma;                 // "S2SG"
extern std::atomic<U8> s_u8ContrastDL;
extern std::atomic<U8> s_u8BottomEdgeLevel;  // "SSWF"
extern std::atomic<S8> s_s8RelativeGainSetting83kHz;
extern std::atomic<S8> s_s8RelativeGainSetting50kHz;
extern std::atomic<S32> db_s32SidebeamSensitivity;  // "SSS4"
extern std::atomic<U32> s_u32VKGammaCorrection;     // "SSGC"
extern std::atomic<U32> s_u32NadrelImagingGamma;    // "SDSG"
extern std::atomic<BOOLEAN> s_bFrequencyLabelOn;    // "SCFB"
extern std::atomic<U32> s_au32Scw[8];               // "SCW0".."SCW7"
// The history's copy of the chirp settings (history task only).
extern ChirpInfo s_ChirpInfo;

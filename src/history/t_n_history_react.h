#pragma once
// The history task's reactions to changed settings keys: views and window layout, depth ranges
// and zoom, transducer, beams, system state, ice mode and accessories. The handler runs in the
// history task with RES_S_INFO (mutex 28) held; the copies below are read by the renderers in
// the view task, hence atomic.

#include <atomic>

#include "history/t_n_history_flasher.h"
#include "runtime/h_database.h"
#include "runtime/message.h"
#include "runtime/types.h"

// One CMD_ID_NEW_DATA (a MESSAGE_NEW_DATA); keys without a reaction are ignored. The caller
// holds RES_S_INFO.
void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE* pMsg);
// The last "SSEN" (sonar enabled) the task saw; TRUE until one arrives.
BOOLEAN T_N_HISTORY_bSonarEnabled(void);
// bAnyDataBoxOn from "SC50".."SC54" when "INIP" is set, else "SIS1".."SIS5": any non-zero box.
void T_N_HISTORY_vCheckDataBoxes(void);
// Puts every copy below back to its start value (tests).
void T_N_HISTORY_vResetReactState(void);

extern std::atomic<BOOLEAN> db_SonarEnabled;
extern std::atomic<U32> s_u32UnZoomedWidth;                      // "SSZW"
extern std::atomic<U32> db_u32ComboViewSonarWindowHeight;        // "CSCH"
extern std::atomic<U32> db_u32ComboViewSonarWindowWidth;         // "CSCW"
extern std::atomic<float> s_fRtsWidthMultiplier;                 // "SSRT"
extern std::atomic<float> s_fZoomViewRtsWidthMultiplier;         // "SZRT"
extern std::atomic<U32> s_u32SonarFlasherZoomRtsWidth;           // "SFRW"
extern std::atomic<float> s_fFlasherZoomViewRtsWidthMultiplier;  // "SFRT"
extern std::atomic<BOOLEAN> s_bTemperatureOverlay;               // "SSTO"
extern std::atomic<U32> s_FishAlarmSize;                         // "SSFA"
extern std::atomic<S32> s_s32ZoomBias;                           // "SSZB"
extern std::atomic<float> fCurrentPingDepthMetres;               // "CSPD"
extern std::atomic<U32> s_eShortDistanceUnit;                    // from "SUDS"
extern std::atomic<U32> s_u32MaxWK;                              // "SZWK"
extern std::atomic<U32> s_u32OldLang;                            // "SLNG"
extern std::atomic<BOOLEAN> s_bWkEnhanceModeNeedsInit;
extern std::atomic<BOOLEAN> s_bSweepEnhanceModeNeedsInit;
extern std::atomic<U32> s_u32TorvaneConnected;  // "IPUF"
extern std::atomic<U32> s_u32DovrigConnected;   // "SOFC"
extern std::atomic<U32> s_u32VtConnected;       // "OFBT"

// Transducer selection state (history task only).
extern U32 s_u32LocalTransducer;
extern U32 s_u32SSTSUpdateTransducer;  // 0 until the first "SSTS" notice
extern U32 s_u32Zavn360Mode;           // "SSPM"
extern BOOLEAN s_bTransducerChanged;
extern BOOLEAN s_bIceModeChanged;
extern BOOLEAN s_bLocalTransducerChange;
extern BOOLEAN s_bTransducerWarning;

#pragma once
// The sonar display's settings keys: the history task seeds each with its default, subscribes its
// mailbox (31) to the keys it follows, keeps copies of a few and publishes "TSMG". The reactions
// to later changes are the history task's change handling.

#include "runtime/types.h"
#include "sonar/t_n_ping.h"

// Copies of settings the history task keeps besides those in g_sHistory. Written by the history
// task under RES_S_INFO (mutex 28); other tasks read them under the same mutex.
struct HISTORY_SETTING_COPIES {
    BOOLEAN bSuperUserMenuSetting;             // "SMSU"
    BOOLEAN bTransducerChanged;                // a factory reset rewrote the transducer keys
    U32 au32Scw[8];                            // "SCW0" to "SCW7", downrigger weights
    BOOLEAN bTemperatureOverlay;               // "SSTO", off in ice mode
    U8 u8FullScreenSensitivity200kHz;          // "SSS2"
    U8 u8ContrastDL;                           // "SDLC"
    U32 u32SonarGamma;                         // "S2SG"
    U32 u32NadrelImagingGamma;                 // "SDSG"
    S32 s32ZoomBias;                           // "SSZB"
    U8 u8BottomEdgeLevel;                      // "SSWF"
    U32 u32FlasherRTS;                         // "SSRF"
    U32 u32SonarFlasherZoomRtsWidth;           // "SFRW"
    float fFlasherZoomViewRtsWidthMultiplier;  // "SFRT"
    float fRtsWidthMultiplier;                 // "SSRT"
    U32 u32SonarZoomRtsWidth;                  // "SZRW"
    float fZoomViewRtsWidthMultiplier;         // "SZRT"
    U32 u32ComboViewSonarWindowHeight;         // "CSCH"
    U32 u32ComboViewSonarWindowWidth;          // "CSCW"
    U32 u32Zavn360Mode;                        // "SSPM", rotating-sonar mode
    U32 u32LocalTransducer;                    // the transducer selection this unit pings
    float fCurrentPingDepthMetres;             // "CSPD"
    U32 u32UnZoomedWidth;                      // "SSZW"
    U32 u32SystemState;                        // "CCST"
    U32 u32OldLang;                            // "SLNG"
    BOOLEAN bFrequencyLabelOn;                 // "SCFB"
    BOOLEAN bImagingWKChirpable;               // "SCIC"
    BOOLEAN bImagingVKChirpable;               // "SCJC"
    ChirpInfo sChirpInfo;                      // chirp switches "SCFE", "SCIE", "SCJE"
    U32 u32MaxWK;                              // "SZWK"
    U32 u32SideScanGammaCorrection;            // "SSGC"
    U32 u32Zavn360GammaCorrection;             // "SMGC"
};
extern HISTORY_SETTING_COPIES g_sHistorySettings;

// Seeds the sonar display keys at P_DEFAULT_SETTING (stored and user values stay) or, with
// bForceFactoryDefaults, at P_NORMAL; subscribes mailbox 31, publishes "TSMG" and has every
// subscribed key's value mailed to mailbox 31. History task only: waits until "CCST" exists and
// sleeps 2 s while the transducer selection settles.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);

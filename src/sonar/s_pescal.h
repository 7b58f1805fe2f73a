#pragma once
// Fish detection: fish-like echoes of a ping sorted into three sizes, per-column fish lists in a
// ring that scrolls with the sonar history, links between the same fish in successive columns
// (so a fish track shows one symbol), the fish alarm and the drawing of the fish symbols.
// Mutex RES_PESCAL guards the potential-target list, every fish list handed to the locking
// calls and the history ring.

#include "graphics/g_types.h"
#include "runtime/types.h"
#include "runtime/u_convert.h"
#include "sonar/s_depth.h"
#include "sonar/s_tsu.h"
#include "sonar/t_n_process.h"

constexpr U32 FISH_HISTORY_COLUMNS = 820;
constexpr U32 FISH_PER_LIST = 6;
constexpr U32 FISH_POTENTIAL_TARGETS = 12;

enum FISH_SIZE : U8 { FISH_SIZE_SMALL = 0, FISH_SIZE_MEDIUM = 1, FISH_SIZE_LARGE = 2 };

enum WATER_TYPE : U8 { WATER_FRESH = 0, WATER_SALT_DEEP = 1, WATER_SALT_SHALLOW = 2 };

enum FISH_SIZE_ALARM : U8 {
    FISH_SIZE_ALARM_OFF = 0,
    FISH_SIZE_ALARM_SML = 1,
    FISH_SIZE_ALARM_ML = 2,
    FISH_SIZE_ALARM_L = 3,
};

// One list per history column.
struct FISH_TARGET_HISTORY {
    U16 u16IndexToMostRecentTargets;  // 0..819
    FISH_TARGET_LIST Items[FISH_HISTORY_COLUMNS];
};

// The result of one extraction.
struct POTENTIAL_FISH_TARGET_LIST {
    U8 u8NumberOfTargets;
    FISH_TARGET target[FISH_POTENTIAL_TARGETS];
};

struct FISH_SIZE_THRESHOLD {
    U8 u8Small;
    U8 u8Medium;
    U8 u8Large;
};

// Peak limit and the size thresholds by fish sensitivity 0..10.
struct FISH_SIZING_TABLE {
    U8 u8MaxPeak;
    FISH_SIZE_THRESHOLD Table[11];
};

extern const SLOPETESTVALUE FishSlopeTestValues[4];

// The sizing table of a beam (0..4), water type and transducer type; null for other beams.
const FISH_SIZING_TABLE* S_PESCAL_pGetSizingTable(U8 beam, U32 u32TransmitFrequencyHertz,
                                                  WATER_TYPE eWaterType, U8 u8Transducer);

// Fills pFishTargetList with at most six fish of the ping, largest peak first (takes the mutex).
// Reads the ping's gain-corrected samples up to its depth and the low-frequency setting "CSFL".
// A beam above 4 is a fatal error.
void S_PESCAL_vScanForFish(FISH_TARGET_LIST* pFishTargetList, const PING_DESCRIPTOR* pReturn,
                           WATER_TYPE eWaterType, U8 u8FishSensitivity);
// Folds the new fish into the existing list: near fish merge, others are appended up to six.
void S_PESCAL_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish);
// No lock.
void S_PESCAL_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource);
void S_PESCAL_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_PESCAL_vSetReverseScroll(BOOLEAN bState);
BOOLEAN S_PESCAL_bGetReverseScroll(void);
// Ring steps: each advances the ring by one column (down while scrolling in reverse). Adding links
// the new fish to those of the twelve columns before it and may mark them (and old ones) ignored.
void S_PESCAL_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory,
                                          FISH_TARGET_LIST* pFishTargetList);
void S_PESCAL_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_PESCAL_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
// Signals the fish alarm semaphore of the largest new fish of the most recent column that the
// alarm size asks for (no lock).
void S_PESCAL_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize);

// Fish symbols. Each takes the mutex for the whole drawing and draws into a copy of *pBmp
// clipped to its area; ignored fish and beam 4 are never drawn. Depths are sample indices.
void S_PESCAL_vDrawStandardFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, PIXEL OldestColumn,
                                       PIXEL NewestColumn, PIXEL BottomPixel, PIXEL TopPixel,
                                       U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits,
                                       COLOR NumberColor, BOOLEAN bSlanted);
// The history store's columns give each fish column its bottom; they run in step with the ring.
void S_PESCAL_vDrawBottomLockFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory,
                                         const FULL_SCREEN_TSU* pTSUStore, PIXEL LeftHandEdgePixel,
                                         PIXEL RightHandEdgePixel, U32 u32DisplayHeight, U32 u32UpperSamples,
                                         U32 u32LowerSamples, UNIT_TYPE DepthUnits, COLOR NumberColor);
void S_PESCAL_vDrawVerticalFishHistory(FISH_TARGET_HISTORY* pTargetHistory, BITMAP* pBmp,
                                       const POINT* pDeepestOldest, const POINT* pShallowestYoungest,
                                       U32 u32LowerSamples, UNIT_TYPE DepthUnits, BOOLEAN bWyvrelActive);

// The symbol of a beam and size; null for beam 4 and out-of-range values.
const ICON* S_PESCAL_pGetFishIcon(U8 beam, U8 u8Size, BOOLEAN bVertical);

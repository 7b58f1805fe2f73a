#pragma once
// Simulated sonar returns: the replay of the demonstration recording that stands in for the
// coprocessor in simulation, and a scripted scenario generator (bottom profile, fish arches, bait
// balls, thermocline, weeds, surface clutter) driven by its own clock of 100 counts a second,
// looping every 7200 counts. Runs in the ping task; nothing here is locked.

#include "runtime/types.h"
#include "sonar/s_tvg.h"
#include "sonar/t_n_process.h"

// Length of the scenario loop in clock counts.
constexpr U32 SYNTHSIM_LOOP_COUNTS = 7200;
// Samples of a generated ping.
constexpr U32 SYNTHSIM_SAMPLES = 2048;

struct SYNTHSIM_FISH {
    U32 u32Count;  // clock count at which the boat is above the fish
    float fDepth;  // metres
    U8 u8Size;     // 0 small to 2 large
};

// With a descriptor: fills it with the next ping of the demonstration recording
// ("SONARSIM/WKREV2.SON" and ".IDX" in the data folder, "2D_ICE" on ice models), starting again at
// its end. Returns 1 when the descriptor was filled; 0 leaves it unchanged (files missing, or the
// replay stopped because record after record was damaged). Without one: advances the generator's
// clock and returns 0.
float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing);

// The scenario generator: fills the descriptor's beam (0 to 3, and 4, the down-looking imaging
// beam, which sees beam 1's script; another beam is fatal) with
// SYNTHSIM_SAMPLES raw samples at its sample period (0 is fatal), lists the fish passed since this
// beam's previous ping, and returns the scenario depth in metres. Advances the clock first.
float fSynthesizeReturn(PING_DESCRIPTOR* pPing);

// Scenario depth in metres at a clock count for a beam, with the bottom hardness and the slope when
// asked for.
float fGetCurrentDepthAndHardness(BEAM Beam, U32 u32CurrentPingCount, U8* pu8Hardness, float* pfSlope);

// Draws the arches of the table's fish near u32CurrentPingCount into the raw samples and lists
// those whose count lies in (u32PrevPingCount, u32CurrentPingCount], at most six per ping.
void vSearchAndAddFish(PING_DESCRIPTOR* pPing, U32 u32PrevPingCount, U32 u32CurrentPingCount,
                       const SYNTHSIM_FISH* pFishTable, U32 u32TableLength);

// For tools and tests: the millisecond clock the generator runs on (none: the runtime's).
void S_SYNTHSIM_vSetMillisecondSource(U32 (*pfnMilliseconds)(void));
// For tools and tests: sets the generator clock (reduced into the loop); each beam keeps its
// previous count.
void S_SYNTHSIM_vSetClock(U32 u32Count);
U32 S_SYNTHSIM_u32GetClock(void);
// For tools and tests: closes the recording and replays from the files in pcFolder from now on
// (none: the data folder's "SONARSIM"), from the first record.
void S_SYNTHSIM_vReplayFrom(const char* pcFolder);
// Whether the replay gave up on a damaged recording (until the next S_SYNTHSIM_vReplayFrom).
BOOLEAN S_SYNTHSIM_bReplayStopped(void);

#pragma once
// The sonar processing chain run offline: simulated or replayed pings through the filters, bottom
// and fish detection, resampling and the grayscale table, drawn as a scrolling picture (one
// column per ping, newest at the right, surface at the top) with the fish symbols and a line on
// the detected bottom.
//
// The caller initialises the runtime objects and the settings database first.

#include "graphics/g_types.h"
#include "runtime/types.h"
#include "sonar/t_n_process.h"

constexpr PIXEL SONAR_CHAIN_WIDTH = 800;
constexpr PIXEL SONAR_CHAIN_HEIGHT = 480;
// Pure red: no level of the grayscale tables uses it, so the line stays recognisable.
constexpr COLOR SONAR_CHAIN_BOTTOM_COLOR = 0xF800;

struct SONAR_CHAIN_OPTIONS {
    U32 u32Pings;                // pings to run; only the newest SONAR_CHAIN_WIDTH are drawn
    BEAM beam;                   // 0 to 3; 1 is the 2D 200 kHz beam
    const char* pcReplayFolder;  // demonstration recording to replay, or null for the scenario
};

struct SONAR_CHAIN_RESULT {
    U32 u32Pings;            // pings processed
    U32 u32SamplesShown;     // samples from the surface down over the picture's height
    U32 u32Bottoms;          // pings with a bottom found
    U32 u32Fish;             // fish found over all pings
    S32 s32NewestBottomRow;  // row (0 at the top) of the newest column's bottom line, -1 if none
};

// Runs the chain and writes the picture as PNG. False, with a message on stderr, when the options
// are out of range, a replay gives no ping of the beam or the file cannot be written.
BOOLEAN SONAR_CHAIN_bRun(const SONAR_CHAIN_OPTIONS* pOptions, const char* pcOutPng,
                         SONAR_CHAIN_RESULT* pResult);

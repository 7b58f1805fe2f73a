#pragma once
// Column store and colouring of one beam: each history column takes the beam's accumulated
// column, stores it, resamples and colours it for the windows that show the beam, composes the
// down-looking picture, paints the bottom trace and keeps the fish history. Process task only.

#include "history/t_n_history_state.h"

constexpr U32 HISTORY_COLUMN_MAX = 800;
constexpr U32 TSU_COLUMN_BYTES = 2048;

// Binds every column of the five stores to its own buffer and empties the stores (RES_TSU).
void T_N_HISTORY_vInitColumnStores(void);

// TRUE when the accumulator delivered new data and the colour columns were filled.
BOOLEAN bGetAccumulatorAndResample(BEAM Beam, COLOR* pColorColumnMain, COLOR* pColorColumnZoom,
                                   BOOLEAN bResample, BOOLEAN* pbNoiseTooHigh, COLOR* pColorColumnLower,
                                   COLOR* pColorColumnUpper);
// Depth of the newest of the u32LookbackCount - 1 columns before the next free one that has a
// depth, else the depth of the column u32LookbackCount back.
float fLookbackForDepth(FULL_SCREEN_TSU* pTsu, U32 u32LookbackCount);
U32 u32DepthToPixel(SONAR_WINDOW* pSonarWindow, float fDepth, U32 u32ScreenHeight);
// Reverse playback: colours the main and zoom columns again from the store at the windows' ring
// positions; the result is whether the main window's stored column holds data (bNewData when
// there is no main window).
BOOLEAN T_N_HISTORY_bRecolourFromStore(BEAM Beam, COLOR* pColorColumnMain, COLOR* pColorColumnZoom,
                                       BOOLEAN bNewData);

// The fish alarm size the store checks new fish against.
void T_N_HISTORY_vSetFishAlarmSize(FISH_SIZE_ALARM eSize);
// Colour-table entries of the bottom trace.
constexpr U32 BOTTOM_TRACE_2D_ENTRY = 32;
constexpr U32 BOTTOM_TRACE_SIDE_ENTRY = 35;

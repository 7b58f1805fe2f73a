#pragma once
// Column intake: the process task hands the history the columns of one beam; each is stored,
// painted into the windows that show the beam and overlaid on the composed pictures.

#include <atomic>

#include "history/t_n_history_playback.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"

// Colour columns of beams 0-4 and of the composed down-looking picture (process task only).
extern COLOR s_aColorColumnMain[STORED_BEAMS][HISTORY_COLUMN_MAX];
extern COLOR s_aColorColumnZoom[STORED_BEAMS][HISTORY_COLUMN_MAX];
extern COLOR s_aColorColumnMainLower[STORED_BEAMS][HISTORY_COLUMN_MAX];
extern COLOR s_aColorColumnMainUpper[STORED_BEAMS][HISTORY_COLUMN_MAX];
extern COLOR s_aColorColumnNadrelImaging[HISTORY_COLUMN_MAX];

// The sonar cursor freezes the history (end fill and its wait: t_n_history_playback.h).
extern std::atomic<BOOLEAN> s_bCursorActive;

void T_N_HISTORY_vAddColumns(U32 u32NumColumns, BEAM Beam, U8 u8Transducer);

// Columns taken per beam 0-4 since start (for checks of the cadence).
U32 T_N_HISTORY_u32ColumnsAdded(BEAM Beam);

#pragma once
// The down-looking picture (beam 6): one column composed from the left and right beams (and
// the 2D beam with down-looking transducer 34), and the zoom inset around the sonar cursor.

#include "history/t_n_history_state.h"

extern const U8 s_u8WkZoomTable[4];

// Rows are pixel rows from the top: H of beam 6's main window, or the inset's height when
// bZoomed. Nothing is written without a main window or when it is higher than 480 rows.
void vCombineNadrelImagingBeams(const U8* u8LeftColumn, const U8* u8RightColumn, const U8* u8DownColumn,
                                U8* u8OutputColumn, float fDepthInSample, BOOLEAN bZoomed);
// The three inset source columns of stored column u32Index; depths are raw sample indices.
// Takes RES_TSU.
void T_N_HISTORY_vBuildWkZoomColumn(U32 u32Index, U8* u8ZoomColumnL, U8* u8ZoomColumnR, U8* u8ZoomColumnD,
                                    S32 s32WindowHeight, S32 s32MinDepthL, S32 s32MaxDepthL, S32 s32MinDepthR,
                                    S32 s32MaxDepthR, U32 u32WKXducer);
// Rebuilds the inset when the cursor or zoom step changed; TRUE when the inset is active.
// View task only.
BOOLEAN T_N_HISTORY_bUpdateWkZoomWindow(WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Fusion of "SDBW": 0 -> 100, 1 -> 65, anything else (or none) -> 0.
U32 T_N_HISTORY_u32Fusion(void);

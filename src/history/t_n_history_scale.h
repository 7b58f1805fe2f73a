#pragma once
// The depth scale (upper and lower depth numbers, divider, manual mark) and the depth lines of
// the sonar windows. Rows count up from the screen's bottom; a window u32Height high with
// u32TopOffset rows above it occupies rows 480 - u32Height - u32TopOffset to 479 - u32TopOffset.
// View task only.

#include "history/t_n_history_state.h"

void vDrawDepthScale(BITMAP* pBitmap, U32 u32LeftPixel, U32 u32RightPixel, U32 u32UpperDigits,
                     U32 u32LowerDigits, U32 u32Height, U32 u32TopOffset, BOOLEAN bManualFlag,
                     BOOLEAN bSuppressDivider, BOOLEAN bDrawOnLeft);
void vDrawDepthLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                     U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits, BOOLEAN bDrawOnLeft);
void vDrawDepthLinesWhite(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel,
                          U32 u32Height, U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits);

// A depth line: its value in tenths of a unit and its label ("80", "2.4", "0.6").
struct DEPTH_LINE {
    U32 u32Tenths;
    char acLabel[48];
    S32 s32Row;  // screen row of the line
};
// The lines vDrawDepthLines draws, deepest first; returns their number (0 when none).
U32 T_N_HISTORY_u32DepthLines(DEPTH_LINE* pLines, U32 u32Max, U32 u32DepthLines, U32 u32Height,
                              U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits);
// "SICS" on in an ice view ("CVEW").
BOOLEAN T_N_HISTORY_bSimplifiedSonar(void);

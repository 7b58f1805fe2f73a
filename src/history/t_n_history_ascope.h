#pragma once
// The real-time A-scope strips beside the 2D picture: 480 display values of the newest column
// (shallowest first), sample i on row 479 - i. View task only (static scratch).

#include "history/t_n_history_state.h"

extern const S32 s_s32ColorAScopeLength2D[32];

// Bars as long as the echo; full scale 180 in the TVG view, else 256.
void vDrawMonoAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width);
// Centred bars in the echo's palette colour, longer for stronger ranks.
void vDrawColorAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain);

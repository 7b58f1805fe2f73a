#pragma once
// Maps the samples of a displayed depth range onto the rows of a window: interpolating when
// there are fewer samples than rows, averaging groups of samples when there are more.

#include "runtime/types.h"

// Writes exactly u32OutputLength bytes. u32InputLength samples span the output;
// u32ExtentOfInputData of them are present in pu8InData (fewer when the ping ended above the
// range), and nothing past the extent is read.
void S_FRESAMPLE_vFastResample(const U8* pu8InData, U32 u32InputLength, U32 u32ExtentOfInputData,
                               U8* pu8OutData, U32 u32OutputLength);
// Mean of the bytes from first to last inclusive; 0 when last lies before first.
U8 S_FRESAMPLE_u8FindAvg(const U8* pu8FirstElement, const U8* pu8LastElement);
// Largest byte from first to last inclusive; 0 when last lies before first.
U8 S_FRESAMPLE_u8FindMax(const U8* pu8FirstElement, const U8* pu8LastElement);

#pragma once
// Median filter for rows of 8-bit samples.

#include "runtime/types.h"

// Each output is the median of the u32FilterLength samples centred on it; lengths 3, 5 and 7 have
// fast paths. Lengths other than 3, 5 and 7 use a shared histogram per call.
void U_MEDIAN_vFilter(const U8* pu8Data, U8* pu8Filtered, U32 u32DataLength, U32 u32FilterLength);
U32 u32FastMedian5(U32 a, U32 b, U32 c, U32 d, U32 e);
// Slides a sorted window of seven (value, sample index) pairs: drops the pair of sample nIndexOut
// and inserts (u8DataIn, nIndexIn) in order.
void U_MEDIAN_vReplace7(S32* pnSortedIndex, U8* pu8SortedData, S32 nIndexOut, S32 nIndexIn, U8 u8DataIn);

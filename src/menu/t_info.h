#pragma once
// Stand-in until the info task is built: only the services below, no task.
// Info task services that the views rely on: where the view area begins right of the data-box
// column, and small helpers of the data-box layers.

#include "runtime/types.h"

// "SDBO".
enum DATA_BOXES_OPTION : U32 {
    DATA_BOXES_OFF = 0,
    DATA_BOXES_OVERLAY = 1,
    DATA_BOXES_ON = 2,
};

// Left edge of the view area in pixels, for the view in "CVEW".
U32 T_INFO_u32XOrigin(void);
// The low eight bits.
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
// The setting can be fetched, is valid and is not zero.
BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid);

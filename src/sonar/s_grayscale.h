#pragma once
// Colour tables of the sonar pictures: each sample byte 0-255 looked up in 256 RGB565 colours
// built from the user's sensitivity, gamma (2D) or contrast (imaging) and the post-processing
// mode. Palette entries used: 0-31 the 2D levels (weakest first), 32 the fill below the bottom,
// 35 the white line, 200-231 the imaging levels (strongest first).

#include "graphics/g_types.h"
#include "runtime/types.h"

enum POST_PROCESS_MODE : U32 {
    POST_PROCESS_NONE = 0,
    POST_PROCESS_WHITE_LINE = 1,
    POST_PROCESS_BOTTOM_BLACK = 2,
    POST_PROCESS_INVERSE = 3,
    POST_PROCESS_SIDESCAN = 4,
};

struct GRAYSCALE_TABLE {
    COLOR acColor[256];
    S32* ps32IndexTable;  // S32[256] of palette levels 0-31, owned by the table's owner; may be null
    POST_PROCESS_MODE ePostProcessMode;
};

constexpr U32 S_GRAYSCALE_SENSITIVITIES = 31;    // imaging sensitivities 0-30
constexpr U32 S_GRAYSCALE_DYNAMIC_INDICES = 75;  // dynamic index 0-74 of the 1200 kHz tables

// u8Flags names the window: 2 and 5 follow the down-looking frequency "SDIF", 3 and 4 the
// side-looking one "SSIF"; 4 (side-looking) and 5 (down-looking) at 1200 kHz take the dynamic
// index in u8BottomEdgeLevel. Reads "CCST", "CPTS"/"CPFS" in playback, else "SSTS", and "STVG".
void S_GRAYSCALE_vRecalulateGrayScaleTable(GRAYSCALE_TABLE* pTable, U8 u8Sensitivity, U8 u8Gamma,
                                           U8 u8Contrast, POST_PROCESS_MODE ePostProcessMode,
                                           U8 u8BottomEdgeLevel, U8 u8Flags);
void S_GRAYSCALE_vRecalulateGrayScaleTableDirect(GRAYSCALE_TABLE* pTable, POST_PROCESS_MODE ePostProcessMode,
                                                 U8 u8LowerClip, U8 u8UpperClip, U8 u8BottomEdgeLevel);
// 32-level tables over the window [L, U]; a window with U <= L is a step at its middle (2D) or
// all strongest (imaging, values 0-2 weakest).
void S_GRAYSCALE_vCreateGrayScaleTableContrast(GRAYSCALE_TABLE* pTable, U8 u8LowerClip, U8 u8UpperClip,
                                               U8 u8Gamma);
void S_GRAYSCALE_vCreateSideScanTableContrast(GRAYSCALE_TABLE* pTable, U8 u8LowerClip, U8 u8UpperClip,
                                              U8 u8Contrast);
// Colours u32Length samples; pIndexData gets the levels when it and the table's index table
// exist. In bottom-black mode samples from u32BottomBlackStartIndex on take palette entry 32.
void S_GRAYSCALE_vCategorize(const U8* pu8ReturnData, COLOR* pCategorizedData, S32* pIndexData, U32 u32Length,
                             const GRAYSCALE_TABLE* pTable, U32 u32BottomBlackStartIndex,
                             S8 s8GainAdjustment);
// Window edges of a side-view frequency key ("SSF1" 1200 kHz, "SSF5" 800 kHz, others 455 kHz)
// at a sensitivity (above 30 taken as 30); generation 1 takes the third-generation tables,
// generation 2 below sensitivity 11 the second-generation ones.
const U8* S_GRAYSCALE_pu8GetSSSensitivityUE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity,
                                            U32 u32GenerationType);
const U8* S_GRAYSCALE_pu8GetSSSensitivityLE(FOURCHARID fcidSideViewFreq, U8 u8Sensitivity,
                                            U32 u32GenerationType);
// The 1200 kHz dynamic-sensitivity edges; both indices must be in range.
U8 S_GRAYSCALE_u8DynamicUE(U32 u32Sensitivity, U32 u32DynamicIndex);
U8 S_GRAYSCALE_u8DynamicLE(U32 u32Sensitivity, U32 u32DynamicIndex);

#pragma once
// Stand-in until the map generator is built: the records it fills for the chart overlay, with the
// fields the overlay reads, in their order; the generator's own working fields are left out.

#include "runtime/types.h"

// One live-map colour: bytes r, g, b, a (r lowest) or the whole word.
typedef union {
    struct {
        U8 r;
        U8 g;
        U8 b;
        U8 a;
    } rgba;
    U32 u32Color;
} Union_CLR;

typedef struct {
    BOOLEAN bIsValid;
    BOOLEAN bNeedUpdate;
    BOOLEAN bConvertedIntoMM;
    double dLabelLat;
    double dLabelLong;
    S32 s32LabelLatMM;
    S32 s32LabelLongMM;
    double dDepth;
    double dRotation;
} ZQL_DEPTH_LABEL;

typedef struct {
    BOOLEAN bValid;
    ZQL_DEPTH_LABEL Label[26][26];
} ZQL_LABELS;

typedef struct {
    U8* ps32QuarvisBuffer;  // 1600 x 1600 palette indexes, row 0 at the bottom
    double dScale;
    double m_dRangeMin;
    double m_dRangeMax;
    double m_dContourSpacing;
    double m_dWaterLevelOffset;
    double m_dTransparency;
    double dScale2;
    double dChartCenterLat;
    double dChartCenterLong;
    S32 s32ScreenW;
    S32 s32ScreenH;
    double dChartRot;
    double dScrCenterPixX;
    double dScrCenterPixY;
    S32 s32FrameMinX;
    S32 s32FrameMaxX;
    S32 s32FrameMinY;  // rows counted from the top
    S32 s32FrameMaxY;
    int m_bContours;
    int m_s32ContourLineColor;
    int m_bWaterLevelOffsetOn;
    int m_bHighlightDepth;
    int m_s32HighlightColor;
    int m_bShallowWaterHighlight;
    int m_s32ShallowWaterColor;
    int m_s32ZQLColorPalette;
    int m_s32ZQLDepthShadingOn;
    U32 u32CurrentDepthUnit;
    double m_dHighlightDepthMin;
    double m_dHighlightDepthMax;
    double m_dShallowWaterHighlightMax;
    ZQL_LABELS MapLabels;
    Union_CLR m_QuarvisColor[32];
    int s32QuarvisActiveColorNumber;
    int s32QuarvisTransparentColorIndex;
} ZQL_OVERLAY;

typedef struct {
    U8* ps32BtBuffer;  // 1024 x 1024 bytes of 8 * (slot + 2) + eighths, row 0 at the bottom
    double dScale;     // grid cells per screen pixel
    int s32BtType;
    double m_dBTBHTransparency;
    int m_s32BTBHMinRange;
    int m_s32BTBHMaxRange;
    int m_s32BTBHColorPalette;
    double m_dBTVegTransparency;
    int m_s32BTVegMinRange;
    int m_s32BTVegMaxRange;
    int m_s32BTVegColorPalette;
    Union_CLR BTColor[32];  // r, g, b already multiplied by the opacity
    S32 s32BTTransparentColorIndex;
    U16 u16BTTransparency;
    double dScrCenterPixX;
    double dScrCenterPixY;
    double dPixRelScale;
    int m_s32RangeMin;
    BOOLEAN bValidBT;
} BT_OVERLAY;

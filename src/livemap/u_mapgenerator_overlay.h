#pragma once
// The live-map overlays: the shared grid turned into the chart's depth map (a 1600 x 1600 image of
// colour indexes with contours, highlights and depth labels) and bottom map (a 1024 x 1024 image of
// colour entries in eighths). One record of each per chart pane; all run in the view task and read
// the grid under mutex 107.

#include "runtime/types.h"

// One live-map colour: bytes r, g, b, a (r lowest) or the whole word. Colour lists end with
// MAPGENERATOR_COLOR_END.
typedef union {
    struct {
        U8 r;
        U8 g;
        U8 b;
        U8 a;
    } rgba;
    U32 u32Color;
} Union_CLR;
constexpr U32 MAPGENERATOR_COLOR_END = 0xFEFEFEFEu;

constexpr S32 ZQL_OVERLAY_SIZE = 1600;
constexpr S32 BT_OVERLAY_SIZE = 1024;
constexpr S32 ZQL_LABEL_CELLS = 26;

typedef struct {
    BOOLEAN bIsValid;
    BOOLEAN bNeedUpdate;
    BOOLEAN bConvertedIntoMM;                    // s32LabelLatMM/LongMM hold the converted position
    S32 s32StartX, s32StartY, s32EndX, s32EndY;  // the cell's grid rectangle, ends included
    S32 s32LabelX, s32LabelY;
    S32 s32LabelX10, s32LabelY10;  // tenths of a cell
    double dLabelLat, dLabelLong;
    S32 s32LabelLatMM, s32LabelLongMM;
    double dDepth;     // metres
    double dRotation;  // text angle, degrees -90..90
} ZQL_DEPTH_LABEL;

typedef struct {
    BOOLEAN bValid;
    U32 u32SequencyNoLast;
    ZQL_DEPTH_LABEL eDepthLabels[ZQL_LABEL_CELLS][ZQL_LABEL_CELLS];  // [cell column][cell row]
} ZQL_LABELS;

// Settings the caller writes every frame have an "InUse" twin holding their value at the last full
// rendering.
typedef struct {
    U8* ps32QuarvisBuffer;  // 1600 x 1600 colour indexes, row 0 at the bottom (south)
    double dScale;          // grid cells per overlay pixel
    double dLastScale;
    U32 u32SequencyNoLast;
    double m_dRangeMin, m_dRangeMinInUse;
    double m_dRangeMax, m_dRangeMaxInUse;
    S32 m_s32RangeMin, m_s32RangeMax;
    double m_dContourSpacing, m_dContourSpacingInUse;
    double m_dWaterLevelOffset, m_dWaterLevelOffsetInUse;
    double m_dTransparency, m_dTransparencyInUse;
    double dScale2;
    double dLastScale2;
    double dOverlayCenterLat, dOverlayCenterLong;
    double dChartCenterLat, dChartCenterLong;
    double dLatMin, dLongMin, dLatMax, dLongMax;
    S32 s32ScreenW, s32ScreenH;
    double dChartRot;
    double dIGrid2BaseX, dIGrid2BaseY;
    double dScrCenterPixX, dScrCenterPixY;
    S32 s32FrameMinX, s32FrameMaxX, s32FrameMinY, s32FrameMaxY;  // y in rows from the north
    int m_bContours, m_bContoursInUse;
    int m_s32ContourLineColor, m_s32ContourLineColorInUse;
    int m_bWaterLevelOffsetOn, m_bWaterLevelOffsetOnInUse;
    int m_bHighlightDepth, m_bHighlightDepthInUse;
    int m_s32HighlightColor, m_s32HighlightColorInUse;
    int m_bShallowWaterHighlight, m_bShallowWaterHighlightInUse;
    int m_s32ShallowWaterColor, m_s32ShallowWaterColorInUse;
    int m_s32ZQLColorPalette, m_s32ZQLColorPaletteInUse;
    int m_s32ZQLDepthShadingOn, m_s32ZQLDepthShadingOnInUse;
    U32 u32CurrentDepthUnit;
    double m_dHighlightDepthMin, m_dHighlightDepthMinInUse;
    double m_dHighlightDepthMax, m_dHighlightDepthMaxInUse;
    S32 m_s32HighlightDepthMin, m_s32HighlightDepthMax;
    double m_dShallowWaterHighlightMax, m_dShallowWaterHighlightMaxInUse;
    S32 m_s32ShallowWaterHighlightMax;
    S16 s16DepthAfterResampleV2[ZQL_OVERLAY_SIZE][ZQL_OVERLAY_SIZE];  // row 0 north, -1 no data
    ZQL_LABELS MapLabels;
    Union_CLR m_QuarvisColor[32];
    int s32QuarvisActiveColorNumber;
    int s32QuarvisTransparentColorIndex;
    int s32QuarvisHighlightColorIndex;
    int s32QuarvisContourColorIndex;
    int s32QuarvisHazardColorIndex;
    int s32QuarvisInvalidColorIndex;
    U16 u16QuarvisTransparency;
} ZQL_OVERLAY;

typedef struct {
    U8* ps32BtBuffer;  // 1024 x 1024 bytes of 8 * (entry + 2) + eighths, row 0 at the bottom
    double dScale;     // grid cells per screen pixel
    double dLastScale;
    U32 u32SequencyNoLast;
    int s32BtType, s32BtTypeInUse;  // 1 hardness, 2 vegetation
    double m_dBTBHTransparency, m_dBTBHTransparencyInUse;
    int m_s32BTBHMinRange, m_s32BTBHMinRangeInUse;
    int m_s32BTBHMaxRange, m_s32BTBHMaxRangeInUse;
    int m_s32BTBHColorPalette, m_s32BTBHColorPaletteInUse;
    double m_dBTVegTransparency, m_dBTVegTransparencyInUse;
    int m_s32BTVegMinRange, m_s32BTVegMinRangeInUse;
    int m_s32BTVegMaxRange, m_s32BTVegMaxRangeInUse;
    int m_s32BTVegColorPalette, m_s32BTVegColorPaletteInUse;
    Union_CLR BTColor[32];  // r, g, b already multiplied by the opacity
    S32 s32BTActiveColorNumber;
    S32 s32BTTransparentColorIndex;
    U16 u16BTTransparency;
    double dLatMin, dLatMax, dLongMin, dLongMax;
    double dScrCenterPixX, dScrCenterPixY, dPixRelScale;
    int m_s32RangeMin, m_s32RangeMax;
    int m_s32RangeMin0;
    int m_s32RangeMaxTop;
    BOOLEAN bValidBT;
} BT_OVERLAY;

// ---- Depth map. U_MAPGENERATOR_vInitQuarvisRendering runs once before any overlay is used.
void U_MAPGENERATOR_vInitQuarvisRendering(void);
void U_MAPGENERATOR_vInitColorPalette(void);
// The colours the overlays draw for a depth, hardness or vegetation palette setting (numbers outside
// a table as the overlays take them), first (shallow, soft, sparse) to last, as 0xRRGGBB words; at
// most u32Max are written and their number is returned. They are constants: usable before any
// overlay exists, for the colour bars' pictures.
U32 U_MAPGENERATOR_u32DepthPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max);
U32 U_MAPGENERATOR_u32HardnessPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max);
U32 U_MAPGENERATOR_u32VegetationPaletteColours(int s32Palette, U32* pu32Colours, U32 u32Max);
void U_MAPGENERATOR_bInitZqlOverlay(ZQL_OVERLAY* pZqlOverlay, char* pZqlData);
// The grid's west, south, east and north limits; FALSE (nothing written) when there is no grid.
BOOLEAN U_MAPGENERATOR_bGetQuarvisBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon,
                                           double* dTopLat);
// Places the window and, unless bFrequentUpdate, brings the image, colours and labels up to date;
// TRUE when the image may be drawn.
BOOLEAN U_MAPGENERATOR_bUpdateZQLBufferResample_V2(ZQL_OVERLAY* pZqlOverlay, BOOLEAN bFrequentUpdate);
void U_MAPGENERATOR_vUpdateZQLRangeMetric(ZQL_OVERLAY* pZqlOverlay);
void U_MAPGENERATOR_vUpdateZQLColorPallette(ZQL_OVERLAY* pZqlOverlay);
S8 U_MAPGENERATOR_s32GetZQLColorIndexF(const ZQL_OVERLAY* pZqlOverlay, S32 s32Depth);
S8 U_MAPGENERATOR_s32GetZQLColorIndexFb(const ZQL_OVERLAY* pZqlOverlay, S16 s16Depth);
int U_MAPGENERATOR_s32GetQuarvisActiveColorNum(void);
int U_MAPGENERATOR_s32GetQuarvisTransparencyColorIndex(void);
Union_CLR* U_MAPGENERATOR_pGetQuarvisColor(void);
// The current depths transposed to [row][column], -1 for none; the labels search it too.
extern S16 s16LatestZqlDepthBufferV2[1024][1024];

// ---- Depth labels.
void U_MAPGENERATOR_bInitLabelCellGrid(ZQL_OVERLAY* pZqlOverlay);
void U_MAPGENERATOR_bInvalidLabelsInArea(ZQL_OVERLAY* pZqlOverlay, int s32StartX, int s32StartY, int s32EndX,
                                         int s32EndY);
void U_MAPGENERATOR_bInvalidAllLabels(ZQL_OVERLAY* pZqlOverlay);
BOOLEAN U_MAPGENERATOR_bUpdateLabelInArea(ZQL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                          double dContourSpacingcm, int s32StartX, int s32StartY, int s32EndX,
                                          int s32EndY);
BOOLEAN U_MAPGENERATOR_bCheckDepth(int i, int j, ZQL_DEPTH_LABEL* pLabel, S32 nLevCorr, S32 nLevCorr2,
                                   double dContourSpacingcm);
// The refresh after a colouring with contours: searches the labels waiting for it within the grid's
// data, with the label spacing for the depth unit; the limits are the grid's (west, south, east,
// north).
void U_MAPGENERATOR_vRefreshLabels(ZQL_OVERLAY* pZqlOverlay, S32 nLevCorr, S32 nLevCorr2,
                                   double dContourSpacingcm, double dLeft, double dBottom, double dRight,
                                   double dTop);
// Where the previous label was found within its cell.
extern S32 s32LastStartSearchX, s32LastStartSearchY;

// ---- Bottom hardness and vegetation.
void U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* pBtOverlay, char* pBtData);
BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pBtOverlay, BOOLEAN bFrequentUpdate);
void U_MAPGENERATOR_vUpdateBTBHColorPallette(BT_OVERLAY* pBtOverlay);
void U_MAPGENERATOR_vUpdateBTVegColorPallette(BT_OVERLAY* pBtOverlay);
int U_MAPGENERATOR_s32GetBTActiveColorNum(const BT_OVERLAY* pBtOverlay);
int U_MAPGENERATOR_s32GetBTTransparencyColorIndex(const BT_OVERLAY* pBtOverlay);
Union_CLR* U_MAPGENERATOR_pGetBTColor(const BT_OVERLAY* pBtOverlay);
U8 U_MAPGENERATOR_u8GetBTColorIndexF(const BT_OVERLAY* pBtOverlay, S32 s32Value);
// Module tables of the bottom layers and the transparency last applied to each.
extern Union_CLR m_BTBHColor[32], m_BTVegColor[32];
extern S32 s32BTBHActiveColorNumber, s32BTBHTransparentColorIndex;
extern S32 s32BTVegActiveColorNumber, s32BTvegTransparentColorIndex;
extern double m_dBTBHTransparency, m_dBTVegTransparency;

#ifndef JUB_QUILLET_INTERFACE_H
#define JUB_QUILLET_INTERFACE_H
/* The chart engine as the C tasks see it: plain C, C linkage. No engine exception leaves these
 * calls: a failure answers 0, false, an empty text or an empty set and is logged. Texts returned
 * lie in a static buffer of each getter, valid until that getter's next call, at most 254
 * characters of 8-bit text. Every call takes the interface's own lock, so the band switches and
 * the GPS time may come from other tasks; the render sequence itself still belongs to one task. */

#ifdef __cplusplus
#include "runtime/types.h"
extern "C" {
#else
#include <stdint.h>
typedef uint8_t U8;
typedef uint32_t U32;
typedef int32_t S32;
typedef int64_t S64;
typedef U8 BOOLEAN;
#endif

/* C++ sees them with C's int representation, so any value a C caller passes is one. */
#ifdef __cplusplus
#define JUB_CAPI_ENUM(name) enum name : int
#else
#define JUB_CAPI_ENUM(name) enum name
#endif
typedef JUB_CAPI_ENUM(Jub_Unit_tag){Jub_Feet = 0, Jub_Meter = 1, Jub_Fathom = 2} Jub_Unit;
typedef JUB_CAPI_ENUM(Jub_Speed_Unit_tag){Jub_MilesPerHour = 0, Jub_KilometersPerHour = 1,
                                          Jub_Knots = 2} Jub_Speed_Unit;

typedef struct s_JubMapDataInfo {
    int s32PartMajor;
    int s32PartMinor;
    int s32BuildVersion1000;
    char buildNumber[100];
} JubMapDataInfo;

typedef enum {
    VOSSART_DEPTH_SHADING_QZ1 = 1,
    VOSSART_DEPTH_SHADING_QZ2 = 2,
    VOSSART_DEPTH_SHADING_TRADITION = 3,
    VOSSART_DEPTH_SHADING_BLUE = 4,
    VOSSART_DEPTH_SHADING_BLUE_INVERTED = 5
} VOSSART_DEPTH_SHADING_COLOR_PALETTE;

typedef enum {
    VOSSART_DEPTH_HIGHLIGHT_COLOR1 = 0xEC0005,
    VOSSART_DEPTH_HIGHLIGHT_COLOR2 = 0xF8B920,
    VOSSART_DEPTH_HIGHLIGHT_COLOR3 = 0x08F300,
    VOSSART_DEPTH_HIGHLIGHT_COLOR4 = 0x500097,
    VOSSART_DEPTH_HIGHLIGHT_COLOR5 = 0xFF00FF,
    VOSSART_DEPTH_HIGHLIGHT_COLOR6 = 0x0000FF,
    VOSSART_DEPTH_HIGHLIGHT_COLOR7 = 0xFFFF00,
    VOSSART_DEPTH_HIGHLIGHT_COLOR8 = 0x00FFFF
} VOSSART_DEPTH_HIGHLIGHT_COLOR;

/* Start, chart set, close. */
void vInitQt(void);
void vInitJubChart(void);
void vAddMapFilePath(char* cMapPath);
void vUpdateJubChartSource(void);
void vCloseJubChart(void);
void vUpdateSearchViewAssets(void);

/* Single chart files; need only vInitQt. */
int s32CheckJubFile(char* pFileName);
JubMapDataInfo rGetVersions(char* cMapPath);
BOOLEAN bGetmapInfo(char* cMapPath);

/* Chart information by file name: 0xFFFFFFFF or empty text when the catalogue has none. */
U32 pGetVossartChartFamilyGroup(char* pFileName);
U32 pGetVossartChartFamily(char* pFileName);
char* pGetVossartChartVersion(char* pFileName);
char* pGetVossartChartPartName(char* pFileName);
char* pGetVossartChartLayerNames(char* pFileName);

/* Category tables of the chart file added last. */
S32 s32GetVossartFeatureCategoryCount(void);
S32 s32GetVossartFindNearestCategoryCount(void);
char* pGetVossartFeatureCategoryName(S32 index);
char* pGetVossartFindNearestCategoryName(S32 index);
U32 u32GetVossartFeatureCategoryMask(S32 index);
U32 u32GetVossartFindNearestCategoryMask(S32 index);
U32 u32GetVossartFeatureCategoryMaskByName(char* name);
U32 u32GetVossartFindNearestCategoryMaskByName(char* name);

/* View and render. */
void SetViewSize(int s32ViewWidth, int s32ViewHeight);
void SetViewPosition(double dLatitude, double dLongitude);
void SetViewRotation(double dRotation);
void SetViewScale(double dMeterPerPixel);
void SetFastRendering(BOOLEAN bFastRendering);
void vSetNightMode(BOOLEAN bNightMode);
void vSetInternational(BOOLEAN bInternational);
void vSetJubViews(void);
/* buffer holds width x height RGB565 pixels, rows of width x 2 bytes. 0 after a render or a
 * reuse and before vInitQt (nothing drawn); 1 without chart set or view, with a set that holds
 * no chart, for a null buffer or a size out of range, and when the render failed: a tile that
 * cannot be read is left out, the others are drawn, and the view's percentage is 100. */
int vRenderJubChart(int width, int height, unsigned char* buffer, int viewId);
/* 0 before the view's first render, then 90 (incomplete) or 100 (complete, or failed). */
S32 GetRenderingPercentage(int viewId);

/* Display categories and option switches. */
void vSetDisplayCategory(BOOLEAN bEnable, U32 category);
void vSetDisplayPorts(BOOLEAN bEnable);
void vSetDisplayNaturalWaterFeature(BOOLEAN bEnable);
void vSetDisplayNaturalObject(BOOLEAN bEnable);
void vSetDisplayFishingObject(BOOLEAN bEnable);
void vSetDisplayShoreLine(BOOLEAN bEnable);
void vSetDisplayWreck(BOOLEAN bEnable);
void vSetDisplayOilGasArea(BOOLEAN bEnable);
void vSetDisplayRoads(BOOLEAN bEnable);
void vSetDisplayCautionAndRouting(BOOLEAN bEnable);
void vSetDisplayNavAid(BOOLEAN bEnable);
void vSetDisplayAncorage(BOOLEAN bEnable);
void vSetDisplayObstruction(BOOLEAN bEnable);
void vSetDisplayNaturalLandFeature(BOOLEAN bEnable);
void vSetDisplayRock(BOOLEAN bEnable);
void vSetDisplayNavAidLabel(BOOLEAN bEnable);
void vSetDisplayTideCurrent(BOOLEAN bEnable);
void vSetDetailedTideStations(BOOLEAN bEnable);
void vSetDisplaySpotSoundings(BOOLEAN bEnable);
void vSetDisplayLightSectors(BOOLEAN bEnable);
void vSetDisplayLightSectorText(BOOLEAN bEnable);
void vSetDisplayNatureOfSeabed(BOOLEAN bEnable);
void vSetDisplayPointsOfInterest(BOOLEAN bEnable);
void vSetDisplayPointsOfInterestLabels(BOOLEAN bEnable);
void vSetContourLines(BOOLEAN bEnable);
void vSetContourLinesColorByDepth(BOOLEAN bEnable);
void vSetHDBoundaries(BOOLEAN bEnable);
void vSetAlwaysShowHazards(BOOLEAN bEnable);

/* Option values. Scales must be finite and above 0; other values are ignored. */
void vSetTextSize(BOOLEAN bLargeText);
void vSetIconSize(BOOLEAN bLargeIcon);
void vSetSymbolScale(float fScale);
void vSetTextScale(float fScale);
void vSetDepthUnit(Jub_Unit eDepthUnit);
void vSetSpeedUnit(Jub_Speed_Unit eSpeedUnit);
void vSetGpsDateTime(S64 sMsecSinceEpoch);
void vSetContourLinesInterval(double dIntervalMeter);
void vSetContourLinesColor(int s32RgbaColor);
void vSetDepthSource(BOOLEAN bEnable, S32 sourceId);
void vSetNavigationDataSource(BOOLEAN bEnable);
void vSetFishingDataSource(BOOLEAN bEnable);
void vSetSafeDepth(double dDepthInMeter);
/* The mariner's shallow and deep contours and two or four depth shades, which with the safe depth
 * as the safety contour shade the depth areas; a depth that is not finite or below 0, and a number
 * of shades other than 2 or 4, leave it to the chart's own mariner settings. */
void vSetShallowContour(double dDepthInMeter);
void vSetDeepContour(double dDepthInMeter);
void vSetDepthShades(S32 s32Shades);
void vSetWaterLevelOffset(double dOffsetMeter);
void vSetShallowWaterDepth(double dDepthMeter);
void vSetShallowWaterColor(int s32RgbaColor);
void vSetShallowWaterHighlight(BOOLEAN bEnable);
void vSetDepthHighlight(BOOLEAN bEnable);
void vSetDepthShading(BOOLEAN bEnable);
void vSetSymbolHighlight(BOOLEAN bEnable);
void vSetSoundingHighlight(BOOLEAN bEnable);

/* Depth values applied at the next render. */
void vSetDepthHighlight1(BOOLEAN bEnable);
void vSetDepthHighlight2(BOOLEAN bEnable);
void vSetDepthHighlight3(BOOLEAN bEnable);
void vSetDepthHighlight4(BOOLEAN bEnable);
void vSetDepthHighlight1Color(int s32Color);
void vSetDepthHighlight2Color(int s32Color);
void vSetDepthHighlight3Color(int s32Color);
void vSetDepthHighlight4Color(int s32Color);
void vSetDepthHighlight1MinRange(double dRangeInMeter);
void vSetDepthHighlight2MinRange(double dRangeInMeter);
void vSetDepthHighlight3MinRange(double dRangeInMeter);
void vSetDepthHighlight4MinRange(double dRangeInMeter);
void vSetDepthHighlight1MaxRange(double dRangeInMeter);
void vSetDepthHighlight2MaxRange(double dRangeInMeter);
void vSetDepthHighlight3MaxRange(double dRangeInMeter);
void vSetDepthHighlight4MaxRange(double dRangeInMeter);
void vSetDepthShadingColor(int s32Palette);
void vSetDepthShadingMinRange(double dRangeInMeter);
void vSetDepthShadingMaxRange(double dRangeInMeter);
void vSetVossartSoundingFilter(BOOLEAN bEnable);
void vSetVossartSoundingFilterRange(double dRangeInMeter);
void vSetVossartRockFilter(BOOLEAN bEnable);
void vSetVossartRockFilterRange(double dRangeInMeter);

/* Applied at once. The blue shade count is held to 0..1000. */
void vSetDepthShadingColorBlue(int s32ColorBlue);
void vSetContourLinesFilter(BOOLEAN bEnable);
void vSetContourLinesMinRange(double dRangeInMeter);
void vSetContourLinesMaxRange(double dRangeInMeter);
/* True when taken: after vInitJubChart and more than 359 s away from the last time taken. */
BOOLEAN bSetVossartGPSTimeInSec(U32 u32GpsTimeInSec);

#ifdef __cplusplus
}
#endif

#include "chartengine/capi/jub_quillet_query.h"
#endif

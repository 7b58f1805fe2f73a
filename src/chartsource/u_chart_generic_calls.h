/*
 * Turns two lists of function names into two structs of function pointers, one for the chart
 * engine and one for the lake library. Each list takes a macro X and is expanded twice: here X
 * declares a field, and where the real tables are filled X writes the function's address, so
 * fields and addresses keep the same order. A caller fetches the table in use by reference and
 * calls through a field that bears the library function's own name. Putting another table in place
 * changes one pointer and leaves the structs and the callers as they are.
 */
#pragma once
// The chart engine's C interface and the lake-chart library as the chart-source switch and its
// drivers call them: through one table each, so that a test can put a recording double in place
// of the real library. The tables start out pointing at the real functions.

#include "chartengine/capi/jub_quillet_interface.h"
#include "lakechart/chartlib.h"
#include "lakechart/qmk_setup.h"

// One-argument engine setters, in no particular order: X(name, argument type).
#define U_CHART_GENERIC_ENGINE_SETTERS(X)                                                                  \
    X(vSetNightMode, BOOLEAN)                                                                              \
    X(vSetTextSize, BOOLEAN)                                                                               \
    X(vSetIconSize, BOOLEAN)                                                                               \
    X(vSetWaterLevelOffset, double)                                                                        \
    X(vSetDepthUnit, Jub_Unit)                                                                             \
    X(vSetSpeedUnit, Jub_Speed_Unit)                                                                       \
    X(vSetDepthHighlight, BOOLEAN)                                                                         \
    X(vSetDepthHighlight1, BOOLEAN)                                                                        \
    X(vSetDepthHighlight2, BOOLEAN)                                                                        \
    X(vSetDepthHighlight3, BOOLEAN)                                                                        \
    X(vSetDepthHighlight4, BOOLEAN)                                                                        \
    X(vSetDepthHighlight1Color, int)                                                                       \
    X(vSetDepthHighlight2Color, int)                                                                       \
    X(vSetDepthHighlight3Color, int)                                                                       \
    X(vSetDepthHighlight4Color, int)                                                                       \
    X(vSetDepthHighlight1MinRange, double)                                                                 \
    X(vSetDepthHighlight2MinRange, double)                                                                 \
    X(vSetDepthHighlight3MinRange, double)                                                                 \
    X(vSetDepthHighlight4MinRange, double)                                                                 \
    X(vSetDepthHighlight1MaxRange, double)                                                                 \
    X(vSetDepthHighlight2MaxRange, double)                                                                 \
    X(vSetDepthHighlight3MaxRange, double)                                                                 \
    X(vSetDepthHighlight4MaxRange, double)                                                                 \
    X(vSetShallowWaterHighlight, BOOLEAN)                                                                  \
    X(vSetShallowWaterDepth, double)                                                                       \
    X(vSetShallowWaterColor, int)                                                                          \
    X(vSetDepthShading, BOOLEAN)                                                                           \
    X(vSetDepthShadingColor, int)                                                                          \
    X(vSetDepthShadingColorBlue, int)                                                                      \
    X(vSetDepthShadingMinRange, double)                                                                    \
    X(vSetDepthShadingMaxRange, double)                                                                    \
    X(vSetContourLines, BOOLEAN)                                                                           \
    X(vSetContourLinesFilter, BOOLEAN)                                                                     \
    X(vSetContourLinesMinRange, double)                                                                    \
    X(vSetContourLinesMaxRange, double)                                                                    \
    X(vSetContourLinesColor, int)                                                                          \
    X(vSetContourLinesInterval, double)                                                                    \
    X(vSetDisplayNavAid, BOOLEAN)                                                                          \
    X(vSetDisplayNavAidLabel, BOOLEAN)                                                                     \
    X(vSetDisplayAncorage, BOOLEAN)                                                                        \
    X(vSetDisplayCautionAndRouting, BOOLEAN)                                                               \
    X(vSetDisplayNaturalObject, BOOLEAN)                                                                   \
    X(vSetDisplayTideCurrent, BOOLEAN)                                                                     \
    X(vSetDisplaySpotSoundings, BOOLEAN)                                                                   \
    X(vSetVossartSoundingFilter, BOOLEAN)                                                                  \
    X(vSetVossartSoundingFilterRange, double)                                                              \
    X(vSetDisplayLightSectors, BOOLEAN)                                                                    \
    X(vSetDisplayLightSectorText, BOOLEAN)                                                                 \
    X(vSetDisplayOilGasArea, BOOLEAN)                                                                      \
    X(vSetDisplayWreck, BOOLEAN)                                                                           \
    X(vSetDisplayRock, BOOLEAN)                                                                            \
    X(vSetVossartRockFilter, BOOLEAN)                                                                      \
    X(vSetVossartRockFilterRange, double)                                                                  \
    X(vSetDisplayObstruction, BOOLEAN)                                                                     \
    X(vSetDisplayNaturalWaterFeature, BOOLEAN)                                                             \
    X(vSetDisplayFishingObject, BOOLEAN)                                                                   \
    X(vSetDisplayNatureOfSeabed, BOOLEAN)                                                                  \
    X(vSetDisplayPorts, BOOLEAN)                                                                           \
    X(vSetDisplayShoreLine, BOOLEAN)                                                                       \
    X(vSetDisplayRoads, BOOLEAN)                                                                           \
    X(vSetDisplayPointsOfInterest, BOOLEAN)                                                                \
    X(vSetDisplayPointsOfInterestLabels, BOOLEAN)                                                          \
    X(vSetDisplayNaturalLandFeature, BOOLEAN)                                                              \
    X(vSetFishingDataSource, BOOLEAN)                                                                      \
    X(vSetNavigationDataSource, BOOLEAN)                                                                   \
    X(vSetHDBoundaries, BOOLEAN)                                                                           \
    X(vSetSafeDepth, double)                                                                               \
    X(vSetShallowContour, double)                                                                          \
    X(vSetDeepContour, double)                                                                             \
    X(vSetDepthShades, S32)                                                                                \
    X(vSetDetailedTideStations, BOOLEAN)                                                                   \
    X(vSetSoundingHighlight, BOOLEAN)                                                                      \
    X(vSetSymbolHighlight, BOOLEAN)                                                                        \
    X(vSetInternational, BOOLEAN)                                                                          \
    X(vSetAlwaysShowHazards, BOOLEAN)                                                                      \
    X(SetViewRotation, double)                                                                             \
    X(SetViewScale, double)                                                                                \
    X(SetFastRendering, BOOLEAN)

// The engine's other calls: X(name).
#define U_CHART_GENERIC_ENGINE_OTHERS(X) \
    X(vInitQt)                           \
    X(vInitJubChart)                     \
    X(vAddMapFilePath)                   \
    X(vUpdateJubChartSource)             \
    X(vCloseJubChart)                    \
    X(s32CheckJubFile)                   \
    X(rGetVersions)                      \
    X(SetViewSize)                       \
    X(SetViewPosition)                   \
    X(vSetJubViews)                      \
    X(vRenderJubChart)                   \
    X(GetRenderingPercentage)            \
    X(bSetVossartGPSTimeInSec)           \
    X(bProximitySearch)                  \
    X(u32GetQueryResultCount)            \
    X(bFindTideStation)                  \
    X(pGetVossartInfoAtIndex)            \
    X(bGetVossartInfoAttrib)             \
    X(bGetVossartInfoName)               \
    X(bGetVossartInfoFeatureType)        \
    X(bGetVossartInfoDescription)        \
    X(bGetVossartInfoCredit)             \
    X(bGetVossartInfoCurrent)            \
    X(bGetVossartInfoTide)               \
    X(bGetVossartTideInfo)               \
    X(bGetVossartCurrentInfo)

// Declares a field whose type is read from the library's own declaration: X(vSetSafeDepth, double)
// becomes decltype(&::vSetSafeDepth) vSetSafeDepth. The second argument is dropped, so another
// type written in the list changes nothing here. The leading :: is needed because the field has
// the same name as the function; without it the name would change its meaning inside the struct.
// An overloaded function cannot stand in a list, since its address alone has no single type.
#define U_CHART_GENERIC_CALL_FIELD1(name, type) decltype(&::name) name;
// The same field for a list that gives names only. When the library changes a signature the field
// changes with it, and a double still written for the old signature no longer fits the field and
// fails to compile.
#define U_CHART_GENERIC_CALL_FIELD(name) decltype(&::name) name;
// Holds the setters first and the other calls after them. The real table is filled by position, so
// its initialiser must expand the two lists in this order too; otherwise addresses would meet
// fields of another type or, where the types agree, the wrong field without an error. A table
// initialised with fewer entries has null pointers in the rest, which must not be called. The
// fields are not const, so a copy of a real table can have single entries replaced.
struct U_CHART_GENERIC_ENGINE_CALLS {
    // The lists put no separator between their entries, so the macro passed in must bring its own:
    // the field macros end in a semicolon, the initialiser macros in a comma. One more entry in a
    // list thus gives one more field and one more address.
    U_CHART_GENERIC_ENGINE_SETTERS(U_CHART_GENERIC_CALL_FIELD1)
    U_CHART_GENERIC_ENGINE_OTHERS(U_CHART_GENERIC_CALL_FIELD)
};

// To add a lake-library call, write its name here once; its declaration must be visible at global
// scope through the headers included above, because the field macro asks for its type. The three
// calls that enumerate object texts belong together: ClBeginEnumObjectsText gives a handle,
// ClEnumNextObjectText is called with it for as long as it answers 1, and ClEndEnumObjectsText
// ends it.
#define U_CHART_GENERIC_LAKE_CALLS_LIST(X) \
    X(ClCreateInstance)                    \
    X(ClDestroyInstance)                   \
    X(ClGetChartPalette)                   \
    X(ClRenderChart)                       \
    X(ClAdjustToClosestScale)              \
    X(ClChartCardName)                     \
    X(ClSetHeap)                           \
    X(ClReleaseHeap)                       \
    X(IsQuarvisMetric)                     \
    X(ClCreatePath)                        \
    X(ClQMKPilotInit)                      \
    X(ClBeginEnumObjectsText)              \
    X(ClEnumNextObjectText)                \
    X(ClEndEnumObjectsText)
// A single expansion makes the whole struct. Two entries of the same function type could change
// places without a compile error, so a double is better filled by field name than by position.
struct U_CHART_GENERIC_LAKE_CALLS {
    U_CHART_GENERIC_LAKE_CALLS_LIST(U_CHART_GENERIC_CALL_FIELD)
};

// The tables in use.
const U_CHART_GENERIC_ENGINE_CALLS& U_CHART_GENERIC_rEngine(void);
// Gives the table in use at the moment of the call. The reference does not follow a later
// exchange: a caller that kept it would go on calling through the old table, so the lake-list code
// fetches it anew for each library call.
const U_CHART_GENERIC_LAKE_CALLS& U_CHART_GENERIC_rLake(void);
// The real libraries' tables.
const U_CHART_GENERIC_ENGINE_CALLS& U_CHART_GENERIC_rRealEngine(void);
// Gives the real table whatever table is in use, so a double can start from a copy of it, replace
// the entries it wants to watch and still pass calls on. Forwarding through the table in use would
// lead such a double back to itself.
const U_CHART_GENERIC_LAKE_CALLS& U_CHART_GENERIC_rRealLake(void);
// Puts other tables in place (tests); none puts the real one back. The table must outlive its use.
void U_CHART_GENERIC_vUseEngineCalls(const U_CHART_GENERIC_ENGINE_CALLS* pCalls);
// Stores the pointer and copies nothing, so a change that a test later makes to its own table is
// seen by the next call. The exchange does not wait for calls already running through the old
// table, and it leaves the engine's table alone, as the two pointers are separate.
void U_CHART_GENERIC_vUseLakeCalls(const U_CHART_GENERIC_LAKE_CALLS* pCalls);

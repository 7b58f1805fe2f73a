#pragma once
// The navigation data boxes that have a layout of their own (two stacked values, a waypoint,
// a position, clocks, sunrise and sunset, moon phases), drawn by the info task in the view task
// from the renderers the navigation task publishes as box keys. Every box is 158 x 94 pixels
// with its lower-left corner at the point; the renderers keep no state and read the keys afresh.

#include <time.h>

#include "graphics/g_types.h"
#include "menu/t_info.h"
#include "view/u_view.h"

constexpr S32 NAV_INFOBOX_WIDTH = 158;
constexpr S32 NAV_INFOBOX_HEIGHT = 94;

void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
// Dual boxes: nothing at all while not navigating.
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                        U32 nLang);
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                        U32 nLang);
void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                       U32 nLang);
// Waypoint boxes: "---" as the name while not navigating. With VIBD_RIGHT the waypoint/TTG box
// moves ppt->x on by a box width.
void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                             U32 nLang);
void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                 U32 nLang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* ppt,
                                                             VIB_DIRECTION eDirection, U32 nLang);
void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                                      U32 nLang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* ppt,
                                                                  VIB_DIRECTION eDirection, U32 nLang);

// The clock of "IDTM" in 100-pixel digits, centred in a box u32Width wide and u32Height high
// whose background the caller has drawn; nothing while "IDTM" is missing or invalid.
void IBRF_vRenderTimeOnlyZavnInfoBox(BITMAP* pBitmap, POINT* ppt, U32 nLang, U32 u32Width, U32 u32Height);
// "AM"/"PM" (the language's am/pm texts, wide, in a Unicode language) for the hour of
// pLocalTime into pUnitString (20 bytes, zeroed first); empty without "SITF" or in 24-hour format.
void IBRF_vAddAmPm(char* pUnitString, const struct tm* pLocalTime);

// Draw function of the sky-view view's data-box layer.
DRAW_FUNCTION T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews;

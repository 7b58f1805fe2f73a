#pragma once
// Stand-ins until the navigation data screens are built: the screens the Nav tab opens, the
// navigation data boxes' renderers and the big-digit boxes of the perspective view. The screens
// do not open and the renderers draw nothing, so a chosen box shows its title only.

#include "graphics/g_types.h"
#include "menu/t_info.h"
#include "view/u_view.h"

void T_NAV_GROUP_vSetup(void);
void T_NAV_GROUP_vWaypointSettings_Setup(void);
void T_NAV_EDIT_vTrackDefaultsSetup(void);

void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                        VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection,
                                          U32 u32Lang);
void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection,
                                             U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection,
                                                 U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                             VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                      VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                                  VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                        VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* pPoint,
                                                       VIB_DIRECTION eDirection, U32 u32Lang);

DRAW_FUNCTION T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews;

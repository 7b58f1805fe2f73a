// Stand-ins of the navigation data screens (see the header).
#include "navscreens/standin_navscreens.h"

#include "runtime/l_log.h"

void T_NAV_GROUP_vSetup(void) {
    log_me("[%d]%s: waypoint manager not built\n", __LINE__, __func__);
}

void T_NAV_GROUP_vWaypointSettings_Setup(void) {
    log_me("[%d]%s: waypoint settings not built\n", __LINE__, __func__);
}

void T_NAV_EDIT_vTrackDefaultsSetup(void) {
    log_me("[%d]%s: track defaults not built\n", __LINE__, __func__);
}

#define EMPTY_BOX(name) \
    void name(BITMAP*, POINT*, VIB_DIRECTION, U32) {}
EMPTY_BOX(IBRF_vRenderPositionInfoBox)
EMPTY_BOX(IBRF_vRenderTimeDateInfoBox)
EMPTY_BOX(IBRF_vRenderSunriseSunsetInfoBox)
EMPTY_BOX(IBRF_vRenderMoonPhaseInfoBox)
EMPTY_BOX(IBRF_vRenderTimeOnlyInfoBox)
EMPTY_BOX(IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox)
EMPTY_BOX(IBRF_vRenderTimeToGoOverSpeedInfoBox)
EMPTY_BOX(IBRF_vRenderWayPointOverTimeToGoInfoBox)
EMPTY_BOX(IBRF_vRenderDistanceToGoOverTimeToGoInfoBox)
EMPTY_BOX(IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox)
EMPTY_BOX(IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox)
EMPTY_BOX(IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox)
EMPTY_BOX(IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox)
EMPTY_BOX(IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox)
#undef EMPTY_BOX

void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

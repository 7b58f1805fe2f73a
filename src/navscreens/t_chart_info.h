#pragma once
// The chart-info task: the "Chart Info" and "Port Info" menus of the vector charts. The nearest port,
// tide station, current station or AIS target moves the chart cursor and opens the chart object info
// window; a port under the cursor offers its information, pilot-book page and panoramic photo.
//
// The menu actions and requests only post a message to the task (mailbox 33, key "TCIN"); searches
// and window fills run in its thread. T_CHART_INFO_vHandlePortInfoMenu and
// T_CHART_INFO_bHandleAisInfoMenu run in the calling task, which must be one of the chart-reading
// tasks (chartsource/u_chart_cache.h): a failed chart read ends them through its recovery point.

#include "base/gp_navig.h"
#include "runtime/message.h"

enum INFO_MENU_SELECTION : S32 {
    INFO_MENU_NEAREST_PORT = 0,
    INFO_MENU_NEAREST_TIDE = 1,
    INFO_MENU_NEAREST_CURRENT = 2,
    INFO_MENU_NEAREST_VESSEL = 3,
};

enum PORT_INFO_MENU_SELECTION : S32 {
    PORT_INFO_MENU_INFO = 0,
    PORT_INFO_MENU_PILOT_BOOK = 1,
    PORT_INFO_MENU_PANORAMIC_PHOTO = 2,
};

enum INFO_REQUEST_TYPE : S32 {
    INFO_REQUEST_INFO = 0,
    INFO_REQUEST_PILOT_BOOK = 1,
    INFO_REQUEST_PANORAMIC_PHOTO = 2,
};

struct MSG_CHART_INFO_MENU {
    GENERIC_MESSAGE Header;  // CMD_ID_CHART_INFO_MENU
    INFO_MENU_SELECTION selection;
};

struct MSG_PORT_INFO_MENU {
    GENERIC_MESSAGE Header;  // CMD_ID_PORT_INFO_MENU
    PORT_INFO_MENU_SELECTION selection;
};

struct MSG_CHART_INFO_REQUEST {
    GENERIC_MESSAGE Header;  // CMD_ID_CHART_INFO_REQUEST
    POINT ptMM;              // display coordinates, Mercator metres
    POSITION pos;            // degrees
    INFO_REQUEST_TYPE request_type;
    BOOLEAN bIsPortPos;  // INFO_REQUEST_PANORAMIC_PHOTO: the point is a port's
};

// The task; never returns.
void T_CHART_INFO_vMain(void);

// Menu actions (the menu task calls them): each posts its selection to the task.
void T_CHART_INFO_vChartInfoNearestPort(void);
void T_CHART_INFO_vChartInfoNearestTide(void);
void T_CHART_INFO_vChartInfoNearestCurrent(void);
void T_CHART_INFO_vChartInfoNearestTargetVessel(void);
void T_CHART_INFO_vPortInfoInfo(void);
void T_CHART_INFO_vPortInfoPilotBook(void);
void T_CHART_INFO_vPortInfoPanoramicPhoto(void);

// Requests from any task for a point in display coordinates with its position: the info window's
// lines, the port's pilot-book page, the panoramic photo (of the port at the point when bIsPortPos).
void T_CHART_INFO_vRequest(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPilotBook(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);

// Adds "Nearest Target Vessel" to the "Chart Info" menu (when the AIS menus are set up).
void T_CHART_INFO_vAddNearestTargetVessel(void);
// What a point in display coordinates offers: the "Port Info" menu for a port with a pilot-book page
// or a photo, else the info window (of the photo at the point, when there is one). Calling task.
void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos);
// Moves the cursor to the AIS target nearest the chart point; TRUE when it did. Calling task.
BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* pptMM);
// The handlers of the two menu messages (the task loop calls them).
void T_CHART_INFO_vHandleChartInfoMenuSelection(INFO_MENU_SELECTION selection);
void T_CHART_INFO_vHandlePortInfoMenuSelection(PORT_INFO_MENU_SELECTION selection);

#pragma once
// The live-map manager: one state object and a state machine that the live-mapping task steps once
// per 100 ms tick. It decides around which centre soundings are loaded, when a new map is gridded
// sub-tile by sub-tile, when new soundings are merged into the shown map and when raw soundings are
// drawn instead. Other tasks only leave requests: the view task the chart centre, the navigation
// task a deletion, the card task the closing of the log; the state machine takes them up at its next
// step, so that the sounding store and the gridder are only ever touched on the live-mapping task.

#include <atomic>

#include "runtime/types.h"

enum QUARVIS_MAPPING_LOCATION {
    QUARVIS_MAPPING_LOCATION_MANUAL = 1,
    QUARVIS_MAPPING_LOCATION_AUTO = 2,
};

enum QUARVIS_MAPPING_ACTION_REQUEST {
    QUARVIS_MAPPING_ACTION_REQUEST_NULL = 0,
    QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA = 1,
    QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP = 2,
    QUARVIS_MAPPING_ACTION_REQUEST_GEN_MAP = 3,
    QUARVIS_MAPPING_ACTION_REQUEST_VOID = 4,
    QUARVIS_MAPPING_ACTION_REQUEST_LU_ON = 5,
    QUARVIS_MAPPING_ACTION_REQUEST_LU_OFF = 6,
    QUARVIS_MAPPING_ACTION_REQUEST_SHOW_MAP = 7,
    QUARVIS_MAPPING_ACTION_REQUEST_SHOW_DATA = 8,
    QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA = 9,
    QUARVIS_MAPPING_ACTION_REQUEST_DELETE_POINT = 10,
    QUARVIS_MAPPING_ACTION_REQUEST_CANCEL = 11,
};

enum QUARVIS_MAPPING_CURRENTACTION {
    QUARVIS_MAPPING_CURRENTACTION_NULL = 0,
    QUARVIS_MAPPING_CURRENTACTION_VOID = 1,
    QUARVIS_MAPPING_CURRENTACTION_START_MAPPING = 2,
    QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING = 3,
    QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA = 4,
    QUARVIS_MAPPING_CURRENTACTION_RELOAD_DATA = 5,
};

// Save locations.
enum { SD_CARD1 = 0, SD_CARD2 = 1, INTERNAL = 2 };

struct LiveMapper_Struct {
    double dCurrentLat, dCurrentLong;
    double dClickLat, dClickLong;
    double dSetLat, dSetLong;
    double dSetLatMin, dSetLongMin, dSetLatMax, dSetLongMax;
    S32 s32MappingLocation;
    S32 s32DisplayMap;
    S32 s32DataUsage;
    // Written by other tasks too: a new request overwrites one not yet taken up.
    std::atomic<S16> s16MapperActionRequest;
    S16 s16MapperCurrentAction;
    BOOLEAN bHasBeenRendered;
    BOOLEAN bLocalUpdate;
    BOOLEAN bBackToLocalUpdate;
    BOOLEAN bMapDisplayed;
    BOOLEAN bIsMapping;
    BOOLEAN bAutoTurnOnMapDisplay;
    BOOLEAN bCPosSet;
    BOOLEAN bInitRawDataDisplay;
    BOOLEAN bUseDptOffset;
    float fDptOffset;  // metres
};
extern LiveMapper_Struct LiveMapper;

// On the live-mapping task.
void U_LIVEMAPPER_vInit(void);
void U_LIVEMAPPER_vSetDefaults(void);
void U_LIVEMAPPER_vGetDataValsMax(float* pfDpt, float* pfBT);
BOOLEAN U_LIVEMAPPER_bCreateLog(void);
BOOLEAN U_LIVEMAPPER_bProcessNewData(double dLat, double dLong, float fDpt, float fHardness, float fWeed);
void U_LIVEMAPPER_vAutomationManager(void);
void U_LIVEMAPPER_vSetAutoTrigger(void);
void U_LIVEMAPPER_vUpdateCenterPosition(double dLat, double dLong);
void U_LIVEMAPPER_vSetMapFrame(void);
// One step of the state machine; always TRUE.
BOOLEAN U_LIVEMAPPER_bUpdateManager(void);
BOOLEAN U_LIVEMAPPER_bIsMapping(void);
void U_LIVEMAPPER_vSwitchDisplayMode(BOOLEAN bMap, BOOLEAN bRawReload);
void U_LIVEMAPPER_vSwitchQZDisplayType(void);
// The mapping location of "SACP" (1 automatic, any other manual).
void U_LIVEMAPPER_vSetMappingLocation(S32 s32SettingValue);

// From any task.
// Closes the log so that the cards can be unmounted. From another task it waits, bounded, until the
// live-mapping task has closed it; FALSE when it did not in time.
BOOLEAN U_LIVEMAPPER_bCloseLog(void);
// View task: the chart centre moved; TRUE when a new map around it was requested.
BOOLEAN U_LIVEMAPPER_vUpdateChartCenterPosition(double dLat, double dLong);
BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void);
// Navigation task: deletes the soundings within 1.5 x dDiameter metres at the next step and then
// shows all raw soundings again.
void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLong, double dDiameter);
// Navigation task: a raw sounding lies in the square of dDiameter grid cells around the position.
BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLong, double dDiameter);

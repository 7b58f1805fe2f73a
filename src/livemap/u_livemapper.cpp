// The live-map manager's state machine and the entries other tasks call.
#include "livemap/u_livemapper.h"

#include <math.h>

#include <mutex>

#include "livemap/t_quarvis_live_internal.h"
#include "livemap/u_datafilemng.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_internal.h"
#include "runtime/l_log.h"

// The request member is exchanged atomically, while the centre is held in plain members; that is
// why U_LIVEMAPPER_vUpdateChartCenterPosition compares against the locked copy in s_Centre.
LiveMapper_Struct LiveMapper;

namespace {

constexpr double kDegPerMetre = 8.99462786704589e-06;
// Metres along 180 degrees; 180 divided by this gives kDegPerMetre, so both frame axes use the
// same sphere.
constexpr double kHalfCircumference = 20011945.203366984;
// Handed separately to the loader and to the gridder, so a step that does both asks for up to 160
// ms.
constexpr S32 kBudgetMs = 80;
constexpr S32 kSubTilesPerStep = 5;
// 1.25 sub-tiles: the boat or the chart may wander this far before the map follows.
constexpr double kFollow = 1.25;

// Sub-tiles tried since the last announcement made by vGridNewMap; the next step that finds a
// gridder running announces once and sets it back to 0.
int s32IsMappingBefore = 0;

// What the view task reads of the map centre, copied under a lock whenever the task changes it.
struct Centre {
    BOOLEAN bSet = FALSE;
    BOOLEAN bManual = FALSE;
    double dLat = 0, dLong = 0, dLatStep = 0, dLongStep = 0;
};
std::mutex s_CentreLock;
Centre s_Centre;

// A deletion the navigation task asked for, carried out at the next step.
std::mutex s_DeleteLock;
// One slot, guarded together with the array by s_DeleteLock: a second request made before the task
// takes up the first replaces it.
bool s_bDelete = false;
double s_adDelete[3] = {0, 0, 0};

// Has to run after a change to the set position, the mapping location or the grid steps, or the
// view task goes on comparing against the old centre.
void vPublishCentre() {
    const LiveMapper_Struct& l = LiveMapper;
    std::lock_guard<std::mutex> g(s_CentreLock);
    s_Centre.bSet = l.bCPosSet;
    s_Centre.bManual = l.s32MappingLocation != QUARVIS_MAPPING_LOCATION_AUTO;
    s_Centre.dLat = l.dSetLat;
    s_Centre.dLong = l.dSetLong;
    s_Centre.dLatStep = MapGenerator.dMapGridLatStep;
    s_Centre.dLongStep = MapGenerator.dMapGridLongStep;
}

void vRequest(S16 s16Request) {
    // There is one request slot, so a newer request overwrites one that has not been taken up yet.
    LiveMapper.s16MapperActionRequest.store(s16Request);
}

// Moves the map centre to the last clicked position. The frame is worked out from the centre, so
// it is recomputed after the centre is stored.
void vTakeClickAsCentre() {
    LiveMapper_Struct& l = LiveMapper;
    l.dSetLat = l.dClickLat;
    l.dSetLong = l.dClickLong;
    l.bCPosSet = TRUE;
    U_LIVEMAPPER_vSetMapFrame();
}

void vMappingPrepare() {
    // The generator is prepared before publishing, so that the copy for the view task takes the
    // grid steps as they stand afterwards.
    U_MAPGENERATOR_vMappingPrepare(LiveMapper.dSetLat, LiveMapper.dSetLong);
    vPublishCentre();
}

// Offers the generator both the active log and the loaded soundings for the sub-tile in hand.
// FALSE makes the callers leave the gridder unstarted. The mode flag is false in social mode.
BOOLEAN bAddMapData() {
    DataFileMng_Struct& d = DataFileMng;
    return U_MAPGENERATOR_bAddMapData(d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt, d.pfActiveLogBT,
                                      d.s32ActiveLogIndex, d.dAddLat, d.dAddLong, d.fAddDpt, d.fAddBT,
                                      d.s32AddIndex, d.s32ReqestedDataMode != QUARVIS_DATA_USE_MODE_SOCIAL,
                                      (U32)d.s32BTDataSelector);
}

// Runs the sub-tile in progress for one budget; a finished one is written and announced.
void vRunGridder() {
    if (U_MAPGENERATOR_bTileMapper_V2_RunGridder(kBudgetMs)) {
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
        U_MAPGENERATOR_bSetZqlUpdated();
    }
}

void vStartGridder() {
    // A cancel left over from an earlier map is cleared before the new sub-tile is set up.
    MapGenerator.bThreadCancelFlag = FALSE;
    U_MAPGENERATOR_vTileMapper_V2_Setup();
    vRunGridder();
}

void vBackToLocalUpdate() {
    LiveMapper_Struct& l = LiveMapper;
    // U_LIVEMAPPER_vSetAutoTrigger sets this flag when it suspends local updating for a new map;
    // it is used up here, so updating comes back only if it was on before.
    if (l.bBackToLocalUpdate) {
        l.bBackToLocalUpdate = FALSE;
        l.bLocalUpdate = TRUE;
    }
}

// Gathers for one budget; TRUE once the load is over, with *pbCancelled when the chart stopped it.
bool bLoadStep(bool* pbCancelled) {
    *pbCancelled = false;
    if (!U_DATAFILEMNG_bLoadAddData_GetFiles(kBudgetMs)) return false;
    U_DATAFILEMNG_bLoadAddData_Finalize();
    // The action ends here even for a cancelled load, so the automation manager is free to trigger
    // again; a caller that goes on to map must test *pbCancelled.
    LiveMapper.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
    *pbCancelled = DataFileMng.bLoaderCancelFlag.exchange(FALSE);
    return true;
}

// Takes the deletion out under the lock and carries it out after releasing it, so the asking task
// does not wait for the data work.
void vTakeUpDeletion() {
    double a[3];
    {
        std::lock_guard<std::mutex> g(s_DeleteLock);
        if (!s_bDelete) return;
        s_bDelete = false;
        for (int i = 0; i < 3; i++) a[i] = s_adDelete[i];
    }
    // The reach passed on is one and a half times the requested diameter: 10 becomes 15. When
    // something was deleted, the raw view is requested, and the same step takes that up because
    // U_LIVEMAPPER_bUpdateManager looks at requests next.
    if (U_DATAFILEMNG_s32DeleteData(a[0], a[1], a[2] * 1.5) > 0)
        vRequest(QUARVIS_MAPPING_ACTION_REQUEST_SHOW_DATA);
}

void vTakeUpRequest() {
    LiveMapper_Struct& l = LiveMapper;
    // Read and cleared in one operation, so a request stored while this one is being handled stays
    // for the next step.
    const S16 request = l.s16MapperActionRequest.exchange(QUARVIS_MAPPING_ACTION_REQUEST_NULL);
    switch (request) {
        case QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA:
        case QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP:
        case QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA:
            vTakeClickAsCentre();
            U_DATAFILEMNG_bLoadAddData_Setup(l.dSetLat, l.dSetLong);
            // The old map no longer counts as available while data for the new centre is loading,
            // so a show-map request in that time leaves the display as it is.
            MapGenerator.bMapAvailable = FALSE;
            if (request == QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP)
                l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING;
            else if (request == QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA)
                l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA;
            break;
        // Grids the soundings already in memory around the clicked centre, without a load.
        case QUARVIS_MAPPING_ACTION_REQUEST_GEN_MAP:
            vTakeClickAsCentre();
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_START_MAPPING;
            break;
        case QUARVIS_MAPPING_ACTION_REQUEST_LU_ON:
            // Local updates need a prepared map to draw into; without one the clicked position
            // becomes the centre first. An available map keeps its centre.
            if (!MapGenerator.bMapAvailable) {
                vTakeClickAsCentre();
                vMappingPrepare();
            }
            // Leaves the display switch to vLocalUpdate, which turns the map on once one is
            // available.
            l.bAutoTurnOnMapDisplay = TRUE;
            l.bLocalUpdate = TRUE;
            break;
        case QUARVIS_MAPPING_ACTION_REQUEST_LU_OFF:
            l.bLocalUpdate = FALSE;
            break;
        case QUARVIS_MAPPING_ACTION_REQUEST_SHOW_MAP:
            if (MapGenerator.bMapAvailable) l.bMapDisplayed = TRUE;
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
            break;
        case QUARVIS_MAPPING_ACTION_REQUEST_SHOW_DATA:
            l.bMapDisplayed = FALSE;
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
            // The full raw redraw happens in vLocalUpdate, so it waits for as long as bIsMapping
            // sends the steps to vGridNewMap.
            l.bInitRawDataDisplay = TRUE;
            break;
        case QUARVIS_MAPPING_ACTION_REQUEST_DELETE_POINT:
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
            break;
        // Ends the load or map in progress but leaves bCPosSet alone, so the centre still counts
        // as set.
        case QUARVIS_MAPPING_ACTION_REQUEST_CANCEL:
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
            U_MAPGENERATOR_vCancelMapping();
            l.bIsMapping = FALSE;
            break;
        default:
            break;
    }
    vPublishCentre();
}

// Steps 4: no new map in the making, so the shown map (or the raw view) takes the new soundings.
void vLocalUpdate() {
    LiveMapper_Struct& l = LiveMapper;
    DataFileMng_Struct& d = DataFileMng;
    MapGenerator_Struct& g = MapGenerator;
    // A full raw redraw comes before everything else here and happens even with local updating
    // off, which it then switches on. In social mode the count passed for the active log is 0, so
    // its soundings are left out.
    if (l.bInitRawDataDisplay) {
        U_MAPGENERATOR_vDrawAllRawData(
            d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt,
            d.s32ReqestedDataMode == QUARVIS_DATA_USE_MODE_SOCIAL ? 0 : d.s32ActiveLogIndex, d.dAddLat,
            d.dAddLong, d.fAddDpt, d.s32AddDataPointsFromFileBeforeSD, l.s32DataUsage == 1 ? TRUE : FALSE);
        l.bInitRawDataDisplay = FALSE;
        l.bBackToLocalUpdate = FALSE;
        l.bLocalUpdate = TRUE;
        U_MAPGENERATOR_bSetZqlUpdated();
        return;
    }
    if (!l.bLocalUpdate) return;
    if (l.s32DisplayMap == 1) {
        // The sub-tile in progress is carried on first; bHasNewData stays set meanwhile, so the
        // new soundings are picked up once the gridder is free.
        if (g.bThreadOn) {
            vRunGridder();
            return;
        }
        if (d.bHasNewData && l.bCPosSet) {
            d.bHasNewData = FALSE;
            // Marks the coming sub-tile as an update of the shown map; vGridNewMap sets the same
            // flag to FALSE for its own tiles.
            g.bLocalUpdate = TRUE;
            if (U_MAPGENERATOR_bSetLUPos(l.dCurrentLat, l.dCurrentLong) && bAddMapData()) {
                vStartGridder();
                U_MAPGENERATOR_bSetZqlUpdated();
            }
            if (l.bAutoTurnOnMapDisplay && g.bMapAvailable) {
                l.bAutoTurnOnMapDisplay = FALSE;
                l.bMapDisplayed = TRUE;
            }
        }
        return;
    }
    if (d.bHasNewData && l.bCPosSet) {
        U_MAPGENERATOR_vDrawLatestRawData(d.dActiveLogLat, d.dActiveLogLong, d.fActiveLogDpt,
                                          d.s32ActiveLogIndex);
        U_MAPGENERATOR_bSetZqlUpdated();
    }
    // In the raw view the flag is dropped even without a centre, whereas the map path above keeps
    // it until a centre is set.
    d.bHasNewData = FALSE;
}

// Step 5: the new map, one sub-tile at a time; empty ones are skipped, up to 5 a step.
void vGridNewMap() {
    LiveMapper_Struct& l = LiveMapper;
    MapGenerator_Struct& g = MapGenerator;
    if (g.bThreadOn) {
        // Cleared again before the sub-tile is resumed, since the gridder works over several
        // steps.
        g.bThreadCancelFlag = FALSE;
        vRunGridder();
        vBackToLocalUpdate();
        if (s32IsMappingBefore > 0) {
            s32IsMappingBefore = 0;
            U_MAPGENERATOR_bSetZqlUpdated();
        }
        return;
    }
    // Reached on the step after the last sub-tile has finished, because a running gridder returns
    // above. Clearing bIsMapping hands the following steps to vLocalUpdate.
    if (g.s16TileNext >= g.s16TotalTiles) {
        l.bIsMapping = FALSE;
        log_me("[%d]%s: all tiles done!\n", __LINE__, __func__);
        U_MAPGENERATOR_bSetZqlUpdated();
        vBackToLocalUpdate();
        return;
    }
    for (S32 tried = 0; tried < kSubTilesPerStep && g.s16TileNext < g.s16TotalTiles; tried++) {
        s32IsMappingBefore++;
        g.s16TileProcessing = g.s16TileNext;
        // Advanced before the data test, so an empty sub-tile is passed for good. If the first two
        // are empty and the third has data, the index moves on by 3 and the loop stops there.
        g.s16TileNext++;
        g.bLocalUpdate = FALSE;
        if (bAddMapData()) {
            vStartGridder();
            break;
        }
    }
    // The display switches to the new map once the sub-tile index is above 0 and the generator
    // reports a map.
    if (g.bMapAvailable && g.s16TileProcessing > 0) l.bMapDisplayed = TRUE;
}

}  // namespace

void U_LIVEMAPPER_vSetDefaults(void) {
    LiveMapper_Struct& l = LiveMapper;
    l.s32MappingLocation = QUARVIS_MAPPING_LOCATION_AUTO;
    l.s32DisplayMap = 1;
    l.s32DataUsage = 1;
    vPublishCentre();
}

void U_LIVEMAPPER_vInit(void) {
    LiveMapper_Struct& l = LiveMapper;
    U_LIVEMAPPER_vSetDefaults();
    l.bHasBeenRendered = FALSE;
    l.bLocalUpdate = TRUE;
    l.bBackToLocalUpdate = l.bMapDisplayed = l.bIsMapping = l.bAutoTurnOnMapDisplay = FALSE;
    l.bCPosSet = l.bInitRawDataDisplay = l.bUseDptOffset = FALSE;
    // Lies outside the range of -90 to 90 degrees, so it cannot be mistaken for a real latitude.
    l.dCurrentLat = 1000.0;
    l.s16MapperActionRequest.store(QUARVIS_MAPPING_ACTION_REQUEST_NULL);
    l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
    l.fDptOffset = 0;
    s32IsMappingBefore = 0;
    {
        std::lock_guard<std::mutex> g(s_DeleteLock);
        // A deletion asked for before the start would otherwise run in the first step.
        s_bDelete = false;
    }
    U_MAPGENERATOR_vInit();
    U_DATAFILEMNG_vInit();
    // Published again because U_LIVEMAPPER_vSetDefaults did so before bCPosSet was cleared and the
    // generator initialised.
    vPublishCentre();
}

void U_LIVEMAPPER_vGetDataValsMax(float* pfDpt, float* pfBT) {
    *pfDpt = 408.0f;
    *pfBT = 3276.0f;
}

BOOLEAN U_LIVEMAPPER_bCreateLog(void) {
    return U_DATAFILEMNG_bStartNewLog();
}

BOOLEAN U_LIVEMAPPER_bCloseLog(void) {
    // A caller that may touch the store closes the log directly; others hand the work to the task.
    if (QUARVISLIVE_bMayTouchStore()) return U_DATAFILEMNG_bCheckTransferLog();
    return QUARVISLIVE_bCloseLogByTask(3000);
}

BOOLEAN U_LIVEMAPPER_bProcessNewData(double dLat, double dLong, float fDpt, float fHardness, float fWeed) {
    LiveMapper_Struct& l = LiveMapper;
    l.dCurrentLat = dLat;
    l.dCurrentLong = dLong;
    // Changes the local copy before it is logged, so the log holds the corrected depth: 12.5 with
    // an offset of 0.5 is stored as 12.0.
    if (l.bUseDptOffset) fDpt -= l.fDptOffset;
    return U_DATAFILEMNG_bAddPointToActiveLog(dLat, dLong, fDpt, fHardness, fWeed);
}

void U_LIVEMAPPER_vSetMapFrame(void) {
    LiveMapper_Struct& l = LiveMapper;
    // Integer division comes first, then half a cell is added: a map size of 101 gives 50.5 and a
    // size of 100 gives 49.5.
    const double half = (double)((MapGenerator.s16MapSize - 1) / 2) + 0.5;
    l.dSetLatMax = l.dSetLat + half * kDegPerMetre;
    l.dSetLatMin = l.dSetLat - half * kDegPerMetre;
    // Meridians draw together away from the equator, so the longitude half-width grows by 1 /
    // cos(latitude): at 60 degrees it is twice the latitude half-height.
    const double w = half * 180.0 / (cos(l.dSetLat * M_PI / 180.0) * kHalfCircumference);
    l.dSetLongMin = l.dSetLong - w;
    l.dSetLongMax = l.dSetLong + w;
}

void U_LIVEMAPPER_vSetAutoTrigger(void) {
    LiveMapper_Struct& l = LiveMapper;
    // Local updating pauses while the new map is made, and the second flag remembers to resume it.
    // If it was already off, neither flag changes.
    if (l.bLocalUpdate) {
        l.bLocalUpdate = FALSE;
        l.bBackToLocalUpdate = TRUE;
    }
    const S16 request = l.s32DisplayMap == 1 ? QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP
                                             : QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA;
    vRequest(request);
    log_me("[%d]%s: setting new MC, action: %d\n", __LINE__, __func__, (int)request);
    l.dClickLat = l.dCurrentLat;
    l.dClickLong = l.dCurrentLong;
}

void U_LIVEMAPPER_vUpdateCenterPosition(double dLat, double dLong) {
    LiveMapper.dCurrentLat = dLat;
    LiveMapper.dCurrentLong = dLong;
    U_LIVEMAPPER_vSetAutoTrigger();
}

// Decides whether the map needs a new centre. A running action blocks it. With a manual location
// it triggers only while no centre is set; in automatic mode it also follows the boat.
void U_LIVEMAPPER_vAutomationManager(void) {
    const LiveMapper_Struct& l = LiveMapper;
    if (l.s16MapperCurrentAction != QUARVIS_MAPPING_CURRENTACTION_NULL) return;
    if (l.s32MappingLocation != QUARVIS_MAPPING_LOCATION_AUTO) {
        if (!l.bCPosSet) U_LIVEMAPPER_vSetAutoTrigger();
        return;
    }
    if (!l.bCPosSet) {
        U_LIVEMAPPER_vSetAutoTrigger();
        return;
    }
    // A map in the making is finished before the boat's movement can move the centre again.
    if (l.bIsMapping) return;
    // Leaving the range on one axis is enough. With a latitude step of 0.001 degrees the boat may
    // move 0.00125 degrees north or south before a new map is triggered.
    if (fabs(l.dCurrentLat - l.dSetLat) > kFollow * MapGenerator.dMapGridLatStep ||
        fabs(l.dCurrentLong - l.dSetLong) > kFollow * MapGenerator.dMapGridLongStep)
        U_LIVEMAPPER_vSetAutoTrigger();
}

void U_LIVEMAPPER_vSetMappingLocation(S32 s32SettingValue) {
    LiveMapper.s32MappingLocation =
        s32SettingValue == 1 ? QUARVIS_MAPPING_LOCATION_AUTO : QUARVIS_MAPPING_LOCATION_MANUAL;
    vPublishCentre();
}

// Asks for a new map around the chart centre. It returns TRUE only when a trigger was set, and
// declines if the boat drives the centre, the location is manual or the chart is still near the
// centre.
BOOLEAN U_LIVEMAPPER_vUpdateChartCenterPosition(double dLat, double dLong) {
    if (!isfinite(dLat) || !isfinite(dLong)) return FALSE;
    if (QUARVISLIVE_bBoatDrivesCentre()) return FALSE;
    Centre c;
    {
        std::lock_guard<std::mutex> g(s_CentreLock);
        // Copied so that the comparisons use one consistent centre without holding the lock.
        c = s_Centre;
    }
    if (c.bManual) return FALSE;
    log_me("[%d]%s: chart calling... \n", __LINE__, __func__);
    // Both axes must be within range for the call to be ignored. Before a first centre is set, the
    // distance does not count.
    if (c.bSet && fabs(dLat - c.dLat) <= kFollow * c.dLatStep &&
        fabs(dLong - c.dLong) <= kFollow * c.dLongStep)
        return FALSE;
    log_me("[%d]%s: chart calling 2. \n", __LINE__, __func__);
    // Stops a load in progress: bLoadStep reads and clears this flag, and the loaded data is then
    // not mapped. The cancel request below ends the mapping itself.
    DataFileMng.bLoaderCancelFlag = TRUE;
    QUARVISLIVE_vSetChartTrigger(dLat, dLong);
    vRequest(QUARVIS_MAPPING_ACTION_REQUEST_CANCEL);
    return TRUE;
}

BOOLEAN U_LIVEMAPPER_bIsRecordingOn(void) {
    return QUARVISLIVE_bIsOn();
}

BOOLEAN U_LIVEMAPPER_bIsMapping(void) {
    return LiveMapper.bIsMapping;
}

void U_LIVEMAPPER_vSwitchDisplayMode(BOOLEAN bMap, BOOLEAN bRawReload) {
    LiveMapper_Struct& l = LiveMapper;
    U_MAPGENERATOR_vCancelMapping();
    if (bMap) {
        U_MAPGENERATOR_vInvalidateBTLayer();
        l.s32DisplayMap = 1;
        vRequest(QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_GEN_MAP);
        // In automatic mode the map is made around the boat; with a manual location the last
        // clicked position stays the centre.
        if (l.s32MappingLocation == QUARVIS_MAPPING_LOCATION_AUTO) {
            l.dClickLat = l.dCurrentLat;
            l.dClickLong = l.dCurrentLong;
        }
        log_me("[%d]%s: map display on\n", __LINE__, __func__);
        return;
    }
    l.s32DisplayMap = 0;
    l.bIsMapping = FALSE;
    U_MAPGENERATOR_vCancelMapping();
    // With reload, soundings are loaded around the clicked position first; without it, those in
    // memory are drawn again.
    vRequest(bRawReload ? QUARVIS_MAPPING_ACTION_REQUEST_LOAD_DATA_SHOW_DATA
                        : QUARVIS_MAPPING_ACTION_REQUEST_SHOW_DATA);
    log_me("[%d]%s: raw display on\n", __LINE__, __func__);
}

void U_LIVEMAPPER_vSwitchQZDisplayType(void) {
    U_MAPGENERATOR_vCancelMapping();
    U_MAPGENERATOR_vInvalidateQZLayer();
    U_MAPGENERATOR_vInvalidateBTLayer();
}

// Leaves the deletion for the mapping task and wakes it, so the data is still unchanged when this
// returns. Values that are not finite are dropped here.
void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLong, double dDiameter) {
    if (!isfinite(dLat) || !isfinite(dLong) || !isfinite(dDiameter)) return;
    {
        std::lock_guard<std::mutex> g(s_DeleteLock);
        s_bDelete = true;
        s_adDelete[0] = dLat;
        s_adDelete[1] = dLong;
        s_adDelete[2] = dDiameter;
    }
    QUARVISLIVE_vWake();
}

BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLong, double dDiameter) {
    if (!isfinite(dLat) || !isfinite(dLong) || !isfinite(dDiameter)) return FALSE;
    // Held until return, so the array selector, the corners and the depths belong to the same
    // state of the grid.
    MAPGENERATOR_GridLock lock;
    const QZShmGrid_Struct& q = QZShmGrid;
    if (!q.bSurfaceIsRawData) return FALSE;
    const double w = q.dLong[1] - q.dLong[2], h = q.dLat[0] - q.dLat[2];
    // Written as negated comparisons so that a NaN extent is rejected along with zero and negative
    // ones.
    if (!(w > 0) || !(h > 0)) return FALSE;
    const double fx = (dLong - q.dLong[2]) * 1024 / w + 1024.5, fy = (q.dLat[0] - dLat) * 1024 / h + 1024.5;
    // Far outside the grid: no window can reach it, and the casts below stay defined.
    if (fabs(fx) > 1e6 || fabs(fy) > 1e6 || dDiameter > 1e6) return FALSE;
    // Adding 1024.5 before the cast and taking 1024 off after it rounds to the nearest cell just
    // below zero too: -0.7 becomes 1023.8, then 1023, then -1. The diameter counts in grid cells;
    // 5 gives a radius of 3.
    const S32 x = (S32)fx - 1024, y = (S32)fy - 1024, r = (S32)(0.5 + dDiameter * 0.5);
    const S32 x0 = x - r > 0 ? x - r : 0, y0 = y - r > 0 ? y - r : 0;
    // The upper bound is exclusive: centre 10 with radius 3 searches cells 7 to 13. The window is
    // a square, clipped to the grid.
    const S32 x1 = x + r + 1 < QZSHMGRID_SIZE ? x + r + 1 : QZSHMGRID_SIZE;
    const S32 y1 = y + r + 1 < QZSHMGRID_SIZE ? y + r + 1 : QZSHMGRID_SIZE;
    if (x0 >= QZSHMGRID_SIZE || y0 >= QZSHMGRID_SIZE || x1 <= 0 || y1 <= 0) return FALSE;
    const S16(*depth)[QZSHMGRID_SIZE] = q.s32CurrentArray == 0 ? q.s16Depth0 : q.s16Depth1;
    // A depth of 0 or more counts as a sounding; negative values are passed over as empty.
    for (S32 i = x0; i < x1; i++)
        for (S32 j = y0; j < y1; j++)
            if (depth[i][j] >= 0) {
                log_me("[%d]%s: found data at (%d,%d)\n", __LINE__, __func__, (int)i, (int)j);
                return TRUE;
            }
    return FALSE;
}

// One step of the mapping task. Deletions come before requests, and requests before the current
// action, so that what one stage asks for is acted on by the next within the same step.
BOOLEAN U_LIVEMAPPER_bUpdateManager(void) {
    LiveMapper_Struct& l = LiveMapper;
    DataFileMng_Struct& d = DataFileMng;
    vTakeUpDeletion();
    if (l.s16MapperActionRequest.load() > 0) vTakeUpRequest();
    // A restarted active log calls for the data to be gathered again around the present centre;
    // this replaces the action that was in progress.
    if (d.bActiveLogRestarted) {
        d.bActiveLogRestarted = FALSE;
        U_DATAFILEMNG_bLoadAddData_Setup(l.dSetLat, l.dSetLong);
        l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_RELOAD_DATA;
    }
    bool cancelled = false;
    switch (l.s16MapperCurrentAction) {
        case QUARVIS_MAPPING_CURRENTACTION_START_MAPPING:
            l.s16MapperCurrentAction = QUARVIS_MAPPING_CURRENTACTION_NULL;
            vMappingPrepare();
            l.bIsMapping = TRUE;
            vGridNewMap();
            return TRUE;
        case QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_START_MAPPING:
            log_me("[%d]%s: call U_DATAFILEMNG_bAddLoadData_GetFiles\n", __LINE__, __func__);
            // Until the load is over, and also when it was cancelled, control goes on to the
            // common end, so a map being shown still takes new soundings.
            if (bLoadStep(&cancelled) && !cancelled) {
                vMappingPrepare();
                l.bIsMapping = TRUE;
                vGridNewMap();
                return TRUE;
            }
            break;
        case QUARVIS_MAPPING_CURRENTACTION_LOADINGDATA_SHOW_DATA:
            if (bLoadStep(&cancelled) && !cancelled) {
                vMappingPrepare();
                l.bMapDisplayed = FALSE;
                l.bInitRawDataDisplay = TRUE;
            }
            break;
        case QUARVIS_MAPPING_CURRENTACTION_RELOAD_DATA:
            // Unlike the other loads, a reload holds back gridding and local updates until the
            // data is complete.
            if (!bLoadStep(&cancelled)) return TRUE;
            break;
        default:
            break;
    }
    if (l.bIsMapping)
        vGridNewMap();
    else
        vLocalUpdate();
    return TRUE;
}

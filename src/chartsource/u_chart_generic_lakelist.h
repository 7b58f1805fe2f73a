#pragma once
// The lake list: one entry per lake of the lake cards, read from their "lakelist.txt" files, for
// the navigation screens to page through and jump to; the same queries answer for the fishing-spot
// lake list (list type other than 0). Also the lake nearest the boat among the custom-chart layers,
// the object texts and trolling-motor track of the open lake chart, and pointing the open lake
// chart at a layer on the other card. Queries take the switch mutex (71).

#include "chartsource/u_chart_generic_layers.h"
#include "runtime/types.h"

struct TorvaneRequest;

typedef struct LakeListItemTag {
    char cLakeName[64];
    char cCounty[64];
    double dLat;
    double dLon;
    U32 u32Width;
    U32 u32Height;
    U32 u32Acres;
    BOOLEAN bOrvida;
} XQLakeListItem;

typedef struct LakeListTag {
    BOOLEAN bIsLoaded;
    U32 u32NumRecords;
    XQLakeListItem* pRecord;
} XQLakeList;

// The most lakes one pool block holds; a longer list stops loading there.
constexpr U32 U_CHART_GENERIC_MAX_LAKES = 5124;

// Rebuilds the lake list from the layer list; always TRUE. Navigation task, no lock.
BOOLEAN U_CHART_GENERIC_bLoadXQLakeList(void);
// u32Type 0: the lake list (only while the lake-chart library is the source); other: fishing spots.
S32 U_CHART_GENERIC_nLakeListGetNumberOfRecords(U32 u32Type);
BOOLEAN U_CHART_GENERIC_bLakeListIsRecordValid(U32 u32Index, U32 u32Type);
const char* U_CHART_GENERIC_pcLakeListGetName(U32 u32Index, U32 u32Type);
BOOLEAN U_CHART_GENERIC_bLakeListIsKelvra(U32 u32Index);
// Two info lines of a lake; each call overwrites its own 80-character buffer.
const char* U_CHART_GENERIC_pcLakeListGetInfo1(U32 u32Index);
const char* U_CHART_GENERIC_pcLakeListGetInfo2(U32 u32Index);
double U_CHART_GENERIC_dLakeListGetLatitude(U32 u32Index);
double U_CHART_GENERIC_dLakeListGetLongitude(U32 u32Index);
// The chart zoom level that shows the lake whole (8 to 31); 0 outside the lake-chart source.
S32 U_CHART_GENERIC_s32LakeListGetChartScale(U32 u32Index);

// Base layer and overlay (-1 none) of the custom-chart lake nearest the boat ("ILAT", "ILON");
// an aerial layer of that lake becomes the base and the lake's first layer the overlay.
void U_CHART_GENERIC_vFindClosestLake(U32* u32BaseLayer, S32* s32OverlayLayer);

// Object texts of the open lake chart around a position, one line at a time.
BOOLEAN U_CHART_GENERIC_bEnumChartInfoBegin(double fLatitude, double fLongitude);
const char* U_CHART_GENERIC_pcEnumChartInfoNext(void);
void U_CHART_GENERIC_pcEnumChartInfoEnd(void);

// The lake-chart library's trolling-motor track request; none outside the lake-chart source.
TorvaneRequest* U_CHART_GENERIC_vQMKPilotInit(double fLatitude, double fLongitude, int maxTrackPoints,
                                              double trackPointSpacing, char* pickText, int* pnPickDepth,
                                              int* pnazimuthFromStart, int* pndeeperFlag, int* pnuserPicked);

// Points the open lake chart at layer record s32Index (on either card) without closing it.
BOOLEAN U_CHART_GENERIC_vChartCardOpen_TarnmarkDualMMCPath(S32 s32Index, S32 nMapX, S32 nMapY);
// The cache ID of the layer the open lake chart shows (8 characters copied).
void U_CHART_GENERIC_vGetCurrentPathName(char* ChartPathString);

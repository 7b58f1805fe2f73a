#pragma once
// Stand-ins until the navigation data screens are built: what the chart-info task asks of the chart
// object info window. Nothing is shown; each call is recorded, and the port and photo look-ups answer
// what a test set (by default: no port, no pilot book, no photo).

#include <string>

#include "base/gp_navig.h"
#include "vectorkit/gp2chart.h"

// The port nearest a chart point (Mercator metres) in the port data of the chart there: TRUE with
// its point and code.
BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pChartPointMM, POINT* pPortPointMM, S32* pPortCode);
// Whether the port at the point has a pilot-book page; every output may be null.
BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(const POINT* pPortPointMM, char* pFile, U32 u32FileLength,
                                          char* pMarina, U32 u32MarinaLength, S32* pChartId);
// Whether a panoramic photo exists for the port at the point (bIsPortPos) or at the point itself.
BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pPointMM, MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature,
                                   RESOURCECONTEXT2* pResource, BOOLEAN bIsPortPos);
// The info window's lines for a point in display coordinates and its position.
void T_NAV_INFO_vFill(const POINT* pPointMM, const POSITION* pPosition);
void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pPointMM, const POSITION* pPosition, BOOLEAN bIsPortPos);
void T_NAV_INFO_vOpenPilotBook(const POINT* pPointMM);
void T_NAV_INFO_vRedrawGraph(void);

// What the look-ups answer, for tests.
struct T_NAV_INFO_STANDIN {
    BOOLEAN bPort = FALSE;
    POINT ptPort = {0, 0};
    S32 s32PortCode = 0;
    BOOLEAN bPilotBook = FALSE;
    BOOLEAN bPortPhoto = FALSE;   // a photo of the port
    BOOLEAN bPointPhoto = FALSE;  // a photo at a point that is no port
};
void T_NAV_INFO_vSetStandIn(const T_NAV_INFO_STANDIN& sAnswers);
// The calls since the last take, one line each ("Setup 0 1", "Fill x y lat lon", ...).
std::string T_NAV_INFO_sTakeCalls(void);
// Records one call (the info window's setup and reset record theirs too).
void T_NAV_INFO_vRecordCall(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));

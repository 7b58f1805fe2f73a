#pragma once
// The chart object info window: what lies at a spot of a chart view. Two forms share mutex 12
// (RES_NAV_INFO), layer NAV_INFO_LAYER and one key registration: the list window (up to 286 lines
// of a label and a value; vector charts, AIS targets, lake charts, and the port photo) and the
// object window (up to 256 texts and positions of the chart engine's query, with a tide or current
// graph). The navigation task opens the window and passes it its keys; the chart-info task fills it
// (CMD_ID_CHART_INFO_REQUEST); the view task draws it.

#include "base/gp_navig.h"
#include "graphics/g_types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

#include "vectorkit/gp2chart.h"

struct ais_DeviceInfo;

// --- The window ---
// Opens the window: the object window on an engine chart unless an AIS target lies within 10 NM of
// the cursor, else the list window (a port-photo window with bIsPhoto). bIsChart is not used.
void T_NAV_INFO_vSetup(BOOLEAN bIsPhoto, BOOLEAN bIsChart);
// Every key event of the navigation task, before its own handling: TRUE when the window took it.
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// The layer's draw function.
void T_NAV_INFO_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Closes the window from outside; the priority is not used.
void T_NAV_INFO_vReset(U32 u32Priority);
// Closes whichever window is open; the caller holds RES_NAV_INFO.
void T_NAV_INFO_vResetState(void);
// Redraws the graph of the open window (a palette change).
void T_NAV_INFO_vRedrawGraph(void);

// --- Content (the chart-info task) ---
// Appends a line (label may be none), wrapped when it does not fit; FALSE when the list window is
// closed or full. With bMalloced the texts are handed over: both must be pool blocks, released
// after copying (also on failure).
BOOLEAN T_NAV_INFO_bAddChartInfoLine(char* sLineLeft, char* sLine, BOOLEAN bMalloced, U32 nIndent);
BOOLEAN T_NAV_INFO_bAddLine(char* sLine, BOOLEAN bMalloced, U32 nIndent);
// The text is listed as a top-level line (or as the values of a wrapped one joined).
BOOLEAN T_NAV_INFO_bLineExists(const char* sLine);
// Replaces the value of the first line whose value equals sOldLine (first 88 bytes) by a copy of
// sNewLine; a handed-over sNewLine (pool block) is released.
BOOLEAN T_NAV_INFO_bReplaceLine(const char* sOldLine, char* sNewLine, BOOLEAN bMalloced);
void T_NAV_INFO_vFreeMallocedLines(void);
// The fill request: the point in display Mercator metres and its position.
void T_NAV_INFO_vFill(const POINT* pptMM, const POSITION* ppos);
void T_NAV_INFO_vGetWaypointInfo(U32 u32Waypoint, const POSITION* ppos);
void T_NAV_INFO_vInsertVossartPosition(const ICON* pIcon, const POSITION* pPos);
void T_NAV_INFO_vInsertVossartData(const char* pChar, U32 u32Size);
void T_NAV_INFO_vFreeVossartData(void);

// --- Graphs (callers hold RES_NAV_INFO) ---
BOOLEAN T_NAV_INFO_bDrawGraph(void);
BOOLEAN T_NAV_INFO_bDrawVossartGraph(void);

// --- AIS vessel ---
// The vessel's lines; the caller holds RES_AIS_DATA.
void T_NAV_INFO_vFillVessel(const ais_DeviceInfo* pAisInfo);

// --- Ports, pilot book and photos (the chart-info task, under a chart-read recovery point) ---
BOOLEAN T_NAV_INFO_bGetPortAtCursor(const POINT* pptCursor, POINT* pptPort, S32* pPortCode);
BOOLEAN T_NAV_INFO_bPortHasPilotBookEntry(const POINT* pptMM, char* pFilename, U32 nFilenameLength,
                                          char* pMarina, U32 nMarinaLength, S32* pChartId);
BOOLEAN T_NAV_INFO_bSearchForPhoto(const POINT* pptMM, MAPCONTEXT2* pMapContext, FEATURECONTEXT2* pFeatureContext,
                                   RESOURCECONTEXT2* pResourceContext, BOOLEAN bIsPortPos);
void T_NAV_INFO_vOpenPilotBook(const POINT* pptMM, const POSITION* ppos);
void T_NAV_INFO_vOpenPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);

// --- Vector chart objects and sites (the port-table calls: navscreens/t_nav_info_ports.h) ---
void T_NAV_INFO_vAddChartInfo(POINT ptMM);
// Copies pInput into pOutput (nOutput bytes, always terminated) with every '&' as "and".
void T_NAV_INFO_vTranslateAmpersand(char* pOutput, U32 nOutput, const char* pInput);

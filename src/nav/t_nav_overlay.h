#pragma once
// Navigation overlays of the 2D chart images: tracks, routes, waypoints, circles, AIS targets, the
// boat, the north arrow and the flags, drawn over a rendered chart by the view task. Everything
// here reads the store and the navigation state under mutex 9 (RES_NAV_DATA) as each function says.

#include "base/u_nav.h"
#include "base/u_nav_twr.h"
#include "base/u_nav_view.h"
#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "livemap/u_mapgenerator_overlay.h"
#include "nav/t_nav.h"
#include "view/u_view.h"

// All 2D overlays on pNVI->pBitmap; takes mutex 9 (and 68 inside it) itself.
void T_NAV_vDrawChartOverlay(NAV_VIEW_INFO* pNVI, BOOLEAN bRenderCursorWaypoint, BOOLEAN bLeftPane);
// Points are Mercator offsets from ptCenterMM; colour, tool and width are the caller's.
void T_NAV_vRenderPolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI);

// The clip limit: the Mercator distance that maps to 800 pixels; 0 for a scale of 0 or less.
S32 T_NAV_s32ClipLimit(const NAV_VIEW_INFO* pNVI);
// A symbol is drawn only strictly inside the clip limit.
BOOLEAN T_NAV_bInsideLimit(POINT ptOffset, S32 nLimit);
// Pixel colour of a raster palette index (palette colour k = colour table entry 148 + k).
COLOR T_NAV_colPalette(U32 u32Index);
// A circle of radius nRadiusMM about a Mercator offset, in the context's current pen.
// Returns whether any point of it was inside the limit.
BOOLEAN T_NAV_bDrawCircleMM(NAV_VIEW_INFO* pNVI, POINT ptCentreOffset, S32 nRadiusMM);

// Pen of the raster context: a colour value (palette index, or GL_DIRECT_COLOUR | RGB565), the tool and
// the width; the reset leaves the thin one-pixel pen.
void T_NAV_vSetPen(NAV_VIEW_INFO* pNVI, U32 u32Colour, DRAWING_TOOL eTool, S32 s32Size);
void T_NAV_vResetPen(NAV_VIEW_INFO* pNVI);
// A segment of Mercator offsets clipped to the clip limit, drawn when both ends land inside it.
void T_NAV_vClippedSegment(NAV_VIEW_INFO* pNVI, POINT a, POINT b);
// A number text (narrow) in a filled box centred on p.x, as the ring and grid labels are.
void T_NAV_vBoxedLabel(NAV_VIEW_INFO* pNVI, POINT p, const char* pcText);

// Waypoints (mutex 9 held by the caller).
void T_NAV_vRenderWaypoint(U16 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32DeclutterWaypoint);
void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI);

// Routes and tracks (mutex 9 held by the caller, except T_NAV_vRenderSavedTracks which takes it).
void T_NAV_vRenderRoute(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderSavedRoute(ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bHighlightedRoute);
void T_NAV_vRenderRouteForPopupWindow(ROUTE* pRoute, NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                        U32 u32Color);
void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI);
// The points of saved track slot s32Slot as decoded from its file, kept between calls until the
// file changes; valid while mutex 9 is held. False for a slot without a file.
BOOLEAN T_NAV_bDecodedTrackPoints(S32 s32Slot, const POINT** ppPoints, const TRACKPOINT_TYPE** ppTypes,
                                  U32* pu32Count);

// The boat (reads keys only).
void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI);
// AIS targets; the caller holds mutex 68.
void T_NAV_vRenderAisTargets(NAV_VIEW_INFO* pNVI);

// North arrow, casting rings and proximity flags.
void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI);
void T_NAV_vDrawCastingRings(NAV_VIEW_INFO* pNVI, POINT* pt);
void T_NAV_vDrawProximityFlag(NAV_VIEW_INFO* pNVI, POINT* pt, float WP_Dist);

// Popup chart of the waypoint manager and the snapshot preview.
void T_NAV_vDrawChartTwrSelected(NAV_VIEW_INFO* pNVI, U16* pTwrItemsSelected);
void T_NAV_vDrawPreviewThumbnail(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// Waypoints collected for proximity flags during one pass.
constexpr U32 NAV_PROX_TABLE_SIZE = 3000;
extern S16 s_ProxTable[NAV_PROX_TABLE_SIZE];
extern U32 s_u32WPPCount;

// Snapshot preview state, written by the cursor handling under mutex 9.
struct THUMBNAIL_HEADER_TYPE;
extern THUMBNAIL_HEADER_TYPE* s_pSnapshotThumbnailPreview;
extern NAV_VIEW_INFO s_SnapshotNVI;
extern BOOLEAN s_bRegisterThumbnailLayer;
extern BITMAP* s_pSnapshotPreviewImage;

// Live-map colour bar and shared-data tile frames of the overlay pass (drawn by their own modules).
// Depth labels of the live map over pBitmap; dScale is pixels per grid cell (fewer labels when
// small, none when even the fewest would run into each other, and none over another label). A
// label's Mercator point is stored back into the record once converted.
void T_NAV_vRenderZQLLabel(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, ZQL_OVERLAY* pZqlOverlay,
                           int ChartRelativeCenterX, int ChartRelativeCenterY, int s32ScreenClipXLeft,
                           int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                           double dScale);
// The text angle of a label in radians: chart rotation less the contour direction, kept in -90..90
// degrees.
double T_NAV_dZQLLabelAngle(double dChartRotationRad, double dContourDeg);
// The colour bar of the pane's live map, when the pane's chart image holds soundings of the layer
// the bar explains.
void T_NAV_vRenderZQLColorBar(NAV_VIEW_INFO* pNVI, BOOLEAN bRightPane);
void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO* pNVI, BOOLEAN bFlag);

#pragma once
// Drawing steps over a chart picture: the dashed outlines of the vector-kit maps, the latitude and
// longitude grid, the aerial photos and the port, tide and current symbols. All through the view
// record's graphics context, turned with the view.

#include "base/u_nav_view.h"
#include "charttask/t_chart_image.h"

// Palette colours of the grid (whole degree, whole minute, other) and of the map outlines.
constexpr U32 T_CHART_GRID_DEGREE = 16, T_CHART_GRID_MINUTE = 17, T_CHART_GRID_OTHER = 18,
              T_CHART_BORDER_COLOUR = 24;
constexpr S32 T_CHART_GRID_FIRST_SCALE = 8, T_CHART_GRID_LAST_SCALE = 25;

// Grid spacing in degrees at a chart scale, over charts or on a blank pane; 0 outside 8..25.
double T_CHART_dGridSpacing(S32 nChartScale, BOOLEAN bHasCartography);
// The colour of a grid line through a latitude or longitude value (degrees).
U32 T_CHART_u32GridColour(double dValue);

void T_CHART_vRenderMapBorders(NAV_VIEW_INFO* pNVI);
void T_CHART_vRenderLatLonLines(NAV_VIEW_INFO* pNVI, BOOLEAN bHasCartography);
BOOLEAN T_CHART_bRenderLatLonPair(NAV_VIEW_INFO* pNVI, S32 nLimitsMM, U32 nDatum, double lat, double lon);

// Whether a chart file's family keeps it out of map choice and outlines under the chart selection.
BOOLEAN T_CHART_bTressetDisqualifiesChart(S32 nChartId);

// Lays the card's aerial photos over the image being rendered (a layer callback's step).
void T_CHART_vDrawAerialPhotos(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage);
// The photos' weight against the chart: "SPOT" (60 when absent, at most 100) x 255 / 100.
U32 T_CHART_u32PhotoAlpha(void);
// Each RGB565 chart pixel becomes (photo x (256 - a) + chart x a) >> 8 per channel.
void T_CHART_vBlendPhoto(const U16* pPhoto, U16* pChart, U32 u32Pixels, U32 u32Alpha);
// Installs bitmap table 0 of the port, tide-station and current-station symbols.
void T_CHART_vRegisterPortBitmaps(void);
// Port, tide-station and current-station symbols of the ports-and-services tables: 0x80000000, or
// 0x8100 when a card read failed.
ERRORCODE T_CHART_eRenderPortPageInfo(NAV_VIEW_INFO* pNVI);

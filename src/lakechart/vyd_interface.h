#pragma once
// The plain functions through which the tasks reach the fishing-spot search engine. Loads, searches
// and clears raise "CSMR" (TRUE at P_NORMAL) so that the chart task redraws, whatever their result.
// Nothing here locks: the search task loads and searches while the chart and navigation tasks read.

#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "lakechart/vyd_fishsearch.h"
#include "runtime/u_convert.h"

struct tag_NAV_VIEW_INFO;
typedef struct tag_NAV_VIEW_INFO NAV_VIEW_INFO;

BOOLEAN Vyd_LoadLakeData(const char* pPath, const char* pLakeNamePath, const char* pLakeName);
void Vyd_LoadLakeDataFromInternal(void);
BOOLEAN Vyd_SearchLakeBySpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pSpeciesSearchInfo);
// TRUE when any cell matched (the search's match count, not its low 8 bits).
BOOLEAN Vyd_SearchLakeAdvanceSearch(const CAdvancedSearchData* pAdvanceSearch);
VYD_FISH_SEARCH_INFO* pGetSearchCondition(void);
// The result of the "CSMR" update.
BOOLEAN Vyd_ClearSearchResult(void);
// Every field 0, then no proximity type (99); nothing for a null record.
void Vyd_InitAdvanceSearch(CAdvancedSearchData* pAdvanceSearch);
// TRUE when a finished search produced a result newer than s32SequenceNo.
BOOLEAN Vyd_bRenderOverlay(int s32SequenceNo);
BOOLEAN Vyd_IsLakeLoaded(void);
// pLakeName takes 128 bytes; bIsSearching receives whether the last search finished.
void vGetVydStatus(char* pLakeName, BOOLEAN* bIsLoaded, U32* pLoadingTimer, U32* pLoadingPercentage,
                   BOOLEAN* bIsSearching, U32* pSearchingTimer, U32* pSearchPercentage, S32* s32TotalResult);
// The loading percentage alone: it can be read while another task loads (the name cannot).
U32 Vyd_u32LoadingPercentage(void);
U32 Vyd_GetTotalPoints(void);
// Feet; metres for U_METRES, rounded to the nearest.
S32 Vyd_GetMaxDepth(UNIT_TYPE eDepthUnit);
S32 Vyd_GetTotalSearchResultPoints(void);
// The preview picture, centred in the 150 x 150 square whose lower-left corner is pt when it fits.
void Vyd_vRenderPreview(BITMAP* pBitmap, POINT pt);
// UTM of the zone (above 0 northern, below 0 southern, 0 Web Mercator pixels) to WGS-84 degrees.
void Vyd_vUTMtoLatLon(double dUTMx, double dUTMy, double* pdLat, double* pdLon, U32 u32Zone);
// Development entry: loads "Alder" and "Birch" of "/usr/tessix/lqtest" by turns and searches them
// with the built-in criteria.
BOOLEAN Vyd_LoadLake(void);

// --- Result overlay ---
// Draws the result into a chart image whose centre (at the bitmap's centre) and extent are given in
// Mercator metres: magenta cells up to scale index 12, one icon per block of about 32 pixels above.
// FALSE with *ps32SequenceNo untouched when nothing is to be drawn; otherwise TRUE and the
// engine's sequence number.
BOOLEAN T_Vyd_vRenderVydOverlay(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int ChartRelativeCenterXMM,
                                int ChartRelativeCenterYMM, int ChartLeftXMM, int ChartBottomYMM,
                                int ChartRightXMM, int ChartTopYMM, int* ps32SequenceNo);
// A Mercator offset from the view centre to bitmap pixels, in place (nPixelsPerMMM: 20 fraction bits).
void U_NAV_vConvertMMToPixelVydRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, S32 nPixelsPerMMM,
                                        int offsetX, int offsetY);
// A plain RGBA image rotated by dRotateAngle radians about its point pptRotateCenter, which lands on
// pptAnchor; bilinear, blended into the bitmap.
void G_IMAGE32_vPutRotatedVyd(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle);

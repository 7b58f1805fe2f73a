#pragma once
// The chart image cache: twenty 1024 x 768 images rendered in the background, kept in a
// recently-used list and a free list, looked up by the view task for a pane's centre, scale,
// rotation and chart; and the chart memory carved from the top of the same bitmap buffer, which
// takes whole image slots away from the cache. Lists and records are guarded by mutex 21.
//
// The chart task writes an image's pixels without mutex 21, so an image is handed over only once
// drawn: lookups pass by the image being drawn, and the view task reads and copies (and draws the
// fishing-spot result into) the image it found while it still holds mutex 21, so that the chart
// task cannot take that image for a render meanwhile.

#include "base/u_nav_view.h"
#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/types.h"
#include "vectorkit/gp2chart.h"

enum CHART_TYPE : U8 {
    CHART_TYPE_MAIN = 0,
    CHART_TYPE_LEFT = 1,
    CHART_TYPE_WEATHER = 2,
    CHART_TYPE_POPUP = 3,
};

enum RENDERING_STATE : S32 {
    SBS_NONE = 0,
    SBS_FAST_IN_PROGRESS = 1,
    SBS_FAST_COMPLETE = 2,
    SBS_PARTIAL_PLUS_FAST_IN_PROGRESS = 3,
    SBS_PARTIAL_PLUS_FAST_COMPLETE = 4,
    SBS_COMPLETE = 5,
};

struct CHART_BITMAP_STATE {
    BOOLEAN bInvalidateSavedBitmap;
    RENDERING_STATE eSavedBitmapState;
    BOOLEAN bBitmapUpdateAvailable;
};

constexpr S32 T_CHART_IMAGE_WIDTH = 1024, T_CHART_IMAGE_HEIGHT = 768;
constexpr U32 T_CHART_IMAGE_BYTES = 1024u * 768u * 2u;
constexpr S32 T_CHART_IMAGES = 20;
constexpr U32 T_CHART_BITMAP_BUFFER_BYTES = T_CHART_IMAGES * T_CHART_IMAGE_BYTES;
// A path id holds a lake chart's 8-character path or a 9-character base-and-overlay path.
constexpr U32 T_CHART_PATH_ID_BYTES = 16;
constexpr S32 T_CHART_PREPARING_SCALE = 7, T_CHART_PREPARING_ROTATION = -5;

struct CHART_IMAGE {
    CHART_IMAGE* pOlder;
    CHART_IMAGE* pNewer;
    S32 nChartRotation;
    S32 nChartScale;
    BITMAP* pBitmap;
    S32 nPixelsPerMMM;
    POINT ptCenterRel;
    GP_ROTCONTEXT RotContext;
    MAPCONTEXT2 MapContext;
    S32 nSuitability;
    BOOLEAN bRenderComplete;
    BOOLEAN bChartView;
    char PathID[T_CHART_PATH_ID_BYTES];
    U8 QuarvisTransparency;
    U8 Chart_Type;
    S32 s32VydSequenceNo;
    double dVossartScaleAdjustment;
    S32 s32RenderingPercentage;
};

// Chains every record into the free list and gives each its bitmap (the task's start).
void T_CHART_vInitChartImages(void);
// Discards every cached image: the usable records back to the free list in index order.
void T_CHART_vInvalidateChartImages(void);
// A record for a render, taken from the free list or else the oldest, now the newest and marked as
// being prepared; none while chart memory has taken every slot.
CHART_IMAGE* T_CHART_pGetUnusedChartImage(void);
void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* p);
// 0..180 degrees.
S32 T_CHART_nAbsRotationDiff(S32 nRot1, S32 nRot2);
// The image the chart task draws into (none between renders); set under mutex 21, which the call
// takes. Lookups do not find it.
void T_CHART_vSetImageBeingDrawn(CHART_IMAGE* p);
// The best cached image for a view, moved to the newest position; none without a path text. The
// image may be used only while the caller holds mutex 21 from before the call.
CHART_IMAGE* T_CHART_pGetChartImage(POINT* pptCenterMM, S32 nChartRotation, S32 nChartScale, POINT* pptCenterRel,
                                    BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    const char* ChartPathString, U8 ChartTransparency, U8 Chart_Type,
                                    BOOLEAN bOldEyes);
// Chooses the map for the view into pChartImage; TRUE when pExistingChartImage can serve instead.
BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage, CHART_IMAGE* pExistingChartImage,
                                      S32 nOverZoom, S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN bChartView,
                                      BOOLEAN bCoveredByImage);
// The distances from a pane's view centre to its edges, set by the view layer before a lookup.
void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop);
void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop);
// The images not taken by chart memory.
S32 T_CHART_s32ChartImageCount(void);
// A record by index (0..19), for the view layer and tests.
CHART_IMAGE* T_CHART_pChartImage(S32 nIndex);
// The live depth-map overlay image of the main or the right chart, never in the cache lists.
CHART_IMAGE* T_CHART_pZQLImage(BOOLEAN bRight);
// The newest and oldest cached images (none when the cache is empty); under mutex 21.
CHART_IMAGE* T_CHART_pNewestChartImage(void);
CHART_IMAGE* T_CHART_pOldestChartImage(void);

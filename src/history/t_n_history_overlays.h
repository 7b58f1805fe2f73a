#pragma once
// Overlays of the 2D sonar picture, drawn by the view task's renderers: the downrigger weight
// indicators with their moving lines, and the water-temperature chart. Coordinates are those of
// the frame bitmap (y up, row 479 on top). The weight rings and the temperature scale are view
// task state kept for the program's life.

#include "graphics/g_types.h"
#include "runtime/types.h"

constexpr U32 DOVRIG_MAX = 4;

struct DOVRIG_DISPLAY {
    BOOLEAN bConnected[DOVRIG_MAX];
    float fDepth[DOVRIG_MAX];  // metres; 0 when not connected or not valid
    U32 u32Number;             // connected downriggers
    BOOLEAN bCwEnable;         // weight display on for this view
    BOOLEAN bVtEnable;         // probe data display on for this view
};

extern const ICON WSVGA_Dovrig_Depth_Indicator_1;
extern const ICON WSVGA_Dovrig_Depth_Indicator_2;
extern const ICON WSVGA_Dovrig_Depth_Indicator_3;
extern const ICON WSVGA_Dovrig_Depth_Indicator_4;

// Fills *pDovrigControl from the accessory network and the view's two switch keys.
void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID cwId, FOURCHARID vtId);
// Indicators right-aligned in the downrigger column ending at u32RightPixel, at each weight's
// depth between the depths at the top and the bottom of the picture; a horizontal line across
// the picture while a weight moves. Advances each drawn downrigger's ring by one depth.
void vDrawDovrigWeight(BITMAP* pBitmap, const DOVRIG_DISPLAY* pDovrigControl, U32 u32RightPixel,
                       float fUpperDisplayedMetres, float fLowerDisplayedMetres);
// The temperature trace over u32TemperatureGraphWidth columns with its scale, its lower edge at
// pt->y. Reads the trace under its lock.
void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT* pt, U32 u32TemperatureGraphWidth);

// The temperature scale on display, whole degrees of the display unit.
void T_N_HISTORY_vGetTemperatureScale(S32* ps32Upper, S32* ps32Lower);
// Back to the program's start: empty rings, no moving lines, scale 0 to 0.
void T_N_HISTORY_vResetOverlays(void);

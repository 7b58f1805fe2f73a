#pragma once
// The platform set-up that Main runs once before the tasks start.

#include "runtime/types.h"

// Set-up steps of the chart layers, which the platform cannot call itself; Main hands them down
// before the set-up. A step left out is skipped.
struct H_PLATFORM_CHART_STEPS {
    void (*pfnInitChartCache)(void);            // the chart block cache
    U32 (*pfnInstallPatternsAndBitmaps)(void);  // the vector chart kit's symbols and patterns
    void (*pfnInitImageToolkit)(void);          // the 3D chart's image toolkit
};
void H_PLATFORM_vSetChartSteps(const H_PLATFORM_CHART_STEPS* pSteps);

// Icon palette, card slots, chart cache, raster palette and fonts, chart symbols, image toolkit, in
// this order. Off the unit with TESSIX_ROOT set, first creates the device and sysfs files a PC
// lacks (analogue inputs, paddle wheel, buzzer, backlight), leaving existing ones as they are.
void H_PLATFORM_vSetup(void);

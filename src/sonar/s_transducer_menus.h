#pragma once
// Shared by the sonar menu modules: the enable/disable handlers of the transducer table, the pane
// lists they register into, and readers of the modes they depend on.

#include <stddef.h>

#include <initializer_list>

#include "menu/u_menu.h"
#include "runtime/system_state.h"
#include "sonar/s_transducer.h"
#include "view/u_view.h"

struct VIEW_AND_SPLIT {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
};

constexpr size_t ALL_2D_VIEWS = 22;
constexpr size_t ALL_SIDE_VIEWS = 6;
constexpr size_t ALL_NADREL_VIEWS = 7;
constexpr size_t IMAGING_PANES = 12;
constexpr size_t ALL_DOVRIG_VIEWS = 5;
extern const VIEW_AND_SPLIT All2DViews[ALL_2D_VIEWS];
extern const VIEW_AND_SPLIT AllSideViews[ALL_SIDE_VIEWS];
extern const VIEW_AND_SPLIT AllNadrelImagingViews[ALL_NADREL_VIEWS];
// Side panes first, then the six down-looking panes.
extern const VIEW_AND_SPLIT ImagingPanes[IMAGING_PANES];
extern const VIEW_AND_SPLIT AllDovrigViews[ALL_DOVRIG_VIEWS];

inline bool S_MENU_bIn(U32 v, std::initializer_list<U32> list) {
    for (U32 x : list)
        if (x == v) return true;
    return false;
}

// Missing or invalid keys read as off / 0.
BOOLEAN S_MENU_bOn(FOURCHARID key);
U32 S_MENU_u32Get(FOURCHARID key, U32 u32Default = 0);
BOOLEAN S_MENU_bIceMode(void);
BOOLEAN S_MENU_bSuperUser(void);
// "CCST", STATE_NORMAL_RUN when absent.
U32 S_MENU_u32State(void);
void S_MENU_vRemoveHot(MENU_TEXT pName, const VIEW_AND_SPLIT* pPanes, size_t n);
// Writes a U32 at P_NORMAL, data type unknown, no text, no time-out.
void S_MENU_vWriteU32(FOURCHARID key, U32 value);

// Part of the transducer table: 2D views and menus.
void vView2D(BOOLEAN bEnable);
void vView2DZoom(BOOLEAN bEnable);
void vViewZavnDigits(BOOLEAN bEnable);
void vViewCircularFlasher(BOOLEAN bEnable);
void vViewBivrelScreen(BOOLEAN bEnable);
void vViewOverlayCombo(BOOLEAN bEnable);
void vMenuFrequencyLabel(BOOLEAN bEnable);
void vMenuSensitivity(BOOLEAN bEnable);
void vMenuChartSpeed(BOOLEAN bEnable);
void vMenuFishAlarm(BOOLEAN bEnable);
void vMenuDepthAlarm(BOOLEAN bEnable);
void vMenuFishSensitivity(BOOLEAN bEnable);
void vMenuPescal(BOOLEAN bEnable);
void vMenuBottomView(BOOLEAN bEnable);
void vMenuSurfaceClutter(BOOLEAN bEnable);
void vMenuRTSWindow(BOOLEAN bEnable);
void vMenuDepthLines(BOOLEAN bEnable);
void vMenuWaterType(BOOLEAN bEnable);
void vMenuDepthOffset(BOOLEAN bEnable);
void vMenu200kHzFrequency(BOOLEAN bEnable);
void vMenuLFFrequency(BOOLEAN bEnable);
void vMenuZoomWidthWindow(BOOLEAN bEnable);
void vMenuSuperUserExtras(BOOLEAN bEnable);
void vMenu2DSonarColors(BOOLEAN bEnable);
void vMenuColorIntensityBar(BOOLEAN bEnable);
void vMenuBottomLockZoom(BOOLEAN bEnable);
void vMenuTemperatureOverlay(BOOLEAN bEnable);
void vMenuDebugDepthLine(BOOLEAN bEnable);
void vMenuNoiseFilter(BOOLEAN bEnable);
void vMenuUpperRange240ft(BOOLEAN bEnable);
void vMenuUpperRange1875ft(BOOLEAN bEnable);
void vMenuUpperRange1000ft(BOOLEAN bEnable);
void vMenuLowerRange240ft(BOOLEAN bEnable);
void vMenuLowerRange1875ft(BOOLEAN bEnable);
void vMenuLowerRange1000ft(BOOLEAN bEnable);
void vMenuConeAngleSelect(BOOLEAN bEnable);
void vMenuInterferenceRejection(BOOLEAN bEnable);
void vMenuSonarSimplified(BOOLEAN bEnable);
void vMenuSonarFlasherZoom(BOOLEAN bEnable);
// The lower-range handlers set it; 100.0 after a disable.
void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres);
// "Cone Angle" and "CHIRP IR" in the 2D panes.
void S_TRANSDUCER_vRegisterConeAngle(void);
void S_TRANSDUCER_vRegisterInterferenceRejection(void);
void S_TRANSDUCER_vRemoveInterferenceRejection(void);
// The ice interference-rejection setting as last reported (IR_Setting_Off = 0).
U32 S_TRANSDUCER_u32InterferenceRejection(void);

// Imaging views and settings.
void vViewVerticalScroll(BOOLEAN bEnable);
void vViewVerticalScroll_HorizontalSplit(BOOLEAN bEnable);
void vViewNadrelImaging(BOOLEAN bEnable);
void vViewNadrelImagingPlus2D(BOOLEAN bEnable);
void vViewSideScan2DCombo(BOOLEAN bEnable);
void vChartPlusWKView(BOOLEAN bEnable);
void vMenuSideView(BOOLEAN bEnable);
void vMenuSideScanRange(BOOLEAN bEnable);
void vMenuSideScanGrayscaleAdjustAllSideViews(BOOLEAN bEnable);
void vMenuSideScanSettingsAll(BOOLEAN bEnable, U32 u32Transducer);
void vMenuSideScanSettingsNormal(BOOLEAN bEnable);
void vMenuSideScanSettingsCompact(BOOLEAN bEnable);
void vMenuSideScanSettingsKelvra(BOOLEAN bEnable);
void vMenuSideScanSettingsZavn(BOOLEAN bEnable);
void vMenuSideScanSettingsZavnXR(BOOLEAN bEnable);
void vMenuSideScanSettingsIntZavnXR(BOOLEAN bEnable);
void vMenuSideScanSettingsZavn500kHz(BOOLEAN bEnable);
void vMenuWKSettings(BOOLEAN bEnable);
void vMenuMaxWK(BOOLEAN bEnable);
void vMenuImagingAutoPingOff(BOOLEAN bEnable);
void vDigitalDepthSelectMenu(BOOLEAN bEnable);
void vWKPingsMenu(BOOLEAN bEnable);

// Chirp configuration.
void vMenuChirpConfig(BOOLEAN bEnable);
void vMenuChirpSelect(BOOLEAN bEnable);
void vMenuImagingChirpSelect(BOOLEAN bEnable);

// Beam selection and sensitivities.
void vMenuBeam200kHzSelect(BOOLEAN bEnable);
void vMenuBeam50kHzSelect(BOOLEAN bEnable);
void vMenuBeam83kHzSelect(BOOLEAN bEnable);
void vSetLFBeam50kHz(BOOLEAN bEnable);
void vSetLFBeam83kHz(BOOLEAN bEnable);
void vSetLFBeamNone(BOOLEAN bEnable);
void vMenu50kHzSensitivity(BOOLEAN bEnable);
void vMenu83kHzSensitivity(BOOLEAN bEnable);
void vMenu455kHzSensitivity(BOOLEAN bEnable);
void vMenuDisplaySpectrumSelect(BOOLEAN bEnable);

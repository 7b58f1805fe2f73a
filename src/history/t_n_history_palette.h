#pragma once
// Sonar palettes (RGB565, entry 0 the empty pixel, 1-31 weakest to strongest echo), the imaging
// palette installed in colour-table entries 200-231, and which beams blend into the combined
// 2D picture (beam 5) and the down-looking picture (beam 6).

#include "history/t_n_history_state.h"

extern const COLOR acSonarPalette1WhiteBG[32];
extern const COLOR acSonarPalette1BlackBG[32];
extern const COLOR acSonarPalette2WhiteBG[32];
extern const COLOR acSonarPalette2BlackBG[32];
extern const COLOR acSonarPalette3WhiteBG[32];
extern const COLOR acSonarPalette3BlackBG[32];
extern const COLOR acSonarPaletteOriginalWhiteBG[32];
extern const COLOR acSonarPaletteOriginalBlackBG[32];
extern const COLOR acSonarPaletteGrayWhiteBG[32];
extern const COLOR acSonarPaletteGrayBlackBG[32];
extern const COLOR acSonarPaletteGreenWhiteBG[32];
extern const COLOR acSonarPaletteGreenBlackBG[32];
extern const COLOR acSonarPaletteGrayInvWhiteBG[32];
extern const COLOR acSonarPaletteGrayInvBlackBG[32];
extern const COLOR acSonarPaletteAmber1[32];
extern const COLOR acSonarPaletteAmber2[32];
extern const COLOR acSonarPaletteRedGreenYellow[32];
extern const COLOR acSonarPaletteBlueGreenYellowWhiteBG[32];
extern const COLOR acSonarPaletteBlueGreenYellowBlackBG[32];
extern const COLOR acFlasherSonarPalette1[32];
extern const COLOR acFlasherSonarPalette2[32];
extern const COLOR acFlasherSonarPalette3[32];
extern const COLOR acSideScanPaletteBlue[32];
extern const COLOR acSideScanPaletteAmber1[32];
extern const COLOR acSideScanPaletteAmber2[32];
extern const COLOR acSideScanPaletteBrown[32];
extern const COLOR acSideScanPaletteGreen[32];
extern const COLOR acSideScanPaletteInv[32];
extern const COLOR acSideScanPaletteGray[32];
extern const COLOR acSideScanPaletteGreenRed[32];
extern const COLOR acSideScanPaletteGreenBlue[32];
extern const COLOR acSideScanPaletteOrangeRedPurple[32];
extern const COLOR acSideScanPaletteRedYellowBlue[32];
extern const COLOR acSideScanPaletteBlueYellow[32];

// Fractional palette position of each entry of the gamma-corrected imaging palette.
extern const float acImagingGammaWeights2[32];

BLENDING_FUNCTION colorBlend200;  // the colour above 220 m of water, background below
BLENDING_FUNCTION colorBlend83;   // background where the column is too noisy
BLENDING_FUNCTION colorBlendWKLeft;
BLENDING_FUNCTION colorBlendWKRight;

// Transducer classes of "SSTS".
BOOLEAN T_N_HISTORY_bIsTrueWKTransducer(U32 u32Transducer);
BOOLEAN T_N_HISTORY_bIsSideLookingTransducer(U32 u32Transducer);
// The sample of 220 m, where the 200 kHz beam stops feeding the combined picture.
U32 T_N_HISTORY_u32Blend200LimitSample(void);

// Start-up blending: beam 0 and 1 into beam 5, then the imaging beams for the transducer.
void T_N_HISTORY_vSetupBeamBlending(void);
// Blending of beams 1-4 for the transducer selection (s_db_TransducerSelect) and "YST2".
void T_N_HISTORY_vSetWKBeamBlend(void);
// s_bCompositeWKMode from "SSTS".
void T_N_HISTORY_vSetCompositeWKMode(void);
// The imaging palette of a menu value 0-19 (null for any other), updating *pBackGround where
// that palette has its own background.
const COLOR* T_N_HISTORY_pImagingPalette(U32 u32Color, COLOR* pBackGround);
// Installs imaging palette u32Color (gamma-corrected when u32Gamma is non-zero) into entries
// 200-231 and sets BackGroundColor2. A number above 19 changes nothing.
void T_N_HISTORY_vSetSonarColorTable(U32 u32Color, U32 u32Gamma);

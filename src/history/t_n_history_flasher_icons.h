#pragma once
// Pictures of the circular ice flasher: the dial faces and the icons of its readouts, 4-bit
// palette art drawn by rules at start-up. The dial faces are transparent over the echo ring
// (radii 182 to 235 about their centre) and opaque elsewhere, so that they clear the rest of
// the pane on every frame.

#include "graphics/g_types.h"
#include "runtime/types.h"

constexpr S32 FLASHER_FULL_CENTRE_X = 400;
constexpr S32 FLASHER_HALF_CENTRE_X = 247;
constexpr S32 FLASHER_HALF_PANE_WIDTH = 496;
constexpr U32 FLASHER_ZOOM_LEVELS = 3;
constexpr U32 FLASHER_ZOOM_POSITIONS = 11;
constexpr U32 FLASHER_BATTERY_ICONS = 13;
constexpr U32 FLASHER_GAIN_ICONS = 20;
constexpr U32 FLASHER_PALETTE_ICONS = 22;
constexpr U32 FLASHER_CHIRP_LEVELS = 6;

// The pictures below hold their sizes from the start and their pixels once painted.
// Paints them all, once; every drawing of them calls it first.
void T_N_HISTORY_vPaintFlasherIcons(void);

extern ICON Ice_Flasher_Full_Background;  // 800 x 480, centre (400, 240)
extern ICON Ice_Flasher_Half_Background;  // 496 x 480, centre (247, 240)
extern ICON Ice_Flasher_Zoom_Ring_0;      // the size every band arc is centred by
extern ICON Ice_Flasher_Range_Mode_Auto;
extern ICON Ice_Flasher_Range_Mode_Manual;
extern ICON Ice_Flasher_CHIRP_Icon_Full[FLASHER_CHIRP_LEVELS];  // levels 1 to 6
extern ICON Ice_Flasher_CHIRP_Icon_Full_Off;
extern ICON Ice_Flasher_CHIRP_Icon_Full_Large;
extern ICON Ice_Flasher_CHIRP_Icon_Half[FLASHER_CHIRP_LEVELS];
extern ICON Ice_Flasher_CHIRP_Icon_Half_Off;
extern ICON Ice_Flasher_CHIRP_Icon_Half_Small;
extern ICON Ice_Flasher_Cone_Angle_Wide;
extern ICON Ice_Flasher_Cone_Angle_Narrow;
extern ICON Ice_Flasher_Cone_Angle_Dual;
extern ICON Ice_Flasher_Half_Cone_Angle_Wide;
extern ICON Ice_Flasher_Half_Cone_Angle_Narrow;
extern ICON Ice_Flasher_Half_Cone_Angle_Dual;

extern const ICON* const s_pZoomFlasherIconList480x800[FLASHER_ZOOM_LEVELS];
// Arc of the magnified band for zoom positions 0 to 10, the size of Ice_Flasher_Zoom_Ring_0.
extern const ICON* const s_pZoomArcIconList[FLASHER_ZOOM_POSITIONS];
extern const ICON* const s_FlasherBattery[FLASHER_BATTERY_ICONS];
extern const ICON* const s_pGainIconList[FLASHER_GAIN_ICONS];
// The 2D palette thumbnails: palette n is entry n - 1.
extern const ICON* const s_pPaletteIconList[FLASHER_PALETTE_ICONS];

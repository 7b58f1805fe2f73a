#pragma once
// The frequency label in the lower left corner of each sonar picture. The renderers of the view
// task call these as the last step of a picture. Each drawing publishes in "CCLO" whether a
// label is on screen. The settings they follow are read from the settings database on every
// call, so the view task needs no copy of the history task's state.

#include "graphics/g_types.h"
#include "runtime/types.h"

// Sources of an imaging picture; any value but the side-looking and rotating ones means the
// down-looking picture.
constexpr U32 LABEL_SOURCE_WK = 1;
constexpr U32 LABEL_SOURCE_VK = 2;
constexpr U32 LABEL_SOURCE_360 = 3;

constexpr U32 FREQUENCY_TEXT_BYTES = 100;

extern const ICON Ice_Flasher_CHIRP_Icon_2D_1;
extern const ICON Ice_Flasher_CHIRP_Icon_2D_2;
extern const ICON Ice_Flasher_CHIRP_Icon_2D_3;
extern const ICON Ice_Flasher_CHIRP_Icon_2D_4;
extern const ICON Ice_Flasher_CHIRP_Icon_2D_5;
extern const ICON Ice_Flasher_CHIRP_Icon_2D_6;

// The 2D label text (at most FREQUENCY_TEXT_BYTES bytes with its terminator, wide in the wide
// languages). A null sFreq does nothing; chirp types and beams without a rule leave sFreq as it
// was, so callers clear it first. A beam without a rule also writes "CCLO" FALSE.
void T_N_HISTORY_vGet2DFreqencyString(char* sFreq, U32 u32ChirpType, BOOLEAN bAddUnits);
// Draws the 2D label (or the ice-mode interference-rejection icon) with its box anchored at
// (u32x, u32y); left out when it would reach past u32xEnd - 10.
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType);
// The imaging label text of that source, and in *ps32Drop how far the text sits below its usual
// place (4 for the "not supported" text, else 0).
void T_N_HISTORY_vGetImagingFreqencyString(char* sFreq, U32 eSourceType, S32* ps32Drop);
// The same for an imaging picture of the given source.
void T_N_HISTORY_vDrawImagingFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 eSourceType);

#pragma once
// The info task: it collects the data-box entries ("B" general, "Q" navigation) that other tasks
// create into sorted choice lists, offers them in the "Select Readouts" menus, seeds the box keys
// "SIS1".."SIS5" and "SC50".."SC54", owns the data-box palette and option and keeps the
// one-second blink phase. The services below run in their callers' threads and touch only the
// settings database and single-word task state.

#include "graphics/g_types.h"
#include "runtime/types.h"

// "SDBO".
enum DATA_BOXES_OPTION : U32 {
    DATA_BOXES_OFF = 0,
    DATA_BOXES_OVERLAY = 1,
    DATA_BOXES_ON = 2,
};

enum VIB_DIRECTION : U32 {
    VIBD_DOWN = 0,
    VIBD_RIGHT = 1,
};

// The value of a D_POINTER data-box entry: draws the whole box at the point.
typedef void (*INFO_BOX_RENDERING_FUNCTION)(BITMAP* pBitmap, POINT* pPoint, VIB_DIRECTION eDirection,
                                            U32 u32Lang);

// Most entries a choice list holds, "Off" included.
constexpr U32 T_INFO_MAX_CHOICES = 100;

// The task's thread (mailbox 12, published under "TINF").
void T_INFO_vMain(void);
// The alarm task's countdown timer, checked on every blink of the info task (T_ALARM_vCheckTimer,
// handed down by T_ALARM_vRegisterHooks before any task starts). Unset, nothing.
void T_INFO_vSetAlarmTimerCheckHook(void (*pfnCheck)(void));

// Factory box choices; bForce writes them at P_NORMAL over the user's, else at P_DEFAULT_SETTING.
void T_INFO_vSetDefaultSettings(BOOLEAN bForce);
// Rebuilds the choice lists and (re)registers their menus; the info task's thread only.
void T_INFO_vUpdateInfoboxChoices(void);

// Places an entry in the first free box of "SIS1".."SIS5" from box u32Box (1..5) on, wrapping;
// true when it is there already or was placed.
BOOLEAN U_INFO_bSelectBox(FOURCHARID fcidEntry, U32 u32Box);
// U_INFO_bSelectBox, remembering the request (at most five) for U_INFO_vReinitializeInfoBoxes.
BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidEntry, U32 u32Box);
void U_INFO_vReinitializeInfoBoxes(void);

BOOLEAN T_INFO_bBlinkState(void);
// The key exists, is valid and is not zero.
BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid);
// A box key of type D_FCID naming an existing key.
BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcidBox);
// The same for box u32Box (0..4) of the set in use (navigating: "SC50".., else "SIS1"..).
BOOLEAN T_INFO_bFCIDIsValidBoxSelection(U32 u32Box);
// True while "INIP" exists, is valid and is not zero.
BOOLEAN T_INFO_bNavigating(void);
// Left edge of the view area in pixels (0, 160 or 300) for the view in "CVEW".
U32 T_INFO_u32XOrigin(void);
// 162 when a box of the column that overlaps the band [s32Low, s32High] (pixels from the bottom)
// shows something, else 0.
S32 T_INFO_nBoxWidth_Common(S32 s32Low, S32 s32High, const FOURCHARID* pSet);
S32 T_INFO_nBoxWidth_SonarView(S32 s32Low, S32 s32High);
S32 T_INFO_nBoxWidth_TrackChartView(S32 s32Low, S32 s32High);

// The box sets in box order.
extern const FOURCHARID T_INFO_aNavigationSet[5];
extern const FOURCHARID T_INFO_aSonarSet[5];
extern const FOURCHARID T_INFO_aTrackChartSet[5];

// State the data-box layers read without a lock.
DATA_BOXES_OPTION T_INFO_eDataBoxOption(void);
BOOLEAN T_INFO_bChirpLabelOn(void);
BOOLEAN T_INFO_bInvertedCrossTrackBoat(void);
// The low eight bits.
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
void T_INFO_vSetAlpha(U8 u8Alpha);
U8 T_INFO_u8GetAlpha(void);
// Writes the four data-box colours (entries 128 to 131) of palette "SPAL" = u32Palette.
void T_INFO_vLoadPalette(U32 u32Palette);

#pragma once
// The horizontally scrolling 2D sonar renderers (full screen, beside the flasher, split) and the
// helpers every sonar renderer shares: the window snapshot, the real-time sonar column at the
// picture's right edge and the rule that decides which pane holds the sonar cursor. View task.

#include "graphics/g_fonts.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_overlays.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_view.h"

// The renderers hand the pane that holds the sonar cursor to t_n_history_cursor.h.

// Width in pixels of the downrigger column for 1 to 4 downriggers.
extern const U32 s_u32DovrigRtsWidth[4];

// RTS styles of "SSRW" (also the nominal strip width).
constexpr U32 RTS_STYLE_OFF = 0;
constexpr U32 RTS_STYLE_FULL_COLOR = 66;
constexpr U32 RTS_STYLE_COLOR_ASCOPE = 67;
constexpr U32 RTS_STYLE_MONO = 100;
// Widest strip the renderers draw: a multiplier read back from storage may be anything.
constexpr U32 RTS_WIDTH_MAX = 400;

// A sonar window and the view-wide fields a renderer draws from, copied under RES_S_INFO.
struct SONAR_SNAPSHOT {
    SONAR_WINDOW Window;
    BEAM RTSBeam;
    U32 u32RTSWidth;
    U32 u32DepthLines;
    POST_PROCESS_MODE BottomView;
    UNIT_TYPE unitsDepth;
    BOOLEAN bPescal;
    BOOLEAN bColorIntensityBar;
    U32 u32ZoomLevel;
    BOOLEAN bBottomLockZoom;
    S8 s8RtsGain;  // gain of the RTS beam
    BOOLEAN bReverseScroll;
    DATA_BOXES_OPTION eDataBoxOption;
    BOOLEAN bIsTrueWK;
};

// Verifies the window set-up for eLayer, copies window u32Window and the view fields and, unless
// expedited, clears the shared window's total-update trigger (the copy keeps it). FALSE when
// the window has no history bitmap: draw nothing this time.
BOOLEAN T_N_HISTORY_bTakeWindowSnapshot(LAYER_ID eLayer, U32 u32Window, BOOLEAN bExpedited,
                                        SONAR_SNAPSHOT* pSnapshot);
// The same for two windows under one lock; FALSE when either has no bitmap.
BOOLEAN T_N_HISTORY_bTakeTwoWindowSnapshot(LAYER_ID eLayer, U32 u32First, U32 u32Second, BOOLEAN bExpedited,
                                           SONAR_SNAPSHOT* pFirst, SONAR_SNAPSHOT* pSecond);
// Rebuilds the copy's ring when its trigger was set and the redraw is not expedited.
void T_N_HISTORY_vUpdateIfTriggered(SONAR_SNAPSHOT* pSnapshot, BOOLEAN bExpedited, U32 u32Width,
                                    BOOLEAN bBottomLockZoom);

// Strip width u32Style x fMultiplier, truncated; a negative, non-finite or oversized product
// gives 0 or RTS_WIDTH_MAX (logged). With 1 to 4 downriggers and their weight display on, the
// downrigger column's width instead, and *pbDovrig is set.
U32 T_N_HISTORY_u32RtsStripWidth(U32 u32Style, float fMultiplier, const DOVRIG_DISPLAY* pDovrig,
                                 BOOLEAN* pbDovrig);
// The settings multiplier of a key ("SSRT", "SZRT", "SFRT"); fDefault when absent.
float T_N_HISTORY_fRtsMultiplier(FOURCHARID fcidKey, float fDefault);

// How the 480 values of the real-time column are found.
enum RTS_SOURCE : U32 {
    RTS_SOURCE_LIVE = 0,      // the process task's newest ping
    RTS_SOURCE_PLAYBACK = 1,  // live, but zeros during end fill and the stored column in reverse scrolling
};
// Fills 480 values for the sample band [u32UpperSample, u32LowerSample) of beam RTSBeam (0-4).
void T_N_HISTORY_vFillRtsValues(U8* pu8Values, BEAM RTSBeam, U32 u32UpperSample, U32 u32LowerSample,
                                RTS_SOURCE eSource);
// Draws 480 values as the strip of style u32Style at x0, u32Width wide.
void T_N_HISTORY_vDrawRtsStyle(BITMAP* pBitmap, const U8* pu8Values, U32 u32Style, U32 u32X0, U32 u32Width,
                               S8 s8Gain);
// The full colour strip: row 479 - i in the colour of value i.
void vDrawFlasherRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain);

// TRUE when the pane being drawn holds the sonar cursor.
BOOLEAN bCursorAppearsInThisWindow(const WINDOW_SPECIFICATION* psWindowSpec);

// Colour intensity bar at the right edge: the 32 palette entries, strongest at the top.
void T_N_HISTORY_vDrawColorIntensityBar(BITMAP* pBitmap);
// Line of colour-table entry 32 from (x, 0) to (x, 480).
void T_N_HISTORY_vDrawVerticalLine(BITMAP* pBitmap, S32 s32X);

// The chirp type the frequency labels are drawn for ("SCFT"; 10, none, when absent).
U32 T_N_HISTORY_u32LabelChirpType(void);
// "SSTO" on outside ice mode.
BOOLEAN T_N_HISTORY_bTemperatureOverlayOn(void);

// Label boxes of the sonar views: colour 0x3A08 blended with the alpha of vector 3355443.
void T_N_HISTORY_vDrawLabelBox(BITMAP* pBitmap, S32 s32X, S32 s32Y, U32 u32Width, U32 u32Height);
// The bold face of that size (14, 17 or 21), or the wide face in the wide-text languages.
const FONT_DEF* T_N_HISTORY_pLabelFont(U32 u32Size);
// A narrow text as the current language writes it (widened where wide text is needed).
void T_N_HISTORY_vLabelText(char* pOut, U32 u32Size, const char* pNarrow);

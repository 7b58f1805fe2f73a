#pragma once
// The circular ice flasher: the newest ping of the RTS beam wrapped once around a dial, one
// colour per 1/1024 of a turn clockwise from the top, with its dial face, depth labels, zoom
// band, cursor bar and readouts. The renderer runs in the view task; the flasher's settings
// and key state below are written by the history task and read here without mutex 28.

#include <atomic>

#include "history/t_n_history_state.h"
#include "view/u_view.h"

constexpr U32 FLASHER_SECTORS = 1024;
constexpr COLOR FLASHER_MARKER_COLOR = 0xA8EF;
constexpr U32 FLASHER_RTS_ASCOPE = 67;  // "SSRF" value of the A-scope style
constexpr U32 FLASHER_ZOOM_LABELS = 20;

extern std::atomic<U32> s_u32FlasherRTS;  // "SSRF"
extern std::atomic<BOOLEAN> s_bFlasherZoomOn;
extern std::atomic<U8> s_zoomFlasherLevel;  // index into u8ZoomFlasherTable
extern std::atomic<U8> s_u8FlasherZoomPos;  // 0 (band at the top) to 10 (at the bottom)
extern std::atomic<BOOLEAN> s_bFlasherCurorOn;
extern std::atomic<U16> s_u16FlasherCursorPos;    // sector 0 to 1023
extern std::atomic<U8> s_u8FlasherCursorPressed;  // 1 toward sector 0, 5 toward 1023, 0 released
extern std::atomic<U8> s_u8cursor_counter;        // refreshes the cursor key has been held
extern std::atomic<BOOLEAN> s_bShowCursorData;

extern const U8 u8ZoomFlasherTable[1];
// Entry k: cotangent of k/1024 of a turn in 16.16 fixed point (entry 0 the largest S32).
extern const S32* const fpTangentTable1024;

// Radial extent of one sector's bar in the A-scope style.
struct FLASHER_ASCOPE_POSITION {
    U16 u16Inside;
    U16 u16Outside;
};

DRAW_FUNCTION T_N_HISTORY_vDrawCircularFlasher;

// The zoom factor of a level; a level outside the table falls back to level 0 and is logged.
U32 T_N_HISTORY_u32FlasherZoomFactor(U32 u32Level);
// Composes the 1024 dial values from z x 1024 values of the same depth span: the band of 512
// values at full resolution for position p (0-10), every (2z - 1)-th value around it.
void T_N_HISTORY_vFlasherZoomCompose(const U8* pu8Fetched, U32 u32Zoom, U32 u32Pos, U8* pu8Out);

// The ring between inner and inner + width about the centre, one octant computed and mirrored
// eight ways; nothing when the ring's square does not lie inside the clip rectangle. In the
// A-scope style a sector paints only its centred bar (the marker colour the whole width) and
// pIndex holds the sectors' colour categories 0-31.
void vDrawSectors(BITMAP* pBitmap, const COLOR* pColors, const S32* pIndex, PIXEL CenterX, PIXEL CenterY,
                  U16 u16InsideRadiusPixels, U16 u16Width, BOOLEAN bAscope);
// The cursor bar across the ring at sector u16Pos.
void T_N_HISTORY_vDrawFlasherCursor(BITMAP* pBitmap, PIXEL CenterX, PIXEL CenterY, U16 u16Pos);
// One refresh of a held cursor key (pressed 1 or 5): moves s_u16FlasherCursorPos, counts
// s_u8cursor_counter.
void T_N_HISTORY_vStepFlasherCursor(void);

// Depth at cursor sector c for upper and lower digits U and L, zoomed at position p or not.
float T_N_HISTORY_fFlasherCursorDepth(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32Pos, U32 u32Sector);
// Depth of zoomed label entry j (0-19) at position p: the dial split at every 1/20 turn.
float T_N_HISTORY_fFlasherZoomLabelDepth(U32 u32Upper, U32 u32Lower, U32 u32Pos, U32 u32Entry);
// Top-left corner offset of a tick label of text width W - 1 and height H from its anchor, by
// justification 0-8; anything else stops the system ("Invalid justification").
POINT T_N_HISTORY_ptFlasherLabelOrigin(const POINT& anchor, U32 u32Justification, S32 W, S32 H);
// The battery icon of a percentage (0 to 12).
U32 T_N_HISTORY_u32FlasherBatteryIcon(S32 s32Percent);

enum FLASHER_CONE : U32 { FLASHER_CONE_NONE = 0, FLASHER_CONE_WIDE, FLASHER_CONE_NARROW, FLASHER_CONE_DUAL };
// The cone readout of a transducer ("SSTS"), interference rejection ("SICR"), ice cone angle
// ("SICA") and beam ("SSSV"); the angle in degrees, 0 with FLASHER_CONE_NONE.
FLASHER_CONE T_N_HISTORY_eFlasherCone(U32 u32Transducer, U32 u32Rejection, U32 u32ConeAngle, U32 u32Beam,
                                      U32* pu32Angle);

#pragma once
// The 2D zoom view: the magnified zoom window, with a narrow unzoomed copy of the main window at
// the right that marks the magnified band, each with its own real-time column. View task.

#include "history/t_n_history_render2d.h"

// The zoom-level texts, "2x" to "12x", by SonarViewInfo.u32ZoomLevel.
extern const char* const ZoomLevelList[6];
// The zoom-level icons of the pane beside the flasher, "2x" to "8x".
extern const ICON* const s_p2DZoomIconList[4];

// Screen x of the zoom view's parts for the unzoomed width U and the RTS width w.
struct ZOOM_VIEW_GEOMETRY {
    U32 u32UnZoomedWidth;  // U (0 in the pane beside the flasher)
    U32 u32RtsWidth;       // w
    U32 u32Reserve;        // S: U without RTS, U + w - 3 with
};
ZOOM_VIEW_GEOMETRY T_N_HISTORY_sZoomGeometry(LAYER_ID eLayer, U32 u32UnZoomedWidth, U32 u32RtsWidth);

// Rows of the bottom-lock marker in the unzoomed strip: its bottom edge, the bottom (zero) line
// and its top edge; -1 for all three when the main window spans no samples.
struct ZOOM_MARKER_ROWS {
    S32 s32Bottom;
    S32 s32Zero;
    S32 s32Top;
};
ZOOM_MARKER_ROWS T_N_HISTORY_sBottomLockMarkerRows(U32 u32MainUpper, U32 u32MainLower, U32 u32Depth,
                                                   U32 u32Above, U32 u32Below);

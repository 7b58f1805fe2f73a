#pragma once
// The view task (task 5, mailbox 5, "TVUE"): the registry of layers, the choice of the background
// view, and the refresh that composes every frame from the registered layers.

#include "view/u_view.h"

enum EXPEDITED_VIEW_UPDATE_STATE : S32 {
    EVU_DONE = 0,
    EVU_REQUESTED = 1,
    EVU_IN_PROGRESS = 2,
};

// Ordinary frames are at least this far apart.
constexpr U32 VIEW_REFRESH_INTERVAL_MS = 100;
// Task priorities not yet known: no priority changes.
constexpr PRIORITY VIEW_PRIORITY_UNKNOWN = 101;

void T_VIEW_vMain(void);

// --- Registry and view switching (t_view.cpp) ---

// True when a chain with that layer is registered; any task.
BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer);
// Makes the layer the background view and abandons the frame being drawn; any task.
void T_VIEW_vSetBackgroundLayer(LAYER_ID layer);
// The background view whose display name in the current language equals the upper-case name;
// its display key is set to 1. UNKNOWN_VIEW when none matches.
LAYER_ID T_VIEW_GetSelectableView(char* selectableView);
// Switches the drawn view.
void T_VIEW_vUpdateView(LAYER_ID eLayer);
// The next shown background view after the current one, wrapping; NO_VIEW_PRIORITY when none.
LAYER_ID T_VIEW_eNextBackgroundLayer(void);
// Advances "CVEW" to that view.
void T_VIEW_vSetNextBackgroundLayer(void);
// The handling of CMD_ID_REGISTER_LAYER and CMD_ID_UNREGISTER_LAYER; the outcome goes to flag.
// View task only: the list changes on its thread alone.
void T_VIEW_vRegisterLayer(MSG_REGISTER_LAYER* pMsg);
void T_VIEW_vUnRegisterLayer(MSG_UNREGISTER_LAYER* pMsg);
// Head of the layer list. Other tasks walk it only while holding RES_VIEW_LIST.
LAYER_ITEM* T_VIEW_psLayerList(void);
// The background view being drawn.
LAYER_ID T_VIEW_eCurrentLayer(void);
// Writes "CVEW" and switches the drawn view to it, from any task.
void T_VIEW_vWriteCurrentView(LAYER_ID view);
// Takes "CVEW" as the current layer when a write not yet mailed to the view task changed it;
// TRUE when it did.
BOOLEAN T_VIEW_bFollowStoredView(void);

// --- Refresh and split panes (t_view_refresh.cpp) ---

// Draws one frame; view task only.
void T_VIEW_vHandleRefreshDisplay(void);
void T_VIEW_vSetupWindow(BITMAP* pBitmap, LAYER_ITEM* pLayer);
// Any task: an immediate frame, abandoning one still drawing the old view.
void T_VIEW_vRequestExpeditedViewUpdate(void);
// Long renderers poll these and give up when true.
BOOLEAN T_VIEW_bViewUpdateCancelled(void);
BOOLEAN T_VIEW_bViewChangedWhileRendering(void);
// Refreshes started since the previous call.
S32 T_VIEW_s32RefreshesSinceLastRequest(void);
// The background view was switched: sets the view-changed and the cancel flags and asks for an
// expedited frame in place of the one dropped.
void T_VIEW_vMarkViewChanged(void);

// Split geometry for a view s32ViewWidth wide split at s32PositionPercent.
S32 T_VIEW_s32SplitViewLeftWidth(const S32 s32ViewWidth, const S32 s32PositionPercent);
S32 T_VIEW_s32SplitViewRightWidth(const S32 s32ViewWidth, const S32 s32PositionPercent);
S32 T_VIEW_s32SplitViewClipLeft(const S32 s32ViewWidth, const S32 s32PositionPercent,
                                const SPLIT_WINDOW_TYPE eSplit);
S32 T_VIEW_s32SplitViewClipRight(const S32 s32ViewWidth, const S32 s32PositionPercent,
                                 const SPLIT_WINDOW_TYPE eSplit);

// The active-pane icon at the anchor: left of it for the full and left panes, right of it for the
// right pane, nothing for other values.
void T_VIEW_vDrawArrow(BITMAP* pBitmap, SPLIT_WINDOW_TYPE eDirection, POINT* pAnchor);
// The highlight band along the inside of a pane.
void T_VIEW_vDrawPaneHighlight(BITMAP* pBitmap, const WINDOW_LOCATION* pWindow);

// Scheduling steps of the view task's loop.
void T_VIEW_vInitRefresh(void);
void T_VIEW_vHandleViewUpdateRequest(void);
void T_VIEW_vHandleRefreshTimer(void);
// Takes the task's normal priority; expedited frames run 30 higher.
void T_VIEW_vSetRefreshPriorities(PRIORITY priorityNormal);
void T_VIEW_vSetActiveWindow(SPLIT_WINDOW_TYPE eWindow);
void T_VIEW_vSetDataBoxOption(U32 u32Option);
// While a frozen picture is set, frames copy it and draw only alarms and card messages over it;
// none ends the frozen state. The caller keeps the bitmap until it has set none.
void T_VIEW_vSetFrozenBitmap(BITMAP* pFrozen);

// --- Review and playback state used by the view keys ---

// True while a sonar recording is played back.
BOOLEAN T_VIEW_bPlaybackRunning(void);
// Ends a running playback; the bad key click when none runs.
void T_VIEW_vStopPlayback(void);
// Gives back the full-size snapshot page of the review view, when it holds one.
void T_VIEW_vResetViewScreenshot(void);

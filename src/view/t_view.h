#pragma once
// The view task (task 5, mailbox 5, "TVUE"): the registry of layers, the choice of the background
// view, and the refresh that composes every frame from the registered layers.

#include "view/u_keyboard.h"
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
// A chosen view that is not registered yet: the refresh shows another meanwhile, and the view
// becomes current when it is registered, unless another view is chosen before (a key, a task's
// switch, another writer of "CVEW"), which forgets it; the same one chosen again does not. While
// one is awaited, others are not. Any task.
void T_VIEW_vAwaitView(LAYER_ID view);
void T_VIEW_vForgetAwaitedView(void);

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
// The sonar's frequency menus: updated for the recording as playback starts and for the live
// transducers as it ends. The ping task hands both down at its start; nothing while unset.
void T_VIEW_vSetPlaybackFreqMenuHooks(void (*pfnStart)(void), void (*pfnEnd)(void));
// Gives back the full-size snapshot page of the review view, when it holds one.
void T_VIEW_vResetViewScreenshot(void);

// --- Snapshots, the review screen, recording, playback and banners (t_view_review.cpp) ---

enum SR_VIEW_STATE : S32 {
    SR_VIEW_INIT = 0,
    SR_VIEW_THUMBNAILS = 1,
    SR_VIEW_FULLIMAGE = 2,
    SR_VIEW_RECORDING = 3,
    SR_VIEW_PLAYBACK = 4,
};

enum THUMBNAIL_LOCATION : U32 {
    THUMBNAIL_LOCATION_TOP = 0,
    THUMBNAIL_LOCATION_MIDDLE = 1,
    THUMBNAIL_LOCATION_BOTTOM = 2,
};

enum THUMBNAIL_SCROLL_STATE : U32 {
    THUMBNAIL_SCROLL_STATE_NONE = 0,
    THUMBNAIL_SCROLL_STATE_UP = 1,
    THUMBNAIL_SCROLL_STATE_DOWN = 2,
    THUMBNAIL_SCROLL_STATE_LEFT = 3,
    THUMBNAIL_SCROLL_STATE_RIGHT = 4,
};

struct THUMBNAIL_SCROLL_INFO {
    U32 u32TopThumbNailPosition;
    U32 u32BottomThumbNailPosition;
    U32 u32MiddleThumbNailPosition;
    U32 nThumbNailsDisplayed;
    THUMBNAIL_SCROLL_STATE eScrollState;
};

enum PLAYBACK_MODE_TYPE : U32 {
    PLAYBACK_MODE_BEGIN = 1,
    PLAYBACK_MODE_4XREVERSE = 2,
    PLAYBACK_MODE_2XREVERSE = 3,
    PLAYBACK_MODE_REVERSE = 4,
    PLAYBACK_MODE_REVERSE_SLOW = 5,
    PLAYBACK_MODE_PAUSED = 6,
    PLAYBACK_MODE_FORWARD_SLOW = 7,
    PLAYBACK_MODE_FORWARD = 8,
    PLAYBACK_MODE_2XFORWARD = 9,
    PLAYBACK_MODE_4XFORWARD = 10,
    PLAYBACK_MODE_END = 11,
    PLAYBACK_MODE_END_FILL = 12,
    PLAYBACK_MODE_STOP = 13,
    PLAYBACK_MODE_RECORD = 14,
    PLAYBACK_MODE_PAUSED_BEGIN = 15,
    PLAYBACK_MODE_PAUSED_END = 16,
};

enum PLAYBACK_MENU_TYPE : U32 {
    PLAYBACK_MENU_FULL = 0,
    PLAYBACK_MENU_NO_REW = 1,
    PLAYBACK_MENU_NO_FWD = 2,
    PLAYBACK_MENU_END_FILL = 3,
};

// How a progress icon slot is drawn.
enum PROGRESS_ICON_STATE : U8 {
    PROGRESS_INACTIVE = 0,
    PROGRESS_ACTIVE = 1,
    PROGRESS_NOT_AVAILABLE = 2,
};
// Slots: rewind, play-reverse, slow-reverse, pause, slow-play, play, fast-forward, record, stop.
constexpr U32 PROGRESS_ICON_SLOTS = 9;

struct MSG_PING_VIEW_START {
    GENERIC_MESSAGE header;
    U32 u32StartDateTime;
    U32 u32CardAvailableKB;
    U32 u32CardSizeKB;
    U8 u8DeviceNumber;
    char sFileName[8];
};

struct THUMBNAIL_HEADER_TYPE;

// View task: the state machine of the review screen (also called by the card task).
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState);
SR_VIEW_STATE T_VIEW_eSRViewState(void);
// Menu actions (menu task).
void T_VIEW_vDeleteCurrentImage(void);
void T_VIEW_vDeleteAllImages(void);
void T_VIEW_vDeleteAllRecordings(void);
// Start or Stop Recording: from another task's thread (the menu, the remote) carried out by the
// view task as soon as it wakes.
void T_VIEW_vToggleRecordingState(void);
// Card task callbacks.
void T_VIEW_vSnapshotSaveComplete(void);
// The card task could not save the snapshot: capturing is allowed again, nothing new is shown.
void T_VIEW_vSnapshotSaveFailed(void);
void T_VIEW_vRecordingSaveComplete(void);
void T_VIEW_vDeleteComplete(void);
void T_VIEW_vDeleteAllComplete(void);
// A capture without the recording check; bad key click when not allowed or no page is free.
void T_VIEW_vScreenCapture(void);
// SEMA_KEYBOARD_LONG_MARK and SEMA_VIEW_RELEASE_BITMAP of the view task's loop.
void T_VIEW_vHandleLongMark(void);
void T_VIEW_vHandleReleaseBitmap(void);
// Leases a page into *pBitmap when empty, fills it and asks the card task to load the picture named
// sName (cut at its first "." and given "PNG"); sema is signalled when done. FALSE without a page.
BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** pBitmap, char* sName, SEMA sema);
// Gives back a page and header T_VIEW_bRequestSnapshotImage leased.
void T_VIEW_vFreeSnapshotImage(BITMAP* pBitmap);
void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap);
// Layer CAPTURE_REVIEW_VIEW_PRIORITY.
void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The thumbnail browsing of a draw (just-saved entry, first search, pending deletions); view task.
void T_VIEW_vUpdateThumbnails(void);
// A key change reaching the view task's mailbox.
void T_VIEW_vHandleReviewKey(const MSG_KEY_CHANGE* pMsg);
// The three slots, top first, and the scroll positions; view task (tests read them after flushing).
THUMBNAIL_HEADER_TYPE* T_VIEW_psThumbnailSlot(THUMBNAIL_LOCATION eLocation);
const THUMBNAIL_SCROLL_INFO* T_VIEW_psScrollInfo(void);
BOOLEAN T_VIEW_bAllDeleted(void);
void T_VIEW_vUpdateSnapshotMenu(void);
// Recording and playback.
BOOLEAN T_VIEW_bUpdatePlaybackMode(U32 u32Direction);
void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bCPSPChanged, BOOLEAN bCPSMChanged);
void T_VIEW_vUpdateProgressIcons(PLAYBACK_MODE_TYPE ePlaybackMode);
const PROGRESS_ICON_STATE* T_VIEW_pProgressIcons(void);
PLAYBACK_MENU_TYPE T_VIEW_ePlaybackSpeedMenu(void);
void T_VIEW_vStartPlayback(void);
// What the review screen shows of a running recording or playback.
struct RUNNING_VALUES {
    U32 u32TimeFromStartMs;
    U32 u32SizeFromStartKB;
    // 64-bit: a large card at a slow rate holds more than 2^31 ms, and 2 TB is 2^31 KB.
    S64 s64RemainingTimeMs;
    S64 s64RemainingSizeKB;
    U64 u64TotalTimeMs;  // the file (playback) or the card (recording)
    U32 u32TotalSizeKB;
    U32 u32CurrentPingMs;
    U32 u32AveragePingMs;
    BOOLEAN bPositionValid;
};
// From "CRTS", "CRBS", "CRPB", "CRCP", "CRAV", "CPSP", "ILAT" and "ILON", with the playback file's
// totals (playback) or the card's free and total space (recording).
void T_VIEW_vRunningValues(RUNNING_VALUES* pValues);
void T_VIEW_vHandlePingStart(const MSG_PING_VIEW_START* pMsg);
// Banners of layer SIMULATION_MESSAGE_LAYER.
void T_VIEW_vDrawSimMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_VIEW_vDrawRecordingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// One second of the banner timer (SEMA_TIMER_SIM_MSG).
void T_VIEW_vSimMessageTick(void);
// The banner is up and in its visible phase.
BOOLEAN T_VIEW_bBannerVisible(void);
// Which banner is registered: 0 none, 1 simulation, 2 recording.
U32 T_VIEW_u32BannerKind(void);
// Settings notices and start of the review side; view task.
void T_VIEW_vReviewNewData(FOURCHARID key, U32 value);
void T_VIEW_vReviewSystemStart(BOOLEAN bFirst);
void T_VIEW_vReviewResetPOS(void);

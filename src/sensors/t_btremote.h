#pragma once
// The Bluetooth remote task (mailbox 71, "TBTR"): the dongle on the external NMEA port, the link
// to the handheld remote, its keys as actions that depend on the view on screen, the visual
// confirmation of those actions, the key-assignment settings "SK01" to "SK94" with their menus,
// and the full-screen data-box page of the remote.
//
// The task's own thread runs everything but the three renderers (view task) and the menu
// callbacks (menu task). Mutex 109 (RES_BT_REMOTE) guards the confirmation state; it is taken
// before the menu lock, never after it.

#include "graphics/g_types.h"
#include "menu/u_menu.h"
#include "runtime/types.h"
#include "sensors/t_btremote_msg.h"
#include "view/u_view.h"

enum BT_OP_MODE : S32 {
    BT_OP_MODE_NOT_PRESENT = -1,
    BT_OP_MODE_FACTORY = 0,
    BT_OP_MODE_DEBUG = 1,
    BT_OP_MODE_PAIRING = 2,
    BT_OP_MODE_NOT_PAIRED = 3,
    BT_OP_MODE_SCANNING = 4,
    BT_OP_MODE_NORMAL = 5,
    BT_OP_MODE_IDLE = 6,
};

// Values of a set-mode request.
enum REMOTE_SET_MODE : U8 {
    REMOTE_MODE_NONE = 0,
    REMOTE_MODE_FACTORY_TEST = 1,
    REMOTE_MODE_NORMAL_OPERATION = 2,
    REMOTE_MODE_DEBUG = 3,
    REMOTE_MODE_PAIRING = 4,
    REMOTE_MODE_RESET = 5,
    REMOTE_MODE_FACTORY_RESET = 6,
    REMOTE_MODE_REPROGRAMMING = 16,
};

constexpr REMOTE_KEY_STATE REMOTE_KEY_RELEASE = 0;
constexpr REMOTE_KEY_STATE REMOTE_KEY_PRESS = 1;

constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_NONE = 0;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_OP_MODE = 1;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_BATTERY = 2;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_ID_PAIRED = 3;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_DONGLE_VERSION = 4;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_REMOTE_VERSION = 5;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_DONGLE_SERIAL = 6;
constexpr REMOTE_STATUS_TYPE REMOTE_STATUS_TYPE_REMOTE_SERIAL = 7;

// The class of the view on screen, which decides what the keys do.
enum REMOTE_KEY_VIEW : S32 {
    REMOTE_VIEW_INVALID = -1,
    REMOTE_VIEW_SONAR_2D = 0,
    REMOTE_VIEW_SONAR_WK = 1,
    REMOTE_VIEW_SONAR_VK = 2,
    REMOTE_VIEW_SONAR_360 = 3,
    REMOTE_VIEW_CHART_NAV = 4,   // Zadavezor charts
    REMOTE_VIEW_CHART_VORN = 5,  // the other chart sources
    REMOTE_VIEW_RADAR = 6,
    REMOTE_VIEW_FLASHER = 7,
    REMOTE_VIEW_COUNT = 8,
};

enum VISUAL_CONFIRMATION_TYPE : U32 {
    VISUAL_CONF_NONE = 0,
    VISUAL_CONF_MENU = 1,        // the single-centred menu itself
    VISUAL_CONF_MESSAGEBOX = 2,  // the menu hidden, the remote's own box shown
};

typedef void (*REMOTE_ACTION_FN)(void);

// One action a key can run.
struct REMOTE_KEY_ACTION {
    BOOLEAN bAction;  // TRUE: call pfn; FALSE: step fcid through the single-centred menu
    REMOTE_ACTION_FN pfn;
    FOURCHARID fcid;  // 0: the action is not available
    VISUAL_CONFIRMATION_TYPE eConf;
    MENU_TEXT pString;  // the item's name, also the confirmation title
    MENU_TEXT pLocationMenuString;
    U32 u32AddMenuIndex;  // 0: the menu has the item; otherwise the kind of item to register
};

// One check-box item of the key-assignment menus.
struct REMOTE_MENU_MAP {
    U32 u32MenuPosition;  // the choice number within its key
    FOURCHARID fcid;      // the "SK" key
    BOOLEAN bIsSelected;
};
constexpr U32 BT_MENU_COUNT = 135;

// The key-definition columns of one view class: column = key + 7 for press-and-hold.
constexpr U32 REMOTE_KEY_DEF_COLUMNS = 14;

void T_BTREMOTE_vMain(void);
// The navigation task's mark actions the remote's keys run (T_NAV_vHandleMark,
// T_NAV_vBTRemoteHandleMarkPreCheck, T_NAV_vBTRemoteHandleMarkQZLiveIce), handed down by
// T_NAV_vRegisterHooks before any task starts. Unset, the keys mark nothing.
void T_BTREMOTE_vSetMarkHooks(void (*pfnMark)(void), void (*pfnMarkWaypoint)(U32 u32Ignored),
                              void (*pfnMarkLiveIce)(void));

// Key actions (the task's thread).
REMOTE_KEY_VIEW T_BTREMOTE_eActiveView(void);
void T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_STATE eState);
void T_BTREMOTE_vKeyMenu(REMOTE_KEY_VIEW eView, U32 u32Choice);
void T_BTREMOTE_vKeyMark(U32 u32Choice);
void T_BTREMOTE_vAddUnhandledMenu(const REMOTE_KEY_ACTION* pAction, BOOLEAN bDisplayMenu,
                                  BOOLEAN bLoopValues);
void T_BTREMOTE_vClearVisualConfirmation(void);
void T_BTREMOTE_vChartZoom(void);
void T_BTREMOTE_vPowerOff(void);
void T_BTREMOTE_vMOB(void);
void T_BTREMOTE_vWaypoint(void);
void T_BTREMOTE_vQuarvis_Live(void);

// Renderers of layers 271 and 272 (the view task).
void T_BTREMOTE_vDrawRemoteInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_BTREMOTE_vRenderMessageBox(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_BTREMOTE_vRenderSyncMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Key-assignment settings and menus. The check-box callbacks and the pairing action run on the
// menu task; the rest on the remote task.
BOOLEAN T_BTREMOTE_bIsSelected(U32 u32Entry);
BOOLEAN T_BTREMOTE_bSelect(U32 u32Entry);
// A value outside the key's choices stands for the key's default choice.
void T_BTREMOTE_vSetSelected(FOURCHARID fcid, U32 u32Value);
void T_BTREMOTE_vSetDefaults(BOOLEAN bSetFactoryDefaults);
void T_BTREMOTE_vSetupSonar2DMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSetupSonarWKMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSetupSonarVKMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSetupChartVorlaneMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSetupChartZadavezorMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSetupOptionsMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSyncNewRemote(void);

// Read-only views of the task's state for the data-box page and for tests; each is safe from
// any thread.
U32 T_BTREMOTE_u32ViewKeyDef(REMOTE_KEY_VIEW eView, U32 u32Column);
REMOTE_MENU_MAP T_BTREMOTE_sMenuMapEntry(U32 u32Entry);
BT_OP_MODE T_BTREMOTE_eOpMode(void);
U32 T_BTREMOTE_u32BatteryStatus(void);
BOOLEAN T_BTREMOTE_bDataBarDisplayOn(void);
U32 T_BTREMOTE_u32DataBarPage(void);
// The name of the single-centred item or box shown as confirmation; none when nothing is.
MENU_TEXT T_BTREMOTE_pConfirmationName(void);
// The battery gauge of the data-box page: filled height in pixels (0 without a reading) and
// whether it is drawn red.
U32 T_BTREMOTE_u32BatteryGaugeHeight(U32 u32BatteryStatus, BOOLEAN* pbRed);
// The current second of the link watch; a test moves the last message back to make the link
// look silent.
void T_BTREMOTE_vAgeLastMessageForTest(U32 u32Seconds);
// One turn of the task's loop for the semaphore that fired: its mailbox drained and each mail
// handled, or one of its timers.
void T_BTREMOTE_vHandleEvent(SEMA fired);

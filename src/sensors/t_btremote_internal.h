#pragma once
// State and helpers the three files of the Bluetooth remote task share: the task and link
// (t_btremote.cpp), the key actions and confirmation (t_btremote_actions.cpp) and the key
// assignments with their menus (t_btremote_menu.cpp).

#include <atomic>

#include "runtime/h_database.h"
#include "sensors/t_btremote.h"
#include "view/u_keyboard.h"

namespace btr {

enum TIMER_KIND { TIMER_BUTTON = 0, TIMER_ACK, TIMER_HB, TIMER_CONF, TIMER_COUNT };

// Remote task thread only (timers belong to the task that started them).
void vStartTimer(TIMER_KIND eKind);
void vStopTimer(TIMER_KIND eKind);

// Settings the key actions and menus follow. Written by the remote task; read by it and by
// T_BTREMOTE_eActiveView callers.
extern std::atomic<S32> s_eCurrentView;
extern std::atomic<S32> s_eActiveSplit;
extern std::atomic<bool> s_bInIceMode;
extern U32 s_u32Transducer2D;    // "YST1"
extern U32 s_u32TransducerWK;    // "YST2"
extern U32 s_u32TransducerVK;    // "YST3"
extern bool s_bChirp2D;          // "YCFE"
extern bool s_bChirpWK;          // "YCIE"
extern bool s_bChirpVK;          // "YCJE"
extern bool s_bPremiumCard;      // "IPEN"
extern U32 s_u32ChartSelection;  // "IPCS"

// The pairing instructions and the pairing confirmation: read by the renderers.
extern std::atomic<bool> s_bSyncMessage;
extern std::atomic<bool> s_bSyncComplete;
extern std::atomic<bool> s_bDataBarDisplayOn;

// The remembered request, sent once more when no acknowledgement comes. Also set by the
// pairing action on the menu task.
extern std::atomic<U32> s_eLastMsgType;
extern std::atomic<U32> s_u8LastValue;
void vSendRequest(REMOTE_MSG_TYPE eType, U8 u8Value);

// Key mail to another task's mailbox at message priority 3.
void vSendKey(MBOX mbox, U32 u32Key, KEY_STATE eState, CURSOR_POSITION eCursor);
// The mailbox a "T" key publishes; 0 when absent or invalid.
MBOX mboxOf(const char (&key)[5]);

// Key actions (t_btremote_actions.cpp). The key-action tables, rebuilt by vRefreshActions from
// the settings above; the remote task's thread only.
enum TABLE_ID : U32 {
    TABLE_2D_PLUS_MINUS = 0,
    TABLE_2D_MENU,
    TABLE_ICE_2D_PLUS_MINUS,
    TABLE_ICE_2D_MENU,
    TABLE_FLASHER_PLUS_MINUS,
    TABLE_FLASHER_MENU,
    TABLE_WK_PLUS_MINUS,
    TABLE_WK_MENU,
    TABLE_VK_PLUS_MINUS,
    TABLE_VK_MENU,
    TABLE_VORN_PLUS_MINUS,
    TABLE_VORN_MENU,
    TABLE_NAV_PLUS_MINUS,
    TABLE_NAV_MENU,
    TABLE_MARK_HOLD,
    TABLE_ICE_MARK,
    TABLE_ICE_MARK_HOLD,
    TABLE_COUNT,
    TABLE_NONE = TABLE_COUNT,
};
void vRefreshActions(void);
// The table and its length; none for TABLE_NONE.
const REMOTE_KEY_ACTION* pTable(TABLE_ID eTable, U32* pu32Count);
// The VK Side action's setting for the current view and pane.
void vSetVKSideSetting(void);
// The choice a key column of a view class holds, checked against the table the class uses now:
// a choice outside it is the default choice of the key that fills the column.
U32 u32Choice(REMOTE_KEY_VIEW eView, U32 u32Column);
// The table of a view class for the plus/minus (TRUE) or the menu key; TABLE_NONE for none.
TABLE_ID eTableOf(REMOTE_KEY_VIEW eView, bool bPlusMinus);

// The remote key being pressed (the pending key); remote task only.
REMOTE_KEY eCurrentKey(void);

// Link state (t_btremote.cpp): the remote counts as unlinked and "IBTR", "IBTD" are published 0
// at the given writer priority.
void vResetLink(U32 u32Priority);

// Key assignments (t_btremote_menu.cpp).
// Subscribes the remote task to the settings the menus follow and reads them.
void vSubscribeSettings(void);
// True when the key was one of the menus' settings and has been handled.
bool bHandleSetting(FOURCHARID fcid, DB_DATA_TYPE value, BOOLEAN bValid);
// Registers the "Wireless Remote" menus once.
void vRegisterMenusOnce(void);
// The navigation task's mark at the boat (T_BTREMOTE_vSetMarkHooks).
void vNavMark(void);
// The choice for a key column of a view class, inside the table the class uses now.
U32 u32KeyDef(REMOTE_KEY_VIEW eView, U32 u32Column);
// The default choice of the key that fills that column in the current mode.
U32 u32DefaultChoice(REMOTE_KEY_VIEW eView, U32 u32Column);

}  // namespace btr

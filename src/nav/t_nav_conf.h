#pragma once
// Confirmation questions of the navigation task: T_NAV_CONF_vSetup asks through the message-box
// task; beside it a queue of the task's own yes/no questions, the head shown as layer
// NAV_CONF_LAYER and answered with the cursor key. Mutex 11 (RES_NAV_CONF) guards the queue; the
// actions run in the navigation task (the EXIT action with the mutex held).

#include "graphics/g_types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

typedef void (*NAV_CONF_FN)(void);

void T_NAV_CONF_vSetup(const char* pStatement, NAV_CONF_FN pYes, NAV_CONF_FN pNo);
// Queues a question at the tail; the texts are not copied (the caller keeps them alive).
void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, NAV_CONF_FN pfLeftAction,
                             NAV_CONF_FN pfRightAction);
// Keys for the shown question; TRUE when the key was used.
BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_NAV_CONF_vReset(U32 u32Priority);
// Removes every question whose statement is that very text (pointer equality).
void T_NAV_CONF_vRemoveAllMatching(const char* pStatement);
// Number of queued questions (test access).
U32 T_NAV_CONF_u32Count(void);

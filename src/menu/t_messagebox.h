#pragma once
// Message-box task ("TMBX", mailbox 72): modal questions and notices of every task. A set-up call
// copies the statement into a queued record and returns at once; the view task draws the head of
// each queue through this module's two layers, and this task answers the keys and runs the
// caller's action for the chosen side in its own thread, once the answered box has left its queue
// and with no lock of this module held. Texts, titles,
// labels, icons and actions given to the set-up calls are borrowed (they must outlive the box);
// only statements and input lines are copied. Every call below may be made from any thread.

#include "graphics/g_types.h"
#include "menu/u_dialog.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "view/u_view.h"

typedef void (*MESSAGEBOX_ACTION)(void);

enum MESSAGE_BOX_TYPE : U32 {
    MESSAGE_BOX_TYPE_BASIC = 0,
    MESSAGE_BOX_TYPE_CONF = 1,
    MESSAGE_BOX_TYPE_CONF_CUSTOM = 2,
    MESSAGE_BOX_TYPE_WARN = 3,
    MESSAGE_BOX_TYPE_WARN_SPECIAL = 4,
    MESSAGE_BOX_TYPE_CANCEL_ONLY = 5,
    MESSAGE_BOX_TYPE_BT_MSG_POPUP = 6,
    MESSAGE_BOX_TYPE_BT_SCAN = 7,
    MESSAGE_BOX_TYPE_UPDATE_BASE_MAP = 8,
    MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE = 9,
    MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED = 10,
    MESSAGE_BOX_TYPE_CONF_VARIABLE_WITH_IMAGE_LEFT_JUSTIFIED_SCREEN_WIDE = 11,
};

// Input lines of a box with a picture.
constexpr U32 MESSAGEBOX_MAX_INPUT_LINES = 5;

// A queued confirmation box (or notice, or the base-map dialog).
struct MESSAGEBOX_CONF_TAG {
    MESSAGEBOX_CONF_TAG* pNext;
    char* pStatement;  // owned copy
    MESSAGEBOX_ACTION pYes;
    MESSAGEBOX_ACTION pNo;
    const char* pTitle;
    const char* pLeftChoice;   // null: no left choice
    const char* pRightChoice;  // null: no right choice
    U32 u32Timer;              // seconds once shown; 0 until answered or removed
    U32 u32TimerExpire;        // free-running milliseconds; 0 until first drawn
    MESSAGE_BOX_TYPE eType;
    const ICON* pIcon;
    U32 u32NumberOfInputLines;
    char* apMultiLineStatement[MESSAGEBOX_MAX_INPUT_LINES];  // owned copies
};
typedef MESSAGEBOX_CONF_TAG MESSAGEBOX_CONF_NODE;

struct MESSAGEBOX_INFO_TAG {
    MESSAGEBOX_INFO_TAG* pNext;
    char* pStatement;  // owned copy
    INFO_ICON_TYPE eIcon;
    U32 u32Timer;
    U32 u32TimerExpire;
};
typedef MESSAGEBOX_INFO_TAG MESSAGEBOX_INFO_NODE;

// A box drawn inside one pane of the view.
struct MESSAGEBOX_LOCAL_CONF_TAG {
    MESSAGEBOX_LOCAL_CONF_TAG* pNext;
    char* pStatement;  // owned copy; may be null
    MESSAGEBOX_ACTION pYes;
    MESSAGEBOX_ACTION pNo;
    const char* pTitle;
    const char* pLeftChoice;
    const char* pRightChoice;
    U32 u32Timer;
    U32 u32TimerExpire;
    JUSTIFICATION BoxJustification;
    MESSAGE_BOX_TYPE eType;       // basic or confirmation
    FOURCHARID u32SplitSizeFcid;  // split position in percent of the view width; 0 for none
    SPLIT_WINDOW_TYPE eViewSplit;
    const ICON* pStatementIcon;
    const ICON* pLeftIcon;
    const ICON* pRightIcon;
};
typedef MESSAGEBOX_LOCAL_CONF_TAG MESSAGEBOX_LOCAL_CONF_NODE;

// Set-up calls. Labels and titles from text tables are the current language's entries at the
// time of the call. A box that cannot be allocated is not queued and the caller is not told.
void T_MESSAGEBOX_vSetupConfMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                             MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                             U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageWithCustomTitle(const char* title, const char* statement,
                                                   MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes,
                                                   BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(const char* statement, MESSAGEBOX_ACTION pYes,
                                                    MESSAGEBOX_ACTION pNo, BOOLEAN bRightChoiceAllowed,
                                                    U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                           MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
void T_MESSAGEBOX_vSetupFlipConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pYes,
                                               MESSAGEBOX_ACTION pNo, U32 u32Timer);
void T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel(const char* statement, MESSAGEBOX_ACTION pCancel,
                                                     U32 u32Timer);
void T_MESSAGEBOX_vSetupWarnMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                             MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                             U32 u32Timer);
// A two-answer warning with its own title: left pYes (when allowed), right pNo; EXIT answers right.
void T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(const char* title, const char* statement,
                                                               MESSAGEBOX_ACTION pNo, MESSAGEBOX_ACTION pYes,
                                                               BOOLEAN bLeftChoiceAllowed, U32 u32Timer);
// No title, no choices, no keys: it leaves through its time-out or a removal call only.
void T_MESSAGEBOX_vSetupBasicMessage(const char* statement, U32 u32Timer);
void T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage(const char* title, const char* const* apInputLines,
                                                          U32 u32NumberOfInputLines, const char* pLeftText,
                                                          const char* pRightText, MESSAGEBOX_ACTION pNo,
                                                          MESSAGEBOX_ACTION pYes, const ICON* pIcon,
                                                          U32 u32Timer, BOOLEAN bTextCentered,
                                                          BOOLEAN bBoxCentered);
// The base-map update's progress in percent and the unit's base map's minor version, which the
// chart sources keep: they hand their getters down before any task starts
// (U_CHART_GENERIC_vRegisterHooks); unset, both read 0.
void T_MESSAGEBOX_vSetMapDataHooks(U32 (*pfnUpdatePercent)(void), U32 (*pfnCurrentVersion)(void));
// Refused (with a printed line) while "IBMU" is not 0.
void T_MESSAGEBOX_vSetupUpdateBaseMapDialog(U32 u32CurrentVersion, U32 u32NewVersion, U32 u32MinorVersion);
void T_MESSAGEBOX_vSetupInfoMessage(const char* statement, U32 u32Timer);
void T_MESSAGEBOX_vSetupInfoMessageWithIcon(const char* statement, INFO_ICON_TYPE eIcon, U32 u32Timer);
// Position 1 top centre, 2 bottom centre, anything else centre.
void T_MESSAGEBOX_vSetupLocalBasicMessage(const char* statement, U32 u32Timer, FOURCHARID u32Fcid,
                                          SPLIT_WINDOW_TYPE eSplit, U32 u32Position);
void T_MESSAGEBOX_vSetupLocalConfMessageWithTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                                  MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                  U32 u32Timer, FOURCHARID u32Fcid, SPLIT_WINDOW_TYPE eSplit);
void T_MESSAGEBOX_vSetupLocalConfMessageNoTitle(const char* statement, MESSAGEBOX_ACTION pNo,
                                                MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                U32 u32Timer, FOURCHARID u32Fcid, SPLIT_WINDOW_TYPE eSplit);
void T_MESSAGEBOX_vSetupLocalConfMessageWithTitleAndLabels(const char* title, const char* statement,
                                                           const ICON* pStatementIcon, const char* pLeftLabel,
                                                           const ICON* pLeftIcon, MESSAGEBOX_ACTION pNo,
                                                           const char* pRightLabel, const ICON* pRightIcon,
                                                           MESSAGEBOX_ACTION pYes, BOOLEAN bLeftChoiceAllowed,
                                                           U32 u32Timer, FOURCHARID u32Fcid,
                                                           SPLIT_WINDOW_TYPE eSplit, U32 u32Position);

// Record builders under the set-up calls: the left action goes to pNo, the right one to pYes.
void T_MESSAGEBOX_vAddMessageBox(const char* pTitle, const char* pStatement, const char* pLeftChoice,
                                 const char* pRightChoice, MESSAGEBOX_ACTION pfLeftAction,
                                 MESSAGEBOX_ACTION pfRightAction, U32 u32Timer, MESSAGE_BOX_TYPE eType);
// Up to five input lines of at most 511 bytes each; the first is the statement too.
void T_MESSAGEBOX_vAddMessageBoxWithIcon(const char* pTitle, const char* const* apStatement,
                                         const char* pLeftChoice, const char* pRightChoice,
                                         MESSAGEBOX_ACTION pfLeftAction, MESSAGEBOX_ACTION pfRightAction,
                                         U32 u32Timer, const ICON* pIcon, U32 u32NumberOfInputLines,
                                         MESSAGE_BOX_TYPE eType);
void T_MESSAGEBOX_vAddLocalConfMessageBox(const char* pTitle, const char* pStatement, const char* pLeftChoice,
                                          const char* pRightChoice, MESSAGEBOX_ACTION pfLeftAction,
                                          MESSAGEBOX_ACTION pfRightAction, U32 u32Timer,
                                          MESSAGE_BOX_TYPE eType, FOURCHARID u32Fcid,
                                          SPLIT_WINDOW_TYPE eSplit, const ICON* pStatementIcon,
                                          const ICON* pLeftIcon, const ICON* pRightIcon, U32 u32Position);
void T_MESSAGEBOX_vAddInfo(const char* pStatement, U32 u32Timer, INFO_ICON_TYPE eIcon);

// Removal calls: no action runs and no click sounds.
void T_MESSAGEBOX_vRemoveAllMatching(const char* pStatement);
void T_MESSAGEBOX_vRemoveAllMatchingInfo(const char* pStatement);
void T_MESSAGEBOX_vRemoveAllMatchingIcon(const ICON* pIcon);
void T_MESSAGEBOX_vRemoveBaseMapUpdate(void);

// Task body and layer renderers (the renderers run in the view task's thread).
void T_MESSAGEBOX_vMain(void);
void T_MESSAGEBOX_vDrawMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MESSAGEBOX_vDrawLocalMessageBoxLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Answers one key event as the task does (the task calls it for every CMD_ID_KEY_CHANGE).
void T_MESSAGEBOX_vHandleKeys(const GENERIC_MESSAGE* pMsg);

// A look at the queues for diagnostics: the number of boxes queued, and a copy of the head's
// statement (false, and an empty text, when the queue is empty or the head has none).
enum MESSAGEBOX_QUEUE : U32 { MESSAGEBOX_QUEUE_CONF, MESSAGEBOX_QUEUE_INFO, MESSAGEBOX_QUEUE_LOCAL };
U32 T_MESSAGEBOX_u32Queued(MESSAGEBOX_QUEUE eQueue);
BOOLEAN T_MESSAGEBOX_bHeadStatement(MESSAGEBOX_QUEUE eQueue, char* pOut, U32 u32Size);
// Whether a box of the confirmation queue, shown or waiting, has the statement (compared as
// T_MESSAGEBOX_vRemoveAllMatching compares). How a caller learns that its box has gone by a way that
// runs none of its actions: EXIT on a side without one, a time-out, a removal.
BOOLEAN T_MESSAGEBOX_bQueuedMatching(const char* pStatement);
// A copy of the base-map dialog's text as last built for drawing (false before any).
BOOLEAN T_MESSAGEBOX_bBaseMapText(char* pOut, U32 u32Size);
// Whether the task holds a key registration, and whether it is the local (one-pane) form.
BOOLEAN T_MESSAGEBOX_bKeysRegistered(BOOLEAN* pbLocal);

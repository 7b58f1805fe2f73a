// The navigation task's confirmation questions.

#include "nav/t_nav_conf.h"

#include <string.h>

#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_messagebox.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "menu/u_menu_fonts.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"

namespace {

// Asks the user a question with a left and a right answer and runs the callback that belongs to
// the answer given. Questions wait in a linked list under RES_NAV_CONF, and the head is both the
// one drawn and the one the keys answer. The first question in an empty list registers the keys
// and the layer, and removing the last gives them back. Answering takes the head off, runs its
// action and signals a view update, which then shows the next question.
constexpr U32 kMaxLines = 10;
constexpr U16 kWrapWidth = 533;
constexpr U32 kKeysButCursor = 0x1FFEF;
constexpr U32 kAllKeys = 0x1FFFE;

struct CONF_INFO_TAG {
    CONF_INFO_TAG* pNext;
    const char* pStatement;
    U32 nLang;
    int nLines;
    // Entries hold a start pointer and a length, not the characters, so the statement text must
    // outlive the node.
    LINEOFTEXT lines[kMaxLines];
    NAV_CONF_FN pYes;
    NAV_CONF_FN pNo;
    const char* pTitle;
    const ICON* pTitleIcon;
    const char* pLeftChoice;
    const char* pRightChoice;
};
typedef CONF_INFO_TAG CONF_INFO_NODE;

// Guarded by RES_NAV_CONF.
CONF_INFO_NODE* s_pConf = nullptr;
char cBuffer[102];

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// Frees the node after pPrev (the head when pPrev is null); an empty queue gives its keys and
// layer back.
void vRemoveAfter(CONF_INFO_NODE* pPrev) {
    // A reference to the link itself lets the head and an inner node be unlinked by the same code.
    // The caller must hold RES_NAV_CONF.
    CONF_INFO_NODE*& link = pPrev ? pPrev->pNext : s_pConf;
    CONF_INFO_NODE* gone = link;
    if (!gone) return;
    link = gone->pNext;
    H_MEMORY_vFree(gone);
    if (!s_pConf) {
        U_KEYBOARD_bUnregisterKeys(M_NAV, kAllKeys);
        U_VIEW_bUnRegisterLayer(NAV_CONF_LAYER);
    }
}

void vRun(NAV_CONF_FN fn) {
    if (fn)
        fn();
    else
        L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

}  // namespace

void T_NAV_CONF_vSetup(const char* pStatement, NAV_CONF_FN pYes, NAV_CONF_FN pNo) {
    T_MESSAGEBOX_vSetupConfMessageWithTitle(pStatement, pNo, pYes, TRUE, 0);
}

void T_NAV_CONF_vShowOptions(const char* pTitle, const ICON* pTitleIcon, const char* pStatement,
                             const char* pLeftChoice, const char* pRightChoice, NAV_CONF_FN pfLeftAction,
                             NAV_CONF_FN pfRightAction) {
    // Zeroed memory makes pNext null, which ends the list once the node is at the tail, and leaves
    // nLines at 0 when there is no statement.
    auto* node = static_cast<CONF_INFO_NODE*>(H_MEMORY_pvCalloc(1, sizeof(CONF_INFO_NODE)));
    L_MUTEX_LockWait(RES_NAV_CONF);
    node->pStatement = pStatement;
    node->pTitle = pTitle;
    node->pTitleIcon = pTitleIcon;
    node->pLeftChoice = pLeftChoice;
    node->pRightChoice = pRightChoice;
    node->nLang = (U32)nCurrentLanguage();
    // Left is stored as pNo and right as pYes, matching T_NAV_CONF_bHandleKeys, where cursor east
    // runs pYes.
    node->pNo = pfLeftAction;
    node->pYes = pfRightAction;
    if (pStatement) {
        LINEOFTEXT lines[U_DIALOG_MAX_LINES];
        // The text is wrapped into an array of U_DIALOG_MAX_LINES and cut afterwards: a statement
        // of 12 lines keeps its first 10.
        U16 n = U_DIALOG_u16ExtractTextIntoLines(pStatement, lines, U_MENU_pBold17(), kWrapWidth, FALSE);
        if (n > kMaxLines) n = kMaxLines;
        memcpy(node->lines, lines, n * sizeof lines[0]);
        node->nLines = n;
    }
    CONF_INFO_NODE** tail = &s_pConf;
    while (*tail) tail = &(*tail)->pNext;
    // Must be taken before the node is linked; afterwards the list is never empty and the keys and
    // layer would not be registered.
    const bool first = s_pConf == nullptr;
    *tail = node;
    if (first) {
        U_KEYBOARD_bRegisterKeys(M_NAV, kKeysButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
        U_VIEW_bRegisterLayer(T_NAV_CONF_vRender, NAV_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
    }
    L_MUTEX_Unlock(RES_NAV_CONF);
}

// Answers the head question. The action runs with RES_NAV_CONF still held, so one that queues or
// removes questions locks it again from the same task.
BOOLEAN T_NAV_CONF_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    L_MUTEX_LockWait(RES_NAV_CONF);
    if (!s_pConf) {
        L_MUTEX_Unlock(RES_NAV_CONF);
        return FALSE;
    }
    switch (pMsg->key) {
        case KEYBIT_CURSOR:
            if (pMsg->cursor != CURSOR_EAST && pMsg->cursor != CURSOR_WEST) {
                L_SEMA_Signal(SEMA_KEYCLICK_BAD);
                break;
            }
            [[fallthrough]];
        // EXIT counts as the left answer: the test below picks pYes for cursor east alone.
        case KEYBIT_EXIT: {
            // An action may queue or remove questions, its own too: it runs on a copy, after its
            // question went.
            const CONF_INFO_NODE copy = *s_pConf;
            vRemoveAfter(nullptr);
            vRun(pMsg->key == KEYBIT_CURSOR && pMsg->cursor == CURSOR_EAST ? copy.pYes : copy.pNo);
            break;
        }
        // Refused with the bad click, yet reported as used; the question stays open.
        case KEYBIT_MARK:
        case KEYBIT_GOTO:
        case KEYBIT_INFO:
            L_SEMA_Signal(SEMA_KEYCLICK_BAD);
            break;
        default:
            L_MUTEX_Unlock(RES_NAV_CONF);
            return FALSE;
    }
    L_MUTEX_Unlock(RES_NAV_CONF);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
}

// Draws the head question in a box sized to its text. y grows upwards here: the title hangs below
// y + height and the choices sit just above y. If the mutex is not obtained in time, this drawing
// pass is skipped.
void T_NAV_CONF_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (L_MUTEX_LockTime(RES_NAV_CONF, 100) != lsSUCCESS) return;
    const CONF_INFO_NODE* c = s_pConf;
    if (!c) {
        L_MUTEX_Unlock(RES_NAV_CONF);
        return;
    }
    const FONT_DEF* f = U_MENU_pBold17();
    const S32 left = c->pLeftChoice ? (S32)G_STRING_u32GetWidth(f, c->pLeftChoice) : 0;
    const S32 right = c->pRightChoice ? (S32)G_STRING_u32GetWidth(f, c->pRightChoice) : 0;
    const S32 icon = c->pTitleIcon ? c->pTitleIcon->nWidth : 0;
    const S32 title = c->pTitle ? (S32)G_STRING_u32GetWidth(f, c->pTitle) : 0;
    const bool head = c->pTitle || c->pTitleIcon;
    // The icon counts twice so that the title can stay centred with the icon on its left.
    const S32 headWidth = head ? title + 2 * icon : 0;
    const S32 band = head ? 36 : 0;
    // Three lines with a title give 72 + 78 = 150: a title band of 36, text at y + 90, y + 66 and
    // y + 42, and the choices beneath.
    const S32 height = 24 * c->nLines + (head ? 78 : 42);
    S32 widest = 0;
    for (int i = 0; i < c->nLines; i++)
        if (c->lines[i].u16WidthOfLine > widest) widest = c->lines[i].u16WidthOfLine;
    S32 width = widest + 4 < headWidth ? headWidth + 16 : widest + 20;
    if (width < left + right) width = left + right;
    // Centres the box in the area right of x = 160: on an 800 wide bitmap a 320 wide box starts at
    // (800 - 320 - 160) / 2 + 160 = 320.
    const S32 x = (pBitmap->pixels_wide - width - 160) / 2 + 160;
    const S32 y = (pBitmap->pixels_high - height) / 2;

    POINT at = {x, y};
    G_BOX_vDrawRounded(pBitmap, colour(67), &at, (U32)width, (U32)height, 5);
    at = POINT{x + 1, y + 1};
    G_BOX_vDrawRounded(pBitmap, colour(67), &at, (U32)(width - 2), (U32)(height - 2), 3);
    at = POINT{x + 2, y + 2};
    G_BOX_vDrawRoundedFilled(pBitmap, colour(71), &at, (U32)(width - 4), (U32)(height - 4), 3);
    const S32 top = y + height;
    if (head) {
        POINT a = {x, top - 36}, b = {x + width - 1, top - 36};
        G_LINE_vDraw(pBitmap, colour(67), &a, &b);
        const S32 titleX = x + (width - title) / 2;
        if (c->pTitleIcon) {
            at = POINT{titleX - icon - 6, top - 29};
            G_ICON_vPut(pBitmap, c->pTitleIcon, &at);
        }
        if (c->pTitle) {
            at = POINT{titleX, top - 28};
            G_STRING_vPut(pBitmap, colour(68), &at, f, c->pTitle);
        }
    }
    for (int i = 0; i < c->nLines; i++) {
        const LINEOFTEXT& l = c->lines[i];
        // The line is copied out to get its own terminator. The cap of 100 keeps both zeros inside
        // the 102 bytes, at indexes 100 and 101 at most.
        const size_t n = l.u8NumberOfCharsInLine < 100 ? l.u8NumberOfCharsInLine : 100;
        memcpy(cBuffer, l.pcStartOfText, n);
        cBuffer[n] = cBuffer[n + 1] = 0;
        at = POINT{x + 10, y + height - band - 24 - 24 * i};
        G_STRING_vPut(pBitmap, colour(68), &at, f, cBuffer);
    }
    U_MENU_vDrawArrowLeft(pBitmap, POINT{x + 23, y + 5}, 26, colour(68));
    if (c->pLeftChoice) {
        at = POINT{x + 31, y + 6};
        G_STRING_vPut(pBitmap, colour(68), &at, f, c->pLeftChoice);
    }
    U_MENU_vDrawArrowRight(pBitmap, POINT{x + width - 24, y + 5}, 26, colour(68));
    if (c->pRightChoice) {
        at = POINT{x + width - 24 - 4 - right, y + 6};
        G_STRING_vPut(pBitmap, colour(68), &at, f, c->pRightChoice);
    }
    L_MUTEX_Unlock(RES_NAV_CONF);
}

// Drops the waiting questions without running their actions; the priority is ignored.
void T_NAV_CONF_vReset(U32) {
    L_MUTEX_LockWait(RES_NAV_CONF);
    while (s_pConf) vRemoveAfter(nullptr);
    L_MUTEX_Unlock(RES_NAV_CONF);
}

void T_NAV_CONF_vRemoveAllMatching(const char* pStatement) {
    L_MUTEX_LockWait(RES_NAV_CONF);
    CONF_INFO_NODE* prev = nullptr;
    // prev moves on only past a node that stays. After a removal its link already names the
    // following node, so adjacent matches are found too.
    while (CONF_INFO_NODE* n = prev ? prev->pNext : s_pConf) {
        if (n->pStatement == pStatement)
            vRemoveAfter(prev);
        else
            prev = n;
    }
    L_MUTEX_Unlock(RES_NAV_CONF);
}

U32 T_NAV_CONF_u32Count(void) {
    L_MUTEX_LockWait(RES_NAV_CONF);
    U32 n = 0;
    for (const CONF_INFO_NODE* c = s_pConf; c; c = c->pNext) n++;
    L_MUTEX_Unlock(RES_NAV_CONF);
    return n;
}

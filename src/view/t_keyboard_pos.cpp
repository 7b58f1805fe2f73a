/*
 * Runs the point-of-sale demo as a chain of timer steps: each expiry of one timer leads to
 * T_KEYBOARD_vPOSTimerStep, which starts the tutorial, plays the next step of the built-in view
 * rotation or lets the script interpreter advance. A script from the card is preferred, then the
 * built-in one for the current language, and the rotation serves when there is neither. Key
 * presses push the timer out by three minutes, after which the demo begins again. The script state
 * is shared with the drawing under RES_POS_TUTORIAL, while the few flags the drawing reads without
 * that lock are atomic.
 */
#include "view/t_keyboard_pos.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_circle.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "platform/dd_path.h"
#include "runtime/error.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_hook.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_keyboard.h"

namespace {

U_HOOK<void()> s_ShowSplash;
U_HOOK<void()> s_HideSplash;

// Bits 1 to 16. The same mask registers and unregisters the keys, so the two calls stay balanced.
constexpr U32 kTutorialKeys = 0x1FFFE;
constexpr U32 kKeyPauseMs = 180000;

// One step of the built-in rotation. A zero changeDatabaseItem, a zero issueKeyStroke, a null
// pMessageString or a changeView of NO_VIEW_PRIORITY skips that action. sendKeyTo is the database
// key under which the receiving mailbox is looked up, not the mailbox itself.
struct POS_SCRIPT_ITEM {
    LAYER_ID changeView;
    FOURCHARID changeDatabaseItem;
    U32 changeDatabaseItemTo;
    U32 issueKeyStroke;
    KEY_STATE changeKeyState;
    CURSOR_POSITION changeCursorPosition;
    U32 repeatCount;
    FOURCHARID sendKeyTo;
    const char* const* pMessageString;
    POINT anchor;
    U32 boxWidth;
    TICKS delayToNextState;
};

// One round lasts 5 + 25 + 15 + 15 = 60 seconds and changes nothing but the view. The length 4 is
// also built into the wrap in T_KEYBOARD_vHandlePOSReset and into the drawing's step back from 0
// to 3.
const POS_SCRIPT_ITEM s_scriptItems[4] = {
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, (KEY_STATE)0, (CURSOR_POSITION)0, 0, 0, nullptr, {0, 0}, 0, 5000},
    {CHART_PLUS_2D_VIEW_PRIORITY, 0, 0, 0, (KEY_STATE)0, (CURSOR_POSITION)0, 0, 0, nullptr, {0, 0}, 0, 25000},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY,
     0,
     0,
     0,
     (KEY_STATE)0,
     (CURSOR_POSITION)0,
     0,
     0,
     nullptr,
     {0, 0},
     0,
     15000},
    {SONAR_VIEW_PRIORITY, 0, 0, 0, (KEY_STATE)0, (CURSOR_POSITION)0, 0, 0, nullptr, {0, 0}, 0, 15000},
};

// Keyboard task only, except where atomic: the drawing reads those without the lock.
std::atomic<bool> s_bPOSMode{false};
// Null while no timer is held; restartTimer allocates it on demand and releaseTimer gives it back.
TIMER_INFO* s_pPOSTimer = nullptr;
bool s_bTutorialStarted = false;
std::atomic<bool> s_bInTutorial{false};
std::atomic<bool> s_bUseDefaultPOS{false};
bool s_bUsingExtScript = false;
bool s_bPOSKeyPressDetected = false;
// The step to play next, so the one on the screen is the one before it.
std::atomic<U32> s_u32POSScriptIndex{0};
// Owned here, but the interpreter is handed a pointer into it, so it must be detached from the
// script before it is freed.
U8* s_pCardScript = nullptr;
// Stands for the data of an empty card script, which the pools cannot hand out.
const U8 kNoBytes[1] = {0};

POS_SCRIPT_STATE& st() {
    return *T_KEYBOARD_psPOSScriptState();
}

void setU32(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateValueU32(key, v, P_NORMAL);
}

// There is a single timer for all waits, so a new start replaces whatever wait was pending; the
// last caller decides when the next step comes.
void restartTimer(U32 ms) {
    if (!s_pPOSTimer) {
        s_pPOSTimer = L_TIMER_Allocate();
        if (!s_pPOSTimer) ERROR_FATAL("No POS timer");
    }
    // A start of 0 would disarm the timer.
    L_TIMER_Start(s_pPOSTimer, ms ? ms : 1, 0, SEMA_TIMER_POS);
}

// Clearing the pointer also makes T_KEYBOARD_vPOSTimerStep ignore an expiry that was already
// signalled.
void releaseTimer() {
    if (!s_pPOSTimer) return;
    L_TIMER_Stop(s_pPOSTimer);
    L_TIMER_Release(s_pPOSTimer);
    s_pPOSTimer = nullptr;
}

void registerLayer() {
    U_VIEW_bRegisterLayer(T_KEYBOARD_vDrawPOSMessage, POS_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
}

// Unicode languages have one wide font here, so bold has no effect for them.
const FONT_DEF* font17(bool bold) {
    if (U_WSTRING_bIsUnicodeLanguage()) return wide_size17_font_def_ptr;
    return bold ? sans_bold_size17_font_def_ptr : sans_size17_font_def_ptr;
}

// Must measure with the font and text that drawExitBox uses, or the frame no longer fits its
// words.
U32 exitTextWidth() {
    return G_STRING_u32GetWidth(font17(true), (const BYTE*)Press_exit_to_leave_demo[nCurrentLanguage()]);
}

// A setting that cannot be fetched counts as off. Both sides are reduced to true or false first,
// so any non-zero model value equals a set flag.
bool iceModeMatches() {
    BOOLEAN ice = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &ice)) ice = FALSE;
    return (MODEL_bIceModel() != 0) == (ice != 0);
}

void freeCardScript() {
    if (s_pCardScript) H_MEMORY_vFree(s_pCardScript);
    s_pCardScript = nullptr;
    s_bUsingExtScript = false;
}

// The card's script in a pool block, or none. An oversized file is refused with its error shown.
bool loadCardScript() {
    const std::string path = DD_PATH_sDevicePath("/mnt/mmc0/POSDemo.txt");
    // A card's file: a FIFO, device or link under the name is refused (and named), not waited on.
    FILE* f = FS_pOpenCardFile(path.c_str(), FS_CARD_FILE_BYTES);
    // False sends the caller on to the built-in script.
    if (!f) return false;
    s_bUsingExtScript = true;
    const U32 size = FS_GetFileSize(f);
    // Still reported as a loaded script: true keeps the caller from falling back to the built-in
    // one, which would hide the error.
    if (size > POS_MAX_SCRIPT_SIZE) {
        LS_fclose(f);
        log_me("POS script of %u bytes refused", (unsigned)size);
        T_KEYBOARD_vSetPOSScript(kNoBytes, 0);
        st().scriptError = ERR_SCRIPT_TOO_LARGE;
        return true;
    }
    // The interpreter is given the count actually read, so after a short read it never sees the
    // unfilled tail of the block. An empty file still counts as a script, with zero bytes.
    if (size > 0) {
        s_pCardScript = static_cast<U8*>(H_MEMORY_pvMalloc(size));
        const size_t got = fread(s_pCardScript, 1, size, f);
        T_KEYBOARD_vSetPOSScript(s_pCardScript, (U32)got);
    } else {
        T_KEYBOARD_vSetPOSScript(kNoBytes, 0);
    }
    LS_fclose(f);
    return true;
}

// Slot 0 is the first card and any other value the second. The file is opened only as a probe and
// closed at once.
bool cardScriptExists(int slot) {
    const std::string path =
        DD_PATH_sDevicePath(slot == 0 ? "/mnt/mmc0/POSDemo.txt" : "/mnt/mmc1/POSDemo.txt");
    const int fd = FS_nOpenCardFile(path.c_str(), FS_CARD_FILE_BYTES);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Paired by position with kBalloonValues: Hidden stores 0 and Visible 1. The count 2 in the menu
// registration must follow both arrays.
const DB_TEXT kBalloonChoices[] = {Hidden, Visible};
const U32 kBalloonValues[] = {0, 1};

// Draws a frame with left, top and right sides but no bottom, as the box stands on the lower
// screen edge. For a text 200 wide the frame is 234 wide, the text plus 17 on each side.
void drawExitBox(BITMAP* b, POINT at) {
    const U32 w = exitTextWidth();
    const S32 x = at.x, y = at.y;
    POINT p = {x, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(32), &p, 2, 37);
    p = {x, y + 35};
    G_BOX_vDrawFilled(b, COLOR_colEntry(32), &p, w + 34, 2);
    p = {x + (S32)w + 32, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(32), &p, 2, 37);
    p = {x + 2, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(236), &p, 1, 35);
    p = {x + 2, y + 34};
    G_BOX_vDrawFilled(b, COLOR_colEntry(236), &p, w + 30, 1);
    p = {x + (S32)w + 31, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(239), &p, 1, 34);
    p = {x + 3, y};
    G_BOX_vDrawFilledAlpha(b, COLOR_colEntry(238), &p, w + 28, 34, 63);
    // Centred on the 800-pixel screen, not on the anchor. It fits the frame because
    // T_KEYBOARD_vPlaceExitBox centres that too: with a width of 200 the anchor is 283 and the
    // text starts at 300, 17 further in. It goes last so that the translucent fill does not cover
    // it.
    p = {(S32)(800 - w) / 2, y + 10};
    G_STRING_vPut(b, COLOR_colEntry(35), &p, font17(true),
                  (const BYTE*)Press_exit_to_leave_demo[nCurrentLanguage()]);
}

// Called with RES_POS_TUTORIAL held, as it may write scriptError. The body is 34 pixels a line
// plus 20, but at least 43: three lines give 122, none gives 43. y grows upwards, so the pen
// starts at the top line and moves down by subtraction.
void drawBalloon(BITMAP* b, D_BALLOON& bal) {
    U32 h = 34u * bal.heightLines + 20;
    if (h < 43) h = 43;
    U_DIALOG_vDrawBorderAndTitle(b, &bal.llAnchor, bal.title, JUSTIFICATION_CENTER, bal.widthPixels + 36,
                                 h + 55, h, FALSE);
    const FONT_DEF* font = font17(false);
    const COLOR ink = COLOR_colEntry(35);
    POINT pen = {bal.llAnchor.x + 18, bal.llAnchor.y + 34 * bal.heightLines - 5};
    // A carriage return ends the text just as the terminator does.
    for (const char* c = bal.text; *c && *c != '\r'; c++) {
        if (*c == '\n') {
            pen.y -= 34;
            pen.x = bal.llAnchor.x + 18;
        } else if (*c == '[') {
            // An annotation is two letters and an optional number in brackets: "[hs12]" becomes
            // "HS12" with n = 12. An unclosed bracket ends the text. A note is cut to 15
            // characters, and one shorter than two letters gives n = 0 instead of reading past its
            // end.
            const char* end = strchr(c, ']');
            if (!end) break;
            char note[16] = "";
            snprintf(note, sizeof note, "%.*s", (int)(end - c - 1), c + 1);
            for (char* q = note; *q; q++) *q = (char)toupper((unsigned char)*q);
            const S32 n = atoi(note + (strlen(note) >= 2 ? 2 : strlen(note)));
            // Continues from the closing bracket and swallows the blanks behind it, so in "[BU]
            // Text" the T follows the bullet directly.
            c = end;
            while (c[1] == ' ' || c[1] == '\t') c++;
            // Accepted without drawing anything; the empty branch keeps them from being reported
            // as bad annotations.
            if (strncmp(note, "IC", 2) == 0 || strncmp(note, "BI", 2) == 0) {
            } else if (strncmp(note, "BU", 2) == 0) {
                POINT centre = {pen.x + 5, pen.y + 9};
                G_CIRCLE_vDrawFilled(b, ink, &centre, 10);
                pen.x += 20;
            } else if (strncmp(note, "HS", 2) == 0) {
                pen.x += n;
            } else if (strncmp(note, "VS", 2) == 0) {
                // Moves to a new line first unless the pen already stands at the +10 margin. After
                // text, "[VS6]" goes down 34 + 6 = 40 pixels; a second one right behind it goes
                // down only its own number.
                if (pen.x != bal.llAnchor.x + 10) {
                    pen.x = bal.llAnchor.x + 10;
                    pen.y -= 34;
                }
                pen.y -= n;
            } else {
                // Keeps the first error. The balloon is still finished this time; the next drawing
                // shows the error in its place.
                if (st().scriptError == NO_ERROR) st().scriptError = ERR_BAD_ANNOTATION;
            }
        } else {
            G_FONTS_vPut(b, ink, &pen, font, (BYTE)*c);
        }
    }
    // Fits below the text: the last line always stands at anchor + 29, this one at anchor + 8.
    if (bal.bMoreInfo) {
        POINT p = {bal.llAnchor.x + 18, bal.llAnchor.y + 8};
        G_STRING_vPut(b, ink, &p, font, (const BYTE*)Press_for_more_information[nCurrentLanguage()]);
    }
}

void drawPhoto(BITMAP* b) {
    BITMAP* photo = st().pPhotoImage;
    if (!photo) return;
    G_BMP_vCopyRegion(photo, b, 0, 0, 800);
}

}  // namespace

// IPCG becomes true only if the caller asks for it and the stored state is valid and point of
// sale; a missing or invalid state gives false.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode) {
    U32 state = 0;
    BOOLEAN bValid = FALSE;
    const bool bPointOfSale =
        H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid) && bValid && state == STATE_POINT_OF_SALE;
    H_DATABASE_bUpdateEverythingBoolean(FCC("IPCG"), bPointOfSale && bPOSMode ? TRUE : FALSE, P_NORMAL,
                                        D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void T_KEYBOARD_vSetSplashScreenHooks(void (*pfnShow)(void), void (*pfnHide)(void)) {
    s_ShowSplash.vSet(pfnShow);
    s_HideSplash.vSet(pfnHide);
}

void T_KEYBOARD_vPlaceExitBox(void) {
    // 766 is the screen width of 800 less the 34 the frame adds. The width is made signed before
    // subtracting, so a text over 767 wide gives a negative x, which the drawing takes as "no
    // box".
    st().exitBoxAnchor = {(S32)((766 - (S32)exitTextWidth()) / 2), 0};
}

void T_KEYBOARD_vPOSSystemStart(void) {
    s_bPOSMode = true;
    setU32(FCC("CKCK"), 0);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_KEYB, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CSD1"), M_KEYB, TRUE, FALSE, FALSE);
    // A negative anchor hides the exit box until a script is running. A timer that already exists
    // is left alone, so a wait in progress is not cut short.
    if (!s_bTutorialStarted) {
        st().exitBoxAnchor = {-1, -1};
        if (!s_pPOSTimer) restartTimer(100);
    }
    // Skipped only while a script tutorial runs, since T_KEYBOARD_vHandleTutorialStart has already
    // registered the layer for it.
    if (!(s_bInTutorial && !s_bUseDefaultPOS)) {
        registerLayer();
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    }
    T_KEYBOARD_vSendResetMessages();
}

// Leaving the state stops the timer and removes the layer but keeps the script position and the
// tutorial flags, so a return carries on from there.
void T_KEYBOARD_vPOSStateChanged(U32 u32State) {
    if (u32State == STATE_POINT_OF_SALE) {
        s_bPOSMode = true;
        setU32(FCC("CKCK"), 0);
        restartTimer(2);
        registerLayer();
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        T_KEYBOARD_vSendResetMessages();
    } else {
        s_bPOSMode = false;
        setU32(FCC("CKCK"), 1);
        U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
        releaseTimer();
    }
}

// A card without a script leaves the running demo untouched.
void T_KEYBOARD_vPOSCardChanged(int slot) {
    if (!cardScriptExists(slot)) return;
    L_MUTEX_LockWait(RES_POS_TUTORIAL);
    T_KEYBOARD_vRestartTutorial();
    L_MUTEX_Unlock(RES_POS_TUTORIAL);
}

void T_KEYBOARD_vPOSTimerStep(void) {
    // The semaphore of an expiry that came just before the timer was started again: a key press that
    // set three minutes must not be cut short by it.
    if (!s_pPOSTimer || L_TIMER_GetRemaining(s_pPOSTimer) > 0) return;
    // On a mismatch the step ends without arming the timer again, so the demo waits until
    // something else starts it.
    if (!iceModeMatches()) return;
    L_MUTEX_LockWait(RES_POS_TUTORIAL);
    if (!s_bTutorialStarted) {
        T_KEYBOARD_vHandleTutorialStart();
    } else if (s_bUseDefaultPOS) {
        T_KEYBOARD_vHandlePOSReset();
    } else {
        // A negative result leaves the timer unarmed; 0 is allowed, as restartTimer raises it to 1
        // ms.
        const S32 next = T_KEYBOARD_s32ProcessPOSScript();
        if (next >= 0) restartTimer((U32)next);
    }
    L_MUTEX_Unlock(RES_POS_TUTORIAL);
    setU32(FCC("CKCK"), 0);
}

// Runs with RES_POS_TUTORIAL held by the timer step. The started flag goes up first, so the expiry
// armed at the end goes on to play a step instead of starting again.
void T_KEYBOARD_vHandleTutorialStart(void) {
    s_bTutorialStarted = true;
    T_KEYBOARD_vSendResetMessages();
    bool haveScript = loadCardScript();
    if (!haveScript) {
        s_bUsingExtScript = false;
        const TUTORIAL_DATA* t = T_KEYBOARD_psInternalScript(nCurrentLanguage());
        // An entry without data counts as no script and leads to the rotation.
        if (t && t->data) {
            T_KEYBOARD_vSetPOSScript(t->data, t->dataSize);
            haveScript = true;
        }
    }
    if (haveScript) {
        // Keys are registered for a script only; the rotation learns of presses through
        // T_KEYBOARD_vPOSKeyScanned.
        U_KEYBOARD_bRegisterKeys(M_KEYB, kTutorialKeys, KEY_CHANGE, FALSE, FALSE, CURSOR_4,
                                 REGISTER_POS_TUTORIAL);
        setU32(FCC("CKCK"), 0);
        H_DATABASE_bUpdateEverythingU32(FCC("SDBV"), 1, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bRegisterForDataWithConditions(FCC("SDBV"), M_KEYB, TRUE, FALSE, FALSE);
        U_MENU_bRegisterMainSelectorMenu(Demo_Balloons, Setup, MENU_PRIORITY_0, FCC("SDBV"), 2,
                                         kBalloonChoices, kBalloonValues, M_ADVANCED);
        T_KEYBOARD_vPlaceExitBox();
    } else {
        s_bUseDefaultPOS = true;
    }
    registerLayer();
    s_ShowSplash();
    restartTimer(100);
    s_bInTutorial = true;
}

// Plays one rotation step, unless the unit has left point of sale, which ends the demo, or a key
// was pressed, which starts the round over.
void T_KEYBOARD_vHandlePOSReset(void) {
    U32 state = 0;
    if (!H_DATABASE_bFetchU32(FCC("CCST"), &state) || state != STATE_POINT_OF_SALE) {
        releaseTimer();
        s_bPOSMode = false;
        U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    // The expiry that ends the pause after a key press: the rotation goes back to step 0 and its
    // layer is put back, and the first view follows 2 ms later.
    if (s_bPOSKeyPressDetected) {
        restartTimer(2);
        s_bPOSKeyPressDetected = false;
        setU32(FCC("CKCK"), 0);
        T_KEYBOARD_vSendResetMessages();
        s_u32POSScriptIndex = 0;
        registerLayer();
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
        return;
    }
    const U32 i = s_u32POSScriptIndex;
    const POS_SCRIPT_ITEM& item = s_scriptItems[i];
    if (item.changeView != NO_VIEW_PRIORITY)
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), item.changeView, P_NORMAL);
    if (item.changeDatabaseItem != 0) setU32(item.changeDatabaseItem, item.changeDatabaseItemTo);
    U32 mailbox;
    // Without a mailbox under that key the keystroke is dropped and the rotation goes on.
    if (item.issueKeyStroke != 0 && H_DATABASE_bFetchU32(item.sendKeyTo, &mailbox)) {
        auto* m = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
        memset(m, 0, sizeof *m);
        m->Header.Cmd = CMD_ID_KEY_CHANGE;
        m->key = item.issueKeyStroke;
        m->state = item.changeKeyState;
        m->count = item.repeatCount;
        m->cursor = item.changeCursorPosition;
        // The receiver owns the message only if the send succeeds; otherwise it has to be freed
        // here.
        if (L_MBOX_Send((MBOX)mailbox, &m->Header.msghdr, MSG_PRIORITY_NORMAL, 0) != lsSUCCESS)
            H_MEMORY_vFree(m);
    }
    // Waits for the length of the step just played, then stores the next: step 2 holds for 15
    // seconds and leaves 3, step 3 leaves 0.
    restartTimer(item.delayToNextState);
    s_u32POSScriptIndex = i >= 3 ? 0 : i + 1;
}

// False while a script plays, because its keys then arrive as messages in T_KEYBOARD_vHandleKeys.
BOOLEAN T_KEYBOARD_bPOSWatchesKeys(void) {
    return s_bPOSMode && !(s_bInTutorial && !s_bUseDefaultPOS);
}

// Only the first press of a pause writes the database values, but each one starts the full three
// minutes again: presses at 0:00 and 2:00 resume the demo at 5:00.
void T_KEYBOARD_vPOSKeyScanned(void) {
    if (!s_bPOSKeyPressDetected) {
        s_bPOSKeyPressDetected = true;
        setU32(FCC("CKCK"), 1);
        setU32(FCC("SCPP"), 0);
    }
    restartTimer(kKeyPauseMs);
    U_VIEW_bUnRegisterLayer(POS_MESSAGE_LAYER);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// EXIT restarts the tutorial, cursor east asks for more information, and other presses only get
// the bad click. The message is read but not freed here.
void T_KEYBOARD_vHandleKeys(MSG_KEY_CHANGE* pMsg) {
    if (!s_bInTutorial) return;
    if (pMsg->key == KEYBIT_EXIT) {
        setU32(FCC("CKCK"), 1);
        if (pMsg->state == KEY_DOWN) {
            L_MUTEX_LockWait(RES_POS_TUTORIAL);
            T_KEYBOARD_vRestartTutorial();
            L_MUTEX_Unlock(RES_POS_TUTORIAL);
            // Must follow the restart, which arms the timer for 100 ms; this longer wait replaces
            // it, so the user gets three minutes first.
            restartTimer(kKeyPauseMs);
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
        }
        return;
    }
    if (pMsg->key == KEYBIT_CURSOR && pMsg->cursor == CURSOR_EAST && pMsg->state == KEY_DOWN) {
        setU32(FCC("CKCK"), 1);
        L_MUTEX_LockWait(RES_POS_TUTORIAL);
        POS_SCRIPT_STATE& s = st();
        if (!s.curBalloon.bMoreInfo) {
            L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        } else if (s.activeChapter < s.stackTop) {
            T_KEYBOARD_vSendResetMessages();
            s.activeChapter++;
            s.u32CurOffset = s.chptStack[s.activeChapter].chapterStart;
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
        } else {
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
        }
        L_MUTEX_Unlock(RES_POS_TUTORIAL);
        return;
    }
    if (pMsg->state == KEY_DOWN) {
        setU32(FCC("CKCK"), 1);
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    } else {
        setU32(FCC("CKCK"), 0);
    }
}

// Takes no lock itself; the caller must hold RES_POS_TUTORIAL, as the drawing reads the state
// cleared here.
void T_KEYBOARD_vRestartTutorial(void) {
    POS_SCRIPT_STATE& s = st();
    s.scriptError = NO_ERROR;
    s_bTutorialStarted = false;
    s_bInTutorial = false;
    s_bPOSKeyPressDetected = false;
    s.curBalloon.bActive = FALSE;
    s.u32PreambleCount = 7;
    s.u32CurOffset = 0;
    s.stackTop = s.activeChapter = -1;
    s.exitBoxAnchor = {-1, -1};
    // Detaches the interpreter before the block it points into is freed.
    T_KEYBOARD_vSetPOSScript(nullptr, 0);
    freeCardScript();
    T_KEYBOARD_vReleasePOSPhoto();
    memset(s.u32ChapterAssignment, 0, sizeof s.u32ChapterAssignment);
    s.u32ChapterSelection = 0;
    U_KEYBOARD_bUnregisterKeys(M_KEYB, kTutorialKeys);
    setU32(FCC("CDSM"), 0);
    s_HideSplash();
    // With the started flag down, this expiry runs T_KEYBOARD_vHandleTutorialStart, which looks
    // for a script afresh.
    restartTimer(100);
}

void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (s_bUseDefaultPOS) {
        const U32 i = s_u32POSScriptIndex;
        // The index is already one ahead, so the step showing is the one before: index 2 gives
        // item 1, and index 0 wraps to item 3. This branch needs no lock, as it reads only atomics
        // and a constant table.
        const POS_SCRIPT_ITEM& item = s_scriptItems[i == 0 ? 3 : i - 1];
        if (item.pMessageString)
            U_DIALOG_vDrawDialog(pBitmap, item.pMessageString[nCurrentLanguage()],
                                 wide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr, nullptr,
                                 nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM);
        return;
    }
    L_MUTEX_LockWait(RES_POS_TUTORIAL);
    POS_SCRIPT_STATE& s = st();
    // An error takes the place of balloon and photo. A code beyond the table falls back to message
    // 0.
    if (s.scriptError != NO_ERROR) {
        U_DIALOG_vDrawDialog(pBitmap, errorMessages[s.scriptError < ERR_CODE_COUNT ? (U32)s.scriptError : 0u],
                             font17(true), nullptr, nullptr, JUSTIFICATION_CENTER,
                             JUSTIFICATION_SCREEN_CENTER);
    } else if (s.curBalloon.bActive) {
        if (s.bShowImage) drawPhoto(pBitmap);
        drawBalloon(pBitmap, s.curBalloon);
    } else if (s.bShowImage) {
        drawPhoto(pBitmap);
    }
    // Drawn last so that it lies over the photo, and it appears with an error message as well.
    if (s.exitBoxAnchor.x >= 0 && s.exitBoxAnchor.y >= 0) drawExitBox(pBitmap, s.exitBoxAnchor);
    L_MUTEX_Unlock(RES_POS_TUTORIAL);
}

BOOLEAN T_KEYBOARD_bPOSMode(void) {
    return s_bPOSMode;
}
BOOLEAN T_KEYBOARD_bInTutorial(void) {
    return s_bInTutorial;
}
BOOLEAN T_KEYBOARD_bUseDefaultPOS(void) {
    return s_bUseDefaultPOS;
}
// Gives the step to be played next, not the one showing.
U32 T_KEYBOARD_u32POSScriptIndex(void) {
    return s_u32POSScriptIndex;
}

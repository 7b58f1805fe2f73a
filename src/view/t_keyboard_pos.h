#pragma once
// The point-of-sale demonstration of the keyboard task: the fixed view cycle, and the tutorial that a
// script drives line by line (from the card's "POSDemo.txt" or built in), with balloons, photos and
// chapters a person can open with the right cursor key. Everything but the drawing runs on the
// keyboard task's thread; the view task draws layer POS_MESSAGE_LAYER under RES_POS_TUTORIAL.

#include "graphics/g_types.h"
#include "platform/h_keyboard.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

enum POS_COMMAND : U32 {
    BAD_COMMAND = 1,
    CHAPTER = 2,
    END_CHAPTER = 3,
    CHANGE_VIEW = 4,
    CHANGE_KEY = 5,
    WAIT = 6,
    BALLOON = 7,
    END_BALLOON = 8,
    NO_BALLOON = 9,
    MORE_INFO = 10,
    END_MORE_INFO = 11,
    SET_DB_ITEM = 12,
    TARNMARKON = 13,
    TARNMARKOFF = 14,
    PHOTO = 15,
    SPLASH = 16,
    EXIT_MESSAGE_BOX = 17,
    SELECT_CHAPTER = 18,
    SUB_CHAPTER = 19,
};

enum SCRIPT_LINE : U32 {
    COMMENT_LINE = 2,
    VALID_LINE = 3,
};

enum ERROR_CODE : U32 {
    NO_ERROR = 0,
    ERR_NO_VIEW = 1,
    ERR_BAD_VIEW = 2,
    ERR_NO_CHAPTER = 3,
    ERR_NO_KEY = 4,
    ERR_BAD_KEY = 5,
    ERR_NO_WAIT = 6,
    ERR_NO_BALLOON = 7,
    ERR_BALLOON_PARAMETERS = 8,
    ERR_NO_FCID = 9,
    ERR_NO_FCID_DATA = 10,
    ERR_POINTER_IN_BALLOON = 11,
    ERR_BAD_ANNOTATION = 12,
    ERR_NO_NAME = 13,
    ERR_NO_PHOTO = 14,
    // A card script is outside input: these stop it instead of overrunning buffers or the pools.
    ERR_LINE_TOO_LONG = 15,
    ERR_SCRIPT_TOO_LARGE = 16,
    ERR_CODE_COUNT = 17,
};

enum CHAPTER_ASSIGNMENT : U32 {
    CHAPTER_NONE = 0,
    CHAPTER_DEFAULT = 1,
    CHAPTER_ICE = 2,
};

constexpr U32 POS_LINE_SIZE = 100;
constexpr U32 POS_CHAPTER_NAME_SIZE = 30;
constexpr int POS_CHAPTER_STACK = 5;
// Largest card script taken: the largest block the pools hand out.
constexpr U32 POS_MAX_SCRIPT_SIZE = 819896;

struct CHAPTER_ITEM {
    char chapterName[POS_CHAPTER_NAME_SIZE];
    U32 chapterStart;
    U32 chapterResume;
};

struct D_BALLOON {
    char title[40];
    U32 widthPixels;
    U8 heightLines;
    POINT llAnchor;
    POINT pointerAnchor;
    char text[500];  // lines each ended by "\n", the whole ended by "\r"
    BOOLEAN bActive;
    BOOLEAN bMoreInfo;
};

struct TUTORIAL_DATA {
    const U8* data;
    U32 dataSize;
};

// The English text of each error.
extern const char* const errorMessages[ERR_CODE_COUNT];

// What the script reaches beyond the keyboard task. The defaults are the unit's own calls; tests
// put their own in place. Null restores the defaults.
struct POS_SCRIPT_HOOKS {
    // View of that upper-case display name (and its display key set), or UNKNOWN_VIEW.
    LAYER_ID (*pfnFindView)(char* name);
    // Presses and releases the key for its first owner other than the keyboard task.
    void (*pfnPressKey)(U32 keyBit, CURSOR_POSITION cursor);
    // Loads the picture (path without extension) into *ppPage and waits for it; TRUE when asked for.
    BOOLEAN (*pfnLoadPhoto)(BITMAP** ppPage, char* path);
    // Releases a held photo page and its header.
    void (*pfnFreePhoto)(BITMAP* pPage);
};
void T_KEYBOARD_vSetPOSScriptHooks(const POS_SCRIPT_HOOKS* pHooks);

// --- Script language (t_keyboard_script.cpp); keyboard task, under RES_POS_TUTORIAL ---

// Takes a script: the bytes stay the caller's and must outlive it. Resets position, chapters, balloon
// and error (the preamble count is left).
void T_KEYBOARD_vSetPOSScript(const U8* pData, U32 u32Size);
// One script step. Returns the milliseconds until the next step, or -1 when the timer must not be
// restarted (a script error stands, or a WAIT without a time).
S32 T_KEYBOARD_s32ProcessPOSScript(void);
SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, U32* gotoOffset);
POS_COMMAND T_KEYBOARD_eGetCommand(char* scriptLine);
void T_KEYBOARD_vHandlePOSKeyChange(char* scriptLine);
// Cuts the text at its first "//" and the white space before it, in place.
char* T_KEYBOARD_psTrim(char* psIn);

// State the demonstration, its drawing and the tests read (hold RES_POS_TUTORIAL off the keyboard
// task's thread).
struct POS_SCRIPT_STATE {
    const U8* pPOS_FileData;
    U32 POS_FileSize;
    U32 u32CurOffset;
    char aTextLine[POS_LINE_SIZE];
    U32 u32LongestLine;
    ERROR_CODE scriptError;
    U32 u32PreambleCount;
    CHAPTER_ITEM chptStack[POS_CHAPTER_STACK];
    S8 stackTop;
    S8 activeChapter;
    U32 u32ChapterAssignment[3];
    U32 u32ChapterSelection;
    D_BALLOON curBalloon;
    BITMAP* pPhotoImage;
    BOOLEAN bShowImage;
    POINT exitBoxAnchor;
};
POS_SCRIPT_STATE* T_KEYBOARD_psPOSScriptState(void);
// Releases a held photo.
void T_KEYBOARD_vReleasePOSPhoto(void);
// Places the exit box centred at the bottom.
void T_KEYBOARD_vPlaceExitBox(void);
// The built-in script of the language; none for most languages.
const TUTORIAL_DATA* T_KEYBOARD_psInternalScript(int language);

// --- Demonstration (t_keyboard_pos.cpp); keyboard task unless said ---

// The start-up task's splash screen, shown and removed by the demonstration; the start-up task hands
// both down at its start. Nothing happens while they are unset.
void T_KEYBOARD_vSetSplashScreenHooks(void (*pfnShow)(void), void (*pfnHide)(void));
// The chart sources' point-of-sale chart: "IPCG" = bPOSMode in the point-of-sale state ("CCST" 6),
// otherwise FALSE. Set by the demonstration scripts; the chart task follows the key.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode);
// System start in point-of-sale state.
void T_KEYBOARD_vPOSSystemStart(void);
// "CCST" changed to value.
void T_KEYBOARD_vPOSStateChanged(U32 u32State);
// "CSD0" (slot 0) or "CSD1" (slot 1) changed.
void T_KEYBOARD_vPOSCardChanged(int slot);
// SEMA_TIMER_POS fired.
void T_KEYBOARD_vPOSTimerStep(void);
// A key event of the poll while point-of-sale mode is on; true when the demonstration consumed the
// notice (the fixed cycle is suspended).
void T_KEYBOARD_vPOSKeyScanned(void);
// True while key presses of the poll suspend the fixed cycle.
BOOLEAN T_KEYBOARD_bPOSWatchesKeys(void);
void T_KEYBOARD_vHandleTutorialStart(void);
void T_KEYBOARD_vHandlePOSReset(void);
void T_KEYBOARD_vHandleKeys(MSG_KEY_CHANGE* pMsg);
void T_KEYBOARD_vRestartTutorial(void);
// Layer POS_MESSAGE_LAYER; view task.
void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Test access: the point-of-sale flags.
BOOLEAN T_KEYBOARD_bPOSMode(void);
BOOLEAN T_KEYBOARD_bInTutorial(void);
BOOLEAN T_KEYBOARD_bUseDefaultPOS(void);
U32 T_KEYBOARD_u32POSScriptIndex(void);

#pragma once
// The start-up task (task 18, mailbox 17, "TTAR"): brings the unit from power-on to the
// CMD_ID_RUN_SYSTEM broadcast (splash, start menu, ice note, chart disclaimer, system state),
// then sweeps the settings for timed-out values every 2 seconds and counts the operating time.

#include <atomic>
#include <ctime>

#include "runtime/system_state.h"
#include "runtime/types.h"
#include "view/u_view.h"

enum DISCLAIMER : U32 {
    DISCLAIMER_INACTIVE = 0,
    DISCLAIMER_ACTIVE = 1,
    DISCLAIMER_FINISHED = 2,
};

// Personalisation text: up to four lines separated by byte 3, ended by a zero byte.
constexpr U32 STARTUP_PERSONAL_STRING_SIZE = 253;
// Longest line the splash shows; longer ones are cut.
constexpr U32 STARTUP_PERSONAL_LINE_MAX = 240;

void T_STARTUP_vMain(void);
// Hands down what lower tasks ask of this one (the transducer query, the quick set-up menu's close,
// the splash screen). Main calls it before any task starts.
void T_STARTUP_vRegisterHooks(void);
void T_STARTUP_vInit(void);
void T_STARTUP_vStartSystem(void);
// 1 in burn-in, else the result of the transducer check. Any task.
BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void);
// Called by the menu task when the quick set-up menu closes.
void T_STARTUP_vRemoveQuickConfigMenu(void);

// The start-up screens (t_startup_screens.cpp); draw functions run on the view task.
void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayIceNotification(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vRegisterSplashScreen(void);
void T_STARTUP_vUnRegisterSplashScreen(void);

// Splits a personalisation text into at most four entries; an empty entry is a gap line. Each
// entry is cut at STARTUP_PERSONAL_LINE_MAX characters. Returns the number of entries.
U32 T_STARTUP_u32SplitPersonalText(const char* pText, char (*pLines)[STARTUP_PERSONAL_LINE_MAX + 2]);

// State of the task that its screens read; written by the task's thread only. Atomics, so that
// the view task's reads are well defined; a redraw that sees an older value is corrected by the
// next one. The personalisation text is copied under its own lock.
struct STARTUP_SHARED {
    std::atomic<SYSTEM_STATE> eState{STATE_NORMAL_RUN};
    std::atomic<S32> s32MenuLine{0};
    std::atomic<BOOLEAN> bTransducerConnected{TRUE};
    std::atomic<DISCLAIMER> eDisclaimerState{DISCLAIMER_INACTIVE};
    std::atomic<int> nDemoModeCounter{30};
    std::atomic<BOOLEAN> bIceMode{FALSE};
    std::atomic<BOOLEAN> bDisplayFullSplashScreen{TRUE};
    std::atomic<BOOLEAN> bSystemStarted{FALSE};
    std::atomic<time_t> tBurnInTimerStart{0};
};
extern STARTUP_SHARED g_sStartup;

// The personalisation text: set by the task, copied out by the splash screen.
void T_STARTUP_vSetPersonalString(const char* pText, U32 u32Bytes);
void T_STARTUP_vGetPersonalString(char* pOut);  // STARTUP_PERSONAL_STRING_SIZE bytes

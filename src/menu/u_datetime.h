#pragma once
// The date and time set-up screen: hours, minutes and seconds in one row, month, day and year in
// another, a save row and a "Save Changes?" question. Its keys arrive at mailbox 62
// (M_SYSTIME_EDIT); saving sets the system clock through the runtime. All calls may come from
// any thread; the screen's state has a lock of its own, never held while anything else is waited
// for.

#include <time.h>

#include "graphics/g_types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

enum DATE_TIME_MENU_STATE : U32 {
    EDIT_SAVE = 0,
    EDIT_DATE = 1,
    EDIT_TIME = 2,
    EDIT_HOURS = 3,
    EDIT_MINUTES = 4,
    EDIT_SECONDS = 5,
    EDIT_MONTH = 6,
    EDIT_DAY = 7,
    EDIT_YEAR = 8,
};

struct DATE_TIME_MENU_CTRL {
    DATE_TIME_MENU_STATE eMenuState;
    BOOLEAN bConfirm;          // the "Save Changes?" question is shown
    BOOLEAN bDateTimeChanged;  // a value changed since the last save or discard
};

// The values on the screen; the year counts from 2000 (0 to 99).
struct DATE_TIME_VALUES {
    U32 u32Hours, u32Minutes, u32Seconds, u32Month, u32Day, u32Year;
};

// Opens the screen on the current local time: registers its layer and its keys.
void U_DATETIME_vDateTimeSetup(void);
// The same, starting from the given time (seconds since 1970); a time before 2000 or after 2099
// starts at the nearest end of that range.
void U_DATETIME_vDateTimeSetupAt(time_t tStart);
// Answers one key event of mailbox 62; true when the key was taken (good click or a quiet close),
// false when refused with the bad click or when the screen is closed.
BOOLEAN U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Renderer of DATETIME_MENU_LAYER.
void U_DATETIME_vDrawDateTimeMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// A snapshot of the screen; false when it is closed.
BOOLEAN U_DATETIME_bGetState(DATE_TIME_MENU_CTRL* pCtrl, DATE_TIME_VALUES* pValues);

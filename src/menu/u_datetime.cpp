/*
 * Runs the screen on which the user edits date and time and hands the result to the system clock.
 * Set-up fills the edit values from a start time, marks the screen open, then registers its
 * drawing layer and keys. Each key event runs through one state machine that moves the selection,
 * changes a field, saves or closes, and its outcome picks the click and the redraw. Control
 * record, values and open flag are shared by the key and drawing calls under one mutex; drawing
 * works on a copy. Edits stay in this module until a save succeeds.
 */
#include "menu/u_datetime.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <mutex>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/u_menu.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_menu.h"

namespace {

// The cursor is left out because it gets a second registration with other arguments; close() has
// to give back both masks.
constexpr U32 kScreenKeys = 0x1FFEF;  // every key up to 0x10000 but the cursor
constexpr U32 kLastYear = 99;         // the years 2000 to 2099

// A copy of the shared state, taken under s_lock so that the slow drawing can run without it.
struct Screen {
    DATE_TIME_MENU_CTRL ctrl;
    DATE_TIME_VALUES v;
    bool open;
};

// Guards the three variables below. The helpers from clampDay() to handle() that touch them expect
// the caller to hold it; it is not recursive, so they must not call the public functions here.
std::mutex s_lock;
DATE_TIME_MENU_CTRL s_DateTimeMenuCtrl = {EDIT_TIME, FALSE, FALSE};
// Hours, minutes, seconds, month, day, year: midnight on 1 January 2000. Month and day count from
// 1, the year from 2000.
DATE_TIME_VALUES s_values = {0, 0, 0, 1, 1, 0};
bool s_bOpen = false;

void goodClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
void badClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

bool leapYear(U32 year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 gives 31 rather than an index outside the table. February 2024
// (yearFrom2000 = 24) gives 29, February 2025 gives 28.
U32 daysInMonth(U32 month, U32 yearFrom2000) {
    static const U32 kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    if (month == 2 && leapYear(2000 + yearFrom2000)) return 29;
    return kDays[month - 1];
}

// Needed after each change of month or year: 31 January stepped up becomes 28 or 29 February, and
// 29 February 2024 stepped to 2025 becomes the 28th. The lost days do not come back when the month
// moves on.
void clampDay() {
    s_values.u32Day =
        std::min(std::max(s_values.u32Day, 1u), daysInMonth(s_values.u32Month, s_values.u32Year));
}

// One step of a field, wrapping inside its range.
void step(U32* pValue, U32 low, U32 high, bool up) {
    // The comparison comes before the arithmetic, so an unsigned 0 stepped down goes to high
    // instead of underflowing. Minutes go 59 to 0 upwards and 0 to 59 downwards, without carrying
    // into the hours.
    if (up)
        *pValue = *pValue >= high ? low : *pValue + 1;
    else
        *pValue = *pValue <= low ? high : *pValue - 1;
}

void changeField(bool up) {
    switch (s_DateTimeMenuCtrl.eMenuState) {
        case EDIT_HOURS:
            step(&s_values.u32Hours, 0, 23, up);
            break;
        case EDIT_MINUTES:
            step(&s_values.u32Minutes, 0, 59, up);
            break;
        case EDIT_SECONDS:
            step(&s_values.u32Seconds, 0, 59, up);
            break;
        case EDIT_MONTH:
            step(&s_values.u32Month, 1, 12, up);
            clampDay();
            break;
        case EDIT_DAY:
            step(&s_values.u32Day, 1, daysInMonth(s_values.u32Month, s_values.u32Year), up);
            break;
        case EDIT_YEAR:
            step(&s_values.u32Year, 0, kLastYear, up);
            clampDay();
            break;
        default:
            return;
    }
    // Set by any step, even one that is later undone: one up and one down still makes EXIT ask
    // about saving.
    s_DateTimeMenuCtrl.bDateTimeChanged = TRUE;
}

// Relies on the enumeration placing the three row states (time, date, save) before EDIT_HOURS and
// the six fields from there on.
bool isField(DATE_TIME_MENU_STATE e) {
    return e >= EDIT_HOURS;
}

// Called with s_lock held. Each path here first makes sure bDateTimeChanged is FALSE, which
// matters because set-up does not reset that flag.
void close() {
    s_bOpen = false;
    U_VIEW_bUnRegisterLayer(DATETIME_MENU_LAYER);
    U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, kScreenKeys);
    U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, KEYBIT_CURSOR);
}

// True when the clock took the time; a time within an hour of the last one set is not taken, and
// the screen then stays open with its changes.
bool save() {
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_sec = (int)s_values.u32Seconds;
    t.tm_min = (int)s_values.u32Minutes;
    t.tm_hour = (int)s_values.u32Hours;
    t.tm_mday = (int)s_values.u32Day;
    // struct tm counts months from 0 and years from 1900, so December 2024 (12 and 24) becomes 11
    // and 124.
    t.tm_mon = (int)s_values.u32Month - 1;
    t.tm_year = (int)s_values.u32Year + 100;
    t.tm_isdst = -1;  // as the local rules have it on that date
    const time_t when = mktime(&t);
    // Cleared before the checks, so a refused save takes the question away but leaves the edits
    // and the changed flag for another try.
    s_DateTimeMenuCtrl.bConfirm = FALSE;
    // The clock call takes an unsigned 32-bit count of seconds; -1 is mktime's failure value. The
    // last year on offer, 2099, still fits, as that range runs into 2106.
    if (when == (time_t)-1 || (long long)when < 0 || (long long)when > 0xFFFFFFFFLL) return false;
    if (!L_UTILS_bSetSysDate((U32)(long long)when)) return false;
    s_DateTimeMenuCtrl.bDateTimeChanged = FALSE;
    s_DateTimeMenuCtrl.eMenuState = EDIT_TIME;
    close();
    return true;
}

// Good clicks and redraws, Bad gives the refusal click without a redraw, Quiet redraws without a
// click.
enum class Answer { Good, Bad, Quiet };

// Runs with s_lock held and does not look at the key's state, so repeats act like first presses;
// only the click depends on it.
Answer handle(const MSG_KEY_CHANGE* k) {
    DATE_TIME_MENU_CTRL& c = s_DateTimeMenuCtrl;
    if (k->key == KEYBIT_EXIT) {
        if (c.bConfirm && c.eMenuState == EDIT_SAVE) return Answer::Bad;
        // Unsaved edits raise the question instead of closing. EAST then saves and WEST discards,
        // matching the sides on which Yes and No are drawn.
        if (c.bDateTimeChanged) {
            c.bConfirm = TRUE;
            return Answer::Good;
        }
        close();
        return Answer::Quiet;
    }
    if (k->key != KEYBIT_CURSOR) return Answer::Bad;
    switch (k->cursor) {
        case CURSOR_NORTH:
            // On the rows, NORTH goes save, date, time and stops there with a bad click; on a
            // field the same key raises the value.
            if (c.eMenuState == EDIT_SAVE || c.eMenuState == EDIT_DATE) {
                c.eMenuState = c.eMenuState == EDIT_SAVE ? EDIT_DATE : EDIT_TIME;
                return Answer::Good;
            }
            if (!isField(c.eMenuState)) return Answer::Bad;
            changeField(true);
            return Answer::Good;
        case CURSOR_SOUTH:
            if (c.eMenuState == EDIT_DATE || c.eMenuState == EDIT_TIME) {
                c.eMenuState = c.eMenuState == EDIT_DATE ? EDIT_SAVE : EDIT_DATE;
                return Answer::Good;
            }
            if (!isField(c.eMenuState)) return Answer::Bad;
            changeField(false);
            return Answer::Good;
        case CURSOR_EAST: {
            if (c.bConfirm || c.eMenuState == EDIT_SAVE) {
                // With nothing changed there is nothing to save, so the save row refuses and the
                // clock is left alone.
                if (!c.bDateTimeChanged) return Answer::Bad;
                return save() ? Answer::Good : Answer::Bad;
            }
            // Indexed by the current state's number, so the entries must follow the enumeration's
            // order. Repeated EAST walks from the time row through hours, minutes and seconds to
            // the date row, then month, day, year and the save row. The save state itself has been
            // handled above and does not reach the table.
            static const DATE_TIME_MENU_STATE kNext[] = {EDIT_SAVE,    EDIT_MONTH,   EDIT_HOURS,
                                                         EDIT_MINUTES, EDIT_SECONDS, EDIT_DATE,
                                                         EDIT_DAY,     EDIT_YEAR,    EDIT_SAVE};
            c.eMenuState = kNext[c.eMenuState];
            return Answer::Good;
        }
        case CURSOR_WEST:
            if (c.bConfirm) {
                // The edited numbers stay in s_values, but the next set-up overwrites them from
                // its start time.
                c.bConfirm = FALSE;
                c.bDateTimeChanged = FALSE;
                close();
                return Answer::Good;
            }
            // WEST goes back only inside one group: hours return to the time row and month to the
            // date row, not to the seconds. The rows have nothing to their left and refuse.
            switch (c.eMenuState) {
                case EDIT_HOURS:
                    c.eMenuState = EDIT_TIME;
                    return Answer::Good;
                case EDIT_MINUTES:
                    c.eMenuState = EDIT_HOURS;
                    return Answer::Good;
                case EDIT_SECONDS:
                    c.eMenuState = EDIT_MINUTES;
                    return Answer::Good;
                case EDIT_MONTH:
                    c.eMenuState = EDIT_DATE;
                    return Answer::Good;
                case EDIT_DAY:
                    c.eMenuState = EDIT_MONTH;
                    return Answer::Good;
                case EDIT_YEAR:
                    c.eMenuState = EDIT_DAY;
                    return Answer::Good;
                default:
                    return Answer::Bad;
            }
        default:
            return Answer::Bad;
    }
}

// --- Drawing ---

constexpr U32 kPanelWidth = 384;
constexpr U32 kPanelHeight = 269;
constexpr U32 kFill = 129, kOutline = 67, kText = 68, kSelection = 64, kArrow = 131, kQuestionFill = 71;

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

// Font choice and text form must both follow this test, since the wide faces read wide text.
bool wide() {
    return U_WSTRING_bIsUnicodeLanguage();
}
const FONT_DEF* font14() {
    return wide() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
}
const FONT_DEF* font17() {
    return wide() ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
}
const FONT_DEF* font38() {
    return wide() ? wide_size38_font_def_ptr : sans_bold_size38_font_def_ptr;
}

// A narrow text in the form the current language's faces read.
struct Text {
    explicit Text(const char* narrow) {
        snprintf(buf, sizeof buf, "%s", narrow);
        if (wide()) U_WSTRING_vReplaceNarrowWithWide(buf);
    }
    char buf[64];
};

U32 width(const FONT_DEF* f, const char* text) {
    return G_STRING_u32GetWidth(f, text);
}

void put(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* text, U32 entry = kText) {
    POINT at = {x, y};
    G_STRING_vPut(b, colour(entry), &at, f, text);
}

void box(BITMAP* b, S32 x, S32 y, U32 w, U32 h, bool selected) {
    POINT at = {x, y};
    G_BOX_vDrawRoundedFilled(b, colour(selected ? kSelection : kFill), &at, w, h, 2);
    G_BOX_vDrawRounded(b, colour(kOutline), &at, w, h, 2);
}

// B is the widest row label plus 35. With a 60 pixel label the box is 95 wide, the text ends 66
// from its left edge and the arrow starts at 80, so they do not meet.
void row(BITMAP* b, const POINT& P, S32 dy, U32 B, const char* name, bool selected) {
    box(b, P.x + 20, P.y + dy, B, 35, selected);
    put(b, P.x + 26, P.y + dy + 6, font17(), name);
    if (selected) U_MENU_vDrawArrowRight(b, {P.x + 20 + (S32)B - 15, P.y + dy + 6}, 23, colour(kArrow));
}

// D is the width of "00" plus 10, which leaves the digits 5 pixels on either side. The year shows
// two digits only: 2007 appears as 07.
void field(BITMAP* b, const POINT& P, S32 dx, S32 dy, U32 D, U32 value, bool selected) {
    box(b, P.x + dx, P.y + dy, D, 65, selected);
    char digits[8];
    snprintf(digits, sizeof digits, "%02u", value % 100);
    put(b, P.x + dx + 5, P.y + dy + 7, font38(), Text(digits).buf);
}

void label(BITMAP* b, S32 centre, S32 y, const char* text) {
    put(b, centre - (S32)width(font14(), text) / 2, y, font14(), text);
}

void U_DATETIME_vDrawMenu(BITMAP* b, POINT P, U32 u32Width, const Screen& s) {
    const int l = nCurrentLanguage();
    POINT a = P;
    G_BOX_vDrawFilled(b, colour(kFill), &a, u32Width, kPanelHeight);
    G_BOX_vDraw(b, colour(kOutline), &a, u32Width, kPanelHeight);
    POINT inner = {P.x + 1, P.y + 1};
    G_BOX_vDraw(b, colour(kOutline), &inner, u32Width - 2, kPanelHeight - 2);

    // Measured in the current language's font, so the boxes follow a language change at the next
    // draw.
    const U32 D = width(font38(), Text("00").buf) + 10;
    const U32 B = std::max({width(font17(), Time[l]) + 23, width(font17(), Date[l]) + 23,
                            width(font17(), Save[l]) + 23}) +
                  12;
    const DATE_TIME_MENU_STATE e = s.ctrl.eMenuState;
    static const S32 kX[3] = {128, 218, 307};

    row(b, P, 178, B, Time[l], e == EDIT_TIME);
    const char* timeLabels[3] = {Hours[l], Minutes[l], Seconds_[l]};
    const U32 timeValues[3] = {s.v.u32Hours, s.v.u32Minutes, s.v.u32Seconds};
    for (int i = 0; i < 3; i++) {
        // The label sits 9 pixels beyond the 65 high box (164 + 65 + 9 = 238) and is centred on
        // it; the date labels use the same gap from 59.
        label(b, P.x + (S32)D / 2 + kX[i], P.y + 238, timeLabels[i]);
        // The cast needs hours, minutes and seconds to be consecutive states in this order; the
        // date loop needs the same of month, day and year.
        field(b, P, kX[i], 164, D, timeValues[i], e == (DATE_TIME_MENU_STATE)(EDIT_HOURS + i));
    }
    put(b, P.x + 199, P.y + 189, font38(), Text(":").buf);
    put(b, P.x + 288, P.y + 189, font38(), Text(":").buf);

    row(b, P, 71, B, Date[l], e == EDIT_DATE);
    const char* dateLabels[3] = {Month[l], Day[l], Year[l]};
    const U32 dateValues[3] = {s.v.u32Month, s.v.u32Day, s.v.u32Year};
    for (int i = 0; i < 3; i++) {
        label(b, P.x + (S32)D / 2 + kX[i], P.y + 133, dateLabels[i]);
        field(b, P, kX[i], 59, D, dateValues[i], e == (DATE_TIME_MENU_STATE)(EDIT_MONTH + i));
    }
    const Text slash("/");
    const S32 slashWidth = (S32)width(font38(), slash.buf);
    put(b, P.x + 199 - slashWidth / 2, P.y + 84, font38(), slash.buf);
    put(b, P.x + 288 - slashWidth / 2, P.y + 84, font38(), slash.buf);

    row(b, P, 15, B, Save[l], e == EDIT_SAVE);
}

void U_DATETIME_vDrawMenuHeader(BITMAP* b, const char* pTitle, POINT P, U32 u32Width) {
    // Starts at 267 on a panel 269 high, so the band covers the panel's two outline pixels and the
    // frames join.
    POINT a = {P.x, P.y + 267};
    G_BOX_vDrawFilled(b, colour(kSelection), &a, u32Width, 69);
    G_BOX_vDraw(b, colour(kOutline), &a, u32Width, 69);
    POINT inner = {a.x + 1, a.y + 1};
    G_BOX_vDraw(b, colour(kOutline), &inner, u32Width - 2, 67);
    put(b, a.x + ((S32)u32Width - (S32)width(font17(), pTitle)) / 2, a.y + 23, font17(), pTitle);
}

void U_DATETIME_vDrawConfirmMenu(BITMAP* b) {
    const int l = nCurrentLanguage();
    const FONT_DEF* f = font17();
    // The 92 is for arrows and spacing in the answer line. When that line is the widest, No starts
    // at 25 and Yes ends 25 before the right edge, which leaves 65 pixels between them.
    const U32 w =
        std::max({width(f, Yes[l]) + width(f, No[l]) + 92, width(f, Save_Changes[l]), width(f, Confirm[l])}) +
        23;
    const U32 h = 138;
    // Centred between x 160 and 800, not on the full width: a box 240 wide starts at 360, so its
    // middle is 480, the same as the panel's (288 + 384 / 2).
    const S32 x = (S32)(800 - w - 160) / 2 + 160, y = (480 - (S32)h) / 2;
    POINT a = {x, y};
    G_BOX_vDrawRoundedFilled(b, colour(kQuestionFill), &a, w, h, 5);
    G_BOX_vDrawRounded(b, colour(kOutline), &a, w, h, 5);
    POINT inner = {x + 1, y + 1};
    G_BOX_vDrawRounded(b, colour(kOutline), &inner, w - 2, h - 2, 3);
    POINT l0 = {x, y + 92}, l1 = {x + (S32)w - 1, y + 92};
    G_LINE_vDraw(b, colour(kOutline), &l0, &l1);
    put(b, x + ((S32)w - (S32)width(f, Confirm[l])) / 2, y + 106, f, Confirm[l]);
    put(b, x + ((S32)w - (S32)width(f, Save_Changes[l])) / 2, y + 57, f, Save_Changes[l]);
    U_MENU_vDrawArrowLeft(b, {x + 8, y + 5}, 23, colour(kText));
    put(b, x + 8 + 17, y + 10, f, No[l]);
    const S32 yesWidth = (S32)width(f, Yes[l]);
    put(b, x + (S32)w - 8 - 17 - yesWidth, y + 10, f, Yes[l]);
    U_MENU_vDrawArrowRight(b, {x + (S32)w - 8 - 12, y + 5}, 23, colour(kText));
}

}  // namespace

void U_DATETIME_vDateTimeSetupAt(time_t tStart) {
    struct tm now;
    // The result of localtime_r is not checked; a struct left at zero reads as 1900 and falls to
    // the lower bound below.
    memset(&now, 0, sizeof now);
    localtime_r(&tStart, &now);
    {
        std::lock_guard<std::mutex> g(s_lock);
        s_DateTimeMenuCtrl.bConfirm = FALSE;
        s_DateTimeMenuCtrl.eMenuState = EDIT_TIME;
        // Start times outside 2000 to 2099 are pinned to the first or last second of that range,
        // so the fields start within their limits.
        if (now.tm_year < 100) {
            s_values = {0, 0, 0, 1, 1, 0};
        } else if (now.tm_year > 100 + (int)kLastYear) {
            s_values = {23, 59, 59, 12, 31, kLastYear};
        } else {
            // A leap second reads as 60, which the seconds field cannot hold.
            s_values = {(U32)now.tm_hour,    (U32)now.tm_min,  (U32)std::min(now.tm_sec, 59),
                        (U32)now.tm_mon + 1, (U32)now.tm_mday, (U32)now.tm_year - 100};
        }
        s_bOpen = true;
    }
    // Registered after the open flag is set, because the renderer draws nothing while it is false,
    // and with s_lock released, because the renderer takes it.
    U_VIEW_bRegisterLayer(U_DATETIME_vDrawDateTimeMenu, DATETIME_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
    U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, kScreenKeys, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4,
                             REGISTER_DIALOG_BOX);
}

void U_DATETIME_vDateTimeSetup(void) {
    U_DATETIME_vDateTimeSetupAt(time(nullptr));
}

// Returns TRUE when the key was accepted. A null message or a closed screen gives FALSE without
// any click.
BOOLEAN U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (!pMsg) return FALSE;
    Answer a;
    {
        std::lock_guard<std::mutex> g(s_lock);
        // A key still on its way after the screen closed.
        if (!s_bOpen) return FALSE;
        a = handle(pMsg);
    }
    if (a == Answer::Good && pMsg->state == KEY_DOWN) goodClick();
    if (a == Answer::Bad && pMsg->state == KEY_DOWN) badClick();
    // Quiet needs the redraw too, so that the closed screen disappears.
    if (a != Answer::Bad) L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return a != Answer::Bad;
}

void U_DATETIME_vDrawDateTimeMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    Screen s;
    {
        std::lock_guard<std::mutex> g(s_lock);
        // A draw can still arrive after the screen has closed.
        if (!s_bOpen) return;
        s = {s_DateTimeMenuCtrl, s_values, s_bOpen};
    }
    const POINT P = {288, 105};
    U_DATETIME_vDrawMenu(pBitmap, P, kPanelWidth, s);
    U_DATETIME_vDrawMenuHeader(pBitmap, Enter_Time_and_Date[nCurrentLanguage()], P, kPanelWidth);
    // Drawn last so that the question lies over the panel.
    if (s.ctrl.bConfirm) U_DATETIME_vDrawConfirmMenu(pBitmap);
}

// Either pointer may be null. The copies are filled in even when the screen is closed, and then
// hold what the last session left.
BOOLEAN U_DATETIME_bGetState(DATE_TIME_MENU_CTRL* pCtrl, DATE_TIME_VALUES* pValues) {
    std::lock_guard<std::mutex> g(s_lock);
    if (pCtrl) *pCtrl = s_DateTimeMenuCtrl;
    if (pValues) *pValues = s_values;
    return s_bOpen;
}

/*
 * Runs the display task: it shows finished screens, applies the light and palette rules of the
 * system state, and handles the menu behind the POWER key with its standby and timed jig charge.
 * The task loop drains a mailbox; a key message changes the menu state under s_lock and signals
 * the view, whose thread then paints the layer from that same state. Settings live in the database
 * under four-letter keys, and the light follows SBAK when its new value arrives as a message.
 * Drawing is not passive: it rebuilds the item list, counts the jig charge down, corrects a stored
 * sonar value and reacts to a changed palette. Registrations that fail at start are tried again
 * from a timer.
 */
#include "view/t_display.h"

#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "base/u_palette.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/u_dialog.h"
#include "menu/u_menu.h"
#include "platform/h_backlight.h"
#include "platform/h_display.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "texts/u_text_view.h"
#include "view/u_keyboard.h"
#include "view/view_icons.h"

namespace {

// Keys the open menu and standby hold: all but POWER, the zoom keys and the cursor.
constexpr U32 kMenuKeys = 0x1FF8E;
constexpr U32 kZoomKeys = KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT;
// Bits 1 to 16. Unregistering with this one mask drops everything holdKeys registered and leaves
// POWER in place; without POWER the menu could not be opened again, nor standby left.
constexpr U32 kAllButPower = 0x1FFFE;

constexpr U32 kRowHeight = 54;
constexpr U32 kTabHeight = 24;
constexpr U32 kMinMenuWidth = 266;
constexpr U32 kTextSize = 17;
constexpr U32 kRegular = 1, kBold = 0;
constexpr U32 kSelectorWidth = 136;
constexpr U32 kBarWidth = 132;

constexpr U32 kPaletteDay = 1, kPaletteNight = 3;
// Marks that no palette has been seen yet, so it has to differ from every palette value in use,
// here 1 and 3.
constexpr U32 kNoPalette = 100;
constexpr U32 kRetryMs = 100;
constexpr U8 kJigSeconds = 10, kJigMaxSeconds = 60;

// Colour-table entries of the menu.
constexpr U32 kTitleColour = 69, kOutlineColour = 32, kFillColour = 237, kSeparatorColour = 236,
              kLastSeparatorColour = 238, kHighlightColour = 241, kSelectorBackground = 65;

// The menu state is shared with the drawing on the view task's thread and with the alarm task.
std::recursive_mutex s_lock;

// This file's copy of CCST, set by followState and by each CCST message.
U32 s_eCurrentState = 0;
BOOLEAN s_bContrastMenuDisplayed = FALSE;
// Rebuilt at every drawing of the menu, so an index into it holds only together with the
// s_u32MenuItemCount of the same build.
POWER_KEY_MENU_ITEMS s_aMenuItemList[PwrMnu_Last_Item];
U32 s_u32MenuItemCount = 0;
// Indices into s_aMenuItemList. Top and bottom bound the rows on the screen: top <= active <=
// bottom, and bottom is top + visibleRows() - 1. Whoever moves one of them has to restore both
// rules.
U32 s_u32ActiveMenuIndex = 0, s_u32TopMenuIndex = 0, s_u32BottomMenuIndex = 0;
POWER_KEY_MENU_ITEMS s_eActiveMenuItem = PwrMnu_Last_Item;
M_SELECTION_BOX_PARAMETERS s_sSonarOnOffParams, s_sBoxParameters;
// Decides what closing the menu by key does to the light: FALSE puts back the level saved when
// POWER was pressed, TRUE keeps the present one.
BOOLEAN s_bBacklightChanged = FALSE;
BOOLEAN s_bJigChargeOn = FALSE;
// Seconds left of the charge. The drawing lowers it, not a timer, so it stands still while the
// layer is not drawn.
U8 s_jigChargeCounter = 0;
// Millisecond tick at which the charge began or the last second was taken off.
U32 s_jigChargeSysTime = 0;
// The level a finished charge returns to. If SBAK cannot be fetched when a charge starts, the
// value already here is used, which is full light at first.
S32 s_preJigChargeBacklightSetting = DISPLAY_BACKLIGHT_MAX;
// Null unless registrations are being retried; retryRegistrations stops it, releases it and sets
// it back to null.
TIMER_INFO* s_pA2DTimer = nullptr;
U32 s_u32LastPalette = kNoPalette;
// Read by other tasks through T_DISPLAY_bPowerKeyRegistered.
std::atomic<bool> s_bPowerKeyRegistered{false};
// Needs no atomic, unlike the flag above: only T_DISPLAY_vMain and the retry it calls use it, both
// on the display task.
bool s_bStateFollowed = false;

// Pairs by index with the two value arrays below: Off is sonar value 0 and the day palette 1, On
// is sonar value 1 and the night palette 3. A reordered array would swap what the user reads and
// what is stored.
const MENU_TEXT kOffOn[] = {Off, On};
const U32 kSonarValues[] = {0, 1};
const U32 kPaletteValues[] = {kPaletteDay, kPaletteNight};

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

const char* text(MENU_TEXT t) {
    return t[nCurrentLanguage()];
}

// The result of the fetch is not looked at: if the fetch leaves v alone, the caller gets the
// fallback and cannot tell it from a stored value.
U32 fetchU32(FOURCHARID key, U32 fallback = 0) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

void writeSetting(FOURCHARID key, U32 value) {
    H_DATABASE_bUpdateValueU32(key, value, P_NORMAL);
}

// Only signals; the painting happens later on the view's thread. A caller may therefore hold
// s_lock, and the drawing waits until it is released.
void redraw() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

bool pointOfSale() {
    return s_eCurrentState == STATE_POINT_OF_SALE;
}

// Key feedback: the click, and in the point-of-sale state whether a person is pressing keys.
void feedback(const MSG_KEY_CHANGE* k, SEMA click) {
    // A press clicks, a release makes no sound. Outside the point-of-sale state a release does
    // nothing here, so handlers may pass releases on to acknowledge or refuse.
    if (k->state == KEY_DOWN) {
        if (pointOfSale()) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
        L_SEMA_Signal(click);
    } else if (pointOfSale()) {
        H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
    }
}
void acknowledge(const MSG_KEY_CHANGE* k) {
    feedback(k, SEMA_KEYCLICK_GOOD);
}
void refuse(const MSG_KEY_CHANGE* k) {
    feedback(k, SEMA_KEYCLICK_BAD);
}

// Called with the state found at start and again on each CCST message. The three named states
// force full light and the day palette into the stored settings, so an earlier user choice is
// overwritten; only the point-of-sale state brings its own colour table.
void applyStateRule(U32 state) {
    switch (state) {
        case STATE_POINT_OF_SALE:
            writeSetting(FCC("SBAK"), DISPLAY_BACKLIGHT_MAX);
            writeSetting(FCC("SPAL"), kPaletteDay);
            COLOR_vSetPOSPalette();
            break;
        case STATE_INLINE_TEST:
            writeSetting(FCC("SBAK"), DISPLAY_BACKLIGHT_MAX);
            writeSetting(FCC("SPAL"), kPaletteDay);
            COLOR_vSetStandardPalette();
            break;
        case STATE_BURN_IN:
            writeSetting(FCC("SBAK"), DISPLAY_BACKLIGHT_MAX);
            COLOR_vSetStandardPalette();
            writeSetting(FCC("SPAL"), kPaletteDay);
            break;
        // Other states leave light and palette settings as they are, but the colour table still
        // has to be set back, or the one of the point-of-sale state would stay.
        default:
            COLOR_vSetStandardPalette();
            break;
    }
}

// The items offered, in menu order.
void buildItemList() {
    // The list has four to seven rows, because sonar, backlight, contrast and standby are added
    // without a condition. The drawing relies on this when it computes count - 1.
    U32 n = 0;
    // Two rows that come and go together: SOFC has to be set, and IPUF clear unless SVMS is set.
    // With SOFC 1, IPUF 1 and SVMS 0 they are left out; with SVMS 1 they are back.
    if (fetchU32(FCC("SOFC")) != 0 && (fetchU32(FCC("IPUF")) == 0 || fetchU32(FCC("SVMS")) != 0)) {
        s_aMenuItemList[n++] = PwrMnu_Dovrig_Controls;
        s_aMenuItemList[n++] = PwrMnu_Auto_Up;
    }
    s_aMenuItemList[n++] = PwrMnu_Sonar_Control;
    if (fetchU32(FCC("SICE")) != 0) s_aMenuItemList[n++] = PwrMnu_Jig_Charge;
    s_aMenuItemList[n++] = PwrMnu_Backlight_Adj;
    s_aMenuItemList[n++] = PwrMnu_Contrast_Adj;
    s_aMenuItemList[n++] = PwrMnu_Standby;
    s_u32MenuItemCount = n;
}

// Uses the count of the last build, so buildItemList has to run first; with a count of 0,
// "visibleRows() - 1" would wrap around.
U32 visibleRows() {
    return std::min(s_u32MenuItemCount, DISPLAY_MENU_VISIBLE_ROWS);
}

// Takes the keys away from the views, for the open menu and for standby alike. Zoom and cursor are
// registered apart from the rest because their first flag differs; they are also the keys whose
// releases handleKey lets through. POWER is not touched, as it stays registered from the start.
void holdKeys() {
    U_KEYBOARD_bRegisterKeys(M_DISPLAY, kMenuKeys, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    U_KEYBOARD_bRegisterKeys(M_DISPLAY, kZoomKeys, KEY_CHANGE, TRUE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEYBIT_CURSOR, KEY_CHANGE, TRUE, FALSE, CURSOR_4, REGISTER_CONTRAST);
}

// The list is built before the bottom index is set, because visibleRows reads its count: seven
// items on four visible rows give bottom 3, four items on the same rows also 3. The highlight
// starts at the first item each time. The caller holds s_lock.
void openMenu() {
    holdKeys();
    buildItemList();
    U_VIEW_bRegisterLayer(T_DISPLAY_vDrawLayer, CONTRAST_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    s_bContrastMenuDisplayed = TRUE;
    s_u32ActiveMenuIndex = s_u32TopMenuIndex = 0;
    s_u32BottomMenuIndex = visibleRows() - 1;
    redraw();
}

// Leaves the light alone: handleKey decides whether to restore it, and standby switches it off.
// The caller holds s_lock, because the layer may be in the middle of a drawing on the other
// thread.
void closeMenu() {
    U_KEYBOARD_bUnregisterKeys(M_DISPLAY, kAllButPower);
    U_VIEW_bUnRegisterLayer(CONTRAST_LAYER);
    s_bContrastMenuDisplayed = FALSE;
    redraw();
}

// Puts the level from before the charge back through SBAK, so a level stored during the charge is
// overwritten. Reached from EXIT and from the drawing when the seconds run out, both under s_lock.
void endJigCharge() {
    s_bJigChargeOn = FALSE;
    s_jigChargeCounter = 0;
    writeSetting(FCC("SBAK"), (U32)s_preJigChargeBacklightSetting);
}

// The item under the highlight, in the list as the user last saw it.
POWER_KEY_MENU_ITEMS highlightedItem() {
    if (s_u32MenuItemCount == 0) buildItemList();
    // PwrMnu_Last_Item means "no item"; callers get it instead of reading past the filled part of
    // the list.
    return s_u32ActiveMenuIndex < s_u32MenuItemCount ? s_aMenuItemList[s_u32ActiveMenuIndex]
                                                     : PwrMnu_Last_Item;
}

// A value that is not in the list counts as the first choice: a stored palette of 2 gives index 0
// and is shown as Off.
U32 choiceIndex(const U32* values, U32 n, U32 value) {
    for (U32 i = 0; i < n; i++) {
        if (values[i] == value) return i;
    }
    return 0;
}

// One step through a two-choice setting; false at the end of the list.
bool stepChoice(FOURCHARID key, const U32* values, S32 direction) {
    // Signed, so that a step left from index 0 gives -1 and is refused instead of wrapping. With
    // palette 1 stored, right gives index 1 and stores 3; another step right gives 2 and returns
    // false, leaving the setting alone.
    const S32 next = (S32)choiceIndex(values, 2, fetchU32(key)) + direction;
    if (next < 0 || next > 1) return false;
    writeSetting(key, values[next]);
    return true;
}

// Moves by list index and wraps at both ends, then scrolls the window just far enough to keep the
// highlight visible. With an empty list it returns without a click.
void moveHighlight(const MSG_KEY_CHANGE* k, CURSOR_POSITION direction) {
    const U32 count = s_u32MenuItemCount;
    if (count == 0) return;
    // References, so the assignments below change the shared indices themselves.
    U32& active = s_u32ActiveMenuIndex;
    U32& top = s_u32TopMenuIndex;
    if (direction == CURSOR_NORTH) {
        if (active == 0) {
            active = count - 1;
            // Wrapping to the last item shows the last full window: with seven items and four
            // visible rows, active becomes 6 and top 3. A list that fits stays at top 0.
            top = count > DISPLAY_MENU_VISIBLE_ROWS ? count - DISPLAY_MENU_VISIBLE_ROWS : 0;
        } else {
            active--;
            if (active < top) top = active;
        }
    } else {
        if (active + 1 >= count) {
            active = top = 0;
        } else {
            // Compared before active moves: only a highlight already on the last visible row
            // pushes the window on. With top 0, bottom 3 and active 3, top becomes 1 and active 4.
            if (active == s_u32BottomMenuIndex) top++;
            active++;
        }
    }
    // Both branches move only active and top, so bottom is derived here once for all of them.
    s_u32BottomMenuIndex = top + visibleRows() - 1;
    acknowledge(k);
    redraw();
}

// Left and right change the highlighted item's setting.
void changeItem(const MSG_KEY_CHANGE* k, CURSOR_POSITION direction) {
    // The step is +1 or -1 and each case reports whether it took effect, which then selects the
    // good or the bad click.
    const S32 step = direction == CURSOR_EAST ? 1 : -1;
    bool changed = false;
    switch (highlightedItem()) {
        case PwrMnu_Sonar_Control:
            changed = stepChoice(FCC("SSEN"), kSonarValues, step);
            break;
        case PwrMnu_Backlight_Adj:
            changed = H_BACKLIGHT_bChange(step);
            // Set only after a real change, so that closing the menu keeps the level the user
            // chose instead of restoring the saved one.
            if (changed) s_bBacklightChanged = TRUE;
            break;
        case PwrMnu_Contrast_Adj:
            changed = stepChoice(FCC("SPAL"), kPaletteValues, step);
            break;
        case PwrMnu_Standby:
            // Either direction enters standby. It returns at once because T_DISPLAY_vStandbyMode
            // closes the menu, which asks for the redraw itself; s_lock is taken a second time
            // there, so the mutex has to be recursive.
            acknowledge(k);
            T_DISPLAY_vStandbyMode(TRUE);
            return;
        case PwrMnu_Jig_Charge:
            // Right starts a charge; left only extends a running one.
            if (step > 0 || s_bJigChargeOn) {
                T_DISPLAY_vJigChargeMode();
                changed = true;
            }
            break;
        default:
            break;
    }
    // Covers a step past the end of a setting as well as an item that did not react: bad click, no
    // redraw.
    if (!changed) {
        refuse(k);
        return;
    }
    acknowledge(k);
    redraw();
}

void handleKey(const MSG_KEY_CHANGE* k) {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    // A release first clears the point-of-sale key flag, whichever key it was. Only cursor and
    // zoom releases go on, and none of them acts: standby and the closed menu drop them, the
    // cursor branch returns, and a zoom release ends in refuse, which is silent for releases.
    if (k->state == KEY_UP) {
        if (pointOfSale()) H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
        if (k->key != KEYBIT_CURSOR && k->key != KEYBIT_ZOOM_IN && k->key != KEYBIT_ZOOM_OUT) return;
    }
    BOOLEAN bStandby = FALSE;
    H_DATABASE_bFetchBoolean(FCC("CSBM"), &bStandby);
    // Tested before the menu flag, because in standby the menu is closed while its keys are still
    // held. Every key but POWER is swallowed here without a click.
    if (bStandby) {
        if (k->key == KEYBIT_POWER) {
            T_DISPLAY_vStandbyMode(FALSE);
            acknowledge(k);
        }
        return;
    }
    if (!s_bContrastMenuDisplayed) {
        // Only POWER opens the menu; a late event of a key the closed menu held is dropped.
        if (k->key != KEYBIT_POWER || k->state != KEY_DOWN) return;
        acknowledge(k);
        // Saved before the menu can change the light, so that closing without a change can return
        // to this level.
        H_BACKLIGHT_vSave();
        BOOLEAN bSetUpDone = FALSE;
        H_DATABASE_bFetchBoolean(FCC("SQCD"), &bSetUpDone);
        // Before SQCD is set, POWER clicks but opens nothing, except in the point-of-sale state.
        if (bSetUpDone || pointOfSale()) openMenu();
        // A new session starts as unchanged; a flag left over from the last one would keep the
        // restore on closing from happening.
        s_bBacklightChanged = FALSE;
        return;
    }
    if (k->key == KEYBIT_POWER || k->key == KEYBIT_EXIT) {
        acknowledge(k);
        // A running charge comes first because its screen covers the menu: EXIT ends it, POWER
        // only clicks. Without a charge the key works in two stages: with the highlight at index 3
        // the first press goes back to 0, the next one closes the menu.
        if (s_bJigChargeOn) {
            if (k->key == KEYBIT_EXIT) endJigCharge();
        } else if (s_u32ActiveMenuIndex != 0) {
            s_u32ActiveMenuIndex = s_u32TopMenuIndex = 0;
        } else {
            closeMenu();
            // Has to be read after the whole session, since a palette change seen by the drawing
            // also sets the flag and keeps its new light level.
            if (!s_bBacklightChanged) H_BACKLIGHT_vRestore();
        }
        redraw();
        return;
    }
    if (k->key == KEYBIT_CURSOR) {
        // The cursor also reports its release; acting on it would move the highlight twice for one
        // press.
        if (k->state == KEY_UP) return;
        switch (k->cursor) {
            case CURSOR_NORTH:
            case CURSOR_SOUTH:
                moveHighlight(k, k->cursor);
                break;
            case CURSOR_EAST:
            case CURSOR_WEST:
                changeItem(k, k->cursor);
                break;
            default:
                refuse(k);
                break;
        }
        return;
    }
    refuse(k);
}

void handleNewData(const MESSAGE_NEW_DATA* m) {
    switch (m->FourCharId) {
        case FCC("CCST"):
            s_eCurrentState = m->dbValue.u32Val;
            applyStateRule(s_eCurrentState);
            break;
        // Goes to full light whatever SBAK holds; the next SBAK message sets the stored kind of
        // level again.
        case FCC("CREV"):
            H_BACKLIGHT_vProcessRevisionBits(m->dbValue.u32Val);
            H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT_MAX);
            break;
        case FCC("SBAK"):
            H_BACKLIGHT_vChangeIntensity(m->dbValue.u32Val);
            break;
        default:
            break;
    }
}

// Handles one message on the display task. The message is dumped by the loop right after this
// returns, so no handler may keep a pointer into it.
void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            H_DISPLAY_vPowerDown();
            break;
        case CMD_ID_NEW_DATA:
            handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_RESET_POS: {
            // closeMenu changes state the drawing reads, so this case needs the lock as handleKey
            // does. The menu is closed without restoring a saved level, because the light was
            // possibly set to full just above.
            std::lock_guard<std::recursive_mutex> g(s_lock);
            if (fetchU32(FCC("CCST")) == STATE_POINT_OF_SALE)
                writeSetting(FCC("SBAK"), DISPLAY_BACKLIGHT_MAX);
            if (s_bContrastMenuDisplayed) closeMenu();
            writeSetting(FCC("SPAL"), kPaletteDay);
            break;
        }
        case CMD_ID_DISPLAY_SCREEN: {
            auto* m = reinterpret_cast<MSG_DISPLAY_SCREEN*>(msg);
            // This task gives the bitmap header back after showing it, so the order of the two
            // calls matters, and the sender must not free the header as well.
            H_DISPLAY_vDisplayBitmap(m->pBitmap);
            G_BUFFERS_vFreeFullScreenBitmapHeader(m->pBitmap);
            break;
        }
        case CMD_ID_KEY_CHANGE:
            handleKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_RUN_SYSTEM:
            U_PALETTE_vRegisterMenuItem();
            break;
        default:
            break;
    }
}

// Asks for presses only, which is why handleKey does not have to sort out releases of POWER. False
// means not registered; the caller then starts the retry timer.
bool registerPowerKey() {
    return U_KEYBOARD_bRegisterKeys(M_DISPLAY, KEYBIT_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_4,
                                    REGISTER_CONTRAST);
}

bool followState() {
    // Registers before reading: a state change between the two steps then arrives as a message,
    // where the other order could lose it. The read is needed to apply the present state at once.
    if (!H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_DISPLAY, TRUE, FALSE, FALSE)) return false;
    s_eCurrentState = fetchU32(FCC("CCST"));
    applyStateRule(s_eCurrentState);
    return true;
}

void startRetryTimer() {
    // May be called twice during start, once for each failed registration. The second call finds
    // the timer allocated and, by the idle test, leaves a running one alone.
    if (!s_pA2DTimer) s_pA2DTimer = L_TIMER_Allocate();
    if (s_pA2DTimer && s_pA2DTimer->u8TimerState.load() == TMRST_IDLE)
        L_TIMER_Start(s_pA2DTimer, kRetryMs, kRetryMs, SEMA_TIMER_DISPLAY1);
}

// Runs each time the 100 ms timer signals. Each registration has its own flag, so one that
// succeeded is not repeated while the other is still failing.
void retryRegistrations() {
    if (!s_bPowerKeyRegistered) s_bPowerKeyRegistered = registerPowerKey();
    if (!s_bStateFollowed) s_bStateFollowed = followState();
    // The timer has to go on until both are done; only then are the layer and the timer given up.
    if (!s_bPowerKeyRegistered || !s_bStateFollowed) return;
    U_VIEW_bUnRegisterLayer(PRESS_POWER_LAYER);
    if (s_pA2DTimer) {
        // Stopped before it is released, then forgotten, so that startRetryTimer would allocate a
        // new one and not touch the released one.
        L_TIMER_Stop(s_pA2DTimer);
        L_TIMER_Release(s_pA2DTimer);
        s_pA2DTimer = nullptr;
    }
}

// --- Drawing ---

U32 textWidth(const char* t) {
    // Measures at the size and style putText uses by default; a text drawn in another size or in
    // bold has to be measured with its own values, as the jig charge screen does.
    return G_TRUETYPE_u32GetWidth(t, kTextSize, kRegular);
}

void putText(BITMAP* b, const char* t, PIXEL x, PIXEL y, COLOR c, U32 size = kTextSize,
             U32 style = kRegular) {
    POINT at = {x, y};
    G_TRUETYPE_vPut(b, t, &at, c, size, style);
}

// A narrow text in the form the current language draws.
void localText(char* out, U32 size, const char* narrow) {
    U_WSTRING_vAscii2Unicode(out, narrow, size, FALSE);
}

void drawJigChargeScreen(BITMAP* b) {
    const POINT origin = {0, 0};
    G_ICON_vPut(b, &Jig_Charge_Background_800x480, &origin);
    const char* title = text(Jig_Charge);
    // Centred on x = 399: a title 120 wide starts at 399 - 60 = 339. The width is measured with
    // the same size 21 and bold style it is drawn in.
    putText(b, title, 399 - (PIXEL)G_TRUETYPE_u32GetWidth(title, 21, kBold) / 2, 447, 0xFFFF, 21, kBold);
    char line[160];
    U_WSTRING_vw_strncpy(line, text(Add), 60, FALSE);
    U_WSTRING_vAscii2UnicodeCat(line, " 10 ", 20);
    U_WSTRING_vw_strncat(line, text(sec), 60, FALSE);
    putText(b, line, 60, 18, 0xFFFF, kTextSize, kBold);
    char number[16];
    snprintf(number, sizeof number, "%d ", s_jigChargeCounter);
    // The number is formatted as narrow text and converted before the unit is appended, because
    // the unit already comes in the current language's form. The buffer is used again here, its
    // first text having been drawn.
    localText(line, 40, number);
    U_WSTRING_vw_strncat(line, text(sec), 60, FALSE);
    putText(b, line, 391, 18, 0xFDC4, kTextSize, kBold);
    const char* exitText = text(Exit);
    // Right-aligned to x = 739, so a longer word in another language grows to the left.
    putText(b, exitText, 739 - (PIXEL)G_TRUETYPE_u32GetWidth(exitText, kTextSize, kBold), 18, 0xFFFF,
            kTextSize, kBold);
}

MENU_TEXT backlightTitle() {
    DB_ATTRIBUTES a = {};
    // The name stored with the SBAK setting goes first; Light is used when the fetch fails or the
    // entry has no text.
    if (H_DATABASE_bFetch(FCC("SBAK"), nullptr, nullptr, &a) && a.ppcText) return a.ppcText;
    return Light;
}

// The sonar row's choice, highlighted or not: a stored value above on is corrected to on and
// written back.
U32 sonarChoice() {
    U32 on = fetchU32(FCC("SSEN"));
    if (on >= 2) {
        on = 1;
        writeSetting(FCC("SSEN"), on);
    }
    return on;
}

// The value text of a row, empty for the actions.
void valueText(POWER_KEY_MENU_ITEMS item, char* out, U32 size) {
    // Two zero bytes, so the text also reads as empty in a language with 16-bit characters. An
    // action row keeps this empty text; the buffer needs at least two bytes.
    out[0] = out[1] = 0;
    switch (item) {
        case PwrMnu_Sonar_Control:
            U_WSTRING_vw_strncpy(out, text(kOffOn[sonarChoice()]), size, FALSE);
            break;
        case PwrMnu_Backlight_Adj: {
            const U32 level = fetchU32(FCC("SBAK"));
            if (level == 0) {
                U_WSTRING_vw_strncpy(out, text(Dim), size, FALSE);
            } else {
                char number[16];
                // Level 0 is shown as a word, the others as numbers. In a Unicode language the
                // number is one higher than the stored level: 4 is shown as 5. The ends of the
                // progress bar are shifted in the same way, so the two agree.
                snprintf(number, sizeof number, "%2d",
                         (int)(U_WSTRING_bIsUnicodeLanguage() ? level + 1 : level));
                localText(out, size, number);
            }
            break;
        }
        case PwrMnu_Contrast_Adj:
            U_WSTRING_vw_strncpy(out, text(kOffOn[choiceIndex(kPaletteValues, 2, fetchU32(FCC("SPAL")))]),
                                 size, FALSE);
            break;
        default:
            break;
    }
}

MENU_TEXT itemTitle(POWER_KEY_MENU_ITEMS item) {
    switch (item) {
        case PwrMnu_Dovrig_Controls:
            return Dovrig;
        case PwrMnu_Auto_Up:
            return Auto_Up;
        case PwrMnu_Sonar_Control:
            return Sonar;
        case PwrMnu_Jig_Charge:
            return Jig_Charge;
        case PwrMnu_Backlight_Adj:
            return backlightTitle();
        case PwrMnu_Contrast_Adj:
            return Night_Mode;
        default:
            return Standby;
    }
}

// Draws the control of the highlighted row only; the other rows show valueText instead.
// fillSelectors must have run in the same drawing, since the selection boxes are read from the
// shared parameters.
void drawControl(BITMAP* b, POWER_KEY_MENU_ITEMS item, PIXEL menuX, PIXEL rowY, U32 width, U32 valueWidth) {
    switch (item) {
        case PwrMnu_Sonar_Control:
        case PwrMnu_Contrast_Adj: {
            // Filled in here and not in fillSelectors, as sonarChoice may write a corrected value
            // back to the database.
            if (item == PwrMnu_Sonar_Control) s_sSonarOnOffParams.CurSelection = (U8)sonarChoice();
            const M_SELECTION_BOX_PARAMETERS& p =
                item == PwrMnu_Sonar_Control ? s_sSonarOnOffParams : s_sBoxParameters;
            // Widens the box for long words: a valueWidth of 140 gives 144, one of 60 gives the
            // usual 136. In a menu 266 wide, a box of 136 is then placed 65 in from the left.
            const U32 w = valueWidth + 4 >= kBarWidth ? valueWidth + 4 : kSelectorWidth;
            const POINT at = {menuX + (PIXEL)(width - w) / 2, rowY + 4};
            U_MENU_vDrawControlSelectionBox(b, at, p.CurSelection, &p, w, 0, colour(kSelectorBackground));
            break;
        }
        case PwrMnu_Backlight_Adj: {
            M_PROGRESS_BAR_PARAMETERS p = {};
            p.FourCharId = FCC("SBAK");
            p.minValue = DB_dbFromU32(DISPLAY_BACKLIGHT_OFF);
            p.maxValue = DB_dbFromU32(DISPLAY_BACKLIGHT_MAX);
            // The same offset of one that valueText applies in Unicode languages. Only the two
            // labels are shifted; the range and the value stay the stored ones.
            const int shift = U_WSTRING_bIsUnicodeLanguage() ? 1 : 0;
            snprintf(p.minString, sizeof p.minString, "%2d", (int)DISPLAY_BACKLIGHT_OFF + shift);
            snprintf(p.maxString, sizeof p.maxString, "%2d", (int)DISPLAY_BACKLIGHT_MAX + shift);
            const POINT at = {menuX + (PIXEL)(width - kBarWidth) / 2, rowY + 4};
            U_MENU_vDrawControlProgressBar(b, at, DB_dbFromU32(fetchU32(FCC("SBAK"))), &p, DF_UNSIGNED32,
                                           kBarWidth);
            break;
        }
        default: {
            const POINT at = {menuX, rowY + 1};
            U_MENU_vDrawControlAction(b, at, 0, width, 27);
            break;
        }
    }
}

// Paints the whole menu under the caller's lock. The list is rebuilt first, then the indices are
// made to fit it, then the size is taken from the texts of the current language, and the rows come
// last.
void drawMenu(BITMAP* b) {
    T_MENU_vDrawMaskBackground(b);
    s_eActiveMenuItem =
        s_u32ActiveMenuIndex < s_u32MenuItemCount ? s_aMenuItemList[s_u32ActiveMenuIndex] : PwrMnu_Last_Item;
    buildItemList();
    const U32 count = s_u32MenuItemCount;
    const U32 visible = visibleRows();
    // The list may have shrunk since the keys moved the highlight.
    if (s_u32ActiveMenuIndex >= count) s_u32ActiveMenuIndex = count - 1;
    if (s_u32TopMenuIndex > s_u32ActiveMenuIndex) s_u32TopMenuIndex = s_u32ActiveMenuIndex;
    if (s_u32ActiveMenuIndex >= s_u32TopMenuIndex + visible)
        s_u32TopMenuIndex = s_u32ActiveMenuIndex + 1 - visible;
    // Keeps the window filled; without it the row loop could read beyond the items just built.
    if (s_u32TopMenuIndex + visible > count) s_u32TopMenuIndex = count - visible;
    s_u32BottomMenuIndex = s_u32TopMenuIndex + visible - 1;
    const bool hiddenAbove = s_u32TopMenuIndex > 0, hiddenBelow = s_u32BottomMenuIndex + 1 < count;
    // The tab takes room only when some rows are hidden, and both the height and the position of
    // the box include it.
    const U32 tab = hiddenAbove || hiddenBelow ? kTabHeight : 0;

    const U32 titleWidth = std::max(textWidth(text(Background)), textWidth(text(backlightTitle())));
    char ten[8];
    localText(ten, sizeof ten, "10");
    // The widest value any row can show is guessed from the longest number and the two choice
    // words, so the menu does not change its width when a value changes.
    const U32 valueWidth = std::max({textWidth(ten), textWidth(text(Off)), textWidth(text(On))}) + 4;
    // With a title 180 wide and a valueWidth of 44 the candidates are 266, 194, 56 and at least
    // 224, so the minimum of 266 wins. Long translations push the width above it.
    const U32 width = std::max({kMinMenuWidth, titleWidth + 14, valueWidth + 12,
                                valueWidth + std::max(titleWidth, textWidth(text(Standby)))});

    const S32 screenHigh = b->pixels_high;
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    const U32 boxWidth = width + 2, boxHeight = visible * kRowHeight + tab + 4;
    // Centred in the part of the screen to the right of the info area's origin. The box reaches
    // past the lower screen edge: at a height of 480, with four rows and no tab, y is 262 and the
    // height 220, so its bottom line would be at 481.
    const POINT box = {x0 + (b->pixels_wide - x0 - (S32)boxWidth) / 2,
                       screenHigh - (S32)(visible * kRowHeight + 10) - (S32)tab + 8};
    G_BOX_vDraw(b, colour(kOutlineColour), &box, boxWidth, boxHeight);
    const POINT inside = {box.x + 1, box.y + 1};
    G_BOX_vDrawFilled(b, colour(kFillColour), &inside, boxWidth - 2, boxHeight - 2);
    // Closes the box visibly on the last screen line, since its own bottom line lies below the
    // screen.
    POINT topA = {box.x, screenHigh - 1}, topB = {box.x + (PIXEL)boxWidth - 1, screenHigh - 1};
    G_LINE_vDraw(b, colour(kOutlineColour), &topA, &topB);

    const PIXEL menuX = box.x + 1;
    for (U32 i = 0; i < visible; i++) {
        const U32 index = s_u32TopMenuIndex + i;
        const POWER_KEY_MENU_ITEMS item = s_aMenuItemList[index];
        // Rows are stacked from the bottom up: on a screen 480 high the first listed row is at
        // 425, the next at 371.
        const PIXEL rowY = screenHigh - 55 - (PIXEL)(kRowHeight * i);
        putText(b, text(itemTitle(item)), menuX + 10, rowY + 32, colour(kTitleColour));
        if (index == s_u32ActiveMenuIndex) {
            // Three frames, each one pixel further in and two smaller, make a border three pixels
            // thick.
            for (U32 o = 0; o < 3; o++) {
                const POINT at = {menuX + (PIXEL)o, rowY + (PIXEL)o};
                G_BOX_vDraw(b, colour(kHighlightColour), &at, width - 2 * o, kRowHeight - 2 * o);
            }
            drawControl(b, item, menuX, rowY, width, valueWidth);
        } else {
            char value[64];
            valueText(item, value, sizeof value);
            putText(b, value, menuX + (PIXEL)width - 10 - (PIXEL)textWidth(value), rowY + 32,
                    colour(kHighlightColour));
            POINT a = {menuX + 10, rowY}, e = {menuX + (PIXEL)width - 11, rowY};
            G_LINE_vDraw(b, colour(i + 1 == visible ? kLastSeparatorColour : kSeparatorColour), &a, &e);
        }
    }
    if (tab) {
        POINT at = {menuX, box.y + 2};
        T_MENU_vDrawMoreDownTab(b, &at, width, hiddenAbove, hiddenBelow);
    }
}

// Night mode dims the backlight with it. The first drawing only learns the palette.
void followPalette() {
    const U32 palette = fetchU32(FCC("SPAL"), kPaletteDay);
    // Without this first step, opening the menu in night mode would look like a switch and change
    // the light.
    if (s_u32LastPalette == kNoPalette) {
        s_u32LastPalette = palette;
        return;
    }
    if (palette == s_u32LastPalette) return;
    s_u32LastPalette = palette;
    // The steps are relative, so the light is first taken down by the full range and then raised
    // to full or medium. This relies on H_BACKLIGHT_bChange stopping at the lowest level; the
    // result then does not depend on the level before.
    H_BACKLIGHT_bChange(-(S32)DISPLAY_BACKLIGHT_MAX);
    H_BACKLIGHT_bChange(palette == kPaletteDay ? (S32)DISPLAY_BACKLIGHT_MAX : (S32)DISPLAY_BACKLIGHT_MEDIUM);
    // Counts as a change by the user, so closing the menu does not bring back the level saved
    // before the switch.
    s_bBacklightChanged = TRUE;
}

void fillSelectors() {
    // Filled anew at each drawing, so the box shows a palette that was changed from elsewhere too.
    // The lists it points to are constants with static lifetime, so the pointers stay valid.
    s_sBoxParameters = {};
    s_sBoxParameters.FourCharId = FCC("SPAL");
    s_sBoxParameters.pSelectionList = kOffOn;
    s_sBoxParameters.pSelectionValueArray = kPaletteValues;
    s_sBoxParameters.numberSelections = 2;
    s_sBoxParameters.CurSelection = (U8)choiceIndex(kPaletteValues, 2, fetchU32(FCC("SPAL"), kPaletteDay));
    s_sSonarOnOffParams = {};
    s_sSonarOnOffParams.FourCharId = FCC("SSEN");
    s_sSonarOnOffParams.pSelectionList = kOffOn;
    s_sSonarOnOffParams.pSelectionValueArray = kSonarValues;
    s_sSonarOnOffParams.numberSelections = 2;
    // The sonar choice is taken when its row is drawn, where a stored value above on is corrected.
}

}  // namespace

// Called by the view on its own thread once openMenu has registered it. It shows either the charge
// screen or the menu; a charge that runs out goes on to the menu in the same drawing.
void T_DISPLAY_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    fillSelectors();
    if (s_bJigChargeOn) {
        const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        // Unsigned subtraction stays right when the tick wraps: from 4294967000 to 704 it gives
        // 1000. One drawing takes off at most one second, however long the gap was, and the test
        // for a counter above 0 keeps the U8 from wrapping.
        if (now - s_jigChargeSysTime >= 1000 && s_jigChargeCounter > 0) {
            s_jigChargeCounter--;
            s_jigChargeSysTime = now;
        }
        if (s_jigChargeCounter > 0) {
            drawJigChargeScreen(pBitmap);
            return;
        }
        // Must come before drawMenu, so that the flag is cleared and the old level is already
        // written back when the rows are drawn.
        endJigCharge();
    }
    drawMenu(pBitmap);
    // After the menu and not during a charge, whose screen returns earlier; a palette change is
    // therefore picked up once the menu is drawn again.
    followPalette();
    U_DIALOG_vDrawDialogGenericNotification(pBitmap, text(Press_and_hold_to_power_unit_Off));
}

// Called from the menu with s_lock already held, and possibly from other tasks without it; the
// recursive lock serves both.
void T_DISPLAY_vStandbyMode(BOOLEAN bOn) {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    // Has to come before holdKeys below: closeMenu unregisters every key but POWER, and would undo
    // the hold standby needs.
    if (s_bContrastMenuDisplayed) closeMenu();
    if (bOn) {
        H_BACKLIGHT_vEnableDisableBacklight(FALSE);
        // A dark screen must not pass keys on to the views.
        holdKeys();
    } else {
        H_BACKLIGHT_vEnableDisableBacklight(TRUE);
        // Gives the keys back to the views. POWER is left out of the mask, so it can open the menu
        // again.
        U_KEYBOARD_bUnregisterKeys(M_DISPLAY, kAllButPower);
    }
    // CSBM is what handleKey tests, so until it is written a key would still be handled as if
    // outside standby; the lock held here keeps handleKey out until then.
    H_DATABASE_bUpdateValueBoolean(FCC("CSBM"), bOn, P_NORMAL);
}

// Starts a charge, or adds ten seconds to a running one. The drawing counts it down and ends it.
void T_DISPLAY_vJigChargeMode(void) {
    std::lock_guard<std::recursive_mutex> g(s_lock);
    if (s_bJigChargeOn) {
        // Tested before adding, so the result never passes 60: 45 becomes 55, while 55 becomes 60
        // and not 65.
        s_jigChargeCounter = s_jigChargeCounter > kJigMaxSeconds - kJigSeconds
                                 ? kJigMaxSeconds
                                 : (U8)(s_jigChargeCounter + kJigSeconds);
    } else {
        U32 level;
        // Read before full light is written in the next step; the other way round, the charge
        // would save its own level. An extension skips this for the same reason.
        if (H_DATABASE_bFetchU32(FCC("SBAK"), &level)) s_preJigChargeBacklightSetting = (S32)level;
        writeSetting(FCC("SBAK"), DISPLAY_BACKLIGHT_MAX);
        s_jigChargeCounter = kJigSeconds;
        // Starts the first second now; a time left from an earlier charge would make the first
        // drawing take a second off at once.
        s_jigChargeSysTime = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        s_bJigChargeOn = TRUE;
    }
    redraw();
}

// Body of the display task; it does not return. The start order matters: mailbox entry first, then
// the registrations that send messages to it, then the values other tasks read, and only after
// that the signal that start is complete.
void T_DISPLAY_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_DISPLAY_vMain", (long)syscall(SYS_gettid));
    H_DISPLAY_vInitScreen(M_DISPLAY);
    // A true result is taken as a sign that the entry already has an owner, and is fatal, as it is
    // for the frame buffer below. Two display tasks could not share the mailbox.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TDSP"), M_DISPLAY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Display Task Maibox");
    s_bPowerKeyRegistered = registerPowerKey();
    // A refused registration is not fatal, unlike the entries around it: the timer tries again
    // until it succeeds.
    if (!s_bPowerKeyRegistered) startRetryTimer();
    s_bStateFollowed = followState();
    if (!s_bStateFollowed) startRetryTimer();
    if (H_DATABASE_bUpdateEverythingVoidPointer(FCC("DSFB"), H_DISPLAY_psbGetFrameBufferPointer(), P_NORMAL,
                                                D_POINTER, nullptr, DB_NO_TIMEOUT))
        ERROR_FATAL("Somebody else registered the Screen Frame Buffer Pointer");
    // Entered with the default-setting priority, whereas choices made in the menu are written with
    // P_NORMAL through writeSetting.
    H_DATABASE_bUpdateEverythingU32(FCC("SPAL"), kPaletteDay, P_DEFAULT_SETTING, D_UNKNOWN, Color_Palette,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SICE"), MODEL_bIceModel() ? 1 : 0, P_DEFAULT_SETTING, D_UNKNOWN,
                                    Ice_Fishing_Mode, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSBM"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // Comes after the frame buffer pointer and the defaults are in the database, so that a task
    // waiting for this signal finds them there.
    L_SEMA_Signal(SEMA_DISPINIT_COMPLETE);

    // The 0 ends the list.
    const SEMA waitList[] = {SEMA_MBOX_DISPLAY, SEMA_TIMER_DISPLAY1, SEMA_TIMER_DISPLAY2, 0};
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            case SEMA_MBOX_DISPLAY:
                // Empties the mailbox at each wake-up, because one signal may stand for several
                // messages; taking just one could leave the rest lying until the next signal.
                while (MsgHeader* msg = L_MBOX_Receive(M_DISPLAY)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    // Each message is released here exactly once, after its handler is done,
                    // whatever its command was.
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_TIMER_DISPLAY1:
                retryRegistrations();
                break;
            default:
                break;
        }
    }
}

BOOLEAN T_DISPLAY_bPowerKeyRegistered(void) {
    // Reads the atomic without s_lock, so another task can ask at any time and does not have to
    // wait for a drawing.
    return s_bPowerKeyRegistered.load();
}

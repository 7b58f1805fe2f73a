// The frame of the navigation edit screens: state, opening and closing, key dispatch, the render
// dispatch and the drawing the screens share.
#include "navscreens/t_nav_edit.h"

#include <string.h>

#include "base/u_stristr.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_slots.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "menu/u_dialog.h"
#include "navscreens/t_nav_edit_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "sensors/t_nmea_ais.h"

// Runs the frame that the modal edit screens share: one state value selects both the key handler
// and the render function of the open screen. Opening stores the state and title and registers the
// keys and a view layer; closing undoes this once and does nothing when no screen is open. Key
// dispatch and drawing both hold RES_NAV_EDIT for their whole run, so neither sees a screen half
// changed by the other. The cursor keys of the edit waypoint screen run through two tables here,
// one of operations and one of moves between fields. The remaining functions draw the common parts
// and measure or draw names from a bounded private copy.
NAV_EDIT_STATE s_eNavEditState = NAV_EDIT_NONE;
// The state that T_NAV_EDIT_vResetState_PointAction goes back to when the point action menu ends.
NAV_EDIT_STATE s_eNavEditStateSaved = NAV_EDIT_NONE;
// Only the pointer is kept, so the text table given to T_NAV_EDIT_vOpen must outlive the screen.
const char* const* s_pNavEditTitle = nullptr;
NAV_WPT_EDIT s_WptEdit;
NAV_TRK_EDIT s_TrkEdit;

// Field operations of the edit waypoint screen by state and direction (up, right, down, left).
const NAV_EW_ACTION s_apAction[WPT_EDIT_STATE_COUNT][4] = {
    {nullptr, nullptr, nullptr, nullptr},                                         // NONE
    {nullptr, nullptr, nullptr, nullptr},                                         // NAME
    {T_NAV_bEWNameUp, T_NAV_bEWNameRight, T_NAV_bEWNameDown, T_NAV_bEWNameLeft},  // NAME_VALUE
    {nullptr, nullptr, nullptr, nullptr},                                         // LAT
    {T_NAV_bEWLatUp, T_NAV_bEWLatRight, T_NAV_bEWLatDown, T_NAV_bEWLatLeft},      // LAT_VALUE
    {nullptr, nullptr, nullptr, nullptr},                                         // LON
    {T_NAV_bEWLonUp, T_NAV_bEWLonRight, T_NAV_bEWLonDown, T_NAV_bEWLonLeft},      // LON_VALUE
    {nullptr, nullptr, nullptr, nullptr},                                         // ICON
    {T_NAV_bEWIconUp, nullptr, T_NAV_bEWIconDown, nullptr},                       // ICON_VALUE
    {nullptr, T_NAV_bEWSave, nullptr, nullptr},                                   // SAVE
};

// Rows are the current field and columns the direction, in the order of s_apAction. A cell is read
// only where s_apAction has null, and WPT_EDIT_NONE there means the key moves nowhere. From ICON,
// for example, right leads to ICON_VALUE, where up and down run operations while left returns to
// ICON. The table is not const because vEditWaypointCursor rewrites three cells.
WPT_EDIT_STATE s_aeNextState[WPT_EDIT_STATE_COUNT][4] = {
    {WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE},
    {WPT_EDIT_NAME, WPT_EDIT_NAME_VALUE, WPT_EDIT_LAT, WPT_EDIT_NAME},
    {WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE},
    {WPT_EDIT_NAME, WPT_EDIT_LAT_VALUE, WPT_EDIT_LON, WPT_EDIT_NAME},
    {WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE},
    {WPT_EDIT_LAT, WPT_EDIT_LON_VALUE, WPT_EDIT_ICON, WPT_EDIT_LAT},
    {WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE, WPT_EDIT_NONE},
    {WPT_EDIT_LON, WPT_EDIT_ICON_VALUE, WPT_EDIT_SAVE, WPT_EDIT_LON},
    {WPT_EDIT_NONE, WPT_EDIT_SAVE, WPT_EDIT_NONE, WPT_EDIT_ICON},
    {WPT_EDIT_ICON, WPT_EDIT_NONE, WPT_EDIT_SAVE, WPT_EDIT_ICON},
};

namespace {

// Seventeen bits with bit 4 clear: the cursor is registered by a call of its own with other
// settings.
constexpr U32 kMaskAllButCursor = 0x1FFEF;
// Bit 4 is set here, unlike in the mask above, so one unregister call also covers the cursor.
constexpr U32 kMaskClose = 0x1FFFE;
constexpr U8 kStatusManOverboard = 3;

void vRenderFrame(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_NAV_EDIT_vRender(pBitmap, psWindowSpec);
}

// The result is the column in s_apAction and s_aeNextState, so this order must match theirs. Any
// other cursor value gives -1, which the caller must test before indexing.
int direction(CURSOR_POSITION c) {
    switch (c) {
        case CURSOR_NORTH:
            return 0;
        case CURSOR_EAST:
            return 1;
        case CURSOR_SOUTH:
            return 2;
        case CURSOR_WEST:
            return 3;
        default:
            return -1;
    }
}

// The cursor keys of the edit waypoint screen through its tables.
void vEditWaypointCursor(const MSG_KEY_CHANGE* pMsg) {
    // A man overboard waypoint skips position and icon: down from NAME goes straight to SAVE, and
    // up or left from SAVE goes back to NAME. All three cells are set on every key because the
    // table outlives the screen and may still hold the values of a waypoint of the other kind.
    const bool mob = s_WptEdit.Waypoint.u8Status == kStatusManOverboard;
    s_aeNextState[WPT_EDIT_NAME][2] = mob ? WPT_EDIT_SAVE : WPT_EDIT_LAT;
    s_aeNextState[WPT_EDIT_SAVE][0] = mob ? WPT_EDIT_NAME : WPT_EDIT_ICON;
    s_aeNextState[WPT_EDIT_SAVE][3] = mob ? WPT_EDIT_NAME : WPT_EDIT_ICON;
    const int d = direction(pMsg->cursor);
    // Guards both table lookups below, which have no bounds check of their own.
    if (d < 0 || s_WptEdit.eState >= WPT_EDIT_STATE_COUNT) return;
    const NAV_EW_ACTION action = s_apAction[s_WptEdit.eState][d];
    // Without an operation the key moves between fields. A move to nowhere ends silently, with no
    // click.
    if (!action) {
        const WPT_EDIT_STATE next = s_aeNextState[s_WptEdit.eState][d];
        if (next == WPT_EDIT_NONE) return;
        s_WptEdit.eState = next;
        // A cursor position belongs to the field just left and could be out of range in the next
        // one.
        s_WptEdit.nPosition = 0;
        T_NAV_EDIT_vGood();
        return;
    }
    // An accepted operation clicks only on the first message of a held key, while a refused one
    // clicks on every repeat.
    if (action())
        T_NAV_EDIT_vGoodOnce(pMsg);
    else
        T_NAV_EDIT_vBad();
}

// A cursor key counts as used even when it moved nothing, so the caller neither adds a bad click
// nor passes it on.
bool bEditWaypointKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_CURSOR) {
        vEditWaypointCursor(pMsg);
        return true;
    }
    if (pMsg->key != KEYBIT_EXIT) return false;
    T_NAV_EDIT_vEditWaypointExit();
    return true;
}

// Runs with RES_NAV_EDIT held by T_NAV_EDIT_bHandleKeys. A new screen needs a case here, or its
// keys are treated as unused.
bool bScreenKeys(const MSG_KEY_CHANGE* pMsg) {
    switch (s_eNavEditState) {
        case NAV_EDIT_CURRENT_TRACK_APPEARANCE:
        case NAV_EDIT_TRACK_DEFAULT:
            return T_NAV_EDIT_bTrackAppearanceKeys(pMsg) != FALSE;
        case NAV_EDIT_TRACK:
            return T_NAV_EDIT_bEditTrackKeys(pMsg) != FALSE;
        case NAV_EDIT_SELECT_TRACK:
            return T_NAV_EDIT_bSelectTrackKeys(pMsg) != FALSE;
        case NAV_EDIT_SELECT_ROUTE:
            return T_NAV_EDIT_bSelectRouteKeys(pMsg) != FALSE;
        case NAV_EDIT_ROUTE:
            return T_NAV_vEditRouteHandleKeys(pMsg) != FALSE;
        case NAV_EDIT_ROUTE_INFO:
            return T_NAV_EDIT_bRouteInfoKeys(pMsg) != FALSE;
        case NAV_EDIT_SELECT_WAYPOINT:
        case NAV_EDIT_SELECT_TWR_POINT:
            return T_NAV_EDIT_bSelectListKeys(pMsg) != FALSE;
        case NAV_EDIT_WAYPOINT:
            return bEditWaypointKeys(pMsg);
        case NAV_EDIT_AIS_CPA_LIMIT:
            return T_NAV_EDIT_bAisLimitsKeys(pMsg) != FALSE;
        case NAV_AIS_LIST:
            return T_NAV_EDIT_bAisListKeys(pMsg) != FALSE;
        case NAV_EDIT_SELECT_TWR_POINT_ACTION:
            return T_NAV_EDIT_bPointActionKeys(pMsg) != FALSE;
        default:
            return false;
    }
}

// Keys that an open screen consumes with a bad click when it has no use for them, so that the
// handlers behind it do not act on them. Other unused keys are passed on.
bool bSwallowed(U32 key) {
    return key == KEYBIT_INFO || key == KEYBIT_GOTO || key == KEYBIT_ZOOM_IN || key == KEYBIT_ZOOM_OUT ||
           key == KEYBIT_MARK;
}

}  // namespace

// Takes no lock itself, although the state is read under RES_NAV_EDIT elsewhere, so the caller
// should hold that mutex. State and title are set before the layer is registered, so the first
// draw already finds them.
void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, const char* const* pTitle, DRAW_FUNCTION* pfnDraw) {
    s_pNavEditTitle = pTitle;
    s_eNavEditState = eState;
    U_KEYBOARD_bRegisterKeys(M_NAV, kMaskAllButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    // Without a draw function of its own, a screen is drawn by T_NAV_EDIT_vRender, which chooses
    // by state.
    U_VIEW_bRegisterLayer(pfnDraw ? pfnDraw : vRenderFrame, NAV_EDIT_LAYER, (LAYER_ID)-1, 0, 0, TRUE, nullptr,
                          nullptr, nullptr);
}

// Expects RES_NAV_EDIT to be held, as T_NAV_EDIT_vResetState and T_NAV_EDIT_vReset do. The early
// return makes a second call harmless: keys and layer are unregistered once per opening.
void T_NAV_EDIT_vClose(void) {
    if (s_eNavEditState == NAV_EDIT_NONE) return;
    s_eNavEditState = NAV_EDIT_NONE;
    U_KEYBOARD_bUnregisterKeys(M_NAV, kMaskClose);
    U_VIEW_bUnRegisterLayer(NAV_EDIT_LAYER);
}

void T_NAV_EDIT_vGood(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_EDIT_vBad(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

// A count above 1 marks a repeat of a held key: counts 1, 2, 3 give one click, not three.
void T_NAV_EDIT_vGoodOnce(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->count <= 1) T_NAV_EDIT_vGood();
}

void T_NAV_EDIT_vBadOnce(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->count <= 1) T_NAV_EDIT_vBad();
}

// The value is a snapshot: another task may open or close a screen as soon as the mutex is
// released.
NAV_EDIT_STATE T_NAV_EDIT_eGetState(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    const NAV_EDIT_STATE e = s_eNavEditState;
    L_MUTEX_Unlock(RES_NAV_EDIT);
    return e;
}

// The order matters: the open screen gets the key first, then the swallow list, and only then is
// the key handed back with FALSE. Each exit must release the mutex itself.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (!pMsg) return FALSE;
    L_MUTEX_LockWait(RES_NAV_EDIT);
    if (s_eNavEditState == NAV_EDIT_NONE) {
        L_MUTEX_Unlock(RES_NAV_EDIT);
        return FALSE;
    }
    // The range test keeps a state value beyond the last known screen from being dispatched.
    const bool used = s_eNavEditState <= NAV_EDIT_SELECT_TWR_POINT_ACTION && bScreenKeys(pMsg);
    if (!used) {
        if (!bSwallowed(pMsg->key)) {
            L_MUTEX_Unlock(RES_NAV_EDIT);
            return FALSE;
        }
        T_NAV_EDIT_vBad();
    }
    L_MUTEX_Unlock(RES_NAV_EDIT);
    // Signalled after the unlock, so the woken view task does not have to wait for this one to
    // release the mutex. A swallowed key asks for a redraw as well.
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
}

// The mutex is held through the whole draw, so key handling cannot change a screen's record
// halfway. A state with no case, such as NAV_AIS_LIST, draws nothing here; such a screen can pass
// its own function to T_NAV_EDIT_vOpen.
void T_NAV_EDIT_vRender(BITMAP* pBitmap, struct WINDOW_SPECIFICATION*) {
    if (!pBitmap) return;
    L_MUTEX_LockWait(RES_NAV_EDIT);
    switch (s_eNavEditState) {
        case NAV_EDIT_CURRENT_TRACK_APPEARANCE:
        case NAV_EDIT_TRACK_DEFAULT:
            T_NAV_EDIT_vTrackAppearanceRender(pBitmap);
            break;
        case NAV_EDIT_SELECT_WAYPOINT:
            T_NAV_vSelectWaypointRender(pBitmap);
            break;
        // The action menu belongs to the point list, so one function draws both states.
        case NAV_EDIT_SELECT_TWR_POINT:
        case NAV_EDIT_SELECT_TWR_POINT_ACTION:
            T_NAV_vSelectTWRPointRender(pBitmap);
            break;
        case NAV_EDIT_AIS_CPA_LIMIT:
            T_NAV_vAisLimitsRender(pBitmap);
            break;
        case NAV_EDIT_SELECT_TRACK:
            T_NAV_vSelectTrackRender(pBitmap);
            break;
        case NAV_EDIT_TRACK:
            T_NAV_vEditTrackRender(pBitmap);
            break;
        case NAV_EDIT_WAYPOINT:
            T_NAV_vEditWaypointRender(pBitmap);
            break;
        case NAV_EDIT_SELECT_ROUTE:
            T_NAV_vSelectRouteRender(pBitmap);
            break;
        case NAV_EDIT_ROUTE:
            T_NAV_vEditRouteRender(pBitmap);
            break;
        case NAV_EDIT_ROUTE_INFO:
            T_NAV_vRouteInfoRender(pBitmap);
            break;
        default:
            break;
    }
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_EDIT_vResetState(void) {
    // The card and navigation paths that call this race the renderer: take the lock (it nests).
    L_MUTEX_LockWait(RES_NAV_EDIT);
    T_NAV_EDIT_vClose();
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

// The chart and AIS code reach these screens only through the stored functions, which keeps them
// from depending on this folder.
void T_NAV_EDIT_vRegisterHooks(void) {
    T_CHART_vSetResetEditScreensHook(T_NAV_EDIT_vResetState);
    T_NMEA_vSetTargetRemovedHook(T_NAV_vDeleteTargetListIndex);
}

// Goes back from the action menu to the screen it was opened from; keys and layer stay registered
// because that screen is still open. The saved state is cleared in any case, so a later call
// cannot restore an old one.
void T_NAV_EDIT_vResetState_PointAction(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    if (s_eNavEditState == NAV_EDIT_SELECT_TWR_POINT_ACTION) s_eNavEditState = s_eNavEditStateSaved;
    s_eNavEditStateSaved = NAV_EDIT_NONE;
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

void T_NAV_EDIT_vReset(U32 u32Priority) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    T_NAV_EDIT_vClose();
    // Released before the database update, so drawing and keys are not held up by it.
    L_MUTEX_Unlock(RES_NAV_EDIT);
    H_DATABASE_bUpdateEverythingU32(FCC("SNWS"), 0, (ITEM_PRIORITY)u32Priority, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
}

// ---- Shared drawing helpers --------------------------------------------------------------------

const FONT_DEF* T_NAV_EDIT_pFont(U32 u32Size) {
    // Only two sizes exist here: up to 14 gives the size 14 font, anything larger the size 17
    // font.
    if (U_WSTRING_bIsUnicodeLanguage())
        return u32Size <= 14 ? wide_size14_font_def_ptr : wide_size17_font_def_ptr;
    return u32Size <= 14 ? sans_size14_font_def_ptr : sans_size17_font_def_ptr;
}

const FONT_DEF* T_NAV_EDIT_pBoldFont(U32 u32Size) {
    // Wide text has no bold face here, so sizes 14 and 17 are the same fonts as in
    // T_NAV_EDIT_pFont. Requests from 15 to 18 give size 17, and from 19 upward size 19.
    if (U_WSTRING_bIsUnicodeLanguage()) {
        if (u32Size <= 14) return wide_size14_font_def_ptr;
        return u32Size >= 19 ? wide_size19_font_def_ptr : wide_size17_font_def_ptr;
    }
    if (u32Size <= 14) return sans_bold_size14_font_def_ptr;
    return u32Size >= 19 ? sans_bold_size19_font_def_ptr : sans_bold_size17_font_def_ptr;
}

COLOR T_NAV_EDIT_colEntry(U32 u32Entry) {
    return COLOR_colEntry(u32Entry);
}

// A missing table gives an empty string and an unknown language falls back to entry 0, so callers
// can pass both unchecked.
const char* T_NAV_EDIT_pcText(const char* const* pText, U32 nLang) {
    if (!pText) return "";
    return pText[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
}

void T_NAV_EDIT_vDrawSelectFrame(BITMAP* pBitmap, S32 x, S32 y, U32 u32Width, U32 u32Height) {
    // Up to three nested one-step frames make a thick border. The size tests keep the unsigned
    // subtraction from reaching zero or wrapping: a width of 4 draws frames 4 and 2 wide, then
    // stops.
    for (U32 i = 0; i < 3 && 2 * i < u32Width && 2 * i < u32Height; i++) {
        const POINT at = {x + (S32)i, y + (S32)i};
        G_BOX_vDraw(pBitmap, COLOR_colEntry(241), &at, u32Width - 2 * i, u32Height - 2 * i);
    }
}

void T_NAV_EDIT_vRounded(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, U32 u32Width, U32 u32Height, U32 u32Radius,
                         bool bFilled) {
    const POINT at = {x, y};
    if (bFilled)
        G_BOX_vDrawRoundedFilled(pBitmap, T_NAV_EDIT_colEntry(u32Entry), &at, u32Width, u32Height, u32Radius);
    else
        G_BOX_vDrawRounded(pBitmap, T_NAV_EDIT_colEntry(u32Entry), &at, u32Width, u32Height, u32Radius);
}

void T_NAV_EDIT_vLine(BITMAP* pBitmap, U32 u32Entry, S32 x0, S32 y0, S32 x1, S32 y1) {
    POINT a = {x0, y0}, b = {x1, y1};
    G_LINE_vDraw(pBitmap, COLOR_colEntry(u32Entry), &a, &b);
}

void T_NAV_EDIT_vText(BITMAP* pBitmap, S32 x, S32 y, const FONT_DEF* pFont, U32 u32Entry,
                      const char* pcText) {
    POINT at = {x, y};
    G_STRING_vPut(pBitmap, COLOR_colEntry(u32Entry), &at, pFont, pcText);
}

void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* pcTitle) {
    if (!pBitmap || !pcTitle) return;
    const S32 W = pBitmap->pixels_wide;
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    S32 w = (S32)G_STRING_u32GetWidth(font, pcTitle);
    S32 y = 423;
    // The text needs 38 pixels of margin; if it does not fit, the smaller font is tried and the
    // baseline moves 2 pixels to suit it.
    if (w >= W - 38) {
        font = T_NAV_EDIT_pBoldFont(14);
        w = (S32)G_STRING_u32GetWidth(font, pcTitle);
        y = 425;
    }
    S32 box;
    // The box is at least 384 wide and grows with the text from there: 344 and 345 both give 384,
    // and 400 gives 439.
    if (w + 38 < W)
        box = w > 344 ? w + 39 : 384;
    else
        box = W >= 384 ? W : 384;
    // Centres the box in the area right of x = 160. With W = 640 and a box of 384 it starts at
    // 208, leaving 48 pixels on each side.
    const POINT at = {(W - box - 160) / 2 + 160, 410};
    G_BOX_vDraw(pBitmap, COLOR_colEntry(32), &at, (U32)box, 50);
    // The fill is inset by one pixel and is two smaller each way, so the outline stays visible.
    const POINT in = {at.x + 1, 411};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(238), &in, (U32)(box - 2), 48);
    T_NAV_EDIT_vText(pBitmap, (W - w - 160) / 2 + 160, y, font, 35, pcTitle);
}

void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const char* const* pTitle, U32 nLang) {
    if (pTitle) T_NAV_vDrawTitleBoxString(pBitmap, T_NAV_EDIT_pcText(pTitle, nLang));
}

void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, BOOLEAN bUp, BOOLEAN bDown) {
    // With nothing to scroll to, not even the line is drawn.
    if (!pBitmap || !pAnchor || (!bUp && !bDown)) return;
    T_NAV_EDIT_vLine(pBitmap, 236, pAnchor->x, pAnchor->y, pAnchor->x + (S32)u32Width, pAnchor->y);
    const ICON* icon = bUp && bDown ? &Zvl_Zorvu_Footer_Both
                       : bUp        ? &Zvl_Zorvu_Footer_Up
                                    : &Zvl_Zorvu_Footer_Down;
    // Centres the icon along the line: a 40 pixel icon on a width of 100 starts 30 pixels in.
    const POINT at = {pAnchor->x + ((S32)u32Width - (S32)G_ICON_u32GetWidth(icon)) / 2,
                      pAnchor->y - (S32)G_ICON_u32GetHeight(icon)};
    G_ICON_vPut(pBitmap, icon, &at);
}

// Unlike T_NAV_vDrawScrollTab, the tab itself is drawn even when neither arrow is wanted. The
// boxes go from back to front, each covering part of the one before.
void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown) {
    if (!pBitmap || !pAnchor) return;
    const S32 x = pAnchor->x, y = pAnchor->y;
    const POINT outer = {x - 1, y - 1};
    G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(128), &outer, 61, 17, 3);
    G_PIXEL_vPut(pBitmap, outer.x + 60, outer.y + 15, COLOR_colEntry(128));
    const POINT mid = {x, y};
    G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(131), &mid, 59, 19, 3);
    const POINT in = {x + 2, y + 2};
    G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(129), &in, 55, 15, 2);
    // Each pass adds one row to both triangles, and y grows upward. The up arrow runs from 22
    // pixels across at in.y + 3 to 2 at in.y + 8; the down arrow is 22 across at in.y + 8 and
    // narrows to 2 at in.y + 3.
    for (S32 i = 0; i < 6; i++) {
        if (bUp)
            T_NAV_EDIT_vLine(pBitmap, 130, in.x + 3 + 2 * i, in.y + 3 + i, in.x + 25 - 2 * i, in.y + 3 + i);
        if (bDown)
            T_NAV_EDIT_vLine(pBitmap, 130, in.x + 29 + 2 * i, in.y + 8 - i, in.x + 51 - 2 * i, in.y + 8 - i);
    }
}

// ---- Names ---------------------------------------------------------------------------------------

namespace {

// Twenty bytes hold 20 narrow or 10 wide characters. Copies are sized 2 * 20 + 4 = 44 bytes,
// because widening 20 narrow characters in place takes 40 bytes plus a terminator.
constexpr U32 kNameBytes = 20;

// A bounded, terminated copy of a name of at most 20 bytes, widened in a Unicode language; the
// caller's buffer (often a store record) is never written.
void vNameCopy(const char* pcName, char (&out)[2 * kNameBytes + 4]) {
    // Clearing the whole buffer supplies the terminator for either form, since at most 20 bytes
    // are copied in.
    memset(out, 0, sizeof out);
    if (!pcName) return;
    size_t n = 0;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        // Up to two zero bytes; a narrow name stops at its zero and is widened below.
        while (n + 1 < kNameBytes + 1 && n < kNameBytes && (pcName[n] || pcName[n + 1])) n += 2;
        memcpy(out, pcName, n);
        U_WSTRING_vReplaceNarrowWithWide(out);
    } else {
        while (n < kNameBytes && pcName[n]) n++;
        memcpy(out, pcName, n);
    }
}

U16 u16At(const char* p) {
    // The high byte comes first: FD D0 gives 0xFDD0. The U8 casts stop bytes from 0x80 up being
    // sign-extended into the result.
    return (U16)(((U8)p[0] << 8) | (U8)p[1]);
}

const CHINESE_WPT_TYPE* pPreset(U16 code) {
    for (U32 i = 0;; i++) {
        const CHINESE_WPT_TYPE* e = T_NAV_EDIT_sGetChineseWyptType(i);
        // The end entry is recognised before its id is compared, so its id can never match and the
        // loop always ends there.
        if (!e || !e->sName) return nullptr;
        if (e->u16Id == code) return e;
    }
}

// Japanese is left out on purpose of the width rule below; its names are measured whole.
bool bCjk(int lang) {
    return lang == LANGUAGE_KOREAN || lang == LANGUAGE_CHINESE_SIMPLIFIED ||
           lang == LANGUAGE_CHINESE_TRADITIONAL;
}

}  // namespace

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pPoint, const FONT_DEF* pFont,
                                      const char* pcName) {
    if (!pBitmap || !pPoint || !pFont) return;
    // The caller's point moves even when the name is then clipped and nothing is drawn.
    pPoint->y += 3;
    char name[2 * kNameBytes + 4];
    vNameCopy(pcName, name);
    if (pPoint->x < pBitmap->s32ClipLeft || pPoint->x > pBitmap->s32ClipRight ||
        pPoint->y < pBitmap->s32ClipBottom || pPoint->y > pBitmap->s32ClipTop)
        return;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        const char* p = name;
        U16 first = u16At(p);
        // In Japanese a leading code from this range is not drawn: the text starts at the second
        // character, which is then looked up in its place.
        if (nCurrentLanguage() == LANGUAGE_JAPANESE && first >= 0xFDD0 && first <= 0xFDFF) {
            p += 2;
            first = u16At(p);
        }
        const CHINESE_WPT_TYPE* preset = pPreset(first);
        const S32 w =
            preset ? (S32)G_STRING_u32GetWidth(pFont, T_NAV_EDIT_pcText(preset->sName, nCurrentLanguage()))
                   : 2;
        if (pPoint->x + w > pBitmap->s32ClipRight) return;
        G_STRING_vPut(pBitmap, color, pPoint, pFont, p);
        return;
    }
    // A narrow name that would cross the right clip edge is left out altogether, not cut short.
    if (pPoint->x + (S32)G_STRING_u32GetWidth(pFont, name) > pBitmap->s32ClipRight) return;
    char narrow[kNameBytes + 2] = {};
    U_WSTRING_vUnicode2Ascii(narrow, name, kNameBytes, TRUE);
    G_STRING_vPut(pBitmap, color, pPoint, pFont, narrow);
}

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcName) {
    char name[2 * kNameBytes + 4];
    vNameCopy(pcName, name);
    if (!bCjk(nCurrentLanguage()) || !U_WSTRING_bIsUnicodeLanguage())
        return G_STRING_u32GetWidth(pFont, name);
    // The first character may be a preset code that stands for a whole text, so it is measured
    // apart from the rest: a preset text of 40 pixels followed by 30 pixels of name gives 70.
    const CHINESE_WPT_TYPE* preset = pPreset(u16At(name));
    const U32 rest = (name[0] || name[1]) ? G_STRING_u32GetWidth(pFont, name + 2) : 0;
    if (preset)
        return G_STRING_u32GetWidth(pFont, T_NAV_EDIT_pcText(preset->sName, nCurrentLanguage())) + rest;
    return rest + 2;
}

// ---- Case-insensitive comparisons ---------------------------------------------------------------

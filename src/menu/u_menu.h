/*
 * Defines what owners of menu entries share with the menu task: the enums and parameter blocks
 * that describe an item, the mail records that carry it, the client calls that send those records,
 * and the routines that draw the controls. A register call's arguments describe a MENU_DESCRIPTOR,
 * whose control member tells which member of CONTROL_PARAMETERS is in use. The register calls form
 * families, one per kind of menu, which differ in the name or view that places the item. Removal
 * and activation find an entry through the same text address that registered it. The drawing calls
 * stand apart from the mail and paint into a bitmap.
 */
#pragma once
// The menu registration protocol: the records mailed to the menu task ("TMNU") and the client
// calls that fill them. Every call reads "TMNU" afresh; it returns false without allocating or
// sending while that key is absent or invalid, and true only means that the mail was sent: the
// menu task never answers. Texts, icons, choice lists, value arrays, limit tables and callbacks are
// kept by reference for as long as the item lives, so callers pass constant tables. A menu, tab
// or item is identified by the address of its text array, never by its contents.

#include "graphics/g_types.h"
#include "menu/u_menu_priority.h"
#include "runtime/h_database.h"
#include "runtime/message.h"
#include "runtime/u_convert.h"
#include "view/u_view.h"

// Numbering starts at 1, so a zeroed record holds none of these levels. The numbers are not a
// plain ranking: M_EXCLUSIVE_BASIC is 5 and compares greater than M_DIAGNOSTIC, yet it belongs to
// user mode 1. A test such as "level <= mode" therefore has to treat it as a case of its own.
enum MENU_USER_LEVEL : U32 {
    M_BASIC = 1,
    M_ADVANCED = 2,
    M_SUPER_USER = 3,
    M_DIAGNOSTIC = 4,
    M_EXCLUSIVE_BASIC = 5,  // shown only in user mode 1
};

// The fourteen main-menu tab slots, left to right.
enum TAB_PRIORITY : U32 {
    // The value is the slot itself, sent in MSG_ADD_MENU_TAB::priority, so renumbering an entry
    // moves its tab along the bar.
    ALARM_TAB_PRIORITY = 0,
    SONAR_TAB_PRIORITY = 1,
    SIDEVIEW_TAB_PRIORITY = 2,
    SONAR_3D_TAB_PRIORITY = 3,
    NAV_TAB_PRIORITY = 4,
    CHART_TAB_PRIORITY = 5,
    ZVL_CARTOGRAPHY_TAB_PRIORITY = 6,
    PREMIUM_TAB_PRIORITY = 7,
    SETUP_TAB_PRIORITY = 8,
    DATA_TAB_PRIORITY = 9,
    SELECT_VIEWS_TAB_PRIORITY = 10,
    ACCESSORY_TAB_PRIORITY = 11,
    NETWORK_TAB_PRIORITY = 12,
    FOURTEENTH_TAB_PRIORITY = 13,
    // A count and not a slot: valid slots run from 0 to 13. The values are written out one by one,
    // so a slot added at the end does not raise this number by itself.
    NUM_TAB_PRIORITIES = 14,
};

// Tells which member of CONTROL_PARAMETERS a descriptor carries. Several kinds share one block: 0,
// 14 and 15 are all sliders and use the slider member, 8 and 9 use actionList, 10 and 11 use
// checkList. A change to a shared block therefore reaches each kind that uses it, and a new kind
// needs a member of its own or one whose fields suit it.
enum MENU_CONTROL : U32 {
    M_SLIDER = 0,
    M_PROGRESS_BAR = 1,
    M_SELECTION_BOX = 2,
    M_SELECTION_BUTTONS = 3,
    M_NUMERIC_ENTRY = 4,
    M_ALPHA_NUMERIC_ENTRY = 5,
    M_ACTION = 6,
    M_SUB_MENU = 7,
    M_ACTION_LIST = 8,
    M_ACTION_LIST_SHRUNKEN = 9,
    M_CHECK_LIST = 10,
    M_CHECK_BOX = 11,
    M_ACTION_HOT = 12,
    M_SUB_MENU_HOT = 13,
    M_SLIDER_VARIABLE_STEP = 14,
    M_SLIDER_IMMEDIATE = 15,
    M_ACTION_EXT = 16,
    M_LEFT_RIGHT_ACTION = 17,
    // CONTROL_PARAMETERS has no member for this kind. The combo box blocks stand outside the union
    // and are handed directly to the combo box drawing calls.
    M_COMBO_BOX = 18,
    M_TABBED_MENU = 19,
    M_CHECK_MARK = 20,
};

// Since the address is the identity, the array needs one definition for the whole program. A const
// array defined in a header has internal linkage in C++, so every source file that includes it
// gets its own copy with its own address, and an item registered through one copy would not be
// matched through another.
typedef const char* const* MENU_TEXT;  // a 27-language text

// One row per unit system; the row of the setting's current units applies.
struct MENU_LIMITS {
    // Picks the row, so the three numbers after it are meant in these units. The parameter blocks
    // pass a limit table as a bare pointer without a row count; the table itself has to contain a
    // row for whichever units the setting can take.
    UNIT_TYPE Units;
    float fMinimum;
    float fMaximum;
    float fIncrement;
};

// Band boundaries of a variable-step slider, in display units.
struct MENU_STEP_LEVELS {
    UNIT_TYPE Units;
    // The boundaries have to rise from fStep1 to fStep3, or a band vanishes. With 10, 50 and 100 a
    // value of 30 is not below fStep1 but is below fStep2, so it falls in the second band; 120 is
    // below none of them and falls in the fourth.
    float fStep1;
    float fStep2;
    float fStep3;
};

// Step multipliers below fStep1, below fStep2, below fStep3 and above.
struct MENU_STEP_MULTIPLIER {
    UNIT_TYPE Units;
    // Whole factors, so a band can keep or enlarge the basic step but cannot make it finer: the
    // smallest step wanted anywhere has to be the increment itself. A factor of 0 would give a
    // step of zero throughout its band.
    U32 mult1;
    U32 mult2;
    U32 mult3;
    U32 mult4;
};

// Callbacks run on the menu task's thread with the menu lock held.
typedef void (*MENU_ACTION)(void);
// Like the other callbacks it holds up the menu task while it runs, so it should return quickly.
// It must not call U_MENU_bUnregisterSubMenuItemWait, which would wait for an answer from the very
// thread that is running the callback.
typedef BOOLEAN (*GET_CHECK_FUNC)(U32 context);
// Receives the context but not the wanted state, so the owner has to work out the new state
// itself. The type is identical to GET_CHECK_FUNC, and the compiler will not notice if the two
// functions are passed in the wrong order.
typedef BOOLEAN (*SET_CHECK_FUNC)(U32 context);
// Lets the owner of a tabbed menu paint into the bitmap it is given. There is one such function
// for the whole tabbed menu, not one per tab, and it has no way to report a failure.
typedef void (*MENU_DRAW_DATABOX)(BITMAP* pBitmap, POINT anchor, S32 s32A, S32 s32B);

// One side of a left/right action. U_MENU_bRegisterSubMenuLeftRightActionMenu takes a text, a
// press function and a release function for each side, but has no argument for bContinuousAction,
// so its callers do not choose that flag.
struct CONTINUOUS_ACTION {
    MENU_TEXT pText;
    BOOLEAN bContinuousAction;
    MENU_ACTION fnSelected;
    MENU_ACTION fnRelease;
};

// One of the four arms of a combo box. It has the callbacks and the flag of CONTINUOUS_ACTION but
// in another order, with the flag last instead of before the functions, so a positional
// initializer cannot be carried over from one type to the other.
struct COMBO_BOX_ACTION {
    const ICON* pIcon;
    const ICON* pActiveIcon;
    MENU_TEXT pText;
    MENU_ACTION fnSelected;
    MENU_ACTION fnRelease;
    BOOLEAN bContinuousAction;
};

// A corner has icons but no text and no action. It carries its own bActive flag, whereas a
// COMBO_BOX_ACTION has none and is shown active according to the last key passed to the drawing
// call.
struct COMBO_BOX_4C {
    const ICON* pIcon;
    const ICON* pActiveIcon;
    BOOLEAN bActive;
};

// Fields the menu task fills itself (limits, strings, precision, bands) need not be sent.
struct M_SLIDER_PARAMETERS {
    // Names the setting; the block holds no current value. The drawing call gets the value
    // separately as dbValue, so a changed setting needs no new registration.
    FOURCHARID FourCharId;
    // Limits and step in the setting's own type. An owner does not supply them: the register calls
    // take a MENU_LIMITS table instead, which is what allows another row to apply when the units
    // change.
    DB_DATA_TYPE minValue, maxValue, stepValue;
    // The bands in force, filled by the menu task together with multipliers below. The owner's
    // share is the two tables at pLevels and pMultipliers.
    DB_DATA_TYPE accelStep1, accelStep2, accelStep3;
    MENU_STEP_MULTIPLIER multipliers;
    MENU_TEXT valueStrSuffix;
    MENU_TEXT pCtrlTextLeft;
    MENU_TEXT pCtrlTextRight;
    // Held inline and not by pointer, so both limit texts take up room in each record that
    // contains the union. The 24 bytes include the terminator, which leaves at most 23 bytes of
    // text.
    char maxString[24];
    char minString[24];
    const MENU_LIMITS* pLimits;
    const MENU_STEP_LEVELS* pLevels;           // variable-step sliders only
    const MENU_STEP_MULTIPLIER* pMultipliers;  // variable-step sliders only
    // Number of decimals. U_MENU_vPrecisionFormat tells 0 to 3 apart and treats anything larger as
    // 3.
    U8 u8precision;
    const ICON* pSelectorIcon;
};

// The slider's fields without the step bands, the two step tables and the selector icon. The
// shared field names do not mean shared offsets: the slider has its bands between stepValue and
// valueStrSuffix, so a progress bar must not be read through the slider member of the union.
struct M_PROGRESS_BAR_PARAMETERS {
    FOURCHARID FourCharId;
    DB_DATA_TYPE minValue, maxValue, stepValue;
    MENU_TEXT valueStrSuffix;
    MENU_TEXT pCtrlTextLeft;
    MENU_TEXT pCtrlTextRight;
    char maxString[24];
    char minString[24];
    const MENU_LIMITS* pLimits;
    U8 u8precision;
};

// The progress bar's shape with the limits in the other order.
struct M_NUMERIC_ENTRY_PARAMETERS {
    FOURCHARID FourCharId;
    // maxValue comes first here and minValue first in the progress bar and the slider. Both have
    // the same type, so a positional initializer or a raw copy taken from one of those blocks
    // would swap the limits without any message from the compiler.
    DB_DATA_TYPE maxValue, minValue, stepValue;
    MENU_TEXT valueStrSuffix;
    MENU_TEXT pCtrlTextLeft;
    MENU_TEXT pCtrlTextRight;
    char maxString[24];
    char minString[24];
    const MENU_LIMITS* pLimits;
    U8 u8precision;
};

// Texts or icons, one per choice, and the setting value of each.
struct M_SELECTION_BOX_PARAMETERS {
    FOURCHARID FourCharId;
    // The text selector calls supply this list and the icon selector calls supply pSelectionIcons
    // instead. Neither array knows its length: the one in use and pSelectionValueArray must both
    // have at least numberSelections entries.
    const MENU_TEXT* pSelectionList;
    const ICON* const* pSelectionIcons;
    // Translates between a choice's index and the value kept in the setting. With the values 0, 5
    // and 10, index 2 stands for 10. Reordering the choices means reordering this array in step,
    // or a text would stand for another choice's value.
    const U32* pSelectionValueArray;
    // An index into the lists and not a setting value; it has to stay below numberSelections.
    // Being a U8 it reaches no further than 255, although the count is a U32, so a list of more
    // than 256 entries could not be addressed in full.
    U8 CurSelection;
    U32 numberSelections;
};

// Unlike a selection box, this block has no value array and no current index: it holds a setting
// key, the button texts and their count.
struct M_SELECTION_BUTTONS_PARAMETERS {
    FOURCHARID FourCharId;
    const MENU_TEXT* pButtonText;
    U32 numberButtons;
};

struct M_ALPHA_NUMERIC_ENTRY_PARAMETERS {
    U32 maxStringLength;
};

// The action calls fill this from p2Function and bConfirm. Among the register calls,
// U_MENU_bRegisterTabMenuActionMenuHold alone takes a function for pt2Function2; the others offer
// no way to react to the release of the key.
struct M_ACTION_PARAMETERS {
    MENU_ACTION pt2Function;
    MENU_ACTION pt2Function2;  // run when the right cursor key is released on the item
    BOOLEAN confirm;
    const ICON* pSelectorIcon;
};

// Choice i opens sub-menu slot subMenuID + i; the names are used at registration only.
struct M_SUB_MENU_PARAMETERS {
    // The arrays run in parallel: entry i here is the text of row i, entry i of pSubMenuNames
    // identifies the menu that the row opens, and entry i of pSubMenuIcons is its icon. A list
    // that is one entry out of step opens the wrong menu.
    const MENU_TEXT* pSubMenuChoices;
    const MENU_TEXT* pSubMenuNames;
    const ICON* const* pSubMenuIcons;
    U32 numberChoices;  // at most 255
    // Supplied through U_MENU_bRegisterMainSubMenuWithAction; the other sub-menu calls have no
    // argument for it.
    MENU_ACTION pt2Function;
    // State of the open menu and not part of the owner's description: no register call has an
    // argument for this or for lastUsedMenuItem.
    BOOLEAN bIsActive;
    S32 lastUsedMenuItem;
    // First of a run of consecutive slots. With subMenuID 12 and three choices, the rows open
    // slots 12, 13 and 14, so the sub menus of one item must stay next to each other and in the
    // order of the rows.
    S32 subMenuID;
};

struct M_TAB_MENU_PARAMETERS {
    // Each entry identifies a tab by its address. An item joins the tab by giving that same
    // address as its pTabMenuTab; a second array with equal strings would not match.
    const MENU_TEXT* pTabMenuNames;
    U32 numberChoices;  // tabs, at most 6
    BOOLEAN bIsActive;
    S32 lastUsedMenuItem;
    S32 tabMenuID;
    // Two parallel icon lists, both indexed by tab, so each needs numberChoices entries.
    const ICON* const* pTabActiveIcons;
    const ICON* const* pTabInactiveIcons;
    MENU_DRAW_DATABOX pDrawDatabox;
    // Not const and kept by reference: the owner switches a tab on or off after registration by
    // writing its flag, without sending any mail. The array therefore needs numberChoices entries
    // in storage that lasts as long as the menu. A change shows its effect the next time the user
    // steps through the tabs.
    BOOLEAN* pTabActive;  // one enable flag per tab, read whenever the tabs are stepped through
};

// Choice i shows pActionListChoices[i], runs pt2Function[i] and, if bConfirm is given, takes its
// confirmation flag from bConfirm[i]. All these arrays must therefore have numberChoices entries.
// With the flags FALSE, FALSE, TRUE the third choice alone asks for confirmation.
struct M_ACTION_LIST_PARAMETERS {
    const MENU_TEXT* pActionListChoices;
    U32 numberChoices;
    const MENU_ACTION* pt2Function;  // one per choice
    const ICON* pSelectorIcon;
    BOOLEAN bIsActive;
    S32 lastUsedMenuItem;
    FOURCHARID FourCharId;
    const BOOLEAN* bConfirm;  // one per choice, or none
};

// Holds no setting key: the state lives with the owner and is reached through the two callbacks.
// Both get the context back, so one pair of functions can serve several rows. Three rows
// registered with contexts 0, 1 and 2, for example, can stand for three entries of one table.
struct M_CHECK_LIST_PARAMETERS {
    U32 context;
    GET_CHECK_FUNC getCheck;
    SET_CHECK_FUNC setCheck;
};

// An action with two more flags for its icon. pMenuActiveIcon is the second icon; the item's
// ordinary icon has no field here and belongs in pMenuIcon of the mail record.
struct M_ACTION_EXT_PARAMETERS {
    MENU_ACTION pt2Function;
    BOOLEAN confirm;
    BOOLEAN bDispIconAlways;
    BOOLEAN bDispIconOnly;
    const ICON* pMenuActiveIcon;
};

struct M_LEFT_RIGHT_ACTION_PARAMETERS {
    CONTINUOUS_ACTION left;
    CONTINUOUS_ACTION right;
};

// Tied directly to a setting, so it needs no callbacks, unlike a check list or check box row.
struct M_CHECK_MARK_PARAMETERS {
    FOURCHARID FourCharId;  // a boolean setting
    MENU_TEXT pTab;
};

struct M_COMBO_BOX_PARAMETERS {
    MENU_TEXT pTitle;
    COMBO_BOX_ACTION left, right, top, lower;
    // The centre reuses the whole slider block, so it can show a setting with limits, suffix and
    // precision just as a slider row does. Fields added to M_SLIDER_PARAMETERS also enlarge each
    // combo box.
    M_SLIDER_PARAMETERS center;
    const ICON* pIcon;
    BOOLEAN bDisplayNumeric;
    UNIT_TYPE eUnitType;
};

// Contains the ordinary combo box block unchanged and adds the corners around it, so the arms and
// the centre are filled in the same way for both variants.
struct M_COMBO_BOX_PARAMETERS4C {
    M_COMBO_BOX_PARAMETERS comboBox;
    COMBO_BOX_4C topLeft, bottomLeft, topRight, bottomRight;
};

// The members share the same storage and nothing in the union tells which one is valid;
// MENU_DESCRIPTOR::control has to be set together with it and examined before any member is read.
// The largest member fixes the size of each record that carries a descriptor. A member whose type
// has a non-trivial constructor would remove the union's default constructor.
union CONTROL_PARAMETERS {
    M_SLIDER_PARAMETERS slider;                      // M_SLIDER, M_SLIDER_VARIABLE_STEP, M_SLIDER_IMMEDIATE
    M_PROGRESS_BAR_PARAMETERS progress;              // M_PROGRESS_BAR
    M_SELECTION_BOX_PARAMETERS selector;             // M_SELECTION_BOX
    M_SELECTION_BUTTONS_PARAMETERS button;           // M_SELECTION_BUTTONS
    M_NUMERIC_ENTRY_PARAMETERS numEntry;             // M_NUMERIC_ENTRY
    M_ALPHA_NUMERIC_ENTRY_PARAMETERS alphaEntry;     // M_ALPHA_NUMERIC_ENTRY
    M_ACTION_PARAMETERS action;                      // M_ACTION, M_ACTION_HOT
    M_SUB_MENU_PARAMETERS submenu;                   // M_SUB_MENU, M_SUB_MENU_HOT
    M_ACTION_LIST_PARAMETERS actionList;             // M_ACTION_LIST, M_ACTION_LIST_SHRUNKEN
    M_CHECK_LIST_PARAMETERS checkList;               // M_CHECK_LIST, M_CHECK_BOX
    M_ACTION_EXT_PARAMETERS actionExt;               // M_ACTION_EXT
    M_LEFT_RIGHT_ACTION_PARAMETERS leftRightAction;  // M_LEFT_RIGHT_ACTION
    M_TAB_MENU_PARAMETERS tabmenu;                   // M_TABBED_MENU
    M_CHECK_MARK_PARAMETERS checkMark;               // M_CHECK_MARK
};

// One item as its owner describes it.
struct MENU_DESCRIPTOR {
    // Give the same array at registration and at removal; the text shown to the user plays no part
    // in finding the item.
    MENU_TEXT pMenuName;  // title and identity
    MENU_PRIORITY menuPriority;
    MENU_USER_LEVEL menuUserLevel;
    MENU_CONTROL control;
    CONTROL_PARAMETERS parameters;
    MENU_TEXT pTabMenuTab;  // items of a tabbed menu: the tab they belong to
};

// Alternative titles are dual-width text ended within the field.
constexpr U32 MENU_ALT_NAME_SIZE = 40;

// CMD_ID_REGISTER_MENU_TAB.
struct MSG_ADD_MENU_TAB {
    // The header is the first member of each mail record here, so the receiver can look at the
    // command before it knows which record it holds. New records have to keep this order.
    GENERIC_MESSAGE header;
    MENU_TEXT pTabName;
    TAB_PRIORITY priority;  // the slot
    const ICON* pTabIcon;
    MENU_USER_LEVEL menuUserLevel;
};

// CMD_ID_REGISTER_MENU_ITEM and CMD_ID_REGISTER_FLOATING_MENU_ITEM (the floating menu's name in
// pTabName). The first name field set chooses the menu; none for a hot or quick set-up item.
struct MSG_ADD_MENU_ITEM {
    GENERIC_MESSAGE header;
    // Tested before the other menu names, so a name that is not meant has to be null. If pTabName
    // and pSubMenuName were both set, the item would go to the tab and the sub menu name would
    // have no effect. After this field come pSubMenuName, pInfoMenuName and pTabMenuName, in that
    // order.
    MENU_TEXT pTabName;
    // With splitType it places a hot-menu item. The quick set-up, main, sub-menu, info and
    // floating register calls have no arguments for either of them.
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT pSubMenuName;
    MENU_TEXT pInfoMenuName;
    MENU_TEXT pTabMenuName;
    const ICON* pMenuIcon;
    // Sent by value, so the descriptor needs no storage that outlives the call. The texts, icons,
    // tables and functions it points to do.
    MENU_DESCRIPTOR descriptor;
};

// CMD_ID_REGISTER_SUB_MENU (the menu task ignores it).
struct MSG_ADD_SUB_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pSubMenuName;
    TAB_PRIORITY priority;
    const ICON* pMenuIcon;
    MENU_USER_LEVEL menuUserLevel;
};

// CMD_ID_REGISTER_HOT_MENU.
struct MSG_ADD_HOT_MENU {
    GENERIC_MESSAGE header;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE type;
};

// CMD_ID_REGISTER_INFO_MENU.
struct MSG_ADD_INFO_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pInfoMenuName;
};

// CMD_ID_REGISTER_FLOATING_MENU.
struct MSG_ADD_FLOATING_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pFloatingMenuName;
    // This handler and ExitKeyHandler are given once for the whole floating menu and not per item.
    // Both have the same type, so their order matters and the compiler does not check it.
    MENU_ACTION GoToKeyHandler;
    MENU_ACTION ExitKeyHandler;
    BOOLEAN bDisplayAltName;
    // The characters travel inside the record, unlike the other texts, which go by address. The
    // caller's string may therefore be a temporary that changes after the call. Fill this with
    // U_MENU_vCopyAltName, so that a long title does not end in half a character.
    char aStrAltName[MENU_ALT_NAME_SIZE];
};

// CMD_ID_UNREGISTER_FLOATING_MENU.
struct MSG_REMOVE_FLOATING_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pFloatingMenuName;
};

// CMD_ID_ACTIVATE_FLOATING_MENU.
struct MSG_ACTIVATE_FLOATING_MENU {
    // The same shape as MSG_REMOVE_FLOATING_MENU: just the command in the header decides whether
    // the named menu is opened or removed.
    GENERIC_MESSAGE header;
    MENU_TEXT pFloatingMenuName;
};

// CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU.
struct MSG_REMOVE_SINGLE_CENTERED_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pSingleCenteredMenuName;
};

// CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM: no pTabMenuName field, unlike MSG_ADD_MENU_ITEM.
struct MSG_ADD_SINGLE_CENTERED_MENU_ITEM {
    GENERIC_MESSAGE header;
    MENU_TEXT pTabName;  // the item title
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT pSubMenuName;
    MENU_TEXT pInfoMenuName;
    // Because pTabMenuName is absent above, this field and those after it lie at other offsets
    // than in MSG_ADD_MENU_ITEM. A receiver that handles both commands must use the matching type
    // for each.
    const ICON* pMenuIcon;
    MENU_DESCRIPTOR descriptor;
    BOOLEAN bDisplayMenu;
    BOOLEAN bLoopSelection;  // a selector wraps from its last choice to its first
};

// CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU.
struct MSG_ACTIVATE_SINGLE_CENTERED_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pSingleCenteredMenuName;  // the item title
    // Matters when pMenuLocation is not given, because the item is then looked for among the hot
    // menus of this view.
    LAYER_ID eCurrentView;
    BOOLEAN bDisplayMenu;
    BOOLEAN bLoopSelection;
    MENU_TEXT pMenuLocation;  // tab or sub menu holding the item; none: the hot menus of eCurrentView
};

// CMD_ID_UNREGISTER_MENU_TAB.
struct MSG_REMOVE_TAB {
    GENERIC_MESSAGE header;
    MENU_TEXT pTabName;
};

// CMD_ID_UNREGISTER_MENU_ITEM and CMD_ID_UNREGISTER_FLOATING_MENU_ITEM (floating menu in pTabName).
struct MSG_REMOVE_MENU {
    GENERIC_MESSAGE header;
    // The item itself; the remaining fields tell where it sits. Their order differs from
    // MSG_ADD_MENU_ITEM, with pInfoMenuName ahead of the view and pSubMenuName after it. The names
    // share one type, so a positional initializer copied from the other record would compile and
    // name the wrong menu.
    MENU_TEXT pMenuName;
    MENU_TEXT pTabName;
    MENU_TEXT pInfoMenuName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT pSubMenuName;
    MENU_TEXT pTabMenuName;
    MENU_TEXT pTabMenuTab;
};

// CMD_ID_ACTIVATE_INFO_MENU: only the listed items are shown.
struct MSG_ACTIVATE_INFO_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pInfoMenuName;
    // Titles of the items to show, matched by address like other names. The array is passed as a
    // pointer and the mail is handled on another thread, so a local array in the caller may be
    // gone before it is read.
    const MENU_TEXT* pActiveMenus;
    U8 u8numActiveMenus;
    BOOLEAN bDisplayAltName;
    char aStrAltName[MENU_ALT_NAME_SIZE];
};

// CMD_ID_ACTIVATE_HOT_MENU.
struct MSG_ACTIVATE_HOT_MENU {
    GENERIC_MESSAGE header;
    // A view as a plain number and not as a LAYER_ID, matching the argument of
    // U_MENU_vActivateSpecifiedHotMenu.
    U32 u32view;
};

// CMD_ID_CLEAR_MENU, CMD_ID_HIDE_MENU and CMD_ID_RESTORE_MENU.
struct MSG_CLEAR_MENU {
    GENERIC_MESSAGE header;
};

// Copies an alternative title into a MENU_ALT_NAME_SIZE field: whole characters only, always
// terminated (two zero bytes for wide text). A null source leaves the field empty.
void U_MENU_vCopyAltName(char* pDest, const char* pSource);

// Hot-menu items of one view and pane; USED_BY_ALL reaches every hot menu.
BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// pActionListChoices and pt2Function need u32numActionItems entries each, and so does bConfirm
// when it is given. A null bConfirm means that no choice asks for confirmation.
BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                          const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                          MENU_USER_LEVEL userLevel, LAYER_ID view,
                                          SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                          const BOOLEAN* bConfirm);
// Takes the same arguments as U_MENU_bRegisterHotActionListMenu and fills the same parameter
// block; the difference lies in the control kind, M_ACTION_LIST_SHRUNKEN.
BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                                  MENU_PRIORITY menuPriority,
                                                  const MENU_TEXT* pActionListChoices,
                                                  const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN* bConfirm);
// The choices are icons here, and pSelectionValues gives the setting value for each one. Both
// arrays need numSelctions entries.
BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const ICON* const* pSelectionIcons,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel,
                                            LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// pSelectionValues decides which text belongs to the current setting. With two texts and the
// values 1 and 4, a setting of 4 belongs to the second text, while a setting of 2 belongs to
// neither, so the array should cover each value that the setting can take.
BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
// The range is passed as a table and not as two numbers, so a change of units selects another row
// and the item need not be registered again.
BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                        MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                       MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType);
// The argument list is the same as that of the numeric entry and progress bar calls above. Calling
// the wrong one compiles without complaint and shows up just as another control on the row.
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                      MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType);
// Uses the plain slider's block with the kind M_SLIDER_IMMEDIATE. The difference is therefore in
// how the menu task treats the control and not in anything the owner describes.
BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                               MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view,
                                               SPLIT_WINDOW_TYPE splitType);
// The three tables work together, so each needs a row for the same unit systems. With an increment
// of 1, boundaries 10, 50 and 100 and multipliers 1, 5, 10 and 50, a value of 60 is below the
// third boundary and moves in steps of 1 x 10 = 10; at 5 it moves by 1.
BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                             const MENU_STEP_MULTIPLIER* pMultipliers,
                                             MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                             MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                             SPLIT_WINDOW_TYPE splitType);
// pSumMenuChoices holds the texts of the rows and pSumMenuNames the identities of the menus they
// open. The types are equal, so the order of the two arguments matters. Keep u32numSubMenus within
// the limit of 255 given for numberChoices, although its type allows more.
BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                   const MENU_TEXT* pSumMenuChoices, const MENU_TEXT* pSumMenuNames,
                                   const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                   MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                              const MENU_TEXT* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType);

// Quick set-up menu items.
BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, U32 numSelctions,
                                          const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                          MENU_USER_LEVEL userLevel);
// Quick set-up items have no icon, view or pane argument, since there is a single such menu to put
// them in. Title, priority, setting and level are enough.
BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                        MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               const MENU_STEP_LEVELS* pLevels,
                                               const MENU_STEP_MULTIPLIER* pMultipliers,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);

// Info-menu items.
BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_ACTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel);
// pSelectorIcon belongs to the control and goes with its parameters; it is not the menu icon that
// other families take in a similar position.
BOOLEAN U_MENU_bRegisterInfoActionMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               MENU_ACTION p2Function, BOOLEAN bConfirm,
                                               MENU_USER_LEVEL userLevel);
// The setting key comes after the user level here and just before bConfirm, whereas the hot-menu
// version has the view and pane in between.
BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                           const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN* bConfirm);
BOOLEAN U_MENU_bRegisterInfoActionListMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                                   const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                   const MENU_TEXT* pActionListChoices,
                                                   const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                                   MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                                   const BOOLEAN* bConfirm);
BOOLEAN U_MENU_bRegisterInfoSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                       const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                       MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                       MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterInfoSliderMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);

// Main-menu tab items.
BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// pTabName takes the place of the view and pane used by the hot-menu calls. It has to be the
// address the tab was registered with.
BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                           const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN* bConfirm);
BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             U32 numSelctions, const ICON* const* pSelectionIcons,
                                             const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                         MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                         MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                         MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                        MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                       MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                              const MENU_STEP_MULTIPLIER* pMultipliers,
                                              MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                              MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
// Use this when the rows need no icon for the item itself; U_MENU_bRegisterMainSubMenuWithIcon
// adds one as its third argument and is otherwise the same.
BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT* pSumMenuChoices, const MENU_TEXT* pSumMenuNames,
                                    const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                    MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                            const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
// p2Function runs when the right key opens the item from a hot menu.
BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                              const MENU_TEXT* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel, MENU_ACTION p2Function);
// The names, both icon lists and pTabActive each need one entry per tab, and there can be at most
// 6 tabs. Items are attached through the tabbed-menu calls, which take this pMenuName as
// pTabMenuName and one entry of pTabMenuNames as pTabMenuTab.
BOOLEAN U_MENU_bRegisterMainTabMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT* pTabMenuNames, U32 u32numTabbedMenus,
                                    const ICON* const* activeIcons, const ICON* const* inactiveIcons,
                                    MENU_DRAW_DATABOX pDrawDatabox, BOOLEAN* pTabActive,
                                    MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterMainMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              MENU_USER_LEVEL userLevel);

// Sub-menu items.
BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, MENU_ACTION p2Function,
                                          BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
// In spite of the word Hot, this call places the item by a sub-menu name and takes no view or
// pane, just like U_MENU_bRegisterSubMenuActionMenu.
BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_ACTION p2Function, BOOLEAN bConfirm,
                                             MENU_USER_LEVEL userLevel);
// Sends no confirmation array: no choice asks for confirmation.
BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              const MENU_TEXT* pActionListChoices,
                                              const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId);
BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons,
                                                const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, U32 numSelctions,
                                            const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                            MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                            MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                           MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                           MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                           MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                          MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                          MENU_USER_LEVEL userLevel);
// Has no icon argument, unlike the plain slider call above, so the priority moves up to third
// place.
BOOLEAN U_MENU_bRegisterSubMenuVarStepSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                 const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                                 const MENU_STEP_MULTIPLIER* pMultipliers,
                                                 MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                                 MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
// Two kinds of sub-menu name meet here: pSubMenuName is the menu that will hold this item, while
// pSumMenuNames lists the menus that its rows open.
BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                       MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                       const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
// u32Context is handed back to getCheck and setCheck unchanged. Rows that share a pair of
// functions need different contexts, or they would show and change the same state.
BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             U32 u32Context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel);
// Takes the same arguments as the check list call and fills the same block; M_CHECK_BOX in place
// of M_CHECK_LIST makes the difference.
BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                            GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                            MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterSubMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             MENU_USER_LEVEL userLevel);
// The priority comes after the two actions here.
BOOLEAN U_MENU_bRegisterSubMenuLeftRightActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                   const ICON* pMenuIcon, MENU_TEXT pLeftOption,
                                                   MENU_ACTION pLeftPressFunction,
                                                   MENU_ACTION pLeftReleaseFunction, MENU_TEXT pRightOption,
                                                   MENU_ACTION pRightPressFunction,
                                                   MENU_ACTION pRightReleaseFunction,
                                                   MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel);

// Items of one tab (pTabMenuTab) of a tabbed menu.
BOOLEAN U_MENU_bRegisterTabMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_ACTION p2Function, BOOLEAN bConfirm,
                                          MENU_USER_LEVEL userLevel);
// p2Function2 runs when the right cursor key is released on the item, so a pair of functions can
// start something and stop it again. The two have the same type and the compiler does not check
// their order.
BOOLEAN U_MENU_bRegisterTabMenuActionMenuHold(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                              MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, MENU_ACTION p2Function,
                                              MENU_ACTION p2Function2, BOOLEAN bConfirm,
                                              MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                            MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const MENU_TEXT* pSelectionList,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                                MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                                MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                U32 numSelctions, const ICON* const* pSelectionIcons,
                                                const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                          MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                          MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
// pTabMenuName and pTabMenuTab say where the item sits; pSumMenuNames says what it opens. There is
// no argument for an icon of the item itself.
BOOLEAN U_MENU_bRegisterTabMenuSubMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                       MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                       const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterTabMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                             MENU_TEXT pTabMenuTab, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, MENU_USER_LEVEL userLevel);

// Floating-menu items.
BOOLEAN U_MENU_bRegisterFloatingSelectorMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                             const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, U32 numSelctions,
                                             const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel);
// The selector, action, slider and extended action calls of this family take the floating menu
// first and the item second, the reverse of the other families. Both are MENU_TEXT, so swapped
// arguments compile and send the item's title as the name of the menu.
BOOLEAN U_MENU_bRegisterFloatingIconSelectorMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                                 const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                                 FOURCHARID FourCharId, U32 numSelctions,
                                                 const ICON* const* pSelectionIcons,
                                                 const U32* pSelectionValues, MENU_USER_LEVEL userLevel);
// The icon becomes the action's selector icon.
BOOLEAN U_MENU_bRegisterFloatingActionMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                           const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                           MENU_ACTION p2Function, BOOLEAN bConfirm,
                                           MENU_USER_LEVEL userLevel);
// The choice list opens at once.
BOOLEAN U_MENU_bRegisterFloatingActionListMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               const MENU_TEXT* pActionListChoices,
                                               const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                               MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                               const BOOLEAN* bConfirm);
// Takes both icons of the item: the ordinary one first and then the one for the active state,
// which ends up in M_ACTION_EXT_PARAMETERS.
BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(
    MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName, const ICON* pFloatingMenuItemIcon,
    const ICON* pFloatingMenuItemActiveIcon, BOOLEAN bDispIconAlways, BOOLEAN bDispIconOnly,
    MENU_PRIORITY menuItemPriority, MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_TEXT pFloatingMenuName, MENU_TEXT pSliderName,
                                               const ICON* pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel);
// Two icons of the same type follow each other: first the icon of the item, then the one for the
// slider's selector. Swapping them compiles.
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItemWithIcon(MENU_TEXT pFloatingMenuName, MENU_TEXT pSliderName,
                                                       const ICON* pFloatingMenuItemIcon,
                                                       const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                       MENU_TEXT pControlTextLeft,
                                                       MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                                       MENU_USER_LEVEL userLevel);
// The item name comes first here.
BOOLEAN U_MENU_bRegisterFloatingMenuCheckListMenu(MENU_TEXT pMenuName, MENU_TEXT pFloatingMenuName,
                                                  const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                  U32 u32Context, GET_CHECK_FUNC getCheck,
                                                  SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel);
// The icon argument is not sent.
BOOLEAN U_MENU_bRegisterFloatingCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pFloatingMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              FOURCHARID FourCharId, MENU_USER_LEVEL userLevel);

// The single-centred menu: its only item, opened at once (drawn when bDisplayMenu).
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_TEXT pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const MENU_TEXT* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues);
// Has no priority argument because the menu holds just this item, so there is nothing to order it
// against.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_TEXT pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                                     MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);
// Takes an icon as second argument, which the other two single-centred calls do not have. The band
// tables follow the same rules as for the other variable-step sliders.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(
    MENU_TEXT pMenuName, const ICON* pIcon, FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
    const MENU_STEP_LEVELS* pLevels, const MENU_STEP_MULTIPLIER* pMultipliers, MENU_TEXT pControlTextLeft,
    MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix, BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);

// Menus, removals and commands.
BOOLEAN U_MENU_bRegisterTab(MENU_TEXT pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                            MENU_USER_LEVEL userLevel);
// A result of TRUE says that the mail went out, but the menu task ignores this command, so the
// call adds nothing to the menus.
BOOLEAN U_MENU_bRegisterSubMenu(MENU_TEXT pSubMenuName, TAB_PRIORITY priority, const ICON* pMenuIcon,
                                MENU_USER_LEVEL userLevel);
// Registers the hot menu of a view and pane: its arguments are the two fields of MSG_ADD_HOT_MENU.
// The hot-menu item calls refer to that menu through the same pair of values.
BOOLEAN U_MENU_bRegisterEskerritMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// The address given here is what the info-menu item calls and U_MENU_ActivateInfoMenu expect as
// pInfoMenuName.
BOOLEAN U_MENU_bRegisterInfoMenu(MENU_TEXT pMenuTitle);
// pStrAltName may be null: then no alternative title is shown whatever bDisplayAltName says.
BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_TEXT pMenuTitle, MENU_ACTION fnCbOnGoTo, MENU_ACTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char* pStrAltName);
// Returns once the mail is sent and not when the menu is gone. Until the menu task has handled it,
// the handlers can still be called and the texts still be read, so neither may be released on the
// strength of the result.
BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_TEXT pFloatingMenuName);
// The menu comes first and the item second. In the record the item goes in pMenuName and the
// floating menu in pTabName.
BOOLEAN U_MENU_bUnregisterFloatingMenuItem(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName);
// Returns nothing, so the caller does not learn whether the mail could be sent.
void U_MENU_ActivateFloatingMenu(MENU_TEXT pFloatingMenuName);
BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_TEXT pSingleCenteredMenuName);
// Opens an item by its title, on its own. With pMenuLocation set, the item is looked for in that
// tab or sub menu and eCurrentView does not matter; with null, the hot menus of eCurrentView are
// searched.
void U_MENU_vActivateSingleCenteredMenu(MENU_TEXT pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_TEXT pMenuLocation);
BOOLEAN U_MENU_bUnregisterTab(MENU_TEXT pTabName);
// A view of USED_BY_ALL matches the item whatever its view; SPLIT_FULL_WINDOW matches every pane.
BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_TEXT pMenuName);
// The item comes first and its tab second, while the sub-menu calls below take the container
// first. All arguments are of one type, so a swap compiles and asks for the removal of something
// that does not exist.
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabName);
BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_TEXT pSubMenuName, MENU_TEXT pSubMenuItemName);
// Blocks until the menu task has removed the item (acknowledged on semaphore), so the caller may
// then release what the item pointed to. Never call it from the menu task's own thread.
BOOLEAN U_MENU_bUnregisterSubMenuItemWait(MENU_TEXT pSubMenuName, MENU_TEXT pSubMenuItemName, SEMA semaphore);
// Needs all three names, because the tabbed menu and the tab together say where the item is. It
// does not wait for the removal, so what the item points to must stay valid after the call.
BOOLEAN U_MENU_bUnregisterTabMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab);
// Chooses which of the menu's registered items appear this time: one that is missing from
// pActiveMenus stays hidden. The list is not copied into the record, so it has to outlive the
// call, and the U8 count limits it to 255 entries. The alternative title is copied.
void U_MENU_ActivateInfoMenu(MENU_TEXT pInfoMenuName, const MENU_TEXT* pActiveMenus, U8 u8numActiveMenus,
                             BOOLEAN bDisplayAltName, const char* pStrAltName);
// Opens the hot menu of the view; nothing is sent when "TMNU" is unknown.
void U_MENU_vActivateSpecifiedHotMenu(U32 u32View);
void U_MENU_vClearMenus(void);
// While hidden the menus draw nothing and only EXIT is taken.
void U_MENU_vHideMenus(void);
// Ends the state set by U_MENU_vHideMenus. Without this call the menus would go on drawing nothing
// and taking no key but EXIT.
void U_MENU_vRestoreMenus(void);

// Drawing of the controls of a highlighted menu row, at the anchor (lower left, y up); texts in
// the current language. They draw only: choice indices must lie inside their lists, and limit,
// value and action texts are cut to their buffers at a character boundary.
void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                               U32 u32subMenuHeight = 0);
void U_MENU_vDrawControlTabMenu(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                const M_TAB_MENU_PARAMETERS* parameters, U32 u32menuWidth, U32 u32height = 0);
// The action arrow, or while the list is open its choices in a flyout right of the menu.
void U_MENU_vDrawControlActionList(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS* parameters, U32 u32menuWidth,
                                   U32 u32height = 0);
// The caller has to give the height here; it has no default of 0 as in the action, tab menu and
// action list calls.
void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                U32 u32subMenuHeight);
void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight);
// dbValue is the raw setting and dataFormat says how to write it. Both dimensions of the box are
// required.
void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight);
// A tray u32barWidth wide filled for dbValue between the limits, labelled with the limit texts.
void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight = 0);
// Takes the value separately from the parameters, so the limits in the block must already be
// filled in and in the same type as dbValue.
void U_MENU_vDrawControlSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                               U32 u32sliderWidth, U32 u32sliderHeight = 0);
// The current choice centred in u32selectorWidth, with arrows towards the other choices.
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight = 0, COLOR backgroundColor = 0);
// The state arrives as u32value and there is no parameter block, so this routine cannot call
// getCheck; the caller has to fetch the state first.
void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                  U32 u32subMenuHeight = 0);
void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                 U32 u32subMenuHeight = 0);
// Draws no setting value. What is being pressed comes in through bContinuousPress and
// u32LastKeyPressed, because the parameter block describes the two sides and holds no key state.
void U_MENU_vDrawLeftRightAction(BITMAP* pBitmap, POINT anchor,
                                 const M_LEFT_RIGHT_ACTION_PARAMETERS* parameters, U32 u32controlWidth,
                                 U32 u32controlHeight, BOOLEAN bContinuousPress, U32 u32LastKeyPressed);
// The five-position combo control: four actions around a centre (icon, value or title) in a box
// of u32BoxWidth x u32BoxHeight; the last key (when active) shows its action's active icon.
void U_MENU_vDrawControlComboBox(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                 const M_COMBO_BOX_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                 U32 u32BoxWidth, U32 u32BoxHeight, BOOLEAN bActive, U32 u32LastKey,
                                 BOOLEAN bDisabled);
// The large-centre variant with three corner icons; the value follows the digits format "SFMT".
void U_MENU_vDrawControlComboBox4C(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                   const M_COMBO_BOX_PARAMETERS4C* parameters, DATA_FORMAT dataFormat,
                                   U32 u32BoxWidth, U32 u32BoxHeight, BOOLEAN bActive, U32 u32LastKey,
                                   BOOLEAN bDisabled);
// Filled triangles: base h (made odd) at the anchor column, tip one pixel long.
void U_MENU_vDrawArrowLeft(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
// The base is made odd so that it has a middle row to carry the one-pixel tip: a base of 7 leaves
// three rows on either side, while 8 would have no middle.
void U_MENU_vDrawArrowRight(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color);
// The size is a width here, since the base of an upward or downward arrow lies along a row. With y
// pointing up, the tip of this arrow has a larger y than its base.
void U_MENU_vDrawArrowUp(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color);
void U_MENU_vDrawArrowDown(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color);
// value with 0 to 3 decimals (3 for any larger precision), widened in a wide language;
// endString holds at least 48 bytes.
void U_MENU_vPrecisionFormat(char* endString, float value, U8 precision);

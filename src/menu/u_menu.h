#pragma once
// Menu registration calls and the records they mail to the menu task ("TMNU"), as far as the
// screen, view and key tasks use them. A call returns false without sending when "TMNU" is absent
// or invalid; true only means that the mail was sent.

#include "graphics/g_types.h"
#include "runtime/h_database.h"
#include "runtime/message.h"
#include "runtime/u_convert.h"
#include "view/u_view.h"

enum MENU_USER_LEVEL : U32 {
    M_BASIC = 1,
    M_ADVANCED = 2,
    M_SUPER_USER = 3,
    M_DIAGNOSTIC = 4,
    M_EXCLUSIVE_BASIC = 5,
};

// Position of an item within its menu; lower is shown higher.
enum MENU_PRIORITY : S32 {
    NO_PRIORITY = -1,
    MENU_SELECT_ACTIVE_SIDE = 0,
    MENU_SET_SPLIT_LOCATION = 16,
    MENU_RESTORE_FACTORY_DEFAULTS = 141,
};

enum MENU_CONTROL : U32 {
    M_SLIDER = 0,
    M_PROGRESS_BAR = 1,
    M_SELECTION_BOX = 2,
    M_ACTION = 6,
};

typedef const char* const* MENU_TEXT;  // a 27-language text

// One row per unit system, ended by a row whose Units is U_NONE.
struct MENU_LIMITS {
    UNIT_TYPE Units;
    float fMinimum;
    float fMaximum;
    float fIncrement;
};

// Run on the menu task's thread.
typedef void (*MENU_ACTION)(void);

struct M_SLIDER_PARAMETERS {
    FOURCHARID FourCharId;
    DB_DATA_TYPE minValue, maxValue, stepValue;
    DB_DATA_TYPE accelStep1, accelStep2, accelStep3;
    U32 multipliers[5];
    MENU_TEXT valueStrSuffix;
    MENU_TEXT pCtrlTextLeft;
    MENU_TEXT pCtrlTextRight;
    char maxString[24];
    char minString[24];
    const MENU_LIMITS* pLimits;
    const void* pLevels;
    const void* pMultipliers;
    U8 u8precision;
    const ICON* pSelectorIcon;
};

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

struct M_SELECTION_BOX_PARAMETERS {
    FOURCHARID FourCharId;
    const MENU_TEXT* pSelectionList;
    const ICON* const* pSelectionIcons;
    const U32* pSelectionValueArray;
    U8 CurSelection;
    U32 numberSelections;
};

struct M_ACTION_PARAMETERS {
    MENU_ACTION pt2Function;
    MENU_ACTION pt2Function2;
    BOOLEAN confirm;
    const ICON* pSelectorIcon;
};

union CONTROL_PARAMETERS {
    M_SLIDER_PARAMETERS slider;
    M_PROGRESS_BAR_PARAMETERS progress;
    M_SELECTION_BOX_PARAMETERS selector;
    M_ACTION_PARAMETERS action;
};

struct MENU_DESCRIPTOR {
    MENU_TEXT pMenuName;
    MENU_PRIORITY menuPriority;
    MENU_USER_LEVEL menuUserLevel;
    MENU_CONTROL control;
    CONTROL_PARAMETERS parameters;
    MENU_TEXT pTabMenuTab;
};

// CMD_ID_REGISTER_MENU_ITEM: the first name field set chooses the menu; none for a hot item.
struct MSG_ADD_MENU_ITEM {
    GENERIC_MESSAGE header;
    MENU_TEXT pTabName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT pSubMenuName;
    MENU_TEXT pInfoMenuName;
    MENU_TEXT pTabMenuName;
    const ICON* pMenuIcon;
    MENU_DESCRIPTOR descriptor;
};

// CMD_ID_REGISTER_HOT_MENU.
struct MSG_ADD_HOT_MENU {
    GENERIC_MESSAGE header;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE type;
};

// CMD_ID_UNREGISTER_MENU_ITEM.
struct MSG_REMOVE_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pMenuName;
    MENU_TEXT pTabName;
    MENU_TEXT pInfoMenuName;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE splitType;
    MENU_TEXT pSubMenuName;
    MENU_TEXT pTabMenuName;
    MENU_TEXT pTabMenuTab;
};

// CMD_ID_ACTIVATE_HOT_MENU.
struct MSG_ACTIVATE_HOT_MENU {
    GENERIC_MESSAGE header;
    U32 u32view;
};

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                         MENU_USER_LEVEL userLevel);
// Choosing the item runs p2Function, after a yes/no question when bConfirm.
BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabName);
BOOLEAN U_MENU_bRegisterEskerritMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType);
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                      MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType);
// A view of USED_BY_ALL matches the item whatever its view.
BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType);
// Opens the hot menu of the view; nothing is sent when "TMNU" is unknown.
void U_MENU_vActivateSpecifiedHotMenu(U32 u32View);

// Drawing of the controls of a highlighted menu row; texts in the current language.
// The current choice centred in u32selectorWidth, with arrows towards the other choices.
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight = 0, COLOR backgroundColor = 0);
// A bar u32barWidth wide filled for dbValue between the limits, labelled with minString and maxString.
void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight = 0);
// The action arrow at the right end of the item.
void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                               U32 u32subMenuHeight = 0);

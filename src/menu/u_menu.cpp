/*
 * Turns calls from the rest of the program into messages for the menu task, which reads them from
 * the mailbox stored in the database under TMNU. A typical registration builds a MENU_DESCRIPTOR
 * with the builder for its control, then passes it to a placement helper that fills in the parent
 * menu and posts it through sendMail(). No menu state is kept here, and a TRUE result says that
 * the request was handed over, not that the menu has changed. Names, icons, limits and tables
 * travel as pointers, so they must outlive the call.
 */
#include "menu/u_menu.h"

#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/model.h"
#include "runtime/u_mail.h"

namespace {

// Read afresh on every call: the menu task may not be running yet.
MBOX menuMailbox() {
    DB_DATA_TYPE value;
    BOOLEAN bValid = FALSE;
    // An absent or invalid entry gives 0, which callers treat as "no menu task" and answer with
    // FALSE.
    if (!H_DATABASE_bFetch(FCC("TMNU"), &value, &bValid) || !bValid) return 0;
    return (MBOX)value.u32Val;
}

// Allocates a message of type T, lets fill write its fields and posts it. The mailbox is checked
// first, so nothing is allocated when there is nowhere to send it. T must be the message type that
// the receiver expects for cmd, since the command is what tells the two apart.
template <typename T, typename F>
BOOLEAN sendMail(CMD_ID cmd, F fill) {
    const MBOX mbox = menuMailbox();
    if (!mbox) return FALSE;
    T* m = U_MAIL_pNew<T>(cmd);
    // The callbacks capture their arguments by reference. That works because fill runs here,
    // before sendMail returns and while the caller's arguments still exist.
    fill(*m);
    return U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
}

// Common start of the descriptor builders. The control value tells the reader which member of
// parameters was filled in, so a builder must set the block that belongs to the control it passes.
MENU_DESCRIPTOR descriptor(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                           MENU_CONTROL control) {
    MENU_DESCRIPTOR d;
    // Clearing first means that a field no builder sets, such as pTabMenuTab outside tabbed menus,
    // reads as null or zero. It has to come before the assignments.
    memset(&d, 0, sizeof d);
    d.pMenuName = pMenuName;
    d.menuPriority = priority;
    d.menuUserLevel = level;
    d.control = control;
    return d;
}

// The icon stored here belongs to the control and is separate from the menu icon that travels in
// the message. The second function is null unless a caller supplies one, as
// U_MENU_bRegisterTabMenuActionMenuHold does.
MENU_DESCRIPTOR action(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                       MENU_CONTROL control, MENU_ACTION fn, BOOLEAN bConfirm,
                       const ICON* pSelectorIcon = nullptr, MENU_ACTION fn2 = nullptr) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, control);
    d.parameters.action.pt2Function = fn;
    d.parameters.action.pt2Function2 = fn2;
    d.parameters.action.confirm = bConfirm;
    d.parameters.action.pSelectorIcon = pSelectorIcon;
    return d;
}

// One count goes with the choices, the functions and the confirm flags, so arrays that are
// supplied must match in length and order. bConfirm is a pointer to an array here, not a single
// flag as in action(), and may be null.
MENU_DESCRIPTOR actionList(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                           MENU_CONTROL control, const MENU_TEXT* pChoices, const MENU_ACTION* pFunctions,
                           U32 count, FOURCHARID fcid, const BOOLEAN* bConfirm, const ICON* pSelectorIcon,
                           BOOLEAN bActive = FALSE) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, control);
    M_ACTION_LIST_PARAMETERS& p = d.parameters.actionList;
    p.pActionListChoices = pChoices;
    p.numberChoices = count;
    p.pt2Function = pFunctions;
    p.FourCharId = fcid;
    p.bConfirm = bConfirm;
    p.pSelectorIcon = pSelectorIcon;
    // Stays FALSE except for the floating action list, which passes TRUE.
    p.bIsActive = bActive;
    return d;
}

// Covers both text and icon selectors. Callers pass either pList or pIcons and leave the other
// null, and count applies to the one given as well as to pValues.
MENU_DESCRIPTOR selector(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level, FOURCHARID fcid,
                         U32 count, const MENU_TEXT* pList, const ICON* const* pIcons, const U32* pValues) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, M_SELECTION_BOX);
    M_SELECTION_BOX_PARAMETERS& p = d.parameters.selector;
    p.FourCharId = fcid;
    p.numberSelections = count;
    p.pSelectionList = pList;
    p.pSelectionIcons = pIcons;
    p.pSelectionValueArray = pValues;
    return d;
}

// The progress bar and the numeric entry share the fields the sender fills.
template <typename P>
void fillNumeric(P& p, FOURCHARID fcid, const MENU_LIMITS* pLimits, MENU_TEXT pLeft, MENU_TEXT pRight,
                 MENU_TEXT pSuffix) {
    // P needs just these five members, so the slider block can be filled by the same code as the
    // other two.
    p.FourCharId = fcid;
    p.pLimits = pLimits;
    p.pCtrlTextLeft = pLeft;
    p.pCtrlTextRight = pRight;
    p.valueStrSuffix = pSuffix;
}

// Builds the typed-in number control. The value is tied to the database key fcid, and pLimits is
// kept as a pointer, so the limits must stay in place after registration.
MENU_DESCRIPTOR numEntry(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level, FOURCHARID fcid,
                         const MENU_LIMITS* pLimits, MENU_TEXT pLeft, MENU_TEXT pRight, MENU_TEXT pSuffix) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, M_NUMERIC_ENTRY);
    fillNumeric(d.parameters.numEntry, fcid, pLimits, pLeft, pRight, pSuffix);
    return d;
}

// Takes the same arguments as numEntry() but fills the progress block, because the control kind
// differs. Swapping the two would leave the reader looking at the wrong block.
MENU_DESCRIPTOR progBar(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level, FOURCHARID fcid,
                        const MENU_LIMITS* pLimits, MENU_TEXT pLeft, MENU_TEXT pRight, MENU_TEXT pSuffix) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, M_PROGRESS_BAR);
    fillNumeric(d.parameters.progress, fcid, pLimits, pLeft, pRight, pSuffix);
    return d;
}

// One parameter block serves M_SLIDER, M_SLIDER_IMMEDIATE and M_SLIDER_VARIABLE_STEP. The step
// levels and multipliers are passed with the variable-step kind and stay null for the others.
MENU_DESCRIPTOR slider(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                       MENU_CONTROL control, FOURCHARID fcid, const MENU_LIMITS* pLimits, MENU_TEXT pLeft,
                       MENU_TEXT pRight, MENU_TEXT pSuffix, const ICON* pSelectorIcon = nullptr,
                       const MENU_STEP_LEVELS* pLevels = nullptr,
                       const MENU_STEP_MULTIPLIER* pMultipliers = nullptr) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, control);
    M_SLIDER_PARAMETERS& p = d.parameters.slider;
    fillNumeric(p, fcid, pLimits, pLeft, pRight, pSuffix);
    p.pSelectorIcon = pSelectorIcon;
    p.pLevels = pLevels;
    p.pMultipliers = pMultipliers;
    return d;
}

// Choices, names and icons share one count, so entry i of each array describes the same sub-menu.
// fn is null for a plain sub-menu and set when selecting the entry should also run a function.
MENU_DESCRIPTOR subMenu(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                        MENU_CONTROL control, const MENU_TEXT* pChoices, const MENU_TEXT* pNames,
                        const ICON* const* pIcons, U32 count, MENU_ACTION fn = nullptr) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, control);
    M_SUB_MENU_PARAMETERS& p = d.parameters.submenu;
    p.pSubMenuChoices = pChoices;
    p.pSubMenuNames = pNames;
    p.pSubMenuIcons = pIcons;
    p.numberChoices = count;
    p.pt2Function = fn;
    return d;
}

// Has no database key. The state is read and written through the two callbacks, and context is a
// number the caller chooses to tell its lists apart. Serves both M_CHECK_LIST and M_CHECK_BOX.
MENU_DESCRIPTOR checkList(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                          MENU_CONTROL control, U32 context, GET_CHECK_FUNC getCheck,
                          SET_CHECK_FUNC setCheck) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, control);
    d.parameters.checkList.context = context;
    d.parameters.checkList.getCheck = getCheck;
    d.parameters.checkList.setCheck = setCheck;
    return d;
}

// Unlike checkList(), the state lives in the database under fcid, so no callbacks are needed.
MENU_DESCRIPTOR checkMark(MENU_TEXT pMenuName, MENU_PRIORITY priority, MENU_USER_LEVEL level,
                          FOURCHARID fcid) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, priority, level, M_CHECK_MARK);
    d.parameters.checkMark.FourCharId = fcid;
    return d;
}

// Common path for hot, quick, info, main, sub-menu and tabbed items. The parent is given by
// whichever name is not null: tab, sub-menu, info menu or tabbed menu. Hot and quick items name no
// parent and are placed by view and splitType.
BOOLEAN U_MENU_bRegisterMenuItem(MENU_TEXT pTabName, const ICON* pMenuIcon, const MENU_DESCRIPTOR& d,
                                 LAYER_ID view, SPLIT_WINDOW_TYPE splitType, MENU_TEXT pSubMenuName,
                                 MENU_TEXT pInfoMenuName, MENU_TEXT pTabMenuName) {
    return sendMail<MSG_ADD_MENU_ITEM>(CMD_ID_REGISTER_MENU_ITEM, [&](MSG_ADD_MENU_ITEM& m) {
        m.pTabName = pTabName;
        m.view = view;
        m.splitType = splitType;
        m.pSubMenuName = pSubMenuName;
        m.pInfoMenuName = pInfoMenuName;
        m.pTabMenuName = pTabMenuName;
        m.pMenuIcon = pMenuIcon;
        // Copies the descriptor into the message, so the temporary made by the builder may go away
        // when the call ends. What its pointers refer to is not copied.
        m.descriptor = d;
    });
}

// Hot items are the ones where the caller chooses view and split type; the other placement helpers
// fix both.
BOOLEAN hotItem(const ICON* pMenuIcon, const MENU_DESCRIPTOR& d, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return U_MENU_bRegisterMenuItem(nullptr, pMenuIcon, d, view, splitType, nullptr, nullptr, nullptr);
}
// SPLIT_QUICK_WINDOW is what marks the item as belonging to the quick menu, since all the parent
// names are null.
BOOLEAN quickItem(const MENU_DESCRIPTOR& d) {
    return U_MENU_bRegisterMenuItem(nullptr, nullptr, d, USED_BY_ALL, SPLIT_QUICK_WINDOW, nullptr, nullptr,
                                    nullptr);
}
// Names the info menu as parent. The message carries no menu icon, so an icon for the item has to
// go into the descriptor.
BOOLEAN infoItem(MENU_TEXT pInfoMenuName, const MENU_DESCRIPTOR& d) {
    return U_MENU_bRegisterMenuItem(nullptr, nullptr, d, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr,
                                    pInfoMenuName, nullptr);
}
// Names the tab as parent. The icon is optional and is supplied by
// U_MENU_bRegisterMainSubMenuWithIcon alone.
BOOLEAN mainItem(MENU_TEXT pTabName, const MENU_DESCRIPTOR& d, const ICON* pMenuIcon = nullptr) {
    return U_MENU_bRegisterMenuItem(pTabName, pMenuIcon, d, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr,
                                    nullptr);
}
// Names the sub-menu as parent. The icon may be null, as it is for the check mark and the
// variable-step slider.
BOOLEAN subItem(MENU_TEXT pSubMenuName, const ICON* pMenuIcon, const MENU_DESCRIPTOR& d) {
    return U_MENU_bRegisterMenuItem(nullptr, pMenuIcon, d, USED_BY_ALL, SPLIT_FULL_WINDOW, pSubMenuName,
                                    nullptr, nullptr);
}
// Takes the descriptor by value because it changes it: the tab inside the tabbed menu travels in
// the descriptor, while the name of the tabbed menu travels in the message.
BOOLEAN tabItem(MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab, const ICON* pMenuIcon, MENU_DESCRIPTOR d) {
    d.pTabMenuTab = pTabMenuTab;
    return U_MENU_bRegisterMenuItem(nullptr, pMenuIcon, d, USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr,
                                    pTabMenuName);
}

// Uses the same message type as the other items but a different command, and the floating menu's
// name travels in pTabName. The receiver has to go by the command to know which kind of parent
// that field names.
BOOLEAN U_MENU_bRegisterFloatingMenuItem(MENU_TEXT pFloatingMenuName, const ICON* pFloatingMenuItemIcon,
                                         const MENU_DESCRIPTOR& d, LAYER_ID view,
                                         SPLIT_WINDOW_TYPE splitType) {
    return sendMail<MSG_ADD_MENU_ITEM>(CMD_ID_REGISTER_FLOATING_MENU_ITEM, [&](MSG_ADD_MENU_ITEM& m) {
        m.pTabName = pFloatingMenuName;
        m.view = view;
        m.splitType = splitType;
        m.pMenuIcon = pFloatingMenuItemIcon;
        m.descriptor = d;
    });
}
// Floating items registered from here are not tied to one view.
BOOLEAN floatingItem(MENU_TEXT pFloatingMenuName, const ICON* pIcon, const MENU_DESCRIPTOR& d) {
    return U_MENU_bRegisterFloatingMenuItem(pFloatingMenuName, pIcon, d, USED_BY_ALL, SPLIT_FULL_WINDOW);
}

// The item carries two flags of its own, whether to display the menu and whether the selection
// wraps round, so it has its own message type. View and split type are fixed.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuItem(MENU_TEXT pSingleMenuName, const ICON* pSingleMenuItemIcon,
                                               const MENU_DESCRIPTOR& d, BOOLEAN bDisplayMenu,
                                               BOOLEAN bLoopValues) {
    return sendMail<MSG_ADD_SINGLE_CENTERED_MENU_ITEM>(CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM,
                                                       [&](MSG_ADD_SINGLE_CENTERED_MENU_ITEM& m) {
                                                           m.pTabName = pSingleMenuName;
                                                           m.view = USED_BY_ALL;
                                                           m.splitType = SPLIT_FULL_WINDOW;
                                                           m.pMenuIcon = pSingleMenuItemIcon;
                                                           m.descriptor = d;
                                                           m.bDisplayMenu = bDisplayMenu;
                                                           m.bLoopSelection = bLoopValues;
                                                       });
}

// Mirrors the registration fields: the item name plus the parent that applies, with null for the
// rest. The caller picks the command, since floating items are removed by a different one.
BOOLEAN removeItem(CMD_ID cmd, MENU_TEXT pMenuName, MENU_TEXT pTabName, LAYER_ID view,
                   SPLIT_WINDOW_TYPE splitType, MENU_TEXT pSubMenuName, MENU_TEXT pTabMenuName,
                   MENU_TEXT pTabMenuTab) {
    return sendMail<MSG_REMOVE_MENU>(cmd, [&](MSG_REMOVE_MENU& m) {
        m.pMenuName = pMenuName;
        m.pTabName = pTabName;
        m.view = view;
        m.splitType = splitType;
        m.pSubMenuName = pSubMenuName;
        m.pTabMenuName = pTabMenuName;
        m.pTabMenuTab = pTabMenuTab;
    });
}

}  // namespace

void U_MENU_vCopyAltName(char* pDest, const char* pSource) {
    // Clearing the whole field provides the terminator for both forms below and leaves no old
    // bytes in the message. pDest must therefore have room for MENU_ALT_NAME_SIZE bytes. A null
    // source ends up as an empty name.
    memset(pDest, 0, MENU_ALT_NAME_SIZE);
    if (!pSource) return;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        // Whole two-byte characters, leaving room for the two-byte terminator.
        for (U32 i = 0; i + 2 <= MENU_ALT_NAME_SIZE - 2; i += 2) {
            // Both bytes must be zero to end the text. A single zero is half of an ordinary
            // character, such as '-' stored as 0 and '-', and must not stop the copy.
            if (pSource[i] == 0 && pSource[i + 1] == 0) break;
            pDest[i] = pSource[i];
            pDest[i + 1] = pSource[i + 1];
        }
    } else {
        // Copies one byte less than the field holds, so a name that is too long is cut and the
        // last byte keeps the zero set above.
        strncpy(pDest, pSource, MENU_ALT_NAME_SIZE - 1);
    }
}

// Hot-menu items.

BOOLEAN U_MENU_bRegisterHotActionMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    // pMenuIcon goes into the message; the descriptor gets neither a selector icon nor a second
    // function.
    return hotItem(pMenuIcon, action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm),
                   view, splitType);
}

// The choices and functions are passed as pointers to arrays, so tables built on the caller's
// stack would be gone by the time the menu task reads them. Static tables are the natural fit.
BOOLEAN U_MENU_bRegisterHotActionListMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                          const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                          MENU_USER_LEVEL userLevel, LAYER_ID view,
                                          SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                          const BOOLEAN* bConfirm) {
    return hotItem(pMenuIcon,
                   actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                              pt2Function, u32numActionItems, FourCharId, bConfirm, nullptr),
                   view, splitType);
}

// Differs from U_MENU_bRegisterHotActionListMenu in the control kind alone, so the same tables can
// serve both.
BOOLEAN U_MENU_bRegisterHotActionListShrunkenMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                                  MENU_PRIORITY menuPriority,
                                                  const MENU_TEXT* pActionListChoices,
                                                  const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                                  MENU_USER_LEVEL userLevel, LAYER_ID view,
                                                  SPLIT_WINDOW_TYPE splitType, FOURCHARID FourCharId,
                                                  const BOOLEAN* bConfirm) {
    return hotItem(pMenuIcon,
                   actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST_SHRUNKEN, pActionListChoices,
                              pt2Function, u32numActionItems, FourCharId, bConfirm, nullptr),
                   view, splitType);
}

// Passes null for the texts, which leaves the icons to represent the choices. numSelctions must
// count both the icons and the values.
BOOLEAN U_MENU_bRegisterHotIconSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const ICON* const* pSelectionIcons,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel,
                                            LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                            pSelectionIcons, pSelectionValues),
                   view, splitType);
}

// Text counterpart of the icon selector: the strings are set and the icon array is null. The order
// of pSelectionList must match pSelectionValues.
BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId, U32 numSelctions,
                                        const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                            nullptr, pSelectionValues),
                   view, splitType);
}

// The three texts after the limits have the same type, so the compiler does not notice if left,
// right and suffix are given in the wrong order.
BOOLEAN U_MENU_bRegisterHotNumEntryMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                        MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                        const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                        MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                        MENU_USER_LEVEL userLevel, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   numEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                            pControlTextRight, pValueSuffix),
                   view, splitType);
}

// The argument list is the same as for the number entry, and only the control and its parameter
// block differ.
BOOLEAN U_MENU_bRegisterHotProgBarMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                       MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                       SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   progBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                           pControlTextRight, pValueSuffix),
                   view, splitType);
}

// Plain M_SLIDER with no step tables. Use the variable-step call when the step has to depend on
// the value.
BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                      FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                      MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                      MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                      SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, pControlTextLeft,
                          pControlTextRight, pValueSuffix),
                   view, splitType);
}

// Same parameter block as the plain slider; M_SLIDER_IMMEDIATE is the one thing that tells the
// menu task to treat it differently.
BOOLEAN U_MENU_bRegisterHotImmediateSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                               MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                               const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                               MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                               MENU_USER_LEVEL userLevel, LAYER_ID view,
                                               SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER_IMMEDIATE, FourCharId, pLimits,
                          pControlTextLeft, pControlTextRight, pValueSuffix),
                   view, splitType);
}

// pLevels and pMultipliers belong together and come before the control texts here, although
// slider() takes them last. The null in between fills the selector icon.
BOOLEAN U_MENU_bRegisterHotVarStepSliderMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                             const MENU_STEP_MULTIPLIER* pMultipliers,
                                             MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                             MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel, LAYER_ID view,
                                             SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                          pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, pLevels, pMultipliers),
                   view, splitType);
}

// pSumMenuChoices and pSumMenuNames have the same type and sit side by side, so a swap compiles.
// Both are stored under separate fields with one shared count.
BOOLEAN U_MENU_bRegisterHotSubMenu(MENU_TEXT pMenuName, const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                   const MENU_TEXT* pSumMenuChoices, const MENU_TEXT* pSumMenuNames,
                                   const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                   MENU_USER_LEVEL userLevel, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus),
                   view, splitType);
}

// Registers M_SUB_MENU_HOT instead of M_SUB_MENU; the tables and the count are handled in the same
// way.
BOOLEAN U_MENU_bRegisterHotSubMenuWithNoArrow(MENU_TEXT pMenuName, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                              const MENU_TEXT* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel, LAYER_ID view,
                                              SPLIT_WINDOW_TYPE splitType) {
    return hotItem(pMenuIcon,
                   subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU_HOT, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus),
                   view, splitType);
}

// Quick set-up menu items.

BOOLEAN U_MENU_bRegisterQuickSelectorMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, U32 numSelctions,
                                          const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                          MENU_USER_LEVEL userLevel) {
    // Quick items take no icon, view or split type, since quickItem() settles all three.
    return quickItem(selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                              nullptr, pSelectionValues));
}

// Ends up as an M_SLIDER descriptor, as for the hot menu, so the limits follow the same rule: they
// are referenced, not copied.
BOOLEAN U_MENU_bRegisterQuickSliderMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                        MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return quickItem(slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                            pControlTextLeft, pControlTextRight, pValueSuffix));
}

// Carries the step tables in the descriptor, where they sit beside the limits. The menu task reads
// all three through pointers.
BOOLEAN U_MENU_bRegisterQuickVarStepSliderMenu(MENU_TEXT pMenuName, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               const MENU_STEP_LEVELS* pLevels,
                                               const MENU_STEP_MULTIPLIER* pMultipliers,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return quickItem(slider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                            pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, pLevels,
                            pMultipliers));
}

// Info-menu items.

BOOLEAN U_MENU_bRegisterInfoActionMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                       MENU_PRIORITY menuPriority, MENU_ACTION p2Function, BOOLEAN bConfirm,
                                       MENU_USER_LEVEL userLevel) {
    // The confirm flag is a single BOOLEAN here, while the list variants take an array with a flag
    // for each choice.
    return infoItem(pInfoMenuName,
                    action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

// The icon reaches the menu as the control's selector icon, because info items have no icon in the
// message itself.
BOOLEAN U_MENU_bRegisterInfoActionMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               MENU_ACTION p2Function, BOOLEAN bConfirm,
                                               MENU_USER_LEVEL userLevel) {
    return infoItem(pInfoMenuName, action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm,
                                          pSelectorIcon));
}

// The item name comes before the info menu name. Both are MENU_TEXT, so reversed arguments compile
// and would send the request with parent and item exchanged.
BOOLEAN U_MENU_bRegisterInfoActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                           const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN* bConfirm) {
    return infoItem(pInfoMenuName,
                    actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                               pt2Function, u32numActionItems, fourCharId, bConfirm, nullptr));
}

// Same request as the version without an icon, except that pSelectorIcon is stored in the
// action-list block instead of null.
BOOLEAN U_MENU_bRegisterInfoActionListMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                                   const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                   const MENU_TEXT* pActionListChoices,
                                                   const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                                   MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                                   const BOOLEAN* bConfirm) {
    return infoItem(pInfoMenuName,
                    actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                               pt2Function, u32numActionItems, fourCharId, bConfirm, pSelectorIcon));
}

// Leaves the selector icon and the step tables at their null defaults.
BOOLEAN U_MENU_bRegisterInfoSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                       MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                       const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                       MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                       MENU_USER_LEVEL userLevel) {
    return infoItem(pInfoMenuName, slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                                          pControlTextLeft, pControlTextRight, pValueSuffix));
}

// pSelectorIcon comes third, ahead of the priority, but is the last argument handed to slider().
BOOLEAN U_MENU_bRegisterInfoSliderMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pInfoMenuName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return infoItem(pInfoMenuName, slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                                          pControlTextLeft, pControlTextRight, pValueSuffix, pSelectorIcon));
}

// Main-menu tab items.

BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    // Main items take the name of the tab they belong to, and U_MENU_bUnregisterMainMenuItem needs
    // the same pair of names to remove them.
    return mainItem(pTabName, action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

// fourCharId is stored with the list, so the control can be tied to a database entry as well as to
// its functions.
BOOLEAN U_MENU_bRegisterMainActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                           MENU_PRIORITY menuPriority, const MENU_TEXT* pActionListChoices,
                                           const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                           MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                           const BOOLEAN* bConfirm) {
    return mainItem(pTabName,
                    actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                               pt2Function, u32numActionItems, fourCharId, bConfirm, nullptr));
}

// Stores the icons in the selector block; the message's own menu icon stays null.
BOOLEAN U_MENU_bRegisterMainIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             U32 numSelctions, const ICON* const* pSelectionIcons,
                                             const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                                       pSelectionIcons, pSelectionValues));
}

// The chosen entry is linked to the database through FourCharId, with pSelectionValues giving the
// number that stands for each text.
BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, U32 numSelctions,
                                         const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                         MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions,
                                       pSelectionList, nullptr, pSelectionValues));
}

// Only the placement differs from the hot version: pTabName replaces the icon, view and split
// type.
BOOLEAN U_MENU_bRegisterMainNumEntryMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                         FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                         MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                         MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, numEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits,
                                       pControlTextLeft, pControlTextRight, pValueSuffix));
}

// Fills the progress block, so a later change to numEntry() alone has no effect on this control.
BOOLEAN U_MENU_bRegisterMainProgBarMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                        FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                        MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                        MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, progBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits,
                                      pControlTextLeft, pControlTextRight, pValueSuffix));
}

// Every numeric argument passes through fillNumeric(), which keeps the field mapping the same for
// all the slider variants.
BOOLEAN U_MENU_bRegisterMainSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                       MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                       MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                                     pControlTextLeft, pControlTextRight, pValueSuffix));
}

// The tables have to be given in the order levels, then multipliers. Their types differ, so the
// compiler catches a swap here.
BOOLEAN U_MENU_bRegisterMainVarStepSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                              const MENU_STEP_MULTIPLIER* pMultipliers,
                                              MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                              MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return mainItem(
        pTabName, slider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                         pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, pLevels, pMultipliers));
}

// Adds an entry that leads to other menus; it does not create them. The sub-menus themselves are
// announced with U_MENU_bRegisterSubMenu.
BOOLEAN U_MENU_bRegisterMainSubMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT* pSumMenuChoices, const MENU_TEXT* pSumMenuNames,
                                    const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                    MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices,
                                      pSumMenuNames, pSubMenuIcons, u32numSubMenus));
}

// The one main-menu call that puts an icon in the message. pMenuIcon is the icon of this entry,
// while pSubMenuIcons holds those of the entries beneath it.
BOOLEAN U_MENU_bRegisterMainSubMenuWithIcon(MENU_TEXT pMenuName, MENU_TEXT pTabName, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                            const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                            U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName,
                    subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                            pSubMenuIcons, u32numSubMenus),
                    pMenuIcon);
}

// p2Function comes last, after the user level, and is stored beside the sub-menu tables. The
// control stays M_SUB_MENU, so a non-null function is the sole difference from the plain call.
BOOLEAN U_MENU_bRegisterMainSubMenuWithAction(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                              const MENU_TEXT* pSumMenuNames,
                                              const ICON* const* pSubMenuIcons, U32 u32numSubMenus,
                                              MENU_USER_LEVEL userLevel, MENU_ACTION p2Function) {
    return mainItem(pTabName, subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices,
                                      pSumMenuNames, pSubMenuIcons, u32numSubMenus, p2Function));
}

// Fills the tabbed-menu block in place, as this is the one control of its kind and has no builder.
// The names and both icon arrays share u32numTabbedMenus, so each array that is supplied needs
// that many entries.
BOOLEAN U_MENU_bRegisterMainTabMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                    const MENU_TEXT* pTabMenuNames, U32 u32numTabbedMenus,
                                    const ICON* const* activeIcons, const ICON* const* inactiveIcons,
                                    MENU_DRAW_DATABOX pDrawDatabox, BOOLEAN* pTabActive,
                                    MENU_USER_LEVEL userLevel) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, menuPriority, userLevel, M_TABBED_MENU);
    M_TAB_MENU_PARAMETERS& p = d.parameters.tabmenu;
    p.pTabMenuNames = pTabMenuNames;
    p.numberChoices = u32numTabbedMenus;
    p.pTabActiveIcons = activeIcons;
    p.pTabInactiveIcons = inactiveIcons;
    p.pDrawDatabox = pDrawDatabox;
    // A pointer to the caller's own flags, not a copy. The array has to exist for as long as the
    // menu task may use it.
    p.pTabActive = pTabActive;
    return mainItem(pTabName, d);
}

// The check state is held in the database under FourCharId, so no get or set function is passed.
BOOLEAN U_MENU_bRegisterMainMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              MENU_USER_LEVEL userLevel) {
    return mainItem(pTabName, checkMark(pMenuName, menuPriority, userLevel, FourCharId));
}

// Sub-menu items.

BOOLEAN U_MENU_bRegisterSubMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, MENU_ACTION p2Function,
                                          BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    // Here pMenuIcon belongs to the message. The icon slot within the action block stays null.
    return subItem(pSubMenuName, pMenuIcon,
                   action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

// Registers M_ACTION_HOT rather than M_ACTION. The parent is still named as a sub-menu, so it is
// removed like any other sub-menu item.
BOOLEAN U_MENU_bRegisterHotSubMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             MENU_ACTION p2Function, BOOLEAN bConfirm,
                                             MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   action(pMenuName, menuPriority, userLevel, M_ACTION_HOT, p2Function, bConfirm));
}

// Takes no confirm flags, unlike the action lists of the other menus: the descriptor gets null,
// and a reader of bConfirm must allow for that.
BOOLEAN U_MENU_bRegisterSubMenuActionListMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                              const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                              const MENU_TEXT* pActionListChoices,
                                              const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                              MENU_USER_LEVEL userLevel, FOURCHARID FourCharId) {
    return subItem(pSubMenuName, pMenuIcon,
                   actionList(pMenuName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                              pt2Function, u32numActionItems, FourCharId, nullptr, nullptr));
}

// Two kinds of icon meet here: pMenuIcon goes with the entry, and pSelectionIcons holds one for
// each choice.
BOOLEAN U_MENU_bRegisterSubMenuIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                FOURCHARID FourCharId, U32 numSelctions,
                                                const ICON* const* pSelectionIcons,
                                                const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                            pSelectionIcons, pSelectionValues));
}

// The message gets the entry's icon while the descriptor's icon array is null, which marks the
// choices as text.
BOOLEAN U_MENU_bRegisterSubMenuSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, U32 numSelctions,
                                            const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                            MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                            nullptr, pSelectionValues));
}

// pLimits stays a pointer in the descriptor. Changing the limits later through the same object
// therefore changes what the menu task sees.
BOOLEAN U_MENU_bRegisterSubMenuNumEntryMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                            FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                            MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                            MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   numEntry(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                            pControlTextRight, pValueSuffix));
}

// The key, limits and texts land in the progress block through fillNumeric(), in the same order as
// for the number entry.
BOOLEAN U_MENU_bRegisterSubMenuProgBarMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                           MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                           const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                           MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                           MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   progBar(pMenuName, menuPriority, userLevel, FourCharId, pLimits, pControlTextLeft,
                           pControlTextRight, pValueSuffix));
}

// Takes a menu icon, which the variable-step version for sub-menus does not.
BOOLEAN U_MENU_bRegisterSubMenuSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                          MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                          const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                          MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                          MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, pControlTextLeft,
                          pControlTextRight, pValueSuffix));
}

// Has no icon argument, so null goes into the message. Code moved here from the plain slider call
// must drop its third argument.
BOOLEAN U_MENU_bRegisterSubMenuVarStepSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                 MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                 const MENU_LIMITS* pLimits, const MENU_STEP_LEVELS* pLevels,
                                                 const MENU_STEP_MULTIPLIER* pMultipliers,
                                                 MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                                 MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, nullptr,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
                          pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, pLevels, pMultipliers));
}

// Nests one sub-menu inside another: pSubMenuName is the parent, and the two tables describe the
// entries one level further down.
BOOLEAN U_MENU_bRegisterSubMenuSubMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName, const ICON* pMenuIcon,
                                       MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                       const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, pMenuIcon,
                   subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus));
}

// u32Context lets one pair of callbacks serve several lists, each registered with its own number.
BOOLEAN U_MENU_bRegisterSubMenuCheckListMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                             U32 u32Context, GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                             MENU_USER_LEVEL userLevel) {
    return subItem(
        pSubMenuName, pMenuIcon,
        checkList(pMenuName, menuPriority, userLevel, M_CHECK_LIST, u32Context, getCheck, setCheck));
}

// Same callbacks and parameter block as the check list, with M_CHECK_BOX as the control.
BOOLEAN U_MENU_bRegisterSubMenuCheckBoxMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                            const ICON* pMenuIcon, MENU_PRIORITY menuPriority, U32 u32Context,
                                            GET_CHECK_FUNC getCheck, SET_CHECK_FUNC setCheck,
                                            MENU_USER_LEVEL userLevel) {
    return subItem(
        pSubMenuName, pMenuIcon,
        checkList(pMenuName, menuPriority, userLevel, M_CHECK_BOX, u32Context, getCheck, setCheck));
}

// Sends a null icon. Use the check-list call instead when the state is not a plain database entry.
BOOLEAN U_MENU_bRegisterSubMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                             MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                             MENU_USER_LEVEL userLevel) {
    return subItem(pSubMenuName, nullptr, checkMark(pMenuName, menuPriority, userLevel, FourCharId));
}

// The left side's three arguments come first, then the right side's. The four functions share one
// type, so it is up to the caller to keep press and release in the right order.
BOOLEAN U_MENU_bRegisterSubMenuLeftRightActionMenu(MENU_TEXT pMenuName, MENU_TEXT pSubMenuName,
                                                   const ICON* pMenuIcon, MENU_TEXT pLeftOption,
                                                   MENU_ACTION pLeftPressFunction,
                                                   MENU_ACTION pLeftReleaseFunction, MENU_TEXT pRightOption,
                                                   MENU_ACTION pRightPressFunction,
                                                   MENU_ACTION pRightReleaseFunction,
                                                   MENU_PRIORITY menuPriority, MENU_USER_LEVEL userLevel) {
    MENU_DESCRIPTOR d = descriptor(pMenuName, menuPriority, userLevel, M_LEFT_RIGHT_ACTION);
    // The braces fill the members in declaration order, so the order of that structure's members
    // matters here. The TRUE is the same for both sides and cannot be changed by the caller.
    d.parameters.leftRightAction.left = {pLeftOption, TRUE, pLeftPressFunction, pLeftReleaseFunction};
    d.parameters.leftRightAction.right = {pRightOption, TRUE, pRightPressFunction, pRightReleaseFunction};
    return subItem(pSubMenuName, pMenuIcon, d);
}

// Tabbed-menu items.

BOOLEAN U_MENU_bRegisterTabMenuActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          MENU_ACTION p2Function, BOOLEAN bConfirm,
                                          MENU_USER_LEVEL userLevel) {
    // A tabbed item needs two names for its place: the tabbed menu and the tab within it.
    // tabItem() sends the first in the message and the second in the descriptor.
    return tabItem(pTabMenuName, pTabMenuTab, pMenuIcon,
                   action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm));
}

// Supplies the second function, stored as pt2Function2 beside the first. The null before it fills
// the selector icon, which comes first in action()'s defaults.
BOOLEAN U_MENU_bRegisterTabMenuActionMenuHold(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                              MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                              MENU_PRIORITY menuPriority, MENU_ACTION p2Function,
                                              MENU_ACTION p2Function2, BOOLEAN bConfirm,
                                              MENU_USER_LEVEL userLevel) {
    return tabItem(
        pTabMenuName, pTabMenuTab, pMenuIcon,
        action(pMenuName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm, nullptr, p2Function2));
}

// Three names of the same type open the argument list: the item, the tabbed menu, then the tab.
// The matching removal call takes them in the same order.
BOOLEAN U_MENU_bRegisterTabMenuSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                            MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                            MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                            U32 numSelctions, const MENU_TEXT* pSelectionList,
                                            const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
    return tabItem(pTabMenuName, pTabMenuTab, pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, pSelectionList,
                            nullptr, pSelectionValues));
}

// Each choice is an icon with a value at the same index; the text list is null.
BOOLEAN U_MENU_bRegisterTabMenuIconSelectorMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                                MENU_TEXT pTabMenuTab, const ICON* pMenuIcon,
                                                MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                                U32 numSelctions, const ICON* const* pSelectionIcons,
                                                const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
    return tabItem(pTabMenuName, pTabMenuTab, pMenuIcon,
                   selector(pMenuName, menuPriority, userLevel, FourCharId, numSelctions, nullptr,
                            pSelectionIcons, pSelectionValues));
}

// Builds the same slider descriptor as the main menu, after which tabItem() adds the tab name to
// its own copy.
BOOLEAN U_MENU_bRegisterTabMenuSliderMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                          const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                          FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                          MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                          MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return tabItem(pTabMenuName, pTabMenuTab, pMenuIcon,
                   slider(pMenuName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits, pControlTextLeft,
                          pControlTextRight, pValueSuffix));
}

// Takes no icon of its own and sends null, though the entries beneath it may still have icons
// through pSubMenuIcons.
BOOLEAN U_MENU_bRegisterTabMenuSubMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab,
                                       MENU_PRIORITY menuPriority, const MENU_TEXT* pSumMenuChoices,
                                       const MENU_TEXT* pSumMenuNames, const ICON* const* pSubMenuIcons,
                                       U32 u32numSubMenus, MENU_USER_LEVEL userLevel) {
    return tabItem(pTabMenuName, pTabMenuTab, nullptr,
                   subMenu(pMenuName, menuPriority, userLevel, M_SUB_MENU, pSumMenuChoices, pSumMenuNames,
                           pSubMenuIcons, u32numSubMenus));
}

// Like the other check marks it has no callbacks; FourCharId names the database entry that holds
// the state.
BOOLEAN U_MENU_bRegisterTabMenuCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName,
                                             MENU_TEXT pTabMenuTab, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, MENU_USER_LEVEL userLevel) {
    return tabItem(pTabMenuName, pTabMenuTab, nullptr,
                   checkMark(pMenuName, menuPriority, userLevel, FourCharId));
}

// Floating-menu items.

BOOLEAN U_MENU_bRegisterFloatingSelectorMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                             const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                             FOURCHARID FourCharId, U32 numSelctions,
                                             const MENU_TEXT* pSelectionList, const U32* pSelectionValues,
                                             MENU_USER_LEVEL userLevel) {
    // Floating calls of this kind put the parent's name first and the item's second, the reverse
    // of the main, info and sub-menu calls.
    return floatingItem(pFloatingMenuName, pFloatingMenuIcon,
                        selector(pFloatingMenuItemName, menuPriority, userLevel, FourCharId, numSelctions,
                                 pSelectionList, nullptr, pSelectionValues));
}

// pFloatingMenuIcon is the entry's icon and goes in the message, while pSelectionIcons goes in the
// descriptor as the choices.
BOOLEAN U_MENU_bRegisterFloatingIconSelectorMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                                 const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                                 FOURCHARID FourCharId, U32 numSelctions,
                                                 const ICON* const* pSelectionIcons,
                                                 const U32* pSelectionValues, MENU_USER_LEVEL userLevel) {
    return floatingItem(pFloatingMenuName, pFloatingMenuIcon,
                        selector(pFloatingMenuItemName, menuPriority, userLevel, FourCharId, numSelctions,
                                 nullptr, pSelectionIcons, pSelectionValues));
}

// The icon travels as the control's selector icon and the message's own icon is null, so it has to
// be looked up in the action block.
BOOLEAN U_MENU_bRegisterFloatingActionMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                           const ICON* pFloatingMenuIcon, MENU_PRIORITY menuPriority,
                                           MENU_ACTION p2Function, BOOLEAN bConfirm,
                                           MENU_USER_LEVEL userLevel) {
    return floatingItem(pFloatingMenuName, nullptr,
                        action(pFloatingMenuItemName, menuPriority, userLevel, M_ACTION, p2Function, bConfirm,
                               pFloatingMenuIcon));
}

// Places the icon in the descriptor as U_MENU_bRegisterFloatingActionMenu does. The closing TRUE
// sets bIsActive, which no other action list does.
BOOLEAN U_MENU_bRegisterFloatingActionListMenu(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName,
                                               const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                               const MENU_TEXT* pActionListChoices,
                                               const MENU_ACTION* pt2Function, U32 u32numActionItems,
                                               MENU_USER_LEVEL userLevel, FOURCHARID fourCharId,
                                               const BOOLEAN* bConfirm) {
    return floatingItem(
        pFloatingMenuName, nullptr,
        actionList(pFloatingMenuItemName, menuPriority, userLevel, M_ACTION_LIST, pActionListChoices,
                   pt2Function, u32numActionItems, fourCharId, bConfirm, pSelectorIcon, TRUE));
}

// The extended action has two icons: the ordinary one goes into the message and the active one
// into the descriptor. Its two display flags are adjacent and of the same type, so their order
// needs care.
BOOLEAN U_MENU_bRegisterFloatingMenuActionExtItem(
    MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName, const ICON* pFloatingMenuItemIcon,
    const ICON* pFloatingMenuItemActiveIcon, BOOLEAN bDispIconAlways, BOOLEAN bDispIconOnly,
    MENU_PRIORITY menuItemPriority, MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel) {
    MENU_DESCRIPTOR d = descriptor(pFloatingMenuItemName, menuItemPriority, userLevel, M_ACTION_EXT);
    // Fills its own block, actionExt, rather than the action block. M_ACTION_EXT is what tells the
    // reader to look there.
    M_ACTION_EXT_PARAMETERS& p = d.parameters.actionExt;
    p.pt2Function = p2Function;
    p.confirm = bConfirm;
    p.bDispIconAlways = bDispIconAlways;
    p.bDispIconOnly = bDispIconOnly;
    p.pMenuActiveIcon = pFloatingMenuItemActiveIcon;
    return floatingItem(pFloatingMenuName, pFloatingMenuItemIcon, d);
}

// pSliderName becomes the item name, which is the name U_MENU_bUnregisterFloatingMenuItem needs to
// remove it again.
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItem(MENU_TEXT pFloatingMenuName, MENU_TEXT pSliderName,
                                               const ICON* pFloatingMenuItemIcon, MENU_PRIORITY menuPriority,
                                               FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                               MENU_TEXT pControlTextLeft, MENU_TEXT pControlTextRight,
                                               MENU_TEXT pValueSuffix, MENU_USER_LEVEL userLevel) {
    return floatingItem(pFloatingMenuName, pFloatingMenuItemIcon,
                        slider(pSliderName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                               pControlTextLeft, pControlTextRight, pValueSuffix));
}

// Takes two icons of the same type in a row: the first goes with the menu entry in the message,
// the second with the control in the descriptor.
BOOLEAN U_MENU_bRegisterFloatingMenuSliderItemWithIcon(MENU_TEXT pFloatingMenuName, MENU_TEXT pSliderName,
                                                       const ICON* pFloatingMenuItemIcon,
                                                       const ICON* pSelectorIcon, MENU_PRIORITY menuPriority,
                                                       FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
                                                       MENU_TEXT pControlTextLeft,
                                                       MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                                       MENU_USER_LEVEL userLevel) {
    return floatingItem(pFloatingMenuName, pFloatingMenuItemIcon,
                        slider(pSliderName, menuPriority, userLevel, M_SLIDER, FourCharId, pLimits,
                               pControlTextLeft, pControlTextRight, pValueSuffix, pSelectorIcon));
}

// Here the item's name comes first and the floating menu's second, unlike the floating selector,
// action and slider calls. A swap compiles without a warning.
BOOLEAN U_MENU_bRegisterFloatingMenuCheckListMenu(MENU_TEXT pMenuName, MENU_TEXT pFloatingMenuName,
                                                  const ICON* pMenuIcon, MENU_PRIORITY menuPriority,
                                                  U32 u32Context, GET_CHECK_FUNC getCheck,
                                                  SET_CHECK_FUNC setCheck, MENU_USER_LEVEL userLevel) {
    return floatingItem(
        pFloatingMenuName, pMenuIcon,
        checkList(pMenuName, menuPriority, userLevel, M_CHECK_LIST, u32Context, getCheck, setCheck));
}

// Also takes the item's name ahead of the floating menu's name.
BOOLEAN U_MENU_bRegisterFloatingCheckMarkMenu(MENU_TEXT pMenuName, MENU_TEXT pFloatingMenuName, const ICON*,
                                              MENU_PRIORITY menuPriority, FOURCHARID FourCharId,
                                              MENU_USER_LEVEL userLevel) {
    return floatingItem(pFloatingMenuName, nullptr,
                        checkMark(pMenuName, menuPriority, userLevel, FourCharId));
}

// The single-centred menu's item always sits at MENU_PRIORITY_0 for every user level.

BOOLEAN U_MENU_bRegisterSingleCenteredMenuSelectorMenu(MENU_TEXT pMenuName, FOURCHARID FourCharId,
                                                       U32 u32numSelections, const MENU_TEXT* pSelectionList,
                                                       const U32* pSelectionValues, BOOLEAN bDisplayMenu,
                                                       BOOLEAN bLoopValues) {
    // pMenuName serves twice, as the name of the menu and as the name of its single item.
    return U_MENU_bRegisterSingleCenteredMenuItem(
        pMenuName, nullptr,
        selector(pMenuName, MENU_PRIORITY_0, M_BASIC, FourCharId, u32numSelections, pSelectionList, nullptr,
                 pSelectionValues),
        bDisplayMenu, bLoopValues);
}

// Passes no icon for the menu. The two flags at the end travel in the message, not in the slider
// descriptor.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuSliderMenu(MENU_TEXT pMenuName, FOURCHARID FourCharId,
                                                     const MENU_LIMITS* pLimits, MENU_TEXT pControlTextLeft,
                                                     MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix,
                                                     BOOLEAN bDisplayMenu, BOOLEAN bLoopValues) {
    return U_MENU_bRegisterSingleCenteredMenuItem(
        pMenuName, nullptr,
        slider(pMenuName, MENU_PRIORITY_0, M_BASIC, M_SLIDER, FourCharId, pLimits, pControlTextLeft,
               pControlTextRight, pValueSuffix),
        bDisplayMenu, bLoopValues);
}

// The one single-centred call that takes an icon. pIcon goes into the message, and the null inside
// the slider arguments is the separate selector icon.
BOOLEAN U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(
    MENU_TEXT pMenuName, const ICON* pIcon, FOURCHARID FourCharId, const MENU_LIMITS* pLimits,
    const MENU_STEP_LEVELS* pLevels, const MENU_STEP_MULTIPLIER* pMultipliers, MENU_TEXT pControlTextLeft,
    MENU_TEXT pControlTextRight, MENU_TEXT pValueSuffix, BOOLEAN bDisplayMenu, BOOLEAN bLoopValues) {
    return U_MENU_bRegisterSingleCenteredMenuItem(
        pMenuName, pIcon,
        slider(pMenuName, MENU_PRIORITY_0, M_BASIC, M_SLIDER_VARIABLE_STEP, FourCharId, pLimits,
               pControlTextLeft, pControlTextRight, pValueSuffix, nullptr, pLevels, pMultipliers),
        bDisplayMenu, bLoopValues);
}

// Menus, removals and commands.

BOOLEAN U_MENU_bRegisterTab(MENU_TEXT pTabName, TAB_PRIORITY priority, const ICON* pTabIcon,
                            MENU_USER_LEVEL userLevel) {
    // Creates the tab itself, not an item in it. Its priority has the type TAB_PRIORITY, unlike
    // the MENU_PRIORITY that orders items.
    return sendMail<MSG_ADD_MENU_TAB>(CMD_ID_REGISTER_MENU_TAB, [&](MSG_ADD_MENU_TAB& m) {
        m.pTabName = pTabName;
        m.priority = priority;
        m.pTabIcon = pTabIcon;
        m.menuUserLevel = userLevel;
    });
}

// Announces the sub-menu as a container. The entry that leads to it, and the items inside it, are
// registered by separate calls that refer to the same name.
BOOLEAN U_MENU_bRegisterSubMenu(MENU_TEXT pSubMenuName, TAB_PRIORITY priority, const ICON* pMenuIcon,
                                MENU_USER_LEVEL userLevel) {
    return sendMail<MSG_ADD_SUB_MENU>(CMD_ID_REGISTER_SUB_MENU, [&](MSG_ADD_SUB_MENU& m) {
        m.pSubMenuName = pSubMenuName;
        m.priority = priority;
        m.pMenuIcon = pMenuIcon;
        m.menuUserLevel = userLevel;
    });
}

// Registers the hot menu for a view and split type. It has no name, so items find it through the
// same pair of values, which hotItem() passes along.
BOOLEAN U_MENU_bRegisterEskerritMenu(LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return sendMail<MSG_ADD_HOT_MENU>(CMD_ID_REGISTER_HOT_MENU, [&](MSG_ADD_HOT_MENU& m) {
        m.view = view;
        m.type = splitType;
    });
}

// The title is also the name that infoItem() and U_MENU_ActivateInfoMenu use to refer to this
// menu.
BOOLEAN U_MENU_bRegisterInfoMenu(MENU_TEXT pMenuTitle) {
    return sendMail<MSG_ADD_INFO_MENU>(CMD_ID_REGISTER_INFO_MENU,
                                       [&](MSG_ADD_INFO_MENU& m) { m.pInfoMenuName = pMenuTitle; });
}

// The two handlers are stored in the message as given, so either may reach the menu task as null
// if the caller passes null.
BOOLEAN U_MENU_bRegisterFloatingMenu(MENU_TEXT pMenuTitle, MENU_ACTION fnCbOnGoTo, MENU_ACTION fnCbOnExit,
                                     BOOLEAN bDisplayAltName, const char* pStrAltName) {
    return sendMail<MSG_ADD_FLOATING_MENU>(CMD_ID_REGISTER_FLOATING_MENU, [&](MSG_ADD_FLOATING_MENU& m) {
        m.pFloatingMenuName = pMenuTitle;
        m.GoToKeyHandler = fnCbOnGoTo;
        m.ExitKeyHandler = fnCbOnExit;
        // Without an alternative name the flag is forced to FALSE, so the menu is not told to show
        // an empty one.
        m.bDisplayAltName = pStrAltName ? bDisplayAltName : FALSE;
        // The name is copied into the message itself, so unlike the other texts pStrAltName may be
        // a temporary buffer.
        U_MENU_vCopyAltName(m.aStrAltName, pStrAltName);
    });
}

// Asks for the whole floating menu to go. To drop a single entry use
// U_MENU_bUnregisterFloatingMenuItem.
BOOLEAN U_MENU_bUnregisterFloatingMenu(MENU_TEXT pFloatingMenuName) {
    return sendMail<MSG_REMOVE_FLOATING_MENU>(
        CMD_ID_UNREGISTER_FLOATING_MENU,
        [&](MSG_REMOVE_FLOATING_MENU& m) { m.pFloatingMenuName = pFloatingMenuName; });
}

// Takes the parent first, then the item, and hands them to removeItem() the other way round. The
// floating menu's name again travels in pTabName, as it did when the item was added.
BOOLEAN U_MENU_bUnregisterFloatingMenuItem(MENU_TEXT pFloatingMenuName, MENU_TEXT pFloatingMenuItemName) {
    return removeItem(CMD_ID_UNREGISTER_FLOATING_MENU_ITEM, pFloatingMenuItemName, pFloatingMenuName,
                      USED_BY_ALL, SPLIT_FULL_WINDOW, nullptr, nullptr, nullptr);
}

// Returns nothing, so a caller cannot tell when there was no mailbox and the request was dropped.
void U_MENU_ActivateFloatingMenu(MENU_TEXT pFloatingMenuName) {
    sendMail<MSG_ACTIVATE_FLOATING_MENU>(CMD_ID_ACTIVATE_FLOATING_MENU, [&](MSG_ACTIVATE_FLOATING_MENU& m) {
        m.pFloatingMenuName = pFloatingMenuName;
    });
}

// Names the menu alone, since a single-centred menu has one item and needs no second name.
BOOLEAN U_MENU_bUnregisterSingleCenteredMenu(MENU_TEXT pSingleCenteredMenuName) {
    return sendMail<MSG_REMOVE_SINGLE_CENTERED_MENU>(
        CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU,
        [&](MSG_REMOVE_SINGLE_CENTERED_MENU& m) { m.pSingleCenteredMenuName = pSingleCenteredMenuName; });
}

// Repeats the display and loop flags that registration also carries, so each activation states its
// own values. No result is returned.
void U_MENU_vActivateSingleCenteredMenu(MENU_TEXT pMenuName, LAYER_ID eCurrentView, BOOLEAN bDisplayMenu,
                                        BOOLEAN bLoopValues, MENU_TEXT pMenuLocation) {
    sendMail<MSG_ACTIVATE_SINGLE_CENTERED_MENU>(CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU,
                                                [&](MSG_ACTIVATE_SINGLE_CENTERED_MENU& m) {
                                                    m.pSingleCenteredMenuName = pMenuName;
                                                    m.eCurrentView = eCurrentView;
                                                    m.bDisplayMenu = bDisplayMenu;
                                                    m.bLoopSelection = bLoopValues;
                                                    m.pMenuLocation = pMenuLocation;
                                                });
}

// Names just the tab; the request says nothing about the items registered under it.
BOOLEAN U_MENU_bUnregisterTab(MENU_TEXT pTabName) {
    return sendMail<MSG_REMOVE_TAB>(CMD_ID_UNREGISTER_MENU_TAB,
                                    [&](MSG_REMOVE_TAB& m) { m.pTabName = pTabName; });
}

// Needs the view and split type as well as the name, because hot items have no parent name to tell
// them apart.
BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_TEXT pMenuName, LAYER_ID view, SPLIT_WINDOW_TYPE splitType) {
    return removeItem(CMD_ID_UNREGISTER_MENU_ITEM, pMenuName, nullptr, view, splitType, nullptr, nullptr,
                      nullptr);
}

BOOLEAN U_MENU_bUnregisterQuickMenuItem(MENU_TEXT pMenuName) {
    return removeItem(CMD_ID_UNREGISTER_MENU_ITEM, pMenuName, nullptr, USED_BY_ALL, SPLIT_FULL_WINDOW,
                      nullptr, nullptr, nullptr);
}

// The item comes first and its tab second, in the order used when it was registered.
BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabName) {
    return removeItem(CMD_ID_UNREGISTER_MENU_ITEM, pMenuName, pTabName, USED_BY_ALL, SPLIT_WINDOW_TYPE(0),
                      nullptr, nullptr, nullptr);
}

// Here the parent comes first and the item second, the opposite of U_MENU_bUnregisterMainMenuItem.
// The call to removeItem() puts the item back in front.
BOOLEAN U_MENU_bUnregisterSubMenuItem(MENU_TEXT pSubMenuName, MENU_TEXT pSubMenuItemName) {
    return removeItem(CMD_ID_UNREGISTER_MENU_ITEM, pSubMenuItemName, nullptr, USED_BY_ALL,
                      SPLIT_WINDOW_TYPE(0), pSubMenuName, nullptr, nullptr);
}

// Blocking form of U_MENU_bUnregisterSubMenuItem, for a caller that must not go on until the
// request has been dealt with. The semaphore comes from the caller and is what the wait uses.
// FALSE means there was no mailbox and nothing was sent.
BOOLEAN U_MENU_bUnregisterSubMenuItemWait(MENU_TEXT pSubMenuName, MENU_TEXT pSubMenuItemName,
                                          SEMA semaphore) {
    const MBOX mbox = menuMailbox();
    if (!mbox) return FALSE;
    auto* m = U_MAIL_pNew<MSG_REMOVE_MENU>(CMD_ID_UNREGISTER_MENU_ITEM);
    m->pMenuName = pSubMenuItemName;
    m->pSubMenuName = pSubMenuName;
    m->view = USED_BY_ALL;
    // Goes round sendMail(), because this send waits and the message stays in the caller's hands.
    L_MBOX_SendWait(mbox, &m->header.msghdr, MSG_PRIORITY_NORMAL, semaphore);
    // The sender frees the message here, unlike the posted ones. It must not happen before the
    // wait has ended, as the receiver works on this same memory.
    H_MEMORY_vFree(m);
    return TRUE;
}

// Needs all three names, since the same item name could appear on more than one tab.
BOOLEAN U_MENU_bUnregisterTabMenuItem(MENU_TEXT pMenuName, MENU_TEXT pTabMenuName, MENU_TEXT pTabMenuTab) {
    return removeItem(CMD_ID_UNREGISTER_MENU_ITEM, pMenuName, nullptr, USED_BY_ALL, SPLIT_WINDOW_TYPE(0),
                      nullptr, pTabMenuName, pTabMenuTab);
}

// pActiveMenus is passed as a pointer with a count, so the list must remain valid after this
// returns. The count is a U8, which limits it to 255 entries.
void U_MENU_ActivateInfoMenu(MENU_TEXT pInfoMenuName, const MENU_TEXT* pActiveMenus, U8 u8numActiveMenus,
                             BOOLEAN bDisplayAltName, const char* pStrAltName) {
    sendMail<MSG_ACTIVATE_INFO_MENU>(CMD_ID_ACTIVATE_INFO_MENU, [&](MSG_ACTIVATE_INFO_MENU& m) {
        m.pInfoMenuName = pInfoMenuName;
        m.pActiveMenus = pActiveMenus;
        m.u8numActiveMenus = u8numActiveMenus;
        // Follows the same rule as the floating menu: no alternative name, no request to show it.
        m.bDisplayAltName = pStrAltName ? bDisplayAltName : FALSE;
        U_MENU_vCopyAltName(m.aStrAltName, pStrAltName);
    });
}

// The view comes as a plain U32 rather than a LAYER_ID, and no split type is sent.
void U_MENU_vActivateSpecifiedHotMenu(U32 u32View) {
    sendMail<MSG_ACTIVATE_HOT_MENU>(CMD_ID_ACTIVATE_HOT_MENU,
                                    [&](MSG_ACTIVATE_HOT_MENU& m) { m.u32view = u32View; });
}

// Clear, hide and restore share one message type with nothing to fill in, so the command alone
// carries the meaning.
void U_MENU_vClearMenus(void) {
    sendMail<MSG_CLEAR_MENU>(CMD_ID_CLEAR_MENU, [](MSG_CLEAR_MENU&) {});
}

// A separate command from clearing, with U_MENU_vRestoreMenus as its counterpart.
void U_MENU_vHideMenus(void) {
    sendMail<MSG_CLEAR_MENU>(CMD_ID_HIDE_MENU, [](MSG_CLEAR_MENU&) {});
}

// Sends no list of menus, so what to bring back is left to the menu task.
void U_MENU_vRestoreMenus(void) {
    sendMail<MSG_CLEAR_MENU>(CMD_ID_RESTORE_MENU, [](MSG_CLEAR_MENU&) {});
}

#pragma once
// Menu registration, as far as the keyboard task uses it. The menu task is not part of this
// build yet: registrations are mailed to "TMNU" when it exists and are otherwise refused.

#include "runtime/message.h"
#include "runtime/types.h"

enum MENU_USER_LEVEL : U32 {
    M_BASIC = 1,
    M_ADVANCED = 2,
    M_SUPER_USER = 3,
    M_DIAGNOSTIC = 4,
    M_EXCLUSIVE_BASIC = 5,
};

// Menu item identities; only those registered in this build.
enum MENU_PRIORITY : U32 {
    MENU_RESTORE_FACTORY_DEFAULTS = 141,
};

typedef const char* const* MENU_TEXT;  // a 27-language text
typedef void (*MENU_ACTION)(void);

// The action item as mailed; the menu task owns the record's final form.
struct MSG_REGISTER_ACTION_MENU {
    GENERIC_MESSAGE header;
    MENU_TEXT pMenuName;
    MENU_TEXT pTabName;
    MENU_PRIORITY menuPriority;
    MENU_ACTION p2Function;
    BOOLEAN bConfirm;
    MENU_USER_LEVEL userLevel;
};

// Sends CMD_ID_REGISTER_MENU_ITEM for an action item of the named main-menu tab at priority 3;
// false, and nothing sent, while "TMNU" is absent or invalid.
BOOLEAN U_MENU_bRegisterMainActionMenu(MENU_TEXT pMenuName, MENU_TEXT pTabName, MENU_PRIORITY menuPriority,
                                       MENU_ACTION p2Function, BOOLEAN bConfirm, MENU_USER_LEVEL userLevel);

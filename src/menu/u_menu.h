#pragma once
// Menu registration interface of the menu task.

#include "runtime/types.h"

// Identifier and order of a menu item; the named values come with the menu task.
enum tag_MENU_PRIORITY : S32 {
    NO_PRIORITY = -1,
};
typedef tag_MENU_PRIORITY MENU_PRIORITY;

#include "menu/t_menu.h"

#include "view/u_view.h"

// No hot menu is active until the menu task exists.
U32 T_MENU_u32GetHotMenuView(void) {
    return (U32)NO_VIEW_PRIORITY;
}

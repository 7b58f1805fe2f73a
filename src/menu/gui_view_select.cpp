#include "menu/gui_view_select.h"

#include <atomic>

#include "menu/u_menu.h"

// Stand-in until the view-select menu is built: it keeps which background views are present and
// creates the empty hot menu, so that opening it reaches the menu task.
namespace {

constexpr U32 kLastBackgroundView = RADAR_VIEW_PRIORITY;
std::atomic<BOOLEAN> s_bRegistered[kLastBackgroundView + 1];

}  // namespace

void GUI_vRegisterSelectViewMenu(void) {
    U_MENU_bRegisterEskerritMenu(VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
}

void GUI_vUnRegisterSelectViewMenu(void) {}

void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister) {
    if (LayerID >= 1 && LayerID <= kLastBackgroundView) s_bRegistered[LayerID] = bRegister;
}

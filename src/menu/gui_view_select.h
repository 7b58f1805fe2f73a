#pragma once
// The view-selection hot menu opened by a long press of VIEW.

#include "runtime/types.h"

// Builds the hot menu of VIRTUAL_DISPLAY_VIEW_LAYER with the registered, shown views.
void GUI_vRegisterSelectViewMenu(void);
void GUI_vUnRegisterSelectViewMenu(void);
// Marks a view as present on the unit; an id the menu does not list changes nothing.
void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister);

#pragma once
// The view-selection hot menu opened by a long press of VIEW: every view the unit has, grouped
// into "Sonar", "Chart", "System" (and "NMEA 2000"), switching to the one picked.

#include "runtime/types.h"
#include "view/u_view.h"

// Builds the hot menu of VIRTUAL_DISPLAY_VIEW_LAYER with every present view whose show/hide key
// exists and is valid (hidden views are offered too). Runs in the view-key task.
void GUI_vRegisterSelectViewMenu(void);
// Removes every item and group the build may have added; the hot menu itself stays.
void GUI_vUnRegisterSelectViewMenu(void);
// Marks the views with that id present or absent; an id the menu does not list changes nothing.
// Runs in the view task.
void GUI_vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister);

typedef void (*pFun)(void);

// One instance holds nothing; the table of views is static.
class CViewSelectMenu {
public:
    static CViewSelectMenu* pGetInstance();
    void vRegisterMenuItem();
    void vUnRegisterMenuItem();
    void vSetViewRegisteration(U32 LayerID, BOOLEAN bRegister);
    // The action of one item: switch to the view when its layer is still there.
    template <LAYER_ID view, FOURCHARID key>
    static void vSetView();
    ~CViewSelectMenu() {}

private:
    CViewSelectMenu() {}
    static CViewSelectMenu* pInstance;
    pFun m_Fun = nullptr;
};

BOOLEAN bMoreThenOneEngine(void);

// Test access: whether the entry of that table row is marked present.
BOOLEAN GUI_bViewRegistered(U32 u32Row);

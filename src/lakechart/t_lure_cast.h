#pragma once
// The fishing-spot search task ("LURECASTTASK") and its panel: three tabs of search criteria kept in
// the settings keys "CS01" to "CS40", preset searches, and the progress of a lake load or a search.
// The navigation task opens the panel (and loads the lake) in its own thread; the view task draws it.

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "view/u_view.h"

void T_LURE_CAST_vMain(void);
// One message of the task's mailbox (the loop's body; tests call it directly).
void T_LURE_CAST_vHandleMessage(const GENERIC_MESSAGE* pMsg);
// Start-up steps 1 to 6 without the loop: internal lake data, "TSMK", subscriptions, trees, record.
void T_LURE_CAST_vInit(void);

// Navigation task.
void T_LURE_CAST_vSetupLurecastMenu(U32 u32Index);
BOOLEAN T_LURE_CAST_bMenuIsUp(void);
void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN bUp);

// Row actions.
void T_LURE_CAST_vClearResults(void);
void T_LURE_CAST_vExecSpeciesSearch(void);
void T_LURE_CAST_vExecAdvancedSearch(void);
void T_LURE_CAST_vClearCriteria(void);
// "Select Lake": the lake list that moves the chart cursor to a lake, which is the navigation
// task's (T_NAV_vSelectLQLakeListToCursorTo, handed down before any task starts by
// T_NAV_vRegisterHooks); unset, the row does nothing. Like the searches, it runs with the panel
// drawable.
void T_LURE_CAST_vSetSelectLakeHook(void (*pfnHook)(void));
void T_LURE_CAST_vSelectLake(void);

// View task: the layer's draw function.
void T_LURE_CAST_vDrawLurecastMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec = nullptr);
void T_LURE_CAST_vDrawOpenedTab(BITMAP* pBitmap);
void T_LURE_CAST_vDrawProgressBar(BITMAP* pBitmap, U32 u32Percentage, const char* const* pTitle);

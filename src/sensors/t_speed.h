#pragma once
// The speed task ("TSPD", mailbox 11): water speed from the paddle wheel once a second, the boat
// speed (GPS speed over ground while fresh, else water speed) and the trip log.

#include "graphics/g_types.h"
#include "runtime/h_database.h"
#include "runtime/types.h"

void T_SPEED_vMain(void);
// Two task entries with nothing to do: the first logs its thread and ends, the second ends.
void T_SOCKET_vMain(void);
void T_SOUND_vMain(void);

// Writes the defaults of the speed settings: at priority 2 when forced (factory reset), else 15.
void T_SPEED_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
// The "Triplog Reset" action. Runs in the menu task: it only asks the speed task, through "CTLR",
// so that a poll in progress cannot write the old totals back.
void T_SPEED_vResetTripLog(void);
// The data box of the trip log ("BTLX"), drawn by the data boxes in the view task.
void IBRF_vRenderTripLogInfoBox(BITMAP* pBitmap, const POINT* ppt, U32 eDirection, U32 nLang);

// The per-second and per-message steps of the task, for tests; run them in one thread only.
// The paddle-wheel reading and the milliseconds since the previous poll come from here.
struct SPEED_INPUT {
    BOOLEAN (*pfnGetSpeed)(float* pfSpeed);
    U32 (*pfnGetElapsed)(U32* pu32Ticks);
};
// Null restores the paddle wheel and the runtime clock.
void T_SPEED_vSetInput(const SPEED_INPUT* pInput);
void T_SPEED_vTimerTick(void);
void T_SPEED_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_SPEED_vHandleRunSystem(void);

#pragma once
// The live-mapping task (mailbox 73, "TACL"): follows the live-mapping settings, switches logging on
// and off, picks the save location, takes one sounding a second while logging, steps the live-map
// manager every 100 ms, shows its notices and plays the test track in simulation.
//
// The calls other tasks make (navigation: messages, ice-mode marks, the simulation origin; message
// box: the answers) only leave requests; the task takes them up on its own thread at once (they wake
// it) or at its next tick, so that the sounding store, the log files and the removal timer are only
// ever touched by the task.

#include "runtime/types.h"
#include "view/u_view.h"

enum ZQL_MESSAGES {
    NO_MESSAGE = 0,
    ZQL_CARD_LOCKED = 1,
    ZQL_CARD_REMOVED = 2,
    ZQL_OVERWRITE_CONFIRM = 3,
    ZQL_INTERNAL_LIMIT_REACHED = 4,
    ZQL_SAVE_LOCATION_CHANGE = 5,
};

struct MESSAGE_NEW_DATA;

void T_QUARVIS_LIVE_vMain(void);
// Hands down what lower folders ask of live mapping (the card task closes its log at shutdown). Main
// calls it before any task starts.
void T_QUARVIS_LIVE_vRegisterHooks(void);

// Any task.
void T_QUARVIS_LIVE_vAddMessage(ZQL_MESSAGES eMessage);
void T_QUARVIS_LIVE_vIceModeRecord(void);
BOOLEAN T_QUARVIS_LIVE_bIsIceModeRecording(void);
void T_QUARVIS_LIVE_vSetZQLSimulationPosition(double dLat, double dLon);
// View task: the draw function of layer 336.
void T_QUARVIS_LIVE_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Message-box answers.
void T_QUARVIS_LIVE_vPause(void);
void T_QUARVIS_LIVE_vDeleteFull(void);
void T_QUARVIS_LIVE_vDeleteCancel(void);
void T_QUARVIS_LIVE_vSaveNewLocation(void);
// The message on the layer (NO_MESSAGE when none).
ZQL_MESSAGES T_QUARVIS_LIVE_eMessage(void);

// The task's own steps, run by its loop; tools and tests call them on one task of their own.
void T_QUARVIS_LIVE_vInit(void);
void T_QUARVIS_LIVE_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
void T_QUARVIS_LIVE_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_QUARVIS_LIVE_vHandleTimer(void);
void T_QUARVIS_LIVE_vHandleSimDataTimer(void);
void T_QUARVIS_LIVE_vRemoveMessage(void);
void T_QUARVIS_LIVE_vSetZQLSimulationMode(BOOLEAN bSimulation);
// Carries out what other tasks asked for (the start of every tick does it too).
void T_QUARVIS_LIVE_vTakeUpRequests(void);

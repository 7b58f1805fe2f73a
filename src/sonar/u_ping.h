#pragma once
// The ping task's own view of the sonar state: plain process-wide variables, written by the ping
// task and read by it and the routines it calls. No locking: each is one word or byte, so a reader
// elsewhere sees either the old or the new value.

#include <netinet/in.h>

#include "runtime/system_state.h"
#include "runtime/types.h"
#include "view/u_view.h"

enum GMSG_ADDRESS_TYPE : U32 { GMSG_ADDRESS_NONE = 0, GMSG_ADDRESS_QUEUE = 1, GMSG_ADDRESS_SOCKET = 2 };

// A networked source's address; copied whole, never interpreted here.
struct GMSG_ADDRESS {
    GMSG_ADDRESS_TYPE MsgAddressType;
    union {
        U32 u32Queue;
        struct sockaddr_in sSocket;
    } uAddr;
};
static_assert(sizeof(GMSG_ADDRESS) == 20, "network message address is 20 bytes");

SYSTEM_STATE U_PING_eGetSystemState(void);
void U_PING_vSetSystemState(SYSTEM_STATE eState);
BOOLEAN U_PING_bGetPlayback(void);
void U_PING_vSetPlayback(BOOLEAN bPlayback);
BOOLEAN U_PING_bGetDeepWaterMode(void);
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWater);
U32 U_PING_u32GetDepthKnownCnt(void);
void U_PING_vSetDepthKnownCnt(U32 u32Count);
// Adds n, wrapping.
void U_PING_vIncrementDepthKnownCnt(U32 n);
float U_PING_fGetCurrentDepth(void);
void U_PING_vSetCurrentDepth(float fDepth);
// 1 until the ping task sets it.
U8 U_PING_beamGetBeamSelected(void);
void U_PING_vSetBeamSelected(U8 beam);
// NO_VIEW_PRIORITY until the ping task sets it.
LAYER_ID U_PING_layeridGetCurrentView(void);
void U_PING_vSetCurrentView(LAYER_ID view);

// Slots 0 to 3; the index is not checked.
void U_PING_vGetServerAddress(GMSG_ADDRESS* pAddress, U32 index);
void U_PING_vSetServerAddress(const GMSG_ADDRESS* pAddress, U32 index);
void U_PING_vInitServerAddress(void);
S32 U_PING_s32GetServerMonitorHandle(U32 index);
void U_PING_vSetServerMonitorHandle(S32 handle, U32 index);
// The first slot 0 to 3 holding the handle, -1 when none does.
S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 handle);

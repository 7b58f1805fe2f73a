/*
 * Keeps process-wide sonar state behind getters and setters. The single values are atomics, so
 * each read or write is whole, but two getters called in a row may see values from different
 * moments. The server addresses and the monitor handles are plain arrays of four slots with no
 * synchronisation of their own. A handle leads back to its slot by a linear search.
 */
#include "sonar/u_ping.h"

#include <string.h>

#include <atomic>

namespace {
constexpr U32 kServers = 4;

std::atomic<SYSTEM_STATE> s_eSystemState{(SYSTEM_STATE)0};  // none seen yet
std::atomic<BOOLEAN> s_bPlayback{0};
std::atomic<BOOLEAN> s_bDeepWaterMode{0};
std::atomic<U32> s_u32DepthKnownCnt{0};
std::atomic<float> s_fCurrentDepth{0};
std::atomic<U8> s_BeamSelected{1};
std::atomic<LAYER_ID> s_CurrentView{NO_VIEW_PRIORITY};
GMSG_ADDRESS ServerAddress[kServers];
S32 s_s32ServerMonitorHandle[kServers];
}  // namespace

SYSTEM_STATE U_PING_eGetSystemState(void) {
    return s_eSystemState;
}
void U_PING_vSetSystemState(SYSTEM_STATE eState) {
    s_eSystemState = eState;
}
BOOLEAN U_PING_bGetPlayback(void) {
    return s_bPlayback;
}
void U_PING_vSetPlayback(BOOLEAN bPlayback) {
    s_bPlayback = bPlayback;
}
BOOLEAN U_PING_bGetDeepWaterMode(void) {
    return s_bDeepWaterMode;
}
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWater) {
    s_bDeepWaterMode = bDeepWater;
}
U32 U_PING_u32GetDepthKnownCnt(void) {
    return s_u32DepthKnownCnt;
}
void U_PING_vSetDepthKnownCnt(U32 u32Count) {
    s_u32DepthKnownCnt = u32Count;
}
void U_PING_vIncrementDepthKnownCnt(U32 n) {
    // One atomic read-modify-write, so increments from two threads both count; a get followed by a
    // set could lose one.
    s_u32DepthKnownCnt += n;
}
float U_PING_fGetCurrentDepth(void) {
    return s_fCurrentDepth;
}
void U_PING_vSetCurrentDepth(float fDepth) {
    s_fCurrentDepth = fDepth;
}
U8 U_PING_beamGetBeamSelected(void) {
    return s_BeamSelected;
}
void U_PING_vSetBeamSelected(U8 beam) {
    s_BeamSelected = beam;
}
LAYER_ID U_PING_layeridGetCurrentView(void) {
    return s_CurrentView;
}
void U_PING_vSetCurrentView(LAYER_ID view) {
    s_CurrentView = view;
}

void U_PING_vGetServerAddress(GMSG_ADDRESS* pAddress, U32 index) {
    memcpy(pAddress, &ServerAddress[index], sizeof *pAddress);
}
void U_PING_vSetServerAddress(const GMSG_ADDRESS* pAddress, U32 index) {
    memcpy(&ServerAddress[index], pAddress, sizeof *pAddress);
}
void U_PING_vInitServerAddress(void) {
    // Zero bytes give every slot the type GMSG_ADDRESS_NONE, which is 0; the monitor handles keep
    // their values.
    memset(ServerAddress, 0, sizeof ServerAddress);
}
S32 U_PING_s32GetServerMonitorHandle(U32 index) {
    return s_s32ServerMonitorHandle[index];
}
void U_PING_vSetServerMonitorHandle(S32 handle, U32 index) {
    s_s32ServerMonitorHandle[index] = handle;
}

S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 handle) {
    // Static storage starts as zero, so a slot that was never set matches handle 0.
    for (U32 i = 0; i < kServers; i++)
        if (s_s32ServerMonitorHandle[i] == handle) return (S32)i;
    return -1;
}

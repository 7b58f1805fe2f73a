/*
 * Forwards each serial request to a function installed at run time, passing arguments and results
 * through unchanged. U_SERIAL_vSetHooks fills one hook per member of the table, and each call
 * below uses its own hook.
 */
#include "storage/u_serial.h"

#include "runtime/u_hook.h"

namespace {

// Each signature has to match the member of the same name in U_SERIAL_HOOKS and the call that uses
// it.
U_HOOK<BOOLEAN(U8, U8, SEMA)> s_RegisterForChannel;
U_HOOK<BOOLEAN(U8, U8, SEMA)> s_RegisterForChannelToldWhileHeld;
U_HOOK<BOOLEAN(U8, BOOLEAN)> s_ReleaseChannel;
U_HOOK<BOOLEAN(U8)> s_ReleaseChannelKeepRate;
U_HOOK<BOOLEAN(U8, const U8*, S32)> s_TransmitData;
U_HOOK<TASK(U8)> s_ChannelOwner;
U_HOOK<void(U8, BOOLEAN)> s_SetBinary;

}  // namespace

// Replaces the whole set: a null table clears all hooks, and a null member clears its own. The
// table is not kept, so it may be a local. The hooks are set one by one without a lock, hence
// before tasks use them.
void U_SERIAL_vSetHooks(const U_SERIAL_HOOKS* pHooks) {
    s_RegisterForChannel.vSet(pHooks ? pHooks->pfnRegisterForChannel : nullptr);
    s_RegisterForChannelToldWhileHeld.vSet(pHooks ? pHooks->pfnRegisterForChannelToldWhileHeld : nullptr);
    s_ReleaseChannel.vSet(pHooks ? pHooks->pfnReleaseChannel : nullptr);
    s_ReleaseChannelKeepRate.vSet(pHooks ? pHooks->pfnReleaseChannelKeepRate : nullptr);
    s_TransmitData.vSet(pHooks ? pHooks->pfnTransmitData : nullptr);
    s_ChannelOwner.vSet(pHooks ? pHooks->pfnChannelOwner : nullptr);
    s_SetBinary.vSet(pHooks ? pHooks->pfnSetBinary : nullptr);
}

BOOLEAN U_SERIAL_bRegisterForChannel(U8 u8Port, U8 u8MatchChar, SEMA semaphore) {
    return s_RegisterForChannel(u8Port, u8MatchChar, semaphore);
}

BOOLEAN U_SERIAL_bRegisterForChannelToldWhileHeld(U8 u8Port, U8 u8MatchChar, SEMA semaphore) {
    return s_RegisterForChannelToldWhileHeld(u8Port, u8MatchChar, semaphore);
}

BOOLEAN U_SERIAL_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800) {
    return s_ReleaseChannel(u8Port, bForce4800);
}

BOOLEAN U_SERIAL_bReleaseChannelKeepRate(U8 u8Port) {
    return s_ReleaseChannelKeepRate(u8Port);
}

BOOLEAN U_SERIAL_bTransmitData(U8 u8Port, const U8* pu8Data, S32 s32Size) {
    return s_TransmitData(u8Port, pu8Data, s32Size);
}

TASK U_SERIAL_taskChannelOwner(U8 u8Port) {
    return s_ChannelOwner(u8Port);
}

void U_SERIAL_vSetBinary(U8 u8Port, BOOLEAN bBinary) {
    s_SetBinary(u8Port, bBinary);
}

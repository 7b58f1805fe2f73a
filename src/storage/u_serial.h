#pragma once
// The serial port requests and port state that the PC link, its XMODEM transfers and the factory test
// take from the UART task (sensors/u_uart.h, sensors/t_uart.h), which lies above the storage folder:
// U_UART_vRegisterHooks hands them down before any task starts. Unset, no request is sent (FALSE),
// no port has an owner (0) and a port's binary mode stays as it is.

#include "runtime/types.h"

struct U_SERIAL_HOOKS {
    BOOLEAN (*pfnRegisterForChannel)(U8 u8Port, U8 u8MatchChar, SEMA semaphore);
    BOOLEAN (*pfnRegisterForChannelToldWhileHeld)(U8 u8Port, U8 u8MatchChar, SEMA semaphore);
    BOOLEAN (*pfnReleaseChannel)(U8 u8Port, BOOLEAN bForce4800);
    BOOLEAN (*pfnReleaseChannelKeepRate)(U8 u8Port);
    BOOLEAN (*pfnTransmitData)(U8 u8Port, const U8* pu8Data, S32 s32Size);
    TASK (*pfnChannelOwner)(U8 u8Port);
    void (*pfnSetBinary)(U8 u8Port, BOOLEAN bBinary);
};
void U_SERIAL_vSetHooks(const U_SERIAL_HOOKS* pHooks);

// Calls through the hooks, as the UART task's functions of the same names; any task.
BOOLEAN U_SERIAL_bRegisterForChannel(U8 u8Port, U8 u8MatchChar, SEMA semaphore);
BOOLEAN U_SERIAL_bRegisterForChannelToldWhileHeld(U8 u8Port, U8 u8MatchChar, SEMA semaphore);
BOOLEAN U_SERIAL_bReleaseChannel(U8 u8Port, BOOLEAN bForce4800);
BOOLEAN U_SERIAL_bReleaseChannelKeepRate(U8 u8Port);
BOOLEAN U_SERIAL_bTransmitData(U8 u8Port, const U8* pu8Data, S32 s32Size);
TASK U_SERIAL_taskChannelOwner(U8 u8Port);
void U_SERIAL_vSetBinary(U8 u8Port, BOOLEAN bBinary);

#pragma once
// Any task's requests to the UART task ("TURT") for the serial ports 0 to 2. Each returns true when
// the request was sent (or the bytes queued); false for a port above 2, and the message calls also
// when "TURT" is absent or invalid. Requests are sent at priority 3 without acknowledgement.

#include "runtime/types.h"
#include "runtime/uart_message.h"

BOOLEAN U_UART_bAllocateChannel(U8 port);
// The UART task signals the semaphore when the match character arrives.
BOOLEAN U_UART_bRegisterForChannel(U8 port, U8 matchChar, SEMA semaphore);
// The same, and the semaphore is signalled too when the match character comes at the start of a
// line while another task holds the port, which keeps the port and the character: the registrant
// can answer the far end that it cannot take the port now (T_UART_taskChannelOwner: who holds it).
BOOLEAN U_UART_bRegisterForChannelToldWhileHeld(U8 port, U8 matchChar, SEMA semaphore);
BOOLEAN U_UART_bReleaseChannel(U8 port, BOOLEAN bForce4800);
// Gives the port back at the rate it has: for an owner that never changed it and talked to nobody.
BOOLEAN U_UART_bReleaseChannelKeepRate(U8 port);
BOOLEAN U_UART_bChangeBaudRate(U8 port, U32 rate);
// Queues the bytes for the port. While the queue is full it waits for the UART task to hand it to
// the driver, which never blocks (the UART task itself moves bytes out to the port instead). True
// also for size 0 or less.
BOOLEAN U_UART_bTransmitData(U8 port, const U8* data, S32 size);

// Hands the requests above and the port state of sensors/t_uart.h down to the storage folder's serial
// users (storage/u_serial.h: the PC link, XMODEM, the factory test). Main calls it before any task
// starts.
void U_UART_vRegisterHooks(void);

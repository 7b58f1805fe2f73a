#pragma once
// The UART task ("TURT", mailbox M_COM1A): sole user of the serial driver for channels 0 to 2. It
// fills each channel's receive queue (16-bit elements: byte low, driver status high), drains its
// transmit queue (bytes) and decides which task owns a channel (see sensors/u_uart.h).

#include "runtime/types.h"

// Task entry; never returns.
void T_UART_vMain(void);
// Moves the channel's queued bytes into the driver; after shutdown only purges both queues. Runs
// on the UART task, or on a task whose transmit request finds the queue full inside the UART task.
void T_UART_vHandleTransmit(U8 u8Port);
// Fine-timer callback of a half-duplex channel: back to receiving once everything has gone out.
void T_UART_vHandleLineTurnAround(U8 u8Port);
// While set, the channel's received bytes are queued as they come, without waiting for a line
// end, and the driver hands on every read (binary transfers); bytes held so far, here or in the
// driver, are queued at once.
void T_UART_vSetBinary(U8 u8Port, BOOLEAN bBinary);
// The channel's transmit (flag set) or receive queue; -1 for a channel above 2.
S32 T_UART_nGetQueue(U8 u8Channel, BOOLEAN bTxNotRx);
// True when a task owns the channel; false for a channel above 2.
BOOLEAN T_UART_bChannelIsOwned(U8 u8Channel);
// The task that owns the channel; 0 for none and for a channel above 2.
TASK T_UART_taskChannelOwner(U8 u8Channel);

// For tests: the receive step on bytes given here instead of the driver's. Takes as many as there
// is room to hold (the number taken; 0 for a channel above 2) and queues whole lines as the task
// does.
U32 T_UART_u32ReceiveBytes(U8 u8Port, const U8* pu8Bytes, U32 u32Count);
// For tests: the channel as after its start-up discard and first line end, owned by owner (0 none),
// nothing held or queued.
void T_UART_vSetUpChannelForTest(U8 u8Port, TASK owner);

#pragma once
// Stand-in until the UART task is built: its port queues, which other modules use.

#include "runtime/types.h"

// The port's transmit queue (transmit true) or receive queue; -1 for a port other than 0 to 2.
S32 T_UART_nGetQueue(U8 port, BOOLEAN transmit);
// Moves every queued byte of the port's transmit queue out to the port.
void T_UART_vHandleTransmit(U8 port);

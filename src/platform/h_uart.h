#pragma once
// Opening, configuring and switching the serial ports, for the UART task.

#include "platform/dd_uart.h"
#include "runtime/types.h"

enum UART_MODE : U32 {
    UART_OFF = 1,
    UART_HALF_DUPLEX_RECEIVE = 2,
    UART_HALF_DUPLEX_TRANSMIT = 3,
    UART_FULL_DUPLEX = 4,
};

// Opens the port, sets the rate when not 0 and enables receiving with transmission off. Returns
// the time of one character in microseconds, 0 for a rate of 0 (or below 10).
U32 H_UART_u32Setup(U8 port, U32 baud, BOOLEAN bHalfDuplex);
void H_UART_vSetMode(U8 port, UART_MODE mode);
// A rate of 0 changes nothing and returns 0; otherwise the character time as above.
U32 H_UART_u32SetBaudRate(U8 port, U32 baud);
// Hands bytes to the driver, which never blocks (see platform/dd_uart.h).
void H_UART_vPutChar(U8 port, U8 byte);
void H_UART_vPutBytes(U8 port, const U8* pu8Bytes, U32 u32Count);
// The next received byte widened; 255 when nothing was received.
U16 H_UART_u16FetchRx(U8 port);
void H_UART_vShutdown(U8 port);

/*
 * Sets up and switches serial ports by passing the calls on to the DD_UART driver, and works out
 * how long one character takes at a given rate. It keeps no state of its own, and H_UART_u32Setup
 * opens a port before the other calls use it.
 */
#include "platform/h_uart.h"

namespace {
// 9600 baud is 960 characters a second, so 1000000 / 960 gives 1041 microseconds, rounded down.
U32 characterTime(U32 baud) {
    // Ten bits a character; a rate below 10 has no sensible character time.
    return baud / 10 ? 1000000 / (baud / 10) : 0;
}
}  // namespace

U32 H_UART_u32Setup(U8 port, U32 baud, BOOLEAN) {
    DD_UART_vInit(port);
    if (baud != 0) DD_UART_vChangeBaudRate(port, baud);
    DD_UART_vTxRxEnable(port, FALSE, TRUE);
    return characterTime(baud);
}

void H_UART_vSetMode(U8 port, UART_MODE mode) {
    // The driver's two flags are transmit, then receive; an unknown mode leaves the port as it
    // was.
    switch (mode) {
        case UART_OFF:
            DD_UART_vTxRxEnable(port, FALSE, FALSE);
            break;
        case UART_HALF_DUPLEX_RECEIVE:
            DD_UART_vTxRxEnable(port, FALSE, TRUE);
            break;
        case UART_HALF_DUPLEX_TRANSMIT:
            DD_UART_vTxRxEnable(port, TRUE, FALSE);
            break;
        case UART_FULL_DUPLEX:
            DD_UART_vTxRxEnable(port, TRUE, TRUE);
            break;
        default:
            break;
    }
}

U32 H_UART_u32SetBaudRate(U8 port, U32 baud) {
    if (baud == 0) return 0;
    DD_UART_vChangeBaudRate(port, baud);
    return characterTime(baud);
}

void H_UART_vPutChar(U8 port, U8 byte) {
    while (!DD_UART_bTxBufferEmpty()) {
    }
    DD_UART_vSendByte(port, byte);
}

void H_UART_vPutBytes(U8 port, const U8* pu8Bytes, U32 u32Count) {
    DD_UART_vSend(port, pu8Bytes, u32Count);
}

U16 H_UART_u16FetchRx(U8 port) {
    return DD_UART_u8Getch(port);
}

void H_UART_vShutdown(U8 port) {
    DD_UART_vKill(port);
}

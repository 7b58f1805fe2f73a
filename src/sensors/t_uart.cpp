// Stand-in for the queue services of the UART task until that task is built: the queues are the
// runtime's fixed ones, and the port is written in full duplex.
#include "sensors/t_uart.h"

#include "platform/h_uart.h"
#include "runtime/l_queue.h"

S32 T_UART_nGetQueue(U8 port, BOOLEAN transmit) {
    static const QUEUE kQueues[3][2] = {{Q_RECEIVE_UART0, Q_TRANSMIT_UART0},
                                        {Q_RECEIVE_UART1, Q_TRANSMIT_UART1},
                                        {Q_RECEIVE_UART2, Q_TRANSMIT_UART2}};
    return port < 3 ? kQueues[port][transmit ? 1 : 0] : -1;
}

void T_UART_vHandleTransmit(U8 port) {
    const S32 queue = T_UART_nGetQueue(port, TRUE);
    if (queue < 0) return;
    U8 byte;
    while (L_QUEUE_Get(queue, &byte) == 0) H_UART_vPutChar(port, byte);
}

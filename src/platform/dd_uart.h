#pragma once
// The serial ports 0 to 2: one reader thread, one receive ring and one transmit queue per port.
// The reader sleeps until the device has bytes and reads all that fit at once. While bytes keep
// coming in small pieces it reads again only after DD_UART_GATHER_MS, so that a burst of
// sentences costs a few wake-ups instead of one a piece; the device holds them meanwhile. When what
// it read ends a line or is not text (binary frames), or fills half the ring, it calls the port's
// receive handler on its own thread, or signals the port's receive semaphore when there is none:
// a partial line of text wakes nobody. Once the ring is more than half full it stops reading, and
// the device holds the rest, until the consumer has taken the ring down to half: input that pours
// in is read in pieces of half a ring, a wake-up each. Every call ignores a port above 2 and gives
// its neutral result.
//
// Sending never blocks: the device is written without waiting, and what it does not take now is
// kept in the port's transmit queue, which the reader writes out as the device takes it. When
// that queue is full too (a peer that does not read), further bytes are dropped and counted, as
// bytes sent on a wire nobody listens to would be lost; the first drop of an opening is logged.
//
// On a PC with TESSIX_ROOT set, a port whose device path is absent gets a pseudo-terminal instead:
// its other end is linked at the path (under TESSIX_ROOT) and logged, so that a GPS replay or a
// receiver can be attached there. A path that exists is used as it is, except a link an earlier
// run left behind: one whose target is gone, or that points at a pseudo-terminal newer than the
// link. That one is replaced, logged.

#include "runtime/types.h"

constexpr U8 DD_UART_PORTS = 3;
// Bytes a port's receive ring holds: one second at 38400 baud, so that the UART task takes a
// receiver's burst in one piece; a full ring holds back one byte less than this.
constexpr U32 DD_UART_RING_SIZE = 4096;
// Bytes a port keeps of its output that the device has not taken: one second at 38400 baud.
constexpr U32 DD_UART_TX_QUEUE_SIZE = 4096;
// Longest wait between reads while bytes trickle in, milliseconds.
constexpr U32 DD_UART_GATHER_MS = 100;

// Takes received bytes (DD_UART_u32Receive) on the reader's thread; it must not close the port.
typedef void (*DD_UART_RECEIVE_FN)(U8 port);
// Set or cleared (none) at any time; it stays through closing and opening the port.
void DD_UART_vSetReceiveHandler(U8 port, DD_UART_RECEIVE_FN fn);

// While set, everything read is handed on at once, a partial line of text too, and the reader
// reads again without gathering (binary transfers, whose peers wait for each answer); it stays
// through closing and opening the port.
void DD_UART_vSetImmediate(U8 port, BOOLEAN bImmediate);

// Opens the port raw (8N1) when not open and starts its reader thread when none runs. The two
// further arguments have no effect.
void DD_UART_vInit(U8 port, U32 u32Unused1 = 0, U32 u32Unused2 = 0);
// The next received byte; 255 when none is there (test DD_UART_bRxCharAvail first, 0xFF is data).
U8 DD_UART_u8Getch(U8 port);
BOOLEAN DD_UART_bRxCharAvail(U8 port);
// Takes up to u32Max received bytes in order into pu8Bytes; the number taken, 0 when none are
// there or the port is closed. Never blocks.
U32 DD_UART_u32Receive(U8 port, U8* pu8Bytes, U32 u32Max);
// Sent only while the port is open and transmission is enabled; dropped otherwise. Never blocks
// (see above).
void DD_UART_vSendByte(U8 port, U8 byte);
void DD_UART_vSend(U8 port, const U8* pu8Bytes, U32 u32Count);
// Bytes sent and not gone out yet: the port's transmit queue and the kernel's output queue; 0 for
// a closed port.
U32 DD_UART_u32FetchTxCount(U8 port);
// Bytes dropped because the transmit queue was full, since the port was opened.
U32 DD_UART_u32FetchTxDropped(U8 port);
BOOLEAN DD_UART_bTxComplete(U8 port);
BOOLEAN DD_UART_bIsTxShifterEmpty(U8 port);
BOOLEAN DD_UART_bTxBufferEmpty(void);
U8 DD_UART_u8GetRxStatus(void);
U32 DD_UART_u32ReadReceiveError(void);
BOOLEAN DD_UART_bIsRxIntEnabled(void);
// Transmission on or off; the receiver flag of the line when the port is open.
void DD_UART_vTxRxEnable(U8 port, BOOLEAN bTxEnable, BOOLEAN bRxEnable);
// One of 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200; other rates change nothing.
void DD_UART_vChangeBaudRate(U8 port, U32 rate);
// Stops the reader thread, closes the device and removes a stand-in link. Returns once the
// reader has ended, so the port can be opened again at once.
void DD_UART_vKill(U8 port);

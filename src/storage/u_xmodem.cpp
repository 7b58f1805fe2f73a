#include "storage/u_xmodem.h"

#include "base/u_crc16.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "storage/u_serial.h"

namespace {

enum XMODEM_STAT {
    XMODEM_ABORT = 1,
    XMODEM_RETRY = 2,
    XMODEM_TIMEOUT = 3,
    XMODEM_STX = 4,
    XMODEM_SOH = 5,
    XMODEM_EOT = 6,
    XMODEM_CRC_ERROR = 7,
    XMODEM_OVERFLOW = 8,
    XMODEM_OK = 9,
    // A block received again because the sender missed our ACK.
    XMODEM_REPEAT = 10,
    // A line of text where the answer to EOT belongs: the receiver has ended.
    XMODEM_TEXT = 11,
};

struct QUEUE_PAIR {
    QUEUE transmit;
    QUEUE receive;
};
const QUEUE_PAIR s_queues[3] = {{Q_TRANSMIT_UART0, Q_RECEIVE_UART0},
                                {Q_TRANSMIT_UART1, Q_RECEIVE_UART1},
                                {Q_TRANSMIT_UART2, Q_RECEIVE_UART2}};

constexpr S32 kBigBlock = 1024;
constexpr S32 kSmallBlock = 128;
constexpr int kAttempts = 10;
constexpr int kRetries = 10;
constexpr TICKS kRetryPause = 100;
// The line counts as clear once it has been silent this long.
constexpr TICKS kQuiet = 1000;
// A received element is CAN only without any status bits.
constexpr U16 kCanElement = XMODEM_CAN_BYTE;
constexpr U16 kNoElement = 0xFFFF;

U8 s_u8Port;
U8* s_pu8Buffer;
S32 s_s32BytesRemainingInBuffer;
TRANSMIT_BLOCK_FUNCTION* s_pfnTransmitBlock;
RECEIVE_BLOCK_FUNCTION* s_pfnReceiveBlock;
void* s_pParam;
// The sender's check: CRC-16 (the receiver asked with "C") or the 8-bit sum (it asked with NAK).
bool s_bCrc;
// What came instead of the answer to EOT. A receiver's acknowledgement of the end can be lost (a
// program that flushes its terminal as it exits loses it on a pseudo-terminal) and its peer then
// talks its own protocol again; kept for the caller when a line end shows that it does.
constexpr U32 kAfterEndSize = 256;
U16 s_au16AfterEnd[kAfterEndSize];
U32 s_u32AfterEnd;

// Keeps an element that came after EOT; true at a line end, which no XMODEM receiver sends.
bool bKeepAfterEnd(U16 e) {
    if (s_u32AfterEnd < kAfterEndSize) s_au16AfterEnd[s_u32AfterEnd++] = e;
    return e == '\r' || e == '\n';
}

XMODEM_STAT U_XMODEM_eTransmitCharacter(U8 u8Byte) {
    return L_QUEUE_PutWaitTicks(s_queues[s_u8Port].transmit, &u8Byte, XMODEM_CHAR_TIMEOUT) == lsSUCCESS
               ? XMODEM_OK
               : XMODEM_TIMEOUT;
}

// The next received element within the time-out, or kNoElement.
U16 U_XMODEM_eReceiveCharacter(TICKS timeout) {
    U16 element = 0;
    if (L_QUEUE_Get(s_queues[s_u8Port].receive, &element) == lsSUCCESS) return element;
    if (L_QUEUE_GetWaitTicks(s_queues[s_u8Port].receive, &element, timeout) == lsSUCCESS) return element;
    return kNoElement;
}

// Empties the receive queue; XMODEM_ABORT when a CAN was among the bytes. After EOT (bAfterEnd)
// the bytes are kept, and a line end among them gives XMODEM_TEXT.
XMODEM_STAT U_XMODEM_eFlushRX(bool bAfterEnd = false) {
    XMODEM_STAT stat = XMODEM_OK;
    U16 element = 0;
    while (L_QUEUE_Get(s_queues[s_u8Port].receive, &element) == lsSUCCESS) {
        if (element == kCanElement)
            stat = XMODEM_ABORT;
        else if (bAfterEnd && bKeepAfterEnd(element) && stat == XMODEM_OK)
            stat = XMODEM_TEXT;
    }
    return stat;
}

// Waits until the line has been quiet for a second (at most the gap time-out), dropping what comes:
// the rest of a block that went wrong, so that the answer to it is not taken for part of the next.
void U_XMODEM_vPurge() {
    const U32 start = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
    while (U_XMODEM_eReceiveCharacter(kQuiet) != kNoElement)
        if (H_TICK_u32ElapsedTime(start, H_TICK_u32ReadFreeRunningTimerInSystemTicks()) >= XMODEM_GAP_TIMEOUT)
            break;
}

// The answer to a block or to EOT within the gap time-out: ACK gives XMODEM_OK, NAK XMODEM_RETRY
// at once, CAN XMODEM_ABORT, silence XMODEM_TIMEOUT; other bytes are line noise and passed over,
// except after EOT (bAfterEnd), where they are kept and a line end gives XMODEM_TEXT.
XMODEM_STAT U_XMODEM_eFetchAndCompareCharacter(bool bAfterEnd = false) {
    const U32 start = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
    for (;;) {
        const U32 spent = H_TICK_u32ElapsedTime(start, H_TICK_u32ReadFreeRunningTimerInSystemTicks());
        if (spent >= XMODEM_GAP_TIMEOUT) return XMODEM_TIMEOUT;
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_GAP_TIMEOUT - spent);
        if (e == XMODEM_ACK_BYTE) return XMODEM_OK;
        if (e == XMODEM_NAK_BYTE) return XMODEM_RETRY;
        if (e == kCanElement) return XMODEM_ABORT;
        if (e == kNoElement) return XMODEM_TIMEOUT;
        if (bAfterEnd && bKeepAfterEnd(e)) return XMODEM_TEXT;
    }
}

BOOLEAN U_XMODEM_bTxHeader(U8 u8Start, U8 u8Block) {
    return U_XMODEM_eTransmitCharacter(u8Start) == XMODEM_OK &&
           U_XMODEM_eTransmitCharacter(u8Block) == XMODEM_OK &&
           U_XMODEM_eTransmitCharacter((U8)(255 - u8Block)) == XMODEM_OK;
}

// One block of the mode's size (1024 bytes with CRC, 128 with the sum), padded with 0x1A, until
// the receiver acknowledges it: again at once after a NAK, again after the gap time-out without an
// answer, at most ten times.
XMODEM_STAT U_XMODEM_eTransmitBlock(U8 u8Block, const U8* pu8Data, S32 s32Count) {
    const S32 size = s_bCrc ? kBigBlock : kSmallBlock;
    if (s32Count > size) s32Count = size;
    if (s32Count < 0) s32Count = 0;
    for (int attempt = 0; attempt < kAttempts; attempt++) {
        if (attempt > 0) L_CLOCK_Sleep(kRetryPause);
        if (U_XMODEM_eFlushRX() == XMODEM_ABORT) return XMODEM_ABORT;
        if (!U_XMODEM_bTxHeader(s_bCrc ? XMODEM_STX_BYTE : XMODEM_SOH_BYTE, u8Block)) continue;
        U16 crc = 0;
        U8 sum = 0;
        bool sent = true;
        for (S32 i = 0; i < size && sent; i++) {
            const U8 byte = i < s32Count ? pu8Data[i] : (U8)XMODEM_PAD_BYTE;
            crc = U_CRC16_u16CrcByte(byte, crc);
            sum = (U8)(sum + byte);
            sent = U_XMODEM_eTransmitCharacter(byte) == XMODEM_OK;
        }
        if (!sent) continue;
        if (s_bCrc) {
            crc = U_CRC16_u16CrcByte(0, U_CRC16_u16CrcByte(0, crc));
            if (U_XMODEM_eTransmitCharacter((U8)(crc >> 8)) != XMODEM_OK ||
                U_XMODEM_eTransmitCharacter((U8)crc) != XMODEM_OK)
                continue;
        } else if (U_XMODEM_eTransmitCharacter(sum) != XMODEM_OK) {
            continue;
        }
        const XMODEM_STAT answer = U_XMODEM_eFetchAndCompareCharacter();
        if (answer == XMODEM_OK || answer == XMODEM_ABORT) return answer;
    }
    // The receiver is told that the transfer ends here rather than left waiting.
    U_XMODEM_vAbortReceive();
    return XMODEM_ABORT;
}

// EOT until the receiver acknowledges it: again after a NAK (receivers ask for it twice) or the gap
// time-out, at most ten times. A line of text instead ends the wait at once: the receiver has
// ended, and what its peer says now is not lost to the wait.
XMODEM_STAT U_XMODEM_eAwaitEnd() {
    for (int attempt = 0; attempt < kAttempts; attempt++) {
        // Before the first EOT the queue holds what is left of the last block's answers.
        const XMODEM_STAT flushed = U_XMODEM_eFlushRX(attempt > 0);
        if (flushed != XMODEM_OK) return flushed;
        if (U_XMODEM_eTransmitCharacter(XMODEM_EOT_BYTE) != XMODEM_OK) return XMODEM_ABORT;
        const XMODEM_STAT answer = U_XMODEM_eFetchAndCompareCharacter(true);
        if (answer == XMODEM_OK || answer == XMODEM_ABORT || answer == XMODEM_TEXT) return answer;
    }
    return XMODEM_ABORT;
}

XMODEM_STAT U_XMODEM_eCompleteTx() {
    const XMODEM_STAT stat = U_XMODEM_eAwaitEnd();
    // Without a line what came was line noise.
    if (stat != XMODEM_TEXT) s_u32AfterEnd = 0;
    return stat;
}

// Sends one chunk the caller gave (up to 1024 bytes) as the blocks of the mode; the next block
// number is in *pu8Block.
XMODEM_STAT U_XMODEM_eTransmitChunk(U8* pu8Block, const U8* pu8Data, S32 s32Count) {
    const S32 size = s_bCrc ? kBigBlock : kSmallBlock;
    if (s32Count > kBigBlock) s32Count = kBigBlock;
    S32 at = 0;
    do {
        const S32 n = s32Count - at < size ? (s32Count - at > 0 ? s32Count - at : 0) : size;
        const XMODEM_STAT stat = U_XMODEM_eTransmitBlock(*pu8Block, pu8Data + at, n);
        if (stat != XMODEM_OK) return stat;
        (*pu8Block)++;
        at += size;
    } while (at < s32Count);
    return XMODEM_OK;
}

XMODEM_STAT U_XMODEM_bTransmitFile() {
    // The receiver's request decides the mode; any other byte restarts the wait, and silence for
    // the whole start time fails. Two CANs end it.
    for (;;) {
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_START_TIMEOUT);
        if (e == kNoElement) return XMODEM_TIMEOUT;
        if (e == XMODEM_CRC_REQUEST || e == XMODEM_NAK_BYTE) {
            s_bCrc = e == XMODEM_CRC_REQUEST;
            break;
        }
        if (e != kCanElement) continue;
        // A lone CAN may be the rest of an earlier transfer's cancel: the request after it counts.
        const U16 next = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
        if (next == kCanElement) return XMODEM_ABORT;
        if (next == XMODEM_CRC_REQUEST || next == XMODEM_NAK_BYTE) {
            s_bCrc = next == XMODEM_CRC_REQUEST;
            break;
        }
    }
    U8 block = 1;
    for (;;) {
        S32 count;
        if (s_pfnTransmitBlock) {
            count = (S32)s_pfnTransmitBlock(s_pu8Buffer, s_pParam);
            if (count == 0) break;
        } else {
            count = s_s32BytesRemainingInBuffer;
        }
        const XMODEM_STAT stat = U_XMODEM_eTransmitChunk(&block, s_pu8Buffer, count);
        if (stat != XMODEM_OK) return stat;
        if (!s_pfnTransmitBlock) {
            s_pu8Buffer += count > 0 ? (count < kBigBlock ? count : kBigBlock) : 0;
            s_s32BytesRemainingInBuffer -= kBigBlock;
            if (s_s32BytesRemainingInBuffer <= 0) break;
        }
    }
    return U_XMODEM_eCompleteTx();
}

// The start phase: "C" until a block start or EOT comes, for at most the start time.
XMODEM_STAT U_XMODEM_eRxFirstChar(S32* ps32BlockSize) {
    const U32 start = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
    for (;;) {
        if (U_XMODEM_eTransmitCharacter(XMODEM_CRC_REQUEST) != XMODEM_OK) return XMODEM_ABORT;
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
        XMODEM_STAT found = XMODEM_RETRY;
        if (e == XMODEM_SOH_BYTE) {
            *ps32BlockSize = kSmallBlock;
            found = XMODEM_SOH;
        } else if (e == XMODEM_STX_BYTE) {
            *ps32BlockSize = kBigBlock;
            found = XMODEM_STX;
        } else if (e == XMODEM_EOT_BYTE) {
            return XMODEM_EOT;
        } else if (e == kCanElement) {
            if (U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT) == kCanElement) return XMODEM_ABORT;
        }
        const U32 elapsed = H_TICK_u32ElapsedTime(start, H_TICK_u32ReadFreeRunningTimerInSystemTicks());
        if (elapsed >= XMODEM_START_TIMEOUT) return XMODEM_TIMEOUT;
        if (found != XMODEM_RETRY) return found;
    }
}

// Reads the rest of a block whose start byte has come.
XMODEM_STAT U_XMODEM_eReceiveBlock(S32 s32BlockSize, U8 u8Expected) {
    if (s_s32BytesRemainingInBuffer < s32BlockSize) return XMODEM_OVERFLOW;
    const U16 number = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
    if (number == kNoElement) return XMODEM_TIMEOUT;
    const U16 complement = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
    if (complement == kNoElement) return XMODEM_TIMEOUT;
    U16 crc = 0;
    for (S32 i = 0; i < s32BlockSize; i++) {
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
        if (e == kNoElement) return XMODEM_TIMEOUT;
        s_pu8Buffer[i] = (U8)e;
        crc = U_CRC16_u16CrcByte((U8)e, crc);
    }
    crc = U_CRC16_u16CrcByte(0, U_CRC16_u16CrcByte(0, crc));
    const U16 high = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
    if (high == kNoElement) return XMODEM_TIMEOUT;
    const U16 low = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
    if (low == kNoElement) return XMODEM_TIMEOUT;
    if ((U8)complement != (U8)(255 - (U8)number)) return XMODEM_RETRY;
    if ((((U8)high << 8) | (U8)low) != crc) return XMODEM_CRC_ERROR;
    if ((U8)number == u8Expected) return XMODEM_OK;
    if ((U8)number == (U8)(u8Expected - 1)) return XMODEM_REPEAT;
    return XMODEM_RETRY;
}

// After the first EOT: NAK, and a second EOT confirms the end.
XMODEM_STAT U_XMODEM_vAckEot() {
    if (U_XMODEM_eTransmitCharacter(XMODEM_NAK_BYTE) != XMODEM_OK) return XMODEM_ABORT;
    for (int i = 0; i < kRetries; i++) {
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT);
        if (e == XMODEM_EOT_BYTE) {
            U_XMODEM_eTransmitCharacter(XMODEM_ACK_BYTE);
            return XMODEM_OK;
        }
        if (e == kCanElement) break;
    }
    U_XMODEM_vAbortReceive();
    return XMODEM_ABORT;
}

// Waits between blocks for the next block start for the gap time-out.
XMODEM_STAT U_XMODEM_eNextBlockStart(S32* ps32BlockSize) {
    const U32 start = H_TICK_u32ReadFreeRunningTimerInSystemTicks();
    for (;;) {
        const U32 spent = H_TICK_u32ElapsedTime(start, H_TICK_u32ReadFreeRunningTimerInSystemTicks());
        if (spent >= XMODEM_GAP_TIMEOUT) return XMODEM_TIMEOUT;
        const U16 e = U_XMODEM_eReceiveCharacter(XMODEM_GAP_TIMEOUT - spent);
        if (e == kNoElement) return XMODEM_TIMEOUT;
        if (e == XMODEM_SOH_BYTE) {
            *ps32BlockSize = kSmallBlock;
            return XMODEM_SOH;
        }
        if (e == XMODEM_STX_BYTE) {
            *ps32BlockSize = kBigBlock;
            return XMODEM_STX;
        }
        if (e == XMODEM_EOT_BYTE) return XMODEM_EOT;
        if (e == kCanElement && U_XMODEM_eReceiveCharacter(XMODEM_CHAR_TIMEOUT) == kCanElement)
            return XMODEM_ABORT;
    }
}

XMODEM_STAT U_XMODEM_bReceiveFile(S32 s32BlockSize, S32* ps32Count) {
    U8 expected = 1;
    int errors = 0;
    // A block start has come with the first character; afterwards each round waits for one.
    XMODEM_STAT next = XMODEM_STX;
    for (;;) {
        XMODEM_STAT stat = next;
        if (next == XMODEM_SOH || next == XMODEM_STX) {
            stat = U_XMODEM_eReceiveBlock(s32BlockSize, expected);
            if (stat == XMODEM_OVERFLOW) {
                U_XMODEM_vAbortReceive();
                return XMODEM_ABORT;
            }
        } else if (next == XMODEM_EOT) {
            return U_XMODEM_vAckEot();
        } else if (next != XMODEM_TIMEOUT) {
            return next;
        }
        if (stat == XMODEM_OK) {
            if (s_pfnReceiveBlock) {
                s_pfnReceiveBlock((U32)s32BlockSize, s_pu8Buffer, s_pParam);
                *ps32Count = s32BlockSize;
            } else {
                s_pu8Buffer += s32BlockSize;
                s_s32BytesRemainingInBuffer -= s32BlockSize;
                *ps32Count += s32BlockSize;
            }
            U_XMODEM_eTransmitCharacter(XMODEM_ACK_BYTE);
            errors = 0;
            expected++;
        } else if (stat == XMODEM_REPEAT) {
            // Our ACK was lost: acknowledge again and drop the copy.
            U_XMODEM_eTransmitCharacter(XMODEM_ACK_BYTE);
        } else {
            // A block that went wrong or did not come (a time-out in it or between blocks): the line
            // is let clear and the block asked for again, ten times; then the sender is told to stop.
            if (stat != XMODEM_TIMEOUT || next != XMODEM_TIMEOUT) U_XMODEM_vPurge();
            if (++errors > kRetries) {
                U_XMODEM_vAbortReceive();
                return XMODEM_ABORT;
            }
            U_XMODEM_eTransmitCharacter(XMODEM_NAK_BYTE);
        }
        next = U_XMODEM_eNextBlockStart(&s32BlockSize);
    }
}

}  // namespace

U32 U_XMODEM_u32TakeLineAfterEnd(U16* pu16Elements, U32 u32Max) {
    L_MUTEX_LockWait(RES_XMODEM);
    const U32 n = pu16Elements ? (s_u32AfterEnd < u32Max ? s_u32AfterEnd : u32Max) : 0;
    for (U32 i = 0; i < n; i++) pu16Elements[i] = s_au16AfterEnd[i];
    s_u32AfterEnd = 0;
    L_MUTEX_Unlock(RES_XMODEM);
    return n;
}

void U_XMODEM_vAbortReceive(void) {
    for (int i = 0; i < 8; i++) U_XMODEM_eTransmitCharacter(XMODEM_CAN_BYTE);
}

BOOLEAN U_XMODEM_bTransmit(U8 u8Port, U8* pcBuffer, S32 s32SizeOfBufferBytes,
                           TRANSMIT_BLOCK_FUNCTION* pfnBlock, void* pParam) {
    if (u8Port > 2 || !pcBuffer) return FALSE;
    L_MUTEX_LockWait(RES_XMODEM);
    s_u8Port = u8Port;
    s_pu8Buffer = pcBuffer;
    s_s32BytesRemainingInBuffer = s32SizeOfBufferBytes;
    s_pfnTransmitBlock = pfnBlock;
    s_pfnReceiveBlock = nullptr;
    s_pParam = pParam;
    s_u32AfterEnd = 0;
    U_SERIAL_vSetBinary(u8Port, TRUE);
    const XMODEM_STAT stat = U_XMODEM_bTransmitFile();
    U_SERIAL_vSetBinary(u8Port, FALSE);
    L_MUTEX_Unlock(RES_XMODEM);
    return stat == XMODEM_OK;
}

BOOLEAN U_XMODEM_bReceive(U8 u8Port, U8* pcBuffer, S32* ps32SizeOfBufferBytes,
                          RECEIVE_BLOCK_FUNCTION* pfnBlock, void* pParam) {
    if (u8Port > 2 || !pcBuffer || !ps32SizeOfBufferBytes) return FALSE;
    L_MUTEX_LockWait(RES_XMODEM);
    s_u8Port = u8Port;
    s_pu8Buffer = pcBuffer;
    s_s32BytesRemainingInBuffer = *ps32SizeOfBufferBytes;
    s_pfnTransmitBlock = nullptr;
    s_pfnReceiveBlock = pfnBlock;
    s_pParam = pParam;
    U_SERIAL_vSetBinary(u8Port, TRUE);
    S32 count = 0;
    S32 blockSize = kSmallBlock;
    XMODEM_STAT stat = U_XMODEM_eRxFirstChar(&blockSize);
    if (stat == XMODEM_SOH || stat == XMODEM_STX)
        stat = U_XMODEM_bReceiveFile(blockSize, &count);
    else if (stat == XMODEM_EOT)
        stat = U_XMODEM_vAckEot();
    U_SERIAL_vSetBinary(u8Port, FALSE);
    L_MUTEX_Unlock(RES_XMODEM);
    *ps32SizeOfBufferBytes = count;
    if (pfnBlock) pfnBlock(0, nullptr, pParam);
    return stat == XMODEM_OK;
}

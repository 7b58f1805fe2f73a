// Receive side of the NMEA ports: text sentences, u-blox and SiRF binary frames share one byte
// stream and are framed here, byte by byte.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "runtime/h_memory.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "sensors/t_nmea_internal.h"

namespace {

// Checksummed sentences and SiRF frames handled per call before the rest is left queued.
constexpr S32 kFrameLimit = 10;

U32 u32Le(const U8* p) {
    return p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16) | ((U32)p[3] << 24);
}
U32 u32Be(const U8* p) {
    return ((U32)p[0] << 24) | ((U32)p[1] << 16) | ((U32)p[2] << 8) | p[3];
}

int nHexValue(U8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An estimate out of range is written nowhere, so the key stays invalid rather than showing it.
void vWriteEPE(NMEA_PORT_INFO* pPort, double epe) {
    if (!(epe >= 0 && epe <= nmea::kMaxPositionError)) return;
    H_DATABASE_bUpdateEverythingFloat(FCC("IEPE"), (float)epe, pPort->GPSWritePriority, D_DISTANCE, nullptr,
                                      4);
    pPort->fPositionError = (float)epe;
}

S32 nGetLowPassFilterTimeConstant(double s2, double cAccDeg) {
    if (s2 < 0.01) return 32;
    if (s2 < 1) return 16;
    return cAccDeg <= 360 ? 1 : 8;
}

void vParseUbloxVELNED(NMEA_PORT_INFO* pPort, const U8* f) {
    const double vN = (S32)u32Le(f + 10) * 0.01;
    const double vE = (S32)u32Le(f + 14) * 0.01;
    const S32 cAcc = (S32)u32Le(f + 38);
    const double s2 = vE * vE + vN * vN;
    if (s2 > 0.0001) {
        double course = atan2(vE, vN) * 57.29577951308232;
        if (course < 0) course += 360;
        const S32 tc = nGetLowPassFilterTimeConstant(s2, cAcc * 1e-5);
        if (tc == 1) {
            pPort->fLastCOG = (float)course;
        } else {
            if (pPort->fLastCOG - course > 180) course += 360;
            if (pPort->fLastCOG - course < -180) course -= 360;
            double filtered = (course + pPort->fLastCOG * (double)(tc - 1)) / tc;
            if (filtered < 0) filtered += 360;
            if (filtered >= 360) filtered -= 360;
            pPort->fLastCOG = (float)filtered;
        }
    }
    float heading = pPort->fLastCOG;
    if (s2 < 0.0625) {
        float stored;
        BOOLEAN valid = FALSE;
        if (H_DATABASE_bFetchFloat(FCC("IHDG"), &stored, &valid) && valid) heading = stored;
    }
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), heading, pPort->eSourceID, D_HEADING, nullptr, 4);
}

void vParseUbloxEfuse(const U8* f, S32 length, char* out, size_t size) {
    out[0] = 0;
    size_t used = 0;
    for (S32 i = 0; i < length && used + 3 < size; i++)
        used += (size_t)snprintf(out + used, size - used, "%02x ", f[i]);
}

void vDecodeUbx(NMEA_PORT_INFO* pPort, const U8* f, S32 length) {
    const U32 payload = f[4] | ((U32)f[5] << 8);
    switch (f[3]) {
        case 0x02:
            if (payload < 24) break;
            vWriteEPE(pPort, u32Le(f + 26) * 0.001);
            pPort->bPositionDelivered = TRUE;
            break;
        case 0x12:
            if (pPort->bCalculateCOG && payload >= 36) {
                pPort->bReceivedVELNED = TRUE;
                vParseUbloxVELNED(pPort, f);
            }
            break;
        case 0x41:
            vParseUbloxEfuse(f, length, s_cEfuseOtpString, sizeof s_cEfuseOtpString);
            break;
        case 0x0D:
            vParseUbloxEfuse(f, length, s_cEfuseLlcString, sizeof s_cEfuseLlcString);
            break;
        default:
            break;
    }
    T_NMEA_vGPSDetected(pPort);
}

// Geodetic navigation data (message 41) carries the estimated horizontal position error in
// centimetres at payload byte 50, after the climb and heading rates at 46 and 48.
constexpr S32 kGeodeticEhpe = 4 + 50;

void vDecodeNavman(NMEA_PORT_INFO* pPort, const U8* f) {
    if (f[4] == 0x29)
        vWriteEPE(pPort, u32Be(f + kGeodeticEhpe) * 0.01);
    else
        T_NMEA_vNavmanSwitchToNMEA(pPort);
    T_NMEA_vGPSDetected(pPort);
}

void vStore(RX_PARSE_INFO* r, U8 byte) {
    r->sSentence[r->nCharCount++] = byte;
}

void vUbxSum(RX_PARSE_INFO* r, U8 byte) {
    r->cRunningChecksumA = (U8)(r->cRunningChecksumA + byte);
    r->cRunningChecksumB = (U8)(r->cRunningChecksumB + r->cRunningChecksumA);
}

bool bSimulating() {
    return s_u32SystemState == STATE_SIMULATION;
}

// The start of a frame, from WAITING_DOLLAR.
void vStartFrame(RX_PARSE_INFO* r, U8 byte) {
    if (byte == '$' || byte == '!') {
        r->cRunningChecksum = 0;
        r->nCharCount = 0;
        r->eReceiveState = WAITING_STAR;
    } else if (byte == 0xB5) {
        r->nCharCount = 0;
        vStore(r, byte);
        r->cRunningChecksumA = r->cRunningChecksumB = 0;
        r->eReceiveState = WAITING_SCHAR2;
    } else if (byte == 0xA0) {
        r->nCharCount = 0;
        vStore(r, byte);
        r->u16Length = 0;
        r->u16RunningChecksum = r->u16GivenChecksum = 0;
        r->eReceiveState = WAITING_NM_SCHAR2;
    }
}

void vDeliverText(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* r, bool checked) {
    if (r->nCharCount >= NMEA_SENTENCE_SIZE) return;  // no room left for the terminator
    r->sSentence[r->nCharCount] = 0;
    // Simulation keeps the port looking alive without publishing; point of sale parses only
    // checked sentences.
    if (bSimulating() || (!checked && s_u32SystemState == STATE_POINT_OF_SALE)) {
        pPort->bSentenceReceived = TRUE;
        return;
    }
    T_NMEA_vParseSentence(reinterpret_cast<char*>(r->sSentence), pPort);
}

// Counts a frame; false when the call has had its share.
bool bCountFrame(nmea::RxCall& call) {
    if (call.nFrames > kFrameLimit) return false;
    call.nFrames++;
    return true;
}

}  // namespace

bool nmea::bReceiveElement(RxCall& call, U16 u16Element) {
    NMEA_PORT_INFO* pPort = call.pPort;
    RX_PARSE_INFO* r = pPort->pRxParseInfo;
    const U8 byte = (U8)u16Element;
    if (u16Element & 0x0F00) {
        r->eReceiveState = WAITING_DOLLAR;
        return true;
    }
    if (r->nCharCount > NMEA_SENTENCE_SIZE - 1) r->eReceiveState = WAITING_DOLLAR;

    switch (r->eReceiveState) {
        case WAITING_DOLLAR:
            vStartFrame(r, byte);
            break;
        case WAITING_STAR:
            if (byte == '\r') {
                vDeliverText(pPort, r, false);
                r->eReceiveState = WAITING_DOLLAR;
            } else if (byte == '*') {
                vStore(r, byte);
                r->eReceiveState = WAITING_CHECKSUM1;
            } else if (byte == '$' || byte == '!') {
                vStartFrame(r, byte);
            } else if (byte < 0x20 || byte > 0x7E || r->nCharCount > NMEA_SENTENCE_SIZE - 2) {
                r->eReceiveState = WAITING_DOLLAR;
            } else {
                vStore(r, byte);
                r->cRunningChecksum ^= byte;
            }
            break;
        case WAITING_CHECKSUM1: {
            const int v = nHexValue(byte);
            if (v < 0) {
                r->eReceiveState = WAITING_DOLLAR;
            } else {
                vStore(r, byte);
                r->cGivenChecksum = (U8)(v * 16);
                r->eReceiveState = WAITING_CHECKSUM2;
            }
            break;
        }
        case WAITING_CHECKSUM2: {
            const int v = nHexValue(byte);
            r->eReceiveState = WAITING_DOLLAR;
            if (v < 0) break;
            vStore(r, byte);
            r->cGivenChecksum = (U8)(r->cGivenChecksum + v);
            if (r->cGivenChecksum == r->cRunningChecksum) vDeliverText(pPort, r, true);
            return bCountFrame(call);
        }
        case WAITING_SCHAR2:
            if (byte == 0x62) {
                vStore(r, byte);
                r->cRunningChecksumA = r->cRunningChecksumB = 0;
                r->eReceiveState = WAITING_CLASS;
            } else {
                r->eReceiveState = WAITING_DOLLAR;
            }
            break;
        case WAITING_CLASS:
            if (byte == 0x01 || byte == 0x06 || byte == 0x0A) {
                vStore(r, byte);
                vUbxSum(r, byte);
                r->eReceiveState = WAITING_ID;
            } else {
                r->eReceiveState = WAITING_DOLLAR;
            }
            break;
        case WAITING_ID:
            if (byte == 0x02 || byte == 0x0D || byte == 0x12 || byte == 0x41) {
                vStore(r, byte);
                vUbxSum(r, byte);
                r->u32Length = 0;
                r->eReceiveState = WAITING_LENGTH1;
            } else {
                r->eReceiveState = WAITING_DOLLAR;
            }
            break;
        case WAITING_LENGTH1:
            vStore(r, byte);
            vUbxSum(r, byte);
            r->u32LengthLSW = byte;
            r->eReceiveState = WAITING_LENGTH2;
            break;
        case WAITING_LENGTH2:
            vStore(r, byte);
            vUbxSum(r, byte);
            r->u32Length = r->u32LengthLSW + 256u * byte;
            r->eReceiveState = WAITING_PAYLOAD;
            break;
        case WAITING_PAYLOAD:
            if ((U32)r->nCharCount == r->u32Length + 5) {
                vStore(r, byte);
                vUbxSum(r, byte);
                r->eReceiveState = WAITING_CHECKSUMA;
            } else if ((U32)r->nCharCount > r->u32Length + 5) {
                r->eReceiveState = WAITING_DOLLAR;
            } else {
                vStore(r, byte);
                vUbxSum(r, byte);
            }
            break;
        case WAITING_CHECKSUMA:
            vStore(r, byte);
            r->cGivenChecksumA = byte;
            r->eReceiveState = byte == r->cRunningChecksumA ? WAITING_CHECKSUMB : WAITING_DOLLAR;
            break;
        case WAITING_CHECKSUMB:
            vStore(r, byte);
            r->cGivenChecksumB = byte;
            r->eReceiveState = WAITING_DOLLAR;
            if (byte != r->cRunningChecksumB) break;
            if (bSimulating())
                pPort->bSentenceReceived = TRUE;
            else
                vDecodeUbx(pPort, r->sSentence, r->nCharCount);
            break;
        case WAITING_NM_SCHAR2:
            if (byte == 0xA2) {
                vStore(r, byte);
                r->eReceiveState = WAITING_NM_LENGTH1;
            } else {
                r->eReceiveState = WAITING_DOLLAR;
            }
            break;
        case WAITING_NM_LENGTH1:
            vStore(r, byte);
            r->u16Length = (U16)(byte * 256);
            r->eReceiveState = WAITING_NM_LENGTH2;
            break;
        case WAITING_NM_LENGTH2:
            vStore(r, byte);
            r->u16Length = (U16)(r->u16Length + byte);
            r->eReceiveState = WAITING_NM_PAYLOAD;
            // A frame that cannot fit the buffer (payload, checksum) is dropped at once.
            if (r->u16Length == 0 || r->u16Length + 6 > NMEA_SENTENCE_SIZE) r->eReceiveState = WAITING_DOLLAR;
            break;
        case WAITING_NM_PAYLOAD:
            if (r->nCharCount > r->u16Length + 3) {
                r->eReceiveState = WAITING_DOLLAR;
                break;
            }
            vStore(r, byte);
            r->u16RunningChecksum = (U16)(r->u16RunningChecksum + byte);
            if (r->nCharCount == r->u16Length + 4) {
                r->u16RunningChecksum &= 0x7FFF;
                r->eReceiveState = WAITING_NM_CHECKSUM1;
            }
            break;
        case WAITING_NM_CHECKSUM1:
            vStore(r, byte);
            r->u16GivenChecksum = (U16)(byte * 256);
            r->eReceiveState = WAITING_NM_CHECKSUM2;
            break;
        case WAITING_NM_CHECKSUM2:
            vStore(r, byte);
            r->u16GivenChecksum = (U16)(r->u16GivenChecksum + byte);
            r->eReceiveState = WAITING_DOLLAR;
            if (r->u16GivenChecksum == r->u16RunningChecksum) {
                pPort->bBinaryMsgReceived = TRUE;
                // A message 41 too short to hold its error estimate is not read.
                if (r->sSentence[4] != 0x29 || r->nCharCount >= kGeodeticEhpe + 4 + 2)
                    vDecodeNavman(pPort, r->sSentence);
            }
            return bCountFrame(call);
        default:
            r->eReceiveState = WAITING_DOLLAR;
            break;
    }
    return true;
}

namespace {

// Elements taken from a receive queue in one go and not framed yet, per port slot: a call that
// reaches the frame limit leaves the rest here, ahead of what is still queued.
constexpr U32 kCarrySize = 1024;  // as much as a receive queue holds, in one take
struct RX_CARRY {
    U16 au16Elements[kCarrySize];
    U32 u32Count;
    U32 u32Next;
};
RX_CARRY s_aCarry[NMEA_PORT_SLOTS];

// Frames the plain body characters of a text sentence in one pass, with the state kept in locals
// so that the stores into the buffer do not force the counters back to memory after every byte.
// Stops at the first element the receive machine must see itself (flags, delimiters, control
// characters, a full buffer); returns the number of elements taken.
// Printable characters other than the frame's own delimiters.
constexpr struct BodyTable {
    bool v[0x80];
    constexpr BodyTable() : v() {
        for (int c = 0x20; c <= 0x7E; c++) v[c] = c != '*' && c != '$' && c != '!';
    }
    constexpr bool operator[](U16 c) const { return v[c]; }
} kBodyCharacter;

U32 u32TakeSentenceBody(RX_PARSE_INFO* r, const U16* elements, U32 count) {
    if (r->eReceiveState != WAITING_STAR) return 0;
    S32 n = r->nCharCount;
    U8 sum = r->cRunningChecksum;
    U32 i = 0;
    for (; i < count && n <= NMEA_SENTENCE_SIZE - 2; i++) {
        const U16 e = elements[i];
        if (e >= 0x80 || !kBodyCharacter[e]) break;
        r->sSentence[n++] = (U8)e;
        sum ^= (U8)e;
    }
    r->nCharCount = n;
    r->cRunningChecksum = sum;
    return i;
}

RX_CARRY* pCarryOf(const NMEA_PORT_INFO* pPort) {
    const PORT_INDEX idx = T_NMEA_eGetPortIndex(pPort->eSourceID);
    return idx == PORT_INDEX_INVALID ? nullptr : &s_aCarry[idx];
}

SEMA semaReceiveOf(const NMEA_PORT_INFO* pPort) {
    switch (pPort->pSerialInfo->u8Port) {
        case 1:
            return SEMA_QUEUE_RX1;
        case 2:
            return SEMA_QUEUE_RX2;
        case 3:
            return SEMA_QUEUE_RX3;
        default:
            return 0;
    }
}

}  // namespace

void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* pNMEAPortInfo) {
    if (!pNMEAPortInfo || !pNMEAPortInfo->pSerialInfo) return;
    RX_CARRY* carry = pCarryOf(pNMEAPortInfo);
    if (!carry) return;
    const QUEUE queue = pNMEAPortInfo->pSerialInfo->RxDataQueue;
    if (bIgnoreInput && s_u32SystemState != STATE_SIMULATION) {
        carry->u32Count = carry->u32Next = 0;
        while (L_QUEUE_GetMultiple(queue, carry->au16Elements, kCarrySize) > 0) {
        }
        return;
    }
    if (!pNMEAPortInfo->pRxParseInfo)
        pNMEAPortInfo->pRxParseInfo =
            static_cast<RX_PARSE_INFO*>(H_MEMORY_pvCalloc(1, sizeof(RX_PARSE_INFO)));
    pNMEAPortInfo->bDataReceived = TRUE;
    nmea::RxCall call{pNMEAPortInfo, 0};
    const bool echo = s_bEchoReceivedData && pNMEAPortInfo->eSourceID == ID_INTERNAL_GPS;
    for (;;) {
        if (carry->u32Next == carry->u32Count) {
            const S32 got = L_QUEUE_GetMultiple(queue, carry->au16Elements, kCarrySize);
            carry->u32Next = 0;
            carry->u32Count = got > 0 ? (U32)got : 0;
            if (got <= 0) return;
        }
        if (!echo) {
            carry->u32Next +=
                u32TakeSentenceBody(pNMEAPortInfo->pRxParseInfo, carry->au16Elements + carry->u32Next,
                                    carry->u32Count - carry->u32Next);
            if (carry->u32Next == carry->u32Count) continue;
        }
        const U16 element = carry->au16Elements[carry->u32Next++];
        if (echo) {
            const U8 byte = (U8)element;
            L_QUEUE_Put(Q_TRANSMIT_UART2, &byte);
        }
        if (!nmea::bReceiveElement(call, element)) {
            // The rest waits until the task has served its mailbox and the other ports.
            if (const SEMA sema = semaReceiveOf(pNMEAPortInfo)) L_SEMA_Signal(sema);
            return;
        }
    }
}

BOOLEAN nmea::bReceivePending(const NMEA_PORT_INFO* pPort) {
    const RX_CARRY* carry = pCarryOf(pPort);
    return (carry && carry->u32Next < carry->u32Count) ||
           L_QUEUE_Inquire(pPort->pSerialInfo->RxDataQueue) > 0;
}

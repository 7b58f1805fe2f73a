#include "accessory/u_accessory.h"

#include <string.h>

#include "navstore/t_nav_data.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"

namespace {

constexpr U16 PROGRAM_MODE_REGISTER = 5, PROGRAM_MODE_VALUE = 2, RECORD_REGISTER = 16;
constexpr U16 LAST_RECORD_FLAG = 0x8000;
constexpr U32 RETRIES = 2;  // after the first attempt

void putU16(U8* p, U16 v) {
    p[0] = (U8)(v >> 8);
    p[1] = (U8)v;
}

// A preset request of count registers from the start register to the download's accessory.
U8* presetBuffer(const ACCESSORY_CODE_UPDATE* c, U16 start, int count) {
    U8* buffer = U_ACCESSORY_pu8GetTxMessageBuffer(count, (MBOX)c->u8AccessoryAddress);
    putU16(buffer + 2, start);
    return buffer;
}

void send(const ACCESSORY_CODE_UPDATE* c, U8* buffer) {
    U_ACCESSORY_vSendTransmitMessage(buffer, c->u32ResponseCode1, c->u16Sequence, c->mboxAccComm,
                                     c->mboxHost);
}

void sendSwitch(ACCESSORY_CODE_UPDATE* c) {
    U8* buffer = presetBuffer(c, PROGRAM_MODE_REGISTER, 1);
    U_ACCESSORY_vInsertRegister(buffer, 0, PROGRAM_MODE_VALUE);
    send(c, buffer);
}

// One failed attempt: true when a retry is left (and the pause taken unless it comes later).
bool retry(ACCESSORY_CODE_UPDATE* c) {
    return c->u32RetryCount-- != 0;
}

}  // namespace

MBOX U_ACCESSORY_mboxFetchAccessoryTaskMailbox(void) {
    U32 mbox = 0;
    while (!H_DATABASE_bFetchU32(FCC("TACC"), &mbox)) L_CLOCK_Sleep(8);
    return (MBOX)mbox;
}

U8* U_ACCESSORY_pu8GetTxMessageBuffer(int nWriteRegisterCount, MBOX mboxDestination) {
    if (nWriteRegisterCount < 0) nWriteRegisterCount = 0;
    const U32 size = 2 * (U32)nWriteRegisterCount + ACCESSORY_PRESET_HEADER;
    U8* buffer = (U8*)H_MEMORY_pvMalloc(size);
    memset(buffer, 0, size);
    buffer[0] = (U8)mboxDestination;
    buffer[1] = ACCESSORY_PRESET_MULTIPLE_REGISTERS;
    putU16(buffer + 4, (U16)nWriteRegisterCount);
    buffer[6] = (U8)(2 * nWriteRegisterCount);
    return buffer;
}

void U_ACCESSORY_vSendTransmitMessage(U8* pu8Buffer, U32 u32Response1, U32 u32Response2, MBOX mboxDestination,
                                      MBOX mboxReply) {
    auto* msg = (MSG_SEND_2_ACCESSORY*)H_MEMORY_pvMalloc(sizeof(MSG_SEND_2_ACCESSORY));
    memset(msg, 0, sizeof *msg);
    msg->pu8Transmit = msg->pu8Receive = pu8Buffer;
    msg->u32TxCount = msg->u32RxCount = (U32)pu8Buffer[6] + ACCESSORY_PRESET_HEADER;
    msg->private1 = u32Response1;
    msg->private2 = u32Response2;
    U_ACCESSORY_vSend2Accessory(msg, mboxDestination, mboxReply);
}

void U_ACCESSORY_vSendReceiveMessage(U32 u32Response1, U32 u32Response2, MBOX mboxDestination, MBOX mboxReply,
                                     U16 u16StartRegister, int nReadRegisterCount, U8 u8Destination) {
    if (nReadRegisterCount < 0) nReadRegisterCount = 0;
    const U32 size = 2 * (U32)nReadRegisterCount + ACCESSORY_PRESET_HEADER;
    U8* buffer = (U8*)H_MEMORY_pvMalloc(size);
    memset(buffer, 0, size);
    buffer[0] = u8Destination;
    buffer[1] = ACCESSORY_READ_HOLDING_REGISTERS;
    putU16(buffer + 2, u16StartRegister);
    putU16(buffer + 4, (U16)nReadRegisterCount);
    auto* msg = (MSG_SEND_2_ACCESSORY*)H_MEMORY_pvMalloc(sizeof(MSG_SEND_2_ACCESSORY));
    memset(msg, 0, sizeof *msg);
    msg->pu8Transmit = msg->pu8Receive = buffer;
    msg->u32TxCount = ACCESSORY_READ_REQUEST;
    msg->u32RxCount = size;
    msg->private1 = u32Response1;
    msg->private2 = u32Response2;
    U_ACCESSORY_vSend2Accessory(msg, mboxDestination, mboxReply);
}

void U_ACCESSORY_vSend2Accessory(MSG_SEND_2_ACCESSORY* pMsg, MBOX mboxDestination, MBOX mboxReply) {
    pMsg->replyMailbox = mboxReply;
    pMsg->error = ERROR_NO_ERROR;
    pMsg->header.Cmd = CMD_ID_SEND_2_ACCESSORY;
    if (L_MBOX_Send(mboxDestination, &pMsg->header.msghdr, MSG_PRIORITY_NORMAL, 0) == 0) return;
    // The requester learns of it as of any other failure, and its retries still work.
    log_me("accessory: mailbox %d takes no request\r\n", (int)mboxDestination);
    pMsg->error = ERROR_NOT_SENT;
    if (L_MBOX_Send(mboxReply, &pMsg->header.msghdr, MSG_PRIORITY_NORMAL, 0) == 0) return;
    H_MEMORY_vFree(pMsg->pu8Transmit);
    H_MEMORY_vFree(pMsg);
}

BOOLEAN U_ACCESSORY_bTransmitGood(MSG_SEND_2_ACCESSORY* pMsg) {
    if (!pMsg || pMsg->error != ERROR_NO_ERROR) return FALSE;
    // An exception response sets the top bit of the function.
    return pMsg->pu8Receive && pMsg->u32RxCount >= 2 && !(pMsg->pu8Receive[1] & 0x80);
}

void U_ACCESSORY_vInsertRegister(U8* pu8Buffer, int nRegisterIndex, U16 u16Value) {
    putU16(pu8Buffer + ACCESSORY_PRESET_HEADER + 2 * nRegisterIndex, u16Value);
}

void U_ACCESSORY_vInsertRegister32(U8* pu8Buffer, int nRegisterIndex, U32 u32Value) {
    U_ACCESSORY_vInsertRegister(pu8Buffer, nRegisterIndex, (U16)(u32Value >> 16));
    U_ACCESSORY_vInsertRegister(pu8Buffer, nRegisterIndex + 1, (U16)u32Value);
}

void U_ACCESSORY_vInsertRegisterFloat(U8* pu8Buffer, int nRegisterIndex, volatile float* pfValue) {
    const float value = *pfValue;
    U32 bits;
    memcpy(&bits, &value, sizeof bits);
    U_ACCESSORY_vInsertRegister32(pu8Buffer, nRegisterIndex, bits);
}

U16 U_ACCESSORY_vExtractRegister(U8* pu8Buffer, int nRegisterIndex) {
    return U_ACCESSORY_vExtractBigendianU16(pu8Buffer + ACCESSORY_READ_DATA + 2 * nRegisterIndex);
}

U32 U_ACCESSORY_vExtractRegister32(U8* pu8Buffer, int nRegisterIndex) {
    return U_ACCESSORY_vExtractBigendianU32(pu8Buffer + ACCESSORY_READ_DATA + 2 * nRegisterIndex);
}

float U_ACCESSORY_vExtractRegisterFloat(U8* pu8Buffer, int nRegisterIndex) {
    const U32 bits = U_ACCESSORY_vExtractRegister32(pu8Buffer, nRegisterIndex);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

void U_ACCESSORY_vStuffBuffer(U8* pu8Dest, const U8* pu8Source, int nStart, int nCount,
                              DESTINATION_ENDIAN_MODE eEndian) {
    U8* out = pu8Dest + ACCESSORY_PRESET_HEADER + 2 * nStart;
    const bool swap = eEndian != DESTINATION_BIG_ENDIAN;
    for (int i = 0; i < nCount; i++) {
        out[2 * i] = pu8Source[2 * i + (swap ? 1 : 0)];
        out[2 * i + 1] = pu8Source[2 * i + (swap ? 0 : 1)];
    }
}

U32 U_ACCESSORY_u32CalculateLRC(U8* pu8Data, U32 u32Length) {
    U32 sum = 0;
    for (U32 i = 0; i < u32Length; i++) sum += pu8Data[i];
    return 0u - sum;
}

void* U_ACCESSORY_pvStartCodeDownload(U8 u8AccessoryAddress, U8* pu8Program, U32 u32CodeSize, MBOX mboxHost,
                                      U32 u32FirstWord, U32 u32ResponseCode1,
                                      DESTINATION_ENDIAN_MODE eEndian) {
    // Record 0 always carries 60 code bytes: a shorter image would be read past its end.
    if (!pu8Program || u32CodeSize < ACCESSORY_RECORD0_CODE) {
        log_me("accessory: image of %u bytes refused\r\n", (unsigned)u32CodeSize);
        return nullptr;
    }
    auto* c = (ACCESSORY_CODE_UPDATE*)H_MEMORY_pvMalloc(sizeof(ACCESSORY_CODE_UPDATE));
    memset(c, 0, sizeof *c);
    c->mboxAccComm = U_ACCESSORY_mboxFetchAccessoryTaskMailbox();
    c->mboxHost = mboxHost;
    c->pu8CodeStart = c->pu8Current = pu8Program;
    c->u32ImageSize = c->u32BytesLeft = u32CodeSize;
    c->u8AccessoryAddress = u8AccessoryAddress;
    c->u32ResponseCode1 = u32ResponseCode1;
    c->eEndian = eEndian;
    c->eInternalStatus = SENDING_SWITCH_TO_PROGRAM_MODE;
    c->u32RetryCount = RETRIES;
    c->u32FirstWord =
        eEndian == DESTINATION_LITTLE_ENDIAN ? (u32FirstWord << 16 | u32FirstWord >> 16) : u32FirstWord;
    sendSwitch(c);
    return c;
}

void U_ACCESSORY_vSendBlock0(ACCESSORY_CODE_UPDATE* c) {
    U8* buffer = presetBuffer(c, RECORD_REGISTER, 33);
    U_ACCESSORY_vInsertRegister(buffer, 0, 0);
    U_ACCESSORY_vInsertRegister32(buffer, 1, c->u32FirstWord);
    U_ACCESSORY_vStuffBuffer(buffer, c->pu8CodeStart, 3, ACCESSORY_RECORD0_CODE / 2, c->eEndian);
    c->u32LastTransmitSize = ACCESSORY_RECORD0_CODE;
    send(c, buffer);
}

void U_ACCESSORY_vSendCurrentBlock(ACCESSORY_CODE_UPDATE* c) {
    U8* buffer = presetBuffer(c, RECORD_REGISTER, 33);
    U_ACCESSORY_vInsertRegister(buffer, 0, c->u16Sequence);
    U_ACCESSORY_vStuffBuffer(buffer, c->pu8Current, 1, ACCESSORY_RECORD_CODE / 2, c->eEndian);
    c->u32LastTransmitSize = ACCESSORY_RECORD_CODE;
    send(c, buffer);
}

void U_ACCESSORY_vSendLastBlock(ACCESSORY_CODE_UPDATE* c) {
    // Whole registers only: an odd last byte is not sent.
    const int words = (int)(c->u32BytesLeft / 2);
    U8* buffer = presetBuffer(c, RECORD_REGISTER, words + 1);
    U_ACCESSORY_vInsertRegister(buffer, 0, (U16)(c->u16Sequence | LAST_RECORD_FLAG));
    U_ACCESSORY_vStuffBuffer(buffer, c->pu8Current, 1, words, c->eEndian);
    c->u32LastTransmitSize = c->u32BytesLeft;
    c->eInternalStatus = SENDING_LAST_RECORD;
    send(c, buffer);
}

E_STATUS U_ACCESSORY_eProcessProgramming(void* psControlIn, MSG_SEND_2_ACCESSORY* pMsg) {
    auto* c = (ACCESSORY_CODE_UPDATE*)psControlIn;
    const bool good = U_ACCESSORY_bTransmitGood(pMsg);
    if (pMsg) {
        H_MEMORY_vFree(pMsg->pu8Transmit);
        H_MEMORY_vDumpMail(&pMsg->header.msghdr);
    }
    if (!c) return DOWNLOAD_FAIL;
    E_STATUS result = DOWNLOAD_RUNNING;
    switch (c->eInternalStatus) {
        case SENDING_SWITCH_TO_PROGRAM_MODE:
            if (good) {
                L_CLOCK_Sleep(ACCESSORY_PROGRAM_MODE_PAUSE);
                c->eInternalStatus = SENDING_RECORD_0;
                c->u32RetryCount = RETRIES;
                c->u32BytesLeft = c->u32ImageSize;
                U_ACCESSORY_vSendBlock0(c);
            } else {
                L_CLOCK_Sleep(ACCESSORY_RETRY_PAUSE);
                if (retry(c))
                    sendSwitch(c);
                else
                    result = DOWNLOAD_FAIL;
            }
            break;
        case SENDING_RECORD_0:
        case SENDING_DATA:
            if (good) {
                c->u16Sequence++;
                c->pu8Current += c->u32LastTransmitSize;
                c->u32BytesLeft -= c->u32LastTransmitSize;
                c->eInternalStatus = SENDING_DATA;
                c->u32RetryCount = RETRIES;
                if (c->u32BytesLeft > ACCESSORY_RECORD_CODE)
                    U_ACCESSORY_vSendCurrentBlock(c);
                else
                    U_ACCESSORY_vSendLastBlock(c);
            } else {
                L_CLOCK_Sleep(ACCESSORY_RETRY_PAUSE);
                if (!retry(c))
                    result = DOWNLOAD_FAIL;
                else if (c->eInternalStatus == SENDING_RECORD_0)
                    U_ACCESSORY_vSendBlock0(c);
                else
                    U_ACCESSORY_vSendCurrentBlock(c);
            }
            break;
        case SENDING_LAST_RECORD:
            if (good) {
                result = DOWNLOAD_SUCCESS;
            } else if (!retry(c)) {
                result = DOWNLOAD_FAIL;
            } else {
                L_CLOCK_Sleep(ACCESSORY_RETRY_PAUSE);
                U_ACCESSORY_vSendLastBlock(c);
            }
            break;
        default:
            result = DOWNLOAD_FAIL;
            break;
    }
    if (result != DOWNLOAD_RUNNING) H_MEMORY_vFree(c);
    return result;
}

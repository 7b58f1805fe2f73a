#pragma once
// Accessories behind the accessory communication task are driven through 16-bit registers with
// the request layouts of the Modbus application protocol: function 16 (preset multiple
// registers) and function 3 (read holding registers), registers big-endian. This module builds
// the requests, hands them to the communication task ("TACC") in CMD_ID_SEND_2_ACCESSORY mails,
// packs and unpacks register values, computes the Modbus ASCII check (LRC) and downloads a program
// image into an accessory record by record with retries.
//
// Every request uses one pool buffer for both directions: the answer overwrites the request. The
// communication task returns each mail to its reply mailbox with `error` set; the requester then
// owns mail and buffer (U_ACCESSORY_eProcessProgramming releases them for a download).
// The big-endian helpers of the waypoint store's transfer records share this prefix; they live in
// navstore/t_nav_data.h.

#include "runtime/message.h"
#include "runtime/types.h"

typedef enum {
    ERROR_TIMEOUT = 1,
    ERROR_LRC = 2,
    ERROR_BAD_CHR = 3,
    ERROR_NO_TERMINATOR = 4,
    ERROR_OVERRUN_ON_INPUT = 5,
    ERROR_OVERRUN_ON_CONVERT = 6,
    ERROR_INTERNAL_ERROR = 7,
    ERROR_BAD_ID = 8,
    ERROR_NO_ERROR = 9,
    ERROR_NOT_SENT = 10,
} ACC_COMM_ERROR;

typedef struct {
    GENERIC_MESSAGE header;  // CMD_ID_SEND_2_ACCESSORY
    U8* pu8Transmit;
    U32 u32TxCount;
    U8* pu8Receive;
    U32 u32RxCount;  // the size of pu8Receive
    ACC_COMM_ERROR error;
    MBOX replyMailbox;
    U32 private1, private2;  // the requester's, returned untouched
} MSG_SEND_2_ACCESSORY;

// The fixed part of a preset-multiple-registers request; the register values follow from byte 7.
constexpr int ACCESSORY_PRESET_HEADER = 7;
// The fixed part of a read request; the values of its answer start at byte 3.
constexpr int ACCESSORY_READ_REQUEST = 6;
constexpr int ACCESSORY_READ_DATA = 3;
constexpr U8 ACCESSORY_PRESET_MULTIPLE_REGISTERS = 16;
constexpr U8 ACCESSORY_READ_HOLDING_REGISTERS = 3;

typedef enum {
    SENDING_SWITCH_TO_PROGRAM_MODE = 1,
    SENDING_RECORD_0 = 2,
    SENDING_DATA = 3,
    SENDING_LAST_RECORD = 4,
} I_STATUS;
typedef enum { DOWNLOAD_RUNNING = 1, DOWNLOAD_FAIL = 2, DOWNLOAD_SUCCESS = 3 } E_STATUS;
typedef enum { DESTINATION_BIG_ENDIAN = 1, DESTINATION_LITTLE_ENDIAN = 2 } DESTINATION_ENDIAN_MODE;

typedef struct {
    MBOX mboxAccComm;
    MBOX mboxHost;
    U8* pu8CodeStart;
    U8* pu8Current;  // the next byte to send
    U32 u32FirstWord;
    U16 u16Sequence;
    I_STATUS eInternalStatus;
    U32 u32ImageSize;
    U32 u32BytesLeft;
    U8 u8AccessoryAddress;
    U32 u32RetryCount;
    U32 u32LastTransmitSize;  // code bytes of the record in flight
    U32 u32ResponseCode1;     // in private1 of every request of the download
    DESTINATION_ENDIAN_MODE eEndian;
} ACCESSORY_CODE_UPDATE;

// Code bytes of record 0 and of a data record.
constexpr U32 ACCESSORY_RECORD0_CODE = 60;
constexpr U32 ACCESSORY_RECORD_CODE = 64;
// Pauses of the download, in ticks (ms): before a retry, and after the switch to program mode.
constexpr U32 ACCESSORY_RETRY_PAUSE = 250;
constexpr U32 ACCESSORY_PROGRAM_MODE_PAUSE = 2000;

// The communication task's mailbox from "TACC"; blocks, polling every 8 ms, until the key exists.
MBOX U_ACCESSORY_mboxFetchAccessoryTaskMailbox(void);
// A pool buffer of 2 * count + 7 bytes for a preset-multiple-registers request: byte 0 the low
// byte of mboxDestination (the accessory's address), function, count and byte count filled; the
// start register (bytes 2 and 3) is the caller's.
U8* U_ACCESSORY_pu8GetTxMessageBuffer(int nWriteRegisterCount, MBOX mboxDestination);
// Wraps a filled request (the buffer passes to the mail) and sends it to mboxDestination.
void U_ACCESSORY_vSendTransmitMessage(U8* pu8Buffer, U32 u32Response1, U32 u32Response2, MBOX mboxDestination,
                                      MBOX mboxReply);
// Builds and sends a read request of nReadRegisterCount registers; the answer comes back in the
// same buffer (2 * count + 7 bytes).
void U_ACCESSORY_vSendReceiveMessage(U32 u32Response1, U32 u32Response2, MBOX mboxDestination, MBOX mboxReply,
                                     U16 u16StartRegister, int nReadRegisterCount, U8 u8Destination);
// Sends a prepared mail with its reply mailbox, ERROR_NO_ERROR and the command set. A mailbox that
// takes no mail sends it straight back to mboxReply with ERROR_NOT_SENT.
void U_ACCESSORY_vSend2Accessory(MSG_SEND_2_ACCESSORY* pMsg, MBOX mboxDestination, MBOX mboxReply);
// True when the task reports no error and the answer is no exception response.
BOOLEAN U_ACCESSORY_bTransmitGood(MSG_SEND_2_ACCESSORY* pMsg);

// Register i of a request (bytes 7 + 2i on) or of an answer (bytes 3 + 2i on), big-endian.
void U_ACCESSORY_vInsertRegister(U8* pu8Buffer, int nRegisterIndex, U16 u16Value);
void U_ACCESSORY_vInsertRegister32(U8* pu8Buffer, int nRegisterIndex, U32 u32Value);
void U_ACCESSORY_vInsertRegisterFloat(U8* pu8Buffer, int nRegisterIndex, volatile float* pfValue);
U16 U_ACCESSORY_vExtractRegister(U8* pu8Buffer, int nRegisterIndex);
U32 U_ACCESSORY_vExtractRegister32(U8* pu8Buffer, int nRegisterIndex);
float U_ACCESSORY_vExtractRegisterFloat(U8* pu8Buffer, int nRegisterIndex);
// nCount 16-bit words into the request's registers from nStart on; the bytes of each word are
// exchanged for a little-endian accessory.
void U_ACCESSORY_vStuffBuffer(U8* pu8Dest, const U8* pu8Source, int nStart, int nCount,
                              DESTINATION_ENDIAN_MODE eEndian);
// The two's complement of the byte sum; its low byte is the Modbus ASCII LRC.
U32 U_ACCESSORY_u32CalculateLRC(U8* pu8Data, U32 u32Length);

// Starts a download: waits for "TACC", sends the switch to program mode and returns the control
// block (the host's until the download ends). None, and nothing sent, for an image shorter than
// the 60 bytes record 0 carries.
void* U_ACCESSORY_pvStartCodeDownload(U8 u8AccessoryAddress, U8* pu8Program, U32 u32CodeSize, MBOX mboxHost,
                                      U32 u32FirstWord, U32 u32ResponseCode1,
                                      DESTINATION_ENDIAN_MODE eEndian);
// Takes every answer of the download (private1 equal to its response code), releases it and sends
// the next request; blocks for the pauses. On DOWNLOAD_FAIL or DOWNLOAD_SUCCESS the control block
// is released too.
E_STATUS U_ACCESSORY_eProcessProgramming(void* psControlIn, MSG_SEND_2_ACCESSORY* pMsg);
void U_ACCESSORY_vSendBlock0(ACCESSORY_CODE_UPDATE* psControl);
void U_ACCESSORY_vSendCurrentBlock(ACCESSORY_CODE_UPDATE* psControl);
void U_ACCESSORY_vSendLastBlock(ACCESSORY_CODE_UPDATE* psControl);

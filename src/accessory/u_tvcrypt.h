#pragma once
// AES protection of the trolling-motor remote's link: the authentication record under a 256-bit
// key that both ends derive from provisioned key material, the response to a challenge, plain
// cipher-block chaining with a zero initial vector, and the record hooks that wrap every payload
// of the generic message framework into an encrypted record under the data key:
//   counter block (16) | payload length (U16, little-endian) | payload | padding
// rounded up to whole blocks (at least 32 bytes), the counter's first word advancing by 11 with
// every record. The records carry no message authentication: that is the remote's format.
//
// The key material (32 bytes) is provisioning data shared with the remote, never part of the
// program: U_TVCRYPT_KEY_FILE in the data folder named by TESSIX_CWD, 64 hexadecimal digits.
// All state is module-wide and unlocked: one thread.

#include "accessory/g_data_type.h"
#include "runtime/types.h"

#define U_TVCRYPT_KEY_FILE "remote_key.txt"

typedef struct {
    U8 au8Random[16];
    U8 au8Key[16];  // a data key
    U8 au8Chal[16];
} TVCRYPT_AUTH;
static_assert(sizeof(TVCRYPT_AUTH) == 48, "one 48-byte unit");

// Derives the authentication key from the key material and sets up its schedules. Without the
// file (logged) the authentication record cannot be used: it is then zeroed instead.
void U_TVCRYPT_vInit(void);
// Whether U_TVCRYPT_vInit found the key material.
BOOLEAN U_TVCRYPT_bAuthKeyReady(void);
void U_TVCRYPT_vSetDataKey(U8* au8DataKey);
void U_TVCRYPT_vSetIVector(U8* pIVector);
void U_TVCRYPT_vEncryptAuth(TVCRYPT_AUTH* pChal);
void U_TVCRYPT_vDecryptAuth(TVCRYPT_AUTH* pChal);
// One block: the challenge encrypted under the data key.
void U_TVCRYPT_vCalculateResponse(U8* pu8Resp, U8* pu8Chal);
// In place over (u32DataLen + 15) / 16 whole blocks: the buffer must hold them.
void U_TVCRYPT_vChainEncrypt(void* pvData, U32 u32DataLen, U32* pu32RoundKey, int nRounds);
void U_TVCRYPT_vChainDecrypt(void* pvData, U32 u32DataLen, U32* pu32RoundKey, int nRounds);

// The record length, or: the payload's own negative result, -1 without a data key or for a
// payload above 65535 bytes, -3 when no record can be allocated, -10 for a supplied buffer
// (*pnRemaining bytes) too small. With *ppvSerialized null the record comes from the pools and is
// the caller's.
int U_TVCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType);
// Decrypts the record of *pnRemaining bytes in place; the payload deserialiser's result, or -1 for
// a bad size, a length field that does not fit, or no data key.
int U_TVCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType);
int U_TVCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType);
// -1: the encrypted type has no length or alignment of its own.
int U_TVCRYPT_nGmsgLength(void* pvStruct, const G_DATA_TYPE* pDataType);
int U_TVCRYPT_nGmsgAlignment(void* pvStruct, const G_DATA_TYPE* pDataType);

#include "accessory/u_tvcrypt.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "storage/u_aes.h"
#include "storage/u_hex.h"

namespace {

U32 s_au32AuthEncryptRkey[60], s_au32AuthDecryptRkey[60];
int s_nAuthRounds = 0;
U32 s_au32DataEncryptRkey[44], s_au32DataDecryptRkey[44];
int s_nDataRounds = 0;
U8 s_au8IVector[16];

constexpr int BLOCK = 16;
constexpr int HEADER = 18;  // counter block and length
constexpr U32 COUNTER_STEP = 11;

// The 32 bytes of key material, or false (logged) when they are not provisioned.
bool loadKeyInit(U8 key[32]) {
    const char* folder = getenv("TESSIX_CWD");
    if (!folder) {
        log_me("tvcrypt: no data folder, no key material\r\n");
        return false;
    }
    const std::string path = std::string(folder) + "/" U_TVCRYPT_KEY_FILE;
    FILE* f = fopen(path.c_str(), "r");
    if (!f) {
        log_me("tvcrypt: no key file %s\r\n", path.c_str());
        return false;
    }
    char text[65];
    int n = 0, c;
    while (n < 64 && (c = fgetc(f)) != EOF) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
            text[n++] = (char)c;
        else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ':')
            break;
    }
    fclose(f);
    if (n != 64) {
        log_me("tvcrypt: key file %s holds no 64 hexadecimal digits\r\n", path.c_str());
        return false;
    }
    U_HEX_v2Hex((const U8*)text, key, 32);
    return true;
}

// The mixing schedule both ends apply to the key material: each round XORs a run of seven bytes
// with seven bytes spread over the buffer.
void mixKey(U8 k[32]) {
    constexpr int ROUNDS = 32, RUN = 7, STEP_A = 5, START_B = 16, STEP_B = 3, STRIDE_B = 9;
    for (int r = 0; r < ROUNDS; r++) {
        const int a = (r * STEP_A) % 32, b = (START_B + r * STEP_B) % 32;
        for (int i = 0; i < RUN; i++) k[(a + i) % 32] ^= k[(b + i * STRIDE_B) % 32];
    }
}

void putU32LE(U8* p, U32 v) {
    for (int i = 0; i < 4; i++) p[i] = (U8)(v >> (8 * i));
}

U32 getU32LE(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}

const G_DATA_TYPE* payloadType(const G_DATA_TYPE* pDataType) {
    return pDataType && pDataType->DataTypes ? pDataType->DataTypes[0] : nullptr;
}

}  // namespace

void U_TVCRYPT_vInit(void) {
    U8 key[32];
    s_nAuthRounds = 0;
    if (!loadKeyInit(key)) return;
    mixKey(key);
    s_nAuthRounds = U_AES_nSetupEncrypt(s_au32AuthEncryptRkey, key, 256);
    U_AES_nSetupDecrypt(s_au32AuthDecryptRkey, key, 256);
    memset(key, 0, sizeof key);
}

BOOLEAN U_TVCRYPT_bAuthKeyReady(void) {
    return s_nAuthRounds != 0;
}

void U_TVCRYPT_vSetDataKey(U8* au8DataKey) {
    s_nDataRounds = U_AES_nSetupEncrypt(s_au32DataEncryptRkey, au8DataKey, 128);
    U_AES_nSetupDecrypt(s_au32DataDecryptRkey, au8DataKey, 128);
}

void U_TVCRYPT_vSetIVector(U8* pIVector) {
    memcpy(s_au8IVector, pIVector, sizeof s_au8IVector);
}

void U_TVCRYPT_vChainEncrypt(void* pvData, U32 u32DataLen, U32* pu32RoundKey, int nRounds) {
    U8* p = (U8*)pvData;
    const U32 blocks = (u32DataLen + BLOCK - 1) / BLOCK;
    for (U32 b = 0; b < blocks; b++) {
        U8* block = p + b * BLOCK;
        if (b > 0)
            for (int i = 0; i < BLOCK; i++) block[i] ^= block[i - BLOCK];
        U_AES_vEncrypt(pu32RoundKey, nRounds, block, block);
    }
}

void U_TVCRYPT_vChainDecrypt(void* pvData, U32 u32DataLen, U32* pu32RoundKey, int nRounds) {
    U8* p = (U8*)pvData;
    const U32 blocks = (u32DataLen + BLOCK - 1) / BLOCK;
    // Last block first: each still finds the ciphertext in front of it.
    for (U32 b = blocks; b-- > 0;) {
        U8* block = p + b * BLOCK;
        U_AES_vDecrypt(pu32RoundKey, nRounds, block, block);
        if (b > 0)
            for (int i = 0; i < BLOCK; i++) block[i] ^= block[i - BLOCK];
    }
}

void U_TVCRYPT_vEncryptAuth(TVCRYPT_AUTH* pChal) {
    if (!s_nAuthRounds) {  // no key: nothing of the record may leave in the clear
        memset(pChal, 0, sizeof *pChal);
        return;
    }
    U_TVCRYPT_vChainEncrypt(pChal, sizeof *pChal, s_au32AuthEncryptRkey, s_nAuthRounds);
}

void U_TVCRYPT_vDecryptAuth(TVCRYPT_AUTH* pChal) {
    if (!s_nAuthRounds) {
        memset(pChal, 0, sizeof *pChal);
        return;
    }
    U_TVCRYPT_vChainDecrypt(pChal, sizeof *pChal, s_au32AuthDecryptRkey, s_nAuthRounds);
}

void U_TVCRYPT_vCalculateResponse(U8* pu8Resp, U8* pu8Chal) {
    U_AES_vEncrypt(s_au32DataEncryptRkey, s_nDataRounds, pu8Chal, pu8Resp);
}

int U_TVCRYPT_nGmsgSerializer(void* pvStruct, void** ppvSerialized, int* pnRemaining, int* pnSize,
                              const G_DATA_TYPE* pDataType) {
    const G_DATA_TYPE* payload = payloadType(pDataType);
    if (!payload || !payload->pfLength || !payload->pfSerialize || !ppvSerialized || !pnRemaining || !pnSize)
        return -1;
    if (!s_nDataRounds) {
        log_me("tvcrypt: no data key, nothing sealed\r\n");
        return -1;
    }
    const int length = payload->pfLength(pvStruct, payload);
    if (length < 0) return length;
    // The length field holds 16 bits: a longer payload would be cut on the way.
    if (length > 0xFFFF) return -1;
    const int recordLength = (length + HEADER + BLOCK - 1) & ~(BLOCK - 1);
    const bool allocated = *ppvSerialized == nullptr;
    if (allocated) {
        void* record = H_MEMORY_pvMalloc((U32)recordLength);
        if (!record) return -3;
        *ppvSerialized = record;
        *pnRemaining = recordLength;
        *pnSize = 0;
    } else if (*pnRemaining < recordLength) {
        return -10;
    }
    U8* record = (U8*)*ppvSerialized;
    // The padding is the tail of the counter block before this record's step.
    memcpy(record + recordLength - BLOCK, s_au8IVector, BLOCK);
    void* at = record + HEADER;
    int remaining = length, size = 0;
    const int written = payload->pfSerialize(pvStruct, &at, &remaining, &size, payload);
    if (written < 0 || written > length) {
        if (allocated) {
            H_MEMORY_vFree(record);
            *ppvSerialized = nullptr;
        }
        return written < 0 ? written : -1;
    }
    putU32LE(s_au8IVector, getU32LE(s_au8IVector) + COUNTER_STEP);
    memcpy(record, s_au8IVector, BLOCK);
    record[16] = (U8)written;
    record[17] = (U8)(written >> 8);
    U_TVCRYPT_vChainEncrypt(record, (U32)recordLength, s_au32DataEncryptRkey, s_nDataRounds);
    *pnSize = recordLength;
    return recordLength;
}

int U_TVCRYPT_nGmsgDeserializer(void** ppvStruct, void* pvSerialized, int* pnRemaining, int* pnSize,
                                const G_DATA_TYPE* pDataType) {
    const G_DATA_TYPE* payload = payloadType(pDataType);
    if (!payload || !payload->pfDeserialize || !pvSerialized || !pnRemaining || !s_nDataRounds) return -1;
    const int recordLength = *pnRemaining;
    if (recordLength < 2 * BLOCK || recordLength % BLOCK != 0) return -1;
    U8* record = (U8*)pvSerialized;
    U_TVCRYPT_vChainDecrypt(record, (U32)recordLength, s_au32DataDecryptRkey, s_nDataRounds);
    const int length = record[16] | record[17] << 8;
    if (length > recordLength - HEADER) return -1;
    *pnRemaining = length;
    return payload->pfDeserialize(ppvStruct, record + HEADER, pnRemaining, pnSize, payload);
}

int U_TVCRYPT_nGmsgDeallocator(void* pvStruct, BOOLEAN bTypeAllocated, const G_DATA_TYPE* pDataType) {
    const G_DATA_TYPE* payload = payloadType(pDataType);
    if (!payload || !payload->pfDeallocate) return -1;
    return payload->pfDeallocate(pvStruct, bTypeAllocated, payload);
}

int U_TVCRYPT_nGmsgLength(void*, const G_DATA_TYPE*) {
    return -1;
}

int U_TVCRYPT_nGmsgAlignment(void*, const G_DATA_TYPE*) {
    return -1;
}

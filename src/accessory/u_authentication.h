#pragma once
// Answers to the accessories' authentication challenges: textbook RSA on 64-bit words with ten
// key pairs (index 0 to 9, the peer names one), moduli below 2^32.
//
// The keys are provisioning data shared with the accessories, never part of the program: they are
// read at each use from U_AUTHENTICATION_KEY_FILE in the data folder named by TESSIX_CWD, one key a
// line "index modulus public-exponent private-exponent" in decimal ("#" starts a comment).
// Without TESSIX_CWD, the file or a valid line for the index, the call is refused (logged).
//
// The arrays returned come from the pools and are the caller's, freed with H_MEMORY_vFree.

#include "runtime/types.h"

#define U_AUTHENTICATION_KEY_FILE "accessory_keys.txt"
constexpr int U_AUTHENTICATION_KEYS = 10;

typedef struct {
    U64 e;
    U64 n;
} RSA_PublicKey;

typedef struct {
    U64 e;
    U64 n;
    U64 d;
} RSA_PrivateKey;

// Element i = ciphertext[i]^d mod n of the key: the answer to a challenge. None when refused
// (key outside 0 to 9, no such key provisioned, size below 1).
U64* U_AUTHENTICATION_ullConvertToPlaintext(int key, int size, const U64* ciphertext);
// Element i = plaintext[i]^e mod n of the key; none when refused.
U64* U_AUTHENTICATION_ullConvertToCiphertext(int key, int size, const U64* plaintext);
// size values of rand() below the key's modulus, the generator seeded anew with the time in
// seconds (two calls within a second give the same values); none when refused.
U64* U_AUTHENTICATION_ullGetRandomPlaintext(int key, int size);
// The provisioned key of that index; false when refused.
BOOLEAN U_AUTHENTICATION_bLoadKey(int key, RSA_PrivateKey* pKey);

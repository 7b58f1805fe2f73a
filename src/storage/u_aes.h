#pragma once
// The AES block cipher (FIPS-197) in its table-driven form, one 16-byte block at a time with
// precomputed round keys; chaining belongs to the callers.

#include "runtime/types.h"

// Round keys need 4 * (rounds + 1) words: 44, 52 or 60 for 128-, 192- or 256-bit keys.
enum { U_AES_MAX_ROUND_KEY_WORDS = 60 };

// Expands a key of keybits (128, 192 or 256) into encryption round keys; returns the round count
// (10, 12 or 14), or 0 for any other size.
int U_AES_nSetupEncrypt(U32* rk, const U8* key, int keybits);
// The same for the round keys of the equivalent inverse cipher.
int U_AES_nSetupDecrypt(U32* rk, const U8* key, int keybits);
void U_AES_vEncrypt(const U32* rk, int nrounds, const U8* plaintext, U8* ciphertext);
void U_AES_vDecrypt(const U32* rk, int nrounds, const U8* ciphertext, U8* plaintext);

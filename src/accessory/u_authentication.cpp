#include "accessory/u_authentication.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "accessory/u_modularmath.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

namespace {

bool parseU64(const char*& p, U64* out) {
    while (*p == ' ' || *p == '\t') p++;
    if (*p < '0' || *p > '9') return false;
    char* end = nullptr;
    *out = strtoull(p, &end, 10);
    p = end;
    return true;
}

// Converts each value with the exponent chosen from the key.
U64* convert(int key, int size, const U64* in, bool toPlain) {
    RSA_PrivateKey k;
    if (size < 1 || !in || !U_AUTHENTICATION_bLoadKey(key, &k)) return nullptr;
    U64* out = (U64*)H_MEMORY_pvMalloc((U32)size * sizeof(U64));
    const U64 exponent = toPlain ? k.d : k.e;
    for (int i = 0; i < size; i++) out[i] = U_MODULARMATH_ullFastModularExponentiate(in[i], exponent, k.n);
    return out;
}

}  // namespace

BOOLEAN U_AUTHENTICATION_bLoadKey(int key, RSA_PrivateKey* pKey) {
    if (key < 0 || key >= U_AUTHENTICATION_KEYS) {
        log_me("authentication: key index %d refused\r\n", key);
        return FALSE;
    }
    const char* folder = getenv("TESSIX_CWD");
    if (!folder) {
        log_me("authentication: no data folder, no keys\r\n");
        return FALSE;
    }
    const std::string path = std::string(folder) + "/" U_AUTHENTICATION_KEY_FILE;
    FILE* f = fopen(path.c_str(), "r");
    if (!f) {
        log_me("authentication: no key file %s\r\n", path.c_str());
        return FALSE;
    }
    char line[256];
    BOOLEAN found = FALSE;
    while (!found && fgets(line, sizeof line, f)) {
        const char* p = line;
        U64 index, n, e, d;
        if (!parseU64(p, &index) || index != (U64)key) continue;
        if (!parseU64(p, &n) || !parseU64(p, &e) || !parseU64(p, &d)) continue;
        if (n < 2 || n > 0xFFFFFFFFull || e == 0 || d == 0) continue;
        pKey->n = n;
        pKey->e = e;
        pKey->d = d;
        found = TRUE;
    }
    fclose(f);
    if (!found) log_me("authentication: key %d not provisioned\r\n", key);
    return found;
}

U64* U_AUTHENTICATION_ullConvertToPlaintext(int key, int size, const U64* ciphertext) {
    return convert(key, size, ciphertext, true);
}

U64* U_AUTHENTICATION_ullConvertToCiphertext(int key, int size, const U64* plaintext) {
    return convert(key, size, plaintext, false);
}

U64* U_AUTHENTICATION_ullGetRandomPlaintext(int key, int size) {
    RSA_PrivateKey k;
    if (size < 1 || !U_AUTHENTICATION_bLoadKey(key, &k)) return nullptr;
    U64* out = (U64*)H_MEMORY_pvMalloc((U32)size * sizeof(U64));
    srand((unsigned)time(nullptr));
    for (int i = 0; i < size; i++) out[i] = (U64)rand() % k.n;
    return out;
}

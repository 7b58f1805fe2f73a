#include "storage/u_aes.h"

namespace {

constexpr U8 xtime(U8 x) {
    return (U8)((x << 1) ^ ((x & 0x80) ? 0x1B : 0));
}

constexpr U8 gmul(U8 a, U8 b) {
    U8 p = 0;
    for (int i = 0; i < 8; i++) {
        if (b & 1) p ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return p;
}

constexpr U32 ror8(U32 x) {
    return (x >> 8) | (x << 24);
}

struct Tables {
    U32 Te0[256], Te1[256], Te2[256], Te3[256], Te4[256];
    U32 Td0[256], Td1[256], Td2[256], Td3[256], Td4[256];
    U32 rcon[10];
    constexpr Tables() : Te0(), Te1(), Te2(), Te3(), Te4(), Td0(), Td1(), Td2(), Td3(), Td4(), rcon() {
        U8 sbox[256] = {};
        U8 inv[256] = {};
        // The S-box from the multiplicative inverse in GF(2^8) (by powers of the generator 3)
        // and the affine map.
        U8 pow3[255] = {};
        U8 log3[256] = {};
        U8 g = 1;
        for (int i = 0; i < 255; i++) {
            pow3[i] = g;
            log3[g] = (U8)i;
            g = (U8)(g ^ xtime(g));
        }
        for (int x = 0; x < 256; x++) {
            const U8 invx = x == 0 ? 0 : pow3[(255 - log3[x]) % 255];
            U8 s = invx;
            U8 r = invx;
            for (int k = 0; k < 4; k++) {
                r = (U8)((r << 1) | (r >> 7));
                s ^= r;
            }
            sbox[x] = (U8)(s ^ 0x63);
        }
        for (int x = 0; x < 256; x++) inv[sbox[x]] = (U8)x;
        for (int x = 0; x < 256; x++) {
            const U8 s = sbox[x];
            const U32 e = ((U32)gmul(s, 2) << 24) | ((U32)s << 16) | ((U32)s << 8) | gmul(s, 3);
            Te0[x] = e;
            Te1[x] = ror8(e);
            Te2[x] = ror8(ror8(e));
            Te3[x] = ror8(ror8(ror8(e)));
            Te4[x] = (U32)s * 0x01010101u;
            const U8 v = inv[x];
            const U32 d =
                ((U32)gmul(v, 14) << 24) | ((U32)gmul(v, 9) << 16) | ((U32)gmul(v, 13) << 8) | gmul(v, 11);
            Td0[x] = d;
            Td1[x] = ror8(d);
            Td2[x] = ror8(ror8(d));
            Td3[x] = ror8(ror8(ror8(d)));
            Td4[x] = (U32)v * 0x01010101u;
        }
        U8 rc = 1;
        for (int i = 0; i < 10; i++) {
            rcon[i] = (U32)rc << 24;
            rc = xtime(rc);
        }
    }
};

constexpr Tables T;
static_assert(T.Te0[0] == 0xC66363A5u && T.Td0[0] == 0x51F4A750u, "AES T-tables");
static_assert(T.rcon[9] == 0x36000000u, "AES round constants");

inline U32 getU32(const U8* p) {
    return ((U32)p[0] << 24) | ((U32)p[1] << 16) | ((U32)p[2] << 8) | p[3];
}

inline void putU32(U8* p, U32 v) {
    p[0] = (U8)(v >> 24);
    p[1] = (U8)(v >> 16);
    p[2] = (U8)(v >> 8);
    p[3] = (U8)v;
}

inline U32 subWord(U32 w) {
    return (T.Te4[(w >> 24) & 0xFF] & 0xFF000000u) ^ (T.Te4[(w >> 16) & 0xFF] & 0x00FF0000u) ^
           (T.Te4[(w >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Te4[w & 0xFF] & 0x000000FFu);
}

inline U32 rotWord(U32 w) {
    return (w << 8) | (w >> 24);
}

}  // namespace

int U_AES_nSetupEncrypt(U32* rk, const U8* key, int keybits) {
    int nk;
    int nrounds;
    switch (keybits) {
        case 128:
            nk = 4, nrounds = 10;
            break;
        case 192:
            nk = 6, nrounds = 12;
            break;
        case 256:
            nk = 8, nrounds = 14;
            break;
        default:
            return 0;
    }
    const int words = 4 * (nrounds + 1);
    for (int i = 0; i < nk; i++) rk[i] = getU32(key + 4 * i);
    for (int i = nk; i < words; i++) {
        U32 temp = rk[i - 1];
        if (i % nk == 0)
            temp = subWord(rotWord(temp)) ^ T.rcon[i / nk - 1];
        else if (nk > 6 && i % nk == 4)
            temp = subWord(temp);
        rk[i] = rk[i - nk] ^ temp;
    }
    return nrounds;
}

int U_AES_nSetupDecrypt(U32* rk, const U8* key, int keybits) {
    const int nrounds = U_AES_nSetupEncrypt(rk, key, keybits);
    if (nrounds == 0) return 0;
    // The round keys in reverse order of rounds.
    for (int i = 0, j = 4 * nrounds; i < j; i += 4, j -= 4)
        for (int k = 0; k < 4; k++) {
            const U32 t = rk[i + k];
            rk[i + k] = rk[j + k];
            rk[j + k] = t;
        }
    // InvMixColumns on every round key but the first and the last.
    for (int i = 1; i < nrounds; i++)
        for (int k = 0; k < 4; k++) {
            const U32 w = rk[4 * i + k];
            rk[4 * i + k] = T.Td0[T.Te4[(w >> 24) & 0xFF] & 0xFF] ^ T.Td1[T.Te4[(w >> 16) & 0xFF] & 0xFF] ^
                            T.Td2[T.Te4[(w >> 8) & 0xFF] & 0xFF] ^ T.Td3[T.Te4[w & 0xFF] & 0xFF];
        }
    return nrounds;
}

void U_AES_vEncrypt(const U32* rk, int nrounds, const U8* plaintext, U8* ciphertext) {
    U32 s0 = getU32(plaintext) ^ rk[0];
    U32 s1 = getU32(plaintext + 4) ^ rk[1];
    U32 s2 = getU32(plaintext + 8) ^ rk[2];
    U32 s3 = getU32(plaintext + 12) ^ rk[3];
    U32 t0, t1, t2, t3;
    // Two rounds a pass.
    int r = nrounds >> 1;
    for (;;) {
        t0 = T.Te0[s0 >> 24] ^ T.Te1[(s1 >> 16) & 0xFF] ^ T.Te2[(s2 >> 8) & 0xFF] ^ T.Te3[s3 & 0xFF] ^ rk[4];
        t1 = T.Te0[s1 >> 24] ^ T.Te1[(s2 >> 16) & 0xFF] ^ T.Te2[(s3 >> 8) & 0xFF] ^ T.Te3[s0 & 0xFF] ^ rk[5];
        t2 = T.Te0[s2 >> 24] ^ T.Te1[(s3 >> 16) & 0xFF] ^ T.Te2[(s0 >> 8) & 0xFF] ^ T.Te3[s1 & 0xFF] ^ rk[6];
        t3 = T.Te0[s3 >> 24] ^ T.Te1[(s0 >> 16) & 0xFF] ^ T.Te2[(s1 >> 8) & 0xFF] ^ T.Te3[s2 & 0xFF] ^ rk[7];
        rk += 8;
        if (--r == 0) break;
        s0 = T.Te0[t0 >> 24] ^ T.Te1[(t1 >> 16) & 0xFF] ^ T.Te2[(t2 >> 8) & 0xFF] ^ T.Te3[t3 & 0xFF] ^ rk[0];
        s1 = T.Te0[t1 >> 24] ^ T.Te1[(t2 >> 16) & 0xFF] ^ T.Te2[(t3 >> 8) & 0xFF] ^ T.Te3[t0 & 0xFF] ^ rk[1];
        s2 = T.Te0[t2 >> 24] ^ T.Te1[(t3 >> 16) & 0xFF] ^ T.Te2[(t0 >> 8) & 0xFF] ^ T.Te3[t1 & 0xFF] ^ rk[2];
        s3 = T.Te0[t3 >> 24] ^ T.Te1[(t0 >> 16) & 0xFF] ^ T.Te2[(t1 >> 8) & 0xFF] ^ T.Te3[t2 & 0xFF] ^ rk[3];
    }
    // The last round without MixColumns.
    s0 = (T.Te4[t0 >> 24] & 0xFF000000u) ^ (T.Te4[(t1 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Te4[(t2 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Te4[t3 & 0xFF] & 0xFFu) ^ rk[0];
    s1 = (T.Te4[t1 >> 24] & 0xFF000000u) ^ (T.Te4[(t2 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Te4[(t3 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Te4[t0 & 0xFF] & 0xFFu) ^ rk[1];
    s2 = (T.Te4[t2 >> 24] & 0xFF000000u) ^ (T.Te4[(t3 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Te4[(t0 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Te4[t1 & 0xFF] & 0xFFu) ^ rk[2];
    s3 = (T.Te4[t3 >> 24] & 0xFF000000u) ^ (T.Te4[(t0 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Te4[(t1 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Te4[t2 & 0xFF] & 0xFFu) ^ rk[3];
    putU32(ciphertext, s0);
    putU32(ciphertext + 4, s1);
    putU32(ciphertext + 8, s2);
    putU32(ciphertext + 12, s3);
}

void U_AES_vDecrypt(const U32* rk, int nrounds, const U8* ciphertext, U8* plaintext) {
    U32 s0 = getU32(ciphertext) ^ rk[0];
    U32 s1 = getU32(ciphertext + 4) ^ rk[1];
    U32 s2 = getU32(ciphertext + 8) ^ rk[2];
    U32 s3 = getU32(ciphertext + 12) ^ rk[3];
    U32 t0, t1, t2, t3;
    int r = nrounds >> 1;
    for (;;) {
        t0 = T.Td0[s0 >> 24] ^ T.Td1[(s3 >> 16) & 0xFF] ^ T.Td2[(s2 >> 8) & 0xFF] ^ T.Td3[s1 & 0xFF] ^ rk[4];
        t1 = T.Td0[s1 >> 24] ^ T.Td1[(s0 >> 16) & 0xFF] ^ T.Td2[(s3 >> 8) & 0xFF] ^ T.Td3[s2 & 0xFF] ^ rk[5];
        t2 = T.Td0[s2 >> 24] ^ T.Td1[(s1 >> 16) & 0xFF] ^ T.Td2[(s0 >> 8) & 0xFF] ^ T.Td3[s3 & 0xFF] ^ rk[6];
        t3 = T.Td0[s3 >> 24] ^ T.Td1[(s2 >> 16) & 0xFF] ^ T.Td2[(s1 >> 8) & 0xFF] ^ T.Td3[s0 & 0xFF] ^ rk[7];
        rk += 8;
        if (--r == 0) break;
        s0 = T.Td0[t0 >> 24] ^ T.Td1[(t3 >> 16) & 0xFF] ^ T.Td2[(t2 >> 8) & 0xFF] ^ T.Td3[t1 & 0xFF] ^ rk[0];
        s1 = T.Td0[t1 >> 24] ^ T.Td1[(t0 >> 16) & 0xFF] ^ T.Td2[(t3 >> 8) & 0xFF] ^ T.Td3[t2 & 0xFF] ^ rk[1];
        s2 = T.Td0[t2 >> 24] ^ T.Td1[(t1 >> 16) & 0xFF] ^ T.Td2[(t0 >> 8) & 0xFF] ^ T.Td3[t3 & 0xFF] ^ rk[2];
        s3 = T.Td0[t3 >> 24] ^ T.Td1[(t2 >> 16) & 0xFF] ^ T.Td2[(t1 >> 8) & 0xFF] ^ T.Td3[t0 & 0xFF] ^ rk[3];
    }
    s0 = (T.Td4[t0 >> 24] & 0xFF000000u) ^ (T.Td4[(t3 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Td4[(t2 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Td4[t1 & 0xFF] & 0xFFu) ^ rk[0];
    s1 = (T.Td4[t1 >> 24] & 0xFF000000u) ^ (T.Td4[(t0 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Td4[(t3 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Td4[t2 & 0xFF] & 0xFFu) ^ rk[1];
    s2 = (T.Td4[t2 >> 24] & 0xFF000000u) ^ (T.Td4[(t1 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Td4[(t0 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Td4[t3 & 0xFF] & 0xFFu) ^ rk[2];
    s3 = (T.Td4[t3 >> 24] & 0xFF000000u) ^ (T.Td4[(t2 >> 16) & 0xFF] & 0x00FF0000u) ^
         (T.Td4[(t1 >> 8) & 0xFF] & 0x0000FF00u) ^ (T.Td4[t0 & 0xFF] & 0xFFu) ^ rk[3];
    putU32(plaintext, s0);
    putU32(plaintext + 4, s1);
    putU32(plaintext + 8, s2);
    putU32(plaintext + 12, s3);
}

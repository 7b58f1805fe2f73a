// Standard Base64 encoding and decoding.

#include "base/base64.h"

#include <cstring>

#include "runtime/h_memory.h"

namespace {

constexpr char s_cBase64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers lie above 63, the largest six-bit digit, so a single table lookup tells digit,
// padding and refused character apart.
constexpr U8 kPad = 64;
constexpr U8 kInvalid = 65;

struct DECODE_TABLE {
    U8 value[256];
};

constexpr DECODE_TABLE makeDecodeTable() {
    DECODE_TABLE t = {};
    // Everything is marked invalid first: a slot left at zero would read as the digit for "A". The
    // digits and "=" then overwrite their own slots.
    for (int i = 0; i < 256; i++) t.value[i] = kInvalid;
    for (int i = 0; i < 64; i++) t.value[(U8)s_cBase64Chars[i]] = (U8)i;
    t.value[(U8)'='] = kPad;
    return t;
}

constexpr DECODE_TABLE s_u8Base64Decode = makeDecodeTable();

}  // namespace

char* BASE64_pcEncode(const char* pu8Buffer, int nBufferLen) {
    if (!pu8Buffer || nBufferLen <= 0) return nullptr;
    // Worked out in 64 bits so a length near the int limit cannot wrap before the check against
    // the pool limit. Four bytes need two groups and the ending zero: 6 / 3 * 4 + 1 = 9.
    U64 size = ((U64)nBufferLen + 2) / 3 * 4 + 1;
    if (size > H_MEMORY_MAX_REQUEST) return nullptr;
    char* out = static_cast<char*>(H_MEMORY_pvMalloc((U32)size));
    const U8* in = reinterpret_cast<const U8*>(pu8Buffer);
    char* o = out;
    int i = 0;
    for (; i + 2 < nBufferLen; i += 3) {
        U32 v = (U32)in[i] << 16 | (U32)in[i + 1] << 8 | in[i + 2];
        *o++ = s_cBase64Chars[v >> 18];
        *o++ = s_cBase64Chars[(v >> 12) & 63];
        *o++ = s_cBase64Chars[(v >> 6) & 63];
        *o++ = s_cBase64Chars[v & 63];
    }
    int rest = nBufferLen - i;
    if (rest > 0) {
        // One byte left, 0x4D, gives v = 0x4D0000 and digits 19 and 16, so the text ends in
        // "TQ==".
        U32 v = (U32)in[i] << 16 | (rest > 1 ? (U32)in[i + 1] << 8 : 0);
        *o++ = s_cBase64Chars[v >> 18];
        *o++ = s_cBase64Chars[(v >> 12) & 63];
        *o++ = rest > 1 ? s_cBase64Chars[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    *o = '\0';
    return out;
}

U8* BASE64_pu8Decode(const char* pcInput, int* pnBufferLen) {
    if (pnBufferLen) *pnBufferLen = 0;
    if (!pcInput) return nullptr;
    size_t len = strlen(pcInput);
    U64 size = ((U64)len + 3) / 4 * 3;
    if (size > H_MEMORY_MAX_REQUEST) return nullptr;
    // Outside input: refuse what is not Base64 rather than decode it into meaningless bits.
    for (size_t i = 0; i < len; i++) {
        if (s_u8Base64Decode.value[(U8)pcInput[i]] == kInvalid) return nullptr;
    }

    // Empty text still gets a one-byte block, so its result is a pointer with count 0, while
    // refused input gives a null pointer.
    U8* out = static_cast<U8*>(H_MEMORY_pvMalloc(size ? (U32)size : 1));
    U8* o = out;
    for (size_t i = 0; i < len; i += 4) {
        // Characters of the group before its first "=" or the end of the text.
        U8 v[4] = {0, 0, 0, 0};
        int k = 0;
        while (k < 4 && i + k < len && s_u8Base64Decode.value[(U8)pcInput[i + k]] != kPad) {
            v[k] = s_u8Base64Decode.value[(U8)pcInput[i + k]];
            k++;
        }
        // k digits give k - 1 bytes, and a lone digit gives none. For "TWE=" the digits are 19, 22
        // and 4: 76 | 1 is 77, then 352 | 1 is cut to 97 by the cast.
        if (k >= 2) *o++ = (U8)(v[0] << 2 | v[1] >> 4);
        if (k >= 3) *o++ = (U8)(v[1] << 4 | v[2] >> 2);
        if (k == 4) *o++ = (U8)(v[2] << 6 | v[3]);
    }
    if (pnBufferLen) *pnBufferLen = (int)(o - out);
    return out;
}

BOOLEAN BASE64_bIsBase64(const char* pcInput) {
    if (!pcInput) return FALSE;
    size_t len = strlen(pcInput);
    if (len % 4 != 0) return FALSE;
    // Padding only closes the text: at most its last two places, nothing but padding after it.
    for (size_t i = 0; i < len; i++) {
        U8 v = s_u8Base64Decode.value[(U8)pcInput[i]];
        if (v == kInvalid) return FALSE;
        // In "TQ==" the first "=" must be followed by another, and the last place may hold one
        // freely. "TQ=A" fails here, and empty text passes as zero groups.
        if (v == kPad && (i + 2 < len || (i + 2 == len && pcInput[i + 1] != '='))) return FALSE;
    }
    return TRUE;
}

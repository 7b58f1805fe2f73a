// String utilities of the vector chart kit.
#include "vectorkit/ut_string.h"

namespace {

S32 s32Folded(char c) {
    // Going through S8 gives bytes from 0x80 up a negative value whether plain char is signed or
    // not, so they sort before ASCII on any platform.
    const S32 v = (S8)c;
    return v >= 'A' && v <= 'Z' ? v + 0x20 : v;
}

// Compares at most n pairs (n < 0: no limit), folding "A" to "Z" when asked.
S32 s32Compare(const char* a, const char* b, S64 n, bool fold) {
    for (S64 i = 0; n < 0 || i < n; i++) {
        const S32 x = fold ? s32Folded(a[i]) : (S8)a[i];
        const S32 y = fold ? s32Folded(b[i]) : (S8)b[i];
        // Returns the difference itself, so callers should test the sign and not compare with 1 or
        // -1.
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
    return 0;
}

}  // namespace

char* ut_strcpy(char* dst, const char* src) {
    S32 i = 0;
    for (; src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

// Unlike C's strncpy, this adds a terminator after the n characters and does not pad. Copying
// "abcdef" with n = 3 writes four bytes, so dst needs room for n + 1.
char* ut_strncpy(char* dst, const char* src, S32 n) {
    if (n <= 0) return dst;
    S32 i = 0;
    for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

char* ut_strcat(char* dst, const char* src) {
    ut_strcpy(dst + ut_strlen(dst), src);
    return dst;
}

char* ut_strncat(char* dst, const char* src, S32 n) {
    if (n <= 0) return dst;
    ut_strncpy(dst + ut_strlen(dst), src, n);
    return dst;
}

S32 ut_strlen(const char* s) {
    S32 n = 0;
    while (s[n] != '\0') ++n;
    return n;
}

S32 ut_strcmp(const char* a, const char* b) {
    return s32Compare(a, b, -1, false);
}

S32 ut_stricmp(const char* a, const char* b) {
    return s32Compare(a, b, -1, true);
}

S32 ut_strnicmp(const char* a, const char* b, S32 n) {
    // Must be caught here, since s32Compare reads a negative n as no limit.
    if (n <= 0) return 0;
    return s32Compare(a, b, n, true);
}

char* ut_itoa(S32 value, char* buffer, S32 base) {
    if (base != 10 && base != 2 && base != 16) return nullptr;
    // Bases 2 and 16 print the unsigned bit pattern, so -1 in base 16 is ffffffff.
    U32 magnitude = (U32)value;
    char* p = buffer;
    if (base == 10 && value < 0) {
        *p++ = '-';
        // Negating as unsigned also handles -2147483648, whose magnitude does not fit in S32.
        magnitude = 0u - magnitude;
    }
    char digits[33];
    S32 n = 0;
    do {
        const U32 d = magnitude % (U32)base;
        digits[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= (U32)base;
    } while (magnitude != 0);
    while (n > 0) *p++ = digits[--n];
    *p = '\0';
    return buffer;
}

S32 ut_sprintf(char* buffer, const char* format, double value) {
    static const double kPowers[10] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    S32 at = 0;
    const char* p = format;
    while (*p != '\0' && *p != '%') buffer[at++] = *p++;
    buffer[at] = '\0';
    // "%", fill, width digit, ".", decimals digit; a directive cut short by the format's end is none.
    if (*p != '%' || p[1] == '\0' || p[2] == '\0' || p[3] != '.') return 0;
    if (p[4] < '0' || p[4] > '9') return 0;
    const char fill = p[1];
    const S32 width = (U8)p[2] - '0';
    const S32 decimals = p[4] - '0';
    // Scaling makes the wanted decimals whole: 3.14159 with two decimals becomes 314.159, and the
    // point is put back on output.
    double v = value * kPowers[decimals];
    if (v != v) return 0;
    const S32 start = at;
    if (v < 0) {
        buffer[at++] = '-';
        buffer[at] = '\0';
        v = -v;
    }
    // Groups of four digits, lowest first; the top group takes what is left above them.
    S32 groups[102];
    S32 g = 1;
    while (v >= 10000) {
        v *= 0.0001;
        // Infinity never drops below 10000, so this limit ends the loop. It also leaves a spare
        // group for a rounding carry.
        if (++g >= 101) return 0;
    }
    S32 top = (S32)v;
    double fraction = v - top;
    groups[g - 1] = top;
    for (S32 k = g - 2; k >= 0; k--) {
        fraction *= 10000;
        groups[k] = (S32)fraction;
        fraction -= groups[k];
    }
    const S32 remainder = (S32)(fraction * 10000);
    if (remainder >= 5000) {
        groups[0]++;
        // A carry can lengthen the number: 99.999 with two decimals rounds 9999 up to 10000, which
        // becomes groups 0 and 1 and prints as 100.00.
        for (S32 k = 0; k < g && groups[k] >= 10000; k++) {
            groups[k] = 0;
            if (k + 1 == g) groups[g++] = 0;
            groups[k + 1]++;
        }
    }
    char digits[4 * 102 + 12];
    S32 n = 0;
    for (S32 k = 0; k < g - 1; k++) {
        S32 x = groups[k];
        for (S32 j = 0; j < 4; j++, x /= 10) digits[n++] = (char)('0' + x % 10);
    }
    // A zero top group yields no digits; the padding below supplies them, so 0.05 with two
    // decimals gets its leading zeros.
    for (top = groups[g - 1]; top > 0; top /= 10) digits[n++] = (char)('0' + top % 10);
    while (n < decimals + 1) digits[n++] = '0';
    for (S32 k = n - 1; k >= 0; k--) {
        buffer[at++] = digits[k];
        if (k == decimals && decimals > 0) buffer[at++] = '.';
    }
    buffer[at] = '\0';
    const S32 length = at - start;
    if (length < width) {
        const S32 shift = width - length;
        // Moves from the terminator backward so that no character is overwritten before it is
        // copied. The fill lands left of any minus sign.
        for (S32 k = at; k >= start; k--) buffer[k + shift] = buffer[k];
        for (S32 k = 0; k < shift; k++) buffer[start + k] = fill;
        at += shift;
    }
    return at;
}

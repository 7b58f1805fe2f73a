#include "vectorkit/ut_string.h"

char* ut_strncpy(char* dst, const char* src, S32 n) {
    if (n <= 0) return dst;
    S32 i = 0;
    for (; i < n && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
    return dst;
}

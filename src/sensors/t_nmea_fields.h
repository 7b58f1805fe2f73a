#pragma once
// Field access in a received sentence: fields end at ",", the last one at "*" or the end.

#include <stdlib.h>

namespace nmea {

// The next field, terminated in place; none when the sentence has no further field. pTerm gets
// the character that ended the field (',', '*' or 0).
inline char* pcField(char** pp, char* pTerm = nullptr) {
    char* start = *pp;
    if (!start) return nullptr;
    char* p = start;
    while (*p && *p != ',' && *p != '*') p++;
    if (pTerm) *pTerm = *p;
    if (*p == ',') {
        *p = 0;
        *pp = p + 1;
    } else {
        *p = 0;
        *pp = nullptr;
    }
    return start;
}

// atoi of a field: plain digit runs, which is nearly every field a receiver sends, are converted
// here; anything else (signs, blanks, long runs) is left to the library.
inline int nAtoi(const char* p) {
    unsigned v = 0;
    int i = 0;
    for (; i < 9 && p[i] >= '0' && p[i] <= '9'; i++) v = v * 10 + (unsigned)(p[i] - '0');
    if (i == 0 || (p[i] >= '0' && p[i] <= '9')) return atoi(p);
    return (int)v;
}

// The field starts with a number.
inline bool bHoldsNumber(const char* f) {
    if (!f || !*f) return false;
    char* end;
    strtod(f, &end);
    return end != f;
}

}  // namespace nmea

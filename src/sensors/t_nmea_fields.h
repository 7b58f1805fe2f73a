#pragma once
// Field access in a received sentence: fields end at ",", the last one at "*" or the end. Every
// numeric field is read through the readers here, which refuse what NMEA 0183 cannot carry in it:
// an empty (null) field, anything but plain decimal digits with an optional sign and point (no
// blanks, exponents, "nan" or "inf"), and values outside the field's range. A refused field
// writes nothing, so its key stays invalid instead of taking a made-up value.

#include "runtime/types.h"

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

// A number as NMEA 0183 writes it ("-12.50", "007", ".5"), within [lo, hi]. A field may end at
// its terminator or at ',' or '*' (for fields not cut out by pcField).
bool bReadNumber(const char* f, double lo, double hi, double* pValue);
bool bReadFloat(const char* f, float lo, float hi, float* pValue);
// A whole number: digits with an optional sign, within [lo, hi].
bool bReadInt(const char* f, S32 lo, S32 hi, S32* pValue);
// "hhmmss" with optional decimals: the seconds of the day. Hours 0-23, minutes 0-59 and seconds
// 0-60 (a leap second); the fraction is dropped.
bool bReadTime(const char* f, U32* pSecondsOfDay);
// "ddmmyy" of the years 2000 to 2099: the days since 1970-01-01. The day must exist in its month.
bool bReadDate(const char* f, U32* pDaysSince1970);
// "ddmm.mmm" (latitude, digits 2) or "dddmm.mmm" (longitude, digits 3) and the hemisphere letter:
// signed degrees. Minutes below 60, at most 90 or 180 degrees.
bool bReadLatitude(const char* f, const char* pHemisphere, double* pDegrees);
bool bReadLongitude(const char* f, const char* pHemisphere, double* pDegrees);

}  // namespace nmea

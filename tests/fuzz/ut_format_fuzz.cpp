// The kit's number formatting on random input: ut_itoa of any value in every base, against C's own
// digits; ut_sprintf of any value with any format, whose result must be the length of the text it
// wrote and, where the kit's rounding agrees with it (a space fill, scaled values below 1e9, away
// from halfway cases and from zero), the text C's printf "%*.*f" writes. Input: 4 bytes of an integer, a base
// selector, 8 bytes of a double, then the format.

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "vectorkit/ut_string.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& a, const std::string& b) {
    fprintf(stderr, "ut format fuzz: %s: \"%s\" against \"%s\"\n", what, a.c_str(), b.c_str());
    abort();
}

void checkItoa(S32 value, int selector) {
    static const S32 kBases[] = {10, 2, 16, 8, 0, -10, 36, 1};
    const S32 base = kBases[selector % 8];
    char got[48];
    memset(got, '#', sizeof got);
    char* r = ut_itoa(value, got, base);
    if (base != 10 && base != 2 && base != 16) {
        if (r != nullptr || got[0] != '#') fail("a base without digits wrote", got, "");
        return;
    }
    char want[48];
    if (base == 10) snprintf(want, sizeof want, "%d", (int)value);
    if (base == 16) snprintf(want, sizeof want, "%x", (unsigned)value);
    if (base == 2) {
        int n = 0;
        U32 v = (U32)value;
        char rev[33];
        do rev[n++] = (char)('0' + (v & 1));
        while ((v >>= 1) != 0);
        for (int i = 0; i < n; i++) want[i] = rev[n - 1 - i];
        want[n] = 0;
    }
    if (r != got || strcmp(got, want) != 0) fail("itoa", got, want);
}

void checkSprintf(const char* format, double value) {
    static char got[4096];
    const S32 n = ut_sprintf(got, format, value);
    if (n == 0) return;
    if (n != (S32)strlen(got)) fail("length", got, std::to_string(n));
    const char* directive = strchr(format, '%');
    if (!directive || directive[1] != ' ' || directive[2] < '0' || directive[2] > '9') return;
    const int width = directive[2] - '0', decimals = directive[4] - '0';
    const double scaled = fabs(value) * pow(10.0, decimals);
    // Its groups of four digits are split off by repeated multiplications: below 1e9 their rounding
    // errors stay far below the halfway margin left out here.
    if (value == 0 || !(scaled < 1e9) || fabs(scaled - floor(scaled) - 0.5) < 1e-5) return;
    char want[4096];
    const int prefix = (int)(directive - format);
    snprintf(want, sizeof want, "%.*s%*.*f", prefix, format, width, decimals, value);
    if (strcmp(got, want) != 0) fail("sprintf", got, want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 13) return 0;
    S32 value;
    memcpy(&value, data, 4);
    checkItoa(value, data[4]);
    double d;
    memcpy(&d, data + 5, 8);
    const std::string format((const char*)data + 13, size - 13 < 200 ? size - 13 : 200);
    checkSprintf(format.c_str(), d);
    // The same value in the kit's own formats.
    for (const char* f : {"% 4.2f", "% 3.1f", "Depth % 6.0f m"}) checkSprintf(f, d);
    return 0;
}

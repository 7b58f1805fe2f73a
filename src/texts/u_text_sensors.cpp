/*
 * Builds one table of 27 text pointers for each entry of the header's list. The compiler derives
 * the two-byte form from the same literal as the narrow one, so the two can't drift apart. The
 * included header also matters for linkage: its extern declarations make these const arrays
 * visible to other source files.
 */
#include "texts/u_text_sensors.h"

#include <stddef.h>

namespace {

// The wide form of a narrow text, made by the compiler: each byte becomes 0, byte.
template <size_t N>
struct WideText {
    // N counts the closing zero, which leaves room for a two-byte end: "High" gives N = 5 and 10
    // bytes.
    char s[2 * N];
    constexpr explicit WideText(const char (&narrow)[N]) : s{} {
        // Stops before the closing zero; the high bytes and the end are zero from s{}. "\272C"
        // becomes 0, 0xBA, 0, C, 0, 0.
        for (size_t i = 0; i + 1 < N; i++) s[2 * i + 1] = narrow[i];
    }
};

}  // namespace

// The wide object is static, so pointers to it stay valid for the whole run. If
// NUMBER_OF_LANGUAGES were above 27, the last entries would be null; below 27, the build fails.
#define U_TEXT_SENSORS_DEFINE(name, n)                            \
    static constexpr WideText<sizeof(n)> name##_wide(n);          \
    const char* const name[NUMBER_OF_LANGUAGES] = {n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   n,             \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s, \
                                                   name##_wide.s};
U_TEXT_SENSORS_TEXTS(U_TEXT_SENSORS_DEFINE)
#undef U_TEXT_SENSORS_DEFINE

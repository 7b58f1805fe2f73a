// The kit's string utilities: copies and appends with their limits, signed-byte comparisons with and
// without case folding, integer and decimal formatting.

#include "vectorkit/ut_string.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>

namespace {

// A buffer whose unused bytes show what was written.
struct Buf {
    char b[64];
    // Fills the array with '#' before copying init and its terminator, so init can have at most 63
    // characters. The default "" still writes a terminator into b[0].
    Buf(const char* init = "") {
        memset(b, '#', sizeof b);
        memcpy(b, init, strlen(init) + 1);
    }
    // Takes n bytes whatever they are, so a comparison also covers the terminator and the
    // untouched bytes after it.
    std::string upTo(size_t n) const { return std::string(b, n); }
};

TEST(UtString, CopiesAndAppends) {
    Buf a;
    EXPECT_EQ(ut_strcpy(a.b, "abc"), a.b);
    // The length is given because the literal holds a zero byte, at which a plain conversion to
    // std::string would stop.
    EXPECT_EQ(a.upTo(5), std::string("abc\0#", 5));
    const struct {
        const char* src;
        // Counts characters without the terminator: 3 writes "abc" and a zero, four bytes in all.
        // A shorter source is not padded with zeros as strncpy would do, and 0 or less writes
        // nothing, not even a terminator.
        S32 n;
        std::string want;  // the first 8 bytes
    } copies[] = {
        {"abcdef", 3, std::string("abc\0####", 8)},
        {"abcdef", 0, "########"},
        {"abcdef", -1, "########"},
        {"ab", 5, std::string("ab\0#####", 8)},
        {"abcdef", 6, std::string("abcdef\0#", 8)},
    };
    for (const auto& c : copies) {
        Buf d("");
        // Overwrites the terminator the constructor left in b[0], because the cases with nothing
        // copied expect all eight bytes untouched.
        memset(d.b, '#', sizeof d.b);
        EXPECT_EQ(ut_strncpy(d.b, c.src, c.n), d.b);
        EXPECT_EQ(d.upTo(8), c.want) << c.n;
    }
    Buf cat("ab");
    ut_strcat(cat.b, "cd");
    EXPECT_EQ(cat.upTo(6), std::string("abcd\0#", 6));
    // The limit applies to the characters appended, not to the total: 2 turns "ab" into "abxy".
    // Zero and negative limits leave the string as it was.
    const struct {
        const char* src;
        S32 n;
        std::string want;
    } appends[] = {{"xyz", 2, std::string("abxy\0#", 6)},
                   {"xyz", 9, std::string("abxyz\0", 6)},
                   {"xyz", 0, std::string("ab\0###", 6)},
                   {"xyz", -4, std::string("ab\0###", 6)}};
    for (const auto& c : appends) {
        Buf d("ab");
        EXPECT_EQ(ut_strncat(d.b, c.src, c.n), d.b);
        EXPECT_EQ(d.upTo(6), c.want) << c.n;
    }
    EXPECT_EQ(ut_strlen(""), 0);
    EXPECT_EQ(ut_strlen("Depth"), 5);
}

// Bytes compare as signed values: 0xE9 sorts before "a"; only "A" to "Z" fold.
TEST(UtString, Comparisons) {
    // The result is the difference of the first bytes that differ, with the terminator counting as
    // 0: "a" against "ab" gives 0 - 98. 0xE9 is -23 as a signed byte; unsigned bytes would give
    // 233 - 97 and the opposite order. The pairs "[" "{" and "@" "`" lie just outside the letters
    // and are 32 apart like them, so they catch a fold with too wide a range.
    const struct {
        const char* a;
        const char* b;
        S32 cmp, icmp;
    } cases[] = {
        {"a", "ab", -98, -98},
        {"ab", "a", 98, 98},
        {"abc", "abc", 0, 0},
        {"\xE9", "a", -23 - 97, -23 - 97},
        {"Buoy", "bUOY", 'B' - 'b', 0},
        {"[", "{", '[' - '{', '[' - '{'},
        {"", "", 0, 0},
        {"Z", "z", 'Z' - 'z', 0},
        {"@", "`", '@' - '`', '@' - '`'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ut_strcmp(c.a, c.b), c.cmp) << c.a << " " << c.b;
        EXPECT_EQ(ut_stricmp(c.a, c.b), c.icmp) << c.a << " " << c.b;
    }
    // With 6 characters the "S" meets the end of "light" and the result is 's', not 'S', so
    // folding goes to lower case. A limit of 0 or less compares nothing and gives 0, and a limit
    // beyond both strings stops at their terminators.
    const struct {
        const char* a;
        const char* b;
        S32 n, want;
    } limited[] = {{"LIGHTS", "light", 5, 0}, {"LIGHTS", "light", 6, 's'}, {"LIGHTS", "light", 0, 0},
                   {"abc", "abd", -1, 0},     {"ab", "AB", 9, 0},          {"abc", "abd", 3, 'c' - 'd'}};
    for (const auto& c : limited) EXPECT_EQ(ut_strnicmp(c.a, c.b, c.n), c.want) << c.a << " " << c.n;
}

// Base 10 alone prints a sign. Bases 2 and 16 show the 32-bit pattern, so -255 becomes ffffff01.
// The smallest value is included because its magnitude does not fit in a signed 32-bit integer.
TEST(UtString, Integers) {
    const struct {
        S32 value, base;
        const char* want;
    } cases[] = {
        {-255, 16, "ffffff01"},
        {-255, 10, "-255"},
        {0, 10, "0"},
        {0, 2, "0"},
        {0, 16, "0"},
        {(S32)0x80000000, 10, "-2147483648"},
        {2147483647, 10, "2147483647"},
        {5, 2, "101"},
        {-1, 2, "11111111111111111111111111111111"},
        {0xABCDEF, 16, "abcdef"},
        {1000, 10, "1000"},
    };
    for (const auto& c : cases) {
        // The longest result is 32 binary digits and a terminator, 33 bytes.
        char buf[40];
        EXPECT_EQ(ut_itoa(c.value, buf, c.base), buf);
        EXPECT_STREQ(buf, c.want) << c.value << " base " << c.base;
    }
    Buf untouched;
    for (const S32 base : {8, 0, -10, 36}) EXPECT_EQ(ut_itoa(5, untouched.b, base), nullptr);
    // Looks at b[1] because the constructor already put a terminator in b[0].
    EXPECT_EQ(untouched.b[1], '#');
}

// Differs from C's printf in several ways. The space after % reserves no room for a sign, zeros
// are padded before the minus ("00-2.5"), and text after the directive is dropped. 2.25 to one
// decimal gives 2.3, since 22.5 rounds away from zero. A small negative value keeps its sign as
// "-0.00", while negative zero prints none. The width is a minimum that longer numbers exceed.
TEST(UtString, DecimalsAsTheKitFormatsThem) {
    const struct {
        const char* format;
        double value;
        const char* want;
        S32 length;
    } cases[] = {
        {"% 4.2f", 3.14159, "3.14", 4},
        {"% 4.2f", 2.5, "2.50", 4},
        {"% 4.2f", 0.004, "0.00", 4},
        {"% 4.2f", -0.004, "-0.00", 5},
        {"% 4.2f", 0.005, "0.01", 4},
        {"% 4.2f", 0.05, "0.05", 4},
        {"% 6.1f", -2.5, "  -2.5", 6},
        {"% 3.1f", 2.25, "2.3", 3},
        {"% 3.1f", 123.45, "123.5", 5},
        {"%06.1f", -2.5, "00-2.5", 6},
        {"% 1.0f", 9999.6, "10000", 5},
        {"% 1.0f", 0.0, "0", 1},
        {"% 1.0f", -0.0, "0", 1},
        {"% 9.3f", 123456789.0625, "123456789.063", 13},
        {"Depth % 4.2f m", 1, "Depth 1.00", 10},
        {"% 4.2fXYZ", 1, "1.00", 4},
    };
    for (const auto& c : cases) {
        Buf b;
        EXPECT_EQ(ut_sprintf(b.b, c.format, c.value), c.length) << c.format << " " << c.value;
        EXPECT_STREQ(b.b, c.want) << c.format << " " << c.value;
    }
}

// Formats without a whole directive and values that are not finite give 0; the buffer holds the
// prefix (and a sign) copied before the failure was found.
TEST(UtString, DecimalsRefused) {
    const struct {
        const char* format;
        double value;
        const char* prefix;
    } cases[] = {
        {"no directive", 1, "no directive"},
        {"a%", 1, "a"},
        {"a% ", 1, "a"},
        {"a% 4", 1, "a"},
        {"a% 4,2f", 1, "a"},
        {"a% 4.xf", 1, "a"},
        {"% 4.2f", INFINITY, ""},
        {"% 4.2f", -INFINITY, "-"},
        {"% 4.2f", NAN, ""},
    };
    for (const auto& c : cases) {
        Buf b;
        // The return value is 0 even where the buffer holds text, so it is not the length of what
        // was written.
        EXPECT_EQ(ut_sprintf(b.b, c.format, c.value), 0) << c.format;
        EXPECT_STREQ(b.b, c.prefix) << c.format;
    }
}

// Against C's printf "%*.*f" wherever the kit's rounding agrees with it: away from halfway cases
// (the kit rounds the scaled double half away from zero, printf the binary value exactly) and from
// zero (the kit prints negative zero without a sign).
TEST(UtString, DecimalsAgreeWithPrintf) {
    // The fixed seed gives the same sequence of values in every run, so a failure can be repeated.
    std::mt19937_64 random(85);
    int compared = 0;
    for (int i = 0; i < 20000; i++) {
        const int decimals = (int)(random() % 5);
        const int width = (int)(random() % 10);
        // Scales from 0.001 to 100000 times a number between 0 and 2.
        const double magnitude = pow(10.0, (double)(random() % 9) - 3);
        double v = (double)(random() % 2000001) / 1000000.0 * magnitude * ((random() & 1) ? 1 : -1);
        const double scaled = fabs(v) * pow(10.0, decimals);
        // Scaling shows the halfway cases: 2.25 with one decimal becomes 22.5, whose fraction of
        // 0.5 is skipped. The margin also takes in values that the multiplication moved slightly
        // off the half.
        if (fabs(scaled - floor(scaled) - 0.5) < 1e-6 || v == 0) continue;
        char want[64], format[8];
        snprintf(want, sizeof want, "%*.*f", width, decimals, v);
        // The longest format, such as "% 9.4f", has six characters and so fits in the 8 bytes with
        // its terminator.
        snprintf(format, sizeof format, "%% %d.%df", width, decimals);
        char got[64];
        EXPECT_EQ(ut_sprintf(got, format, v), (S32)strlen(want));
        ASSERT_STREQ(got, want) << v << " " << format;
        compared++;
    }
    // Makes sure the skipped values did not leave the comparison with too few cases to mean
    // anything.
    EXPECT_GT(compared, 15000);
}

}  // namespace

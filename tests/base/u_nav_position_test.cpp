/*
 * Checks that latitudes and longitudes become text and are read back, both in one-byte languages
 * and in those that use two bytes per character. The fixture starts the runtime and a database in
 * a temporary directory, then selects a language. That selected language, not the language
 * argument of the formatter, decides how wide the text is taken to be. The format and parse
 * helpers hide buffers and terminators, so the tests compare plain strings.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"

namespace {

// The text up to its terminator: one zero byte narrow, two wide.
std::string text(const char* p, bool wide) {
    if (!wide) return p;
    // Goes by pairs, since a Latin letter in wide text has a zero first byte that must not end the
    // string.
    size_t n = 0;
    while (p[n] || p[n + 1]) n += 2;
    return std::string(p, n);
}

// Puts a zero byte before each character, so the high byte comes first: N becomes 00 4E.
std::string widen(const std::string& narrow) {
    std::string w;
    for (char c : narrow) {
        w += '\0';
        w += c;
    }
    return w;
}

// The selected language outlives a single call, so SetUp puts it back to 0 for each test.
class PositionText : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_dir.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        language(0);
    }
    static void language(U32 lang) {
        H_DATABASE_bUpdateValueU32(FCC("SLNG"), lang, P_NORMAL);
        // Has to follow the database update, so that the refresh finds the new value.
        U_WSTRING_vUpdateCurrentLanguage();
    }
    static std::string format(DATA_TYPE type, double v, NAV_FORMAT_ENUM f, INFO_POSITION_SPACING space,
                              U32 lang = 0) {
        char buf[U_NAV_POSITION_TEXT_SIZE];
        // The filler is not zero, so a terminator found inside the buffer was written by the
        // formatter.
        memset(buf, 0x7F, sizeof buf);
        U_NAV_vFormatPosition(type, v, buf, f, lang, space);
        return text(buf, U_WSTRING_bIsUnicodeLanguage());
    }
    static bool parse(DATA_TYPE type, const std::string& s, double* v) {
        // Two extra zero bytes end the text in either width.
        std::string z = s + std::string(2, '\0');
        // The format passed is fixed, yet texts with decimal degrees or with seconds are read too,
        // as the Parses table shows.
        return U_NAV_bParsePosition(type, z.c_str(), v, F_DD_MM_MMM, 0);
    }

    tessix_test::TempDir m_dir;
};

// \272 is the byte of the degree mark. An octal escape takes at most three digits, so \27230 is
// that byte followed by 30. Latitudes have two degree digits, longitudes three.
TEST_F(PositionText, Formats) {
    const struct {
        DATA_TYPE type;
        double v;
        NAV_FORMAT_ENUM f;
        INFO_POSITION_SPACING space;
        const char* out;
    } kCases[] = {
        {D_POSITION_LAT, 45.5, F_DD_MM_MMM, IPS_SPACE, "N 45\27230.000'"},
        {D_POSITION_LON, -122.25, F_DD_DDDDD, IPS_NO_SPACE, "W122.25000\272"},
        {D_POSITION_LAT, 45.5, F_DD_DDDDD, IPS_NO_SPACE, "N45.50000\272"},
        {D_POSITION_LAT, 45.5, F_DD_MM_SS, IPS_NO_SPACE, "N45\27230'00\""},
        {D_POSITION_LON, 8.5, F_DD_MM_MMM, IPS_NO_SPACE, "E008\27230.000'"},
        {D_POSITION_LON, 8.5, F_DD_MM_SS, IPS_SPACE, "E 008\27230'00\""},
        {D_POSITION_LAT, -5.25, F_DD_DDDDD, IPS_SPACE, "S 05.25000\272"},
        {D_POSITION_LAT, 10.9999999, F_DD_MM_MMM, IPS_NO_SPACE, "N11\27200.000'"},  // minutes carry
        {D_POSITION_LAT, 10.999999, F_DD_MM_SS, IPS_NO_SPACE, "N11\27200'00\""},    // both carry
        {D_POSITION_LAT, 10.9998, F_DD_MM_SS, IPS_NO_SPACE, "N10\27259'59\""},
        {D_POSITION_LAT, 0.0, F_DD_MM_MMM, IPS_NO_SPACE, "N00\27200.000'"},
        {D_POSITION_LON, 0.0, F_DD_MM_MMM, IPS_NO_SPACE, "E000\27200.000'"},
        {D_POSITION_LAT_MM, 1.0, F_DD_MM_MMM, IPS_NO_SPACE, "E001\27200.000'"},  // not a latitude
        {D_POSITION_LAT, 45.5, F_24HOUR, IPS_NO_SPACE, "N45\27230.000'"},        // a date format
    };
    for (const auto& c : kCases)
        EXPECT_EQ(format(c.type, c.v, c.f, c.space), c.out) << c.v << " format " << c.f;
}

TEST_F(PositionText, OutOfRangeInputStaysInTheBuffer) {
    for (double v : {1e300, -1e300, (double)NAN, (double)INFINITY}) {
        for (NAV_FORMAT_ENUM f : {F_DD_DDDDD, F_DD_MM_MMM, F_DD_MM_SS}) {
            std::string s = format(D_POSITION_LON, v, f, IPS_SPACE, 99);  // and an unknown language
            EXPECT_LE(s.size(), 2 + 30u);
            // Either letter is accepted, as NaN has no meaningful hemisphere; what counts is a
            // bounded text with a valid start.
            EXPECT_TRUE(s[0] == 'E' || s[0] == 'W') << s;
        }
    }
}

TEST_F(PositionText, WideLanguagesFormatWideText) {
    language(22);
    // Stops here if language 22 is not wide, as the comparisons below would then be meaningless.
    ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
    EXPECT_EQ(format(D_POSITION_LAT, 45.5, F_DD_MM_MMM, IPS_SPACE, 22), widen("N 45\27230.000'"));
    EXPECT_EQ(format(D_POSITION_LON, -122.25, F_DD_MM_SS, IPS_NO_SPACE, 22), widen("W122\27215'00\""));
}

// A false result does not mean that nothing was stored: with a wrong letter the value is still
// written, without a sign. Without a degree mark the call succeeds with 0, so N 45 does not give
// 45.
TEST_F(PositionText, Parses) {
    const struct {
        DATA_TYPE type;
        const char* in;
        bool ok;
        double v;
    } kCases[] = {
        {D_POSITION_LAT, "S 33\27252.000'", true, -33.866666666666667},
        {D_POSITION_LAT, "N 45\27230'", true, 45.5},
        {D_POSITION_LAT, "N 45", true, 0.0},  // no degree mark
        {D_POSITION_LON, "W 122\27215'30\"", true, -122.25833333333334},
        {D_POSITION_LON, "E 008.50000\272", true, 8.5},
        {D_POSITION_LON, "E 8\272 30'", true, 8.5},
        {D_POSITION_LAT, "X 45\27230'", false, 45.5},  // neither letter: the value stays positive
        {D_POSITION_LAT, "E 8\272", false, 8.0},       // a longitude letter
        {D_POSITION_LON, "S 8\272", false, 8.0},
    };
    for (const auto& c : kCases) {
        // -999 is no possible coordinate, so it shows whether the parser wrote anything.
        double v = -999;
        EXPECT_EQ(parse(c.type, c.in, &v), c.ok) << c.in;
        EXPECT_DOUBLE_EQ(v, c.v) << c.in;
    }
    // No space after the letter, or nothing at all: false and nothing stored.
    for (const char* in : {"N45\272", "", "N"}) {
        double v = -999;
        EXPECT_FALSE(parse(D_POSITION_LAT, in, &v)) << in;
        EXPECT_EQ(v, -999) << in;
    }
}

TEST_F(PositionText, RoundTrips) {
    for (U32 lang : {0u, 24u}) {
        language(lang);
        // The text is made with IPS_SPACE because the parser refuses a letter that is not followed
        // by a space.
        for (NAV_FORMAT_ENUM f : {F_DD_DDDDD, F_DD_MM_MMM, F_DD_MM_SS}) {
            for (double v : {-179.99, -122.25, -33.875, 0.5, 45.5, 179.5}) {
                DATA_TYPE type = std::fabs(v) > 90 ? D_POSITION_LON : D_POSITION_LAT;
                char buf[U_NAV_POSITION_TEXT_SIZE];
                U_NAV_vFormatPosition(type, v, buf, f, lang, IPS_SPACE);
                double back = 0;
                EXPECT_TRUE(U_NAV_bParsePosition(type, buf, &back, f, lang)) << lang << " " << f << " " << v;
                // Minutes keep a thousandth, seconds a whole second.
                EXPECT_NEAR(back, v, 1.0 / 3600) << lang << " " << f << " " << v;
            }
        }
    }
}

TEST_F(PositionText, WideParsingTakesBothSpaces) {
    language(23);
    double v = 0;
    // The length 4 is given explicitly because the literal contains zero bytes: 00 53 is S and 30
    // 00 the ideographic space.
    std::string ideographic = std::string("\0S\x30\0", 4) + widen("33\27230'");
    EXPECT_TRUE(parse(D_POSITION_LAT, ideographic, &v));
    EXPECT_DOUBLE_EQ(v, -33.5);
    EXPECT_TRUE(parse(D_POSITION_LAT, widen("N 1\27230'"), &v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    // The character after the letter must be a space; a minus sign there is refused.
    EXPECT_FALSE(parse(D_POSITION_LAT, widen("N-1\27230'"), &v));
    EXPECT_FALSE(parse(D_POSITION_LAT, widen("N"), &v));
    // The longest longitude keeps its minutes.
    EXPECT_TRUE(parse(D_POSITION_LON, widen("W 122\27215.000'"), &v));
    EXPECT_DOUBLE_EQ(v, -122.25);
}

}  // namespace

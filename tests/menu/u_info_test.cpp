// Data-box value formatting. Expected texts were worked out apart from the code: unit factors
// from GNU units (1 ft = 0.3048 m, 1 fathom = 1.8288 m, 1 kn = 1852/3600 m/s, 1 mph = 0.44704 m/s,
// 1 inHg = 33.8639 hPa, 1 US gal = 3.785411784 L), times from Python's time.strftime.

#include "menu/u_info.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "base/u_wstring.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/text_reference.h"
#include "menu/t_info.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "texts/u_text.h"
#include "texts/u_text_info.h"

namespace {

using tessix_test::SetLanguage;

void setU32(FOURCHARID k, U32 v, DATA_TYPE t = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
void setFloat(FOURCHARID k, float v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

// A wide text as a narrow string, for comparisons ("\0" "1" -> "1").
std::string narrowOf(const char* text) {
    char out[T_INFO_VALUE_SIZE];
    U_WSTRING_vUnicode2Ascii(out, text, sizeof out, TRUE);
    return out;
}

class InfoFormat : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
    }
    void TearDown() override { SetLanguage(0); }

    // Formats the key; the text is narrowed back in the wide languages.
    std::string format(FOURCHARID k, const char** units = nullptr, DIGITS_FORMAT fmt = SMALL_TENTHS) {
        char value[T_INFO_VALUE_SIZE];
        const char* u = nullptr;
        BOOLEAN valid = FALSE;
        const FONT_DEF* f = sans_bold_size44_font_def_ptr;
        EXPECT_GT(T_INFO_nInfoStrings(value, &u, &valid, 100, k, f, sans_bold_size14_font_def_ptr, f, fmt,
                                      (U32)nCurrentLanguage(), sizeof value, nullptr, nullptr),
                  0);
        if (units) *units = u;
        return U_WSTRING_bIsUnicodeLanguage() ? narrowOf(value) : std::string(value);
    }
};

struct ValueCase {
    const char* key;
    DATA_TYPE type;
    double value;          // floats for the float kinds, else the 32-bit value
    const char* unitsKey;  // or null
    U32 unit;
    DIGITS_FORMAT fmt;
    const char* text;
    const char* const* units;  // the expected units text, null for none
};

const ValueCase kValues[] = {
    {"IDEP", D_DEPTH, 99.94, "SUDP", U_METRES, SMALL_TENTHS, "99.9", m},
    {"IDEP", D_DEPTH, 99.97, "SUDP", U_METRES, SMALL_TENTHS, "100", m},
    {"IDEP", D_DEPTH, 12.34, "SUDP", U_METRES, NO_TENTHS, "12", m},
    {"IDEP", D_DEPTH, 10.0, "SUDP", U_FEET, SMALL_TENTHS, "32.8", ft},
    {"IDEP", D_DEPTH, 200.0, "SUDP", U_FEET, SMALL_TENTHS, "656", ft},
    {"IDEP", D_DEPTH, 30.0, "SUDP", U_FATHOMS, SMALL_TENTHS, "16.4", fthm},
    {"IDEP", D_DEPTH, 183.0, "SUDP", U_FATHOMS, SMALL_TENTHS, "100", fthm},
    {"IDEP", D_DEPTH, 10.0, "SUDP", U_STAT_MILES, SMALL_TENTHS, "0", sm},
    {"ISPD", D_SPEED, 9.94, "SUSP", U_MPS, SMALL_TENTHS, "9.9", meters_per_sec},
    {"ISPD", D_SPEED, 9.97, "SUSP", U_MPS, SMALL_TENTHS, "10", meters_per_sec},
    {"ISPD", D_SPEED, 5.0, "SUSP", U_KNOTS, SMALL_TENTHS, "9.7", kts_LC},
    {"ISPD", D_SPEED, 5.0, "SUSP", U_KNOTS, NO_TENTHS, "10", kts_LC},
    {"ISPD", D_SPEED, 10.0, "SUSP", U_MPH, SMALL_TENTHS, "22", mph_LC},
    {"ITMP", D_TEMPERATURE, 20.0, "SUTE", U_FAHRENHEIT, SMALL_TENTHS, "68.0", Degrees_F},
    {"ITMP", D_TEMPERATURE, 20.4, "SUTE", U_CELSIUS, NO_TENTHS, "20", Degrees_C},
    {"IDTG", D_DISTANCE, 92.6, "SUDS", U_NAUT_MILES_FT, SMALL_TENTHS, "304", ft},
    {"IDTG", D_DISTANCE, 500.0, "SUDS", U_KM, SMALL_TENTHS, "500", m},
    {"IDTG", D_DISTANCE, 92.6, "SUDS", U_NAUT_MILES_M, SMALL_TENTHS, "92.6", m},
    {"IDTG", D_DISTANCE, 16093.44, "SUDS", U_STAT_MILES, SMALL_TENTHS, "10.0", sm},
    {"IDTG", D_DISTANCE, 160934.4, "SUDS", U_STAT_MILES, SMALL_TENTHS, "100", sm},
    {"IXTE", D_DISTANCE, -1852.0, "SUDS", U_NAUT_MILES_M, SMALL_TENTHS, "1.0", nm},
    {"IHDG", D_HEADING, 359.7, "SUHD", U_DEG_TRUE, SMALL_TENTHS, "000", Degrees_T},
    {"IHDG", D_HEADING, 45.4, "SUHD", U_DEG_TRUE, SMALL_TENTHS, "045", Degrees_T},
    {"IPTH", D_HEADING, -5.0, nullptr, 0, SMALL_TENTHS, "355", Info_Units_Degree},
    {"ITTG", D_TIME, 3725, nullptr, 0, SMALL_TENTHS, "1:02", nullptr},
    {"ITTG", D_TIME, 125, nullptr, 0, SMALL_TENTHS, "2:05", nullptr},
    {"ITTG", D_TIME, -1, nullptr, 0, SMALL_TENTHS, "---", nullptr},
    {"IEHR", D_LONG_TIME, 36000, nullptr, 0, SMALL_TENTHS, "10.0", Info_Units_Hours},
    {"IEHR", D_LONG_TIME, 360000, nullptr, 0, SMALL_TENTHS, "100", Info_Units_Hours},
    {"ITRP", D_LONG_TIME, 3725, nullptr, 0, SMALL_TENTHS, "01:02:05", nullptr},
    {"IVLT", D_VOLTAGE, 12.64, nullptr, 0, SMALL_TENTHS, "12.6", V},
    {"IVLT", D_VOLTAGE, 12.64, nullptr, 0, NO_TENTHS, "13", V},
    {"IBAT", D_PERCENT, 87, nullptr, 0, SMALL_TENTHS, "87", Info_Units_Percent},
    {"IHUM", D_PERCENT, 45.6, nullptr, 0, SMALL_TENTHS, "46", Info_Units_Percent},
    {"ICNT", D_UNKNOWN, 1234, nullptr, 0, SMALL_TENTHS, "1234", nullptr},
    {"IFLT", D_FLOAT, 3.14159, nullptr, 0, SMALL_TENTHS, "3.14", nullptr},
    {"IS32", D_SIGNED32, -42, nullptr, 0, SMALL_TENTHS, "-42", nullptr},
    {"IFIX", D_FIXED_POINT, 98304, nullptr, 0, SMALL_TENTHS, "1.50", nullptr},
    {"IELV", D_ELEVATION_ANGLE, 30, nullptr, 0, SMALL_TENTHS, "30", Degrees},
    {"IMBX", D_MAILBOX, 26, nullptr, 0, SMALL_TENTHS, "0000001a", nullptr},
    {"IBAR", D_PRESSURE, 1013.25, "SUPR", U_INCHESHG, SMALL_TENTHS, "30", InHg},
    {"IFUL", D_VOLUME, 0.1, "SUFR", U_USGALLONS, SMALL_TENTHS, "26.4", Info_Units_Gallons},
    {"IFUL", D_VOLUME, 0.05, "SUFR", U_LITRES, SMALL_TENTHS, "50.0", Info_Units_Litres},
    {"IECO", D_FUEL_ECON, 12.34, "SUFR", U_LITRES, SMALL_TENTHS, "12.3", Info_Units_Km_Per_Litre},
    // Units the formatter does not know: a placeholder, never a reset.
    {"IDEP", D_DEPTH, 10.0, "SUDP", 99, SMALL_TENTHS, "---", nullptr},
    {"IDEP", D_DEPTH, 10.0, "SUDP", U_MINUTES, SMALL_TENTHS, "---", nullptr},
    {"ISPD", D_SPEED, 10.0, "SUSP", U_SECONDS, SMALL_TENTHS, "---", nullptr},
    {"IODD", (DATA_TYPE)77, 5, nullptr, 0, SMALL_TENTHS, "---", nullptr},
};

class ValueTable : public InfoFormat, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTable, FormatsKeyInItsUnits) {
    const ValueCase& c = GetParam();
    const FOURCHARID k = MAKE_FOURCHARID(c.key[0], c.key[1], c.key[2], c.key[3]);
    const bool isFloat = c.type != D_TIME && c.type != D_LONG_TIME && c.type != D_UNKNOWN &&
                         c.type != D_SIGNED32 && c.type != D_FIXED_POINT && c.type != D_ELEVATION_ANGLE &&
                         c.type != D_MAILBOX && c.type < NUMBER_OF_DATA_TYPES && k != FCC("IBAT");
    if (c.unitsKey)
        setU32(MAKE_FOURCHARID(c.unitsKey[0], c.unitsKey[1], c.unitsKey[2], c.unitsKey[3]), c.unit);
    if (isFloat)
        setFloat(k, (float)c.value, c.type);
    else
        setU32(k, (U32)(S32)c.value, c.type);
    for (U32 lang : {0u, (U32)LANGUAGE_JAPANESE}) {
        SetLanguage(lang);
        const char* units = nullptr;
        EXPECT_EQ(format(k, &units, c.fmt), c.text) << c.key << " language " << lang;
        static const char kNone[2] = {0, 0};
        const char* expected = c.units ? c.units[lang] : kNone;
        EXPECT_EQ(U_WSTRING_u32w_strlen(units, FALSE), U_WSTRING_u32w_strlen(expected, FALSE)) << c.key;
        EXPECT_EQ(memcmp(units, expected, U_WSTRING_u32w_strlen(expected, FALSE)), 0) << c.key;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ValueTable, ::testing::ValuesIn(kValues));

TEST_F(InfoFormat, MissingKeyTouchesNothingAndInvalidCompassIsDashes) {
    char value[T_INFO_VALUE_SIZE] = "keep";
    const char* units = "keep";
    EXPECT_EQ(T_INFO_nInfoStrings(value, &units, nullptr, 0, FCC("INON"), sans_bold_size44_font_def_ptr,
                                  sans_bold_size14_font_def_ptr, sans_bold_size44_font_def_ptr, SMALL_TENTHS,
                                  0, sizeof value, nullptr, nullptr),
              0);
    EXPECT_STREQ(value, "keep");
    EXPECT_STREQ(units, "keep");

    setU32(FCC("SUHD"), U_DEG_TRUE);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDC"), 90.0f, P_NORMAL, D_HEADING, nullptr, 1);
    EXPECT_EQ(format(FCC("IHDC")), "090");
    sleep(2);  // past its one-second time-out
    EXPECT_EQ(format(FCC("IHDC")), "---");
}

TEST_F(InfoFormat, GetDataCopiesTheUnits) {
    setU32(FCC("SUDP"), U_FATHOMS);
    setFloat(FCC("IDEP"), 30.0f, D_DEPTH);
    char value[T_INFO_VALUE_SIZE], units[T_INFO_UNITS_SIZE];
    BOOLEAN valid = FALSE;
    T_INFO_vGetData(FCC("IDEP"), &valid, value, units, sans_bold_size44_font_def_ptr,
                    sans_bold_size14_font_def_ptr, 0);
    EXPECT_TRUE(valid);
    EXPECT_STREQ(value, "16.4");
    EXPECT_STREQ(units, "fthm");
    T_INFO_vGetData(FCC("INON"), &valid, value, units, sans_bold_size44_font_def_ptr,
                    sans_bold_size14_font_def_ptr, 0);
    EXPECT_STREQ(units, "  ");
}

TEST_F(InfoFormat, MagneticHeadingNeedsTheVariation) {
    setU32(FCC("SUHD"), U_DEG_MAGNETIC);
    setFloat(FCC("IHDG"), 45.0f, D_HEADING);
    const char* units = nullptr;
    EXPECT_EQ(format(FCC("IHDG"), &units), "---");
    EXPECT_STREQ(units, "");
    {
        // Written with the fix's time-out and left to expire, as when the fix that gave it went.
        tessix_test::TestClock clock;
        H_DATABASE_bUpdateEverythingFloat(FCC("IMGV"), 10.0f, P_NORMAL, D_FLOAT, nullptr, 1);
        clock.advance(2000);
        EXPECT_EQ(format(FCC("IHDG"), &units), "---") << "a stale variation";
    }
    setFloat(FCC("IMGV"), 10.0f, D_FLOAT);
    EXPECT_EQ(format(FCC("IHDG"), &units), "035");
    EXPECT_EQ(units, Degrees_M[0]);
    setFloat(FCC("IMGV"), -20.0f, D_FLOAT);
    setFloat(FCC("IHDG"), 350.0f, D_HEADING);
    EXPECT_EQ(format(FCC("IHDG")), "010");
}

TEST_F(InfoFormat, PositionsGoThroughThePositionText) {
    setFloat(FCC("ILAT"), 45.5f, D_POSITION_LAT);
    EXPECT_EQ(format(FCC("ILAT")), "---");  // no position format yet
    setU32(FCC("SIPF"), 5);
    EXPECT_EQ(format(FCC("ILAT")), "N 45.50000\272");
    setU32(FCC("SIPF"), 6);
    setFloat(FCC("ILON"), -122.25f, D_POSITION_LON);
    EXPECT_EQ(format(FCC("ILON")), "W 122\27215.000'");
}

TEST_F(InfoFormat, DateTimeKeyShowsTheTimeOfDay) {
    setU32(FCC("IDTM"), 1700000000, D_DATETIME);  // 2023-11-14 22:13:20 UTC
    setU32(FCC("SITF"), 4);
    EXPECT_EQ(format(FCC("IDTM")), "22:13");
    setU32(FCC("SITF"), 0);
    EXPECT_EQ(format(FCC("IDTM")), "10:13");
    setU32(FCC("SITF"), 4);
    H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), -300, P_NORMAL, D_SIGNED32, nullptr, DB_NO_TIMEOUT);
    setU32(FCC("SDST"), 1);
    EXPECT_EQ(format(FCC("IDTM")), "18:13");
}

TEST_F(InfoFormat, SplitTenthsMeasureTheIntegerPartAndAFourInTheTenthsFont) {
    setU32(FCC("SUDP"), U_METRES);
    setFloat(FCC("IDEP"), 12.5f, D_DEPTH);
    for (U32 lang : {0u, (U32)LANGUAGE_CHINESE_SIMPLIFIED}) {
        SetLanguage(lang);
        const FONT_DEF* v =
            T_INFO_pFontOfSize(lang ? wide_size44_font_def_ptr : sans_bold_size44_font_def_ptr, 44);
        const FONT_DEF* t = T_INFO_pFontOfSize(v, 26);
        const FONT_DEF* u = T_INFO_pFontOfSize(v, 14);
        char value[T_INFO_VALUE_SIZE], integer[T_INFO_VALUE_SIZE];
        const char* units = nullptr;
        U32 vw = 0, uw = 0;
        const S32 total = T_INFO_nInfoStrings(value, &units, nullptr, 0, FCC("IDEP"), v, u, t, SMALL_TENTHS,
                                              lang, sizeof value, &vw, &uw);
        U_WSTRING_vAscii2Unicode(integer, "12", sizeof integer, FALSE);
        EXPECT_EQ(vw, G_STRING_u32GetWidth(v, integer) + G_FONTS_u32GetWidth(t, '4') + 8) << lang;
        EXPECT_EQ(uw, G_STRING_u32GetWidth(u, units));
        EXPECT_EQ(total, (S32)(vw + uw));
        // Without a split the whole text counts.
        T_INFO_nInfoStrings(value, &units, nullptr, 0, FCC("IDEP"), v, u, t, LARGE_TENTHS, lang, sizeof value,
                            &vw, nullptr);
        EXPECT_EQ(vw, G_STRING_u32GetWidth(v, value));
    }
}

TEST_F(InfoFormat, ValueBufferIsBoundedAndEnded) {
    setU32(FCC("IMBX"), 0xDEADBEEF, D_MAILBOX);
    for (U32 lang : {0u, (U32)LANGUAGE_KOREAN}) {
        SetLanguage(lang);
        char value[8];
        memset(value, 'x', sizeof value);
        T_INFO_nInfoStrings(value, nullptr, nullptr, 0, FCC("IMBX"), sans_bold_size44_font_def_ptr,
                            sans_bold_size14_font_def_ptr, sans_bold_size44_font_def_ptr, SMALL_TENTHS, lang,
                            5, nullptr, nullptr);
        EXPECT_EQ(value[5], 'x') << "nothing written past the size";
        if (lang == 0) {
            EXPECT_STREQ(value, "dead");
        } else {
            EXPECT_EQ(narrowOf(value), "d");  // one whole character and the two-byte end
            EXPECT_EQ(value[2], 0);
            EXPECT_EQ(value[3], 0);
        }
    }
}

TEST_F(InfoFormat, SplitTenthsCutsAtThePoint) {
    struct Case {
        const char* in;
        BOOLEAN keep;
        const char* integer;
        const char* tenths;
    } kCases[] = {{"12.5", FALSE, "12", ".5"}, {"12.5", TRUE, "12.", ".5"}, {"100", FALSE, "100", nullptr}};
    for (U32 lang : {0u, (U32)LANGUAGE_JAPANESE}) {
        SetLanguage(lang);
        for (const Case& c : kCases) {
            char in[T_INFO_VALUE_SIZE], integer[T_INFO_VALUE_SIZE];
            U_WSTRING_vAscii2Unicode(in, c.in, sizeof in, FALSE);
            const char* tenths = nullptr;
            EXPECT_EQ(T_INFO_pSplitTenths(in, integer, &tenths, c.keep), c.tenths ? TRUE : FALSE);
            EXPECT_EQ(lang ? narrowOf(integer) : std::string(integer), c.integer) << c.in << " " << lang;
            if (c.tenths)
                EXPECT_EQ(lang ? narrowOf(tenths) : std::string(tenths), c.tenths);
            else
                EXPECT_EQ(tenths, nullptr);
        }
    }
    const char* t = nullptr;
    EXPECT_FALSE(T_INFO_pSplitTenths("1.5", nullptr, &t, FALSE));
}

struct TimeCase {
    U32 time;
    U32 sitf, sidf;
    BOOLEAN seconds, ampm;
    const char* time_text;
    const char* date_text;
};

// Expected with time.strftime over time.gmtime: %H:%M, %I:%M %p (hour without its zero), %d.%m.%y.
const TimeCase kTimes[] = {
    {1700000000, 4, 1, TRUE, TRUE, "22:13:20", "14.11.23"},
    {1700000000, 4, 2, FALSE, TRUE, "22:13", "23.11.14"},
    {1700000000, 0, 0, FALSE, TRUE, "10:13 PM", "11/14/23"},
    {1699921800, 0, 0, FALSE, TRUE, "12:30 AM", "11/14/23"},   // 00:30
    {1699967100, 0, 0, TRUE, TRUE, "1:05:00 PM", "11/14/23"},  // 13:05
    {1699967100, 0, 0, FALSE, FALSE, "1:05", "11/14/23"},
    {1699963200, 0, 0, FALSE, TRUE, "12:00 PM", "11/14/23"},  // noon
};

TEST_F(InfoFormat, TimesAndDatesByTheirFormats) {
    for (const TimeCase& c : kTimes) {
        setU32(FCC("SITF"), c.sitf);
        setU32(FCC("SIDF"), c.sidf);
        char t[T_INFO_TIME_SIZE], d[T_INFO_TIME_SIZE];
        T_INFO_vFormatTime(c.time, c.seconds, c.ampm, t, d, nullptr);
        EXPECT_STREQ(t, c.time_text) << c.time;
        EXPECT_STREQ(d, c.date_text) << c.time;
    }
    char t[T_INFO_TIME_SIZE] = "x", d[T_INFO_TIME_SIZE] = "x";
    T_INFO_vFormatTime(0, TRUE, TRUE, t, d, nullptr);
    EXPECT_STREQ(t, "");
    EXPECT_STREQ(d, "");
}

TEST_F(InfoFormat, MissingTimeFormatsGiveDashesAndWideTextUsesTheLanguagesAmPm) {
    char t[T_INFO_TIME_SIZE], d[T_INFO_TIME_SIZE];
    T_INFO_vFormatTime(1700000000, FALSE, TRUE, t, d, nullptr);
    EXPECT_STREQ(t, "---");
    EXPECT_STREQ(d, "---");

    setU32(FCC("SITF"), 0);
    setU32(FCC("SIDF"), 1);
    SetLanguage(LANGUAGE_JAPANESE);
    T_INFO_vFormatTime(1699967100, TRUE, TRUE, t, d, nullptr);
    EXPECT_EQ(narrowOf(t), "1:05:00 pm");
    EXPECT_EQ(narrowOf(d), "14.11.23");
    // The narrow form stays narrow when not converting.
    T_INFO_vFormatTimeAscii(1699967100, FALSE, TRUE, t, nullptr, nullptr, FALSE);
    EXPECT_STREQ(t, "1:05 PM");
}

TEST_F(InfoFormat, DistanceAndDepthFormatters) {
    struct Case {
        double metres;
        UNIT_TYPE units;
        const char* text;
        UNIT_TYPE shown;
    } kCases[] = {
        {5200, U_KM, "5.20", U_KM},
        {12345, U_KM, "12.3", U_KM},
        {150000, U_KM, "150", U_KM},
        {250, U_KM, "250", U_METRES},
        {92.6, U_NAUT_MILES_FT, "304", U_FEET},
        {-3704, U_NAUT_MILES_M, "2.00", U_NAUT_MILES_M},
        {80.4672, U_STAT_MILES, "264", U_FEET},
    };
    for (const Case& c : kCases) {
        UNIT_TYPE u = c.units;
        char text[T_INFO_VALUE_SIZE];
        T_INFO_vFormatDistance(c.metres, &u, text);
        EXPECT_STREQ(text, c.text) << c.metres;
        EXPECT_EQ(u, c.shown) << c.metres;
    }
    char text[T_INFO_VALUE_SIZE];
    T_INFO_vFormatDepth(99.94, U_METRES, text, FALSE);
    EXPECT_STREQ(text, "99.9");
    T_INFO_vFormatDepth(99.97, U_METRES, text, FALSE);
    EXPECT_STREQ(text, "100");
    T_INFO_vFormatDepth(10, U_FEET, text, TRUE);
    EXPECT_STREQ(text, "33");
    T_INFO_vFormatDepth(10, U_KNOTS, text, FALSE);  // not a depth unit: whole numbers
    EXPECT_STREQ(text, "19");
}

}  // namespace

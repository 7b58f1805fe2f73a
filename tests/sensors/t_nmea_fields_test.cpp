// The readers of numeric NMEA fields, and what a sentence whose field they refuse writes: nothing
// under that field's key, never a made-up 0.
#include "sensors/t_nmea_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "nmea_fixture.h"

namespace {

using tessix_test::NmeaParse;

FOURCHARID key(const char* k) {
    return (FOURCHARID)(U8)k[0] | ((FOURCHARID)(U8)k[1] << 8) | ((FOURCHARID)(U8)k[2] << 16) |
           ((FOURCHARID)(U8)k[3] << 24);
}

TEST(NmeaFields, ReadersTakeOnlyWhatTheStandardWrites) {
    struct Case {
        const char* text;
        double lo, hi;
        bool ok;
        double value;
    };
    const Case numbers[] = {
        {"12.5", 0, 100, true, 12.5},
        {"-12.50", -100, 100, true, -12.5},
        {"+3", 0, 100, true, 3},
        {".5", 0, 1, true, 0.5},
        {"5.", 0, 10, true, 5},
        {"007", 0, 10, true, 7},
        {"360", 0, 360, true, 360},
        {"5.5,84.4", 0, 10, true, 5.5},
        {"46*7A", 0, 99, true, 46},
        {"0.00000000000000000000000000001", 0, 1, true, 1e-29},
        {"1234567.1234567891", 0, 1e7, true, 1234567.1234567891},
        {"", 0, 100, false, 0},
        {"nan", -1e9, 1e9, false, 0},
        {"-nan", -1e9, 1e9, false, 0},
        {"inf", -1e9, 1e9, false, 0},
        {"INF", -1e9, 1e9, false, 0},
        {"1e300", -1e9, 1e9, false, 0},
        {"1E3", 0, 1e9, false, 0},
        {"0x1A", 0, 100, false, 0},
        {" 12", 0, 100, false, 0},
        {"12 ", 0, 100, false, 0},
        {"1.2.3", 0, 100, false, 0},
        {"-", -1, 1, false, 0},
        {".", -1, 1, false, 0},
        {"12a", 0, 100, false, 0},
        {"360.1", 0, 360, false, 0},
        {"-0.1", 0, 360, false, 0},
        {"99999999999999999999", 0, 1000, false, 0},
        {"1111111111111111111111111111111111111111111", 0, 1e300, false, 0},
    };
    for (const Case& c : numbers) {
        double v = -7;
        EXPECT_EQ(nmea::bReadNumber(c.text, c.lo, c.hi, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(v, -7) << "a refused field leaves the value alone: " << c.text;
        }
    }
    EXPECT_FALSE(nmea::bReadNumber(nullptr, 0, 1, nullptr)) << "an absent field";

    const Case wholes[] = {
        {"08", 0, 99, true, 8},
        {"-5", -10, 10, true, -5},
        {"0042*", 0, 1023, true, 42},
        {"1024", 0, 1023, false, 0},
        {"8.0", 0, 99, false, 0},
        {"", 0, 99, false, 0},
        {"nan", 0, 99, false, 0},
        {"12345678901", 0, 1, false, 0},
        {"2147483648", -1, 2147483647.0, false, 0},
    };
    for (const Case& c : wholes) {
        S32 v = -7;
        EXPECT_EQ(nmea::bReadInt(c.text, (S32)c.lo, (S32)c.hi, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, (S32)c.value) << c.text;
        }
    }

    struct Clock {
        const char* text;
        bool ok;
        U32 seconds;
    };
    const Clock times[] = {
        {"123519", true, 45319}, {"123519.00", true, 45319}, {"235960.5", true, 86400}, {"000000", true, 0},
        {"240000", false, 0},    {"253519", false, 0},       {"126119", false, 0},      {"123561", false, 0},
        {"12351", false, 0},     {"1235a9", false, 0},       {"123519.0x", false, 0},   {"", false, 0},
    };
    for (const Clock& c : times) {
        U32 v = 7;
        EXPECT_EQ(nmea::bReadTime(c.text, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.seconds) << c.text;
        }
    }
    const Clock dates[] = {
        {"010170", true, 36525},  // 2070, not 1970: the field has no century
        {"010100", true, 10957}, {"290224", true, 19782}, {"311299", true, 47481}, {"290223", false, 0},
        {"310224", false, 0},    {"300224", false, 0},    {"310424", false, 0},    {"000124", false, 0},
        {"011324", false, 0},    {"010024", false, 0},    {"0101245", false, 0},   {"01012", false, 0},
    };
    for (const Clock& c : dates) {
        U32 v = 7;
        EXPECT_EQ(nmea::bReadDate(c.text, &v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.seconds) << c.text;
        }
    }

    struct Place {
        const char *text, *hemisphere;
        bool latitude, ok;
        double degrees;
    };
    const Place places[] = {
        {"4807.038", "N", true, true, 48 + 7.038 / 60},
        {"4807.038", "S", true, true, -(48 + 7.038 / 60)},
        {"9000.000", "N", true, true, 90},
        {"9000.001", "N", true, false, 0},
        {"4860.000", "N", true, false, 0},
        {"48", "N", true, false, 0},
        {"4807.038", "E", true, false, 0},
        {"4807.038", "", true, false, 0},
        {"4807.038", "NW", true, false, 0},
        {"48nan", "N", true, false, 0},
        {"01131.000", "E", false, true, 11 + 31.0 / 60},
        {"01131.000", "W", false, true, -(11 + 31.0 / 60)},
        {"18000.000", "W", false, true, -180},
        {"18000.001", "E", false, false, 0},
        {"18100.000", "E", false, false, 0},
        {"", "E", false, false, 0},
    };
    for (const Place& c : places) {
        double v = 7;
        const bool ok = c.latitude ? nmea::bReadLatitude(c.text, c.hemisphere, &v)
                                   : nmea::bReadLongitude(c.text, c.hemisphere, &v);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << "\" " << c.hemisphere;
        if (c.ok) {
            EXPECT_NEAR(v, c.degrees, 1e-12) << c.text;
        }
    }
}

// Every numeric field of the sentences read, empty, not a number or out of range.
TEST_F(NmeaParse, ARefusedFieldLeavesItsKeyInvalid) {
    struct Case {
        const char* what;
        const char* sentence;
        std::vector<const char*> absent;      // keys the sentence must not write
        std::vector<const char*> present;     // keys it still writes
        std::vector<const char*> empty = {};  // satellite records it writes as "no satellite"
    };
    const Case cases[] = {
        {"RMC speed nan",
         "GPRMC,123519,A,4807.038,N,01131.000,E,nan,84.4,230394,,,A*00",
         {"ISOG", "IHDG"},
         {"ILAT", "ITME"}},
        {"RMC speed 1e300",
         "GPRMC,123519,A,4807.038,N,01131.000,E,1e300,84.4,230394,,,A*00",
         {"ISOG"},
         {"ILAT"}},
        {"RMC speed negative", "GPRMC,123519,A,4807.038,N,01131.000,E,-5.5,84.4,230394,,,A*00", {"ISOG"}, {}},
        {"RMC course inf", "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,inf,230394,,,A*00", {"IHDG"}, {"ISOG"}},
        {"RMC course -nan",
         "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,-nan,230394,,,A*00",
         {"IHDG"},
         {"ISOG"}},
        {"RMC course 400", "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,400,230394,,,A*00", {"IHDG"}, {"ISOG"}},
        {"RMC course empty", "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,,230394,,,A*00", {"IHDG"}, {"ISOG"}},
        {"RMC hour 25", "GPRMC,253519,A,4807.038,N,01131.000,E,5.5,84.4,230394,,,A*00", {"ITME", "IDTM"}, {}},
        {"RMC minute 61",
         "GPRMC,126119,A,4807.038,N,01131.000,E,5.5,84.4,230394,,,A*00",
         {"ITME", "IDTM"},
         {}},
        {"RMC 31 February",
         "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,84.4,310294,,,A*00",
         {"ITME", "IDTM", "STDB"},
         {"ILAT", "ISOG", "IHDG"}},
        {"RMC 29 February of a common year",
         "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,84.4,290223,,,A*00",
         {"ITME"},
         {"ILAT"}},
        {"RMC month 13", "GPRMC,123519,A,4807.038,N,01131.000,E,5.5,84.4,011394,,,A*00", {"ITME"}, {"ILAT"}},
        {"RMC latitude minutes 60",
         "GPRMC,123519,A,4860.000,N,01131.000,E,5.5,84.4,230394,,,A*00",
         {"ILAT", "ISOG", "ITME"},
         {}},
        {"RMC longitude 181 degrees",
         "GPRMC,123519,A,4807.038,N,18100.000,E,5.5,84.4,230394,,,A*00",
         {"ILON", "ISOG"},
         {}},
        {"GGA empty HDOP, altitude and differential fields",
         "GPGGA,123519,4807.038,N,01131.000,E,1,08,,,M,,M,,*00",
         {"IHDP", "IALT", "IDGA", "IDGS"},
         {"IPFI", "ISAN"}},
        {"GGA fix quality not a number",
         "GPGGA,123519,4807.038,N,01131.000,E,nan,08,0.9,545.4,M,46.9,M,,*00",
         {"UGPS"},
         {"ISAN", "IHDP"}},
        {"GGA satellites inf",
         "GPGGA,123519,4807.038,N,01131.000,E,1,inf,0.9,545.4,M,46.9,M,,*00",
         {"ISAN"},
         {"IPFI", "IHDP"}},
        {"GGA HDOP inf",
         "GPGGA,123519,4807.038,N,01131.000,E,1,08,inf,545.4,M,46.9,M,,*00",
         {"IHDP"},
         {"IALT"}},
        {"GGA altitude 1e300",
         "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,1e300,M,46.9,M,,*00",
         {"IALT"},
         {"IHDP"}},
        {"GGA station beyond 1023",
         "GPGGA,123519,4807.038,N,01131.000,E,2,08,0.9,5.4,M,46.9,M,3.5,1024*00",
         {"IDGS"},
         {"IDGA"}},
        {"HDT empty", "HEHDT,,T*00", {"IHDT"}, {}},
        {"HDT not a number", "HEHDT,nan,T*00", {"IHDT"}, {}},
        {"HDM empty", "HCHDM,,M*00", {"IHDM"}, {}},
        {"HDG empty heading", "HCHDG,,,,,*00", {"IHDM", "IHDC"}, {}},
        {"HDG heading 1e300", "HCHDG,1e300,0.0,E,2.0,E*00", {"IHDM", "IHDC"}, {}},
        {"HDG variation inf", "HCHDG,20.0,0.0,E,inf,E*00", {"IHDC"}, {"IHDM"}},
        {"ROT inf", "HEROT,inf,A*00", {"IROT"}, {}},
        {"SiRF error estimate nan", "PSRFEPE,092750.000,A,0.8,nan,4.2,0.0,180.0*00", {"IEPE"}, {}},
        {"compass pitch nan", "PZRK160,nan,-3*00", {"IPTH"}, {"IROL"}},
        {"compass calibration text", "PZRK151,5,1,x,3,4,5,inf,0.5*00", {"JCZY", "JCSX"}, {"JCZX", "JCSY"}},
        {"GSA fix mode empty", "GPGSA,A,,04,05,,,,,,,,,,,1.8,0.9,1.6*00", {"IGSM"}, {}},
        {"GSA fix mode 7", "GPGSA,A,7,04,05,,,,,,,,,,,1.8,0.9,1.6*00", {"IGSM"}, {}},
        {"GSV field not a number", "GPGSV,1,1,02,04,nan,083,46,05,17,308,1e3*00", {}, {}, {"ISA1", "ISA2"}},
    };
    static const char* const kKeys[] = {"ISOG", "IHDG", "ILAT", "ILON", "ITME", "IDTM", "STDB",
                                        "IPFI", "UGPS", "ISAN", "IHDP", "IALT", "IDGA", "IDGS",
                                        "IHDT", "IHDM", "IHDC", "IROT", "IEPE", "IPTH", "IROL",
                                        "IGSM", "JCZX", "JCZY", "JCSX", "JCSY"};
    m_ext->eGPSType = GPS_TYPE_UBLOX;  // no averaging, every speed is published
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* k : kKeys) H_DATABASE_vDeleteEntry(key(k));
        parse(m_ext, c.sentence);
        for (const char* k : c.absent) EXPECT_FALSE(H_DATABASE_bFetch(key(k), nullptr)) << k;
        for (const char* k : c.present) EXPECT_TRUE(H_DATABASE_bFetch(key(k), nullptr)) << k;
        for (const char* k : c.empty) {
            U32 v = 7;
            EXPECT_TRUE(H_DATABASE_bFetchU32(key(k), &v)) << k;
            EXPECT_EQ(v, 0u) << k;
        }
    }
}

}  // namespace

/*
 * Checks the unit conversions, the unit names and the database functions that pick a unit for a
 * kind of data. The fixture brings up the runtime, then the database, then the conversion utility,
 * while one test outside it looks at the factor table before any of that. The chosen units live in
 * the database under four-character keys, so tests write a key and then ask for the unit or have
 * it validated. Fatal cases run as death tests, in a child process that goes through the same
 * setup.
 */
#include "runtime/u_convert.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "fixtures/test_runtime.h"
#include "base/u_wstring.h"
#include "runtime/h_database.h"
#include "runtime/model.h"

namespace {

using tessix_test::TempDir;

class Units : public ::testing::Test {
protected:
    void SetUp() override {
        // The threadsafe style starts the test program anew for the child instead of only forking,
        // since a fork carries over just the calling thread. SetUp therefore runs in the child as
        // well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child inherits TESSIX_CWD and so works in its parent's folder.
        if (!::testing::internal::InDeathTestChild()) {
            m_dir = std::make_unique<TempDir>();
            setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
        }
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        // The factors are zero until initialisation, so every test that converts depends on this
        // call.
        U_CONVERT_vInitialiseConversionUtility();
    }
    // Stays null in a death test's child; use the environment variable there to find the folder.
    std::unique_ptr<TempDir> m_dir;
};

// Before any initialisation, which only a new process has not seen yet.
TESSIX_PROCESS_PER_TEST(UnitsBeforeInit);

// A plain TEST rather than one on the Units fixture, whose SetUp would already have filled the
// table.
TEST(UnitsBeforeInit, TablesAreZero) {
    for (const CONVERT_FACTOR& f : s_ConvertFactors) {
        EXPECT_EQ(f.fMultiplier, 0.0f);
        EXPECT_EQ(f.fOffset, 0.0f);
    }
}

// One case: value in unit from must give want in unit to. A tolerance of 0 demands the exact
// double.
struct Conversion {
    double value;
    UNIT_TYPE from, to;
    double want, tolerance;
};

TEST_F(Units, GenericConversions) {
    const Conversion cases[] = {
        {10, U_METRES, U_FEET, 32.8083989, 1e-5},
        {0, U_CELSIUS, U_FAHRENHEIT, 32.0, 1e-5},
        {100, U_FAHRENHEIT, U_CELSIUS, 37.7777778, 1e-5},
        {1.8288037, U_METRES, U_FATHOMS, 1.0, 1e-7},
        {1, U_NAUT_MILES, U_METRES, 1852, 0},
        {1, U_STAT_MILES, U_METRES, 1609.34716796875, 0},
        {10, U_KNOTS, U_MPS, 5.144456, 1e-6},
        {1, U_MPH, U_KPH, 1.609344, 1e-6},
        {29.92, U_INCHESHG, U_HECTOPASCALS, 1013.2078, 1e-3},
        {760, U_MMHG, U_MILLIBAR, 1013.2472, 1e-3},
        {1, U_USGALLONS, U_LITRES, 3.7854118, 1e-6},
        {1, U_UKGALLONS, U_LITRES, 4.5460919, 1e-6},
        {1, U_PSI, U_KPA, 6.894757, 1e-6},
        {1, U_MILLIAMPERES, U_AMPERES, 0.001, 1e-9},
        {10, U_USGAL_PER_HR, U_LITERS_PER_HR, 37.854, 1e-4},
        {10, U_UK_MPG, U_KM_PER_LITER, 3.540062, 1e-6},
        {10, U_US_MPG, U_UK_MPG, 12.0095, 1e-3},
    };
    // The cases cover scale and offset in both directions: 100 °F gives (100 - 32) / 1.8 = 37.78
    // °C, while 0 °C gives 32 °F from the offset alone. Fuel economy grows with the gallon: 10 US
    // mpg times 4.5461 / 3.7854 is 12.0095 imperial mpg.
    for (const Conversion& c : cases)
        EXPECT_NEAR(dGenericConvert(c.value, c.from, c.to), c.want, c.tolerance) << c.from << "->" << c.to;
    // Fathoms are the single-precision 1.8288037, not 1.8288.
    EXPECT_NE(dGenericConvert(1.8288, U_METRES, U_FATHOMS), 1.0);
}

TEST_F(Units, InternalUnitConversions) {
    // The results show the internal units: metres for depth, Celsius for temperature and metres
    // per second for speed.
    EXPECT_NEAR(dConvertFromInternal(10, D_DEPTH, U_FEET), 32.8083989, 1e-5);
    EXPECT_NEAR(dConvertToInternal(100, D_TEMPERATURE, U_FAHRENHEIT), 37.7777778, 1e-5);
    EXPECT_NEAR(dConvertToInternal(1, D_SPEED, U_KNOTS), 0.5144456, 1e-7);
    // A value in its own internal unit is returned unchanged, even without a factor.
    EXPECT_EQ(dConvertFromInternal(7.25, D_PH, U_NONE), 7.25);
    EXPECT_EQ(dConvertToInternal(-3.5, D_UNKNOWN, U_NONE), -3.5);
    // Compared exactly: 1.1 has no exact binary form, so a detour through single precision would
    // change it.
    EXPECT_EQ(dConvertFromInternal(1.1, D_FUEL_ECON, U_KM_PER_LITER), 1.1);
}

TEST_F(Units, StorageFormats) {
    const std::pair<DATA_TYPE, DATA_FORMAT> cases[] = {
        {D_UNKNOWN, DF_UNSIGNED32},   {D_UNITS, DF_ENUMERATED},         {D_POINTER, DF_VOID_POINTER},
        {D_DEPTH, DF_FLOAT},          {D_MAILBOX, DF_UNSIGNED32},       {D_POSITION_LAT_MM, DF_SIGNED32},
        {D_PERCENT, DF_SIGNED32},     {D_ELEVATION_ANGLE, DF_SIGNED32}, {D_FUEL_ECON, DF_FLOAT},
        {D_DISTANCE_SHORT, DF_FLOAT}, {D_UNSIGNED32, DF_UNSIGNED32},    {D_FREQUENCY, DF_UNSIGNED32},
    };
    // A kind's storage format decides which database calls fit it, so a changed row here affects
    // code that stores or fetches that kind.
    for (auto [type, format] : cases) EXPECT_EQ(H_DATABASE_DataType(type), format) << type;
}

TEST_F(Units, KindsWithoutFormatAreFatal) {
    // The casts give the list one element type, as 100 is passed as a plain number. Each value
    // must end the process with status 10, the status of a reset.
    for (U32 type : {(U32)D_POSITION, (U32)D_WAYPOINT, (U32)D_FIXED_POINT, (U32)D_RPM, 100u})
        EXPECT_EXIT(H_DATABASE_DataType((DATA_TYPE)type), ::testing::ExitedWithCode(10), "") << type;
}

TEST_F(Units, CurrentUnitsFollowTheUnitsKeys) {
    // Has to come before SUTE is written: without a value under its key, a kind has no unit.
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE_OFFSET), U_NONE);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_VOLTAGE), U_VOLTS);
    H_DATABASE_bUpdateEverythingU32(FCC("SUTE"), U_FAHRENHEIT, P_NORMAL, D_UNITS, nullptr, 0);  // never valid
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE), U_FAHRENHEIT);
    // One key serves both kinds: SUTE sets the unit of temperatures and of temperature offsets.
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_TEMPERATURE_OFFSET), U_FAHRENHEIT);
    H_DATABASE_bUpdateValueU32(FCC("SUSD"), U_FEET, P_NORMAL);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_DISTANCE_SHORT), U_FEET);
    H_DATABASE_bUpdateValueU32(FCC("SUDP"), U_FATHOMS, P_NORMAL);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_DEPTH), U_FATHOMS);
    EXPECT_EQ(H_DATABASE_CurrentUnits(D_VOLUME), U_NONE);
    EXPECT_EQ(H_DATABASE_CurrentUnits((DATA_TYPE)60), U_NONE);
}

TEST_F(Units, UnitNames) {
    const std::pair<UNIT_TYPE, const char*> cases[] = {
        {U_NONE, ""},
        {U_MPS, "m/s"},
        {U_STAT_MILES, "sm"},
        {U_NAUT_MILES, ""},
        {U_KM, "km"},
        {U_KNOTS, "kts"},
        {U_MPH, "mph"},
        {U_KPH, "kph"},
        {U_LATLON, ""},
        {U_INCH, ""},
        {U_METRES, "m"},
        {U_FEET, "ft"},
        {U_FATHOMS, "fthm"},
        {U_SECONDS, "seconds"},
        {U_INCHESHG, "In.Hg"},
        {U_MMHG, "mmHg"},
        {U_MILLIBAR, "mb"},
        {U_HECTOPASCALS, "hPa"},
        {U_USGALLONS, "U.S. Gallons"},
        {U_UKGALLONS, "Imp. Gallons"},
        {U_LITRES, "Liters"},
        {U_M3, ""},
        {U_PPMO2, ""},
        {U_MOLPERM3, ""},
        {U_VOLTS, "V"},
        {U_AMPERES, ""},
        {U_MILLIAMPERES, ""},
        {U_CELSIUS, "\272C"},  // the degree sign of the 8-bit coding
        {U_FAHRENHEIT, "\272F"},
        {U_DEG_TRUE, "\272t"},
        {U_DEG_MAGNETIC, "\272m"},
        {U_NAUT_MILES_FT, "nm"},
        {U_NAUT_MILES_M, "nm"},
        {U_DEG_GEOMETRIC, "\272"},
        {U_PSI, "psi"},
        {U_KPA, "kPa"},
        {U_USGAL_PER_HR, "US gal/h"},
        {U_UKGAL_PER_HR, "Imp. gal/h"},
        {U_LITERS_PER_HR, "L/h"},
        {U_US_MPG, "US mpg"},
        {U_UK_MPG, "Imp. mpg"},
        {U_KM_PER_LITER, "km/L"},
    };
    // A unit without text yields an empty string, not null; EXPECT_STREQ tells the two apart.
    for (auto [unit, name] : cases) EXPECT_STREQ(H_DATABASE_pcUnitsString(unit, 0), name) << unit;
    EXPECT_STREQ(H_DATABASE_pcUnitsString(U_FEET, 5), "ft");
    // A language number out of range falls back to the same text as language 0.
    EXPECT_STREQ(H_DATABASE_pcUnitsString(U_FEET, 99), "ft");
    // Wide languages hold the text in the 2-byte form.
    EXPECT_EQ(memcmp(H_DATABASE_pcUnitsString(U_FEET, 23), "\0f\0t\0", 6), 0);
    // An empty name is a whole two-byte character there (wide readers read two bytes).
    EXPECT_EQ(U_WSTRING_u32w_strlen(H_DATABASE_pcUnitsString(U_NONE, 23), TRUE), 0u);
    EXPECT_EQ(memcmp(H_DATABASE_pcUnitsString(U_NAUT_MILES, 23), "\0\0", 2), 0);
}

TEST_F(Units, UnitsWithoutNameAreFatal) {
    // Unlike units such as U_M3, whose name is empty, U_MINUTES has no entry at all and ends the
    // process. The second case is the count of units, one past the last valid value.
    EXPECT_EXIT(H_DATABASE_pcUnitsString(U_MINUTES, 0), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(H_DATABASE_pcUnitsString(NUMBER_OF_UNIT_TYPES, 0), ::testing::ExitedWithCode(10), "");
}

TEST_F(Units, DomesticModelsGetOnlyValidUnits) {
    const U32 valid[] = {U_FEET, U_METRES};
    H_DATABASE_bUpdateValueU32(FCC("SUDP"), U_FATHOMS, P_NORMAL);
    H_DATABASE_vCheckForValidUnits(FCC("SUDP"), valid, 2, U_FEET);  // default model: international
    U32 u = 0;
    H_DATABASE_bFetchU32(FCC("SUDP"), &u);
    EXPECT_EQ(u, (U32)U_FATHOMS);

    H_DATABASE_bUpdateValueU32(FCC("SMDL"), MODEL_DOMESTIC, P_NORMAL);
    // Registered after the key was set to fathoms and before the check, so that the mail received
    // below comes from the replacement.
    H_DATABASE_bRegisterForDataWithConditions(FCC("SUDP"), M_DEVELOPMENT, TRUE, FALSE, FALSE);
    H_DATABASE_vCheckForValidUnits(FCC("SUDP"), valid, 2, U_FEET);
    H_DATABASE_bFetchU32(FCC("SUDP"), &u);
    EXPECT_EQ(u, (U32)U_FEET);
    MsgHeader* m = L_MBOX_Receive(M_DEVELOPMENT);
    ASSERT_NE(m, nullptr) << "subscribers are told";
    // The receiver gives the message back once it is done with it.
    H_MEMORY_vDumpMail(m);

    H_DATABASE_bUpdateValueU32(FCC("SUDP"), U_METRES, P_NORMAL);
    H_DATABASE_vCheckForValidUnits(FCC("SUDP"), valid, 2, U_FEET);
    H_DATABASE_bFetchU32(FCC("SUDP"), &u);
    EXPECT_EQ(u, (U32)U_METRES);
    // With a count of 0 no unit is valid, so even metres, accepted just before, gives way to the
    // default.
    H_DATABASE_vCheckForValidUnits(FCC("SUDP"), valid, 0, U_FEET);
    H_DATABASE_bFetchU32(FCC("SUDP"), &u);
    EXPECT_EQ(u, (U32)U_FEET);
    // Nothing in this test has written SUSP, yet it holds the default afterwards. The default
    // itself is not checked against the list: knots is not in it.
    H_DATABASE_vCheckForValidUnits(FCC("SUSP"), valid, 2, U_KNOTS);
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SUSP"), &u));
    EXPECT_EQ(u, (U32)U_KNOTS);
}

}  // namespace

/*
 * Converts a value between two units by way of the base unit they share. Initialisation spreads
 * two short lists over two tables, one indexed by kind and one by unit, and the conversions read
 * only those tables, so it has to run before them. The two wrappers look up the internal unit of a
 * kind and hand the pair to the generic conversion, unless both units are the same.
 */
#include "runtime/u_convert.h"

UNIT_TYPE s_InternalUnits[NUMBER_OF_DATA_TYPES];
CONVERT_FACTOR s_ConvertFactors[NUMBER_OF_UNIT_TYPES];

namespace {

struct InternalUnit {
    DATA_TYPE type;
    UNIT_TYPE unit;
};

// Kinds whose internal unit is not U_NONE.
constexpr InternalUnit kInternal[] = {
    {D_TEMPERATURE, U_CELSIUS},
    {D_SPEED, U_MPS},
    {D_DISTANCE, U_METRES},
    {D_HEADING, U_DEG_TRUE},
    {D_DEPTH, U_METRES},
    {D_PRESSURE, U_HECTOPASCALS},
    {D_VOLUME, U_M3},
    {D_VOLTAGE, U_VOLTS},
    {D_CURRENT, U_AMPERES},
    {D_ALTITUDE, U_METRES},
    {D_ELEVATION_ANGLE, U_DEG_GEOMETRIC},
    {D_FUEL_RATE, U_LITERS_PER_HR},
    {D_FUEL_ECON, U_KM_PER_LITER},
    {D_DISTANCE_SHORT, U_METRES},
};

struct Factor {
    UNIT_TYPE unit;
    CONVERT_FACTOR factor;
};

// Single-precision factors; units without a factor stay {0, 0}.
constexpr Factor kFactors[] = {
    {U_NONE, {1.0f, 0.0f}},
    {U_MPS, {1.0f, 0.0f}},
    {U_STAT_MILES, {1609.34716796875f, 0.0f}},
    {U_NAUT_MILES, {1852.0f, 0.0f}},
    {U_KM, {1000.0f, 0.0f}},
    {U_KNOTS, {0.5144456f, 0.0f}},
    {U_MPH, {0.44704f, 0.0f}},
    {U_KPH, {0.27777779f, 0.0f}},
    {U_METRES, {1.0f, 0.0f}},
    {U_FEET, {0.3048f, 0.0f}},
    {U_FATHOMS, {1.8288037f, 0.0f}},
    {U_INCHESHG, {33.8639f, 0.0f}},
    {U_MMHG, {1.33322f, 0.0f}},
    {U_MILLIBAR, {1.0f, 0.0f}},
    {U_HECTOPASCALS, {1.0f, 0.0f}},
    {U_USGALLONS, {0.0037854118f, 0.0f}},
    {U_UKGALLONS, {0.0045460919f, 0.0f}},
    {U_LITRES, {0.001f, 0.0f}},
    {U_M3, {1.0f, 0.0f}},
    {U_VOLTS, {1.0f, 0.0f}},
    {U_AMPERES, {1.0f, 0.0f}},
    {U_MILLIAMPERES, {0.001f, 0.0f}},
    {U_CELSIUS, {1.0f, 0.0f}},
    {U_FAHRENHEIT, {5.0f / 9.0f, -160.0f / 9.0f}},
    {U_DEG_TRUE, {1.0f, 0.0f}},
    {U_NAUT_MILES_FT, {1852.0f, 0.0f}},
    {U_NAUT_MILES_M, {1852.0f, 0.0f}},
    {U_DEG_GEOMETRIC, {1.0f, 0.0f}},
    {U_PSI, {68.94757f, 0.0f}},
    {U_KPA, {10.0f, 0.0f}},
    {U_USGAL_PER_HR, {3.7854f, 0.0f}},
    {U_UKGAL_PER_HR, {4.5460992f, 0.0f}},
    {U_LITERS_PER_HR, {1.0f, 0.0f}},
    {U_US_MPG, {0.42514369f, 0.0f}},
    {U_UK_MPG, {0.35400620f, 0.0f}},
    {U_KM_PER_LITER, {1.0f, 0.0f}},
};

// Values outside the tables act as units without a factor.
const CONVERT_FACTOR& factorOf(UNIT_TYPE u) {
    static const CONVERT_FACTOR kNone = {0.0f, 0.0f};
    return (U32)u < NUMBER_OF_UNIT_TYPES ? s_ConvertFactors[u] : kNone;
}

// A kind outside the table counts as U_NONE, like a kind that kInternal does not list.
UNIT_TYPE internalOf(DATA_TYPE t) {
    return (U32)t < NUMBER_OF_DATA_TYPES ? s_InternalUnits[t] : U_NONE;
}

}  // namespace

void U_CONVERT_vInitialiseConversionUtility(void) {
    // Both tables are cleared before they are filled, because the lists name only some of the
    // kinds and units.
    for (U32 i = 0; i < NUMBER_OF_DATA_TYPES; i++) s_InternalUnits[i] = U_NONE;
    for (const InternalUnit& iu : kInternal) s_InternalUnits[iu.type] = iu.unit;
    for (U32 i = 0; i < NUMBER_OF_UNIT_TYPES; i++) s_ConvertFactors[i] = {0.0f, 0.0f};
    for (const Factor& f : kFactors) s_ConvertFactors[f.unit] = f.factor;
}

// Goes to the base unit with the factor of from, then back out with the factor of to: 50 in
// U_FAHRENHEIT is 50 * 5/9 - 160/9 = 10 in U_CELSIUS. The multiplier of to is the divisor, so to
// must have an entry in kFactors. The units are not compared, so the caller must pass two of the
// same quantity.
double dGenericConvert(double value, UNIT_TYPE from, UNIT_TYPE to) {
    const CONVERT_FACTOR& f = factorOf(from);
    const CONVERT_FACTOR& t = factorOf(to);
    return ((double)f.fOffset - (double)t.fOffset + value * (double)f.fMultiplier) / (double)t.fMultiplier;
}

double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits) {
    UNIT_TYPE internal = internalOf(DataType);
    // Returns the value without any arithmetic, which also covers U_NONE for kinds that have no
    // unit.
    if (ToUnits == internal) return dValue;
    return dGenericConvert(dValue, internal, ToUnits);
}

double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits) {
    UNIT_TYPE internal = internalOf(DataType);
    if (FromUnits == internal) return dValue;
    return dGenericConvert(dValue, FromUnits, internal);
}

/*
 * Holds a constant table of lower and upper gauge limits, keyed by the pair of data id and unit
 * number, and the lookup that reads it. A caller passes both keys and receives the limits of the
 * first row that matches both. Nothing here changes at run time, so the result depends on the
 * arguments alone.
 */
#include "graphics/gauge_range.h"

namespace {

// Unit numbers of the unit table.
enum : int {
    // These values are compared directly with the unit the caller passes, so they must stay equal
    // to the numbers used there.
    kKnots = 5,
    kMph = 6,
    kKph = 7,
    kUsGallons = 19,
    kLitres = 21,
    kCelsius = 28,
    kFahrenheit = 29,
    kPsi = 35,
    kKpa = 36,
};

}  // namespace

// Limits are round figures per unit, not exact conversions: 200 km/h is about 124 mph, yet the mph
// row ends at 120. The explicit 48 must follow the row count: an extra row does not compile, while
// a missing one leaves a zero-filled row at the end that would match id 0 with unit 0.
const T_GAUGE_RANGE sGaugeRange[48] = {
    {0, 200, kKph, DATA_ID_SPEED_THROUGH_WATER},
    {0, 120, kMph, DATA_ID_SPEED_THROUGH_WATER},
    {0, 100, kKnots, DATA_ID_SPEED_THROUGH_WATER},
    {0, 200, kKph, DATA_ID_SPEED_OVER_GROUND},
    {0, 120, kMph, DATA_ID_SPEED_OVER_GROUND},
    {0, 100, kKnots, DATA_ID_SPEED_OVER_GROUND},
    {0, 200, kKph, DATA_ID_AVERAGE_SPEED_OVER_GROUND},
    {0, 120, kMph, DATA_ID_AVERAGE_SPEED_OVER_GROUND},
    {0, 100, kKnots, DATA_ID_AVERAGE_SPEED_OVER_GROUND},
    {0, 200, kKph, DATA_ID_AVERAGE_SPEED_THROUGH_WATER},
    {0, 120, kMph, DATA_ID_AVERAGE_SPEED_THROUGH_WATER},
    {0, 100, kKnots, DATA_ID_AVERAGE_SPEED_THROUGH_WATER},
    {0, 200, kKph, DATA_ID_APPARENT_WIND_SPEED},
    {0, 120, kMph, DATA_ID_APPARENT_WIND_SPEED},
    {0, 100, kKnots, DATA_ID_APPARENT_WIND_SPEED},
    {0, 100, kKph, DATA_ID_TRUE_WIND_SPEED},
    {0, 60, kMph, DATA_ID_TRUE_WIND_SPEED},
    {0, 60, kKnots, DATA_ID_TRUE_WIND_SPEED},
    {0, 40, kCelsius, DATA_ID_SEA_TEMPERATURE},
    {30, 110, kFahrenheit, DATA_ID_SEA_TEMPERATURE},
    {-30, 50, kCelsius, DATA_ID_OUTSIDE_AIR_TEMPERATURE},
    {-20, 120, kFahrenheit, DATA_ID_OUTSIDE_AIR_TEMPERATURE},
    {0, 120, kCelsius, DATA_ID_OIL_TEMPERATURE_ENGINE_0},
    {50, 250, kFahrenheit, DATA_ID_OIL_TEMPERATURE_ENGINE_0},
    {0, 120, kCelsius, DATA_ID_OIL_TEMPERATURE_ENGINE_1},
    {50, 250, kFahrenheit, DATA_ID_OIL_TEMPERATURE_ENGINE_1},
    {0, 120, kCelsius, DATA_ID_TEMPERATURE_ENGINE_0},
    {50, 250, kFahrenheit, DATA_ID_TEMPERATURE_ENGINE_0},
    {0, 120, kCelsius, DATA_ID_TEMPERATURE_ENGINE_1},
    {50, 250, kFahrenheit, DATA_ID_TEMPERATURE_ENGINE_1},
    {950, 1050, kKpa, DATA_ID_BAROMETRIC_PRESSURE},
    {28, 32, kPsi, DATA_ID_BAROMETRIC_PRESSURE},
    {0, 200, kKpa, DATA_ID_COOLANT_PRESSURE_ENGINE_0},
    {0, 40, kPsi, DATA_ID_COOLANT_PRESSURE_ENGINE_0},
    {0, 200, kKpa, DATA_ID_COOLANT_PRESSURE_ENGINE_1},
    {0, 40, kPsi, DATA_ID_COOLANT_PRESSURE_ENGINE_1},
    {0, 200, kKpa, DATA_ID_BOOST_PRESSURE_ENGINE_0},
    {0, 40, kPsi, DATA_ID_BOOST_PRESSURE_ENGINE_0},
    {0, 200, kKpa, DATA_ID_BOOST_PRESSURE_ENGINE_1},
    {0, 40, kPsi, DATA_ID_BOOST_PRESSURE_ENGINE_1},
    {0, 500, kKpa, DATA_ID_OIL_PRESSURE_ENGINE_0},
    {0, 80, kPsi, DATA_ID_OIL_PRESSURE_ENGINE_0},
    {0, 500, kKpa, DATA_ID_OIL_PRESSURE_ENGINE_1},
    {0, 80, kPsi, DATA_ID_OIL_PRESSURE_ENGINE_1},
    {0, 80, kLitres, DATA_ID_FUEL_RATE_ENGINE_0},
    {0, 20, kUsGallons, DATA_ID_FUEL_RATE_ENGINE_0},
    {0, 80, kLitres, DATA_ID_FUEL_RATE_ENGINE_1},
    {0, 20, kUsGallons, DATA_ID_FUEL_RATE_ENGINE_2},
};

// Scans linearly and does no unit conversion: sea temperature in unit 29 gives 30 and 110, but in
// unit 5 finds no row.
BOOLEAN bGetRange(DATA_ID dataId, int unit, S32* minV, S32* maxV) {
    for (const T_GAUGE_RANGE& r : sGaugeRange) {
        if (r.dataId == dataId && r.unit == unit) {
            *minV = (S32)r.minV;
            *maxV = (S32)r.maxV;
            return TRUE;
        }
    }
    // Here minV and maxV still hold the caller's values, so test the result before using them.
    return FALSE;
}

#pragma once
// Default scale ranges of dial instrument gauges, by data item and display unit.

#include "runtime/types.h"

// Instrument data items (the data dictionary); the ones the range table uses.
enum DATA_ID : int {
    DATA_ID_SPEED_THROUGH_WATER = 1,
    DATA_ID_SPEED_OVER_GROUND = 2,
    DATA_ID_AVERAGE_SPEED_OVER_GROUND = 3,
    DATA_ID_AVERAGE_SPEED_THROUGH_WATER = 5,
    DATA_ID_FUEL_RATE_ENGINE_0 = 60,
    DATA_ID_FUEL_RATE_ENGINE_1 = 61,
    DATA_ID_FUEL_RATE_ENGINE_2 = 62,
    DATA_ID_OIL_PRESSURE_ENGINE_0 = 71,
    DATA_ID_OIL_PRESSURE_ENGINE_1 = 72,
    DATA_ID_OIL_TEMPERATURE_ENGINE_0 = 75,
    DATA_ID_OIL_TEMPERATURE_ENGINE_1 = 76,
    DATA_ID_COOLANT_PRESSURE_ENGINE_0 = 87,
    DATA_ID_COOLANT_PRESSURE_ENGINE_1 = 88,
    DATA_ID_BOOST_PRESSURE_ENGINE_0 = 91,
    DATA_ID_BOOST_PRESSURE_ENGINE_1 = 92,
    DATA_ID_TEMPERATURE_ENGINE_0 = 95,
    DATA_ID_TEMPERATURE_ENGINE_1 = 96,
    DATA_ID_SEA_TEMPERATURE = 154,
    DATA_ID_OUTSIDE_AIR_TEMPERATURE = 155,
    DATA_ID_BAROMETRIC_PRESSURE = 158,
    DATA_ID_APPARENT_WIND_SPEED = 161,
    DATA_ID_TRUE_WIND_SPEED = 163,
    DATA_ID_COUNT = 334,
};

typedef struct {
    float minV;
    float maxV;
    int unit;  // a UNIT_TYPE
    DATA_ID dataId;
} T_GAUGE_RANGE;

extern const T_GAUGE_RANGE sGaugeRange[48];

// Stores the range of the first entry for dataId in unit (truncated) and returns TRUE; FALSE
// and the outputs untouched when there is none.
BOOLEAN bGetRange(DATA_ID dataId, int unit, S32* minV, S32* maxV);

#pragma once
// Kinds of values, units and unit conversion. Every physical value is kept in the internal unit
// of its kind; display units are chosen per kind in the units keys.

#include "runtime/types.h"

enum DATA_TYPE : U32 {
    D_UNKNOWN = 0,
    D_UNITS = 1,
    D_POINTER = 2,
    D_TEMPERATURE = 3,
    D_SPEED = 4,
    D_DISTANCE = 5,
    D_HEADING = 6,
    D_DEPTH = 7,
    D_DATETIME = 8,
    D_TIME = 9,
    D_LONG_TIME = 10,
    D_PRESSURE = 11,
    D_VOLUME = 12,
    D_PH = 13,
    D_CONCENTRATION = 14,
    D_VOLTAGE = 15,
    D_CURRENT = 16,
    D_MAILBOX = 17,
    D_POSITION = 18,
    D_POSITION_LAT = 19,
    D_POSITION_LON = 20,
    D_POSITION_LAT_MM = 21,
    D_POSITION_LON_MM = 22,
    D_FCID = 23,
    D_PERCENT = 24,
    D_SAT_DATA = 25,
    D_WAYPOINT = 26,
    D_ALTITUDE = 27,
    D_FLOAT = 28,
    D_SIGNED32 = 29,
    D_UNSIGNED32 = 30,
    D_FIXED_POINT = 31,
    D_ELEVATION_ANGLE = 32,
    D_TEMPERATURE_OFFSET = 33,
    D_FREQUENCY = 34,
    D_FREQUENCY_MHZ = 35,
    D_FUEL_RATE = 36,
    D_FUEL_ECON = 37,
    D_DISTANCE_SHORT = 38,
    D_RPM = 39,
    D_ENGINE_PRESSURE = 40,
    D_WIND_SPEED = 41,
    NUMBER_OF_DATA_TYPES = 42
};

enum DATA_FORMAT : U32 {
    DF_ERROR = 0,
    DF_FLOAT = 1,
    DF_UNSIGNED32 = 2,
    DF_SIGNED32 = 3,
    DF_VOID_POINTER = 4,
    DF_ENUMERATED = 5
};

enum UNIT_TYPE : U32 {
    U_NONE = 0,
    U_MPS = 1,
    U_STAT_MILES = 2,
    U_NAUT_MILES = 3,
    U_KM = 4,
    U_KNOTS = 5,
    U_MPH = 6,
    U_KPH = 7,
    U_LATLON = 8,
    U_INCH = 9,
    U_METRES = 10,
    U_FEET = 11,
    U_FATHOMS = 12,
    U_SECONDS = 13,
    U_MINUTES = 14,
    U_INCHESHG = 15,
    U_MMHG = 16,
    U_MILLIBAR = 17,
    U_HECTOPASCALS = 18,
    U_USGALLONS = 19,
    U_UKGALLONS = 20,
    U_LITRES = 21,
    U_M3 = 22,
    U_PPMO2 = 23,
    U_MOLPERM3 = 24,
    U_VOLTS = 25,
    U_AMPERES = 26,
    U_MILLIAMPERES = 27,
    U_CELSIUS = 28,
    U_FAHRENHEIT = 29,
    U_DEG_TRUE = 30,
    U_DEG_MAGNETIC = 31,
    U_NAUT_MILES_FT = 32,
    U_NAUT_MILES_M = 33,
    U_DEG_GEOMETRIC = 34,
    U_PSI = 35,
    U_KPA = 36,
    U_USGAL_PER_HR = 37,
    U_UKGAL_PER_HR = 38,
    U_LITERS_PER_HR = 39,
    U_US_MPG = 40,
    U_UK_MPG = 41,
    U_KM_PER_LITER = 42,
    NUMBER_OF_UNIT_TYPES = 43
};

// v in a unit equals v * fMultiplier + fOffset in the base unit of its kind.
struct CONVERT_FACTOR {
    float fMultiplier;
    float fOffset;
};

extern UNIT_TYPE s_InternalUnits[NUMBER_OF_DATA_TYPES];
extern CONVERT_FACTOR s_ConvertFactors[NUMBER_OF_UNIT_TYPES];

// Fills both tables; Main calls it before any task starts.
void U_CONVERT_vInitialiseConversionUtility(void);
double dGenericConvert(double value, UNIT_TYPE from, UNIT_TYPE to);
double dConvertFromInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE ToUnits);
double dConvertToInternal(double dValue, DATA_TYPE DataType, UNIT_TYPE FromUnits);

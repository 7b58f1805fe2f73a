// Units of the kinds of values kept in the settings database.

#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "texts/u_text.h"

namespace {

// DF_ERROR marks kinds that have no storage format.
constexpr DATA_FORMAT kFormats[NUMBER_OF_DATA_TYPES] = {
    DF_UNSIGNED32,    // D_UNKNOWN
    DF_ENUMERATED,    // D_UNITS
    DF_VOID_POINTER,  // D_POINTER
    DF_FLOAT,         // D_TEMPERATURE
    DF_FLOAT,         // D_SPEED
    DF_FLOAT,         // D_DISTANCE
    DF_FLOAT,         // D_HEADING
    DF_FLOAT,         // D_DEPTH
    DF_UNSIGNED32,    // D_DATETIME
    DF_UNSIGNED32,    // D_TIME
    DF_UNSIGNED32,    // D_LONG_TIME
    DF_FLOAT,         // D_PRESSURE
    DF_FLOAT,         // D_VOLUME
    DF_FLOAT,         // D_PH
    DF_FLOAT,         // D_CONCENTRATION
    DF_FLOAT,         // D_VOLTAGE
    DF_FLOAT,         // D_CURRENT
    DF_UNSIGNED32,    // D_MAILBOX
    DF_ERROR,         // D_POSITION
    DF_FLOAT,         // D_POSITION_LAT
    DF_FLOAT,         // D_POSITION_LON
    DF_SIGNED32,      // D_POSITION_LAT_MM
    DF_SIGNED32,      // D_POSITION_LON_MM
    DF_UNSIGNED32,    // D_FCID
    DF_SIGNED32,      // D_PERCENT
    DF_UNSIGNED32,    // D_SAT_DATA
    DF_ERROR,         // D_WAYPOINT
    DF_FLOAT,         // D_ALTITUDE
    DF_FLOAT,         // D_FLOAT
    DF_SIGNED32,      // D_SIGNED32
    DF_UNSIGNED32,    // D_UNSIGNED32
    DF_ERROR,         // D_FIXED_POINT
    DF_SIGNED32,      // D_ELEVATION_ANGLE
    DF_FLOAT,         // D_TEMPERATURE_OFFSET
    DF_UNSIGNED32,    // D_FREQUENCY
    DF_FLOAT,         // D_FREQUENCY_MHZ
    DF_FLOAT,         // D_FUEL_RATE
    DF_FLOAT,         // D_FUEL_ECON
    DF_FLOAT,         // D_DISTANCE_SHORT
    DF_ERROR,         // D_RPM
    DF_ERROR,         // D_ENGINE_PRESSURE
    DF_ERROR,         // D_WIND_SPEED
};

struct UnitsKey {
    DATA_TYPE type;
    FOURCHARID key;
};

constexpr UnitsKey kUnitsKeys[] = {
    {D_TEMPERATURE, FCC("SUTE")},    {D_SPEED, FCC("SUSP")},
    {D_DISTANCE, FCC("SUDS")},       {D_HEADING, FCC("SUHD")},
    {D_DEPTH, FCC("SUDP")},          {D_PRESSURE, FCC("SUPR")},
    {D_ALTITUDE, FCC("SUAT")},       {D_TEMPERATURE_OFFSET, FCC("SUTE")},
    {D_DISTANCE_SHORT, FCC("SUSD")},
};

// Two zero bytes: readers of the two-byte languages take a character at a time.
const char* const kEmpty[NUMBER_OF_LANGUAGES] = {
    "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0",
    "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0",
};

// nullptr marks U_MINUTES, which has no name.
const char* const* const kUnitTexts[NUMBER_OF_UNIT_TYPES] = {
    kEmpty,              // U_NONE
    meters_per_sec,      // U_MPS
    sm,                  // U_STAT_MILES
    kEmpty,              // U_NAUT_MILES
    km,                  // U_KM
    kts_LC,              // U_KNOTS
    mph_LC,              // U_MPH
    kph_LC,              // U_KPH
    kEmpty,              // U_LATLON
    kEmpty,              // U_INCH
    m,                   // U_METRES
    ft,                  // U_FEET
    fthm,                // U_FATHOMS
    seconds,             // U_SECONDS
    nullptr,             // U_MINUTES
    InHg,                // U_INCHESHG
    mmHg,                // U_MMHG
    mb,                  // U_MILLIBAR
    Pressure_hPa,        // U_HECTOPASCALS
    Volume_Gallons,      // U_USGALLONS
    Volume_Imp_Gallons,  // U_UKGALLONS
    Volume_Liters,       // U_LITRES
    kEmpty,              // U_M3
    kEmpty,              // U_PPMO2
    kEmpty,              // U_MOLPERM3
    V,                   // U_VOLTS
    kEmpty,              // U_AMPERES
    kEmpty,              // U_MILLIAMPERES
    Degrees_C,           // U_CELSIUS
    Degrees_F,           // U_FAHRENHEIT
    Degrees_T,           // U_DEG_TRUE
    Degrees_M,           // U_DEG_MAGNETIC
    nm,                  // U_NAUT_MILES_FT
    nm,                  // U_NAUT_MILES_M
    Degrees,             // U_DEG_GEOMETRIC
    Mid_psi,             // U_PSI
    Mid_kpa,             // U_KPA
    Fuel_USGal_per_Hr,   // U_USGAL_PER_HR
    Fuel_ImpGal_per_Hr,  // U_UKGAL_PER_HR
    Fuel_Liters_per_Hr,  // U_LITERS_PER_HR
    Fuel_US_MPG,         // U_US_MPG
    Fuel_Imp_MPG,        // U_UK_MPG
    Fuel_km_per_L,       // U_KM_PER_LITER
};

}  // namespace

DATA_FORMAT H_DATABASE_DataType(DATA_TYPE DataType) {
    DATA_FORMAT f = (U32)DataType < NUMBER_OF_DATA_TYPES ? kFormats[DataType] : DF_ERROR;
    if (f == DF_ERROR) ERROR_FATAL("Invalid data type");
    return f;
}

UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE DataType) {
    for (const UnitsKey& uk : kUnitsKeys) {
        if (uk.type != DataType) continue;
        U32 units;
        if (H_DATABASE_bFetchU32(uk.key, &units)) return (UNIT_TYPE)units;
        break;
    }
    return DataType == D_VOLTAGE ? U_VOLTS : U_NONE;
}

const char* H_DATABASE_pcUnitsString(UNIT_TYPE Units, U32 language) {
    const char* const* text = (U32)Units < NUMBER_OF_UNIT_TYPES ? kUnitTexts[Units] : nullptr;
    if (!text) ERROR_FATAL("Unknown units");
    return text[language < NUMBER_OF_LANGUAGES ? language : 0];
}

void H_DATABASE_vCheckForValidUnits(FOURCHARID FourCharId, const U32* pValidUnits, U8 u8NumValidUnitTypes,
                                    U32 defaultUnits) {
    if (!MODEL_bDomesticModel()) return;
    U32 units;
    BOOLEAN bOk = FALSE;
    if (H_DATABASE_bFetchU32(FourCharId, &units)) {
        for (U8 i = 0; i < u8NumValidUnitTypes; i++) {
            if (pValidUnits[i] == units) bOk = TRUE;
        }
    }
    if (!bOk) H_DATABASE_bUpdateValueU32(FourCharId, defaultUnits, P_NORMAL);
}

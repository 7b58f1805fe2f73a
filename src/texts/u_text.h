#pragma once
// User texts of the units: one text per language number, English first.

#include "runtime/model.h"

// Unit names.
extern const char* const meters_per_sec[NUMBER_OF_LANGUAGES];
extern const char* const sm[NUMBER_OF_LANGUAGES];
extern const char* const km[NUMBER_OF_LANGUAGES];
extern const char* const kts_LC[NUMBER_OF_LANGUAGES];
extern const char* const mph_LC[NUMBER_OF_LANGUAGES];
extern const char* const kph_LC[NUMBER_OF_LANGUAGES];
extern const char* const m[NUMBER_OF_LANGUAGES];
extern const char* const ft[NUMBER_OF_LANGUAGES];
extern const char* const fthm[NUMBER_OF_LANGUAGES];
extern const char* const seconds[NUMBER_OF_LANGUAGES];
extern const char* const InHg[NUMBER_OF_LANGUAGES];
extern const char* const mmHg[NUMBER_OF_LANGUAGES];
extern const char* const mb[NUMBER_OF_LANGUAGES];
extern const char* const Pressure_hPa[NUMBER_OF_LANGUAGES];
extern const char* const Volume_Gallons[NUMBER_OF_LANGUAGES];
extern const char* const Volume_Liters[NUMBER_OF_LANGUAGES];
extern const char* const V[NUMBER_OF_LANGUAGES];
extern const char* const Degrees_C[NUMBER_OF_LANGUAGES];
extern const char* const Degrees_F[NUMBER_OF_LANGUAGES];
extern const char* const Degrees_T[NUMBER_OF_LANGUAGES];
extern const char* const Degrees_M[NUMBER_OF_LANGUAGES];
extern const char* const nm[NUMBER_OF_LANGUAGES];
extern const char* const Degrees[NUMBER_OF_LANGUAGES];
extern const char* const Mid_psi[NUMBER_OF_LANGUAGES];
extern const char* const Mid_kpa[NUMBER_OF_LANGUAGES];
// Imperial gallons and the fuel-rate and fuel-economy units.
extern const char* const Volume_Imp_Gallons[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_USGal_per_Hr[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_ImpGal_per_Hr[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_Liters_per_Hr[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_US_MPG[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_Imp_MPG[NUMBER_OF_LANGUAGES];
extern const char* const Fuel_km_per_L[NUMBER_OF_LANGUAGES];

#include "texts/u_text.h"

// Languages without a translation show English; languages 22 to 26 hold it in wide form.
// "\272" is the degree sign of the 8-bit text coding.
#define TEXT27(n, w) \
    { n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, n, w, w, w, w, w }

const char* const meters_per_sec[NUMBER_OF_LANGUAGES] = TEXT27("m/s", "\0m\0/\0s\0");
const char* const sm[NUMBER_OF_LANGUAGES] = TEXT27("sm", "\0s\0m\0");
const char* const km[NUMBER_OF_LANGUAGES] = TEXT27("km", "\0k\0m\0");
const char* const kts_LC[NUMBER_OF_LANGUAGES] = TEXT27("kts", "\0k\0t\0s\0");
const char* const mph_LC[NUMBER_OF_LANGUAGES] = TEXT27("mph", "\0m\0p\0h\0");
const char* const kph_LC[NUMBER_OF_LANGUAGES] = TEXT27("kph", "\0k\0p\0h\0");
const char* const m[NUMBER_OF_LANGUAGES] = TEXT27("m", "\0m\0");
const char* const ft[NUMBER_OF_LANGUAGES] = TEXT27("ft", "\0f\0t\0");
const char* const fthm[NUMBER_OF_LANGUAGES] = TEXT27("fthm", "\0f\0t\0h\0m\0");
const char* const seconds[NUMBER_OF_LANGUAGES] = TEXT27("seconds", "\0s\0e\0c\0o\0n\0d\0s\0");
const char* const InHg[NUMBER_OF_LANGUAGES] = TEXT27("In.Hg", "\0I\0n\0.\0H\0g\0");
const char* const mmHg[NUMBER_OF_LANGUAGES] = TEXT27("mmHg", "\0m\0m\0H\0g\0");
const char* const mb[NUMBER_OF_LANGUAGES] = TEXT27("mb", "\0m\0b\0");
const char* const Pressure_hPa[NUMBER_OF_LANGUAGES] = TEXT27("hPa", "\0h\0P\0a\0");
const char* const Volume_Gallons[NUMBER_OF_LANGUAGES] =
    TEXT27("U.S. Gallons", "\0U\0.\0S\0.\0 \0G\0a\0l\0l\0o\0n\0s\0");
const char* const Volume_Liters[NUMBER_OF_LANGUAGES] = TEXT27("Liters", "\0L\0i\0t\0e\0r\0s\0");
const char* const V[NUMBER_OF_LANGUAGES] = TEXT27("V", "\0V\0");
const char* const Degrees_C[NUMBER_OF_LANGUAGES] = TEXT27("\272C", "\0\272\0C\0");
const char* const Degrees_F[NUMBER_OF_LANGUAGES] = TEXT27("\272F", "\0\272\0F\0");
const char* const Degrees_T[NUMBER_OF_LANGUAGES] = TEXT27("\272t", "\0\272\0t\0");
const char* const Degrees_M[NUMBER_OF_LANGUAGES] = TEXT27("\272m", "\0\272\0m\0");
const char* const nm[NUMBER_OF_LANGUAGES] = TEXT27("nm", "\0n\0m\0");
const char* const Degrees[NUMBER_OF_LANGUAGES] = TEXT27("\272", "\0\272\0");
const char* const Mid_psi[NUMBER_OF_LANGUAGES] = TEXT27("psi", "\0p\0s\0i\0");
const char* const Mid_kpa[NUMBER_OF_LANGUAGES] = TEXT27("kPa", "\0k\0P\0a\0");
const char* const Volume_Imp_Gallons[NUMBER_OF_LANGUAGES] =
    TEXT27("Imp. Gallons", "\0I\0m\0p\0.\0 \0G\0a\0l\0l\0o\0n\0s\0");
const char* const Fuel_USGal_per_Hr[NUMBER_OF_LANGUAGES] = TEXT27("US gal/h", "\0U\0S\0 \0g\0a\0l\0/\0h\0");
const char* const Fuel_ImpGal_per_Hr[NUMBER_OF_LANGUAGES] =
    TEXT27("Imp. gal/h", "\0I\0m\0p\0.\0 \0g\0a\0l\0/\0h\0");
const char* const Fuel_Liters_per_Hr[NUMBER_OF_LANGUAGES] = TEXT27("L/h", "\0L\0/\0h\0");
const char* const Fuel_US_MPG[NUMBER_OF_LANGUAGES] = TEXT27("US mpg", "\0U\0S\0 \0m\0p\0g\0");
const char* const Fuel_Imp_MPG[NUMBER_OF_LANGUAGES] = TEXT27("Imp. mpg", "\0I\0m\0p\0.\0 \0m\0p\0g\0");
const char* const Fuel_km_per_L[NUMBER_OF_LANGUAGES] = TEXT27("km/L", "\0k\0m\0/\0L\0");

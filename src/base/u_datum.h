/*
 * Declares the datum shift and the records its tables are built from. A caller names a datum and
 * passes degrees; the matching table row supplies the deltas and the ellipsoid id, and these are
 * gathered into one record for the Molodensky step, which works in radians and metres. The two
 * degree functions convert the units on the way in and out, while direct callers of the Molodensky
 * function must do so themselves. No state is kept between calls.
 */
#pragma once
// Shift between WGS 84 and the local map datums (Molodensky).

#include "runtime/types.h"

// The values are search keys, not table indexes. Those from 0 to 29 have a row in the datum table;
// the ones from 30 to 123 have none and are converted with zero deltas, which leaves the position
// where it was.
enum DATUM_PLANE {
    DATUM_WGS_84 = 0,
    DATUM_Chatham_1971 = 1,
    DATUM_European_1950_mean = 2,
    DATUM_European_1979_mean = 3,
    DATUM_Ireland_1965 = 4,
    DATUM_Ordnance_Survey_of_Great_Britain_36 = 5,
    DATUM_Rome_1940 = 6,
    DATUM_Australian_Geodetic_1966 = 7,
    DATUM_Australian_Geodetic_1984 = 8,
    DATUM_Swiss_CH_1903 = 9,
    DATUM_Bermuda_1957 = 10,
    DATUM_Cape_Canaveral_Mean = 11,
    DATUM_Geodetic_Datum_1949 = 12,
    DATUM_LC_5_Astro = 13,
    DATUM_North_American_1927_Alaska = 14,
    DATUM_North_American_1927_Bahamas = 15,
    DATUM_North_American_1927_Canada_Mean = 16,
    DATUM_North_American_1927_Canal_Zone = 17,
    DATUM_North_American_1927_Carribean = 18,
    DATUM_North_American_1927_Central_America = 19,
    DATUM_North_American_1927_Cuba = 20,
    DATUM_North_American_1927_Greenland = 21,
    DATUM_North_American_1927_Mean = 22,
    DATUM_North_American_1927_Mexico = 23,
    DATUM_North_American_1927_San_Salvador = 24,
    DATUM_North_American_1983 = 25,
    DATUM_Old_Hawaiian_Mean = 26,
    DATUM_Puerto_Rico = 27,
    DATUM_South_American_1969_Mean = 28,
    DATUM_Tokyo_Mean = 29,
    // Has no parameters of its own, so it shifts nothing.
    DATUM_Custom_Datum = 30,
    DATUM_AFG = 31,
    DATUM_ARC_1950_mean = 32,
    DATUM_ARC_1960_mean = 33,
    DATUM_Adindan = 34,
    DATUM_Ain_El_Abd_1970 = 35,
    DATUM_Alaska_Canada_NAD27 = 36,
    DATUM_Anna_1_Astro_1965 = 37,
    DATUM_Ascension_Island_58 = 38,
    DATUM_Astro_B4_Sor_Atoll = 39,
    DATUM_Astro_Beacon_E = 40,
    DATUM_Astro_Pos_71_4 = 41,
    DATUM_Astronomic_Stn_52 = 42,
    DATUM_Bellevue_IGN = 43,
    DATUM_Bogota_Observatory = 44,
    DATUM_Bukit_Rimpah = 45,
    DATUM_Camp_Area_Astro = 46,
    DATUM_Campo_Inchauspe = 47,
    DATUM_Canton_Island_1966 = 48,
    DATUM_Cape = 49,
    DATUM_Carthage = 50,
    DATUM_Chua_Astro = 51,
    DATUM_Corrego_Alegre = 52,
    DATUM_Corrego_Alegre_Provisional = 53,
    DATUM_Cyprus = 54,
    DATUM_DOS_1968 = 55,
    DATUM_Djakarta_Batavia = 56,
    DATUM_Easter_lsland_1967 = 57,
    DATUM_Egypt = 58,
    // A separate value from DATUM_European_1950_mean, which is the one that has parameters.
    DATUM_European_1950 = 59,
    DATUM_Finnish_Nautical_Chart = 60,
    DATUM_GUX_1_Astro = 61,
    DATUM_Gandajika_Base = 62,
    DATUM_Ghana = 63,
    DATUM_Guam_1963 = 64,
    DATUM_Gunung_Segara = 65,
    DATUM_Gunung_Serindung_1962 = 66,
    DATUM_Herat_North = 67,
    DATUM_Hjorsey_1955 = 68,
    DATUM_Hong_Kong_1963 = 69,
    DATUM_Hu_Tzu_Shan = 70,
    DATUM_ISTS_073_Astro_69 = 71,
    DATUM_Indian = 72,
    DATUM_Iran = 73,
    DATUM_Johnston_Island_61 = 74,
    DATUM_Kandawala = 75,
    DATUM_Kerguelen_Island = 76,
    DATUM_Kertau_48 = 77,
    DATUM_La_Reunion = 78,
    DATUM_Liberia_1964 = 79,
    DATUM_Luzon = 80,
    DATUM_Mahe_1971 = 81,
    DATUM_Marco_Astro = 82,
    DATUM_Masirah_Is_Nahrwan = 83,
    DATUM_Massawa = 84,
    DATUM_Merchich = 85,
    DATUM_Midway_Astro_61 = 86,
    DATUM_Mindanao = 87,
    DATUM_Minna = 88,
    DATUM_Montjong_Lowe = 89,
    DATUM_Nahrwan = 90,
    DATUM_Naparima_BWI = 91,
    DATUM_Observatorio_1966 = 92,
    DATUM_Old_Egyptian = 93,
    DATUM_Old_Hawaiian_Kauai = 94,
    DATUM_Old_Hawaiian_Maui = 95,
    DATUM_Old_Hawaiian_Oahu = 96,
    DATUM_Oman = 97,
    DATUM_Pico_De_Las_Nieves = 98,
    DATUM_Pitcairn_Astro_67 = 99,
    DATUM_Provisional_South_American_1956_mean = 100,
    DATUM_Provisional_South_Chilean_1963 = 101,
    DATUM_Qornoq = 102,
    DATUM_Quatar_National = 103,
    DATUM_SE_Asia_Indian = 104,
    DATUM_SAD69_Brazil = 105,
    DATUM_Santa_Braz = 106,
    DATUM_Santo_DOS = 107,
    DATUM_Sapper_Hill_43 = 108,
    DATUM_Schwarzeck = 109,
    DATUM_Sicily = 110,
    DATUM_Sierra_Leone_1960 = 111,
    DATUM_South_Asia = 112,
    DATUM_Southwest_Base = 113,
    DATUM_Tananarive_Observatory_25 = 114,
    DATUM_Thai_Viet_Indian = 115,
    DATUM_Timbalai_1948 = 116,
    DATUM_Tristan_Astro_1968 = 117,
    DATUM_Unites_Arab_Emirates_Nahrwan = 118,
    DATUM_Viti_Levu_1916 = 119,
    DATUM_WGS_72 = 120,
    DATUM_Wake_Eniwetok_60 = 121,
    DATUM_Yacare = 122,
    DATUM_Zanderij = 123,
    // Marks the closing row at which the datum search stops, so it must not be used for a real
    // datum.
    NO_MORE_DATUMS = 124,
};

// Keys that tie a datum row to its ellipsoid row; they too are found by searching, not by
// indexing.
enum ELLIPSOID {
    _AIRY = 0,
    _MODIFIED_AIRY = 1,
    _AUSTRALIAN_NATIONAL = 2,
    _BESSEL_1841 = 3,
    _BESSEL_1841_NAMBIA = 4,
    _CLARKE_1866 = 5,
    _CLARKE_1880 = 6,
    _EVEREST_INDIA_1830 = 7,
    _EVEREST_INDIA_1956 = 8,
    _EVEREST_MALAYSIA_1948 = 9,
    _EVEREST_MALAYSIA_1969 = 10,
    _EVEREST_BRUNEI = 11,
    _EVEREST_PAKISTAN = 12,
    _FISCHER_1960 = 13,
    _MODIFIED_FISCHER_1960 = 14,
    _FISCHER_1968 = 15,
    _GRS_1967 = 16,
    _GRS_1980 = 17,
    _HELMERT_1906 = 18,
    _HOUGH = 19,
    _INTERNATIONAL = 20,
    _KRASSOVSKY = 21,
    _SOUTH_AMERICAN_1969 = 22,
    _WGS_60 = 23,
    _WGS_66 = 24,
    _WGS_72 = 25,
    _WGS_84 = 26,
    _NO_MORE_ELLIPSOIDS = 27,
};

// Radians and metres.
typedef struct {
    double lat;
    double lon;
    // Height above the local ellipsoid; it lengthens the radii the shift is divided by.
    double alt;
} GEODETIC_POSITION;

// Radians and metres.
typedef struct {
    // Added to a local position this gives WGS 84; subtracted from a WGS 84 position it gives the
    // local one.
    double d_phi;
    double d_lambda;
    double dh;
} POSITION_DELTAS;

// WGS 84 minus the local datum; df is the flattening difference times 10^4.
typedef struct {
    // Positive when the local ellipsoid is the smaller one: 573.604 for Airy means 6378137 -
    // 573.604 = 6377563.396 m.
    double da;
    // Scaled for readability of the table only: -0.14192702 stands for -0.000014192702 and is
    // multiplied by 0.0001 before use.
    double df;
    // dx, dy and dz move the centre of the local ellipsoid onto that of WGS 84, in metres along
    // the earth-centred axes.
    double dx;
    double dy;
    double dz;
} ELLIPSOID_DELTAS;

typedef struct {
    double EquatorialRadius;
    // Equal to f * (2 - f) for the flattening f. The Molodensky step derives its own value from
    // the deltas instead of reading this one.
    double eccentricitySquared;
    double flattening;
} ELLIPSOID_SPEC;

typedef struct {
    ELLIPSOID Id;
    ELLIPSOID_SPEC spec;
} ELLIPSOID_PARAM;

// The da and df of a row have to belong to the ellipsoid it names: the rows on _INTERNATIONAL all
// carry -251 and -0.14192702, and only dx, dy and dz differ between them.
typedef struct {
    DATUM_PLANE datum;
    ELLIPSOID ellipsoid;
    ELLIPSOID_DELTAS deltas;
} GEODETIC_DATUM;

// Holds copies, so it stays valid on its own and can be filled by a caller with deltas that are in
// no table.
typedef struct {
    ELLIPSOID_DELTAS deltas;
    ELLIPSOID_SPEC spec;
} DATUM_INFO;

// Degrees in and out; longitudes come back in (-180, 180].
void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp);
// The datum comes first here but last in WGS84_2_Datum.
void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg);
// The shift of a local-datum position to WGS 84.
void datum_Molodensky(const DATUM_INFO* pDatum, const GEODETIC_POSITION* pInput, POSITION_DELTAS* pOutput);

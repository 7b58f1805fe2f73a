#pragma once
// The BA-method tide engine: four main harmonic constants (M2, S2, K1, O1), sixteen smaller
// constituents inferred from them by fixed ratios and phase offsets, quarter- and sixth-diurnal
// shallow-water corrections driven by the combined semidiurnal tide, and a mean level with its
// seasonal change. Heights at a time and in series, and the next high or low water.
//
// Times are engine times (vectorkit/tc_harmonic.h) of the station's standard time; the astronomy
// is taken at t - ZoneOffset. Heights are millimetres. Stations are inside the engine's domain
// (ba_tide_params_in_domain): every sum stays within the fixed range.

#include "vectorkit/tc_primary.h"

typedef struct {
    fixed Phase;       // phase lag, fraction of a turn
    UINT16 Amplitude;  // mm; for F4 mm per square metre, for F6 mm per cubic metre
} BA_CONSTANT;

typedef struct {
    SINT16 MeanLevel;      // mm above chart datum
    SINT16 SeasonalLevel;  // mm, for the month of the date
    BA_CONSTANT M2, S2, K1, O1;
    BA_CONSTANT F4, F6;  // shallow-water corrections
    SLONG ZoneOffset;    // seconds of the station's standard time from UTC
    SLONG ZoneShift;     // seconds; used by the engine's callers
} BA_TIDE_PARAMS;

typedef struct {
    SLONG Pair;  // 0 M2, 1 S2, 2 K1, 3 O1
    UINT16 Constituent;
    fixed PhaseOffset;
    fixed Ratio;
} BA_ELEMENT;

constexpr ULONG BA_M2_COUNT = 7, BA_S2_COUNT = 3, BA_SIMPLE_COUNT = 10;
extern const BA_ELEMENT ba_m2_elements[BA_M2_COUNT];
extern const BA_ELEMENT ba_s2_elements[BA_S2_COUNT];
extern const BA_ELEMENT ba_simple_elements[BA_SIMPLE_COUNT];

// The three constituent groups of one station (semidiurnal from M2, from S2, and the diurnal
// group with the constant level) with their terms.
typedef struct {
    tide_component ComponentsA[BA_M2_COUNT], ComponentsB[BA_S2_COUNT], ComponentsC[BA_SIMPLE_COUNT];
    HARMONIC_STATION A, B, C;
    TIDE_TERM TermsA[BA_M2_COUNT], TermsB[BA_S2_COUNT], TermsC[BA_SIMPLE_COUNT];
    SLONG ZoneOffset;
} BA_GROUPS;

void build_ba_groups(BA_GROUPS* groups, const BA_TIDE_PARAMS* params);
// The astronomy at t - ZoneOffset and the terms of all three groups.
void compute_local_ba_tide_data(BA_GROUPS* groups, ULONG t);
// The unrounded height at t from the terms as they are.
fixed compute_ba_tide(const BA_TIDE_PARAMS* params, const BA_GROUPS* groups, ULONG t);

SLONG ba_compute_primary_tide(const BA_TIDE_PARAMS* params, ULONG t);
void ba_compute_primary_tide_array(const BA_TIDE_PARAMS* params, ULONG start, ULONG step, ULONG count,
                                   SLONG* heights);
// The next high or low water after start within 40 hours, or NOTIDE at the probe past the end.
void ba_next_primary_tide(TIDE_EVENT* event, const BA_TIDE_PARAMS* params, ULONG start);

// Whether the groups stay inside the harmonic domain, the level fits 16 bits and the height with
// its shallow-water corrections stays within 32767 mm.
BOOL ba_tide_params_in_domain(const BA_TIDE_PARAMS* params);

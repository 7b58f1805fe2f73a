#pragma once
// Rotary currents: a current that turns through all directions, given by the harmonic constants of
// its speed along a major direction (axis A) and at right angles to it, 90 degrees clockwise (axis
// B). Direction and speed at a time and in series; the local maxima and minima of the speed, close
// ones merged into one event and named flood or ebb from the station's flood and ebb directions;
// and secondary rotary stations, derived from a reference rotary station through the extremes ring
// (vectorkit/tc_secondary.h).
//
// Directions are arc-minutes clockwise from north (0 .. 21599), speeds thousandths of a knot.
// Ratio work arrays hold axis A's ratios followed by axis B's (2 x 150 entries at most).

#include "vectorkit/tc_secondary.h"

constexpr ULONG ARC_MINUTES = 21600;

typedef struct {
    HARMONIC_CURRENT_STATION AxisA, AxisB;  // only their Harmonics are used
    UINT16 MajorDirection;                  // direction of axis A
    UINT16 FloodDirection, EbbDirection;
} ROTARY_STATION;

typedef struct {
    ULONG Direction;  // arc-minutes, 0 .. 21599
    SLONG Speed;
} ROTARY_VELOCITY;

typedef struct {
    ULONG Type;  // MAX_FLOOD .. SLACK_BEFORE_EBB, NOCURR
    ULONG Time;
    ULONG Direction;
    SLONG Speed;
} ROTARY_EVENT;

typedef struct {
    SLONG Offset;  // thousandths of a knot
    fixed Ratio;
} SPEED_CORRECTION;

// The work terms of the searches: axis A plain, axis B plain, axis A scaled by the component
// ratios, axis B scaled.
typedef TIDE_TERM ROTARY_TERMS[4][MAX_STATION_COMPONENTS];

// Local search results: a speed maximum, a minimum, or none.
enum : unsigned { ROTARY_MAXIMUM = 0, ROTARY_MINIMUM = 2 };

// The rotary station's domain: both axes in the harmonic domain, and the largest speed of the two
// together within 23170 (so that the speed, and the speed-change function F with its two products
// of axis values scaled by 1/128, stay within the fixed range). The loaders' test.
BOOL rotary_station_in_domain(const ROTARY_STATION* station);

void compute_primary_rotary(ROTARY_VELOCITY* out, const ROTARY_STATION* station, ULONG t);
void compute_primary_rotary_array(const ROTARY_STATION* station, ULONG t0, ULONG step, ULONG n,
                                  ROTARY_VELOCITY* out);
// The astronomy at t - axis A's ZoneOffset, then the plain terms of both axes.
void compute_primary_rotary_data(const ROTARY_STATION* station, TIDE_TERM* termsA, TIDE_TERM* termsB,
                                 ULONG t);

// F(t): positive while the speed falls. terms is a ROTARY_TERMS.
fixed compute_rotary_derivative(const ROTARY_STATION* station,
                                const TIDE_TERM (*terms)[MAX_STATION_COMPONENTS], ULONG t);
// search_zero's callbacks: context the ROTARY_STATION, aux the ratio array, terms a ROTARY_TERMS.
SLONG evaluate_rotary_current_derivative(const void* station, void* ratios, TIDE_TERM* terms, ULONG t);
void setup_rotary(const void* station, void* ratios, TIDE_TERM* terms, ULONG t);

// The next (previous) local speed maximum or minimum within 30 hours (40 hours back).
void next_local_primary_rotary(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios);
void previous_local_primary_rotary(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios);

// The next merged and named event after t; the ring's policy forms of it and of the last before t.
void next_primary_rotary(ROTARY_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios);
void search_next_rotary_extreme(EXTREME* out, const void* station, ULONG t, fixed* ratios);
void search_previous_rotary_extreme(EXTREME* out, const void* station, ULONG t, fixed* ratios);

// The name of a local event (Type ROTARY_MAXIMUM or ROTARY_MINIMUM, Time, Direction).
ULONG identify_rotary_event(const ROTARY_EVENT* event, const ROTARY_STATION* station, fixed* ratios);
// The current state before an event of that type: FLOOD_CURRENT, EBB_CURRENT or NOCURR.
ULONG identify_rotary(ULONG type);

// Secondary rotary stations (SECONDARY_CURRENT_STATION whose Reference is a ROTARY_STATION).
void compute_secondary_rotary_time(EXTREMES_ARRAY* array, ULONG k);
void interpolate_rotary_data(SPEED_CORRECTION* out, SLONG v, const SECONDARY_CURRENT_STATION* station,
                             const EXTREMES_ARRAY* array);
// The secondary direction of reference direction a; directions[0] flood, directions[1] ebb.
ULONG secondary_rotary_direction(const EXTREMES_ARRAY* array, const UINT16 directions[2], ULONG a);
// The linear level of v within the ring's range.
fixed rotary_level(const EXTREMES_ARRAY* array, SLONG v);
void compute_secondary_rotary_array(const SECONDARY_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                    ROTARY_VELOCITY* velocities, ULONG* states, fixed* ratios);
void next_secondary_rotaries(const SECONDARY_CURRENT_STATION* station, ULONG t, ROTARY_EVENT* out, ULONG n,
                             fixed* ratios);

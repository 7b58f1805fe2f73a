#pragma once
// Secondary tide and current stations: the tides or currents of a reference station shifted in
// time and scaled by corrections for high and low water (flood and ebb). A ring of twelve
// consecutive reference extremes around the time of interest, with the weighted range of their
// values and each extreme's time at the secondary station, maps secondary times onto reference
// times piece by piece; the ring slides forward as the time of interest passes its extremes.
//
// Times are engine times (vectorkit/tc_harmonic.h). The reference-time mapping is computed in 64
// bits: a time before its piece or far beyond it (a ring that cannot advance) extrapolates instead
// of wrapping, and a piece whose two secondary times are equal maps to its earlier reference time.

#include "vectorkit/tc_primary.h"

constexpr ULONG EXTREMES_COUNT = 12;

typedef struct {
    ULONG Time;           // at the reference station
    ULONG SecondaryTime;  // at the secondary station
    ULONG Type;
    SLONG Value;      // reference height (mm) or speed (thousandths of a knot)
    ULONG Direction;  // arc-minutes; rotary currents only
} EXTREME;

struct EXTREMES_ARRAY;

// The policy of one kind of station. The reference is the station the searches run on; ratios is
// the searches' work array.
typedef void (*EXTREME_SEARCH)(EXTREME* out, const void* reference, ULONG t, fixed* ratios);
typedef SLONG (*EXTREME_IS_NULL)(const EXTREME* slot);
typedef void (*EXTREME_SECONDARY_TIME)(EXTREMES_ARRAY* array, ULONG k);
typedef void (*EXTREME_SLACK_SEARCH)(EXTREMES_ARRAY* array, const void* reference, fixed* ratios);

struct EXTREMES_ARRAY {
    EXTREME Slots[EXTREMES_COUNT];  // a ring: indices modulo 12
    ULONG Current;                  // first slot whose SecondaryTime is at or after the time of interest
    ULONG Previous;                 // the slot before it
    SLONG MinValue, MaxValue;       // weighted range near the time of interest
    ULONG SlackTime, SlackSecondaryTime;  // between Previous and Current (currents)
    ULONG Step;                           // gap between successive searches, seconds
    const void* Secondary;                // the station whose corrections apply
    EXTREME_SEARCH SearchNext;
    EXTREME_SEARCH SearchPrevious;
    EXTREME_IS_NULL IsNull;
    EXTREME_SECONDARY_TIME SecondaryTimeOf;
    EXTREME_SLACK_SEARCH SlackSearch;
};

typedef struct {
    HARMONIC_STATION Reference;
    SLONG HighTimeOffset;     // seconds
    SINT16 HighHeightOffset;  // mm
    fixed HighHeightRatio;
    SLONG LowTimeOffset;
    SINT16 LowHeightOffset;
    fixed LowHeightRatio;
    SLONG ZoneOffset;  // seconds; used by the engine's callers
    SLONG ZoneShift;
} SECONDARY_TIDE_STATION;

typedef struct {
    const void* Reference;    // HARMONIC_CURRENT_STATION, or ROTARY_STATION (vectorkit/tc_rotary.h)
    SLONG FloodTimeOffset;    // seconds
    SINT16 FloodSpeedOffset;  // thousandths of a knot
    fixed FloodSpeedRatio;
    SLONG SlackFloodTimeOffset;  // slack before flood
    SLONG EbbTimeOffset;
    SINT16 EbbSpeedOffset;
    fixed EbbSpeedRatio;
    SLONG SlackEbbTimeOffset;             // slack before ebb
    UINT16 FloodDirection, EbbDirection;  // arc-minutes; rotary secondaries
    SLONG ZoneOffset;
    SLONG ZoneShift;
} SECONDARY_CURRENT_STATION;

typedef struct {
    ULONG Type;
    ULONG Time;   // at the secondary station
    SLONG Value;  // mm, or thousandths of a knot
} TIDE_EXTREME;

// An empty ring with its policy.
void setup_extremes_array(EXTREMES_ARRAY* array, ULONG step, const void* secondary, EXTREME_SEARCH next,
                          EXTREME_SEARCH previous, EXTREME_IS_NULL isNull,
                          EXTREME_SECONDARY_TIME secondaryTime, EXTREME_SLACK_SEARCH slack);
// Fills the ring around t; Step, Secondary and the policy are set beforehand.
void load_extremes_array(EXTREMES_ARRAY* array, const void* reference, ULONG t, fixed* ratios);
// Moves the ring on while t lies past the SecondaryTime of Current. False when it stopped because
// its newest slot holds no event (the ring is then left as it was at that point).
BOOL advance_extremes_array(EXTREMES_ARRAY* array, const void* reference, ULONG t, fixed* ratios);
void update_extremes(EXTREMES_ARRAY* array, ULONG t);

// The level of v within the ring's range: 0 at or below MinValue, 1.0 at or above MaxValue, 0.5
// at 0 between them.
fixed extreme_level(const EXTREMES_ARRAY* array, SLONG v);
// t + offset, stopping at the ends of the time range: a secondary time that wrapped to the other
// end would send the ring's advance across the whole range.
ULONG shifted_time(ULONG t, S64 offset);
// 65536 a / b rounded half up (fixed_long_ratio) for 0 <= a <= b, clamped to [0, 1.0] outside.
fixed clamped_ratio(S64 a, S64 b);
// The reference time of secondary time t on the piece from (t0 at s0) to (t1 at s1).
ULONG map_reference_time(ULONG t, ULONG t0, ULONG s0, ULONG t1, ULONG s1);

// The tide policy (Step 10800).
void search_next_tide_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios);
void search_previous_tide_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios);
SLONG is_null_tide_extreme(const EXTREME* slot);
SLONG is_null_rotary_extreme(const EXTREME* slot);
void compute_secondary_tide_time(EXTREMES_ARRAY* array, ULONG k);
void skip_slack_search(EXTREMES_ARRAY* array, const void* reference, fixed* ratios);

// The secondary height of reference height h with the ring's range.
SLONG secondary_tide_height(const SECONDARY_TIDE_STATION* station, const EXTREMES_ARRAY* array, SLONG h);
// Heights (mm) at t0 + k x step, k < n; ratios holds one entry per reference component.
void compute_secondary_tide_array(const SECONDARY_TIDE_STATION* station, ULONG t0, ULONG step, ULONG n,
                                  SLONG* heights, fixed* ratios);
// n successive high and low waters from t on, at least 10800 s apart; when the ring cannot advance
// the rest repeat the last one.
void next_secondary_tides(const SECONDARY_TIDE_STATION* station, ULONG t, TIDE_EXTREME* out, ULONG n,
                          fixed* ratios);

// The current policy (Step 3600).
void search_next_current_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios);
void search_previous_current_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios);
void compute_secondary_current_time(EXTREMES_ARRAY* array, ULONG k);
void search_current_slack(EXTREMES_ARRAY* array, const void* reference, fixed* ratios);

// The reference time of secondary time t, through Previous, the slack and Current.
ULONG secondary_current_reference_time(const EXTREMES_ARRAY* array, ULONG t);
// The secondary speed of reference speed g with the ring's range.
SLONG secondary_current_speed(const SECONDARY_CURRENT_STATION* station, const EXTREMES_ARRAY* array, SLONG g);
// search_zero's callbacks: context the SECONDARY_CURRENT_STATION, aux the EXTREMES_ARRAY.
SLONG evaluate_secondary_current(const void* station, void* array, TIDE_TERM* terms, ULONG t);
void setup_secondary_current(const void* station, void* array, TIDE_TERM* terms, ULONG t);
void compute_secondary_current_array(const SECONDARY_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                     SLONG* speeds, fixed* ratios);
// n successive maxima and the slacks between them from t on.
void next_secondary_currents(const SECONDARY_CURRENT_STATION* station, ULONG t, TIDE_EXTREME* out, ULONG n,
                             fixed* ratios);

// The event lists of tides and rotary currents: loads the ring at t, then gives output(k, slot)
// for successive k < n, each slot at least gap seconds after the one before. Stops when the ring
// cannot advance, even part of the way, and answers how many it gave: the callers repeat the last
// one, so that no two listed events come closer than gap.
template <typename Output>
ULONG list_ring_events(EXTREMES_ARRAY* array, const void* reference, ULONG t, ULONG n, ULONG gap,
                       fixed* ratios, Output output) {
    load_extremes_array(array, reference, t, ratios);
    for (ULONG k = 0; k < n; k++) {
        const EXTREME& slot = array->Slots[array->Current];
        update_extremes(array, slot.SecondaryTime);
        output(k, slot);
        const ULONG target = time_after(slot.SecondaryTime, gap);
        if (!advance_extremes_array(array, reference, target, ratios)) return k + 1;
        update_extremes(array, target);
    }
    return n;
}

// out[k] = out[given - 1] for given <= k < n.
template <typename Event>
void repeat_last_event(Event* out, ULONG given, ULONG n) {
    for (ULONG k = given; k > 0 && k < n; k++) out[k] = out[given - 1];
}

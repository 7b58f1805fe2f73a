#pragma once
// Primary (harmonic) tide and current prediction: heights and speeds at a time and at evenly
// spaced times, high and low waters, slacks and maximum currents. Events are zero crossings found
// by a scan that brackets them and a guarded secant search (search_zero) that refines them to a
// 60-second bracket.
//
// Times are engine times (vectorkit/tc_harmonic.h); a search starting within 144000 seconds of
// either end of the unsigned range stops at that end. The astronomy and terms are recomputed only
// when the evaluation time has moved more than 1800 seconds from the time they were made for.
// Every call keeps its own work space (two 150-term arrays at most, on the stack); callers give
// the ratio work array of the searches (one entry per component). Stations are inside the
// engine's domain (tc_harmonic.h); square-root current stations also keep
// 10 x (10 x sqrt(sum of amplitude x largest node factor) + |Datum|) <= 32767
// (current_station_in_domain).

#include "vectorkit/gp_tc.h"
#include "vectorkit/tc_harmonic.h"

// Terms older than this many seconds are made again.
constexpr ULONG TERMS_REFRESH = 1800;

// t + step and t - step, stopping at the ends of the unsigned range instead of wrapping.
inline ULONG time_after(ULONG t, ULONG step) {
    return t > 0xFFFFFFFFu - step ? 0xFFFFFFFFu : t + step;
}
inline ULONG time_before(ULONG t, ULONG step) {
    return t < step ? 0 : t - step;
}

typedef struct {
    ULONG Type;  // HIGH_TIDE, LOW_TIDE, NOTIDE; or MAX_FLOOD .. SLACK_BEFORE_EBB, NOCURR
    ULONG Time;  // engine time
} TIDE_EVENT;

inline void set_tide_event(TIDE_EVENT* event, ULONG type, ULONG time) {
    event->Type = type;
    event->Time = time;
}

typedef struct {
    HARMONIC_STATION Harmonics;  // Datum: the mean speed; amplitudes: speeds
    UINT16 FloodDirection;       // arc-minutes from north, carried for the callers
    UINT16 EbbDirection;
    ULONG SquareRootSpeed;  // non-zero: the constants describe the speed's square (hundredths)
} HARMONIC_CURRENT_STATION;

// The callbacks of search_zero: setup recomputes the terms for t; evaluate gives the function's
// value at t from the terms as they are (only signs and ratios of values matter).
typedef void (*TC_SETUP_CALLBACK)(const void* context, void* aux, TIDE_TERM* terms, ULONG t);
typedef SLONG (*TC_EVALUATE_CALLBACK)(const void* context, void* aux, TIDE_TERM* terms, ULONG t);

// The time of the zero crossing between t_lo < t_hi, whose values f_lo and f_hi have opposite
// signs; s is the time the terms were set up for. Always within [t_lo, t_hi]: where the secant
// cannot be formed (a difference of values outside 32 bits, equal values) or aims outside the
// bracket, the midpoint stands for it. A bracket of 60 seconds or less makes no callback.
ULONG search_zero(const void* context, void* aux, TIDE_TERM* terms, ULONG s, ULONG t_lo, ULONG t_hi,
                  SLONG f_lo, SLONG f_hi, TC_SETUP_CALLBACK setup, TC_EVALUATE_CALLBACK evaluate);

// GLOBAL_TIDE_DATA for t - ZoneOffset, then the station's terms.
void compute_local_tide_data(const HARMONIC_STATION* station, TIDE_TERM* terms, ULONG t);

// The height at t (millimetres, or the station's unit).
SLONG compute_primary_tide(const HARMONIC_STATION* station, ULONG t);
// heights[k] = the height at t0 + k x step for k < n.
void compute_primary_tide_array(const HARMONIC_STATION* station, ULONG t0, ULONG step, ULONG n,
                                SLONG* heights);

// The first high or low water after t within 40 hours, or NOTIDE with the time of the last probe.
void next_primary_tide(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t, fixed* ratios);
// The last high or low water before t within 40 hours, or NOTIDE.
void previous_primary_tide(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t, fixed* ratios);
// The same two searches on ratios an earlier search of the station has left in the array: an
// operation that searches one station many times prepares them once.
void next_primary_tide_prepared(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t, fixed* ratios);
void previous_primary_tide_prepared(TIDE_EVENT* event, const HARMONIC_STATION* station, ULONG t,
                                    fixed* ratios);

// search_zero's callbacks for tide extremes: context is the HARMONIC_STATION, aux the ratio
// array. setup makes the terms for t with each amplitude scaled by its ratio; evaluate is
// compute_primary_derivative.
void setup_derivative(const void* station, void* ratios, TIDE_TERM* terms, ULONG t);
SLONG evaluate_tide_derivative(const void* station, void* ratios, TIDE_TERM* terms, ULONG t);

// The signed current speed at t (thousandths of a knot; flood positive).
SLONG compute_primary_current(const HARMONIC_CURRENT_STATION* station, ULONG t);
void compute_primary_current_array(const HARMONIC_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                   SLONG* speeds);
// The next maximum or slack after t: events bracketed within 30 hours, NOCURR otherwise.
void next_primary_current(TIDE_EVENT* event, const HARMONIC_CURRENT_STATION* station, ULONG t, fixed* ratios);

// search_zero's callbacks for slacks: context is the HARMONIC_CURRENT_STATION, aux is not used.
SLONG evaluate_primary_current(const void* station, void* aux, TIDE_TERM* terms, ULONG t);
void setup_primary_current(const void* station, void* aux, TIDE_TERM* terms, ULONG t);

// The current station's domain: the harmonic domain and, for the square-root law, the bound above.
BOOL current_station_in_domain(const HARMONIC_CURRENT_STATION* station);

#pragma once
// Between the tide service's wrappers and the prediction engines: local seconds (a local date and
// time counted as if it were UTC) to engine time and back, series split into pieces of the
// 256-entry result buffer, event lists gathered in batches, units converted (millimetres and
// thousandths of a knot to metres and knots; directions stay in arc-minutes) and samples classed.
//
// Engine time = local seconds - ZoneShift - 946684800, ZoneShift being the station record's own
// (32-bit: local offsets and zones of up to 14 hours apart do not fit 16 bits). The engines answer
// for engine times from 0 and local times up to TC_LOCAL_END, both less their 40-hour search
// reach: a series reaching outside that span gets NOTIDE (NOCURR) with zero values in every
// sample, and an event list continues with NOTIDE (NOCURR) from the first search that would start
// outside it. Each TIDE and CURRENT filled here carries its Time in local seconds.
//
// Buffers: `buffer` is the table's 256-entry result buffer (Sint, or CurrentData for rotary
// currents; `classes` its Enum), `work` the engines' per-constituent work (Fixed, 512 entries).

#include "vectorkit/gp_tc.h"
#include "vectorkit/tc_ba.h"
#include "vectorkit/tc_moon_phase.h"
#include "vectorkit/tc_rotary.h"

constexpr SLONG TC_ENGINE_EPOCH = 946684800;  // 2000-01-01 00:00 in seconds since 1970
constexpr ULONG TC_PIECE = 256;               // samples per engine call
constexpr ULONG TC_EVENT_BATCH = 50;          // events per engine call
constexpr S64 TC_SEARCH_REACH = 144000;       // the engines' longest search, seconds
constexpr S64 TC_LOCAL_END = 2147483647 - TC_SEARCH_REACH;

// The engine time of a local time; false outside the span above.
bool TC_engine_time(S64 local, SLONG zoneShift, ULONG* t);

void TC_compute_primary_tide_array(const HARMONIC_STATION* station, SLONG start, ULONG step, ULONG count,
                                   TIDE* out, SLONG* buffer, fixed* work);
void TC_compute_secondary_tide_array(const SECONDARY_TIDE_STATION* station, SLONG start, ULONG step, ULONG count,
                                     TIDE* out, SLONG* buffer, fixed* work);
void TC_ba_compute_primary_tide_array(const BA_TIDE_PARAMS* params, SLONG start, ULONG step, ULONG count,
                                      TIDE* out, SLONG* buffer);

void TC_next_primary_tides(const HARMONIC_STATION* station, SLONG start, TIDE* out, ULONG count, fixed* work);
void TC_next_secondary_tides(const SECONDARY_TIDE_STATION* station, SLONG start, TIDE* out, ULONG count,
                             fixed* work);
void TC_ba_next_primary_tides(const BA_TIDE_PARAMS* params, SLONG start, TIDE* out, ULONG count);

void TC_compute_primary_current_array(const HARMONIC_CURRENT_STATION* station, SLONG start, ULONG step,
                                      ULONG count, CURRENT* out, SLONG* buffer, fixed* work);
void TC_compute_secondary_current_array(const SECONDARY_CURRENT_STATION* station, SLONG start, ULONG step,
                                        ULONG count, CURRENT* out, SLONG* buffer, fixed* work);
void TC_compute_primary_rotary_array(const ROTARY_STATION* station, SLONG start, ULONG step, ULONG count,
                                     CURRENT* out, ROTARY_VELOCITY* buffer, fixed* work);
void TC_compute_secondary_rotary_array(const SECONDARY_CURRENT_STATION* station, SLONG start, ULONG step,
                                       ULONG count, CURRENT* out, ROTARY_VELOCITY* buffer, ULONG* classes,
                                       fixed* work);

void TC_next_primary_currents(const HARMONIC_CURRENT_STATION* station, SLONG start, CURRENT* out, ULONG count,
                              fixed* work);
void TC_next_secondary_currents(const SECONDARY_CURRENT_STATION* station, SLONG start, CURRENT* out,
                                ULONG count, fixed* work);
void TC_next_primary_rotaries(const ROTARY_STATION* station, SLONG start, CURRENT* out, ULONG count, fixed* work);
void TC_next_secondary_rotaries(const SECONDARY_CURRENT_STATION* station, SLONG start, CURRENT* out,
                                ULONG count, fixed* work);

// Moon phases in UT seconds since 1970 (the phase functions count from TC_ENGINE_EPOCH); times
// before the epoch or whose answer lies outside the phase table give TC_PHASE_OUTSIDE.
ERRORCODE TC_next_moon_phase(SLONG t, SLONG* time, SINT* phase);
ERRORCODE TC_previous_moon_phase(SLONG t, SLONG* time, SINT* phase);
ERRORCODE TC_moon_phase_fraction(SLONG t, fixed* fraction);

/*
 * Turns local-time requests for tides, currents and moon phases into engine calls and writes the
 * answers as TIDE and CURRENT records. A series is checked once against the engines' span, then
 * computed piece by piece through the caller's buffer, with each sample converted and classed on
 * the way out. An event list instead checks the span again before each search, because the next
 * start depends on the last event found. Both paths go through TC_engine_time on the way in, and
 * records that cannot be computed are filled by noValues. Moon phases skip the zone shift and use
 * their own small helper. Nothing is kept between calls, as results and work space belong to the
 * caller.
 */
#include "vectorkit/tc_interface.h"

#include <algorithm>

namespace {

constexpr SLONG kWeak = 100;  // thousandths of a knot: below this a current has no direction

// Saturates instead of wrapping, so a sample past the 32-bit end still gets a time in order:
// 2147483648 becomes 2147483647. Only the no-value records need this.
SLONG clampedLocal(S64 local) {
    return (SLONG)std::min<S64>(std::max<S64>(local, -2147483647 - 1), 2147483647);
}

// Inverse of TC_engine_time. The first operand is widened so that the whole sum is done in 64
// bits. Engine time 0 with a shift of 3600 gives 946688400.
S64 localOf(ULONG engine, SLONG zoneShift) {
    return (S64)engine + zoneShift + TC_ENGINE_EPOCH;
}

// Whether the first and last samples of a series both lie inside the engines' span.
bool bSeriesSpan(SLONG start, ULONG step, ULONG count, SLONG zoneShift, ULONG* t0) {
    // The step is unsigned, so times never run backwards and checking the two ends covers the
    // samples between them. The count must be at least 1, since count - 1 would wrap at 0; that is
    // why the callers return early on an empty series.
    ULONG last;
    return TC_engine_time(start, zoneShift, t0) &&
           TC_engine_time((S64)start + (S64)step * (count - 1), zoneShift, &last);
}

// Fills records that have no answer, still stamped with their times. A step of 0 gives them all
// the same time, which is how the event lists use it for their unfilled tail.
template <typename Record>
void noValues(Record* out, SLONG start, ULONG step, ULONG count, unsigned type) {
    for (ULONG k = 0; k < count; k++) {
        out[k] = Record();
        out[k].Type = (unsigned char)type;
        out[k].Time = clampedLocal((S64)start + (S64)step * k);
    }
}

// The series of heights from fill(t0, step, n, buffer), in pieces; previous is the height before
// the first sample.
template <typename Fill>
void tideSeries(SLONG start, ULONG step, ULONG count, ULONG t0, S64 previous, TIDE* out, SLONG* buffer, Fill fill) {
    // With 600 samples the pieces are 256, 256 and 88. The buffer is refilled from its start each
    // time, so afterwards it holds only the last piece, while previous carries the last height
    // across the boundary so that the next piece's first sample is classed correctly.
    for (ULONG done = 0; done < count;) {
        const ULONG n = std::min(count - done, TC_PIECE);
        fill(t0 + done * step, n, buffer);
        for (ULONG k = 0; k < n; k++) {
            TIDE& r = out[done + k];
            const SLONG h = buffer[k];
            r.Time = (SLONG)((S64)start + (S64)step * (done + k));
            r.Intensity = h * 0.001;
            // Equal heights count as FALLING. Heights 500, 500, 510 with previous 0 are first
            // classed RISING, FALLING, RISING; the copy after the loop then turns the first into
            // FALLING.
            r.Type = previous >= h ? FALLING : RISING;
            previous = h;
        }
        done += n;
    }
    // The first sample has no predecessor of its own.
    if (count >= 2) out[0].Type = out[1].Type;
}

// The previous height that makes a single sample FALLING before a low water, RISING otherwise.
S64 beforeEvent(ULONG type) {
    // Works through the test previous >= h in tideSeries: the largest 32-bit value passes it for
    // every height, and the smallest fails it for every height above itself.
    return type == LOW_TIDE ? 2147483647 : -2147483647 - 1;
}

// The sign of speed carries the class, and zero counts as flood. Intensity keeps the sign: -1500
// gives -1.5, EBB_CURRENT and the ebb direction. The weak limit is exclusive on both sides, so -99
// is still an ebb but has direction 0, while -100 has the ebb direction.
void currentSample(CURRENT* r, S64 local, SLONG speed, UINT16 flood, UINT16 ebb) {
    r->Time = (SLONG)local;
    r->Intensity = speed * 0.001;
    r->Type = speed >= 0 ? FLOOD_CURRENT : EBB_CURRENT;
    r->Direction = speed > -kWeak && speed < kWeak ? 0 : (speed >= 0 ? flood : ebb);
}

// A rotary event's kind, speed and direction; a weak stream has no direction.
void rotarySample(CURRENT* r, const ROTARY_EVENT& e) {
    // Time is left alone here, so the caller has to set it.
    r->Type = (unsigned char)e.Type;
    r->Intensity = e.Speed * 0.001;
    r->Direction = e.Speed >= kWeak ? e.Direction : 0;
}

// Events one search at a time: search(t, out) fills one record from engine time t and answers the
// engine time of the event found; the next search starts gap seconds later.
template <typename Record, typename Search>
void eventsOneByOne(SLONG start, SLONG zoneShift, Record* out, ULONG count, unsigned none, ULONG gap,
                    Search search) {
    // Kept in 64 bits so that a start pushed beyond the 32-bit range is still compared correctly
    // by TC_engine_time.
    S64 local = start;
    for (ULONG k = 0; k < count; k++) {
        ULONG t;
        if (!TC_engine_time(local, zoneShift, &t)) {
            // Once a start falls outside the span, the remaining records all get that start as
            // their time and the list ends.
            noValues(out + k, clampedLocal(local), 0, count - k, none);
            return;
        }
        const ULONG found = search(t, &out[k]);
        // Written after the search, so it replaces whatever time the search callback left in the
        // record.
        out[k].Time = (SLONG)localOf(found, zoneShift);
        local = localOf(time_after(found, gap), zoneShift);
    }
}

// Events in batches of 50: batch(t, n, from) fills out[from .. from + n - 1] and answers the engine
// time of the last; the next batch starts gap seconds later.
template <typename Record, typename Batch>
void eventsInBatches(SLONG start, SLONG zoneShift, Record* out, ULONG count, unsigned none, ULONG gap, Batch batch) {
    // Unlike eventsOneByOne, this leaves the record times to the callback. Only the start of a
    // batch is checked against the span, not the events within it.
    S64 local = start;
    for (ULONG done = 0; done < count;) {
        ULONG t;
        if (!TC_engine_time(local, zoneShift, &t)) {
            noValues(out + done, clampedLocal(local), 0, count - done, none);
            return;
        }
        // A request for 120 events runs as 50, 50 and 20. The loop condition keeps n at 1 or more,
        // which the callbacks rely on when they read found[n - 1].
        const ULONG n = std::min(count - done, TC_EVENT_BATCH);
        const ULONG last = batch(t, n, done);
        done += n;
        local = localOf(time_after(last, gap), zoneShift);
    }
}

}  // namespace

// Leaves *t untouched when it answers false. With a shift of 3600, local 946688400 becomes engine
// time 0 and is accepted, while one second earlier gives -1 and is refused; the signed 64-bit
// difference is what makes that negative value visible.
bool TC_engine_time(S64 local, SLONG zoneShift, ULONG* t) {
    const S64 engine = local - zoneShift - TC_ENGINE_EPOCH;
    // The local limit is 2147339647, so an event found up to 144000 seconds after an accepted
    // start still fits a 32-bit local time. The last test keeps the same reach free before the end
    // of the nodal table.
    if (engine < 0 || local > TC_LOCAL_END || engine > (S64)NODAL_TABLE_END - TC_SEARCH_REACH) return false;
    *t = (ULONG)engine;
    return true;
}

void TC_compute_primary_tide_array(const HARMONIC_STATION* station, SLONG start, ULONG step, ULONG count,
                                   TIDE* out, SLONG* buffer, fixed* work) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->ZoneShift, &t0)) return noValues(out, start, step, count, NOTIDE);
    S64 previous = 0;
    // A lone sample has no neighbour to compare with, so the next event decides: a low water ahead
    // means the tide is falling. In longer series the starting 0 affects only the first sample,
    // whose type is overwritten at the end.
    if (count == 1) {
        TIDE_EVENT e;
        next_primary_tide(&e, station, t0, work);
        previous = beforeEvent(e.Type);
    }
    tideSeries(start, step, count, t0, previous, out, buffer,
               [&](ULONG t, ULONG n, SLONG* b) { compute_primary_tide_array(station, t, step, n, b); });
}

void TC_compute_secondary_tide_array(const SECONDARY_TIDE_STATION* station, SLONG start, ULONG step, ULONG count,
                                     TIDE* out, SLONG* buffer, fixed* work) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->ZoneShift, &t0)) return noValues(out, start, step, count, NOTIDE);
    S64 previous = 0;
    if (count == 1) {
        TIDE_EXTREME e;
        // The batch search is used here for a single event. The same work array then serves the
        // series, which is fine because the search has finished with its result copied into e.
        next_secondary_tides(station, t0, &e, 1, work);
        previous = beforeEvent(e.Type);
    }
    tideSeries(start, step, count, t0, previous, out, buffer,
               [&](ULONG t, ULONG n, SLONG* b) { compute_secondary_tide_array(station, t, step, n, b, work); });
}

void TC_ba_compute_primary_tide_array(const BA_TIDE_PARAMS* params, SLONG start, ULONG step, ULONG count,
                                      TIDE* out, SLONG* buffer) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, params->ZoneShift, &t0)) return noValues(out, start, step, count, NOTIDE);
    tideSeries(start, step, count, t0, 0, out, buffer,
               [&](ULONG t, ULONG n, SLONG* b) { ba_compute_primary_tide_array(params, t, step, n, b); });
}

void TC_next_primary_tides(const HARMONIC_STATION* station, SLONG start, TIDE* out, ULONG count, fixed* work) {
    eventsOneByOne(start, station->ZoneShift, out, count, NOTIDE, 10800, [&](ULONG t, TIDE* r) {
        TIDE_EVENT e;
        next_primary_tide(&e, station, t, work);
        r->Type = (unsigned char)e.Type;
        // The search yields only the time and type used here, so the height comes from a second
        // engine call at the event's own time.
        r->Intensity = compute_primary_tide(station, e.Time) * 0.001;
        return e.Time;
    });
}

void TC_next_secondary_tides(const SECONDARY_TIDE_STATION* station, SLONG start, TIDE* out, ULONG count,
                             fixed* work) {
    eventsInBatches(start, station->ZoneShift, out, count, NOTIDE, 10800, [&](ULONG t, ULONG n, ULONG from) {
        // Sized for the largest n that eventsInBatches passes. The engine supplies the heights
        // along with the times, so no second call is needed.
        TIDE_EXTREME found[TC_EVENT_BATCH];
        next_secondary_tides(station, t, found, n, work);
        for (ULONG k = 0; k < n; k++) {
            TIDE& r = out[from + k];
            r.Type = (unsigned char)found[k].Type;
            r.Time = (SLONG)localOf(found[k].Time, station->ZoneShift);
            r.Intensity = found[k].Value * 0.001;
        }
        return found[n - 1].Time;
    });
}

void TC_ba_next_primary_tides(const BA_TIDE_PARAMS* params, SLONG start, TIDE* out, ULONG count) {
    eventsOneByOne(start, params->ZoneShift, out, count, NOTIDE, 10800, [&](ULONG t, TIDE* r) {
        TIDE_EVENT e;
        ba_next_primary_tide(&e, params, t);
        r->Type = (unsigned char)e.Type;
        r->Intensity = ba_compute_primary_tide(params, e.Time) * 0.001;
        return e.Time;
    });
}

// The last parameter is unnamed because this engine call takes no work array.
void TC_compute_primary_current_array(const HARMONIC_CURRENT_STATION* station, SLONG start, ULONG step,
                                      ULONG count, CURRENT* out, SLONG* buffer, fixed*) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->Harmonics.ZoneShift, &t0))
        return noValues(out, start, step, count, NOCURR);
    for (ULONG done = 0; done < count;) {
        const ULONG n = std::min(count - done, TC_PIECE);
        compute_primary_current_array(station, t0 + done * step, step, n, buffer);
        for (ULONG k = 0; k < n; k++) {
            currentSample(&out[done + k], (S64)start + (S64)step * (done + k), buffer[k], station->FloodDirection,
                          station->EbbDirection);
            // Must follow currentSample, which reads the sign for class and direction. A speed of
            // -1500 leaves -1.5 in the record and 1500 in the buffer.
            buffer[k] = buffer[k] < 0 ? -buffer[k] : buffer[k];
        }
        done += n;
    }
}

void TC_compute_secondary_current_array(const SECONDARY_CURRENT_STATION* station, SLONG start, ULONG step,
                                        ULONG count, CURRENT* out, SLONG* buffer, fixed* work) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->ZoneShift, &t0)) return noValues(out, start, step, count, NOCURR);
    for (ULONG done = 0; done < count;) {
        const ULONG n = std::min(count - done, TC_PIECE);
        // Same flow as the primary series, but this engine also takes the work array; the
        // directions come from the secondary station itself.
        compute_secondary_current_array(station, t0 + done * step, step, n, buffer, work);
        for (ULONG k = 0; k < n; k++) {
            currentSample(&out[done + k], (S64)start + (S64)step * (done + k), buffer[k], station->FloodDirection,
                          station->EbbDirection);
            buffer[k] = buffer[k] < 0 ? -buffer[k] : buffer[k];
        }
        done += n;
    }
}

void TC_compute_primary_rotary_array(const ROTARY_STATION* station, SLONG start, ULONG step, ULONG count,
                                     CURRENT* out, ROTARY_VELOCITY* buffer, fixed* work) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->AxisA.Harmonics.ZoneShift, &t0))
        return noValues(out, start, step, count, NOCURR);
    ROTARY_EVENT event;
    // The class of a sample is derived from the next event ahead of it. The event and its state
    // live outside the piece loop, so they stay valid across pieces and a new search is made only
    // when a sample has passed the event.
    next_primary_rotary(&event, station, t0, work);
    ULONG state = identify_rotary(event.Type);
    for (ULONG done = 0; done < count;) {
        const ULONG n = std::min(count - done, TC_PIECE);
        compute_primary_rotary_array(station, t0 + done * step, step, n, buffer);
        for (ULONG k = 0; k < n; k++) {
            const ULONG t = t0 + (done + k) * step;
            // With an event at 5000 and samples every 1800 from 0, those at 0, 1800 and 3600 share
            // one state and 5400 triggers a new search. A sample exactly at the event keeps the
            // old state. Searching from the sample's own time also copes with a step that jumps
            // over several events.
            if (t > event.Time) {
                next_primary_rotary(&event, station, t, work);
                state = identify_rotary(event.Type);
            }
            CURRENT& r = out[done + k];
            r.Type = (unsigned char)state;
            r.Time = (SLONG)((S64)start + (S64)step * (done + k));
            r.Direction = buffer[k].Speed >= kWeak ? buffer[k].Direction : 0;
            r.Intensity = buffer[k].Speed * 0.001;
        }
        done += n;
    }
}

void TC_compute_secondary_rotary_array(const SECONDARY_CURRENT_STATION* station, SLONG start, ULONG step,
                                       ULONG count, CURRENT* out, ROTARY_VELOCITY* buffer, ULONG* classes,
                                       fixed* work) {
    ULONG t0;
    if (count == 0) return;
    if (!bSeriesSpan(start, step, count, station->ZoneShift, &t0)) return noValues(out, start, step, count, NOCURR);
    for (ULONG done = 0; done < count;) {
        const ULONG n = std::min(count - done, TC_PIECE);
        // The engine classes each sample itself, so no event search is needed. Both buffer and
        // classes restart at index 0 with each piece and need room for up to 256 entries.
        compute_secondary_rotary_array(station, t0 + done * step, step, n, buffer, classes, work);
        for (ULONG k = 0; k < n; k++) {
            CURRENT& r = out[done + k];
            r.Type = (unsigned char)classes[k];
            r.Time = (SLONG)((S64)start + (S64)step * (done + k));
            r.Direction = buffer[k].Speed >= kWeak ? buffer[k].Direction : 0;
            r.Intensity = buffer[k].Speed * 0.001;
        }
        done += n;
    }
}

void TC_next_primary_currents(const HARMONIC_CURRENT_STATION* station, SLONG start, CURRENT* out, ULONG count,
                              fixed* work) {
    eventsOneByOne(start, station->Harmonics.ZoneShift, out, count, NOCURR, 3600, [&](ULONG t, CURRENT* r) {
        TIDE_EVENT e;
        next_primary_current(&e, station, t, work);
        const SLONG speed = compute_primary_current(station, e.Time);
        // The 0 is a placeholder time that eventsOneByOne replaces. The call is made for intensity
        // and direction; the type it derives from the sign is overwritten next with the event's
        // own kind, so the order matters.
        currentSample(r, 0, speed, station->FloodDirection, station->EbbDirection);
        r->Type = (unsigned char)e.Type;
        return e.Time;
    });
}

void TC_next_secondary_currents(const SECONDARY_CURRENT_STATION* station, SLONG start, CURRENT* out,
                                ULONG count, fixed* work) {
    eventsInBatches(start, station->ZoneShift, out, count, NOCURR, 1800, [&](ULONG t, ULONG n, ULONG from) {
        TIDE_EXTREME found[TC_EVENT_BATCH];
        next_secondary_currents(station, t, found, n, work);
        for (ULONG k = 0; k < n; k++) {
            CURRENT& r = out[from + k];
            currentSample(&r, localOf(found[k].Time, station->ZoneShift), found[k].Value, station->FloodDirection,
                          station->EbbDirection);
            // Has to come after currentSample, which would otherwise replace the event's kind with
            // plain flood or ebb.
            r.Type = (unsigned char)found[k].Type;
        }
        return found[n - 1].Time;
    });
}

void TC_next_primary_rotaries(const ROTARY_STATION* station, SLONG start, CURRENT* out, ULONG count, fixed* work) {
    // The zone shift of axis A stands for the whole station, as in the rotary series.
    eventsOneByOne(start, station->AxisA.Harmonics.ZoneShift, out, count, NOCURR, 3600, [&](ULONG t, CURRENT* r) {
        ROTARY_EVENT e;
        next_primary_rotary(&e, station, t, work);
        rotarySample(r, e);
        return e.Time;
    });
}

void TC_next_secondary_rotaries(const SECONDARY_CURRENT_STATION* station, SLONG start, CURRENT* out,
                                ULONG count, fixed* work) {
    eventsInBatches(start, station->ZoneShift, out, count, NOCURR, 3600, [&](ULONG t, ULONG n, ULONG from) {
        ROTARY_EVENT found[TC_EVENT_BATCH];
        next_secondary_rotaries(station, t, found, n, work);
        for (ULONG k = 0; k < n; k++) {
            CURRENT& r = out[from + k];
            rotarySample(&r, found[k]);
            // Needed here because neither rotarySample nor eventsInBatches sets the time.
            r.Time = (SLONG)localOf(found[k].Time, station->ZoneShift);
        }
        return found[n - 1].Time;
    });
}

namespace {

// Shared by both directions, with the engine function passed in as search. The epoch test must
// precede the cast, since an earlier t would wrap to a huge unsigned value. The caller's *time is
// written only on success, whereas phase is handed straight to the search.
template <typename Search>
ERRORCODE moonPhase(SLONG t, SLONG* time, SINT* phase, Search search) {
    if (t < TC_ENGINE_EPOCH) return TC_PHASE_OUTSIDE;
    ULONG found;
    // Times here are UT, so only the epoch is subtracted: t = 946684800 searches from 0.
    const ERRORCODE s = search((ULONG)(t - TC_ENGINE_EPOCH), &found, phase);
    if (s != TC_PHASE_OK) return s;
    // The table ends in 2051, past the last UT second.
    if ((S64)found + TC_ENGINE_EPOCH > 2147483647) return TC_PHASE_OUTSIDE;
    *time = (SLONG)(found + TC_ENGINE_EPOCH);
    return TC_PHASE_OK;
}

}  // namespace

ERRORCODE TC_next_moon_phase(SLONG t, SLONG* time, SINT* phase) {
    return moonPhase(t, time, phase, next_moon_phase);
}

ERRORCODE TC_previous_moon_phase(SLONG t, SLONG* time, SINT* phase) {
    return moonPhase(t, time, phase, previous_moon_phase);
}

ERRORCODE TC_moon_phase_fraction(SLONG t, fixed* fraction) {
    if (t < TC_ENGINE_EPOCH) return TC_PHASE_OUTSIDE;
    // No time comes back to convert, so the engine's code is returned unchanged.
    return moon_phase_fraction((ULONG)(t - TC_ENGINE_EPOCH), fraction);
}

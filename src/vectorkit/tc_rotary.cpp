/*
 * Works with the speed vector of a turning current, built from two harmonic series at right
 * angles. A function F of both axes and their slopes changes sign where the speed turns; hourly
 * probes bracket that change and search_zero refines it into a local event. mergedEvent joins
 * close local events of one type and nameEvent gives them flood or ebb names. For secondary
 * stations, an extremes ring runs these searches through a RotaryMemo, and the ring's slots then
 * supply the time, speed and direction corrections. Ratios must be prepared before terms are
 * scaled, and terms are made again once the evaluation time moves over 1800 seconds.
 */
#include "vectorkit/tc_rotary.h"

#include <cmath>
#include <cstdint>

namespace {

// Serves both to step off an exact zero of F and to start a new search beyond an event already
// found, so that the same event is not met again.
constexpr ULONG kRotaryRestart = 600;
constexpr ULONG kRotaryStep = 3600;
constexpr ULONG kForward = 108000;         // 30 hours
constexpr ULONG kBackward = 144000;        // 40 hours
// Up to this start, t + kForward cannot wrap; at exactly this value the limit is 0xFFFFFFFF.
constexpr ULONG kLastStart = 4294859295u;  // 2^32 - 1 - 108000
constexpr ULONG kMerge = 10800;            // local events closer than this are one event
constexpr ULONG kHalfTurn = ARC_MINUTES / 2;

const HARMONIC_STATION* axisA(const ROTARY_STATION* s) {
    return &s->AxisA.Harmonics;
}
const HARMONIC_STATION* axisB(const ROTARY_STATION* s) {
    return &s->AxisB.Harmonics;
}

// Both axes are scaled against one common component. F adds a product from each axis, so slopes
// measured against different components would carry different weights and shift its zero. Axis B's
// ratios begin right after axis A's last one, the layout setup_rotary reads.
void prepareRotaryRatios(const ROTARY_STATION* s, fixed* ratios) {
    const ULONG fastest = min_period_index(search_min_period(axisA(s)), search_min_period(axisB(s)));
    compute_component_ratios(axisA(s), fastest, ratios);
    compute_component_ratios(axisB(s), fastest, ratios + harmonic_component_count(axisA(s)));
}

// The two axis sums are the cartesian parts of the velocity. The angle comes as a fraction of a
// turn, so multiplying by 21600 gives arc-minutes clockwise from axis A.
void velocityOf(ROTARY_VELOCITY* out, const ROTARY_STATION* s, const TIDE_TERM* termsA,
                const TIDE_TERM* termsB, ULONG t) {
    fixed angle, radius;
    cartesian_to_polar(sum_components(axisA(s), termsA, t), sum_components(axisB(s), termsB, t), &angle,
                       &radius);
    out->Speed = round_fixed_to_int(radius);
    // A speed that rounds to zero has no useful direction, so it is reported as 0.
    if (out->Speed == 0) {
        out->Direction = 0;
        return;
    }
    const ULONG turn = (ULONG)round_fixed_to_int(fixed_multiply_int(angle, (SLONG)ARC_MINUTES));
    // The remainder brings the sum back into 0 .. 21599: a major direction of 21000 and a turn of
    // 1200 give 22200, hence 600.
    out->Direction = (s->MajorDirection + turn) % ARC_MINUTES;
}

// (d - from) modulo 21600 for any arc-minute values.
ULONG clockwise(ULONG from, ULONG d) {
    // Adding a full turn before subtracting keeps the unsigned value from going below zero: from
    // 21000 to 600 is 600 + 21600 - 21000 = 1200.
    return (ULONG)(((U64)d % ARC_MINUTES + ARC_MINUTES - (U64)from % ARC_MINUTES) % ARC_MINUTES);
}

// The flood half is the half turn bounded by the line midway between flood and ebb, on the flood's
// side. With flood 5400 and ebb 16200, m is 10800 and the half starts at 21600, that is north, and
// runs clockwise to 10800. With the two exchanged it starts at 10800. Both boundary directions
// count as flood.
bool inFloodHalf(const ROTARY_STATION* s, ULONG d) {
    const ULONG f = s->FloodDirection, e = s->EbbDirection, m = (f + e) >> 1;
    const ULONG from = f > e ? m : m + ARC_MINUTES - kHalfTurn;
    return clockwise(from, d) <= kHalfTurn;
}

// The comparison is strict, so of two equal events the one found first stays.
bool stronger(ULONG type, SLONG speed, SLONG best) {
    return type == ROTARY_MAXIMUM ? speed > best : speed < best;
}

// The secondary time starts out equal to the reference time; compute_secondary_rotary_time
// replaces it later.
void toSlot(EXTREME* out, const ROTARY_EVENT& e) {
    *out = {e.Time, e.Time, e.Type, e.Speed, e.Direction};
}

const ROTARY_STATION* rotaryReference(const SECONDARY_CURRENT_STATION* s) {
    return static_cast<const ROTARY_STATION*>(s->Reference);
}

// The speed v enters twice: it selects the correction through its level in the ring's range, and
// is then multiplied by the ratio. A ratio of 0.8 and an offset of 50 turn 1000 into 850.
SLONG secondaryRotarySpeed(const SECONDARY_CURRENT_STATION* s, const EXTREMES_ARRAY* a, SLONG v) {
    SPEED_CORRECTION c;
    interpolate_rotary_data(&c, v, s, a);
    return c.Offset + round_fraction(c.Ratio, v);
}

}  // namespace

BOOL rotary_station_in_domain(const ROTARY_STATION* station) {
    if (!harmonic_station_in_domain(axisA(station)) || !harmonic_station_in_domain(axisB(station)))
        return FALSE;
    // The amplitude bound is in 16.16 fixed point, so dividing by 65536 puts it in the same unit
    // as Datum.
    const auto largest = [](const HARMONIC_STATION* h) {
        return (double)harmonic_amplitude_bound(h) / 65536.0 + std::abs((double)h->Datum);
    };
    const double a = largest(axisA(station)), b = largest(axisB(station));
    // The limit follows from F. With slopes no larger than the amplitudes, the two products
    // together are at most 23170 x 23170 / (128 x 128), about 32766.7, just inside the 16.16
    // range. Computing in double keeps the squares themselves from overflowing.
    return a * a + b * b <= 23170.0 * 23170.0;
}

void compute_primary_rotary_data(const ROTARY_STATION* station, TIDE_TERM* termsA, TIDE_TERM* termsB,
                                 ULONG t) {
    GLOBAL_TIDE_DATA data;
    // One set of astronomy serves both axes, so axis B's own ZoneOffset has no effect. The
    // unsigned subtraction also handles negative offsets: -3600 moves the time 3600 seconds later.
    compute_global_tide_data(data, t - (ULONG)axisA(station)->ZoneOffset);
    set_tide_data(axisA(station), data, termsA);
    set_tide_data(axisB(station), data, termsB);
}

void compute_primary_rotary(ROTARY_VELOCITY* out, const ROTARY_STATION* station, ULONG t) {
    TIDE_TERM a[MAX_STATION_COMPONENTS], b[MAX_STATION_COMPONENTS];
    compute_primary_rotary_data(station, a, b, t);
    velocityOf(out, station, a, b, t);
}

void compute_primary_rotary_array(const ROTARY_STATION* station, ULONG t0, ULONG step, ULONG n,
                                  ROTARY_VELOCITY* out) {
    if (n == 0) return;
    TIDE_TERM a[MAX_STATION_COMPONENTS], b[MAX_STATION_COMPONENTS];
    compute_primary_rotary_data(station, a, b, t0);
    ULONG s = t0;
    for (ULONG k = 0; k < n; k++) {
        const ULONG t = t0 + k * step;
        // With a step of 600 the terms made at t0 serve up to k = 3, and are made again at k = 4,
        // where the distance is 2400. A step above 1800 makes them again for every entry after the
        // first.
        if (t - s > TERMS_REFRESH) {
            compute_primary_rotary_data(station, a, b, t);
            s = t;
        }
        velocityOf(&out[k], station, a, b, t);
    }
}

namespace {

// sum_components of the plain terms and compute_primary_derivative of the scaled ones in one pass:
// the scaled terms share the plain ones' arguments, so each angle is found once.
fixed sumAndDerivative(const HARMONIC_STATION* h, const TIDE_TERM* plain, const TIDE_TERM* scaled, ULONG t,
                       fixed* derivative) {
    const ULONG n = harmonic_component_count(h);
    fixed sum = 0, d = 0;
    for (ULONG k = 0; k < n; k++) {
        const ULONG row = h->Components[k].index;
        // An index outside the constituent table is skipped, as it would read past the table's
        // end.
        if (row >= CONSTITUENT_COUNT) continue;
        const fixed fraction = period_fraction(t, constituent_table[row].Period, constituent_table[row].Shift);
        const fixed angle = fixed_add(fraction, plain[k].Argument);
        sum = fixed_add(sum, fixed_multiply(fixed_positive_cos(angle), plain[k].Amplitude));
        // setup_rotary copies the arguments unchanged, so normally the angle is reused; terms with
        // a different argument still get their own.
        const fixed scaledAngle =
            scaled[k].Argument == plain[k].Argument ? angle : fixed_add(fraction, scaled[k].Argument);
        // The slope of a cosine is minus a sine, but the sine is added with a plus sign. The
        // result is therefore positive while the axis value falls, which gives F its sign.
        d = fixed_add(d, fixed_multiply(fixed_positive_sin(scaledAngle), scaled[k].Amplitude));
    }
    *derivative = d;
    // Datum belongs to the sum only; a constant has no slope.
    return fixed_add(int_to_fixed(h->Datum), sum);
}

}  // namespace

// F is the dot product of the velocity and its negated, scaled slope, so it is zero where the
// speed has an extreme. Each factor is divided by 128 before multiplying: 20000 x 20000 would
// leave the fixed range, while 156.25 x 156.25 is about 24414.
fixed compute_rotary_derivative(const ROTARY_STATION* station,
                                const TIDE_TERM (*terms)[MAX_STATION_COMPONENTS], ULONG t) {
    fixed da, db;
    const fixed sa = fixed_scale(sumAndDerivative(axisA(station), terms[0], terms[2], t, &da), 128);
    const fixed sb = fixed_scale(sumAndDerivative(axisB(station), terms[1], terms[3], t, &db), 128);
    return fixed_add(fixed_multiply(fixed_scale(da, 128), sa), fixed_multiply(fixed_scale(db, 128), sb));
}

// The ratios are not needed here because setup_rotary has already worked them into rows 2 and 3.
// terms must point to the first entry of a whole ROTARY_TERMS block, not to a single row.
SLONG evaluate_rotary_current_derivative(const void* station, void*, TIDE_TERM* terms, ULONG t) {
    return compute_rotary_derivative(static_cast<const ROTARY_STATION*>(station),
                                     reinterpret_cast<const TIDE_TERM(*)[MAX_STATION_COMPONENTS]>(terms), t);
}

// Fills the plain rows first, since the scaled rows are made from them. Only the amplitudes are
// scaled, and axis B's ratios are read from position na on. All four rows must belong to the same
// time, so a refresh always goes through here.
void setup_rotary(const void* station, void* ratios, TIDE_TERM* terms, ULONG t) {
    const ROTARY_STATION* s = static_cast<const ROTARY_STATION*>(station);
    TIDE_TERM(*w)[MAX_STATION_COMPONENTS] = reinterpret_cast<TIDE_TERM(*)[MAX_STATION_COMPONENTS]>(terms);
    compute_primary_rotary_data(s, w[0], w[1], t);
    const fixed* r = static_cast<const fixed*>(ratios);
    const ULONG na = harmonic_component_count(axisA(s)), nb = harmonic_component_count(axisB(s));
    for (ULONG k = 0; k < na; k++) w[2][k] = {fixed_multiply(w[0][k].Amplitude, r[k]), w[0][k].Argument};
    for (ULONG k = 0; k < nb; k++) w[3][k] = {fixed_multiply(w[1][k].Amplitude, r[na + k]), w[1][k].Argument};
}

namespace {

// The local searches on ratios already prepared for the station.
void nextLocal(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios) {
    if (t > kLastStart) return set_tide_event(out, NOCURR, t);
    ROTARY_TERMS terms;
    setup_rotary(station, ratios, terms[0], t);
    // s follows the time the terms were made for; search_zero receives it too, so that it can
    // judge when they need renewing.
    ULONG s = t;
    const auto F = [&](ULONG x) {
        if (x - s > TERMS_REFRESH) {
            setup_rotary(station, ratios, terms[0], x);
            s = x;
        }
        return compute_rotary_derivative(station, terms, x);
    };
    const ULONG limit = t + kForward;
    ULONG x = t;
    fixed f = F(x);
    // A zero at the start gives no sign to compare with, for instance when t is itself an extreme.
    // The start moves on by 600 seconds until F has a sign, or gives up at the limit.
    while (f == 0) {
        x += kRotaryRestart;
        if (x >= limit) return set_tide_event(out, NOCURR, x);
        f = F(x);
    }
    ULONG p = x;
    while (x < limit) {
        // Stops at the end of the unsigned range, where the limit also lies at the latest, so the
        // loop ends instead of wrapping.
        x = time_after(p, kRotaryStep);
        const fixed g = F(x);
        // Rising speed before the turn makes it a maximum.
        const ULONG type = f <= 0 ? ROTARY_MAXIMUM : ROTARY_MINIMUM;
        // An exact zero needs no refinement and is returned even when it falls on the limit.
        if (g == 0) return set_tide_event(out, type, x);
        if (!fixed_same_sign(f, g)) {
            // A change of sign whose bracket reaches the limit is reported as no event, with the
            // probe's time.
            if (x >= limit) return set_tide_event(out, NOCURR, x);
            return set_tide_event(out, type,
                                  search_zero(station, ratios, terms[0], s, p, x, f, g, setup_rotary,
                                              evaluate_rotary_current_derivative));
        }
        p = x;
        f = g;
    }
    set_tide_event(out, NOCURR, x);
}

// The mirror of nextLocal: x falls from t, p is the later end of the bracket and e its value. The
// distance to the terms' time is therefore s - x, since x - s would wrap.
void previousLocal(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios) {
    ROTARY_TERMS terms;
    setup_rotary(station, ratios, terms[0], t);
    ULONG s = t;
    const auto F = [&](ULONG x) {
        if (s - x > TERMS_REFRESH) {
            setup_rotary(station, ratios, terms[0], x);
            s = x;
        }
        return compute_rotary_derivative(station, terms, x);
    };
    // Both limits stop at time 0 instead of wrapping.
    const ULONG limit = time_before(t, kBackward);
    ULONG x = t;
    fixed e = F(x);
    // Below 108000, t - kForward would wrap, so the step off a zero is left out there. Otherwise
    // 180 steps of 600 seconds land exactly on t - 108000, and x cannot pass below zero.
    if (t >= kForward) {
        while (e == 0) {
            x -= kRotaryRestart;
            if (x <= t - kForward) return set_tide_event(out, NOCURR, x);
            e = F(x);
        }
    }
    ULONG p = x;
    while (x > limit) {
        x = time_before(p, kRotaryStep);
        const fixed g = F(x);
        // Falling speed after the turn makes it a maximum.
        const ULONG type = e > 0 ? ROTARY_MAXIMUM : ROTARY_MINIMUM;
        if (g == 0) return set_tide_event(out, type, x);
        if (!fixed_same_sign(g, e)) {
            if (x <= limit) return set_tide_event(out, NOCURR, x);
            return set_tide_event(out, type,
                                  search_zero(station, ratios, terms[0], s, x, p, g, e, setup_rotary,
                                              evaluate_rotary_current_derivative));
        }
        p = x;
        e = g;
    }
    set_tide_event(out, NOCURR, x);
}

}  // namespace

void next_local_primary_rotary(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios) {
    // Tested before the ratios are prepared, so a start this late leaves the work array untouched.
    // nextLocal tests it again for calls that come through the memo.
    if (t > kLastStart) return set_tide_event(out, NOCURR, t);
    prepareRotaryRatios(station, ratios);
    nextLocal(out, station, t, ratios);
}

void previous_local_primary_rotary(TIDE_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios) {
    prepareRotaryRatios(station, ratios);
    previousLocal(out, station, t, ratios);
}

// A flood builds up to its maximum and then falls to the slack before ebb, so both of these events
// end a stretch of flood; ebb works the same way.
ULONG identify_rotary(ULONG type) {
    switch (type) {
        case MAX_FLOOD:
        case SLACK_BEFORE_EBB:
            return FLOOD_CURRENT;
        case MAX_EBB:
        case SLACK_BEFORE_FLOOD:
            return EBB_CURRENT;
        default:
            return NOCURR;
    }
}

namespace {

// The local searches and velocities one secondary operation has already made: each is a function
// of its time alone for a given station, and the ring's successive merged searches repeat about
// half of them (a search starting from the last event found). A miss computes as without it, on
// the ratios the first miss prepared (the same for every search of the station).
class RotaryMemo {
public:
    void local(TIDE_EVENT* e, const ROTARY_STATION* station, ULONG from, bool forward, fixed* ratios) {
        for (ULONG k = 0; k < m_localCount; k++)
            if (m_local[k].from == from && m_local[k].forward == forward) {
                *e = m_local[k].event;
                return;
            }
        // Prepared once, on the first miss; the caller must leave the array unchanged between
        // calls.
        if (!m_prepared) prepareRotaryRatios(station, ratios);
        m_prepared = true;
        if (forward)
            nextLocal(e, station, from, ratios);
        else
            previousLocal(e, station, from, ratios);
        m_local[m_localNext] = {from, forward, *e};
        m_localNext = (m_localNext + 1) % kSize;
        if (m_localCount < kSize) m_localCount++;
    }
    void velocity(ROTARY_VELOCITY* v, const ROTARY_STATION* station, ULONG t) {
        for (ULONG k = 0; k < m_velocityCount; k++)
            if (m_velocity[k].t == t) {
                *v = m_velocity[k].v;
                return;
            }
        compute_primary_rotary(v, station, t);
        m_velocity[m_velocityNext] = {t, *v};
        m_velocityNext = (m_velocityNext + 1) % kSize;
        if (m_velocityCount < kSize) m_velocityCount++;
    }

private:
    static constexpr ULONG kSize = 32;
    struct Local {
        ULONG from;
        bool forward;
        TIDE_EVENT event;
    };
    struct Velocity {
        ULONG t;
        ROTARY_VELOCITY v;
    };
    Local m_local[kSize];
    Velocity m_velocity[kSize];
    // The counts mark how many entries are filled, and the Next values the slot to be written
    // next. Slots beyond the counts are uninitialized and are not read.
    ULONG m_localCount = 0, m_localNext = 0, m_velocityCount = 0, m_velocityNext = 0;
    bool m_prepared = false;
};

// The reference of a secondary rotary operation's ring: the station and the operation's memo.
struct MemoReference {
    const ROTARY_STATION* station;
    RotaryMemo* memo;
};

// The search for the following event starts an hour after the slack, so as not to find the slack
// again, and runs forward even when the ring is searching backward. If it finds nothing, the
// direction at the time it stopped at gives the name.
ULONG nameEvent(const ROTARY_EVENT* event, const ROTARY_STATION* station, fixed* ratios, RotaryMemo* memo) {
    if (event->Type == ROTARY_MAXIMUM) return inFloodHalf(station, event->Direction) ? MAX_FLOOD : MAX_EBB;
    // A slack is named by the direction of the event that follows it.
    TIDE_EVENT next;
    ROTARY_VELOCITY v;
    if (memo) {
        memo->local(&next, station, time_after(event->Time, kRotaryStep), true, ratios);
        memo->velocity(&v, station, next.Time);
    } else {
        next_local_primary_rotary(&next, station, time_after(event->Time, kRotaryStep), ratios);
        compute_primary_rotary(&v, station, next.Time);
    }
    return inFloodHalf(station, v.Direction) ? SLACK_BEFORE_FLOOD : SLACK_BEFORE_EBB;
}

// The merged and named event after t (forward) or before it: later (earlier) local events of the
// best one's type within 10800 s of it replace it when stronger; a best one not past t starts the
// search again beyond it.
void mergedEvent(ROTARY_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios, bool forward,
                 RotaryMemo* memo = nullptr) {
    const auto local = [&](TIDE_EVENT* e, ULONG from) {
        if (memo)
            memo->local(e, station, from, forward, ratios);
        else if (forward)
            next_local_primary_rotary(e, station, from, ratios);
        else
            previous_local_primary_rotary(e, station, from, ratios);
    };
    const auto velocity = [&](ROTARY_VELOCITY* v, ULONG at) {
        if (memo)
            memo->velocity(v, station, at);
        else
            compute_primary_rotary(v, station, at);
    };
    const auto beyond = [forward](ULONG x) {
        return forward ? time_after(x, kRotaryRestart) : time_before(x, kRotaryRestart);
    };
    // Signed 64-bit, so an event on the wrong side gives a negative distance instead of a huge
    // unsigned one.
    const auto ahead = [forward](ULONG from, ULONG to) { return forward ? (S64)to - from : (S64)from - to; };
    // Starting three hours on the other side of t lets an event there merge with one past t. Say t
    // = 100000, with a maximum of 800 at 99000, a minimum at 100500 and a maximum of 900 at
    // 102000. The search from 89200 meets the first maximum, replaces it by the stronger one and
    // returns 102000; a search from t would return the minimum.
    ULONG start = forward ? time_before(t, kMerge) : time_after(t, kMerge);
    for (;;) {
        TIDE_EVENT best;
        local(&best, start);
        if (best.Type == NOCURR) {
            *out = {NOCURR, best.Time, 0, 0};
            return;
        }
        ROTARY_VELOCITY v;
        velocity(&v, best.Time);
        // q moves over every local event, whatever its type, while the window is measured from the
        // best one and so moves along when that is replaced.
        for (ULONG q = best.Time;;) {
            TIDE_EVENT e;
            local(&e, beyond(q));
            q = e.Time;
            if (e.Type == NOCURR || ahead(best.Time, e.Time) > kMerge) break;
            if (e.Type != best.Type) continue;
            ROTARY_VELOCITY w;
            velocity(&w, e.Time);
            if (stronger(e.Type, w.Speed, v.Speed)) {
                best = e;
                v = w;
            }
        }
        if (ahead(t, best.Time) > 0) {
            *out = {best.Type, best.Time, v.Direction, v.Speed};
            // The name depends on the local type, time and direction, so these are stored in out
            // first.
            out->Type = nameEvent(out, station, ratios, memo);
            return;
        }
        // Going back from time 0 stays at 0, so the search would repeat itself without end.
        if (!forward && best.Time == 0) {
            *out = {NOCURR, 0, 0, 0};
            return;
        }
        start = beyond(best.Time);
    }
}

}  // namespace

ULONG identify_rotary_event(const ROTARY_EVENT* event, const ROTARY_STATION* station, fixed* ratios) {
    return nameEvent(event, station, ratios, nullptr);
}

void next_primary_rotary(ROTARY_EVENT* out, const ROTARY_STATION* station, ULONG t, fixed* ratios) {
    mergedEvent(out, station, t, ratios, true);
}

void search_next_rotary_extreme(EXTREME* out, const void* station, ULONG t, fixed* ratios) {
    ROTARY_EVENT e;
    next_primary_rotary(&e, static_cast<const ROTARY_STATION*>(station), t, ratios);
    toSlot(out, e);
}

// Here the reference is the bare ROTARY_STATION; the memo forms below expect a MemoReference
// instead.
void search_previous_rotary_extreme(EXTREME* out, const void* station, ULONG t, fixed* ratios) {
    ROTARY_EVENT e;
    mergedEvent(&e, static_cast<const ROTARY_STATION*>(station), t, ratios, false);
    toSlot(out, e);
}

namespace {

void memoSearch(EXTREME* out, const void* reference, ULONG t, fixed* ratios, bool forward) {
    const MemoReference* r = static_cast<const MemoReference*>(reference);
    ROTARY_EVENT e;
    mergedEvent(&e, r->station, t, ratios, forward, r->memo);
    toSlot(out, e);
}

void memoSearchNext(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    memoSearch(out, reference, t, ratios, true);
}

void memoSearchPrevious(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    memoSearch(out, reference, t, ratios, false);
}

// The ring of a secondary rotary operation: the rotary policy, its searches through the memo.
void memoRing(EXTREMES_ARRAY* a, const SECONDARY_CURRENT_STATION* s) {
    setup_extremes_array(a, kRotaryStep, s, memoSearchNext, memoSearchPrevious, is_null_rotary_extreme,
                         compute_secondary_rotary_time, skip_slack_search);
}

}  // namespace

fixed rotary_level(const EXTREMES_ARRAY* a, SLONG v) {
    if (v <= a->MinValue) return 0;
    if (v >= a->MaxValue) return FIXED_ONE;
    if (a->MinValue >= a->MaxValue) return FIXED_HALF;
    // A range of 200 to 1200 puts 700 at 0.5. The differences are taken in 64 bits so that they
    // cannot overflow.
    return clamped_ratio((S64)v - a->MinValue, (S64)a->MaxValue - a->MinValue);
}

// The offset slides with the event's level, so the ring's range must be set before this runs. A
// maximum at the top of the range takes its own offset in full, and a weak one moves toward the
// mean slack offset. With slack offsets 600 and 200, a flood offset of 1200 and level 0.75, base
// is 400, delta 800 and the shift 1000. A slack goes the other way, from its own offset toward the
// mean of the two maxima as its speed rises.
void compute_secondary_rotary_time(EXTREMES_ARRAY* a, ULONG k) {
    const SECONDARY_CURRENT_STATION* s = static_cast<const SECONDARY_CURRENT_STATION*>(a->Secondary);
    EXTREME& slot = a->Slots[k];
    const fixed c = rotary_level(a, slot.Value);
    const S64 slackHalf = ((S64)s->SlackEbbTimeOffset + s->SlackFloodTimeOffset) / 2;
    const S64 maxHalf = ((S64)s->EbbTimeOffset + s->FloodTimeOffset) / 2;
    S64 base, delta;
    switch (slot.Type) {
        case MAX_FLOOD:
            base = slackHalf;
            delta = s->FloodTimeOffset - base;
            break;
        case MAX_EBB:
            base = slackHalf;
            delta = s->EbbTimeOffset - base;
            break;
        case SLACK_BEFORE_FLOOD:
            base = s->SlackFloodTimeOffset;
            delta = maxHalf - base;
            break;
        case SLACK_BEFORE_EBB:
            base = s->SlackEbbTimeOffset;
            delta = maxHalf - base;
            break;
        default:
            base = (2 * (S64)s->FloodTimeOffset + 2 * (S64)s->EbbTimeOffset) / 4;
            delta = 0;
    }
    slot.SecondaryTime = shifted_time(slot.Time, base + round_fraction(c, delta));
}

void interpolate_rotary_data(SPEED_CORRECTION* out, SLONG v, const SECONDARY_CURRENT_STATION* s,
                             const EXTREMES_ARRAY* a) {
    // Half the level, 0 to 0.5, is added to one half on the flood side and subtracted on the ebb
    // side. Full flood thus uses the flood constants, full ebb the ebb constants, and the bottom
    // of the range the mean of both, which joins the two sides without a jump. With ratios 1.2 for
    // flood and 0.8 for ebb, flood at level 0.5 gives e = 0.75 and a ratio of 1.1.
    const fixed c = fixed_scale(rotary_level(a, v), 2);
    fixed e = FIXED_HALF;
    switch (a->Slots[a->Current].Type) {
        case MAX_FLOOD:
        case SLACK_BEFORE_EBB:
            e = fixed_add(FIXED_HALF, c);
            break;
        case MAX_EBB:
        case SLACK_BEFORE_FLOOD:
            e = fixed_subtract(FIXED_HALF, c);
            break;
    }
    out->Offset = s->EbbSpeedOffset + round_fraction(e, (S64)s->FloodSpeedOffset - s->EbbSpeedOffset);
    out->Ratio =
        fixed_add(s->EbbSpeedRatio, fixed_multiply(e, fixed_subtract(s->FloodSpeedRatio, s->EbbSpeedRatio)));
}

ULONG secondary_rotary_direction(const EXTREMES_ARRAY* a, const UINT16 directions[2], ULONG angle) {
    const EXTREME &c = a->Slots[a->Current], &p = a->Slots[a->Previous];
    if (c.Type == NOCURR || p.Type == NOCURR) return kHalfTurn;
    const EXTREME* later = &c;
    // When the current event is a slack, the arc runs on to the event after it.
    if (c.Type == SLACK_BEFORE_FLOOD || c.Type == SLACK_BEFORE_EBB) {
        later = &a->Slots[(a->Current + 1) % EXTREMES_COUNT];
        if (later->Type == NOCURR) return kHalfTurn;
    }
    const ULONG b = later->Type, to = later->Direction, from = p.Direction;
    // When from is greater than to, the arc passes through north, so being beyond either end is
    // enough.
    const bool onArc = from <= to ? from <= angle && angle <= to : angle >= from || angle <= to;
    // Equal ends stand for a full turn, which also keeps the divisor from being zero.
    const auto span = [](ULONG x, ULONG y) { return x == y ? ARC_MINUTES : clockwise(x, y); };
    ULONG k;
    fixed f;
    // On either arc, f is the part still left before its clockwise end, and k picks the secondary
    // directions so that g belongs to that end and h to the start. Both arcs agree at from and to,
    // so the result does not jump there.
    if (onArc) {
        k = b <= 1 ? 1 - b : 0;
        f = clamped_ratio(clockwise(angle, to), span(from, to));
    } else {
        k = b;
        f = clamped_ratio(clockwise(angle, from), span(to, from));
    }
    S64 g = k != 0 ? directions[0] : directions[1], h = k != 0 ? directions[1] : directions[0];
    // Raising g by a turn makes the secondary arc run clockwise from h to g. Take flood 2400, ebb
    // 15000, a later type of 0, from 14400, to 3600 and angle 19800. Then f = 5400 / 10800 = 0.5,
    // g becomes 24000, and r = 24000 - 4500 = 19500.
    if (g < h) g += ARC_MINUTES;
    const S64 r = g - round_fraction(f, g - h);
    return (ULONG)(r % ARC_MINUTES);
}

void compute_secondary_rotary_array(const SECONDARY_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                    ROTARY_VELOCITY* velocities, ULONG* states, fixed* ratios) {
    if (n == 0) return;
    const ROTARY_STATION* r = rotaryReference(station);
    const UINT16 directions[2] = {station->FloodDirection, station->EbbDirection};
    EXTREMES_ARRAY a;
    RotaryMemo memo;
    const MemoReference reference = {r, &memo};
    memoRing(&a, station);
    load_extremes_array(&a, &reference, t0, ratios);
    for (ULONG k = 0; k < n; k++) {
        const ULONG t = t0 + k * step;
        // The slot references are taken after this call, as advancing may change which slots are
        // previous and current.
        if (advance_extremes_array(&a, &reference, t, ratios)) update_extremes(&a, t);
        const EXTREME &p = a.Slots[a.Previous], &c = a.Slots[a.Current];
        ROTARY_VELOCITY v;
        // t is a time at the secondary station; the two events around it, known in both times,
        // give the reference time at which the velocity is computed.
        compute_primary_rotary(&v, r,
                               map_reference_time(t, p.Time, p.SecondaryTime, c.Time, c.SecondaryTime));
        velocities[k] = {secondary_rotary_direction(&a, directions, v.Direction),
                         secondaryRotarySpeed(station, &a, v.Speed)};
        states[k] = identify_rotary(c.Type);
    }
}

void next_secondary_rotaries(const SECONDARY_CURRENT_STATION* station, ULONG t, ROTARY_EVENT* out, ULONG n,
                             fixed* ratios) {
    const UINT16 directions[2] = {station->FloodDirection, station->EbbDirection};
    EXTREMES_ARRAY a;
    RotaryMemo memo;
    const MemoReference reference = {rotaryReference(station), &memo};
    memoRing(&a, station);
    // Direction and speed are worked out inside the callback because both read the ring's current
    // slot and range, which belong to the event being listed.
    const ULONG given = list_ring_events(
        &a, &reference, t, n, kRotaryStep, ratios, [&](ULONG k, const EXTREME& e) {
            out[k] = {e.Type, e.SecondaryTime, secondary_rotary_direction(&a, directions, e.Direction),
                      secondaryRotarySpeed(station, &a, e.Value)};
        });
    repeat_last_event(out, given, n);
}

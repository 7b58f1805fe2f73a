/*
 * Derives the tides and currents of a secondary station from those of its reference station. A
 * ring gets its policy from tideRing or currentRing, is loaded around the first time wanted and
 * then advanced as later times are asked for. A secondary time is mapped to a reference time
 * between the two extremes around it, the reference is evaluated there, and the result is scaled
 * by its level in the ring's value range. That range drives the time corrections as well as the
 * values, so update_extremes has to run before either is worked out. Times given to one ring must
 * not run backwards, because advancing overwrites its oldest slots.
 */
#include "vectorkit/tc_secondary.h"

#include <cstdint>

namespace {

// Seconds skipped past one extreme before the search for the next, so that it does not start on
// the extreme just found. The event lists keep the same gap between successive extremes.
constexpr ULONG kTideStep = 10800;
constexpr ULONG kCurrentStep = 3600;
constexpr ULONG kSlackAfter = 300;

// Indices are unsigned, so a step back is written as adding 11: from slot 0, ring(0 + 11) gives
// 11, where subtracting 1 would wrap before the modulo.
ULONG ring(ULONG k) {
    return k % EXTREMES_COUNT;
}

// Current extremes come from the same primary tide searches as the tides, so the tide test for an
// empty slot serves here too. Unlike tides, this ring needs a slack search, because the mapping
// bends at the slack.
void currentRing(EXTREMES_ARRAY* a, const SECONDARY_CURRENT_STATION* s) {
    setup_extremes_array(a, kCurrentStep, s, search_next_current_extreme, search_previous_current_extreme,
                         is_null_tide_extreme, compute_secondary_current_time, search_current_slack);
}

// Tides use one straight piece from Previous to Current, with no slack point between them.
ULONG tideReferenceTime(const EXTREMES_ARRAY* a, ULONG t) {
    const EXTREME &p = a->Slots[a->Previous], &c = a->Slots[a->Current];
    return map_reference_time(t, p.Time, p.SecondaryTime, c.Time, c.SecondaryTime);
}

const HARMONIC_CURRENT_STATION* currentReference(const SECONDARY_CURRENT_STATION* s) {
    return static_cast<const HARMONIC_CURRENT_STATION*>(s->Reference);
}

// SecondaryTime starts out equal to the reference time. It is provisional until the ring's
// SecondaryTimeOf applies the station's offset.
void extremeOf(EXTREME* out, const TIDE_EVENT& e, SLONG value) {
    *out = {e.Time, e.Time, e.Type, value, 0};
}

// The reference of a secondary tide operation's ring: its searches take the ratios the first one
// prepared, the same for every search of the station.
struct TideReference {
    const HARMONIC_STATION* station;
    // Mutable because the ring hands the reference to its searches as a const pointer, yet the
    // first search has to record that the ratios are ready.
    mutable bool prepared;
};

template <void (*Search)(TIDE_EVENT*, const HARMONIC_STATION*, ULONG, fixed*),
          void (*Prepared)(TIDE_EVENT*, const HARMONIC_STATION*, ULONG, fixed*)>
void preparedTideSearch(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    const TideReference* r = static_cast<const TideReference*>(reference);
    TIDE_EVENT e;
    (r->prepared ? Prepared : Search)(&e, r->station, t, ratios);
    // From here on the searches read the ratios as they stand, so nothing else may write to that
    // array while the ring is in use.
    r->prepared = true;
    extremeOf(out, e, compute_primary_tide(r->station, e.Time));
}

void tideRing(EXTREMES_ARRAY* a, const SECONDARY_TIDE_STATION* s) {
    setup_extremes_array(a, kTideStep, s, preparedTideSearch<next_primary_tide, next_primary_tide_prepared>,
                         preparedTideSearch<previous_primary_tide, previous_primary_tide_prepared>,
                         is_null_tide_extreme, compute_secondary_tide_time, skip_slack_search);
}

}  // namespace

ULONG shifted_time(ULONG t, S64 offset) {
    // The sum is formed in 64 bits so that a negative offset near time 0 can be seen: t = 100 with
    // offset -600 gives -500, which becomes 0.
    const S64 shifted = (S64)t + offset;
    return shifted < 0 ? 0 : shifted > (S64)0xFFFFFFFFu ? 0xFFFFFFFFu : (ULONG)shifted;
}

fixed clamped_ratio(S64 a, S64 b) {
    if (a <= 0) return 0;
    // This also catches b at or below zero, since a is positive here, so the divisions below
    // cannot meet a zero divisor.
    if (a >= b) return FIXED_ONE;
    if (b < ((S64)1 << 31)) return fixed_long_ratio((ULONG)a, (ULONG)b);
    // For b of 2^31 and more the quotient is rounded half up by hand. With a = 2^31 and b = 3 x
    // 2^30, q is 43690 and the remainder is two thirds of b, so the answer is 43691.
    const U64 n = (U64)a << 16, q = n / (U64)b, r = n % (U64)b;
    return (fixed)(2 * r >= (U64)b ? q + 1 : q);
}

void setup_extremes_array(EXTREMES_ARRAY* a, ULONG step, const void* secondary, EXTREME_SEARCH next,
                          EXTREME_SEARCH previous, EXTREME_IS_NULL isNull,
                          EXTREME_SECONDARY_TIME secondaryTime, EXTREME_SLACK_SEARCH slack) {
    *a = {};
    a->Step = step;
    a->Secondary = secondary;
    a->SearchNext = next;
    a->SearchPrevious = previous;
    a->IsNull = isNull;
    a->SecondaryTimeOf = secondaryTime;
    a->SlackSearch = slack;
}

// Linear interpolation, or extrapolation when t lies off the piece. With t0 = 1000 at s0 = 1600
// and t1 = 2000 at s1 = 2800, t = 2200 is 600 of 1200 seconds along, which gives 1000 + 1000 x 600
// / 1200 = 1500.
ULONG map_reference_time(ULONG t, ULONG t0, ULONG s0, ULONG t1, ULONG s1) {
    const S64 span = (S64)s1 - s0, a = (S64)t1 - t0, b = (S64)t - s0;
    if (span == 0) return t0;
    // Pieces and offsets within 2^31 (every ring that advances) multiply in 64 bits; 128 bits
    // otherwise: both factors reach 2^32.
    if (a > -((S64)1 << 31) && a < ((S64)1 << 31) && b > -((S64)1 << 31) && b < ((S64)1 << 31))
        return (ULONG)(U64)(t0 + a * b / span);
    const __int128 shift = (__int128)a * b / span;
    return (ULONG)(U64)(S64)((__int128)t0 + shift);
}

// Finds the lowest and highest value of the ten inner slots, then lets the oldest and the newest
// widen that range where they lie beyond it. Those two count by a share taken from the place of t
// between Previous and Current, so the range depends on t and not just on which slots are loaded.
void update_extremes(EXTREMES_ARRAY* a, ULONG t) {
    const ULONG c = a->Current, newest = ring(c + 5), oldest = ring(c + 6);
    // Slots c + 7 to c + 16 are all but the newest and the oldest.
    SLONG lo = a->Slots[ring(c + 7)].Value, hi = lo;
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) {
        if (k == newest || k == oldest) continue;
        const SLONG v = a->Slots[k].Value;
        if (v > hi) hi = v;
        if (v < lo) lo = v;
    }
    const ULONG sc = a->Slots[c].SecondaryTime, sp = a->Slots[a->Previous].SecondaryTime;
    // Secondary times out of order weigh both ends alike, as equal ones do.
    const fixed i = sc <= sp ? FIXED_HALF : clamped_ratio((S64)sc - t, (S64)sc - sp);
    const SLONG vo = a->Slots[oldest].Value, vn = a->Slots[newest].Value;
    if (vo > hi) hi = vo + round_fraction(i, (S64)hi - vo);
    if (vo < lo) lo = vo + round_fraction(i, (S64)lo - vo);
    if (vn > hi) hi += round_fraction(i, (S64)vn - hi);
    if (vn < lo) lo += round_fraction(i, (S64)vn - lo);
    a->MaxValue = hi;
    a->MinValue = lo;
}

// Zero sits at the middle whatever the two bounds are, so each side is scaled by its own bound.
// With MaxValue 2000, v = 500 gives 0.5 + 500 / 4000 = 0.625; with MinValue -800, v = -200 gives
// 0.5 - 200 / 1600 = 0.375.
fixed extreme_level(const EXTREMES_ARRAY* a, SLONG v) {
    if (v >= a->MaxValue) return FIXED_ONE;
    if (v <= a->MinValue) return 0;
    // Here v is below MaxValue and not negative, so the divisor is positive; the branch below has
    // a negative MinValue by the same reasoning. Doubling in 64 bits keeps large bounds from
    // overflowing.
    if (v >= 0) return fixed_add(FIXED_HALF, clamped_ratio(v, 2 * (S64)a->MaxValue));
    return fixed_subtract(FIXED_HALF, clamped_ratio(-(S64)v, -2 * (S64)a->MinValue));
}

// Each turn replaces the oldest slot by the event after the newest and moves Current on by one.
// The value range is left alone, so callers run update_extremes after a TRUE answer.
BOOL advance_extremes_array(EXTREMES_ARRAY* a, const void* reference, ULONG t, fixed* ratios) {
    while (t > a->Slots[a->Current].SecondaryTime) {
        // Six past Current is the slot to reuse, and the one before it holds the newest event.
        // With Current 6, slot 0 is refilled by a search that starts from slot 11.
        const ULONG o = ring(a->Current + 6), w = ring(o + 11);
        if (a->IsNull(&a->Slots[w])) return FALSE;
        a->SearchNext(&a->Slots[o], reference, time_after(a->Slots[w].Time, a->Step), ratios);
        a->Slots[o].SecondaryTime = a->Slots[o].Time;
        a->Previous = a->Current;
        a->Current = ring(a->Current + 1);
        // The new slot's offset is taken with the range of the last update_extremes. Slots already
        // in the ring keep the secondary times they were given, even when the range changes later.
        a->SecondaryTimeOf(a, o);
        // This comes last because the slack search reads Previous and Current, which have just
        // moved, and their secondary times.
        a->SlackSearch(a, reference, ratios);
    }
    return TRUE;
}

// Works in two passes, because secondary times depend on the value range and the range is weighted
// by secondary times. The first pass takes reference times in their place; the second applies the
// real offsets and then settles Current again.
void load_extremes_array(EXTREMES_ARRAY* a, const void* reference, ULONG t, fixed* ratios) {
    a->Current = 6;
    a->Previous = 5;
    EXTREME* s = a->Slots;
    a->SearchPrevious(&s[5], reference, t, ratios);
    for (int k = 4; k >= 0; k--)
        a->SearchPrevious(&s[k], reference, time_before(s[k + 1].Time, a->Step), ratios);
    // Slot 6 is searched from slot 5 and not from t, which keeps the slots one unbroken sequence.
    // The loop further down moves Current on if that event still falls before t.
    for (ULONG k = 6; k < EXTREMES_COUNT; k++)
        a->SearchNext(&s[k], reference, time_after(s[k - 1].Time, a->Step), ratios);
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) s[k].SecondaryTime = s[k].Time;
    while (a->Current < 11 && t > s[a->Current].SecondaryTime) {
        a->Previous = a->Current;
        a->Current++;
    }
    update_extremes(a, t);
    for (ULONG k = 0; k < EXTREMES_COUNT; k++) a->SecondaryTimeOf(a, k);
    // A positive offset can push the extreme before Current past t. If it stands at 1000 and moves
    // to 1600 while t is 1200, it becomes Current itself. Stopping at 1 leaves slot 0 to serve as
    // Previous.
    while (a->Current > 1 && t < s[a->Current - 1].SecondaryTime) {
        a->Current--;
        a->Previous = ring(a->Current + 11);
    }
    a->SlackSearch(a, reference, ratios);
    // Offsets that moved extremes earlier are handled here, by going forward. If the ring stops
    // short, the range worked out above stays in force.
    if (advance_extremes_array(a, reference, t, ratios)) update_extremes(a, t);
}

void search_next_tide_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    const HARMONIC_STATION* h = static_cast<const HARMONIC_STATION*>(reference);
    TIDE_EVENT e;
    next_primary_tide(&e, h, t, ratios);
    extremeOf(out, e, compute_primary_tide(h, e.Time));
}

void search_previous_tide_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    const HARMONIC_STATION* h = static_cast<const HARMONIC_STATION*>(reference);
    TIDE_EVENT e;
    previous_primary_tide(&e, h, t, ratios);
    extremeOf(out, e, compute_primary_tide(h, e.Time));
}

SLONG is_null_tide_extreme(const EXTREME* slot) {
    return slot->Type == NOTIDE;
}

SLONG is_null_rotary_extreme(const EXTREME* slot) {
    return slot->Type == NOCURR;
}

void skip_slack_search(EXTREMES_ARRAY*, const void*, fixed*) {}

// Blends the low and high water offsets by the level of the slot's value. With LowTimeOffset 1200
// and HighTimeOffset 600, a level of 0.5 gives 900 seconds.
void compute_secondary_tide_time(EXTREMES_ARRAY* a, ULONG k) {
    const SECONDARY_TIDE_STATION* s = static_cast<const SECONDARY_TIDE_STATION*>(a->Secondary);
    EXTREME& slot = a->Slots[k];
    const fixed c = extreme_level(a, slot.Value);
    const S64 offset = s->LowTimeOffset + round_fraction(c, (S64)s->HighTimeOffset - s->LowTimeOffset);
    slot.SecondaryTime = shifted_time(slot.Time, offset);
}

// Both the ratio and the offset slide from their low water to their high water figures with the
// level of h. At level 1.0, h = 2000 with ratio 1.5 and offset 50 gives 3050 mm.
SLONG secondary_tide_height(const SECONDARY_TIDE_STATION* s, const EXTREMES_ARRAY* a, SLONG h) {
    const fixed c = extreme_level(a, h);
    const fixed g = fixed_add(s->LowHeightRatio,
                              fixed_multiply(c, fixed_subtract(s->HighHeightRatio, s->LowHeightRatio)));
    return round_fraction(g, h) + round_fraction(c, s->HighHeightOffset - s->LowHeightOffset) +
           s->LowHeightOffset;
}

void compute_secondary_tide_array(const SECONDARY_TIDE_STATION* station, ULONG t0, ULONG step, ULONG n,
                                  SLONG* heights, fixed* ratios) {
    if (n == 0) return;
    const HARMONIC_STATION* h = &station->Reference;
    EXTREMES_ARRAY a;
    const TideReference reference = {h, false};
    tideRing(&a, station);
    load_extremes_array(&a, &reference, t0, ratios);
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    ULONG s = tideReferenceTime(&a, t0);
    compute_local_tide_data(h, terms, s);
    for (ULONG k = 0; k < n; k++) {
        const ULONG t = t0 + k * step;
        if (advance_extremes_array(&a, &reference, t, ratios)) update_extremes(&a, t);
        const ULONG tp = tideReferenceTime(&a, t);
        // The terms are kept while reference time stays within TERMS_REFRESH of s. The difference
        // is unsigned, so a tp earlier than s wraps to a large number and refreshes them too.
        if (tp - s > TERMS_REFRESH) {
            compute_local_tide_data(h, terms, tp);
            s = tp;
        }
        heights[k] = secondary_tide_height(station, &a, round_fixed_to_int(sum_components(h, terms, tp)));
    }
}

void next_secondary_tides(const SECONDARY_TIDE_STATION* station, ULONG t, TIDE_EXTREME* out, ULONG n,
                          fixed* ratios) {
    EXTREMES_ARRAY a;
    const TideReference reference = {&station->Reference, false};
    tideRing(&a, station);
    const ULONG given =
        list_ring_events(&a, &reference, t, n, kTideStep, ratios, [&](ULONG k, const EXTREME& e) {
            out[k] = {e.Type, e.SecondaryTime, secondary_tide_height(station, &a, e.Value)};
        });
    repeat_last_event(out, given, n);
}

void search_next_current_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    const HARMONIC_CURRENT_STATION* c = static_cast<const HARMONIC_CURRENT_STATION*>(reference);
    TIDE_EVENT e;
    next_primary_tide(&e, &c->Harmonics, t, ratios);
    extremeOf(out, e, compute_primary_current(c, e.Time));
}

void search_previous_current_extreme(EXTREME* out, const void* reference, ULONG t, fixed* ratios) {
    const HARMONIC_CURRENT_STATION* c = static_cast<const HARMONIC_CURRENT_STATION*>(reference);
    TIDE_EVENT e;
    previous_primary_tide(&e, &c->Harmonics, t, ratios);
    extremeOf(out, e, compute_primary_current(c, e.Time));
}

// Takes the flood or ebb offset in full for an extreme at the edge of the range and slides towards
// the mean slack offset as the extreme weakens. With flood offset 1200, slack offsets 600 and 0
// and MaxValue 2000, a flood of 1000 gets 300 + 0.5 x 900 = 750 seconds.
void compute_secondary_current_time(EXTREMES_ARRAY* a, ULONG k) {
    const SECONDARY_CURRENT_STATION* s = static_cast<const SECONDARY_CURRENT_STATION*>(a->Secondary);
    EXTREME& slot = a->Slots[k];
    const bool flood = slot.Type == MAX_FLOOD;
    // Ebb values are negated so that strength is positive for both kinds. A negative b is then a
    // flood or ebb whose value has the opposite sign, and it gets the plain mean m.
    const S64 b = flood ? (S64)slot.Value : -(S64)slot.Value,
              range = flood ? (S64)a->MaxValue : -(S64)a->MinValue;
    const SLONG c = flood ? s->FloodTimeOffset : s->EbbTimeOffset;
    const SLONG m = (SLONG)(((S64)s->SlackFloodTimeOffset + s->SlackEbbTimeOffset) / 2);
    S64 offset;
    if (b >= range)
        offset = c;
    else if (b < 0)
        offset = m;
    else
        offset = m + round_fraction(clamped_ratio(b, range), (S64)c - m);
    slot.SecondaryTime = shifted_time(slot.Time, offset);
}

void search_current_slack(EXTREMES_ARRAY* a, const void* reference, fixed* ratios) {
    const SECONDARY_CURRENT_STATION* s = static_cast<const SECONDARY_CURRENT_STATION*>(a->Secondary);
    const EXTREME &p = a->Slots[a->Previous], &c = a->Slots[a->Current];
    TIDE_EVENT e;
    // Starting 300 seconds after Previous keeps the search clear of that maximum itself.
    next_primary_current(&e, static_cast<const HARMONIC_CURRENT_STATION*>(reference),
                         time_after(p.Time, kSlackAfter), ratios);
    if (e.Type == SLACK_BEFORE_FLOOD || e.Type == SLACK_BEFORE_EBB) {
        a->SlackTime = e.Time;
        a->SlackSecondaryTime = shifted_time(
            e.Time, e.Type == SLACK_BEFORE_FLOOD ? s->SlackFloodTimeOffset : s->SlackEbbTimeOffset);
    } else {
        // Midpoints in 64 bits: times past 2^31 must not wrap their sum.
        a->SlackTime = (ULONG)(((U64)c.Time + p.Time) >> 1);
        a->SlackSecondaryTime = (ULONG)(((U64)p.SecondaryTime + c.SecondaryTime) >> 1);
    }
}

// The two pieces meet at the slack, where both give SlackTime. With Previous 10000 at 10500 and
// the slack 20000 at 18500, t = 14500 is halfway through the first piece and maps to 15000.
ULONG secondary_current_reference_time(const EXTREMES_ARRAY* a, ULONG t) {
    const EXTREME &p = a->Slots[a->Previous], &c = a->Slots[a->Current];
    if (t < a->SlackSecondaryTime)
        return map_reference_time(t, p.Time, p.SecondaryTime, a->SlackTime, a->SlackSecondaryTime);
    return map_reference_time(t, a->SlackTime, a->SlackSecondaryTime, c.Time, c.SecondaryTime);
}

// Blends from the ebb to the flood corrections by level. Zero reference speed need not stay zero:
// at level 0.5, with flood offset 100 and ebb offset -40, g = 0 gives 70 - 40 = 30.
SLONG secondary_current_speed(const SECONDARY_CURRENT_STATION* s, const EXTREMES_ARRAY* a, SLONG g) {
    const fixed l = extreme_level(a, g);
    const fixed ratio =
        fixed_add(s->EbbSpeedRatio, fixed_multiply(l, fixed_subtract(s->FloodSpeedRatio, s->EbbSpeedRatio)));
    return round_fraction(ratio, g) + round_fraction(l, s->FloodSpeedOffset - s->EbbSpeedOffset) +
           s->EbbSpeedOffset;
}

// Reads the ring as it is positioned and does not advance it, so t has to lie around its Previous
// and Current.
SLONG evaluate_secondary_current(const void* station, void* array, TIDE_TERM* terms, ULONG t) {
    const SECONDARY_CURRENT_STATION* s = static_cast<const SECONDARY_CURRENT_STATION*>(station);
    const EXTREMES_ARRAY* a = static_cast<const EXTREMES_ARRAY*>(array);
    const ULONG tp = secondary_current_reference_time(a, t);
    const SLONG g = round_fixed_to_int(evaluate_primary_current(currentReference(s), nullptr, terms, tp));
    return secondary_current_speed(s, a, g);
}

void setup_secondary_current(const void* station, void*, TIDE_TERM* terms, ULONG t) {
    compute_local_tide_data(
        &currentReference(static_cast<const SECONDARY_CURRENT_STATION*>(station))->Harmonics, terms, t);
}

void compute_secondary_current_array(const SECONDARY_CURRENT_STATION* station, ULONG t0, ULONG step, ULONG n,
                                     SLONG* speeds, fixed* ratios) {
    if (n == 0) return;
    const HARMONIC_CURRENT_STATION* r = currentReference(station);
    EXTREMES_ARRAY a;
    currentRing(&a, station);
    load_extremes_array(&a, r, t0, ratios);
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    ULONG s = secondary_current_reference_time(&a, t0);
    compute_local_tide_data(&r->Harmonics, terms, s);
    for (ULONG k = 0; k < n; k++) {
        const ULONG t = t0 + k * step;
        if (advance_extremes_array(&a, r, t, ratios)) update_extremes(&a, t);
        const ULONG tp = secondary_current_reference_time(&a, t);
        if (tp - s > TERMS_REFRESH) {
            compute_local_tide_data(&r->Harmonics, terms, tp);
            s = tp;
        }
        const SLONG g = round_fixed_to_int(evaluate_primary_current(r, nullptr, terms, tp));
        speeds[k] = secondary_current_speed(station, &a, g);
    }
}

// Walks from maximum to maximum and compares the sign of each with that of the speed before it. A
// change of sign means a slack lies between them, which is listed ahead of the maximum.
void next_secondary_currents(const SECONDARY_CURRENT_STATION* station, ULONG t, TIDE_EXTREME* out, ULONG n,
                             fixed* ratios) {
    if (n == 0) return;
    const HARMONIC_CURRENT_STATION* r = currentReference(station);
    EXTREMES_ARRAY a;
    currentRing(&a, station);
    load_extremes_array(&a, r, t, ratios);
    TIDE_TERM terms[MAX_STATION_COMPONENTS];
    // The first interval starts at t itself, with the speed at that moment, so a slack between t
    // and the first maximum is listed as well.
    ULONG tprev = t;
    const ULONG tp = secondary_current_reference_time(&a, t);
    compute_local_tide_data(&r->Harmonics, terms, tp);
    SLONG vprev = secondary_current_speed(
        station, &a, round_fixed_to_int(evaluate_primary_current(r, nullptr, terms, tp)));
    for (ULONG k = 0; k < n;) {
        const EXTREME& slot = a.Slots[a.Current];
        update_extremes(&a, slot.SecondaryTime);
        // A slot that is neither flood nor ebb is listed as NOCURR with speed 0.
        TIDE_EXTREME candidate = {NOCURR, slot.SecondaryTime, 0};
        if (slot.Type == MAX_FLOOD || slot.Type == MAX_EBB)
            candidate = {slot.Type, slot.SecondaryTime, secondary_current_speed(station, &a, slot.Value)};
        if (!int_same_sign(vprev, candidate.Value)) {
            // The search needs the ring still standing on this interval, which is why it comes
            // before the advance at the end of the loop.
            const ULONG slack =
                search_zero(station, &a, terms, 0xFFFFFFFFu, tprev, slot.SecondaryTime, vprev,
                            candidate.Value, setup_secondary_current, evaluate_secondary_current);
            out[k++] = {candidate.Type == MAX_FLOOD ? (ULONG)SLACK_BEFORE_FLOOD : (ULONG)SLACK_BEFORE_EBB,
                        slack, 0};
            // The slack may have taken the last free entry, in which case its maximum is dropped.
            if (k < n) out[k++] = candidate;
        } else {
            out[k++] = candidate;
        }
        if (k == n) return;
        vprev = out[k - 1].Value;
        tprev = out[k - 1].Time;
        const ULONG target = time_after(slot.SecondaryTime, kCurrentStep);
        // A ring that cannot advance, even part of the way, repeats the last entry.
        if (!advance_extremes_array(&a, r, target, ratios)) return repeat_last_event(out, k, n);
        update_extremes(&a, target);
    }
}

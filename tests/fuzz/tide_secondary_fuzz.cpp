// Secondary, rotary and BA tide engines on random references, corrections and constants: the
// input's first byte chooses the operation, the next 4 bytes a time and 4 more a step, then 44
// bytes of corrections (time offsets within 36 hours, as a station's are, speed and height offsets,
// ratios, directions), 32 bytes of BA constants, axis A's datum (2) and zone offset (4), axis B's
// datum (2) and a reference of up to 24 components per axis: row (1), amplitude (2) and phase (2),
// alternately axis A's and B's. References and BA constants outside the loaders' domain are scaled
// down into it, as the loaders would refuse them. Every operation must end and answer within its
// window; hand-made rings keep their ranges, levels and directions within bounds.

#include <vector>

#include "tide_fuzz_input.h"
#include "vectorkit/tc_ba.h"
#include "vectorkit/tc_rotary.h"

namespace {

// Limit for each axis; the fill loop further down stops once axis B holds this many, so one input
// uses at most 48 components, or 240 bytes of reference.
constexpr ULONG kComponents = 24;

// The modulus leaves 0 to 262144, which fits a signed value, and the subtraction centres it: 0
// gives -131072, 131072 gives 0 and 262144 gives 131072. Each call takes 4 bytes, so the order of
// the calls is part of the input's layout.
SLONG offset(TideFuzzReader& in) {
    return (SLONG)(in.take<uint32_t>() % (2 * 131072 + 1)) - 131072;
}

// Relies on the event types being numbered without a gap from 0 to SLACK_BEFORE_EBB; the type is
// unsigned, so one upper bound is enough. NOCURR, the answer when there is no event, is accepted
// by name.
bool currentType(ULONG type) {
    return type <= SLACK_BEFORE_EBB || type == NOCURR;
}

// Halves amplitudes and datum together until the domain test accepts the station. Integer division
// takes any 16-bit value to 0 within 16 rounds, so the loop relies on an all-zero station being
// accepted whatever its zone offset. The station's Components must already point at this vector,
// or the test would not see the halved values.
void scaleInto(HARMONIC_CURRENT_STATION* c, std::vector<tide_component>& components) {
    while (!current_station_in_domain(c)) {
        for (tide_component& k : components) k.amplitude /= 2;
        c->Harmonics.Datum /= 2;
    }
}

// Corrected ring values stay within their ranges.
void ringChecks(TideFuzzReader& in, ULONG t) {
    EXTREMES_ARRAY a = {};
    // Each slot takes 13 bytes. Times are unrelated random values, so the ring is neither sorted
    // nor evenly spaced when it is updated.
    for (EXTREME& e : a.Slots) {
        e.Time = in.take<ULONG>();
        e.SecondaryTime = in.take<ULONG>();
        e.Value = in.take<SINT16>();
        e.Type = in.take<uint8_t>() % 9;
        e.Direction = in.take<UINT16>() % ARC_MINUTES;
    }
    a.Current = in.take<uint8_t>() % EXTREMES_COUNT;
    // Adding before the modulus keeps the index inside the ring when Current is 0, where
    // subtracting 1 from an unsigned index would wrap.
    a.Previous = (a.Current + 11) % EXTREMES_COUNT;
    update_extremes(&a, t);
    // Taken after the update, so the bounds come from the slots as the update left them. Whichever
    // slots the ring's own minimum and maximum were drawn from, they cannot lie outside the
    // extremes of all slots.
    SLONG lo = a.Slots[0].Value, hi = lo;
    for (const EXTREME& e : a.Slots) {
        lo = e.Value < lo ? e.Value : lo;
        hi = e.Value > hi ? e.Value : hi;
    }
    check(a.MinValue >= lo && a.MaxValue <= hi && a.MinValue <= a.MaxValue);
    // Any 16-bit value, so it often lies outside the ring's minimum and maximum; both level
    // functions must still answer from 0 to FIXED_ONE.
    const SLONG v = in.take<SINT16>();
    const fixed level = extreme_level(&a, v), linear = rotary_level(&a, v);
    check(level >= 0 && level <= FIXED_ONE && linear >= 0 && linear <= FIXED_ONE);
    const UINT16 directions[2] = {(UINT16)(in.take<UINT16>() % ARC_MINUTES),
                                  (UINT16)(in.take<UINT16>() % ARC_MINUTES)};
    check(secondary_rotary_direction(&a, directions, in.take<UINT16>() % ARC_MINUTES) < ARC_MINUTES);
    // Only the call itself is exercised here, with no check on its result. The two slots may have
    // equal times or the later one first, so the mapping meets empty and reversed intervals.
    const EXTREME &p = a.Slots[a.Previous], &c = a.Slots[a.Current];
    map_reference_time(t, p.Time, p.SecondaryTime, c.Time, c.SecondaryTime);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TideFuzzReader in{data, size};
    const uint8_t what = in.take<uint8_t>();
    // The step is 0 to 7200 and n is derived from the reduced step, so n is 0 to 24 and fits the
    // 25-entry result arrays below. A raw step of 7300 becomes 99, which gives n = 24.
    const ULONG t = in.take<ULONG>(), step = in.take<ULONG>() % 7201, n = step % 25;
    // The ring operation reads its own layout straight after the step, so it must branch off
    // before the corrections are taken.
    if (what % 12 == 11) {
        ringChecks(in, t);
        return 0;
    }

    SECONDARY_TIDE_STATION tide = {};
    SECONDARY_CURRENT_STATION current = {};
    tide.HighTimeOffset = offset(in);
    tide.LowTimeOffset = offset(in);
    // Dividing by 8 limits the offset to -4096 to 4095.
    tide.HighHeightOffset = in.take<SINT16>() / 8;
    tide.LowHeightOffset = in.take<SINT16>() / 8;
    tide.HighHeightRatio = in.take<UINT16>() * 2;  // 0 .. 2.0
    tide.LowHeightRatio = in.take<UINT16>() * 2;
    current.FloodTimeOffset = offset(in);
    current.EbbTimeOffset = offset(in);
    current.SlackFloodTimeOffset = offset(in);
    current.SlackEbbTimeOffset = offset(in);
    current.FloodSpeedOffset = in.take<SINT16>() / 8;
    current.EbbSpeedOffset = in.take<SINT16>() / 8;
    current.FloodSpeedRatio = in.take<UINT16>() * 2;
    current.EbbSpeedRatio = in.take<UINT16>() * 2;
    current.FloodDirection = in.take<UINT16>() % ARC_MINUTES;
    current.EbbDirection = in.take<UINT16>() % ARC_MINUTES;

    BA_TIDE_PARAMS ba = {};
    ba.MeanLevel = in.take<SINT16>();
    ba.SeasonalLevel = in.take<SINT16>();
    for (BA_CONSTANT* c : {&ba.M2, &ba.S2, &ba.K1, &ba.O1, &ba.F4, &ba.F6}) {
        c->Amplitude = in.take<UINT16>();
        c->Phase = in.take<UINT16>();
    }
    ba.ZoneOffset = in.take<SLONG>();

    std::vector<tide_component> components[2];
    ROTARY_STATION rotary = {};
    // The three directions are derived from the time and step and take no input bytes, so they do
    // not shift the fields that follow.
    rotary.MajorDirection = (UINT16)(t % ARC_MINUTES);
    rotary.FloodDirection = (UINT16)(step % ARC_MINUTES);
    rotary.EbbDirection = (UINT16)((t >> 8) % ARC_MINUTES);
    HARMONIC_CURRENT_STATION* axes[2] = {&rotary.AxisA, &rotary.AxisB};
    for (int k = 0; k < 2; k++) {
        axes[k]->Harmonics.Datum = in.take<SINT16>();
        // Axis B takes no bytes for its zone offset, because the conditional reads only for axis
        // A. The layout is therefore datum, zone offset, datum.
        axes[k]->Harmonics.ZoneOffset = k == 0 ? in.take<SLONG>() : 0;
    }
    int axis = 0;
    // Fewer than 5 bytes left over are ignored: 12 bytes give one component to each axis and leave
    // 2 unread. Either axis may stay empty, and its Count is then 0.
    while (in.n >= 5 && components[1].size() < kComponents) {
        if (components[0].size() == kComponents) axis = 1;
        tide_component c;
        c.index = (UINT16)(in.take<uint8_t>() % CONSTITUENT_COUNT);
        c.amplitude = in.take<UINT16>();
        c.phase = in.take<UINT16>();
        components[axis].push_back(c);
        axis = 1 - axis;
    }
    // The component pointers are taken only now that both vectors have stopped growing, since a
    // later push_back could move their storage.
    for (int k = 0; k < 2; k++) {
        axes[k]->Harmonics.Count = (ULONG)components[k].size();
        axes[k]->Harmonics.Components = components[k].data();
        scaleInto(axes[k], components[k]);
    }
    // Two axes that pass alone can still be refused as a pair, so both are halved together until
    // the pair is accepted.
    while (!rotary_station_in_domain(&rotary)) {
        for (int k = 0; k < 2; k++) {
            for (tide_component& c : components[k]) c.amplitude /= 2;
            axes[k]->Harmonics.Datum /= 2;
        }
    }
    // Copied after all scaling, so the tide station gets the final datum and count. It shares axis
    // A's component array, which must outlive the calls below.
    tide.Reference = rotary.AxisA.Harmonics;
    while (!ba_tide_params_in_domain(&ba)) {
        for (BA_CONSTANT* c : {&ba.M2, &ba.S2, &ba.K1, &ba.O1, &ba.F4, &ba.F6}) c->Amplitude /= 2;
        ba.MeanLevel /= 2;
        ba.SeasonalLevel /= 2;
    }

    // Working space for the searches, with room for the components of two full stations, as the
    // rotary calls work on both axes.
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    SLONG values[25];
    TIDE_EXTREME extremes[25];
    ROTARY_VELOCITY velocities[25];
    ROTARY_EVENT events[25];
    ULONG states[25];
    // At most 8 events are asked for, and 0 is a valid request for an empty list.
    const ULONG e = n < 8 ? n : 8;  // event lists
    switch (what % 12) {
        case 0:
            compute_secondary_tide_array(&tide, t, step, n, values, ratios);
            break;
        case 1:
            next_secondary_tides(&tide, t, extremes, e, ratios);
            // Starts at 1 because each entry is compared with the one before. Neighbours must
            // share a time or be at least 10800 apart, so a gap of 10799 fails, unless the earlier
            // one lies above 4294956495, where adding 10800 would pass the end of the 32-bit
            // range.
            for (ULONG k = 1; k < e; k++) {
                check(extremes[k].Type == HIGH_TIDE || extremes[k].Type == LOW_TIDE ||
                      extremes[k].Type == NOTIDE);
                check(extremes[k].Time == extremes[k - 1].Time ||
                      extremes[k].Time - extremes[k - 1].Time >= 10800 ||
                      extremes[k - 1].Time > 0xFFFFFFFFu - 10800);
            }
            break;
        case 2:
            // Reference points at one axis here and at the whole rotary station in cases 7 and 8,
            // so it must be set to match the function that is called.
            current.Reference = &rotary.AxisA;
            compute_secondary_current_array(&current, t, step, n, values, ratios);
            break;
        case 3:
            current.Reference = &rotary.AxisA;
            next_secondary_currents(&current, t, extremes, e, ratios);
            for (ULONG k = 0; k < e; k++) check(currentType(extremes[k].Type));
            break;
        case 4: {
            ROTARY_VELOCITY v;
            compute_primary_rotary(&v, &rotary, t);
            check(v.Direction < ARC_MINUTES && v.Speed >= 0);
            compute_primary_rotary_array(&rotary, t, step, n, velocities);
            break;
        }
        case 5: {
            ROTARY_EVENT r;
            next_primary_rotary(&r, &rotary, t, ratios);
            check(currentType(r.Type) && r.Direction < ARC_MINUTES);
            // A found event must be strictly later than the start, so a caller stepping from event
            // to event moves on; without an event the time is not checked.
            check(r.Type == NOCURR || r.Time > t);
            break;
        }
        case 6: {
            EXTREME x;
            search_previous_rotary_extreme(&x, &rotary, t, ratios);
            check(currentType(x.Type));
            check(x.Type == NOCURR || x.Time < t);
            break;
        }
        case 7:
            current.Reference = &rotary;
            compute_secondary_rotary_array(&current, t, step, n, velocities, states, ratios);
            // Each sample is classed as flood, ebb or no current; slack types are valid for events
            // but not for these states.
            for (ULONG k = 0; k < n; k++)
                check(velocities[k].Direction < ARC_MINUTES &&
                      (states[k] == FLOOD_CURRENT || states[k] == EBB_CURRENT || states[k] == NOCURR));
            break;
        case 8:
            current.Reference = &rotary;
            next_secondary_rotaries(&current, t, events, e, ratios);
            for (ULONG k = 0; k < e; k++)
                check(currentType(events[k].Type) && events[k].Direction < ARC_MINUTES);
            break;
        case 9:
            ba_compute_primary_tide(&ba, t);
            ba_compute_primary_tide_array(&ba, t, step, n, values);
            break;
        // Reached only for 10, as 11 has returned above.
        default: {
            TIDE_EVENT x;
            ba_next_primary_tide(&x, &ba, t);
            check(x.Type == HIGH_TIDE || x.Type == LOW_TIDE || x.Type == NOTIDE);
            // The first comparison guards the unsigned subtraction from wrapping. The window is
            // 154800 in all.
            check(x.Time >= t && x.Time - t <= 144000 + 10800);
            break;
        }
    }
    return 0;
}

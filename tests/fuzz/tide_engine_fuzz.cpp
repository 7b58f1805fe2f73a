// The harmonic tide engine on random stations and times: the input's first byte chooses what is
// predicted, the next 4 bytes a time and 4 more a step, then a station: datum (2 bytes), zone
// offset (4), square-root law (1) and up to 150 components of row (1), amplitude (2) and phase (2).
// Stations outside the loaders' domain are scaled down into it, as the loaders would refuse them.
// Every search must end and answer within its window; the fixed-point operations run on the same
// bytes within their stated domains.

#include <vector>

#include "tide_fuzz_input.h"
#include "vectorkit/tc_primary.h"

namespace {

void arithmetic(ULONG a, ULONG b) {
    const fixed x = (fixed)a, y = (fixed)b;
    fixed_multiply(x, y);
    fixed_square(x);
    round_fixed_to_int(x);
    fixed_positive_sin(x);
    fixed_positive_cos(y);
    if (y != 0) fixed_divide(x, y);
    if (b != 0) fixed_scale(x, b);
    const ULONG lo = a & 0x7FFFFFFF, hi = b & 0x7FFFFFFF;
    if (lo <= hi && hi != 0) check(fixed_long_ratio(lo, hi) <= FIXED_ONE);
    if (x >= 0) check(fixed_square_root(x) >= 0);
    fixed_distance((fixed)(a % (FIXED_ONE + 1)));
    fixed_reduced_atan((fixed)(b % (FIXED_ONE + 1)));
    fixed angle, radius;
    cartesian_to_polar(x, y, &angle, &radius);
    check(angle >= 0 && angle <= 0xFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TideFuzzReader in{data, size};
    const uint8_t what = in.take<uint8_t>();
    const ULONG t = in.take<ULONG>(), step = in.take<ULONG>();
    arithmetic(t, step);

    std::vector<tide_component> components;
    HARMONIC_CURRENT_STATION current = {};
    HARMONIC_STATION& h = current.Harmonics;
    h.Datum = in.take<SINT16>();
    h.ZoneOffset = in.take<SLONG>();
    current.SquareRootSpeed = in.take<uint8_t>() & 1;
    while (in.n >= 5 && components.size() < MAX_STATION_COMPONENTS) {
        tide_component c;
        c.index = (UINT16)(in.take<uint8_t>() % CONSTITUENT_COUNT);
        c.amplitude = in.take<UINT16>();
        c.phase = in.take<UINT16>();
        components.push_back(c);
    }
    if (components.empty()) return 0;
    h.Count = (ULONG)components.size();
    h.Components = components.data();
    while (!current_station_in_domain(&current)) {
        for (tide_component& c : components) c.amplitude /= 2;
        h.Datum /= 2;
    }

    fixed ratios[MAX_STATION_COMPONENTS];
    TIDE_EVENT e;
    SLONG values[64];
    const ULONG n = step % 65;
    switch (what % 8) {
        case 0:
            compute_primary_tide(&h, t);
            compute_primary_current(&current, t);
            break;
        case 1:
            compute_primary_tide_array(&h, t, step >> (what >> 3), n, values);
            break;
        case 2:
            compute_primary_current_array(&current, t, step >> (what >> 3), n, values);
            break;
        case 3:
            next_primary_tide(&e, &h, t, ratios);
            check(e.Type == HIGH_TIDE || e.Type == LOW_TIDE || e.Type == NOTIDE);
            check(e.Time >= t && e.Time - t <= 144000 + 10800);
            break;
        case 4:
            previous_primary_tide(&e, &h, t, ratios);
            check(e.Type == HIGH_TIDE || e.Type == LOW_TIDE || e.Type == NOTIDE);
            check(e.Time <= t && t - e.Time <= 144000 + 10800);
            break;
        case 5:
            next_primary_current(&e, &current, t, ratios);
            check(e.Type <= SLACK_BEFORE_EBB || e.Type == NOCURR);
            check(e.Time >= t && e.Time - t <= 144000 + 3600);
            break;
        case 6: {
            GLOBAL_TIDE_DATA g;
            compute_global_tide_data(g, t);
            for (ULONG k = 0; k < NODE_FACTOR_COUNT; k++) check(g[k] >= 0 && g[k] <= node_factor_bound[k]);
            break;
        }
        default:
            check(search_min_period(&h) < CONSTITUENT_COUNT);
            compute_component_ratios(&h, search_min_period(&h), ratios);
            for (ULONG k = 0; k < h.Count; k++) check(ratios[k] >= 0 && ratios[k] <= FIXED_ONE);
            break;
    }
    return 0;
}

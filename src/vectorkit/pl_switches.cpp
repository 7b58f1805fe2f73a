// The plotter's module switches (see pl_defs.h).
#include <atomic>

#include "vectorkit/pl_defs.h"

namespace {
// Holds two process-wide display switches as atomics, creek beds on and nature of seabed off at
// start, set and read through BOOL accessors.
std::atomic<bool> s_bCreekBeds{true};
std::atomic<bool> s_bNatureOfSeabed{false};
}  // namespace

void pl_CreekBedsOn(BOOL bOn) {
    s_bCreekBeds = bOn != 0;
}

BOOL pl_AreCreekBedsOn(void) {
    return s_bCreekBeds ? 1 : 0;
}

void pl_NatureOfSeabedOn(BOOL bOn) {
    s_bNatureOfSeabed = bOn != 0;
}

BOOL pl_IsNatureOfSeabedOn(void) {
    return s_bNatureOfSeabed ? 1 : 0;
}

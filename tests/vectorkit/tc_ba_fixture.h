#pragma once
// BA station records as the card keeps them: standard ports (simple and extended), secondary ports
// and tidal-stream tables, in the tide (13) and current (14) data tables of a port database.

#include <vector>

#include "tc_station_fixture.h"
#include "vectorkit/tc_ba_tides.h"

namespace kit_test {

constexpr U32 kNone = kMissing;

// Constants of a simple record, metres and degrees.
struct BaConstants {
    float mean = 2.5f;
    float m2Phase = 40, m2 = 1.2f, s2Phase = 75, s2 = 0.4f, k1Phase = 200, k1 = 0.15f, o1Phase = 185, o1 = 0.12f;
    U32 f4Phase = kNone, f4 = kNone, f6Phase = kNone, f6 = kNone;  // float bits
    std::vector<U32> levels = {bitsOf(4.5f), bitsOf(3.5f), bitsOf(1.5f), bitsOf(0.5f)};
};

inline Record baHead(S16 meridian, const std::vector<U32>& levels) {
    Record r;
    r.word(0).word(meridian).zeros(12);
    for (U32 v : levels) r.bits(v);
    return r;
}

// A simple record: 84 bytes, or 88 with one spare float, or 132 with the seasonal changes.
inline Bytes baSimple(S16 meridian, const BaConstants& c, const std::vector<float>& seasonal = {},
                      bool spare = false) {
    Record r = baHead(meridian, c.levels);
    r.f(c.mean).f(c.m2Phase).f(c.m2).f(c.s2Phase).f(c.s2).f(c.k1Phase).f(c.k1).f(c.o1Phase).f(c.o1);
    r.bits(c.f4Phase).bits(c.f4).bits(c.f6Phase).bits(c.f6);
    if (spare) r.f(0);
    for (float v : seasonal) r.f(v);
    return r.b;
}

// An extended record: items 1 .. n, each a count byte and its floats (bits).
inline Bytes baExtended(S16 meridian, const std::vector<std::vector<U32>>& items,
                        const std::vector<U32>& levels = {bitsOf(4.5f), bitsOf(3.5f), bitsOf(1.5f), bitsOf(0.5f)}) {
    Record r = baHead(meridian, levels);
    for (const auto& item : items) {
        r.b.push_back((U8)item.size());
        for (U32 v : item) r.bits(v);
    }
    return r.b;
}

inline std::vector<U32> one(float v) {
    return {bitsOf(v)};
}

// A secondary record: eight times (minutes: HW time 1, HW diff 1, HW time 2, HW diff 2, then the
// same for low water), four height differences (float bits) and optional seasonal changes.
inline Bytes baSecondary(const std::vector<U32>& eight, const std::vector<U32>& four,
                         const std::vector<float>& seasonal = {}) {
    Record r;
    r.zeros(16);
    for (U32 v : eight) r.bits(v);
    for (U32 v : four) r.bits(v);
    for (float v : seasonal) r.f(v);
    return r.b;
}

struct StreamHour {
    S16 direction;
    U32 spring, neap;  // float bits
};

// A stream table of 13 hours (-6 .. +6): 177 bytes.
inline Bytes baStream(S16 meridian, const std::vector<StreamHour>& hours) {
    Record r;
    r.word(0).word(meridian).zeros(4);
    r.b.push_back(0x5A);
    for (size_t h = 0; h < hours.size(); h++) {
        r.word(hours[h].direction).bits(hours[h].spring).word(7).bits(hours[h].neap);
        if (h + 1 < hours.size()) r.b.push_back(0);
    }
    return r.b;
}

// Rates spring = s[k], neap = n[k] and directions d[k].
inline std::vector<StreamHour> streamHours(const std::vector<float>& spring, const std::vector<float>& neap,
                                           const std::vector<S16>& dirs) {
    std::vector<StreamHour> h;
    for (size_t k = 0; k < 13; k++) h.push_back({dirs[k], bitsOf(spring[k]), bitsOf(neap[k])});
    return h;
}

class BaTest : public StationTest {
protected:
    // Loads record n of the tide table as the tide service does.
    ERRORCODE loadBaTide(int n, BA_TIDE_STATION* s, SINT* primary = nullptr) {
        return call([&] {
            SINT word = 0, length = 0, refTable = 0;
            UINT32 refOffset = 0;
            const UINT32 offset = tessix_test::vkit::dataRecordOffset(n);
            ERRORCODE st = bp_GetPortServiceDataInfo(&t, kTideItem, offset, &word, &length, &refTable, &refOffset);
            if (st != BP_SUCCESS) return st;
            if (primary) *primary = refOffset == 0;
            *s = BA_TIDE_STATION();
            s->BPTable = &t;
            return tc_BATideDataLoad(s, kTideItem, offset, refOffset, length, &word);
        });
    }
    ERRORCODE loadBaStream(int n, BA_TIDE_STATION* tide, BA_CURRENT_STATION* c) {
        return call([&] {
            SINT word = 0, length = 0, refTable = 0;
            UINT32 refOffset = 0;
            const UINT32 offset = tessix_test::vkit::dataRecordOffset(n);
            ERRORCODE st =
                bp_GetPortServiceDataInfo(&t, kCurrentItem, offset, &word, &length, &refTable, &refOffset);
            if (st != BP_SUCCESS) return st;
            *tide = BA_TIDE_STATION();
            *c = BA_CURRENT_STATION();
            tide->BPTable = c->BPTable = &t;
            return tc_BACurrentDataLoad(tide, c, kCurrentItem, offset, refTable, refOffset, length, &word);
        });
    }
    // Runs f on the chart task.
    ERRORCODE run(const std::function<ERRORCODE()>& f) { return call(f); }
};

}  // namespace kit_test

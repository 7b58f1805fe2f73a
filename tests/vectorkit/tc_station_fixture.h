#pragma once
// Harmonic station records as the card keeps them, in a port database with a tide data table (13)
// and a current data table (14), loaded the way the tide service loads them.

#include <cstring>
#include <vector>

#include "bp_fixture.h"
#include "vectorkit/tc_station.h"

namespace kit_test {

constexpr U16 kTideItem = 1, kCurrentItem = 2;
constexpr U32 kMissing = 0xFFFFFFFFu;  // a float the reader takes as no value

// Little-endian record bytes.
struct Record {
    Bytes b;
    Record& word(S16 v) {
        b.push_back((U8)v);
        b.push_back((U8)((U16)v >> 8));
        return *this;
    }
    Record& bits(U32 v) {
        for (int k = 0; k < 4; k++) b.push_back((U8)(v >> (8 * k)));
        return *this;
    }
    Record& f(float v) {
        U32 u;
        std::memcpy(&u, &v, 4);
        return bits(u);
    }
    Record& zeros(int n) {
        b.insert(b.end(), (size_t)n, 0);
        return *this;
    }
};

struct Pair {
    float amplitude, phase;
};

// A harmonic tide record: meridian (minutes), four reference heights, datum, pairs.
inline Bytes tideRecord(S16 meridian, float datum, const std::vector<Pair>& pairs,
                        const std::vector<U32>& heights = {kMissing, kMissing, kMissing, kMissing}) {
    Record r;
    r.word(0).word(meridian).zeros(12);
    for (U32 h : heights) r.bits(h);
    r.f(datum);
    for (const Pair& p : pairs) r.f(p.amplitude).f(p.phase);
    return r.b;
}

// A tide secondary record: six values as float bits (time differences in minutes).
inline Bytes tideSecondary(S16 meridian, const std::vector<U32>& six) {
    Record r;
    r.word(0).word(meridian);
    for (U32 v : six) r.bits(v);
    return r.b;
}

inline U32 bitsOf(float v) {
    U32 u;
    std::memcpy(&u, &v, 4);
    return u;
}

// A current record: meridian, flood and ebb directions (float bits), datum and pairs; a rotary
// record adds axis B's datum and pairs.
inline Bytes currentRecord(S16 meridian, U32 flood, U32 ebb, float datum, const std::vector<Pair>& a,
                           float datumB = 0, const std::vector<Pair>* b = nullptr) {
    Record r;
    r.word(0).word(meridian).zeros(16).bits(flood).zeros(12).bits(ebb).f(datum);
    for (const Pair& p : a) r.f(p.amplitude).f(p.phase);
    if (b) {
        r.f(datumB);
        for (const Pair& p : *b) r.f(p.amplitude).f(p.phase);
    }
    return r.b;
}

// A current secondary record: slack 1, flood, slack 2, ebb time differences (minutes), flood and
// ebb ratios; with directions a 64-byte record.
inline Bytes currentSecondary(S16 meridian, const std::vector<U32>& six, const U32* directions = nullptr) {
    Record r;
    r.word(0).word(meridian);
    for (U32 v : six) r.bits(v);
    if (directions) r.zeros(16).bits(directions[0]).zeros(12).bits(directions[1]);
    return r.b;
}

// Common data 0: the tide data's first year, number of epochs and constituents.
inline std::vector<std::pair<U16, Bytes>> commonData() {
    Bytes common;
    for (U32 v : {2000u, 51u, 133u})
        for (int k = 0; k < 4; k++) common.push_back((U8)(v >> (8 * k)));
    return {{0, common}};
}

// A database whose tide and current tables hold the records given, one site listing both items.
inline PortSpec stationSpec(const std::vector<PortDataRecord>& tides, const std::vector<PortDataRecord>& currents) {
    PortSpec s;
    PortSite site = sSite("Station", tessix_test::vkit::kTideCode);
    site.services = {{kTideItem, tessix_test::vkit::dataRecordOffset(1)},
                     {kCurrentItem, tessix_test::vkit::dataRecordOffset(1)}};
    s.sites = {site};
    s.items = {{1, 1, 0}, {2, 2, 0}};
    s.languages = sLanguages({"Tide", "Current"});
    s.modes = sModes();
    s.itemToTable = {{13, kTideItem}, {14, kCurrentItem}};
    s.common = commonData();
    s.dataTables = {{13, tides}, {14, currents}};
    return s;
}

inline PortDataRecord dataRecord(U16 typeWord, const Bytes& data, U16 refTable = 0, U32 refOffset = 0) {
    PortDataRecord r;
    r.recordWord = typeWord;
    r.blockWord = refTable;
    r.blockValue = refOffset;
    r.data = data;
    return r;
}

class StationTest : public PortsTest {
protected:
    // Loads record n (from 1) of the tide table as the service does: its info, then the loader.
    ERRORCODE loadTide(int n, NOAA_TIDE_GLOBALS* g) {
        return call([&] {
            SINT word = 0, length = 0, refTable = 0;
            UINT32 refOffset = 0;
            const UINT32 offset = tessix_test::vkit::dataRecordOffset(n);
            ERRORCODE s = bp_GetPortServiceDataInfo(&t, kTideItem, offset, &word, &length, &refTable, &refOffset);
            if (s != BP_SUCCESS) return s;
            tc_InitGlobalsStruct(g, 0, &t);
            return tc_NOAATideDataLoad(g, kTideItem, offset, refOffset, length, &word);
        });
    }
    ERRORCODE loadCurrent(int n, NOAA_CURRENT_GLOBALS* g) {
        return call([&] {
            SINT word = 0, length = 0, refTable = 0;
            UINT32 refOffset = 0;
            const UINT32 offset = tessix_test::vkit::dataRecordOffset(n);
            ERRORCODE s =
                bp_GetPortServiceDataInfo(&t, kCurrentItem, offset, &word, &length, &refTable, &refOffset);
            if (s != BP_SUCCESS) return s;
            tc_InitGlobalsStruct(g, 1, &t);
            return tc_NOAACurrentDataLoad(g, kCurrentItem, offset, refTable, refOffset, length, &word);
        });
    }
};

}  // namespace kit_test

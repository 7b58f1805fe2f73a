/*
 * Decodes tide station and tidal stream records into station structs, then turns a station and a
 * date into the engine's parameters. A secondary port is read in two passes through one shared
 * buffer, its own record first and its standard port's second, and a stream station likewise loads
 * its own table before its port. Loading keeps the no-value mark for missing main data, and
 * tc_GetTideParamByDate is where a gap becomes an error. The moon-phase helpers at the end supply
 * the day counts for the mean-level table and the spring-neap ratio.
 */
#include "vectorkit/tc_ba_station.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vectorkit/ch_read.h"

namespace {

constexpr SLONG kBasDay = 86400;
constexpr SLONG kBasLagLimit = 15;  // days: a mean-level lag beyond this reads outside its table

// All bits set is a NaN, so comparing against it with == never matches; test with basBPresent.
DOUBLE basNoValue() {
    DOUBLE d;
    std::memset(&d, 0xFF, sizeof d);
    return d;
}

bool basBPresent(const DOUBLE& v) {
    return !IsNaF(&v);
}

void basFill(DOUBLE* p, int n, DOUBLE v) {
    std::fill(p, p + n, v);
}

// The reader is given the address of a local pointer, so the caller's buffer pointer stays put.
// The caller has to make sure the four bytes lie inside the record.
DOUBLE basFloatAt(const UCHAR* b, SINT at) {
    UCHAR* p = const_cast<UCHAR*>(b) + at;
    return ch_ReadFloatCache(&p);
}

// A float whose no-value mark reads as 0.
DOUBLE basFloatOrZero(const UCHAR* b, SINT at) {
    const DOUBLE v = basFloatAt(b, at);
    return basBPresent(v) ? v : 0.0;
}

SINT16 basWordAt(const UCHAR* b, SINT at) {
    UCHAR* p = const_cast<UCHAR*>(b) + at;
    return ch_ReadWordCache(&p);
}

bool basBStandardMethod(SINT typeWord) {
    const SINT m = typeWord & TC_METHOD_MASK;
    return m == TC_BA_SIMPLE || m == TC_BA_EXTENDED;
}

// The defaults differ on purpose of use: shallow-water and seasonal tables start at 0 and so add
// nothing when absent, while main constants and levels start as missing. Flags must be zeroed here
// because the loaders only set bits in it.
void basClearStation(BA_TIDE_STATION* s) {
    const DOUBLE none = basNoValue();
    s->Flags = 0;
    for (auto& month : s->Phases) basFill(month, 4, none);
    for (auto& month : s->Amplitudes) basFill(month, 4, none);
    for (DOUBLE* t : {s->F4Phase, s->F4Factor, s->F6Phase, s->F6Factor}) basFill(t, 12, 0.0);
    basFill(s->MeanLevelTable, TC_BA_MEAN_LEVELS, none);
    basFill(s->StdSeasonal, 12, 0.0);
    s->MHWS = s->MHWN = s->MLWN = s->MLWS = none;
}

// The secondary part of a record: eight times (minutes, kept in seconds), four height differences
// and the optional seasonal changes.
void basReadSecondary(BA_TIDE_STATION* s, const UC_BUFFER& b) {
    DOUBLE* times[8] = {&s->HWTime1, &s->HWDiff1, &s->HWTime2, &s->HWDiff2,
                        &s->LWTime1, &s->LWDiff1, &s->LWTime2, &s->LWDiff2};
    for (int k = 0; k < 8; k++) {
        // A time difference of -25 minutes is kept as -1500 s; a missing one stays unscaled so it
        // can still be recognised.
        const DOUBLE v = basFloatAt(b.Buff, 16 + 4 * k);
        *times[k] = basBPresent(v) ? v * 60.0 : v;
    }
    DOUBLE* diffs[4] = {&s->DiffMHWS, &s->DiffMHWN, &s->DiffMLWN, &s->DiffMLWS};
    for (int k = 0; k < 4; k++) *diffs[k] = basFloatAt(b.Buff, 48 + 4 * k);
    for (int m = 0; m < 12; m++) {
        const SINT at = TC_BA_SECONDARY_RECORD + 4 * m;
        // The seasonal block may be cut short or absent; months past the end of the record count
        // as 0.
        s->SecSeasonal[m] = at + 4 <= b.Count ? basFloatAt(b.Buff, at) : 0.0;
    }
}

// Item k (1 .. 14) of the extended form: the table its values go to, its places, and whether a
// missing value counts as 0.
struct basItem {
    DOUBLE* first;
    int stride;  // doubles between months
    int places;
    bool zeroIfMissing;
};

// Even items from 2 to 8 are phases and odd ones from 3 to 9 amplitudes, in the order M2, S2, K1,
// O1: item 6 gives column (6 - 2) / 2 = 2, which is K1.
basItem basExtendedItem(BA_TIDE_STATION* s, int k) {
    // These tables are laid out month by month with the constituents side by side, so consecutive
    // months of one constituent lie a whole row apart.
    const int pairStride = (int)(sizeof s->Phases[0] / sizeof(DOUBLE));
    switch (k) {
        case 1: return {s->MeanLevelTable, 1, TC_BA_MEAN_LEVELS, false};
        case 2: case 4: case 6: case 8: return {&s->Phases[0][(k - 2) / 2], pairStride, 12, false};
        case 3: case 5: case 7: case 9: return {&s->Amplitudes[0][(k - 3) / 2], pairStride, 12, false};
        case 10: return {s->F4Phase, 1, 12, true};
        case 11: return {s->F4Factor, 1, 12, true};
        case 12: return {s->F6Phase, 1, 12, true};
        case 13: return {s->F6Factor, 1, 12, true};
        default: return {s->StdSeasonal, 1, 12, false};
    }
}

// The value of month m (1 .. 12) of a table whose monthly bit is given, else its constant.
bool basBMonthValue(const BA_TIDE_STATION* s, int bit, const DOUBLE* first, int stride, int month, DOUBLE* out) {
    *out = (s->Flags & (1u << bit)) ? first[stride * (month - 1)] : first[0];
    return basBPresent(*out) && std::isfinite(*out);
}

// amplitude x 1000 truncated into 16 bits, and the phase as a fraction of a turn when the amplitude
// is not 0.
bool basBConstant(const BA_TIDE_STATION* s, int phaseBit, const DOUBLE* phase, const DOUBLE* amplitude, int stride,
               int month, BA_CONSTANT* out) {
    DOUBLE a, p;
    // The amplitude's monthly bit directly follows that of its phase, as the items do in the
    // extended record.
    if (!basBMonthValue(s, phaseBit + 1, amplitude, stride, month, &a)) return false;
    const DOUBLE mm = a * 1000.0;
    // Written as a negated range so that a NaN fails too. The lower bound is -1 because truncation
    // brings anything above it to 0.
    if (!(mm > -1.0 && mm < 65536.0)) return false;
    out->Amplitude = (UINT16)mm;
    out->Phase = 0;
    // Without amplitude the phase has no effect, so a missing phase is accepted here.
    if (out->Amplitude == 0) return true;
    if (!basBMonthValue(s, phaseBit, phase, stride, month, &p) || !tc_FitsFixed(p / 360.0)) return false;
    out->Phase = tc_ToFixed(p / 360.0);
    return true;
}

bool basBMillimetres16(DOUBLE metres, SINT16* out) {
    const DOUBLE mm = metres * 1000.0;
    // The open bounds allow for truncation towards zero: 32767.9 still becomes 32767, while 32768
    // would not fit.
    if (!(mm > -32769.0 && mm < 32768.0)) return false;
    *out = (SINT16)mm;
    return true;
}

}  // namespace

// Walks up to fourteen items, each a count byte followed by that many four-byte floats; twelve
// values take 49 bytes. A record that ends early leaves the remaining items at the defaults set by
// basClearStation, which therefore has to run first.
ERRORCODE tc_BAExtraTideDataLoad(BA_TIDE_STATION* s, const UCHAR* buffer, SINT size) {
    SINT at = TC_BA_STANDARD_HEAD;
    for (int k = 1; k <= 14; k++) {
        if (at >= size) break;
        const int count = buffer[at++];
        const basItem item = basExtendedItem(s, k);
        // The count comes from the record, so it is limited twice: by the bytes left in the buffer
        // and then by the room in the destination table.
        const int present = std::min(count, (int)(size - at) / 4);
        const int kept = std::min(present, item.places);
        for (int m = 0; m < kept; m++) {
            DOUBLE v = basFloatAt(buffer, at + 4 * m);
            if (item.zeroIfMissing && !basBPresent(v)) v = 0.0;
            item.first[item.stride * m] = v;
        }
        // A single value is a constant for the whole year; two or more make the item a table. Bit
        // k - 1 is the one basBMonthValue tests later.
        if (count >= 2) s->Flags |= (UINT16)(1u << (k - 1));
        // Moves on by the stated count, including values that were not kept, so the next count
        // byte is found.
        at += 4 * count;
    }
    return TC_SUCCESS;
}

// Loads a standard port directly, or a secondary port followed by the standard port it refers to.
// For a secondary port *typeWord comes in as its own word and leaves as that of the standard port,
// which then decides record form and units.
ERRORCODE tc_BATideDataLoad(BA_TIDE_STATION* s, SINT item, UINT32 offset, UINT32 refOffset, SINT size,
                            SINT* typeWord) {
    BPTABLE* t = s->BPTable;
    UC_BUFFER& b = t->HarmonicInfoTable.UC_Buffer;
    basClearStation(s);
    ERRORCODE st;
    const bool secondary = refOffset != 0;
    if (secondary) {
        s->DiffFlags = *typeWord;
        st = tc_ReadStationRecord(t, item, offset, 0, BP_UC_BUFFER_BYTES, TC_BA_SECONDARY_RECORD, &b);
        if (st != TC_SUCCESS) return st;
        // The secondary record has to be decoded completely here, since the standard port's record
        // is read into the same buffer below.
        basReadSecondary(s, b);
        SINT refTable = 0;
        UINT32 refRef = 0;
        st = bp_GetPortServiceDataInfo(t, item, refOffset, typeWord, &size, &refTable, &refRef);
        if (st != BP_SUCCESS) return st;
        // The reference has to use one of the two standard methods itself; its own reference,
        // returned in refRef, is not followed.
        if (!basBStandardMethod(*typeWord)) return TC_BAD_REFERENCE;
        s->RefServiceType = *typeWord;
        offset = refOffset;
    } else if (!basBStandardMethod(*typeWord)) {
        return TC_BAD_REFERENCE;
    }
    const bool extended = (*typeWord & TC_METHOD_MASK) == TC_BA_EXTENDED;
    st = tc_ReadStationRecord(t, item, offset, 0, BP_UC_BUFFER_BYTES,
                              extended ? TC_BA_STANDARD_HEAD : TC_BA_SIMPLE_RECORD, &b);
    if (st != TC_SUCCESS) return st;
    // Stored in minutes and kept in seconds: -300 becomes -18000.
    s->TimeMeridian = basWordAt(b.Buff, 2) * 60;
    // Feet are turned into metres, so a level of 10 becomes 3.048.
    const DOUBLE unit = (*typeWord & TC_UNIT_MASK) == TC_UNIT_FEET ? 0.3048 : 1.0;
    DOUBLE* levels[4] = {&s->MHWS, &s->MHWN, &s->MLWN, &s->MLWS};
    for (int k = 0; k < 4; k++) {
        const DOUBLE v = basFloatAt(b.Buff, 16 + 4 * k);
        *levels[k] = basBPresent(v) ? v * unit : v;
    }
    // The differences were read before the standard port's unit was known, so their conversion
    // waits until now.
    if (secondary && unit != 1.0)
        for (DOUBLE* d : {&s->DiffMHWS, &s->DiffMHWN, &s->DiffMLWN, &s->DiffMLWS})
            if (basBPresent(*d)) *d *= unit;
    if (extended) return tc_BAExtraTideDataLoad(s, b.Buff, b.Count);
    // The simple form holds one value per constant, with phase and amplitude alternating from byte
    // 36. It goes into the first month's row, and with the monthly bits clear that row answers for
    // every month.
    s->MeanLevelConst = basFloatAt(b.Buff, 32);
    for (int c = 0; c < 4; c++) {
        s->Phases[0][c] = basFloatAt(b.Buff, 36 + 8 * c);
        s->Amplitudes[0][c] = basFloatAt(b.Buff, 40 + 8 * c);
    }
    s->F4Phase[0] = basFloatOrZero(b.Buff, 68);
    s->F4Factor[0] = basFloatOrZero(b.Buff, 72);
    s->F6Phase[0] = basFloatOrZero(b.Buff, 76);
    s->F6Factor[0] = basFloatOrZero(b.Buff, 80);
    if (b.Count > TC_BA_SIMPLE_SEASONAL) {
        for (int m = 0; m < 12; m++) {
            const SINT at = TC_BA_SIMPLE_RECORD + 4 * m;
            s->StdSeasonal[m] = at + 4 <= b.Count ? basFloatAt(b.Buff, at) : 0.0;
        }
        // Without this bit January's change would be used all year.
        s->Flags |= TC_BA_MONTHLY_SEASONAL;
    }
    return TC_SUCCESS;
}

// Reads the stream table first and then its standard port into tide. Both go through the same
// table buffer, so the hours must be decoded before the second load starts.
ERRORCODE tc_BACurrentDataLoad(BA_TIDE_STATION* tide, BA_CURRENT_STATION* c, SINT item, UINT32 offset,
                               SINT refTableId, UINT32 refOffset, SINT, SINT*) {
    BPTABLE* t = c->BPTable;
    ERRORCODE s = tc_GetGlobalCommonConstituents(t);
    if (s != TC_SUCCESS) return s;
    UC_BUFFER& b = t->HarmonicInfoTable.UC_Buffer;
    s = tc_ReadStationRecord(t, item, offset, 0, TC_BA_STREAM_RECORD, TC_BA_STREAM_RECORD, &b);
    if (s != TC_SUCCESS) return s;
    c->TimeMeridian = basWordAt(b.Buff, 2) * 60;
    c->StationFlags = b.Buff[8];
    for (int h = 0; h < 13; h++) {
        // An entry takes 13 bytes: direction 2, spring rate 4, a word 2, neap rate 4 and a closing
        // byte. The last entry starts at 165 and has no closing byte, hence the 0 below.
        const SINT at = 9 + 13 * h;
        BA_STREAM_HOUR& e = c->Hours[h];
        e.Direction = basWordAt(b.Buff, at);
        e.SpringRate = basFloatAt(b.Buff, at + 2);
        e.Unused = basWordAt(b.Buff, at + 6);
        e.NeapRate = basFloatAt(b.Buff, at + 8);
        e.Trailing = h < 12 ? b.Buff[at + 12] : 0;
        // One bad hour rejects the whole station; there is no partly filled stream table on
        // success.
        if (e.Direction < 0 || !basBPresent(e.SpringRate) || !basBPresent(e.NeapRate)) return TC_VALUE_MISSING;
    }
    // A stream table hangs on its standard port's high waters: without one there is nothing to
    // predict from.
    if (refOffset == 0) return TC_BAD_REFERENCE;
    SINT refItem = 0, word = 0, length = 0, refTable = 0;
    UINT32 refRef = 0;
    s = bp_GetItemId(t, refTableId, &refItem);
    if (s != BP_SUCCESS) return s;
    s = bp_GetPortServiceDataInfo(t, refItem, refOffset, &word, &length, &refTable, &refRef);
    if (s != BP_SUCCESS) return s;
    if (!basBStandardMethod(word)) return TC_BAD_REFERENCE;
    // The loader finds its buffer through this pointer, so it has to be set before the call. The
    // reference offset passed is 0 because the port is loaded as a standard one.
    tide->BPTable = t;
    return tc_BATideDataLoad(tide, refItem, refOffset, 0, length, &word);
}

// Fills p for one date, choosing monthly values or constants by the station's flags. The station
// keeps the pointer, even after a failure, so p must live as long as the station uses it; its
// contents count only on TC_SUCCESS.
ERRORCODE tc_GetTideParamByDate(BA_TIDE_STATION* s, UT_DATE date, UT_TIME time, BA_TIDE_PARAMS* p) {
    s->Params = p;
    *p = BA_TIDE_PARAMS();
    p->ZoneOffset = s->TimeMeridian;
    // Local time minus standard time, subtracted in 64 bits: a local offset of 7200 with a
    // meridian of 3600 gives 3600.
    p->ZoneShift = (SLONG)((S64)s->BPTable->HarmonicInfoTable.LocalTimeOffset - s->TimeMeridian);
    S32 month = 0;
    if (ut_dateisvalid(date) != 0 || ut_getmonth(date, &month) != UT_OK || month < 1 || month > 12)
        return TC_BAD_TIME;
    DOUBLE level;
    if (s->Flags & TC_BA_MONTHLY_MEAN_LEVEL) {
        // This table is indexed by days from spring tide rather than by month, so it needs the
        // moon's phases and not basBMonthValue.
        const ERRORCODE st = tc_BA_Mean_Level(s->TimeMeridian, date, time, s->MeanLevelTable, &level);
        if (st != TC_SUCCESS) return st;
    } else {
        level = s->MeanLevelConst;
        if (!basBPresent(level)) return TC_VALUE_MISSING;
    }
    if (!basBMillimetres16(level, &p->MeanLevel)) return TC_VALUE_MISSING;
    const int stride = (int)(sizeof s->Phases[0] / sizeof(DOUBLE));
    for (int c = 0; c < 4; c++) {
        BA_CONSTANT* out[4] = {&p->M2, &p->S2, &p->K1, &p->O1};
        // The bit numbers follow the extended items less one: K1, with c = 2, uses bit 5 for its
        // phase and bit 6 for its amplitude.
        if (!basBConstant(s, 1 + 2 * c, &s->Phases[0][c], &s->Amplitudes[0][c], stride, month, out[c]))
            return TC_VALUE_MISSING;
    }
    if (!basBConstant(s, 9, s->F4Phase, s->F4Factor, 1, month, &p->F4) ||
        !basBConstant(s, 11, s->F6Phase, s->F6Factor, 1, month, &p->F6))
        return TC_VALUE_MISSING;
    DOUBLE seasonal;
    if (!basBMonthValue(s, 13, s->StdSeasonal, 1, month, &seasonal) || !basBMillimetres16(seasonal, &p->SeasonalLevel))
        return TC_VALUE_MISSING;
    // The engine's fixed-point sums rely on this bound, so values that decode well one by one are
    // still refused when together they could exceed it.
    if (!ba_tide_params_in_domain(p)) return TC_VALUE_MISSING;
    return TC_SUCCESS;
}

// ---- days and moon age

ERRORCODE ddays(SLONG offset, UT_DATE date1, UT_TIME time1, UT_DATE date2, UT_TIME time2, SLONG* days) {
    // The difference is date1 minus date2, rounded up: 25 hours give 2 days and -25 hours give -1.
    UT_TIME_T a, b;
    if (ut_date2time(offset, date1, time1, &a) != UT_OK || ut_date2time(offset, date2, time2, &b) != UT_OK)
        return TC_BAD_TIME;
    *days = (SLONG)std::ceil(((DOUBLE)a - (DOUBLE)b) * (1.0 / 86400.0));
    return TC_SUCCESS;
}

ERRORCODE subtract_days(SLONG offset, UT_DATE* date, UT_TIME* time, SLONG n) {
    UT_TIME_T t;
    if (ut_date2time(offset, *date, *time, &t) != UT_OK) return TC_BAD_TIME;
    // The product needs 64 bits, as 30000 days are already 2592000000 seconds. A negative n moves
    // forward, and date and time are written only when the result is valid.
    const S64 moved = (S64)t - (S64)n * kBasDay;
    if (moved < 0 || moved > 2147483647) return TC_BAD_TIME;
    UT_DATE d;
    UT_TIME tm;
    if (ut_time2date(offset, &d, &tm, (UT_TIME_T)moved) != UT_OK) return TC_BAD_TIME;
    *date = d;
    *time = tm;
    return TC_SUCCESS;
}

namespace {

// Whole days, rounded up, from instant b to instant a.
SLONG basDaysBetween(S64 a, S64 b) {
    // Rounding up makes a part day count whole, but a negative part day count as 0: a phase at
    // 14:00 is 0 days before its own date's 00:00, and 1 day before the next.
    return (SLONG)std::ceil(((DOUBLE)a - (DOUBLE)b) * (1.0 / 86400.0));
}

// The previous and next moon phases around the date and time: instants and types. Days are
// counted from the date itself (00:00), so the day of a phase counts 0 days since it.
ERRORCODE basEPhases(SLONG offset, UT_DATE date, UT_TIME time, S64* day, SLONG* previous, SINT* previousType,
                     SLONG* next, SINT* nextType) {
    UT_TIME_T t, d;
    if (ut_date2time(offset, date, time, &t) != UT_OK || ut_date2time(offset, date, 0, &d) != UT_OK)
        return TC_BAD_TIME;
    *day = d;
    // The phases are searched from the full time, not from midnight, so on the day of a phase the
    // answer changes once its moment has passed.
    ERRORCODE s = TC_previous_moon_phase(t, previous, previousType);
    if (s == TC_SUCCESS) s = TC_next_moon_phase(t, next, nextType);
    return s;
}

}  // namespace

// The table holds a lag in days, then the level far from springs, then the levels for 0 to 7 days
// from springs. The result is the entry for the distance to the nearer lagged spring.
ERRORCODE tc_BA_Mean_Level(SLONG offset, UT_DATE date, UT_TIME time, const DOUBLE table[TC_BA_MEAN_LEVELS],
                           DOUBLE* level) {
    S64 t;
    SLONG previous, next;
    SINT previousType, nextType;
    ERRORCODE s = basEPhases(offset, date, time, &t, &previous, &previousType, &next, &nextType);
    if (s != TC_SUCCESS) return s;
    // Springs are the new and full moons: step over a quarter.
    if (previousType == 1 || previousType == 3) s = TC_previous_moon_phase(previous, &previous, &previousType);
    if (s == TC_SUCCESS && (nextType == 1 || nextType == 3)) s = TC_next_moon_phase(next, &next, &nextType);
    if (s != TC_SUCCESS) return s;
    // The lag is checked before the cast, which also turns away a missing one; a value such as
    // 15.9 passes and truncates to 15.
    if (!basBPresent(table[0]) || !(std::fabs(table[0]) < kBasLagLimit + 1)) return TC_VALUE_MISSING;
    const SLONG lag = (SLONG)table[0];
    const SLONG a = basDaysBetween(t, previous) - lag, b = basDaysBetween(next, t) + lag;
    // With a lag of 2, five days after one spring and ten before the next, a is 3 and b is 12, so
    // k is 3 and table[5] is taken. A negative lag can push b below 0, and the clamp keeps the
    // index inside the table.
    const SLONG k = std::max<SLONG>(0, std::min<SLONG>(std::labs(a), b));
    *level = k < 8 ? table[k + 2] : table[1];
    return basBPresent(*level) ? TC_SUCCESS : TC_VALUE_MISSING;
}

// The ratio is the share of the interval between neighbouring phases, quarters included, that is
// still to come: 2 days after one and 5 before the next gives 5/7. It is 1 on the day of the
// earlier phase and falls towards the next, whose type is returned.
ERRORCODE tc_DaySpringNeapRatio(const BA_CURRENT_STATION* c, UT_DATE date, UT_TIME time, SINT* phaseType,
                                DOUBLE* ratio) {
    S64 t;
    SLONG previous, next;
    SINT previousType, nextType;
    const ERRORCODE s = basEPhases(c->TimeMeridian, date, time, &t, &previous, &previousType, &next, &nextType);
    if (s != TC_SUCCESS) return s;
    const SLONG a = basDaysBetween(t, previous), b = basDaysBetween(next, t);
    *phaseType = nextType;
    *ratio = a + b != 0 ? (DOUBLE)b / (DOUBLE)(a + b) : 1.0;
    return TC_SUCCESS;
}

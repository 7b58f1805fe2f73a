/*
 * Answers requests for the tides and currents of a port as a single value, a series or a day's
 * events. The functions taking a name look up the port code and pass on to those taking a code,
 * which check the date, find the station's record and let its type word choose between the
 * harmonic and the BA method. svcTide and svcCurrent load the station into one shared work area
 * and then run the callback for that method, so a request has to finish before the next begins.
 * Directions of currents are corrected for magnetic variation last.
 */
#include "vectorkit/tc_service.h"

#include <cmath>

#include "vectorkit/ch_read.h"
#include "vectorkit/gp2chart.h"

namespace {

enum class Method { Harmonic, BaSecondary, BaStandard, None };

// The low bits of the type word outside the mask do not matter here; the current functions read
// the kind of station from them separately. An unlisted method becomes None, which the callers
// answer with TC_NO_METHOD.
Method svcMethod(SINT word) {
    switch (word & TC_METHOD_MASK) {
        case 0x00:
        case 0x40: return Method::Harmonic;
        case TC_BA_SECONDARY: return Method::BaSecondary;
        case TC_BA_SIMPLE:
        case TC_BA_EXTENDED: return Method::BaStandard;
        default: return Method::None;
    }
}

// A station's data record: its item, offset, type word, length and reference.
struct SvcStation {
    SINT item = 0;
    UINT32 offset = 0;
    SINT word = 0, length = 0, refTable = 0;
    UINT32 refOffset = 0;
};

// Steps from the table's item for tides or currents to the port's record and then to its
// description. An offset of 0 means the port has no such data, and the caller picks the error code
// for that.
ERRORCODE svcFind(BPTABLE* t, SINT code, bool current, ERRORCODE noData, SvcStation* s) {
    ERRORCODE st = bp_GetItemId(t, current ? BP_TAB_CURRENT_STATIONS : BP_TAB_TIDE_STATIONS, &s->item);
    if (st != BP_SUCCESS) return st;
    // The filter is state held in the table, so it is set anew before each lookup and stays set
    // afterwards.
    bp_SetFilterQualifier(t, current ? CURRENT_STATION : TIDE_STATION);
    st = bp_CheckPortDataService(t, code, s->item, &s->offset);
    if (st != BP_SUCCESS) return st;
    if (s->offset == 0) return noData;
    return bp_GetPortServiceDataInfo(t, s->item, s->offset, &s->word, &s->length, &s->refTable, &s->refOffset);
}

// The date and time of a request and its station's record.
ERRORCODE svcRequest(BPTABLE* t, SINT code, const UT_DATETIME* dt, UT_DATE* date, UT_TIME* time, bool current,
                     ERRORCODE noData, SvcStation* s) {
    const ERRORCODE st = tc_SplitDateTime(dt, date, time, nullptr, nullptr);
    // The result of svcFind is a BP code on success, while the callers compare it with TC_SUCCESS,
    // so the two success codes have to share one value.
    return st != TC_SUCCESS ? st : svcFind(t, code, current, noData, s);
}

// Works out the number of entries with 20 units of step to the hour: 24 hours at step 10 make 48
// entries. A step longer than the whole span gives 0 entries and still passes.
bool svcSeries(SINT hours, UINT step, size_t capacity, size_t* n) {
    // Only the low 16 bits of step count, and the zero test comes after the mask, so 0x10000 is
    // refused instead of dividing by zero. The mask changes a local copy, so callers that go on to
    // use step mask it again.
    step &= 0xFFFF;
    if (hours < 1 || step == 0) return false;
    *n = (size_t)((S64)hours * 20 / step);
    return *n <= capacity;
}

// The table's work areas for either kind of station: large, and one caller at a time.
struct SvcWork {
    NOAA_TIDE_GLOBALS tide;
    NOAA_CURRENT_GLOBALS current;
    BA_TIDE_STATION ba;
    BA_CURRENT_STATION stream;
    BA_TIDE_PARAMS params;
};

// One static instance serves every request, and each load overwrites what the last one left.
// Pointers into it must not be kept once a request has returned.
SvcWork& svcWork() {
    static SvcWork w;
    return w;
}

// Loads a tide station and runs the harmonic or BA form of a request.
template <typename Harmonic, typename Ba>
ERRORCODE svcTide(BPTABLE* t, const SvcStation& s, Harmonic harmonic, Ba ba) {
    SvcWork& w = svcWork();
    // The loader gets the address of a copy, so the record in s stays as it was read.
    SINT word = s.word;
    // A record without a reference offset stands on its own and counts as a primary station.
    const SINT primary = s.refOffset == 0 ? 1 : 0;
    switch (svcMethod(s.word)) {
        case Method::Harmonic: {
            tc_InitGlobalsStruct(&w.tide, 0, t);
            const ERRORCODE st = tc_NOAATideDataLoad(&w.tide, s.item, s.offset, s.refOffset, s.length, &word);
            return st != TC_SUCCESS ? st : harmonic(&w.tide, primary);
        }
        case Method::BaSecondary:
        case Method::BaStandard: {
            // The BA station is reset before loading so that nothing from an earlier request
            // remains. The params are not reset; callbacks that need them fill them first.
            w.ba = BA_TIDE_STATION();
            w.ba.BPTable = t;
            const ERRORCODE st = tc_BATideDataLoad(&w.ba, s.item, s.offset, s.refOffset, s.length, &word);
            return st != TC_SUCCESS ? st : ba(&w.ba, &w.params, primary);
        }
        default: return TC_NO_METHOD;
    }
}

// Differs from svcTide in two ways: a BA current needs both a tide station and a stream loaded,
// and BaStandard stations get TC_NO_METHOD because that method has no case here.
template <typename Harmonic, typename Ba>
ERRORCODE svcCurrent(BPTABLE* t, const SvcStation& s, Harmonic harmonic, Ba ba) {
    SvcWork& w = svcWork();
    SINT word = s.word;
    switch (svcMethod(s.word)) {
        case Method::Harmonic: {
            tc_InitGlobalsStruct(&w.current, 1, t);
            const ERRORCODE st =
                tc_NOAACurrentDataLoad(&w.current, s.item, s.offset, s.refTable, s.refOffset, s.length, &word);
            return st != TC_SUCCESS ? st : harmonic(&w.current);
        }
        case Method::BaSecondary: {
            w.ba = BA_TIDE_STATION();
            w.stream = BA_CURRENT_STATION();
            w.ba.BPTable = w.stream.BPTable = t;
            const ERRORCODE st =
                tc_BACurrentDataLoad(&w.ba, &w.stream, s.item, s.offset, s.refTable, s.refOffset, s.length, &word);
            return st != TC_SUCCESS ? st : ba(&w.ba, &w.stream);
        }
        default: return TC_NO_METHOD;
    }
}

// Whether a current request delivered values: BA streams answer a table whose spring rates are all
// equal, or whose hours make no proper cycle, with values all the same.
bool svcDelivered(ERRORCODE s) {
    return s == TC_SUCCESS || s == TC_EQUAL_SPRINGS || s == TC_BAD_CYCLE;
}

// Entries marked NOCURR are passed over. The series and daily requests ask for magnitudes, which
// drops the sign of Intensity; the single request keeps it.
void svcCorrect(const BPTABLE* t, CURRENT* c, size_t n, bool magnitude) {
    for (size_t k = 0; k < n; k++) {
        if (c[k].Type == NOCURR) continue;
        if (magnitude) c[k].Intensity = std::fabs(c[k].Intensity);
        c[k].Direction = tc_MagneticVariation(t, c[k].Direction);
    }
}

// The first station of a kind whose name matches.
ERRORCODE svcByName(BPTABLE* t, const char* name, bool current, SINT* code) {
    bp_SetFilterQualifier(t, current ? CURRENT_STATION : TIDE_STATION);
    UINT32 range[2] = {0, 0};
    BUFFER codes;
    codes.Count = 0;
    const ERRORCODE s = bp_GetPortCodesByName(t, (UCHAR*)const_cast<char*>(name), 1, range, 1, &codes, 4);
    if (s != BP_SUCCESS) return s;
    // Count was set to 0 beforehand, so a lookup that succeeds without adding a code is reported
    // as a name not found.
    if (codes.Count < 1) return BP_NAME_NOT_FOUND;
    *code = codes.Buff[0];
    return TC_SUCCESS;
}

// Computes a single rotary value by asking the array functions for one entry with step 0. The
// results pass through the table's own harmonic buffers.
ERRORCODE svcRotary(NOAA_CURRENT_GLOBALS* g, bool secondary, UT_DATE date, UT_TIME time, CURRENT* out) {
    UT_TIME_T u;
    if (ut_date2time(g->StationZoneOffset, date, time, &u) != UT_OK) return TC_BAD_TIME;
    const S64 local = (S64)u + g->StationZoneOffset;
    HARMONIC_MEMORY& m = g->BPTable->HarmonicInfoTable.MHC;
    // The converted time itself is not used. The call serves as a range check before local is
    // narrowed to SLONG below.
    ULONG e;
    if (!TC_engine_time(local, secondary ? g->Secondary.ZoneShift : g->AxisA.Harmonics.ZoneShift, &e))
        return TC_BAD_TIME;
    if (secondary)
        TC_compute_secondary_rotary_array(&g->Secondary, (SLONG)local, 0, 1, out, m.Buffer.El.CurrentData,
                                          m.Buffer.El.Enum, m.Buffer.El.Fixed);
    else
        TC_compute_primary_rotary_array(&g->Rotary, (SLONG)local, 0, 1, out, m.Buffer.El.CurrentData,
                                        m.Buffer.El.Fixed);
    // The rotary functions give arc-minutes, while the correction that follows works in degrees:
    // 5400 becomes 90.
    out->Direction /= 60.0;
    // The time of day asked for replaces whatever time the array function stored.
    out->Time = (UT_TIMEOFS)time;
    return TC_SUCCESS;
}

}  // namespace

ERRORCODE tc_SetLocalTimeOffset(BPTABLE* t, UT_TIMEOFS offset) {
    t->HarmonicInfoTable.LocalTimeOffset = ut_timeofstosecs(offset);
    return TC_SUCCESS;
}

ERRORCODE tc_SetMagneticVariation(BPTABLE* t, FLOAT variation) {
    t->HarmonicInfoTable.MagneticVariation = variation;
    return TC_SUCCESS;
}

// Adds the variation and brings the sum back into 0 to 360: 350 + 15 gives 5, and 10 - 15 gives
// 355.
FLOAT tc_MagneticVariation(const BPTABLE* t, FLOAT direction) {
    const FLOAT v = t->HarmonicInfoTable.MagneticVariation;
    // Written as a negated comparison so that a direction that is not a number is returned
    // unchanged, along with zero and negative ones.
    if (!(direction > 0) || v == 0) return direction;
    const FLOAT sum = direction + v;
    return sum - 360.0 * std::floor(sum / 360.0);
}

// Zero counts as positive, so the result is 1 or -1 and not 0.
SINT tc_sign(FLOAT x) {
    return x < 0 ? -1 : 1;
}

// With dt null, date is an input that the caller has already filled, and time is not touched.
// Otherwise both are written from dt before the checks.
ERRORCODE tc_SplitDateTime(const UT_DATETIME* dt, UT_DATE* date, UT_TIME* time, SINT* month, SINT* day) {
    if (dt && (ut_getdate(*dt, date) != UT_OK || ut_gettime(*dt, time) != UT_OK)) return TC_BAD_TIME;
    UT_TIME_T t;
    // The start of the day is compared, not the time asked for, so the limit TC_FIRST_DAY applies
    // to whole dates.
    if (ut_date2time(0, *date, 0, &t) != UT_OK) return TC_BAD_TIME;
    if (t < TC_FIRST_DAY) return TC_TOO_EARLY;
    // Month and day are filled in when the caller passes both pointers; a single one is ignored.
    if (month && day) {
        S32 m = 0, d = 0;
        ut_getmonth(*date, &m);
        ut_getday(*date, &d);
        *month = m;
        *day = d;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_GetTimeMeridian(BPTABLE* t, SINT code, SINT current, SLONG* meridian) {
    bp_SetFilterQualifier(t, GENERIC_SITE);
    SvcStation s;
    ERRORCODE st = bp_GetItemId(t, current ? BP_TAB_CURRENT_STATIONS : BP_TAB_TIDE_STATIONS, &s.item);
    if (st != BP_SUCCESS) return st;
    st = bp_CheckPortDataService(t, code, s.item, &s.offset);
    // BP_FILTERED is accepted because the meridian is wanted for any station that has a record.
    // The offset test below then decides whether there is one.
    if (st != BP_SUCCESS && st != BP_FILTERED) return st;
    if (s.offset == 0) return TC_VALUE_MISSING;
    st = bp_GetPortServiceDataInfo(t, s.item, s.offset, &s.word, &s.length, &s.refTable, &s.refOffset);
    if (st != BP_SUCCESS) return st;
    UC_BUFFER& b = t->HarmonicInfoTable.UC_Buffer;
    st = tc_ReadStationRecord(t, s.item, s.offset, 0, 4, 4, &b);
    if (st != TC_SUCCESS) return st;
    UCHAR* p = b.Buff + 2;
    // The station's own meridian, in seconds like every other offset of the service.
    *meridian = (SLONG)ch_ReadWordCache(&p) * 60;
    return TC_SUCCESS;
}

ERRORCODE tc_GetTideByPortCode(BPTABLE* t, SINT code, UT_DATETIME dt, TIDE* out) {
    UT_DATE date;
    UT_TIME time;
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, &dt, &date, &time, false, TC_VALUE_MISSING, &s);
    if (st != TC_SUCCESS) return st;
    return svcTide(
        t, s, [&](NOAA_TIDE_GLOBALS* g, SINT primary) { return tc_NOAATide(g, primary, date, time, out); },
        [&](BA_TIDE_STATION* b, BA_TIDE_PARAMS* p, SINT primary) {
            // The BA calculation for a single time works from parameters of the date, so they are
            // fetched first and their error ends the request.
            const ERRORCODE e = tc_GetTideParamByDate(b, date, time, p);
            return e != TC_SUCCESS ? e : tc_BATide(b, primary, date, time, out);
        });
}

ERRORCODE tc_GetTidesByPortCode(BPTABLE* t, SINT code, UT_DATETIME dt, SINT hours, UINT step, TIDE out[],
                                size_t capacity) {
    size_t n;
    // Checked before anything is read, so a series that would not fit in out is refused with the
    // array untouched.
    if (!svcSeries(hours, step, capacity, &n)) return TC_BAD_STEP;
    UT_DATE date;
    UT_TIME time;
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, &dt, &date, &time, false, TC_VALUE_MISSING, &s);
    if (st != TC_SUCCESS) return st;
    step &= 0xFFFF;
    return svcTide(
        t, s,
        [&](NOAA_TIDE_GLOBALS* g, SINT primary) { return tc_NOAATides(g, primary, date, time, hours, step, out); },
        [&](BA_TIDE_STATION* b, BA_TIDE_PARAMS*, SINT primary) {
            return tc_BATides(b, primary, date, time, hours, step, out);
        });
}

ERRORCODE tc_DailyTidesByPortCode(BPTABLE* t, SINT code, UT_DATE date, DAILY_TIDES* out) {
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, nullptr, &date, nullptr, false, TC_VALUE_MISSING, &s);
    if (st != TC_SUCCESS) return st;
    // Entries that the day's calculation leaves unfilled then read as no tide. This happens after
    // the request is checked, so out is unchanged when the date or station fails.
    for (TIDE& e : out->Tide) e.Type = NOTIDE;
    return svcTide(
        t, s, [&](NOAA_TIDE_GLOBALS* g, SINT primary) { return tc_NOAADailyTides(g, primary, date, out); },
        [&](BA_TIDE_STATION* b, BA_TIDE_PARAMS* p, SINT primary) {
            const ERRORCODE e = tc_GetTideParamByDate(b, date, 0, p);
            return e != TC_SUCCESS ? e : tc_BADailyTides(b, primary, date, out);
        });
}

ERRORCODE tc_GetCurrentByPortCode(BPTABLE* t, SINT code, UT_DATETIME dt, CURRENT* out) {
    // Set before any check, so a request that fails early leaves an entry marked as holding no
    // current.
    out->Type = NOCURR;
    UT_DATE date;
    UT_TIME time;
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, &dt, &date, &time, true, TC_VALUE_MISSING, &s);
    if (st != TC_SUCCESS) return st;
    st = svcCurrent(
        t, s,
        [&](NOAA_CURRENT_GLOBALS* g) {
            // The kind comes from the record's own type word. Rotary stations take a separate path
            // here, whereas the series and daily requests pass the word on to their NOAA
            // functions.
            const SINT kind = s.word & TC_KIND_MASK;
            if (kind == 4) return TC_NO_METHOD;
            if (kind == TC_KIND_ROTARY || kind == TC_KIND_ROTARY_FLOOD_MAJOR) return svcRotary(g, s.refOffset != 0, date, time, out);
            return tc_NOAACurrent(g, s.refOffset == 0 ? 1 : 0, date, time, out);
        },
        [&](BA_TIDE_STATION* b, BA_CURRENT_STATION* c) { return tc_BACurrent(b, c, date, time, out); });
    if (svcDelivered(st)) svcCorrect(t, out, 1, false);
    return st;
}

ERRORCODE tc_GetCurrentsByPortCode(BPTABLE* t, SINT code, UT_DATETIME dt, SINT hours, UINT step, CURRENT out[],
                                   size_t capacity) {
    size_t n;
    if (!svcSeries(hours, step, capacity, &n)) return TC_BAD_STEP;
    UT_DATE date;
    UT_TIME time;
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, &dt, &date, &time, true, TC_VALUE_MISSING, &s);
    if (st != TC_SUCCESS) return st;
    step &= 0xFFFF;
    st = svcCurrent(
        t, s,
        [&](NOAA_CURRENT_GLOBALS* g) {
            // This flag is 1 for a secondary station, the reverse of the one tc_NOAACurrent takes
            // in the single request, where 1 means primary. The daily request uses the same sense
            // as this one.
            return tc_NOAACurrents(g, s.refOffset != 0 ? 1 : 0, s.word, date, time, hours, step, out);
        },
        [&](BA_TIDE_STATION* b, BA_CURRENT_STATION* c) { return tc_BACurrents(b, c, date, time, hours, step, out); });
    // All n entries are corrected, including those of a BA stream that answered with one of the
    // two accepted warning codes.
    if (svcDelivered(st)) svcCorrect(t, out, n, true);
    return st;
}

ERRORCODE tc_DailyCurrentsByPortCode(BPTABLE* t, SINT code, UT_DATE date, DAILY_CURRENTS* out) {
    // Marked before the request is checked, unlike the daily tides, so out reads as empty even
    // after an early error. The marks also let svcCorrect skip unused entries among the 11.
    for (CURRENT& e : out->Curr) e.Type = NOCURR;
    SvcStation s;
    ERRORCODE st = svcRequest(t, code, nullptr, &date, nullptr, true, TC_NO_CURRENT_DATA, &s);
    if (st != TC_SUCCESS) return st;
    st = svcCurrent(
        t, s,
        [&](NOAA_CURRENT_GLOBALS* g) {
            return tc_NOAADailyCurrents(g, s.refOffset != 0 ? 1 : 0, s.word, date, out);
        },
        [&](BA_TIDE_STATION* b, BA_CURRENT_STATION* c) { return tc_BADailyCurrents(b, c, date, out); });
    if (svcDelivered(st)) svcCorrect(t, out->Curr, 11, true);
    return st;
}

// Forms the whole body of a function taking a name: it expects parameters called t and name,
// declares code for use inside call, and returns early if the lookup fails. It expands to several
// statements, so it cannot stand under an if without braces.
#define TC_BY_NAME(current, call)                            \
    SINT code = 0;                                           \
    const ERRORCODE found = svcByName(t, name, current, &code); \
    if (found != TC_SUCCESS) return found;                   \
    return call

// If several stations share the name, the first one found is used.
ERRORCODE tc_GetTideByPortName(BPTABLE* t, const char* name, UT_DATETIME dt, TIDE* out) {
    TC_BY_NAME(false, tc_GetTideByPortCode(t, code, dt, out));
}

ERRORCODE tc_GetCurrentByPortName(BPTABLE* t, const char* name, UT_DATETIME dt, CURRENT* out) {
    TC_BY_NAME(true, tc_GetCurrentByPortCode(t, code, dt, out));
}

ERRORCODE tc_GetTidesByPortName(BPTABLE* t, const char* name, UT_DATETIME dt, SINT hours, UINT step, TIDE out[],
                                size_t capacity) {
    TC_BY_NAME(false, tc_GetTidesByPortCode(t, code, dt, hours, step, out, capacity));
}

ERRORCODE tc_GetCurrentsByPortName(BPTABLE* t, const char* name, UT_DATETIME dt, SINT hours, UINT step,
                                   CURRENT out[], size_t capacity) {
    TC_BY_NAME(true, tc_GetCurrentsByPortCode(t, code, dt, hours, step, out, capacity));
}

// The lookup sets the filter for tide stations, so a name known only as a current station is
// looked up under the wrong kind here; the flag has to match the function called.
ERRORCODE tc_DailyTidesByPortName(BPTABLE* t, const char* name, UT_DATE date, DAILY_TIDES* out) {
    TC_BY_NAME(false, tc_DailyTidesByPortCode(t, code, date, out));
}

ERRORCODE tc_DailyCurrentsByPortName(BPTABLE* t, const char* name, UT_DATE date, DAILY_CURRENTS* out) {
    TC_BY_NAME(true, tc_DailyCurrentsByPortCode(t, code, date, out));
}

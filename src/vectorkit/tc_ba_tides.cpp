/*
 * Answers tide requests for one height, a stepped series or a day's extremes: a standard port's
 * straight from the harmonic engine, a secondary port's by converting standard events. Dates and
 * times become 64-bit instants, which reach the engine's 32-bit clock only through a range check.
 * A secondary height takes the standard extremes around the time, converts both with the station's
 * differences and maps the time back onto the standard curve. tc_SetBASecHeight has to run before
 * tc_GetBABigSec, because it completes the shared station's neap levels and marks events that
 * can't be converted.
 */
#include "vectorkit/tc_ba_tides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr S64 kBatDay = 86400;

using batExtreme = TC_BA_EXTREME;

bool batBPresent(const DOUBLE& v) {
    return !IsNaF(&v);
}

SLONG* batBuffer(const BA_TIDE_STATION* s) {
    return s->BPTable->HarmonicInfoTable.MHC.Buffer.Vect.Sint;
}

// Instants are 64-bit so that searches and margins may step past either end of the clock; a sum
// that doesn't fit 32 bits is refused, not wrapped. The meridian added here is what batNext takes
// off again.
bool batBClock(S64 instant, SLONG tm, SLONG* clock) {
    const S64 c = instant + tm;
    if (c < -2147483647 - 1 || c > 2147483647) return false;
    *clock = (SLONG)c;
    return true;
}

ERRORCODE batEInstant(SLONG tm, UT_DATE date, UT_TIME time, S64* out) {
    UT_TIME_T t;
    if (ut_date2time(tm, date, time, &t) != UT_OK) return TC_BAD_TIME;
    *out = t;
    return TC_SUCCESS;
}

// The first extreme after the instant; NOTIDE at a time past it when there is none.
batExtreme batNext(const BA_TIDE_PARAMS* p, SLONG tm, S64 after) {
    SLONG clock;
    ULONG engine;
    // Outside the engine's span there is nothing to find for a search's whole reach.
    if (!batBClock(after, tm, &clock) || !TC_engine_time(clock, p->ZoneShift, &engine))
        return {NOTIDE, after + TC_SEARCH_REACH, 0};
    TIDE e;
    TC_ba_next_primary_tides(p, clock, &e, 1);
    return {e.Type, (S64)e.Time - tm, e.Intensity};
}

// The standard port's height at an instant.
ERRORCODE batEHeight(const BA_TIDE_STATION* s, S64 instant, DOUBLE* h) {
    SLONG clock;
    if (!batBClock(instant, s->TimeMeridian, &clock)) return TC_BAD_TIME;
    TIDE r;
    TC_ba_compute_primary_tide_array(s->Params, clock, 0, 1, &r, batBuffer(s));
    // The engine reports a time it can't serve through the sample's type, so the type is tested
    // before the height is used.
    if (r.Type == NOTIDE) return TC_BAD_TIME;
    *h = r.Intensity;
    return TC_SUCCESS;
}

S32 batSeconds(const TIDE& e) {
    return ut_timeofstosecs(e.Time);
}

// The slot keeps the time relative to d0, so an event before that midnight gets a negative offset.
// The difference is cut to 32 bits: the event must lie near the day.
void batPutEvent(TIDE* slot, const batExtreme& e, S64 d0) {
    slot->Type = (unsigned char)e.type;
    slot->Intensity = e.h;
    slot->Time = ut_secstotimeofs((S32)(e.t - d0));
}

unsigned char batHeightType(DOUBLE h) {
    return h >= 0.0 ? UP_TIDE : DOWN_TIDE;
}

// The day's slots of the extreme search, the window moved by the margin M (seconds).
ERRORCODE batEDailySlots(const BA_TIDE_STATION* s, UT_DATE date, DOUBLE margin, DAILY_TIDES* out, S64* d0) {
    for (TIDE& e : out->Tide) e.Type = NOTIDE;
    S32 day;
    if (ut_dateisvalid(date) != 0 || ut_getday(date, &day) != UT_OK) return TC_BAD_TIME;
    const ERRORCODE st = batEInstant(s->TimeMeridian, date, 0, d0);
    if (st != TC_SUCCESS) return st;
    tc_BADaySlots(*d0, margin, [s](S64 after) { return batNext(s->Params, s->TimeMeridian, after); }, out);
    return TC_SUCCESS;
}

void batDropOtherDays(DAILY_TIDES* out) {
    for (TIDE& e : out->Tide)
        if (e.Type != NOTIDE && (batSeconds(e) < 0 || batSeconds(e) > kBatDay - 1)) e.Type = NOTIDE;
}

// The secondary's converted copies of two standard events.
ERRORCODE batEConverted(BA_TIDE_STATION* s, UT_DATE date, const TIDE& p, const TIDE& n, TIDE* pc, TIDE* nc) {
    *pc = p;
    *nc = n;
    // An event that can't be converted comes back as NOTIDE with success, and the caller has to
    // test for it; only real errors stop here. Heights are checked first, as tc_GetBABigSec
    // refuses an event already marked NOTIDE.
    for (TIDE* c : {pc, nc}) {
        tc_SetBASecHeight(s, c);
        if (c->Type == NOTIDE) continue;
        const ERRORCODE st = tc_GetBABigSec(s, date, c);
        if (st != TC_SUCCESS) return st;
    }
    return TC_SUCCESS;
}

// The secondary height at instant T between the standard events P, N and their conversions.
ERRORCODE batESecondaryHeight(const BA_TIDE_STATION* s, S64 d0, S64 T, const TIDE& P, const TIDE& N, const TIDE& Pc,
                           const TIDE& Nc, DOUBLE* h) {
    const bool pHigh = P.Type == HIGH_TIDE;
    const S64 sHW = batSeconds(pHigh ? Pc : Nc) + d0, sLW = batSeconds(pHigh ? Nc : Pc) + d0;
    const S64 HW = batSeconds(pHigh ? P : N) + d0, LW = batSeconds(pHigh ? N : P) + d0;
    // The converted interval and the standard range are both divisors below.
    if (sHW == sLW || N.Intensity == P.Intensity) return TC_UNSUPPORTED;
    const DOUBLE v = std::fabs((DOUBLE)(HW - LW)) / std::fabs((DOUBLE)(sHW - sLW));
    // This equals HW + v * (T - sHW), the same share of the standard interval. With HW 10000, LW
    // 31600, sHW 11000 and sLW 35000, v is 0.9, and T 23000, halfway between the converted events,
    // gives 20800, halfway between the standard ones.
    const DOUBLE ts = std::trunc(((DOUBLE)T - (DOUBLE)(sHW - HW)) * v + (1.0 - v) * (DOUBLE)HW);
    // The negated comparison also catches a not-a-number, and it keeps the cast to S64 in range.
    if (!(std::fabs(ts) < 4e9)) return TC_BAD_TIME;
    // The standard height there sets the share of the range. For P 5.0, N 1.0 and hs 3.0 the share
    // is 0.5, so Pc 4.0 and Nc 0.8 give 2.4; hs equal to N gives exactly Nc, hs equal to P gives
    // Pc.
    DOUBLE hs;
    const ERRORCODE st = batEHeight(s, (S64)ts, &hs);
    if (st != TC_SUCCESS) return st;
    *h = Nc.Intensity + std::fabs((hs - N.Intensity) / (N.Intensity - P.Intensity)) * (Pc.Intensity - Nc.Intensity);
    return TC_SUCCESS;
}

S32 batMonthOf(UT_DATE d) {
    // Month 0 stands for failure: batBMonth rejects it before it can index the seasonal tables.
    S32 m = 0;
    ut_getmonth(d, &m);
    return m;
}

bool batBMonth(S32 m) {
    return m >= 1 && m <= 12;
}

}  // namespace

// Each slot starts with one extreme and absorbs later ones of the same type until the type changes
// or a lesser one comes six hours or more after the one kept. The slots may hold events of
// neighbouring days; callers drop those after merging or converting.
void tc_BADaySlots(S64 D0, DOUBLE margin, const std::function<TC_BA_EXTREME(S64)>& next, DAILY_TIDES* out) {
    for (TIDE& e : out->Tide) e.Type = NOTIDE;
    auto rounded = [&](S64 after) {
        batExtreme e = next(after);
        e.t = tc_MinuteRounded(e.t);
        return e;
    };
    // Starting two hours early lets an extreme just before midnight be weighed against one of the
    // same type just after it.
    batExtreme e = rounded(D0 - 7200 - (S64)std::fabs(margin));
    bool done = false;
    // The sign of the margin matters at this end. With -3600 the search runs to 01:00 of the next
    // day, since an event at 00:30 there may convert to 23:30 of this day; with +3600 it stops at
    // 23:00.
    for (int k = 0; !done && k < 5 && (DOUBLE)e.t < (DOUBLE)(D0 + kBatDay) - margin; k++) {
        TIDE& slot = out->Tide[k];
        batPutEvent(&slot, e, D0);
        S64 r = e.t, latest = e.t;
        for (;;) {
            const batExtreme n = rounded(latest + 3600);
            // Besides ending the day, this stops a search that finds nothing: NOTIDE results carry
            // ever later times.
            if (n.t > D0 + 2 * kBatDay) {
                done = true;
                break;
            }
            if (slot.Type != NOTIDE && n.type != slot.Type) {
                e = n;
                break;
            }
            latest = n.t;
            // A double high of 3.0 at 10:00 and 3.2 at 12:00 leaves only the second. Had the
            // second been 2.9 it would be passed over, while a 2.9 at 16:30 would open the next
            // slot. A slot holding NOTIDE takes whatever comes next.
            if (slot.Type == NOTIDE || (n.type == LOW_TIDE && n.h < slot.Intensity) ||
                (n.type == HIGH_TIDE && n.h > slot.Intensity)) {
                batPutEvent(&slot, n, D0);
                r = n.t;
            } else if (n.t >= r + 21600) {
                e = n;
                break;
            }
        }
    }
}

// ---- standard ports

ERRORCODE tc_BATide(BA_TIDE_STATION* s, SINT primary, UT_DATE date, UT_TIME time, TIDE* out) {
    S64 T;
    const ERRORCODE st = batEInstant(s->TimeMeridian, date, time, &T);
    if (st != TC_SUCCESS) return st;
    if (!primary) return tc_BASecondaryTide(s, date, time, out);
    DOUBLE h;
    const ERRORCODE hs = batEHeight(s, T, &h);
    if (hs != TC_SUCCESS) return hs;
    out->Intensity = h;
    out->Time = (UT_TIMEOFS)time;
    out->Type = batHeightType(h);
    return TC_SUCCESS;
}

ERRORCODE tc_BATides(BA_TIDE_STATION* s, SINT primary, UT_DATE date, UT_TIME time, SINT hours, UINT step,
                     TIDE* out) {
    step &= 0xFFFF;
    if (step == 0) return TC_BAD_STEP;
    ERRORCODE st = tc_GetTideParamByDate(s, date, time, &s->DateParams);
    if (st != TC_SUCCESS) return st;
    S64 T;
    st = batEInstant(s->TimeMeridian, date, time, &T);
    if (st != TC_SUCCESS) return st;
    if (!primary) return tc_BASecondaryTides(s, date, time, hours, step, out);
    // Step counts units of 180 seconds, 20 to the hour: 24 hours at step 5 give 96 heights, 900
    // seconds apart. Zero or negative hours give no heights, and out stays untouched.
    const S64 n64 = (S64)hours * 20 / step;
    const ULONG n = n64 > 0 ? (ULONG)n64 : 0;
    const ULONG stepSeconds = step * 180;
    SLONG clock, last;
    if (n == 0) return TC_SUCCESS;
    // The last sample is checked along with the first, so that no clock in the series can wrap
    // inside the engine.
    if (!batBClock(T, s->TimeMeridian, &clock) || !batBClock(T + (S64)stepSeconds * (n - 1), s->TimeMeridian, &last))
        return TC_BAD_TIME;
    TC_ba_compute_primary_tide_array(s->Params, clock, stepSeconds, n, out, batBuffer(s));
    if (out[0].Type == NOTIDE) return TC_BAD_TIME;
    for (ULONG k = 0; k < n; k++) {
        // The engine's own times and types are overwritten: callers get offsets from the requested
        // midnight and the sign of the height.
        out[k].Time = ut_addtimeofs((UT_TIMEOFS)time, ut_secstotimeofs((S32)(k * stepSeconds)));
        out[k].Type = batHeightType(out[k].Intensity);
    }
    return TC_SUCCESS;
}

ERRORCODE tc_BADailyTides(BA_TIDE_STATION* s, SINT primary, UT_DATE date, DAILY_TIDES* out) {
    DOUBLE margin = 0;
    // The margin is the difference of greatest size with its sign kept: -600 and 900 give 900.
    // Absent differences don't count.
    if (!primary)
        for (const DOUBLE* d : {&s->HWDiff1, &s->HWDiff2, &s->LWDiff1, &s->LWDiff2})
            if (batBPresent(*d) && std::fabs(*d) > std::fabs(margin)) margin = *d;
    // A difference beyond a day is no secondary port's: the window moves by a day at the most.
    margin = std::max(-(DOUBLE)kBatDay, std::min((DOUBLE)kBatDay, margin));
    S64 d0;
    const ERRORCODE st = batEDailySlots(s, date, margin, out, &d0);
    if (st != TC_SUCCESS) return st;
    if (!primary) return tc_BASecondaryDailyTides(s, date, out);
    batDropOtherDays(out);
    return TC_SUCCESS;
}

ERRORCODE tc_GetHWTides(const BA_TIDE_STATION* s, UT_DATE date, SINT* count, UT_TIME_T* first, UT_TIME_T* second,
                        UT_TIME_T* third) {
    *count = 0;
    *first = *second = *third = 0;
    DAILY_TIDES day;
    S64 d0;
    const ERRORCODE st = batEDailySlots(s, date, 0, &day, &d0);
    if (st != TC_SUCCESS) return st;
    // Other days are dropped only now, after the slots are merged, so the high waters counted
    // below belong to this day. The slots run forward in time, and so do the instants returned.
    batDropOtherDays(&day);
    UT_TIME_T* outs[3] = {first, second, third};
    SINT n = 0;
    for (const TIDE& e : day.Tide)
        if (e.Type == HIGH_TIDE && n < 3) *outs[n++] = (UT_TIME_T)(d0 + batSeconds(e));
    if (n == 0) return TC_VALUE_MISSING;
    *count = n;
    return TC_SUCCESS;
}

// ---- secondary ports

ERRORCODE tc_GetBABigEvents(const BA_TIDE_PARAMS* p, SLONG tm, UT_DATE date, UT_TIME time, TIDE* previous,
                            TIDE* nextOut) {
    S64 T, D0;
    ERRORCODE st = batEInstant(tm, date, time, &T);
    if (st == TC_SUCCESS) st = batEInstant(tm, date, 0, &D0);
    if (st != TC_SUCCESS) return st;
    // Without an extreme in the 12 hours before, look further back rather than leave the previous
    // event unset.
    batExtreme e{};
    // The first extreme after T - 12 hours may already lie at or past T, so the start moves back
    // by half days, to 48 hours at most.
    for (S64 back = 43200;; back += 43200) {
        e = batNext(p, tm, T - back);
        if (e.t < T) break;
        if (back >= 4 * 43200) return TC_VALUE_MISSING;
    }
    batPutEvent(nextOut, e, D0);
    // The walk ends with previous before T and next at or after it. The extra hour keeps the
    // search from finding the same extreme again. At the end of the engine's span next may be
    // NOTIDE, which the conversion leaves unconverted.
    while (e.t < T) {
        *previous = *nextOut;
        e = batNext(p, tm, e.t + 3600);
        batPutEvent(nextOut, e, D0);
    }
    return TC_SUCCESS;
}

ERRORCODE tc_SetBASecHeight(BA_TIDE_STATION* s, TIDE* e) {
    // With only spring differences, the neap end of each pair becomes the opposite spring level,
    // so highs and lows share one line from MLWS to MHWS. Once filled, the neap values are present
    // and this doesn't run again for the station.
    if (batBPresent(s->DiffMHWS) && batBPresent(s->DiffMLWS) && !batBPresent(s->DiffMHWN) && !batBPresent(s->DiffMLWN)) {
        s->DiffMHWN = s->DiffMLWS;
        s->DiffMLWN = s->DiffMHWS;
        s->MHWN = s->MLWS;
        s->MLWN = s->MHWS;
    }
    if (e->Type == HIGH_TIDE && !(batBPresent(s->DiffMHWS) && batBPresent(s->DiffMHWN))) e->Type = NOTIDE;
    if (e->Type == LOW_TIDE && !(batBPresent(s->DiffMLWN) && batBPresent(s->DiffMLWS))) e->Type = NOTIDE;
    return TC_SUCCESS;
}

ERRORCODE tc_GetBASecWaterTime(const BA_TIDE_STATION* s, TIDE* e, UT_TIMEOFS* time, SINT high) {
    const DOUBLE T1 = high ? s->HWTime1 : s->LWTime1, T2 = high ? s->HWTime2 : s->LWTime2;
    const DOUBLE D1 = high ? s->HWDiff1 : s->LWDiff1, D2 = high ? s->HWDiff2 : s->LWDiff2;
    if (!batBPresent(T1) || !batBPresent(T2) || !batBPresent(D1) || !batBPresent(D2)) {
        e->Type = NOTIDE;
        return TC_SUCCESS;
    }
    S64 f = ut_timeofstosecs(*time), adjust = 0;
    // The table covers one day, so the time is folded into it and the whole days are put back at
    // the end. An event at -1800 is looked up as 84600. Exactly 24:00 isn't folded, because the
    // fourth interval below includes its end.
    if (f < 0) {
        f += kBatDay;
        adjust = -kBatDay;
    } else if (*time > 240000) {
        adjust = f / kBatDay * kBatDay;
        f %= kBatDay;
    }
    const DOUBLE x = (DOUBLE)f, half = 43200.0;
    DOUBLE Tl, Tr, Dl, Dr;
    // The two table times repeat every 12 hours, which splits the day into five intervals with
    // alternating differences. With T1 0, T2 21600, D1 600 and D2 1200, an event at 10800 moves by
    // 900 to 11700.
    if (T1 <= x && x < T2)
        Tl = T1, Tr = T2, Dl = D1, Dr = D2;
    else if (T2 <= x && x < T1 + half)
        Tl = T2, Tr = T1 + half, Dl = D2, Dr = D1;
    else if (T1 + half <= x && x < T2 + half)
        Tl = T1 + half, Tr = T2 + half, Dl = D1, Dr = D2;
    else if (T2 + half <= x && x <= 2 * half)
        Tl = T2 + half, Tr = T1 + 2 * half, Dl = D2, Dr = D1;
    else if (0 <= x && x < T1)
        Tl = T2 - half, Tr = T1, Dl = D2, Dr = D1;
    else
        return TC_OUTSIDE_TABLE;
    // Equal table times leave no interval: the first difference applies as it is.
    const DOUBLE moved = Tr != Tl ? Dl + x + (x - Tl) * (Dr - Dl) / (Tr - Tl) : Dl + x;
    const DOUBLE result = std::trunc(moved) + (DOUBLE)adjust;
    if (!(std::fabs(result) < 35999999.0)) return TC_OUTSIDE_TABLE;
    *time = ut_secstotimeofs((S32)result);
    return TC_SUCCESS;
}

ERRORCODE tc_GetBABigSec(const BA_TIDE_STATION* s, UT_DATE date, TIDE* e) {
    if (e->Type == NOTIDE) return TC_VALUE_MISSING;
    const bool high = e->Type == HIGH_TIDE;
    if (e->Type == HIGH_TIDE || e->Type == LOW_TIDE) {
        // This flag selects interpolation by the time of day; without it the first difference
        // applies at any hour. The time has to be converted before the height, because the
        // seasonal month below depends on it.
        if (s->DiffFlags & 8) {
            const ERRORCODE st = tc_GetBASecWaterTime(s, e, &e->Time, high ? 1 : 0);
            if (st != TC_SUCCESS) return st;
        } else {
            const DOUBLE d = high ? s->HWDiff1 : s->LWDiff1;
            const DOUBLE moved = batBPresent(d) ? batSeconds(*e) + std::trunc(d) : 0;
            if (!batBPresent(d) || !(std::fabs(moved) < 35999999.0))
                e->Type = NOTIDE;
            else
                e->Time = ut_secstotimeofs((S32)moved);
        }
        if (e->Type == NOTIDE) return TC_SUCCESS;
    }
    DOUBLE L0, L1, dA, dB;
    if (e->Type == HIGH_TIDE)
        L0 = s->MHWS, L1 = s->MHWN, dA = s->DiffMHWS, dB = s->DiffMHWN;
    else if (e->Type == LOW_TIDE)
        L0 = s->MLWN, L1 = s->MLWS, dA = s->DiffMLWN, dB = s->DiffMLWS;
    else
        return TC_UNSUPPORTED;
    if (!batBPresent(L0) || !batBPresent(L1) || !batBPresent(dA) || !batBPresent(dB)) {
        e->Type = NOTIDE;
        return TC_SUCCESS;
    }
    if (L0 - L1 == 0) return TC_UNSUPPORTED;
    const DOUBLE h = e->Intensity;
    // The difference is interpolated between spring and neap levels, and extrapolated beyond them.
    // For a high of 4.5 with MHWS 5.0, MHWN 4.0 and differences 0.5 and 0.3 the result is 4.9.
    DOUBLE hs = dB + h + (h - L1) * (dA - dB) / (L0 - L1);
    S64 d0;
    ERRORCODE st = batEInstant(s->TimeMeridian, date, 0, &d0);
    if (st != TC_SUCCESS) return st;
    UT_DATE own;
    UT_TIME tod;
    const S64 at = d0 + batSeconds(*e);
    if (at < 0 || at > 2147483647 || ut_time2date(s->TimeMeridian, &own, &tod, (UT_TIME_T)at) != UT_OK)
        return TC_BAD_TIME;
    const S32 m = batMonthOf(date), mo = batMonthOf(own);
    if (!batBMonth(m) || !batBMonth(mo)) return TC_BAD_TIME;
    // The standard port's correction is that of the requested date, the secondary's that of the
    // day the shifted event falls on. A request for 31 January whose event moves to 00:20 on 1
    // February takes off StdSeasonal[0] and adds SecSeasonal[1].
    hs = hs - s->StdSeasonal[m - 1] + s->SecSeasonal[mo - 1];
    e->Intensity = hs;
    return TC_SUCCESS;
}

ERRORCODE tc_BASecondaryTide(BA_TIDE_STATION* s, UT_DATE date, UT_TIME time, TIDE* out) {
    S64 d0, T;
    ERRORCODE st = batEInstant(s->TimeMeridian, date, 0, &d0);
    if (st == TC_SUCCESS) st = batEInstant(s->TimeMeridian, date, time, &T);
    if (st != TC_SUCCESS) return st;
    TIDE P{}, N{}, Pc, Nc;
    st = tc_GetBABigEvents(s->Params, s->TimeMeridian, date, time, &P, &N);
    if (st == TC_SUCCESS) st = batEConverted(s, date, P, N, &Pc, &Nc);
    if (st != TC_SUCCESS) return st;
    if (Pc.Type == NOTIDE || Nc.Type == NOTIDE) return TC_VALUE_MISSING;
    DOUBLE h;
    st = batESecondaryHeight(s, d0, T, P, N, Pc, Nc, &h);
    if (st != TC_SUCCESS) return st;
    out->Intensity = h;
    out->Time = (UT_TIMEOFS)time;
    out->Type = batHeightType(h);
    return TC_SUCCESS;
}

ERRORCODE tc_BASecondaryTides(BA_TIDE_STATION* s, UT_DATE date, UT_TIME time, SINT hours, UINT step, TIDE* out) {
    step &= 0xFFFF;
    if (step == 0) return TC_BAD_STEP;
    const S64 n64 = (S64)hours * 20 / step;
    // An hour at step 7 has room for 2 heights, although a third sample at 2520 seconds would
    // still lie before the end.
    const S64 count = n64 > 0 ? n64 : 0;
    S64 d0, T;
    ERRORCODE st = batEInstant(s->TimeMeridian, date, 0, &d0);
    if (st == TC_SUCCESS) st = batEInstant(s->TimeMeridian, date, time, &T);
    if (st != TC_SUCCESS) return st;
    const S64 E = T + (S64)hours * 3600, S = (S64)step * 180;
    TIDE P{}, N{}, Pc, Nc;
    st = tc_GetBABigEvents(s->Params, s->TimeMeridian, date, time, &P, &N);
    if (st == TC_SUCCESS) st = batEConverted(s, date, P, N, &Pc, &Nc);
    if (st != TC_SUCCESS) return st;
    S64 k = 0;
    // The samples end with the array: hours x 20 / step of them, whatever the step's remainder.
    while (T < E && k < count) {
        if (Pc.Type == NOTIDE || Nc.Type == NOTIDE) return TC_VALUE_MISSING;
        const bool pHigh = P.Type == HIGH_TIDE;
        const S64 sHW = batSeconds(pHigh ? Pc : Nc) + d0, sLW = batSeconds(pHigh ? Nc : Pc) + d0;
        const S64 HW = batSeconds(pHigh ? P : N) + d0, LW = batSeconds(pHigh ? N : P) + d0;
        // The pair changes at the standard port's later event, not at the converted one, which
        // matches how tc_GetBABigEvents picks a pair. On an error, heights already written stay in
        // out.
        const S64 end = std::max(HW, LW);
        if (sHW != sLW && T < end) {
            while (T < E && k < count) {
                DOUBLE h;
                st = batESecondaryHeight(s, d0, T, P, N, Pc, Nc, &h);
                if (st != TC_SUCCESS) return st;
                out[k].Time = ut_secstotimeofs((S32)(T - d0));
                out[k].Intensity = h;
                out[k].Type = batHeightType(h);
                k++;
                T += S;
                if (T >= end) break;
            }
        }
        if (T >= E || k >= count) break;
        // A pair that no time reaches would hold the walk forever.
        if (batSeconds(N) + d0 > E + 2 * kBatDay) return TC_VALUE_MISSING;
        // The later event becomes the earlier one together with its conversion, so it isn't
        // converted twice.
        P = N;
        Pc = Nc;
        batExtreme e = batNext(s->Params, s->TimeMeridian, T + 7200);
        batPutEvent(&N, e, d0);
        while (N.Time - P.Time <= 7199 && e.t <= E + 2 * kBatDay) {
            e = batNext(s->Params, s->TimeMeridian, e.t + 7200);
            batPutEvent(&N, e, d0);
        }
        // N stays a standard event for the fraction of range; only the copy is converted.
        Nc = N;
        tc_SetBASecHeight(s, &Nc);
        if (Nc.Type != NOTIDE) {
            st = tc_GetBABigSec(s, date, &Nc);
            if (st != TC_SUCCESS) return st;
        }
    }
    return TC_SUCCESS;
}

ERRORCODE tc_BASecondaryDailyTides(BA_TIDE_STATION* s, UT_DATE date, DAILY_TIDES* out) {
    for (TIDE& e : out->Tide) {
        tc_SetBASecHeight(s, &e);
        if (e.Type != NOTIDE) {
            const ERRORCODE st = tc_GetBABigSec(s, date, &e);
            if (st != TC_SUCCESS) return st;
        }
        // As an unsigned number a negative time becomes huge, so one comparison drops events of
        // the day before and of the day after. It has to follow the conversion, which can move an
        // event across midnight.
        if ((U32)e.Time > 239999) e.Type = NOTIDE;
    }
    return TC_SUCCESS;
}

/*
 * Turns the hourly table of a tidal-stream station into the stream at one instant, the events of
 * one day, or a stepped series. The three entry points check the table, take the spring-neap ratio
 * of the date, load the high waters of the day and, where needed, of its neighbours, and read the
 * table by whole hours from the governing high water. Until it is labelled, a value's Type holds
 * its signed table hour; tc_BACurrentType then replaces it, using the four turning hours from
 * tc_FindBACurrentOffsets. The tide station is shared working state, since each day loaded
 * replaces the constants in its DateParams.
 */
#include "vectorkit/tc_ba_streams.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr S64 kStrDay = 86400;

// The high waters of one day of the standard port and the day's instant at 00:00.
struct StrDay {
    UT_DATE date = 0;
    S64 d0 = 0;
    S64 a[3] = {0, 0, 0};
    int n = 0;
};

// The constants of the date must be prepared before tc_GetHWTides runs. They stay in the station
// afterwards, so loading a neighbouring day leaves that day's constants behind; the high waters
// themselves are copied to out and outlive the next load.
ERRORCODE strDayHighs(BA_TIDE_STATION* tide, SLONG tm, UT_DATE date, StrDay* out) {
    out->date = date;
    UT_TIME_T d0;
    if (ut_date2time(tm, date, 0, &d0) != UT_OK) return TC_BAD_TIME;
    out->d0 = d0;
    ERRORCODE s = tc_GetTideParamByDate(tide, date, 0, &tide->DateParams);
    if (s != TC_SUCCESS) return s;
    SINT n = 0;
    UT_TIME_T h[3];
    s = tc_GetHWTides(tide, date, &n, &h[0], &h[1], &h[2]);
    if (s != TC_SUCCESS) return s;
    out->n = n;
    for (int k = 0; k < n; k++) out->a[k] = h[k];
    return TC_SUCCESS;
}

// The day n days after date (n may be negative).
ERRORCODE strShifted(SLONG tm, UT_DATE date, SLONG n, UT_DATE* out) {
    UT_TIME t = 0;
    *out = date;
    // subtract_days counts backwards, hence the changed sign. The moved time is dropped, as
    // callers work with whole days.
    return subtract_days(tm, out, &t, -n);
}

ERRORCODE strNeighbour(BA_TIDE_STATION* tide, SLONG tm, UT_DATE date, SLONG n, StrDay* out) {
    UT_DATE d;
    const ERRORCODE s = strShifted(tm, date, n, &d);
    if (s != TC_SUCCESS) return s;
    return strDayHighs(tide, tm, d, out);
}

// The reference high water of the daily events and the series.
S64 strReference(S64 T, const StrDay& today, S64 L, S64 N) {
    // An instant exactly six hours before the first high water still belongs to L, while one
    // exactly six hours after a high water belongs to that high water. With high waters at 03:00
    // and 15:24, 09:00:00 is hour 6 of the first and 09:00:01 is measured from the second.
    if (T < today.a[0] - 21599) return L;
    for (int k = 0; k < today.n; k++)
        if (T <= today.a[k] + 21600) return today.a[k];
    return N;
}

// Rounds towards minus infinity, where integer division would round towards zero: one second
// before high water is in hour -1, not hour 0.
S64 strFloorDiv(S64 a, S64 b) {
    return (S64)std::floor((DOUBLE)a / (DOUBLE)b);
}

bool strHour(S64 h) {
    return h >= -6 && h <= 6;
}

// Hours outside -6 to 6 get the rate and direction of the nearest end row, but Type keeps the hour
// as given. The status can be dropped because tc_BADayCurrent has no failing path.
CURRENT strValue(const BA_CURRENT_STATION* c, S64 h, SINT phase, DOUBLE x) {
    CURRENT v;
    tc_BADayCurrent(c, (SINT)h, phase, x, &v);
    return v;
}

bool strSlack(unsigned t) {
    return t == SLACK_BEFORE_FLOOD || t == SLACK_BEFORE_EBB;
}

}  // namespace

// Finds the table hours i and j around T, and u, the seconds from the high water whose fraction of
// an hour weights them. a holds n ascending high waters. Within five hours of one high water both
// hours count from it; between two, i starts from the earlier and j may already count from the
// later. With 03:00 and 15:24, 09:30 is 6.5 hours after the first and 5.9 before the second,
// giving i = 6, j = -5 and u = 6.5 hours.
ERRORCODE tc_BAStreamHours(S64 T, const S64* a, SINT n, const std::function<ERRORCODE(SINT, S64*)>& neighbour,
                           S64* i, S64* j, S64* u) {
    const S64 W = 18000;
    S64 one = 0, lo = 0, hi = 0;
    bool pair = false;
    // The adjacent day is asked for just when T lies more than five hours outside the day's own
    // high waters, which saves loading another day in the usual case.
    if (T < a[0] - W || T > a[n - 1] + W) {
        const bool before = T < a[0] - W;
        S64 other;
        const ERRORCODE s = neighbour(before ? -1 : 1, &other);
        if (s != TC_SUCCESS) return s;
        pair = true;
        lo = before ? other : a[n - 1];
        hi = before ? a[0] : other;
    } else if (n == 1 || T <= a[0] + 17999) {
        one = a[0];
    } else if (T <= a[1] - 18000) {
        pair = true, lo = a[0], hi = a[1];
    } else if (n == 2 || T <= a[1] + 18000) {
        one = a[1];
    } else if (T <= a[2] - 18000) {
        pair = true, lo = a[1], hi = a[2];
    } else {
        one = a[2];
    }
    if (!pair) {
        const DOUBLE d = (DOUBLE)(T - one) / 3600.0;
        *i = (S64)std::floor(d), *j = *i + 1, *u = T - one;
    } else {
        const DOUBLE d = (DOUBLE)(T - lo) / 3600.0;
        *i = (S64)std::floor(d), *j = (S64)std::floor(d + 1), *u = T - lo;
        // Once hour 6 of the earlier high water is over, i and u change to the later one together,
        // so that the fraction of u still fits i. At 10:10 in the example above, T is 5 h 14 min
        // before 15:24, so i = -6 and j = -5. If the gap is so long that T is over six hours
        // before the later one, i becomes -7 and the caller has to refuse it.
        if (*i > 6) *u = T - hi, *i = (S64)std::floor((DOUBLE)(T - hi) / 3600.0);
        if (*j >= 7) *j = (S64)std::floor((DOUBLE)(T - hi) / 3600.0 + 1);
    }
    return TC_SUCCESS;
}

// A negative direction marks an hour without data. Equal spring rates are a milder result: the
// table can still be read, but it shows no turning hours, so tc_BACurrent and tc_BACurrents go on
// and return this status, while tc_BADailyCurrents stops.
ERRORCODE tc_CheckBACurrent(const BA_CURRENT_STATION* c) {
    for (const BA_STREAM_HOUR& e : c->Hours)
        if (e.Direction < 0) return TC_VALUE_MISSING;
    for (const BA_STREAM_HOUR& e : c->Hours)
        if (e.SpringRate != c->Hours[0].SpringRate) return TC_SUCCESS;
    return TC_EQUAL_SPRINGS;
}

ERRORCODE tc_BADayCurrent(const BA_CURRENT_STATION* c, SINT h, SINT phaseType, DOUBLE x, CURRENT* out) {
    const BA_STREAM_HOUR& e = c->Hours[std::min(std::max(h, -6), 6) + 6];
    const bool quarter = phaseType == 1 || phaseType == 3;
    // x is the share of the previous phase. With a quarter next it therefore weights the spring
    // rate, otherwise the neap rate. For a spring rate of 2.0, a neap rate of 1.0 and x = 0.75 the
    // result is 1.75 before a quarter and 1.25 otherwise.
    out->Intensity = quarter ? x * e.SpringRate + (1 - x) * e.NeapRate : x * e.NeapRate + (1 - x) * e.SpringRate;
    out->Direction = e.Direction;
    out->Type = (unsigned char)(signed char)h;
    out->Time = 0;
    return TC_SUCCESS;
}

ERRORCODE tc_FindBACurrentOffsets(const BA_CURRENT_STATION* c, SINT phaseType, DOUBLE x, SINT* pOut, SINT* qOut,
                                  SINT* rOut, SINT* sOut) {
    DOUBLE v[13];
    for (int i = 0; i < 13; i++) v[i] = strValue(c, i - 6, phaseType, x).Intensity;
    // First slack: the lowest of the last hours, taken over by a lower early hour.
    int p, j = 0;
    DOUBLE m;
    if (v[10] <= v[11])
        p = 4, m = v[10];
    else if (v[11] <= v[12])
        p = 5, m = v[11];
    else
        p = 6, m = v[12];
    for (int i = 0; i <= 4; i++)
        if (v[i] <= m) {
            p = i - 6, m = v[i];
            if (i >= 1) j = i;
        }
    // Hour -1 can be the first slack just when an hour from -5 to -2 has already taken over, that
    // is, when the speed is still falling there.
    if (v[5] <= m && j != 0) p = -1, j = 5;
    // First maximum.
    int q = j - 6;
    DOUBLE M = v[j];
    // K is the last place searched for the first maximum. In the example j = 2 gives K = 8, which
    // is hour 2. A late slack, p = 5, gives K = 4, so the search covers hours -6 to -2.
    const int K = p < 1 ? (j < 3 ? j + 6 : 9) : p - 1;
    for (int i = j + 1; i <= std::min(K, 12); i++)
        if (v[i] > M) q = i - 6, j = i, M = v[i];
    // A maximum on the very edge of the window may still be rising, so the search goes on for as
    // long as the speed does not fall.
    if (j == K && K + 1 <= 12 && v[K + 1] >= M)
        for (int i = K + 1; i <= 12 && v[i] >= M; i++) q = i - 6, j = i, M = v[i];
    // Second slack and second maximum.
    auto end = [&](int from) { return std::min(12, (p < 1 ? 0 : p - 6) + (from < 7 ? from + 6 : 12)); };
    int r = j - 6;
    DOUBLE R = v[j];
    for (int i = j + 1, e = end(j); i <= e; i++)
        if (v[i] < R) r = i - 6, R = v[i], j = i;
    j = r + 6;
    int s = j - 6;
    R = v[j];
    for (int i = j + 1, e = end(j); i <= e; i++)
        if (v[i] > R) s = i - 6, R = v[i];
    // Across the seam into the next cycle's first hours.
    if (p < 0) {
        // With an early first slack, the hours before it are the tail of the same cycle and may
        // hold the true second maximum. If s does move there, the second slack may also lie before
        // it, so r is searched again in the hours up to s.
        for (int i = 0; i <= p + 5; i++)
            if (v[i] > R) s = i - 6, R = v[i];
        if (s < 0) {
            DOUBLE R2 = v[r + 6];
            for (int i = 0; i <= s + 5; i++)
                if (v[i] < R2) r = i - 6, R2 = v[i];
        }
    }
    *pOut = p, *qOut = q, *rOut = r, *sOut = s;
    return p == q || q == r || r == s || p == s ? TC_BAD_CYCLE : TC_SUCCESS;
}

// Reads the table hour out of Type and overwrites it, so it must run once per value, straight
// after strValue. previous must already be labelled and may lose its label here.
ERRORCODE tc_BACurrentType(CURRENT* v, CURRENT* previous, SINT p, SINT q, SINT r, SINT s) {
    const SINT h = (signed char)v->Type;
    if (std::abs(h) != 6) {
        v->Type = h == p   ? (unsigned)SLACK_BEFORE_FLOOD
                  : h == q ? MAX_FLOOD
                  : h == r ? SLACK_BEFORE_EBB
                  : h == s ? MAX_EBB
                           : (unsigned)UNDIRECT_CURRENT;
        return TC_SUCCESS;
    }
    // Hours -6 and 6 are the same point of the cycle, so a turning hour at either end labels both.
    // When they follow each other, the weaker slack or the stronger maximum keeps the label: a
    // slack of 0.3 at hour 6 followed by 0.2 at hour -6 moves to the later value. On a tie the
    // later one keeps it.
    v->Type = std::abs(p) == 6   ? (unsigned)SLACK_BEFORE_FLOOD
              : std::abs(q) == 6 ? MAX_FLOOD
              : std::abs(r) == 6 ? SLACK_BEFORE_EBB
              : std::abs(s) == 6 ? MAX_EBB
                                 : (unsigned)UNDIRECT_CURRENT;
    if (previous && v->Type != UNDIRECT_CURRENT && previous->Type == v->Type) {
        // Two neighbours at the seam: one of them keeps the label.
        const bool keepNew = strSlack(v->Type) ? v->Intensity <= previous->Intensity
                                               : v->Intensity >= previous->Intensity;
        (keepNew ? previous : v)->Type = UNDIRECT_CURRENT;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_BACurrent(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* c, UT_DATE date, UT_TIME time,
                       CURRENT* out) {
    ERRORCODE status = tc_CheckBACurrent(c);
    if (status == TC_VALUE_MISSING) return status;
    SINT phase;
    DOUBLE x;
    ERRORCODE s = tc_DaySpringNeapRatio(c, date, time, &phase, &x);
    if (s != TC_SUCCESS) return s;
    UT_TIME_T t;
    if (ut_date2time(c->TimeMeridian, date, time, &t) != UT_OK) return TC_BAD_TIME;
    const S64 T = t;
    StrDay today;
    s = strDayHighs(tide, c->TimeMeridian, date, &today);
    if (s != TC_SUCCESS) return s;
    S64 i, j, u;
    const auto neighbour = [&](SINT side, S64* hw) {
        StrDay other;
        const ERRORCODE st = strNeighbour(tide, c->TimeMeridian, date, side, &other);
        if (st == TC_SUCCESS) *hw = side < 0 ? other.a[other.n - 1] : other.a[0];
        return st;
    };
    s = tc_BAStreamHours(T, today.a, today.n, neighbour, &i, &j, &u);
    if (s != TC_SUCCESS) return s;
    // High waters too far apart leave the table without an hour for this time.
    if (!strHour(i) || !strHour(j)) return TC_VALUE_MISSING;
    // u is negative before high water; subtracting the floor keeps f from 0 up to but not
    // including 1. For u = -5.25 hours f is 0.75, three quarters of the way from hour -6 to hour
    // -5.
    const DOUBLE f = (DOUBLE)u / 3600.0 - std::floor((DOUBLE)u / 3600.0);
    const CURRENT ri = strValue(c, i, phase, x), rj = strValue(c, j, phase, x);
    out->Intensity = (1 - f) * ri.Intensity + f * rj.Intensity;
    out->Direction = (1 - f) * ri.Direction + f * rj.Direction;
    out->Type = UNDIRECT_CURRENT;
    out->Time = (UT_TIMEOFS)time;
    return status;
}

// Walks the hour marks of the day, labels each, then keeps the turning points as events. Unused
// places of the eleven in out are closed with NOCURR.
ERRORCODE tc_BADailyCurrents(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* c, UT_DATE date,
                             DAILY_CURRENTS* out) {
    ERRORCODE s = tc_CheckBACurrent(c);
    if (s != TC_SUCCESS) return s;
    SINT phase, p, q, r, sm;
    DOUBLE x;
    s = tc_DaySpringNeapRatio(c, date, 0, &phase, &x);
    if (s != TC_SUCCESS) return s;
    const ERRORCODE S = tc_FindBACurrentOffsets(c, phase, x, &p, &q, &r, &sm);
    if (S != TC_SUCCESS && S != TC_BAD_CYCLE) return S;
    const SLONG tm = c->TimeMeridian;
    StrDay today, before, after;
    s = strNeighbour(tide, tm, date, -1, &before);
    if (s == TC_SUCCESS) s = strNeighbour(tide, tm, date, 1, &after);
    if (s == TC_SUCCESS) s = strDayHighs(tide, tm, date, &today);
    if (s != TC_SUCCESS) return s;
    const S64 D0 = today.d0;
    S64 L = before.a[before.n - 1];
    // Each day is computed with its own constants, so a tide near midnight can turn up in both
    // days. A last high water less than an hour before today's first is taken as the same tide,
    // and the one before it is used.
    if (L >= today.a[0] - 3599 && before.n >= 2) L = before.a[before.n - 2];
    S64 N = after.a[0];
    if (after.n >= 2 && std::llabs(after.a[1] - today.a[today.n - 1]) <= 3599) N = after.a[1];
    auto onDay = [&](S64 t) { return t >= D0 && t < D0 + kStrDay; };
    CURRENT values[27];
    int n = 0;
    S64 T = D0;
    // Each turn moves the hour mark forward; two days bound a table that never applies.
    while (n < 27 && T < D0 + 2 * kStrDay) {
        const S64 H = strReference(T, today, L, N);
        // Puts T back on a whole hour of its high water. With 03:20 and 15:44, hour 6 of the first
        // is 09:20; the next mark, 10:20, is 5 h 24 min before the second, which floors to -6 and
        // moves T to 09:44.
        S64 h = strFloorDiv(T - H, 3600);
        T = H + h * 3600;
        if (onDay(T) && strHour(h)) {
            bool left = false;
            while (n < 27 && strHour(h)) {
                values[n] = strValue(c, h, phase, x);
                values[n].Time = ut_secstotimeofs((S32)(T - D0));
                tc_BACurrentType(&values[n], n ? &values[n - 1] : nullptr, p, q, r, sm);
                n++;
                T += 3600;
                if (!onDay(T)) {
                    left = true;
                    break;
                }
                h++;
            }
            if (left) break;
        } else {
            // The first mark can fall before midnight, so a mark outside the day ends the walk
            // just when values have already been stored.
            const bool markOff = !onDay(T);
            T += 3600;
            if (n > 0 && markOff) break;
        }
    }
    int k = 0;
    unsigned last = NOCURR;
    // Of a run with the same label the first value is kept. In a bad cycle the second slack and
    // second maximum are not reliable, so their labels are left out.
    for (int m = 0; m < n && k < 11; m++) {
        const unsigned type = values[m].Type;
        if (type == UNDIRECT_CURRENT || type == last) continue;
        if (S == TC_BAD_CYCLE && (type == MAX_EBB || type == SLACK_BEFORE_EBB)) continue;
        out->Curr[k++] = values[m];
        last = type;
    }
    for (; k < 11; k++) out->Curr[k].Type = NOCURR;
    return TC_SUCCESS;
}

namespace {

// The label a slack gives the stream after it, or a boundary value its own.
unsigned strFlow(unsigned type) {
    return type == SLACK_BEFORE_FLOOD || type == MAX_FLOOD ? FLOOD_CURRENT : EBB_CURRENT;
}

// wa is the share of a. Type and Time are left for the caller to set.
void strMix(CURRENT* out, const CURRENT& a, const CURRENT& b, DOUBLE wa) {
    out->Direction = wa * a.Direction + (1 - wa) * b.Direction;
    out->Intensity = wa * a.Intensity + (1 - wa) * b.Intensity;
}

}  // namespace

// Writes hours * 3600 / (step * 180) items, so out must have room for that many: 6 hours at step 7
// give 21600 / 1260 = 17. Hourly table values are placed first, then labelled, then the places
// between are filled, with B0 and B1 as supports beyond the two ends.
ERRORCODE tc_BACurrents(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* c, UT_DATE date, UT_TIME time, SINT hours,
                        UINT step, CURRENT* out) {
    step &= 0xFFFF;
    // Past 20 there is less than one value an hour, and the hourly values would fall between them.
    if (step == 0 || step > 20) return TC_BAD_STEP;
    ERRORCODE W = tc_CheckBACurrent(c);
    if (W == TC_VALUE_MISSING) return W;
    const SLONG tm = c->TimeMeridian;
    UT_TIME_T t0, ts;
    if (ut_date2time(tm, date, 0, &t0) != UT_OK || ut_date2time(tm, date, time, &ts) != UT_OK) return TC_BAD_TIME;
    const S64 T0 = t0, Ts = ts;
    SINT phase, p, q, r, sm;
    DOUBLE x;
    ERRORCODE s = tc_DaySpringNeapRatio(c, date, time, &phase, &x);
    if (s != TC_SUCCESS) return s;
    const ERRORCODE S = tc_FindBACurrentOffsets(c, phase, x, &p, &q, &r, &sm);
    if (S != TC_SUCCESS && S != TC_BAD_CYCLE) return S;
    if (W == TC_SUCCESS) W = S;
    const S64 S3 = (S64)step * 180;
    const S64 count = hours > 0 ? (S64)hours * 3600 / S3 : 0;
    const S64 E = Ts + (S64)hours * 3600;
    // NOCURR marks a place as still empty; the labelling and filling below depend on it.
    for (S64 k = 0; k < count; k++) out[k] = CURRENT{NOCURR, 0, 0, 0};
    StrDay today, prev, nextDay;
    s = strNeighbour(tide, tm, date, -1, &prev);
    if (s == TC_SUCCESS) s = strNeighbour(tide, tm, date, 1, &nextDay);
    if (s == TC_SUCCESS) s = strDayHighs(tide, tm, date, &today);
    if (s != TC_SUCCESS) return s;
    S64 L = prev.a[prev.n - 1], N = nextDay.a[0], dayEnd = today.d0 + kStrDay;
    // Start boundary.
    S64 H = strReference(Ts, today, L, N);
    const S64 d = Ts - H;
    S64 h = std::min<S64>(strFloorDiv(d, 3600), 6);
    // B0 is the hour mark at or before the start, so its Time, counted from 00:00 of the start
    // date, can be negative.
    CURRENT B0 = strValue(c, h, phase, x);
    B0.Time = ut_secstotimeofs((S32)(H + h * 3600 - T0));
    tc_BACurrentType(&B0, nullptr, p, q, r, sm);
    S64 T = H + (h + 1) * 3600;
    h++;
    // An hour's item is the one whose place in the series is at or just before its time. Counting
    // 20 / step items an hour drifts when the step does not divide the hour, and so do the corrections of
    // a new reference: the place is taken from the time itself.
    auto place = [&](S64 at) { return strFloorDiv(at - Ts, S3); };
    S64 k = place(T);
    S64 lastWritten = -1;
    while (k < count && T < E) {
        while (k < count && strHour(h)) {
            // A mark set back by a new reference can lie before the start of the series; it is
            // counted but not stored.
            if (k >= 0) {
                out[k] = strValue(c, h, phase, x);
                out[k].Time = ut_secstotimeofs((S32)(T - T0));
                tc_BACurrentType(&out[k], lastWritten >= 0 ? &out[lastWritten] : nullptr, p, q, r, sm);
                lastWritten = k;
            }
            T += 3600, h++, k = place(T);
        }
        // The day changes when the table hours of a high water run out, not at midnight, so one
        // run from -6 to 6 keeps a single spring-neap ratio. L must be taken before today is
        // replaced. The turning hours p, q, r and sm stay those of the start.
        if (T >= dayEnd) {
            L = today.a[today.n - 1];
            today = nextDay;
            dayEnd = today.d0 + kStrDay;
            UT_DATE d2;
            UT_TIME t2;
            if (ut_time2date(tm, &d2, &t2, (UT_TIME_T)T) != UT_OK) return TC_BAD_TIME;
            s = tc_DaySpringNeapRatio(c, d2, t2, &phase, &x);
            if (s == TC_SUCCESS) s = strNeighbour(tide, tm, today.date, 1, &nextDay);
            if (s != TC_SUCCESS) return s;
            N = nextDay.a[0];
        }
        H = strReference(T, today, L, N);
        h = strFloorDiv(T - H, 3600);
        T = H + h * 3600;
        if (h < -6) {
            // After a long gap the walk jumps to hour -6 of the next high water: 7.5 hours before
            // it floors to -8, and T moves on two hours. The places passed over are filled later.
            T += (-6 - h) * 3600, h = -6;
        } else if (h > 6) {
            // No table hour this far after a high water: leave the hour empty.
            T += 3600, k = place(T);
            continue;
        }
        k = place(T);
        // A short gap can skip the slack hour. With high waters 11 hours apart, the mark after
        // hour 6 is hour -4 of the next; if p is -5, the last stored value takes the slack label,
        // so that the flood still gets its start.
        if (p < h && h < q && lastWritten >= 0) out[lastWritten].Type = SLACK_BEFORE_FLOOD;
    }
    // End boundary.
    h = std::min<S64>(std::max<S64>(strFloorDiv(T - H, 3600), -6), 6);
    CURRENT B1 = strValue(c, h, phase, x);
    B1.Time = ut_secstotimeofs((S32)(H + h * 3600 - T0));
    tc_BACurrentType(&B1, lastWritten >= 0 ? &out[lastWritten] : nullptr, p, q, r, sm);
    const S64 n = std::min(std::max<S64>(k, 0), count);
    // Labels: flood or ebb by the slack before.
    if (W != TC_SUCCESS) {
        // Without a usable cycle no flood or ebb can be told, so the values stay and every label
        // is neutral, including those the filling copies from B0 and B1.
        for (S64 m = 0; m < n; m++)
            if (out[m].Type != NOCURR) out[m].Type = UNDIRECT_CURRENT;
        B0.Type = B1.Type = UNDIRECT_CURRENT;
    } else {
        // An unlabelled start is judged by the first slack to come: before a slack that precedes
        // flood the stream is ebbing. If the series has no slack, the label stays undirected.
        if (B0.Type == UNDIRECT_CURRENT) {
            for (S64 m = 0; m < n; m++)
                if (strSlack(out[m].Type)) {
                    B0.Type = out[m].Type == SLACK_BEFORE_FLOOD ? EBB_CURRENT : FLOOD_CURRENT;
                    break;
                }
        } else {
            B0.Type = (unsigned char)strFlow(B0.Type);
        }
        unsigned label = B0.Type;
        for (S64 m = 0; m < n; m++) {
            if (out[m].Type == NOCURR) continue;
            if (strSlack(out[m].Type)) label = out[m].Type == SLACK_BEFORE_FLOOD ? FLOOD_CURRENT : EBB_CURRENT;
            out[m].Type = (unsigned char)label;
        }
        B1.Type = (unsigned char)(B1.Type == UNDIRECT_CURRENT ? label : strFlow(B1.Type));
    }
    // Filling between the hourly values, measured from the start of the series.
    const S64 start = Ts - T0;
    auto index = [&](const CURRENT& b) { return (S64)std::trunc((DOUBLE)(ut_timeofstosecs(b.Time) - start) / (DOUBLE)S3); };
    const S64 b0 = index(B0), b1 = index(B1);
    S64 first = -1, lastItem = -1;
    for (S64 m = 0; m < count; m++)
        if (out[m].Type != NOCURR) {
            if (first < 0) first = m;
            lastItem = m;
        }
    // Weights by distance in places: between items at 2 and 6, place 3 takes 0.75 of the first.
    // The limits 0 and 1 prevent extrapolation, and equal places take a alone. Filled items get
    // the even time of their place, while hourly items keep the time of their own mark.
    auto fillAt = [&](S64 m, const CURRENT& a, S64 ia, const CURRENT& b, S64 ib, unsigned label) {
        const DOUBLE wa = ib != ia ? (DOUBLE)(ib - m) / (DOUBLE)(ib - ia) : 1.0;
        strMix(&out[m], a, b, std::min(1.0, std::max(0.0, wa)));
        out[m].Time = ut_secstotimeofs((S32)(start + m * S3));
        out[m].Type = (unsigned char)label;
    };
    // A short series may contain no hour mark at all; it is then drawn from B0 to B1.
    if (first < 0) {
        for (S64 m = 0; m < count; m++) fillAt(m, B0, b0, B1, b1, B0.Type);
        return W;
    }
    for (S64 m = 0; m < first; m++) fillAt(m, B0, b0, out[first], first, B0.Type);
    // The inner search needs no bound, because lastItem is itself an occupied place and a stays
    // below it.
    for (S64 a = first; a < lastItem;) {
        S64 cNext = a + 1;
        while (out[cNext].Type == NOCURR) cNext++;
        for (S64 m = a + 1; m < cNext; m++) fillAt(m, out[a], a, out[cNext], cNext, out[a].Type);
        a = cNext;
    }
    for (S64 m = lastItem + 1; m < count; m++) fillAt(m, out[lastItem], lastItem, B1, b1, B1.Type);
    return W;
}

/*
 * Answers tide and current requests for harmonic stations by turning the caller's date and time
 * into local seconds, running the TC_ engines and converting their results back to times of day
 * and degrees. Before an engine runs, the start must convert and lie in the engines' span; a
 * series has its last sample checked too. Secondary stations with complete corrections go to the
 * secondary engines, while a day's list with gaps in them starts from the reference station's
 * events and corrects those whose values are present. Day lists have a fixed length, so events off
 * the requested date stay in place, marked NOTIDE or NOCURR.
 */
#include "vectorkit/tc_noaa.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

namespace {

// Returns a reference into the table, not a copy. Requests made through one table therefore hand
// the engines the same work buffers and must not overlap.
HARMONIC_MEMORY& memory(BPTABLE* t) {
    return t->HarmonicInfoTable.MHC;
}

bool bPresent(const DOUBLE& v) {
    return !IsNaF(&v);
}

// One missing value makes the station incomplete. Single times and series are then refused with
// TC_VALUE_MISSING, while the day's list falls back to the reference station.
bool bTideSecondaryComplete(const NOAA_TIDE_GLOBALS* g) {
    for (const DOUBLE* v : {&g->HighTimeDiff, &g->HighRatio, &g->HighOffset, &g->LowTimeDiff, &g->LowRatio,
                            &g->LowOffset})
        if (!bPresent(*v)) return false;
    return true;
}

// The two secondary directions take no part in this test, although tc_NOAADailySecondaryCurrents
// copies them into its events.
bool bCurrentSecondaryComplete(const NOAA_CURRENT_GLOBALS* g) {
    for (const DOUBLE* v : {&g->FloodTimeDiff, &g->FloodRatio, &g->EbbTimeDiff, &g->EbbRatio, &g->SlackTimeDiff1,
                            &g->SlackTimeDiff2})
        if (!bPresent(*v)) return false;
    return true;
}

// The local seconds of date and time through the station's zone; the first and last samples of
// the request must lie in the engines' span.
ERRORCODE eStart(SLONG zone, SLONG shift, UT_DATE date, UT_TIME time, S64 span, SLONG* local) {
    UT_TIME_T u;
    if (ut_date2time(zone, date, time, &u) != UT_OK) return TC_BAD_TIME;
    // The zone offset is added to UTC to give local seconds. The sum is made in 64 bits so that it
    // cannot overflow before the span check.
    const S64 l = (S64)u + zone;
    ULONG t;
    // Just the success of the two conversions matters here, and t is dropped. For 240 samples 360
    // seconds apart the span is 239 * 360 = 86040 seconds.
    if (!TC_engine_time(l, shift, &t) || !TC_engine_time(l + span, shift, &t)) return TC_BAD_TIME;
    *local = (SLONG)l;
    return TC_SUCCESS;
}

// Whole minutes of the larger in magnitude of a and b (b winning a tie), a missing one 0.
S64 largestMinutes(const DOUBLE& a, const DOUBLE& b) {
    // Fractions are cut off before the comparison: 12.7 and -12.2 become 12 and -12, a tie, so the
    // answer is -12. The sign is kept, and a caller wanting a distance takes the absolute value.
    const S64 x = bPresent(a) ? (S64)a : 0, y = bPresent(b) ? (S64)b : 0;
    return std::llabs(x) > std::llabs(y) ? x : y;
}

UT_TIMEOFS sampleTime(UT_TIME time, ULONG k, ULONG step) {
    return ut_addtimeofs((UT_TIMEOFS)time, ut_secstotimeofs((S32)(k * step)));
}

// The seconds of a time of day within the requested date, or false when s lies on another date.
// A conversion failure answers TC_BAD_TIME through *status.
bool bOnDate(SLONG zone, S64 s, UT_DATE date, UT_TIMEOFS* timeOfDay, ERRORCODE* status) {
    UT_DATE d;
    UT_TIME tod;
    // The range is tested in 64 bits before the cast, which could otherwise turn a far-off time
    // into a plausible one.
    if (s < -2147483647 - 1 || s > 2147483647 || ut_time2date(zone, &d, &tod, (UT_TIME_T)s) != UT_OK) {
        *status = TC_BAD_TIME;
        return false;
    }
    // *status is not touched on this path. Callers must preset it to TC_SUCCESS, or they cannot
    // tell another date from a failed conversion.
    if (d != date) return false;
    *timeOfDay = (UT_TIMEOFS)tod;
    return true;
}

// The engines' directions are in sixtieths of a degree: 5400 becomes 90. Run it once per result,
// since it rewrites the records in place.
void divideDirections(CURRENT* out, ULONG n) {
    for (ULONG k = 0; k < n; k++) out[k].Direction /= 60.0;
}

}  // namespace

S64 tc_MinuteRounded(S64 s) {
    // 90 leaves a remainder of 30 and becomes 60; 91 leaves 31 and becomes 120.
    const S64 r = s % 60;
    return r <= 30 ? s - r : s - r + 60;
}

ERRORCODE tc_NOAATide(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, TIDE* out) {
    if (!primary && !bTideSecondaryComplete(g)) return TC_VALUE_MISSING;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    const SLONG shift = primary ? g->Primary.ZoneShift : g->Secondary.ZoneShift;
    SLONG local;
    const ERRORCODE s = eStart(g->StationZoneOffset, shift, date, time, 0, &local);
    if (s != TC_SUCCESS) return s;
    if (primary)
        TC_compute_primary_tide_array(&g->Primary, local, 0, 1, out, m.Buffer.Vect.Sint, m.Buffer.Vect.Fixed);
    else
        TC_compute_secondary_tide_array(&g->Secondary, local, 0, 1, out, m.Buffer.Vect.Sint, m.Buffer.Vect.Fixed);
    // The type follows the sign of Intensity, with zero counted as UP_TIDE.
    out->Type = out->Intensity >= 0.0 ? UP_TIDE : DOWN_TIDE;
    out->Time = (UT_TIMEOFS)time;
    return TC_SUCCESS;
}

ERRORCODE tc_NOAATides(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, SINT hours, UINT step,
                       TIDE* out) {
    if (!primary && !bTideSecondaryComplete(g)) return TC_VALUE_MISSING;
    if (step == 0) return TC_BAD_STEP;
    // step counts units of three minutes, 20 to the hour. 24 hours at step 2 give 240 samples 360
    // seconds apart, the last at 23:54 after the start, so the end of the period is not sampled.
    // Zero or negative hours give no samples, but the start must still be valid. out needs room
    // for n records.
    const S64 n64 = (S64)hours * 20 / step;
    const ULONG n = n64 > 0 ? (ULONG)n64 : 0;
    const ULONG seconds = step * 180;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    const SLONG shift = primary ? g->Primary.ZoneShift : g->Secondary.ZoneShift;
    SLONG local;
    const ERRORCODE s =
        eStart(g->StationZoneOffset, shift, date, time, n ? (S64)seconds * (n - 1) : 0, &local);
    if (s != TC_SUCCESS) return s;
    if (primary)
        TC_compute_primary_tide_array(&g->Primary, local, seconds, n, out, m.Buffer.Vect.Sint, m.Buffer.Vect.Fixed);
    else
        TC_compute_secondary_tide_array(&g->Secondary, local, seconds, n, out, m.Buffer.Vect.Sint,
                                        m.Buffer.Vect.Fixed);
    for (ULONG k = 0; k < n; k++) {
        out[k].Time = sampleTime(time, k, seconds);
        out[k].Type = out[k].Intensity >= 0.0 ? UP_TIDE : DOWN_TIDE;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_NOAADailyTides(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, DAILY_TIDES* out) {
    UT_TIME_T t0;
    if (ut_date2time(g->StationZoneOffset, date, 0, &t0) != UT_OK) return TC_BAD_TIME;
    const S64 d = primary ? 0 : std::llabs(largestMinutes(g->HighTimeDiff, g->LowTimeDiff)) * 60;
    const bool corrected = !primary && bTideSecondaryComplete(g);
    // Only a fully corrected secondary station uses its own zone. Otherwise the reference zone
    // serves both for the start and for turning the event times back, so the two steps must keep
    // using the same value.
    const SLONG zone = corrected ? g->StationZoneOffset : g->RefZoneOffset;
    // The search starts early so that an event moved or rounded into the day is still met. With
    // differences of 45 and -20 minutes, d is 2700 and the start lies 3600 seconds before
    // midnight. The 900 seconds cover an event at 23:59:40, which rounds to 0:00 of the requested
    // date.
    const S64 start = (S64)zone + t0 - 900 - d;
    const SLONG shift = corrected ? g->Secondary.ZoneShift : g->Primary.ZoneShift;
    ULONG t;
    if (!TC_engine_time(start, shift, &t)) return TC_BAD_TIME;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    if (corrected)
        TC_next_secondary_tides(&g->Secondary, (SLONG)start, out->Tide, 5, m.Buffer.Vect.Fixed);
    else
        TC_next_primary_tides(&g->Primary, (SLONG)start, out->Tide, 5, m.Buffer.Vect.Fixed);
    ERRORCODE status = TC_SUCCESS;
    for (TIDE& e : out->Tide) {
        // Event times come back as local seconds, and bOnDate expects UTC.
        S64 s = (S64)e.Time - zone;
        if (!primary && !corrected) {
            const bool high = e.Type == HIGH_TIDE;
            if (e.Type != HIGH_TIDE && e.Type != LOW_TIDE) return TC_UNSUPPORTED;
            const DOUBLE& diff = high ? g->HighTimeDiff : g->LowTimeDiff;
            const DOUBLE& ratio = high ? g->HighRatio : g->LowRatio;
            const DOUBLE& offset = high ? g->HighOffset : g->LowOffset;
            // A gap drops just the events that need the value: without a low ratio the high waters
            // are still listed.
            if (!bPresent(diff) || !bPresent(ratio) || !bPresent(offset)) {
                e.Type = NOTIDE;
            } else {
                // The offset is in thousandths of the intensity's unit: ratio 0.9 and offset 200
                // turn 5.0 into 4.7.
                e.Intensity = ratio * e.Intensity + offset * 0.001;
                // Multiplying before the cast keeps fractions of a minute: 12.5 minutes add 750
                // seconds.
                s += (S64)(diff * 60);
            }
        }
        // Rounding comes after the correction and before the date test, so the date is judged by
        // the time that is shown.
        s = tc_MinuteRounded(s);
        UT_TIMEOFS timeOfDay;
        if (bOnDate(zone, s, date, &timeOfDay, &status))
            e.Time = timeOfDay;
        else if (status != TC_SUCCESS)
            return status;
        else
            e.Type = NOTIDE;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_NOAACurrent(NOAA_CURRENT_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, CURRENT* out) {
    if (!primary && !bCurrentSecondaryComplete(g)) return TC_VALUE_MISSING;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    const SLONG shift = primary ? g->AxisA.Harmonics.ZoneShift : g->Secondary.ZoneShift;
    SLONG local;
    const ERRORCODE s = eStart(g->StationZoneOffset, shift, date, time, 0, &local);
    if (s != TC_SUCCESS) return s;
    if (primary)
        TC_compute_primary_current_array(&g->AxisA, local, 0, 1, out, m.Buffer.Vect.Sint, m.Buffer.Vect.Fixed);
    else
        TC_compute_secondary_current_array(&g->Secondary, local, 0, 1, out, m.Buffer.Vect.Sint,
                                           m.Buffer.Vect.Fixed);
    out->Time = (UT_TIMEOFS)time;
    out->Direction /= 60.0;
    return TC_SUCCESS;
}

ERRORCODE tc_NOAACurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, SINT kindWord, UT_DATE date, UT_TIME time,
                          SINT hours, UINT step, CURRENT* out) {
    const SINT kind = kindWord & TC_KIND_MASK;
    if (kind == 4) return TC_UNSUPPORTED;
    if (secondary && !bCurrentSecondaryComplete(g)) return TC_VALUE_MISSING;
    if (step == 0) return TC_BAD_STEP;
    const S64 n64 = (S64)hours * 20 / step;
    const ULONG n = n64 > 0 ? (ULONG)n64 : 0;
    const ULONG seconds = step * 180;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    const SLONG shift = secondary ? g->Secondary.ZoneShift : g->AxisA.Harmonics.ZoneShift;
    SLONG local;
    const ERRORCODE s =
        eStart(g->StationZoneOffset, shift, date, time, n ? (S64)seconds * (n - 1) : 0, &local);
    if (s != TC_SUCCESS) return s;
    // Non-zero kinds are rotary and work in the El buffers; kind 0 uses the Vect ones.
    if (kind != 0 && secondary)
        TC_compute_secondary_rotary_array(&g->Secondary, local, seconds, n, out, m.Buffer.El.CurrentData,
                                          m.Buffer.El.Enum, m.Buffer.El.Fixed);
    else if (kind != 0)
        TC_compute_primary_rotary_array(&g->Rotary, local, seconds, n, out, m.Buffer.El.CurrentData,
                                        m.Buffer.El.Fixed);
    else if (secondary)
        TC_compute_secondary_current_array(&g->Secondary, local, seconds, n, out, m.Buffer.Vect.Sint,
                                           m.Buffer.Vect.Fixed);
    else
        TC_compute_primary_current_array(&g->AxisA, local, seconds, n, out, m.Buffer.Vect.Sint,
                                         m.Buffer.Vect.Fixed);
    for (ULONG k = 0; k < n; k++) out[k].Time = sampleTime(time, k, seconds);
    divideDirections(out, n);
    return TC_SUCCESS;
}

ERRORCODE tc_NOAADailyCurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, SINT kindWord, UT_DATE date,
                               DAILY_CURRENTS* out) {
    UT_TIME_T t0;
    if (ut_date2time(g->StationZoneOffset, date, 0, &t0) != UT_OK) return TC_BAD_TIME;
    const bool rotary = (kindWord & TC_KIND_MASK) == TC_KIND_ROTARY || (kindWord & TC_KIND_MASK) == TC_KIND_ROTARY_FLOOD_MAJOR;
    S64 d = 0;
    if (secondary) {
        // These differences are added to seconds as they stand, unlike the tide ones, which are
        // multiplied by 60. Values of 1800 and -2400 make the search start 2400 + 900 seconds
        // before midnight.
        for (const DOUBLE* v : {&g->FloodTimeDiff, &g->EbbTimeDiff, &g->SlackTimeDiff1, &g->SlackTimeDiff2})
            if (bPresent(*v) && std::llabs((S64)*v) >= std::llabs(d)) d = (S64)*v;
    }
    const S64 start = (S64)g->StationZoneOffset + t0 - std::llabs(d) - 900;
    const bool corrected = secondary && bCurrentSecondaryComplete(g);
    const SLONG shift = corrected ? g->Secondary.ZoneShift : g->AxisA.Harmonics.ZoneShift;
    ULONG t;
    if (!TC_engine_time(start, shift, &t)) return TC_BAD_TIME;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    fixed* work = m.Buffer.Vect.Fixed;
    if (corrected && rotary)
        TC_next_secondary_rotaries(&g->Secondary, (SLONG)start, out->Curr, 11, work);
    else if (corrected)
        TC_next_secondary_currents(&g->Secondary, (SLONG)start, out->Curr, 11, work);
    else if (rotary)
        TC_next_primary_rotaries(&g->Rotary, (SLONG)start, out->Curr, 11, work);
    else
        TC_next_primary_currents(&g->AxisA, (SLONG)start, out->Curr, 11, work);
    for (CURRENT& e : out->Curr) {
        const S64 s = tc_MinuteRounded((S64)e.Time - g->StationZoneOffset);
        // Time becomes a signed offset from the station's midnight, negative for an event before
        // it. Events off the date keep that offset but turn into NOCURR, which the secondary
        // corrections skip.
        e.Time = ut_secstotimeofs((S32)(s - t0));
        e.Direction /= 60.0;
        ERRORCODE status = TC_SUCCESS;
        UT_TIMEOFS timeOfDay;
        if (!bOnDate(g->StationZoneOffset, s, date, &timeOfDay, &status)) {
            if (status != TC_SUCCESS) return status;
            e.Type = NOCURR;
        }
    }
    // This must follow the loop, because the corrections read Time as an offset from midnight
    // rather than as the engine's local seconds.
    if (secondary && !corrected) return tc_NOAADailySecondaryCurrents(g, date, out);
    return TC_SUCCESS;
}

// Corrects the list in place, so it may run once per reference list: a second pass would add the
// time differences and apply the ratios again.
ERRORCODE tc_NOAADailySecondaryCurrents(NOAA_CURRENT_GLOBALS* g, UT_DATE date, DAILY_CURRENTS* list) {
    for (CURRENT& e : list->Curr) {
        if (e.Type == NOCURR) continue;
        UT_TIME_T b;
        if (e.Time >= 0) {
            if (ut_date2time(g->RefZoneOffset, date, (UT_TIME)e.Time, &b) != UT_OK) return TC_BAD_TIME;
        } else {
            // A negative offset is no time of day, so it is added to midnight instead: -600 means
            // ten minutes before the date begins.
            if (ut_date2time(g->RefZoneOffset, date, 0, &b) != UT_OK) return TC_BAD_TIME;
            b += ut_timeofstosecs(e.Time);
        }
        S64 s = b;
        switch (e.Type) {
        case MAX_FLOOD:
        case MAX_EBB: {
            const bool flood = e.Type == MAX_FLOOD;
            const DOUBLE& diff = flood ? g->FloodTimeDiff : g->EbbTimeDiff;
            const DOUBLE& ratio = flood ? g->FloodRatio : g->EbbRatio;
            if (!bPresent(diff) || !bPresent(ratio)) {
                e.Type = NOCURR;
                continue;
            }
            e.Intensity *= ratio;
            s += (S64)diff;
            e.Direction = flood ? g->SecFloodDirValue : g->SecEbbDirValue;
            break;
        }
        case SLACK_BEFORE_FLOOD:
        case SLACK_BEFORE_EBB: {
            // SlackTimeDiff1 belongs to the slack before flood, SlackTimeDiff2 to the slack before
            // ebb.
            const DOUBLE& diff = e.Type == SLACK_BEFORE_FLOOD ? g->SlackTimeDiff1 : g->SlackTimeDiff2;
            if (!bPresent(diff)) {
                e.Type = NOCURR;
                continue;
            }
            s += (S64)diff;
            // Slack water has no direction, and -1.0 lies outside the range of degrees.
            e.Direction = -1.0;
            break;
        }
        default:
            return TC_UNSUPPORTED;
        }
        ERRORCODE status = TC_SUCCESS;
        UT_TIMEOFS timeOfDay;
        if (bOnDate(g->RefZoneOffset, s, date, &timeOfDay, &status))
            e.Time = timeOfDay;
        else if (status != TC_SUCCESS)
            return status;
        else
            e.Type = NOCURR;
    }
    return TC_SUCCESS;
}

ERRORCODE tc_NOAADailySimpleCurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, UT_DATE date, DAILY_CURRENTS* list) {
    // Only a secondary station with gaps needs work here. The list of a primary, or of a complete
    // secondary, is returned unchanged.
    if (secondary && !bCurrentSecondaryComplete(g)) return tc_NOAADailySecondaryCurrents(g, date, list);
    return TC_SUCCESS;
}

ERRORCODE tc_NOAAPrimaryRotaryCurrent(NOAA_CURRENT_GLOBALS* g, const void*, SLONG t, CURRENT* out) {
    UT_DATE d;
    UT_TIME tod;
    // The date and time of day are not used further; the call serves to reject a t that does not
    // convert. It takes t as UTC, and the zone offset is added afterwards for the engine.
    if (ut_time2date(g->StationZoneOffset, &d, &tod, t) != UT_OK) return TC_BAD_TIME;
    const S64 local = (S64)t + g->StationZoneOffset;
    ULONG e;
    if (!TC_engine_time(local, g->AxisA.Harmonics.ZoneShift, &e)) return TC_BAD_TIME;
    HARMONIC_MEMORY& m = memory(g->BPTable);
    TC_compute_primary_rotary_array(&g->Rotary, (SLONG)local, 0, 1, out, m.Buffer.El.CurrentData, m.Buffer.El.Fixed);
    return TC_SUCCESS;
}

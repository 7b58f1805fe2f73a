/*
 * Gives the tide height and the current at a time or over a range, and reads the table of stations
 * those answers come from. A station is built from a fixed record: its texts come from one
 * dictionary and its prediction series from another. Heights come from the interval series when
 * there is one, on a cubic through its samples, and otherwise from the high and low waters, joined
 * by half cosines. The queries move a predictor's own position with GetFirstAfter, GetNext and
 * GetPrevious, so two walks over one predictor must not be interleaved. The reader needs
 * ProcessBlock before it can hand out stations, which it builds on demand and caches by index.
 */
#include "chartengine/files/jub_tide_station.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_file_source.h"

namespace JubLib {

namespace {

// Half the width of the window searched around a time: twelve hours on either side.
constexpr Int64 HalfDayMs = 43200000;
constexpr double Pi = 3.141592653589793;
constexpr double HalfPi = 1.5707963267948966;

// a - b in milliseconds. The subtraction is unsigned because it then wraps for times far apart,
// where a signed one would overflow, which is undefined.
Int64 since(JubDateTime a, JubDateTime b) {
    return (Int64)((UInt64)a.msecSinceEpoch() - (UInt64)b.msecSinceEpoch());
}

// 1 - cos(pi (n - t) / (n - p)), by the sine the tables were computed with: 0 at n, 2 at p.
double remaining(JubDateTime p, JubDateTime n, JubDateTime t) {
    // Halfway between p and n the sine is of 0 and the result is 1. The times p and n must differ,
    // or this divides by zero.
    return 1.0 + std::sin(Pi * (double)since(n, t) / (double)since(n, p) - HalfPi);
}

// The share of a - b still to come, in millimetres, as a height.
JubHeight heightShare(JubHeight a, JubHeight b, double share) {
    JubHeight term;
    // The share runs from 0 to 2, hence the halving: at 2 the whole of a - b is still to come, at
    // 0 nothing is.
    term.setMillimeters((a - b).Millimeters() * share / 2);
    return term;
}

// Starts from the later height b and adds back what is still to come. From a = 1000 mm to b = 3000
// mm, halfway: the share is 1, the term -2000 * 1 / 2 = -1000, the height 2000 mm. An invalid term
// gives an invalid height.
JubHeight interpolate(JubHeight a, JubHeight b, JubDateTime p, JubDateTime n, JubDateTime t) {
    const JubHeight term = heightShare(a, b, remaining(p, n, t));
    return term.IsValid() ? b + term : JubHeight();
}

float interpolate(float a, float b, JubDateTime p, JubDateTime n, JubDateTime t) {
    return b + (float)(((double)a - (double)b) * remaining(p, n, t) / 2);
}

// Entries for a range: its steps, but never more than the series can fill.
size_t reservation(JubDateTime start, JubDateTime end, Int64 interval, JubDateTime last) {
    // The difference of two 64-bit times may need 65 bits, so it is taken in 128. The callers have
    // already refused an interval of zero or less and an end not after the start. This sizes a
    // reserve, not a limit: a range that includes both ends can hold one entry more.
    const __int128 steps = ((__int128)end.msecSinceEpoch() - start.msecSinceEpoch()) / interval;
    const __int128 filled =
        last > start ? ((__int128)last.msecSinceEpoch() - start.msecSinceEpoch()) / interval + 2 : 2;
    return (size_t)std::min(steps, filled);
}

// The last step of a range: t + interval would pass end (or leave 64 bits).
bool lastStep(JubDateTime t, JubDateTime end, Int64 interval) {
    // Needs t <= end, as the unsigned difference would otherwise wrap to a huge number. With an
    // interval of 10 minutes, 9 minutes left means the last step, while exactly 10 left allows one
    // more, which lands on end.
    return (UInt64)end.msecSinceEpoch() - (UInt64)t.msecSinceEpoch() < (UInt64)interval;
}

// Between two high and low waters the tide follows the half cosine from one to the other.
template <typename Predictor>
JubHeight predictionValues(Predictor& predictor, JubDateTime dateTime, JubHeight& heightDelta,
                           JubDateTime& timeDelta, JubHeight& high, JubHeight& low, double* rate) {
    // One pass finds both the neighbours of dateTime and the extremes of the window. A neighbour
    // half a day or more away is not found, and the height is then invalid.
    const JubDateTime end = dateTime + HalfDayMs;
    decltype(predictor.GetFirst()) previous, next;
    bool havePrevious = false, haveNext = false;
    for (auto p = predictor.GetFirstAfter(dateTime - HalfDayMs); p.IsValid() && p.GetDateTime() < end;
         p = predictor.GetNext()) {
        const JubHeight h = p.GetHeight();
        // A valid height passed in by the caller counts as a first bound, so callers wanting the
        // window's own extremes pass invalid ones.
        if (!high.IsValid() || h > high) high = h;
        if (!low.IsValid() || h < low) low = h;
        // Both neighbours are settled from here on; the rest of the walk serves high and low.
        if (haveNext) continue;
        if (p.GetDateTime() > dateTime) {
            next = p;
            haveNext = true;
        } else {
            previous = p;
            havePrevious = true;
        }
    }
    if (!havePrevious || !haveNext) return JubHeight();
    // Greater than zero, since previous is at or before dateTime and next is after it.
    const double span = (double)since(next.GetDateTime(), previous.GetDateTime());
    const double angle = Pi * (double)since(next.GetDateTime(), dateTime) / span;
    // The derivative of the half cosine, in millimetres a millisecond: positive while the tide
    // rises, zero at previous and greatest halfway.
    if (rate)
        *rate = (next.GetHeight() - previous.GetHeight()).Millimeters() * Pi * std::sin(angle) / (2 * span);
    // The heights are passed in reverse, so r is the change from now until next, positive when
    // next is higher. From 1000 mm to 3000 mm, halfway, r is 1000 mm and the height returned is
    // 3000 - 1000 = 2000 mm.
    const JubHeight r = heightShare(next.GetHeight(), previous.GetHeight(),
                                    remaining(previous.GetDateTime(), next.GetDateTime(), dateTime));
    // A duration carried in a date-time type: the milliseconds from dateTime to next.
    timeDelta = JubDateTime(since(next.GetDateTime(), dateTime));
    heightDelta = r;
    return r.IsValid() ? next.GetHeight() - r : JubHeight();
}

// A height sample of an interval series.
struct Sample {
    JubDateTime t;
    double mm = 0;
    // A default Sample is invalid and stands for a missing neighbour.
    bool valid = false;
};

// The time and the millimetres are filled in even when the sample is not valid, so test valid
// before using them.
Sample sampleOf(const JubTideIntervalPrediction& p) {
    Sample s;
    s.valid = p.IsValid() && p.GetHeight().IsValid();
    s.t = p.GetDateTime();
    s.mm = p.GetHeight().Millimeters();
    return s;
}

// The tide between samples b and c of an interval series (a before b and d after c, either missing
// at a series' end): the cubic whose slope at each sample is the one its neighbours give, so that
// the heights and their rate run on through the samples as the tide does, where a chord or a half
// cosine from sample to sample would stray and stop. Millimetres; *rate in millimetres a
// millisecond.
double curve(const Sample& a, const Sample& b, const Sample& c, const Sample& d, JubDateTime t,
             double* rate) {
    // The caller must pass b and c with c later than b, or h is zero or negative.
    const double h = (double)since(c.t, b.t);
    const double chord = (c.mm - b.mm) / h;
    const double ca = (double)since(c.t, a.t), db = (double)since(d.t, b.t);
    // The slope at b is that of the line from a to c, and the slope at c that of the line from b
    // to d. With a neighbour missing or out of order, the chord from b to c takes its place; with
    // both missing the curve is that straight line.
    const double mb = a.valid && ca > h ? (c.mm - a.mm) / ca : chord;
    const double mc = d.valid && db > h ? (d.mm - b.mm) / db : chord;
    // How far t lies from b to c: 0 at b, 1 at c.
    const double u = (double)since(t, b.t) / h, u2 = u * u, u3 = u2 * u;
    // The derivative of the polynomial below by u, divided by h to make it a rate by time.
    if (rate)
        *rate = ((6 * u2 - 6 * u) * b.mm + (3 * u2 - 4 * u + 1) * h * mb + (6 * u - 6 * u2) * c.mm +
                 (3 * u2 - 2 * u) * h * mc) /
                h;
    // Four evenly spaced samples of 0, 1000, 1000 and 0 mm give h * mb = 500 and h * mc = -500.
    // Halfway from b to c that makes 500 + 62.5 + 500 + 62.5 = 1125 mm, so the curve can rise
    // above both samples around a high water.
    return (2 * u3 - 3 * u2 + 1) * b.mm + (u3 - 2 * u2 + u) * h * mb + (3 * u2 - 2 * u3) * c.mm +
           (u3 - u2) * h * mc;
}

// The same walk over an interval series, the height on the curve through its samples.
JubHeight intervalValues(JubTideIntervalPredictor& predictor, JubDateTime dateTime, JubHeight& heightDelta,
                         JubDateTime& timeDelta, JubHeight& high, JubHeight& low, double* rate) {
    const JubDateTime start = dateTime - HalfDayMs, end = dateTime + HalfDayMs;
    // In time order a and b lie at or before dateTime, c and d after it.
    JubTideIntervalPrediction a, b, c, d;
    bool walked = false;
    JubTideIntervalPrediction p = predictor.GetFirstAfter(start);
    // The sample before the window's first, for the slope at the first.
    if (p.IsValid()) {
        b = predictor.GetPrevious();
        // Undoes the step back, so that the loop goes on from p and does not meet it twice.
        if (b.IsValid()) predictor.GetNext();
    }
    // Runs on past the window's end while d is missing, as the slope at c needs the sample after
    // it.
    for (; p.IsValid() && (p.GetDateTime() < end || !d.IsValid()); p = predictor.GetNext()) {
        const bool inWindow = p.GetDateTime() < end;
        const JubHeight h = p.GetHeight();
        // High and low are taken from the samples inside the window, not from the curve between
        // them.
        if (inWindow && (!high.IsValid() || h > high)) high = h;
        if (inWindow && (!low.IsValid() || h < low)) low = h;
        if (p.GetDateTime() <= dateTime) {
            a = b;
            b = p;
            // Tells a b found by this loop from the one fetched before it, which lies outside the
            // window and serves for a slope alone.
            walked = true;
        } else if (!c.IsValid()) {
            // The next sample is beyond the window: c stays invalid and so does the result.
            if (!inWindow) break;
            c = p;
        } else if (!d.IsValid()) {
            d = p;
        }
        // Beyond the window only the sample after the next one is wanted.
        if (!inWindow && d.IsValid()) break;
    }
    // The previous sample must be one of the window's, as the next one is.
    const Sample sb = sampleOf(b), sc = sampleOf(c);
    if (!walked || !sb.valid || !sc.valid || sb.t < start) return JubHeight();
    Sample sa = sampleOf(a);
    // A first sample not earlier than b cannot give a slope, so it is treated as missing.
    if (!sa.valid || !(sa.t < sb.t)) sa = Sample();
    // The rate is written here, before the height is checked, so callers must look at the returned
    // height first.
    const double mm = curve(sa, sb, sc, sampleOf(d), dateTime, rate);
    JubHeight r;
    // The change from now to the next sample, with the same sign as in predictionValues; taking it
    // from c's height below gives the height on the curve.
    r.setMillimeters(sc.mm - mm);
    if (!r.IsValid()) return JubHeight();
    timeDelta = JubDateTime(since(sc.t, dateTime));
    heightDelta = r;
    return c.GetHeight() - r;
}

// Walks an interval series forwards with the four samples around an ever later time: a and b at
// or before it, c and d after it.
class SampleWalk {
public:
    // Finds the first sample after from, steps back up to two samples for a and b, and returns by
    // as many steps. The predictor is then left at the newest sample read, where next() goes on,
    // so nothing else may move it during the walk.
    SampleWalk(JubTideIntervalPredictor& predictor, JubDateTime from) : m_predictor(predictor) {
        const JubTideIntervalPrediction p = predictor.GetFirstAfter(from);
        if (!p.IsValid()) return;
        const JubTideIntervalPrediction before = predictor.GetPrevious();
        if (before.IsValid()) {
            const JubTideIntervalPrediction twice = predictor.GetPrevious();
            if (twice.IsValid()) {
                m_s[0] = sampleOf(twice);
                predictor.GetNext();
            }
            m_s[1] = sampleOf(before);
            predictor.GetNext();
        }
        m_s[2] = sampleOf(p);
        m_s[3] = next();
    }
    // The height at t, not before the last time asked; false where the series has no sample at or
    // before t and one after it.
    bool at(JubDateTime t, double& mm) {
        // A time equal to c's moves on as well, making that sample b, where the curve gives its
        // exact height. At the end of the series next() supplies invalid samples, which stops the
        // loop.
        while (m_s[2].valid && !(t < m_s[2].t)) {
            m_s[0] = m_s[1];
            m_s[1] = m_s[2];
            m_s[2] = m_s[3];
            m_s[3] = next();
        }
        // The time of the last sample itself is refused too, as nothing follows it.
        if (!m_s[1].valid || !m_s[2].valid || t < m_s[1].t) return false;
        const Sample none;
        mm = curve(m_s[0].valid && m_s[0].t < m_s[1].t ? m_s[0] : none, m_s[1], m_s[2], m_s[3], t, nullptr);
        return true;
    }

private:
    // The first invalid sample, or one without a valid height, ends the series for good: the
    // predictor is not asked again.
    Sample next() {
        if (m_ended) return Sample();
        const Sample s = sampleOf(m_predictor.GetNext());
        m_ended = !s.valid;
        return s;
    }

    // Held by reference, so the predictor must outlive the walk.
    JubTideIntervalPredictor& m_predictor;
    // The slots are a, b, c and d of curve(), in that order.
    Sample m_s[4];
    bool m_ended = false;
};

// Entry i is the height at start + i * interval. The result stops at the first time the walk
// cannot answer, so it may be shorter than the range, or empty.
std::vector<JubHeight> intervalRange(JubTideIntervalPredictor& predictor, JubDateTime start, JubDateTime end,
                                     Int64 interval) {
    std::vector<JubHeight> out;
    out.reserve(reservation(start, end, interval, predictor.LastPredictionDateTime()));
    SampleWalk walk(predictor, start);
    double mm = 0;
    for (JubDateTime t = start; t <= end && walk.at(t, mm);) {
        JubHeight h;
        h.setMillimeters(mm);
        out.push_back(h);
        // Tested before adding, so t + interval can neither pass end nor overflow.
        if (lastStep(t, end, interval)) break;
        t = t + interval;
    }
    return out;
}

template <typename Predictor>
std::vector<JubHeight> heightRange(Predictor& predictor, JubDateTime start, JubDateTime end, Int64 interval) {
    std::vector<JubHeight> out;
    out.reserve(reservation(start, end, interval, predictor.LastPredictionDateTime()));
    auto next = predictor.GetFirstAfter(start);
    // Fetches the entry before next, then steps forward again so that a later GetNext yields the
    // one after next.
    auto previous = predictor.GetPrevious();
    predictor.GetNext();
    for (JubDateTime t = start; next.IsValid() && previous.IsValid() && t <= end;) {
        out.push_back(interpolate(previous.GetHeight(), next.GetHeight(), previous.GetDateTime(),
                                  next.GetDateTime(), t));
        if (lastStep(t, end, interval)) break;
        t = t + interval;
        // A step that lands exactly on next keeps the old pair, where the share still to come is 0
        // and the result is next's own height.
        if (next.GetDateTime() < t) {
            previous = next;
            next = predictor.GetNext();
        }
    }
    return out;
}

}  // namespace

// ---- station records

JubTideStationStruct::JubTideStationStruct(QSharedPointer<QIODevice> device, Int64 size) {
    if (!Read(device, size)) throw JubTideCurrentException("Error reading tide station struct.");
}

bool JubTideStationStruct::Read(QSharedPointer<QIODevice> buffer, Int64 size) {
    *this = JubTideStationStruct();
    // The record is reset first, so no field keeps a value from an earlier read.
    return ReadStruct(*this, size, buffer);
}

// ---- stations

JubTideStation::JubTideStation() = default;

JubTideStation::JubTideStation(JubTideStationStruct station, JubDictionaryPtr stringDictionary,
                               JubDictionaryPtr binaryDictionary) {
    // A null date selects the Create calls without a window; the two spans are then not looked at.
    build(station, stringDictionary, binaryDictionary, nullptr, JubTimeSpan(), JubTimeSpan());
}

JubTideStation::JubTideStation(JubTideStationStruct station, JubDictionaryPtr stringDictionary,
                               JubDictionaryPtr binaryDictionary, JubDateTime dateTime, JubTimeSpan before,
                               JubTimeSpan after) {
    build(station, stringDictionary, binaryDictionary, &dateTime, before, after);
}

void JubTideStation::build(const JubTideStationStruct& s, JubDictionaryPtr strings, JubDictionaryPtr binary,
                           const JubDateTime* dateTime, JubTimeSpan before, JubTimeSpan after) {
    if (strings) {
        m_id = strings->GetText(s.IdStrIndex);
        m_name = strings->GetText(s.NameStrIndex);
        // 0xFFFFFFFF marks an absent index, here and for the prediction series below.
        if (s.ReferenceIdStrIndex != 0xFFFFFFFF) m_referenceID = strings->GetText(s.ReferenceIdStrIndex);
    }
    m_location = JubLocation(s.Latitude, s.Longitude);
    // Without this dictionary the station still has its texts and location, but no predictors.
    if (!binary) return;
    // An unreadable header leaves that predictor out; an unknown encoding refuses the station.
    auto make = [&](UInt32 index, auto create) {
        if (index == 0xFFFFFFFF) return;
        // Outside the try, so an exception from the lookup reaches the caller, unlike a
        // JubTideCurrentException from create.
        const QByteArray bytes = binary->GetBytes(index);
        try {
            create(bytes);
        } catch (const JubTideCurrentException&) {
        }
    };
    make(s.IntervalPredictionsIndex, [&](const QByteArray& b) {
        m_tideIntervalPredictor = dateTime ? JubTideIntervalPredictor::Create(b, *dateTime, before, after)
                                           : JubTideIntervalPredictor::Create(b);
    });
    // The extremes, like the sun and moon events further down, are created without the window even
    // when a date is given.
    make(s.ExtremePredictionsIndex,
         [&](const QByteArray& b) { m_tideExtremesPredictor = JubTideExtremesPredictor::Create(b); });
    make(s.CurrentPredictionsIndex, [&](const QByteArray& b) {
        m_tideCurrentPredictor = dateTime ? JubTideCurrentPredictor::Create(b, *dateTime, before, after)
                                          : JubTideCurrentPredictor::Create(b);
    });
    make(s.SunEventsIndex, [&](const QByteArray& b) { m_sunPredictor = JubMoonSunPredictor::Create(b); });
    make(s.MoonEventsIndex, [&](const QByteArray& b) { m_moonPredictor = JubMoonSunPredictor::Create(b); });
}

JubHeight JubTideStation::tideAt(JubDateTime dateTime, JubHeight& heightDelta, JubDateTime& timeDelta,
                                 JubHeight& high, JubHeight& low, double* rate) {
    // The choice rests on which predictor exists, not on its answer: an invalid height from the
    // interval series does not fall back to the extremes.
    if (m_tideIntervalPredictor)
        return intervalValues(*m_tideIntervalPredictor, dateTime, heightDelta, timeDelta, high, low, rate);
    if (m_tideExtremesPredictor)
        return predictionValues(*m_tideExtremesPredictor, dateTime, heightDelta, timeDelta, high, low, rate);
    return JubHeight();
}

JubHeight JubTideStation::GetTidePredictionValues(JubDateTime dateTime, JubHeight& heightDelta,
                                                  JubDateTime& timeDelta, JubHeight& high, JubHeight& low) {
    // On an invalid height the two deltas keep the caller's values, while high and low may already
    // have been widened.
    return tideAt(dateTime, heightDelta, timeDelta, high, low, nullptr);
}

JubHeight JubTideStation::GetTideHeightAndDirection(JubDateTime dateTime, int& direction) {
    JubHeight heightDelta(0), high, low;
    JubDateTime timeDelta(0);
    // Not a number until a rate is written, so a query that finds none fails the isfinite test
    // below.
    double rate = NAN;
    const JubHeight height = tideAt(dateTime, heightDelta, timeDelta, high, low, &rate);
    // The rate that counts as moving grows with the window's range. For 4000 mm it is about
    // 0.0000463 mm a millisecond, or 167 mm an hour: a faster rise gives 1, a faster fall -1, and
    // anything slower 0.
    const double scale = (high - low).Millimeters() * 1.1574074074074074e-8;
    direction = 0;
    // The rate of the tide itself, not the change left to the next sample, which falls to nothing
    // at every sample: without a height, a rate or a range there is nothing to compare.
    if (!height.IsValid() || scale == 0 || !std::isfinite(rate) || !std::isfinite(scale)) return height;
    const double ratio = rate / scale;
    direction = ratio > 1 ? 1 : ratio < -1 ? -1 : 0;
    return height;
}

float JubTideStation::GetCurrentSpeedAndDirection(JubDateTime dateTime, UInt16& direction) {
    // -1 tells that there is no current predictor; direction is then left as it was.
    if (!m_tideCurrentPredictor) return -1;
    JubTideCurrentPredictor& c = *m_tideCurrentPredictor;
    const JubTideCurrentPrediction next = c.GetFirstAfter(dateTime);
    const JubTideCurrentPrediction previous = c.GetPrevious();
    direction = c.GetDirection(next);
    // 0xFFFF means the entry has no direction of its own, so the one before it is asked.
    if (direction == 0xFFFF && previous.IsValid()) direction = c.GetDirection(previous);
    // The speed of the entry after dateTime, without interpolation.
    return (float)next.GetSpeed() / (float)c.GetSpeedFactor();
}

JubTideCurrentPrediction JubTideStation::GetCurrentPredictionValues(JubDateTime dateTime, float& knots,
                                                                    float& knotsHigh, UInt16& direction) {
    if (!m_tideCurrentPredictor) return JubTideCurrentPrediction();
    JubTideCurrentPredictor& c = *m_tideCurrentPredictor;
    const float factor = (float)c.GetSpeedFactor();
    const JubDateTime end = dateTime + HalfDayMs;
    JubTideCurrentPrediction previous, next;
    bool havePrevious = false, haveNext = false;
    float previousKnots = 0;
    byte highest = 0;
    for (JubTideCurrentPrediction p = c.GetFirstAfter(dateTime - HalfDayMs);
         p.IsValid() && p.GetDateTime() < end; p = c.GetNext()) {
        // Raw speeds are compared here and divided by the factor once, after the loop.
        highest = std::max(highest, p.GetSpeed());
        if (haveNext) continue;
        if (p.GetDateTime() > dateTime) {
            next = p;
            haveNext = true;
            // Next's own speed stands as the answer when no earlier entry is found; with both, the
            // interpolation below replaces it.
            knots = (float)p.GetSpeed() / factor;
            direction = c.GetDirection(next);
            // Previous is final at this point, since entries after next are no longer examined for
            // it.
            if (havePrevious) previousKnots = (float)previous.GetSpeed() / factor;
        } else {
            previous = p;
            havePrevious = true;
        }
    }
    knotsHigh = (float)highest / factor;
    if (havePrevious && haveNext)
        knots = interpolate(previousKnots, knots, previous.GetDateTime(), next.GetDateTime(), dateTime);
    if (direction == 0xFFFF && havePrevious) direction = c.GetDirection(previous);
    return next;
}

std::vector<JubHeight> JubTideStation::GetTidePredictionRange(JubDateTime startDate, JubDateTime endDate,
                                                              JubTimeSpan interval) {
    // An interval of zero or less would divide by zero in reservation() or never reach the end.
    if (!(startDate < endDate) || interval.Milliseconds() <= 0) return {};
    if (m_tideIntervalPredictor)
        return intervalRange(*m_tideIntervalPredictor, startDate, endDate, interval.Milliseconds());
    if (m_tideExtremesPredictor)
        return heightRange(*m_tideExtremesPredictor, startDate, endDate, interval.Milliseconds());
    return {};
}

std::vector<float> JubTideStation::GetCurrentPredictionRange(JubDateTime startDate, JubDateTime endDate,
                                                             JubTimeSpan interval,
                                                             std::vector<UInt16>& directions) {
    // Cleared before any early return, so directions has the same length as the result, even an
    // empty one.
    directions.clear();
    std::vector<float> out;
    const Int64 step = interval.Milliseconds();
    if (!m_tideCurrentPredictor || !(startDate < endDate) || step <= 0) return out;
    JubTideCurrentPredictor& c = *m_tideCurrentPredictor;
    const size_t reserve = reservation(startDate, endDate, step, c.LastPredictionDateTime());
    out.reserve(reserve);
    directions.reserve(reserve);
    JubTideCurrentPrediction next = c.GetFirstAfter(startDate);
    JubTideCurrentPrediction previous = c.GetPrevious();
    c.GetNext();
    const float factor = (float)c.GetSpeedFactor();
    float nextKnots = (float)next.GetSpeed() / factor, previousKnots = (float)previous.GetSpeed() / factor;
    for (JubDateTime t = startDate; next.IsValid() && previous.IsValid() && t <= endDate;) {
        out.push_back(interpolate(previousKnots, nextKnots, previous.GetDateTime(), next.GetDateTime(), t));
        // Next decides the direction when it is marked as flood or ebb; otherwise previous does.
        directions.push_back(c.GetDirection(
            next.GetFlags() & (JubTideCurrentFlags_Flood | JubTideCurrentFlags_Ebb) ? next : previous));
        if (lastStep(t, endDate, step)) break;
        t = t + step;
        if (next.GetDateTime() < t) {
            previous = next;
            next = c.GetNext();
            // Entries that repeat the speed and flags of previous are passed over, so a run
            // becomes one span. For 1.0, 1.0 and 1.2 knots at 10:00, 10:10 and 10:20, the
            // interpolation runs from 10:00 to 10:20.
            while (next.IsValid() && next.GetSpeed() == previous.GetSpeed() &&
                   next.GetFlags() == previous.GetFlags())
                next = c.GetNext();
            nextKnots = (float)next.GetSpeed() / factor;
            previousKnots = (float)previous.GetSpeed() / factor;
        }
    }
    return out;
}

// ---- the station table

JubTideStationReader::JubTideStationReader() {
    m_stationCache.setMaxCost(CacheCapacity);
}

JubTideStationReaderPtr JubTideStationReader::Create() {
    JubTideStationReaderPtr reader(new JubTideStationReader());
    // A weak reference, as a strong one would keep the reader alive for ever. It can be taken once
    // the shared pointer exists, which is why the constructor does not do it.
    reader->m_self = reader.toWeakRef();
    return reader;
}

bool JubTideStationReader::ProcessBlock(JubBlockPtr block, Int64 offset,
                                        QSharedPointer<JubFileSource> source) {
    // Without a source the dictionaries already held stay in use.
    if (source) {
        m_stringDictionary =
            source->GetDictionary(offset, JubBlockId_TideAndCurrentsDictionary, DictionaryLanguage_Unknown);
        m_binaryDictionary =
            source->GetDictionary(offset, JubBlockId_TidePredictions, DictionaryLanguage_Unknown);
    }
    // Without a block the station table and the cache stay as they were.
    if (!block) return true;
    QSharedPointer<QIODevice> buffer = block->Buffer();
    const JubTideStationStruct first(buffer, sizeof(JubTideStationStruct));
    // A record smaller than its size and three text indexes names no station (and a zero size
    // would divide by zero).
    if (first.StructSize < 16) throw JubTideCurrentException("Error reading tide station struct.");
    // The first record's size is the stride for the whole table.
    const Int32 size = first.StructSize;
    // The cache is keyed by index, and an index may now name another station.
    m_stationCache.clear();
    // A partial record at the end is dropped: 1000 bytes at 48 a record make 20 stations and leave
    // 40 bytes over.
    m_count = (Int32)(block->data().size() / size);
    m_stationStructs.assign((size_t)m_count, JubTideStationStruct());
    for (Int32 i = 0; i < m_count; i++) {
        // Each record is sought by its index, so its start does not depend on how much the
        // previous read consumed.
        buffer->seek((qint64)i * size);
        m_stationStructs[(size_t)i] = JubTideStationStruct(buffer, size);
    }
    return true;
}

void JubTideStationReader::checkIndex(int index) const {
    if (index < 0 || index >= m_count) throw JubTideCurrentException("Station index out of range.");
}

JubTideStationPtr JubTideStationReader::keep(int index, JubTideStationPtr station) {
    const int cost = stationMemorySize(station);
    // QCache deletes what it cannot hold at once: such a station is handed out unkept.
    if (cost > m_stationCache.maxCost()) {
        // An older station under this index must go too, or the next request would get it instead.
        m_stationCache.remove(index);
        return station;
    }
    // The cache owns a shared pointer, not the station, so eviction drops one reference and
    // stations already handed out live on.
    m_stationCache.insert(index, new JubTideStationPtr(station), cost);
    return station;
}

JubTideStationPtr JubTideStationReader::ReadTideStation(int index) {
    checkIndex(index);
    // Both overloads share this cache, so a hit may be a station loaded with a window. The pointer
    // is copied out at once, since a later insert may delete the cached one.
    if (JubTideStationPtr* cached = m_stationCache.object(index)) return *cached;
    JubTideStationPtr station(
        new JubTideStation(m_stationStructs[(size_t)index], m_stringDictionary, m_binaryDictionary));
    return keep(index, station);
}

JubTideStationPtr JubTideStationReader::ReadTideStation(int index, JubDateTime dateTime, JubTimeSpan before,
                                                        JubTimeSpan after) {
    checkIndex(index);
    if (JubTideStationPtr* cached = m_stationCache.object(index)) {
        const JubTideStationPtr& s = *cached;
        // One predictor speaks for the whole station: the interval series, else the current, else
        // the extremes.
        JubTidePredictor* first = nullptr;
        if (s->TideIntervalPredictor())
            first = s->TideIntervalPredictor().data();
        else if (s->TideCurrentPredictor())
            first = s->TideCurrentPredictor().data();
        else if (s->TideExtremesPredictor())
            first = s->TideExtremesPredictor().data();
        const JubDateTime f = first ? first->FirstPredictionDateTime() : JubDateTime(0);
        const JubDateTime l = first ? first->LastPredictionDateTime() : JubDateTime(0);
        // A series with an end before the epoch counts as a miss and the station is loaded again.
        const bool negative = first && (f.msecSinceEpoch() < 0 || l.msecSinceEpoch() < 0);
        // The cached series must reach beyond the requested span on both sides; merely touching an
        // end is a miss. The spans are compared as asked, before the widening below.
        if (!negative && f < dateTime - before && dateTime + after < l) return s;
    }
    // Short requests load at least the minimum, so later ones for times close by can be met from
    // the cache.
    if (before < MinimumWindow) before = JubTimeSpan(MinimumWindow);
    if (after < MinimumWindow) after = JubTimeSpan(MinimumWindow);
    JubTideStationPtr station(new JubTideStation(m_stationStructs[(size_t)index], m_stringDictionary,
                                                 m_binaryDictionary, dateTime, before, after));
    return keep(index, station);
}

int JubTideStationReader::stationMemorySize(JubTideStationPtr station) {
    if (!station) return 4;
    // Summed in 64 bits and capped at the end, so that a large count cannot overflow into a
    // negative cost. A station with no datum and just a current predictor of 1000 entries costs 92
    // + 144 + 4000 = 4236.
    qint64 cost = 4 + 88 + (station->datum() ? 8 : 0);
    if (auto p = station->MoonPredictor()) cost += 136 + 2 * (qint64)p->PredictionCount();
    if (auto p = station->SunPredictor()) cost += 136 + 2 * (qint64)p->PredictionCount();
    if (auto p = station->TideCurrentPredictor()) cost += 144 + 4 * (qint64)p->PredictionCount();
    if (auto p = station->TideExtremesPredictor()) cost += 152 + 4 * (qint64)p->PredictionCount();
    if (auto p = station->TideIntervalPredictor()) cost += 144 + (qint64)p->PredictionCount();
    return (int)std::min<qint64>(cost, std::numeric_limits<int>::max());
}

}  // namespace JubLib

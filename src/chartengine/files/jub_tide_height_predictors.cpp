/*
 * Decodes delta-coded tide series and walks them in both directions, one class for alternating
 * high and low waters and one for heights at a fixed interval. Construction copies the header
 * fields, checks the encoding and takes the record area from JubTideRecordArea. A walk opens with
 * GetFirst or GetFirstAfter, which set the running prediction and the cursor; GetNext and
 * GetPrevious then add or subtract one record. Record 0 belongs to the first prediction itself, so
 * a forward walk begins with record 1.
 */
#include "chartengine/files/jub_tide_height_predictors.h"

#include <algorithm>
#include <limits>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// Time sums wrap instead of overflowing.
JubDateTime later(JubDateTime t, Int64 ms) {
    return t + ms;
}
JubDateTime earlier(JubDateTime t, Int64 ms) {
    return t - ms;
}
// Multiplies modulo 2^64 through unsigned values, because signed overflow is undefined in C++.
Int64 wrappedProduct(Int64 a, Int64 b) {
    return (Int64)((UInt64)a * (UInt64)b);
}

}  // namespace

// ---- high and low waters

JubTideExtremesPredictorPtr JubTideExtremesPredictor::Create(const QByteArray& series) {
    if (series.isEmpty()) return JubTideExtremesPredictorPtr();
    JubTideExtremesPredictorPtr p(new JubTideExtremesPredictor(series));
    // The object keeps only a weak reference to itself: a strong one would hold its own count
    // above zero, and it would never be freed.
    p->SetSelf(p.toWeakRef());
    return p;
}

JubTideExtremesPredictor::JubTideExtremesPredictor() = default;

JubTideExtremesPredictor::JubTideExtremesPredictor(const QByteArray& series)
    : m_header(series, sizeof(JubTidePredictionHeaderStruct)) {
    m_firstPredictionDateTime = JubDateTime(m_header.StartDateTime);
    m_firstPredictionHeight = JubHeight((int)m_header.StartHeight);
    m_heightFactor = m_header.HeightFactor;
    m_intervalFactor = m_header.IntervalFactor;
    m_mllwDatumOffset = JubHeight((int)m_header.MllwDatumOffset);
    if (m_header.Encoding != JubTideEncoding_Extremes001) throw JubException("can't understand encoding");
    m_extremeData = JubTideRecordArea(series, m_header.HeaderSize, m_header.qCompressed());
    // A record is 4 bytes and a partial one at the end is dropped: 10 bytes count as 2 records.
    m_predictionCount = (Int32)(m_extremeData.size() / 4);
}

// The datum offset is added only here; later heights inherit it through the running prediction.
JubTideExtremesPrediction JubTideExtremesPredictor::GetFirst() {
    JubHeight h = m_firstPredictionHeight;
    if (m_mllwDatumOffset.IsValid()) h = h + m_mllwDatumOffset;
    m_previousPrediction = JubTideExtremesPrediction(m_firstPredictionDateTime, h,
                                                     m_header.Flags & JubTidePredictionsFlags_FirstHigh);
    m_previousPredictionIndex = 1;
    return m_previousPrediction;
}

// At the end the cursor and the running prediction stay as they were, so GetPrevious can still
// step back from the last prediction.
JubTideExtremesPrediction JubTideExtremesPredictor::GetNext() {
    const Int32 i = m_previousPredictionIndex;
    if (i < 0 || i >= m_predictionCount) return JubTideExtremesPrediction();
    JubTideExtremes001Prediction r;
    r.Read(m_extremeData, i);
    // High and low waters alternate, so the kind is not stored per record but flipped at each
    // step.
    m_previousPrediction = JubTideExtremesPrediction(
        later(m_previousPrediction.GetDateTime(), intervalOf(r)),
        JubTideHeightStep(m_previousPrediction.GetHeight(), heightOf(r)), !m_previousPrediction.IsHigh());
    m_previousPredictionIndex = i + 1;
    return m_previousPrediction;
}

// Undoes the record that led to the current prediction. With the cursor at 3 the running
// prediction is number 2; subtracting record 2 gives number 1, and the cursor becomes 2.
JubTideExtremesPrediction JubTideExtremesPredictor::GetPrevious() {
    const Int32 i = m_previousPredictionIndex;
    if (i <= 0 || i - 1 >= m_predictionCount) return JubTideExtremesPrediction();
    m_previousPredictionIndex = i - 1;
    JubTideExtremes001Prediction r;
    r.Read(m_extremeData, i - 1);
    m_previousPrediction = JubTideExtremesPrediction(
        earlier(m_previousPrediction.GetDateTime(), intervalOf(r)),
        JubTideHeightStep(m_previousPrediction.GetHeight(), -heightOf(r)), !m_previousPrediction.IsHigh());
    return m_previousPrediction;
}

// Searches from the start on each call, because the intervals vary and a time is found only by
// summing them.
JubTideExtremesPrediction JubTideExtremesPredictor::GetFirstAfter(JubDateTime when) {
    const JubTideExtremesPrediction first = GetFirst();
    if (first.GetDateTime() >= when) return m_predictionCount >= 2 ? first : JubTideExtremesPrediction();
    if (m_predictionCount < 2) return JubTideExtremesPrediction();
    for (Int32 i = 1; i < m_predictionCount; i++) {
        const JubTideExtremesPrediction p = GetNext();
        // With 5 records a match at index 3 is returned, but one at index 4, the last, gives the
        // invalid prediction.
        if (p.GetDateTime() >= when) return i + 1 < m_predictionCount ? p : JubTideExtremesPrediction();
    }
    return JubTideExtremesPrediction();
}

// Sums on a local time so that the cursor does not move, and keeps the result, since the records
// do not change after construction.
JubDateTime JubTideExtremesPredictor::LastPredictionDateTime() {
    if (!m_lastPredictionCalculated) {
        JubDateTime t = m_firstPredictionDateTime;
        JubTideExtremes001Prediction r;
        for (Int32 i = 1; i < m_predictionCount; i++) {
            r.Read(m_extremeData, i);
            t = later(t, intervalOf(r));
        }
        m_lastPredictionDateTime = t;
        m_lastPredictionCalculated = true;
    }
    return m_lastPredictionDateTime;
}

// ---- heights at an interval

JubTideIntervalPredictorPtr JubTideIntervalPredictor::Create(const QByteArray& series) {
    if (series.isEmpty()) return JubTideIntervalPredictorPtr();
    JubTideIntervalPredictorPtr p(new JubTideIntervalPredictor(series));
    p->SetSelf(p.toWeakRef());
    return p;
}

JubTideIntervalPredictorPtr JubTideIntervalPredictor::Create(const QByteArray& series, JubDateTime dateTime,
                                                             JubTimeSpan before, JubTimeSpan after) {
    if (series.isEmpty()) return JubTideIntervalPredictorPtr();
    JubTideIntervalPredictorPtr p(new JubTideIntervalPredictor(series, dateTime, before, after));
    p->SetSelf(p.toWeakRef());
    return p;
}

JubTideIntervalPredictor::JubTideIntervalPredictor() = default;

// Has to run before decodeInterval001, which uses the header, the first time and the interval.
void JubTideIntervalPredictor::readHeader(const QByteArray& series) {
    m_header = JubTidePredictionHeaderStruct(series, sizeof(JubTidePredictionHeaderStruct));
    m_firstPredictionDateTime = JubDateTime(m_header.StartDateTime);
    m_firstPredictionHeight = JubHeight((int)m_header.StartHeight);
    m_interval = JubTimeSpan(m_header.Interval);
    m_heightFactor = m_header.HeightFactor;
    m_mllwDatumOffset = JubHeight((int)m_header.MllwDatumOffset);
    if (m_header.Encoding != JubTideEncoding_Interval001) throw JubException("can't understand encoding");
    // Walks by time divide by the interval.
    if (m_header.Interval <= 0) throw JubTideCurrentException("Error reading tide prediction header struct.");
}

// One signed byte is stored per prediction, so limit counts predictions as well as bytes. May run
// again on the same object to replace a trimmed area.
void JubTideIntervalPredictor::decodeInterval001(const QByteArray& series, qsizetype limit) {
    if (m_header.Encoding != JubTideEncoding_Interval001) throw JubException("can't understand encoding");
    m_deltaData = JubTideRecordArea(series, m_header.HeaderSize, m_header.qCompressed(), limit);
    m_predictionCount = (Int32)m_deltaData.size();
    // A height remembered by GetFirstAfter belongs to the former data.
    m_foundIndex = 0;
    m_lastPredictionDateTime =
        later(m_firstPredictionDateTime, wrappedProduct(m_interval.Milliseconds(), m_predictionCount));
}

JubTideIntervalPredictor::JubTideIntervalPredictor(const QByteArray& series) {
    readHeader(series);
    decodeInterval001(series);
}

JubTideIntervalPredictor::JubTideIntervalPredictor(const QByteArray& series, JubDateTime dateTime,
                                                   JubTimeSpan before, JubTimeSpan after) {
    readHeader(series);
    const JubDateTime start = dateTime - before;
    if (start.msecSinceEpoch() < 0 || start <= m_firstPredictionDateTime) {
        decodeInterval001(series);
        return;
    }
    const Int64 interval = m_interval.Milliseconds();
    // Index of the last prediction at or before the window end; n + 2 bytes keep one more. With a
    // 6-minute interval and an end 60 minutes after the first prediction, n is 10 and 12 bytes are
    // kept, index 11 standing at 66 minutes.
    const __int128 n = ((__int128)dateTime.msecSinceEpoch() + after.Milliseconds() -
                        m_firstPredictionDateTime.msecSinceEpoch()) /
                       interval;
    // The window ends two or more intervals before the first prediction. As a limit, 0 would keep
    // nothing and a negative value would mean no limit.
    if (n + 2 <= 0) {
        decodeInterval001(series);
        return;
    }
    const __int128 most = std::numeric_limits<Int32>::max();
    decodeInterval001(series, (qsizetype)(n + 2 > most ? most : n + 2));
    if (!GetFirstAfter(start).IsValid()) {
        // Nothing kept lies at or after the window start: keep the whole series.
        decodeInterval001(series);
        // GetFirstAfter left the cursor at the end of the trimmed data, a place without meaning in
        // the full series.
        m_previousPrediction = JubTideIntervalPrediction();
        m_previousPredictionIndex = 0;
        return;
    }
    // The match has index 1 or higher, since start lies after the first prediction, so one step
    // back gives the last prediction before the window.
    const JubTideIntervalPrediction p = GetPrevious();
    m_firstPredictionDateTime = p.GetDateTime();
    m_firstPredictionHeight = p.GetHeight();
    // The height taken over already contains the datum offset; clearing it keeps GetFirst from
    // adding it twice.
    m_mllwDatumOffset = JubHeight();
    // Keeps the new first prediction's own byte at position 0. If that prediction was number 7,
    // the cursor is 8 and byte 7 moves to the front, so byte 1 again leads to the second
    // prediction.
    m_deltaData = m_deltaData.mid(m_previousPredictionIndex - 1);
    // Both indexes counted from the old start; a kept m_foundIndex would pair its height with the
    // wrong prediction.
    m_foundIndex = 0;
    m_previousPredictionIndex = 0;
    m_predictionCount = (Int32)m_deltaData.size();
    m_lastPredictionDateTime = later(m_firstPredictionDateTime, wrappedProduct(interval, m_predictionCount));
}

JubHeight JubTideIntervalPredictor::deltaAt(Int32 index) const {
    return JubTideHeightStep(JubHeight(0), stepAt(index));
}

JubTideIntervalPrediction JubTideIntervalPredictor::GetFirst() {
    JubHeight h = m_firstPredictionHeight;
    if (m_mllwDatumOffset.IsValid()) h = h + m_mllwDatumOffset;
    m_previousPrediction = JubTideIntervalPrediction(m_firstPredictionDateTime, h);
    m_previousPredictionIndex = 1;
    return m_previousPrediction;
}

// Ends at index m_predictionCount - 2, the same last index that GetFirstAfter can return.
JubTideIntervalPrediction JubTideIntervalPredictor::GetNext() {
    const Int32 i = m_previousPredictionIndex;
    if (i < 0 || i >= m_predictionCount - 1) return JubTideIntervalPrediction();
    m_previousPrediction =
        JubTideIntervalPrediction(later(m_previousPrediction.GetDateTime(), m_interval.Milliseconds()),
                                  JubTideHeightStep(m_previousPrediction.GetHeight(), stepAt(i)));
    m_previousPredictionIndex = i + 1;
    return m_previousPrediction;
}

JubTideIntervalPrediction JubTideIntervalPredictor::GetPrevious() {
    const Int32 i = m_previousPredictionIndex;
    if (i < 1 || i - 1 >= m_predictionCount) return JubTideIntervalPrediction();
    m_previousPredictionIndex = i - 1;
    m_previousPrediction =
        JubTideIntervalPrediction(earlier(m_previousPrediction.GetDateTime(), m_interval.Milliseconds()),
                                  JubTideHeightStep(m_previousPrediction.GetHeight(), -stepAt(i - 1)));
    return m_previousPrediction;
}

// Finds the index by division; adding interval - 1 rounds it up. With an interval of 360000 ms and
// a time 800000 ms after the first prediction, (800000 + 359999) / 360000 gives index 3, at
// 1080000 ms. Only the height needs the bytes up to that index.
JubTideIntervalPrediction JubTideIntervalPredictor::GetFirstAfter(JubDateTime when) {
    const Int64 interval = m_interval.Milliseconds();
    if (interval <= 0) return JubTideIntervalPrediction();  // only an empty predictor
    // 64-bit (and wider) arithmetic: a far date never narrows into a wrong index.
    const __int128 n =
        ((__int128)when.msecSinceEpoch() + (interval - 1) - m_firstPredictionDateTime.msecSinceEpoch()) /
        interval;
    __int128 limit = n + 1;
    if (limit >= m_predictionCount) {
        m_previousPredictionIndex = m_predictionCount;
        return JubTideIntervalPrediction();
    }
    // A time well before the first prediction gives a limit of 0 or less; 1 selects the first
    // prediction.
    if (limit <= 0) limit = 1;
    GetFirst();
    const Int32 count = (Int32)limit;
    // Repeated addition of the interval wraps exactly as one product does.
    const JubDateTime t = later(m_previousPrediction.GetDateTime(), wrappedProduct(interval, count - 1));
    JubHeight h = m_previousPrediction.GetHeight();
    // Heights follow step by step, so the walk may go on from where the last one arrived.
    Int32 from = 1;
    // The remembered height includes the bytes up to m_foundIndex - 1, so adding goes on with byte
    // m_foundIndex. An earlier target or an invalid height starts again at byte 1.
    if (m_foundIndex >= 1 && m_foundIndex <= count && m_foundHeight.IsValid()) {
        from = m_foundIndex;
        h = m_foundHeight;
    }
    // The bytes' running sum, and the height after every step from it when none leaves 32 bits;
    // else step by step, where such a height turns invalid.
    const sbyte* d = reinterpret_cast<const sbyte*>(m_deltaData.constData());
    Int64 sum = 0, low = 0, high = 0;
    for (Int32 k = from; k < count; k++) {
        sum += d[k];
        low = std::min(low, sum);
        high = std::max(high, sum);
    }
    const __int128 base = h.ToInt(), factor = m_heightFactor;
    // Each intermediate height lies between a and b, whichever way the factor's sign orders them,
    // so testing these two replaces a test per step. With base 100, factor 10 and bytes 3, -5, 1
    // the sums are 3, -2, -1; a is 80, b is 130 and the height becomes 90.
    const __int128 a = base + factor * low, b = base + factor * high;
    const __int128 lowest = std::numeric_limits<Int32>::min(), highest = std::numeric_limits<Int32>::max();
    if (a >= lowest && a <= highest && b >= lowest && b <= highest) {
        h = JubHeight((int)(base + factor * sum));
    } else {
        for (Int32 k = from; k < count; k++) h = JubTideHeightStep(h, stepAt(k));
    }
    m_previousPrediction = JubTideIntervalPrediction(t, h);
    m_previousPredictionIndex = (Int32)limit;
    m_foundIndex = count;
    m_foundHeight = h;
    return m_previousPrediction;
}

}  // namespace JubLib

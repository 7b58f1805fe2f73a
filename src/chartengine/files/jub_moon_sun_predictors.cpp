/*
 * Decodes series of rise and set times and of moon phases, in which the header gives the first
 * event and each 2-byte record leads to the next. JubMoonSunWalk keeps a cursor of last event,
 * current interval and record index; GetFirst sets it and GetNext advances it through the
 * subclass's step. A subclass passes its header to setHeader and then its records to setRecords,
 * and GetFirst must be called before GetNext.
 */
#include "chartengine/files/jub_moon_sun_predictors.h"

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

constexpr Int64 DayMs = 86400000;

// Rounds towards minus infinity, where plain division rounds towards zero. A time of -1 ms gives
// day -1 instead of 0, so times before the epoch fall in the day that contains them.
Int64 floorDiv(Int64 a, Int64 b) {
    Int64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) q--;
    return q;
}

}  // namespace

// ---- the shared walk

void JubMoonSunWalk::setHeader(const JubMoonSunEventsHeaderStruct& header) {
    // setRecords must follow a new header, because it is what drops the cached last time worked
    // out from the old one.
    m_header = header;
    m_firstPredictionDateTime = JubDateTime(header.StartDateTime);
    m_positiveDeltaFactor = JubTimeSpan(header.PositiveDeltaFactor);
    m_deltaFactor = header.DeltaFactor;
}

void JubMoonSunWalk::setRecords(const QByteArray& records) {
    m_data = records;
    // An odd last byte is dropped: 7 bytes make 3 records. As the header holds the first event, 3
    // records stand for 4 events.
    m_predictionCount = (Int32)(m_data.size() / 2);
    m_previousPrediction = JubMoonSunPrediction();
    m_previousPredictionIndex = 0;
    m_lastPredictionCalculated = false;
}

JubMoonSunPrediction JubMoonSunWalk::GetFirst() {
    const JubMoonSunEventFlags flag = firstFlag();
    m_cumulativeInterval = JubTimeSpan(0);
    m_previousPrediction = JubMoonSunPrediction(m_firstPredictionDateTime, flag);
    m_previousPredictionIndex = 0;
    return m_previousPrediction;
}

JubMoonSunPrediction JubMoonSunWalk::GetNext() {
    const Int32 i = m_previousPredictionIndex;
    if (i < 0 || i >= m_predictionCount) {
        m_previousPrediction = JubMoonSunPrediction();
        return m_previousPrediction;
    }
    Int64 interval = m_cumulativeInterval.Milliseconds();
    const JubDateTime t = m_previousPrediction.GetDateTime();
    // Deltas of 700, -100 and 50 give intervals of 700, 600 and 650, and so events at 700, 1300
    // and 1950 after the first.
    const JubMoonSunEventFlags flags = step(t, m_previousPrediction.GetFlags(), value(i), interval);
    m_cumulativeInterval = JubTimeSpan(interval);
    m_previousPrediction = JubMoonSunPrediction(t + interval, flags);
    m_previousPredictionIndex = i + 1;
    return m_previousPrediction;
}

JubMoonSunPrediction JubMoonSunWalk::GetFirstAfter(JubDateTime when) {
    // Each search restarts at the first event and moves the cursor, so a following GetNext goes on
    // from the event found.
    GetFirst();
    while (m_previousPrediction.IsValid() && m_previousPrediction.GetDateTime() < when) GetNext();
    return m_previousPrediction;
}

JubDateTime JubMoonSunWalk::LastPredictionDateTime() {
    if (!m_lastPredictionCalculated) {
        JubDateTime t = m_firstPredictionDateTime;
        Int64 interval = 0;
        // The times do not depend on which event comes first: a series whose header names none
        // still has them.
        JubMoonSunEventFlags flags = JubMoonSunEventFlags_New;
        // The fallback has to be one of the four phases, as the moon's step throws on other flags.
        try {
            flags = firstFlag();
        } catch (const JubException&) {
        }
        // Walks on local copies, so the cursor of GetFirst and GetNext is left alone.
        for (Int32 i = 0; i < m_predictionCount; i++) {
            flags = step(t, flags, value(i), interval);
            t = t + interval;
        }
        m_lastPredictionDateTime = t;
        m_lastPredictionCalculated = true;
    }
    return m_lastPredictionDateTime;
}

// ---- sun and moon rise and set

JubMoonSunPredictorPtr JubMoonSunPredictor::Create(const QByteArray& series) {
    if (series.isEmpty()) return JubMoonSunPredictorPtr();
    JubMoonSunPredictorPtr p(new JubMoonSunPredictor(series));
    // The weak reference can be taken only once the shared pointer exists, and being weak it does
    // not keep the object alive.
    p->SetSelf(p.toWeakRef());
    return p;
}

JubMoonSunPredictor::JubMoonSunPredictor(const QByteArray& series) {
    setHeader(JubMoonSunEventsHeaderStruct(series, sizeof(JubMoonSunEventsHeaderStruct)));
    if (m_header.Encoding != JubTideEncoding_RiseSet001) throw JubException("can't understand encoding");
    decodeRiseSet001(series);
}

void JubMoonSunPredictor::decodeRiseSet001(const QByteArray& series) {
    setRecords(JubTideRecordArea(series, m_header.HeaderSize, m_header.qCompressed()));
}

JubMoonSunEventFlags JubMoonSunPredictor::firstFlag() const {
    const UInt32 f = m_header.Flags;
    if (f & JubTidePredictionsFlags_FirstRise) return JubMoonSunEventFlags_Rise;
    if (f & JubTidePredictionsFlags_FirstSet) return JubMoonSunEventFlags_Set;
    if (f & JubTidePredictionsFlags_FirstUp) return JubMoonSunEventFlags_AlwaysUp;
    if (f & JubTidePredictionsFlags_FirstDown) return JubMoonSunEventFlags_AlwaysDown;
    throw JubException("no first flag for sun?");
}

JubMoonSunEventFlags JubMoonSunPredictor::step(JubDateTime t, JubMoonSunEventFlags flags, UInt16 v,
                                               Int64& interval) const {
    const bool up = flags & (JubMoonSunEventFlags_Rise | JubMoonSunEventFlags_AlwaysUp);
    if (v == 0xFFFF) {
        // The start of t's UTC day plus 36 hours: noon of the next day.
        const Int64 noon = (Int64)((UInt64)floorDiv(t.msecSinceEpoch(), DayMs) * (UInt64)DayMs + 129600000u);
        // Replaces the interval instead of adding to it: from an event at 15:00 UTC, noon of the
        // next day is 21 hours away, and a following ordinary record adds its delta to those 21
        // hours.
        interval = (Int64)((UInt64)noon - (UInt64)t.msecSinceEpoch());
        return up ? JubMoonSunEventFlags_AlwaysUp : JubMoonSunEventFlags_AlwaysDown;
    }
    // Unsigned sums wrap on overflow, which is undefined for signed ones.
    interval = (Int64)((UInt64)interval + (UInt64)delta(v));
    return up ? JubMoonSunEventFlags_Set : JubMoonSunEventFlags_Rise;
}

// ---- moon phases

JubMoonPhasePredictorPtr JubMoonPhasePredictor::Create() {
    JubMoonPhasePredictorPtr p(new JubMoonPhasePredictor());
    p->SetSelf(p.toWeakRef());
    return p;
}

bool JubMoonPhasePredictor::ProcessBlock(QSharedPointer<JubBlock> block, Int64,
                                         QSharedPointer<JubFileSource>) {
    if (block.isNull()) return true;
    JubQBufferPtr buffer = block->Buffer();
    QSharedPointer<QIODevice> device = buffer;
    // Reading through the shared device moves the buffer past the header, and decodeMoonPhase001
    // takes what is left.
    const JubMoonSunEventsHeaderStruct header(device, sizeof(JubMoonSunEventsHeaderStruct));
    setHeader(header);
    if (header.Encoding != JubTideEncoding_MoonPhase001) throw JubException("can't understand encoding");
    decodeMoonPhase001(buffer);
    return true;
}

void JubMoonPhasePredictor::decodeMoonPhase001(JubQBufferPtr buffer) {
    const QByteArray rest = buffer->readAll();
    // The area reader takes the bytes after a header: here none.
    setRecords(JubTideRecordArea(rest, 0, m_header.qCompressed()));
}

JubMoonSunEventFlags JubMoonPhasePredictor::firstFlag() const {
    const UInt32 f = m_header.Flags;
    if (f & JubTidePredictionsFlags_FirstNew) return JubMoonSunEventFlags_New;
    if (f & JubTidePredictionsFlags_FirstFirstQuarter) return JubMoonSunEventFlags_FirstQuarter;
    if (f & JubTidePredictionsFlags_FirstFull) return JubMoonSunEventFlags_Full;
    if (f & JubTidePredictionsFlags_FirstThirdQuarter) return JubMoonSunEventFlags_ThirdQuarter;
    throw JubException("no first phase for moon?");
}

// 0xFFFF has no special meaning here and is turned into a delta like other values.
JubMoonSunEventFlags JubMoonPhasePredictor::step(JubDateTime, JubMoonSunEventFlags flags, UInt16 v,
                                                 Int64& interval) const {
    JubMoonSunEventFlags next;
    switch (flags) {
        case JubMoonSunEventFlags_New:
            next = JubMoonSunEventFlags_FirstQuarter;
            break;
        case JubMoonSunEventFlags_FirstQuarter:
            next = JubMoonSunEventFlags_Full;
            break;
        case JubMoonSunEventFlags_Full:
            next = JubMoonSunEventFlags_ThirdQuarter;
            break;
        case JubMoonSunEventFlags_ThirdQuarter:
            next = JubMoonSunEventFlags_New;
            break;
        // Flags are compared as a whole, so a value with two phase bits set ends here too.
        default:
            throw JubException("can't figure out next moon phase");
    }
    interval = (Int64)((UInt64)interval + (UInt64)delta(v));
    return next;
}

}  // namespace JubLib

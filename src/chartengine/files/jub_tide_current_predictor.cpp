#include "chartengine/files/jub_tide_current_predictor.h"

#include <string.h>

#include <cmath>

#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

bool reversal(const JubTideCurrentPrediction& earlier, const JubTideCurrentPrediction& later) {
    return (earlier.IsFlood() && later.IsEbb()) || (earlier.IsEbb() && later.IsFlood());
}

}  // namespace

JubTideCurrentPredictorPtr JubTideCurrentPredictor::Create(const QByteArray& series) {
    if (series.isEmpty()) return JubTideCurrentPredictorPtr();
    JubTideCurrentPredictorPtr p(new JubTideCurrentPredictor(series));
    p->SetSelf(p.toWeakRef());
    return p;
}

JubTideCurrentPredictorPtr JubTideCurrentPredictor::Create(const QByteArray& series, JubDateTime dateTime,
                                                           JubTimeSpan before, JubTimeSpan after) {
    if (series.isEmpty()) return JubTideCurrentPredictorPtr();
    JubTideCurrentPredictorPtr p(new JubTideCurrentPredictor(series, dateTime, before, after));
    p->SetSelf(p.toWeakRef());
    return p;
}

JubTideCurrentPredictor::JubTideCurrentPredictor() = default;

JubTideCurrentPredictor::JubTideCurrentPredictor(const QByteArray& series) {
    decodeCurrent001(series);
}

void JubTideCurrentPredictor::decodeCurrent001(const QByteArray& series) {
    m_header = JubCurrentPredictionHeaderStruct(series, sizeof(JubCurrentPredictionHeaderStruct));
    m_firstPredictionDateTime = JubDateTime(m_header.StartDateTime);
    m_depth = JubDepth((int)m_header.Depth);
    if (m_header.Encoding != JubTideEncoding_Current001) throw JubException("can't understand encoding");
    m_currentData = JubTideRecordArea(series, m_header.HeaderSize, m_header.qCompressed());
    m_predictionCount = (Int32)(m_currentData.size() / 4);
    m_currentData.truncate((qsizetype)m_predictionCount * 4);
    if (m_predictionCount > 0) {
        m_firstPredictionSpeed = record(0).Speed;
        m_previousPrediction = make(m_firstPredictionDateTime, m_firstPredictionSpeed);
        m_previousPredictionIndex = 0;
    }
}

JubTideCurrentPredictor::JubTideCurrentPredictor(const QByteArray& series, JubDateTime dateTime,
                                                 JubTimeSpan before, JubTimeSpan after) {
    decodeCurrent001(series);
    GetFirstAfter(dateTime - before);
    const JubTideCurrentPrediction p = GetPrevious();
    if (p.IsValid()) {
        m_firstPredictionDateTime = p.GetDateTime();
        m_firstPredictionSpeed = record(m_previousPredictionIndex).Speed;
        m_currentData = m_currentData.mid((qsizetype)m_previousPredictionIndex * 4);
        m_previousPredictionIndex = 0;
        m_predictionCount = (Int32)(m_currentData.size() / 4);
        m_lastPredictionCalculated = false;
    }
    const JubTideCurrentPrediction q = GetFirstAfter(dateTime + after);
    if (q.IsValid()) {
        m_lastPredictionDateTime = q.GetDateTime();
        m_lastPredictionCalculated = true;
        m_currentData.truncate(((qsizetype)m_previousPredictionIndex + 1) * 4);
        m_predictionCount = (Int32)(m_currentData.size() / 4);
    }
}

Int16 JubTideCurrentPredictor::insertSlack(Int32 later, byte earlierSpeed, byte laterSpeed) {
    JubTideCurrent001Prediction r = record(later);
    const int sum = (int)earlierSpeed + (int)laterSpeed;
    const float f = (float)laterSpeed / (float)sum;
    const Int16 laterPart = (Int16)std::floor(f * (float)r.Interval);
    // ceil((1 - f) * I) in exact arithmetic; in single precision it can round one unit high
    // (f = 5/6, I = 30 gives 25 and 6), which would move every later prediction.
    const Int16 slackPart = (Int16)(r.Interval - laterPart);
    r.Interval = laterPart;
    memcpy(m_currentData.data() + (qsizetype)later * 4, &r, 4);
    JubTideCurrent001Prediction slack;
    slack.Interval = slackPart;
    slack.Speed = JubTideCurrentSlackSpeedSentinel;
    m_currentData.insert((qsizetype)later * 4, reinterpret_cast<const char*>(&slack), 4);
    m_predictionCount++;
    return slackPart;
}

JubTideCurrentPrediction JubTideCurrentPredictor::GetFirst() {
    if (m_predictionCount <= 0) return JubTideCurrentPrediction();
    m_previousPrediction = make(m_firstPredictionDateTime, m_firstPredictionSpeed);
    m_previousPredictionIndex = 0;
    return m_previousPrediction;
}

JubTideCurrentPrediction JubTideCurrentPredictor::GetNext() {
    const Int32 i = m_previousPredictionIndex;
    if (i < 0 || i >= m_predictionCount - 1) return JubTideCurrentPrediction();
    m_previousPredictionIndex = i + 1;
    const JubTideCurrent001Prediction r = record(i + 1);
    const JubDateTime t = m_previousPrediction.GetDateTime();
    const JubTideCurrentPrediction n = make(t + stepOf(r.Interval), r.Speed);
    if (reversal(m_previousPrediction, n)) {
        const Int16 slack = insertSlack(i + 1, m_previousPrediction.GetSpeed(), n.GetSpeed());
        m_previousPrediction = make(t + stepOf(slack), JubTideCurrentSlackSpeedSentinel);
    } else {
        m_previousPrediction = n;
    }
    return m_previousPrediction;
}

JubTideCurrentPrediction JubTideCurrentPredictor::GetPrevious() {
    const Int32 i = m_previousPredictionIndex;
    if (i <= 0 || i >= m_predictionCount) return JubTideCurrentPrediction();
    const JubTideCurrent001Prediction own = record(i);
    m_previousPredictionIndex = i - 1;
    const JubTideCurrent001Prediction before = record(i - 1);
    const JubDateTime t = m_previousPrediction.GetDateTime();
    const JubTideCurrentPrediction p = make(t - stepOf(own.Interval), before.Speed);
    if (reversal(p, m_previousPrediction)) {
        insertSlack(i, p.GetSpeed(), m_previousPrediction.GetSpeed());
        m_previousPredictionIndex = i;
        m_previousPrediction = make(t - stepOf(record(i + 1).Interval), JubTideCurrentSlackSpeedSentinel);
    } else {
        m_previousPrediction = p;
    }
    return m_previousPrediction;
}

JubTideCurrentPrediction JubTideCurrentPredictor::GetFirstAfter(JubDateTime when) {
    if (when < m_firstPredictionDateTime) return JubTideCurrentPrediction();
    if (m_predictionCount <= 0 || !(when < LastPredictionDateTime())) return JubTideCurrentPrediction();
    const JubTideCurrentPrediction start = m_previousPrediction.IsValid() ? m_previousPrediction : GetFirst();
    if (when < start.GetDateTime()) {
        while (!(m_previousPrediction.GetDateTime() < when) && m_previousPredictionIndex > 0) GetPrevious();
        return GetNext();
    }
    for (;;) {
        const JubTideCurrentPrediction p = GetNext();
        if (!p.IsValid() || when < p.GetDateTime()) return p;
    }
}

UInt16 JubTideCurrentPredictor::GetDirection(JubTideCurrentPrediction prediction) const {
    if (prediction.GetFlags() & JubTideCurrentFlags_Ebb) return m_header.EbbDirection;
    if (prediction.GetFlags() & JubTideCurrentFlags_Flood) return m_header.FloodDirection;
    return 0xFFFF;
}

JubDateTime JubTideCurrentPredictor::LastPredictionDateTime() {
    if (!m_lastPredictionCalculated) {
        JubDateTime t = m_firstPredictionDateTime;
        for (Int32 k = 1; k < m_predictionCount; k++) t = t + stepOf(record(k).Interval);
        m_lastPredictionDateTime = t;
        m_lastPredictionCalculated = true;
    }
    return m_lastPredictionDateTime;
}

}  // namespace JubLib

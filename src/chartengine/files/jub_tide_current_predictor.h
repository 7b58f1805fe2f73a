#pragma once
// The tidal current series (Current001). Walks insert the slack water between two predictions of
// opposite direction into the record area for good, so even reading changes the predictor. The
// cursor index is the cursor prediction's own number.

#include <QtCore/QWeakPointer>

#include "chartengine/files/jub_tide_series.h"

namespace JubLib {

class JubTideCurrentPredictor;
typedef QSharedPointer<JubTideCurrentPredictor> JubTideCurrentPredictorPtr;

class JubTideCurrentPredictor : public JubTidePredictor {
public:
    // Null for an empty series; throws the header's JubTideCurrentException or JubException
    // "can't understand encoding".
    static JubTideCurrentPredictorPtr Create(const QByteArray& series);
    // Trimmed to the last prediction before dateTime - before and the first after dateTime + after.
    static JubTideCurrentPredictorPtr Create(const QByteArray& series, JubDateTime dateTime,
                                             JubTimeSpan before, JubTimeSpan after);

    JubTideCurrentPredictor();
    explicit JubTideCurrentPredictor(const QByteArray& series);
    JubTideCurrentPredictor(const QByteArray& series, JubDateTime dateTime, JubTimeSpan before,
                            JubTimeSpan after);
    void SetSelf(const QWeakPointer<JubTideCurrentPredictor>& self) { m_self = self; }

    // The invalid prediction for a series without records.
    JubTideCurrentPrediction GetFirst();
    JubTideCurrentPrediction GetNext();
    JubTideCurrentPrediction GetPrevious();
    // Continues from the cursor. A prediction at `when` is returned when the search runs
    // backwards and skipped when it runs forwards; invalid before the first and at or after the
    // last prediction.
    JubTideCurrentPrediction GetFirstAfter(JubDateTime when);

    // EbbDirection, FloodDirection, else 0xFFFF.
    UInt16 GetDirection(JubTideCurrentPrediction prediction) const;
    JubDepth GetDepth() const { return m_depth; }
    Int32 GetSpeedFactor() const { return m_header.SpeedFactor; }

    JubDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
    JubDateTime LastPredictionDateTime() override;
    int PredictionCount() override { return m_predictionCount; }

private:
    void decodeCurrent001(const QByteArray& series);
    JubTideCurrent001Prediction record(Int32 index) const {
        JubTideCurrent001Prediction r;
        r.Read(m_currentData, index);
        return r;
    }
    Int64 stepOf(Int64 interval) const { return JubTideProduct(interval, m_header.IntervalFactor); }
    JubTideCurrentPrediction make(JubDateTime t, sbyte speed) const {
        return JubTideCurrentPrediction(t, speed, m_header.SpeedFactor);
    }
    // Splits the step I of the later record at `later` by a new slack record inserted before it;
    // returns the slack's interval from the earlier prediction, ceil((1 - f) * I).
    Int16 insertSlack(Int32 later, byte earlierSpeed, byte laterSpeed);

    QWeakPointer<JubTideCurrentPredictor> m_self;
    JubCurrentPredictionHeaderStruct m_header;
    QByteArray m_currentData;
    Int32 m_predictionCount = 0;
    JubDateTime m_firstPredictionDateTime;
    sbyte m_firstPredictionSpeed = 0;
    JubDepth m_depth;
    JubDateTime m_lastPredictionDateTime;
    bool m_lastPredictionCalculated = false;
    JubTideCurrentPrediction m_previousPrediction;
    Int32 m_previousPredictionIndex = 0;
};

}  // namespace JubLib

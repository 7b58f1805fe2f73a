#pragma once
// The two height series of a tide station: high and low waters (Extremes001) and heights at a
// constant interval (Interval001). Both walk delta-coded records from the header's first
// prediction with one cursor whose index is the number of the record leading to the next
// prediction (the cursor's own number plus one).

#include <QtCore/QWeakPointer>

#include "chartengine/files/jub_tide_series.h"

namespace JubLib {

class JubTideExtremesPredictor;
class JubTideIntervalPredictor;
typedef QSharedPointer<JubTideExtremesPredictor> JubTideExtremesPredictorPtr;
typedef QSharedPointer<JubTideIntervalPredictor> JubTideIntervalPredictorPtr;

class JubTideExtremesPredictor : public JubTidePredictor {
public:
    // Null for an empty series; throws the header's JubTideCurrentException or JubException
    // "can't understand encoding".
    static JubTideExtremesPredictorPtr Create(const QByteArray& series);

    JubTideExtremesPredictor();
    explicit JubTideExtremesPredictor(const QByteArray& series);
    void SetSelf(const QWeakPointer<JubTideExtremesPredictor>& self) { m_self = self; }

    JubTideExtremesPrediction GetFirst();
    JubTideExtremesPrediction GetNext();
    JubTideExtremesPrediction GetPrevious();
    // Never the series' last prediction; invalid for series of fewer than two records.
    JubTideExtremesPrediction GetFirstAfter(JubDateTime when);

    JubDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
    JubDateTime LastPredictionDateTime() override;
    int PredictionCount() override { return m_predictionCount; }

private:
    Int64 intervalOf(const JubTideExtremes001Prediction& r) const {
        return JubTideProduct(r.Interval, m_intervalFactor);
    }
    Int64 heightOf(const JubTideExtremes001Prediction& r) const {
        return JubTideProduct(r.HeightDelta, m_heightFactor);
    }

    QWeakPointer<JubTideExtremesPredictor> m_self;
    JubTidePredictionHeaderStruct m_header;
    QByteArray m_extremeData;
    Int32 m_predictionCount = 0;
    Int32 m_heightFactor = 0;
    Int32 m_intervalFactor = 0;
    JubHeight m_mllwDatumOffset;
    JubDateTime m_firstPredictionDateTime;
    JubHeight m_firstPredictionHeight;
    JubDateTime m_lastPredictionDateTime;
    bool m_lastPredictionCalculated = false;
    JubTideExtremesPrediction m_previousPrediction;
    Int32 m_previousPredictionIndex = 0;
};

class JubTideIntervalPredictor : public JubTidePredictor {
public:
    // Null for an empty series. An Interval of 0 or below is refused with the header's
    // JubTideCurrentException: the series cannot be walked by time.
    static JubTideIntervalPredictorPtr Create(const QByteArray& series);
    // Keeps the predictions from the last one before dateTime - before up to the first after
    // dateTime + after. A window starting at or before the series, or after its last kept
    // prediction, keeps the whole series.
    static JubTideIntervalPredictorPtr Create(const QByteArray& series, JubDateTime dateTime,
                                              JubTimeSpan before, JubTimeSpan after);

    JubTideIntervalPredictor();
    explicit JubTideIntervalPredictor(const QByteArray& series);
    JubTideIntervalPredictor(const QByteArray& series, JubDateTime dateTime, JubTimeSpan before,
                             JubTimeSpan after);
    void SetSelf(const QWeakPointer<JubTideIntervalPredictor>& self) { m_self = self; }

    JubTideIntervalPrediction GetFirst();
    // Stops one byte short of the record area's end.
    JubTideIntervalPrediction GetNext();
    JubTideIntervalPrediction GetPrevious();
    JubTideIntervalPrediction GetFirstAfter(JubDateTime when);
    // The height step of byte index (inside the records); the invalid height when the product
    // does not fit 32 bits.
    JubHeight deltaAt(Int32 index) const;

    JubDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
    JubDateTime LastPredictionDateTime() override { return m_lastPredictionDateTime; }
    int PredictionCount() override { return m_predictionCount; }

private:
    void readHeader(const QByteArray& series);
    void decodeInterval001(const QByteArray& series, qsizetype limit = -1);
    Int64 stepAt(Int32 index) const { return JubTideProduct((sbyte)m_deltaData.at(index), m_heightFactor); }

    QWeakPointer<JubTideIntervalPredictor> m_self;
    JubTidePredictionHeaderStruct m_header;
    QByteArray m_deltaData;
    Int32 m_predictionCount = 0;
    JubHeight m_mllwDatumOffset;
    JubDateTime m_firstPredictionDateTime;
    JubDateTime m_lastPredictionDateTime;
    JubHeight m_firstPredictionHeight;
    int m_heightFactor = 0;
    JubTimeSpan m_interval;
    JubTideIntervalPrediction m_previousPrediction;
    Int32 m_previousPredictionIndex = 0;
    // Where GetFirstAfter last arrived (an index and its valid height; index 0: nowhere yet): the
    // same or a later time is found from there rather than from the series' start.
    Int32 m_foundIndex = 0;
    JubHeight m_foundHeight;
};

}  // namespace JubLib

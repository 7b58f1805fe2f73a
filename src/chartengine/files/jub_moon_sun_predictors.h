#pragma once
// The astronomical series: sun or moon rise and set (RiseSet001) of a station, and the phases of
// the moon (MoonPhase001) of block 2307. Both code each event as a second-order delta: every
// 2-byte record changes the current interval, and the next event lies that interval later.

#include <QtCore/QWeakPointer>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_tide_series.h"

namespace JubLib {

class JubMoonSunPredictor;
class JubMoonPhasePredictor;
typedef QSharedPointer<JubMoonSunPredictor> JubMoonSunPredictorPtr;
typedef QSharedPointer<JubMoonPhasePredictor> JubMoonPhasePredictorPtr;

// The walk both share; the subclass gives the first flag and the flag of each next event.
class JubMoonSunWalk : public JubTidePredictor {
public:
    JubMoonSunPrediction GetFirst();
    // The end of the series makes the cursor the invalid prediction.
    JubMoonSunPrediction GetNext();
    // The first event at or after `when`; the first event for an earlier `when`.
    JubMoonSunPrediction GetFirstAfter(JubDateTime when);

    JubDateTime FirstPredictionDateTime() override { return m_firstPredictionDateTime; }
    JubDateTime LastPredictionDateTime() override;
    int PredictionCount() override { return m_predictionCount; }

protected:
    // Throws the subclass's text when the header names no first event.
    virtual JubMoonSunEventFlags firstFlag() const = 0;
    // One step from (t, flags) by record value v: the next interval (replacing or adding to
    // `interval`) and the next flags.
    virtual JubMoonSunEventFlags step(JubDateTime t, JubMoonSunEventFlags flags, UInt16 v,
                                      Int64& interval) const = 0;
    void setHeader(const JubMoonSunEventsHeaderStruct& header);
    void setRecords(const QByteArray& records);
    Int64 delta(UInt16 v) const {
        return (Int64)((UInt64)JubTideProduct(m_deltaFactor, v) -
                       (UInt64)m_positiveDeltaFactor.Milliseconds());
    }

    JubMoonSunEventsHeaderStruct m_header;
    QByteArray m_data;
    Int32 m_predictionCount = 0;
    JubDateTime m_firstPredictionDateTime;
    JubTimeSpan m_positiveDeltaFactor;
    Int32 m_deltaFactor = 0;
    JubTimeSpan m_cumulativeInterval;
    JubMoonSunPrediction m_previousPrediction;
    Int32 m_previousPredictionIndex = 0;
    JubDateTime m_lastPredictionDateTime;
    bool m_lastPredictionCalculated = false;

private:
    UInt16 value(Int32 i) const {
        JubMoonSun001Prediction r;
        r.Read(m_data, i);
        return r.Interval;
    }
};

class JubMoonSunPredictor : public JubMoonSunWalk {
public:
    // Null for an empty series; throws "Error reading sun/moon header struct." or "can't
    // understand encoding".
    static JubMoonSunPredictorPtr Create(const QByteArray& series);
    JubMoonSunPredictor() = default;
    explicit JubMoonSunPredictor(const QByteArray& series);
    void SetSelf(const QWeakPointer<JubMoonSunPredictor>& self) { m_self = self; }

protected:
    JubMoonSunEventFlags firstFlag() const override;
    // 0xFFFF: the body stays up or down, and the next event is at 12:00 UTC of the next day.
    JubMoonSunEventFlags step(JubDateTime t, JubMoonSunEventFlags flags, UInt16 v,
                              Int64& interval) const override;

private:
    void decodeRiseSet001(const QByteArray& series);
    QWeakPointer<JubMoonSunPredictor> m_self;
};

class JubMoonPhasePredictor : public JubMoonSunWalk, public JubBlockProcessorInterface {
public:
    // An empty predictor (GetFirst throws "no first phase for moon?") that the chain walk fills.
    static JubMoonPhasePredictorPtr Create();
    JubMoonPhasePredictor() = default;
    void SetSelf(const QWeakPointer<JubMoonPhasePredictor>& self) { m_self = self; }

    bool CheckBlockId(JubBlockId id) override { return id == JubBlockId_MoonPhaseTable; }
    // Exactly 32 header bytes, then the rest of the payload as records; a later block replaces
    // an earlier one. Throws the header's errors.
    bool ProcessBlock(QSharedPointer<JubBlock> block, Int64 offset,
                      QSharedPointer<JubFileSource> source) override;
    void decodeMoonPhase001(JubQBufferPtr buffer);

protected:
    JubMoonSunEventFlags firstFlag() const override;
    JubMoonSunEventFlags step(JubDateTime t, JubMoonSunEventFlags flags, UInt16 v,
                              Int64& interval) const override;

private:
    QWeakPointer<JubMoonPhasePredictor> m_self;
};

}  // namespace JubLib

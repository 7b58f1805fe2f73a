#pragma once
// Prediction series of the tide tables: the stored headers and records, the prediction values
// every predictor returns and the abstract predictor.
//
// A series is a header (48 or 32 bytes) and, from its HeaderSize on, the record area: records
// back to back, or with JubTidePredictionsFlags_qCompressed their qCompress form.

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QSharedPointer>

#include "chartengine/files/jub_values.h"

namespace JubLib {

enum JubTideEncoding : UInt16 {
    JubTideEncoding_Unknown = 0,
    JubTideEncoding_Interval001 = 1,
    JubTideEncoding_Extremes001 = 2,
    JubTideEncoding_Moon001 = 3,
    JubTideEncoding_RiseSet001 = 4,
    JubTideEncoding_MoonPhase001 = 5,
    JubTideEncoding_Current001 = 6,
    JubTideEncoding_Extremes002 = 7,
    JubTideEncoding_CurrentInterval001 = 8,
};

enum JubTidePredictionsFlags : UInt32 {
    JubTidePredictionsFlags_None = 0,
    JubTidePredictionsFlags_qCompressed = 1,
    JubTidePredictionsFlags_FirstHigh = 2,
    JubTidePredictionsFlags_FirstLow = 4,
    JubTidePredictionsFlags_FirstRise = 8,
    JubTidePredictionsFlags_FirstSet = 16,
    JubTidePredictionsFlags_FirstUp = 32,
    JubTidePredictionsFlags_FirstDown = 64,
    JubTidePredictionsFlags_FirstNew = 128,
    JubTidePredictionsFlags_FirstFirstQuarter = 256,
    JubTidePredictionsFlags_FirstFull = 512,
    JubTidePredictionsFlags_FirstThirdQuarter = 1024,
    JubTidePredictionsFlags_FirstFlood = 2048,
    JubTidePredictionsFlags_FirstSlack = 4096,
    JubTidePredictionsFlags_FirstEbb = 8192,
};

// A series whose record area declares more than this when inflated is refused.
constexpr qsizetype JubTideSeriesMaxInflatedSize = 16 << 20;

// Headers read from a byte array: a null or short array throws JubTideCurrentException with the
// header's text; fields beyond the copied bytes are zero.
struct JubTidePredictionHeaderStruct {
    UInt16 HeaderSize = 0;
    UInt16 Encoding = 0;
    UInt32 Flags = 0;
    Int64 StartDateTime = 0;
    Int32 StartHeight = 0;
    Int32 HeightFactor = 0;
    Int32 HeightDelta = 0;
    Int32 reserved = 0;
    Int64 Interval = 0;
    Int32 IntervalFactor = 0;
    Int32 MllwDatumOffset = 0;

    JubTidePredictionHeaderStruct() = default;
    JubTidePredictionHeaderStruct(const QByteArray& data, Int32 structSize);
    // The tolerant read of a stored 48-byte header from the buffer's position.
    JubTidePredictionHeaderStruct(JubQBufferPtr buffer, Int32 structSize);
    bool qCompressed() const { return Flags & JubTidePredictionsFlags_qCompressed; }
};

struct JubCurrentPredictionHeaderStruct {
    UInt16 HeaderSize = 0;
    UInt16 Encoding = 0;
    UInt32 Flags = 0;
    Int64 StartDateTime = 0;
    Int32 Depth = 0;
    Int32 SpeedFactor = 0;
    Int32 IntervalFactor = 0;
    UInt16 FloodDirection = 0;
    UInt16 EbbDirection = 0;
    Int64 Interval = 0;
    Int16 StartSpeed = 0;
    byte reserved[6] = {};

    JubCurrentPredictionHeaderStruct() = default;
    JubCurrentPredictionHeaderStruct(const QByteArray& data, Int32 structSize);
    bool qCompressed() const { return Flags & JubTidePredictionsFlags_qCompressed; }
};

struct JubMoonSunEventsHeaderStruct {
    UInt16 HeaderSize = 0;
    UInt16 Encoding = 0;
    UInt32 Flags = 0;
    Int64 StartDateTime = 0;
    Int64 PositiveDeltaFactor = 0;
    Int32 DeltaFactor = 0;
    Int32 reserved = 0;

    JubMoonSunEventsHeaderStruct() = default;
    JubMoonSunEventsHeaderStruct(const QByteArray& data, Int32 structSize);
    // Exactly the struct's bytes from an open device's position.
    JubMoonSunEventsHeaderStruct(QSharedPointer<QIODevice> device, Int32 structSize);
    bool qCompressed() const { return Flags & JubTidePredictionsFlags_qCompressed; }
};

// Records; Read copies record `index` of data, which the caller keeps within the whole records.
struct JubTideExtremes001Prediction {
    Int16 Interval = 0;
    Int16 HeightDelta = 0;
    void Read(const QByteArray& data, int index);
};
struct JubTideCurrent001Prediction {
    Int16 Interval = 0;
    sbyte Speed = 0;
    byte reserved = 0;
    void Read(const QByteArray& data, int index);
};
struct JubMoonSun001Prediction {
    UInt16 Interval = 0;
    void Read(const QByteArray& data, int index);
};
struct JubMoonPhase001Prediction {
    UInt16 Interval = 0;
    void Read(const QByteArray& data, int index);
};

static_assert(sizeof(JubTidePredictionHeaderStruct) == 48 &&
              offsetof(JubTidePredictionHeaderStruct, Interval) == 32 &&
              offsetof(JubTidePredictionHeaderStruct, MllwDatumOffset) == 44);
static_assert(sizeof(JubCurrentPredictionHeaderStruct) == 48 &&
              offsetof(JubCurrentPredictionHeaderStruct, FloodDirection) == 28 &&
              offsetof(JubCurrentPredictionHeaderStruct, StartSpeed) == 40);
static_assert(sizeof(JubMoonSunEventsHeaderStruct) == 32 &&
              offsetof(JubMoonSunEventsHeaderStruct, DeltaFactor) == 24);
static_assert(sizeof(JubTideExtremes001Prediction) == 4 && sizeof(JubTideCurrent001Prediction) == 4 &&
              sizeof(JubMoonSun001Prediction) == 2 && sizeof(JubMoonPhase001Prediction) == 2);

// The record area of a byte-array series: the bytes from headerSize on, inflated when compressed.
// A compressed area that does not inflate, or declares more than JubTideSeriesMaxInflatedSize,
// is logged and gives an empty area. `limit` >= 0 keeps only that many bytes.
QByteArray JubTideRecordArea(const QByteArray& series, UInt16 headerSize, bool compressed,
                             qsizetype limit = -1);

// Signed 64-bit product of a stored count and its factor: stored products never wrap.
inline Int64 JubTideProduct(Int64 value, Int64 factor) {
    return value * factor;
}
// A height moved by a 64-bit step; a result outside 32 bits is the invalid height.
JubHeight JubTideHeightStep(const JubHeight& height, Int64 step);

enum JubTideCurrentFlags : byte {
    JubTideCurrentFlags_None = 0,
    JubTideCurrentFlags_Flood = 1,
    JubTideCurrentFlags_Slack = 2,
    JubTideCurrentFlags_Ebb = 4,
};

enum JubMoonSunEventFlags : byte {
    JubMoonSunEventFlags_None = 0,
    JubMoonSunEventFlags_Set = 1,
    JubMoonSunEventFlags_Rise = 2,
    JubMoonSunEventFlags_AlwaysUp = 4,
    JubMoonSunEventFlags_AlwaysDown = 8,
    JubMoonSunEventFlags_New = 16,
    JubMoonSunEventFlags_FirstQuarter = 32,
    JubMoonSunEventFlags_Full = 64,
    JubMoonSunEventFlags_ThirdQuarter = 128,
};

// A stored current speed of 63 is slack water, as is 0.
constexpr sbyte JubTideCurrentSlackSpeedSentinel = 63;

class JubTidePrediction {
public:
    virtual JubDateTime GetDateTime() const = 0;
    virtual ~JubTidePrediction() = default;
};

class JubTideExtremesPrediction : public JubTidePrediction {
public:
    JubTideExtremesPrediction() = default;
    JubTideExtremesPrediction(JubDateTime dateTime, JubHeight height, bool isHigh)
        : m_isValid(true), m_dateTime(dateTime), m_height(height), m_isHigh(isHigh) {}
    bool IsValid() const { return m_isValid; }
    JubDateTime GetDateTime() const override { return m_dateTime; }
    JubHeight GetHeight() const { return m_height; }
    bool IsHigh() const { return m_isHigh; }
    bool IsLow() const { return !m_isHigh; }

private:
    bool m_isValid = false;
    JubDateTime m_dateTime;
    JubHeight m_height;
    bool m_isHigh = false;
};

class JubTideIntervalPrediction : public JubTidePrediction {
public:
    JubTideIntervalPrediction() = default;
    JubTideIntervalPrediction(JubDateTime dateTime, JubHeight height)
        : m_isValid(true), m_dateTime(dateTime), m_height(height) {}
    bool IsValid() const { return m_isValid; }
    JubDateTime GetDateTime() const override { return m_dateTime; }
    JubHeight GetHeight() const { return m_height; }

private:
    bool m_isValid = false;
    JubDateTime m_dateTime;
    JubHeight m_height;
};

class JubTideCurrentPrediction : public JubTidePrediction {
public:
    JubTideCurrentPrediction() = default;
    // Slack for 0 and the sentinel 63, else flood (> 0) or ebb (< 0) of |speed|.
    JubTideCurrentPrediction(JubDateTime dateTime, sbyte speed, Int32 speedFactor);
    bool IsValid() const { return m_isValid; }
    JubDateTime GetDateTime() const override { return m_dateTime; }
    byte GetSpeed() const { return m_speed; }
    JubTideCurrentFlags GetFlags() const { return m_flags; }
    float GetKnots() const { return m_knots; }
    bool IsSlack() const { return m_flags & JubTideCurrentFlags_Slack; }
    bool IsFlood() const { return m_flags & JubTideCurrentFlags_Flood; }
    bool IsEbb() const { return m_flags & JubTideCurrentFlags_Ebb; }

private:
    bool m_isValid = false;
    JubDateTime m_dateTime;
    byte m_speed = 0;
    float m_knots = 0;
    JubTideCurrentFlags m_flags = JubTideCurrentFlags_None;
};

class JubMoonSunPrediction : public JubTidePrediction {
public:
    JubMoonSunPrediction() = default;
    JubMoonSunPrediction(JubDateTime dateTime, JubMoonSunEventFlags flags)
        : m_isValid(true), m_dateTime(dateTime), m_flags(flags) {}
    bool IsValid() const { return m_isValid; }
    JubDateTime GetDateTime() const override { return m_dateTime; }
    JubMoonSunEventFlags GetFlags() const { return m_flags; }
    bool IsRise() const { return m_flags & JubMoonSunEventFlags_Rise; }
    bool IsSet() const { return m_flags & JubMoonSunEventFlags_Set; }
    bool IsAlwaysUp() const { return m_flags & JubMoonSunEventFlags_AlwaysUp; }
    bool IsAlwaysDown() const { return m_flags & JubMoonSunEventFlags_AlwaysDown; }
    bool IsNew() const { return m_flags & JubMoonSunEventFlags_New; }
    bool IsFirstQuarter() const { return m_flags & JubMoonSunEventFlags_FirstQuarter; }
    bool IsFull() const { return m_flags & JubMoonSunEventFlags_Full; }
    bool IsThirdQuarter() const { return m_flags & JubMoonSunEventFlags_ThirdQuarter; }

private:
    bool m_isValid = false;
    JubDateTime m_dateTime;
    JubMoonSunEventFlags m_flags = JubMoonSunEventFlags_None;
};

// One series with a single cursor: every walk moves it, so one thread at a time.
class JubTidePredictor {
public:
    virtual JubDateTime FirstPredictionDateTime() = 0;
    virtual JubDateTime LastPredictionDateTime() = 0;
    virtual int PredictionCount() = 0;
    virtual ~JubTidePredictor() = default;
};

}  // namespace JubLib

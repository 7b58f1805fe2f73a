/*
 * Turns stored tide, current and sun or moon series from raw bytes into headers, records and
 * prediction values. Headers and records are copied byte for byte into fixed-layout structs, with
 * no byte-order conversion. A predictor reads the header first, passes its HeaderSize and
 * compression flag to JubTideRecordArea, and reads single records from the area returned. An
 * unreadable header throws, while an area that cannot be inflated comes back empty.
 */
#include "chartengine/files/jub_tide_series.h"

#include <string.h>

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <limits>

#include "chartengine/files/jub_block.h"
#include "chartengine/files/jub_exception.h"

namespace JubLib {

namespace {

// Steps 1 to 5 of a header read from a byte array: false for a null or short array.
template <typename T>
bool readHeader(T& header, const QByteArray& data, Int32 structSize) {
    header = T();
    if (data.isNull()) return false;
    const qsizetype own = sizeof(T);
    // The unsigned comparison makes a negative structSize count as larger than the struct. For a
    // 48-byte header, -1 and 100 both copy 48 bytes, while 40 copies 40 and leaves the last 8 at
    // zero.
    const qsizetype n = (UInt32)structSize > (UInt32)own ? own : (qsizetype)(UInt32)structSize;
    if (data.size() < n) return false;
    memcpy(static_cast<void*>(&header), data.constData(), (size_t)n);
    return true;
}

template <typename R>
void readRecord(R& record, const QByteArray& data, int index) {
    // memcpy lets a record start at any address, and widening the index first keeps a large offset
    // from overflowing int.
    memcpy(static_cast<void*>(&record), data.constData() + (qsizetype)index * (qsizetype)sizeof(R),
           sizeof(R));
}

}  // namespace

JubTidePredictionHeaderStruct::JubTidePredictionHeaderStruct(const QByteArray& data, Int32 structSize) {
    if (!readHeader(*this, data, structSize))
        throw JubTideCurrentException("Error reading tide prediction header struct.");
}

JubTidePredictionHeaderStruct::JubTidePredictionHeaderStruct(JubQBufferPtr buffer, Int32 structSize) {
    *this = JubTidePredictionHeaderStruct();
    QSharedPointer<QIODevice> device = buffer;
    // Unlike the byte-array constructor, this one refuses a structSize below the full 48 bytes
    // even when ReadStruct succeeds.
    if (!ReadStruct(*this, structSize, device) || structSize < (Int32)sizeof *this)
        throw JubTideCurrentException("Error reading tide prediction header struct.");
}

JubCurrentPredictionHeaderStruct::JubCurrentPredictionHeaderStruct(const QByteArray& data, Int32 structSize) {
    if (!readHeader(*this, data, structSize))
        throw JubTideCurrentException("Error reading current prediction header struct.");
}

JubMoonSunEventsHeaderStruct::JubMoonSunEventsHeaderStruct(const QByteArray& data, Int32 structSize) {
    if (!readHeader(*this, data, structSize))
        throw JubTideCurrentException("Error reading sun/moon header struct.");
}

JubMoonSunEventsHeaderStruct::JubMoonSunEventsHeaderStruct(QSharedPointer<QIODevice> device,
                                                           Int32 structSize) {
    *this = JubMoonSunEventsHeaderStruct();
    if (!ReadStruct(*this, structSize, device) || structSize < (Int32)sizeof *this)
        throw JubTideCurrentException("Error reading sun/moon header struct.");
}

void JubTideExtremes001Prediction::Read(const QByteArray& data, int index) {
    readRecord(*this, data, index);
}
void JubTideCurrent001Prediction::Read(const QByteArray& data, int index) {
    readRecord(*this, data, index);
}
void JubMoonSun001Prediction::Read(const QByteArray& data, int index) {
    readRecord(*this, data, index);
}
void JubMoonPhase001Prediction::Read(const QByteArray& data, int index) {
    readRecord(*this, data, index);
}

QByteArray JubTideRecordArea(const QByteArray& series, UInt16 headerSize, bool compressed, qsizetype limit) {
    QByteArray area = series.size() > headerSize ? series.mid(headerSize) : QByteArray();
    if (compressed) {
        QByteArray inflated;
        // qCompress stores the uncompressed length big-endian in the first four bytes. Testing it
        // before Inflate turns down an oversized claim without inflating anything.
        const UInt32 declared = area.size() >= 4 ? qFromBigEndian<UInt32>(area.constData()) : 0;
        if (declared > (UInt32)JubTideSeriesMaxInflatedSize || !JubBlock::Inflate(area, inflated)) {
            qWarning("tide series: the record area does not inflate (%lld bytes stored, %u declared)",
                     (long long)area.size(), declared);
            return QByteArray();
        }
        area = inflated;
    }
    // Applied after inflating, so limit counts record bytes and does not cut the compressed data.
    if (limit >= 0 && limit < area.size()) area.truncate(limit);
    return area;
}

JubHeight JubTideHeightStep(const JubHeight& height, Int64 step) {
    // Adding in 64 bits lets the range test see the true sum: 2147483000 plus 1000 is 2147484000,
    // above 2147483647, and gives the invalid height.
    const Int64 sum = (Int64)height.ToInt() + step;
    if (sum < std::numeric_limits<Int32>::min() || sum > std::numeric_limits<Int32>::max())
        return JubHeight();
    return JubHeight((int)sum);
}

JubTideCurrentPrediction::JubTideCurrentPrediction(JubDateTime dateTime, sbyte speed, Int32 speedFactor)
    : m_isValid(true), m_dateTime(dateTime) {
    // Slack leaves speed and knots at 0, so the sentinel does not appear as a speed of 63.
    if (speed == JubTideCurrentSlackSpeedSentinel || speed == 0) {
        m_flags = JubTideCurrentFlags_Slack;
        return;
    }
    // The sign goes into the flags and the magnitude is kept; through int, -128 becomes 128, which
    // fits a byte. A stored -25 with a factor of 10 gives speed 25, 2.5 knots and ebb.
    m_speed = (byte)(speed < 0 ? -(int)speed : (int)speed);
    m_knots = (float)m_speed / (float)speedFactor;
    m_flags = speed > 0 ? JubTideCurrentFlags_Flood : JubTideCurrentFlags_Ebb;
}

}  // namespace JubLib

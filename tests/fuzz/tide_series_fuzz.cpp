// Prediction series as a station's dictionary hands them over: the input's first byte chooses the
// predictor (interval, extremes, current, rise/set, moon phase), the next 8 bytes a time, the
// rest is the series. Each predictor is built whole and for a window around the time, walked
// forwards, backwards and by time, and the series is also read by a station's value and range
// operations.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <QtCore/QBuffer>

#include "chart_fuzz_files.h"
#include "chartengine/files/jub_exception.h"
#include "chartengine/files/jub_tide_station.h"

using namespace JubLib;

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    chart_fuzz::quietQt();
    return 0;
}

namespace {

// Every index answers the one series.
class OneSeries : public JubDictionaryInterface {
public:
    // Whatever index a station uses for its predictions leads to the series under test, while the
    // text calls all answer with one fixed word.
    explicit OneSeries(const QByteArray& bytes) : m_bytes(bytes) {}
    QString Lookup(Int32) override { return QStringLiteral("station"); }
    Int32 Count() override { return 8; }
    DictionaryLanguage Language() override { return DictionaryLanguage_Unknown; }
    QString GetText(Int32 i) override { return Lookup(i); }
    QString GetText(UInt32 i) override { return Lookup((Int32)i); }
    QByteArray GetBytes(Int32) override { return m_bytes; }
    QByteArray GetBytes(UInt32) override { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Bounds each walk, since the number of entries is whatever the series claims.
constexpr int Steps = 300;

// GetFirst sets the position from which GetNext goes on, and the loop ends at the first invalid
// prediction or after 300 steps. The searches by time then cover the given moment and both ends of
// the series, where an off-by-one would show.
template <typename P>
void walk(P& p, JubDateTime when) {
    p.FirstPredictionDateTime();
    p.LastPredictionDateTime();
    p.GetFirst();
    for (int i = 0; i < Steps && p.GetNext().IsValid(); i++) {
    }
    p.GetFirstAfter(when);
    p.GetFirstAfter(p.FirstPredictionDateTime());
    p.GetFirstAfter(p.LastPredictionDateTime());
}

// For predictors that can also step backwards. The walk leaves the position at the last date, so
// it is set to the given time again before going back; the final loop goes forward from wherever
// the backward one stopped.
template <typename P>
void walkBack(P& p, JubDateTime when) {
    walk(p, when);
    p.GetFirstAfter(when);
    for (int i = 0; i < Steps && p.GetPrevious().IsValid(); i++) {
    }
    for (int i = 0; i < Steps && p.GetNext().IsValid(); i++) {
    }
}

void station(const QByteArray& series, int kind, JubDateTime when) {
    JubTideStationStruct s;
    s.IdStrIndex = 0;
    s.NameStrIndex = 1;
    // Only the index that belongs to the kind is set; the others keep the struct's defaults, so
    // the calls below also ask the station for predictions it was not given.
    if (kind == 0) s.IntervalPredictionsIndex = 0;
    if (kind == 1) s.ExtremePredictionsIndex = 0;
    if (kind == 2) s.CurrentPredictionsIndex = 0;
    JubDictionaryPtr d(new OneSeries(series));
    // The first pass builds the station over the whole series, the second over a window of
    // 86400000 ms, one day, on each side of the time.
    for (int windowed = 0; windowed < 2; windowed++) {
        JubTideStation st = windowed
                                ? JubTideStation(s, d, d, when, JubTimeSpan(86400000), JubTimeSpan(86400000))
                                : JubTideStation(s, d, d);
        JubHeight heightDelta(0), high, low;
        JubDateTime timeDelta(0);
        st.GetTidePredictionValues(when, heightDelta, timeDelta, high, low);
        int direction = 0;
        st.GetTideHeightAndDirection(when, direction);
        UInt16 dir = 0;
        st.GetCurrentSpeedAndDirection(when, dir);
        float knots = 0, peak = 0;
        st.GetCurrentPredictionValues(when, knots, peak, dir);
        // Ranges of a few hundred steps at most, whatever the series says.
        st.GetTidePredictionRange(when, when + 360000 * 240, JubTimeSpan(360000));
        std::vector<UInt16> directions;
        const auto speeds =
            st.GetCurrentPredictionRange(when, when + 360000 * 240, JubTimeSpan(360000), directions);
        // Each speed needs its own direction, as callers read the two lists by the same index.
        if (speeds.size() != directions.size()) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte for the kind and eight for the time; exactly 9 bytes give an empty series.
    if (size < 9) return 0;
    // The low three bits give 0 to 7, and 5, 6 and 7 fold back onto 0, 1 and 2. Bit 3 stays free
    // for the choice of time in case 0.
    const int kind = (data[0] & 7) % 5;
    Int64 raw;
    memcpy(&raw, data + 1, 8);
    const QByteArray series(reinterpret_cast<const char*>(data + 9), (qsizetype)(size - 9));
    // The two exception types caught below are the accepted ways to refuse a series; any other
    // exception escapes and ends the run.
    try {
        switch (kind) {
            case 0: {
                const JubDateTime first(JubTidePredictionHeaderStruct(series, 48).StartDateTime);
                // Either the raw time, which may be far from the series, or up to 268435455 ms,
                // about three days, after its start, so that many inputs land inside it.
                const JubDateTime when = (data[0] & 8) ? JubDateTime(raw) : first + (raw & 0xFFFFFFF);
                if (auto p = JubTideIntervalPredictor::Create(series)) walkBack(*p, when);
                if (auto p = JubTideIntervalPredictor::Create(series, when, JubTimeSpan(3600000),
                                                              JubTimeSpan(3600000)))
                    walkBack(*p, when);
                station(series, kind, when);
                break;
            }
            case 1: {
                // The remainder keeps the sign of the raw value, so the time falls within about
                // 11.6 days before or after the start.
                const JubDateTime when =
                    JubDateTime(JubTidePredictionHeaderStruct(series, 48).StartDateTime) + raw % 1000000000;
                if (auto p = JubTideExtremesPredictor::Create(series)) walkBack(*p, when);
                station(series, kind, when);
                break;
            }
            case 2: {
                const JubDateTime when =
                    JubDateTime(JubCurrentPredictionHeaderStruct(series, 48).StartDateTime) +
                    raw % 1000000000;
                if (auto p = JubTideCurrentPredictor::Create(series)) walkBack(*p, when);
                if (auto p = JubTideCurrentPredictor::Create(series, when, JubTimeSpan(3600000),
                                                             JubTimeSpan(3600000)))
                    walkBack(*p, when);
                station(series, kind, when);
                break;
            }
            case 3: {
                const JubDateTime when =
                    JubDateTime(JubMoonSunEventsHeaderStruct(series, 32).StartDateTime) + raw % 1000000000;
                if (auto p = JubMoonSunPredictor::Create(series)) walk(*p, when);
                break;
            }
            case 4: {
                // This predictor starts empty and is filled from a block, so the block must be
                // processed before the first date can serve as the anchor for the time.
                auto p = JubMoonPhasePredictor::Create();
                const JubBlockPtr block(
                    new JubBlock(series, JubBlockId_MoonPhaseTable, JubBlockFlags_None, 0));
                p->ProcessBlock(block, 0, QSharedPointer<JubFileSource>());
                walk(*p, p->FirstPredictionDateTime() + raw % 1000000000);
                break;
            }
        }
    } catch (const JubException&) {
    } catch (const JubTideCurrentException&) {
    }
    return 0;
}

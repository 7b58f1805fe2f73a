// Tide stations: heights and directions on the curve through a height series' samples (half-cosine
// between high and low waters), currents between predictions by the half-cosine rule, curves over
// a range, and the station table read from a chart's tide chain with its cache.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tide_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using namespace tide_test;
using chart_test::qpath;

namespace {

JubDictionaryPtr dictionary(std::vector<TideBytes> series) {
    return JubDictionaryPtr(new ListDictionary({"ID-1", "Harbour", "REF"}, std::move(series)));
}

// A station holding the series given, each under the index its field names (0xFFFFFFFF: none).
JubTideStation station(const std::vector<TideBytes>& series, UInt32 interval, UInt32 extremes,
                       UInt32 current) {
    JubTideStationStruct s;
    s.IdStrIndex = 0;
    s.NameStrIndex = 1;
    s.IntervalPredictionsIndex = interval;
    s.ExtremePredictionsIndex = extremes;
    s.CurrentPredictionsIndex = current;
    return JubTideStation(s, dictionary(series), dictionary(series));
}

// Heights every hour from 06:00: 1, 2, 3 and 4 m, then down again to 1 m.
TideBytes hourly() {
    return encodeHeights(kDay0 + 6 * kHour, kHour, {10000, 20000, 30000, 40000, 30000, 20000, 10000}, 1000);
}

// A day of 6-minute heights from a sum of two cosines, with a day before and after.
std::vector<int32_t> curve(int n) {
    std::vector<int32_t> h;
    for (int i = 0; i < n; i++)
        h.push_back((int32_t)std::lround(15000 + 9000 * std::cos(i * 0.0503) + 2000 * std::cos(i * 0.0261)));
    return h;
}

}  // namespace

// Where the samples rise evenly the curve is their chord; about the turn it rounds over evenly on
// both sides, above the chords; a sample at the time is the sample.
TEST(JubTideStation, HeightsOnTheCurveThroughTheSamples) {
    JubTideStation s = station({hourly()}, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    struct Case {
        int64_t at;
        int height, delta;
        int64_t timeDelta;
    } cases[] = {
        {kDay0 + 7 * kHour + 30 * kMinute, 25000, 5000, 30 * kMinute},
        {kDay0 + 6 * kHour, 10000, 10000, kHour},  // a prediction at the time is the previous one
        {kDay0 + 9 * kHour, 40000, -10000, kHour},
    };
    for (const Case& c : cases) {
        JubHeight delta(0), high, low;
        JubDateTime timeDelta(0);
        const JubHeight h = s.GetTidePredictionValues(JubDateTime(c.at), delta, timeDelta, high, low);
        EXPECT_EQ(h.ToInt(), c.height) << (c.at - kDay0) / kMinute;
        EXPECT_EQ(delta.ToInt(), c.delta);
        EXPECT_EQ(timeDelta.msecSinceEpoch(), c.timeDelta);
        EXPECT_EQ(high.ToInt(), 40000);
        EXPECT_EQ(low.ToInt(), 10000);
    }
    const auto at = [&](int64_t t) {
        JubHeight delta(0), high, low;
        JubDateTime timeDelta(0);
        return s.GetTidePredictionValues(JubDateTime(t), delta, timeDelta, high, low).ToInt();
    };
    for (int64_t away : {10 * kMinute, 30 * kMinute, 50 * kMinute}) {
        EXPECT_EQ(at(kDay0 + 9 * kHour - away), at(kDay0 + 9 * kHour + away)) << away;
        EXPECT_GT(at(kDay0 + 9 * kHour - away), 30000 + 10000 * (kHour - away) / kHour) << away;
    }
}

TEST(JubTideStation, HighLowSeriesStandsInForHeights) {
    // High and low waters at 00:00 (1 m), 06:00 (3 m), 12:00 (1 m), 18:00: 2 hours after the
    // first, (1 - cos(pi * 4/6)) / 2 = 0.75 of the rise is still to come.
    const TideBytes e = encodeExtremes({{kDay0, 10000, false},
                                        {kDay0 + 6 * kHour, 30000, true},
                                        {kDay0 + 12 * kHour, 10000, false},
                                        {kDay0 + 18 * kHour, 30000, true}},
                                       60000, 10);
    JubTideStation s = station({e}, 0xFFFFFFFF, 0, 0xFFFFFFFF);
    JubHeight delta(0), high, low;
    JubDateTime timeDelta(0);
    const JubHeight h =
        s.GetTidePredictionValues(JubDateTime(kDay0 + 2 * kHour), delta, timeDelta, high, low);
    EXPECT_EQ(delta.ToInt(), 15000);
    EXPECT_EQ(h.ToInt(), 15000);
    EXPECT_EQ(timeDelta.msecSinceEpoch(), 4 * kHour);
}

// A tide of 1 m amplitude and a 12-hour period sampled every 6 minutes: rising or falling wherever
// its rate passes one daily range (2 m) a day by a tenth, turning where it is a tenth below, at
// every time between the samples as well as on them.
TEST(JubTideStation, DirectionComparesTheRateWithTheDailyRange) {
    const double w = 2 * M_PI / (12.0 * kHour);
    std::vector<int32_t> heights;
    for (int i = 0; i <= 3 * 240; i++)
        heights.push_back((int32_t)std::lround(20000 + 10000 * std::cos(w * i * 6 * kMinute)));
    const TideBytes tide = encodeHeights(kDay0 - kDay, 6 * kMinute, heights, 10);
    const TideBytes still = encodeHeights(kDay0, kHour, std::vector<int32_t>(60, 5000), 10);
    JubTideStation s = station({tide, still}, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    const double threshold = 2000.0 / kDay;  // millimetres a millisecond
    int decided = 0, turning = 0;
    for (int64_t t = kDay0; t < kDay0 + kDay; t += 7 * kMinute + 13000) {
        const double rate = -1000 * w * std::sin(w * (double)(t - (kDay0 - kDay)));
        int direction = 7;
        s.GetTideHeightAndDirection(JubDateTime(t), direction);
        if (std::fabs(rate) > 1.1 * threshold) {
            EXPECT_EQ(direction, rate > 0 ? 1 : -1) << (t - kDay0) / 1000;
            decided++;
        } else if (std::fabs(rate) < 0.9 * threshold) {
            EXPECT_EQ(direction, 0) << (t - kDay0) / 1000;
            turning++;
        }
    }
    EXPECT_GT(decided, 100);
    EXPECT_GT(turning, 5);
    JubTideStation flat = station({tide, still}, 1, 0xFFFFFFFF, 0xFFFFFFFF);
    int direction = 7;
    EXPECT_EQ(flat.GetTideHeightAndDirection(JubDateTime(kDay0 + 20 * kHour), direction).ToInt(), 5000);
    EXPECT_EQ(direction, 0);
}

TEST(JubTideStation, CurveOfADay) {
    const std::vector<int32_t> heights = curve(3 * 240 + 1);
    JubTideStation s =
        station({encodeHeights(kDay0 - kDay, 6 * kMinute, heights, 10)}, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    const std::vector<JubHeight> day =
        s.GetTidePredictionRange(JubDateTime(kDay0), JubDateTime(kDay0 + kDay), JubTimeSpan(6 * kMinute));
    ASSERT_EQ(day.size(), 241u);
    for (size_t i = 0; i < day.size(); i += 20) EXPECT_NEAR(day[i].ToInt(), heights[240 + i], 5) << i;
    // Half way between samples the curve keeps to the sum the samples were taken from, where a
    // half cosine or a chord would not.
    const std::vector<JubHeight> half = s.GetTidePredictionRange(
        JubDateTime(kDay0 + 3 * kMinute), JubDateTime(kDay0 + kDay), JubTimeSpan(6 * kMinute));
    ASSERT_EQ(half.size(), 240u);
    for (size_t i = 0; i < half.size(); i++) {
        const double x = 240 + i + 0.5;
        EXPECT_NEAR(half[i].ToInt(), 15000 + 9000 * std::cos(x * 0.0503) + 2000 * std::cos(x * 0.0261), 6)
            << i;
    }
    // Ranges that cannot hold a value are empty.
    EXPECT_TRUE(s.GetTidePredictionRange(JubDateTime(kDay0 + kDay), JubDateTime(kDay0), JubTimeSpan(kMinute))
                    .empty());
    EXPECT_TRUE(
        s.GetTidePredictionRange(JubDateTime(kDay0), JubDateTime(kDay0 + kDay), JubTimeSpan(0)).empty());
    EXPECT_TRUE(
        s.GetTidePredictionRange(JubDateTime(kDay0), JubDateTime(kDay0 + kDay), JubTimeSpan(-5)).empty());
    // A range reaching the end of time stops where the series ends.
    const auto all =
        s.GetTidePredictionRange(JubDateTime(kDay0), JubDateTime(INT64_MAX), JubTimeSpan(6 * kMinute));
    EXPECT_GT(all.size(), 241u);
    EXPECT_LT(all.size(), heights.size());
}

// Equal heights are samples like any other: a range on the samples gives them all.
TEST(JubTideStation, EqualHeightsAreSamplesTheCurvePasses) {
    const std::vector<int32_t> heights = {0, 10000, 10000, 10000, 40000, 40000, 0};
    JubTideStation s = station({encodeHeights(kDay0, kHour, heights, 1000)}, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    const auto r = s.GetTidePredictionRange(JubDateTime(kDay0 + kHour), JubDateTime(kDay0 + 4 * kHour),
                                            JubTimeSpan(kHour));
    ASSERT_EQ(r.size(), 4u);
    for (size_t i = 0; i < r.size(); i++) EXPECT_EQ(r[i].ToInt(), heights[1 + i]) << i;
}

TEST(JubTideStation, CurrentsAndTheirDirections) {
    const TideBytes c = encodeCurrents({{kDay0 - kDay, 20},
                                        {kDay0 - 12 * kHour, 25},
                                        {kDay0 - 6 * kHour, 22},
                                        {kDay0, 20},
                                        {kDay0 + 2 * kHour, 30},
                                        {kDay0 + 4 * kHour, 0},
                                        {kDay0 + 6 * kHour, -25},
                                        {kDay0 + 8 * kHour, -10},
                                        {kDay0 + 10 * kHour, 15}},
                                       60000, 10, 45, 225);
    JubTideStation s = station({c}, 0xFFFFFFFF, 0xFFFFFFFF, 0);
    UInt16 direction = 1;
    EXPECT_FLOAT_EQ(s.GetCurrentSpeedAndDirection(JubDateTime(kDay0 + kHour), direction), 3.0f);
    EXPECT_EQ(direction, 45);
    // The next prediction is slack: the direction of the one before it.
    EXPECT_FLOAT_EQ(s.GetCurrentSpeedAndDirection(JubDateTime(kDay0 + 3 * kHour), direction), 0.0f);
    EXPECT_EQ(direction, 45);
    float knots = -1, peak = -1;
    direction = 1;
    const JubTideCurrentPrediction next =
        s.GetCurrentPredictionValues(JubDateTime(kDay0 + 5 * kHour), knots, peak, direction);
    EXPECT_EQ(next.GetDateTime().msecSinceEpoch(), kDay0 + 6 * kHour);
    EXPECT_FLOAT_EQ(knots, 1.25f);  // half way from slack to 2.5 knots of ebb
    EXPECT_FLOAT_EQ(peak, 3.0f);
    EXPECT_EQ(direction, 225);
    std::vector<UInt16> directions = {9, 9};
    const auto speeds =
        s.GetCurrentPredictionRange(JubDateTime(kDay0 + 7 * kHour), JubDateTime(kDay0 + 8 * kHour),
                                    JubTimeSpan(30 * kMinute), directions);
    ASSERT_EQ(speeds.size(), 3u);
    EXPECT_EQ(directions, std::vector<UInt16>({225, 225, 225}));
    EXPECT_FLOAT_EQ(speeds[0], (2.5f + 1.0f) / 2);
    EXPECT_FLOAT_EQ(speeds[2], 1.0f);
    // A station without currents.
    JubTideStation none = station({hourly()}, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    direction = 77;
    EXPECT_EQ(none.GetCurrentSpeedAndDirection(JubDateTime(kDay0), direction), -1);
    EXPECT_EQ(direction, 77);
    EXPECT_FALSE(none.GetCurrentPredictionValues(JubDateTime(kDay0), knots, peak, direction).IsValid());
    EXPECT_TRUE(
        none.GetCurrentPredictionRange(JubDateTime(kDay0), JubDateTime(kDay0 + kDay), 1, directions).empty());
    EXPECT_TRUE(directions.empty());
}

TEST(JubTideStation, UnreadableSeriesLeaveOnlyTheirPredictorOut) {
    JubTideStationStruct st;
    st.IdStrIndex = 0;
    st.NameStrIndex = 1;
    st.ReferenceIdStrIndex = 2;
    st.Latitude = 54.5;
    st.Longitude = 10.25;
    st.IntervalPredictionsIndex = 0;  // an interval of 0
    st.ExtremePredictionsIndex = 1;
    st.CurrentPredictionsIndex = 2;  // too short for its header
    const TideBytes bad = encodeHeights(kDay0, 0, {1, 2}, 1);
    const JubDictionaryPtr d = dictionary({});
    const TideBytes good = encodeExtremes({{kDay0, 1, true}, {kDay0 + kHour, 2, false}}, 60000, 1);
    const JubDictionaryPtr d2 = dictionary({bad, good, TideBytes(30, 2)});
    JubTideStation s(st, d, d2);
    EXPECT_EQ(s.id(), "ID-1");
    EXPECT_EQ(s.name(), "Harbour");
    EXPECT_EQ(s.referenceID(), "REF");
    EXPECT_EQ(s.location().lat, 54.5);
    EXPECT_TRUE(s.TideIntervalPredictor().isNull());
    EXPECT_FALSE(s.TideExtremesPredictor().isNull());
    EXPECT_TRUE(s.TideCurrentPredictor().isNull());
    EXPECT_TRUE(s.datum().isNull());
    // An unknown encoding refuses the whole station.
    const TideBytes unknown = intervalSeries(TideHeader{48, 8}, {1, 2});
    EXPECT_EQ(thrown([&] { JubTideStation(st, d, dictionary({unknown})); }), "can't understand encoding");
}

// ---- the station table of a chart

namespace {

struct Chart {
    TempDir dir;
    ChartWriter writer;
    Int64 offset = 0;
    JubFileSourceFilePtr source;

    explicit Chart(const TideChain& chain, int64_t version = 12,
                   const std::function<void(ChartWriter&)>& edit = nullptr) {
        writer.header.version = version;
        const int first = addTideChain(writer, chain);
        if (edit) edit(writer);
        const std::string path = dir.file("tides.jub");
        EXPECT_TRUE(writer.write(path));
        offset = writer.offsetOf(first);
        source = JubFileSourceFile::Create(qpath(path));
    }
    JubTideStationReaderPtr reader() { return source->GetTideStationReader(offset); }
};

TideChain chainOf(int stations, int recordSize) {
    TideChain c;
    c.texts = {"A", "Alpha"};
    c.recordSize = recordSize;
    std::vector<int32_t> heights = curve(24 * 10 * 90);  // 90 days of 6-minute heights
    c.series = {encodeHeights(kDay0 - 45 * kDay, 6 * kMinute, heights, 10, true),
                encodeSkyEvents(4, 8, {{kDay0}, {kDay0 + 12 * kHour}, {kDay0 + 24 * kHour}}, 60000)};
    for (int i = 0; i < stations; i++) {
        StationRecord r;
        r.structSize = recordSize;
        r.lat = i;
        r.name = 1;
        r.interval = 0;
        r.sun = 1;
        r.moon = 1;
        r.current = 0xFFFFFFFF;
        c.stations.push_back(r);
    }
    return c;
}

}  // namespace

TEST(JubTideStationReader, RecordSizeFromTheFirstRecord) {
    struct Case {
        int recordSize, stations, extra, count;
    } cases[] = {{64, 10, 0, 10}, {64, 10, 10, 10}, {80, 4, 0, 4}, {48, 5, 47, 5}};
    for (const Case& c : cases) {
        TideChain chain = chainOf(c.stations, c.recordSize);
        // Trailing bytes that make no whole record.
        chain.stations.push_back(StationRecord{c.recordSize});
        Chart chart(chain, 12, [&](ChartWriter& w) {
            w.block(0).data.resize((size_t)(c.recordSize * c.stations + c.extra));
        });
        const JubTideStationReaderPtr r = chart.reader();
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(r->Count(), c.count) << c.recordSize;
        const JubTideStationStruct last = r->stationStruct(c.count - 1);
        EXPECT_EQ(last.Latitude, c.count - 1);
        EXPECT_EQ(last.IntervalPredictionsIndex, 0u);
        // Fields beyond a short record keep their defaults.
        EXPECT_EQ(last.SunEventsIndex, c.recordSize >= 64 ? 1u : 0xFFFFFFFFu);
        EXPECT_EQ(last.CurrentPredictionsIndex, 0xFFFFFFFFu);
        const JubTideStationPtr s = r->ReadTideStation(c.count - 1);
        EXPECT_EQ(s->name(), "Alpha");
        EXPECT_FALSE(s->TideIntervalPredictor().isNull());
        EXPECT_EQ(s->SunPredictor().isNull(), c.recordSize < 64);
    }
}

TEST(JubTideStationReader, RefusesWhatItCannotRead) {
    for (int32_t size : {0, -4, 3}) {
        TideChain chain = chainOf(2, 64);
        for (StationRecord& s : chain.stations) s.structSize = size;
        Chart chart(chain);
        EXPECT_EQ(thrown([&] { chart.reader(); }), "Error reading tide station struct.") << size;
    }
    Chart short48(chainOf(1, 48));
    EXPECT_EQ(thrown([&] { short48.reader(); }), "Error reading tide station struct.");
    Chart old(chainOf(2, 64), 7);
    EXPECT_TRUE(old.reader().isNull());
    EXPECT_TRUE(old.source->GetMoonPhases(old.offset).isNull());
    Chart chart(chainOf(3, 64));
    const JubTideStationReaderPtr r = chart.reader();
    for (int index : {-1, 3})
        EXPECT_EQ(thrown([&] { r->ReadTideStation(index); }), "Station index out of range.") << index;
    EXPECT_EQ(thrown([&] { r->ReadTideStation(3, JubDateTime(kDay0), 1, 1); }),
              "Station index out of range.");
}

TEST(JubTideStationReader, CachesStationsAndTheirWindows) {
    Chart chart(chainOf(4, 64));
    const JubTideStationReaderPtr r = chart.reader();
    const JubTideStationPtr whole = r->ReadTideStation(3);
    EXPECT_EQ(r->ReadTideStation(3), whole);
    EXPECT_GT(r->stationMemorySize(whole), 4 + 88 + 144 + 21600);
    EXPECT_EQ(r->stationMemorySize(JubTideStationPtr()), 4);
    // Inside the whole series: the same station.
    EXPECT_EQ(r->ReadTideStation(3, JubDateTime(kDay0), kDay, kDay), whole);
    // Reaching past the series' start: a station for 28 days either side.
    const JubTideStationPtr windowed = r->ReadTideStation(3, JubDateTime(kDay0 - 44 * kDay), kDay, kDay);
    EXPECT_NE(windowed, whole);
    EXPECT_EQ(r->ReadTideStation(3), windowed);
    // Inside the series but not strictly: built for 28 days before (the series ends sooner).
    const JubDateTime end(kDay0 + 44 * kDay + 23 * kHour);
    const JubTideStationPtr later = r->ReadTideStation(3, end, kHour, kHour);
    EXPECT_NE(later, windowed);
    const auto interval = later->TideIntervalPredictor();
    EXPECT_LE(interval->FirstPredictionDateTime(), end - 28 * kDay);
    EXPECT_GT(interval->FirstPredictionDateTime(), end - 28 * kDay - 7 * kMinute);
    EXPECT_EQ(interval->LastPredictionDateTime(), JubDateTime(kDay0 + 45 * kDay));
    // Within those 28 days: reused.
    EXPECT_EQ(r->ReadTideStation(3, JubDateTime(kDay0 + 30 * kDay), kDay, kDay), later);
    // A wider window than 28 days is kept as asked.
    const JubTideStationPtr wide = r->ReadTideStation(2, JubDateTime(kDay0 + 10 * kDay), 40 * kDay, kHour);
    EXPECT_LE(wide->TideIntervalPredictor()->FirstPredictionDateTime(), JubDateTime(kDay0 - 30 * kDay));
}

TEST(JubTideStationReader, AStationTooBigForTheCacheIsHandedOutUnkept) {
    TideChain chain = chainOf(1, 64);
    // More 6-minute heights than the cache's cost units.
    chain.series[0] = encodeHeights(kDay0, 6 * kMinute, std::vector<int32_t>(5300000, 100), 10, true);
    Chart chart(chain);
    const JubTideStationReaderPtr r = chart.reader();
    const JubTideStationPtr a = r->ReadTideStation(0);
    EXPECT_GT(r->stationMemorySize(a), JubTideStationReader::CacheCapacity);
    EXPECT_EQ(a->TideIntervalPredictor()->PredictionCount(), 5300000);
    const JubTideStationPtr b = r->ReadTideStation(0);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), b->name());
}

TEST(JubTideStationReader, MoonPhasesFromTheTideChain) {
    TideChain chain = chainOf(1, 64);
    chain.moonPhases =
        encodeSkyEvents(5, 128, {{kDay0}, {kDay0 + 7 * kDay}, {kDay0 + 15 * kDay}}, 60000, true);
    chain.blockFlags = kBlockCompressed;
    Chart chart(chain);
    const JubMoonPhasePredictorPtr p = chart.source->GetMoonPhases(chart.offset);
    ASSERT_FALSE(p.isNull());
    EXPECT_TRUE(p->GetFirst().IsNew());
    const JubMoonSunPrediction q1 = p->GetNext();
    EXPECT_TRUE(q1.IsFirstQuarter());
    EXPECT_EQ(q1.GetDateTime().msecSinceEpoch(), kDay0 + 7 * kDay);
    EXPECT_TRUE(p->GetNext().IsFull());
    // A chain without the table leaves the predictor empty.
    Chart none(chainOf(1, 64));
    EXPECT_EQ(thrown([&] { none.source->GetMoonPhases(none.offset)->GetFirst(); }),
              "no first phase for moon?");
}

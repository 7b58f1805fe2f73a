// Prediction series and their predictors: header reads, the record walks of each encoding with
// their own cursor rules, slack waters inserted by the current walk, the windowed forms, and
// the sound answers to series that would overflow or divide by zero.
#include <gtest/gtest.h>

#include "tide_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using namespace tide_test;

namespace {

// A height series holds one signed byte per record, and each byte times heightFactor is added to
// the height before it. With these values a byte of 10 turns 10000 into 11000 six minutes later.
// The interval is a parameter so that a test can pass a zero or negative one.
TideHeader intervalHeader(int64_t interval = 6 * kMinute) {
    TideHeader h;
    h.encoding = 1;
    h.start = kDay0;
    h.startHeight = 10000;
    h.heightFactor = 100;
    h.interval = interval;
    return h;
}

// Records here are pairs, a time step and a height step, each with its own factor. The pair {370,
// -150} means 370 minutes later and 1500 lower, so 20000 becomes 18500. Flag 2 makes the first
// prediction a high water, and the kinds alternate from there.
TideHeader extremesHeader() {
    TideHeader h;
    h.encoding = 2;
    h.flags = 2;
    h.start = kDay0;
    h.startHeight = 20000;
    h.heightFactor = 10;
    h.intervalFactor = 60000;
    return h;
}

// Sets nothing but the start time; the encoding, speed factor and directions that the tests rely
// on are the defaults of CurrentHeader.
CurrentHeader currentHeader() {
    CurrentHeader h;
    h.start = kDay0;
    return h;
}

// The flags name the first event, for example 8 for a rise or 512 for a full moon; later events
// follow from it. A nonzero `positive` is taken off each scaled record, which lets unsigned
// records shorten an interval as well as lengthen it.
EventsHeader eventsHeader(uint16_t encoding, uint32_t flags, int64_t positive = 0) {
    EventsHeader h;
    h.encoding = encoding;
    h.flags = flags;
    h.start = kDay0;
    h.positiveDeltaFactor = positive;
    return h;
}

// Every prediction of a walk from GetFirst, as (time, value).
template <typename P, typename V>
std::vector<std::pair<int64_t, int64_t>> walk(P& p, V value) {
    // Starts with GetFirst, so the result does not depend on where earlier calls left the cursor.
    // It moves that cursor itself, which is why the predictor is taken by non-const reference. A
    // series without a first prediction gives an empty vector.
    std::vector<std::pair<int64_t, int64_t>> out;
    for (auto x = p.GetFirst(); x.IsValid(); x = p.GetNext())
        out.push_back({x.GetDateTime().msecSinceEpoch(), value(x)});
    return out;
}

}  // namespace

TEST(JubTideSeries, HeadersNeedTheirWholeSize) {
    // 47 and 31 are one byte short of the 48 and 32 bytes that the headers need.
    const QByteArray h47(47, 0), h48(48, 0), h31(31, 0);
    EXPECT_EQ(thrown([&] { JubTidePredictionHeaderStruct(h47, 48); }),
              "Error reading tide prediction header struct.");
    EXPECT_EQ(thrown([&] { JubCurrentPredictionHeaderStruct(h47, 48); }),
              "Error reading current prediction header struct.");
    EXPECT_EQ(thrown([&] { JubMoonSunEventsHeaderStruct(h31, 32); }),
              "Error reading sun/moon header struct.");
    EXPECT_EQ(thrown([&] { JubTidePredictionHeaderStruct(QByteArray(), 48); }),
              "Error reading tide prediction header struct.");
    // The header constructor checks the size alone: 48 zero bytes pass, although their encoding
    // and interval of 0 are refused later by the predictors' Create.
    EXPECT_EQ(thrown([&] { JubTidePredictionHeaderStruct(h48, 48); }), "");
    // A shorter requested size reads only that much; the rest is zero.
    QByteArray partial(48, 0x11);
    // The buffer is filled with 0x11 so that a start time read from it could not be 0.
    EXPECT_EQ(JubTidePredictionHeaderStruct(partial, 4).StartDateTime, 0);
    // A series of exactly its header has no records.
    TideHeader h = intervalHeader();
    const auto p = JubTideIntervalPredictor::Create(q(intervalSeries(h, {})));
    EXPECT_EQ(p->PredictionCount(), 0);
    EXPECT_FALSE(p->GetNext().IsValid());
}

TEST(JubTideSeries, EveryPredictorRefusesOtherEncodings) {
    // None of these values belongs to a series built in these tests: 1 is heights at intervals, 2
    // high and low waters, 4 rise and set, 5 moon phases.
    for (uint16_t encoding : {0, 3, 7, 8}) {
        TideHeader t = intervalHeader();
        t.encoding = encoding;
        CurrentHeader c = currentHeader();
        c.encoding = encoding;
        const QByteArray tide = q(intervalSeries(t, {0, 1})), current = q(currentSeries(c, {{0, 1}}));
        // Flag 8 is a valid first event, so the encoding is the one reason left for a refusal.
        const QByteArray events = q(eventsSeries(eventsHeader(encoding, 8), {1}));
        const std::string refused = "can't understand encoding";
        EXPECT_EQ(thrown([&] { JubTideIntervalPredictor::Create(tide); }), refused) << encoding;
        EXPECT_EQ(thrown([&] { JubTideIntervalPredictor::Create(tide, JubDateTime(kDay0 + kDay), 1, 1); }),
                  refused);
        EXPECT_EQ(thrown([&] { JubTideExtremesPredictor::Create(tide); }), refused);
        EXPECT_EQ(thrown([&] { JubTideCurrentPredictor::Create(current); }), refused);
        EXPECT_EQ(thrown([&] { JubMoonSunPredictor::Create(events); }), refused);
        // The moon phase predictor is created empty and gets its series from a block, so its
        // encoding check runs in ProcessBlock and not in Create.
        const JubBlockPtr block(new JubBlock(events, JubBlockId_MoonPhaseTable, JubBlockFlags_None, 0));
        EXPECT_EQ(thrown([&] { JubMoonPhasePredictor::Create()->ProcessBlock(block, 0, {}); }), refused);
    }
    // The height series are not each other's.
    EXPECT_EQ(thrown([&] {
                  JubTideExtremesPredictor::Create(q(intervalSeries(intervalHeader(), {0, 1})));
              }),
              "can't understand encoding");
    // Empty input is not an error for Create, which returns a null pointer, whereas the header
    // struct throws on the same empty array. Callers therefore have to test for null as well as
    // catch.
    EXPECT_TRUE(JubTideExtremesPredictor::Create(QByteArray()).isNull());
    EXPECT_TRUE(JubTideCurrentPredictor::Create(QByteArray()).isNull());
    EXPECT_TRUE(JubMoonSunPredictor::Create(QByteArray()).isNull());
}

TEST(JubTideSeries, CurrentPredictionsFromStoredSpeeds) {
    struct Case {
        int speed;
        JubTideCurrentFlags flags;
        int magnitude;
        float knots;
    } cases[] = {
        {63, JubTideCurrentFlags_Slack, 0, 0},       {0, JubTideCurrentFlags_Slack, 0, 0},
        {-5, JubTideCurrentFlags_Ebb, 5, 0.5f},      {7, JubTideCurrentFlags_Flood, 7, 0.7f},
        {-128, JubTideCurrentFlags_Ebb, 128, 12.8f},
    };
    // The sign gives the flag and the absolute value the speed, while 63 and 0 both mean slack
    // with speed 0. -128 is the edge: its magnitude of 128 does not fit a signed byte, so it has
    // to be widened before the sign is dropped.
    for (const Case& c : cases) {
        // The last argument is the speed factor that knots are divided by: 7 stored at factor 10
        // is 0.7 knots.
        const JubTideCurrentPrediction p(JubDateTime(5), (sbyte)c.speed, 10);
        EXPECT_TRUE(p.IsValid());
        EXPECT_EQ(p.GetFlags(), c.flags) << c.speed;
        EXPECT_EQ(p.GetSpeed(), c.magnitude) << c.speed;
        EXPECT_FLOAT_EQ(p.GetKnots(), c.knots) << c.speed;
    }
    const JubTideExtremesPrediction invalid;
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_FALSE(invalid.GetHeight().IsValid());
    EXPECT_EQ(invalid.GetDateTime().msecSinceEpoch(), 0);
    // Time 0 and height 0 are ordinary values here; the last argument alone, false for high, makes
    // this a low water.
    EXPECT_TRUE(JubTideExtremesPrediction(JubDateTime(0), 0, false).IsLow());
}

// Compressed record areas and a longer HeaderSize give the same walk as the plain form.
TEST(JubTideSeries, CompressedAndPaddedSeriesWalkTheSame) {
    const std::vector<int8_t> deltas = {0, 5, -3, 7, 0, -9};
    TideHeader plain = intervalHeader();
    TideHeader packed = plain, padded = plain;
    packed.flags = kTideCompressed;
    // Eight bytes more than the 48 of the plain header, so the records have to be looked for at
    // the declared header size and not at a fixed offset.
    padded.headerSize = 56;
    const auto height = [](const JubTideIntervalPrediction& p) { return (int64_t)p.GetHeight().ToInt(); };
    const auto a = JubTideIntervalPredictor::Create(q(intervalSeries(plain, deltas)));
    const auto b = JubTideIntervalPredictor::Create(q(intervalSeries(packed, deltas)));
    const auto c = JubTideIntervalPredictor::Create(q(intervalSeries(padded, deltas)));
    // Six records give five predictions because the interval walk ends before the last record. The
    // fixed count also keeps the comparisons below from passing on empty walks.
    EXPECT_EQ(walk(*a, height).size(), 5u);
    EXPECT_EQ(walk(*a, height), walk(*b, height));
    EXPECT_EQ(walk(*a, height), walk(*c, height));
}

TEST(JubTideSeries, UninflatableRecordAreasAreEmpty) {
    TideHeader h = intervalHeader();
    h.flags = kTideCompressed;
    TideBytes broken = tideHeaderBytes(h);
    // The first four bytes are the big-endian length that Qt puts before a zlib stream, here 9;
    // the four after it are no such stream.
    for (uint8_t b : {0, 0, 0, 9, 1, 2, 3, 4}) broken.push_back(b);
    TideBytes huge = tideHeaderBytes(h);
    // Declares 1 GiB.
    for (uint8_t b : {0x40, 0, 0, 0}) huge.push_back(b);
    // The stream itself is valid and holds 100 bytes. Its own length prefix is skipped, so the 1
    // GiB written above stands in its place and is the only thing wrong.
    const TideBytes tail = qCompressed(std::vector<uint8_t>(100, 0));
    huge.insert(huge.end(), tail.begin() + 4, tail.end());
    for (const TideBytes& s : {broken, huge}) {
        // Create neither throws nor returns null for a record area that it cannot inflate; the
        // result behaves like a series with no records.
        const auto p = JubTideIntervalPredictor::Create(q(s));
        EXPECT_EQ(p->PredictionCount(), 0);
        EXPECT_FALSE(p->GetNext().IsValid());
    }
}

TEST(JubTideExtremes, WalksAlternatingHighAndLowWaters) {
    // Steps add up from the header's start: 370 and then 745 minutes, 20000 - 1500 = 18500 and
    // then 18500 + 1600 = 20100. Record 0 stands for the start itself.
    const auto p = JubTideExtremesPredictor::Create(
        q(extremesSeries(extremesHeader(), {{0, 0}, {370, -150}, {375, 160}})));
    EXPECT_EQ(p->PredictionCount(), 3);
    const JubTideExtremesPrediction first = p->GetFirst();
    EXPECT_TRUE(first.IsHigh());
    EXPECT_EQ(first.GetDateTime().msecSinceEpoch(), kDay0);
    EXPECT_EQ(first.GetHeight().ToInt(), 20000);
    const JubTideExtremesPrediction low = p->GetNext();
    EXPECT_TRUE(low.IsLow());
    EXPECT_EQ(low.GetDateTime().msecSinceEpoch(), kDay0 + 370 * kMinute);
    EXPECT_EQ(low.GetHeight().ToInt(), 18500);
    const JubTideExtremesPrediction high = p->GetNext();
    EXPECT_TRUE(high.IsHigh());
    EXPECT_EQ(high.GetHeight().ToInt(), 20100);
    // Running past the end does not cost a step on the way back: the GetPrevious after this gives
    // the low water, the one before the last prediction.
    EXPECT_FALSE(p->GetNext().IsValid());
    EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), kDay0 + 745 * kMinute);
    // Back to the first, then one step further by record 0, then nothing.
    EXPECT_EQ(p->GetPrevious().GetDateTime(), low.GetDateTime());
    EXPECT_EQ(p->GetPrevious().GetDateTime(), first.GetDateTime());
    // A backward loop that runs until an invalid prediction therefore gets one valid answer more
    // than there are predictions before the cursor.
    EXPECT_TRUE(p->GetPrevious().IsValid());
    EXPECT_FALSE(p->GetPrevious().IsValid());
}

TEST(JubTideExtremes, GetFirstAfterNeverGivesTheLastPrediction) {
    const auto p = JubTideExtremesPredictor::Create(
        q(extremesSeries(extremesHeader(), {{0, 0}, {370, -150}, {375, 160}})));
    struct Case {
        int64_t when;
        bool valid;
        int64_t at;
    } cases[] = {
        {kDay0 - kHour, true, kDay0},
        {kDay0, true, kDay0},
        {kDay0 + 1, true, kDay0 + 370 * kMinute},
        {kDay0 + 370 * kMinute, true, kDay0 + 370 * kMinute},
        {kDay0 + 370 * kMinute + 1, false, 0},  // the last lies after, but is never given
        {kDay0 + kDay, false, 0},
    };
    // A time that matches a prediction exactly finds that prediction, and one millisecond later
    // the search moves on to the next.
    for (const Case& c : cases) {
        const JubTideExtremesPrediction r = p->GetFirstAfter(JubDateTime(c.when));
        EXPECT_EQ(r.IsValid(), c.valid) << c.when - kDay0;
        if (c.valid) {
            EXPECT_EQ(r.GetDateTime().msecSinceEpoch(), c.at);
        }
    }
    // With a single record the first prediction is also the last, so even a search from an hour
    // earlier finds nothing.
    const auto single = JubTideExtremesPredictor::Create(q(extremesSeries(extremesHeader(), {{0, 0}})));
    EXPECT_FALSE(single->GetFirstAfter(JubDateTime(kDay0 - kHour)).IsValid());
}

TEST(JubTideExtremes, DatumOffsetAndWideProducts) {
    TideHeader h = extremesHeader();
    // The offset goes into the height once, at the start, and is carried along by the steps: 20000
    // + 500 = 20500, then 10 x 10 more makes 20600, not 21100.
    h.mllw = 500;
    const auto raised = JubTideExtremesPredictor::Create(q(extremesSeries(h, {{0, 0}, {10, 10}})));
    EXPECT_EQ(raised->GetFirst().GetHeight().ToInt(), 20500);
    EXPECT_EQ(raised->GetNext().GetHeight().ToInt(), 20600);
    // 30000 x 100000 overflows 32 bits: times stay exact, a height beyond 32 bits is invalid.
    h = extremesHeader();
    h.intervalFactor = 100000;
    h.heightFactor = 100000;
    const auto wide =
        JubTideExtremesPredictor::Create(q(extremesSeries(h, {{0, 0}, {30000, 30000}, {1, -1}})));
    // Called for its effect on the cursor: the GetNext after it then gives record 1.
    wide->GetFirst();
    const JubTideExtremesPrediction far = wide->GetNext();
    // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit value. The time is held in
    // 64 bits and stays right; the height has no 32-bit value, yet the prediction can still be
    // stepped past.
    EXPECT_EQ(far.GetDateTime().msecSinceEpoch(), kDay0 + 3000000000LL);
    EXPECT_FALSE(far.GetHeight().IsValid());
    EXPECT_EQ(wide->LastPredictionDateTime().msecSinceEpoch(), kDay0 + 3000100000LL);
}

TEST(JubTideInterval, WalkStopsOneByteShortOfTheEnd) {
    const auto p =
        JubTideIntervalPredictor::Create(q(intervalSeries(intervalHeader(), {0, 10, -20, 30, 40})));
    EXPECT_EQ(p->PredictionCount(), 5);
    // The count and the last time follow from the number of records, not from the walk: five
    // records at six minutes give 30 minutes, while the walk below ends at 18.
    EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), kDay0 + 5 * 6 * kMinute);
    // Running sum of the bytes times 100: 10000, +1000, -2000, +3000. The final 40 never shows up
    // in a height.
    const auto got =
        walk(*p, [](const JubTideIntervalPrediction& x) { return (int64_t)x.GetHeight().ToInt(); });
    const std::vector<std::pair<int64_t, int64_t>> expected = {{kDay0, 10000},
                                                               {kDay0 + 6 * kMinute, 11000},
                                                               {kDay0 + 12 * kMinute, 9000},
                                                               {kDay0 + 18 * kMinute, 12000}};
    EXPECT_EQ(got, expected);
    // Next then previous is the exact inverse.
    p->GetFirstAfter(JubDateTime(kDay0 + 6 * kMinute));
    // This is the prediction at 12 minutes, height 9000. The next step adds 3000, and GetPrevious
    // has to take off the same 3000 for the heights to match again.
    const JubTideIntervalPrediction two = p->GetNext();
    p->GetNext();
    const JubTideIntervalPrediction back = p->GetPrevious();
    EXPECT_EQ(back.GetDateTime(), two.GetDateTime());
    EXPECT_EQ(back.GetHeight(), two.GetHeight());
}

TEST(JubTideInterval, GetFirstAfterFindsThePredictionAtOrAfter) {
    const auto p =
        JubTideIntervalPredictor::Create(q(intervalSeries(intervalHeader(), {0, 10, -20, 30, 40})));
    struct Case {
        int64_t when;
        bool valid;
        int64_t at;
        int height;
    } cases[] = {
        {kDay0 - kDay, true, kDay0, 10000},
        {kDay0 + 12 * kMinute, true, kDay0 + 12 * kMinute, 9000},
        {kDay0 + 12 * kMinute + 1, true, kDay0 + 18 * kMinute, 12000},
        {kDay0 + 24 * kMinute, false, 0, 0},
        // Beyond 2^32 predictions: never narrowed into a small index.
        {kDay0 + 6 * kMinute * ((int64_t)1 << 32) + 6 * kMinute, false, 0, 0},
    };
    // The last case lies 2^32 + 1 intervals after the start. Cut to 32 bits that index would be 1,
    // a valid prediction at 6 minutes, so the range check has to come before any narrowing. The
    // time of 24 minutes is invalid because the walk ends at 18.
    for (const Case& c : cases) {
        const JubTideIntervalPrediction r = p->GetFirstAfter(JubDateTime(c.when));
        EXPECT_EQ(r.IsValid(), c.valid) << c.when - kDay0;
        if (!c.valid) continue;
        EXPECT_EQ(r.GetDateTime().msecSinceEpoch(), c.at);
        EXPECT_EQ(r.GetHeight().ToInt(), c.height);
    }
}

TEST(JubTideInterval, NonPositiveIntervalsAreRefused) {
    // A search divides by the interval to find its index, so 0 must be stopped when the predictor
    // is created. The message is the same as for a header that is too short.
    for (int64_t interval : {0, -360000}) {
        const QByteArray s = q(intervalSeries(intervalHeader(interval), {0, 1, 2}));
        EXPECT_EQ(thrown([&] { JubTideIntervalPredictor::Create(s); }),
                  "Error reading tide prediction header struct.");
        EXPECT_EQ(thrown([&] { JubTideIntervalPredictor::Create(s, JubDateTime(kDay0), 1, 1); }),
                  "Error reading tide prediction header struct.");
    }
}

// A windowed predictor answers every time in its window as the whole series does.
TEST(JubTideInterval, WindowedPredictorEqualsTheWholeInsideItsWindow) {
    std::vector<int8_t> deltas(2000);
    // Falls and rises take turns in blocks of 40 records, which keeps the heights bounded while
    // each differs from its neighbour. A window that began with the wrong running height would
    // show at every time compared.
    for (size_t i = 1; i < deltas.size(); i++) deltas[i] = (int8_t)((i / 40) % 2 ? 7 : -7);
    TideHeader h = intervalHeader();
    h.mllw = 250;
    const QByteArray s = q(intervalSeries(h, deltas));
    const auto whole = JubTideIntervalPredictor::Create(s);
    // 17 minutes is no multiple of the six-minute interval, so the centre and both edges of the
    // window fall between samples.
    const JubDateTime at(kDay0 + 3 * kDay + 17 * kMinute);
    const auto window = JubTideIntervalPredictor::Create(s, at, JubTimeSpan(kDay), JubTimeSpan(kDay));
    // Makes sure that something was cut off; a window holding the whole series would pass the
    // comparisons below without testing anything.
    EXPECT_LT(window->PredictionCount(), whole->PredictionCount());
    EXPECT_LT(window->FirstPredictionDateTime(), at - kDay);
    // Steps of 7 minutes against samples 6 minutes apart make the searched times fall at changing
    // offsets, on samples and between them. The loop stops one interval short of the window's end,
    // so a sample at or after each time still lies inside.
    for (int64_t t = at.msecSinceEpoch() - kDay; t <= at.msecSinceEpoch() + kDay - 6 * kMinute;
         t += 7 * kMinute) {
        const auto a = whole->GetFirstAfter(JubDateTime(t));
        const auto b = window->GetFirstAfter(JubDateTime(t));
        ASSERT_TRUE(b.IsValid()) << t;
        EXPECT_EQ(a.GetDateTime(), b.GetDateTime()) << t;
        EXPECT_EQ(a.GetHeight(), b.GetHeight()) << t;
    }
    // Windows starting at or before the series, or after its end, keep the whole series.
    for (int64_t t : {kDay0 - kHour, kDay0 + kDay, kDay0 + 100 * kDay}) {
        // At kDay0 + kDay the window's start, a day earlier, falls exactly on the start of the
        // series, the edge of the first case. The 2000 records cover a little over 8 days, so 100
        // days is well past the end.
        const auto w =
            JubTideIntervalPredictor::Create(s, JubDateTime(t), JubTimeSpan(kDay), JubTimeSpan(kDay));
        EXPECT_EQ(w->PredictionCount(), whole->PredictionCount()) << t;
        EXPECT_EQ(w->GetFirst().GetHeight(), whole->GetFirst().GetHeight());
    }
}

TEST(JubTideCurrent, ReversalGetsASlackHalfWay) {
    // Flood of 20 to ebb of 20 within 60 minutes: equal speeds put zero in the middle, at 30.
    const auto p = JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, 20}, {60, -20}})));
    EXPECT_TRUE(p->GetFirst().IsFlood());
    const JubTideCurrentPrediction slack = p->GetNext();
    EXPECT_TRUE(slack.IsSlack());
    EXPECT_EQ(slack.GetDateTime().msecSinceEpoch(), kDay0 + 30 * kMinute);
    const JubTideCurrentPrediction ebb = p->GetNext();
    EXPECT_TRUE(ebb.IsEbb());
    EXPECT_EQ(ebb.GetDateTime().msecSinceEpoch(), kDay0 + 60 * kMinute);
    // Inserted slacks count as predictions: two records, three predictions.
    EXPECT_EQ(p->PredictionCount(), 3);
    EXPECT_FALSE(p->GetNext().IsValid());
}

TEST(JubTideCurrent, SlackIsPlacedByTheSpeeds) {
    // f = 10 / 40: the ebb keeps 10 units, the slack lies 30 after the flood.
    const auto p = JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, 30}, {40, -10}})));
    p->GetFirst();
    // The speed falls by 40 units in 40 minutes and reaches zero after 30 of them. The stored ebb
    // stays at 40 minutes, because the slack splits the gap and does not lengthen it.
    EXPECT_EQ(p->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 30 * kMinute);
    EXPECT_EQ(p->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 40 * kMinute);
    // Walking back over the pair finds the slack and inserts no second one.
    EXPECT_TRUE(p->GetPrevious().IsSlack());
    EXPECT_TRUE(p->GetPrevious().IsFlood());
    EXPECT_EQ(p->PredictionCount(), 3);
    // The later prediction keeps its time where single precision would round both parts up.
    const auto sixths =
        JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, -1}, {30, 5}, {30, 6}})));
    sixths->GetFirst();
    EXPECT_EQ(sixths->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 5 * kMinute);
    EXPECT_EQ(sixths->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 30 * kMinute);
    EXPECT_EQ(sixths->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 60 * kMinute);
    // No reversal into a slack: nothing inserted, the slack has 0 knots.
    for (int8_t slack : {63, 0}) {
        const auto s =
            JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, 20}, {60, slack}})));
        s->GetFirst();
        const JubTideCurrentPrediction n = s->GetNext();
        EXPECT_TRUE(n.IsSlack());
        EXPECT_EQ(n.GetKnots(), 0);
        EXPECT_EQ(s->PredictionCount(), 2);
    }
}

TEST(JubTideCurrent, ForwardAndBackOverAReversalInsertsOneSlack) {
    const auto p =
        JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, 20}, {60, -20}, {60, -10}})));
    // The search itself walks over the reversal, so the slack at 30 minutes is inserted although
    // no caller asked for it. Three records then count as 4.
    EXPECT_TRUE(p->GetFirstAfter(JubDateTime(kDay0 + 61 * kMinute)).IsEbb());
    EXPECT_EQ(p->PredictionCount(), 4);
    EXPECT_TRUE(p->GetPrevious().IsEbb());
    EXPECT_TRUE(p->GetPrevious().IsSlack());
    EXPECT_TRUE(p->GetPrevious().IsFlood());
    // Going back ends directly before the first prediction here, without the extra valid step that
    // the high and low water predictor gives.
    EXPECT_FALSE(p->GetPrevious().IsValid());
    EXPECT_EQ(p->PredictionCount(), 4);
    const auto times = walk(*p, [](const JubTideCurrentPrediction& x) { return (int64_t)x.GetFlags(); });
    const std::vector<std::pair<int64_t, int64_t>> expected = {
        {kDay0, 1}, {kDay0 + 30 * kMinute, 2}, {kDay0 + 60 * kMinute, 4}, {kDay0 + 120 * kMinute, 4}};
    // The second values are flags: 1 flood, 2 slack, 4 ebb.
    EXPECT_EQ(times, expected);
}

TEST(JubTideCurrent, DirectionsAndSearches) {
    const auto p =
        JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {{0, 20}, {60, 63}, {60, -20}})));
    // A negative speed gets the ebb direction and a positive one the flood direction. Slack and
    // invalid predictions have none, which is reported as 0xFFFF, a value outside the compass
    // range.
    EXPECT_EQ(p->GetDirection(JubTideCurrentPrediction(JubDateTime(0), -3, 10)), 270);
    EXPECT_EQ(p->GetDirection(JubTideCurrentPrediction(JubDateTime(0), 3, 10)), 90);
    EXPECT_EQ(p->GetDirection(JubTideCurrentPrediction(JubDateTime(0), 63, 10)), 0xFFFF);
    EXPECT_EQ(p->GetDirection(JubTideCurrentPrediction()), 0xFFFF);
    EXPECT_EQ(p->GetSpeedFactor(), 10);
    // Forwards a prediction at `when` is skipped; backwards it is returned.
    p->GetFirst();
    // The result depends on the cursor. From the first prediction the search runs forwards and
    // passes the one at 60 minutes; that leaves the cursor at 120, so the same call made again
    // runs backwards and stops at 60.
    EXPECT_EQ(p->GetFirstAfter(JubDateTime(kDay0 + 60 * kMinute)).GetDateTime().msecSinceEpoch(),
              kDay0 + 120 * kMinute);
    EXPECT_EQ(p->GetFirstAfter(JubDateTime(kDay0 + 60 * kMinute)).GetDateTime().msecSinceEpoch(),
              kDay0 + 60 * kMinute);
    // Times before the first prediction, at the last and beyond it all give an invalid prediction
    // instead of the nearest one.
    EXPECT_FALSE(p->GetFirstAfter(JubDateTime(kDay0 - 1)).IsValid());
    EXPECT_FALSE(p->GetFirstAfter(JubDateTime(kDay0 + 120 * kMinute)).IsValid());
    EXPECT_FALSE(p->GetFirstAfter(JubDateTime(kDay0 + 10 * kDay)).IsValid());
    // Without records there is no first prediction.
    const auto empty = JubTideCurrentPredictor::Create(q(currentSeries(currentHeader(), {})));
    EXPECT_FALSE(empty->GetFirst().IsValid());
    EXPECT_FALSE(empty->GetFirstAfter(JubDateTime(kDay0)).IsValid());
}

TEST(JubTideCurrent, WindowedPredictorStartsBeforeItsWindow) {
    std::vector<std::pair<int16_t, int8_t>> records = {{0, 20}};
    // Gaps run from 50 to 79 minutes and the sign changes every second record, so slacks are
    // inserted throughout the series and a window can begin next to one.
    for (int i = 1; i < 400; i++)
        records.push_back({(int16_t)(50 + i % 30), (int8_t)(i % 4 < 2 ? 10 + i % 7 : -12 - i % 5)});
    const QByteArray s = q(currentSeries(currentHeader(), records));
    const auto whole = JubTideCurrentPredictor::Create(s);
    const JubDateTime at(kDay0 + 5 * kDay);
    const auto window = JubTideCurrentPredictor::Create(s, at, JubTimeSpan(kDay), JubTimeSpan(kDay));
    const JubTideCurrentPrediction first = window->GetFirst();
    EXPECT_LT(first.GetDateTime(), at - kDay);
    EXPECT_LT(window->PredictionCount(), whole->PredictionCount());
    // The order matters: the search puts the cursor on the first prediction after the window's
    // start, and GetPrevious then steps to the one before it. That is the prediction the window
    // has to begin with.
    const JubTideCurrentPrediction next = whole->GetFirstAfter(at - kDay);
    const JubTideCurrentPrediction before = whole->GetPrevious();
    EXPECT_EQ(first.GetDateTime(), before.GetDateTime());
    EXPECT_EQ(first.GetFlags(), before.GetFlags());
    EXPECT_EQ(first.GetSpeed(), before.GetSpeed());
    // Relies on the window's cursor still standing where GetFirst left it.
    EXPECT_EQ(window->GetNext().GetDateTime(), next.GetDateTime());
    EXPECT_GT(window->LastPredictionDateTime(), at + kDay);
    for (int64_t t = at.msecSinceEpoch() - kDay; t < at.msecSinceEpoch() + kDay; t += 13 * kMinute) {
        const auto a = whole->GetFirstAfter(JubDateTime(t)), b = window->GetFirstAfter(JubDateTime(t));
        EXPECT_EQ(a.GetDateTime(), b.GetDateTime()) << t;
        EXPECT_EQ(a.GetFlags(), b.GetFlags()) << t;
    }
}

TEST(JubMoonPhases, QuarterAfterQuarter) {
    const TideBytes payload = eventsSeries(eventsHeader(5, 512), {10631, 0, 0});
    // Starts without a series; until ProcessBlock has supplied one, GetFirst throws instead of
    // returning an invalid prediction.
    const auto p = JubMoonPhasePredictor::Create();
    EXPECT_FALSE(p->CheckBlockId(JubBlockId_TidePredictions));
    EXPECT_TRUE(p->CheckBlockId(JubBlockId_MoonPhaseTable));
    EXPECT_EQ(thrown([&] { p->GetFirst(); }), "no first phase for moon?");
    p->ProcessBlock(JubBlockPtr(new JubBlock(q(payload), JubBlockId_MoonPhaseTable, JubBlockFlags_None, 0)),
                    0, {});
    // The count is that of the records. The first phase comes from the header, so the walk below
    // gives four predictions for three records.
    EXPECT_EQ(p->PredictionCount(), 3);
    const auto got = walk(*p, [](const JubMoonSunPrediction& x) { return (int64_t)x.GetFlags(); });
    // A record changes the previous interval and is not an interval itself: 10631 sets it, and the
    // two zeros keep it, so all three steps are equal.
    const int64_t step = 10631 * kMinute;
    const std::vector<std::pair<int64_t, int64_t>> expected = {
        {kDay0, JubMoonSunEventFlags_Full},
        {kDay0 + step, JubMoonSunEventFlags_ThirdQuarter},
        {kDay0 + 2 * step, JubMoonSunEventFlags_New},
        {kDay0 + 3 * step, JubMoonSunEventFlags_FirstQuarter}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), kDay0 + 3 * step);
    EXPECT_FALSE(p->GetFirstAfter(JubDateTime(kDay0 + 3 * step + 1)).IsValid());
    EXPECT_FALSE(p->GetNext().IsValid());
    // Searches that found nothing do not spoil the predictor; an earlier time is still found, and
    // an exact match counts.
    EXPECT_TRUE(p->GetFirstAfter(JubDateTime(kDay0 + step)).IsThirdQuarter());
}

TEST(JubMoonPhases, RecordsAroundTheMidpointShortenOrLengthen) {
    const int64_t mid = 60000LL * 32768;
    // With 32768 as zero, the records read +600, -100 and +50. Added to the running interval they
    // give 600, 500 and 550 minutes.
    const auto p = JubMoonSunPredictor::Create(
        q(eventsSeries(eventsHeader(4, 8, mid), {32768 + 600, 32768 - 100, 32768 + 50})));
    const auto got = walk(*p, [](const JubMoonSunPrediction& x) { return (int64_t)x.GetFlags(); });
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].first - got[0].first, 600 * kMinute);
    EXPECT_EQ(got[2].first - got[1].first, 500 * kMinute);
    EXPECT_EQ(got[3].first - got[2].first, 550 * kMinute);
    // 65535 x 60000 does not fit 32 bits.
    const auto wide = JubMoonSunPredictor::Create(q(eventsSeries(eventsHeader(4, 8), {65534})));
    // 65534 is the largest ordinary record, since 65535 (0xFFFF) is a marker in this encoding. Its
    // 3,932,040,000 milliseconds are beyond the signed 32-bit range.
    wide->GetFirst();
    EXPECT_EQ(wide->GetNext().GetDateTime().msecSinceEpoch(), kDay0 + 65534LL * 60000);
}

TEST(JubRiseSet, MarkersMeanTheBodyStaysUpOrDown) {
    // Rise, set, a day down (12:00 UTC of the day after the set), rise.
    const auto p = JubMoonSunPredictor::Create(q(eventsSeries(eventsHeader(4, 8), {600, 0xFFFF, 30})));
    const auto got = walk(*p, [](const JubMoonSunPrediction& x) { return (int64_t)x.GetFlags(); });
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], std::make_pair(kDay0, (int64_t)JubMoonSunEventFlags_Rise));
    EXPECT_EQ(got[1], std::make_pair(kDay0 + 600 * kMinute, (int64_t)JubMoonSunEventFlags_Set));
    EXPECT_EQ(got[2], std::make_pair(kDay0 + kDay + 12 * kHour, (int64_t)JubMoonSunEventFlags_AlwaysDown));
    EXPECT_EQ(got[3].second, JubMoonSunEventFlags_Rise);
    // The marker's own gap becomes the running interval: 36 hours less 600 minutes is 1560
    // minutes, and the record of 30 makes it 1590. The rise thus comes 3750 minutes after the
    // start.
    EXPECT_EQ(got[3].first, got[2].first + (36 * kHour - 600 * kMinute) + 30 * kMinute);
    EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), got[3].first);
    // After a rise the marker keeps the body up, and an ordinary record then sets it.
    const auto up = JubMoonSunPredictor::Create(q(eventsSeries(eventsHeader(4, 8), {0xFFFF, 0})));
    up->GetFirst();
    // The marker takes its meaning from the event before it: up after a rise, down after a set.
    // The next ordinary record ends that state, so up is followed by a set and down by a rise.
    EXPECT_TRUE(up->GetNext().IsAlwaysUp());
    EXPECT_TRUE(up->GetNext().IsSet());
    // The first flag comes from the header.
    struct Case {
        uint32_t flags;
        JubMoonSunEventFlags first;
    } cases[] = {{8, JubMoonSunEventFlags_Rise},
                 {16, JubMoonSunEventFlags_Set},
                 {32, JubMoonSunEventFlags_AlwaysUp},
                 {64, JubMoonSunEventFlags_AlwaysDown}};
    for (const Case& c : cases)
        EXPECT_EQ(JubMoonSunPredictor::Create(q(eventsSeries(eventsHeader(4, c.flags), {1})))
                      ->GetFirst()
                      .GetFlags(),
                  c.first);
    // 128 is none of the four first events. Create still accepts the series, and the exception
    // comes from the search.
    const auto none = JubMoonSunPredictor::Create(q(eventsSeries(eventsHeader(4, 128), {1})));
    EXPECT_EQ(thrown([&] { none->GetFirstAfter(JubDateTime(kDay0)); }), "no first flag for sun?");
}

// A height step beyond 32 bits makes the height invalid, the same whether walked or searched.
TEST(JubTideInterval, HeightsBeyondThirtyTwoBitsAreInvalid) {
    TideHeader h = intervalHeader();
    h.heightFactor = 100000000;
    const auto p = JubTideIntervalPredictor::Create(q(intervalSeries(h, {0, 1, 30, -31, 0, 3})));
    std::vector<JubTideIntervalPrediction> walked;
    // The loop tests the prediction and not its height, so it goes on past a prediction whose
    // height is invalid.
    for (auto x = p->GetFirst(); x.IsValid(); x = p->GetNext()) walked.push_back(x);
    ASSERT_EQ(walked.size(), 5u);
    // The heights are 10000 plus 100,000,000 times the running sum: a sum of 1 fits, 31 makes
    // 3,100,010,000 and does not, and -31 then brings the sum back to 0.
    EXPECT_EQ(walked[1].GetHeight().ToInt(), 100010000);
    EXPECT_FALSE(walked[2].GetHeight().IsValid());
    for (size_t k = 0; k < walked.size(); k++) {
        const auto found = p->GetFirstAfter(walked[k].GetDateTime());
        EXPECT_EQ(found.GetDateTime(), walked[k].GetDateTime()) << k;
        EXPECT_EQ(found.GetHeight(), walked[k].GetHeight()) << k;
    }
}

TEST(JubTideInterval, SearchesInAnyOrderFindTheWalkedHeights) {
    // Later searches go on from where the last one arrived: back and forth, across heights that
    // leave 32 bits and come back, they must still give what a walk from the start gives.
    for (int factor : {10, 100000000}) {
        TideHeader h = intervalHeader();
        h.heightFactor = factor;
        std::vector<int8_t> deltas{0};
        // Steps between -30 and 30 in mixed order. At the large factor a running sum beyond about
        // 21 either way leaves 32 bits: the sums go 7, -10, 10, 6, -22, -13, so prediction 5 is
        // out of range and prediction 6 is back in.
        for (int i = 1; i < 60; i++) deltas.push_back((int8_t)((i * 37) % 61 - 30));
        const auto p = JubTideIntervalPredictor::Create(q(intervalSeries(h, deltas)));
        std::vector<JubTideIntervalPrediction> walked;
        for (auto x = p->GetFirst(); x.IsValid(); x = p->GetNext()) walked.push_back(x);
        ASSERT_GT(walked.size(), 50u);
        // The order mixes long jumps both ways, the same time twice, a single step back and a
        // return to the very first prediction. Sixty records walk as 59 predictions, so index 57
        // exists.
        for (size_t k : {40, 3, 3, 41, 57, 0, 20, 19, 50, 10, 10, 56}) {
            const auto found = p->GetFirstAfter(walked[k].GetDateTime());
            EXPECT_EQ(found.GetDateTime(), walked[k].GetDateTime()) << factor << " " << k;
            EXPECT_EQ(found.GetHeight(), walked[k].GetHeight()) << factor << " " << k;
        }
    }
}

// A real station's tide: chart_gen writes the heights and high and low waters of a reference
// station's harmonic constants (xtide-data through libtcd) into a chart; python3 computes the same
// tide from the constants on its own. Read back through the chart file object, the 6-minute
// heights and every high and low water agree with it, and at random times between the samples
// the height and the direction follow the harmonic sum.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "chartengine/files/jub_file.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "tide_test_util.h"

using namespace JubLib;
using namespace tessix_test;
using namespace tide_test;

namespace {

// 2024-05-10 00:00 UTC, inside the chart's season.
constexpr int64_t kFrom = 1715299200000LL;
constexpr int kDays = 3;

struct Expected {
    std::vector<std::pair<int64_t, double>> heights;  // every 6 minutes, metres
    struct Turn {
        int64_t time;
        double metres;
        bool high;
    };
    std::vector<Turn> turns;
};

Expected pythonTide(const std::string& constants) {
    std::string out;
    EXPECT_EQ(runProgram({"/usr/bin/python3",
                          std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/harmonic_tide.py",
                          constants, std::to_string(kFrom), std::to_string(kDays)},
                         "", &out),
              0);
    Expected e;
    std::istringstream lines(out);
    std::string kind, highLow;
    int64_t t;
    double metres;
    while (lines >> kind >> t >> metres) {
        if (kind == "h") {
            e.heights.push_back({t, metres});
        } else {
            lines >> highLow;
            e.turns.push_back({t, metres, highLow == "H"});
        }
    }
    return e;
}

class HarmonicTide : public ::testing::Test {
protected:
    void SetUp() override {
        if (defaultHarmonicsFile().empty()) GTEST_SKIP() << "xtide-data is not installed";
        std::string out;
        ASSERT_EQ(runProgram({CHART_GEN_BIN, "tides", dir.path()}, "", &out), 0) << out;
        expected = pythonTide(dir.file("tides_constants.txt"));
        ASSERT_EQ(expected.heights.size(), (size_t)kDays * 240 + 1);
        file = JubFile::Create(JubFileSourceFile::Create(QString::fromStdString(dir.file("tides.jub"))));
        ASSERT_GE(file->GetTideStationCount(), 1);
        station = file->GetTideStation(0, JubDateTime(kFrom), JubTimeSpan(kDay), JubTimeSpan(5 * kDay));
        ASSERT_TRUE(station);
        std::string error;
        ASSERT_TRUE(readHarmonicStation(defaultHarmonicsFile(), "Boston, Boston Harbor, Massachusetts", 2024,
                                        harmonic, &error))
            << error;
    }
    TempDir dir;
    Expected expected;
    JubFilePtr file;
    JubTideStationPtr station;
    HarmonicStation harmonic;  // the constants chart_gen wrote the tide from
};

TEST_F(HarmonicTide, HeightsEverySixMinutes) {
    const std::vector<JubHeight> heights = station->GetTidePredictionRange(
        JubDateTime(kFrom), JubDateTime(kFrom + kDays * kDay + 1), JubTimeSpan(6 * kMinute));
    ASSERT_EQ(heights.size(), expected.heights.size());
    // Stored to the millimetre.
    double range = 0;
    for (size_t i = 0; i < heights.size(); i++) {
        EXPECT_NEAR(heights[i].Meters(), expected.heights[i].second, 0.0011) << i;
        range = std::max(range, std::fabs(expected.heights[i].second - expected.heights[0].second));
    }
    EXPECT_GT(range, 2.0);  // a real tide, metres of it
}

// At 2,000 random times on a 10-second grid: the height within a millimetre and a half of the sum,
// and the direction the sum's own rate gives wherever that is clear of one range a day.
TEST_F(HarmonicTide, BetweenTheSamplesHeightAndDirectionFollowTheSum) {
    std::mt19937 random(80);
    std::uniform_int_distribution<int64_t> at(0, kDays * kDay / 10000 - 1);
    int decided = 0;
    for (int i = 0; i < 2000; i++) {
        const int64_t t = kFrom + 10000 * at(random);
        JubHeight delta(0), high, low;
        JubDateTime next(0);
        const JubHeight h = station->GetTidePredictionValues(JubDateTime(t), delta, next, high, low);
        const double sum = harmonicHeight(harmonic, t);
        EXPECT_NEAR(h.Meters(), sum, 0.0015) << t;
        EXPECT_NEAR(h.Meters() + delta.Meters(), harmonicHeight(harmonic, t + next.msecSinceEpoch()), 0.0015);
        int direction = 7;
        station->GetTideHeightAndDirection(JubDateTime(t), direction);
        const double rate = (harmonicHeight(harmonic, t + 5000) - harmonicHeight(harmonic, t - 5000)) / 10000;
        const double ratio = rate / ((high - low).Meters() / kDay);
        if (ratio > 1.05 || ratio < -1.05) {
            EXPECT_EQ(direction, ratio > 0 ? 1 : -1) << t << " ratio " << ratio;
            decided++;
        } else if (std::fabs(ratio) < 0.95) {
            EXPECT_EQ(direction, 0) << t << " ratio " << ratio;
        }
    }
    EXPECT_GT(decided, 1500);
}

TEST_F(HarmonicTide, EveryHighAndLowWater) {
    const JubTideExtremesPredictorPtr extremes = station->TideExtremesPredictor();
    ASSERT_TRUE(extremes);
    ASSERT_GE(expected.turns.size(), (size_t)kDays * 3);
    JubTideExtremesPrediction p = extremes->GetFirstAfter(JubDateTime(kFrom));
    for (const Expected::Turn& turn : expected.turns) {
        ASSERT_TRUE(p.IsValid());
        // Found on chart_gen's one-minute grid, stored in whole minutes.
        EXPECT_NEAR((double)p.GetDateTime().msecSinceEpoch(), (double)turn.time, 2.0 * kMinute);
        EXPECT_NEAR(p.GetHeight().Meters(), turn.metres, 0.0011);
        EXPECT_EQ(p.IsHigh(), turn.high) << turn.time;
        p = extremes->GetNext();
    }
    EXPECT_GE(p.GetDateTime().msecSinceEpoch(), kFrom + kDays * kDay - 2 * kMinute);
}

}  // namespace

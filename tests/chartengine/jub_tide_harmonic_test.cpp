// A real station's tide: chart_gen writes the heights and high and low waters of a reference
// station's harmonic constants (xtide-data through libtcd) into a chart; python3 computes the same
// tide from the constants on its own. Read back through the chart file object, the 6-minute
// heights, the heights between them and every high and low water agree with it.
#include <gtest/gtest.h>

#include <cmath>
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
    }
    TempDir dir;
    Expected expected;
    JubFilePtr file;
    JubTideStationPtr station;
};

TEST_F(HarmonicTide, HeightsEverySixMinutesAndBetween) {
    const std::vector<JubHeight> heights = station->GetTidePredictionRange(
        JubDateTime(kFrom), JubDateTime(kFrom + kDays * kDay + 1), JubTimeSpan(6 * kMinute));
    ASSERT_EQ(heights.size(), expected.heights.size());
    // Stored to the millimetre; where a turn leaves two neighbours equal the walk skips the second
    // and the curve runs on to the next change, a few millimetres off the sum.
    double range = 0;
    size_t exact = 0;
    for (size_t i = 0; i < heights.size(); i++) {
        const double error = std::fabs(heights[i].Meters() - expected.heights[i].second);
        EXPECT_LT(error, 0.004) << i;
        exact += error < 0.0011;
        range = std::max(range, std::fabs(expected.heights[i].second - expected.heights[0].second));
    }
    EXPECT_GT(exact, heights.size() * 9 / 10);
    EXPECT_GT(range, 2.0);  // a real tide, metres of it
    // Between the stored heights the half-cosine stays within a few millimetres of the sum.
    for (size_t i = 0; i + 1 < expected.heights.size(); i += 7) {
        const int64_t t = expected.heights[i].first + 2 * kMinute + 17000;
        JubHeight delta, high, low;
        JubDateTime next;
        const JubHeight h = station->GetTidePredictionValues(JubDateTime(t), delta, next, high, low);
        const double a = expected.heights[i].second, b = expected.heights[i + 1].second;
        EXPECT_GE(h.Meters(), std::min(a, b) - 0.004) << t;
        EXPECT_LE(h.Meters(), std::max(a, b) + 0.004) << t;
        EXPECT_NEAR(h.Meters() + delta.Meters(), b, 0.004) << t;  // the change still to come
    }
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

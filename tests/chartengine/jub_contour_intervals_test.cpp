// Contour intervals of a chart: reading the block, the next deeper contour and the checkers that
// thin contours to the user's interval per zoom level.
#include "chartengine/query/jub_contour_intervals.h"

#include <gtest/gtest.h>

#include "render_test_util.h"

using namespace JubLib;
using chart_test::thrownText;
using tessix_test::ContourSet;

namespace {

constexpr int32_t kM = 10000;  // 0.1 mm per metre

JubDepth m(double meters) {
    return JubDepth::FromMeters(meters);
}

JubContourIntervalSetCollectionPtr collection(const std::vector<ContourSet>& sets, int collectionHeader = 16,
                                              int setHeader = 20, int interval = 12) {
    return JubContourIntervalSetCollectionPtr(new JubContourIntervalSetCollection(
        chart_test::block(JubBlockId_ContourIntervals,
                          tessix_test::contourPayload(sets, collectionHeader, setHeader, interval))));
}

// Shallow step 1 m; 1 m steps from 2 m to 10 m, 5 m steps from 10 m to 50 m; levels 3 to 5.
ContourSet sample(int32_t minLevel = 3, int32_t maxLevel = 5) {
    return {1, minLevel, maxLevel, 1 * kM, {{2 * kM, 10 * kM, 1 * kM}, {10 * kM, 50 * kM, 5 * kM}}};
}

TEST(JubContourIntervals, ReadsTheSyntheticBandFirst) {
    for (int sizes : {0, 1}) {
        const auto c = sizes ? collection({sample()}, 20, 24, 16) : collection({sample()});
        ASSERT_EQ(c->count(), 1);
        const JubContourIntervalSet& s = *c->intervalSetBegin();
        EXPECT_EQ(s.units(), JubDepthUnits_Meters);
        EXPECT_EQ(s.minLevel(), 3);
        EXPECT_EQ(s.maxLevel(), 5);
        const std::vector<JubContourInterval> bands = s.intervals();
        ASSERT_EQ(bands.size(), 3u);
        const int32_t want[3][3] = {{0, 2 * kM, kM}, {2 * kM, 10 * kM, kM}, {10 * kM, 50 * kM, 5 * kM}};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(bands[i].minDepth().ToInt(), want[i][0]);
            EXPECT_EQ(bands[i].maxDepth().ToInt(), want[i][1]);
            EXPECT_EQ(bands[i].interval().ToInt(), want[i][2]);
        }
    }
    // A record stored in 8 bytes has no interval.
    const auto shortRecords = collection({sample()}, 16, 20, 8);
    EXPECT_TRUE(shortRecords->intervalSetBegin()->intervals()[1].interval().IsInvalid());
}

TEST(JubContourIntervals, NextDeeperContour) {
    const auto c = collection({sample()});
    const JubContourIntervalSet& s = *c->intervalSetBegin();
    const struct {
        JubDepth depth;
        int32_t next;
    } cases[] = {{m(0.5), kM}, {m(3.2), 4 * kM}, {m(4), 5 * kM},      {m(12), 15 * kM},
                 {m(-3), kM},  {m(0), kM},       {m(60), 2147483647}, {JubDepth(), 2147483647}};
    for (const auto& t : cases) EXPECT_EQ(s.nextDeeperContour(t.depth).ToInt(), t.next) << t.depth.ToInt();
    // A band without a positive step answers the maximum depth instead of dividing by zero.
    const auto zero = collection({{1, 0, 1, kM, {{2 * kM, 10 * kM, 0}, {10 * kM, 20 * kM, -5}}}});
    for (double d : {3.0, 12.0})
        EXPECT_EQ(zero->intervalSetBegin()->nextDeeperContour(m(d)).ToInt(), 2147483647);
}

TEST(JubContourIntervals, CheckerThinsToTheUserInterval) {
    const JubContourIntervalSetChecker checker(collection({sample()}), m(2), JubDepth::FromFeet(36000));
    const JubContourIntervalCheckerPtr level = checker.checker(4);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->maxDepth().ToInt(), 10 * kM);
    std::vector<int32_t> shown;
    for (const JubDepth& d : level->shownIntervals()) shown.push_back(d.ToInt());
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 2 * kM, 4 * kM, 6 * kM, 8 * kM}));
    const struct {
        double depth;
        int32_t level;
        bool drawn;
    } cases[] = {
        {3, 4, false},  {9, 4, false}, {8, 4, true}, {10, 4, true},  {15, 3, true}, {200, 5, true},
        {0.5, 0, true}, {0, 0, true},  {7, 2, true}, {-1, 1, false}, {8, 6, false}, {8, -1, false},
    };
    for (const auto& t : cases)
        EXPECT_EQ(checker.shouldDrawContour(m(t.depth), t.level), t.drawn) << t.depth << " m at " << t.level;
}

TEST(JubContourIntervals, CheckersWithoutThinning) {
    // A user interval finer than the set's own draws every contour at 0 m or deeper.
    const JubContourIntervalSetChecker fine(collection({sample()}), m(0.5), JubDepth::FromFeet(36000));
    EXPECT_TRUE(fine.shouldDrawContour(m(0.5), 4));
    EXPECT_FALSE(fine.shouldDrawContour(m(-1), 4));
    // An empty collection draws nothing anywhere.
    const JubContourIntervalSetChecker none(collection({}), m(2), JubDepth::FromFeet(36000));
    EXPECT_EQ(none.levelCount(), 0);
    EXPECT_FALSE(none.shouldDrawContour(m(10), 0));
    // An invalid maximum depth stops the walk at once: only depth 0, and everything from the first
    // band coarser than the user's interval.
    const JubContourIntervalSetChecker stopped(collection({sample()}), m(2), JubDepth());
    EXPECT_EQ(stopped.checker(3)->maxDepth().ToInt(), 10 * kM);
    EXPECT_EQ(stopped.checker(3)->shownIntervals().size(), 1u);
}

TEST(JubContourIntervals, LevelsStayAtTheirOwnIndexes) {
    ContourSet low = sample(1, 2), high = sample(5, 40);
    high.intervals[0].interval = 2 * kM;
    const JubContourIntervalSetChecker checker(collection({low, high}), m(2), JubDepth::FromFeet(36000));
    // Levels 0 (below the first set) and 3, 4 (a gap) draw everything; the high set sits at 5 to
    // 30 whatever lies before it.
    EXPECT_EQ(checker.levelCount(), JubContourMaxLevel + 1);
    for (int level : {0, 3, 4}) EXPECT_TRUE(checker.shouldDrawContour(m(3), level)) << level;
    EXPECT_FALSE(checker.shouldDrawContour(m(3), 1));
    EXPECT_EQ(checker.checker(5), checker.checker(30));
    EXPECT_NE(checker.checker(2), checker.checker(5));
    EXPECT_FALSE(checker.shouldDrawContour(m(3), 31));
}

TEST(JubContourIntervals, BandsWithoutAStepEndTheWalk) {
    const ContourSet zero = {1, 0, 2, 0, {{2 * kM, 10 * kM, 0}}};
    const ContourSet negative = {1, 0, 2, kM, {{2 * kM, 10 * kM, -kM}}};
    for (const ContourSet& set : {zero, negative}) {
        const JubContourIntervalSetChecker checker(collection({set}), m(2), JubDepth::FromFeet(36000));
        EXPECT_TRUE(checker.shouldDrawContour(m(20), 1));
    }
}

TEST(JubContourIntervals, TinyStepsOverDeepBandsStayQuick) {
    // One-tenth-millimetre steps down to the deepest contour: the walk jumps between kept depths.
    const ContourSet set = {1, 0, 30, 1, {{1, 2147483647, 1}}};
    const JubContourIntervalSetChecker checker(collection({set}), m(10), JubDepth::FromFeet(36000));
    const JubContourIntervalCheckerPtr c = checker.checker(0);
    EXPECT_EQ(c->shownIntervals().size(), 1098u);  // 0 m to 10970 m every 10 m
    EXPECT_EQ(c->maxDepth().ToInt(), JubDepth::FromFeet(36000).ToInt());
    EXPECT_TRUE(checker.shouldDrawContour(m(100), 7));
    EXPECT_FALSE(checker.shouldDrawContour(m(105), 7));
    // With the finest user interval the list stops when full, and everything deeper is drawn.
    const JubContourIntervalSetChecker finest(collection({set}), JubDepth(1), JubDepth::MaxDepth());
    EXPECT_EQ(finest.checker(0)->shownIntervals().size(), JubContourMaxShown);
    EXPECT_EQ(finest.checker(0)->maxDepth().ToInt(), (Int32)JubContourMaxShown);
    EXPECT_TRUE(finest.shouldDrawContour(JubDepth(1000000), 0));
}

TEST(JubContourIntervals, FaultyBlocks) {
    const std::vector<uint8_t> good = tessix_test::contourPayload({sample()});
    auto read = [](JubBlockId id, const std::vector<uint8_t>& payload) {
        return thrownText([&] { JubContourIntervalSetCollection c(chart_test::block(id, payload)); });
    };
    EXPECT_EQ(read(JubBlockId_TextDefinitions, good), "Not a contour interval block!");
    EXPECT_EQ(read(JubBlockId_ContourIntervals, good), "");
    const std::vector<uint8_t> cut(good.begin(), good.end() - 4);
    EXPECT_EQ(read(JubBlockId_ContourIntervals, cut), "Error reading JubContourIntervalStruct");
    EXPECT_EQ(read(JubBlockId_ContourIntervals, std::vector<uint8_t>(good.begin(), good.begin() + 10)),
              "Error reading JubContourIntervalSetCollectionHeaderStruct");
    const ContourSet empty = {1, 0, 1, kM, {}};
    EXPECT_EQ(read(JubBlockId_ContourIntervals, tessix_test::contourPayload({empty})),
              "Error reading JubContourIntervalStruct");
    // Counts beyond the payload are refused before anything is reserved.
    std::vector<uint8_t> many = good;
    many[12] = 0xFF, many[13] = 0xFF, many[14] = 0xFF, many[15] = 0x7F;
    EXPECT_EQ(read(JubBlockId_ContourIntervals, many),
              "Error reading JubContourIntervalSetCollectionHeaderStruct");
    std::vector<uint8_t> negative = good;
    negative[15] = 0x80;
    EXPECT_EQ(read(JubBlockId_ContourIntervals, negative),
              "Error reading JubContourIntervalSetCollectionHeaderStruct");
    std::vector<uint8_t> records = good;
    records[16 + 16] = 0xFF, records[16 + 17] = 0xFF, records[16 + 18] = 0xFF, records[16 + 19] = 0x0F;
    EXPECT_EQ(read(JubBlockId_ContourIntervals, records), "Error reading JubContourIntervalStruct");
    EXPECT_EQ(read(JubBlockId_ContourIntervals, tessix_test::contourPayload({sample()}, 16, 0, 12)),
              "Error reading JubContourIntervalSetCollectionHeaderStruct");
}

}  // namespace

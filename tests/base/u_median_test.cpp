#include "base/u_median.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The median of the window around i, positions outside the row taking the nearest end sample.
std::vector<U8> referenceMedian(const std::vector<U8>& in, U32 length) {
    std::vector<U8> out(in.size());
    S64 half = length / 2, n = (S64)in.size();
    size_t rank = (length + 1) / 2;
    for (S64 i = 0; i < n; i++) {
        std::vector<U8> w;
        for (S64 j = i - half; j <= i + half; j++) w.push_back(in[std::clamp<S64>(j, 0, n - 1)]);
        std::sort(w.begin(), w.end());
        out[i] = w[rank - 1];
    }
    return out;
}

std::vector<U8> filter(const std::vector<U8>& in, U32 length) {
    std::vector<U8> out(in.size(), 0xEE);
    U_MEDIAN_vFilter(in.data(), out.data(), (U32)in.size(), length);
    return out;
}

std::vector<U8> randomRow(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<U8> row(n);
    for (auto& v : row) v = (U8)(rng() % 7 == 0 ? rng() : 100 + rng() % 20);
    return row;
}

TEST(Median, FastMedianOfFiveOverEveryOrder) {
    U32 v[5] = {3, 7, 7, 1, 0xFFFFFFFF};
    std::sort(v, v + 5);
    do {
        EXPECT_EQ(u32FastMedian5(v[0], v[1], v[2], v[3], v[4]), 7u);
    } while (std::next_permutation(v, v + 5));
    U32 w[5] = {10, 20, 30, 40, 50};
    do {
        EXPECT_EQ(u32FastMedian5(w[0], w[1], w[2], w[3], w[4]), 30u);
    } while (std::next_permutation(w, w + 5));
}

TEST(Median, LengthThreeKeepsTheEnds) {
    EXPECT_EQ(filter({10, 200, 10, 10}, 3), (std::vector<U8>{10, 10, 10, 10}));
    EXPECT_EQ(filter({200, 10, 10, 200}, 3), (std::vector<U8>{200, 10, 10, 200}));
    EXPECT_EQ(filter({5}, 3), (std::vector<U8>{5}));
}

TEST(Median, LengthFiveUsesItsEdgeRule) {
    std::vector<U8> in = {90, 10, 20, 30, 40, 50, 250, 60};
    // Output 1 from (s0, s0, s1, s2, s3), output n-2 from (sn-4 .. sn-1, sn-1); the ends are kept.
    EXPECT_EQ(filter(in, 5), (std::vector<U8>{90, 30, 30, 30, 40, 50, 60, 60}));
    EXPECT_EQ(filter({1, 9, 2, 8}, 5), (std::vector<U8>{1, 2, 8, 8}));
    // Too short for the rule: the samples pass unchanged.
    EXPECT_EQ(filter({7, 1, 9}, 5), (std::vector<U8>{7, 1, 9}));
}

TEST(Median, LengthSevenMatchesTheWindowMedian) {
    for (unsigned seed = 1; seed <= 5; seed++) {
        auto in = randomRow(50 + seed * 13, seed);
        EXPECT_EQ(filter(in, 7), referenceMedian(in, 7)) << seed;
    }
    auto in = randomRow(7, 9);
    EXPECT_EQ(filter(in, 7), referenceMedian(in, 7));
    // Fewer than seven samples: nothing is written.
    EXPECT_EQ(filter({1, 2, 3, 4, 5, 6}, 7), std::vector<U8>(6, 0xEE));
}

TEST(Median, OtherLengthsMatchTheWindowMedian) {
    auto in = randomRow(40, 3);
    for (U32 length : {1u, 2u, 4u, 6u, 9u, 15u, 31u, 101u}) {
        EXPECT_EQ(filter(in, length), referenceMedian(in, length)) << length;
    }
    // Length 4: a window of five, its second smallest value.
    EXPECT_EQ(filter({50, 10, 40, 20, 30}, 4), (std::vector<U8>{40, 20, 20, 20, 30}));
    // A length of 0 does not filter.
    EXPECT_EQ(filter({3, 200, 1}, 0), (std::vector<U8>{3, 200, 1}));
}

TEST(Median, ReplaceSevenKeepsTheWindowSorted) {
    S32 index[7] = {0, 0, 1, 2, 3, 4, 5};
    U8 data[7] = {5, 5, 6, 7, 8, 9, 10};
    U_MEDIAN_vReplace7(index, data, 2, 6, 7);
    const U8 expectedData[7] = {5, 5, 6, 7, 8, 9, 10};
    const S32 expectedIndex[7] = {0, 0, 1, 6, 3, 4, 5};
    EXPECT_TRUE(std::equal(data, data + 7, expectedData));
    EXPECT_TRUE(std::equal(index, index + 7, expectedIndex));

    U_MEDIAN_vReplace7(index, data, 5, 7, 0);
    const U8 afterData[7] = {0, 5, 5, 6, 7, 8, 9};
    EXPECT_TRUE(std::equal(data, data + 7, afterData));
    // A sample not in the window changes nothing.
    U_MEDIAN_vReplace7(index, data, 99, 8, 1);
    EXPECT_TRUE(std::equal(data, data + 7, afterData));
}

}  // namespace

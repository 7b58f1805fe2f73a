#include "sonar/s_fresamp.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Plain references. Compressing: output i averages the samples after the previous group up to
// floor((i + 1) * in / out) (in Q15 as the resampler reckons it), cut at the last present
// sample. Stretching: linear interpolation at i * in / out while that lies on a present sample,
// then one row repeating the last present sample and zeros.
std::vector<U8> downReference(const std::vector<U8>& in, U32 inLength, U32 extent, U32 outLength) {
    std::vector<U8> out(outLength, 0);
    if (inLength == 0 || extent == 0) return out;
    const unsigned long long ratio = ((unsigned long long)inLength << 15) / outLength;
    unsigned long long first = 0;
    for (U32 i = 0; i < outLength && first < inLength && first < extent; i++) {
        unsigned long long last = std::min<unsigned long long>(((i + 1) * ratio) >> 15, extent - 1);
        unsigned long long sum = 0;
        for (unsigned long long k = first; k <= last; k++) sum += in[k];
        out[i] = last >= first ? (U8)(sum / (last - first + 1)) : 0;
        first = last + 1;
    }
    return out;
}

std::vector<U8> upReference(const std::vector<U8>& in, U32 inLength, U32 extent, U32 outLength) {
    std::vector<U8> out(outLength, 0);
    if (inLength == 0 || extent == 0) return out;
    const U32 last = std::min(inLength, extent) - 1;
    const unsigned long long ratio = ((unsigned long long)inLength << 15) / outLength;
    out[0] = in[0];
    U32 i = 1;
    for (; i < outLength; i++) {
        const unsigned long long a = i * ratio;
        const U32 index = (U32)(a >> 15), f = (U32)(a & 0x7FFF);
        if (index > last) break;
        out[i] = (U8)(((32768 - f) * in[index] + f * in[std::min(index + 1, last)]) >> 15);
    }
    if (i < outLength) out[i] = in[last];
    return out;
}

std::vector<U8> resample(const std::vector<U8>& in, U32 inLength, U32 extent, U32 outLength) {
    std::vector<U8> out(outLength + 1, 0xEE);
    S_FRESAMPLE_vFastResample(in.data(), inLength, extent, out.data(), outLength);
    EXPECT_EQ(out[outLength], 0xEE) << "wrote past the output";
    out.pop_back();
    return out;
}

TEST(Resample, CompressingAgreesWithPlainGroupMeans) {
    std::mt19937 rng(21);
    // {input length, extent, rows}: groups of 1, 2, 255, 256, 300 and 4000 samples.
    const U32 cases[][3] = {{8, 8, 4},          {480, 480, 480},     {4000, 4000, 480}, {4000, 4000, 800},
                            {4000, 2000, 480},  {2550, 2550, 10},    {2560, 2560, 10},  {3000, 3000, 10},
                            {89000, 89000, 22}, {89000, 89000, 800}, {1000, 5000, 100}};
    for (const auto& c : cases) {
        std::vector<U8> in(std::max(c[0], c[1]));
        for (U8& b : in) b = (U8)(200 + rng() % 56);  // a high level shows any narrow sum
        EXPECT_EQ(resample(in, c[0], c[1], c[2]), downReference(in, c[0], c[1], c[2]))
            << c[0] << " samples, extent " << c[1] << ", " << c[2] << " rows";
    }
}

TEST(Resample, CompressingGroupsAndEdges) {
    std::vector<U8> in = {0, 30, 60, 100, 200, 10, 20, 250};
    // 8 samples onto 4 rows: {0,1,2}, {3,4}, {5,6}, {7}.
    EXPECT_EQ(resample(in, 8, 8, 4), (std::vector<U8>{30, 150, 15, 250}));
    // Equal lengths: the first row averages two samples, the others shift by one, the last is empty.
    EXPECT_EQ(resample(in, 8, 8, 8), (std::vector<U8>{15, 60, 100, 200, 10, 20, 250, 0}));
    // A short extent leaves the rows below empty; nothing present gives an empty column.
    EXPECT_EQ(resample(in, 8, 3, 4), (std::vector<U8>{30, 0, 0, 0}));
    EXPECT_EQ(resample(in, 8, 0, 4), (std::vector<U8>(4, 0)));
    // Every sample at 255 in groups far above 255 samples still averages 255.
    std::vector<U8> full(40000, 255);
    EXPECT_EQ(resample(full, 40000, 40000, 10), (std::vector<U8>(10, 255)));
}

TEST(Resample, StretchingAgreesWithPlainInterpolation) {
    std::mt19937 rng(22);
    const U32 cases[][3] = {{3, 3, 6},      {100, 100, 480}, {479, 479, 480},
                            {100, 40, 480}, {100, 400, 800}, {1, 1, 5}};
    for (const auto& c : cases) {
        std::vector<U8> in(std::max(c[0], c[1]));
        for (U8& b : in) b = (U8)rng();
        EXPECT_EQ(resample(in, c[0], c[1], c[2]), upReference(in, c[0], c[1], c[2]))
            << c[0] << " samples, extent " << c[1] << ", " << c[2] << " rows";
    }
}

TEST(Resample, StretchingNeverReadsPastThePresentSamples) {
    // Three samples onto six rows: the last row holds the last sample instead of leaning on
    // the byte after the input.
    std::vector<U8> in = {0, 100, 200, 40};
    EXPECT_EQ(resample(in, 3, 3, 6), (std::vector<U8>{0, 50, 100, 150, 200, 200}));
    // The ping ended at sample 2 of a 6-sample range: row 5, half-way to the missing sample 3,
    // holds sample 2; interpolation stops there, the next row repeats the last present sample
    // and the rest is empty.
    std::vector<U8> shortPing = {10, 20, 30, 77, 77, 77};
    EXPECT_EQ(resample(shortPing, 6, 3, 12), (std::vector<U8>{10, 15, 20, 25, 30, 30, 30, 0, 0, 0, 0, 0}));
    // No samples: nothing to stretch.
    EXPECT_EQ(resample(in, 0, 1, 4), (std::vector<U8>(4, 0)));
}

TEST(Resample, MeanAndMaximumOfARange) {
    const U8 v[5] = {4, 9, 250, 1, 3};
    EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v, v + 4), (4 + 9 + 250 + 1 + 3) / 5);
    EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v + 2, v + 2), 250);
    EXPECT_EQ(S_FRESAMPLE_u8FindMax(v, v + 4), 250);
    EXPECT_EQ(S_FRESAMPLE_u8FindMax(v + 3, v + 4), 3);
    EXPECT_EQ(S_FRESAMPLE_u8FindMax(v + 3, v + 2), 0);
    EXPECT_EQ(S_FRESAMPLE_u8FindAvg(v + 3, v + 2), 0);
    std::vector<U8> many(1000, 200);
    EXPECT_EQ(S_FRESAMPLE_u8FindAvg(many.data(), many.data() + 999), 200);
}

}  // namespace

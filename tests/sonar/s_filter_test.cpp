/*
 * Drives the per-sample column filters with small fixed tables and with seeded random columns, and
 * compares the random results with plain reference versions written out in the tests. History
 * between pings lives in two places: the spike filter and the sharpening filter work on buffers
 * their caller owns, while the decayed average keeps its own per beam. Calls within a test
 * therefore build on one another and cannot be reordered freely. Several checks repeat a pass with
 * input and output in the same buffer.
 */
#include "sonar/s_filter.h"

#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "sonar/s_matchedfilter.h"
#include "sonar/s_noise.h"

namespace {

// Takes the generator by reference so that successive calls continue one sequence. With the fixed
// seeds used below, each run sees the same columns.
std::vector<U8> randomColumn(std::mt19937& rng, size_t n) {
    std::vector<U8> v(n);
    for (U8& b : v) b = (U8)(rng() & 0xFF);
    return v;
}

// A sample is held when it reaches previous * 5 / 4. For a previous value of 100 the limit is 125,
// so 124 passes and 125 gives 100. For 204 the limit is 255 and can still be reached; for 205 it
// is 256, which no byte reaches, so 255 passes.
TEST(SpikeFilter, PlainModeHoldsRisesOfAQuarterForOnePing) {
    // {previous, input, expected output}
    const U8 cases[][3] = {{100, 124, 124}, {100, 125, 100}, {100, 255, 100}, {100, 0, 0}, {204, 255, 204},
                           {205, 255, 255}, {255, 255, 255}, {0, 0, 0},       {0, 1, 0}};
    const size_t n = sizeof cases / sizeof cases[0];
    U8 in[n], prev[n], out[n];
    for (size_t i = 0; i < n; i++) {
        prev[i] = cases[i][0];
        in[i] = cases[i][1];
    }
    S_FILTER_v2of2Filter(n, in, prev, out, FALSE);
    for (size_t i = 0; i < n; i++) {
        EXPECT_EQ(out[i], cases[i][2]) << "previous " << (int)cases[i][0] << " input " << (int)cases[i][1];
        // The history takes the raw input, not the held output. That is what lets a lasting rise
        // through on its second ping: 125 after 100 is held, but 125 after 125 passes.
        EXPECT_EQ(prev[i], in[i]);
    }
    // A spike that lasts only one ping never shows; in place works.
    U8 column[3] = {10, 200, 10};
    U8 before[3] = {10, 10, 10};
    // With input and output in one buffer, the raw 200 must reach the history before the held 10
    // overwrites it.
    S_FILTER_v2of2Filter(3, column, before, column, FALSE);
    EXPECT_EQ(column[1], 10);
    EXPECT_EQ(before[1], 200);
}

TEST(SpikeFilter, MinModeTakesTheSmallerOfTwoPings) {
    U8 in[4] = {5, 200, 90, 0}, prev[4] = {9, 100, 90, 7}, out[4];
    S_FILTER_v2of2Filter(4, in, prev, out, TRUE);
    const U8 expect[4] = {5, 100, 90, 0};
    EXPECT_EQ(memcmp(out, expect, 4), 0);
    // The raw ping is stored here too; storing the minimum would keep a low value alive for good.
    EXPECT_EQ(memcmp(prev, in, 4), 0);
}

TEST(DecayedAverage, FollowsTheFactorAndKeepsBeamsApart) {
    // The averages live in the module, so the expected values below depend on which beams were fed
    // before and in what order.
    S_FILTER_vInitExponentialAverageData();
    U8 raw[3] = {100, 100, 0}, out[3];
    // From zero the average goes 25, 43, 57 and so on, reaching 97 after 14 steps, where 291 / 4 =
    // 72 plus 25 gives 97 again.
    for (int k = 0; k < 200; k++) S_FILTER_vGetExponentialAverageData(3, 0, raw, out, 4);
    // (100 * 3) / 4 + 100 / 4 settles at 97: the truncations lose up to 3 per step.
    EXPECT_EQ(out[0], 97);
    const U8 next[3] = {200, 200, 200};
    // Only the first sample is passed, and it continues from the stored 97: 72 + 50 = 122.
    S_FILTER_vGetExponentialAverageData(1, 0, next, out, 4);
    EXPECT_EQ(out[0], (97 * 3) / 4 + 50);

    // From zero: 75 + 50 = 125 as in (100 * 3) / 4 + 200 / 4 once the average holds 100.
    U8 a[1] = {100}, o[1];
    S_FILTER_vGetExponentialAverageData(1, 3, a, o, 2);  // 0/2 + 100/2 = 50
    S_FILTER_vGetExponentialAverageData(1, 3, a, o, 2);  // 25 + 50 = 75
    EXPECT_EQ(o[0], 75);

    // Factors of 1 or less, no buffers, no samples and unknown beams change nothing.
    U8 untouched[1] = {42};
    S_FILTER_vGetExponentialAverageData(1, 1, a, untouched, 1);
    S_FILTER_vGetExponentialAverageData(1, 1, a, untouched, 0);
    S_FILTER_vGetExponentialAverageData(0, 1, a, untouched, 4);
    S_FILTER_vGetExponentialAverageData(1, 5, a, untouched, 4);
    S_FILTER_vGetExponentialAverageData(1, 1, nullptr, untouched, 4);
    EXPECT_EQ(untouched[0], 42);
    // Beam 1 was never fed: its average starts from zero.
    S_FILTER_vGetExponentialAverageData(1, 1, a, o, 4);
    // 0 * 3 / 4 + 100 / 4 = 25. This also shows that the rejected calls on beam 1 above left
    // nothing in its average.
    EXPECT_EQ(o[0], 25);
}

TEST(NoiseFloor, ClearsSamplesWhoseReferenceIsBelowTheLevel) {
    const U8 noise[5] = {9, 10, 11, 0, 255};
    U8 data[5] = {1, 2, 3, 4, 5};
    // The level is compared with the separate reference column, not with the data. A reference
    // equal to the level keeps its sample: 10 stays, 9 is cleared.
    S_FILTER_vNoiseRemoval(5, noise, data, data, 10);
    const U8 expect[5] = {0, 2, 3, 0, 5};
    EXPECT_EQ(memcmp(data, expect, 5), 0);
}

TEST(NoiseFloor, CombinedPassMatchesSpikeFilterAfterTheFloor) {
    std::mt19937 rng(7);
    const size_t n = 5000;
    for (BOOLEAN active : {FALSE, TRUE}) {
        const std::vector<U8> raw = randomColumn(rng, n);
        std::vector<U8> prev = randomColumn(rng, n), out(n);
        std::vector<U8> prevRef = prev, outRef(n);
        // The output comes before the history here, the reverse of S_FILTER_v2of2Filter. Both are
        // U8 pointers, so swapping them would still compile.
        S_FILTER_vFilterAndNoiseRemoval(n, raw.data(), out.data(), prev.data(), active, 60);
        for (size_t i = 0; i < n; i++) {
            if (raw[i] < 60) {
                outRef[i] = 0;
                // Clearing the history as well means that, with the spike filter active, a sample
                // coming back above the floor is held at 0 for one ping: 80 against 0 gives 0,
                // then 80 against 80 passes.
                prevRef[i] = 0;
                continue;
            }
            // The product is computed as int, so a limit above 255 does not wrap and simply cannot
            // be reached.
            outRef[i] = (active && raw[i] >= prevRef[i] * 5 / 4) ? prevRef[i] : raw[i];
            prevRef[i] = raw[i];
        }
        EXPECT_EQ(out, outRef);
        EXPECT_EQ(prev, prevRef);
    }
}

// Reference: the kernel over the three latest columns, oldest on kernel row 0, written as a
// plain 3 x 3 convolution.
std::vector<U8> sharpenReference(const S32 kernel[9], const std::vector<U8>& oldest,
                                 const std::vector<U8>& previous, const std::vector<U8>& current) {
    // The kernel's centre row lies on the previous column, so the output lags the input by one
    // ping.
    const std::vector<U8>* rows[3] = {&oldest, &previous, &current};
    const size_t n = current.size();
    std::vector<U8> out(n);
    for (size_t s = 1; s + 1 < n; s++) {
        int sum = 0;
        for (int r = 0; r < 3; r++)
            for (int c = -1; c <= 1; c++) sum += kernel[r * 3 + c + 1] * (*rows[r])[s + c];
        // Each tested kernel sums to 4, so the shift restores the level of a flat area: 100 gives
        // 400, then 100. Clamping must follow, since a dark sample between bright ones goes
        // negative.
        sum >>= 2;
        out[s] = (U8)std::min(255, std::max(0, sum));
    }
    // The edge samples lack a neighbour on one side and are taken unfiltered from the same centre
    // column.
    out[0] = previous[0];
    out[n - 1] = previous[n - 1];
    return out;
}

TEST(Sharpening, MatchesAPlainConvolutionOfTheLastThreeColumns) {
    const S32 expected[3][9] = {
        {0, -1, 0, -1, 8, -1, 0, -1, 0}, {0, -2, 0, -2, 12, -2, 0, -2, 0}, {0, -3, 0, -3, 16, -3, 0, -3, 0}};
    std::mt19937 rng(11);
    for (int f = 1; f <= 3; f++) {
        const S32* kernel = S_FILTER_ps32Kernel((FILTER_TYPE)f);
        ASSERT_NE(kernel, nullptr);
        EXPECT_EQ(memcmp(kernel, expected[f - 1], sizeof expected[0]), 0);
        for (size_t n : {3u, 17u, 480u, 800u}) {
            // The row stride of the history buffer, which may be larger than the column length n.
            const U32 width = 800;
            std::vector<U8> buffer(3 * width, 0);
            S32 line = 0;
            // Two zero columns mirror the zeroed buffer. The first ping therefore comes out as all
            // zeros, because its centre column is still empty.
            std::vector<std::vector<U8>> history(2, std::vector<U8>(n, 0));
            for (int ping = 0; ping < 6; ping++) {
                std::vector<U8> in = randomColumn(rng, n);
                // Smooth columns too, so that results inside 0..255 are compared as well as clipped ones.
                if (ping % 2)
                    for (U8& b : in) b = (U8)(60 + b / 8);
                history.push_back(in);
                std::vector<U8> out(n, 0xEE);
                const bool bInPlace = ping == 3;
                if (bInPlace) {
                    out = in;
                    S_FILTER_v2D_Side_Imaging_Filter(n, out.data(), out.data(), (FILTER_TYPE)f, &line,
                                                     buffer.data(), width);
                } else {
                    S_FILTER_v2D_Side_Imaging_Filter(n, in.data(), out.data(), (FILTER_TYPE)f, &line,
                                                     buffer.data(), width);
                }
                const size_t h = history.size();
                EXPECT_EQ(out, sharpenReference(kernel, history[h - 3], history[h - 2], history[h - 1]))
                    << "filter " << f << " n " << n << " ping " << ping;
                // The line index belongs to the caller and selects the row of the three-row ring;
                // it has to travel with its buffer and wraps from 2 to 0.
                EXPECT_EQ(line, (ping + 1) % 3);
            }
        }
    }
}

TEST(Sharpening, OutOfRangeCallsCopyOrDoNothing) {
    std::vector<U8> buffer(3 * 801, 0);
    std::mt19937 rng(3);
    const std::vector<U8> in = randomColumn(rng, 801);

    // Too long: 800 samples copied, the line left alone.
    std::vector<U8> out(801, 0);
    S32 line = 1;
    // The row width of 801 would hold this column, so it is the limit of 800 samples that forces
    // the copy.
    S_FILTER_v2D_Side_Imaging_Filter(801, in.data(), out.data(), SHARP_FILTER_1H, &line, buffer.data(), 801);
    EXPECT_TRUE(std::equal(in.begin(), in.begin() + 800, out.begin()));
    EXPECT_EQ(out[800], 0);
    EXPECT_EQ(line, 1);

    // No filter or a bad line: a copy. An unknown filter: nothing at all.
    for (S32 badLine : {-1, 3}) {
        std::vector<U8> o(10, 0);
        line = badLine;
        S_FILTER_v2D_Side_Imaging_Filter(10, in.data(), o.data(), SHARP_FILTER_1L, &line, buffer.data(), 801);
        EXPECT_TRUE(std::equal(o.begin(), o.end(), in.begin()));
        EXPECT_EQ(line, badLine);
    }
    std::vector<U8> o(10, 0);
    line = 0;
    S_FILTER_v2D_Side_Imaging_Filter(10, in.data(), o.data(), NO_FILTER, &line, buffer.data(), 801);
    EXPECT_TRUE(std::equal(o.begin(), o.end(), in.begin()));
    std::vector<U8> untouched(10, 7);
    S_FILTER_v2D_Side_Imaging_Filter(10, in.data(), untouched.data(), (FILTER_TYPE)4, &line, buffer.data(),
                                     801);
    EXPECT_EQ(untouched, std::vector<U8>(10, 7));

    // A column wider than the caller's rows is copied rather than overrunning them.
    std::vector<U8> narrow(3 * 8, 0x55), wide(10, 0);
    line = 0;
    S_FILTER_v2D_Side_Imaging_Filter(10, in.data(), wide.data(), SHARP_FILTER_1L, &line, narrow.data(), 8);
    EXPECT_TRUE(std::equal(wide.begin(), wide.end(), in.begin()));
    // The fallback copy does not enter the column into the history either.
    EXPECT_EQ(narrow, std::vector<U8>(3 * 8, 0x55));

    // Two samples: only the edges, from the previous column.
    std::vector<U8> small(2 * 3, 0);
    small[2 * 2] = 33;  // previous row of line 0 is row 2
    small[2 * 2 + 1] = 44;
    U8 two[4] = {1, 2, 0xEE, 0xEE}, twoOut[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    line = 0;
    S_FILTER_v2D_Side_Imaging_Filter(2, two, twoOut, SHARP_FILTER_1M, &line, small.data(), 2);
    EXPECT_EQ(twoOut[0], 33);
    EXPECT_EQ(twoOut[1], 44);
    // Writing stops at the column's length.
    EXPECT_EQ(twoOut[2], 0xEE);
}

// Written down from the transducer measurements: rows for pulses of 1, 2, 10 and 127 samples.
const S8 kRow1[64] = {127};
// Entries not listed are zero, so the comparisons over 64 bytes cover the whole row.
const S8 kRow2[64] = {99, 33, -6, 3, -1, 1, 0, 1};
const S8 kRow10[64] = {41, 24, 18, 14, 11, 9, 7, 5, 3, 0, -5, 0, 0, 0, 1, 1, 1};

// Weight j applies to the sample j places further on, so an echo is gathered at its first sample.
// Taps reaching past the end of the column count as zero.
std::vector<U8> matchedReference(const S8* w, const std::vector<U8>& in) {
    std::vector<U8> out(in.size());
    for (size_t i = 0; i < in.size(); i++) {
        long acc = 0;
        for (size_t j = 0; j < 64 && i + j < in.size(); j++) acc += (long)w[j] * in[i + j];
        // The limits keep the quotient within a byte: 32767 / 128 is 255, while 32768 would give
        // 256 and wrap to 0. Sums from -127 to -1 truncate to 0 by themselves.
        out[i] = acc > 32767 ? 255 : (acc < -127 ? 0 : (U8)(acc / 128));
    }
    return out;
}

TEST(MatchedFilter, KnownRowsAndTheirShape) {
    EXPECT_EQ(memcmp(S_MATCHEDFILTER_ps8Weights(1), kRow1, 64), 0);
    EXPECT_EQ(memcmp(S_MATCHEDFILTER_ps8Weights(2), kRow2, 64), 0);
    EXPECT_EQ(memcmp(S_MATCHEDFILTER_ps8Weights(10), kRow10, 64), 0);
    const S8* last = S_MATCHEDFILTER_ps8Weights(127);
    EXPECT_EQ(last[0], 4);
    for (int j = 1; j < 64; j++) EXPECT_EQ(last[j], 2);
    EXPECT_EQ(S_MATCHEDFILTER_ps8Weights(0), nullptr);
    EXPECT_EQ(S_MATCHEDFILTER_ps8Weights(128), nullptr);
    for (U32 k = 1; k <= 127; k++) {
        const S8* w = S_MATCHEDFILTER_ps8Weights(k);
        int sum = 0;
        for (int j = 0; j < 64; j++) {
            sum += w[j];
            EXPECT_LE(w[j], w[0]) << "row " << k << " peaks at its first tap";
        }
        // The filter divides by 128, so a sum near 128 keeps the level of a flat column roughly
        // unchanged. Row 127 gives 4 + 63 * 2 = 130.
        EXPECT_NEAR(sum, 128, 8) << "row " << k;
    }
}

TEST(MatchedFilter, MatchesAPlainConvolution) {
    // {frequency, cycles, stretch, pulse samples}: k = (stretch * cycles * 10^6 + 832 f) / (1664 f).
    struct Case {
        U32 hz;
        U8 cycles, stretch;
        U32 k;
    };
    // Adding 832 f, half the divisor, rounds to nearest: 20 cycles with stretch 52 at 50 kHz is
    // exactly 12.5 and becomes 13. The last case works out far above 127 and is limited to it; its
    // product also exceeds 32 bits.
    const Case cases[] = {
        {100000, 37, 9, 2}, {50000, 26, 32, 10}, {50000, 20, 52, 13}, {1000, 255, 255, 127}};
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        EXPECT_EQ(S_MATCHEDFILTER_u32PulseSamples(c.hz, c.cycles, c.stretch), c.k);
        const std::vector<U8> in = randomColumn(rng, 700);
        std::vector<U8> out(in.size(), 0xEE);
        S_MATCHEDFILTER_vFilter(in.data(), out.data(), (U32)in.size(), c.hz, c.cycles, c.stretch);
        // Pulses of 2 and 10 samples use the rows written down above. The other two take their
        // weights from the module, so they check the convolution but not the weights.
        const S8* w = c.k == 2 ? kRow2 : (c.k == 10 ? kRow10 : S_MATCHEDFILTER_ps8Weights(c.k));
        EXPECT_EQ(out, matchedReference(w, in)) << "pulse " << c.k;
        std::vector<U8> inPlace = in;
        // In place works because each output depends only on samples from its own position
        // onwards, which an ascending pass has not yet overwritten.
        S_MATCHEDFILTER_vFilter(inPlace.data(), inPlace.data(), (U32)in.size(), c.hz, c.cycles, c.stretch);
        EXPECT_EQ(inPlace, out);
    }
    // Short pulses and a missing frequency copy.
    const std::vector<U8> in = randomColumn(rng, 100);
    // At 1 MHz one cycle with stretch 1 rounds down to 0 samples, which has no row of weights; at
    // 0 Hz the formula would divide by zero.
    for (U32 hz : {1000000u, 0u}) {
        std::vector<U8> out(100, 0);
        S_MATCHEDFILTER_vFilter(in.data(), out.data(), 100, hz, 1, 1);
        EXPECT_EQ(out, in);
    }
}

TEST(NoiseMeasure, AveragesTheSamplesAfterTheTransmit) {
    std::vector<U8> raw(PING_MAX_SAMPLES, 0);
    PING_DESCRIPTOR ping = {};
    ping.pu8RawSonarData = raw.data();
    ping.u32NumberOfSamples = 1000;
    ping.u32SamplePeriodMicroSeconds = 26;
    // 832 / 26 = 32 samples of transmit, then 968 samples averaged.
    for (int i = 0; i < 32; i++) raw[i] = 255;
    for (int i = 32; i < 1000; i++) raw[i] = (U8)(i % 2 ? 10 : 30);
    raw[500] = 99;
    U8 max = 0;
    // (484 * 10 + 483 * 30 + 99) / 968 = 20
    EXPECT_EQ(S_NOISE_u8Measure(&ping, &max), (484 * 10 + 483 * 30 + 99) / 968);
    // A peak of 99 and not 255 shows that the transmit samples are left out of the maximum too.
    EXPECT_EQ(max, 99);
    EXPECT_EQ(S_NOISE_u8Measure(&ping, nullptr), 20);

    // The skip never swallows the whole ping; a ping without samples measures nothing.
    ping.u32NumberOfSamples = 10;
    // The 32-sample skip is longer than these 10 samples, all 255, yet some must still be
    // measured.
    EXPECT_EQ(S_NOISE_u8Measure(&ping, &max), 255);
    ping.u32NumberOfSamples = 0;
    EXPECT_EQ(S_NOISE_u8Measure(&ping, &max), 0);
    // The maximum is written even without samples, so the caller does not keep the one from an
    // earlier ping.
    EXPECT_EQ(max, 0);
}

}  // namespace

#include "sonar/s_demultiplex.h"

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

namespace {

// A reply as the coprocessor sends it: header, echoed sequence announcing the counts, then
// sample bytes whose value is their block offset (mod 251), so any misplaced copy shows.
std::vector<U8> reply(U16 noise, U32 samples, size_t length) {
    std::vector<U8> r(length);
    for (size_t i = 0; i < length; i++) r[i] = (U8)(i % 251);
    if (length >= 38) {
        r[4 + 23] = (U8)samples;
        r[4 + 24] = (U8)(samples >> 8);
        r[4 + 25] = (U8)(samples >> 16);
        r[4 + 26] = (U8)(samples >> 24);
        r[4 + 27] = (U8)noise;
        r[4 + 28] = (U8)(noise >> 8);
        r[4 + 33] = 1;  // transmit failure reported
    }
    return r;
}

U8 at(size_t offset) {
    return (U8)(offset % 251);
}

TEST(Demultiplex, EchoedSequenceAndDataStart) {
    const std::vector<U8> r = reply(50, 3000, 38 + 50 + 3000);
    TX_SEQUENCE seq;
    const U8* data = nullptr;
    ASSERT_TRUE(S_DEMULTIPLEX_bExtractTxSequence(r.data(), (U32)r.size(), &seq, &data));
    EXPECT_EQ(data, r.data() + 38);
    EXPECT_EQ(memcmp(&seq, r.data() + 4, 34), 0);
    EXPECT_EQ((U32)seq.u16NoiseSamples, 50u);
    EXPECT_EQ((U32)seq.u32Samples, 3000u);
    EXPECT_EQ((U32)seq.bTxFail, 1u);
}

TEST(Demultiplex, ReplyTooShortForTheEchoIsRefused) {
    const std::vector<U8> r = reply(0, 0, 37);
    TX_SEQUENCE seq;
    memset(&seq, 0xEE, sizeof seq);
    const U8* data = r.data();
    EXPECT_FALSE(S_DEMULTIPLEX_bExtractTxSequence(r.data(), 37, &seq, &data));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(((U8*)&seq)[0], 0xEE);
    EXPECT_FALSE(S_DEMULTIPLEX_bExtractTxSequence(r.data(), 0, &seq, &data));
}

struct SplitCase {
    const char* name;
    size_t length;  // bytes received
    U8 channel;
    U16 noise;
    U32 samples;
    bool noiseBuffer;
    // Expected: the first `noiseHave` noise and `samplesHave` samples come from the block.
    U32 noiseHave;
    U32 samplesHave;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, CopiesEachPartFromItsPlaceAndZeroesWhatWasNotReceived) {
    const SplitCase& c = GetParam();
    const std::vector<U8> r = reply(c.noise, c.samples, c.length);
    std::vector<U8> noise(c.noise + 8, 0xEE), samples(c.samples + 8, 0xEE);
    const U32 dataBytes = c.length > 38 ? (U32)(c.length - 38) : 0;
    S_DEMULTIPLEX_vGetExtractRxData(r.data() + 38, dataBytes, c.channel, c.noise, c.samples,
                                    c.noiseBuffer ? noise.data() : nullptr, samples.data());
    const size_t start = 38 + c.channel;
    for (U32 i = 0; i < c.noise && c.noiseBuffer; i++)
        ASSERT_EQ(noise[i], i < c.noiseHave ? at(start + i) : 0) << "noise " << i;
    for (U32 i = 0; i < c.samples; i++)
        ASSERT_EQ(samples[i], i < c.samplesHave ? at(start + c.noise + i) : 0) << "sample " << i;
    // Nothing past the counts asked for.
    for (size_t i = c.noise; i < noise.size(); i++) ASSERT_EQ(noise[i], 0xEE);
    for (size_t i = c.samples; i < samples.size(); i++) ASSERT_EQ(samples[i], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Demultiplex, Split,
                         ::testing::Values(
                             // Noise from block offsets 38 to 87, samples from 88 to 3087.
                             SplitCase{"whole", 3088, 0, 50, 3000, true, 50, 3000},
                             // Without a noise buffer the samples still start after the noise.
                             SplitCase{"no noise buffer", 3088, 0, 50, 3000, false, 0, 3000},
                             SplitCase{"channel offset", 38 + 3 + 50 + 100, 3, 50, 100, true, 50, 100},
                             SplitCase{"truncated in the samples", 38 + 50 + 100, 0, 50, 3000, true, 50, 100},
                             SplitCase{"truncated in the noise", 38 + 20, 0, 50, 3000, true, 20, 0},
                             SplitCase{"no data at all", 38, 0, 50, 10, true, 0, 0},
                             // Counts larger than the whole receive buffer.
                             SplitCase{"counts beyond the block", 89146, 255, 65535, 89000, true, 65535,
                                       89146 - 38 - 255 - 65535}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum((unsigned char)ch)) ch = '_';
                             return n;
                         });

TEST(Demultiplex, ZeroCountsLeaveTheBuffersUntouched) {
    const std::vector<U8> r = reply(50, 0, 200);
    U8 noise[8], samples[8];
    memset(noise, 0xEE, sizeof noise);
    memset(samples, 0xEE, sizeof samples);
    S_DEMULTIPLEX_vGetExtractRxData(r.data() + 38, 162, 0, 0, 0, noise, samples);
    for (U8 b : samples) EXPECT_EQ(b, 0xEE);
    for (U8 b : noise) EXPECT_EQ(b, 0xEE);
    S_DEMULTIPLEX_vGetExtractRxData(r.data() + 38, 162, 0, 8, 8, nullptr, nullptr);
}

}  // namespace

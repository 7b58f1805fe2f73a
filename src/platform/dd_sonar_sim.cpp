#include "platform/dd_sonar_sim.h"

#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

#include "runtime/l_clock.h"

namespace {

constexpr U32 kBlockSize = 142;
constexpr U32 kSequenceSize = 34;
constexpr U32 kHeaderSize = 4;
constexpr U32 kDataOffset = kHeaderSize + kSequenceSize;
constexpr U32 kReceiveBlockSize = 89146;
constexpr U32 kProgramSize = 22908;
constexpr U32 kDefaultSamplePeriodUs = 26;
constexpr double kSoundSpeed = 1500.0;  // m/s in water
constexpr U32 kLongestPingMs = 250;
constexpr double kPi = 3.14159265358979323846;

struct Sim {
    std::mutex lock;
    std::deque<std::vector<U8>> replies;
    U32 maxSamples = 0;
    U16 maxNoise = 0;
    U32 random = 0x2545F491;
    // The coprocessor repeats the last set it was given until it gets another.
    std::vector<U8> lastBlock;
};
// Never destroyed: the ping path may still use it while the process ends.
Sim& s_sim = *new Sim;

U32 le32(const U8* p) {
    return (U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24;
}
U16 le16(const U8* p) {
    return (U16)(p[0] | p[1] << 8);
}

U32 nextRandom(U32& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Fish swim at fixed fractions of the bottom depth, rising and sinking a little.
double fishDepth(int n, double bottom, U64 ms) {
    static const double kFraction[] = {0.35, 0.55, 0.8};
    return bottom * kFraction[n] + std::sin((double)ms / (7000.0 + 3000.0 * n) + n) * 0.4;
}

U8 sampleAt(double depth, double bottom, U64 ms, U32& random) {
    double v = 6 + nextRandom(random) % 10;
    // The element rings on for some 150 us after the transmit pulse.
    v += 255 * std::exp(-depth / 0.11);
    if (depth < 1.5) v += 170 * std::exp(-depth / 0.35);
    // A real bottom answers for longer than the pulse: the cone's footprint and the ground behind
    // its surface stretch the echo, and the depth finder wants that length before it believes one.
    const double length = 0.25 + 0.02 * bottom;
    if (depth >= bottom + length)
        v += 225 * std::exp(-(depth - bottom - length) / 0.3) + 70 * std::exp(-(depth - bottom) / 1.2);
    else if (depth >= bottom)
        v += 225 + 70 * std::exp(-(depth - bottom) / 1.2);
    for (int n = 0; n < 3; n++) {
        const double off = (depth - fishDepth(n, bottom, ms)) / 0.1;
        v += 140 * std::exp(-off * off);
    }
    return (U8)std::min(255.0, v);
}

}  // namespace

BOOLEAN DD_SONAR_SIM_bSelected(void) {
    const char* s = getenv("TESSIX_SONAR");
    return s && strcmp(s, "sim") == 0;
}

S32 DD_SONAR_SIM_s32LoadProgram(const U8*, U32 u32Size) {
    return (S32)std::min(u32Size, kProgramSize);
}

void DD_SONAR_SIM_vOpen(void) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.replies.clear();
    s_sim.maxSamples = 0;
    s_sim.maxNoise = 0;
    s_sim.lastBlock.clear();
}

float DD_SONAR_SIM_fBottomDepth(U64 ms) {
    const double t = (double)ms;
    return (float)(12.0 + 6.0 * std::sin(2 * kPi * t / 240000.0) + 0.4 * std::sin(2 * kPi * t / 17000.0));
}

namespace {

// Queues one reply per used sequence of the block; the caller holds the lock.
void answerBlock(const U8* block) {
    const U32 used = std::min<U32>(block[140], 4);
    // Every reply is as long as the largest one the host may ask for.
    for (U32 i = 0; i < used; i++) {
        const U8* seq = block + i * kSequenceSize;
        s_sim.maxSamples = std::max(s_sim.maxSamples, le32(seq + 23));
        s_sim.maxNoise = std::max(s_sim.maxNoise, le16(seq + 27));
    }
    const U32 noise = std::min<U32>(s_sim.maxNoise, kReceiveBlockSize - kDataOffset);
    const U32 room = kReceiveBlockSize - kDataOffset - noise;
    const U32 length = kDataOffset + noise + std::min(s_sim.maxSamples, room);
    const U64 now = L_CLOCK_qwGetTimeInMillis();
    const double bottom = DD_SONAR_SIM_fBottomDepth(now);
    for (U32 i = 0; i < used; i++) {
        const U8* seq = block + i * kSequenceSize;
        std::vector<U8> reply(length, 0);
        reply[0] = (U8)i;
        memcpy(&reply[kHeaderSize], seq, kSequenceSize);
        U8* echo = &reply[kHeaderSize];
        echo[27] = (U8)noise;
        echo[28] = (U8)(noise >> 8);
        echo[33] = 0;  // no transmit failure
        const U32 period = seq[22] ? seq[22] : kDefaultSamplePeriodUs;
        const double metresPerSample = kSoundSpeed * period * 1e-6 / 2;
        U8* data = &reply[kDataOffset];
        for (U32 n = 0; n < noise; n++) data[n] = (U8)(4 + nextRandom(s_sim.random) % 10);
        const U32 samples = std::min(le32(seq + 23), room);
        for (U32 n = 0; n < samples; n++)
            data[noise + n] = sampleAt((n + 0.5) * metresPerSample, bottom, now, s_sim.random);
        s_sim.replies.push_back(std::move(reply));
    }
}

}  // namespace

S32 DD_SONAR_SIM_s32Write(const U8* block, U32 u32Size) {
    if (u32Size != kBlockSize) return -1;
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.lastBlock.assign(block, block + kBlockSize);
    answerBlock(block);
    return (S32)u32Size;
}

S32 DD_SONAR_SIM_s32Read(U8* buffer, U32 u32Size) {
    std::vector<U8> reply;
    {
        std::lock_guard<std::mutex> guard(s_sim.lock);
        if (s_sim.replies.empty() && !s_sim.lastBlock.empty()) answerBlock(s_sim.lastBlock.data());
        if (s_sim.replies.empty()) return 0;
        reply = std::move(s_sim.replies.front());
        s_sim.replies.pop_front();
    }
    const U8* seq = &reply[kHeaderSize];
    const U32 period = seq[22] ? seq[22] : kDefaultSamplePeriodUs;
    const U64 travelUs = (U64)le32(seq + 23) * period;
    usleep((useconds_t)std::min<U64>(travelUs, kLongestPingMs * 1000));
    const U32 n = std::min<U32>(u32Size, (U32)reply.size());
    memcpy(buffer, reply.data(), n);
    return (S32)n;
}

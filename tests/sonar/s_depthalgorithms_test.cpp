#include "sonar/s_depthalgorithms.h"

#include <gtest/gtest.h>

namespace {

constexpr U32 kPeriod = 26;

class ImagingLock : public ::testing::Test {
protected:
    void SetUp() override { g_u32SpeedOfSoundInWater = 1463; }
};

TARGETCANDIDATE at(U32 sample, U64 energy = 50, U8 rawPeak = 100) {
    TARGETCANDIDATE c{};
    c.u32StartIndex = sample;
    c.u32StopIndex = sample + 10;
    c.u32PeakIndex = sample;
    c.u8RawPeak = rawPeak;
    c.u64Energy = energy;
    c.u64EnergyTotal = energy;
    return c;
}

// Feet as two-way microseconds at 1463 m/s.
U32 feet(U32 f) {
    return f * 609600 / 1463;
}

TEST_F(ImagingLock, WindowWidensWithDepthAndSilence) {
    struct Case {
        U32 depthUs, sinceLockMs, half;
    };
    // 1.5, 2.5, 5 and 10 ft of base, 2 % of the depth, 1 ft per full 100 ms.
    const Case cases[] = {{0, 0, 625},
                          {2082, 0, 625 + 41},
                          {2083, 0, 1041 + 41},
                          {5000, 0, 2083 + 100},
                          {10000, 0, 4166 + 200},
                          {10000, 250, 4366 + 833},
                          {10000, 299, 4366 + 833},
                          {0, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (const Case& c : cases)
        EXPECT_EQ(S_DEPTHALGORITHMS_u32WindowSize(c.depthUs, c.sinceLockMs), c.half)
            << c.depthUs << " " << c.sinceLockMs;
}

BOTTOMTRACKER lockedAt(U32 depthUs, U32 lockTime, U8 counter = 10) {
    BOTTOMTRACKER t{};
    t.u8LockedCounter = counter;
    t.u32LastLockedDepthMicroseconds = depthUs;
    t.u32PrevTallestDepthMicroseconds = depthUs;
    t.u32LastLockTimeMs = lockTime;
    return t;
}

TEST_F(ImagingLock, WindowEdgesAreOutside) {
    // Locked at 1000 samples: half width 4166 + 520 us, 180 samples; edges 820 and 1180.
    for (U32 sample : {819u, 820u, 821u, 1179u, 1180u}) {
        BOTTOMTRACKER t = lockedAt(1000 * kPeriod, 5000);
        const TARGETCANDIDATE c[1] = {at(sample)};
        const bool bInside = sample > 820 && sample < 1180;
        EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 1, kPeriod, &t, TRUE, 5000, TRUE), bInside ? 0 : 255)
            << sample;
        EXPECT_EQ(t.u8LockedCounter, bInside ? 11 : 10) << sample;
        EXPECT_EQ(t.u32PrevTallestDepthMicroseconds, sample * kPeriod);
    }
}

TEST_F(ImagingLock, FirstCandidateInTheWindowIsTakenAndTheCounterSaturates) {
    BOTTOMTRACKER t = lockedAt(1000 * kPeriod, 5000, 255);
    const TARGETCANDIDATE c[3] = {at(3000, 90), at(400), at(1010, 70)};
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 3, kPeriod, &t, TRUE, 5000, TRUE), 2);
    EXPECT_EQ(t.u8LockedCounter, 255);
    EXPECT_EQ(t.u64LockedEnergy, 70u);
    // No time has passed, so the lock cannot move yet; 100 ms later it may move 416 us.
    EXPECT_EQ(t.u32LastLockedDepthMicroseconds, 1000 * kPeriod);
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 3, kPeriod, &t, TRUE, 5100, TRUE), 2);
    EXPECT_EQ(t.u32LastLockedDepthMicroseconds, 1010 * kPeriod);
}

TEST_F(ImagingLock, LockedDepthMovesAtMostTenFeetASecond) {
    // Locked at 100 ft, 2 s without a hit: the window is 32 ft wide on each side, and a hit 30 ft
    // deeper moves the lock by 20 ft.
    BOTTOMTRACKER t = lockedAt(feet(100), 1000);
    const TARGETCANDIDATE deeper[1] = {at(feet(130) / kPeriod)};
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(deeper, 1, kPeriod, &t, TRUE, 3000, TRUE), 0);
    EXPECT_EQ(t.u32DepthWindowSizeDividedBy2, 4166u + feet(100) / 50 + 8333);
    EXPECT_EQ(t.u32LastLockedDepthMicroseconds, feet(100) + 4166 * 2);
    EXPECT_EQ(t.u32LastLockTimeMs, 3000u);

    // Shallower by more than the allowance: down by the allowance; within it: taken as it is.
    BOTTOMTRACKER u = lockedAt(feet(100), 1000);
    const TARGETCANDIDATE shallower[1] = {at(feet(85) / kPeriod)};
    S_DEPTHALGORITHMS_u8WindowTest(shallower, 1, kPeriod, &u, TRUE, 2000, TRUE);
    EXPECT_EQ(u.u32LastLockedDepthMicroseconds, feet(100) - 4166);
    BOTTOMTRACKER v = lockedAt(feet(100), 1000);
    const TARGETCANDIDATE near[1] = {at(feet(95) / kPeriod)};
    S_DEPTHALGORITHMS_u8WindowTest(near, 1, kPeriod, &v, TRUE, 2000, TRUE);
    EXPECT_EQ(v.u32LastLockedDepthMicroseconds, feet(95) / kPeriod * kPeriod);
}

TEST_F(ImagingLock, SilenceUnlocksAfterTwoAndAHalfOrFiveSeconds) {
    struct Case {
        U32 metres, silentMs;
        U8 counterAfter;
    };
    const Case cases[] = {{100, 2500, 10}, {100, 2501, 0}, {700, 5000, 10}, {700, 5001, 0}};
    for (const Case& c : cases) {
        const U32 us = (U32)(c.metres / (1463 * 5e-7));
        BOTTOMTRACKER t = lockedAt(us, 1000);
        const TARGETCANDIDATE far[1] = {at(10)};  // weak and far above the lock
        EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(far, 1, kPeriod, &t, TRUE, 1000 + c.silentMs, TRUE), 255);
        EXPECT_EQ(t.u8LockedCounter, c.counterAfter) << c.metres << " m " << c.silentMs << " ms";
        EXPECT_EQ(t.u32LastLockedDepthMicroseconds, us);
    }
}

TEST_F(ImagingLock, BuildsUpFromTheStrongestEchoAndTakesItsDepthAtThree) {
    BOTTOMTRACKER t{};
    const TARGETCANDIDATE c[1] = {at(500, 5000)};
    for (U32 k = 1; k <= 5; k++) {
        EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 1, kPeriod, &t, TRUE, 10000 + 100 * k, TRUE), 0);
        EXPECT_EQ(t.u8LockedCounter, k);
        EXPECT_EQ(t.u32LastLockedDepthMicroseconds, k >= 3 ? 500u * kPeriod : 0u);
    }
}

TEST_F(ImagingLock, MuchStrongerEchoNearThePreviousStrongestTakesTheLock) {
    BOTTOMTRACKER t = lockedAt(1000 * kPeriod, 5000);
    t.u32PrevTallestDepthMicroseconds = 2000 * kPeriod;
    const TARGETCANDIDATE c[2] = {at(2000, 10000), at(1000, 500)};
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 2, kPeriod, &t, TRUE, 5100, TRUE), 0);
    EXPECT_EQ(t.u8LockedCounter, 3);
    EXPECT_EQ(t.u64LockedEnergy, 10000u);
    EXPECT_EQ(t.u32LastLockedDepthMicroseconds, 2000u * kPeriod);

    // Not ten times stronger: the lock stays.
    BOTTOMTRACKER u = lockedAt(1000 * kPeriod, 5000);
    u.u32PrevTallestDepthMicroseconds = 2000 * kPeriod;
    const TARGETCANDIDATE d[2] = {at(2000, 5000), at(1000, 500)};
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(d, 2, kPeriod, &u, TRUE, 5100, TRUE), 1);
    EXPECT_EQ(u.u8LockedCounter, 11);
}

TEST_F(ImagingLock, StartIndexIsTheDepthPointWithoutPeaks) {
    BOTTOMTRACKER t = lockedAt(1000 * kPeriod, 5000);
    TARGETCANDIDATE c[1] = {at(1000)};
    c[0].u32StartIndex = 700;  // outside the window, the peak inside
    EXPECT_EQ(S_DEPTHALGORITHMS_u8WindowTest(c, 1, kPeriod, &t, FALSE, 5000, TRUE), 255);
}

struct SecondReturn {
    std::vector<std::pair<U32, U8>> echoes;  // depth point, raw peak
    U8 expected;
};

class SecondReturnTest : public ImagingLock, public ::testing::WithParamInterface<SecondReturn> {};

TEST_P(SecondReturnTest, FindsTheEchoWhoseDoubleIsSaturated) {
    const SecondReturn& s = GetParam();
    std::vector<TARGETCANDIDATE> c;
    for (const auto& [point, raw] : s.echoes) c.push_back(at(point, 1, raw));
    BOTTOMTRACKER t{};
    t.u32LastLockedDepthMicroseconds = 12345;
    EXPECT_EQ(S_DEPTHALGORITHMS_u8SecondReturnTest(c.data(), (U32)c.size(), kPeriod, &t, FALSE, TRUE),
              s.expected);
    const U32 locked = s.expected == 255 ? 12345u : c[s.expected].u32PeakIndex * kPeriod;
    EXPECT_EQ(t.u32LastLockedDepthMicroseconds, locked);
}

INSTANTIATE_TEST_SUITE_P(
    All, SecondReturnTest,
    ::testing::Values(
        // 20 samples: window 12, the strong echo must lie strictly between 28 and 52.
        SecondReturn{{{40, 240}, {20, 100}}, 1}, SecondReturn{{{28, 240}, {20, 100}}, 255},
        SecondReturn{{{52, 240}, {20, 100}}, 255}, SecondReturn{{{40, 229}, {20, 100}}, 255},
        // Strong at 8 samples: its own double window 4..28 holds it.
        SecondReturn{{{8, 240}}, 0},
        // Both 300 and 150 qualify (window 22 around 600 and 12 around 300); the shallower wins.
        SecondReturn{{{600, 240}, {300, 240}, {150, 100}}, 2},
        // Window limited to 48 at depth 1000: 1953 and 2047 are inside, 1952 and 2048 not.
        SecondReturn{{{1000, 100}, {1953, 240}}, 0}, SecondReturn{{{1000, 100}, {2047, 240}}, 0},
        SecondReturn{{{1000, 100}, {1952, 240}}, 255}, SecondReturn{{{1000, 100}, {2048, 240}}, 255}));

}  // namespace

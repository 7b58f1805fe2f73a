#include "sonar/s_detect.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

// A test ping's reply: the echo announces noise and sample counts; the data holds `noiseBytes`
// bytes of value n, then bytes of value e up to `length`.
std::vector<U8> reply(U16 echoNoise, U32 echoSamples, U32 noiseBytes, U8 n, U8 e, size_t length) {
    std::vector<U8> r(length, e);
    if (length < 38) return r;
    memset(r.data(), 0, 38);
    r[4 + 23] = (U8)echoSamples;
    r[4 + 24] = (U8)(echoSamples >> 8);
    r[4 + 27] = (U8)echoNoise;
    r[4 + 28] = (U8)(echoNoise >> 8);
    for (size_t i = 38; i < length && i < 38 + noiseBytes; i++) r[i] = n;
    return r;
}

TEST(DetectTestPing, EnergyAboveNoiseAgainstTheThreshold) {
    const struct {
        const char* name;
        std::vector<U8> r;
        S32 received;  // 0: the reply's length
        BOOLEAN success;
        S32 energy, noise, value;
    } cases[] = {
        // "SDET" 32 gives the threshold 8192 / 90 = 91.
        {"exactly the threshold", reply(256, 32, 256, 10, 101, 38 + 256 + 32), 0, TRUE, 101, 10, 31},
        {"one below", reply(256, 32, 256, 10, 100, 38 + 256 + 32), 0, FALSE, 100, 10, 31},
        {"echo below noise truncates towards zero", reply(256, 32, 256, 50, 40, 38 + 256 + 32), 0, FALSE, 40,
         50, -3},
        // At most 256 noise samples: the receive samples are taken right behind them.
        {"counts limited to 256 and 32", reply(300, 64, 256, 10, 200, 38 + 300 + 64), 0, TRUE, 200, 10, 66},
        {"no receive samples", reply(256, 0, 256, 10, 200, 38 + 256), 0, FALSE, 0, 10, -3},
        // A short reply is measured over what arrived, not over zeros.
        {"truncated reply", reply(256, 32, 256, 10, 150, 38 + 256 + 10), 0, TRUE, 150, 10, 49},
        {"reply shorter than the echo", reply(256, 32, 256, 10, 150, 37), 0, FALSE, 0, 0, 0},
        {"nothing received", reply(256, 32, 256, 10, 150, 38 + 256 + 32), -1, FALSE, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const S32 received = c.received == 0 ? (S32)c.r.size() : c.received;
        S32 e = 99, n = 99, v = 99;
        EXPECT_EQ(S_DETECT_bEvaluateTestPing(c.r.data(), received, 91, &e, &n, &v), c.success);
        EXPECT_EQ(e, c.energy);
        EXPECT_EQ(n, c.noise);
        EXPECT_EQ(v, c.value);
    }
}

class Detect : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        unsetenv("TESSIX_SONAR");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        m_bNoAdc = opt_noadc;
        m_bFake = opt_fake_transducer;
    }
    void TearDown() override {
        opt_noadc = m_bNoAdc;
        opt_fake_transducer = m_bFake;
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_SONAR");
    }
    static bool exists(const char* key) {
        U32 v;
        return H_DATABASE_bFetchU32(FCC4(key), &v);
    }
    static U32 fetch(const char* key) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC4(key), &v);
        return v;
    }
    static FOURCHARID FCC4(const char* k) {
        return (FOURCHARID)((U32)(U8)k[0] | (U32)(U8)k[1] << 8 | (U32)(U8)k[2] << 16 | (U32)(U8)k[3] << 24);
    }
    static void set(const char* key, U32 v) {
        H_DATABASE_bUpdateEverythingU32(FCC4(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }

    tessix_test::TempDir m_root;
    BOOLEAN m_bNoAdc = FALSE, m_bFake = FALSE;
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(Detect);

TEST_F(Detect, FakeTransducerSwitchFindsNone) {
    setenv("TESSIX_SONAR", "sim", 1);
    opt_fake_transducer = TRUE;
    EXPECT_FALSE(S_DETECT_bTransducerConnected());
    EXPECT_FALSE(exists("DET1"));
}

TEST_F(Detect, WithoutACoprocessorThereIsNoTransducer) {
    set("SSTS", 5);  // not the default either
    EXPECT_FALSE(S_DETECT_bTransducerConnected());
    EXPECT_FALSE(exists("DET1"));
}

TEST_F(Detect, AnotherThanTheDefaultTransducerCountsAsConnected) {
    setenv("TESSIX_SONAR", "sim", 1);
    set("SSTS", 5);
    EXPECT_TRUE(S_DETECT_bTransducerConnected());
    EXPECT_FALSE(exists("DET1"));
}

TEST_F(Detect, ThermistorReadingDecidesAtTheFirstAttempt) {
    setenv("TESSIX_SONAR", "sim", 1);
    set("SDET", 255);  // no echo could reach this threshold
    set("AD02", 64767);
    EXPECT_TRUE(S_DETECT_bTransducerConnected());
    EXPECT_EQ(fetch("DET1"), 0u);
}

// The simulated coprocessor's echo against a threshold it always reaches and one it never can.
TEST_F(Detect, TestPingsAgainstTheThreshold) {
    setenv("TESSIX_SONAR", "sim", 1);
    set("AD02", 64768);
    set("SDET", 1);
    EXPECT_TRUE(S_DETECT_bTransducerConnected());
    for (const char* key : {"DET1", "DET2", "DET3", "DET4", "DET5"}) EXPECT_GT((S32)fetch(key), 0) << key;
    set("SDET", 255);
    EXPECT_FALSE(S_DETECT_bTransducerConnected());
}

TEST_F(Detect, MissingOrZeroSettingBecomesThirtyTwo) {
    setenv("TESSIX_SONAR", "sim", 1);
    for (U32 setting : {0u, 0x100u}) {
        set("SDET", setting);
        // The simulated element rings well above its noise, as a connected one does.
        EXPECT_TRUE(S_DETECT_bTransducerConnected());
        EXPECT_EQ(fetch("SDET"), 32u);
    }
}

}  // namespace

#include "platform/h_coproc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_xmitpower.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"

namespace {

// A transmit block with the given (samples, noise samples) per sequence.
std::vector<U8> txBlock(std::initializer_list<std::pair<U32, U16>> sequences) {
    // Records are 34 bytes long, so four of them (136 bytes) fit ahead of the sequence count at
    // byte 140. The helper doesn't check this; callers must pass no more than four.
    std::vector<U8> b(COPROC_TX_BLOCK_SIZE, 0);
    U32 i = 0;
    for (auto [samples, noise] : sequences) {
        U8* s = &b[i * 34];
        s[0] = (U8)i;
        s[22] = 26;
        // The sample count is stored low byte first: 1000 (0x3E8) becomes E8 03 00 00 in bytes 23
        // to 26 of the record.
        for (int k = 0; k < 4; k++) s[23 + k] = (U8)(samples >> (8 * k));
        s[27] = (U8)noise;
        s[28] = (U8)(noise >> 8);
        s[32] = 1;
        i++;
    }
    b[140] = (U8)i;
    return b;
}

U32 key(FOURCHARID k) {
    // The start value remains visible when the key was never written; the real-device test relies
    // on that.
    U32 v = 0xFFFFFFFF;
    H_DATABASE_bFetchU32(k, &v);
    return v;
}

class Coprocessor : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        // A value inherited from the shell could select the simulator, so the cases that want it
        // set the variable themselves.
        unsetenv("TESSIX_SONAR");
        std::filesystem::create_directories(m_root.path() + "/dev");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    // Writes each value as two bytes in host order to ainput0 to ainput2. They surface in keys
    // AD05, AD00 and AD02 in that order, shifted left by 4: 2130 is read back as 34080.
    void adc(U16 battery, U16 external, U16 transducer) {
        const U16 values[3] = {battery, external, transducer};
        for (int i = 0; i < 3; i++) {
            std::ofstream f(m_root.path() + "/dev/ainput" + std::to_string(i),
                            std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char*>(&values[i]), 2);
        }
    }
    // The driver keeps its devices for the life of the process, so each case runs in one of its own.
    static void isolated(const std::function<void()>& body) {
        // Failures recorded in the child don't reach the parent's results, so the exit code
        // carries them across. A fatal assertion only leaves the body, after which HasFailure
        // still turns it into exit code 1. _exit skips the exit handlers and static destructors
        // the child inherited.
        EXPECT_EXIT(
            {
                body();
                _exit(::testing::Test::HasFailure() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    tessix_test::TempDir m_root;
    std::vector<U8> m_rx = std::vector<U8>(COPROC_DATA_BLOCK_SIZE);
};

// In ice mode medium runs from 3.048 to 18.288, otherwise from 15 to 55. The rows sit on each edge
// and just outside it: 15.0 is medium, 14.99 low and 55.01 high.
TEST(TransmitPower, ThresholdsByModeIncludeTheirEdgesInMedium) {
    const struct {
        float depth;
        BOOLEAN ice;
        TXPOWER power;
    } kCases[] = {
        {3.0f, TRUE, TXPOWER_LOW},   {3.048f, TRUE, TXPOWER_MED},  {18.288f, TRUE, TXPOWER_MED},
        {18.3f, TRUE, TXPOWER_HI},   {14.99f, FALSE, TXPOWER_LOW}, {15.0f, FALSE, TXPOWER_MED},
        {55.0f, FALSE, TXPOWER_MED}, {55.01f, FALSE, TXPOWER_HI},  {0.0f, FALSE, TXPOWER_LOW},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(H_XMITPOWER_eSelectTransmitPower(c.depth, c.ice), c.power)
            << c.depth << " ice " << (int)c.ice;
}

TEST_F(Coprocessor, SimulatedExchangeAnswersEachSequenceWithAWaterColumn) {
    isolated([&] {
        setenv("TESSIX_SONAR", "sim", 1);
        // The input files have to exist before the driver is initialized, since inputs it doesn't
        // find then stay off.
        adc(2130, 2407, 2400);
        H_COPROC_vInitialize();
        ASSERT_TRUE(H_COPROC_bCoprocessorReady());
        ASSERT_NE(gpu8NonCachedDataBlock, nullptr);
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 0)
            << "no ping yet";

        auto tx = txBlock({{1000, 20}, {2000, 10}});
        // The -1 doesn't mean the block was refused: the receives that follow answer it. Later
        // sends therefore don't look at the result.
        EXPECT_EQ(H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC), -1);
        // The length is 38 bytes of header plus the largest noise count and the largest sample
        // count of the set: 38 + 20 + 2000 = 2058. Sequence 0 is read at this length too, although
        // it has only 1000 samples.
        ASSERT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 2058);
        // The reply repeats the first 27 bytes of the sequence's record from byte 4 on, which puts
        // the low byte of the noise count at 31.
        EXPECT_EQ(memcmp(&m_rx[4], &tx[0], 27), 0) << "sequence 0 echoed";
        EXPECT_EQ(m_rx[4 + 27], 20) << "noise samples announced";
        EXPECT_EQ(key(FCC("AD05")), 2130u << 4);
        EXPECT_EQ(key(FCC("AD00")), 2407u << 4);
        EXPECT_EQ(key(FCC("AD02")), 2400u << 4);
        // The noise samples lie between 4 and 13; the water column follows them (the scene itself
        // is looked at in the simulator's own tests).
        for (int i = 38; i < 38 + 20; i++) EXPECT_TRUE(m_rx[i] >= 4 && m_rx[i] <= 13) << i;
        EXPECT_GT(m_rx[38 + 20], 13);

        ASSERT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 2058);
        EXPECT_EQ(m_rx[4], 1) << "sequence 1 echoed";

        // Fewer noise samples later still read the largest count seen; a small buffer caps the read.
        tx = txBlock({{2000, 5}});
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 2058);
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        // The buffer is longer than the 64 bytes asked for, so that byte 64 shows whether the read
        // went past its limit.
        std::vector<U8> small(100, 0xEE);
        EXPECT_EQ(H_COPROC_s32Transfer(small.data(), 64, RECEIVE_FROM_COPROC), 64);
        EXPECT_EQ(small[64], 0xEE);
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), 10, COPROC_INVALID), -1);
    });
}

// The coprocessor pings its last set over and over: the host sends a block only when the set
// changes and reads one reply per ping.
TEST_F(Coprocessor, SimulatedCoprocessorRepeatsItsLastSetUntilANewOne) {
    isolated([&] {
        setenv("TESSIX_SONAR", "sim", 1);
        H_COPROC_vInitialize();
        auto tx = txBlock({{300, 20}, {200, 20}});
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        // Byte 4 of a reply holds the sequence number. Five reads of a set of two end on sequence
        // 0, leaving sequence 1 to be read before the set is complete.
        for (U8 expected : {0, 1, 0, 1, 0}) {
            ASSERT_GT(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 38);
            EXPECT_EQ(m_rx[4], expected);
        }
        H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC);  // ends the set
        tx = txBlock({{100, 20}});
        // A number the old set didn't use tells the new set's replies from leftovers of sequences
        // 0 and 1.
        tx[0] = 7;
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        for (int i = 0; i < 3; i++) {
            ASSERT_GT(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 38);
            EXPECT_EQ(m_rx[4], 7) << "only the new set is pinged";
        }
    });
}

TEST_F(Coprocessor, AnalogueInputsAreReadAtMostEvery500msAndOnlyAfterRealBlocks) {
    isolated([&] {
        setenv("TESSIX_SONAR", "sim", 1);
        tessix_test::TestClock clock;  // the 500 ms pass only when the test says so
        adc(100, 200, 300);
        H_COPROC_vInitialize();
        H_COPROC_vReadAdcInputs();
        EXPECT_EQ(key(FCC("AD05")), 100u << 4);
        adc(101, 201, 301);
        H_COPROC_vReadAdcInputs();
        EXPECT_EQ(key(FCC("AD05")), 100u << 4) << "read again within 500 ms";

        // One millisecond short of the limit the old value must stand; the 101 ms added below make
        // 600 since the first read, so a refresh is due from then on.
        clock.advance(499);
        H_COPROC_vReadAdcInputs();
        EXPECT_EQ(key(FCC("AD05")), 100u << 4) << "read again within 500 ms";
        clock.advance(101);
        auto tx = txBlock({{100, 10}});
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        // Eight bytes don't count as a real block: AD00 keeps 200 from the first read although a
        // refresh is due. The nine-byte receive below brings in 201 with no further wait.
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), 8, RECEIVE_FROM_COPROC), 8);
        EXPECT_EQ(key(FCC("AD00")), 200u << 4) << "refreshed by an 8-byte receive";
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), 9, RECEIVE_FROM_COPROC), 9);
        EXPECT_EQ(key(FCC("AD00")), 201u << 4);
        EXPECT_EQ(key(FCC("AD02")), 301u << 4);
    });
}

TEST_F(Coprocessor, RealDevicesTakeTheProgramAndBlocks) {
    isolated([&] {
        const std::string program = m_root.path() + "/dev/sonar1";
        const std::string data = m_root.path() + "/dev/sonar2";
        std::ofstream(program).close();
        // One FIFO carries both directions. The sent block must be read out before the reply is
        // written, or the driver would receive its own block. Opening it for reading and writing
        // doesn't wait for another end, and O_NONBLOCK makes a missing block fail the read instead
        // of hanging the test.
        ASSERT_EQ(mkfifo(data.c_str(), 0600), 0);
        const int peer = open(data.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(peer, 0);
        H_COPROC_vInitialize();  // no analogue inputs: they stay off
        ASSERT_TRUE(H_COPROC_bCoprocessorReady());
        // The program device is a plain file here, so its size shows how much was uploaded.
        EXPECT_EQ(std::filesystem::file_size(program), COPROC_PROGRAM_SIZE);
        EXPECT_TRUE(opt_noadc);

        auto tx = txBlock({{1000, 20}, {2000, 10}});
        H_COPROC_s32Transfer(tx.data(), COPROC_TX_BLOCK_SIZE, SEND_TO_COPROC);
        std::vector<U8> sent(COPROC_TX_BLOCK_SIZE);
        ASSERT_EQ(read(peer, sent.data(), sent.size()), (ssize_t)sent.size());
        EXPECT_EQ(sent, tx);

        // 3000 bytes cover both receives, 2058 and then 500, with 442 left over.
        const std::vector<U8> reply(3000, 0x5A);
        ASSERT_EQ(write(peer, reply.data(), reply.size()), (ssize_t)reply.size());
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), 2058);
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), 500, RECEIVE_FROM_COPROC), 500);
        EXPECT_EQ(key(FCC("AD05")), 0xFFFFFFFFu) << "analogue keys are never written while off";
        close(peer);
    });
}

// With neither device files nor the simulator selected, a receive gives -1, unlike the 0 of a
// ready coprocessor that hasn't pinged yet.
TEST_F(Coprocessor, APcWithoutDevicesHasNoCoprocessor) {
    isolated([&] {
        H_COPROC_vInitialize();
        EXPECT_FALSE(H_COPROC_bCoprocessorReady());
        EXPECT_EQ(H_COPROC_s32Transfer(m_rx.data(), COPROC_DATA_BLOCK_SIZE, RECEIVE_FROM_COPROC), -1);
    });
}

}  // namespace

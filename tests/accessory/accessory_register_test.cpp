#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accessory/u_accessory.h"
#include "fixtures/test_clock.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"

using tessix_test::TaskRunner;
using tessix_test::TestClock;

namespace register_test {

std::string hexOf(const U8* p, size_t n) {
    std::string s;
    char b[3];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

// --- register values

TEST(AccessoryRegisters, PacksAndUnpacksBigEndian) {
    tessix_test::vInitRuntime();
    U8* b = U_ACCESSORY_pu8GetTxMessageBuffer(4, 0x17);
    EXPECT_EQ(hexOf(b, 7), "17100000000408");
    U_ACCESSORY_vInsertRegister(b, 0, 0xA1B2);
    U_ACCESSORY_vInsertRegister32(b, 1, 0x01020304);
    EXPECT_EQ(hexOf(b, 15), "17100000000408A1B2010203040000");
    H_MEMORY_vFree(b);
    U8 r[16] = {};
    U_ACCESSORY_vInsertRegister(r, 0, 0xA1B2);
    U_ACCESSORY_vInsertRegister32(r, 1, 0x01020304);
    EXPECT_EQ(hexOf(r + 7, 6), "A1B201020304");
    EXPECT_EQ(hexOf(r + 9, 4), "01020304");  // register 1: bytes 9 to 12, highest first
    // An answer holds its values from byte 3.
    U8 a[3 + 8] = {0x11, 0x03, 0x08};
    const float value = 1234.5f;
    U32 bits;
    memcpy(&bits, &value, 4);
    const U8 values[8] = {0xBE, 0xEF, 0x12, 0x34, 0x56, 0x78, (U8)(bits >> 24), (U8)(bits >> 16)};
    memcpy(a + 3, values, 8);
    EXPECT_EQ(U_ACCESSORY_vExtractRegister(a, 0), 0xBEEF);
    EXPECT_EQ(U_ACCESSORY_vExtractRegister32(a, 1), 0x12345678u);
    U8 fa[3 + 4] = {0, 3, 4, (U8)(bits >> 24), (U8)(bits >> 16), (U8)(bits >> 8), (U8)bits};
    EXPECT_EQ(U_ACCESSORY_vExtractRegisterFloat(fa, 0), 1234.5f);
    U8 req[7 + 4] = {};
    volatile float g = 1234.5f;
    U_ACCESSORY_vInsertRegisterFloat(req, 0, &g);
    EXPECT_EQ(hexOf(req + 7, 4), hexOf(fa + 3, 4));
}

TEST(AccessoryRegisters, StuffsWordsInTheAccessorysOrder) {
    const U8 code[] = {1, 2, 3, 4, 5, 6};
    U8 big[7 + 8] = {}, little[7 + 8] = {};
    U_ACCESSORY_vStuffBuffer(big, code, 1, 3, DESTINATION_BIG_ENDIAN);
    U_ACCESSORY_vStuffBuffer(little, code, 1, 3, DESTINATION_LITTLE_ENDIAN);
    EXPECT_EQ(hexOf(big + 7, 8), "0000010203040506");
    EXPECT_EQ(hexOf(little + 7, 8), "0000020104030605");
}

TEST(AccessoryRegisters, LongitudinalCheck) {
    const struct {
        std::vector<U8> bytes;
        U32 lrc;
    } cases[] = {
        {{}, 0},
        {{1, 2, 3}, 0xFFFFFFFAu},
        {{0x11, 0x03, 0x00, 0x6B, 0x00, 0x03}, 0xFFFFFF7Eu},  // the Modbus ASCII example, LRC 0x7E
        {std::vector<U8>(300, 0xFF), 0u - 300u * 255u},
    };
    for (const auto& c : cases) {
        std::vector<U8> b = c.bytes;
        EXPECT_EQ(U_ACCESSORY_u32CalculateLRC(b.data(), (U32)b.size()), c.lrc);
    }
}

// --- mail to the communication task

constexpr MBOX kHost = M_DUMMY;

// The accessory communication task as a test plays it: every request's bytes are kept with the time
// it arrived, and the answer is a normal one unless the script says otherwise.
class FakeAccessoryTask {
public:
    struct Request {
        std::vector<U8> bytes;
        U32 rxCount, private1;
        U64 ms;
    };
    enum Answer { GOOD, EXCEPTION, TIMEOUT };

    FakeAccessoryTask() {
        L_MBOX_DefineSema(M_ACC_COMM, SEMA_MBOX_ACC_COMM);
        L_MBOX_DefineSema(kHost, SEMA_MBOX_DUMMY);
        H_DATABASE_bUpdateValueU32(FCC("TACC"), (U32)M_ACC_COMM, P_NORMAL);
        m_task = std::make_unique<TaskRunner>(tessix_test::kTestTasks[0], [this] { run(); });
    }
    ~FakeAccessoryTask() {
        m_stop = true;
        m_task->Join();
    }
    void script(std::vector<Answer> answers) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script = std::move(answers);
    }
    std::vector<Request> requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    void run() {
        while (!m_stop) {
            auto* msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_ReceiveWaitTicks(M_ACC_COMM, 50);
            if (!msg) continue;
            EXPECT_EQ(msg->header.Cmd, CMD_ID_SEND_2_ACCESSORY);
            EXPECT_EQ(msg->error, ERROR_NO_ERROR);
            EXPECT_EQ(msg->pu8Transmit, msg->pu8Receive);
            Answer answer = GOOD;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back({std::vector<U8>(msg->pu8Transmit, msg->pu8Transmit + msg->u32TxCount),
                                      msg->u32RxCount, msg->private1, L_CLOCK_qwGetTimeInMillis()});
                if (m_next < m_script.size()) answer = m_script[m_next];
                m_next++;
            }
            U8* r = msg->pu8Receive;
            if (answer == EXCEPTION) {
                r[1] |= 0x80;
                r[2] = 4;
            } else if (answer == TIMEOUT) {
                msg->error = ERROR_TIMEOUT;
            }
            L_MBOX_Send(msg->replyMailbox, &msg->header.msghdr, MSG_PRIORITY_NORMAL, 0);
        }
    }

    std::unique_ptr<TaskRunner> m_task;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<Answer> m_script;
    size_t m_next = 0;
    std::vector<Request> m_requests;
};

class AccessoryDownload : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        m_clock = std::make_unique<TestClock>();
        m_acc = std::make_unique<FakeAccessoryTask>();
    }
    void TearDown() override {
        m_acc.reset();
        m_clock.reset();
    }

    // Runs a download to its end as the host task would; its results in order.
    std::vector<E_STATUS> download(const std::vector<U8>& image, DESTINATION_ENDIAN_MODE endian,
                                   U32 firstWord = 0x11223344) {
        std::vector<E_STATUS> results;
        void* control = U_ACCESSORY_pvStartCodeDownload(0x2A, const_cast<U8*>(image.data()),
                                                        (U32)image.size(), kHost, firstWord, 0xC0DE, endian);
        if (!control) return results;
        for (;;) {
            auto* msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_ReceiveWaitTicks(kHost, 20000);
            if (!msg) {
                ADD_FAILURE() << "no answer";
                break;
            }
            EXPECT_EQ(msg->private1, 0xC0DEu);
            results.push_back(U_ACCESSORY_eProcessProgramming(control, msg));
            if (results.back() != DOWNLOAD_RUNNING) break;
        }
        return results;
    }

    static std::vector<U8> image(size_t n) {
        std::vector<U8> v(n);
        for (size_t i = 0; i < n; i++) v[i] = (U8)(i * 3 + 1);
        return v;
    }

    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<FakeAccessoryTask> m_acc;
    FakeAccessoryTask& acc() { return *m_acc; }
};

// The records of a download: start register, sequence register, code bytes.
struct Record {
    U16 start, sequence;
    std::vector<U8> code;
};
Record record(const FakeAccessoryTask::Request& r) {
    const std::vector<U8>& b = r.bytes;
    Record out{(U16)(b[2] << 8 | b[3]), (U16)(b[7] << 8 | b[8]), {}};
    out.code.assign(b.begin() + 9, b.end());
    return out;
}

TEST_F(AccessoryDownload, SendsImagesRecordByRecord) {
    const struct {
        size_t size;
        std::vector<U16> sequences;
        std::vector<size_t> code;  // code bytes in each record after record 0
    } cases[] = {
        {60, {0, 0x8001}, {0}},
        {188, {0, 1, 0x8002}, {64, 64}},
        {316, {0, 1, 2, 3, 0x8004}, {64, 64, 64, 64}},
        {125, {0, 1, 0x8002}, {64, 0}},  // one byte left at the end: it stays behind
    };
    size_t seen = 0;
    for (const auto& c : cases) {
        const std::vector<U8> code = image(c.size);
        const std::vector<E_STATUS> results = download(code, DESTINATION_BIG_ENDIAN);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), DOWNLOAD_SUCCESS) << c.size;
        const std::vector<FakeAccessoryTask::Request> all = acc().requests();
        const std::vector<FakeAccessoryTask::Request> got(all.begin() + (long)seen, all.end());
        seen = all.size();
        ASSERT_EQ(got.size(), c.sequences.size() + 1) << c.size;
        // Switch to program mode: register 5 := 2 at the accessory's address.
        EXPECT_EQ(hexOf(got[0].bytes.data(), got[0].bytes.size()), "2A1000050001020002");
        // Record 0: sequence 0, the first word high half first, 60 code bytes; 2 s after the switch.
        EXPECT_EQ(hexOf(got[1].bytes.data(), 13),
                  "2A1000100021420000"
                  "11223344");
        EXPECT_EQ(std::vector<U8>(got[1].bytes.begin() + 13, got[1].bytes.end()),
                  std::vector<U8>(code.begin(), code.begin() + 60));
        EXPECT_EQ(got[1].ms - got[0].ms, ACCESSORY_PROGRAM_MODE_PAUSE);
        size_t at = 60;
        for (size_t i = 1; i < c.sequences.size(); i++) {
            const Record r = record(got[i + 1]);
            EXPECT_EQ(r.start, 16);
            EXPECT_EQ(r.sequence, c.sequences[i]) << c.size << " record " << i;
            ASSERT_EQ(r.code.size(), c.code[i - 1]) << c.size << " record " << i;
            EXPECT_EQ(r.code,
                      std::vector<U8>(code.begin() + (long)at, code.begin() + (long)(at + r.code.size())));
            EXPECT_EQ(got[i + 1].bytes[6], got[i + 1].bytes.size() - 7);
            EXPECT_EQ(got[i + 1].rxCount, got[i + 1].bytes.size());
            at += r.code.size();
        }
    }
}

TEST_F(AccessoryDownload, LittleEndianAccessoryGetsWordsSwapped) {
    const std::vector<U8> code = image(124);
    ASSERT_EQ(download(code, DESTINATION_LITTLE_ENDIAN).back(), DOWNLOAD_SUCCESS);
    const std::vector<FakeAccessoryTask::Request> got = acc().requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(hexOf(got[1].bytes.data() + 9, 4), "33441122");
    EXPECT_EQ(got[1].bytes[13], code[1]);
    EXPECT_EQ(got[1].bytes[14], code[0]);
    const Record last = record(got[2]);
    EXPECT_EQ(last.sequence, 0x8001);
    ASSERT_EQ(last.code.size(), 64u);
    EXPECT_EQ(last.code[0], code[61]);
    EXPECT_EQ(last.code[1], code[60]);
}

TEST_F(AccessoryDownload, RetriesThreeTimesThenFails) {
    using A = FakeAccessoryTask;
    const struct {
        std::vector<A::Answer> script;
        E_STATUS end;
        size_t requests;
    } cases[] = {
        // Record 0 refused twice, then taken.
        {{A::GOOD, A::EXCEPTION, A::TIMEOUT, A::GOOD, A::GOOD}, DOWNLOAD_SUCCESS, 5},
        // Record 0 refused three times.
        {{A::GOOD, A::EXCEPTION, A::EXCEPTION, A::EXCEPTION}, DOWNLOAD_FAIL, 4},
        // The switch itself.
        {{A::TIMEOUT, A::TIMEOUT, A::TIMEOUT}, DOWNLOAD_FAIL, 3},
        // The last record, and a good answer restores the count.
        {{A::EXCEPTION, A::GOOD, A::GOOD, A::EXCEPTION, A::EXCEPTION, A::GOOD}, DOWNLOAD_SUCCESS, 6},
        {{A::GOOD, A::GOOD, A::EXCEPTION, A::EXCEPTION, A::EXCEPTION}, DOWNLOAD_FAIL, 5},
    };
    size_t seen = 0;
    for (const auto& c : cases) {
        std::vector<A::Answer> script = c.script;
        // Answers already consumed by earlier cases are skipped.
        script.insert(script.begin(), seen, A::GOOD);
        acc().script(script);
        const std::vector<E_STATUS> results = download(image(100), DESTINATION_BIG_ENDIAN);
        ASSERT_FALSE(results.empty());
        EXPECT_EQ(results.back(), c.end);
        const std::vector<A::Request> all = acc().requests();
        ASSERT_EQ(all.size() - seen, c.requests);
        // Every retry repeats its request after the pause.
        for (size_t i = seen + 1; i < all.size(); i++) {
            if (c.script[i - seen - 1] == A::GOOD) continue;
            EXPECT_EQ(all[i].bytes, all[i - 1].bytes);
            EXPECT_EQ(all[i].ms - all[i - 1].ms, ACCESSORY_RETRY_PAUSE);
        }
        seen = all.size();
    }
}

TEST_F(AccessoryDownload, RefusesAnImageShorterThanRecord0) {
    const std::vector<U8> code = image(59);
    EXPECT_EQ(U_ACCESSORY_pvStartCodeDownload(1, const_cast<U8*>(code.data()), 59, kHost, 0, 1,
                                              DESTINATION_BIG_ENDIAN),
              nullptr);
    EXPECT_EQ(U_ACCESSORY_pvStartCodeDownload(1, nullptr, 500, kHost, 0, 1, DESTINATION_BIG_ENDIAN), nullptr);
    TestClock::advance(100);
    EXPECT_TRUE(acc().requests().empty());
}

TEST_F(AccessoryDownload, ReadRequestAndTheTaskThatTakesNoMail) {
    U_ACCESSORY_vSendReceiveMessage(7, 8, M_ACC_COMM, kHost, 0x0102, 3, 0x33);
    auto* msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_ReceiveWaitTicks(kHost, 5000);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->private1, 7u);
    EXPECT_EQ(msg->private2, 8u);
    EXPECT_TRUE(U_ACCESSORY_bTransmitGood(msg));
    const std::vector<FakeAccessoryTask::Request> got = acc().requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(hexOf(got[0].bytes.data(), got[0].bytes.size()), "330301020003");
    EXPECT_EQ(got[0].rxCount, 13u);
    H_MEMORY_vFree(msg->pu8Transmit);
    H_MEMORY_vDumpMail(&msg->header.msghdr);
    // A mailbox that takes nothing sends the request straight back, marked as not sent.
    U8* b = U_ACCESSORY_pu8GetTxMessageBuffer(1, 0x33);
    U_ACCESSORY_vSendTransmitMessage(b, 1, 2, 0, kHost);
    msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_Receive(kHost);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->error, ERROR_NOT_SENT);
    EXPECT_FALSE(U_ACCESSORY_bTransmitGood(msg));
    H_MEMORY_vFree(msg->pu8Transmit);
    H_MEMORY_vDumpMail(&msg->header.msghdr);
}

// Every request of a download, and read requests, as python3-pymodbus's ASCII framer builds them.
TEST_F(AccessoryDownload, RequestsFrameAsPymodbusFramesThem) {
    ASSERT_EQ(download(image(316), DESTINATION_BIG_ENDIAN).back(), DOWNLOAD_SUCCESS);
    U_ACCESSORY_vSendReceiveMessage(0, 0, M_ACC_COMM, kHost, 0x1234, 10, 0x01);
    auto* msg = (MSG_SEND_2_ACCESSORY*)L_MBOX_ReceiveWaitTicks(kHost, 5000);
    ASSERT_NE(msg, nullptr);
    H_MEMORY_vFree(msg->pu8Transmit);
    H_MEMORY_vDumpMail(&msg->header.msghdr);
    tessix_test::TempDir dir;
    std::ofstream out(dir.file("requests.txt"));
    for (const FakeAccessoryTask::Request& r : acc().requests()) {
        std::vector<U8> b = r.bytes;
        const U32 lrc = U_ACCESSORY_u32CalculateLRC(b.data(), (U32)b.size()) & 0xFF;
        const int start = b[2] << 8 | b[3], count = b[4] << 8 | b[5];
        if (b[1] == ACCESSORY_PRESET_MULTIPLE_REGISTERS) {
            std::string values;
            for (int i = 0; i < count; i++) {
                char v[8];
                snprintf(v, sizeof v, "%s%x", i ? "," : "", b[7 + 2 * i] << 8 | b[8 + 2 * i]);
                values += v;
            }
            out << "write " << (int)b[0] << " " << start << " " << values << " " << hexOf(b.data(), b.size())
                << " " << lrc << "\n";
        } else {
            out << "read " << (int)b[0] << " " << start << " " << count << " " << hexOf(b.data(), b.size())
                << " " << lrc << "\n";
        }
        out << "lrc " << hexOf(b.data(), b.size()) << " " << lrc << "\n";
    }
    out.close();
    const std::string py = "/usr/bin/python3 '" + std::string(tessix_test::kSourceDir) +
                           "/tests/accessory/modbus_reference.py' '" + dir.file("requests.txt") + "'";
    EXPECT_EQ(system(py.c_str()), 0);
}

}  // namespace register_test

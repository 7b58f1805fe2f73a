/*
 * Checks the client side of the UART task by playing the task's part. Requests go as messages to
 * the mailbox that the database entry TURT names, and the test reads them back from there in the
 * order they were sent. Transmitted bytes take another path, through a queue per channel, which
 * the test empties while a second task is still sending.
 */
#include "sensors/u_uart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "sensors/t_uart.h"

namespace {

constexpr MBOX kUartMailbox = M_COM1A;

class UartClient : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
    }
    // Until this entry exists the client has no mailbox to send to and its requests return false.
    static void publish() {
        H_DATABASE_bUpdateEverythingU32(FCC("TURT"), kUartMailbox, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT);
    }
    // Returns the message even if its command is not the expected one, and null if none waits. The
    // caller releases it with H_MEMORY_vDumpMail.
    template <typename M>
    static M* next(CMD_ID cmd) {
        auto* m = reinterpret_cast<M*>(L_MBOX_Receive(kUartMailbox));
        EXPECT_NE(m, nullptr);
        if (m) {
            EXPECT_EQ(m->hdr.Cmd, cmd);
        }
        return m;
    }
};

TEST_F(UartClient, RequestsReachTheUartTaskWithTheirFields) {
    EXPECT_FALSE(U_UART_bAllocateChannel(0)) << "without TURT";
    EXPECT_FALSE(U_UART_bChangeBaudRate(1, 4800)) << "without TURT";
    publish();
    EXPECT_FALSE(U_UART_bReleaseChannel(3, TRUE));
    // The refused channel must not have left a message behind, or the reads below would be off by
    // one.
    EXPECT_EQ(L_MBOX_Receive(kUartMailbox), nullptr);

    tessix_test::vRunAsTask(tessix_test::kTestTasks[0], [] {
        EXPECT_TRUE(U_UART_bAllocateChannel(1));
        EXPECT_TRUE(U_UART_bRegisterForChannel(2, '$', SEMA_TIMER_MMC));
        EXPECT_TRUE(U_UART_bReleaseChannel(0, TRUE));
        EXPECT_TRUE(U_UART_bChangeBaudRate(2, 38400));
    });
    if (auto* m = next<MSG_CAPTURE_CHANNEL>(CMD_ID_CAPTURE_CHANNEL)) {
        EXPECT_EQ(m->uart, 1);
        EXPECT_EQ(m->semaphore, 0);
        EXPECT_EQ(m->hdr.msghdr.MsgPriority, 3);
        H_MEMORY_vDumpMail(&m->hdr.msghdr);
    }
    if (auto* m = next<MSG_CAPTURE_CHANNEL>(CMD_ID_CAPTURE_CHANNEL)) {
        EXPECT_EQ(m->uart, 2);
        EXPECT_EQ(m->byteMatchCharacter, '$');
        EXPECT_EQ(m->semaphore, SEMA_TIMER_MMC);
        H_MEMORY_vDumpMail(&m->hdr.msghdr);
    }
    if (auto* m = next<MSG_DISCONNECT>(CMD_ID_DISCONNECT)) {
        EXPECT_EQ(m->channel, 0);
        EXPECT_EQ(m->flag, 1);
        H_MEMORY_vDumpMail(&m->hdr.msghdr);
    }
    if (auto* m = next<MSG_CHANGE_BAUD_RATE>(CMD_ID_CHANGE_BAUD_RATE)) {
        EXPECT_EQ(m->uart, 2);
        EXPECT_EQ(m->baud_rate, 38400u);
        H_MEMORY_vDumpMail(&m->hdr.msghdr);
    }
}

// A sender finding the queue full waits until the UART task makes room; no byte is lost or reordered.
TEST_F(UartClient, TransmitWaitsForRoomInAFullQueue) {
    const QUEUE q = (QUEUE)T_UART_nGetQueue(0, TRUE);
    EXPECT_EQ(q, Q_TRANSMIT_UART0);
    EXPECT_EQ(T_UART_nGetQueue(3, TRUE), -1);
    EXPECT_FALSE(U_UART_bTransmitData(3, reinterpret_cast<const U8*>("x"), 1));
    std::string sent;
    // 300 bytes run through all 256 values, zero included, and then 0 to 43 again.
    for (int i = 0; i < 300; i++) sent += (char)i;
    std::atomic<bool> done{false};
    tessix_test::TaskRunner sender(tessix_test::kTestTasks[1], [&] {
        EXPECT_TRUE(U_UART_bTransmitData(0, reinterpret_cast<const U8*>(sent.data()), (S32)sent.size()));
        done = true;
    });
    std::string got;
    while (got.size() < sent.size()) {
        U8 byte;
        // A timeout ends the loop, and the comparison below then fails on the missing bytes.
        if (L_QUEUE_GetWaitTicks(q, &byte, 5000) != 0) break;
        got += (char)byte;
    }
    // The sender uses sent and done by reference, so it must finish before they are checked.
    sender.Join();
    EXPECT_TRUE(done);
    EXPECT_EQ(got, sent);
    EXPECT_TRUE(U_UART_bTransmitData(0, nullptr, 0));
}

}  // namespace

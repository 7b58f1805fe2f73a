// The UART task between pseudo-terminal ports and its queues: ownership by capture and trigger,
// the start-up discard, transmission and rate requests.

#include "sensors/t_uart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "app/app_main.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_path.h"
#include "platform/dd_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sensors/u_uart.h"

namespace {

using tessix_test::eventually;
using tessix_test::TaskRunner;
using tessix_test::TempDir;

constexpr TASK kUartTask = tessix_test::kTestTasks[0];
constexpr TASK kClientA = tessix_test::kTestTasks[1];
constexpr TASK kClientB = tessix_test::kTestTasks[2];
const char* const kPortPaths[3] = {"/dev/ttyO4", "/dev/ttyO5", "/dev/ttyO3"};

class UartTask : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        MAIN_vBindMailboxes();
        m_start = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
        m_task = std::make_unique<TaskRunner>(kUartTask, [] { T_UART_vMain(); });
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TURT"), nullptr); }));
        for (int i = 0; i < 3; i++) {
            const std::string path = DD_PATH_sDevicePath(kPortPaths[i]);
            ASSERT_TRUE(eventually([&] { return (m_peer[i] = open(path.c_str(), O_RDWR | O_NOCTTY)) >= 0; }))
                << path;
            struct termios t;
            tcgetattr(m_peer[i], &t);
            cfmakeraw(&t);
            tcsetattr(m_peer[i], TCSANOW, &t);
        }
    }
    void TearDown() override {
        // Shut down first: it stops the drivers' reader threads before the task ends.
        sendWait(kClientA, U_MAIL_new<GENERIC_MESSAGE>(CMD_ID_SHUTDOWN));
        L_TASK_Terminate(kUartTask);
        m_task->Abandon();
        for (int fd : m_peer)
            if (fd >= 0) close(fd);
        unsetenv("TESSIX_ROOT");
    }

    template <typename M>
    static M* U_MAIL_new(CMD_ID cmd) {
        auto* m = static_cast<M*>(H_MEMORY_pvCalloc(1, sizeof(M)));
        reinterpret_cast<GENERIC_MESSAGE*>(m)->Cmd = cmd;
        return m;
    }
    // Sends as the given task and returns once the UART task has handled the message (and every
    // semaphore that fired before it); the caller reads the answer and frees the record.
    template <typename M>
    static M* sendWait(TASK from, M* msg) {
        tessix_test::vRunAsTask(
            from, [&] { L_MBOX_SendWait(M_COM1A, reinterpret_cast<MsgHeader*>(msg), 3, SEMA_USER_TEST); });
        return msg;
    }
    static void flush() { H_MEMORY_vFree(sendWait(kClientB, U_MAIL_new<GENERIC_MESSAGE>(CMD_ID_USER_TEST))); }
    static BOOLEAN baud(TASK from, U8 port, U32 rate) {
        auto* m = U_MAIL_new<MSG_CHANGE_BAUD_RATE>(CMD_ID_CHANGE_BAUD_RATE);
        m->uart = port;
        m->baud_rate = rate;
        const BOOLEAN flag = sendWait(from, m)->flag;
        H_MEMORY_vFree(m);
        return flag;
    }
    static BOOLEAN captureAs(TASK from, U8 port, U8 match, SEMA sema, BOOLEAN toldWhileHeld = FALSE) {
        auto* m = U_MAIL_new<MSG_CAPTURE_CHANNEL>(CMD_ID_CAPTURE_CHANNEL);
        m->uart = port;
        m->byteMatchCharacter = match;
        m->semaphore = sema;
        m->bToldWhileHeld = toldWhileHeld;
        const BOOLEAN flag = sendWait(from, m)->flag;
        H_MEMORY_vFree(m);
        return flag;
    }
    static void disconnectAs(TASK from, U8 port, BOOLEAN to4800) {
        auto* m = U_MAIL_new<MSG_DISCONNECT>(CMD_ID_DISCONNECT);
        m->channel = port;
        m->flag = to4800;
        H_MEMORY_vFree(sendWait(from, m));
    }
    void send(int port, const std::string& bytes) {
        ASSERT_EQ(write(m_peer[port], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    static std::string drain(U8 port) {
        std::string got;
        U16 element;
        while (L_QUEUE_Get((QUEUE)T_UART_nGetQueue(port, FALSE), &element) == 0)
            got += (char)(element & 0xFF);
        return got;
    }
    // Feeds lines until the channel is owned, which needs the start-up discard to be over.
    void feedUntilOwned(int port, const std::string& lines) {
        ASSERT_TRUE(eventually(
            [&] {
                send(port, lines);
                flush();
                return T_UART_bChannelIsOwned((U8)port) != 0;
            },
            20000));
    }
    static bool fired(SEMA s) { return L_SEMA_GetWaitingTaskID(s) == -lsSEMA_DONE; }
    // Feeds lines until the start-up discard is over and one reaches the queue, then a last one;
    // returns what the queue received up to that, which leaves it empty.
    std::string waitUntilStarted(int port) {
        const std::string last = "READY\r\n";
        std::string got;
        EXPECT_TRUE(eventually(
            [&] {
                send(port, "L\r\n");
                flush();
                return L_QUEUE_Inquire((QUEUE)T_UART_nGetQueue((U8)port, FALSE)) > 0;
            },
            20000));
        send(port, last);
        EXPECT_TRUE(eventually([&] {
            got += drain((U8)port);
            return got.size() >= last.size() && got.compare(got.size() - last.size(), last.size(), last) == 0;
        }));
        return got;
    }
    speed_t peerSpeed(int port) {
        struct termios t;
        tcgetattr(m_peer[port], &t);
        return cfgetospeed(&t);
    }

    std::unique_ptr<TempDir> m_root;
    std::unique_ptr<TaskRunner> m_task;
    int m_peer[3] = {-1, -1, -1};
    U32 m_start = 0;
};

TEST_F(UartTask, QueuesAndOwnershipAtStart) {
    const QUEUE expected[3][2] = {{Q_RECEIVE_UART0, Q_TRANSMIT_UART0},
                                  {Q_RECEIVE_UART1, Q_TRANSMIT_UART1},
                                  {Q_RECEIVE_UART2, Q_TRANSMIT_UART2}};
    for (U8 port = 0; port < 3; port++) {
        EXPECT_EQ(T_UART_nGetQueue(port, FALSE), expected[port][0]);
        EXPECT_EQ(T_UART_nGetQueue(port, TRUE), expected[port][1]);
        EXPECT_FALSE(T_UART_bChannelIsOwned(port));
    }
    EXPECT_EQ(T_UART_nGetQueue(3, TRUE), -1);
    EXPECT_FALSE(T_UART_bChannelIsOwned(3));
    U32 mbox = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("TURT"), &mbox));
    EXPECT_EQ(mbox, (U32)M_COM1A);
}

// Registrations "=", "$", "!" on one channel: a line starting with "$" gives the channel to the
// "$" task from that byte on; "!" inside a line and lines of no trigger are dropped.
TEST_F(UartTask, TriggerCharacterGivesTheChannelAway) {
    EXPECT_TRUE(captureAs(kClientA, 2, '=', SEMA_OPEN_GPS_CHANNEL));
    EXPECT_TRUE(captureAs(kClientB, 2, '$', SEMA_NMEA_DETECTED));
    EXPECT_TRUE(captureAs(kClientA, 2, '!', SEMA_GPS_DETECTED));
    EXPECT_FALSE(captureAs(kClientA, 3, '$', SEMA_GPS_DETECTED));

    const std::string lines = "x!y\r\n$GPGGA,1\r\n";
    feedUntilOwned(2, lines);
    EXPECT_TRUE(fired(SEMA_NMEA_DETECTED));
    EXPECT_FALSE(fired(SEMA_OPEN_GPS_CHANNEL));
    EXPECT_FALSE(fired(SEMA_GPS_DETECTED));
    // The owner's bytes start with the line that gave it the channel, however they come in.
    std::string got;
    EXPECT_TRUE(eventually([&] {
        got += drain(2);
        return got.size() >= 10;
    }));
    EXPECT_EQ(got.rfind("$GPGGA,1\r\n", 0), 0u) << got;

    // Once owned, a channel with registrations is not taken by a plain capture, not even by its owner.
    EXPECT_FALSE(captureAs(kClientA, 2, 0, 0));
    EXPECT_FALSE(captureAs(kClientB, 2, 0, 0));
    // Now the "$" task's: another task may not change its rate, the owner may.
    EXPECT_FALSE(baud(kClientA, 2, 4800));
    EXPECT_TRUE(baud(kClientB, 2, 9600));
    EXPECT_EQ(peerSpeed(2), (speed_t)B9600);

    send(2, "!AIVDM\r\n");
    flush();
    // It may come in pieces, behind the rest of lines fed more than once while the channel was
    // still free.
    const std::string ais = "!AIVDM\r\n";
    std::string tail;
    EXPECT_TRUE(eventually([&] {
        tail += drain(2);
        return tail.size() >= ais.size() && tail.compare(tail.size() - ais.size(), ais.size(), ais) == 0;
    })) << tail;
    const std::string before = tail.substr(0, tail.size() - std::min(tail.size(), ais.size()));
    std::string fed;
    while (fed.size() < before.size() + 2 * lines.size()) fed += lines;
    EXPECT_NE(fed.find(before), std::string::npos) << "only fed bytes come before it: " << tail;
}

// A registrant that asked to be told hears of its character at a line start while another task
// holds the channel; the holder keeps the channel and the bytes. Not inside a line, not for a plain
// registration, not in a binary transfer.
TEST_F(UartTask, ATriggerWhileHeldIsToldAndTheHolderKeepsTheChannel) {
    EXPECT_TRUE(captureAs(kClientA, 2, '?', SEMA_TEST_CONNECT, TRUE));
    EXPECT_TRUE(captureAs(kClientA, 2, '=', SEMA_OPEN_GPS_CHANNEL));
    EXPECT_TRUE(captureAs(kClientB, 2, '$', SEMA_NMEA_DETECTED));
    feedUntilOwned(2, "$GPGGA,1\r\n");
    ASSERT_EQ(T_UART_taskChannelOwner(2), kClientB);
    waitUntilStarted(2);

    T_UART_vSetBinary(2, TRUE);
    send(2, "?\r\n");
    EXPECT_TRUE(eventually([] { return drain(2) == "?\r\n"; }));
    T_UART_vSetBinary(2, FALSE);
    send(2, "x?y\r\n=\r\n");
    std::string lines;
    EXPECT_TRUE(eventually([&] {
        lines += drain(2);
        return lines == "x?y\r\n=\r\n";
    })) << lines;
    EXPECT_FALSE(fired(SEMA_TEST_CONNECT)) << "inside a line or in a transfer";
    EXPECT_FALSE(fired(SEMA_OPEN_GPS_CHANNEL)) << "a plain registration";

    send(2, "?\r\n");
    EXPECT_TRUE(eventually([] { return fired(SEMA_TEST_CONNECT); }));
    EXPECT_EQ(T_UART_taskChannelOwner(2), kClientB);
    std::string got;
    EXPECT_TRUE(eventually([&] {
        got += drain(2);
        return got == "?\r\n";
    })) << got;
}

TEST_F(UartTask, BytesOfTheFirst800MillisecondsNeverReachAQueue) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    send(1, "\r\nEARLY\r\nLATE");
    flush();
    if (H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - m_start > 500)
        GTEST_SKIP() << "the machine was too slow to write inside the start-up window";
    const std::string got = waitUntilStarted(1);
    EXPECT_EQ(got.find("EARLY"), std::string::npos) << got;
    EXPECT_EQ(got.find("LATE"), std::string::npos) << "a line begun in the period goes with it: " << got;
    EXPECT_EQ(got.rfind("READY"), got.find_first_not_of("L\r\n")) << got;
}

// Lines reach the owner's queue whole, in one piece: the start of a line of text is held until its
// end comes; binary bytes and text too long for a line go on at once.
TEST_F(UartTask, WholeLinesReachTheQueueAndPartialOnesWait) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    waitUntilStarted(1);
    const std::string longText(300, 'T');
    const struct {
        std::string piece;
        std::string queued;  // what the piece lets through, with what was held before it
    } kCases[] = {
        {"$GPRMC,1", ""},
        {",2*00\r\n$GP", "$GPRMC,1,2*00\r\n"},
        {"GGA,3*00\r", "$GPGGA,3*00\r"},
        {"\n\xB5\x62\x01", "\n\xB5\x62\x01"},
        {"$GPVTG", ""},
        {longText, "$GPVTG" + longText},
    };
    for (const auto& c : kCases) {
        send(1, c.piece);
        ASSERT_TRUE(eventually([] {
            return DD_UART_bRxCharAvail(1) || L_QUEUE_Inquire(Q_RECEIVE_UART1) > 0;
        })) << c.piece;
        // The task looks at the port even when the reader did not wake it.
        L_SEMA_Signal(SEMA_RECEIVE_RDY_UART1);
        flush();
        EXPECT_FALSE(DD_UART_bRxCharAvail(1)) << "taken from the driver: " << c.piece;
        EXPECT_EQ(drain(1), c.queued) << "after " << c.piece;
    }
}

// In binary mode (an XMODEM transfer) a lone text byte goes to the owner at once; setting the mode
// lets what was held go too, and text waits for its line end again after it.
TEST_F(UartTask, BinaryModeQueuesTextAtOnce) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    waitUntilStarted(1);
    const struct {
        bool binary;
        std::string piece;
        std::string queued;
    } kCases[] = {
        {false, "$GP", ""},
        {true, "C", "$GPC"},
        {true, "C", "C"},
        {false, "$GP", ""},
    };
    for (const auto& c : kCases) {
        T_UART_vSetBinary(1, c.binary ? TRUE : FALSE);
        send(1, c.piece);
        std::string got;
        EXPECT_TRUE(eventually([&] {
            L_SEMA_Signal(SEMA_RECEIVE_RDY_UART1);
            flush();
            got += drain(1);
            return !DD_UART_bRxCharAvail(1) && got == c.queued;
        })) << c.piece
            << (c.binary ? " binary: " : " text: ") << got;
    }
    T_UART_vSetBinary(1, FALSE);
}

// A lone text byte, as XMODEM's "C", needs no line end and nobody's signal in binary mode: one the
// driver read before the mode was set is taken when it is set, a later one as it comes.
TEST_F(UartTask, BinaryModeTakesALoneByteFromTheDriver) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    waitUntilStarted(1);
    send(1, "C");
    ASSERT_TRUE(eventually([] { return DD_UART_bRxCharAvail(1) != 0; }));
    T_UART_vSetBinary(1, TRUE);
    std::string got;
    EXPECT_TRUE(eventually([&] {
        got += drain(1);
        return got == "C";
    })) << got;
    send(1, "C");
    EXPECT_TRUE(eventually([&] {
        got += drain(1);
        return got == "CC";
    })) << got;
    T_UART_vSetBinary(1, FALSE);
}

// An owner that does not keep up: its full queue holds the input back in the driver and the
// device (the writer waits) instead of dropping it; everything arrives, in order, as the owner
// catches up.
TEST_F(UartTask, AFullQueueHoldsTheInputBackInsteadOfDroppingIt) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    waitUntilStarted(1);
    std::string lines;
    for (int i = 0; lines.size() < 150000; i++) lines += "$GPTXT,01,01,02," + std::to_string(i) + "*00\r\n";
    std::thread writer([&] {
        fcntl(m_peer[1], F_SETFL, 0);  // the writer waits while the device is full
        ASSERT_EQ(write(m_peer[1], lines.data(), lines.size()), (ssize_t)lines.size());
    });
    // The queue fills and stays full while nobody takes from it.
    ASSERT_TRUE(eventually([] { return L_QUEUE_Inquire(Q_RECEIVE_UART1) == 1024; }));
    std::string got;
    EXPECT_TRUE(eventually([&] {
        got += drain(1);
        return got.size() >= lines.size();
    })) << got.size()
        << " of " << lines.size();
    writer.join();
    EXPECT_EQ(got.size(), lines.size());
    EXPECT_TRUE(got == lines) << "nothing lost or reordered";
}

TEST_F(UartTask, TransmitQueueGoesOutOnThePort) {
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    const std::string text = "$PUBX,40,GLL,0,0,0,0*5C\r\n";
    tessix_test::vRunAsTask(kClientA, [&] {
        EXPECT_TRUE(U_UART_bTransmitData(1, reinterpret_cast<const U8*>(text.data()), (S32)text.size()));
    });
    std::string got;
    ASSERT_TRUE(eventually([&] {
        char buf[64];
        fcntl(m_peer[1], F_SETFL, O_NONBLOCK);
        const ssize_t n = read(m_peer[1], buf, sizeof buf);
        if (n > 0) got.append(buf, (size_t)n);
        return got.size() >= text.size();
    }));
    EXPECT_EQ(got, text);
}

// Rates: an unowned channel takes anyone's change; release returns to the initial rate, or to
// 4800 when asked; only the owner can release.
TEST_F(UartTask, RatesFollowOwnershipAndRelease) {
    EXPECT_TRUE(baud(kClientB, 1, 9600));
    EXPECT_EQ(peerSpeed(1), (speed_t)B9600);
    EXPECT_FALSE(baud(kClientA, 5, 9600));

    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    EXPECT_TRUE(T_UART_bChannelIsOwned(1));
    EXPECT_FALSE(captureAs(kClientB, 1, 0, 0));
    disconnectAs(kClientB, 1, TRUE);
    EXPECT_TRUE(T_UART_bChannelIsOwned(1)) << "only the owner releases";

    disconnectAs(kClientA, 1, TRUE);
    EXPECT_FALSE(T_UART_bChannelIsOwned(1));
    EXPECT_EQ(peerSpeed(1), (speed_t)B4800) << "released to 4800, not 38400";

    // A forced capture takes an owned channel.
    EXPECT_TRUE(captureAs(kClientA, 0, 0, 0));
    EXPECT_TRUE(captureAs(kClientB, 0, 0, (SEMA)-1));
    EXPECT_TRUE(baud(kClientB, 0, 19200));
    EXPECT_FALSE(baud(kClientA, 0, 4800));
    disconnectAs(kClientB, 0, FALSE);
    EXPECT_EQ(peerSpeed(0), (speed_t)B4800) << "back to its initial rate";
    EXPECT_TRUE(captureAs(kClientA, 1, 0, 0));
    disconnectAs(kClientA, 1, FALSE);
    EXPECT_EQ(peerSpeed(1), (speed_t)B38400);
}

}  // namespace

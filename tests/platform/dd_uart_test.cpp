#include "platform/dd_uart.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "fixtures/serial_peer.h"
#include "fixtures/test_runtime.h"
#include "platform/h_uart.h"
#include "runtime/l_sema.h"

namespace {

constexpr U8 kPort = 0;
constexpr const char* kPortPath = "/dev/ttyO4";

bool waitFor(const std::function<bool()>& ready, int ms = 5000) {
    for (int i = 0; i < ms && !ready(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

// Everything the peer receives until nothing more comes for a while.
std::string drain(int fd, size_t want, int timeoutMs = 5000) {
    std::string got;
    char buf[256];
    while (got.size() < want) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) break;
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, (size_t)n);
    }
    return got;
}

class SerialPort : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        std::filesystem::create_directories(m_root.path() + "/dev");
    }
    void TearDown() override {
        for (U8 p = 0; p < DD_UART_PORTS; p++) H_UART_vShutdown(p);
        if (m_master >= 0) close(m_master);
        if (m_slave >= 0) close(m_slave);
    }
    // A pseudo-terminal pair whose terminal side is linked where the port is looked for.
    void attachPeer() {
        ASSERT_TRUE(tessix_test::bAttachSerialPeer(m_root.path() + kPortPath, &m_master, &m_slave));
    }
    tessix_test::TempDir m_root;
    int m_master = -1;
    int m_slave = -1;
};

TEST_F(SerialPort, EchoesThroughAPseudoTerminalAtTheSetSpeed) {
    attachPeer();
    EXPECT_EQ(H_UART_u32Setup(kPort, 4800, FALSE), 2083u);
    struct termios t;
    ASSERT_EQ(tcgetattr(m_slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), (speed_t)B4800);
    EXPECT_EQ(cfgetispeed(&t), (speed_t)B4800);
    EXPECT_EQ(t.c_cflag & CSIZE, (tcflag_t)CS8);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);

    // Nothing leaves the port until a mode with transmission is set.
    H_UART_vPutChar(kPort, 'x');
    EXPECT_EQ(drain(m_master, 1, 300).size(), 0u) << "sent while transmission was off";
    H_UART_vSetMode(kPort, UART_FULL_DUPLEX);

    static const char kLine[] = "$GPGGA,1\r\n\xff\x00z";
    const std::string line(kLine, sizeof kLine - 1);
    ASSERT_EQ(write(m_master, line.data(), line.size()), (ssize_t)line.size());
    std::string echoed;
    while (echoed.size() < line.size()) {
        ASSERT_TRUE(waitFor([] { return DD_UART_bRxCharAvail(kPort) != 0; })) << "after " << echoed.size();
        const U8 byte = (U8)H_UART_u16FetchRx(kPort);
        echoed += (char)byte;
        H_UART_vPutChar(kPort, byte);
    }
    EXPECT_EQ(echoed, line);
    EXPECT_EQ(drain(m_master, line.size()), line);
    EXPECT_EQ(H_UART_u16FetchRx(kPort), 255u) << "an empty ring reads 255";
    EXPECT_TRUE(waitFor([] { return DD_UART_bTxComplete(kPort) != 0; }));
}

TEST_F(SerialPort, RatesAndCharacterTimes) {
    attachPeer();
    H_UART_u32Setup(kPort, 9600, FALSE);
    const struct {
        U32 baud;
        U32 characterTime;
        speed_t speedAfter;
    } kCases[] = {
        {4800, 2083, B4800},   {115200, 86, B115200}, {0, 0, B115200},
        {14400, 694, B115200}, {300, 33333, B300},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(H_UART_u32SetBaudRate(kPort, c.baud), c.characterTime) << c.baud;
        struct termios t;
        tcgetattr(m_slave, &t);
        EXPECT_EQ(cfgetospeed(&t), c.speedAfter) << c.baud;
    }
    EXPECT_EQ(H_UART_u32SetBaudRate(kPort, 5), 0u);
}

TEST_F(SerialPort, AFullRingHoldsBytesBackWithoutLosingAny) {
    attachPeer();
    H_UART_u32Setup(kPort, 4800, FALSE);
    std::string sent;
    for (U32 i = 0; i < DD_UART_RING_SIZE * 2 + 700; i++) sent += (char)(i * 7);
    ASSERT_EQ(write(m_master, sent.data(), sent.size()), (ssize_t)sent.size());
    // Let the reader fill the ring and wait on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Single bytes and blocks of several sizes, taken in turn, across the ring's wrap-around.
    const U32 kTakes[] = {1, DD_UART_RING_SIZE + 10, 7, 1, 300};
    std::string got;
    for (size_t turn = 0; got.size() < sent.size(); turn++) {
        ASSERT_TRUE(waitFor([] { return DD_UART_bRxCharAvail(kPort) != 0; })) << "after " << got.size();
        const U32 take = kTakes[turn % (sizeof kTakes / sizeof kTakes[0])];
        if (take == 1) {
            got += (char)DD_UART_u8Getch(kPort);
            continue;
        }
        U8 block[DD_UART_RING_SIZE + 10];
        const U32 n = DD_UART_u32Receive(kPort, block, take);
        EXPECT_LT(n, DD_UART_RING_SIZE) << "a full ring holds one byte less than its size";
        got.append((const char*)block, n);
    }
    EXPECT_EQ(got, sent);
}

// The reader wakes the port's task for bytes that end a line or are not text; the start of a line
// of text waits in the ring for its end.
TEST_F(SerialPort, ALineEndOrABinaryByteWakesTheTaskAPartialLineDoesNot) {
    attachPeer();
    H_UART_u32Setup(kPort, 38400, FALSE);
    const SEMA ready = SEMA_RECEIVE_RDY_UART0;
    auto fired = [ready] { return L_SEMA_GetWaitingTaskID(ready) == -lsSEMA_DONE; };
    // Written and taken from the ring; once a later piece is taken, the reader has decided on
    // every earlier one.
    auto pass = [this](const std::string& bytes) {
        ASSERT_EQ(write(m_master, bytes.data(), bytes.size()), (ssize_t)bytes.size());
        std::string got;
        ASSERT_TRUE(waitFor([&] {
            U8 buf[64];
            got.append((const char*)buf, DD_UART_u32Receive(kPort, buf, sizeof buf));
            return got.size() >= bytes.size();
        }));
        EXPECT_EQ(got, bytes);
    };
    const struct {
        const char* wakes;  // the piece after the quiet ones
        size_t size;
    } kCases[] = {{"*5C\r\n", 5}, {"\n", 1}, {"\xB5\x62\x01", 3}, {"\x00", 1}};
    for (const auto& c : kCases) {
        L_SEMA_SetPending(ready);
        pass("$GPGGA,1");
        pass("23,4");
        EXPECT_FALSE(fired()) << "a partial line woke the task, before " << c.wakes;
        pass(std::string(c.wakes, c.size));
        EXPECT_TRUE(waitFor(fired)) << c.wakes;
    }
    // Text without a line end wakes the task once it fills half the ring.
    L_SEMA_SetPending(ready);
    const std::string text(DD_UART_RING_SIZE / 2 + 10, 'A');
    ASSERT_EQ(write(m_master, text.data(), text.size()), (ssize_t)text.size());
    EXPECT_TRUE(waitFor(fired));
}

// A peer that never reads: the sender goes on, the device and the port's transmit queue keep what
// they can, the rest is dropped and counted, logged once; when the peer reads at last it gets what
// was kept, in order (each line carries its number twice, so that a line cut by a drop is told from
// a whole one), and later output goes out whole.
TEST_F(SerialPort, APeerThatNeverReadsNeitherStallsNorReordersTheOutput) {
    attachPeer();
    H_UART_u32Setup(kPort, 38400, FALSE);
    H_UART_vSetMode(kPort, UART_FULL_DUPLEX);
    std::string sent;
    char line[32];
    for (int i = 0; sent.size() < 400000; i++) {
        snprintf(line, sizeof line, "$PTEST,%06d,%06d\r\n", i, i);
        sent += line;
    }
    ::testing::internal::CaptureStdout();
    std::atomic<bool> done{false};
    std::thread sender([&] {
        for (size_t i = 0; i < sent.size(); i += 256)
            H_UART_vPutBytes(kPort, (const U8*)sent.data() + i, (U32)std::min<size_t>(256, sent.size() - i));
        H_UART_vPutChar(kPort, '#');
        done = true;
    });
    const bool finished = waitFor([&] { return done.load(); }, 20000);
    if (!finished) {
        // Frees the stuck sender: the device fails once its peer is gone.
        close(m_master);
        m_master = -1;
    }
    sender.join();
    const std::string log = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(finished) << "sending stalled";
    sent += '#';
    const U32 dropped = DD_UART_u32FetchTxDropped(kPort);
    EXPECT_GT(dropped, DD_UART_TX_QUEUE_SIZE);
    ASSERT_LT(dropped, sent.size() - DD_UART_TX_QUEUE_SIZE);
    size_t logged = 0;
    for (size_t at = 0; (at = log.find("does not take its output", at)) != std::string::npos; at++) logged++;
    EXPECT_EQ(logged, 1u) << log;

    const size_t kept = sent.size() - dropped;
    const std::string got = drain(m_master, kept);
    EXPECT_EQ(got.size(), kept);
    int last = -1, whole = 0;
    for (size_t at = 0, end; (end = got.find("\r\n", at)) != std::string::npos; at = end + 2) {
        int a, b;
        char tail;
        if (sscanf(got.substr(at, end - at).c_str(), "$PTEST,%6d,%6d%c", &a, &b, &tail) != 2 || a != b)
            continue;
        EXPECT_GT(a, last) << "out of order after line " << last;
        last = a;
        whole++;
    }
    EXPECT_EQ(got.compare(0, 22, sent, 0, 22), 0) << "the first line went out";
    EXPECT_GE(kept, DD_UART_TX_QUEUE_SIZE) << "the transmit queue kept what it holds";
    EXPECT_GT(whole, 100);
    EXPECT_TRUE(waitFor([] { return DD_UART_u32FetchTxCount(kPort) == 0; }));
    const std::string later = "$PTEST,LATER*00\r\n";
    H_UART_vPutBytes(kPort, (const U8*)later.data(), (U32)later.size());
    EXPECT_EQ(drain(m_master, later.size()), later);
    EXPECT_EQ(DD_UART_u32FetchTxDropped(kPort), dropped);
}

TEST_F(SerialPort, AnAbsentPortBecomesALinkedPseudoTerminalUntilShutDown) {
    const std::string link = m_root.path() + "/dev/ttyO3";
    H_UART_u32Setup(2, 4800, FALSE);
    H_UART_vSetMode(2, UART_FULL_DUPLEX);
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    const int peer = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(peer, 0);
    ASSERT_EQ(write(peer, "GPS", 3), 3);
    std::string got;
    while (got.size() < 3) {
        ASSERT_TRUE(waitFor([] { return DD_UART_bRxCharAvail(2) != 0; }));
        got += (char)DD_UART_u8Getch(2);
    }
    EXPECT_EQ(got, "GPS");
    H_UART_vPutChar(2, 'A');
    EXPECT_EQ(drain(peer, 1), "A");
    close(peer);

    // Nobody attached: sending never blocks.
    for (int i = 0; i < 20000; i++) H_UART_vPutChar(2, 'B');

    H_UART_vShutdown(2);
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_FALSE(DD_UART_bRxCharAvail(2));
    // Opened again at once, with a reader of its own.
    H_UART_u32Setup(2, 4800, FALSE);
    const int again = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(again, 0);
    ASSERT_EQ(write(again, "Z", 1), 1);
    EXPECT_TRUE(waitFor([] { return DD_UART_bRxCharAvail(2) != 0; }));
    EXPECT_EQ(DD_UART_u8Getch(2), 'Z');
    close(again);
}

// What an interrupted run leaves at a port path, and what the next start does with it: a link
// whose terminal is gone, or whose terminal is newer than the link (the number went to another
// terminal), is replaced by a stand-in of its own and logged; a link to a live terminal made
// before it is a peer's and used as it is.
TEST_F(SerialPort, ALinkLeftByAnEarlierRunIsReplacedAndLogged) {
    enum class Left { TerminalGone, TerminalNewerThanLink, LivePeer };
    const struct {
        Left left;
        bool replaced;
        const char* why;
    } kCases[] = {
        {Left::TerminalGone, true, "which is gone"},
        {Left::TerminalNewerThanLink, true, "a terminal newer than the link"},
        {Left::LivePeer, false, nullptr},
    };
    const std::string link = m_root.path() + kPortPath;
    for (const auto& c : kCases) {
        int master = -1, slave = -1;
        char name[128];
        ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
        ASSERT_EQ(symlink(name, link.c_str()), 0);
        if (c.left == Left::TerminalGone) {
            close(master);
            close(slave);
            master = slave = -1;
        } else if (c.left == Left::TerminalNewerThanLink) {
            // As if the link had been made an hour before this terminal.
            struct stat st;
            ASSERT_EQ(stat(name, &st), 0);
            const struct timespec times[2] = {{st.st_ctim.tv_sec - 3600, 0}, {st.st_ctim.tv_sec - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
        }
        ::testing::internal::CaptureStdout();
        H_UART_u32Setup(kPort, 4800, FALSE);
        const std::string log = ::testing::internal::GetCapturedStdout();
        const std::string target = std::filesystem::read_symlink(link).string();
        if (c.replaced) {
            EXPECT_NE(log.find(std::string("pointed at ") + name + ", " + c.why), std::string::npos) << log;
            EXPECT_NE(log.find("is pseudo-terminal " + target), std::string::npos) << log;
        } else {
            EXPECT_EQ(target, name);
            EXPECT_EQ(log.find("earlier run"), std::string::npos) << log;
        }
        // The port hears whoever writes to the far side of the link's terminal.
        const int peer = c.replaced ? open(link.c_str(), O_RDWR | O_NOCTTY) : master;
        ASSERT_GE(peer, 0);
        ASSERT_EQ(write(peer, "$", 1), 1);
        EXPECT_TRUE(waitFor([] { return DD_UART_bRxCharAvail(kPort) != 0; }));
        EXPECT_EQ(DD_UART_u8Getch(kPort), '$');
        if (peer != master) close(peer);
        H_UART_vShutdown(kPort);
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        unlink(link.c_str());
    }
}

TEST_F(SerialPort, PortsAboveTwoAndClosedPortsGiveNeutralResults) {
    DD_UART_vInit(3);
    EXPECT_EQ(DD_UART_u8Getch(3), 255);
    EXPECT_FALSE(DD_UART_bRxCharAvail(3));
    EXPECT_EQ(DD_UART_u32FetchTxCount(3), 0u);
    EXPECT_TRUE(DD_UART_bTxComplete(1));
    DD_UART_vSendByte(1, 'x');
    DD_UART_vChangeBaudRate(1, 4800);
    EXPECT_FALSE(DD_UART_bRxCharAvail(1));
    EXPECT_FALSE(std::filesystem::exists(m_root.path() + "/dev/ttyO5"));
}

}  // namespace

#pragma once
// Two serial ports of the unit (GPS and external) as pseudo-terminals under a temporary root, with
// the serial side of the UART task pumping them, for tests of the tasks that read those ports.

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/nmea_frames.h"
#include "fixtures/serial_peer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sensors/t_uart.h"

namespace tessix_test {

class SerialPortsTest : public ::testing::Test {
protected:
    // Port 1 is "/dev/ttyO5", port 2 "/dev/ttyO3".
    void SetUpPorts() {
        m_root = std::make_unique<TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        std::filesystem::create_directories(m_root->path() + "/dev");
        vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        attach(1, "/dev/ttyO5");
        attach(2, "/dev/ttyO3");
        L_QUEUE_DefineSema(Q_RECEIVE_UART1, SEMA_QUEUE_RX1, QNE);
        L_QUEUE_DefineSema(Q_RECEIVE_UART2, SEMA_QUEUE_RX2, QNE);
        // The serial side of the UART task: driver bytes into the receive queues, transmit
        // queues out to the driver. A byte that finds its receive queue full waits in the driver
        // (nothing is lost), and the transmit side keeps moving meanwhile, so that a task waiting
        // for its transmit queue to drain is never stuck behind its own receive queue.
        m_pump = std::make_unique<TaskRunner>(kTestTasks[0], [this] {
            int pending[3] = {-1, -1, -1};
            while (!m_stop) {
                for (U8 port = 1; port <= 2; port++) {
                    const QUEUE q = (QUEUE)T_UART_nGetQueue(port, FALSE);
                    for (;;) {
                        if (pending[port] < 0) {
                            if (!DD_UART_bRxCharAvail(port)) break;
                            pending[port] = (U8)H_UART_u16FetchRx(port);
                        }
                        const U16 element = (U16)pending[port];
                        if (L_QUEUE_Put(q, &element) != 0) break;
                        pending[port] = -1;
                    }
                    T_UART_vHandleTransmit(port);
                }
                m_pumpRounds++;
                L_CLOCK_Sleep(1);
            }
        });
    }
    void TearDown() override {
        m_stop = true;
        if (m_pump) m_pump->Join();
        for (U8 p = 1; p <= 2; p++) H_UART_vShutdown(p);
        for (int fd : m_master)
            if (fd >= 0) close(fd);
        for (int fd : m_slave)
            if (fd >= 0) close(fd);
    }

    void attach(U8 port, const char* path) {
        ASSERT_TRUE(bAttachSerialPeer(m_root->path() + path, &m_master[port], &m_slave[port]));
        H_UART_u32Setup(port, 38400, FALSE);
        H_UART_vSetMode(port, UART_FULL_DUPLEX);
    }

    // The port's bytes are read in order: a frame's effect shows that those before it were handled.
    void send(U8 port, const std::string& bytes) {
        ASSERT_EQ(write(m_master[port], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
    // What the peer of the port has received until want bytes are there or nothing more comes.
    std::string received(U8 port, size_t want, int timeoutMs = 5000) {
        std::string got;
        char buf[256];
        while (got.size() < want) {
            struct pollfd p = {m_master[port], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) break;
            const ssize_t n = read(m_master[port], buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, (size_t)n);
        }
        return got;
    }

    // Takes what the port has sent so far, once nothing more is queued for it: for a test that
    // knows nothing else is sent now and compares what comes next.
    std::string drainOutput(U8 port) {
        const QUEUE tx = (QUEUE)T_UART_nGetQueue(port, TRUE);
        EXPECT_TRUE(eventually([tx] { return L_QUEUE_Inquire(tx) == 0; }));
        // The pump's round under way may still hold some; the next ends with them written.
        const U32 round = m_pumpRounds;
        EXPECT_TRUE(eventually([this, round] { return m_pumpRounds - round >= 2; }));
        return received(port, SIZE_MAX, 0);
    }

    std::unique_ptr<TempDir> m_root;
    std::atomic<U32> m_pumpRounds{0};
    int m_master[3] = {-1, -1, -1};
    int m_slave[3] = {-1, -1, -1};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<TaskRunner> m_pump;
};

}  // namespace tessix_test

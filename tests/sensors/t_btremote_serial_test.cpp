// A scripted remote dongle on the external serial port (a pseudo-terminal), read by the NMEA
// task, whose frames drive the remote task: hello, status, keys, battery and loss of link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "platform/dd_uart.h"
#include "platform/h_uart.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_btremote.h"
#include "sensors/t_nmea.h"
#include "sensors/t_uart.h"

namespace {

using tessix_test::eventually;

std::string frame(const std::string& body) {
    unsigned c = 0;
    for (char ch : body) c ^= (unsigned char)ch;
    char hex[4];
    snprintf(hex, sizeof hex, "%02X", c);
    return "$" + body + "*" + hex + "\r\n";
}

class RemoteDongle : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = std::make_unique<tessix_test::TempDir>();
        setenv("TESSIX_ROOT", m_root->path().c_str(), 1);
        setenv("TESSIX_CWD", m_root->path().c_str(), 1);
        std::filesystem::create_directories(m_root->path() + "/dev");
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        attach(1, "/dev/ttyO5");
        attach(2, "/dev/ttyO3");
        L_QUEUE_DefineSema(Q_RECEIVE_UART1, SEMA_QUEUE_RX1, QNE);
        L_QUEUE_DefineSema(Q_RECEIVE_UART2, SEMA_QUEUE_RX2, QNE);
        // The serial side of the UART task.
        m_pump = std::make_unique<tessix_test::TaskRunner>(tessix_test::kTestTasks[0], [this] {
            while (!m_stop) {
                for (U8 port = 1; port <= 2; port++) {
                    while (DD_UART_bRxCharAvail(port)) {
                        const U16 element = (U8)H_UART_u16FetchRx(port);
                        while (L_QUEUE_Put((QUEUE)T_UART_nGetQueue(port, FALSE), &element) != 0 && !m_stop)
                            L_CLOCK_Sleep(1);
                    }
                    T_UART_vHandleTransmit(port);
                }
                L_CLOCK_Sleep(1);
            }
        });
        L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
        L_MBOX_DefineSema(M_BT_REMOTE, SEMA_MBOX_BTREMOTE);
        ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
        ASSERT_EQ(L_TASK_Start(BTREMOTETASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] {
            return H_DATABASE_bFetchU32(FCC("TNME"), nullptr) != 0 &&
                   H_DATABASE_bFetchU32(FCC("TBTR"), nullptr) != 0;
        }));
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_RUN_SYSTEM;
        L_MBOX_Send(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync(M_NMEA);
        received(1, 32);  // the receivers are told to speak NMEA
        received(2, 32);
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
        char name[128];
        ASSERT_EQ(openpty(&m_master[port], &m_slave[port], name, nullptr, nullptr), 0);
        struct termios t;
        tcgetattr(m_master[port], &t);
        cfmakeraw(&t);
        tcsetattr(m_master[port], TCSANOW, &t);
        ASSERT_EQ(symlink(name, (m_root->path() + path).c_str()), 0);
        H_UART_u32Setup(port, 38400, FALSE);
        H_UART_vSetMode(port, UART_FULL_DUPLEX);
    }

    static void sync(MBOX mbox) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(mbox, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    // The port's bytes are read in order: a frame's effect shows that those before it were handled.
    void send(U8 port, const std::string& bytes) {
        ASSERT_EQ(write(m_master[port], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    }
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
    // Reads the port until `text` has come; what came, from the first byte read.
    std::string receivedUntil(U8 port, const std::string& text) {
        std::string got;
        while (got.find(text) == std::string::npos) {
            const std::string more = received(port, 1);
            if (more.empty()) break;
            got += more;
        }
        return got;
    }
    static U32 fetch(const char (&k)[5]) {
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }

    std::unique_ptr<tessix_test::TempDir> m_root;
    int m_master[3] = {-1, -1, -1};
    int m_slave[3] = {-1, -1, -1};
    std::atomic<bool> m_stop{false};
    std::unique_ptr<tessix_test::TaskRunner> m_pump;
};

TEST_F(RemoteDongle, ScriptedSessionOnTheExternalPort) {
    send(2, frame("PZRK100,3E,01"));  // a key before the dongle's hello
    const std::string hello = frame("PZRK102");
    send(2, hello);
    // The checksum reply comes first; the unit's own request to the dongle follows.
    const std::string afterHello = receivedUntil(2, "$PZRK127");
    EXPECT_EQ(afterHello.rfind(frame("PZRK125," + hello.substr(hello.size() - 4, 2)), 0), 0u) << afterHello;
    EXPECT_NE(afterHello.find("$PZRK127"), std::string::npos) << afterHello;
    ASSERT_TRUE(eventually([] { return fetch("IBTD") == 1; }));
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_IDLE);
    EXPECT_EQ(fetch("IBTR"), 0u) << "the key before the hello was not taken";

    const std::string status = frame("PZRK101,01,05");
    send(2, status);
    const std::string reply = frame("PZRK125," + status.substr(status.size() - 4, 2));
    EXPECT_NE(receivedUntil(2, reply).find(reply), std::string::npos);
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_eOpMode() == BT_OP_MODE_NORMAL; }));

    send(2, frame("PZRK100,3E,01") + frame("PZRK100,3E,00"));  // the data-box key
    ASSERT_TRUE(eventually([] { return fetch("IBTR") == 1 && T_BTREMOTE_bDataBarDisplayOn(); }));

    send(2, frame("PZRK103,19"));
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_u32BatteryStatus() == 25; }));

    T_BTREMOTE_vAgeLastMessageForTest(60);
    L_SEMA_Signal(SEMA_TIMER_BT_HB);
    ASSERT_TRUE(eventually([] { return fetch("IBTR") == 0 && fetch("IBTD") == 0; }));
    send(2, frame("PZRK103,20"));
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_u32BatteryStatus() == 0x20; }));
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_IDLE);
    EXPECT_EQ(fetch("IBTD"), 1u) << "the dongle is back";
    EXPECT_EQ(fetch("IBTR"), 0u);
}

}  // namespace

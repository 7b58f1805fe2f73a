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
#include "serial_ports_fixture.h"

namespace {

using tessix_test::eventually;

// A finished frame ends in two checksum digits and two more characters; the tests rely on this
// when they cut the digits out at size() - 4.
std::string frame(const std::string& body) {
    return tessix_test::withChecksum(body);
}

class RemoteDongle : public tessix_test::SerialPortsTest {
protected:
    void SetUp() override {
        SetUpPorts();
        // Both mailboxes get their semaphores before either task starts, so a task finds its
        // mailbox ready at its first wait.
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
        // Port 2 is emptied here so that the next read begins with the answer to the hello, which
        // the test compares from its first byte.
        received(2, 32);
    }
    static void sync(MBOX mbox) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(mbox, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        // The wait is over once the task has signalled SEMA_USER_TEST, so the message is freed
        // here. The run command in SetUp() is sent without waiting and is left to its receiver.
        H_MEMORY_vFree(m);
    }
    // Reads the port until `text` has come; what came, from the first byte read.
    std::string receivedUntil(U8 port, const std::string& text) {
        std::string got;
        while (got.find(text) == std::string::npos) {
            const std::string more = received(port, 1);
            // A read that brings nothing ends the loop, so a missing text gives a partial string
            // instead of a hang. Callers have to check for the text themselves.
            if (more.empty()) break;
            got += more;
        }
        return got;
    }
    static U32 fetch(const char (&k)[5]) {
        // This value remains if the fetch writes nothing, so an absent key matches neither the 0
        // nor the 1 the tests look for.
        U32 v = 0xDEAD;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
};

TEST_F(RemoteDongle, ScriptedSessionOnTheExternalPort) {
    send(2, frame("PZRK100,3E,01"));  // a key before the dongle's hello
    const std::string hello = frame("PZRK102");
    send(2, hello);
    // The checksum reply comes first; the unit's own request to the dongle follows.
    const std::string afterHello = receivedUntil(2, "$PZRK127");
    // rfind with position 0 tests the beginning only: the checksum reply must be the very first
    // thing on the port, quoting the two checksum digits of the hello.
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

    // Press (01) and release (00) go out in one write, so the reader has to split two frames that
    // arrive together.
    send(2, frame("PZRK100,3E,01") + frame("PZRK100,3E,00"));  // the data-box key
    ASSERT_TRUE(eventually([] { return fetch("IBTR") == 1 && T_BTREMOTE_bDataBarDisplayOn(); }));

    // The battery field is hexadecimal: 19 is 1 * 16 + 9 = 25.
    send(2, frame("PZRK103,19"));
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_u32BatteryStatus() == 25; }));

    // Ageing the last message and signalling the timer's semaphore by hand stands for a minute of
    // silence without waiting for it.
    T_BTREMOTE_vAgeLastMessageForTest(60);
    L_SEMA_Signal(SEMA_TIMER_BT_HB);
    ASSERT_TRUE(eventually([] { return fetch("IBTR") == 0 && fetch("IBTD") == 0; }));
    // 0x20 differs from the 25 stored before, so the wait below cannot be met by the old value.
    send(2, frame("PZRK103,20"));
    ASSERT_TRUE(eventually([] { return T_BTREMOTE_u32BatteryStatus() == 0x20; }));
    EXPECT_EQ(T_BTREMOTE_eOpMode(), BT_OP_MODE_IDLE);
    EXPECT_EQ(fetch("IBTD"), 1u) << "the dongle is back";
    EXPECT_EQ(fetch("IBTR"), 0u);
}

}  // namespace

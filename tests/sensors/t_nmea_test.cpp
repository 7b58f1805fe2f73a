// The NMEA task running in the test process, its serial ports pseudo-terminals whose other ends
// the test writes and reads.
#include "sensors/t_nmea.h"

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
#include "nav/standin_nmea.h"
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
#include "sensors/t_uart.h"
#include "serial_ports_fixture.h"

namespace {

using tessix_test::eventually;
using tessix_test::withChecksum;

class NmeaTask : public tessix_test::SerialPortsTest {
protected:
    void SetUp() override {
        SetUpPorts();
        L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
        ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
        ASSERT_TRUE(eventually([] { return H_DATABASE_bFetchU32(FCC("TNME"), nullptr) != 0; }));
        sync();
    }
    // Returns once the task has handled everything mailed to it so far.
    static void sync() {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_USER_TEST;
        L_MBOX_SendWait(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
    }
    static void command(CMD_ID cmd) {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = cmd;
        L_MBOX_Send(M_NMEA, &m->msghdr, MSG_PRIORITY_NORMAL, 0);
        sync();
    }
    static void runSystem(U32 state) {
        H_DATABASE_bUpdateValueU32(FCC("CCST"), state, P_NORMAL);
        command(CMD_ID_RUN_SYSTEM);
    }

    static float flt(const char (&k)[5]) {
        float v = -9999;
        H_DATABASE_bFetchFloat(FCC(k), &v);
        return v;
    }
    static S32 s32(const char (&k)[5]) {
        S32 v = -12345678;
        H_DATABASE_bFetchS32(FCC(k), &v);
        return v;
    }
    static U32 u32(const char (&k)[5]) {
        U32 v = 0xDEADBEEF;
        H_DATABASE_bFetchU32(FCC(k), &v);
        return v;
    }
};

TEST_F(NmeaTask, SeedsItsSettingsAndDropsInputUntilTheSystemRuns) {
    EXPECT_EQ(u32("SGPP"), 14u);
    EXPECT_EQ(u32("GPSC"), 6u);
    EXPECT_EQ(s32("STCL"), 300);
    EXPECT_EQ(u32("GPSI"), 0u);
    send(1, withChecksum("GPHDT,10.0,T"));
    ASSERT_TRUE(eventually([] { return !DD_UART_bRxCharAvail(1) && L_QUEUE_Inquire(Q_RECEIVE_UART1) == 0; }));
    sync();
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IHDT"), nullptr));

    runSystem(STATE_NORMAL_RUN);
    // Both receivers are told to speak NMEA.
    for (U8 port : {1, 2}) {
        // The supervision timer may already have sent more behind it.
        const std::string out = received(port, 32);
        ASSERT_GE(out.size(), 32u) << (int)port;
        EXPECT_EQ((U8)out[0], 0xA0);
        EXPECT_EQ((U8)out[4], 0x81);
    }
}

// Recorded logs of an internal u-blox receiver and of a compass with an AIS receiver on the
// external port, through the serial ports.
TEST_F(NmeaTask, RecordedStreamsThroughTheSerialPorts) {
    runSystem(STATE_NORMAL_RUN);
    received(1, 32);
    received(2, 32);
    const std::string dir = std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/nmea/";
    send(1, tessix_test::readFile(dir + "ublox.log"));
    send(2, tessix_test::readFile(dir + "compass_ais.log"));
    ASSERT_TRUE(eventually([] { return T_NAV_bAISMenusRegistered() != 0; }));
    ASSERT_TRUE(eventually([] { return flt("IEPE") == 2.5f && u32("ISB2") != 0xDEADBEEF; }));
    sync();
    EXPECT_EQ(s32("IPTH"), 5);
    EXPECT_EQ(s32("IROL"), -3);
    EXPECT_NEAR(flt("IHDM"), 20.0f, 1e-4);
    EXPECT_EQ(T_NMEA_u32GetGPSType(TRUE), (U32)GPS_TYPE_COMPASS);
    EXPECT_EQ(T_NMEA_u32GetGPSType(FALSE), (U32)GPS_TYPE_UBLOX);
    EXPECT_EQ(T_NMEA_u32GetInternalIPFI(), 1u);
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS) << "the compass port does not claim the source";
    EXPECT_EQ(received(2, 15), withChecksum("PZRK153,5")) << "the compass is asked for its heading rate";
}

// A stray "=" on the external bus no longer hands the internal receiver over; in the PC-connect
// state it does, until a line holding only "=".
TEST_F(NmeaTask, PassThroughToTheInternalReceiverOnlyInServiceStates) {
    runSystem(STATE_NORMAL_RUN);
    received(1, 32);
    received(2, 32);
    auto openChannel = [this] {
        const U16 equals = '=';
        L_QUEUE_Put(Q_RECEIVE_UART2, &equals);
        L_SEMA_Signal(SEMA_OPEN_GPS_CHANNEL);
        sync();
    };
    openChannel();
    send(2, withChecksum("GPHDT,77.0,T"));
    ASSERT_TRUE(eventually([] { return flt("IHDT") == 77.0f; })) << "the external port is parsed";

    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_PC_CONNECT, P_NORMAL);
    sync();
    openChannel();
    const std::string config = withChecksum("PUBX,41,1,0007,0003,38400,0");
    send(2, config);
    EXPECT_EQ(received(1, config.size()), config) << "external bytes reach the internal receiver unchanged";
    const std::string answer = withChecksum("GPTXT,01,01,02,ANTSTATUS=OK");
    send(1, answer);
    EXPECT_EQ(received(2, answer.size()), answer) << "and its answers come back";
    const std::string hdt = withChecksum("GPHDT,78.0,T");
    send(2, hdt);
    EXPECT_EQ(received(1, hdt.size()), hdt);
    EXPECT_EQ(flt("IHDT"), 77.0f) << "passed-through bytes are not parsed";

    send(2, "=\r\n");
    send(2, withChecksum("GPHDT,79.0,T"));
    ASSERT_TRUE(eventually([] { return flt("IHDT") == 79.0f; })) << "a line of \"=\" ends the pass-through";
}

TEST_F(NmeaTask, ReceiverOverrideLiftsTheChosenPort) {
    runSystem(STATE_NORMAL_RUN);
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), ID_INTERNAL_GPS, P_NORMAL);
    sync();
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS);
    DB_ATTRIBUTES attrs{};
    U32 source = 0;
    H_DATABASE_bFetchU32(FCC("CGPS"), &source, nullptr, &attrs);
    EXPECT_EQ(attrs.u32TimeOut, 4u);
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_INTERNAL_GPS)->GPSWritePriority, (U32)P_SELECTED_GPS_OVERRIDE);
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), ID_AUTO_SELECT, P_NORMAL);
    sync();
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_INTERNAL_GPS)->GPSWritePriority, (U32)P_INTERNAL_GPS);
    EXPECT_EQ(T_NMEA_pGetPortInfo(PORT_INDEX_EXTERNAL_GPS)->GPSWritePriority, (U32)P_EXTERNAL_GPS);
}

}  // namespace

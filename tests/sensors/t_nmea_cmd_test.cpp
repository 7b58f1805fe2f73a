// The NMEA task's commands, the compass requests and menus, and the supervision timer's rows,
// each run as the task runs them.
#include "nav/t_nav.h"
#include "nmea_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "sensors/t_btremote_msg.h"
#include "sensors/t_nmea_out.h"

namespace {

using tessix_test::NmeaDirect;

// Expected sentences are given as their bare body; framing and checksum are added here, so the
// cases stay readable.
std::string nmea(const std::string& body) {
    return tessix_test::withChecksum(body);
}

using NmeaCommands = NmeaDirect;

// Every case runs one call on the NMEA task's side and compares the exact bytes sent on port 2. An
// empty string means that a refused value must not put out a single byte.
TEST_F(NmeaCommands, CompassCommandsSendOnlyValidValues) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string sent;
    };
    // Heading rates run from 1 to 10, and just the low byte counts: 0x10A becomes 10 and is
    // accepted, while 0 and 11 are refused. Tests go up to 5, and 19200 is not a baud rate the
    // compass is sent. The mode calls return FALSE here because no answer is waiting in the
    // receive queue.
    const Case cases[] = {
        {"heading rate", [] { T_NMEA_vSetQwexHDGRate(5); }, nmea("PZRK153,5")},
        {"heading rate, low byte", [] { T_NMEA_vSetQwexHDGRate(0x10A); }, nmea("PZRK153,10")},
        {"heading rate 0", [] { T_NMEA_vSetQwexHDGRate(0); }, ""},
        {"heading rate 11", [] { T_NMEA_vSetQwexHDGRate(11); }, ""},
        {"pitch and roll rate", [] { T_NMEA_vSetQwexPnRRate(10); }, nmea("PZRK154,10")},
        {"pitch and roll rate 11", [] { T_NMEA_vSetQwexPnRRate(11); }, ""},
        {"test 1", [] { T_NMEA_vSendQwexTestCmd(1); }, nmea("PZRK151,1")},
        {"test 5", [] { T_NMEA_vSendQwexTestCmd(5); }, nmea("PZRK151,5")},
        {"test 6", [] { T_NMEA_vSendQwexTestCmd(6); }, ""},
        {"baud 19200", [] { T_NMEA_vSetQwexBaudRate(19200); }, ""},
        {"mode 1", [] { EXPECT_FALSE(T_NMEA_bSetQwexCompassMode(1)); }, nmea("PZRK150,1")},
        {"mode 5", [] { EXPECT_FALSE(T_NMEA_bSetQwexCompassMode(5)); }, ""},
        {"mode 3 unanswered", [] { EXPECT_FALSE(T_NMEA_bSetQwexCompassMode(3)); }, nmea("PZRK150,3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.call);
        EXPECT_EQ(took(2), c.sent);
    }
    // The refused 19200 must leave the port's own rate untouched too.
    EXPECT_EQ(m_ext->pSerialInfo->nBaudRate, 38400);
    run([] { T_NMEA_vSetQwexBaudRate(9600); });
    EXPECT_EQ(took(2), nmea("PZRK152,9600"));
    // Current and new rate both move with the command, so the port goes on at the rate the compass
    // was told to use.
    EXPECT_EQ(m_ext->pSerialInfo->nBaudRate, 9600);
    EXPECT_EQ(m_ext->pSerialInfo->nNewBaudRate, 9600);

    // An answer is any byte; it stays for the receive machine.
    const U16 dollar = '$';
    L_QUEUE_Put(Q_RECEIVE_UART2, &dollar);
    run([] { EXPECT_TRUE(T_NMEA_bSetQwexCompassMode(2)); });
    // The waiting byte has been looked at but not taken, so the queue still holds one entry.
    EXPECT_EQ(L_QUEUE_Inquire(Q_RECEIVE_UART2), 1);
}

// The program message goes out once; the answer decides the result written into the command.
TEST_F(NmeaCommands, EfuseProgrammingResults) {
    // The length is given because the message contains zero bytes; without it the string would end
    // at the first one.
    const std::string program(
        "\xB5\x62\x06\x41\x0C\x00\x00\x00\x03\x1F\xC6\xFF\xB0\xDD\xFF\x76\xF2\xFF\x2D\xE7", 20);
    // Builds an answer frame of 10 bytes with its checksum: id 1 acknowledges, id 0 refuses, and
    // the last two arguments name the message answered.
    auto ack = [](char id, char cls, char msg) {
        std::string f = std::string("\xB5\x62\x05", 3) + id + std::string("\x02\x00", 2) + cls + msg;
        unsigned char a = 0, b = 0;
        // Two running sums modulo 256 over everything behind the first two bytes. For ack(1, 0x06,
        // 0x41) the bytes 05 01 02 00 06 41 give a = 0x4F and b = 0x78.
        for (size_t i = 2; i < f.size(); i++) {
            a = (unsigned char)(a + (unsigned char)f[i]);
            b = (unsigned char)(b + a);
        }
        return f + (char)a + (char)b;
    };
    struct Case {
        const char* what;
        NMEA_STATE state;
        std::string answer;
        U32 result;
        bool reset;
    };
    // Results: 0 while the port is still scanning, 2 for a matching acknowledgement, 1 for
    // everything else. The extra B5 starts a further frame behind the first. The broken frame
    // keeps its first 9 bytes, so its second checksum byte is 0x00 in place of 0x78.
    const Case cases[] = {
        {"still scanning", NMEA_STATE_SCAN, "", 0, false},
        {"acknowledged", NMEA_STATE_ONLINE, ack(1, 0x06, 0x41), 2, true},
        {"refused, then another frame", NMEA_STATE_ONLINE, ack(0, 0x06, 0x41) + "\xB5", 1, false},
        {"an acknowledgement of another message", NMEA_STATE_ONLINE, ack(1, 0x06, 0x40) + "\xB5", 1, false},
        {"a broken checksum", NMEA_STATE_ONLINE,
         ack(1, 0x06, 0x41).substr(0, 9) + std::string("\x00\x00\xB5", 3), 1, false},
        {"no answer at all", NMEA_STATE_ONLINE, "", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_int->eState = c.state;
        // An answer that the previous case did not read to its end must not be taken for this
        // one's.
        L_QUEUE_Purge(Q_RECEIVE_UART1);
        for (char ch : c.answer) {
            // The cast to U8 comes first: where char is signed, 0xB5 would otherwise widen to
            // 0xFFB5.
            const U16 e = (U8)ch;
            L_QUEUE_Put(Q_RECEIVE_UART1, &e);
        }
        GENERIC_MESSAGE msg{};
        msg.Cmd = CMD_ID_PROGRAM_EFUSE;
        // Each case expects the program message anew, so the setup state goes back to its start
        // before the call.
        T_NMEA_vResetSetupForTest();
        run([&] { T_NMEA_vHandleProgramEfuse(&msg); });
        // The handler writes its result over the command code in the same message, hence the cast
        // to a number.
        EXPECT_EQ((U32)msg.Cmd, c.result);
        const std::string out = took(1);
        // Stops the test here if too little was sent, before the first 20 bytes are compared. The
        // message is expected in every case, the scanning one included.
        ASSERT_GE(out.size(), 20u);
        EXPECT_EQ(out.substr(0, 20), program);
        const std::string reset("\xB5\x62\x06\x04\x04\x00\x00\x00\x00\x00\x0E\x64", 12);
        // Checked both ways: the reset must follow an acknowledgement and must be absent after any
        // other result.
        EXPECT_EQ(out.find(reset) != std::string::npos, c.reset);
        if (c.reset) {
            // After the reset the port begins again from off-line.
            EXPECT_EQ(m_int->eState, NMEA_STATE_OFFLINE);
        }
    }
}

TEST_F(NmeaCommands, RemoteDongleCommandsAreSentAndTheirChecksumReported) {
    struct Case {
        REMOTE_MSG_TYPE type;
        U8 value;
        const char* body;
    };
    // The value is sent as two lower-case hex digits: 0xAB as "ab", 3 as "03". The hello type has
    // no sentence, so nothing is sent, but it is answered all the same.
    const Case cases[] = {{BLUETOOTH_TYPE_STATUS, 1, "PZRK127,01"},
                          {BLUETOOTH_TYPE_SET_MODE, 0xAB, "PZRK126,ab"},
                          {BLUETOOTH_TYPE_BAUDRATE, 3, "PZRK128,03"},
                          {BLUETOOTH_TYPE_POLLINGRATE, 0x10, "PZRK129,10"},
                          {BLUETOOTH_TYPE_HELLO, 1, nullptr}};
    for (const Case& c : cases) {
        MSG_BLUETOOTH_REMOTE_GENERIC m{};
        m.Header.Cmd = CMD_ID_BLUETOOTH_REMOTE_TX;
        m.eMsgtype = c.type;
        m.u8Value = c.value;
        run([&] { T_NMEA_vHandleBluetoothRemoteTxMessage(&m.Header); });
        const std::string sent = c.body ? nmea(c.body) : "";
        EXPECT_EQ(took(2), sent);
        MsgHeader* h = L_MBOX_Receive(M_BT_REMOTE);
        ASSERT_NE(h, nullptr) << "a reply in every case";
        auto* r = reinterpret_cast<MSG_BLUETOOTH_REMOTE_GENERIC*>(h);
        EXPECT_EQ(r->Header.Cmd, CMD_ID_BLUETOOTH_REMOTE_RX);
        EXPECT_EQ(r->eMsgtype, BLUETOOTH_TYPE_CHECKSUM);
        // The sentence ends in two checksum digits and two line-end characters, so the digits
        // start four from the end. They are read as hex and must equal the value in the reply;
        // with nothing sent the reply carries 0.
        EXPECT_EQ(r->u8Value, c.body ? (U8)strtoul(sent.substr(sent.size() - 4, 2).c_str(), nullptr, 16) : 0);
        // The receiver of a message frees it.
        H_MEMORY_vDumpMail(h);
    }
}

TEST_F(NmeaCommands, CompassMenusAppearOnceAndGoWithTheCompass) {
    // Starts from menus off and a compass just identified, the one transition that has to fill in
    // the entries.
    s_bCompassMenusOn = FALSE;
    s_bcompassIdentified = TRUE;
    T_NMEA_vUpdateNavCompassMenus();
    EXPECT_TRUE(s_bCompassMenusOn);
    // Each of the three menu entries is checked to hold the identifier of the value it shows.
    EXPECT_EQ(u32("BPTH"), FCC("IPTH"));
    EXPECT_EQ(u32("BROL"), FCC("IROL"));
    EXPECT_EQ(u32("BHDI"), FCC("IHDC"));
    // Overwritten on purpose: if the second call filled in the entries again, the 0 would be gone.
    H_DATABASE_bUpdateValueU32(FCC("BPTH"), 0, P_NORMAL);
    T_NMEA_vUpdateNavCompassMenus();
    EXPECT_EQ(u32("BPTH"), 0u) << "a second identification does nothing";
    // Both the identification and IPCD are withdrawn before the call that has to take the menus
    // away.
    s_bcompassIdentified = FALSE;
    H_DATABASE_bUpdateValueBoolean(FCC("IPCD"), FALSE, P_NORMAL);
    T_NMEA_vUpdateNavCompassMenus();
    EXPECT_FALSE(s_bCompassMenusOn);
}

// The menu task only posts; the NMEA task sends mode 1, test 3, test 4 and then mode 2 every
// timer period until the compass answers, ten times at most.
TEST_F(NmeaCommands, CalibrationGoesThroughTheNmeaTask) {
    T_NMEA_vCompassCalibrationStart();
    T_NMEA_vCompassCalibrationStop();
    std::vector<std::pair<CMD_ID, S32>> posted;
    // Start and stop were called outside run(), as the menu task does it. Whatever they did must
    // now be found as messages in the NMEA task's mailbox.
    while (MsgHeader* h = L_MBOX_Receive(M_NMEA)) {
        // Command and value are both read before the message is freed.
        posted.emplace_back(reinterpret_cast<GENERIC_MESSAGE*>(h)->Cmd,
                            reinterpret_cast<COMPASS_MSG*>(h)->s32CompassCmd);
        H_MEMORY_vDumpMail(h);
    }
    const std::vector<std::pair<CMD_ID, S32>> expected = {
        {CMD_ID_COMPASS_MODE_CMD, 1}, {CMD_ID_COMPASS_TEST_CMD, 3}, {CMD_ID_COMPASS_TEST_CMD, 4}};
    EXPECT_EQ(posted, expected);

    // Carries out the three posted commands by hand in their order. The retries that follow need
    // no arming of their own: each of the three calls without an answer sends mode 2 once more.
    run([] {
        T_NMEA_bSetQwexCompassMode(1);
        T_NMEA_vSendQwexTestCmd(3);
        T_NMEA_vSendQwexTestCmd(4);
        for (int i = 0; i < 3; i++) T_NMEA_vCompassNormalModeRetry();
    });
    const std::string mode2 = nmea("PZRK150,2");
    EXPECT_EQ(took(2), nmea("PZRK150,1") + nmea("PZRK151,3") + nmea("PZRK151,4") + mode2 + mode2 + mode2);
    const U16 answer = '$';
    // With an answer waiting, the first of the next three calls still sends mode 2, finds the byte
    // and ends the retries; the other two send nothing.
    L_QUEUE_Put(Q_RECEIVE_UART2, &answer);
    run([] {
        for (int i = 0; i < 3; i++) T_NMEA_vCompassNormalModeRetry();
    });
    EXPECT_EQ(took(2), mode2) << "an answer ends the retries";
    // The answer stays in the queue after it was seen. Left there, it would end the next series
    // after one attempt.
    L_QUEUE_Purge(Q_RECEIVE_UART2);
    run([] {
        // The answered series is over, so a new one has to be armed. Fifteen periods are more than
        // the ten attempts allowed, which shows that the sending stops by itself.
        T_NMEA_vArmCompassNormalMode();
        for (int i = 0; i < 15; i++) T_NMEA_vCompassNormalModeRetry();
    });
    std::string ten;
    for (int i = 0; i < 10; i++) ten += mode2;
    EXPECT_EQ(took(2), ten) << "an absent compass is given up";
}

using SupervisionTimer = NmeaDirect;

TEST_F(SupervisionTimer, ASilentReceiverIsWarmStartedTwiceThenRecreated) {
    m_int->eGPSType = GPS_TYPE_UBLOX;
    m_int->eState = NMEA_STATE_ONLINE;
    // One sentence counts as heard at the start and none after it, so the port is on-line and then
    // falls silent.
    m_int->bSentenceReceived = TRUE;
    for (int warm = 1; warm <= 2; warm++) {
        run([this] {
            // Eleven periods of silence lead to one warm start, and the port stays on-line. After
            // two warm starts a further eleven periods recreate the port, which also forgets the
            // receiver type and the count.
            for (int i = 0; i < 11; i++) T_NMEA_vHandlePortStateMachine(m_int);
        });
        EXPECT_EQ(m_int->nWarmStarts, warm);
        EXPECT_EQ(m_int->eState, NMEA_STATE_ONLINE);
    }
    run([this] {
        for (int i = 0; i < 11; i++) T_NMEA_vHandlePortStateMachine(m_int);
    });
    EXPECT_EQ(m_int->eState, NMEA_STATE_OFFLINE) << "recreated";
    EXPECT_EQ(m_int->eGPSType, GPS_TYPE_DISCONNECTED);
    EXPECT_EQ(m_int->nWarmStarts, 0);
}

TEST_F(SupervisionTimer, BaudScanSteps) {
    // The internal port: a new rate every period, in the table's order.
    std::vector<S32> rates;
    run([&] {
        for (int i = 0; i < 6; i++) {
            // The last two arguments bound the dwell in periods. With 1 and 1 the rate changes at
            // every call, so six calls go twice through the three rates.
            T_NMEA_vHandleScanBaudRate(ID_INTERNAL_GPS, m_int->pSerialInfo, 1, 1);
            rates.push_back(m_int->pSerialInfo->nBaudRate);
        }
    });
    EXPECT_EQ(rates, (std::vector<S32>{38400, 9600, 4800, 38400, 9600, 4800}));
    // The external port dwells 3 to 12 periods per rate.
    std::vector<int> dwell;
    run([&] {
        S32 last = m_ext->pSerialInfo->nBaudRate;
        int n = 0;
        for (int i = 0; i < 400; i++) {
            // The upper bound is exclusive: 3 and 13 give dwells of 3 to 12 periods.
            T_NMEA_vHandleScanBaudRate(ID_EXTERNAL_GPS, m_ext->pSerialInfo, 3, 13);
            // Counts the periods since the last change of rate, the one that brings the change
            // included.
            n++;
            if (m_ext->pSerialInfo->nBaudRate != last) {
                dwell.push_back(n);
                n = 0;
                last = m_ext->pSerialInfo->nBaudRate;
            }
        }
    });
    // Even at 12 periods per rate, 400 periods give 33 changes, so more than 20 must appear
    // whatever dwells are drawn.
    ASSERT_GT(dwell.size(), 20u);
    // The first dwell is skipped because it began before the counting did.
    for (size_t i = 1; i < dwell.size(); i++) {
        EXPECT_GE(dwell[i], 3);
        EXPECT_LE(dwell[i], 12);
    }
    // Entry 2 belongs to the external port's UART.
    s_aPortStatusArray[2].bLocked = TRUE;
    const S32 before = m_ext->pSerialInfo->nBaudRate;
    run([&] {
        // Twenty periods exceed the longest dwell of 12, so an unlocked port would have changed
        // its rate by then.
        for (int i = 0; i < 20; i++) T_NMEA_vHandleScanBaudRate(ID_EXTERNAL_GPS, m_ext->pSerialInfo, 3, 13);
    });
    EXPECT_EQ(m_ext->pSerialInfo->nBaudRate, before) << "a locked UART does not scan";
}

// Twenty seconds without a byte on the external port release it and take its receive
// semaphore out of the wait list; the places after it are still waited on.
TEST_F(SupervisionTimer, ASilentExternalPortIsReleasedAfterTwentySeconds) {
    struct Case {
        const char* what;
        bool heard;
    };
    for (const Case& c : {Case{"silent", false}, Case{"heard", true}}) {
        SCOPED_TRACE(c.what);
        // Both cases count periods from the same start; otherwise the second would begin where the
        // first ended.
        T_NMEA_vResetTimerForTest();
        // The external port's receive semaphore is in place 5. A released place becomes -1 and not
        // 0, as 0 closes the list and would cut off SEMA_QUEUE_RX3 behind it.
        SEMA list[9] = {SEMA_MBOX_NMEA,
                        SEMA_OPEN_GPS_CHANNEL,
                        SEMA_TIMER_NMEA,
                        SEMA_QUEUE_RX1,
                        SEMA_NMEA_DETECTED,
                        SEMA_QUEUE_RX2,
                        SEMA_QUEUE_RX3,
                        -1,
                        0};
        m_ext->bSentenceReceived = c.heard;
        // A value of -1 stands for an acquisition period that is over.
        s_s8AcquisitionPeriod = -1;
        run([&] {
            for (int i = 0; i < 38; i++) T_NMEA_vHandleTimer(list);
        });
        EXPECT_EQ(list[5], SEMA_QUEUE_RX2) << "not before the 39th period";
        // A period is half a second, so this call falls at about 20 seconds. A port that has been
        // heard keeps its place in the list.
        run([&] { T_NMEA_vHandleTimer(list); });
        EXPECT_EQ(list[5], c.heard ? SEMA_QUEUE_RX2 : -1);
        EXPECT_EQ(list[6], SEMA_QUEUE_RX3);
        // Thirty-nine calls leave the counter at 41, so after a reset it does not start from 0.
        EXPECT_EQ(T_NMEA_nTimerCounter(), 41);
    }
}

// Output begins about 21 s after the run starts and goes out every second period.
TEST_F(SupervisionTimer, OutputStartsAfterTheAcquisitionPeriod) {
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
    // The period counts down with the timer and holds the output back until it has run out.
    s_s8AcquisitionPeriod = 40;
    m_int = nullptr;
    for (NMEA_PORT_INFO*& p : s_NMEAPortInfo) p = nullptr;  // ports play no part here
    SEMA list[2] = {SEMA_TIMER_NMEA, 0};
    std::vector<int> sending;
    T_NMEA_vResetTransmitPhase();
    run([&] {
        for (int tick = 1; tick <= 48; tick++) {
            // The phase moves on only in a period that sends, so comparing it before and after the
            // timer call finds those periods without looking at a port.
            const int phase = T_NMEA_nTransmitPhase();
            T_NMEA_vHandleTimer(list);
            if (T_NMEA_nTransmitPhase() != phase) sending.push_back(tick);
        }
    });
    // First output in the 43rd half-second period, 21.5 seconds after the start, then every second
    // one.
    EXPECT_EQ(sending, (std::vector<int>{43, 45, 47}));
    // With output switched on the UARTs are locked, so a baud scan cannot change the rate under
    // it.
    for (U8 uart = 0; uart < 3; uart++) EXPECT_TRUE(s_aPortStatusArray[uart].bLocked) << (int)uart;
}

}  // namespace

namespace {

// The AIS scan runs once a second in the navigation cycle, never in the NMEA timer as well.
TEST_F(SupervisionTimer, AisTargetsAreLeftToTheNavigationCycle) {
    ais_InitStruct(&s_aAisDB);
    s_aAisDB.NumOfTargets = 1;
    s_aAisDB.TargetStruct[0].aisInfo.validTarget = TRUE;
    // Heard at 0 with the clock at 5000: long overdue, so whichever code sweeps the pool first
    // will remove the target.
    s_aAisDB.TargetStruct[0].ReceiveLastTime = 0;
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 5000, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    SEMA list[2] = {SEMA_TIMER_NMEA, 0};
    run([&] {
        for (int i = 0; i < 4; i++) T_NMEA_vHandleTimer(list);
    });
    // Four timer periods, two seconds, must not touch it. The removal by the sweep below proves
    // that it was due and that the timer really left it alone.
    EXPECT_EQ(s_aAisDB.NumOfTargets, 1u);
    run([&] { T_NAV_vCheckAisAlarms(); });
    EXPECT_EQ(s_aAisDB.NumOfTargets, 0u);
}

}  // namespace

namespace {

// Single rows of the port table: the record before one period and what it must be after.
TEST_F(SupervisionTimer, StateTableRows) {
    // One row: before gets the internal and the external record and prepares them, external
    // chooses which one is run for a period, and after checks that one.
    struct Row {
        const char* what;
        std::function<void(NMEA_PORT_INFO*, NMEA_PORT_INFO*)> before;
        bool external;
        std::function<void(NMEA_PORT_INFO*)> after;
    };
    const Row rows[] = {
        {"a SiRF talking binary on the external port",
         [](NMEA_PORT_INFO*, NMEA_PORT_INFO* e) { e->bBinaryMsgReceived = TRUE; }, true,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_NAVMAN_SBAS_1);
             EXPECT_EQ(p->eGPSType, GPS_TYPE_NAVMAN);
             EXPECT_TRUE(s_aPortStatusArray[2].bLocked);
         }},
        {"output on after the acquisition period: 4800 baud",
         [](NMEA_PORT_INFO*, NMEA_PORT_INFO* e) {
             e->eState = NMEA_STATE_SCAN;
             // Output may take over the port only once the acquisition period is over, so both
             // conditions are set here.
             s_s8AcquisitionPeriod = -1;
             H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
         },
         true,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->pSerialInfo->nBaudRate, 4800);
             EXPECT_EQ(p->eState, NMEA_STATE_OFFLINE);
             EXPECT_TRUE(s_aPortStatusArray[2].bLocked);
         }},
        {"SiRF back on NMEA: rates sent, output switched off",
         [](NMEA_PORT_INFO*, NMEA_PORT_INFO* e) {
             e->eState = NMEA_STATE_NAVMAN_SBAS_3;
             e->eGPSType = GPS_TYPE_NAVMAN;
             e->bSentenceReceived = TRUE;
             // On at the start, so that the row can show it being switched off.
             H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
         },
         true,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_ONLINE);
             EXPECT_TRUE(p->bConfiguredNavmanSBAS);
             // Preset to TRUE: if the fetch wrote nothing, the check below would fail and not pass
             // by chance.
             BOOLEAN on = TRUE;
             H_DATABASE_bFetchBoolean(FCC("SNOE"), &on);
             EXPECT_FALSE(on);
         }},
        {"an unknown receiver is probed again after 5 s",
         [](NMEA_PORT_INFO* i, NMEA_PORT_INFO*) {
             i->eState = NMEA_STATE_IDENT;
             i->eGPSType = GPS_TYPE_LEGACY;
             // Ten half-second periods are the 5 seconds. The count goes back to 0 and the state
             // stays, so probing begins anew.
             i->nStateTimeout = 10;
         },
         false,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_IDENT);
             EXPECT_EQ(p->nStateTimeout, 0);
         }},
        {"a known receiver is set up and goes on-line",
         [](NMEA_PORT_INFO* i, NMEA_PORT_INFO*) {
             i->eState = NMEA_STATE_IDENT;
             i->eGPSType = GPS_TYPE_UBLOX;
             // Two warm starts are the last before a port is recreated; going on-line has to clear
             // them, or the next silence would recreate it at once.
             i->nWarmStarts = 2;
         },
         false,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_ONLINE);
             EXPECT_EQ(p->nWarmStarts, 0);
         }},
        {"the new rate is heard",
         [](NMEA_PORT_INFO* i, NMEA_PORT_INFO*) {
             i->eState = NMEA_STATE_BAUDRATE;
             // The rate asked for becomes the port's rate once a sentence has been heard at it.
             i->pSerialInfo->nNewBaudRate = 9600;
             i->bSentenceReceived = TRUE;
         },
         false,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_ONLINE);
             EXPECT_EQ(p->pSerialInfo->nBaudRate, 9600);
         }},
        {"the internal scan gives up after 3.5 s",
         [](NMEA_PORT_INFO* i, NMEA_PORT_INFO*) {
             i->eState = NMEA_STATE_SCAN;
             // Six periods have passed, and the one run here is the seventh: 7 times half a second
             // is 3.5 seconds.
             i->nStateTimeout = 6;
             // A rate other than the starting one, so that the return to 38400 is visible.
             i->pSerialInfo->nBaudRate = 4800;
         },
         false,
         [](NMEA_PORT_INFO* p) {
             EXPECT_EQ(p->eState, NMEA_STATE_OFFLINE);
             EXPECT_EQ(p->pSerialInfo->nBaudRate, 38400) << "recreated at the table's rate";
         }},
        {"an AIS channel needs no identification",
         [](NMEA_PORT_INFO*, NMEA_PORT_INFO* e) {
             // The receiver type is left as the fresh record has it; a sentence on an AIS channel
             // is enough to go on-line.
             e->bChannelIsAIS = TRUE;
             e->bSentenceReceived = TRUE;
         },
         true, [](NMEA_PORT_INFO* p) { EXPECT_EQ(p->eState, NMEA_STATE_ONLINE); }},
        {"an unconfigured SiRF on-line goes to binary for SBAS",
         [](NMEA_PORT_INFO*, NMEA_PORT_INFO* e) {
             // A fresh record has bConfiguredNavmanSBAS not set, which is what sends this port
             // back to binary. The row that comes back to NMEA checks that the flag is set at the
             // end.
             e->eState = NMEA_STATE_ONLINE;
             e->eGPSType = GPS_TYPE_NAVMAN;
         },
         true, [](NMEA_PORT_INFO* p) { EXPECT_EQ(p->eState, NMEA_STATE_NAVMAN_SBAS_1); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Both records are made anew for each row, and the shared settings get their defaults
        // before the row's own changes, which may override them.
        m_int = T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
        m_ext = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
        H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), FALSE, P_NORMAL);
        s_s8AcquisitionPeriod = 0;
        r.before(m_int, m_ext);
        NMEA_PORT_INFO* p = r.external ? m_ext : m_int;
        // Exactly one period, so a row shows a single step of the table.
        run([p] { T_NMEA_vHandlePortStateMachine(p); });
        r.after(p);
        // What the period sent on either port is thrown away, so it does not pile up for a later
        // reader.
        took(1);
        took(2);
    }
}

}  // namespace

// Receiver set-up, byte for byte: every text's checksum is computed here, every UBX frame's
// Fletcher sum is checked here.
#include "sensors/t_nmea_setup.h"

#include "nmea_fixture.h"
#include "runtime/system_state.h"

namespace {

using tessix_test::NmeaDirect;

std::string nmea(const std::string& body) {
    return tessix_test::withChecksum(body);
}

// Builds a whole frame from the bytes the sums cover: class, id, length and payload, without the
// sync pair. The first sum adds the bytes, the second adds the first sum after each byte, and the
// casts keep both modulo 256. For 06 11 02 00 00 00 the sums end at 19 and 81 hex, the frame's
// last two bytes.
std::string ubx(const std::string& classIdLengthPayload) {
    unsigned char a = 0, b = 0;
    for (char c : classIdLengthPayload) {
        a = (unsigned char)(a + (unsigned char)c);
        b = (unsigned char)(b + a);
    }
    return "\xB5\x62" + classIdLengthPayload + std::string{(char)a, (char)b};
}

// The explicit count of 6 keeps the zero bytes; built from the bare literal, the string would end
// after 06 11 02.
const std::string kRxmNormal = ubx(std::string("\x06\x11\x02\x00\x00\x00", 6));
const std::string kRxmHigh = ubx(std::string("\x06\x11\x02\x00\x02\x00", 6));

using ReceiverSetup = NmeaDirect;

TEST_F(ReceiverSetup, SirfColdStartSendsResetRatesAndFollowUpInOrder) {
    m_ext->eGPSType = GPS_TYPE_NAVMAN;
    run([this] { T_NMEA_vTransmitNavmanInitialization(NMEA_RESET_COLD, m_ext); });
    std::string expected = nmea("PSRF101,0,0,0,0,0,0,12,4");
    for (const char* r : {"04,00,01", "00,00,05", "03,00,00", "02,00,00", "05,00,00", "01,00,00", "07,00,00"})
        expected += nmea(std::string("PSRF103,") + r + ",01");
    expected += nmea("PSRF103,00,6,00,0");
    // Comparing the whole output as one string pins the order too, and leaves no room for extra
    // bytes.
    EXPECT_EQ(took(2), expected);
    EXPECT_EQ(m_ext->eSentenceRate, NMEA_SENTENCE_RATE_CHART);
}

TEST_F(ReceiverSetup, UbloxRateSetsPerFrequencyAndView) {
    struct Case {
        const char* what;
        UBLOX_INTERNAL_GPS_FREQ freq;
        NMEA_SENTENCE_RATE rate;
        // Parallel to names below. In the 5 Hz diagnostic case the third entry, 10, belongs to GSV
        // and must come out as PUBX,40,GSV,0,10,0,0.
        int rates[6];
        char posllh;
    };
    const Case cases[] = {
        {"10 Hz chart", UBLOX_INTERNAL_GPS_10HZ, NMEA_SENTENCE_RATE_CHART, {1, 10, 0, 0, 0, 0}, 0},
        {"5 Hz chart", UBLOX_INTERNAL_GPS_5HZ, NMEA_SENTENCE_RATE_CHART, {1, 5, 0, 0, 0, 0}, 0},
        {"5 Hz diagnostic", UBLOX_INTERNAL_GPS_5HZ, NMEA_SENTENCE_RATE_DIAG, {5, 5, 10, 10, 0, 0}, 10},
        {"10 Hz test", UBLOX_INTERNAL_GPS_10HZ, NMEA_SENTENCE_RATE_TEST, {5, 10, 5, 20, 0, 0}, 0},
    };
    const char* names[] = {"RMC", "GGA", "GSV", "GSA", "VTG", "GLL"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s_U32UbloxGPSFreq = c.freq;
        m_int->eGPSType = GPS_TYPE_UBLOX;
        m_int->eSentenceRate = c.rate;
        m_int->bCalculateCOG = TRUE;
        run([this] { T_NMEA_vSetupUBloxSentences(m_int); });
        std::string expected =
            ubx(std::string("\x06\x41\x00\x00", 4)) + ubx(std::string("\x0A\x0D\x00\x00", 4));
        for (int i = 0; i < 6; i++)
            expected +=
                nmea(std::string("PUBX,40,") + names[i] + ",0," + std::to_string(c.rates[i]) + ",0,0");
        expected += ubx(std::string("\x06\x01\x03\x00\x01\x02", 6) + c.posllh);
        const char velned = c.rate == NMEA_SENTENCE_RATE_CHART ? 1 : 5;
        // The length 06 00 is little-endian: six payload bytes, three from the literal, then
        // velned and two zeros.
        expected += ubx(std::string("\x06\x01\x06\x00\x01\x12\x00", 7) + velned + std::string(2, '\0'));
        const std::string out = took(1);
        // One more frame must follow: 2 sync bytes, 48 bytes under the checksum, 2 sum bytes.
        // Stopping here keeps the substr calls below from throwing on a shorter output.
        ASSERT_GE(out.size(), expected.size() + 52);
        EXPECT_EQ(out.substr(0, expected.size()), expected);
        const std::string glonass = out.substr(expected.size());
        // The 48 bytes come from the output itself, so equality proves the sync pair, the sums and
        // that nothing follows the frame.
        EXPECT_EQ(glonass, ubx(glonass.substr(2, 48))) << "GNSS configuration with its checksum";
    }
}

// The calls build on each other through the rate kept in m_ext. The diagnostic view selects DIAG
// and sends; the same view again sends nothing; leaving the view while SNOE is set keeps DIAG,
// still silent; clearing SNOE falls back to CHART and sends again.
TEST_F(ReceiverSetup, ViewAndOutputChooseTheRateAndOnlyAChangeResends) {
    m_ext->eGPSType = GPS_TYPE_NAVMAN;
    run([this] { T_NMEA_vSetupSentences(m_ext, DIAGNOSTIC_GPS_CARTOGRAPHY); });
    EXPECT_EQ(m_ext->eSentenceRate, NMEA_SENTENCE_RATE_DIAG);
    EXPECT_NE(took(2).find(nmea("PSRF103,04,00,01,01")), std::string::npos)
        << "no fix: the no-fix diagnostic set";
    run([this] { T_NMEA_vSetupSentences(m_ext, DIAGNOSTIC_GPS_CARTOGRAPHY); });
    EXPECT_EQ(took(2), "") << "same rate, nothing sent";
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
    run([this] { T_NMEA_vSetupSentences(m_ext, 0); });
    EXPECT_EQ(m_ext->eSentenceRate, NMEA_SENTENCE_RATE_DIAG) << "output on UART 2 keeps the diagnostic set";
    EXPECT_EQ(took(2), "");
    H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), FALSE, P_NORMAL);
    run([this] { T_NMEA_vSetupSentences(m_ext, 0); });
    EXPECT_EQ(m_ext->eSentenceRate, NMEA_SENTENCE_RATE_CHART);
    const std::string first = nmea("PSRF103,04,00,01,01");
    EXPECT_EQ(took(2).substr(0, first.size()), first);

    // A compass gets a mode request instead, through the task's own mailbox.
    m_ext->eGPSType = GPS_TYPE_COMPASS;
    run([this] { T_NMEA_vSetupSentences(m_ext, DIAGNOSTIC_GPS_CARTOGRAPHY); });
    MsgHeader* h = L_MBOX_Receive(M_NMEA);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<GENERIC_MESSAGE*>(h)->Cmd, CMD_ID_COMPASS_MODE_CMD);
    EXPECT_EQ(reinterpret_cast<COMPASS_MSG*>(h)->s32CompassCmd, COMPASS_DIAG_MODE);
    H_MEMORY_vDumpMail(h);
}

// The calls share state kept between them, so their order matters. Without a fix each call sends
// the normal frame; with IGSM at 3 and IPFI at 1, a call outside start-up sends the high one and
// records the switch, which silences the next call.
TEST_F(ReceiverSetup, AutoAcquisitionModeSwitchesToHighSensitivityOnce) {
    run([] { T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, FALSE, 1); });
    run([] { T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, FALSE, 1); });
    EXPECT_EQ(took(1), kRxmNormal + kRxmNormal) << "no fix: normal at every call";
    H_DATABASE_bUpdateValueU32(FCC("IGSM"), 3, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    run([] { T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, TRUE, 1); });
    EXPECT_EQ(took(1), "") << "not at start-up";
    run([] { T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, FALSE, 1); });
    run([] { T_NMEA_vTransmitAcquisitionMode(AUTO_MODE, FALSE, 1); });
    EXPECT_EQ(took(1), kRxmHigh);
    EXPECT_TRUE(T_NMEA_bStartupAutoModeFix());
    run([] { T_NMEA_vTransmitAcquisitionMode(FAST_MODE, TRUE, 1); });
    EXPECT_EQ(took(1), ubx(std::string("\x06\x11\x02\x00\x01\x00", 6)));
    EXPECT_FALSE(T_NMEA_bStartupAutoModeFix()) << "a fixed mode at start-up clears the switch";
}

TEST_F(ReceiverSetup, BaudRateCommandsTryEveryRateAndPointOfSaleUses4800) {
    s_u32SystemState = STATE_POINT_OF_SALE;
    // The state outranks the argument: 38400 is asked for, yet the expected command carries 4800.
    run([this] { T_NMEA_vChangeBaudRate(38400, GPS_TYPE_UBLOX, m_int->pSerialInfo); });
    const std::string cmd = nmea("PUBX,41,1,0007,0003,4800,0");
    EXPECT_EQ(took(1), cmd + cmd + cmd);
    // Back to normal run, or the 9600 asked for next would be replaced by 4800 as well.
    s_u32SystemState = STATE_NORMAL_RUN;
    run([this] { T_NMEA_vChangeBaudRate(9600, GPS_TYPE_DISCONNECTED, m_int->pSerialInfo); });
    const std::string u = nmea("PUBX,41,1,0007,0003,9600,0"), s = nmea("PSRF100,1,9600,8,1,0");
    EXPECT_EQ(took(1), u + u + u + s + s + s) << "an unknown receiver gets both kinds";
}

TEST_F(ReceiverSetup, InitialisationIsRateLimitedAndIdentificationProbesBothKinds) {
    m_int->eGPSType = GPS_TYPE_UBLOX;
    run([this] {
        // Both calls sit in one run so that the second falls inside the one-second limit.
        T_NMEA_vInitializeGPS(NMEA_RESET_COLD, m_int);
        T_NMEA_vInitializeGPS(NMEA_RESET_COLD, m_int);
    });
    const std::string out = took(1);
    // The sums are written out here instead of coming from ubx(). Over 06 04 04 00 FF FF 02 00 the
    // first sum wraps twice, 0E to 0D to 0C, and ends at 0E; the second ends at 61.
    EXPECT_EQ(out.substr(0, 12), std::string("\xB5\x62\x06\x04\x04\x00\xFF\xFF\x02\x00\x0E\x61", 12));
    // Searching from 1 steps over the frame just checked at 0.
    EXPECT_EQ(out.find("\xB5\x62\x06\x04", 1), std::string::npos)
        << "the second call within a second is ignored";
    EXPECT_TRUE(T_NMEA_bStartupAutoModeFix()) << "set by the cold start";

    run([this] { T_NMEA_vIdentifyGPS(m_ext); });
    const std::string probe = took(2);
    EXPECT_NE(probe.find(nmea("PUBX,04")), std::string::npos);
    const std::string hot = nmea("PSRF101,0,0,0,0,0,0,12,1");
    // The sizes are unsigned: with a probe shorter than the hot start, the subtraction below would
    // wrap and substr would throw.
    ASSERT_GE(probe.size(), hot.size());
    EXPECT_EQ(probe.substr(probe.size() - hot.size()), hot);
}

}  // namespace

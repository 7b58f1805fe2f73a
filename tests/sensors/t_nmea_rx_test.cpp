// The receive machine: framing of text sentences and binary frames, checksums and the frame limit.
#include <gtest/gtest.h>
#include <math.h>

#include <cstring>

#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "nmea_fixture.h"
#include "runtime/system_state.h"

namespace {

using tessix_test::NmeaParse;
using tessix_test::withChecksum;

using tessix_test::putLe;
using tessix_test::sirfFrame;
using tessix_test::ubxFrame;

TEST(NmeaChecksums, TextUbxAndSirfChecksumsMatchKnownMessages) {
    char pubx[32] = "$PUBX,04*XX";
    T_NMEA_vAppendChecksum(pubx);
    EXPECT_STREQ(pubx, "$PUBX,04*37\r\n");
    char empty[16] = "$*XX";
    T_NMEA_vAppendChecksum(empty);
    EXPECT_STREQ(empty, "$*00\r\n");
    char prefixed[32] = "xx$PZRK153,5*XX";
    T_NMEA_vAppendChecksum(prefixed);
    EXPECT_EQ(std::string(prefixed), "xx" + withChecksum("PZRK153,5"));

    // The receiver reset message of the e-fuse programming, as the receiver expects it.
    U8 reset[12] = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00};
    T_NMEA_vAppendUBloxChecksum(reset);
    EXPECT_EQ(reset[10], 0x0E);
    EXPECT_EQ(reset[11], 0x64);

    U8 nmea[32] = {0xA0, 0xA2, 0x00, 0x18, 0x81, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
                   0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x96, 0x00, 0x00};
    T_NMEA_vAppendNavmanChecksum(nmea);
    EXPECT_EQ(nmea[28], 0x01);
    EXPECT_EQ(nmea[29], 0x26);
    EXPECT_EQ(nmea[30], 0xB0);
    EXPECT_EQ(nmea[31], 0xB3);
}

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(NmeaParse);

TEST_F(NmeaParse, TextFramingChecksumsAndRestarts) {
    const std::string gga = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    std::string bad = withChecksum(gga);
    bad[bad.size() - 3] ^= 1;
    feed(m_ext, bad);
    EXPECT_FALSE(has("IPFI")) << "a wrong checksum is dropped";
    feed(m_ext, "$" + gga + "\r\n");
    EXPECT_EQ(u32("IPFI"), 1u) << "a sentence without checksum is taken at CR";

    // A start character inside a sentence starts a new one; non-printable bytes drop it.
    feed(m_ext, "$GPHDT,1$GPHDT,2" + withChecksum("GPHDT,45.0,T"));
    EXPECT_FLOAT_EQ(flt("IHDT"), 45.0f);
    feed(m_ext, "$GPHDT,46.0\x01,T\r\n" + std::string("\n\n"));
    EXPECT_FLOAT_EQ(flt("IHDT"), 45.0f);
    // "!" frames like "$"; a lower-case checksum counts.
    std::string lower = withChecksum("GPHDT,47.5,T", '!');
    for (size_t i = lower.find('*'); i < lower.size(); i++) lower[i] = (char)tolower(lower[i]);
    feed(m_ext, lower);
    EXPECT_FLOAT_EQ(flt("IHDT"), 47.5f);
    // A receive error drops the frame.
    const U16 err = 0x0100 | '$';
    L_QUEUE_Put(Q_RECEIVE_UART2, &err);
    feed(m_ext, "GPHDT,48.0,T\r\n");
    EXPECT_FLOAT_EQ(flt("IHDT"), 47.5f);
    // Too long a sentence is dropped.
    feed(m_ext, withChecksum("GPHDT,49.0,T," + std::string(150, 'x')));
    EXPECT_FLOAT_EQ(flt("IHDT"), 47.5f);
    EXPECT_TRUE(m_ext->bDataReceived);
}

TEST_F(NmeaParse, LongestSentenceThatFitsAndElementFlagsOutsideTheErrorBits) {
    // The buffer takes the body, "*", both checksum digits and the terminator.
    const std::string head = "GPHDT,50.0,T,";
    const std::string fits = head + std::string(NMEA_SENTENCE_SIZE - 4 - head.size(), 'x');
    feed(m_ext, withChecksum(fits + "x"));
    EXPECT_FALSE(has("IHDT")) << "one character too many";
    feed(m_ext, withChecksum(fits));
    EXPECT_FLOAT_EQ(flt("IHDT"), 50.0f);
    // Bits above the error bits leave the character as it is.
    for (char c : withChecksum("GPHDT,51.0,T")) {
        const U16 e = (U16)(0x1000 | (U8)c);
        ASSERT_EQ(L_QUEUE_Put(Q_RECEIVE_UART2, &e), 0);
    }
    T_NMEA_vHandleReceive(FALSE, m_ext);
    EXPECT_FLOAT_EQ(flt("IHDT"), 51.0f);
}

TEST_F(NmeaParse, AtMostTwelveCheckedFramesPerCall) {
    std::string many;
    for (int i = 1; i <= 15; i++) many += withChecksum("GPHDT," + std::to_string(i) + ".0,T");
    for (char c : many) {
        const U16 e = (U8)c;
        ASSERT_EQ(L_QUEUE_Put(Q_RECEIVE_UART1, &e), 0);
    }
    T_NMEA_vHandleReceive(FALSE, m_int);
    EXPECT_FLOAT_EQ(flt("IHDT"), 12.0f);
    EXPECT_TRUE(nmea::bReceivePending(m_int)) << "the rest waits for the next call";
    T_NMEA_vHandleReceive(FALSE, m_int);
    EXPECT_FLOAT_EQ(flt("IHDT"), 15.0f);
}

TEST_F(NmeaParse, IgnoredInputIsLostAndSimulationOnlyMarksThePort) {
    s_u32SystemState = STATE_NORMAL_RUN;
    const std::string hdt = withChecksum("GPHDT,10.0,T");
    for (char c : hdt) {
        const U16 e = (U8)c;
        L_QUEUE_Put(Q_RECEIVE_UART2, &e);
    }
    T_NMEA_vHandleReceive(TRUE, m_ext);
    EXPECT_EQ(L_QUEUE_Inquire(Q_RECEIVE_UART2), 0);
    EXPECT_FALSE(m_ext->bDataReceived);
    s_u32SystemState = STATE_SIMULATION;
    for (char c : hdt) {
        const U16 e = (U8)c;
        L_QUEUE_Put(Q_RECEIVE_UART2, &e);
    }
    T_NMEA_vHandleReceive(TRUE, m_ext);
    EXPECT_TRUE(m_ext->bSentenceReceived);
    EXPECT_FALSE(has("IHDT"));
    // Point of sale: only checked sentences are parsed.
    s_u32SystemState = STATE_POINT_OF_SALE;
    feed(m_ext, "$GPHDT,11.0,T\r\n");
    EXPECT_FALSE(has("IHDT"));
    feed(m_ext, withChecksum("GPHDT,12.0,T"));
    EXPECT_FLOAT_EQ(flt("IHDT"), 12.0f);
}

TEST_F(NmeaParse, UbxFramesGiveErrorEstimateCourseAndEfuseDump) {
    std::vector<U8> posllh(28, 0);
    putLe(posllh, 20, 2500, 4);
    feed(m_int, ubxFrame(0x05, 0x01, {0x06, 0x02}) + ubxFrame(0x01, 0x02, posllh));
    EXPECT_FLOAT_EQ(flt("IEPE"), 2.5f);
    EXPECT_FLOAT_EQ(m_int->fPositionError, 2.5f);
    EXPECT_EQ(m_int->eGPSType, GPS_TYPE_LEGACY) << "a frame counts as detection";

    // Course from velocity, low-pass filtered across north.
    std::vector<U8> velned(36, 0);
    m_int->bCalculateCOG = TRUE;
    m_int->fLastCOG = 350;
    putLe(velned, 4, (U32)(S32)(50 * 0.98480775), 4);  // 0.5 m/s towards 10 degrees
    putLe(velned, 8, (U32)(S32)(50 * 0.17364818 + 0.5), 4);
    feed(m_int, ubxFrame(0x01, 0x12, velned));
    EXPECT_TRUE(m_int->bReceivedVELNED);
    EXPECT_NEAR(m_int->fLastCOG, 350 + (10.0 + 360 - 350) / 16 - 0.05, 0.2);
    EXPECT_NEAR(flt("IHDG"), m_int->fLastCOG, 1e-4);

    // Slow: the stored heading stays.
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 123.0f, P_INTERNAL_GPS, D_HEADING, nullptr, 4);
    putLe(velned, 4, 10, 4);
    putLe(velned, 8, 0, 4);
    feed(m_int, ubxFrame(0x01, 0x12, velned));
    EXPECT_FLOAT_EQ(flt("IHDG"), 123.0f);

    feed(m_int, ubxFrame(0x06, 0x41, {0xAB, 0x01}));
    char dump[412];
    T_NMEA_vGetEfuseData(dump, 1);
    EXPECT_EQ(std::string(dump), "b5 62 06 41 02 00 ab 01 f5 c8 ") << "the whole frame, checksum included";
}

// The binary error estimates within the limit of the text one; receivers without a fix send their
// largest number, which must not show as an estimate.
TEST_F(NmeaParse, BinaryErrorEstimatesOutOfRangeAreNoEstimate) {
    const struct {
        const char* what;
        std::string frame;
        float metres;  // negative: none written
    } cases[] = {
        {"u-blox, 2.5 m", ubxFrame(0x01, 0x02, tessix_test::ubxPosllh(47, 8, 2500)), 2.5f},
        {"u-blox, at the limit", ubxFrame(0x01, 0x02, tessix_test::ubxPosllh(47, 8, 100000000)), 1e5f},
        {"u-blox, past the limit", ubxFrame(0x01, 0x02, tessix_test::ubxPosllh(47, 8, 100000001)), -1},
        {"u-blox, before the first fix", ubxFrame(0x01, 0x02, tessix_test::ubxPosllh(0, 0, 0xFFFFFFFF)), -1},
        {"SiRF, 7.5 m", sirfFrame(tessix_test::sirfGeodetic(53.5, -6.5, 750)), 7.5f},
        {"SiRF, past the limit", sirfFrame(tessix_test::sirfGeodetic(53.5, -6.5, 10000001)), -1},
        {"SiRF, largest number", sirfFrame(tessix_test::sirfGeodetic(0, 0, 0xFFFFFFFF)), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        H_DATABASE_vDeleteEntry(FCC("IEPE"));
        m_ext->fPositionError = 3;
        feed(m_ext, c.frame);
        if (c.metres < 0) {
            EXPECT_FALSE(has("IEPE"));
            EXPECT_FLOAT_EQ(m_ext->fPositionError, 3);
        } else {
            EXPECT_FLOAT_EQ(flt("IEPE"), c.metres);
            EXPECT_FLOAT_EQ(m_ext->fPositionError, c.metres);
        }
    }
}

TEST_F(NmeaParse, VelocityFilterAcrossNorth) {
    // Course 10 at 1.2 m/s with a wide course accuracy: time constant 8; at 0.5 m/s: 16.
    struct Case {
        double speed;
        S32 cAcc;
        float expected;
    } cases[] = {{0.5, 0, 351.25f}, {1.2, 40000000, 352.5f}, {1.2, 100, 10.0f}};
    for (const Case& c : cases) {
        std::vector<U8> velned(36, 0);
        m_int->bCalculateCOG = TRUE;
        m_int->fLastCOG = 350;
        const double rad = 10 * M_PI / 180;
        putLe(velned, 4, (U32)(S32)lround(c.speed * 100 * cos(rad)), 4);
        putLe(velned, 8, (U32)(S32)lround(c.speed * 100 * sin(rad)), 4);
        putLe(velned, 32, (U32)c.cAcc, 4);
        feed(m_int, ubxFrame(0x01, 0x12, velned));
        EXPECT_NEAR(m_int->fLastCOG, c.expected, 0.1) << c.speed << " " << c.cAcc;
    }
}

TEST_F(NmeaParse, SirfFramesGiveTheErrorEstimateOrAreSwitchedToNmea) {
    // The error estimate at payload byte 50; the climb and heading rates before it are not it.
    std::string frame = sirfFrame(tessix_test::sirfGeodetic(53.5, -6.5, 750));
    std::string corrupt = frame;
    corrupt[10] ^= 0x55;
    feed(m_ext, corrupt);
    EXPECT_FALSE(has("IEPE"));
    feed(m_ext, frame);
    EXPECT_FLOAT_EQ(flt("IEPE"), 7.5f);
    EXPECT_TRUE(m_ext->bBinaryMsgReceived);
    EXPECT_EQ(sent(Q_TRANSMIT_UART2), "");
    feed(m_ext, sirfFrame({0x02, 0x00, 0x01}));
    const std::string out = sent(Q_TRANSMIT_UART2);
    ASSERT_EQ(out.size(), 32u) << "an unasked binary frame is answered with the switch to NMEA";
    EXPECT_EQ((U8)out[4], 0x81);
    EXPECT_EQ((U8)out[28], 0x01);
    EXPECT_EQ((U8)out[29], 0x26);
}

// A SiRF receiver's stream with the faults of a serial line: noise before the first sentence, a
// sentence with a corrupted checksum and a frame with a wrong sum, around its NMEA epoch and its
// geodetic navigation frame; it ends with a heading sentence like the recorded logs.
std::string sirfStreamWithFaults() {
    std::string bad = withChecksum("GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A");
    bad[bad.size() - 3] = (char)0xF3;
    std::string badFrame = sirfFrame({0x29, 0x00});
    badFrame[badFrame.size() - 3] = 0;
    return std::string("\x00\xff\x13garbage\x7f\r\n", 13) +
           withChecksum("GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,") +
           withChecksum("PSRFEPE,092750.000,A,0.8,6.1,4.2,0.0,180.0") + bad +
           withChecksum("GPRMC,092750.000,A,5321.6802,N,00630.3372,W,0.02,31.66,280511,,,A") +
           sirfFrame(tessix_test::sirfGeodetic(53 + 21.6802 / 60, -(6 + 30.3372 / 60), 750)) + badFrame +
           withChecksum("GPHDT,223.4,T");
}

// Recorded streams of several receiver kinds, split at odd places; each ends with a heading
// sentence that shows the whole stream has been taken.
TEST_F(NmeaParse, RecordedStreamsOfSeveralReceivers) {
    auto play = [&](const char* name, const std::string& log, NMEA_PORT_INFO* port, float sentinel) {
        ASSERT_FALSE(log.empty()) << name;
        for (size_t i = 0; i < log.size(); i += 7) feed(port, log.substr(i, 7));
        EXPECT_FLOAT_EQ(flt("IHDT"), sentinel) << name;
    };
    auto file = [](const char* name) {
        return tessix_test::readFile(std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures/nmea/" + name);
    };

    play("ublox.log", file("ublox.log"), m_int, 123.4f);
    EXPECT_EQ(m_int->eGPSType, GPS_TYPE_UBLOX);
    EXPECT_FLOAT_EQ(flt("IEPE"), 2.5f);
    EXPECT_EQ(u32("IPFI"), 1u);
    EXPECT_EQ(u32("ISAN"), 8u);
    EXPECT_EQ(u32("IGSM"), 3u);
    EXPECT_EQ(u32("ITME"), 3920186119u) << "two-digit years are 20yy";
    EXPECT_EQ(u32("ISA1") & 0x7F, 4u);
    EXPECT_NE(u32("ISA1") & 0x80000000u, 0u) << "satellite 4 is in use";
    EXPECT_EQ(u32("ISB2"), 66u | (50u << 8) | (120u << 15) | (38u << 24) | 0x80000000u);

    play("SiRF", sirfStreamWithFaults(), m_ext, 223.4f);
    EXPECT_EQ(m_ext->eGPSType, GPS_TYPE_NAVMAN);
    EXPECT_FLOAT_EQ(flt("IEPE"), 7.5f) << "the binary frame's estimate follows the sentence's";
    EXPECT_EQ(u32("ITME"), 1306574870u);
    EXPECT_EQ(u32("CGPS"), (U32)ID_EXTERNAL_GPS);

    m_ext = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    play("legacy.log", file("legacy.log"), m_ext, 323.4f);
    EXPECT_EQ(m_ext->eGPSType, GPS_TYPE_LEGACY);
    EXPECT_FLOAT_EQ(flt("IEPE"), 5.3f) << "HDOP 1.0 of the last GGA; the bad-checksum one is lost";
    EXPECT_EQ(u32("ISAN"), 4u);
    EXPECT_EQ(u32("ITME"), 946684800u + 11 * 60 + 22);
}

}  // namespace

// Sentence dispatch: position, fix, time, satellite, heading, compass and remote sentences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "fixtures/receiver_logs.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "nav/t_nav_chartmenus.h"
#include "nmea_fixture.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/system_state.h"
#include "sensors/t_btremote_msg.h"
#include "sensors/t_nmea_internal.h"

namespace {

using tessix_test::haveProgram;
using tessix_test::NmeaParse;
using tessix_test::runProgram;
using tessix_test::TempDir;
using tessix_test::withChecksum;
using tessix_test::writeBytes;

POINT mercator(double lat, double lon) {
    POSITION pos{lat, lon};
    POINT pt{0, 0};
    nv_DegrToMeter(&pos, &pt);
    return pt;
}

TEST_F(NmeaParse, GgaPublishesPositionFixAndReceiverValues) {
    parse(m_ext, "GPGGA,123519,4807.038,N,01131.000,W,1,00,0.9,545.4,M,46.9,M,3.5,0042*47");
    const POINT pt = mercator(48 + 7.038 / 60, -(11 + 31.0 / 60));
    EXPECT_EQ(s32("ILAT"), pt.y);
    EXPECT_EQ(s32("ILON"), pt.x);
    EXPECT_EQ(s32("SLAT"), pt.y);
    EXPECT_EQ(u32("IPFI"), 1u);
    EXPECT_EQ(u32("UGPS"), 1u) << "fix quality changed from 0";
    EXPECT_EQ(u32("ISAN"), 12u) << "a fix with 0 satellites counts 12";
    EXPECT_FLOAT_EQ(flt("IHDP"), 0.9f);
    EXPECT_NEAR(flt("IALT"), dConvertToInternal(545.4, D_DEPTH, U_METRES), 1e-3);
    EXPECT_FLOAT_EQ(flt("IDGA"), 3.5f);
    EXPECT_EQ(u32("IDGS"), 42u);
    EXPECT_FALSE(has("IEPE")) << "only legacy receivers estimate the error from HDOP";
    EXPECT_TRUE(has("ILTD"));

    // A legacy receiver: EPE from HDOP.
    m_ext->eGPSType = GPS_TYPE_LEGACY;
    parse(m_ext, "GPGGA,123520,4807.038,N,01131.000,W,2,07,2.0,545.4,M,46.9,M,,*47");
    EXPECT_EQ(u32("ISAN"), 7u);
    EXPECT_FLOAT_EQ(flt("IEPE"), 10.6f);
    EXPECT_EQ(u32("IDGS"), 42u) << "empty differential fields write nothing";
    EXPECT_FLOAT_EQ(flt("IDGA"), 3.5f);
}

TEST_F(NmeaParse, GgaWithoutPositionDropsTheFixAndRestoresTheLastPosition) {
    const POINT saved = mercator(10, 20);
    H_DATABASE_bUpdateValueS32(FCC("SLAT"), saved.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SLON"), saved.x, P_NORMAL);
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5, P_NMEA2K_GPS, D_POSITION_LAT_MM, nullptr, 4);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), 6, P_NMEA2K_GPS, D_POSITION_LON_MM, nullptr, 4);
    m_ext->u32PFI = 1;
    parse(m_ext, "GPGGA,123519,,,,,0,00,,,M,,M,,*66");
    EXPECT_EQ(u32("IPFI"), 0u);
    EXPECT_EQ(m_ext->u32PFI, 0u);
    EXPECT_EQ(s32("ILAT"), saved.y);
    EXPECT_EQ(s32("ILON"), saved.x);
}

// The date and time of an RMC become seconds since 1970 (UTC).
TEST_F(NmeaParse, RmcDateAndTimeBecomeSecondsSince1970) {
    struct Case {
        const char* time;
        const char* date;
        U32 expected;
    } cases[] = {
        {"000000", "010100", 946684800u},
        {"123456.00", "290224", 1709210096u},
        {"235959", "311299", 4102444799u},
    };
    for (const Case& c : cases) {
        parse(m_int, std::string("GPRMC,") + c.time + ",A,4807.038,N,01131.000,E,0.0,," + c.date + ",,,A*00");
        EXPECT_EQ(u32("ITME"), c.expected) << c.date;
        EXPECT_EQ(u32("IDTM"), c.expected) << c.date;
        EXPECT_EQ(u32("STDB"), 1213461000u);
    }
    // Bad dates write no time.
    H_DATABASE_vDeleteEntry(FCC("ITME"));
    parse(m_int, "GPRMC,000000,A,4807.038,N,01131.000,E,0.0,,3201,,,A*00");
    parse(m_int, "GPRMC,000000,A,4807.038,N,01131.000,E,0.0,,321300,,,A*00");
    EXPECT_FALSE(has("ITME"));
}

TEST_F(NmeaParse, RmcSpeedCourseAndHeading) {
    // Void status: nothing at all.
    parse(m_ext, "GPRMC,123519,V,4807.038,N,01131.000,E,3.0,84.4,230394,,,A*00");
    EXPECT_FALSE(has("ISOG"));
    EXPECT_FALSE(has("ILAT"));

    // u-blox: no smoothing; a course of 0.0 is a course.
    m_ext->eGPSType = GPS_TYPE_UBLOX;
    parse(m_ext, "GPRMC,123519,A,4807.038,N,01131.000,E,3.0,0.0,230394,,,A*00");
    EXPECT_NEAR(flt("ISOG"), dConvertToInternal(3.0, D_SPEED, U_KNOTS), 1e-4);
    EXPECT_FLOAT_EQ(flt("IHDG"), 0.0f);
    // An empty course keeps the stored heading.
    parse(m_ext, "GPRMC,123520,A,4807.038,N,01131.000,E,3.0,,230394,,,A*00");
    EXPECT_FLOAT_EQ(flt("IHDG"), 0.0f);
    parse(m_ext, "GPRMC,123521,A,4807.038,N,01131.000,E,3.0,45.0,230394,,,A*00");
    EXPECT_FLOAT_EQ(flt("IHDG"), 45.0f);
}

// Receivers that are not u-blox have their speed averaged over ten sentences; while such a
// source is current its speed is published every second sentence.
TEST_F(NmeaParse, RmcSpeedOfOtherReceiversIsAveragedOverTenSentences) {
    const float five = (float)dConvertToInternal(5.0, D_SPEED, U_KNOTS);
    for (int i = 1; i <= 10; i++) {
        char lat[16];
        snprintf(lat, sizeof lat, "48%02d.000", i);
        H_DATABASE_vDeleteEntry(FCC("ISOG"));
        parse(m_ext, std::string("GPRMC,123519,A,") + lat + ",N,01131.000,E,5.0,90.0,230394,,,A*00");
        if (i == 1 || i % 2 == 0)
            EXPECT_NEAR(flt("ISOG"), five * i / 10, 1e-3) << i;
        else
            EXPECT_FALSE(has("ISOG")) << i;
    }
}

TEST_F(NmeaParse, RmcWithoutMovementKeepsThePreviousCourseAndZeroesCrawlSpeed) {
    const std::string at = "GPRMC,123519,A,4807.038,N,01131.000,E,";
    parse(m_int, at + "5.0,10.0,230394,,,A*00");
    parse(m_int, at + "5.0,77.0,230394,,,A*00");
    EXPECT_FLOAT_EQ(flt("IHDG"), 10.0f) << "the course of a receiver that has not moved is the previous one";
    parse(m_int, at + "0.097,77.0,230394,,,A*00");
    parse(m_int, at + "0.097,77.0,230394,,,A*00");
    EXPECT_NEAR(flt("ISOG"), dConvertToInternal(1.0, D_SPEED, U_KNOTS), 1e-5) << "crawl speed counts as 0";
}

TEST_F(NmeaParse, GsaAndGsvFillTheSatelliteRecords) {
    parse(m_int, "GPGSA,A,3,04,05,,,,,,,,,,,2.0,1.5,1.2*00");
    EXPECT_EQ(u32("IGSM"), 3u);
    parse(m_int, "GPGSV,3,1,12,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47*00");
    const U32 sat4 = 4u | (40u << 8) | (83u << 15) | (46u << 24) | 0x80000000u;
    EXPECT_EQ(u32("ISA1"), sat4);
    EXPECT_EQ(u32("ISA3"), 9u | (7u << 8) | (344u << 15) | (39u << 24)) << "not in use";
    H_DATABASE_bUpdateEverythingU32(FCC("ISAD"), 7, P_INTERNAL_GPS, D_SAT_DATA, nullptr, 4);
    H_DATABASE_bUpdateEverythingU32(FCC("ISAK"), 7, P_INTERNAL_GPS, D_SAT_DATA, nullptr, 4);
    parse(m_int, "GPGSV,3,3,12,24,05,111,30*00");
    EXPECT_EQ(u32("ISA9"), 24u | (5u << 8) | (111u << 15) | (30u << 24));
    EXPECT_EQ(u32("ISAD"), 0u) << "channels 13 to 20 are cleared by the last message";
    EXPECT_EQ(u32("ISAK"), 0u);

    // GLONASS goes to its own keys.
    parse(m_int, "GLGSV,1,1,01,65,33,045,40*00");
    EXPECT_EQ(u32("ISB1"), 65u | (33u << 8) | (45u << 15) | (40u << 24));
}

// A multi-constellation receiver: one GSA per constellation each epoch, GSV of five
// constellations. The GPS records hold GPS satellites only, and each epoch's GSA set the used
// flags and the fix mode afresh.
TEST_F(NmeaParse, MultiConstellationEpochs) {
    const tessix_test::ReceiverLog log = tessix_test::ubloxGnssLog();
    auto sat = [](const char(&k)[5]) {
        const U32 r = u32(k);
        return std::make_pair(r & 0x7F, (r & 0x80000000u) != 0);
    };
    using Sat = std::pair<U32, bool>;
    feed(m_int, log.epochs[0]);
    EXPECT_EQ(u32("IGSM"), 3u);
    static const char kGps[8][5] = {"ISA1", "ISA2", "ISA3", "ISA4", "ISA5", "ISA6", "ISA7", "ISA8"};
    const U32 numbers[] = {4, 5, 9, 12, 24, 25, 29, 31};
    for (int i = 0; i < 8; i++) EXPECT_EQ(u32(kGps[i]) & 0x7F, numbers[i]) << kGps[i];
    EXPECT_EQ(u32("ISA9"), 0u);
    EXPECT_EQ(sat("ISA1"), Sat(4, true));
    EXPECT_EQ(sat("ISA5"), Sat(24, true));
    EXPECT_EQ(sat("ISA6"), Sat(25, false)) << "Galileo 25 in use is not GPS 25";
    EXPECT_EQ(sat("ISA7"), Sat(29, false));
    EXPECT_EQ(sat("ISB1"), Sat(65, true));
    EXPECT_EQ(sat("ISB2"), Sat(66, true));
    EXPECT_FALSE(has("IHDG")) << "no course at rest: no heading, not 0";

    H_DATABASE_vDeleteEntry(FCC("IGSM"));  // as its time-out would
    feed(m_int, log.epochs[1]);
    EXPECT_EQ(u32("IGSM"), 3u) << "the fix mode is written every epoch";
    EXPECT_EQ(sat("ISA5"), Sat(24, false)) << "24 left the fix";
    EXPECT_EQ(sat("ISA7"), Sat(29, true)) << "29 joined it";
    EXPECT_EQ(sat("ISB3"), Sat(67, true));
    const POINT pt = mercator(log.lat, log.lon);
    EXPECT_EQ(s32("ILAT"), pt.y);
    EXPECT_EQ(s32("ILON"), pt.x);
}

// Receivers before NMEA 4.10 send their GSA sentences without a system id: a run of them is one
// epoch. GPGSA and GLGSA of a receiver that names each constellation by its talker likewise.
TEST_F(NmeaParse, GsaRunsWithoutSystemIds) {
    auto used = [](const char(&k)[5]) { return (u32(k) & 0x80000000u) != 0; };
    const std::string gsv = withChecksum("GPGSV,1,1,02,04,40,083,46,12,77,210,47") +
                            withChecksum("GLGSV,1,1,02,65,33,045,40,70,50,120,38");
    for (const char* talkers : {"GNGN", "GPGL"}) {
        SCOPED_TRACE(talkers);
        const std::string gps = std::string(talkers, 2), glonass = std::string(talkers + 2, 2);
        feed(m_ext, withChecksum("GNRMC,123519.00,V,,,,,,,230394,,,N") +
                        withChecksum(gps + "GSA,A,3,04,12,,,,,,,,,,,1.8,0.9,1.6") +
                        withChecksum(glonass + "GSA,A,3,65,,,,,,,,,,,,1.8,0.9,1.6") + gsv);
        EXPECT_TRUE(used("ISA1") && used("ISA2") && used("ISB1"));
        EXPECT_FALSE(used("ISB2"));
        feed(m_ext, withChecksum("GNRMC,123520.00,V,,,,,,,230394,,,N") +
                        withChecksum(gps + "GSA,A,3,04,,,,,,,,,,,,1.8,0.9,1.6") +
                        withChecksum(glonass + "GSA,A,3,70,,,,,,,,,,,,1.8,0.9,1.6") + gsv);
        EXPECT_TRUE(used("ISA1") && used("ISB2"));
        EXPECT_FALSE(used("ISA2") || used("ISB1")) << "the next epoch starts the list again";
    }
}

// NMEA 4.10 ends a GSV sentence with its signal id: it is no satellite, and a second signal's
// set of the same satellites does not overwrite the first.
TEST_F(NmeaParse, GsvSignalIdsAreNoSatellites) {
    feed(m_int, withChecksum("GPGSV,1,1,03,04,40,083,46,05,17,308,41,09,07,344,39,1"));
    EXPECT_EQ(u32("ISA3") & 0x7F, 9u);
    EXPECT_FALSE(has("ISA4")) << "the signal id made no satellite 1";
    feed(m_int, withChecksum("GPGSV,1,1,02,04,40,083,20,05,17,308,18,8"));
    EXPECT_EQ(u32("ISA1") >> 24 & 0x7F, 46u) << "the L5 set left the L1 signals alone";
    EXPECT_EQ(u32("ISA3") & 0x7F, 9u);
    feed(m_int, withChecksum("GPGSV,1,1,00,1"));
    EXPECT_EQ(u32("ISA1"), 4u | (40u << 8) | (83u << 15) | (46u << 24)) << "no satellite blocks at all";
}

// --- Satellite counts of multi-constellation receivers ---

struct Satellite {
    int id, elevation, azimuth, snr;
};

// One constellation's satellites in one signal: a GSV group (signal -1: none, before NMEA 4.10).
struct SkyGroup {
    const char* talker;
    int system;  // of the GSA that names the used ones
    int signal;
    std::vector<Satellite> sats;
};

// One GSA sentence: the talker, the system id (-1: none) and the satellites used.
struct UsedList {
    const char* talker;
    int system;
    std::vector<int> ids;
};

std::string gsvSentences(const SkyGroup& g) {
    std::string out;
    const int n = ((int)g.sats.size() + 3) / 4;
    for (int m = 1; m <= std::max(n, 1); m++) {
        std::string body = std::string(g.talker) + "GSV," + std::to_string(std::max(n, 1)) + "," +
                           std::to_string(m) + "," + std::to_string(g.sats.size());
        for (size_t k = (size_t)(m - 1) * 4; k < g.sats.size() && k < (size_t)m * 4; k++) {
            char block[32];
            snprintf(block, sizeof block, ",%02d,%02d,%03d,%02d", g.sats[k].id, g.sats[k].elevation,
                     g.sats[k].azimuth, g.sats[k].snr);
            body += block;
        }
        if (g.signal >= 0) {
            char id[4];
            snprintf(id, sizeof id, ",%X", g.signal);
            body += id;
        }
        out += withChecksum(body) + "\r\n";
    }
    return out;
}

std::string gsaSentence(const UsedList& u) {
    std::string body = std::string(u.talker) + "GSA,A,3";
    for (int k = 0; k < 12; k++)
        body += "," + (k < (int)u.ids.size() ? std::to_string(u.ids[k]) : std::string());
    body += ",1.2,0.6,1.0";
    if (u.system >= 0) body += "," + std::to_string(u.system);
    return withChecksum(body) + "\r\n";
}

std::vector<Satellite> sky(std::initializer_list<int> ids, int base) {
    std::vector<Satellite> out;
    for (int id : ids)
        out.push_back({id, (base + id * 7) % 80 + 5, (base * 3 + id * 37) % 360, 25 + id % 20});
    return out;
}

struct Receiver {
    const char* name;
    std::vector<UsedList> used;
    std::vector<SkyGroup> groups;
    // Whether gpsd 3.22 reads the receiver as NMEA 4.11 has it. With GSA sentences of the talker GN
    // it starts its sky view afresh at a talker's first GSV after another's, and places the
    // satellites by the GPS numbering whatever the system id says (BeiDou 20 taken for GPS 20):
    // there the counts NMEA 4.11 defines are checked without it.
    bool gpsdReadsIt;

    std::string epoch(int k) const {
        char t[16];
        snprintf(t, sizeof t, "1200%02d.00", k);
        std::string out =
            withChecksum(std::string("GNRMC,") + t + ",A,5230.0000,N,01320.0000,E,0.0,0.0,291226,,,A,V") +
            "\r\n" +
            withChecksum(std::string("GNGGA,") + t + ",5230.0000,N,01320.0000,E,1,12,0.6,35.0,M,40.0,M,,") +
            "\r\n";
        for (const UsedList& u : used) out += gsaSentence(u);
        for (const SkyGroup& g : groups) out += gsvSentences(g);
        return out;
    }
    // What NMEA 4.11 makes of it: every satellite once per group, used when its system's GSA names it.
    std::pair<U32, U32> counts() const {
        U32 inView = 0, inUse = 0;
        for (const SkyGroup& g : groups)
            for (const Satellite& s : g.sats) {
                inView++;
                for (const UsedList& u : used)
                    if ((u.system == g.system || (u.system < 0 && std::string(u.talker) == g.talker) ||
                         (u.system < 0 && std::string(u.talker) == "GN" &&
                          (g.system == 1 || g.system == 2))) &&
                        std::count(u.ids.begin(), u.ids.end(), s.id))
                        inUse++;
            }
        return {inView, inUse};
    }
};

// The last sky view gpsd reports for the sentences (gpsfake feeding them to gpsd on a
// pseudo-terminal of its own): its satellites in view and used.
bool gpsdSky(const std::string& sentences, const TempDir& dir, U32* inView, U32* used) {
    const std::string log = dir.file("receiver.nmea");
    if (!writeBytes(log, std::vector<U8>(sentences.begin(), sentences.end()))) return false;
    std::string out;
    if (runProgram(
            {"/usr/bin/env", "TMPDIR=" + dir.path(), "/usr/bin/gpsfake", "-1", "-p", "-c", "0.02", log}, "",
            &out) != 0)
        return false;
    const size_t sky = out.rfind("{\"class\":\"SKY\"");
    if (sky == std::string::npos) return false;
    auto number = [&](const char* field, U32* v) {
        const size_t at = out.find(field, sky);
        return at != std::string::npos && sscanf(out.c_str() + at + strlen(field), "%u", v) == 1;
    };
    return number("\"nSat\":", inView) && number("\"uSat\":", used);
}

// Receivers of several constellations and signals: the counts of satellites in view and used, per
// talker and signal id (GSV) and per system (GSA) as NMEA 4.10 and 4.11 define them, agree with
// gpsd's reading of the same sentences. The first cycle's counts appear once the next epoch begins.
TEST_F(NmeaParse, SatelliteCountsAsGpsdCountsThem) {
    if (!haveProgram("/usr/bin/gpsfake") || !haveProgram("/usr/sbin/gpsd")) GTEST_SKIP() << "no gpsd";
    const std::vector<Receiver> receivers = {
        {"dual band, four constellations, a GSA per talker (NMEA 4.11)",
         {{"GP", 1, {2, 5, 12, 15, 18, 25}},
          {"GL", 2, {65, 66, 72}},
          {"GA", 3, {4, 9, 11, 24}},
          {"GB", 4, {6, 14, 20, 33}}},
         {{"GP", 1, 1, sky({2, 5, 12, 13, 15, 18, 20, 25, 29}, 1)},
          {"GP", 1, 6, sky({2, 5, 12, 25}, 1)},
          {"GL", 2, 1, sky({65, 66, 72, 81}, 2)},
          {"GL", 2, 3, sky({65, 66, 72}, 2)},
          {"GA", 3, 7, sky({4, 9, 11, 24, 30}, 3)},
          {"GA", 3, 1, sky({4, 9, 11, 24}, 3)},
          {"GB", 4, 1, sky({6, 14, 20, 33, 35}, 4)},
          {"GB", 4, 0xB, sky({6, 14, 20, 33}, 4)}},
         true},
        {"dual band, GNGSA with system ids and BeiDou numbers past 37 (NMEA 4.11)",
         {{"GN", 1, {2, 5, 12, 15, 18, 20, 25, 26, 27, 28, 29, 31}},
          {"GN", 1, {32}},
          {"GN", 2, {65, 66}},
          {"GN", 3, {4, 9, 11}},
          {"GN", 4, {6, 20, 41, 44}}},
         {{"GP", 1, 1, sky({2, 5, 12, 15, 18, 20, 25, 26, 27, 28, 29, 31, 32}, 1)},
          {"GP", 1, 8, sky({2, 5, 12, 25}, 1)},
          {"GL", 2, 1, sky({65, 66, 67}, 2)},
          {"GA", 3, 7, sky({4, 9, 11, 24}, 3)},
          {"GA", 3, 2, sky({4, 9}, 3)},
          {"GB", 4, 1, sky({6, 20, 41, 44, 58}, 4)},
          {"GB", 4, 5, sky({6, 41}, 4)}},
         false},
        {"GPS and GLONASS, GNGSA without system ids, no signal ids (NMEA 4.0)",
         {{"GN", -1, {4, 5, 9, 12}}, {"GN", -1, {65, 70}}},
         {{"GP", 1, -1, sky({4, 5, 9, 12, 24}, 5)}, {"GL", 2, -1, sky({65, 70, 71}, 6)}},
         true},
        {"GPS only (NMEA 2.3)",
         {{"GP", -1, {4, 9, 12}}},
         {{"GP", 1, -1, sky({4, 9, 12, 17, 22, 31}, 7)}},
         true},
    };
    TempDir dir;
    for (const Receiver& r : receivers) {
        SCOPED_TRACE(r.name);
        std::string all;
        for (int k = 0; k < 3; k++) all += r.epoch(k);
        feed(m_int, all);
        const std::pair<U32, U32> want = r.counts();
        if (r.gpsdReadsIt) {
            U32 gpsdInView = 0, gpsdUsed = 0;
            ASSERT_TRUE(gpsdSky(all, dir, &gpsdInView, &gpsdUsed));
            EXPECT_EQ(gpsdInView, want.first) << "gpsd reads the capture as the test means it";
            EXPECT_EQ(gpsdUsed, want.second);
        }
        EXPECT_EQ(u32("ISIV"), want.first);
        EXPECT_EQ(u32("ISIU"), want.second);
    }
}

// A GSV group whose messages come out of order, or with one lost, counts no satellite; the next
// whole group counts again.
TEST_F(NmeaParse, SatelliteCountsLeaveOutBrokenGroups) {
    const std::string gsa = withChecksum("GPGSA,A,3,04,05,,,,,,,,,,,1.2,0.6,1.0") + "\r\n";
    const std::string m1 =
        withChecksum("GPGSV,2,1,05,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47") + "\r\n";
    const std::string m2 = withChecksum("GPGSV,2,2,05,24,05,111,30") + "\r\n";
    feed(m_int, gsa + m1 + m2 + gsa + m2 + m1 + gsa);
    EXPECT_EQ(u32("ISIV"), 5u) << "the first epoch's group is whole";
    feed(m_int, m1 + gsa + m1 + m2 + gsa);
    EXPECT_EQ(u32("ISIV"), 5u) << "the second message missing in one epoch";
    EXPECT_EQ(u32("ISIU"), 2u);
}

TEST_F(NmeaParse, AWeakerPortsSatellitesWaitUntilTheStrongerOnesGoQuiet) {
    parse(m_ext, "GPGSV,1,1,01,04,40,083,46*00");
    parse(m_int, "GPGSV,1,1,01,07,40,083,46*00");
    EXPECT_EQ(u32("ISA1") & 0x7F, 4u) << "the internal receiver is weaker than the external one";
}

TEST_F(NmeaParse, HdgHeadingWithOffsetAndTheAverageAcrossNorth) {
    H_DATABASE_bUpdateValueS32(FCC("SCHO"), 350, P_NORMAL);
    parse(m_ext, "HCHDG,20.0,,,,*00");
    EXPECT_FLOAT_EQ(flt("IHDM"), 10.0f);
    EXPECT_FALSE(has("IHDC")) << "no deviation direction: only the sensor heading";
    H_DATABASE_bUpdateValueS32(FCC("SCHO"), 0, P_NORMAL);

    const float headings[] = {355, 356, 357, 358, 359, 1, 2};
    const float written[] = {355, -1, 357, -1, 359, -1, 359.4f};
    for (int i = 0; i < 7; i++) {
        H_DATABASE_vDeleteEntry(FCC("IHDC"));
        char s[64];
        snprintf(s, sizeof s, "HCHDG,%.1f,0.0,E,0.0,E*00", headings[i]);
        parse(m_ext, s);
        if (written[i] < 0)
            EXPECT_FALSE(has("IHDC")) << i;
        else
            EXPECT_NEAR(flt("IHDC"), written[i], 1e-3) << i;
    }
}

// NMEA 0183 lets a compass leave the deviation empty; its variation still gives the true heading.
// A deviation that is there but unreadable spoils the sentence.
TEST_F(NmeaParse, HdgTrueHeadingWithAndWithoutDeviation) {
    const struct {
        const char* sentence;
        float trueHeading;  // negative: none written
        char direction;
        float deviation;
    } cases[] = {
        {"HEHDG,109.5,,,13.9,E*00", 123.4f, 0, 0},
        {"HCHDG,20.0,3.0,W,2.5,W*00", 17.5f, 'W', 3.0f},
        {"HCHDG,20.0,0.0,E,,*00", -1, 'E', 0},
        {"HCHDG,20.0,3.0,,2.5,E*00", -1, 0, 0},
        {"HCHDG,20.0,,E,2.5,E*00", -1, 0, 0},
        {"HCHDG,20.0,nan,E,2.5,E*00", -1, 0, 0},
        {"HCHDG,20.0,,*00", -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        nmea::vResetSentencesForTest();
        H_DATABASE_vDeleteEntry(FCC("IHDC"));
        H_DATABASE_vDeleteEntry(FCC("IHDM"));
        s_cMagDevDirection = 'W';
        s_fMagDeviation = 9;
        parse(m_ext, c.sentence);
        EXPECT_TRUE(has("IHDM"));
        if (c.trueHeading < 0)
            EXPECT_FALSE(has("IHDC"));
        else
            EXPECT_NEAR(flt("IHDC"), c.trueHeading, 1e-4);
        EXPECT_EQ(s_cMagDevDirection, c.direction) << "an empty deviation is not sent on as a number";
        if (c.direction) {
            EXPECT_FLOAT_EQ(s_fMagDeviation, c.deviation);
        }
    }
}

TEST_F(NmeaParse, HeadingSentencesNeedTheirFields) {
    parse(m_ext, "HCROT,3.5,V*00");
    EXPECT_FALSE(has("IROT"));
    parse(m_ext, "HCROT,3.5,A*00");
    EXPECT_FLOAT_EQ(flt("IROT"), 3.5f);
    parse(m_ext, "HCHDT,12.5*00");
    EXPECT_FALSE(has("IHDT"));
    parse(m_ext, "HCHDT,12.5,T*00");
    EXPECT_FLOAT_EQ(flt("IHDT"), 12.5f);
}

TEST_F(NmeaParse, CompassRepliesMarkTheCompassAndAskForItsRateOnce) {
    parse(m_ext, "PZRK160,5,-3*00");
    EXPECT_EQ(s32("IPTH"), 5);
    EXPECT_EQ(s32("IROL"), -3);
    EXPECT_EQ(m_ext->eGPSType, GPS_TYPE_COMPASS);
    EXPECT_TRUE(s_aPortStatusArray[2].bLocked);
    EXPECT_EQ(sent(Q_TRANSMIT_UART2), tessix_test::withChecksum("PZRK153,5"));
    parse(m_ext, "PZRK151,1,7,-2,99*00");
    EXPECT_EQ(s32("JCSV"), 7);
    EXPECT_EQ(s32("JCHV"), -2);
    EXPECT_EQ(u32("JCCB"), 99u);
    EXPECT_EQ(sent(Q_TRANSMIT_UART2), "") << "the rate is asked for once";
    parse(m_ext, "PZRK104,1*00");
    EXPECT_FALSE(has("CGPS"));
}

// Receiver identification by its proprietary sentences.
TEST_F(NmeaParse, ProprietarySentencesNameTheReceiver) {
    parse(m_int, "PUBX,00,1*00");
    EXPECT_EQ(m_int->eGPSType, GPS_TYPE_UBLOX);
    m_ext->pSerialInfo->nNewBaudRate = 4800;
    parse(m_ext, "PSRFEPE,092750.000,A,0.8,6.1,4.2,0.0,180.0*00");
    EXPECT_EQ(m_ext->eGPSType, GPS_TYPE_NAVMAN);
    EXPECT_EQ(m_ext->pSerialInfo->nNewBaudRate, 38400);
    EXPECT_FLOAT_EQ(flt("IEPE"), 6.1f);
}

// A compass that delivers no position must not keep the fix indicator or the source alive.
TEST_F(NmeaParse, OnlyPortsWithAPositionSpeakForTheFixAndTheSource) {
    parse(m_ext, "HCHDG,20.0,0.0,E,2.5,E*00");
    parse(m_ext, "PZRK160,5,-3*00");
    EXPECT_FALSE(has("CGPS"));
    EXPECT_FALSE(has("IPFI"));
    parse(m_int, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47");
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS);
    EXPECT_EQ(u32("IPFI"), 1u);
    parse(m_ext, "HCHDT,10.0,T*00");
    EXPECT_EQ(u32("CGPS"), (U32)ID_INTERNAL_GPS) << "the stronger compass port does not take the source over";
}

// The position record behind "IPOS" belongs to whoever won the write.
TEST_F(NmeaParse, IposKeepsTheStrongerSourcesPosition) {
    parse(m_ext, "GPGGA,123519,1000.000,N,02000.000,E,1,08,0.9,5.4,M,46.9,M,,*47");
    void* p = nullptr;
    ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(FCC("IPOS"), &p));
    const POSITION* pos = static_cast<const POSITION*>(p);
    EXPECT_DOUBLE_EQ(pos->lat, 10.0);
    parse(m_int, "GPGGA,123519,3000.000,N,04000.000,E,1,08,0.9,5.4,M,46.9,M,,*47");
    ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(FCC("IPOS"), &p));
    pos = static_cast<const POSITION*>(p);
    EXPECT_DOUBLE_EQ(pos->lat, 10.0) << "the weaker internal receiver overwrote the published record";
    EXPECT_DOUBLE_EQ(pos->lon, 20.0);
    EXPECT_EQ(s32("ILAT"), mercator(10, 20).y);
}

// Only the source whose time the system follows sets the clock, and only on a jump of an hour.
TEST_F(NmeaParse, OnlyTheWinningSourceSetsTheClock) {
    parse(m_ext, "GPRMC,000000,A,1000.000,N,02000.000,E,0.0,,010100,,,A*00");
    EXPECT_EQ(nmea::u32LastClockTime(), 946684800u);
    parse(m_int, "GPRMC,050000,A,1000.000,N,02000.000,E,0.0,,010100,,,A*00");
    EXPECT_EQ(nmea::u32LastClockTime(), 946684800u) << "the weaker port moved the clock";
    parse(m_ext, "GPRMC,005959,A,1000.000,N,02000.000,E,0.0,,010100,,,A*00");
    EXPECT_EQ(nmea::u32LastClockTime(), 946684800u) << "less than an hour";
    parse(m_ext, "GPRMC,010000,A,1000.000,N,02000.000,E,0.0,,010100,,,A*00");
    EXPECT_EQ(nmea::u32LastClockTime(), 946688400u);
}

TEST_F(NmeaParse, AisSentencesOpenTheAisMenusAndLeaveTheirPortsGpsAlone) {
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    parse(m_ext, "AIVDO,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0*00");
    EXPECT_TRUE(T_NAV_bAISMenusRegistered());
    EXPECT_TRUE(m_ext->bChannelIsAIS);
    const std::string vdm = tessix_test::withChecksum("AIVDM,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0", '!');
    parse(m_ext, vdm.substr(1, vdm.size() - 3));
    EXPECT_EQ(s_aAisDB.NumOfTargets, 1u);
    m_ext->nDataTimeout = 9;
    parse(m_ext, "GPRMC,101500.00,A,5430.0000,N,01000.0000,E,0.1,,120624,,,A*00");
    parse(m_ext, "GPHDT,10.0,T*00");
    EXPECT_FLOAT_EQ(flt("IHDT"), 10.0f) << "the GPS of an AIS receiver shares its port";
    EXPECT_TRUE(has("ILAT"));
    m_ext->nDataTimeout = 9;
    parse(m_ext, "AIVDO,1,1,,A,15M67FC000G?ufbE`FepT@3n00Sa,0*00");
    EXPECT_EQ(m_ext->nDataTimeout, 0) << "AIS sentences keep their port alive";
}

// Each message gives its own target fresh values and each new own fix the whole pool: after
// either, the pool holds what a whole-pool pass computes.
TEST_F(NmeaParse, AisCollisionValuesFollowEachMessageAndEachNewFix) {
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 45.0f, P_NORMAL);
    parse(m_ext, "GPRMC,101500.00,A,5430.0000,N,01000.0000,E,12.0,45.0,120624,,,A*00");
    const char* payloads[] = {"15M67FC000G?ufbE`FepT@3n00Sa", "13u?etPv2;0n:dDPwUM1U1Cb069D"};
    for (const char* p : payloads) {
        const std::string vdm = withChecksum(std::string("AIVDM,1,1,,A,") + p + ",0", '!');
        parse(m_ext, vdm.substr(1, vdm.size() - 3));
    }
    ASSERT_EQ(s_aAisDB.NumOfTargets, 2u);
    auto expectWholePoolValues = [](const char* when) {
        double cpa[2], tcpa[2];
        for (int i = 0; i < 2; i++) {
            EXPECT_TRUE(s_aAisDB.TargetStruct[i].aisInfo.validityFlag[AIS_VALID_CPA]) << when;
            cpa[i] = s_aAisDB.TargetStruct[i].aisInfo.CPA;
            tcpa[i] = s_aAisDB.TargetStruct[i].aisInfo.TCPA;
        }
        T_NMEA_vAisCalculateCollisionValue();
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(cpa[i], s_aAisDB.TargetStruct[i].aisInfo.CPA) << when << ", target " << i;
            EXPECT_EQ(tcpa[i], s_aAisDB.TargetStruct[i].aisInfo.TCPA) << when << ", target " << i;
        }
    };
    expectWholePoolValues("after the messages");
    const double before = s_aAisDB.TargetStruct[0].aisInfo.CPA;
    parse(m_ext, "GPRMC,101501.00,A,5431.0000,N,01002.0000,E,12.0,45.0,120624,,,A*00");
    EXPECT_NE(s_aAisDB.TargetStruct[0].aisInfo.CPA, before) << "the own boat moved";
    expectWholePoolValues("after a new fix");
}

TEST_F(NmeaParse, SentencesAreDroppedInPlaybackAndSimulation) {
    s_u32SystemState = STATE_PLAYBACK;
    parse(m_ext, "GPHDT,10.0,T*00");
    EXPECT_FALSE(m_ext->bSentenceReceived);
    s_u32SystemState = STATE_SIMULATION;
    parse(m_ext, "GPHDT,10.0,T*00");
    EXPECT_TRUE(m_ext->bSentenceReceived);
    EXPECT_FALSE(has("IHDT"));
    s_u32SystemState = STATE_NORMAL_RUN;
}

class RemoteFrames : public NmeaParse {
protected:
    template <typename M>
    static M* next() {
        auto* m = reinterpret_cast<M*>(L_MBOX_Receive(M_BT_REMOTE));
        EXPECT_NE(m, nullptr);
        if (m) {
            EXPECT_EQ(m->Header.Cmd, CMD_ID_BLUETOOTH_REMOTE_RX);
        }
        return m;
    }
    static void done(void* m) { H_MEMORY_vDumpMail(static_cast<MsgHeader*>(m)); }
};

// The task keeps its state in its module for the life of the process, as on the unit: each test
// runs in a process of its own.
TESSIX_PROCESS_PER_TEST(RemoteFrames);

// A remote frame is taken only from the dongle on the external port, after its hello.
TEST_F(RemoteFrames, KeysCountOnlyAfterTheDongleSaidHelloOnTheExternalPort) {
    parse(m_ext, "PZRK100,3D,01*AB");
    parse(m_int, "PZRK102*AB");
    EXPECT_EQ(L_MBOX_Receive(M_BT_REMOTE), nullptr);
    EXPECT_FALSE(nmea::bRemoteDongleIdentified());
    EXPECT_FALSE(has("CGPS"));

    parse(m_ext, "PZRK102*4C");
    EXPECT_EQ(sent(Q_TRANSMIT_UART2), tessix_test::withChecksum("PZRK125,4C"));
    if (auto* m = next<MSG_BLUETOOTH_REMOTE_GENERIC>()) {
        EXPECT_EQ(m->eMsgtype, BLUETOOTH_TYPE_HELLO);
        done(m);
    }
    parse(m_ext, "PZRK100,3D,01*AB");
    if (auto* m = next<MSG_BLUETOOTH_REMOTE_BUTTON>()) {
        EXPECT_EQ(m->eMsgtype, BLUETOOTH_TYPE_BUTTON);
        EXPECT_EQ(m->eRemoteKey, REMOTE_KEY_MENU);
        EXPECT_EQ(m->eRemoteKeyState, 1u);
        done(m);
    }
    parse(m_ext, "PZRK101,02,BATT_LOW_X*11");
    EXPECT_EQ(sent(Q_TRANSMIT_UART2), tessix_test::withChecksum("PZRK125,11"));
    if (auto* m = next<MSG_BLUETOOTH_REMOTE_STATUS>()) {
        EXPECT_EQ(m->eStatusType, 2u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m->au8Status), 8), "BATT_LOW");
        done(m);
    }
    parse(m_ext, "PZRK103,1F*00");
    if (auto* m = next<MSG_BLUETOOTH_REMOTE_GENERIC>()) {
        EXPECT_EQ(m->eMsgtype, BLUETOOTH_TYPE_HB);
        EXPECT_EQ(m->u8Value, 0x1F);
        done(m);
    }
    parse(m_ext, "PZRK100,3D*00");  // no state: dropped
    parse(m_int, "PZRK100,3D,01*00");
    EXPECT_EQ(L_MBOX_Receive(M_BT_REMOTE), nullptr);
}

}  // namespace

// The simulated GPS receiver: its sentences as gpsd reads them, the boat's motion, the sky, the
// line rate and the harbour file.
#include "platform/dd_gps_sim.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

constexpr time_t kMidsummer = 1782036000;  // 2026-06-21 10:00:00 UTC
constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::string secondsOf(U64 fromMs, int seconds, time_t utc) {
    std::string all;
    char buf[2048];
    for (int i = 0; i < seconds; i++) {
        DD_GPS_SIM_u32Sentences(fromMs + 1000u * i, utc + i, buf, sizeof buf);
        all += buf;
    }
    return all;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

std::vector<std::string> fields(const std::string& sentence) {
    std::vector<std::string> out;
    std::string f;
    for (char c : sentence.substr(1, sentence.find('*') - 1)) {
        if (c == ',') {
            out.push_back(f);
            f.clear();
        } else {
            f += c;
        }
    }
    out.push_back(f);
    return out;
}

TEST(GpsSimSentences, GpsdReadsEverySentenceWithTheBoatsFix) {
    if (!tessix_test::haveProgram("/usr/bin/gpsdecode")) GTEST_SKIP() << "gpsd-clients not installed";
    const int kSeconds = 90;
    const std::string nmea = secondsOf(0, kSeconds, kMidsummer);
    std::string log;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/gpsdecode", "-D", "7"}, nmea, &log, true), 0);
    EXPECT_EQ(log.find("bad checksum"), std::string::npos) << log.substr(0, 4000);
    EXPECT_EQ(log.find("malformed"), std::string::npos);
    // Every sentence went through whole; each second's fix is the boat's.
    const std::regex gga(
        "GGA: hhmmss=([0-9.]+) lat=([-0-9.]+) lon=([-0-9.]+) altMSL=([-0-9.]+) mode=3 status=1");
    const std::regex rmc(
        "RMC: ddmmyy=210626 hhmmss=([0-9.]+) lat=([-0-9.]+) lon=([-0-9.]+) speed=([0-9.]+) track=([0-9.]+)");
    int ggas = 0, rmcs = 0;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        DD_GPS_SIM_FIX fix;
        if (std::regex_search(l, m, gga)) {
            DD_GPS_SIM_vFixAt(1000u * ggas, &fix);
            EXPECT_EQ(std::stol(m[1]), 100000 + (ggas / 60) * 100 + ggas % 60);
            EXPECT_NEAR(std::stod(m[2]), fix.dLatitude, 0.006);
            EXPECT_NEAR(std::stod(m[3]), fix.dLongitude, 0.006);
            ggas++;
        } else if (std::regex_search(l, m, rmc)) {
            DD_GPS_SIM_vFixAt(1000u * rmcs, &fix);
            EXPECT_NEAR(std::stod(m[4]), fix.dSpeedKnots * 1852 / 3600, 0.01) << "metres a second";
            EXPECT_NEAR(std::stod(m[5]), fix.dCourseDegrees, 0.06);
            rmcs++;
        }
    }
    EXPECT_EQ(ggas, kSeconds);
    EXPECT_EQ(rmcs, kSeconds);
    // Each second's sentences in a receiver's order, the GSV group numbered and complete.
    std::vector<std::string> kinds;
    for (const std::string& l : lines(nmea)) kinds.push_back(l.substr(1, 5));
    ASSERT_GE(kinds.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(kinds.begin(), kinds.begin() + 5),
              (std::vector<std::string>{"GPGGA", "GPRMC", "GPVTG", "GPGSA", "GPGSV"}));
}

TEST(GpsSimMotion, CourseAndSpeedAreThoseOfTheTrack) {
    // Over a whole loop of the route: a second's way runs along the reported course at the
    // reported speed, except across a turn; the loop comes back to where it began.
    DD_GPS_SIM_FIX a, b;
    int straight = 0, turns = 0;
    for (U64 s = 0; s < 4 * 3600; s++) {
        DD_GPS_SIM_vFixAt(s * 1000, &a);
        DD_GPS_SIM_vFixAt(s * 1000 + 1000, &b);
        const double north = (b.dLatitude - a.dLatitude) * 111320.0;
        const double east = (b.dLongitude - a.dLongitude) * 111320.0 * std::cos(a.dLatitude * kDeg);
        if (std::fabs(a.dCourseDegrees - b.dCourseDegrees) > 1e-9) {
            turns++;
            continue;
        }
        straight++;
        double bearing = std::atan2(east, north) / kDeg;
        if (bearing < 0) bearing += 360;
        ASSERT_NEAR(bearing, a.dCourseDegrees, 0.05) << s;
        ASSERT_NEAR(std::hypot(east, north), a.dSpeedKnots * 1852 / 3600, 0.01) << s;
        ASSERT_GE(a.dSpeedKnots, 2.0);
        ASSERT_LE(a.dSpeedKnots, 8.0);
    }
    EXPECT_GT(straight, 3000);
    EXPECT_GE(turns, 4) << "the route turns at its corners, several times in four hours";
}

TEST(GpsSimSky, SatellitesAreThoseOfAConstellationOverhead) {
    // Through a day every half hour: a receiver's usual sky, a 3D fix from the satellites above
    // 10 degrees, the GSV group holding each satellite once with values in their ranges.
    char buf[2048];
    for (int k = 0; k < 48; k++) {
        DD_GPS_SIM_u32Sentences(0, kMidsummer + 1800 * k, buf, sizeof buf);
        int inView = -1, listed = 0, used = 0;
        std::vector<int> prns;
        for (const std::string& l : lines(buf)) {
            const std::vector<std::string> f = fields(l);
            if (f[0] == "GPGSV") {
                inView = std::stoi(f[3]);
                for (size_t i = 4; i + 3 < f.size(); i += 4) {
                    const int prn = std::stoi(f[i]), el = std::stoi(f[i + 1]), az = std::stoi(f[i + 2]),
                              snr = std::stoi(f[i + 3]);
                    EXPECT_TRUE(prn >= 1 && prn <= 32) << l;
                    EXPECT_TRUE(el >= 5 && el <= 90) << l;
                    EXPECT_TRUE(az >= 0 && az < 360) << l;
                    EXPECT_TRUE(snr >= 20 && snr <= 50) << l;
                    EXPECT_EQ(std::count(prns.begin(), prns.end(), prn), 0) << l;
                    prns.push_back(prn);
                    listed++;
                }
            } else if (f[0] == "GPGSA") {
                EXPECT_EQ(f[2], "3");
                for (int i = 3; i < 15; i++) used += !f[i].empty();
            } else if (f[0] == "GPGGA") {
                EXPECT_EQ(f[6], "1");
            }
        }
        EXPECT_EQ(listed, inView);
        EXPECT_GE(inView, 5) << k;
        EXPECT_LE(inView, 14) << k;
        EXPECT_GE(used, 4) << k;
    }
}

TEST(GpsSimLine, ThePortHearsTheReceiverOnlyAtItsRate) {
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    struct termios t;
    ASSERT_EQ(tcgetattr(master, &t), 0);
    cfmakeraw(&t);
    cfsetispeed(&t, B38400);
    cfsetospeed(&t, B38400);
    ASSERT_EQ(tcsetattr(master, TCSANOW, &t), 0);
    DD_GPS_SIM_vStart(name);
    const auto read = [&](int ms) {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            struct pollfd p = {master, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char b[512];
            const ssize_t n = ::read(master, b, sizeof b);
            if (n > 0) got.append(b, (size_t)n);
        }
        return got;
    };
    // At another rate: noise, nothing that starts a sentence.
    const std::string noise = read(2500);
    EXPECT_GT(noise.size(), 200u);
    EXPECT_EQ(noise.find('$'), std::string::npos);
    // The unit's probes go unanswered and do not fill the line.
    const std::string probe = "$PUBX,41,1,0007,0003,38400,0*20\r\n";
    for (int i = 0; i < 50; i++) ASSERT_EQ(write(master, probe.data(), probe.size()), (ssize_t)probe.size());
    cfsetispeed(&t, B4800);
    cfsetospeed(&t, B4800);
    ASSERT_EQ(tcsetattr(master, TCSANOW, &t), 0);
    std::string text;
    for (int i = 0; i < 6 && text.find("$GPGSV") == std::string::npos; i++) text += read(600);
    DD_GPS_SIM_vStop();
    const size_t gga = text.find("$GPGGA");
    ASSERT_NE(gga, std::string::npos) << "at 4800 baud the receiver's sentences arrive";
    const std::string sentence = text.substr(gga, text.find("\r\n", gga) - gga);
    unsigned char sum = 0;
    for (size_t i = 1; i < sentence.size() && sentence[i] != '*'; i++) sum ^= (unsigned char)sentence[i];
    char want[4];
    snprintf(want, sizeof want, "%02X", sum);
    EXPECT_EQ(sentence.substr(sentence.size() - 2), want) << sentence;
    close(master);
    close(slave);
}

TEST(GpsSimHarbour, TheFileGivesRouteAndDepths) {
    tessix_test::TempDir dir;
    const std::string good = dir.file("harbour.txt");
    ASSERT_TRUE(tessix_test::writeFile(good,
                                       "route 60.1 24.8\nroute 60.1 24.81\nroute 60.11 24.81\n"
                                       "depths 60.12 24.79 0.01 0.01 2 3\n"
                                       "-1 35 120\n"
                                       "50 -1 7\n"));
    ASSERT_TRUE(DD_GPS_SIM_bLoadHarbour(good.c_str()));
    DD_GPS_SIM_FIX fix;
    DD_GPS_SIM_vFixAt(0, &fix);
    EXPECT_DOUBLE_EQ(fix.dLatitude, 60.1);
    EXPECT_DOUBLE_EQ(fix.dLongitude, 24.8);
    EXPECT_NEAR(fix.dCourseDegrees, 90, 1e-9) << "due east along the first leg";
    struct Case {
        double lat, lon;
        bool water;
        float metres;
    } cases[] = {
        {60.12, 24.79, false, 0},  {60.12, 24.80, true, 3.5}, {60.1204, 24.8104, true, 12.0},
        {60.11, 24.79, true, 5.0}, {60.11, 24.80, false, 0},  {60.11, 24.81, true, 0.7},
        {60.14, 24.80, false, 0},  {60.11, 24.83, false, 0},
    };
    for (const Case& c : cases) {
        float m = -1;
        EXPECT_EQ(DD_GPS_SIM_bDepthAt(c.lat, c.lon, &m), c.water) << c.lat << " " << c.lon;
        if (c.water) {
            EXPECT_FLOAT_EQ(m, c.metres);
        }
    }
    // A file that cannot be read whole changes nothing.
    for (const char* bad : {"route 60.1 24.8\n", "route 60.1 24.8\nroute 95 24.8\n",
                            "route 60.1 24.8\nroute 60.2 24.8\ndepths 60 24 0.01 0.01 2 2\n1 2 3\n",
                            "route 60.1 24.8\nroute 60.2 24.8\nspeed 5\n"}) {
        ASSERT_TRUE(tessix_test::writeFile(dir.file("bad.txt"), bad));
        EXPECT_FALSE(DD_GPS_SIM_bLoadHarbour(dir.file("bad.txt").c_str())) << bad;
        float m = -1;
        EXPECT_TRUE(DD_GPS_SIM_bDepthAt(60.12, 24.80, &m)) << bad;
    }
    // Between four nodes of water the depth runs smoothly.
    ASSERT_TRUE(tessix_test::writeFile(dir.file("smooth.txt"),
                                       "route 60.1 24.8\nroute 60.1 24.81\ndepths 60.12 24.79 0.01 0.01 2 2\n"
                                       "10 20\n30 40\n"));
    ASSERT_TRUE(DD_GPS_SIM_bLoadHarbour(dir.file("smooth.txt").c_str()));
    for (const Case& c : {Case{60.115, 24.795, true, 2.5f}, Case{60.12, 24.795, true, 1.5f},
                          Case{60.1125, 24.79, true, 2.5f}, Case{60.11, 24.80, true, 4.0f}}) {
        float m = -1;
        EXPECT_TRUE(DD_GPS_SIM_bDepthAt(c.lat, c.lon, &m));
        EXPECT_NEAR(m, c.metres, 1e-4) << c.lat << " " << c.lon;
    }
    EXPECT_FALSE(DD_GPS_SIM_bLoadHarbour(dir.file("none.txt").c_str()));
    DD_GPS_SIM_vForgetHarbour();
    float m;
    EXPECT_FALSE(DD_GPS_SIM_bDepthAt(60.115, 24.795, &m));
}

}  // namespace

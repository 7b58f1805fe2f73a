/*
 * Simulates a GPS receiver on a boat that sails round a closed route, with water depths to match.
 * A thread writes one burst of NMEA sentences per UTC second to a terminal. Positions come from
 * fixAt, a pure function of the route and the elapsed time, so the sentences and the depth queries
 * agree on where the boat is. Starting loads the optional harbour file, opens the port and creates
 * the thread; stopping wakes the thread through an eventfd and joins it. Route and depths are
 * shared under one lock, starting and stopping are serialised by another.
 */
#include "platform/dd_gps_sim.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dd_path.h"
#include "runtime/l_log.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kKnots = 5.0;
// 5 knots are 9260 metres an hour, about 2.57 metres a second.
constexpr double kMetresPerSecond = kKnots * 1852.0 / 3600.0;
// The length of a degree of latitude; offset shrinks it by the cosine of the latitude for
// longitude.
constexpr double kMetresPerDegree = 111320.0;

struct Point {
    double lat, lon;
};

// Open water south of the Espoo archipelago, clear of its islands: the route without a harbour.
const std::vector<Point> kOpenWater = {
    {60.070, 24.760}, {60.082, 24.800}, {60.078, 24.880}, {60.066, 24.840}};

// A grid stored row by row, rows running south and columns east from the first cell, with positive
// steps in degrees. No rows or columns means that no depths are loaded.
struct Depths {
    double lat0 = 0, lon0 = 0, dlat = 0, dlon = 0;  // lat0, lon0: the north-west cell's centre
    int rows = 0, cols = 0;
    std::vector<int16_t> dm;  // decimetres, -1 land
};

// Where both mutexes are needed, run is taken before lock. The thread takes only lock, so
// DD_GPS_SIM_vStop can hold run while it waits for the thread to end.
struct Sim {
    std::mutex lock;  // route and depths
    std::vector<Point> route = kOpenWater;
    Depths depths;
    // The thread.
    std::mutex run;  // start and stop
    pthread_t thread{};
    bool running = false;
    int fd = -1;
    int wake = -1;
    std::atomic<bool> stop{false};
    // Tells depth queries that the receiver runs, so that they need not take run, which a stop
    // holds during its join.
    std::atomic<bool> started{false};
    // The moment the boat left the first point, on the monotonic clock, so that setting the system
    // time does not move the boat.
    std::atomic<U64> originMs{0};
};

Sim s_sim;

U64 monotonicMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (U64)t.tv_sec * 1000 + (U64)t.tv_nsec / 1000000;
}

// Metres east and north of a, on a plane at a's latitude (a harbour is small).
void offset(const Point& a, const Point& b, double* east, double* north) {
    *east = (b.lon - a.lon) * kMetresPerDegree * std::cos(a.lat * kDeg);
    *north = (b.lat - a.lat) * kMetresPerDegree;
}

// Finds the leg on which the boat is after ms and interpolates along it. The last leg leads back
// to the first point. The route must not be empty.
void fixAt(const std::vector<Point>& route, U64 ms, DD_GPS_SIM_FIX* fix) {
    std::vector<double> legs(route.size());
    double total = 0;
    for (size_t i = 0; i < route.size(); i++) {
        double e, n;
        offset(route[i], route[(i + 1) % route.size()], &e, &n);
        legs[i] = std::hypot(e, n);
        total += legs[i];
    }
    // The remainder drops completed laps. A route whose points coincide has no length, and the
    // boat then stays at the first point.
    double d = total > 0 ? std::fmod(ms / 1000.0 * kMetresPerSecond, total) : 0;
    // The walk subtracts whole legs: with legs of 100, 50 and 80 m, 120 m leaves 20 m on the
    // second leg, so f is 0.4. The bound on i holds the last leg even if rounding leaves d at its
    // full length.
    size_t i = 0;
    while (i + 1 < route.size() && d >= legs[i]) d -= legs[i++];
    const Point& a = route[i];
    const Point& b = route[(i + 1) % route.size()];
    const double f = legs[i] > 0 ? d / legs[i] : 0;
    double e, n;
    offset(a, b, &e, &n);
    fix->dLatitude = a.lat + (b.lat - a.lat) * f;
    fix->dLongitude = a.lon + (b.lon - a.lon) * f;
    fix->dSpeedKnots = kKnots;
    // East before north gives a compass course, clockwise from north. Due west comes out as -90
    // and becomes 270.
    double course = std::atan2(e, n) / kDeg;
    if (course < 0) course += 360;
    fix->dCourseDegrees = course;
}

// Gives the depth in metres, or false without touching the result when the place is outside the
// grid or its nearest node is land.
bool depthAt(const Depths& g, double lat, double lon, float* metres) {
    if (g.rows <= 0 || g.cols <= 0 || g.dlat <= 0 || g.dlon <= 0) return false;
    // Fractional row and column; the latitude is subtracted from lat0 because rows run south.
    const double fr = (g.lat0 - lat) / g.dlat, fc = (lon - g.lon0) / g.dlon;
    // Outside the grid (or not a number) before anything becomes an index.
    if (!(fr > -0.5 && fc > -0.5 && fr < g.rows - 0.5 && fc < g.cols - 0.5)) return false;
    const long r = std::lround(fr), c = std::lround(fc);
    if (r < 0 || c < 0 || r >= g.rows || c >= g.cols) return false;
    const int16_t v = g.dm[(size_t)r * g.cols + c];
    if (v < 0) return false;
    *metres = v / 10.0f;
    // Between four nodes of water the bottom runs smoothly from one to the next; next to land or
    // the grid's edge the nearest node's depth stands.
    const long r0 = (long)std::floor(fr), c0 = (long)std::floor(fc);
    // From here on a plain return true keeps the nearest node's depth that was stored above.
    if (r0 < 0 || c0 < 0 || r0 + 1 >= g.rows || c0 + 1 >= g.cols) return true;
    const auto at = [&](long rr, long cc) { return g.dm[(size_t)rr * g.cols + cc]; };
    // The corners are a north-west, b north-east, d south-west and e south-east.
    const int16_t a = at(r0, c0), b = at(r0, c0 + 1), d = at(r0 + 1, c0), e = at(r0 + 1, c0 + 1);
    if (a < 0 || b < 0 || d < 0 || e < 0) return true;
    // Weights within the cell: halfway both ways between 20, 40, 40 and 60 dm the result is 40 dm,
    // so 4.0 m.
    const double tr = fr - r0, tc = fc - c0;
    *metres = (float)(((1 - tr) * ((1 - tc) * a + tc * b) + tr * ((1 - tc) * d + tc * e)) / 10.0);
    return true;
}

// NMEA 0183: the XOR of the characters between "$" and "*", as two upper-case hex digits.
void finish(std::string& out, const std::string& body) {
    // The sum runs over the body alone, because "$" and "*" are added outside it.
    U8 sum = 0;
    for (char ch : body) sum ^= (U8)ch;
    char tail[8];
    snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    out += "$" + body + tail;
}

// ddmm.mmmmm or dddmm.mmmmm, the hemisphere letter after a comma.
std::string angle(double degrees, int width, char positive, char negative) {
    // Rounding to the smallest printed unit comes before the split into degrees and minutes, so a
    // value just under a full degree carries over and never prints 60 minutes. 24.76 degrees are
    // 148560000 units, hence 24 degrees and 45.60000 minutes: "02445.60000,E" with width 3.
    const long long units = std::llround(std::fabs(degrees) * 60 * 100000);  // 1e-5 minutes
    const long long deg = units / (60 * 100000), rest = units % (60 * 100000);
    char text[32];
    snprintf(text, sizeof text, "%0*lld%02lld.%05lld,%c", width, deg, rest / 100000, rest % 100000,
             degrees < 0 ? negative : positive);
    return text;
}

struct Satellite {
    int prn;
    int elevation, azimuth, snr;
};

// The GPS constellation as six planes of four satellites in circular orbits (55 degrees, half a
// sidereal day), seen from the boat at tUtc: those above the horizon, by PRN.
std::vector<Satellite> satellitesAbove(double lat, double lon, time_t tUtc) {
    // Four numbers per plane, read as kPrn[p * 4 + k].
    static const int kPrn[24] = {24, 31, 7,  9, 19, 27, 8,  10, 23, 6,  26, 29,
                                 28, 2,  13, 5, 25, 12, 20, 11, 30, 16, 3,  18};
    // Orbit radius and earth radius in kilometres, and the earth's gravitational parameter in
    // km^3/s^2.
    const double a = 26559.7, earth = 6378.137, mu = 398600.4418;
    // Kepler's third law; it comes to about 43080 seconds, or 11 h 58 min.
    const double period = 2 * kPi * std::sqrt(a * a * a / mu);
    const double t = (double)tUtc;
    // 2440587.5 is the Julian date of the Unix epoch, and 2451545.0 below is that of J2000.
    const double jd = t / 86400.0 + 2440587.5;
    const double gmst = 2 * kPi * std::fmod(0.7790572732640 + 1.00273781191135448 * (jd - 2451545.0), 1.0);
    const double phi = lat * kDeg, lam = lon * kDeg;
    const double ox = earth * std::cos(phi) * std::cos(lam), oy = earth * std::cos(phi) * std::sin(lam),
                 oz = earth * std::sin(phi);
    std::vector<Satellite> out;
    for (int p = 0; p < 6; p++)
        for (int k = 0; k < 4; k++) {
            // The planes' nodes lie 60 degrees apart. Within a plane the satellites are 90 degrees
            // apart, and each plane is shifted 15 degrees against the one before.
            const double node = p * 60 * kDeg, incl = 55 * kDeg;
            const double u = (k * 90 + p * 15) * kDeg + 2 * kPi * std::fmod(t / period, 1.0);
            const double xi =
                a * (std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(incl));
            const double yi =
                a * (std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(incl));
            const double zi = a * std::sin(u) * std::sin(incl);
            // Inertial to earth-fixed: turned back by the sidereal angle.
            const double x = std::cos(gmst) * xi + std::sin(gmst) * yi,
                         y = -std::sin(gmst) * xi + std::cos(gmst) * yi;
            // The line of sight from boat to satellite, which the next steps resolve into the
            // boat's local east, north and up.
            const double dx = x - ox, dy = y - oy, dz = zi - oz;
            const double e = -std::sin(lam) * dx + std::cos(lam) * dy;
            const double n =
                -std::sin(phi) * std::cos(lam) * dx - std::sin(phi) * std::sin(lam) * dy + std::cos(phi) * dz;
            const double up =
                std::cos(phi) * std::cos(lam) * dx + std::cos(phi) * std::sin(lam) * dy + std::sin(phi) * dz;
            const double el = std::atan2(up, std::hypot(e, n)) / kDeg;
            // The cut is at five degrees, somewhat above the horizon itself.
            if (el < 5) continue;
            double az = std::atan2(e, n) / kDeg;
            if (az < 0) az += 360;
            const int prn = kPrn[p * 4 + k];
            // Stronger high up; a little flicker from second to second, as multipath gives.
            const int flicker = (int)((tUtc * 7 + prn * 13) % 5) - 2;
            // Straight overhead this gives 48, at 30 degrees 35, each with up to 2 either way from
            // the flicker.
            const int snr = std::clamp((int)std::lround(22 + 26 * std::sin(el * kDeg)) + flicker, 0, 99);
            // An azimuth of 359.6 rounds to 360, which the remainder turns into 0.
            out.push_back({prn, (int)std::lround(el), (int)std::lround(az) % 360, snr});
        }
    std::sort(out.begin(), out.end(), [](const Satellite& l, const Satellite& r) { return l.prn < r.prn; });
    return out;
}

// Builds one second's burst: GGA, RMC, VTG and GSA, then as many GSV as the sky needs. The result
// depends on the arguments alone, so equal input gives equal text. The caller holds the lock that
// guards the route.
std::string sentences(const std::vector<Point>& route, U64 ms, time_t tUtc) {
    DD_GPS_SIM_FIX fix;
    fixAt(route, ms, &fix);
    struct tm utc;
    gmtime_r(&tUtc, &utc);
    char hms[16], dmy[16];
    snprintf(hms, sizeof hms, "%02d%02d%02d.00", utc.tm_hour, utc.tm_min, utc.tm_sec);
    snprintf(dmy, sizeof dmy, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
    const std::string lat = angle(fix.dLatitude, 2, 'N', 'S'), lon = angle(fix.dLongitude, 3, 'E', 'W');
    const std::vector<Satellite> sky = satellitesAbove(fix.dLatitude, fix.dLongitude, tUtc);
    // Satellites at 10 degrees or higher count for the fix, at most 12 because GSA has that many
    // slots. Lower ones still appear in GSV.
    std::vector<int> used;
    for (const Satellite& sat : sky)
        if (sat.elevation >= 10 && used.size() < 12) used.push_back(sat.prn);
    // Four satellites are needed to solve for three coordinates and the receiver's clock.
    const bool fixed = used.size() >= 4;
    // More satellites give a smaller error: nine give 2.6 / 3, printed as 0.9.
    const double hdop = fixed ? 2.6 / std::sqrt((double)used.size()) : 99.9;
    char body[160];
    std::string out;
    snprintf(body, sizeof body, "GPGGA,%s,%s,%s,%d,%02d,%.1f,%.1f,M,%.1f,M,,", hms, lat.c_str(), lon.c_str(),
             fixed ? 1 : 0, (int)used.size(), hdop, 2.0, 17.9);
    finish(out, body);
    snprintf(body, sizeof body, "GPRMC,%s,%c,%s,%s,%.1f,%.1f,%s,,,%c", hms, fixed ? 'A' : 'V', lat.c_str(),
             lon.c_str(), fix.dSpeedKnots, fix.dCourseDegrees, dmy, fixed ? 'A' : 'N');
    finish(out, body);
    snprintf(body, sizeof body, "GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,%c", fix.dCourseDegrees, fix.dSpeedKnots,
             fix.dSpeedKnots * 1.852, fixed ? 'A' : 'N');
    finish(out, body);
    std::string gsa = std::string("GPGSA,A,") + (fixed ? "3" : "1");
    for (size_t i = 0; i < 12; i++) {
        char f[8] = "";
        // A slot without a satellite stays an empty field, so the commas, and with them the
        // positions of the later fields, remain in place.
        if (i < used.size()) snprintf(f, sizeof f, "%02d", used[i]);
        gsa += std::string(",") + f;
    }
    // GSA wants position, horizontal and vertical dilution in this order; the outer two are fixed
    // multiples of the middle one.
    snprintf(body, sizeof body, ",%.1f,%.1f,%.1f", hdop * 1.6, hdop, hdop * 1.3);
    finish(out, gsa + body);
    // Four satellites fit one GSV message, so the count is rounded up: nine need three. An empty
    // sky still sends one message that reports 00.
    const int messages = std::max(1, (int)(sky.size() + 3) / 4);
    for (int m = 0; m < messages; m++) {
        snprintf(body, sizeof body, "GPGSV,%d,%d,%02d", messages, m + 1, (int)sky.size());
        std::string gsv = body;
        for (size_t i = m * 4; i < std::min(sky.size(), (size_t)m * 4 + 4); i++) {
            snprintf(body, sizeof body, ",%02d,%02d,%03d,%02d", sky[i].prn, sky[i].elevation, sky[i].azimuth,
                     sky[i].snr);
            gsv += body;
        }
        finish(out, gsv);
    }
    return out;
}

// What a receiver's bytes look like to a port at another rate: noise, bit patterns cut at the
// wrong places.
void noiseFor(std::string& text, U32 seed) {
    for (char& ch : text) {
        seed = seed * 1103515245u + 12345u;
        // The high bit is set on each byte, so no "$" or line end survives for a parser to latch
        // on to. The length stays the same.
        ch = (char)(0x80 | (seed >> 16));
    }
}

void* sender(void*) {
    Sim& s = s_sim;
    time_t last = 0;
    U32 seed = 2024;
    while (!s.stop.load()) {
        struct timespec now;
        // The real-time clock sets the pace here because the bursts follow UTC seconds; the boat's
        // movement uses the monotonic clock.
        clock_gettime(CLOCK_REALTIME, &now);
        // The next whole second of UTC, when a receiver reports its fix.
        const int wait = (int)(1000 - now.tv_nsec / 1000000);
        struct pollfd p[2] = {{s.fd, POLLIN, 0}, {s.wake, POLLIN, 0}};
        // Also returns early for incoming bytes or for the wake event; the checks below sort out
        // which it was.
        const int got = poll(p, 2, std::max(1, wait));
        if (got < 0 && errno != EINTR) break;
        if (p[0].revents & POLLIN) {
            char drop[512];
            // The descriptor is non-blocking, so the loop ends once the input is drained.
            while (read(s.fd, drop, sizeof drop) > 0) {
                // The unit's configuration messages: this receiver has no use for them.
            }
        }
        if (s.stop.load()) break;
        clock_gettime(CLOCK_REALTIME, &now);
        // An early wake-up falls into a second already reported, or into the late half of one, and
        // sends nothing. This keeps it to one burst per second, close to its start.
        if (now.tv_sec == last || now.tv_nsec > 500000000) continue;
        last = now.tv_sec;
        std::string text;
        {
            // The lock is released before the write, so a slow port does not hold up depth
            // queries.
            std::lock_guard<std::mutex> guard(s.lock);
            text = sentences(s.route, monotonicMs() - s.originMs.load(), now.tv_sec);
        }
        struct termios t;
        // The rate is looked at again for each burst, because the port's user may change it at any
        // time. The changing seed makes the noise differ from second to second.
        if (tcgetattr(s.fd, &t) == 0 && cfgetospeed(&t) != B4800) noiseFor(text, seed++);
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t w = write(s.fd, text.data() + done, text.size() - done);
            if (w > 0) {
                done += (size_t)w;
            } else if (w < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // the unit reads nothing: what does not fit is lost, as on a wire
            }
        }
    }
    return nullptr;
}

}  // namespace

BOOLEAN DD_GPS_SIM_bSelected(void) {
    const char* s = getenv("TESSIX_GPS");
    return s && strcmp(s, "sim") == 0;
}

// Reads into local variables and installs them only when the whole file was valid, so a bad file
// leaves the route and depths in force. A null path means the default file.
BOOLEAN DD_GPS_SIM_bLoadHarbour(const char* pcPath) {
    const std::string path = pcPath ? std::string(pcPath) : DD_PATH_sDevicePath("/sim/harbour.txt");
    FILE* f = fopen(path.c_str(), "r");
    // A missing file is not logged, unlike one with bad content, since a harbour is optional.
    if (!f) return FALSE;
    std::vector<Point> route;
    Depths g;
    char word[16];
    bool ok = true;
    while (ok && fscanf(f, "%15s", word) == 1) {
        if (strcmp(word, "route") == 0) {
            Point p;
            // Comparisons with a nan are false, so a point with one, which %lf accepts, is refused
            // as well.
            ok = fscanf(f, "%lf %lf", &p.lat, &p.lon) == 2 && std::fabs(p.lat) <= 80 &&
                 std::fabs(p.lon) <= 180;
            if (ok) route.push_back(p);
        } else if (strcmp(word, "depths") == 0) {
            // The grid's size is checked before the values are read, with the product formed as
            // long. Steps must be positive, because depthAt divides by them.
            ok = fscanf(f, "%lf %lf %lf %lf %d %d", &g.lat0, &g.lon0, &g.dlat, &g.dlon, &g.rows, &g.cols) ==
                     6 &&
                 g.rows > 0 && g.cols > 0 && (long)g.rows * g.cols <= 4000000 && std::isfinite(g.lat0) &&
                 std::isfinite(g.lon0) && g.dlat > 1e-9 && g.dlon > 1e-9 && g.dlat < 1e3 && g.dlon < 1e3;
            for (long i = 0; ok && i < (long)g.rows * g.cols; i++) {
                int v;
                // 32767 is the most an int16_t node can hold, and -1 is the one negative value
                // allowed, for land.
                ok = fscanf(f, "%d", &v) == 1 && v >= -1 && v <= 32767;
                g.dm.push_back((int16_t)v);
            }
        } else {
            ok = false;
        }
    }
    fclose(f);
    // A closed course needs at least two points; depths may be absent.
    if (!ok || route.size() < 2) {
        log_me("gps sim: %s cannot be read: left out", path.c_str());
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(s_sim.lock);
    s_sim.route = route;
    s_sim.depths = g;
    return TRUE;
}

void DD_GPS_SIM_vStart(const char* pcPeer) {
    Sim& s = s_sim;
    std::lock_guard<std::mutex> guard(s.run);
    // A second start while the thread runs changes nothing, not even the port.
    if (s.running) return;
    // The result may be ignored: without a usable file the route already in force is sailed. The
    // call takes lock itself, so lock must not be held here.
    if (DD_GPS_SIM_bLoadHarbour(nullptr)) log_me("gps sim: the harbour's route and depths");
    // Non-blocking, so that a port nobody reads cannot stall the thread; O_NOCTTY keeps the
    // terminal from becoming the process's controlling one.
    s.fd = open(pcPeer, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    s.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (s.fd < 0 || s.wake < 0) {
        log_me("gps sim: cannot open %s: %s", pcPeer, strerror(errno));
        if (s.fd >= 0) close(s.fd);
        if (s.wake >= 0) close(s.wake);
        s.fd = s.wake = -1;
        return;
    }
    // Flag and start time are set before the thread exists, since it reads both as soon as it
    // runs.
    s.stop = false;
    s.originMs = monotonicMs();
    if (pthread_create(&s.thread, nullptr, sender, nullptr) != 0) {
        close(s.fd);
        close(s.wake);
        s.fd = s.wake = -1;
        return;
    }
    pthread_setname_np(s.thread, "gps sim");
    s.running = true;
    s.started = true;
    log_me("gps sim: a receiver at %u baud on %s", (unsigned)DD_GPS_SIM_BAUD, pcPeer);
}

void DD_GPS_SIM_vStop(void) {
    Sim& s = s_sim;
    std::lock_guard<std::mutex> guard(s.run);
    if (!s.running) return;
    // Set before the wake-up is written, so that the woken thread already sees it. The eventfd
    // spares the caller a wait of up to a second.
    s.stop = true;
    const uint64_t one = 1;
    if (write(s.wake, &one, sizeof one) < 0) {
        // The counter is far from full.
    }
    // The thread uses both descriptors until it returns, so they are closed only after the join.
    pthread_join(s.thread, nullptr);
    close(s.fd);
    close(s.wake);
    s.fd = s.wake = -1;
    s.running = false;
    s.started = false;
}

void DD_GPS_SIM_vFixAt(U64 u64Ms, DD_GPS_SIM_FIX* pFix) {
    // Works whether or not the receiver runs, because the caller supplies the time.
    std::lock_guard<std::mutex> guard(s_sim.lock);
    fixAt(s_sim.route, u64Ms, pFix);
}

BOOLEAN DD_GPS_SIM_bDepthAt(double dLatitude, double dLongitude, float* pfMetres) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    return depthAt(s_sim.depths, dLatitude, dLongitude, pfMetres);
}

BOOLEAN DD_GPS_SIM_bDepthUnderBoat(float* pfMetres) {
    if (!s_sim.started.load()) return FALSE;
    std::lock_guard<std::mutex> guard(s_sim.lock);
    DD_GPS_SIM_FIX fix;
    // The same clock and origin as the sender uses, so the depth belongs to the position being
    // reported.
    fixAt(s_sim.route, monotonicMs() - s_sim.originMs.load(), &fix);
    return depthAt(s_sim.depths, fix.dLatitude, fix.dLongitude, pfMetres);
}

U32 DD_GPS_SIM_u32Sentences(U64 u64Ms, time_t tUtc, char* pcBuffer, U32 u32Size) {
    if (!pcBuffer || u32Size == 0) return 0;
    std::string text;
    {
        std::lock_guard<std::mutex> guard(s_sim.lock);
        text = sentences(s_sim.route, u64Ms, tUtc);
    }
    // One byte is kept for the terminating null. In a smaller buffer the text is cut at that
    // length, possibly in the middle of a sentence.
    const U32 n = std::min<U32>((U32)text.size(), u32Size - 1);
    memcpy(pcBuffer, text.data(), n);
    pcBuffer[n] = 0;
    return n;
}

void DD_GPS_SIM_vForgetHarbour(void) {
    std::lock_guard<std::mutex> guard(s_sim.lock);
    // A running receiver sails the open-water route from its next burst on, with its start time
    // unchanged.
    s_sim.route = kOpenWater;
    // The empty grid makes depth queries return false until a harbour is loaded again.
    s_sim.depths = Depths{};
}

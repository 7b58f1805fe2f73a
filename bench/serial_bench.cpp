// One megabyte of receiver output written into the internal GPS port's pseudo-terminal and taken
// the whole way the unit takes it: the driver's reader thread, the UART task, the port's receive
// queue and the NMEA task's receive machine and parsers, up to the published position. Measured
// in CPU seconds of the unit's threads on that path (cpu_s_per_MB; the time column), against the
// reading thread of a plain read() of the same megabyte through a pseudo-terminal written in the
// same pieces (vs_plain_read). The writer stands in for the receiver, whose output costs the unit
// nothing: the whole process, writer and pacing included, is reported beside (process_cpu_s_per_MB).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "base/gp_navig.h"
#include "bench_task.h"
#include "platform/dd_path.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_internal.h"
#include "sensors/u_uart.h"

namespace {

std::string withChecksum(const std::string& body) {
    unsigned c = 0;
    for (char ch : body) c ^= (unsigned char)ch;
    char hex[4];
    snprintf(hex, sizeof hex, "%02X", c);
    return "$" + body + "*" + hex + "\r\n";
}

// The megabyte in pieces of two seconds of receiver output, and the latitude in Mercator metres
// that the last position of each piece publishes.
struct Feed {
    std::vector<std::string> pieces;
    std::vector<S32> lastLat;
};

const Feed& feed() {
    static const Feed f = [] {
        Feed out;
        size_t total = 0;
        std::string piece;
        for (int s = 0; total < (1u << 20); s++) {
            char t[16], lat[16];
            snprintf(t, sizeof t, "%02d%02d%02d.00", (s / 3600) % 24, (s / 60) % 60, s % 60);
            const int minutes = (s / 1000) % 60, thousandths = s % 1000;
            snprintf(lat, sizeof lat, "48%02d.%03d", minutes, thousandths);
            std::string second;
            second +=
                withChecksum(std::string("GPRMC,") + t + ",A," + lat + ",N,01131.000,E,5.5,84.4,230324,,,A");
            second += withChecksum(std::string("GPGGA,") + t + "," + lat +
                                   ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
            second += withChecksum("GPGSA,A,3,04,05,09,12,24,,,,,,,,1.8,0.9,1.6");
            second += withChecksum("GPGSV,2,1,08,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47");
            second += withChecksum("GPGSV,2,2,08,24,05,111,30,25,12,240,,29,33,060,42,31,08,161,");
            second += withChecksum("GPVTG,84.4,T,,M,5.5,N,10.2,K,A");
            piece += second;
            total += second.size();
            if (s % 2 == 1) {
                POSITION pos = {48 + (minutes + thousandths / 1000.0) / 60, 11 + 31.0 / 60};
                POINT pt;
                nv_DegrToMeter(&pos, &pt);
                out.pieces.push_back(piece);
                out.lastLat.push_back(pt.y);
                piece.clear();
            }
        }
        return out;
    }();
    return f;
}

double cpuSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

double threadSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

// CPU seconds of this process's threads named `comm`, from the scheduler's nanosecond account.
double namedThreadsSeconds(const char* comm) {
    double total = 0;
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(t.path() / "comm");
        std::string n;
        if (!std::getline(name, n) || n != comm) continue;
        std::ifstream stat(t.path() / "schedstat");
        unsigned long long ns = 0;
        if (stat >> ns) total += (double)ns * 1e-9;
    }
    return total;
}

// The unit's serial threads besides the NMEA side: the port's reader and the UART task.
double serialThreadsSeconds() {
    return namedThreadsSeconds("uart") + namedThreadsSeconds("UARTTASK");
}

void makeRaw(int fd) {
    struct termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

// The writer hands pieces to the pseudo-terminal one at a time and waits until the NMEA side has
// published each, as a receiver's pace would: the receive queue never overflows. The writer looks
// at the published latitude between short sleeps, so that the unit's threads never wake it: its
// pacing costs the writer, not the path measured.
struct Pace {
    std::atomic<S32> published{0};
    std::atomic<bool> stop{false};
};
Pace s_pace;

// The UART task runs for the rest of the program; the internal GPS port belongs to the bench task.
int portPeer() {
    static const int peer = [] {
        static const std::string root = std::filesystem::temp_directory_path() / "tessix_serial_bench";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        setenv("TESSIX_ROOT", root.c_str(), 1);
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        MAIN_vBindMailboxes();
        if (L_TASK_Start(UARTTASK) != 0) abort();
        while (!H_DATABASE_bFetchU32(FCC("TURT"), nullptr))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::string link = DD_PATH_sDevicePath("/dev/ttyO5");
        int fd = -1;
        while ((fd = open(link.c_str(), O_RDWR | O_NOCTTY)) < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        makeRaw(fd);
        // The UART task drops its input for the first 800 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        bench::run(true, [] {
            T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
            U_UART_bAllocateChannel(1);
        });
        return fd;
    }();
    return peer;
}

// The NMEA side in the bench task: waits for the queue, drains it, shows the writer how far the
// position has come. Adds its own CPU seconds to `seconds`.
void nmeaSide(double* seconds) {
    const double t0 = threadSeconds();
    NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(T_NMEA_eGetPortIndex(ID_INTERNAL_GPS));
    for (;;) {
        L_SEMA_WaitTicks(SEMA_QUEUE_RX1, 50);
        while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
        S32 lat = 0;
        if (H_DATABASE_bFetchS32(FCC("ILAT"), &lat)) s_pace.published = lat;
        if (s_pace.stop) {
            *seconds += threadSeconds() - t0;
            return;
        }
    }
}

// Writes every piece and waits for its position; false when one never arrives.
bool writePaced(int fd, const Feed& f) {
    for (size_t i = 0; i < f.pieces.size(); i++) {
        const std::string& p = f.pieces[i];
        if (write(fd, p.data(), p.size()) != (ssize_t)p.size()) return false;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (s_pace.published != f.lastLat[i]) {
            if (std::chrono::steady_clock::now() > until) return false;
            const struct timespec nap = {0, 20000};
            nanosleep(&nap, nullptr);
        }
    }
    return true;
}

// A plain read() of the same pieces through a pseudo-terminal: CPU seconds of the reading thread,
// best of a few.
double plainReadSeconds(const Feed& f) {
    double best = 1e300;
    for (int round = 0; round < 4; round++) {
        int master, slave;
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 0;
        makeRaw(master);
        makeRaw(slave);
        size_t total = 0;
        for (const std::string& p : f.pieces) total += p.size();
        double s = 0;
        std::thread reader([&] {
            const double t0 = threadSeconds();
            std::vector<char> buf(4096);
            size_t got = 0;
            while (got < total) {
                const ssize_t n = read(master, buf.data(), buf.size());
                if (n <= 0) break;
                got += (size_t)n;
            }
            s = threadSeconds() - t0;
        });
        for (const std::string& p : f.pieces)
            if (write(slave, p.data(), p.size()) != (ssize_t)p.size()) break;
        reader.join();
        close(master);
        close(slave);
        if (round > 0 && s < best) best = s;
    }
    return best;
}

void BM_SerialMegabyteToKeys(benchmark::State& state) {
    const Feed& f = feed();
    const int fd = portPeer();
    const double reference = plainReadSeconds(f);
    double total = 0, process = 0;
    for (auto _ : state) {
        s_pace.stop = false;
        double nmeaSeconds = 0;
        const double c0 = cpuSeconds(), u0 = serialThreadsSeconds();
        bool ok = false;
        std::thread writer([&] {
            ok = writePaced(fd, f);
            s_pace.stop = true;
        });
        bench::run(true, [&] { nmeaSide(&nmeaSeconds); });
        writer.join();
        const double s = serialThreadsSeconds() - u0 + nmeaSeconds;
        process += cpuSeconds() - c0;
        if (!ok) {
            state.SkipWithError("a position never arrived");
            break;
        }
        state.SetIterationTime(s);
        total += s;
    }
    size_t bytes = 0;
    for (const std::string& p : f.pieces) bytes += p.size();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
    state.counters["cpu_s_per_MB"] = total / (double)state.iterations() * (double)(1u << 20) / (double)bytes;
    state.counters["vs_plain_read"] = total / (double)state.iterations() / reference;
    state.counters["process_cpu_s_per_MB"] =
        process / (double)state.iterations() * (double)(1u << 20) / (double)bytes;
}
BENCHMARK(BM_SerialMegabyteToKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

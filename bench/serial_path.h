#pragma once
// The unit's serial path for benchmarks: the runtime's UART task with ports 1 and 2 as the
// driver's pseudo-terminals, the bench task in the NMEA task's place, writers that stand in for
// the receivers at a pace, and a plain reader of the same bytes at the same pace for reference.
// The unit's cost is the CPU time of the ports' reader threads, the UART task and the NMEA side;
// the writer, which stands in for the receiver, is not counted.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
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
#include "unit_paths.h"

namespace bench {

// Pieces of `piece` bytes every `gapUs` microseconds, as a receiver's UART delivers them; a gap of
// 0 writes as fast as the port takes the bytes.
struct SerialPace {
    U32 piece;
    U32 gapUs;
    const char* name;
};
inline constexpr SerialPace kSerialPaces[] = {
    {64, 16700, "64B/16.7ms"},  // 38400 baud in the pieces a UART hands over
    {512, 5000, "512B/5ms"},
    {4096, 0, "unpaced"},
};

inline double threadSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

inline double processSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Calls f with the /proc folder of each of this process's threads named `comm`.
template <typename F>
void forThreadsNamed(const char* comm, F&& f) {
    for (const auto& t : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(t.path() / "comm");
        std::string n;
        if (std::getline(name, n) && n == comm) f(t.path());
    }
}

// CPU seconds of this process's threads named `comm`, from the scheduler's nanosecond account.
inline double namedThreadsSeconds(const char* comm) {
    double total = 0;
    forThreadsNamed(comm, [&](const std::filesystem::path& t) {
        std::ifstream stat(t / "schedstat");
        unsigned long long ns = 0;
        if (stat >> ns) total += (double)ns * 1e-9;
    });
    return total;
}

// Times this process's threads named `comm` were switched out (voluntary and not): their wake-ups.
inline double namedThreadsSwitches(const char* comm) {
    double total = 0;
    forThreadsNamed(comm, [&](const std::filesystem::path& t) {
        std::ifstream status(t / "status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stod(line.substr(line.find(':') + 1));
    });
    return total;
}

// The unit's serial threads besides the NMEA side: the ports' readers and the UART task.
inline double serialThreadsSeconds() {
    return namedThreadsSeconds("uart") + namedThreadsSeconds("UARTTASK");
}

inline void makeRaw(int fd) {
    struct termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
}

// A raw pseudo-terminal pair; false when there is none.
inline bool rawPty(int* master, int* slave) {
    if (openpty(master, slave, nullptr, nullptr, nullptr) != 0) return false;
    makeRaw(*master);
    makeRaw(*slave);
    return true;
}

// Starts the UART task once, for the rest of the program, and gives ports 1 and 2 to the bench
// task; returns the far end of the port's pseudo-terminal (1 the internal GPS, 2 the external).
inline int serialPeer(U8 port) {
    static const std::vector<int> peers = [] {
        static const std::string root = tessix_bench::processTempDir("tessix_serial_bench_");
        setenv("TESSIX_ROOT", root.c_str(), 1);
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        MAIN_vBindMailboxes();
        if (L_TASK_Start(UARTTASK) != 0) abort();
        while (!H_DATABASE_bFetchU32(FCC("TURT"), nullptr))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::vector<int> fds(3, -1);
        for (U8 p : {1, 2}) {
            const std::string link = DD_PATH_sDevicePath(p == 1 ? "/dev/ttyO5" : "/dev/ttyO3");
            while ((fds[p] = open(link.c_str(), O_RDWR | O_NOCTTY)) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            makeRaw(fds[p]);
        }
        // The UART task drops its input for the first 800 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        run(true, [] {
            T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
            T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
            U_UART_bAllocateChannel(1);
            U_UART_bAllocateChannel(2);
        });
        return fds;
    }();
    return peers[port];
}

// Writes the bytes in pieces at the pace, each piece at its own deadline from the start; false
// when a write fails.
inline bool writePaced(int fd, const std::string& bytes, SerialPace pace) {
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (size_t at = 0; at < bytes.size();) {
        const size_t n = std::min<size_t>(pace.piece, bytes.size() - at);
        const ssize_t w = write(fd, bytes.data() + at, n);
        if (w <= 0) return false;
        at += (size_t)w;
        if (pace.gapUs == 0 || (size_t)w < n) continue;
        next.tv_nsec += (long)pace.gapUs * 1000;
        while (next.tv_nsec >= 1000000000) next.tv_nsec -= 1000000000, next.tv_sec++;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    return true;
}

// A plain reader: one thread doing read() of the bytes written through a pseudo-terminal at the
// same pace. Its CPU seconds.
inline double plainReadSeconds(const std::string& bytes, SerialPace pace) {
    int master, slave;
    if (!rawPty(&master, &slave)) return 0;
    double s = 0;
    std::thread reader([&] {
        const double t0 = threadSeconds();
        std::vector<char> buf(4096);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(master, buf.data(), buf.size());
            if (n <= 0) break;
            got += (size_t)n;
        }
        s = threadSeconds() - t0;
    });
    writePaced(slave, bytes, pace);
    reader.join();
    close(master);
    close(slave);
    return s;
}

// The same plain reader handing each read straight to the internal GPS port's receive machine
// and parsers on its own thread: the work the unit does, without its threads, queue hand-offs
// and wake-ups. Its CPU seconds. Uses the port's receive queue, so no bytes may come to port 1
// meanwhile.
inline double plainReadParseSeconds(const std::string& bytes, SerialPace pace) {
    int master, slave;
    if (!rawPty(&master, &slave)) return 0;
    NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(T_NMEA_eGetPortIndex(ID_INTERNAL_GPS));
    const QUEUE queue = port->pSerialInfo->RxDataQueue;
    double s = 0;
    std::thread writer([&] { writePaced(slave, bytes, pace); });
    // In the bench task, as the NMEA side runs.
    run(true, [&] {
        const double t0 = threadSeconds();
        U8 buf[1024];
        U16 elements[1024];
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            got += (size_t)n;
            for (ssize_t i = 0; i < n; i++) elements[i] = buf[i];
            L_QUEUE_PutMultiple(queue, elements, (U32)n);
            while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
        }
        s = threadSeconds() - t0;
    });
    writer.join();
    close(master);
    close(slave);
    return s;
}

// The NMEA side in the bench task: waits for the port's receive semaphore as the NMEA task does,
// drains the queue through the receive machine, until stop is set (and the semaphore signalled).
// Returns its CPU seconds.
inline double nmeaSide(NMEA_PORT_INFO* port, SEMA sema, const std::atomic<bool>& stop) {
    double seconds = 0;
    run(true, [&] {
        const double t0 = threadSeconds();
        while (!stop) {
            L_SEMA_Wait(sema);
            while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
        }
        seconds = threadSeconds() - t0;
    });
    return seconds;
}

// The cost of taking bytes through the unit's serial path at a pace: writes them into the port,
// runs the NMEA side until arrived() holds (looked at between short sleeps of a thread the unit
// never wakes), and returns the CPU seconds of the unit's threads; the whole process's (writer
// and pacing included) is added to *process. False in *ok when the bytes never all arrived.
// Seconds of the unit's threads on the serial path, one by one.
struct SerialShares {
    double reader = 0, uartTask = 0, nmea = 0;
    // The times those threads slept and were woken again (or were put aside), all together.
    double switches = 0;
};

inline double unitSeconds(U8 port, const std::string& bytes, SerialPace pace,
                          const std::function<bool()>& arrived, double* process, bool* ok,
                          SerialShares* shares = nullptr) {
    const int fd = serialPeer(port);
    NMEA_PORT_INFO* info =
        T_NMEA_pGetPortInfo(T_NMEA_eGetPortIndex(port == 1 ? ID_INTERNAL_GPS : ID_EXTERNAL_GPS));
    const SEMA sema = port == 1 ? SEMA_QUEUE_RX1 : SEMA_QUEUE_RX2;
    std::atomic<bool> stop{false};
    const double c0 = processSeconds(), r0 = namedThreadsSeconds("uart"),
                 t0 = namedThreadsSeconds("UARTTASK");
    const char* const side = get_task_name(kBenchTask);
    const double w0 =
        namedThreadsSwitches("uart") + namedThreadsSwitches("UARTTASK") + namedThreadsSwitches(side);
    std::thread writer([&] {
        *ok = writePaced(fd, bytes, pace);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (*ok && !arrived()) {
            if (std::chrono::steady_clock::now() > until) *ok = false;
            const struct timespec nap = {0, 200000};
            nanosleep(&nap, nullptr);
        }
        stop = true;
        L_SEMA_Signal(sema);
    });
    const double nmea = nmeaSide(info, sema, stop);
    writer.join();
    *process += processSeconds() - c0;
    const double reader = namedThreadsSeconds("uart") - r0, task = namedThreadsSeconds("UARTTASK") - t0;
    if (shares) {
        shares->reader += reader;
        shares->uartTask += task;
        shares->nmea += nmea;
        shares->switches +=
            namedThreadsSwitches("uart") + namedThreadsSwitches("UARTTASK") + namedThreadsSwitches(side) - w0;
    }
    return reader + task + nmea;
}

}  // namespace bench

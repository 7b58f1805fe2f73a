#include "platform/dd_uart.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/dd_gps_sim.h"
#include "platform/dd_path.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"

namespace {

constexpr U32 kRingSize = DD_UART_RING_SIZE;
static_assert((kRingSize & (kRingSize - 1)) == 0, "the ring's indices wrap by masking");
constexpr U32 kRingMask = kRingSize - 1;
constexpr U32 kTxSize = DD_UART_TX_QUEUE_SIZE;
static_assert((kTxSize & (kTxSize - 1)) == 0, "the transmit queue's indices wrap by masking");
// A read this large means the bytes pour in: the next read follows at once.
constexpr U32 kBulkRead = kRingSize / 4;
// A ring fuller than this is read again only once its consumer has taken it down to here: bytes
// that pour in are read in large pieces, a wake-up each, not as each piece taken makes room.
constexpr U32 kRoomToRead = kRingSize / 2;

struct UART_INFO {
    UART_INFO(const char* name, SEMA sema) : dev_name(name), receive_sema(sema) {}
    const char* dev_name;
    SEMA receive_sema;
    std::atomic<int> dev_handle{0};
    std::atomic<BOOLEAN> xmit_enable{1};
    pthread_t uart_read_thread = 0;
    std::atomic<bool> reader_running{false};
    std::atomic<bool> stop{false};
    // Wakes the reader from its wait: closing, or room in a ring that was too full to read into.
    int wake_fd = -1;
    std::atomic<bool> waiting_room{false};
    // Runs on the reader when bytes worth handing on were read; none: the receive semaphore.
    std::atomic<DD_UART_RECEIVE_FN> handler{nullptr};
    // Every read is handed on at once (a binary transfer: a lone "C" is no partial line).
    std::atomic<bool> immediate{false};
    std::atomic<U32> getidx{0};
    std::atomic<U32> putidx{0};
    U8 qbuffer[kRingSize] = {};
    // Output the device has not taken yet, oldest first; the reader writes it out as the device
    // takes it.
    std::mutex txlock;
    U8 txbuffer[kTxSize] = {};
    U32 txhead = 0;             // under txlock
    U32 txcount = 0;            // under txlock
    bool txDropLogged = false;  // under txlock
    std::atomic<bool> txPending{false};
    std::atomic<U32> txDropped{0};
    // Stand-in: our end of the pseudo-terminal's other side, kept open so that reads wait for a
    // peer instead of failing, and the link made for it.
    int standin_peer = -1;
    std::string standin_link;
    std::mutex lock;  // opening and closing
};

// The port of the unit's internal GPS receiver.
constexpr U8 kGpsPort = 1;

UART_INFO uart_info[DD_UART_PORTS] = {
    {"/dev/ttyO4", SEMA_RECEIVE_RDY_UART0},
    {"/dev/ttyO5", SEMA_RECEIVE_RDY_UART1},
    {"/dev/ttyO3", SEMA_RECEIVE_RDY_UART2},
};

struct XLAT_BAUD {
    U32 baudrate;
    speed_t baudbits;
};
const XLAT_BAUD xbtable[] = {{300, B300},     {1200, B1200},   {2400, B2400},
                             {4800, B4800},   {9600, B9600},   {19200, B19200},
                             {38400, B38400}, {57600, B57600}, {115200, B115200}};

UART_INFO* info(U8 port) {
    return port < DD_UART_PORTS ? &uart_info[port] : nullptr;
}

bool newer(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// The process ends without tidying up (signals, resets and power-off leave at once), so a stand-in
// link can outlive its run. Such a link points at nothing, or at a pseudo-terminal made after the
// link: its number went to another terminal, perhaps somebody's shell. Either way it is removed,
// logged; a link to a live terminal made before it (a tool's, for us) is kept.
void removeLeftOverLink(const std::string& path) {
    struct stat link, target;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return;
    char to[256];
    const ssize_t n = readlink(path.c_str(), to, sizeof to - 1);
    if (n < 0) return;
    to[n] = 0;
    const char* why;
    if (stat(path.c_str(), &target) != 0) {
        if (errno != ENOENT) return;
        why = "which is gone";
    } else if (strncmp(to, "/dev/pts/", 9) == 0 && S_ISCHR(target.st_mode) &&
               newer(target.st_ctim, link.st_mtim)) {
        why = "a terminal newer than the link";
    } else {
        return;
    }
    if (unlink(path.c_str()) == 0)
        log_me("uart: %s pointed at %s, %s: left by an earlier run, replaced", path.c_str(), to, why);
}

// A pseudo-terminal whose other side is linked at the port's path. Returns our end, -1 on failure.
int openStandIn(UART_INFO* u, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return -1;
    char name[128];
    int peer = -1;
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0 ||
        (peer = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0 || symlink(name, path.c_str()) != 0) {
        log_me("uart: no pseudo-terminal for %s: %s", path.c_str(), strerror(errno));
        if (peer >= 0) close(peer);
        close(master);
        return -1;
    }
    struct termios t;
    if (tcgetattr(peer, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(peer, TCSANOW, &t);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    u->standin_peer = peer;
    u->standin_link = path;
    log_me("uart: %s is pseudo-terminal %s", path.c_str(), name);
    // The unit's own receiver sits on this port; a PC without one gets the simulated receiver.
    if (u == &uart_info[kGpsPort] && DD_GPS_SIM_bSelected()) DD_GPS_SIM_vStart(name);
    return master;
}

void wakeReader(UART_INFO* u) {
    const uint64_t one = 1;
    if (write(u->wake_fd, &one, sizeof one) < 0) {
        // The counter is far from full; a failed write still leaves it non-zero.
    }
}

void drainWake(UART_INFO* u) {
    uint64_t count;
    if (read(u->wake_fd, &count, sizeof count) < 0) {
        // Non-blocking: nothing was pending.
    }
}

// Counts bytes the transmit queue had no room for; the first drop of an opening is logged.
void dropLocked(UART_INFO* u, U32 n) {
    if (n == 0) return;
    u->txDropped.fetch_add(n, std::memory_order_relaxed);
    if (u->txDropLogged) return;
    u->txDropLogged = true;
    log_me("uart: %s does not take its output: what does not fit in %u bytes is dropped", u->dev_name,
           (unsigned)kTxSize);
}

// Writes what the device takes now; the number written. A device that fails (its peer hung up)
// takes nothing any more: `gone` is set.
U32 writeSome(int fd, const U8* p, U32 n, bool* gone) {
    U32 done = 0;
    while (done < n) {
        const ssize_t w = write(fd, p + done, n - done);
        if (w > 0) {
            done += (U32)w;
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) *gone = true;
            break;
        }
    }
    return done;
}

// Writes out the queued output the device takes; drops it all when the device fails.
void flushLocked(UART_INFO* u, int fd) {
    bool gone = false;
    while (u->txcount > 0 && !gone) {
        const U32 run = u->txcount < kTxSize - u->txhead ? u->txcount : kTxSize - u->txhead;
        const U32 w = writeSome(fd, &u->txbuffer[u->txhead], run, &gone);
        u->txhead = (u->txhead + w) & (kTxSize - 1);
        u->txcount -= w;
        if (w < run) break;
    }
    if (gone) {
        dropLocked(u, u->txcount);
        u->txcount = 0;
    }
    if (u->txcount == 0) u->txhead = 0;
    u->txPending.store(u->txcount > 0);
}

// Bytes that must reach the UART task now: a line end, anything that is not text (binary frames,
// control bytes), or a ring filling up. A partial line of text waits for its end.
bool worthSignalling(const UART_INFO* u, U32 from, U32 n) {
    if (u->immediate.load()) return true;
    for (U32 i = 0; i < n; i++) {
        const U8 b = u->qbuffer[(from + i) & kRingMask];
        if (b < 0x20 || b >= 0x7F) return true;
    }
    const U32 held = (u->putidx.load(std::memory_order_relaxed) - u->getidx.load()) & kRingMask;
    return held >= kRingSize / 2;
}

// Hands what was read on: to the port's receive handler on this thread, or to whoever waits on
// its receive semaphore.
void handOn(UART_INFO* u, U8 port) {
    if (DD_UART_RECEIVE_FN fn = u->handler.load())
        fn(port);
    else
        L_SEMA_Signal(u->receive_sema);
}

// Reads what the device holds, as much as fits up to the ring's end, and writes out queued output
// as the device takes it. It sleeps in poll() until bytes come, the device takes output, the port
// closes or a ring too full to read into gets room. After a small read it waits up to
// DD_UART_GATHER_MS and then reads again at once, so that bytes arriving piece by piece are read
// together.
void* readerThread(void* arg) {
    UART_INFO* u = static_cast<UART_INFO*>(arg);
    const U8 port = (U8)(u - uart_info);
    const int fd = u->dev_handle.load();
    bool readNow = false;
    int gatherMs = 0;
    while (!u->stop.load()) {
        if (gatherMs) {
            // Woken early only to stop, to send or for room.
            struct pollfd w = {u->wake_fd, POLLIN, 0};
            if (poll(&w, 1, gatherMs) > 0) drainWake(u);
            gatherMs = 0;
            readNow = true;
            continue;
        }
        const U32 put = u->putidx.load(std::memory_order_relaxed);
        const U32 room = (u->getidx.load() - put - 1) & kRingMask;
        const U32 run = room < kRingSize - put ? room : kRingSize - put;
        const bool roomy = room >= kRoomToRead;
        bool readable = false;
        if (roomy && readNow) {
            // Straight after a gathering wait the bytes are there; poll() only when they are not.
            readable = true;
            if (u->txPending.load()) {
                std::lock_guard<std::mutex> guard(u->txlock);
                flushLocked(u, fd);
            }
        } else {
            const bool tx = u->txPending.load();
            if (!roomy) u->waiting_room.store(true);
            short events = 0;
            if (roomy) events |= POLLIN;
            if (tx) events |= POLLOUT;
            // A full ring with nothing to send waits on the wake-up alone: a device that hung up
            // would report itself at once, again and again.
            struct pollfd p[2] = {{u->wake_fd, POLLIN, 0}, {fd, events, 0}};
            if (!roomy && ((u->getidx.load() - put - 1) & kRingMask) >= kRoomToRead) {
                u->waiting_room.store(false);
                continue;
            }
            if (poll(p, events ? 2 : 1, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            u->waiting_room.store(false);
            if (p[0].revents) drainWake(u);
            if (u->stop.load()) break;
            const short got = events ? p[1].revents : 0;
            if (tx && (got & (POLLOUT | POLLERR | POLLHUP))) {
                std::lock_guard<std::mutex> guard(u->txlock);
                flushLocked(u, fd);
                // Hung up with nothing to read: what waits to go out never will.
                if (!(got & (POLLOUT | POLLIN)) && u->txcount > 0) {
                    dropLocked(u, u->txcount);
                    u->txcount = u->txhead = 0;
                    u->txPending.store(false);
                }
            }
            // Woken for room: the device held bytes back for it, so they are read without a poll.
            if (!roomy) {
                readNow = true;
                continue;
            }
            readable = got & (POLLIN | POLLERR | POLLHUP);
        }
        readNow = false;
        if (!readable) continue;
        const ssize_t n = read(fd, &u->qbuffer[put], run);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        u->putidx.store((put + (U32)n) & kRingMask, std::memory_order_release);
        if (worthSignalling(u, put, (U32)n)) handOn(u, port);
        // As much as there was room for: more is likely waiting, read without a poll.
        if ((U32)n == run) readNow = true;
        // A small read that emptied the device: the bytes trickle in, so wait for more of them;
        // not in a binary transfer, whose peer waits for the one byte just read.
        if ((U32)n < run && (U32)n < kBulkRead && !u->immediate.load()) gatherMs = (int)DD_UART_GATHER_MS;
    }
    u->reader_running = false;
    return nullptr;
}

// After the consumer advanced getidx: a reader waiting for room goes on once there is enough.
void roomMade(UART_INFO* u) {
    if (!u->waiting_room.load()) return;
    const U32 room = (u->getidx.load() - u->putidx.load() - 1) & kRingMask;
    if (room >= kRoomToRead) wakeReader(u);
}

void closeStandIn(UART_INFO* u) {
    // The simulated receiver holds the terminal's other side as a device would: it goes first.
    if (u == &uart_info[kGpsPort]) DD_GPS_SIM_vStop();
    if (u->standin_peer >= 0) close(u->standin_peer);
    u->standin_peer = -1;
    if (!u->standin_link.empty()) unlink(u->standin_link.c_str());
    u->standin_link.clear();
}

void removeStandInLinks() {
    for (UART_INFO& u : uart_info)
        if (!u.standin_link.empty()) unlink(u.standin_link.c_str());
}

}  // namespace

void DD_UART_vInit(U8 port, U32, U32) {
    UART_INFO* u = info(port);
    if (!u) return;
    std::lock_guard<std::mutex> guard(u->lock);
    if (u->dev_handle == 0) {
        const std::string path = DD_PATH_sDevicePath(u->dev_name);
        // Links are made only in a file tree of our own, never in the machine's /dev.
        const char* root = getenv("TESSIX_ROOT");
        const bool standIns = root && *root && !DD_PATH_bOnDevice();
        if (standIns) removeLeftOverLink(path);
        // Without waiting: neither opening nor writing may stall the port's task.
        int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT && standIns) {
            static std::once_flag once;
            std::call_once(once, [] { atexit(removeStandInLinks); });
            fd = openStandIn(u, path);
        }
        if (fd < 0) {
            log_me("uart: cannot open %s: %s", path.c_str(), strerror(errno));
            return;
        }
        struct termios t;
        if (tcgetattr(fd, &t) == 0) {
            t.c_iflag = 0;
            t.c_oflag = 0;
            t.c_lflag = 0;
            t.c_cflag = (t.c_cflag & 0x100F) | CS8 | CREAD | CLOCAL;
            tcsetattr(fd, TCSANOW, &t);
        }
        u->getidx = 0;
        u->putidx = 0;
        {
            std::lock_guard<std::mutex> tx(u->txlock);
            u->txhead = u->txcount = 0;
            u->txDropLogged = false;
            u->txPending = false;
            u->txDropped = 0;
        }
        u->dev_handle = fd;
    }
    if (!u->reader_running) {
        // A reader that ended by itself (its read failed) is collected first.
        if (u->uart_read_thread) pthread_join(u->uart_read_thread, nullptr);
        if (u->wake_fd < 0) u->wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        drainWake(u);
        u->stop = false;
        u->reader_running = true;
        // A thread of its own rather than a simple helper thread: the port joins it on closing,
        // and the helper's stack would be lost then.
        pthread_t thread;
        if (pthread_create(&thread, nullptr, readerThread, u) == 0) {
            pthread_setname_np(thread, "uart");
            u->uart_read_thread = thread;
        } else {
            log_me("uart: no reader thread for %s", u->dev_name);
            u->uart_read_thread = 0;
            u->reader_running = false;
        }
    }
}

U8 DD_UART_u8Getch(U8 port) {
    UART_INFO* u = info(port);
    if (!u) return 255;
    const U32 get = u->getidx.load(std::memory_order_relaxed);
    if (get == u->putidx.load(std::memory_order_acquire)) return 255;
    const U8 byte = u->qbuffer[get];
    u->getidx.store((get + 1) & kRingMask);
    roomMade(u);
    return byte;
}

U32 DD_UART_u32Receive(U8 port, U8* pu8Bytes, U32 u32Max) {
    UART_INFO* u = info(port);
    if (!u || u->dev_handle == 0) return 0;
    const U32 get = u->getidx.load(std::memory_order_relaxed);
    const U32 held = (u->putidx.load(std::memory_order_acquire) - get) & kRingMask;
    const U32 n = held < u32Max ? held : u32Max;
    if (n == 0) return 0;
    const U32 first = n < kRingSize - get ? n : kRingSize - get;
    memcpy(pu8Bytes, &u->qbuffer[get], first);
    memcpy(pu8Bytes + first, u->qbuffer, n - first);
    u->getidx.store((get + n) & kRingMask);
    roomMade(u);
    return n;
}

BOOLEAN DD_UART_bRxCharAvail(U8 port) {
    UART_INFO* u = info(port);
    return u && u->dev_handle != 0 && u->getidx.load() != u->putidx.load();
}

void DD_UART_vSetReceiveHandler(U8 port, DD_UART_RECEIVE_FN fn) {
    if (UART_INFO* u = info(port)) u->handler = fn;
}

void DD_UART_vSetImmediate(U8 port, BOOLEAN bImmediate) {
    if (UART_INFO* u = info(port)) u->immediate = bImmediate != FALSE;
}

void DD_UART_vSendByte(U8 port, U8 byte) {
    DD_UART_vSend(port, &byte, 1);
}

void DD_UART_vSend(U8 port, const U8* pu8Bytes, U32 u32Count) {
    UART_INFO* u = info(port);
    if (!u || u32Count == 0 || !u->xmit_enable) return;
    std::lock_guard<std::mutex> guard(u->txlock);
    const int fd = u->dev_handle;
    if (fd == 0) return;
    // Queued bytes go first, to keep the order.
    if (u->txcount > 0) flushLocked(u, fd);
    if (u->txcount == 0) {
        bool gone = false;
        const U32 w = writeSome(fd, pu8Bytes, u32Count, &gone);
        if (gone) {
            dropLocked(u, u32Count - w);
            return;
        }
        pu8Bytes += w;
        u32Count -= w;
    }
    const U32 fit = u32Count < kTxSize - u->txcount ? u32Count : kTxSize - u->txcount;
    for (U32 i = 0; i < fit; i++) u->txbuffer[(u->txhead + u->txcount + i) & (kTxSize - 1)] = pu8Bytes[i];
    u->txcount += fit;
    dropLocked(u, u32Count - fit);
    if (u->txcount > 0 && !u->txPending.exchange(true)) wakeReader(u);
}

U32 DD_UART_u32FetchTxCount(U8 port) {
    UART_INFO* u = info(port);
    if (!u) return 0;
    std::lock_guard<std::mutex> guard(u->txlock);
    int pending = 0;
    if (u->dev_handle == 0 || ioctl(u->dev_handle, TIOCOUTQ, &pending) != 0) pending = 0;
    return u->txcount + (pending > 0 ? (U32)pending : 0);
}

U32 DD_UART_u32FetchTxDropped(U8 port) {
    UART_INFO* u = info(port);
    return u ? u->txDropped.load() : 0;
}

BOOLEAN DD_UART_bTxComplete(U8 port) {
    return DD_UART_u32FetchTxCount(port) == 0;
}

BOOLEAN DD_UART_bIsTxShifterEmpty(U8 port) {
    return DD_UART_u32FetchTxCount(port) == 0;
}

BOOLEAN DD_UART_bTxBufferEmpty(void) {
    return TRUE;
}

U8 DD_UART_u8GetRxStatus(void) {
    return 0;
}

U32 DD_UART_u32ReadReceiveError(void) {
    return 0;
}

BOOLEAN DD_UART_bIsRxIntEnabled(void) {
    return TRUE;
}

void DD_UART_vTxRxEnable(U8 port, BOOLEAN bTxEnable, BOOLEAN bRxEnable) {
    UART_INFO* u = info(port);
    if (!u) return;
    u->xmit_enable = bTxEnable;
    const int fd = u->dev_handle;
    struct termios t;
    if (fd == 0 || tcgetattr(fd, &t) != 0) return;
    if (bRxEnable)
        t.c_cflag |= CREAD;
    else
        t.c_cflag &= ~(tcflag_t)CREAD;
    tcsetattr(fd, TCSANOW, &t);
}

void DD_UART_vChangeBaudRate(U8 port, U32 rate) {
    UART_INFO* u = info(port);
    if (!u || u->dev_handle == 0) return;
    for (const XLAT_BAUD& x : xbtable) {
        if (x.baudrate != rate) continue;
        struct termios t;
        if (tcgetattr(u->dev_handle, &t) != 0) return;
        cfsetispeed(&t, x.baudbits);
        cfsetospeed(&t, x.baudbits);
        tcsetattr(u->dev_handle, TCSANOW, &t);
        return;
    }
}

void DD_UART_vKill(U8 port) {
    UART_INFO* u = info(port);
    if (!u) return;
    std::lock_guard<std::mutex> guard(u->lock);
    // The reader stops before its handle closes, so it never reads a handle reused elsewhere.
    if (u->uart_read_thread) {
        u->stop = true;
        wakeReader(u);
        pthread_join(u->uart_read_thread, nullptr);
        u->uart_read_thread = 0;
        u->reader_running = false;
    }
    {
        std::lock_guard<std::mutex> tx(u->txlock);
        const int fd = u->dev_handle.exchange(0);
        if (fd != 0) close(fd);
        if (fd != 0 && u->txDropped > 0)
            log_me("uart: %s closed, %u bytes of output dropped", u->dev_name, (unsigned)u->txDropped.load());
        u->txhead = u->txcount = 0;
        u->txPending = false;
    }
    closeStandIn(u);
}

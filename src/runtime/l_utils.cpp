/*
 * Starts helper threads and child programs, and keeps the state behind the system date and the
 * data directory. A new date passes from L_UTILS_vSetSysDate to L_UTILS_bSetSysDate, which
 * remembers it in s_lastSysDate and, on the device, runs /bin/date through L_UTILS_nRunProgram.
 * Both program runners fork, exec and then block until the child has been reaped, so a caller
 * waits as long as the program runs. The directory look-up keeps its own cache, and the number
 * conversions share no state.
 */
#include "runtime/l_utils.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <string>

#include "platform/dd_path.h"
#include "runtime/l_log.h"
#include "runtime/l_os.h"

namespace {

constexpr size_t kHelperStack = 24576;

std::atomic<U32> s_lastSysDate{0};

}  // namespace

pthread_t L_UTILS_threadCreateSimpleThread(const char* name, void* (*start)(void*), void* arg) {
    // The thread library allocates the stack, and takes it back when a helper thread ends.
    size_t size = std::max(kHelperStack, L_OS_STACK_FLOOR);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    int rc = pthread_attr_setstacksize(&attr, size);
    if (rc != 0) {
        log_me("pthread_attr_setstack result = %d, %d, %s", rc, rc, strerror(rc));
        pthread_attr_destroy(&attr);
        return 0;
    }
    pthread_t thread = 0;
    rc = pthread_create(&thread, &attr, start, arg);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        log_me("pthread_create result = %d, %d, %s", rc, rc, strerror(rc));
        return 0;
    }
    // The name may have at most 15 characters; a longer one is refused and the thread keeps the
    // name it inherited.
    pthread_setname_np(thread, name);
    log_me("pthread_create (%s): %lu", name, (unsigned long)thread);
    return thread;
}

int L_UTILS_nRunProgram(const char* const* argv, BOOLEAN bQuietErrors) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            if (bQuietErrors) dup2(devnull, 2);
        }
        execv(argv[0], const_cast<char* const*>(argv));
        // Exit code 127 reaches the caller as wait status 127 * 256 = 32512, which differs from
        // the -1 of a failed fork. _exit skips the exit handlers and the buffered output that fork
        // copied from the parent.
        _exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait; giving up then would leave the child unreaped.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

int L_UTILS_nRunProgramOutput(const char* const* argv, std::string* pOutput, U32 u32MaxBytes) {
    pOutput->clear();
    int fds[2];
    // Both ends close on exec, but the copy that dup2 makes on descriptor 1 lacks the flag and so
    // survives execv.
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    // The parent's write end has to go first: while it is open, read would not report the end of
    // the output.
    close(fds[1]);
    bool tooMuch = false;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A limit of 4096 admits exactly 4096 bytes. The chunk that would pass it is dropped
        // whole, while earlier chunks stay in *pOutput.
        if (pOutput->size() + (size_t)n > u32MaxBytes) {
            tooMuch = true;
            kill(pid, SIGKILL);
            break;
        }
        pOutput->append(chunk, (size_t)n);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return tooMuch ? -1 : status;
}

void L_UTILS_vSetSysDate(U32 seconds) {
    L_UTILS_bSetSysDate(seconds);
}

U32 L_UTILS_u32LastSysDate(void) {
    return s_lastSysDate.load();
}

BOOLEAN L_UTILS_bSetSysDate(U32 seconds) {
    U32 last = s_lastSysDate.load();
    // Larger minus smaller, as the unsigned difference would wrap otherwise. After 10000, a time
    // of 13599 is refused and 13600 is taken.
    U32 diff = seconds > last ? seconds - last : last - seconds;
    if (diff < 3600) return FALSE;
    s_lastSysDate = seconds;
    // The clock of a PC, or of a test, is never touched.
    if (!DD_PATH_bOnDevice()) return TRUE;
    time_t t = (time_t)seconds;
    struct tm utc;
    gmtime_r(&t, &utc);
    char stamp[64];
    snprintf(stamp, sizeof stamp, "%4d.%02d.%02d-%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1,
             utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    const char* argv[] = {"/bin/date", "-u", "-s", stamp, nullptr};
    L_UTILS_nRunProgram(argv, FALSE);
    return TRUE;
}

const char* L_UTILS_cpGetPathnamePtr(void) {
    // Read at each call, as TESSIX_ROOT is, so that one test process can give each test a folder
    // of its own. Every text handed out stays valid: never destroyed, since tasks may still ask
    // for it while the process ends.
    static std::atomic<const std::string*> s_last{nullptr};
    static std::mutex s_mutex;
    static std::set<std::string>& s_seen = *new std::set<std::string>;
    const char* cwd = getenv("TESSIX_CWD");
    const char* want = cwd ? cwd : "/usr/tessix";
    const std::string* last = s_last.load();
    if (last && *last == want) return last->c_str();
    std::lock_guard<std::mutex> lock(s_mutex);
    // Elements of a set keep their address when others are added, and inserting a known text
    // yields the element already there.
    last = &*s_seen.insert(want).first;
    s_last = last;
    return last->c_str();
}

// The radix must lie in 2 to 36, and out needs room for up to 34 characters: a sign, 32 binary
// digits and the closing zero.
char* itoa(S32 value, char* out, S32 radix) {
    char digits[40];
    int n = 0;
    // Work in the unsigned magnitude so that the most negative value is written too.
    U32 mag = value < 0 ? 0u - (U32)value : (U32)value;
    // Runs once even for 0, so that a digit is written. Digits come lowest first and are reversed
    // below: -254 in radix 16 collects E, F and becomes -FE.
    do {
        U32 d = mag % (U32)radix;
        digits[n++] = (char)(d < 10 ? '0' + d : 'A' + d - 10);
        mag /= (U32)radix;
    } while (mag && n < 38);
    char* p = out;
    if (value < 0) *p++ = '-';
    while (n > 0) *p++ = digits[--n];
    *p = 0;
    return out;
}

U32 atoh(const char* text) {
    U32 value = 0;
    for (; *text; text++) {
        char c = *text;
        U32 d;
        if (c >= '0' && c <= '9')
            d = (U32)(c - '0');
        else if (c >= 'a' && c <= 'z')
            d = (U32)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'Z')
            d = (U32)(c - 'A' + 10);
        else
            break;
        // The text 1F gives 1 * 16 + 15 = 31; past eight digits the upper bits are shifted out.
        value = value * 16 + d;
    }
    return value;
}

void show_linux_priority(const char* name) {
    static std::once_flag once;
    std::call_once(once, [] {
        log_me("sched priorities min %d max %d", sched_get_priority_min(SCHED_FIFO),
               sched_get_priority_max(SCHED_FIFO));
    });
    int policy;
    struct sched_param sp;
    if (pthread_getschedparam(pthread_self(), &policy, &sp) == 0)
        log_me("priority for \"%s\" is %d policy %d", name, sp.sched_priority, policy);
    else
        log_me("could not get priority for \"%s\"", name);
}

void L_UTILS_vSetRealtime(const char* name, int priority) {
    struct sched_param sp;
    memset(&sp, 0, sizeof sp);
    sp.sched_priority = priority;
    int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
    // A PC commonly refuses real-time scheduling to ordinary users; the thread then keeps the
    // normal policy.
    if (rc != 0)
        log_me("real-time priority %d refused for \"%s\" (%s); normal policy kept", priority, name,
               strerror(rc));
}

void kdebug(void) {}

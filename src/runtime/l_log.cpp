/*
 * Writes the log and ends the process when a limit, a signal or a fatal error calls for it. Log
 * calls meet in logV, which formats the text, writes it and stamps last_time; the next line's time
 * difference and the watchdog both read that stamp. The ends meet in lm_exit, with status 1 for a
 * bail-out, 2 for SIGINT or SIGTERM, 3 for a silent log and 4 for the quit limit. A state dump
 * moves the output to stderr, which also marks to the other threads that an end is under way.
 */
#include "runtime/l_log.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

#include "runtime/l_mbox.h"
#include "runtime/l_mem.h"
#include "runtime/l_mutex.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/l_utils.h"

// Holds milliseconds despite its name, measured on the monotonic clock and not from program start:
// 90000 ends the run once that clock reads 90 s. 0 means no limit.
U64 quit_seconds = 0;
U32 opt_fakekey = 0xFFFFFFFFu;
// Whole seconds without a log call before the watchdog ends the process; 0 leaves it off.
U32 debug_seconds = 0;
U64 opt_sleeper = 1000;
BOOLEAN opt_fake_transducer = FALSE;
BOOLEAN opt_nolog = FALSE;
std::atomic<BOOLEAN> opt_noadc{FALSE};
BOOLEAN opt_fsync = FALSE;
BOOLEAN opt_nodisclaimer = FALSE;
BOOLEAN opt_notone = FALSE;

namespace {

// Null until the first log call selects stdout; stderr once a state dump has begun.
std::atomic<FILE*> output_handle{nullptr};
// 64-bit: 32 bits of milliseconds run out after 24.8 days of uptime.
std::atomic<S64> last_time{0};
std::atomic<TASK> debug_taskno{0};
std::atomic<BOOLEAN> s_watchdogStarted{FALSE};
std::atomic<BOOLEAN> s_firstCall{TRUE};
std::atomic<BOOLEAN> s_quitting{FALSE};

// Longest message text; vsnprintf cuts the rest. writeLine adds 128 bytes for the times, task and
// line end.
constexpr size_t kLineMax = 255;

// Milliseconds of the monotonic clock since the operating system started.
S64 monotonicMillis() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (S64)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void flushStream(FILE* f) {
    fflush(f);
    if (opt_fsync) fsync(fileno(f));
}

// last_time must still hold the previous line's stamp here, so logV updates it only after this
// call.
void writeLine(FILE* f, S64 now, const char* text) {
    char line[kLineMax + 128];
    TASK task = L_TASK_GetID(0);
    LOG_iFormatLine(line, sizeof line, now, last_time.load(), task, text);
    fputs(line, f);
    flushStream(f);
}

// _exit runs no exit handlers and flushes no streams, so buffered output would be lost without the
// two flushes.
[[noreturn]] void exitProcess(int status) {
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

void onSigInt(int) {
    LOG_vStateDump();
    lm_exit(__FILE__, __LINE__, 2);
}

void onSigTerm(int) {
    lm_exit(__FILE__, __LINE__, 2);
}

// The quit limit: dump, a last line and status 4, once, whoever notices it first.
void quitNow() {
    BOOLEAN no = FALSE;
    // The limit thread and a logging task can both get here; the loser returns and leaves the exit
    // to the winner.
    if (!s_quitting.compare_exchange_strong(no, TRUE)) return;
    LOG_vStateDump();
    if (!opt_nolog) writeLine(output_handle.load(), monotonicMillis(), "quit seconds expired");
    lm_exit(__FILE__, __LINE__, 4);
}

// Ends an idle run too: sleeps until the monotonic clock reaches the limit.
void* quitThread(void*) {
    struct timespec due;
    due.tv_sec = (time_t)(quit_seconds / 1000);
    due.tv_nsec = (long)(quit_seconds % 1000) * 1000000;
    // The deadline is absolute, so a sleep restarted after a signal still ends at the same moment.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
    // A dump under way (interrupt, watchdog) ends the process itself.
    if (output_handle.load() != stderr) quitNow();
    return nullptr;
}

void* watchdogThread(void*) {
    L_UTILS_vSetRealtime("debug", 98);
    pthread_detach(pthread_self());
    S64 remembered = last_time.load();
    int lines = 0;
    for (;;) {
        unsigned int remaining = debug_seconds;
        // sleep returns the seconds left when a signal cuts it short; the loop sleeps those too,
        // so the full interval passes before the check.
        while (remaining > 0) {
            unsigned int left = sleep(remaining);
            if (left != remaining)
                fprintf(stderr, "%d: after sleep %d remaining (last=%lld prev=%lld)\n", lines++, left,
                        (long long)last_time.load(), (long long)remembered);
            remaining = left;
        }
        // An unchanged stamp means that no log call finished during the whole interval.
        if (last_time.load() == remembered) {
            LOG_vStateDump();
            lm_exit(__FILE__, __LINE__, 3);
        }
        remembered = last_time.load();
    }
    return nullptr;
}

// force: written even under "no_log"; limits: the quit limit and the watchdog apply. Exit and
// bail-out lines skip the limits, so that they end the process with their own status.
void logV(BOOLEAN force, BOOLEAN limits, const char* format, va_list ap) {
    TASK dumper = debug_taskno.load();
    if (dumper && dumper != L_TASK_GetID(0)) sleep(60);  // keep other tasks out of a dump

    BOOLEAN first = TRUE;
    // Only a null handle is replaced, so a dump that came before the first log call keeps its
    // stderr.
    if (s_firstCall.compare_exchange_strong(first, FALSE)) {
        FILE* none = nullptr;
        output_handle.compare_exchange_strong(none, stdout);
    }

    S64 now = monotonicMillis();
    if (!opt_nolog || force) {
        char text[kLineMax + 1];
        vsnprintf(text, sizeof text, format, ap);
        writeLine(output_handle.load(), now, text);
    }
    // Stamped even when nothing was written, so that the watchdog still sees activity under
    // "no_log".
    last_time = now;
    if (!limits) return;

    if (output_handle.load() != stderr && LOG_bQuitDue(last_time.load())) quitNow();

    BOOLEAN notStarted = FALSE;
    // The first call with limits starts the watchdog; the exchange keeps later or simultaneous
    // calls from starting another.
    if (debug_seconds != 0 && s_watchdogStarted.compare_exchange_strong(notStarted, TRUE)) {
        pthread_t t;
        pthread_create(&t, nullptr, watchdogThread, nullptr);
    }
}

}  // namespace

void LOG_vInstallSignalHandlers(void) {
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = onSigTerm;
    sigaction(SIGTERM, &sa, nullptr);
    sa.sa_handler = onSigInt;
    sigaction(SIGINT, &sa, nullptr);
    // A starter may hand its blocked set down; a held signal is delivered now, to the handlers.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void LOG_vStartQuitTimer(void) {
    if (quit_seconds == 0) return;
    pthread_t t;
    if (pthread_create(&t, nullptr, quitThread, nullptr) == 0) pthread_detach(t);
}

int LOG_iFormatLine(char* out, size_t size, S64 now, S64 last, TASK task, const char* text) {
    S64 diff = now - last;
    return snprintf(out, size, "%5lld.%03lld %5lld.%03lld %2d %s %s\r\n", (long long)(diff / 1000),
                    (long long)(diff % 1000), (long long)(now / 1000), (long long)(now % 1000), task,
                    get_task_name((U32)task), text);
}

BOOLEAN LOG_bQuitDue(S64 now) {
    return quit_seconds != 0 && now >= 0 && (U64)now >= quit_seconds;
}

void log_me(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    logV(FALSE, TRUE, format, ap);
    va_end(ap);
}

namespace {
void logNoLimits(BOOLEAN force, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    logV(force, FALSE, format, ap);
    va_end(ap);
}
}  // namespace

// The message appears even under "no_log"; the exit line that follows it does not.
void bail_out(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    logV(TRUE, FALSE, format, ap);
    va_end(ap);
    lm_exit(__FILE__, __LINE__, 1);
}

void lm_exit(const char* file, int line, int status) {
    logNoLimits(FALSE, "exit from file %s line #%d status %d", file, line, status);
    exitProcess(status);
}

// Monotonic time, not the time of day; tv may be null when only the returned milliseconds are
// wanted.
S32 lm_gettime(struct timeval* tv) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    if (tv) {
        tv->tv_sec = ts.tv_sec;
        tv->tv_usec = ts.tv_nsec / 1000;
    }
    return (S32)(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

void LOG_vStateDump(void) {
    // Set before the dumps, so that lines logged from here on go to stderr and no longer trigger
    // the quit limit. Nothing sets it back: the callers here end the process afterwards.
    output_handle = stderr;
    debug_taskno = L_TASK_GetID(0);
    L_TASK_Debug();
    L_TIMER_Debug();
    L_SEMA_Debug();
    L_QUEUE_Debug();
    L_MUTEX_Debug();
    L_MBOX_Debug();
    L_MEM_Debug();
}

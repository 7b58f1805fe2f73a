// The tessix program as a whole: switches, exit statuses and the log line format.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"

namespace {

struct ProcessRun {
    int status = -1;  // exit status, or -1 when killed otherwise
    std::string out, err;
};

double monotonicSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + ts.tv_nsec / 1e9;
}

// Reads both pipes to their ends together, so that a full one never stalls the child. A child
// still running after killAfter seconds is killed, so that a run that never ends fails the test.
void readBoth(pid_t pid, double killAfter, int outFd, std::string& out, int errFd, std::string& err) {
    struct pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    double killAt = monotonicSeconds() + killAfter;
    while (open > 0) {
        int wait = -1;
        if (killAfter > 0) wait = (int)std::max(0.0, (killAt - monotonicSeconds()) * 1000);
        int ready = poll(fds, 2, wait);
        if (ready < 0) break;
        if (ready == 0) {
            kill(pid, SIGKILL);
            killAfter = 0;
            continue;
        }
        for (int i = 0; i < 2; i++) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buf[4096];
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, (size_t)n);
            } else {
                fds[i].fd = -1;
                open--;
            }
        }
    }
}

struct RunOptions {
    void (*during)(pid_t) = nullptr;    // runs with the child's pid once its first line has arrived
    const char* duringAfter = nullptr;  // ... or once a line containing this has arrived
    int heldSignal = 0;                 // blocked and pending when the program starts
    int loadSignal = 0;                 // raised while the program's libraries are set up
    double killAfter = 60;              // seconds
};

// Starts tessix with the switches.
ProcessRun runTessix(const std::vector<std::string>& args, const RunOptions& opt) {
    void (*during)(pid_t) = opt.during;
    tessix_test::TempDir dir;
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) abort();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        setenv("TESSIX_CWD", dir.path().c_str(), 1);
        setenv("TESSIX_ROOT", dir.path().c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        if (opt.loadSignal) {
            setenv("LD_PRELOAD", tessix_test::kSignalAtLoad, 1);
            setenv("TESSIX_TEST_LOAD_SIGNAL", std::to_string(opt.loadSignal).c_str(), 1);
            // The preloaded library comes before the sanitizer's runtime; that is harmless here.
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        }
        if (opt.heldSignal) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, opt.heldSignal);
            sigprocmask(SIG_BLOCK, &set, nullptr);
            raise(opt.heldSignal);
        }
        std::vector<char*> argv{const_cast<char*>(TESSIX_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(TESSIX_BIN, argv.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    ProcessRun r;
    if (during) {
        char c;
        size_t lineStart = 0;
        while (read(out[0], &c, 1) == 1) {
            r.out += c;
            if (c != '\n') continue;
            if (!opt.duringAfter || r.out.find(opt.duringAfter, lineStart) != std::string::npos) break;
            lineStart = r.out.size();
        }
        during(pid);
    }
    readBoth(pid, opt.killAfter, out[0], r.out, err[0], r.err);
    close(out[0]);
    close(err[0]);
    int status;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

ProcessRun runTessix(const std::vector<std::string>& args, void (*during)(pid_t) = nullptr) {
    RunOptions opt;
    opt.during = during;
    return runTessix(args, opt);
}

struct LogLine {
    int diffS, diffMs, clockS, clockMs, task;
    std::string name, text;
};

// Parses "%5d.%03d %5d.%03d %2d %s %s\r"; false when the line has another shape. Seconds
// columns are at least five wide and grow with a long uptime.
bool parseLogLine(const std::string& line, LogLine& l) {
    if (line.size() < 20 || line.back() != '\r') return false;
    char name[64];
    int diffEnd = 0, clockEnd = 0, used = 0;
    if (sscanf(line.c_str(), "%d.%n%3d %d.%n%3d %2d %63s %n", &l.diffS, &diffEnd, &l.diffMs, &l.clockS,
               &clockEnd, &l.clockMs, &l.task, name, &used) != 6)
        return false;
    l.name = name;
    l.text = line.substr((size_t)used, line.size() - 1 - (size_t)used);
    return diffEnd >= 6 && clockEnd - (diffEnd + 4) >= 6 && line[diffEnd + 3] == ' ' &&
           line[clockEnd + 3] == ' ';
}

}  // namespace

TEST(Process, BadCommandLinesEndWithStatus1) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"bogus"}, "invalid argument bogus"},
        {{"task_add"}, "specifier required for argument task_add"},
        {{"quit_sec", "5", "debug_sec"}, "specifier required for argument debug_sec"},
        // Numbers are decimal and in range, or the command line is bad.
        {{"quit_sec", "abc"}, "invalid value abc for argument quit_sec"},
        {{"quit_sec", "-1"}, "invalid value -1 for argument quit_sec"},
        {{"quit_sec", "99999999999"}, "invalid value 99999999999 for argument quit_sec"},
        {{"debug_sec", "5s"}, "invalid value 5s for argument debug_sec"},
        {{"sleeper", ""}, "invalid value  for argument sleeper"},
        {{"fake_key", "13"}, "invalid value 13 for argument fake_key"},
        {{"task_rem", "12,x"}, "invalid value 12,x for argument task_rem"},
        {{"task_add", "3,"}, "invalid value 3, for argument task_add"},
    };
    for (const Case& c : cases) {
        ProcessRun r = runTessix(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("status 1"), std::string::npos) << r.out;
    }
}

TEST(Process, EveryLogLineHasTheFixedFormat) {
    // The machine has been up for more than a second, so the quit limit ends the run at once.
    ProcessRun r = runTessix({"task_rem", "12,55", "quit_sec", "1"});
    EXPECT_EQ(r.status, 4);
    std::istringstream lines(r.out);
    std::string line;
    int n = 0;
    LogLine l;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(parseLogLine(line, l)) << line;
        n++;
    }
    EXPECT_GT(n, 0);
    // The first line: both time columns equal, the main thread, the start text.
    ASSERT_TRUE(parseLogLine(r.out.substr(0, r.out.find('\n')), l));
    EXPECT_EQ(l.diffS * 1000 + l.diffMs, l.clockS * 1000 + l.clockMs);
    EXPECT_EQ(l.task, 74);
    EXPECT_EQ(l.name, "MAINTHREAD");
    EXPECT_EQ(l.text.substr(l.text.size() - 6), " start");
}

TEST(Process, QuitLimitDumpsStateAndEndsWithStatus4) {
    ProcessRun r = runTessix({"quit_sec", "1"});
    EXPECT_EQ(r.status, 4);
    for (const char* section :
         {"timer information (75 total", "semaphore information (339 total)", "mutex information (119 total)",
          "memory block information (0 static 8 dynamic)", "quit seconds expired", "status 4"}) {
        EXPECT_NE(r.err.find(section), std::string::npos) << section;
    }
}

TEST(Process, AnIdleRunEndsAtTheQuitLimit) {
    // A limit a few seconds ahead of the clock: nothing logs by then, a timer must end the run.
    long due = (long)monotonicSeconds() + 5;
    ProcessRun r = runTessix({"quit_sec", std::to_string(due)});
    EXPECT_EQ(r.status, 4);
    for (const char* section : {"quit seconds expired", "status 4"})
        EXPECT_NE(r.err.find(section), std::string::npos) << section;
}

TEST(Process, NoLogPrintsNothingButStillQuits) {
    ProcessRun r = runTessix({"no_log", "quit_sec", "1"});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST(Process, InterruptDumpsAndEndsWithStatus2) {
    // Every table is built once the first task runs; a loaded machine can take long to get there.
    RunOptions opt;
    opt.duringAfter = "T_STARTUP_vMain: LWP ID";
    opt.during = [](pid_t pid) { kill(pid, SIGINT); };
    ProcessRun r = runTessix({}, opt);
    EXPECT_EQ(r.status, 2);
    for (const char* section :
         {"task information (74 total)", "timer information (75 total", "semaphore information (339 total)",
          "queue information (13 total)", "mutex information (119 total)", "mbox information (83 total)",
          "memory block information (0 static 8 dynamic)", "status 2"}) {
        EXPECT_NE(r.err.find(section), std::string::npos) << section;
    }
}

TEST(Process, SignalsThatArriveBeforeStartUpEndTheRunWithStatus2) {
    // Held pending from the first instruction on, or raised while the libraries are set up before
    // main: the handlers must be in place to receive them.
    for (bool whileLoading : {false, true}) {
        for (int sig : {SIGINT, SIGTERM}) {
            RunOptions opt;
            (whileLoading ? opt.loadSignal : opt.heldSignal) = sig;
            ProcessRun r = runTessix({}, opt);
            EXPECT_EQ(r.status, 2) << sig << (whileLoading ? " while loading" : " held");
            EXPECT_NE((r.out + r.err).find("status 2"), std::string::npos) << sig;
        }
    }
}

TEST(Process, TerminationEndsWithStatus2WithoutADump) {
    ProcessRun r = runTessix({}, [](pid_t pid) {
        usleep(200 * 1000);
        kill(pid, SIGTERM);
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find("task information"), std::string::npos);
    EXPECT_NE(r.out.find("status 2"), std::string::npos);
}

TEST(Process, WatchdogFiresWhenNothingIsLoggedForAPeriod) {
    ProcessRun r = runTessix({"debug_sec", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("after sleep"), std::string::npos);
    EXPECT_NE(r.err.find("task information"), std::string::npos);
}

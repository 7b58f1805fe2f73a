// Time from process start to the first presented page: tessix is started headless with a
// screenshot file, and the clock stops when the presented page appears as that file. The
// reference is starting /bin/true the same way and waiting for it to end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(const char* path, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; e++) envp.push_back(*e);
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, path, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

std::string tempDir() {
    char tmpl[] = "/tmp/tessix-bench-XXXXXX";
    return mkdtemp(tmpl) ? tmpl : "/tmp";
}

// Seconds from spawning /bin/true to reaping it.
double startTrue() {
    const auto t0 = Clock::now();
    const pid_t pid = spawn("/bin/true", {});
    int status;
    if (pid > 0) waitpid(pid, &status, 0);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Seconds from spawning tessix to its first presented page; a fresh data directory each time,
// as on a first start.
double startTessix() {
    const std::string dir = tempDir();
    const std::string shot = dir + "/screen.png";
    const auto t0 = Clock::now();
    const pid_t pid = spawn(TESSIX_BIN, {"TESSIX_CWD=" + dir, "TESSIX_ROOT=" + dir, "TESSIX_DISPLAY=none",
                                         "TESSIX_SCREENSHOT=" + shot});
    struct stat st;
    while (pid > 0 && stat(shot.c_str(), &st) != 0 && Clock::now() - t0 < std::chrono::seconds(20))
        usleep(200);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    if (pid > 0) {
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return s;
}

void BM_StartToFirstPage(benchmark::State& state) {
    double tessix = 0, reference = 0;
    for (auto _ : state) {
        const double s = startTessix();
        state.SetIterationTime(s);
        tessix += s;
        reference += startTrue();
    }
    state.counters["ms"] = benchmark::Counter(1000 * tessix / (double)state.iterations());
    state.counters["vs_bin_true"] = benchmark::Counter(tessix / reference);
}
BENCHMARK(BM_StartToFirstPage)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

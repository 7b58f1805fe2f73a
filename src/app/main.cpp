// Process entry: switches, runtime objects, then the application's Main.

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/app_main.h"
#include "runtime/l_log.h"

namespace {

// Runs before any library's constructor: SIGINT and SIGTERM are held from here until main installs
// their handlers and lets them through, so that a signal during the loading of the libraries and
// their set-up still ends the run with status 2 instead of killing it. The raw call, because the
// sanitizers' wrappers of the signal calls may not be set up yet.
void holdStopSignals(int, char**, char**) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    syscall(SYS_rt_sigprocmask, SIG_BLOCK, &set, nullptr, _NSIG / 8);
}

}  // namespace

__attribute__((section(".preinit_array"),
               used)) static void (*const s_holdStopSignals)(int, char**, char**) = holdStopSignals;

int main(int argc, char** argv) {
    LSVC_vParseCommandLine(argc, argv);
    LSVC_vInitObjects();
    Main();
    log_me("main exited");
    return 0;
}

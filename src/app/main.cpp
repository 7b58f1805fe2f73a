// Process entry: switches, runtime objects, then the application's Main.

#include "app/app_main.h"
#include "runtime/l_log.h"

int main(int argc, char** argv) {
    LSVC_vParseCommandLine(argc, argv);
    LSVC_vInitObjects();
    Main();
    log_me("main exited");
    return 0;
}

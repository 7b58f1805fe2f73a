/*
 * Prefixes paths with TESSIX_ROOT, read afresh from the environment on each call; an empty value
 * counts as unset.
 */
#include "platform/dd_path.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {
const char* root() {
    const char* r = getenv("TESSIX_ROOT");
    return (r && *r) ? r : nullptr;
}
}  // namespace

const char* DD_PATH_cpDevicePath(const char* path, char* buffer, U32 size) {
    const char* r = root();
    int n = r ? snprintf(buffer, size, "%s%s", r, path) : snprintf(buffer, size, "%s", path);
    // snprintf returns the full length without the terminator: "/tmp/t" plus "/dev" gives 10, so
    // size 10 fails and 11 fits.
    return (n < 0 || (U32)n >= size) ? nullptr : buffer;
}

std::string DD_PATH_sDevicePath(const char* path) {
    const char* r = root();
    return r ? std::string(r) + path : std::string(path);
}

BOOLEAN DD_PATH_bOnDevice(void) {
    // The board announces itself through its module parameters; a PC has none.
    return root() == nullptr && access("/sys/module/board_quenlor/parameters/system_id", F_OK) == 0;
}

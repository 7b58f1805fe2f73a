#include "runtime/error.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/l_log.h"
#include "runtime/l_utils.h"
#include "runtime/u_reset.h"

namespace {

// Appends one two-line record; logs the failure when the file cannot be opened.
BOOLEAN appendRecord(const char* file, U32 line, const char* description, char* errorLine, size_t size) {
    char path[128];
    snprintf(path, sizeof path, "%s/FATAL.LOG", L_UTILS_cpGetPathnamePtr());
    snprintf(errorLine, size, "error: %s in %s at %u%c", description, file, (unsigned)line, '\n');

    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        int err = errno;
        log_me(" Error opening %s, Result = %d, error %d, %s", path, fd, err, strerror(err));
        return FALSE;
    }
    char stamp[128];
    time_t now = time(nullptr);
    struct tm tmNow;
    localtime_r(&now, &tmNow);
    char text[32];
    asctime_r(&tmNow, text);  // 24 characters and a line feed
    snprintf(stamp, sizeof stamp, "%s", text);
    // One write per record, so records of two threads interleave only as whole records.
    char record[256];
    int n = snprintf(record, sizeof record, "%s%s", stamp, errorLine);
    ssize_t w = write(fd, record, (size_t)std::min(n, (int)sizeof record - 1));
    (void)w;
    close(fd);
    return TRUE;
}

}  // namespace

void ERROR_error(const char* file, U32 line, const char* description) {
    char errorLine[128];
    appendRecord(file, line, description, errorLine, sizeof errorLine);
    log_me("%s", errorLine);
}

void ERROR_vFatal(const char* file, U32 line, const char* description) {
    ERROR_error(file, line, description);
    U_RESET_vReset(FALSE, FALSE);
}

void __rt_raise(void) {
    ERROR_FATAL("rt_raise");
}

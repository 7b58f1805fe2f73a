/*
 * Reads and writes go straight to the descriptor, except that on a regular file a write only moves
 * the offset at which the next read starts.
 */
#include "platform/dd_i2c.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dd_path.h"

namespace {

bool isRegisterFile(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

int DD_I2C_nOpen(const char* device) {
    return open(DD_PATH_sDevicePath(device).c_str(), O_RDWR | O_CLOEXEC);
}

BOOLEAN DD_I2C_bSelect(int fd, U8 address) {
    if (isRegisterFile(fd)) return TRUE;
    return ioctl(fd, I2C_SLAVE, (long)address) == 0;
}

S32 DD_I2C_s32Write(int fd, const U8* bytes, U32 count) {
    if (isRegisterFile(fd)) {
        if (count < 1) return 0;
        // Only the first byte counts: {0x10, 5} seeks to 16, stores nothing and returns 2.
        return lseek(fd, bytes[0], SEEK_SET) < 0 ? -1 : (S32)count;
    }
    return (S32)write(fd, bytes, count);
}

S32 DD_I2C_s32Read(int fd, U8* bytes, U32 count) {
    const ssize_t n = read(fd, bytes, count);
    // A short read, such as 1 of 2 bytes at a file's end, also gives -1.
    return n == (ssize_t)count ? (S32)n : -1;
}

void DD_I2C_vClose(int fd) {
    if (fd >= 0) close(fd);
}

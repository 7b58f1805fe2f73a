/*
 * Reads, writes and measures the internal storage in whole sectors. Each call opens its own
 * descriptor through openStorage and closes it before returning, so there is no state to set up or
 * share between calls. Transfers loop until the full length is done, since one system call may
 * move less than it was asked to.
 */
#include "platform/dd_emmc.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/fs.h>
#include <string>

#include "platform/dd_path.h"

namespace {

std::string devicePath() {
    return DD_PATH_sDevicePath("/dev/mmcblk3");
}

// A block device on the unit, a regular file off it; never through a link.
int openStorage(bool write) {
    // Only a write off the unit may create the file. On the unit a missing device has to fail, or
    // the data would land in an ordinary file.
    const int flags = (write ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW |
                      (write && !DD_PATH_bOnDevice() ? O_CREAT : 0);
    const int fd = open(devicePath().c_str(), flags, 0644);
    if (fd < 0) return -1;
    struct stat st;
    // The check is made on the open descriptor, so what was tested is also what gets used.
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

BOOLEAN DD_EMMC_bReadSectors(U32 u32First, void* pData, U32 u32Count) {
    const int fd = openStorage(false);
    if (fd < 0) return FALSE;
    U8* p = (U8*)pData;
    const size_t want = (size_t)u32Count * DD_EMMC_SECTOR;
    size_t got = 0;
    bool ok = true;
    while (got < want) {
        // The sector number is widened before it is multiplied: sector 8388608 starts at 4 GiB,
        // which no longer fits 32 bits.
        const ssize_t n = pread(fd, p + got, want - got, (off_t)u32First * DD_EMMC_SECTOR + (off_t)got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        // Zero means the end of the storage, which is no error: ok stays true and the rest is
        // filled below.
        if (n <= 0) break;
        got += (size_t)n;
    }
    close(fd);
    // Two sectors read from a file of 700 bytes give those 700 and then 324 zeros.
    if (ok) memset(p + got, 0, want - got);
    return ok ? TRUE : FALSE;
}

BOOLEAN DD_EMMC_bWriteSectors(U32 u32First, const void* pData, U32 u32Count) {
    const int fd = openStorage(true);
    if (fd < 0) return FALSE;
    const U8* p = (const U8*)pData;
    const size_t want = (size_t)u32Count * DD_EMMC_SECTOR;
    size_t put = 0;
    while (put < want) {
        const ssize_t n = pwrite(fd, p + put, want - put, (off_t)u32First * DD_EMMC_SECTOR + (off_t)put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += (size_t)n;
    }
    // fsync makes a success mean that the data was handed on to the storage, not just to the page
    // cache.
    const bool ok = put == want && fsync(fd) == 0;
    // close stands first in the condition so that it also runs after a failed write.
    return close(fd) == 0 && ok ? TRUE : FALSE;
}

U64 DD_EMMC_u64Size(void) {
    const int fd = openStorage(false);
    if (fd < 0) return 0;
    struct stat st;
    U64 size = 0;
    if (fstat(fd, &st) == 0) {
        if (S_ISREG(st.st_mode)) {
            size = (U64)st.st_size;
        } else {
            // stat gives no usable size for a block device, so the kernel is asked for it.
            unsigned long long bytes = 0;
            if (ioctl(fd, BLKGETSIZE64, &bytes) == 0) size = bytes;
        }
    }
    close(fd);
    return size;
}

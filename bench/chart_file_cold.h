// A chart file opened in the block cache with the page cache's copy of it dropped first, so that
// a cold benchmark reads it from storage as the unit does after a card goes in.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "chartsource/u_chart_cache.h"

namespace bench {

inline S32 openChartFileCold(const std::string& path) {
    U_CHART_CACHE_vInit();
    const int fd = open(path.c_str(), O_RDONLY);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
    return (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_ZV1);
}

}  // namespace bench

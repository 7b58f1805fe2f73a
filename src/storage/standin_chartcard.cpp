#include "storage/standin_chartcard.h"

#include <sys/stat.h>

#include <string>

#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_task.h"
#include "platform/dd_path.h"
#include "runtime/l_log.h"

void T_MMC_vFollowMapUpdate(void) {
    static std::string s_done;
    const std::string folder = DD_PATH_sDevicePath("/mnt/mmc_ext4/");
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
    // One update for each state of the folder.
    const std::string key =
        std::to_string((long long)st.st_mtime) + ":" + std::to_string((long long)st.st_ino);
    if (key == s_done) return;
    s_done = key;
    U_CHART_GENERIC_u32InitUpdateMapdata();
    if (!U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath("/mnt/mmc_ext4/")) return;
    const U32 rc = U_CHART_GENERIC_u32UpdateVossartEmbeddedData("/mnt/mmc_ext4/");
    // The chart images of the old map are drawn again from the new one.
    if (rc == 0) T_CHART_vReRenderAll();
    log_me("map data update %s", rc == 0 ? "done" : "failed, the old map stays");
}

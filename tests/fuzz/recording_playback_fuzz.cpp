// A recording's beam files as a card may hold them, replayed in every mode: the input is the
// length of the index (2 bytes, little-endian), the index bytes, then the sonar file; the first
// byte of the sonar file also picks the file beam. Reads go on until the reader has nothing more.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "history/t_n_history_store.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "storage/t_mmc_playback.h"
#include "view/t_view.h"

namespace {

struct Unit {
    tessix_test::TempDir root;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", root.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        T_N_HISTORY_vInitColumnStores();
    }
};

const std::string& folder() {
    static Unit unit;
    static const std::string f = unit.root.path() + "/mnt/mmc0/RECORD";
    return f;
}

std::vector<U8> s_raw(PING_MAX_SAMPLES);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string& dir = folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/R00001");
    size_t idxLen = (size_t)data[0] | (size_t)data[1] << 8;
    if (idxLen > size - 2) idxLen = size - 2;
    const std::vector<U8> idx(data + 2, data + 2 + idxLen), son(data + 2 + idxLen, data + size);
    const int beam = son.empty() ? 0 : son[0] % 5;
    char name[64];
    snprintf(name, sizeof name, "/R00001/B%03d.IDX", beam);
    tessix_test::writeBytes(dir + name, idx);
    snprintf(name, sizeof name, "/R00001/B%03d.SON", beam);
    tessix_test::writeBytes(dir + name, son);
    tessix_test::writeBytes(dir + "/R00001.DAT", {});
    if (!T_MMC_bOpenPlaybackFile(TRUE, "/mnt/mmc0/RECORD/R00001.DAT")) abort();
    static const U32 kModes[] = {PLAYBACK_MODE_FORWARD,   PLAYBACK_MODE_4XFORWARD, PLAYBACK_MODE_END,
                                 PLAYBACK_MODE_END_FILL,  PLAYBACK_MODE_2XREVERSE, PLAYBACK_MODE_BEGIN,
                                 PLAYBACK_MODE_2XFORWARD, PLAYBACK_MODE_REVERSE};
    const S32 seek[5] = {(S32)(size * 7), -1, (S32)size, 0, 3};
    T_MMC_vSeekPingsInPlaybackFile(seek);
    for (U32 mode : kModes) {
        for (int i = 0; i < 64; i++) {
            PING_DESCRIPTOR d = {};
            d.pu8RawSonarData = s_raw.data();
            S32 wait = 0;
            BOOLEAN needSeek = FALSE;
            const U32 r = T_MMC_u32ReadPingFromMMC(&d, &wait, mode, &needSeek);
            if (d.u32NumberOfSamples > PING_MAX_SAMPLES || wait < 0 || wait > 4000) abort();
            if (r == 0 && wait >= 300) break;
            if (r != 0 && r != 1 && r != 2 && r != 238) abort();
        }
    }
    T_MMC_bOpenPlaybackFile(FALSE, nullptr);
    return 0;
}

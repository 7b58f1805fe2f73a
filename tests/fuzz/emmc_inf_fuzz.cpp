// A card's instruction file "emmc.inf" of any content. The parse ends; what it accepts names one
// of the three methods, a non-empty signature and a FILE that stays on the card.

#include <stdint.h>
#include <string.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_memory.h"
#include "storage/u_emmc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (tessix_test::vInitRuntime(), true);
    (void)once;
    tessix_test::TempDir dir;
    tessix_test::writeBytes(dir.file("emmc.inf"), std::vector<U8>(data, data + size));
    EMMC_INF_DATA inf = {};
    if (U_EMMC_bParseEmmcInf(dir.file("emmc.inf").c_str(), &inf)) {
        if (inf.eMethod < EMMC_METHOD_COPY || inf.eMethod > EMMC_METHOD_IMAGE || !inf.pSignature[0] ||
            inf.pFileName[0] == '/' || !strcmp(inf.pFileName, "..") || !strncmp(inf.pFileName, "../", 3) ||
            strstr(inf.pFileName, "/../") || (strlen(inf.pFileName) >= 3 && !strcmp(inf.pFileName + strlen(inf.pFileName) - 3, "/..")))
            __builtin_trap();
        H_MEMORY_vFree(inf.pFileName);
        H_MEMORY_vFree(inf.pSignature);
    }
    return 0;
}

#pragma once
// The unit the navigation-store fuzz targets run on: runtime, settings and an empty store in
// temporary folders of its own (the card under TESSIX_ROOT), logs off, flushes skipped.

#include <stdlib.h>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/system_state.h"

namespace navfuzz {

inline void vNoFlush() {}
inline int nNoSync(int) {
    return 0;
}

struct Unit {
    tessix_test::TempDir root, data;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction(vNoFlush);
        // Whether a file reaches the storage is no matter of the inputs.
        T_NAV_NVRAM_vSetSyncFunction(nNoSync);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), FALSE, P_NORMAL);
        T_NAV_vInitTracksWaypointsRoutes();
    }
};

}  // namespace navfuzz

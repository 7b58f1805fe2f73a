#pragma once
// The unit as the navigation task finds it: runtime, settings, unit tables, a data folder of its
// own with the navigation folders and the store loaded, normal operation, and the alarm task's key
// naming a mailbox the test reads.

#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/u_nav.h"
#include "fixtures/test_runtime.h"
#include "nav/t_nav.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace navtest {

inline void noFlush() {}

class NavUnit : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        // Deletes flush the file systems; a test has no business flushing the machine's.
        FS_vSetFlushFunction(noFlush);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        T_NAV_NVRAM_vInit();
        T_NAV_vInitTracksWaypointsRoutes();
        U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    }
    tessix_test::TempDir m_root, m_data;
};

}  // namespace navtest

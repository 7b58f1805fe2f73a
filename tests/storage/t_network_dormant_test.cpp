// The dormant task entries: started by hand, each ends its own task and leaves no thread and no
// published task key behind.

#include <gtest/gtest.h>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"

using namespace tessix_test;

namespace {

TEST(DormantTasks, EndAtOnceWithoutKeys) {
    vInitRuntime();
    H_DATABASE_vInit();
    const TASK tasks[] = {SLPDTASK,       SLPTESTTASK,     SLPCLIENTTASK,   RADARTASK,
                          RADARDATATASK,  RADARSERVERTASK, RADARCLIENTTASK, CHIRPRADARSERVERTASK};
    for (TASK t : tasks) {
        ASSERT_EQ(L_TASK_u32Threads(), 0u);
        ASSERT_EQ(L_TASK_Start(t), 0) << t;
        EXPECT_TRUE(eventually([] { return L_TASK_u32Threads() == 0; })) << t;
    }
    MULTI_FETCH_CONTROL_STRUCTURE it = {};
    it.cMatch = 'T';
    EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&it)) << "a task key was published";
}

}  // namespace

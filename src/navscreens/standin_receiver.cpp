// Stand-in: no target list is ever being edited, so there is no selection to move; the locks
// are taken in the list's order all the same.
#include "navscreens/standin_receiver.h"

#include <atomic>

#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {
std::atomic<U32> s_u32Deleted{0};
std::atomic<U32> s_u32LastMMSI{0};
}  // namespace

void T_NAV_vDeleteTargetListIndex(U32 nMMSI, U32) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    L_MUTEX_LockWait(RES_AIS_DATA);
    s_u32LastMMSI = nMMSI;
    s_u32Deleted++;
    L_MUTEX_Unlock(RES_AIS_DATA);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

U32 T_NAV_u32DeletedTargetCount(void) {
    return s_u32Deleted;
}

U32 T_NAV_u32LastDeletedTargetMMSI(void) {
    return s_u32LastMMSI;
}

/*
 * Keeps the sweep state of the rotating head in file variables: area, position, direction and
 * sector count. Calls that change several values hold RES_PPI_MOTOR through Lock, while the
 * direction and sweeping flags are atomic, so they can be set or read without it. Initialising,
 * moving to the side and returning to a full sweep share initializeLocked.
 */
#include "platform/h_ppi_motor.h"

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/l_mutex.h"

namespace {

constexpr S32 kNoSweepStart = -1800;
constexpr U32 kFullCircle = 3200;

BOOLEAN s_bSweepAreaOn = 0;
S32 s_s32SweepAreaStart = kNoSweepStart;
S32 s_s32SweepAreaRange = 0;
S32 s_s32SweepStep = 0;
BOOLEAN s_bInitialized = 0;
S32 s_s32CurrentPPIPosition = 0;
std::atomic<BOOLEAN> s_bRotatingClockwise{0};
std::atomic<BOOLEAN> s_bIsSweeping{1};
U32 s_u32StepFactor = 0;
U32 s_u32CurrentRotationCount = 0;
U32 s_u32Edge1 = 0;
U32 s_u32Edge2 = kFullCircle;
U32 s_u32MaxPPISectors = kFullCircle;
U32 s_u32TotalRange = kFullCircle;

struct Lock {
    Lock() { L_MUTEX_LockWait(RES_PPI_MOTOR); }
    ~Lock() { L_MUTEX_Unlock(RES_PPI_MOTOR); }
};

// The caller must hold RES_PPI_MOTOR. The position depends on the sector count: 3200 gives 1200,
// any other count 2400, so a new count affects it only from the next call.
void initializeLocked() {
    U32 unused = 0;
    H_DATABASE_bFetchU32(FCC("SSPA"), &unused);
    H_DATABASE_bFetchU32(FCC("SSPS"), &s_u32StepFactor);
    s_bRotatingClockwise = 1;
    s_bInitialized = 1;
    s_s32CurrentPPIPosition = s_u32MaxPPISectors == kFullCircle ? 1200 : 2400;
}

}  // namespace

S32 H_PPI_MOTOR_s32Step(void) {
    return 0;
}

void H_PPI_MOTOR_vSetSweepArea(S32 start, S32 range) {
    Lock lock;
    s_s32SweepAreaStart = start;
    s_s32SweepAreaRange = range;
    s_s32CurrentPPIPosition = start;
    s_bRotatingClockwise = 0;
    s_bSweepAreaOn = 1;
}

void H_PPI_MOTOR_vSweepAreaStart(void) {
    Lock lock;
    // The negation is a load followed by a store; the lock keeps two of these calls from reading
    // the same value and turning only once.
    s_bRotatingClockwise = !s_bRotatingClockwise;
}

void H_PPI_MOTOR_vReturnFullSweep(void) {
    Lock lock;
    s_bSweepAreaOn = 0;
    s_s32SweepAreaStart = kNoSweepStart;
    s_s32SweepAreaRange = 0;
    s_s32SweepStep = 0;
    s_u32CurrentRotationCount = 0;
    initializeLocked();
}

void H_PPI_MOTOR_vMoveToSidePosition(void) {
    Lock lock;
    initializeLocked();
}

void H_PPI_MOTOR_vInitialize(void) {
    Lock lock;
    initializeLocked();
}

void H_PPI_MOTOR_vSetPositionAndLimit(U32) {}

void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise) {
    s_bRotatingClockwise = bClockwise;
}

BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void) {
    return s_bRotatingClockwise;
}

void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus) {
    s_bIsSweeping = bStatus;
}

void H_PPI_MOTOR_vSetMaxPPISectors(U32 sectors) {
    Lock lock;
    s_u32MaxPPISectors = sectors;
    s_u32Edge1 = 0;
    s_u32Edge2 = sectors;
    s_u32TotalRange = sectors;
}

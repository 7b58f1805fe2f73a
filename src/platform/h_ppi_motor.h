#pragma once
// Sweep position of a rotating sonar head. The state is guarded by RES_PPI_MOTOR.

#include "runtime/types.h"

S32 H_PPI_MOTOR_s32Step(void);
void H_PPI_MOTOR_vSetSweepArea(S32 start, S32 range);
void H_PPI_MOTOR_vSweepAreaStart(void);
void H_PPI_MOTOR_vReturnFullSweep(void);
void H_PPI_MOTOR_vMoveToSidePosition(void);
void H_PPI_MOTOR_vInitialize(void);
void H_PPI_MOTOR_vSetPositionAndLimit(U32 edge);
void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise);
BOOLEAN H_PPI_MOTOR_bIsTurningClockwise(void);
void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus);
void H_PPI_MOTOR_vSetMaxPPISectors(U32 sectors);

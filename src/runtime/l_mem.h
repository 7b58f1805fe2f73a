#pragma once
// Memory maps: pools of equal blocks over caller-supplied memory.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

S32 MEM_Init(void);
MAP L_MEM_Create(U8* body, U32 blockSize, U32 blockCount);
void* L_MEM_Allocate(MAP map);
void* L_MEM_AllocateWait(MAP map);
void* L_MEM_AllocateWaitTicks(MAP map, TICKS ticks);
void* L_MEM_AllocateWaitSeconds(MAP map, U32 seconds);
S32 L_MEM_Free(MAP map, void* block);
S32 L_MEM_GetBlockSize(MAP map);
void L_MEM_Debug(void);

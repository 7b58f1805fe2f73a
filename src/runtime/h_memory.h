#pragma once
// Size-class pools for messages and work areas.

#include "runtime/message.h"
#include "runtime/types.h"

// Largest request the pools serve.
constexpr U32 H_MEMORY_MAX_REQUEST = 819896;

void* H_MEMORY_pvMalloc(U32 size);
void* H_MEMORY_pvMallocNoWait(U32 size);
void* H_MEMORY_pvRealloc(void* old, U32 size);
void* H_MEMORY_pvCalloc(U32 count, U32 size);
S32 H_MEMORY_vFree(void* block);
void H_MEMORY_vDumpMail(MsgHeader* msg);
char* U_UTILS_strdup(const char* text);
// Creates the size classes; also done by the first allocation.
void H_MEMORY_vInit(void);

// Memory-management and cache hooks; they have no effect on this platform.
enum { SONAR_AREA = 1, ASSIGNABLE_AREA = 2 };
void H_MMU_vInit(void);
void H_MMU_vSetMTT(U32 start);
void H_MMU_vDisableAll(void);
U32* H_MMU_pu32AllocateNonCachedArea(U32 size);
void H_CACHE_vEnable(BOOLEAN state);
void H_CACHE_vFlush(void);
void H_CACHE_vSetNonCacheableArea(U32 area, void* address, U32 size);
void H_CACHE_vReinstateCacheableArea(U32 area);

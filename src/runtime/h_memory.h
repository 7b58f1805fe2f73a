#pragma once
// Size-class pools for messages and work areas: eight classes of fixed blocks (usable sizes 60 to
// 819896 bytes), taken from a static area; the pools never use the general heap.
//
// Locks: each class has its own lock, held only inside these calls; callers hold nothing and may
// call from any task or thread. A blocking allocation waits without holding any lock of the pools,
// but a caller that holds a lock of its own while it waits keeps it, so a task that would free a
// block must not need that lock.
//
// Ownership: a block is the caller's from its allocation until it is freed; the pools do not track
// who uses it. A message sent to a mailbox is the receiver's to end with H_MEMORY_vDumpMail (below),
// never to free directly, since the sender may wait for it.

#include "runtime/message.h"
#include "runtime/types.h"

// Largest request the pools serve.
constexpr U32 H_MEMORY_MAX_REQUEST = 819896;

// A block of at least size bytes, aligned for any type, from the smallest class that fits or, when
// that class is exhausted, the next larger one with a free block. Never none: when every fitting
// class is exhausted it blocks until a block of the smallest fitting class is freed (possibly for
// ever). A size above H_MEMORY_MAX_REQUEST is fatal (FATAL.LOG, then reset).
void* H_MEMORY_pvMalloc(U32 size);
// As H_MEMORY_pvMalloc but never blocks: none when every fitting class is exhausted.
void* H_MEMORY_pvMallocNoWait(U32 size);
// None old: H_MEMORY_pvMalloc. A block already of the class that fits size comes back unchanged;
// otherwise a new block (which may block as H_MEMORY_pvMalloc does) receives the smaller of the two
// classes' usable sizes and old is freed, also when size is smaller. Too large is fatal.
void* H_MEMORY_pvRealloc(void* old, U32 size);
// count × size bytes, zeroed; a product above H_MEMORY_MAX_REQUEST (or beyond 32 bits) is fatal.
void* H_MEMORY_pvCalloc(U32 count, U32 size);
// Gives a block back; it may be handed out at once to another task. Returns 0 (also for none),
// -lsMAP_INVALID when the header in front of block names no class, -lsMAP_CROSSED when block is not
// the start of one of that class's blocks; neither changes anything. Freeing a block that is free
// changes nothing; freeing it again after it was handed out anew frees it under its new owner
// (neither is detected).
S32 H_MEMORY_vFree(void* block);
// Ends the receiver's use of a received message. With an acknowledgement semaphore (msg->sema not 0,
// a sender waiting) it only signals that semaphore: the block stays the sender's, to free or reuse
// once its wait returns. Without one it frees the block, which must come from the pools. Either
// way the receiver must not touch msg afterwards.
void H_MEMORY_vDumpMail(MsgHeader* msg);
// A copy of text in a block of the pools (blocks as H_MEMORY_pvMalloc does); freed with
// H_MEMORY_vFree.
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

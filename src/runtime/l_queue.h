#pragma once
// Numbered rings of fixed-width elements with condition semaphores.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

enum QUEUE_CONDITION { QNE = 0, QNF = 1, QF = 2, QE = 3, QCOND_COUNT = 4 };

S32 QUEUE_Init(void);
S32 L_QUEUE_Put(QUEUE queue, const void* element);
// Puts up to u32Count elements in order under one lock, as many L_QUEUE_Put calls would, and
// signals each condition once; stops at a full queue. The number put or -lsQUEUE_INVALID.
S32 L_QUEUE_PutMultiple(QUEUE queue, const void* elements, U32 u32Count);
S32 L_QUEUE_PutWait(QUEUE queue, const void* element);
S32 L_QUEUE_PutWaitTicks(QUEUE queue, const void* element, TICKS ticks);
S32 L_QUEUE_PutWaitSeconds(QUEUE queue, const void* element, U32 seconds);
S32 L_QUEUE_Get(QUEUE queue, void* element);
// Takes up to u32Max elements in order under one lock, as many L_QUEUE_Get calls would; the
// number taken (0 when empty) or -lsQUEUE_INVALID. Never blocks.
S32 L_QUEUE_GetMultiple(QUEUE queue, void* elements, U32 u32Max);
S32 L_QUEUE_GetWait(QUEUE queue, void* element);
S32 L_QUEUE_GetWaitTicks(QUEUE queue, void* element, TICKS ticks);
S32 L_QUEUE_GetWaitSeconds(QUEUE queue, void* element, U32 seconds);
S32 L_QUEUE_Purge(QUEUE queue);
S32 L_QUEUE_Inquire(QUEUE queue);
S32 L_QUEUE_DefineSema(QUEUE queue, SEMA sema, U32 condition);
// A function run, besides the semaphore, by the thread whose put, get or purge brings the condition
// about, once the queue's lock is released (so it may use the queue); none (nullptr) by default.
// For a producer that must hear of room at once: the getter that empties the queue refills it
// itself instead of waking a task to do so.
typedef void (*L_QUEUE_CALL)(QUEUE queue);
S32 L_QUEUE_DefineCall(QUEUE queue, L_QUEUE_CALL fn, U32 condition);
S32 L_QUEUE_Define(QUEUE queue, U32 width, U32 depth, void* buffer, U32 count);
void L_QUEUE_Debug(void);

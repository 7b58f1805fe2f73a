#pragma once
// The pool of ping descriptors and the routing of filled ones. Twelve descriptors live for the
// whole run; a free one is a pointer in queue Q_PING, whose not-empty semaphore SEMA_PING_QNE is
// signalled on every put. Queue elements are pointer-sized (sizeof(PING_DESCRIPTOR*)).
//
// Ownership: a descriptor taken from Q_PING belongs to the taker until it either puts it back or
// hands it to X_pingDataDirector, which always passes it on (mailed to the process task) or puts it
// back; it is never dropped.

#include "runtime/ping_descriptor.h"
#include "runtime/types.h"

enum networkSonarProcessType : U32 {
    NETWORK_SONAR_PROCESS = 0,
    NETWORK_SONAR_PROCESS_BLANK = 1,
    NETWORK_SONAR_PROCESS_3D = 2,
};

// The descriptors, in pool order; their sample buffers are set by vInitialisePingDescriptorQueue.
extern PING_DESCRIPTOR PingDescriptor[PING_DESCRIPTOR_COUNT];

// Defines Q_PING (pointer-wide, 12 deep, not-empty signals SEMA_PING_QNE) and puts every
// descriptor in, in array order, with its buffers set and its millisecond fields 0. The buffers
// (three blocks of four descriptors' worth) are taken from the memory pools on the first call
// only; a later call rebuilds the queue over the same buffers. A failure is fatal
// ("Couldn't define queue", "Queue initialization failure").
void vInitialisePingDescriptorQueue(void);

// Routes one descriptor (see networkSonarProcessType). NETWORK_SONAR_PROCESS mails a PING_MESSAGE
// to the process task at priority 3; a descriptor of beam 255 is put back instead.
// NETWORK_SONAR_PROCESS_BLANK puts the descriptor back first (waiting for room), then mails
// MSG_BLANK_SCROLL_PING with its beam. Any other type has no receiver here: the descriptor is put
// back and nothing is sent. A message the mailbox refuses also puts the descriptor back.
void X_pingDataDirector(networkSonarProcessType processType, PING_DESCRIPTOR* pReturn1);

// Takes a free descriptor, waiting while none is free.
PING_DESCRIPTOR* S_PING_POOL_pTakeWait(void);
// Takes a free descriptor without waiting; none when the pool is empty.
PING_DESCRIPTOR* S_PING_POOL_pTake(void);
// Puts a descriptor back, waiting while the queue is full. A null pointer is ignored.
void S_PING_POOL_vReturn(PING_DESCRIPTOR* pPing);
// Free descriptors now in the queue.
S32 S_PING_POOL_s32Free(void);

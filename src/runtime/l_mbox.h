#pragma once
// Mailboxes: priority-ordered lists of message records.
//
// Results are 0 or a negated LINUX_SVC_RETURN_CODES value. A message is a pool block
// (H_MEMORY_pvMalloc) beginning with a MsgHeader. Once sent without an acknowledgement semaphore
// (sema 0) it belongs to the receiver, who ends it with H_MEMORY_vDumpMail (freed). Sent with a
// semaphore it stays the sender's: H_MEMORY_vDumpMail then only signals that semaphore, and the
// sender frees or reuses the block after the acknowledgement. A refused send leaves the message
// untouched and the sender's. Every call takes the mailbox's own mutex only for the list
// operation; no lock is held on return. One task receives from a mailbox.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"

S32 MBOX_Init(void);
// Queues msg behind the messages of a lower or equal priority number and records sema, priority
// and the caller's task id in its header. A message that makes the mailbox non-empty signals the
// bound semaphore (an overrun is ignored: the receiver drains the mailbox when woken). Never
// blocks. 0, or -lsMBOX_INVALID (msg untouched, still the caller's).
S32 L_MBOX_Send(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema);
// Clears sema, sends and waits without limit until the receiver acknowledges this very message
// (a late acknowledgement of an earlier message on the same sema does not end the wait); the
// receiver may have written its reply into msg meanwhile. A send that fails (invalid mailbox) is
// dropped silently: no wait, no result, msg stays the caller's and must be freed by it. sema must
// belong to the caller alone; the caller frees msg after the return.
void L_MBOX_SendWait(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema);
// As L_MBOX_SendWait with a bounded wait: the send's error (msg still the caller's), 0 when
// acknowledged, or -lsTIMEOUT; after a time-out the message is queued or in the receiver's hands,
// and the caller must neither free nor reuse it until it is acknowledged.
S32 L_MBOX_SendWaitTicks(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, TICKS ticks);
S32 L_MBOX_SendWaitSeconds(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, U32 seconds);
// For a message already sent with an acknowledgement semaphore: waits without limit until it is
// acknowledged. L_SEMA_Wait's error, else 0.
S32 L_MBOX_WaitAck(MsgHeader* msg);
// Takes the first message off the list (the caller now handles it; see H_MEMORY_vDumpMail), or
// none when the mailbox is empty or invalid. Never blocks.
MsgHeader* L_MBOX_Receive(MBOX mbox);
// As L_MBOX_Receive, but blocks until a message is there; none only for an invalid mailbox.
MsgHeader* L_MBOX_ReceiveWait(MBOX mbox);
// Blocks at most the given time; none when it runs out (or for an invalid mailbox).
MsgHeader* L_MBOX_ReceiveWaitTicks(MBOX mbox, TICKS ticks);
MsgHeader* L_MBOX_ReceiveWaitSeconds(MBOX mbox, U32 seconds);
// Marks the message acknowledged and signals its acknowledgement semaphore; L_SEMA_Signal's
// result (-lsSEMA_INVALID for sema 0). Leaves the message to the sender: the receiver must not
// touch it afterwards.
S32 L_MBOX_AckMessage(MsgHeader* msg);
// Binds sema (0: none) to the mailbox. 0, -lsMBOX_INVALID, or -lsSEMA_INVALID outside 0 to 339.
S32 L_MBOX_DefineSema(MBOX mbox, SEMA sema);
// The mailbox section of the state dump; reads the lists without their locks.
void L_MBOX_Debug(void);

#pragma once
// Mailboxes: priority-ordered lists of message records.

#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"
#include "runtime/message.h"

S32 MBOX_Init(void);
S32 L_MBOX_Send(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema);
void L_MBOX_SendWait(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema);
S32 L_MBOX_SendWaitTicks(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, TICKS ticks);
S32 L_MBOX_SendWaitSeconds(MBOX mbox, MsgHeader* msg, PRIORITY priority, SEMA sema, U32 seconds);
MsgHeader* L_MBOX_Receive(MBOX mbox);
MsgHeader* L_MBOX_ReceiveWait(MBOX mbox);
MsgHeader* L_MBOX_ReceiveWaitTicks(MBOX mbox, TICKS ticks);
MsgHeader* L_MBOX_ReceiveWaitSeconds(MBOX mbox, U32 seconds);
S32 L_MBOX_AckMessage(MsgHeader* msg);
S32 L_MBOX_DefineSema(MBOX mbox, SEMA sema);
void L_MBOX_Debug(void);

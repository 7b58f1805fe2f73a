#pragma once
// Stand-in until the live-mapping task is built: the task entries take and drop their mail.

#include "runtime/types.h"

void T_QUARVIS_LIVE_vMain(void);

enum { ZQL_CARD_LOCKED = 1, ZQL_CARD_REMOVED = 2 };
// Queues a card notice for the live-mapping task; the stand-in keeps the count and the last code.
void T_QUARVIS_LIVE_vAddMessage(U32 u32Code);
U32 T_QUARVIS_LIVE_u32MessageCount(void);
U32 T_QUARVIS_LIVE_u32LastMessage(void);

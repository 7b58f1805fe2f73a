/*
 * Keeps a fixed set of ping descriptors, each tied for good to its own two sample buffers, and
 * circulates pointers to them through the queue Q_PING. Initialisation must come first, as it
 * defines the queue and fills it. A taker owns its descriptor until it hands it to the director or
 * returns it; the director either mails it on for processing or puts it back.
 */
#include "sonar/s_ping_pool.h"

#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"

PING_DESCRIPTOR PingDescriptor[PING_DESCRIPTOR_COUNT];

namespace {

constexpr U32 kDescriptorsPerBlock = 4;
constexpr U32 kBlocks = PING_DESCRIPTOR_COUNT / kDescriptorsPerBlock;
// Each descriptor needs a raw and a TVGd buffer of PING_MAX_SAMPLES bytes, hence the factor 2.
constexpr U32 kBlockSize = kDescriptorsPerBlock * 2 * PING_MAX_SAMPLES;
static_assert(kBlocks * kDescriptorsPerBlock == PING_DESCRIPTOR_COUNT, "whole blocks of descriptors");
static_assert(kBlockSize == 712000, "a buffer block serves four descriptors");
constexpr PRIORITY kMailPriority = 3;

// A pointer per element: the queue copies whole elements, so its width must hold one.
PING_DESCRIPTOR* QueueOfAvailableDescriptorPointers[PING_DESCRIPTOR_COUNT];
U8* s_apu8Blocks[kBlocks];

[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_error("s_ping_pool", line, text);
    U_RESET_vReset(FALSE, FALSE);
}

// The queue copies the pointer itself, so the address of the parameter will do. Return a
// descriptor just once: a second entry would give the same buffers to two takers.
void putBack(PING_DESCRIPTOR* pPing) {
    L_QUEUE_PutWait(Q_PING, &pPing);
}

}  // namespace

void vInitialisePingDescriptorQueue(void) {
    if (L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTOR_COUNT,
                       QueueOfAvailableDescriptorPointers, 0) != 0 ||
        L_QUEUE_DefineSema(Q_PING, SEMA_PING_QNE, QNE) != 0)
        fatal(__LINE__, "Couldn't define queue");
    for (U32 b = 0; b < kBlocks; b++)
        if (!s_apu8Blocks[b]) s_apu8Blocks[b] = static_cast<U8*>(H_MEMORY_pvMalloc(kBlockSize));
    for (U32 i = 0; i < PING_DESCRIPTOR_COUNT; i++) {
        PING_DESCRIPTOR* pPing = &PingDescriptor[i];
        // Descriptor 3 uses block 0 from offset 534000, with its TVGd half at 623000, ending
        // exactly at the block's 712000 bytes.
        U8* pu8Base =
            s_apu8Blocks[i / kDescriptorsPerBlock] + (i % kDescriptorsPerBlock) * 2 * PING_MAX_SAMPLES;
        pPing->u16MilliSecondsBetweenPings = 0;
        pPing->u16MilliSecondsBeforeNextPing = 0;
        pPing->pu8RawSonarData = pu8Base;
        pPing->pu8TvgdData = pu8Base + PING_MAX_SAMPLES;
        if (L_QUEUE_Put(Q_PING, &pPing) != 0) fatal(__LINE__, "Queue initialization failure");
    }
}

// Takes over the descriptor whatever the outcome, so the caller must not touch it afterwards.
void X_pingDataDirector(networkSonarProcessType processType, PING_DESCRIPTOR* pReturn1) {
    if (!pReturn1) return;
    switch (processType) {
        case NETWORK_SONAR_PROCESS: {
            if (pReturn1->Beam == 255) {
                putBack(pReturn1);
                return;
            }
            auto* pMsg = U_MAIL_pNew<PING_MESSAGE>(CMD_ID_SONAR_PROCESS_PING);
            pMsg->pReturnDescriptor = pReturn1;
            // If the send fails, nobody else will release the message or the descriptor, so both
            // are given back here.
            if (L_MBOX_Send(M_PROCESS, &pMsg->Header.msghdr, kMailPriority, 0) != 0) {
                H_MEMORY_vFree(pMsg);
                putBack(pReturn1);
            }
            return;
        }
        case NETWORK_SONAR_PROCESS_BLANK: {
            // Read before the descriptor goes back, since a new taker may overwrite it at once.
            const BEAM beam = pReturn1->Beam;
            putBack(pReturn1);
            auto* pMsg = U_MAIL_pNew<MSG_BLANK_SCROLL_PING>(CMD_ID_BLANK_SCROLL_PING);
            pMsg->Beam = beam;
            if (L_MBOX_Send(M_PROCESS, &pMsg->header.msghdr, kMailPriority, 0) != 0) H_MEMORY_vFree(pMsg);
            return;
        }
        default:
            // Nothing serves a 3D process mailbox in this system: a descriptor mailed there would
            // never come back.
            log_me("[%d]%s: no receiver for process type %u, descriptor returned", __LINE__, __func__,
                   (unsigned)processType);
            putBack(pReturn1);
            return;
    }
}

PING_DESCRIPTOR* S_PING_POOL_pTakeWait(void) {
    PING_DESCRIPTOR* pPing = nullptr;
    if (L_QUEUE_GetWait(Q_PING, &pPing) != 0) return nullptr;
    return pPing;
}

// Callers must be ready for null, which stands for any non-zero queue result.
PING_DESCRIPTOR* S_PING_POOL_pTake(void) {
    PING_DESCRIPTOR* pPing = nullptr;
    if (L_QUEUE_Get(Q_PING, &pPing) != 0) return nullptr;
    return pPing;
}

void S_PING_POOL_vReturn(PING_DESCRIPTOR* pPing) {
    if (pPing) putBack(pPing);
}

// A momentary count: other tasks may take or return descriptors right after it is read.
S32 S_PING_POOL_s32Free(void) {
    return L_QUEUE_Inquire(Q_PING);
}

// Bytes from the far end of a serial line into the XMODEM receiver, with the unit's answers taken
// away as they come: it ends (on the test clock), never writes past its buffer, reports no more
// than the buffer holds and tells its callback of the end exactly once.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "storage/u_xmodem.h"

namespace {

struct Blocks {
    int ends = 0;
    size_t size = 0;
    static void take(U32 count, U8* buffer, void* p) {
        Blocks* b = static_cast<Blocks*>(p);
        if (count == 0) {
            if (buffer) __builtin_trap();
            b->ends++;
        } else if (count > b->size) {
            __builtin_trap();
        }
    }
};

// One run's input and results, handed between the test thread and the two tasks, which live for
// the whole process (new task threads for every input would cost more than the run).
struct Run {
    const uint8_t* data;
    size_t size;
    bool callback;
    S32 room;
    std::vector<U8> buffer;
    S32 got;
    Blocks blocks;
} s_run;

// Spare semaphores of tasks this system never starts.
constexpr SEMA kUnitGo = SEMA_MBOX_RADAR, kPeerGo = SEMA_MBOX_RADAR_DATA;
constexpr SEMA kUnitDone = SEMA_MBOX_RADAR_SERVER, kPeerDone = SEMA_MBOX_RADAR_CLIENT;

void unitLoop() {
    for (;;) {
        L_SEMA_Wait(kUnitGo);
        U_XMODEM_bReceive(2, s_run.buffer.data(), &s_run.got, s_run.callback ? Blocks::take : nullptr,
                          &s_run.blocks);
        L_SEMA_Signal(kUnitDone);
    }
}

void peerLoop() {
    for (;;) {
        L_SEMA_Wait(kPeerGo);
        U8 answer;
        for (size_t i = 1; i < s_run.size; i++) {
            while (L_QUEUE_Get(Q_TRANSMIT_UART2, &answer) == 0) {
            }
            const U16 e = s_run.data[i];
            if (L_QUEUE_PutWaitTicks(Q_RECEIVE_UART2, &e, 3000) != 0) break;
        }
        // The unit's last answers, until it is quiet.
        while (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &answer, 10000) == 0) {
        }
        L_SEMA_Signal(kPeerDone);
    }
}

}  // namespace

// Kept for the life of the process.
tessix_test::TestClock* g_clock;
tessix_test::TaskRunner* g_unit;
tessix_test::TaskRunner* g_peer;

namespace {

bool init() {
    opt_nolog = TRUE;
    tessix_test::vInitRuntime();
    g_clock = new tessix_test::TestClock();
    g_unit = new tessix_test::TaskRunner(tessix_test::kTestTasks[0], unitLoop);
    g_peer = new tessix_test::TaskRunner(tessix_test::kTestTasks[1], peerLoop);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1) return 0;
    // Room for one small block, one big block, or a few of them.
    static const S32 kRoom[4] = {128, 1024, 1100, 3000};
    s_run.data = data;
    s_run.size = size;
    s_run.callback = data[0] & 1;
    s_run.room = kRoom[(data[0] >> 1) & 3];
    s_run.buffer.assign((size_t)s_run.room, 0);
    s_run.got = s_run.room;
    s_run.blocks = Blocks();
    s_run.blocks.size = (size_t)s_run.room;
    L_QUEUE_Purge(Q_TRANSMIT_UART2);
    L_QUEUE_Purge(Q_RECEIVE_UART2);
    L_SEMA_Signal(kPeerGo);
    L_SEMA_Signal(kUnitGo);
    L_SEMA_Wait(kUnitDone);
    L_SEMA_Wait(kPeerDone);
    if (s_run.got < 0 || s_run.got > s_run.room) __builtin_trap();
    if (s_run.blocks.ends != (s_run.callback ? 1 : 0)) __builtin_trap();
    return 0;
}

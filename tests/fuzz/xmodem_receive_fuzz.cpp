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
#include "storage/u_xmodem.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    tessix_test::vInitRuntime();
    return true;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 1) return 0;
    const bool callback = data[0] & 1;
    // Room for one small block, one big block, or a few of them.
    static const S32 kRoom[4] = {128, 1024, 1100, 3000};
    const S32 room = kRoom[(data[0] >> 1) & 3];
    tessix_test::TestClock clock;
    L_QUEUE_Purge(Q_TRANSMIT_UART2);
    L_QUEUE_Purge(Q_RECEIVE_UART2);
    std::vector<U8> buffer(room);
    S32 got = room;
    Blocks blocks;
    blocks.size = (size_t)room;
    BOOLEAN ok = FALSE;
    {
        tessix_test::TaskRunner peer(tessix_test::kTestTasks[1], [&] {
            U8 answer;
            for (size_t i = 1; i < size; i++) {
                while (L_QUEUE_Get(Q_TRANSMIT_UART2, &answer) == 0) {
                }
                const U16 e = data[i];
                if (L_QUEUE_PutWaitTicks(Q_RECEIVE_UART2, &e, 3000) != 0) break;
            }
            // The unit's last answers, until it is quiet.
            while (L_QUEUE_GetWaitTicks(Q_TRANSMIT_UART2, &answer, 10000) == 0) {
            }
        });
        tessix_test::TaskRunner unit(tessix_test::kTestTasks[0], [&] {
            ok = U_XMODEM_bReceive(2, buffer.data(), &got, callback ? Blocks::take : nullptr, &blocks);
        });
        unit.Join();
        peer.Join();
    }
    if (got < 0 || got > room) __builtin_trap();
    if (blocks.ends != (callback ? 1 : 0)) __builtin_trap();
    (void)ok;
    return 0;
}

// Serial bytes through the UART task's receive step into an owned channel's receive queue, in
// pieces of any size, with an owner that takes from the queue now and then: nothing is lost,
// doubled or reordered, and while the queue has room what waits is only the start of a line of
// text (no line end in it, shorter than a sentence can be).
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <string>

#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/lsvc.h"
#include "sensors/t_uart.h"

namespace {

constexpr U8 kPort = 1;
constexpr U32 kDepth = 1024;  // of the port's receive queue

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    return true;
}

bool lineEnd(char c) {
    return c == '\r' || c == '\n';
}

// What the owner takes, up to max elements.
void take(std::string* out, U32 max) {
    U16 e[kDepth];
    const S32 n = L_QUEUE_GetMultiple(Q_RECEIVE_UART1, e, max < kDepth ? max : kDepth);
    for (S32 i = 0; i < n; i++) {
        if (e[i] > 0xFF) __builtin_trap();
        *out += (char)e[i];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size < 2) return 0;
    T_UART_vSetUpChannelForTest(kPort, UARTTASK);
    // Piece sizes and the owner's takes come from a generator seeded by the first two bytes.
    U32 seed = data[0] | (U32)data[1] << 8 | 1u;
    auto next = [&seed](U32 range) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed % range;
    };
    const std::string input(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string out;
    size_t fed = 0;
    for (int stuck = 0; fed < input.size();) {
        const U32 piece = 1 + next(600);
        const U32 want = (U32)std::min<size_t>(piece, input.size() - fed);
        const U32 took = T_UART_u32ReceiveBytes(kPort, reinterpret_cast<const U8*>(input.data()) + fed, want);
        fed += took;
        // With room in the queue, only the start of a line of text waits.
        if (L_QUEUE_Inquire(Q_RECEIVE_UART1) < (S32)kDepth) {
            take(&out, kDepth);
            const std::string waiting = input.substr(out.size(), fed - out.size());
            if (waiting.size() >= 256) __builtin_trap();
            for (char c : waiting)
                if (lineEnd(c) || (unsigned char)c < 0x20 || (unsigned char)c >= 0x7F) __builtin_trap();
        } else if (next(2)) {
            take(&out, next(kDepth) + 1);
        }
        // A full queue and nothing taken: only the owner can make room.
        stuck = took ? 0 : stuck + 1;
        if (stuck > 2) take(&out, kDepth);
    }
    // A line end lets the rest go.
    const U8 end = '\n';
    while (T_UART_u32ReceiveBytes(kPort, &end, 1) == 0) take(&out, kDepth);
    for (int i = 0; i < 64 && out.size() <= input.size(); i++) {
        take(&out, kDepth);
        T_UART_u32ReceiveBytes(kPort, nullptr, 0);
    }
    if (out != input + "\n") __builtin_trap();
    return 0;
}

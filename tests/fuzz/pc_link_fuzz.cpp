// Bytes from a PC into the PC link's request state machine, with settings keys to read and write:
// it never reads or writes outside its payload buffer, and every reply is one of the link's
// forms (acknowledgement, refusal, or "#" and data ended by CR LF). Commands that end the process, sleep or start a transfer are left out (their letters
// become unknown ones).
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "storage/t_pcc.h"

namespace {

const uint8_t* s_data;
size_t s_size;

constexpr SEMA kGo = SEMA_MBOX_RADAR, kDone = SEMA_MBOX_RADAR_SERVER;

bool skipped(uint8_t c) {
    return strchr("WBdGEgenb", c) != nullptr && c != 0;
}

void linkLoop() {
    for (;;) {
        L_SEMA_Wait(kGo);
        for (size_t i = 0; i < s_size; i++) T_PCC_bHandleRX(skipped(s_data[i]) ? '?' : s_data[i]);
        // A payload still open ends as a line would.
        T_PCC_bHandleRX('\r');
        L_SEMA_Signal(kDone);
    }
}

}  // namespace

tessix_test::TaskRunner* g_link;

namespace {

bool init() {
    opt_nolog = TRUE;
    tessix_test::vInitRuntime();
    g_link = new tessix_test::TaskRunner(tessix_test::kTestTasks[0], linkLoop);
    return true;
}

void drain(std::string* out) {
    U8 b;
    while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) *out += (char)b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    H_DATABASE_vInit();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 595, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("XX07"), 1, P_NORMAL);
    s_data = data;
    s_size = size;
    std::string out;
    L_SEMA_Signal(kGo);
    while (L_SEMA_WaitTicks(kDone, 1) != 0) drain(&out);
    drain(&out);
    // Replies: "#ACK\n\r", "#NAK\n\r" or "#" and printable data ended by CR LF.
    for (size_t i = 0; i < out.size();) {
        if (out[i] != '#') __builtin_trap();
        if (out.compare(i, 6, "#ACK\n\r") == 0 || out.compare(i, 6, "#NAK\n\r") == 0) {
            i += 6;
            continue;
        }
        const size_t end = out.find("\r\n", i);
        // "S" without keys sends "#" before its refusal.
        if (out.compare(i, 7, "##NAK\n\r") == 0) {
            i += 7;
            continue;
        }
        // (Key names are any four bytes the PC wrote, so data need not be printable.)
        if (end == std::string::npos) __builtin_trap();
        i = end + 2;
    }
    return 0;
}

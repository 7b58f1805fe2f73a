// Bytes from a test station after "?" into the factory test task's frame receiver, with the
// commands run on the PC's stand-ins: it never writes past its frame, every frame it starts it
// ends or drops, and what it sends is whole lines. Programs are not started: the words of the
// shell command go to a runner that checks them. Frames that end the process ("x"), run the
// sequencer ("t", fuzzed on its own) or clear the owner's data ("c") are answered as "i".
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "storage/t_inlinetest.h"

namespace {

const uint8_t* s_data;
size_t s_size;

constexpr SEMA kUnitGo = SEMA_MBOX_RADAR, kUnitDone = SEMA_MBOX_RADAR_SERVER;

int runner(const char* const* argv) {
    size_t n = 0;
    for (; argv[n]; n++)
        if (!*argv[n]) __builtin_trap();  // no empty word
    return n == 0 ? -1 : 0;
}

void unitLoop() {
    for (;;) {
        L_SEMA_Wait(kUnitGo);
        bool afterHash = false;
        for (size_t i = 0; i < s_size; i++) {
            U8 c = s_data[i];
            if (afterHash && (c == 'x' || c == 't' || c == 'c')) c = 'i';
            afterHash = c == '#';
            T_INLINETEST_vHandleRX(c);
            // The station's side of the line: the replies are taken as they come.
            U8 b;
            while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0 || L_QUEUE_Get(Q_TRANSMIT_UART1, &b) == 0) {
            }
        }
        T_INLINETEST_vHandleRX('\r');
        L_SEMA_Signal(kUnitDone);
    }
}

// The NMEA task's mail, answered without a result.
void nmeaLoop() {
    for (;;) {
        L_SEMA_Wait(SEMA_MBOX_NMEA);
        while (MsgHeader* m = L_MBOX_Receive(M_NMEA)) H_MEMORY_vDumpMail(m);
    }
}

// The station's side of the line: the replies are taken as they come (a reply may be longer than
// the line's queue).
void lineLoop() {
    for (;;) {
        U8 b;
        L_QUEUE_GetWait(Q_TRANSMIT_UART2, &b);
    }
}

}  // namespace

// Kept for the life of the process.
tessix_test::TestClock* g_clock;
tessix_test::TaskRunner* g_tasks[3];

namespace {

bool init() {
    opt_nolog = TRUE;
    static std::string root =
        std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/inline_receiver_root";
    setenv("TESSIX_ROOT", root.c_str(), 1);
    setenv("TESSIX_CWD", root.c_str(), 1);
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
    T_INLINETEST_vSetProgramRunner(runner);
    g_clock = new tessix_test::TestClock();
    g_tasks[0] = new tessix_test::TaskRunner(tessix_test::kTestTasks[0], unitLoop);
    g_tasks[1] = new tessix_test::TaskRunner(tessix_test::kTestTasks[2], lineLoop);
    g_tasks[2] = new tessix_test::TaskRunner(tessix_test::kTestTasks[1], nmeaLoop);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    s_data = data;
    s_size = size;
    L_SEMA_Signal(kUnitGo);
    L_SEMA_Wait(kUnitDone);
    return 0;
}

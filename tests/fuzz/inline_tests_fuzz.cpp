// Parameter lists of the "t" command into the factory test sequencer, with the hardware on the
// PC's stand-ins (a folder card in each slot, the simulated coprocessor, the authentication chip's
// register file, a Bluetooth echo peer): it never writes past the reply buffer, the reply is
// terminated within it, and no parameter makes it reset the unit. The readings of the timed
// measurements (8, 9, 10, 12) are taken once: their duration would only make the run longer.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/test_clock.h"
#include "fixtures/test_runtime.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/l_sema.h"
#include "storage/t_inlinetest.h"

namespace {

constexpr U32 kGuard = 64;
U8 s_buffer[INLINETEST_FRAME_BYTES + kGuard];

constexpr SEMA kUnitGo = SEMA_MBOX_RADAR, kUnitDone = SEMA_MBOX_RADAR_SERVER;

void unitLoop() {
    for (;;) {
        L_SEMA_Wait(kUnitGo);
        T_INLINETEST_bRunTest(s_buffer);
        U8 b;
        while (L_QUEUE_Get(Q_TRANSMIT_UART2, &b) == 0) {
        }
        L_SEMA_Signal(kUnitDone);
    }
}

U64 sceneMillis() {
    return L_CLOCK_qwGetTimeInMillis();
}

void put(const std::string& root, const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(root + path).parent_path());
    std::ofstream(root + path, std::ios::binary) << bytes;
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
        std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/inline_tests_root";
    setenv("TESSIX_ROOT", root.c_str(), 1);
    setenv("TESSIX_CWD", root.c_str(), 1);
    setenv("TESSIX_SONAR", "sim", 1);
    for (const char* d : {"/dev/mmcblk0", "/dev/mmcblk2", "/mnt"})
        std::filesystem::create_directories(root + d);
    put(root, "/dev/i2c-1", std::string("\x05\x01\x02\x00\x00\x00\x02\x00", 8));
    put(root, "/dev/bluetooth/00:11:22:33:44:55", "");
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    FS_vSetFlushFunction([] {});
    H_COPROC_vInitialize();
    DD_SONAR_SIM_vSetClock(sceneMillis);
    T_INLINETEST_vSetProgramRunner([](const char* const*) { return 0; });
    g_clock = new tessix_test::TestClock();
    g_tasks[0] = new tessix_test::TaskRunner(tessix_test::kTestTasks[0], unitLoop);
    g_tasks[1] = new tessix_test::TaskRunner(tessix_test::kTestTasks[1], lineLoop);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    if (size > INLINETEST_FRAME_BYTES - 1) size = INLINETEST_FRAME_BYTES - 1;
    memset(s_buffer, 0xA5, sizeof s_buffer);
    memcpy(s_buffer, data, size);
    s_buffer[size] = 0;
    // A frame's data never holds a line end or a zero byte: the receiver ends the frame there.
    for (size_t i = 0; i < size; i++)
        if (s_buffer[i] == 0 || s_buffer[i] == '\r' || s_buffer[i] == '\n') s_buffer[i] = ',';
    const int test = atoi(reinterpret_cast<char*>(s_buffer));
    if (test == 8 || test == 9 || test == 10 || test == 12) {
        char* p = reinterpret_cast<char*>(s_buffer);
        for (int commas = 0; *p; p++)
            if (*p == ',' && ++commas == 3) *p = 0;
    }
    L_SEMA_Signal(kUnitGo);
    L_SEMA_Wait(kUnitDone);
    if (memchr(s_buffer, 0, INLINETEST_FRAME_BYTES) == nullptr) __builtin_trap();
    for (U32 i = INLINETEST_FRAME_BYTES; i < sizeof s_buffer; i++)
        if (s_buffer[i] != 0xA5) __builtin_trap();
    return 0;
}

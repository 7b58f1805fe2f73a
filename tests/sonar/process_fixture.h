#pragma once
// What the process task's tests share: the runtime with the settings database and the descriptor
// queue, and pings built by hand.

#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "sonar/t_n_process_internal.h"

namespace tessix_test {

// Once per process: runtime objects, settings database, conversion tables; at each call queue
// Q_PING as the ping task defines it (pointers, 12 deep, empty) and process state as at task start.
void vInitProcessRuntime();

// A descriptor with its own buffers.
struct HandPing {
    std::vector<U8> raw = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> tvg = std::vector<U8>(PING_MAX_SAMPLES, 0);
    PING_DESCRIPTOR d{};

    HandPing(BEAM beam, U32 samples, U32 hz = 200000, U8 cycles = 8) {
        d.Beam = beam;
        d.u8TransmitCycles = cycles;
        d.u8TransmitPower = 1;
        d.u32NumberOfSamples = samples;
        d.u32SamplePeriodMicroSeconds = 26;
        d.u32TransmitFrequencyHertz = hz;
        d.u8Transducer = 1;
        d.pu8RawSonarData = raw.data();
        d.pu8TvgdData = tvg.data();
    }
    void fill(U32 from, U32 to, U8 v) {
        for (U32 i = from; i < to && i < PING_MAX_SAMPLES; i++) raw[i] = tvg[i] = v;
    }
};

// Depth in metres of a sample index at 26 us and the current speed of sound.
float fMetresOfSample(U32 index);

}  // namespace tessix_test

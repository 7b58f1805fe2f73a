// One 2D ping cycle of the ping task with an unchanged transmit set: settings, depth, chirp band,
// change check, reply taken apart into a pool descriptor and mailed, and the descriptor handed
// back as the process task does. The device exchange is left out: the reply already lies in the
// exchange buffer. Counter vs_memcpy: the cycle's time over a plain memcpy of the ping's samples.
// Cold: caches are flushed (untimed) before every cycle and every reference copy.

#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "bench_task.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/u_convert.h"
#include "sonar/s_ping_pool.h"
#include "sonar/t_n_process.h"
#include "sonar/t_n_ping_internal.h"

namespace {

constexpr U32 kSamples = 2400;  // some 45 m of water
constexpr U16 kNoise = 50;
constexpr U32 kReplyLength = 38 + kNoise + kSamples;

// The reply stays in the exchange buffer; the cycle only reads it.
S32 replyInPlace(U8*, U32) {
    return (S32)kReplyLength;
}

void prepare() {
    static bool bDone = false;
    if (bDone) return;
    bDone = true;
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    g_u32SpeedOfSoundInWater = 1463;
    H_COPROC_vInitialize();
    vInitialisePingDescriptorQueue();
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 20.0f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    t_n_ping::s_db_TransducerSelect = 1;
    t_n_ping::s_copies.u32DepthUnits = U_FEET;
    T_N_PING_vClearPingList(FALSE);
    T_N_PING_bAddBeamToPingList(1, FALSE);
    U8* b = gpu8NonCachedDataBlock;
    memset(b, 0, kReplyLength);
    TX_SEQUENCE seq{};
    seq.TxPulse.u8ChannelId = 0;
    seq.TxPulse.u16TxFreq = 200;
    seq.TxPulse.u16TxCycles = 9;
    seq.u32Samples = kSamples;
    seq.u16NoiseSamples = kNoise;
    memcpy(b + 4, &seq, sizeof seq);
    for (U32 i = 0; i < kNoise + kSamples; i++) b[38 + i] = (U8)(i * 37);
    t_n_ping::s_pfnReceive = replyInPlace;
    // The first cycle builds the set; the measured ones find it unchanged.
    bench::run(true, [] {
        t_n_ping::vPerformPing(t_n_ping::PATH_2D);
        while (MsgHeader* m = L_MBOX_Receive(M_PROCESS)) {
            S_PING_POOL_vReturn(reinterpret_cast<PING_MESSAGE*>(m)->pReturnDescriptor);
            H_MEMORY_vDumpMail(m);
        }
    });
}

void cycle() {
    t_n_ping::vPerformPing(t_n_ping::PATH_2D);
    while (MsgHeader* m = L_MBOX_Receive(M_PROCESS)) {
        S_PING_POOL_vReturn(reinterpret_cast<PING_MESSAGE*>(m)->pReturnDescriptor);
        H_MEMORY_vDumpMail(m);
    }
}

void BM_PingCycleUnchangedFrame(benchmark::State& state) {
    prepare();
    const bool bCold = state.range(0) != 0;
    std::vector<U8> src(kSamples, 1), dst(kSamples);
    const U32 u32FramesBefore = t_n_ping::s_stats.u32FramesBuilt;
    if (!bCold) {
        state.counters["vs_memcpy"] = bench::ratioToReference(
            state, true,
            [&] {
                memcpy(dst.data(), src.data(), kSamples);
                benchmark::ClobberMemory();
            },
            cycle);
    } else {
        std::vector<U8> evict(32u << 20);
        using Clock = std::chrono::steady_clock;
        double refNs = 0, ns = 0;
        U64 n = 0;
        bench::run(true, [&] {
            for (int i = 0; i < 20; i++) {
                memset(evict.data(), i, evict.size());
                const auto t0 = Clock::now();
                memcpy(dst.data(), src.data(), kSamples);
                benchmark::ClobberMemory();
                refNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            }
            refNs /= 20;
            for (auto _ : state) {
                state.PauseTiming();
                memset(evict.data(), (int)n, evict.size());
                state.ResumeTiming();
                const auto t0 = Clock::now();
                cycle();
                ns += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
                n++;
            }
        });
        state.counters["vs_memcpy"] = ns / (double)n / refNs;
        state.counters["cycle_us"] = ns / (double)n / 1000.0;
    }
    if (t_n_ping::s_stats.u32FramesBuilt != u32FramesBefore) state.SkipWithError("the set was rebuilt");
}
BENCHMARK(BM_PingCycleUnchangedFrame)->ArgName("cold")->Arg(0);
BENCHMARK(BM_PingCycleUnchangedFrame)->ArgName("cold")->Arg(1)->Iterations(300);

}  // namespace

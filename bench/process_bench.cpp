// One ping through the whole process cycle (filter, two gains, bottom, best depth, bottom type,
// fish, accumulator, cadence): a 4,000-sample 2D ping and an 89,000-sample down-looking imaging
// ping, with warm and cold caches. Counter vs_memcpy: time per ping over one memcpy of the same
// samples, measured in the same run under the same cache condition.
// The simulated coprocessor against the process step: each round the stand-in makes one reply of
// a 2D (2,400 samples, 45 m) or down-looking imaging (89,000 samples) sequence, the ping task's
// decoding takes it into a descriptor and the process step consumes it. Counter sim_vs_process:
// the stand-in's time over the process step's (at most 1 is the aim).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "ping_generator.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sonar/s_coproc.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/t_n_process_internal.h"

namespace {

using Clock = std::chrono::steady_clock;

void evictCaches() {
    static std::vector<U8> s_big(64u << 20);
    static U8 s_round;
    s_round++;
    for (size_t i = 0; i < s_big.size(); i += 64) s_big[i] = s_round;
    benchmark::ClobberMemory();
}

double secondsOf(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void setUp(U8 transducer) {
    static bool s_bOnce = false;
    if (!s_bOnce) {
        s_bOnce = true;
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTOR_COUNT, nullptr, 0);
    }
    g_sProcess = PROCESS_STATE{};
    g_sProcess.s_bSonarEnabled = TRUE;
    g_sProcess.s_BeamSelected = 255;
    g_sProcess.s_u32NoiseFilterMenu = 25;
    g_sProcess.s_u32NoiseFilterValue = 25;
    g_sProcess.s_u32ExpAverageFactor = 3;
    g_sProcess.db_u32FishSensitivity = 5;
    g_sProcess.u8PescalCutOffThreshold83kHz = 100;
    g_sProcess.u8PescalCutOffThreshold200kHz = 160;
    g_sProcess.u8PescalCutOffThreshold455kHz = 255;
    g_sProcess.s_s32SelectImagingTvgView = 2;
    g_sProcess.s_u32SystemState = 3;
    H_DATABASE_bUpdateValueU32(FCC("SSNF"), 25, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSSP"), 5, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CSRB"), 255, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SDPO"), 0.0f, P_NORMAL);
    S_TRANSDUCER_vSet2DTransducer(transducer);
    vInitializeAccumulators();
    T_N_PROCESS_vInitColumns();
    T_N_PROCESS_vInitDepthChoice();
}

void processPing(benchmark::State& state, BEAM beam, U32 samples, bool bCold) {
    const bool imaging = beam == 4;
    setUp(imaging ? 15 : 1);
    tessix_test::PingGenerator g(beam, samples, imaging ? 455000 : 200000, imaging ? 15 : 1);
    g.clear(0);
    g.addNoise(11, 20, 100);
    const U32 bottom = samples * 3 / 5;
    g.addEcho(bottom, 120, 230);
    PING_DESCRIPTOR* d = g.ping();
    d->u8TransmitCycles = 8;
    d->u8NoiseLevel = 10;
    d->u8PeakNoiseLevel = 20;
    std::vector<U8> raw(g.raw(), g.raw() + PING_MAX_SAMPLES), copy(PING_MAX_SAMPLES);
    U32 now = 1000;
    auto once = [&] {
        d->u32NumberOfSamples = samples;  // a depth offset may have changed it
        d->u32TimeStampMilliSeconds = now += 100;
        T_N_PROCESS_vProcessPing(d);
        PING_DESCRIPTOR* back;
        L_QUEUE_Get(Q_PING, &back);
    };
    for (int k = 0; k < 30; k++) once();  // a locked bottom, as in a steady run
    double cycle = 0, reference = 0;
    for (auto _ : state) {
        if (bCold) evictCaches();
        auto t0 = Clock::now();
        once();
        const double s = secondsOf(t0);
        cycle += s;
        state.SetIterationTime(s);
        if (bCold) evictCaches();
        t0 = Clock::now();
        memcpy(copy.data(), raw.data(), samples);
        benchmark::DoNotOptimize(copy.data());
        reference += secondsOf(t0);
    }
    if (reference > 0) state.counters["vs_memcpy"] = cycle / reference;
    state.SetItemsProcessed((int64_t)state.iterations() * samples);
}

void BM_ProcessPing2D(benchmark::State& state) {
    processPing(state, 1, 4000, state.range(0) != 0);
}
BENCHMARK(BM_ProcessPing2D)
    ->ArgNames({"cold"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_ProcessPingImaging(benchmark::State& state) {
    processPing(state, 4, 89000, state.range(0) != 0);
}
BENCHMARK(BM_ProcessPingImaging)
    ->ArgNames({"cold"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

U64 s_u64SceneMs = 0;
U64 sceneClock() {
    return s_u64SceneMs;
}

void simulatedPing(benchmark::State& state, bool imaging, bool bCold) {
    const U8 transducer = imaging ? 15 : 1;
    const U32 samples = imaging ? 89000 : 2400;
    setUp(transducer);
    t_n_ping::s_db_TransducerSelect = transducer;
    DD_SONAR_SIM_vSetClock(sceneClock);
    MULTI_TX tx{};
    TX_SEQUENCE& q = tx.MultiSonar[0];
    q.TxPulse.u8ChannelId = imaging ? 3 : 0;
    q.TxPulse.u16TxFreq = q.TxPulse.u16EndFreq = imaging ? 455 : 200;
    q.TxPulse.u16TxCycles = 16;
    q.u8SampleRate = 26;
    q.u32Samples = samples;
    q.u16NoiseSamples = 50;
    tx.u8NumberOfSequences = 1;
    DD_SONAR_SIM_s32Write(reinterpret_cast<const U8*>(&tx), sizeof tx);
    std::vector<U8> reply(COPROC_DATA_BLOCK_SIZE);
    tessix_test::PingGenerator g(imaging ? 4 : 1, samples, imaging ? 455000 : 200000, transducer);
    PING_DESCRIPTOR* d = g.ping();
    double sim = 0, process = 0;
    auto once = [&](bool bTimed) {
        s_u64SceneMs += 100;
        if (bCold) evictCaches();
        auto t0 = Clock::now();
        const S32 n = DD_SONAR_SIM_s32Read(reply.data(), (U32)reply.size());
        const double s = secondsOf(t0);
        if (t_n_ping::eTakeReply(imaging ? t_n_ping::PATH_DOWN : t_n_ping::PATH_2D, reply.data(), n, d) !=
            t_n_ping::REPLY_PING)
            state.SkipWithError("the reply was not taken");
        d->u32TimeStampMilliSeconds = (U32)s_u64SceneMs;
        if (bCold) evictCaches();
        t0 = Clock::now();
        T_N_PROCESS_vProcessPing(d);
        const double p = secondsOf(t0);
        PING_DESCRIPTOR* back;
        L_QUEUE_Get(Q_PING, &back);
        if (bTimed) {
            sim += s;
            process += p;
            state.SetIterationTime(s + p);
        }
    };
    for (int k = 0; k < 30; k++) once(false);  // a locked bottom, as in a steady run
    for (auto _ : state) once(true);
    DD_SONAR_SIM_vSetClock(nullptr);
    t_n_ping::s_db_TransducerSelect = 0;
    if (process > 0) state.counters["sim_vs_process"] = sim / process;
    state.counters["sim_us"] = sim / (double)state.iterations() * 1e6;
    state.counters["process_us"] = process / (double)state.iterations() * 1e6;
}

void BM_SimulatedPingVsProcess2D(benchmark::State& state) {
    simulatedPing(state, false, state.range(0) != 0);
}
BENCHMARK(BM_SimulatedPingVsProcess2D)
    ->ArgNames({"cold"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_SimulatedPingVsProcessImaging(benchmark::State& state) {
    simulatedPing(state, true, state.range(0) != 0);
}
BENCHMARK(BM_SimulatedPingVsProcessImaging)
    ->ArgNames({"cold"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// Pings from outside (the coprocessor, a recording played back) through the whole process
// cycle, with settings as they could be read back: any descriptor fields, any samples, any
// simulated fish, several pings in a row so that filters, trackers and accumulators carry state.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_process_internal.h"

namespace {

// Run once, through a static in the entry point, so databases, accumulators and columns carry over
// from one input to the next. Q_PING is defined with pointer-sized items, so what is read from it
// is a descriptor's address.
bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTOR_COUNT, nullptr, 0);
    vInitializeAccumulators();
    T_N_PROCESS_vInitColumns();
    T_N_PROCESS_vInitDepthChoice();
    return true;
}

struct Reader {
    const uint8_t* p;
    size_t n;
    // Past the end this gives zero and leaves p alone, so a short input still fills every field.
    U8 byte() {
        if (!n) return 0;
        n--;
        return *p++;
    }
    U32 u16() { return byte() | (U32)byte() << 8; }
    U32 u32() { return u16() | u16() << 16; }
};

constexpr U32 kFrequencies[] = {50000, 83000, 200000, 455000, 800000, 0, 59999, 300000, 600000, 0xFFFFFFFF};
constexpr FOURCHARID kKeys[] = {FCC("SACG"), FCC("SJIG"), FCC("STVG"), FCC("SSEN"), FCC("SEAS"), FCC("SDDS"),
                                FCC("SSFS"), FCC("SCFT"), FCC("SSSV"), FCC("CCST"), FCC("CVEW"), FCC("SSN2"),
                                FCC("SSDA"), FCC("SSWA"), FCC("SSLD"), FCC("SCFE"), FCC("SEAF"), FCC("SWKF"),
                                FCC("SSNF"), FCC("SISF"), FCC("SSN8")};
// Bytes that must be left for a ping to start. The fixed fields below take 16, and each fish
// target four more.
constexpr size_t kHeader = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    // raw is rewritten for each ping, while tvg is not cleared here and keeps what earlier pings
    // left in it.
    static std::vector<U8> raw(PING_MAX_SAMPLES), tvg(PING_MAX_SAMPLES);
    Reader in{data, size};
    g_u32SpeedOfSoundInWater = 1400 + in.byte();
    S_TRANSDUCER_vSet2DTransducer(in.byte() % 40);
    // The byte is taken as signed, in quarter steps: 0x80 is -128 and gives -32.0, 0x7F gives
    // 31.75.
    H_DATABASE_bUpdateValueFloat(FCC("SDPO"), (float)(S8)in.byte() * 0.25f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSZC"), in.byte(), P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSCL"), in.byte(), P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SSSP"), in.byte() % 12, P_NORMAL);
    // Settings notices, values as anything could have stored them.
    for (U32 k = in.byte() % 8; k > 0; k--) {
        MESSAGE_NEW_DATA m{};
        m.FourCharId = kKeys[in.byte() % (sizeof kKeys / sizeof kKeys[0])];
        m.dbValue = DB_dbFromU32(in.u32());
        m.bValid = TRUE;
        // Handed straight to the handler, so the value reaches it exactly as read from the input.
        vHandleNewData(&m);
    }
    g_sProcess.s_bSonarEnabled = TRUE;
    const U32 pings = 1 + in.byte() % 4;
    for (U32 k = 0; k < pings && in.n >= kHeader; k++) {
        PING_DESCRIPTOR ping{};
        ping.Beam = in.byte() % 7;
        ping.u8TransmitCycles = in.byte() % 3;
        ping.u32SamplePeriodMicroSeconds = in.byte() % 64;
        ping.u32NumberOfSamples = in.u16() * 2;  // up to 131070: must be limited
        ping.u32TransmitFrequencyHertz = kFrequencies[in.byte() % 10];
        ping.u8Transducer = in.byte() % 40;
        ping.bSimulated = in.byte() & 1;
        ping.fDepthMetres = (float)in.u16() * 0.05f;
        // Two independent bytes, so the noise level may lie above its peak.
        ping.u8NoiseLevel = in.byte();
        ping.u8PeakNoiseLevel = in.byte();
        ping.u32PingIndex = in.byte();
        ping.u32TimeStampMilliSeconds = in.u16();
        // Any count from 0 to 255, whatever the array holds: the loop below fills the array by its
        // own size, not by this count.
        ping.SimulatedFishList.u8NumberOfTargets = in.byte();
        for (FISH_TARGET& f : ping.SimulatedFishList.target) {
            f.u32DepthInSamples = in.u16() * 2;
            f.u8Size = in.byte() % 4;
            f.u8Peak = in.byte();
            f.beam = ping.Beam;
        }
        // A ping takes up to 4096 bytes and repeats them over the whole buffer. With 5000 bytes
        // left here, 904 remain for the next ping; with 4096 or fewer, this ping is the last.
        const U32 body = (U32)(in.n < 4096 ? in.n : 4096);
        for (U32 i = 0; i < PING_MAX_SAMPLES; i++) raw[i] = body ? in.p[i % body] : 0;
        in.p += body;
        in.n -= body;
        ping.pu8RawSonarData = raw.data();
        ping.pu8TvgdData = tvg.data();
        T_N_PROCESS_vProcessPing(&ping);
        PING_DESCRIPTOR* back = nullptr;
        // The descriptor must come back on the queue, and be taken off before the next round,
        // because it is a local whose address dies with this one.
        if (L_QUEUE_Get(Q_PING, &back) != 0 || back != &ping) __builtin_trap();
    }
    return 0;
}

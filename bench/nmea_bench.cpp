// One megabyte of mixed receiver output through a port's receive queue, the receive machine and
// the sentence parsers, against memcpy of the same megabyte (counter vs_memcpy), with warm caches
// and with the caches flushed before each pass; with an empty AIS pool and with a full one of 150
// ships, whose closest-approach values each new fix brings up to date.

#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_nmea_internal.h"

namespace {

std::string withChecksum(const std::string& body) {
    unsigned c = 0;
    for (char ch : body) c ^= (unsigned char)ch;
    char hex[4];
    snprintf(hex, sizeof hex, "%02X", c);
    return "$" + body + "*" + hex + "\r\n";
}

// A receiver's second of output, repeated with a moving position and time up to one megabyte.
std::string mixedMegabyte() {
    std::string out;
    for (int s = 0; out.size() < (1u << 20); s++) {
        char t[16], lat[16];
        snprintf(t, sizeof t, "%02d%02d%02d.00", (s / 3600) % 24, (s / 60) % 60, s % 60);
        snprintf(lat, sizeof lat, "48%02d.%03d", (s / 1000) % 60, s % 1000);
        out += withChecksum(std::string("GPRMC,") + t + ",A," + lat + ",N,01131.000,E,5.5,84.4,230324,,,A");
        out +=
            withChecksum(std::string("GPGGA,") + t + "," + lat + ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        out += withChecksum("GPGSA,A,3,04,05,09,12,24,,,,,,,,1.8,0.9,1.6");
        out += withChecksum("GPGSV,2,1,08,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47");
        out += withChecksum("GPGSV,2,2,08,24,05,111,30,25,12,240,,29,33,060,42,31,08,161,");
        out += withChecksum("GPVTG,84.4,T,,M,5.5,N,10.2,K,A");
        out += withChecksum("GPHDT,84.4,T");
    }
    out.resize(1u << 20);
    return out;
}

NMEA_PORT_INFO* setUp() {
    static NMEA_PORT_INFO* port = [] {
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        H_DATABASE_bUpdateValueU32(FCC("SDTM"), 0, P_NORMAL);
        return T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
    }();
    return port;
}

// Seconds spent taking the bytes from the receive queue, framing and parsing them; filling the
// queue is the UART task's share and is not counted.
double feed(NMEA_PORT_INFO* port, const std::string& bytes) {
    double seconds = 0;
    size_t i = 0;
    U16 block[256];
    while (i < bytes.size()) {
        // Blocks, as the UART task queues what its driver read.
        for (;;) {
            U32 n = 0;
            while (n < 256 && i + n < bytes.size()) block[n] = (U8)bytes[i + n], n++;
            const S32 put = n ? L_QUEUE_PutMultiple(Q_RECEIVE_UART1, block, n) : 0;
            i += put > 0 ? (size_t)put : 0;
            if (put < (S32)n || n == 0) break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return seconds;
}

void flushCaches() {
    static std::vector<char> big(64u << 20);
    for (size_t i = 0; i < big.size(); i += 64) big[i]++;
    benchmark::ClobberMemory();
}

double memcpySeconds(const std::string& src, bool cold) {
    std::vector<char> dst(src.size());
    double best = 1e300;
    for (int round = 0; round < 6; round++) {
        if (cold) flushCaches();
        const auto t0 = std::chrono::steady_clock::now();
        memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (round > 0 && s < best) best = s;
    }
    return best;
}

// Empty, or 150 ships around the receiver's track.
void setPool(bool full) {
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    if (!full) return;
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        t.validTarget = TRUE;
        t.MMSI = 219000000 + i;
        t.Latitude = 48.0 + (i % 15) * 0.01;
        t.Longitude = 11.45 + (i / 15) * 0.01;
        t.Sog = 3 + i % 20;
        t.Cog = (i * 37) % 360;
    }
    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
}

void BM_NmeaParseMegabyte(benchmark::State& state) {
    NMEA_PORT_INFO* port = setUp();
    const bool cold = state.range(0) != 0;
    setPool(state.range(1) != 0);
    const std::string data = mixedMegabyte();
    const double reference = memcpySeconds(data, cold);
    double total = 0;
    for (auto _ : state) {
        if (cold) flushCaches();
        const double seconds = feed(port, data);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)data.size());
    state.counters["vs_memcpy"] = total / (double)state.iterations() / reference;
    setPool(false);
}
BENCHMARK(BM_NmeaParseMegabyte)
    ->ArgNames({"cold", "ais"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

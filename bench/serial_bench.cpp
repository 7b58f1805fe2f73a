// Receiver output written into the internal GPS port's pseudo-terminal at three paces (64 bytes
// every 16.7 ms, as a UART hands over 38400 baud; 512 bytes every 5 ms; as fast as the port takes
// it) and taken the whole way the unit takes it: the driver's reader thread, the UART task, the
// port's receive queue and the NMEA side's receive machine and parsers, up to the published
// position. Measured in CPU seconds of the unit's threads on that path per megabyte
// (cpu_s_per_MB; the time column is theirs for the bytes fed), against the reading thread of a
// plain read() of the same bytes written through a pseudo-terminal at the same pace, in the same
// run (plain_cpu_s_per_MB, and the ratio vs_plain_read), and against that plain reader handing
// each read to the same receive machine and parsers on its own thread (vs_read_and_parse: what
// the unit's threads, queue and wake-ups add to the work itself). The shares of the port's
// reader thread, the UART task and the NMEA side are shown apart, and how often those threads
// slept and woke (switches_per_KB). The writer stands in for the receiver and is not counted; the
// whole process, writer included, is reported beside (process_cpu_s_per_MB). The slow pace feeds
// 64 KB (17 s) once, the others a megabyte five times; every figure is the least of the runs.

#include <benchmark/benchmark.h>
#include <stdio.h>

#include <algorithm>
#include <string>

#include "base/gp_navig.h"
#include "runtime/h_database.h"
#include "serial_path.h"

namespace {

std::string withChecksum(const std::string& body) {
    unsigned c = 0;
    for (char ch : body) c ^= (unsigned char)ch;
    char hex[4];
    snprintf(hex, sizeof hex, "%02X", c);
    return "$" + body + "*" + hex + "\r\n";
}

// Receiver output of `size` bytes, a second at a time, and the latitude in Mercator metres its
// last position publishes. Each run starts at a new place, so that its last position is news.
struct Feed {
    std::string bytes;
    S32 lastLat = 0;
};

Feed feed(size_t size, int run) {
    Feed out;
    int minutes = 0, thousandths = 0;
    for (int s = 0; out.bytes.size() < size; s++) {
        char t[16], lat[16];
        snprintf(t, sizeof t, "%02d%02d%02d.00", (s / 3600) % 24, (s / 60) % 60, s % 60);
        minutes = (s / 1000 + run * 7) % 60, thousandths = s % 1000;
        snprintf(lat, sizeof lat, "48%02d.%03d", minutes, thousandths);
        out.bytes +=
            withChecksum(std::string("GPRMC,") + t + ",A," + lat + ",N,01131.000,E,5.5,84.4,230324,,,A");
        out.bytes +=
            withChecksum(std::string("GPGGA,") + t + "," + lat + ",N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
        out.bytes += withChecksum("GPGSA,A,3,04,05,09,12,24,,,,,,,,1.8,0.9,1.6");
        out.bytes += withChecksum("GPGSV,2,1,08,04,40,083,46,05,17,308,41,09,07,344,39,12,77,210,47");
        out.bytes += withChecksum("GPGSV,2,2,08,24,05,111,30,25,12,240,,29,33,060,42,31,08,161,");
        out.bytes += withChecksum("GPVTG,84.4,T,,M,5.5,N,10.2,K,A");
    }
    POSITION pos = {48 + (minutes + thousandths / 1000.0) / 60, 11 + 31.0 / 60};
    POINT pt;
    nv_DegrToMeter(&pos, &pt);
    out.lastLat = pt.y;
    return out;
}

void BM_SerialMegabyteToKeys(benchmark::State& state) {
    const bench::SerialPace pace = bench::kSerialPaces[state.range(0)];
    const size_t size = pace.gapUs > 10000 ? (64u << 10) : (1u << 20);
    bench::serialPeer(1);
    // Each figure is the least of the runs: a loaded machine only ever adds to a run's CPU time.
    double unit = 1e300, plain = 1e300, plainParse = 1e300, process = 1e300;
    bench::SerialShares shares;
    int run = 0;
    for (auto _ : state) {
        // The reference's feed ends elsewhere, so that the unit's last position is news.
        plainParse = std::min(plainParse, bench::plainReadParseSeconds(feed(size, 1000 + run).bytes, pace));
        const Feed f = feed(size, run++);
        plain = std::min(plain, bench::plainReadSeconds(f.bytes, pace));
        bool ok = false;
        double wholeProcess = 0;
        bench::SerialShares these;
        const double s = bench::unitSeconds(
            1, f.bytes, pace,
            [&f] {
                S32 lat = 0;
                return H_DATABASE_bFetchS32(FCC("ILAT"), &lat) && lat == f.lastLat;
            },
            &wholeProcess, &ok, &these);
        if (!ok) {
            state.SkipWithError("the last position never arrived");
            break;
        }
        state.SetIterationTime(s);
        process = std::min(process, wholeProcess);
        if (s < unit) unit = s, shares = these;
    }
    const double perMB = (double)(1u << 20) / (double)size;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size);
    state.SetLabel(pace.name);
    state.counters["cpu_s_per_MB"] = unit * perMB;
    state.counters["plain_cpu_s_per_MB"] = plain * perMB;
    state.counters["vs_plain_read"] = unit / plain;
    state.counters["vs_read_and_parse"] = unit / plainParse;
    state.counters["process_cpu_s_per_MB"] = process * perMB;
    state.counters["reader_s_per_MB"] = shares.reader * perMB;
    state.counters["uart_task_s_per_MB"] = shares.uartTask * perMB;
    state.counters["nmea_s_per_MB"] = shares.nmea * perMB;
    state.counters["switches_per_KB"] = shares.switches * perMB / 1024;
}
BENCHMARK(BM_SerialMegabyteToKeys)
    ->ArgName("pace")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);  // the slow pace alone takes 17 s of wall time per reader
BENCHMARK(BM_SerialMegabyteToKeys)
    ->ArgName("pace")
    ->DenseRange(1, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

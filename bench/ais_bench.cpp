// AIS: 100,000 messages (position reports of 140 ships, with two-sentence static reports among
// them) decoded into the target pool through the sentence path, against one pass reading the same
// sentence bytes (counter vs_read_pass), warm and with the caches flushed; and the closest-approach
// values of a full pool of 150 targets against 150 direct distance calls of the navigation library
// (counter vs_distance_calls). Then the same messages through the path the NMEA task takes them:
// the external port's receive queue, the receive machine, the sentence dispatch and the decoder,
// into a pool already holding 150 ships, with the own boat known (counter vs_read_pass).

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "runtime/h_database.h"
#include "runtime/l_queue.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_ais.h"
#include "sensors/t_nmea_internal.h"

namespace {

constexpr int kMessages = 100000;

std::string armour(const std::vector<int>& bits) {
    std::string out;
    for (size_t i = 0; i < bits.size(); i += 6) {
        int v = 0;
        for (size_t k = i; k < i + 6; k++) v = (v << 1) | (k < bits.size() ? bits[k] : 0);
        out += (char)(v < 40 ? v + 48 : v + 56);
    }
    return out;
}

void put(std::vector<int>& bits, long long value, int width) {
    for (int k = width - 1; k >= 0; k--) bits.push_back((int)((value >> k) & 1));
}

std::string sentence(const std::string& body) {
    unsigned c = 0;
    for (char ch : body) c ^= (unsigned char)ch;
    char hex[4];
    snprintf(hex, sizeof hex, "%02X", c);
    return "!" + body + "*" + hex;
}

// The sentences, one per string, making up kMessages messages.
const std::vector<std::string>& sentences() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        std::mt19937 rng(7);
        for (int m = 0; m < kMessages; m++) {
            const long long mmsi = 211000000 + (long long)(m % 140) * 1013;
            std::vector<int> bits;
            if (m % 20 == 19) {  // a static report over two sentences
                put(bits, 5, 6), put(bits, 0, 2), put(bits, mmsi, 30), put(bits, 0, 2),
                    put(bits, 9074729, 30);
                for (int i = 0; i < 7 + 20; i++) put(bits, 1 + (int)(rng() % 26), 6);
                put(bits, 70, 8), put(bits, 100, 9), put(bits, 20, 9), put(bits, 5, 6), put(bits, 6, 6);
                put(bits, 1, 4), put(bits, 6, 4), put(bits, 14, 5), put(bits, 8, 5), put(bits, 30, 6);
                put(bits, 62, 8);
                for (int i = 0; i < 20; i++) put(bits, 1 + (int)(rng() % 26), 6);
                put(bits, 0, 2);
                const std::string p = armour(bits);
                out.push_back(sentence("AIVDM,2,1,3,A," + p.substr(0, 40) + ",0"));
                out.push_back(sentence("AIVDM,2,2,3,A," + p.substr(40) + ",2"));
                continue;
            }
            put(bits, 1, 6), put(bits, 0, 2), put(bits, mmsi, 30), put(bits, 0, 4), put(bits, 0, 8);
            put(bits, (long long)(rng() % 300), 10), put(bits, 1, 1);
            put(bits, (long long)(rng() % 12000000) + 6000000, 28),
                put(bits, (long long)(rng() % 6000000) + 30000000, 27);
            put(bits, (long long)(rng() % 3600), 12), put(bits, (long long)(rng() % 360), 9),
                put(bits, 30, 6);
            put(bits, 0, 25);
            out.push_back(sentence("AIVDM,1,1,,B," + armour(bits) + ",0"));
        }
        return out;
    }();
    return all;
}

void init() {
    static const bool done = [] {
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        POSITION own = {55.0, 11.0};
        POINT pt;
        nv_DegrToMeter(&own, &pt);
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), pt.y, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ILON"), pt.x, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), (float)dConvertToInternal(8.0, D_SPEED, U_KNOTS), P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 45.0f, P_NORMAL);
        return true;
    }();
    (void)done;
}

void flushCaches() {
    static std::vector<char> big(64u << 20);
    for (size_t i = 0; i < big.size(); i += 64) big[i]++;
    benchmark::ClobberMemory();
}

template <typename F>
double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double readPass(const std::vector<std::string>& s, bool cold) {
    double best = 1e300;
    for (int round = 0; round < 6; round++) {
        if (cold) flushCaches();
        unsigned sum = 0;
        const double t = seconds([&] {
            for (const std::string& l : s)
                for (char c : l) sum += (unsigned char)c;
        });
        benchmark::DoNotOptimize(sum);
        if (round > 0 && t < best) best = t;
    }
    return best;
}

void BM_AisDecode100k(benchmark::State& state) {
    init();
    const bool cold = state.range(0) != 0;
    const std::vector<std::string>& s = sentences();
    static AISPOOL pool;
    const double reference = readPass(s, cold);
    double total = 0;
    for (auto _ : state) {
        ais_InitStruct(&pool);
        if (cold) flushCaches();
        U32 time = 1000, n, c, bad = 0;
        const double t = seconds([&] {
            for (const std::string& l : s)
                if (ais_DecodeVDM(&pool, &n, &c, l.c_str(), &time) != AIS_STATUS_OK) bad++;
        });
        if (bad) state.SkipWithError("a sentence was refused");
        state.SetIterationTime(t);
        total += t;
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kMessages);
    state.counters["vs_read_pass"] = total / (double)state.iterations() / reference;
}
BENCHMARK(BM_AisDecode100k)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AisCollisionValues150(benchmark::State& state) {
    init();
    const bool cold = state.range(0) != 0;
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    std::mt19937 rng(3);
    for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
        aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        t.validTarget = TRUE;
        t.MMSI = 219000000 + i;
        t.Latitude = 55.0 + (double)(rng() % 2000) / 10000.0 - 0.1;
        t.Longitude = 11.0 + (double)(rng() % 2000) / 10000.0 - 0.1;
        t.Sog = (double)(rng() % 200) / 10.0;
        t.Cog = (double)(rng() % 360);
    }
    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
    // The plain reference: one distance of the navigation library per target.
    POSITION own = {55.0, 11.0};
    double best = 1e300;
    for (int round = 0; round < 20; round++) {
        if (cold) flushCaches();
        double sum = 0;
        const double t = seconds([&] {
            for (U32 i = 0; i < AIS_MAX_TARGETS; i++) {
                const aisTargetINFO& a = s_aAisDB.TargetStruct[i].aisInfo;
                POSITION p = {a.Latitude, a.Longitude};
                double d = 0;
                nv_CalcDistance(&own, &p, a.Cog, &d);
                sum += d;
            }
        });
        benchmark::DoNotOptimize(sum);
        if (round > 0 && t < best) best = t;
    }
    double total = 0;
    for (auto _ : state) {
        if (cold) flushCaches();
        const double t = seconds([] { T_NMEA_vAisCalculateCollisionValue(); });
        state.SetIterationTime(t);
        total += t;
    }
    state.SetItemsProcessed((int64_t)state.iterations() * AIS_MAX_TARGETS);
    state.counters["vs_distance_calls"] = total / (double)state.iterations() / best;
}
BENCHMARK(BM_AisCollisionValues150)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The bytes of every sentence with its line end, as a receiver sends them.
const std::string& sentenceBytes() {
    static const std::string bytes = [] {
        std::string out;
        for (const std::string& l : sentences()) out += l + "\r\n";
        return out;
    }();
    return bytes;
}

// A pool of 150 ships: the 140 of the messages and ten more.
void fillPool() {
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    U32 time = 1000, n, c;
    for (const std::string& l : sentences()) ais_DecodeVDM(&s_aAisDB, &n, &c, l.c_str(), &time);
    for (U32 i = s_aAisDB.NumOfTargets; i < AIS_MAX_TARGETS; i++) {
        aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        t.validTarget = TRUE;
        t.MMSI = 219000000 + i;
        t.Latitude = 55.05;
        t.Longitude = 11.0 + i * 0.001;
        t.Sog = 12;
        t.Cog = 200;
    }
    s_aAisDB.NumOfTargets = AIS_MAX_TARGETS;
    T_NMEA_vAisCalculateCollisionValue();
}

void BM_AisMessagesThroughReceive(benchmark::State& state) {
    init();
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    NMEA_PORT_INFO* port = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
    const QUEUE queue = port->pSerialInfo->RxDataQueue;
    const bool cold = state.range(0) != 0;
    const std::string& bytes = sentenceBytes();
    const double reference = readPass(sentences(), cold);
    fillPool();
    double total = 0;
    for (auto _ : state) {
        if (cold) flushCaches();
        double t = 0;
        size_t i = 0;
        U16 block[256];
        while (i < bytes.size()) {
            // Blocks, as the UART task queues what its driver read.
            for (;;) {
                U32 n = 0;
                while (n < 256 && i + n < bytes.size()) block[n] = (U8)bytes[i + n], n++;
                const S32 put = n ? L_QUEUE_PutMultiple(queue, block, n) : 0;
                i += put > 0 ? (size_t)put : 0;
                if (put < (S32)n || n == 0) break;
            }
            t += seconds([&] {
                while (nmea::bReceivePending(port)) T_NMEA_vHandleReceive(FALSE, port);
            });
        }
        if (s_aAisDB.NumOfTargets != AIS_MAX_TARGETS) state.SkipWithError("the pool lost ships");
        state.SetIterationTime(t);
        total += t;
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kMessages);
    state.counters["vs_read_pass"] = total / (double)state.iterations() / reference;
}
BENCHMARK(BM_AisMessagesThroughReceive)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

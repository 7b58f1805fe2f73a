// AIS: 100,000 messages (position reports of 140 ships, with two-sentence static reports among
// them) decoded into the target pool through the sentence path, against one pass reading the same
// sentence bytes (counter vs_read_pass), warm and with the caches flushed; and the closest-approach
// values of a full pool of 150 targets against 150 direct distance calls of the navigation library
// (counter vs_distance_calls). Then the same messages the whole way the unit takes them, from the
// external port's pseudo-terminal through its reader thread, the UART task, the receive queue,
// the receive machine, the sentence dispatch and the decoder, into a pool already holding 150
// ships with the own boat known, against a plain read() of the same bytes (counter vs_plain_read).

#include <benchmark/benchmark.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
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
#include "serial_path.h"

namespace {

constexpr int kMessages = 100000;
// A ship none of the messages names: its report ends each pass through the serial path.
constexpr U32 kMarkerMmsi = 257000001;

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

constexpr int kShips = 140;
U32 mmsiOf(int ship) {
    return 211000000 + (U32)ship * 1013;
}

// What each ship's last report says: where its last position report puts it, in the report's
// units (1/10,000 minute), or, for a ship of static reports alone, its name.
struct LastReport {
    bool position = false;
    long long lat = 0, lon = 0;
    std::string name;
};

// The sentences, one per string, making up kMessages messages; made for each benchmark, so that
// the benchmarks after these do not carry them in their resident memory. With last, where each
// ship's last report puts it.
std::vector<std::string> sentences(std::vector<LastReport>* last = nullptr) {
    std::vector<std::string> out;
    if (last) last->assign(kShips, LastReport());
    std::mt19937 rng(7);
    for (int m = 0; m < kMessages; m++) {
        const long long mmsi = mmsiOf(m % kShips);
        std::vector<int> bits;
        if (m % 20 == 19) {  // a static report over two sentences
            put(bits, 5, 6), put(bits, 0, 2), put(bits, mmsi, 30), put(bits, 0, 2), put(bits, 9074729, 30);
            std::string name;  // after the call sign's seven letters
            for (int i = 0; i < 7 + 20; i++) {
                const int letter = 1 + (int)(rng() % 26);
                put(bits, letter, 6);
                if (i >= 7) name += (char)('@' + letter);
            }
            if (last && !(*last)[m % kShips].position) (*last)[m % kShips].name = name;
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
        const long long lon = (long long)(rng() % 12000000) + 6000000;
        const long long lat = (long long)(rng() % 6000000) + 30000000;
        put(bits, lon, 28), put(bits, lat, 27);
        if (last) (*last)[m % kShips] = {true, lat, lon, ""};
        put(bits, (long long)(rng() % 3600), 12), put(bits, (long long)(rng() % 360), 9), put(bits, 30, 6);
        put(bits, 0, 25);
        out.push_back(sentence("AIVDM,1,1,,B," + armour(bits) + ",0"));
    }
    return out;
}

// The settings database once, and the own boat in it each time (another benchmark may have made
// the database anew).
void init() {
    static const bool done = [] {
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        return true;
    }();
    (void)done;
    POSITION own = {55.0, 11.0};
    POINT pt;
    nv_DegrToMeter(&own, &pt);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), pt.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), pt.x, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("ISOG"), (float)dConvertToInternal(8.0, D_SPEED, U_KNOTS), P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 45.0f, P_NORMAL);
}

// 64 MB whose walk pushes the rest out of the CPU caches, held only while a cold run lasts: a
// buffer kept for the process would count in the resident memory of every benchmark after these.
struct Flush {
    std::vector<char> big;
    explicit Flush(bool cold) : big(cold ? 64u << 20 : 0) {}
    void operator()() {
        for (size_t i = 0; i < big.size(); i += 64) big[i]++;
        benchmark::ClobberMemory();
    }
};

template <typename F>
double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double readPass(const std::vector<std::string>& s, bool cold, Flush& flushCaches) {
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
    const std::vector<std::string> s = sentences();
    static AISPOOL pool;
    Flush flushCaches(cold);
    const double reference = readPass(s, cold, flushCaches);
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
    Flush flushCaches(cold);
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
std::string sentenceBytes(const std::vector<std::string>& sentences) {
    std::string out;
    for (const std::string& l : sentences) out += l + "\r\n";
    return out;
}

// A pool of 150 ships: the 140 of the messages and ten more. The 140 stand where none of their
// reports puts them and have no name, so that each one's last report shows when it has arrived.
void fillPool(const std::vector<std::string>& sentences) {
    memset(&s_aAisDB, 0, sizeof s_aAisDB);
    ais_InitStruct(&s_aAisDB);
    U32 time = 1000, n, c;
    for (const std::string& l : sentences) ais_DecodeVDM(&s_aAisDB, &n, &c, l.c_str(), &time);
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
    for (int k = 0; k < kShips; k++) {
        const S32 i = T_NMEA_s32GetAisIndex(mmsiOf(k));
        if (i < 0) continue;
        aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        t.Latitude = 40.0;
        t.Longitude = 0.0;
        t.Name[0] = 0;
    }
    T_NMEA_vAisCalculateCollisionValue();
}

// The ships of the messages whose entries say what their last reports say.
int arrivedShips(const std::vector<LastReport>& last) {
    int n = 0;
    for (int k = 0; k < kShips; k++) {
        const S32 i = T_NMEA_s32GetAisIndex(mmsiOf(k));
        if (i < 0) continue;
        const aisTargetINFO& t = s_aAisDB.TargetStruct[i].aisInfo;
        if (last[k].position ? fabs(t.Latitude - last[k].lat / 600000.0) < 1e-6 &&
                                   fabs(t.Longitude - last[k].lon / 600000.0) < 1e-6
                             : last[k].name == reinterpret_cast<const char*>(t.Name))
            n++;
    }
    return n;
}

// The messages written into the external port's pseudo-terminal as fast as it takes them, and
// taken the whole way the unit takes them: the driver's reader, the UART task, the receive queue
// and the wake-ups between them, the receive machine, the dispatch and the decoder. Timed by the
// CPU seconds of those threads; beside it the plain read() of the same bytes through a
// pseudo-terminal (vs_plain_read) and the messages a second of the wall clock (msgs_per_wall_s).
// A last report of one ship, somewhere none of the others is, marks the end; then every ship of
// the messages must say what its last report says (ships_arrived of ships_sent, the marker
// counted).
void BM_AisMessagesThroughReceive(benchmark::State& state) {
    bench::serialPeer(2);
    init();
    H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), TRUE, P_NORMAL);
    const bool cold = state.range(0) != 0;
    Flush flushCaches(cold);
    const bench::SerialPace unpaced = bench::kSerialPaces[2];
    std::vector<LastReport> last;
    const std::vector<std::string> messages = sentences(&last);
    const std::string bytes = sentenceBytes(messages);
    const double plain = bench::plainReadSeconds(bytes, unpaced);
    double total = 0, process = 0, wall = 0;
    int run = 0, arrived = kShips + 1;
    for (auto _ : state) {
        fillPool(messages);
        // A place of its own in each run, so that its arrival is news.
        std::vector<int> bits;
        put(bits, 1, 6), put(bits, 0, 2), put(bits, kMarkerMmsi, 30), put(bits, 0, 4), put(bits, 0, 8);
        put(bits, 0, 10), put(bits, 1, 1), put(bits, 6600000, 28), put(bits, 33000000 + run, 27);
        put(bits, 0, 12), put(bits, 0, 9), put(bits, 30, 6), put(bits, 0, 25);
        const std::string marker = sentence("AIVDM,1,1,,B," + armour(bits) + ",0") + "\r\n";
        const double markerLat = (33000000 + run++) / 600000.0;
        if (cold) flushCaches();
        bool ok = false;
        const auto t0 = std::chrono::steady_clock::now();
        const double t = bench::unitSeconds(
            2, bytes + marker, unpaced,
            [markerLat] {
                const S32 i = T_NMEA_s32GetAisIndex(kMarkerMmsi);
                return i >= 0 && fabs(s_aAisDB.TargetStruct[i].aisInfo.Latitude - markerLat) < 1e-6;
            },
            &process, &ok);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!ok) {
            state.SkipWithError("the last message never arrived");
            break;
        }
        // The marker came last: what has not arrived with it is lost.
        arrived = std::min(arrived, arrivedShips(last) + 1);
        if (arrived < kShips + 1) {
            // Kept for the report, which reads the text when the run ends.
            static std::string lost;
            lost = std::to_string(kShips + 1 - arrived) + " of " + std::to_string(kShips + 1) +
                   " ships do not hold what their last report says";
            state.SkipWithError(lost.c_str());
            break;
        }
        state.SetIterationTime(t);
        total += t;
    }
    state.counters["ships_sent"] = kShips + 1;
    state.counters["ships_arrived"] = arrived;
    state.SetItemsProcessed((int64_t)state.iterations() * kMessages);
    state.counters["vs_plain_read"] = total / (double)state.iterations() / plain;
    state.counters["msgs_per_wall_s"] = (double)kMessages * (double)state.iterations() / wall;
}
BENCHMARK(BM_AisMessagesThroughReceive)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);  // 100,000 messages are figure enough; each run costs half a minute of wall time

}  // namespace

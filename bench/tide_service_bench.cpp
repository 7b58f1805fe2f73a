// The tide service as the navigation data screens call it: the 25-hour graph (step 5, 100 values)
// of a harmonic tide station and of a BA stream table on a BA standard port, each request loading
// its station from the card as every call does, against the engine's series alone on the station
// loaded once before (vs_engine_series: the engine's time over the whole call's); and the day's
// events of both (vs_engine_daily). The database is a small one written to a temporary file and
// read through the block cache, warm.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "chart_file_cold.h"
#include "fixtures/vkit_ports.h"
#include "frame_timing.h"
#include "vectorkit/tc_noaa.h"
#include "vectorkit/tc_service.h"

namespace tide_service_bench {
namespace {

using tessix_test::vkit::Bytes;
using tessix_test::vkit::dataRecordOffset;
using tessix_test::vkit::PortDataRecord;
using tessix_test::vkit::PortSite;
using tessix_test::vkit::PortSpec;

constexpr SINT kTideItem = 1, kCurrentItem = 2;
constexpr SINT kHarbour = 1, kStream = 2;  // site codes
constexpr UT_DATE kDate = 150612;          // 15 June 2012
constexpr UINT kStep = 5;
// Twenty step units make an hour, so step 5 is 15 minutes and 25 * 20 / 5 gives 100 values. Both
// graph benchmarks size their output arrays with this.
constexpr SINT kHours = 25, kCount = kHours * 20 / kStep;

// Little-endian record bytes.
struct Rec {
    Bytes b;
    // Appends the low byte first: 225 becomes E1 00. Like the other appenders it returns the
    // record itself, so that a layout can be written as one chain in field order.
    Rec& word(S16 v) {
        b.push_back((U8)v);
        b.push_back((U8)((U16)v >> 8));
        return *this;
    }
    Rec& bits(U32 v) {
        for (int k = 0; k < 4; k++) b.push_back((U8)(v >> (8 * k)));
        return *this;
    }
    // Stores the float's bit pattern, not its converted value. The copy through memcpy avoids
    // reading a float through an integer pointer, which the language leaves undefined.
    Rec& f(float v) {
        U32 u;
        std::memcpy(&u, &v, 4);
        return bits(u);
    }
    Rec& zeros(int n) {
        b.insert(b.end(), (size_t)n, 0);
        return *this;
    }
};

constexpr U32 kNone = 0xFFFFFFFFu;

// Describes a database with two sites. Harbour points to the harmonic record, the first in table
// 13; Stream points to the first record of table 14, which in turn refers to the BA port, the
// second record in table 13.
PortSpec spec() {
    // A harbour's harmonic constants (metres, degrees), M2 first.
    Rec harmonic;
    // The fixed part takes 36 bytes: two words, 12 zeros, four markers and one float. The eight
    // pairs below add 64, for a record of 100 bytes.
    harmonic.word(0).word(0).zeros(12).bits(kNone).bits(kNone).bits(kNone).bits(kNone).f(2.1f);
    const float pairs[][2] = {{1.4f, 110}, {0.4f, 150}, {0.3f, 300}, {0.25f, 280},
                              {0.28f, 90}, {0.11f, 155}, {0.09f, 295}, {0.05f, 250}};
    for (const auto& p : pairs) harmonic.f(p[0]).f(p[1]);
    // A BA standard port (simple record) and a stream table of 13 hours on it.
    Rec port;
    port.word(0).word(0).zeros(12).f(4.5f).f(3.5f).f(1.5f).f(0.5f);
    port.f(2.5f).f(40).f(1.2f).f(75).f(0.4f).f(200).f(0.15f).f(185).f(0.12f);
    port.bits(kNone).bits(kNone).bits(kNone).bits(kNone);
    const float spring[13] = {0.2f, 0.8f, 1.5f, 2.0f, 1.6f, 0.9f, 0.1f, 0.7f, 1.4f, 1.8f, 1.3f, 0.6f, 0.2f};
    Rec stream;
    stream.word(0).word(0).zeros(4);
    // One byte after the 8-byte head, so the hourly entries start at offset 9 and their floats are
    // unaligned.
    stream.b.push_back(0x5A);
    for (int h = 0; h < 13; h++) {
        // Twelve bytes an hour: direction, rate, a word and half the rate. The direction turns
        // from 45 to 225 after hour 6, where the rate is at its lowest, 0.1. Hour 3 stores 2.0 and
        // 1.0.
        stream.word(h <= 6 ? 45 : 225).f(spring[h]).word(7).f(spring[h] * 0.5f);
        // A single byte separates neighbouring hours and none follows the last, so the record is 9
        // + 13 * 12 + 12 = 177 bytes long.
        if (h < 12) stream.b.push_back(0);
    }
    // The reference arguments stay zero for records that stand alone; the stream passes the table
    // and offset of its port.
    auto record = [](U16 word, const Bytes& data, U16 refTable = 0, U32 refOffset = 0) {
        PortDataRecord r;
        r.recordWord = word;
        r.blockWord = refTable;
        r.blockValue = refOffset;
        r.data = data;
        return r;
    };
    auto site = [](const char* name, U16 kind, std::pair<U16, U32> service) {
        PortSite s;
        s.name = name;
        s.qualifierCode = kind;
        s.services = {service};
        return s;
    };
    PortSpec s;
    // The order here must agree with kHarbour = 1 and kStream = 2, the codes by which the
    // benchmarks ask for these sites.
    s.sites = {site("Harbour", tessix_test::vkit::kTideCode, {kTideItem, dataRecordOffset(1)}),
               site("Stream", tessix_test::vkit::kCurrentCode, {kCurrentItem, dataRecordOffset(1)})};
    s.items = {{1, 1, 0}, {2, 2, 0}};
    s.languages = {{1, "English", {"Tide", "Current"}}};
    s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
    // Ties the items to their data tables, 13 for tides and 14 for currents. The sites' services
    // name the item, not the table.
    s.itemToTable = {{13, kTideItem}, {14, kCurrentItem}};
    Bytes common;
    for (U32 v : {2000u, 51u, 133u})
        for (int k = 0; k < 4; k++) common.push_back((U8)(v >> (8 * k)));
    s.common = {{0, common}};
    // The port has to stay second in table 13, because the stream record finds it through
    // dataRecordOffset(2).
    s.dataTables = {{13, {record(0, harmonic.b), record(0x80, port.b)}},
                    {14, {record(0x20, stream.b, 13, dataRecordOffset(2))}}};
    return s;
}

// Owns the temporary directory, the open table and the stations loaded from it. The BA stations
// hold the address of t, so a Card must stay where it was built.
struct Card {
    std::string dir;
    BPTABLE t = BPTABLE();
    // The stations loaded once, for the engine alone.
    std::unique_ptr<NOAA_TIDE_GLOBALS> harbour = std::make_unique<NOAA_TIDE_GLOBALS>();
    std::unique_ptr<BA_TIDE_STATION> port = std::make_unique<BA_TIDE_STATION>();
    std::unique_ptr<BA_CURRENT_STATION> stream = std::make_unique<BA_CURRENT_STATION>();

    Card() {
        std::string templ = (std::filesystem::temp_directory_path() / "tide-service-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so the directory name is taken from templ after
        // the call.
        if (!mkdtemp(templ.data())) abort();
        dir = templ;
        const std::string path = dir + "/PORTS.ZV1";
        const Bytes db = tessix_test::vkit::buildPorts(spec());
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0 || write(fd, db.data(), db.size()) != (ssize_t)db.size()) abort();
        close(fd);
        const S32 slot = bench::openChartFileCold(path);
        bp_ResetBPTable(&t);
        bp_SetPortPagesStatus(&t, 3, 0);
        if (bp_ReadBPTableAddr(&t, slot) != BP_SUCCESS) abort();
        bp_SetLanguage(&t, 1);
        tc_SetLocalTimeOffset(&t, 0);

        SINT word = 0, length = 0, refTable = 0;
        UINT32 refOffset = 0;
        // The same offset serves both lookups: each station's record is the first of its own
        // table, and the item code selects the table.
        const UINT32 at = dataRecordOffset(1);
        // The results land in variables that the second lookup overwrites, so the harmonic station
        // must be loaded before the stream is looked up.
        if (bp_GetPortServiceDataInfo(&t, kTideItem, at, &word, &length, &refTable, &refOffset) != BP_SUCCESS) abort();
        tc_InitGlobalsStruct(harbour.get(), 0, &t);
        if (tc_NOAATideDataLoad(harbour.get(), kTideItem, at, refOffset, length, &word) != TC_SUCCESS) abort();
        if (bp_GetPortServiceDataInfo(&t, kCurrentItem, at, &word, &length, &refTable, &refOffset) != BP_SUCCESS)
            abort();
        // Must come before the load, which is given no table of its own and gets it through the
        // stations.
        port->BPTable = stream->BPTable = &t;
        if (tc_BACurrentDataLoad(port.get(), stream.get(), kCurrentItem, at, refTable, refOffset, length, &word) !=
            TC_SUCCESS)
            abort();
    }
    ~Card() {
        // The error_code form of remove_all reports a failed removal without throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Card& card() {
    static Card* c = new Card;
    // The static initialiser registers the deletion once, however often card() is called.
    // Registered after the Card is built, it runs before the destruction of statics completed
    // during that construction.
    static const bool once = (atexit([] { delete c; }), true);
    (void)once;
    return *c;
}

// Hours of the day, a different start each iteration.
UT_TIME startOf(int i) {
    // Packs the time as hhmmss with zero seconds: i = 25 gives hour 1 and minute 175 % 60 = 55, so
    // 15500. The sequence repeats after 120 iterations.
    return (UT_TIME)((i % 24) * 10000 + (i * 7 % 60) * 100);
}

// A request that fails would time nothing worth knowing.
void checked(ERRORCODE e) {
    if (e != TC_SUCCESS) abort();
}

void BM_TideServiceGraph(benchmark::State& state) {
    Card& c = card();
    TIDE out[kCount];
    tessix_bench::againstReference(
        state, "vs_engine_series", [](int) {},
        [&](int i) {
            // Both sides get the same i and so the same start; what this call adds is finding and
            // loading the station.
            checked(tc_GetTidesByPortCode(&c.t, kHarbour, UT_DATETIME{kDate, startOf(i)}, kHours, kStep, out,
                                          kCount));
            benchmark::DoNotOptimize(out);
        },
        [&](int i) {
            // The engine is not told the size of out, so kCount must match the hours and step
            // passed here.
            checked(tc_NOAATides(c.harbour.get(), 1, kDate, startOf(i), kHours, kStep, out));
            benchmark::DoNotOptimize(out);
        });
}
BENCHMARK(BM_TideServiceGraph)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StreamServiceGraph(benchmark::State& state) {
    Card& c = card();
    CURRENT out[kCount];
    tessix_bench::againstReference(
        state, "vs_engine_series", [](int) {},
        [&](int i) {
            checked(tc_GetCurrentsByPortCode(&c.t, kStream, UT_DATETIME{kDate, startOf(i)}, kHours, kStep, out,
                                             kCount));
            benchmark::DoNotOptimize(out);
        },
        [&](int i) {
            // Takes the port as well as the stream, since the stream table is defined on that
            // port's tide.
            checked(tc_BACurrents(c.port.get(), c.stream.get(), kDate, startOf(i), kHours, kStep, out));
            benchmark::DoNotOptimize(out);
        });
}
BENCHMARK(BM_StreamServiceGraph)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The iteration number goes unused: a daily request takes a date without a start time, so the same
// day is computed again each time.
void BM_TideServiceDaily(benchmark::State& state) {
    Card& c = card();
    DAILY_TIDES out;
    tessix_bench::againstReference(
        state, "vs_engine_daily", [](int) {},
        [&](int) {
            checked(tc_DailyTidesByPortCode(&c.t, kHarbour, kDate, &out));
            benchmark::DoNotOptimize(out);
        },
        [&](int) {
            checked(tc_NOAADailyTides(c.harbour.get(), 1, kDate, &out));
            benchmark::DoNotOptimize(out);
        });
}
BENCHMARK(BM_TideServiceDaily)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_StreamServiceDaily(benchmark::State& state) {
    Card& c = card();
    DAILY_CURRENTS out;
    tessix_bench::againstReference(
        state, "vs_engine_daily", [](int) {},
        [&](int) {
            checked(tc_DailyCurrentsByPortCode(&c.t, kStream, kDate, &out));
            benchmark::DoNotOptimize(out);
        },
        [&](int) {
            checked(tc_BADailyCurrents(c.port.get(), c.stream.get(), kDate, &out));
            benchmark::DoNotOptimize(out);
        });
}
BENCHMARK(BM_StreamServiceDaily)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tide_service_bench
